/*
 * Brings the application up and down through the global forms FrmSplash, FrmSetProxy and
 * FrmMainShell. RunProgram needs a live QApplication, and it sets the proxy hook and registers the
 * screens before it constructs the main window. Both ways out after that point delete the main
 * window first and then the language files. Defining CRV_PROGRAM_LIBRARY leaves main out, so
 * another program can bring its own and call RunProgram.
 */
#include "Crv.h"

#include "FileEncrypt.h"
#include "UCommonFunUnit.h"
#include "UFrmAgreement.h"
#include "UFrmBranch.h"
#include "UFrmSetProxy.h"
#include "UFrmShockSelect.h"
#include "UFrmMainShell.h"
#include "UFrmManifold.h"
#include "UFrmInterStop.h"
#include "UFrmModelSelect.h"
#include "UFrmRotateSelect.h"
#include "UFrmSplash.h"
#include "UFrmStandardCharaSimple.h"
#include "UGolbalCtrl.h"

#include <QApplication>

namespace {

// The end-user agreement, modal; false when the user declined.
bool showAgreement()
{
    TFrmAgreement agreement;
    agreement.exec();
    return agreement.Agreed();
}

// The proxy dialog stays, hidden, for the gateway's connection test.
void createProxyDialog()
{
    FrmSetProxy = new TFrmSetProxy;
    SetProxyDialogHook([](TProxyDialogFields &fields) { return TFrmSetProxy::Run(*FrmSetProxy, fields); });
}
void hideProxyDialog()
{
    if (FrmSetProxy)
        FrmSetProxy->hide();
}

} // namespace

void RegisterProgramScreens()
{
    RegisterShockScreen();
    RegisterBranchScreen();
    RegisterModelSelectScreen();
    RegisterRotaryScreen();
    RegisterManifoldScreen();
    RegisterInterStopScreen();
    RegisterStandardCharaSimpleScreen();
}

int RunProgram(QApplication &app)
{
    if (ReadDisplayAgree() && !showAgreement())
        return 0;

    FrmSplash = new TFrmSplash;
    FrmSplash->show();
    // The message loop is not running yet, so waiting events are handled here to let the splash
    // paint.
    app.processEvents();

    FrmSplash->ReadEditionSetting();
    // A failed rebuild shows later, when the controller loads the texts.
    if (FrmSplash->VersionInfo != 1)
        ExtractLanguageFiles();

    createProxyDialog();
    RegisterProgramScreens();

    // The hook is set only while the main window is constructed; it is emptied before the splash
    // is deleted.
    SetSplashStepHook([] { SplashProgressStep(10); });
    FrmMainShell = new TFrmMainShell;
    SetSplashStepHook({});

    FrmSplash->hide();
    delete FrmSplash;
    hideProxyDialog();

    if (FrmMainShell->StartFailed()) {
        delete FrmMainShell;
        DeleteLanguageFiles();
        return 1;
    }
    FrmMainShell->show();
    const int code = app.exec();
    delete FrmMainShell;
    DeleteLanguageFiles();
    return code;
}

#ifndef CRV_PROGRAM_LIBRARY
int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    return RunProgram(app);
}
#endif

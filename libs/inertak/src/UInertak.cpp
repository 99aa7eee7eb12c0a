#include "UInertak.h"

#include "UAppPaths.h"
#include "UBaseClass.h"
#include "UCommUnit.h"
#include "UDM.h"
#include "UMoment.h"
#include "UNumberText.h"
#include "UXMLLan.h"

#include <QApplication>
#include <QFile>
#include <QPointer>
#include <memory>

// The library links the language component without charts.
const TXMLLanControlKind *XMLLanChartControls() { return nullptr; }

namespace {

// Everything the library holds while it is loaded.
struct TLibrary
{
    QString Language;
    std::unique_ptr<TBaseClass> Settings;
    std::unique_ptr<TDM> DM;
    std::unique_ptr<TFrmMoment> Editor;

    ~TLibrary()
    {
        // Unloaded without Closefrm at the end of the process: widgets and
        // connections cannot be freed once the application is gone.
        if (!QCoreApplication::instance()) {
            (void)Editor.release();
            (void)DM.release();
            (void)Settings.release();
        }
    }

    void Free()
    {
        Editor.reset();
        DM.reset();
        Settings.reset();
    }
};

TLibrary &lib()
{
    static TLibrary l;
    return l;
}

bool haveWidgets() { return qobject_cast<QApplication *>(QCoreApplication::instance()) != nullptr; }

QString exchangeFile() { return ExeDir() + QStringLiteral("Momenttemp.XML"); }

void takeLanguage(const char *language)
{
    if (language && *language)
        lib().Language = QString::fromLocal8Bit(language);
    if (lib().Language.isEmpty())
        lib().Language = TBaseClass::DefaultLanguage(ExeDir());
    // The editor writes and reads numbers as the host's screens do.
    SetNumberLanguage(lib().Language);
}

// The editor with its settings and data module, made at the first call that
// needs it and kept until Closefrm.
TFrmMoment *editor()
{
    TLibrary &l = lib();
    if (l.Editor)
        return l.Editor.get();
    if (!l.Settings) {
        auto settings = std::make_unique<TBaseClass>(ExeDir(), l.Language);
        if (!settings->XMLLan->IsLoaded() && l.Language != QLatin1String("English"))
            settings = std::make_unique<TBaseClass>(ExeDir(), QStringLiteral("English"));
        if (!settings->XMLLan->IsLoaded())
            return nullptr;
        l.Settings = std::move(settings);
    }
    if (!l.DM) {
        l.DM = std::make_unique<TDM>();
        if (!l.DM->OpenDatabase(ExeDir()))
            LocalizedMessageDlg(l.Settings->XMLLan->GetMessageText(QStringLiteral("CONNDATABASE")),
                                l.Settings->XMLLan->GetMessageText(QStringLiteral("INFORMATION")), mtWarning,
                                mbOKOnly, l.Settings->ButtonCaptions);
        l.Settings->ConnectUnits(l.DM.get());
    }
    l.Editor = std::make_unique<TFrmMoment>(l.Settings.get());
    l.Editor->OpenList(l.DM.get());
    return l.Editor.get();
}

} // namespace

TFrmMoment *InertakEditor() { return lib().Editor.get(); }

bool GetMoment(void *AppHandle, double *Mass, double *Inertia, const char *Language)
{
    try {
        if (!haveWidgets())
            return false;
        takeLanguage(Language);
        TFrmMoment *form = editor();
        if (!form)
            return false;
        auto *owner = static_cast<QWidget *>(AppHandle);
        form->setParent(owner, form->windowFlags());
        const int result = form->exec();
        // The host's widget does not keep the editor: the library frees it.
        if (lib().Editor)
            lib().Editor->setParent(nullptr, lib().Editor->windowFlags());
        if (result != QDialog::Accepted || !lib().Editor)
            return false;
        double m = 0, I = 0;
        lib().Editor->ListTotals(m, I);
        if (Mass)
            *Mass = m;
        if (Inertia)
            *Inertia = I;
        return true;
    } catch (...) {
        return false;
    }
}

void WriteMomentData(void *, const char *Language)
{
    try {
        if (!haveWidgets())
            return;
        takeLanguage(Language);
        if (TFrmMoment *form = editor())
            form->List.SaveXml(exchangeFile());
    } catch (...) {
    }
}

void ReadMomentData(void *, const char *Language)
{
    try {
        if (!haveWidgets())
            return;
        takeLanguage(Language);
        TFrmMoment *form = editor();
        if (!form)
            return;
        // A file that is missing or damaged leaves the list as it is.
        if (!form->List.LoadXml(exchangeFile()))
            return;
        QFile::remove(exchangeFile());
        form->Model->Refresh();
        form->UpdateTotals();
        form->SetGridReadOnly();
        form->UpdateListButtons();
    } catch (...) {
    }
}

void Closefrm()
{
    try {
        lib().Free();
    } catch (...) {
    }
}

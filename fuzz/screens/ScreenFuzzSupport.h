#pragma once
// A program folder for the screens' fuzz targets: the build's catalogue and
// English texts, no calculation libraries (a missing library is a normal
// state and keeps each input fast), a started controller, message boxes
// answered at once, the offscreen platform.
#include "FileEncrypt.h"
#include "UAppPaths.h"
#include "UCommUnit.h"
#include "UComponentUnit.h"
#include "UDesignFile.h"
#include "UGolbalCtrl.h"
#include "UXMLLan.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <unistd.h>

namespace fuzz {

inline void Quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

// The program folder, with a trailing "/", made and started once.
inline const QString &ScreenFolder()
{
    static const QString dir = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "fuzz";
        static char *argv[] = {name, nullptr};
        // Made once and never destroyed: no destructor runs after the
        // fuzzer's exit in an order Qt does not expect.
        new QApplication(argc, argv);
        qInstallMessageHandler(Quiet);
        const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        const QString d = base + QStringLiteral("/crv-fuzz-screens-%1/").arg(::getpid());
        QDir().mkpath(d + QStringLiteral("Data"));
        QDir().mkpath(d + QStringLiteral("Language"));
        QFile::copy(QStringLiteral(CRV_BIN_DIR "/Data/VEKData.db"), d + QStringLiteral("Data/VEKData.db"));
        QFile::copy(QStringLiteral(CRV_BIN_DIR "/Language/English.xml"), d + QStringLiteral("Language/English.xml"));
        QFile ini(d + QStringLiteral("System.ini"));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[System]\nUnitFreedom=1\n");
        ini.close();
        SetExeDir(d);
        SetMessageDlgHook([](const QString &, const QString &, TMsgDlgType, TMsgDlgButtons) { return int(mrOk); });
        auto *ctrl = new TGolbalCtrl;
        if (!ctrl->Initialize())
            std::abort();
        GolbalCtrl = ctrl;
        ctrl->XMLLan = std::make_unique<TXMLLan>(d + QStringLiteral("Language/English.xml"));
        ctrl->XMLLan->InstallMessageTexts();
        ctrl->LoadCircuitNames(ctrl->CircuitPara);
        return d;
    }();
    return dir;
}

inline QString WriteCase(const QString &name, QByteArray bytes)
{
    EncryptBuffer(bytes);
    const QString path = ScreenFolder() + name;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
    return path;
}

inline TDesignFileUi CaseUi(const QString &file)
{
    TDesignFileUi ui;
    ui.AskOpenName = [file](const QString &) { return file; };
    ui.AskSaveName = [](const QString &) { return QString(); };
    ui.ShowMessage = [](const QString &) {};
    ui.ShowMessageValues = [](const QString &, const QStringList &) {};
    return ui;
}

// The invariant of every open: no work copy stays, and an opened case shows
// finite numbers in every bound input box.
inline void CheckOpened(QWidget *screen, bool opened)
{
    if (QFileInfo::exists(DesignWorkCopyName()) || QFileInfo::exists(ScreenFolder() + QStringLiteral("Temp.ini")))
        std::abort();
    if (!opened)
        return;
    for (const TSpeedButtonEx *b : screen->findChildren<TSpeedButtonEx *>())
        if (b->InputControl && b->Para && !std::isfinite(b->CurNum))
            std::abort();
}

}  // namespace fuzz

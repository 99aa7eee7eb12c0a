#include "UManifoldRun.h"

#include "UCommUnit.h"
#include "UFrmCalState.h"
#include "UGolbalCtrl.h"
#include "UMessageText.h"

#include <QApplication>
#include <QFile>
#include <QWidget>

#include <memory>

namespace {

// Puts the screen back however the run ends.
struct TRestoreScreen
{
    QWidget *screen;
    std::unique_ptr<TFrmCalState> progress;
    ~TRestoreScreen()
    {
        progress.reset();
        if (screen) {
            screen->setEnabled(true);
            screen->unsetCursor();
        }
        SetBusyCursor(false);
    }
};

}  // namespace

int RunManifoldCalculation(TGolbalCtrl &ctrl, TMainControl &main, TManifoldCase &c, QWidget *screen)
{
    const TRunGuard runGuard(screen);
    TRestoreScreen guard{screen, nullptr};
    SetBusyCursor(true);
    if (screen)
        screen->setEnabled(false);
    guard.progress = std::make_unique<TFrmCalState>();
    guard.progress->show();
    QApplication::processEvents();
    guard.progress->SetStepState(0, 1, 0);
    guard.progress->SetStepState(1, 0, 0);

    c.Stations[0].Wiz.WriteFileName.Set(ctrl.GetWorkFileName().left(50));
    guard.progress->SetStepState(0, 0, 1);
    guard.progress->SetStepState(1, 1, 0);

    if (!main.SimView)
        main.OpenSimView(ctrl);
    const int code = main.SimView ? RunManifoldSimulation(ctrl, *main.SimView, c) : kSirqLibraryMissing;
    if (code == 0) {
        const QString trend = ctrl.TrendFilePath(c.Stations[0].Wiz.WriteFileName.Get());
        ReadTrendFile(trend, c.Trend);
        if (!trend.isEmpty() && QFile::exists(trend))
            QFile::remove(trend);
        guard.progress->SetStepState(1, 0, 1);
        return 0;
    }
    guard.progress.reset();
    if (code >= 1 && code <= kManifoldMaxStations)
        ShowMessageText(MessageText(QStringLiteral("MSG0073")).arg(code), mtWarning);
    else if (code == kManifoldFillFailed || code == kSirqLibraryMissing)
        ShowMessageKey(QStringLiteral("ERRMSG999"), mtWarning);
    else
        ShowMessageText(MessageText(QStringLiteral("MSGMANIFOLDNORESULT")).arg(code), mtWarning);
    return code;
}

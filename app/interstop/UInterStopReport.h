#pragma once
// The special-function screen's report (print kind 0, the result report
// TFrmPrintRes_Ver2), filled from what the screen shows.
#include "UPrintSource.h"

class TFrmInterStop;
class TReport;

class TInterStopPrintSource : public TPrintSource
{
public:
    explicit TInterStopPrintSource(TFrmInterStop &screen) : Screen(screen) {}
    int PrintKind() const override { return 0; }
    QWidget *PrintWindow() override;
    QChartView *PrintChart(const QString &name) override;
    void FillReport(TReport &report, const TPrintEntries &entries) override;

    TFrmInterStop &Screen;
};

void FillInterStopReport(TReport &report, const TPrintEntries &entries, TFrmInterStop &screen);

// Print kind 0 of the circuit print dialog.
void RegisterInterStopReport();

#pragma once
// The branch screen's reports: the individual result of the selected
// cylinder (print kind 1, TFrmPrintBranch) and the all-cylinder result page
// (kind 3, TFrmPrintCommon), filled from what the screen shows.
#include "UPrintSource.h"

#include <QImage>
#include <QString>

class TFrmBranch;
class TReport;

// The screen as the print dialog sees it for one print.
class TBranchPrintSource : public TPrintSource
{
public:
    TBranchPrintSource(TFrmBranch &screen, int kind) : Screen(screen), Kind(kind) {}
    int PrintKind() const override { return Kind; }
    QWidget *PrintWindow() override;
    QChartView *PrintChart(const QString &name) override;
    void FillReport(TReport &report, const TPrintEntries &entries) override;

    TFrmBranch &Screen;
    int Kind;
};

// The common speed controllers of the individual report: model R, model L,
// opening R, opening L; all empty without the common setting.
struct TBranchPrintTexts
{
    QString ModelR, ModelL, OpeningR, OpeningL;
};
TBranchPrintTexts BranchPrintTexts(const TFrmBranch &screen);

// "NO.n name: cylinder name" of the selected cylinder.
QString BranchReportModel(const TFrmBranch &screen);
// The selected cylinder's column of the circuit, the selection tint white.
QImage BranchPrintImage(const TFrmBranch &screen);
// The title of the all-cylinder page from the main window's captions.
QString BranchCommonTitle();

void FillBranchReport(TReport &report, const TPrintEntries &entries, TFrmBranch &screen);

// Print kinds 1 and 3 of the circuit print dialog.
void RegisterBranchReports();

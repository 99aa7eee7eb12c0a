#pragma once
// The manifold screen's reports: the selected station (print kind 2,
// TFrmPrintManifold) and the overview of all stations (kind 4,
// TFrmPrintCommon), filled from what the screen shows.
#include "UPrintSource.h"

#include <QImage>
#include <QString>
#include <vector>

#include <functional>

class TCushionPage;
class TFrmManifold;
class TReport;

class TManifoldPrintSource : public TPrintSource
{
public:
    TManifoldPrintSource(TFrmManifold &screen, int kind) : Screen(screen), Kind(kind) {}
    int PrintKind() const override { return Kind; }
    QWidget *PrintWindow() override;
    QChartView *PrintChart(const QString &name) override;
    void FillReport(TReport &report, const TPrintEntries &entries) override;

    TFrmManifold &Screen;
    int Kind;
};

// "NO.n name: station name" of the selected station.
QString ManifoldReportModel(const TFrmManifold &screen);
// The selected station's column without its bottom rows, the highlight white.
QImage ManifoldPrintImage(const TFrmManifold &screen);
// The overview: one picture up to ten stations, two above (stations 1 to 10,
// then the rest with the right end plate); numbers, names and full-stroke
// times over the columns, scaled to 0.77.
std::vector<QImage> ManifoldCommonPictures(const TFrmManifold &screen);

void FillManifoldReport(TReport &report, const TPrintEntries &entries, TFrmManifold &screen);

// The cushion block of a circuit screen's individual report (QRLabel86 to 97
// and QRMemo1): the names, the check run again by rerunCheck, its values,
// then the chosen style and mounting. Shared with the branch screen.
void FillCushionReport(TReport &report, TCushionPage &page, const QString &resultTitle,
                       const QString &conditionsTitle, const std::function<void()> &rerunCheck);

// Print kinds 2 and 4 of the circuit print dialog.
void RegisterManifoldReports();

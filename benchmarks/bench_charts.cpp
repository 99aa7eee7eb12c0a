// Filling the two result charts from a trend of 2,047 records (the most the
// result reader keeps), with the unit queries of each fill.
#include "UAppPaths.h"
#include "UCommUnit.h"
#include "UGolbalCtrl.h"
#include "UIniFile.h"
#include "UResultCharts.h"

#include <QApplication>
#include <QChartView>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>

namespace {

// Makes n records of six doubles, 48 bytes each, with the time first; 2,047 records give 98,256
// bytes.
QByteArray makeTrend(int n)
{
    QByteArray bytes;
    bytes.reserve(n * 48);
    for (int i = 0; i < n; ++i) {
        const double t = i * 0.0005;
        // The phase runs from 0 to just short of pi over the whole trend. The second value
        // therefore climbs from 0 to nearly 0.1, while the third rises to 0.3 halfway and falls
        // back towards 0.
        const double ph = 3.141592653589793 * t / (n * 0.0005);
        for (double v : {t, 0.05 * (1 - std::cos(ph)), 0.3 * std::sin(ph), 3.0 * std::cos(ph),
                         500000 * (1 - std::exp(-t / 0.05)), 500000 * std::exp(-t / 0.08)}) {
            char le[8];
            // Fixes the byte order, so the trend is the same on a host of either order.
            qToLittleEndian(v, le);
            bytes.append(le, 8);
        }
    }
    return bytes;
}

// The charts are set up once and refilled in each iteration, so their set-up is not timed.
void BM_FillResultCharts(benchmark::State &state)
{
    QChartView top, down;
    SetUpResultChart(&top, true);
    SetUpResultChart(&down, false);
    const QByteArray trend = makeTrend(int(state.range(0)));
    for (auto _ : state) {
        FillResultCharts(&top, &down, trend);
        benchmark::DoNotOptimize(top.chart());
    }
    // Counts records as items, so the report can give a rate per record.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FillResultCharts)->Arg(2047)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Must come before the QApplication is made, which picks its platform then.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // A copy of the program folder: the start-up may write its settings.
    QTemporaryDir folder;
    const QString bin = QStringLiteral(CRV_BIN_DIR);
    QDir(folder.path()).mkpath(QStringLiteral("Data"));
    QDir(folder.path()).mkpath(QStringLiteral("Language"));
    QFile::copy(bin + "/Data/VEKData.db", folder.filePath("Data/VEKData.db"));
    QFile::copy(bin + "/Language/English.xml", folder.filePath("Language/English.xml"));
    QFile::copy(bin + "/System.ini", folder.filePath("System.ini"));
    // QFile::copy takes over the source's permissions, so a read-only System.ini would refuse the
    // write below.
    QFile::setPermissions(folder.filePath("System.ini"), QFile::ReadOwner | QFile::WriteOwner);
    {
        TIniFile ini(folder.filePath("System.ini"));
        ini.WriteString(QStringLiteral("System"), QStringLiteral("StartNum"), QStringLiteral("1"));
        ini.UpdateFile();
    }
    SetExeDir(folder.path() + QLatin1Char('/'));
    // Set before Initialize, so that a message box during start-up cannot hold up an unattended
    // run.
    SetMessageDlgHook([](const QString &, const QString &, TMsgDlgType, TMsgDlgButtons) { return int(mrOk); });
    auto ctrl = std::make_unique<TGolbalCtrl>();
    if (!ctrl->Initialize()) {
        std::fprintf(stderr, "the program did not start on %s\n", qPrintable(folder.path()));
        return 1;
    }
    GolbalCtrl = ctrl.get();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The global is a plain pointer; it is cleared before ctrl destroys the controller on return.
    GolbalCtrl = nullptr;
    return 0;
}

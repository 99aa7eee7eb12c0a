#pragma once
// Set-up shared by the benchmark programs: a copy of the built program
// folder with a started controller, the demo catalogue under a controller
// connected by hand, and the main that runs the benchmarks.
#include "UAppPaths.h"
#include "UCalcQuery.h"
#include "UCommUnit.h"
#include "UDesignFile.h"
#include "UGolbalCtrl.h"
#include "UWrapCOMDM_ICOM.h"
#include "UVeklibTolm1.h"
#include "UXMLLan.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <dlfcn.h>

#include <cstdlib>
#include <memory>

// Message boxes are answered at once, never shown.
inline void AnswerMessagesOk()
{
    SetMessageDlgHook([](const QString &, const QString &, TMsgDlgType, TMsgDlgButtons) { return int(mrOk); });
}

// Design-file dialogs that always name `file`, overwrite it and show no
// message.
inline TDesignFileUi FixedFileUi(const QString &file)
{
    TDesignFileUi ui;
    ui.AskSaveName = [file](const QString &) { return file; };
    ui.AskOpenName = [file](const QString &) { return file; };
    ui.ConfirmOverwrite = [](const QString &) { return true; };
    ui.ShowMessage = [](const QString &) {};
    return ui;
}

// A program folder of the built program: the demo catalogue, the English
// texts and a System.ini past the first start; `links` are files of the
// build linked in (e.g. a calculation library). The cylinder library is its
// measuring build, which counts the steps; CRV_BENCH_TOLM1=<a libTolm1.so>
// links that build of it instead, so that the screens' benchmarks can be run
// on a former build as well.
inline void MakeBenchFolder(const QString &path, const QStringList &links = {})
{
    const QString bin = QStringLiteral(CRV_BIN_DIR);
    QDir root(path);
    root.mkpath("Data");
    root.mkpath("Language");
    QFile::copy(bin + "/Data/VEKData.db", path + "/Data/VEKData.db");
    QFile::copy(bin + "/Language/English.xml", path + "/Language/English.xml");
    QString tolm1 = qEnvironmentVariable("CRV_BENCH_TOLM1");
    if (tolm1.isEmpty())
        tolm1 = bin + QStringLiteral("/../measure/libTolm1.so");
    for (const QString &name : links)
        QFile::link(name == QLatin1String("libTolm1.so") && !tolm1.isEmpty() ? tolm1 : bin + '/' + name,
                    path + '/' + name);
    QFile f(path + "/System.ini");
    f.open(QIODevice::WriteOnly);
    f.write("[System]\nLanguage=English\nUnitFreedom=1\nStartNum=1\nDisplayAgree=0\n");
    f.close();
}

// A controller started by Initialize on a program folder of its own.
struct TBenchProgram
{
    QTemporaryDir dir;
    TGolbalCtrl ctrl;
    bool started = false;

    explicit TBenchProgram(const QStringList &links = {})
    {
        MakeBenchFolder(dir.path(), links);
        SetExeDir(dir.path());
        AnswerMessagesOk();
        started = ctrl.Initialize();
        GolbalCtrl = &ctrl;
        CurAreaProduct = 0;
    }
    ~TBenchProgram() { GolbalCtrl = nullptr; }
};

// The demo catalogue under a controller connected in local mode, with the
// calculation workspace of the selection services.
class TBenchCatalogue
{
public:
    explicit TBenchCatalogue(bool withTexts = false)
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("Data"));
        QFile::copy(QStringLiteral(CRV_BIN_DIR "/Data/VEKData.db"), m_dir.path() + QStringLiteral("/Data/VEKData.db"));
        SetExeDir(m_dir.path());
        m_ctrl.ExeDir = m_dir.path() + '/';
        if (withTexts)
            m_ctrl.XMLLan = std::make_unique<TXMLLan>(QStringLiteral(CRV_BIN_DIR "/Language/English.xml"));
        m_ctrl.Gateway = std::make_unique<TWrapVEKCOM_DML>();
        int login = 0, proxy = 0;
        QString lang = QStringLiteral("English"), pw, user, port, address;
        m_ctrl.Gateway->Connect(false, QString(), login, proxy, lang, pw, user, port, address);
        m_ctrl.OpenQueryInto(QStringLiteral("Select * from M_Calcbasepara"), m_ctrl.CalcBaseParaDataSet.get());
        GolbalCtrl = &m_ctrl;
        CurAreaProduct = 0;
        CreateCalcWorkspace();
        AnswerMessagesOk();
    }
    ~TBenchCatalogue()
    {
        SetMessageDlgHook(nullptr);
        FreeCalcWorkspace();
        GolbalCtrl = nullptr;
    }

private:
    QTemporaryDir m_dir;
    TGolbalCtrl m_ctrl;
};

// The step totals of the cylinder library in a program folder; the library
// is held loaded from here on, so that its totals last while screens come and
// go. Null when there is none.
inline TStepTotalsProc BenchStepTotals(const QString &folder)
{
    void *lib = dlopen((folder + QStringLiteral("/libTolm1.so")).toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    return lib ? reinterpret_cast<TStepTotalsProc>(dlsym(lib, kStepTotalsExport)) : nullptr;
}

// The library's time steps of the timed part, per iteration, as counters:
// all steps, those at the step floor, those of output runs after the stroke
// end, and the counting runs' (the sizing loop's, a two-pass run's first).
class TStepCounters
{
public:
    explicit TStepCounters(TStepTotalsProc totals)
        : m_totals(totals)
    {
        if (m_totals)
            m_totals(&m_before);
    }
    void Report(benchmark::State &state) const
    {
        if (!m_totals || state.iterations() == 0)
            return;
        TTolm1StepTotals after{};
        m_totals(&after);
        const double n = double(state.iterations());
        auto per = [&](int64_t a, int64_t b) { return double(a - b) / n; };
        state.counters["steps"] = per(after.steps[0] + after.steps[1], m_before.steps[0] + m_before.steps[1]);
        state.counters["floor"] =
            per(after.floorSteps[0] + after.floorSteps[1], m_before.floorSteps[0] + m_before.floorSteps[1]);
        state.counters["afterEnd"] = per(after.afterStrokeEnd, m_before.afterStrokeEnd);
        state.counters["afterEndFloor"] = per(after.floorAfterStrokeEnd, m_before.floorAfterStrokeEnd);
        state.counters["counting"] = per(after.steps[0], m_before.steps[0]);
        state.counters["countingFloor"] = per(after.floorSteps[0], m_before.floorSteps[0]);
    }

private:
    TStepTotalsProc m_totals;
    TTolm1StepTotals m_before{};
};

// Runs the registered benchmarks; with widgets under a QApplication on the
// offscreen platform unless another platform is set.
inline int RunBenchmarks(int argc, char **argv, bool widgets)
{
    std::unique_ptr<QCoreApplication> app;
    if (widgets) {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

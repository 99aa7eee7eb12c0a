// A scan of the characteristic calculation over the demo catalogue: bores,
// valves, tube sizes and lengths in both directions, each filled as the wizard fills it and run
// as the wizard runs it (a counting run, then the output run). Runs only
// when CRV_TOLM1_SCAN is set (it takes about a minute); it prints how many
// runs end in each library message and the library's step counts, and fails
// on "calculation not possible".
// CRV_TOLM1_SCAN_LIBRARY=<a libTolm1.so>: the scan runs that build of the
// library. CRV_TOLM1_SCAN_DUMP=<folder>: the parameter set of every output
// run is written there, one file per case (the cylinder step study reads
// them).
#include "UCalcService.h"
#include "UCalcWizRec.h"
#include "UIniFile.h"
#include "UModelSelectDump.h"
#include "UPickerCatalogue.h"
#include "WizardFixture.h"

#include <cstdio>
#include <map>

#include <dlfcn.h>

#include <QDir>
#include <QRadioButton>

TEST_F(WizardFixture, TubeScanOfTheDemoCatalogue)
{
    if (qEnvironmentVariableIsEmpty("CRV_TOLM1_SCAN"))
        GTEST_SKIP() << "set CRV_TOLM1_SCAN to run the scan";
    // The measuring build of the library counts the steps.
    QString library = qEnvironmentVariable("CRV_TOLM1_SCAN_LIBRARY");
    if (library.isEmpty())
        library = QStringLiteral(CRV_BIN_DIR "/../measure/libTolm1.so");
    QFile::remove(folder.Path("libTolm1.so"));
    ASSERT_TRUE(QFile::link(library, folder.Path("libTolm1.so")));
    // Held open for the whole scan, so that its step totals stay.
    void *lib = dlopen(folder.Path("libTolm1.so").toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
    ASSERT_NE(lib, nullptr) << dlerror();
    const auto totals = reinterpret_cast<TStepTotalsProc>(dlsym(lib, kStepTotalsExport));
    ASSERT_NE(totals, nullptr);
    TTolm1StepTotals before{};
    totals(&before);
    const QString dumps = qEnvironmentVariable("CRV_TOLM1_SCAN_DUMP");
    if (!dumps.isEmpty())
        QDir().mkpath(dumps);
    TFrmModelSelect &w = Open(1);
    QTest::mouseClick(w.sbCirNext, Qt::LeftButton);
    Type(w.cboStorke, "100");
    Type(w.cboSupply, "0.5");
    Type(w.cboOpeningSpeedConR, "20");
    Type(w.cboOpeningSpeedConL, "20");
    w.ApplyPickedModel(pkSpeedConR, 8, "XSE0310", "", -1, -1);
    if (w.ediSilencer->isEnabled())
        w.ApplyPickedModel(pkSilencer, 3, "XSN-02", "", -1, -1);
    struct Model { int id; const char *name; };
    const Model bores[] = {{1, "10"}, {2, "16"}, {3, "20"}, {4, "25"}, {5, "32"},
                           {6, "40"}, {7, "50"}, {8, "63"}, {9, "80"}, {10, "100"}};
    const Model valves[] = {{1, "XV1110-M5"}, {2, "XV1120-01"}, {5, "XV1130-02"}, {8, "XV1140-03"}};
    const Model tubes[] = {{1, "XTN0425"}, {2, "XTN0640"}, {3, "XTN0857"}, {4, "XTN1072"}, {5, "XTN1289"}};
    const char *lengths[] = {"0.5", "1", "3"};
    std::map<int, int> count;
    int runs = 0;
    for (QRadioButton *direction : {w.rbPushL, w.rbPushR})
    for (const Model &b : bores)
        for (const Model &v : valves)
            for (const Model &t : tubes)
                for (const char *L : lengths) {
                    QTest::mouseClick(direction, Qt::LeftButton);
                    w.ApplyPickedModel(pkCylinder, b.id, "", "", -1, -1);
                    w.ApplyPickedModel(pkValve, v.id, "", "", -1, -1);
                    w.ApplyPickedModel(pkTubeR, t.id, t.name, "", -1, -1);
                    Type(w.cboTotal, L);
                    Type(w.cboLeft, L);
                    w.CopyConditionsToRecord();
                    TCylinderCalcCase calc;
                    calc.Wiz = MyWizRec;
                    calc.Kind = TCylinderCalcKind::Characteristic;
                    TCylinderCalcHooks hooks;
                    if (!dumps.isEmpty()) {
                        const QString name = QStringLiteral("%1/%2_bore%3_%4_%5_%6m.txt")
                                                 .arg(dumps, direction == w.rbPushL ? "extend" : "retract", b.name,
                                                      v.name, t.name, L);
                        hooks.BeforeRun = [name](const TTolm1Data &d) {
                            EXPECT_TRUE(SaveTextFileAtomic(name, BuildCalcDump(d, QString()).join('\n')));
                        };
                    }
                    const TCylinderCalcResult r = RunCylinderCalc(calc, hooks);
                    ASSERT_TRUE(r.Filled);
                    const int msg = r.Code;
                    ++runs;
                    ++count[msg];
                    EXPECT_NE(msg, int(tmNotPossible))
                        << direction->text().toStdString() << " bore " << b.name << " valve " << v.name << " tube " << t.name << " length " << L;
                }
    std::fprintf(stderr, "scan: %d cases\n", runs);
    for (const auto &[msg, n] : count)
        std::fprintf(stderr, "  message %d: %d\n", msg, n);
    TTolm1StepTotals after{};
    totals(&after);
    std::fprintf(stderr,
                 "  counting runs: %lld steps, %lld at the floor; output runs: %lld steps, %lld at the floor, %lld "
                 "after the stroke end, %lld of them at the floor\n",
                 (long long)(after.steps[0] - before.steps[0]), (long long)(after.floorSteps[0] - before.floorSteps[0]),
                 (long long)(after.steps[1] - before.steps[1]), (long long)(after.floorSteps[1] - before.floorSteps[1]),
                 (long long)(after.afterStrokeEnd - before.afterStrokeEnd),
                 (long long)(after.floorAfterStrokeEnd - before.floorAfterStrokeEnd));
    dlclose(lib);
}

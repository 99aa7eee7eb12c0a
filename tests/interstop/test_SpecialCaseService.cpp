// The special-function screen's saved cases run headless: the screen
// calculates the standard case of each cylinder-library circuit and saves it
// with its own Save; then, with the screen gone, the design file is read
// into a case, run through the calculation service and its values formatted
// as the result boxes format them: the same texts and trend the screen showed.
#include "InterStopFixture.h"

#include "UCalcService.h"
#include "UDesignFileUi.h"
#include "UCalcWizRec.h"
#include "UDesignFile.h"
#include "UIniFile.h"
#include "UUnitManager.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QStackedWidget>

#include <functional>
#include <iterator>

#include <cmath>

namespace {

constexpr int kStrokeParas[10] = {220, 230, 235, 240, 250, 260, 270, 280, 290, 300};

class SpecialCaseService : public InterStopFixture
{
public:
    explicit SpecialCaseService(bool withStub = false) : InterStopFixture(withStub) {}
    void TearDown() override
    {
        InterStopDesignFileUi = [](QWidget *parent) { return StandardDesignFileUi(parent); };
        InterStopFixture::TearDown();
    }

    // The record and, when it is the record's case, the stored set of a
    // design file, read without a screen as History reads them.
    bool ReadCase(const QString &file, TCylinderCalcCase &c)
    {
        TDesignFileUi ui;
        ui.AskOpenName = [file](const QString &) { return file; };
        ui.ShowMessage = [this](const QString &key) { Messages << key; };
        return OpenDesignFile(
            QStringLiteral(".IntStop"), ui,
            [](const TIniFile &ini) { return ini.SectionExists(QStringLiteral("Tolm1")); },
            [&](TIniFile &ini) {
                TWizRec rec;
                ReadMyWizRec(ini, rec);
                ReadWizRecKeys(ini, QStringLiteral("InputValue"), rec,
                               WizRecFieldRange(QStringLiteral("UseSSC"), QStringLiteral("flag_DorC")));
                rec.WriteFileName.Set(ctrl.GetWorkFileName());
                TTolm1Data stored{};
                ReadTolm1Dump(ini, stored);
                if (!StoredTolm1IsTheCase(stored, rec))
                    return false;
                c.Wiz = rec;
                c.Kind = TCylinderCalcKind::SpecialTwoPass;
                c.Trend = TTrendPick::Special;
                c.Stored = std::make_shared<const TTolm1Data>(stored);
                c.Fill = [](TGolbalCtrl &g, TTolm1Data &d, int mode, int nCal, const TWizRec &w, const TFillFlags &f) {
                    return FillInterStopTolm1(g, d, mode, nCal, w, f);
                };
                return true;
            });
    }
};

}  // namespace

TEST_F(SpecialCaseService, SavedCasesRunHeadlessToTheValuesTheScreenShows)
{
    // The dump keeps reals to 15 digits: a composition case's tube bores
    // come back a last digit off, and its reopened trend has a few records
    // more or less (its values agree to 1e-9; after the stroke end the steps
    // follow the settling pressures, and the last digit changes how many, up
    // to 3 % of the records). The different-pressure case comes back bit for
    // bit.
    const std::pair<int, bool> kinds[] = {{itDifferentPressure, true}, {itComposition, false}};
    for (const auto &[type, sameTrend] : kinds) {
        SCOPED_TRACE(type);
        Messages.clear();
        const QString file = Path(QStringLiteral("case%1.IntStop").arg(type).toLatin1().constData());
        InterStopDesignFileUi = [file](QWidget *) {
            TDesignFileUi ui;
            ui.AskSaveName = [file](const QString &) { return file; };
            ui.ConfirmOverwrite = [](const QString &) { return true; };
            return ui;
        };
        TFrmInterStop &s = StandardCase(type);
        Click(s.BtnCalc_Page2);
        ASSERT_EQ(s.nbInterStop->currentIndex(), TFrmInterStop::pgResult) << Messages.join(',').toStdString();
        const std::pair<QLineEdit *, TSpeedButtonEx *> rows[] = {
            {s.EdtFullStrokeRes, s.BtnFullStrokeRes}, {s.EdtStartRes, s.BtnStartRes},
            {s.EdtForceRes, s.BtnForceRes},           {s.EdtMeanRes, s.BtnMeanRes},
            {s.EdtMaxRes, s.BtnMaxRes},               {s.EdtVelocityRes, s.BtnVelocityRes},
            {s.EdtAcceRes, s.BtnAcceRes},             {s.EdtPressureRes, s.BtnPressureRes},
            {s.EdtAirRes, s.BtnAirRes},               {s.EdtRequiredRes, s.BtnRequiredRes}};
        QStringList texts;
        std::vector<int> paras, unitIndexes;
        std::vector<double> base;
        for (auto [e, b] : rows) {
            texts << e->text();
            paras.push_back(b->Para ? b->Para->ParaId : 0);
            unitIndexes.push_back(b->ItemIndex);
            base.push_back(b->CurNum);
        }
        const QByteArray trend = s.TrendStream.data();
        ASSERT_FALSE(trend.isEmpty());
        ASSERT_TRUE(s.BtnSave_Page3Click());
        ASSERT_TRUE(QFile::exists(file));
        screen.reset();
        ASSERT_EQ(CalcObject, nullptr);  // no screen, no object

        // No widget from here on: the run has an object of its own.
        TCylinderCalcCase c;
        ASSERT_TRUE(ReadCase(file, c)) << Messages.join(',').toStdString();
        const TCylinderCalcResult r = RunCylinderCalc(c);
        ASSERT_EQ(r.Code, 0);
        EXPECT_EQ(CalcObject, nullptr);
        TUnitManager *u = units();
        ASSERT_NE(u, nullptr);
        const auto values = r.Stroke.All();
        for (std::size_t i = 0; i < values.size(); ++i) {
            SCOPED_TRACE(kStrokeParas[i]);
            ASSERT_EQ(paras[i], kStrokeParas[i]);
            const TSinglePara *para = u->FindPara(kStrokeParas[i]);
            ASSERT_NE(para, nullptr);
            EXPECT_FALSE(texts[i].isEmpty());
            EXPECT_EQ(u->FormatValue(para->Units.at(std::size_t(unitIndexes[i])), values[i]->UnitBase()), texts[i]);
            EXPECT_NEAR(values[i]->UnitBase(), base[i], 1e-9 * std::max(1.0, std::abs(base[i])));
        }
        EXPECT_FALSE(QFile::exists(ctrl.TrendFilePath(c.Wiz.WriteFileName.Get())));
        if (!sameTrend) {
            EXPECT_NEAR(double(r.Trend.size()), double(trend.size()), 0.05 * double(trend.size()));
            continue;
        }
        ASSERT_EQ(r.Trend.size(), trend.size());
        const auto *x = reinterpret_cast<const double *>(r.Trend.constData());
        const auto *y = reinterpret_cast<const double *>(trend.constData());
        for (qsizetype i = 0; i < trend.size() / qsizetype(sizeof(double)); ++i)
            ASSERT_NEAR(x[i], y[i], 1e-9 * std::max(1.0, std::abs(y[i]))) << "trend double " << i;
    }
}

// Without its stored set (a file of another case) the same record is filled
// from the catalogue in two passes and still calculates.
TEST_F(SpecialCaseService, ARecordWithoutItsStoredSetIsFilledInTwoPasses)
{
    TFrmInterStop &s = StandardCase();
    Click(s.BtnCalc_Page2);
    ASSERT_EQ(s.nbInterStop->currentIndex(), TFrmInterStop::pgResult) << Messages.join(',').toStdString();
    const double shown = s.BtnFullStrokeRes->CurNum;
    TCylinderCalcCase c;
    c.Wiz = s.WizRec;
    c.Kind = TCylinderCalcKind::SpecialTwoPass;
    c.Trend = TTrendPick::Special;
    c.Fill = [](TGolbalCtrl &g, TTolm1Data &d, int mode, int nCal, const TWizRec &w, const TFillFlags &f) {
        return FillInterStopTolm1(g, d, mode, nCal, w, f);
    };
    screen.reset();
    int between = 0, before = 0;
    TCylinderCalcHooks hooks;
    hooks.BetweenPasses = [&] { ++between; };
    hooks.BeforeRun = [&](const TTolm1Data &inputs) {
        ++before;
        EXPECT_EQ(inputs.simu_p.N_CAL, 2);
    };
    const TCylinderCalcResult r = RunCylinderCalc(c, hooks);
    ASSERT_EQ(r.Code, 0);
    EXPECT_TRUE(r.Filled);
    EXPECT_EQ(between, 1);
    EXPECT_EQ(before, 1);
    EXPECT_NEAR(r.Stroke.FullStrokeTime.UnitBase(), shown, 1e-9 * shown);
    EXPECT_FALSE(r.Trend.isEmpty());
}


namespace {

// The intermediate stop on the stand-in library.
class StopCaseService : public SpecialCaseService
{
public:
    StopCaseService() : SpecialCaseService(true) {}
};

}  // namespace

TEST_F(StopCaseService, SavedIntermediateStopRunsHeadlessToTheValuesTheScreenShows)
{
    QLibrary stub(Path("libTolm.so"));
    ASSERT_TRUE(stub.load());
    using TSetFolder = void (*)(const char *);
    auto setFolder = reinterpret_cast<TSetFolder>(stub.resolve("TolmStubSetFolder"));
    ASSERT_TRUE(setFolder);
    setFolder((QCoreApplication::applicationDirPath() + QLatin1Char('/')).toUtf8().constData());
    const QString file = Path("stop.IntStop");
    InterStopDesignFileUi = [file](QWidget *) {
        TDesignFileUi ui;
        ui.AskSaveName = [file](const QString &) { return file; };
        ui.ConfirmOverwrite = [](const QString &) { return true; };
        return ui;
    };
    TFrmInterStop &s = Open();
    s.SelectCircuitType(itIntermediateStop);
    s.SelectGridRow(s.sgCylinder, 0);
    s.SelectGridRow(s.sgSpeedCon, 2);
    s.SelectGridRow(s.sgSolenoid, 0);
    Click(s.BtnNext_Page1);
    Type(s.CmbStorke_Input, QStringLiteral("100"));
    Type(s.CmbSupplyPressure_Input, Dec("0.5"));
    Type(s.CmbLoadMass_Input, QStringLiteral("5"));
    Type(s.CmbInterStartPos_Input, QStringLiteral("40"));
    Type(s.CmbInterSensor_Input, Dec("0.01"));
    Type(s.CmbPipingRLength, QStringLiteral("1"));
    Type(s.CmbPipingLLength, QStringLiteral("1"));
    s.ApplyPickedModel(pkCylinder, kCylinderXD2_40, QString(), 0, 0, 0);
    s.ApplyPickedModel(pkValve, kValveXV1120, QStringLiteral("XV1120-01"), 0, 0, 0);
    s.ApplyPickedModel(pkSilencer, kSilencerXSN02, QStringLiteral("XSN-02"), 0, 0, 0);
    s.ApplyPickedModel(pkTubeR, kTubeXTN1072, QStringLiteral("XTN1072"), 0, 0, 0);
    s.ApplyPickedModel(pkSpeedConR, kSpeedConXSE0310, QStringLiteral("XSE0310"), 0, 0, 0);
    Click(s.BtnCalc_Page2);
    ASSERT_EQ(s.nbInterStop->currentIndex(), TFrmInterStop::pgResult) << Messages.join(',').toStdString();
    ASSERT_EQ(+s.WizRec.ActionType, 1);
    // The stop's boxes: overrun, rebound, position (mm) and three pressures (MPa).
    const std::pair<QLineEdit *, TSpeedButtonEx *> rows[] = {
        {s.EdtOverrun, s.BtnOverrun},   {s.EdtRebounding, s.BtnRebounding},       {s.EdtPosition, s.BtnPosition},
        {s.EdtPressureright, s.BtnPressureright}, {s.EdtPressureleft, s.BtnPressureleft}, {s.EdtAdvised, s.BtnAdvised}};
    QStringList texts;
    std::vector<int> paras, unitIndexes;
    for (auto [e, b] : rows) {
        texts << e->text();
        paras.push_back(b->Para ? b->Para->ParaId : 0);
        unitIndexes.push_back(b->ItemIndex);
    }
    const QByteArray trend = s.TrendStream.data();
    ASSERT_FALSE(trend.isEmpty());
    ASSERT_TRUE(s.BtnSave_Page3Click());
    screen.reset();

    // No widget from here on: the record (and a stored set, if the file has
    // one) onto the library's object, then the service's two passes, as
    // History runs them.
    TWizRec rec;
    std::unique_ptr<CTOLMView, std::function<void(CTOLMView *)>> object(
        ctrl.CreateTolmView(), [this](CTOLMView *v) { ctrl.FreeTolmView(v); });
    ASSERT_NE(object, nullptr);
    // The stand-in writes its trend where the program reads it.
    QLibrary loaded(Path("libTolm.so"));
    ASSERT_TRUE(loaded.load());
    setFolder = reinterpret_cast<TSetFolder>(loaded.resolve("TolmStubSetFolder"));
    ASSERT_TRUE(setFolder);
    setFolder((QCoreApplication::applicationDirPath() + QLatin1Char('/')).toUtf8().constData());
    TDesignFileUi ui;
    ui.AskOpenName = [file](const QString &) { return file; };
    ASSERT_TRUE(OpenDesignFile(
        QStringLiteral(".IntStop"), ui, [](const TIniFile &ini) { return ini.SectionExists(QStringLiteral("MyWizRec")); },
        [&](TIniFile &ini) {
            ReadMyWizRec(ini, rec);
            ReadWizRecKeys(ini, QStringLiteral("InputValue"), rec,
                           WizRecFieldRange(QStringLiteral("UseSSC"), QStringLiteral("flag_DorC")));
            rec.WriteFileName.Set(ctrl.GetWorkFileName());
            if (ini.SectionExists(QStringLiteral("Tolm")))
                ReadTolmDump(ini, object->Data());
            return true;
        }));
    const TStopCalcResult r = RunStopCalc(object.get(), rec, FillInterStopTolm);
    ASSERT_EQ(r.Code, 0);
    EXPECT_TRUE(r.Filled);
    const TQuantity *values[] = {&r.OverRun,       &r.Rebounding,   &r.Position,
                                     &r.RightPressure, &r.LeftPressure, &r.RegulatorPressure};
    TUnitManager *u = units();
    ASSERT_NE(u, nullptr);
    const int expectedParas[] = {103, 104, 105, 106, 107, 108};
    for (std::size_t i = 0; i < std::size(values); ++i) {
        SCOPED_TRACE(expectedParas[i]);
        ASSERT_EQ(paras[i], expectedParas[i]);
        const TSinglePara *para = u->FindPara(expectedParas[i]);
        ASSERT_NE(para, nullptr);
        EXPECT_EQ(int(values[i]->Cat), para->Category ? para->Category->UnitCategoryId : -1);
        EXPECT_FALSE(texts[i].isEmpty());
        EXPECT_EQ(u->FormatValue(para->Units.at(std::size_t(unitIndexes[i])), values[i]->UnitBase()), texts[i]);
    }
    EXPECT_EQ(r.Trend, trend);
    EXPECT_FALSE(QFile::exists(ctrl.TrendFilePath(rec.WriteFileName.Get())));
}

// The wizard's saved cases run headless: the screen calculates a standard
// case and saves it with its own Save; then, with the screen gone, the
// design file is read into a case, run through the calculation service and
// its values formatted as the result boxes format them: the same texts, the
// same trend and summary the screen showed.
#include "WizardFixture.h"

#include "UCalcService.h"
#include "UCalcWizRec.h"
#include "UDesignFile.h"
#include "UDesignFileUi.h"
#include "UIniFile.h"
#include "UModelSelectDump.h"
#include "UModelSelectFile.h"
#include "UPickerCatalogue.h"
#include "UUnitManager.h"

#include <QBuffer>
#include <QStackedWidget>

#include <cmath>

namespace {

// The result boxes of the stroke's values and their parameter ids.
constexpr int kStrokeParas[10] = {220, 230, 235, 240, 250, 260, 270, 280, 290, 300};

// What the result page shows of the stroke's values.
struct TShownStroke
{
    QStringList Texts;
    std::vector<int> ParaIds, Units;
    std::vector<double> Base;
    QByteArray Trend, Summary;
};

TShownStroke ShownStroke(const TFrmModelSelect &w)
{
    TShownStroke s;
    const std::pair<QLineEdit *, TSpeedButtonEx *> rows[] = {
        {w.ediFullStrokeRes, w.sbFullStrokeRes}, {w.ediStartRes, w.sbStartRes},       {w.ediForceRes, w.sbForceRes},
        {w.ediMeanRes, w.sbMeanRes},             {w.ediMaxRes, w.sbMaxRes},           {w.ediVelocityRes, w.sbVelocityRes},
        {w.ediAcceRes, w.sbAcceRes},             {w.ediPressureRes, w.sbPressureRes}, {w.ediAirRes, w.sbAirRes},
        {w.ediRequiredRes, w.sbRequiredRes}};
    for (auto [e, b] : rows) {
        s.Texts << e->text();
        s.ParaIds.push_back(b->Para ? b->Para->ParaId : 0);
        s.Units.push_back(b->ItemIndex);
        s.Base.push_back(b->CurNum);
    }
    s.Trend = TrendStream ? TrendStream->data() : QByteArray();
    s.Summary = SummaryStream ? SummaryStream->data() : QByteArray();
    return s;
}

class WizardCaseService : public WizardFixture
{
public:
    void SetUp() override
    {
        WizardFixture::SetUp();
        ModelSelectFileUi = [this](QWidget *parent) {
            TDesignFileUi ui = StandardDesignFileUi(parent);
            ui.AskSaveName = [this](const QString &) { return saveName; };
            return ui;
        };
    }
    void TearDown() override
    {
        ModelSelectFileUi = [](QWidget *parent) { return StandardDesignFileUi(parent); };
        WizardFixture::TearDown();
    }

    // The standard characteristic case of the screen tests.
    void CharacteristicCase()
    {
        TFrmModelSelect &w = StandardCharacteristicInputs();
        QTest::mouseClick(w.sbCalConNext, Qt::LeftButton);
    }
    // The standard selection case: 100 mm in 1 s at 0.5 MPa, the first
    // series of each page.
    void SelectionCase()
    {
        TFrmModelSelect &w = Open(0);
        QTest::mouseClick(w.sbCirNext, Qt::LeftButton);
        Type(w.cboStorke, "100");
        Type(w.cboStrokeTime, "1");
        Type(w.cboSupply, "0.5");
        for (TSkinButton *next : {w.sbConSelectNext, w.sbCylNext, w.sbValNext, w.sbPipNext})
            QTest::mouseClick(next, Qt::LeftButton);
    }

    // The case of a design file, read without a screen: the record and the
    // stored parameter set on a fresh object's inputs, as History reads it.
    bool ReadCase(const QString &file, int mode, const TCylinderCalcWorkspace &ws, TCylinderCalcCase &c)
    {
        TDesignFileUi ui;
        ui.AskOpenName = [file](const QString &) { return file; };
        ui.ShowMessage = [this](const QString &key) { messages.Messages << key; };
        return OpenDesignFile(
            ModelSelectFileExtension(mode), ui, [mode](const TIniFile &ini) { return IsUsableCase(ini, mode); },
            [&](TIniFile &ini) {
                TWizRec rec;
                ReadWizRecSection(ini, rec, ctrl.GetWorkFileName());
                auto stored = std::make_shared<TTolm1Data>(*ws.Inputs());
                if (!ReadCalcDump(ini, *stored))
                    return false;
                c.Wiz = rec;
                c.Kind = mode == 1 ? TCylinderCalcKind::Characteristic : TCylinderCalcKind::Final;
                c.Trend = TTrendPick::Wizard;
                c.Stored = std::move(stored);
                return true;
            });
    }

    QString saveName;
};

// Equal to the value's last bits: the stored set is the one the screen ran.
void ExpectSameSeries(const QByteArray &a, const QByteArray &b, const char *what)
{
    ASSERT_EQ(a.size(), b.size()) << what;
    const auto *x = reinterpret_cast<const double *>(a.constData());
    const auto *y = reinterpret_cast<const double *>(b.constData());
    for (qsizetype i = 0; i < a.size() / qsizetype(sizeof(double)); ++i)
        ASSERT_NEAR(x[i], y[i], 1e-9 * std::max(1.0, std::abs(x[i]))) << what << " double " << i;
}

}  // namespace

TEST_F(WizardCaseService, SavedCasesRunHeadlessToTheValuesTheScreenShows)
{
    struct TKind
    {
        const char *Name;
        int Mode;
        void (WizardCaseService::*Make)();
    };
    const TKind kinds[] = {{"characteristic", 1, &WizardCaseService::CharacteristicCase},
                           {"selection", 0, &WizardCaseService::SelectionCase}};
    for (const TKind &k : kinds) {
        SCOPED_TRACE(k.Name);
        messages.Messages.clear();
        (this->*k.Make)();
        TFrmModelSelect &w = *wizard;
        ASSERT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgResult)
            << messages.Messages.join('\n').toStdString();
        const TShownStroke shown = ShownStroke(w);
        ASSERT_FALSE(shown.Trend.isEmpty());
        ASSERT_EQ(shown.Summary.size(), 11 * qsizetype(sizeof(double)));
        saveName = folder.Path(QString::fromLatin1(k.Name));
        QTest::mouseClick(k.Mode == 1 ? w.sbCalSave1 : w.sbCalSave, Qt::LeftButton);
        const QString file = saveName + ModelSelectFileExtension(k.Mode);
        ASSERT_TRUE(QFile::exists(file));
        wizard.reset();
        ASSERT_EQ(CalcObject, nullptr);  // no screen, no object

        // No widget from here on.
        const TCylinderCalcWorkspace ws(&ctrl);
        ASSERT_TRUE(ws.Available());
        TCylinderCalcCase c;
        ASSERT_TRUE(ReadCase(file, k.Mode, ws, c)) << messages.Messages.join('\n').toStdString();
        const TCylinderCalcResult r = RunCylinderCalc(c);
        ASSERT_EQ(r.Code, 0);
        EXPECT_TRUE(r.Filled);
        EXPECT_FALSE(r.Remote);
        TUnitManager *u = units();
        ASSERT_NE(u, nullptr);
        const auto values = r.Stroke.All();
        for (std::size_t i = 0; i < values.size(); ++i) {
            SCOPED_TRACE(kStrokeParas[i]);
            ASSERT_EQ(shown.ParaIds[i], kStrokeParas[i]);
            EXPECT_FALSE(shown.Texts[i].isEmpty());
            const TSinglePara *para = u->FindPara(kStrokeParas[i]);
            ASSERT_NE(para, nullptr);
            ASSERT_EQ(int(values[i]->Cat), para->Category ? para->Category->UnitCategoryId : -1);
            const TSinglePop &unit = para->Units.at(std::size_t(shown.Units[i]));
            EXPECT_EQ(u->FormatValue(unit, values[i]->UnitBase()), shown.Texts[i]);
            EXPECT_NEAR(values[i]->UnitBase(), shown.Base[i], 1e-9 * std::max(1.0, std::abs(shown.Base[i])));
        }
        ExpectSameSeries(r.Summary, shown.Summary, "summary");
        ExpectSameSeries(r.Trend, shown.Trend, "trend");
        // The run's trend file is read once and gone.
        EXPECT_FALSE(QFile::exists(ctrl.TrendFilePath(c.Wiz.WriteFileName.Get())));
    }
}

// A unit change of a result box converts the stored base value, never the
// text shown: cycling through every unit and back shows the first text.
TEST_F(WizardCaseService, UnitChangesOfResultBoxesConvertTheBaseValue)
{
    CharacteristicCase();
    TFrmModelSelect &w = *wizard;
    ASSERT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgResult)
        << messages.Messages.join('\n').toStdString();
    TUnitManager *u = units();
    ASSERT_NE(u, nullptr);
    for (auto [e, b] : {std::pair{w.ediMeanRes, w.sbMeanRes}, std::pair{w.ediPressureRes, w.sbPressureRes}}) {
        SCOPED_TRACE(b->objectName().toStdString());
        const QString first = e->text();
        const double base = b->CurNum;
        ASSERT_NE(b->Para, nullptr);
        const int n = int(b->Para->Units.size());
        ASSERT_GE(n, 2);
        for (int i = 1; i <= n; ++i) {
            QTest::mouseClick(b, Qt::LeftButton);
            EXPECT_EQ(b->CurNum, base);
            EXPECT_EQ(e->text(), u->FormatValue(*u->CurrentUnit(b), base));
        }
        EXPECT_EQ(e->text(), first);
    }
    // Velocities come in m/s and show in mm/s; pressures in Pa and show in MPa.
    EXPECT_EQ(w.sbMeanRes->CurNum, w.CalcResult.Stroke.MeanVelocity.Value * 1000);
    EXPECT_EQ(w.sbPressureRes->CurNum, w.CalcResult.Stroke.MaxPressure.Value / 1000000);
}

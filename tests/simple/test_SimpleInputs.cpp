// What the user types on the simple screen is what it calculates with, and
// a value out of range is refused with its message when the box is left,
// although the screen shows the wizard's input rows on a form of its own.
#include "../modelselect/WizardFixture.h"
#include "UCalcWizRec.h"
#include "UFrmStandardCharaSimple.h"
#include "UNumberText.h"
#include "UUnitManager.h"

#include <QApplication>
#include <QStackedWidget>
#include <QtCharts/QChart>
#include <QtCharts/QXYSeries>

#include <functional>

namespace {

// The largest value of the lower chart: the displacement (the pressures
// there are in MPa).
double MaxY(QChartView *v)
{
    double y = 0;
    for (QAbstractSeries *a : v->chart()->series())
        if (auto *s = qobject_cast<QXYSeries *>(a))
            for (const QPointF &p : s->points())
                y = std::max(y, p.y());
    return y;
}

} // namespace

class SimpleInputs : public WizardFixture
{
protected:
    void TearDown() override
    {
        simple.reset();
        WizardFixture::TearDown();
    }

    TFrmStandardCharaSimple &OpenNew()
    {
        OperateMode = 0;
        ctrl.NewCase = true;
        ctrl.EmbeddedScreen = true;
        simple = std::make_unique<TFrmStandardCharaSimple>();
        simple->show();
        simple->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(simple.get()));
        return *simple;
    }

    int Page() const { return simple->nbStandardCharaSimple->currentIndex(); }
    QString Said() const { return messages.Messages.join('\n'); }

    // Starts -> the three series steps -> calculation, back on the summary.
    void Calculate(TFrmStandardCharaSimple &s)
    {
        QTest::mouseClick(s.sbStarts, Qt::LeftButton);
        ASSERT_EQ(Page(), TFrmStandardCharaSimple::pgThird) << Said().toStdString();
        QTest::mouseClick(s.sbSolNext, Qt::LeftButton);
        ASSERT_EQ(s.SeriesStep(), 2) << Said().toStdString();
        QTest::mouseClick(s.sbPipNext, Qt::LeftButton);
        ASSERT_EQ(s.SeriesStep(), 3) << Said().toStdString();
        QTest::mouseClick(s.sbCalConReturn, Qt::LeftButton);
        ASSERT_EQ(Page(), TFrmStandardCharaSimple::pgSecond) << Said().toStdString();
    }

    // Leaves the box as the user does: the focus goes to another input.
    static void Leave(QComboBox *from, QComboBox *to)
    {
        ASSERT_NE(from, to);
        to->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
    }

    std::unique_ptr<TFrmStandardCharaSimple> simple;
};

// 220 mm in 0.8 s, 30 kg at 90 degrees and every input of the condition
// block: the record the calculation reads holds each typed value, and the
// results follow the stroke and the time.
TEST_F(SimpleInputs, EveryTypedConditionReachesTheCalculation)
{
    TFrmStandardCharaSimple &s = OpenNew();
    TModelSelectEngine &w = *s.Engine;
    Type(w.cboStorke, "220");
    Type(w.cboStrokeTime, "0.8");
    Type(w.cboLoadmass, "30");
    Type(w.cboMonting, "90");
    QTest::mouseClick(s.sbChange, Qt::LeftButton);
    ASSERT_TRUE(s.ConditionsOpen());
    w.cboApp->setCurrentIndex(1);       // clamp: a load force
    w.cboFriction->setCurrentIndex(1);  // a friction coefficient
    ASSERT_TRUE(w.cboLoadForce->isEnabled());
    ASSERT_TRUE(w.cboFrictionData->isEnabled());
    ASSERT_TRUE(w.cboTotal->isEnabled());
    ASSERT_TRUE(w.cboLeft->isEnabled());
    Type(w.cboSupply, "0.6");
    Type(w.cboAmbient, "30");
    Type(w.cboTotal, "2");      // m
    Type(w.cboLeft, "1.5");     // m
    Type(w.cboLoadForce, "40");
    Type(w.cboApp1, "0.6");
    Type(w.cboFrictionData, "0.2");
    messages.Messages.clear();
    Calculate(s);
    EXPECT_TRUE(messages.Messages.isEmpty()) << Said().toStdString();

    struct TField
    {
        const char *Name;
        double Typed;   // in the base unit
        double Record;
    };
    const TField fields[] = {
        {"stroke", 220, MyWizRec.STROKE},          {"full stroke time", 0.8, MyWizRec.STROKE_TIME},
        {"load mass", 30, MyWizRec.WEIGHT},        {"mounting angle", 90, MyWizRec.ANGLE},
        {"supply pressure", 0.6, MyWizRec.PRESSUE}, {"ambient", 30, MyWizRec.TEMPERRURE},
        {"tube R", 2000, MyWizRec.LENGTH_R},       {"tube L", 1500, MyWizRec.LENGTH_L},
        {"load force", 40, MyWizRec.POWER},        {"load factor", 0.6, MyWizRec.USE_NUMBER},
        {"friction", 0.2, MyWizRec.CFT_STA},
    };
    for (const TField &f : fields)
        EXPECT_NEAR(f.Record, f.Typed, 1e-9) << f.Name;

    // The results are those of 220 mm: the model carries the stroke, the
    // motion ends at 220 mm and the mean velocity is stroke over time.
    EXPECT_TRUE(s.ediResSelCyl_Dis->text().endsWith("-220")) << s.ediResSelCyl_Dis->text().toStdString();
    const double time = w.sbFullStrokeRes->CurNum;
    EXPECT_GT(time, 0.0);
    EXPECT_LE(time, 0.8 * 1.05);
    EXPECT_NEAR(w.sbMeanRes->CurNum, 220 / time, 220 / time * 0.01);
    EXPECT_NEAR(MaxY(w.ChartDown), 220.0, 1.0);
    EXPECT_DOUBLE_EQ(s.sbFullStrokeRes_Dis->CurNum, time);

    // The characteristic calculation takes over the typed values, shown
    // as they are held.
    QTest::mouseClick(s.sbToChrst, Qt::LeftButton);
    ASSERT_NE(s.EmbeddedWizard, nullptr) << Said().toStdString();
    TFrmModelSelect &z = *s.EmbeddedWizard;
    const std::tuple<QComboBox *, TSpeedButtonEx *, double> handed[] = {
        {z.cboStorke, z.sbStorke, 220},   {z.cboLoadmass, z.sbLoadmass, 30}, {z.cboMonting, z.sbMonting, 90},
        {z.cboSupply, z.sbSupply, 0.6},   {z.cboAmbient, z.sbAmbient, 30},   {z.cboTotal, z.sbTotal, 2000},
        {z.cboLeft, z.sbLeft, 1500},      {z.cboLoadForce, z.sbLoadForce, 40}};
    for (auto [c, b, value] : handed) {
        EXPECT_NEAR(b->CurNum, value, 1e-9) << c->objectName().toStdString();
        const TSinglePop *pop = ctrl.UnitManager->CurrentUnit(b);
        ASSERT_NE(pop, nullptr);
        EXPECT_EQ(c->currentText(), ctrl.UnitManager->FormatValue(*pop, value)) << c->objectName().toStdString();
    }
}

// Out of range on leaving the box: the range message, the focus back, the
// text as typed; a good value then passes in silence, formatted.
TEST_F(SimpleInputs, OutOfRangeValuesGetTheirMessageWhenTheBoxIsLeft)
{
    TFrmStandardCharaSimple &s = OpenNew();
    TModelSelectEngine &w = *s.Engine;
    struct TCase
    {
        QComboBox *Combo;
        TSpeedButtonEx *Button;
        const char *Bad;
        const char *Good;
        const char *Shown;   // the good value as the box shows it
    };
    const TCase cases[] = {
        {w.cboStorke, w.sbStorke, "0", "220", "220.0"},
        {w.cboStorke, w.sbStorke, "-5", "220", "220.0"},
        {w.cboStorke, w.sbStorke, "5000", "220", "220.0"},
        {w.cboStrokeTime, w.sbStrokeTime, "0", "0.8", "0.80"},
        {w.cboLoadmass, w.sbLoadmass, "-5", "30", "30.00"},
        {w.cboMonting, w.sbMonting, "120", "90", "90"},
        {w.cboSupply, w.sbSupply, "5", "0.6", "0.60"},
        {w.cboAmbient, w.sbAmbient, "-50", "30", "30.0"},
        {w.cboTotal, w.sbTotal, "0", "2", "2.00"},
        {w.cboLeft, w.sbLeft, "500", "1.5", "1.50"},
    };
    TUnitManager *u = ctrl.UnitManager.get();
    ASSERT_NE(u, nullptr);
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Combo->objectName().toStdString() + " " + c.Bad);
        // A primary input locks the condition block: Change opens it again.
        if (!s.ConditionsOpen())
            QTest::mouseClick(s.sbChange, Qt::LeftButton);
        ASSERT_TRUE(s.ConditionsOpen());
        QComboBox *other = c.Combo == w.cboStrokeTime ? w.cboStorke : w.cboStrokeTime;
        const TSinglePop *pop = u->CurrentUnit(c.Button);
        ASSERT_NE(pop, nullptr);
        messages.Messages.clear();
        const QString before = c.Combo->currentText();
        const double value = c.Button->CurNum;
        Type(c.Combo, c.Bad);
        Leave(c.Combo, other);
        ASSERT_EQ(messages.Messages.size(), 1) << Said().toStdString();
        EXPECT_EQ(messages.Messages[0], MessageText("MSG0017") + "(" + FloatToStr(pop->InputMin) + "-" +
                                            FloatToStr(pop->InputMax) + ")");
        EXPECT_TRUE(c.Combo->hasFocus());
        // Back to the last accepted value at once: the box shows what runs.
        EXPECT_EQ(StrToFloatDef(c.Combo->currentText(), -1), StrToFloatDef(before, -2));
        EXPECT_EQ(c.Button->CurNum, value);
        messages.Messages.clear();
        Type(c.Combo, c.Good);
        Leave(c.Combo, other);
        EXPECT_TRUE(messages.Messages.isEmpty()) << Said().toStdString();
        EXPECT_EQ(c.Combo->currentText(), c.Shown);
        EXPECT_NEAR(c.Button->CurNum, u->ToBaseValue(*pop, QString(c.Good).toDouble()), 1e-9);
    }
}

// The simple standard-circuit screen as the user meets it on the demo
// catalogue: New with the default circuit, the locked condition block, the
// series steps, the calculation with its summary and detail, and the
// hand-over to the characteristic calculation.
#include "../modelselect/WizardFixture.h"
#include "UCalcObject.h"
#include "UCalcWizRec.h"
#include "UFrmShockSelect.h"
#include "UFrmStandardCharaSimple.h"

#include <QChartView>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QRadioButton>
#include <QStackedWidget>
#include <QtCharts/QChart>
#include <QtCharts/QXYSeries>

class SimpleScreen : public WizardFixture
{
protected:
    void TearDown() override
    {
        simple.reset();
        WizardFixture::TearDown();
    }

    // The screen as New makes it: the main window marks the case new and
    // embedded before it makes the screen.
    TFrmStandardCharaSimple &OpenNew()
    {
        OperateMode = 0;
        ctrl.NewCase = true;
        ctrl.EmbeddedScreen = true;
        simple = std::make_unique<TFrmStandardCharaSimple>();
        simple->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(simple.get()));
        return *simple;
    }

    int Page() const { return simple->nbStandardCharaSimple->currentIndex(); }
    QString Said() const { return messages.Messages.join('\n'); }

    // Conditions -> Starts -> the three series steps -> calculation.
    void Calculate(TFrmStandardCharaSimple &s)
    {
        TFrmModelSelect &w = *s.Engine;
        Type(w.cboStorke, "100");
        Type(w.cboStrokeTime, "1");
        QTest::mouseClick(s.sbChange, Qt::LeftButton);
        ASSERT_TRUE(s.ConditionsOpen());
        Type(w.cboSupply, "0.5");
        QTest::mouseClick(s.sbStarts, Qt::LeftButton);
        ASSERT_EQ(Page(), TFrmStandardCharaSimple::pgThird) << Said().toStdString();
        EXPECT_FALSE(s.ConditionsOpen());
        EXPECT_GT(w.SgCylSelect->rowCount(), 0);
        EXPECT_EQ(w.sgSolSelect->rowCount(), 0);
        EXPECT_EQ(s.SeriesStep(), 1);
        QTest::mouseClick(s.sbSolNext, Qt::LeftButton);
        ASSERT_EQ(s.SeriesStep(), 2) << Said().toStdString();
        EXPECT_GT(w.sgSolSelect->rowCount(), 0);
        QTest::mouseClick(s.sbPipNext, Qt::LeftButton);
        ASSERT_EQ(s.SeriesStep(), 3) << Said().toStdString();
        EXPECT_GT(w.sgPipSelect->rowCount(), 0);
        QTest::mouseClick(s.sbCalConReturn, Qt::LeftButton);
        ASSERT_EQ(Page(), TFrmStandardCharaSimple::pgSecond) << Said().toStdString();
    }

    std::unique_ptr<TFrmStandardCharaSimple> simple;
};

TEST_F(SimpleScreen, NewShowsTheDefaultCircuitWithTheConditionBlockLocked)
{
    TFrmStandardCharaSimple &s = OpenNew();
    TFrmModelSelect &w = *s.Engine;
    EXPECT_EQ(Page(), TFrmStandardCharaSimple::pgSecond);
    EXPECT_EQ(w.Circuit.CylinderCode, "C03");
    EXPECT_EQ(w.Circuit.SpeedConCode, "S03");
    EXPECT_EQ(w.Circuit.QuickCode, "K01");
    EXPECT_EQ(w.Circuit.ValveCode, "V01");
    EXPECT_FALSE(s.ConditionsOpen());
    EXPECT_TRUE(s.sbChange->isVisible());
    EXPECT_FALSE(s.sbCircuit->isEnabled());
    for (QWidget *b : {static_cast<QWidget *>(s.sbToChrst), static_cast<QWidget *>(s.sbToShock),
                       static_cast<QWidget *>(s.sbDetail), static_cast<QWidget *>(s.sbCalPrint),
                       static_cast<QWidget *>(s.sbCalSave)})
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    // The screen made its own calculation object although it was opened
    // as an embedded screen.
    EXPECT_NE(CalcObject, nullptr);
    // Change opens the block; the circuit's unused inputs stay off.
    QTest::mouseClick(s.sbChange, Qt::LeftButton);
    EXPECT_TRUE(s.ConditionsOpen());
    EXPECT_TRUE(s.sbChange1->isVisible());
    EXPECT_TRUE(w.cboSupply->isEnabled());
    EXPECT_TRUE(s.sbCircuit->isEnabled());
    // The circuit page and back: Next takes the circuit and locks the block.
    QTest::mouseClick(s.sbCircuit, Qt::LeftButton);
    EXPECT_EQ(Page(), TFrmStandardCharaSimple::pgFirst);
    QTest::mouseClick(w.sbCirNext, Qt::LeftButton);
    EXPECT_EQ(Page(), TFrmStandardCharaSimple::pgSecond);
    EXPECT_FALSE(s.ConditionsOpen());
    EXPECT_TRUE(messages.Messages.isEmpty()) << Said().toStdString();
}

TEST_F(SimpleScreen, CalculationFillsSummaryDetailAndCharts)
{
    TFrmStandardCharaSimple &s = OpenNew();
    TFrmModelSelect &w = *s.Engine;
    Calculate(s);
    // The summary on page "Second" shows what the detail shows.
    EXPECT_FALSE(s.ediResSelCyl_Dis->text().isEmpty());
    EXPECT_TRUE(s.ediResSelCyl_Dis->text().contains("100")) << s.ediResSelCyl_Dis->text().toStdString();
    EXPECT_EQ(s.ediResSelCyl_Dis->text(), w.ediResSelCyl->text());
    EXPECT_EQ(s.ediResSelSol_Dis->text(), w.ediResSelSol->text());
    EXPECT_EQ(s.ediResSelPip_Dis->text(), w.ediResSelPip->text());
    EXPECT_GT(s.sbFullStrokeRes_Dis->CurNum, 0.0);
    EXPECT_DOUBLE_EQ(s.sbFullStrokeRes_Dis->CurNum, w.sbFullStrokeRes->CurNum);
    EXPECT_EQ(s.ediFullStrokeRes_Dis->text(), w.ediFullStrokeRes->text());
    EXPECT_DOUBLE_EQ(s.sbMaxRes_Dis->CurNum, w.sbMaxRes->CurNum);
    EXPECT_LE(s.sbFullStrokeRes_Dis->CurNum, 1.05);
    // No openings on this screen: the record keeps the 100 % of its reset.
    EXPECT_DOUBLE_EQ(double(MyWizRec.KAIDO_SPDR), 100.0);
    EXPECT_DOUBLE_EQ(double(MyWizRec.KAIDO_SILENSER), 100.0);
    for (QWidget *b : {static_cast<QWidget *>(s.sbToChrst), static_cast<QWidget *>(s.sbDetail),
                       static_cast<QWidget *>(s.sbCalPrint)})
        EXPECT_TRUE(b->isEnabled()) << b->objectName().toStdString();
    // Detail: the wizard's result page with its charts and checks.
    QTest::mouseClick(s.sbDetail, Qt::LeftButton);
    ASSERT_EQ(Page(), TFrmStandardCharaSimple::pgFourth);
    EXPECT_TRUE(w.ChartTop->isVisible());
    EXPECT_GT(ChartPoints(w.ChartTop, 0), 10);
    EXPECT_GT(ChartPoints(w.ChartDown, 0), 10);
    EXPECT_FALSE(w.ediEnergyAbs->text().isEmpty());
    EXPECT_EQ(w.ediStorkeRes->text(), w.cboStorke->currentText());
    // Return copies the summary again and goes back.
    QTest::mouseClick(w.sbCalReturn, Qt::LeftButton);
    EXPECT_EQ(Page(), TFrmStandardCharaSimple::pgSecond);
    EXPECT_TRUE(s.sbToChrst->isEnabled());
    EXPECT_TRUE(messages.Messages.isEmpty()) << Said().toStdString();

    // The supply pressure (in the locked block) leaves the result current;
    // the stroke does not.
    QTest::mouseClick(s.sbChange, Qt::LeftButton);
    EXPECT_FALSE(s.sbToChrst->isEnabled());   // opening the block is a change
    QTest::mouseClick(s.sbChange1, Qt::LeftButton);
    EXPECT_FALSE(s.ConditionsOpen());
    Type(w.cboStorke, "150");
    EXPECT_FALSE(s.sbDetail->isEnabled());
    EXPECT_FALSE(s.ConditionsOpen());
}

TEST_F(SimpleScreen, ChangingTheStrokeLocksAnOpenBlockTheSupplyDoesNot)
{
    TFrmStandardCharaSimple &s = OpenNew();
    TFrmModelSelect &w = *s.Engine;
    Calculate(s);
    ASSERT_TRUE(s.sbDetail->isEnabled());
    s.EnableResultButtons(true);
    // Open the block: the result is no longer current.
    QTest::mouseClick(s.sbChange, Qt::LeftButton);
    ASSERT_TRUE(s.ConditionsOpen());
    s.EnableResultButtons(true);
    Type(w.cboSupply, "0.6");
    EXPECT_TRUE(s.ConditionsOpen());
    EXPECT_TRUE(s.sbDetail->isEnabled());
    Type(w.cboStorke, "120");
    EXPECT_FALSE(s.ConditionsOpen());
    EXPECT_FALSE(s.sbDetail->isEnabled());
    EXPECT_FALSE(s.sbToChrst->isEnabled());
}

TEST_F(SimpleScreen, SeriesStepsFallBackWhenAnEarlierChoiceChanges)
{
    TFrmStandardCharaSimple &s = OpenNew();
    TFrmModelSelect &w = *s.Engine;
    Type(w.cboStorke, "100");
    Type(w.cboStrokeTime, "1");
    QTest::mouseClick(s.sbStarts, Qt::LeftButton);
    ASSERT_EQ(Page(), TFrmStandardCharaSimple::pgThird) << Said().toStdString();
    QTest::mouseClick(s.sbSolNext, Qt::LeftButton);
    QTest::mouseClick(s.sbPipNext, Qt::LeftButton);
    ASSERT_EQ(s.SeriesStep(), 3) << Said().toStdString();
    ASSERT_GT(w.sgPipSelect->rowCount(), 0);
    // Another valve series: only the tube list goes.
    ASSERT_GT(w.sgSolSelect->rowCount(), 1);
    const int valveRow = w.sgSolSelect->currentRow();
    ClickRow(w.sgSolSelect, valveRow == 0 ? 1 : 0);
    EXPECT_EQ(s.SeriesStep(), 2);
    EXPECT_EQ(w.sgPipSelect->rowCount(), 0);
    EXPECT_GT(w.sgSolSelect->rowCount(), 0);
    ClickRow(w.sgSolSelect, valveRow);
    QTest::mouseClick(s.sbPipNext, Qt::LeftButton);
    ASSERT_EQ(s.SeriesStep(), 3) << Said().toStdString();
    // Another cushion style empties valve and tube lists.
    ASSERT_GT(w.cboCusionStyle->count(), 1);
    w.cboCusionStyle->setCurrentIndex(w.cboCusionStyle->currentIndex() == 0 ? 1 : 0);
    EXPECT_EQ(s.SeriesStep(), 1);
    EXPECT_EQ(w.sgSolSelect->rowCount(), 0);
    EXPECT_EQ(w.sgPipSelect->rowCount(), 0);
    // The right button on the series grid shows its note without moving the row.
    const int row = w.SgCylSelect->currentRow();
    ASSERT_GE(row, 0);
    QTest::mouseClick(w.SgCylSelect->viewport(), Qt::RightButton, {},
                      w.SgCylSelect->visualItemRect(w.SgCylSelect->item(w.SgCylSelect->rowCount() - 1, 0)).center());
    EXPECT_TRUE(s.PanHint->isVisible());
    EXPECT_EQ(w.SgCylSelect->currentRow(), row);
    EXPECT_FALSE(s.panSelectCylinder->isEnabled());
    QTest::mouseClick(s.BitBtnClose, Qt::LeftButton);
    EXPECT_FALSE(s.PanHint->isVisible());
    EXPECT_TRUE(s.panSelectCylinder->isEnabled());
}

TEST_F(SimpleScreen, BadInputNeverReachesTheSeriesPage)
{
    TFrmStandardCharaSimple &s = OpenNew();
    TFrmModelSelect &w = *s.Engine;
    Type(w.cboStorke, "100");
    Type(w.cboStrokeTime, "1");
    QTest::mouseClick(s.sbChange, Qt::LeftButton);
    Type(w.cboSupply, "99");
    messages.Messages.clear();
    QTest::mouseClick(s.sbStarts, Qt::LeftButton);
    EXPECT_EQ(Page(), TFrmStandardCharaSimple::pgSecond);
    ASSERT_FALSE(messages.Messages.isEmpty());
    EXPECT_TRUE(messages.Messages.last().startsWith(MessageText("MSG0017")));
}

TEST_F(SimpleScreen, ToChrstOpensTheWizardInCharacteristicModeWithTheModels)
{
    TFrmStandardCharaSimple &s = OpenNew();
    Calculate(s);
    const QString cylinder = MyWizRec.LOD_CYLINDER.Get();
    const QString valve = MyWizRec.LOD_VALVE.Get();
    const double stroke = s.Engine->sbStorke->CurNum;
    QTest::mouseClick(s.sbToChrst, Qt::LeftButton);
    ASSERT_EQ(Page(), TFrmStandardCharaSimple::pgFifth) << Said().toStdString();
    ASSERT_NE(s.EmbeddedWizard, nullptr);
    TFrmModelSelect &z = *s.EmbeddedWizard;
    EXPECT_EQ(OperateMode, 1);
    EXPECT_TRUE(z.isVisible());
    EXPECT_TRUE(z.panCharInput->isVisible());
    EXPECT_EQ(z.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgConditions);
    // The full model number with the stroke, not the template.
    EXPECT_EQ(z.ediCylinder->text(), cylinder);
    EXPECT_TRUE(z.ediCylinder->text().contains("100")) << cylinder.toStdString();
    EXPECT_EQ(z.ediSolenoid->text(), valve);
    EXPECT_EQ(GetTag(z.ediCylinder), +MyWizRec.SelectCylinderID);
    EXPECT_DOUBLE_EQ(z.sbStorke->CurNum, stroke);
    EXPECT_EQ(z.cboStorke->currentText(), s.Engine->cboStorke->currentText());
    EXPECT_EQ(z.Circuit.CylinderCode, s.Engine->Circuit.CylinderCode);
    // The embedded wizard shares the screen's object and record.
    EXPECT_FALSE(z.OwnsCalculation);
    // Cancel frees it with the screen's own state.
    QTest::mouseClick(s.sbCancel, Qt::LeftButton);
    EXPECT_EQ(s.EmbeddedWizard, nullptr);
}

// Pictures of the screen for a look in two languages.
TEST_F(SimpleScreen, Screenshots)
{
    const QString dir = qEnvironmentVariable("CRV_SHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "CRV_SHOTS not set";
    QDir().mkpath(dir);
    QFile::copy(QStringLiteral(CRV_BIN_DIR "/Language/Chinese.xml"), folder.Path("Language/Chinese.xml"));
    for (const char *language : {"English", "Chinese"}) {
        UseLanguage(language);
        TFrmStandardCharaSimple &s = OpenNew();
        s.grab().save(dir + QStringLiteral("/simple_second_%1.png").arg(language));
        Calculate(s);
        s.grab().save(dir + QStringLiteral("/simple_summary_%1.png").arg(language));
        QTest::mouseClick(s.sbStarts, Qt::LeftButton);
        s.grab().save(dir + QStringLiteral("/simple_series_%1.png").arg(language));
        QTest::mouseClick(s.sbCalConCancle, Qt::LeftButton);
        s.sbCalCancelClick();
        s.sbDetailClick();
        s.grab().save(dir + QStringLiteral("/simple_detail_%1.png").arg(language));
        simple.reset();
    }
}

TEST_F(SimpleScreen, ToShockHandsTheCaseOverAndTakesTheAbsorberBack)
{
    TFrmStandardCharaSimple &s = OpenNew();
    Calculate(s);
    TFrmModelSelect &w = *s.Engine;
    OperateMode = 1;
    QTest::mouseClick(s.sbToShock, Qt::LeftButton);
    EXPECT_EQ(OperateMode, 0);
    ASSERT_NE(FrmShockSelect, nullptr) << Said().toStdString();
    EXPECT_EQ(w.ShockCondition.LOD_CYLINDER, MyWizRec.LOD_CYLINDER.Get());
    EXPECT_DOUBLE_EQ(w.ShockCondition.STROKE, 100.0);
    EXPECT_DOUBLE_EQ(w.ShockCondition.PRESSUE, 0.5);
    const QTableWidgetItem *first = FrmShockSelect->sgAbsResult->item(0, 0);
    if (first && !first->text().isEmpty()) {
        // The absorbers: the shock screen on the detail page; its OK brings
        // the chosen one into the summary.
        EXPECT_EQ(Page(), TFrmStandardCharaSimple::pgFourth);
        EXPECT_TRUE(FrmShockSelect->isVisible());
        QTest::mouseClick(FrmShockSelect->sbAbsCancel, Qt::LeftButton);
        EXPECT_EQ(Page(), TFrmStandardCharaSimple::pgSecond);
        EXPECT_FALSE(s.ediShockRes_Dis->text().isEmpty());
        EXPECT_EQ(s.ediShockRes_Dis->text(), MyWizRec.LOD_SHOCKABS.Get());
    } else {
        EXPECT_EQ(Page(), TFrmStandardCharaSimple::pgSecond);
    }
    // The hand-over to the characteristic calculation frees the shock screen.
    QTest::mouseClick(s.sbToChrst, Qt::LeftButton);
    EXPECT_EQ(FrmShockSelect, nullptr);
    EXPECT_EQ(Page(), TFrmStandardCharaSimple::pgFifth);
}

TEST_F(SimpleScreen, CondensationCheckReadsBaseValuesAndRefusesANonNumber)
{
    TFrmStandardCharaSimple &s = OpenNew();
    Calculate(s);
    TFrmModelSelect &w = *s.Engine;
    QTest::mouseClick(s.sbDetail, Qt::LeftButton);
    QTest::mouseClick(w.sbResConden, Qt::LeftButton);
    ASSERT_EQ(w.nbResultInput->currentIndex(), 2);
    const QString probability = w.ediConCalRes->text();
    ASSERT_FALSE(probability.isEmpty());
    // Another unit of the humidity shows the same value: the same result.
    QTest::mouseClick(w.sbAbsolute, Qt::LeftButton);
    QTest::mouseClick(w.btnConCal, Qt::LeftButton);
    EXPECT_EQ(w.ediConCalRes->text(), probability);
    // A text that is not a number: the message, the result stays.
    messages.Messages.clear();
    w.cboAbsolute->lineEdit()->clear();
    QTest::mouseClick(w.btnConCal, Qt::LeftButton);
    ASSERT_FALSE(messages.Messages.isEmpty());
    EXPECT_TRUE(messages.Messages.last().startsWith(MessageText("MSG0017")));
    EXPECT_EQ(w.ediConCalRes->text(), probability);
}

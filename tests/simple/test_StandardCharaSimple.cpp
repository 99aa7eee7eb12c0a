// The simple standard-circuit screen as the user meets it on the demo
// catalogue: New with the default circuit, the locked condition block, the
// series steps, the calculation with its summary and detail, and the
// hand-over to the characteristic calculation.
#include "../modelselect/WizardFixture.h"
#include "HangGuard.h"
#include "UCalcObject.h"
#include "UFrmCalState.h"
#include "UMessageText.h"
#include "UCalcWizRec.h"
#include "UCommUnit.h"
#include "UComponentUnit.h"
#include "UCushionCheck.h"
#include "UFrmShockSelect.h"
#include "UOtherModel_Ver2.h"
#include "UFrmStandardCharaSimple.h"
#include "UFrmPrintRes_Ver2.h"
#include "UHtmlExport.h"
#include "UPrintSource.h"

#include <QApplication>
#include <QChartView>
#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QtCharts/QChart>
#include <QtCharts/QValueAxis>

#include <cmath>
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
        TModelSelectEngine &w = *s.Engine;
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
    TModelSelectEngine &w = *s.Engine;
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
    TModelSelectEngine &w = *s.Engine;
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

// At 1400x900 the summary takes the width the window adds: its values get
// half of it and their units the other half, each unit whole inside it.
TEST_F(SimpleScreen, SummaryTakesTheExtraWidthWithItsUnitsWhole)
{
    const QString shots = qEnvironmentVariable("CRV_SCREENSHOT_DIR");
    for (const char *language : {"English", "German", "Russia", "Japanese"}) {
        SCOPED_TRACE(language);
        UseLanguage(language);
        TFrmStandardCharaSimple &s = OpenNew();
        s.resize(1012, 685);
        Calculate(s);
        if (HasFatalFailure())
            return;
        const QWidget *summary = s.plCalculationResult;
        const QList<std::pair<QLineEdit *, TSpeedButtonEx *>> rows = {
            {s.ediFullStrokeRes_Dis, s.sbFullStrokeRes_Dis}, {s.ediMeanRes_Dis, s.sbMeanRes_Dis},
            {s.ediMaxRes_Dis, s.sbMaxRes_Dis},               {s.ediVelocityRes_Dis, s.sbVelocityRes_Dis},
            {s.ediAirRes_Dis, s.sbAirRes_Dis},               {s.ediRequiredRes_Dis, s.sbRequiredRes_Dis}};
        QList<QRect> drawn;
        for (const auto &[e, b] : rows)
            drawn << e->geometry() << b->geometry();
        const int narrow = summary->width();
        const QWidget *page = summary->parentWidget();
        EXPECT_EQ(summary->geometry().right(), page->width() - 6) << "at the program's window size";
        for (const QSize size : {QSize(1388, 847), QSize(1012, 685)}) {
            s.resize(size);
            QApplication::processEvents();
            const int extra = size.width() - 1012;
            SCOPED_TRACE(size.width());
            // No room left empty on the right of the page.
            EXPECT_EQ(summary->width(), narrow + extra);
            EXPECT_EQ(summary->geometry().right(), page->width() - 6);
            for (int k = 0; k < rows.size(); ++k) {
                const auto &[e, b] = rows[k];
                EXPECT_NEAR(e->width(), drawn[2 * k].width() + extra / 2.0, 1.0) << e->objectName().toStdString();
                EXPECT_NEAR(b->width(), drawn[2 * k + 1].width() + extra / 2.0, 1.0);
                EXPECT_LE(e->geometry().right(), b->x());
                EXPECT_LE(b->geometry().right(), summary->width()) << b->objectName().toStdString();
                EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()) + 8, b->width()) << b->text().toStdString();
                EXPECT_LE(e->fontMetrics().horizontalAdvance(e->text()) + 8, e->width()) << e->text().toStdString();
            }
            if (!shots.isEmpty())
                s.grab().save(QStringLiteral("%1/simple_summary_%2_%3.png").arg(shots, language).arg(size.width()));
        }
        simple.reset();
    }
}

TEST_F(SimpleScreen, ChangingTheStrokeLocksAnOpenBlockTheSupplyDoesNot)
{
    TFrmStandardCharaSimple &s = OpenNew();
    TModelSelectEngine &w = *s.Engine;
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
    TModelSelectEngine &w = *s.Engine;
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
    TModelSelectEngine &w = *s.Engine;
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

// The screen runs on the wizard's engine, not on a hidden wizard form: no
// TFrmModelSelect lives in its tree until the hand-over to the
// characteristic calculation embeds the visible one, and the wizard's
// globals stay as the screen found them.
TEST_F(SimpleScreen, HoldsNoWizardFormUntilTheHandOver)
{
    TFrmStandardCharaSimple &s = OpenNew();
    auto wizardForms = [&] { return s.findChildren<TFrmModelSelect *>(); };
    EXPECT_TRUE(wizardForms().isEmpty());
    EXPECT_EQ(FrmModelSelect, nullptr);
    EXPECT_TRUE(ctrl.EmbeddedScreen);
    EXPECT_TRUE(s.Engine->OwnsCalculation);
    Calculate(s);
    QTest::mouseClick(s.sbDetail, Qt::LeftButton);
    ASSERT_EQ(Page(), TFrmStandardCharaSimple::pgFourth);
    EXPECT_TRUE(wizardForms().isEmpty());
    // The detail page hosts the engine's result page; the inputs and series
    // grids sit on the screen's own pages.
    QWidget *fourth = s.nbStandardCharaSimple->widget(TFrmStandardCharaSimple::pgFourth);
    EXPECT_TRUE(fourth->isAncestorOf(s.Engine->nbResult));
    EXPECT_TRUE(s.plParaInput->isAncestorOf(s.Engine->cboStorke));
    EXPECT_TRUE(s.PanThrid->isAncestorOf(s.Engine->SgCylSelect));
    EXPECT_TRUE(s.isAncestorOf(s.Engine->sgCylinder));
    EXPECT_EQ(FrmModelSelect, nullptr);
    EXPECT_TRUE(ctrl.EmbeddedScreen);

    QTest::mouseClick(s.sbToChrst, Qt::LeftButton);
    ASSERT_EQ(Page(), TFrmStandardCharaSimple::pgFifth) << Said().toStdString();
    const QList<TFrmModelSelect *> embedded = wizardForms();
    ASSERT_EQ(embedded.size(), 1);
    EXPECT_EQ(embedded.first(), s.EmbeddedWizard);
    EXPECT_TRUE(embedded.first()->isVisible());
    EXPECT_FALSE(s.EmbeddedWizard->OwnsCalculation);
    QTest::mouseClick(s.sbCancel, Qt::LeftButton);
    EXPECT_TRUE(wizardForms().isEmpty());
}

// Pictures of the screen for a look in two languages.
TEST_F(SimpleScreen, Screenshots)
{
    const QString dir = qEnvironmentVariable("CRV_SHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "CRV_SHOTS not set";
    QDir().mkpath(dir);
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
        QTest::qWait(50);   // the charts lay out their axes when shown
        s.grab().save(dir + QStringLiteral("/simple_detail_%1.png").arg(language));
        QTest::mouseClick(s.Engine->sbResCushion, Qt::LeftButton);
        QTest::qWait(50);
        s.grab().save(dir + QStringLiteral("/simple_cushion_%1.png").arg(language));
        simple.reset();
    }
}

TEST_F(SimpleScreen, ToShockHandsTheCaseOverAndTakesTheAbsorberBack)
{
    TFrmStandardCharaSimple &s = OpenNew();
    Calculate(s);
    TModelSelectEngine &w = *s.Engine;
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
    TModelSelectEngine &w = *s.Engine;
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

// Where the simple screen's results differ from the wizard's: the cushion
// advice follows the cushion style, the energies show two decimals.
TEST_F(SimpleScreen, CushionAdviceFollowsTheStyleWithTwoDecimals)
{
    TFrmStandardCharaSimple &s = OpenNew();
    Calculate(s);
    TModelSelectEngine &w = *s.Engine;
    QTest::mouseClick(s.sbDetail, Qt::LeftButton);
    const QRegularExpression twoDecimals(QStringLiteral("^-?\\d+\\.\\d\\d$"));
    EXPECT_TRUE(twoDecimals.match(w.ediEnergyAbs->text()).hasMatch()) << w.ediEnergyAbs->text().toStdString();
    EXPECT_TRUE(twoDecimals.match(w.ediAllowEnergy->text()).hasMatch()) << w.ediAllowEnergy->text().toStdString();
    auto advice = [this](int key) {
        return ctrl.XMLLan->GetCatalogText(QStringLiteral("NaviText"), QString::number(key), QStringLiteral("Comment"));
    };
    for (int style = 0; style < 6; ++style) {
        CushionEx.SHC_CALCSEL = style;
        CushionEx.SHC_TOTAL = 2.5;
        CushionEx.SHC_ALLOWABLE = 1.25;
        w.ShowCushionResult();
        EXPECT_EQ(w.memResultHint->toPlainText(), advice(201 + style)) << "style " << style;
        EXPECT_EQ(w.ediEnergyAbs->text(), "2.50");
        EXPECT_EQ(w.ediAllowEnergy->text(), "1.25");
    }
    // Within the allowance there is no advice.
    CushionEx.SHC_TOTAL = 1;
    w.ShowCushionResult();
    EXPECT_TRUE(w.memResultHint->toPlainText().isEmpty());
    EXPECT_NE(advice(201), advice(206));

    // The wizard keeps its one advice and four decimals.
    TFrmModelSelect &wizard = Open(0);
    CushionEx.SHC_CALCSEL = 4;
    CushionEx.SHC_TOTAL = 2.5;
    wizard.ShowCushionResult();
    EXPECT_EQ(wizard.memResultHint->toPlainText(), advice(202));
    EXPECT_EQ(wizard.ediEnergyAbs->text(), "2.5000");
}

// Model changing offers rows of every market region; the wizard's lists
// keep the region's condition.
TEST_F(SimpleScreen, ModelChangeListsHaveNoRegionCondition)
{
    TFrmStandardCharaSimple &s = OpenNew();
    Calculate(s);
    TModelSelectEngine &w = *s.Engine;
    const QString region = GetRegionField();
    ASSERT_FALSE(region.isEmpty());
    TFrmOtherModel_Ver2 dialog(w.Host);
    std::array<int, 3> parts{};
    w.FillModelChangeSlots(dialog, parts);
    int lists = 0;
    for (const TModelSlot &slot : dialog.Slots) {
        if (slot.Sql.isEmpty())
            continue;
        ++lists;
        EXPECT_FALSE(slot.Sql.contains(" and " + region + " = 1", Qt::CaseInsensitive)) << slot.Sql.toStdString();
        EXPECT_TRUE(slot.Sql.contains(" order by ")) << slot.Sql.toStdString();
        EXPECT_TRUE(ctrl.OpenQuery(slot.Sql)) << slot.Sql.toStdString();
    }
    EXPECT_GE(lists, 2);
    // The same case in the wizard's hands names the region.
    w.SimpleScreen = false;
    w.FillModelChangeSlots(dialog, parts);
    for (const TModelSlot &slot : dialog.Slots) {
        if (!slot.Sql.isEmpty()) {
            EXPECT_TRUE(slot.Sql.contains(" and " + region + " = 1", Qt::CaseInsensitive)) << slot.Sql.toStdString();
        }
    }
    w.SimpleScreen = true;
}

// The series "KVD" gets no extra bracket names on this screen.
TEST_F(SimpleScreen, NoExtraBracketsForKVD)
{
    TFrmStandardCharaSimple &s = OpenNew();
    TModelSelectEngine &engine = *s.Engine;
    TModelSelectEngine &wizard = Open(0);
    const QStringList brackets{ctrl.XMLLan->GetCatalogText("CircMast", "B05", "Name1"),
                               ctrl.XMLLan->GetCatalogText("CircMast", "B06", "Name1")};
    ASSERT_FALSE(brackets[0].isEmpty());
    MyWizRec.CFT_STA = 1;   // the brackets of category 1
    for (TModelSelectEngine *w : {&engine, &wizard}) {
        w->MountingList = brackets;
        w->MountingScratch = brackets;
        w->FillMountingBrackets("XYZ");
        const int plain = w->cboMount->count();
        EXPECT_EQ(plain, 2);
        w->FillMountingBrackets("KVD");
        EXPECT_EQ(w->cboMount->count(), w == &engine ? plain : plain + 2);
    }
}

// "To Shock Abs." leaves the shock screen's operating cycle as it was.
TEST_F(SimpleScreen, ToShockLeavesTheOperatingCycle)
{
    TFrmStandardCharaSimple &s = OpenNew();
    Calculate(s);
    QTest::mouseClick(s.sbToShock, Qt::LeftButton);
    ASSERT_NE(FrmShockSelect, nullptr) << Said().toStdString();
    FrmShockSelect->OperateCycle.Unit->CurNum = 25;
    FrmShockSelect->OperateCycle.Combo->setEditText("25");
    if (s.nbStandardCharaSimple->currentIndex() == TFrmStandardCharaSimple::pgFourth)
        QTest::mouseClick(FrmShockSelect->sbAbsCancel, Qt::LeftButton);
    QTest::mouseClick(s.sbToShock, Qt::LeftButton);
    ASSERT_NE(FrmShockSelect, nullptr);
    EXPECT_DOUBLE_EQ(FrmShockSelect->OperateCycle.Unit->CurNum, 25.0);
    EXPECT_EQ(FrmShockSelect->OperateCycle.Combo->currentText(), "25");
}

// The detail page's charts step their axes by decades of the parameters'
// decimals, time and acceleration too.
TEST_F(SimpleScreen, ChartAxesStepByDecades)
{
    TFrmStandardCharaSimple &s = OpenNew();
    Calculate(s);
    TModelSelectEngine &w = *s.Engine;
    QTest::mouseClick(s.sbDetail, Qt::LeftButton);
    ASSERT_EQ(Page(), TFrmStandardCharaSimple::pgFourth);
    for (QChartView *v : {w.ChartTop, w.ChartDown})
        for (QAbstractAxis *a : v->chart()->axes()) {
            auto *ax = qobject_cast<QValueAxis *>(a);
            ASSERT_NE(ax, nullptr);
            EXPECT_EQ(ax->tickType(), QValueAxis::TicksDynamic) << ax->titleText().toStdString();
            // A power of ten, or the round step that keeps the ticks few.
            const double interval = ax->tickInterval();
            const double mantissa = interval / std::pow(10.0, std::floor(std::log10(interval) + 1e-9));
            EXPECT_TRUE(std::abs(mantissa - 1) < 1e-9 || std::abs(mantissa - 2) < 1e-9 || std::abs(mantissa - 5) < 1e-9)
                << ax->titleText().toStdString() << " " << interval;
            EXPECT_LE((ax->max() - ax->min()) / interval, 12.0) << ax->titleText().toStdString();
        }
}

// The summary names the condensation probability it shows, with the
// caption of the condensation page.
TEST_F(SimpleScreen, SummaryCaptionsTheCondensationProbability)
{
    TFrmStandardCharaSimple &s = OpenNew();
    TModelSelectEngine &w = *s.Engine;
    Calculate(s);
    ASSERT_FALSE(w.ediConCalRes->text().isEmpty()) << "the check ran on the default humidity";
    EXPECT_EQ(s.panCon_Dis->text(), QStringLiteral("Condensation probability: ") + w.ediConCalRes->text() + "%");
}

// The exported charts of the simple screen are pictures of the report's
// frames, as the wizard's are, though the wizard page that holds them is not
// on show here.
TEST_F(SimpleScreen, ExportedChartsHaveTheSizeOfTheWizards)
{
    TFrmStandardCharaSimple &s = OpenNew();
    TModelSelectEngine &w = *s.Engine;
    Calculate(s);
    ASSERT_EQ(Page(), TFrmStandardCharaSimple::pgSecond);
    ASSERT_FALSE(w.ChartTop->isVisible());
    TFrmPrintRes_Ver2 report;
    w.FillReport(report, TPrintEntries{});
    const THtmlPage page = BuildHtmlPage(report, false, QStringLiteral("simple_"));
    QMap<QString, QImage> pictures;
    for (const THtmlPicture &p : page.Pictures)
        pictures.insert(p.FileName, p.Picture);
    const QSize top(qRound(273 * kChartPictureScale), qRound(126 * kChartPictureScale));
    const QSize down(qRound(273 * kChartPictureScale), qRound(141 * kChartPictureScale));
    EXPECT_EQ(pictures.value("simple_ChartTop.bmp").size(), top);
    EXPECT_EQ(pictures.value("simple_ChartDown.bmp").size(), down);
    // The curves are drawn across the picture, not squeezed into a corner.
    const QImage chart = pictures.value("simple_ChartTop.bmp");
    int redColumns = 0;
    for (int x = 0; x < chart.width(); ++x)
        for (int y = 0; y < chart.height(); ++y)
            if (const QColor c(chart.pixel(x, y)); c.red() > 200 && c.green() < 90 && c.blue() < 90) {
                ++redColumns;
                break;
            }
    EXPECT_GT(redColumns, chart.width() / 2) << "the speed curve";
}

// A small, slow cylinder under connection priority: the sizing steps down
// until nothing is left to make smaller, and the calculation ends on the
// summary with its result.
TEST_F(SimpleScreen, SmallSlowCaseUnderConnectionPriorityReachesTheResult)
{
    TFrmStandardCharaSimple &s = OpenNew();
    TModelSelectEngine &w = *s.Engine;
    Type(w.cboStorke, "100");
    Type(w.cboStrokeTime, "1.5");
    Type(w.cboLoadmass, "0.3");
    w.rbWhorl->click();
    QTest::mouseClick(s.sbChange, Qt::LeftButton);
    Type(w.cboSupply, "0.5");
    QTest::mouseClick(s.sbStarts, Qt::LeftButton);
    QTest::mouseClick(s.sbSolNext, Qt::LeftButton);
    QTest::mouseClick(s.sbPipNext, Qt::LeftButton);
    ASSERT_EQ(s.SeriesStep(), 3) << Said().toStdString();
    EXPECT_EQ(+MyWizRec.JOINTYPE, 1);
    {
        const HangGuard guard("the simple screen's calculation of 100 mm in 1.5 s, 0.3 kg");
        QTest::mouseClick(s.sbCalConReturn, Qt::LeftButton);
    }
    ASSERT_EQ(Page(), TFrmStandardCharaSimple::pgSecond) << Said().toStdString();
    EXPECT_TRUE(messages.Messages.isEmpty()) << Said().toStdString();
    EXPECT_GT(s.sbFullStrokeRes_Dis->CurNum, 0.0);
    EXPECT_LE(s.sbFullStrokeRes_Dis->CurNum, 1.5 * 1.05);
    EXPECT_FALSE(s.ediResSelSol_Dis->text().isEmpty());
    EXPECT_TRUE(s.sbCalSave->isEnabled());
}

// 150 mm in 0.5 s with 12 kg: no speed controller of the catalogue is large
// enough for the path, with either valve series. The valve step says so
// and stays the step to do; a longer stroke time then goes through.
TEST_F(SimpleScreen, NoSpeedControllerLargeEnoughIsReportedAtTheValveStep)
{
    TFrmStandardCharaSimple &s = OpenNew();
    TModelSelectEngine &w = *s.Engine;
    Type(w.cboStorke, "150");
    Type(w.cboStrokeTime, "0.5");
    Type(w.cboLoadmass, "12");
    Type(w.cboMonting, "0");
    QTest::mouseClick(s.sbChange, Qt::LeftButton);
    Type(w.cboSupply, "0.5");
    QTest::mouseClick(s.sbStarts, Qt::LeftButton);
    QTest::mouseClick(s.sbSolNext, Qt::LeftButton);
    ASSERT_EQ(s.SeriesStep(), 2) << Said().toStdString();
    ASSERT_GE(w.sgSolSelect->rowCount(), 2);
    for (const char *series : {"XV1 body-ported valve", "XV3 large body-ported valve"}) {
        SCOPED_TRACE(series);
        const auto found = w.sgSolSelect->findItems(QLatin1String(series), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        ClickRow(w.sgSolSelect, found[0]->row());
        messages.Messages.clear();
        QTest::mouseClick(s.sbPipNext, Qt::LeftButton);
        EXPECT_EQ(messages.Messages, QStringList{MessageText("ERRMSG616")});
        EXPECT_EQ(s.SeriesStep(), 2);
        EXPECT_EQ(w.sgPipSelect->rowCount(), 0);
        EXPECT_FALSE(s.sbCalConReturn->isEnabled());
    }
    // The user gives the stroke more time and starts again.
    Type(w.cboStrokeTime, "1");
    messages.Messages.clear();
    Calculate(s);
    EXPECT_TRUE(messages.Messages.isEmpty()) << Said().toStdString();
    EXPECT_TRUE(s.sbCalSave->isEnabled());
}

// A changed cushion style or mounting, humidity kind or humidity value
// leaves a verdict on the page that no longer belongs to it: Save, Print,
// Detail and the hand-overs go off until that check runs again.
TEST_F(SimpleScreen, ACheckChoiceTakesTheResultButtonsOffUntilTheCheckRuns)
{
    TFrmStandardCharaSimple &s = OpenNew();
    Calculate(s);
    TModelSelectEngine &w = *s.Engine;
    const QList<QWidget *> buttons = {s.sbCalSave, s.sbCalPrint, s.sbDetail, s.sbToChrst, s.sbToShock};
    auto expectButtons = [&](bool on, const char *when) {
        for (QWidget *b : buttons)
            EXPECT_EQ(b->isEnabled(), on) << b->objectName().toStdString() << " " << when;
    };
    expectButtons(true, "after the calculation");
    QTest::mouseClick(s.sbDetail, Qt::LeftButton);
    QTest::mouseClick(w.sbResCushion, Qt::LeftButton);
    auto click = [](QRadioButton *r) { QTest::mouseClick(r, Qt::LeftButton, {}, QPoint(5, r->height() / 2)); };
    // Another cushion style.
    QRadioButton *style = nullptr;
    for (QRadioButton *r : w.rbCushion)
        if (r->isEnabled() && !r->isChecked() && r->isVisible())
            style = r;
    ASSERT_NE(style, nullptr);
    click(style);
    ASSERT_TRUE(style->isChecked());
    expectButtons(false, "after another cushion style");
    QTest::mouseClick(w.btnCalc, Qt::LeftButton);
    expectButtons(true, "after the cushion check");
    // The other mounting, where the cylinder offers one.
    if (w.rbTable->isEnabled()) {
        click(w.rbTable->isChecked() ? w.rbPlate : w.rbTable);
        expectButtons(false, "after the other mounting");
        QTest::mouseClick(w.btnCalc, Qt::LeftButton);
        expectButtons(true, "after the cushion check");
    }
    // Another kind of humidity, then another absolute humidity.
    QTest::mouseClick(w.sbResConden, Qt::LeftButton);
    click(w.rbHumType[1]);
    expectButtons(false, "after another humidity kind");
    click(w.rbHumType[0]);
    QTest::mouseClick(w.btnConCal, Qt::LeftButton);
    expectButtons(true, "after the condensation check");
    Type(w.cboAbsolute, "5");
    expectButtons(false, "after another humidity");
    QTest::mouseClick(w.btnConCal, Qt::LeftButton);
    expectButtons(true, "after the condensation check");
    EXPECT_TRUE(messages.Messages.isEmpty()) << Said().toStdString();
}

// A cylinder series without the cushion check: the message comes when the
// results are filled and with each press of the check, not with the tab.
TEST_F(SimpleScreen, UnsupportedSeriesIsToldWhenTheResultsAreFilled)
{
    TFrmStandardCharaSimple &s = OpenNew();
    TModelSelectEngine &w = *s.Engine;
    // The demo catalogue's series without the check: a C06 cylinder.
    QTest::mouseClick(s.sbChange, Qt::LeftButton);
    QTest::mouseClick(s.sbCircuit, Qt::LeftButton);
    const int circuit = int(w.CylinderCodes.indexOf(QStringLiteral("C06")));
    ASSERT_GE(circuit, 0);
    ClickRow(w.sgCylinder, circuit);
    QTest::mouseClick(w.sbCirNext, Qt::LeftButton);
    ASSERT_EQ(Page(), TFrmStandardCharaSimple::pgSecond);
    Type(w.cboStorke, "100");
    Type(w.cboStrokeTime, "1");
    QTest::mouseClick(s.sbStarts, Qt::LeftButton);
    const int row = int(w.CylSeriesIds.indexOf(QStringLiteral("A3-000003")));
    ASSERT_GE(row, 0) << w.CylSeriesIds.join(' ').toStdString();
    ClickRow(w.SgCylSelect, row);
    QTest::mouseClick(s.sbSolNext, Qt::LeftButton);
    QTest::mouseClick(s.sbPipNext, Qt::LeftButton);
    ASSERT_EQ(s.SeriesStep(), 3) << Said().toStdString();
    messages.Messages.clear();
    QTest::mouseClick(s.sbCalConReturn, Qt::LeftButton);
    ASSERT_EQ(Page(), TFrmStandardCharaSimple::pgSecond) << Said().toStdString();
    EXPECT_EQ(MyWizRec.SelectCylSeries.Get(), "A3-000003");
    EXPECT_EQ(messages.Messages, QStringList{MessageText("MSG0077")});
    EXPECT_TRUE(s.sbCalSave->isEnabled());
    messages.Messages.clear();
    QTest::mouseClick(s.sbDetail, Qt::LeftButton);
    QTest::mouseClick(w.sbResCushion, Qt::LeftButton);
    EXPECT_EQ(w.nbResultInput->currentIndex(), 1);
    EXPECT_TRUE(messages.Messages.isEmpty()) << Said().toStdString();
    QTest::mouseClick(w.btnCalc, Qt::LeftButton);
    EXPECT_EQ(messages.Messages, QStringList{MessageText("MSG0077")});
    EXPECT_TRUE(w.ediEnergyAbs->text().isEmpty());
    EXPECT_TRUE(s.sbCalSave->isEnabled());
}

// The progress window stands while the simple screen calculates, and is
// gone afterwards.
TEST_F(SimpleScreen, CalculationRunsUnderTheProgressWindow)
{
    TFrmStandardCharaSimple &s = OpenNew();
    CTOLMView1 *real = CalcObject;
    class Watching : public CTOLMView1
    {
    public:
        explicit Watching(CTOLMView1 *real) : Real(real) {}
        int32_t Simulation() override
        {
            static_cast<TTolm1Data &>(*Real) = static_cast<const TTolm1Data &>(*this);
            const int32_t r = Real->Simulation();
            static_cast<TTolm1Data &>(*this) = static_cast<const TTolm1Data &>(*Real);
            ++Runs;
            Shown += FrmCalState && FrmCalState->isVisible();
            return r;
        }
        CTOLMView1 *Real;
        int Runs = 0, Shown = 0;
    } watching(real);
    TModelSelectEngine &w = *s.Engine;
    Type(w.cboStorke, "100");
    Type(w.cboStrokeTime, "1");
    QTest::mouseClick(s.sbStarts, Qt::LeftButton);
    QTest::mouseClick(s.sbSolNext, Qt::LeftButton);
    QTest::mouseClick(s.sbPipNext, Qt::LeftButton);
    ASSERT_EQ(s.SeriesStep(), 3) << Said().toStdString();
    CalcObject = &watching;
    QTest::mouseClick(s.sbCalConReturn, Qt::LeftButton);
    CalcObject = real;
    ASSERT_EQ(Page(), TFrmStandardCharaSimple::pgSecond) << Said().toStdString();
    EXPECT_GT(watching.Runs, 0);
    EXPECT_EQ(watching.Shown, watching.Runs);
    EXPECT_EQ(FrmCalState, nullptr);
    EXPECT_TRUE(s.isEnabled());
}

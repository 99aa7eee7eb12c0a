// Two verdicts of the wizard a user acts on, worked by hand: the cushion
// check where the absorber's thrust work decides, and the sizing of a set
// that already meets its time, which steps down and never to a larger valve.
#include "CushionCases.h"
#include "WizardFixture.h"

#include "UCushionCheck.h"
#include "UFrmPrintRes_Ver2.h"
#include "UNumberText.h"
#include "UPickerCatalogue.h"
#include "UPrintSource.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QStackedWidget>

namespace {

class WizardCushionSizing : public WizardFixture
{
protected:
    // New -> default circuit -> 100 mm in 1 s at 0.5 MPa -> the series
    // pages (the valve series whose name holds valveSeries) -> the result page.
    void ToResult(TFrmModelSelect &w, const QString &valveSeries)
    {
        QTest::mouseClick(w.sbCirNext, Qt::LeftButton);
        ASSERT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgConditions);
        Type(w.cboStorke, "100");
        Type(w.cboStrokeTime, "1");
        Type(w.cboSupply, "0.5");
        QTest::mouseClick(w.sbConSelectNext, Qt::LeftButton);
        ASSERT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgCylSeries) << Said();
        QTest::mouseClick(w.sbCylNext, Qt::LeftButton);
        ASSERT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgValSeries) << Said();
        int row = -1;
        for (int r = 0; r < w.sgSolSelect->rowCount() && row < 0; ++r)
            for (int c = 0; c < w.sgSolSelect->columnCount(); ++c)
                if (w.sgSolSelect->item(r, c) && w.sgSolSelect->item(r, c)->text().contains(valveSeries))
                    row = r;
        ASSERT_GE(row, 0) << "no valve series " << valveSeries.toStdString();
        ClickRow(w.sgSolSelect, row);
        QTest::mouseClick(w.sbValNext, Qt::LeftButton);
        ASSERT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgPipSeries) << Said();
        QTest::mouseClick(w.sbPipNext, Qt::LeftButton);
        ASSERT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgResult) << Said();
    }
    std::string Said() const { return messages.Messages.join('\n').toStdString(); }
};

}  // namespace

// The shock absorber's thrust work at the stroke end: the kinetic energy
// alone is within the allowance, the total is not. The report prints the
// same figures. Characteristic mode, with the models as the pickers hand
// them over.
TEST_F(WizardCushionSizing, CushionCheckCountsTheAbsorbersThrustWork)
{
    const TCushionCase &c = kCushionPush40;
    SCOPED_TRACE(c.what);
    TFrmModelSelect &w = StandardCharacteristicInputs(c.cylinderId);
    QTest::mouseClick(w.sbCalConNext, Qt::LeftButton);
    ASSERT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgResult) << Said();
    ASSERT_EQ(+MyWizRec.SelectCylinderID, c.cylinderId);
    // The case's conditions and what the calculation gave at the stroke
    // end; the pressure button holds its base value, MPa.
    ApplyCushionConditions(c, MyWizRec);
    w.StrokeEndVelocity = c.endSpeed;
    w.sbPressureRes->CurNum = c.endPressure;

    QTest::mouseClick(w.sbResCushion, Qt::LeftButton);
    QRadioButton *high = w.rbCushion[std::size_t(kHighShockAbsorber)];
    ASSERT_TRUE(high->isEnabled());
    QTest::mouseClick(high, Qt::LeftButton, {}, QPoint(5, high->height() / 2));
    ASSERT_TRUE(high->isChecked());
    QTest::mouseClick(w.btnCalc, Qt::LeftButton);
    EXPECT_NEAR(CushionEx.SHC_TOTAL, c.total, 1e-6);
    EXPECT_NEAR(CushionEx.SHC_ALLOWABLE, c.allowable, 1e-9);
    EXPECT_NEAR(StrToFloatDef(w.ediEnergyAbs->text(), -1), c.total, 1e-3) << w.ediEnergyAbs->text().toStdString();
    EXPECT_NEAR(StrToFloatDef(w.ediAllowEnergy->text(), -1), c.allowable, 1e-3);
    const QString over = ctrl.XMLLan->GetCatalogText("NaviText", "211", "Title_Name");
    EXPECT_EQ(w.panResultTitle->text(), over);

    TFrmPrintRes_Ver2 report;
    w.FillReport(report, TPrintEntries{});
    EXPECT_EQ(report.Caption("QRLabel97"), w.ediEnergyAbs->text() + " J");
    EXPECT_NEAR(StrToFloatDef(w.ediEnergyAbs->text(), -1), c.total, 1e-3);
    EXPECT_EQ(report.Caption("QRLabel101"), over);
}

// XV3130-03 is the smallest valve of its series and already fast enough: the
// steps down may make other parts smaller, never the valve larger, and the
// sizing ends on a set that meets the time.
TEST_F(WizardCushionSizing, SizingDownNeverTakesALargerValve)
{
    TFrmModelSelect &w = Open(0);
    ToResult(w, QStringLiteral("XV3"));
    EXPECT_TRUE(messages.Messages.isEmpty()) << Said();
    EXPECT_EQ(w.ediResSelSol->text(), QStringLiteral("XV3130-03"));
    EXPECT_EQ(MyWizRec.LOD_VALVE.Get(), QStringLiteral("XV3130-03"));
    EXPECT_GT(w.sbFullStrokeRes->CurNum, 0.0);
    EXPECT_LE(w.sbFullStrokeRes->CurNum, 1.0);
}

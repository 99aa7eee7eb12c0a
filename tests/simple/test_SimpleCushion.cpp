// The simple screen's cushion check against a hand calculation, where the
// absorber's thrust work decides the verdict, and the report that shows it.
#include "../modelselect/WizardFixture.h"
#include "CushionCases.h"
#include "UCushionCheck.h"
#include "UFrmPrintRes_Ver2.h"
#include "UFrmStandardCharaSimple.h"
#include "UNumberText.h"
#include "UPrintSource.h"

#include <QLabel>
#include <QRadioButton>
#include <QStackedWidget>

namespace {

class SimpleCushion : public WizardFixture
{
protected:
    void TearDown() override
    {
        simple.reset();
        WizardFixture::TearDown();
    }
    std::string Said() const { return messages.Messages.join('\n').toStdString(); }

    std::unique_ptr<TFrmStandardCharaSimple> simple;
};

}  // namespace

TEST_F(SimpleCushion, CushionCheckCountsTheAbsorbersThrustWork)
{
    OperateMode = 0;
    ctrl.NewCase = true;
    ctrl.EmbeddedScreen = true;
    simple = std::make_unique<TFrmStandardCharaSimple>();
    TFrmStandardCharaSimple &s = *simple;
    s.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
    TModelSelectEngine &w = *s.Engine;
    // 300 mm in 1 s with a cylinder without air cushion, so that it offers
    // the shock absorbers.
    Type(w.cboStorke, "300");
    Type(w.cboStrokeTime, "1");
    Type(w.cboMonting, "0");  // leaves the time box
    QTest::mouseClick(s.sbStarts, Qt::LeftButton);
    ASSERT_EQ(s.nbStandardCharaSimple->currentIndex(), TFrmStandardCharaSimple::pgThird) << Said();
    const int without = w.cboCusionStyle->findText(w.findChild<QLabel *>("labCusionStylecboString1")->text());
    ASSERT_GE(without, 0);
    w.cboCusionStyle->setCurrentIndex(without);
    QTest::mouseClick(s.sbSolNext, Qt::LeftButton);
    ASSERT_EQ(s.SeriesStep(), 2) << Said();
    QTest::mouseClick(s.sbPipNext, Qt::LeftButton);
    ASSERT_EQ(s.SeriesStep(), 3) << Said();
    QTest::mouseClick(s.sbCalConReturn, Qt::LeftButton);
    ASSERT_EQ(s.nbStandardCharaSimple->currentIndex(), TFrmStandardCharaSimple::pgSecond) << Said();
    const TCushionCase *found = nullptr;
    for (const TCushionCase *c : {&kCushionPush50, &kCushionPull32, &kCushionPush40})
        if (c->cylinderId == MyWizRec.SelectCylinderID)
            found = c;
    ASSERT_NE(found, nullptr) << "cylinder row " << MyWizRec.SelectCylinderID;
    EXPECT_TRUE(messages.Messages.isEmpty()) << Said();
    const TCushionCase &c = *found;
    SCOPED_TRACE(c.what);
    // The case's conditions and what the calculation gave at the stroke end;
    // the pressure button holds its base value, MPa.
    ApplyCushionConditions(c, MyWizRec);
    w.StrokeEndVelocity = c.endSpeed;
    w.sbPressureRes->CurNum = c.endPressure;

    QTest::mouseClick(s.sbDetail, Qt::LeftButton);
    QTest::mouseClick(w.sbResCushion, Qt::LeftButton);
    QRadioButton *high = w.rbCushion[std::size_t(kHighShockAbsorber)];
    ASSERT_TRUE(high->isEnabled());
    QTest::mouseClick(high, Qt::LeftButton, {}, QPoint(5, high->height() / 2));
    ASSERT_TRUE(high->isChecked());
    QTest::mouseClick(w.btnCalc, Qt::LeftButton);
    EXPECT_NEAR(CushionEx.SHC_TOTAL, c.total, 1e-6);
    EXPECT_NEAR(CushionEx.SHC_ALLOWABLE, c.allowable, 1e-9);
    // The simple screen shows energies with two decimals.
    EXPECT_NEAR(StrToFloatDef(w.ediEnergyAbs->text(), -1), c.total, 0.005) << w.ediEnergyAbs->text().toStdString();
    const QString over = ctrl.XMLLan->GetCatalogText("NaviText", "211", "Title_Name");
    EXPECT_EQ(w.panResultTitle->text(), over);

    TFrmPrintRes_Ver2 report;
    w.FillReport(report, TPrintEntries{});
    EXPECT_EQ(report.Caption("QRLabel97"), w.ediEnergyAbs->text() + " J");
    EXPECT_NEAR(StrToFloatDef(w.ediEnergyAbs->text(), -1), c.total, 0.005);
    EXPECT_EQ(report.Caption("QRLabel101"), over);
}

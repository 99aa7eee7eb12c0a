// The special-function screen's cushion check against a hand calculation,
// where the absorber's thrust work decides the verdict, and the report that
// shows it.
#include "CushionCases.h"
#include "InterStopFixture.h"

#include "UFrmPrintSave.h"
#include "UHtmlExport.h"
#include "UInterStopReport.h"
#include "UMessageText.h"
#include "UNumberText.h"
#include "UReport.h"
#include "UXMLLan.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStackedWidget>

#include <cmath>
#include <utility>
#include <vector>

namespace {

class InterStopCushion : public InterStopFixture
{
protected:
    void SetUp() override
    {
        InterStopFixture::SetUp();
        RegisterInterStopReport();
    }
};

}  // namespace

TEST_F(InterStopCushion, AbsorberThrustWorkDecidesTheVerdictOnScreenAndInTheReport)
{
    // With CRV_SCREENSHOT_DIR the pages are also pictured in two languages.
    const QString shots = qEnvironmentVariable("CRV_SCREENSHOT_DIR");
    for (const auto &[language, c] : CushionRuns(shots)) {
        SCOPED_TRACE(c.what);
        screen.reset();
        GolbalCtrl->XMLLan = std::make_unique<TXMLLan>(QStringLiteral(CRV_BIN_DIR "/Language/%1.xml").arg(language));
        TFrmInterStop &s = StandardCase();
        s.ApplyPickedModel(pkCylinder, c.cylinderId, QString(), 0, 0, 0);
        Click(s.BtnCalc_Page2);
        ASSERT_EQ(s.nbInterStop->currentIndex(), TFrmInterStop::pgResult) << Messages.join(',').toStdString();
        ASSERT_EQ(+s.WizRec.SelectCylinderID, c.cylinderId);
        // The case's conditions and what the calculation gave at the stroke
        // end; the pressure button holds its base value, MPa.
        ApplyCushionConditions(c, s.WizRec);
        s.EndVelocity = c.endSpeed;
        s.BtnPressureRes->CurNum = c.endPressure;

        Click(s.TabCushion);
        QRadioButton *high = s.RbCushion[kHighShockAbsorber];
        ASSERT_TRUE(high->isEnabled());
        QTest::mouseClick(high, Qt::LeftButton, {}, QPoint(5, high->height() / 2));
        ASSERT_TRUE(high->isChecked());
        EXPECT_EQ(s.CushionStyle, kHighShockAbsorber);
        Click(s.BtnCalc);
        EXPECT_NEAR(s.BtnEnergy->CurNum, c.total, 1e-6);
        EXPECT_NEAR(s.BtnAllowable->CurNum, c.allowable, 1e-9);
        EXPECT_NEAR(StrToFloatDef(s.EdtEnergy->text(), -1), c.total, 0.01) << s.EdtEnergy->text().toStdString();
        const TXMLLan &lan = *GolbalCtrl->XMLLan;
        EXPECT_EQ(s.LblOutInfo1->text(), lan.GetCatalogText("NaviText", "211", "Title_Name"));
        EXPECT_EQ(s.LblOutInfo2->text(), lan.GetCatalogText("NaviText", "206", "Comment"));
        if (!shots.isEmpty()) {
            QTest::qWait(50);
            s.grab().save(shots + QStringLiteral("/cushion-special-%1-%2.png").arg(QLatin1String(c.bore).chopped(1), language));
        }

        // The report runs the check again and prints the same figures.
        TInterStopPrintSource source(s);
        TFrmPrintSave dlg(source, &s);
        dlg.FillCircuitReport(0);
        TReport &r = dlg.Report();
        const QString energy = s.EdtEnergy->text() + ' ' + s.BtnEnergy->text();
        EXPECT_EQ(r.Caption("QRLabel97"), energy);
        EXPECT_EQ(r.Caption("QRLabel98"), s.EdtAllowable->text() + ' ' + s.BtnAllowable->text());
        EXPECT_EQ(r.Caption("QRLabel101"), lan.GetCatalogText("NaviText", "211", "Title_Name"));
        EXPECT_EQ(r.Caption("QRLabel93"), high->text());
        EXPECT_NEAR(s.BtnEnergy->CurNum, c.total, 1e-6);
        const THtmlPage page = BuildInterStopHtmlPage(r, QStringLiteral("special"));
        EXPECT_TRUE(page.Lines.join('\n').contains(HtmlText(energy)));
    }
}

// The verdict judges the energies as their boxes show them, as the branch and
// manifold screens do: XD2 50 without cushion (0.8 J allowed, three
// decimals shown) taking 0.7997 J reads "0.800 / 0.800", which is out of
// range, with the advice of its style.
TEST_F(InterStopCushion, VerdictComparesTheEnergiesAsShown)
{
    TFrmInterStop &s = StandardCase();
    s.ApplyPickedModel(pkCylinder, kCushionPush50.cylinderId, QString(), 0, 0, 0);
    Click(s.BtnCalc_Page2);
    ASSERT_EQ(s.nbInterStop->currentIndex(), TFrmInterStop::pgResult) << Messages.join(',').toStdString();
    TCushionCase c = kCushionPush50;
    c.load = 1;
    c.stroke = 100;
    ApplyCushionConditions(c, s.WizRec);
    // m = 0.00247 kg/mm x 100 mm + 0.4 kg + 1 kg; 0.7997 J = m v^2 / 2.
    const double m = 0.00247 * 100 + 0.4 + 1;
    s.EndVelocity = std::sqrt(2 * 0.7997 / m) * 1000;

    Click(s.TabCushion);
    QRadioButton *standard = s.RbCushion[0];
    ASSERT_TRUE(standard->isEnabled());
    QTest::mouseClick(standard, Qt::LeftButton, {}, QPoint(5, standard->height() / 2));
    Click(s.BtnCalc);
    EXPECT_NEAR(s.BtnEnergy->CurNum, 0.7997, 1e-9);
    EXPECT_NEAR(s.BtnAllowable->CurNum, 0.8, 1e-12);
    EXPECT_EQ(s.EdtEnergy->text(), Dec("0.800"));
    EXPECT_EQ(s.EdtAllowable->text(), Dec("0.800"));
    const TXMLLan &lan = *GolbalCtrl->XMLLan;
    EXPECT_EQ(s.LblOutInfo1->text(), lan.GetCatalogText("NaviText", "211", "Title_Name"));
    EXPECT_EQ(s.LblOutInfo2->text(), lan.GetCatalogText("NaviText", "201", "Comment"));
}

// A cylinder row that the catalogue refuses, and then no cylinder table:
// each is named once, and the page shows no figure or verdict of the last
// check.
TEST_F(InterStopCushion, JudgesNothingWithoutTheCylindersRow)
{
    TFrmInterStop &s = StandardCase();
    s.ApplyPickedModel(pkCylinder, kCushionPush50.cylinderId, QString(), 0, 0, 0);
    Click(s.BtnCalc_Page2);
    ASSERT_EQ(s.nbInterStop->currentIndex(), TFrmInterStop::pgResult) << Messages.join(',').toStdString();
    ApplyCushionConditions(kCushionPush50, s.WizRec);
    s.EndVelocity = kCushionPush50.endSpeed;
    Click(s.TabCushion);
    Click(s.BtnCalc);
    ASSERT_FALSE(s.EdtEnergy->text().isEmpty());
    ASSERT_FALSE(s.LblOutInfo1->text().isEmpty());

    QSqlQuery q(ctrl.Gateway->DataModule()->ADOConnection());
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT M_Name FROM M_CYLINDER WHERE ID = %1").arg(kCushionPush50.cylinderId)));
    ASSERT_TRUE(q.next());
    const QString model = q.value(0).toString();
    q.finish();
    const struct
    {
        QString Damage;
        QString Named;
    } steps[] = {
        {QStringLiteral("UPDATE M_CYLINDER SET WEIGHT_PSTN = NULL WHERE ID = %1").arg(kCushionPush50.cylinderId),
         MessageText("MSGCATALOGUEROW").arg("M_CYLINDER", model, "WEIGHT_PSTN")},
        {QStringLiteral("ALTER TABLE M_CYLINDER RENAME TO M_CYLINDER_GONE"), MessageText("MSGCATALOGUETABLE").arg("M_CYLINDER")},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(step.Damage.toStdString());
        ASSERT_TRUE(Exec(step.Damage));
        Messages.clear();
        for (int click = 0; click < 2; ++click) {
            Click(s.BtnCalc);
            EXPECT_EQ(Messages, QStringList{step.Named}) << click;
            EXPECT_EQ(s.EdtEnergy->text(), QString());
            EXPECT_EQ(s.EdtAllowable->text(), QString());
            EXPECT_EQ(s.LblOutInfo1->text(), QString());
            EXPECT_EQ(s.LblOutInfo2->text(), QString());
        }
    }
}

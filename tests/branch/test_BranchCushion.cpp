// The branch screen's cushion check against a hand calculation, where the
// absorber's thrust work decides the verdict, and the report that shows it.
#include "BranchDemoRows.h"
#include "CushionCases.h"
#include "ProgramFolderFixture.h"
#include "UBranchReport.h"
#include "UComponentUnit.h"
#include "UCushionPage.h"
#include "UFrmBranch.h"
#include "UFrmPrintSave.h"
#include "UHtmlExport.h"
#include "UInputNum.h"
#include "UNumberText.h"
#include "UReport.h"
#include "UXMLLan.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

#include <memory>
#include <utility>
#include <vector>

namespace {

// Owns the branch form and brings it by clicks from the input page to a calculated case, so a test
// body starts where the cushion page can be opened.
class BranchCushion : public ProgramFolderFixture
{
protected:
    BranchCushion() : ProgramFolderFixture({QStringLiteral("libSirq.so")}) {}
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        RegisterBranchReports();
    }
    void TearDown() override
    {
        // The form goes first, while what the base fixture set up still exists. Left to the
        // member's own destructor, it would outlive TearDown.
        screen.reset();
        ProgramFolderFixture::TearDown();
    }

    // A calculated one-point case of two cylinders of the given row, on its
    // individual result page.
    TFrmBranch &Calculated(const TCushionCase &c)
    {
        // Drops the old form before the new one is constructed; the assignment alone would build
        // the second form while the first still existed.
        screen.reset();
        screen = std::make_unique<TFrmBranch>();
        TFrmBranch &f = *screen;
        f.resize(1000, 800);
        f.show();
        f.speCylNum->setValue(2);
        QTest::mouseClick(f.RbOnePoint, Qt::LeftButton);
        QTest::mouseClick(f.sbCylNumNext, Qt::LeftButton);
        QTest::mouseClick(f.BtnNext_Input, Qt::LeftButton);
        f.ApplyPickedModel(f.SbSolenoidValue, QStringLiteral("XV1120-01"), kValve, 0, false);
        f.ApplyPickedModel(f.SbSilencer, QStringLiteral("XSN-01"), kSilencer, 0, false);
        f.ApplyPickedModel(f.SbConfR, QStringLiteral("XTN0857"), kCommonTube, -1, false);
        for (int i = 0; i < 2; ++i) {
            // The part picks below name no cylinder, so the cylinder's button has to be clicked
            // before them.
            QTest::mouseClick(f.Btn[std::size_t(i)], Qt::LeftButton);
            f.ApplyPickedModel(f.SbCylinder, QStringLiteral("XD2-") + QLatin1String(c.bore), c.cylinderId, 0, false);
            f.ApplyPickedModel(f.SbConPipingR, QStringLiteral("XTN0640"), kTube, -1, false);
            f.ApplyPickedModel(f.SbSpeedConR, QStringLiteral("XSE0106"), kSpeed, 0, false);
        }
        QTest::mouseClick(f.BtnCalNext_Input, Qt::LeftButton);
        // These checks must be EXPECT: googletest's ASSERT macros return without a value, which a
        // function returning a reference cannot do. After a failure the clicks simply go on.
        EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
        EXPECT_EQ(f.nbBranch->currentIndex(), 3);
        QTest::mouseClick(f.BtnToChrst_Result, Qt::LeftButton);
        EXPECT_EQ(f.nbBranch->currentIndex(), 4);
        return f;
    }

    std::unique_ptr<TFrmBranch> screen;
};

}  // namespace

TEST_F(BranchCushion, AbsorberThrustWorkDecidesTheVerdictOnScreenAndInTheReport)
{
    // With CRV_SCREENSHOT_DIR the pages are also pictured in two languages.
    const QString shots = qEnvironmentVariable("CRV_SCREENSHOT_DIR");
    for (const auto &[language, c] : CushionRuns(shots)) {
        SCOPED_TRACE(c.what);
        // The assignment to XMLLan deletes the previous text object, so the form built with it is
        // destroyed first. Calculated then builds the next form with the new language in place.
        screen.reset();
        ctrl.XMLLan = std::make_unique<TXMLLan>(QStringLiteral(CRV_BIN_DIR "/Language/%1.xml").arg(language));
        TFrmBranch &f = Calculated(c);
        const int sel = f.Case.CurSelectNum;
        // A negative selection would become a huge index in the std::size_t casts below, so the
        // test stops here.
        ASSERT_GE(sel, 0);
        // The unary plus hands the macro a temporary value instead of a reference to the field.
        ASSERT_EQ(+f.Case.Wiz[std::size_t(sel)].SelectCylinderID, c.cylinderId);
        // The case's conditions and what the circuit library gave at the
        // stroke end (gauge MPa), for the cylinder on show.
        ApplyCushionConditions(c, f.Case.Wiz[std::size_t(sel)]);
        // Replaces the results the calculation has just stored, so the check starts from the same
        // two figures as the hand calculation. This has to happen before the cushion calculation
        // is started.
        f.Case.Res[std::size_t(sel)].RES_ENDSPEED = c.endSpeed;
        f.Case.Res[std::size_t(sel)].RES_ENDPRESS = c.endPressure;

        QTest::mouseClick(f.SbCushionCalc, Qt::LeftButton);
        TCushionPage &p = *f.CushionPage;
        QRadioButton *high = p.RbCushion[std::size_t(kHighShockAbsorber)];
        ASSERT_TRUE(high->isEnabled());
        // A radio button reacts only on its indicator and text, so the click goes near the left
        // edge; the default centre of a wide button may lie beside both.
        QTest::mouseClick(high, Qt::LeftButton, {}, QPoint(5, high->height() / 2));
        ASSERT_TRUE(high->isChecked());
        QTest::mouseClick(p.btnCalc, Qt::LeftButton);
        EXPECT_NEAR(p.SbEnergy->CurNum, c.total, 1e-6);
        EXPECT_NEAR(p.SbAllowable->CurNum, c.allowable, 1e-9);
        // The shown text is rounded, hence the wider tolerance than for CurNum. Text that is no
        // number becomes -1 and misses a positive energy.
        EXPECT_NEAR(StrToFloatDef(p.EdtEnergy->text(), -1), c.total, 0.01) << p.EdtEnergy->text().toStdString();
        EXPECT_TRUE(p.OutOfRange());
        const TXMLLan &lan = *ctrl.XMLLan;
        EXPECT_EQ(p.LblOutInfo1->text(), lan.GetCatalogText("NaviText", "211", "Title_Name"));
        EXPECT_EQ(p.LblOutInfo2->text(), lan.GetCatalogText("NaviText", "206", "Comment"));
        if (!shots.isEmpty()) {
            QTest::qWait(50);
            f.grab().save(shots + QStringLiteral("/cushion-branch-%1-%2.png").arg(QLatin1String(c.bore).chopped(1), language));
        }

        // The report runs the check again and prints the same figures.
        TBranchPrintSource source(f, 1);
        // The source is declared before the dialog and so outlives it.
        TFrmPrintSave dlg(source, &f);
        dlg.FillCircuitReport(1);
        TReport &r = dlg.Report();
        // Read after FillCircuitReport, so these are the texts left by the second run; the CurNum
        // check below shows that it reached the same energy.
        const QString energy = p.EdtEnergy->text() + ' ' + p.SbEnergy->text();
        EXPECT_EQ(r.Caption("QRLabel90"), energy);
        EXPECT_EQ(r.Caption("QRLabel91"), p.EdtAllowable->text() + ' ' + p.SbAllowable->text());
        EXPECT_EQ(r.Caption("QRLabel92"), lan.GetCatalogText("NaviText", "211", "Title_Name"));
        EXPECT_NEAR(p.SbEnergy->CurNum, c.total, 1e-6);
        const THtmlPage page = BuildCircuitHtmlPage(r, 1, QStringLiteral("branch"));
        EXPECT_TRUE(page.Lines.join('\n').contains(HtmlText(energy)));
    }
}

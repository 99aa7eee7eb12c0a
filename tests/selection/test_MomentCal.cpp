// The load shapes of the moment dialog and the dialog as the shock screen
// uses it.
#include "UNumberText.h"
#include "SelDialogsFixture.h"
#include "ShockScreenFixture.h"
#include "UComponentUnit.h"
#include "UFrmMomentCal_Ver2.h"
#include "UMomentCalc.h"

#include <QComboBox>
#include <QFrame>

#include <cmath>
#include <limits>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <cmath>

namespace {

// One row of the hand-worked table. Inputs is compared with the whole mask the calculator returns,
// so a dimension row too many fails just like a missing one.
struct ShapeCase
{
    int Code;
    TMomentValues In;   // lengths in m, angle in degrees
    unsigned Inputs;    // the dimension rows shown
    double Expected;    // kg m2, worked by hand
};

// The enumerator is used as a bit position, so two dimensions combine with |. TMomentInput values
// must stay below the bit width of unsigned.
constexpr unsigned bit(TMomentInput i) { return 1u << i; }

// Builds an input set from a default TMomentValues: the mass comes first, then the named
// dimensions. Dimensions left out keep their default, and a dimension listed twice ends up with
// the later value.
TMomentValues v(double m, std::initializer_list<std::pair<TMomentInput, double>> dims)
{
    TMomentValues r;
    r.LoadMass = m;
    for (auto [i, x] : dims) {
        switch (i) {
        case miL: r.L = x; break;
        case miH: r.h = x; break;
        case miB: r.b = x; break;
        case miD1: r.d1 = x; break;
        case miD2: r.d2 = x; break;
        case miR: r.r = x; break;
        case miAlp: r.alp = x; break;
        case miC: r.c = x; break;
        case miD: r.D = x; break;
        // An enumerator without a case here is dropped silently. A new dimension needs its own
        // case, or its table value never reaches the calculation.
        default: break;
        }
    }
    return r;
}

} // namespace

// Each row passes three checks: the shape asks for the expected dimensions, its input is accepted,
// and the moment matches the hand value. The moment is then worked out again with the unused
// dimensions disturbed.
TEST(MomentCalc, EveryShapeAgainstHandCalculation)
{
    // Row 1200 as an example: D 0.4 gives 0.2 squared = 0.04, d1 0.1 gives 0.75 * 0.05 squared =
    // 0.001875, and twice their sum is 0.08375. The sector rows share m r2 / 4 = 0.02: case 600
    // multiplies it by 1 - 0.6366 and case 601 by 1 + 0.6366.
    const ShapeCase cases[] = {
        {100, v(2, {{miL, 0.3}}), bit(miL), 0.015},             // 2 * 0.09 / 12
        {101, v(2, {{miL, 0.3}}), bit(miL), 0.06},              // 2 * 0.09 / 3
        {200, v(2, {{miH, 0.3}}), bit(miH), 0.015},
        {201, v(2, {{miH, 0.3}}), bit(miH), 0.06},
        {202, v(2, {{miH, 0.3}, {miB, 0.4}}), bit(miH) | bit(miB), 0.5 / 12},   // 2 * 0.25 / 12
        {300, v(2, {{miH, 0.3}}), bit(miH), 0.01},              // 0.18 / 18
        {301, v(2, {{miH, 0.3}}), bit(miH), 0.09},              // 0.18 / 2
        {302, v(2, {{miB, 0.6}}), bit(miB), 0.03},              // 0.72 / 24
        {303, v(2, {{miH, 0.3}, {miB, 0.4}}), bit(miH) | bit(miB), 1.68 / 72},  // 2 (0.36 + 0.48) / 72
        {400, v(2, {{miD1, 0.4}}), bit(miD1), 0.02},            // 0.32 / 16
        {401, v(2, {{miD1, 0.4}}), bit(miD1), 0.04},            // 0.32 / 8
        {801, v(2, {{miD1, 0.4}}), bit(miD1), 0.04},
        {500, v(2, {{miD1, 0.2}, {miD2, 0.4}}), bit(miD1) | bit(miD2), 0.025},  // 2 * 0.2 / 16
        {501, v(2, {{miD1, 0.2}, {miD2, 0.4}}), bit(miD1) | bit(miD2), 0.05},
        // alp 90: sin(pi/2) / (pi/2) = 0.636619772; m r2 / 4 = 0.02
        {600, v(2, {{miR, 0.2}, {miAlp, 90}}), bit(miR) | bit(miAlp), 0.00726760456},
        {601, v(2, {{miR, 0.2}, {miAlp, 90}}), bit(miR) | bit(miAlp), 0.03273239544},
        {700, v(2, {{miB, 0.3}, {miC, 0.4}}), bit(miB) | bit(miC), 0.5 / 12},
        {800, v(2, {{miH, 0.3}, {miD1, 0.4}}), bit(miH) | bit(miD1), 0.035},    // 2 (0.01 + 0.0075)
        {900, v(2, {{miH, 0.3}, {miD1, 0.4}}), bit(miH) | bit(miD1), 0.01875},  // 6 * 0.25 / 80
        {901, v(2, {{miD1, 0.4}}), bit(miD1), 0.024},           // 6 * 0.16 / 40
        {1000, v(2, {{miD1, 0.4}}), bit(miD1), 0.032},          // 0.32 / 10
        {1001, v(2, {{miD1, 0.4}}), bit(miD1), 0.32 / 6},
        // alp 120: cos 60 deg = 0.5; 0.016 * 0.5 * 2.5
        {1100, v(2, {{miR, 0.2}, {miAlp, 120}}), bit(miR) | bit(miAlp), 0.02},
        {1200, v(2, {{miD1, 0.1}, {miD, 0.4}}), bit(miD1) | bit(miD), 0.08375},  // 2 (0.04 + 0.001875)
    };
    // Guards the table itself: a row lost while editing would otherwise shrink the test without a
    // failure. Adding a shape means raising this number too.
    EXPECT_EQ(std::size(cases), 24u);
    for (const ShapeCase &c : cases) {
        // The checks below are shared by the whole table, so the trace is what tells which shape
        // code failed.
        SCOPED_TRACE(c.Code);
        EXPECT_EQ(MomentInputsOfCase(c.Code), c.Inputs);
        EXPECT_TRUE(MomentInputError(c.Code, c.In).isEmpty());
        // The sector values are written out to 11 decimals, so the tolerance has to be wider than
        // their rounding, which is just under 1e-11.
        EXPECT_NEAR(InertiaOfShape(c.Code, c.In), c.Expected, 1e-10);
        // Dimensions the shape does not use change nothing.
        TMomentValues noisy = c.In;
        // Only dimensions whose bit is clear in Inputs are overwritten; those the shape uses keep
        // the row's values. A formula that read a dimension it does not ask the user for would now
        // move away from Expected.
        if (!(c.Inputs & bit(miL))) noisy.L = 7;
        if (!(c.Inputs & bit(miH))) noisy.h = 7;
        if (!(c.Inputs & bit(miB))) noisy.b = 7;
        if (!(c.Inputs & bit(miD1))) noisy.d1 = 0.01;
        if (!(c.Inputs & bit(miD2))) noisy.d2 = 7;
        if (!(c.Inputs & bit(miR))) noisy.r = 7;
        if (!(c.Inputs & bit(miAlp))) noisy.alp = 33;
        if (!(c.Inputs & bit(miC))) noisy.c = 7;
        if (!(c.Inputs & bit(miD))) noisy.D = 7;
        EXPECT_NEAR(InertiaOfShape(c.Code, noisy), c.Expected, 1e-10);
    }
    // A code without a shape: nothing to enter, no moment.
    EXPECT_EQ(MomentInputsOfCase(999), 0u);
    // Mass and length are non-zero here, so the zero result comes from the unknown code and not
    // from empty input.
    EXPECT_EQ(InertiaOfShape(999, v(2, {{miL, 1}})), 0);
}

// At angle 0 the quotient sin(a)/a is 0/0, which would give NaN if it were evaluated directly.
// With the limit 1, case 600 becomes 0.02 * (1 - 1) = 0 and case 601 becomes 0.02 * (1 + 1) =
// 0.04.
TEST(MomentCalc, SectorWithoutAngleTakesTheLimit)
{
    // sin(a)/a -> 1: a sector of angle 0 is a line along its symmetry axis.
    const TMomentValues in = v(2, {{miR, 0.2}, {miAlp, 0}});
    EXPECT_EQ(InertiaOfShape(600, in), 0);
    EXPECT_NEAR(InertiaOfShape(601, in), 0.04, 1e-15);   // m r2 / 2
    // Close to 0 the formula meets the limit without a jump.
    EXPECT_NEAR(InertiaOfShape(601, v(2, {{miR, 0.2}, {miAlp, 1e-6}})), 0.04, 1e-12);
}

TEST(MomentCalc, RefusedDimensions)
{
    struct Refusal
    {
        int Code;
        TMomentValues In;
        const char *Key;   // empty: calculated
    };
    // The ring and torus rows sit on both sides of their limits: equality is refused, a slightly
    // smaller d1 or larger D is accepted. Minus infinity is less than d2 and would pass the ring
    // comparison, so it needs the check for finite numbers. In the last row both inputs are
    // finite, but 1e300 squared overflows a double, so the result has to be checked as well.
    const Refusal cases[] = {
        {500, v(2, {{miD1, 0.1}, {miD2, 0.1}}), "EABSMSG008"},
        {501, v(2, {{miD1, 0.2}, {miD2, 0.1}}), "EABSMSG008"},
        {500, v(2, {{miD1, 0.0999}, {miD2, 0.1}}), ""},
        {1200, v(2, {{miD1, 0.1}, {miD, 0.2}}), "EABSMSG009"},   // D exactly 2 d1
        {1200, v(2, {{miD1, 0.1}, {miD, 0.2001}}), ""},
        // Other shapes do not compare their diameters.
        {800, v(2, {{miH, 0.1}, {miD1, 0.3}}), ""},
        // No moment from numbers that are not finite, nor an infinite one.
        {100, v(2, {{miL, std::numeric_limits<double>::infinity()}}), "MSG0017"},
        {100, v(std::nan(""), {{miL, 0.1}}), "MSG0017"},
        {500, v(2, {{miD1, -std::numeric_limits<double>::infinity()}, {miD2, 0.1}}), "MSG0017"},
        {100, v(1e300, {{miL, 1e300}}), "MSG0017"},
    };
    for (const Refusal &r : cases) {
        SCOPED_TRACE(r.Code);
        EXPECT_EQ(MomentInputError(r.Code, r.In), QLatin1String(r.Key));
    }
}

// ------------------------------------------------------------------ dialog

namespace {

// Lists the panels in TMomentInput order, which is the order the expected lists must use.
// isHidden() reports whether the panel itself was hidden, so the answer does not depend on the
// dialog being on screen.
QStringList shownInputs(const TFrmMomentCal_Ver2 &dlg)
{
    QStringList names;
    for (int i = 0; i < MomentInputCount; ++i)
        if (!dlg.InputPanel(TMomentInput(i))->isHidden())
            names << dlg.InputPanel(TMomentInput(i))->objectName();
    return names;
}

// Sends a real mouse click, so the dialog reacts through the grid as it does for a user.
// visualItemRect() gives viewport coordinates, hence the viewport as target; the row must have an
// item in column 0 and be in view.
void clickRow(QTableWidget *grid, int row)
{
    const QRect r = grid->visualItemRect(grid->item(row, 0));
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, r.center());
}

} // namespace

class MomentDialogTest : public SelDialogsTest
{
protected:
    // The last accepted rows are static and outlive a dialog. Without the reset, a test that
    // confirms a shape would change the shape the next test starts on.
    void SetUp() override
    {
        TFrmMomentCal_Ver2::LastClassRow = 0;
        TFrmMomentCal_Ver2::LastCaseRow = 0;
    }
};

TEST_F(MomentDialogTest, ShowsClassesCasesAndTheInputsOfTheShape)
{
    start();
    TFrmMomentCal_Ver2 dlg;
    // The constructor registers the dialog in the global pointer of the same name.
    EXPECT_EQ(FrmMomentCal_Ver2, &dlg);
    dlg.show();
    // Stops the test here on a wrong count, because the next line dereferences an item of the
    // grid.
    ASSERT_EQ(dlg.sgClass->rowCount(), 12);
    EXPECT_EQ(dlg.sgClass->item(0, 0)->text(), QStringLiteral("Rod"));
    EXPECT_EQ(dlg.labTitle->text(), QStringLiteral("Moment Input"));
    EXPECT_EQ(dlg.labMomentD1->text(), QStringLiteral("Diameter d1"));
    EXPECT_EQ(dlg.sbLoadMass->text(), QStringLiteral("kg"));
    EXPECT_EQ(dlg.labClass->text(), QStringLiteral("Rod"));
    EXPECT_EQ(dlg.dbtCase->text(), QStringLiteral("Thin rod, centre axis"));
    // Class row 0 starts on case 100, which asks for the length alone.
    EXPECT_EQ(shownInputs(dlg), QStringList{QStringLiteral("panMomentL")});
    EXPECT_FALSE(dlg.imaMoment->pixmap().isNull());

    clickRow(dlg.sgClass, 4);   // Ring disc
    EXPECT_EQ(dlg.labClass->text(), QStringLiteral("Ring disc"));
    EXPECT_EQ(dlg.CaseIds, (QList<int>{500, 501}));
    EXPECT_EQ(shownInputs(dlg), (QStringList{"panMomentD1", "panMomentD2"}));
    EXPECT_TRUE(dlg.memMonet->toPlainText().contains(QStringLiteral("d2 outside")));
    clickRow(dlg.sgCase, 1);
    EXPECT_EQ(dlg.dbtCase->text(), QStringLiteral("Ring disc, centre axis"));

    clickRow(dlg.sgClass, 11);   // Torus
    EXPECT_EQ(shownInputs(dlg), (QStringList{"panMomentD1", "panMomentD"}));
    // At most two dimension rows for every shape.
    for (int row = 0; row < dlg.sgClass->rowCount(); ++row) {
        // Choosing a class refills the case grid, so the inner loop has to read its row count
        // after this click. CaseIds runs parallel to the rows of sgCase, so c indexes both.
        clickRow(dlg.sgClass, row);
        for (int c = 0; c < dlg.sgCase->rowCount(); ++c) {
            clickRow(dlg.sgCase, c);
            EXPECT_LE(shownInputs(dlg).size(), 2) << dlg.CaseIds[c];
            EXPECT_GE(shownInputs(dlg).size(), 1) << dlg.CaseIds[c];
        }
    }
}

// Input is typed in the units on the buttons, while the dialog's fields hold kg, m and kg m2. 2 kg
// and 300 mm give 2 * 0.09 / 12 = 0.015 kg m2.
TEST_F(MomentDialogTest, CalculatesWhatTheUserEnters)
{
    start();
    TFrmMomentCal_Ver2 dlg;
    dlg.show();
    typeInto(dlg.cboLoadMass, QStringLiteral("2"));
    typeInto(dlg.cboMomentL, QStringLiteral("300"));
    typeInto(dlg.cboMomentH, QStringLiteral("999"));   // hidden row: kept, not used
    QTest::mouseClick(dlg.btnMomentCalc, Qt::LeftButton);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(dlg.CaseCode, 100);
    EXPECT_DOUBLE_EQ(dlg.LoadMass, 2);
    EXPECT_DOUBLE_EQ(dlg.L, 0.3);
    // The text typed into the hidden row stays in its box, but the calculation leaves h at 0.
    EXPECT_EQ(dlg.h, 0);
    EXPECT_EQ(dlg.cboMomentH->currentText(), QStringLiteral("999"));
    EXPECT_NEAR(dlg.Moment, 0.015, 1e-12);
    EXPECT_EQ(dlg.ediMomentVal->text(), QStringLiteral("0.015000"));
    EXPECT_EQ(dlg.sbMomentVal->text(), QStringLiteral("kg.m2"));

    // Another unit shows the same quantity; the input in cm is the same length.
    QTest::mouseClick(dlg.sbMomentVal, Qt::LeftButton);
    EXPECT_EQ(dlg.sbMomentVal->text(), QStringLiteral("kg.cm2"));
    EXPECT_EQ(dlg.ediMomentVal->text(), QStringLiteral("150.000"));
    QTest::mouseClick(dlg.sbMomentL, Qt::LeftButton);
    EXPECT_EQ(dlg.sbMomentL->text(), QStringLiteral("cm"));
    EXPECT_EQ(dlg.cboMomentL->currentText(), QStringLiteral("30.00"));
    // Calculating again from 30.00 cm must reach the same 0.3 m. Moment stays in kg m2 whatever
    // unit is displayed.
    QTest::mouseClick(dlg.btnMomentCalc, Qt::LeftButton);
    EXPECT_NEAR(dlg.Moment, 0.015, 1e-12);
    EXPECT_EQ(dlg.ediMomentVal->text(), QStringLiteral("150.000"));

    // Keys other than a number's are dropped.
    typeInto(dlg.cboLoadMass, QStringLiteral("3x"));
    EXPECT_EQ(dlg.cboLoadMass->currentText(), QStringLiteral("3"));
}

TEST_F(MomentDialogTest, RefusesRingAndTorusDimensions)
{
    start();
    TFrmMomentCal_Ver2 dlg;
    dlg.show();
    clickRow(dlg.sgClass, 4);   // ring disc, case 500
    typeInto(dlg.cboMomentD1, QStringLiteral("100"));
    typeInto(dlg.cboMomentD2, QStringLiteral("100"));
    QTest::mouseClick(dlg.btnMomentCalc, Qt::LeftButton);
    // Equal diameters are already refused; d1 has to be smaller than d2.
    EXPECT_EQ(messages, QStringList{msg("EABSMSG008")});
    EXPECT_EQ(dlg.ediMomentVal->text(), QStringLiteral("0.000000"));
    // OK is refused as well: the dialog stays open.
    QTest::mouseClick(dlg.btnOk, Qt::LeftButton);
    EXPECT_EQ(messages.size(), 2);
    EXPECT_FALSE(dlg.Accepted);
    EXPECT_TRUE(dlg.isVisible());
    typeInto(dlg.cboMomentD1, QStringLiteral("99.9"));
    QTest::mouseClick(dlg.btnMomentCalc, Qt::LeftButton);
    // Still two messages: 99.9 against 100 was accepted without a new one.
    EXPECT_EQ(messages.size(), 2);
    EXPECT_GT(dlg.Moment, 0);

    // Cleared so that the comparison below sees the torus message alone.
    messages.clear();
    clickRow(dlg.sgClass, 11);   // torus, case 1200
    typeInto(dlg.cboMomentD1, QStringLiteral("100"));
    typeInto(dlg.cboMomentD, QStringLiteral("200"));
    QTest::mouseClick(dlg.btnMomentCalc, Qt::LeftButton);
    EXPECT_EQ(messages, QStringList{msg("EABSMSG009")});
}

// What the shock screen does with the dialog: hand over its load mass, show
// it, take the values back only when the user confirmed.
TEST_F(MomentDialogTest, OkHandsBackCancelLeavesTheCallersValues)
{
    start();
    // One dialog object serves all three rounds, so whatever an earlier round leaves in it is part
    // of the test.
    TFrmMomentCal_Ver2 dlg;
    struct
    {
        double LoadMassBase = 5;
        QString LoadMassText = QStringLiteral("5");
        int MomentId = 0;
        double MomentVal = 0.5;
        double MomentR = 0;
    } shock;

    // The action is registered before Execute(), since it has to run while the dialog is open.
    // Each action must end by clicking OK or Cancel to close it. The caller's values are written
    // only when Execute() returns true.
    auto runDialog = [&](std::function<void()> act) {
        dlg.SetLoadMass(0, QStringLiteral("kg"), shock.LoadMassBase, shock.LoadMassText);
        onModal([act](QWidget *) { act(); });
        if (dlg.Execute()) {
            shock.LoadMassBase = dlg.sbLoadMass->CurNum;
            shock.LoadMassText = dlg.cboLoadMass->currentText();
            shock.MomentId = dlg.CaseCode;
            shock.MomentVal = dlg.Moment;
            // r is held in m and the caller keeps mm: 0.2 * 1000 = 200.
            shock.MomentR = dlg.r * 1000;
        }
    };

    runDialog([&] {
        EXPECT_EQ(dlg.cboLoadMass->currentText(), QStringLiteral("5"));
        clickRow(dlg.sgClass, 5);   // sector
        clickRow(dlg.sgCase, 1);    // 601
        typeInto(dlg.cboMomentR, QStringLiteral("200"));
        typeInto(dlg.cboMomentAlp, QStringLiteral("90"));
        // The calculate button is not used here; OK works out the moment itself before closing.
        QTest::mouseClick(dlg.btnOk, Qt::LeftButton);
    });
    EXPECT_TRUE(dlg.Accepted);
    EXPECT_EQ(shock.MomentId, 601);
    EXPECT_DOUBLE_EQ(shock.MomentR, 200);
    // 5 kg * 0.04 / 4 * (1 + 2 / pi)
    EXPECT_NEAR(shock.MomentVal, 0.0818309886, 1e-9);
    EXPECT_EQ(TFrmMomentCal_Ver2::LastClassRow, 5);
    EXPECT_EQ(TFrmMomentCal_Ver2::LastCaseRow, 1);

    const auto before = shock;
    runDialog([&] {
        // Reopened on the last accepted shape.
        EXPECT_EQ(dlg.sgClass->currentRow(), 5);
        EXPECT_EQ(dlg.dbtCase->text(), QStringLiteral("Sector, normal axis"));
        clickRow(dlg.sgClass, 0);
        typeInto(dlg.cboLoadMass, QStringLiteral("9"));
        // Calculating changes the dialog's own fields, so this round shows that cancelling keeps
        // them from the caller.
        QTest::mouseClick(dlg.btnMomentCalc, Qt::LeftButton);
        QTest::mouseClick(dlg.btnCancel, Qt::LeftButton);
    });
    EXPECT_FALSE(dlg.Accepted);
    EXPECT_EQ(shock.MomentId, before.MomentId);
    // Exact comparison is right here, because after a cancel the value must be untouched, not
    // recalculated.
    EXPECT_EQ(shock.MomentVal, before.MomentVal);
    EXPECT_EQ(shock.LoadMassText, before.LoadMassText);
    EXPECT_EQ(TFrmMomentCal_Ver2::LastClassRow, 5);

    // The previous round was cancelled with class row 0 selected in this same dialog, so the rows
    // seen now must come from the stored last choice and not from what the grid last showed.
    runDialog([&] {
        // The cancelled choice is forgotten.
        EXPECT_EQ(dlg.sgClass->currentRow(), 5);
        EXPECT_EQ(dlg.sgCase->currentRow(), 1);
        QTest::mouseClick(dlg.btnCancel, Qt::LeftButton);
    });
}

TEST_F(MomentDialogTest, UnitChoicesAreKeptWithUnitFreedom)
{
    // The inner block destroys the first dialog before the second is built, so the unit must have
    // been kept outside the dialog.
    start();
    {
        TFrmMomentCal_Ver2 dlg;
        QTest::mouseClick(dlg.sbMomentD1, Qt::LeftButton);
        EXPECT_EQ(dlg.sbMomentD1->text(), QStringLiteral("cm"));
    }
    TFrmMomentCal_Ver2 again;
    EXPECT_EQ(again.sbMomentD1->text(), QStringLiteral("cm"));
    // The global pointer follows the dialog that is alive now.
    EXPECT_EQ(FrmMomentCal_Ver2, &again);
}

TEST_F(MomentDialogTest, SchemeFixesTheUnits)
{
    // Scheme 2 works in inch and pound; the buttons do not switch.
    start({{"UnitFreedom", "0"}, {"DefaultSchemeID", "2"}});
    TFrmMomentCal_Ver2 dlg;
    EXPECT_EQ(dlg.sbLoadMass->text(), QStringLiteral("lb"));
    EXPECT_EQ(dlg.sbMomentL->text(), QStringLiteral("inch"));
    QTest::mouseClick(dlg.sbMomentL, Qt::LeftButton);
    EXPECT_EQ(dlg.sbMomentL->text(), QStringLiteral("inch"));
}

// Pictures of the dialog for a look by eye (CRV_SCREENSHOT_DIR).
void shootMomentDialog(const QString &fileName)
{
    TFrmMomentCal_Ver2 dlg;
    dlg.show();
    clickRow(dlg.sgClass, 4);
    typeInto(dlg.cboMomentD1, QStringLiteral("40"));
    QTest::mouseClick(dlg.btnMomentCalc, Qt::LeftButton);
    // Lets the event loop handle pending layout and paint events before the picture is taken.
    QTest::qWait(50);
    // save() returns false when the file cannot be written, so an unusable directory fails the
    // test.
    EXPECT_TRUE(dlg.grab().save(fileName));
}

TEST_F(MomentDialogTest, ScreenshotEnglish)
{
    // Tested before start(), so nothing is set up when no pictures are wanted; GTEST_SKIP leaves
    // the test at once.
    if (shotDir().isEmpty())
        GTEST_SKIP() << "CRV_SCREENSHOT_DIR not set";
    start();
    shootMomentDialog(shotDir() + QStringLiteral("/moment_English.png"));
}

TEST_F(MomentDialogTest, ScreenshotJapanese)
{
    if (shotDir().isEmpty())
        GTEST_SKIP() << "CRV_SCREENSHOT_DIR not set";
    start({{"DefaultLanguage", "Japanese"}});
    shootMomentDialog(shotDir() + QStringLiteral("/moment_Japanese.png"));
}

TEST_F(MomentDialogTest, LeavingAnInputChecksItsRange)
{
    start();
    TFrmMomentCal_Ver2 dlg;
    dlg.show();
    dlg.activateWindow();
    // Focus moves take effect only in an active window. Without this wait the range check on
    // leaving the box might never run.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dlg));
    const QString before = dlg.cboMomentL->currentText();
    typeInto(dlg.cboMomentL, QStringLiteral("20000"));   // mm, at most 10000
    dlg.cboLoadMass->setFocus(Qt::TabFocusReason);
    // Stops on a wrong count, because the next line reads messages[0].
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith(msg("MSG0017"))) << messages[0].toStdString();
    // The refused box gets the focus back, although it had just been moved to the load mass.
    EXPECT_TRUE(dlg.cboMomentL->hasFocus());
    // The two fallbacks differ, so two unreadable texts cannot pass as equal. Comparing numbers
    // rather than texts ignores differences in formatting.
    EXPECT_EQ(StrToFloatDef(dlg.cboMomentL->currentText(), -1), StrToFloatDef(before, -2))
        << "the last accepted value, at once";
    typeInto(dlg.cboMomentL, QStringLiteral("250"));
    // Leaving with a value in range adds no message and rewrites the text with the decimals for
    // mm, from 250 to 250.0.
    QTest::keyClick(dlg.cboMomentL, Qt::Key_Tab);
    EXPECT_EQ(messages.size(), 1);
    EXPECT_EQ(dlg.cboMomentL->currentText(), QStringLiteral("250.0"));
}

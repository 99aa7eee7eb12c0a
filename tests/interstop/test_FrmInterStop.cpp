// The special-function screen as the user meets it, on the demo catalogue
// and the cylinder library.
#include "UPictureText.h"
#include "InterStopFixture.h"
#include "CylinderProbe.h"
#include "DesignFixture.h"

#include "UCalcObject.h"
#include "UCalcService.h"
#include "UCushionCheck.h"
#include "FileEncrypt.h"
#include "UDesignFile.h"
#include "UDesignFileUi.h"
#include "UFrmCalState.h"
#include "UFrmShockSelect.h"
#include "UIniFile.h"
#include "UMessageText.h"
#include "UVeklibTolm.h"
#include "UVeklibTolm1.h"
#include "UWrapCOMDM_ICOM.h"
#include "UXMLLan.h"
#include "TestVEKService.h"
#include "VEKWebService_qpwIntf.h"
#include "TestPacked.h"

#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineSeries>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QStackedWidget>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <cstring>
#include <zlib.h>

namespace {

// Works the special-function screen as a user does, from circuit choice through conditions to
// results, and checks what it shows, what its record WizRec holds and what the calculation library
// receives. Many tests begin with StandardCase, which leaves the screen on the conditions page;
// Run then calculates and expects the result page. File tests save a case, change its text through
// a work copy, encrypt it again and open it on a new screen with NewCase false. Messages collects
// the screen's reports, so it is cleared before the step under test. The intermediate stop runs on
// a stub library or a test service.
double Num(const QLineEdit *e) { return StrToFloatDef(e->text(), -1); }

// Adds up the points of the line series in a chart; series of another kind fail the cast and are
// skipped. The sum tells an empty chart (0) from a drawn one, but not how the points are spread
// over the curves.
int SeriesPoints(QChartView *view)
{
    int n = 0;
    for (QAbstractSeries *s : view->chart()->series())
        if (auto *l = qobject_cast<QLineSeries *>(s))
            n += int(l->count());
    return n;
}

// Adds two helpers to the fixture: one runs a case, the other replaces the file dialogs. The
// dialogs come from the global InterStopDesignFileUi, so TearDown must put the standard factory
// back: the one set by UseFileUi holds this, which is gone once the test ends.
class FrmInterStopTest : public InterStopFixture
{
protected:
    // Runs the case and answers the full stroke time shown (base unit, s).
    double Run(TFrmInterStop &s)
    {
        Click(s.BtnCalc_Page2);
        // This has to be an EXPECT, since a fatal assertion returns without a value and does not
        // compile in a function that answers a double. After a failed run the caller therefore
        // still gets a number, whatever the button holds then.
        EXPECT_EQ(s.nbInterStop->currentIndex(), TFrmInterStop::pgResult) << Messages.join(QLatin1Char(',')).toStdString();
        return s.BtnFullStrokeRes->CurNum;
    }
    // Makes saving and opening both answer the given file and agrees to overwriting, so no dialog
    // waits for a user. The name is captured by value because the factory is used long after this
    // call has returned. Messages sent through this interface arrive as their key, for example
    // MSG0032, and not as the text.
    void UseFileUi(const QString &file)
    {
        InterStopDesignFileUi = [file, this](QWidget *) {
            TDesignFileUi ui;
            ui.AskSaveName = [file](const QString &) { return file; };
            ui.AskOpenName = [file](const QString &) { return file; };
            ui.ConfirmOverwrite = [](const QString &) { return true; };
            ui.ShowMessage = [this](const QString &key) { Messages << key; };
            return ui;
        };
    }
    void TearDown() override
    {
        InterStopDesignFileUi = [](QWidget *parent) { return StandardDesignFileUi(parent); };
        InterStopFixture::TearDown();
    }
};

}  // namespace

// Goes from the type page to the configuration page and back. The composition circuit is picked
// for it; choosing cylinder row 0 and speed controller row 1 there narrows the codes that the
// other grids offer.
TEST_F(FrmInterStopTest, NewCaseOffersTwoCircuitsAndConfiguresThePickedOne)
{
    TFrmInterStop &s = Open();
    EXPECT_EQ(s.nbInterStop->currentIndex(), TFrmInterStop::pgSelectType);
    EXPECT_EQ(s.CircuitType, itDifferentPressure);
    EXPECT_FALSE(s.ImgIntermedia->isVisible());
    // The type page explains the two circuits from the language file.
    EXPECT_EQ(s.RedComment_SelectType->toPlainText().split(QLatin1Char('\n')).size(), 3);
    EXPECT_TRUE(s.RedComment_SelectType->toPlainText().contains(QLatin1String("Different pressure")));
    EXPECT_TRUE(s.RedComment_SelectType->isReadOnly());
    QTest::mouseClick(s.ImgComponent, Qt::LeftButton);
    EXPECT_EQ(s.CircuitType, itComposition);
    Click(s.BtnNext_SelectType);
    EXPECT_EQ(s.nbInterStop->currentIndex(), TFrmInterStop::pgConfig);
    EXPECT_EQ(s.sgCylinder->rowCount(), 6);
    EXPECT_EQ(s.CylinderRow, 2);
    // The workspace must exist by the time the configuration page shows. The confirmed return at
    // the end of the test has to free it again.
    ASSERT_NE(s.Tolm1Workspace, nullptr);
    EXPECT_TRUE(s.Tolm1Workspace->Available());
    EXPECT_EQ(ctrl.HelpContext, 1019);
    // C01 with S02: quick exhaust K01, K02, K04 and the regulator R03 only.
    s.SelectGridRow(s.sgCylinder, 0);
    s.SelectGridRow(s.sgSpeedCon, 1);
    EXPECT_EQ(s.QuickExhaustCodes, QStringList({"K01", "K02", "K04"}));
    EXPECT_EQ(s.RegulatorCodes, QStringList({"R03"}));
    // Row 2 counts within the narrowed list K01, K02, K04, so this picks K04.
    s.SelectGridRow(s.sgQuick, 2);
    const auto symbols = s.CircuitSymbols();
    // Looks for name and position as one pair, so the right symbol in the wrong place fails as
    // well.
    auto has = [&](const char *n, int x, int y) {
        return symbols.contains(qMakePair(QString::fromLatin1(n), QPoint(x, y)));
    };
    EXPECT_TRUE(has("QuickASVR_Small", 170, 80));
    EXPECT_TRUE(has("SpeedTopR_Small", 190, 130));
    EXPECT_TRUE(has("CompositionR_Small", 190, 180));

    // Back to the type page: No keeps the page, Yes frees the object.
    Click(s.BtnReturn_Page1);
    EXPECT_EQ(s.nbInterStop->currentIndex(), TFrmInterStop::pgConfig);
    // From here questions are answered with Yes, so the same click that kept the page before now
    // leaves it.
    SetMessageDlgHook([](const QString &, const QString &, TMsgDlgType, TMsgDlgButtons) { return int(mrYes); });
    Click(s.BtnReturn_Page1);
    EXPECT_EQ(s.nbInterStop->currentIndex(), TFrmInterStop::pgSelectType);
    EXPECT_EQ(s.Tolm1Workspace, nullptr);
}

// The type page explains the circuits it offers, in the language's words.
TEST_F(FrmInterStopTest, TypePageExplainsTheCircuits)
{
    TFrmInterStop &s = Open();
    ASSERT_EQ(s.nbInterStop->currentIndex(), TFrmInterStop::pgSelectType);
    const QString text = s.RedComment_SelectType->toPlainText();
    EXPECT_EQ(text.split('\n').size(), 3) << text.toStdString();
    // The two captions are read from the labels, so the check follows the language file instead of
    // fixed English words.
    EXPECT_TRUE(text.contains(s.LabDifferent->text())) << text.toStdString();
    EXPECT_TRUE(text.contains(s.LabComponent->text())) << text.toStdString();
    EXPECT_TRUE(s.RedComment_SelectType->isReadOnly());
}

// Follows one finished run through results, parts list, record, library input, unit change,
// checks, cushion captions and dump. The order matters: the run in kPa is compared with the stroke
// time of the first one, and the part that alters the cylinder's row in the catalogue comes after
// both runs.
TEST_F(FrmInterStopTest, DifferentPressureRunFillsTheResultPage)
{
    TFrmInterStop &s = StandardCase();
    EXPECT_EQ(s.EdtCylinder->text(), QStringLiteral("XD2[]40-100"));
    const double time = Run(s);
    // The bounds are wide on purpose and catch a slip of unit rather than a small change of
    // result. The value is in seconds; the same time in milliseconds would be above 50 and fail
    // the upper bound.
    EXPECT_GT(time, 0.05);
    EXPECT_LT(time, 5.0);
    EXPECT_FALSE(s.EdtFullStrokeRes->text().isEmpty());
    EXPECT_GT(Num(s.EdtMaxRes), 0);
    EXPECT_GT(s.BtnPressureRes->CurNum, 0.3);
    EXPECT_GT(SeriesPoints(s.ChartTop), 10);
    EXPECT_GT(SeriesPoints(s.ChartDown), 10);
    EXPECT_EQ(s.ediResSelCyl->text(), QStringLiteral("XD2[]40-100"));
    EXPECT_EQ(s.ediResSelSol->text(), QStringLiteral("XV1120-01"));
    EXPECT_EQ(s.ediSelSilNum->text(), QStringLiteral("2"));
    // isVisibleTo asks whether the panel would show if the screen did, so the answer depends on
    // the panel and its parents below the screen and not on the state of the window.
    EXPECT_TRUE(s.PlPressure_Disp->isVisibleTo(&s));
    // The calculation state form must be gone by the time the click on the calculate button has
    // returned.
    EXPECT_EQ(FrmCalState, nullptr);
    // The regulated pressure went in as its base value: 0.3 MPa.
    EXPECT_DOUBLE_EQ(double(s.WizRec.pr), 0.3);
    // The plus, like the double() casts nearby, hands the macro a copy of the value instead of a
    // reference to the record's own field.
    EXPECT_EQ(+s.WizRec.RegulatorPosition, 1);  // R02: rod side
    ASSERT_NE(s.Tolm1Workspace, nullptr);
    ASSERT_NE(s.Tolm1Workspace->Inputs(), nullptr);
    // The library gets pascals with 100000 added: 0.3 MPa is 300000 Pa, which makes 400000. The
    // supply follows the same rule, 0.5 MPa going in as 600000.
    EXPECT_NEAR(double(s.Tolm1Workspace->Inputs()->sys_p.pr), 400000.0, 1e-6);
    const double stroke = s.BtnFullStrokeRes->CurNum;
    // Shown in kPa ("300"), the same 0.3 MPa and the same run.
    Click(s.BtnReturn_Page3);
    // Steps the unit of the pressure box from MPa to kPa, which rewrites the text but must leave
    // the base value alone. If the text 300 were then read as MPa, the record would hold 300
    // instead of 0.3 and the checks after the second run would fail.
    Click(s.BtnPressure_Input);
    ASSERT_EQ(s.CmbPressure_Input->currentText(), QStringLiteral("300"));
    Run(s);
    EXPECT_DOUBLE_EQ(double(s.WizRec.pr), 0.3);
    EXPECT_NEAR(double(s.Tolm1Workspace->Inputs()->sys_p.pr), 400000.0, 1e-6);
    EXPECT_DOUBLE_EQ(s.BtnFullStrokeRes->CurNum, stroke);
    // The checks ran: the cushion on the maximum pressure in MPa, the
    // condensation with its advice.
    EXPECT_DOUBLE_EQ(CushionEx.SHC_MAX_PRESSURE.MPa(), s.BtnPressureRes->CurNum);
    EXPECT_TRUE(s.TabCondensation->isEnabled());
    EXPECT_FALSE(s.ediConCalRes->text().isEmpty());
    // Both check tabs carry their advice from the language file.
    const TXMLLan &lan = *GolbalCtrl->XMLLan;
    EXPECT_EQ(s.memCushionHint->toPlainText(), lan.GetCatalogText(QStringLiteral("NaviText"), QStringLiteral("110"), QStringLiteral("Comment")));
    EXPECT_EQ(s.memConHint->toPlainText(), lan.GetCatalogText(QStringLiteral("NaviText"), QStringLiteral("100"), QStringLiteral("Comment")));
    EXPECT_FALSE(s.memCushionHint->toPlainText().isEmpty());
    EXPECT_FALSE(s.memConHint->toPlainText().isEmpty());
    // A cylinder with the low shock cushion alone offers it under the plain caption, and
    // the captions go back when the high one is there too.
    const QString low = s.RbCushion[4]->text();
    for (const bool high : {false, true}) {
        // The flags are written straight into the catalogue. No model is picked again, so the
        // options have to be set up by hand before the captions can follow. The low type stays on
        // in both rounds while the high one goes from 0 to 1, so the second round also shows that
        // the plain caption of the first is undone.
        ASSERT_TRUE(Exec(QStringLiteral("UPDATE M_CYLINDER SET SHOCK_LOW_TYPE=1, SHOCK_HIGH_TYPE=%1 WHERE ID=%2")
                             .arg(high ? 1 : 0)
                             .arg(s.WizRec.SelectCylinderID)));
        s.SetupCushionOptions();
        EXPECT_EQ(s.RbCushion[4]->text(), high ? low : s.labCushion50->text());
        // isHidden reads the button's own flag, so the check does not depend on which tab is in
        // front.
        EXPECT_EQ(!s.RbCushion[5]->isHidden(), high);
    }
    // Gives the loop above its meaning: if the two captions were alike, its comparisons could not
    // tell one from the other.
    EXPECT_NE(s.labCushion50->text(), low);
    EXPECT_FALSE(s.labCushion50->text().isEmpty());
    EXPECT_TRUE(s.BtnSave_Page3->isEnabled());
    EXPECT_TRUE(s.BtnPrint_Page3->isEnabled());
    // The dump of the second pass lies in the program folder.
    QFile dump(Path("Tem.Tolm"));
    ASSERT_TRUE(dump.open(QIODevice::ReadOnly));
    // Lines end in CR and LF, and the part after the last break is empty and skipped, so the count
    // of 365 covers lines with text.
    const QStringList lines = QString::fromUtf8(dump.readAll()).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 365);
    EXPECT_EQ(lines.first(), QStringLiteral("[Tolm1]"));
    // The value 2 shows that the dump was written by the second pass and not left over from the
    // first.
    EXPECT_TRUE(lines.contains(QStringLiteral("simu_p.N_CAL=2")));
    EXPECT_EQ(lines.last(), QStringLiteral("sys_p.WriteFileName=") + s.WizRec.WriteFileName.Get());
}

// A regulated pressure above the supply is mended by going to the supply box
// and raising it: no message holds the focus on the way; leaving the pair
// wrong for another box gives the message and the focus back.
TEST_F(FrmInterStopTest, RegulatedPressureAboveTheSupplyIsMendedThroughTheSupplyBox)
{
    TFrmInterStop &s = StandardCase();
    Type(s.CmbSupplyPressure_Input, Dec("0.5"));
    Type(s.CmbPressure_Input, Dec("0.3"));
    // Leaving for a third box settles the valid pair, 0.3 under 0.5, before the messages are
    // cleared. What is collected afterwards comes from the edits below.
    s.CmbStorke_Input->setFocus();
    Messages.clear();
    Type(s.CmbPressure_Input, Dec("0.6"));
    // 0.6 is above the supply of 0.5, yet the focus goes to the other box of the pair, so the
    // check has to wait. A message here would pull the user back before the supply can be raised.
    s.CmbSupplyPressure_Input->setFocus();
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();
    EXPECT_TRUE(s.CmbSupplyPressure_Input->hasFocus());
    Type(s.CmbSupplyPressure_Input, Dec("0.7"));
    s.CmbStorke_Input->setFocus();
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();
    EXPECT_DOUBLE_EQ(s.BtnSupplyPressure_Input->CurNum, 0.7);

    // Now 0.8 stands against a supply of 0.7, and the focus leaves for the stroke box, which is
    // not one of the pair. That ends the wait: one message, and the focus returns to the pressure
    // box.
    Type(s.CmbPressure_Input, Dec("0.8"));
    s.CmbStorke_Input->setFocus();
    EXPECT_EQ(Messages.size(), 1);
    EXPECT_TRUE(s.CmbPressure_Input->hasFocus());
}

// Compares stroke times at regulated pressures of 0.3, 0.1 and 0.5 MPa under the same supply of
// 0.5. The last one does not reduce the pressure at all, so it should match a composition circuit
// whose added elements hardly restrict the flow. This ties the two kinds of circuit together
// without a fixed time in the test.
TEST_F(FrmInterStopTest, RegulatedPressureChangesTheStrokeAndEqualPressureMatchesComposition)
{
    TFrmInterStop &s = StandardCase();
    const double at03 = Run(s);
    Click(s.BtnReturn_Page3);
    Type(s.CmbPressure_Input, Dec("0.1"));
    const double at01 = Run(s);
    // Less back pressure on the exhausting rod side: a faster stroke.
    EXPECT_LT(at01, at03);
    Click(s.BtnReturn_Page3);
    Type(s.CmbPressure_Input, Dec("0.5"));
    const double atSupply = Run(s);
    EXPECT_FALSE(Messages.isEmpty());  // MSG0069: equal to the supply, the run goes on
    // Frees the old screen before StandardCase opens the next. Without this, Open would build the
    // new screen while the old one is still alive, since an assignment to a unique_ptr deletes the
    // old object last. The reference s must not be used after this line.
    screen.reset();

    // Composition with a wide-open element on both sides.
    TFrmInterStop &c = StandardCase(itComposition, 2);
    Type(c.CmbCondRight_Input, QStringLiteral("100"));
    Type(c.CmbCondLeft_Input, QStringLiteral("100"));
    Type(c.CmbCriticalRight_Input, Dec("0.5"));
    Type(c.CmbCriticalLeft_Input, Dec("0.5"));
    const double composed = Run(c);
    EXPECT_EQ(+c.WizRec.CompositionPosition, 3);
    // The two may differ by half a percent: at a stroke time of 0.4 s that is 0.002 s.
    EXPECT_NEAR(composed, atSupply, atSupply * 0.005);
}

// Hands the result of a run to the shock absorber selection, takes the chosen absorber back into
// the record, and runs again to see it cleared.
TEST_F(FrmInterStopTest, ShockHandOverAndReturnTakeTheAbsorberIntoTheRecord)
{
    TFrmInterStop &s = StandardCase();
    Run(s);
    Click(s.BtnToShock_Page3);
    ASSERT_TRUE(FrmShockSelect);
    EXPECT_EQ(FrmShockSelect->parentWidget(), s.PanShockABS);
    EXPECT_DOUBLE_EQ(s.ShockConditions.ImpactSpeed, s.BtnVelocityRes->CurNum);
    EXPECT_EQ(s.ShockConditions.SelectCylinderID, kCylinderXD2_40);
    // The first cell may be missing, which counts as nothing found. The screen must then stay on
    // the result page, and the part about returning with an absorber is left out, so the test
    // follows what the catalogue answers.
    const QTableWidgetItem *first = FrmShockSelect->sgAbsResult->item(0, 0);
    const QString model = first ? first->text() : QString();
    const bool found = !model.isEmpty();
    EXPECT_EQ(s.nbInterStop->currentIndex(), found ? TFrmInterStop::pgShock : TFrmInterStop::pgResult);
    if (found) {
        FrmShockSelect->sgAbsResult->setCurrentCell(0, 0);
        {
            // The quantity as the user leaves it, without a new selection.
            const QSignalBlocker block(FrmShockSelect->Quantity.Combo);
            FrmShockSelect->Quantity.Combo->setEditText(QStringLiteral("2.5"));
        }
        Click(FrmShockSelect->sbAbsCancel);
        EXPECT_EQ(s.nbInterStop->currentIndex(), TFrmInterStop::pgResult);
        // The record keeps the first 50 characters of the model name, so the name is cut in the
        // same way before the two are compared.
        EXPECT_EQ(s.WizRec.LOD_SHOCKABS.Get(), model.left(50));
        EXPECT_EQ(+s.WizRec.SHOCKABS_NUM, 2);  // halves to the even neighbour
        EXPECT_EQ(s.ediABSNum->text(), QStringLiteral("2"));
        // A new run resets the record and the absorber shown with it.
        Click(s.BtnReturn_Page3);
        Run(s);
        EXPECT_TRUE(s.ediShockRes->text().isEmpty());
        EXPECT_TRUE(s.WizRec.LOD_SHOCKABS.Get().isEmpty());
    }
}

TEST_F(FrmInterStopTest, ModelMissingFromTheCatalogueStopsTheRun)
{
    TFrmInterStop &s = StandardCase();
    // The tube is deleted after it was picked, so the screen still holds an ID that no longer has
    // a row. The run must stop with one message, stay on the conditions page and leave the screen
    // enabled for another try.
    ASSERT_TRUE(Exec(QStringLiteral("DELETE FROM M_TUBE WHERE ID=%1").arg(kTubeXTN1072)));
    Messages.clear();
    Click(s.BtnCalc_Page2);
    EXPECT_EQ(s.nbInterStop->currentIndex(), TFrmInterStop::pgConditions);
    EXPECT_EQ(Messages, QStringList{MessageText(QStringLiteral("ERRMSG999"))});
    EXPECT_TRUE(s.isEnabled());
    EXPECT_EQ(FrmCalState, nullptr);
}

TEST_F(FrmInterStopTest, SavedCaseOpensWithTheSameInputsAndResultsInBothLocales)
{
    for (QChar sep : {QLatin1Char(','), QLatin1Char('.')}) {
        SCOPED_TRACE(QString(sep).toStdString());
        // Set before the case is entered, because Dec writes its numbers with the separator in
        // force: in the first round 0.5 is typed as 0,5. The file is opened under the same
        // separator it was saved with.
        SetDecimalSeparator(sep);
        const QString file = Path("case.IntStop");
        UseFileUi(file);
        TFrmInterStop &s = StandardCase();
        const double time = Run(s);
        const QString shown = s.EdtFullStrokeRes->text();
        const QString stroke = s.CmbStorke_Input->currentText();
        ASSERT_TRUE(s.BtnSave_Page3Click());
        screen.reset();

        // The saving screen is gone and a new one is built with NewCase false, so the inputs and
        // results checked below have to come from the file.
        ctrl.NewCase = false;
        screen = std::make_unique<TFrmInterStop>(host.get());
        ASSERT_TRUE(screen->OpenInterStopFile()) << Messages.join(QLatin1Char(',')).toStdString();
        TFrmInterStop &o = *screen;
        EXPECT_EQ(o.CircuitType, itDifferentPressure);
        EXPECT_EQ(o.nbInterStop->currentIndex(), TFrmInterStop::pgResult);
        EXPECT_EQ(o.CmbStorke_Input->currentText(), stroke);
        EXPECT_DOUBLE_EQ(o.BtnSupplyPressure_Input->CurNum, 0.5);
        EXPECT_DOUBLE_EQ(double(o.WizRec.pr), 0.3);
        EXPECT_EQ(o.EdtCylinder->text(), QStringLiteral("XD2[]40-100"));
        // The tolerance is relative and leaves room for rounding alone: at 0.4 s it is 4e-10 s.
        // The shown text must agree exactly.
        EXPECT_NEAR(o.BtnFullStrokeRes->CurNum, time, time * 1e-9);
        EXPECT_EQ(o.EdtFullStrokeRes->text(), shown);
        EXPECT_NE(o.WizRec.WriteFileName.Get(), QString());
        // The reopened case shows the curves the calculation drew.
        EXPECT_GT(SeriesPoints(o.ChartTop), 10);
        EXPECT_GT(SeriesPoints(o.ChartDown), 10);
        EXPECT_TRUE(Messages.isEmpty()) << Messages.join(QLatin1Char(',')).toStdString();
        // Neither of the working files may stay in the program folder once the case is open.
        EXPECT_FALSE(QFile::exists(Path("Temp.ini")));
        EXPECT_FALSE(QFile::exists(DesignWorkCopyName()));
        screen.reset();
        // The next round saves under the same name. With the file gone, that round cannot open
        // this round's case by mistake.
        QFile::remove(file);
    }
}

TEST_F(FrmInterStopTest, RunWithoutItsCurvesSaysSoInsteadOfShowingEmptyCharts)
{
    TFrmInterStop &s = StandardCase();
    Run(s);
    ASSERT_GT(SeriesPoints(s.ChartTop), 10);
    Messages.clear();
    // The order counts: a buffer ignores setData while it is open, so it is closed, emptied and
    // opened again. ShowResultCharts then finds a stream that can be read but holds nothing.
    s.TrendStream.close();
    s.TrendStream.setData(QByteArray());
    s.TrendStream.open(QIODevice::ReadWrite);
    s.ShowResultCharts();
    // The curves drawn by the run must go too, or the charts would contradict the message that
    // there is no trend.
    EXPECT_EQ(SeriesPoints(s.ChartTop), 0);
    EXPECT_EQ(SeriesPoints(s.ChartDown), 0);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0], MessageText(QStringLiteral("TRENDEMPTY")));
    EXPECT_FALSE(Messages[0].isEmpty());
}

// Saves a good case, then damages one entry at a time and expects the file to be refused with a
// single message. Nothing of the case may remain: no state form, no disabled screen and no
// workspace.
TEST_F(FrmInterStopTest, FileWithBadRowsOrTypeIsRefusedAndTheScreenReset)
{
    const QString file = Path("bad.IntStop");
    UseFileUi(file);
    TFrmInterStop &s = StandardCase();
    Run(s);
    ASSERT_TRUE(s.BtnSave_Page3Click());
    screen.reset();
    ASSERT_TRUE(MakeDesignWorkCopy(file));
    TIniFile ini(DesignWorkCopyName(), false);
    // Both damaged files start from this one text, so each has exactly one fault and its message
    // can be put down to it.
    const QString text = ini.Text();
    // A row of 7 names no cylinder, as even the grid of the composition circuit ends at row 5. The
    // other entry gives a circuit type under a name the screen does not know.
    struct TCase
    {
        const char *from, *to, *message;
    } cases[] = {
        {"sgCylinder.Row=0", "sgCylinder.Row=7", "MSG0032"},
        {"SelectType=Cal_Differentpressure", "SelectType=Cal_Other", "MSG0032"},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.from);
        QString changed = text;
        changed.replace(QLatin1String(c.from), QLatin1String(c.to));
        // Makes sure the replacement found its text. Otherwise the good file would be written back
        // and the test would fail later for a reason hard to see.
        ASSERT_NE(changed, text);
        QByteArray bytes = changed.toUtf8();
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        // Design files are stored encrypted. EncryptBuffer changes the bytes in place, so it has
        // to run before they are written.
        EncryptBuffer(bytes);
        f.write(bytes);
        f.close();
        Messages.clear();
        ctrl.NewCase = false;
        screen = std::make_unique<TFrmInterStop>(host.get());
        EXPECT_FALSE(screen->OpenInterStopFile());
        EXPECT_EQ(Messages, QStringList{QLatin1String(c.message)});
        EXPECT_EQ(FrmCalState, nullptr);
        EXPECT_TRUE(screen->isEnabled());
        EXPECT_EQ(screen->Tolm1Workspace, nullptr);
        screen.reset();
    }
}

// A saved case carries the library's input set beside the record. When the two do not belong
// together, the set must be left aside and the result must come from the case's own data; stored
// names with path parts must be replaced by the screen's own.
TEST_F(FrmInterStopTest, StoredDumpOfAnotherCaseIsNotUsedAndForeignNamesAreIgnored)
{
    const QString file = Path("other.IntStop");
    UseFileUi(file);
    TFrmInterStop &s = StandardCase();
    const double time = Run(s);
    ASSERT_TRUE(s.BtnSave_Page3Click());
    screen.reset();
    ASSERT_TRUE(MakeDesignWorkCopy(file));
    TIniFile ini(DesignWorkCopyName(), false);
    QString text = ini.Text();
    // A dump that does not belong to the record, a symbol name and a stem from elsewhere.
    ASSERT_TRUE(text.contains(QStringLiteral("sys_p.ps=600000")));
    // 600000 stands for the supply of 0.5 MPa, so 900000 would be a supply of 0.8 MPa. If the
    // stored set were used all the same, the stroke time would move away from the one saved and
    // the check on it would fail.
    text.replace(QStringLiteral("sys_p.ps=600000"), QStringLiteral("sys_p.ps=900000"));
    text.replace(QStringLiteral("ReversedValue=Valve1"), QStringLiteral("ReversedValue=../../x"));
    // The stem is not known to the test, so the pattern takes whatever follows the equals sign up
    // to the end of the line.
    text.replace(QRegularExpression(QStringLiteral("WriteFileName=[^\\r\\n]*")), QStringLiteral("WriteFileName=../../evil"));
    QByteArray bytes = text.toUtf8();
    EncryptBuffer(bytes);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    Messages.clear();
    ctrl.NewCase = false;
    screen = std::make_unique<TFrmInterStop>(host.get());
    ASSERT_TRUE(screen->OpenInterStopFile()) << Messages.join(QLatin1Char(',')).toStdString();
    // Refilled from the catalogue: the case's own result.
    EXPECT_NEAR(screen->BtnFullStrokeRes->CurNum, time, time * 1e-9);
    EXPECT_EQ(screen->ValvePictureName, QStringLiteral("Valve1"));
    EXPECT_NE(screen->WizRec.WriteFileName.Get(), QStringLiteral("../../evil"));
    EXPECT_FALSE(screen->WizRec.WriteFileName.Get().contains(QLatin1Char('/')));
}

// A stored case of a pressure or composition circuit that the library no
// longer calculates (its stored set changed as a changed library would
// change the run) opens on its conditions with its inputs and models, shows
// no results, says once why, and calculates again from its inputs.
TEST_F(FrmInterStopTest, ACaseThatNoLongerCalculatesOpensWithoutResults)
{
    const QString file = Path("failing.IntStop");
    UseFileUi(file);
    // One entry of the stored set to overwrite, the value that spoils the run, and the code from
    // which RecalculationFailedText makes the expected message.
    struct TCase
    {
        const char *Name;
        const char *Key;
        const char *Value;
        int Code;
    };
    // The first value lets the piston never start, the second allows 0.001 s for a stroke. The
    // standard different-pressure run takes more than 0.05 s, so that time is over long before the
    // stroke ends.
    const TCase cases[] = {
        {"cannot start", "cyl_p.Fs", "1000000", 1},
        {"no stroke end", "simu_p.time_max1", "0.001", 3},
    };
    for (int type : {int(itDifferentPressure), int(itComposition)}) {
        SCOPED_TRACE(type);
        TFrmInterStop &s = StandardCase(type);
        const double time = Run(s);
        const QString stroke = s.CmbStorke_Input->currentText();
        const QString cylinder = s.EdtCylinder->text();
        ASSERT_TRUE(s.BtnSave_Page3Click());
        screen.reset();
        ASSERT_TRUE(MakeDesignWorkCopy(file));
        const QString text = TIniFile(DesignWorkCopyName(), false).Text();
        // Removed here so that the check for a leftover work copy further down sees what the open
        // itself leaves behind.
        QFile::remove(DesignWorkCopyName());
        for (const TCase &c : cases) {
            SCOPED_TRACE(c.Name);
            QString changed = text;
            // The group ties the key to the start of a line, so it cannot match the tail of a
            // longer name, and \1 puts the line break back. The key is escaped because its dot
            // would otherwise match any character. The value is replaced up to the CR or LF, which
            // stays, so the line ends remain as they were.
            changed.replace(
                QRegularExpression(QStringLiteral("(^|\n)%1=[^\r\n]*").arg(QRegularExpression::escape(c.Key))),
                QStringLiteral("\\1%1=%2").arg(QLatin1String(c.Key), QLatin1String(c.Value)));
            ASSERT_NE(changed, text);
            QByteArray bytes = changed.toUtf8();
            EncryptBuffer(bytes);
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(bytes);
            f.close();
            Messages.clear();
            ctrl.NewCase = false;
            screen = std::make_unique<TFrmInterStop>(host.get());
            // Opening answers true although there is no result: the inputs were read and can be
            // used. The failure is told by the message and by the page the screen stops on.
            ASSERT_TRUE(screen->OpenInterStopFile()) << Messages.join(QLatin1Char(',')).toStdString();
            TFrmInterStop &o = *screen;
            EXPECT_EQ(Messages, QStringList{RecalculationFailedText(c.Code)});
            EXPECT_EQ(o.CircuitType, type);
            EXPECT_EQ(o.nbInterStop->currentIndex(), TFrmInterStop::pgConditions);
            EXPECT_EQ(o.CmbStorke_Input->currentText(), stroke);
            EXPECT_EQ(o.EdtCylinder->text(), cylinder);
            EXPECT_TRUE(o.EdtFullStrokeRes->text().isEmpty());
            EXPECT_EQ(SeriesPoints(o.ChartTop), 0);
            EXPECT_FALSE(o.BtnSave_Page3->isEnabled());
            EXPECT_FALSE(o.BtnPrint_Page3->isEnabled());
            EXPECT_TRUE(o.isEnabled());
            EXPECT_EQ(FrmCalState, nullptr);
            EXPECT_FALSE(QFile::exists(Path("Temp.ini")));
            EXPECT_FALSE(QFile::exists(DesignWorkCopyName()));
            EXPECT_FALSE(QFile::exists(ctrl.TrendFilePath(o.WizRec.WriteFileName.Get())));
            // The inputs calculate: the case's own result.
            Messages.clear();
            EXPECT_NEAR(Run(o), time, time * 1e-9);
            EXPECT_TRUE(Messages.isEmpty()) << Messages.join(QLatin1Char(',')).toStdString();
            screen.reset();
        }
    }
}

TEST_F(FrmInterStopTest, IntermediateStopFileWithoutTheLibraryIsRefusedOnce)
{
    const QString file = Path("stop.IntStop");
    UseFileUi(file);
    TFrmInterStop &s = StandardCase();
    Run(s);
    ASSERT_TRUE(s.BtnSave_Page3Click());
    screen.reset();
    ASSERT_TRUE(MakeDesignWorkCopy(file));
    TIniFile ini(DesignWorkCopyName(), false);
    // Changing the type word is enough to make this an intermediate stop case. The folder of this
    // fixture has libTolm1.so but no libTolm.so, which such a case needs.
    QByteArray bytes = ini.Text().replace(QStringLiteral("Cal_Differentpressure"), QStringLiteral("Cal_Intermediastop")).toUtf8();
    EncryptBuffer(bytes);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
    f.close();
    Messages.clear();
    ctrl.NewCase = false;
    screen = std::make_unique<TFrmInterStop>(host.get());
    EXPECT_FALSE(screen->OpenInterStopFile());
    // One message is expected, which names the library; the refusal of the file must not add a
    // second.
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages.first().contains(QStringLiteral("libTolm.so")));
}

// ---------------------------------------------------------------------------
// The intermediate stop against the stand-in library
// ---------------------------------------------------------------------------

namespace {

// Puts the stub into the program folder as libTolm.so once the base class has set the folder up
// and before a screen opens. The link is made here because FrmInterStopTest offers no way to pass
// the withStub choice on to InterStopFixture.
class IntermediateStopTest : public FrmInterStopTest
{
protected:
    IntermediateStopTest() { }
    void SetUp() override
    {
        FrmInterStopTest::SetUp();
        QFile::link(QStringLiteral(CRV_TOLM_STUB), Path("libTolm.so"));
    }
};

}  // namespace

TEST_F(IntermediateStopTest, RunsTwoPassesOnTheStubAndShowsTheStopResults)
{
    TFrmInterStop &s = Open();
    s.SelectCircuitType(itIntermediateStop);
    ASSERT_NE(s.TolmObject, nullptr);
    // Loading the same file twice in a process gives one instance, so the functions resolved here
    // steer and read the very stub that the screen calls.
    QLibrary stub(Path("libTolm.so"));
    ASSERT_TRUE(stub.load());
    using TSetFolder = void (*)(const char *);
    using TSetResult = void (*)(int);
    using TLast = void (*)(TTolmData *, int *);
    auto setFolder = reinterpret_cast<TSetFolder>(stub.resolve("TolmStubSetFolder"));
    auto setResult = reinterpret_cast<TSetResult>(stub.resolve("TolmStubSetResult"));
    auto last = reinterpret_cast<TLast>(stub.resolve("TolmStubLastInput"));
    ASSERT_TRUE(setFolder && setResult && last);
    setFolder((QCoreApplication::applicationDirPath() + QLatin1Char('/')).toUtf8().constData());
    setResult(0);
    s.SelectGridRow(s.sgCylinder, 0);
    s.SelectGridRow(s.sgSpeedCon, 2);
    s.SelectGridRow(s.sgSolenoid, 0);
    s.setProperty("dummy", 0);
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
    // The count is read before the click and subtracted later, so runs the stub may have counted
    // earlier do not matter.
    int runsBefore = 0;
    last(nullptr, &runsBefore);
    Click(s.BtnCalc_Page2);
    ASSERT_EQ(s.nbInterStop->currentIndex(), TFrmInterStop::pgResult) << Messages.join(QLatin1Char(',')).toStdString();
    TTolmData in{};
    int runs = 0;
    last(&in, &runs);
    // One click makes two passes. The stub reports the input of the last call, so N_CAL must read
    // 2 as well.
    EXPECT_EQ(runs - runsBefore, 2);
    EXPECT_EQ(in.simu_p.N_CAL, 2);
    EXPECT_EQ(+in.sys_p.ActionType, 1);
    // The start position went in as its base value (40 mm), in metres.
    EXPECT_DOUBLE_EQ(double(in.sys_p.InterPosition), 0.04);
    EXPECT_DOUBLE_EQ(double(in.sys_p.SensorDelayTime), 0.01);
    EXPECT_DOUBLE_EQ(double(in.sys_p.ps), 600000.0);
    // Lengths go in as metres: the 40 of XD2[]40 arrives as 0.04.
    EXPECT_DOUBLE_EQ(in.cyl_p.D1, 0.04);
    EXPECT_EQ(+in.sys_p.N_tub, 2);
    EXPECT_GT(+in.sol_p.SwithcType, 0);
    EXPECT_TRUE(s.panMove->isVisibleTo(&s));
    EXPECT_NEAR(s.BtnPosition->CurNum, 0.042, 1e-12);
    // Shown in cm and ms, the same start position and sensor time go in as
    // the same base values: "4.00" cm is 40 mm, not 4 mm.
    Click(s.BtnReturn_Page3);
    Click(s.BtnInterStartPos_Input);
    Click(s.BtnInterSensor_Input);
    ASSERT_EQ(s.CmbInterStartPos_Input->currentText(), Dec("4.00"));
    ASSERT_EQ(s.CmbInterSensor_Input->currentText(), Dec("10.0"));
    Click(s.BtnCalc_Page2);
    ASSERT_EQ(s.nbInterStop->currentIndex(), TFrmInterStop::pgResult) << Messages.join(QLatin1Char(',')).toStdString();
    last(&in, &runs);
    EXPECT_DOUBLE_EQ(double(in.sys_p.InterPosition), 0.04);
    EXPECT_DOUBLE_EQ(double(in.sys_p.SensorDelayTime), 0.01);
    EXPECT_GT(SeriesPoints(s.ChartDown), 0);
    EXPECT_FALSE(s.Panel135->isVisibleTo(&s));
    // No quantities, no fitting or quantity heads; the stop conditions shown.
    for (const char *head : {"LblFitting1", "LblQuan", "LblQuan1", "LblFitting2", "LblQuan2", "LblShockAbs_Name"})
        EXPECT_FALSE(s.findChild<QWidget *>(QLatin1String(head))->isVisibleTo(&s)) << head;
    EXPECT_TRUE(s.ediSelCylNum->text().isEmpty());
    EXPECT_TRUE(s.PlInterStop_Disp->isVisibleTo(&s));
    EXPECT_FALSE(s.PlQuick_Disp->isVisibleTo(&s));
    EXPECT_DOUBLE_EQ(s.BtnStartPos_Disp->CurNum, s.BtnInterStartPos_Input->CurNum);
    EXPECT_EQ(s.BtnStartPos_Disp->text(), s.BtnInterStartPos_Input->text());
    EXPECT_FALSE(s.EdtSensorTime_Disp->text().isEmpty());

    // A result of 1 is reported and the page stays.
    Click(s.BtnReturn_Page3);
    setResult(1);
    Messages.clear();
    Click(s.BtnCalc_Page2);
    EXPECT_EQ(s.nbInterStop->currentIndex(), TFrmInterStop::pgConditions);
    EXPECT_EQ(Messages.size(), 1);
    // The stub can stay loaded after this test, so its result is set back to 0 for whoever calls
    // it next.
    setResult(0);
}

// ---------------------------------------------------------------------------
// Web mode: the service calculates the intermediate stop
// ---------------------------------------------------------------------------

TEST_F(FrmInterStopTest, WebModeIntermediateStopComesFromTheService)
{
    QTemporaryDir serviceFiles;
    TTestVEKService service;
    service.FileFolder = serviceFiles.path();
    // Shortens the wait so that a missing answer fails the test within seconds. The setting is not
    // tied to this screen, so the default is put back at the end.
    SetVEKServiceTimeoutMs(3000);
    ctrl.WebMode = true;
    ctrl.Gateway = std::make_unique<TWrapVEKCOM_DML>();
    int login = 0, useProxy = 0;
    QString lang = QStringLiteral("English"), pw, user, port, address;
    ASSERT_TRUE(ctrl.Gateway->ConnectService(service.WsdlUrl(), address, login, useProxy, lang, pw, user, port));

    TFrmInterStop &s = Open();
    s.SelectCircuitType(itIntermediateStop);
    ASSERT_NE(s.TolmObject, nullptr);
    s.SelectGridRow(s.sgCylinder, 0);
    s.SelectGridRow(s.sgSpeedCon, 2);
    s.SelectGridRow(s.sgSolenoid, 0);
    Click(s.BtnNext_Page1);
    Type(s.CmbStorke_Input, QStringLiteral("100"));
    Type(s.CmbSupplyPressure_Input, Dec("0.5"));
    Type(s.CmbPipingRLength, QStringLiteral("1"));
    Type(s.CmbPipingLLength, QStringLiteral("1"));
    s.ApplyPickedModel(pkCylinder, kCylinderXD2_40, QStringLiteral("XD2[SHIJI]40-[STROKE]"), 0, 0, 0);
    s.ApplyPickedModel(pkValve, kValveXV1120, QStringLiteral("XV1120-01"), 0, 0, 0);
    s.ApplyPickedModel(pkSilencer, kSilencerXSN02, QStringLiteral("XSN-02"), 0, 0, 0);
    s.ApplyPickedModel(pkTubeR, kTubeXTN1072, QStringLiteral("XTN1072"), 0, 0, 0);
    s.ApplyPickedModel(pkSpeedConR, kSpeedConXSE0310, QStringLiteral("XSE0310"), 0, 0, 0);
    QString op;
    service.CalcHandler = [&](const QString &name, const QByteArray &, QByteArray &out) {
        op = name;
        // The reply is one leading byte, set to 1, and a block of 212 bytes. The count goes to
        // offset 1 and the position to offset 1 + 172 = 173. memcpy is needed because these
        // offsets are not aligned for an int32_t or a double.
        out = QByteArray(1 + 212, '\0');
        out[0] = 1;
        const int32_t count = 2;
        std::memcpy(out.data() + 1, &count, 4);
        const double position = 0.041;
        std::memcpy(out.data() + 1 + 172, &position, 8);
        QByteArray trend;
        for (int i = 0; i < 2; ++i) {
            // A record is six doubles, 48 bytes, and there are as many records as the count in the
            // reply says. Two of them make the 96 bytes expected in TrendStream below.
            const double rec[6] = {0.01 * i, 0.02 * i, 0.1, 0, 300000, 100000};
            trend.append(reinterpret_cast<const char *>(rec), sizeof rec);
        }
        // The stem is read from the record when the service is called and not when the handler is
        // set, because the file has to carry the name that belongs to this run.
        QFile f(serviceFiles.filePath(s.WizRec.WriteFileName.Get() + QStringLiteral(".dat.dat")));
        f.open(QIODevice::WriteOnly);
        f.write(PackedResult(trend));
        return 0;
    };
    Click(s.BtnCalc_Page2);
    ASSERT_EQ(s.nbInterStop->currentIndex(), TFrmInterStop::pgResult) << Messages.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(op, QStringLiteral("ExecChrstCalc"));
    EXPECT_DOUBLE_EQ(s.BtnPosition->CurNum, 0.041);
    EXPECT_EQ(s.TrendStream.size(), 96);
    // In web mode the trend is held in the stream; no trend file may be left on the local side.
    EXPECT_FALSE(QFile::exists(ctrl.TrendFilePath(s.WizRec.WriteFileName.Get())));
    screen.reset();
    SetVEKServiceTimeoutMs(kDefaultVEKServiceTimeoutMs);
}

// A fitting text holds up to two names with a comma between them, and the parts are numbered from
// 1. A missing part is empty and does not move the other one: ",XR-02" gives nothing for part 1
// and XR-02 for part 2.
TEST(InterStopParts, SplitFittingText)
{
    struct Case
    {
        const char *text, *first, *second;
    };
    const Case cases[] = {{"XJ-01", "XJ-01", ""}, {"XJ-01,XR-02", "XJ-01", "XR-02"}, {"", "", ""}, {",XR-02", "", "XR-02"}};
    for (const Case &c : cases) {
        EXPECT_EQ(TFrmInterStop::SplitFittingText(QString::fromLatin1(c.text), 1), QLatin1String(c.first)) << c.text;
        EXPECT_EQ(TFrmInterStop::SplitFittingText(QString::fromLatin1(c.text), 2), QLatin1String(c.second)) << c.text;
    }
}

// The "Input value" panel lists every condition of the case in its own unit
// button's unit, each side beside its own side's input; a unit click
// reformats the value; the fittings of the ports are chosen and listed.
TEST_F(FrmInterStopTest, ResultPageShowsTheConditionsWithUnitsAndThePartsWithFittings)
{
    TFrmInterStop &s = StandardCase();
    // StandardCase gives both pipes a length of 1. With equal lengths a mix-up of the two sides
    // would go unseen.
    Type(s.CmbPipingLLength, QStringLiteral("2"));
    Run(s);
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join(QLatin1Char(',')).toStdString();
    TUnitManager *u = GolbalCtrl->UnitManager.get();
    // Checks a display button and its field against the input button they mirror: same unit
    // caption, same base value, and a text equal to what the unit manager makes of that base
    // value. A missing unit ends the lambda and not the test, so the remaining pairs are still
    // compared.
    auto expectPair = [&](TSpeedButtonEx *input, TSpeedButtonEx *shown, QLineEdit *edit) {
        SCOPED_TRACE(edit->objectName().toStdString());
        EXPECT_EQ(shown->text(), input->text());
        EXPECT_DOUBLE_EQ(shown->CurNum, input->CurNum);
        const TSinglePop *pop = u->CurrentUnit(shown);
        ASSERT_NE(pop, nullptr);
        EXPECT_EQ(edit->text(), u->FormatValue(*pop, input->CurNum));
        EXPECT_FALSE(edit->text().isEmpty());
    };
    expectPair(s.BtnStorke_Input, s.BtnStroke_Disp, s.EdtStroke_Disp);
    expectPair(s.BtnSupplyPressure_Input, s.BtnSupply_Disp, s.EdtSupply_Disp);
    expectPair(s.BtnAmbientTemp_Input, s.BtnAmbient_Disp, s.EdtAmbient_Disp);
    expectPair(s.BtnLoadMass_Input, s.BtnLoadMass_Disp, s.EdtLoadMass_Disp);
    expectPair(s.BtnMontingAngle_Input, s.BtnMontingAngle_Disp, s.EdtMontingAngle_Disp);
    expectPair(s.BtnPressure_Input, s.BtnPressure_Disp, s.EdtPressure_Disp);
    expectPair(s.sbOpeningSpeedConR, s.BtnSpeedOpeningR_Disp, s.EdtSpeedOpeningR_Disp);
    // Each tube length beside its own side: R is 1, L is 2.
    expectPair(s.BtnPipingRLength, s.BtnPipingLengthR_Disp, s.EdtPipingLengthR_Disp);
    expectPair(s.BtnPipingLLength, s.BtnPipingLengthL_Disp, s.EdtPipingLengthL_Disp);
    EXPECT_NE(s.EdtPipingLengthR_Disp->text(), s.EdtPipingLengthL_Disp->text());
    EXPECT_EQ(s.EdtFrictionType_Disp->text(), s.CmbAppLoadFac_Input->currentText());
    EXPECT_EQ(s.EdtFrictionFactor_Disp->text(), s.CmbFrictionFactor_Input->currentText());
    EXPECT_EQ(s.ediFactorRes1->text(), s.CmbFrictionFactorVal_Input->currentText());
    EXPECT_EQ(s.EdtMoving_Disp->text(), s.rbPushL_Input->text());
    // Transfer: no load force, its button off; the caption of the shown label.
    EXPECT_FALSE(s.BtnLoadFroce_Disp->isEnabled());
    EXPECT_EQ(s.LblLoadFroce_Disp->text(), s.LblLoadForce_Input->text());
    EXPECT_TRUE(s.PlQuick_Disp->isVisibleTo(&s));
    EXPECT_FALSE(s.PlComposition_Disp->isVisibleTo(&s));

    // A click on a display button shows the same value in the next unit.
    TSpeedButtonEx *b = s.BtnPipingLengthR_Disp;
    ASSERT_NE(b->Para, nullptr);
    ASSERT_GT(b->Para->Units.size(), 1u);
    // The click may change the unit index and the text, but not this base value.
    const double base = b->CurNum;
    const int before = b->ItemIndex;
    ctrl.UnitFreedom = true;  // unit switches are free
    Click(b);
    EXPECT_NE(b->ItemIndex, before);
    EXPECT_DOUBLE_EQ(b->CurNum, base);
    EXPECT_EQ(s.EdtPipingLengthR_Disp->text(), u->FormatValue(*u->CurrentUnit(b), base));
    EXPECT_EQ(b->text(), u->UnitCaption(*u->CurrentUnit(b), GolbalCtrl->XMLLan.get()));
    EXPECT_EQ(s.BtnPipingRLength->ItemIndex, before) << "the input keeps its unit";

    // The fittings of the ports, chosen after the run, in the parts list:
    // speed controllers at the cylinder ports, so the valve's two lines take
    // fittings and the cylinder none.
    const TWizRec &w = s.WizRec;
    ASSERT_FALSE(w.JOINTL_VALVE.Get().isEmpty());
    ASSERT_FALSE(w.JOINTR_VALVE.Get().isEmpty());
    EXPECT_EQ(s.ediResSelSolJoin1->text(), TFrmInterStop::SplitFittingText(w.JOINTL_VALVE.Get(), 1));
    EXPECT_EQ(s.ediResSelSolJoin2->text(), TFrmInterStop::SplitFittingText(w.JOINTL_VALVE.Get(), 2));
    // The number covers both lines of the valve: one first fitting on the left and one on the
    // right make 2.
    EXPECT_EQ(s.ediSelSolJoinNum1->text(), QStringLiteral("2"));
    // A line may do without a second fitting, so the expected number is worked out from the record
    // and is 0, 1 or 2. None at all must show as an empty box and not as 0.
    const int second = int(!TFrmInterStop::SplitFittingText(w.JOINTL_VALVE.Get(), 2).isEmpty())
                       + int(!TFrmInterStop::SplitFittingText(w.JOINTR_VALVE.Get(), 2).isEmpty());
    EXPECT_EQ(s.ediSelSolJoinNum2->text(), second ? QString::number(second) : QString());
    EXPECT_TRUE(w.JOINTL_CYLINDER.Get().isEmpty());
    EXPECT_TRUE(s.ediResSelCylJoin1->text().isEmpty());
    EXPECT_TRUE(s.ediSelCylJoinNum1->text().isEmpty());
    EXPECT_TRUE(s.findChild<QLabel *>(QStringLiteral("LblFitting1"))->isVisibleTo(&s));
    // The record may name no fitting for the speed controller, and then there is nothing to
    // compare. If it names one, the number is 1 because this is the right side alone.
    if (!w.JOINTR_SPECON.Get().isEmpty()) {
        EXPECT_EQ(s.ediResSelFlowJoin1->text(), TFrmInterStop::SplitFittingText(w.JOINTR_SPECON.Get(), 1));
        EXPECT_EQ(s.ediSelFlowJoinNum1->text(), QStringLiteral("1"));
    }
}

// A composition circuit lists its conductances and critical pressure ratios.
// The regulator's place in the record is its row in the regulator grid: row
// 0 the rod side (1), any other row the head side (2), whatever the code.
// R03 alone under C01 and R04 are offered by the composition circuit only,
// whose run does not read the place.
TEST_F(FrmInterStopTest, RegulatorPositionFollowsTheRegulatorRow)
{
    struct TRow
    {
        int type, cylinderRow, regulatorRow;
        const char *cylinder, *regulator;
        int position;
    };
    const TRow rows[] = {
        {itDifferentPressure, 0, 0, "C03", "R02", 1}, {itDifferentPressure, 0, 1, "C03", "R03", 2},
        {itComposition, 0, 0, "C01", "R03", 1},       {itComposition, 1, 0, "C02", "R02", 1},
        {itComposition, 2, 0, "C03", "R02", 1},       {itComposition, 2, 1, "C03", "R03", 2},
        {itComposition, 2, 2, "C03", "R04", 2},
    };
    for (const TRow &r : rows) {
        SCOPED_TRACE(std::string(r.cylinder) + "+" + r.regulator);
        // The old screen goes first, so that Open does not build the next one beside it in the
        // same host.
        screen.reset();
        TFrmInterStop &s = Open();
        if (r.type == itComposition)
            QTest::mouseClick(s.ImgComponent, Qt::LeftButton);
        Click(s.BtnNext_SelectType);
        s.SelectGridRow(s.sgCylinder, r.cylinderRow);
        s.SelectGridRow(s.sgReducedPre, r.regulatorRow);
        Click(s.BtnNext_Page1);
        // What a row means depends on the circuit and, for the regulator, on the cylinder. The
        // codes are checked first, since a position found for some other part would prove nothing.
        ASSERT_EQ(s.CircuitCodes.Cylinder, QLatin1String(r.cylinder));
        ASSERT_EQ(s.CircuitCodes.Regulator, QLatin1String(r.regulator));
        // The record is cleared and filled directly, without models or a run, because the position
        // depends on the grid choice alone. Under C03, for example, R02 in row 0 gives 1 and R04
        // in row 2 gives 2.
        s.ResetCalcRecord();
        s.BuildCalcInput();
        EXPECT_EQ(+s.WizRec.RegulatorPosition, r.position);
        EXPECT_EQ(+s.WizRec.flag_DorC, r.type == itComposition ? 2 : 1);
    }
}

TEST_F(FrmInterStopTest, CompositionResultShowsConductancesAndCriticalRatios)
{
    TFrmInterStop &s = StandardCase(itComposition);
    Type(s.CmbCondLeft_Input, QStringLiteral("2"));
    Type(s.CmbCriticalLeft_Input, Dec("0.3"));
    Run(s);
    EXPECT_TRUE(s.PlComposition_Disp->isVisibleTo(&s));
    EXPECT_FALSE(s.PlPressure_Disp->isVisibleTo(&s));
    EXPECT_EQ(s.EdtCriticalLeft_Disp->text(), s.CmbCriticalLeft_Input->currentText());
    EXPECT_EQ(s.EdtCriticalRight_Disp->text(), s.CmbCriticalRight_Input->currentText());
    // Whether the left conductance can be entered depends on the circuit, and the display must
    // follow it. An enabled box shows its value, a disabled one leaves the field empty, so that no
    // number stands there that the user could not have entered.
    EXPECT_EQ(s.BtnConductanceLeft_DIsp->isEnabled(), s.CmbCondLeft_Input->isEnabledTo(&s));
    if (s.CmbCondLeft_Input->isEnabledTo(&s)) {
        EXPECT_DOUBLE_EQ(s.BtnConductanceLeft_DIsp->CurNum, s.BtnCondLeft_Input->CurNum);
        EXPECT_FALSE(s.EdtConductanceLeft_DIsp->text().isEmpty());
    } else {
        EXPECT_TRUE(s.EdtConductanceLeft_DIsp->text().isEmpty());
    }
}

// The circuit picture paints pneumatic symbols on the pipes: a speed
// controller's check valve beside the right pipe, nothing there without one.
TEST_F(FrmInterStopTest, CircuitPictureHasSymbolsOnThePipes)
{
    TFrmInterStop &s = Open();
    Click(s.BtnNext_SelectType);
    // Counts dark pixels in a strip 21 wide and 50 high beside the right pipe. The strip begins at
    // x 209 so that the pipe itself stays out of it; otherwise the count without a speed
    // controller could not be 0.
    auto darkBesideRightPipe = [&] {
        const QImage img = OwnPictureOf(s.ImaCircuit_Page1).toImage();
        int dark = 0;
        for (int y = 90; y < 140; ++y)
            for (int x = 209; x < 230; ++x)
                dark += qGray(img.pixel(x, y)) < 128;
        return dark;
    };
    // Rows are looked up by code, so the test does not depend on their order in the grid. A code
    // that is not offered gives -1 and stops the test below.
    const int none = int(s.SpeedControllerCodes.indexOf(QStringLiteral("S01")));
    const int both = int(s.SpeedControllerCodes.indexOf(QStringLiteral("S02")));
    ASSERT_GE(none, 0);
    ASSERT_GE(both, 0);
    s.SelectGridRow(s.sgSpeedCon, none);
    EXPECT_EQ(darkBesideRightPipe(), 0);
    s.SelectGridRow(s.sgSpeedCon, both);
    EXPECT_GT(darkBesideRightPipe(), 10);
    // The valve lies flat under the pipes, with its ports on x 142 and 166.
    const QImage img = OwnPictureOf(s.ImaCircuit_Page1).toImage();
    EXPECT_LT(qGray(img.pixel(142, 252)), 128);
    EXPECT_LT(qGray(img.pixel(166, 252)), 128);
}

// Each row of the cylinder grid draws the cylinder it names in the circuit
// picture: a spring for a single-acting one, a rod on both sides for a
// double rod, and so on.
TEST_F(FrmInterStopTest, CircuitPictureDrawsTheCylinderItsRowNames)
{
    TFrmInterStop &s = Open();
    QTest::mouseClick(s.ImgComponent, Qt::LeftButton);
    Click(s.BtnNext_SelectType);
    ASSERT_EQ(s.sgCylinder->rowCount(), 6);
    // The composition circuit opens with row 2 already selected, so that row comes last and each
    // pick in the loop is a real change of row.
    for (int r : {0, 1, 3, 4, 5, 2}) {
        TCylinderProbe probe;
        s.SelectGridRow(s.sgCylinder, r);
        ASSERT_FALSE(probe.Seen.empty()) << "row " << r;
        // The last drawing counts, as it is the one that stays in the picture; a single pick may
        // draw more than once.
        const TCylinderDrawn &d = probe.Seen.back();
        EXPECT_EQ(d.Code, s.CylinderCodes.value(r));
        ExpectDrawnAsNamed(d, s.sgCylinder->item(r, 0)->text(), s.sgCylinder->item(r, 1)->text());
        if (const QString dir = qEnvironmentVariable("CRV_SCREENSHOT_DIR"); !dir.isEmpty())
            OwnPictureOf(s.ImaCircuit_Page1).save(dir + QStringLiteral("/special_cylinder_%1.png").arg(d.Code));
        // The single-acting cylinder's port is the pipe that is not capped.
        if (d.Code == QLatin1String("C01")) {
            EXPECT_TRUE(d.PortRight && !d.PortLeft);
        }
        if (d.Code == QLatin1String("C02")) {
            EXPECT_TRUE(d.PortLeft && !d.PortRight);
        }
    }
}

// The demo case against its fixture: saved today's bytes, opened with
// today's shown values, saved again unchanged.
TEST_F(FrmInterStopTest, DemoCaseKeepsItsDesignFile)
{
    const TFixtureDecimalPoint point;
    const QString name = QStringLiteral("interstop.IntStop.txt");
    // Three files take part: made is saved from a fresh run, kept is built from the fixture, and
    // again is saved after kept was opened. Comparing both saved files with the fixture shows a
    // change in calculating as well as one in reading and writing back.
    UseFileUi(Path("made.IntStop"));
    {
        TFrmInterStop &s = StandardCase();
        Run(s);
        ASSERT_TRUE(s.BtnSave_Page3Click());
        ExpectSavedAsFixture(Path("made.IntStop"), name);
    }
    screen.reset();
    ctrl.NewCase = false;
    // One name answers both the save and the open question, so the interface is replaced before
    // each step that needs another file.
    UseFileUi(ScrambledFixture(name, Path("kept.IntStop")));
    screen = std::make_unique<TFrmInterStop>(host.get());
    ASSERT_TRUE(screen->OpenInterStopFile()) << Messages.join(QLatin1Char(',')).toStdString();
    TFrmInterStop &o = *screen;
    EXPECT_EQ(o.nbInterStop->currentIndex(), TFrmInterStop::pgResult);
    // The case's own values.
    EXPECT_EQ(o.CircuitType, itDifferentPressure);
    EXPECT_DOUBLE_EQ(o.BtnSupplyPressure_Input->CurNum, 0.5);
    EXPECT_DOUBLE_EQ(double(o.WizRec.pr), 0.3);
    EXPECT_EQ(o.EdtCylinder->text(), QStringLiteral("XD2[]40-100"));
    // Compares what the opened screen shows before it is saved again, so a value lost in opening
    // is found here and not first in the written file.
    ExpectShownAsFixture(&o, name);
    UseFileUi(Path("again.IntStop"));
    ASSERT_TRUE(o.BtnSave_Page3Click());
    ExpectSavedAsFixture(Path("again.IntStop"), name, true);
}

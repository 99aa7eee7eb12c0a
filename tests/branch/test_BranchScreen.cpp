#include "BranchDemoRows.h"
#include "CylinderProbe.h"
#include "ProgramFolderFixture.h"
#include "QueuedClicks.h"
#include "SIRQView.h"
#include "UComponentUnit.h"
#include "HostileFiles.h"
#include "UDesignFile.h"
#include "FileEncrypt.h"
#include "UFrmBranch.h"
#include "UCushionPage.h"
#include "UFrmShockSelect.h"
#include "UInputNum.h"
#include "UListPanel.h"
#include "UMessageText.h"
#include "UUnitManager.h"
#include "UXMLLan.h"
#include "UWrapCOMDM_ICOM.h"
#include "VEKWebService_qpwIntf.h"
#include "TestVEKService.h"
#include "UBranchComm.h"
#include "DesignFixture.h"
#include "DesignFileGenerator.h"
#include "RecordLimits.h"
#include "TiedBoxEdit.h"

#include <QApplication>
#include <QChartView>
#include <QComboBox>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

#include <cstring>
#include <memory>

#include <zlib.h>

namespace {

class BranchScreen : public ProgramFolderFixture
{
protected:
    BranchScreen() : ProgramFolderFixture({QStringLiteral("libSirq.so")}) {}
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        SetMessageDlgHook([this](const QString &msg, const QString &, TMsgDlgType, TMsgDlgButtons) {
            Messages << msg;
            return answer;
        });
    }
    void TearDown() override
    {
        screen.reset();
        ProgramFolderFixture::TearDown();
    }

    // A screen at the program's window size, six cylinders on a chain, on
    // its first common code page.
    void ShowSixOnTheCodePage()
    {
        screen = std::make_unique<TFrmBranch>();
        TFrmBranch &f = *screen;
        f.resize(1012, 685);
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        f.speCylNum->setValue(6);
        QTest::mouseClick(f.RbMultiPoint, Qt::LeftButton);
        QTest::mouseClick(f.sbCylNumNext, Qt::LeftButton);
        ASSERT_EQ(f.NbInputPage->currentIndex(), 0) << "Common 1";
    }

    // New case on the screen: count, branch type, "Next", "Next".
    TFrmBranch &NewCase(int n, int type)
    {
        screen = std::make_unique<TFrmBranch>();
        screen->resize(1000, 800);
        screen->speCylNum->setValue(n);
        QTest::mouseClick(type == 1 ? screen->RbOnePoint : screen->RbMultiPoint, Qt::LeftButton);
        QTest::mouseClick(screen->sbCylNumNext, Qt::LeftButton);
        EXPECT_EQ(screen->nbBranch->currentIndex(), 1);
        QTest::mouseClick(screen->BtnNext_Input, Qt::LeftButton);
        EXPECT_EQ(screen->NbInputPage->currentIndex(), 1) << "Common 2";
        return *screen;
    }

    // Models of the common part and of every cylinder, as the picker's OK gives them.
    void PickModels(TFrmBranch &f)
    {
        f.ApplyPickedModel(f.SbSolenoidValue, QStringLiteral("XV1120-01"), kValve, 0, false);
        f.ApplyPickedModel(f.SbSilencer, QStringLiteral("XSN-01"), kSilencer, 0, false);
        if (f.Case.BranchType == 1)
            f.ApplyPickedModel(f.SbConfR, QStringLiteral("XTN0857"), kCommonTube, -1, false);
        for (int i = 0; i < f.Case.CylinderNum; ++i) {
            QTest::mouseClick(f.Btn[std::size_t(i)], Qt::LeftButton);
            ASSERT_EQ(f.Case.CurSelectNum, i);
            ASSERT_EQ(f.NbInputPage->currentIndex(), 3) << "Cyl 2";
            f.ApplyPickedModel(f.SbCylinder, QStringLiteral("XD2-20"), kCylinder, 0, false);
            f.ApplyPickedModel(f.SbConPipingR, QStringLiteral("XTN0640"), kTube, -1, false);
            f.ApplyPickedModel(f.SbSpeedConR, QStringLiteral("XSE0106"), kSpeed, 0, false);
        }
    }

    // The case shown at the program's size, its models picked and calculated:
    // the common result page.
    void CalculatedAtProgramSize(TFrmBranch &f)
    {
        f.resize(1012, 685);
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        PickModels(f);
        QTest::mouseClick(f.BtnCalNext_Input, Qt::LeftButton);
        ASSERT_EQ(f.PageIndex(), 3) << Messages.join('\n').toStdString();
    }

    // The tube lengths (m) of the selected cylinder, typed in the boxes' units.
    void TypeTubeLength(TFrmBranch &f, double metres)
    {
        for (auto [box, button] : {std::pair{f.CmbLengthR, f.SbLengthR}, std::pair{f.CmbLengthL, f.SbLengthL}}) {
            const TSinglePop *pop = ctrl.UnitManager->CurrentUnit(button);
            ASSERT_NE(pop, nullptr);
            box->setEditText(ctrl.UnitManager->FormatValue(*pop, metres * 1000.0));
        }
    }

    double StrokeTime(int i) const { return screen->Case.Res[std::size_t(i)].RES_STROKETIME; }

    std::unique_ptr<TFrmBranch> screen;
    int answer = mrYes;
};

// The individual page of cylinder 3 (3 m tubes) after a run: every display
// field titled and filled, each value in its unit button's unit, and the
// model panels in the order of a one-point circuit.
void ExpectIndividualInputsShown(TFrmBranch &f)
{
    ASSERT_EQ(f.Case.CurSelectNum, 2);
    const TWizRec &r = f.Case.Wiz[2];
    TUnitManager *u = GolbalCtrl->UnitManager.get();
    auto shown = [&](TSpeedButtonEx *b, QLineEdit *e, double base, const QString &caption) {
        SCOPED_TRACE(e->objectName().toStdString());
        EXPECT_EQ(b->text(), caption);
        EXPECT_FALSE(b->text().isEmpty());
        EXPECT_TRUE(b->isEnabled());
        EXPECT_DOUBLE_EQ(b->CurNum, base);
        const TSinglePop *pop = u->CurrentUnit(b);
        ASSERT_NE(pop, nullptr);
        EXPECT_EQ(e->text(), u->FormatValue(*pop, base));
    };
    shown(f.SbStroke_disp, f.EdtStroke_disp, r.STROKE, f.sbStroke->text());
    shown(f.SbLoadMass_disp, f.EdtLoadMass_disp, r.WEIGHT, f.sbLoadmass->text());
    shown(f.SbLoadForce_disp, f.EdtLoadForce_disp, r.POWER, f.sbLoadForce->text());
    shown(f.SbMountionangle_disp, f.EdtMountionangle_disp, r.ANGLE, f.SbMountionangle->text());
    shown(f.SbLengthR_disp, f.EdtLengthR_disp, 3000.0, f.SbLengthR->text());
    shown(f.SbLengthL_disp, f.EdtLengthL_disp, 3000.0, f.SbLengthL->text());
    // Common values are copies of the input page's pairs.
    const std::tuple<TSpeedButtonEx *, QLineEdit *, TSpeedButtonEx *, QComboBox *> copies[] = {
        {f.SbConfROpening_disp, f.EdtConfROpening_disp, f.sbConfLengthR, f.CmbConfLengthR},
        {f.SbConcPress_disp, f.EdtConcPress_disp, f.SbPress, f.CmbPress},
        {f.SbCommonAmbientTemp_disp, f.EdtCommonAmbientTemp_disp, f.SbAmbientTemp, f.CmbAmbientTemp}};
    for (const auto &[b, e, from, box] : copies) {
        EXPECT_EQ(b->text(), from->text()) << b->objectName().toStdString();
        EXPECT_EQ(b->ItemIndex, from->ItemIndex);
        EXPECT_EQ(e->text(), box->currentText());
    }
    EXPECT_FALSE(f.EdtConcPress_disp->text().isEmpty());
    const std::pair<QLineEdit *, QString> models[] = {
        {f.EdtCyinder_Disp, r.LOD_CYLINDER.Get()},   {f.EdtPipingR_disp, r.LOD_TUBE.Get()},
        {f.EdtSpeedR_disp, r.LOD_SPDCONT_R.Get()},   {f.EdtConfR_disp, f.EdtConfR->text()},
        {f.EdtSolenoidValue_disp2, f.Case.Pub.LOD_VALVE.Get()}, {f.EdtSilencer_disp2, f.Case.Pub.LOD_SILENCER.Get()}};
    for (const auto &[e, model] : models) {
        EXPECT_FALSE(model.isEmpty()) << e->objectName().toStdString();
        EXPECT_EQ(e->text(), model) << e->objectName().toStdString();
    }
    EXPECT_EQ(f.EdtManifold_disp->text(), f.EdtManifold->text());
    EXPECT_EQ(f.EdtMoveDirection_disp->text(), r.PUSH_PULL ? f.rbPush->text() : f.rbPull->text());
    EXPECT_EQ(f.EdtApplication_disp->text(), f.CmbApplication->itemText(r.USE));
    EXPECT_FALSE(f.EdtApplication_disp->text().isEmpty());
    EXPECT_FALSE(f.EdtFrictionfactor_disp->text().isEmpty());
    EXPECT_FALSE(f.EdtFrictionfactor1_disp->text().isEmpty());
    for (QLabel *l : f.NbResult->widget(0)->findChildren<QLabel *>())
        EXPECT_FALSE(l->text().isEmpty()) << l->objectName().toStdString();

    // Read from the top: individual part (cylinder, speed controllers, tubes,
    // shock absorber), then the common part (valve and silencer, common tubes).
    QLayout *column = f.PlModelPanels->layout();
    const QFrame *order[] = {f.PlModelNumberIndividual, f.Panel155, f.Panel20, f.Panel19,
                             f.Panel17, f.PlModelNumberCommon, f.Panel153, f.Panel4};
    for (int k = 0; k < 8; ++k)
        EXPECT_EQ(column->indexOf(order[k]), k) << order[k]->objectName().toStdString();
}

TDesignFileUi FileUi(const QString &path, QStringList &shown)
{
    TDesignFileUi ui;
    ui.AskSaveName = [path](const QString &) { return path; };
    ui.AskOpenName = [path](const QString &) { return path; };
    ui.ConfirmOverwrite = [](const QString &) { return true; };
    ui.ShowMessage = [&shown](const QString &key) { shown << key; };
    ui.ShowMessageValues = [&shown](const QString &key, const QStringList &values) {
        shown << key + ':' + values.join(',');
    };
    return ui;
}

}  // namespace

// One calculated one-point case carries the run, the tube effect, the save
// and the reopening.
// Each row of the cylinder-type grid draws the cylinder it names in the
// circuit picture, pushing to the left and mirrored for the push to the
// right: a spring for a single-acting one, a rod on both sides for a double
// rod, and so on.
TEST_F(BranchScreen, CircuitPictureDrawsTheCylinderItsRowNames)
{
    TFrmBranch &f = NewCase(2, 1);
    // The common models first, then the first cylinder.
    f.ApplyPickedModel(f.SbSolenoidValue, QStringLiteral("XV1120-01"), kValve, 0, false);
    f.ApplyPickedModel(f.SbSilencer, QStringLiteral("XSN-01"), kSilencer, 0, false);
    f.ApplyPickedModel(f.SbConfR, QStringLiteral("XTN0857"), kCommonTube, -1, false);
    QTest::mouseClick(f.Btn[0], Qt::LeftButton);
    ASSERT_EQ(f.Case.CurSelectNum, 0) << Messages.join('\n').toStdString();
    ASSERT_EQ(f.sgCylinderType->rowCount(), 6);
    for (bool push : {true, false}) {
        QTest::mouseClick(push ? f.rbPush : f.rbPull, Qt::LeftButton);
        ASSERT_EQ(f.Case.Sel().PUSH_PULL != 0, push);
        for (int r : {0, 1, 3, 4, 5, 2}) {
            TCylinderProbe probe;
            f.sgCylinderType->setCurrentCell(r, 0);
            ASSERT_EQ(f.Case.Sel().CYLINDER_CTG.Get(), QStringLiteral("C0%1").arg(r + 1));
            // A redraw places both cylinders, the selected one first.
            ASSERT_GE(probe.Seen.size(), 2u) << "row " << r;
            const TCylinderDrawn &d = probe.Seen[probe.Seen.size() - 2];
            SCOPED_TRACE(push ? "push" : "pull");
            // The mirrored symbol of a guided cylinder is the plain one.
            ExpectDrawnAsNamed(d, f.sgCylinderType->item(r, 0)->text(), f.sgCylinderType->item(r, 1)->text(), push);
            if (const QString dir = qEnvironmentVariable("CRV_SCREENSHOT_DIR"); !dir.isEmpty())
                f.imaBranchCircuit->pixmap().copy(0, 40, 290, 260).save(
                    dir + QStringLiteral("/branch_cylinder_%1_%2.png").arg(d.Code, push ? "push" : "pull"));
            if (d.Code != QLatin1String("C04") && d.Code != QLatin1String("C06")) {
                EXPECT_EQ(d.RodLeft, push) << "the rod points where it pushes";
            }
            // The port of a single-acting cylinder is its pipe that is not capped.
            const auto [plugL, plugR] = std::pair{!d.PortLeft, !d.PortRight};
            if (r <= 1) {
                const bool c01 = r == 0;
                EXPECT_EQ(plugL, push ? c01 : !c01);
                EXPECT_EQ(plugR, push ? !c01 : c01);
            }
        }
    }
}

TEST_F(BranchScreen, OnePointCircuitRunsSavesAndReopens)
{
    TFrmBranch &f = NewCase(3, 1);
    PickModels(f);
    ASSERT_EQ(+f.Case.Pub.TUBER_ID, kCommonTube) << "the first common tube pick fills both sides";
    ASSERT_EQ(+f.Case.Pub.TUBEL_ID, kCommonTube);
    ASSERT_EQ(+f.Case.Wiz[2].SelectSPD_LID, kSpeed) << "the first speed-controller pick fills both sides";
    QTest::mouseClick(f.BtnCalNext_Input, Qt::LeftButton);
    ASSERT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
    ASSERT_EQ(f.nbBranch->currentIndex(), 3) << "Common Result";
    ASSERT_GT(StrokeTime(0), 0.0);
    EXPECT_NEAR(StrokeTime(1), StrokeTime(0), StrokeTime(0) * 1e-3) << "equal cylinders, equal times";
    EXPECT_NEAR(StrokeTime(2), StrokeTime(0), StrokeTime(0) * 1e-3);
    EXPECT_FALSE(f.Case.Series.isEmpty());
    EXPECT_FALSE(QFile::exists(ctrl.TrendFilePath(f.Case.Wiz[0].WriteFileName.Get()))) << "trend file read and gone";

    // A 3 m tube on cylinder 3 makes it the slowest.
    const double before = StrokeTime(2);
    QTest::mouseClick(f.BtnReturn_Result, Qt::LeftButton);
    QTest::mouseClick(f.Btn[2], Qt::LeftButton);
    TypeTubeLength(f, 3.0);
    EXPECT_DOUBLE_EQ(double(f.Case.Wiz[2].LENGTH_R), 3.0);
    QTest::mouseClick(f.BtnCalNext_Input, Qt::LeftButton);
    ASSERT_EQ(f.nbBranch->currentIndex(), 3);
    EXPECT_GT(StrokeTime(2), before * 1.02);
    EXPECT_GT(StrokeTime(2), StrokeTime(0));

    // Individual result and cushion check of the selected cylinder.
    QTest::mouseClick(f.BtnToChrst_Result, Qt::LeftButton);
    EXPECT_EQ(f.nbBranch->currentIndex(), 4);
    EXPECT_FALSE(f.ResultEdits[0]->text().isEmpty());
    ExpectIndividualInputsShown(f);

    // Save and open again: same records, units and results.
    const QString path = dir.filePath(QStringLiteral("case.Bra"));
    QStringList shown;
    ASSERT_TRUE(f.SaveBranchFile(FileUi(path, shown)));
    EXPECT_FALSE(QFile::exists(Path("Temp.tmp")));
    const TBranchCase saved = f.Case;
    screen.reset();
    screen = std::make_unique<TFrmBranch>();
    ASSERT_TRUE(screen->OpenBranchFile(FileUi(path, shown))) << shown.join(',').toStdString();
    // The readable work copy of the case stays nowhere.
    EXPECT_FALSE(QFileInfo::exists(Path("Temp.ini")));
    EXPECT_FALSE(QFileInfo::exists(DesignWorkCopyName()));
    const TBranchCase &back = screen->Case;
    ASSERT_EQ(back.CylinderNum, 3);
    for (int i = 0; i < 3; ++i) {
        TWizRec a = saved.Wiz[std::size_t(i)], b = back.Wiz[std::size_t(i)];
        a.WriteFileName.Clear();
        b.WriteFileName.Clear();
        EXPECT_EQ(WizRecToBytes(a), WizRecToBytes(b)) << i;
        EXPECT_EQ(back.ButtonName[std::size_t(i)].Caption, saved.ButtonName[std::size_t(i)].Caption);
        EXPECT_NEAR(double(back.Res[std::size_t(i)].RES_STROKETIME), double(saved.Res[std::size_t(i)].RES_STROKETIME),
                    1e-9)
            << i;
    }
    EXPECT_EQ(screen->nbBranch->currentIndex(), 3);
    EXPECT_EQ(screen->EdtSolenoidValue->text(), saved.Pub.LOD_VALVE.Get().isEmpty() ? QString() : back.Pub.LOD_VALVE.Get());

    // An adjustable silencer keeps its opening input after the opening.
    ASSERT_TRUE(Exec(QStringLiteral("UPDATE M_SIL SET OPEN_SWICH=1 WHERE ID=%1").arg(kSilencer)));
    screen.reset();
    screen = std::make_unique<TFrmBranch>();
    ASSERT_TRUE(screen->OpenBranchFile(FileUi(path, shown)));
    EXPECT_TRUE(screen->CmbOpeningSilencer->isEnabledTo(screen.get()));

    // A file whose catalogue rows no longer read fails its re-run with a reason.
    Messages.clear();
    ASSERT_TRUE(Exec(QStringLiteral("DROP TABLE M_SPECON")));
    screen.reset();
    screen = std::make_unique<TFrmBranch>();
    EXPECT_FALSE(screen->OpenBranchFile(FileUi(path, shown)));
    EXPECT_TRUE(Messages.contains(MessageText(QStringLiteral("ERRMSG999")))) << Messages.join('\n').toStdString();
}

// Clicks queued while the circuit calculates reach no window; the run's
// results arrive whole.
TEST_F(BranchScreen, InputQueuedDuringTheRunIsRefused)
{
    TFrmBranch &f = NewCase(2, 1);
    PickModels(f);
    TStandInShell shell;
    {
        TQueuedClicks queued(&f, shell.Targets());
        QTest::mouseClick(f.BtnCalNext_Input, Qt::LeftButton);
        EXPECT_GE(queued.Runs, 1);
        EXPECT_TRUE(queued.ScreenRunning);
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(shell.Clicks, 0);
    ASSERT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
    EXPECT_EQ(f.nbBranch->currentIndex(), 3) << "Common Result";
    EXPECT_GT(StrokeTime(0), 0.0);
    EXPECT_GT(StrokeTime(1), 0.0);
    EXPECT_FALSE(f.Case.Series.isEmpty());
}

TEST_F(BranchScreen, ChainedCircuitFeedsTheNearestCylinderFirst)
{
    TFrmBranch &f = NewCase(3, 2);
    EXPECT_EQ(f.LastCommonSetIndex, -1) << "a new case starts without a segment history";
    PickModels(f);
    EXPECT_EQ(+f.Case.Wiz[0].SelectPubTubeID, kTube) << "the stretch of cylinder 1 came with its first tube";
    EXPECT_EQ(+f.Case.Wiz[2].SelectPubTubeID, 0) << "the last cylinder has no stretch";
    QTest::mouseClick(f.BtnCalNext_Input, Qt::LeftButton);
    ASSERT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
    ASSERT_EQ(f.nbBranch->currentIndex(), 3);
    EXPECT_LT(StrokeTime(0), StrokeTime(1));
    EXPECT_LT(StrokeTime(0), StrokeTime(2));

    // Hand-over of cylinder 1 to the shock absorber screen and back.
    QTest::mouseClick(f.BtnToChrst_Result, Qt::LeftButton);
    QTest::mouseClick(f.BtnResultSelect[0], Qt::LeftButton);
    ASSERT_EQ(f.Case.CurSelectNum, 0);
    QTest::mouseClick(f.BtnToShock_Individual, Qt::LeftButton);
    ASSERT_NE(f.ShockScreen, nullptr);
    EXPECT_TRUE(f.isEnabled());
    const QTableWidgetItem *first = f.ShockScreen->sgAbsResult->item(0, 0);
    if (first && !first->text().isEmpty()) {
        EXPECT_EQ(f.nbBranch->currentIndex(), 5);
        f.ShockScreen->sgAbsResult->setCurrentCell(0, 0);
        f.ReturnFromShockScreen();
        EXPECT_EQ(f.nbBranch->currentIndex(), 4);
        EXPECT_EQ(f.Case.Wiz[0].LOD_SHOCKABS.Get(), first->text().left(50));
        EXPECT_EQ(+f.Case.Wiz[0].SelectShockAbs, f.ShockScreen->ResultIds.value(0).toInt());
    } else {
        EXPECT_EQ(f.nbBranch->currentIndex(), 4) << "no absorber: the page stays";
    }
    Messages.clear();

    // A run whose fill fails names the missing table and ends with the
    // general error.
    Messages.clear();
    ASSERT_TRUE(Exec(QStringLiteral("DROP TABLE M_TUBE")));
    EXPECT_EQ(f.RunCalculation(), kBranchFillFailed);
    EXPECT_EQ(Messages, (QStringList{MessageText(QStringLiteral("MSGCATALOGUETABLE")).arg(QStringLiteral("M_TUBE")),
                                     MessageText(QStringLiteral("ERRMSG999"))}));
}

TEST_F(BranchScreen, RunWithoutResultIsReported)
{
    TFrmBranch &f = NewCase(2, 1);
    PickModels(f);
    ASSERT_TRUE(Exec(QStringLiteral("UPDATE M_Calcbasepara SET dt0=0")));
    Messages.clear();
    const int code = f.RunCalculation();
    EXPECT_EQ(code, kSirqResultInvalid);
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_EQ(Messages[0], MessageText(QStringLiteral("MSGMANIFOLDNORESULT")).arg(code));
    EXPECT_EQ(f.nbBranch->currentIndex(), 1) << "the screen stays on its page";
    // The library opened the run's trend file before it refused the inputs.
    const QString trend = ctrl.TrendFilePath(f.Case.Wiz[0].WriteFileName.Get());
    ASSERT_FALSE(trend.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(trend));
}

TEST_F(BranchScreen, AddCopyDragAndDelete)
{
    TFrmBranch &f = NewCase(4, 1);
    PickModels(f);
    ASSERT_EQ(f.Case.CurSelectNum, 3);
    f.Case.Sel().STROKE = 321;
    f.Case.Sel().CylName.Set(QStringLiteral("fourth"));
    f.AskCylinderCount = [](int current) { return current + 3; };
    QTest::mouseClick(f.BtnAdd_Input, Qt::LeftButton);
    ASSERT_EQ(f.Case.CylinderNum, 7);
    for (int i = 4; i < 7; ++i)
        EXPECT_EQ(WizRecToBytes(f.Case.Wiz[std::size_t(i)]), WizRecToBytes(f.Case.Wiz[3])) << i;
    EXPECT_TRUE(f.Btn[6]->isEnabled());
    EXPECT_FALSE(f.Btn[7]->isEnabled());
    EXPECT_EQ(f.Picture.width(), 7 * 176 + 92);

    // A click in the picture selects the column under it.
    QTest::mouseClick(f.imaBranchCircuit, Qt::LeftButton, {}, QPoint(255, 200));
    EXPECT_EQ(f.Case.CurSelectNum, 1);
    EXPECT_TRUE(f.Btn[1]->isChecked());

    // Drag cylinder 1's column onto cylinder 2: press, move, release on the handle.
    QTest::mouseClick(f.Btn[0], Qt::LeftButton);
    f.Case.Sel().STROKE = 55;
    ASSERT_EQ(f.Case.CurSelectNum, 0);
    QWidget *handle = f.ImaLockPos;
    const QPoint grab(40, 100), drop(40 + 200, 100);
    QMouseEvent press(QEvent::MouseButtonPress, grab, handle->mapToGlobal(grab), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &press);
    QMouseEvent move(QEvent::MouseMove, drop, handle->mapToGlobal(drop), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, drop, handle->mapToGlobal(drop), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(handle, &release);
    ASSERT_EQ(Messages, QStringList{MessageText(QStringLiteral("MSG0058")).arg(2)});
    EXPECT_EQ(f.Case.CurSelectNum, 1) << "the target is selected";
    EXPECT_EQ(double(f.Case.Wiz[1].STROKE), 55.0);

    // Refused copy and drops that ask nothing.
    Messages.clear();
    answer = mrNo;
    f.Case.Wiz[2].STROKE = 77;
    f.DropCylinderColumn(20 + 176 * 2 + 150, -20 + 200);
    EXPECT_EQ(Messages.size(), 1);
    EXPECT_EQ(double(f.Case.Wiz[2].STROKE), 77.0);
    Messages.clear();
    f.DropCylinderColumn(20 + 176 + 150, -20 + 200);  // onto itself
    f.DropCylinderColumn(20 + 100, -20 + 400);        // onto the common part
    EXPECT_TRUE(Messages.isEmpty());

    // Copy 1 -> 2 and 2 -> 3 in one go: cylinder 3 ends with cylinder 1's settings.
    f.Case.Wiz[0].STROKE = 11;
    f.AskCopyPairs = [](int) { return QList<QPair<int, int>>{{0, 1}, {1, 2}}; };
    QTest::mouseClick(f.BtnCopy_Input, Qt::LeftButton);
    EXPECT_EQ(double(f.Case.Wiz[2].STROKE), 11.0);
    f.Case.Wiz[2].STROKE = 77;

    // The model picker opens and a cancel writes nothing.
    QTimer::singleShot(300, [] {
        if (QWidget *w = QApplication::activeModalWidget())
            w->close();
    });
    const QByteArray before = WizRecToBytes(f.Case.Sel());
    QTest::mouseClick(f.SbConPipingR, Qt::LeftButton);
    EXPECT_EQ(WizRecToBytes(f.Case.Sel()), before);
    EXPECT_EQ(f.Case.CurSelectComponent1, -1);

    // Deletion asks, moves the later cylinders down and keeps the index.
    answer = mrYes;
    QTest::mouseClick(f.Btn[1], Qt::LeftButton);
    QTest::mouseClick(f.BtnDel_Input, Qt::LeftButton);
    EXPECT_EQ(f.Case.CylinderNum, 6);
    EXPECT_EQ(double(f.Case.Wiz[1].STROKE), 77.0);
    EXPECT_EQ(f.Case.CurSelectNum, 1);
    // Deleting the last one selects the new last one.
    QTest::mouseClick(f.Btn[5], Qt::LeftButton);
    QTest::mouseClick(f.BtnDel_Input, Qt::LeftButton);
    EXPECT_EQ(f.Case.CylinderNum, 5);
    EXPECT_EQ(f.Case.CurSelectNum, 4);
    EXPECT_FALSE(f.Btn[5]->isEnabled());
}

TEST_F(BranchScreen, MendedEdges)
{
    TFrmBranch &f = NewCase(2, 1);
    // A click on a cylinder while "Common 2" is incomplete keeps the common part.
    Messages.clear();
    QTest::mouseClick(f.imaBranchCircuit, Qt::LeftButton, {}, QPoint(255, 200));
    EXPECT_EQ(Messages, QStringList{MessageText(QStringLiteral("ERRMSG704"))});
    EXPECT_EQ(f.Case.CurSelectNum, -1);
    EXPECT_TRUE(f.BtnCommon->isChecked());
    // The cushion check reads a cylinder's record even with the common part selected.
    f.Case.CurSelectNum = -1;
    f.Case.Wiz[0].SelectCylinderID = kCylinder;
    f.PrepareCushionPage();
    EXPECT_EQ(f.Case.CurSelectNum, 0);
    // The saved cushion kind survives the set-up of an opened case when the
    // cylinder offers it; a new set-up starts from the first kind offered.
    int offered = -1, first = -1;
    for (int k = 5; k >= 0; --k)
        if (f.CushionPage->RbCushion[std::size_t(k)]->isEnabled()) {
            offered = offered < 0 ? k : offered;
            first = k;
        }
    ASSERT_GT(offered, first) << "the demo cylinder offers two kinds";
    f.Case.SHC_CALCSEL = offered;
    f.PrepareCushionPage(true);
    EXPECT_EQ(f.Case.SHC_CALCSEL, offered);
    f.PrepareCushionPage(false);
    EXPECT_EQ(f.Case.SHC_CALCSEL, first);

    // An empty shock return clears the chosen absorber's id too.
    f.ShockScreen = new TFrmShockSelect(f.PanShockABS);
    f.ShockScreen->sgAbsResult->setRowCount(0);
    f.Case.Wiz[0].SelectShockAbs = 12;
    f.Case.Wiz[0].LOD_SHOCKABS.Set(QStringLiteral("old"));
    f.ReturnFromShockScreen();
    EXPECT_EQ(+f.Case.Wiz[0].SelectShockAbs, 0);
    EXPECT_TRUE(f.Case.Wiz[0].LOD_SHOCKABS.Get().isEmpty());

    // The common speed controllers of a one-point circuit: chosen on
    // "Common 1", entered on "Common 2", no own speed controllers left.
    f.SgLineNameList->setCurrentCell(0, 1);
    EXPECT_TRUE(f.Case.UseCommonSet);
    EXPECT_TRUE(f.EdtSpeedCommR->isEnabledTo(&f));
    EXPECT_EQ(f.Case.Wiz[1].SPDCONT_CTG.Get(), "S01");
    f.SgLineNameList->setCurrentCell(1, 1);
    EXPECT_FALSE(f.Case.UseCommonSet);
    EXPECT_FALSE(f.EdtSpeedCommR->isEnabledTo(&f));
    EXPECT_EQ(f.Case.Wiz[1].SPDCONT_CTG.Get(), "S03");

    // A valve with its own silencer closes and empties the silencer input;
    // the common part is complete without one.
    f.ApplyPickedModel(f.SbSolenoidValue, QStringLiteral("XV1Q120-01"), 92, 0, false);
    f.ApplyPickedModel(f.SbSilencer, QStringLiteral("XSN-01"), kSilencer, 0, false);
    f.ApplyPickedModel(f.SbSolenoidValue, QStringLiteral("XV1Q120-01"), 92, 0, false);
    EXPECT_FALSE(f.EdtSilencer->isEnabledTo(&f));
    EXPECT_TRUE(f.EdtSilencer->text().isEmpty());
    EXPECT_EQ(+f.Case.Pub.SelectSilenserID, 0);
    f.ApplyPickedModel(f.SbConfR, QStringLiteral("XTN0857"), kCommonTube, -1, false);
    Messages.clear();
    EXPECT_TRUE(f.CheckCommonInputs()) << Messages.join('\n').toStdString();

    // The reset input of the simulation object runs nothing.
    ASSERT_NE(f.SimView, nullptr);
    f.SimView->Data.RUN.cylCount = 3;
    ClearBranchSimInput(*f.SimView);
    EXPECT_EQ(f.SimView->Data.RUN.cylCount, 0);
    EXPECT_EQ(f.SimView->Data.RUN.valveCount, 0);

    // Grid rows of a file that the grids do not hold select the first row.
    {
        TBranchCase c = f.Case;
        TBranchControls k = f.ControlStates();
        k.SolenoidRow = 7;
        k.SolenoidItem = 9;
        k.SpeedCommRow = 5;
        QStringList lines = BuildBranchSaveText(c, k);
        lines << QStringLiteral("[Version]") << QStringLiteral("Ver=Ver35");
        const QString plain = dir.filePath(QStringLiteral("rows.txt")), file = dir.filePath(QStringLiteral("rows.Bra"));
        ASSERT_TRUE(TGolbalCtrl::WriteLinesToFile(plain, lines));
        ASSERT_TRUE(EncryptFile(plain, file));
        QStringList shown;
        auto opened = std::make_unique<TFrmBranch>();
        opened->OpenBranchFile(FileUi(file, shown));
        EXPECT_EQ(opened->sgSolenoid->currentRow(), 0);
        EXPECT_EQ(opened->cboSolenoid->currentIndex(), 0);
        EXPECT_EQ(opened->sgSpeedConComm->currentRow(), 0);
    }

    // A handler that throws reports ERRMSG999 and leaves the screen usable.
    Messages.clear();
    f.setEnabled(false);
    f.Guard([] { throw std::runtime_error("boom"); });
    EXPECT_EQ(Messages, QStringList{MessageText(QStringLiteral("ERRMSG999"))});
    EXPECT_TRUE(f.isEnabled());

    // Eleven cylinders are refused by the count's key.
    const QString plain = dir.filePath(QStringLiteral("eleven.txt"));
    const QString file = dir.filePath(QStringLiteral("eleven.Bra"));
    QFile out(plain);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("[BranchChara]\r\nCylinderNum=11\r\nBranchType=1\r\n[Version]\r\nVer=Ver35\r\n");
    out.close();
    ASSERT_TRUE(EncryptFile(plain, file));
    QStringList shown;
    auto opened = std::make_unique<TFrmBranch>();
    EXPECT_FALSE(opened->OpenBranchFile(FileUi(file, shown)));
    EXPECT_EQ(shown, QStringList{QStringLiteral("MSGFILEVALUE:CylinderNum")});
}

TEST_F(BranchScreen, CountPageCorrectsTheTypedCount)
{
    TFrmBranch f;
    QLineEdit *edit = f.speCylNum->Edit();
    auto type = [&](const char *keys) {
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Backspace);
        QTest::keyClicks(edit, QLatin1String(keys));
        return edit->text();
    };
    EXPECT_EQ(type("0"), "2");
    EXPECT_EQ(type("11"), "10");
    EXPECT_EQ(type("7"), "7");
    EXPECT_EQ(f.speCylNum->value(), 7);
    QTest::mouseClick(f.RbMultiPoint, Qt::LeftButton);
    EXPECT_EQ(f.Case.BranchType, 2);
    EXPECT_TRUE(f.imaBranchStructure2->isVisibleTo(&f));
    EXPECT_FALSE(f.imaBranchStructure1->isVisibleTo(&f));
}

TEST_F(BranchScreen, UnitWithoutSchemeRowKeepsTheDefaultUnit)
{
    ctrl.UnitFreedom = false;
    ctrl.DefaultSchemeID = 999;  // a scheme without rows
    TFrmBranch f;
    for (TSpeedButtonEx *b : {f.sbStroke, f.SbPress, f.SbLengthR, f.SbAmbientTemp}) {
        ASSERT_NE(b->Para, nullptr) << b->objectName().toStdString();
        EXPECT_FALSE(b->text().isEmpty()) << b->objectName().toStdString();
    }
}

// Pictures of the screen's pages in English and French for a look by eye:
// only when CRV_SCREENSHOT_DIR names a folder.
// At the program's window size (1024x738 leaves a 1012x685 page) every
// button of the input and result pages lies on the page and answers a click.
TEST_F(BranchScreen, EveryButtonIsOnThePageAtTheProgramsWindowSize)
{
    screen = std::make_unique<TFrmBranch>();
    screen->resize(1012, 685);
    screen->show();
    TFrmBranch &f = *screen;
    f.speCylNum->setValue(3);
    QTest::mouseClick(f.sbCylNumNext, Qt::LeftButton);
    ASSERT_EQ(f.nbBranch->currentIndex(), 1);
    auto onPage = [&f](QWidget *w) {
        const QRect r(w->mapTo(&f, QPoint(0, 0)), w->size());
        return f.rect().contains(r);
    };
    for (QWidget *w : std::initializer_list<QWidget *>{f.BtnNext_Input, f.BtnReturn_Input, f.BtnCancle_Input,
                                                       f.BtnCopy_Input, f.BtnAdd_Input, f.BtnDel_Input,
                                                       f.BtnCalNext_Input, f.BtnComplete, f.PlDispCommon})
        EXPECT_TRUE(onPage(w)) << w->objectName().toStdString();
    // Next and Return answer where they are drawn.
    QTest::mouseClick(f.BtnNext_Input, Qt::LeftButton);
    EXPECT_EQ(f.NbInputPage->currentIndex(), 1);
    PickModels(f);
    f.AskCylinderCount = [](int current) { return current + 1; };
    QTest::mouseClick(f.BtnAdd_Input, Qt::LeftButton);
    EXPECT_EQ(f.Case.CylinderNum, 4);
    answer = mrYes;
    QTest::mouseClick(f.BtnDel_Input, Qt::LeftButton);
    EXPECT_EQ(f.Case.CylinderNum, 3);
    QTest::mouseClick(f.BtnCalNext_Input, Qt::LeftButton);
    ASSERT_EQ(f.PageIndex(), 3);
    for (QWidget *w : std::initializer_list<QWidget *>{f.BtnToChrst_Result, f.BtnPrint_Result, f.BtnSave_Result,
                                                       f.BtnReturn_Result, f.BtnCancle_Result, f.EdtRequired,
                                                       f.SbRequired})
        EXPECT_TRUE(onPage(w)) << w->objectName().toStdString();
    QTest::mouseClick(f.BtnToChrst_Result, Qt::LeftButton);
    ASSERT_EQ(f.PageIndex(), 4);
    for (QWidget *w : std::initializer_list<QWidget *>{f.BtnToShock_Individual, f.BtnPrint_Individual,
                                                       f.BtnSave_Individual, f.BtnReturn_Individual, f.NbResult,
                                                       f.SbCushionCalc})
        EXPECT_TRUE(onPage(w)) << w->objectName().toStdString();
    QTest::mouseClick(f.BtnReturn_Individual, Qt::LeftButton);
    EXPECT_EQ(f.PageIndex(), 3);
}

// The result page at the program's size shows its picture and columns as
// drawn. In a larger window the columns take the box's width and the
// picture widens with them (down only as far as the columns leave room):
// every column stays under its cylinder, every row shows without
// scrolling, and a click on the grown picture picks the cylinder drawn
// there. Back at the program's size the page is as drawn again.
TEST_F(BranchScreen, ResultPageGrowsWithTheWindow)
{
    TFrmBranch &f = NewCase(3, 1);
    ASSERT_NO_FATAL_FAILURE(CalculatedAtProgramSize(f));
    auto column = [&f](int k) { return f.ResultPanels[std::size_t(k)]->Panel->geometry(); };
    auto asDrawn = [&] {
        EXPECT_EQ(f.imaBranchCircuit->pixmap().size(), f.Picture.size());
        EXPECT_EQ(f.imaBranchCircuit->pos(), QPoint(20, -20));
        EXPECT_EQ(f.PlLeft->geometry(), QRect(0, 450, 174, 262));
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(column(k), QRect(174 + 176 * k, 450, 176, 262)) << k;
        EXPECT_EQ(f.PlResultArea->size(), QSize(900, 740));
    };
    asDrawn();

    f.resize(1388, 847);
    QApplication::processEvents();
    const QSize view = f.ScbCommonResult->viewport()->size();
    const QSize shown = f.imaBranchCircuit->pixmap().size();
    const double sx = double(shown.width()) / f.Picture.width(), sy = double(shown.height()) / f.Picture.height();
    EXPECT_GT(sx, 1.5);
    EXPECT_GE(sy, 1.0);
    EXPECT_LE(sy, sx);
    EXPECT_LE(column(2).right(), view.width());
    EXPECT_GT(column(2).right(), view.width() - 40) << "the columns take the box's width";
    EXPECT_EQ(f.ScbCommonResult->verticalScrollBar()->maximum(), 0) << "every row in view";
    EXPECT_EQ(f.ScbCommonResult->horizontalScrollBar()->maximum(), 0);
    const QRect pictureBox(f.imaBranchCircuit->pos(), shown);
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(column(k).top(), f.PlLeft->y());
        EXPECT_NEAR(column(k).width(), column(0).width(), 1);
        EXPECT_GT(column(k).top(), pictureBox.bottom());
        // Each column stands where it does under the drawn picture, scaled.
        EXPECT_NEAR(column(k).left(), 20 + (154 + 176 * k) * sx, 2.0);
    }
    EXPECT_EQ(f.PlLeft->width(), column(0).left());
    // The middle of cylinder 2 as shown: the drawn picture there has no cylinder.
    const QPoint at(int(CylinderColumn(1).center().x() * sx), int(CylinderColumn(1).center().y() * sy));
    ASSERT_EQ(HitTestCircuit(1, 3, at.x(), at.y()), 100);
    ASSERT_NE(f.Case.CurSelectNum, 1);
    QTest::mouseClick(f.imaBranchCircuit, Qt::LeftButton, {}, at);
    EXPECT_EQ(f.Case.CurSelectNum, 1);
    EXPECT_EQ(f.imaBranchCircuit->pixmap().size(), shown) << "the new selection is shown grown";
    const QRect frame = f.ImaLockPos->geometry();
    EXPECT_TRUE(frame.contains(f.imaBranchCircuit->mapTo(f.PlCommonResult, at)));

    // The individual page shows the picture as drawn.
    QTest::mouseClick(f.BtnToChrst_Result, Qt::LeftButton);
    ASSERT_EQ(f.PageIndex(), 4);
    EXPECT_EQ(f.imaBranchCircuit->pixmap().size(), f.Picture.size());
    QTest::mouseClick(f.BtnReturn_Individual, Qt::LeftButton);
    ASSERT_EQ(f.PageIndex(), 3);
    EXPECT_EQ(f.imaBranchCircuit->pixmap().size(), shown);

    f.resize(1012, 685);
    QApplication::processEvents();
    asDrawn();
}

// The individual result page at the program's size is as drawn. In a larger
// window its charts take the extra width and part of the extra height, the
// model lists under them the rest; nothing overlaps or leaves the page, and
// back at the program's size the page is as drawn again.
TEST_F(BranchScreen, IndividualResultGrowsWithTheWindow)
{
    TFrmBranch &f = NewCase(3, 1);
    ASSERT_NO_FATAL_FAILURE(CalculatedAtProgramSize(f));
    QTest::mouseClick(f.BtnToChrst_Result, Qt::LeftButton);
    ASSERT_EQ(f.PageIndex(), 4);
    QWidget *models = f.NbResult->findChild<QWidget *>(QStringLiteral("ScbModelPanels"));
    QWidget *conditions = f.NbResult->findChild<QWidget *>(QStringLiteral("PlConditions_disp"));
    ASSERT_TRUE(models && conditions);
    const std::vector<QWidget *> parts{f.ScbIndividualReslut, f.NbResult, f.SbModelSelect, f.ChartTop,
                                       f.ChartDown, models, conditions};
    auto rects = [&] {
        std::vector<QRect> r;
        for (QWidget *w : parts)
            r.emplace_back(w->mapTo(&f, QPoint(0, 0)), w->size());
        return r;
    };
    QApplication::processEvents();
    const std::vector<QRect> drawn = rects();
    EXPECT_EQ(drawn[0], QRect(15, 10, 970, 135));
    EXPECT_EQ(drawn[1], QRect(15, 173, 970, 465));
    EXPECT_EQ(drawn[5], QRect(15, 173 + 252, 600, 212));
    EXPECT_EQ(drawn[6], QRect(15 + 605, 173 + 252, 365, 212));
    EXPECT_EQ(drawn[3].top(), 173);
    EXPECT_EQ(drawn[4].left(), drawn[3].right() + 1 + 6);
    EXPECT_EQ(drawn[4].right(), 15 + 970 - 1);

    f.resize(1388, 847);
    QApplication::processEvents();
    const std::vector<QRect> grown = rects();
    for (int k : {3, 4}) {
        SCOPED_TRACE(k);
        EXPECT_GT(grown[k].width(), drawn[k].width() + 150);
        EXPECT_GT(grown[k].height(), drawn[k].height() + 10);
    }
    EXPECT_GT(grown[5].height(), drawn[5].height()) << "the model list shows more rows";
    EXPECT_EQ(grown[6].right(), grown[4].right()) << "the conditions stay under the right chart";
    EXPECT_GE(grown[0].height(), drawn[0].height()) << "the picture box keeps its drawn height";
    const QRect page = f.rect();
    const QRect buttons(f.BtnReturn_Individual->mapTo(&f, QPoint(0, 0)), f.BtnReturn_Individual->size());
    for (std::size_t k = 0; k < parts.size(); ++k) {
        SCOPED_TRACE(parts[k]->objectName().toStdString());
        EXPECT_TRUE(page.contains(grown[k]));
        EXPECT_LT(grown[k].bottom(), buttons.top());
    }
    for (const auto &[a, b] : std::initializer_list<std::pair<std::size_t, std::size_t>>{
             {0, 1}, {0, 2}, {2, 1}, {3, 4}, {3, 5}, {4, 6}, {5, 6}})
        EXPECT_FALSE(grown[a].intersects(grown[b]))
            << parts[a]->objectName().toStdString() << " / " << parts[b]->objectName().toStdString();

    f.resize(1012, 685);
    QApplication::processEvents();
    EXPECT_EQ(rects(), drawn);
}

// The summary grid beside the input page shows each part's caption whole in
// every language: its caption column takes the longest caption's width.
TEST_F(BranchScreen, SummaryCaptionsShowWholeInEveryLanguage)
{
    for (const char *language : {"English", "German", "Russia", "Spanish"}) {
        SCOPED_TRACE(language);
        ctrl.XMLLan = std::make_unique<TXMLLan>(QStringLiteral(CRV_BIN_DIR "/Language/%1.xml").arg(language));
        TFrmBranch &f = NewCase(2, 2);
        PickModels(f);
        screen->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
        const QTableWidget *g = f.SgDispCyl;
        ASSERT_GE(g->rowCount(), 6);
        const QFontMetrics fm(g->font());
        for (int r = 0; r < g->rowCount(); ++r) {
            const QTableWidgetItem *i = g->item(r, 0);
            if (!i || i->text().isEmpty())
                continue;
            EXPECT_LE(fm.horizontalAdvance(i->text()), g->columnWidth(0) - 6) << i->text().toStdString();
        }
        // The German quick-exhaust caption is the longest of the column.
        if (QLatin1String(language) == QLatin1String("German")) {
            EXPECT_EQ(g->item(1, 0)->text(), QStringLiteral("Schnellentlüftungsventil"));
        }
    }
}

namespace {

// Every text of the table's shown columns fits its column, the columns fit
// the table, and its caption holds its longest word.
void ExpectCodeTableWhole(const QTableWidget *g, const QLabel *caption, QList<int> hidden)
{
    SCOPED_TRACE(g->objectName().toStdString());
    int columns = 0;
    for (int c = 0; c < g->columnCount(); ++c) {
        EXPECT_EQ(g->isColumnHidden(c), hidden.contains(c)) << "column " << c;
        if (g->isColumnHidden(c))
            continue;
        columns += g->columnWidth(c);
        for (int r = 0; r < g->rowCount(); ++r)
            if (const QTableWidgetItem *i = g->item(r, c); i && !i->text().isEmpty())
                EXPECT_LE(g->fontMetrics().horizontalAdvance(i->text()) + 6, g->columnWidth(c))
                    << i->text().toStdString();
    }
    EXPECT_LE(columns, g->viewport()->width());
    ASSERT_TRUE(caption);
    EXPECT_TRUE(caption->wordWrap());
    for (const QString &word : caption->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
        EXPECT_LE(caption->fontMetrics().horizontalAdvance(word), caption->contentsRect().width())
            << word.toStdString();
    // The table stays on its page.
    EXPECT_LE(g->geometry().right(), g->parentWidget()->width());
}

} // namespace

// The code tables of the common part and of a cylinder in long-worded
// languages: "No.", "Supply", "Exhaust" and "Stanchion" whole.
TEST_F(BranchScreen, CodeTablesShowTheirTextsWhole)
{
    const QString shots = qEnvironmentVariable("CRV_SCREENSHOT_DIR");
    for (const char *language : {"English", "German", "Russia", "Japanese"}) {
        SCOPED_TRACE(language);
        ctrl.XMLLan = std::make_unique<TXMLLan>(QStringLiteral(CRV_BIN_DIR "/Language/%1.xml").arg(language));
        ctrl.LoadCircuitNames(ctrl.CircuitPara);
        ASSERT_NO_FATAL_FAILURE(ShowSixOnTheCodePage());
        TFrmBranch &f = *screen;
        auto caption = [&](const char *name) { return f.findChild<QLabel *>(QLatin1String(name)); };
        auto shoot = [&](const char *page) {
            if (shots.isEmpty())
                return;
            for (const QSize size : {QSize(1012, 685), QSize(1388, 847)}) {
                f.resize(size);
                QTest::qWait(50);
                f.grab().save(QStringLiteral("%1/branch_%2_codes_%3_%4.png").arg(shots, QLatin1String(page), language)
                                  .arg(size.width()));
            }
            f.resize(1012, 685);
            QApplication::processEvents();
        };
        QApplication::processEvents();
        ExpectCodeTableWhole(f.SgLineNameList, caption("LblLineNameList"), {0});
        ExpectCodeTableWhole(f.sgSpeedConComm, caption("LblSpeedConComm"), {});
        ExpectCodeTableWhole(f.sgSolenoid, caption("LblSolenoid"), {});
        shoot("common1");
        QTest::mouseClick(f.BtnNext_Input, Qt::LeftButton);
        PickModels(f);
        QTest::mouseClick(f.BtnReturn_Input->isVisible() ? f.BtnReturn_Input : f.BtnReturn_Input1, Qt::LeftButton);
        ASSERT_EQ(f.NbInputPage->currentIndex(), 2) << "Cyl 1";
        QApplication::processEvents();
        ExpectCodeTableWhole(f.sgCylinderType, caption("LblCylinderType"), {});
        ExpectCodeTableWhole(f.sgSpeedCon2, caption("LblSpeedCon2"), {});
        ExpectCodeTableWhole(f.sgQuick2, caption("LblQuick2"), {3, 4});
        shoot("cyl1");
        screen.reset();
    }
}

// A code page turned in a larger window reaches to the right edge there and
// fits the program's window again, its tables whole, once the window is
// back at that size.
TEST_F(BranchScreen, CodePageTurnedInALargeWindowFitsTheSmallerOne)
{
    ASSERT_NO_FATAL_FAILURE(ShowSixOnTheCodePage());
    TFrmBranch &f = *screen;
    const int programWidth = f.NbInputPage->width();
    QTest::mouseClick(f.BtnNext_Input, Qt::LeftButton);
    ASSERT_EQ(f.NbInputPage->currentIndex(), 1) << "Common 2";
    f.resize(1388, 847);
    QApplication::processEvents();
    QTest::mouseClick(f.BtnReturn_Input->isVisible() ? f.BtnReturn_Input : f.BtnReturn_Input1, Qt::LeftButton);
    ASSERT_EQ(f.NbInputPage->currentIndex(), 0) << "Common 1";
    QApplication::processEvents();
    EXPECT_EQ(f.NbInputPage->geometry().right(), f.PlDispCyl->geometry().right());
    for (const QSize size : {QSize(1012, 685), QSize(1388, 847), QSize(1012, 685)}) {
        SCOPED_TRACE(size.width());
        f.resize(size);
        QApplication::processEvents();
        const QRect page(f.NbInputPage->mapTo(&f, QPoint()), f.NbInputPage->size());
        EXPECT_TRUE(f.rect().contains(page)) << page.x() << "," << page.y() << " " << page.width() << "x"
                                             << page.height();
        if (size.width() == 1012)
            EXPECT_EQ(f.NbInputPage->width(), programWidth);
        for (const QTableWidget *t : f.NbInputPage->currentWidget()->findChildren<QTableWidget *>())
            if (t->isVisible())
                EXPECT_TRUE(page.contains(QRect(t->mapTo(&f, QPoint()), t->size()))) << qPrintable(t->objectName());
    }
}

// The number rows of a cylinder's input page in long-worded languages, at
// the program's window size and a larger one: caption, every value the box
// takes in any unit, and every unit whole, and no control on another.
TEST_F(BranchScreen, CylinderNumberRowsShowCaptionValueAndUnitWhole)
{
    const QString shots = qEnvironmentVariable("CRV_SCREENSHOT_DIR");
    for (const char *language : {"German", "Russia"}) {
        SCOPED_TRACE(language);
        ctrl.XMLLan = std::make_unique<TXMLLan>(QStringLiteral(CRV_BIN_DIR "/Language/%1.xml").arg(language));
        TFrmBranch &f = NewCase(2, 2);
        f.resize(1012, 685);
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        PickModels(f);
        ASSERT_EQ(f.NbInputPage->currentIndex(), 3) << "Cyl 2";
        QWidget *page = f.NbInputPage->currentWidget();
        const struct
        {
            const char *Caption;
            QComboBox *Box;
            TSpeedButtonEx *Unit;
        } rows[] = {{"LblOpeningQuick", f.CmbOpeningQuick, f.SbOpeningQuick},
                    {"LblOpeningR", f.CmbOpeningR, f.SbOpeningR},
                    {"LblOpeningL", f.CmbOpeningL, f.SbOpeningL},
                    {"LblLengthR", f.CmbLengthR, f.SbLengthR},
                    {"LblLengthL", f.CmbLengthL, f.SbLengthL},
                    {"LblStroke", f.CmbStroke, f.sbStroke},
                    {"LblLoadMass", f.CmbLoadMass, f.sbLoadmass},
                    {"LblLoadForce", f.CmbLoadForce, f.sbLoadForce}};
        for (const QSize size : {QSize(1012, 685), QSize(1388, 847)}) {
            SCOPED_TRACE(size.width());
            f.resize(size);
            QApplication::processEvents();
            if (!shots.isEmpty())
                f.grab().save(QStringLiteral("%1/branch_cyl2_%2_%3.png").arg(shots, QLatin1String(language)).arg(size.width()));
            for (const auto &row : rows) {
                SCOPED_TRACE(row.Caption);
                const auto *caption = page->findChild<QLabel *>(QLatin1String(row.Caption));
                ASSERT_TRUE(caption && caption->isVisible());
                ASSERT_TRUE(row.Box->isVisible() && row.Box->lineEdit());
                const QLineEdit *edit = row.Box->lineEdit();
                const int room = edit->contentsRect().width() - edit->textMargins().left() - edit->textMargins().right() - 4;
                QStringList values = ctrl.UnitManager->ValueTexts(row.Unit);
                values << row.Box->currentText();
                for (const QString &v : values)
                    EXPECT_LE(edit->fontMetrics().horizontalAdvance(v), room) << v.toStdString();
                QStringList unitTexts = row.Unit->UnitTexts();
                unitTexts << row.Unit->text();
                ASSERT_GT(unitTexts.size(), 1);
                for (const QString &t : unitTexts)
                    EXPECT_LE(row.Unit->fontMetrics().horizontalAdvance(t), row.Unit->width() - 6) << t.toStdString();
            }
            // Every caption of the page whole (the rows' widths must not
            // squeeze the others), no shown control on another or off the
            // page, and the page off the summary panels.
            QList<const QWidget *> shown;
            for (const QWidget *w : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (w->isVisible())
                    shown << w;
            for (const QLabel *l : page->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
                if (l->isVisible())
                    EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width())
                        << l->text().toStdString();
            for (qsizetype i = 0; i < shown.size(); ++i) {
                EXPECT_TRUE(page->rect().contains(shown[i]->geometry())) << shown[i]->objectName().toStdString();
                for (qsizetype k = i + 1; k < shown.size(); ++k)
                    EXPECT_FALSE(shown[i]->geometry().intersects(shown[k]->geometry()))
                        << shown[i]->objectName().toStdString() << " on " << shown[k]->objectName().toStdString();
            }
            EXPECT_LT(f.NbInputPage->geometry().right(), f.PlDispCyl->geometry().left());
        }
        screen.reset();
    }
}

TEST_F(BranchScreen, Screenshots)
{
    const QString out = qEnvironmentVariable("CRV_SCREENSHOT_DIR");
    if (out.isEmpty())
        GTEST_SKIP() << "CRV_SCREENSHOT_DIR not set";
    for (const char *language : {"English", "German", "Japanese", "French"}) {
        ctrl.XMLLan = std::make_unique<TXMLLan>(QStringLiteral(CRV_BIN_DIR "/Language/%1.xml").arg(language));
        auto save = [&](const char *name) {
            screen->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(screen.get()));
            QTest::qWait(100);
            screen->grab().save(out + QStringLiteral("/branch_%1_%2.png").arg(QLatin1String(name), QLatin1String(language)));
        };
        screen = std::make_unique<TFrmBranch>();
        screen->resize(1000, 800);
        screen->speCylNum->setValue(4);
        save("count");
        screen.reset();
        TFrmBranch &f = NewCase(4, 2);
        PickModels(f);
        f.Case.Wiz[1].CylName.Set(QStringLiteral("Clamp A"));
        f.Case.Wiz[1].PUSH_PULL = 0;
        f.RedrawBranchCircuit();
        save("input");
        QTest::mouseClick(f.BtnCalNext_Input, Qt::LeftButton);
        save("common_result");
        QTest::mouseClick(f.BtnToChrst_Result, Qt::LeftButton);
        save("individual");
        QTest::mouseClick(f.SbCushionCalc, Qt::LeftButton);
        save("cushion");
    }
}

namespace {

QByteArray PackTrend(const QByteArray &plain)
{
    uLongf size = compressBound(uLong(plain.size()));
    QByteArray z(qsizetype(size), '\0');
    compress2(reinterpret_cast<Bytef *>(z.data()), &size, reinterpret_cast<const Bytef *>(plain.constData()),
              uLong(plain.size()), Z_DEFAULT_COMPRESSION);
    z.truncate(qsizetype(size));
    QByteArray out(4, '\0');
    const quint32 n = quint32(plain.size());
    std::memcpy(out.data(), &n, 4);
    return out + z;
}

}  // namespace

// The service runs the cylinder records it receives on the same simulation
// library; the screen then shows the times of the local run.
TEST_F(BranchScreen, WebRunGivesTheLocalStrokeTimes)
{
    TFrmBranch &f = NewCase(2, 1);
    PickModels(f);
    QTest::mouseClick(f.BtnCalNext_Input, Qt::LeftButton);
    ASSERT_EQ(f.nbBranch->currentIndex(), 3) << Messages.join('\n').toStdString();
    const double local[2] = {StrokeTime(0), StrokeTime(1)};
    ASSERT_GT(local[0], 0.0);
    const qsizetype seriesSize = f.Case.Series.size();

    QTemporaryDir serviceFiles;
    TTestVEKService service;
    service.FileFolder = serviceFiles.path();
    SetVEKServiceTimeoutMs(30000);
    // The service side reads the catalogue directly, as the local run did.
    decltype(ctrl.Gateway) localGateway;
    service.SirqHandler = [&](const QString &op, const QByteArray &, const QByteArray &recs, QByteArray &res,
                              QByteArray &pubRes) {
        EXPECT_EQ(op, QStringLiteral("Simulation_Sirq_New2"));
        TBranchCase server = f.Case;
        for (int i = 0; i < kBranchMaxCylinders; ++i)
            std::memcpy(static_cast<void *>(&server.Wiz[std::size_t(i)]),
                        recs.constData() + 1 + 8 + i * qsizetype(sizeof(TWizRec)), sizeof(TWizRec));
        ctrl.WebMode = false;
        std::swap(ctrl.Gateway, localGateway);
        SiRQView *view = ctrl.CreateSirqView();
        const int code = RunBranchSimulation(ctrl, *view, server);
        ctrl.FreeSirqView(view);
        res = QByteArray(1 + kBranchMaxCylinders * 88, '\0');
        res[0] = 1;
        for (int i = 0; i < server.CylinderNum; ++i) {
            const TBranchResRecord &r = server.Res[std::size_t(i)];
            const double v[11] = {r.RES_STROKETIME, r.RES_PISTONSTIME, r.RES_90OUTTIME, r.RES_AVESPEED,
                                  r.RES_MAXSPEED,   r.RES_ENDSPEED,    r.RES_MAXACCEL,  r.RES_MAXPRESS,
                                  r.RES_ENDPRESS,   r.RES_OUFUKUAIR,   r.RES_SYOYOUAIR};
            std::memcpy(res.data() + 1 + 88 * i, v, sizeof v);
        }
        pubRes = QByteArray(17, '\0');
        pubRes[0] = 1;
        std::memcpy(pubRes.data() + 1, &server.PubRes.PubVRES_DOUFUKUAIR, 8);
        std::memcpy(pubRes.data() + 9, &server.PubRes.PubVRES_DSYOYOUAIR, 8);
        // The trend file goes to the service's folder, packed, as the client fetches it.
        const QString stem = server.Wiz[0].WriteFileName.Get();
        QFile trend(ctrl.TrendFilePath(stem));
        EXPECT_TRUE(trend.open(QIODevice::ReadOnly));
        QFile packed(serviceFiles.filePath(stem + QStringLiteral(".dat.dat")));
        EXPECT_TRUE(packed.open(QIODevice::WriteOnly));
        packed.write(PackTrend(trend.readAll()));
        trend.remove();
        std::swap(ctrl.Gateway, localGateway);
        ctrl.WebMode = true;
        return code;
    };
    ctrl.WebMode = true;
    localGateway = std::move(ctrl.Gateway);
    ctrl.Gateway = std::make_unique<TWrapVEKCOM_DML>();
    int login = 0, useProxy = 0;
    QString lang = QStringLiteral("English"), pw, user, port, address;
    ASSERT_TRUE(ctrl.Gateway->ConnectService(service.WsdlUrl(), address, login, useProxy, lang, pw, user, port));

    f.Case.Res = {};
    QTest::mouseClick(f.BtnReturn_Result, Qt::LeftButton);
    QTest::mouseClick(f.BtnCalNext_Input, Qt::LeftButton);
    ASSERT_EQ(f.nbBranch->currentIndex(), 3) << Messages.join('\n').toStdString();
    bool simulated = false;
    for (const auto &call : service.Calls)
        simulated = simulated || call.Op == QStringLiteral("Simulation_Sirq_New2");
    EXPECT_TRUE(simulated);
    for (int i = 0; i < 2; ++i)
        EXPECT_DOUBLE_EQ(StrokeTime(i), local[i]) << i;
    EXPECT_EQ(f.Case.Series.size(), seriesSize);
    screen.reset();
    ctrl.Gateway = std::move(localGateway);
    ctrl.WebMode = false;
    SetVEKServiceTimeoutMs(kDefaultVEKServiceTimeoutMs);
}

// A trend file that ends inside a record is refused with the general error:
// nothing of the run is shown, and the file goes with the refused run.
TEST_F(BranchScreen, TornTrendFileIsRemovedWithTheRefusedRun)
{
    TFrmBranch &f = NewCase(2, 1);
    PickModels(f);
    QTemporaryDir serviceFiles;
    TTestVEKService service;
    service.FileFolder = serviceFiles.path();
    SetVEKServiceTimeoutMs(30000);
    QString stem;
    service.SirqHandler = [&](const QString &, const QByteArray &, const QByteArray &recs, QByteArray &res,
                              QByteArray &pubRes) {
        TWizRec first;
        std::memcpy(static_cast<void *>(&first), recs.constData() + 1 + 8, sizeof(TWizRec));
        stem = first.WriteFileName.Get();
        // Results that a shown run would show, and two and a half records.
        res = QByteArray(1 + kBranchMaxCylinders * 88, '\0');
        res[0] = 1;
        const double strokeTime = 0.25;
        for (int i = 0; i < 2; ++i)
            std::memcpy(res.data() + 1 + 88 * i, &strokeTime, sizeof strokeTime);
        pubRes = QByteArray(17, '\0');
        pubRes[0] = 1;
        QFile packed(serviceFiles.filePath(stem + QStringLiteral(".dat.dat")));
        EXPECT_TRUE(packed.open(QIODevice::WriteOnly));
        packed.write(PackTrend(QByteArray(2 * kSirqTrendRecordSize + kSirqTrendRecordSize / 2, '\1')));
        return 0;
    };
    ctrl.WebMode = true;
    auto localGateway = std::move(ctrl.Gateway);
    ctrl.Gateway = std::make_unique<TWrapVEKCOM_DML>();
    int login = 0, useProxy = 0;
    QString lang = QStringLiteral("English"), pw, user, port, address;
    ASSERT_TRUE(ctrl.Gateway->ConnectService(service.WsdlUrl(), address, login, useProxy, lang, pw, user, port));

    Messages.clear();
    QTest::mouseClick(f.BtnCalNext_Input, Qt::LeftButton);
    EXPECT_EQ(Messages, QStringList{MessageText(QStringLiteral("ERRMSG999"))});
    EXPECT_NE(f.nbBranch->currentIndex(), 3) << "no result page";
    EXPECT_EQ(f.Case.Res[0].RES_STROKETIME, 0.0);
    EXPECT_TRUE(f.Case.Series.isEmpty());
    ASSERT_FALSE(stem.isEmpty());
    const QString trend = ctrl.TrendFilePath(stem);
    ASSERT_FALSE(trend.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(trend));
    EXPECT_FALSE(QFileInfo::exists(trend + QStringLiteral(".dat")));
    screen.reset();
    ctrl.Gateway = std::move(localGateway);
    ctrl.WebMode = false;
    SetVEKServiceTimeoutMs(kDefaultVEKServiceTimeoutMs);
}

// A failed web run of the circuit says what failed, each kind in its own
// words; the input page and the case stay, no trend file is left, and the
// run reaches the result once the service answers again.
TEST_F(BranchScreen, WebRunFailuresSayWhatFailedAndKeepTheCase)
{
    TFrmBranch &f = NewCase(2, 1);
    PickModels(f);
    QTemporaryDir serviceFiles;
    TTestVEKService service;
    service.FileFolder = serviceFiles.path();
    SetVEKServiceTimeoutMs(500);
    service.SlowDelayMs = 2000;
    service.SirqHandler = [&](const QString &, const QByteArray &, const QByteArray &recs, QByteArray &res,
                              QByteArray &pubRes) {
        TWizRec first;
        std::memcpy(static_cast<void *>(&first), recs.constData() + 1 + 8, sizeof(TWizRec));
        res = QByteArray(1 + kBranchMaxCylinders * 88, '\0');
        res[0] = 1;
        const double strokeTime = 0.25;
        for (int i = 0; i < 2; ++i)
            std::memcpy(res.data() + 1 + 88 * i, &strokeTime, sizeof strokeTime);
        pubRes = QByteArray(17, '\0');
        pubRes[0] = 1;
        QFile packed(serviceFiles.filePath(first.WriteFileName.Get() + QStringLiteral(".dat.dat")));
        EXPECT_TRUE(packed.open(QIODevice::WriteOnly));
        packed.write(PackTrend(QByteArray(3 * kSirqTrendRecordSize, '\1')));
        return 0;
    };
    ctrl.WebMode = true;
    auto localGateway = std::move(ctrl.Gateway);
    ctrl.Gateway = std::make_unique<TWrapVEKCOM_DML>();
    int login = 0, useProxy = 0;
    QString lang = QStringLiteral("English"), pw, user, port, address;
    ASSERT_TRUE(ctrl.Gateway->ConnectService(service.WsdlUrl(), address, login, useProxy, lang, pw, user, port));
    const QString trend = ctrl.TrendFilePath(ctrl.GetWorkFileName().left(50));
    ASSERT_FALSE(trend.isEmpty());

    const struct {
        TTestVEKService::TFault fault;
        QString text;
    } cases[] = {
        {TTestVEKService::TFault::Down, MessageText(QStringLiteral("SRVMSG001"))},
        {TTestVEKService::TFault::Slow, MessageText(QStringLiteral("SRVMSG002")).arg(QStringLiteral("0.5"))},
        {TTestVEKService::TFault::SoapFault,
         MessageText(QStringLiteral("SRVMSG003")).arg(QStringLiteral("Access violation in the service"))},
        {TTestVEKService::TFault::Short, MessageText(QStringLiteral("SRVMSG004"))},
    };
    for (const auto &c : cases) {
        service.SetFault(c.fault);
        Messages.clear();
        QTest::mouseClick(f.BtnCalNext_Input, Qt::LeftButton);
        EXPECT_EQ(Messages, QStringList{c.text}) << int(c.fault);
        EXPECT_NE(f.nbBranch->currentIndex(), 3) << int(c.fault);
        EXPECT_TRUE(f.isEnabled());
        EXPECT_EQ(f.Case.CylinderNum, 2);
        EXPECT_TRUE(f.Case.Series.isEmpty());
        EXPECT_FALSE(QFileInfo::exists(trend)) << int(c.fault);
        EXPECT_FALSE(QFileInfo::exists(trend + QStringLiteral(".dat"))) << int(c.fault);
    }
    service.SetFault(TTestVEKService::TFault::None);
    Messages.clear();
    QTest::mouseClick(f.BtnCalNext_Input, Qt::LeftButton);
    EXPECT_EQ(f.nbBranch->currentIndex(), 3) << Messages.join('\n').toStdString();
    EXPECT_DOUBLE_EQ(f.Case.Res[0].RES_STROKETIME, 0.25);
    EXPECT_FALSE(QFileInfo::exists(trend));
    screen.reset();
    ctrl.Gateway = std::move(localGateway);
    ctrl.WebMode = false;
    SetVEKServiceTimeoutMs(kDefaultVEKServiceTimeoutMs);
}

// The part rule: the calculation stops at the first cylinder that lacks a
// part its circuit needs, naming it; nothing is calculated.
TEST_F(BranchScreen, CylinderLackingAPartStopsTheRunWithItsNumber)
{
    struct Case
    {
        int type, cylinder;
        bool tube, speed;
    };
    const Case cases[] = {{1, 1, true, false}, {1, 2, false, true}, {2, 0, true, false}, {2, 2, false, true}};
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << "type " << k.type << " cylinder " << k.cylinder);
        TFrmBranch &f = NewCase(3, k.type);
        f.ApplyPickedModel(f.SbSolenoidValue, QStringLiteral("XV1120-01"), kValve, 0, false);
        f.ApplyPickedModel(f.SbSilencer, QStringLiteral("XSN-01"), kSilencer, 0, false);
        if (k.type == 1)
            f.ApplyPickedModel(f.SbConfR, QStringLiteral("XTN0857"), kCommonTube, -1, false);
        for (int i = 0; i < 3; ++i) {
            QTest::mouseClick(f.Btn[std::size_t(i)], Qt::LeftButton);
            f.ApplyPickedModel(f.SbCylinder, QStringLiteral("XD2-20"), kCylinder, 0, false);
            if (i != k.cylinder || k.tube)
                f.ApplyPickedModel(f.SbConPipingR, QStringLiteral("XTN0640"), kTube, -1, false);
            if (i != k.cylinder || k.speed)
                f.ApplyPickedModel(f.SbSpeedConR, QStringLiteral("XSE0106"), kSpeed, 0, false);
        }
        Messages.clear();
        QTest::mouseClick(f.BtnCalNext_Input, Qt::LeftButton);
        EXPECT_EQ(Messages, QStringList{MessageText(QStringLiteral("ERRMSG706")).arg(k.cylinder + 1)});
        EXPECT_NE(f.nbBranch->currentIndex(), 3) << "no result page";
        EXPECT_EQ(f.Case.Res[0].RES_STROKETIME, 0.0);
        screen.reset();
    }
}

// The tube rule: a cylinder's tube may not be wider inside than the common
// tube that feeds it (one point: the common tubes; several points: every
// stretch before it).
TEST_F(BranchScreen, TubeWiderThanItsFeedStopsTheRunWithItsNumber)
{
    for (const int type : {1, 2}) {
        SCOPED_TRACE(type);
        TFrmBranch &f = NewCase(3, type);
        PickModels(f);
        // Cylinder 2 gets a 7.2 mm tube: wider than the 5.7 mm common tube of a
        // one-point branch and than the 4 mm stretch of cylinder 1 of a multi-point one.
        QTest::mouseClick(f.Btn[1], Qt::LeftButton);
        f.ApplyPickedModel(f.SbConPipingR, QStringLiteral("XTN1072"), 4, -1, false);
        ASSERT_EQ(+f.Case.Wiz[1].SelectTubeID, 4);
        Messages.clear();
        QTest::mouseClick(f.BtnCalNext_Input, Qt::LeftButton);
        EXPECT_EQ(Messages, QStringList{MessageText(QStringLiteral("ERRMSG707")).arg(2)});
        EXPECT_NE(f.nbBranch->currentIndex(), 3);
        EXPECT_EQ(FirstCylinderWithWideTube(ctrl, f.Case), 1);
        // The same tube as the feed passes the rule.
        f.ApplyPickedModel(f.SbConPipingR, QStringLiteral("XTN0640"), kTube, -1, false);
        EXPECT_EQ(FirstCylinderWithWideTube(ctrl, f.Case), -1);
        screen.reset();
    }
}

namespace {

QSqlRecord CatalogueRow(TGolbalCtrl &ctrl, const QString &sql)
{
    QSqlQuery q(ctrl.Gateway->DataModule()->ADOConnection());
    q.exec(sql);
    return q.next() ? q.record() : QSqlRecord();
}
QSqlRecord ById(TGolbalCtrl &ctrl, const char *table, int id)
{
    return CatalogueRow(ctrl, QStringLiteral("SELECT * FROM %1 WHERE ID=%2").arg(QLatin1String(table)).arg(id));
}
double F(const QSqlRecord &r, const char *c) { return r.value(QLatin1String(c)).toDouble(); }
int N(const QSqlRecord &r, const char *c) { return r.value(QLatin1String(c)).toInt(); }
// A packed member by value, for the expectations.
template <class T>
T V(T v)
{
    return v;
}

// One tube segment against its catalogue row.
void ExpectTube(TGolbalCtrl &ctrl, const TSirqSegment &seg, int id, double length, int side)
{
    const QSqlRecord t = ById(ctrl, "M_TUBE", id);
    ASSERT_FALSE(t.isEmpty()) << id;
    EXPECT_DOUBLE_EQ(V(seg.length), length);
    EXPECT_EQ(V(seg.classFlag), N(t, "CLASS_ID") == 2 ? 1 : 0);
    EXPECT_EQ(V(seg.portSide), side);
    EXPECT_DOUBLE_EQ(V(seg.d), F(t, "DIAMETER_IN") / 1000);
}

} // namespace

// The simulation object of a branch case, field by field against the
// catalogue and the case: the common part, every cylinder with its speed
// controllers and tubes, the stretches of a multi-point branch; a smaller
// case filled after a larger one leaves nothing of it behind.
TEST_F(BranchScreen, SimulationFillFieldByField)
{
    for (const int type : {1, 2}) {
        SCOPED_TRACE(type);
        TFrmBranch &f = NewCase(3, type);
        PickModels(f);
        f.StoreCommonInputs();
        f.StoreCylinderInputs();
        const TBranchCase &c = f.Case;
        SiRQView *view = ctrl.CreateSirqView();
        ASSERT_NE(view, nullptr);
        ASSERT_TRUE(FillBranchSimInput(ctrl, *view, c));
        const TSirqData &d = view->Data;

        // Common part: valve, silencer, run and constants.
        const QSqlRecord valve = ById(ctrl, "M_VALVE", c.Pub.SelectValveID);
        EXPECT_DOUBLE_EQ(V(d.VLV[0].P_supply), (c.Pub.PRESSUE + 0.1) * 1e6);
        EXPECT_EQ(V(d.VLV[0].kind), 1);
        EXPECT_DOUBLE_EQ(V(d.VLV[0].responseTime), F(valve, "REPLYTIME") / 1000);
        EXPECT_DOUBLE_EQ(V(d.VLV[0].A_PA), F(valve, "AREA_PA") / 1e6);
        EXPECT_DOUBLE_EQ(V(d.VLV[0].b_PA), F(valve, "RATIO_PA"));
        EXPECT_DOUBLE_EQ(V(d.VLV[0].A_AEA), F(valve, "AREA_AEA") / 1e6);
        EXPECT_DOUBLE_EQ(V(d.VLV[0].b_AEA), F(valve, "RATIO_AEA"));
        EXPECT_EQ(V(d.VLV[0].silencerBuiltIn), F(valve, "AREA_SIL_AEA") > 0 ? 1.0 : 0.0);
        EXPECT_EQ(V(d.VLV[0].portCode), c.Pub.ValveImageNo + 1.0);
        const QSqlRecord sil = ById(ctrl, "M_SIL", c.Pub.SelectSilenserID);
        EXPECT_DOUBLE_EQ(V(d.SIL[0].opening), c.Pub.KAIDO_SILENSER == 0 ? 1.0 : c.Pub.KAIDO_SILENSER / 100);
        EXPECT_DOUBLE_EQ(V(d.SIL[0].A), F(sil, "AREA") / 1e6);
        EXPECT_DOUBLE_EQ(V(d.SIL[0].b), F(sil, "RATION"));
        EXPECT_DOUBLE_EQ(V(d.RUN.supplyPressure), (c.Pub.PRESSUE + 0.1) * 1e6);
        EXPECT_DOUBLE_EQ(V(d.RUN.temperature), c.Pub.TEMPERRURE + 273.15);
        EXPECT_EQ(V(d.RUN.cylCount), 3);
        EXPECT_EQ(V(d.RUN.valveCount), 1);
        EXPECT_EQ(V(d.RUN.tubeFlag), 1);
        EXPECT_EQ(V(d.RUN.manifoldFlag), 0);
        EXPECT_EQ(V(d.RUN.branchType), type);
        const QSqlRecord para = CatalogueRow(ctrl, QStringLiteral("SELECT * FROM M_Calcbasepara"));
        EXPECT_EQ(V(d.VEN.isDDTT), N(para, "isDDTT"));
        EXPECT_EQ(V(d.VEN.MI), N(para, "MI"));
        EXPECT_DOUBLE_EQ(V(d.VEN.time_max), F(para, "time_max"));
        EXPECT_DOUBLE_EQ(V(d.VEN.dt0), F(para, "dt0"));
        EXPECT_DOUBLE_EQ(V(d.VEN.t_err), F(para, "t_err"));
        EXPECT_DOUBLE_EQ(V(d.VEN.tubLC), F(para, "tubLC"));
        EXPECT_DOUBLE_EQ(V(d.VEN.CORSE), F(para, "CORSE"));
        if (type == 1) {
            ExpectTube(ctrl, d.T[20][0], c.Pub.TUBEL_ID, c.Pub.LENGTH_L / 1000, 1);
            ExpectTube(ctrl, d.T[21][0], c.Pub.TUBER_ID, c.Pub.LENGTH_R / 1000, -1);
        }

        for (int i = 0; i < 3; ++i) {
            SCOPED_TRACE(testing::Message() << "cylinder " << i);
            const TWizRec &w = c.Wiz[std::size_t(i)];
            const QSqlRecord cyl = ById(ctrl, "M_CYLINDER", w.SelectCylinderID);
            ASSERT_FALSE(cyl.isEmpty());
            const TSirqCylinder &k = d.C[i];
            EXPECT_EQ(V(k.kind), N(cyl, "SINGLE_DOUBLE"));
            EXPECT_EQ(V(k.active), 0);
            EXPECT_EQ(V(k.classDB), N(cyl, "CLASS_DB"));
            EXPECT_DOUBLE_EQ(V(k.D), F(cyl, "SIZE_TUBE") / 1000);
            EXPECT_DOUBLE_EQ(V(k.d), F(cyl, "SIZE_ROD") / 1000);
            EXPECT_DOUBLE_EQ(V(k.L), w.STROKE / 1000);
            EXPECT_DOUBLE_EQ(V(k.FRIC1_STA), F(cyl, "FRIC1_STA"));
            EXPECT_DOUBLE_EQ(V(k.CFT_STA), F(cyl, "CFT_STA"));
            // Speed controllers: L into the even slot, R into the odd one.
            const std::tuple<int, double, int> speeds[] = {{int(w.SelectSPD_LID), double(w.KAIDO_SPDL), 2 * i},
                                                           {int(w.SelectSPD_RID), double(w.KAIDO_SPDR), 2 * i + 1}};
            for (const auto &[id, opening, slot] : speeds) {
                const TSirqSpeedController &s = d.SPC[slot];
                if (id == 0) {
                    EXPECT_EQ(V(s.A_free), 0.0) << slot;
                    continue;
                }
                const QSqlRecord row = ById(ctrl, "M_SPECON", id);
                EXPECT_DOUBLE_EQ(V(s.opening), opening / 100) << slot;
                EXPECT_DOUBLE_EQ(V(s.A_free), F(row, "AREA_FREE") / 1e6);
                EXPECT_DOUBLE_EQ(V(s.b_free), F(row, "RATIO_FREE"));
                EXPECT_DOUBLE_EQ(V(s.A_ctl), F(row, "AREA_CONTROL") / 1e6);
                EXPECT_DOUBLE_EQ(V(s.b_ctl), F(row, "RATIO_CONTROL"));
            }
            EXPECT_EQ(V(d.QEV[2 * i].A_in), 0.0) << "no quick-exhaust valve";
            if (w.SelectTubeID2 != 0)
                ExpectTube(ctrl, d.T[2 * i][0], w.SelectTubeID2, w.LENGTH_L, 1);
            if (w.SelectTubeID != 0)
                ExpectTube(ctrl, d.T[2 * i + 1][0], w.SelectTubeID, w.LENGTH_R, -1);
            // A multi-point branch: every cylinder but the last feeds the next through its stretch.
            if (type == 2 && i < 2) {
                ASSERT_NE(+w.SelectPubTubeID, 0);
                ExpectTube(ctrl, d.T[21 + 2 * i][0], w.SelectPubTubeID, w.PubLENGTH_R, -1);
                ExpectTube(ctrl, d.T[20 + 2 * i][0], w.SelectPubTubeID2, w.PubLENGTH_L, 1);
            }
        }

        // Two cylinders after three: the third is gone from the object.
        TBranchCase two = c;
        two.CylinderNum = 2;
        ASSERT_TRUE(FillBranchSimInput(ctrl, *view, two));
        EXPECT_EQ(V(view->Data.RUN.cylCount), 2);
        EXPECT_EQ(V(view->Data.C[2].D), 0.0);
        EXPECT_EQ(V(view->Data.SPC[5].A_free), 0.0);
        EXPECT_EQ(V(view->Data.T[5][0].d), 0.0);
        ctrl.FreeSirqView(view);
        screen.reset();
    }
}

// An infinite tube length would run and show an infinite air consumption as
// a result: the file is refused by its key, the screen keeps its case, and no
// work copy stays.
TEST_F(BranchScreen, BranchLengthInfIsRefusedAndTheScreenKept)
{
    TFrmBranch &f = NewCase(3, 1);
    const int page = f.nbBranch->currentIndex();
    const TBranchCase before = f.Case;
    QStringList shown;
    Messages.clear();
    EXPECT_FALSE(f.OpenBranchFile(FileUi(WriteHostileCase("branch-length-inf.Bra", Path("inf.Bra")), shown)));
    EXPECT_EQ(shown, QStringList{"MSGFILEVALUE:SbConfLengthL.CurNum"});
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
    EXPECT_EQ(f.nbBranch->currentIndex(), page);
    EXPECT_EQ(f.Case.CylinderNum, before.CylinderNum);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(WizRecToBytes(f.Case.Wiz[std::size_t(i)]), WizRecToBytes(before.Wiz[std::size_t(i)])) << i;
    EXPECT_FALSE(QFileInfo::exists(DesignWorkCopyName()));
    EXPECT_FALSE(QFileInfo::exists(Path("Temp.ini")));
}

// The demo case (three cylinders on one point) against its fixture: saved
// today's bytes, opened with today's shown values, saved again unchanged.
TEST_F(BranchScreen, DemoCaseKeepsItsDesignFile)
{
    const TFixtureDecimalPoint point;
    const QString name = QStringLiteral("branch.Bra.txt");
    QStringList shown;
    {
        TFrmBranch &f = NewCase(3, 1);
        PickModels(f);
        QTest::mouseClick(f.BtnCalNext_Input, Qt::LeftButton);
        ASSERT_EQ(f.nbBranch->currentIndex(), 3) << Messages.join('\n').toStdString();
        const QString made = dir.filePath(QStringLiteral("made.Bra"));
        ASSERT_TRUE(f.SaveBranchFile(FileUi(made, shown)));
        ExpectSavedAsFixture(made, name);
    }
    screen.reset();
    screen = std::make_unique<TFrmBranch>();
    const QString kept = ScrambledFixture(name, dir.filePath(QStringLiteral("kept.Bra")));
    ASSERT_TRUE(screen->OpenBranchFile(FileUi(kept, shown))) << shown.join(',').toStdString();
    EXPECT_EQ(screen->nbBranch->currentIndex(), 3);
    // The case's own values.
    ASSERT_EQ(screen->Case.CylinderNum, 3);
    EXPECT_EQ(+screen->Case.Pub.TUBER_ID, kCommonTube);
    EXPECT_EQ(+screen->Case.Wiz[2].SelectSPD_LID, kSpeed);
    ExpectShownAsFixture(screen.get(), name);
    const QString again = dir.filePath(QStringLiteral("again.Bra"));
    ASSERT_TRUE(screen->SaveBranchFile(FileUi(again, shown)));
    ExpectSavedAsFixture(again, name, true);
}

// Every number of the demo case that has limits, one at a time below and
// above them, and every common field that must tell its box, at the far end
// of its limits: each refused by its key, the screen kept.
class DesignRecordLimits : public BranchScreen
{
};

TEST_F(DesignRecordLimits, EveryRecordFieldOutsideItsLimitsIsRefusedByItsKey)
{
    const TFixtureDecimalPoint point;
    const QString name = QStringLiteral("branch.Bra.txt");
    screen = std::make_unique<TFrmBranch>();
    TFrmBranch &f = *screen;
    const TDesignNumberRules rules = f.CaseNumberRules();
    const QStringList lines = FixtureLines(ReadFixtureBytes(name));
    const std::vector<TLineEdit> edits = RecordLimitEdits(lines, rules);
    EXPECT_TRUE(HasEveryName(EditedKeys(edits), {"PRESSUE", "LENGTH_R", "KAIDO_SILENSER", "WizRecArray[0].WEIGHT",
                                                 "WizRecArray[2].LENGTH_R", "WizRecArray[1].PubKAIDO_SPDR", "SbPress.CurNum"}));
    const int tried = ExpectEditsRefusedBy(lines, edits, Path("edited.Bra"), [&](const QString &file) {
        QStringList shown;
        Messages.clear();
        const bool opened = f.OpenBranchFile(FileUi(file, shown));
        return OpenAnswer(opened, shown, Messages);
    });
    EXPECT_GT(tried, 50);
    EXPECT_EQ(f.nbBranch->currentIndex(), 0);
    QStringList shown;
    EXPECT_TRUE(f.OpenBranchFile(FileUi(ScrambledFixture(name, Path("kept.Bra")), shown))) << shown.join(',').toStdString();
}

// No case the screen saves is one it then refuses: the demo case made from
// New with another number typed into each tied box of the common page,
// calculated, saved and opened again shows that number.
class SavedAfterAnEdit : public BranchScreen
{
};

TEST_F(SavedAfterAnEdit, EveryTiedBoxChangedThenSavedReopens)
{
    QStringList shown;
    TFrmBranch &probe = NewCase(3, 1);
    const QStringList boxes = ShownTiedBoxes(&probe, probe.CaseNumberRules());
    EXPECT_TRUE(HasEveryName(boxes, {"CmbPress", "CmbAmbientTemp", "CmbConfLengthR"}));
    for (const QString &name : boxes) {
        SCOPED_TRACE(name.toStdString());
        TFrmBranch &f = NewCase(3, 1);
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        auto *box = f.findChild<QComboBox *>(name);
        ASSERT_NE(box, nullptr);
        const QString typed = AnotherNumber(box);
        TypeIntoBox(box, typed);
        const double number = StrToFloatDef(box->currentText(), -1);
        PickModels(f);
        QTest::mouseClick(f.BtnCalNext_Input, Qt::LeftButton);
        ASSERT_EQ(f.nbBranch->currentIndex(), 3) << Messages.join('\n').toStdString();
        const QString saved = dir.filePath(QStringLiteral("saved.Bra"));
        ASSERT_TRUE(f.SaveBranchFile(FileUi(saved, shown)));
        screen = std::make_unique<TFrmBranch>();
        shown.clear();
        EXPECT_TRUE(screen->OpenBranchFile(FileUi(saved, shown))) << typed.toStdString() << ' '
                                                                   << shown.join(',').toStdString();
        EXPECT_NEAR(StrToFloatDef(screen->findChild<QComboBox *>(name)->currentText(), -2), number, 1e-9)
            << typed.toStdString();
        QFile::remove(saved);
    }
}

// Generated damage over every numbered key of the demo case, the counts one
// off: each file is refused by a named key or opens with every box inside
// its limits.
TEST_F(DesignRecordLimits, GeneratedDamageIsRefusedByAKeyOrOpensInsideEveryBox)
{
    const TFixtureDecimalPoint point;
    screen = std::make_unique<TFrmBranch>();
    TFrmBranch &f = *screen;
    const TDesignNumberRules rules = f.CaseNumberRules();
    const QStringList lines = FixtureLines(ReadFixtureBytes(QStringLiteral("branch.Bra.txt")));
    const std::vector<TGeneratedEdit> edits = GeneratedEdits(
        lines, rules, {QStringLiteral("CylinderNum"), QStringLiteral("CurSelectNum"), QStringLiteral("UseCommonSetIndex")},
        9);
    const TGeneratorTally t = RunDesignGenerator(
        ".Bra", edits, Path("generated.Bra"),
        [&](const QString &file) {
            QStringList shown;
            Messages.clear();
            const bool opened = f.OpenBranchFile(FileUi(file, shown));
            return OpenAnswer(opened, shown, Messages);
        },
        [&] { return BoxesOutsideLimits(&f, rules); });
    EXPECT_GT(t.Named, 50);
    EXPECT_EQ(t.OutsideBox, 0);
}

// A station's tube length of 0 where its cylinder's codes keep the tube
// input open, and a model the catalogue does not hold, in any station or
// the common record: refused by the key on open.
TEST_F(DesignRecordLimits, ZeroOpenTubeLengthsAndUnknownModelsAreRefusedByTheirKeys)
{
    const TFixtureDecimalPoint point;
    screen = std::make_unique<TFrmBranch>();
    TFrmBranch &f = *screen;
    const QStringList lines = FixtureLines(ReadFixtureBytes(QStringLiteral("branch.Bra.txt")));
    std::vector<TLineEdit> edits;
    for (int i = 0; i < lines.size(); ++i) {
        const QString key = lines[i].section('=', 0, 0);
        static const QRegularExpression length(QStringLiteral("^WizRecArray\\[\\d\\]\\.LENGTH_[RL]$"));
        static const QRegularExpression model(
            QStringLiteral("^(WizRecArray\\[\\d\\]\\.Select(CylinderID|TubeID2?|PubTubeID2?|SPD_[RL]ID|PubSPD_[RL]ID|QuickID)|"
                           "SelectValveID|SelectSilenserID|TUBE[RL]_ID)$"));
        if (length.match(key).hasMatch())
            edits.push_back({i, key, QStringLiteral("0")});
        else if (model.match(key).hasMatch() && lines[i].section('=', 1) != QLatin1String("0"))
            edits.push_back({i, key, QStringLiteral("987654")});
    }
    EXPECT_TRUE(HasEveryName(EditedKeys(edits), {"WizRecArray[2].LENGTH_R", "WizRecArray[0].LENGTH_L",
                                                 "WizRecArray[2].SelectCylinderID", "SelectValveID"}));
    const int tried = ExpectEditsRefusedBy(lines, edits, Path("edited.Bra"), [&](const QString &file) {
        QStringList shown;
        Messages.clear();
        const bool opened = f.OpenBranchFile(FileUi(file, shown));
        return OpenAnswer(opened, shown, Messages);
    });
    EXPECT_GT(tried, 15);
}

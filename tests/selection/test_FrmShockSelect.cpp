// The shock absorber screen as a user meets it: from the main window, typed
// conditions, the selection, a design file saved and opened again, and the
// hand-over from a host screen.
#include "QueuedClicks.h"
#include "ShockScreenFixture.h"
#include "DesignFixture.h"
#include "DesignFileGenerator.h"
#include "RecordLimits.h"
#include "TiedBoxEdit.h"
#include "UUnitManager.h"
#include "HostileFiles.h"
#include "UIniFile.h"
#include "UDMComm.h"
#include "UWrapCOMDM_ICOM.h"

#include <QAbstractScrollArea>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSqlQuery>
#include <QStyle>

TEST_F(ShockScreen, NewScreenStartsWithTheFirstSeriesAndACylinderOf804)
{
    start();
    TFrmShockSelect *s = newScreen();
    ASSERT_NE(s, nullptr);
    EXPECT_TRUE(s->isVisible());
    EXPECT_EQ(OperateMode, 2);
    EXPECT_EQ(s->cboSeries->currentIndex(), 0);
    EXPECT_EQ(s->cboImpact->currentIndex(), 0);
    EXPECT_EQ(s->ThrustId(), ThrustCylinder);
    EXPECT_EQ(s->CylinderCode, "C03");
    EXPECT_TRUE(s->PushLeft);
    EXPECT_TRUE(s->ediABSCylinder->text().isEmpty());
    EXPECT_EQ(s->ediAbsPiston->text(), "804.00");
    EXPECT_EQ(ShockRec.CYLINDER_NAIKEI, 32);
    EXPECT_EQ(ShockRec.CYLINDER_RODKEI, 16);
    EXPECT_TRUE(s->panCylSelect->isVisible());
    EXPECT_FALSE(s->sbABSSave->isEnabled());
    // The model picker opens; Print shows, disabled until a selection.
    EXPECT_TRUE(s->sbABSCylinder->isEnabled());
    EXPECT_TRUE(s->sbAbsPrint->isVisible());
    EXPECT_FALSE(s->sbAbsPrint->isEnabled());
    EXPECT_FALSE(s->imaImpact->pixmap().isNull());
}

TEST_F(ShockScreen, DefaultCylinderCaseDrivesWithItsPistonArea)
{
    start();
    TFrmShockSelect *s = newScreen();
    click(s->sbAbsSelectStart);
    // 804 mm2 at the default 0.5 MPa, while the form is busy with the run.
    EXPECT_DOUBLE_EQ(ShockRec.THRUST, 402);
    EXPECT_DOUBLE_EQ(ShockRec.CYLINDER_J_AREA, 804);
    ASSERT_FALSE(gridModels(s->sgAbsResult).isEmpty()) << messages.Messages.join('|').toStdString();
    EXPECT_EQ(s->ediAbsThrust->text(), FloatToStrF(402 * s->ediAbsStroke->text().toDouble() / 1000, ffFixed, 15, 2));
}

TEST_F(ShockScreen, PanelsFollowTheThrustTypeNotItsPlaceInTheList)
{
    start();
    TFrmShockSelect *s = newScreen();
    // Horizontal impact offers cylinder, motor and given thrust only; the
    // given thrust (third entry) is typed in.
    pick(s->cboImpact, "Horizontal impact");
    pick(s->cboThrust, "Given thrust");
    EXPECT_TRUE(s->Thrust.Panel->isVisible());
    EXPECT_FALSE(s->Drop.Panel->isVisible());
    EXPECT_TRUE(s->Friction.Panel->isVisible());
    // Downward impact with free fall: drop height, optional given speed.
    pick(s->cboImpact, "Vertical impact, downward");
    pick(s->cboThrust, "Free fall or pendulum");
    EXPECT_TRUE(s->Drop.Panel->isVisible());
    EXPECT_TRUE(s->cbAbsImpact->isVisible());
    EXPECT_FALSE(s->Thrust.Panel->isVisible());
    EXPECT_EQ(s->MountAngle.Combo->currentText(), "90");
    // The rotating impact never offers a given thrust.
    pick(s->cboImpact, "Rotating impact");
    EXPECT_EQ(s->cboThrust->findText("Given thrust"), -1);
    EXPECT_TRUE(s->panAbsCacl->isVisible());
    EXPECT_EQ(s->sbAbsCacl->text(), "Calc.");
    EXPECT_TRUE(s->MountDis.Panel->isVisible());
}

TEST_F(ShockScreen, SelectsSavesClosesAndOpensTheSameCaseAgain)
{
    start();
    TFrmShockSelect *s = newScreen();
    // The closed screen is freed; a new one may reuse its address.
    const QPointer<TFrmShockSelect> first(s);
    enterHorizontalCase(s);
    click(s->sbAbsSelectStart);
    EXPECT_TRUE(messages.Messages.isEmpty()) << messages.Messages.join('|').toStdString();
    EXPECT_EQ(gridModels(s->sgAbsResult), (QStringList{"XAB1210", "XAB1412", "XAB2016", "XAB2525"}));
    EXPECT_EQ(s->ediAbsEnergy->text(), "5.00");
    EXPECT_EQ(s->ediAbsMass->text(), "10.00");
    EXPECT_TRUE(s->sbABSSave->isEnabled());

    // The second row is the user's choice.
    const QRect cell = s->sgAbsResult->visualItemRect(s->sgAbsResult->item(1, 0));
    QTest::mouseClick(s->sgAbsResult->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(ShockRec.SelectAbsName, "XAB1412");
    click(s->sbABSSave);
    ASSERT_TRUE(QFileInfo::exists(fileName));

    // An input change clears the results.
    typeInto(s->LoadMass.Combo, "12");
    EXPECT_TRUE(gridModels(s->sgAbsResult).isEmpty());
    EXPECT_FALSE(s->sbABSSave->isEnabled());

    click(s->sbAbsCancel);
    EXPECT_EQ(shell->nbMainShell->currentIndex(), 0);

    ShockRec = TShockAbsorber();
    click(shell->skbHistory);
    TFrmShockSelect *again = FrmShockSelect.data();
    ASSERT_NE(again, nullptr);
    ASSERT_TRUE(first.isNull());
    EXPECT_EQ(shell->nbMainShell->currentIndex(), 1);
    EXPECT_TRUE(messages.Messages.isEmpty()) << messages.Messages.join('|').toStdString();
    EXPECT_EQ(again->cboImpact->currentText(), "Horizontal impact");
    EXPECT_EQ(again->cboThrust->currentText(), "Given thrust");
    EXPECT_EQ(again->LoadMass.Unit->CurNum, 10);
    EXPECT_EQ(gridModels(again->sgAbsResult), (QStringList{"XAB1210", "XAB1412", "XAB2016", "XAB2525"}));
    EXPECT_EQ(again->sgAbsResult->currentRow(), 1);
    EXPECT_EQ(ShockRec.SelectAbsName, "XAB1412");
    EXPECT_EQ(again->ediAbsStroke->text(), "12.00");
    EXPECT_TRUE(again->sbABSSave->isEnabled());

    // The file holds the chosen absorber and its results.
    ASSERT_TRUE(MakeDesignWorkCopy(fileName));
    TIniFile ini(DesignWorkCopyName(), false);
    EXPECT_EQ(ini.ReadString("ShockAbsorber", "SelectAbsName", ""), "XAB1412");
    EXPECT_DOUBLE_EQ(ini.ReadFloat("ShockAbsorber", "RES_E0", 0), 5.0);
    EXPECT_EQ(ini.ReadString("ShockAbsorber", "sgAbsResult.Row", ""), "1");
    // With the piston area's unit and number in its base unit.
    EXPECT_EQ(ini.ReadSection("ShockAbsorber").size(), 168 - 1 + 2);
}

TEST_F(ShockScreen, PendulumFromItsAnglesReopensWithTheSameChoice)
{
    start();
    TFrmShockSelect *s = newScreen();
    s->cboImpact->setCurrentIndex(4);
    s->cboThrust->setCurrentIndex(s->ThrustIds.indexOf("2500005"));
    // The angular velocity is given by default; the user lets the angles give it.
    ASSERT_TRUE(s->cbAbsAngularVelocity->isChecked());
    click(s->cbAbsAngularVelocity);
    EXPECT_FALSE(s->AngularVelocity.Combo->isEnabled());
    typeInto(s->LoadMass.Combo, "2");
    typeInto(s->Load.Combo, "200");
    typeInto(s->LoadAngle.Combo, "90");
    typeInto(s->Mount.Combo, "0");
    typeInto(s->MountDis.Combo, "150");
    typeInto(s->OperateCycle.Combo, "10");
    click(s->sbAbsSelectStart);
    ASSERT_TRUE(messages.Messages.isEmpty()) << messages.Messages.join('|').toStdString();
    // 2 kg on 0.2 m from 90 to 0 deg: 3.924 J, 1.486 m/s at 0.15 m.
    EXPECT_EQ(gridModels(s->sgAbsResult).value(0), "XAB1210");
    EXPECT_EQ(s->ediAbsEnergy->text(), "3.92");
    const QStringList models = gridModels(s->sgAbsResult);
    ASSERT_TRUE(s->SaveShockFile());
    click(s->sbAbsCancel);

    click(shell->skbHistory);
    TFrmShockSelect *again = FrmShockSelect.data();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(messages.Messages.isEmpty()) << messages.Messages.join('|').toStdString();
    EXPECT_EQ(again->cboImpact->currentIndex(), 4);
    EXPECT_TRUE(again->cbAbsAngularVelocity->isVisible());
    EXPECT_FALSE(again->cbAbsAngularVelocity->isChecked());
    EXPECT_EQ(again->ediAbsEnergy->text(), "3.92");
    EXPECT_EQ(gridModels(again->sgAbsResult), models);
}

TEST_F(ShockScreen, AFileWithIndexesOutsideTheListsIsRefused)
{
    start();
    TFrmShockSelect *s = newScreen();
    enterHorizontalCase(s);
    click(s->sbAbsSelectStart);
    ASSERT_TRUE(s->SaveShockFile());
    ASSERT_TRUE(MakeDesignWorkCopy(fileName));
    TIniFile ini(DesignWorkCopyName(), false);
    ini.WriteInteger("ShockAbsorber", "cboThrust.ItemIndex", 7);
    ASSERT_TRUE(SaveDesignFile(".Abss", [&] { return ini.Text().split("\n", Qt::SkipEmptyParts).mid(0, 168); },
                               false, ShockDesignFileUi(nullptr)));
    messages.Messages.clear();
    click(s->sbAbsCancel);
    click(shell->skbHistory);
    EXPECT_EQ(messages.Messages, QStringList{"MSG0032"});
    EXPECT_EQ(shell->nbMainShell->currentIndex(), 0);
}

TEST_F(ShockScreen, ChosenModelShowsItsStrokeInsteadOfAStaleOne)
{
    start();
    ShockRec.STROKE = 500;   // left by an earlier hand-over
    TFrmShockSelect *s = newScreen();
    pick(s->cboImpact, "Horizontal impact");
    ASSERT_TRUE(s->sbABSCylinder->isEnabled());
    // The picker lists the cylinders of the screen's code; the user takes the
    // second model of the first series.
    QString chosen, chosenId;
    int kind = -1;
    QString code;
    WhenModal<TFrmCommFittings_Ver2>([&](TFrmCommFittings_Ver2 *p) {
        kind = p->ComponentKind;
        code = p->Circuit.CylinderCode;
        ASSERT_GE(p->sgModelNo->rowCount(), 2);
        QTest::mouseClick(p->sgModelNo->viewport(), Qt::LeftButton, {},
                          p->sgModelNo->visualItemRect(p->sgModelNo->item(1, 0)).center());
        chosen = p->ChosenModelNumber();
        chosenId = p->ModelIds.value(1);
        QTest::mouseClick(p->btnOk, Qt::LeftButton);
    });
    click(s->sbABSCylinder);
    EXPECT_EQ(kind, int(pkCylinder));
    EXPECT_EQ(code, "C03");
    ASSERT_FALSE(chosen.isEmpty());
    EXPECT_EQ(s->ediABSCylinder->text(), chosen);
    EXPECT_EQ(s->CylinderModel, chosen);
    EXPECT_EQ(s->CylinderIdText, chosenId);
    EXPECT_EQ(QString::number(ShockRec.CYLINDER_ID), chosenId);
    EXPECT_TRUE(s->Stroke.Panel->isVisible());
    EXPECT_FALSE(s->panAbsPiston->isVisible());
    EXPECT_FALSE(s->OtherMass.Combo->isEnabled());
    typeInto(s->Stroke.Combo, "50");
    s->CollectShockInputs();
    EXPECT_EQ(ShockRec.STROKE, 50);

    // The picker opens on the chosen model; Cancel keeps it.
    QString preselected;
    WhenModal<TFrmCommFittings_Ver2>([&](TFrmCommFittings_Ver2 *p) {
        preselected = p->ChosenModelNumber();
        QTest::mouseClick(p->btnCancel, Qt::LeftButton);
    });
    click(s->sbABSCylinder);
    EXPECT_EQ(preselected, chosen);
    EXPECT_EQ(s->ediABSCylinder->text(), chosen);

    click(s->sbABSCylinderClear);
    EXPECT_FALSE(s->Stroke.Panel->isVisible());
    s->CollectShockInputs();
    EXPECT_EQ(ShockRec.STROKE, 0);
}

// An absorber whose catalogue row gives a negative stroke is neither listed
// nor calculated with; the catalogue's row is named once.
TEST_F(ShockScreen, AbsorberWithANegativeStrokeIsLeftOutAndNamed)
{
    start();
    ASSERT_NE(GolbalCtrl, nullptr);
    QSqlQuery q(GolbalCtrl->Gateway->DataModule()->ADOConnection());
    ASSERT_TRUE(q.exec("UPDATE M_SHK_AVS SET AVS_STROKE = -10 WHERE M_Name = 'XAB1412'"));
    TFrmShockSelect *s = newScreen();
    enterHorizontalCase(s);
    const QStringList named{MessageText("MSGCATALOGUEROW").arg("M_SHK_AVS", "XAB1412", "AVS_STROKE")};
    for (int run = 0; run < 2; ++run) {
        click(s->sbAbsSelectStart);
        EXPECT_EQ(messages.Messages, named) << run;
        EXPECT_EQ(gridModels(s->sgAbsResult), (QStringList{"XAB1210", "XAB2016", "XAB2525"})) << run;
    }
    for (int r = 0; r < s->sgAbsResult->rowCount(); ++r)
        for (int c = 0; c < s->sgAbsResult->columnCount(); ++c)
            if (const QTableWidgetItem *item = s->sgAbsResult->item(r, c)) {
                EXPECT_FALSE(item->text().startsWith('-')) << r << ',' << c;
            }
}

TEST_F(ShockScreen, HandOverFromAHostEntersPushLeftAngleNegatedAndCountsThePressForceOnce)
{
    start();
    // A host embeds the screen in its own panel.
    QWidget host;
    host.resize(1012, 685);
    GolbalCtrl->ShockStandalone = false;
    GolbalCtrl->EmbeddedScreen = true;
    OperateMode = 0;
    auto *s = new TFrmShockSelect(&host);
    s->show();
    host.show();

    TShockConditionRec rec;
    rec.CYLINDER_CTG = "C03";
    rec.PUSH_PULL = true;
    rec.WEIGHT = 10;
    rec.PRESSUE = 0.5;
    rec.STROKE = 100;
    rec.ANGLE = 30;
    rec.ImpactSpeed = 500;
    rec.CFT_STA = 0;
    rec.TEMPERRURE = 20;
    rec.POWER = 50;
    rec.USE = 2;
    s->ReceiveShockConditions(rec);
    s->OperateCycle.Combo->setEditText("10");
    s->OperateCycle.Unit->CurNum = 10;
    s->EnterShockFromHost();
    EXPECT_EQ(ShockRec.SET_ANGLE, -30);
    EXPECT_EQ(s->MountAngle.Combo->currentText(), "-30.0");
    EXPECT_FALSE(s->LoadMass.Combo->isEnabled());
    // 804 mm2 at 0.5 MPa; the press force resists once and is not also taken
    // from the thrust.
    EXPECT_DOUBLE_EQ(ShockRec.THRUST, 402);
    EXPECT_DOUBLE_EQ(ShockRec.OTHER_MASATU, 50);
    EXPECT_FALSE(gridModels(s->sgAbsResult).isEmpty()) << messages.Messages.join('|').toStdString();
    EXPECT_EQ(s->sbAbsCancel->Caption(), "Ok");
    delete s;
}

TEST_F(ShockScreen, CylinderTypeDialogChangesTheCodeAndDirection)
{
    start();
    TFrmShockSelect *s = newScreen();
    const QString c06 = GolbalCtrl->CircuitPara.Cylinders[5].CodeNumber;
    QTimer::singleShot(0, [] {
        auto *dialog = qobject_cast<TFrmCylSelect_Ver2 *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        dialog->sgCylinder->setCurrentCell(5, 0);
        dialog->rbPushR->setChecked(true);
        QTest::mouseClick(dialog->btnOk, Qt::LeftButton);
    });
    click(s->btnCyliner);
    EXPECT_EQ(s->CylinderCode, c06);
    EXPECT_FALSE(s->PushLeft);
    EXPECT_EQ(s->panDirection->text(), "Push(R)");
    EXPECT_EQ(s->panCyl1->text(), GolbalCtrl->CircuitPara.Cylinders[5].Name1);
}

TEST_F(ShockScreen, SpecificMomentComesFromTheMomentDialog)
{
    start();
    TFrmShockSelect *s = newScreen();
    s->cboImpact->setCurrentIndex(4);
    EXPECT_FALSE(s->sbAbsCacl->isEnabled());
    click(s->cbAbsCacl);
    ASSERT_TRUE(s->sbAbsCacl->isEnabled());
    EXPECT_FALSE(s->Load.Combo->isEnabled());
    auto clickRow = [](QTableWidget *grid, int row) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, 0)).center());
    };
    // The dialog gets the screen's load mass; the user takes a sector of
    // 2 kg, r 200 mm, 90 degrees.
    const QString massBefore = s->LoadMass.Combo->currentText();
    QString massHandedOver;
    WhenModal<TFrmMomentCal_Ver2>([&](TFrmMomentCal_Ver2 *d) {
        massHandedOver = d->cboLoadMass->currentText();
        EXPECT_EQ(GolbalCtrl->HelpContext, 1040) << "the moment dialog's own help topic";
        clickRow(d->sgClass, 5);
        clickRow(d->sgCase, 1);
        typeInto(d->cboLoadMass, "2");
        typeInto(d->cboMomentR, "200");
        typeInto(d->cboMomentAlp, "90");
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
    });
    click(s->sbAbsCacl);
    EXPECT_EQ(massHandedOver, massBefore);
    EXPECT_EQ(ShockRec.MOMENT_ID, 601);
    // 2 kg * 0.04 / 4 * (1 + 2 / pi)
    EXPECT_NEAR(ShockRec.MOMENT_VAL, 0.0327323954, 1e-9);
    EXPECT_DOUBLE_EQ(ShockRec.MOMENT_R, 200);
    EXPECT_DOUBLE_EQ(ShockRec.MOMENT_ALP, 90);
    EXPECT_EQ(s->LoadMass.Combo->currentText(), "2");
    EXPECT_DOUBLE_EQ(s->LoadMass.Unit->CurNum, 2);
    EXPECT_TRUE(ShockRec.USE_MOMENT);
    ASSERT_NE(s->MomentDialog(), nullptr);

    // Cancel leaves the moment as it was; the dialog is the same one.
    TFrmMomentCal_Ver2 *first = s->MomentDialog();
    WhenModal<TFrmMomentCal_Ver2>([&](TFrmMomentCal_Ver2 *d) {
        EXPECT_EQ(d->sgClass->currentRow(), 5);
        typeInto(d->cboLoadMass, "9");
        QTest::mouseClick(d->btnCancel, Qt::LeftButton);
    });
    click(s->sbAbsCacl);
    EXPECT_EQ(s->MomentDialog(), first);
    EXPECT_EQ(ShockRec.MOMENT_ID, 601);
    EXPECT_EQ(s->LoadMass.Combo->currentText(), "2");
}

// A rotating impact with "Use" ticked takes the moment this case gave, never
// the last case's: Select asks for it; without it nothing runs.
TEST_F(ShockScreen, NewCaseWithUseTickedAsksForItsOwnMoment)
{
    start();
    auto clickRow = [](QTableWidget *grid, int row) {
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, 0)).center());
    };
    // A sector of 2 kg, 90 degrees, radius r: 2 * r^2 / 4 * (1 + 2 / pi).
    auto sector = [&](const QString &r) {
        return [&, r](TFrmMomentCal_Ver2 *d) {
            clickRow(d->sgClass, 5);
            clickRow(d->sgCase, 1);
            typeInto(d->cboLoadMass, "2");
            typeInto(d->cboMomentR, r);
            typeInto(d->cboMomentAlp, "90");
            QTest::mouseClick(d->btnOk, Qt::LeftButton);
        };
    };
    // A pendulum at 90 degrees/s.
    auto rotatingCase = [&](TFrmShockSelect *s) {
        s->cboImpact->setCurrentIndex(4);
        s->cboThrust->setCurrentIndex(s->ThrustIds.indexOf("2500005"));
        ASSERT_TRUE(s->AngularVelocity.Combo->isEnabled());
        typeInto(s->AngularVelocity.Combo, "90");
        s->Quantity.Combo->setFocus();
        click(s->cbAbsCacl);
        ASSERT_TRUE(s->cbAbsCacl->isChecked());
    };
    const double omega = 90 * 3.14159 / 180;

    // The last case: its moment from the dialog (r 200 mm).
    TFrmShockSelect *s = newScreen();
    rotatingCase(s);
    WhenModal<TFrmMomentCal_Ver2>(sector("200"));
    click(s->sbAbsCacl);
    ASSERT_NEAR(ShockRec.MOMENT_VAL, 0.0327323954, 1e-9);
    click(s->sbAbsSelectStart);
    EXPECT_NEAR(ShockRec.RES_E1, 0.5 * 0.0327323954 * omega * omega, 1e-9);
    click(s->sbAbsCancel);

    // A new case, "Use" ticked, the dialog not confirmed: Select asks.
    s = newScreen();
    EXPECT_FALSE(s->MomentGiven());
    rotatingCase(s);
    ShockRec.RES_E1 = -1;
    bool asked = false;
    WhenModal<TFrmMomentCal_Ver2>([&](TFrmMomentCal_Ver2 *d) {
        asked = true;
        QTest::mouseClick(d->btnCancel, Qt::LeftButton);
    });
    messages.Messages.clear();
    click(s->sbAbsSelectStart);
    EXPECT_TRUE(asked);
    EXPECT_EQ(ShockRec.RES_E1, -1) << "nothing ran without a moment";
    EXPECT_TRUE(gridModels(s->sgAbsResult).isEmpty());

    // Given when asked (r 100 mm): that moment, not the last case's.
    WhenModal<TFrmMomentCal_Ver2>(sector("100"));
    click(s->sbAbsSelectStart);
    EXPECT_NEAR(ShockRec.MOMENT_VAL, 0.0327323954 / 4, 1e-9);
    EXPECT_NEAR(ShockRec.RES_E1, 0.5 * 0.0327323954 / 4 * omega * omega, 1e-9);
}

TEST_F(ShockScreen, PistonDialogReadsSizesThroughTheirUnitsAndKeepsTheRod)
{
    start();
    TFrmShockSelect *s = newScreen();
    ShockRec.CYLINDER_NAIKEI = 40;
    ShockRec.CYLINDER_RODKEI = 16;
    TFrmAbsConInput_Ver2 dialog(s);
    dialog.CylinderCode = "C03";
    dialog.PushLeft = false;
    dialog.InitialValue = "804";
    dialog.show();
    EXPECT_EQ(dialog.cboAbsTube->currentText(), "40.00");
    EXPECT_EQ(dialog.cboAbsRod->currentText(), "16.00");
    EXPECT_EQ(dialog.labAbsResult->text(), "804 mm2");
    dialog.cboAbsTube->setEditText("32");
    QTest::mouseClick(dialog.btnCalc, Qt::LeftButton);
    EXPECT_EQ(dialog.labAbsResult->text(), "603.20 mm2");
    dialog.cboAbsRod->setEditText("x");
    QTest::mouseClick(dialog.btnOk, Qt::LeftButton);
    EXPECT_EQ(messages.Messages.size(), 1);
    EXPECT_EQ(ShockRec.CYLINDER_NAIKEI, 40);
    dialog.cboAbsRod->setEditText("16");
    QTest::mouseClick(dialog.btnOk, Qt::LeftButton);
    EXPECT_NEAR(ShockRec.CYLINDER_J_AREA, 603.18578948924, 1e-9);

    // Push(L) of a single-rod cylinder: the full bore, the rod box shows 0.
    TFrmAbsConInput_Ver2 push(s);
    push.CylinderCode = "C03";
    push.PushLeft = true;
    push.show();
    EXPECT_FALSE(push.cboAbsRod->isEnabled());
    EXPECT_EQ(push.cboAbsRod->currentText(), "0");
}

TEST_F(ShockScreen, PicturesInFourLanguagesAtTwoSizes)
{
    const QByteArray dir = qgetenv("CRV_SHOCK_SHOTS");
    if (dir.isEmpty())
        GTEST_SKIP() << "set CRV_SHOCK_SHOTS to a folder for the pictures";
    const TFixtureDecimalPoint point;
    for (const char *language : {"English", "German", "Russia", "Japanese"})
        for (const QSize size : {QSize(1024, 738), QSize(1400, 900)}) {
            const QString name = QStringLiteral("%1/shock_%2_%3_").arg(QString::fromUtf8(dir), QLatin1String(language))
                                     .arg(size.width());
            start({{"DefaultLanguage", language}});
            shell->resize(size);
            TFrmShockSelect *s = newScreen();
            QApplication::processEvents();
            shell->grab().save(name + "new.png");
            // The rotating impact with the most rows, the ticks among them.
            s->cboImpact->setCurrentIndex(4);
            s->cboThrust->setCurrentIndex(s->ThrustIds.indexOf("2500002"));
            QApplication::processEvents();
            shell->grab().save(name + "rotating.png");
            s->cboImpact->setCurrentIndex(2);
            s->cboThrust->setCurrentIndex(s->ThrustIds.indexOf("2500003"));
            typeInto(s->Friction.Combo, "0");
            typeInto(s->Thrust.Combo, "0");
            typeInto(s->OperateCycle.Combo, "10");
            QApplication::processEvents();
            shell->grab().save(name + "input.png");
            click(s->sbAbsSelectStart);
            shell->grab().save(name + "result.png");
            click(s->sbAbsResultExR);
            shell->grab().save(name + "sheet.png");
            click(s->sbAbsCancel);
            ScrambledFixture(QStringLiteral("shock.Abss.txt"), fileName);
            click(shell->skbHistory);
            QApplication::processEvents();
            shell->grab().save(name + "demo.png");
            TearDown();
        }
}

// Select with an empty condition box names that box: its range message and
// the focus go to it, and nothing runs (no speed-range refusal).
TEST_F(ShockScreen, SelectWithAnEmptyBoxNamesThatBox)
{
    start();
    TFrmShockSelect *s = newScreen();
    enterHorizontalCase(s);
    for (QComboBox *box : {s->Impact.Combo, s->LoadMass.Combo}) {
        SCOPED_TRACE(box->objectName().toStdString());
        box->setFocus();
        box->lineEdit()->selectAll();
        QTest::keyClick(box->lineEdit(), Qt::Key_Delete);
        ASSERT_TRUE(box->currentText().isEmpty());
        messages.Messages.clear();
        click(s->sbAbsSelectStart);
        ASSERT_EQ(messages.Messages.size(), 1) << messages.Messages.join('|').toStdString();
        const TSinglePop *pop = GolbalCtrl->UnitManager->CurrentUnit(box == s->Impact.Combo ? s->Impact.Unit : s->LoadMass.Unit);
        ASSERT_NE(pop, nullptr);
        EXPECT_TRUE(messages.Messages[0].endsWith("(" + FloatToStr(pop->InputMin) + "-" + FloatToStr(pop->InputMax) + ")"))
            << messages.Messages[0].toStdString();
        EXPECT_NE(messages.Messages[0], MessageText("EABSMSG004"));
        EXPECT_TRUE(box->hasFocus() || box->lineEdit()->hasFocus());
        EXPECT_TRUE(gridModels(s->sgAbsResult).join(QString()).isEmpty());
        typeInto(box, "1");
    }
    // A box emptied without passing through it: Select itself names it.
    typeInto(s->Quantity.Combo, "1");
    s->OperateCycle.Combo->setEditText(QString());
    messages.Messages.clear();
    click(s->sbAbsSelectStart);
    ASSERT_EQ(messages.Messages.size(), 1) << messages.Messages.join('|').toStdString();
    EXPECT_NE(messages.Messages[0], MessageText("EABSMSG001"));
    EXPECT_TRUE(s->OperateCycle.Combo->hasFocus() || s->OperateCycle.Combo->lineEdit()->hasFocus());
    EXPECT_TRUE(gridModels(s->sgAbsResult).join(QString()).isEmpty());
    typeInto(s->OperateCycle.Combo, "10");
    messages.Messages.clear();
    click(s->sbAbsSelectStart);
    EXPECT_TRUE(messages.Messages.isEmpty()) << messages.Messages.join('|').toStdString();
    EXPECT_FALSE(gridModels(s->sgAbsResult).isEmpty());
}

// The impact velocity cleared, or given letters, and Select pressed (a
// button that takes no focus, so the box is not left): the box's message,
// the box back at its value, nothing run. Select again runs on that value.
TEST_F(ShockScreen, SelectWithAnImpactVelocityThatIsNoNumberNamesTheBox)
{
    start();
    TFrmShockSelect *s = newScreen();
    enterHorizontalCase(s);
    QTest::qWait(300);
    QComboBox *box = s->Impact.Combo;
    const QString shown = box->currentText();
    ASSERT_DOUBLE_EQ(s->Impact.Unit->CurNum, 1000);   // 1 m/s
    for (const QString &text : {QString(), QStringLiteral("abc")}) {
        SCOPED_TRACE(text.toStdString());
        box->setFocus();
        box->lineEdit()->selectAll();
        QTest::keyClick(box->lineEdit(), Qt::Key_Delete);
        box->lineEdit()->insert(text);   // letters come in pasted
        messages.Messages.clear();
        click(s->sbAbsSelectStart);
        ASSERT_EQ(messages.Messages.size(), 1) << messages.Messages.join('|').toStdString();
        // The reason: an emptied box reads 0, below the least speed; letters are no number.
        if (text.isEmpty())
            EXPECT_TRUE(messages.Messages[0].startsWith(MessageText("MSG0017"))) << messages.Messages[0].toStdString();
        else
            EXPECT_EQ(messages.Messages[0], text + MessageText("MSGConvertError"));
        EXPECT_TRUE(gridModels(s->sgAbsResult).isEmpty()) << "nothing ran";
        EXPECT_EQ(box->currentText(), shown);
        EXPECT_DOUBLE_EQ(s->Impact.Unit->CurNum, 1000);
        QTest::qWait(300);
    }
    messages.Messages.clear();
    click(s->sbAbsSelectStart);
    EXPECT_TRUE(messages.Messages.isEmpty()) << messages.Messages.join('|').toStdString();
    EXPECT_EQ(gridModels(s->sgAbsResult), (QStringList{"XAB1210", "XAB1412", "XAB2016", "XAB2525"}));
}

TEST_F(ShockScreen, PistonAreaTakesDigitsPointAndMinusOnly)
{
    start();
    TFrmShockSelect *s = newScreen();
    ASSERT_TRUE(s->ediAbsPiston->isEnabled());
    s->ediAbsPiston->setFocus();
    s->ediAbsPiston->selectAll();
    QTest::keyClicks(s->ediAbsPiston, "6a,3 0x.5");
    EXPECT_EQ(s->ediAbsPiston->text(), "630.5");
    QTest::keyClick(s->ediAbsPiston, Qt::Key_Backspace);
    EXPECT_EQ(s->ediAbsPiston->text(), "630.");
}

// New, History and Close clicked while the screen selects or while History
// reads and selects a case again are refused; the selection arrives whole.
TEST_F(ShockScreen, ClicksQueuedDuringItsRunsAreRefused)
{
    start();
    TFrmShockSelect *s = newScreen();
    const QPointer<TFrmShockSelect> screen(s);
    enterHorizontalCase(s);
    const QStringList models{"XAB1210", "XAB1412", "XAB2016", "XAB2525"};
    {
        TQueuedClicks queued(s, {shell->skbNew, shell->skbHistory, shell->TitleButtons[0]}, [&] { shell->close(); });
        click(s->sbAbsSelectStart);
        EXPECT_GE(queued.Runs, 1);
        EXPECT_TRUE(queued.ScreenRunning);
    }
    QCoreApplication::processEvents();
    ASSERT_FALSE(screen.isNull());
    EXPECT_EQ(shell->HostedScreen.data(), s);
    EXPECT_TRUE(shell->isVisible());
    EXPECT_EQ(gridModels(s->sgAbsResult), models);
    click(s->sbABSSave);
    ASSERT_TRUE(QFileInfo::exists(fileName));
    EXPECT_TRUE(messages.Messages.isEmpty()) << messages.Messages.join('|').toStdString();

    // History: the screen it opens is not freed while it reads the case.
    QWidget *opened = historyUnderQueuedClicks([this] { return shell->findChild<TFrmShockSelect *>(); });
    ASSERT_NE(opened, nullptr);
    ASSERT_NE(FrmShockSelect, nullptr);
    EXPECT_EQ(gridModels(FrmShockSelect->sgAbsResult), models);
    EXPECT_TRUE(messages.Messages.isEmpty()) << messages.Messages.join('|').toStdString();
}

// A sound case from outside opens; its readable work copy stays nowhere: not
// in the program folder, not in this process's work folder.
TEST_F(ShockScreen, ShockValidCaseOpensAndLeavesNoWorkCopy)
{
    start();
    WriteHostileCase("shock-valid-case.Abss", fileName);
    click(shell->skbShock);
    click(shell->skbHistory);
    ASSERT_NE(FrmShockSelect.data(), nullptr);
    EXPECT_TRUE(messages.Messages.isEmpty()) << messages.Messages.join('|').toStdString();
    EXPECT_EQ(shell->nbMainShell->currentIndex(), 1);
    EXPECT_FALSE(QFileInfo::exists(folder->Path("Temp.ini")));
    EXPECT_FALSE(QFileInfo::exists(DesignWorkCopyName()));
}

// A number that is no finite number in a box refuses the file by its key, and
// the screen that was open stays as it was.
TEST_F(ShockScreen, NonFiniteBoxValueRefusesTheFileByItsKey)
{
    start();
    TFrmShockSelect *s = newScreen();
    enterHorizontalCase(s);
    const QString mass = s->LoadMass.Combo->currentText();
    QString text = QString::fromUtf8(HostileInput("shock-valid-case.Abss"));
    const QRegularExpression stored(QStringLiteral("(?m)^(sbAbsLoadMass\\.CurNum=)[^\\r\\n]*"));
    ASSERT_TRUE(text.contains(stored)) << text.left(400).toStdString();
    text.replace(stored, QStringLiteral("\\1inf"));
    WriteHostileCase("shock-valid-case.Abss", fileName, text.toUtf8());
    messages.Messages.clear();
    ASSERT_FALSE(s->OpenShockFile());
    EXPECT_EQ(messages.Messages, QStringList{"MSGFILEVALUE:sbAbsLoadMass.CurNum"});
    EXPECT_EQ(s->LoadMass.Combo->currentText(), mass);
    EXPECT_EQ(s->LoadMass.Unit->CurNum, 10);
    EXPECT_EQ(s->cboImpact->currentText(), "Horizontal impact");
}

// The demo case (horizontal impact) against its fixture: saved today's
// bytes, opened with today's shown values, saved again unchanged.
TEST_F(ShockScreen, DemoCaseKeepsItsDesignFile)
{
    const TFixtureDecimalPoint point;
    const QString name = QStringLiteral("shock.Abss.txt");
    // A case of a freshly started program: the record keeps values of the
    // cases before it (the rotating case's moment of inertia).
    ShockRec = TShockAbsorber{};
    start();
    TFrmShockSelect *s = newScreen();
    enterHorizontalCase(s);
    click(s->sbAbsSelectStart);
    ASSERT_TRUE(messages.Messages.isEmpty()) << messages.Messages.join('|').toStdString();
    ASSERT_TRUE(s->SaveShockFile());
    ExpectSavedAsFixture(fileName, name);
    click(s->sbAbsCancel);

    ScrambledFixture(name, fileName);
    click(shell->skbHistory);
    TFrmShockSelect *again = FrmShockSelect.data();
    ASSERT_NE(again, nullptr);
    EXPECT_TRUE(messages.Messages.isEmpty()) << messages.Messages.join('|').toStdString();
    // The case's own values.
    EXPECT_EQ(again->cboImpact->currentText(), "Horizontal impact");
    EXPECT_DOUBLE_EQ(again->LoadMass.Unit->CurNum, 10);
    EXPECT_DOUBLE_EQ(again->Impact.Unit->CurNum, 1000);
    EXPECT_FALSE(gridModels(again->sgAbsResult).isEmpty());
    ExpectShownAsFixture(again, name);
    QFile::remove(fileName);
    ASSERT_TRUE(again->SaveShockFile());
    ExpectSavedAsFixture(fileName, name, true);
}

// Every number of the demo case that has limits, one at a time below and
// above them, and every field one box fills, at the far end of its limits
// from that box: each refused by its key, the screen kept.
class DesignRecordLimits : public ShockScreen
{
};

TEST_F(DesignRecordLimits, EveryRecordFieldOutsideItsLimitsIsRefusedByItsKey)
{
    const TFixtureDecimalPoint point;
    const QString name = QStringLiteral("shock.Abss.txt");
    start();
    TFrmShockSelect *s = newScreen();
    enterHorizontalCase(s);
    const QString mass = s->LoadMass.Combo->currentText();
    const TDesignNumberRules rules = s->CaseNumberRules();
    const QStringList lines = FixtureLines(ReadFixtureBytes(name));
    const std::vector<TLineEdit> edits = RecordLimitEdits(lines, rules);
    EXPECT_TRUE(HasEveryName(EditedKeys(edits),
                             {"FUKA", "COLL_SPEED", "USE_HINDO", "ABS_USENUM", "CollisionType", "sbAbsLoadMass.CurNum"}));
    const QString target = fileName;
    const int tried = ExpectEditsRefusedBy(lines, edits, target, [&](const QString &) {
        messages.Messages.clear();
        const bool opened = s->OpenShockFile();
        return OpenAnswer(opened, messages.Messages);
    });
    EXPECT_GT(tried, 40);
    EXPECT_EQ(s->LoadMass.Combo->currentText(), mass);
    ScrambledFixture(name, target);
    messages.Messages.clear();
    EXPECT_TRUE(s->OpenShockFile()) << messages.Messages.join('|').toStdString();
}

// No case the screen saves is one it then refuses: the demo case opened,
// another number typed into each tied box it shows, saved (selected again
// first where the screen took Save off), and opened again shows that
// number.
class SavedAfterAnEdit : public ShockScreen
{
};

TEST_F(SavedAfterAnEdit, EveryTiedBoxChangedThenSavedReopens)
{
    start();
    const QString kept = folder->Path("kept.Abss");
    ScrambledFixture(QStringLiteral("shock.Abss.txt"), kept);
    QStringList boxes;
    {
        TFrmShockSelect *s = newScreen();
        QFile::copy(kept, fileName);
        ASSERT_TRUE(s->OpenShockFile()) << messages.Messages.join('|').toStdString();
        boxes = ShownTiedBoxes(s, s->CaseNumberRules());
    }
    EXPECT_TRUE(HasEveryName(boxes, {"cboOperateCycle", "cboAbsQuantity"}));
    int saved = 0;
    for (const QString &name : boxes) {
        SCOPED_TRACE(name.toStdString());
        TFrmShockSelect *s = newScreen();
        QFile::remove(fileName);
        QFile::copy(kept, fileName);
        messages.Messages.clear();
        ASSERT_TRUE(s->OpenShockFile()) << messages.Messages.join('|').toStdString();
        auto *box = s->findChild<QComboBox *>(name);
        ASSERT_NE(box, nullptr);
        const QString typed = AnotherNumber(box);
        TypeIntoBox(box, typed);
        const double shown = StrToFloatDef(box->currentText(), -1);
        // Saved where the screen offers Save, else after selecting again.
        if (!s->sbABSSave->isEnabled())
            click(s->sbAbsSelectStart);
        QFile::remove(fileName);
        if (!s->sbABSSave->isEnabled())
            continue;  // the changed case selected nothing: the screen offers no save
        click(s->sbABSSave);
        ASSERT_TRUE(QFileInfo::exists(fileName)) << typed.toStdString();
        ++saved;
        TFrmShockSelect *o = newScreen();
        messages.Messages.clear();
        EXPECT_TRUE(o->OpenShockFile()) << typed.toStdString() << ' ' << messages.Messages.join('|').toStdString();
        EXPECT_NEAR(StrToFloatDef(o->findChild<QComboBox *>(name)->currentText(), -2), shown, 1e-9)
            << typed.toStdString();
    }
    EXPECT_GT(saved, int(boxes.size()) / 2);
}

// A design file keeps the cylinder's names in the language it was saved in
// (the fixture: English); opened on a screen in another language, the
// cylinder and its direction are named by its code in the language shown.
TEST_F(ShockScreen, OpenedCaseNamesItsCylinderInTheLanguageShown)
{
    const TFixtureDecimalPoint point;
    for (const char *language : {"German", "Russia"}) {
        SCOPED_TRACE(language);
        start({{"DefaultLanguage", language}});
        ScrambledFixture(QStringLiteral("shock.Abss.txt"), fileName);
        click(shell->skbShock);
        click(shell->skbHistory);
        TFrmShockSelect *s = FrmShockSelect.data();
        ASSERT_NE(s, nullptr);
        EXPECT_TRUE(messages.Messages.isEmpty()) << messages.Messages.join('|').toStdString();
        const TCirCyl *c03 = nullptr;
        for (const TCirCyl &c : GolbalCtrl->CircuitPara.Cylinders)
            if (c.CodeNumber == QLatin1String("C03"))
                c03 = &c;
        ASSERT_NE(c03, nullptr);
        EXPECT_EQ(s->panCyl1->text(), c03->Name1);
        EXPECT_EQ(s->panCyl2->text(), c03->Name2);
        EXPECT_EQ(s->panCyl3->text(), c03->Name3);
        EXPECT_EQ(s->panDirection->text(),
                  GolbalCtrl->XMLLan->GetFormText(QStringLiteral("FrmCylSelect_Ver2"), QStringLiteral("rbPushL.Caption")));
        EXPECT_NE(s->panCyl1->text(), "Double acting");
        EXPECT_NE(s->panCyl2->text(), "Single rod");
        EXPECT_NE(s->panDirection->text(), "Push(L)");
        TearDown();
    }
}

namespace {

// The problems of one condition row as it is shown: its caption cut (a word
// wider than it, or more lines than its height), its box narrower than any
// value it takes, its unit button narrower than any unit it can show.
QStringList conditionRowProblems(QFrame *panel)
{
    QStringList problems;
    const QString name = panel->objectName() + QLatin1Char(' ');
    auto *row = qobject_cast<QHBoxLayout *>(panel->layout());
    if (!row)
        return {name + "no row"};
    for (int i = 0; i < row->count(); ++i) {
        QWidget *w = row->itemAt(i)->widget();
        if (!w || !w->isVisible())
            continue;
        const QFontMetrics fm(w->font());
        if (auto *l = qobject_cast<QLabel *>(w); l && i == 0) {
            for (const QString &word : l->text().split(QLatin1Char(' '), Qt::SkipEmptyParts))
                if (fm.horizontalAdvance(word) > l->contentsRect().width())
                    problems << name + "caption word " + word;
            if (l->heightForWidth(l->width()) > l->height())
                problems << name + "caption lines";
        }
        QLineEdit *edit = qobject_cast<QLineEdit *>(w);
        if (auto *combo = qobject_cast<QComboBox *>(w))
            edit = combo->lineEdit();
        if (edit) {
            const int frame = edit->hasFrame() ? 2 * w->style()->pixelMetric(QStyle::PM_DefaultFrameWidth) : 0;
            const int room = edit->width() - frame - 4;
            QStringList values{edit->text()};
            if (TSpeedButtonEx *b = units()->UnitButtonOf(w, FrmShockSelect.data()))
                values << units()->ValueTexts(b);
            for (const QString &v : values)
                if (fm.horizontalAdvance(v) > room)
                    problems << name + "value " + v;
        }
        if (auto *b = qobject_cast<TSpeedButtonEx *>(w)) {
            const QStringList unitTexts = QStringList(b->UnitTexts()) << b->text();
            for (const QString &unit : unitTexts)
                if (fm.horizontalAdvance(unit) > b->width() - 6)
                    problems << name + "unit " + unit;
        }
    }
    return problems;
}

// The condition column as it stands: the operating rows (panAbsBottom)
// follow the last shown condition row, with no overlap and no more than a
// row's height between; no row lower than it asks for; the column inside
// the screen and, where it scrolls, its rows inside what it scrolls.
QStringList conditionColumnProblems(TFrmShockSelect *s, const QString &where)
{
    QStringList problems;
    auto add = [&](const QString &what) { problems << where + QLatin1Char(' ') + what; };
    QWidget *column = s->panImpactCon->parentWidget();
    if (column != s->panAbsBottom->parentWidget())
        return {where + " operating rows outside the condition column"};
    QList<QFrame *> rows;
    for (QWidget *part : {static_cast<QWidget *>(s->panImpactCon), static_cast<QWidget *>(s->panAbsBottom)})
        for (QFrame *row : part->findChildren<QFrame *>(Qt::FindDirectChildrenOnly))
            if (row->isVisible() && qobject_cast<QHBoxLayout *>(row->layout()))
                rows << row;
    if (!s->panAbsBottom->isVisible() || rows.size() < 4)
        return {where + " rows not shown"};
    const auto inColumn = [column](const QWidget *w) { return QRect(w->mapTo(column, QPoint(0, 0)), w->size()); };
    std::sort(rows.begin(), rows.end(), [&](QFrame *a, QFrame *b) { return inColumn(a).y() < inColumn(b).y(); });
    int lastBottom = -1;
    for (QFrame *row : rows) {
        const QRect r = inColumn(row);
        // A row's own height is its least: as high as its caption's lines.
        if (row->height() < row->minimumHeight())
            add(row->objectName() + QStringLiteral(" squeezed to %1 of %2").arg(row->height()).arg(row->minimumHeight()));
        if (r.top() <= lastBottom)
            add(row->objectName() + " overlaps the row above");
        if (!column->rect().contains(r))
            add(row->objectName() + " outside its column");
        for (const QString &p : conditionRowProblems(row))
            add(p);
        if (row->parentWidget() == s->panImpactCon)
            lastBottom = r.bottom();
    }
    const int gap = inColumn(s->panAbsBottom).top() - lastBottom - 1;
    if (gap < 0 || gap > 22)
        add(QStringLiteral("operating rows %1 px under the last condition row").arg(gap));
    // The column's visible part lies inside the screen.
    QWidget *shown = column;
    for (QWidget *p = column; p && p != s; p = p->parentWidget())
        if (auto *area = qobject_cast<QAbstractScrollArea *>(p))
            shown = area;
    if (!s->rect().contains(QRect(shown->mapTo(s, QPoint(0, 0)), shown->size())))
        add(shown->objectName() + " outside the screen");
    if (auto *area = qobject_cast<QAbstractScrollArea *>(shown); area && column->width() > area->viewport()->width())
        add(QStringLiteral("column %1 px wide in a view of %2").arg(column->width()).arg(area->viewport()->width()));
    if (column->height() < column->minimumSizeHint().height())
        add(QStringLiteral("column squeezed to %1 of %2").arg(column->height()).arg(column->minimumSizeHint().height()));
    return problems;
}

} // namespace

// Russian has the longest condition captions. At the program's window size
// every row of every impact and thrust type shows its caption, every value
// its box takes (the piston area's 804.00 among them) and every unit whole,
// and the series box stays in its column.
TEST_F(ShockScreen, EveryConditionShowsWholeInRussian)
{
    start({{"DefaultLanguage", "Russia"}});
    shell->resize(1024, 738);
    TFrmShockSelect *s = newScreen();
    ASSERT_NE(s, nullptr);
    QApplication::processEvents();
    EXPECT_EQ(QString(s->ediAbsPiston->text()).replace(',', '.'), "804.00");
    const QRect series(s->cboSeries->mapTo(s, QPoint(0, 0)), s->cboSeries->size());
    EXPECT_LT(series.right(), s->Panel64->mapTo(s, QPoint(0, 0)).x());
    QStringList problems;
    int rowsSeen = 0;
    for (int impact = 0; impact < s->cboImpact->count(); ++impact) {
        s->cboImpact->setCurrentIndex(impact);
        for (int thrust = 0; thrust < s->cboThrust->count(); ++thrust) {
            s->cboThrust->setCurrentIndex(thrust);
            QApplication::processEvents();
            for (QFrame *panel : s->findChildren<QFrame *>()) {
                if (!panel->isVisible() || !qobject_cast<QHBoxLayout *>(panel->layout()) ||
                    (panel->parentWidget() != s->panImpactCon && panel->parentWidget() != s->panAbsBottom))
                    continue;
                ++rowsSeen;
                const QRect r(panel->mapTo(s, QPoint(0, 0)), panel->size());
                if (r.right() >= s->width() || r.bottom() >= s->height() ||
                    !panel->parentWidget()->rect().contains(panel->geometry()))
                    problems << QStringLiteral("%1 outside its column (impact %2, thrust %3)")
                                    .arg(panel->objectName()).arg(impact).arg(thrust);
                problems << conditionRowProblems(panel);
            }
        }
    }
    EXPECT_GT(rowsSeen, 50);
    problems.removeDuplicates();
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
}

// Every impact and thrust type, shown at the program's size and the window
// then taken to 1400x900, its least size and, on a scaled display, the
// screen's size: the operating rows close under the condition rows, nothing
// squeezed, cut or placed by a height it had at another width.
TEST_F(ShockScreen, ConditionColumnKeepsItsRowsTogetherAtEverySize)
{
    for (const char *language : {"English", "Russia"}) {
        start({{"DefaultLanguage", language}});
        TFrmShockSelect *s = newScreen();
        ASSERT_NE(s, nullptr);
        QList<std::pair<QSize, QString>> sizes = {
            {{1024, 738}, "1024x738"}, {{1400, 900}, "1400x900"}, {shell->minimumSize(), "least"}};
        if (const QScreen *screen = QGuiApplication::primaryScreen(); screen->devicePixelRatio() != 1.0)
            sizes.append({screen->availableGeometry().size(), "screen"});
        QStringList problems;
        int cases = 0;
        for (int impact = 0; impact < s->cboImpact->count(); ++impact) {
            s->cboImpact->setCurrentIndex(impact);
            for (int thrust = 0; thrust < s->cboThrust->count(); ++thrust) {
                shell->resize(sizes.front().first);
                s->cboThrust->setCurrentIndex(thrust);
                ++cases;
                for (const auto &[size, name] : sizes) {
                    shell->resize(size);
                    QApplication::processEvents();
                    problems << conditionColumnProblems(
                        s, QStringLiteral("%1 %2 impact %3 thrust %4").arg(language, name).arg(impact).arg(thrust));
                }
            }
        }
        EXPECT_GT(cases, 5);
        EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
        TearDown();
    }
}

// A screen lower than the condition rows: the column scrolls inside itself,
// every row at its own height, and a row reached by Tab comes into view.
TEST_F(ShockScreen, ConditionColumnScrollsWhereTheScreenIsLowerThanItsRows)
{
    start({{"DefaultLanguage", "Russia"}});
    TFrmShockSelect *s = newScreen();
    ASSERT_NE(s, nullptr);
    s->cboImpact->setCurrentIndex(4);
    s->cboThrust->setCurrentIndex(s->ThrustIds.indexOf("2500002"));
    s->resize(s->width(), 320);
    QApplication::processEvents();
    const QStringList problems = conditionColumnProblems(s, "320 px high");
    EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
    EXPECT_GT(s->scrAbsConditions->verticalScrollBar()->maximum(), 0);
    const QWidget *view = s->scrAbsConditions->viewport();
    const auto inView = [view](const QWidget *row) {
        return view->rect().contains(QRect(row->mapTo(view, QPoint(0, 0)), row->size()));
    };
    EXPECT_FALSE(inView(s->Ambient.Panel));
    s->OperateCycle.Combo->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(s->Ambient.Combo->hasFocus());
    EXPECT_TRUE(inView(s->Ambient.Panel));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ShiftModifier);
    QApplication::processEvents();
    EXPECT_TRUE(inView(s->OperateCycle.Panel));
    s->LoadMass.Combo->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(inView(s->LoadMass.Panel));
}

// Generated damage over every numbered key of the demo case: each file is
// refused by a named key or opens with every box inside its limits.
TEST_F(DesignRecordLimits, GeneratedDamageIsRefusedByAKeyOrOpensInsideEveryBox)
{
    const TFixtureDecimalPoint point;
    start();
    TFrmShockSelect *s = newScreen();
    enterHorizontalCase(s);
    const TDesignNumberRules rules = s->CaseNumberRules();
    const QStringList lines = FixtureLines(ReadFixtureBytes(QStringLiteral("shock.Abss.txt")));
    const std::vector<TGeneratedEdit> edits = GeneratedEdits(lines, rules, {}, 4);
    const TGeneratorTally t = RunDesignGenerator(
        ".Abss", edits, fileName,
        [&](const QString &) {
            messages.Messages.clear();
            const bool opened = s->OpenShockFile();
            return OpenAnswer(opened, messages.Messages);
        },
        [&] { return BoxesOutsideLimits(s, rules); });
    EXPECT_GT(t.Named, 30);
}

// Under the imperial scheme the piston area shows in square inches; the
// file keeps its number in mm2 with its unit, so three saves and opens keep
// 804 mm2 (the shown text alone read back as mm2 lost a factor 645 each time).
TEST_F(ShockScreen, ImperialPistonAreaKeepsItsNumberThroughThreeSaves)
{
    start({{"UnitFreedom", "0"}, {"DefaultSchemeID", "2"}});
    TFrmShockSelect *s = newScreen();
    s->cboImpact->setCurrentIndex(2);
    s->cboThrust->setCurrentIndex(2);
    ASSERT_TRUE(s->ediAbsPiston->isEnabled());
    ASSERT_NEAR(s->sbAbsPiston1->CurNum, 804, 1e-9);
    const QString shown = s->ediAbsPiston->text();
    EXPECT_NE(StrToFloatDef(shown, 804), 804.0) << "the area shows in another unit than mm2";
    typeInto(s->LoadMass.Combo, "10");
    typeInto(s->Impact.Combo, "1");
    typeInto(s->OperateCycle.Combo, "10");
    s->Quantity.Combo->setFocus();
    // Select collects the case the file keeps, whatever it finds here.
    click(s->sbAbsSelectStart);
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        QFile::remove(fileName);
        messages.Messages.clear();
        ASSERT_TRUE(s->SaveShockFile()) << messages.Messages.join('|').toStdString();
        {
            ASSERT_TRUE(MakeDesignWorkCopy(fileName));
            TIniFile ini(DesignWorkCopyName(), false);
            EXPECT_DOUBLE_EQ(ini.ReadFloat("ShockAbsorber", "sbAbsPiston1.CurNum", 0), 804) << "mm2 in the file";
        }
        s = newScreen();
        // The case is read whatever its selection finds in this market area.
        s->OpenShockFile();
        for (const QString &m : messages.Messages)
            EXPECT_FALSE(m.startsWith(QLatin1String("MSGFILEVALUE")) || m == QLatin1String("MSG0032")) << m.toStdString();
        EXPECT_NEAR(s->sbAbsPiston1->CurNum, 804, 1e-9);
        EXPECT_EQ(s->ediAbsPiston->text(), shown);
    }
}

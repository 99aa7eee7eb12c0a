// The wizard as the user meets it: the circuit page with its default circuit
// and rules, Next to the conditions page, the inputs into the record, the
// two modes and Cancel.
#include "CylinderProbe.h"
#include "UCalcWizRec.h"
#include "UCircuitDrawing.h"
#include "UComponentUnit.h"
#include "UPickerCatalogue.h"
#include "UUnitManager.h"
#include "WizardFixture.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QSet>

#include <QImage>
#include <QLabel>

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>


TEST_F(WizardFixture, SelectionModeStartsOnTheDefaultCircuit)
{
    TFrmModelSelect &w = Open(0);
    EXPECT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgCircuit);
    EXPECT_EQ(w.sgCylinder->currentRow(), 2);
    EXPECT_EQ(w.CylinderCodes.value(w.CylinderRow), "C03");
    EXPECT_EQ(w.SpeedConCodes.value(w.SpeedConRow), "S03");
    EXPECT_EQ(w.QuickCodes, (QStringList{"K01", "K02", "K03"}));
    EXPECT_EQ(w.QuickCodes.value(w.QuickRow), "K01");
    EXPECT_EQ(w.CurrentValveCode(), "V01");
    EXPECT_EQ(w.ValveSymbol, "1");
    EXPECT_FALSE(w.imaCSQ->pixmap().isNull());
    EXPECT_FALSE(w.imaSOL->pixmap().isNull());
    EXPECT_TRUE(w.nbMainSecondBottom->isVisible());
    EXPECT_TRUE(w.sbReverse->isEnabled());
    // The grids show the catalogue's names, the flow bar its first step.
    EXPECT_FALSE(w.sgCylinder->item(2, 0)->text().isEmpty());
    EXPECT_EQ(w.labSelectFlow[0]->text(), "Circuit Config");
    EXPECT_TRUE(w.labSelectFlow[0]->styleSheet().contains("white"));
    EXPECT_EQ(w.labGenreal->text(), w.sgCylinder->item(2, 0)->text());
    // Lines join the results step to each option step below it.
    const QImage bar = w.nbMainSecondBottom->grab().toImage();
    const QLabel *step = w.labSelectFlow[5];
    const int from[] = {11, 30, 60, 79};
    const QLabel *options[] = {w.imaCushion, w.imaCondesation, w.imaChrst, w.imaShock};
    for (int i = 0; i < 4; ++i) {
        const QPoint a(step->x() + from[i], step->y() + step->height());
        const QPoint b(options[i]->x() + options[i]->width() / 2, options[i]->y());
        const QPoint mid = (a + b) / 2;
        bool inked = false;
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                inked |= bar.pixelColor(mid + QPoint(dx, dy)) == QColor(0x78, 0x90, 0xa8);
        EXPECT_TRUE(inked) << "connector " << i;
    }
    EXPECT_TRUE(messages.Messages.isEmpty()) << messages.Messages.join('\n').toStdString();
}

// In German the cylinder kinds and the three-position valves read whole and
// apart; a cell's full text is its tool tip.
TEST_F(WizardFixture, GermanCircuitChoicesReadWholeAndApart)
{
    UseLanguage("German");
    TFrmModelSelect &w = Open(0);
    for (QTableWidget *g : {w.sgCylinder, w.sgSolenoid}) {
        SCOPED_TRACE(g->objectName().toStdString());
        QStringList shown;
        for (int r = 0; r < g->rowCount(); ++r)
            for (int c = 0; c < g->columnCount(); ++c) {
                const QTableWidgetItem *i = g->item(r, c);
                if (!i || i->text().isEmpty())
                    continue;
                EXPECT_EQ(i->toolTip(), i->text());
                const int width = c + 1 < g->columnCount() ? g->columnWidth(c) : g->viewport()->width() - g->columnViewportPosition(c);
                EXPECT_LE(g->fontMetrics().horizontalAdvance(i->text()) + 6, width) << i->text().toStdString();
                if (g == w.sgSolenoid)
                    shown << i->text();
            }
        EXPECT_EQ(QSet<QString>(shown.begin(), shown.end()).size(), shown.size());
    }
    EXPECT_EQ(w.sgCylinder->item(2, 1)->text(), "Einseitige Kolbenstange");
}

// Each row of the cylinder grid draws the cylinder it names: a spring for a
// single-acting one, a rod on both sides for a double rod, and so on.
TEST_F(WizardFixture, CircuitPictureDrawsTheCylinderItsRowNames)
{
    TFrmModelSelect &w = Open(0);
    ASSERT_EQ(w.sgCylinder->rowCount(), 6);
    for (int r : {0, 1, 3, 4, 5, 2}) {
        TCylinderProbe probe;
        ClickRow(w.sgCylinder, r);
        ASSERT_EQ(w.CylinderRow, r);
        ASSERT_FALSE(probe.Seen.empty()) << "row " << r;
        const TCylinderDrawn &d = probe.Seen.back();
        EXPECT_EQ(d.Code, w.CylinderCodes.value(r));
        ExpectDrawnAsNamed(d, w.sgCylinder->item(r, 0)->text(), w.sgCylinder->item(r, 1)->text());
        if (const QString dir = qEnvironmentVariable("CRV_SCREENSHOT_DIR"); !dir.isEmpty())
            w.imaCSQ->pixmap().save(dir + QStringLiteral("/wizard_cylinder_%1.png").arg(d.Code));
        // The rod points to the push to the left; the single-acting
        // cylinders have their one port where the circuit feeds them.
        if (d.Code != QLatin1String("C06")) {
            EXPECT_TRUE(d.RodLeft);
        }
        if (d.Code == QLatin1String("C01")) {
            EXPECT_TRUE(d.PortRight && !d.PortLeft);
        }
        if (d.Code == QLatin1String("C02")) {
            EXPECT_TRUE(d.PortLeft && !d.PortRight);
        }
    }
}

TEST_F(WizardFixture, CircuitRulesFollowTheClicks)
{
    TFrmModelSelect &w = Open(0);
    // C01 offers S04; with S04 chosen, C03 no longer has it: row 0 (S01).
    ClickRow(w.sgCylinder, 0);
    EXPECT_EQ(w.SpeedConCodes.size(), 4);
    ClickRow(w.sgSpeedCon, 3);
    EXPECT_EQ(w.SpeedConCodes.value(w.SpeedConRow), "S04");
    ClickRow(w.sgCylinder, 2);
    EXPECT_EQ(w.SpeedConCodes.size(), 3);
    EXPECT_EQ(w.SpeedConRow, 0);
    EXPECT_EQ(w.QuickCodes, QStringList{"K01"});
    // C02 with S02 offers K01 and K03.
    ClickRow(w.sgCylinder, 1);
    ClickRow(w.sgSpeedCon, 1);
    EXPECT_EQ(w.QuickCodes, (QStringList{"K01", "K03"}));
    // Reverse toggles V01's symbol; another type and back shows it plain.
    QTest::mouseClick(w.sbReverse, Qt::LeftButton);
    EXPECT_EQ(w.ValveSymbol, "10");
    ClickRow(w.sgSolenoid, 2);
    EXPECT_FALSE(w.sbReverse->isEnabled());
    EXPECT_EQ(w.ValveSymbol, "3");
    ClickRow(w.sgSolenoid, 0);
    EXPECT_EQ(w.ValveSymbol, "1");
    // Family 2, type row 3: V14.
    w.cboSolenoid->setCurrentIndex(2);
    ClickRow(w.sgSolenoid, 3);
    EXPECT_EQ(w.CurrentValveCode(), "V14");
}

TEST_F(WizardFixture, NextPreparesTheConditionsAndTheRecordGetsBaseValues)
{
    TFrmModelSelect &w = Open(0);
    QTest::mouseClick(w.sbCirNext, Qt::LeftButton);
    EXPECT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgConditions);
    EXPECT_EQ(w.Circuit.CylinderCode, "C03");
    EXPECT_EQ(w.Circuit.ValveCode, "V01");
    EXPECT_EQ(w.Circuit.QuickCode, "K01");
    EXPECT_EQ(w.Circuit.SpeedConCode, "S03");
    EXPECT_TRUE(w.labSelectFlow[1]->styleSheet().contains("white"));
    EXPECT_TRUE(w.sbConSelectNext->isVisible());
    EXPECT_FALSE(w.sbCalConNext->isVisible());
    EXPECT_FALSE(w.panCharInput->isVisible());
    EXPECT_TRUE(w.cboTotal->isEnabled());
    EXPECT_TRUE(w.cboLeft->isEnabled());
    EXPECT_EQ(w.cboSpeedRight->count(), 3);
    EXPECT_EQ(w.labGenreal_input->text(), w.labGenreal->text());
    // Transfer: the load force is off.
    EXPECT_EQ(w.cboApp->currentIndex(), 0);
    EXPECT_FALSE(w.cboLoadForce->isEnabled());

    Type(w.cboStorke, "100");
    Type(w.cboStrokeTime, "1");
    Type(w.cboSupply, "0.5");
    // On valve: the distance follows the tube length.
    w.cboSpeedRight->setCurrentIndex(2);
    EXPECT_FALSE(w.cboSpeedRightD->isEnabled());
    Type(w.cboTotal, "1.5");
    EXPECT_DOUBLE_EQ(w.sbSpeedRightD->CurNum, w.sbTotal->CurNum);
    // On cylinder: "0".
    w.cboSpeedLeft->setCurrentIndex(0);
    EXPECT_EQ(w.cboSpeedLeftD->currentText(), "0");

    w.ResetSelectionRecord();
    w.CopyConditionsToRecord();
    EXPECT_EQ(MyWizRec.CYLINDER_CTG.Get(), "C03");
    EXPECT_EQ(MyWizRec.VALVE_CTG.Get(), "V01");
    EXPECT_DOUBLE_EQ(double(MyWizRec.STROKE), w.sbStorke->CurNum);
    EXPECT_DOUBLE_EQ(double(MyWizRec.STROKE_TIME), w.sbStrokeTime->CurNum);
    EXPECT_DOUBLE_EQ(double(MyWizRec.PRESSUE), w.sbSupply->CurNum);
    EXPECT_EQ(+MyWizRec.SPLOC_R, 2);
    EXPECT_EQ(+MyWizRec.SPLOC_L, 0);
    EXPECT_DOUBLE_EQ(double(MyWizRec.SPDCONT_R), w.sbTotal->CurNum);
    EXPECT_EQ(double(MyWizRec.POWER), 0);
    EXPECT_EQ(MyWizRec.PUSH_PULL, 1);
    EXPECT_EQ(+MyWizRec.JOINTYPE, 2);
    EXPECT_FALSE(MyWizRec.WriteFileName.Get().isEmpty());
    // Push to the right reaches the record and redraws the arrow.
    const QImage before = w.imaCSQ_input->pixmap().toImage();
    QTest::mouseClick(w.rbPushR, Qt::LeftButton);
    EXPECT_NE(w.imaCSQ_input->pixmap().toImage(), before);
    w.CopyConditionsToRecord();
    EXPECT_EQ(MyWizRec.PUSH_PULL, 0);

    // Return keeps the circuit; Next with the same circuit keeps the inputs.
    QTest::mouseClick(w.sbCalConReturn, Qt::LeftButton);
    EXPECT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgCircuit)
        << messages.Messages.join('\n').toStdString();
    QTest::mouseClick(w.sbCirNext, Qt::LeftButton);
    EXPECT_DOUBLE_EQ(w.sbStorke->CurNum, 100);
    EXPECT_TRUE(w.rbPushR->isChecked());
}

TEST_F(WizardFixture, InputChecksNameTheFirstBadInput)
{
    TFrmModelSelect &w = Open(0);
    QTest::mouseClick(w.sbCirNext, Qt::LeftButton);
    Type(w.cboStorke, "100");
    Type(w.cboStrokeTime, "1");
    EXPECT_EQ(w.CheckInputs(), "");
    // An empty field is no 0.
    QWidget *bad = nullptr;
    w.cboSupply->setEditText(QString());
    EXPECT_EQ(w.CheckInputs(&bad), "MSG0017");
    EXPECT_EQ(bad, w.cboSupply) << (bad ? bad->objectName().toStdString() : "");
    Type(w.cboSupply, "0.5");
    // An intermediate distance at the tube length.
    w.cboSpeedRight->setCurrentIndex(1);
    Type(w.cboTotal, "1");
    Type(w.cboSpeedRightD, "1");
    ASSERT_DOUBLE_EQ(w.sbSpeedRightD->CurNum, w.sbTotal->CurNum);
    EXPECT_EQ(w.CheckInputs(&bad), "MSG0039") << (bad ? bad->objectName().toStdString() : "");
    EXPECT_EQ(bad, w.cboSpeedRightD);
    Type(w.cboSpeedRightD, "0.5");
    EXPECT_EQ(w.CheckInputs(), "");
}

TEST_F(WizardFixture, CharacteristicModeShowsModelFieldsAndNoFlowBar)
{
    TFrmModelSelect &w = Open(1);
    EXPECT_FALSE(w.nbMainSecondBottom->isVisible());
    EXPECT_FALSE(w.sbToChrst->isVisibleTo(&w));
    EXPECT_EQ(w.QuickCodes, (QStringList{"K01", "K02", "K03", "K04", "K05"}));
    QTest::mouseClick(w.sbCirNext, Qt::LeftButton);
    EXPECT_TRUE(w.panCharInput->isVisible());
    EXPECT_TRUE(w.sbCalConNext->isVisible());
    EXPECT_FALSE(w.sbConSelectNext->isVisible());
    EXPECT_FALSE(w.panStorkeInput->isVisible());
    // C03/S03/K01: no quick-exhaust valve, both speed controllers.
    EXPECT_FALSE(w.ediQuick->isEnabled());
    EXPECT_FALSE(w.sbQuick->isEnabled());
    EXPECT_TRUE(w.sbSpeedConR->isEnabled());
    EXPECT_TRUE(w.sbSpeedConL->isEnabled());
    EXPECT_TRUE(w.sbCylinder->isEnabled());
    w.CopyConditionsToRecord();
    EXPECT_EQ(double(MyWizRec.USE_NUMBER), 0);
}

// On the circuit page and the conditions page the circuit grows with the
// window as far as its panel's height allows, its sides and its valve in
// proportion, the lines under it as wide as the panel; the parts beside it
// make room, every part stays inside the page and clear of the others, and
// the tables show their columns whole. Back at the program's size each page
// is as drawn.
TEST_F(WizardFixture, CircuitPanelsGrowWithTheWindow)
{
    using namespace CircuitDrawing;
    struct TPanel
    {
        int Page;
        QFrame *Panel;
        QLabel *Circuit, *Valve;
        QList<QLabel *> Lines;
        QRect Drawn;
    };
    // Russian: the valve choice's longest text is wider than drawn.
    for (const char *language : {"English", "Russia"})
    for (int mode : {0, 1}) {
        UseLanguage(language);
        TFrmModelSelect &w = Open(mode);
        const QList<TPanel> panels = {
            {TFrmModelSelect::pgCircuit, w.Panel78, w.imaCSQ, w.imaSOL,
             {w.labGenreal, w.labDouble, w.labSingle, w.labUse, w.labA, w.labSide, w.labSolenoid_Cir,
              w.labSolenoid1_Cir},
             // The hidden flow bar's room lengthens the panel.
             QRect(680, 8, 326, mode == 0 ? 545 : 630)},
            {TFrmModelSelect::pgConditions, w.panCircuitInput, w.imaCSQ_input, w.imaSOL_input,
             {w.labGenreal_input, w.labDouble_input, w.labSingle_input, w.labUse_input, w.labA_input,
              w.labSide_input, w.labSolenoid_input, w.labSolenoid1_input},
             QRect(10, 8, 326, 545)},
        };
        for (const TPanel &t : panels) {
            SCOPED_TRACE(testing::Message() << language << " mode " << mode << " page " << t.Page);
            if (t.Page == TFrmModelSelect::pgConditions)
                QTest::mouseClick(w.sbCirNext, Qt::LeftButton);
            QWidget *page = w.nbMainSecondTop->widget(t.Page);
            ASSERT_TRUE(page->isVisible());
            QApplication::processEvents();
            const QList<QWidget *> parts = page->findChildren<QWidget *>();
            QList<QRect> drawn;
            for (QWidget *p : parts)
                drawn << p->geometry();
            const QImage circuitDrawn = t.Circuit->pixmap().toImage(), valveDrawn = t.Valve->pixmap().toImage();
            auto asDrawn = [&] {
                for (qsizetype i = 0; i < parts.size(); ++i)
                    EXPECT_EQ(parts[i]->geometry(), drawn[i]) << parts[i]->objectName().toStdString();
                EXPECT_EQ(t.Panel->geometry(), t.Drawn);
                EXPECT_EQ(t.Circuit->geometry(), QRect(0, 0, 326, 255));
                EXPECT_EQ(t.Valve->geometry(), QRect(0, 255, 326, 80));
                EXPECT_EQ(t.Lines[0]->geometry(), QRect(8, 345, 310, 18));
                EXPECT_EQ(t.Circuit->pixmap().toImage(), circuitDrawn);
                EXPECT_EQ(t.Valve->pixmap().toImage(), valveDrawn);
            };
            asDrawn();
            EXPECT_EQ(circuitDrawn.size(), QSize(kCircuitWidth, kPictureHeight));
            EXPECT_EQ(valveDrawn.size(), QSize(kCircuitWidth, kSymbolHeight));

            // The main window's work area at 1400 x 900.
            w.resize(1388, 847);
            QApplication::processEvents();
            const QSize circuit = t.Circuit->pixmap().size(), valve = t.Valve->pixmap().size();
            const double s = double(circuit.width()) / kCircuitWidth;
            EXPECT_GT(s, 1.4) << "grown " << circuit.width() << "x" << circuit.height();
            EXPECT_NEAR(circuit.height(), kPictureHeight * s, 1.0) << "in proportion";
            EXPECT_NEAR(valve.width(), kCircuitWidth * s, 1.0);
            EXPECT_NEAR(valve.height(), kSymbolHeight * s, 1.0);
            EXPECT_EQ(t.Circuit->size(), circuit);
            EXPECT_EQ(t.Valve->size(), valve);
            EXPECT_EQ(t.Valve->y(), t.Circuit->geometry().bottom() + 1) << "the valve under its circuit";
            const QRect panel = t.Panel->geometry();
            EXPECT_EQ(panel.width(), circuit.width());
            EXPECT_GT(panel.height(), t.Drawn.height());
            int lastBottom = t.Valve->geometry().bottom();
            for (QLabel *l : t.Lines) {
                SCOPED_TRACE(l->objectName().toStdString());
                EXPECT_EQ(l->width(), panel.width() - 16);
                EXPECT_GT(l->y(), lastBottom);
                EXPECT_LE(l->geometry().bottom(), panel.height() - 1) << "inside its panel";
                for (const QString &line : l->text().split(QLatin1Char('\n')))
                    EXPECT_LE(l->fontMetrics().horizontalAdvance(line), l->width());
                lastBottom = l->geometry().bottom();
            }
            if (t.Page == TFrmModelSelect::pgCircuit) {
                // The valve choice over its list, widened to its longest
                // choice as far as the list allows.
                const QRect choice = w.cboSolenoid->geometry(), list = w.sgSolenoid->geometry();
                EXPECT_EQ(choice.x(), list.x());
                EXPECT_LE(choice.width(), list.width());
                int widest = 0;
                for (int i = 0; i < w.cboSolenoid->count(); ++i)
                    widest = std::max(widest, w.cboSolenoid->fontMetrics().horizontalAdvance(w.cboSolenoid->itemText(i)));
                EXPECT_GE(choice.width(), std::min(list.width(), ComboBoxWidthFor(w.cboSolenoid, widest)));
            }
            // The page's visible parts lie inside it, clear of each other;
            // its tables show every column whole.
            QList<QWidget *> shown;
            for (QWidget *c : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                if (c->isVisible())
                    shown << c;
            ASSERT_TRUE(shown.contains(t.Panel));
            EXPECT_GE(shown.size(), t.Page == TFrmModelSelect::pgCircuit ? 13 : 3);
            for (qsizetype i = 0; i < shown.size(); ++i) {
                const std::string name = shown[i]->objectName().toStdString();
                EXPECT_TRUE(page->rect().contains(shown[i]->geometry())) << name;
                for (qsizetype k = i + 1; k < shown.size(); ++k)
                    EXPECT_FALSE(shown[i]->geometry().intersects(shown[k]->geometry()))
                        << name << " " << shown[k]->objectName().toStdString();
                if (auto *g = qobject_cast<QTableWidget *>(shown[i])) {
                    EXPECT_LE(g->horizontalHeader()->length(), g->viewport()->width()) << name;
                    EXPECT_GT(g->width(), drawn[parts.indexOf(g)].width()) << name << " keeps a share of the width";
                }
            }
            // A circuit drawn anew on the grown page is shown grown.
            QRadioButton *other = w.rbPushR->isChecked() ? w.rbPushL : w.rbPushR;
            QRadioButton *back = other == w.rbPushR ? w.rbPushL : w.rbPushR;
            const QImage before = t.Circuit->pixmap().toImage();
            other->click();
            EXPECT_NE(t.Circuit->pixmap().toImage(), before);
            EXPECT_EQ(t.Circuit->pixmap().size(), circuit);
            back->click();

            w.resize(1012, 685);
            QApplication::processEvents();
            asDrawn();
        }
        wizard.reset();
    }
}

TEST_F(WizardFixture, CancelClosesAndTheWizardFreesItsCalculationObject)
{
    TFrmModelSelect &w = Open(0);
    EXPECT_TRUE(w.OwnsCalculation);
    QTest::mouseClick(w.sbCirCancel, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    wizard.reset();
    EXPECT_EQ(FrmModelSelect, nullptr);
}

// Pictures of the two pages for a look by eye: only when CRV_SCREENSHOT_DIR
// names a folder.
TEST_F(WizardFixture, Screenshots)
{
    const QString dir = qEnvironmentVariable("CRV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "CRV_SCREENSHOT_DIR not set";
    for (const char *language : {"English", "Japanese"}) {
        UseLanguage(language);
        for (int mode : {0, 1}) {
            TFrmModelSelect &w = Open(mode);
            QTest::qWait(100);
            const QString stem = QStringLiteral("%1/wizard_%2_%3").arg(dir, mode ? "charac" : "select", language);
            w.GrabPage(TFrmModelSelect::pgCircuit).save(stem + "_circuit.png");
            QTest::mouseClick(w.sbCirNext, Qt::LeftButton);
            QTest::qWait(50);
            w.grab().save(stem + "_conditions.png");
            if (mode == 1) {
                Type(w.cboStorke, "300");
                w.ApplyPickedModel(pkCylinder, 6, "", "", -1, -1);
                w.ApplyPickedModel(pkValve, 5, "", "", -1, -1);
                w.ApplyPickedModel(pkSilencer, 3, "XSN-02", "", -1, -1);
                w.ApplyPickedModel(pkTubeR, 4, "TUBE-4", "", -1, -1);
                w.ApplyPickedModel(pkSpeedConR, 8, "XSE0310", "", -1, -1);
                w.grab().save(stem + "_models.png");
                QTest::mouseClick(w.sbCalConNext, Qt::LeftButton);
                QTest::qWait(100);
                w.grab().save(stem + "_result.png");
            }
            wizard.reset();
        }
    }
}

// Every numeric input reads its text in the unit its own button shows into
// that button, whichever unit is chosen (the wizard hands the box's button to
// the binder itself).
TEST_F(WizardFixture, EveryNumericBoxReadsItsTextInItsButtonsUnit)
{
    TFrmModelSelect &w = Open(0);
    QTest::mouseClick(w.sbCirNext, Qt::LeftButton);
    ASSERT_TRUE(GolbalCtrl && GolbalCtrl->UnitManager);
    const TUnitManager &u = *GolbalCtrl->UnitManager;
    const std::pair<QComboBox *, TSpeedButtonEx *> inputs[] = {
        {w.cboStorke, w.sbStorke},           {w.cboSupply, w.sbSupply},
        {w.cboAmbient, w.sbAmbient},         {w.cboLoadmass, w.sbLoadmass},
        {w.cboLoadForce, w.sbLoadForce},     {w.cboMonting, w.sbMonting},
        {w.cboApp1, w.sbApp1},               {w.cboFrictionData, w.sbFrictionData},
        {w.cboStrokeTime, w.sbStrokeTime},   {w.cboTotal, w.sbTotal},
        {w.cboLeft, w.sbLeft},               {w.cboSpeedRightD, w.sbSpeedRightD},
        {w.cboSpeedLeftD, w.sbSpeedLeftD},   {w.cboOpeningSilencer, w.sbOpeningSilencer},
        {w.cboOpeningQuick, w.sbOpeningQuick}, {w.cboOpeningSpeedConR, w.sbOpeningSpeedConR},
        {w.cboOpeningSpeedConL, w.sbOpeningSpeedConL}};
    int otherUnits = 0;
    for (auto [box, button] : inputs) {
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_EQ(u.UnitButtonOf(box, &w), button) << "the box's bound button";
        const TSinglePop *first = u.CurrentUnit(button);
        ASSERT_NE(first, nullptr);
        u.NextUnit(button, nullptr);
        const TSinglePop *unit = u.CurrentUnit(button);
        ASSERT_NE(unit, nullptr);
        otherUnits += unit != first;
        box->setEditText(QStringLiteral("2"));
        EXPECT_EQ(button->CurNum, TUnitManager::ToBaseValue(*unit, 2));
        box->setEditText(QStringLiteral("x"));
        EXPECT_EQ(button->CurNum, TUnitManager::ToBaseValue(*unit, 2)) << "no number: the value is kept";
    }
    EXPECT_GT(otherUnits, 5) << "most inputs have a second unit";
}

// A Japanese test form with skinned and unit buttons, saved as a picture for
// a look by eye. Runs only with CRV_LAN_DEMO set to the PNG file to write.
#include "UAppPaths.h"
#include "UComponentUnit.h"
#include "UUnitManager.h"
#include "UXMLLan.h"
#include "TestSupport.h"
#include "test_UnitManagerFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEnterEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

// The form is built in code and then passes through three stages in order: the language file gives
// it its texts, the unit manager takes over the two unit buttons, and the form is shown, hovered
// and grabbed into the PNG. Widgets need their object names before ApplyFormTexts runs. The
// assertions cover only the window appearing and the file being saved, so a wrong text or colour
// does not fail the test.
TEST(XMLLanDemo, JapaneseFormWithSkinnedAndUnitButtons)
{
    const QString out = qEnvironmentVariable("CRV_LAN_DEMO");
    // Skipped rather than failed, so an ordinary test run needs no setting and writes no picture.
    if (out.isEmpty())
        GTEST_SKIP() << "set CRV_LAN_DEMO to a PNG file name to take the picture";
    QTemporaryDir dir;
    SetExeDir(dir.path());
    QSqlDatabase db = MakeUnitFixture(dir.filePath("units.db"), "lan_demo");
    {
        // This block ends the form, the language object and the unit manager before the connection
        // they work beside is closed and removed.
        TUnitManager units(1041, db);
        TXMLLan lan(LanTestDataDir() + "Japanese.xml");
        lan.LanguageName = "Japanese";

        QWidget form;
        form.setObjectName("FrmLanTest");
        form.resize(520, 470);
        QPalette pal = form.palette();
        pal.setColor(QPalette::Window, QColor(212, 208, 200));
        form.setPalette(pal);
        form.setAutoFillBackground(true);
        auto *v = new QVBoxLayout(&form);

        // Title bar with its skinned buttons.
        auto *bar = new QFrame(&form);
        // The style sheet below selects by this name, which keeps the gradient on the frame and
        // off the label and buttons inside it.
        bar->setObjectName("panTop");
        bar->setStyleSheet("QFrame#panTop { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
                           " stop:0 #4f6fae, stop:1 #25407a); }");
        auto *barLayout = new QHBoxLayout(bar);
        auto *labTitle = new QLabel(bar);
        labTitle->setObjectName("labTitle");
        labTitle->setStyleSheet("color: white; font-weight: bold;");
        barLayout->addWidget(labTitle);
        barLayout->addStretch();
        for (TSkinButtonStyle s : {sbsHelp, sbsMin, sbsMax, sbsNormal, sbsClose}) {
            auto *b = new TSkinButton(bar);
            b->SetSkinButtonStyle(s);
            barLayout->addWidget(b);
        }
        v->addWidget(bar);

        // Inputs with their unit buttons.
        auto *grid = new QGridLayout;
        // Lays out one row (label, editable box, unit button) and returns the box with its button,
        // because BindInputButton needs the two together. The label gets only a name here; its
        // text is left to the language file.
        auto addInput = [&](int row, const char *label, const char *combo, const char *button) {
            auto *l = new QLabel(&form);
            l->setObjectName(label);
            auto *c = new QComboBox(&form);
            c->setObjectName(combo);
            c->setEditable(true);
            auto *b = new TSpeedButtonEx(&form);
            b->setObjectName(button);
            b->setMinimumWidth(48);
            grid->addWidget(l, row, 0);
            grid->addWidget(c, row, 1);
            grid->addWidget(b, row, 2);
            return std::pair(c, b);
        };
        auto [cboStroke, sbStroke] = addInput(0, "labStroke", "cboStroke", "sbStroke");
        auto [cboTemp, sbTemp] = addInput(1, "labTemp", "cboTemp", "sbTemp");
        auto *cboMount = new QComboBox(&form);
        cboMount->setObjectName("cboMount");
        cboMount->addItems({"a", "b", "c"});
        grid->addWidget(cboMount, 2, 1);
        v->addLayout(grid);

        auto *chk = new QCheckBox(&form);
        chk->setObjectName("chkCushion");
        chk->setChecked(true);
        v->addWidget(chk);
        auto *tabs = new QTabWidget(&form);
        // Made without a parent because addTab hands the page to the tab widget, which then owns
        // it.
        auto *tabCond = new QWidget;
        tabCond->setObjectName("tabCond");
        auto *tabLayout = new QVBoxLayout(tabCond);
        auto *sgList = new QTableWidget(3, 2, tabCond);
        sgList->setObjectName("sgList");
        sgList->horizontalHeader()->hide();
        sgList->verticalHeader()->hide();
        tabLayout->addWidget(sgList);
        tabs->addTab(tabCond, "tab");
        v->addWidget(tabs);
        auto *memo = new QPlainTextEdit(&form);
        memo->setObjectName("mem2Welcome");
        memo->setMaximumHeight(50);
        v->addWidget(memo);

        // Skinned command buttons: hovered, latched, with a picture, disabled.
        auto *buttons = new QHBoxLayout;
        auto addSkin = [&](const char *name) {
            auto *b = new TSkinButton(&form);
            b->setObjectName(name);
            b->SetSkinButtonStyle(sbsBtn);
            b->setFixedSize(110, 34);
            buttons->addWidget(b);
            return b;
        };
        TSkinButton *sbCalc = addSkin("sbCalc");
        addSkin("sbSave")->SetDownIn(true);
        TSkinButton *sbPrint = addSkin("sbPrint");
        QPixmap icon(16, 16);
        // The corners outside the circle stay magenta, so the picture shows how the button draws
        // that colour. The painter has its own block because it must be finished before the pixmap
        // is handed on.
        icon.fill(QColor(255, 0, 255));
        {
            QPainter p(&icon);
            p.setBrush(QColor(40, 120, 40));
            p.setPen(Qt::NoPen);
            p.drawEllipse(2, 2, 12, 12);
        }
        sbPrint->SetPicture(icon);
        sbPrint->SetHavePicture(true);
        TSkinButton *sbOff = addSkin("btnOk");
        sbOff->setEnabled(false);
        v->addLayout(buttons);
        auto *labHint = new QLabel(&form);
        labHint->setObjectName("labHint");
        v->addWidget(labHint);

        QMenu help(&form);
        help.addAction("Help");
        // The callback captures the local labHint by reference, so it may be called only while
        // this block is running.
        lan.ApplyFormTexts(&form, &help, [&](QObject *s) { labHint->setText(ControlHint(s)); });
        // Not a form element of its own: the hint line keeps no text of the file.
        labHint->setObjectName(QString());

        units.BindInputButton(100, cboStroke, sbStroke);
        units.ResetButton(sbStroke, &lan);
        // One step on from the reset unit, while the temperature button stays at its reset unit,
        // so the picture shows both states.
        units.NextUnit(sbStroke, &lan);
        units.BindInputButton(120, cboTemp, sbTemp);
        units.ResetButton(sbTemp, &lan);

        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        // The move goes straight to the button, so the hover does not depend on the real pointer.
        // The point (20, 10) lies inside the 110 by 34 button, and its global position is taken
        // after the window is exposed, when the layout has placed the button.
        QMouseEvent move(QEvent::MouseMove, QPointF(20, 10), sbCalc->mapToGlobal(QPointF(20, 10)),
                         Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(sbCalc, &move);
        QApplication::processEvents();
        ASSERT_TRUE(form.grab().save(out)) << out.toStdString();
        std::printf("Saved %s\n", qPrintable(out));
    }
    db.close();
    // Qt wants no live handle to a connection when it is removed, so the local one is emptied
    // first.
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase("lan_demo");
}

// The shock absorber screen's print: the report it fills, the print dialog
// behind its Print button, the PDF and the exported page.
#include "ShockScreenFixture.h"
#include "UFrmPrintAbs_Ver2.h"
#include "UFrmPrintSave_Ver2.h"
#include "UFrmSelectDir.h"
#include "UPrintSource.h"
#include "UShockReport.h"

#include <QDateEdit>
#include <QFile>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

namespace {


// The nine impact cells as (title, value), in their order.
QList<std::pair<QString, QString>> impactSlots(const TReport &r)
{
    const int cells[9][2] = {{3, 13}, {4, 14}, {6, 15}, {5, 16}, {7, 17}, {8, 18}, {9, 19}, {10, 20}, {11, 21}};
    QList<std::pair<QString, QString>> out;
    for (const auto &s : cells)
        out.append({r.Caption(QR(s[0])), r.Caption(QR(s[1]))});
    return out;
}

TPrintEntries entries(const QString &title = QString())
{
    TPrintEntries e;
    e.TitleCaption = QStringLiteral("Title");
    e.Title = title;
    e.RegCaption = QStringLiteral("Registrant");
    e.DateCaption = QStringLiteral("Date");
    e.Date = QDate(2026, 3, 4);
    e.CommentCaption = QStringLiteral("Comment");
    return e;
}

QString row(const TShockInputRow &r) { return r.Caption->text() + QStringLiteral(": "); }
QString value(const TShockInputRow &r) { return r.Combo->currentText() + QLatin1Char(' ') + r.Unit->text(); }

class ShockPrint : public ShockScreen
{
protected:
    // A horizontal impact with a given thrust, selected.
    TFrmShockSelect *selectedCase()
    {
        TFrmShockSelect *s = newScreen();
        enterHorizontalCase(s);
        click(s->sbAbsSelectStart);
        return s;
    }
};

} // namespace

TEST_F(ShockPrint, ReportHoldsTheShownRowsWithoutGapsAndNeverAHiddenOne)
{
    start();
    TFrmShockSelect *s = newScreen();
    enterHorizontalCase(s);
    // A drop height left in a hidden row.
    ASSERT_FALSE(s->Drop.Panel->isVisible());
    s->Drop.Combo->setEditText("300");
    // A shown row whose input is disabled and empty is left out.
    ASSERT_TRUE(s->Thrust.Panel->isVisible());
    GolbalCtrl->SetControlEnabled(s->Thrust.Combo, false, true, s);
    click(s->sbAbsSelectStart);
    ASSERT_EQ(gridModels(s->sgAbsResult).value(0), "XAB1210") << messages.Messages.join('|').toStdString();

    TFrmPrintAbs r;
    FillShockReport(r, entries("Case 1"), *s, s->MomentDialog());
    const auto cells = impactSlots(r);
    const QList<std::pair<QString, QString>> expected = {
        {row(s->LoadMass), value(s->LoadMass)},
        {row(s->Friction), value(s->Friction)},
        {row(s->Impact), value(s->Impact)}};
    EXPECT_EQ(cells.mid(0, 3), expected);
    for (int i = 3; i < 9; ++i)
        EXPECT_EQ(cells[i], (std::pair<QString, QString>{})) << "slot " << i + 1;
    EXPECT_EQ(r.Caption(QR(3)), "Load mass: ");
    EXPECT_EQ(r.Caption(QR(13)), "10.00 kg");

    // Operating conditions: the mounting angle, then quantity, cycle and
    // temperature.
    EXPECT_EQ(r.Caption(QR(24)), row(s->MountAngle));
    EXPECT_EQ(r.Caption(QR(27)), row(s->Quantity));
    EXPECT_EQ(r.Caption(QR(28)), row(s->OperateCycle));
    EXPECT_EQ(r.Caption(QR(29)), value(s->OperateCycle));
    EXPECT_EQ(r.Caption(QR(31)), row(s->Ambient));

    // Results and the chosen model.
    EXPECT_EQ(r.Caption(QR(38)), "5.00 J");
    EXPECT_EQ(r.Caption(QR(43)), s->ediAbsMass->text() + " " + s->sbAbsMass->text());
    EXPECT_EQ(r.Caption(QR(12)), "Selected model");
    EXPECT_EQ(r.Caption(QR(45)), "Model Number: ");
    EXPECT_EQ(r.Caption(QR(35)), "XAB1210");
    EXPECT_EQ(r.Caption(QR(22)), s->cboSeries->currentText());
    EXPECT_EQ(r.Caption(QR(48)), s->ediAbsStroke->text() + " " + s->sbAbsStrokeAbsor->text());
    EXPECT_FALSE(r.Picture("imaAbsResult").isNull());
    EXPECT_FALSE(r.Picture("imaImpact").isNull());
    EXPECT_EQ(r.Caption(QR(66)), "Horizontal impact");
    EXPECT_EQ(r.Caption(QR(67)), "Given thrust");
    EXPECT_EQ(r.Caption(QR(1)), "Title : Case 1");

    // Not driven by a cylinder: no cylinder block, its heading white; no
    // moment either.
    for (int n = 68; n <= 74; ++n)
        EXPECT_TRUE(r.Caption(QR(n)).isEmpty()) << n;
    EXPECT_TRUE(r.Picture("imaCyliner").isNull());
    EXPECT_TRUE(r.Picture("imaMoment").isNull());
    EXPECT_EQ(r.Item(QR(68)).Color, QColor(Qt::white));
    EXPECT_EQ(r.Item(QR(74)).Color, QColor(Qt::white));
}

// More shown rows than cells: the first nine are printed, nothing is written
// past the last slot, and a later fill starts from empty cells.
TEST_F(ShockPrint, RowsPastTheLastSlotAreLeftOut)
{
    start();
    TFrmShockSelect *s = newScreen();
    const QList<TShockInputRow *> rows = {&s->LoadMass, &s->OtherMass, &s->Friction, &s->Impact,
                                          &s->AngularVelocity, &s->Resisting, &s->Thrust, &s->Torque,
                                          &s->Supply, &s->ThrustAct, &s->MotorOut, &s->Load};
    for (TShockInputRow *x : rows) {
        x->Panel->setFixedHeight(22);
        x->Panel->show();
        x->Combo->setEnabled(true);
        x->Combo->setEditText("1");
    }
    for (TShockInputRow *x : {&s->Mount, &s->MountDis, &s->MountAngle}) {
        x->Panel->setFixedHeight(22);
        x->Panel->show();
        x->Combo->setEnabled(true);
    }
    TFrmPrintAbs r;
    ASSERT_NO_THROW(FillShockReport(r, entries(), *s, nullptr));
    const auto cells = impactSlots(r);
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(cells[i].first, row(*rows[i])) << i;
    // Three mounting rows, quantity, the cycle; the temperature finds no slot.
    EXPECT_EQ(r.Caption(QR(31)), row(s->Quantity));
    EXPECT_EQ(r.Caption(QR(32)), row(s->OperateCycle));
    EXPECT_EQ(r.Caption(QR(33)), value(s->OperateCycle));

    for (TShockInputRow *x : rows)
        if (x != &s->LoadMass) {
            x->Panel->setFixedHeight(0);
            x->Panel->hide();
        }
    // The rows hidden now are gone from the slots, though their boxes keep
    // their texts; the rest moves up.
    FillShockReport(r, entries(), *s, nullptr);
    const auto again = impactSlots(r);
    EXPECT_EQ(again[0].first, row(s->LoadMass));
    for (const auto &cell : again)
        for (TShockInputRow *x : rows) {
            if (x != &s->LoadMass) {
                EXPECT_NE(cell.first, row(*x));
            }
        }
    EXPECT_TRUE(again[8].first.isEmpty());
}

TEST_F(ShockPrint, CylinderAndMomentBlocks)
{
    start();
    TFrmShockSelect *s = newScreen();
    TFrmPrintAbs r;
    // Driven by a cylinder (the new screen's case).
    FillShockReport(r, entries(), *s, nullptr);
    EXPECT_EQ(r.Caption(QR(68)), s->btnCyliner->text());
    EXPECT_EQ(r.Caption(QR(72)), s->Label98->text() + " : " + s->panDirection->text());
    EXPECT_EQ(r.Caption(QR(73)), s->Label97->text() + " : ");
    EXPECT_FALSE(r.Picture("imaCyliner").isNull());
    EXPECT_EQ(r.Item(QR(68)).Color, ReportHeadingColor);

    // A rotating impact with the moment from the dialog: a sector shows two
    // dimensions, number and unit without a blank.
    s->cboImpact->setCurrentIndex(4);
    click(s->cbAbsCacl);
    WhenModal<TFrmMomentCal_Ver2>([&](TFrmMomentCal_Ver2 *d) {
        auto clickRow = [](QTableWidget *g, int row) {
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(g->item(row, 0)).center());
        };
        clickRow(d->sgClass, 5);
        clickRow(d->sgCase, 1);
        typeInto(d->cboLoadMass, "2");
        typeInto(d->cboMomentR, "200");
        typeInto(d->cboMomentAlp, "90");
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
    });
    click(s->sbAbsCacl);
    TFrmMomentCal_Ver2 *d = s->MomentDialog();
    ASSERT_NE(d, nullptr);
    FillShockReport(r, entries(), *s, d);
    EXPECT_EQ(r.Caption(QR(82)), "Sector, normal axis");
    EXPECT_EQ(r.Caption(QR(81)), d->labClass->text());
    EXPECT_EQ(r.Caption(QR(74)), "Moment of inertia");
    EXPECT_EQ(r.Item(QR(74)).Color, ReportHeadingColor);
    EXPECT_EQ(r.Caption(QR(76)), d->labMomentR->text() + ": ");
    EXPECT_EQ(r.Caption(QR(79)), d->cboMomentR->currentText() + d->sbMomentR->text());
    EXPECT_EQ(r.Caption(QR(77)), d->labMomentAlp->text() + ": ");
    EXPECT_EQ(r.Caption(QR(80)), d->cboMomentAlp->currentText() + d->sbMomentAlp->text());
    EXPECT_EQ(r.Caption(QR(78)), d->ediMomentVal->text() + " " + d->sbMomentVal->text());
    EXPECT_FALSE(r.Picture("imaMoment").isNull());

    // Without the moment calculation the block is empty again.
    click(s->cbAbsCacl);
    FillShockReport(r, entries(), *s, d);
    for (int n : {74, 75, 76, 77, 78, 79, 80, 81, 82})
        EXPECT_TRUE(r.Caption(QR(n)).isEmpty()) << n;
    EXPECT_TRUE(r.Picture("imaMoment").isNull());
    EXPECT_EQ(r.Item(QR(74)).Color, QColor(Qt::white));
}

// The Print button opens the print dialog on the shock report; preview and
// print each fill afresh; the printed PDF holds the later entries.
TEST_F(ShockPrint, PrintButtonPreviewThenPrintFillsTwiceWithLaterEdits)
{
    start();
    TFrmShockSelect *s = selectedCase();
    ASSERT_TRUE(s->sbAbsPrint->isVisible());
    ASSERT_TRUE(s->sbAbsPrint->isEnabled());
    QTemporaryDir dir;
    const QString pdf = qEnvironmentVariable("CRV_SCREENSHOT_DIR").isEmpty()
                            ? dir.filePath("shock.pdf")
                            : qEnvironmentVariable("CRV_SCREENSHOT_DIR") + "/shock_report.pdf";
    QString afterPreview, afterPrint, comment, model;
    bool shock = false, previewed = false;
    WhenModal<TFrmPrintSave_Ver2>([&](TFrmPrintSave_Ver2 *d) {
        shock = d->IsShockReport && d->PrintOwner == 2 && d->Report().FormName() == "FrmPrintAbs";
        d->ediTitle->setText("First");
        WhenModal<QPrintPreviewDialog>([&](QPrintPreviewDialog *p) {
            previewed = true;
            p->reject();
        });
        QTest::mouseClick(d->btnPreview, Qt::LeftButton);
        afterPreview = d->Report().Caption("QRLabel1");
        d->ediTitle->setText("Second");
        d->memComment->setPlainText("line one\nline two");
        d->Report().Printer().setOutputFileName(pdf);
        QTest::mouseClick(d->btnPrint, Qt::LeftButton);
        afterPrint = d->Report().Caption("QRLabel1");
        comment = d->Report().Lines("QRMemo1").join('|');
        model = d->Report().Caption("QRLabel35");
    });
    click(s->sbAbsPrint);
    EXPECT_TRUE(shock);
    EXPECT_TRUE(previewed);
    EXPECT_EQ(afterPreview, "Title : First");
    EXPECT_EQ(afterPrint, "Title : Second");
    EXPECT_EQ(comment, "line one|line two");
    EXPECT_EQ(model, "XAB1210");
    EXPECT_GT(QFileInfo(pdf).size(), 1000);
    EXPECT_EQ(FrmPrintSave_Ver2, nullptr);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(messages.Messages.isEmpty()) << messages.Messages.join('|').toStdString();
    // The result display is as before.
    EXPECT_EQ(s->ediAbsEnergy->text(), "5.00");
}

// The exported page of a shock case: every picture it names is written next
// to it, the title shows as typed and Japanese survives.
TEST_F(ShockPrint, HtmlExportOfAShockCase)
{
    start();
    TFrmShockSelect *s = selectedCase();
    QTemporaryDir temp;
    // Kept in CRV_SCREENSHOT_DIR for a look in a browser when that is set.
    const QString shots = qEnvironmentVariable("CRV_SCREENSHOT_DIR");
    const QDir dir(shots.isEmpty() ? temp.path() : shots);
    WhenModal<TFrmPrintSave_Ver2>([&](TFrmPrintSave_Ver2 *d) {
        d->ediTitle->setText("<b>&\"");
        d->ediReg->setText(QStringLiteral("山田"));
        d->memComment->setPlainText(QStringLiteral("衝撃吸収のテスト\nsecond line"));
        WhenModal<TFrmSelectDir>([&](TFrmSelectDir *f) {
            f->SelectFolder(dir.absolutePath());
            f->ediDir->setText("out");
            f->ediFileName->setText("shock");
            QTest::mouseClick(f->btnOk, Qt::LeftButton);
        });
        QTest::mouseClick(d->btnSave, Qt::LeftButton);
    });
    click(s->sbAbsPrint);
    QFile f(dir.filePath("out/shock.html"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(f.readAll());
    static const QRegularExpression src(QStringLiteral("<img src=\"([^\"]+)\""));
    QStringList sources;
    for (auto it = src.globalMatch(html); it.hasNext();)
        sources << it.next().captured(1);
    EXPECT_TRUE(sources.contains("shock_Impact.bmp"));
    EXPECT_TRUE(sources.contains("shock_AbsResult.bmp"));
    EXPECT_FALSE(sources.contains("shock_Cyliner.bmp"));   // given thrust: no cylinder
    for (const QString &file : sources)
        EXPECT_TRUE(QFileInfo::exists(dir.filePath("out/" + file))) << file.toStdString();
    EXPECT_TRUE(html.contains("Title : &lt;b&gt;&amp;&quot;"));
    EXPECT_FALSE(html.contains("<b>&\""));
    EXPECT_TRUE(html.contains(QStringLiteral("山田")));
    EXPECT_TRUE(html.contains(QStringLiteral("衝撃吸収のテスト<br>second line")));
    EXPECT_TRUE(html.contains("charset=utf-8"));
    EXPECT_TRUE(html.contains("XAB1210"));
}

// Pictures for a look by eye when CRV_SCREENSHOT_DIR names a folder.
TEST_F(ShockPrint, Screenshots)
{
    const QString shots = qEnvironmentVariable("CRV_SCREENSHOT_DIR");
    if (shots.isEmpty())
        GTEST_SKIP() << "CRV_SCREENSHOT_DIR not set";
    const QString language = qEnvironmentVariable("CRV_SHOT_LANGUAGE", "English");
    start({{"DefaultLanguage", language}});
    TFrmShockSelect *s = newScreen();
    s->cboImpact->setCurrentIndex(0);
    s->cboThrust->setCurrentIndex(s->cboThrust->count() - 1);
    typeInto(s->LoadMass.Combo, "10");
    typeInto(s->Impact.Combo, "1");
    typeInto(s->Thrust.Combo, "0");
    typeInto(s->Friction.Combo, "0");
    typeInto(s->OperateCycle.Combo, "10");
    typeInto(s->Ambient.Combo, "20");
    click(s->sbAbsSelectStart);
    EXPECT_TRUE(s->sbAbsPrint->isVisible());
    shell->grab().save(shots + "/shock_screen_" + language + ".png");
    TFrmPrintAbs r;
    FillShockReport(r, entries("Shock case"), *s, nullptr);
    r.Printer().setOutputFileName(shots + "/shock_report_" + language + ".pdf");
    EXPECT_TRUE(r.Print(r.Printer()));
}

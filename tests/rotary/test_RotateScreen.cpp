// The rotary screen as a user meets it: type and series, the input page with
// the inertia library's list, the judged grid, the design file, the print
// dialog with its report and the exported page.
#include "QueuedClicks.h"
#include "CircuitPrintTest.h"
#include "RotaryFixture.h"
#include "TestSupport.h"
#include "UClientDataSet.h"
#include "UComponentUnit.h"
#include "HostileFiles.h"
#include "ProgramParts.h"
#include "UDesignFile.h"
#include "UDesignFileUi.h"
#include "UFrmPrintRotate.h"
#include "UFrmPrintSave.h"
#include "UFrmRotateSelect.h"
#include "UFrmSelectDir.h"
#include "UMessageText.h"
#include "UNumberText.h"
#include "UReport.h"
#include "UUnitManager.h"
#include "URotateFile.h"
#include "URotateReport.h"
#include "DesignFixture.h"
#include "DesignFileGenerator.h"
#include "RecordLimits.h"
#include "TiedBoxEdit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QLockFile>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QHeaderView>
#include <QScrollBar>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

namespace {


template <class W = QWidget> W *child(QWidget *window, const char *name)
{
    W *w = window->findChild<W *>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

void click(QWidget *w)
{
    ASSERT_NE(w, nullptr);
    // Radio buttons and check boxes answer on their mark and text.
    const bool marked = qobject_cast<QRadioButton *>(w) || qobject_cast<QCheckBox *>(w);
    QTest::mouseClick(w, Qt::LeftButton, {}, marked ? QPoint(8, w->height() / 2) : w->rect().center());
}

void typeInto(QComboBox *combo, const QString &text)
{
    combo->setFocus();
    combo->lineEdit()->selectAll();
    QTest::keyClicks(combo->lineEdit(), text);
}

void clickCell(QTableWidget *grid, int row)
{
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualItemRect(grid->item(row, 0)).center());
}

QStringList gridTexts(const QTableWidget *g)
{
    QStringList out;
    for (int r = 0; r < g->rowCount(); ++r)
        for (int c = 1; c <= 21; ++c)
            out << (g->item(r, c) ? g->item(r, c)->text() : QString());
    return out;
}

QString readText(const QString &file)
{
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// The screen on a program folder with the inertia library; design-file
// dialogs answered by the test.
class RotaryScreen : public RotaryCatalogue
{
protected:
    void SetUp() override
    {
        RotaryCatalogue::SetUp();
        // The library resolves its data against the running program's
        // folder, which the library tests share.
        const QString exe = QCoreApplication::applicationDirPath();
        lock = std::make_unique<QLockFile>(exe + QStringLiteral("/InertakHost.lock"));
        ASSERT_TRUE(lock->lock());
        parts = std::make_unique<TLentProgramParts>(exe, QStringLiteral("[System]\nDefaultLanguage=English\n"));
        QFile::link(QStringLiteral(CRV_BIN_DIR "/libInertak.so"), folder.Path("libInertak.so"));
        RotaryDesignFileUi = [this](QWidget *) {
            TDesignFileUi ui;
            ui.AskSaveName = [this](const QString &) { return saveName; };
            ui.AskOpenName = [this](const QString &) { return openName; };
            ui.ConfirmOverwrite = [](const QString &) { return true; };
            ui.ShowMessage = [this](const QString &key) { messages.Messages << key; };
            ui.ShowMessageValues = [this](const QString &key, const QStringList &values) {
                messages.Messages << key + ':' + values.join(',');
            };
            return ui;
        };
        InertiaElements.clear();
        RegisterRotaryScreen();
    }
    void TearDown() override
    {
        screen.reset();
        RotaryDesignFileUi = [](QWidget *p) { return StandardDesignFileUi(p); };
        QFile::remove(QCoreApplication::applicationDirPath() + QStringLiteral("/Momenttemp.XML"));
        parts.reset();
        lock->unlock();
        RotaryCatalogue::TearDown();
    }

    TFrmRotateSelect &make()
    {
        screen = std::make_unique<TFrmRotateSelect>();
        screen->show();
        screen->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(screen.get()));
        return *screen;
    }

    // The load of the library test: a hollow shape of 0.616538 kg and
    // 2.3120e-3 kg.m2, entered in the editor.
    static void enterPart(QWidget *editor)
    {
        click(child(editor, "BtnNew"));
        click(child(editor, "Img4"));
        click(child(editor, "Rb_5_Cz"));
        child<QComboBox>(editor, "Cb_5_Cz")->setCurrentIndex(3);
        typeInto(child<QComboBox>(editor, "Cb_5_d1"), "100");
        typeInto(child<QComboBox>(editor, "Cb_5_h"), "10");
        typeInto(child<QComboBox>(editor, "Cb_5_I"), "50");
        click(child(editor, "BtnCacl"));
        click(child(editor, "Btndenglu"));
        click(child(editor, "BtnOk"));
    }

    // The library keeps its list (in its editor) while it is loaded, from
    // case to case: freed, the next case starts with none.
    void freeMomentEditor()
    {
        QLibrary library(folder.Path("libInertak.so"));
        library.setLoadHints(QLibrary::PreventUnloadHint);
        if (auto close = reinterpret_cast<void (*)()>(library.resolve("Closefrm")))
            close();
    }

    std::unique_ptr<QLockFile> lock;
    std::unique_ptr<TLentProgramParts> parts;
    std::unique_ptr<TFrmRotateSelect> screen;
    QString saveName, openName;
};

} // namespace

TEST_F(RotaryScreen, NewCaseThroughTheMomentListToTheGridAndBackFromHistory)
{
    TFrmRotateSelect &s = make();
    // The first page starts on all types with the filters off.
    EXPECT_EQ(s.NbRotateSelect->currentIndex(), 0);
    EXPECT_TRUE(s.rb3->isChecked());
    EXPECT_FALSE(s.chk1->isEnabled());
    EXPECT_EQ(s.sgCylinder->item(0, 0)->text(), "Rack and pinion");

    // Rack and pinion, then the series list and its first series.
    click(s.rb4);
    EXPECT_TRUE(s.chk1->isChecked());
    clickCell(s.sgCylinder, 0);
    EXPECT_EQ(RotarySeriesFilter, "((A.STD_ID=2) or (A.STD_ID=0))");
    click(s.chk3);
    ASSERT_GE(s.sgQuick->rowCount(), 2);
    EXPECT_EQ(s.sgQuick->item(0, 0)->text().trimmed(), "XRA rack and pinion actuator");
    clickCell(s.sgQuick, 0);
    click(s.sbCirNext);
    ASSERT_EQ(s.NbRotateSelect->currentIndex(), 1);
    EXPECT_EQ(RotarySeriesParams, QVariantList{QStringLiteral("L0-000001")});

    // The rotating load shows its panels; the static-load force is hidden.
    EXPECT_TRUE(s.rbFrictionAndRot->isChecked());
    EXPECT_EQ(s.Panel30->maximumHeight(), 66);
    EXPECT_EQ(s.Force.Panel->maximumHeight(), 0);
    EXPECT_EQ(s.RotateAngle.Combo->currentText(), "90");

    // "Calc.>>": the library's list editor; its totals (kg, kg.m2) shown in
    // the units the boxes show, here kg.cm2 for the inertia.
    click(s.InertiaMoment.Unit);
    EXPECT_EQ(s.InertiaMoment.Unit->ItemIndex, 1);
    whenModal("FrmMoment", enterPart);
    click(s.sbCharInertiaMoment);
    EXPECT_FALSE(s.InertiaMoment.Combo->isEnabled());
    EXPECT_FALSE(s.TitleLoadmass.Combo->isEnabled());
    EXPECT_NEAR(s.InertiaMoment.Unit->CurNum, 2.3120e-3, 5e-8);
    EXPECT_NEAR(s.TitleLoadmass.Unit->CurNum, 0.616538, 5e-7);
    EXPECT_NEAR(s.InertiaMoment.Combo->currentText().toDouble(), 23.120, 5e-4);
    // Shown to the unit's decimals; the calculation keeps the whole value.
    EXPECT_EQ(s.TitleLoadmass.Combo->currentText(), "0.62");

    click(s.sbConSelectNext);
    ASSERT_EQ(s.NbRotateSelect->currentIndex(), 2);
    EXPECT_NEAR(double(RotaryRecord.InertiaMoment), 2.3120e-3, 5e-8);
    EXPECT_EQ(+RotaryRecord.LoadType, 2);
    ASSERT_EQ(s.sgCylSelect->rowCount(), 16);   // the XRA series
    // Column 1 is one merged group over the whole series.
    EXPECT_EQ(s.sgCylSelect->rowSpan(0, 1), 16);
    EXPECT_EQ(s.sgCylSelect->item(0, 1)->text(), "Rack and pinion");
    EXPECT_EQ(s.SecondText(0, 1), "Rack and pinion");
    EXPECT_EQ(s.SecondText(1, 1), "");
    EXPECT_EQ(s.sgCylSelect->item(0, 5)->text(), "10");
    EXPECT_EQ(s.redtSpeed->text(), "1.00");
    EXPECT_FALSE(s.RichEdit1->text().isEmpty());
    const QStringList shown = gridTexts(s.sgCylSelect);

    // Save, then History on a fresh screen: the same grid and moment list.
    QTemporaryDir dir;
    saveName = dir.filePath("case");
    ASSERT_TRUE(s.SaveRotaryFile());
    const QString file = dir.filePath("case.Rotd");
    ASSERT_TRUE(QFile::exists(file));
    screen.reset();
    RotaryJudgeRows.clear();
    RotarySeriesFilter.clear();
    RotarySeriesParams.clear();

    TFrmRotateSelect &again = make();
    openName = file;
    {
        // Clicks queued while the case is read reach no window.
        TStandInShell shell;
        TQueuedClicks queued(&again, shell.Targets());
        ASSERT_TRUE(again.OpenRotaryFile());
        EXPECT_TRUE(queued.ScreenRunning);
        QCoreApplication::processEvents();
        EXPECT_EQ(shell.Clicks, 0);
    }
    // The readable work copy of the case stays nowhere.
    EXPECT_FALSE(QFileInfo::exists(folder.Path("Temp.ini")));
    EXPECT_FALSE(QFileInfo::exists(DesignWorkCopyName()));
    EXPECT_EQ(again.NbRotateSelect->currentIndex(), 2);
    EXPECT_TRUE(again.rb4->isChecked());
    EXPECT_TRUE(again.chk3->isChecked());
    EXPECT_FALSE(again.InertiaMoment.Combo->isEnabledTo(&again));
    EXPECT_EQ(RotarySeriesParams, QVariantList{QStringLiteral("L0-000001")}) << RotarySeriesFilter.toStdString() << " row " << again.sgQuick->currentRow() << " enabled " << again.sgQuick->isEnabled();
    const QStringList reopened = gridTexts(again.sgCylSelect);
    ASSERT_EQ(reopened.size(), shown.size());
    for (int i = 0; i < shown.size(); ++i)
        EXPECT_EQ(reopened[i], shown[i]) << "cell " << i % 21 + 1 << " of row " << i / 21;
    // The list went back into the library: the editor shows the part.
    int rows = -1;
    whenModal("FrmMoment", [&rows](QWidget *editor) {
        rows = child<QAbstractItemView>(editor, "DBGridEh1")->model()->rowCount();
        click(child(editor, "BtnOk"));
    });
    click(again.sbCharInertiaMoment);
    EXPECT_EQ(rows, 1);
    EXPECT_NEAR(again.InertiaMoment.Unit->CurNum, 2.3120e-3, 5e-8);
}

// A case's parts reach no other case but through its design file: the list
// editor of a new case is empty, whether the last screen was closed (Cancel)
// or freed by the next New.
TEST_F(RotaryScreen, NewCaseStartsWithAnEmptyMomentList)
{
    for (bool closed : {true, false}) {
        SCOPED_TRACE(closed ? "closed, then New" : "freed by New");
        {
            TFrmRotateSelect &s = make();
            click(s.sbCirNext);
            whenModal("FrmMoment", enterPart);
            click(s.sbCharInertiaMoment);
            ASSERT_NEAR(s.InertiaMoment.Unit->CurNum, 2.3120e-3, 5e-8);
            if (closed)
                s.close();
        }
        screen.reset();
        TFrmRotateSelect &next = make();
        click(next.sbCirNext);
        const double shownInertia = next.InertiaMoment.Unit->CurNum;
        int rows = -1;
        whenModal("FrmMoment", [&rows](QWidget *editor) {
            rows = child<QAbstractItemView>(editor, "DBGridEh1")->model()->rowCount();
            whenModal("FrmInfo", [](QWidget *info) { click(child(info, "BtnOk")); });
            click(child(editor, "BtnCancel"));
        });
        click(next.sbCharInertiaMoment);
        EXPECT_EQ(rows, 0);
        EXPECT_EQ(next.InertiaMoment.Unit->CurNum, shownInertia);
        screen.reset();
    }
}

// The result page's value boxes show a whole value such as 0.003500 kg.m2,
// never a tail that reads as another number ("003500").
TEST_F(RotaryScreen, ResultHeaderBoxesShowTheirWholeValues)
{
    TFrmRotateSelect &s = make();
    s.resize(1012, 685);
    s.NbRotateSelect->setCurrentIndex(2);
    for (QLineEdit *e : {s.redtInertiaMoment, s.redtEV1, s.redtSupplyPress, s.redtRTR_CTR, s.redtFsa, s.redtM}) {
        SCOPED_TRACE(e->objectName().toStdString());
        e->setText(QStringLiteral("0.030705"));
        const QMargins m = e->textMargins();
        EXPECT_LE(e->fontMetrics().horizontalAdvance(e->text()) + m.left() + m.right() + 6, e->width());
        EXPECT_EQ(e->cursorPosition(), 0);
        EXPECT_EQ(e->toolTip(), "0.030705");
    }
}

TEST_F(RotaryScreen, ZeroAngleOrTimeIsRefusedBeforeTheRun)
{
    // Values that reach the run without the boxes' own checks (a file, a
    // box never left).
    TFrmRotateSelect &s = make();
    click(s.sbCirNext);
    s.StrokeTime.Combo->setEditText("0");
    click(s.sbConSelectNext);
    EXPECT_EQ(s.NbRotateSelect->currentIndex(), 1);
    EXPECT_EQ(messages.Messages, QStringList{MessageText("ERRMSG731")});
    s.StrokeTime.Combo->setEditText("1");
    s.RotateAngle.Combo->setEditText("0");
    messages.Messages.clear();
    click(s.sbConSelectNext);
    EXPECT_EQ(s.NbRotateSelect->currentIndex(), 1);
    EXPECT_EQ(messages.Messages, QStringList{MessageText("ERRMSG730")});
}

TEST_F(RotaryScreen, StaticLoadGridAndMarksSurviveOtherQueries)
{
    TFrmRotateSelect &s = make();
    click(s.sbCirNext);
    click(s.rbRock);
    EXPECT_EQ(s.Force.Panel->maximumHeight(), 22);
    EXPECT_EQ(s.RotateAngle.Panel->maximumHeight(), 0);
    typeInto(s.Force.Combo, "10");
    typeInto(s.Distance.Combo, "60");
    typeInto(s.Supply.Combo, "0.05");
    click(s.sbConSelectNext);
    ASSERT_EQ(s.NbRotateSelect->currentIndex(), 2);
    ASSERT_EQ(s.sgCylSelect->rowCount(), 38);
    for (int r = 0; r < 38; ++r)
        EXPECT_EQ(s.sgCylSelect->item(r, 10)->text(), "-") << r;

    // Another query on the shared dataset between the run and a re-mark.
    ASSERT_TRUE(ctrl.OpenQuery(QStringLiteral("select * from SeriesMst")));
    const QStringList before = gridTexts(s.sgCylSelect);
    click(s.rbLeaderUse);
    click(s.rbLeaderNoUse);
    EXPECT_EQ(gridTexts(s.sgCylSelect), before);
    EXPECT_EQ(s.sgCylSelect->rowCount(), 38);
}

TEST_F(RotaryScreen, SavedRowsAndUnitsOutOfRangeOpenSafely)
{
    TFrmRotateSelect &s = make();
    click(s.sbCirNext);
    click(s.sbConSelectNext);
    ASSERT_EQ(s.NbRotateSelect->currentIndex(), 2);
    // Without the library the saved list is empty, not a failed save.
    QTemporaryDir dir;
    saveName = dir.filePath("plain.Rotd");
    {
        // A screen whose library is missing.
        TFrmRotateSelect bare;
        bare.MomentLibrary.setFileName(QStringLiteral("/nonexistent/libInertak.so"));
        ASSERT_TRUE(bare.SaveRotaryFile());
    }
    // A damaged file: rows and unit indexes beyond their lists.
    QStringList lines = BuildRotaryFileLines(RotaryRecord, {}, {"sgQuick.Row=999", "sgCylinder.Row=-5",
                                                                "rb3.Checked=0", "chk3.Checked=1",
                                                                "sbSupply.ItemIndex=77", "sbSupply.CurNum=0.5",
                                                                "cboSupply.Text=0.5", "sbStrokeTime.CurNum=1",
                                                                "cboStrokeTime.Text=1", "sbRotateAngle.CurNum=90",
                                                                "cboRotateAngle.Text=90"},
                                             {}, QString());
    saveName = dir.filePath("damaged.Rotd");
    ASSERT_TRUE(SaveDesignFile(".Rotd", [&] { return lines; }, false, RotaryDesignFileUi(&s)));
    screen.reset();
    TFrmRotateSelect &again = make();
    openName = saveName;
    EXPECT_TRUE(again.OpenRotaryFile());
    EXPECT_GE(again.sgQuick->currentRow(), 0);
    EXPECT_LT(again.sgQuick->currentRow(), again.sgQuick->rowCount());
    EXPECT_GE(again.Supply.Unit->ItemIndex, 0);
    EXPECT_LT(again.Supply.Unit->ItemIndex, 5);
}

TEST_F(RotaryScreen, ReportHoldsWhatTheScreenShowsAndPrintsAfterThePageQuestion)
{
    TFrmRotateSelect &s = make();
    click(s.sbCirNext);
    click(s.sbConSelectNext);
    ASSERT_EQ(s.NbRotateSelect->currentIndex(), 2);
    const int rows = s.sgCylSelect->rowCount();
    ASSERT_EQ(rows, 38);

    TFrmPrintSave dlg(s, &s);
    EXPECT_EQ(dlg.PrintKind, 5);
    dlg.ediTitle->setText("Swing arm");
    dlg.memComment->setPlainText("first line\nsecond line");
    dlg.FillCircuitReport(5);
    TReport &r = dlg.Report();
    EXPECT_EQ(r.FormName(), "FrmPrintRotate");
    EXPECT_EQ(r.Caption("QRLabel1"), "Title : Swing arm");
    EXPECT_EQ(r.Caption("QRLabel3"), s.rbFrictionAndRot->text());
    EXPECT_EQ(r.Caption("QRLabel10"), "90");
    EXPECT_EQ(r.Caption("QRLabel13"), s.Supply.Combo->currentText());
    EXPECT_EQ(r.Caption("QRLabel17"), s.Supply.Unit->text());
    EXPECT_EQ(r.Caption("QRLabel115"), "-");   // moving mass hidden without friction
    EXPECT_EQ(r.Caption("QRLabel156"), RotaryDetailNumber(RotaryCalcValues.RequiredTorque[KindGeneral]));
    EXPECT_EQ(RotaryDetailNumber(0.0123456), "0.01235");
    EXPECT_EQ(RotaryDetailNumber(12.3456), "12.35000");
    EXPECT_EQ(RotaryDetailNumber(0), "-");
    EXPECT_EQ(r.Lines("QRMemo3"), QStringList({"first line", "second line"}));
    // One line per grid row, as the grid shows it.
    auto *report = dynamic_cast<TFrmPrintRotate *>(&r);
    ASSERT_NE(report, nullptr);
    EXPECT_EQ(report->CandidateLines(), rows);
    for (int n = 0; n < rows; ++n) {
        EXPECT_EQ(r.Caption(TFrmPrintRotate::LineItem("QRDBText1", n)), s.sgCylSelect->item(n, 5)->text());
        EXPECT_EQ(r.Caption(TFrmPrintRotate::LineItem("QRLabel76", n)), s.sgCylSelect->item(n, 20)->text());
    }
    // A group caption wider than its cell goes on over the group's lines.
    EXPECT_EQ(r.Caption(TFrmPrintRotate::LineItem("QRLabel52", 0)) + " "
                  + r.Caption(TFrmPrintRotate::LineItem("QRLabel52", 1)),
              "Rack and pinion");
    EXPECT_EQ(r.Caption(TFrmPrintRotate::LineItem("QRLabel52", 2)), "");
    EXPECT_FALSE(r.Item(TFrmPrintRotate::LineItem("QRspBottom1", 0)).Visible);
    EXPECT_TRUE(r.Item(TFrmPrintRotate::LineItem("QRspBottom4", rows - 1)).Visible);

    const int pages = r.Prepare(r.Printer().pageLayout());
    EXPECT_GE(pages, 2);
    QImage page(1123, 794, QImage::Format_RGB32);
    page.fill(Qt::white);
    {
        QPainter p(&page);
        for (int n = 0; n < pages; ++n)
            r.PaintPage(p, n);
    }
    int ink = 0;
    for (int y = 0; y < page.height(); y += 2)
        for (int x = 0; x < page.width(); x += 2)
            ink += page.pixel(x, y) != qRgb(255, 255, 255);
    EXPECT_GT(ink, 2000);
    if (const QByteArray shots = qgetenv("CRV_SCREENSHOT_DIR"); !shots.isEmpty()) {
        for (int n = 0; n < pages; ++n) {
            QImage one(1123, 794, QImage::Format_RGB32);
            one.fill(Qt::white);
            QPainter p(&one);
            r.PaintPage(p, n);
            one.save(QString::fromLocal8Bit(shots) + QStringLiteral("/rotary_report_%1.png").arg(n + 1));
        }
    }

    // Print asks with the page count; No prints nothing and closes.
    dlg.show();
    messages.Messages.clear();
    click(dlg.btnPrint);
    ASSERT_EQ(messages.Messages.size(), 1);
    EXPECT_EQ(messages.Messages[0], MessageText("ERRMSG710").arg(pages));
    EXPECT_FALSE(dlg.isVisible());
}

TEST_F(RotaryScreen, HtmlExportWritesTheRealPage)
{
    TFrmRotateSelect &s = make();
    click(s.sbCirNext);
    click(s.sbConSelectNext);
    ASSERT_EQ(s.NbRotateSelect->currentIndex(), 2);
    QTemporaryDir dir;
    TFrmPrintSave dlg(s, &s);
    dlg.ediTitle->setText("Arm <A&B>");
    dlg.show();
    QTimer::singleShot(0, [&] {
        whenModal("FrmSelectDir", [&](QWidget *w) {
            auto *d = static_cast<TFrmSelectDir *>(w);
            d->SelectFolder(dir.path());
            d->ediDir->setText("export");
            d->ediFileName->setText("rotary");
            click(d->btnOk);
        });
    });
    click(dlg.btnSave);
    const QString html = readText(dir.filePath("export/rotary.html"));
    ASSERT_FALSE(html.isEmpty());
    EXPECT_TRUE(html.contains("charset=utf-8"));
    EXPECT_TRUE(html.contains("Title : Arm &lt;A&amp;B&gt;"));
    EXPECT_EQ(html.count("<tr>"), html.count("</tr>"));
    // Every candidate as a row, with its size and judgement texts.
    for (int n = 0; n < s.sgCylSelect->rowCount(); ++n)
        EXPECT_TRUE(html.contains("<td>" + s.sgCylSelect->item(n, 20)->text().toHtmlEscaped() + "</td>"));
    EXPECT_TRUE(html.contains(s.Supply.Caption->text().toHtmlEscaped()));
    if (const QByteArray shots = qgetenv("CRV_SCREENSHOT_DIR"); !shots.isEmpty())
        QFile::copy(dir.filePath("export/rotary.html"), QString::fromLocal8Bit(shots) + "/rotary.html");
}

TEST_F(RotaryScreen, ExplanationsShowTheRunAndColumnUnitsConvertPastDashes)
{
    TFrmRotateSelect &s = make();
    click(s.sbCirNext);
    click(s.sbConSelectNext);
    ASSERT_EQ(s.NbRotateSelect->currentIndex(), 2);

    QStringList energies, units;
    whenModal("FrmExplain", [&](QWidget *w) {
        for (int k = 1; k <= 7; ++k) {
            energies << child<QLineEdit>(w, QStringLiteral("redEV%1").arg(k).toLatin1().constData())->text();
            units << child<QLabel>(w, QStringLiteral("SpeedButtonEx%1").arg(k).toLatin1().constData())->text();
        }
        EXPECT_TRUE(child(w, "labSubTitle2")->isVisibleTo(w));
        EXPECT_FALSE(child(w, "panSeriesPict")->isVisibleTo(w));
        click(child(w, "BitBtnOK"));
    });
    click(s.sbEnergy);
    ASSERT_EQ(energies.size(), 7);
    EXPECT_EQ(energies[1], FloatToStrF(RotaryCalcValues.Energy[1], ffFixed, 8, 5));
    EXPECT_EQ(units, QStringList(7, "J"));

    // Column 9 (allowable moment) starts with "-" rows; the others convert.
    const int col = 9;
    QList<int> numeric;
    for (int r = 0; r < s.sgCylSelect->rowCount(); ++r)
        if (s.sgCylSelect->item(r, col)->text() != "-")
            numeric << r;
    ASSERT_FALSE(numeric.isEmpty());
    ASSERT_EQ(s.sgCylSelect->item(0, col)->text(), "-");
    const double before = s.sgCylSelect->item(numeric[0], col)->text().toDouble();
    const QString unit = s.SpeedButtonEx7->text();
    click(s.SpeedButtonEx7);
    EXPECT_NE(s.SpeedButtonEx7->text(), unit);
    EXPECT_EQ(s.sgCylSelect->item(0, col)->text(), "-");
    const double after = s.sgCylSelect->item(numeric[0], col)->text().toDouble();
    EXPECT_NE(after, before);
    EXPECT_GT(after, 0);
}

TEST_F(RotaryScreen, InputPageShowsThePanelsTheLoadNeeds)
{
    TFrmRotateSelect &s = make();
    click(s.sbCirNext);
    auto heights = [&s] {
        QMap<QString, int> h;
        for (QFrame *p : {s.RotateAngle.Panel, s.StrokeTime.Panel, s.InstallAngle.Panel, s.Panel25, s.Panel1111,
                          s.PanLoadTitle, s.Panel30, s.DisLb.Panel, s.Panel31, s.Panel28, s.DisLa.Panel, s.Panel5,
                          s.Panel32, s.Distance.Panel, s.Force.Panel, s.MotionMass.Panel, s.TitleFriction.Panel,
                          s.Safe.Panel, s.panelTorque})
            if (p->maximumHeight() > 0)
                h.insert(p->objectName(), p->maximumHeight());
        return h;
    };
    using H = QMap<QString, int>;
    // Rotating, no friction, centre on the axis, angle 0.
    EXPECT_EQ(heights(), (H{{"PanRotateAngle", 22}, {"panStorkeInput", 22}, {"panInstallAngle", 66}, {"Panel25", 22},
                            {"Panel1111", 22}, {"PanLoadTitle", 22}, {"Panel30", 66}, {"panDisLb", 22}}));
    // Angle 90 off the axis: gravity conditions and La instead of Lb.
    click(s.rbInconsistent);
    typeInto(s.InstallAngle.Combo, "90");
    H h = heights();
    EXPECT_TRUE(h.contains("Panel28") && h.contains("panDisLa"));
    EXPECT_FALSE(h.contains("Panel31") || h.contains("panDisLb"));
    // Friction and a resistive torque.
    click(s.RadioButton4);
    click(s.RadioButton6);
    h = heights();
    for (const char *p : {"Panel5", "panDistance", "panMotionMass", "panTitleFriction", "panSafe"})
        EXPECT_EQ(h.value(p), 22) << p;
    EXPECT_EQ(h.value("panelTorque"), 66);
    // The static load: only its own panels, never the resistive torque.
    click(s.rbRock);
    EXPECT_EQ(heights(), (H{{"Panel32", 22}, {"panDistance", 22}, {"panForce", 22}}));
    EXPECT_EQ(s.Panel152->maximumHeight(), 44);

    // The ambient box: whole degrees from the keyboard, two decimals shown.
    click(s.rbFrictionAndRot);
    typeInto(s.Ambient.Combo, "-2.5");
    EXPECT_EQ(s.Ambient.Combo->currentText(), "25");
    s.Ambient.Combo->setEditText("20.456");
    s.StrokeTime.Combo->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(s.Ambient.Combo->currentText(), "20.46");
    EXPECT_EQ(s.StrokeTime.Combo->currentText(), "1");
    // Leaving a rotation angle of 0 warns and keeps the value.
    messages.Messages.clear();
    typeInto(s.RotateAngle.Combo, "0");
    s.StrokeTime.Combo->setFocus();
    QApplication::processEvents();
    EXPECT_TRUE(messages.Messages.contains(MessageText("ERRMSG730")));
    EXPECT_EQ(s.RotateAngle.Combo->currentText().toDouble(), 0);
}

namespace {
int rowOfId(const QTableWidget *g, int id)
{
    for (int r = 0; r < g->rowCount(); ++r)
        if (g->item(r, 21) && g->item(r, 21)->text() == QString::number(id))
            return r;
    return -1;
}

void selectRow(QTableWidget *g, int row)
{
    QTableWidgetItem *item = g->item(row, 5);
    ASSERT_NE(item, nullptr);
    g->scrollToItem(item);
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualItemRect(item).center());
}
} // namespace

TEST_F(RotaryScreen, ResultUnitsConvertTheValueNotTheShownText)
{
    TFrmRotateSelect &s = make();
    click(s.sbCirNext);
    // 1.23 kg, 82.9 mm beyond the shaft end: radial load 12.06 N, moment 1.00 N.m.
    typeInto(s.TitleLoadmass.Combo, "1.23");
    typeInto(s.DisLb.Combo, "82.9");
    click(s.sbConSelectNext);
    ASSERT_EQ(s.NbRotateSelect->currentIndex(), 2);
    QTableWidget *g = s.sgCylSelect;
    const int xra10 = rowOfId(g, 1);
    ASSERT_GE(xra10, 0);
    EXPECT_EQ(s.redtFr->text(), "12.06");
    EXPECT_EQ(s.redtM->text(), "1.00");
    EXPECT_EQ(g->item(xra10, 15)->text(), "0.013");

    // Pound units come after kN, kgf.m and kgf.cm: the shown texts of those
    // (0.01 kN, 0.10 kgf.m) must not be what is converted.
    for (int k = 0; k < 3; ++k) {
        click(s.SpeedButtonEx14);
        click(s.SpeedButtonEx12);
        click(s.SpeedButtonEx28);
    }
    EXPECT_EQ(s.SpeedButtonEx14->text(), "lbf");
    EXPECT_EQ(s.redtFr->text(), "2.71");
    EXPECT_EQ(s.SpeedButtonEx12->text(), "lbf.in");
    EXPECT_EQ(s.redtM->text(), "8.85");
    EXPECT_EQ(s.SpeedButtonEx28->text(), "in.lbf");
    EXPECT_EQ(g->item(xra10, 15)->text(), "0.115");
    click(s.SpeedButtonEx14);
    click(s.SpeedButtonEx12);
    click(s.SpeedButtonEx12);
    click(s.SpeedButtonEx28);
    EXPECT_EQ(s.redtFr->text(), "12.06");
    EXPECT_EQ(s.redtM->text(), "1.00");
    EXPECT_EQ(g->item(xra10, 15)->text(), "0.013");

    // Every result button, every unit: the value converted from the run's
    // own number; a whole round gives back the first texts exactly.
    TUnitManager &um = *ctrl.UnitManager;
    const TRotaryCalcValues &v = RotaryCalcValues;
    struct Box { TSpeedButtonEx *button; QLineEdit *edit; double base; int p, d; };
    const Box boxes[] = {{s.SpeedButtonEx20, s.redtFsa, v.Fsa, 4, 2},   {s.SpeedButtonEx13, s.redtFsb, v.Fsb, 4, 2},
                         {s.SpeedButtonEx14, s.redtFr, v.Fr, 4, 2},     {s.SpeedButtonEx12, s.redtM, v.M, 4, 2},
                         {s.SpeedButtonEx1, s.redtEV1, v.Energy[KindGeneral], 8, 6},
                         {s.SpeedButtonEx21, s.redtRTR_CTR, v.RequiredTorque[KindGeneral], 4, 3}};
    for (const Box &b : boxes) {
        const TSingleUnit *cat = b.button->Para->Category;
        const QString first = b.edit->text();
        SCOPED_TRACE(b.edit->objectName().toStdString());
        ASSERT_NE(first, "-");
        for (size_t k = 1; k <= cat->SubUnits.size(); ++k) {
            click(b.button);
            const int unit = int(k % cat->SubUnits.size());
            EXPECT_EQ(b.edit->text(),
                      FloatToStrF(um.ConvertUnitValue(cat->UnitCategoryId, 0, b.base, unit), ffFixed, b.p, b.d))
                << k;
        }
        EXPECT_EQ(b.edit->text(), first);
    }
    const std::pair<TSpeedButtonEx *, std::pair<int, int>> columns[] = {
        {s.SpeedButtonEx11, {6, 3}}, {s.SpeedButtonEx9, {7, 3}},   {s.SpeedButtonEx10, {8, 3}},
        {s.SpeedButtonEx7, {9, 2}},  {s.SpeedButtonEx22, {10, 2}}, {s.SpeedButtonEx28, {15, 3}}};
    for (const auto &[button, col] : columns) {
        const TSingleUnit *cat = button->Para->Category;
        QStringList first;
        for (int r = 0; r < g->rowCount(); ++r)
            first << g->item(r, col.first)->text();
        for (size_t k = 1; k <= cat->SubUnits.size(); ++k) {
            click(button);
            const int unit = int(k % cat->SubUnits.size());
            for (int r = 0; r < g->rowCount(); ++r) {
                if (first[r] == "-" || unit == 0)
                    continue;
                const double base = col.first == 10 ? RotaryJudgeRows[size_t(r)].OutputTorque : first[r].toDouble();
                EXPECT_EQ(g->item(r, col.first)->text(),
                          FormatFloatOrExp(col.second, um.ConvertUnitValue(cat->UnitCategoryId, 0, base, unit)))
                    << "column " << col.first << " row " << r << " unit " << unit;
            }
        }
        for (int r = 0; r < g->rowCount(); ++r)
            EXPECT_EQ(g->item(r, col.first)->text(), first[r]) << "column " << col.first << " row " << r;
    }
}

TEST_F(RotaryScreen, SuggestedTimeTypedBackPassesTheEnergyCheck)
{
    TFrmRotateSelect &s = make();
    click(s.sbCirNext);
    typeInto(s.InertiaMoment.Combo, "0.00056");
    typeInto(s.StrokeTime.Combo, "0.25");
    click(s.sbConSelectNext);
    ASSERT_EQ(s.NbRotateSelect->currentIndex(), 2);
    QTableWidget *g = s.sgCylSelect;
    const QString passed = s.JudgeCodeText(MarkPassed);
    // XRV30-3 passes at 0.25 s and suggests 0.248 s (the mean speed gave 0.124).
    const int xrv30 = rowOfId(g, 19);
    ASSERT_GE(xrv30, 0);
    EXPECT_EQ(g->item(xrv30, 19)->text(), passed);
    selectRow(g, xrv30);
    EXPECT_EQ(s.RichEdit1->text(), "0.248");

    // Every model's suggestion, typed into the time box (90 deg): its speed
    // and energy pass.
    QList<std::pair<int, QString>> suggestions;
    for (int r = 0; r < g->rowCount(); ++r) {
        selectRow(g, r);
        if (s.RichEdit1->text() != "-")
            suggestions << std::make_pair(g->item(r, 21)->text().toInt(), s.RichEdit1->text());
    }
    ASSERT_GE(suggestions.size(), 20);
    for (const auto &[id, time] : suggestions) {
        SCOPED_TRACE("ID " + std::to_string(id) + " at " + time.toStdString());
        click(s.sbCylReturn);
        ASSERT_EQ(s.NbRotateSelect->currentIndex(), 1);
        typeInto(s.StrokeTime.Combo, time);
        click(s.sbConSelectNext);
        ASSERT_EQ(s.NbRotateSelect->currentIndex(), 2);
        EXPECT_EQ(s.redtRotateTime->text(), time);
        const int row = rowOfId(g, id);
        ASSERT_GE(row, 0);
        EXPECT_EQ(g->item(row, 18)->text(), passed);
        EXPECT_EQ(g->item(row, 19)->text(), passed);
    }
}

TEST_F(RotaryScreen, SelectTypeWithAnOffCentreLoadComparesTheLastTypesTorques)
{
    TFrmRotateSelect &s = make();
    // Rack and pinion: XRA, XRT and, last, XRH.
    click(s.rb4);
    clickCell(s.sgCylinder, 0);
    EXPECT_EQ(RotarySeriesFilter, "((A.STD_ID=2) or (A.STD_ID=0))");
    click(s.sbCirNext);
    ASSERT_EQ(s.NbRotateSelect->currentIndex(), 1);
    // 1 kg at 30 mm off the axis, 0.05 kg.m2, 3 s per 90 deg: XRH20-1 needs
    // 1.646 N.m of its 1.8 N.m.
    click(s.rbInconsistent);
    typeInto(s.DisLa.Combo, "30");
    typeInto(s.InertiaMoment.Combo, "0.05");
    typeInto(s.StrokeTime.Combo, "3");
    click(s.sbConSelectNext);
    ASSERT_EQ(s.NbRotateSelect->currentIndex(), 2);
    QTableWidget *g = s.sgCylSelect;
    const int xrh20 = rowOfId(g, 37);
    ASSERT_GE(xrh20, 0);
    EXPECT_EQ(g->item(xrh20, 10)->text().toDouble(), 1.8);
    EXPECT_EQ(g->item(xrh20, 17)->text(), s.JudgeCodeText(MarkPassed));
    EXPECT_EQ(g->item(xrh20, 20)->text(), s.JudgeCodeText(13));
    // The explanation of the required torques: the standard type's is gone.
    QStringList torques;
    whenModal("FrmExplain", [&](QWidget *w) {
        for (int k = 1; k <= 7; ++k)
            torques << child<QLineEdit>(w, QStringLiteral("redEV%1").arg(k).toLatin1().constData())->text();
        click(child(w, "BitBtnOK"));
    });
    click(s.SpeedButton1);
    ASSERT_EQ(torques.size(), 7);
    EXPECT_EQ(torques[5], "-");
    EXPECT_EQ(torques[6], "1.64558");
}

// Cases whose every number is nan or 1e308 are refused by their first key,
// and the screen keeps the case it had; the work copy goes either way.
TEST_F(RotaryScreen, RotaryAllNanAndAll1e308AreRefusedAndTheScreenKept)
{
    TFrmRotateSelect &s = make();
    click(s.sbCirNext);
    const int page = s.NbRotateSelect->currentIndex();
    const QString supply = s.Supply.Combo->currentText();
    const double supplyNum = s.Supply.Unit->CurNum;
    for (const char *name : {"rotary-all-nan.Rotd", "rotary-all-1e308.Rotd"}) {
        messages.Messages.clear();
        openName = WriteHostileCase(name, folder.Path(name));
        EXPECT_FALSE(s.OpenRotaryFile()) << name;
        EXPECT_EQ(messages.Messages, QStringList{"MSGFILEVALUE:USER_RECNUM"}) << name;
        EXPECT_EQ(s.NbRotateSelect->currentIndex(), page) << name;
        EXPECT_EQ(s.Supply.Combo->currentText(), supply) << name;
        EXPECT_EQ(s.Supply.Unit->CurNum, supplyNum) << name;
        EXPECT_FALSE(QFileInfo::exists(DesignWorkCopyName())) << name;
        EXPECT_FALSE(QFileInfo::exists(folder.Path("Temp.ini"))) << name;
    }
}

// The demo case (rack and pinion, a moment list) against its fixture: saved
// today's bytes, opened with today's shown values, saved again unchanged.
TEST_F(RotaryScreen, DemoCaseKeepsItsDesignFile)
{
    const TFixtureDecimalPoint point;
    const QString name = QStringLiteral("rotary.Rotd.txt");
    freeMomentEditor();
    {
        TFrmRotateSelect &s = make();
        click(s.rb4);
        clickCell(s.sgCylinder, 0);
        click(s.chk3);
        clickCell(s.sgQuick, 0);
        click(s.sbCirNext);
        whenModal("FrmMoment", enterPart);
        click(s.sbCharInertiaMoment);
        click(s.sbConSelectNext);
        ASSERT_EQ(s.NbRotateSelect->currentIndex(), 2);
        saveName = folder.Path("made");
        ASSERT_TRUE(s.SaveRotaryFile());
        ExpectSavedAsFixture(folder.Path("made.Rotd"), name);
    }
    screen.reset();
    RotaryJudgeRows.clear();
    RotarySeriesFilter.clear();
    RotarySeriesParams.clear();

    TFrmRotateSelect &again = make();
    openName = ScrambledFixture(name, folder.Path("kept.Rotd"));
    ASSERT_TRUE(again.OpenRotaryFile()) << messages.Messages.join(',').toStdString();
    EXPECT_EQ(again.NbRotateSelect->currentIndex(), 2);
    // The case's own values.
    EXPECT_EQ(+RotaryRecord.LoadType, 2);
    EXPECT_NEAR(double(RotaryRecord.InertiaMoment), 2.3120e-3, 5e-8);
    EXPECT_NEAR(again.InertiaMoment.Unit->CurNum, 2.3120e-3, 5e-8);
    EXPECT_EQ(again.RotateAngle.Combo->currentText(), "90");
    ExpectShownAsFixture(&again, name);
    saveName = folder.Path("again");
    ASSERT_TRUE(again.SaveRotaryFile());
    ExpectSavedAsFixture(folder.Path("again.Rotd"), name, true);
    freeMomentEditor();
}

// Every number of the demo case that has limits, one at a time below and
// above them, and every record field that must tell its box, at the far end
// of its limits: each refused by its key, the screen kept.
class DesignRecordLimits : public RotaryScreen
{
};

TEST_F(DesignRecordLimits, EveryRecordFieldOutsideItsLimitsIsRefusedByItsKey)
{
    const TFixtureDecimalPoint point;
    const QString name = QStringLiteral("rotary.Rotd.txt");
    TFrmRotateSelect &s = make();
    const TDesignNumberRules rules = s.CaseNumberRules();
    const QStringList lines = FixtureLines(ReadFixtureBytes(name));
    const std::vector<TLineEdit> edits = RecordLimitEdits(lines, rules);
    EXPECT_TRUE(
        HasEveryName(EditedKeys(edits), {"WEIGHT", "PRESSUE", "InertiaMoment", "RotateAngle", "LoadType", "sbSupply.CurNum"}));
    const int page = s.NbRotateSelect->currentIndex();
    const int tried = ExpectEditsRefusedBy(lines, edits, folder.Path("edited.Rotd"), [&](const QString &file) {
        messages.Messages.clear();
        openName = file;
        const bool opened = s.OpenRotaryFile();
        return OpenAnswer(opened, messages.Messages);
    });
    EXPECT_GT(tried, 50);
    EXPECT_EQ(s.NbRotateSelect->currentIndex(), page);
    messages.Messages.clear();
    openName = ScrambledFixture(name, folder.Path("kept.Rotd"));
    EXPECT_TRUE(s.OpenRotaryFile()) << messages.Messages.join(',').toStdString();
    freeMomentEditor();
}

// No case the screen saves is one it then refuses: the demo case opened,
// another number typed into each tied box it shows, the selection run again,
// saved, and opened again shows that number.
class SavedAfterAnEdit : public RotaryScreen
{
};

TEST_F(SavedAfterAnEdit, EveryTiedBoxChangedThenSavedReopens)
{
    const QString kept = ScrambledFixture(QStringLiteral("rotary.Rotd.txt"), folder.Path("kept.Rotd"));
    QStringList boxes;
    {
        TFrmRotateSelect &s = make();
        openName = kept;
        ASSERT_TRUE(s.OpenRotaryFile()) << messages.Messages.join(',').toStdString();
        boxes = ShownTiedBoxes(&s, s.CaseNumberRules());
    }
    EXPECT_TRUE(HasEveryName(boxes, {"cboSupply", "cboAmbient", "cboRotateAngle"}));
    for (const QString &name : boxes) {
        SCOPED_TRACE(name.toStdString());
        TFrmRotateSelect &s = make();
        openName = kept;
        ASSERT_TRUE(s.OpenRotaryFile()) << messages.Messages.join(',').toStdString();
        click(s.sbCylReturn);
        ASSERT_EQ(s.NbRotateSelect->currentIndex(), 1);
        auto *box = s.findChild<QComboBox *>(name);
        ASSERT_NE(box, nullptr);
        const QString typed = AnotherNumber(box);
        TypeIntoBox(box, typed);
        const double shown = StrToFloatDef(box->currentText(), -1);
        click(s.sbConSelectNext);
        ASSERT_EQ(s.NbRotateSelect->currentIndex(), 2) << messages.Messages.join('|').toStdString();
        saveName = folder.Path("saved");
        ASSERT_TRUE(s.SaveRotaryFile());
        messages.Messages.clear();
        TFrmRotateSelect &o = make();
        openName = folder.Path("saved.Rotd");
        EXPECT_TRUE(o.OpenRotaryFile()) << typed.toStdString() << ' ' << messages.Messages.join('|').toStdString();
        EXPECT_NEAR(StrToFloatDef(o.findChild<QComboBox *>(name)->currentText(), -2), shown, 1e-9) << typed.toStdString();
        QFile::remove(folder.Path("saved.Rotd"));
    }
    freeMomentEditor();
}

namespace {

// What the result grid cuts as it is shown: a head or cell whose text,
// wrapped where its language allows, is wider or higher than its cell (a
// group's cell spans its rows), and a unit above the grid that is not over
// its column.
QStringList gridProblems(TFrmRotateSelect &s)
{
    QStringList problems;
    QTableWidget *g = s.sgCylSelect;
    QHeaderView *header = g->horizontalHeader();
    // A cell keeps 3 px a side for its text (inside its grid line), a head
    // 4 px; a single line is never cut by the height of its row.
    auto fits = [](const QFontMetrics &fm, const QRect &cell, const QString &text, int margin) {
        const QRect room = cell.adjusted(margin, 0, -margin, 0);
        const QRect need = fm.boundingRect(room, int(Qt::AlignCenter | Qt::TextWordWrap), text);
        return need.width() <= room.width() && (need.height() <= fm.height() || need.height() <= cell.height());
    };
    for (int c = 1; c <= 20; ++c) {
        const QString head = g->horizontalHeaderItem(c)->text();
        if (!fits(QFontMetrics(header->font()), QRect(0, 0, g->columnWidth(c), header->height() - 8), head, 4))
            problems << QStringLiteral("head %1 %2").arg(c).arg(head);
        // A group's rows under one cell: its first row.
        for (int r = 0; r < g->rowCount(); r += std::max(1, g->rowSpan(r, c))) {
            const QTableWidgetItem *i = g->item(r, c);
            if (!i || i->text().isEmpty())
                continue;
            const QRect cell = g->visualRect(g->model()->index(r, c));
            if (!fits(QFontMetrics(g->font()), cell, i->text(), 3))
                problems << QStringLiteral("cell %1/%2 %3 in %4x%5").arg(r).arg(c).arg(i->text()).arg(cell.width()).arg(cell.height());
        }
    }
    const std::pair<QWidget *, int> units[] = {{s.SpeedButtonEx11, 6}, {s.SpeedButtonEx9, 7}, {s.SpeedButtonEx10, 8},
                                               {s.SpeedButtonEx7, 9},  {s.SpeedButtonEx22, 10}, {s.SpeedButtonEx6, 11},
                                               {s.SpeedButtonEx23, 12}, {s.SpeedButtonEx28, 15}};
    for (const auto &[unit, col] : units) {
        const int x = g->viewport()->mapTo(g->parentWidget(), QPoint(header->sectionViewportPosition(col), 0)).x();
        if (!unit->isVisible() || unit->x() != x || unit->width() != g->columnWidth(col))
            problems << QStringLiteral("unit %1 at %2 width %3, its column at %4 width %5")
                            .arg(unit->objectName()).arg(unit->x()).arg(unit->width()).arg(x).arg(g->columnWidth(col));
        if (auto *b = qobject_cast<TSpeedButtonEx *>(unit); b && b->CaptionCut())
            problems << QStringLiteral("unit %1 cut").arg(b->text());
    }
    return problems;
}

} // namespace

// The result grid of the demo case in German and Russian: its columns share
// the grid's width and are fitted again when the screen grows; heads and
// cells show whole ("Gummipuffer", "Пневматическое торможение", "Подходит"),
// and the units above the grid stand over their columns at both sizes and
// hide while their column is scrolled away.
TEST_F(RotaryScreen, ColumnUnitsFollowTheirColumnsWhenTheGridGrows)
{
    const TFixtureDecimalPoint point;
    for (const char *language : {"German", "Russia"}) {
        SCOPED_TRACE(language);
        ctrl.XMLLan = std::make_unique<TXMLLan>(QStringLiteral(CRV_BIN_DIR "/Language/%1.xml").arg(QLatin1String(language)));
        ctrl.Language = QLatin1String(language);
        freeMomentEditor();
        TFrmRotateSelect &s = make();
        s.resize(1012, 685);
        openName = ScrambledFixture(QStringLiteral("rotary.Rotd.txt"), folder.Path("kept.Rotd"));
        ASSERT_TRUE(s.OpenRotaryFile()) << messages.Messages.join(',').toStdString();
        ASSERT_EQ(s.NbRotateSelect->currentIndex(), 2);
        QTableWidget *g = s.sgCylSelect;
        ASSERT_GT(g->rowCount(), 0);
        int firstWidths = 0;
        for (const QSize size : {QSize(1012, 685), QSize(1388, 847)}) {
            SCOPED_TRACE(size.width());
            s.resize(size);
            QApplication::processEvents();
            int total = 0;
            for (int c = 1; c <= 20; ++c)
                total += g->columnWidth(c);
            EXPECT_EQ(total, g->viewport()->width()) << "the columns fill the grid";
            if (firstWidths == 0)
                firstWidths = total;
            else
                EXPECT_GT(total, firstWidths + 300);
            const QStringList problems = gridProblems(s);
            EXPECT_TRUE(problems.isEmpty()) << problems.join('\n').toStdString();
        }
        // A grid too narrow for its columns scrolls them; a unit whose column
        // is out of sight hides and shows again with it.
        g->resize(400, g->height());
        QApplication::processEvents();
        g->horizontalScrollBar()->setValue(g->horizontalScrollBar()->maximum());
        QApplication::processEvents();
        ASSERT_GT(g->horizontalScrollBar()->maximum(), 0);
        EXPECT_FALSE(s.SpeedButtonEx11->isVisible());
        g->horizontalScrollBar()->setValue(0);
        QApplication::processEvents();
        EXPECT_EQ(s.SpeedButtonEx11->isVisible(),
                  g->horizontalHeader()->sectionViewportPosition(6) + g->columnWidth(6) <= g->viewport()->width());
        screen.reset();
        freeMomentEditor();
    }
}

// Generated damage over every numbered key of the demo case, the list's
// count one off: each file is refused by a named key or opens with every
// box inside its limits.
TEST_F(DesignRecordLimits, GeneratedDamageIsRefusedByAKeyOrOpensInsideEveryBox)
{
    const TFixtureDecimalPoint point;
    TFrmRotateSelect &s = make();
    const TDesignNumberRules rules = s.CaseNumberRules();
    const QStringList lines = FixtureLines(ReadFixtureBytes(QStringLiteral("rotary.Rotd.txt")));
    const std::vector<TGeneratedEdit> edits = GeneratedEdits(lines, rules, {QStringLiteral("InertiaMomentCount")}, 4);
    const TGeneratorTally t = RunDesignGenerator(
        ".Rotd", edits, folder.Path("generated.Rotd"),
        [&](const QString &file) {
            messages.Messages.clear();
            openName = file;
            const bool opened = s.OpenRotaryFile();
            return OpenAnswer(opened, messages.Messages);
        },
        [&] { return BoxesOutsideLimits(&s, rules); });
    EXPECT_GT(t.Named, 30);
    freeMomentEditor();
}

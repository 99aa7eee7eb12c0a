/*
 * Checks that texts from a language XML file reach the program's messages and widgets. A TXMLLan
 * reads the file when built or when given another one, answers lookups by key, and walks a form to
 * put texts, hints and fonts on its controls, with object names or numeric tags as the link. Where
 * the file has no text, the design text stays, or the lookup gives the key or an empty text; some
 * of these misses are collected in a list of problems. One object can also be installed as the
 * source of the program's messages until it is destroyed.
 */
#include "UComponentUnit.h"
#include "UMessageText.h"
#include "UXMLLan.h"
#include "FrameworkTestSupport.h"
#include "TestSupport.h"
#include "test_UnitManagerFixture.h"

#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QStandardItemModel>
#include <QTableView>
#include <QValueAxis>
#include <QCheckBox>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// The name is appended without a separator, so LanTestDataDir() has to end with one.
QString lanFile(const char *name) { return LanTestDataDir() + name; }

// A form named like the element of the test language files.
struct LanForm
{
    // form comes first because the members below take it as parent while they are initialised; it
    // deletes them with itself. tabCond starts without a parent and gets one from addTab.
    QWidget form;
    QLabel *labTitle = new QLabel("design title", &form);
    QPushButton *btnOk = new QPushButton("design ok", &form);
    TSkinButton *sbCalc = new TSkinButton(&form);
    QCheckBox *chkCushion = new QCheckBox("design check", &form);
    QGroupBox *gbPipe = new QGroupBox("design group", &form);
    QTabWidget *tabs = new QTabWidget(&form);
    QWidget *tabCond = new QWidget;
    QLabel *labStroke = new QLabel("design stroke", tabCond);
    QComboBox *cboMount = new QComboBox(&form);
    QComboBox *cboBore = new QComboBox(&form);
    QTableWidget *sgList = new QTableWidget(3, 2, &form);
    QPlainTextEdit *mem2Welcome = new QPlainTextEdit("design memo", &form);
    QMenu *help = new QMenu(&form);

    explicit LanForm(const char *name = "FrmLanTest")
    {
        // The object names are the link to the language file: the form's name picks the element,
        // and a control's name plus a property makes the key, as in btnOk.Caption.
        form.setObjectName(name);
        labTitle->setObjectName("labTitle");
        btnOk->setObjectName("btnOk");
        sbCalc->setObjectName("sbCalc");
        sbCalc->SetSkinButtonStyle(sbsBtn);
        chkCushion->setObjectName("chkCushion");
        gbPipe->setObjectName("gbPipe");
        tabCond->setObjectName("tabCond");
        tabs->addTab(tabCond, "design tab");
        labStroke->setObjectName("labStroke");
        cboMount->setObjectName("cboMount");
        cboMount->addItems({"a", "b", "c", "d"});
        cboBore->setObjectName("cboBore");
        // An editable combo box gets a completer from Qt, which must be gone after localising.
        cboBore->setEditable(true);
        cboBore->addItems({"32", "40"});
        sgList->setObjectName("sgList");
        mem2Welcome->setObjectName("mem2Welcome");
        help->addAction("design help");
    }
};

void sendEnter(QWidget *w)
{
    QEnterEvent e(QPointF(1, 1), QPointF(1, 1), QPointF(1, 1));
    QApplication::sendEvent(w, &e);
}

} // namespace

TEST(XMLLan, LooksUpMessagesCatalogueAndFormTexts)
{
    TXMLLan lan(lanFile("English.xml"));
    ASSERT_TRUE(lan.IsLoaded()) << lan.LoadError().toStdString();
    EXPECT_EQ(lan.GetMessageText("MSG001"), "Crv");
    EXPECT_EQ(lan.GetMessageText("MSG0040"), "First line\rSecond line\rThird line");
    EXPECT_EQ(lan.GetMessageText("MSG0041"), "A\r\nB");
    EXPECT_EQ(lan.GetCatalogText("CircMast", "C01", "Name1"), "Double acting");
    EXPECT_EQ(lan.GetCatalogText("CircMast", "C99", "Name1"), "");
    EXPECT_EQ(lan.GetFormText("FrmLanTest", "btnOk.Caption"), "OK");
    EXPECT_EQ(lan.GetFormText("FrmLanTest", "btnNone.Caption"), "");
    EXPECT_EQ(lan.GetFormText("FrmNone", "btnOk.Caption"), "");
    EXPECT_EQ(lan.FontName(), "DejaVu Sans");
    EXPECT_EQ(lan.CharSet(), 0);

    // The second argument picks the group to search, 0 for forms and 1 for messages; the result is
    // a position in that group, or -1 if the name is not there.
    const int form = lan.FindSectionNode("FrmLanTest", 0);
    EXPECT_EQ(form, 0);
    EXPECT_EQ(lan.FindSectionNode("FrmLanTest", 1), -1);
    EXPECT_EQ(lan.FindSectionNode("MSG0017", 1), 1);
    EXPECT_EQ(lan.FindFormItem(form, "btnOk.Hint"), 3);
    EXPECT_EQ(lan.FindFormItem(-1, "btnOk.Hint"), -1);
    EXPECT_EQ(lan.FindFormItem(form, "btnok.hint"), -1);   // letter case counts

    // A hit replaces the list, so keep disappears; a miss returns false and leaves the list as it
    // was.
    QStringList list{"keep"};
    EXPECT_TRUE(lan.GetCatalogList("SeriesMst", "7", list, "StrPopData"));
    EXPECT_EQ(list, QStringList({"Standard", "Compact"}));
    list = QStringList{"keep"};
    EXPECT_FALSE(lan.GetCatalogList("SeriesMst", "8", list, "StrPopData"));
    EXPECT_EQ(list, QStringList({"keep"}));

    QTableWidget grid(4, 2);
    EXPECT_TRUE(lan.FillGridTexts("FrmLanTest", "Tips", &grid, "Grid"));
    EXPECT_EQ(grid.item(1, 0)->text(), "Bore");
    EXPECT_EQ(grid.item(1, 1)->text(), "Cylinder bore");
    EXPECT_EQ(grid.item(2, 1)->text(), "Travel of the piston");
    EXPECT_EQ(grid.item(0, 0), nullptr);
    EXPECT_FALSE(lan.FillGridTexts("FrmLanTest", "None", &grid, "Grid"));

    EXPECT_EQ(lan.GetTaggedText(25, "Hint"), "Show the details");
    EXPECT_EQ(lan.GetTaggedText(26, "Hint"), "");
    // With number 0 the catalogue text is used; 950 leads to the tagged text instead, although the
    // catalogue has an entry for C01.
    EXPECT_EQ(lan.GetCaptionText("CircMast", "C01", 0, "Name1"), "Double acting");
    EXPECT_EQ(lan.GetCaptionText("CircMast", "C01", 950, "Name1"), "Impact speed");
    // Lookups above that found nothing, such as C99 or FrmNone, do not count as problems; an
    // unknown message or a whole missing table does.
    EXPECT_TRUE(lan.Problems().isEmpty()) << lan.Problems().join('\n').toStdString();
}

TEST(XMLLan, TagGroups)
{
    // Below 120 the name is the next multiple of 30 above the tag: 30 gives 60 and 89 gives 90,
    // while negative tags fall into the first group. 120 and 199 both give 150. From 200 the tag
    // is rounded down to its hundred, so 699 gives 600. 1500 has no group, and of the five-digit
    // tags 10250 gives 1000 and 11499 gives 1100, but 10500 none.
    const std::pair<int, const char *> cases[] = {
        {0, "Component30"},     {-5, "Component30"},    {29, "Component30"},
        {30, "Component60"},    {89, "Component90"},    {119, "Component120"},
        {120, "Component150"},  {199, "Component150"},  {200, "Component200"},
        {699, "Component600"},  {1499, "Component1400"}, {1500, ""},
        {10250, "Component1000"}, {10500, ""},          {11499, "Component1100"},
    };
    for (const auto &[tag, group] : cases)
        EXPECT_EQ(TXMLLan::TagGroupName(tag), group) << tag;
}

TEST(XMLLan, MissingOrDamagedFileAndMissingKeysFallBackAndAreReported)
{
    QTemporaryDir dir;
    {
        TXMLLan lan(dir.filePath("Klingon.xml"));
        EXPECT_FALSE(lan.IsLoaded());
        EXPECT_TRUE(lan.LoadError().contains("Klingon.xml"));
        EXPECT_EQ(lan.GetMessageText("MSG0017"), "MSG0017");
        EXPECT_EQ(lan.GetCatalogText("CircMast", "C01", "Name1"), "");
        LanForm f;
        lan.ApplyFormTexts(&f.form, f.help, nullptr);
        lan.ApplyTaggedTexts(&f.form, f.help, nullptr);
        EXPECT_EQ(f.labTitle->text(), "design title");
        // Two lookups and two localisings ran without a file, yet the load error is listed once.
        EXPECT_EQ(lan.Problems(), QStringList({lan.LoadError()}));   // reported once
    }
    {
        QFile broken(dir.filePath("Broken.xml"));
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        // FrmA is still open when Language is closed on the fourth line, so that is the line the
        // error has to name.
        broken.write("<?xml version=\"1.0\"?>\n<Language><Forms FontName=\"x\">\n<FrmA>\n</Language>");
        broken.close();
        TXMLLan lan(broken.fileName());
        EXPECT_FALSE(lan.IsLoaded());
        EXPECT_TRUE(lan.LoadError().contains("line 4")) << lan.LoadError().toStdString();
        EXPECT_EQ(lan.GetMessageText("MSG001"), "MSG001");
        // Switching to a sound file mends it.
        lan.SetLanguageFile(lanFile("English.xml"));
        EXPECT_TRUE(lan.IsLoaded());
        EXPECT_TRUE(lan.LoadError().isEmpty());
        EXPECT_EQ(lan.GetMessageText("MSG001"), "Crv");
    }
    TXMLLan lan(lanFile("English.xml"));
    EXPECT_EQ(lan.GetMessageText("MSG9999"), "MSG9999");
    EXPECT_EQ(lan.GetMessageText("MSG9999"), "MSG9999");
    EXPECT_EQ(lan.GetCatalogText("NoTable", "1", "X"), "");
    // Three lookups failed but two problems are listed, in the order they occurred: the repeated
    // key counts once.
    ASSERT_EQ(lan.Problems().size(), 2) << lan.Problems().join('\n').toStdString();
    EXPECT_TRUE(lan.Problems()[0].contains("MSG9999"));
    EXPECT_TRUE(lan.Problems()[1].contains("NoTable"));
}

class XMLLanForms : public ::testing::TestWithParam<const char *>
{
};

TEST_P(XMLLanForms, ApplyFormTextsSetsTheTextsTheFileHolds)
{
    TXMLLan lan(lanFile(GetParam()));
    ASSERT_TRUE(lan.IsLoaded());
    const QString form = "FrmLanTest";
    // The expected texts come from the same object that localises the form. The test therefore
    // checks that each text reaches the right control in both languages, while the wording is
    // compared with literals in other tests.
    auto text = [&](const char *key) { return lan.GetFormText(form, key); };

    LanForm f;
    QObject *hovered = nullptr;
    lan.ApplyFormTexts(&f.form, f.help, [&](QObject *s) { hovered = s; });

    EXPECT_EQ(f.labTitle->text(), text("labTitle.Caption"));
    EXPECT_EQ(ControlHint(f.labTitle), text("labTitle.Hint"));
    EXPECT_EQ(f.btnOk->text(), text("btnOk.Caption"));
    EXPECT_EQ(f.sbCalc->Caption(), text("sbCalc.Caption"));
    EXPECT_EQ(ControlHint(f.sbCalc), text("sbCalc.Hint"));
    EXPECT_FALSE(ControlShowHint(f.sbCalc));   // the hint text only
    EXPECT_EQ(f.chkCushion->text(), text("chkCushion.Caption"));
    EXPECT_EQ(f.gbPipe->title(), text("gbPipe.Caption"));
    EXPECT_EQ(f.tabs->tabText(0), text("tabCond.Caption"));
    EXPECT_EQ(f.labStroke->text(), text("labStroke.Caption"));
    // Items[1] is missing: the list gets shorter.
    EXPECT_EQ(items(f.cboMount), QStringList({text("cboMount.Items[0]"), text("cboMount.Items[2]")}));
    EXPECT_EQ(ControlHint(f.cboMount), text("cboMount.Hint"));
    EXPECT_EQ(items(f.cboBore), QStringList({"32", "40"}));   // no Items.Count: design list
    EXPECT_EQ(f.cboBore->completer(), nullptr);
    EXPECT_EQ(f.sgList->item(0, 0)->text(), text("sgList.Cells[0,0]"));
    // The keys name the column first, QTableWidget the row first: Cells[1,0] belongs at item(0,
    // 1).
    EXPECT_EQ(f.sgList->item(0, 1)->text(), text("sgList.Cells[1,0]"));
    EXPECT_EQ(f.mem2Welcome->toPlainText(),
              text("mem2Welcome.Lines.Strings[0]") + "\n" + text("mem2Welcome.Lines.Strings[1]"));
    // The help entry takes its text from the element of the main shell, not from that of the form
    // being localised.
    EXPECT_EQ(f.help->actions().first()->text(), lan.GetFormText("FrmMainShell", "sbkHelp.Caption"));

    EXPECT_EQ(f.form.font().family(), lan.FontName());
    EXPECT_EQ(f.labTitle->font().family(), lan.FontName());

    // Hint handler and help menu reach the controls.
    sendEnter(f.sbCalc);
    EXPECT_EQ(hovered, f.sbCalc);
    sendEnter(f.labStroke);
    EXPECT_EQ(hovered, f.labStroke);
    // sendEvent has to return with the menu still open, so the menu must be shown without
    // blocking; a modal exec would hold the test here. It is closed by hand afterwards, as an open
    // popup would stay in front of the form.
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(1, 1), QPoint(10, 10));
    QApplication::sendEvent(f.labTitle, &menuEvent);
    EXPECT_TRUE(f.help->isVisible());
    f.help->close();

    // Localising again without a handler clears it.
    hovered = nullptr;
    lan.ApplyFormTexts(&f.form, f.help, nullptr);
    sendEnter(f.labTitle);
    EXPECT_EQ(hovered, nullptr);
    EXPECT_TRUE(lan.Problems().isEmpty()) << lan.Problems().join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Languages, XMLLanForms, ::testing::Values("English.xml", "Japanese.xml"));

TEST(XMLLan, JapaneseTextsAreTheFilesOwn)
{
    // The menu and the handler are optional. The literals below would catch text read in a wrong
    // encoding, which a comparison with the object's own answers would miss.
    TXMLLan lan(lanFile("Japanese.xml"));
    LanForm f;
    lan.ApplyFormTexts(&f.form, nullptr, nullptr);
    EXPECT_EQ(f.labTitle->text(), QString::fromUtf8("シリンダ選定"));
    EXPECT_EQ(f.sbCalc->Caption(), QString::fromUtf8("計算"));
    EXPECT_EQ(lan.GetMessageText("MSG0017"), QString::fromUtf8("入力値が範囲外です"));
    EXPECT_EQ(lan.CharSet(), 128);
}

TEST(XMLLan, FormNamesThatReadAnotherElement)
{
    TXMLLan lan(lanFile("English.xml"));
    LanForm fittings("FrmCommFittings");
    lan.ApplyFormTexts(&fittings.form, nullptr, nullptr);
    // Select instead of OK shows that this form name gets texts other than those of FrmLanTest.
    // labTitle has no text there and keeps its own, which is not reported as a problem.
    EXPECT_EQ(fittings.btnOk->text(), "Select");
    EXPECT_EQ(fittings.labTitle->text(), "design title");
    EXPECT_TRUE(lan.Problems().isEmpty());

    LanForm unknown("FrmUnknown");
    lan.ApplyFormTexts(&unknown.form, nullptr, nullptr);
    EXPECT_EQ(unknown.btnOk->text(), "design ok");
    ASSERT_EQ(lan.Problems().size(), 1);
    EXPECT_TRUE(lan.Problems()[0].contains("FrmUnknown"));
}

TEST(XMLLan, ApplyTaggedTextsFollowsTheTagRules)
{
    TXMLLan lan(lanFile("English.xml"));
    // Builds the same controls on both forms, so a difference in the results comes from the form's
    // name.
    auto build = [](QWidget &form) {
        auto make = [&](QWidget *w, const char *name, int tag) {
            w->setObjectName(name);
            SetTag(w, tag);
            return w;
        };
        make(new QLabel("d100", &form), "lab100", 100);
        make(new QLabel("d208", &form), "lab208", 208);
        make(new QLabel("d950", &form), "lab950", 950);
        make(new QCheckBox("d15", &form), "chk15", 15);
        make(new QRadioButton("d11", &form), "rb11", 11);
        make(new QPushButton("d25", &form), "btn25", 25);
        make(new QLabel("d1300", &form), "lab1300", 1300);   // no such group in the file
    };
    auto text = [](QWidget &form, const char *name) {
        return ControlText(form.findChild<QWidget *>(name));
    };

    QWidget shock;
    shock.setObjectName("FrmShockSelect");
    build(shock);
    lan.ApplyTaggedTexts(&shock, nullptr, nullptr);
    EXPECT_EQ(text(shock, "lab100"), "d100");
    EXPECT_EQ(text(shock, "lab208"), "...");
    EXPECT_EQ(text(shock, "lab950"), "Impact speed");
    EXPECT_EQ(text(shock, "rb11"), "d11");    // low Tags do not count on this form

    QWidget other;
    other.setObjectName("FrmOther");
    build(other);
    lan.ApplyTaggedTexts(&other, nullptr, nullptr);
    EXPECT_EQ(text(other, "lab100"), "Load mass");
    // Tags 11 and 15 share the group Component30; the radio button gets its text, while the check
    // box keeps its own.
    EXPECT_EQ(text(other, "chk15"), "d15");
    EXPECT_EQ(text(other, "rb11"), "Speed controller");
    auto *btn = other.findChild<QWidget *>("btn25");
    EXPECT_EQ(ControlText(btn), "Details");
    EXPECT_EQ(ControlHint(btn), "Show the details");
    // In contrast to ApplyFormTexts, which sets the hint text alone, this also switches the
    // display of the hint on.
    EXPECT_TRUE(ControlShowHint(btn));
    EXPECT_EQ(text(other, "lab1300"), "d1300");
    // There is one entry, although both forms have a label with tag 1300.
    ASSERT_EQ(lan.Problems().size(), 1);
    EXPECT_TRUE(lan.Problems()[0].contains("Component1300"));
}

TEST(XMLLan, OneLanguageEditionsOfferHelpOnlyInTheirLanguage)
{
    TXMLLan lan(lanFile("English.xml"));
    lan.Edition = 4;   // the Japanese edition
    lan.LanguageName = "English";
    // The answer depends on Edition and LanguageName together: edition 4 offers help in Japanese
    // but not in English, while edition 2 offers it in German.
    EXPECT_FALSE(lan.HelpAvailable());
    LanForm f;
    lan.ApplyFormTexts(&f.form, f.help, nullptr);
    // The menu is passed in but left alone: its entry keeps the design text, and a right click
    // does not open it.
    EXPECT_EQ(f.help->actions().first()->text(), "design help");
    QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(1, 1), QPoint(10, 10));
    QApplication::sendEvent(f.labTitle, &menuEvent);
    EXPECT_FALSE(f.help->isVisible());

    lan.LanguageName = "Japanese";
    EXPECT_TRUE(lan.HelpAvailable());
    lan.Edition = 2;
    lan.LanguageName = "German";
    EXPECT_TRUE(lan.HelpAvailable());
}

TEST(XMLLan, ChartsDataGridsAndFramesTakeTheirTexts)
{
    TXMLLan lan(lanFile("English.xml"));
    QWidget form;
    form.setObjectName("FrmLanTest");

    auto *chart = new QChart;
    auto *left = new QValueAxis, *right = new QValueAxis, *bottom = new QValueAxis;
    chart->addAxis(left, Qt::AlignLeft);
    chart->addAxis(right, Qt::AlignRight);
    chart->addAxis(bottom, Qt::AlignBottom);
    auto *chartView = new QChartView(chart, &form);
    chartView->setObjectName("ChartDown");

    QStandardItemModel model(2, 2);
    auto *dbgList = new QTableView(&form);
    dbgList->setObjectName("dbgList");
    dbgList->setModel(&model);
    model.setHeaderData(0, Qt::Horizontal, "design 0");

    // A frame owns its controls: their keys carry the frame's name.
    auto *frame = new QWidget(&form);
    frame->setObjectName("fraPipe");
    frame->setProperty("IsFrame", true);
    auto *labTube = new QLabel("design tube", frame);
    labTube->setObjectName("labTube");
    // The IsFrame property takes the contents of the frame out of the form's own list, so
    // localising has to enter the frame separately to reach labTube.
    EXPECT_FALSE(FormComponents(&form).contains(labTube));

    QObject *hovered = nullptr;
    lan.ApplyFormTexts(&form, nullptr, [&](QObject *s) { hovered = s; });
    EXPECT_EQ(left->titleText(), "Pressure (MPa)");
    EXPECT_EQ(right->titleText(), "Speed (mm/s)");
    EXPECT_EQ(bottom->titleText(), "Time (s)");
    EXPECT_EQ(chart->titleFont().family(), lan.FontName());
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), "design 0");
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), "Bore");
    EXPECT_EQ(labTube->text(), "Tube");
    EXPECT_EQ(ControlHint(labTube), "Inner diameter of the tube");
    sendEnter(labTube);
    EXPECT_EQ(hovered, labTube);
}

TEST(XMLLan, AnswersTheProgramsMessageTextsOnceInstalled)
{
    // The message source is shared by the whole program. Without one a key is its own answer, so a
    // source left installed by an earlier test would make this check fail.
    EXPECT_EQ(MessageText("MSG0017"), "MSG0017");
    {
        TXMLLan japanese(lanFile("Japanese.xml"));
        japanese.InstallMessageTexts();
        EXPECT_EQ(MessageText("MSG0017"), QString::fromUtf8("入力値が範囲外です"));
        EXPECT_EQ(MsgButtonCaptions(), QString::fromUtf8("はい;いいえ;OK;キャンセル"));
        {
            // other is never installed, so its destructor must not remove japanese as the source;
            // MSG001 would then come back as its key.
            TXMLLan other(lanFile("English.xml"));   // a second object leaves the hook alone
        }
        EXPECT_EQ(MessageText("MSG001"), "Crv");
        // A language change goes through the same object.
        japanese.SetLanguageFile(lanFile("English.xml"));
        EXPECT_EQ(MessageText("MSG0017"), "The value is out of range");
        EXPECT_EQ(MessageText("MSGNONE"), "MSGNONE");
    }
    // The destructor of the installed object withdraws it as the source, and the built-in captions
    // return.
    EXPECT_EQ(MessageText("MSG0017"), "MSG0017");
    EXPECT_EQ(MsgButtonCaptions(), "Yes;No;OK;Cancel");
}

TEST(XMLLan, TheDeliveredLanguageFilesReadWithoutProblems)
{
    const QDir dir(QStringLiteral(CRV_SOURCE_DIR "/data/Language"));
    const QStringList files = dir.entryList({"*.xml"}, QDir::Files);
    // The count is exact, so adding or removing a language file means changing it here.
    EXPECT_EQ(files.size(), 11);
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        TXMLLan lan(dir.filePath(name));
        ASSERT_TRUE(lan.IsLoaded()) << lan.LoadError().toStdString();
        EXPECT_FALSE(lan.FontName().isEmpty());
        // A missing message answers with its key, a missing catalogue or form text with an empty
        // string, hence the two kinds of check.
        EXPECT_NE(lan.GetMessageText("MSG001"), "MSG001");
        EXPECT_NE(lan.GetMessageText("MSG0017"), "MSG0017");
        EXPECT_FALSE(lan.GetCatalogText("UnitCategory", "60", "UnitName").isEmpty());
        EXPECT_FALSE(lan.GetFormText("FrmMainShell", "sbkHelp.Caption").isEmpty());
        EXPECT_TRUE(lan.Problems().isEmpty()) << lan.Problems().join('\n').toStdString();
    }
}

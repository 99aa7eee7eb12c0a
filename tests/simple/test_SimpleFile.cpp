// The simple screen's ".Sim" files as the user meets them: Save after a
// calculation, History back to the same case, files under the other
// decimal separator, and files that are not simple cases.
#include "../modelselect/WizardFixture.h"
#include "UCalcService.h"
#include "FileEncrypt.h"
#include "UCalcWizRec.h"
#include "UDesignFile.h"
#include "UDesignFileUi.h"
#include "UFrmStandardCharaSimple.h"
#include "UNumberText.h"
#include "USimpleFile.h"
#include "DesignFixture.h"
#include "DesignFileGenerator.h"
#include "RecordLimits.h"
#include "TiedBoxEdit.h"
#include "UModelSelectOpen.h"

#include <QFile>
#include <QRegularExpression>
#include <QStackedWidget>

class SimpleFile : public WizardFixture
{
protected:
    void SetUp() override
    {
        WizardFixture::SetUp();
        SimpleFileUi = [this](QWidget *parent) {
            TDesignFileUi ui = StandardDesignFileUi(parent);
            ui.AskSaveName = [this](const QString &) { return saveName; };
            ui.AskOpenName = [this](const QString &) { return openName; };
            return ui;
        };
    }
    void TearDown() override
    {
        simple.reset();
        SimpleFileUi = [](QWidget *parent) { return StandardDesignFileUi(parent); };
        ResetDecimalSeparator();
        WizardFixture::TearDown();
    }

    TFrmStandardCharaSimple &Calculated()
    {
        OperateMode = 0;
        ctrl.NewCase = true;
        ctrl.EmbeddedScreen = true;
        simple = std::make_unique<TFrmStandardCharaSimple>();
        simple->show();
        TFrmStandardCharaSimple &s = *simple;
        TModelSelectEngine &w = *s.Engine;
        Type(w.cboStorke, "100");
        Type(w.cboStrokeTime, "1");
        QTest::mouseClick(s.sbChange, Qt::LeftButton);
        Type(w.cboSupply, "0.5");
        QTest::mouseClick(s.sbStarts, Qt::LeftButton);
        QTest::mouseClick(s.sbSolNext, Qt::LeftButton);
        QTest::mouseClick(s.sbPipNext, Qt::LeftButton);
        QTest::mouseClick(s.sbCalConReturn, Qt::LeftButton);
        EXPECT_TRUE(s.sbCalSave->isEnabled()) << messages.Messages.join('\n').toStdString();
        return s;
    }

    QString Save(TFrmStandardCharaSimple &s, const QString &name)
    {
        saveName = folder.Path(name);
        QTest::mouseClick(s.sbCalSave, Qt::LeftButton);
        return saveName + ".Sim";
    }

    // History: a new screen, not shown yet, opens the file.
    bool History(const QString &file)
    {
        simple.reset();
        messages.Messages.clear();
        OperateMode = 0;
        ctrl.NewCase = false;
        ctrl.EmbeddedScreen = true;
        simple = std::make_unique<TFrmStandardCharaSimple>();
        openName = file;
        const bool opened = simple->OpenSimpleFile();
        // The readable work copy of the case stays nowhere.
        EXPECT_FALSE(QFile::exists(folder.Path("Temp.ini")));
        EXPECT_FALSE(QFile::exists(DesignWorkCopyName()));
        return opened;
    }

    QStringList PlainLines(const QString &file)
    {
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray bytes = f.readAll();
        DecryptBuffer(bytes);
        return QString::fromUtf8(bytes).split("\r\n");
    }
    QString WriteCase(const QString &name, const QStringList &lines)
    {
        QByteArray bytes = lines.join("\r\n").toUtf8();
        EncryptBuffer(bytes);
        QFile f(folder.Path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }

    struct TShown
    {
        QStringList Texts;
        double FullStroke = 0, Stroke = 0, Supply = 0;
        static TShown Of(TFrmStandardCharaSimple &s)
        {
            TModelSelectEngine &w = *s.Engine;
            return {{s.ediResSelCyl_Dis->text(), s.ediResSelSol_Dis->text(), s.ediResSelSil_Dis->text(),
                     s.ediResSelPip_Dis->text(), s.ediFullStrokeRes_Dis->text(), w.cboStorke->currentText(),
                     w.cboStrokeTime->currentText(), w.ediMaxRes->text()},
                    s.sbFullStrokeRes_Dis->CurNum, w.sbStorke->CurNum, w.sbSupply->CurNum};
        }
    };

    std::unique_ptr<TFrmStandardCharaSimple> simple;
    QString saveName, openName;
};

TEST_F(SimpleFile, SavedCaseComesBackOnTheResultPageWithTheSameValues)
{
    TFrmStandardCharaSimple &s = Calculated();
    const TShown before = TShown::Of(s);
    ASSERT_FALSE(before.Texts[0].isEmpty());
    const QString file = Save(s, "case");
    ASSERT_TRUE(QFile::exists(file)) << messages.Messages.join('\n').toStdString();
    const QStringList lines = PlainLines(file);
    EXPECT_TRUE(lines.contains("[Tolm]"));
    EXPECT_FALSE(lines.contains("[Tolm1]"));
    EXPECT_TRUE(lines.contains("OperateType=otSelect"));
    EXPECT_FALSE(lines.filter(QRegularExpression("^sbLoadmass\\.CurNum=")).isEmpty());
    EXPECT_TRUE(lines.filter(QRegularExpression("^sys_p\\.flag_DorC=")).isEmpty());
    // 185 lines of the screen, [Version], its line, the 352 lines of the set.
    const qsizetype version = lines.indexOf("[Version]");
    EXPECT_EQ(version, 185);
    EXPECT_EQ(lines.value(version + 1), "Ver=Ver35");
    EXPECT_EQ(lines.indexOf("[Tolm]"), version + 2);
    EXPECT_EQ(lines.mid(version + 2).filter(QRegularExpression(".")).size(), 352);

    ASSERT_TRUE(History(file)) << messages.Messages.join('\n').toStdString();
    TFrmStandardCharaSimple &t = *simple;
    EXPECT_EQ(t.nbStandardCharaSimple->currentIndex(), TFrmStandardCharaSimple::pgFourth);
    EXPECT_EQ(t.Engine->nbResultInput->currentIndex(), 0);
    const TShown after = TShown::Of(t);
    EXPECT_EQ(after.Texts, before.Texts);
    EXPECT_NEAR(after.FullStroke, before.FullStroke, 1e-9);
    EXPECT_EQ(after.Stroke, 100.0);
    EXPECT_EQ(after.Supply, 0.5);
    // Locked as after a calculation, Save available at once.
    EXPECT_FALSE(t.ConditionsOpen());
    EXPECT_TRUE(t.sbCalSave->isEnabled());
    EXPECT_TRUE(t.sbToChrst->isEnabled());
    // The show handler of History's screen starts no new case.
    t.show();
    EXPECT_EQ(t.nbStandardCharaSimple->currentIndex(), TFrmStandardCharaSimple::pgFourth);
    EXPECT_EQ(TShown::Of(t).Texts, before.Texts);
    EXPECT_TRUE(messages.Messages.isEmpty()) << messages.Messages.join('\n').toStdString();
}

TEST_F(SimpleFile, CaseSavedUnderDecimalCommaOpensUnderDecimalPoint)
{
    TFrmStandardCharaSimple &s = Calculated();
    const TShown before = TShown::Of(s);
    SetDecimalSeparator(',');
    const QString file = Save(s, "comma");
    ResetDecimalSeparator();
    ASSERT_TRUE(PlainLines(file).contains("PRESSUE=0,5"));
    ASSERT_TRUE(History(file)) << messages.Messages.join('\n').toStdString();
    EXPECT_EQ(double(MyWizRec.PRESSUE), 0.5);
    EXPECT_EQ(TShown::Of(*simple).Texts, before.Texts);
}

TEST_F(SimpleFile, FilesThatAreNotSimpleCasesAreRefused)
{
    TFrmStandardCharaSimple &s = Calculated();
    const QString file = Save(s, "good");
    const QStringList lines = PlainLines(file);
    // A wizard's case under the simple name carries [Tolm1], not [Tolm].
    QStringList wizard = lines;
    wizard.replaceInStrings(QRegularExpression("^\\[Tolm\\]$"), "[Tolm1]");
    // A missing member of the set; an index outside its list.
    QStringList cut = lines;
    cut.removeIf([](const QString &l) { return l.startsWith("sys_p.ps="); });
    QStringList badIndex = lines;
    badIndex.replaceInStrings(QRegularExpression("^sgCylinder\\.Row=.*$"), "sgCylinder.Row=40");
    QStringList charac = lines;
    charac.replaceInStrings("OperateType=otSelect", "OperateType=otCharac");
    for (const auto &[name, text] : {std::pair{"wizard.Sim", wizard}, std::pair{"cut.Sim", cut},
                                     std::pair{"index.Sim", badIndex}, std::pair{"charac.Sim", charac}}) {
        EXPECT_NE(text, lines) << name;
        const QString bad = WriteCase(name, text);
        EXPECT_FALSE(History(bad)) << name;
        ASSERT_FALSE(messages.Messages.isEmpty()) << name;
        // A missing member of the set is named.
        if (QLatin1String(name) == QLatin1String("cut.Sim"))
            EXPECT_EQ(messages.Messages.last(), MessageText("MSGFILEVALUE").arg("sys_p.ps")) << name;
        else
            EXPECT_EQ(messages.Messages.last(), MessageText("MSG0032")) << name;
    }
    // The good file still opens.
    EXPECT_TRUE(History(file)) << messages.Messages.join('\n').toStdString();
}

TEST_F(SimpleFile, StoredTrendFileNameIsNotUsed)
{
    TFrmStandardCharaSimple &s = Calculated();
    const QString file = Save(s, "trend");
    const QStringList lines = PlainLines(file);
    QStringList foreign = lines;
    foreign.replaceInStrings(QRegularExpression("^WriteFileName=.*$"), "WriteFileName=../../elsewhere");
    foreign.replaceInStrings(QRegularExpression("^sys_p\\.WriteFileName=.*$"), "sys_p.WriteFileName=../../elsewhere");
    ASSERT_TRUE(History(WriteCase("foreign.Sim", foreign))) << messages.Messages.join('\n').toStdString();
    EXPECT_EQ(MyWizRec.WriteFileName.Get(), ctrl.GetWorkFileName());
}

// A set from which the library no longer calculates (as after a changed
// library or catalogue): the case opens on its conditions with the names
// of its models, shows no values, says once why, and calculates again from
// its inputs.
TEST_F(SimpleFile, ACaseThatNoLongerCalculatesOpensWithoutResults)
{
    TFrmStandardCharaSimple &s = Calculated();
    const TShown before = TShown::Of(s);
    const QStringList lines = PlainLines(Save(s, "case"));
    struct TCase
    {
        const char *Name;
        const char *Line;
        int Code;
    };
    const TCase cases[] = {
        // A catalogue friction the cylinder cannot overcome (the supply
        // itself is held to its box).
        {"cannot start", "cyl_p.Fs=1000000", 1},
        {"no stroke end", "simu_p.time_max1=0.001", 3},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        QStringList changed = lines;
        const QString key = QString::fromLatin1(c.Line).section('=', 0, 0);
        changed.replaceInStrings(QRegularExpression("^" + QRegularExpression::escape(key) + "=.*$"),
                                 QLatin1String(c.Line));
        ASSERT_NE(changed, lines);
        ASSERT_TRUE(History(WriteCase("failing.Sim", changed)));
        TFrmStandardCharaSimple &t = *simple;
        TModelSelectEngine &w = *t.Engine;
        EXPECT_EQ(messages.Messages, QStringList{RecalculationFailedText(c.Code)});
        EXPECT_EQ(t.nbStandardCharaSimple->currentIndex(), TFrmStandardCharaSimple::pgSecond);
        EXPECT_EQ(t.ediResSelCyl_Dis->text(), before.Texts[0]);
        EXPECT_EQ(t.ediResSelSol_Dis->text(), before.Texts[1]);
        EXPECT_EQ(t.ediResSelPip_Dis->text(), before.Texts[3]);
        EXPECT_TRUE(t.ediFullStrokeRes_Dis->text().isEmpty());
        EXPECT_TRUE(t.ediMaxRes_Dis->text().isEmpty());
        EXPECT_TRUE(w.ediMaxRes->text().isEmpty());
        EXPECT_EQ(w.cboStorke->currentText(), before.Texts[5]);
        EXPECT_EQ(w.cboStrokeTime->currentText(), before.Texts[6]);
        for (QWidget *b : {static_cast<QWidget *>(t.sbCalSave), static_cast<QWidget *>(t.sbCalPrint),
                           static_cast<QWidget *>(t.sbDetail), static_cast<QWidget *>(t.sbToChrst),
                           static_cast<QWidget *>(t.sbToShock)})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
        EXPECT_TRUE(t.isEnabled());
        EXPECT_TRUE(FocusAllowed);
        EXPECT_FALSE(QFile::exists(ctrl.TrendFilePath(MyWizRec.WriteFileName.Get())));
        // The inputs calculate: the case comes back as it was saved.
        t.show();
        messages.Messages.clear();
        for (TSkinButton *b : {t.sbStarts, t.sbSolNext, t.sbPipNext, t.sbCalConReturn})
            QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(t.nbStandardCharaSimple->currentIndex(), TFrmStandardCharaSimple::pgSecond);
        EXPECT_TRUE(messages.Messages.isEmpty()) << messages.Messages.join('\n').toStdString();
        EXPECT_EQ(TShown::Of(t).Texts.mid(0, 5), before.Texts.mid(0, 5));
        EXPECT_TRUE(t.sbCalSave->isEnabled());
    }
}

// The demo case against its fixture: saved today's bytes, opened with today's
// shown values, saved again unchanged.
TEST_F(SimpleFile, DemoCaseKeepsItsDesignFile)
{
    const TFixtureDecimalPoint point;
    // A case of a freshly started program: the record keeps fields of the
    // cases before it (the absorber count).
    MyWizRec = TWizRec{};
    const QString name = "simple.Sim.txt";
    ExpectSavedAsFixture(Save(Calculated(), "made"), name);

    ASSERT_TRUE(History(ScrambledFixture(name, folder.Path("kept.Sim")))) << messages.Messages.join('\n').toStdString();
    TFrmStandardCharaSimple &t = *simple;
    EXPECT_TRUE(messages.Messages.isEmpty()) << messages.Messages.join('\n').toStdString();
    EXPECT_EQ(t.nbStandardCharaSimple->currentIndex(), TFrmStandardCharaSimple::pgFourth);
    // The case's own values.
    EXPECT_EQ(double(MyWizRec.STROKE), 100.0);
    EXPECT_EQ(double(MyWizRec.PRESSUE), 0.5);
    EXPECT_FALSE(t.ediFullStrokeRes_Dis->text().isEmpty());
    ExpectShownAsFixture(&t, name);
    ExpectSavedAsFixture(Save(t, "again"), name, true);
}

// Every number of the demo case that has limits, one at a time below and
// above them, and every record field that must tell its box, at the far end
// of its limits: each refused by its key on the screen History makes.
class DesignRecordLimits : public SimpleFile
{
protected:
    // The screen History makes, its open naming the key it refuses by.
    TFrmStandardCharaSimple &HistoryScreen()
    {
        SimpleFileUi = [this](QWidget *parent) {
            TDesignFileUi ui = StandardDesignFileUi(parent);
            ui.AskOpenName = [this](const QString &) { return openName; };
            ui.ShowMessageValues = [this](const QString &key, const QStringList &v) { named << key + ':' + v.join(','); };
            return ui;
        };
        OperateMode = 0;
        ctrl.NewCase = false;
        ctrl.EmbeddedScreen = true;
        simple = std::make_unique<TFrmStandardCharaSimple>();
        return *simple;
    }
    // Opens file on the screen: what it answered and which key it named.
    QString OpenOn(TFrmStandardCharaSimple &s, const QString &file)
    {
        named.clear();
        messages.Messages.clear();
        openName = file;
        const bool opened = s.OpenSimpleFile();
        return OpenAnswer(opened, named, messages.Messages);
    }
    QStringList named;
};

TEST_F(DesignRecordLimits, EveryRecordFieldOutsideItsLimitsIsRefusedByItsKey)
{
    const TFixtureDecimalPoint point;
    const QString name = QStringLiteral("simple.Sim.txt");
    TFrmStandardCharaSimple &s = HistoryScreen();
    const TDesignNumberRules rules = ModelSelectUi::CaseNumberRules(&s);
    const QStringList lines = FixtureLines(ReadFixtureBytes(name));
    const std::vector<TLineEdit> edits = RecordLimitEdits(lines, rules);
    EXPECT_TRUE(HasEveryName(EditedKeys(edits), {"WEIGHT", "LENGTH_R", "STROKE_TIME", "USE_NUMBER", "sbSupply.CurNum"}));
    const int tried = ExpectEditsRefusedBy(lines, edits, folder.Path("edited.Sim"), [&](const QString &file) { return OpenOn(s, file); });
    EXPECT_GT(tried, 50);
    openName = ScrambledFixture(name, folder.Path("kept.Sim"));
    EXPECT_TRUE(s.OpenSimpleFile()) << messages.Messages.join('\n').toStdString();
}

// No case the screen saves is one it then refuses: the demo case opened,
// another number typed into each tied box it shows, calculated again through
// its pages, saved, and opened again shows that number.
class SavedAfterAnEdit : public SimpleFile
{
};

TEST_F(SavedAfterAnEdit, EveryTiedBoxChangedThenSavedReopens)
{
    const QString kept = ScrambledFixture(QStringLiteral("simple.Sim.txt"), folder.Path("kept.Sim"));
    ASSERT_TRUE(History(kept));
    // The conditions open for a change, as the user opens them.
    simple->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(simple.get()));
    QTest::mouseClick(simple->sbChange, Qt::LeftButton);
    const QStringList boxes = ShownTiedBoxes(simple.get(), ModelSelectUi::CaseNumberRules(simple.get()));
    EXPECT_TRUE(HasEveryName(boxes, {"cboStorke", "cboSupply", "cboLoadmass"}));
    for (const QString &name : boxes) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_TRUE(History(kept));
        TFrmStandardCharaSimple &s = *simple;
        s.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
        auto *box = s.findChild<QComboBox *>(name);
        ASSERT_NE(box, nullptr);
        if (!box->isEnabled())
            QTest::mouseClick(s.sbChange, Qt::LeftButton);
        ASSERT_TRUE(box->isEnabled());
        const QString typed = AnotherNumber(box);
        TypeIntoBox(box, typed);
        const double shown = StrToFloatDef(box->currentText(), -1);
        QTest::mouseClick(s.sbStarts, Qt::LeftButton);
        QTest::mouseClick(s.sbSolNext, Qt::LeftButton);
        QTest::mouseClick(s.sbPipNext, Qt::LeftButton);
        QTest::mouseClick(s.sbCalConReturn, Qt::LeftButton);
        ASSERT_TRUE(s.sbCalSave->isEnabled()) << typed.toStdString() << ' ' << messages.Messages.join('|').toStdString();
        const QString saved = Save(s, "saved");
        ASSERT_TRUE(QFile::exists(saved));
        EXPECT_TRUE(History(saved)) << typed.toStdString();
        EXPECT_NEAR(StrToFloatDef(simple->findChild<QComboBox *>(name)->currentText(), -2), shown, 1e-9)
            << typed.toStdString();
        QFile::remove(saved);
    }
}

// Generated damage over every numbered key of the demo case: each file is
// refused by a named key or opens with every box inside its limits.
TEST_F(DesignRecordLimits, GeneratedDamageIsRefusedByAKeyOrOpensInsideEveryBox)
{
    const TFixtureDecimalPoint point;
    TFrmStandardCharaSimple &s = HistoryScreen();
    const TDesignNumberRules rules = ModelSelectUi::CaseNumberRules(&s);
    const QStringList lines = FixtureLines(ReadFixtureBytes(QStringLiteral("simple.Sim.txt")));
    const std::vector<TGeneratedEdit> edits = GeneratedEdits(lines, rules, {}, 5);
    // A fresh screen now and then: one screen's charts slow down over
    // thousands of opens (every damage with CRV_DESIGN_GENERATOR_ALL).
    int opens = 0;
    const TGeneratorTally t = RunDesignGenerator(
        ".Sim", edits, folder.Path("generated.Sim"),
        [&](const QString &file) {
            if (++opens % 200 == 0)
                HistoryScreen();
            return OpenOn(*simple, file);
        },
        [&] { return BoxesOutsideLimits(simple.get(), rules); });
    EXPECT_GT(t.Named, 50);
}

// The parameter set a simple file carries is run again as stored: every
// member damaged in turn refuses the file by that member's key.
TEST_F(DesignRecordLimits, ADamagedStoredParameterSetIsRefusedByItsKey)
{
    const TFixtureDecimalPoint point;
    TFrmStandardCharaSimple &s = HistoryScreen();
    const TDesignNumberRules rules = ModelSelectUi::CaseNumberRules(&s);
    const QStringList lines = FixtureLines(ReadFixtureBytes(QStringLiteral("simple.Sim.txt")));
    int limited = 0;
    const std::vector<TLineEdit> edits = StoredSetEdits(lines, QStringLiteral("Tolm"), rules, &limited);
    EXPECT_GE(limited, 19);
    const int tried = ExpectEditsRefusedBy(lines, edits, folder.Path("set.Sim"),
                                           [&](const QString &file) { return OpenOn(s, file); });
    EXPECT_GT(tried, 350);
}

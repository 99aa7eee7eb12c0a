// The wizard's design files as the user meets them: Save on the result page,
// History with the open dialog, the refusals; and the ways on from the result
// page: model changing and the shock-absorber screen.
#include "FileEncrypt.h"
#include "UCalcObject.h"
#include "UCalcWizRec.h"
#include "UDesignFile.h"
#include "UDesignFileUi.h"
#include "UFrmCalState.h"
#include "UFrmShockSelect.h"
#include "UIniFile.h"
#include "UModelSelectDump.h"
#include "UModelSelectFile.h"
#include "UNumberText.h"
#include "UOtherModel_Ver2.h"
#include "UPickerCatalogue.h"
#include "UClientDataSet.h"
#include "UComponentUnit.h"
#include "WizardFixture.h"
#include "DesignFixture.h"

#include <QBuffer>
#include <QChartView>
#include <QApplication>
#include <QDir>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QRadioButton>
#include <QStackedWidget>
#include <QtCharts/QChart>
#include <QtCharts/QXYSeries>

#include <cmath>
#include <cstring>

namespace {

// What the screen shows of a case.
struct TShown
{
    // The order of Models matters to the tests: the first seven are the model boxes of the input
    // side, the last three those of the result page. Callers compare them apart with mid(0, 7) and
    // mid(7).
    QStringList Inputs, Models;
    std::vector<double> Values;
    int Points = 0;

    static TShown Of(const TFrmModelSelect &w)
    {
        // Everything is copied out of the widgets, so a snapshot stays valid after History has
        // destroyed the screen it came from.
        TShown s;
        for (QComboBox *c : {w.cboStorke, w.cboSupply, w.cboAmbient, w.cboLoadmass, w.cboMonting, w.cboTotal,
                             w.cboLeft, w.cboOpeningSpeedConR, w.cboOpeningSpeedConL})
            s.Inputs << c->objectName() + '=' + c->currentText();
        s.Inputs << QString::number(w.cboFriction->currentIndex()) << QString::number(w.rbPushL->isChecked());
        for (QLineEdit *e : {w.ediCylinder, w.ediSolenoid, w.ediSilencer, w.ediPipingR, w.ediPipingL,
                             w.ediSpeedConR, w.ediSpeedConL, w.ediResSelCyl, w.ediResSelSol, w.ediResSelFlow1})
            s.Models << e->objectName() + '=' + e->text();
        // The numbers behind the result fields are taken instead of their text, so a comparison is
        // not blurred by display rounding.
        for (TSpeedButtonEx *b : {w.sbFullStrokeRes, w.sbStartRes, w.sbForceRes, w.sbMeanRes, w.sbMaxRes,
                                  w.sbVelocityRes, w.sbAcceRes, w.sbPressureRes, w.sbAirRes, w.sbRequiredRes})
            s.Values.push_back(b->CurNum);
        // The three curves go into one sum, so an equal total means that the charts were refilled
        // to the same extent, not that each point is the same.
        s.Points = ChartPoints(w.ChartTop, 0) + ChartPoints(w.ChartDown, 0) + ChartPoints(w.ChartDown, 2);
        return s;
    }
};

void ExpectSameValues(const std::vector<double> &a, const std::vector<double> &b)
{
    // Without equal sizes the loop below would index past the end of b. The ASSERT leaves only
    // this helper; the calling test goes on.
    ASSERT_EQ(a.size(), b.size());
    // The tolerance is relative above 1 and absolute below it: a value of 300 may differ by 3e-10,
    // a value of 0.5 by 1e-12.
    for (size_t i = 0; i < a.size(); ++i)
        EXPECT_NEAR(a[i], b[i], 1e-12 * std::max(1.0, std::abs(a[i]))) << "value " << i;
}

} // namespace

class ModelSelectFile : public WizardFixture
{
protected:
    void SetUp() override
    {
        WizardFixture::SetUp();
        // The wizard gets its file dialogs from this global factory. The standard set is kept and
        // only the two name questions are replaced. They read saveName and openName when asked, so
        // a test may set the names long after SetUp.
        ModelSelectFileUi = [this](QWidget *parent) {
            TDesignFileUi ui = StandardDesignFileUi(parent);
            ui.AskSaveName = [this](const QString &) { return saveName; };
            ui.AskOpenName = [this](const QString &) { return openName; };
            return ui;
        };
    }
    void TearDown() override
    {
        // The factory installed by SetUp holds a pointer to this test object, so it has to be
        // replaced before the object goes away.
        ModelSelectFileUi = [](QWidget *parent) { return StandardDesignFileUi(parent); };
        // A test that stops between setting the decimal comma and resetting it would otherwise
        // pass the comma on to the next one.
        ResetDecimalSeparator();
        WizardFixture::TearDown();
    }

    // The standard characteristic case, calculated.
    TFrmModelSelect &CalculatedCase()
    {
        TFrmModelSelect &w = StandardCharacteristicInputs();
        QTest::mouseClick(w.sbCalConNext, Qt::LeftButton);
        // EXPECT is used because the ASSERT macros return without a value and cannot stand in a
        // function that returns a reference. The messages are printed since they tell why the
        // wizard stayed on another page.
        EXPECT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgResult)
            << messages.Messages.join('\n').toStdString();
        return w;
    }

    QString Save(TFrmModelSelect &w, const QString &name)
    {
        // The name is given without an extension. The program adds the one of its mode, and the
        // returned path is built the same way, so "case" becomes "case.Charc" in characteristic
        // mode.
        saveName = folder.Path(name);
        QTest::mouseClick(w.IsCharacteristicMode() ? w.sbCalSave1 : w.sbCalSave, Qt::LeftButton);
        return saveName + (w.IsCharacteristicMode() ? ".Charc" : ".Mods");
    }

    // History: a new screen, not shown yet, opens the file.
    bool History(int mode, const QString &file)
    {
        // This destroys the current screen, so each reference to it that a test still holds is
        // dead afterwards. Tests go on with *wizard.
        wizard.reset();
        messages.Messages.clear();
        // The mode is global and is set before the new screen is built, as is the embedded flag.
        OperateMode = std::uint8_t(mode);
        ctrl.EmbeddedScreen = false;
        wizard = std::make_unique<TFrmModelSelect>();
        openName = file;
        // The result says whether the file was opened. A case that opens but no longer calculates
        // also gives true.
        return mode == 1 ? wizard->OpenCharacteristicFile() : wizard->OpenSelectionFile();
    }

    // The file's plain lines, and a file written from changed lines.
    QStringList PlainLines(const QString &file)
    {
        // Reads the whole file and decrypts the buffer in place. Empty pieces are dropped, so the
        // list index is the position among the non-empty lines and the tests can address sections
        // by number.
        QFile f(file);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly));
        QByteArray bytes = f.readAll();
        DecryptBuffer(bytes);
        return QString::fromUtf8(bytes).split("\r\n", Qt::SkipEmptyParts);
    }
    QString WriteCase(const QString &name, const QStringList &lines)
    {
        // The reverse of PlainLines: CRLF after each line, UTF-8, then encryption in place. The
        // file object is closed when it goes out of scope, so the returned path can be opened at
        // once.
        QByteArray bytes = (lines.join("\r\n") + "\r\n").toUtf8();
        EncryptBuffer(bytes);
        QFile f(folder.Path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    }
    // No work file of an open is left in the program folder.
    void ExpectNoWorkFiles()
    {
        // An open works on temporary copies and a trend file in the program folder. Both the
        // success and the refusal path have to remove them, so the tests of both call this.
        QStringList left = QDir(folder.Path("")).entryList({"Temp.ini", "Tem.Mods", "Tem.Charc", "*.dat"});
        EXPECT_TRUE(left.isEmpty()) << left.join(' ').toStdString();
        EXPECT_FALSE(QFile::exists(ctrl.TrendFilePath(ctrl.GetWorkFileName())));
        EXPECT_FALSE(QFile::exists(DesignWorkCopyName()));
    }

    // The answers of the replaced dialogs; Save and History fill them just before the wizard asks.
    QString saveName, openName;
};

TEST_F(ModelSelectFile, CharacteristicCaseSavedAndOpenedAgain)
{
    TFrmModelSelect &w = CalculatedCase();
    ASSERT_TRUE(w.sbCalSave1->isEnabled());
    // The line break in the memo would end its key line if it were written as it stands, so this
    // also checks the text encoding in a real file.
    MyWizRec.PrintMemo.Set("memo\r\nsecond line");
    const TShown before = TShown::Of(w);
    // The shared work file now holds another case: it must not go along.
    QFile shared(ParameterDumpName());
    ASSERT_TRUE(shared.open(QIODevice::WriteOnly));
    shared.write("[Tolm1]\r\nsimu_p.time_max1=99\r\n");
    shared.close();
    const QString file = Save(w, "case");
    ASSERT_TRUE(QFile::exists(file));

    // The plain text: own sections, [Version] before the case's parameter set.
    const QStringList lines = PlainLines(file);
    // The 552 lines are 83 of the record, 102 of [InputValue], 2 of [Version] and 365 of the
    // parameter set. A new key in a section moves each index below it.
    ASSERT_EQ(lines.size(), 552);
    EXPECT_EQ(lines[0], "[MyWizRec]");
    EXPECT_EQ(lines[83], "[InputValue]");
    EXPECT_EQ(lines[184], "WriteFileName=" + MyWizRec.WriteFileName.Get());
    EXPECT_EQ(lines[185], "[Version]");
    EXPECT_EQ(lines[186], "Ver=Ver35");
    EXPECT_EQ(lines[187], "[Tolm1]");
    EXPECT_TRUE(lines.contains("OperateType=otCharac"));
    EXPECT_TRUE(lines.contains("cboSpeedRight.ItemIndex=0") || lines.contains("cboSpeedRight.ItemIndex=1"));
    // The set is the case's own, not a copy of the shared work file.
    EXPECT_EQ(lines.mid(187), w.CaseDump);

    // From here w refers to a destroyed screen; the snapshot taken before is what the opened case
    // is compared with.
    ASSERT_TRUE(History(1, file)) << messages.Messages.join('\n').toStdString();
    TFrmModelSelect &o = *wizard;
    EXPECT_TRUE(messages.Messages.isEmpty()) << messages.Messages.join('\n').toStdString();
    const TShown after = TShown::Of(o);
    EXPECT_EQ(after.Inputs, before.Inputs);
    EXPECT_EQ(after.Models, before.Models);
    ExpectSameValues(after.Values, before.Values);
    EXPECT_EQ(after.Points, before.Points);
    // Equal point counts would also hold for two empty charts, so a lower bound is needed as well.
    EXPECT_GT(after.Points, 30);
    EXPECT_EQ(MyWizRec.PrintMemo.Get(), "memo\r\nsecond line");
    // The opened case takes the trend file name of the running program instead of the one stored
    // in the file.
    EXPECT_EQ(MyWizRec.WriteFileName.Get(), ctrl.GetWorkFileName());
    EXPECT_EQ(o.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgResult);
    EXPECT_TRUE(o.isEnabled());
    EXPECT_TRUE(o.sbCalSave1->isEnabled());
    EXPECT_TRUE(FocusAllowed);
    ExpectNoWorkFiles();

    // Saved again from the opened case: the same parameter set.
    const QString again = Save(o, "again");
    // The set starts at index 187. Comparing from there shows that opening and recalculating left
    // the parameters as they were saved.
    EXPECT_EQ(PlainLines(again).mid(187), lines.mid(187));
}

TEST_F(ModelSelectFile, TheStoredTrendFileNameIsNotUsed)
{
    TFrmModelSelect &w = CalculatedCase();
    QStringList lines = PlainLines(Save(w, "case"));
    // The anchor keeps this pattern off the sys_p. line, which is replaced separately: the name
    // stands both in the wizard's sections and in the parameter set, and neither may decide where
    // the trend file is written.
    lines.replaceInStrings(QRegularExpression("^WriteFileName=.*"), "WriteFileName=../../elsewhere");
    lines.replaceInStrings(QRegularExpression("^sys_p.WriteFileName=.*"), "sys_p.WriteFileName=../../elsewhere");
    ASSERT_TRUE(History(1, WriteCase("named.Charc", lines))) << messages.Messages.join('\n').toStdString();
    EXPECT_EQ(MyWizRec.WriteFileName.Get(), ctrl.GetWorkFileName());
    // Takes all 32 characters of the array without looking for a terminator, so the comparison
    // holds only if the work file name fills the array exactly.
    EXPECT_EQ(QByteArray(CalcObject->sys_p.WriteFileName, 32), ctrl.GetWorkFileName().toLatin1());
    EXPECT_GT(TShown::Of(*wizard).Points, 30);
    ExpectNoWorkFiles();
}

// After a web-service calculation the file carries the set filled from the
// record: on its own it calculates the same case.
TEST_F(ModelSelectFile, TheSetFilledFromTheRecordCalculatesTheSameCase)
{
    TFrmModelSelect &w = CalculatedCase();
    const double stroke = w.sbFullStrokeRes->CurNum;
    // Builds the set from the record alone, without a calculation object behind it. It must have
    // the full line count, or ReadCalcDump would refuse it.
    const QStringList mirror = MirrorCalcDump(MyWizRec, 0, 1, {0, 1, 1, 1, 1});
    ASSERT_EQ(mirror.size(), CalcDumpLineCount);
    TIniFile ini(QString(), false);
    ini.SetText(mirror.join("\n"));
    CTOLMView1 *object = ctrl.CreateTolm1View();
    // The values come from the mirrored set, not from the object's own defaults.
    ASSERT_TRUE(ReadCalcDump(ini, object->Data()));
    ctrl.RunChrstCalc2(object, MyWizRec);
    // Zero is the success code; the failing cases further down use 1 and 3.
    EXPECT_EQ(object->Simulation(), 0);
    // The record's direction decides which of the two stroke results the screen showed, so the
    // same choice is made here before comparing.
    EXPECT_NEAR(MyWizRec.PUSH_PULL ? object->Lsts : object->Rsts, stroke, 1e-6 * stroke);
    // The object came from the controller and goes back to it. The trend file of this extra run
    // has no screen to clean it up and is removed by hand.
    ctrl.FreeTolm1View(object);
    QFile::remove(ctrl.TrendFilePath(MyWizRec.WriteFileName.Get()));
}

TEST_F(ModelSelectFile, DecimalCommaFileOpensUnderDecimalPoint)
{
    TFrmModelSelect &w = CalculatedCase();
    const TShown before = TShown::Of(w);
    // The comma applies to the save only. The file then holds 0,5 and is opened while the point is
    // in force, so the reader cannot rely on the current separator.
    SetDecimalSeparator(',');
    const QString file = Save(w, "comma");
    ResetDecimalSeparator();
    ASSERT_TRUE(PlainLines(file).contains("PRESSUE=0,5"));
    ASSERT_TRUE(History(1, file)) << messages.Messages.join('\n').toStdString();
    // Checked in the record as well as on the screen: a misread comma would give another pressure
    // here.
    EXPECT_EQ(double(MyWizRec.PRESSUE), 0.5);
    EXPECT_EQ(double(MyWizRec.STROKE), 300);
    ExpectSameValues(TShown::Of(*wizard).Values, before.Values);
}

TEST_F(ModelSelectFile, UnusableFilesAreRefusedAndLeaveTheScreenUsable)
{
    TFrmModelSelect &w = CalculatedCase();
    const QString file = Save(w, "good");
    const QStringList lines = PlainLines(file);
    // Replaces one whole line of the good file. The text is escaped because keys contain dots, and
    // the EXPECT_NE catches a pattern that matched nothing, which would leave a good file in the
    // list of bad ones.
    auto replaced = [&](const QString &from, const QString &to) {
        QStringList l = lines;
        l.replaceInStrings(QRegularExpression("^" + QRegularExpression::escape(from) + "$"), to);
        EXPECT_NE(l, lines) << from.toStdString();
        return l;
    };
    // The content is that of a good case; only the extension and the mode used to open it are
    // wrong.
    QFile::copy(file, folder.Path("renamed.Mods"));
    QFile cut(folder.Path("cut.Charc"));
    ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
    QFile whole(file);
    ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
    // Half of the encrypted bytes, unlike the cases below that are cut as text and encrypted again
    // as a whole.
    cut.write(whole.readAll().left(int(whole.size() / 2)));
    cut.close();
    QStringList noVersion = lines;
    noVersion.removeAll("[Version]");
    noVersion.removeAll("Ver=Ver35");
    // The current line is looked up instead of written out, so the case does not depend on which
    // row the fixture has selected.
    const QString cylinderRow = lines.filter(QRegularExpression("^sgCylinder.Row=")).value(0);
    const QString unit = lines.filter(QRegularExpression("^sbStorke.ItemIndex=")).value(0);
    struct TCase
    {
        const char *Name;
        int Mode;
        QString File;
    };
    // The files are written while this table is built, before the first History destroys the
    // calculated screen. Each entry departs from the good file in one respect. The half set keeps
    // 400 - 187 = 213 of its 365 lines.
    const TCase cases[] = {
        {"a characteristic case under .Mods", 0, folder.Path("renamed.Mods")},
        {"Ver34", 1, WriteCase("v34.Charc", replaced("Ver=Ver35", "Ver=Ver34"))},
        {"no [Version]", 1, WriteCase("nover.Charc", noVersion)},
        {"wrong OperateType", 1, WriteCase("type.Charc", replaced("OperateType=otCharac", "OperateType=otSelect"))},
        {"half the parameter set", 1, WriteCase("half.Charc", lines.mid(0, 400))},
        {"half the bytes", 1, cut.fileName()},
        {"a grid row beyond its grid", 1, WriteCase("row.Charc", replaced(cylinderRow, "sgCylinder.Row=9"))},
        {"a unit beyond its list", 1, WriteCase("unit.Charc", replaced(unit, "sbStorke.ItemIndex=12"))},
        {"a circuit other than the grids", 1, WriteCase("codes.Charc", replaced("CYLINDER_CTG=C03", "CYLINDER_CTG=C05"))},
        {"a missing file", 1, folder.Path("none.Charc")},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_FALSE(History(c.Mode, c.File));
        // One message for each refusal, also for the missing file. Its text is compared only where
        // the file exists.
        ASSERT_EQ(messages.Messages.size(), 1);
        if (QFile::exists(c.File)) {
            EXPECT_EQ(messages.Messages[0], MessageText("MSG0032"));
        }
        TFrmModelSelect &o = *wizard;
        // A refused open must leave a screen as it is for a new case: enabled, on its first page,
        // with nothing to save and no results.
        EXPECT_TRUE(o.isEnabled());
        EXPECT_TRUE(FocusAllowed);
        EXPECT_FALSE(o.sbCalSave1->isEnabled());
        EXPECT_FALSE(o.sbCalSave->isEnabled());
        EXPECT_EQ(o.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgCircuit);
        EXPECT_TRUE(o.ediFullStrokeRes->text().isEmpty());
        ExpectNoWorkFiles();
    }
}

// A saved case that the library no longer calculates (here: its stored set
// changed as a changed library or catalogue would change the run) opens
// with its inputs and models, shows no results, says once why, and can be
// calculated again from its inputs.
TEST_F(ModelSelectFile, ACaseThatNoLongerCalculatesOpensWithoutResults)
{
    TFrmModelSelect &w = CalculatedCase();
    const TShown before = TShown::Of(w);
    const QStringList lines = PlainLines(Save(w, "good"));
    // Line is the changed line of the parameter set; Code is the failure number the calculation is
    // expected to give for it.
    struct TCase
    {
        const char *Name;
        const char *Line;
        int Code;
    };
    const TCase cases[] = {
        // A catalogue friction the cylinder cannot overcome: it cannot start
        // (the supply itself is held to its box).
        {"cannot start", "cyl_p.Fs=1000000", 1},
        // A calculation time far too short: no stroke end.
        {"no stroke end", "simu_p.time_max1=0.001", 3},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        QStringList changed = lines;
        // Takes the part before the first '=': "cyl_p.Fs=1000000" gives "cyl_p.Fs". The pattern
        // then replaces that key whatever value was saved.
        const QString key = QString::fromLatin1(c.Line).section('=', 0, 0);
        changed.replaceInStrings(QRegularExpression("^" + QRegularExpression::escape(key) + "=.*"),
                                 QLatin1String(c.Line));
        // Without this check a misspelt key would reopen the unchanged case.
        ASSERT_NE(changed, lines);
        // The open itself succeeds although the calculation fails, which sets this apart from the
        // refusals above. The same file name is used in each round because WriteCase overwrites
        // it.
        ASSERT_TRUE(History(1, WriteCase("failing.Charc", changed)));
        TFrmModelSelect &o = *wizard;
        EXPECT_EQ(messages.Messages, QStringList{RecalculationFailedText(c.Code)});
        // The user gets the reason at the end of the message, the same text that belongs to this
        // failure code elsewhere.
        EXPECT_TRUE(messages.Messages.value(0).endsWith(MessageText(CalcFailureKey(c.Code))));
        EXPECT_EQ(o.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgConditions);
        const TShown shown = TShown::Of(o);
        EXPECT_EQ(shown.Inputs, before.Inputs);
        // The seven input boxes keep their models, while the result page's boxes, the last three,
        // stay empty.
        EXPECT_EQ(shown.Models.mid(0, 7), before.Models.mid(0, 7));
        EXPECT_TRUE(o.ediFullStrokeRes->text().isEmpty());
        EXPECT_TRUE(o.ediResSelCyl->text().isEmpty());
        EXPECT_LE(shown.Points, 0);
        EXPECT_FALSE(o.sbCalSave1->isEnabled());
        EXPECT_FALSE(o.sbCalPrint1->isEnabled());
        EXPECT_TRUE(o.isEnabled());
        EXPECT_TRUE(FocusAllowed);
        ExpectNoWorkFiles();
        // The inputs calculate: the case comes back as it was saved.
        messages.Messages.clear();
        // This run starts from the boxes and not from the altered set, so the changed value has no
        // effect and the saved results return.
        QTest::mouseClick(o.sbCalConNext, Qt::LeftButton);
        EXPECT_EQ(o.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgResult)
            << messages.Messages.join('\n').toStdString();
        ExpectSameValues(TShown::Of(o).Values, before.Values);
        EXPECT_TRUE(o.sbCalSave1->isEnabled());
    }
}

TEST_F(ModelSelectFile, ModelChangeRecalculatesOrKeepsThePreviousModels)
{
    TFrmModelSelect &w = CalculatedCase();
    const TShown before = TShown::Of(w);
    TFrmOtherModel_Ver2 dialog(&w);
    std::array<int, 3> parts{};
    // Fills the dialog's lists and notes in parts which component each list stands for.
    // ApplyModelChange needs the same parts to put a choice back where it belongs.
    w.FillModelChangeSlots(dialog, parts);
    // The left controller takes the second list, the right one the third
    // (the second when it is alone).
    const size_t slot = parts[1] == TFrmModelSelect::pmSpeedConL ? 2 : 1;
    ASSERT_EQ(parts[slot], TFrmModelSelect::pmSpeedConR);
    ASSERT_FALSE(dialog.Slots[slot].Sql.isEmpty());
    ASSERT_TRUE(ctrl.OpenQuery(dialog.Slots[slot].Sql)) << dialog.Slots[slot].Sql.toStdString();
    TClientDataSet candidates;
    candidates.SetData(ctrl.QueryDataSet->Data());
    // Looks for the first candidate other than the current controller. An id of 0 means that none
    // was found and the rest of the test has nothing to change to.
    int other = 0;
    QString otherName;
    for (candidates.First(); !candidates.Eof(); candidates.Next())
        if (candidates.FieldByName("ID").AsInteger() != MyWizRec.SelectSPD_RID) {
            other = candidates.FieldByName("ID").AsInteger();
            otherName = candidates.FieldByName("M_NAME").AsString();
            break;
        }
    ASSERT_NE(other, 0) << dialog.Slots[slot].Sql.toStdString();

    // Ok without another model changes nothing.
    const TWizRec saved = MyWizRec;
    EXPECT_FALSE(w.ApplyModelChange(dialog.Slots, parts));

    // A model that does not exist: the run cannot be filled; all as before.
    std::array<TModelSlot, 3> chosen = dialog.Slots;
    // The id is not looked up while the change is applied, so ApplyModelChange still reports a
    // change. The failure comes in the recalculation, which must restore the record.
    chosen[slot].ID = 999999;
    chosen[slot].Name = "NONE";
    ASSERT_TRUE(w.ApplyModelChange(chosen, parts));
    EXPECT_FALSE(w.RecalculateChangedModels(saved));
    ASSERT_EQ(messages.Messages.size(), 1);
    // The unary plus makes a plain value of the field, so the macro does not bind a reference to
    // the record member itself.
    EXPECT_EQ(+MyWizRec.SelectSPD_RID, +saved.SelectSPD_RID);
    EXPECT_EQ(MyWizRec.LOD_SPDCONT_R.Get(), saved.LOD_SPDCONT_R.Get());
    // Shows the results again after the failed run; they have to be those of the case before it.
    w.ShowCharacteristicValues();
    ExpectSameValues(TShown::Of(w).Values, before.Values);

    // Another controller: a new calculation and new fittings for it.
    messages.Messages.clear();
    chosen[slot].ID = other;
    chosen[slot].Name = otherName;
    ASSERT_TRUE(w.ApplyModelChange(chosen, parts));
    // A marker in a fitting field: if the recalculation kept old fittings, it would still be there
    // afterwards.
    MyWizRec.JOINTL_SPECON.Set("OLD");
    ASSERT_TRUE(w.RecalculateChangedModels(saved)) << messages.Messages.join('\n').toStdString();
    EXPECT_EQ(+MyWizRec.SelectSPD_RID, other);
    EXPECT_EQ(MyWizRec.LOD_SPDCONT_R.Get(), otherName);
    EXPECT_NE(MyWizRec.JOINTL_SPECON.Get(), "OLD");
    // The case's parameter set must be complete again after the change, since Save writes it to
    // the file.
    EXPECT_EQ(w.CaseDump.size(), CalcDumpLineCount);
    ExpectNoWorkFiles();
}

TEST_F(ModelSelectFile, ToShockAndBackWithTheChosenAbsorber)
{
    TFrmModelSelect &w = CalculatedCase();
    w.sbToShockClick();
    ASSERT_TRUE(FrmShockSelect);
    EXPECT_EQ(FrmShockSelect->parentWidget(), w.PanShockABS);
    EXPECT_TRUE(w.isEnabled());
    // Page 0 holds the wizard and page 1 the shock-absorber screen.
    ASSERT_EQ(w.nbMain->currentIndex(), 1) << messages.Messages.join('\n').toStdString();
    QTableWidget *grid = FrmShockSelect->sgAbsResult;
    // Takes the second row where there is one, so that the chosen model is not simply the first in
    // the list.
    const int row = grid->rowCount() > 1 ? 1 : 0;
    grid->setCurrentCell(row, 0);
    const QString model = grid->item(row, 0)->text();
    // Despite its name this button takes the current row over into the record on the way back, as
    // the checks below show.
    QTest::mouseClick(FrmShockSelect->sbAbsCancel, Qt::LeftButton);
    EXPECT_EQ(w.nbMain->currentIndex(), 0);
    EXPECT_EQ(MyWizRec.LOD_SHOCKABS.Get(), model);
    EXPECT_NE(+MyWizRec.SelectShockAbs, 0);
    EXPECT_GT(+MyWizRec.SHOCKABS_NUM, 0);
    // A second time reuses the embedded screen.
    QPointer<TFrmShockSelect> first = FrmShockSelect.data();
    w.sbToShockClick();
    EXPECT_EQ(FrmShockSelect.data(), first.data());
}

// A new case carries nothing of the last ones: neither the connection type
// chosen in a selection nor the absorbers taken in a characteristic case
// are saved with the next new case.
TEST_F(ModelSelectFile, NewCaseKeepsNoConnectionTypeOrAbsorberCountOfTheLastCase)
{
    {
        // The first of three cases in a row. It leaves a connection type in the record; the second
        // leaves absorbers, and the third must carry neither.
        TFrmModelSelect &w = Open(0);
        w.rbWhorl->click();
        QTest::mouseClick(w.sbCirNext, Qt::LeftButton);
        ASSERT_EQ(+MyWizRec.JOINTYPE, 1);
    }
    {
        TFrmModelSelect &w = CalculatedCase();
        w.sbToShockClick();
        ASSERT_TRUE(FrmShockSelect);
        FrmShockSelect->sgAbsResult->setCurrentCell(0, 0);
        QTest::mouseClick(FrmShockSelect->sbAbsCancel, Qt::LeftButton);
        ASSERT_GT(+MyWizRec.SHOCKABS_NUM, 0);
    }
    // This case is started while the record still holds what the two before it left.
    TFrmModelSelect &w = CalculatedCase();
    // The saved file is encrypted, so it is read through the plain work copy that the program
    // itself uses for opening.
    ASSERT_TRUE(MakeDesignWorkCopy(Save(w, "next")));
    TIniFile ini(DesignWorkCopyName(), false);
    // The default of -1 tells a missing key from a stored 0.
    EXPECT_EQ(ini.ReadInteger("MyWizRec", "JOINTYPE", -1), 0);
    EXPECT_EQ(ini.ReadInteger("MyWizRec", "SHOCKABS_NUM", -1), 0);
    // The test made this copy itself, so no open will clean it up.
    QFile::remove(DesignWorkCopyName());
}

// ------------------------------------------------------------ selection mode

class ModelSelectModsFile : public ModelSelectFile
{
protected:
    // New -> default circuit -> 100 mm, 1 s, 0.5 MPa -> the first series
    // of each page -> the result page.
    TFrmModelSelect &SelectedCase()
    {
        // Opens the wizard in selection mode; the tests of this class start from here instead of
        // the characteristic inputs.
        TFrmModelSelect &w = Open(0);
        QTest::mouseClick(w.sbCirNext, Qt::LeftButton);
        Type(w.cboStorke, "100");
        Type(w.cboStrokeTime, "1");
        Type(w.cboSupply, "0.5");
        // Each click accepts what its page has preselected and moves on, so the order is that of
        // the pages. A page that refuses to go on shows up in the check below.
        for (TSkinButton *next : {w.sbConSelectNext, w.sbCylNext, w.sbValNext, w.sbPipNext})
            QTest::mouseClick(next, Qt::LeftButton);
        EXPECT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgResult)
            << messages.Messages.join('\n').toStdString();
        return w;
    }
};

TEST_F(ModelSelectModsFile, SelectionCaseSavedAndOpenedAgain)
{
    TFrmModelSelect &w = SelectedCase();
    ASSERT_TRUE(w.sbCalSave->isEnabled());
    // A lone blank is a valid choice here and would be lost if the file's values were trimmed.
    LastSelectItem.SolJoinStyle1 = " ";
    const TShown before = TShown::Of(w);
    // The separator keeps the two names apart, so one comparison covers both.
    const QString joints = MyWizRec.JOINTL_CYLINDER.Get() + '|' + MyWizRec.JOINTR_VALVE.Get();
    const QString cushion = w.ediEnergyAbs->text();
    const QString strokeTime = w.cboStrokeTime->currentText();
    const QString file = Save(w, "selection");
    ASSERT_TRUE(QFile::exists(file));
    const QStringList lines = PlainLines(file);
    ASSERT_EQ(lines.size(), 552);
    EXPECT_TRUE(lines.contains("OperateType=otSelect"));
    EXPECT_EQ(lines.mid(187), w.CaseDump);

    ASSERT_TRUE(History(0, file)) << messages.Messages.join('\n').toStdString();
    TFrmModelSelect &o = *wizard;
    const TShown after = TShown::Of(o);
    EXPECT_EQ(after.Inputs, before.Inputs);
    // Only the result page's boxes are compared; the first seven belong to the characteristic
    // inputs.
    EXPECT_EQ(after.Models.mid(7), before.Models.mid(7));
    ExpectSameValues(after.Values, before.Values);
    EXPECT_EQ(after.Points, before.Points);
    EXPECT_EQ(MyWizRec.JOINTL_CYLINDER.Get() + '|' + MyWizRec.JOINTR_VALVE.Get(), joints);
    EXPECT_EQ(LastSelectItem.SolJoinStyle1, " ");
    EXPECT_EQ(o.ediEnergyAbs->text(), cushion);
    EXPECT_EQ(o.cboStrokeTime->currentText(), strokeTime);
    EXPECT_TRUE(o.sbCalSave->isEnabled());
    // A child of a window that is not shown reports itself as not visible. The button is therefore
    // judged only when the screen itself is visible.
    EXPECT_TRUE(o.sbToChrst->isVisible() || !o.isVisible());
    ExpectNoWorkFiles();
}

// A selection case that no longer calculates opens on the conditions page
// with its inputs, its models in the record and its series choices; no
// results; one message. The series pages then lead to the same result.
TEST_F(ModelSelectModsFile, ASelectionCaseThatNoLongerCalculatesOpensWithoutResults)
{
    TFrmModelSelect &w = SelectedCase();
    const TShown before = TShown::Of(w);
    // The models are taken from the record because the result boxes will be empty after the failed
    // run.
    const QString models = MyWizRec.LOD_CYLINDER.Get() + '|' + MyWizRec.LOD_VALVE.Get() + '|' +
                           MyWizRec.LOD_SPDCONT_L.Get() + '|' + MyWizRec.LOD_TUBE.Get();
    QStringList lines = PlainLines(Save(w, "selection"));
    // A calculation time of 0.001 ends before the stroke does, which gives failure code 3 as in
    // the characteristic test.
    lines.replaceInStrings(QRegularExpression("^simu_p.time_max1=.*"), "simu_p.time_max1=0.001");
    ASSERT_TRUE(History(0, WriteCase("failing.Mods", lines)));
    TFrmModelSelect &o = *wizard;
    // Exactly this one message: the open must not add others of its own.
    EXPECT_EQ(messages.Messages, QStringList{RecalculationFailedText(3)});
    EXPECT_EQ(o.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgConditions);
    EXPECT_EQ(TShown::Of(o).Inputs, before.Inputs);
    EXPECT_EQ(MyWizRec.LOD_CYLINDER.Get() + '|' + MyWizRec.LOD_VALVE.Get() + '|' + MyWizRec.LOD_SPDCONT_L.Get() +
                  '|' + MyWizRec.LOD_TUBE.Get(),
              models);
    EXPECT_TRUE(o.ediFullStrokeRes->text().isEmpty());
    EXPECT_TRUE(o.ediEnergyAbs->text().isEmpty());
    EXPECT_FALSE(o.sbCalSave->isEnabled());
    EXPECT_FALSE(o.sbCalPrint->isEnabled());
    EXPECT_TRUE(o.isEnabled());
    ExpectNoWorkFiles();
    messages.Messages.clear();
    // Walks the same pages as SelectedCase but without typing the inputs again, so it also shows
    // that the opened case brought its conditions and series choices along.
    for (TSkinButton *next : {o.sbConSelectNext, o.sbCylNext, o.sbValNext, o.sbPipNext})
        QTest::mouseClick(next, Qt::LeftButton);
    ASSERT_EQ(o.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgResult)
        << messages.Messages.join('\n').toStdString();
    EXPECT_EQ(TShown::Of(o).Models.mid(7), before.Models.mid(7));
    ExpectSameValues(TShown::Of(o).Values, before.Values);
    EXPECT_TRUE(o.sbCalSave->isEnabled());
}

namespace {

// The eight fitting lines and their ids.
QStringList Fittings()
{
    // Eight names come first, then the eight ids in the same order, 16 entries in all. The first
    // four are the cylinder and valve ports, which a test below compares with mid(0, 4).
    const TWizRec &w = MyWizRec;
    QStringList out;
    for (const auto *f : {&w.JOINTL_CYLINDER, &w.JOINTR_CYLINDER, &w.JOINTL_VALVE, &w.JOINTR_VALVE, &w.JOINTL_SPECON,
                          &w.JOINTR_SPECON, &w.JOINTL_QUICK, &w.JOINTR_QUICK, &w.JOINTL_CYLINDERID,
                          &w.JOINTR_CYLINDERID, &w.JOINTL_VALVEID, &w.JOINTR_VALVEID, &w.JOINTL_SPECONID,
                          &w.JOINTR_SPECONID, &w.JOINTL_QUICKID, &w.JOINTR_QUICKID})
        out << f->Get();
    return out;
}

QStringList NoFittingMessages(const QStringList &said)
{
    // Gives the keys back instead of the texts, limited to the listed ones, so other messages of
    // the run do not count.
    QStringList out;
    for (const char *key : {"MSG0047", "MSG0048", "MSG0049", "MSG0050", "MSG0051"})
        if (said.contains(MessageText(key)))
            out << key;
    return out;
}

} // namespace

// The characteristic calculation ends like the selection run: the standard
// case gets the same fittings, and a model change there chooses the new
// controller's fittings by the named tube.
TEST_F(ModelSelectModsFile, CharacteristicModeChoosesTheFittingsOfTheSelection)
{
    TFrmModelSelect &w = SelectedCase();
    const QStringList selected = Fittings();
    // Without a fitting in the selection case the equality below would compare empty lists. For
    // the controller one side is enough.
    ASSERT_FALSE(MyWizRec.JOINTL_VALVE.Get().isEmpty()) << selected.join('|').toStdString();
    ASSERT_FALSE(MyWizRec.JOINTR_SPECON.Get().isEmpty() && MyWizRec.JOINTL_SPECON.Get().isEmpty());
    QTest::mouseClick(w.findChild<TSkinButton *>("sbToChrst"), Qt::LeftButton);
    ASSERT_TRUE(w.IsCharacteristicMode());
    // Changing the mode has its own message, which must not be counted with those of the
    // calculation.
    messages.Messages.clear();
    QTest::mouseClick(w.sbCalConNext, Qt::LeftButton);
    ASSERT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgResult)
        << messages.Messages.join('\n').toStdString();
    EXPECT_EQ(Fittings(), selected);
    EXPECT_GT(MyWizRec.SelectTubeDout, 0.0);
    EXPECT_FALSE(MyWizRec.SelectTubeDoutT.Get().isEmpty());
    // The form must be gone once the run has ended.
    EXPECT_EQ(FrmCalState, nullptr);
    EXPECT_TRUE(messages.Messages.isEmpty()) << messages.Messages.join('\n').toStdString();

    // Another speed controller through the dialog.
    QString picked, lists;
    // The click on sbSilSelect further down does not return until the modal dialog closes, so the
    // work inside the dialog is queued first and runs in its event loop. The captured locals are
    // still alive then.
    QTimer::singleShot(0, [&] {
        // With no dialog open the function leaves picked empty, and the ASSERT after the click
        // reports it.
        auto *d = qobject_cast<TFrmOtherModel_Ver2 *>(QApplication::activeModalWidget());
        if (!d)
            return;
        // Starts at slot 1 because the controllers take the second and third lists. The rows are
        // searched from the end for a name other than the current one.
        for (int slot = 1; slot < 3 && picked.isEmpty(); ++slot) {
            QTableView *grid = d->SlotGrid(slot);
            const int rows = grid->model() ? grid->model()->rowCount() : 0;
            lists += QStringLiteral("%1:%2 ").arg(d->Slots[size_t(slot)].Name).arg(rows);
            for (int r = rows - 1; r >= 0 && picked.isEmpty(); --r) {
                const QString name = grid->model()->index(r, 0).data().toString();
                if (name != d->Slots[size_t(slot)].Name) {
                    grid->selectRow(r);
                    picked = name;
                }
            }
        }
        // Ok is pressed even if nothing was picked; otherwise the dialog would stay open and the
        // test would hang.
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
    });
    // Kept from before the change only to be printed if the new fittings are missing.
    const QString specon = MyWizRec.JOINTR_SPECON.Get() + MyWizRec.JOINTL_SPECON.Get();
    QTest::mouseClick(w.sbSilSelect, Qt::LeftButton);
    ASSERT_FALSE(picked.isEmpty()) << lists.toStdString();
    // The picked controller may be the left or the right one, depending on the slot that offered
    // it.
    EXPECT_TRUE(QStringList({MyWizRec.LOD_SPDCONT_R.Get(), MyWizRec.LOD_SPDCONT_L.Get()}).contains(picked));
    EXPECT_TRUE(NoFittingMessages(messages.Messages).isEmpty()) << messages.Messages.join('\n').toStdString();
    EXPECT_FALSE((MyWizRec.JOINTR_SPECON.Get() + MyWizRec.JOINTL_SPECON.Get()).isEmpty()) << specon.toStdString();
    EXPECT_EQ(Fittings().mid(0, 4), selected.mid(0, 4));   // cylinder and valve ports unchanged
}

TEST_F(ModelSelectModsFile, ToTheCharacteristicCalculationWithTheChosenModels)
{
    TFrmModelSelect &w = SelectedCase();
    const double stroke = w.sbFullStrokeRes->CurNum;
    const QString cylinder = w.ediResSelCyl->text();
    // The change of mode takes the chosen models over into the characteristic inputs, returns to
    // the conditions page and says so with one message.
    QTest::mouseClick(w.findChild<TSkinButton *>("sbToChrst"), Qt::LeftButton);
    ASSERT_EQ(messages.Messages.size(), 1);
    EXPECT_EQ(messages.Messages[0], MessageText("MSG0059"));
    EXPECT_TRUE(w.IsCharacteristicMode());
    EXPECT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgConditions);
    EXPECT_TRUE(w.sbCalConNext->isVisible());
    EXPECT_FALSE(w.ediCylinder->text().isEmpty());
    EXPECT_EQ(w.ediSolenoid->text(), MyWizRec.LOD_VALVE.Get());
    // The box carries the id of the tube in its tag, and the calculation needs that id as well as
    // the visible name.
    EXPECT_EQ(GetTag(w.ediPipingR), +MyWizRec.SelectTubeID);
    messages.Messages.clear();
    QTest::mouseClick(w.sbCalConNext, Qt::LeftButton);
    ASSERT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgResult)
        << messages.Messages.join('\n').toStdString();
    // The same model; characteristic mode names no mounting ("[]").
    EXPECT_EQ(w.ediResSelCyl->text(), w.ediCylinder->text());
    // section("[]", 1) drops the text up to and including the first "[]", so only the part after
    // it is compared.
    EXPECT_EQ(w.ediCylinder->text().section("[]", 1), cylinder.section("[]", 1));
    // The two modes need to agree only within 2 percent: a result of 1 may differ by 0.02.
    EXPECT_NEAR(w.sbFullStrokeRes->CurNum, stroke, 0.02 * stroke);
}

TEST_F(ModelSelectFile, ModelChangingThroughTheDialog)
{
    TFrmModelSelect &w = CalculatedCase();
    ASSERT_TRUE(w.sbSilSelect->isEnabled());
    const double stroke = w.sbFullStrokeRes->CurNum;
    QString picked, lists;
    // The dialog: the last row of the first list that offers another model,
    // then Ok.
    QTimer::singleShot(0, [&] {
        auto *d = qobject_cast<TFrmOtherModel_Ver2 *>(QApplication::activeModalWidget());
        if (!d)
            return;
        for (int slot = 0; slot < 3 && picked.isEmpty(); ++slot) {
            QTableView *grid = d->SlotGrid(slot);
            const int rows = grid->model() ? grid->model()->rowCount() : 0;
            lists += QStringLiteral("%1:%2 ").arg(d->Slots[size_t(slot)].Name).arg(rows);
            const QString last = rows > 0 ? grid->model()->index(rows - 1, 0).data().toString() : QString();
            // A list counts only if it has more than one row and its last row is not the current
            // model. Otherwise Ok would change nothing and no new calculation would start.
            if (rows > 1 && last != d->Slots[size_t(slot)].Name) {
                grid->selectRow(rows - 1);
                picked = last;
            }
        }
        QTest::mouseClick(d->btnOk, Qt::LeftButton);
    });
    QTest::mouseClick(w.sbSilSelect, Qt::LeftButton);
    ASSERT_FALSE(picked.isEmpty()) << lists.toStdString();
    // The new calculation ran (the fitting choice may speak for itself).
    for (const char *key : {"ERRMSG904", "ERRMSG905", "ERRMSG999"})
        EXPECT_FALSE(messages.Messages.contains(MessageText(key))) << key;
    // The list that supplied the model is not known here, so the pick may turn up in any of the
    // four record fields, and below in any of the four result boxes.
    const QStringList now{MyWizRec.LOD_SILENCER.Get(), MyWizRec.LOD_SPDCONT_L.Get(), MyWizRec.LOD_SPDCONT_R.Get(),
                          MyWizRec.LOD_QUICK.Get()};
    EXPECT_TRUE(now.contains(picked)) << now.join('|').toStdString();
    const QStringList shown{w.ediResSelSil->text(), w.ediResSelFlow1->text(), w.ediResSelFlow2->text(),
                            w.ediResSelQuick->text()};
    EXPECT_TRUE(shown.contains(picked)) << shown.join('|').toStdString();
    // A different result shows that the run was made anew and the old numbers were not just shown
    // again.
    EXPECT_NE(w.sbFullStrokeRes->CurNum, stroke);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_TRUE(w.sbCalSave1->isEnabled());
    ExpectNoWorkFiles();
}

// ------------------------------------------------------------ kept files

// The demo cases of both modes against their fixtures: saved today's bytes,
// opened with today's shown values, saved again unchanged.
class ModelSelectKeptFile : public ModelSelectModsFile
{
protected:
    void Keep(int mode, const QString &name, const QString &extension)
    {
        // Lives to the end of Keep, so both saves and the open between them run under the same
        // setting.
        const TFixtureDecimalPoint point;
        // A case of a freshly started program: the record keeps fields of
        // the cases before it (the joint type, the absorber count).
        MyWizRec = TWizRec{};
        TFrmModelSelect &w = mode == 1 ? CalculatedCase() : SelectedCase();
        // First direction: a case made now must be written as the fixture has it.
        ExpectSavedAsFixture(Save(w, "made"), name);

        // Second direction: the readable fixture is turned into a file with the mode's extension
        // that History can open. This does not depend on the file saved above.
        const QString file = ScrambledFixture(name, folder.Path("kept" + extension));
        ASSERT_TRUE(History(mode, file)) << messages.Messages.join('\n').toStdString();
        TFrmModelSelect &o = *wizard;
        EXPECT_TRUE(messages.Messages.isEmpty()) << messages.Messages.join('\n').toStdString();
        EXPECT_EQ(o.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgResult);
        // The case's own values in the boxes.
        EXPECT_EQ(StrToFloatDef(o.cboStorke->currentText(), 0), mode == 1 ? 300 : 100);
        EXPECT_EQ(StrToFloatDef(o.cboSupply->currentText(), 0), 0.5);
        EXPECT_DOUBLE_EQ(o.sbStorke->CurNum, mode == 1 ? 300 : 100);
        EXPECT_DOUBLE_EQ(double(MyWizRec.STROKE), mode == 1 ? 300 : 100);
        ExpectShownAsFixture(&o, name);
        // Third step: what was read from the fixture must go out again unchanged, so nothing was
        // lost or altered by opening it.
        ExpectSavedAsFixture(Save(o, "again"), name, true);
        ExpectNoWorkFiles();
    }
};

// Mode, fixture and extension have to belong together: the mode selects both how the case is made
// and which open method reads the file.
TEST_F(ModelSelectKeptFile, CharacteristicDemoCase) { Keep(1, "wizard-characteristic.Charc.txt", ".Charc"); }
TEST_F(ModelSelectKeptFile, SelectionDemoCase) { Keep(0, "wizard-selection.Mods.txt", ".Mods"); }

// The demo case's boxes as a case: its quantities, its models, and the record
// the run used is the one the case fills; a unit change keeps the case; the
// case's models read back into the boxes.
TEST_F(ModelSelectKeptFile, TheBoxesAsACaseFillTheRunsRecord)
{
    // The record keeps fields from earlier cases, which would otherwise end up in the comparison
    // of the whole record below.
    MyWizRec = TWizRec{};
    TFrmModelSelect &w = CalculatedCase();
    const TCylinderCase c = w.CaseFromControls();
    // A quantity is kept as typed together with its category, and Si() converts it: 300 mm gives
    // 0.3 m, 0.5 MPa gives 5e5 Pa and 20 °C gives 293.15 K.
    EXPECT_EQ(c.Stroke, (TQuantity{300, TUnitCategory::Length}));
    EXPECT_DOUBLE_EQ(c.Stroke.Si(), 0.3);
    EXPECT_EQ(c.Supply, (TQuantity{0.5, TUnitCategory::Pressure}));
    EXPECT_DOUBLE_EQ(c.Supply.Si(), 5e5);
    EXPECT_DOUBLE_EQ(c.Ambient.Si(), 293.15);
    EXPECT_EQ(c.TubeLengthR, (TQuantity{1000, TUnitCategory::Length}));
    EXPECT_EQ(c.OpeningSpeedConR.Value, 20);
    EXPECT_EQ(c.FrictionKind, 1);
    EXPECT_EQ(c.UseFactor.Value, 0) << "no load factor in characteristic mode";
    EXPECT_TRUE(c.Cylinder.Chosen);
    EXPECT_EQ(c.Cylinder.Name, w.ediCylinder->text());
    // A model choice consists of the chosen flag, the name and the id.
    EXPECT_EQ(c.TubeR, (TModelChoice{true, "TUBE-4", 4}));
    EXPECT_EQ(c.SpeedConR.Name, "XSE0310");
    EXPECT_EQ(c.CylinderCode, MyWizRec.CYLINDER_CTG.Get());
    // The run's record is the case's, byte for byte.
    TWizRec filled = MyWizRec;
    // Fills a copy of the record the run used, so a byte that the case sets differently from the
    // run shows up in the memcmp.
    FillWizRec(c, filled);
    EXPECT_EQ(std::memcmp(&filled, &MyWizRec, sizeof filled), 0);

    // Another unit converts the kept value, not the case.
    QTest::mouseClick(w.sbStorke, Qt::LeftButton);
    ASSERT_NE(w.sbStorke->ItemIndex, 0);
    EXPECT_EQ(w.CaseFromControls().Stroke.Value, 300);
    EXPECT_NE(w.cboStorke->currentText(), "300.0");

    // The case's models and openings back into the boxes.
    TCylinderCase other = c;
    // The id goes along with the name, since the comparison at the end covers both.
    other.TubeR = {true, "TUBE-6", 14};
    other.OpeningSpeedConR.Value = 35;
    w.ShowCaseModels(other);
    EXPECT_EQ(w.ediPipingR->text(), "TUBE-6");
    EXPECT_EQ(StrToFloatDef(w.cboOpeningSpeedConR->currentText(), 0), 35);
    // Read from the boxes again, so the case has made the full way from case to controls and back.
    const TCylinderCase back = w.CaseFromControls();
    EXPECT_EQ(back.TubeR, other.TubeR);
    EXPECT_EQ(back.OpeningSpeedConR, other.OpeningSpeedConR);
}

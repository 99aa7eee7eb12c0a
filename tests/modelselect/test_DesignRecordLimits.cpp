// Wizard cases whose numbers leave their limits, or whose record does not
// tell the boxes the screen shows: History refuses them by the key at fault
// and the screen stays as it was.
#include "DesignFixture.h"
#include "DesignFileGenerator.h"
#include "RecordLimits.h"
#include "TiedBoxEdit.h"
#include "UCalcWizRec.h"
#include "UDesignFileUi.h"
#include "UModelSelectOpen.h"
#include "WizardFixture.h"

#include <QFile>

namespace {

class WizardRecordLimits : public WizardFixture
{
protected:
    void SetUp() override
    {
        WizardFixture::SetUp();
        ModelSelectFileUi = [this](QWidget *parent) {
            TDesignFileUi ui = StandardDesignFileUi(parent);
            ui.AskOpenName = [this](const QString &) { return openName; };
            ui.AskSaveName = [this](const QString &) { return saveName; };
            ui.ConfirmOverwrite = [](const QString &) { return true; };
            ui.ShowMessageValues = [this](const QString &key, const QStringList &v) { named << key + ':' + v.join(','); };
            return ui;
        };
    }
    void TearDown() override
    {
        ModelSelectFileUi = [](QWidget *parent) { return StandardDesignFileUi(parent); };
        ResetDecimalSeparator();
        WizardFixture::TearDown();
    }

    // A wizard as History makes it for the mode.
    TFrmModelSelect &HistoryScreen(int mode)
    {
        wizard.reset();
        OperateMode = std::uint8_t(mode);
        ctrl.EmbeddedScreen = false;
        wizard = std::make_unique<TFrmModelSelect>();
        return *wizard;
    }

    // Opens the file on the screen: the key MSGFILEVALUE named, empty when
    // the file opened, "?" and the messages for any other answer.
    QString Refusal(int mode, const QString &file)
    {
        named.clear();
        messages.Messages.clear();
        openName = file;
        const bool opened = mode == 1 ? wizard->OpenCharacteristicFile() : wizard->OpenSelectionFile();
        return OpenAnswer(opened, named, messages.Messages);
    }

    QString openName, saveName;
    QStringList named;
};

// The two demo cases: the mode, the fixture and the file's extension.
struct TDemoCase
{
    int Mode;
    const char *Fixture, *Extension;
};
const TDemoCase kDemoCases[] = {{0, "wizard-selection.Mods.txt", ".Mods"},
                                {1, "wizard-characteristic.Charc.txt", ".Charc"}};

class ThirdHostileSet : public WizardRecordLimits, public ::testing::WithParamInterface<THostileCase>
{
};

} // namespace

// A record whose load or tube length is -1 while the boxes show 5 kg and
// 1 m: refused by the record's key before the screen reads a value.
TEST_P(ThirdHostileSet, IsRefusedByTheKey)
{
    const THostileCase &c = GetParam();
    TFrmModelSelect &w = HistoryScreen(0);
    const QString stroke = w.cboStorke->currentText();
    const QString file = WriteScrambledCase(folder.Path("hostile.Mods"), HostileCaseText(c.File));
    EXPECT_EQ(Refusal(0, file), QLatin1String(c.Key));
    EXPECT_EQ(w.cboStorke->currentText(), stroke);
    EXPECT_EQ(double(MyWizRec.WEIGHT), 0.0);
}

INSTANTIATE_TEST_SUITE_P(Files, ThirdHostileSet,
                         ::testing::Values(THostileCase{"screen_save_worker-mods-record-weight-m1.txt", "WEIGHT"},
                                           THostileCase{"screen_save_worker-mods-record-length-m1.txt", "LENGTH_R"}),
                         HostileCaseName);

// The fourth set: a supply pressure of 0 below the box's least value, and a
// record field hidden behind an agreeing copy in an earlier section.
INSTANTIATE_TEST_SUITE_P(FourthSet, ThirdHostileSet,
                         ::testing::Values(THostileCase{"mods-005-box-zero-below-min-0.05-with-records.Mods", "PRESSUE"},
                                           THostileCase{"mods-105-rec-disagrees-hidden-behind-earlier-section.Mods",
                                                        "STROKE"}),
                         HostileCaseName);

// Every number of both demo cases that has limits, one at a time below and
// above them, and every record field that must tell its box, at the far end
// of its limits: each refused by its key.
class DesignRecordLimits : public WizardRecordLimits
{
};

TEST_F(DesignRecordLimits, EveryRecordFieldOutsideItsLimitsIsRefusedByItsKey)
{
    const TFixtureDecimalPoint point;
    for (const TDemoCase &c : kDemoCases) {
        SCOPED_TRACE(c.Fixture);
        TFrmModelSelect &w = HistoryScreen(c.Mode);
        const TDesignNumberRules rules = ModelSelectUi::CaseNumberRules(&w, c.Mode);
        const QStringList lines = FixtureLines(ReadFixtureBytes(QLatin1String(c.Fixture)));
        const std::vector<TLineEdit> edits = RecordLimitEdits(lines, rules);
        // The record's own fields are among them, and the ties.
        EXPECT_TRUE(HasEveryName(EditedKeys(edits), {"WEIGHT", "LENGTH_R", "STROKE", "PRESSUE", "KAIDO_SPDR",
                                                     "SelectCylinderID", "JOINTYPE", "sbSupply.CurNum"}));
        const QString target = folder.Path(QStringLiteral("edited") + QLatin1String(c.Extension));
        const int tried =
            ExpectEditsRefusedBy(lines, edits, target, [&](const QString &file) { return Refusal(c.Mode, file); });
        EXPECT_GT(tried, 50);
        // The unedited fixture still opens.
        EXPECT_EQ(Refusal(c.Mode, ScrambledFixture(QLatin1String(c.Fixture), target)), QString());
    }
}

// No case the wizard saves is one it then refuses: each demo case opened,
// another number typed into each tied box it shows, the case run again to
// its result, saved, and opened again shows that number.
class SavedAfterAnEdit : public WizardRecordLimits
{
};

TEST_F(SavedAfterAnEdit, EveryTiedBoxChangedThenSavedReopens)
{
    for (const TDemoCase &c : kDemoCases) {
        SCOPED_TRACE(c.Fixture);
        const QString kept = ScrambledFixture(QLatin1String(c.Fixture), folder.Path(QStringLiteral("kept") + c.Extension));
        HistoryScreen(c.Mode);
        ASSERT_EQ(Refusal(c.Mode, kept), QString());
        const QStringList boxes = ShownTiedBoxes(wizard.get(), ModelSelectUi::CaseNumberRules(wizard.get(), c.Mode));
        EXPECT_TRUE(HasEveryName(boxes, {"cboStorke", "cboSupply", "cboTotal"}));
        for (const QString &name : boxes) {
            SCOPED_TRACE(name.toStdString());
            HistoryScreen(c.Mode);
            ASSERT_EQ(Refusal(c.Mode, kept), QString());
            TFrmModelSelect &w = *wizard;
            w.show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
            QTest::mouseClick(w.sbCalReturn, Qt::LeftButton);
            ASSERT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgConditions);
            auto *box = w.findChild<QComboBox *>(name);
            ASSERT_NE(box, nullptr);
            const QString typed = AnotherNumber(box);
            TypeIntoBox(box, typed);
            const double shown = StrToFloatDef(box->currentText(), -1);
            if (c.Mode == 1)
                QTest::mouseClick(w.sbCalConNext, Qt::LeftButton);
            else
                for (TSkinButton *next : {w.sbConSelectNext, w.sbCylNext, w.sbValNext, w.sbPipNext})
                    QTest::mouseClick(next, Qt::LeftButton);
            ASSERT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgResult)
                << typed.toStdString() << ' ' << messages.Messages.join('|').toStdString();
            saveName = folder.Path("saved");
            QTest::mouseClick(c.Mode == 1 ? w.sbCalSave1 : w.sbCalSave, Qt::LeftButton);
            const QString saved = saveName + QLatin1String(c.Extension);
            ASSERT_TRUE(QFile::exists(saved)) << messages.Messages.join('|').toStdString();
            HistoryScreen(c.Mode);
            EXPECT_EQ(Refusal(c.Mode, saved), QString()) << typed.toStdString();
            EXPECT_NEAR(StrToFloatDef(wizard->findChild<QComboBox *>(name)->currentText(), -2), shown, 1e-9)
                << typed.toStdString();
            QFile::remove(saved);
        }
    }
}

// Generated damage over every numbered key of both demo cases: each file is
// refused by a named key or opens with every box inside its limits.
TEST_F(DesignRecordLimits, GeneratedDamageIsRefusedByAKeyOrOpensInsideEveryBox)
{
    const TFixtureDecimalPoint point;
    for (const TDemoCase &c : kDemoCases) {
        SCOPED_TRACE(c.Fixture);
        TFrmModelSelect &w = HistoryScreen(c.Mode);
        const TDesignNumberRules rules = ModelSelectUi::CaseNumberRules(&w, c.Mode);
        const QStringList lines = FixtureLines(ReadFixtureBytes(QLatin1String(c.Fixture)));
        const std::vector<TGeneratedEdit> edits = GeneratedEdits(lines, rules, {}, 5);
        // A fresh screen now and then: one screen's charts slow down over
        // thousands of opens (every damage with CRV_DESIGN_GENERATOR_ALL).
        int opens = 0;
        const TGeneratorTally t = RunDesignGenerator(
            c.Extension, edits, folder.Path(QStringLiteral("generated") + QLatin1String(c.Extension)),
            [&](const QString &file) {
                if (++opens % 200 == 0)
                    HistoryScreen(c.Mode);
                return Refusal(c.Mode, file);
            },
            [&] { return BoxesOutsideLimits(wizard.get(), rules); });
        EXPECT_GT(t.Named, 50);
    }
}

// The parameter set a wizard file carries is run again as stored: every
// member damaged in turn (hexadecimal, NaN, far out of range; a member a box
// fills or the library limits also 0 and past its limits) refuses the file
// by that member's key, and nothing is calculated.
TEST_F(DesignRecordLimits, ADamagedStoredParameterSetIsRefusedByItsKey)
{
    const TFixtureDecimalPoint point;
    for (const TDemoCase &c : kDemoCases) {
        SCOPED_TRACE(c.Fixture);
        TFrmModelSelect &w = HistoryScreen(c.Mode);
        const TDesignNumberRules rules = ModelSelectUi::CaseNumberRules(&w, c.Mode);
        const QStringList lines = FixtureLines(ReadFixtureBytes(QLatin1String(c.Fixture)));
        int limited = 0;
        const std::vector<TLineEdit> edits = StoredSetEdits(lines, QStringLiteral("Tolm1"), rules, &limited);
        EXPECT_GE(limited, 19);
        const int tried = ExpectEditsRefusedBy(lines, edits, folder.Path(QStringLiteral("set") + QLatin1String(c.Extension)),
                                               [&](const QString &file) { return Refusal(c.Mode, file); });
        EXPECT_GT(tried, 400);
        // A whole member in exponent form is that whole number.
        const qsizetype n = lines.indexOf(QStringLiteral("simu_p.N_CAL=2"));
        if (n >= 0) {
            QStringList exponent = lines;
            exponent[n] = QStringLiteral("simu_p.N_CAL=2.0E+00");
            EXPECT_EQ(Refusal(c.Mode, WriteScrambledCase(folder.Path(QStringLiteral("exp") + QLatin1String(c.Extension)),
                                                         (exponent.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8())),
                      QString());
        }
    }
}

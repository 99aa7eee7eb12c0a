// Special-function cases whose numbers leave their boxes' limits, or whose
// record does not tell the boxes: refused by the key at fault, on a fresh
// screen (History) as on one shown after New, before the screen reads a value.
#include "DesignFixture.h"
#include "InterStopFixture.h"
#include "DesignFileGenerator.h"
#include "RecordLimits.h"
#include "TiedBoxEdit.h"
#include "UDesignFileUi.h"

namespace {

class InterStopRecordLimits : public InterStopFixture
{
protected:
    void SetUp() override
    {
        InterStopFixture::SetUp();
        InterStopDesignFileUi = [this](QWidget *) {
            TDesignFileUi ui;
            ui.AskSaveName = [this](const QString &) { return fileName; };
            ui.AskOpenName = [this](const QString &) { return fileName; };
            ui.ConfirmOverwrite = [](const QString &) { return true; };
            ui.ShowMessage = [this](const QString &key) { Messages << key; };
            ui.ShowMessageValues = [this](const QString &key, const QStringList &v) { Messages << key + ':' + v.join(','); };
            return ui;
        };
    }
    void TearDown() override
    {
        InterStopDesignFileUi = [](QWidget *parent) { return StandardDesignFileUi(parent); };
        InterStopFixture::TearDown();
    }

    // A screen as History makes it: not shown, its units not yet bound.
    TFrmInterStop &FreshScreen()
    {
        screen.reset();
        ctrl.NewCase = false;
        if (!host)
            host = std::make_unique<QWidget>();
        screen = std::make_unique<TFrmInterStop>(host.get());
        return *screen;
    }

    // The key MSGFILEVALUE named, empty when the file opened, "?" and the
    // messages for any other answer.
    QString Refusal(TFrmInterStop &s, const QString &file)
    {
        Messages.clear();
        fileName = file;
        const bool opened = s.OpenInterStopFile();
        return OpenAnswer(opened, Messages);
    }

    QString fileName;
};

class ThirdHostileSet : public InterStopRecordLimits, public ::testing::WithParamInterface<THostileCase>
{
};

} // namespace

// A supply pressure of 90 MPa or a friction factor of -1 behind boxes that
// show 0.5 and 0: refused on a fresh screen, on one shown after New, and on
// one whose circuit is chosen; the screen keeps what it showed.
TEST_P(ThirdHostileSet, IsRefusedByTheKey)
{
    const THostileCase &c = GetParam();
    const QString file = WriteScrambledCase(Path("hostile.IntStop"), HostileCaseText(c.File));
    EXPECT_EQ(Refusal(FreshScreen(), file), QLatin1String(c.Key));
    EXPECT_EQ(screen->CircuitType, 0);

    TFrmInterStop &shown = Open();
    EXPECT_EQ(Refusal(shown, file), QLatin1String(c.Key));
    EXPECT_EQ(shown.nbInterStop->currentIndex(), TFrmInterStop::pgSelectType);

    TFrmInterStop &chosen = StandardCase();
    const QString supply = chosen.CmbSupplyPressure_Input->currentText();
    EXPECT_EQ(Refusal(chosen, file), QLatin1String(c.Key));
    EXPECT_EQ(chosen.CmbSupplyPressure_Input->currentText(), supply);
    EXPECT_DOUBLE_EQ(chosen.BtnSupplyPressure_Input->CurNum, 0.5);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ThirdHostileSet,
    ::testing::Values(
        THostileCase{"fuzz_screens-interstop-pressure-curnum-90.IntStop", "BtnSupplyPressure_Input.CurNum"},
        THostileCase{"fuzz_screens-interstop-friction-curnum-m1.IntStop", "BtnFrictionFactorVal_Input.CurNum"}),
    HostileCaseName);

// The fourth set: the supply pressure box's number in hexadecimal.
INSTANTIATE_TEST_SUITE_P(FourthSet, ThirdHostileSet,
                         ::testing::Values(THostileCase{"intstop-046-curnum-hex.IntStop",
                                                        "BtnSupplyPressure_Input.CurNum"}),
                         HostileCaseName);

// Every number of the demo case that has limits, one at a time below and
// above them, and every record field that must tell its box, at the far end
// of its limits: each refused by its key on a fresh screen.
class DesignRecordLimits : public InterStopRecordLimits
{
};

TEST_F(DesignRecordLimits, EveryRecordFieldOutsideItsLimitsIsRefusedByItsKey)
{
    const TFixtureDecimalPoint point;
    const QString name = QStringLiteral("interstop.IntStop.txt");
    TFrmInterStop &s = FreshScreen();
    const TDesignNumberRules rules = s.CaseNumberRules();
    const QStringList lines = FixtureLines(ReadFixtureBytes(name));
    const std::vector<TLineEdit> edits = RecordLimitEdits(lines, rules);
    EXPECT_TRUE(HasEveryName(EditedKeys(edits), {"PRESSUE", "WEIGHT", "LENGTH_R", "KAIDO_SILENSER", "pr", "flag_DorC",
                                                 "BtnSupplyPressure_Input.CurNum", "BtnFrictionFactorVal_Input.CurNum"}));
    const int tried = ExpectEditsRefusedBy(lines, edits, Path("edited.IntStop"),
                                           [&](const QString &file) { return Refusal(s, file); });
    EXPECT_GT(tried, 50);
    EXPECT_EQ(s.CircuitType, 0);
    EXPECT_EQ(Refusal(s, ScrambledFixture(name, Path("kept.IntStop"))), QString());
}

// No case the screen saves is one it then refuses: the demo case opened,
// another number typed into each tied box it shows, calculated, saved and
// opened again shows that number.
class SavedAfterAnEdit : public InterStopRecordLimits
{
};

TEST_F(SavedAfterAnEdit, EveryTiedBoxChangedThenSavedReopens)
{
    const QString kept = ScrambledFixture(QStringLiteral("interstop.IntStop.txt"), Path("kept.IntStop"));
    ASSERT_EQ(Refusal(FreshScreen(), kept), QString());
    const QStringList boxes = ShownTiedBoxes(screen.get(), screen->CaseNumberRules());
    EXPECT_TRUE(HasEveryName(boxes, {"CmbSupplyPressure_Input", "CmbLoadMass_Input", "CmbPipingRLength", "CmbPressure_Input"}));
    for (const QString &name : boxes) {
        SCOPED_TRACE(name.toStdString());
        ASSERT_EQ(Refusal(FreshScreen(), kept), QString());
        TFrmInterStop &s = *screen;
        host->resize(1014, 688);
        host->show();
        s.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        Click(s.BtnReturn_Page3);
        ASSERT_EQ(s.nbInterStop->currentIndex(), TFrmInterStop::pgConditions);
        auto *box = s.findChild<QComboBox *>(name);
        ASSERT_NE(box, nullptr);
        const QString typed = AnotherNumber(box);
        TypeIntoBox(box, typed);
        Click(s.BtnCalc_Page2);
        ASSERT_EQ(s.nbInterStop->currentIndex(), TFrmInterStop::pgResult) << Messages.join('|').toStdString();
        const double shown = StrToFloatDef(box->currentText(), -1);
        fileName = Path("saved.IntStop");
        ASSERT_TRUE(s.BtnSave_Page3Click());
        EXPECT_EQ(Refusal(FreshScreen(), fileName), QString());
        auto *again = screen->findChild<QComboBox *>(name);
        EXPECT_NEAR(StrToFloatDef(again->currentText(), -2), shown, 1e-9) << typed.toStdString();
    }
}

// Generated damage over every numbered key of the demo case: each file is
// refused by a named key or opens with every box inside its limits.
TEST_F(DesignRecordLimits, GeneratedDamageIsRefusedByAKeyOrOpensInsideEveryBox)
{
    const TFixtureDecimalPoint point;
    TFrmInterStop &s = FreshScreen();
    const TDesignNumberRules rules = s.CaseNumberRules();
    const QStringList lines = FixtureLines(ReadFixtureBytes(QStringLiteral("interstop.IntStop.txt")));
    const std::vector<TGeneratedEdit> edits = GeneratedEdits(lines, rules, {}, 5);
    const TGeneratorTally t = RunDesignGenerator(
        ".IntStop", edits, Path("generated.IntStop"), [&](const QString &file) { return Refusal(s, file); },
        [&] { return BoxesOutsideLimits(&s, rules); });
    EXPECT_GT(t.Named, 50);
}

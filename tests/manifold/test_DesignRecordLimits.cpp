// Manifold cases whose numbers leave their boxes' limits: refused by the key
// at fault before the screen reads a value. The common record tells its
// boxes; a station's fields keep to their box's limits.
#include "DesignFixture.h"
#include "ManifoldFixture.h"
#include "DesignFileGenerator.h"
#include "RecordLimits.h"
#include "TiedBoxEdit.h"
#include "UDesignFileUi.h"
#include "UFrmManifold.h"

#include <QComboBox>
#include <QPushButton>
#include <QFile>
#include <QStackedWidget>

namespace {

class ManifoldRecordLimits : public ManifoldFixture
{
protected:
    void SetUp() override
    {
        ManifoldFixture::SetUp();
        ManifoldDesignFileUi = [this](QWidget *) {
            TDesignFileUi ui;
            ui.AskOpenName = [this](const QString &) { return fileName; };
            ui.ShowMessage = [this](const QString &key) { Messages << key; };
            ui.ShowMessageValues = [this](const QString &key, const QStringList &v) { Messages << key + ':' + v.join(','); };
            return ui;
        };
        ctrl.NewCase = false;
    }
    void TearDown() override
    {
        ManifoldDesignFileUi = [](QWidget *parent) { return StandardDesignFileUi(parent); };
        ManifoldFixture::TearDown();
    }

    // The key MSGFILEVALUE named, empty when the file opened, "?" and the
    // messages for any other answer.
    QString Refusal(TFrmManifold &s, const QString &file)
    {
        Messages.clear();
        fileName = file;
        const bool opened = s.OpenManifoldFile();
        return OpenAnswer(opened, Messages);
    }

    QString fileName;
};

class ThirdHostileSet : public ManifoldRecordLimits, public ::testing::WithParamInterface<THostileCase>
{
};

} // namespace

// A common silencer opening of -1 %: refused, the screen keeps its case.
TEST_P(ThirdHostileSet, IsRefusedByTheKey)
{
    const THostileCase &c = GetParam();
    TFrmManifold s(nullptr, 2);
    s.show();
    const int page = s.nbManifold->currentIndex();
    const QString opening = s.CmbOpeningSilencer->currentText();
    EXPECT_EQ(Refusal(s, WriteScrambledCase(Path("hostile.Man"), HostileCaseText(c.File))), QLatin1String(c.Key));
    EXPECT_EQ(s.nbManifold->currentIndex(), page);
    EXPECT_EQ(s.CmbOpeningSilencer->currentText(), opening);
    EXPECT_EQ(s.Design.Case.Pub.PubVSILENCER_KAIDO, 0);
}

INSTANTIATE_TEST_SUITE_P(Files, ThirdHostileSet,
                         ::testing::Values(THostileCase{"fuzz_screens-manifold-silencer-opening-m1.Man",
                                                        "PubVSILENCER_KAIDO"}),
                         HostileCaseName);

// The fourth set: a box's number and a common field in hexadecimal.
INSTANTIATE_TEST_SUITE_P(FourthSet, ThirdHostileSet,
                         ::testing::Values(THostileCase{"man-012-curnum-hex.Man", "SbPress.CurNum"},
                                           THostileCase{"man-047-rec-hex-big.Man", "PubVSILENCER_KAIDO"}),
                         HostileCaseName);

// Every number of the demo case that has limits, one at a time below and
// above them, and every common field that must tell its box, at the far end
// of its limits: each refused by its key.
class DesignRecordLimits : public ManifoldRecordLimits
{
};

TEST_F(DesignRecordLimits, EveryRecordFieldOutsideItsLimitsIsRefusedByItsKey)
{
    const TFixtureDecimalPoint point;
    const QString name = QStringLiteral("manifold.Man.txt");
    TFrmManifold s(nullptr, 2);
    const TDesignNumberRules rules = s.CaseNumberRules();
    const QStringList lines = FixtureLines(ReadFixtureBytes(name));
    const std::vector<TLineEdit> edits = RecordLimitEdits(lines, rules);
    EXPECT_TRUE(HasEveryName(EditedKeys(edits),
                             {"PubVSILENCER_KAIDO", "PubVPRESSURE", "ManifoldRecord[0].WizRecArray.WEIGHT",
                              "ManifoldRecord[2].WizRecArray.LENGTH_R", "ManifoldRecord[1].WizRecArray.KAIDO_SILENSER",
                              "ManifoldRecord[1].WizRecArray.SelectCylinderID", "SbPress.CurNum"}));
    const int tried =
        ExpectEditsRefusedBy(lines, edits, Path("edited.Man"), [&](const QString &file) { return Refusal(s, file); });
    EXPECT_GT(tried, 50);
    EXPECT_EQ(Refusal(s, ScrambledFixture(name, Path("kept.Man"))), QString());
}

// No case the screen saves is one it then refuses: the demo case opened,
// another number typed into each tied box of the common page, calculated,
// saved and opened again shows that number.
class SavedAfterAnEdit : public ManifoldRecordLimits
{
};

TEST_F(SavedAfterAnEdit, EveryTiedBoxChangedThenSavedReopens)
{
    const QString kept = ScrambledFixture(QStringLiteral("manifold.Man.txt"), Path("kept.Man"));
    QStringList boxes;
    {
        TFrmManifold probe(nullptr, 2);
        ASSERT_EQ(Refusal(probe, kept), QString());
        boxes = ShownTiedBoxes(&probe, probe.CaseNumberRules());
    }
    EXPECT_TRUE(HasEveryName(boxes, {"CmbOpeningSilencer", "CmbPress", "CmbAmbientTemp"}));
    for (const QString &name : boxes) {
        SCOPED_TRACE(name.toStdString());
        TFrmManifold s(nullptr, 2);
        s.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
        ASSERT_EQ(Refusal(s, kept), QString());
        QTest::mouseClick(s.BtnReturn_Result, Qt::LeftButton);
        auto *box = s.findChild<QComboBox *>(name);
        ASSERT_NE(box, nullptr);
        // Back to the page of the box, as the user goes.
        for (int k = 0; k < 4 && !box->isVisible(); ++k)
            QTest::mouseClick(s.BtnReturn_Input, Qt::LeftButton);
        for (int k = 0; k < 4 && !box->isVisible(); ++k)
            QTest::mouseClick(s.BtnNext_Input, Qt::LeftButton);
        ASSERT_TRUE(box->isVisible());
        const QString typed = AnotherNumber(box);
        TypeIntoBox(box, typed);
        const double shown = StrToFloatDef(box->currentText(), -1);
        for (int k = 0; k < 4 && !s.BtnCalNext_Input->isVisible(); ++k)
            QTest::mouseClick(s.BtnNext_Input, Qt::LeftButton);
        QTest::mouseClick(s.BtnCalNext_Input, Qt::LeftButton);
        ASSERT_EQ(s.nbManifold->currentIndex(), mpCommonResult) << Messages.join('|').toStdString();
        ManifoldDesignFileUi = [this](QWidget *) {
            TDesignFileUi ui;
            ui.AskSaveName = [this](const QString &) { return Path("saved"); };
            ui.AskOpenName = [this](const QString &) { return fileName; };
            ui.ConfirmOverwrite = [](const QString &) { return true; };
            ui.ShowMessage = [this](const QString &key) { Messages << key; };
            ui.ShowMessageValues = [this](const QString &key, const QStringList &v) { Messages << key + ':' + v.join(','); };
            return ui;
        };
        QTest::mouseClick(s.BtnSave_Result, Qt::LeftButton);
        ASSERT_TRUE(QFile::exists(Path("saved.Man")));
        TFrmManifold again(nullptr, 2);
        EXPECT_EQ(Refusal(again, Path("saved.Man")), QString());
        EXPECT_NEAR(StrToFloatDef(again.findChild<QComboBox *>(name)->currentText(), -2), shown, 1e-9)
            << typed.toStdString();
        QFile::remove(Path("saved.Man"));
    }
}

// Generated damage over every numbered key of the demo case, the station
// count and selection one off: each file is refused by a named key or opens
// with every box inside its limits.
TEST_F(DesignRecordLimits, GeneratedDamageIsRefusedByAKeyOrOpensInsideEveryBox)
{
    const TFixtureDecimalPoint point;
    TFrmManifold s(nullptr, 2);
    const TDesignNumberRules rules = s.CaseNumberRules();
    const QStringList lines = FixtureLines(ReadFixtureBytes(QStringLiteral("manifold.Man.txt")));
    const std::vector<TGeneratedEdit> edits =
        GeneratedEdits(lines, rules, {QStringLiteral("TotalCount"), QStringLiteral("CurSelectNum")}, 9);
    const TGeneratorTally t = RunDesignGenerator(
        ".Man", edits, Path("generated.Man"), [&](const QString &file) { return Refusal(s, file); },
        [&] { return BoxesOutsideLimits(&s, rules); });
    EXPECT_GT(t.Named, 50);
}

// A 0 in a box the case shows (a station's tube length while its codes keep
// the tube input open, the common silencer opening while its box is shown)
// is refused by the key on open, the screen kept.
TEST_F(DesignRecordLimits, ZeroInAShownBoxIsRefusedByItsKey)
{
    const TFixtureDecimalPoint point;
    TFrmManifold s(nullptr, 2);
    const QStringList lines = FixtureLines(ReadFixtureBytes(QStringLiteral("manifold.Man.txt")));
    std::vector<TLineEdit> edits;
    static const QRegularExpression shown(
        QStringLiteral("^(ManifoldRecord\\[\\d+\\]\\.WizRecArray\\.LENGTH_[RL]|PubVSILENCER_KAIDO)$"));
    for (int i = 0; i < lines.size(); ++i)
        if (shown.match(lines[i].section('=', 0, 0)).hasMatch())
            edits.push_back({i, lines[i].section('=', 0, 0), QStringLiteral("0")});
    EXPECT_TRUE(HasEveryName(EditedKeys(edits), {"ManifoldRecord[2].WizRecArray.LENGTH_R", "PubVSILENCER_KAIDO"}));
    const int tried = ExpectEditsRefusedBy(lines, edits, Path("edited.Man"),
                                           [&](const QString &file) { return Refusal(s, file); });
    EXPECT_GE(tried, 7);
}

#include "ScriptedCalc.h"
#include "SelectionTestSupport.h"
#include "UCalcDiagnosis.h"
#include "UClientDataSet.h"
#include "UCylinderSelect.h"

#include <QList>

namespace {

const char *const Xd2 = "A3-000001";

QList<double> CandidateBores()
{
    QList<double> bores;
    TClientDataSet &ds = *CylinderCandidates;
    for (ds.First(); !ds.Eof(); ds.Next())
        bores << ds.FieldByName(QStringLiteral("SIZE_TUBE")).AsFloat();
    return bores;
}

double BoreOf(int id)
{
    OpenQuerySql({QStringLiteral("SELECT SIZE_TUBE FROM M_CYLINDER WHERE ID=?"), {id}});
    GolbalCtrl->QueryDataSet->First();
    return GolbalCtrl->QueryDataSet->FieldByName(QStringLiteral("SIZE_TUBE")).AsFloat();
}

class DemoCylinder : public ::testing::Test
{
protected:
    SelectionProgram program;
    ScriptedCalc calc;
    // The cylinder alone takes this long (sts_sin), in seconds.
    double cylinderTime = 0.1;
    int message = 0;

    void SetUp() override
    {
        calc.Object.Script = [this](TTolm1Data &d) {
            d.sts_sin = cylinderTime;
            return message;
        };
    }

    TWizRec Diagnosed(const std::function<void(TWizRec &)> &change = nullptr)
    {
        TWizRec rec = BaseCase();
        rec.CFT_STA_CTG = 1;  // a guided load: no lateral-load check unless a case asks
        if (change)
            change(rec);
        ClearConditionLists();
        EXPECT_TRUE(CheckSelectionConditions(rec));
        return rec;
    }
};

// 200 kg lifted 1000 mm in 2 s on a clevis.
void VerticalLift(TWizRec &r)
{
    r.WEIGHT = 200;
    r.ANGLE = 90;
    r.STROKE = 1000;
    r.STROKE_TIME = 2;
    r.CFT_STA = 0;
    r.SUPPORT_CTG.Set(QStringLiteral("B05"));
    r.JOINT_CTG.Set(QStringLiteral("J01"));
}

} // namespace

TEST_F(DemoCylinder, CandidatesFollowMountingCushionAndPort)
{
    MessageList box;
    TWizRec rec = Diagnosed([](TWizRec &r) { r.SUPPORT_CTG.Set(QStringLiteral("B04")); });
    ASSERT_EQ(SelectCylinderInSeries(rec, Xd2, {}, 0, QStringLiteral("G-HFLANGE")), 0);
    // Bores 10 and 16 have no head-side flange.
    EXPECT_EQ(CandidateBores().first(), 20.0);
    EXPECT_TRUE(CylinderCandidates->FindField(QStringLiteral("LENGTH_TYPEINST_HFLANGE")));
    EXPECT_EQ(BoreOf(rec.SelectCylinderID), 20.0);
    EXPECT_TRUE(rec.LOD_CYLINDER.Get().startsWith(QStringLiteral("XD2")));
    EXPECT_EQ(calc.Object.Runs, 1);

    // Without a mounting every bore is a candidate and no length column is asked for.
    rec = Diagnosed();
    ASSERT_EQ(SelectCylinderInSeries(rec, Xd2, {QStringLiteral("RC"), QStringLiteral("M")}, 0, QString()), 0);
    EXPECT_EQ(CandidateBores().first(), 10.0);
    for (const QString &f : CylinderCandidates->FieldNames())
        EXPECT_FALSE(f.startsWith(QStringLiteral("LENGTH_TYPEINST_"), Qt::CaseInsensitive)) << f.toStdString();

    // A mounting text is a value, never SQL.
    rec = Diagnosed();
    EXPECT_EQ(SelectCylinderInSeries(rec, Xd2, {}, 0, QStringLiteral("x' OR '1'='1")), -1);
    ASSERT_EQ(box.Messages.size(), 1);
    EXPECT_EQ(box.Messages.first(), MessageText(QStringLiteral("ERRMSG415")));
    EXPECT_EQ(+rec.SelectCylinderID, 0);

    // Port type C: no cylinder of the series has one-touch ports.
    box.Messages.clear();
    EXPECT_EQ(SelectCylinderInSeries(rec, Xd2, {QStringLiteral("C")}, 0, QString()), -1);
    EXPECT_EQ(box.Messages, QStringList{MessageText(QStringLiteral("ERRMSG415"))});
}

TEST_F(DemoCylinder, CushionOnASeriesWithoutCushionedRows)
{
    MessageList box;
    TWizRec rec = Diagnosed();
    // A3-000011 has no cushioned rows.
    EXPECT_EQ(SelectCylinderInSeries(rec, QStringLiteral("A3-000011"), {}, 1, QString()), -1);
    EXPECT_EQ(box.Messages, QStringList{MessageText(QStringLiteral("ERRMSG415"))});
    EXPECT_EQ(calc.Object.Runs, 0);
    // The same series without cushion, and XD2 with it, have candidates.
    EXPECT_EQ(SelectCylinderInSeries(rec, QStringLiteral("A3-000011"), {}, 0, QString()), 0);
    EXPECT_EQ(SelectCylinderInSeries(rec, Xd2, {}, 1, QString()), 0);
    EXPECT_EQ(CandidateBores().first(), 20.0);
}

TEST_F(DemoCylinder, LoadChecksDecideAmongFastBores)
{
    struct TCase
    {
        const char *Name;
        std::function<void(TWizRec &)> Change;
        const char *Series;
        const char *Mounting;
        int Result;
        double Bore;
    };
    const std::vector<TCase> cases = {
        {"clevis, no friction: the rod buckles at every bore", [](TWizRec &r) { VerticalLift(r); }, Xd2, "C-CLEVIS",
         2, 0},
        {"friction 0.1 and a rigid joint: it carries the load",
         [](TWizRec &r) {
             VerticalLift(r);
             r.CFT_STA = 0.1;
             r.JOINT_CTG.Set(QStringLiteral("J02"));
         },
         Xd2, "C-CLEVIS", 0, 100},
        {"200 kg on the rod's bearing: too much lateral load at every bore",
         [](TWizRec &r) {
             r.WEIGHT = 200;
             r.CFT_STA_CTG = 0;
         },
         Xd2, "", 3, 0},
        {"a cylinder code after C04 is not checked",
         [](TWizRec &r) {
             r.CYLINDER_CTG.Set(QStringLiteral("C05"));
             r.WEIGHT = 200;
             r.CFT_STA_CTG = 0;
             r.SUPPORT_CTG.Set(QStringLiteral("B02"));
         },
         "A3-000013", "L-FOOT", 0, 12},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        MessageList box;
        TWizRec rec = Diagnosed(c.Change);
        EXPECT_EQ(SelectCylinderInSeries(rec, QString::fromLatin1(c.Series), {}, 0, QString::fromLatin1(c.Mounting)),
                  c.Result);
        EXPECT_EQ(rec.SelectCylinderID == 0 ? 0.0 : BoreOf(rec.SelectCylinderID), c.Bore);
        EXPECT_TRUE(box.Messages.isEmpty());
    }
}

TEST_F(DemoCylinder, BucklingAndLateralLoadRules)
{
    TClientDataSet row;
    program.Ctrl.OpenQueryInto(QStringLiteral("SELECT * FROM M_CYLINDER WHERE ID=7"), &row);  // XD2 bore 50, rod 20
    row.First();
    // Horizontal without friction: n 0.25 whatever the mounting.
    EXPECT_TRUE(RodBucklingCheck(row, QStringLiteral("B05"), QStringLiteral("J02"), true, 100, 0, 10, 0, 0));
    // 300 kg vertical over 1000 mm: n 0.25 fails, n 4 (J02, B05) passes, n 2
    // (J02, B09 after B08) passes, n 1 (J01, B09) fails.
    EXPECT_FALSE(RodBucklingCheck(row, QStringLiteral("B05"), QStringLiteral("J02"), true, 1000, 0, 300, 0, 90));
    EXPECT_TRUE(RodBucklingCheck(row, QStringLiteral("B05"), QStringLiteral("J02"), true, 1000, 0.1, 300, 0, 90));
    EXPECT_TRUE(RodBucklingCheck(row, QStringLiteral("B09"), QStringLiteral("J02"), true, 1000, 0.1, 300, 0, 90));
    EXPECT_FALSE(RodBucklingCheck(row, QStringLiteral("B09"), QStringLiteral("J01"), true, 1000, 0.1, 300, 0, 90));
    // A pull takes the force with the other sign: 8000 kg lifted plus or
    // minus 10 kN against about 74 kN the rod carries.
    EXPECT_FALSE(RodBucklingCheck(row, QStringLiteral("B01"), QStringLiteral("J02"), true, 500, 0.1, 8000, 10000, 90));
    EXPECT_TRUE(RodBucklingCheck(row, QStringLiteral("B01"), QStringLiteral("J02"), false, 500, 0.1, 8000, 10000, 90));

    EXPECT_TRUE(LateralLoadCheck(row, 100, 10, 0));
    EXPECT_FALSE(LateralLoadCheck(row, 100, 1000, 0));
    EXPECT_TRUE(LateralLoadCheck(row, 100, 1000, 90));
}

TEST_F(DemoCylinder, SlowBoresAndFailedCalculations)
{
    MessageList box;
    TWizRec rec = Diagnosed();
    cylinderTime = 10;  // every bore too slow
    EXPECT_EQ(SelectCylinderInSeries(rec, Xd2, {}, 0, QString()), 1);
    EXPECT_EQ(+rec.SelectCylinderID, 0);
    EXPECT_EQ(calc.Object.Runs, CylinderCandidates->RecordCount());
    // The cylinder cannot start (message 1): too slow, the walk goes on.
    calc.Object.Runs = 0;
    message = 1;
    EXPECT_EQ(SelectCylinderInSeries(rec, Xd2, {}, 0, QString()), 1);
    EXPECT_EQ(calc.Object.Runs, CylinderCandidates->RecordCount());
    // Any other message ends the walk at once.
    calc.Object.Runs = 0;
    message = 2;
    EXPECT_EQ(SelectCylinderInSeries(rec, Xd2, {}, 0, QString()), 92);
    EXPECT_EQ(calc.Object.Runs, 1);
    EXPECT_EQ(+rec.SelectCylinderID, 0);
}

TEST_F(DemoCylinder, DirectChoiceAndItsQuestions)
{
    TWizRec rec = Diagnosed();
    ASSERT_EQ(SelectCylinderInSeries(rec, Xd2, {}, 0, QString()), 0);
    // Times by bore: 25 and below too slow.
    calc.Object.Script = [&rec](TTolm1Data &d) {
        d.sts_sin = BoreOf(rec.SelectCylinderID) <= 25 ? 10 : 0.1;
        return 0;
    };
    const QString bore20 = QString::number(3);  // XD2 bore 20

    struct TCase
    {
        const char *Name;
        QList<int> Answers;  // to ERRMSG418, ERRMSG419
        int Result;
        double Bore;         // chosen, 0 none
    };
    const TCase cases[] = {
        {"yes and yes: the first fast bore", {mrYes, mrYes}, 0, 32},
        {"yes, then no to the offered bore", {mrYes, mrNo}, 3, 0},
        {"no: nothing is fixed", {mrNo}, 1, 0},
    };
    for (const TCase &c : cases) {
        SCOPED_TRACE(c.Name);
        QStringList asked;
        QList<int> answers = c.Answers;
        SetMessageDlgHook([&](const QString &msg, const QString &, TMsgDlgType, TMsgDlgButtons buttons) {
            asked << msg;
            EXPECT_EQ(buttons, mbYesNo);
            return answers.isEmpty() ? int(mrNo) : answers.takeFirst();
        });
        EXPECT_EQ(CheckChosenCylinder(rec, bore20), c.Result);
        SetMessageDlgHook(nullptr);
        EXPECT_EQ(asked.size(), c.Answers.size());
        EXPECT_EQ(asked.first(), MessageText(QStringLiteral("ERRMSG418")));
        if (asked.size() > 1) {
            EXPECT_EQ(asked.at(1), MessageText(QStringLiteral("ERRMSG419")).arg(QStringLiteral("32")));
        }
        EXPECT_EQ(rec.SelectCylinderID == 0 ? 0.0 : BoreOf(rec.SelectCylinderID), c.Bore);
    }

    MessageList box;
    // A fast model is taken without a question.
    EXPECT_EQ(CheckChosenCylinder(rec, QString::number(5)), 0);
    EXPECT_EQ(BoreOf(rec.SelectCylinderID), 32);
    EXPECT_TRUE(box.Messages.isEmpty());
    // A model outside the candidates is no choice.
    EXPECT_EQ(CheckChosenCylinder(rec, QStringLiteral("9999")), -1);
    EXPECT_EQ(+rec.SelectCylinderID, 0);
    // Every bore too slow: 1 after yes.
    calc.Object.Script = [](TTolm1Data &d) {
        d.sts_sin = 10;
        return 0;
    };
    SetMessageDlgHook([](const QString &, const QString &, TMsgDlgType, TMsgDlgButtons) { return int(mrYes); });
    EXPECT_EQ(CheckChosenCylinder(rec, bore20), 1);
    SetMessageDlgHook(nullptr);
}

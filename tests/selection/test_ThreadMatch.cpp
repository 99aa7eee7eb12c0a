// Thread matching of the sized speed controllers and quick-exhaust valve on
// the demo catalogue.
#include "ReselectSupport.h"
#include "UThreadMatch.h"

#include <cstring>

namespace {

QString Column(const char *sql)
{
    EXPECT_TRUE(GolbalCtrl->OpenQuery(QString::fromLatin1(sql)));
    GolbalCtrl->QueryDataSet->First();
    return GolbalCtrl->QueryDataSet->Fields(0).AsString();
}

// Two lines, meter-in controllers sized as XSE0106I (37: R 1/8, one-touch
// 6, free-flow area 0.9) on both sides, 6 mm tube, RC 1/8 cylinder ports.
void TwoLineCase(int location)
{
    MyWizRec = BaseCase();
    MyWizRec.SPLOC_L = location;
    MyWizRec.SPLOC_R = location;
    MyWizRec.SelectCylinderID = 3;
    MyWizRec.SelectValveID = 2;
    MyWizRec.SelectSPD_LID = 37;
    MyWizRec.SelectSPD_RID = 37;
    MyWizRec.LOD_SPDCONT_L.Set(QStringLiteral("XSE0106I"));
    MyWizRec.LOD_SPDCONT_R.Set(QStringLiteral("XSE0106I"));
    MyWizRec.SelectTubeDoutT.Set(QStringLiteral("F"));
    MyWizRec.SelectTubeDout = 6;
    LastSelectItem = TLastSelectItem();
    LastSelectItem.CylJoinStyle = QStringLiteral("RC");
    LastSelectItem.SolJoinStyle = QStringLiteral("RC");
    SpeedControllerLSql = FlowControlListSql("AREA_FREE", 1);
    SpeedControllerRSql = SpeedControllerLSql;
}

TEST(ThreadMatch, ThreadFits)
{
    EXPECT_TRUE(ThreadFits(QStringLiteral("R"), QStringLiteral("RC")));
    EXPECT_FALSE(ThreadFits(QStringLiteral("RC"), QStringLiteral("RC")));
    for (const char *t : {"M", "NPT", "NPTF", "G"})
        EXPECT_TRUE(ThreadFits(QLatin1String(t), QLatin1String(t))) << t;
    EXPECT_FALSE(ThreadFits(QStringLiteral("NPT"), QStringLiteral("NPTF")));
    EXPECT_FALSE(ThreadFits(QStringLiteral("F"), QStringLiteral("F")));
}

// In line, one-touch on both sides of the tube's size, before any threaded one.
TEST(ThreadMatch, InLineControllerTakesTheTubeSize)
{
    SelectionProgram program;
    MessageList messages;
    TwoLineCase(1);

    EXPECT_TRUE(MatchSpeedControllersToPorts(QStringLiteral("RC"), QStringLiteral("RC"), 0.125, 0.125));
    EXPECT_EQ(+MyWizRec.SelectSPD_LID, 72);
    EXPECT_EQ(+MyWizRec.SelectSPD_RID, 72);
    EXPECT_EQ(MyWizRec.LOD_SPDCONT_L.Get(), QStringLiteral("XSL-06"));
    EXPECT_DOUBLE_EQ(CalcResultRec.Values[TCalcResultRec::ControlAreaL], 0.9);
    EXPECT_DOUBLE_EQ(CalcResultRec.Values[TCalcResultRec::ControlAreaR], 0.9);
    EXPECT_TRUE(messages.Messages.isEmpty());
    // The list is left closed and unfiltered.
    EXPECT_FALSE(SpeedControllerLCandidates->Active());
    EXPECT_FALSE(SpeedControllerLCandidates->Filtered());
}

// At an RC 1/8 cylinder port: a male R 1/8 controller with a one-touch side
// for the tube, never a female RC one.
TEST(ThreadMatch, CylinderPortTakesAMaleR)
{
    SelectionProgram program;
    MessageList messages;
    TwoLineCase(0);
    MyWizRec.SelectSPD_LID = 72;  // sized in line

    EXPECT_TRUE(MatchSpeedControllersToPorts(QStringLiteral("RC"), QStringLiteral("RC"), 0.125, 0.125));
    for (int id : {int(MyWizRec.SelectSPD_LID), int(MyWizRec.SelectSPD_RID)}) {
        const QByteArray sql = "SELECT TYPE_DIAMETER_OUT || ' ' || DIAMETER_OUT || ' ' || TYPE_DIAMETER_IN || ' ' || "
                               "DIAMETER_IN || ' ' || POSITION_NUM FROM M_SPECON WHERE ID="
                               + QByteArray::number(id);
        EXPECT_EQ(Column(sql.constData()), QStringLiteral("R 0.125 F 6.0 2")) << id;
    }
    EXPECT_TRUE(messages.Messages.isEmpty());
}

TEST(ThreadMatch, NoSpeedControllerChangesNothing)
{
    SelectionProgram program;
    MessageList messages;
    TwoLineCase(0);
    MyWizRec.SPDCONT_CTG.Set(QStringLiteral("S01"));
    const TWizRec before = MyWizRec;

    EXPECT_FALSE(MatchSpeedControllersToPorts(QStringLiteral("RC"), QStringLiteral("RC"), 0.125, 0.125));
    EXPECT_EQ(std::memcmp(&before, &MyWizRec, sizeof(TWizRec)), 0);
    EXPECT_TRUE(messages.Messages.isEmpty());
}

// A list query that no longer runs changes nothing.
TEST(ThreadMatch, FailingListChangesNothing)
{
    SelectionProgram program;
    MessageList messages;
    TwoLineCase(1);
    SpeedControllerLSql = QStringLiteral("SELECT nothing FROM M_NOWHERE");

    EXPECT_TRUE(MatchSpeedControllerThreads(*SpeedControllerLCandidates, SpeedControllerLSql, QStringLiteral("RC"),
                                            QStringLiteral("RC"), true, 1, 0.125, 0.125));
    EXPECT_EQ(+MyWizRec.SelectSPD_LID, 37);
}

// Quick-exhaust valve at an RC 1/8 port, sized as XQE-02 (area 2.0): no
// one-touch one of the tube's size is large enough, the threaded ones come
// in 1/4 and up; the smallest larger one is taken and the user is told.
TEST(ThreadMatch, QuickExhaustTakesTheSmallestLargerThread)
{
    SelectionProgram program;
    MessageList messages;
    TwoLineCase(0);
    MyWizRec.SPDCONT_CTG.Set(QStringLiteral("S03"));
    MyWizRec.QUICK_CTG.Set(QStringLiteral("K02"));
    MyWizRec.SelectQuickID = 103;  // XQE-02
    QuickExhaustSql = FlowControlListSql("AREA_IN_OUT", 2, " AND ID_CIRCUIT='K02'");

    EXPECT_TRUE(MatchQuickExhaustThreads(QStringLiteral("RC"), 0.125));
    EXPECT_EQ(+MyWizRec.SelectQuickID, 103);
    EXPECT_EQ(MyWizRec.LOD_QUICK.Get(), QStringLiteral("XQE-02"));
    EXPECT_DOUBLE_EQ(CalcResultRec.Values[TCalcResultRec::QuickExhaustArea], 2.0);
    EXPECT_EQ(messages.Messages, QStringList{MessageText(QStringLiteral("MSG0054"))});

    // With a 10 mm tube the in-line one-touch valve of that size is enough.
    messages.Messages.clear();
    MyWizRec.SelectTubeDout = 10;
    EXPECT_TRUE(MatchQuickExhaustThreads(QStringLiteral("RC"), 0.125));
    EXPECT_EQ(MyWizRec.LOD_QUICK.Get(), QStringLiteral("XQF-10"));
    EXPECT_TRUE(messages.Messages.isEmpty());
}

// A controller at the valve whose port size differs from the A port: the
// valve is chosen again by the controller's thread. At an M5 valve no
// controller of the area has an M thread; the female RC 1/8 one (76, XSV01:
// the valve-side join style RC) is taken and the valve becomes an RC 1/8
// one.
TEST(ThreadMatch, ControllerAtTheValveChoosesTheValveAgain)
{
    SelectionProgram program;
    MessageList messages;
    TwoLineCase(2);
    MyWizRec.SelectValveID = 1;  // XV1110-M5
    SetCandidateQueries("B1-000001", "F1-000001");
    {
        ScriptedTimes calc({0.1});
        MatchSpeedControllersToPorts(QStringLiteral("M"), QStringLiteral("RC"), 0.125, 5);
        EXPECT_GE(calc.Runs, 1);
    }
    EXPECT_EQ(+MyWizRec.SelectSPD_LID, 76);
    EXPECT_EQ(Column(qPrintable(QStringLiteral("SELECT TYPE_DIAMETER_A || ' ' || DIAMETER_A FROM M_VALVE WHERE ID=")
                                + QString::number(MyWizRec.SelectValveID))),
              QStringLiteral("RC 0.125"));
    EXPECT_EQ(MyWizRec.LOD_SILENCER.Get(), QStringLiteral("XSN-01"));
    EXPECT_GT(CalcResultRec.Values[TCalcResultRec::ValveArea], 0.0);
    EXPECT_TRUE(messages.Messages.isEmpty()) << messages.Messages.join('|').toStdString();

    // No valve of the series meets the time: the sized valve stays.
    MyWizRec.SelectValveID = 1;
    ScriptedTimes slow({10});
    MatchSpeedControllersToPorts(QStringLiteral("M"), QStringLiteral("RC"), 0.125, 5);
    EXPECT_EQ(+MyWizRec.SelectValveID, 1);
    EXPECT_EQ(messages.Messages.count(MessageText(QStringLiteral("MSG0053"))), 2);
}

} // namespace

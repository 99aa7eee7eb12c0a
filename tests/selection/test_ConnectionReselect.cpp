// Connection-priority re-selection of valve and tube on the demo catalogue,
// with scripted stroke times (limit: 0.9 x 0.5 s).
#include "ReselectSupport.h"
#include "UConnectionReselect.h"

#include <cstring>

namespace {

// C01 without flow controls (no thread matching), valve series B1-000001,
// nylon tubes; cylinder 3 has RC 1/8 ports, 155 one-touch 6 ports.
void SingleLineCase(int cylinderId, int valveId, int tubeId)
{
    MyWizRec = BaseCase();
    MyWizRec.CYLINDER_CTG.Set(QStringLiteral("C01"));
    MyWizRec.SPDCONT_CTG.Set(QStringLiteral("S01"));
    MyWizRec.SelectCylinderID = cylinderId;
    MyWizRec.SelectValveID = valveId;
    MyWizRec.LOD_VALVE.Set(QStringLiteral("SIZED"));
    MyWizRec.SelectSilenserID = 2;
    MyWizRec.LOD_SILENCER.Set(QStringLiteral("XSN-01"));
    MyWizRec.SelectTubeID = tubeId;
    MyWizRec.SelectTubeID2 = tubeId;
    MyWizRec.SelectTubeDoutT.Set(QStringLiteral("F"));
    MyWizRec.SelectTubeDout = tubeId == 2 ? 6 : tubeId == 3 ? 8 : 10;
    MyWizRec.PrintMemo.Set(QStringLiteral("memo"));
    SetCandidateQueries("B1-000001", "F1-000001");
    CalcResultRec = TCalcResultRec();
}

bool Unchanged(const TWizRec &before)
{
    return std::memcmp(&before, &MyWizRec, sizeof(TWizRec)) == 0;
}

// Valve A port one-touch 6, tube 8: the 6 mm tube misses the time, so the
// valves with a one-touch 8 are tried from the smallest flow area; the first
// passes and takes the silencer of its exhaust port.
TEST(ConnectionReselect, TubeFailsThenValvePasses)
{
    SelectionProgram program;
    MessageList messages;
    SingleLineCase(3, 11, 3);
    ScriptedTimes calc({1.0, 0.2});

    SelectPartsForPorts();
    EXPECT_EQ(calc.Runs, 2);
    EXPECT_EQ(+MyWizRec.SelectValveID, 36);
    EXPECT_EQ(MyWizRec.LOD_VALVE.Get(), QStringLiteral("XV1330-C8"));
    EXPECT_EQ(+MyWizRec.SelectSilenserID, 16);
    EXPECT_EQ(MyWizRec.LOD_SILENCER.Get(), QStringLiteral("XSN-P08"));
    EXPECT_EQ(+MyWizRec.SelectTubeID, 3);
    EXPECT_DOUBLE_EQ(double(MyWizRec.SelectTubeDout), 8);
    EXPECT_DOUBLE_EQ(CalcResultRec.Values[TCalcResultRec::ValveArea], 2.5);  // AREA_PA on a push of C01
    EXPECT_EQ(MyWizRec.PrintMemo.Get(), QStringLiteral("memo"));
    EXPECT_TRUE(messages.Messages.isEmpty());
}

// Valve A port one-touch 8, tube 6: the valves with a one-touch 6 are tried
// from the largest flow area down; when none meets the time the 8 mm tube
// is tried and goes into both lines.
TEST(ConnectionReselect, ValvesFailThenTubePasses)
{
    SelectionProgram program;
    MessageList messages;
    SingleLineCase(3, 12, 2);
    ScriptedTimes calc({1.0, 1.0, 1.0, 1.0, 1.0, 0.2});

    SelectPartsForPorts();
    EXPECT_EQ(calc.Runs, 6);  // five C6 valves, then the tube
    EXPECT_EQ(+MyWizRec.SelectValveID, 12);
    EXPECT_EQ(MyWizRec.LOD_VALVE.Get(), QStringLiteral("SIZED"));
    EXPECT_EQ(+MyWizRec.SelectTubeID, 3);
    EXPECT_EQ(+MyWizRec.SelectTubeID2, 3);
    EXPECT_EQ(MyWizRec.LOD_TUBE.Get(), QStringLiteral("XTN0857"));
    EXPECT_EQ(MyWizRec.LOD_TUBE2.Get(), QStringLiteral("XTN0857"));
    EXPECT_DOUBLE_EQ(double(MyWizRec.SelectTubeDout), 8);
    EXPECT_DOUBLE_EQ(CalcResultRec.Values[TCalcResultRec::ValveArea], 0);
}

// No candidate meets the time: the record keeps every sized model (a
// rejected candidate is never committed).
TEST(ConnectionReselect, NothingPassesNothingChanges)
{
    SelectionProgram program;
    for (int valve : {11, 12}) {
        SingleLineCase(3, valve, valve == 11 ? 3 : 2);
        const TWizRec before = MyWizRec;
        ScriptedTimes calc({1.0});
        SelectPartsForPorts();
        EXPECT_GT(calc.Runs, 1) << valve;
        EXPECT_TRUE(Unchanged(before)) << valve;
    }
}

// A valve candidate query that cannot run means "no valve found": the tube
// is tried next instead of the search being taken as done.
TEST(ConnectionReselect, FailingValveQueryIsNotFound)
{
    SelectionProgram program;
    SingleLineCase(3, 12, 2);
    ValveCandidateSql = TSqlText{QStringLiteral("SELECT nothing FROM M_NOWHERE"), {}};
    ScriptedTimes calc({0.2});

    SelectPartsForPorts();
    EXPECT_EQ(calc.Runs, 1);
    EXPECT_EQ(+MyWizRec.SelectValveID, 12);
    EXPECT_EQ(+MyWizRec.SelectTubeID, 3);
}

// A silencer query that fails stops the valve search as not found; the
// valve that missed the time before is not taken.
TEST(ConnectionReselect, FailingSilencerQueryIsNotFound)
{
    SelectionProgram program;
    program.Alter(QStringLiteral("ALTER TABLE M_SIL DROP COLUMN TYPE_SILENCER"));
    SingleLineCase(3, 11, 3);
    const TWizRec before = MyWizRec;
    ScriptedTimes calc({1.0, 0.2});

    SelectPartsForPorts();
    EXPECT_EQ(calc.Runs, 1);  // the tube only
    EXPECT_TRUE(Unchanged(before));
}

// Cylinder with one-touch 6 ports and a threaded valve: an 8 mm tube is
// replaced by the series' first 6 mm one; a 6 mm tube needs no run.
TEST(ConnectionReselect, OneTouchCylinderPortTakesItsTube)
{
    SelectionProgram program;
    SingleLineCase(155, 2, 3);
    {
        ScriptedTimes calc({0.2});
        SelectPartsForPorts();
        EXPECT_EQ(calc.Runs, 1);
    }
    EXPECT_EQ(+MyWizRec.SelectTubeID, 2);
    EXPECT_EQ(MyWizRec.LOD_TUBE.Get(), QStringLiteral("XTN0640"));
    EXPECT_EQ(+MyWizRec.SelectValveID, 2);

    const TWizRec before = MyWizRec;
    ScriptedTimes calc({0.2});
    SelectPartsForPorts();
    EXPECT_EQ(calc.Runs, 0);
    EXPECT_TRUE(Unchanged(before));
}

// Both one-touch: the tube for the cylinder port, then a valve whose A port
// takes it.
TEST(ConnectionReselect, OneTouchCylinderAndValve)
{
    SelectionProgram program;
    SingleLineCase(155, 12, 3);
    ScriptedTimes calc({0.2});

    SelectPartsForPorts();
    EXPECT_EQ(calc.Runs, 2);
    EXPECT_EQ(+MyWizRec.SelectTubeID, 2);
    EXPECT_EQ(+MyWizRec.SelectValveID, 35);  // the first one-touch 6 valve by flow area
}

// The thread search passes over valves with a silencer of their own (the
// B1-000003 series) unless the controller's CaclSil is 1; then the valve is
// taken without a separate silencer and the manifold field holds the
// valve's manifold order code.
TEST(ConnectionReselect, ThreadSearchAndOwnSilencer)
{
    SelectionProgram program;
    SingleLineCase(3, 2, 2);
    SetCandidateQueries("B1-000003", "F1-000001");
    ScriptedTimes calc({0.2});
    TWizRec work = MyWizRec;
    double area = 0;

    EXPECT_FALSE(FindValveByPortThread(QStringLiteral("RC"), area, work, 0.125));
    EXPECT_EQ(calc.Runs, 0);
    EXPECT_EQ(+work.SelectValveID, 2);
    EXPECT_EQ(+work.SelectSilenserID, 2);

    program.Ctrl.CaclSil = 1;
    EXPECT_TRUE(FindValveByPortThread(QStringLiteral("RC"), area, work, 0.125));
    EXPECT_EQ(+work.SelectValveID, 92);
    EXPECT_EQ(work.LOD_VALVE.Get(), QStringLiteral("XV1Q120-01"));
    EXPECT_EQ(+work.SelectSilenserID, 0);
    EXPECT_EQ(work.LOD_SILENCER.Get(), QString());
    QString code;
    program.Ctrl.GetValveManifoldCode(92, code);
    EXPECT_EQ(work.LOD_MANIHOLD.Get(), code);
    EXPECT_DOUBLE_EQ(area, 1.5);  // AREA_PA on a push of C01
}

TEST(ConnectionReselect, CopySelectionFieldsKeepsTheRest)
{
    TWizRec source = BaseCase();
    source.SelectValveID = 7;
    source.ABS_PRINT_MEMO.Set(QStringLiteral("abs"));
    source.PrintMemo.Set(QStringLiteral("source memo"));
    source.SHOCKABS_NUM = 3;
    source.WriteFileName.Set(QStringLiteral("source"));
    TWizRec target;
    ResetWizRec(target);
    target.PrintMemo.Set(QStringLiteral("target memo"));
    target.WriteFileName.Set(QStringLiteral("target"));
    target.TrendStream = 5;

    CopySelectionFields(source, target);
    EXPECT_EQ(+target.SelectValveID, 7);
    EXPECT_EQ(target.CYLINDER_CTG.Get(), QStringLiteral("C03"));
    EXPECT_EQ(target.ABS_PRINT_MEMO.Get(), QStringLiteral("abs"));
    EXPECT_EQ(target.PrintMemo.Get(), QStringLiteral("target memo"));
    EXPECT_EQ(+target.TrendStream, 5u);
    EXPECT_EQ(+target.SHOCKABS_NUM, 0);
    EXPECT_EQ(target.WriteFileName.Get(), QStringLiteral("target"));
}

} // namespace

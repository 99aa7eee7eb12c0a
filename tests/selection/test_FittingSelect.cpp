// The fittings of a circuit's ports on the demo catalogue.
#include "SelectionTestSupport.h"
#include "UFittingSelect.h"

namespace {

// Every fitting line holds "OLD" so that a line left alone shows.
void FillOldFittings(TWizRec &r)
{
    for (TShortString<50> TWizRec::*line :
         {&TWizRec::JOINTL_CYLINDER, &TWizRec::JOINTR_CYLINDER, &TWizRec::JOINTL_VALVE, &TWizRec::JOINTR_VALVE,
          &TWizRec::JOINTL_SPECON, &TWizRec::JOINTR_SPECON, &TWizRec::JOINTL_QUICK, &TWizRec::JOINTR_QUICK,
          &TWizRec::JOINTL_CYLINDERID, &TWizRec::JOINTR_CYLINDERID, &TWizRec::JOINTL_VALVEID,
          &TWizRec::JOINTR_VALVEID, &TWizRec::JOINTL_SPECONID, &TWizRec::JOINTR_SPECONID,
          &TWizRec::JOINTL_QUICKID, &TWizRec::JOINTR_QUICKID})
        (r.*line).Set(QStringLiteral("OLD"));
}

// C01 without speed controller or quick-exhaust valve: the cylinder's head
// port and the valve's A port on the R line.
TWizRec HeadPortCase(int cylinderId, int valveId, int tubeId, double tubeOut)
{
    TWizRec r = BaseCase();
    r.CYLINDER_CTG.Set(QStringLiteral("C01"));
    r.SPDCONT_CTG.Set(QStringLiteral("S01"));
    r.SelectCylinderID = cylinderId;
    r.SelectValveID = valveId;
    r.SelectTubeID = tubeId;
    r.SelectTubeDoutT.Set(QStringLiteral("F"));
    r.SelectTubeDout = tubeOut;
    FillOldFittings(r);
    return r;
}

struct FittingCase
{
    const char *Name;
    int Region;
    int Cylinder;  // M_CYLINDER id
    int Valve;     // M_VALVE id
    int Tube;      // M_TUBE id
    double TubeOut;
    double Pressure;
    bool Result;
    const char *CylinderName;  // expected R line of the cylinder port
    const char *CylinderId;
    const char *ValveName;
    const char *ValveId;
};

// Cylinder 3: RC 1/8 ports; 155: one-touch 6. Valve 2: RC 1/8; 11: one-touch
// 6. Tubes 2 and 4: nylon 6 and 10 mm; 11: steel 6 mm.
const FittingCase Cases[] = {
    {"RC18Tube6", 0, 3, 2, 2, 6, 0.5, true, "XJS06-01", "4", "XJS06-01", "4"},
    {"RC18Tube10Pair", 0, 3, 2, 4, 10, 0.5, true, "XJS04-01,XJR04-10", "3,60", "XJS04-01,XJR04-10", "3,60"},
    {"EuropeUniversal", 1, 3, 2, 2, 6, 0.5, true, "XJU06-01", "48", "XJU06-01", "48"},
    {"OneTouchSameSize", 0, 155, 11, 2, 6, 0.5, true, "", "", "", ""},
    {"SteelTube", 0, 3, 2, 11, 6, 0.5, true, "OLD", "OLD", "OLD", "OLD"},
    {"PressureAboveFittings", 0, 3, 2, 2, 6, 1.5, false, "OLD", "OLD", "OLD", "OLD"},
};

class FittingSelectTable : public ::testing::TestWithParam<FittingCase>
{
};

TEST_P(FittingSelectTable, WritesTheRLines)
{
    const FittingCase &c = GetParam();
    SelectionProgram program;
    MessageList messages;
    CurAreaProduct = c.Region;
    TWizRec r = HeadPortCase(c.Cylinder, c.Valve, c.Tube, c.TubeOut);
    r.PRESSUE = c.Pressure;

    EXPECT_EQ(SelectFittings(r), c.Result);
    EXPECT_EQ(r.JOINTR_CYLINDER.Get(), QLatin1String(c.CylinderName));
    EXPECT_EQ(r.JOINTR_CYLINDERID.Get(), QLatin1String(c.CylinderId));
    EXPECT_EQ(r.JOINTR_VALVE.Get(), QLatin1String(c.ValveName));
    EXPECT_EQ(r.JOINTR_VALVEID.Get(), QLatin1String(c.ValveId));
    // The L lines are not asked for by this circuit.
    EXPECT_EQ(r.JOINTL_CYLINDER.Get(), QStringLiteral("OLD"));
    EXPECT_EQ(r.JOINTL_VALVEID.Get(), QStringLiteral("OLD"));
    EXPECT_TRUE(messages.Messages.isEmpty()) << messages.Messages.join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(DemoCatalogue, FittingSelectTable, ::testing::ValuesIn(Cases),
                         [](const auto &info) { return std::string(info.param.Name); });

TEST(FittingSelect, PortTypes)
{
    EXPECT_EQ(FittingPortType(QStringLiteral("RC")), QStringLiteral("R"));
    EXPECT_EQ(FittingPortType(QStringLiteral("C")), QStringLiteral("F"));
    EXPECT_EQ(FittingPortType(QStringLiteral("M")), QStringLiteral("M"));
    EXPECT_EQ(FittingPortType(QStringLiteral("NPT")), QStringLiteral("NPT"));
}

// A port for which nothing is found is told about and keeps no old fitting.
TEST(FittingSelect, NotFoundClearsTheLineAndTells)
{
    SelectionProgram program;
    program.Alter(QStringLiteral("DELETE FROM M_JOINT WHERE M_Name LIKE 'XJR%'"));
    MessageList messages;
    TWizRec r = HeadPortCase(3, 2, 4, 10);

    EXPECT_TRUE(SelectFittings(r));
    EXPECT_EQ(r.JOINTR_CYLINDER.Get(), QString());
    EXPECT_EQ(r.JOINTR_CYLINDERID.Get(), QString());
    EXPECT_EQ(r.JOINTR_VALVE.Get(), QString());
    EXPECT_EQ(messages.Messages,
              QStringList({MessageText(QStringLiteral("MSG0047")), MessageText(QStringLiteral("MSG0048"))}));
}

// C01 with an in-line meter-in controller at the cylinder port: only the
// valve's R line and the right controller get fittings.
TEST(FittingSelect, SpeedControllerAtTheCylinderPortLeavesTheCylinderLines)
{
    SelectionProgram program;
    MessageList messages;
    TWizRec r = HeadPortCase(3, 2, 4, 10);
    r.SPDCONT_CTG.Set(QStringLiteral("S02"));
    r.SPLOC_R = 0;
    r.SelectSPD_RID = 37;  // XSE0106I: one-touch 6 on the tube side

    EXPECT_TRUE(SelectFittings(r));
    EXPECT_EQ(r.JOINTR_VALVE.Get(), QStringLiteral("XJS04-01,XJR04-10"));
    EXPECT_EQ(r.JOINTR_SPECON.Get(), QStringLiteral("XJR06-10"));
    EXPECT_EQ(r.JOINTR_SPECONID.Get(), QStringLiteral("64"));
    EXPECT_EQ(r.JOINTR_CYLINDER.Get(), QStringLiteral("OLD"));
    EXPECT_EQ(r.JOINTL_SPECON.Get(), QStringLiteral("OLD"));
    EXPECT_EQ(r.JOINTL_VALVE.Get(), QStringLiteral("OLD"));
    EXPECT_TRUE(messages.Messages.isEmpty());
}

// Two lines with speed controllers in line: cylinder and valve on both
// lines, the controllers' tube sides need nothing for a tube of their size.
TEST(FittingSelect, BothLinesInLineControllers)
{
    SelectionProgram program;
    MessageList messages;
    TWizRec r = HeadPortCase(3, 2, 2, 6);
    r.CYLINDER_CTG.Set(QStringLiteral("C03"));
    r.SPDCONT_CTG.Set(QStringLiteral("S02"));
    r.SPLOC_L = 1;
    r.SPLOC_R = 1;
    r.SelectSPD_LID = 72;
    r.SelectSPD_RID = 72;

    EXPECT_TRUE(SelectFittings(r));
    for (const QString &v : {r.JOINTL_CYLINDER.Get(), r.JOINTR_CYLINDER.Get(), r.JOINTL_VALVE.Get(),
                             r.JOINTR_VALVE.Get()})
        EXPECT_EQ(v, QStringLiteral("XJS06-01"));
    EXPECT_EQ(r.JOINTL_SPECON.Get(), QString());
    EXPECT_EQ(r.JOINTR_SPECON.Get(), QString());
    EXPECT_EQ(r.JOINTL_QUICK.Get(), QStringLiteral("OLD"));
    EXPECT_TRUE(messages.Messages.isEmpty());
}

// A quick-exhaust valve on the L line of a two-line circuit (S03, K02),
// the L controller in line: with a one-touch quick-exhaust valve both
// cylinder lines get fittings; with a threaded one only the main line, and
// the quick-exhaust valve's R line a male fitting.
TEST(FittingSelect, QuickExhaustRule)
{
    SelectionProgram program;
    MessageList messages;
    for (const bool oneTouch : {true, false}) {
        TWizRec r = HeadPortCase(3, 2, 2, 6);
        r.CYLINDER_CTG.Set(QStringLiteral("C03"));
        r.SPDCONT_CTG.Set(QStringLiteral("S03"));
        r.QUICK_CTG.Set(QStringLiteral("K02"));
        r.SPLOC_L = 1;
        r.SelectSPD_LID = 72;
        r.SelectQuickID = oneTouch ? 127 : 102;  // XQF-06 / XQE-01 (RC 1/8)

        EXPECT_TRUE(SelectFittings(r));
        EXPECT_EQ(r.JOINTL_CYLINDER.Get(), QStringLiteral("XJS06-01"));
        EXPECT_EQ(r.JOINTR_CYLINDER.Get(), oneTouch ? QStringLiteral("XJS06-01") : QStringLiteral("OLD"));
        EXPECT_EQ(r.JOINTL_VALVE.Get(), QStringLiteral("XJS06-01"));
        EXPECT_EQ(r.JOINTR_VALVE.Get(), QStringLiteral("XJS06-01"));
        EXPECT_EQ(r.JOINTR_QUICK.Get(), oneTouch ? QString() : QStringLiteral("XJS06-01"));
        EXPECT_EQ(r.JOINTL_QUICK.Get(), QStringLiteral("OLD"));
        EXPECT_EQ(r.JOINTL_SPECON.Get(), QString());
        EXPECT_EQ(r.JOINTR_SPECON.Get(), QStringLiteral("OLD"));
    }
    EXPECT_TRUE(messages.Messages.isEmpty()) << messages.Messages.join('|').toStdString();
}

// The tube's connection type is a value, never SQL: a type with quotes
// finds nothing and breaks no query.
TEST(FittingSelect, TubeTypeIsBound)
{
    SelectionProgram program;
    MessageList messages;
    TWizRec r = HeadPortCase(3, 2, 2, 6);
    r.SelectTubeDoutT.Set(QStringLiteral("F' OR '1'='1"));

    EXPECT_TRUE(SelectFittings(r));
    EXPECT_EQ(r.JOINTR_CYLINDER.Get(), QString());
    EXPECT_EQ(messages.Messages.size(), 2);
}

// The same choice through the web service.
TEST(FittingSelect, WebMode)
{
    SelectionProgram program(QString(), true);
    MessageList messages;
    TWizRec r = HeadPortCase(3, 2, 4, 10);

    EXPECT_TRUE(SelectFittings(r));
    EXPECT_EQ(r.JOINTR_CYLINDER.Get(), QStringLiteral("XJS04-01,XJR04-10"));
    EXPECT_EQ(r.JOINTR_VALVEID.Get(), QStringLiteral("3,60"));
}

} // namespace

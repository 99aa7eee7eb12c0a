/*
 * Picks the fittings that join the tube to the cylinder, valve, quick-exhaust and speed controller
 * ports, and writes their names and IDs into the record's L and R lines. SelectFittings first puts
 * the common conditions into FittingQuery and notes their number in CommonConditions; the circuit
 * codes then decide which port routines run. Those go through PortFittings, which reads the port
 * and lets SearchPort append its own conditions behind the common ones. Most reads share the one
 * QueryDataSet, so values must be taken out of it before the next query.
 */
#include "UFittingSelect.h"
#include "UCalcQuery.h"
#include "UClientDataSet.h"
#include "UGolbalCtrl.h"
#include "UMessageText.h"
#include "UWizRec.h"

#include <cmath>

namespace {

using TLine = TShortString<50> TWizRec::*;

// The name and id fields of a port's two lines.
struct TPortLines
{
    // Pointers to members, so that one WriteLines can fill the fields of whichever port it is
    // given.
    TLine NameL, IdL, NameR, IdR;
};

constexpr TPortLines CylinderLines{&TWizRec::JOINTL_CYLINDER, &TWizRec::JOINTL_CYLINDERID,
                                   &TWizRec::JOINTR_CYLINDER, &TWizRec::JOINTR_CYLINDERID};
constexpr TPortLines ValveLines{&TWizRec::JOINTL_VALVE, &TWizRec::JOINTL_VALVEID, &TWizRec::JOINTR_VALVE,
                                &TWizRec::JOINTR_VALVEID};
constexpr TPortLines SpeedControllerLines{&TWizRec::JOINTL_SPECON, &TWizRec::JOINTL_SPECONID,
                                          &TWizRec::JOINTR_SPECON, &TWizRec::JOINTR_SPECONID};
constexpr TPortLines QuickLines{&TWizRec::JOINTL_QUICK, &TWizRec::JOINTL_QUICKID, &TWizRec::JOINTR_QUICK,
                                &TWizRec::JOINTR_QUICKID};

// How many conditions of FittingQuery are the common ones (material, region,
// pressure, temperature).
qsizetype CommonConditions = 0;

bool SameSize(double a, double b)
{
    // Sizes are floating-point numbers from different sources, so an exact comparison could tell
    // two equal sizes apart.
    return std::abs(a - b) < 1e-9;
}

// The first row of a query in the shared dataset; false when the query
// fails or answers no row.
bool ReadFirstRow(const QString &sql)
{
    if (!OpenQuerySql(TSqlText{sql, {}}))
        return false;
    try {
        // Leaves the shared dataset on its first row, where Text and Number read until the next
        // query replaces it.
        GolbalCtrl->QueryDataSet->First();
        return !GolbalCtrl->QueryDataSet->Eof();
    } catch (const std::exception &) {
        return false;
    }
}

QString Text(const char *column)
{
    // Trimmed because the type codes are compared whole: "F" with trailing blanks would not count
    // as a one-touch type.
    return GolbalCtrl->QueryDataSet->FieldByName(QLatin1String(column)).AsString().trimmed();
}

double Number(const char *column)
{
    return GolbalCtrl->QueryDataSet->FieldByName(QLatin1String(column)).AsFloat();
}

// Drops what an earlier port or pair appended and keeps the first CommonConditions entries. A port
// routine called by itself builds on what the last SelectFittings left there.
void CutToCommon()
{
    while (FittingQuery.Conditions.size() > CommonConditions)
        FittingQuery.Conditions.removeLast();
}

// A skipped line keeps its fields. When both lines are wanted, both get the same fitting.
void WriteLines(TWizRec &rec, const TPortLines &lines, bool skipL, bool skipR, const QString &name,
                const QString &id)
{
    if (!skipL) {
        (rec.*lines.NameL).Set(name);
        (rec.*lines.IdL).Set(id);
    }
    if (!skipR) {
        (rec.*lines.NameR).Set(name);
        (rec.*lines.IdR).Set(id);
    }
}

void AddTubeConditions(const TWizRec &rec)
{
    FittingQuery.Conditions << QStringLiteral("DIAMETER_TUBE_TYPE = ") + SqlParam(rec.SelectTubeDoutT.Get())
                            << QStringLiteral("DIAMETER_TUBE = ") + SqlNumber(rec.SelectTubeDout);
}

// The type must come first, directly behind the common conditions: SearchPort replaces the entry
// at index CommonConditions to switch to the universal thread. JOINT_TYPE 0 is asked for threaded
// ports, 1 for one-touch ports and reducers.
void AddPortConditions(const QString &type, double size, int jointType)
{
    FittingQuery.Conditions << QStringLiteral("DIAMETER_TYPE = ") + SqlParam(type)
                            << QStringLiteral("DIAMETER = ") + SqlNumber(size)
                            << QStringLiteral("JOINT_TYPE = ") + QString::number(jointType);
}

// The descriptor's rows, ordered by ID so that the choice is repeatable.
TSqlText Rows(const char *select)
{
    FittingQuery.SelectText = QLatin1String(select);
    FittingQuery.OrderText = QStringLiteral("ORDER BY ID");
    return BuildQuerySql(FittingQuery);
}

int Count()
{
    FittingQuery.SelectText = QStringLiteral("SELECT COUNT(*) AS RECORDCOUNT FROM M_JOINT");
    // A bare row count has no ID to sort by. Rows sets the order again for the next read.
    FittingQuery.OrderText.clear();
    return CountRows(FittingQuery);
}

// The two query failures are kept apart because PortFittings answers them differently: one before
// the pair search gives true, one within it false. Neither shows the port's message.
enum class TSearch { Found, NoneNeeded, NotFound, QueryFailedBefore, QueryFailedInPairs };

// The fitting for a port of the type and size, by the steps of a one-touch
// or a threaded port; the found names and ids in name and id.
TSearch SearchPort(const TWizRec &rec, const QString &portType, double size, QString &name, QString &id)
{
    CutToCommon();
    const QString type = FittingPortType(portType);
    if (type == QLatin1String("F")) {
        // A one-touch port of the tube's own outer diameter takes the tube directly. For a port of
        // 8 and a tube of 6 the query below asks for JOINT_TYPE 1 with DIAMETER 8 and
        // DIAMETER_TUBE 6.
        if (SameSize(size, rec.SelectTubeDout))
            return TSearch::NoneNeeded;
        AddPortConditions(type, size, 1);
        AddTubeConditions(rec);
        if (!OpenQuerySql(Rows("SELECT ID, M_Name FROM M_JOINT")))
            return TSearch::QueryFailedBefore;
        TClientDataSet &ds = *GolbalCtrl->QueryDataSet;
        ds.First();
        if (ds.Eof())
            return TSearch::NotFound;
        name = ds.FieldByName(QStringLiteral("M_Name")).AsString();
        id = ds.FieldByName(QStringLiteral("ID")).AsString();
        return TSearch::Found;
    }

    AddPortConditions(type, size, 0);
    int n = Count();
    if (n == CountRowsFailed)
        return TSearch::QueryFailedBefore;
    // The universal thread comes in only when the port's own thread has no fitting at all in this
    // size. Own-thread fittings that merely do not suit the tube lead to the pair search instead.
    if (n == 0) {
        // No fitting of the port's own thread: a universal one.
        FittingQuery.Conditions[CommonConditions] = QStringLiteral("DIAMETER_TYPE = ") + SqlParam(QStringLiteral("U"));
        n = Count();
        if (n == CountRowsFailed)
            return TSearch::QueryFailedBefore;
        if (n == 0)
            return TSearch::NotFound;
    }
    TClientDataSet &candidates = *FittingCandidates;
    // Read before the tube conditions are added, so the candidates cover all tube sides on offer.
    // They need a dataset of their own, because the pair search refills the shared one while it
    // walks them.
    const TSqlText portSql = Rows("SELECT ID, M_Name, DIAMETER_TUBE_TYPE, DIAMETER_TUBE FROM M_JOINT");
    GolbalCtrl->OpenQueryInto(portSql.Sql, &candidates, portSql.Params);
    if (!candidates.Active())
        return TSearch::QueryFailedBefore;

    AddTubeConditions(rec);
    if (!OpenQuerySql(Rows("SELECT ID, M_Name FROM M_JOINT")))
        return TSearch::QueryFailedBefore;
    // This is the shared dataset itself, so after each OpenQuerySql in the loop below it holds
    // that query's rows.
    TClientDataSet &ds = *GolbalCtrl->QueryDataSet;
    ds.First();
    if (!ds.Eof()) {
        name = ds.FieldByName(QStringLiteral("M_Name")).AsString();
        id = ds.FieldByName(QStringLiteral("ID")).AsString();
        return TSearch::Found;
    }

    // A port fitting with a one-touch tube side of another size, plus a
    // reducer from that size to the tube.
    for (candidates.First(); !candidates.Eof(); candidates.Next()) {
        // Without the cut the conditions of the previous candidate would stay and exclude each
        // other. For a candidate with a tube side of 8 and a tube of 6, the query asks for a
        // reducer with DIAMETER 8 and DIAMETER_TUBE 6. The first candidate by ID that has one is
        // taken.
        CutToCommon();
        AddPortConditions(candidates.FieldByName(QStringLiteral("DIAMETER_TUBE_TYPE")).AsString().trimmed(),
                          candidates.FieldByName(QStringLiteral("DIAMETER_TUBE")).AsFloat(), 1);
        AddTubeConditions(rec);
        if (!OpenQuerySql(Rows("SELECT ID, M_Name FROM M_JOINT")))
            return TSearch::QueryFailedInPairs;
        ds.First();
        if (!ds.Eof()) {
            // A pair shares one field, port fitting first and reducer second, and the IDs keep the
            // same order: 12 and 34 become "12,34".
            name = candidates.FieldByName(QStringLiteral("M_Name")).AsString() + ','
                   + ds.FieldByName(QStringLiteral("M_Name")).AsString();
            id = candidates.FieldByName(QStringLiteral("ID")).AsString() + ','
                 + ds.FieldByName(QStringLiteral("ID")).AsString();
            return TSearch::Found;
        }
    }
    return TSearch::NotFound;
}

// One port: its lines cleared, its type and size read by portSql, its
// fitting searched and written. message: shown when nothing was found and a
// line was requested (none for a speed controller's own routine).
bool PortFittings(TWizRec &rec, const QString &portSql, const char *typeColumn, const char *sizeColumn,
                  const TPortLines &lines, bool skipL, bool skipR, const char *message)
{
    // A requested line never keeps the fitting of an earlier choice.
    WriteLines(rec, lines, skipL, skipR, QString(), QString());
    if (!GolbalCtrl || !FittingCandidates)
        return true;
    try {
        // A part whose row cannot be read is not reported: the requested lines stay cleared and
        // the answer is true.
        if (!ReadFirstRow(portSql))
            return true;
        // Type and size are copied before the search, as its queries replace the row they come
        // from.
        const QString type = Text(typeColumn);
        const double size = Number(sizeColumn);
        QString name, id;
        // Only NotFound goes on to the message. NoneNeeded leaves the lines as empty as they were
        // cleared above, so an empty line can also mean that the tube fits directly.
        switch (SearchPort(rec, type, size, name, id)) {
        case TSearch::Found:
            WriteLines(rec, lines, skipL, skipR, name, id);
            return true;
        case TSearch::NoneNeeded:
        case TSearch::QueryFailedBefore:
            return true;
        case TSearch::QueryFailedInPairs:
            return false;
        case TSearch::NotFound:
            break;
        }
    } catch (const std::exception &) {
        return false;
    }
    if (message && !(skipL && skipR))
        ShowMessageKey(QLatin1String(message));
    return false;
}

enum TRoutine { Cyl, Valve, Quick, Spd };

// A port routine for the lines "L", "R" or "LR".
void Run(TWizRec &rec, TRoutine routine, const char *lines)
{
    // The letters name the lines to do while the routines take the lines to leave out, hence the
    // negations. The routines' answers are dropped here, so a port without a fitting does not stop
    // the ports after it.
    const QString l = QLatin1String(lines);
    const bool skipL = !l.contains('L');
    const bool skipR = !l.contains('R');
    switch (routine) {
    case Cyl:
        SelectCylinderPortFittings(rec, skipL, skipR);
        break;
    case Valve:
        SelectValvePortFittings(rec, skipL, skipR);
        break;
    case Quick:
        SelectQuickExhaustFittings(rec, skipL, skipR);
        break;
    case Spd:
        SelectSpeedControllerFittings(rec, skipL, skipR);
        break;
    }
}

bool IsCode(const QString &code, std::initializer_list<const char *> codes)
{
    for (const char *c : codes)
        if (code == QLatin1String(c))
            return true;
    return false;
}

// A circuit with one line (C01: R, C02: L) and a speed controller on it.
void OneLineWithSpeedController(TWizRec &rec, int location, const char *line)
{
    // Location 0 leaves out the cylinder port, 2 the valve port, and 1 needs both. Any other value
    // leaves only the controller's own fitting.
    if (location == 0) {
        Run(rec, Valve, line);
    } else if (location == 1) {
        Run(rec, Cyl, line);
        Run(rec, Valve, line);
    } else if (location == 2) {
        Run(rec, Cyl, line);
    }
    Run(rec, Spd, line);
}

void OneLineWithQuickExhaust(TWizRec &rec, int location, const char *line)
{
    // The cylinder port is not searched at any location here. Location 1 needs the quick-exhaust
    // valve and the valve, 2 the quick-exhaust valve without the valve, and 0 just the controller.
    if (location == 1) {
        Run(rec, Quick, line);
        Run(rec, Valve, line);
    } else if (location == 2) {
        Run(rec, Quick, line);
    }
    Run(rec, Spd, line);
}

void BothLinesWithSpeedControllers(TWizRec &rec)
{
    // [SPLOC_L][SPLOC_R]: the cylinder lines, then the valve lines.
    static const char *const cylinder[3][3] = {{"", "R", "R"}, {"L", "LR", "LR"}, {"L", "LR", "LR"}};
    static const char *const valve[3][3] = {{"LR", "LR", "L"}, {"LR", "LR", "L"}, {"R", "R", ""}};
    const int l = rec.SPLOC_L;
    const int r = rec.SPLOC_R;
    // The test keeps the indexes inside the tables; a location outside 0 to 2 runs the controllers
    // alone. With L at 0 and R at 2 the cylinder gets "R" and the valve "L". With both at 0 the
    // cylinder entry is empty and the valve gets "LR".
    if (l >= 0 && l <= 2 && r >= 0 && r <= 2) {
        // An empty entry is passed over, since Run would otherwise query the port with both lines
        // left out.
        if (*cylinder[l][r])
            Run(rec, Cyl, cylinder[l][r]);
        if (*valve[l][r])
            Run(rec, Valve, valve[l][r]);
    }
    Run(rec, Spd, "LR");
}

// A two-line circuit with a quick-exhaust valve on one line: x the location
// of that side's speed controller, m the main line, o the other.
void BothLinesWithQuickExhaust(TWizRec &rec, int x, const char *m, const char *o)
{
    if (!ReadFirstRow(QStringLiteral("SELECT TYPE_DIAMETER_IN FROM M_SPECON WHERE ID=")
                      + QString::number(rec.SelectQuickID)))
        return;
    // Must be read before the first Run, whose queries replace this row.
    const bool oneTouch = FittingPortType(Text("TYPE_DIAMETER_IN")) == QLatin1String("F");
    // The inlet type decides whether line o gets a cylinder fitting. For x = 2, m = "L" and o =
    // "R", a threaded inlet gives the cylinder "L" and a one-touch inlet "LR"; in both cases the
    // valve gets "R", the quick-exhaust valve "R" and the controller "L".
    if (!oneTouch) {
        if (x == 1 || x == 2)
            Run(rec, Cyl, m);
        Run(rec, Valve, x == 2 ? o : "LR");
    } else {
        if (x == 0)
            Run(rec, Cyl, o);
        else if (x == 1 || x == 2)
            Run(rec, Cyl, "LR");
        Run(rec, Valve, x == 2 ? o : "LR");
    }
    Run(rec, Quick, o);
    Run(rec, Spd, m);
}

} // namespace

// Turns a part's port type into the code that M_JOINT is searched by. Other codes pass unchanged,
// R and F among them, so applying it twice does no harm.
QString FittingPortType(const QString &portType)
{
    if (portType == QLatin1String("RC"))
        return QStringLiteral("R");
    if (portType == QLatin1String("C"))
        return QStringLiteral("F");
    return portType;
}

bool SelectCylinderPortFittings(TWizRec &rec, bool skipL, bool skipR)
{
    // C01 reads the head port, any other code the rod port. Only that one port is looked at, and
    // its fitting goes to each line that is not skipped.
    const bool head = rec.CYLINDER_CTG.Get() == QLatin1String("C01");
    return PortFittings(rec,
                        QStringLiteral("SELECT TYPE_HEADPORT, SIZE_HEADPORT, TYPE_RODPORT, SIZE_RODPORT FROM "
                                       "M_CYLINDER WHERE ID=")
                            + QString::number(rec.SelectCylinderID),
                        head ? "TYPE_HEADPORT" : "TYPE_RODPORT", head ? "SIZE_HEADPORT" : "SIZE_RODPORT",
                        CylinderLines, skipL, skipR, "MSG0047");
}

bool SelectValvePortFittings(TWizRec &rec, bool skipL, bool skipR)
{
    return PortFittings(rec,
                        QStringLiteral("SELECT TYPE_DIAMETER_A, DIAMETER_A FROM M_VALVE WHERE ID=")
                            + QString::number(rec.SelectValveID),
                        "TYPE_DIAMETER_A", "DIAMETER_A", ValveLines, skipL, skipR, "MSG0048");
}

bool SelectSpeedControllerTubeFittings(TWizRec &rec, bool left, bool skipL, bool skipR)
{
    // The side picks the controller and also forces the other line to be skipped; otherwise
    // clearing the lines for the R controller would wipe the fitting just written for the L one.
    // No message is passed on, because SelectSpeedControllerFittings shows a different one for
    // each side.
    const int id = left ? rec.SelectSPD_LID : rec.SelectSPD_RID;
    return PortFittings(rec,
                        QStringLiteral("SELECT TYPE_DIAMETER_IN, DIAMETER_IN FROM M_SPECON WHERE ID=")
                            + QString::number(id),
                        "TYPE_DIAMETER_IN", "DIAMETER_IN", SpeedControllerLines, skipL || !left,
                        skipR || left, nullptr);
}

bool SelectSpeedControllerFittings(TWizRec &rec, bool skipL, bool skipR)
{
    // 1 stands for the L side, 2 for the R side and 3 for both. With 0 there is no side to fit and
    // the answer is false; a value outside 0 to 3 gives true without a search.
    const int sides =
        GetSpeedControlSides(rec.CYLINDER_CTG.Get(), rec.QUICK_CTG.Get(), rec.SPDCONT_CTG.Get());
    if (sides == 0)
        return false;
    if (sides < 1 || sides > 3)
        return true;
    // With both lines skipped the search still runs for its answer, but writes nothing and stays
    // silent.
    const bool show = !(skipL && skipR);
    bool ok = true;
    if (sides == 1 || sides == 3) {
        ok = SelectSpeedControllerTubeFittings(rec, true, skipL, skipR);
        if (!ok && show)
            ShowMessageKey(QStringLiteral("MSG0049"));
    }
    if (sides == 2 || sides == 3) {
        ok = SelectSpeedControllerTubeFittings(rec, false, skipL, skipR);
        if (!ok && show)
            ShowMessageKey(QStringLiteral("MSG0050"));
    }
    return ok;
}

bool SelectQuickExhaustFittings(TWizRec &rec, bool skipL, bool skipR)
{
    // Quick-exhaust valves are looked up in M_SPECON, the same table as the speed controllers.
    return PortFittings(rec,
                        QStringLiteral("SELECT TYPE_DIAMETER_IN, DIAMETER_IN FROM M_SPECON WHERE ID=")
                            + QString::number(rec.SelectQuickID),
                        "TYPE_DIAMETER_IN", "DIAMETER_IN", QuickLines, skipL, skipR, "MSG0051");
}

bool SelectFittings(TWizRec &rec)
{
    // FittingQuery outlives the call, so conditions of an earlier choice would narrow this one if
    // they stayed.
    FittingQuery.Conditions.clear();
    FittingQuery.OrderText.clear();
    CommonConditions = 0;
    if (!GolbalCtrl)
        return true;
    try {
        if (!ReadFirstRow(QStringLiteral("SELECT CLASS_ID FROM M_TUBE WHERE ID=")
                          + QString::number(rec.SelectTubeID)))
            return true;
        const int tubeClass = GolbalCtrl->QueryDataSet->FieldByName(QStringLiteral("CLASS_ID")).AsInteger();
        // Class 2 ends here with no fitting searched and no line touched. A class outside 0 to 2
        // goes on without a material condition.
        if (tubeClass == 2)
            return true;
        if (tubeClass == 0)
            FittingQuery.Conditions << QStringLiteral("AREA_NYLON > 0");
        else if (tubeClass == 1)
            FittingQuery.Conditions << QStringLiteral("AREA_URETHANE > 0");

        // Each common condition is counted before the next is added.
        const QStringList steps[] = {
            {},
            {GetRegionField() + QStringLiteral("=1")},
            {QStringLiteral("MAX_PRESS >= ") + SqlNumber(rec.PRESSUE)},
            {QStringLiteral("MIN_TEMP <= ") + SqlNumber(rec.TEMPERRURE),
             QStringLiteral("MAX_TEMP >= ") + SqlNumber(rec.TEMPERRURE)},
        };
        // The first step is empty, so the material condition is counted by itself. The steps add
        // up, and a count of 0 at any of them ends the choice with false before a port is searched
        // or a line cleared.
        for (const QStringList &step : steps) {
            FittingQuery.Conditions << step;
            const int n = Count();
            if (n == CountRowsFailed)
                return true;
            if (n == 0)
                return false;
        }
    } catch (const std::exception &) {
        return true;
    }
    // Fixed only after all steps have passed. For tube class 0 or 1 it is 1 + 1 + 1 + 2 = 5, so a
    // port's own conditions start at index 5; without a material condition they start at 4.
    CommonConditions = FittingQuery.Conditions.size();

    const QString cyl = rec.CYLINDER_CTG.Get();
    const QString spd = rec.SPDCONT_CTG.Get();
    const QString quick = rec.QUICK_CTG.Get();
    const bool noSpd = spd == QLatin1String("S01");
    const bool anySpd = IsCode(spd, {"S02", "S03", "S04"});
    const bool k01 = quick == QLatin1String("K01");
    const bool twoLines = IsCode(cyl, {"C03", "C04", "C05", "C06"});

    // C01 works on line R with SPLOC_R and K02, C02 is its mirror on line L with SPLOC_L and K03.
    // A combination of codes that has no branch runs no routine and still answers true.
    if (cyl == QLatin1String("C01") || cyl == QLatin1String("C02")) {
        const bool c01 = cyl == QLatin1String("C01");
        const char *line = c01 ? "R" : "L";
        const int location = c01 ? rec.SPLOC_R : rec.SPLOC_L;
        const char *quickCode = c01 ? "K02" : "K03";
        if (noSpd && k01) {
            Run(rec, Cyl, line);
            Run(rec, Valve, line);
        } else if (anySpd && k01) {
            OneLineWithSpeedController(rec, location, line);
        } else if (spd == QLatin1String("S02") && quick == QLatin1String(quickCode)) {
            OneLineWithQuickExhaust(rec, location, line);
        }
    } else if (twoLines) {
        if (noSpd && k01) {
            Run(rec, Cyl, "LR");
            Run(rec, Valve, "LR");
        } else if (IsCode(spd, {"S02", "S03"}) && k01) {
            BothLinesWithSpeedControllers(rec);
        } else if (spd == QLatin1String("S03") && IsCode(quick, {"K02", "K04"})) {
            // K02 and K04 put the quick-exhaust valve on R and the controller on L; K03 and K05
            // below do the reverse.
            BothLinesWithQuickExhaust(rec, rec.SPLOC_L, "L", "R");
        } else if (spd == QLatin1String("S03") && IsCode(quick, {"K03", "K05"})) {
            BothLinesWithQuickExhaust(rec, rec.SPLOC_R, "R", "L");
        }
    }
    // At this point true says that the common conditions left fittings to choose from, not that
    // each port got one.
    return true;
}

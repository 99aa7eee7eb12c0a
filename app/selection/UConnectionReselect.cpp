/*
 * Exchanges the selected valve or tube so that one-touch connections fit directly, and keeps an
 * exchange only if a calculation run still meets the stroke time. SelectPartsForPorts reads the
 * cylinder port and the valve's A port, decides which part to change and lets the searches alter a
 * working copy of MyWizRec; the copy goes back through CopySelectionFields once a search succeeds.
 * The searches open, filter and close the shared candidate lists themselves. The valve searches
 * also look up silencers through the shared QueryDataSet, so values wanted from that data set must
 * be read out before a search starts.
 */
#include "UConnectionReselect.h"
#include "UCalcQuery.h"
#include "UCalcService.h"
#include "UCalcWizRec.h"
#include "UClientDataSet.h"
#include "UGolbalCtrl.h"
#include "UThreadMatch.h"
#include "UValveTubeSelect.h"

#include <cmath>
#include <cstddef>
#include <cstring>


namespace {

// Stands for a run that threw. The check accepts code 0 alone, so this value only has to differ
// from 0.
constexpr int CalcRaised = 99;

// Port and tube sizes are doubles read from different catalogue tables, so they are compared with
// a tolerance instead of ==.
bool Same(double a, double b)
{
    return std::abs(a - b) < 1e-9;
}

// Reads one column of the first base-parameter row. A closed or empty data set, or an exception,
// gives 0, which makes the limit in PassesStrokeTimeCheck 0 and so turns down any positive stroke
// time. GolbalCtrl must be set; the caller tests it.
double CalcConstant(const char *column)
{
    try {
        TClientDataSet *ds = GolbalCtrl->CalcBaseParaDataSet.get();
        if (!ds || !ds->Active())
            return 0;
        ds->First();
        return ds->Eof() ? 0.0 : ds->FieldByName(QLatin1String(column)).AsFloat();
    } catch (const std::exception &) {
        return 0;
    }
}

// False covers both a missing query text and a query that left the list closed, so a search can
// stop before it touches the record.
bool OpenCandidates(const TSqlText &sql, TClientDataSet *list)
{
    if (!GolbalCtrl || !list || sql.IsEmpty())
        return false;
    GolbalCtrl->OpenQueryInto(sql.Sql, list, sql.Params);
    return list->Active();
}

// The candidate lists are shared, so the filter is taken off before closing; otherwise it would
// still be set when the list is next opened.
void EndList(TClientDataSet &list)
{
    list.SetFiltered(false);
    list.SetFilter(QString());
    list.Close();
}

// None concerns the current valve alone and lets the walk go on; QueryFailed ends the whole walk
// in FindValve.
enum class TSilencer { Found, None, QueryFailed };

// The silencer for the valve row's exhaust port; fields unchanged when
// there is none.
TSilencer ChooseExhaustSilencer(TWizRec &work, const TClientDataSet &valve)
{
    // Two port codes are looked up under another code in the silencer table: C as F and RC as R.
    // Other codes are used as they are.
    QString thread = valve.FieldByName(QStringLiteral("TYPE_DIAMETER_EA")).AsString().trimmed();
    if (thread == QLatin1String("C"))
        thread = QStringLiteral("F");
    else if (thread == QLatin1String("RC"))
        thread = QStringLiteral("R");
    const TSqlText sql = BindSqlParams(
        QStringLiteral("SELECT ID, M_Name FROM M_SIL WHERE TYPE_DIAMETER = ") + SqlParam(thread)
        + QStringLiteral(" AND DIAMETER = ") + SqlNumber(valve.FieldByName(QStringLiteral("DIAMETER_EA")).AsFloat())
        + QStringLiteral(" AND ") + GetRegionField() + QStringLiteral("=1 ORDER BY TYPE_SILENCER,AREA DESC"));
    if (!OpenQuerySql(sql))
        return TSilencer::QueryFailed;
    // Several silencers may match. The first row is taken, which by the sort order is the one with
    // the largest AREA within the first TYPE_SILENCER.
    TClientDataSet &ds = *GolbalCtrl->QueryDataSet;
    ds.First();
    if (ds.Eof())
        return TSilencer::None;
    work.SelectSilenserID = ds.FieldByName(QStringLiteral("ID")).AsInteger();
    work.LOD_SILENCER.Set(ds.FieldByName(QStringLiteral("M_Name")).AsString());
    return TSilencer::Found;
}

enum class TValveSearch { ByAPort, ByThread };

// The walk over the filtered valve candidates that both valve searches share.
bool FindValve(TValveSearch kind, const QString &filter, bool forward, double &valveArea, TWizRec &work)
{
    TClientDataSet *list = ValveCandidates.get();
    if (!OpenCandidates(ValveCandidateSql, list))
        return false;
    const TWizRec before = work;
    bool found = false;
    try {
        list->SetFilter(filter);
        list->SetFiltered(true);
        const QString cylinder = work.CYLINDER_CTG.Get();
        const bool push = work.PUSH_PULL;
        // The first valve to pass ends the walk, so the direction decides which of several valves
        // with the same port is taken.
        forward ? list->First() : list->Last();
        while (!found && (forward ? !list->Eof() : !list->Bof())) {
            bool accept = kind == TValveSearch::ByAPort;
            // The area is cut to an integer first, so a value such as 0.8 counts as no silencer of
            // its own and leads to the table lookup.
            if (int(list->FieldByName(QStringLiteral("AREA_SIL_AEA")).AsFloat()) != 0) {
                // The valve has its own silencer.
                work.SelectSilenserID = 0;
                work.LOD_SILENCER.Set(QString());
            } else {
                const TSilencer silencer = ChooseExhaustSilencer(work, *list);
                if (silencer == TSilencer::QueryFailed)
                    break;
                accept = silencer == TSilencer::Found;
            }
            // With CaclSil 1 a missing silencer does not rule the valve out, but a failed silencer
            // query has already ended the walk above.
            if (GolbalCtrl->CaclSil == 1)
                accept = true;
            if (accept) {
                const int id = list->FieldByName(QStringLiteral("ID")).AsInteger();
                QString manifold;
                if (kind == TValveSearch::ByAPort)
                    GolbalCtrl->GetValveManifoldName(id, manifold);
                else
                    GolbalCtrl->GetValveManifoldCode(id, manifold);
                // The check calculates from work, so the candidate must be entered before it runs.
                // valveArea is written only after a pass and otherwise keeps the caller's value.
                work.SelectValveID = id;
                work.LOD_VALVE.Set(list->FieldByName(QStringLiteral("M_Name")).AsString());
                work.LOD_MANIHOLD.Set(manifold);
                const double area = ValveAreaValue(cylinder, push, *list);
                if (PassesStrokeTimeCheck(work)) {
                    valveArea = area;
                    found = true;
                    break;
                }
            }
            forward ? list->Next() : list->Prior();
        }
    } catch (const std::exception &) {
        found = false;
    }
    EndList(*list);
    // A candidate that did not pass is never left in the record.
    if (!found)
        work = before;
    return found;
}

} // namespace

// The run gets a copy of work, so the candidate record is not changed by it. A code other than 0
// fails however short the time is. With T_C0 1, STROKE_TIME 2 and T_C1 1.2 the limit is 2.4: a
// stroke time of 2.3 passes, 2.5 does not.
bool PassesStrokeTimeCheck(const TWizRec &work)
{
    if (!GolbalCtrl)
        return false;
    int code = CalcRaised;
    double strokeTime = 0;
    try {
        TCylinderCalcCase c;
        c.Wiz = work;
        c.Kind = TCylinderCalcKind::StrokeCheck;
        const TCylinderCalcResult r = RunCylinderCalc(c);
        code = r.Code;
        strokeTime = r.CheckedStrokeTime;
    } catch (const std::exception &) {
        code = CalcRaised;
    }
    return code == 0 && CalcConstant("T_C0") * work.STROKE_TIME * CalcConstant("T_C1") >= strokeTime;
}

void CopySelectionFields(const TWizRec &source, TWizRec &target)
{
    // memcpy must not be given overlapping ranges, so copying a record onto itself ends here.
    if (&source == &target)
        return;
    const TShortString<50> memo = target.PrintMemo;
    const uint32_t trend = target.TrendStream;
    const uint32_t summary = target.SummaryStream;
    // The copy goes by bytes up to SHOCKABS_NUM and so depends on the field order of TWizRec: a
    // field moved behind that member is no longer carried over, and a new one placed before it is
    // carried without further code.
    std::memcpy(static_cast<void *>(&target), static_cast<const void *>(&source), offsetof(TWizRec, SHOCKABS_NUM));
    target.PrintMemo = memo;
    target.TrendStream = trend;
    target.SummaryStream = summary;
}

bool FindValveByAPort(double &valveArea, TWizRec &work, bool forward, double aPortSize)
{
    return FindValve(TValveSearch::ByAPort,
                     QStringLiteral("TYPE_DIAMETER_A='C' and DIAMETER_A=") + FixSqlDecimals(SqlNumber(aPortSize)),
                     forward, valveArea, work);
}

bool FindValveByPortThread(const QString &threadType, double &valveArea, TWizRec &work, double aPortSize)
{
    QString quoted = threadType;
    // Quotes are doubled so that a quote within the thread type stays part of the filter's
    // literal: A'B becomes A''B.
    quoted.replace('\'', QStringLiteral("''"));
    return FindValve(TValveSearch::ByThread,
                     QStringLiteral("DIAMETER_A=") + FixSqlDecimals(SqlNumber(aPortSize))
                         + QStringLiteral(" and TYPE_DIAMETER_A='") + quoted + '\'',
                     true, valveArea, work);
}

bool FindTubeByOuterDiameter(double &tubeArea, TWizRec &work, double outerDiameter)
{
    TClientDataSet *list = TubeCandidates.get();
    if (!OpenCandidates(TubeCandidateSql, list))
        return false;
    const TWizRec before = work;
    bool found = false;
    try {
        list->SetFilter(QStringLiteral("TYPE_DIAMETER_OUT='F' and DIAMETER_OUT=")
                        + FixSqlDecimals(SqlNumber(outerDiameter)));
        list->SetFiltered(true);
        list->First();
        if (!list->Eof()) {
            // Only the first tube is tried: every candidate costs a run.
            const int id = list->FieldByName(QStringLiteral("ID")).AsInteger();
            const QString name = list->FieldByName(QStringLiteral("M_Name")).AsString();
            work.SelectTubeID = id;
            work.SelectTubeID2 = id;
            work.LOD_TUBE.Set(name);
            work.LOD_TUBE2.Set(name);
            work.SelectTubeDoutT.Set(list->FieldByName(QStringLiteral("TYPE_DIAMETER_OUT")).AsString());
            work.SelectTubeDout = list->FieldByName(QStringLiteral("DIAMETER_OUT")).AsFloat();
            const double area = TubeEffectiveArea(work, *list);
            found = PassesStrokeTimeCheck(work);
            // The area reaches the caller only after a pass, so the -1 set by SelectPartsForPorts
            // survives a failed try.
            if (found)
                tubeArea = area;
        }
    } catch (const std::exception &) {
        found = false;
    }
    EndList(*list);
    if (!found)
        work = before;
    return found;
}

// The tube goes first and is tried with the valve still in work; the valve search then runs with
// the new tube already entered. If a tube passes but no valve does, the result is false while work
// and tubeArea keep the new tube, so the caller must drop both, as SelectPartsForPorts does by
// copying only on success.
bool MatchTubeAndValveToPort(double &tubeArea, double &valveArea, TWizRec &work, double valveSize,
                             double portSize)
{
    const bool ok = Same(portSize, work.SelectTubeDout) || FindTubeByOuterDiameter(tubeArea, work, portSize);
    if (ok && !Same(portSize, valveSize))
        return FindValveByAPort(valveArea, work, true, portSize);
    return ok;
}

void SelectPartsForPorts()
{
    if (!GolbalCtrl)
        return;
    TWizRec &current = MyWizRec;
    QString portType;
    double portSize = 0;
    if (OpenQuerySql(TSqlText{QStringLiteral("SELECT TYPE_HEADPORT, SIZE_HEADPORT, TYPE_RODPORT, SIZE_RODPORT FROM "
                                             "M_CYLINDER WHERE ID=")
                                  + QString::number(current.SelectCylinderID),
                              {}})) {
        try {
            TClientDataSet &ds = *GolbalCtrl->QueryDataSet;
            ds.First();
            if (!ds.Eof()) {
                // Category C01 is judged by the head port, every other category by the rod port.
                const bool head = current.CYLINDER_CTG.Get() == QLatin1String("C01");
                portType = ds.FieldByName(head ? QStringLiteral("TYPE_HEADPORT") : QStringLiteral("TYPE_RODPORT"))
                               .AsString()
                               .trimmed();
                portSize =
                    ds.FieldByName(head ? QStringLiteral("SIZE_HEADPORT") : QStringLiteral("SIZE_RODPORT")).AsFloat();
            }
        } catch (const std::exception &) {
            // A cleared type differs from C, so after a failed read the port is handled as one
            // without a one-touch socket.
            portType.clear();
        }
    }
    QString valveType;
    double valveSize = 0;
    if (OpenQuerySql(TSqlText{QStringLiteral("SELECT TYPE_DIAMETER_A, DIAMETER_A FROM M_VALVE WHERE ID=")
                                  + QString::number(current.SelectValveID),
                              {}})) {
        try {
            TClientDataSet &ds = *GolbalCtrl->QueryDataSet;
            ds.First();
            if (!ds.Eof()) {
                valveType = ds.FieldByName(QStringLiteral("TYPE_DIAMETER_A")).AsString().trimmed();
                valveSize = ds.FieldByName(QStringLiteral("DIAMETER_A")).AsFloat();
            }
        } catch (const std::exception &) {
            valveType.clear();
        }
    }
    const double tubeSize = current.SelectTubeDout;
    const QString oneTouch = QStringLiteral("C");

    TWizRec work = current;
    // -1 marks a part that was not exchanged; only an area of 0 or more is written to
    // CalcResultRec at the end.
    double valveArea = -1;
    double tubeArea = -1;
    bool found = false;
    if (portType != oneTouch && valveType == oneTouch) {
        // The valve carries the one-touch socket.
        if (valveSize > tubeSize && !Same(valveSize, tubeSize))
            found = FindValveByAPort(valveArea, work, false, tubeSize);
        else if (valveSize < tubeSize && !Same(valveSize, tubeSize))
            found = FindTubeByOuterDiameter(tubeArea, work, valveSize);
        // If the reduction fails, the smaller part is enlarged instead: A port 10 and tube 8 now
        // look for a tube of 10, A port 6 and tube 8 for a valve with port 8, starting at the
        // first candidate.
        if (!found && !Same(valveSize, tubeSize)) {
            work = current;
            valveArea = tubeArea = -1;
            if (valveSize < tubeSize)
                found = FindValveByAPort(valveArea, work, true, tubeSize);
            else
                found = FindTubeByOuterDiameter(tubeArea, work, valveSize);
        }
    } else if (portType == oneTouch) {
        // The cylinder carries the one-touch socket.
        if (valveType != oneTouch)
            found = Same(portSize, tubeSize) || FindTubeByOuterDiameter(tubeArea, work, portSize);
        else
            found = (Same(portSize, tubeSize) && Same(portSize, valveSize))
                    || MatchTubeAndValveToPort(tubeArea, valveArea, work, valveSize, portSize);
    }
    // With a one-touch cylinder port whose size already matches, found is true without a search;
    // work then equals the record and both areas are still -1, so nothing changes.
    if (found) {
        CopySelectionFields(work, current);
        if (valveArea >= 0)
            CalcResultRec.Values[TCalcResultRec::ValveArea] = valveArea;
        if (tubeArea >= 0)
            CalcResultRec.Values[TCalcResultRec::TubeArea] = tubeArea;
    }

    MatchSpeedControllersToPorts(valveType, portType, portSize, valveSize);
    MatchQuickExhaustThreads(portType, portSize);
}

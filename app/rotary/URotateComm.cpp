/*
 * Judges catalogue actuators against one set of working conditions and turns the verdicts into
 * display texts. JudgeRotaryCandidates queries the catalogue with the current series filter, works
 * out loads, stop energy and torque, and on success replaces the calculated values, judged rows
 * and candidate dataset together. MarkRotaryCandidates then derives marks and comment codes, so it
 * needs a successful judgement first. RotaryResultRow comes last, adjusting a marked row and
 * formatting its cells. The stages share globals and pair a judged row with its dataset row by
 * position, so both must keep the same order.
 */
#include "URotateComm.h"

#include "UClientDataSet.h"
#include "UWrapCOMDM_ICOM.h"
#include "UCommUnit.h"
#include "UGolbalCtrl.h"
#include "UNumberText.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

TWizRec RotaryRecord;
std::vector<TRotaryJudgeRow> RotaryJudgeRows;
TRotaryCalcValues RotaryCalcValues;
// The filter text holds a "?" that RotarySeriesParams fills, so the two must change together.
QString RotarySeriesFilter;
QVariantList RotarySeriesParams;
// Set before the query runs, so after a failed query it holds the text of that attempt.
QString RotaryQueryText;

namespace {
// The catalogue formulas use these rounded constants.
constexpr double Pi = 3.14159;
constexpr double Gravity = 9.807;
constexpr double Rad = Pi / 180;

// The resistive torque lies over the two int32 fields after the flag.
constexpr size_t ResistTorqueOffset = offsetof(TWizRec, TorUnitNum);
// ResistTorque and SetResistTorque copy eight bytes across both fields; a gap between them would
// let the double run into something else.
static_assert(offsetof(TWizRec, TorUnitIndex) == ResistTorqueOffset + 4);

std::unique_ptr<TClientDataSet> &Candidates()
{
    static std::unique_ptr<TClientDataSet> set = std::make_unique<TClientDataSet>();
    return set;
}

// Reads a catalogue number, with null as 0, which the load and energy checks take as "no rating
// given". If the dataset has an ID column, the read is also reported under that row's ID.
double F(const TClientDataSet &d, const char *name)
{
    if (d.FindField(QStringLiteral("ID")))
        NoteCatalogueRead(QStringLiteral("M_ROTATECYL"), d.FieldByName(QStringLiteral("ID")).Value(), name);
    const QVariant v = d.FieldByName(QLatin1String(name)).Value();
    return v.isNull() ? 0.0 : v.toDouble();
}
// Rounds instead of truncating, so a code stored as 2.9999 reads as 3.
int I(const TClientDataSet &d, const char *name) { return int(std::lround(F(d, name))); }

// Picks the slot of the per-kind arrays that a row uses. An IN_I_A of 1 to 4 wins over both flags,
// and the hydro flag wins over the standard one.
int RowKind(int inIA, int hydro, int std)
{
    if (inIA >= 1 && inIA <= 4)
        return inIA;
    if (hydro == 1)
        return KindHydro;
    if (std == 1)
        return KindStd;
    return KindGeneral;
}
} // namespace

bool HasResistTorque(const TWizRec &rec) { return rec.TorType == 1; }
double ResistTorque(const TWizRec &rec)
{
    double v = 0;
    // The bytes are copied because the record declares two integers here, not a double; reading
    // through a cast pointer would break the aliasing rules.
    std::memcpy(&v, reinterpret_cast<const char *>(&rec) + ResistTorqueOffset, sizeof v);
    return v;
}
double ResistSafetyRate(const TWizRec &rec) { return rec.SafeAreaValue; }
// The torque and its rate are stored even when has is false, so readers must ask HasResistTorque
// before they use them.
void SetResistTorque(TWizRec &rec, bool has, double torque, double safetyRate)
{
    rec.TorType = has ? 1 : 0;
    std::memcpy(reinterpret_cast<char *>(&rec) + ResistTorqueOffset, &torque, sizeof torque);
    rec.SafeAreaValue = safetyRate;
}

// Resets the whole record by assigning a fresh one, so a field added later is cleared too unless
// it is saved and put back here. The four KAIDO fields start at 100, not at zero.
void ClearRotaryInput(TWizRec &rec)
{
    const TWizRec fresh{};
    // Fields a run or a file never reads keep their values.
    const uint32_t trendStream = rec.TrendStream;
    const uint32_t summaryStream = rec.SummaryStream;
    const auto keepName = rec.WriteFileName;
    rec = fresh;
    rec.TrendStream = trendStream;
    rec.SummaryStream = summaryStream;
    rec.WriteFileName = keepName;
    rec.KAIDO_SPDR = rec.KAIDO_SPDL = rec.KAIDO_QUICK = rec.KAIDO_SILENSER = 100;
}

// The pointer is valid until the next successful JudgeRotaryCandidates, which replaces the
// dataset; fetch it again after a run.
TClientDataSet *RotaryCandidates() { return Candidates().get(); }

QString RotaryCandidateSql(int areaProduct, const QString &seriesFilter)
{
    static const char *const regions[] = {"ASIA", "EUROPE", "SOUTHAMERICA", "NORTHAMERICA"};
    // An area outside the list takes the nearest end: 7 reads NORTHAMERICA, -1 reads ASIA. The
    // name goes into the text because SQL cannot bind a column name as a parameter.
    const char *region = regions[std::clamp(areaProduct, 0, 3)];
    QString sql = QStringLiteral("SELECT  A.*, B.SeriesMst FROM M_ROTATECYL A  INNER JOIN SeriesMst B ON "
                                 "B.UniID = A.SERIES_ID  WHERE (A.D_MODEL=1) AND B.%1>0")
                      .arg(QLatin1String(region));
    if (!seriesFilter.isEmpty())
        sql += QStringLiteral("  AND ") + seriesFilter;
    // This order becomes the order of the judged rows as well.
    sql += QStringLiteral(" ORDER BY  A.STD_ID_DISP,  A.SERIES_N_DISP,  A.TYPE_ID_DISP, A.CUSHON_T_DISP, A.D_GR");
    return sql;
}

// The four load helpers take degrees and drop the sign, so -30 and 30 load alike. Dividing by 1000
// turns millimetres into metres: 30 degrees, 100 mm and 2 kg give 0.5 * 2 * 100 * 9.807 / 1000 =
// 0.9807.
double SinLoadMoment(double a, double l, double m) { return std::fabs(std::sin(a * Rad)) * m * l * Gravity / 1000; }
double CosLoadMoment(double a, double l, double m) { return std::fabs(std::cos(a * Rad)) * m * l * Gravity / 1000; }
double SinLoadForce(double a, double m) { return std::fabs(std::sin(a * Rad)) * m * Gravity; }
double CosLoadForce(double a, double m) { return std::fabs(std::cos(a * Rad)) * m * Gravity; }

// Half inertia times the square of the end speed, which is pi / t90, twice the mean speed over 90
// degrees. With inertia 0.01 and 1 s this gives about 0.0493. A zero time yields 0 instead of a
// division by zero.
double RotaryStopEnergy(int kind, double inertia, double t90)
{
    if (t90 == 0)
        return 0;
    double w = Pi / t90;
    // The hydro kind halves the speed from 2 s on and holds it at pi / 10 from 5 s on, where pi /
    // (2 * 5) meets it without a jump. The standard kind stays at pi / 2 from 2 s on.
    if (kind == KindHydro)
        w = t90 >= 5 ? 0.314159 : t90 >= 2 ? Pi / (2 * t90) : Pi / t90;
    else if (kind == KindStd && t90 >= 2)
        w = 1.570795;
    return 0.5 * inertia * w * w;
}

// Finds the shortest time per 90 degrees whose stop energy stays within the rating. The result -1
// means no time can be given: hydro kind, a negative or NaN inertia, or no positive rating. Zero
// inertia needs no time at all.
double RotarySuggestTime(int kind, double inertia, double allowEnergy)
{
    if (kind == KindHydro || !(inertia >= 0))
        return -1;
    if (inertia == 0)
        return 0;
    // Written as a negated comparison so that NaN is refused along with zero and negative ratings.
    if (!(allowEnergy > 0))
        return -1;
    // Beyond 2 s a standard row's speed no longer falls with the time.
    if (kind == KindStd && RotaryStopEnergy(kind, inertia, 1e9) > allowEnergy)
        return -1;
    // The energy check's end speed pi / t, solved for t.
    const double t = Pi * std::sqrt(inertia / (2 * allowEnergy));
    if (!std::isfinite(t))
        return -1;
    // Rounded up to what the box shows; the check itself confirms it.
    const double scale = t < 10 ? 1000 : std::pow(10.0, 3 - std::floor(std::log10(t)));
    double k = std::ceil(t * scale);
    // The test uses a time a hair shorter than the rounded one, so a result exactly on the limit
    // still passes after small floating-point losses. At most three steps are added.
    for (int step = 0; step < 3 && RotaryStopEnergy(kind, inertia, k / scale * (1 - 1e-9)) > allowEnergy; ++step)
        ++k;
    return k / scale;
}

// Reads the torque at pressure p from the row's curve of up to ten points, or -1 when p is outside
// the row's range or below the first point. The points must rise in pressure for the search to
// work.
double RotaryOutputTorque(const TClientDataSet &d, double p)
{
    if (p < F(d, "MIN_PRESS") || p > F(d, "MAX_PRESS"))
        return -1;
    const int n = std::min(I(d, "TR_N"), 10);
    auto P = [&](int k) { return F(d, QStringLiteral("TR_P%1").arg(k).toLatin1().constData()); };
    auto T = [&](int k) { return F(d, QStringLiteral("TR_T%1").arg(k).toLatin1().constData()); };
    if (n < 1 || p < P(1))
        return -1;   // no point for this pressure: never a torque
    double t = T(1);
    if (p > P(1)) {
        t = T(n);   // above the last point: the last torque
        for (int k = 2; k <= n; ++k) {
            if (p < P(k)) {
                // Linear between neighbours: with 1 at 0.2 and 3 at 0.4, a pressure of 0.3 gives 1
                // + 2 * 0.1 / 0.2 = 2.
                t = T(k - 1) + (T(k) - T(k - 1)) * (p - P(k - 1)) / (P(k) - P(k - 1));
                break;
            }
        }
    }
    // The torque goes through its text form to take the row's TR_K_Dot format, so the judgement
    // uses the rounded figure. If the text does not parse, the unrounded torque stands.
    double rounded = t;
    if (!TryStrToFloat(FormatFloatOrExp(I(d, "TR_K_Dot"), t), rounded))
        rounded = t;
    return rounded;
}

// Judges each queried row and returns false when the input, the query or a column fails. Results
// are gathered in locals, so after a failure the previous rows, values and candidates remain a
// matching set.
bool JudgeRotaryCandidates(const TWizRec &rec)
{
    const bool rotating = rec.LoadType == 2;
    const double t = rec.STROKE_TIME, theta = rec.RotateAngle;
    // Both values become divisors below: the angle in the time per 90 degrees, the time in the
    // acceleration torque.
    if (rotating && (t <= 0 || theta == 0))
        return false;
    if (!GolbalCtrl)
        return false;
    RotaryQueryText = RotaryCandidateSql(GolbalCtrl->AreaProduct, RotarySeriesFilter);
    if (!GolbalCtrl->OpenQuery(RotaryQueryText, RotarySeriesParams))
        return false;
    auto copy = std::make_unique<TClientDataSet>();
    try {
        copy->SetData(GolbalCtrl->QueryDataSet->Data());
    } catch (...) {
        return false;
    }
    TClientDataSet &d = *copy;

    const double T = rec.TEMPERRURE, P = rec.PRESSUE, I0 = rec.InertiaMoment, W = rec.WEIGHT;
    const double A = rec.ANGLE, La = rec.DisLa, Lb = rec.DisLb;
    // Speed is judged as seconds per 90 degrees: 180 degrees in 0.5 s gives 0.25.
    const double t90 = rotating ? t / theta * 90 : 0;

    TRotaryCalcValues cv;
    // Level and upright mountings have their own branches because the rounded Pi leaves a small
    // cosine at 90 degrees, which would show up as a stray radial load. Beyond 90 degrees either
    // way no branch applies and the loads keep their initial values.
    if (A == 0) {
        cv.M = CosLoadMoment(A, Lb, W);
        cv.Fr = CosLoadForce(A, W);
    } else if (A == 90 || A == -90) {
        cv.M = SinLoadMoment(A, La, W);
        (A > 0 ? cv.Fsa : cv.Fsb) = SinLoadForce(A, W);
    } else if (A > -90 && A < 90) {
        cv.M = SinLoadMoment(A, La, W) + CosLoadMoment(A, Lb, W);
        cv.Fr = CosLoadForce(A, W);
        (A > 0 ? cv.Fsa : cv.Fsb) = SinLoadForce(A, W);
    }
    const double Tg = rec.ISConsistent == 1 && A > -90 && A < 90
                          ? std::fabs(std::cos(A * Rad)) * W * La * Gravity / 1000 : 0;
    const double Tf = rec.HaveFriction == 1
                          ? std::fabs(std::sin(A * Rad)) * Gravity * rec.MotionMass * rec.DistanceL * rec.CFT_STA / 1000 : 0;
    const double staticTorque = rec.POWER * rec.DistanceL / 1000;

    std::vector<TRotaryJudgeRow> rows;
    rows.reserve(size_t(d.RecordCount()));
    try {
        for (d.First(); !d.Eof(); d.Next()) {
            TRotaryJudgeRow r;
            r.ID = I(d, "ID");
            const int hydro = I(d, "HYDRO_T"), std = I(d, "T_STD"), inIA = I(d, "IN_I_A");
            const double inI = F(d, "IN_I");
            const int kind = RowKind(inIA, hydro, std);
            // The limits themselves are allowed; a row fails only when the condition lies outside
            // them.
            r.TempNG = F(d, "MAX_TEMP") < T || F(d, "MIN_TEMP") > T;
            r.PressNG = F(d, "MAX_PRESS") < P || F(d, "MIN_PRESS") > P;
            r.OutputTorque = RotaryOutputTorque(d, P);
            if (rotating) {
                // Despite their names, MAX_V and MIN_V are compared with seconds per 90 degrees,
                // so a larger figure is a slower swing.
                r.SpeedNG = F(d, "MAX_V") < t90 || F(d, "MIN_V") > t90;
                r.AllowEnergy = rec.StopAgency == 0 ? F(d, "ENE1")
                                : rec.StopAgency == 1 ? F(d, "ENE3") : rec.StopAgency == 2 ? F(d, "ENE2") : 0;
                // These kinds carry an inertia of their own, IN_I, which is stopped and
                // accelerated together with the load.
                const double J = (kind >= 1 && kind <= 4) ? inI + I0 : I0;
                if (r.AllowEnergy == 0) {
                    // State 2 means no rating for this way of stopping, so no energy is worked
                    // out; marking treats state 1 alone as a failure.
                    r.EnergyState = 2;
                } else {
                    const double E = RotaryStopEnergy(kind, J, t90);
                    // There is one slot per kind, so a later row of the same kind overwrites it.
                    // The row's own verdict is kept in EnergyState.
                    cv.Energy[kind] = E;
                    r.EnergyState = E > r.AllowEnergy ? 1 : 0;
                }
                // A rating of 0 counts as no limit, so each check first asks whether the rating is
                // there.
                r.LoadNG = (F(d, "MOM") != 0 && F(d, "MOM") < cv.M) || (F(d, "RAD_L") != 0 && F(d, "RAD_L") < cv.Fr)
                           || (F(d, "THR_A_L") != 0 && F(d, "THR_A_L") < cv.Fsa)
                           || (F(d, "THR_B_L") != 0 && F(d, "THR_B_L") < cv.Fsb);
                // Acceleration over the row's own time: the damped kinds
                // accelerate over a shorter part of a slow swing.
                double ta = t;
                // The time is capped where the damped speed levels off: theta / 18 is 5 s per 90
                // degrees and theta / 45 is 2 s. A standard row turning 180 degrees in 6 s is thus
                // reckoned with 4 s.
                if (kind == KindHydro && t90 >= 5)
                    ta = theta / 18;
                else if (kind == KindStd && t90 >= 2)
                    ta = theta / 45;
                // Inertia times the angular acceleration 2 * theta / ta², with theta in radians.
                // Inertia 0.01 over 180 degrees in 1 s gives about 0.0628, which counts tenfold in
                // the sum below.
                const double Ta = J * 2 * theta * Pi / (180 * ta * ta);
                double treq = Tf * rec.SecurityRate + 5 * Tg + 10 * Ta;
                if (HasResistTorque(rec))
                    treq += ResistTorque(rec) * ResistSafetyRate(rec);
                r.RequiredTorque = treq;
                cv.RequiredTorque[kind] = treq;
                r.TorqueNG = treq > r.OutputTorque;
                // An off-centre load leaves only the torques of the row's
                // own type standing (what "Select type" compares with).
                if (rec.ISConsistent == 1) {
                    double &general = cv.RequiredTorque[KindGeneral], &standard = cv.RequiredTorque[KindStd],
                           &hydro = cv.RequiredTorque[KindHydro];
                    // The row's own torque and verdict are already stored, so this clears just the
                    // shared slots. A slot at 0 is skipped by ApplyTypeSelection and shown as a
                    // dash by RotaryCalcTexts.
                    switch (std) {
                    case 0: standard = hydro = 0; break;
                    case 1: general = hydro = 0; break;
                    case 2: general = standard = hydro = 0; break;
                    case 3: general = standard = 0; break;
                    default: break;
                    }
                }

                if (kind != KindHydro) {
                    bool none = false;
                    if (r.AllowEnergy != 0) {
                        // A negative answer means no time would do; it is noted in none first,
                        // because the clamp to 0 would hide it.
                        r.SuggestTime = RotarySuggestTime(kind, J, r.AllowEnergy);
                        none = r.SuggestTime < 0;
                        r.SuggestTime = std::max(r.SuggestTime, 0.0);
                    }
                    if (none || r.SuggestTime > F(d, "MAX_V")) {
                        r.SuggestOK = 0;
                    } else {
                        r.SuggestOK = 1;
                        // A suggestion below the row's fastest time is raised to it: 0.05 with a
                        // MIN_V of 0.2 becomes 0.2.
                        r.SuggestTime = std::max(r.SuggestTime, F(d, "MIN_V"));
                    }
                }
            } else {
                r.RequiredTorque = staticTorque;
                r.TorqueNG = staticTorque > r.OutputTorque;
            }
            rows.push_back(r);
        }
    } catch (...) {
        return false;   // a column missing from the catalogue
    }
    // A static load needs the same torque whatever the kind, and this also fills the slots when no
    // row was found.
    if (!rotating)
        std::fill(std::begin(cv.RequiredTorque), std::end(cv.RequiredTorque), staticTorque);
    cv.TimePer90 = t90;
    // Published together after the last step that can fail, so rows and dataset stay in step.
    RotaryCalcValues = cv;
    RotaryJudgeRows = std::move(rows);
    Candidates() = std::move(copy);
    return true;
}

// Turns the verdicts of the last judgement into marks and one comment code per row. Pass the
// record that was judged, since the load type, angle and way of stopping are read again here.
bool MarkRotaryCandidates(const TWizRec &rec)
{
    TClientDataSet &d = *RotaryCandidates();
    const bool rotating = rec.LoadType == 2;
    const double theta = rec.RotateAngle;
    size_t i = 0;
    for (d.First(); !d.Eof() && i < RotaryJudgeRows.size(); d.Next(), ++i) {
        TRotaryJudgeRow &r = RotaryJudgeRows[i];
        // Cleared first because some branches below leave marks unset, and a repeated call must
        // not keep old ones.
        r.SpeedMark = r.EnergyMark = r.LoadMark = r.TorqueMark = r.CommentCode = 0;
        const int ng = r.TorqueNG ? MarkFailed : MarkPassed;
        const int energy = r.EnergyState == 1 ? MarkFailed : MarkPassed;
        const int load = r.LoadNG ? MarkFailed : MarkPassed;
        const bool e1 = r.EnergyState == 1;
        if (!rotating) {
            r.TorqueMark = ng;
            // The first match wins, with temperature and pressure together ahead of either alone,
            // then torque; 13 remains when nothing failed.
            r.CommentCode = r.TempNG && r.PressNG ? 11 : r.TempNG ? 8 : r.PressNG ? 7 : r.TorqueNG ? 5 : 13;
            continue;
        }
        if (r.SpeedNG || r.TorqueNG) {
            r.SpeedMark = r.SpeedNG ? MarkFailed : MarkPassed;
            r.TorqueMark = ng;
            r.EnergyMark = energy;
            r.LoadMark = load;
            // Speed or torque failure outranks energy and load in the comment, though the angle,
            // temperature and pressure checks below may still replace it.
            r.CommentCode = 5;
        } else {
            r.SpeedMark = MarkPassed;
            r.TorqueMark = MarkPassed;
            const bool outer = rec.OutInement == 1;
            if (rec.StopAgency == 0) {
                r.EnergyMark = energy;
                if (!r.LoadNG) {
                    r.LoadMark = MarkPassed;
                    r.CommentCode = e1 ? 2 : outer ? 12 : 13;
                } else {
                    r.LoadMark = outer ? MarkBlank : MarkFailed;
                    r.CommentCode = e1 ? 4 : 3;
                }
            } else if (rec.StopAgency == 1 || rec.StopAgency == 2) {
                const int c = I(d, rec.StopAgency == 1 ? "ENE_T2" : "ENE_T3");
                // The catalogue code steers the comment. With c = 1, a failed load, no outer flag
                // and energy in order, the result is 3; with the energy failed too it is 4. A code
                // outside 1 to 7 leaves the energy and load marks at 0.
                if (c >= 1 && c <= 7) {
                    r.EnergyMark = energy;
                    r.LoadMark = r.LoadNG ? MarkFailed : MarkPassed;
                    if (c == 3 || c == 5 || c == 7)
                        r.CommentCode = 0;
                    else if (c == 1)
                        r.CommentCode = !r.LoadNG || outer ? (e1 ? 2 : 13) : (e1 ? 4 : 3);
                    else if (!r.LoadNG)
                        r.CommentCode = 2;
                    else if (outer)
                        r.CommentCode = c == 6 && e1 ? 4 : 2;
                    else
                        r.CommentCode = 4;
                }
            }
        }
        // Either range may hold the angle. An empty second range reads as 0 to 0 and matches just
        // angle 0, which a rotating judgement refuses.
        const bool angleOk = (F(d, "MIN_ANGLE") <= theta && theta <= F(d, "MAX_ANGLE"))
                             || (F(d, "MIN_ANGLE2") <= theta && theta <= F(d, "MAX_ANGLE2"));
        // These codes replace whatever was chosen above, so this block has to follow the mark
        // logic.
        if (r.TempNG && r.PressNG)
            r.CommentCode = angleOk ? 11 : 12;
        else if (r.TempNG)
            r.CommentCode = angleOk ? 8 : 10;
        else if (r.PressNG)
            r.CommentCode = angleOk ? 7 : 9;
        else if (!angleOk)
            r.CommentCode = 6;
        // Must stay last: for these series and cushion codes it clears the comment even when a
        // temperature, pressure or angle code was just set.
        if (rec.StopAgency >= 1) {
            const QString series = d.FieldByName(QStringLiteral("SERIES_ID")).AsString();
            const int cushion = I(d, "CUSHON_T");
            if (((series == QLatin1String("L0-000008") || series == QLatin1String("L0-000010")) && cushion == 2)
                || ((series == QLatin1String("L0-000011") || series == QLatin1String("L0-000012"))
                    && (cushion == 5 || cushion == 9 || cushion == 10))) {
                r.EnergyMark = 0;
                r.CommentCode = 0;
            }
        }
    }
    return true;
}

// Takes the load out of the verdict: 4 drops to the energy comment 2, and 3 becomes 13. Applying
// it again changes nothing, which matters because RotaryResultRow works on the stored row.
void ApplyOuterGuide(TRotaryJudgeRow &row)
{
    if (row.CommentCode == 4)
        row.CommentCode = 2;
    else if (row.CommentCode == 3)
        row.CommentCode = 13;
    if (row.LoadMark == MarkPassed || row.LoadMark == MarkFailed)
        row.LoadMark = MarkBlank;
}

void ApplyTypeSelection(TRotaryJudgeRow &row, double shownTorque)
{
    for (double req : RotaryCalcValues.RequiredTorque)
        if (req != 0 && shownTorque < req)
            row.TorqueMark = MarkFailed;
}

// Builds the type filter, where a negative argument means that choice is open. The outer brackets
// keep an "or" pair together when more conditions are joined with AND.
QString RotaryTypeCondition(int driveFilter, int speedFilter)
{
    if (driveFilter < 0 && speedFilter < 0)
        return QString();
    // Maps the two choices to STD_ID: speed 1 gives 0 and 1, speed 0 gives 2 and 3, with drive as
    // the lower bit. Drive 1 with speed 0 is 3.
    auto id = [](int drive, int speed) { return QStringLiteral("(A.STD_ID=%1)").arg(2 * (1 - speed) + drive); };
    if (driveFilter >= 0 && speedFilter >= 0)
        return id(driveFilter, speedFilter);
    if (driveFilter < 0)
        return QStringLiteral("(%1 or %2)").arg(id(0, speedFilter), id(1, speedFilter));
    return QStringLiteral("(%1 or %2)").arg(id(driveFilter, 0), id(driveFilter, 1));
}

void SetRotarySeriesCondition(const QString &seriesUniId)
{
    RotarySeriesFilter = QStringLiteral("(A.SERIES_ID =?)");
    RotarySeriesParams = {seriesUniId};
}

int RotaryGuidePicture(bool allType, bool driveOn, bool speedOn, int driveRow, int speedRow)
{
    if (allType)
        return 1;
    if (driveOn && !speedOn)
        return driveRow == 0 ? 4 : 7;
    if (driveOn && speedOn)
        return driveRow == 0 ? (speedRow == 0 ? 3 : 2) : (speedRow == 0 ? 6 : 5);
    if (speedOn)
        return speedRow == 0 ? 13 : 12;
    return 0;
}

// Puts a carriage return between the "#" pieces and drops blank ones at the start: "#A#B" becomes
// A, return, B. Blank pieces further in stay as empty lines, and a text of nothing but "#" comes
// back unchanged.
QString SplitHashLines(const QString &text)
{
    QString result;
    for (const QString &piece : text.split('#')) {
        if (result.trimmed().isEmpty())
            result = piece;
        else
            result += '\r' + piece;
    }
    return result.isEmpty() ? text : result;
}

int CountHashMarks(const QString &text) { return int(text.count('#')); }

// Formats one candidate and copies its codes. The row is changed in place by the guide and type
// adjustments, so it must be marked beforehand.
TRotaryResultRow RotaryResultRow(const TClientDataSet &d, TRotaryJudgeRow &row, const TWizRec &rec,
                                 bool typeSelection)
{
    TRotaryResultRow out;
    const bool rotating = rec.LoadType == 2;
    const QString series = d.FieldByName(QStringLiteral("SERIES_ID")).AsString();
    const double size = F(d, "SIZE");
    out.Cells[5] = size == 5 ? QStringLiteral("05") : FloatToStr(size);
    const char *loads[] = {"THR_A_L", "THR_B_L", "RAD_L", "MOM"};
    for (int c = 0; c < 4; ++c) {
        const double v = F(d, loads[c]);
        out.Cells[6 + c] = !rotating || v == 0 ? QStringLiteral("-") : FloatToStr(v);
    }
    out.Cells[10] = row.OutputTorque == -1 ? QStringLiteral("-") : FormatFloatOrDash(3, row.OutputTorque);
    out.Cells[11] = FloatToStr(F(d, "MIN_PRESS"));
    out.Cells[12] = FloatToStr(F(d, "MAX_PRESS"));
    out.Cells[13] = FloatToStr(F(d, "MIN_V"));
    out.Cells[14] = FloatToStr(F(d, "MAX_V"));
    if (!rotating || row.AllowEnergy == 0)
        out.Cells[15] = rotating && series == QLatin1String("L0-000002") && rec.StopAgency != 1
                            ? FloatToStr(0) : QStringLiteral("-");
    else
        out.Cells[15] = FloatToStr(row.AllowEnergy);
    if (rec.OutGuideway == 1)
        ApplyOuterGuide(row);
    // Works on the displayed torque; a dash does not parse and counts as 0, so a nonzero
    // requirement then fails the row. It runs before the codes are copied, or the failure would
    // not be seen.
    if (typeSelection) {
        double shown = 0;
        if (!TryStrToFloat(out.Cells[10], shown))
            shown = 0;
        ApplyTypeSelection(row, shown);
    }
    out.Codes[0] = row.LoadMark;
    out.Codes[1] = row.TorqueMark;
    out.Codes[2] = row.SpeedMark;
    out.Codes[3] = row.EnergyMark;
    out.Codes[4] = row.CommentCode;
    // These two series show their rating, even 0, when StopAgency is 0. Otherwise the energy cell
    // is a dash and the energy and comment codes become -1.
    if (series == QLatin1String("L0-000002") || series == QLatin1String("L0-000005")) {
        if (rec.StopAgency == 0) {
            out.Cells[15] = FloatToStr(row.AllowEnergy);
        } else {
            out.Cells[15] = QStringLiteral("-");
            out.Codes[3] = out.Codes[4] = -1;
        }
    }
    // Repeated for static loads because the series branch above may have written a number into
    // this cell.
    if (!rotating)
        out.Cells[15] = QStringLiteral("-");
    out.Cells[21] = QString::number(row.ID);
    return out;
}

// Shows the general kind's torque and energy, with 0 as a dash. A static load has just the torque,
// so the other texts are dashes.
TRotaryCalcTexts RotaryCalcTexts(const TRotaryCalcValues &v, bool staticLoad)
{
    auto fixed = [](double x, int p, int d) { return FloatToStrF(x, ffFixed, p, d); };
    const QString none = QStringLiteral("-");
    TRotaryCalcTexts t;
    const double general = v.RequiredTorque[KindGeneral];
    t.RequiredTorque = general == 0 ? none : fixed(general, 4, 3);
    if (staticLoad) {
        t.TimePer90 = t.Energy = t.Fsa = t.Fsb = t.Fr = t.M = none;
        return t;
    }
    t.TimePer90 = fixed(v.TimePer90, 4, 2);
    t.Energy = v.Energy[KindGeneral] == 0 ? none : fixed(v.Energy[KindGeneral], 8, 6);
    t.Fsa = fixed(v.Fsa, 4, 2);
    t.Fsb = fixed(v.Fsb, 4, 2);
    t.Fr = fixed(v.Fr, 4, 2);
    t.M = fixed(v.M, 4, 2);
    return t;
}

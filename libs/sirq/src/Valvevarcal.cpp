/*
 * Turns the input records into the constants a run starts from: path areas and ratios, chamber
 * areas and volumes, tube segments, manifold passages and a check that each active cylinder can
 * move. The steps share the records and write their results in place, so their order matters. The
 * valve exhaust paths feed the tubes' valve ends, the cylinder constants supply the pressure for
 * paths and start check, the bore caps trim the composed port paths, and the start check needs the
 * finished areas.
 */
#include "Valvevarcal.h"

#include <algorithm>
#include <cmath>

namespace sirq {

TSirqRecords RecordsOf(TSirqData &data)
{
    return {data.C, data.T, data.VLV, data.SPC, data.QEV, data.SIL, &data.MAN,
            &data.RUN, &data.VEN, &data.OUT};
}

// Returns 1 whatever the steps return, so a step that gives 0 does not stop the ones after it.
int ValveVarCal(const TSirqRecords &r)
{
    if (r.RUN->tubeFlag == 1)
        ValveExhaustPaths(r);
    const int cylCount = CylCount(r.RUN);
    for (int i = 0; i < cylCount; ++i) {
        if (!IsActive(r.C[i]))
            continue;
        CylinderConstants(i, r.C, r.T, r.VLV, r.RUN);
        PathsByDirection(i, r);
        CylinderAreas(i, r.C, r.VEN);
        BoreCaps(i, r.C, r.T);
    }
    if (r.RUN->tubeFlag == 1)
        TubeSetup(r);
    if (r.RUN->manifoldFlag == 1)
        ManifoldPaths(r);
    CylinderStartCheck(r.C, r.RUN, r.OUT);
    return 1;
}

// Stores each valve's exhaust restriction, with the silencer in series for kinds 1 and 3 unless it
// is built in. A failed composition returns at once, so that valve and the later ones keep their
// former values. A valve counts as active when the cylinder of the same index is.
int ValveExhaustPaths(const TSirqRecords &r)
{
    const int valveCount = ValveCount(r.RUN);
    for (int v = 0; v < valveCount; ++v) {
        if (!IsActive(r.C[v]))
            continue;
        TSirqValve &valve = r.VLV[v];
        double se = valve.A_AEA;
        double b = valve.b_AEA;
        if ((valve.kind == 1 || valve.kind == 3) && valve.silencerBuiltIn == 0.0) {
            const TSirqSilencer &sil = r.SIL[v];
            if (!SeriesComposeCb(r.VEN, r.OUT, valve.A_AEA, valve.b_AEA, sil.A * sil.opening, sil.b,
                                 se, b))
                return 0;
        }
        valve.Se_exh = se;
        valve.b_exh = b;
    }
    return 1;
}

int CylinderConstants(int i, TSirqCylinder *C, const TSirqTube *T, const TSirqValve *VLV,
                      const TSirqRunInput *RUN)
{
    TSirqCylinder &c = C[i];
    const int kind = c.kind;
    const double L = c.L;
    // The spring force grows from LOAD_INST at rest to CONST_SPRING at full stroke: 10 and 30 over
    // a stroke of 0.1 give a rate of 200. The test on L avoids a division by zero, and kinds
    // without a spring get 0.
    c.springRate = (kind == 3 || kind == 4) && L != 0.0 ? (c.CONST_SPRING - c.LOAD_INST) / L : 0.0;
    // A positive sign means the spring opposes extension, a negative one that it drives it; the
    // start check relies on this.
    c.springSign = kind == 3 ? 1.0 : (kind == 4 ? -1.0 : 0.0);
    // The factor 1000 converts the stroke to the unit of massRodPerMm, so a stroke of 0.2 counts
    // as 200.
    c.M = c.massRodPerMm * L * 1000.0 + c.massPiston + c.loadMass;
    c.F_ext = (c.useCode == 1 || c.useCode == 3) ? c.extForce : 0.0;
    c.angle = c.angleDeg * kPi / 180.0;
    const int vk = VLV[i].kind;
    c.P_supply = Pick(RUN->manifoldFlag == 1 && (vk == 1 || vk == 4), VLV[i].P_supply, RUN->supplyPressure);
    c.tubeLengthSum = T[2 * i][0].length + T[2 * i + 1][0].length;
    return 1;
}

namespace {

struct TRestriction {
    double Se = 0.0;
    double b = 0.0;
};

// One port path of a cylinder side, composed from its port restriction and
// the element between tube and port that the piping pattern names.
struct TPathResult {
    bool ok = true;
    TRestriction path;
    int quick = 0;
};

TPathResult ComposePath(const TSirqRecords &r, int pattern, bool supply, TRestriction port,
                        const TSirqSpeedController &sc, const TSirqQuickExhaust &qe)
{
    TPathResult out;
    out.path = port;
    // Patterns outside 2 to 6 are valid input and leave the bare port restriction as the path.
    if (pattern < 2 || pattern > 6)
        return out;  // no element between tube and port
    TRestriction e;
    if (supply) {
        // Pattern 2 throttles the supply and lets the exhaust pass freely, pattern 3 does the
        // reverse and pattern 4 throttles both ways. Pattern 6 puts a speed controller and a quick
        // exhaust in series before the port is added.
        switch (pattern) {
        case 2:
        case 4: e = {sc.A_ctl * sc.opening, sc.b_ctl}; break;
        case 3: e = {sc.A_free, sc.b_free}; break;
        case 5: e = {qe.A_in, qe.b_in}; break;
        case 6:
            if (!SeriesComposeCb(r.VEN, r.OUT, sc.A_ctl, sc.b_ctl, qe.A_in, qe.b_in, e.Se, e.b)) {
                out.ok = false;
                return out;
            }
            break;
        }
    } else {
        switch (pattern) {
        case 2: e = {sc.A_free, sc.b_free}; break;
        case 3:
        case 4: e = {sc.A_ctl * sc.opening, sc.b_ctl}; break;
        case 5:
        case 6: e = {qe.A_exh * qe.opening, qe.b_exh}; out.quick = 1; break;
        }
    }
    // The composition takes its restrictions in flow order: supply air meets the element before
    // the port, exhaust air the port before the element.
    const TRestriction up = supply ? e : port;
    const TRestriction down = supply ? port : e;
    if (!SeriesComposeCb(r.VEN, r.OUT, up.Se, up.b, down.Se, down.b, out.path.Se, out.path.b))
        out.ok = false;
    return out;
}

// Cushion restriction of one side; false when the model switches are unknown.
bool CushionRestriction(const TSirqCylinder &c, const TSirqCalcPara *VEN, bool head, bool supply,
                        TRestriction &out)
{
    const double ring = Pick(head, c.ringDH, c.ringDR);
    const double cush = Pick(head, c.A_cushH, c.A_cushR);
    const double cush2 = Pick(head, c.A_cush2H, c.A_cush2R);
    const double bCush = Pick(head, c.b_cushH, c.b_cushR);
    const int model = c.cushion;
    const int choke = c.choke;
    // Leaves before out is written, so the caller's preset values survive an unknown switch.
    if (model < 0 || model > 2 || choke < 0 || choke > 1)
        return false;
    // On supply, model 1 adds the ring's circumference times k_Secc to the cushion area, and model
    // 2 adds the second area; on exhaust the cushion area acts alone.
    if (model == 1)
        out = {supply ? kPi * ring * VEN->k_Secc + cush : cush, bCush};
    else if (model == 2)
        out = {supply ? cush + cush2 : cush, bCush};
    // Has to come after the models, since a choke replaces whatever restriction they gave.
    if (choke == 1)
        out = {Pick(head, c.Se_cho_h, c.Se_cho_r), kDefaultB};
    return true;
}

// Port path and cushion restriction of one side that has a port; rec is the
// speed-controller and quick-exhaust record the path uses.
int SidePaths(const TSirqRecords &r, TSirqCylinder &c, bool head, bool supply, int rec)
{
    TRestriction port;
    if (head)
        port = supply ? TRestriction{c.A_inH, c.b_inH} : TRestriction{c.A_outH, c.b_outH};
    else
        port = supply ? TRestriction{c.A_inR, c.b_inR} : TRestriction{c.A_outR, c.b_outR};
    const int pattern = PickInt(head, c.patternH, c.patternR);
    const TPathResult p = ComposePath(r, pattern, supply, port, r.SPC[rec], r.QEV[rec]);
    // Preset with the stored values, so that writing it back after a failure changes nothing.
    TRestriction cush = head ? TRestriction{c.Se_hc, c.b_hc} : TRestriction{c.Se_rc, c.b_rc};
    const bool cushionOk = CushionRestriction(c, r.VEN, head, supply, cush);
    const int quick = supply ? 0 : p.quick;
    if (head) {
        // A failed composition keeps the old path, while the cushion values are stored either way.
        // The path goes into two sets of fields, and BoreCaps later lowers both together.
        if (p.ok) {
            c.Se_h = p.path.Se;
            c.b_h = p.path.b;
            c.Se_h0 = p.path.Se;
            c.b_h0 = p.path.b;
            c.Nquk_h = quick;
        }
        c.Se_hc = cush.Se;
        c.b_hc = cush.b;
    } else {
        if (p.ok) {
            c.Se_r = p.path.Se;
            c.b_r = p.path.b;
            c.Se_r0 = p.path.Se;
            c.b_r0 = p.path.b;
            c.Nquk_r = quick;
        }
        c.Se_rc = cush.Se;
        c.b_rc = cush.b;
    }
    return p.ok && cushionOk ? 1 : 0;
}

} // namespace

// Sets start position, pressures and both sides' paths for the stroke direction. When extending,
// the head side starts at atmosphere and heads for supply pressure, while the rod side starts at
// supply pressure and vents; kind 3 has its rod side at atmosphere from the start. Any direction
// but 1 or -1 returns 1 with nothing changed.
int PathsByDirection(int i, const TSirqRecords &r)
{
    TSirqCylinder &c = r.C[i];
    const int dir = c.dir;
    if (dir != 1 && dir != -1)
        return 1;
    const int kind = c.kind;
    const double pSupply = c.P_supply;
    const bool manifold = r.RUN->manifoldFlag == 1;
    const bool extend = dir == 1;
    c.x0 = extend ? 0.0 : c.L;
    c.sgn_h = extend ? 1 : -1;
    c.P_h_lim = extend ? pSupply : kPatm;
    c.sgn_r = extend ? -1 : 1;
    c.P_r_lim = extend ? kPatm : pSupply;
    if (extend) {
        c.P_h_ini = kPatm;
        c.P_r_ini = kind == 3 ? kPatm : pSupply;
    } else {
        c.P_h_ini = kind == 4 ? kPatm : pSupply;
        c.P_r_ini = kPatm;
    }

    int result = 1;
    if (kind == 1 || kind == 2 || kind == 3) {
        // Head supply uses the second record; head exhaust the first, or the
        // second on a manifold.
        const int rec = extend || manifold ? 2 * i + 1 : 2 * i;
        result = SidePaths(r, c, true, extend, rec) ? result : 0;
    }
    if (kind == 1 || kind == 2 || kind == 4) {
        const int rec = extend ? 2 * i : 2 * i + 1;
        // The rod side is supplied when the head side exhausts, hence the inverted flag. Without a
        // manifold the supplied side uses record 2i + 1 and the exhausting side 2i in both
        // directions, so cylinder 2 takes records 5 and 4.
        result = SidePaths(r, c, false, !extend, rec) ? result : 0;
    }
    return result;
}

int CylinderAreas(int i, TSirqCylinder *C, const TSirqCalcPara *VEN)
{
    TSirqCylinder &c = C[i];
    const double aD = CircleArea(c.D);
    const double ad = CircleArea(c.d);
    const double aDh = CircleArea(c.ringDH);
    const double aDr = CircleArea(c.ringDR);
    const int kind = c.kind;
    double Ah = aD, Ahc = 0.0, Ar = aD - ad, Arc = 0.0;
    double V0hc = 0.0, V0rc = 0.0;
    int calcH = 1, calcR = 1;
    if (kind == 1 || kind == 2) {
        // Kind 2 loses the rod's cross-section on the head side too, which makes its two main
        // areas equal.
        const double headMain = kind == 1 ? aD : aD - ad;
        // With a choke, the main and cushion chambers each get the full side area. With cushion
        // model 1 they split it instead: aDh and aD - aDh add up to the bore area again.
        if (c.choke == 1) {
            Ah = headMain;
            Ahc = headMain;
            Ar = aD - ad;
            Arc = aD - ad;
        } else if (c.cushion == 1) {
            Ah = kind == 1 ? aDh : aDh - ad;
            Ahc = aD - aDh;
            Ar = aDr - ad;
            Arc = aD - aDr;
            V0hc = VEN->K_Vmc * Ahc;
            V0rc = VEN->K_Vmc * Arc;
        } else {
            Ah = headMain;
            Ar = aD - ad;
        }
    } else if (kind == 3) {
        calcR = 0;
    } else {
        calcH = 0;
    }
    c.A_h = Ah;
    c.A_hc = Ahc;
    c.A_r = Ar;
    c.A_rc = Arc;
    c.V0_hc = V0hc;
    c.V0_rc = V0rc;
    c.calORnocal_h = calcH;
    c.calORnocal_r = calcR;

    const int dir = c.dir;
    // The areas are already stored here, but the dead volumes keep their old values for an unknown
    // direction.
    if (dir != 1 && dir != -1)
        return 0;
    // The supplied side is scaled by volCoefExt and the exhausting side by volCoefRet, whichever
    // way the piston moves.
    const double fh = Pick(dir == 1, VEN->volCoefExt, VEN->volCoefRet);
    const double fr = Pick(dir == 1, VEN->volCoefRet, VEN->volCoefExt);
    c.V0_h = MaxOf(VEN->K_Vmh * Ah, c.deadH) * fh;
    c.V0_r = MaxOf(VEN->K_Vmr * Ar, c.deadR) * fr;
    // Needs the V0_h and V0_r just computed, and replaces the zero cushion volumes set above.
    if (c.choke == 1) {
        c.V0_hc = c.V0_h;
        c.V0_rc = c.V0_r;
    }
    return 1;
}

// Limits each port path to 0.2 times the bore area of its tube; 0.7853975 stands for pi / 4. A
// bore of 0.004 gives about 2.51e-6. A side whose tube index is not valid keeps its path uncapped.
int BoreCaps(int i, TSirqCylinder *C, const TSirqTube *T)
{
    TSirqCylinder &c = C[i];
    const int kind = c.kind;
    if ((kind == 1 || kind == 2 || kind == 3) && IsTubeIndex(c.tubeH)) {
        const double d = T[c.tubeH][0].d;
        const double sMax = 0.2 * 0.7853975 * d * d;
        if (sMax <= c.Se_h) {
            c.Se_h = sMax;
            c.Se_h0 = sMax;
        }
    }
    if ((kind == 1 || kind == 2 || kind == 4) && IsTubeIndex(c.tubeR)) {
        const double d = T[c.tubeR][0].d;
        const double sMax = 0.2 * 0.7853975 * d * d;
        if (sMax <= c.Se_r) {
            c.Se_r = sMax;
            c.Se_r0 = sMax;
        }
    }
    return 1;
}

// Looks up the target segment length, with each limit belonging to the lower class: a stroke of
// 0.3 and 6.0 of tube give row 1 and column 2, hence 0.4.
double SegmentLengthTable(double stroke, double tubeLength)
{
    static const double table[4][5] = {
        {0.1, 0.2, 0.4, 0.6, 0.8},
        {0.2, 0.2, 0.4, 0.6, 0.8},
        {0.2, 0.3, 0.5, 0.8, 1.0},
        {0.4, 0.5, 0.8, 1.0, 1.2},
    };
    // Beyond the table the nearest row and column apply.
    const int row = stroke <= 0.1 ? 0 : stroke <= 0.3 ? 1 : stroke <= 1.0 ? 2 : 3;
    const int col = tubeLength <= 2.0 ? 0 : tubeLength <= 5.0 ? 1 : tubeLength <= 10.0 ? 2
                    : tubeLength <= 15.0 ? 3 : 4;
    return table[row][col];
}

namespace {

// Segment count and length of a tube whose target segment length is set.
void DivideTube(TSirqSegment &t0, bool oneSegment)
{
    const double length = t0.length;
    const double lc = t0.lc;
    int n;
    double dx;
    if (oneSegment) {
        n = 1;
        dx = length;
    } else if (length > lc) {
        // The quotient is compared as a double before the cast, so a very small lc ends at
        // kMaxSegments and cannot overflow the int. Cutting off the fraction makes segments no
        // shorter than lc unless that cap applies: length 1.0 with lc 0.3 gives 3 segments of
        // 0.333.
        const double q = std::trunc(length / lc);
        n = q >= kMaxSegments ? kMaxSegments : (q >= 1.0 ? static_cast<int>(q) : 1);
        dx = length / n;
    } else {
        n = 1;
        // A tube no longer than lc gets a cell of length lc, not of its own length: 0.1 with lc
        // 0.4 is treated as 0.4, which also sets its volume Vc.
        dx = lc;
    }
    t0.n = n;
    t0.dx = dx;
    const double A = CircleArea(t0.d);
    t0.A = A;
    t0.Vc = A * dx;
}

void CapValveEnd(TSirqSegment &t0)
{
    // Reads the bore area that DivideTube stores, so the tube must be divided first.
    const double cap = 0.2 * t0.A;
    if (t0.Se_v > cap)
        t0.Se_v = cap;
}

// Tracks the longest and shortest segment directly in the result record. The first tube taken
// overwrites both, so values from before the setup have no influence; if none is taken, they stay.
struct TSegExtremes {
    bool set = false;
    void Take(TSirqResult *OUT, double dx)
    {
        if (!set) {
            OUT->segLenMax = dx;
            OUT->segLenMin = dx;
            set = true;
        }
        if (dx > OUT->segLenMax)
            OUT->segLenMax = dx;
        if (dx < OUT->segLenMin)
            OUT->segLenMin = dx;
    }
};

// Valve end of a branch-type-1 common tube (also the first pair of type 2).
void CommonValveEnd(int k, const TSirqRecords &r)
{
    TSirqSegment &t0 = r.T[k][0];
    const TSirqValve &v = r.VLV[0];
    const TSirqSpeedController &sc = r.SPC[k];
    double se, b;
    // An area of 0 in the speed controller record means there is none, and the valve acts alone.
    // Otherwise the two are composed in flow order: valve first on supply, controller first on
    // exhaust. The flow sense must be set before the call.
    if (t0.flowSense == 1) {
        se = v.A_PA;
        b = v.b_PA;
        if (sc.A_free != 0.0)
            SeriesComposeCb(r.VEN, r.OUT, v.A_PA, v.b_PA, sc.A_free, sc.b_free, se, b);
    } else {
        se = v.Se_exh;
        b = v.b_exh;
        if (sc.A_ctl != 0.0)
            SeriesComposeCb(r.VEN, r.OUT, sc.A_ctl * sc.opening, sc.b_ctl, v.Se_exh, v.b_exh, se, b);
    }
    t0.Se_v = se;
    t0.b_v = b;
}

} // namespace

int TubeSegmentSetup(int k, const TSirqRecords &r)
{
    TSirqSegment &t0 = r.T[k][0];
    const int c = k / 2;
    const bool manifold = r.RUN->manifoldFlag == 1;
    const bool branch = r.RUN->branchType > 0;
    const bool odd = (k % 2) == 1;
    if (manifold) {
        const bool extend = r.C[c].dir == 1;
        // A flow sense of 1 means supply and -1 exhaust. On a manifold the odd tube supplies
        // during extension and the even one during retraction; on a branch the odd tube is the
        // supply in both directions.
        t0.flowSense = odd ? (extend ? 1 : -1) : (extend ? -1 : 1);
    } else if (branch) {
        t0.flowSense = odd ? 1 : -1;
    }
    DivideTube(t0, r.VEN->MI != 0);

    const int next = t0.next;
    if (manifold && next < 0) {
        const TSirqValve &v = r.VLV[c];
        if (t0.flowSense == 1) {
            t0.Se_v = v.A_PA;
            t0.b_v = v.b_PA;
        } else {
            t0.Se_v = v.Se_exh;
            t0.b_v = v.b_exh;
        }
    } else if (branch && next >= 0) {
        // A provisional value for a tube that opens into another one; the junction pass in
        // TubeSetup replaces it with the tube's share of the receiver.
        t0.Se_v = 0.8 * 0.2 * t0.A;
        t0.b_v = 0.5;
    }
    if (manifold)
        t0.P_port = Pick(next == kSirqLinkSupplyPort, r.VLV[c].P_supply, kPatm);
    else
        t0.P_port = Pick(t0.flowSense == 1, r.RUN->supplyPressure, kPatm);
    return 1;
}

int TubeSetup(const TSirqRecords &r)
{
    TSirqTube *T = r.T;
    const TSirqRunInput *RUN = r.RUN;
    const int cylCount = CylCount(RUN);
    const int tubeCount = TubeCount(RUN);
    const int branchType = RUN->branchType;
    const double tubLC = r.VEN->tubLC;
    // The value 19 makes the loops that start at 20 run zero times when there are no common tubes.
    // For type 2 with four cylinders it is 25, which covers three pairs.
    const int commonLast = branchType == 1 ? 21 : (branchType == 2 ? 2 * cylCount + 17 : 19);

    // Target segment lengths.
    double smallest = 10000.0;
    for (int i = 0; i < cylCount; ++i) {
        const TSirqCylinder &c = r.C[i];
        if (!IsActive(c))
            continue;
        double lc;
        if (tubLC > 0.0)
            lc = tubLC;
        else
            lc = SegmentLengthTable(c.L, T[2 * i][0].length + T[2 * i + 1][0].length);
        T[2 * i][0].lc = lc;
        T[2 * i + 1][0].lc = lc;
        smallest = std::min(smallest, lc);
    }
    if (branchType > 0) {
        // Without a fixed length, the common tubes take the finest target among the active
        // cylinders; if none is active, the start value of 10000 remains.
        const double commonLc = tubLC > 0.0 ? tubLC : smallest;
        for (int k = 20; k <= commonLast; ++k)
            T[k][0].lc = commonLc;
    }

    TSegExtremes extremes;
    for (int k = 0; k < tubeCount; ++k) {
        TSirqSegment &t0 = T[k][0];
        if (t0.used != 1)
            continue;
        TubeSegmentSetup(k, r);
        CapValveEnd(t0);
        extremes.Take(r.OUT, t0.dx);
        // Adds the two end nodes to the inner ones, so 3 segments become 5 nodes. DivideTube sets
        // the count afresh, which is why this follows it.
        t0.n = t0.n + 2;
    }

    // Marks common tubes whose valve end comes from a speed controller, so that the junction pass
    // does not overwrite it.
    bool keptSpeedController[kSirqMaxTubes] = {};
    if (branchType == 1) {
        for (int k = 20; k <= 21; ++k) {
            TSirqSegment &t0 = T[k][0];
            if (t0.next == kSirqLinkSupplyPort)
                t0.flowSense = 1;
            else if (t0.next == kSirqLinkExhaustPort)
                t0.flowSense = -1;
            DivideTube(t0, r.VEN->MI != 0);
            CommonValveEnd(k, r);
            CapValveEnd(t0);
            t0.P_port = Pick(t0.flowSense == 1, RUN->supplyPressure, kPatm);
            extremes.Take(r.OUT, t0.dx);
            t0.n = t0.n + 2;
        }
    } else if (branchType == 2) {
        for (int k = 20; k <= commonLast; ++k) {
            TSirqSegment &t0 = T[k][0];
            t0.flowSense = (k % 2) == 0 ? -1 : 1;
            DivideTube(t0, r.VEN->MI != 0);
            t0.Se_v = 0.8 * 0.2 * t0.A;
            t0.b_v = 0.5;
            const TSirqSpeedController &sc = r.SPC[k];
            if (t0.flowSense == 1 && sc.A_free != 0.0) {
                t0.Se_v = sc.A_free;
                t0.b_v = sc.b_free;
                keptSpeedController[k] = true;
            } else if (t0.flowSense == -1 && sc.A_ctl != 0.0) {
                t0.Se_v = sc.A_ctl * sc.opening;
                t0.b_v = sc.b_ctl;
                keptSpeedController[k] = true;
            }
            CapValveEnd(t0);
            t0.P_port = Pick(t0.flowSense == 1, RUN->supplyPressure, kPatm);
            extremes.Take(r.OUT, t0.dx);
            t0.n = t0.n + 2;
        }
        if (commonLast >= 21) {
            // The first pair opens at the valve and not into another common tube, so its values
            // from the loop are replaced. With a single cylinder there is no pair, hence the test.
            CommonValveEnd(20, r);
            CommonValveEnd(21, r);
        }
    }

    // Junctions: a tube feeding another tube gets its share of the receiver.
    auto junction = [&](int k) {
        TSirqSegment &t0 = T[k][0];
        const int m = t0.next;
        if (t0.used != 1 || !IsTubeIndex(m))
            return;
        // The receiver's area is shared among all used tubes that open into it, in proportion to
        // their bores. Two tubes of 1e-5 feeding one of 2e-5 each get 2e-5 * 0.5 * 0.16 = 1.6e-6,
        // below their cap of 2e-6. The areas must be known for every tube by then, so this runs
        // after the tubes are divided.
        double aSum = 0.0;
        for (int q = 0; q < kSirqMaxTubes; ++q) {
            if (T[q][0].used == 1 && T[q][0].next == m)
                aSum += T[q][0].A;
        }
        if (aSum == 0.0)
            return;
        double se = T[m][0].A * (t0.A / aSum) * 0.8 * 0.2;
        const double cap = 0.2 * t0.A;
        if (se > cap)
            se = cap;
        t0.Se_v = se;
    };
    for (int k = 0; k < tubeCount; ++k)
        junction(k);
    if (branchType == 2) {
        for (int k = 20; k <= commonLast; ++k) {
            if (!keptSpeedController[k])
                junction(k);
        }
    }
    return 1;
}

// Fills passage 0 for supply and passages 1 and 2, which share one set of values, for exhaust. The
// volume factor is read from the result record and must be there beforehand.
int ManifoldPaths(const TSirqRecords &r)
{
    TSirqManifold *MAN = r.MAN;
    const double valves = ValveCount(r.RUN);
    const double volFactor = r.OUT->volFactor;
    TSirqPassage *p = MAN->passage;
    p[0].Vp = volFactor * MAN->MANI_BASEVOL + valves * MAN->MANI_ADDVOL;
    p[0].Se_p = MAN->supplyFactor * MAN->MANI_AREA;
    p[0].b_p = MAN->MANI_RATIO;
    const double exhVol = volFactor * MAN->MANI_EXH_BASEVOL + valves * MAN->MANI_EXH_ADDVOL;
    p[1].Vp = exhVol;
    p[2].Vp = exhVol;
    double se, b;
    // A silencer area and ratio given with the manifold are used directly; if either is 0, the
    // exhaust passage is composed with silencer record 20. Should that fail, the volumes and the
    // supply passage are already written, but the exhaust restrictions stay as they were.
    if (MAN->MANI_EXH_SIL_AREA != 0.0 && MAN->MANI_EXH_SIL_RATIO != 0.0) {
        se = MAN->exhaustFactor * MAN->MANI_EXH_SIL_AREA;
        b = MAN->MANI_EXH_SIL_RATIO;
    } else {
        const TSirqSilencer &sil = r.SIL[20];
        se = p[1].Se_p;
        b = p[1].b_p;
        if (!SeriesComposeCb(r.VEN, r.OUT, MAN->exhaustFactor * MAN->MANI_EXH_AREA, MAN->MANI_EXH_RATIO,
                             sil.A * sil.opening, sil.b, se, b))
            return 0;
    }
    for (int e = 1; e < 3; ++e) {
        p[e].Se_p = se;
        p[e].b_p = b;
    }
    return 1;
}

int CylinderStartCheck(TSirqCylinder *C, const TSirqRunInput *RUN, TSirqResult *OUT)
{
    const int cylCount = CylCount(RUN);
    for (int i = 0; i < cylCount; ++i) {
        TSirqCylinder &c = C[i];
        if (!IsActive(c))
            continue;
        const int kind = c.kind;
        const double Ah = c.A_h, Ahc = c.A_hc, Ar = c.A_r, Arc = c.A_rc;
        // Atmospheric force on the rod's cross-section, taken as the difference of the side areas;
        // it vanishes for kind 2, where they are equal. With a choke the main and cushion areas
        // both count in full, so the factor choke + 1 doubles this term to match.
        const double atmOnRod = (Ah - Ar) * (double(c.choke) + 1.0) * kPatm;
        const double gravity = std::sin(c.angle) * c.M * kGravity;
        double F;
        if (c.dir == 1) {
            const double pd = Pick(kind == 4, kPatm, c.P_supply);
            // The spring is taken at its least favourable point: fully compressed where it resists
            // the stroke, at its initial load where it drives it. With a rate of 200, a stroke of
            // 0.1 and an initial load of 10, kind 3 must overcome 30 to extend but has just 10 to
            // return.
            const double s = kind == 3 ? c.L : 0.0;
            F = (Ah + Ahc) * pd - (Arc + Ar) * kPatm - atmOnRod
                - c.springSign * (c.LOAD_INST + c.springRate * s) - gravity - c.extForce;
        } else {
            const double pd = Pick(kind == 3, kPatm, c.P_supply);
            const double s = kind == 3 ? 0.0 : c.L;
            F = gravity + (Ar + Arc) * pd - (Ah + Ahc) * kPatm + atmOnRod
                + (c.springRate * s + c.LOAD_INST) * c.springSign - c.extForce;
        }
        // Resistance is the larger static friction plus the load's friction from the weight
        // component normal to the stroke.
        const double R = MaxOf(c.FRIC1_STA, c.FRIC2_STA)
                         + std::cos(c.angle) * c.loadCFT * c.M * kGravity;
        // Written as a negation so that equal forces and a NaN also count as no movement. The code
        // is the cylinder's number from 1, and when several cannot start, the last one's number
        // remains.
        if (!(F > R)) {
            c.RES_STROKETIME = 0.0;
            OUT->resultCode = i + 1;
        }
    }
    return 1;
}

} // namespace sirq

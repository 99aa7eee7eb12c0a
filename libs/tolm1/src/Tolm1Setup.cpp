// Set-up of a pass: reset, derived working values (paths, areas, volumes,
// tube segments and links), the start check, the state arrays and the
// initial state; and the series and parallel composition of two paths.
#include "CTOLMView.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <new>

namespace tolm1 {

namespace {
// Turns the input records into the working state a run starts from. VariableInitial0 must come
// first, since later steps fill in only what the circuit uses. VariableCalculation then resolves
// the circuit from the valve through elements and chambers to the tubes, MemonyCheck allocates
// from the node counts found there, and VariableInitial writes the start state through the
// resulting pointers. Some failures stop the derivation through setupFailed_, others are only
// noted in N_ERR. Several input fields are overwritten on the way.
constexpr double kPatm = 1e5;
constexpr double kPi = 3.14159;
constexpr double kG = 9.81;

bool finite(double v) { return std::isfinite(v); }

// Side or direction products of caller integers, safe from overflow.
int64_t Product(int32_t a, int64_t b) { return int64_t(a) * b; }
} // namespace

// ---- Composition of two paths ---------------------------------------------------

void CTOLMView::cal_C1(double &C, double &b, double C1, double b1, double C2, double b2)
{
    // Inputs come by value, so a caller may pass the same element as input and result. C1 is the
    // element the flow meets first. One closed element closes the pair, and the b of the open one
    // is kept.
    if (C1 == 0.0 && C2 != 0.0) {
        C = 0.0;
        b = b2;
        return;
    }
    if (C2 == 0.0 && C1 != 0.0) {
        C = 0.0;
        b = b1;
        return;
    }
    if (C1 == 0.0 && C2 == 0.0) {
        C = 0.0;
        b = 0.0;
        N_ERR = tmNotPossible;
        return;
    }
    // Here the values combine as 1/C^2 = 1/C1^2 + 1/C2^2: 3 and 4 give 12 / 5 = 2.4. The order
    // does not matter in this case.
    if (CorSe == 0) {
        C = C1 * C2 / std::sqrt(C1 * C1 + C2 * C2);
        b = 0.5;
        return;
    }
    // Up to r = 1 the first element alone limits the flow and c = C1. The branches meet at r = 1,
    // where the formula gives C2 * b1 = C1. As a divisor, b1 must not be zero.
    const double r = C1 / (C2 * b1);
    double c;
    if (r > 1.0) {
        const double t = 1.0 / b1 - 1.0;
        const double s = r * r + t * t;
        c = C2 * r * (r * b1 + (1.0 - b1) * std::sqrt(s - 1.0)) / s;
    } else {
        c = C1;
    }
    C = c;
    // For C1 = 2, C2 = 5 and both b = 0.5, r is 0.8, so c = 2 and b = 1 - 4 * (0.5 / 25 + 0.5 / 4)
    // = 0.42.
    b = 1.0 - c * c * ((1.0 - b2) / (C2 * C2) + (1.0 - b1) / (C1 * C1));
}

void CTOLMView::cal_C2(double &C, double &b, double C1, double b1, double C2, double b2)
{
    // Parallel paths add up, and b follows from their weighted sum: two equal paths of C = 1, b =
    // 0.5 give C = 2 and again b = 0.5. Both b must stay below 1, or the square root gives a zero
    // divisor.
    if (C1 != 0.0 || C2 != 0.0) {
        const double c = C1 + C2;
        const double q = c / (C1 / std::sqrt(1.0 - b1) + C2 / std::sqrt(1.0 - b2));
        C = c;
        b = 1.0 - q * q;
        return;
    }
    C = 0.0;
    b = 0.0;
    N_ERR = tmNotPossible;
}

// ---- Reset --------------------------------------------------------------------------

void CTOLMView::VariableInitial0()
{
    setupFailed_ = false;
    fullModel_ = simu_p.CYL_N == 0;
    Lst_ = cyl_p.Lst;

    if (simu_p.N_CUS == 0)
        cyl_p.IScusion = 0;
    time_max = simu_p.time_max1;
    dt = simu_p.dt0;
    y1 = simu_p.time_max1;

    cal_tt = cal_ts = stf = sts = stx = stp = tt = 0.0;
    tub_dtt = pst_dtt = sol_dtt_c = sol_dtt_d = cyl_dtt_h = cyl_dtt_r = total_dtt = 0.0;
    G_max = p_max = a_max = p_end = v_end = v_max = valid_area = sts_sin = 0.0;
    ExGrp = TTolmTrendRecord{};
    GraphCtr = 0;
    x1 = x2 = x3 = 0;
    y2 = y3 = 0.0;

    if (simu_p.N_CAL < 2) {
        time_max0 = time_max;
        p_max0 = a_max0 = v_max0 = 0.0;
        Lstp = Rstp = Lstx = Rstx = Lsts = Rsts = Lstf = Rstf = 0.0;
        Lv_m = Rv_m = 0.0;
        Lv_max = Rv_max = Lv_end = Rv_end = Lp_end = Rp_end = 0.0;
        La_max = Ra_max = Lp_max = Rp_max = 0.0;
        LG_max = RG_max = 0.0;
        LQ_c = RQ_c = LQ_rq = RQ_rq = LQ_rv = RQ_rv = 0.0;
    }

    Nout = 1;
    if (simu_p.N_CAL == 0 || simu_p.CYL_N > 0)
        NoutA = 0;
    bool badRecordCount = false;
    // Uses the record count NoutA still left from earlier: 1200 records with N800 = 500 give 1200
    // / 500 + 1 = 3. The sum is formed in 64 bits and capped so that it fits jout.
    if (simu_p.N_CAL == 2 && simu_p.CYL_N == 0) {
        if (simu_p.N800 > 0)
            simu_p.jout = int32_t(std::min<int64_t>(Max(int32_t(NoutA), int32_t(0)) / simu_p.N800 + int64_t(1), INT32_MAX));
        else
            badRecordCount = true;
    }
    if (simu_p.N_CAL == 1 && simu_p.CYL_N == 0)
        simu_p.jout = 1;

    N_ERR = tmDone;
    M2h = M2r = N2h = N2r = 1;
    CuCa1 = CuCa2 = CuCa3 = CuCa4 = 0;
    size = 2;
    tubLmin = 100.0;
    N_sol_tub = -3;
    tando = 0;
    hukudo = tanh = tanr = 1;

    Ta = sys_p.Ta;
    RT = Ta * 287.0;
    n = 1.0;
    ni = cal_ni(Ta);

    chm_h = TChamber{};
    chm_r = TChamber{};
    val_s = TValve{};
    for (int i = 0; i < 2; ++i) {
        spd_s[i] = TElement{};
        quk_s[i] = TElement{};
        asv_s[i] = TElement{};
    }
    // Later steps write the near and far links only where something is connected. Without this
    // reset a link of the previous pass would remain and tie a tube to the wrong neighbour.
    for (TTube &T : tub_s)
        T = TTube{};
    Ksp = 0.0;
    sgl = 0;

    // Raised only now, because N_ERR was set to tmDone in between and would have erased an error
    // reported where it was found.
    if (badRecordCount)
        FailSetup(tmNotPossible);
}

// ---- Derived working values -------------------------------------------------------

bool CTOLMView::ValidIndex(int kind, int32_t idx) const
{
    // Kinds 3 to 5 index arrays of two elements, whatever the count in use. For kind 9 the index
    // -1 is accepted and means no tube; the upper bound relies on VariableCalculation having
    // range-checked N_tub.
    switch (kind) {
    case 3:
    case 4:
    case 5:
        return idx >= 0 && idx < 2;
    case 9:
        return idx >= -1 && idx < sys_p.N_tub;
    default:
        return true;
    }
}

// Builds the paths of the valve, the speed controllers and the quick-exhaust valves for this
// stroke direction and notes the tube behind them. The stages depend on one another: the valve
// comes first, then controllers mounted on it, then controllers mounted on another controller, and
// last the quick-exhaust valves, which may take over a finished controller path.
void CTOLMView::ElementsFullModel(int dir)
{
    // Valve, with the silencer in the exhaust path.
    val_s.Se_in = sol_p.Se_in;
    val_s.b_in = sol_p.b_in;
    val_s.Se_out = sol_p.Se_out;
    val_s.b_out = sol_p.b_out;
    if (sol_p.HaveQSN == 1)
        cal_C1(val_s.Se_out, val_s.b_out, val_s.Se_out, val_s.b_out, qsn_p.Se_ori * qsn_p.k,
               qsn_p.b_ori);
    val_s.td = Max(double(sol_p.dePtoA1), double(sol_p.dePtoB1));

    // Speed controllers: check valve or needle by the flow direction.
    const int nSpd = sys_p.N_spd;
    for (int i = 0; i < nSpd; ++i) {
        // hedORrod is 1 for the head side, so its product with dir is 1 for a filled side and -1
        // for an exhausted one; inORout can turn that round. With all three at 1 the needle path
        // applies, and reversing only dir selects the check valve.
        if (Product(spd_p[i].hedORrod, Product(spd_p[i].inORout, dir)) == -1) {
            spd_s[i].Se = spd_p[i].Se_che;
            spd_s[i].b = spd_p[i].b_che;
        } else {
            spd_s[i].Se = spd_p[i].Se_ori * spd_p[i].k;
            spd_s[i].b = spd_p[i].b_ori;
        }
    }
    for (int i = 0; i < nSpd; ++i) {
        TElement &e = spd_s[i];
        if (spd_p[i].ele_val == 2) {
            e.tub = -1;
            // cal_C1 wants the elements in flow order: supply air meets the valve first, exhaust
            // air meets the controller first.
            if (Product(spd_p[i].hedORrod, dir) == 1)
                cal_C1(e.Se, e.b, val_s.Se_in, val_s.b_in, e.Se, e.b);
            else
                cal_C1(e.Se, e.b, e.Se, e.b, val_s.Se_out, val_s.b_out);
        } else if (spd_p[i].ele_val == 9) {
            if (!ValidIndex(9, spd_p[i].eleN_v))
                return FailSetup(tmInvalidData);
            e.tub = spd_p[i].eleN_v;
        }
    }
    for (int i = 0; i < nSpd; ++i) {
        if (spd_p[i].ele_val != 3)
            continue;
        const int j = spd_p[i].eleN_v;
        if (!ValidIndex(3, j) || !ValidIndex(9, spd_p[j].eleN_v))
            return FailSetup(tmInvalidData);
        TElement &e = spd_s[i];
        e.tub = spd_p[j].eleN_v;
        if (Product(spd_p[i].hedORrod, dir) == 1)
            cal_C1(e.Se, e.b, spd_s[j].Se, spd_s[j].b, e.Se, e.b);
        else
            cal_C1(e.Se, e.b, e.Se, e.b, spd_s[j].Se, spd_s[j].b);
    }

    // Quick-exhaust valves: the exhaust path on an exhausted side.
    auto quickLinks = [&](TElement &e, int hedORrod, int ele_val, int eleN_v) {
        if (ele_val == 3) {
            const int j = eleN_v;
            if (!ValidIndex(3, j) || !ValidIndex(9, spd_p[j].eleN_v))
                return false;
            e.tub = spd_p[j].eleN_v;
            if (Product(hedORrod, dir) == 1)
                cal_C1(e.Se, e.b, spd_s[j].Se, spd_s[j].b, e.Se, e.b);
            else
                cal_C1(e.Se, e.b, e.Se, e.b, spd_s[j].Se, spd_s[j].b);
        } else if (ele_val == 9) {
            if (!ValidIndex(9, eleN_v))
                return false;
            e.tub = eleN_v;
        }
        return true;
    };
    // The exhaust path when the valve's side is exhausted, else the inlet path.
    auto quickPath = [&](TElement &e, int32_t hedORrod, double Se_in, double b_in, double Se_out,
                         double b_out) {
        const bool exhausted = Product(hedORrod, dir) == -1;
        e.Se = exhausted ? Se_out : Se_in;
        e.b = exhausted ? b_out : b_in;
    };
    for (int i = 0; i < sys_p.N_quk; ++i) {
        const TTolmQukP q = quk_p[i];
        quickPath(quk_s[i], q.hedORrod, q.Se_in, q.b_in, q.Se_out, q.b_out);
        if (!quickLinks(quk_s[i], q.hedORrod, q.ele_val, q.eleN_v))
            return FailSetup(tmInvalidData);
    }
    // Redirects the chambers to asv_s, since SetupChamber picks the array by this code: 4 reads
    // quk_s, 5 reads asv_s. It must therefore happen before the chambers are set up.
    if (sys_p.N_asv == 1) {
        if (cyl_p.ele_h == 4)
            cyl_p.ele_h = 5;
        if (cyl_p.ele_r == 4)
            cyl_p.ele_r = 5;
    }
    for (int i = 0; i < sys_p.N_asv; ++i) {
        const TTolmAsvP q = asv_p[i];
        quickPath(asv_s[i], q.hedORrod, q.Se_in, q.b_in, q.Se_out * q.k, q.b_out);
        if (!quickLinks(asv_s[i], q.hedORrod, q.ele_val, q.eleN_v))
            return FailSetup(tmInvalidData);
    }
}

// Derives one chamber, s = 0 for the head and s = 1 for the rod side: pressures and port first,
// then the inner path, areas and dead volumes, and last the connected element in series with the
// port. That last stage needs the paths from ElementsFullModel; the lumped model skips it and
// takes its port from Se_IN or Se_OUT.
void CTOLMView::SetupChamber(int s, int dir)
{
    TChamber &c = chm(s);
    const bool head = s == 0;
    const bool lumped = !fullModel_;
    const int cus = cyl_p.IScusion;
    const bool twoRods = cyl_p.IStype == 2;
    const double D1 = cyl_p.D1, D2 = cyl_p.D2;
    // The head chamber is filled when extending, the rod chamber when retracting.
    const bool filled = head ? dir == 1 : dir != 1;

    c.exist = 1;
    c.quick = 0;
    c.dir = filled ? 1 : -1;
    const double ps = sys_p.ps;
    // The filled side starts at atmosphere and is fed with supply pressure; the exhausted side
    // starts at supply pressure and empties to atmosphere. SetupTubes may replace these values on
    // a regulated side.
    c.p_init = filled ? kPatm : ps;
    c.p_port = filled ? ps : kPatm;
    if (lumped) {
        c.tub = -1;
        c.Se = filled ? double(Se_IN) : double(Se_OUT);
    } else {
        c.Se = head ? (filled ? double(cyl_p.Se_in_h) : double(cyl_p.Se_out_h))
                    : (filled ? double(cyl_p.Se_in_r) : double(cyl_p.Se_out_r));
    }
    const double Sec = head ? double(cyl_p.Se_ch) : double(cyl_p.Se_cr);
    if (cus == 2) {
        if (filled) {
            if (head)
                cal_C2(c.Se_c, c.b_c, cyl_p.Se_ch, cyl_p.b_ch, cyl_p.Se_ch3, cyl_p.b_ch3);
            else
                cal_C2(c.Se_c, c.b_c, cyl_p.Se_cr, cyl_p.b_cr, cyl_p.Se_cr3, cyl_p.b_cr3);
        } else {
            c.Se_c = Sec;
        }
    }

    const double ring = head ? double(cyl_p.d_ch) : double(cyl_p.d_cr);
    const double KA0 = head ? double(simu_p.K_A0h) : double(simu_p.K_A0r);
    const double KVm = head ? double(simu_p.K_Vmh) : double(simu_p.K_Vmr);
    const double VmIn = head ? double(cyl_p.Vm_h) : double(cyl_p.Vm_r);
    // The ring diameter splits the piston face into A inside and A_c outside, and their sum stays
    // the full area. With D1 = 0.05, ring = 0.03 and a single rod, the head side gets 0.7069e-3
    // and 1.2566e-3, together 1.9635e-3.
    if (cus == 1) {
        if (head)
            c.A = twoRods ? kPi / 4.0 * (ring * ring - D2 * D2) : kPi / 4.0 * ring * ring;
        else
            c.A = kPi / 4.0 * (ring * ring - D2 * D2);
        c.A_c = kPi / 4.0 * (D1 * D1 - ring * ring);
        c.A0_c = simu_p.K_A0c * c.A_c;
        c.Vm_c = simu_p.K_Vmc * c.A_c;
        const double seal = ring * kPi * simu_p.K_Secc;
        if (head)
            cyl_p.Se_cch = seal;
        else
            cyl_p.Se_ccr = seal;
        c.Se_c = filled ? Sec + seal : Sec;
    } else {
        if (head)
            c.A = twoRods ? kPi / 4.0 * (D1 * D1 - D2 * D2) : kPi / 4.0 * D1 * D1;
        else
            c.A = kPi / 4.0 * (D1 * D1 - D2 * D2);
        c.A_c = c.A0_c = c.Vm_c = 0.0;
    }
    c.A0 = KA0 * c.A;
    // The given dead volume is raised to at least KVm times the area, so an entry of zero still
    // gives a usable volume when KVm is positive. The table factor differs between filling and
    // exhausting.
    c.Vm = std::max(VmIn, KVm * c.A) * (filled ? LL(6, 1) : LL(6, 2));
    // Copies the finished main values, so it must follow A0 and Vm. With a cushion (cus == 1) the
    // second volume is the ring set above instead.
    if (cus != 1 && cyl_p.ISdual == 1) {
        c.A_c = c.A;
        c.A0_c = c.A0;
        c.Vm_c = c.Vm;
    }

    if (!lumped) {
        const int ele = head ? int32_t(cyl_p.ele_h) : int32_t(cyl_p.ele_r);
        const int j = head ? int32_t(cyl_p.eleN_h) : int32_t(cyl_p.eleN_r);
        if (ele == 3 || ele == 4 || ele == 5) {
            if (!ValidIndex(ele, j))
                return FailSetup(tmInvalidData);
            const TElement &e = (ele == 3) ? spd_s[j] : (ele == 4) ? quk_s[j] : asv_s[j];
            c.tub = e.tub;
            if (filled)
                cal_C1(c.Se, c.b, e.Se, e.b, c.Se, c.b);
            else
                cal_C1(c.Se, c.b, c.Se, c.b, e.Se, e.b);
            // Makes JunctionStart solve the side at once with a quick-exhaust port instead of an
            // orifice into the tube. A speed controller does not set it.
            if (ele != 3 && !filled)
                c.quick = 1;
        } else if (ele == 9) {
            if (!ValidIndex(9, j))
                return FailSetup(tmInvalidData);
            c.tub = j;
        }
        // Negative codes mark the cylinder as neighbour, -1 for the head and -2 for the rod
        // chamber; SetupTubes stores a tube index, zero or more, in the same field.
        if (c.tub >= 0)
            tub_s[c.tub].near = head ? -1 : -2;
    }
    c.Se0 = c.Se;
    c.b0 = c.b;
}

// Cuts the tubes into segments, links their ends and adjusts the pressures of a different-pressure
// circuit. The chambers must be ready, because their links decide which tubes are active, and so
// must the controllers, whose paths become tube ends. The node counts go on to MemonyCheck and the
// shortest segment to StepConstants.
void CTOLMView::SetupTubes(int dir)
{
    const int nTub = sys_p.N_tub;
    const int type = cyl_p.IStype;
    // A second tube without diameter takes over the data of the first, which loses its length.
    // With a nonzero diameter copied, the condition is false on a further pass, so the length is
    // not moved twice.
    if ((type == 3 || type == 4) && sys_p.N_quk + sys_p.N_asv == 1 && nTub == 2
        && tub_p[1].d == 0.0) {
        tub_p[1].d = tub_p[0].d;
        tub_p[1].L = tub_p[0].L;
        tub_p[0].L = 0.0;
    }

    double sumL = 0.0;
    for (int j = 0; j < nTub; ++j) {
        const int hr = tub_p[j].hedORrod;
        const bool inactive = (chm_r.tub == -1 && hr == -1) || (chm_h.tub == -1 && hr == 1);
        tub_s[j].active = inactive ? 0 : 1;
        if (tub_s[j].active)
            sumL += tub_p[j].L;
    }

    // Table lookup with the limits in the first row and column; the last row and column take
    // whatever exceeds them. If sumL is above LL(1, 2) but within LL(1, 3), col becomes 2 and tubL
    // is read from table column 3.
    if (simu_p.ISddtt != 0) {
        int col = 5;
        for (int c = 1; c <= 4; ++c) {
            if (sumL <= LL(1, c + 1)) {
                col = c;
                break;
            }
        }
        int row = 4;
        for (int r = 1; r <= 3; ++r) {
            if (Lst_ <= LL(r + 1, 1)) {
                row = r;
                break;
            }
        }
        tubL = LL(row + 1, col + 1);
    } else {
        tubL = simu_p.tubLC;
    }

    for (int j = 0; j < nTub; ++j) {
        TTube &T = tub_s[j];
        const TTolmTubP tp = tub_p[j];
        T.endFlowHeld = false;
        {
            const int64_t side = Product(tp.hedORrod, dir);
            T.dir = (side == 1 || side == -1) ? int32_t(side) : 0;
        }
        T.p_init = (T.dir == 1) ? kPatm : double(sys_p.ps);
        double segs;
        // With tubL = 0.3 a tube of length 1.0 gets trunc(3.33) = 3 segments of 0.333 and, below,
        // 5 nodes. A tube shorter than tubL is calculated as long as tubL, which keeps tubLmin and
        // the bound tubBound_ from shrinking with it.
        if (simu_p.M1 == 1) {
            segs = 1.0;
            T.dx = tp.L;
        } else if (tp.L >= tubL) {
            segs = std::trunc(tp.L / tubL);
            T.dx = tp.L / segs;
        } else {
            segs = 1.0;
            T.dx = tubL;
        }
        // Written as a negation so that NaN fails too, and placed before segs is cast to an
        // integer for T.n.
        if (!(segs >= 1.0 && segs <= kMaxSegmentsPerTube))
            return FailSetup(tmNotPossible);
        tubLmin = Min(double(tubLmin), T.dx);
        T.Ac = kPi * tp.d * tp.d / 4.0;
        T.Vseg = T.Ac * T.dx;
        if (tp.ele_val == 3) {
            const int k = tp.eleN_v;
            if (!ValidIndex(3, k))
                return FailSetup(tmInvalidData);
            T.far = spd_s[k].tub;
            T.Se_end = spd_s[k].Se;
            T.b_end = spd_s[k].b;
            T.p_end = (T.far == -1 && T.dir == 1) ? double(sys_p.ps) : kPatm;
        } else if (tp.ele_val == 2) {
            T.far = -1;
            if (T.dir == 1) {
                T.Se_end = val_s.Se_in;
                T.b_end = val_s.b_in;
                T.p_end = sys_p.ps;
            } else {
                T.Se_end = val_s.Se_out;
                T.b_end = val_s.b_out;
                T.p_end = kPatm;
            }
        }
        if (T.far >= 0)
            tub_s[T.far].near = j;
        T.n = int32_t(segs) + 2;
    }

    // Different-pressure circuit: the regulated side starts and ends at pr
    // (rod side, tube record 0, or head side, tube record 1).
    if (sys_p.flag_DorC == 1) {
        const int pos = sys_p.RegulatorPosition;
        if (pos == 1 || pos == 2) {
            TChamber &c = (pos == 1) ? chm_r : chm_h;
            TTube &T = tub_s[pos == 1 ? 0 : 1];
            const double pr = sys_p.pr;
            const bool filled = (pos == 1) ? dir != 1 : dir == 1;
            c.p_init = T.p_init = filled ? kPatm : pr;
            c.p_port = T.p_end = filled ? pr : kPatm;
        } else {
            N_ERR = tmInvalidData;
        }
    }

    // Paths at the tube ends are capped by the tube's cross-section.
    if (type != 4 && chm_h.tub >= 0)
        chm_h.Se = std::min(chm_h.Se, 0.2 * tub_s[chm_h.tub].Ac);
    if (type != 3 && chm_r.tub >= 0)
        chm_r.Se = std::min(chm_r.Se, 0.2 * tub_s[chm_r.tub].Ac);
    for (int j = 0; j < nTub; ++j)
        tub_s[j].Se_end = std::min(tub_s[j].Se_end, 0.2 * tub_s[j].Ac);
}

// Compares the driving force with friction to decide whether the piston can move off. Atmospheric
// pressure acts on all faces, so with A0 equal to A and no cushion, spring or load, a chamber at
// atmosphere gives a drive of zero. A drive equal to the friction bound counts as standing still.
// A refusal is noted in N_ERR and sts_sin, without setupFailed_.
void CTOLMView::StartCheck(int dir)
{
    const int type = cyl_p.IStype;
    const double M = Mtot;
    const double dual = double(cyl_p.ISdual) + 1.0;
    const double bound = cyl_p.niu * M * std::cos(theta) * kG + Max(double(cyl_p.Fs), double(cyl_p.Fq));
    const double atmRod = dual * (chm_h.A - chm_r.A) * kPatm;
    double drive;
    if (dir == 1) {
        const double ps = (type == 4) ? kPatm : chm_h.p_port;
        // Since Ksp * Lst_ + Fk = K2, the spring enters at the stroke end where it hinders most or
        // helps least, given K2 >= Fk: type 3 extends against K2, type 4 extends with only Fk.
        // Retraction mirrors this.
        const double xs = (type == 3) ? Lst_ : 0.0;
        drive = (chm_h.A0 + chm_h.A0_c) * ps - (chm_r.A + chm_r.A_c) * kPatm - atmRod
                - (Ksp * xs + cyl_p.Fk) * sgl - std::sin(theta) * M * kG - cyl_p.F;
    } else {
        const double ps = (type == 3) ? kPatm : chm_r.p_port;
        const double xs = (type == 3) ? 0.0 : Lst_;
        drive = (Ksp * xs + cyl_p.Fk) * sgl + atmRod + (chm_r.A0 + chm_r.A0_c) * ps
                - (chm_h.A + chm_h.A_c) * kPatm + std::sin(theta) * M * kG - cyl_p.F;
    }
    if (drive <= bound) {
        sts_sin = 10000.0;
        N_ERR = tmCannotStart;
    }
}

// Numbers the run divides by or integrates must be usable; anything else
// ends the pass with "calculation not possible" instead of a run on NaN.
bool CTOLMView::CheckWorkingValues() const
{
    // The tests negate the wanted condition because a comparison with NaN is false: written as RT
    // <= 0.0, the test would let NaN through.
    if (!(finite(RT) && RT > 0.0 && finite(ni) && ni > 0.0))
        return false;
    if (!(finite(Lst_) && Lst_ > 0.0 && finite(Mtot) && Mtot > 0.0))
        return false;
    if (!(finite(theta) && finite(FL) && finite(cyl_p.F) && finite(cyl_p.Fs)
          && finite(cyl_p.Fq) && finite(cyl_p.niu) && finite(cyl_p.c) && finite(Ksp)
          && finite(cyl_p.Fk) && finite(LL(6, 3))))
        return false;
    if (!(finite(simu_p.E_time) && simu_p.E_time > 0.0 && finite(simu_p.K_time)
          && finite(simu_p.time_max1)))
        return false;
    // Outside physical ranges a run would spend its whole step budget (a
    // time scale far from seconds, a simulated time of days): refused, so
    // that a run is bounded in time too.
    if (!(simu_p.E_time >= kMinTimeScale && simu_p.E_time <= kMaxTimeScale
          && simu_p.time_max1 <= kMaxSimulatedSeconds
          && simu_p.K_time >= 0.0 && simu_p.K_time <= kMaxStopFactor))
        return false;
    if (simu_p.ISddtt != 1 && !(finite(simu_p.dt0) && simu_p.dt0 > 0.0))
        return false;
    if (!(finite(Ta0) && Ta0 > 0.0) || (CorSe != 0 && !finite(ro0)))
        return false;
    if (!(finite(sys_p.ps) && sys_p.ps > 0.0))
        return false;
    if (sys_p.flag_DorC == 1 && !(finite(sys_p.pr) && sys_p.pr > 0.0))
        return false;
    if (!finite(val_s.td))
        return false;
    const bool split = cyl_p.IScusion == 1 || cyl_p.ISdual == 1;
    // The absent side of a single-acting cylinder does not go through SetupChamber and gets no
    // dead volume there, so these tests do not apply to it.
    for (const TChamber *c : {&chm_h, &chm_r}) {
        if (!c->exist)
            continue;
        if (!(finite(c->A) && c->A > 0.0 && finite(c->Vm) && c->Vm > 0.0))
            return false;
        if (!(finite(c->Se) && finite(c->b) && finite(c->Se_c) && finite(c->b_c)
              && finite(c->A0) && finite(c->p_init) && finite(c->p_port)))
            return false;
        if (split && !(finite(c->A_c) && c->A_c > 0.0 && finite(c->Vm_c) && c->Vm_c > 0.0
                       && finite(c->A0_c)))
            return false;
    }
    if (cyl_p.IScusion == 1 && !(finite(cyl_p.lv_ch) && finite(cyl_p.lv_cr)))
        return false;
    if (cyl_p.ISdual == 1
        && !(finite(cyl_p.Se_dh) && finite(cyl_p.Se_dr) && finite(cyl_p.b_dh)
             && finite(cyl_p.b_dr)))
        return false;
    if (fullModel_) {
        for (int j = 0; j < sys_p.N_tub; ++j) {
            const TTube &T = tub_s[j];
            const bool linked = j == chm_h.tub || j == chm_r.tub;
            if (!finite(T.p_init) || !finite(T.p_end))
                return false;
            if (!(T.active || linked))
                continue;
            if (!(finite(T.Ac) && T.Ac > 0.0 && finite(T.dx) && T.dx > 0.0 && T.Vseg > 0.0
                  && finite(T.Se_end) && finite(T.b_end) && finite(tub_p[j].L)))
                return false;
        }
    }
    return true;
}

// Runs the derivation in the order it needs: elements, chambers, spring and absent side, extra
// composition, tubes, number check, start check. Later stages read what earlier ones wrote, and
// setupFailed_ ends the sequence at once.
void CTOLMView::VariableCalculation()
{
    const int dir = sys_p.deruORmodoru;
    if (dir != 1 && dir != -1)
        return FailSetup(tmInvalidData);
    // These counts bound the loops over the element and tube arrays, so they are checked before
    // anything is indexed.
    if (sys_p.N_spd < 0 || sys_p.N_spd > 2 || sys_p.N_quk < 0 || sys_p.N_quk > 2
        || sys_p.N_asv < 0 || sys_p.N_asv > 2 || sys_p.N_tub < 0 || sys_p.N_tub > 4)
        return FailSetup(tmInvalidData);

    if (fullModel_) {
        ElementsFullModel(dir);
        if (setupFailed_)
            return;
    }

    // A positive Se_dh alone switches the second chamber on. This must precede SetupChamber, which
    // sizes that chamber from ISdual.
    if (cyl_p.ISdual == 0 && cyl_p.Se_dh > 0.0)
        cyl_p.ISdual = 1;

    sgl = 0;
    x0 = (dir == 1) ? 0.0 : Lst_;
    Mtot = cyl_p.M1 + cyl_p.M2;
    FL = (sys_p.WokeType == 2) ? 0.0 : double(cyl_p.F);
    theta = cyl_p.alpha * (1.0 / 180.0) * kPi;
    cosTheta_ = std::cos(theta);
    sinTheta_ = std::sin(theta);

    const int type = cyl_p.IStype;
    if (type != 4) {
        SetupChamber(0, dir);
        if (setupFailed_)
            return;
    }
    if (type != 3) {
        SetupChamber(1, dir);
        if (setupFailed_)
            return;
    }

    if (type < 3) {
        cyl_p.Fk = 0.0;
        cyl_p.K2 = 0.0;
        Ksp = 0.0;
    } else if (Lst_ != 0.0) {
        // Linear spring with force Fk at position 0 and K2 at full stroke. With Fk = 10, K2 = 30
        // and Lst_ = 0.1 the rate is 200, so position 0.05 gives 20. A zero stroke skips the
        // division and is refused by CheckWorkingValues.
        Ksp = (cyl_p.K2 - cyl_p.Fk) / Lst_;
    }
    // The missing side keeps an area and atmospheric pressure, because StartCheck still counts the
    // air force on it. sgl is the sign of the spring: 1 pushes towards retraction, -1 towards
    // extension.
    if (type == 3) {
        sgl = 1;
        chm_r.exist = 0;
        chm_r.tub = -1;
        chm_r.p_init = kPatm;
        chm_r.A_c = chm_r.A0_c = 0.0;
        chm_r.A = chm_r.A0 = kPi / 4.0 * (cyl_p.D1 * cyl_p.D1 - cyl_p.D2 * cyl_p.D2);
    } else if (type == 4) {
        sgl = -1;
        chm_h.exist = 0;
        chm_h.tub = -1;
        chm_h.p_init = kPatm;
        chm_h.A_c = chm_h.A0_c = 0.0;
        chm_h.A = chm_h.A0 = kPi / 4.0 * cyl_p.D1 * cyl_p.D1;
    }
    Nh = chm_h.tub;
    Nr = chm_r.tub;

    // Component-composition circuit: extra elements in series with the ports.
    if (sys_p.flag_DorC == 2) {
        const TTolmSpdP sp = spd_p[0];
        const int pos = sp.CompositionPosition;
        auto compose = [&](TChamber &c, double C, double b) {
            if (c.dir == 1)
                cal_C1(c.Se, c.b, C, b, c.Se, c.b);
            else
                cal_C1(c.Se, c.b, c.Se, c.b, C, b);
        };
        if (pos == 1 || pos == 3)
            compose(chm_r, sp.C_left, sp.b_left);
        if (pos == 2 || pos == 3)
            compose(chm_h, sp.C_right, sp.b_right);
        if (pos != 0 && pos != 1 && pos != 2 && pos != 3)
            N_ERR = tmInvalidData;
    }

    if (fullModel_) {
        SetupTubes(dir);
        if (setupFailed_)
            return;
    }

    if (!CheckWorkingValues())
        return FailSetup(tmNotPossible);

    // A NaN force would make the comparison in StartCheck false and so count as able to start;
    // hence the number check comes first.
    StartCheck(dir);
}

// ---- State arrays and initial state ----------------------------------------------

void CTOLMView::MemonyCheck()
{
    // Ten arrays per tube: G, U, P and dUdt at two time levels, plus Re and lam. The node counts
    // must be final, because the tubes get pointers into mem_ and a later resize would leave them
    // dangling.
    size_t total = 0;
    const int nTub = fullModel_ ? sys_p.N_tub : 0;
    for (int j = 0; j < nTub; ++j)
        total += 10 * (size_t(tub_s[j].n) + kNodePad);
    try {
        mem_.assign(total, 0.0);
    } catch (const std::bad_alloc &) {
        std::vector<double>().swap(mem_);
        N_ERR = tmNotPossible;
        return;
    }
    double *p = mem_.data();
    for (int j = 0; j < nTub; ++j) {
        TTube &T = tub_s[j];
        const size_t n = size_t(T.n) + kNodePad;
        for (int l = 0; l < 2; ++l) {
            T.G[l] = p;
            p += n;
            T.U[l] = p;
            p += n;
            T.P[l] = p;
            p += n;
            T.dUdt[l] = p;
            p += n;
        }
        T.Re = p;
        p += n;
        T.lam = p;
        p += n;
    }
}

// Writes the start state into both time levels, so that old and new values agree before the first
// step. The tube arrays are reached through the pointers set by MemonyCheck, which must have
// succeeded. Only the first T.n nodes get p_init; the padding keeps its zeros.
void CTOLMView::VariableInitial()
{
    for (int l = 0; l < 2; ++l) {
        x[l] = x0;
        v[l] = 0.0;
        a[l] = 0.0;
        for (TChamber *c : {&chm_h, &chm_r}) {
            c->G[l] = c->G_c[l] = 0.0;
            c->p[l] = c->p_c[l] = c->p_init;
        }
    }
    for (TChamber *c : {&chm_h, &chm_r})
        c->port = c->inner = TArrival{};
    // Stands before the early return because the chamber constants are formed for the lumped model
    // too.
    StepConstants();
    if (!fullModel_)
        return;
    for (int j = 0; j < sys_p.N_tub; ++j) {
        TTube &T = tub_s[j];
        for (int l = 0; l < 2; ++l) {
            std::fill_n(T.G[l], T.n, 0.0);
            std::fill_n(T.U[l], T.n, 0.0);
            std::fill_n(T.dUdt[l], T.n, 0.0);
            std::fill_n(T.P[l], T.n, T.p_init);
        }
        std::fill_n(T.Re, T.n, 0.0);
        std::fill_n(T.lam, T.n, 0.0);
        T.endFlowHeld = false;
        T.end = TArrival{};
    }
}

// Each quotient is formed as the step formed it, so the results are the same;
// the step then divides only by what changes.
void CTOLMView::StepConstants()
{
    const double rt = RT;
    for (TChamber *c : {&chm_h, &chm_r}) {
        c->Lm = c->A > 0.0 ? c->Vm / c->A : 0.0;
        c->Lm_c = c->A_c > 0.0 ? c->Vm_c / c->A_c : 0.0;
    }
    tubBound_ = tubLmin / simu_p.dt_C;
    // A share of the gauge supply pressure, with a fixed lower limit so that the band does not
    // vanish when the supply is close to atmosphere.
    settleBand_ = Max(kSettledMinPa, kSettledShare * (double(sys_p.ps) - 1e5));
    // Speed of sound in air, the root of the heat capacity ratio times RT: about 343 m/s for Ta =
    // 293.
    waveC_ = std::sqrt(1.402 * rt);
    // SetupTubes has not run for the lumped model, so the tube lengths and volumes used as
    // divisors here would not be set.
    for (int j = 0; fullModel_ && j < sys_p.N_tub; ++j) {
        TTube &T = tub_s[j];
        const double d = tub_p[j].d;
        const double invRT = 1.0 / rt;
        T.kRe = d * invRT / ni;
        T.kP = 2.0 * rt / T.dx;
        T.kF = 0.5 / d;
        T.invDx = 1.0 / T.dx;
        T.kG = invRT * T.Ac;
        T.kV = rt / T.Vseg;
        T.waveSlow = waveShare * (T.dx / (waveC_ + 340.0));
    }
}

} // namespace tolm1

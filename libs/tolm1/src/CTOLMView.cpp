// The simulation driver: passes, the time loop, stroke events, samples and
// the trend file.
#include "CTOLMView.h"

#include "Tolm1TrendFile.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <ctime>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <cstring>

namespace tolm1 {

namespace {
constexpr double kPatm = 1e5;

// Processor time of the whole process: waiting does not count, work of other threads does. A
// failing clock gives 0.
int64_t CpuMilliseconds()
{
    timespec ts{};
    if (clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts) != 0)
        return 0;
    return int64_t(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

// Looked up on the first call and then kept for the life of the process.
const std::string &HostFolder()
{
    static const std::string folder = ProgramFolder();
    return folder;
}
} // namespace

// An exception becomes tmNotPossible, and Finish still closes the trend file.
int32_t CTOLMView::Simulation()
{
    int32_t msg;
    try {
        msg = RunCalculation();
    } catch (...) {
        N_ERR = tmNotPossible;
        msg = Finish();
    }
#ifdef TOLM1_STEP_TOTALS
    AddStepTotals(simu_p.N_CAL > 0 && simu_p.CYL_N == 0, counts_);
#endif
    return msg;
}

double CTOLMView::ElapsedSeconds() const
{
    return double(CpuMilliseconds() - clock0_) * 0.001;
}

// When the file cannot be opened, trend_ stays null and the run goes on without it. With the 64
// KiB buffer a write error may show only at the flush, which is why Finish checks again.
void CTOLMView::OpenTrendFile()
{
    trendFailed_ = false;
    trendPath_ = TrendFilePath(HostFolder(), TrendFileStem(sys_p.WriteFileName));
    trend_ = trendPath_.empty() ? nullptr : std::fopen(trendPath_.c_str(), "w+b");
    if (trend_)
        std::setvbuf(trend_, nullptr, _IOFBF, 1 << 16);
}

// Each return of RunCalculation comes through here. Clearing trend_ makes a second call, after an
// exception for instance, harmless.
int32_t CTOLMView::Finish()
{
    if (trend_) {
        if (std::fflush(trend_) != 0 || std::ferror(trend_))
            trendFailed_ = true;
        if (std::fclose(trend_) != 0)
            trendFailed_ = true;
        trend_ = nullptr;
        // A short file would not match GraphCtr: leave none rather than a torn one.
        if (trendFailed_)
            std::remove(trendPath_.c_str());
    }
    return N_ERR;
}

// Converts the scaled state to real time: with E = 2, a speed of 0.4 is recorded as 0.2 and an
// acceleration of 4 as 1. Travel counts from the start of either stroke: on the return with Lst_ =
// 0.1, x = 0.08 gives 0.02.
void CTOLMView::FillRecord()
{
    const int s = sys_p.deruORmodoru;
    const double E = simu_p.E_time;
    TTolmTrendRecord r;
    r.Data1 = tt * E;
    r.Data2 = (s == 1) ? x[0] : Lst_ - x[0];
    r.Data3 = s * v[0] / E;
    r.Data4 = s * a[0] / (E * E);
    r.Data5 = chm_h.p[0] - kPatm;
    r.Data6 = chm_r.p[0] - kPatm;
    ExGrp = r;
}

void CTOLMView::WriteRecord()
{
    // Counts the record even without a file or after a failed write, so GraphCtr does not depend
    // on the disk.
    ++GraphCtr;
    if (trend_ && !trendFailed_) {
        const TTolmTrendRecord r = ExGrp;
        if (std::fwrite(&r, sizeof r, 1, trend_) != 1)
            trendFailed_ = true;
    }
}

// Compares the net force of the gauge pressures with a share of the full force at the final port
// pressure of the filled side; on the return the net force changes sign. With a total area of
// 0.001 m2, p_port = 6e5 and LL(6, 5) = 1 the threshold is 450 N.
bool CTOLMView::ForceReached90() const
{
    const double Ah = chm_h.A, Ahc = chm_h.A_c, Ar = chm_r.A, Arc = chm_r.A_c;
    const double net = ((chm_h.p_c[0] - kPatm) * Ahc + (chm_h.p[0] - kPatm) * Ah)
                       - ((chm_r.p_c[0] - kPatm) * Arc + (chm_r.p[0] - kPatm) * Ar);
    const double k = LL(6, 5) * 0.9;
    if (sys_p.deruORmodoru == 1)
        return (Ah + Ahc) * (chm_h.p_port - kPatm) * k < net;
    return (Ar + Arc) * (chm_r.p_port - kPatm) * k < -net;
}

bool CTOLMView::StateFinite() const
{
    // Finite terms far below the largest double cannot add up to an overflow:
    // then the sum below is finite without forming it term by term.
    size_t count = 9;
    if (fullModel_) {
        for (int j = 0; j < sys_p.N_tub; ++j)
            count += size_t(tub_s[j].n > 0 ? tub_s[j].n : 0);
    }
    const double limit = std::numeric_limits<double>::max() / double(count + 16);
    const double state[9] = {x[0], v[0], a[0], chm_h.p[0], chm_h.p_c[0], chm_r.p[0], chm_r.p_c[0], chm_h.G[0],
                             chm_r.G[0]};
    bool within = AllMagnitudesWithin(state, 9, limit);
    if (fullModel_) {
        for (int j = 0; within && j < sys_p.N_tub; ++j)
            within = AllMagnitudesWithin(tub_s[j].P[0], tub_s[j].n, limit);
    }
    if (within)
        return true;

    // Reached with huge or non-finite values: an infinity or NaN in a term carries through to the
    // sum, and opposite infinities give NaN.
    double sum = x[0] + v[0] + a[0] + chm_h.p[0] + chm_h.p_c[0] + chm_r.p[0] + chm_r.p_c[0]
                 + chm_h.G[0] + chm_r.G[0];
    if (fullModel_) {
        for (int j = 0; j < sys_p.N_tub; ++j) {
            const TTube &T = tub_s[j];
            for (int k = 0; k < T.n; ++k)
                sum += T.P[0][k];
        }
    }
    return std::isfinite(sum);
}

int32_t CTOLMView::RunCalculation()
{
    clock0_ = CpuMilliseconds();
    steps_ = 0;
    work_ = 0;
    counts_ = TStepCounts{};

    if (sys_p.flag_DorC != 1 && sys_p.flag_DorC != 2)
        N_ERR = tmInvalidData;
    Se_IN = Se_OUT = 0.0;
    // A positive Ig supplies the pass limit, the correction exponent and the time tolerance of the
    // area search below.
    if (simu_p.Ig > 0) {
        simu_p.nn0 = simu_p.Ig;
        simu_p.nn1 = simu_p.tubLC;
        simu_p.t_err = simu_p.dt0;
    }
    OpenTrendFile();

    const int cyl = simu_p.CYL_N;
    const int ncal = simu_p.N_CAL;
    // Modes outside the interface are refused rather than guessed.
    if (cyl < 0 || (cyl == 0 && (ncal < 0 || ncal > 2))) {
        N_ERR = tmInvalidData;
        return Finish();
    }
    const int passes = (cyl <= 1) ? 1 : Min(int32_t(simu_p.nn0), kMaxPasses);
    if (passes <= 0) {
        N_ERR = tmInvalidData;
        return Finish();
    }

    const int dir = sys_p.deruORmodoru;
    const int type = cyl_p.IStype;
    // Extension fills the head side and exhausts the rod side, the return does the opposite. Type
    // 4 leaves out the head side and type 3 the rod side, whose area stays 0.
    if (cyl != 0) {
        if (type != 4) {
            if (dir == 1)
                Se_IN = cyl_p.Se_in_h;
            else
                Se_OUT = cyl_p.Se_out_h;
        }
        if (type != 3) {
            if (dir == 1)
                Se_OUT = cyl_p.Se_out_r;
            else
                Se_IN = cyl_p.Se_in_r;
        }
    }

    // After the mode check above exactly one of output and counting holds.
    const bool output = ncal > 0 && cyl == 0;
    const bool counting = ncal == 0 || cyl > 0;
    // Strokes whose filling side is the one the type leaves out.
    const bool springStroke = (type == 3 && dir == -1) || (type == 4 && dir == 1);
    double prevV = 0.0, runPeak = 0.0, savedPeak = 0.0;

    for (int pass = 0; pass < passes; ++pass) {
        VariableInitial0();
        if (!setupFailed_)
            VariableCalculation();
        if (N_ERR == tmCannotStart || setupFailed_)
            break;
        MemonyCheck();
        if (N_ERR == tmNotPossible)
            break;
        VariableInitial();
        if (pass == 0)
            VariableOutP();
        if (output && pass == 0) {
            FillRecord();
            WriteRecord();
        }

        // Two tubes of 50 nodes make 101 units a step, so the default work limit stops the call
        // after about 2.5 million steps. Steps and work add up over all passes.
        int64_t stepWork = 1;
        if (fullModel_) {
            for (int j = 0; j < sys_p.N_tub; ++j)
                stepWork += tub_s[j].n;
        }
        const double td = (cyl == 0) ? val_s.td : 0.0;
        const double E = simu_p.E_time;
        // At least 1, as the sampling below divides by it.
        const int jout = Max(int32_t(simu_p.jout), int32_t(1));
        int64_t counter = 0;
        bool recorded = false;

        // time_max can move while the loop runs, see the events of an output run.
        while (tt <= time_max) {
            work_ += stepWork;
            if (++steps_ > maxStepsPerCall || work_ > maxWorkPerCall) {
                N_ERR = tmNotPossible;
                return Finish();
            }

            // Stroke end of a counting or lumped run.
            if (counting && std::fabs(x[0] - x0) >= Lst_ && sts == 0.0) {
                sts = tt;
                if (cyl == 1)
                    sts_sin = sts;
                if (cyl >= 2) {
                    // With an exponent of 1, a stroke of 1.2 s against 1.0 s required enlarges the
                    // area by 20 percent for the next pass.
                    const double factor = std::pow(sts / simu_p.t_req, simu_p.nn1);
                    const double base = springStroke ? double(Se_IN) : double(Se_OUT);
                    Se_IN = Se_OUT = factor * base;
                    valid_area = Se_OUT * 1e6 * LL(6, 4);
                    // Tested after the areas are corrected, so the final areas include this last
                    // factor.
                    if (std::fabs(sts / simu_p.t_req - 1.0) < simu_p.t_err)
                        return Finish();
                }
                cal_ts = cal_tt = ElapsedSeconds();
                break;
            }

            // Events of an output run.
            if (output) {
                // Zero means not yet happened, so each event time is set once, at the first step
                // that shows it.
                if (stp == 0.0 && chm_h.p[0] != chm_h.p_init)
                    stp = tt * E;
                if (stx == 0.0 && x[0] != x0)
                    stx = tt * E;
                if (sts == 0.0 && std::fabs(x[0] - x0) >= Lst_) {
                    sts = tt * E;
                    // Sampling ends at y1: K_time = 2 and a stroke end at tt = 0.5 give 1.0. The
                    // loop limit follows once the 90 percent force is reached.
                    y1 = simu_p.K_time * tt;
                    cal_ts = ElapsedSeconds();
                }
                if (sts != 0.0 && stf == 0.0 && ForceReached90())
                    stf = tt * E;
                if (stf != 0.0)
                    time_max = y1;
                // These strokes do not wait for the force: the limit follows y1 directly and stf
                // stays 0.
                if (springStroke) {
                    time_max = y1;
                    stf = 0.0;
                }
            }

            // Set before the step is chosen, so that both flags describe this step and not an
            // earlier one.
            atFloor_ = false;
            settling_ = output && sts != 0.0;
            if (simu_p.ISddtt == 1)
                dt = cal_dttNT();
            const double h = dt;
#ifdef TOLM1_STEP_TOTALS
            ++counts_.steps;
            counts_.floor += atFloor_;
            if (output && sts != 0.0) {
                ++counts_.afterStrokeEnd;
                counts_.floorAfterStrokeEnd += atFloor_;
            }
#endif
            // A zero or negative step would keep the loop from ending; the negated test also
            // refuses NaN.
            if (!(h > 0.0 && std::isfinite(h))) {
                N_ERR = tmNotPossible;
                return Finish();
            }

            // Until the valve delay is over, time advances and the state stands still. The
            // exchange has to precede the check and the samples, which read time level 0.
            if (tt >= td) {
                ChamberModelStep();
                DataExchangeNT();
                if (N_ERR == tmStall)
                    return Finish();
                if (!StateFinite()) {
                    N_ERR = tmNotPossible;
                    return Finish();
                }
            }

            if (counting && tt < y1 && NoutA < INT32_MAX)
                ++NoutA;

            if (output && pass == 0 && tt < y1) {
                // Integer division picks every jout-th step: with jout = 5, steps 1, 6, 11 and so
                // on are recorded.
                if (!recorded || counter / jout == 1) {
                    recorded = true;
                    counter = 0;
                    ++Nout;
                    FillRecord();
                    WriteRecord();
                    const double va = std::fabs(v[0]);
                    // Peaks are taken from recorded steps, so jout influences them.
                    v_max = Max(double(v_max), va);
                    a_max = Max(double(a_max), std::fabs(a[0]));
                    p_max = std::max({p_max, chm_h.p[0], chm_r.p[0], chm_h.p_c[0], chm_r.p_c[0]});
                    // Without a cushion the end values follow the motion up to the stroke end.
                    // With one they stop at the cushion zone: extension with Lst_ = 0.1 and lv_cr
                    // = 0.015 tracks while x is below 0.085.
                    const bool track = (cyl_p.IScusion < 1)
                                           ? (sts == 0.0 && v[0] != 0.0)
                                           : (dir == 1 ? x[0] < Lst_ - cyl_p.lv_cr
                                                       : x[0] > cyl_p.lv_ch);
                    if (track) {
                        v_end = va;
                        if (va > prevV) {
                            // A rise moves the running peak, the first fall saves it, and equal
                            // speeds change nothing. Samples 0.2, 0.5, 0.4 leave savedPeak = 0.5
                            // and v_end = 0.4.
                            runPeak = va;
                        } else if (va < prevV && runPeak != 0.0) {
                            savedPeak = runPeak;
                            runPeak = 0.0;
                        }
                        prevV = va;
                        p_end = ((dir == 1 ? chm_h.p[0] : chm_r.p[0]) - kPatm) * 1e-6;
                    }
                }
                ++counter;
            }

            tt = tt + h;
        }

        // A saved peak above the last speed is averaged in: 0.5 and 0.4 give 0.45.
        if (savedPeak > v_end)
            v_end = (v_end + savedPeak) / 2.0;
        // Time ran out before the stroke end, so the output quantities are not worked out.
        if (sts == 0.0) {
            N_ERR = tmNoStrokeEnd;
            break;
        }
        OutputVaribleCalculation();
        if (output) {
            if (pass == 0) {
                time_max0 = time_max;
                Nout0 = Nout;
                v_max0 = v_max / E;
                a_max0 = a_max / (E * E);
                p_max0 = p_max;
            }
            cal_tt = ElapsedSeconds();
        }
    }
    return Finish();
}

} // namespace tolm1

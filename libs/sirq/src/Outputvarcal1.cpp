/*
 * Gathers what a pass reports about each active cylinder's motion. OutputVarCal1 runs in every
 * computed sub-step after ExchangeCylinders, so the old values it reads already equal the new
 * ones. TrackSpeeds follows only where a full step dt0 ends, and CorrectEndSpeeds uses its history
 * once after the loop to adjust RES_ENDSPEED. A result time of 0 means not reached yet, so these
 * times must be 0 when a pass starts.
 */
#include "Outputvarcal1.h"

#include <algorithm>
#include <cmath>

namespace sirq {

// A cushion moves the limit inward: extending with L 0.5 and lv_cr 0.02, the piston is before the
// end while x is below 0.48.
bool BeforeEnd(const TSirqCylinder &c)
{
    const double x = c.x_new;
    const bool extend = c.dir == 1;
    if (c.cushion == 0)
        return extend ? x < c.L : x > 0.0;
    return extend ? c.L - c.lv_cr > x : x > c.lv_ch;
}

int OutputVarCal1(TSirqCylinder *C, const TSirqRunInput *RUN, const TSirqTime *TIM,
                  const TSirqCalcPara *VEN)
{
    const int cylCount = CylCount(RUN);
    const double t = TIM->t;
    const double eTime = VEN->E_time;
    for (int i = 0; i < cylCount; ++i) {
        TSirqCylinder &c = C[i];
        if (!IsActive(c))
            continue;
        const double travel = std::fabs(c.x_old - c.x0);
        // The zero test keeps the first time the full stroke is reached. It also fixes tStop: an
        // end at t 0.4 with K_time 1.5 keeps the sampling going until 0.6.
        if (travel >= c.L && c.RES_STROKETIME == 0.0) {
            c.RES_STROKETIME = t * eTime;
            c.tStop = t * VEN->K_time;
        }
        if (RUN->tubeFlag != 1)
            continue;
        if (travel > 0.0 && c.RES_PISTONSTIME == 0.0)
            c.RES_PISTONSTIME = t * eTime;

        // 90 % of the theoretical force after the stroke end.
        const double headF = (c.P_h_new - kPatm) * c.A_h + (c.P_hc_new - kPatm) * c.A_hc;
        const double rodF = (c.P_r_new - kPatm) * c.A_r + (c.P_rc_new - kPatm) * c.A_rc;
        const double gauge = c.P_supply - kPatm;
        bool powered = false;
        double F = 0.0, limit = 0.0;
        // Kind 4 extending and kind 3 retracting have no port tube on the driving side, so their
        // force time stays 0.
        if (c.dir == 1 && c.kind != 4) {
            powered = true;
            F = headF - rodF;
            limit = 0.9 * gauge * (c.A_h + c.A_hc);
        } else if (c.dir == -1 && c.kind != 3) {
            powered = true;
            F = rodF - headF;
            limit = 0.9 * gauge * (c.A_r + c.A_rc);
        }
        if (!powered)
            c.RES_90OUTTIME = 0.0;
        else if (F >= limit && c.RES_STROKETIME != 0.0 && c.RES_90OUTTIME == 0.0)
            c.RES_90OUTTIME = t * eTime;

        // From tStop on, the sample and the maxima stay frozen at their last values.
        if (!(t < c.tStop))
            continue;
        const bool extend = c.dir == 1;
        c.trTime = t * eTime;
        if (extend) {
            c.trDisp = c.x_old * 1000.0;
            c.trSpeed = c.v_old * 1000.0;
            c.trAccel = c.a_new;
        } else {
            // Retraction is mirrored, so travel towards the stroke end counts as positive in both
            // directions.
            c.trDisp = (c.L - c.x_old) * 1000.0;
            c.trSpeed = -c.v_old * 1000.0;
            c.trAccel = -c.a_new;
        }
        c.trP1 = (c.P_h_old - kPatm) * 1e-6;
        c.trP2 = (c.P_r_old - kPatm) * 1e-6;
        c.RES_MAXSPEED = MaxOf(c.RES_MAXSPEED, std::fabs(c.trSpeed));
        c.RES_MAXACCEL = MaxOf(c.RES_MAXACCEL, std::fabs(c.trAccel));
        // The supply gauge pressure takes part, so the reported maximum is not below it.
        c.RES_MAXPRESS = MaxOf(MaxOf(MaxOf(c.RES_MAXPRESS, c.trP1), c.trP2), gauge * 1e-6);
        // Overwritten in each step until the cushion zone or stroke end, so the last values before
        // it remain.
        if (BeforeEnd(c)) {
            c.RES_ENDSPEED = std::fabs(c.v_old) * 1000.0;
            c.RES_ENDPRESS = (Pick(extend, c.P_h_old, c.P_r_old) - kPatm) * 1e-6;
        }
    }
    return 1;
}

void TrackSpeeds(TSpeedTracker &tracker, const TSirqCylinder *C, const TSirqRunInput *RUN)
{
    const int cylCount = CylCount(RUN);
    for (int i = 0; i < cylCount; ++i) {
        const TSirqCylinder &c = C[i];
        if (!IsActive(c) || !BeforeEnd(c))
            continue;
        TrackSpeed(tracker.slot[i], std::fabs(c.v_old) * 1000.0);
    }
}

void TrackSpeed(TSpeedHistory &h, double s)
{
    // A peak is confirmed only when the speed falls: 100, 300, 200 sets lastPeak to 300 on the
    // third call and clears peak for the next rise.
    if (s > h.previous && s >= h.peak)
        h.peak = s;
    if (s < h.previous && h.peak != 0.0) {
        h.lastPeak = h.peak;
        h.peak = 0.0;
    }
    h.previous = s;
    if (s != 0.0) {
        h.history[h.next] = s;
        h.next = (h.next + 1) % TSpeedHistory::kLength;
    }
}

void CorrectEndSpeeds(const TSpeedTracker &tracker, TSirqCylinder *C, const TSirqRunInput *RUN)
{
    const int cylCount = CylCount(RUN);
    for (int i = 0; i < cylCount; ++i) {
        TSirqCylinder &c = C[i];
        if (!IsActive(c))
            continue;
        const TSpeedHistory &h = tracker.slot[i];
        const double oldest = h.Oldest();
        const double newest = h.Newest();
        // If the oldest and newest kept speeds differ by at most 10 mm/s, the approach counts as
        // steady and the newest is taken. Otherwise a lower end speed is averaged with the last
        // peak: 200 and 300 give 250.
        if (std::fabs(oldest - newest) <= 10.0)
            c.RES_ENDSPEED = newest;
        else if (c.RES_ENDSPEED < h.lastPeak)
            c.RES_ENDSPEED = (c.RES_ENDSPEED + h.lastPeak) / 2.0;
    }
}

} // namespace sirq

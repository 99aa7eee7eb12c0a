/*
 * Works out the figures that need a finished stroke: mean speed, the air to fill both sides, and
 * the air demand per minute. EndPass calls it after the stroke-end check. The circuit totals are
 * added up in slot 0, whether or not that cylinder is active, so they must be zero beforehand.
 */
#include "Outputvarcal2.h"

namespace sirq {

int OutputVarCal2(TSirqCylinder *C, const TSirqTube *T, const TSirqRunInput *RUN,
                  const TSirqResult *OUT)
{
    const int cylCount = CylCount(RUN);
    const double temp = RUN->temperature;
    // Free air referred to the reference temperature.
    const double tempFactor = temp != 0.0 ? OUT->T0 / temp : 0.0;
    const bool manifold = RUN->manifoldFlag == 1;
    auto common = [&](int k) {
        // An A of 1e-4, a length of 2 and a gauge pressure of 5e5 give 1.0.
        return T[k][0].A * T[k][0].length * (RUN->supplyPressure - kPatm) * 1e-5 * 1000.0;
    };

    for (int i = 0; i < cylCount; ++i) {
        TSirqCylinder &c = C[i];
        if (!IsActive(c))
            continue;
        const double pSupply = c.P_supply;
        auto fill = [&](int k) {
            return IsTubeIndex(k) ? T[k][0].A * T[k][0].length * (pSupply - kPatm) * 1e-5 : 0.0;
        };
        const double strokeTime = c.RES_STROKETIME;
        if (strokeTime != 0.0)
            c.RES_AVESPEED = c.L / strokeTime * 1000.0;
        // The tube counts with gauge pressure only, the chambers with the full supply pressure
        // over the whole stroke.
        const double airHead = c.kind == 4 ? 0.0
            : (fill(c.tubeH) + pSupply * c.L * (c.A_h + c.A_hc) * 1e-5) * 1000.0 * tempFactor;
        const double airRod = c.kind == 3 ? 0.0
            : (fill(c.tubeR) + pSupply * c.L * (c.A_r + c.A_rc) * 1e-5) * 1000.0 * tempFactor;
        c.airHead = airHead;
        c.airRod = airRod;
        c.RES_OUFUKUAIR = airHead + airRod;
        C[0].PubVRES_DOUFUKUAIR = C[0].PubVRES_DOUFUKUAIR + c.RES_OUFUKUAIR;

        // Each cylinder carries an equal part of the common tube that is linked to the supply
        // port.
        double share = 0.0;
        if (!manifold && cylCount > 0) {
            if (T[20][0].next == kSirqLinkSupplyPort)
                share = common(20) * tempFactor / cylCount;
            if (T[21][0].next == kSirqLinkSupplyPort)
                share = common(21) * tempFactor / cylCount;
        }
        // Only the side driven in this direction counts: an amount of 0.5 in a stroke of 2 s gives
        // 15 per minute.
        if (strokeTime != 0.0)
            c.RES_SYOYOUAIR = (share + (c.dir == 1 ? airHead : airRod)) * 60.0 / strokeTime;
        C[0].PubVRES_DSYOYOUAIR = C[0].PubVRES_DSYOYOUAIR + c.RES_SYOYOUAIR;
    }
    // Added after the loop, so the common tubes enter the total once and not once per cylinder.
    if (!manifold) {
        if (T[20][0].used == 1)
            C[0].PubVRES_DOUFUKUAIR = C[0].PubVRES_DOUFUKUAIR + common(20) * tempFactor;
        if (T[21][0].used == 1)
            C[0].PubVRES_DOUFUKUAIR = C[0].PubVRES_DOUFUKUAIR + common(21) * tempFactor;
    }
    return 1;
}

} // namespace sirq

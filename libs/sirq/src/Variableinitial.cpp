/*
 * Puts the records of a pass back to their starting state: results of the active cylinders,
 * run-wide totals, end times, clock and fixed coefficients. Cylinders that IsActive rejects keep
 * their old values, while the run-wide fields are reset whatever the cylinders are.
 */
#include "Variableinitial.h"

namespace sirq {

int VariableInitial(TSirqCylinder *C, TSirqRunInput *RUN, TSirqCalcPara *VEN, TSirqTime *TIM,
                    TSirqResult *OUT)
{
    const int cylCount = CylCount(RUN);
    const double timeMax = VEN->time_max;
    for (int i = 0; i < cylCount; ++i) {
        TSirqCylinder &c = C[i];
        if (!IsActive(c))
            continue;
        c.RES_STROKETIME = 0.0;
        c.RES_PISTONSTIME = 0.0;
        c.RES_90OUTTIME = 0.0;
        c.RES_AVESPEED = 0.0;
        c.RES_MAXSPEED = 0.0;
        c.RES_ENDSPEED = 0.0;
        c.RES_MAXACCEL = 0.0;
        c.RES_OUFUKUAIR = 0.0;
        c.RES_SYOYOUAIR = 0.0;
        c.RES_MAXPRESS = 0.1;
        c.RES_ENDPRESS = 0.1;
        // The negated test also catches NaN, so a zero, negative or NaN ratio gets the default and
        // a positive one is kept. The cushion and choke ratios further down are overwritten
        // without a test.
        if (!(c.b_inH > 0.0))
            c.b_inH = kDefaultB;
        if (!(c.b_inR > 0.0))
            c.b_inR = kDefaultB;
        if (!(c.b_outH > 0.0))
            c.b_outH = kDefaultB;
        if (!(c.b_outR > 0.0))
            c.b_outR = kDefaultB;
        c.b_cushH = kDefaultB;
        c.b_cush2H = kDefaultB;
        c.b_chokeH = kDefaultB;
        c.b_cushR = kDefaultB;
        c.b_cush2R = kDefaultB;
        c.b_chokeR = kDefaultB;
        c.tStop = timeMax;
    }
    // The totals sit in the first record and are cleared even when no cylinder is active, so C
    // must hold at least one record.
    C[0].PubVRES_DOUFUKUAIR = 0.0;
    C[0].PubVRES_DSYOYOUAIR = 0.0;
    RUN->tAllEnd = timeMax;
    RUN->timeMaxCopy = timeMax;
    TIM->tEnd = timeMax;
    TIM->t = 0.0;
    OUT->dt = VEN->dt0;
    OUT->resultCode = 0;
    for (int k = 0; k < 4; ++k) {
        OUT->reservedOnes[k] = 1;
        OUT->reservedZeros[k] = 0;
    }
    OUT->volFactor = 10.0;
    OUT->T0 = 293.15;
    OUT->rho0 = 1.185;
    VEN->volCoefExt = 3.0;
    VEN->volCoefRet = 3.0;
    VEN->reservedCoef[0] = 1.5;
    VEN->reservedCoef[1] = 0.8;
    VEN->reservedCoef[2] = 1.0;
    VEN->reservedCoef[3] = 0.5;
    return 1;
}

} // namespace sirq

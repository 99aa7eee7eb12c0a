/*
 * Puts the circuit at rest before a pass, with pistons at their start positions and each volume at
 * a uniform pressure. Old and new values are set alike, so a step finds the same state whichever
 * it reads. The cylinders' initial pressures also fill their port tubes, while the supply pressure
 * and kPatm fill the manifold and the common tubes. StartPass calls it in both passes, after the
 * valve values are set.
 */
#include "Initialset.h"

namespace sirq {

namespace {

void ResetTube(TSirqTube &tube, double p)
{
    const int n = NodeCount(tube[0]);
    for (int j = 0; j < n; ++j) {
        TSirqSegment &s = tube[j];
        s.G_old = 0.0;
        s.G_new = 0.0;
        s.u_old = 0.0;
        s.u_new = 0.0;
        s.dudt = 0.0;
        s.Re = 0.0;
        s.lambda = 0.0;
        s.reserved3 = 0.0;
        s.P_old = p;
        s.P_new = p;
    }
}

} // namespace

int InitialSet(TSirqCylinder *C, TSirqTube *T, TSirqManifold *MAN, const TSirqRunInput *RUN)
{
    const int cylCount = CylCount(RUN);
    for (int i = 0; i < cylCount; ++i) {
        TSirqCylinder &c = C[i];
        const double x0 = c.x0;
        const double ph = c.P_h_ini;
        const double pr = c.P_r_ini;
        c.x_old = x0;
        c.x_new = x0;
        c.v_old = 0.0;
        c.v_new = 0.0;
        c.a_new = 0.0;
        c.G_h = 0.0;
        c.G_hc = 0.0;
        c.G_r = 0.0;
        c.G_rc = 0.0;
        c.P_h_old = ph;
        c.P_h_new = ph;
        // The cushion chamber starts at the pressure of its main chamber, so no flow between them
        // is driven at time 0.
        c.P_hc_old = ph;
        c.P_hc_new = ph;
        c.P_r_old = pr;
        c.P_r_new = pr;
        c.P_rc_old = pr;
        c.P_rc_new = pr;
        c.cplState_h = 1;
        c.cplState_r = 1;
        c.cplMode_h = 1.0;
        c.cplMode_r = 1.0;
        c.cushIn_h = 0.0;
        c.cushOut_h = 0.0;
        c.cushIn_r = 0.0;
        c.cushOut_r = 0.0;
    }

    if (RUN->manifoldFlag == 1) {
        for (int p = 0; p < 3; ++p) {
            TSirqPassage &pass = MAN->passage[p];
            const double start = Pick(p == 0, RUN->supplyPressure, kPatm);
            pass.P_old = start;
            pass.P_new = start;
            pass.G_in = 0.0;
        }
    }

    const int tubeCount = TubeCount(RUN);
    for (int k = 0; k < tubeCount; ++k) {
        if (T[k][0].used != 1)
            continue;
        // Tubes 4 and 5 both belong to cylinder 2. The side comes from portSide and not from the
        // parity of k, since branch circuits may swap the pair.
        const TSirqCylinder &c = C[k / 2];
        ResetTube(T[k], Pick(T[k][0].portSide == 1, c.P_h_ini, c.P_r_ini));
    }

    if (RUN->branchType == 1) {
        ResetTube(T[20], RUN->supplyPressure);
        ResetTube(T[21], kPatm);
    } else if (RUN->branchType == 2) {
        // There is one supply and exhaust pair fewer than there are cylinders: three cylinders use
        // tubes 20 to 23.
        for (int j = 0; j < cylCount - 1; ++j) {
            if (T[20 + 2 * j][0].used == 1)
                ResetTube(T[20 + 2 * j], RUN->supplyPressure);
            if (T[21 + 2 * j][0].used == 1)
                ResetTube(T[21 + 2 * j], kPatm);
        }
    }
    return 1;
}

} // namespace sirq

// Valve paths, cylinder constants, tube division and the start check; once
// per pass before the time loop.
#pragma once

#include "Subcal.h"

namespace sirq {

struct TSirqRecords {
    TSirqCylinder *C;
    TSirqTube *T;
    TSirqValve *VLV;
    TSirqSpeedController *SPC;
    TSirqQuickExhaust *QEV;
    TSirqSilencer *SIL;
    TSirqManifold *MAN;
    TSirqRunInput *RUN;
    TSirqCalcPara *VEN;
    TSirqResult *OUT;
};

TSirqRecords RecordsOf(TSirqData &data);

int ValveVarCal(const TSirqRecords &r);

// Sub-steps, in the order ValveVarCal runs them.
int ValveExhaustPaths(const TSirqRecords &r);
int CylinderConstants(int i, TSirqCylinder *C, const TSirqTube *T, const TSirqValve *VLV,
                      const TSirqRunInput *RUN);
int PathsByDirection(int i, const TSirqRecords &r);
int CylinderAreas(int i, TSirqCylinder *C, const TSirqCalcPara *VEN);
int BoreCaps(int i, TSirqCylinder *C, const TSirqTube *T);
int TubeSetup(const TSirqRecords &r);
int TubeSegmentSetup(int k, const TSirqRecords &r);
int ManifoldPaths(const TSirqRecords &r);
int CylinderStartCheck(TSirqCylinder *C, const TSirqRunInput *RUN, TSirqResult *OUT);

// Target segment length from stroke and total tube length of a cylinder.
double SegmentLengthTable(double stroke, double tubeLength);

} // namespace sirq

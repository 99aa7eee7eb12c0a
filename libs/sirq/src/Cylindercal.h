// Cylinder chambers and piston motion: the plain, series-cushion, cushion
// and choke models.
#pragma once

#include "Subcal.h"

namespace sirq {

struct TTubeNodes;

struct TSirqStepRecords {
    TSirqCylinder *C;
    TSirqTube *T;
    const TSirqRunInput *RUN;
    const TSirqCalcPara *VEN;
    TSirqResult *OUT;
    // The time loop holds the node values of the tubes it advances in arrays
    // (TTubeState): the step reads and writes nodes 0 and 1 of those port
    // tubes there (held[k]), and of the others in the records.
    TTubeNodes *nodes = nullptr;
    const bool *held = nullptr;
};

// Advances every active cylinder by one step.
int CylinderStep(const TSirqStepRecords &r);

int PlainCylinderStep(int i, const TSirqStepRecords &r);
int SeriesCushionCylinderStep(int i, const TSirqStepRecords &r);
int CushionCylinderStep(int i, const TSirqStepRecords &r);
int ChokeCylinderStep(int i, const TSirqStepRecords &r);

// One chamber and its port; A is the area the chamber volume changes with.
int HeadChamberStep(int i, const TSirqStepRecords &r, double A);
int RodChamberStep(int i, const TSirqStepRecords &r, double A);
// A split side whose port has an active quick exhaust.
int HeadCushionDirect(int i, const TSirqStepRecords &r, double Se_c);
int RodCushionDirect(int i, const TSirqStepRecords &r, double Se_c);
// A split side whose port has a tube.
int HeadCushionTube(int i, const TSirqStepRecords &r, double Se_c);
int RodCushionTube(int i, const TSirqStepRecords &r, double Se_c);

int PistonMotion(int i, TSirqCylinder *C, const TSirqResult *OUT);

} // namespace sirq

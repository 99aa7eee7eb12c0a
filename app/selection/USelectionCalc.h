#pragma once
// The calculations the model choice runs on the chosen circuit: first
// offered to the web service through the controller's runner; when it
// answers that it did not calculate (local mode), the calculation object is
// filled from the record and run here.
#include "UCalcObject.h"

class TClientDataSet;
struct TSqlText;
struct TWizRec;

enum class TSelectionCalcKind {
    Cylinder,   // the cylinder alone, one bore (RunChrstCalcSim2)
    ValvePath,  // the area the valve path needs (RunChrstCalcAddValve)
    Circuit,    // the whole circuit, while sizes are stepped (RunChrstCalcFit)
};

struct TSelectionCalcResult
{
    // The web runner's result or the library's message number.
    int Code = 0;
    // The stroke time of the stroke's direction: sts of the object locally;
    // the web service's result block carries only Lsts and Rsts.
    double StrokeTime = 0;
    double CylinderTime = 0;  // sts_sin
    double PathArea = 0;      // valid_area, mm²
};

// One calculation; throws what the runner or the run throws.
TSelectionCalcResult RunSelectionCalc(TSelectionCalcKind kind, const TWizRec &rec);

// The calculations run since the program started (for the benchmarks).
extern int SelectionCalcCount;

// A value of the calculation constants (M_Calcbasepara); 0 when missing.
double CalcBaseValue(const char *column);
// The rows of the text into the dataset; false when the query cannot run.
bool OpenCandidates(const TSqlText &sql, TClientDataSet &dataSet);

#pragma once
// The calculations the model choice runs on the chosen circuit, through the
// calculation service (UCalcService) on the screen's workspace.
#include "UCalcObject.h"

class TClientDataSet;
struct TSqlText;
struct TWizRec;

enum class TSelectionCalcKind {
    Cylinder,   // the cylinder alone, one bore
    ValvePath,  // the area the valve path needs
    Circuit,    // the whole circuit, while sizes are stepped
};

struct TSelectionCalcResult
{
    // The web runner's result or the library's message number.
    int Code = 0;
    // The stroke time of the stroke's direction (CheckedStrokeTime).
    double StrokeTime = 0;
    double CylinderTime = 0;  // sts_sin
    double PathArea = 0;      // valid_area, mm²
};

// One calculation; throws what the service throws.
TSelectionCalcResult RunSelectionCalc(TSelectionCalcKind kind, const TWizRec &rec);

// The calculations run since the program started (for the benchmarks).
int SelectionCalcCount();

// A value of the calculation constants (M_Calcbasepara); 0 when missing.
double CalcBaseValue(const char *column);
// The rows of the text into the dataset; false when the query cannot run.
bool OpenCandidates(const TSqlText &sql, TClientDataSet &dataSet);

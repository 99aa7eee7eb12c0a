#pragma once
// Moments of inertia of the load shapes of the moment dialog, by case code
// (MomentMst.Moment_Id). Lengths in m, the angle in degrees, mass in kg.
#include <QString>

// The dimension inputs of the dialog, in the order of its rows.
enum TMomentInput { miL, miH, miB, miD1, miD2, miR, miAlp, miC, miD, MomentInputCount };

struct TMomentValues
{
    double LoadMass = 0;
    double L = 0;
    double h = 0;
    double b = 0;
    double d1 = 0;
    double d2 = 0;
    double r = 0;
    double alp = 0;   // degrees
    double c = 0;
    double D = 0;
};

// Which dimension inputs a case needs, one bit per TMomentInput; 0 for a
// code without a shape (only the load mass then).
unsigned MomentInputsOfCase(int caseCode);
inline bool MomentCaseUses(int caseCode, TMomentInput input)
{
    return (MomentInputsOfCase(caseCode) >> input) & 1u;
}

// The message key that refuses the dimensions (EABSMSG008 for a ring whose
// inner diameter is not below the outer one, EABSMSG009 for a torus whose
// section is too large, MSG0017 for a value or moment that is no finite
// number); empty when they can be calculated.
QString MomentInputError(int caseCode, const TMomentValues &v);

// The moment of inertia of the shape in kg m2; 0 for a code without a shape.
double InertiaOfShape(int caseCode, const TMomentValues &v);

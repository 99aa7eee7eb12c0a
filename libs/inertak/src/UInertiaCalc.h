#pragma once
// Mass and moment of inertia of one part of a turning load.
#include <QString>

struct TInput
{
    int XingZhuang = 0;       // shape 0 to 8
    QString XingZhuangText;   // caption of the shape
    QString JiaJian;          // "+" adds to the load, "-" is taken away
    double l = 0;             // mm, axis of rotation to the centre of gravity
    double m1 = 0;            // kg
    double m2 = 0;            // kg (gear 2)
    double a = 0;             // mm
    double b = 0;             // mm
    double h = 0;             // mm
    double d1 = 0;            // mm
    double d2 = 0;            // mm
    double p = 0;             // g/cm3
    double AB = 0;            // gear ratio A/B
    double Ib = 0;            // kg.m2 (gear 2)
    bool IbGiven = false;     // shape 8: Ib entered instead of m2 and d2
    bool MassGiven = false;   // m1 is the mass; otherwise from dimensions and p
};

struct TMomentResult
{
    double Result_m = 0;   // kg
    double Result_I = 0;   // kg.m2 about the axis of rotation
};

// False when the arithmetic failed (fields written so far keep their
// values); a shape index outside 0 to 8 answers true and leaves Result.
bool CalcInertiaMoment(const TInput &Input, TMomentResult &Result);

// g/cm3 of material 1 to 5; 0 for the arbitrary material 0 and any other.
double MaterialDensity(int Index);

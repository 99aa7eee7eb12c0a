/*
 * Works out the mass of one of nine shapes and then its inertia about an axis at distance l: the
 * shape's own inertia plus mass times l squared. The arithmetic runs in long double, and each
 * result is stored after a check that it is finite.
 */
#include "UInertiaCalc.h"

#include <cmath>

namespace {

using Wide = long double;

constexpr Wide kArea = 0.785398175L;            // pi / 4 with pi = 3.1415927
constexpr Wide kSphere = 0.52359878333333L;     // pi / 6
constexpr Wide kScale = 1e-6L;                  // mm2 -> m2, mm3 g/cm3 -> kg

Wide sq(Wide x) { return std::pow(x, 2.0L); }
Wide cube(Wide x) { return std::pow(x, 3.0L); }

// Tested as double, so a value that just long double can hold counts as overflow.
bool finite(Wide x) { return std::isfinite(static_cast<double>(x)); }

} // namespace

double MaterialDensity(int Index)
{
    switch (Index) {
    case 1: return 7.1;    // cast iron
    case 2: return 7.65;   // iron
    case 3: return 7.85;   // steel
    case 4: return 7.9;    // stainless steel
    case 5: return 2.8;    // aluminium alloy
    default: return 0;
    }
}

// Example for shape 4 with d1 = 100, h = 50, p = 7.85 and l = 0: the mass is 3.0827 kg and the
// inertia 100 * 100 / 8 * 3.0827 * 1e-6 = 0.003853 kg.m2.
bool CalcInertiaMoment(const TInput &In, TMomentResult &Result)
{
    const int shape = In.XingZhuang;
    if (shape < 0 || shape > 8)
        return true;
    const Wide l = In.l, a = In.a, b = In.b, h = In.h, d1 = In.d1, d2 = In.d2, p = In.p;

    Wide computed = 0;
    switch (shape) {
    case 1: computed = kArea * sq(d1) * a * p * kScale; break;
    case 2:
    case 3: computed = a * b * h * p * kScale; break;
    case 4:
    case 6: computed = kArea * sq(d1) * h * p * kScale; break;
    case 5: computed = kSphere * cube(d1) * p * kScale; break;
    case 7: computed = kArea * (sq(d1) - sq(d2)) * a * p * kScale; break;
    default: break;
    }
    const bool fromMass = shape == 0 || shape == 8 || In.MassGiven;
    const Wide m = fromMass ? Wide(In.m1) : computed;
    if (!finite(m))
        return false;
    Result.Result_m = double(m);

    const Wide offset = sq(l) * m;
    Wide I = 0;
    switch (shape) {
    case 0: I = offset * kScale; break;
    case 1:
    case 2: I = (sq(a) / 12 * m + offset) * kScale; break;
    case 3: I = ((sq(a) + sq(b)) / 12 * m + offset) * kScale; break;
    case 4: I = (sq(d1) / 8 * m + offset) * kScale; break;
    case 5: I = (sq(d1) / 10 * m + offset) * kScale; break;
    case 6: I = (sq(d1) / 16 * m + offset) * kScale; break;
    case 7: I = ((3 * sq(d1) + 3 * sq(d2) + 4 * sq(a)) / 48 * m + offset) * kScale; break;
    // The distance l is not used here. Ib is already in kg.m2, so kScale applies to the first gear
    // alone.
    case 8: {
        const Wide m1 = In.m1, AB = In.AB;
        if (In.IbGiven)
            I = m1 * (sq(d1) / 8) * kScale + sq(AB) * Wide(In.Ib);
        else
            I = (sq(d1) * m1 / 8 + sq(AB) * Wide(In.m2) * sq(d2) / 8) * kScale;
        break;
    }
    }
    if (!finite(I))
        return false;
    Result.Result_I = double(I);
    if (shape == 8)
        Result.Result_m = In.m1;
    return true;
}

/*
 * Turns a numeric case code and a set of dimensions into a moment of inertia, using closed
 * formulas without shared state. The same code drives three steps: which dimensions the shape
 * needs, whether the values can be used, and the calculation itself. The check runs the
 * calculation too, so an overflowing result is refused.
 */
#include "UMomentCalc.h"

#include <cmath>
#include <numbers>

namespace {

constexpr unsigned bit(TMomentInput i) { return 1u << i; }

// sin(a)/a, with its limit 1 at a = 0.
double sinc(double a)
{
    return a == 0 ? 1.0 : std::sin(a) / a;
}

} // namespace

// Each mask must match the fields its case reads in InertiaOfShape; case 202 gives 2 | 4 = 6 for h
// and b.
unsigned MomentInputsOfCase(int caseCode)
{
    switch (caseCode) {
    case 100: case 101:
        return bit(miL);
    case 200: case 201: case 300: case 301:
        return bit(miH);
    case 202: case 303:
        return bit(miH) | bit(miB);
    case 302:
        return bit(miB);
    case 400: case 401: case 801: case 901: case 1000: case 1001:
        return bit(miD1);
    case 500: case 501:
        return bit(miD1) | bit(miD2);
    case 600: case 601: case 1100:
        return bit(miR) | bit(miAlp);
    case 700:
        return bit(miB) | bit(miC);
    case 800: case 900:
        return bit(miH) | bit(miD1);
    case 1200:
        return bit(miD1) | bit(miD);
    default:
        return 0;
    }
}

QString MomentInputError(int caseCode, const TMomentValues &v)
{
    // Fields the case does not use are tested too. This comes first because a NaN would make the
    // comparisons below false and pass.
    for (double x : {v.LoadMass, v.L, v.h, v.b, v.d1, v.d2, v.r, v.alp, v.c, v.D})
        if (!std::isfinite(x))
            return QStringLiteral("MSG0017");
    // Finite input can still overflow: a length of 1e200 squares to infinity.
    if (!std::isfinite(InertiaOfShape(caseCode, v)))
        return QStringLiteral("MSG0017");
    // Equal diameters are refused, so two zeros are as well.
    if (caseCode >= 500 && caseCode <= 599 && v.d1 >= v.d2)
        return QStringLiteral("EABSMSG008");
    if (caseCode >= 1200 && caseCode <= 1299 && 2 * v.d1 >= v.D)
        return QStringLiteral("EABSMSG009");
    return QString();
}

double InertiaOfShape(int caseCode, const TMomentValues &v)
{
    const double m = v.LoadMass;
    const double a = v.alp * std::numbers::pi / 180.0;
    const double L2 = v.L * v.L, h2 = v.h * v.h, b2 = v.b * v.b, c2 = v.c * v.c;
    const double d12 = v.d1 * v.d1, d22 = v.d2 * v.d2, r2 = v.r * v.r, D2 = v.D * v.D;
    switch (caseCode) {
    case 100: return m * L2 / 12;
    case 101: return m * L2 / 3;
    case 200: return m * h2 / 12;
    case 201: return m * h2 / 3;
    case 202: return m * (h2 + b2) / 12;
    case 300: return m * h2 / 18;
    case 301: return m * h2 / 2;
    case 302: return m * b2 / 24;
    case 303: return m * (4 * h2 + 3 * b2) / 72;
    case 400: return m * d12 / 16;
    case 401: case 801: return m * d12 / 8;
    case 500: return m * (d12 + d22) / 16;
    case 501: return m * (d12 + d22) / 8;
    case 600: return m * r2 / 4 * (1 - sinc(a));
    case 601: return m * r2 / 4 * (1 + sinc(a));
    case 700: return m * (b2 + c2) / 12;
    case 800: return m * (d12 / 16 + h2 / 12);
    case 900: return 3 * m * (h2 + d12) / 80;
    case 901: return 3 * m * d12 / 40;
    case 1000: return m * d12 / 10;
    case 1001: return m * d12 / 6;
    case 1100: {
        // At 360 degrees ch is -1, giving 2/5 m r2, the solid sphere.
        const double ch = std::cos(a / 2);
        return m * r2 / 5 * (1 - ch) * (2 + ch);
    }
    // D is measured to the centre of the ring's section, d1 across the section.
    case 1200: return m * (D2 / 4 + 3 * d12 / 16);
    default: return 0;
    }
}

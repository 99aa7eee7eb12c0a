#pragma once
// Circuits drawn at random over what a user can build from the catalogue:
// type-2 chains and type-1 branches of 2 to 10 cylinders and manifolds of
// 1 to 20 stations, bores of 10 to 100 mm in any order, port and chain tubes
// of 0.05 to 20 m in the catalogue's inner diameters, supply 0.15 to
// 0.9 MPa, loads from none to near the bore's limit, horizontal, vertical
// and angled mountings, mixed directions, cushions, speed controllers down
// to nearly closed, strokes of 20 to 500 mm. The draw depends on the seed
// and the draw's number alone, and its name says the whole circuit.
#include "SirqGoldenCases.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace stepstudy {

// A cylinder size of the catalogue's double-acting series (masses, friction,
// ports, dead volumes; the cushion from its cushioned series).
struct TBoreRow {
    int mm;
    double rod, piston, rodPerMm, fric1, fric2, cft;
    double port;          // port restriction [mm2]
    double deadH, deadR;  // dead volumes [cm3]
    double ringH, ringR, cushionLength, cushionArea, cushionArea2;  // [mm], [mm2]
    double maxStroke;     // [mm]
    int controller;       // speed-controller size fitting the port
};

inline const TBoreRow kBoreRows[] = {
    {10, 4, 0.012, 9.86e-05, 2.7, 1.6, 0.94, 0.25, 0.51, 0.46, 4, 4, 8, 0.008, 0.075, 200, 0},
    {16, 6, 0.03, 0.000222, 7.0, 4.2, 2.4, 0.35, 1.0, 0.89, 7, 4, 10, 0.015, 0.1, 300, 0},
    {20, 8, 0.05, 0.000395, 11, 6.6, 3.8, 0.9, 1.5, 1.3, 9, 12, 11, 0.02, 0.27, 500, 1},
    {25, 10, 0.08, 0.000617, 17, 10, 5.9, 1.1, 2.2, 1.8, 11, 14, 11, 0.026, 0.33, 500, 1},
    {32, 12, 0.13, 0.000888, 28, 17, 9.7, 1.4, 3.4, 3.0, 14, 17, 13, 0.036, 0.42, 800, 1},
    {40, 16, 0.24, 0.00158, 44, 26, 15, 2.0, 5.2, 4.4, 18, 22, 15, 0.048, 0.6, 800, 2},
    {50, 20, 0.4, 0.00247, 69, 41, 24, 2.6, 8.1, 6.8, 22, 28, 16, 0.065, 0.78, 1000, 2},
    {63, 20, 0.62, 0.00247, 110, 65, 37, 3.8, 13, 11, 28, 31, 17, 0.087, 1.1, 1000, 3},
    {80, 25, 1.1, 0.00385, 180, 110, 60, 5.0, 20, 18, 36, 39, 20, 0.12, 1.5, 1000, 3},
    {100, 30, 1.9, 0.00555, 270, 160, 94, 7.2, 32, 29, 45, 48, 22, 0.16, 2.2, 1000, 4},
};
constexpr int kBoreRowCount = int(sizeof(kBoreRows) / sizeof(kBoreRows[0]));

// Inner diameters of the catalogue's tubes [mm].
inline const double kTubeBores[] = {2.5, 4.0, 5.0, 5.7, 6.0, 6.5, 7.2, 8.0, 8.9, 10.0};
// Speed controllers by size: free and controlled areas [mm2].
inline const double kControllers[][2] = {{0.35, 0.28}, {0.9, 0.7}, {1.7, 1.3}, {3.2, 2.5}, {5.2, 4.0}};
// Valve areas of the catalogue [mm2].
inline const double kValveAreas[] = {0.55, 1.5, 3.0, 5.5, 7.0, 12.0};

enum class TDrawnKind { Chain, Branch, Manifold };

struct TDrawnCircuit {
    int seed = 0, number = 0;
    TDrawnKind kind = TDrawnKind::Chain;
    int n = 1;
    std::vector<int> bore;  // index into kBoreRows, per cylinder
    std::vector<int> dir;   // per cylinder
    double portL = 1, portD = 4, chainL = 0.5, chainD = 6;
    double gauge = 0.5;      // [MPa]
    double loadShare = 0;    // of each cylinder's limit
    double angle = 0;        // [deg]
    double stroke = 100;     // [mm], before each bore's largest
    bool cushion = false;
    double controller = 0;   // opening of meter-out speed controllers, 0 none
    double valveArea = 1.5;  // [mm2]
    std::string name;
};

// splitmix64: the same numbers on every platform.
class TDraw {
public:
    explicit TDraw(uint64_t seed) : m_s(seed) {}
    uint64_t Next()
    {
        uint64_t z = (m_s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double Unit() { return double(Next() >> 11) * 0x1.0p-53; }
    int Int(int lo, int hi) { return lo + int(Next() % uint64_t(hi - lo + 1)); }
    double LogUniform(double lo, double hi) { return lo * std::pow(hi / lo, Unit()); }

private:
    uint64_t m_s;
};

inline double Round2(double v)  // two significant digits
{
    const double p = std::pow(10.0, std::floor(std::log10(v)) - 1);
    return std::round(v / p) * p;
}

inline std::string Fmt(const char *f, double v)
{
    char b[48];
    std::snprintf(b, sizeof b, f, v);
    return b;
}

inline std::string DrawnName(const TDrawnCircuit &c);

inline TDrawnCircuit DrawCircuit(int seed, int number)
{
    TDraw r(uint64_t(seed) * 1000003ull + uint64_t(number));
    TDrawnCircuit c;
    c.seed = seed;
    c.number = number;
    const double kindDraw = r.Unit();
    c.kind = kindDraw < 0.4 ? TDrawnKind::Chain : kindDraw < 0.65 ? TDrawnKind::Branch : TDrawnKind::Manifold;
    c.n = c.kind == TDrawnKind::Manifold ? r.Int(1, 20) : r.Int(2, 10);
    const bool oneBore = r.Unit() < 0.2;
    const int first = r.Int(0, kBoreRowCount - 1);
    for (int i = 0; i < c.n; ++i)
        c.bore.push_back(oneBore ? first : r.Int(0, kBoreRowCount - 1));
    const double dirDraw = r.Unit();
    for (int i = 0; i < c.n; ++i)
        c.dir.push_back(dirDraw < 0.5 ? 1 : dirDraw < 0.65 ? -1 : (r.Unit() < 0.5 ? 1 : -1));
    c.portL = Round2(r.LogUniform(0.05, 20.0));
    c.portD = kTubeBores[r.Int(0, 9)];
    c.chainL = Round2(r.LogUniform(0.05, 20.0));
    c.chainD = kTubeBores[r.Int(0, 9)];
    c.gauge = std::round(r.LogUniform(0.15, 0.9) * 100) / 100;
    c.loadShare = r.Unit() < 0.25 ? 0.0 : std::round(r.Unit() * 95) / 100;
    const double angleDraw = r.Unit();
    c.angle = angleDraw < 0.4 ? 0.0 : angleDraw < 0.6 ? 90.0 : angleDraw < 0.7 ? -90.0
                                                            : 5.0 * std::round((r.Unit() * 135 - 60) / 5);
    c.stroke = 5.0 * std::round(r.LogUniform(20, 500) / 5);
    c.cushion = r.Unit() < 0.3;
    const double controllerDraw = r.Unit();
    c.controller = controllerDraw < 0.65 ? 0.0
                   : controllerDraw < 0.82 ? std::round((0.02 + 0.08 * r.Unit()) * 100) / 100
                                           : std::round((0.1 + 0.9 * r.Unit()) * 100) / 100;
    // The valve fits the largest bore, a size either way.
    int largest = 0;
    for (int b : c.bore)
        largest = std::max(largest, b);
    const int fit = std::clamp(largest * 5 / 9, 0, 5);
    c.valveArea = kValveAreas[std::clamp(fit + r.Int(-1, 1), 0, 5)];

    c.name = DrawnName(c);
    return c;
}

// The name says the circuit.
inline std::string DrawnName(const TDrawnCircuit &c)
{
    std::string s = c.seed == 1 ? "" : "s" + std::to_string(c.seed) + " ";
    s += "u" + std::to_string(c.number) + " ";
    s += c.kind == TDrawnKind::Chain ? "chain " : c.kind == TDrawnKind::Branch ? "branch type 1, " : "manifold ";
    s += std::to_string(c.n) + ", ";
    for (int i = 0; i < c.n; ++i)
        s += (i ? "/" : "") + std::to_string(kBoreRows[c.bore[i]].mm);
    s += " mm, ";
    for (int d : c.dir)
        s += d > 0 ? '+' : '-';
    s += ", ports " + Fmt("%g", c.portL) + " m x " + Fmt("%g", c.portD) + " mm";
    if (c.kind != TDrawnKind::Manifold)
        s += ", chain " + Fmt("%g", c.chainL) + " m x " + Fmt("%g", c.chainD) + " mm";
    s += ", " + Fmt("%.2f", c.gauge) + " MPa, load " + Fmt("%.0f", c.loadShare * 100) + " % of the limit";
    s += ", " + Fmt("%.0f", c.angle) + " deg, stroke " + Fmt("%.0f", c.stroke) + " mm";
    if (c.cushion)
        s += ", cushion";
    if (c.controller > 0)
        s += ", speed controllers " + Fmt("%.0f", c.controller * 100) + " %";
    s += ", valve " + Fmt("%g", c.valveArea) + " mm2";
    return s;
}

// The drawn circuit with one of its values set: gauge [MPa], load (share of
// the limit), angle [deg], port or chain (tube length [m]), stroke [mm],
// controller (opening, 0 none) or cylinders (bores and directions repeated).
// False for another key.
inline bool VaryDrawn(TDrawnCircuit &c, const std::string &key, double v)
{
    if (key == "gauge")
        c.gauge = v;
    else if (key == "load")
        c.loadShare = v;
    else if (key == "angle")
        c.angle = v;
    else if (key == "port")
        c.portL = v;
    else if (key == "chain")
        c.chainL = v;
    else if (key == "stroke")
        c.stroke = v;
    else if (key == "controller")
        c.controller = v;
    else if (key == "cylinders") {
        const int n = std::clamp(int(v), c.kind == TDrawnKind::Chain ? 2 : 1,
                                 c.kind == TDrawnKind::Manifold ? 20 : 10);
        std::vector<int> bore, dir;
        for (int i = 0; i < n; ++i) {
            bore.push_back(c.bore[size_t(i) % c.bore.size()]);
            dir.push_back(c.dir[size_t(i) % c.dir.size()]);
        }
        c.n = n;
        c.bore = bore;
        c.dir = dir;
    } else
        return false;
    c.name = DrawnName(c);
    return true;
}

// The largest load [kg] with which cylinder c still starts (its start check
// on the static friction), or at the angle where gravity drives it, the
// largest horizontal one.
inline double LoadLimit(const TBoreRow &b, double gauge, double angleDeg, int dir, double stroke)
{
    constexpr double kPi = 3.14159265358979323846, kG = 9.80665, kCft = 0.1;
    const double Ah = kPi / 4 * b.mm * b.mm * 1e-6, Ar = Ah - kPi / 4 * b.rod * b.rod * 1e-6;
    const double force = (dir > 0 ? Ah : Ar) * gauge * 1e6 - std::max(b.fric1, b.fric2);
    const double a = angleDeg * kPi / 180;
    double per = kG * (dir * std::sin(a) + kCft * std::cos(a));
    if (per < kG * kCft)
        per = kG * kCft;
    const double moving = b.piston + b.rodPerMm * stroke;
    return std::max(0.0, force / per - moving);
}

inline std::unique_ptr<TSirqData> MakeDrawn(const TDrawnCircuit &c)
{
    using namespace sirqtest;
    std::unique_ptr<TSirqData> d = c.kind == TDrawnKind::Manifold
                                       ? CatalogueManifold(c.n)
                                       : CatalogueChain(c.n, c.kind == TDrawnKind::Chain ? 2 : 1);
    const double ps = (c.gauge + 0.1) * 1e6;
    d->RUN.supplyPressure = ps;
    for (int v = 0; v < d->RUN.valveCount; ++v)
        SetValve(d->VLV[v], ps, c.kind == TDrawnKind::Manifold ? 2 : 1, c.valveArea * 1e-6);
    double stroke = c.stroke;
    for (int b : c.bore)
        stroke = std::min(stroke, kBoreRows[b].maxStroke);
    for (int i = 0; i < c.n; ++i) {
        const TBoreRow &b = kBoreRows[c.bore[i]];
        TSirqCylinder &y = d->C[i];
        y.D = b.mm * 1e-3;
        y.d = b.rod * 1e-3;
        y.L = stroke * 1e-3;
        y.FRIC1_STA = b.fric1;
        y.FRIC2_STA = b.fric2;
        y.CFT_STA = b.cft;
        y.massPiston = b.piston;
        y.massRodPerMm = b.rodPerMm;
        y.angleDeg = c.angle;
        y.dir = c.dir[i];
        y.loadMass = c.loadShare * LoadLimit(b, c.gauge, c.angle, c.dir[i], stroke);
        y.A_inH = y.A_outH = y.A_inR = y.A_outR = b.port * 1e-6;
        y.b_inH = y.b_inR = 0.35;
        y.b_outH = y.b_outR = 0.3;
        y.deadH = b.deadH * 1e-6;
        y.deadR = b.deadR * 1e-6;
        y.cushion = c.cushion ? 1 : 0;
        y.ringDH = b.ringH * 1e-3;
        y.ringDR = b.ringR * 1e-3;
        y.lv_ch = y.lv_cr = b.cushionLength * 1e-3;
        y.A_cushH = y.A_cushR = b.cushionArea * 1e-6;
        y.A_cush2H = y.A_cush2R = b.cushionArea2 * 1e-6;
        if (c.controller > 0) {
            y.patternH = y.patternR = 3;
            const double *sc = kControllers[b.controller];
            for (int k : {2 * i, 2 * i + 1})
                d->SPC[k] = {c.controller, sc[0] * 1e-6, 0.35, sc[1] * 1e-6, 0.3};
        }
        for (int k : {2 * i, 2 * i + 1}) {
            d->T[k][0].length = c.portL;
            d->T[k][0].d = c.portD * 1e-3;
        }
    }
    if (c.kind != TDrawnKind::Manifold)
        for (int k = 20; k < 40; ++k) {
            d->T[k][0].length = c.chainL;
            d->T[k][0].d = c.chainD * 1e-3;
        }
    return d;
}

} // namespace stepstudy

#pragma once
// Two cushion checks worked by hand on the demo catalogue, each with the high
// shock absorber, where the absorber's thrust work decides the verdict: the
// kinetic energy alone stays within the allowance, the total does not.
//
// Moving mass m = rod kg/mm x stroke + piston + load; kinetic = m v^2 / 2;
// thrust work = (p A - sin(angle) dir m g - cos(angle) mu m g - F) x absorber
// stroke, p in MPa = N/mm2, A the full bore pushing, the annulus pulling.
//
// XD2 50 (row 7: piston 0.4 kg, rod 0.00247 kg/mm, absorber 24 mm, 12 J, no
// work mounting) pushes 20 kg level, 300 mm stroke, friction 0.1, 800 mm/s and
// 0.55 MPa at the end:
//   m = 0.741 + 0.4 + 20 = 21.141 kg; kinetic 0.5 x 21.141 x 0.64 = 6.76512 J
//   p A = 0.55 x 2500 x 0.7853975 = 1079.92156 N; friction 20.73932 N
//   thrust (1079.92156 - 20.73932) x 0.024 = 25.42037 J; total 32.18549 J
//   > 12 J. Taken as 0.55 Pa the thrust would be -0.498 J and the total 6.27 J.
// XD2 32 (row 5: piston 0.13 kg, rod 0.000888 kg/mm, absorber 16 mm, 3.9 J)
// pulls 5 kg up 30 degrees, 200 mm stroke, friction 0.2, 500 mm/s, 0.45 MPa:
//   m = 5.3076 kg; kinetic 0.66345 J; p A = 0.45 x 880 x 0.7853975 = 311.01741 N
//   slope + 0.5 x 52.06756 = 26.03378 N; friction 0.8660254 x 0.2 x 52.06756
//   = 9.01837 N; thrust 328.03282 x 0.016 = 5.24852 J; total 5.91197 J > 3.9 J.
//   Taken as 0.45 Pa the total would be 0.94 J, "enough".
// XD2 40 (row 6: piston 0.24 kg, rod 0.00158 kg/mm, absorber 20 mm, 7.2 J)
// pushes 10 kg level, 100 mm stroke, friction 0.2, 600 mm/s, 0.5 MPa:
//   m = 10.398 kg; kinetic 1.87164 J; p A = 628.318 N; friction 20.40088 N;
//   thrust 607.91712 x 0.02 = 12.15834 J; total 14.02998 J > 7.2 J.
//   Taken as 0.5 Pa the total would be 1.46 J, "enough".
#include "UWizRec.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

struct TCushionCase
{
    const char *what;
    int cylinderId;     // M_CYLINDER row of the demo catalogue
    const char *bore;   // text of the model number that picks it
    bool push;
    double load, stroke, friction, angle, force;  // kg, mm, -, degrees, N
    double endSpeed, endPressure;                 // mm/s, MPa gauge
    double total, allowable;                      // J, by hand
    double bugTotal;                              // J, the pressure taken as Pa
};

inline constexpr int kHighShockAbsorber = 5;  // cushion style of the high shock absorber

inline constexpr TCushionCase kCushionPush50{
    "XD2 50 pushes 20 kg", 7, "50-", true, 20, 300, 0.1, 0, 0, 800, 0.55, 32.185493796, 12.0, 6.2674022141};
inline constexpr TCushionCase kCushionPull32{
    "XD2 32 pulls 5 kg up 30 degrees", 5, "32-", false, 5, 200, 0.2, 30, 0, 500, 0.45, 5.911974808, 3.9, 0.9357012245};

inline constexpr TCushionCase kCushionPush40{
    "XD2 40 pushes 10 kg", 6, "40-", true, 10, 100, 0.2, 0, 0, 600, 0.5, 14.02998248, 7.2, 1.4636350464};

// The case's conditions in a cylinder record, as its input boxes would set them.
inline void ApplyCushionConditions(const TCushionCase &c, TWizRec &r)
{
    r.WEIGHT = c.load;
    r.STROKE = c.stroke;
    r.CFT_STA = c.friction;
    r.ANGLE = c.angle;
    r.POWER = c.force;
    r.PUSH_PULL = c.push ? 1 : 0;
}

// A screen's cushion runs: both deciding cases in English, and in French too
// when pictures are asked for (shots names their folder).
inline std::vector<std::pair<QString, TCushionCase>> CushionRuns(const QString &shots)
{
    QStringList languages{QStringLiteral("English")};
    if (!shots.isEmpty())
        languages << QStringLiteral("French");
    std::vector<std::pair<QString, TCushionCase>> runs;
    for (const QString &language : languages)
        for (const TCushionCase &c : {kCushionPush50, kCushionPull32})
            runs.emplace_back(language, c);
    return runs;
}

#pragma once
// The cylinders the circuit pictures place while a probe lives, and the
// check that a cylinder shows the kind its grid row names (the circuit-code
// table's first two names, in English).
#include "UCircuitSymbols.h"

#include <QString>
#include <gtest/gtest.h>

#include <vector>

struct TCylinderProbe
{
    TCylinderProbe()
    {
        SetCylinderProbe([this](const TCylinderDrawn &d) { Seen.push_back(d); });
    }
    ~TCylinderProbe() { SetCylinderProbe({}); }
    TCylinderProbe(const TCylinderProbe &) = delete;
    TCylinderProbe &operator=(const TCylinderProbe &) = delete;

    std::vector<TCylinderDrawn> Seen;
};

// Spring exactly for a single-acting cylinder, in the chamber without a
// port; a rod on both sides exactly for a double rod, none for a rodless
// cylinder; a guide for a guided one when guided is asked.
inline void ExpectDrawnAsNamed(const TCylinderDrawn &d, const QString &acting, const QString &kind,
                               bool guided = true)
{
    SCOPED_TRACE((d.Code + QStringLiteral(": ") + acting + QStringLiteral(" / ") + kind).toStdString());
    const bool single = acting == QLatin1String("Single acting");
    EXPECT_EQ(d.Spring, single);
    EXPECT_EQ(d.RodLeft && d.RodRight, kind == QLatin1String("Double rod"));
    EXPECT_EQ(!d.RodLeft && !d.RodRight, kind == QLatin1String("Rodless"));
    EXPECT_EQ(d.Carriage, kind == QLatin1String("Rodless"));
    if (guided) {
        EXPECT_EQ(d.Guide, kind == QLatin1String("Guided"));
    }
    if (single) {
        EXPECT_NE(d.PortLeft, d.PortRight) << "one driven chamber";
        EXPECT_EQ(d.SpringLeft, d.PortRight) << "the spring in the chamber without a port";
    } else {
        EXPECT_TRUE(d.PortLeft && d.PortRight);
    }
}

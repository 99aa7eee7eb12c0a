#pragma once
// The manifold's circuit picture, painted in code: 47 monochrome part
// pictures (end plates "L", "R00".."R11"; direction "T0", "T1"; cylinders
// "U0".."U5"; flow-control parts "M" + cylinder (capped at 2) + speed
// controller + quick exhaust; valve bases "D" + valve row + supply mode),
// the station pictures composed from them and the highlight of the
// selection. The channels of the valve bases and the end plates lie at the
// same heights so that the pictures join.
#include "UManifoldFile.h"

#include <QImage>
#include <QString>
#include <QStringList>

inline constexpr int kStationPictureWidth = 170;
inline constexpr int kStationPictureHeight = 330;
inline constexpr int kLeftPlateWidth = 105;
// Where the left end plate stands on the input pages (the result pages move
// the whole circuit right when their title column needs more room).
inline constexpr int kLeftPlateLeft = 25;
inline constexpr int kRightPlateWidth = 116;
inline constexpr int kPlateHeight = 82;
// Where the valve base starts in a station picture (the end plates stand
// at this height beside it).
inline constexpr int kValveBaseTop = 226;
inline constexpr unsigned kHighlightColour = 0xB3B3B5;  // RGB 179, 179, 181

// The part names, "L" first.
const QStringList &CircuitPartNames();
// The part of that name; a null image for an unknown name.
const QImage &CircuitPart(const QString &name);

// The part names of a station's four layers.
QStringList StationLayerNames(const TStationListEntry &e);
// A station picture; without name and number when printing.
QImage DrawStationPicture(const TStationListEntry &e, int station, bool printing);
// "R" + supply digit + exhaust digit.
QString RightPlateName(bool supplyBothSides, bool exhaustBothSides);
QImage DrawEndPlate(const QString &name, int width);
// ANDs the rows from top to bottom (exclusive) with the colour; white turns
// to the colour, black lines stay.
void DarkenRows(QImage &image, int top, int bottom, unsigned rgb = kHighlightColour);
// Every pixel of the highlight colour turns white.
void WhitenHighlight(QImage &image);

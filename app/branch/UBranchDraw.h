#pragma once
// The branch circuit picture: the symbol table (painted in code at load),
// the two circuit layouts, the part symbols of each cylinder, the red
// marking of the part being edited, the grey tint of the selected region,
// the hit test of clicks and the structure previews of the first page.
#include "UBranchComm.h"
#include "UCircuitSymbols.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QRect>
#include <QString>

#include <vector>

struct TBranchSymbol
{
    QImage Bitmap;
    QString Name;  // stem + "_Branch", red twins + "_RED"
};

// The 62 circuit symbols, drawn once per screen.
class TBranchSymbols
{
public:
    TBranchSymbols();
    // The entry of that exact name; nullptr when there is none.
    const QImage *Find(const QString &name) const;
    const std::vector<TBranchSymbol> &Table() const { return m_table; }
    // What the cylinder symbol of that name shows; nullptr for other names.
    const TCylinderDrawn *Cylinder(const QString &name) const;

private:
    std::vector<TBranchSymbol> m_table;
    QHash<QString, TCylinderDrawn> m_cylinders;
};

// The light grey of the selected region (red 179, green 179, blue 181).
inline constexpr QRgb kSelectionTint = qRgb(179, 179, 181);
inline constexpr int kBranchPictureHeight = 450;
inline constexpr int kColumnWidth = 176;

// What the picture shows besides the case.
struct TBranchDrawOptions
{
    QString ValvePicture = QStringLiteral("Valve1");
    bool HideLabels = false;
};

// Picture width: 176 n + 92 (one point), 191 n + 100 (several points).
int BranchPictureWidth(int branchType, int cylinders);
// The whole circuit.
QImage DrawBranchCircuit(const TBranchCase &c, const TBranchSymbols &symbols, const TBranchDrawOptions &o);
// The selected region: the common part or the selected cylinder's column.
QRect SelectionRegion(const TBranchCase &c);
// Tints the selected region (AND with the colour) and answers it.
QRect HighlightRegion(QImage &picture, const TBranchCase &c, QRgb colour = kSelectionTint);
// The cylinder column s of the picture (176 x 253, ends at y 300).
QRect CylinderColumn(int s);
// -1 the common part, 0 .. n - 1 a cylinder, 100 nothing.
int HitTestCircuit(int branchType, int cylinders, int x, int y);
// The structure preview of the first page for n cylinders.
QImage DrawStructurePreview(QSize size, int cylinders, int branchType, const TBranchSymbols &symbols);
// The valve symbol stem for a valve kind row (rows 0 to 4).
QString ValvePictureFor(int row, int valve1, int valve2, const QString &current);
// The common-report picture: 0.75 x 0.88 of the circuit without labels,
// with numbers, names and full-stroke times (decimals of the time unit).
QImage BuildResultPicture(const TBranchCase &c, const TBranchSymbols &symbols, const TBranchDrawOptions &o,
                          const QString &nameCaption, const QString &timeCaption, int timeDecimals);

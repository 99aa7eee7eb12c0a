#pragma once
// The circuit pictures of the wizard, drawn in code: the circuit without
// its valve ("CSQ" + the three grid rows), the direction arrows "T0"/"T1"
// and the valve symbols "SOL1" to "SOL5", "SOL10", "SOL20".
#include <QPixmap>
#include <QString>

namespace CircuitDrawing {

inline constexpr int kCircuitWidth = 326;
inline constexpr int kCircuitHeight = 235;
inline constexpr int kPictureHeight = 255;   // circuit with its arrow row
inline constexpr int kArrowWidth = 170;
inline constexpr int kArrowHeight = 14;
inline constexpr int kSymbolHeight = 80;

// The picture of a name; a null pixmap for a name that has none.
QPixmap CircuitResource(const QString &name);
// The circuit with the direction arrow above it (326 x 255); null when the
// circuit has no picture.
QPixmap CircuitPicture(int cylinderRow, int speedConRow, int quickRow, bool pushLeft);

} // namespace CircuitDrawing

#pragma once
// The printed rotary actuator selection: conditions, the legend of the
// marks, one line per judged candidate as the result grid shows it, and the
// required torques and kinetic energies of every kind. A4 landscape.
#include "UReport.h"

class QFontMetricsF;
class TFrmRotateSelect;

class TFrmPrintRotate : public TReport
{
public:
    // A line band per candidate of the grid.
    explicit TFrmPrintRotate(int candidateLines);

    int CandidateLines() const { return m_lines; }
    // The item of a candidate line: "QRLabel52" of line n is "QRLabel52.n".
    static QString LineItem(const char *name, int line);
    // Unit captions from the screen's buttons (once, as the form is made).
    void TakeUnitCaptions(const TFrmRotateSelect &screen);
    // The candidate lines from the grid in its current state.
    void FillCandidateLines(const TFrmRotateSelect &screen);

private:
    void placeColumns(int rows);
    void placeValues(const QFontMetricsF &fm);
    int m_lines;
};

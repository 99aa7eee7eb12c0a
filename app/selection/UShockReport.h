#pragma once
// The shock absorber report: what the shock absorber screen shows now,
// copied into the report form FrmPrintAbs. The condition rows the screen
// shows are packed into the form's slots in their order, without gaps; rows
// beyond the last slot are left out, never written past it.
class TFrmMomentCal_Ver2;
class TFrmShockSelect;
class TReport;
struct TPrintEntries;

// moment: the screen's moment dialog, nullptr when it was never opened.
void FillShockReport(TReport &report, const TPrintEntries &entries, const TFrmShockSelect &screen,
                     const TFrmMomentCal_Ver2 *moment);

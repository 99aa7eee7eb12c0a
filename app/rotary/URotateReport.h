#pragma once
// The rotary report filled from the rotary screen: header, conditions as the
// screen shows them, the candidate lines of the grid and the detail values
// of the last run; and its exported HTML page.
#include "UHtmlExport.h"

class TFrmRotateSelect;
class TReport;
struct TPrintEntries;

void FillRotaryReport(TReport &report, const TPrintEntries &entries, const TFrmRotateSelect &screen);
// The page of a filled rotary report: title, header, conditions, the
// candidate table and the detail values. No pictures.
THtmlPage BuildRotaryHtmlPage(TReport &report, const QString &filePrefix);
// A detail value: four significant digits written with five decimals; "-" for 0.
QString RotaryDetailNumber(double value);
// The print kind 5 of the circuit print dialog.
void RegisterRotaryReport();

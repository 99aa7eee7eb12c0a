/*
 * Runs single circuit calculations for the model choice and supplies the constants and candidate
 * rows used around them. RunSelectionCalc wraps a copy of the record in a case, hands it to
 * RunCylinderCalc and passes on four figures of the result.
 */
#include "USelectionCalc.h"
#include "UCalcQuery.h"
#include "UClientDataSet.h"
#include "UGolbalCtrl.h"
#include "UCalcService.h"
#include "UWizRec.h"

namespace {
int g_selectionCalcs = 0;
}  // namespace

int SelectionCalcCount() { return g_selectionCalcs; }

TSelectionCalcResult RunSelectionCalc(TSelectionCalcKind kind, const TWizRec &rec)
{
    // Counted before the service runs, so a calculation that throws is counted as well.
    ++g_selectionCalcs;
    TCylinderCalcCase c;
    c.Wiz = rec;
    c.Kind = kind == TSelectionCalcKind::Cylinder    ? TCylinderCalcKind::Cylinder
             : kind == TSelectionCalcKind::ValvePath ? TCylinderCalcKind::ValvePath
                                                     : TCylinderCalcKind::Circuit;
    const TCylinderCalcResult r = RunCylinderCalc(c);
    TSelectionCalcResult out;
    out.Code = r.Code;
    out.StrokeTime = r.CheckedStrokeTime;
    out.CylinderTime = r.CylinderTime;
    out.PathArea = r.PathArea;
    return out;
}

double CalcBaseValue(const char *column)
{
    if (!GolbalCtrl || !GolbalCtrl->CalcBaseParaDataSet)
        return 0;
    try {
        TClientDataSet &ds = *GolbalCtrl->CalcBaseParaDataSet;
        if (!ds.Active())
            return 0;
        // The constants come from the first row; an empty table gives 0, the same as a stored 0.
        ds.First();
        return ds.Eof() ? 0.0 : ds.FieldByName(QLatin1String(column)).AsFloat();
    } catch (const std::exception &) {
        return 0;
    }
}

bool OpenCandidates(const TSqlText &sql, TClientDataSet &dataSet)
{
    if (!GolbalCtrl)
        return false;
    GolbalCtrl->OpenQueryInto(sql.Sql, &dataSet, sql.Params);
    // Success means an open dataset, which may still hold no rows.
    return dataSet.Active();
}

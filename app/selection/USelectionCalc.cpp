#include "USelectionCalc.h"
#include "UCalcQuery.h"
#include "UClientDataSet.h"
#include "UGolbalCtrl.h"
#include "UWizRec.h"

#include <stdexcept>

int SelectionCalcCount = 0;

namespace {

// What the controller's runners answer when the service did not calculate.
constexpr int NotCalculatedRemotely = -200;

int RunRemote(TSelectionCalcKind kind, const TWizRec &rec)
{
    switch (kind) {
    case TSelectionCalcKind::Cylinder:
        return GolbalCtrl->RunChrstCalcSim2(CalcObject, rec);
    case TSelectionCalcKind::ValvePath:
        return GolbalCtrl->RunChrstCalcAddValve(CalcObject, rec);
    case TSelectionCalcKind::Circuit:
        break;
    }
    return GolbalCtrl->RunChrstCalcFit(CalcObject, rec);
}

} // namespace

TSelectionCalcResult RunSelectionCalc(TSelectionCalcKind kind, const TWizRec &rec)
{
    if (!GolbalCtrl || !CalcObject)
        throw std::logic_error("no calculation object");
    ++SelectionCalcCount;
    TSelectionCalcResult out;
    out.Code = RunRemote(kind, rec);
    const bool local = out.Code == NotCalculatedRemotely;
    if (local) {
        // Mode, calculation number and fill groups of each calculation.
        int mode = 0;
        TFillFlags flags{0, 0, 1, 1, 1};
        if (kind == TSelectionCalcKind::Cylinder) {
            mode = 1;
            flags = {0, 1, 0, 0, 0};
        } else if (kind == TSelectionCalcKind::ValvePath) {
            mode = 5;
        }
        LoadCalcConstants(rec);
        FillCalcObject(mode, 0, rec, flags);
        out.Code = RunCalcObject();
    }
    const TTolm1Data &d = CalcObject->Data();
    out.StrokeTime = local ? double(d.sts) : rec.PUSH_PULL ? double(d.Lsts) : double(d.Rsts);
    out.CylinderTime = d.sts_sin;
    out.PathArea = d.valid_area;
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
    return dataSet.Active();
}

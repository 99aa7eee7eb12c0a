#include "UCalcResult.h"

#include "UCalcObject.h"
#include "UCalcService.h"
#include "UClientDataSet.h"
#include "UGolbalCtrl.h"
#include "UWizRec.h"

#include <QBuffer>
#include <QFile>

#include <algorithm>
#include <stdexcept>

TCalcResultRec CalcResultRec;

namespace {

QString TrendFileOf(const TWizRec &wiz)
{
    return GolbalCtrl ? GolbalCtrl->TrendFilePath(wiz.WriteFileName.Get()) : QString();
}

void Restart(QBuffer &stream)
{
    if (stream.isOpen())
        stream.close();
    stream.buffer().clear();
    stream.open(QIODevice::ReadWrite);
    stream.seek(0);
}

}  // namespace

QList<int> TrendRecordsTaken(int n)
{
    QList<int> taken;
    if (n <= 0)
        return taken;
    const int k = n <= kTrendThinBase ? 1 : n / kTrendThinBase;
    taken.reserve(n / k);
    for (int i = k - 1; i < n; i += k)
        taken.append(i);
    return taken;
}

int ReadResultSeries(QBuffer &stream, const TWizRec &wiz)
{
    Restart(stream);
    const QString path = TrendFileOf(wiz);
    if (path.isEmpty() || !QFile::exists(path))
        return -1;
    const int counted = CalcObject ? int(CalcObject->GraphCtr) : 0;
    SetStreamBytes(stream, ReadTrendRecords(path, counted, TTrendPick::Wizard));
    return 0;
}

int ReadResultSummary(QBuffer &stream, const TWizRec &wiz)
{
    Restart(stream);
    if (!CalcObject)
        return 0;
    const TTolm1Data &d = CalcObject->Data();
    const bool push = wiz.PUSH_PULL != 0;
    const double values[11] = {
        push ? d.Lsts : d.Rsts,     push ? d.Lstx : d.Rstx,     push ? d.Lv_m : d.Rv_m,   push ? d.Lv_max : d.Rv_max,
        push ? d.Lv_end : d.Rv_end, push ? d.La_max : d.Ra_max, push ? d.Lp_max : d.Rp_max, push ? d.LQ_c : d.RQ_c,
        push ? d.LQ_rv : d.RQ_rv,   d.stf,                      d.p_end,
    };
    stream.write(reinterpret_cast<const char *>(values), sizeof values);
    stream.seek(0);
    return 0;
}

int ReadCalcResults(int result, bool zeroOnly, const TWizRec &wiz, QBuffer &trend, QBuffer &summary)
{
    if (!(result == 0 || (result == 1 && !zeroOnly)))
        return result;
    ReadResultSeries(trend, wiz);
    const QString path = TrendFileOf(wiz);
    if (!path.isEmpty() && QFile::exists(path))
        QFile::remove(path);
    return ReadResultSummary(summary, wiz);
}


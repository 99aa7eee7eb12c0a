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
    if (CalcObject)
        SetStreamBytes(stream, StrokeSummaryBytes(CalcObject->Data(), wiz));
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


/*
 * Holds the shared result record and thins a trend by taking the last record of each full group of
 * k.
 */
#include "UCalcResult.h"

TCalcResultRec CalcResultRec;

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

// The moment list from XML: a list that reads has finite totals; one that
// does not keeps what the list held.
#include "FuzzSupport.h"
#include "UMomentList.h"

#include <cmath>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    TMomentList list;
    list.Reset(QStringList{QStringLiteral("ID"), QStringLiteral("JiaJian"), QStringLiteral("Result_m"),
                           QStringLiteral("Result_I")});
    // A row with known values makes a failed read detectable: losing or changing it shows in the
    // row count or the totals taken below.
    const int row = list.AppendRow();
    list.SetValue(row, QStringLiteral("JiaJian"), QStringLiteral("+"));
    list.SetValue(row, QStringLiteral("Result_m"), 2.0);
    list.SetValue(row, QStringLiteral("Result_I"), 0.5);
    double m0 = 0, i0 = 0;
    list.Totals(m0, i0);
    QString error;
    const bool read = list.FromXml(QString::fromUtf8(fuzz::Bytes(data, size)), &error);
    double m = 0, inertia = 0;
    list.Totals(m, inertia);
    if (read) {
        for (int r = 0; r < list.RowCount(); ++r)
            for (const char *c : {"Result_m", "Result_I"})
                if (!std::isfinite(list.Number(r, QLatin1String(c))))
                    std::abort();
        // Rendering only has to finish here; its text is not compared.
        list.ToXml();
    } else if (list.RowCount() != 1 || m != m0 || inertia != i0) {
        // A failed read must leave the single row and both totals unchanged; exact comparison
        // works because summing the same values again gives the same doubles.
        std::abort();
    }
    return 0;
}

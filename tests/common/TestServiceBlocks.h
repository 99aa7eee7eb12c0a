#pragma once
// Result blocks as the test services hand them back.
#include "UPackedRecord.h"
#include "UVeklibTolm1.h"

#include <QByteArray>

#include <cstddef>

// The service's 180-byte result block (after its one status byte): the
// count, the extend and retract values, stf, p_end, sts_sin and valid_area.
inline QByteArray ServiceBlock180(const TTolm1Data &d)
{
    QByteArray b(181, '\0');
    b[0] = 1;
    char *p = b.data() + 1;
    WriteLE<int32_t>(p, 0, d.GraphCtr);
    const double values[] = {d.Lsts,  d.Lstx,  d.Lv_m,   d.Lv_max, d.Lv_end,  d.La_max,    d.Lp_max, d.LQ_c,
                             d.LQ_rv, d.Rsts,  d.Rstx,   d.Rv_m,   d.Rv_max,  d.Rv_end,    d.Ra_max, d.Rp_max,
                             d.RQ_c,  d.RQ_rv, d.stf,    d.p_end,  d.sts_sin, d.valid_area};
    for (int k = 0; k < 22; ++k)
        WriteLE<double>(p, std::size_t(4 + 8 * k), values[k]);
    return b;
}

// Client datasets: the input is a filter text, a line break and a data
// packet; the dataset is opened on the packet, filtered and walked.
#include "FuzzSupport.h"
#include "UClientDataSet.h"
#include "UDataPacket.h"

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Scratch();
    const QByteArray bytes = fuzz::Bytes(data, size);
    const qsizetype cut = bytes.indexOf('\n');
    const QString filter = QString::fromUtf8(cut < 0 ? bytes : bytes.left(cut));
    TDataPacket packet;
    if (cut < 0 || !TDataPacket::Decode(bytes.mid(cut + 1), packet)) {
        packet.Fields = {{QStringLiteral("ID"), 'I'}, {QStringLiteral("M_Name"), 'S'}, {QStringLiteral("Bore"), 'F'}};
        packet.Rows = {{1, QStringLiteral("A"), 10.0}, {2, QStringLiteral("B"), 12.5}, {3, QVariant(), 16.0}};
    }
    TClientDataSet ds;
    try {
        ds.SetData(packet);
        ds.SetFilter(filter);
        ds.SetFiltered(true);
    } catch (const std::exception &) {
        return 0;
    }
    for (ds.First(); !ds.Eof(); ds.Next())
        for (int i = 0; i < ds.FieldCount(); ++i)
            ds.Fields(i).AsString();
    if (ds.FieldCount() > 0)
        ds.Locate(ds.FieldNames().first(), filter);
    return 0;
}

// SOAP replies of the web service: parsed as the answer to a data query and
// to a calculation, their parts read as the client reads them.
#include "FuzzSupport.h"
#include "UDataPacket.h"
#include "UVEKSoapClient.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::Scratch();
    const QByteArray body = fuzz::Bytes(data, size);
    try {
        const auto reply = TVEKSoapClient::ParseReply(QStringLiteral("GetDataSetBySql"), body,
                                                      {QStringLiteral("return"), QStringLiteral("DataSet")});
        TDataPacket packet;
        TDataPacket::Decode(reply.value(QStringLiteral("DataSet")).toUtf8(), packet);
    } catch (const EVEKServiceError &) {
    }
    try {
        const auto reply = TVEKSoapClient::ParseReply(QStringLiteral("ExecChrstCalc"), body,
                                                      {QStringLiteral("return"), QStringLiteral("ResultRecordByteArray")});
        (void)QByteArray::fromBase64Encoding(reply.value(QStringLiteral("ResultRecordByteArray")).toLatin1());
    } catch (const EVEKServiceError &) {
    }
    return 0;
}

#pragma once
// SOAP 1.1 client of the web service IVEKWebService_qpw (rpc style, SOAP
// encoding). Calls are synchronous: each runs a local event loop that takes
// no user input until the answer, a failure or the timeout
// (VEKServiceTimeoutMs) ends it. Every failure throws EVEKServiceError.

#include "VEKWebService_qpwIntf.h"

#include <QHash>
#include <QList>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;

class TVEKSoapClient final : public IVEKWebService_qpw
{
public:
    TVEKSoapClient(const QString &wsdlUrl, const TVEKProxySettings &proxy);
    ~TVEKSoapClient() override;

    int GetRemoteFile(const QString &AFileName, int AStartPostion, int &AReadLength,
                      QByteArray &ATByteDynArray) override;
    int GetDataSetBySql(const QString &Sql, TDataPacket &DataSet) override;
    int Simulation_Sirq_New(const QByteArray &PubRecord, const QByteArray &ManifoldRecordArray,
                            QByteArray &ResRecordArray, QByteArray &PubResRecord) override;
    int Calc_ShockAbsorber(QByteArray &ShockAbsParmByteArray) override;
    int Simulation_Sirq_New2(const QByteArray &PubRecord, const QByteArray &BranchCharaRecordByteArray,
                             QByteArray &ResRecordArray, QByteArray &PubResRecord) override;
    int Calc_ShockAbsorber2(QByteArray &ShockAbsParmByteArray) override;
    int ExecChrstCalc(const QByteArray &InputRecByteArray, QByteArray &ResultRecordByteArray) override;
    int ExecChrstCalc1(const QByteArray &InputRecByteArray, QByteArray &ResultRecordByteArray) override;
    int ExecChrstCalc2(const QByteArray &InputRecByteArray, QByteArray &ResultRecordByteArray) override;
    int ExecChrstCalcSim2(const QByteArray &InputRecByteArray, QByteArray &ResultRecordByteArray) override;
    int ExecChrstCalcAddValve(const QByteArray &InputRecByteArray, QByteArray &ResultRecordByteArray) override;
    int ExecChrstCalcFit(const QByteArray &InputRecByteArray, QByteArray &ResultRecordByteArray) override;
    int ExecChrstCalcPip(const QByteArray &InputRecByteArray, QByteArray &ResultRecordByteArray) override;
    int ExecChrstCalcMat(const QByteArray &InputRecByteArray, QByteArray &ResultRecordByteArray) override;
    bool DeleteCaclFile(const QString &CaclFileName) override;
    bool ComPressDataBase() override;

    // The endpoint read from the service description (empty before the first call).
    QUrl Endpoint() const { return endpoint_; }

    // One parameter of a request.
    struct TArg
    {
        enum TKind { String, Int, ByteArray };
        QString Name;
        TKind Kind = String;
        QString Text;
        int Number = 0;
        QByteArray Data;
    };
    using TReply = QHash<QString, QString>;  // element name -> text of the answer's parts
    // The parts of a 200 answer's body to op: a fault, another element, a
    // missing part in outNames or malformed XML throws EVEKServiceError.
    static TReply ParseReply(const QString &op, const QByteArray &body, const QStringList &outNames);

private:
    int ExecCalc(const char *op, const QByteArray &input, QByteArray &result);
    TReply Call(const QString &op, const QList<TArg> &args, const QStringList &outNames);
    QByteArray Fetch(const QUrl &url, const QByteArray *soapBody, const QString &op);
    void ResolveEndpoint();

    QUrl wsdlUrl_;
    TVEKProxySettings proxy_;
    QUrl endpoint_;
    std::unique_ptr<QNetworkAccessManager> net_;
};

#pragma once
// An in-process stand-in for the web service, for tests: HTTP on 127.0.0.1,
// the service description and the 16 operations. Catalogue queries are
// answered from the built catalogue (read only); calculations through
// handlers the test plugs in; GetRemoteFile and DeleteCaclFile work on a
// folder. Failure modes make the next calls fail in the ways a real network
// does.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>

class QTcpServer;
class QTcpSocket;

class TTestVEKService : public QObject
{
    Q_OBJECT
public:
    enum class TFault {
        None,
        Down,       // port closed: the connection is refused
        Slow,       // the answer comes after SlowDelayMs
        Malformed,  // HTTP 200 with a body that is not XML
        Short,      // the body is cut in the middle and the connection closed
        SoapFault,  // HTTP 500 with a SOAP fault
        HttpError,  // HTTP 503 without a SOAP body
        Oversized,  // HTTP 200 claiming 1.5 GB, bytes sent while the client listens
        Endless,    // HTTP 200 without a length, bytes sent while the client listens
    };

    // Calculation operations: input and result byte arrays as they travel.
    using TCalcHandler = std::function<int(const QString &op, const QByteArray &input, QByteArray &result)>;
    using TSirqHandler = std::function<int(const QString &op, const QByteArray &pubRecord, const QByteArray &records,
                                           QByteArray &resRecords, QByteArray &pubResRecord)>;

    struct TCall
    {
        QString Op;
        QHash<QString, QString> Args;  // parameter name -> element text
        QByteArray Bytes(const QString &name) const { return QByteArray::fromBase64(Args.value(name).toLatin1()); }
    };

    explicit TTestVEKService(QObject *parent = nullptr);
    ~TTestVEKService() override;

    quint16 Port() const { return port_; }
    // The base address ([System] WSDLLocation_qpw) and the description's address.
    QString Location() const;
    QString WsdlUrl() const;

    // Applies to the SOAP calls; with alsoDescription to the description too.
    void SetFault(TFault fault, bool alsoDescription = false);
    int SlowDelayMs = 3000;
    // Status that GetDataSetBySql answers instead of running the query (0: run it).
    int QueryStatus = 0;
    // Answers leave out the part of this name (e.g. "AReadLength").
    QString DropPart;
    // The description without a soap:address.
    bool DescriptionWithoutAddress = false;

    QString CatalogueFile;  // default: the built Data/VEKData.db
    QString FileFolder;     // folder of GetRemoteFile and DeleteCaclFile
    int ChunkSize = 1024;   // bytes per GetRemoteFile answer
    qint64 ClaimedFileSize = -1;  // the size GetRemoteFile answers (-1: the file's own)
    TCalcHandler CalcHandler;
    TSirqHandler SirqHandler;

    QList<TCall> Calls;     // SOAP calls received, in order
    qint64 HostileBytesSent = 0;  // bytes of Oversized and Endless answers
    int DescriptionReads = 0;

private:
    void OnConnection();
    void OnData(QTcpSocket *socket);
    void Answer(QTcpSocket *socket, const QByteArray &method, const QByteArray &path, const QByteArray &body);
    void Send(QTcpSocket *socket, int status, const QByteArray &body, bool cut = false);
    void Stream(QTcpSocket *socket, const QByteArray &head, qint64 bytes);
    QByteArray Dispatch(const TCall &call, int &httpStatus);
    QByteArray RunQuery(const QString &sql, int &status);

    QTcpServer *server_ = nullptr;
    quint16 port_ = 0;
    TFault fault_ = TFault::None;
    bool faultOnDescription_ = false;
    QString connection_;
};

/*
 * Plays the SOAP service over local HTTP: it hands out the service description on GET and treats
 * other requests as operation calls. Bytes go from OnConnection to OnData, which passes a whole
 * request to Answer; Answer parses it, records the call, has Dispatch build the reply and then
 * sends that reply as the chosen fault dictates. Queries run against the catalogue file through a
 * private read-only SQLite connection, file operations work in FileFolder, and calculations go to
 * handlers set by the test. Everything runs from the event loop of the service's thread.
 */
#include "TestVEKService.h"
#include "TestHttpRequest.h"

#include "UDataPacket.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QPointer>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUuid>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <memory>

namespace {

const QString kEnvNs = QStringLiteral("http://schemas.xmlsoap.org/soap/envelope/");
const QString kEncNs = QStringLiteral("http://schemas.xmlsoap.org/soap/encoding/");
const QString kXsiNs = QStringLiteral("http://www.w3.org/2001/XMLSchema-instance");
const QString kXsdNs = QStringLiteral("http://www.w3.org/2001/XMLSchema");
const QString kServiceNs = QStringLiteral("urn:VEKWebService_qpwIntf-IVEKWebService_qpw");

// One part of a response: its element name, its xsi:type and its value already turned into text.
struct TOut
{
    QString Name;
    QString Type;
    QString Text;
};

// The body callback runs while the Body start tag is still open, so it can add attributes and
// namespaces to Body before it writes a child, as Response does. The namespaces written before the
// first element land on Envelope.
QByteArray Envelope(const std::function<void(QXmlStreamWriter &)> &body)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    w.writeStartDocument();
    w.writeNamespace(kEnvNs, QStringLiteral("SOAP-ENV"));
    w.writeNamespace(kXsdNs, QStringLiteral("xsd"));
    w.writeNamespace(kXsiNs, QStringLiteral("xsi"));
    w.writeStartElement(kEnvNs, QStringLiteral("Envelope"));
    w.writeStartElement(kEnvNs, QStringLiteral("Body"));
    body(w);
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

QByteArray Response(const QString &op, const QList<TOut> &outs, const QString &drop)
{
    return Envelope([&](QXmlStreamWriter &w) {
        w.writeAttribute(kEnvNs, QStringLiteral("encodingStyle"), kEncNs);
        w.writeNamespace(kServiceNs, QStringLiteral("NS1"));
        w.writeStartElement(kServiceNs, op + QStringLiteral("Response"));
        for (const TOut &o : outs) {
            // Leaving a part out gives well-formed XML that lacks one expected element, which
            // tests how the client copes with an incomplete response.
            if (o.Name == drop)
                continue;
            w.writeStartElement(o.Name);
            w.writeAttribute(kXsiNs, QStringLiteral("type"), o.Type);
            w.writeCharacters(o.Text);
            w.writeEndElement();
        }
        w.writeEndElement();
    });
}

QByteArray Fault(const QString &text)
{
    return Envelope([&](QXmlStreamWriter &w) {
        w.writeStartElement(kEnvNs, QStringLiteral("Fault"));
        w.writeTextElement(QStringLiteral("faultcode"), QStringLiteral("SOAP-ENV:Server"));
        w.writeTextElement(QStringLiteral("faultstring"), text);
        w.writeEndElement();
    });
}

// The number is written in full even beyond 32 bits, although the type says xsd:int.
TOut Int(const QString &name, qint64 v) { return {name, QStringLiteral("xsd:int"), QString::number(v)}; }
TOut Bytes(const QString &name, const QByteArray &b)
{
    return {name, QStringLiteral("xsd:base64Binary"), QString::fromLatin1(b.toBase64())};
}
TOut Bool(const QString &name, bool v) { return {name, QStringLiteral("xsd:boolean"), v ? "true" : "false"}; }

// Names come from the request and are joined to FileFolder, where "../x" or an absolute path would
// lead outside it. "a.dat" passes; "a/b" and ".." do not.
bool PlainName(const QString &name)
{
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) &&
           name != QStringLiteral(".") && name != QStringLiteral("..");
}

// Just enough of a description to lead a reader from service to port to address; it has no
// messages, types or binding details. Without the address the document stays well formed but names
// no place to call.
QByteArray Wsdl(const QString &address, bool withAddress)
{
    QByteArray out;
    QXmlStreamWriter w(&out);
    const QString wsdlNs = QStringLiteral("http://schemas.xmlsoap.org/wsdl/");
    const QString soapNs = QStringLiteral("http://schemas.xmlsoap.org/wsdl/soap/");
    w.writeStartDocument();
    w.writeNamespace(wsdlNs, QStringLiteral("wsdl"));
    w.writeNamespace(soapNs, QStringLiteral("soap"));
    w.writeStartElement(wsdlNs, QStringLiteral("definitions"));
    w.writeAttribute(QStringLiteral("name"), QStringLiteral("IVEKWebService_qpwservice"));
    w.writeAttribute(QStringLiteral("targetNamespace"), QStringLiteral("http://tempuri.org/"));
    w.writeStartElement(wsdlNs, QStringLiteral("service"));
    w.writeAttribute(QStringLiteral("name"), QStringLiteral("IVEKWebService_qpwservice"));
    w.writeStartElement(wsdlNs, QStringLiteral("port"));
    w.writeAttribute(QStringLiteral("name"), QStringLiteral("IVEKWebService_qpwPort"));
    w.writeAttribute(QStringLiteral("binding"), QStringLiteral("IVEKWebService_qpwbinding"));
    if (withAddress) {
        w.writeEmptyElement(soapNs, QStringLiteral("address"));
        w.writeAttribute(QStringLiteral("location"), address);
    }
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndDocument();
    return out;
}

}  // namespace

TTestVEKService::TTestVEKService(QObject *parent) : QObject(parent)
{
    CatalogueFile = QStringLiteral(CRV_BIN_DIR "/Data/VEKData.db");
    server_ = new QTcpServer(this);
    server_->listen(QHostAddress::LocalHost, 0);
    // The port is remembered because serverPort gives 0 once the server is closed, and SetFault
    // needs the same port to listen again.
    port_ = server_->serverPort();
    connect(server_, &QTcpServer::newConnection, this, &TTestVEKService::OnConnection);
    // A unique name per instance keeps several services in one process from sharing or removing
    // each other's database connection.
    connection_ = QStringLiteral("TestVEKService_") + QUuid::createUuid().toString(QUuid::Id128);
}

TTestVEKService::~TTestVEKService()
{
    if (QSqlDatabase::contains(connection_)) {
        // The false keeps this lookup from opening the database just to close it. The temporary
        // handle is gone by the end of the statement, as removeDatabase wants no handle still in
        // use.
        QSqlDatabase::database(connection_, false).close();
        QSqlDatabase::removeDatabase(connection_);
    }
}

QString TTestVEKService::Location() const { return QStringLiteral("http://127.0.0.1:%1/").arg(port_); }

QString TTestVEKService::WsdlUrl() const
{
    return Location() + QStringLiteral("VEKWebService_qpw.dll/wsdl/IVEKWebService_qpw");
}

// Down stops new connections from being accepted; any other fault brings the listener back on the
// old port, so a Location handed out earlier is valid again. The fault is read when a request is
// answered, so a change also reaches connections already open.
void TTestVEKService::SetFault(TFault fault, bool alsoDescription)
{
    fault_ = fault;
    faultOnDescription_ = alsoDescription;
    if (fault == TFault::Down)
        server_->close();
    else if (!server_->isListening())
        server_->listen(QHostAddress::LocalHost, port_);
}

void TTestVEKService::OnConnection()
{
    while (QTcpSocket *s = server_->nextPendingConnection()) {
        connect(s, &QTcpSocket::readyRead, this, [this, s] { OnData(s); });
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
    }
}

void TTestVEKService::OnData(QTcpSocket *socket)
{
    QByteArray buf = socket->property("buf").toByteArray() + socket->readAll();
    TTestHttpRequest http;
    // One request per connection is enough, since both Send and Stream end by closing it.
    const bool whole = TakeHttpRequest(buf, http);
    socket->setProperty("buf", buf);
    if (whole)
        Answer(socket, http.Method, http.Target, http.Body);
}

void TTestVEKService::Send(QTcpSocket *socket, int status, const QByteArray &body, bool cut)
{
    const QByteArray reason = status == 200 ? "OK" : status == 500 ? "Internal Server Error" : "Error";
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + " " + reason + "\r\n" +
                      "Content-Type: text/xml; charset=utf-8\r\n" +
                      "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n";
    // When cut, Content-Length still promises the full body: of 1000 bytes, 500 are sent before
    // the connection closes.
    socket->write(head + (cut ? body.left(body.size() / 2) : body));
    socket->flush();
    socket->disconnectFromHost();
}

// Sends a believable start of an envelope and then filler as the text of an element that is not
// closed. The filler goes out in pieces of up to 64 KiB from a timer owned by the socket, so it
// stops when the client leaves or the count is used up.
void TTestVEKService::Stream(QTcpSocket *socket, const QByteArray &head, qint64 bytes)
{
    socket->write(head + "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\"><x>");
    auto left = std::make_shared<qint64>(bytes);
    auto *timer = new QTimer(socket);
    timer->setInterval(0);
    QPointer<QTcpSocket> s(socket);
    connect(timer, &QTimer::timeout, this, [this, s, timer, left] {
        if (!s || s->state() != QAbstractSocket::ConnectedState || *left <= 0) {
            timer->stop();
            if (s)
                s->disconnectFromHost();
            return;
        }
        if (s->bytesToWrite() > (256 << 10))
            return;
        const qint64 n = qMin<qint64>(*left, 64 << 10);
        s->write(QByteArray(n, 'x'));
        *left -= n;
        // Counts filler handed to the socket, without the head, so a test can tell how early the
        // client gave up.
        HostileBytesSent += n;
    });
    timer->start();
}

// The reply is worked out before the fault is applied. A call is thus recorded, and its handler,
// query or file deletion carried out, even when the client then gets a broken answer or none.
void TTestVEKService::Answer(QTcpSocket *socket, const QByteArray &method, const QByteArray &path,
                             const QByteArray &body)
{
    const bool description = method == "GET";
    // Faults spare the description unless SetFault asked otherwise, so a client can find the
    // address first and meet the fault on the call itself.
    const TFault fault = description && !faultOnDescription_ ? TFault::None : fault_;
    QByteArray reply;
    int status = 200;
    if (description) {
        ++DescriptionReads;
        if (!path.contains("/wsdl/")) {
            status = 404;
        } else {
            reply = Wsdl(Location() + QStringLiteral("soap/IVEKWebService_qpw"), !DescriptionWithoutAddress);
        }
    } else {
        TCall call;
        QXmlStreamReader r(body);
        if (r.readNextStartElement() && r.name() == QStringLiteral("Envelope")) {
            while (r.readNextStartElement()) {
                // Names are compared without their prefix, and elements ahead of Body, such as a
                // SOAP header, are skipped.
                if (r.name() != QStringLiteral("Body")) {
                    r.skipCurrentElement();
                    continue;
                }
                if (r.readNextStartElement()) {
                    call.Op = r.name().toString();
                    while (r.readNextStartElement())
                        call.Args.insert(r.name().toString(), r.readElementText());
                }
                break;
            }
        }
        // An argument with a nested element makes readElementText raise an error and ends up here.
        // Reading stops after the operation element, so damage further on goes unnoticed.
        if (call.Op.isEmpty() || r.hasError()) {
            status = 500;
            reply = Fault(QStringLiteral("malformed request"));
        } else {
            // Recorded before Dispatch, so unknown or failing operations show up in Calls as well.
            Calls.append(call);
            reply = Dispatch(call, status);
        }
    }

    switch (fault) {
    case TFault::None:
    // With the listener closed, a request can still come in on a connection accepted earlier; it
    // is answered normally.
    case TFault::Down:
        Send(socket, status, reply);
        break;
    case TFault::Slow: {
        QPointer<QTcpSocket> s(socket);
        QTimer::singleShot(SlowDelayMs, this, [this, s, status, reply] {
            // The client may have timed out and gone during the wait, in which case nothing is
            // sent.
            if (s && s->state() == QAbstractSocket::ConnectedState)
                Send(s, status, reply);
        });
        break;
    }
    case TFault::Malformed:
        Send(socket, 200, "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"x\"><Body><unclosed>");
        break;
    case TFault::Short:
        Send(socket, 200, reply, true);
        break;
    case TFault::SoapFault:
        Send(socket, 500, Fault(QStringLiteral("Access violation in the service")));
        break;
    case TFault::HttpError:
        Send(socket, 503, QByteArray());
        break;
    case TFault::Oversized:
        // The header promises 1.5 GiB but at most 16 MiB follow, so a client should give up on the
        // stated length or on what it has read so far.
        Stream(socket, "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nContent-Length: 1610612736\r\n\r\n", 16 << 20);
        break;
    case TFault::Endless:
        // With no Content-Length the body lasts until the connection closes, so the client can't
        // know the size beforehand.
        Stream(socket, "HTTP/1.1 200 OK\r\nContent-Type: text/xml\r\nConnection: close\r\n\r\n", 16 << 20);
        break;
    }
}

// Sets status to 0 for success, 1 when the statement fails and 2 when the database can't be
// opened. The connection is set up on the first query and keeps that CatalogueFile; a later change
// of the member has no effect on it.
QByteArray TTestVEKService::RunQuery(const QString &sql, int &status)
{
    if (!QSqlDatabase::contains(connection_)) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection_);
        db.setDatabaseName(CatalogueFile);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    }
    QSqlDatabase db = QSqlDatabase::database(connection_);
    if (!db.isOpen()) {
        status = 2;
        return {};
    }
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(sql)) {
        status = 1;
        return {};
    }
    status = 0;
    return TDataPacket::FromQuery(q).Encode();
}

// Failures of the service's own kind travel as a code in the "return" part with HTTP status 200;
// httpStatus is changed only where a SOAP fault is returned.
QByteArray TTestVEKService::Dispatch(const TCall &call, int &httpStatus)
{
    // Hides the free function of the same name so that every response below honours DropPart.
    const auto Response = [this](const QString &op, const QList<TOut> &outs) { return ::Response(op, outs, DropPart); };
    const QString &op = call.Op;
    const QString ret = QStringLiteral("return");
    if (op == QStringLiteral("GetDataSetBySql")) {
        // A nonzero QueryStatus is returned as it stands, with an empty DataSet and without
        // running the query.
        int status = QueryStatus;
        QByteArray packet;
        if (status == 0)
            packet = RunQuery(call.Args.value(QStringLiteral("Sql")), status);
        return Response(op, {Int(ret, status), {QStringLiteral("DataSet"), QStringLiteral("xsd:string"), QString::fromUtf8(packet)}});
    }
    if (op == QStringLiteral("GetRemoteFile")) {
        const QString name = call.Args.value(QStringLiteral("AFileName"));
        const qint64 start = call.Args.value(QStringLiteral("AStartPostion")).toLongLong();
        QFile f(QDir(FileFolder).filePath(name));
        if (!PlainName(name) || !f.open(QIODevice::ReadOnly)) {
            httpStatus = 500;
            return Fault(QStringLiteral("file not found: ") + name);
        }
        QByteArray chunk;
        // With a ChunkSize of 4, a file of 10 bytes is read from 0, 4 and 8 as 4, 4 and 2 bytes. A
        // start at or past the end, or a negative one, gives an empty chunk, not a fault.
        if (start >= 0 && start < f.size() && f.seek(start))
            chunk = f.read(ChunkSize);
        // ClaimedFileSize replaces the true size unless it is negative. The data carries one extra
        // leading byte that AReadLength does not count.
        return Response(op, {Int(ret, ClaimedFileSize >= 0 ? ClaimedFileSize : f.size()),
                             Int(QStringLiteral("AReadLength"), chunk.size()),
                             Bytes(QStringLiteral("ATByteDynArray"), QByteArray(1, '\1') + chunk)});
    }
    if (op == QStringLiteral("DeleteCaclFile")) {
        const QString name = call.Args.value(QStringLiteral("CaclFileName"));
        bool removed = false;
        if (PlainName(name)) {
            removed = QFile::remove(QDir(FileFolder).filePath(name));
            // The remove stands before the "or" so that the .dat companion is deleted even when
            // the first file already was; either one makes the answer true.
            removed = QFile::remove(QDir(FileFolder).filePath(name + QStringLiteral(".dat"))) || removed;
        }
        return Response(op, {Bool(ret, removed)});
    }
    if (op == QStringLiteral("ComPressDataBase"))
        return Response(op, {Bool(ret, true)});
    if (op == QStringLiteral("Calc_ShockAbsorber") || op == QStringLiteral("Calc_ShockAbsorber2")) {
        const QString name = QStringLiteral("ShockAbsParmByteArray");
        // Hands the block back unchanged with code 0, so no calculation is done here.
        return Response(op, {Int(ret, 0), Bytes(name, call.Bytes(name))});
    }
    // The prefix covers the whole family of these operations; the handler gets the name and tells
    // them apart itself.
    if (op.startsWith(QStringLiteral("ExecChrstCalc"))) {
        if (!CalcHandler) {
            httpStatus = 500;
            return Fault(QStringLiteral("no calculation"));
        }
        QByteArray result;
        const int code = CalcHandler(op, call.Bytes(QStringLiteral("InputRecByteArray")), result);
        return Response(op, {Int(ret, code), Bytes(QStringLiteral("ResultRecordByteArray"), result)});
    }
    if (op == QStringLiteral("Simulation_Sirq_New") || op == QStringLiteral("Simulation_Sirq_New2")) {
        if (!SirqHandler) {
            httpStatus = 500;
            return Fault(QStringLiteral("no simulation"));
        }
        // The two variants differ in the name of their second input, while their outputs are named
        // alike.
        const QString records = op == QStringLiteral("Simulation_Sirq_New") ? QStringLiteral("ManifoldRecordArray")
                                                                            : QStringLiteral("BranchCharaRecordByteArray");
        QByteArray res;
        QByteArray pubRes;
        const int code = SirqHandler(op, call.Bytes(QStringLiteral("PubRecord")), call.Bytes(records), res, pubRes);
        return Response(op, {Int(ret, code), Bytes(QStringLiteral("ResRecordArray"), res),
                             Bytes(QStringLiteral("PubResRecord"), pubRes)});
    }
    httpStatus = 500;
    return Fault(QStringLiteral("unknown operation ") + op);
}

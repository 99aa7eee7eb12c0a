/*
 * Accepts connections on the test's own thread, gathers each socket's bytes until a request is
 * whole, records it and answers it. Control runs from incomingConnection through handle to answer,
 * and from there to sendRaw when a raw answer is set for that method and path. Unfinished input
 * waits in the socket's "buf" property, while files, cut-off points, proxy mode and delay are
 * members shared by all connections, read when a request is handled or answered. The event loop
 * must therefore keep running while the client waits.
 */
#include "TestHttpServer.h"
#include "TestHttpRequest.h"

#include <QPointer>
#include <QRegularExpression>
#include <QFile>
#include <QSslCertificate>
#include <QSslKey>
#include <QSslSocket>
#include <QTcpSocket>
#include <QTimer>

#include <memory>

TTestHttpServer::TTestHttpServer(QObject *parent) : QTcpServer(parent) {}

// Port 0 makes the system pick a free port, so BaseUrl and Port mean something only once this has
// returned true.
bool TTestHttpServer::Start()
{
    return listen(QHostAddress(QHostAddress::LocalHost), 0);
}

QString TTestHttpServer::BaseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2/")
        .arg(m_tlsCertificate.isEmpty() ? QStringLiteral("http") : QStringLiteral("https"))
        .arg(serverPort());
}

QList<TTestHttpServer::TRequest> TTestHttpServer::RequestsFor(const QString &path) const
{
    QList<TRequest> out;
    for (const TRequest &r : m_requests) {
        if (r.Path == path)
            out.append(r);
    }
    return out;
}

// The PEM bytes are kept unparsed and decoded anew for each connection. True therefore says that
// both files had content, not that they hold a usable certificate and key.
bool TTestHttpServer::SetTls(const QString &certificateFile, const QString &keyFile)
{
    QFile cert(certificateFile);
    QFile key(keyFile);
    if (!cert.open(QIODevice::ReadOnly) || !key.open(QIODevice::ReadOnly))
        return false;
    m_tlsCertificate = cert.readAll();
    m_tlsKey = key.readAll();
    return !m_tlsCertificate.isEmpty() && !m_tlsKey.isEmpty();
}

void TTestHttpServer::incomingConnection(qintptr handle)
{
    QTcpSocket *socket = nullptr;
    if (!m_tlsCertificate.isEmpty()) {
        auto *tls = new QSslSocket(this);
        tls->setSocketDescriptor(handle);
        tls->setLocalCertificate(QSslCertificate(m_tlsCertificate, QSsl::Pem));
        // The key is read as an elliptic curve key; a PEM file with an RSA key would give a null
        // key and no handshake. Certificate and key have to be set before startServerEncryption.
        tls->setPrivateKey(QSslKey(m_tlsKey, QSsl::Ec, QSsl::Pem));
        // A client that refuses the certificate just goes away.
        connect(tls, &QSslSocket::sslErrors, tls, [] {});
        tls->startServerEncryption();
        socket = tls;
    } else {
        socket = new QTcpSocket(this);
        socket->setSocketDescriptor(handle);
    }
    connect(socket, &QTcpSocket::readyRead, this, [this, socket] { this->handle(socket); });
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
}

void TTestHttpServer::handle(QTcpSocket *socket)
{
    QByteArray buf = socket->property("buf").toByteArray() + socket->readAll();
    TTestHttpRequest http;
    // One read may bring part of a request or several at once. Each whole one is taken off the
    // front of buf, and the remainder is stored again below.
    while (TakeHttpRequest(buf, http)) {
        TRequest req;
        req.Method = http.Method;
        QByteArray target = http.Target;
        if (target.startsWith("http://")) {
            req.ViaProxy = true;
            // The path stays percent-encoded here so that it is decoded just once below: "%2520"
            // becomes "%20", not a space.
            target = QUrl(QString::fromLatin1(target)).path(QUrl::FullyEncoded).toLatin1();
        }
        req.Path = QUrl::fromPercentEncoding(target);
        req.Range = http.Header("range");
        req.ProxyAuthorization = http.Header("proxy-authorization");
        m_requests.append(req);
        QPointer<QTcpSocket> guard(socket);
        // The client may hang up during the delay and its socket be deleted, so the timer holds a
        // guarded pointer instead of the bare one.
        if (m_delayMs > 0)
            QTimer::singleShot(m_delayMs, this, [this, guard, req] {
                if (guard)
                    answer(guard, req);
            });
        else
            answer(socket, req);
    }
    socket->setProperty("buf", buf);
}

void TTestHttpServer::answer(QTcpSocket *socket, const TRequest &req)
{
    auto send = [socket](const QByteArray &status, const QByteArray &headers, const QByteArray &body) {
        socket->write("HTTP/1.1 " + status + "\r\n" + headers + "Content-Length: " + QByteArray::number(body.size())
                      + "\r\nConnection: close\r\n\r\n" + body);
        socket->disconnectFromHost();
    };
    if (req.ViaProxy && m_proxyMode == TProxyMode::Refuse) {
        send("403 Forbidden", "", "refused");
        return;
    }
    // NotAProxy turns away absolute URIs and Forward turns away plain paths. Refuse still serves
    // plain paths, since both sides of the comparison are then false.
    if (req.ViaProxy != (m_proxyMode == TProxyMode::Forward)) {
        // A proxy asked directly, or a server asked as a proxy.
        send("400 Bad Request", "", "");
        return;
    }
    // Raw answers are looked up before the files, so one set for "GET /a" hides a file stored as
    // "/a" from GET but leaves HEAD alone.
    const auto raw = m_raw.constFind(req.Method + ' ' + req.Path);
    if (raw != m_raw.constEnd() && req.ViaProxy == (m_proxyMode == TProxyMode::Forward)) {
        sendRaw(socket, raw->first, raw->second);
        return;
    }
    const auto it = m_files.constFind(req.Path);
    if (it == m_files.constEnd()) {
        send("404 Not Found", "", "");
        return;
    }
    const QByteArray &file = *it;
    const qint64 size = file.size();
    if (req.Method == "HEAD") {
        socket->write("HTTP/1.1 200 OK\r\nContent-Length: " + QByteArray::number(size)
                      + "\r\nAccept-Ranges: bytes\r\nConnection: close\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    qint64 first = 0;
    qint64 last = size - 1;
    bool ranged = false;
    if (!req.Range.isEmpty() && !m_ignoreRange) {
        // "bytes=4-" and "bytes=4-9" are understood; a suffix range such as "bytes=-5" or a list
        // of ranges gets status 400.
        static const QRegularExpression re(QStringLiteral("^bytes=(\\d+)-(\\d*)$"));
        const auto m = re.match(QString::fromLatin1(req.Range));
        if (!m.hasMatch()) {
            send("400 Bad Request", "", "");
            return;
        }
        // With a file of 10 bytes, "bytes=4-99" is clamped to 4-9 and sends 6 bytes; "bytes=10-"
        // starts past the end and gets 416.
        first = m.captured(1).toLongLong();
        if (!m.captured(2).isEmpty())
            last = qMin(m.captured(2).toLongLong(), size - 1);
        if (first >= size || last < first) {
            send("416 Range Not Satisfiable", "Content-Range: bytes */" + QByteArray::number(size) + "\r\n", "");
            return;
        }
        ranged = true;
    }
    const QByteArray body = file.mid(first, last - first + 1);
    QByteArray headers;
    if (ranged)
        headers = "Content-Range: bytes " + QByteArray::number(first) + '-' + QByteArray::number(last) + '/'
                  + QByteArray::number(size) + "\r\n";
    const auto drop = m_dropAt.constFind(req.Path);
    // With a drop at 6, the range 4-9 sends 2 bytes, 8-9 sends headers alone, and 0-5 ends before
    // the drop and arrives whole.
    if (drop != m_dropAt.constEnd() && *drop <= last) {
        // Cut off: the headers promise the whole range, the bytes stop early.
        const qint64 keep = qMax<qint64>(0, *drop - first);
        socket->write("HTTP/1.1 " + QByteArray(ranged ? "206 Partial Content" : "200 OK") + "\r\n" + headers
                      + "Content-Length: " + QByteArray::number(body.size()) + "\r\nConnection: close\r\n\r\n"
                      + body.left(keep));
        // Flushed first because abort discards whatever still waits in the write buffer.
        socket->flush();
        socket->abort();
        return;
    }
    send(ranged ? "206 Partial Content" : "200 OK", headers, body);
}

void TTestHttpServer::sendRaw(QTcpSocket *socket, const QByteArray &head, qint64 fillBytes)
{
    // This adds the blank line that ends the headers, so head must bring the line break of its own
    // last header.
    socket->write(head + "\r\n");
    // The rest goes out piece by piece from the event loop, so that a client
    // that stops listening stops the sending too.
    auto left = std::make_shared<qint64>(fillBytes);
    auto *timer = new QTimer(socket);
    timer->setInterval(0);
    QPointer<QTcpSocket> guard(socket);
    connect(timer, &QTimer::timeout, this, [this, guard, timer, left] {
        if (!guard || guard->state() != QAbstractSocket::ConnectedState || *left <= 0) {
            timer->stop();
            if (guard)
                guard->disconnectFromHost();
            return;
        }
        // Waits while over 256 KiB are unsent, so a client that reads slowly holds the filler back
        // instead of letting it pile up in memory.
        if (guard->bytesToWrite() > (256 << 10))
            return;
        const qint64 n = qMin<qint64>(*left, 64 << 10);
        guard->write(QByteArray(n, 'x'));
        *left -= n;
        m_rawSent += n;
    });
    timer->start();
}

#pragma once
// A small HTTP/1.1 file server on 127.0.0.1 for tests, running on the test's
// own thread (answers come while the client under test waits in its event
// loop). Serves HEAD, whole GETs and "Range: bytes=a-b" GETs of the files
// put into it; can cut a file off, answer slowly, ignore ranges, and act as
// an HTTP proxy that forwards to itself or refuses.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QTcpServer>
#include <QUrl>

class TTestHttpServer : public QTcpServer
{
    Q_OBJECT
public:
    struct TRequest {
        QByteArray Method;
        QString Path;          // decoded path, "/dir/file"
        QByteArray Range;      // the Range header as sent, empty when none
        bool ViaProxy = false; // absolute URI in the request line
        QByteArray ProxyAuthorization;
    };

    enum class TProxyMode { NotAProxy, Forward, Refuse };

    explicit TTestHttpServer(QObject *parent = nullptr);

    // Listens on 127.0.0.1 at a free port.
    bool Start();
    // Speaks HTTPS with this certificate and key (PEM files); before Start.
    bool SetTls(const QString &certificateFile, const QString &keyFile);
    QString BaseUrl() const;  // "http://127.0.0.1:<port>/" ("https://" with TLS)
    quint16 Port() const { return serverPort(); }

    void SetFile(const QString &path, const QByteArray &bytes) { m_files.insert(path, bytes); }
    void RemoveFile(const QString &path) { m_files.remove(path); }
    // Any GET of this file that reaches byte offset `at` sends the bytes up
    // to there and then drops the connection.
    void DropAt(const QString &path, qint64 at) { m_dropAt.insert(path, at); }
    // Every answer waits this long.
    void SetDelay(int milliseconds) { m_delayMs = milliseconds; }
    // Answer ranged GETs with the whole file (status 200).
    void SetIgnoreRange(bool on) { m_ignoreRange = on; }
    void SetProxyMode(TProxyMode mode) { m_proxyMode = mode; }
    // Every request of this method ("GET", "HEAD") for path gets these
    // status line and headers as they stand, then fillBytes bytes sent in
    // pieces while the client listens: a hostile answer whose headers and
    // length need not agree.
    void SetRawAnswer(const QByteArray &method, const QString &path, const QByteArray &head, qint64 fillBytes)
    {
        m_raw.insert(method + ' ' + path, {head, fillBytes});
    }
    // Bytes of raw answers sent so far.
    qint64 RawBytesSent() const { return m_rawSent; }

    const QList<TRequest> &Requests() const { return m_requests; }
    QList<TRequest> RequestsFor(const QString &path) const;
    void ClearRequests() { m_requests.clear(); }

protected:
    void incomingConnection(qintptr handle) override;

private:
    void handle(class QTcpSocket *socket);
    void answer(QTcpSocket *socket, const TRequest &req);
    void sendRaw(QTcpSocket *socket, const QByteArray &head, qint64 fillBytes);

    QByteArray m_tlsCertificate;
    QByteArray m_tlsKey;
    QHash<QString, QByteArray> m_files;
    QHash<QString, qint64> m_dropAt;
    QHash<QString, QPair<QByteArray, qint64>> m_raw;
    qint64 m_rawSent = 0;
    QList<TRequest> m_requests;
    int m_delayMs = 0;
    bool m_ignoreRange = false;
    TProxyMode m_proxyMode = TProxyMode::NotAProxy;
};

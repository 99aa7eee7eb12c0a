#pragma once
// The update wizard's HTTP client: whole GETs, HEAD and ranged GETs over
// QNetworkAccessManager, through an HTTP proxy when the settings ask for
// one. Every call waits for its answer while window messages keep running,
// and ends early when the cancel flag is raised. HTTPS answers count only
// with a certificate the TLS layer verified: any certificate error refuses
// the answer.

#include <QByteArray>
#include <QNetworkAccessManager>
#include <QList>
#include <QNetworkProxy>
#include <QSslCertificate>
#include <QString>
#include <QUrl>

#include "VEKWebService_qpwIntf.h"

class THttpClient
{
public:
    THttpClient();

    // UseProxy 1: through ProxyAddress:ProxyPort, with UserName and
    // UserPassword when UserLogin is 1; otherwise straight to the server
    // (the system's proxy is not used either). False when the port is not a
    // number from 1 to 65535; the client then stays without a proxy.
    bool SetProxy(const TVEKProxySettings &proxy);
    QNetworkProxy Proxy() const { return m_nam.proxy(); }

    // Polled while a request is running; a raised flag aborts it.
    void SetCancelFlag(const bool *cancel) { m_cancel = cancel; }
    // No bytes for this long end a request as failed.
    void SetTimeout(int milliseconds) { m_timeoutMs = milliseconds; }
    // Authorities trusted beside the system's for HTTPS answers.
    void AddCaCertificates(const QList<QSslCertificate> &certificates) { m_extraCa += certificates; }

    // The whole body of a 200 answer of at most maxBytes.
    bool Get(const QUrl &url, QByteArray &body, qint64 maxBytes);
    // The Content-Length of a HEAD answer.
    bool Head(const QUrl &url, qint64 &length);
    // "Range: bytes=first-last". status is the HTTP status (206, or 200 from
    // a server that ignores ranges); start the first position the server
    // says it sent (Content-Range), 0 with a 200. A 206 answer longer than
    // the range, or a 200 answer longer than maxWhole, is refused as soon as
    // it says so or its bytes pass the limit.
    bool GetRange(const QUrl &url, qint64 first, qint64 last, QByteArray &body, int &status,
                  qint64 &start, qint64 maxWhole);

    // Replies not yet freed; each call frees its own before it returns.
    qsizetype OpenReplies() const;

    // Why the last call failed, for the log channel (not shown to users).
    QString LastError() const { return m_lastError; }
    bool WasCancelled() const { return m_wasCancelled; }
    // The certificate the last call refused and why ("name, SHA-256 ...:
    // reason"); empty when it refused none.
    QString CertificateError() const { return m_certificateError; }

private:
    enum class TVerb { Get, Head };
    // Answers with status 206 may carry maxPartial bytes, any other maxBody
    // (-1: no limit).
    bool run(TVerb verb, const QNetworkRequest &request, QByteArray &body, int &status,
             QNetworkReply **keep, qint64 maxBody, qint64 maxPartial = -1);

    QNetworkRequest makeRequest(const QUrl &url) const;

    QNetworkAccessManager m_nam;
    QList<QSslCertificate> m_extraCa;
    QString m_certificateError;
    const bool *m_cancel = nullptr;
    int m_timeoutMs = 30000;
    QString m_lastError;
    bool m_wasCancelled = false;
};

/*
 * Sends GET, HEAD and ranged GET requests one at a time and makes each look like a plain blocking
 * call. Get, Head and GetRange take their request from makeRequest and pass it to run, which waits
 * in a nested event loop until the reply finishes, is cancelled or grows too long. run judges
 * transport, TLS and size; its callers then judge the HTTP status and headers. The error texts and
 * the cancel mark are members reset by each run, so they must be read before the next request.
 */
#include "UUpdateHttp.h"

#include "UReplyLimit.h"

#include <QEventLoop>
#include <QNetworkReply>
#include <QCryptographicHash>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QSslConfiguration>
#include <QSslError>
#include <QTimer>
#include <memory>

namespace {

// Freed at once: a deleteLater inside the nested event loops of a long
// download would keep every piece's reply until the download ends.
struct TReplyDeleter {
    void operator()(QNetworkReply *r) const { delete r; }
};
using TReplyPtr = std::unique_ptr<QNetworkReply, TReplyDeleter>;

// The certificate of a TLS error, by name and fingerprint, and the error.
QString DescribeCertificateError(const QSslError &error, const QSslCertificate &peer)
{
    // Some TLS errors carry no certificate of their own; the one the server presented stands in,
    // and with neither only the error text is left.
    const QSslCertificate cert = error.certificate().isNull() ? peer : error.certificate();
    if (cert.isNull())
        return error.errorString();
    QString name = cert.subjectDisplayName();
    if (name.isEmpty())
        name = cert.subjectInfo(QSslCertificate::CommonName).join(QLatin1Char(' '));
    const QByteArray sha = cert.digest(QCryptographicHash::Sha256).toHex(':').toUpper();
    // One arg call with three texts fills the places in a single pass, so a "%2" inside a
    // certificate name is not taken for a place.
    return QStringLiteral("\"%1\", SHA-256 %2: %3").arg(name, QString::fromLatin1(sha), error.errorString());
}

} // namespace

QNetworkRequest THttpClient::makeRequest(const QUrl &url) const
{
    QNetworkRequest req(url);
    // Byte ranges refer to the file as stored: no transfer compression.
    req.setRawHeader("Accept-Encoding", "identity");
    // Also asks caches between here and the server to check their copy again, so an outdated file
    // is not delivered.
    req.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    req.setAttribute(QNetworkRequest::CacheSaveControlAttribute, false);
    req.setTransferTimeout(m_timeoutMs);
    // The authorities go into a copy of the default TLS settings, so other connections of the
    // process do not gain them.
    if (!m_extraCa.isEmpty()) {
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.addCaCertificates(m_extraCa);
        req.setSslConfiguration(tls);
    }
    return req;
}

THttpClient::THttpClient()
{
    m_nam.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    m_nam.setCache(nullptr);
}

bool THttpClient::SetProxy(const TVEKProxySettings &proxy)
{
    // The old proxy goes first, so each failing return below leaves a direct connection and not
    // the former proxy.
    m_nam.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    // Drops kept connections and logins; otherwise a request could still travel over a connection
    // opened through the old proxy.
    m_nam.clearAccessCache();
    if (proxy.UseProxy != 1)
        return true;
    QNetworkProxy p;
    if (proxy.ProxyAddress.trimmed().isEmpty() || !ProxyFromSettings(proxy, p))
        return false;
    m_nam.setProxy(p);
    return true;
}

qsizetype THttpClient::OpenReplies() const
{
    // The manager is the parent of the replies it creates until they are deleted.
    return m_nam.findChildren<QNetworkReply *>().size();
}

bool THttpClient::run(TVerb verb, const QNetworkRequest &request, QByteArray &body, int &status,
                      QNetworkReply **keep, qint64 maxBody, qint64 maxPartial)
{
    m_lastError.clear();
    m_certificateError.clear();
    m_wasCancelled = false;
    body.clear();
    status = 0;
    if (m_cancel && *m_cancel) {
        m_wasCancelled = true;
        m_lastError = QStringLiteral("cancelled");
        return false;
    }
    TReplyPtr reply(verb == TVerb::Head ? m_nam.head(request) : m_nam.get(request));
    QEventLoop loop;
    QObject::connect(reply.get(), &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // Never ignored: the reply then fails with the handshake.
    QNetworkReply *r = reply.get();
    // Only the first error is kept. It is recorded here because the reply's own error text later
    // tells just that the handshake failed.
    QObject::connect(r, &QNetworkReply::sslErrors, &loop, [this, r](const QList<QSslError> &errors) {
        if (m_certificateError.isEmpty() && !errors.isEmpty())
            m_certificateError = DescribeCertificateError(errors.first(), r->sslConfiguration().peerCertificate());
    });
    QTimer poll;
    poll.setInterval(50);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        // abort makes the reply emit finished, which ends the loop, so a raised flag takes effect
        // within about 50 ms.
        if (m_cancel && *m_cancel && reply->isRunning()) {
            m_wasCancelled = true;
            reply->abort();
        }
    });
    poll.start();
    // Too long an answer is cut off as soon as its header or its bytes say so.
    auto limit = [&] {
        // Asked anew at each check, since the status is unknown until the header arrives. For
        // bytes 0 to 1023, a 206 may carry 1024 bytes, while a 200 may carry maxBody.
        const int code = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        return code == 206 && maxPartial >= 0 ? maxPartial : maxBody;
    };
    TReplyLimit guard(reply.get(), limit);
    // A reply that has already finished emits no further signal, and the loop would never end.
    if (reply->isRunning())
        loop.exec();
    poll.stop();

    status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    // Cancelling and the size limit both end in an aborted reply, so they are told apart before
    // the reply's general error is looked at.
    if (m_wasCancelled) {
        m_lastError = QStringLiteral("cancelled");
        return false;
    }
    if (guard.TooLarge()) {
        m_lastError = QStringLiteral("answer longer than %1 bytes").arg(limit());
        return false;
    }
    if (reply->error() != QNetworkReply::NoError) {
        m_lastError = m_certificateError.isEmpty() ? reply->errorString() : m_certificateError;
        return false;
    }
    body = reply->readAll();
    // Handed over only on success and with its body already read; the caller then owns it and can
    // use its headers.
    if (keep)
        *keep = reply.release();
    return true;
}

bool THttpClient::Get(const QUrl &url, QByteArray &body, qint64 maxBytes)
{
    int status = 0;
    if (!run(TVerb::Get, makeRequest(url), body, status, nullptr, maxBytes))
        return false;
    // Statuses from 400 up have already failed in run as reply errors; this refuses the rest, such
    // as 204 or 206.
    if (status != 200) {
        m_lastError = QStringLiteral("HTTP status %1").arg(status);
        body.clear();
        return false;
    }
    return true;
}

bool THttpClient::Head(const QUrl &url, qint64 &length)
{
    length = -1;
    QByteArray body;
    int status = 0;
    QNetworkReply *raw = nullptr;
    // No limit here: a HEAD answer states the file's full size in its header although no body
    // follows.
    if (!run(TVerb::Head, makeRequest(url), body, status, &raw, -1))
        return false;
    TReplyPtr reply(raw);
    if (status != 200) {
        m_lastError = QStringLiteral("HTTP status %1").arg(status);
        return false;
    }
    bool ok = false;
    const qint64 n = reply->rawHeader("Content-Length").trimmed().toLongLong(&ok);
    if (!ok || n < 0) {
        m_lastError = QStringLiteral("no Content-Length");
        return false;
    }
    length = n;
    return true;
}

bool THttpClient::GetRange(const QUrl &url, qint64 first, qint64 last, QByteArray &body, int &status,
                           qint64 &start, qint64 maxWhole)
{
    start = -1;
    QNetworkRequest req = makeRequest(url);
    // Both ends are inclusive: 100 and 199 ask for 100 bytes, which is last - first + 1, the limit
    // given to run.
    req.setRawHeader("Range", QByteArray("bytes=") + QByteArray::number(first) + '-' + QByteArray::number(last));
    QNetworkReply *raw = nullptr;
    if (!run(TVerb::Get, req, body, status, &raw, maxWhole, last - first + 1))
        return false;
    TReplyPtr reply(raw);
    // The body is then the whole file, so its bytes belong at position 0 and not at first.
    if (status == 200) {
        start = 0;
        return true;
    }
    if (status != 206) {
        m_lastError = QStringLiteral("HTTP status %1").arg(status);
        body.clear();
        return false;
    }
    // "bytes 100-199/5000" gives start 100. The total after the slash is not read, so "*" is
    // accepted there too.
    static const QRegularExpression re(QStringLiteral("^bytes\\s+(\\d+)-(\\d+)/"));
    const auto m = re.match(QString::fromLatin1(reply->rawHeader("Content-Range").trimmed()));
    if (!m.hasMatch()) {
        m_lastError = QStringLiteral("no Content-Range");
        body.clear();
        return false;
    }
    start = m.captured(1).toLongLong();
    return true;
}

/*
 * Three signals of a running reply lead to one check, which aborts it once the announced length or
 * the bytes received pass the limit. The guard does not own the reply, which must still exist when
 * TooLarge looks at its waiting bytes.
 */
#include "UReplyLimit.h"

#include <QNetworkReply>

TReplyLimit::TReplyLimit(QNetworkReply *reply, std::function<qint64()> limit)
    : m_reply(reply), m_limit(std::move(limit))
{
    m_links << QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [this] { check(0); })
            << QObject::connect(reply, &QNetworkReply::downloadProgress, reply,
                                [this](qint64 received, qint64) { check(received); })
            << QObject::connect(reply, &QNetworkReply::readyRead, reply, [this] { check(m_reply->bytesAvailable()); });
}

// The reply may outlive the guard.
TReplyLimit::~TReplyLimit()
{
    // The lambdas hold this guard's address, so a link left connected would call into a destroyed
    // object.
    for (const auto &link : std::as_const(m_links))
        QObject::disconnect(link);
}

void TReplyLimit::check(qint64 received)
{
    const qint64 max = m_limit();
    if (max < 0 || m_tooLarge)
        return;
    // Without the header this is 0, and only the received bytes count.
    const qint64 claimed = m_reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
    if (m_reply->isRunning() && (received > max || claimed > max)) {
        // Set before abort(), which emits finished() and may lead a handler to ask TooLarge.
        m_tooLarge = true;
        m_reply->abort();
    }
}

bool TReplyLimit::TooLarge()
{
    const qint64 max = m_limit();
    if (!m_tooLarge && max >= 0 && m_reply->bytesAvailable() > max)
        m_tooLarge = true;
    return m_tooLarge;
}

#pragma once
// Cuts off an HTTP answer that is longer than the caller will take, as soon
// as its Content-Length or its bytes say so.

#include <QList>
#include <QObject>
#include <functional>

class QNetworkReply;

class TReplyLimit
{
public:
    // limit() gives the most bytes taken, or a negative number for no limit;
    // it is asked anew each time, as the status code may change it.
    TReplyLimit(QNetworkReply *reply, std::function<qint64()> limit);
    ~TReplyLimit();
    TReplyLimit(const TReplyLimit &) = delete;
    TReplyLimit &operator=(const TReplyLimit &) = delete;

    // True once the answer was found too long. Call after the reply finished:
    // progress signals are throttled, so an answer can arrive whole before
    // any of them reports its size.
    bool TooLarge();

private:
    void check(qint64 received);

    QNetworkReply *m_reply;
    std::function<qint64()> m_limit;
    bool m_tooLarge = false;
    QList<QMetaObject::Connection> m_links;
};

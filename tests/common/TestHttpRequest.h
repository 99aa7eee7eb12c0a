#pragma once
// Request reading shared by the in-process test servers.

#include <QByteArray>
#include <QList>
#include <QPair>

struct TTestHttpRequest {
    QByteArray Method;
    QByteArray Target;
    QList<QPair<QByteArray, QByteArray>> Headers;  // names in lower case
    QByteArray Body;

    QByteArray Header(const QByteArray &lowerName) const
    {
        for (const auto &h : Headers)
            if (h.first == lowerName)
                return h.second;
        return {};
    }
};

// Takes one whole request (head and a Content-Length body) off the front of
// buf. False, buf untouched, while it is not complete.
inline bool TakeHttpRequest(QByteArray &buf, TTestHttpRequest &out)
{
    const qsizetype end = buf.indexOf("\r\n\r\n");
    if (end < 0)
        return false;
    const QList<QByteArray> lines = buf.left(end).split('\n');
    const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
    TTestHttpRequest req;
    req.Method = first.value(0);
    req.Target = first.value(1);
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray l = lines[i].trimmed();
        const qsizetype colon = l.indexOf(':');
        if (colon > 0)
            req.Headers.append({l.left(colon).trimmed().toLower(), l.mid(colon + 1).trimmed()});
    }
    const qsizetype length = req.Header("content-length").toLongLong();
    if (buf.size() < end + 4 + length)
        return false;
    req.Body = buf.mid(end + 4, length);
    buf.remove(0, end + 4 + length);
    out = req;
    return true;
}

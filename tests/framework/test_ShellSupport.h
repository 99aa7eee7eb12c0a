#pragma once
#include "UFrmShell.h"
// What the window tests share: catching the browser, the message boxes and
// writing help pages.
#include "UCommUnit.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QList>
#include <QMouseEvent>
#include <QApplication>
#include <QRect>
#include <QWidget>
#include <ostream>
#include <QObject>
#include <QStringList>
#include <QUrl>

// Takes every local file the program hands to the system's browser.
class TUrlCatcher : public QObject
{
    Q_OBJECT
public:
    // Catches the pages the help window would show.
    TUrlCatcher()
    {
        SetHelpPageHook([this](const QString &page) { open(QUrl::fromLocalFile(page)); });
    }
    ~TUrlCatcher() override { SetHelpPageHook({}); }
    QStringList Opened;
public slots:
    void open(const QUrl &url) { Opened.append(url.toLocalFile()); }
};

// Answers every message box with Answer and keeps what it was asked.
class TMessageCatcher
{
public:
    explicit TMessageCatcher(int answer = mrOk) : Answer(answer)
    {
        SetMessageDlgHook([this](const QString &msg, const QString &caption, TMsgDlgType type,
                                 TMsgDlgButtons buttons) {
            Texts.append(msg);
            Captions.append(caption);
            Types.append(type);
            Buttons.append(buttons);
            return Answer;
        });
    }
    ~TMessageCatcher() { SetMessageDlgHook({}); }
    int Answer;
    QStringList Texts;
    QStringList Captions;
    QList<TMsgDlgType> Types;
    QList<TMsgDlgButtons> Buttons;
};

inline void WriteHelpPage(const QString &exeDir, const QString &language, const QString &page)
{
    const QString folder = exeDir + QStringLiteral("/Help/") + language;
    QDir().mkpath(folder);
    QFile f(folder + QLatin1Char('/') + page);
    f.open(QIODevice::WriteOnly);
    f.write("<html><body>help</body></html>");
}

// The mouse moving over a control, as the window system reports it.
inline void SendMouseMove(QWidget *w, QPoint at = QPoint(3, 3))
{
    QMouseEvent e(QEvent::MouseMove, at, w->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

inline void PrintTo(const QPoint &p, std::ostream *os) { *os << "(" << p.x() << ", " << p.y() << ")"; }
inline void PrintTo(const QSize &s, std::ostream *os) { *os << s.width() << " x " << s.height(); }
inline void PrintTo(const QRect &r, std::ostream *os)
{
    *os << "(" << r.x() << ", " << r.y() << ", " << r.width() << " x " << r.height() << ")";
}

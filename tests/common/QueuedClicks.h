#pragma once
// Input that arrives while a screen's run works. When the run's guard
// begins, the probe clicks the given widgets, posts the same clicks to the
// event queue and lets them be delivered as the run's own event pumping
// would; it notes whether the guard named the screen.
#include "UFrmCalState.h"

#include <QApplication>
#include <QList>
#include <QMouseEvent>
#include <QPointer>
#include <QTest>

#include <functional>

class TQueuedClicks
{
public:
    TQueuedClicks(const QWidget *screen, const QList<QWidget *> &targets, std::function<void()> more = {})
    {
        QList<QPointer<QWidget>> kept(targets.begin(), targets.end());
        TRunGuard::OnEnter = [this, screen, kept, more] {
            ++Runs;
            ScreenRunning = ScreenRunning || TRunGuard::Running(screen);
            const QPoint at(5, 5);
            for (const QPointer<QWidget> &w : kept) {
                if (!w)
                    continue;
                QTest::mouseClick(w, Qt::LeftButton, {}, at);
                for (QEvent::Type t : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
                    QCoreApplication::postEvent(
                        w, new QMouseEvent(t, QPointF(at), w->mapToGlobal(QPointF(at)), Qt::LeftButton,
                                           t == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                           Qt::NoModifier));
            }
            if (more)
                more();
            QCoreApplication::processEvents();
        };
    }
    ~TQueuedClicks() { TRunGuard::OnEnter = nullptr; }
    TQueuedClicks(const TQueuedClicks &) = delete;
    TQueuedClicks &operator=(const TQueuedClicks &) = delete;

    int Runs = 0;               // guards begun while armed
    bool ScreenRunning = false; // one of them named the screen
};

#include <QPushButton>
#include <QWidget>

// A window standing in for the main window where a screen is tested on its
// own: its New, History and Close count the clicks that reach them.
class TStandInShell : public QWidget
{
public:
    TStandInShell()
    {
        int x = 0;
        for (QPushButton *&b : Buttons) {
            b = new QPushButton(QStringLiteral("button"), this);
            b->setGeometry(x, 0, 80, 30);
            x += 90;
            QObject::connect(b, &QPushButton::clicked, [this] { ++Clicks; });
        }
        resize(280, 40);
        show();
    }
    QList<QWidget *> Targets() const { return {Buttons[0], Buttons[1], Buttons[2]}; }
    QPushButton *Buttons[3] = {};
    int Clicks = 0;
};

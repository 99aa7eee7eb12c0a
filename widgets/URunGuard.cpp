#include "URunGuard.h"

#include "VEKWebService_qpwIntf.h"

#include <QApplication>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <QWindow>

namespace {

struct TGuardEntry
{
    const TRunGuard *Guard;
    QPointer<const QWidget> Screen;
    // The modal dialog that stood when the run began: the run's own
    // messages are the modal dialogs opened after it.
    QPointer<QWidget> BaseModal;
};

QList<TGuardEntry> &guardStack()
{
    static QList<TGuardEntry> stack;
    return stack;
}

constexpr const char *kLetInput = "crvRunGuardLetsInput";

bool isUserInput(const QEvent *e)
{
    switch (e->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::ContextMenu:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
    case QEvent::TabletMove:
        return true;
    case QEvent::Close:
        // The user's close from the window system; a close by code is the
        // run's own.
        return e->spontaneous();
    default:
        return false;
    }
}

} // namespace

std::function<void()> TRunGuard::OnEnter;

void TRunGuard::LetInput(QWidget *window)
{
    window->setProperty(kLetInput, true);
}

// Eats user input meant for any window but the progress window and a modal
// dialog opened during the run.
class TRunGuard::TFilter : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (!isUserInput(e))
            return false;
        // A window's events reach its widgets again through this filter.
        if (qobject_cast<QWindow *>(watched))
            return false;
        QWidget *modal = allowedModal();
        auto *w = qobject_cast<QWidget *>(watched);
        if (!w)
            return modal == nullptr;   // shortcuts and actions
        QWidget *top = w->window();
        if (top->property(kLetInput).toBool())
            return false;
        if (modal && (top == modal || modal->isAncestorOf(w)))
            return false;
        // Popups of such a dialog (its combo lists) belong to it.
        if (modal && top->windowType() == Qt::Popup)
            return false;
        return true;
    }

private:
    static QWidget *allowedModal()
    {
        QWidget *modal = QApplication::activeModalWidget();
        const QList<TGuardEntry> &stack = guardStack();
        if (!modal || (!stack.isEmpty() && stack.last().BaseModal == modal))
            return nullptr;
        return modal;
    }
};

TRunGuard::TFilter *TRunGuard::s_filter = nullptr;

TRunGuard::TRunGuard(const QWidget *screen)
{
    guardStack().append({this, screen, qobject_cast<QApplication *>(QCoreApplication::instance())
                                     ? QApplication::activeModalWidget()
                                     : nullptr});
    if (guardStack().size() != 1)
        return;
    // A run tells only its own service failures; a cancel ends only its run.
    ClearVEKServiceFailure();
    ClearVEKServiceCancel();
    if (QCoreApplication *app = QCoreApplication::instance()) {
        s_filter = new TFilter;
        app->installEventFilter(s_filter);
    }
    if (OnEnter)
        OnEnter();
}

TRunGuard::~TRunGuard()
{
    // A progress window may outlive the scope that made it.
    QList<TGuardEntry> &stack = guardStack();
    for (qsizetype i = stack.size() - 1; i >= 0; --i)
        if (stack[i].Guard == this) {
            stack.removeAt(i);
            break;
        }
    if (!stack.isEmpty())
        return;
    ClearVEKServiceCancel();
    if (!s_filter)
        return;
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(s_filter);
    delete s_filter;
    s_filter = nullptr;
}

bool TRunGuard::Active()
{
    return !guardStack().isEmpty();
}

bool TRunGuard::Running(const QWidget *screen)
{
    if (!screen)
        return false;
    for (const TGuardEntry &e : guardStack())
        if (const QWidget *s = e.Screen; s && (s == screen || screen->isAncestorOf(s)))
            return true;
    return false;
}

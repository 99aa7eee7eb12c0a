#include "UKeyboardNav.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>

#include <algorithm>

namespace {

// A control whose insides take the focus as one: the chain stops at the
// control, never at its parts.
bool IsWholeControl(const QWidget *w)
{
    if (qobject_cast<const QScrollArea *>(w) || qobject_cast<const QMdiArea *>(w))
        return false;
    return qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QAbstractButton *>(w) ||
           qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTabBar *>(w);
}

// Buttons of which one is chosen at a time (radio buttons, exclusive
// groups).
bool IsExclusiveButton(const QWidget *w)
{
    auto *b = qobject_cast<const QAbstractButton *>(w);
    return b && b->isCheckable() && ((b->group() && b->group()->exclusive()) || b->autoExclusive());
}

// Qt takes Tab from the buttons of such a group that has not the focus; the
// group's stop is chosen here.
bool TakesTab(const QWidget *w)
{
    if (IsExclusiveButton(w))
        return w->isEnabled();
    return (w->focusPolicy() & Qt::TabFocus) == Qt::TabFocus && w->isEnabled();
}

// Tab stops at such a group once, on its chosen button; the arrows choose
// within the group.
bool IsRadioSkipped(const QWidget *w)
{
    if (!IsExclusiveButton(w))
        return false;
    auto *button = static_cast<const QAbstractButton *>(w);
    if (button->isChecked())
        return false;
    QList<QAbstractButton *> group;
    if (button->group() && button->group()->exclusive())
        group = button->group()->buttons();
    else if (button->parentWidget())
        group = button->parentWidget()->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly);
    for (QAbstractButton *b : group)
        if (b != button && IsExclusiveButton(b) && b->isChecked() && b->isVisibleTo(b->window()) && b->isEnabled())
            return true;
    return false;
}

// The children in reading order: of two children that share some height,
// the left one first (a column beside a tall chart or table is read before
// it); of two that do not, the upper one first. Where that asks for no
// order, top to bottom and left to right.
QList<QWidget *> ReadingOrder(QList<QWidget *> kids)
{
    std::stable_sort(kids.begin(), kids.end(), [](const QWidget *a, const QWidget *b) {
        return a->y() != b->y() ? a->y() < b->y() : a->x() < b->x();
    });
    const auto comesBefore = [](const QWidget *b, const QWidget *a) {
        const QRect gb = b->geometry(), ga = a->geometry();
        const bool share = gb.top() <= ga.bottom() && ga.top() <= gb.bottom();
        return share ? gb.right() < ga.left() : gb.bottom() < ga.top();
    };
    QList<QWidget *> ordered;
    while (!kids.isEmpty()) {
        // The first child that no other must come before; in a circle of
        // such demands, the first.
        qsizetype pick = 0;
        for (qsizetype i = 0; i < kids.size(); ++i) {
            bool free = true;
            for (qsizetype k = 0; k < kids.size() && free; ++k)
                free = k == i || !comesBefore(kids[k], kids[i]);
            if (free) {
                pick = i;
                break;
            }
        }
        ordered << kids.takeAt(pick);
    }
    return ordered;
}

void Collect(QWidget *parent, QWidget *window, QList<QWidget *> &chain)
{
    QList<QWidget *> kids;
    for (QObject *o : parent->children()) {
        auto *w = qobject_cast<QWidget *>(o);
        if (w && !w->isWindow() && w->isVisibleTo(window) && w->isEnabled())
            kids << w;
    }
    for (QWidget *w : ReadingOrder(kids)) {
        if (IsWholeControl(w)) {
            if (TakesTab(w) && !IsRadioSkipped(w))
                chain << w;
            continue;
        }
        QList<QWidget *> inside;
        Collect(w, window, inside);
        // A box that is switched on and off is a stop before its controls;
        // any other container is one only when it holds no stop itself.
        auto *box = qobject_cast<QGroupBox *>(w);
        if (TakesTab(w) && (inside.isEmpty() || (box && box->isCheckable())))
            chain << w;
        chain << inside;
    }
}

bool IsTabKey(const QKeyEvent *k)
{
    const Qt::KeyboardModifiers mods = k->modifiers() & ~(Qt::KeypadModifier);
    return (k->key() == Qt::Key_Tab || k->key() == Qt::Key_Backtab) &&
           (mods & ~(Qt::ShiftModifier | Qt::ControlModifier)) == 0;
}

class TKeyboardNav : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            return keyPress(watched, static_cast<QKeyEvent *>(event));
        case QEvent::FocusIn:
            return focusIn(watched, static_cast<QFocusEvent *>(event));
        case QEvent::FocusOut:
            return focusOut(watched, event);
        case QEvent::Show:
            pageShown(watched);
            return false;
        default:
            return false;
        }
    }

private:
    static bool keyPress(QObject *watched, QKeyEvent *k)
    {
        auto *w = qobject_cast<QWidget *>(watched);
        // The key is looked at once, where it arrives first; open lists and
        // menus keep their own keys.
        if (!w || (w->window()->windowFlags() & Qt::Popup) == Qt::Popup)
            return false;
        const QWidget *focus = w->window()->focusWidget();
        if (w != focus && !(w->isWindow() && !focus))
            return false;
        if (IsTabKey(k)) {
            const bool back = k->key() == Qt::Key_Backtab || (k->modifiers() & Qt::ShiftModifier);
            moveFocus(w, back);
            return true;
        }
        if ((k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) &&
            (k->modifiers() & ~Qt::KeypadModifier) == 0 &&
            (qobject_cast<QPushButton *>(w) || qobject_cast<QToolButton *>(w))) {
            if (!k->isAutoRepeat())
                static_cast<QAbstractButton *>(w)->click();
            return true;
        }
        return false;
    }

    static void moveFocus(QWidget *focus, bool back)
    {
        const QList<QWidget *> chain = TabChain(focus->window());
        if (chain.isEmpty())
            return;
        const int at = TabChainIndex(chain, focus);
        const int n = int(chain.size());
        int next;
        if (at < 0)
            next = back ? n - 1 : 0;
        else
            next = back ? (at + n - 1) % n : (at + 1) % n;
        chain[next]->setFocus(back ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    }

    // Leaving a drop-down box that can be typed in, Qt chooses the item
    // that reads like the box's text; a box left untouched keeps its choice.
    bool focusOut(QObject *watched, QEvent *event)
    {
        auto *combo = qobject_cast<QComboBox *>(watched);
        if (m_resending || !combo || !combo->lineEdit() || combo->lineEdit()->isModified())
            return false;
        const int was = combo->currentIndex();
        const QPointer<QComboBox> alive(combo);
        m_resending = true;
        QCoreApplication::sendEvent(combo, event);
        m_resending = false;
        if (alive && combo->currentIndex() != was) {
            const QString text = combo->currentText();
            const QSignalBlocker quiet(combo);
            const QSignalBlocker quietEdit(combo->lineEdit());
            combo->setCurrentIndex(was);
            combo->setEditText(text);
        }
        return true;
    }

    bool m_resending = false;

    // A page that comes up while the focus is nowhere, on a hidden or
    // disabled control (a screen that a run disabled), or on a control Tab
    // does not stop at (a radio button not chosen, where Space would
    // choose it), or that hides the button that led to it (which hands the
    // focus on to whatever control follows, Cancel as like as not), takes
    // the focus on its first control; once the page's own work is done.
    static void pageShown(QObject *watched)
    {
        auto *page = qobject_cast<QWidget *>(watched);
        if (!page || page->isWindow() || !qobject_cast<QStackedWidget *>(page->parentWidget()))
            return;
        const QPointer<QWidget> was(page->window()->focusWidget());
        QTimer::singleShot(0, page, [page, was] {
            if (!page->isVisible())
                return;
            QWidget *window = page->window();
            if (QApplication::activeModalWidget() && QApplication::activeModalWidget() != window)
                return;
            const QList<QWidget *> chain = TabChain(window);
            QWidget *focus = window->focusWidget();
            const bool kept = focus && focus->isVisible() && focus->isEnabled() && TabChainIndex(chain, focus) >= 0;
            const bool handedOn = was && was != focus && !(was->isVisible() && was->isEnabled()) &&
                                  !(focus && page->isAncestorOf(focus));
            if (kept && !handedOn)
                return;
            for (QWidget *c : chain)
                if (page->isAncestorOf(c)) {
                    c->setFocus(Qt::TabFocusReason);
                    return;
                }
        });
    }

    // A table or list entered without the mouse takes no current cell of
    // its own: a current cell may be what the form reads as a choice.
    static bool focusIn(QObject *watched, QFocusEvent *f)
    {
        auto *view = qobject_cast<QAbstractItemView *>(watched);
        if (!view || f->reason() == Qt::MouseFocusReason || !view->model() || view->currentIndex().isValid() ||
            !view->selectionModel())
            return false;
        view->viewport()->update();
        return true;
    }
};

QPointer<TKeyboardNav> s_nav;

class TPictureKeys : public QObject
{
public:
    TPictureKeys(QLabel *picture, std::function<void()> choose) : QObject(picture), m_choose(std::move(choose)) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *picture = static_cast<QLabel *>(watched);
        switch (event->type()) {
        case QEvent::KeyPress: {
            auto *k = static_cast<QKeyEvent *>(event);
            const bool press = k->key() == Qt::Key_Space || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
            if (!press || (k->modifiers() & ~Qt::KeypadModifier) != 0)
                return false;
            if (!k->isAutoRepeat())
                m_choose();
            return true;
        }
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            picture->update();
            return false;
        case QEvent::Paint: {
            if (!picture->hasFocus())
                return false;
            // The picture first, then the focus frame over it.
            picture->removeEventFilter(this);
            QCoreApplication::sendEvent(picture, event);
            picture->installEventFilter(this);
            QPainter painter(picture);
            QStyleOptionFocusRect frame;
            frame.initFrom(picture);
            frame.rect = picture->rect().adjusted(2, 2, -2, -2);
            picture->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &frame, &painter, picture);
            return true;
        }
        default:
            return false;
        }
    }

private:
    std::function<void()> m_choose;
};

} // namespace

void InstallKeyboardNavigation()
{
    if (s_nav || !qApp)
        return;
    s_nav = new TKeyboardNav(qApp);
    qApp->installEventFilter(s_nav);
}

QList<QWidget *> TabChain(QWidget *window)
{
    QList<QWidget *> chain;
    if (window)
        Collect(window, window, chain);
    return chain;
}

int TabChainIndex(const QList<QWidget *> &chain, const QWidget *focus)
{
    for (const QWidget *w = focus; w; w = w->isWindow() ? nullptr : w->parentWidget()) {
        const qsizetype i = chain.indexOf(const_cast<QWidget *>(w));
        if (i >= 0)
            return int(i);
    }
    // A control whose focus goes to a proxy outside it.
    for (qsizetype i = 0; i < chain.size(); ++i)
        if (chain[i]->focusProxy() && chain[i]->focusProxy() == focus)
            return int(i);
    return -1;
}

void MakePictureChoosable(QLabel *picture, std::function<void()> choose)
{
    picture->setFocusPolicy(Qt::StrongFocus);
    picture->installEventFilter(new TPictureKeys(picture, std::move(choose)));
}

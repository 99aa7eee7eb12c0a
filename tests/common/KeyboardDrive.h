#pragma once
// Working a window with keys alone, as a user without a mouse does, and
// what a screen shows, to see that moving about changed nothing.
#include "UComponentUnit.h"
#include "UKeyboardNav.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

// Where the window's keys go.
inline QWidget *KeyTarget(QWidget *window)
{
    if (QWidget *popup = QApplication::activePopupWidget())
        return popup->focusWidget() ? popup->focusWidget() : popup;
    if (QWidget *modal = QApplication::activeModalWidget(); modal && modal != window->window())
        return modal->focusWidget() ? modal->focusWidget() : modal;
    QWidget *w = window->window();
    return w->focusWidget() ? w->focusWidget() : w;
}

inline void PressKey(QWidget *window, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier)
{
    // The offscreen platform has no window manager to give the activation
    // back to a window when the modal one it opened closes.
    if (!QApplication::activeWindow() && !QApplication::activeModalWidget()) {
        window->window()->activateWindow();
        QApplication::processEvents();
    }
    QTest::keyClick(KeyTarget(window), key, mods);
    QApplication::processEvents();
}

// The controls a user can reach by Tab in window, found on their own: shown,
// enabled, taking the focus by Tab, not a part of a control that takes the
// focus as a whole (a drop-down box's edit, a table's cells), and not a
// container with such controls inside.
inline bool IsPartOfControl(const QWidget *w, const QWidget *window)
{
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget()) {
        if (qobject_cast<const QScrollArea *>(p))
            continue;
        if (qobject_cast<const QAbstractScrollArea *>(p) || qobject_cast<const QComboBox *>(p) ||
            qobject_cast<const QAbstractSpinBox *>(p) || qobject_cast<const QAbstractButton *>(p) ||
            qobject_cast<const QLineEdit *>(p))
            return true;
    }
    return false;
}
// A group of buttons of which one is chosen (radio buttons) is one stop,
// at its chosen button.
inline bool IsChoiceButton(const QWidget *w)
{
    auto *b = qobject_cast<const QAbstractButton *>(w);
    return b && b->isCheckable() && ((b->group() && b->group()->exclusive()) || b->autoExclusive());
}
inline bool IsUnchosenRadio(const QWidget *w, const QWidget *window)
{
    if (!IsChoiceButton(w) || static_cast<const QAbstractButton *>(w)->isChecked())
        return false;
    auto *button = static_cast<const QAbstractButton *>(w);
    QList<QAbstractButton *> group;
    if (button->group() && button->group()->exclusive())
        group = button->group()->buttons();
    else
        group = button->parentWidget()->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly);
    for (QAbstractButton *b : group)
        if (IsChoiceButton(b) && b->isChecked() && b->isVisibleTo(window) && b->isEnabled())
            return true;
    return false;
}
inline QList<QWidget *> ReachableControls(QWidget *window)
{
    QList<QWidget *> all;
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (w->isWindow() || !w->isVisibleTo(window) || !w->isEnabled() || IsUnchosenRadio(w, window) ||
            !(w->focusPolicy() & Qt::TabFocus || IsChoiceButton(w)) || IsPartOfControl(w, window))
            continue;
        all << w;
    }
    QList<QWidget *> controls;
    for (QWidget *w : all) {
        bool holds = false;
        if (!qobject_cast<QAbstractScrollArea *>(w) || qobject_cast<QScrollArea *>(w))
            for (QWidget *other : all)
                if (other != w && w->isAncestorOf(other))
                    holds = true;
        if (!holds)
            controls << w;
    }
    return controls;
}

inline QString ControlName(const QWidget *w)
{
    QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    for (const QWidget *p = w->parentWidget(); p && name.count(QLatin1Char('/')) < 2; p = p->parentWidget())
        if (!p->objectName().isEmpty())
            name = p->objectName() + QLatin1Char('/') + name;
    return name;
}

// The reachable control that holds the window's focus; null when none does.
inline QWidget *FocusedControl(QWidget *window, const QList<QWidget *> &controls)
{
    QWidget *focus = window->window()->focusWidget();
    for (QWidget *w = focus; w; w = w->isWindow() ? nullptr : w->parentWidget())
        if (controls.contains(w))
            return w;
    for (QWidget *c : controls)
        if (focus && c->focusProxy() == focus)
            return c;
    return nullptr;
}

// Tabs forward until name has the focus, at most once round the window.
inline bool TabTo(QWidget *window, const char *name)
{
    const QList<QWidget *> controls = ReachableControls(window->window());
    for (qsizetype i = 0; i <= controls.size(); ++i) {
        QWidget *at = FocusedControl(window->window(), controls);
        if (at && at->objectName() == QLatin1String(name))
            return true;
        PressKey(window, Qt::Key_Tab);
    }
    ADD_FAILURE() << name << " is not reached by Tab";
    return false;
}

// Tabs to a button and presses it with Space.
inline bool PressByKeys(QWidget *window, const char *name, Qt::Key key = Qt::Key_Space)
{
    if (!TabTo(window, name))
        return false;
    PressKey(window, key);
    return true;
}

// Tabs to a box, replaces its text by typing and leaves it by Tab.
inline bool TypeByKeys(QWidget *window, const char *name, const QString &text)
{
    if (!TabTo(window, name))
        return false;
    PressKey(window, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(KeyTarget(window), text);
    PressKey(window, Qt::Key_Tab);
    return true;
}

// What the window's controls show and hold, shown or not: texts, choices,
// checks, current cells and pages.
inline QStringList ValuesOf(QWidget *root)
{
    QStringList values;
    for (QWidget *w : root->findChildren<QWidget *>()) {
        const QString name = ControlName(w) + QLatin1Char('=');
        if (auto *c = qobject_cast<QComboBox *>(w))
            values << name + QString::number(c->currentIndex()) + QLatin1Char(' ') + c->currentText();
        else if (auto *e = qobject_cast<QLineEdit *>(w); e && !IsPartOfControl(e, root))
            values << name + e->text();
        else if (auto *s = qobject_cast<QAbstractSpinBox *>(w))
            values << name + s->text();
        else if (auto *b = qobject_cast<QAbstractButton *>(w); b && b->isCheckable())
            values << name + (b->isChecked() ? QLatin1String("on") : QLatin1String("off"));
        else if (auto *m = qobject_cast<QPlainTextEdit *>(w))
            values << name + m->toPlainText();
        else if (auto *t = qobject_cast<QTextEdit *>(w))
            values << name + t->toPlainText();
        else if (auto *p = qobject_cast<QStackedWidget *>(w))
            values << name + QString::number(p->currentIndex());
        else if (auto *v = qobject_cast<QAbstractItemView *>(w); v && v->model()) {
            // Cells by their texts and column, not by row: a model that
            // fills itself later (the file system's) moves its rows.
            const auto cell = [](QModelIndex i) {
                QString at = QString::number(i.column());
                for (; i.isValid(); i = i.parent())
                    at = i.siblingAtColumn(0).data().toString() + QLatin1Char('/') + at;
                return at;
            };
            QString cells = QStringLiteral("current ") + cell(v->currentIndex()) + QLatin1Char(';');
            if (v->selectionModel())
                for (const QModelIndex &i : v->selectionModel()->selectedIndexes())
                    cells += QStringLiteral("sel ") + cell(i) + QLatin1Char(';');
            QAbstractItemModel *model = v->model();
            for (int r = 0; r < model->rowCount(); ++r)
                for (int k = 0; k < model->columnCount(); ++k)
                    cells += model->index(r, k).data().toString() + QLatin1Char('|');
            values << name + cells;
        }
    }
    return values;
}

// The same value: the same text, or a number that leaving its box wrote
// with its unit's decimals ("10" and "10.00").
inline bool SameValue(const QString &a, const QString &b)
{
    if (a == b)
        return true;
    const qsizetype at = a.lastIndexOf(QLatin1Char(' '));
    if (at < 0 || at != b.lastIndexOf(QLatin1Char(' ')) || a.left(at) != b.left(at))
        return false;
    bool okA = false, okB = false;
    const double x = a.mid(at + 1).toDouble(&okA), y = b.mid(at + 1).toDouble(&okB);
    return okA && okB && x == y;
}

// Tabs twice round the window and back once by Shift+Tab: every reachable
// control is visited once a round in the same order, the round ends where
// it began, Shift+Tab goes the same way back, and nothing shown changes.
inline void ExpectTabRounds(QWidget *window, const QString &where)
{
    SCOPED_TRACE(where.toStdString());
    const QList<QWidget *> controls = ReachableControls(window);
    if (controls.isEmpty())
        return;
    const QStringList before = ValuesOf(window);
    QWidget *start = controls.first();
    start->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(FocusedControl(window, controls), start) << ControlName(start).toStdString();
    const qsizetype n = controls.size();
    QList<QWidget *> round;
    for (qsizetype i = 0; i < 2 * n; ++i) {
        PressKey(window, Qt::Key_Tab);
        QWidget *at = FocusedControl(window, controls);
        ASSERT_NE(at, nullptr) << "Tab " << i + 1 << " after "
                               << ControlName(round.isEmpty() ? start : round.last()).toStdString()
                               << " leaves the reachable controls for "
                               << ControlName(window->window()->focusWidget()).toStdString();
        round << at;
    }
    QSet<QWidget *> seen(round.begin(), round.begin() + n);
    for (QWidget *c : controls)
        EXPECT_TRUE(seen.contains(c)) << ControlName(c).toStdString() << " is never reached";
    QStringList order;
    for (qsizetype i = 0; i < n; ++i)
        order << ControlName(round[i]);
    ASSERT_EQ(seen.size(), n) << "a control is reached twice in a round: " << order.join(QLatin1String(", ")).toStdString();
    ASSERT_EQ(round[n - 1], start) << "the round ends at " << ControlName(round[n - 1]).toStdString();
    for (qsizetype i = n; i < 2 * n; ++i)
        ASSERT_EQ(round[i], round[i - n]) << "the second round differs at " << i - n;
    for (qsizetype i = n - 1; i >= 0; --i) {
        QWidget *expected = i == 0 ? start : round[i - 1];
        PressKey(window, Qt::Key_Tab, Qt::ShiftModifier);
        ASSERT_EQ(FocusedControl(window, controls), expected) << "Shift+Tab back from " << ControlName(round[i]).toStdString();
    }
    const QStringList after = ValuesOf(window);
    ASSERT_EQ(after.size(), before.size());
    for (qsizetype i = 0; i < before.size(); ++i)
        EXPECT_TRUE(SameValue(after[i], before[i])) << "tabbing changed " << before[i].toStdString() << " to "
                                                    << after[i].toStdString();
}

// Tab goes in reading order: of two controls in different children of a
// container, the one in the child wholly above the other's, or on the same
// row wholly left of it, comes first in the round from the first control.
inline void ExpectReadingOrder(QWidget *window, const QString &where)
{
    SCOPED_TRACE(where.toStdString());
    const QList<QWidget *> controls = ReachableControls(window);
    if (controls.size() < 2)
        return;
    controls.first()->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    QList<QWidget *> round{controls.first()};
    for (qsizetype i = 1; i < controls.size(); ++i) {
        PressKey(window, Qt::Key_Tab);
        if (QWidget *at = FocusedControl(window, controls); at && !round.contains(at))
            round << at;
    }
    // The child of the common container that holds w.
    const auto childOf = [](QWidget *w, const QWidget *container) {
        while (w && w->parentWidget() != container)
            w = w->parentWidget();
        return w;
    };
    for (qsizetype i = 0; i < round.size(); ++i)
        for (qsizetype k = i + 1; k < round.size(); ++k) {
            QWidget *container = round[i]->parentWidget();
            while (container && !container->isAncestorOf(round[k]))
                container = container->parentWidget();
            QWidget *a = childOf(round[i], container), *b = childOf(round[k], container);
            if (!a || !b || a == b)
                continue;
            const QRect ga = a->geometry(), gb = b->geometry();
            const bool above = gb.bottom() < ga.top();
            const bool sameRow = ga.top() <= gb.center().y() && gb.center().y() <= ga.bottom() &&
                                 gb.top() <= ga.center().y() && ga.center().y() <= gb.bottom();
            EXPECT_FALSE(above || (sameRow && gb.right() < ga.left()))
                << ControlName(round[k]).toStdString() << " comes after " << ControlName(round[i]).toStdString()
                << " though it stands " << (above ? "above" : "left of") << " it";
        }
}

// In each table and list of two rows or more that can be chosen, Down moves the current row
// down and Up back, the focus staying inside; Tab then leaves it.
inline void ExpectArrowsMoveInside(QWidget *window, const QString &where)
{
    SCOPED_TRACE(where.toStdString());
    for (QWidget *c : ReachableControls(window)) {
        auto *view = qobject_cast<QAbstractItemView *>(c);
        // A file dialog's places go to their folder as their row changes,
        // and then show the row of the folder shown.
        if (!view || !view->model() || view->objectName() == QLatin1String("sidebar"))
            continue;
        int rows = 0;
        for (int r = 0; r < view->model()->rowCount(view->rootIndex()); ++r)
            if (view->model()->index(r, 0, view->rootIndex()).flags() & Qt::ItemIsEnabled)
                ++rows;
        if (rows < 2)
            continue;
        const std::string name = ControlName(view).toStdString();
        view->setFocus(Qt::TabFocusReason);
        QApplication::processEvents();
        PressKey(window, Qt::Key_Home, Qt::ControlModifier);
        const QModelIndex first = view->currentIndex();
        const int top = view->visualRect(first).top();
        PressKey(window, Qt::Key_Down);
        EXPECT_TRUE(first.isValid() && view->currentIndex().isValid() && view->visualRect(view->currentIndex()).top() > top)
            << "Down does not move down in " << name << " from row " << first.row() << " to "
            << view->currentIndex().row() << " of " << view->model()->rowCount(view->rootIndex());
        EXPECT_TRUE(view->hasFocus()) << "Down leaves " << name;
        PressKey(window, Qt::Key_Up);
        EXPECT_EQ(view->visualRect(view->currentIndex()).top(), top) << "Up does not move back in " << name;
        PressKey(window, Qt::Key_Tab);
        EXPECT_NE(FocusedControl(window, ReachableControls(window)), view) << "Tab does not leave " << name;
    }
}

// Presses open() (which shows a modal window and waits in it) and, once a
// modal window that is(window) accepts shows, works it with answer(window).
// A window the answer leaves open fails the test and is closed, so that a
// fault does not leave the test waiting.
inline bool AnswerModalByKeys(const std::function<bool(QWidget *)> &is, const std::function<void()> &open,
                              const std::function<void(QWidget *)> &answer)
{
    bool answered = false;
    QTimer asker;
    asker.setInterval(20);
    QObject::connect(&asker, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (answered || !modal || !modal->isVisible() || !is(modal))
            return;
        answered = true;
        asker.stop();
        const QPointer<QWidget> alive(modal);
        answer(modal);
        QApplication::processEvents();
        if (alive && alive->isVisible()) {
            ADD_FAILURE() << ControlName(alive).toStdString() << " stays open after its keys";
            if (auto *dialog = qobject_cast<QDialog *>(alive.data()))
                dialog->reject();
            else
                alive->close();
        }
    });
    asker.start();
    open();
    asker.stop();
    EXPECT_TRUE(answered) << "no window to answer";
    return answered;
}

inline std::function<bool(QWidget *)> WindowNamed(const char *name)
{
    return [name](QWidget *w) { return w->objectName() == QLatin1String(name); };
}

// A file dialog: the name typed into its file name box, which holds the
// focus as it opens, and Enter.
inline bool IsFileDialog(QWidget *w) { return qobject_cast<QFileDialog *>(w) != nullptr; }
inline void AnswerFileDialogByKeys(QWidget *dialog, const QString &path)
{
    QWidget *box = dialog->focusWidget();
    EXPECT_TRUE(box && box->objectName() == QLatin1String("fileNameEdit"))
        << "the file dialog opens with the focus on " << (box ? ControlName(box).toStdString() : "nothing");
    PressKey(dialog, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(KeyTarget(dialog), path);
    PressKey(dialog, Qt::Key_Return);
}

// Tabs to a table or list and moves its current row by the arrows until
// the row's first cell reads like text; false when no row does.
inline bool ChooseRowByKeys(QWidget *window, const char *name, const QString &text)
{
    if (!TabTo(window, name))
        return false;
    auto *view = qobject_cast<QAbstractItemView *>(FocusedControl(window->window(), ReachableControls(window->window())));
    if (!view || !view->model())
        return false;
    const auto matches = [&] {
        const QModelIndex at = view->currentIndex();
        return at.isValid() && at.siblingAtColumn(0).data().toString().trimmed().contains(text);
    };
    PressKey(window, Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i <= view->model()->rowCount() && !matches(); ++i)
        PressKey(window, Qt::Key_Down);
    if (!matches()) {
        QStringList rows;
        for (int r = 0; r < view->model()->rowCount(); ++r)
            rows << view->model()->index(r, 0).data().toString();
        ADD_FAILURE() << "no row of " << name << " reads " << text.toStdString() << ": "
                      << rows.join(QLatin1String(", ")).toStdString();
        return false;
    }
    return true;
}

// Tabs to a drop-down box and moves its choice by the arrows until it
// reads text.
inline bool ChooseByKeys(QWidget *window, const char *name, const QString &text)
{
    if (!TabTo(window, name))
        return false;
    auto *box = qobject_cast<QComboBox *>(FocusedControl(window->window(), ReachableControls(window->window())));
    if (!box)
        return false;
    PressKey(window, Qt::Key_Home);
    for (int i = 0; i <= box->count() && box->currentText() != text; ++i)
        PressKey(window, Qt::Key_Down);
    EXPECT_EQ(box->currentText(), text) << name;
    return box->currentText() == text;
}

// Tabs to a table or list and moves its current row by the arrows from the
// first to row.
inline bool ChooseRowNumberByKeys(QWidget *window, const char *name, int row)
{
    if (!TabTo(window, name))
        return false;
    auto *view = qobject_cast<QAbstractItemView *>(FocusedControl(window->window(), ReachableControls(window->window())));
    if (!view)
        return false;
    PressKey(window, Qt::Key_Home, Qt::ControlModifier);
    for (int i = 0; i < row; ++i)
        PressKey(window, Qt::Key_Down);
    EXPECT_EQ(view->currentIndex().row(), row) << name;
    return view->currentIndex().row() == row;
}

// A model picker worked by keys: down its series until its model list
// holds model, that model, and OK.
inline void PickModelByKeys(QWidget *picker, const QString &model)
{
    auto *series = picker->findChild<QAbstractItemView *>(QStringLiteral("sgSeries"));
    auto *models = picker->findChild<QAbstractItemView *>(QStringLiteral("sgModelNo"));
    ASSERT_TRUE(series && models && series->model() && models->model());
    const auto listed = [&] {
        for (int r = 0; r < models->model()->rowCount(); ++r)
            if (models->model()->index(r, 0).data().toString().contains(model))
                return true;
        return false;
    };
    if (!listed()) {
        ASSERT_TRUE(TabTo(picker, "sgSeries"));
        PressKey(picker, Qt::Key_Home, Qt::ControlModifier);
        for (int s = 1; s < series->model()->rowCount() && !listed(); ++s)
            PressKey(picker, Qt::Key_Down);
    }
    ASSERT_TRUE(ChooseRowByKeys(picker, "sgModelNo", model));
    PressByKeys(picker, "btnOk", Qt::Key_Return);
}

// Tabs to a drop-down box and chooses its item index by the arrows.
inline bool ChooseIndexByKeys(QWidget *window, const char *name, int index)
{
    if (!TabTo(window, name))
        return false;
    auto *box = qobject_cast<QComboBox *>(FocusedControl(window->window(), ReachableControls(window->window())));
    if (!box)
        return false;
    PressKey(window, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        PressKey(window, Qt::Key_Down);
    EXPECT_EQ(box->currentIndex(), index) << name;
    return box->currentIndex() == index;
}

// Tabs to the group of a radio button (its stop is the chosen button) and
// chooses the button by the arrows.
inline bool ChooseRadioByKeys(QWidget *window, const char *name)
{
    auto *target = window->window()->findChild<QAbstractButton *>(QLatin1String(name));
    if (!target) {
        ADD_FAILURE() << "no button " << name;
        return false;
    }
    QList<QAbstractButton *> group;
    if (target->group())
        group = target->group()->buttons();
    else
        group = target->parentWidget()->findChildren<QAbstractButton *>(Qt::FindDirectChildrenOnly);
    const QList<QWidget *> controls = ReachableControls(window->window());
    const auto inGroup = [&] {
        QWidget *at = FocusedControl(window->window(), controls);
        return at && group.contains(static_cast<QAbstractButton *>(at));
    };
    for (qsizetype i = 0; i <= controls.size() && !inGroup(); ++i)
        PressKey(window, Qt::Key_Tab);
    if (!inGroup()) {
        ADD_FAILURE() << "the group of " << name << " is not reached by Tab";
        return false;
    }
    // Down chooses the button below, Right the one beside.
    for (qsizetype i = 0; i < group.size() && !target->isChecked(); ++i) {
        QWidget *was = FocusedControl(window->window(), ReachableControls(window->window()));
        PressKey(window, Qt::Key_Down);
        if (FocusedControl(window->window(), ReachableControls(window->window())) == was)
            PressKey(window, Qt::Key_Right);
    }
    EXPECT_TRUE(target->isChecked()) << name << " is not chosen by the arrows";
    return target->isChecked();
}

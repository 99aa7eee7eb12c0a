#pragma once
// The rows of buttons that end a page (Next, Cancel, Save, Print...) stay
// in view while a scroll box shows its content only in part: each widget
// marked as an end row moves, over a band of its parent's background, to
// the visible edge of the box; with the box scrolled to the end, or large
// enough, it is back in its own place.
#include <QObject>
#include <QPointer>

class QScrollArea;
class QWidget;

// Marks w (a button or a panel of buttons) as part of its page's end row;
// side says which edge the row keeps to when the box is narrower than it:
// Qt::AlignLeft, Qt::AlignRight or Qt::AlignHCenter.
void MarkEndRow(QWidget *w, Qt::Alignment side = Qt::AlignLeft);
bool IsEndRow(const QWidget *w);
// How far w is moved from its own place to stay in view.
QPoint EndRowShift(const QWidget *w);
// w was moved by some distance from where it was, not to a place of its
// own: an end row keeps the shift it had, added to the move.
void EndRowMoved(QWidget *w);

class TEndRowPin : public QObject
{
public:
    // Follows area's scrolling and size; every end row inside its content
    // (also one made later) is kept in view.
    explicit TEndRowPin(QScrollArea *area);
    // Places the end rows for the box's present size and scroll position.
    void Update();
    // Puts every end row back in its own place, to be placed again once the
    // events now queued have run: before the content is laid out anew.
    void Reset();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void later();
    QPointer<QScrollArea> m_area;
    bool m_placing = false;
    bool m_queued = false;
};

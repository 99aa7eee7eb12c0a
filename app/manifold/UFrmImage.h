#pragma once
// The floating picture of a drag on the circuit screens: a frameless window
// that shows a copy of the dragged picture, follows the mouse while the left
// button is held and, on release, hides and hands the release point (screen
// coordinates) to its owner through OnDrop. The owner decides what a drop
// means; this form knows no screen.
//
// Use:
//   image->OnDrop = [this](const QPoint &p) { DropStationAt(p.x(), p.y()); };
//   image->StartDrag(picture, pictureScreenTopLeft, grabOffset, confineRect);
//   ... the form follows the mouse by itself (it grabs the mouse) ...
// Tests call MoveTo() and Drop() in place of the mouse.
#include <QPoint>
#include <QRect>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QPixmap;

class TFrmImage : public QWidget
{
    Q_OBJECT
public:
    // owner: the screen; the form is a tool window of it and dies with it.
    explicit TFrmImage(QWidget *owner);
    ~TFrmImage() override;

    QLabel *ImaMove = nullptr;  // the picture
    QString OwnerName;          // the owner's object name, for the record
    // Called once per drop with the last screen point of the mouse.
    std::function<void(const QPoint &screenPoint)> OnDrop;

    // Shows the picture with its top left at screen point topLeft; offset is
    // where the mouse holds it, inside the picture. While confine is not
    // empty the picture's grab point stays inside it (screen coordinates).
    void StartDrag(const QPixmap &picture, const QPoint &topLeft, const QPoint &offset,
                   const QRect &confine = QRect());
    // Puts the grab point at the screen point (clamped to the confinement).
    void MoveTo(const QPoint &screenPoint);
    // Ends the drag at the screen point: hides, lets the mouse go and calls
    // OnDrop. Nothing when no drag runs.
    void Drop(const QPoint &screenPoint);
    bool Dragging() const { return m_dragging; }
    QPoint LastPoint() const { return m_last; }

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QPoint m_offset;
    QRect m_confine;
    QPoint m_last;
    bool m_dragging = false;
};

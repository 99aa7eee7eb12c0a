#pragma once
// The frame artwork and window dragging of the program's borderless windows.
// Needs nothing of the program, so the calculation libraries with windows
// link it too.
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QRegion>
#include <QString>

class QEvent;
class QLabel;
class QWidget;

// The frame artwork of the program's windows, painted once per name:
// "TopL" (9 x 35), "TopC", "TopR" (52 x 35) for the title bar, "DownL"
// (6 x 22), "DownC", "DownR" (15 x 22) for the status bar ("DownRGrip" with
// the sizing dots of a window that can be sized), "Left" and "Right" (6 wide)
// for the sides. The middle pieces are stretched.
QPixmap ShellSkinBitmap(const QString &name);
// A label showing one of those pieces, scaled to the label when stretch.
QLabel *ShellSkinImage(QWidget *parent, const char *name, const QString &skin, bool stretch);
// The outline of a window of that size with the rounded corners.
QRegion ShellWindowRegion(const QSize &size);

// Moves a borderless window while the left button drags one of its parts:
// through the window system where it can, by hand otherwise.
class TWindowDrag
{
public:
    // For the parts' event filter: true when the event was used. With
    // mayStart false a press starts no drag.
    bool Filter(QWidget *window, QWidget *part, QEvent *event, bool mayStart = true);

private:
    QPoint m_offset;
    QPointer<QWidget> m_part;
};

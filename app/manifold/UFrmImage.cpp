/*
 * Shows a picture in a frameless tool window that follows the mouse during a drag. StartDrag
 * stores the grab offset and the confinement, then grabs the mouse; move events go to MoveTo and
 * the release of the left button to Drop. MoveTo keeps the last clamped point in m_last, and Drop
 * hands that point to OnDrop.
 */
#include "UFrmImage.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPixmap>

TFrmImage::TFrmImage(QWidget *owner)
    : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("FrmImage"));
    setAttribute(Qt::WA_ShowWithoutActivating);
    ImaMove = new QLabel(this);
    ImaMove->setObjectName(QStringLiteral("ImaMove"));
    ImaMove->setAttribute(Qt::WA_TransparentForMouseEvents);
    if (owner)
        OwnerName = owner->objectName();
}

TFrmImage::~TFrmImage()
{
    // A form destroyed in the middle of a drag gives the mouse back first.
    if (m_dragging)
        releaseMouse();
}

void TFrmImage::StartDrag(const QPixmap &picture, const QPoint &topLeft, const QPoint &offset, const QRect &confine)
{
    ImaMove->setPixmap(picture);
    ImaMove->setGeometry(0, 0, picture.width(), picture.height());
    resize(picture.size());
    m_offset = offset;
    m_confine = confine;
    m_last = topLeft + offset;
    move(topLeft);
    show();
    raise();
    m_dragging = true;
    grabMouse();
}

void TFrmImage::MoveTo(const QPoint &screenPoint)
{
    QPoint p = screenPoint;
    if (!m_confine.isEmpty()) {
        // QRect::right() is left + width - 1, so the clamp keeps the point on the last pixel
        // inside.
        p.setX(std::clamp(p.x(), m_confine.left(), m_confine.right()));
        p.setY(std::clamp(p.y(), m_confine.top(), m_confine.bottom()));
    }
    m_last = p;
    move(p - m_offset);
}

void TFrmImage::Drop(const QPoint &screenPoint)
{
    if (!m_dragging)
        return;
    MoveTo(screenPoint);
    // Cleared before OnDrop runs, so a second Drop for the same release does nothing.
    m_dragging = false;
    releaseMouse();
    hide();
    if (OnDrop)
        OnDrop(m_last);
}

void TFrmImage::mouseMoveEvent(QMouseEvent *event)
{
    if (m_dragging && (event->buttons() & Qt::LeftButton))
        MoveTo(event->globalPosition().toPoint());
    QWidget::mouseMoveEvent(event);
}

void TFrmImage::mouseReleaseEvent(QMouseEvent *event)
{
    if (m_dragging && event->button() == Qt::LeftButton)
        Drop(event->globalPosition().toPoint());
    else
        QWidget::mouseReleaseEvent(event);
}

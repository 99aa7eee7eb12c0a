/*
 * Shows the progress of a calculation in a small frameless window with two step lines.
 * SetStepState changes a line's caption and picture and then lets events run, so that a
 * synchronous calculation can report through it. The constructor registers two callbacks that
 * point back to the window: one lets the web service wait show or hide the Cancel button, the
 * other lets the controller mark the steps. The destructor takes both back. With no system title
 * bar, the window is dragged by its own title panel through an event filter.
 */
#include "UFrmCalState.h"
#include "UKeyboardNav.h"

#include "UGolbalCtrl.h"
#include "UXMLLan.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

TFrmCalState *FrmCalState = nullptr;

namespace {

// The window's height with its two steps; the Cancel row adds kCancelRow.
constexpr int kStepsHeight = 142;
constexpr int kCancelRow = 36;

// Paints one 32 x 32 picture on a transparent ground: a green disc with a white tick when done,
// otherwise a grey disc with two clock hands.
QPixmap paintStepPicture(bool done)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF disc(3, 3, 26, 26);
    QRadialGradient g(disc.center() - QPointF(4, 5), 20);
    if (done) {
        g.setColorAt(0, QColor(0x8C, 0xD9, 0x7A));
        g.setColorAt(1, QColor(0x2E, 0x8B, 0x2E));
    } else {
        g.setColorAt(0, QColor(0xF2, 0xF2, 0xF2));
        g.setColorAt(1, QColor(0x9C, 0xA3, 0xAE));
    }
    p.setPen(QPen(done ? QColor(0x1E, 0x5E, 0x1E) : QColor(0x6A, 0x70, 0x7A), 1.2));
    p.setBrush(g);
    p.drawEllipse(disc);
    if (done) {
        QPainterPath tick;
        tick.moveTo(9.5, 16.5);
        tick.lineTo(14, 21);
        tick.lineTo(23, 11);
        p.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(tick);
    } else {
        // A clock face: the step is waiting.
        p.setPen(QPen(QColor(0x4A, 0x50, 0x5A), 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(16, 16), QPointF(16, 9));
        p.drawLine(QPointF(16, 16), QPointF(21, 18));
    }
    return pm;
}

QLabel *makeStepLabel(QWidget *parent, const char *name, const QString &text, const QRect &r)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    QFont f = l->font();
    f.setUnderline(true);
    l->setFont(f);
    // A step text longer than the window is wide goes on a second line
    // beside its picture.
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    l->setGeometry(r);
    return l;
}

} // namespace


// ------------------------------------------------------------ the window

TFrmCalState::TFrmCalState(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FrmCalState"));
    InstallKeyboardNavigation();
    TRunGuard::LetInput(this);
    setFixedSize(266, kStepsHeight);
    // The position in this list is the Picture argument of SetStepState, so the waiting picture
    // must stay first and the ticked one second.
    ImageList = {paintStepPicture(false), paintStepPicture(true)};

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    Panel1->setLineWidth(2);
    Panel1->setAutoFillBackground(true);
    QPalette pal = Panel1->palette();
    pal.setColor(QPalette::Window, QColor(230, 224, 224));
    Panel1->setPalette(pal);
    Panel1->setGeometry(rect());

    Panel2 = new QFrame(Panel1);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Panel2->setAutoFillBackground(true);
    QPalette pal2 = Panel2->palette();
    pal2.setColor(QPalette::Window, QColor(92, 106, 184));
    Panel2->setPalette(pal2);
    Panel2->setGeometry(2, 2, width() - 4, 25);
    lblTitle = new QLabel(QStringLiteral("Message"), Panel2);
    lblTitle->setObjectName(QStringLiteral("lblTitle"));
    lblTitle->setStyleSheet(QStringLiteral("color: white; font-weight: bold;"));
    lblTitle->setGeometry(8, 0, width() - 20, 25);

    labTitle = new QLabel(QStringLiteral("Result Data Loading..."), Panel1);
    labTitle->setObjectName(QStringLiteral("labTitle"));
    QFont tf = labTitle->font();
    tf.setBold(true);
    tf.setUnderline(true);
    labTitle->setFont(tf);
    labTitle->setGeometry(14, 32, width() - 28, 18);

    ImgCon = new QLabel(Panel1);
    ImgCon->setObjectName(QStringLiteral("ImgCon"));
    ImgCon->setGeometry(22, 54, 32, 32);
    LabPara = makeStepLabel(Panel1, "LabPara", QStringLiteral("Circuit Construction Data"),
                            QRect(64, 53, width() - 72, 34));
    ImgResult = new QLabel(Panel1);
    ImgResult->setObjectName(QStringLiteral("ImgResult"));
    ImgResult->setGeometry(22, 96, 32, 32);
    LabCal = makeStepLabel(Panel1, "LabCal", QStringLiteral("Result Cacl Data"),
                           QRect(64, 95, width() - 72, 34));

    btnCancel = new QPushButton(QStringLiteral("Cancel"), Panel1);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // The button starts at y 142, just below the normal window, and ends at 168. It fits only once
    // ShowCancel has made the window 178 high.
    btnCancel->setGeometry(width() - 104, kStepsHeight, 92, 26);
    btnCancel->hide();
    connect(btnCancel, &QPushButton::clicked, this, [] { CancelVEKServiceWait(); });
    // The hook keeps a plain pointer to this window, so it must be removed before the window goes;
    // the destructor does that first.
    SetVEKServiceWaitHook([this](bool waiting) { ShowCancel(waiting); });

    if (GolbalCtrl && GolbalCtrl->XMLLan)
        GolbalCtrl->XMLLan->ApplyFormTexts(this, nullptr, nullptr);
    // The controller marks the steps before it calls the web service.
    if (GolbalCtrl) {
        // Marks the circuit line as finished, plain with the tick, and the result line as running
        // with the waiting picture. The callback holds this window's pointer and is cleared in the
        // destructor.
        GolbalCtrl->MarkServiceSteps = [this] {
            SetStepState(0, 0, 1);
            SetStepState(1, 1, 0);
        };
    }

    // The label covers most of the panel and gets the mouse events there, so both need the filter
    // for the whole title strip to drag.
    Panel2->installEventFilter(this);
    lblTitle->installEventFilter(this);

    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    m_guard = new TRunGuard;
}

TFrmCalState::~TFrmCalState()
{
    SetVEKServiceWaitHook(nullptr);
    delete m_guard;
    if (FrmCalState == this)
        FrmCalState = nullptr;
    if (GolbalCtrl)
        GolbalCtrl->MarkServiceSteps = nullptr;
}

void TFrmCalState::ShowCancel(bool waiting)
{
    // isVisibleTo tells whether the button would show if the window did, so the comparison also
    // holds while the window itself is hidden. A repeated call with the same state changes
    // nothing.
    if (waiting == btnCancel->isVisibleTo(this))
        return;
    setFixedSize(width(), kStepsHeight + (waiting ? kCancelRow : 0));
    Panel1->setGeometry(rect());
    btnCancel->setVisible(waiting);
    btnCancel->setEnabled(waiting);
}

void TFrmCalState::SetStepState(int Step, int State, int Picture)
{
    QLabel *label = nullptr;
    QLabel *image = nullptr;
    if (Step == 0) {
        label = LabPara;
        image = ImgCon;
    } else if (Step == 1) {
        label = LabCal;
        image = ImgResult;
    }
    // A step other than 0 or 1 changes neither line but still reaches the event processing below.
    if (label) {
        if (State == 0 || State == 1) {
            const bool running = State == 1;
            QFont f = label->font();
            f.setItalic(running);
            f.setUnderline(running);
            label->setFont(f);
            QPalette pal = label->palette();
            // The plain colour is taken from the window's palette, not the label's, because the
            // label's own may still hold the navy of the running state.
            pal.setColor(QPalette::WindowText,
                         running ? QColor(0, 0, 128) : palette().color(QPalette::WindowText));
            label->setPalette(pal);
        }
        if (Picture == 0 || Picture == 1) {
            image->clear();
            image->setPixmap(ImageList.at(Picture));
        }
    }
    // Other handlers can run inside this call, so a caller must not count on its state being
    // unchanged afterwards.
    QApplication::processEvents();
}

bool TFrmCalState::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if ((watched != Panel2 && watched != lblTitle)
        || (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease))
        return QDialog::eventFilter(watched, event);
    auto *me = static_cast<QMouseEvent *>(event);
    switch (type) {
    case QEvent::MouseButtonPress:
        if (me->button() != Qt::LeftButton)
            break;
        // Where the platform can move the window itself, it takes over and m_dragging stays false.
        // Otherwise the move is done by hand below.
        if (windowHandle() && windowHandle()->startSystemMove())
            return true;
        m_dragging = true;
        // Keeps the distance from the window's corner to the pointer. Pressed at (510, 310) with
        // the window at (400, 300) it is (110, 10); a pointer at (530, 330) then puts the window
        // at (420, 320).
        m_dragOffset = me->globalPosition().toPoint() - frameGeometry().topLeft();
        return true;
    case QEvent::MouseMove:
        if (m_dragging) {
            move(me->globalPosition().toPoint() - m_dragOffset);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        m_dragging = false;
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

/*
 * Builds a frameless dialog out of three bands laid out by hand: a title of 35 pixels, a middle
 * with the client panel and a bottom of 22 pixels with the hint line. Resizing runs arrangeFrame,
 * which also cuts the window's outline. Events of the title pictures and the close button come
 * through eventFilter, which gives the pictures' events to the drag object. HintHandler supplies
 * the callback that fills the hint line.
 */
#include "UInertakShell.h"

#include "UComponentUnit.h"

#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QPointer>
#include <algorithm>

TFrmShell::TFrmShell(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FrmShell"));
    QFont f = font();
    f.setPixelSize(12);
    setFont(f);

    panTop = new QFrame(this);
    panTop->setObjectName(QStringLiteral("panTop"));
    imaTopL = ShellSkinImage(panTop, "imaTopL", QStringLiteral("TopL"), false);
    imaTopC = ShellSkinImage(panTop, "imaTopC", QStringLiteral("TopC"), true);
    imaTopR = ShellSkinImage(panTop, "imaTopR", QStringLiteral("TopR"), false);
    labTitle = new QLabel(panTop);
    labTitle->setObjectName(QStringLiteral("labTitle"));
    labTitle->setStyleSheet(QStringLiteral("color: white; background: transparent; font-weight: bold;"));

    Panel3 = new QFrame(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Image7 = ShellSkinImage(Panel3, "Image7", QStringLiteral("Left"), true);
    Image8 = ShellSkinImage(Panel3, "Image8", QStringLiteral("Right"), true);
    panClient = new QFrame(Panel3);
    panClient->setObjectName(QStringLiteral("panClient"));
    panClient->setAutoFillBackground(true);
    QPalette pal = panClient->palette();
    pal.setColor(QPalette::Window, QColor(212, 208, 200));
    panClient->setPalette(pal);

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Image4 = ShellSkinImage(Panel2, "Image4", QStringLiteral("DownL"), false);
    Image6 = ShellSkinImage(Panel2, "Image6", QStringLiteral("DownC"), true);
    Image5 = ShellSkinImage(Panel2, "Image5", QStringLiteral("DownR"), false);
    labHint = new QLabel(Panel2);
    labHint->setObjectName(QStringLiteral("labHint"));
    labHint->setStyleSheet(QStringLiteral("color: white; background: transparent;"));

    for (QWidget *w : {static_cast<QWidget *>(imaTopL), static_cast<QWidget *>(imaTopC),
                       static_cast<QWidget *>(imaTopR), static_cast<QWidget *>(labTitle)})
        imaTopCMouseDown(w);

    resize(564, 453);
    CloseButton = new TSkinButton(panTop);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    CloseButton->SetSkinButtonStyle(sbsClose);
    connect(CloseButton, &TSkinButton::clicked, this, [this] { CloseButtonClick(CloseButton); });
    CloseButton->installEventFilter(this);
    // Qt holds back the resize event of a window that is not shown yet, so the first layout is
    // made by hand.
    arrangeFrame();
}

TFrmShell::~TFrmShell() = default;

std::function<void(QObject *)> TFrmShell::HintHandler()
{
    // The callback may outlive the window. The guarded pointer is null by then and the hint is
    // dropped.
    QPointer<TFrmShell> self(this);
    return [self](QObject *sender) {
        auto *w = qobject_cast<QWidget *>(sender);
        if (self && w)
            self->labHint->setText(ControlHint(w));
    };
}

void TFrmShell::CloseButtonClick(QObject *Sender)
{
    auto *button = qobject_cast<TSkinButton *>(Sender);
    if (button && button->SkinButtonStyle() == sbsClose)
        close();
}

// Empty hook for descendants; eventFilter calls it for mouse moves that reach the close button.
void TFrmShell::CloseButtonMouseMove(QObject *) {}

void TFrmShell::SetCloseHint(const QString &text) { SetControlHint(CloseButton, text); }

void TFrmShell::imaTopCMouseDown(QWidget *picture, bool attach)
{
    if (attach)
        picture->installEventFilter(this);
    else
        picture->removeEventFilter(this);
}

void TFrmShell::arrangeFrame()
{
    const int w = width();
    const int h = height();
    // At a height of 453 the middle band gets 453 - 35 - 22 = 396 pixels. The lower limit of 0
    // keeps a very low window from asking for a negative height.
    const int middle = std::max(0, h - 35 - 22);
    panTop->setGeometry(0, 0, w, 35);
    imaTopL->setGeometry(0, 0, 9, 35);
    imaTopR->setGeometry(std::max(9, w - 52), 0, 52, 35);
    // The centre picture fills what the 9 pixels on the left and the 52 on the right leave over:
    // 564 - 61 = 503.
    imaTopC->setGeometry(9, 0, std::max(0, w - 61), 35);
    labTitle->setGeometry(14, 9, std::max(0, w - 80), 18);
    labTitle->raise();
    Panel3->setGeometry(0, 35, w, middle);
    Image7->setGeometry(0, 0, 6, middle);
    Image8->setGeometry(std::max(0, w - 6), 0, 6, middle);
    panClient->setGeometry(6, 0, std::max(0, w - 12), middle);
    Panel2->setGeometry(0, h - 22, w, 22);
    Image4->setGeometry(0, 0, 6, 22);
    Image5->setGeometry(std::max(6, w - 15), 0, 15, 22);
    Image6->setGeometry(6, 0, std::max(0, w - 21), 22);
    labHint->setGeometry(13, 4, std::max(0, w - 30), 15);
    labHint->raise();
    if (CloseButton) {
        CloseButton->move(panTop->width() - 28, 15);
        CloseButton->raise();
    }
    // The mask is fixed to one size, so it has to be made again after each resize; an old one
    // would cut off the part by which the window grew.
    setMask(ShellWindowRegion(size()));
}

void TFrmShell::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    arrangeFrame();
}

bool TFrmShell::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == CloseButton) {
        if (event->type() == QEvent::MouseMove)
            CloseButtonMouseMove(CloseButton);
        return QDialog::eventFilter(watched, event);
    }
    auto *w = qobject_cast<QWidget *>(watched);
    // When the drag object answers true the event ends here and the picture does not see it.
    if (w && w->window() == this && m_drag.Filter(this, w, event))
        return true;
    return QDialog::eventFilter(watched, event);
}

/*
 * Draws and drives the start-up splash window. The constructor paints the picture into a pixmap
 * once, lays the gauge and the version label over it and centres the window on the primary screen.
 * Start-up code reports progress through SplashProgressStep, which reaches the window through the
 * global FrmSplash and does nothing while that is null. The constructor does not set FrmSplash, so
 * whoever makes the window assigns it; the destructor clears it. The edition number is read only
 * when ReadEditionSetting is called.
 */
#include "UFrmSplash.h"

#include "UAppPaths.h"
#include "UIniFile.h"
#include "UVersion.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QScreen>

TFrmSplash *FrmSplash = nullptr;

namespace {

// A cylinder with its rod and a valve symbol on a blue field.
QPixmap paintSplash(const QSize &size)
{
    // A new pixmap has undefined content; the gradient fill below covers it entirely, so it must
    // stay the first thing drawn.
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const int w = size.width();
    const int h = size.height();
    QLinearGradient bg(0, 0, w, h);
    bg.setColorAt(0, QColor(0x1C, 0x35, 0x6E));
    bg.setColorAt(0.6, QColor(0x2B, 0x5C, 0x9E));
    bg.setColorAt(1, QColor(0x3E, 0x8E, 0xB8));
    p.fillRect(pm.rect(), bg);

    // Faint grid of a drawing sheet.
    p.setPen(QPen(QColor(255, 255, 255, 18), 1));
    for (int x = 0; x < w; x += 16)
        p.drawLine(x, 0, x, h);
    for (int y = 0; y < h; y += 16)
        p.drawLine(0, y, w, y);

    // From here on the coordinates are fixed pixels laid out for the 496 x 320 window. Only the
    // background and the grid follow the size passed in.
    const QColor line(0xE8, 0xF1, 0xFB);
    // Cylinder barrel, piston and rod.
    const QRectF barrel(200, 70, 220, 64);
    QLinearGradient metal(0, barrel.top(), 0, barrel.bottom());
    metal.setColorAt(0, QColor(0xDD, 0xE6, 0xF0));
    metal.setColorAt(0.45, QColor(0xFF, 0xFF, 0xFF));
    metal.setColorAt(1, QColor(0x9A, 0xAB, 0xC0));
    p.setPen(QPen(QColor(0x12, 0x24, 0x4A), 2));
    p.setBrush(metal);
    p.drawRoundedRect(barrel, 6, 6);
    p.setBrush(QColor(0x5A, 0x6E, 0x8C));
    // The piston spans x 285 to 299, and the rod starts at 299, so moving one means moving the
    // other.
    p.drawRect(QRectF(285, 72, 14, 60));
    QLinearGradient rod(0, 96, 0, 108);
    rod.setColorAt(0, QColor(0xF4, 0xF7, 0xFA));
    rod.setColorAt(1, QColor(0x8C, 0x9A, 0xAE));
    p.setBrush(rod);
    p.drawRect(QRectF(299, 95, 170, 14));
    p.setBrush(QColor(0x3A, 0x4C, 0x6C));
    p.drawRect(QRectF(466, 88, 10, 28));

    // Valve symbol: two squares with flow arrows, spring and solenoid.
    p.setPen(QPen(line, 2));
    p.setBrush(Qt::NoBrush);
    const QRectF v1(228, 200, 44, 44), v2(272, 200, 44, 44);
    p.drawRect(v1);
    p.drawRect(v2);
    p.drawLine(QPointF(238, 238), QPointF(262, 208));
    p.drawLine(QPointF(262, 208), QPointF(255, 210));
    p.drawLine(QPointF(262, 208), QPointF(261, 215));
    p.drawLine(QPointF(282, 208), QPointF(306, 238));
    p.drawLine(QPointF(306, 238), QPointF(299, 236));
    p.drawLine(QPointF(306, 238), QPointF(305, 231));
    p.drawRect(QRectF(210, 210, 18, 24));
    p.drawLine(QPointF(214, 234), QPointF(224, 210));
    // The zigzag starts at the middle of the right square's edge (272 + 44 = 316, 200 + 22 = 222)
    // and then runs through x 320, 325, 330, 335, 340 with y alternating between 214 and 230.
    QPainterPath spring;
    spring.moveTo(316, 222);
    for (int i = 0; i < 5; ++i)
        spring.lineTo(320 + i * 5, i % 2 ? 230 : 214);
    p.drawPath(spring);
    // Lines from the valve to both cylinder ports.
    p.setPen(QPen(line, 2));
    p.drawLine(QPointF(250, 200), QPointF(250, 160));
    p.drawLine(QPointF(250, 160), QPointF(222, 160));
    p.drawLine(QPointF(222, 160), QPointF(222, 134));
    p.drawLine(QPointF(294, 200), QPointF(294, 170));
    p.drawLine(QPointF(294, 170), QPointF(400, 170));
    p.drawLine(QPointF(400, 170), QPointF(400, 134));

    // The program's name.
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(58);
    f.setBold(true);
    p.setFont(f);
    // The name is drawn twice: first a translucent black copy 2 pixels right and 3 down as a
    // shadow, then the white text over it.
    p.setPen(QColor(0, 0, 0, 70));
    p.drawText(QPointF(34, 124), QStringLiteral("Crv"));
    p.setPen(Qt::white);
    p.drawText(QPointF(32, 121), QStringLiteral("Crv"));
    p.setPen(QPen(QColor(255, 255, 255, 120), 2));
    p.drawLine(QPointF(34, 136), QPointF(150, 136));
    return pm;
}

} // namespace

TFrmSplash::TFrmSplash(QWidget *parent)
    : QDialog(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FrmSplash"));
    // The size is fixed first because the picture's geometry and the painted pixmap are both taken
    // from it.
    setFixedSize(496, 320);
    imgSplash = new QLabel(this);
    imgSplash->setObjectName(QStringLiteral("imgSplash"));
    imgSplash->setGeometry(rect());
    imgSplash->setPixmap(paintSplash(size()));

    // The gauge and the label are created after the picture, so as later siblings they stack above
    // it. Both end at x = 464.
    gueLogin = new QProgressBar(this);
    gueLogin->setObjectName(QStringLiteral("gueLogin"));
    gueLogin->setRange(0, 100);
    gueLogin->setValue(0);
    gueLogin->setTextVisible(false);
    gueLogin->setGeometry(32, 286, 432, 10);
    gueLogin->setStyleSheet(QStringLiteral(
        "QProgressBar { border: 1px solid #0E1E40; border-radius: 3px; background: #20355F; }"
        "QProgressBar::chunk { border-radius: 2px; background: qlineargradient(x1:0, y1:0, x2:0,"
        " y2:1, stop:0 #BFE3FF, stop:1 #4FA3E0); }"));

    labVersion = new QLabel(this);
    labVersion->setObjectName(QStringLiteral("labVersion"));
    labVersion->setText(QStringLiteral(CRV_VERSION_TEXT));
    labVersion->setStyleSheet(QStringLiteral("color: #DCE8F6; background: transparent;"));
    labVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labVersion->setGeometry(300, 262, 164, 18);

    // On a 1920 x 1080 screen at the origin this gives (959, 539) - (247, 159) = (712, 380).
    // Without a screen the position is left alone.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

TFrmSplash::~TFrmSplash()
{
    // The pointer is cleared only if it refers to this window, so destroying another instance does
    // not disconnect the current one.
    if (FrmSplash == this)
        FrmSplash = nullptr;
}

void TFrmSplash::ReadEditionSetting()
{
    const TIniFile ini(ExeDir() + QLatin1String("System.ini"), false);
    VersionInfo = ini.ReadInteger(QStringLiteral("System"), QStringLiteral("VersionInfo"), 0);
}

void TFrmSplash::StepProgress(int Step)
{
    // The sum is capped because QProgressBar ignores a value above its maximum: 95 plus 10 becomes
    // 100 instead of staying at 95.
    gueLogin->setValue(std::min(gueLogin->maximum(), gueLogin->value() + Step));
    // Paints at once, since start-up work may not return to the event loop between steps.
    gueLogin->repaint();
}

void SplashProgressStep(int Step)
{
    if (FrmSplash)
        FrmSplash->StepProgress(Step);
}

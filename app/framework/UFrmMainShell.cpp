/*
 * Runs the program's main window: a skinned frame around a notebook with a category page and a
 * work page. Choosing a category stores its tag on the New and History buttons; a click on either
 * looks up the screen maker registered for that tag, creates the screen and shows it on the work
 * page. The window owns the controller and the screens, and frees the screens before the
 * controller. Commands that would free a screen or close the window first ask TRunGuard whether a
 * calculation is running. A failed start leaves a window that skips its first-show work and closes
 * without a question.
 */
#include "UFrmMainShell.h"
#include "UKeyboardNav.h"

#include "FileEncrypt.h"
#include "UAllSetting.h"
#include "UAppPaths.h"
#include "UFrmCalState.h"
#include "UComponentUnit.h"
#include "UEndRow.h"
#include "UFrmSetProxy.h"
#include "UFrmShell.h"
#include "UFrmSplash.h"
#include "UFrmUpdate.h"
#include "UGolbalCtrl.h"
#include "UMessageText.h"
#include "UNumberText.h"
#include "UUnitManager.h"
#include "UUpdateFiles.h"
#include "UXMLLan.h"
#include "u_frmFirstSet.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QWindow>

TFrmMainShell *FrmMainShell = nullptr;

namespace {

// The design size of the whole window. Taking off the frame leaves 1024 - 2 * 6 = 1012 by 738 - 31
// - 22 = 685 for the pages, whose widgets stand at fixed positions.
constexpr int kClientWidth = 1024;
constexpr int kClientHeight = 738;
constexpr int kTopHeight = 31;
constexpr int kDownHeight = 22;
constexpr int kSideWidth = 6;

// A static inside a function is built on its first use, so a maker can be registered even while
// other globals are still being set up. The index is the category tag, 0 to 8; an entry without a
// Create function means that the category has no screen.
std::array<TScreenMaker, 9> &screenMakers()
{
    static std::array<TScreenMaker, 9> makers;
    return makers;
}

// ---------------------------------------------------------------------------
// The dialogs the main window opens.
// ---------------------------------------------------------------------------

// The settings dialog, modal; what it changed comes back.
void runSettingsDialog(QWidget *parent, bool &language, bool &units, bool &scheme)
{
    // The three flags are read after exec has returned but while the dialog still exists. They are
    // passed on however the dialog was closed.
    TFrmAllSetting dialog(parent);
    dialog.exec();
    language = dialog.LanguageChanged;
    units = dialog.UnitsChanged;
    scheme = dialog.SchemeChanged;
}
// The first-run dialog, modal.
void runFirstRunDialog(QWidget *parent)
{
    TfrmFirstSet dialog(parent);
    dialog.exec();
}
// The update check at the first showing.
void runStartupUpdateCheck(QWidget *parent)
{
    TFrmUpdate::StartupCheck(parent);
}
// The update wizard from its welcome page, modal.
void runUpdateWizard(QWidget *parent)
{
    TFrmUpdate wizard(parent);
    wizard.exec();
}
// The proxy dialog that the start-up made.
void freeProxyDialog()
{
    // The hook is cleared before the dialog is deleted, so that nothing can reach the dialog
    // through it afterwards. Deleting a null pointer does nothing, so this also works when no
    // dialog was made.
    SetProxyDialogHook({});
    delete FrmSetProxy;
    FrmSetProxy = nullptr;
}

// ---------------------------------------------------------------------------
// Artwork of the main page
// ---------------------------------------------------------------------------

void drawArrowHead(QPainter &p, QPointF tip, QPointF from)
{
    // The line runs from the tip backwards, because setLength and setAngle keep a line's first
    // point; both strokes therefore start at the tip. For an arrow pointing right the line's angle
    // is 180 degrees and the strokes lie at 205 and 155. The copy for b is taken after the length
    // is set to 7 and before a is turned.
    const QLineF l(tip, from);
    QLineF a = l;
    a.setLength(7);
    QLineF b = a;
    a.setAngle(l.angle() + 25);
    b.setAngle(l.angle() - 25);
    p.drawLine(a);
    p.drawLine(b);
}

// A cylinder circuit in the style of a circuit diagram: cylinder with load,
// two speed controllers, a 5/2 valve with its solenoid and spring, supply
// and silencers.
QPixmap paintCylinderCircuit(const QSize &size)
{
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();
    QLinearGradient bg(0, 0, 0, h);
    bg.setColorAt(0, QColor(0xF7, 0xFA, 0xFD));
    bg.setColorAt(1, QColor(0xE3, 0xEB, 0xF5));
    p.fillRect(pm.rect(), bg);
    p.setPen(QPen(QColor(0xD5, 0xDF, 0xEC), 1));
    // The half pixel puts the one-pixel pen on pixel centres; on whole coordinates antialiasing
    // would smear each grid line over two pixels.
    for (int x = 0; x < w; x += 20)
        p.drawLine(QPointF(x + 0.5, 0), QPointF(x + 0.5, h));
    for (int y = 0; y < h; y += 20)
        p.drawLine(QPointF(0, y + 0.5), QPointF(w, y + 0.5));

    const QColor ink(0x1F, 0x3A, 0x6E);
    const QColor air(0x2E, 0x7D, 0xC8);
    // The x positions of the drawing are offsets from this middle, so it stays centred at any
    // width. The paper is already painted, so the shift that follows moves the drawing and not the
    // grid. At a height of 390 the shift is max(0, 35 - 40) = 0.
    const qreal cx = w / 2;
    // The drawing spans y 40 to 360; centred in the picture.
    p.translate(0, std::max(0.0, (h - 320) / 2 - 40));

    // Cylinder
    const QRectF barrel(cx - 150, 40, 240, 70);
    QLinearGradient metal(0, barrel.top(), 0, barrel.bottom());
    metal.setColorAt(0, QColor(0xE4, 0xEA, 0xF2));
    metal.setColorAt(0.4, Qt::white);
    metal.setColorAt(1, QColor(0xAE, 0xBC, 0xCE));
    p.setPen(QPen(ink, 2));
    p.setBrush(metal);
    p.drawRect(barrel);
    p.setBrush(QColor(0x6C, 0x7F, 0x9C));
    p.drawRect(QRectF(cx - 60, 42, 14, 66));
    QLinearGradient rod(0, 68, 0, 82);
    rod.setColorAt(0, QColor(0xF5, 0xF7, 0xFA));
    rod.setColorAt(1, QColor(0x95, 0xA4, 0xB8));
    p.setBrush(rod);
    p.drawRect(QRectF(cx - 46, 68, 186, 14));
    // Load block on the rod end
    QLinearGradient load(0, 45, 0, 105);
    load.setColorAt(0, QColor(0xF6, 0xC3, 0x6B));
    load.setColorAt(1, QColor(0xD2, 0x8A, 0x2A));
    p.setBrush(load);
    p.drawRoundedRect(QRectF(cx + 140, 45, 56, 60), 4, 4);
    p.setPen(QPen(ink, 1.5));
    p.drawLine(QPointF(cx + 200, 75), QPointF(cx + 235, 75));
    drawArrowHead(p, QPointF(cx + 235, 75), QPointF(cx + 200, 75));

    // Ports down to the speed controllers
    const qreal portL = cx - 130;
    // Each port lies 20 inside its end of the barrel, which runs from cx - 150 to cx + 90. Both
    // values are used again for the speed controllers and for the tubes to the valve.
    const qreal portR = cx + 70;
    p.setPen(QPen(air, 2.2));
    p.drawLine(QPointF(portL, 110), QPointF(portL, 190));
    p.drawLine(QPointF(portR, 110), QPointF(portR, 190));

    // Speed controllers: throttle with a check valve beside it
    auto speedController = [&](qreal x, qreal y) {
        // Here x is the middle of the box and y its top. With y 190 and a height of 44 the box
        // ends at 234, where the tubes to the valve begin. The pen is set on each call because the
        // tubes leave the air colour behind.
        p.setPen(QPen(ink, 1.8));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(x - 24, y, 48, 44));
        QPainterPath throttle;
        throttle.moveTo(x - 10, y + 6);
        throttle.quadTo(x - 2, y + 22, x - 10, y + 38);
        throttle.moveTo(x - 2, y + 6);
        throttle.quadTo(x - 10, y + 22, x - 2, y + 38);
        p.setBrush(Qt::NoBrush);
        p.drawPath(throttle);
        p.drawLine(QPointF(x - 16, y + 30), QPointF(x + 4, y + 14));
        drawArrowHead(p, QPointF(x + 4, y + 14), QPointF(x - 16, y + 30));
        p.drawEllipse(QPointF(x + 13, y + 24), 5, 5);
        p.drawLine(QPointF(x + 7, y + 16), QPointF(x + 13, y + 18));
        p.drawLine(QPointF(x + 19, y + 16), QPointF(x + 13, y + 18));
    };
    speedController(portL, 190);
    speedController(portR, 190);

    // Valve
    const qreal vy = 270;
    const qreal vw = 70;
    // This puts the valve's left edge at cx - 100. The two tubes from above end at vx + vw + 20
    // and vx + vw + 50, the same x as the two straight paths of the right-hand box; whoever moves
    // one must move the other.
    const qreal vx = cx - vw - 30;
    p.setPen(QPen(air, 2.2));
    p.drawLine(QPointF(portL, 234), QPointF(portL, 250));
    p.drawLine(QPointF(portL, 250), QPointF(vx + vw + 20, 250));
    p.drawLine(QPointF(vx + vw + 20, 250), QPointF(vx + vw + 20, vy));
    p.drawLine(QPointF(portR, 234), QPointF(portR, 244));
    p.drawLine(QPointF(portR, 244), QPointF(vx + vw + 50, 244));
    p.drawLine(QPointF(vx + vw + 50, 244), QPointF(vx + vw + 50, vy));
    p.setPen(QPen(ink, 2));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(vx, vy, vw, 50));
    p.drawRect(QRectF(vx + vw, vy, vw, 50));
    p.setPen(QPen(ink, 1.6));
    // Left box: crossed paths; right box: straight paths
    p.drawLine(QPointF(vx + 20, vy + 50), QPointF(vx + 50, vy));
    drawArrowHead(p, QPointF(vx + 50, vy), QPointF(vx + 20, vy + 50));
    p.drawLine(QPointF(vx + 20, vy), QPointF(vx + 50, vy + 50));
    drawArrowHead(p, QPointF(vx + 50, vy + 50), QPointF(vx + 20, vy));
    p.drawLine(QPointF(vx + vw + 20, vy + 50), QPointF(vx + vw + 20, vy));
    drawArrowHead(p, QPointF(vx + vw + 20, vy), QPointF(vx + vw + 20, vy + 50));
    p.drawLine(QPointF(vx + vw + 50, vy), QPointF(vx + vw + 50, vy + 50));
    drawArrowHead(p, QPointF(vx + vw + 50, vy + 50), QPointF(vx + vw + 50, vy));
    // Solenoid and spring
    p.drawRect(QRectF(vx - 22, vy + 12, 22, 26));
    p.drawLine(QPointF(vx - 18, vy + 36), QPointF(vx - 4, vy + 14));
    QPainterPath spring;
    // Starts at the right edge of the second box and goes on in six strokes, 5 apart, that
    // alternate between 15 and 35 below the valve's top.
    spring.moveTo(vx + 2 * vw, vy + 25);
    for (int i = 0; i < 6; ++i)
        spring.lineTo(vx + 2 * vw + 5 + i * 5, vy + (i % 2 ? 35 : 15));
    p.drawPath(spring);

    // Supply and exhausts under the right-hand box (the valve's rest)
    const qreal bottom = vy + 50;
    p.setPen(QPen(air, 2.2));
    p.drawLine(QPointF(vx + vw + 35, bottom), QPointF(vx + vw + 35, bottom + 22));
    p.setPen(QPen(ink, 1.8));
    p.setBrush(QColor(0x2E, 0x7D, 0xC8));
    QPolygonF supply;
    supply << QPointF(vx + vw + 27, bottom + 36) << QPointF(vx + vw + 43, bottom + 36)
           << QPointF(vx + vw + 35, bottom + 22);
    p.drawPolygon(supply);
    p.setBrush(Qt::white);
    // The two exhausts stand 23 to either side of the supply, which is at vx + vw + 35.
    for (qreal ex : {vx + vw + 12.0, vx + vw + 58.0}) {
        p.setPen(QPen(air, 2));
        p.drawLine(QPointF(ex, bottom), QPointF(ex, bottom + 14));
        p.setPen(QPen(ink, 1.6));
        QPolygonF silencer;
        silencer << QPointF(ex - 7, bottom + 14) << QPointF(ex + 7, bottom + 14)
                 << QPointF(ex, bottom + 28);
        p.drawPolygon(silencer);
    }
    return pm;
}


// The pictures of the other categories share the page's grid paper, ink and
// air colours, and the symbols below.
const QColor kInk(0x1F, 0x3A, 0x6E);
// These two colours repeat the ink and air values that paintCylinderCircuit keeps as locals, so a
// change of colour has to be made in both places.
const QColor kAir(0x2E, 0x7D, 0xC8);

// Paints the same gradient and 20-pixel grid that paintCylinderCircuit draws for itself; the two
// must be changed together to keep the category pictures alike.
void paintPaper(QPainter &p, const QSize &size)
{
    QLinearGradient bg(0, 0, 0, size.height());
    bg.setColorAt(0, QColor(0xF7, 0xFA, 0xFD));
    bg.setColorAt(1, QColor(0xE3, 0xEB, 0xF5));
    p.fillRect(QRect(QPoint(0, 0), size), bg);
    p.setPen(QPen(QColor(0xD5, 0xDF, 0xEC), 1));
    for (int x = 0; x < size.width(); x += 20)
        p.drawLine(QPointF(x + 0.5, 0), QPointF(x + 0.5, size.height()));
    for (int y = 0; y < size.height(); y += 20)
        p.drawLine(QPointF(0, y + 0.5), QPointF(size.width(), y + 0.5));
}

// The gradient's ends are painter coordinates, not relative to the shape. It must therefore be
// made from the rectangle that is then filled; a shape elsewhere would get only one end of the
// shading. The same holds for loadFill.
QLinearGradient metalFill(const QRectF &r)
{
    QLinearGradient g(0, r.top(), 0, r.bottom());
    g.setColorAt(0, QColor(0xE4, 0xEA, 0xF2));
    g.setColorAt(0.4, Qt::white);
    g.setColorAt(1, QColor(0xAE, 0xBC, 0xCE));
    return g;
}

QLinearGradient loadFill(const QRectF &r)
{
    QLinearGradient g(0, r.top(), 0, r.bottom());
    g.setColorAt(0, QColor(0xF6, 0xC3, 0x6B));
    g.setColorAt(1, QColor(0xD2, 0x8A, 0x2A));
    return g;
}

// Leaves the air-coloured pen and an empty brush in the painter, so a shape drawn after it has to
// set its own again.
void airLine(QPainter &p, const QPolygonF &path)
{
    p.setPen(QPen(kAir, 2.2));
    p.setBrush(Qt::NoBrush);
    p.drawPolyline(path);
}

// A cylinder lying in barrel with its rod out to the right by rod; the
// ports' x positions go to ports.
void drawCylinder(QPainter &p, const QRectF &barrel, qreal rod, qreal ports[2] = nullptr)
{
    p.setPen(QPen(kInk, 2));
    p.setBrush(metalFill(barrel));
    p.drawRect(barrel);
    // The piston starts at 38 % of the barrel's length and is a fifth of the barrel's height wide,
    // so the proportions hold for any size passed in.
    const qreal piston = barrel.left() + barrel.width() * 0.38;
    p.setBrush(QColor(0x6C, 0x7F, 0x9C));
    p.drawRect(QRectF(piston, barrel.top() + 2, barrel.height() * 0.2, barrel.height() - 4));
    const qreal rh = barrel.height() * 0.2;
    QLinearGradient g(0, barrel.center().y() - rh / 2, 0, barrel.center().y() + rh / 2);
    g.setColorAt(0, QColor(0xF5, 0xF7, 0xFA));
    g.setColorAt(1, QColor(0x95, 0xA4, 0xB8));
    p.setBrush(g);
    // The rod runs from the piston's right face to the given distance beyond the barrel. For a
    // barrel from cx - 170 to cx + 30 and 56 high, the piston starts at cx - 94 and the rod at cx
    // - 82.8; with rod = 90 it ends at cx + 120, where paintCharacteristics puts its load.
    const qreal rodStart = piston + barrel.height() * 0.2;
    p.drawRect(QRectF(rodStart, barrel.center().y() - rh / 2, barrel.right() - rodStart + rod, rh));
    // A caller that draws no tubes can leave the array out; otherwise it must have room for two
    // values.
    if (ports) {
        ports[0] = barrel.left() + 20;
        ports[1] = barrel.right() - 20;
    }
}

// A valve of boxes 60 x 44 from (x, y): 2 or 3 positions (the middle one
// closed), solenoid on the left, spring on the right.
void drawValve(QPainter &p, qreal x, qreal y, int positions)
{
    const qreal bw = 60;
    const qreal bh = 44;
    p.setPen(QPen(kInk, 2));
    p.setBrush(Qt::white);
    for (int i = 0; i < positions; ++i)
        p.drawRect(QRectF(x + i * bw, y, bw, bh));
    p.setPen(QPen(kInk, 1.6));
    // First box crossed, last box straight, a middle one closed.
    p.drawLine(QPointF(x + 16, y + bh), QPointF(x + 44, y));
    drawArrowHead(p, QPointF(x + 44, y), QPointF(x + 16, y + bh));
    p.drawLine(QPointF(x + 16, y), QPointF(x + 44, y + bh));
    drawArrowHead(p, QPointF(x + 44, y + bh), QPointF(x + 16, y));
    // The left edge of the last box, x + 60 with two positions and x + 120 with three. The
    // straight paths and the supply hang on it, while the crossed paths belong to the first box.
    const qreal last = x + (positions - 1) * bw;
    p.drawLine(QPointF(last + 16, y + bh), QPointF(last + 16, y));
    drawArrowHead(p, QPointF(last + 16, y), QPointF(last + 16, y + bh));
    p.drawLine(QPointF(last + 44, y), QPointF(last + 44, y + bh));
    drawArrowHead(p, QPointF(last + 44, y + bh), QPointF(last + 44, y));
    // Draws four blocked ports in the middle box, two from above and two from below, at the same
    // 16 and 44 offsets as the paths of its neighbours.
    if (positions == 3) {
        for (qreal px : {x + bw + 16, x + bw + 44}) {
            p.drawLine(QPointF(px, y), QPointF(px, y + 10));
            p.drawLine(QPointF(px - 6, y + 10), QPointF(px + 6, y + 10));
            p.drawLine(QPointF(px, y + bh), QPointF(px, y + bh - 10));
            p.drawLine(QPointF(px - 6, y + bh - 10), QPointF(px + 6, y + bh - 10));
        }
    }
    p.drawRect(QRectF(x - 20, y + 10, 20, 24));
    p.drawLine(QPointF(x - 16, y + 32), QPointF(x - 4, y + 12));
    QPainterPath spring;
    // The right edge of the last box, from which the spring goes on for another 30.
    const qreal right = x + positions * bw;
    spring.moveTo(right, y + bh / 2);
    for (int i = 0; i < 6; ++i)
        spring.lineTo(right + 5 + i * 5, y + (i % 2 ? bh - 10 : 10));
    p.setBrush(Qt::NoBrush);
    p.drawPath(spring);
    // Supply below
    const qreal sx = last + 30;
    airLine(p, {QPointF(sx, y + bh), QPointF(sx, y + bh + 16)});
    p.setPen(QPen(kInk, 1.8));
    p.setBrush(kAir);
    p.drawPolygon(QPolygonF{QPointF(sx - 8, y + bh + 30), QPointF(sx + 8, y + bh + 30), QPointF(sx, y + bh + 16)});
}

void drawLoad(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(kInk, 2));
    p.setBrush(loadFill(r));
    p.drawRoundedRect(r, 4, 4);
}

void drawMotionArrow(QPainter &p, QPointF from, QPointF to)
{
    p.setPen(QPen(kInk, 1.5));
    p.drawLine(from, to);
    drawArrowHead(p, to, from);
}

// A rotary actuator turning a disc, with its valve.
void paintRotary(QPainter &p, qreal cx)
{
    const QPointF c(cx - 40, 120);
    p.setPen(QPen(kInk, 2));
    p.setBrush(metalFill(QRectF(c.x() - 70, c.y() - 70, 140, 140)));
    p.drawEllipse(c, 70, 70);
    p.setBrush(QColor(0x6C, 0x7F, 0x9C));
    p.drawEllipse(c, 16, 16);
    p.drawRect(QRectF(c.x() - 4, c.y() - 66, 8, 50));
    // The turning load: a disc on the shaft, seen from the side.
    drawLoad(p, QRectF(c.x() + 110, c.y() - 60, 36, 120));
    p.setPen(QPen(kInk, 2));
    p.drawLine(QPointF(c.x() + 70, c.y()), QPointF(c.x() + 110, c.y()));
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(Qt::NoBrush);
    const QRectF arc(c.x() - 92, c.y() - 92, 184, 184);
    // drawArc counts in sixteenths of a degree, anticlockwise from three o'clock. The arc
    // therefore starts at 30 degrees and sweeps 120, ending at 150.
    p.drawArc(arc, 30 * 16, 120 * 16);
    // The tip sits on the arc's start: at 30 degrees on a radius of 92 that is 92 * 0.866 to the
    // right and 92 * 0.5 = 46 up. A different radius or start angle needs new numbers here.
    drawArrowHead(p, QPointF(c.x() + 92 * 0.866, c.y() - 46), QPointF(c.x() + 70, c.y() - 80));
    airLine(p, {QPointF(c.x() - 40, c.y() + 57), QPointF(c.x() - 40, 250)});
    airLine(p, {QPointF(c.x() + 40, c.y() + 57), QPointF(c.x() + 40, 240), QPointF(c.x() + 20, 240), QPointF(c.x() + 20, 250)});
    drawValve(p, c.x() - 70, 250, 2);
}

// A moving load stopped by a shock absorber at the wall.
void paintShock(QPainter &p, qreal cx)
{
    const qreal y = 150;
    p.setPen(QPen(kInk, 2));
    p.setBrush(QColor(0xC9, 0xD3, 0xE0));
    p.drawRect(QRectF(cx + 170, y - 90, 24, 220));
    // Eleven slanted strokes, 20 apart, cover the wall's height of 220.
    for (int i = 0; i < 11; ++i)
        p.drawLine(QPointF(cx + 194, y - 90 + i * 20), QPointF(cx + 206, y - 80 + i * 20));
    const QRectF body(cx + 40, y - 22, 130, 44);
    p.setBrush(metalFill(body));
    p.drawRect(body);
    QPainterPath spring;
    spring.moveTo(body.left() + 10, y);
    for (int i = 0; i < 9; ++i)
        spring.lineTo(body.left() + 18 + i * 11, y + (i % 2 ? 14 : -14));
    p.setBrush(Qt::NoBrush);
    p.drawPath(spring);
    p.setBrush(QColor(0x95, 0xA4, 0xB8));
    p.drawRect(QRectF(cx - 10, y - 6, 50, 12));
    p.drawRoundedRect(QRectF(cx - 22, y - 14, 12, 28), 3, 3);
    drawLoad(p, QRectF(cx - 190, y - 55, 150, 110));
    for (int i = 0; i < 3; ++i)
        drawMotionArrow(p, QPointF(cx - 250, y - 30 + i * 30), QPointF(cx - 205, y - 30 + i * 30));
    p.setPen(QPen(kInk, 2));
    p.drawLine(QPointF(cx - 260, y + 56), QPointF(cx + 170, y + 56));
    for (qreal x = cx - 250; x < cx + 170; x += 20)
        p.drawLine(QPointF(x, y + 56), QPointF(x - 10, y + 68));
}

// A cylinder over its stroke-time curve.
void paintCharacteristics(QPainter &p, qreal cx)
{
    qreal ports[2];
    drawCylinder(p, QRectF(cx - 170, 40, 200, 56), 90, ports);
    drawLoad(p, QRectF(cx + 120, 38, 48, 60));
    const QRectF chart(cx - 170, 140, 340, 190);
    p.setPen(QPen(kInk, 1.8));
    p.setBrush(Qt::white);
    p.drawRect(chart);
    p.setPen(QPen(QColor(0xD5, 0xDF, 0xEC), 1));
    for (int i = 1; i < 5; ++i) {
        p.drawLine(QPointF(chart.left() + i * chart.width() / 5, chart.top()),
                   QPointF(chart.left() + i * chart.width() / 5, chart.bottom()));
        p.drawLine(QPointF(chart.left(), chart.top() + i * chart.height() / 5),
                   QPointF(chart.right(), chart.top() + i * chart.height() / 5));
    }
    // Both curves have a fixed shape inside the chart and come from no calculation. The solid one
    // levels off 40 before the right edge and goes on flat; the dashed one is drawn over it.
    QPainterPath stroke;
    stroke.moveTo(chart.left(), chart.bottom() - 6);
    stroke.cubicTo(chart.left() + 120, chart.bottom() - 10, chart.left() + 150, chart.top() + 20, chart.right() - 40,
                   chart.top() + 14);
    stroke.lineTo(chart.right(), chart.top() + 14);
    p.setPen(QPen(kAir, 2.6));
    p.setBrush(Qt::NoBrush);
    p.drawPath(stroke);
    QPainterPath pressure;
    pressure.moveTo(chart.left(), chart.bottom() - 20);
    pressure.cubicTo(chart.left() + 40, chart.top() + 50, chart.left() + 90, chart.top() + 120, chart.right(),
                     chart.top() + 40);
    p.setPen(QPen(QColor(0xD2, 0x8A, 0x2A), 2.2, Qt::DashLine));
    p.drawPath(pressure);
}

// A cylinder lifting a load, the one-screen selection.
void paintSimple(QPainter &p, qreal cx)
{
    p.setPen(QPen(kInk, 2));
    p.setBrush(metalFill(QRectF(cx - 40, 130, 80, 200)));
    p.drawRect(QRectF(cx - 40, 130, 80, 200));
    p.setBrush(QColor(0x6C, 0x7F, 0x9C));
    p.drawRect(QRectF(cx - 38, 230, 76, 14));
    p.setBrush(QColor(0xB8, 0xC4, 0xD4));
    // The rod reaches from the piston's top at y 230 to y 70, which is the underside of the load
    // drawn next.
    p.drawRect(QRectF(cx - 8, 70, 16, 160));
    drawLoad(p, QRectF(cx - 80, 20, 160, 50));
    drawMotionArrow(p, QPointF(cx + 120, 110), QPointF(cx + 120, 40));
    airLine(p, {QPointF(cx - 40, 300), QPointF(cx - 130, 300), QPointF(cx - 130, 250)});
    drawValve(p, cx - 230, 206, 2);
}

// A cylinder held in mid-stroke by a closed-centre valve.
void paintInterStop(QPainter &p, qreal cx)
{
    qreal ports[2];
    drawCylinder(p, QRectF(cx - 170, 50, 240, 66), 70, ports);
    drawLoad(p, QRectF(cx + 140, 48, 56, 70));
    p.setPen(QPen(QColor(0xC0, 0x39, 0x2B), 3));
    p.drawLine(QPointF(cx + 108, 30), QPointF(cx + 108, 136));
    // The valve stands at cx - 150 and its boxes are 60 wide, so the middle one starts at cx - 90.
    // Its ports at 16 and 44 are cx - 74 and cx - 46, where these tubes end. The two level runs
    // are at different heights, 200 and 190, so that they do not merge.
    airLine(p, {QPointF(ports[0], 116), QPointF(ports[0], 200), QPointF(cx - 74, 200), QPointF(cx - 74, 240)});
    airLine(p, {QPointF(ports[1], 116), QPointF(ports[1], 190), QPointF(cx - 46, 190), QPointF(cx - 46, 240)});
    drawValve(p, cx - 150, 240, 3);
}

// One valve driving three cylinders through branching tubes.
void paintBranch(QPainter &p, qreal cx)
{
    for (int i = 0; i < 3; ++i) {
        // The rows are 80 apart. Each branch tube meets the common one at y + 56, that is at 86,
        // 166 and 246, the same heights at which the joints are dotted below.
        const qreal y = 30 + i * 80;
        drawCylinder(p, QRectF(cx - 40, y, 150, 44), 40);
        drawLoad(p, QRectF(cx + 150, y - 2, 40, 48));
        airLine(p, {QPointF(cx - 20, y + 44), QPointF(cx - 20, y + 56), QPointF(cx - 150, y + 56)});
    }
    airLine(p, {QPointF(cx - 150, 86), QPointF(cx - 150, 300), QPointF(cx - 190, 300), QPointF(cx - 190, 320)});
    p.setPen(QPen(kInk, 1.5));
    p.setBrush(kAir);
    for (int i = 0; i < 3; ++i)
        p.drawEllipse(QPointF(cx - 150, 86 + i * 80), 4, 4);
    drawValve(p, cx - 250, 320, 2);
}

// Valves on a manifold base, each with its cylinder.
void paintManifold(QPainter &p, qreal cx)
{
    for (int i = 0; i < 4; ++i) {
        // The four units start at cx - 230, cx - 110, cx + 10 and cx + 130. A valve box reaches
        // from x - 10 to x + 80, so the last ends at cx + 210, inside the base that runs to cx +
        // 240. The boxes end at y 260, where the base begins.
        const qreal x = cx - 230 + i * 120;
        p.setPen(QPen(kInk, 2));
        p.setBrush(metalFill(QRectF(x, 40, 44, 120)));
        p.drawRect(QRectF(x, 40, 44, 120));
        p.setBrush(QColor(0x6C, 0x7F, 0x9C));
        p.drawRect(QRectF(x + 2, 110, 40, 10));
        p.setBrush(QColor(0xB8, 0xC4, 0xD4));
        p.drawRect(QRectF(x + 16, 10, 12, 100));
        airLine(p, {QPointF(x + 10, 160), QPointF(x + 10, 200)});
        airLine(p, {QPointF(x + 34, 120), QPointF(x + 60, 120), QPointF(x + 60, 200)});
        p.setPen(QPen(kInk, 2));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(x - 10, 200, 90, 60));
        p.setPen(QPen(kInk, 1.6));
        p.drawLine(QPointF(x + 10, 260), QPointF(x + 10, 200));
        drawArrowHead(p, QPointF(x + 10, 200), QPointF(x + 10, 260));
        p.drawLine(QPointF(x + 60, 200), QPointF(x + 60, 260));
        drawArrowHead(p, QPointF(x + 60, 260), QPointF(x + 60, 200));
    }
    const QRectF base(cx - 260, 260, 500, 40);
    p.setPen(QPen(kInk, 2));
    p.setBrush(metalFill(base));
    p.drawRect(base);
    airLine(p, {QPointF(base.left(), 280), QPointF(base.left() - 30, 280), QPointF(base.left() - 30, 320)});
    p.setPen(QPen(kInk, 1.8));
    p.setBrush(kAir);
    p.drawPolygon(QPolygonF{QPointF(base.left() - 38, 334), QPointF(base.left() - 22, 334), QPointF(base.left() - 30, 320)});
}

// The picture of a category (a button's tag); the cylinder circuit for the
// cylinder selection and any tag without its own.
QPixmap paintCategoryPicture(int tag, const QSize &size)
{
    using TPaint = void (*)(QPainter &, qreal);
    TPaint paint = nullptr;
    // The default branch returns at once, so paint is set whenever the code after the switch is
    // reached. Tag 0 and unknown tags take that way. A new painter function must draw around the x
    // it is given and stay within the height named below.
    switch (tag) {
    case 1: paint = paintRotary; break;
    case 2: paint = paintCharacteristics; break;
    case 4: paint = paintInterStop; break;
    case 5: paint = paintBranch; break;
    case 6: paint = paintManifold; break;
    case 7: paint = paintShock; break;
    case 8: paint = paintSimple; break;
    default: return paintCylinderCircuit(size);
    }
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The paper comes before the shift, which would otherwise leave a strip without grid at the
    // top. For a picture 390 high the shift is (390 - 340) / 2 - 10 = 15.
    paintPaper(p, size);
    // The drawings span y 10 to 350; centred in the picture.
    p.translate(0, std::max(0.0, (size.height() - 340) / 2.0 - 10));
    paint(p, size.width() / 2.0);
    return pm;
}

// Makes a button at a fixed place and stores the tag on it. For a category button the tag is the
// category's number, which skbInterStopClick reads back; buttons that pass none get 0.
TSkinButton *commandButton(QWidget *parent, const char *name, const QRect &r, int tag = 0)
{
    auto *b = new TSkinButton(parent);
    b->setObjectName(QLatin1String(name));
    b->SetSkinButtonStyle(sbsBtn);
    b->setGeometry(r);
    SetTag(b, tag);
    return b;
}

QLabel *heading(QWidget *parent, const char *name, const QRect &r)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(r);
    QFont f = l->font();
    f.setBold(true);
    f.setPixelSize(13);
    l->setFont(f);
    l->setStyleSheet(QStringLiteral("color: #1F3A6E;"));
    return l;
}

// Points every button of the screen with one of the names at the handler,
// in place of what it did before.
void pointButtonsAt(QWidget *screen, std::initializer_list<const char *> names,
                    QObject *context, const std::function<void()> &handler)
{
    if (!screen)
        return;
    // A name that the screen does not have is skipped without a message, so a renamed button would
    // keep its old action.
    for (const char *name : names) {
        QWidget *w = screen->findChild<QWidget *>(QLatin1String(name));
        if (auto *skin = qobject_cast<TSkinButton *>(w)) {
            // With no receiver given, this removes the connections of the clicked signal whoever
            // made them, the screen's own included. It must therefore run after the screen has
            // made its connections. The new one is bound to context and ends when that object is
            // destroyed.
            QObject::disconnect(skin, &TSkinButton::clicked, nullptr, nullptr);
            QObject::connect(skin, &TSkinButton::clicked, context, handler);
        } else if (auto *button = qobject_cast<QAbstractButton *>(w)) {
            QObject::disconnect(button, &QAbstractButton::clicked, nullptr, nullptr);
            QObject::connect(button, &QAbstractButton::clicked, context, handler);
        }
    }
}

// A command that stopped on an error: the user is told, the window stays.
void reportFailure()
{
    ShowMessageKey(QStringLiteral("ERRMSG999"), mtError, mbOKOnly);
}

} // namespace

void SetScreenMaker(int tag, const TScreenMaker &maker)
{
    // A tag outside 0 to 8 is ignored, and registering a tag again replaces its earlier maker.
    if (tag >= 0 && tag < int(screenMakers().size()))
        screenMakers()[tag] = maker;
}

// ---------------------------------------------------------------------------
// Creation
// ---------------------------------------------------------------------------

TFrmMainShell::TFrmMainShell(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FrmMainShell"));
    InstallKeyboardNavigation();
    // The widgets must exist before FormCreate, which adds the title buttons, arranges the frame
    // and fills in the texts.
    buildForm();
    FormCreate();
}

TFrmMainShell::~TFrmMainShell()
{
    // Runs while the child widgets still exist, since the base class deletes them only after this
    // body. The global pointer is cleared only if it still means this window.
    FormDestroy();
    if (FrmMainShell == this)
        FrmMainShell = nullptr;
}

// Creates the widgets and their connections without using the controller, which does not exist
// yet. Frame parts get their places later from arrangeFrame; the widgets of the main page are
// placed here once, in design coordinates. The captions stay empty until localise.
void TFrmMainShell::buildForm()
{
    QFont f = font();
    f.setPixelSize(12);
    setFont(f);

    panTop = new QFrame(this);
    panTop->setObjectName(QStringLiteral("panTop"));
    imaTopL = ShellSkinImage(panTop, "imaTopL", QStringLiteral("TopL"), true);
    imaTopC = ShellSkinImage(panTop, "imaTopC", QStringLiteral("TopC"), true);
    imaTopR = ShellSkinImage(panTop, "imaTopR", QStringLiteral("TopR"), true);
    labMainTitle = new QLabel(panTop);
    labMainTitle->setObjectName(QStringLiteral("labMainTitle"));
    labMainTitle->hide();
    labMainSubTitle = new QLabel(panTop);
    labMainSubTitle->setObjectName(QStringLiteral("labMainSubTitle"));
    labMainSubTitle->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    QFont tf = labMainSubTitle->font();
    tf.setBold(true);
    tf.setPixelSize(13);
    labMainSubTitle->setFont(tf);
    // The images and the subtitle cover the title strip and receive the mouse there, so each needs
    // the filter for the window to be dragged by it.
    for (QLabel *l : {imaTopL, imaTopC, imaTopR, labMainSubTitle})
        l->installEventFilter(this);

    panDown = new QFrame(this);
    panDown->setObjectName(QStringLiteral("panDown"));
    imaDownL = ShellSkinImage(panDown, "imaDownL", QStringLiteral("DownL"), true);
    imaDownC = ShellSkinImage(panDown, "imaDownC", QStringLiteral("DownC"), true);
    imaDownR = ShellSkinImage(panDown, "imaDownR", QStringLiteral("DownRGrip"), true);
    // Without tracking, moves arrive only while a button is held and the sizing cursor would not
    // show on hovering.
    imaDownR->setMouseTracking(true);
    imaDownR->installEventFilter(this);
    labHint = new QLabel(panDown);
    labHint->setObjectName(QStringLiteral("labHint"));
    labHint->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    labVersion = new QLabel(panDown);
    labVersion->setObjectName(QStringLiteral("labVersion"));
    labVersion->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    labVersion->setStyleSheet(QStringLiteral("color: #DCE6F5; background: transparent;"));

    imaLeft = ShellSkinImage(this, "imaLeft", QStringLiteral("Left"), true);
    imaRight = ShellSkinImage(this, "imaRight", QStringLiteral("Right"), true);

    scbMain = new QScrollArea(this);
    scbMain->setObjectName(QStringLiteral("scbMain"));
    scbMain->setFrameShape(QFrame::NoFrame);
    // The scroll area must not size the notebook itself; arrangeFrame decides between the design
    // size and the room there is.
    scbMain->setWidgetResizable(false);
    nbMainShell = new QStackedWidget;
    nbMainShell->setObjectName(QStringLiteral("nbMainShell"));
    scbMain->setWidget(nbMainShell);

    MainPage = new QWidget;
    MainPage->setObjectName(QStringLiteral("MainPage"));
    MainPage->setStyleSheet(QStringLiteral(
        "QWidget#MainPage { background: qlineargradient(x1:0, y1:0, x2:0, y2:1,"
        " stop:0 #EEF2F8, stop:1 #D3DCE9); }"));
    WorkPage = new QWidget;
    WorkPage->setObjectName(QStringLiteral("WorkPage"));
    panWorkPage = new QFrame(WorkPage);
    panWorkPage->setObjectName(QStringLiteral("panWorkPage"));
    panWorkPage->setAutoFillBackground(true);
    QPalette wp = panWorkPage->palette();
    wp.setColor(QPalette::Window, QColor(212, 208, 200));
    panWorkPage->setPalette(wp);
    // The order sets the page numbers used with setCurrentIndex: 0 is the category page, 1 the
    // work page.
    nbMainShell->addWidget(MainPage);
    nbMainShell->addWidget(WorkPage);

    // Category column
    const int x = 36;
    const int bw = 265;
    Label2 = heading(MainPage, "Label2", QRect(x, 26, bw, 20));
    skbModel = commandButton(MainPage, "skbModel", QRect(x, 50, bw, 34), 0);
    Label85 = heading(MainPage, "Label85", QRect(x, 104, bw, 20));
    skbRotate = commandButton(MainPage, "skbRotate", QRect(x, 128, bw, 34), 1);
    skbShock = commandButton(MainPage, "skbShock", QRect(x, 170, bw, 34), 7);
    Label1 = heading(MainPage, "Label1", QRect(x, 224, bw, 20));
    skbCharaCal = commandButton(MainPage, "skbCharaCal", QRect(x, 248, bw, 34), 2);
    skbModelSimple = commandButton(MainPage, "skbModelSimple", QRect(x, 290, bw, 34), 8);
    skbInterStop = commandButton(MainPage, "skbInterStop", QRect(x, 332, bw, 34), 4);
    skbBranch = commandButton(MainPage, "skbBranch", QRect(x, 374, bw, 34), 5);
    skbManifold = commandButton(MainPage, "skbManifold", QRect(x, 416, bw, 34), 6);
    // One handler serves all eight buttons and learns from the captured pointer which one was
    // clicked.
    for (TSkinButton *b : categoryButtons()) {
        b->SetAlignment(taLeftJustify);
        connect(b, &TSkinButton::clicked, this, [this, b] { skbInterStopClick(b); });
    }

    // The chosen category
    auto *panContent = new QFrame(MainPage);
    panContent->setObjectName(QStringLiteral("panContent"));
    panContent->setGeometry(336, 26, 640, 560);
    panContent->setStyleSheet(QStringLiteral(
        "QFrame#panContent { background: white; border: 1px solid #9FB1CC; border-radius: 6px; }"));
    labContent1 = new QLabel(panContent);
    labContent1->setObjectName(QStringLiteral("labContent1"));
    labContent1->setGeometry(24, 14, 592, 18);
    labContent1->setStyleSheet(QStringLiteral("color: #5A6F92; border: none;"));
    labContent = new QLabel(panContent);
    labContent->setObjectName(QStringLiteral("labContent"));
    labContent->setGeometry(24, 34, 592, 30);
    QFont cf = labContent->font();
    cf.setPixelSize(20);
    cf.setBold(true);
    labContent->setFont(cf);
    labContent->setStyleSheet(QStringLiteral("color: #1F3A6E; border: none;"));
    imaMainShell = new QLabel(panContent);
    imaMainShell->setObjectName(QStringLiteral("imaMainShell"));
    imaMainShell->setGeometry(24, 76, 592, 390);
    imaMainShell->setStyleSheet(QStringLiteral("border: 1px solid #C7D3E3;"));
    imaMainShell->setPixmap(paintCategoryPicture(0, imaMainShell->size()));
    skbNew = commandButton(panContent, "skbNew", QRect(128, 486, 170, 34));
    skbHistory = commandButton(panContent, "skbHistory", QRect(342, 486, 170, 34));
    pbHis = new QProgressBar(panContent);
    pbHis->setObjectName(QStringLiteral("pbHis"));
    pbHis->setGeometry(24, 532, 592, 12);
    pbHis->setRange(0, 50);
    pbHis->setTextVisible(false);
    pbHis->setProperty("Step", 5);
    pbHis->hide();
    connect(skbNew, &TSkinButton::clicked, this, [this] { skbNewClick(); });
    connect(skbHistory, &TSkinButton::clicked, this, [this] { skbHistoryClick(); });

    // Program-wide commands
    skbOtherSet = commandButton(MainPage, "skbOtherSet", QRect(336, 612, 170, 34));
    sbkHelp = commandButton(MainPage, "sbkHelp", QRect(516, 612, 120, 34));
    skbUpdate = commandButton(MainPage, "skbUpdate", QRect(646, 612, 120, 34));
    sbExit = commandButton(MainPage, "sbExit", QRect(856, 612, 120, 34));
    // In a window smaller than the pages these rows stay in view.
    for (TSkinButton *b : {skbNew, skbHistory})
        MarkEndRow(b, Qt::AlignHCenter);
    for (TSkinButton *b : {skbOtherSet, sbkHelp, skbUpdate})
        MarkEndRow(b, Qt::AlignLeft);
    MarkEndRow(sbExit, Qt::AlignRight);
    m_endRows = new TEndRowPin(scbMain);
    connect(skbOtherSet, &TSkinButton::clicked, this, [this] { skbOtherSetClick(); });
    connect(sbkHelp, &TSkinButton::clicked, this, [this] { sbkHelpClick(sbkHelp); });
    connect(skbUpdate, &TSkinButton::clicked, this, [this] { skbUpdateClick(); });
    connect(sbExit, &TSkinButton::clicked, this, [this] { sbExitClick(); });

    const TShellHelpActions help =
        ShellHelpActions(this, [this] { PopHelpClick(); }, [this] { ActionHotKeyExecute(); });
    PopupMenu1 = help.PopupMenu1;
    PopHelp = help.PopHelp;
    ActionHotKey = help.ActionHotKey;

    setMinimumSize(640, 480);
}

QList<TSkinButton *> TFrmMainShell::categoryButtons() const
{
    // A category button missing from this list would get no click handler and would not be
    // released when another is chosen.
    return {skbModel, skbRotate, skbCharaCal, skbInterStop, skbBranch, skbManifold, skbShock,
            skbModelSimple};
}

TSkinButton *TFrmMainShell::chosenCategory() const
{
    // Returns null when no button is down; skbInterStopClick ignores a null sender, so the result
    // can be passed on untested.
    for (TSkinButton *b : categoryButtons())
        if (b->DownIn())
            return b;
    return nullptr;
}

void TFrmMainShell::FormCreate()
{
    // No error leaves this method. An exception, or Initialize returning false, sets
    // m_startFailed, and the constructor still ends normally. showEvent, changeEvent and
    // closeEvent test the flag, because the controller may then be incomplete.
    try {
        RemoveUpdateLeftovers(ExeDir());
        CreateTitleButtons();
        SplashProgressStep(10);
        ArrangeMainWindow();
        SplashProgressStep(10);

        m_ctrl = new TGolbalCtrl;
        // The window owns the controller through m_ctrl. The global is the pointer that other code
        // reads, the progress window for one, and it is set before Initialize runs.
        GolbalCtrl = m_ctrl;
        m_ctrl->UpdatePending = false;
        if (!m_ctrl->Initialize()) {
            m_startFailed = true;
            return;
        }
        skbUpdate->setEnabled(m_ctrl->LocalMode && !m_ctrl->WSDLLocation.trimmed().isEmpty());
        SplashProgressStep(10);

        // The texts have to be in place before the category is chosen below, because choosing
        // copies the button's caption and its group heading into the content panel.
        localise();
        SplashProgressStep(10);

        skbInterStopClick(skbModel);
        m_ctrl->ReadDebugLevel();
        if (m_ctrl->LocalMode) {
            m_ctrl->EnsureDelFlagColumns();
            m_ctrl->PurgeDeletedRows();
        }
    } catch (...) {
        m_startFailed = true;
    }
}

void TFrmMainShell::localise()
{
    TXMLLan *lan = m_ctrl->XMLLan.get();
    // The handler outlives this call, so it holds a guarded pointer that turns null with the
    // window; a late hint event then does nothing.
    QPointer<TFrmMainShell> self(this);
    lan->ApplyFormTexts(this, PopupMenu1, [self](QObject *sender) {
        if (self)
            self->skbModelMouseMove(sender);
    });
    labVersion->setText(lan->GetFormText(QStringLiteral("FrmMainShell"),
                                         QStringLiteral("labVersion.Caption"))
                        + QLatin1Char(' ') + m_ctrl->Version);
    // labMainTitle is hidden and only stores the translated title, which is read here and for the
    // subtitle.
    setWindowTitle(labMainTitle->text());
    // Without an update address the button stays off, and its hint says why.
    if (m_ctrl->WSDLLocation.trimmed().isEmpty()) {
        const QString why = lan->GetFormText(QStringLiteral("FrmMainShell"), QStringLiteral("skbUpdate.HintNoAddress"));
        skbUpdate->setEnabled(false);
        skbUpdate->setToolTip(why);
        skbUpdate->setStatusTip(why);
        skbUpdate->setAccessibleDescription(why);
    }
}

void TFrmMainShell::setButtonHints()
{
    if (!m_ctrl || !m_ctrl->XMLLan)
        return;
    QPointer<TFrmMainShell> self(this);
    const THintHandler handler = [self](QObject *sender) {
        if (self)
            self->ShowButtonHint(sender);
    };
    // The hint of these two depends on the chosen category, so they get ShowButtonHint, which
    // builds the text's key from the current tag. This replaces the general hint handler of
    // localise, so setButtonHints has to follow each call of localise.
    for (TSkinButton *b : {skbNew, skbHistory})
        m_ctrl->XMLLan->PrepareComponent(b, this, PopupMenu1, handler);
}

void TFrmMainShell::ArrangeMainWindow()
{
    QRect area(0, 0, kClientWidth, kClientHeight);
    // On a small or scaled screen (1400x900 at 150 % leaves 933x600) the
    // window takes what the screen has and its pages scroll.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect avail = screen->availableGeometry();
        // The smaller of design size and screen is taken first and then raised to the minimum. A
        // 1920 x 1040 area gives 1024 x 738, while 600 x 400 gives 640 x 480, larger than the
        // screen.
        area.setSize(area.size().boundedTo(avail.size()).expandedTo(minimumSize()));
        area.moveTopLeft(avail.topLeft());
    }
    setGeometry(area);
    // A window not yet shown gets its resize event only on showing, so the frame and the mask are
    // set here directly.
    arrangeFrame();
    setMask(ShellWindowRegion(size()));
    nbMainShell->setCurrentIndex(0);
    skbInterStopClick(skbShock);
}

void TFrmMainShell::CreateTitleButtons()
{
    const bool maximised = isMaximized();
    // The positions in these arrays have a fixed meaning elsewhere: ApplyHelpAvailability uses
    // entry 2 as the help button, and the event filter reads the style of entry 3 to learn whether
    // the window is maximised. The offsets in placeTitleButtons follow the same order.
    const TSkinButtonStyle styles[4] = {sbsClose, sbsMin, sbsHelp, maximised ? sbsNormal : sbsMax};
    const char *names[4] = {"TitleClose", "TitleMin", "TitleHelp", "TitleMaxRestore"};
    for (int i = 0; i < 4; ++i) {
        auto *b = new TSkinButton(panTop);
        b->setObjectName(QLatin1String(names[i]));
        b->SetSkinButtonStyle(styles[i]);
        connect(b, &TSkinButton::clicked, this, [this, b] { TitleButtonClick(b); });
        TitleButtons[i] = b;
    }
    placeTitleButtons();
}

void TFrmMainShell::placeTitleButtons()
{
    const int w = panTop->width();
    // Distances from the right edge, in the order of TitleButtons and not of the screen. In a
    // window 1024 wide help lies at 949, minimise at 966, maximise at 983 and close at 1000.
    const int offsets[4] = {24, 58, 75, 41};
    for (int i = 0; i < 4; ++i)
        if (TitleButtons[i])
            TitleButtons[i]->move(w - offsets[i], 9);
}

// Places the frame parts and sizes the notebook from the window's current size. It can run before
// the title buttons exist, hence the null tests, and it clamps sizes at zero so that a very small
// window gives no negative widths.
void TFrmMainShell::arrangeFrame()
{
    const int w = width();
    const int h = height();
    panTop->setGeometry(0, 0, w, kTopHeight);
    imaTopL->setGeometry(0, 0, 9, kTopHeight);
    imaTopR->setGeometry(std::max(9, w - 52), 0, 52, kTopHeight);
    // The middle image fills what the corners leave, 9 + 52 = 61. At a width of 1024 it runs from
    // 9 to 972, where the right corner starts. The bottom strip works the same way with 6 + 15 =
    // 21.
    imaTopC->setGeometry(9, 0, std::max(0, w - 61), kTopHeight);
    labMainSubTitle->setGeometry(14, 0, std::max(0, w - 110), kTopHeight);
    // The label shares its parent with the title images and must lie above them to be seen. The
    // title buttons are raised after it.
    labMainSubTitle->raise();
    placeTitleButtons();
    for (TSkinButton *b : TitleButtons)
        if (b)
            b->raise();

    const int middle = std::max(0, h - kTopHeight - kDownHeight);
    imaLeft->setGeometry(0, kTopHeight, kSideWidth, middle);
    imaRight->setGeometry(std::max(0, w - kSideWidth), kTopHeight, kSideWidth, middle);
    scbMain->setGeometry(kSideWidth, kTopHeight, std::max(0, w - 2 * kSideWidth), middle);

    panDown->setGeometry(0, h - kDownHeight, w, kDownHeight);
    imaDownL->setGeometry(0, 0, 6, kDownHeight);
    imaDownR->setGeometry(std::max(6, w - 15), 0, 15, kDownHeight);
    imaDownC->setGeometry(6, 0, std::max(0, w - 21), kDownHeight);
    labHint->setGeometry(13, 3, std::max(0, w - 260), 16);
    labVersion->setGeometry(std::max(0, w - 240), 3, 220, 16);
    labHint->raise();
    labVersion->raise();
    imaDownR->raise();

    // The notebook fills the scroll box when the window is larger than the
    // design size, otherwise it keeps the design size and the box scrolls.
    // A box that scrolls one way only loses that scroll bar's room the
    // other way, so that it does not scroll both ways.
    const int designW = kClientWidth - imaLeft->width() - imaRight->width();
    // With the frame images at their usual sizes the design area is 1012 x 685.
    const int designH = kClientHeight - imaTopC->height() - imaDownC->height();
    const int bar = scbMain->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scbMain);
    // The height counts as scrolling only when the window is no higher than the design and the box
    // is lower than the page; the width is judged likewise.
    const bool scrollsDown = h <= kClientHeight && scbMain->height() < designH;
    const bool scrollsAcross = w <= kClientWidth && scbMain->width() < designW;
    // Example: a window of 1200 x 600 has a box of 1188 x 547. That is lower than 685, so it
    // scrolls down; with a bar of 17 the notebook becomes 1188 - 17 = 1171 wide and stays 685
    // high.
    const int nbw = w > kClientWidth ? std::max(designW, scbMain->width() - (scrollsDown ? bar : 0)) : designW;
    const int nbh = h > kClientHeight ? std::max(designH, scbMain->height() - (scrollsAcross ? bar : 0)) : designH;
    nbMainShell->resize(nbw, nbh);
    panWorkPage->setGeometry(0, 0, nbw, nbh);
}

void TFrmMainShell::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The screens lay their pages out from the end rows' own places.
    if (m_endRows)
        m_endRows->Reset();
    arrangeFrame();
    // An empty region removes the mask, so a maximised window fills the screen to its corners.
    setMask(isMaximized() ? QRegion() : ShellWindowRegion(size()));
    for (const QPointer<QWidget> &screen : m_screens)
        if (screen)
            TGolbalCtrl::FitFormToPanel(screen, panWorkPage);
}

void TFrmMainShell::TitleButtonClick(TSkinButton *Sender)
{
    // The action follows the button's current style and not its position, so the same button
    // maximises or restores.
    switch (Sender->SkinButtonStyle()) {
    case sbsMin:
        showMinimized();
        break;
    case sbsMax:
        showMaximized();
        break;
    case sbsNormal:
        showNormal();
        break;
    case sbsClose:
        // A running calculation makes the close button do nothing, before any question is asked.
        if (TRunGuard::Active())
            break;
        if (ShowMessageKey(QStringLiteral("MSG0034"), mtWarning, mbYesNo) == mrYes) {
            // Must be set before close, or FormCloseQuery would put the same question a second
            // time.
            CloseConfirmed = true;
            if (HostedScreen && HostedScreen->isVisible())
                HostedScreen->close();
            close();
        }
        break;
    case sbsHelp:
        PopHelpClick();
        break;
    case sbsBtn:
        break;
    }
}

// ---------------------------------------------------------------------------
// Categories, New and History
// ---------------------------------------------------------------------------

void TFrmMainShell::MarkCategoryButton(TSkinButton *Chosen)
{
    // Keeps one button down at most; a null argument releases them all.
    for (TSkinButton *b : categoryButtons())
        b->SetDownIn(b == Chosen);
}

// Makes Sender's category the chosen one. It only copies from the button and the headings, so
// calling it again with the same button refreshes the panel after a change of language.
void TFrmMainShell::skbInterStopClick(TSkinButton *Sender)
{
    if (!Sender)
        return;
    MarkCategoryButton(Sender);
    m_chosenTag = GetTag(Sender);
    imaMainShell->setPixmap(paintCategoryPicture(m_chosenTag, imaMainShell->size()));
    // New and History read their own tag when clicked, and their hints are looked up by it, so
    // both must follow the chosen category.
    SetTag(skbNew, m_chosenTag);
    SetTag(skbHistory, m_chosenTag);
    labContent->setText(Sender->Caption());
    // Picks the group heading: tag 0 belongs to Label2, tags 1 and 7 to Label85, and tags 2, 4, 5
    // and 6 fall through to Label1. Tag 8 shows no group.
    switch (m_chosenTag) {
    case 0:
        labContent1->setText(Label2->text());
        break;
    case 1:
    case 7:
        labContent1->setText(Label85->text());
        break;
    case 8:
        labContent1->clear();
        break;
    default:
        labContent1->setText(Label1->text());
        break;
    }
}

void TFrmMainShell::subtitleIsTitle()
{
    labMainSubTitle->setText(labMainTitle->text());
}

void TFrmMainShell::SetBusyPointer(bool On)
{
    SetBusyCursor(On);
}

void TFrmMainShell::FreeScreens()
{
    // The slots are guarded pointers, so a screen that has already been deleted elsewhere reads as
    // null here and is simply skipped by delete.
    for (QPointer<QWidget> &screen : m_screens) {
        // A screen whose run is on the stack stays.
        if (TRunGuard::Running(screen))
            continue;
        delete screen.data();
        screen = nullptr;
    }
    HostedScreen = nullptr;
}

// Puts Screen on the work page at the panel's full size and turns the notebook to it last, once
// the screen is in place. The slot is filled only when empty; createScreen has normally stored the
// screen already.
void TFrmMainShell::HostScreen(QWidget *Screen)
{
    if (!Screen)
        return;
    QPointer<QWidget> &slot = m_screens[std::clamp(m_chosenTag, 0, 8)];
    if (!slot)
        slot = Screen;
    Screen->setGeometry(panWorkPage->rect());
    Screen->show();
    HostedScreen = Screen;
    nbMainShell->setCurrentIndex(1);
}

QWidget *TFrmMainShell::createScreen(int tag, bool history)
{
    const TScreenMaker &maker = screenMakers()[std::clamp(tag, 0, 8)];
    // History needs an Open function as well as Create. Without the needed ones the user gets a
    // message and the caller a null pointer, which New and History both take as nothing to host.
    if (!maker.Create || (history && !maker.Open)) {
        subtitleIsTitle();
        ShowMessageKey(QStringLiteral("SCREENNOTAVAILABLE"), mtInformation, mbOKOnly);
        return nullptr;
    }
    // 0 selection, 1 characteristic calculation, 2 shock absorber.
    OperateMode = tag == 2 ? 1 : tag == 7 ? 2 : 0;
    // The controller's flags are set before Create, so that the screen can read them while it is
    // being built. Tags 0, 2 and 7 take back the EmbeddedScreen = true that startCategoryScreen
    // has just set; the others keep it.
    switch (tag) {
    case 0:
    case 2:
    case 7:
        m_ctrl->EmbeddedScreen = false;
        m_ctrl->ShockStandalone = tag == 7;
        break;
    case 4:
    case 6:
    case 8:
        m_ctrl->NewCase = !history;
        break;
    default:
        break;
    }
    // The category has no group heading, so the common subtitle would show two hyphens in a row.
    // Title and category alone replace it here.
    if (tag == 8)
        labMainSubTitle->setText(labMainTitle->text() + QLatin1Char('-') + labContent->text());
    QWidget *screen = maker.Create(panWorkPage);
    if (!screen)
        return nullptr;
    // Stored at once, before it is hosted, so that FreeScreens finds the screen even if opening it
    // fails or it is never hosted from here.
    m_screens[std::clamp(tag, 0, 8)] = screen;
    // The cancel buttons can be redirected only now, because the screen's own connections have to
    // exist before they are removed.
    switch (tag) {
    case 1:
        HookRotarySelectCancel(screen);
        break;
    case 4:
        HookSpecialCircuitCancel(screen);
        break;
    case 5:
        HookBranchCancel(screen);
        break;
    case 6:
        HookManifoldCancel(screen);
        break;
    default:
        break;
    }
    return screen;
}

// The common start of New and History: no screen left, the subtitle names
// the category, the screen runs embedded.
void TFrmMainShell::startCategoryScreen()
{
    // Frees the old screens first, so that at most one that is still running remains. The flags
    // set here are defaults; createScreen may change them for its category.
    FreeScreens();
    labMainSubTitle->setText(labMainTitle->text() + QLatin1Char('-') + labContent1->text() + QLatin1Char('-') +
                             labContent->text());
    m_ctrl->ShockStandalone = false;
    m_ctrl->EmbeddedScreen = true;
}

void TFrmMainShell::skbNewClick()
{
    // The running screen would be freed under its own run.
    if (TRunGuard::Active())
        return;
    // Everything that can throw is inside the try block, so the pointer is restored at the end on
    // success and on failure alike.
    SetBusyPointer(true);
    try {
        startCategoryScreen();
        const int tag = GetTag(skbNew);
        if (tag == 6) {
            // The station-count dialog hosts the manifold screen itself.
            m_ctrl->NewCase = true;
            subtitleIsTitle();
            // An error in this branch ends quietly and does not reach the message of the outer
            // handler, and the help context is still set. The result is not hosted here.
            try {
                createScreen(6, false);
            } catch (...) {
            }
            m_ctrl->SetHelpContext(1, 0, 0, 0);
        } else if (QWidget *screen = createScreen(tag, false)) {
            HostScreen(screen);
        }
    } catch (...) {
        reportFailure();
    }
    unsetCursor();
    SetBusyPointer(false);
}

void TFrmMainShell::skbHistoryClick()
{
    if (TRunGuard::Active())
        return;
    SetBusyPointer(true);
    try {
        startCategoryScreen();
        const int tag = GetTag(skbHistory);
        if (QWidget *screen = createScreen(tag, true)) {
            // The maker exists at this point, since createScreen returned a screen only after
            // checking both functions. If Open returns false, the main page stays and the screen
            // is closed but not deleted; its slot keeps it until the next FreeScreens.
            if (screenMakers()[std::clamp(tag, 0, 8)].Open(screen)) {
                HostScreen(screen);
            } else {
                nbMainShell->setCurrentIndex(0);
                screen->close();
                subtitleIsTitle();
            }
        }
    } catch (...) {
        reportFailure();
    }
    unsetCursor();
    SetBusyPointer(false);
    pbHis->hide();
}

// ---------------------------------------------------------------------------
// Screens' cancel buttons
// ---------------------------------------------------------------------------

void TFrmMainShell::HookManifoldCancel(QWidget *Screen)
{
    pointButtonsAt(Screen, {"BtnCancle_Input", "BtnCancle_Result"}, this, [this] { BackToMainPage(); });
}

// Each of these hooks names the cancel buttons of one kind of screen and leads them back to the
// main page through backFrom with that screen's tag.
void TFrmMainShell::HookBranchCancel(QWidget *Screen)
{
    pointButtonsAt(Screen, {"sbCylNumCancel", "BtnCancle_Input", "BtnCancle_Result"}, this,
                   [this] { BackFromBranch(); });
}

void TFrmMainShell::HookRotarySelectCancel(QWidget *Screen)
{
    pointButtonsAt(Screen, {"sbCirCancel", "sbCalConCancle", "sbCalCon1Cancle", "SbCylinderCancel"},
                   this, [this] { BackFromRotarySelect(); });
}

void TFrmMainShell::HookSpecialCircuitCancel(QWidget *Screen)
{
    pointButtonsAt(Screen, {"BtnCancel_SelectType", "BtnCancel_Page1", "BtnCancel_Page2", "BtnCancel_Page3"},
                   this, [this] { BackFromSpecialCircuit(); });
}

// Closes the screen without deleting it: the call comes from a button on that very screen, and
// deleting it would destroy the button while its click is still being handled. FreeScreens deletes
// it later. The tag is used as an index unchecked, so it must be 0 to 8.
void TFrmMainShell::backFrom(int tag)
{
    nbMainShell->setCurrentIndex(0);
    if (QWidget *screen = m_screens[tag])
        screen->close();
    subtitleIsTitle();
    m_ctrl->SetHelpContext(1, 0, 0, 0);
}

void TFrmMainShell::BackToMainPage()
{
    backFrom(6);
}

void TFrmMainShell::BackFromBranch()
{
    backFrom(5);
}

void TFrmMainShell::BackFromRotarySelect()
{
    backFrom(1);
}

void TFrmMainShell::BackFromSpecialCircuit()
{
    // A wizard the special screen embedded goes with it.
    for (int tag : {0, 2}) {
        // Slots 0 and 2 can be deleted here because the clicked button belongs to the screen in
        // slot 4, which backFrom only closes. A wizard with a run still on the stack is left
        // alone.
        if (TRunGuard::Running(m_screens[tag]))
            continue;
        delete m_screens[tag].data();
        m_screens[tag] = nullptr;
    }
    m_ctrl->EmbeddedScreen = false;
    backFrom(4);
}

// ---------------------------------------------------------------------------
// Settings and update
// ---------------------------------------------------------------------------

void TFrmMainShell::skbOtherSetClick()
{
    if (TRunGuard::Active())
        return;
    // Screens are freed before the dialog opens, so none is left that was built with the old
    // language or units.
    FreeScreens();
    try {
        bool language = false, units = false, scheme = false;
        runSettingsDialog(this, language, units, scheme);
        ApplySettingsChanges(language, units, scheme);
    } catch (...) {
        reportFailure();
    }
    m_ctrl->SetHelpContext(1, 0, 0, 0);
}

// Brings the running program in line with the changed settings, one block for each flag. The new
// values are read from the controller, so they must be stored there before the call.
void TFrmMainShell::ApplySettingsChanges(bool LanguageChanged, bool UnitsChanged, bool SchemeChanged)
{
    TGolbalCtrl &c = *m_ctrl;
    if (LanguageChanged) {
        SetNumberLanguage(c.Language);
        ApplyHelpAvailability();
        // The language file has to be switched before localise reads from it. Only then does
        // choosing the category again copy the new captions, and the subtitle comes after that.
        c.XMLLan->SetLanguageFile(LanguageFile(c.Language));
        c.XMLLan->LanguageName = c.Language;
        localise();
        skbInterStopClick(chosenCategory());
        subtitleIsTitle();
        // An error while loading the names is dropped, so that units, message buttons and hints
        // still change to the new language.
        try {
            c.LoadCircuitNames(c.CircuitPara);
        } catch (...) {
        }
        if (c.UnitManager)
            c.UnitManager->ReloadParaInfo();
        // One string with the captions in the fixed order yes, no, OK, cancel, separated by
        // semicolons; a caption must not contain one itself.
        c.MsgButtonCaptions = QStringList{c.XMLLan->GetMessageText(QStringLiteral("MSGYES")),
                                          c.XMLLan->GetMessageText(QStringLiteral("MSGNO")),
                                          c.XMLLan->GetMessageText(QStringLiteral("MSGOK")),
                                          c.XMLLan->GetMessageText(QStringLiteral("MSGCANCEL"))}
                                  .join(QLatin1Char(';'));
        setButtonHints();
    }
    if (UnitsChanged && c.UnitManager)
        c.UnitManager->Reload();
    // With UnitFreedom set, the scheme's rows are not read again.
    if (SchemeChanged && !c.UnitFreedom)
        c.OpenQueryInto(QStringLiteral("Select * from UnitSchemeDetail"), c.UnitSchemeDataSet.get());
}

void TFrmMainShell::askUpdateRestart()
{
    // Does nothing unless an update is waiting. After OK the window closes without the usual
    // question. After Cancel UpdatePending stays set, so FormDestroy still starts the file
    // replacement when the program ends; only the restart is dropped.
    if (!m_ctrl->UpdatePending)
        return;
    if (ShowMessageKey(QStringLiteral("MSG0075"), mtInformation, mbOKCancel) == mrOk) {
        RestartAfterUpdate = true;
        CloseConfirmed = true;
        close();
    } else {
        RestartAfterUpdate = false;
    }
}

void TFrmMainShell::skbUpdateClick()
{
    if (TRunGuard::Active())
        return;
    FreeScreens();
    try {
        runUpdateWizard(this);
    } catch (...) {
        reportFailure();
    }
    m_ctrl->SetHelpContext(1, 0, 0, 0);
    // Asked after a failed wizard too, since the answer depends only on UpdatePending.
    askUpdateRestart();
}

// ---------------------------------------------------------------------------
// Help and hints
// ---------------------------------------------------------------------------

void TFrmMainShell::sbkHelpClick(QObject *Sender)
{
    const QString language = m_ctrl ? m_ctrl->Language : QStringLiteral("English");
    // An empty folder name means that there is no help book for the language; the user is told and
    // nothing is opened.
    if (HelpBookFolder(language).isEmpty()) {
        ShowMessageKey(QStringLiteral("MSG0037"), mtInformation, mbOKOnly);
        return;
    }
    // The name tested is "sbHelp", not the "sbkHelp" of this window's own button, which therefore
    // opens the book at 0. A null Sender fails the cast and also gives 0; PopHelpClick relies on
    // that.
    const bool simpleScreensHelp = qobject_cast<TSkinButton *>(Sender)
                                   && Sender->objectName() == QLatin1String("sbHelp");
    OpenHelpBook(language, simpleScreensHelp ? 1059 : 0);
}

void TFrmMainShell::PopHelpClick()
{
    // A context of 0 stands for none, so the book opens as it does from the help button. Otherwise
    // it opens at the context that was last set.
    if (!m_ctrl || m_ctrl->HelpContext == 0) {
        sbkHelpClick(nullptr);
        return;
    }
    if (!OpenHelpBook(m_ctrl->Language, m_ctrl->HelpContext))
        ShowMessageKey(QStringLiteral("MSG0037"), mtInformation, mbOKOnly);
}

void TFrmMainShell::ActionHotKeyExecute()
{
    if (m_ctrl && !m_ctrl->IsHelpUnavailable())
        sbkHelpClick(this);
}

void TFrmMainShell::ApplyHelpAvailability()
{
    // The language name is brought up to date before the help is asked for. The two buttons are
    // only disabled, while the menu entry disappears.
    m_ctrl->XMLLan->LanguageName = m_ctrl->Language;
    const bool available = !m_ctrl->IsHelpUnavailable();
    sbkHelp->setEnabled(available);
    if (TitleButtons[2])
        TitleButtons[2]->setEnabled(available);
    PopHelp->setVisible(available);
}

void TFrmMainShell::skbModelMouseMove(QObject *Sender)
{
    labHint->setText(ControlHint(Sender));
}

void TFrmMainShell::ShowButtonHint(QObject *Sender)
{
    if (!m_ctrl || !m_ctrl->XMLLan || !Sender)
        return;
    // The key is the object's name, ".Hint" and the tag: skbNew with category 4 chosen looks up
    // "skbNew.Hint4".
    labHint->setText(m_ctrl->XMLLan->GetFormText(
        QStringLiteral("FrmMainShell"),
        Sender->objectName() + QLatin1String(".Hint") + QString::number(GetTag(Sender))));
}

void TFrmMainShell::sbExitClick()
{
    if (TRunGuard::Active())
        return;
    // Goes through closeEvent, so the question about leaving is asked there.
    close();
}

// ---------------------------------------------------------------------------
// Showing, activation, closing
// ---------------------------------------------------------------------------

void TFrmMainShell::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The window is shown again after being hidden, but FormShow belongs to the first time only.
    // After a failed start it does not run at all.
    if (m_shown || !m_ctrl || m_startFailed)
        return;
    m_shown = true;
    FormShow();
}

void TFrmMainShell::FormShow()
{
    subtitleIsTitle();
    setButtonHints();
    CloseConfirmed = false;
    ApplyHelpAvailability();
    m_ctrl->SetHelpContext(1, 0, 0, 0);
    skbUpdate->setEnabled(false);
    // From the program's loop, once the window is on screen, so that closing
    // it meanwhile ends the program.
    QTimer::singleShot(0, this, [this] {
        // Both limits are included. An error in the check is dropped so that the program starts
        // all the same.
        if (m_ctrl->VersionInfo >= 3 && m_ctrl->VersionInfo <= 11) {
            try {
                runStartupUpdateCheck(this);
            } catch (...) {
            }
            // This may close the window, which is why the window's visibility is tested before the
            // first-run dialog.
            askUpdateRestart();
        }
        // A window manager that does not activate the new window still gets
        // the first-run dialog.
        if (isVisible() && !isActiveWindow())
            FormActivate();
    });
}

void TFrmMainShell::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // Deferred to the event loop, because FormActivate can open a modal dialog, which should not
    // run inside the handling of the activation event.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && m_ctrl && !m_startFailed)
        QTimer::singleShot(0, this, [this] { FormActivate(); });
}

void TFrmMainShell::FormActivate()
{
    // The dialog comes up on each activation until StartNum is 1. While it is open its own loop
    // can deliver further activations, and m_activating keeps them from opening a second one.
    if (m_activating || !m_ctrl || m_ctrl->StartNum == 1 || !isVisible())
        return;
    m_activating = true;
    runFirstRunDialog(this);
    m_activating = false;
}

bool TFrmMainShell::FormCloseQuery()
{
    // Set by the title bar's close button and by the restart question, which have already asked
    // the user.
    if (CloseConfirmed)
        return true;
    return ShowMessageKey(QStringLiteral("MSG0034"), mtWarning, mbYesNo) == mrYes;
}

void TFrmMainShell::FormClose()
{
    // Only this process's rebuilt files go; another instance keeps its own.
    DeleteLanguageFiles();
    // A failed purge must not keep the program from closing; FormCreate runs the same purge at the
    // next start.
    if (m_ctrl->LocalMode) {
        try {
            m_ctrl->PurgeDeletedRows();
        } catch (...) {
        }
    }
}

void TFrmMainShell::closeEvent(QCloseEvent *event)
{
    // After a failed start the window closes without a question and without the clean-up, which
    // would need a working controller.
    if (!m_ctrl || m_startFailed) {
        event->accept();
        return;
    }
    // Closing now would free the screens under a running calculation.
    if (TRunGuard::Active() || !FormCloseQuery()) {
        event->ignore();
        return;
    }
    // Runs only when the close is certain, because the language files are deleted here and an
    // ignored close would still need them.
    FormClose();
    event->accept();
}

void TFrmMainShell::FormDestroy()
{
    // The flag has to be copied before ReleaseShell deletes the controller that holds it. The
    // script is started last, when screens and controller have been released.
    UpdateDownloaded = m_ctrl && m_ctrl->UpdatePending;
    ReleaseShell();
    if (UpdateDownloaded)
        WriteUpdateBatch();
}

void TFrmMainShell::ReleaseShell()
{
    // The reference lets the array entry itself be cleared, so that the null tests in arrangeFrame
    // and in the event filter hold from here on.
    for (TSkinButton *&b : TitleButtons) {
        delete b;
        b = nullptr;
    }
    freeProxyDialog();
    // Screens go before the controller, because they work with it while they exist.
    FreeScreens();
    delete m_ctrl;
    m_ctrl = nullptr;
}

// Starts the script only if it could be written. It is given this program's process id, as the
// program is still running at this point.
void TFrmMainShell::WriteUpdateBatch()
{
    // The script only moves the new program file into place; it starts
    // nothing, so a downloaded file is never run by it.
    if (WriteUpdateScript(ExeDir(), QCoreApplication::applicationPid()))
        StartUpdateScript(ExeDir());
}

// ---------------------------------------------------------------------------
// Moving and sizing the window
// ---------------------------------------------------------------------------

bool TFrmMainShell::eventFilter(QObject *watched, QEvent *event)
{
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w)
        return QWidget::eventFilter(watched, event);
    const bool normalState = !isMaximized() && !isMinimized();
    if (w == imaDownR) {
        switch (event->type()) {
        case QEvent::MouseMove: {
            // Sizing is offered in the normal state only; a maximised window shows the plain arrow
            // over the grip.
            imaDownR->setCursor(normalState ? Qt::SizeFDiagCursor : Qt::ArrowCursor);
            auto *me = static_cast<QMouseEvent *>(event);
            if (m_sizing) {
                const QPoint d = me->globalPosition().toPoint() - m_sizeStart;
                // The size is worked out from the start of the drag, not from the last move, so
                // rounding does not add up. From 1024 x 738 a pull of (30, -20) gives 1054 x 718;
                // the minimum size of 640 x 480 still applies.
                resize(m_sizeStartSize.width() + d.x(), m_sizeStartSize.height() + d.y());
                return true;
            }
            break;
        }
        case QEvent::MouseButtonPress: {
            auto *me = static_cast<QMouseEvent *>(event);
            if (me->button() != Qt::LeftButton || !normalState)
                break;
            // If the platform sizes the window itself, m_sizing stays false and the move branch
            // above does nothing. Otherwise the start point and size are kept for sizing by hand.
            if (windowHandle() && windowHandle()->startSystemResize(Qt::BottomEdge | Qt::RightEdge))
                return true;
            m_sizing = true;
            m_sizeStart = me->globalPosition().toPoint();
            m_sizeStartSize = size();
            return true;
        }
        case QEvent::MouseButtonRelease:
            m_sizing = false;
            break;
        default:
            break;
        }
        return QWidget::eventFilter(watched, event);
    }
    // The title images drag the window while it is not maximised.
    const bool maxButtonShown = TitleButtons[3] && TitleButtons[3]->SkinButtonStyle() == sbsMax;
    // The style of the fourth title button stands for the window's state here: while it offers to
    // maximise, dragging is allowed. A true result means that the drag has used up the event.
    if (m_drag.Filter(this, w, event, maxButtonShown))
        return true;
    return QWidget::eventFilter(watched, event);
}

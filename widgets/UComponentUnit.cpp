/*
 * Gives widgets a common set of helpers for tags, hints, texts and a fixed component order, draws
 * skinned buttons, and fits combo boxes to their choices. What the helpers must remember sits in
 * dynamic properties on the widgets themselves, so it lives as long as they do. A skin button gets
 * its three pixmaps from loadStyle through the SkinBitmap cache; the mouse handlers set the hover
 * and pressed flags, and paintEvent picks the pixmap from those. FitComboBox stores its limits as
 * properties before RefitComboBox reads them, and font or item changes later run RefitComboBox
 * again from the same stored values.
 */
#include "UComponentUnit.h"
#include "UGrowLayout.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHash>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QStyleOptionComboBox>
#include <QStyleOptionFocusRect>
#include <QStyleOptionToolButton>
#include <QStylePainter>
#include <QTextEdit>
#include <QToolTip>
#include <QVariant>
#include <algorithm>
#include <cmath>

// ---------------------------------------------------------------------------
// Control helpers
// ---------------------------------------------------------------------------

int GetTag(const QObject *control)
{
    // A null control, an unset tag and a tag that is no number all give 0, so 0 cannot be told
    // from "no tag".
    return control ? control->property("Tag").toInt() : 0;
}

void SetTag(QObject *control, int tag)
{
    if (control)
        control->setProperty("Tag", tag);
}

// The status tip holds the hint text even while hints are switched off, when the tool tip is
// blank. Null or a non-widget gives an empty string.
QString ControlHint(const QObject *control)
{
    const auto *w = qobject_cast<const QWidget *>(control);
    return w ? w->statusTip() : QString();
}

bool ControlShowHint(const QWidget *control)
{
    const QVariant v = control->property("ShowHint");
    // A widget that was never given a ShowHint value counts as showing hints when it has a tool
    // tip already.
    return v.isValid() ? v.toBool() : !control->toolTip().isEmpty();
}

void SetControlHint(QWidget *control, const QString &hint)
{
    // Must be read before the tips are written, since without a ShowHint property the answer rests
    // on the old tool tip. A fresh widget given the hint "x" keeps it in the status tip alone;
    // SetControlShowHint(true) then brings it out as the tool tip.
    const bool show = ControlShowHint(control);
    control->setStatusTip(hint);
    control->setToolTip(show ? hint : QString());
}

void SetControlShowHint(QWidget *control, bool show)
{
    control->setProperty("ShowHint", show);
    // The tool tip is rebuilt from the status tip, so one set past SetControlHint is lost here.
    control->setToolTip(show ? control->statusTip() : QString());
}

bool HasInputFocus(const QWidget *control)
{
    // The window's own focus widget is asked, not the application's, so the answer holds while the
    // window is inactive. A focused child counts for its container.
    const QWidget *focus = control ? control->window()->focusWidget() : nullptr;
    return focus && (focus == control || control->isAncestorOf(focus));
}

QString ControlText(const QWidget *control)
{
    // TSkinButton derives straight from QWidget, so the QAbstractButton case further down would
    // not catch it. A null control fails each cast and ends in the empty string.
    if (const auto *c = qobject_cast<const TSkinButton *>(control))
        return c->Caption();
    if (const auto *c = qobject_cast<const QComboBox *>(control))
        return c->currentText();
    if (const auto *c = qobject_cast<const QLineEdit *>(control))
        return c->text();
    if (const auto *c = qobject_cast<const QLabel *>(control))
        return c->text();
    if (const auto *c = qobject_cast<const QAbstractButton *>(control))
        return c->text();
    if (const auto *c = qobject_cast<const QGroupBox *>(control))
        return c->title();
    if (const auto *c = qobject_cast<const QPlainTextEdit *>(control))
        return c->toPlainText();
    if (const auto *c = qobject_cast<const QTextEdit *>(control))
        return c->toPlainText();
    // For a spin box this is the text as displayed, prefix and suffix included.
    if (const auto *c = qobject_cast<const QAbstractSpinBox *>(control))
        return c->text();
    return QString();
}

void SetControlText(QWidget *control, const QString &text)
{
    if (!control)
        return;
    // Text set from code must not look like input: the control's own change signals stay silent
    // until this function returns.
    const QSignalBlocker block(control);
    if (auto *c = qobject_cast<TSkinButton *>(control)) {
        c->SetCaption(text);
    } else if (auto *c = qobject_cast<QComboBox *>(control)) {
        if (c->isEditable()) {
            // The line edit is an object of its own, which the blocker on the box does not
            // silence.
            const QSignalBlocker blockEdit(c->lineEdit());
            c->setEditText(text);
        } else {
            // A text that is not among the items gives -1 from findText, which leaves the box with
            // no selection.
            c->setCurrentIndex(c->findText(text));
        }
    } else if (auto *c = qobject_cast<QLineEdit *>(control)) {
        c->setText(text);
    } else if (auto *c = qobject_cast<QLabel *>(control)) {
        c->setText(text);
    } else if (auto *c = qobject_cast<QAbstractButton *>(control)) {
        c->setText(text);
    } else if (auto *c = qobject_cast<QGroupBox *>(control)) {
        c->setTitle(text);
    } else if (auto *c = qobject_cast<QPlainTextEdit *>(control)) {
        c->setPlainText(text);
    } else if (auto *c = qobject_cast<QTextEdit *>(control)) {
        c->setPlainText(text);
    } else if (auto *c = qobject_cast<QAbstractSpinBox *>(control)) {
        // lineEdit() is protected in QAbstractSpinBox, so the edit is found as a child instead.
        if (c->findChild<QLineEdit *>())
            c->findChild<QLineEdit *>()->setText(text);
    }
}

QString FormName(const QWidget *form)
{
    if (!form)
        return QString();
    if (!form->objectName().isEmpty())
        return form->objectName();
    // className() names the nearest class that carries Q_OBJECT. One leading T is dropped, so
    // TMainForm becomes MainForm.
    QString cls = QString::fromLatin1(form->metaObject()->className());
    if (cls.startsWith('T'))
        cls.remove(0, 1);
    return cls;
}

bool IsFrameWidget(const QWidget *widget)
{
    // The mark is a dynamic property: looking at those first spares the
    // search through the class's own properties that property() makes for
    // every control of every walk over a form.
    return widget && widget->dynamicPropertyNames().contains("IsFrame") && widget->property("IsFrame").toBool();
}

namespace {

// Visits the form's components in their order until visit answers false;
// false when it did.
template <class Visit>
bool forEachComponent(QWidget *parent, Visit &visit)
{
    // Walks depth first, a parent before its children, in the order of children(). Raising or
    // lowering a sibling changes that order, and with it the indexes that ComponentIndex and
    // ComponentAt work with.
    for (QObject *child : parent->children()) {
        auto *w = qobject_cast<QWidget *>(child);
        // A dialog parented to the form is a window of its own; it is left out together with
        // everything inside it.
        if (!w || w->isWindow())
            continue;
        if (!visit(w))
            return false;
        // Frames own their controls; combo and spin boxes hold only their
        // own parts.
        if (IsFrameWidget(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w))
            continue;
        // A stop from deeper down has to be handed on at each level, or the walk would carry on
        // with the next sibling.
        if (!forEachComponent(w, visit))
            return false;
    }
    return true;
}

} // namespace

// Lists the components below the form, not the form itself; a null form gives an empty list. A
// component's position here is the index that ComponentIndex returns, because both use the same
// walk.
QList<QWidget *> FormComponents(QWidget *form)
{
    QList<QWidget *> out;
    auto append = [&out](QWidget *w) {
        out.append(w);
        return true;
    };
    if (form)
        forEachComponent(form, append);
    return out;
}

// These two stop at the component they look for: a screen binds each of
// its unit buttons by its place, and a whole walk for each made that
// quadratic in the size of the form.
int ComponentIndex(QWidget *form, const QWidget *component)
{
    int index = 0;
    bool found = false;
    auto find = [&](QWidget *w) {
        found = w == component;
        // Counts the components visited before the match: one met third has index 2.
        index += found ? 0 : 1;
        return !found;
    };
    if (form)
        forEachComponent(form, find);
    // Without a match index holds the number of components, which would pass for a position, hence
    // the flag.
    return found ? index : -1;
}

QWidget *ComponentAt(QWidget *form, int index)
{
    QWidget *at = nullptr;
    int left = index;
    auto find = [&](QWidget *w) {
        // Counts down to the wanted place: for index 2, left is 2, 1, then 0 at the third visit,
        // where the walk ends. An index past the end leaves the result null.
        if (left-- == 0)
            at = w;
        return !at;
    };
    if (form && index >= 0)
        forEachComponent(form, find);
    return at;
}

// ---------------------------------------------------------------------------
// Skin artwork, painted once per name
// ---------------------------------------------------------------------------

namespace {

// Up is the skin at rest, Move the one under the pointer, Down the pressed one.
enum class SkinState { Up, Move, Down };

QPixmap paintCommandSkin(SkinState state)
{
    // The size is nominal: paintStretched scales the picture to whatever size the button has.
    QPixmap pm(265, 34);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset puts the 1 px border on whole pixels: it runs from 0.5 to 264.5, the
    // middles of the first and last of the 265 columns. On whole coordinates antialiasing would
    // smear it over two.
    const QRectF r(0.5, 0.5, 264, 33);
    QLinearGradient g(0, 0, 0, 34);
    QColor border;
    switch (state) {
    case SkinState::Up:
        g.setColorAt(0, QColor(0xFD, 0xFD, 0xFE));
        // The stops at 0.48 and 0.52 lie little more than a pixel apart on 34 rows, which gives a
        // visible step across the middle instead of a smooth blend.
        g.setColorAt(0.48, QColor(0xE9, 0xED, 0xF3));
        g.setColorAt(0.52, QColor(0xDC, 0xE2, 0xEB));
        g.setColorAt(1, QColor(0xC4, 0xCD, 0xDA));
        border = QColor(0x70, 0x7E, 0x92);
        break;
    case SkinState::Move:
        g.setColorAt(0, QColor(0xFF, 0xFF, 0xFF));
        g.setColorAt(0.48, QColor(0xE8, 0xF2, 0xFD));
        g.setColorAt(0.52, QColor(0xD2, 0xE5, 0xFA));
        g.setColorAt(1, QColor(0xAE, 0xCE, 0xF2));
        border = QColor(0x2E, 0x6D, 0xC0);
        break;
    case SkinState::Down:
        // The pressed skin runs from dark at the top to light at the bottom, the reverse of the
        // raised ones.
        g.setColorAt(0, QColor(0xA9, 0xBB, 0xD3));
        g.setColorAt(0.5, QColor(0xC2, 0xD0, 0xE2));
        g.setColorAt(1, QColor(0xDD, 0xE5, 0xEF));
        border = QColor(0x25, 0x4F, 0x8C);
        break;
    }
    QPainterPath path;
    path.addRoundedRect(r, 6, 6);
    p.fillPath(path, g);
    p.setPen(QPen(border, 1));
    p.drawPath(path);
    // A light inner edge on the raised states, a shadow on the pressed one.
    QPainterPath inner;
    inner.addRoundedRect(r.adjusted(1, 1, -1, -1), 5, 5);
    p.setPen(QPen(state == SkinState::Down ? QColor(0, 0, 0, 50) : QColor(255, 255, 255, 170), 1));
    p.drawPath(inner);
    return pm;
}

enum class Glyph { Min, Max, Normal, Close, Help };

// Paints one title-bar button at its final size; paintTitleButton draws it unscaled, so a change
// of the 13 by 13 size also changes the size of the widget.
QPixmap paintTitleSkin(Glyph glyph, SkinState state)
{
    QPixmap pm(13, 13);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // The close button turns red under the pointer and when pressed; at rest it has the same blue
    // as the others.
    const bool close = glyph == Glyph::Close;
    QLinearGradient g(0, 0, 0, 13);
    QColor border;
    switch (state) {
    case SkinState::Up:
        g.setColorAt(0, QColor(0x6C, 0x88, 0xC4));
        g.setColorAt(1, QColor(0x33, 0x4E, 0x8C));
        border = QColor(0x1F, 0x33, 0x66);
        break;
    case SkinState::Move:
        g.setColorAt(0, close ? QColor(0xF0, 0x7A, 0x6E) : QColor(0x94, 0xB2, 0xEA));
        g.setColorAt(1, close ? QColor(0xC0, 0x2E, 0x22) : QColor(0x4C, 0x6D, 0xB4));
        border = close ? QColor(0x80, 0x18, 0x10) : QColor(0x24, 0x40, 0x80);
        break;
    case SkinState::Down:
        g.setColorAt(0, close ? QColor(0x90, 0x1E, 0x16) : QColor(0x22, 0x38, 0x6C));
        g.setColorAt(1, close ? QColor(0xC8, 0x44, 0x38) : QColor(0x3E, 0x5C, 0x9C));
        border = QColor(0x14, 0x22, 0x44);
        break;
    }
    QPainterPath box;
    box.addRoundedRect(QRectF(0.5, 0.5, 12, 12), 2.5, 2.5);
    p.fillPath(box, g);
    p.setPen(QPen(border, 1));
    p.drawPath(box);

    QPen pen(Qt::white, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
    case Glyph::Min:
        p.drawLine(QPointF(3.5, 9), QPointF(9.5, 9));
        break;
    case Glyph::Max:
        p.drawRect(QRectF(3.5, 3.5, 6, 6));
        // A second line just below the top edge thickens it, so the square reads as a window with
        // a title bar.
        p.drawLine(QPointF(3.5, 4.2), QPointF(9.5, 4.2));
        break;
    case Glyph::Normal:
        p.setPen(QPen(Qt::white, 1.2));
        p.drawRect(QRectF(5, 2.8, 5, 4.6));
        p.drawRect(QRectF(2.8, 5.4, 5, 4.6));
        break;
    case Glyph::Close:
        p.drawLine(QPointF(3.8, 3.8), QPointF(9.2, 9.2));
        p.drawLine(QPointF(9.2, 3.8), QPointF(3.8, 9.2));
        break;
    case Glyph::Help: {
        QPainterPath q;
        q.moveTo(4.2, 5.0);
        q.cubicTo(4.2, 2.2, 8.8, 2.2, 8.8, 4.8);
        q.cubicTo(8.8, 6.4, 6.5, 6.4, 6.5, 8.0);
        p.drawPath(q);
        // The dot is filled without a pen, whose 1.6 px stroke would swell its 0.95 radius.
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::white);
        p.drawEllipse(QPointF(6.5, 10.0), 0.95, 0.95);
        break;
    }
    }
    return pm;
}

} // namespace

// Paints a skin on first request and hands out the stored pixmap afterwards; copies share their
// pixels, so this is cheap. An unknown name gives a null pixmap. QPixmap needs the running GUI
// application and its thread, and so does this function.
QPixmap SkinBitmap(const QString &name)
{
    static QHash<QString, QPixmap> cache;
    const auto it = cache.constFind(name);
    if (it != cache.constEnd())
        return *it;

    struct Entry { const char *base; Glyph glyph; };
    static const Entry titles[] = {{"fbMin", Glyph::Min}, {"fbMax", Glyph::Max},
                                   {"fbNormal", Glyph::Normal}, {"fbClose", Glyph::Close},
                                   {"fbHelp", Glyph::Help}};
    QPixmap pm;
    if (name == QLatin1String("btnUp"))
        pm = paintCommandSkin(SkinState::Up);
    else if (name == QLatin1String("btnMove"))
        pm = paintCommandSkin(SkinState::Move);
    else if (name == QLatin1String("btnDown"))
        pm = paintCommandSkin(SkinState::Down);
    else {
        // The bare name is the state at rest, and the suffixes Move and Down select the other two:
        // "fbCloseMove" is the close glyph under the pointer. The comparison is exact, case
        // included.
        for (const Entry &e : titles) {
            const QString base = QLatin1String(e.base);
            if (name == base)
                pm = paintTitleSkin(e.glyph, SkinState::Up);
            else if (name == base + QLatin1String("Move"))
                pm = paintTitleSkin(e.glyph, SkinState::Move);
            else if (name == base + QLatin1String("Down"))
                pm = paintTitleSkin(e.glyph, SkinState::Down);
        }
    }
    // Names that match nothing are not stored, so mistyped names cannot fill the cache.
    if (!pm.isNull())
        cache.insert(name, pm);
    return pm;
}

// ---------------------------------------------------------------------------
// TSkinButton
// ---------------------------------------------------------------------------

namespace {

// Gives the name the title skins are built on. "btn" is no skin by itself, which is why loadStyle
// spells out the three command names.
const char *styleBase(TSkinButtonStyle style)
{
    switch (style) {
    case sbsMin: return "fbMin";
    case sbsMax: return "fbMax";
    case sbsNormal: return "fbNormal";
    case sbsClose: return "fbClose";
    case sbsHelp: return "fbHelp";
    case sbsBtn: return "btn";
    }
    return "fbClose";
}

int roundHalfEven(double v) { return int(std::nearbyint(v)); }

} // namespace

namespace {

// A painted button to assistive tools: a button named by its caption (or its
// hint when it has none) that presses through the press action.
class TSkinButtonAccessible : public QAccessibleWidget
{
public:
    explicit TSkinButtonAccessible(TSkinButton *b) : QAccessibleWidget(b, QAccessible::Button) {}
    // The cast holds because the constructor accepts nothing but a TSkinButton.
    TSkinButton *button() const { return static_cast<TSkinButton *>(widget()); }
    QString text(QAccessible::Text t) const override
    {
        // An accessible name set explicitly wins; the base class returns it.
        if (t == QAccessible::Name && button()->accessibleName().isEmpty()) {
            const QString caption = button()->Caption();
            return caption.isEmpty() ? button()->toolTip() : caption;
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // A button held in through SetDownIn reports pressed too, though no mouse button is down.
        s.pressed = button()->IsPressed() || button()->DownIn();
        return s;
    }
    QStringList actionNames() const override
    {
        return button()->isEnabled() ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString &action) override
    {
        // Goes through Click(), so a maximize button pressed by an assistive tool changes its
        // style as well.
        if (action == pressAction() && button()->isEnabled())
            button()->Click();
    }
};

// Qt asks with the names of the object's class and its base classes in turn, so derived buttons
// get here too. Null tells Qt to go on looking.
QAccessibleInterface *skinButtonAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("TSkinButton"))
        if (auto *b = qobject_cast<TSkinButton *>(object))
            return new TSkinButtonAccessible(b);
    return nullptr;
}

// The factory is removed when this code goes away: a library that compiles
// the buttons in (and may be unloaded) must not leave it behind.
struct TSkinButtonAccessibleFactory {
    TSkinButtonAccessibleFactory() { QAccessible::installFactory(skinButtonAccessible); }
    ~TSkinButtonAccessibleFactory() { QAccessible::removeFactory(skinButtonAccessible); }
};

} // namespace

TSkinButton::TSkinButton(QWidget *parent) : QWidget(parent)
{
    // A function static: the factory goes in with the first button and stays single however many
    // follow.
    static const TSkinButtonAccessibleFactory factory;
    // Without tracking, moves arrive only while a mouse button is held, and mouseMoveEvent could
    // not notice the pointer coming over the button.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover, false);
    // Loads the start style directly, since SetSkinButtonStyle does nothing when the style is
    // already the current one.
    loadStyle(sbsClose);
}

TSkinButton::~TSkinButton() = default;

// Switches the three pixmaps, the size and the focus policy together. Click and mouseReleaseEvent
// use it to flip between maximize and restore.
void TSkinButton::loadStyle(TSkinButtonStyle style)
{
    m_style = style;
    const QString base = QLatin1String(styleBase(style));
    if (style == sbsBtn) {
        m_bmpUp = SkinBitmap(QStringLiteral("btnUp"));
        m_bmpHover = SkinBitmap(QStringLiteral("btnMove"));
        m_bmpDown = SkinBitmap(QStringLiteral("btnDown"));
    } else {
        m_bmpUp = SkinBitmap(base);
        m_bmpHover = SkinBitmap(base + QLatin1String("Move"));
        m_bmpDown = SkinBitmap(base + QLatin1String("Down"));
        // Title skins are drawn unscaled, so the widget takes their size; a command button keeps
        // the size it was given.
        if (!m_bmpHover.isNull())
            resize(m_bmpHover.size());
    }
    // Command buttons are reached by Tab; a mouse click gives the focus on
    // release, as the click itself does. The title-bar buttons stay out of
    // the chain: Escape closes a dialog.
    setFocusPolicy(style == sbsBtn ? Qt::TabFocus : Qt::NoFocus);
    updateGeometry();
    update();
}

void TSkinButton::SetSkinButtonStyle(TSkinButtonStyle style)
{
    if (style != m_style)
        loadStyle(style);
}

void TSkinButton::SetDownIn(bool value)
{
    if (value == m_downIn)
        return;
    m_downIn = value;
    update();
}

void TSkinButton::SetPicture(const QPixmap &picture)
{
    // Compares identity, not pixels: another pixmap with the same content still counts as new,
    // while two null pixmaps count as equal.
    if (picture.cacheKey() == m_picture.cacheKey())
        return;
    m_picture = picture;
    update();
}

void TSkinButton::SetHavePicture(bool value)
{
    if (value == m_havePicture)
        return;
    m_havePicture = value;
    update();
}

void TSkinButton::SetAlignment(TAlignment value)
{
    if (value == m_alignment)
        return;
    m_alignment = value;
    update();
}

void TSkinButton::SetCaption(const QString &caption)
{
    if (caption == m_caption)
        return;
    m_caption = caption;
    updateGeometry();
    update();
    // The caption serves as the accessible name unless another is set, so assistive tools have to
    // hear of the change.
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

// Presses the button from code, leaving focus, hover and pressed state alone. The signal goes out
// before the flip, so the handler sees the style that was shown. The button is still used
// afterwards, so a handler must not delete it directly.
void TSkinButton::Click()
{
    emit clicked();
    if (m_style == sbsMax)
        loadStyle(sbsNormal);
    else if (m_style == sbsNormal)
        loadStyle(sbsMax);
}

QSize TSkinButton::sizeHint() const
{
    if (m_style != sbsBtn)
        return m_bmpUp.size();
    // The 50 is 25 px a side, the inset CaptionPos uses for left-aligned text. A caption of 60 px
    // asks for 110, with a 16 px picture for 136; one of 30 px gives 80 and is raised to 90.
    int w = QFontMetrics(font()).horizontalAdvance(m_caption) + 50;
    if (hasGraphic())
        w += m_picture.width() + 10;
    return QSize(std::max(w, 90), 34);
}

bool TSkinButton::hasGraphic() const
{
    return m_havePicture && !m_picture.isNull();
}

// Returns the top left corner of the text, not its baseline. With a picture the pair is centred as
// one block and the alignment is ignored: on 200 px, a 60 px text and a 20 px picture start at
// (200 - 60 - 20 - 10) / 2 = 55, and the caption stands at 85.
QPoint TSkinButton::CaptionPos() const
{
    const QFontMetrics fm(font());
    const int tw = fm.horizontalAdvance(m_caption);
    const int th = fm.height();
    const int w = width();
    const int y = roundHalfEven((height() - th) / 2.0);
    if (hasGraphic()) {
        const int gw = m_picture.width();
        const int x0 = roundHalfEven((w - tw - gw - 10) / 2.0);
        return QPoint(x0 + gw + 10, y);
    }
    // Other alignments than left fall through to the centred position.
    if (m_alignment == taLeftJustify)
        return QPoint(25, y);
    return QPoint(roundHalfEven((w - tw) / 2.0), y);
}

QPoint TSkinButton::PicturePos() const
{
    const QFontMetrics fm(font());
    const int tw = fm.horizontalAdvance(m_caption);
    // Must stay the same formula as x0 in CaptionPos, or picture and caption drift apart.
    return QPoint(roundHalfEven((width() - tw - m_picture.width() - 10) / 2.0), 4);
}

void TSkinButton::paintStretched(QPainter &p, const QPixmap &bitmap)
{
    const int w = width();
    const int h = height();
    // The left edge keeps its width; the rest is the bitmap stretched to the
    // whole control.
    p.drawPixmap(QRect(0, 0, 10, h), bitmap, QRect(0, 0, 10, bitmap.height()));
    // The scaled copy covers the whole width, and the part from column 10 on is taken from it at
    // the same place, so it joins the edge drawn above. A button of 10 px or less consists of that
    // edge alone.
    m_work = bitmap.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (w > 10)
        p.drawPixmap(QRect(10, 0, w - 10, h), m_work, QRect(10, 0, w - 10, h));
}

void TSkinButton::paintTitleButton(QPainter &p)
{
    p.drawPixmap(0, 0, m_hover ? m_bmpHover : m_bmpUp);
    // Needs both flags, so dragging off a held button shows it released and coming back shows it
    // pressed again.
    if (m_hover && m_pressed)
        p.drawPixmap(0, 0, m_bmpDown);
}

void TSkinButton::paintCommandButton(QPainter &p)
{
    if (width() <= 0 || height() <= 0)
        return;
    paintStretched(p, m_hover ? m_bmpHover : m_bmpUp);
    // A button held in by SetDownIn shows the down skin wherever the pointer is.
    if ((m_pressed && m_hover) || m_downIn)
        paintStretched(p, m_bmpDown);

    p.setFont(font());
    p.setPen(isEnabled() ? QColor(Qt::black) : QColor(Qt::gray));
    const QFontMetrics fm(font());
    const QPoint at = CaptionPos();
    if (hasGraphic()) {
        // The mask goes on a copy so that m_picture keeps its own pixels. Pure magenta (255, 0,
        // 255) counts as transparent.
        QPixmap graphic = m_picture;
        graphic.setMask(m_picture.createMaskFromColor(QColor(255, 0, 255)));
        p.drawPixmap(PicturePos(), graphic);
    }
    // drawText takes the baseline, while CaptionPos gives the top of the text; the ascent is the
    // difference.
    p.drawText(QPoint(at.x(), at.y() + fm.ascent()), m_caption);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = rect().adjusted(4, 4, -4, -4);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &p, this);
    }
}

void TSkinButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (m_style == sbsBtn)
        paintCommandButton(p);
    else
        paintTitleButton(p);
}

void TSkinButton::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_pressed = true;
    update();
}

void TSkinButton::mouseMoveEvent(QMouseEvent *event)
{
    // Qt reports the leave on its own; the move still goes on to the
    // form's hint handler through the event filters.
    const bool inside = rect().contains(event->position().toPoint());
    // While a button is held Qt keeps sending moves from outside the widget, so the position has
    // to be tested. A repaint is asked for when the answer changes, not on each move.
    if (inside != m_hover) {
        m_hover = inside;
        update();
    }
}

void TSkinButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressed)
        return;
    // The click comes first, so its handler sees the style that was shown.
    if (rect().contains(event->position().toPoint())) {
        // Taking the focus first lets the field being left do its focus-out work before the click
        // handler runs. If that work sends the focus elsewhere, the test below fails and no click
        // is emitted. setFocus works for the title-bar buttons too, whatever their focus policy.
        setFocus(Qt::MouseFocusReason);
        if (window()->focusWidget() == this)
            emit clicked();
    }
    m_pressed = false;
    if (m_style == sbsMax)
        loadStyle(sbsNormal);
    else if (m_style == sbsNormal)
        loadStyle(sbsMax);
    update();
}

void TSkinButton::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool press = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter;
    // The Enter key of the number pad carries KeypadModifier, which must not count as a modifier
    // here. Keys with Shift, Ctrl or the like go to the base class, which passes them on to the
    // parent.
    if (!press || (event->modifiers() & ~Qt::KeypadModifier) != 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    // Only command buttons take the focus, and they change no style on a
    // click; the handler may free the button.
    if (!event->isAutoRepeat() && isEnabled())
        emit clicked();
}

void TSkinButton::focusInEvent(QFocusEvent *event)
{
    QWidget::focusInEvent(event);
    // The focus frame is part of the painted button, so gaining the focus needs a repaint; losing
    // it does too.
    update();
}

void TSkinButton::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}

void TSkinButton::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    // Once the pointer is outside with no button held, no move arrives to clear the flag.
    if (m_hover) {
        m_hover = false;
        update();
    }
}

// ---------------------------------------------------------------------------
// TSpeedButtonEx
// ---------------------------------------------------------------------------

TSpeedButtonEx::TSpeedButtonEx(QWidget *parent) : QToolButton(parent)
{
    // A click leaves the focus where it was, so the field being edited does not lose it.
    setFocusPolicy(Qt::NoFocus);
}

TSpeedButtonEx::~TSpeedButtonEx() = default;

bool TSpeedButtonEx::CaptionCut() const
{
    // The 6 px are the room around the text: at a width of 80 a caption of 74 px fits and one of
    // 75 is cut. paintEvent shortens to the same width, so the two numbers must change together.
    return fontMetrics().horizontalAdvance(text()) > width() - 6;
}

void TSpeedButtonEx::paintEvent(QPaintEvent *event)
{
    if (!CaptionCut() || text().isEmpty()) {
        QToolButton::paintEvent(event);
        return;
    }
    // A unit name wider than its button is shortened with "..."; the whole
    // name is the button's tool tip.
    QStylePainter p(this);
    // The style draws the whole button as usual; the shortened text is put into the option alone,
    // and text() stays complete for the tool tip.
    QStyleOptionToolButton opt;
    initStyleOption(&opt);
    opt.text = fontMetrics().elidedText(text(), Qt::ElideRight, width() - 6);
    p.drawComplexControl(QStyle::CC_ToolButton, opt);
}

bool TSpeedButtonEx::event(QEvent *e)
{
    // A tool tip set on the button wins over the full caption.
    if (e->type() == QEvent::ToolTip && toolTip().isEmpty() && CaptionCut()) {
        QToolTip::showText(static_cast<QHelpEvent *>(e)->globalPos(), text(), this);
        return true;
    }
    return QToolButton::event(e);
}

namespace {

// Searches nested layouts as well, but not the layouts of widgets inside them, so a hit means the
// widget is positioned by this layout tree.
bool LayoutHolds(QLayout *layout, const QWidget *w)
{
    for (int i = 0; i < layout->count(); ++i) {
        QLayoutItem *item = layout->itemAt(i);
        if (item->widget() == w || (item->layout() && LayoutHolds(item->layout(), w)))
            return true;
    }
    return false;
}

} // namespace

// Takes the captions the button may come to show, so that its size hints allow for the widest. A
// layout learns of it from updateGeometry; a button placed by hand grows when WidenToUnits is
// called.
void TSpeedButtonEx::SetUnitTexts(const QStringList &texts)
{
    m_unitTexts = texts;
    updateGeometry();
}

int TSpeedButtonEx::UnitWidth() const
{
    // The caption fits where CaptionCut says it does, with a pixel to spare.
    int widest = fontMetrics().horizontalAdvance(text());
    for (const QString &t : m_unitTexts)
        widest = std::max(widest, fontMetrics().horizontalAdvance(t));
    // For a widest text of 74 px this gives 82, and CaptionCut allows 82 - 6 = 76, so none of the
    // texts is cut.
    return widest + 8;
}

QSize TSpeedButtonEx::sizeHint() const
{
    QSize s = QToolButton::sizeHint();
    s.setWidth(std::max(s.width(), UnitWidth()));
    return s;
}

QSize TSpeedButtonEx::minimumSizeHint() const
{
    QSize s = QToolButton::minimumSizeHint();
    s.setWidth(std::max(s.width(), UnitWidth()));
    return s;
}

// Makes the button wide enough for its widest unit. In an ordinary layout it works through minimum
// widths and leaves the placing to the layout; otherwise it sets the geometry itself, growing to
// the right when there is space and to the left when not.
void TSpeedButtonEx::WidenToUnits()
{
    const int need = UnitWidth();
    QWidget *parent = parentWidget();
    // A grow layout keeps children where the code puts them: placed.
    QLayout *layout = parent ? parent->layout() : nullptr;
    // The input box is preferred; the result box counts when there is no input box.
    QWidget *box = InputControl ? InputControl.data() : ResultControl.data();
    if (layout && !dynamic_cast<TGrowLayout *>(layout) && LayoutHolds(layout, this)) {
        // Measured from the larger of minimum and present width, so a second call finds nothing to
        // grow and does not take room from the box again.
        const int grow = need - std::max(minimumWidth(), width());
        if (grow <= 0)
            return;
        // Its box in the same line gives up the room.
        if (box && box->parentWidget() == parent && LayoutHolds(layout, box) && box->minimumWidth() > 0)
            box->setMinimumWidth(std::max(0, box->minimumWidth() - grow));
        setMinimumWidth(need);
        // A capped or fixed width would otherwise hold the button below what it needs.
        if (maximumWidth() < need)
            setMaximumWidth(need);
        return;
    }
    const int grow = need - width();
    if (grow <= 0)
        return;
    if (maximumWidth() < need)
        setMaximumWidth(need);
    QRect r = geometry();
    // Keeps 2 px clear at the parent's edge: in a parent of 300 px, a button whose right edge is
    // at 279 may grow by 18 (297 < 298) but not by 19.
    bool rightwards = !parent || r.right() + grow < parent->width() - 2;
    if (rightwards && parent) {
        const QRect grown = r.adjusted(0, 0, grow, 0);
        for (QObject *o : parent->children()) {
            auto *w = qobject_cast<QWidget *>(o);
            // Counts siblings that start at or beyond the right edge and would be covered.
            // isVisibleTo gives the right answer even before the form is on screen.
            if (w && w != this && !w->isWindow() && w->isVisibleTo(parent) && w->x() >= r.right() &&
                w->geometry().intersects(grown)) {
                rightwards = false;
                break;
            }
        }
    }
    if (rightwards) {
        resize(need, height());
        return;
    }
    // Its box gives up the room when it stands in line to the left.
    if (box && box->parentWidget() == parent && box->geometry().right() < r.left() &&
        box->geometry().right() >= r.left() - grow - 8 && box->y() < r.bottom() && box->geometry().bottom() > r.top()) {
        // The box qualifies when it ends just left of the button and shares its rows: with the
        // button at 100 and 20 px to grow, its right edge must lie from 72 to 99. The minimum is
        // lowered before the resize, which would otherwise stop at the old minimum.
        const int width = std::max(0, box->width() - grow);
        box->setMinimumWidth(std::min(box->minimumWidth(), width));
        box->resize(width, box->height());
    }
    // The right edge stays put: from 100 to 129 with a need of 50, the button starts at 129 - 50 +
    // 1 = 80.
    setGeometry(r.right() - need + 1, r.y(), need, r.height());
}

void TSpeedButtonEx::SetOwnedPara(std::shared_ptr<TSinglePara> para)
{
    // The button shares ownership, and Para is a plain pointer to the same object, valid while
    // m_ownedPara holds it. An empty pointer sets Para to null.
    m_ownedPara = std::move(para);
    Para = m_ownedPara.get();
}

// Puts caption, box and an optional button into a new row widget, which becomes their parent and
// belongs to the parent given. Caption and box must not be null.
QWidget *FieldLine(QWidget *parent, const QRect &r, QWidget *caption, QWidget *box, QWidget *button)
{
    auto *line = new QWidget(parent);
    line->setGeometry(r);
    auto *h = new QHBoxLayout(line);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    caption->setParent(line);
    h->addWidget(caption);
    // Read before the box joins the layout, which may resize it. The drawn width becomes the
    // maximum and three quarters of it the minimum: a box of 120 px may shrink to 90.
    const int w = box->width();
    box->setParent(line);
    box->setMinimumWidth(w * 3 / 4);
    box->setMaximumWidth(w);
    box->setSizePolicy(QSizePolicy::Expanding, box->sizePolicy().verticalPolicy());
    h->addWidget(box, 1);
    if (button) {
        button->setParent(line);
        // The button keeps its drawn size, so a tight row takes the room from the box.
        button->setFixedSize(button->size());
        // A hidden button keeps its place: the boxes of the rows stay in line.
        QSizePolicy keep = button->sizePolicy();
        keep.setRetainSizeWhenHidden(true);
        button->setSizePolicy(keep);
        h->addWidget(button);
    }
    return line;
}

namespace {

// Width of the box around its text: frame, arrow and the label's inset.
int ComboChrome(const QComboBox *box)
{
    // Asks the style for the text field of an imagined box 400 px wide; what is missing from 400
    // is the frame and arrow. A field of 370 gives 30, plus 2 for a label or 4 for a line edit.
    // The box's present width plays no part.
    QStyleOptionComboBox opt;
    opt.initFrom(box);
    opt.rect.setWidth(400);
    opt.editable = box->isEditable();
    opt.frame = box->hasFrame();
    opt.subControls = QStyle::SC_All;
    const QRect field = box->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, box);
    // A label is drawn 1 px inside the field; a line edit keeps 2 px a side.
    return 400 - field.width() + (box->isEditable() ? 4 : 2);
}


// The width the box needs to show its widest choice whole.
int ComboNeed(const QComboBox *box)
{
    const QFontMetrics fm = box->fontMetrics();
    // The text typed into an editable box need not be among its items, so it is measured
    // separately.
    int widest = box->isEditable() ? fm.horizontalAdvance(box->currentText()) : 0;
    for (int i = 0; i < box->count(); ++i)
        widest = std::max(widest, fm.horizontalAdvance(box->itemText(i)) +
                                      (box->itemIcon(i).isNull() ? 0 : box->iconSize().width() + 4));
    return ComboChrome(box) + widest;
}

// The width of a caption's text.
int TextNeed(const QWidget *caption)
{
    // A negative indent, Qt's default, means "not set" and counts as 0.
    if (auto *l = qobject_cast<const QLabel *>(caption))
        return l->fontMetrics().horizontalAdvance(l->text()) + 2 * l->margin() + std::max(l->indent(), 0);
    return caption->sizeHint().width();
}

// A box narrower than its widest choice shows its whole current text as its
// tool tip.
void UpdateComboTip(QComboBox *box)
{
    // TipFollowsText records that the tip was put there by this function, so a tip from elsewhere
    // is not wiped when the box is wide enough.
    const bool tip = ComboNeed(box) > box->width();
    if (tip)
        box->setToolTip(box->currentText());
    else if (box->property("TipFollowsText").toBool())
        box->setToolTip(QString());
    box->setProperty("TipFollowsText", tip);
}

// Works from the properties FitComboBox stored, which must have run first.
void RefitComboBox(QComboBox *box)
{
    const int need = ComboNeed(box);
    // The need is capped by the maximum, but the design width is the floor: with 100 and 160, a
    // need of 80 gives 100, 130 gives 130 and 200 gives 160.
    const int width = std::max(box->property("FitDesignWidth").toInt(),
                               std::min(need, box->property("FitMaxWidth").toInt()));
    // The limit is raised when too small and not lowered here. A placed box gets the full need as
    // its limit, because it may still grow to the left below.
    if (box->maximumWidth() < need)
        box->setMaximumWidth(std::max(width, box->property("FitInLayout").toBool() ? width : need));
    // A placed box takes the width; in a layout the box asks for it and the
    // layout gives what its row has.
    if (!box->property("FitInLayout").toBool()) {
        // Beyond maxWidth, the room the captions leave after their texts.
        const QRect design = box->property("FitDesignRect").toRect();
        int left = 0;
        const QVariantList captions = box->property("FitCaptions").toList();
        if (need > width && !captions.isEmpty()) {
            // Starts from the missing width and is cut down to what the tightest caption can
            // spare. With a need of 200 and a width of 160, 40 are missing; a caption drawn 120
            // wide with 80 px of text spares 120 - 80 - 4 = 36, so the box ends up 196 wide.
            left = need - width;
            for (const QVariant &v : captions) {
                auto *c = qobject_cast<QWidget *>(v.value<QObject *>());
                if (!c)
                    continue;
                const int drawn = c->property("FitDesignWidth").toInt();
                left = std::min(left, drawn - TextNeed(c) - 4);
            }
            // A caption with no room to spare makes the value negative, which would push the box
            // to the right.
            left = std::max(left, 0);
        }
        // Captions and box are set from their design sizes, not their present ones, so repeated
        // refits do not add up, and a smaller need gives the captions their width back.
        for (const QVariant &v : captions)
            if (auto *c = qobject_cast<QWidget *>(v.value<QObject *>()))
                c->resize(c->property("FitDesignWidth").toInt() - left, c->height());
        box->setMinimumWidth(width + left);
        box->setGeometry(design.x() - left, box->y(), width + left, box->height());
    }
    // The list as wide as its widest choice, scroll bar included.
    QAbstractItemView *view = box->view();
    int list = view->sizeHintForColumn(box->modelColumn()) + 2 * view->frameWidth();
    // The popup list has a scroll bar when it holds more items than it shows at once, and that
    // would cover the ends of the texts.
    if (box->count() > box->maxVisibleItems())
        list += view->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, view);
    view->setMinimumWidth(list);
    UpdateComboTip(box);
}

// Keeps the tool tip right when a layout resizes the box, and the fit
// when a new font (of the language shown) makes the texts wider.
class TComboTipFollower : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A resize updates the tip without refitting. RefitComboBox resizes the box itself, so
        // refitting here would call it from within its own work.
        if (event->type() == QEvent::Resize)
            UpdateComboTip(static_cast<QComboBox *>(watched));
        else if (event->type() == QEvent::FontChange)
            RefitComboBox(static_cast<QComboBox *>(watched));
        // False lets the box handle the event itself as well.
        return false;
    }
};

} // namespace

void FitComboBox(QComboBox *box, int maxWidth, const QList<QWidget *> &captions)
{
    // Must be read before FitMaxWidth is stored further down: its absence marks the first call,
    // and the filter and connections are made just that once.
    const bool first = !box->property("FitMaxWidth").isValid();
    // A placed box keeps its drawn width (up to maxWidth: it may have been
    // fitted to another row before) as the least; a box in a layout the
    // least width it had.
    QWidget *parent = box->parentWidget();
    const bool inLayout = parent && parent->layout() && LayoutHolds(parent->layout(), box);
    // A box drawn 150 wide with a maxWidth of 120 starts from 120. In a layout the floor is 0, so
    // the width follows the choices alone, up to maxWidth.
    const int floor = inLayout ? 0 : std::min(box->width(), maxWidth);
    if (!inLayout) {
        // An earlier fit may have left a minimum that would keep the box from shrinking back to
        // its floor.
        box->setMinimumWidth(0);
        box->resize(floor, box->height());
        box->setProperty("FitDesignRect", box->geometry());
        QVariantList list;
        for (QWidget *c : captions) {
            // Only a caption that ends before the box.
            if (c->parentWidget() != parent || c->geometry().right() >= box->x())
                continue;
            // RefitComboBox shortens captions from this width and restores them to it.
            c->setProperty("FitDesignWidth", c->width());
            list << QVariant::fromValue<QObject *>(c);
        }
        box->setProperty("FitCaptions", list);
    } else if (first) {
        // It asks for its widest choice, up to maxWidth, but may give up what
        // it could before.
        const int least =
            box->minimumWidth() > 0 ? box->minimumWidth() : std::min(box->minimumSizeHint().width(), maxWidth);
        // With this policy the size hint follows the widest item, so the layout knows what to
        // offer. It is pointless when the box cannot grow beyond its least width.
        if (maxWidth > least)
            box->setSizeAdjustPolicy(QComboBox::AdjustToContents);
        box->setMinimumWidth(least);
        box->setMaximumWidth(std::min(box->maximumWidth(), std::max(least, maxWidth)));
    }
    box->setProperty("FitInLayout", inLayout);
    box->setProperty("FitDesignWidth", floor);
    box->setProperty("FitMaxWidth", maxWidth);
    // Comes after the properties are stored, since it takes its figures from them.
    RefitComboBox(box);
    if (!first)
        return;
    // The box is the follower's parent and frees it at the end.
    box->installEventFilter(new TComboTipFollower(box));
    QObject::connect(box, &QComboBox::currentTextChanged, box, [box](const QString &text) {
        // Changes the tip when UpdateComboTip has set it; a box that shows its text whole is left
        // alone.
        if (box->property("TipFollowsText").toBool())
            box->setToolTip(text);
    });
    const auto refit = [box] { RefitComboBox(box); };
    // The connections go to the model the box has at its first fit. The box is their context
    // object, so they end with it even if the model lives on.
    QAbstractItemModel *model = box->model();
    QObject::connect(model, &QAbstractItemModel::rowsInserted, box, refit);
    QObject::connect(model, &QAbstractItemModel::rowsRemoved, box, refit);
    QObject::connect(model, &QAbstractItemModel::dataChanged, box, refit);
    QObject::connect(model, &QAbstractItemModel::modelReset, box, refit);
}

// Turns a text width into a box width: with 32 px around the text, 100 px of text need a box of
// 132.
int ComboBoxWidthFor(const QComboBox *box, int textWidth)
{
    return ComboChrome(box) + textWidth;
}

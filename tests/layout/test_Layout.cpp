// Every screen in the main window at the program's size (1024x738), a
// larger one (1400x900) and the window's least size, new and with its demo
// case (its fixture in tests/designfiles, opened through the screen's own
// open), and every dialog at its own size, in every language (one test per
// language). Every page of every notebook is looked at, the pages of
// notebooks on other notebooks' pages included. Problems:
// - a visible child outside its window or its parent;
// - a label's, button's or read-only box's text wider than its control; a
//   drop-down box's text (its current text, and every choice of a list that
//   cannot be typed in) wider than its text area unless the box's tool tip
//   follows its whole current text, and an open list narrower than its
//   widest choice;
// - a table cell or head whose text does not fit its column (spans and
//   wrapping counted);
// - a chart title, axis title or axis label shortened by the chart;
// - a text painted into a picture (widgets/UPictureText) shortened or cut
//   off by the picture's edge;
// - a unit a unit button can be switched to wider than the button;
// - a number box narrower than its widest expected value: the largest and
//   least input of its current unit for inputs, the shown value for results;
// - siblings that overlap, unless one carries the property "Stacked" (window
//   artwork, captions drawn on their pictures, alternatives of which only
//   one shows);
// - a caption whose font is set smaller than its parent's;
// - a wrapping label whose text does not fit its box (a word wider than
//   the box, or more lines than it is high);
// - a drop-down box showing its current text shortened (tool tip or not)
//   where its row has the room to show it whole;
// - a table with its scroll bar switched off that cuts rows or columns, and
//   a table that shows its columns only in part at the program's size or
//   larger;
// - a picture larger than its box or cut by its parents;
// - a control that cannot be reached: outside the scrolled content of its
//   scroll box, or beyond a scroll box that does not scroll that way;
// - a button that ends a page (Next, Cancel, Save...) not wholly in view.
//
// On a scaled display (QT_SCALE_FACTOR, the CTest runs LayoutAtScale*) the
// main window is shown at the size of its screen and the same problems are
// looked for.
//
// Problems still open are listed in known_layout_failures.txt beside this
// file, one "<language> <form> <control> <kind>" a line; a language's test
// fails on a problem of its language that is not listed and on a listed one
// that is gone. With CRV_LAYOUT_WRITE_KNOWN=1 each language's test rewrites
// its own lines. CRV_LAYOUT_VERBOSE=1 tells where each problem was seen.
#include "DesignFixture.h"
#include "ProgramFolderFixture.h"
#include "UAbsConInput_Ver2.h"
#include "UAllSetting.h"
#include "UComponentUnit.h"
#include "UCylSelect_Ver2.h"
#include "UDesignFile.h"
#include "UDesignFileUi.h"
#include "UEndRow.h"
#include "UFrmAgreement.h"
#include "UFrmAgreement_Japen.h"
#include "UFrmBranch.h"
#include "UFrmCalState.h"
#include "UFrmCharacterChange.h"
#include "UFrmCommFittings.h"
#include "UFrmCommFittings_Ver2.h"
#include "UFrmExplain.h"
#include "UFrmInterStop.h"
#include "UFrmMainShell.h"
#include "UFrmModelSelect.h"
#include "UFrmMomentCal_Ver2.h"
#include "UFrmPrintAgree.h"
#include "UFrmRotateSelect.h"
#include "UFrmSelectDir.h"
#include "UFrmSetProxy.h"
#include "UFrmShockSelect.h"
#include "UFrmStandardCharaSimple.h"
#include "UIniFile.h"
#include "UNumberText.h"
#include "UOtherModel_Ver2.h"
#include "UPictureText.h"
#include "UUnitAdd.h"
#include "UUnitManager.h"
#include "UXMLLan.h"
#include "u_frmFirstSet.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

// Made in LayoutManifold.cpp.
QWidget *NewManifoldScreen(QWidget *host);
QWidget *NewManifoldCopy();
QWidget *NewInputNum();
bool OpenManifoldCase(QWidget *screen, const QString &file, QStringList &messages);

namespace {

QString KnownListPath() { return QStringLiteral(CRV_SOURCE_DIR "/tests/layout/known_layout_failures.txt"); }

// A widget's name for the list: its object name, or its class under the
// nearest named ancestor.
QString NameOf(const QWidget *w)
{
    if (!w->objectName().isEmpty())
        return w->objectName();
    QString path = QString::fromLatin1(w->metaObject()->className());
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (!p->objectName().isEmpty())
            return p->objectName() + QLatin1Char('/') + path;
    return path;
}

// Inside a scroll box's scrolled content a widget may lie outside the window.
bool InScrolledContent(const QWidget *w, const QWidget *window)
{
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (auto *area = qobject_cast<const QAbstractScrollArea *>(p->parentWidget()); area && area->viewport() == p)
            return true;
    return false;
}

int TextWidth(const QFontMetrics &fm, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

// The text a control shows and the room it has, or an empty text.
QPair<QString, int> ShownText(const QWidget *w)
{
    if (auto *l = qobject_cast<const QLabel *>(w)) {
        if (l->wordWrap() || l->text().isEmpty() || !l->pixmap().isNull())
            return {};
        QString text = l->text();
        if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
            QTextDocument doc;
            doc.setHtml(text);
            text = doc.toPlainText();
        }
        int room = l->contentsRect().width() - 2 * l->margin();
        if (l->indent() > 0)
            room -= l->indent();
        return {text, room};
    }
    if (auto *b = qobject_cast<const TSkinButton *>(w)) {
        if (b->Caption().isEmpty() || b->SkinButtonStyle() != sbsBtn)
            return {};
        return {b->Caption(), b->HavePicture() ? b->width() - b->Picture().width() - 10 : b->width()};
    }
    if (qobject_cast<const QRadioButton *>(w) || qobject_cast<const QCheckBox *>(w)) {
        auto *b = static_cast<const QAbstractButton *>(w);
        if (b->text().isEmpty())
            return {};
        // The indicator and its gap come before the text.
        const int indicator = b->sizeHint().width() - TextWidth(b->fontMetrics(), QString(b->text()).remove('&'));
        return {QString(b->text()).remove('&'), b->width() - indicator};
    }
    // Unit buttons draw a caption wider than themselves shortened, with the
    // whole caption as tool tip.
    if (qobject_cast<const TSpeedButtonEx *>(w))
        return {};
    if (auto *b = qobject_cast<const QToolButton *>(w)) {
        if (b->text().isEmpty() || b->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return {};
        return {QString(b->text()).remove('&'), b->width() - 6};
    }
    if (auto *b = qobject_cast<const QPushButton *>(w)) {
        if (b->text().isEmpty())
            return {};
        return {QString(b->text()).remove('&'), b->width() - 6};
    }
    // A read-only box shows a value the user cannot scroll through by typing.
    if (auto *le = qobject_cast<const QLineEdit *>(w); le && le->isReadOnly() && !le->text().isEmpty()) {
        const QMargins m = le->textMargins();
        return {le->displayText(), le->contentsRect().width() - m.left() - m.right() - 4};
    }
    return {};
}

// Room for a text in a drop-down box: its edit field, less the line edit's
// margins when it can be typed in, less an item's icon.
int ComboRoom(const QComboBox *cb, int index)
{
    if (const QLineEdit *le = cb->lineEdit()) {
        const QMargins m = le->textMargins();
        return le->contentsRect().width() - m.left() - m.right() - 4;   // QLineEdit's own margin of 2
    }
    QStyleOptionComboBox opt;
    opt.initFrom(cb);
    opt.editable = false;
    opt.frame = cb->hasFrame();
    opt.subControls = QStyle::SC_All;
    const QRect field = cb->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, cb);
    int room = field.width() - 2;   // the label is drawn 1 px inside the field
    if (index >= 0 && !cb->itemIcon(index).isNull())
        room -= cb->iconSize().width() + 4;
    return room;
}

bool Verbose() { return qEnvironmentVariableIsSet("CRV_LAYOUT_VERBOSE"); }

// What one look at a window finds: problems named "<prefix><control>
// <kind>"; where tells the verbose output the size and case.
struct TLook
{
    QString Prefix;        // "<language> <form> "
    QString Where;         // "1024x738 demo"
    bool Lists = true;     // open every drop-down list
    // The window at the program's size or larger: every table shows its
    // columns whole.
    bool Roomy = false;
    // A large window (1400x900 or so): every code table shows all its rows.
    bool Large = false;
    // The outermost window, whose scroll boxes bring a control into view
    // (the window looked at when null).
    const QWidget *Top = nullptr;
    QSet<QString> *Problems = nullptr;
    void Add(const QWidget *w, const QString &kind, const QString &detail = QString()) const
    {
        Add(NameOf(w), kind, detail);
    }
    void Add(const QString &control, const QString &kind, const QString &detail = QString()) const
    {
        const QString problem = Prefix + control + QLatin1Char(' ') + kind;
        if (Verbose() && !Problems->contains(problem))
            qInfo("%s [%s] %s", qPrintable(problem), qPrintable(Where), qPrintable(detail));
        Problems->insert(problem);
    }
};

QString Measure(const QString &text, int need, int room)
{
    return QStringLiteral("\"%1\" %2 > %3").arg(text).arg(need).arg(room);
}

// Whether a box could be wider by more on its row: widened to the right or
// to the left it stays inside its parent and meets no sibling it does not
// meet already.
bool RowHasRoom(const QWidget *box, int more)
{
    const QWidget *parent = box->parentWidget();
    if (!parent || box->maximumWidth() < box->width() + more)
        return false;
    const QRect at = box->geometry();
    for (const QRect &wider : {at.adjusted(0, 0, more, 0), at.adjusted(-more, 0, 0, 0)}) {
        if (!parent->rect().contains(wider))
            continue;
        bool free = true;
        for (const QObject *o : parent->children()) {
            auto *w = qobject_cast<const QWidget *>(o);
            if (!w || w == box || w->isWindow() || !w->isVisibleTo(parent) || w->property("Stacked").toBool() ||
                w->geometry().isEmpty() || w->geometry().intersects(at))
                continue;
            if (w->geometry().intersects(wider))
                free = false;
        }
        if (free)
            return true;
    }
    return false;
}

// A drop-down box's cut texts and a list narrower than its widest choice.
void InspectCombo(QComboBox *cb, const TLook &look)
{
    const QFontMetrics fm = cb->fontMetrics();
    // A box that cannot be widened shows its text shortened and keeps the
    // whole current text as its tool tip.
    const bool tipFollows = cb->property("TipFollowsText").toBool() && cb->toolTip() == cb->currentText();
    const int need = TextWidth(fm, cb->currentText()), room = ComboRoom(cb, cb->currentIndex());
    if (!cb->currentText().isEmpty() && need > room && (!tipFollows || RowHasRoom(cb, need - room)))
        look.Add(cb, QStringLiteral("text cut"),
                 Measure(cb->currentText(), need, room) + (tipFollows ? QStringLiteral(" (row has room)") : QString()));
    if (!cb->isEditable() && !tipFollows)
        for (int i = 0; i < cb->count(); ++i)
            if (TextWidth(fm, cb->itemText(i)) > ComboRoom(cb, i)) {
                look.Add(cb, QStringLiteral("choice cut"),
                         Measure(cb->itemText(i), TextWidth(fm, cb->itemText(i)), ComboRoom(cb, i)));
                break;
            }
    if (cb->count() == 0 || !look.Lists)
        return;
    // The list as it opens.
    cb->showPopup();
    QApplication::processEvents();
    QAbstractItemView *view = cb->view();
    const int widest = view->sizeHintForColumn(cb->modelColumn());
    if (view->isVisible() && view->viewport()->width() < widest)
        look.Add(cb, QStringLiteral("list narrow"));
    else if (!view->isVisible())
        look.Add(cb, QStringLiteral("list does not open"));
    cb->hidePopup();
    QApplication::processEvents();
}

// Whether text fits a room of width x height in font fm: on one line, or
// broken at the places the text allows when wrap is on.
bool TextFits(const QFontMetrics &fm, const QString &text, int width, int height, bool wrap)
{
    if (width <= 0)
        return false;
    if (!wrap) {
        const int lines = int(text.count(QLatin1Char('\n'))) + 1;
        return TextWidth(fm, text) <= width && (lines == 1 || lines * fm.lineSpacing() <= height);
    }
    const QRect need = fm.boundingRect(QRect(0, 0, width, 100000), Qt::TextWordWrap, text);
    return need.width() <= width && need.height() <= height;
}

// Every cell and head of a table: a span's cells together, a wrapping
// table's texts over their lines.
void InspectTable(QTableView *g, const TLook &look)
{
    QAbstractItemModel *m = g->model();
    if (!m)
        return;
    const int margin = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1);
    QSet<QPair<int, int>> covered;
    bool cellCut = false;
    for (int r = 0; r < m->rowCount() && !cellCut; ++r) {
        if (g->isRowHidden(r))
            continue;
        for (int c = 0; c < m->columnCount(); ++c) {
            if (g->isColumnHidden(c) || covered.contains({r, c}))
                continue;
            const int rows = std::max(1, g->rowSpan(r, c)), cols = std::max(1, g->columnSpan(r, c));
            int width = 0, height = 0;
            for (int k = 0; k < cols; ++k)
                if (!g->isColumnHidden(c + k))
                    width += g->columnWidth(c + k);
            for (int k = 0; k < rows; ++k)
                if (!g->isRowHidden(r + k))
                    height += g->rowHeight(r + k);
            for (int i = 0; i < rows; ++i)
                for (int k = 0; k < cols; ++k)
                    covered.insert({r + i, c + k});
            const QModelIndex index = m->index(r, c);
            const QString text = index.data(Qt::DisplayRole).toString();
            // A tool tip holding the whole text does not make the cell whole.
            if (text.isEmpty())
                continue;
            const QVariant font = index.data(Qt::FontRole);
            const QFontMetrics fm(font.isValid() ? font.value<QFont>() : g->font());
            int room = width - margin;
            if (!index.data(Qt::DecorationRole).isNull())
                room -= g->iconSize().isValid() ? g->iconSize().width() + 4 : 20;
            if (index.data(Qt::CheckStateRole).isValid())
                room -= 20;
            if (!TextFits(fm, text, room, height - 2, g->wordWrap())) {
                look.Add(g, QStringLiteral("cell cut"),
                         QStringLiteral("row %1 column %2 ").arg(r).arg(c) + Measure(text, TextWidth(fm, text), room));
                cellCut = true;
                break;
            }
        }
    }
    // Rows or columns beyond a table that cannot scroll to them; columns
    // shown in part when the window has room.
    const QWidget *port = g->viewport();
    // A code table (its cells kept whole) shows every row too: its rows are
    // the few choices of a circuit.
    const bool codes = g->property("crvCellsKeptWhole").toBool() && look.Large;
    if ((g->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff || codes) &&
        g->verticalHeader()->length() > port->height() + 1)
        look.Add(g, QStringLiteral("rows cut"),
                 QStringLiteral("%1 > %2").arg(g->verticalHeader()->length()).arg(port->height()));
    // A column reaching past the table's right edge with a text in it.
    for (int c = 0; c < m->columnCount(); ++c) {
        QHeaderView *h = g->horizontalHeader();
        const int end = h->sectionPosition(c) + h->sectionSize(c);
        // A table with the property "ScrollsAcross" follows a picture's
        // columns on purpose, the reason beside it.
        if (g->isColumnHidden(c) || end <= port->width() + 1 ||
            (g->horizontalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
             (!look.Roomy || g->property("ScrollsAcross").toBool())))
            continue;
        bool text = !m->headerData(c, Qt::Horizontal).toString().isEmpty() && h->isVisibleTo(g);
        for (int r = 0; r < m->rowCount() && !text; ++r)
            text = !g->isRowHidden(r) && !m->index(r, c).data().toString().isEmpty();
        if (text) {
            look.Add(g, QStringLiteral("columns cut"),
                     QStringLiteral("column %1 ends at %2 > %3").arg(c).arg(end).arg(port->width()));
            break;
        }
    }
    for (QHeaderView *h : {g->horizontalHeader(), g->verticalHeader()}) {
        if (!h || !h->isVisibleTo(g))
            continue;
        const int headMargin = 2 * g->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, h);
        const int count = h->orientation() == Qt::Horizontal ? m->columnCount() : m->rowCount();
        for (int i = 0; i < count; ++i) {
            if (h->isSectionHidden(i) || h->sectionSize(i) <= 0)
                continue;
            const QString text = m->headerData(i, h->orientation(), Qt::DisplayRole).toString();
            if (text.isEmpty())
                continue;
            const QVariant font = m->headerData(i, h->orientation(), Qt::FontRole);
            const QFontMetrics fm(font.isValid() ? font.value<QFont>() : h->font());
            const QVariant align = m->headerData(i, h->orientation(), Qt::TextAlignmentRole);
            const int alignment = align.isValid() ? align.toInt() : int(h->defaultAlignment());
            const bool horizontal = h->orientation() == Qt::Horizontal;
            const int width = (horizontal ? h->sectionSize(i) : h->width()) - headMargin;
            const int height = horizontal ? h->height() : h->sectionSize(i);
            if (!TextFits(fm, text, width, height, alignment & Qt::TextWordWrap)) {
                look.Add(g, QStringLiteral("head cut"), Measure(text, TextWidth(fm, text), width));
                break;
            }
        }
    }
}

// Titles, axis titles and axis labels the chart had to shorten ("...").
void InspectChart(QChartView *view, const TLook &look)
{
    QChart *chart = view->chart();
    if (!chart || !view->scene())
        return;
    const auto plain = [](const QString &t) {
        QTextDocument doc;
        doc.setHtml(t);
        return doc.toPlainText();
    };
    for (QGraphicsItem *item : view->scene()->items()) {
        auto *text = dynamic_cast<QGraphicsTextItem *>(item);
        if (!text || !text->isVisible())
            continue;
        const QString shown = text->toPlainText();
        if (!shown.endsWith(QLatin1String("...")) && !shown.endsWith(QChar(0x2026)))
            continue;
        QString start = shown;
        while (start.endsWith(QLatin1Char('.')) || start.endsWith(QChar(0x2026)))
            start.chop(1);
        const QString title = plain(chart->title());
        if (!title.endsWith(QLatin1String("...")) && title.startsWith(start) && !title.isEmpty()) {
            look.Add(view, QStringLiteral("title cut"), shown);
            continue;
        }
        bool axisTitle = false;
        for (QAbstractAxis *axis : chart->axes())
            if (axis->isTitleVisible() && !axis->titleText().isEmpty() && plain(axis->titleText()).startsWith(start))
                axisTitle = true;
        look.Add(view, axisTitle ? QStringLiteral("axis title cut") : QStringLiteral("axis labels cut"), shown);
    }
}

// The room a widget's visible part leaves: its rectangle cut by each
// ancestor's up to window, in the widget's coordinates.
QRect VisiblePart(const QWidget *w, const QWidget *window)
{
    QRect r = w->rect();
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget()) {
        r &= QRect(w->mapFrom(p, QPoint(0, 0)), p->size());
        if (p == window)
            break;
    }
    return r;
}

// Texts drawn into a picture: whole, and inside what shows of the picture.
void InspectPictureTexts(const QWidget *w, const QWidget *window, const TLook &look)
{
    const TPictureTexts texts = PictureTextsOf(w);
    if (texts.isEmpty())
        return;
    QPoint offset;
    if (auto *l = qobject_cast<const QLabel *>(w); l && !l->pixmap().isNull())
        offset = QStyle::alignedRect(l->layoutDirection(), l->alignment(), l->pixmap().deviceIndependentSize().toSize(),
                                     l->contentsRect())
                     .topLeft();
    // Inside a scroll box, what the box can scroll to.
    const QWidget *upTo = window;
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (auto *area = qobject_cast<const QAbstractScrollArea *>(p->parentWidget()); area && area->viewport() == p) {
            upTo = w == p ? w : nullptr;
            for (const QWidget *c = w; c && c->parentWidget(); c = c->parentWidget())
                if (c->parentWidget() == p)
                    upTo = c;
            break;
        }
    const QRect shown = VisiblePart(w, upTo ? upTo : window);
    for (const TPictureText &t : texts) {
        if (t.Text.isEmpty())
            continue;
        const QRect at = t.Room.translated(offset);
        if (t.Needed > t.Room.width())
            look.Add(w, QStringLiteral("picture text cut"), Measure(t.Text, t.Needed, t.Room.width()));
        else if (!shown.contains(QRect(at.x() + (at.width() - t.Needed) / 2, at.y(), t.Needed, at.height())))
            look.Add(w, QStringLiteral("picture text outside"),
                     QStringLiteral("\"%1\" at %2,%3 %4x%5, shown %6,%7 %8x%9")
                         .arg(t.Text)
                         .arg(at.x())
                         .arg(at.y())
                         .arg(t.Needed)
                         .arg(at.height())
                         .arg(shown.x())
                         .arg(shown.y())
                         .arg(shown.width())
                         .arg(shown.height()));
    }
}

// The room for a number in an input or result control; -1 for no room
// known.
int NumberRoom(const QWidget *control)
{
    if (auto *cb = qobject_cast<const QComboBox *>(control))
        return ComboRoom(cb, -1);
    if (auto *le = qobject_cast<const QLineEdit *>(control)) {
        const QMargins m = le->textMargins();
        return le->contentsRect().width() - m.left() - m.right() - 4;
    }
    if (auto *l = qobject_cast<const QLabel *>(control))
        return l->contentsRect().width() - 2 * l->margin();
    return -1;
}

// Every unit a unit button can show, and its box at its widest value.
void InspectUnitButton(TSpeedButtonEx *b, const QWidget *window, const TLook &look)
{
    const TUnitManager *manager = units();
    const int room = b->width() - 6;
    QStringList captions;
    if (b->Para && manager)
        for (const TSinglePop &pop : b->Para->Units)
            captions << manager->UnitCaption(pop, lan());
    else
        captions = b->Items;
    captions << b->text();
    for (const QString &c : captions)
        if (!c.isEmpty() && TextWidth(b->fontMetrics(), c) > room) {
            look.Add(b, QStringLiteral("unit cut"), Measure(c, TextWidth(b->fontMetrics(), c), room));
            break;
        }
    const auto shown = [window](const QWidget *w) { return w && w->isVisibleTo(window) && !w->isWindow(); };
    if (shown(b->InputControl) && manager) {
        QWidget *input = b->InputControl;
        const int boxRoom = NumberRoom(input);
        const TSinglePop *pop = manager->CurrentUnit(b);
        QStringList values;
        if (pop)
            values << FloatToStrF(pop->InputMax, ffFixed, 8, pop->Avail_DecPoint)
                   << FloatToStrF(pop->InputMin, ffFixed, 8, pop->Avail_DecPoint);
        for (const QString &v : values)
            if (boxRoom >= 0 && TextWidth(input->fontMetrics(), v) > boxRoom) {
                look.Add(input, QStringLiteral("number cut"), Measure(v, TextWidth(input->fontMetrics(), v), boxRoom));
                break;
            }
    }
    if (shown(b->ResultControl)) {
        QWidget *result = b->ResultControl;
        const QString v = ControlText(result);
        const int boxRoom = NumberRoom(result);
        if (!v.isEmpty() && boxRoom >= 0 && TextWidth(result->fontMetrics(), v) > boxRoom)
            look.Add(result, QStringLiteral("number cut"), Measure(v, TextWidth(result->fontMetrics(), v), boxRoom));
    }
}

// Children whose overlap is no fault: the insides of Qt's compound
// controls.
bool IsCompound(const QWidget *w)
{
    return qobject_cast<const QAbstractScrollArea *>(w) || qobject_cast<const QComboBox *>(w) ||
           qobject_cast<const QTabWidget *>(w) || qobject_cast<const QAbstractButton *>(w) ||
           qobject_cast<const QLineEdit *>(w) || qobject_cast<const QAbstractSpinBox *>(w) ||
           qobject_cast<const QTabBar *>(w);
}

bool IsStacked(const QWidget *w) { return w->property("Stacked").toBool(); }

// A part of one of Qt's compound controls (a table's editor, a box's list).
bool IsInsideCompound(const QWidget *w, const QWidget *window)
{
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QComboBox *>(p) || qobject_cast<const QAbstractItemView *>(p) ||
            qobject_cast<const QAbstractSpinBox *>(p))
            return true;
    return false;
}

// Visible siblings under parent that overlap, neither stacked on purpose.
void InspectOverlaps(const QWidget *parent, const QWidget *window, const TLook &look)
{
    if (IsCompound(parent))
        return;
    QList<const QWidget *> shown;
    for (const QObject *o : parent->children()) {
        auto *w = qobject_cast<const QWidget *>(o);
        if (w && !w->isWindow() && w->isVisibleTo(window) && !w->geometry().isEmpty() &&
            !w->objectName().startsWith(QLatin1String("qt_")) && !IsStacked(w))
            shown << w;
    }
    for (qsizetype i = 0; i < shown.size(); ++i)
        for (qsizetype k = i + 1; k < shown.size(); ++k)
            if (shown[i]->geometry().intersects(shown[k]->geometry())) {
                QString a = NameOf(shown[i]), b = NameOf(shown[k]);
                if (b < a)
                    std::swap(a, b);
                const QRect both = shown[i]->geometry() & shown[k]->geometry();
                look.Add(a, QStringLiteral("overlaps ") + b,
                         QStringLiteral("%1x%2 at %3,%4").arg(both.width()).arg(both.height()).arg(both.x()).arg(both.y()));
            }
}

// A caption whose font was set smaller than its parent's.
void InspectFont(const QWidget *w, const TLook &look)
{
    if (!w->testAttribute(Qt::WA_SetFont) || !w->parentWidget())
        return;
    if (!qobject_cast<const QLabel *>(w) && !qobject_cast<const QAbstractButton *>(w) &&
        !qobject_cast<const TSkinButton *>(w))
        return;
    if (ControlText(w).isEmpty())
        return;
    const int own = QFontInfo(w->font()).pixelSize(), parent = QFontInfo(w->parentWidget()->font()).pixelSize();
    if (own < parent)
        look.Add(w, QStringLiteral("smaller font"), QStringLiteral("%1 px < %2 px").arg(own).arg(parent));
}

// A wrapping label's text over its lines in its box.
void InspectWrappedLabel(const QLabel *l, const TLook &look)
{
    if (!l->wordWrap() || l->text().isEmpty() || !l->pixmap().isNull())
        return;
    QString text = l->text();
    if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
        QTextDocument doc;
        doc.setHtml(text);
        text = doc.toPlainText();
    }
    const QRect room = l->contentsRect().adjusted(l->margin(), l->margin(), -l->margin(), -l->margin());
    if (!TextFits(l->fontMetrics(), text, room.width() - std::max(l->indent(), 0), room.height(), true))
        look.Add(l, QStringLiteral("cut"),
                 QStringLiteral("wrapped ") + Measure(text, TextWidth(l->fontMetrics(), text), room.width()) +
                     QStringLiteral(" in %1 px high").arg(room.height()));
}

// A picture on a label: inside its box and inside what shows of the box.
void InspectPicture(const QLabel *l, const QWidget *window, const TLook &look)
{
    if (l->pixmap().isNull() || l->hasScaledContents())
        return;
    const QSize size = l->pixmap().deviceIndependentSize().toSize();
    const QRect at = QStyle::alignedRect(l->layoutDirection(), l->alignment(), size, l->contentsRect());
    const auto detail = [&](const QRect &in) {
        return QStringLiteral("%1x%2 at %3,%4 in %5x%6 at %7,%8")
            .arg(at.width())
            .arg(at.height())
            .arg(at.x())
            .arg(at.y())
            .arg(in.width())
            .arg(in.height())
            .arg(in.x())
            .arg(in.y());
    };
    // The box's frame drawn over the picture's outer pixels is no cut.
    const int frame = std::max(1, l->frameWidth());
    const QRect inner = at.adjusted(frame + 1, frame + 1, -frame - 1, -frame - 1);
    if (!l->contentsRect().contains(inner))
        look.Add(l, QStringLiteral("picture cut"), detail(l->contentsRect()));
    else if (!InScrolledContent(l, window) && !VisiblePart(l, window).contains(inner))
        look.Add(l, QStringLiteral("picture cut"), detail(VisiblePart(l, window)));
}

// A control that cannot be brought into view: each scroll box between it
// and the top window must hold it inside its scrolled content and scroll
// far enough to show it.
void InspectReach(const QWidget *w, const QWidget *window, const TLook &look)
{
    if (!qobject_cast<const QAbstractButton *>(w) && !qobject_cast<const TSkinButton *>(w) &&
        !qobject_cast<const QComboBox *>(w) && !qobject_cast<const QLineEdit *>(w) &&
        !qobject_cast<const QAbstractItemView *>(w))
        return;
    if (w->objectName().startsWith(QLatin1String("qt_")) || IsInsideCompound(w, window))
        return;
    const QWidget *top = look.Top ? look.Top : window;
    // What must come into view: the control, then the scroll box it is in.
    const QWidget *subject = w;
    for (const QWidget *p = w->parentWidget(); p && p != top; p = p->parentWidget()) {
        auto *area = qobject_cast<const QAbstractScrollArea *>(p->parentWidget());
        if (!area || area->viewport() != p)
            continue;
        auto *scroll = qobject_cast<const QScrollArea *>(area);
        const QWidget *content = scroll ? scroll->widget() : nullptr;
        if (!content || !content->isAncestorOf(subject))
            continue;
        const QRect r(subject->mapTo(content, QPoint(0, 0)), subject->size());
        subject = area;
        const QSize port = p->size();
        const auto reaches = [](int end, int portLength, Qt::ScrollBarPolicy policy, const QScrollBar *bar) {
            return end <= portLength || (policy != Qt::ScrollBarAlwaysOff && bar->maximum() >= end - portLength);
        };
        if (!content->rect().contains(r) ||
            !reaches(r.right() + 1, port.width(), area->horizontalScrollBarPolicy(), area->horizontalScrollBar()) ||
            !reaches(r.bottom() + 1, port.height(), area->verticalScrollBarPolicy(), area->verticalScrollBar())) {
            look.Add(w, QStringLiteral("out of reach"),
                     QStringLiteral("at %1,%2 %3x%4 in %5 (%6x%7, shown %8x%9)")
                         .arg(r.x())
                         .arg(r.y())
                         .arg(r.width())
                         .arg(r.height())
                         .arg(NameOf(area))
                         .arg(content->width())
                         .arg(content->height())
                         .arg(port.width())
                         .arg(port.height()));
            return;
        }
    }
}

// A shown widget that paints over part of w: one stacked above w or above
// one of its parents (a later sibling) that fills its background or is a
// button; null when none does.
const QWidget *CoveredBy(const QWidget *w, const QWidget *window)
{
    const QRect at(w->mapTo(window, QPoint(0, 0)), w->size());
    for (const QWidget *c = w; c && c != window && c->parentWidget(); c = c->parentWidget()) {
        const QObjectList &kids = c->parentWidget()->children();
        for (qsizetype i = kids.indexOf(const_cast<QWidget *>(c)) + 1; i < kids.size(); ++i) {
            auto *o = qobject_cast<const QWidget *>(kids[i]);
            if (!o || o->isWindow() || !o->isVisibleTo(window) || o->size().isEmpty() ||
                !(o->autoFillBackground() || qobject_cast<const QAbstractButton *>(o) ||
                  qobject_cast<const TSkinButton *>(o)))
                continue;
            // Alternatives of which only one shows are stacked on purpose;
            // an end row's band and a moved end row are stacked by the pin.
            if (IsStacked(o) && o->objectName() != QLatin1String("EndRowBand") && !o->property("EndRowStacked").toBool())
                continue;
            if (QRect(o->mapTo(window, QPoint(0, 0)), o->size()).intersects(at))
                return o;
        }
    }
    return nullptr;
}

// A button that ends a page (Next, Cancel, Back, Save, Print, New,
// History, Close: by its name) inside the main window: drawn in the lowest
// quarter of the main window's page, wholly in view however far its page
// scrolls; marked as an end row or so drawn, nothing drawn over it.
void InspectEndButton(const QWidget *w, const TLook &look)
{
    static const QRegularExpression endName(QStringLiteral(
        "^(sbk?|skb|Sb|Skb|[Bb]tn)[A-Za-z0-9]*?(Next|Cancel|Cancle|Return|Back|Save|Print|New|History|Close|Exit)"));
    if (!look.Top || (!qobject_cast<const TSkinButton *>(w) && !qobject_cast<const QPushButton *>(w)) ||
        !endName.match(w->objectName()).hasMatch() || !w->isVisibleTo(look.Top) || w->size().isEmpty())
        return;
    // Where it is drawn on its page (the main window's notebook page),
    // before any move that keeps it in view.
    int bottom = w->height();
    const QWidget *page = w;
    for (; page->parentWidget() && page->parentWidget()->objectName() != QLatin1String("nbMainShell");
         page = page->parentWidget())
        bottom += page->y() - EndRowShift(page).y();
    const bool lowest = bottom >= page->height() * 3 / 4;
    if (!lowest && !IsEndRow(w))
        return;
    const QRect shown = VisiblePart(w, look.Top);
    if (const QWidget *cover = CoveredBy(w, look.Top))
        look.Add(w, QStringLiteral("end button covered"), NameOf(cover));
    // A row higher up keeps in view while its panel shows.
    else if (lowest && shown != w->rect())
        look.Add(w, QStringLiteral("end button out of view"),
                 QStringLiteral("%1x%2 shown of %3x%4 at %5,%6")
                     .arg(shown.width())
                     .arg(shown.height())
                     .arg(w->width())
                     .arg(w->height())
                     .arg(w->mapTo(look.Top, QPoint(0, 0)).x())
                     .arg(w->mapTo(look.Top, QPoint(0, 0)).y()));
}

// The problems of the window as it is shown now.
void Inspect(QWidget *window, const TLook &look)
{
    const QRect bounds = window->rect();
    InspectOverlaps(window, window, look);
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window) || w->isWindow())
            continue;
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!InScrolledContent(w, window) && !r.isEmpty() && !bounds.contains(r))
            look.Add(w, QStringLiteral("outside"));
        // A child beyond its parent's edge is cut off even inside the window.
        else if (w->parentWidget() != window && !InScrolledContent(w, window) && !w->geometry().isEmpty() &&
                 !w->parentWidget()->rect().contains(w->geometry()))
            look.Add(w, QStringLiteral("outside its parent"),
                     QStringLiteral("at %1,%2 %3x%4 in %5x%6")
                         .arg(w->x())
                         .arg(w->y())
                         .arg(w->width())
                         .arg(w->height())
                         .arg(w->parentWidget()->width())
                         .arg(w->parentWidget()->height()));
        if (auto *cb = qobject_cast<QComboBox *>(w))
            InspectCombo(cb, look);
        const auto [text, room] = ShownText(w);
        if (!text.isEmpty() && TextWidth(w->fontMetrics(), text) > room)
            look.Add(w, QStringLiteral("cut"), Measure(text, TextWidth(w->fontMetrics(), text), room));
        if (auto *g = qobject_cast<QTableView *>(w))
            InspectTable(g, look);
        if (auto *chart = qobject_cast<QChartView *>(w))
            InspectChart(chart, look);
        if (auto *b = qobject_cast<TSpeedButtonEx *>(w))
            InspectUnitButton(b, window, look);
        if (auto *l = qobject_cast<QLabel *>(w)) {
            InspectWrappedLabel(l, look);
            InspectPicture(l, window, look);
        }
        InspectPictureTexts(w, window, look);
        InspectOverlaps(w, window, look);
        InspectFont(w, look);
        InspectReach(w, window, look);
        InspectEndButton(w, look);
    }
}

// The notebooks directly inside scope: no other notebook page lies between.
QList<QStackedWidget *> NotebooksIn(QWidget *scope)
{
    QList<QStackedWidget *> direct;
    for (QStackedWidget *stack : scope->findChildren<QStackedWidget *>()) {
        bool nested = false;
        for (QWidget *p = stack->parentWidget(); p && p != scope; p = p->parentWidget())
            if (qobject_cast<QStackedWidget *>(p))
                nested = true;
        if (!nested)
            direct << stack;
    }
    return direct;
}

// Shows one notebook page, through its tab control when it has one so that
// the tab bar follows.
void ShowPage(QStackedWidget *stack, int index)
{
    if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
        tabs->setCurrentIndex(index);
    else
        stack->setCurrentIndex(index);
    QApplication::processEvents();
}

// Shows each page of each notebook inside scope in turn, nested notebooks
// on every page of theirs included, calls look(page) for each page newly
// shown (page: the notebook's name and page number, joined by '-' for
// nested ones) and leaves every notebook on the page it was on.
void ForEachPageIn(QWidget *scope, const QString &path, const std::function<void(const QString &)> &look)
{
    for (QStackedWidget *stack : NotebooksIn(scope)) {
        const int was = stack->currentIndex();
        for (int i = 0; i < stack->count(); ++i) {
            const QString page = path + NameOf(stack) + QString::number(i);
            if (i != was) {
                ShowPage(stack, i);
                look(page);
            }
            ForEachPageIn(stack->widget(i), page + QLatin1Char('-'), look);
        }
        if (stack->currentIndex() != was)
            ShowPage(stack, was);
    }
}

// The same over the whole window; afterwards every notebook is put back on
// its page, outer ones first, since a screen may turn an inner notebook
// when an outer one changes page (a screen that keeps a notebook on one
// page keeps it there).
void ForEachPage(QWidget *window, const std::function<void(const QString &)> &look)
{
    QList<QPair<QStackedWidget *, int>> was;
    for (QStackedWidget *stack : window->findChildren<QStackedWidget *>())
        was << qMakePair(stack, stack->currentIndex());
    ForEachPageIn(window, QString(), look);
    for (auto [stack, index] : was)
        if (stack->currentIndex() != index)
            ShowPage(stack, index);
}

void InspectPages(QWidget *window, const TLook &look)
{
    Inspect(window, look);
    ForEachPage(window, [&](const QString &page) {
        TLook onPage = look;
        onPage.Where += QLatin1Char(' ') + page;
        Inspect(window, onPage);
    });
}

// Opens a design file on a screen through the screen's own open: the open
// dialog answers file, refusals go to messages.
using TOpenCase = std::function<bool(QWidget *screen, const QString &file, QStringList &messages)>;

TDesignFileUi OpenAnswering(const QString &file, QStringList &messages)
{
    TDesignFileUi ui;
    ui.AskOpenName = [file](const QString &) { return file; };
    ui.ShowMessage = [&messages](const QString &key) { messages << key; };
    return ui;
}

// The screen's open with its file-dialog hook answering file.
template <class TScreen>
TOpenCase OpenThrough(std::function<TDesignFileUi(QWidget *)> &hook, bool (TScreen::*open)())
{
    return [&hook, open](QWidget *screen, const QString &file, QStringList &messages) {
        const auto was = hook;
        hook = [&](QWidget *) { return OpenAnswering(file, messages); };
        auto *s = dynamic_cast<TScreen *>(screen);
        const bool opened = s && (s->*open)();
        hook = was;
        return opened;
    };
}

struct TFormCase
{
    const char *Name;
    bool Screen;   // on the work page; otherwise a dialog of its own
    std::function<QWidget *(QWidget *host)> Make;
    // A screen's main-window category (its tag there) and its demo case.
    int Tag = -1;
    const char *Demo = nullptr;       // fixture in tests/designfiles
    const char *Extension = nullptr;
    TOpenCase Open = nullptr;
};

class Layout : public ProgramFolderFixture
{
protected:
    Layout()
        : ProgramFolderFixture({QStringLiteral("libSirq.so"), QStringLiteral("libTolm1.so"),
                                QStringLiteral("libInertak.so")})
    {
    }
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        for (const QString &language : kLanguages)
            QFile::copy(QStringLiteral(CRV_BIN_DIR "/Language/%1.xml").arg(language),
                        dir.path() + QStringLiteral("/Language/%1.xml").arg(language));
        ctrl.StartNum = 1;   // not a first run: the main window asks nothing
        // A dialog that opens on its own while a form is looked at is closed.
        m_closer.setInterval(100);
        QObject::connect(&m_closer, &QTimer::timeout, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        m_closer.start();
    }
    void TearDown() override
    {
        m_closer.stop();
        // The inertia library writes the rotary case's list beside the
        // running test program.
        QFile::remove(QCoreApplication::applicationDirPath() + QStringLiteral("/Momenttemp.XML"));
        ProgramFolderFixture::TearDown();
    }
    // Each form in each language, shown at its size: look(language, form,
    // window, screen) with the window to look at (a screen's work page) and
    // the screen itself (null for a dialog).
    void ForEachShownForm(const QStringList &languages,
                          const std::function<void(const QString &, const TFormCase &, QWidget *, QWidget *)> &look);
    // The language of the program's texts, of the main window's controller too.
    void UseLanguage(const QString &language);
    QTimer m_closer;
};

QWidget *NewExplain(int mode)
{
    auto *d = new TFrmExplain;
    QWidget host;
    host.resize(1012, 685);
    TFrmRotateSelect screen(&host);
    d->Prepare(mode, screen);
    return d;
}

std::vector<TFormCase> Forms()
{
    return {
        {"FrmModelSelect", true, [](QWidget *h) -> QWidget * { return new TFrmModelSelect(h); }, 0,
         "wizard-selection.Mods.txt", ".Mods", OpenThrough(ModelSelectFileUi, &TFrmModelSelect::OpenSelectionFile)},
        {"FrmModelSelectCharacteristic", true, [](QWidget *h) -> QWidget * { return new TFrmModelSelect(h); }, 2,
         "wizard-characteristic.Charc.txt", ".Charc",
         OpenThrough(ModelSelectFileUi, &TFrmModelSelect::OpenCharacteristicFile)},
        {"FrmStandardCharaSimple", true, [](QWidget *h) -> QWidget * { return new TFrmStandardCharaSimple(h); }, 8,
         "simple.Sim.txt", ".Sim", OpenThrough(SimpleFileUi, &TFrmStandardCharaSimple::OpenSimpleFile)},
        {"FrmBranch", true, [](QWidget *h) -> QWidget * { return new TFrmBranch(h); }, 5, "branch.Bra.txt", ".Bra",
         [](QWidget *screen, const QString &file, QStringList &messages) {
             auto *s = qobject_cast<TFrmBranch *>(screen);
             return s && s->OpenBranchFile(OpenAnswering(file, messages));
         }},
        {"FrmInterStop", true, [](QWidget *h) -> QWidget * { return new TFrmInterStop(h); }, 4,
         "interstop.IntStop.txt", ".IntStop", OpenThrough(InterStopDesignFileUi, &TFrmInterStop::OpenInterStopFile)},
        {"FrmManifold", true, [](QWidget *h) { return NewManifoldScreen(h); }, 6, "manifold.Man.txt", ".Man",
         OpenManifoldCase},
        {"FrmRotateSelect", true, [](QWidget *h) -> QWidget * { return new TFrmRotateSelect(h); }, 1,
         "rotary.Rotd.txt", ".Rotd", OpenThrough(RotaryDesignFileUi, &TFrmRotateSelect::OpenRotaryFile)},
        {"FrmShockSelect", true, [](QWidget *h) -> QWidget * { return new TFrmShockSelect(h); }, 7, "shock.Abss.txt",
         ".Abss", OpenThrough(ShockDesignFileUi, &TFrmShockSelect::OpenShockFile)},
        {"FrmSetProxy", false, [](QWidget *) -> QWidget * { return new TFrmSetProxy; }},
        {"FrmAgreement", false, [](QWidget *) -> QWidget * { return new TFrmAgreement; }},
        {"FrmAgreement_Japen", false, [](QWidget *) -> QWidget * { return new TFrmAgreement_Japen; }},
        {"FrmPrintAgree", false, [](QWidget *) -> QWidget * { return new TFrmPrintAgree; }},
        {"frmFirstSet", false, [](QWidget *) -> QWidget * { return new TfrmFirstSet; }},
        {"FrmUnitAdd", false, [](QWidget *) -> QWidget * { return new TFrmUnitAdd; }},
        {"FrmAllSetting", false, [](QWidget *) -> QWidget * { return new TFrmAllSetting; }},
        {"FrmCalState", false, [](QWidget *) -> QWidget * { return new TFrmCalState; }},
        {"FrmInputNum", false, [](QWidget *) { return NewInputNum(); }},
        {"FrmManifoldCopy", false, [](QWidget *) { return NewManifoldCopy(); }},
        {"FrmSelectDir", false, [](QWidget *) -> QWidget * { return new TFrmSelectDir; }},
        {"FrmCommFittings_Ver2", false, [](QWidget *) -> QWidget * { return new TFrmCommFittings_Ver2; }},
        {"FrmCommFittings", false, [](QWidget *) -> QWidget * { return new TFrmCommFittings; }},
        {"FrmCylSelect_Ver2", false, [](QWidget *) -> QWidget * { return new TFrmCylSelect_Ver2; }},
        {"FrmCharacterChange", false, [](QWidget *) -> QWidget * { return new TFrmCharacterChange; }},
        {"FrmAbsConInput_Ver2", false, [](QWidget *) -> QWidget * { return new TFrmAbsConInput_Ver2; }},
        {"FrmOtherModel_Ver2", false, [](QWidget *) -> QWidget * { return new TFrmOtherModel_Ver2; }},
        {"FrmMomentCal_Ver2", false, [](QWidget *) -> QWidget * { return new TFrmMomentCal_Ver2; }},
        // The explanation in each of its four kinds, as the rotary screen opens it.
        {"FrmExplainLegend", false, [](QWidget *) { return NewExplain(0); }},
        {"FrmExplainSeries", false, [](QWidget *) { return NewExplain(1); }},
        {"FrmExplainEnergy", false, [](QWidget *) { return NewExplain(2); }},
        {"FrmExplainTorque", false, [](QWidget *) { return NewExplain(3); }},
        {"FrmMainShell", false, [](QWidget *) -> QWidget * { return new TFrmMainShell; }},
    };
}

void Layout::UseLanguage(const QString &language)
{
    ctrl.XMLLan = std::make_unique<TXMLLan>(Path("Language/") + language + QStringLiteral(".xml"));
    ctrl.XMLLan->InstallMessageTexts();
    ctrl.LoadCircuitNames(ctrl.CircuitPara);
    // The main window's own controller reads the language from here.
    TIniFile ini(Path("System.ini"));
    ini.WriteString(QStringLiteral("System"), QStringLiteral("DefaultLanguage"), language);
    ASSERT_TRUE(ini.UpdateFile());
}

void Layout::ForEachShownForm(const QStringList &languages,
                              const std::function<void(const QString &, const TFormCase &, QWidget *, QWidget *)> &look)
{
    for (const QString &language : languages) {
        UseLanguage(language);
        for (const TFormCase &form : Forms()) {
            if (form.Screen) {
                QWidget host;
                host.resize(1012, 685);
                QWidget *s = form.Make(&host);
                s->setGeometry(host.rect());
                host.show();
                s->show();
                QApplication::processEvents();
                look(language, form, &host, s);
                delete s;
            } else {
                std::unique_ptr<QWidget> d(form.Make(nullptr));
                d->show();
                QApplication::processEvents();
                look(language, form, d.get(), nullptr);
                d->hide();
            }
            Messages.clear();
            GolbalCtrl = &ctrl;   // the main window runs a controller of its own while it lives
        }
    }
}

QStringList ReadKnownLines()
{
    QStringList lines;
    QFile f(KnownListPath());
    if (f.open(QIODevice::ReadOnly | QIODevice::Text))
        for (const QByteArray &line : f.readAll().split('\n'))
            if (!line.trimmed().isEmpty() && !line.startsWith('#'))
                lines << QString::fromUtf8(line.trimmed());
    return lines;
}

// The list with the language's lines replaced by problems.
bool WriteKnown(const QString &language, const QStringList &problems)
{
    QStringList lines;
    for (const QString &line : ReadKnownLines())
        if (!line.startsWith(language + QLatin1Char(' ')))
            lines << line;
    lines << problems;
    lines.sort();
    QFile f(KnownListPath());
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    f.write("# Layout problems still open, one \"<language> <form> <control> <kind>\" a line.\n"
            "# Each language's layout test rewrites its own lines with CRV_LAYOUT_WRITE_KNOWN=1.\n");
    for (const QString &p : lines)
        f.write(p.toUtf8() + '\n');
    return true;
}

// A size of the main window to look at: its name in the pictures' file
// names, and whether every table should show its columns whole there. An
// empty size stands for the window's least size.
struct TShownSize
{
    QSize Size;
    QString Name;
    bool Roomy = false;
};

class LayoutIn : public Layout, public ::testing::WithParamInterface<QString>
{
protected:
    // Makes the screen as the main window does for a new case (or, with
    // demo, for History, and opens its demo case); null when the open fails.
    QWidget *MakeScreen(const TFormCase &form, TFrmMainShell &shell, bool demo);
    // Every screen new and with its demo case in the main window at each
    // size, and every dialog at its own size (a problem when larger than
    // screen); the problems seen.
    QSet<QString> LookAtEveryForm(const QString &language, const QList<TShownSize> &sizes, QSize screen);
};

QWidget *LayoutIn::MakeScreen(const TFormCase &form, TFrmMainShell &shell, bool demo)
{
    // As the main window's New and History set the screen up.
    GolbalCtrl->ShockStandalone = false;
    GolbalCtrl->EmbeddedScreen = true;
    OperateMode = form.Tag == 2 ? 1 : form.Tag == 7 ? 2 : 0;
    if (form.Tag == 0 || form.Tag == 2 || form.Tag == 7) {
        GolbalCtrl->EmbeddedScreen = false;
        GolbalCtrl->ShockStandalone = form.Tag == 7;
    }
    GolbalCtrl->NewCase = !demo;
    QWidget *screen = form.Make(shell.panWorkPage);
    if (demo) {
        const QString file = ScrambledFixture(QLatin1String(form.Demo),
                                              dir.path() + QStringLiteral("/demo") + QLatin1String(form.Extension));
        QStringList refused;
        bool opened = false;
        {
            const TFixtureDecimalPoint point;
            opened = form.Open(screen, file, refused);
        }
        QFile::remove(file);
        if (!opened) {
            ADD_FAILURE() << form.Name << " does not open " << form.Demo << ": "
                          << (refused + Messages).join(QLatin1Char(',')).toStdString();
            delete screen;
            return nullptr;
        }
    }
    shell.HostScreen(screen);
    QApplication::processEvents();
    return screen;
}

QSet<QString> LayoutIn::LookAtEveryForm(const QString &language, const QList<TShownSize> &sizes, QSize screenSize)
{
    UseLanguage(language);
    const QString shots = qEnvironmentVariable("CRV_SCREENSHOT_DIR");
    QSet<QString> problems;
    {
        TFrmMainShell shell;
        shell.show();
        QApplication::processEvents();
        // The window as the program opens it fits the screen.
        if (!QRect(QPoint(0, 0), screenSize).contains(QRect(QPoint(0, 0), shell.size())))
            problems.insert(language + QStringLiteral(" FrmMainShell window larger than the screen"));
        const QSize least = shell.minimumSize();
        // The main page at each size: its rows of commands in view.
        for (const TShownSize &size : sizes) {
            shell.resize(size.Size.isEmpty() ? least : size.Size);
            QApplication::processEvents();
            TLook look;
            look.Prefix = language + QStringLiteral(" FrmMainShell ");
            look.Where = size.Name;
            look.Top = &shell;
            look.Problems = &problems;
            for (QWidget *w : shell.MainPage->findChildren<QWidget *>())
                if (w->isVisibleTo(&shell))
                    InspectEndButton(w, look);
            if (!shots.isEmpty())
                shell.grab().save(shots + QStringLiteral("/layout-%1-FrmMainShell-%2.png").arg(language, size.Name));
        }
        for (const TFormCase &form : Forms()) {
            if (!form.Screen)
                continue;
            for (const bool demo : {false, true}) {
                shell.resize(1024, 738);
                QApplication::processEvents();
                QWidget *screen = MakeScreen(form, shell, demo);
                if (!screen)
                    continue;
                for (const TShownSize &size : sizes) {
                    shell.resize(size.Size.isEmpty() ? least : size.Size);
                    QApplication::processEvents();
                    TLook look;
                    look.Prefix = language + QLatin1Char(' ') + QLatin1String(form.Name) + QLatin1Char(' ');
                    look.Where = size.Name + (demo ? QStringLiteral(" demo") : QString());
                    // The open lists do not change with the window's size.
                    look.Lists = &size == &sizes.front();
                    look.Roomy = size.Roomy;
                    look.Large = size.Size.width() >= 1400 && size.Size.height() >= 860;
                    look.Top = &shell;
                    look.Problems = &problems;
                    InspectPages(shell.panWorkPage, look);
                    if (!shots.isEmpty()) {
                        const QString name = shots + QStringLiteral("/layout-%1-%2%3-%4")
                                                         .arg(language, QLatin1String(form.Name),
                                                              demo ? QStringLiteral("-demo") : QString(), size.Name);
                        shell.grab().save(name + QStringLiteral(".png"));
                        ForEachPage(shell.panWorkPage, [&](const QString &page) {
                            shell.grab().save(name + QLatin1Char('-') + page + QStringLiteral(".png"));
                        });
                    }
                }
                delete screen;
                Messages.clear();
            }
        }
        shell.CloseConfirmed = true;
    }
    GolbalCtrl = &ctrl;   // the main window runs a controller of its own while it lives
    for (const TFormCase &form : Forms()) {
        if (form.Screen)
            continue;
        std::unique_ptr<QWidget> d(form.Make(nullptr));
        d->show();
        QApplication::processEvents();
        TLook look;
        look.Prefix = language + QLatin1Char(' ') + QLatin1String(form.Name) + QLatin1Char(' ');
        look.Where = QStringLiteral("own size");
        look.Problems = &problems;
        if (d->width() > screenSize.width() || d->height() > screenSize.height())
            look.Add(QStringLiteral("window"), QStringLiteral("larger than the screen"));
        InspectPages(d.get(), look);
        if (!shots.isEmpty()) {
            const QString name = shots + QStringLiteral("/layout-%1-%2").arg(language, QLatin1String(form.Name));
            d->grab().save(name + QStringLiteral(".png"));
            ForEachPage(d.get(), [&](const QString &page) { d->grab().save(name + QLatin1Char('-') + page + QStringLiteral(".png")); });
        }
        d->hide();
        d.reset();
        Messages.clear();
        GolbalCtrl = &ctrl;
    }
    return problems;
}

// The known problems of a language.
QSet<QString> KnownOf(const QString &language)
{
    QSet<QString> known;
    for (const QString &line : ReadKnownLines())
        if (line.startsWith(language + QLatin1Char(' ')))
            known.insert(line);
    return known;
}

} // namespace

TEST_P(LayoutIn, EveryScreenAndDialogFits)
{
    const QString language = GetParam();
    const QSet<QString> problems =
        LookAtEveryForm(language, {{{1024, 738}, "1024", true}, {{1400, 900}, "1400", true}, {{}, "least"}},
                        {1024, 738});
    QStringList sorted(problems.begin(), problems.end());
    sorted.sort();
    if (qEnvironmentVariableIntValue("CRV_LAYOUT_WRITE_KNOWN")) {
        ASSERT_TRUE(WriteKnown(language, sorted));
    }
    const QSet<QString> known = KnownOf(language);
    QStringList fresh, gone;
    for (const QString &p : sorted)
        if (!known.contains(p))
            fresh << p;
    for (const QString &k : known)
        if (!problems.contains(k))
            gone << k;
    gone.sort();
    EXPECT_TRUE(fresh.isEmpty()) << "new layout problems:\n" << fresh.join('\n').toStdString();
    EXPECT_TRUE(gone.isEmpty()) << "mended, remove from the known list:\n" << gone.join('\n').toStdString();
}

// On a scaled display (the CTest runs LayoutAtScale* set QT_SCALE_FACTOR and
// the screen's size) the window fills the screen, as maximised: every
// screen and dialog fits it or scrolls to every control, with no problem
// beyond the known list. Skipped unscaled.
class LayoutAtScale : public LayoutIn
{
};

TEST_P(LayoutAtScale, EveryScreenAndDialogFitsTheScreen)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_TRUE(screen);
    if (screen->devicePixelRatio() == 1.0)
        GTEST_SKIP() << "unscaled display";
    const QString language = GetParam();
    const QSize size = screen->availableGeometry().size();
    const QString name = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
    const QSet<QString> problems = LookAtEveryForm(language, {{size, name, size.width() >= 1024}}, size);
    const QSet<QString> known = KnownOf(language);
    QStringList fresh;
    for (const QString &p : problems)
        if (!known.contains(p))
            fresh << p;
    fresh.sort();
    EXPECT_TRUE(fresh.isEmpty()) << "new layout problems at " << screen->devicePixelRatio() << " on " << qPrintable(name)
                                 << ":\n" << fresh.join('\n').toStdString();
}

INSTANTIATE_TEST_SUITE_P(, LayoutAtScale, ::testing::Values("English", "German", "Russia", "Japanese"),
                         [](const ::testing::TestParamInfo<QString> &info) { return info.param.toStdString(); });

INSTANTIATE_TEST_SUITE_P(, LayoutIn, ::testing::ValuesIn(kLanguages.begin(), kLanguages.end()),
                         [](const ::testing::TestParamInfo<QString> &info) { return info.param.toStdString(); });

// Pictures of every screen and dialog in English, German and Japanese at the
// program's window size, for looking at; only when CRV_SCREENSHOT_DIR names a
// folder.
TEST_F(Layout, Screenshots)
{
    const QString out = qEnvironmentVariable("CRV_SCREENSHOT_DIR");
    if (out.isEmpty())
        GTEST_SKIP() << "CRV_SCREENSHOT_DIR not set";
    ForEachShownForm({"English", "German", "Japanese"},
                     [&](const QString &language, const TFormCase &form, QWidget *window, QWidget *screen) {
                         const QString name = out + QStringLiteral("/screens-%1-%2").arg(language, QLatin1String(form.Name));
                         window->grab().save(name + QStringLiteral(".png"));
                         ForEachPage(window, [&](const QString &page) {
                             window->grab().save(name + QLatin1Char('-') + page + QStringLiteral(".png"));
                         });
                         if (auto *branch = qobject_cast<TFrmBranch *>(screen)) {
                             QTest::mouseClick(branch->sbCylNumNext, Qt::LeftButton);
                             QApplication::processEvents();
                             window->grab().save(name + QStringLiteral("-input.png"));
                         }
                     });
}

// The wizard's circuit and data-input pages, in both kinds of the wizard,
// in the main window at 1400x900, at the program's size and at the
// window's least size, for looking at; only when CRV_SCREENSHOT_DIR names a
// folder.
TEST_F(Layout, WizardCircuitPagesScreenshots)
{
    const QString out = qEnvironmentVariable("CRV_SCREENSHOT_DIR");
    if (out.isEmpty())
        GTEST_SKIP() << "CRV_SCREENSHOT_DIR not set";
    for (const QString language : {"English", "German", "Russia"}) {
        UseLanguage(language);
        for (const TFormCase &form : Forms()) {
            if (!form.Screen || (form.Tag != 0 && form.Tag != 2))
                continue;
            {
                TFrmMainShell shell;
                shell.show();
                shell.resize(1024, 738);
                QApplication::processEvents();
                GolbalCtrl->EmbeddedScreen = false;
                GolbalCtrl->NewCase = true;
                OperateMode = form.Tag == 2 ? 1 : 0;
                auto *wizard = qobject_cast<TFrmModelSelect *>(form.Make(shell.panWorkPage));
                ASSERT_TRUE(wizard);
                shell.HostScreen(wizard);
                for (const char *page : {"circuit", "conditions"}) {
                    if (QLatin1String(page) == QLatin1String("conditions"))
                        QTest::mouseClick(wizard->sbCirNext, Qt::LeftButton);
                    for (const QSize size : {QSize(1400, 900), QSize(1024, 738), QSize()}) {
                        shell.resize(size.isEmpty() ? shell.minimumSize() : size);
                        QApplication::processEvents();
                        shell.grab().save(out + QStringLiteral("/%1-%2-%3-%4.png")
                                                    .arg(QLatin1String(page), language, QLatin1String(form.Name),
                                                         size.isEmpty() ? QStringLiteral("least")
                                                                        : QString::number(size.width())));
                    }
                }
                shell.CloseConfirmed = true;
                delete wizard;
            }
            Messages.clear();
            GolbalCtrl = &ctrl;
        }
    }
}

namespace {

// The parts of each screen that take the extra room of a larger window:
// tables, charts, lists and pictures.
QStringList GrowingPartsOf(const QString &form)
{
    static const QHash<QString, QStringList> parts = {
        {"FrmModelSelect", {"sgCylinder"}},
        {"FrmModelSelectCharacteristic", {"sgCylinder"}},
        {"FrmStandardCharaSimple", {"sgCylinder"}},
        {"FrmBranch", {"Scbinput", "ScbComplete", "ScbCommonResult", "ChartTop"}},
        {"FrmInterStop", {"ChartTop", "ImaCircuit_Page1", "ImaCircuit_Page3"}},
        {"FrmManifold", {"ScbInput"}},
        {"FrmRotateSelect", {"sgCylSelect"}},
        {"FrmShockSelect", {"sgAbsResult"}},
    };
    return parts.value(form);
}

// The room a part shows: a picture's own size on a label, else the part's.
QSize ShownSize(const QWidget *part)
{
    if (auto *l = qobject_cast<const QLabel *>(part); l && !l->pixmap().isNull() && !l->hasScaledContents())
        return l->pixmap().deviceIndependentSize().toSize();
    return part->size();
}

// Brings the notebook pages that hold w to the front.
void ShowPagesOf(QWidget *w)
{
    for (QWidget *p = w; p && p->parentWidget(); p = p->parentWidget())
        if (auto *stack = qobject_cast<QStackedWidget *>(p->parentWidget()))
            stack->setCurrentWidget(p);
}

} // namespace

// Each screen in the main window, at the program's size and a larger one:
// the screen and its page fill the work area, its main table, chart or
// picture box is larger in the larger window and no child of any page lies
// outside the work area.
TEST_F(Layout, EveryScreenFillsTheMainWindowAndGrowsWithIt)
{
    // With CRV_SCREENSHOT_DIR set, pictures at both sizes in three languages.
    const QString out = qEnvironmentVariable("CRV_SCREENSHOT_DIR");
    const QStringList languages = out.isEmpty() ? QStringList{"English"} : QStringList{"English", "German", "Japanese"};
    for (const QString &language : languages)
    for (const TFormCase &form : Forms()) {
        if (!form.Screen)
            continue;
        SCOPED_TRACE(qPrintable(language + QLatin1Char(' ') + QLatin1String(form.Name)));
        ctrl.XMLLan = std::make_unique<TXMLLan>(Path("Language/") + language + QStringLiteral(".xml"));
        ctrl.XMLLan->InstallMessageTexts();
        ctrl.LoadCircuitNames(ctrl.CircuitPara);
        {
            // The main window's own controller reads the language from here.
            TIniFile ini(Path("System.ini"));
            ini.WriteString(QStringLiteral("System"), QStringLiteral("DefaultLanguage"), language);
            ASSERT_TRUE(ini.UpdateFile());
        }
        {
            TFrmMainShell shell;
            shell.show();
            shell.resize(1024, 738);
            QApplication::processEvents();
            QWidget *screen = form.Make(shell.panWorkPage);
            shell.HostScreen(screen);
            const QStringList names = GrowingPartsOf(QLatin1String(form.Name));
            ASSERT_FALSE(names.isEmpty());
            for (const QString &name : names) {
            SCOPED_TRACE(qPrintable(name));
            auto *part = screen->findChild<QWidget *>(name);
            ASSERT_TRUE(part);
            ShowPagesOf(part);
            QSize partSize[2];
            const QSize sizes[2] = {{1024, 738}, {1400, 900}};
            for (int k = 0; k < 2; ++k) {
                shell.resize(sizes[k]);
                QApplication::processEvents();
                const QRect area = shell.panWorkPage->rect();
                EXPECT_LE(std::abs(screen->width() - area.width()) + std::abs(screen->height() - area.height()), 4)
                    << sizes[k].width() << "x" << sizes[k].height();
                // The screen's own page (its outermost notebook's page) fills it too.
                for (QWidget *p = part; p && p != screen; p = p->parentWidget())
                    if (p->parentWidget() && p->parentWidget()->parentWidget() == screen &&
                        qobject_cast<QStackedWidget *>(p->parentWidget())) {
                        const QRect r(p->mapTo(shell.panWorkPage, QPoint(0, 0)), p->size());
                        EXPECT_LE(std::abs(r.width() - area.width()) + std::abs(r.height() - area.height()), 4)
                            << sizes[k].width() << "x" << sizes[k].height() << " page " << qPrintable(p->objectName());
                    }
                // Every page of every notebook, not only the one shown.
                QSet<QString> problems;
                TLook look;
                look.Lists = false;
                look.Problems = &problems;
                InspectPages(shell.panWorkPage, look);
                for (const QString &p : problems)
                    EXPECT_FALSE(p.contains(QLatin1String(" outside")))
                        << sizes[k].width() << "x" << sizes[k].height() << " " << qPrintable(p);
                partSize[k] = ShownSize(part);
                if (!out.isEmpty())
                    shell.grab().save(out + QStringLiteral("/grow-%1-%2-%3-%4.png")
                                                .arg(language, QLatin1String(form.Name), name)
                                                .arg(sizes[k].width()));
            }
            EXPECT_GT(partSize[1].width() * partSize[1].height(), partSize[0].width() * partSize[0].height())
                << qPrintable(name) << " stays " << partSize[0].width() << "x" << partSize[0].height();
            shell.resize(1024, 738);
            QApplication::processEvents();
            }
            shell.CloseConfirmed = true;
            delete screen;
        }
        Messages.clear();
        GolbalCtrl = &ctrl;
    }
}

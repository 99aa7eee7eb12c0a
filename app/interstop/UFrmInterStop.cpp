/*
 * Runs the circuit wizard as one widget with five stacked pages: circuit kind, structure,
 * conditions, results and an empty host panel. The kind decides which codes fill the structure
 * grids; the picked rows become CircuitCodes, and these switch the inputs and model fields of the
 * conditions page on or off. Grid refills run under m_selecting so that they are not taken for a
 * user's choice. The checks compare the CurNum kept on the unit buttons, not the typed texts. The
 * structure must be committed while its page is still the current one, because the commit asks
 * what is visible there.
 */
#include "UFrmInterStop.h"
#include "UKeyboardNav.h"
#include "UCommWidgets.h"
#include "UGrowLayout.h"
#include "UInterStopReport.h"

#include "UCalcWizRec.h"
#include "UCircuitSymbols.h"
#include "UComponentUnit.h"
#include "UFrmCommFittings.h"
#include "UFrmMainShell.h"
#include "UGolbalCtrl.h"
#include "UInterStopCalc.h"
#include "UMessageText.h"
#include "UNumberText.h"
#include "UPickerCatalogue.h"
#include "UPictureText.h"
#include "UResultCharts.h"
#include "UUnitManager.h"
#include "UUnitSchemeBinding.h"
#include "UVeklibTolm.h"
#include "UXMLLan.h"

#include <QChartView>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QApplication>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <tuple>

// Points to the screen constructed last. The constructor sets it, and the destructor clears it
// only while it still points to the dying screen, so that a newer screen is not forgotten.
TFrmInterStop *FrmInterStop = nullptr;

namespace {


// The object name passed here does real work: the findChild lookups and the layout rules in
// buildForm find widgets by it. Renaming a widget in one place alone breaks those lookups without
// a compile error.
template <class W>
W *make(QWidget *parent, const char *name, const QRect &r)
{
    return PlacedWidget<W>(parent, name, r);
}

// Without a text the label starts blank. Captions are then a matter of the language texts, which
// the constructor applies to the finished form.
QLabel *label(QWidget *parent, const char *name, const QRect &r, const QString &text = QString())
{
    auto *l = make<QLabel>(parent, name, r);
    l->setText(text);
    return l;
}

QLabel *captionBar(QWidget *parent, const char *name, const QRect &r)
{
    QLabel *l = label(parent, name, r);
    l->setStyleSheet(QStringLiteral("QLabel{background:#2d5d8c;color:white;font-weight:bold;padding-left:6px;}"));
    return l;
}

// Choices side by side, each as wide as its text, from the given left edge
// while there is room, else further left.
QWidget *choiceLine(QWidget *parent, const QRect &r, int indent, std::initializer_list<QWidget *> choices)
{
    auto *line = new QWidget(parent);
    line->setGeometry(r);
    auto *h = new QHBoxLayout(line);
    h->setContentsMargins(0, 0, 0, 0);
    h->setSpacing(2);
    // A spacer with the Preferred policy may shrink down to nothing. That is how the row slides to
    // the left when long translated texts need the indent's width.
    if (indent > 0)
        h->addSpacerItem(new QSpacerItem(indent, 0, QSizePolicy::Preferred, QSizePolicy::Minimum));
    for (QWidget *c : choices) {
        // Moving the choice here takes it out of its former frame, and the layout now decides its
        // place, so the rectangle it was made with no longer counts. Radio buttons exclude one
        // another among siblings, so choices that belong together must go into the same line.
        c->setParent(line);
        h->addWidget(c);
    }
    h->addStretch(1);
    return line;
}

QComboBox *combo(QWidget *parent, const char *name, const QRect &r, bool editable = true)
{
    auto *c = make<QComboBox>(parent, name, r);
    c->setEditable(editable);
    return c;
}

TSkinButton *skinButton(QWidget *parent, const char *name, const QRect &r)
{
    auto *b = make<TSkinButton>(parent, name, r);
    b->SetSkinButtonStyle(sbsBtn);
    return b;
}

QTableWidget *grid(QWidget *parent, const char *name, int columns, const QRect &r)
{
    auto *g = make<QTableWidget>(parent, name, r);
    g->setColumnCount(columns);
    // The list is for picking rows, not for editing: no headers, whole-row selection, one row at a
    // time. Both scroll bars start switched off; buildConfigPage turns the vertical one back on
    // for the code tables.
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->verticalHeader()->setMinimumSectionSize(16);
    g->verticalHeader()->setDefaultSectionSize(18);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setShowGrid(false);
    // Two pixels are left for the frame. A grid 353 wide with three columns gets 351 / 3 = 117 per
    // column, while a grid with one column gives it the whole 351.
    for (int c = 0; c < columns; ++c)
        g->setColumnWidth(c, columns == 1 ? r.width() - 2 : (r.width() - 2) / columns);
    return g;
}

// A row of -1, a row past the end and a cell that was never filled all read as an empty string.
// The selection handlers and the summary rely on this, because their stored rows are -1 after a
// reset.
QString cell(const QTableWidget *g, int row, int column)
{
    if (row < 0 || row >= g->rowCount())
        return {};
    const QTableWidgetItem *i = g->item(row, column);
    return i ? i->text() : QString();
}

// The row must exist before the call, so the fill methods set the row count first. The table takes
// ownership of the new item and deletes the one it replaces.
void setCell(QTableWidget *g, int row, int column, const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setToolTip(text);   // a text cut by its column stays readable
    g->setItem(row, column, item);
}

QLineEdit *readOnlyEdit(QWidget *parent, const char *name, const QRect &r)
{
    auto *e = make<QLineEdit>(parent, name, r);
    e->setReadOnly(true);
    return e;
}

// The counterpart of cell() for the code lists: a row outside the list, -1 included, gives an
// empty code instead of an invalid access.
QString code(const QStringList &codes, int row) { return row >= 0 && row < codes.size() ? codes[row] : QString(); }

}  // namespace

// ---------------------------------------------------------------------------
// Creation and tear-down
// ---------------------------------------------------------------------------

TFrmInterStop::TFrmInterStop(QWidget *parent) : QWidget(nullptr)
{
    // The widget is created without a parent and joins it on the constructor's last line. Until
    // then the parameter serves just to find the main window.
    setObjectName(QStringLiteral("FrmInterStop"));
    InstallKeyboardNavigation();
    setProperty("IsFrame", true);
    FrmInterStop = this;
    // -1 stands for no joint style chosen yet. BtnCylinderClick hands the stored value to the
    // picker as its connection index.
    JointStyles.fill(-1);
    TrendStream.open(QIODevice::ReadWrite);
    // The order from here on matters. The form has to exist before the language texts can be put
    // on its widgets, and the texts have to be in place before the load and friction lists are
    // filled, because the entries are copied from translated labels.
    buildForm();
    if (TXMLLan *l = lan()) {
        // With a parent, the main window is taken from the parent's own window, and a window of
        // another class gives null. Without a parent the global pointer is used. In either case a
        // null shell means that no popup menu is passed on.
        TFrmMainShell *shell = parent ? qobject_cast<TFrmMainShell *>(parent->window()) : FrmMainShell;
        l->ApplyFormTexts(this, shell ? shell->PopupMenu1 : nullptr, {});
        // The type page's comment: the memo's lines of the language file.
        const QString form = QStringLiteral("FrmInterStop"), memo = RedComment_SelectType->objectName();
        QStringList lines;
        // A missing or unreadable count becomes 0 and leaves the memo empty. The loop also stops
        // after 100 lines, so a huge count in the language file cannot keep the screen from
        // opening.
        const int n = StrToIntDef(l->GetFormText(form, memo + QStringLiteral(".Lines.Count")), 0);
        for (int i = 0; i < n && i < 100; ++i)
            lines << l->GetFormText(form, memo + QStringLiteral(".Lines.Strings[%1]").arg(i));
        RedComment_SelectType->setPlainText(lines.join(QLatin1Char('\n')));
    }
    FitPartsList();
    if (GolbalCtrl)
        GolbalCtrl->HelpContext = 0;
    // The label arrays are hidden carriers of the translated entries: label i becomes entry i, and
    // the change handlers later switch on that same index.
    for (int i = 0; i < 3; ++i) {
        CmbAppLoadFac_Input->addItem(labAppCboString[i]->text());
        CmbFrictionFactor_Input->addItem(labFrictionCboString[i]->text());
    }
    {
        // The first entries are set without running the change handlers at this point. Those
        // handlers are called openly later: the friction one from SelectCircuitType, the load one
        // from ShowInputsByComponents.
        const QSignalBlocker a(CmbAppLoadFac_Input), b(CmbFrictionFactor_Input);
        CmbAppLoadFac_Input->setCurrentIndex(0);
        CmbFrictionFactor_Input->setCurrentIndex(0);
    }
    // Untinted copies, with index 0 for kind 1, 1 for kind 2 and 2 for kind 3.
    // HighlightCircuitType starts from these copies each time, so the tint cannot build up on a
    // picture that is already tinted.
    for (int i = 0; i < 3; ++i)
        m_typePictures[i] = (i == 0 ? ImgIntermedia : i == 1 ? ImgDifferent : ImgComponent)->pixmap();
    // Qt hides a widget when its parent changes, so the screen still has to be shown by whoever
    // made it. The first showing then runs through showEvent.
    setParent(parent);
}

// The unit choices are stored here in the destructor's body because the child buttons still exist
// at this point; they are deleted later, by the QWidget base. Choices are kept only if the user
// may change units, that is with unit freedom or with scheme 0.
TFrmInterStop::~TFrmInterStop()
{
    // Only bound buttons carry the user's units; a screen left on its type
    // page has none to keep.
    if (TUnitManager *u = units();
        u && m_unitsBound && GolbalCtrl && (GolbalCtrl->UnitFreedom || GolbalCtrl->DefaultSchemeID == 0))
        u->SaveUnitChoices(this);
    FreeCalcObject();
    if (FrmInterStop == this)
        FrmInterStop = nullptr;
}

// Just the first showing may open the type page, and then only for a new case that has no kind
// yet. Coming back to the screen later, or showing it with a kind already set, leaves the current
// page alone.
void TFrmInterStop::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_shownOnce && GolbalCtrl && GolbalCtrl->NewCase && CircuitType == 0)
        ShowTypePage();
    m_shownOnce = true;
}

// The stack reports a change only if the index really differs. The direct call refreshes the help
// context even when the wanted page is already the current one; after a real change it merely runs
// twice.
void TFrmInterStop::setPage(int page)
{
    nbInterStop->setCurrentIndex(page);
    nbInterStopPageChanged();
}

// ---------------------------------------------------------------------------
// The form
// ---------------------------------------------------------------------------

namespace {

// A type picture: the circuit drawn small, our own artwork.
QPixmap TypePicture(int type)
{
    // Cylinder, rod, valve and the two pipes are common to all kinds. The left pipe runs at x 90
    // and the right one at x 210, and the coordinates of the elements below are centred on these.
    QPixmap p(298, 278);
    p.fill(Qt::white);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(Qt::black, 2));
    g.drawRect(60, 30, 180, 50);        // cylinder
    g.drawLine(150, 55, 270, 55);       // rod
    g.drawRect(110, 200, 80, 40);       // valve
    g.drawLine(90, 80, 90, 200);
    g.drawLine(210, 80, 210, 200);
    g.setPen(QPen(QColor(0, 70, 160), 2));
    // Only the elements on the pipes tell the kinds apart: two circles for kind 1, one crossed box
    // on the right pipe for kind 2, and two boxes marked C for anything else, which here means
    // kind 3.
    if (type == 1) {
        g.drawEllipse(QPointF(90, 140), 12, 12);
        g.drawEllipse(QPointF(210, 140), 12, 12);
    } else if (type == 2) {
        g.drawRect(198, 125, 24, 30);
        g.drawLine(198, 155, 222, 125);
    } else {
        g.drawRect(78, 125, 24, 30);
        g.drawRect(198, 125, 24, 30);
        g.drawText(QRectF(78, 125, 24, 30), Qt::AlignCenter, QStringLiteral("C"));
        g.drawText(QRectF(198, 125, 24, 30), Qt::AlignCenter, QStringLiteral("C"));
    }
    return p;
}

}  // namespace

void TFrmInterStop::buildForm()
{
    // All coordinates in the build methods belong to this design size of 1012 x 685. The same size
    // is given to the layouts further down, which share out the difference to the real size, so
    // the two have to change together.
    resize(1012, 685);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(224, 224, 224));
    setPalette(pal);
    nbInterStop = make<QStackedWidget>(this, "nbInterStop", QRect(0, 0, 1012, 685));
    // The position in this list becomes the page's index in the stack. The pg constants that fetch
    // the pages below must follow the same order.
    const char *pages[] = {"SelectType", "Page1", "Page2", "Page3", "Page4"};
    for (const char *n : pages) {
        auto *p = new QWidget;
        p->setObjectName(QLatin1String(n));
        nbInterStop->addWidget(p);
    }
    buildTypePage(nbInterStop->widget(pgSelectType));
    buildConfigPage(nbInterStop->widget(pgConfig));
    buildConditionsPage(nbInterStop->widget(pgConditions));
    buildResultPage(nbInterStop->widget(pgResult));
    PanShockABS = make<QWidget>(nbInterStop->widget(pgShock), "PanShockABS", QRect(0, 0, 1012, 685));
    // The screen follows the work area: the title bars widen, the pictures,
    // charts and result lists take the extra room, the button rows keep to
    // the bottom (right) edge.
    if (TGrowLayout *g = TGrowLayout::Install(this, QSize(1012, 685)))
        g->Grow(nbInterStop);
    if (TGrowLayout *g = TGrowLayout::Install(nbInterStop->widget(pgShock), QSize(1012, 685)))
        g->Grow(PanShockABS);
    // The host panel stays empty here and simply follows its page. Whatever is put into it later
    // is made to fill it.
    TGrowLayout::Fill(PanShockABS);
    // The four shares tell how far the left, top, right and bottom edges follow the extra size.
    // With 0, 0, 1, 0 and a page 100 pixels wider, a title bar stays in place and its right edge
    // moves by 100. With 1, 1, 1, 1 a button moves whole and keeps its size.
    for (int i = pgSelectType; i <= pgResult; ++i) {
        TGrowLayout *g = TGrowLayout::Install(nbInterStop->widget(i), QSize(1012, 685));
        if (!g)
            continue;
        g->SetSharesWhere([](QWidget *w) { return w->objectName().startsWith(QLatin1String("LblTitle_")); }, 0, 0, 1, 0);
        // The limit of 630 singles out the bottom row, whose buttons stand at y 640. A skin button
        // placed higher, such as sbReverse at 580, is not caught; one moved across the limit would
        // change its behaviour.
        g->SetSharesWhere([](QWidget *w) { return qobject_cast<TSkinButton *>(w) && w->y() >= 630; }, 1, 1, 1, 1);
        // Equal shares on both sides keep a progress bar's width and its place in the middle,
        // while its top and bottom follow the lower edge.
        g->SetSharesWhere([](QWidget *w) { return qobject_cast<QProgressBar *>(w); }, 0.5, 1, 0.5, 1);
        switch (i) {
        case pgSelectType:
            // The three choices stay together in the middle.
            g->SetSharesWhere([](QWidget *w) { return w->y() > 40 && w->y() < 630; }, 0.5, 0.5, 0.5, 0.5);
            break;
        case pgConfig:
            g->Grow(ImaCircuit_Page1);
            // This picks the summary labels at x 830. The Cancel button at x 880 would match as
            // well, so the test on y leaves the bottom row to the rule above.
            g->SetSharesWhere([](QWidget *w) { return w->x() >= 830 && w->y() < 630; }, 1, 0, 1, 0);
            // The code tables above the solenoid's share the extra height,
            // so that each shows all its rows when their names wrap; the
            // solenoid valve's rows (short names) move down whole.
            g->SetShares(sgCylinder, 0, 0, 0, 0.3);
            g->SetSharesWhere([](QWidget *w) { return w->objectName() == QLatin1String("LblSpeedConType"); }, 0,
                              0.3, 0, 0.3);
            // The three upper tables take 0.3, 0.2 and 0.5 of the extra height. With 100 spare
            // pixels they grow by 30, 20 and 50, and each begins where the one above it ended.
            // Changing one share means changing the next one's start too, or the tables overlap.
            g->SetShares(sgSpeedCon, 0, 0.3, 0, 0.5);
            g->SetShares(PlQuick, 0, 0.5, 0, 1);
            if (TGrowLayout *q = TGrowLayout::Install(PlQuick, PlQuick->size()))
                q->GrowTall(sgQuick);
            for (QWidget *w : std::initializer_list<QWidget *>{PlReduced, cboSolenoid, sgSolenoid})
                g->StickBottom(w);
            g->SetSharesWhere([](QWidget *w) { return w->objectName() == QLatin1String("LblSolenoidType"); }, 0, 1,
                              0, 1);
            g->StickBottom(sbReverse);
            break;
        case pgConditions:
            // Input rows only: they keep their place.
            break;
        case pgResult:
            // The charts and the lists below them share the extra height.
            // The left column (results, circuit picture) takes a quarter
            // of the extra width, the picture also the charts' share of
            // the height.
            g->SetShares(ImaCircuit_Page3, 0, 0, 0.25, 0.6);
            g->SetShares(Panel135, 0.25, 0, 0.25, 0);
            // The upper chart spans the shares 0 to 0.3 and the lower one 0.3 to 0.6, so both grow
            // alike, and the lists below begin at 0.6. On the left, both charts start at the 0.25
            // where the result column ends.
            g->SetShares(ChartTop, 0.25, 0, 1, 0.3);
            g->SetShares(ChartDown, 0.25, 0.3, 1, 0.6);
            // The result lists and the panels that lie over them.
            g->SetSharesWhere(
                [](QWidget *w) { return w->y() >= 470 && w->y() < 630 && !qobject_cast<QProgressBar *>(w); }, 0, 0.6,
                0, 0.6);
            // The stack stands at y 470 and so also matches the rule just above, which would
            // merely move it. It is set again here so that its right and bottom edges follow the
            // page.
            g->SetShares(nbResultInput, 0, 0.6, 1, 1);
            // The first tab gets a layout of its own, with the stack's design size of 995 x 162.
            // The input box then grows in height alone and the parts list in both directions.
            if (TGrowLayout *m = TGrowLayout::Install(nbResultInput->widget(0), QSize(995, 162))) {
                m->GrowTall(findChild<QWidget *>(QStringLiteral("sbInputValue")));
                m->GrowWide(findChild<QWidget *>(QStringLiteral("PlModelNo")));
                m->Grow(sbSelResult);
            }
            break;
        }
    }
    // These labels are never shown. They exist under fixed names so that the language texts can
    // reach them, and the constructor copies their texts into the two lists afterwards.
    const char *app[] = {"labAppCboString1", "labAppCboString2", "labAppCboString3"};
    const char *fric[] = {"labFrictionCboString1", "labFrictionCboString2", "labFrictionCboString3"};
    for (int i = 0; i < 3; ++i) {
        labAppCboString[i] = label(this, app[i], QRect(0, 0, 10, 10));
        labAppCboString[i]->hide();
        labFrictionCboString[i] = label(this, fric[i], QRect(0, 0, 10, 10));
        labFrictionCboString[i]->hide();
    }
    // Connected after the pages have been added, because the first widget added to a stack already
    // reports a change, and the handler reads nbResultInput, which buildResultPage has to create
    // first.
    connect(nbInterStop, &QStackedWidget::currentChanged, this, [this] { nbInterStopPageChanged(); });
}

void TFrmInterStop::buildTypePage(QWidget *page)
{
    captionBar(page, "LblTitle_SelectType", QRect(8, 8, 998, 26));
    ImgDifferent = label(page, "ImgDifferent", QRect(160, 80, 298, 278));
    ImgComponent = label(page, "ImgComponent", QRect(560, 80, 298, 278));
    ImgIntermedia = label(page, "ImgIntermedia", QRect(360, 380, 298, 278));
    // The picture of kind 1 stays hidden, and so does its caption further down, so the page offers
    // kinds 2 and 3. The widgets are still needed: HighlightCircuitType restores all three
    // pictures in one loop.
    ImgIntermedia->hide();
    const std::pair<QLabel *, int> pics[] = {{ImgIntermedia, 1}, {ImgDifferent, 2}, {ImgComponent, 3}};
    for (auto [pic, tag] : pics) {
        // The tag is the kind's number. It ties the picture to its radio button:
        // ChooseCircuitPicture reads it here, and the button's handler stores its own tag in
        // CircuitType.
        SetTag(pic, tag);
        pic->setPixmap(TypePicture(tag));
        pic->setFrameShape(QFrame::Panel);
        pic->setFrameShadow(QFrame::Sunken);
        pic->installEventFilter(this);
        pic->setCursor(Qt::PointingHandCursor);
        // The pointer is copied with an init capture because a C++17 lambda cannot capture a
        // structured binding by name. The same is done for the radio buttons below.
        MakePictureChoosable(pic, [this, pic = pic] { ChooseCircuitPicture(pic); });
    }
    LabDifferent = label(page, "LabDifferent", QRect(160, 362, 298, 20));
    LabComponent = label(page, "LabComponent", QRect(560, 362, 298, 20));
    LabIntermedia = label(page, "LabIntermedia", QRect(360, 660, 298, 20));
    LabIntermedia->hide();
    for (QLabel *l : {LabDifferent, LabComponent, LabIntermedia})
        l->setAlignment(Qt::AlignCenter);
    RbIntermedia = make<QRadioButton>(page, "RbIntermedia", QRect(0, 0, 10, 10));
    RbDifferent = make<QRadioButton>(page, "RbDifferent", QRect(0, 0, 10, 10));
    RbComponent = make<QRadioButton>(page, "RbComponent", QRect(0, 0, 10, 10));
    const std::pair<QRadioButton *, int> rbs[] = {{RbIntermedia, 1}, {RbDifferent, 2}, {RbComponent, 3}};
    for (auto [rb, tag] : rbs) {
        SetTag(rb, tag);
        // The radio buttons are never seen; they hold the choice while the pictures are what the
        // user clicks.
        rb->hide();
        // The handler listens to clicked, not to toggled. Checking a button from code therefore
        // does not change CircuitType, and callers have to click it as ChooseCircuitPicture does,
        // or set the kind themselves as ShowTypePage does.
        connect(rb, &QRadioButton::clicked, this, [this, rb = rb] {
            CircuitType = GetTag(rb);
            HighlightCircuitType();
        });
    }
    RedComment_SelectType = make<QPlainTextEdit>(page, "RedComment_SelectType", QRect(160, 400, 698, 120));
    RedComment_SelectType->setReadOnly(true);
    BtnNext_SelectType = skinButton(page, "BtnNext_SelectType", QRect(760, 640, 110, 30));
    BtnCancel_SelectType = skinButton(page, "BtnCancel_SelectType", QRect(880, 640, 110, 30));
    connect(BtnNext_SelectType, &TSkinButton::clicked, this, [this] { BtnNext_SelectTypeClick(); });
}

void TFrmInterStop::buildConfigPage(QWidget *page)
{
    captionBar(page, "LblTitle_Page1", QRect(8, 8, 998, 26));
    label(page, "LblCylinderType", QRect(10, 44, 360, 18));
    sgCylinder = grid(page, "sgCylinder", 3, QRect(10, 64, 353, 100));
    label(page, "LblSpeedConType", QRect(10, 172, 360, 18));
    sgSpeedCon = grid(page, "sgSpeedCon", 3, QRect(10, 192, 353, 76));
    PlQuick = make<QFrame>(page, "PlQuick", QRect(10, 274, 360, 118));
    label(PlQuick, "LblQuickType", QRect(0, 0, 360, 18));
    sgQuick = grid(PlQuick, "sgQuick", 3, QRect(0, 20, 353, 96));
    PlReduced = make<QFrame>(page, "PlReduced", QRect(10, 396, 360, 76));
    LblRegulatorValueType = label(PlReduced, "LblRegulatorValueType", QRect(0, 0, 360, 18));
    LblRegulatorValueType1 = label(PlReduced, "LblRegulatorValueType1", QRect(0, 0, 360, 18));
    // The composition circuit's caption in place of the other kinds': one shows.
    LblRegulatorValueType1->setProperty("Stacked", true);
    sgReducedPre = grid(PlReduced, "sgReducedPre", 3, QRect(0, 20, 353, 52));
    label(page, "LblSolenoidType", QRect(10, 480, 360, 18));
    cboSolenoid = combo(page, "cboSolenoid", QRect(10, 500, 353, 22), false);
    sgSolenoid = grid(page, "sgSolenoid", 1, QRect(10, 526, 353, 96));
    for (QTableWidget *g : {sgCylinder, sgSpeedCon, sgQuick, sgReducedPre, sgSolenoid}) {
        // Wrapped rows may outgrow the box: a scroll bar then reaches them.
        g->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        KeepCodeTableCellsWhole(g);
    }
    sbReverse = skinButton(page, "sbReverse", QRect(380, 580, 90, 26));
    ImaCircuit_Page1 = label(page, "ImaCircuit_Page1", QRect(520, 60, 308, 330));
    // top is the running y of the summary column, and inColumn says whether a new line belongs to
    // the part that is stacked again when texts wrap. The lambda below uses both by reference.
    int top = 60;
    bool inColumn = true;
    // Each call places one line and moves top down by 18. The order of the calls is also the order
    // in SummaryColumn, from which StackSummaryColumn later works out the places.
    auto summary = [&](const char *name) {
        QLabel *l = label(page, name, QRect(830, top, 180, 16));
        top += 18;
        if (inColumn)
            SummaryColumn << l;
        return l;
    };
    // The heading goes to 60 - 18 = 42 and leaves top alone, so the first name still lands at 60.
    // As the first entry of SummaryColumn it also sets the y at which the stacking starts.
    SummaryColumn << label(page, "LblCylinder_Show", QRect(830, top - 18, 180, 16));
    for (int i = 0; i < 3; ++i)
        LblCylinderName_Show[i] = summary(QStringLiteral("LblCylinderName%1_Show").arg(i + 1).toLatin1().constData());
    SummaryColumn << label(page, "LblSpeed_Show", QRect(830, top, 180, 16));
    top += 18;
    LblSpeedName2_Show = summary("LblSpeedName2_Show");
    LblQuick_Show = summary("LblQuick_Show");
    for (int i = 0; i < 3; ++i)
        LblQuickName_Show[i] = summary(QStringLiteral("LblQuickName%1_Show").arg(i + 1).toLatin1().constData());
    LblReduced_Show = summary("LblReduced_Show");
    // This label is kept out of SummaryColumn, since it would take a second line there.
    // StackSummaryColumn copies the geometry of its twin to it instead.
    LblReduced_Show1 = label(page, "LblReduced_Show1", LblReduced_Show->geometry());
    // The composition circuit's line in place of the other kinds': one shows.
    LblReduced_Show1->setProperty("Stacked", true);
    for (int i = 0; i < 2; ++i)
        LblReducedName_Show[i] = summary(QStringLiteral("LblReducedName%1_Show").arg(i + 1).toLatin1().constData());
    // The solenoid's three lines have a fixed place at y 325, 343 and 361 and are not pushed down
    // when names above them wrap.
    inColumn = false;
    top = 325;
    summary("LblSolenoid_Show");
    LblSolenoidType_Show = summary("LblSolenoidType_Show");
    LblSolenoidPostion_Show = summary("LblSolenoidPostion_Show");
    BtnReturn_Page1 = skinButton(page, "BtnReturn_Page1", QRect(640, 640, 110, 30));
    BtnNext_Page1 = skinButton(page, "BtnNext_Page1", QRect(760, 640, 110, 30));
    BtnCancel_Page1 = skinButton(page, "BtnCancel_Page1", QRect(880, 640, 110, 30));

    // The five grids share one guard. Refilling or resetting a grid also moves its current cell,
    // and without the test on m_selecting such a move would be handled like a click and refill the
    // dependent grids in the middle of a fill.
    connect(sgCylinder, &QTableWidget::currentCellChanged, this, [this](int r) { if (!m_selecting) sgCylinderSelectCell(r); });
    connect(sgSpeedCon, &QTableWidget::currentCellChanged, this, [this](int r) { if (!m_selecting) sgSpeedConSelectCell(r); });
    connect(sgQuick, &QTableWidget::currentCellChanged, this, [this](int r) { if (!m_selecting) sgQuickSelectCell(r); });
    connect(sgReducedPre, &QTableWidget::currentCellChanged, this, [this](int r) { if (!m_selecting) sgReducedPreSelectCell(r); });
    connect(sgSolenoid, &QTableWidget::currentCellChanged, this, [this](int r) { if (!m_selecting) sgSolenoidSelectCell(r); });
    // The choice in this list changes the summary text and not the drawing, which depends on the
    // row in sgSolenoid. Its index enters the valve code later, when GetValveCode combines it with
    // that row.
    connect(cboSolenoid, &QComboBox::currentIndexChanged, this, [this] { ShowCircuitSummary(); });
    connect(sbReverse, &TSkinButton::clicked, this, [this] { sbReverseClick(); });
    connect(BtnReturn_Page1, &TSkinButton::clicked, this, [this] { BtnReturn_Page1Click(); });
    connect(BtnNext_Page1, &TSkinButton::clicked, this, [this] { BtnNext_Page1Click(); });
}

void TFrmInterStop::buildConditionsPage(QWidget *page)
{
    captionBar(page, "LblTitle_Page2", QRect(8, 8, 998, 26));
    auto row = [&](QWidget *parent, const char *lbl, const char *cbo, const char *btn, int y, QComboBox *&c,
                   TSpeedButtonEx *&b, int x = 0) {
        // One input line: the caption is 150 wide, the value 100 and the unit button 60. The combo
        // and button parameters are references to members, so the call both builds the widgets and
        // stores them.
        QLabel *l = label(parent, lbl, QRect(x, y, 150, 20));
        c = combo(parent, cbo, QRect(x + 150, y, 100, 22));
        b = make<TSpeedButtonEx>(parent, btn, QRect(x + 252, y, 60, 22));
        FieldLine(parent, QRect(x, y, parent->width() - x, 22), l, c, b);
    };
    auto *full = make<QFrame>(page, "PlFullStroke_Input", QRect(10, 40, 330, 140));
    label(full, "LblFullStroke_Input", QRect(0, 0, 330, 18));
    row(full, "LblStorke_Input", "CmbStorke_Input", "BtnStorke_Input", 22, CmbStorke_Input, BtnStorke_Input);
    rbPushL_Input = make<QRadioButton>(full, "rbPushL_Input", QRect(150, 48, 80, 20));
    rbPushR_Input = make<QRadioButton>(full, "rbPushR_Input", QRect(232, 48, 80, 20));
    choiceLine(full, QRect(0, 48, 330, 20), 168, {rbPushL_Input, rbPushR_Input});
    // Checked before the toggled handler is connected at the end of this method, so nothing is
    // drawn yet. ShowInputsByComponents sets the push direction in the record later on.
    rbPushL_Input->setChecked(true);
    row(full, "LblSupplyPressure_Input", "CmbSupplyPressure_Input", "BtnSupplyPressure_Input", 72,
        CmbSupplyPressure_Input, BtnSupplyPressure_Input);
    row(full, "LblAmbientTemp_Input", "CmbAmbientTemp_Input", "BtnAmbientTemp_Input", 98, CmbAmbientTemp_Input,
        BtnAmbientTemp_Input);

    auto *load = make<QFrame>(page, "PlLoad_Input", QRect(10, 186, 330, 190));
    label(load, "LblLoad_Input", QRect(0, 0, 330, 18));
    label(load, "LblAppLoadFac_Input", QRect(0, 22, 150, 20));
    CmbAppLoadFac_Input = combo(load, "CmbAppLoadFac_Input", QRect(150, 22, 162, 22), false);
    row(load, "LblLoadMass_Input", "CmbLoadMass_Input", "BtnLoadMass_Input", 48, CmbLoadMass_Input,
        BtnLoadMass_Input);
    // Built by hand instead of through the row helper, because two captions share one place in
    // front of the same input. CmbAppLoadFac_InputChange shows the one that fits the load case.
    LblLoadForce_Input = label(load, "LblLoadForce_Input", QRect(0, 74, 146, 20));
    LblLoadForce_Input1 = label(load, "LblLoadForce_Input1", QRect(0, 74, 146, 20));
    CmbLoadForce_Input = combo(load, "CmbLoadForce_Input", QRect(150, 74, 100, 22));
    BtnLoadForce_Input = make<TSpeedButtonEx>(load, "BtnLoadForce_Input", QRect(252, 74, 60, 22));
    row(load, "LblMontingAngle_Input", "CmbMontingAngle_Input", "BtnMontingAngle_Input", 100, CmbMontingAngle_Input,
        BtnMontingAngle_Input);
    label(load, "LblFrictionFactor_Input", QRect(0, 126, 150, 20));
    CmbFrictionFactor_Input = combo(load, "CmbFrictionFactor_Input", QRect(150, 126, 162, 22), false);
    FitComboBox(CmbFrictionFactor_Input, load->width() - 150,
                {load->findChild<QLabel *>(QStringLiteral("LblFrictionFactor_Input"))});
    CmbFrictionFactorVal_Input = combo(load, "CmbFrictionFactorVal_Input", QRect(150, 152, 100, 22));
    BtnFrictionFactorVal_Input = make<TSpeedButtonEx>(load, "BtnFrictionFactorVal_Input", QRect(252, 152, 60, 22));
    // Hidden, yet it must exist: inputPairs and BindUnits tie each input to a button, and the
    // value that is read is kept with that button. The two hidden Critical buttons below are there
    // for the same reason.
    BtnFrictionFactorVal_Input->hide();
    LblWeight = label(page, "LblWeight", QRect(350, 410, 150, 18));
    LblSettingAngle = label(page, "LblSettingAngle", QRect(350, 428, 150, 18));
    // The guide pictures (160x120) shrunk whole into their boxes.
    imaAngle = label(page, "imaAngle", QRect(350, 450, 104, 78));
    imaFriction = label(page, "imaFriction", QRect(460, 450, 104, 78));
    imaAngle->setScaledContents(true);
    imaFriction->setScaledContents(true);

    // Up to the picture's edge: the three kinds of run side by side.
    PlInterStop_Input = make<QFrame>(page, "PlInterStop_Input", QRect(10, 382, 340, 110));
    label(PlInterStop_Input, "LblInterStop_Input", QRect(0, 0, 330, 18));
    RbInterStop_Input = make<QRadioButton>(PlInterStop_Input, "RbInterStop_Input", QRect(0, 20, 105, 20));
    RbBackward_Input = make<QRadioButton>(PlInterStop_Input, "RbBackward_Input", QRect(106, 20, 110, 20));
    RbInterTotal_Input = make<QRadioButton>(PlInterStop_Input, "RbInterTotal_Input", QRect(218, 20, 110, 20));
    choiceLine(PlInterStop_Input, QRect(0, 20, 340, 20), 0, {RbInterStop_Input, RbBackward_Input, RbInterTotal_Input});
    SetTag(RbInterStop_Input, 1);
    SetTag(RbBackward_Input, 2);
    SetTag(RbInterTotal_Input, 3);
    row(PlInterStop_Input, "LblInterStartPos_Input", "CmbInterStartPos_Input", "BtnInterStartPos_Input", 44,
        CmbInterStartPos_Input, BtnInterStartPos_Input);
    row(PlInterStop_Input, "LblInterSensor_Input", "CmbInterSensor_Input", "BtnInterSensor_Input", 70,
        CmbInterSensor_Input, BtnInterSensor_Input);
    PlPressure_Input = make<QFrame>(page, "PlPressure_Input", QRect(10, 382, 330, 50));
    label(PlPressure_Input, "LblPressure_Group", QRect(0, 0, 330, 18));
    row(PlPressure_Input, "LblPressure_Input", "CmbPressure_Input", "BtnPressure_Input", 22, CmbPressure_Input,
        BtnPressure_Input);
    PlComposition_Input = make<QFrame>(page, "PlComposition_Input", QRect(10, 382, 330, 130));
    // One place for the inputs of the three circuit kinds: the kind shows its own.
    for (QFrame *p : {PlInterStop_Input, PlPressure_Input, PlComposition_Input})
        p->setProperty("Stacked", true);
    label(PlComposition_Input, "LblComposition_Group", QRect(0, 0, 330, 18));
    row(PlComposition_Input, "LblCondRight_Input", "CmbCondRight_Input", "BtnCondRight_Input", 22,
        CmbCondRight_Input, BtnCondRight_Input);
    row(PlComposition_Input, "LblCriticalRight_Input", "CmbCriticalRight_Input", "BtnCriticalRight_Input", 48,
        CmbCriticalRight_Input, BtnCriticalRight_Input);
    row(PlComposition_Input, "LblCondLeft_Input", "CmbCondLeft_Input", "BtnCondLeft_Input", 74, CmbCondLeft_Input,
        BtnCondLeft_Input);
    row(PlComposition_Input, "LblCriticalLeft_Input", "CmbCriticalLeft_Input", "BtnCriticalLeft_Input", 100,
        CmbCriticalLeft_Input, BtnCriticalLeft_Input);
    BtnCriticalRight_Input->hide();
    BtnCriticalLeft_Input->hide();

    auto *models = make<QFrame>(page, "PlModel_Input", QRect(580, 40, 425, 420));
    label(models, "LblModel_Input", QRect(0, 0, 425, 18));
    // The running y of the model column. The two lambdas below share it and move it on by 26, so
    // the order of the calls alone decides the order of the rows.
    int y = 22;
    auto model = [&](const char *lbl, const char *edt, const char *btn, int kind, QLineEdit *&e, QToolButton *&b) {
        label(models, lbl, QRect(0, y, 150, 20));
        e = readOnlyEdit(models, edt, QRect(150, y, 200, 22));
        b = make<QToolButton>(models, btn, QRect(352, y, 26, 22));
        b->setText(QStringLiteral(".."));
        // The tag tells BtnCylinderClick which part is wanted. One handler serves all the model
        // buttons that way.
        SetTag(b, kind);
        // The lambda copies the pointer that b holds at this moment, so the button has to be
        // created and stored before the connection is made.
        connect(b, &QToolButton::clicked, this, [this, b] { BtnCylinderClick(b); });
        y += 26;
    };
    auto opening = [&](const char *cbo, const char *btn, QComboBox *&c, TSpeedButtonEx *&b) {
        c = combo(models, cbo, QRect(150, y, 100, 22));
        b = make<TSpeedButtonEx>(models, btn, QRect(252, y, 40, 22));
        y += 26;
    };
    model("LblCylinder", "EdtCylinder", "BtnCylinder", pkCylinder, EdtCylinder, BtnCylinder);
    model("LblSolenoid", "EdtSolenoid", "BtnSolenoid", pkValve, EdtSolenoid, BtnSolenoid);
    model("LblManifold", "EdtManifold", "BtnManifold", pkManifold, EdtManifold, BtnManifold);
    // The manifold follows the valve: shown, never chosen here.
    BtnManifold->hide();
    EdtManifold->setEnabled(false);
    model("LblSilencer", "EdtSilencer", "BtnSilencer", pkSilencer, EdtSilencer, BtnSilencer);
    opening("cboOpeningSilencer", "sbOpeningSilencer", cboOpeningSilencer, sbOpeningSilencer);
    model("LblPipingR", "EdtPipingR", "BtnPipingR", pkTubeR, EdtPipingR, BtnPipingR);
    {
        CmbPipingRLength = combo(models, "CmbPipingRLength", QRect(150, y, 100, 22));
        BtnPipingRLength = make<TSpeedButtonEx>(models, "BtnPipingRLength", QRect(252, y, 40, 22));
        y += 26;
    }
    model("LblPipingL", "EdtPipingL", "BtnPipingL", pkTubeL, EdtPipingL, BtnPipingL);
    {
        CmbPipingLLength = combo(models, "CmbPipingLLength", QRect(150, y, 100, 22));
        BtnPipingLLength = make<TSpeedButtonEx>(models, "BtnPipingLLength", QRect(252, y, 40, 22));
        y += 26;
    }
    model("LblSpeedConR", "EdtSpeedConR", "BtnSpeedConR", pkSpeedConR, EdtSpeedConR, BtnSpeedConR);
    opening("cboOpeningSpeedConR", "sbOpeningSpeedConR", cboOpeningSpeedConR, sbOpeningSpeedConR);
    model("LblSpeedConL", "EdtSpeedConL", "BtnSpeedConL", pkSpeedConL, EdtSpeedConL, BtnSpeedConL);
    opening("cboOpeningSpeedConL", "sbOpeningSpeedConL", cboOpeningSpeedConL, sbOpeningSpeedConL);
    model("LblQuick", "EdtQuick", "BtnQuick", pkQuickExhaust, EdtQuick, BtnQuick);
    opening("cboOpeningQuick", "sbOpeningQuick", cboOpeningQuick, sbOpeningQuick);

    ImaCircuit_Page2 = label(page, "ImaCircuit_Page2", QRect(362, 40, 196, 210));
    ImaCircuit_Page2->setScaledContents(true);
    // Seven lines, the last two of them long in some languages.
    LblSummary_Page2 = label(page, "LblSummary_Page2", QRect(350, 256, 220, 150));
    LblSummary_Page2->setWordWrap(true);
    LblSummary_Page2->setAlignment(Qt::AlignTop | Qt::AlignLeft);
    // The page reports its size changes through eventFilter, which then fits the circuit picture
    // and what lies around it.
    page->installEventFilter(this);
    pbInPut = make<QProgressBar>(page, "pbInPut", QRect(300, 610, 400, 16));
    pbInPut->setRange(0, 25);
    pbInPut->hide();
    BtnReturn_Page2 = skinButton(page, "BtnReturn_Page2", QRect(600, 640, 110, 30));
    BtnCalc_Page2 = skinButton(page, "BtnCalc_Page2", QRect(720, 640, 150, 30));
    BtnCancel_Page2 = skinButton(page, "BtnCancel_Page2", QRect(880, 640, 110, 30));

    for (auto [c, b] : inputPairs()) {
        // Plain copies, because the lambdas below could not capture the names of the structured
        // binding.
        QComboBox *cb = c;
        TSpeedButtonEx *bt = b;
        // The stroke and the mounting angle need more than being read: the stroke also rewrites
        // the cylinder's model text, the angle also changes its guide picture. Both handlers call
        // InputChange themselves, so the value is read on every path.
        if (cb == CmbStorke_Input)
            connect(cb, &QComboBox::editTextChanged, this, [this] { CmbStorke_InputChange(); });
        else if (cb == CmbMontingAngle_Input)
            connect(cb, &QComboBox::editTextChanged, this, [this] { cboMontingChange(); });
        else
            connect(cb, &QComboBox::editTextChanged, this, [this, cb] { InputChange(cb); });
        connect(bt, &TSpeedButtonEx::clicked, this, [this, bt] { UnitButtonClick(bt); });
        if (TUnitManager *u = units())
            u->InstallNumericKeyPress(cb);
        // Through this filter the input is checked when the focus leaves it. While the user types,
        // a value is read but not complained about.
        cb->installEventFilter(this);
    }
    connect(CmbFrictionFactor_Input, &QComboBox::currentIndexChanged, this, [this] { CmbFrictionFactor_InputChange(); });
    connect(CmbAppLoadFac_Input, &QComboBox::currentIndexChanged, this, [this] { CmbAppLoadFac_InputChange(); });
    // Listening to one of the two buttons is enough. They exclude each other, so this signal comes
    // on both changes, with true for the left button and false for the right. The redraw swaps the
    // arrow above the cylinder.
    connect(rbPushL_Input, &QRadioButton::toggled, this, [this](bool on) {
        WizRec.PUSH_PULL = on;
        DrawSpecialCircuit();
    });
    connect(BtnReturn_Page2, &TSkinButton::clicked, this, [this] { setPage(pgConfig); });
    connect(BtnCalc_Page2, &TSkinButton::clicked, this, [this] { BtnCalc_Page2Click(); });
}

void TFrmInterStop::buildResultPage(QWidget *page)
{
    captionBar(page, "LblTitle_Page3", QRect(8, 8, 998, 26));
    PlRes = make<QFrame>(page, "PlRes", QRect(10, 40, 330, 290));
    panSysChara = make<QFrame>(PlRes, "panSysChara", QRect(0, 0, 330, 290));
    // The characteristics' units are long ("dm3/min(ANR)"), their values
    // short: their boxes give the units room.
    auto value = [&](QWidget *parent, const char *lbl, const char *edt, const char *btn, int y, QLineEdit *&e,
                     TSpeedButtonEx *&b) {
        // All rows end at x 326. In the characteristics the value runs from 160 to 226 and its
        // button from 228 to 326; in the other panels the value reaches 260 and the button starts
        // at 262. The gap stays 2 pixels in both.
        const int unit = parent == panSysChara ? 98 : 64;
        QLabel *l = label(parent, lbl, QRect(0, y, 160, 20));
        e = readOnlyEdit(parent, edt, QRect(160, y, 164 - unit, 22));
        b = make<TSpeedButtonEx>(parent, btn, QRect(326 - unit, y, unit, 22));
        FieldLine(parent, QRect(0, y, 326, 22), l, e, b);
    };
    value(panSysChara, "LblFullStrokeRes", "EdtFullStrokeRes", "BtnFullStrokeRes", 0, EdtFullStrokeRes, BtnFullStrokeRes);
    value(panSysChara, "LblStartRes", "EdtStartRes", "BtnStartRes", 26, EdtStartRes, BtnStartRes);
    value(panSysChara, "LblForceRes", "EdtForceRes", "BtnForceRes", 52, EdtForceRes, BtnForceRes);
    value(panSysChara, "LblMeanRes", "EdtMeanRes", "BtnMeanRes", 78, EdtMeanRes, BtnMeanRes);
    value(panSysChara, "LblMaxRes", "EdtMaxRes", "BtnMaxRes", 104, EdtMaxRes, BtnMaxRes);
    value(panSysChara, "LblVelocityRes", "EdtVelocityRes", "BtnVelocityRes", 130, EdtVelocityRes, BtnVelocityRes);
    value(panSysChara, "LblAcceRes", "EdtAcceRes", "BtnAcceRes", 156, EdtAcceRes, BtnAcceRes);
    value(panSysChara, "LblPressureRes", "EdtPressureRes", "BtnPressureRes", 182, EdtPressureRes, BtnPressureRes);
    value(panSysChara, "LblAirRes", "EdtAirRes", "BtnAirRes", 208, EdtAirRes, BtnAirRes);
    value(panSysChara, "LblRequiredRes", "EdtRequiredRes", "BtnRequiredRes", 234, EdtRequiredRes, BtnRequiredRes);
    // This panel lies in the same place as the characteristics. The stacked panels need something
    // else to decide which one is visible, as nothing here hides them.
    panMove = make<QFrame>(PlRes, "panMove", QRect(0, 0, 330, 170));
    value(panMove, "LblOverrun", "EdtOverrun", "BtnOverrun", 0, EdtOverrun, BtnOverrun);
    value(panMove, "LblRebounding", "EdtRebounding", "BtnRebounding", 26, EdtRebounding, BtnRebounding);
    value(panMove, "LblPosition", "EdtPosition", "BtnPosition", 52, EdtPosition, BtnPosition);
    value(panMove, "LblPressureright", "EdtPressureright", "BtnPressureright", 78, EdtPressureright, BtnPressureright);
    value(panMove, "LblPressureleft", "EdtPressureleft", "BtnPressureleft", 104, EdtPressureleft, BtnPressureleft);
    value(panMove, "LblAdvised", "EdtAdvised", "BtnAdvised", 130, EdtAdvised, BtnAdvised);
    panFull = make<QFrame>(PlRes, "panFull", QRect(0, 0, 330, 30));
    // The results of the three kinds of run in one place: the run shows its own.
    for (QFrame *p : {panMove, panFull})
        p->setProperty("Stacked", true);
    value(panFull, "LblOverrun2", "EdtOverrun2", "BtnOverrun2", 0, EdtOverrun2, BtnOverrun2);

    ChartTop = make<QChartView>(page, "ChartTop", QRect(350, 40, 655, 212));
    ChartDown = make<QChartView>(page, "ChartDown", QRect(350, 254, 655, 212));
    SetUpResultChart(ChartTop, true);
    SetUpResultChart(ChartDown, false);
    ImaCircuit_Page3 = label(page, "ImaCircuit_Page3", QRect(10, 336, 150, 128));
    ImaCircuit_Page3->setAlignment(Qt::AlignCenter);

    Panel135 = make<QFrame>(page, "Panel135", QRect(170, 336, 170, 90));
    TabInput = skinButton(Panel135, "TabInput", QRect(0, 0, 170, 26));
    TabCushion = skinButton(Panel135, "TabCushion", QRect(0, 30, 170, 26));
    TabCondensation = skinButton(Panel135, "TabCondensation", QRect(0, 60, 170, 26));
    nbResultInput = make<QStackedWidget>(page, "nbResultInput", QRect(10, 470, 995, 162));
    const char *subPages[] = {"Model", "Cushion", "Condensation"};
    for (const char *n : subPages) {
        auto *p = new QWidget;
        p->setObjectName(QLatin1String(n));
        nbResultInput->addWidget(p);
    }
    // Model tab: the conditions of the case ("Input value") and the parts
    // list, each in a box that scrolls.
    QWidget *m = nbResultInput->widget(0);
    auto scrolled = [&](const char *name, const QRect &r, const QSize &content) {
        // The inner widget has a fixed size, so bars appear once it is larger than the box. The
        // input list, for example, is 12 * 24 + 2 = 290 high in a box of 142. The area takes
        // ownership of the inner widget; the caller needs both pointers, one to resize and one to
        // fill.
        auto *area = make<QScrollArea>(m, name, r);
        auto *inner = new QWidget;
        inner->setObjectName(QLatin1String(name) + QStringLiteral("_Inner"));
        inner->setFixedSize(content);
        area->setWidget(inner);
        return std::pair{area, inner};
    };
    label(m, "PlInputValue", QRect(0, 0, 555, 18));
    QWidget *iv = scrolled("sbInputValue", QRect(0, 20, 555, 142), QSize(535, 12 * 24 + 2)).second;
    // One row of the panel: label, value and, where the value has a unit, its button.
    // A pressure's units ("kgf/cm2") need a wider button; its value takes
    // less room than a length's.
    auto disp = [&](QWidget *parent, const char *lbl, const char *edt, const char *btn, int x, int y, QLineEdit *&e,
                    TSpeedButtonEx **b, int unitWidth = 50, int caption = 146) {
        // A text without unit takes the button's room too; the direction,
        // application and friction (short captions, long values) some of
        // the caption's.
        label(parent, lbl, QRect(x, y, caption, 20));
        // A row is 264 wide in total. With a button of 50, the value gets 116 - 50 = 66 at x 146
        // and the button starts at 214. A pressure button of 64 leaves 52 for the value. Without a
        // button, a caption of 110 leaves 154 for the text.
        e = readOnlyEdit(parent, edt, QRect(x + caption, y, b ? 116 - unitWidth : 264 - caption, 22));
        if (b) {
            *b = make<TSpeedButtonEx>(parent, btn, QRect(x + 264 - unitWidth, y, unitWidth, 22));
            connect(*b, &TSpeedButtonEx::clicked, this, [this, bt = *b] { UnitButtonClick(bt); });
        }
    };
    // Both numbers are x positions, in spite of the second name: the left column starts at 0 and
    // the right one at 268, just past the row width of 264.
    const int cx = 0, cy = 268;
    constexpr int kPressureUnitWidth = 64;
    disp(iv, "LblStroke_Disp", "EdtStroke_Disp", "BtnStroke_Disp", cx, 0, EdtStroke_Disp, &BtnStroke_Disp);
    disp(iv, "LblMoving_Disp", "EdtMoving_Disp", nullptr, cx, 24, EdtMoving_Disp, nullptr, 50, 110);
    disp(iv, "LblSupply_Disp", "EdtSupply_Disp", "BtnSupply_Disp", cx, 48, EdtSupply_Disp, &BtnSupply_Disp,
         kPressureUnitWidth);
    disp(iv, "LblAmbient_Disp", "EdtAmbient_Disp", "BtnAmbient_Disp", cx, 72, EdtAmbient_Disp, &BtnAmbient_Disp);
    disp(iv, "LblLoadMass_Disp", "EdtLoadMass_Disp", "BtnLoadMass_Disp", cx, 96, EdtLoadMass_Disp, &BtnLoadMass_Disp);
    disp(iv, "LblLoadFroce_Disp", "EdtLoadFroce_Disp", "BtnLoadFroce_Disp", cx, 120, EdtLoadFroce_Disp,
         &BtnLoadFroce_Disp);
    // The caption was made inside the helper, which does not hand it out, so it is fetched by name
    // for later use.
    LblLoadFroce_Disp = iv->findChild<QLabel *>(QStringLiteral("LblLoadFroce_Disp"));
    disp(iv, "LblMontingAngle_Disp", "EdtMontingAngle_Disp", "BtnMontingAngle_Disp", cx, 144, EdtMontingAngle_Disp,
         &BtnMontingAngle_Disp);
    disp(iv, "LblFrictionType_Disp", "EdtFrictionType_Disp", nullptr, cx, 168, EdtFrictionType_Disp, nullptr, 50, 110);
    disp(iv, "LblFrictionFactor_Disp", "EdtFrictionFactor_Disp", nullptr, cx, 192, EdtFrictionFactor_Disp, nullptr, 50, 110);
    ediFactorRes1 = readOnlyEdit(iv, "ediFactorRes1", QRect(cx + 146, 216, 118, 22));
    disp(iv, "LblPipingLengthR_Disp", "EdtPipingLengthR_Disp", "BtnPipingLengthR_Disp", cy, 0, EdtPipingLengthR_Disp,
         &BtnPipingLengthR_Disp);
    disp(iv, "LblPipingLengthL_Disp", "EdtPipingLengthL_Disp", "BtnPipingLengthL_Disp", cy, 24, EdtPipingLengthL_Disp,
         &BtnPipingLengthL_Disp);
    disp(iv, "LblSpeedOpeningR_Disp", "EdtSpeedOpeningR_Disp", "BtnSpeedOpeningR_Disp", cy, 48, EdtSpeedOpeningR_Disp,
         &BtnSpeedOpeningR_Disp);
    disp(iv, "LblSpeedOpeningL_Disp", "EdtSpeedOpeningL_Disp", "BtnSpeedOpeningL_Disp", cy, 72, EdtSpeedOpeningL_Disp,
         &BtnSpeedOpeningL_Disp);
    disp(iv, "LblSilencerOpening_Disp", "EdtSilencerOpening_Disp", "BtnSilencerOpening_Disp", cy, 96,
         EdtSilencerOpening_Disp, &BtnSilencerOpening_Disp);
    // The circuit's own conditions, one panel per circuit type.
    PlQuick_Disp = make<QFrame>(iv, "PlQuick_Disp", QRect(cy, 120, 266, 24));
    disp(PlQuick_Disp, "LblQuickOpenging_Disp", "EdtQuickOpenging_Disp", "BtnQuickOpenging_Disp", 0, 0,
         EdtQuickOpenging_Disp, &BtnQuickOpenging_Disp);
    PlPressure_Disp = make<QFrame>(iv, "PlPressure_Disp", QRect(cy, 144, 266, 24));
    disp(PlPressure_Disp, "LblPressure_Disp", "EdtPressure_Disp", "BtnPressure_Disp", 0, 0, EdtPressure_Disp,
         &BtnPressure_Disp, kPressureUnitWidth);
    PlInterStop_Disp = make<QFrame>(iv, "PlInterStop_Disp", QRect(cy, 120, 266, 48));
    disp(PlInterStop_Disp, "LblStartPos_Disp", "EdtStartPos_Disp", "BtnStartPos_Disp", 0, 0, EdtStartPos_Disp,
         &BtnStartPos_Disp);
    disp(PlInterStop_Disp, "LblSensorTime_Disp", "EdtSensorTime_Disp", "BtnSensorTime_Disp", 0, 24,
         EdtSensorTime_Disp, &BtnSensorTime_Disp);
    PlComposition_Disp = make<QFrame>(iv, "PlComposition_Disp", QRect(cy, 144, 266, 96));
    // In the place of the other kinds' panels: the circuit kind shows its own.
    for (QFrame *p : {PlInterStop_Disp, PlComposition_Disp})
        p->setProperty("Stacked", true);
    disp(PlComposition_Disp, "LblConductanceRight_DIsp", "EdtConductanceRight_DIsp", "BtnConductanceRight_DIsp", 0, 0,
         EdtConductanceRight_DIsp, &BtnConductanceRight_DIsp);
    disp(PlComposition_Disp, "LblCriticalRight_Disp", "EdtCriticalRight_Disp", nullptr, 0, 24,
         EdtCriticalRight_Disp, nullptr);
    disp(PlComposition_Disp, "LblConductanceLeft_DIsp", "EdtConductanceLeft_DIsp", "BtnConductanceLeft_DIsp", 0, 48,
         EdtConductanceLeft_DIsp, &BtnConductanceLeft_DIsp);
    disp(PlComposition_Disp, "LblCriticalLeft_Disp", "EdtCriticalLeft_Disp", nullptr, 0, 72, EdtCriticalLeft_Disp,
         nullptr);

    // The parts list: model, quantity, two fittings with their quantities.
    label(m, "PlModelNo", QRect(565, 0, 430, 18));
    QWidget *pl;
    // The part names take the room of the longest one.
    constexpr int w0 = 150, x1 = w0 + 2;
    // The pair is split into the member for the scroll area and the local pointer for its content.
    // The content is 11 * 24 + 2 = 266 high: one heading row and the ten parts of the table below.
    std::tie(sbSelResult, pl) = scrolled("sbSelResult", QRect(565, 20, 430, 142), QSize(x1 + 634, 11 * 24 + 2));
    // PartColumns collects the widgets by column, the heading first, so that a whole column can be
    // moved or widened at once. The later columns hold fewer entries, because some parts have no
    // fittings.
    PartColumns[0] << label(pl, "LblParNo", QRect(0, 0, w0, 20));
    PartColumns[1] << label(pl, "LblModel", QRect(x1, 0, 160, 20));
    PartColumns[2] << label(pl, "LblQuan", QRect(x1 + 162, 0, 34, 20));
    PartColumns[3] << label(pl, "LblFitting1", QRect(x1 + 198, 0, 160, 20));
    PartColumns[4] << label(pl, "LblQuan1", QRect(x1 + 360, 0, 34, 20));
    PartColumns[5] << label(pl, "LblFitting2", QRect(x1 + 396, 0, 160, 20));
    PartColumns[6] << label(pl, "LblQuan2", QRect(x1 + 558, 0, 34, 20));
    // One row of the parts list: the object names first, then the addresses of the members that
    // receive the boxes. A null name means that the part has no such box, and the address in the
    // matching position is null as well. The loop tests the name and then writes through the
    // address, so the two have to be null together.
    struct TPart
    {
        const char *label, *edit, *num, *join1, *jnum1, *join2, *jnum2;
        QLineEdit **e, **n, **j1, **jn1, **j2, **jn2;
    };
    // The order here is the order on the screen. The second flow row continues the numbering of
    // the fittings, so its boxes are the joints 3 and 4 and not a second 1 and 2.
    const TPart parts[] = {
        {"LblResCyl", "ediResSelCyl", "ediSelCylNum", "ediResSelCylJoin1", "ediSelCylJoinNum1", "ediResSelCylJoin2",
         "ediSelCylJoinNum2", &ediResSelCyl, &ediSelCylNum, &ediResSelCylJoin1, &ediSelCylJoinNum1,
         &ediResSelCylJoin2, &ediSelCylJoinNum2},
        {"LblResSol", "ediResSelSol", "ediSelSolNum", "ediResSelSolJoin1", "ediSelSolJoinNum1", "ediResSelSolJoin2",
         "ediSelSolJoinNum2", &ediResSelSol, &ediSelSolNum, &ediResSelSolJoin1, &ediSelSolJoinNum1,
         &ediResSelSolJoin2, &ediSelSolJoinNum2},
        {"LblResMan", "ediResSelMan", "ediSelManNum", "ediResSelManJoin1", "ediSelManJoinNum1", "ediResSelManJoin2",
         "ediSelManJoinNum2", &ediResSelMan, &ediSelManNum, &ediResSelManJoin1, &ediSelManJoinNum1,
         &ediResSelManJoin2, &ediSelManJoinNum2},
        {"LblResSil", "ediResSelSil", "ediSelSilNum", "ediResSelSilJoin1", "ediSelSilJoinNum1", "ediResSelSilJoin2",
         "ediSelSilJoinNum2", &ediResSelSil, &ediSelSilNum, &ediResSelSilJoin1, &ediSelSilJoinNum1,
         &ediResSelSilJoin2, &ediSelSilJoinNum2},
        {"LblResQuick", "ediResSelQuick", "ediSelQuickNum1", "ediResSelQuickJoin1", "ediSelQuickJoinNum1",
         "ediResSelQuickJoin2", "ediSelQuickJoinNum2", &ediResSelQuick, &ediSelQuickNum1, &ediResSelQuickJoin1,
         &ediSelQuickJoinNum1, &ediResSelQuickJoin2, &ediSelQuickJoinNum2},
        {"LblResFlow1", "ediResSelFlow1", "ediSelFlowNum1", "ediResSelFlowJoin1", "ediSelFlowJoinNum1",
         "ediResSelFlowJoin2", "ediSelFlowJoinNum2", &ediResSelFlow1, &ediSelFlowNum1, &ediResSelFlowJoin1,
         &ediSelFlowJoinNum1, &ediResSelFlowJoin2, &ediSelFlowJoinNum2},
        {"LblResFlow2", "ediResSelFlow2", "ediSelFlowNum2", "ediResSelFlowJoin3", "ediSelFlowJoinNum3",
         "ediResSelFlowJoin4", "ediSelFlowJoinNum4", &ediResSelFlow2, &ediSelFlowNum2, &ediResSelFlowJoin3,
         &ediSelFlowJoinNum3, &ediResSelFlowJoin4, &ediSelFlowJoinNum4},
        {"LblResPip", "ediResSelPip", "ediSelPipNum", "ediResSelPipJoin1", nullptr, "ediResSelPipJoin2", nullptr,
         &ediResSelPip, &ediSelPipNum, &ediResSelPipJoin1, nullptr, &ediResSelPipJoin2, nullptr},
        {"LblResPip1", "ediResSelPip1", "ediSelPipNum1", nullptr, nullptr, nullptr, nullptr, &ediResSelPip1,
         &ediSelPipNum1, nullptr, nullptr, nullptr, nullptr},
        {"LblShockAbs_Name", "ediShockRes", "ediABSNum", nullptr, nullptr, nullptr, nullptr, &ediShockRes, &ediABSNum,
         nullptr, nullptr, nullptr, nullptr},
    };
    int i = 0;
    for (const TPart &p : parts) {
        // The heading takes the first 24 pixels, so the first part stands at 24 and the tenth at
        // 240. It ends at 262, just inside the content height of 266.
        const int y = 24 + i * 24;
        PartColumns[0] << label(pl, p.label, QRect(0, y, w0, 20));
        PartColumns[1] << (*p.e = readOnlyEdit(pl, p.edit, QRect(x1, y, 160, 22)));
        PartColumns[2] << (*p.n = readOnlyEdit(pl, p.num, QRect(x1 + 162, y, 34, 22)));
        if (p.join1)
            PartColumns[3] << (*p.j1 = readOnlyEdit(pl, p.join1, QRect(x1 + 198, y, 160, 22)));
        if (p.jnum1)
            PartColumns[4] << (*p.jn1 = readOnlyEdit(pl, p.jnum1, QRect(x1 + 360, y, 34, 22)));
        if (p.join2)
            PartColumns[5] << (*p.j2 = readOnlyEdit(pl, p.join2, QRect(x1 + 396, y, 160, 22)));
        if (p.jnum2)
            PartColumns[6] << (*p.jn2 = readOnlyEdit(pl, p.jnum2, QRect(x1 + 558, y, 34, 22)));
        ++i;
    }
    // Cushion tab.
    QWidget *c = nbResultInput->widget(1);
    // Three columns of choices, each as wide as its longest text.
    auto *styles = new QWidget(c);
    styles->setGeometry(0, 0, 585, 44);
    auto *styleCells = new QGridLayout(styles);
    styleCells->setContentsMargins(0, 0, 0, 0);
    styleCells->setHorizontalSpacing(4);
    styleCells->setVerticalSpacing(2);
    // The fourth column holds nothing and takes all the spare width, so the three columns of
    // choices stay together at the left.
    styleCells->setColumnStretch(3, 1);
    for (int k = 0; k < 6; ++k) {
        // Names count from 1 and values from 0: RbCushion1 stands for style 0. The quotient and
        // remainder by 3 give the cell, so that style 4 goes to row 1, column 1.
        RbCushion[k] = make<QRadioButton>(styles, QStringLiteral("RbCushion%1").arg(k + 1).toLatin1().constData(),
                                          QRect((k % 3) * 190, (k / 3) * 22, 186, 20));
        styleCells->addWidget(RbCushion[k], k / 3, k % 3);
        SetTag(RbCushion[k], k);
        // toggled also arrives at the button that is switched off. Without the test on the new
        // state, the old style could overwrite the new one, depending on the order of the two
        // signals.
        connect(RbCushion[k], &QRadioButton::toggled, this, [this, k](bool on) {
            if (on)
                CushionStyle = k;
        });
    }
    // A frame of its own keeps these two buttons from excluding the cushion styles, since radio
    // buttons group by parent.
    auto *mountBox = make<QFrame>(c, "GbMounting", QRect(0, 48, 380, 24));
    RbTable = make<QRadioButton>(mountBox, "RbTable", QRect(0, 0, 180, 20));
    RbPlate = make<QRadioButton>(mountBox, "RbPlate", QRect(190, 0, 180, 20));
    // The tags are the values stored in WorkMounting, so the first button means 1 and the second
    // 0, not their order on the screen.
    SetTag(RbTable, 1);
    SetTag(RbPlate, 0);
    for (QRadioButton *rb : {RbTable, RbPlate})
        connect(rb, &QRadioButton::toggled, this, [this, rb](bool on) {
            if (on)
                WorkMounting = GetTag(rb);
        });
    BtnCalc = skinButton(c, "BtnCalc", QRect(0, 80, 120, 26));
    memCushionHint = make<QPlainTextEdit>(c, "memCushionHint", QRect(390, 48, 195, 76));
    memCushionHint->setReadOnly(true);
    // Captions of the fifth cushion choice: beside a high shock cushion, or alone.
    labCushion5 = label(c, "labCushion5", QRect(0, 0, 10, 10));
    labCushion50 = label(c, "labCushion50", QRect(0, 0, 10, 10));
    labCushion5->hide();
    labCushion50->hide();
    connect(BtnCalc, &TSkinButton::clicked, this, [this] { BtnCalcClick(); });
    // The panel belongs to the page and not to the cushion tab. Switching the tab therefore does
    // not hide it; the three tab handlers have to show and hide it themselves.
    panCushionRes = make<QFrame>(page, "panCushionRes", QRect(600, 470, 405, 162));
    // On the right part that the result tabs leave blank; the tab shows it.
    panCushionRes->setProperty("Stacked", true);
    panCushionRes->raise();
    value(panCushionRes, "LblEnergy", "EdtEnergy", "BtnEnergy", 0, EdtEnergy, BtnEnergy);
    value(panCushionRes, "LblAllowable", "EdtAllowable", "BtnAllowable", 26, EdtAllowable, BtnAllowable);
    LblOutInfo1 = label(panCushionRes, "LblOutInfo1", QRect(0, 54, 400, 20));
    LblOutInfo2 = label(panCushionRes, "LblOutInfo2", QRect(0, 76, 400, 44));
    LblOutInfo2->setWordWrap(true);
    // Condensation tab.
    QWidget *d = nbResultInput->widget(2);
    for (int k = 0; k < 4; ++k) {
        RbHumType[k] = make<QRadioButton>(d, QStringLiteral("RbHumType%1").arg(k + 1).toLatin1().constData(),
                                          QRect(0, k * 22, 208, 20));
        SetTag(RbHumType[k], k);
        // As with the cushion styles, the button that goes off is ignored and the one that goes on
        // passes its zero-based index.
        connect(RbHumType[k], &QRadioButton::toggled, this, [this, k](bool on) {
            if (on)
                RbHumTypeClick(k);
        });
    }
    auto hum = [&](const char *pan, const char *cbo, const char *btn, int y, QFrame *&p, QComboBox *&cb,
                   TSpeedButtonEx *&b) {
        p = make<QFrame>(d, pan, QRect(210, y, 260, 24));
        // The caption's object name is derived from the panel's, so panRelative gets
        // panRelative_Label. The language texts have to use this pattern.
        QLabel *l = label(p, (QByteArray(pan) + "_Label").constData(), QRect(0, 0, 110, 20));
        cb = combo(p, cbo, QRect(110, 0, 90, 22));
        b = make<TSpeedButtonEx>(p, btn, QRect(202, 0, 56, 22));
        FieldLine(p, QRect(0, 0, 258, 22), l, cb, b);
        // An edit here does more than on the conditions page: besides reading the value, it takes
        // back the permission to print and save.
        connect(cb, &QComboBox::editTextChanged, this, [this, cb] {
            InputChange(cb);
            SetPrintSaveEnabled(false);
        });
        connect(b, &TSpeedButtonEx::clicked, this, [this, b] { UnitButtonClick(b); });
    };
    // The first four panels share one place at the top, for one of them to be shown at a time. The
    // pressure panel has the line below to itself.
    hum("panAbsolute", "cboAbsolute", "sbAbsolute", 0, panAbsolute, cboAbsolute, sbAbsolute);
    hum("panRelative", "cboRelative", "sbRelative", 0, panRelative, cboRelative, sbRelative);
    hum("panAtmospheric", "cboAtmospheric", "sbAtmospheric", 0, panAtmospheric, cboAtmospheric, sbAtmospheric);
    hum("panPressureDew", "cboPressureDew", "sbPressureDew", 0, panPressureDew, cboPressureDew, sbPressureDew);
    hum("panPressure", "cboPressure", "sbPressure", 26, panPressure, cboPressure, sbPressure);
    btnConCal = skinButton(d, "btnConCal", QRect(210, 56, 120, 26));
    connect(btnConCal, &TSkinButton::clicked, this, [this] { btnConCalClick(); });
    memConHint = make<QPlainTextEdit>(d, "memConHint", QRect(340, 56, 245, 68));
    memConHint->setReadOnly(true);
    panCondesationRes = make<QFrame>(page, "panCondesationRes", QRect(600, 470, 405, 162));
    // On the right part that the result tabs leave blank; the tab shows it.
    panCondesationRes->setProperty("Stacked", true);
    label(panCondesationRes, "LblConCalRes", QRect(0, 0, 230, 20));
    ediConCalRes = readOnlyEdit(panCondesationRes, "ediConCalRes", QRect(232, 0, 80, 22));
    label(panCondesationRes, "sbConCalRes", QRect(314, 0, 30, 22), QStringLiteral("%"));
    panCon = label(panCondesationRes, "panCon", QRect(0, 26, 400, 20));
    memCondensation = make<QPlainTextEdit>(panCondesationRes, "memCondensation", QRect(0, 48, 400, 76));
    memCondensation->setReadOnly(true);

    pbToShock = make<QProgressBar>(page, "pbToShock", QRect(300, 620, 400, 14));
    pbToShock->setRange(0, 40);
    pbToShock->hide();
    BtnReturn_Page3 = skinButton(page, "BtnReturn_Page3", QRect(380, 640, 100, 30));
    BtnToShock_Page3 = skinButton(page, "BtnToShock_Page3", QRect(490, 640, 130, 30));
    BtnSave_Page3 = skinButton(page, "BtnSave_Page3", QRect(630, 640, 100, 30));
    BtnPrint_Page3 = skinButton(page, "BtnPrint_Page3", QRect(740, 640, 100, 30));
    BtnCancel_Page3 = skinButton(page, "BtnCancel_Page3", QRect(880, 640, 110, 30));
    BtnToShock_Page3->hide();
    connect(TabInput, &TSkinButton::clicked, this, [this] { TabInputClick(); });
    connect(TabCushion, &TSkinButton::clicked, this, [this] { TabCushionClick(); });
    connect(TabCondensation, &TSkinButton::clicked, this, [this] { TabCondensationClick(); });
    connect(BtnReturn_Page3, &TSkinButton::clicked, this, [this] { setPage(pgConditions); });
    connect(BtnSave_Page3, &TSkinButton::clicked, this, [this] { BtnSave_Page3Click(); });
    connect(BtnPrint_Page3, &TSkinButton::clicked, this, [this] { BtnPrint_Page3Click(); });
    connect(BtnToShock_Page3, &TSkinButton::clicked, this, [this] { BtnToShock_Page3Click(); });
    // A result button shows its value in the next unit.
    for (TSpeedButtonEx *b : resultButtons())
        connect(b, &TSpeedButtonEx::clicked, this, [this, b] { UnitButtonClick(b); });
    // Left to the end because checking the button runs RbHumTypeClick at once, and by now the
    // humidity panels and result widgets have been created.
    RbHumType[0]->setChecked(true);
}

// The one list that ties the inputs of the conditions page to their unit buttons. Handlers, unit
// resets and SetInputEnabled go through it, so a new input belongs here too. The members are read
// at the time of the call, so the page has to be built first. The humidity inputs are not part of
// it and are treated separately.
QList<QPair<QComboBox *, TSpeedButtonEx *>> TFrmInterStop::inputPairs() const
{
    return {{CmbStorke_Input, BtnStorke_Input},
            {CmbSupplyPressure_Input, BtnSupplyPressure_Input},
            {CmbAmbientTemp_Input, BtnAmbientTemp_Input},
            {CmbLoadMass_Input, BtnLoadMass_Input},
            {CmbLoadForce_Input, BtnLoadForce_Input},
            {CmbMontingAngle_Input, BtnMontingAngle_Input},
            {CmbFrictionFactorVal_Input, BtnFrictionFactorVal_Input},
            {CmbInterStartPos_Input, BtnInterStartPos_Input},
            {CmbInterSensor_Input, BtnInterSensor_Input},
            {CmbPressure_Input, BtnPressure_Input},
            {CmbCondRight_Input, BtnCondRight_Input},
            {CmbCondLeft_Input, BtnCondLeft_Input},
            {CmbCriticalRight_Input, BtnCriticalRight_Input},
            {CmbCriticalLeft_Input, BtnCriticalLeft_Input},
            {CmbPipingRLength, BtnPipingRLength},
            {CmbPipingLLength, BtnPipingLLength},
            {cboOpeningSilencer, sbOpeningSilencer},
            {cboOpeningSpeedConR, sbOpeningSpeedConR},
            {cboOpeningSpeedConL, sbOpeningSpeedConL},
            {cboOpeningQuick, sbOpeningQuick}};
}

// The results whose unit the user can step through. buildResultPage connects these buttons, and
// BindUnits refreshes their captions once the stored unit choices have been loaded.
QList<TSpeedButtonEx *> TFrmInterStop::resultButtons() const
{
    return {BtnFullStrokeRes, BtnStartRes, BtnForceRes, BtnMeanRes, BtnMaxRes, BtnVelocityRes, BtnAcceRes,
            BtnPressureRes, BtnAirRes, BtnRequiredRes, BtnOverrun, BtnRebounding, BtnPosition, BtnPressureright,
            BtnPressureleft, BtnAdvised, BtnOverrun2, BtnEnergy, BtnAllowable};
}

bool TFrmInterStop::eventFilter(QObject *watched, QEvent *event)
{
    // The resize is not consumed. The page's layout, which may filter the same event, still gets
    // its turn.
    if (event->type() == QEvent::Resize && watched == nbInterStop->widget(pgConditions))
        fitConditionsPage();
    // A click on a type picture is consumed here, so the label does not handle it a second time.
    if (event->type() == QEvent::MouseButtonRelease) {
        for (QLabel *pic : {ImgIntermedia, ImgDifferent, ImgComponent})
            if (watched == pic) {
                ChooseCircuitPicture(pic);
                return true;
            }
    }
    // Leaving an input checks it. The two pressures and the start position also depend on another
    // value and have their own methods, which check the plain range first; the other inputs get
    // the range check alone. Without a unit manager there are no limits to test.
    if (event->type() == QEvent::FocusOut) {
        if (watched == CmbPressure_Input || watched == CmbSupplyPressure_Input)
            CmbPressure_InputExit(static_cast<QComboBox *>(watched));
        else if (watched == CmbInterStartPos_Input)
            CmbInterStartPos_InputExit();
        else if (auto *c = qobject_cast<QComboBox *>(watched); c && units())
            units()->CheckInputRange(c, this, lan());
    }
    return QWidget::eventFilter(watched, event);
}

void TFrmInterStop::ChooseCircuitPicture(QLabel *pic)
{
    // click() emits clicked even if the button is already checked, and it is that signal's handler
    // which stores the kind and tints the picture. The help context is refreshed afterwards,
    // because it depends on the new kind.
    QRadioButton *rb = GetTag(pic) == 1 ? RbIntermedia : GetTag(pic) == 2 ? RbDifferent : RbComponent;
    rb->setChecked(true);
    rb->click();
    nbInterStopPageChanged();
}

// ---------------------------------------------------------------------------
// Frame
// ---------------------------------------------------------------------------

void TFrmInterStop::ShowTypePage()
{
    // Opens the page with the second kind preselected. Checking the button from code does not run
    // its clicked handler, so the kind and the highlighting have to be set here by hand.
    nbInterStop->setCurrentIndex(pgSelectType);
    RbDifferent->setChecked(true);
    CircuitType = itDifferentPressure;
    HighlightCircuitType();
    nbInterStopPageChanged();
}

void TFrmInterStop::HighlightCircuitType()
{
    TFrmMainShell *shell = mainShell(this);
    QLabel *pics[] = {ImgIntermedia, ImgDifferent, ImgComponent};
    // All three pictures go back to their plain copies first, which removes the tint from the one
    // chosen before.
    for (int i = 0; i < 3; ++i)
        pics[i]->setPixmap(m_typePictures[i]);
    // A kind outside 1 to 3 means that nothing is chosen. The pictures then stay plain, and the
    // array accesses below are kept within their bounds.
    if (CircuitType < 1 || CircuitType > 3)
        return;
    // The conversion guarantees four bytes per pixel, without which reading a scan line as QRgb
    // values would be wrong.
    QImage img = m_typePictures[CircuitType - 1].toImage().convertToFormat(QImage::Format_RGB32);
    const QRgb tint = qRgb(179, 179, 181);
    for (int y = 0; y < img.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        // The colours are combined bit by bit, as when a selected picture is copied with AND.
        // White becomes the tint (179, 179, 181), black stays black and the blue (0, 70, 160)
        // becomes (0, 2, 160). The last term keeps the pixel opaque.
        for (int x = 0; x < img.width(); ++x)
            line[x] = (line[x] & tint) | 0xff000000u;  // the AND copy of the colour
    }
    pics[CircuitType - 1]->setPixmap(QPixmap::fromImage(img));
    // Without a main window the tint is all that happens. With one, its subtitle is put together
    // from its own captions and the name of the chosen kind.
    if (shell) {
        QLabel *names[] = {LabIntermedia, LabDifferent, LabComponent};
        shell->labMainSubTitle->setText(shell->labMainTitle->text() + QLatin1Char('-') + shell->labContent1->text() +
                                        QLatin1Char('-') + shell->labContent->text() + QLatin1Char('-') +
                                        names[CircuitType - 1]->text());
    }
}

void TFrmInterStop::ShowTypeLabels()
{
    // Brings captions and panels in line with the kind. It has to run before the structure is
    // committed, because CommitCircuitStructure reads the visibility of PlReduced to decide
    // whether the circuit has a regulator.
    const bool type3 = CircuitType == itComposition;
    LblRegulatorValueType->setVisible(!type3);
    LblRegulatorValueType1->setVisible(type3);
    LblReduced_Show->setVisible(!type3);
    LblReduced_Show1->setVisible(type3);
    const bool stop = CircuitType == itIntermediateStop;
    PlQuick->setVisible(!stop);
    PlReduced->setVisible(!stop);
    for (QLabel *l : {LblQuick_Show, LblQuickName_Show[0], LblQuickName_Show[1], LblQuickName_Show[2],
                      LblReducedName_Show[0], LblReducedName_Show[1]})
        l->setVisible(!stop);
    // The test for the third kind above has already shown one of these two captions. For the
    // intermediate stop both have to go, so this comes after it.
    if (stop) {
        LblReduced_Show->hide();
        LblReduced_Show1->hide();
    }
    // Just a starting value: sgSolenoidSelectCell sets the button again from the valve's code
    // whenever the row changes.
    sbReverse->setEnabled(!stop);
}

void TFrmInterStop::SelectCircuitType(int type)
{
    // Prepares everything that depends on the kind. The units are bound before they are reset, and
    // both happen before the two change handlers read their inputs, since a value cannot be read
    // without its unit.
    CircuitType = type;
    ShowTypeLabels();
    ResetCalcRecord();
    BindUnits();
    ResetInputUnits();
    cboMontingChange();
    CmbFrictionFactor_InputChange();
    CreateCalcObject();
    // Every row counts as unselected now, so a later selection of row 0 is seen as a change. The
    // fill methods themselves move some of these to 0, as the dependent lists need a row to start
    // from.
    CylinderRow = SpeedControllerRow = QuickExhaustRow = RegulatorRow = ValveRow = -1;
    // The order follows the dependencies: the speed controllers depend on the cylinder, the quick
    // exhausts on cylinder and speed controller, the regulators on the cylinder again. Filling
    // them in another order would use codes of the previous circuit.
    FillCylinderGrid();
    FillSpeedControllerGrid();
    FillQuickExhaustGrid();
    FillRegulatorGrid();
    FillValveGrid();
    // The last digit of the code names the picture, so V01 gives Valve1. With no row chosen, the
    // first one counts.
    ValvePictureName = QStringLiteral("Valve") + code(ValveCodes, std::max(ValveRow, 0)).right(1);
}

void TFrmInterStop::BtnNext_SelectTypeClick()
{
    SelectCircuitType(CircuitType);
    // The cylinder comes first because its handler refills the speed controllers, quick exhausts
    // and regulators; a row picked in those before would be put at risk. Row numbers past the end
    // are cut to the last row by SelectGridRow.
    SelectGridRow(sgCylinder, CircuitType == itComposition ? 2 : 0);
    SelectGridRow(sgSpeedCon, 2);
    SelectGridRow(sgQuick, 0);
    SelectGridRow(sgReducedPre, 0);
    SelectGridRow(sgSolenoid, 0);
    // Drawn once more in any case. A handler returns early if the row is already the stored one,
    // as happens for a quick exhaust on row 0 that the fill method has just set.
    DrawSpecialCircuit();
    ShowCircuitSummary();
    setPage(pgConfig);
}

void TFrmInterStop::BtnReturn_Page1Click()
{
    // Going back gives up the structure, so the user is asked first. Any answer but yes leaves
    // page, rows and calculation object as they were.
    if (ShowMessageKey(QStringLiteral("MSG0060"), mtWarning, mbYesNo) != mrYes)
        return;
    // Makes the next commit set up the inputs even if the user picks exactly the same structure
    // again. By comparing codes alone, it would find nothing changed.
    ForceInputSetup = true;
    setPage(pgSelectType);
    CylinderRow = SpeedControllerRow = QuickExhaustRow = RegulatorRow = ValveRow = 0;
    LastSelection = {};
    CylinderModelTemplate.clear();
    for (QTableWidget *g : {sgCylinder, sgSpeedCon, sgQuick, sgReducedPre, sgSolenoid}) {
        // Guarded, so that resetting the five cursors does not refill grids or redraw the circuit.
        // An empty grid gets row -1, which means no current cell.
        m_selecting = true;
        g->setCurrentCell(g->rowCount() > 0 ? 0 : -1, 0);
        m_selecting = false;
    }
    FreeCalcObject();
}

void TFrmInterStop::BtnNext_Page1Click()
{
    // The page change has to stay last. A page that is not current is hidden in the stack, and
    // isVisibleTo then answers false for its widgets: the summary would take the wrong regulator
    // caption, and the commit would store R01 for a circuit that has a regulator.
    CopySummaryToConditionPage();
    ArrangeConditionPanels();
    CommitCircuitStructure();
    setPage(pgConditions);
}

void TFrmInterStop::nbInterStopPageChanged()
{
    // No help context is set without the global object, without a chosen kind, for kind 1, or on
    // the host page, which is left to its own content.
    if (!GolbalCtrl || CircuitType < 2 || nbInterStop->currentIndex() == pgShock)
        return;
    GolbalCtrl->SetHelpContext(3, CircuitType, nbInterStop->currentIndex(), nbResultInput->currentIndex());
}

void TFrmInterStop::TabInputClick()
{
    // Both result panels lie on the page itself, above the tab stack, so they have to be hidden
    // explicitly when this tab comes up.
    nbResultInput->setCurrentIndex(0);
    panCushionRes->hide();
    panCondesationRes->hide();
    nbInterStopPageChanged();
}

void TFrmInterStop::TabCondensationClick()
{
    nbResultInput->setCurrentIndex(2);
    panCushionRes->hide();
    panCondesationRes->show();
    nbInterStopPageChanged();
}

void TFrmInterStop::TabCushionClick()
{
    // The tab opens even when the chosen cylinder series has no cushion calculation. In that case
    // the button is disabled and an earlier result is removed before the message appears, so no
    // figures of another cylinder remain on view.
    if (TGolbalCtrl::IsCushionCalcSupported(WizRec.SelectCylSeries.Get())) {
        BtnCalc->setEnabled(true);
    } else {
        BtnCalc->setEnabled(false);
        ClearCushionResult();
        ShowMessageKey(QStringLiteral("MSG0077"), mtWarning);
    }
    nbResultInput->setCurrentIndex(1);
    panCushionRes->show();
    panCondesationRes->hide();
    nbInterStopPageChanged();
}

void TFrmInterStop::ClearCushionResult()
{
    // The stored numbers are cleared along with the texts. A unit button shows its result from the
    // number it holds, so a value left there could come back on the next click.
    BtnEnergy->CurNum = 0;
    BtnAllowable->CurNum = 0;
    EdtEnergy->clear();
    EdtAllowable->clear();
    LblOutInfo1->clear();
    LblOutInfo2->clear();
}

// ---------------------------------------------------------------------------
// Configuration
// ---------------------------------------------------------------------------

namespace {

// The names of a circuit code from the shared table; empty when it has none.
QStringList namesOf(const QString &c)
{
    // The answer has three entries in every case, so the callers may index 0 to 2 without a test.
    // An unknown code, an empty one or a missing global object gives three empty names.
    QStringList out{QString(), QString(), QString()};
    if (!GolbalCtrl)
        return out;
    // The lists are searched one after the other and the first match wins. This works because the
    // codes of the different parts begin with different letters, such as C, S, K, R and V.
    const TCircuitPara &p = GolbalCtrl->CircuitPara;
    for (const auto *list : {&p.Cylinders})
        for (const TCirCyl &e : *list)
            if (e.CodeNumber == c)
                return {e.Name1, e.Name2, e.Name3};
    for (const TCirCyl &e : p.SpeedControllers)
        if (e.CodeNumber == c)
            return {e.Name1, e.Name2, e.Name3};
    for (const TCirCyl &e : p.QuickExhausts)
        if (e.CodeNumber == c)
            return {e.Name1, e.Name2, e.Name3};
    for (const TCirValve &e : p.Regulators)
        if (e.CodeNumber == c)
            return {e.Name1, e.Name2, QString()};
    // The valves are held as a table of rows. Like the regulators they have two names, so the
    // third entry is filled with an empty one.
    for (const auto &row : p.Valves)
        for (const TCirValve &e : row)
            if (e.CodeNumber == c)
                return {e.Name1, e.Name2, QString()};
    return out;
}

}  // namespace

void TFrmInterStop::SelectGridRow(QTableWidget *g, int row)
{
    // A row past the end becomes the last one. In an empty grid that is -1: the current cell is
    // cleared and the handler called below returns on the negative row.
    if (row >= g->rowCount())
        row = g->rowCount() - 1;
    g->setCurrentCell(row, 0);
    // Setting the row that is already current runs nothing; the handler
    // compares with the stored row in any case.
    if (g == sgCylinder)
        sgCylinderSelectCell(row);
    else if (g == sgSpeedCon)
        sgSpeedConSelectCell(row);
    else if (g == sgQuick)
        sgQuickSelectCell(row);
    else if (g == sgReducedPre)
        sgReducedPreSelectCell(row);
    else if (g == sgSolenoid)
        sgSolenoidSelectCell(row);
}

void TFrmInterStop::FillCylinderGrid()
{
    // Entry r of the code list belongs to row r of the grid, here and in the other fill methods.
    // That index is the only link between a picked row and its code, so the list and the grid must
    // be replaced together.
    CylinderCodes = InterStopCylinderCodes(CircuitType);
    m_selecting = true;
    sgCylinder->setRowCount(int(CylinderCodes.size()));
    for (int r = 0; r < CylinderCodes.size(); ++r) {
        const QStringList n = namesOf(CylinderCodes[r]);
        for (int c = 0; c < 3; ++c)
            setCell(sgCylinder, r, c, n[c]);
    }
    m_selecting = false;
}

void TFrmInterStop::FillSpeedControllerGrid()
{
    // What is offered beside the last valve in the list differs from the rest, so this flag goes
    // into the choice of codes. With no valve chosen yet, or no rows in the valve grid, it is
    // false.
    const bool lastValve = ValveRow >= 0 && ValveRow + 1 == sgSolenoid->rowCount();
    SpeedControllerCodes =
        InterStopSpeedControllerCodes(CircuitType, code(CylinderCodes, std::max(CylinderRow, 0)), lastValve);
    m_selecting = true;
    sgSpeedCon->clearContents();
    sgSpeedCon->setRowCount(int(SpeedControllerCodes.size()));
    for (int r = 0; r < SpeedControllerCodes.size(); ++r) {
        const QStringList n = namesOf(SpeedControllerCodes[r]);
        setCell(sgSpeedCon, r, 0, n[0]);
        setCell(sgSpeedCon, r, 1, n[1]);
    }
    // The former choice survives if the same row still carries the same second name. If row 2 held
    // a text before the refill and holds it again, it stays chosen; with any other text there, or
    // with fewer rows, the choice falls back to row 0.
    int row = 0;
    if (LastSelection.SpeedRow >= 0 && LastSelection.SpeedRow < sgSpeedCon->rowCount() &&
        cell(sgSpeedCon, LastSelection.SpeedRow, 1) == LastSelection.SpeedText)
        row = LastSelection.SpeedRow;
    // An empty grid gets no current cell, while the stored row becomes 0 all the same. code() and
    // cell() then answer with empty strings.
    sgSpeedCon->setCurrentCell(sgSpeedCon->rowCount() > 0 ? row : -1, 0);
    SpeedControllerRow = row;
    m_selecting = false;
}

void TFrmInterStop::FillQuickExhaustGrid()
{
    // Depends on the speed-controller row, so it has to run after FillSpeedControllerGrid has
    // settled that row. Negative rows count as the first one.
    QuickExhaustCodes = InterStopQuickExhaustCodes(code(CylinderCodes, std::max(CylinderRow, 0)),
                                                   code(SpeedControllerCodes, std::max(SpeedControllerRow, 0)));
    m_selecting = true;
    sgQuick->clearContents();
    sgQuick->setRowCount(int(QuickExhaustCodes.size()));
    for (int r = 0; r < QuickExhaustCodes.size(); ++r) {
        const QStringList n = namesOf(QuickExhaustCodes[r]);
        for (int c = 0; c < 3; ++c)
            setCell(sgQuick, r, c, n[c]);
    }
    // Works like the speed controllers' test, but here the second and the third name must both be
    // the same for the choice to be kept.
    int row = 0;
    if (LastSelection.QuickRow >= 0 && LastSelection.QuickRow < sgQuick->rowCount() &&
        cell(sgQuick, LastSelection.QuickRow, 1) == LastSelection.QuickText2 &&
        cell(sgQuick, LastSelection.QuickRow, 2) == LastSelection.QuickText3)
        row = LastSelection.QuickRow;
    sgQuick->setCurrentCell(sgQuick->rowCount() > 0 ? row : -1, 0);
    QuickExhaustRow = row;
    m_selecting = false;
}

void TFrmInterStop::FillRegulatorGrid()
{
    RegulatorCodes = InterStopRegulatorCodes(CircuitType, code(CylinderCodes, std::max(CylinderRow, 0)));
    m_selecting = true;
    sgReducedPre->clearContents();
    sgReducedPre->setRowCount(int(RegulatorCodes.size()));
    for (int r = 0; r < RegulatorCodes.size(); ++r) {
        const QStringList n = namesOf(RegulatorCodes[r]);
        setCell(sgReducedPre, r, 0, n[0]);
        setCell(sgReducedPre, r, 1, n[1]);
    }
    // The regulator row is kept by position, not by text, and returns to 0 once the list is too
    // short. A row of -1 stays stored although the first row is marked, so that selecting row 0
    // afterwards still counts as a change.
    if (RegulatorRow >= sgReducedPre->rowCount())
        RegulatorRow = 0;
    sgReducedPre->setCurrentCell(sgReducedPre->rowCount() > 0 ? std::max(RegulatorRow, 0) : -1, 0);
    m_selecting = false;
}

void TFrmInterStop::FillValveGrid()
{
    m_selecting = true;
    cboSolenoid->clear();
    // The first names of these four codes, which lie five apart, become the entries of the list
    // above the valve grid.
    for (const char *v : {"V01", "V06", "V11", "V16"})
        cboSolenoid->addItem(namesOf(QLatin1String(v))[0]);
    cboSolenoid->setCurrentIndex(0);
    // The grid always shows the names that go with entry 0. Which of the four groups is meant
    // comes in later, when GetValveCode puts list index and row together.
    ValveCodes = InterStopValveCodes(CircuitType, 0);
    sgSolenoid->setRowCount(int(ValveCodes.size()));
    for (int r = 0; r < ValveCodes.size(); ++r)
        setCell(sgSolenoid, r, 0, namesOf(ValveCodes[r])[1]);
    m_selecting = false;
}

QString TFrmInterStop::GetValveCode() const
{
    const QString c = InterStopValveCode(CircuitType, cboSolenoid->currentIndex(), std::max(ValveRow, 0));
    // A combination without a code keeps the valve code that was committed before, instead of
    // storing an empty one.
    return c.isEmpty() ? CircuitCodes.Valve : c;
}

void TFrmInterStop::sgCylinderSelectCell(int row)
{
    // Ends the handler if nothing changed. SelectGridRow may cause two calls for one selection,
    // first through the grid's signal and then directly, and the second one stops here.
    if (row == CylinderRow || row < 0)
        return;
    CylinderRow = row;
    // The old choices are noted with their texts before the grids are emptied. The fill methods
    // compare against these notes, so taking them later would compare the new lists with
    // themselves.
    LastSelection.SpeedRow = SpeedControllerRow;
    LastSelection.SpeedText = cell(sgSpeedCon, SpeedControllerRow, 1);
    LastSelection.QuickRow = QuickExhaustRow;
    LastSelection.QuickText2 = cell(sgQuick, QuickExhaustRow, 1);
    LastSelection.QuickText3 = cell(sgQuick, QuickExhaustRow, 2);
    FillSpeedControllerGrid();
    FillQuickExhaustGrid();
    FillRegulatorGrid();
    ShowCircuitSummary();
    DrawSpecialCircuit();
}

void TFrmInterStop::sgSpeedConSelectCell(int row)
{
    if (row == SpeedControllerRow || row < 0)
        return;
    SpeedControllerRow = row;
    // The quick exhausts depend on the speed controller and are refilled with it. A circuit with
    // intermediate stop has no quick exhaust, so that step is left out.
    if (CircuitType != itIntermediateStop)
        FillQuickExhaustGrid();
    DrawSpecialCircuit();
    ShowCircuitSummary();
}

void TFrmInterStop::sgQuickSelectCell(int row)
{
    if (row == QuickExhaustRow || row < 0)
        return;
    QuickExhaustRow = row;
    DrawSpecialCircuit();
    ShowCircuitSummary();
}

void TFrmInterStop::sgReducedPreSelectCell(int row)
{
    if (row == RegulatorRow || row < 0)
        return;
    RegulatorRow = row;
    DrawSpecialCircuit();
    ShowCircuitSummary();
}

void TFrmInterStop::sgSolenoidSelectCell(int row)
{
    if (row < 0)
        return;
    if (row != ValveRow) {
        ValveRow = row;
        // A new row also drops a reversal made with sbReverse, as the picture name is built again
        // without the trailing 0.
        ValvePictureName = QStringLiteral("Valve") + code(ValveCodes, row).right(1);
        DrawSpecialCircuit();
        ShowCircuitSummary();
        const QString c = code(ValveCodes, row);
        // Only these two valves can be drawn reversed, so the button is disabled for the others.
        sbReverse->setEnabled(c == QLatin1String("V01") || c == QLatin1String("V02"));
    }
    // This part runs even if the row did not change. For the intermediate stop the
    // speed-controller list depends on whether the last valve is chosen, so the current choice is
    // noted and the list filled again.
    if (CircuitType == itIntermediateStop) {
        LastSelection.SpeedRow = SpeedControllerRow;
        LastSelection.SpeedText = cell(sgSpeedCon, SpeedControllerRow, 1);
        FillSpeedControllerGrid();
        if (row == 1) {
            // The second valve fixes the mounting angle at 0. With the signals blocked, the empty
            // text left by clear() is not read as an input; the stored number is therefore set by
            // hand below.
            const QSignalBlocker b(CmbMontingAngle_Input);
            CmbMontingAngle_Input->clear();
            CmbMontingAngle_Input->addItem(QStringLiteral("0"));
            CmbMontingAngle_Input->setCurrentIndex(0);
            BtnMontingAngle_Input->CurNum = 0;
            SetInputEnabled(CmbMontingAngle_Input, false, false);
        } else {
            SetInputEnabled(CmbMontingAngle_Input, true, false);
        }
    }
}

void TFrmInterStop::sbReverseClick()
{
    const QString n = QString::number(ValveRow + 1);
    const QString plain = QStringLiteral("Valve") + n;
    // Switches between the plain and the reversed picture. For row 0 the name goes from Valve1 to
    // Valve10 and back; PaintSymbol takes the trailing 0 as the mark of reversal. An empty name
    // leads to the reversed picture.
    ValvePictureName = !ValvePictureName.isEmpty() && ValvePictureName != plain ? plain : plain + QLatin1Char('0');
    DrawSpecialCircuit();
}

void TFrmInterStop::ShowCircuitSummary()
{
    for (int c = 0; c < 3; ++c)
        LblCylinderName_Show[c]->setText(cell(sgCylinder, CylinderRow, c));
    // The first speed-controller row is described by its first name, the other rows by their
    // second.
    LblSpeedName2_Show->setText(cell(sgSpeedCon, SpeedControllerRow, SpeedControllerRow == 0 ? 0 : 1));
    LblSolenoidType_Show->setText(cboSolenoid->currentText());
    LblSolenoidPostion_Show->setText(cell(sgSolenoid, ValveRow, 0));
    for (int c = 0; c < 3; ++c)
        LblQuickName_Show[c]->setText(cell(sgQuick, QuickExhaustRow, c));
    for (int c = 0; c < 2; ++c)
        LblReducedName_Show[c]->setText(cell(sgReducedPre, RegulatorRow, c));
    // Done after all the texts are set, because the height of each line depends on how its text
    // wraps.
    StackSummaryColumn();
}

void TFrmInterStop::StackSummaryColumn()
{
    // Lines are placed one below the other from the heading down, 2 pixels apart and at least 16
    // high. Unwrapped lines thus keep the pitch of 18 they were built with. Hidden labels take
    // their place in the column too.
    int y = SummaryColumn.first()->y();
    for (QLabel *l : SummaryColumn) {
        l->setWordWrap(true);
        const int h = std::max(16, l->heightForWidth(l->width()));
        l->setGeometry(l->x(), y, l->width(), h);
        y += h + 2;
    }
    LblReduced_Show1->setGeometry(LblReduced_Show->geometry());
}

void TFrmInterStop::CopySummaryToConditionPage()
{
    ShowConditionsCircuit(OwnPictureOf(ImaCircuit_Page1));
    QStringList lines;
    for (QLabel *l : LblCylinderName_Show)
        lines << l->text();
    lines << LblSpeedName2_Show->text();
    if (CircuitType != itIntermediateStop) {
        lines << LblQuickName_Show[0]->text();
        // Both captions stand in one place and one of them is visible; that one is copied. For
        // this the structure page must still be current.
        lines << (LblReduced_Show->isVisibleTo(this) ? LblReduced_Show : LblReduced_Show1)->text() +
                     QStringLiteral(": ") + LblReducedName_Show[0]->text();
    }
    lines << LblSolenoidType_Show->text() + QStringLiteral(" ") + LblSolenoidPostion_Show->text();
    // Parts without a name would leave blank lines, so they are removed before the texts are
    // joined.
    lines.removeAll(QString());
    LblSummary_Page2->setText(lines.join(QLatin1Char('\n')));
}

void TFrmInterStop::CommitCircuitStructure()
{
    // A copy of the codes before they are overwritten, for the comparison at the end.
    const auto old = CircuitCodes;
    CircuitCodes.Cylinder = code(CylinderCodes, CylinderRow);
    // A circuit without a quick-exhaust offer has none.
    CircuitCodes.Quick = QuickExhaustCodes.isEmpty() ? QStringLiteral("K01") : code(QuickExhaustCodes, QuickExhaustRow);
    CircuitCodes.SpeedController = code(SpeedControllerCodes, SpeedControllerRow);
    CircuitCodes.Valve = GetValveCode();
    // R01 is stored for a circuit that offers no regulator, the way K01 is for one without quick
    // exhausts. The test on visibility works because this runs before the page changes.
    CircuitCodes.Regulator = PlReduced->isVisibleTo(this) ? code(RegulatorCodes, RegulatorRow) : QStringLiteral("R01");
    // The inputs are set up again when a code differs or a restart was requested. Going back to
    // the structure page and forward again without a change keeps the models already chosen.
    if (ForceInputSetup || old.Cylinder != CircuitCodes.Cylinder || old.Quick != CircuitCodes.Quick ||
        old.SpeedController != CircuitCodes.SpeedController || old.Valve != CircuitCodes.Valve ||
        old.Regulator != CircuitCodes.Regulator) {
        ForceInputSetup = false;
        ShowInputsByComponents();
    }
}

void TFrmInterStop::SetInputEnabled(QWidget *control, bool enabled, bool clear)
{
    // The combo's Tag names its unit button by position among the form's
    // widgets; positions move as widgets come and go, so it is set afresh.
    for (auto [c, b] : inputPairs())
        if (c == control && b)
            SetTag(c, ComponentIndex(this, b));
    // The global object does the switching if there is one. Without it the control is simply
    // enabled or disabled, and a line edit is emptied on request.
    if (GolbalCtrl) {
        GolbalCtrl->SetControlEnabled(control, enabled, clear, this);
        return;
    }
    control->setEnabled(enabled);
    if (clear)
        if (auto *e = qobject_cast<QLineEdit *>(control))
            e->clear();
}

void TFrmInterStop::ShowInputsByComponents()
{
    // The method begins with everything switched on and then takes away what the codes exclude.
    // Later rules overrule earlier ones, so the order of the blocks matters. Both flags let the
    // next tube and the next speed controller that are picked fill the right and the left side
    // together.
    PickBothPipings = PickBothSpeedControllers = true;
    CylinderModelTemplate.clear();
    for (QLineEdit *e : {EdtCylinder, EdtSolenoid, EdtSilencer, EdtPipingR, EdtPipingL, EdtSpeedConR, EdtSpeedConL,
                         EdtQuick}) {
        // The text and the tag belong together: the tag holds the catalogue id of the chosen
        // model, and 0 means that none is chosen.
        e->clear();
        SetTag(e, 0);
    }
    const QString cyl = CircuitCodes.Cylinder, spd = CircuitCodes.SpeedController, qk = CircuitCodes.Quick;
    SetInputEnabled(EdtSilencer, true, false);
    SetInputEnabled(cboOpeningSilencer, false, false);
    SetInputEnabled(EdtQuick, true, false);
    SetInputEnabled(cboOpeningQuick, true, false);
    BtnQuick->setEnabled(true);
    for (auto [e, c, b] : {std::tuple{EdtSpeedConR, cboOpeningSpeedConR, BtnSpeedConR},
                           std::tuple{EdtSpeedConL, cboOpeningSpeedConL, BtnSpeedConL}}) {
        SetInputEnabled(e, true, false);
        SetInputEnabled(c, true, false);
        b->setEnabled(true);
    }
    // K01 is the structure without a quick exhaust, so its model, opening and button are switched
    // off.
    if (qk == QLatin1String("K01")) {
        SetInputEnabled(EdtQuick, false, true);
        SetInputEnabled(cboOpeningQuick, false, false);
        BtnQuick->setEnabled(false);
    }
    // Takes one side's speed controller out of use: the model text is emptied, the opening keeps
    // its value, and no model can be picked.
    auto speedOff = [&](QLineEdit *e, QComboBox *c, QToolButton *b) {
        SetInputEnabled(e, false, true);
        SetInputEnabled(c, false, false);
        b->setEnabled(false);
    };
    // S01 uses no speed controller on either side, whatever the cylinder or the quick exhaust.
    if (spd == QLatin1String("S01")) {
        speedOff(EdtSpeedConR, cboOpeningSpeedConR, BtnSpeedConR);
        speedOff(EdtSpeedConL, cboOpeningSpeedConL, BtnSpeedConL);
    }
    SetInputEnabled(EdtPipingR, true, false);
    BtnPipingR->show();
    if (!CmbPipingRLength->isEnabledTo(this))
        SetInputEnabled(CmbPipingRLength, true, false);
    SetInputEnabled(EdtPipingL, true, false);
    BtnPipingL->show();
    if (!CmbPipingLLength->isEnabledTo(this))
        SetInputEnabled(CmbPipingLLength, true, false);
    // C02 has no pipe on the right and C01 none on the left; DrawSpecialCircuit draws the same two
    // as a short closed stub. The tube and its length on that side are emptied, so that
    // ValidateModelInputs does not ask for them.
    if (cyl == QLatin1String("C02")) {
        SetInputEnabled(EdtPipingR, false, true);
        BtnPipingR->hide();
        SetInputEnabled(CmbPipingRLength, false, true);
    } else if (cyl == QLatin1String("C01")) {
        SetInputEnabled(EdtPipingL, false, true);
        BtnPipingL->hide();
        SetInputEnabled(CmbPipingLLength, false, true);
    }
    // The combined conditions below remove a speed controller from one side: the side without a
    // pipe, or with S03 the side where the quick exhaust sits. With S03 and K04, for example, the
    // right one is off and the left one stays, as in the drawing.
    const bool s01k01 = spd == QLatin1String("S01") && qk == QLatin1String("K01");
    const bool s03 = spd == QLatin1String("S03");
    if (s01k01 || cyl == QLatin1String("C02") || (s03 && (qk == QLatin1String("K02") || qk == QLatin1String("K04"))))
        speedOff(EdtSpeedConR, cboOpeningSpeedConR, BtnSpeedConR);
    if (s01k01 || cyl == QLatin1String("C01") || (s03 && (qk == QLatin1String("K03") || qk == QLatin1String("K05"))))
        speedOff(EdtSpeedConL, cboOpeningSpeedConL, BtnSpeedConL);
    // Overrules the general enabling above. K04 and K05 are the structures whose quick exhaust has
    // an opening to set.
    SetInputEnabled(cboOpeningQuick, qk == QLatin1String("K04") || qk == QLatin1String("K05"), false);
    // This pair of valve and regulator allows no inclined mounting, so the angle is locked at 0.
    // Setting the text runs cboMontingChange, which also updates the picture and the angle's
    // caption.
    if (CircuitCodes.Valve == QLatin1String("V04") && CircuitCodes.Regulator == QLatin1String("R01")) {
        SetInputEnabled(CmbMontingAngle_Input, false, false);
        CmbMontingAngle_Input->setEditText(QStringLiteral("0"));
    }
    // Switches both inputs of one side together. A side that is switched off is asked to be
    // cleared as well, hence the inverted flag in the third argument.
    auto composition = [&](bool right, bool on) {
        QComboBox *cond = right ? CmbCondRight_Input : CmbCondLeft_Input;
        QComboBox *crit = right ? CmbCriticalRight_Input : CmbCriticalLeft_Input;
        SetInputEnabled(cond, on, !on);
        SetInputEnabled(crit, on, !on);
        (right ? BtnCondRight_Input : BtnCondLeft_Input)->setEnabled(on);
    };
    // The cylinder decides first: C01 uses the right side and C02 the left, whatever the regulator
    // row. For the other cylinders row 0 means the left side, row 1 the right side and row 2 both.
    if (cyl == QLatin1String("C01") || (cyl != QLatin1String("C02") && RegulatorRow == 1)) {
        composition(true, true);
        composition(false, false);
    } else if (cyl == QLatin1String("C02") || RegulatorRow == 0) {
        composition(true, false);
        composition(false, true);
    } else if (RegulatorRow == 2) {
        composition(true, true);
        composition(false, true);
    }
    rbPushL_Input->setChecked(true);
    // Set directly because checking a button that is already checked sends no signal, and the
    // record would then keep the earlier direction.
    WizRec.PUSH_PULL = true;
    DrawSpecialCircuit();
    // The handlers are called by hand so that the captions, the load-force field and the guide
    // pictures agree with the inputs, even where no text has changed.
    InputChange(CmbLoadMass_Input);
    CmbAppLoadFac_InputChange();
    cboMontingChange();
    RbInterStop_Input->setChecked(true);
    ReadOptionalInputs();
}

void TFrmInterStop::ReadOptionalInputs()
{
    TUnitManager *u = units();
    if (!u)
        return;
    // These inputs may just have been enabled without a change of text, so no edit signal has read
    // them. Disabled ones are skipped, as they play no part in this structure.
    for (QComboBox *c : {CmbPipingRLength, CmbPipingLLength, cboOpeningSilencer, cboOpeningSpeedConR,
                         cboOpeningSpeedConL, cboOpeningQuick})
        if (c->isEnabledTo(this))
            u->ReadInputValue(c, this);
}

// ---------------------------------------------------------------------------
// Picture
// ---------------------------------------------------------------------------

QList<QPair<QString, QPoint>> TFrmInterStop::CircuitSymbols() const
{
    // The drawing as a list of symbol names and places on a canvas of 308 x 330. The names carry
    // meaning for PaintSymbol: a final L or R is the side, and the ending _Small asks for the
    // reduced size.
    QList<QPair<QString, QPoint>> s;
    auto add = [&](const char *n, int x, int y) { s.append({QLatin1String(n), QPoint(x, y)}); };
    const QString cyl = code(CylinderCodes, CylinderRow), spd = code(SpeedControllerCodes, SpeedControllerRow),
                  qk = code(QuickExhaustCodes, QuickExhaustRow),
                  reg = CircuitType == itIntermediateStop ? QString() : code(RegulatorCodes, RegulatorRow);
    // In a composition circuit two elements above each other have to leave room for a third one
    // below, so the small versions are used where elements are stacked.
    const bool small = CircuitType == itComposition;
    s.append({WizRec.PUSH_PULL ? QStringLiteral("T0") : QStringLiteral("T1"), QPoint(62, 0)});
    s.append({cyl, QPoint(0, 30)});
    s.append({ValvePictureName, QPoint(0, 250)});
    // Becomes true when a single-acting circuit has two elements on its pipe. The composition
    // element then goes to y 180 in its small form instead of y 160 at full size.
    bool lower = false;
    // C01 has its pipe on the right, so elements appear on that side alone. With S02 and K02, for
    // example, the quick exhaust stands above and the speed controller below it, at y 88 and 148
    // in full size or 80 and 130 in the small one.
    if (cyl == QLatin1String("C01")) {
        if (spd == QLatin1String("S02") && qk == QLatin1String("K01"))
            add("SpeedTopR", 187, 88);
        else if (spd == QLatin1String("S02") && qk == QLatin1String("K02")) {
            lower = true;
            small ? (add("QuickAQR_Small", 151, 80), add("SpeedTopR_Small", 190, 130))
                  : (add("QuickAQR", 149, 88), add("SpeedTopR", 187, 148));
        } else if (spd == QLatin1String("S02") && qk == QLatin1String("K04")) {
            lower = true;
            small ? (add("QuickASVR_Small", 170, 80), add("SpeedTopR_Small", 190, 130))
                  : (add("QuickASVR", 166, 88), add("SpeedTopR", 187, 148));
        } else if (spd == QLatin1String("S03"))
            add("SpeedBottomR", 187, 88);
        else if (spd == QLatin1String("S04")) {
            lower = true;
            small ? (add("SpeedTopR_Small", 190, 80), add("SpeedBottomR_Small", 190, 130))
                  : (add("SpeedTopR", 187, 88), add("SpeedBottomR", 187, 148));
        }
    } else if (cyl == QLatin1String("C02")) {
        if (spd == QLatin1String("S02") && qk == QLatin1String("K01"))
            add("SpeedTopL", 49, 88);
        else if (spd == QLatin1String("S02") && qk == QLatin1String("K03")) {
            lower = true;
            small ? (add("QuickAQL_Small", 52, 80), add("SpeedTopL_Small", 56, 130))
                  : (add("QuickAQL", 48, 88), add("SpeedTopL", 49, 148));
        } else if (spd == QLatin1String("S02") && qk == QLatin1String("K05")) {
            lower = true;
            small ? (add("QuickASVL_Small", 34, 80), add("SpeedTopL_Small", 56, 130))
                  : (add("QuickASVL", 28, 88), add("SpeedTopL", 49, 148));
        } else if (spd == QLatin1String("S03"))
            add("SpeedBottomL", 49, 88);
        else if (spd == QLatin1String("S04")) {
            lower = true;
            small ? (add("SpeedTopL_Small", 56, 80), add("SpeedBottomL_Small", 56, 130))
                  : (add("SpeedTopL", 49, 88), add("SpeedBottomL", 49, 148));
        }
    } else if (spd == QLatin1String("S02")) {
        add("SpeedTopL", 49, 88), add("SpeedTopR", 187, 88);
    } else if (spd == QLatin1String("S03")) {
        if (qk == QLatin1String("K02"))
            add("SpeedBottomL", 49, 88), add("QuickAQR", 149, 88);
        else if (qk == QLatin1String("K03"))
            add("QuickAQL", 48, 88), add("SpeedBottomR", 187, 88);
        else if (qk == QLatin1String("K04"))
            add("SpeedBottomL", 49, 88), add("QuickASVR", 166, 88);
        else if (qk == QLatin1String("K05"))
            add("QuickASVL", 28, 88), add("SpeedBottomR", 187, 88);
        else
            add("SpeedBottomL", 49, 88), add("SpeedBottomR", 187, 88);
    } else if (spd == QLatin1String("S08")) {
        add("SpeedTopL", 49, 88), add("SpeedBottomL", 49, 148), add("SpeedTopR", 187, 88),
            add("SpeedBottomR", 187, 148);
    }
    // The regulator stage comes last because it depends on the elements above it. A kind with
    // intermediate stop adds nothing here.
    if (CircuitType == itDifferentPressure) {
        if (reg == QLatin1String("R02"))
            add("ReducedL", 41, 158);
        else if (reg == QLatin1String("R03"))
            add("ReducedR", 163, 158);
    } else if (CircuitType == itComposition) {
        // R02 is the left side, R03 the right side and R04 both, so R04 takes part in both tests.
        const bool left = reg == QLatin1String("R02") || reg == QLatin1String("R04");
        const bool right = reg == QLatin1String("R03") || reg == QLatin1String("R04");
        if (lower) {
            if (left)
                add("CompositionL_Small", 82, 180);
            if (right)
                add("CompositionR_Small", 190, 180);
        } else {
            if (left)
                add("CompositionL", 78, 160);
            if (right)
                add("CompositionR", 186, 160);
        }
    }
    return s;
}

namespace {

// One circuit symbol at its place, painted by the circuit screens' shared
// painter. The place's x only tells the side: a valve element sits on its
// pipe (left x 98, right x 206); its y is the place's.
void PaintSymbol(QPainter &g, const QString &name, const QPoint &at)
{
    constexpr int kLeftPipe = 98, kRightPipe = 206;
    // Everything below may move, scale or mirror the painter. Saving it here and restoring it at
    // the end keeps one symbol from shifting the next.
    g.save();
    // The ending must come off before the side can be read: QuickAQL_Small ends in l, and after
    // the six characters are removed the name ends in L.
    const bool small = name.endsWith(QLatin1String("_Small"));
    const QString stem = small ? name.chopped(6) : name;
    const bool left = stem.endsWith(QLatin1Char('L'));
    const int pipe = left ? kLeftPipe : kRightPipe;
    // Elements on the left pipe face outwards: mirrored about the pipe.
    auto onPipe = [&](int top, auto paint) {
        // The symbols are drawn around x 0. Moving to the pipe first and scaling afterwards makes
        // the pipe the axis of both the reduction and the mirroring. A small symbol on the left
        // pipe at y 80 puts its point (10, 5) at x 98 - 8 = 90 and y 80 + 4 = 84.
        g.save();
        g.translate(pipe, top);
        if (small)
            g.scale(0.8, 0.8);
        if (left)
            g.scale(-1, 1);
        paint();
        g.restore();
    };
    if (stem == QLatin1String("T0") || stem == QLatin1String("T1")) {
        // The direction of the push over the cylinder.
        const bool push = stem == QLatin1String("T0");
        // With its place at x 62 the arrow runs from 82 to 222. T0 has its head at the left end
        // and T1 at the right one.
        g.drawLine(at.x() + 20, at.y() + 14, at.x() + 160, at.y() + 14);
        g.save();
        g.setBrush(Qt::black);
        PaintArrowHead(g, QPointF(push ? at.x() + 20 : at.x() + 160, at.y() + 14),
                       QPointF(push ? at.x() + 30 : at.x() + 150, at.y() + 14));
        g.restore();
    } else if (stem.startsWith(QLatin1String("Valve"))) {
        // Flat, its two ports up at x 142 and 166; a trailing 0 reverses it.
        const int row = qBound(0, stem.mid(5, 1).toInt() - 1, 4);
        // The length test keeps a single digit 0 from counting as a reversal: Valve0 has six
        // characters and is plain, Valve10 has seven and is reversed.
        const bool reversed = stem.size() > 6 && stem.endsWith(QLatin1Char('0'));
        PaintValveSymbol(g, 154, at.y() + 4, row, reversed);
        g.drawLine(142, at.y(), 142, at.y() + 4);
        g.drawLine(166, at.y(), 166, at.y() + 4);
        g.drawLine(154, at.y() + 26, 154, at.y() + 40);
        PaintSilencerSymbol(g, 154, at.y() + 40);
    } else if (stem.size() == 3 && stem.startsWith(QLatin1Char('C'))) {
        // The cylinder across both pipes: its ports on x 98 and 206.
        g.translate(at.x() + kLeftPipe - 33 * 108.0 / 84, at.y());
        // The symbol has its ports at x 33 and 117, which is 84 apart, and the pipes are 108
        // apart, hence the factor. The first port lands on 98, and the second on 98 + 84 * 108 /
        // 84 = 206. The height of 60 becomes 56, so the cylinder ends at y 86, where the pipes
        // begin.
        g.scale(108.0 / 84, 56.0 / 60);
        QPen pen = g.pen();
        // A cosmetic pen keeps its width under the uneven scaling; otherwise upright and level
        // lines would differ in thickness.
        pen.setCosmetic(true);
        g.setPen(pen);
        ReportCylinderPlaced(PaintCylinderSymbol(g, QSize(150, 60), stem, false));
    } else if (stem.startsWith(QLatin1String("Speed"))) {
        // Top: the check valve lets the air in freely; bottom: out freely.
        const bool top = stem.startsWith(QLatin1String("SpeedTop"));
        onPipe(at.y(), [&] {
            // The bottom version is the top one turned upside down within the same 26 pixels: y 0
            // goes to 26 and y 26 to 0. It therefore still connects to the pipe at both ends.
            if (!top) {
                g.translate(0, 26);
                g.scale(1, -1);
            }
            PaintSpeedControllerSymbol(g, 0, 0, true);
        });
    } else if (stem.startsWith(QLatin1String("Quick"))) {
        const bool withSilencer = stem.startsWith(QLatin1String("QuickASV"));
        onPipe(at.y(), [&] { PaintQuickExhaustSymbol(g, 0, 0, withSilencer); });
    } else if (stem.startsWith(QLatin1String("Reduced"))) {
        onPipe(at.y(), [&] { PaintRegulatorSymbol(g, 0, 0); });
    } else if (stem.startsWith(QLatin1String("Composition"))) {
        onPipe(at.y(), [&] { PaintRestrictorSymbol(g, 0, 0); });
    }
    g.restore();
}

}  // namespace

void TFrmInterStop::DrawSpecialCircuit()
{
    QPixmap p(308, 330);
    p.fill(Qt::white);
    QPainter g(&p);
    g.setPen(QPen(Qt::black, 2));
    // The pipes start at the valve's ports at x 142 and 166, go outwards at y 235 and rise at x 98
    // and 206 up to the cylinder's lower edge at y 86. PaintSymbol uses the same four x values, so
    // they must be changed in both places.
    const QString cyl = code(CylinderCodes, CylinderRow);
    g.drawLine(142, 250, 142, 235);
    g.drawLine(142, 235, 98, 235);
    // Without a left pipe a short piece ends in a cross bar at y 215. C02 gets the same on the
    // right.
    if (cyl == QLatin1String("C01")) {
        g.drawLine(98, 235, 98, 215);
        g.drawLine(92, 215, 104, 215);
    } else {
        g.drawLine(98, 235, 98, 86);
    }
    g.drawLine(166, 250, 166, 235);
    g.drawLine(166, 235, 206, 235);
    if (cyl == QLatin1String("C02")) {
        g.drawLine(206, 235, 206, 215);
        g.drawLine(200, 215, 212, 215);
    } else {
        g.drawLine(206, 235, 206, 86);
    }
    // The symbols over the pipes.
    g.setPen(QPen(Qt::black, 1));
    // Painted after the pipes, so that the symbols lie over the lines that run through them.
    const auto symbols = CircuitSymbols();
    for (const auto &s : symbols)
        PaintSymbol(g, s.first, s.second);
    // The painter has to finish before the pixmap is copied or scaled for the two pages.
    g.end();
    ShowPictureFitted(ImaCircuit_Page1, p);
    // The conditions page receives each new drawing as well, so a change of the push direction
    // made there is seen at once.
    ShowConditionsCircuit(p);
}

void TFrmInterStop::ShowConditionsCircuit(const QPixmap &drawn)
{
    // The drawing is kept in its original size. Each resize scales from it, which avoids the blur
    // of scaling a scaled picture.
    m_conditionsCircuit = drawn;
    fitConditionsPage();
}

void TFrmInterStop::fitConditionsPage()
{
    // As drawn on a page of 1012 x 685 the circuit is 196 x 210 with its
    // lines and the load pictures under it and the model column right of
    // it. It grows in proportion into the page's extra width and height (so
    // the column under it keeps its gap above the buttons); the column
    // follows it down and widens with it, the models move over. Only the
    // change of the growth is applied: the rest of the code may have moved
    // these too.
    QWidget *page = nbInterStop->widget(pgConditions);
    const QSize drawn(196, 210);
    // A page smaller than the design size counts as having no extra room, so the picture never
    // gets smaller than it was drawn.
    const QSize extra(std::max(0, page->width() - 1012), std::max(0, page->height() - 685));
    const double s = GrowthInto(drawn, drawn + extra, 2.0).height();
    const QSize size =
        s == 1.0 ? drawn : QSize(int(std::lround(drawn.width() * s)), int(std::lround(drawn.height() * s)));
    // With a factor of 1.5 the picture becomes 294 x 315 and the growth 98 x 105. If the former
    // growth was 0 x 0, the whole amount is applied; on a second call with the same page size the
    // change is 0 x 0 and nothing moves twice.
    const QSize growth = size - drawn, change = growth - m_conditionsGrowth;
    m_conditionsGrowth = growth;
    ImaCircuit_Page2->resize(size);
    const QPixmap &p = m_conditionsCircuit;
    // The picture is set even when the size stays, because the drawing itself may be new. A null
    // pixmap is passed on as it is, which also avoids dividing by its width of 0.
    ImaCircuit_Page2->setPixmap(
        s == 1.0 || p.isNull()
            ? p
            : QPixmap::fromImage(ScaledPicture(
                  p.toImage(), {double(size.width()) / p.width(), double(size.height()) / p.height()})));
    if (change.isNull())
        return;
    // The top and bottom edges move by the same amount and the right edge alone moves sideways, so
    // the text goes down and gets wider but keeps its height.
    LblSummary_Page2->setGeometry(
        LblSummary_Page2->geometry().adjusted(0, change.height(), change.width(), change.height()));
    for (QWidget *w : std::initializer_list<QWidget *>{LblWeight, LblSettingAngle, imaAngle, imaFriction})
        w->move(w->x(), w->y() + change.height());
    // The model panel was a local variable while the page was built, so it is found by its object
    // name here.
    if (auto *models = page->findChild<QWidget *>(QStringLiteral("PlModel_Input")))
        models->move(models->x() + change.width(), models->y());
}

// ---------------------------------------------------------------------------
// Conditions
// ---------------------------------------------------------------------------

void TFrmInterStop::ArrangeConditionPanels()
{
    // The three panels share one place, and each kind shows just one of them. The quick-exhaust
    // inputs are hidden for the intermediate stop, which also takes them out of the check in
    // ValidateModelInputs.
    PlInterStop_Input->setVisible(CircuitType == itIntermediateStop);
    PlPressure_Input->setVisible(CircuitType == itDifferentPressure);
    PlComposition_Input->setVisible(CircuitType == itComposition);
    for (QWidget *w : std::initializer_list<QWidget *>{EdtQuick, BtnQuick, cboOpeningQuick, sbOpeningQuick})
        w->setVisible(CircuitType != itIntermediateStop);
}

void TFrmInterStop::BindUnits()
{
    TUnitManager *u = units();
    TXMLLan *l = lan();
    if (!u || !GolbalCtrl)
        return;
    // Each row ties an input to its unit button and to the numbers under which the unit manager
    // and the scheme know it. The numbers are keys shared with other data, so they cannot be
    // renumbered here alone.
    const TSchemeBinding inputs[] = {
        {600, CmbStorke_Input, BtnStorke_Input, 5, 1},
        {101, CmbInterStartPos_Input, BtnInterStartPos_Input, 5, 2},
        {102, CmbInterSensor_Input, BtnInterSensor_Input, 5, 3},
        {601, CmbSupplyPressure_Input, BtnSupplyPressure_Input, 5, 4},
        {602, CmbAmbientTemp_Input, BtnAmbientTemp_Input, 5, 5},
        {607, CmbPipingRLength, BtnPipingRLength, 5, 6},
        {608, CmbPipingLLength, BtnPipingLLength, 5, 7},
        {603, CmbLoadMass_Input, BtnLoadMass_Input, 5, 8},
        {604, CmbLoadForce_Input, BtnLoadForce_Input, 5, 9},
        {605, CmbMontingAngle_Input, BtnMontingAngle_Input, 5, 10},
        {606, CmbFrictionFactorVal_Input, BtnFrictionFactorVal_Input, 5, 11},
        {112, CmbPressure_Input, BtnPressure_Input, 5, 12},
        {113, CmbCondRight_Input, BtnCondRight_Input, 5, 13},
        {114, CmbCondLeft_Input, BtnCondLeft_Input, 5, 14},
        {131, CmbCriticalRight_Input, BtnCriticalRight_Input, 0, 0},
        {132, CmbCriticalLeft_Input, BtnCriticalLeft_Input, 0, 0},
        {360, cboOpeningSilencer, sbOpeningSilencer, 0, 0},
        {360, cboOpeningSpeedConR, sbOpeningSpeedConR, 0, 0},
        {360, cboOpeningSpeedConL, sbOpeningSpeedConL, 0, 0},
        {360, cboOpeningQuick, sbOpeningQuick, 0, 0},
        {401, cboAbsolute, sbAbsolute, 10, 1},
        {402, cboRelative, sbRelative, 10, 2},
        {403, cboAtmospheric, sbAtmospheric, 10, 3},
        {404, cboPressureDew, sbPressureDew, 10, 4},
        {405, cboPressure, sbPressure, 10, 5},
    };
    // The user may change units with unit freedom or when no fixed scheme is set. The destructor
    // and UnitButtonClick use the same condition.
    const bool free = GolbalCtrl->UnitFreedom || GolbalCtrl->DefaultSchemeID == 0;
    // From now on the destructor may store the unit choices, as the buttons hold real units.
    m_unitsBound = true;
    // The inputs come first because their result is handed to the binding of the outputs.
    const bool complete = BindSchemeInputs(*u, *GolbalCtrl, free, inputs);
    // The two overrun fields carry the same numbers, so they are bound alike and follow the same
    // unit.
    const TSchemeBinding outputs[] = {
        {220, EdtFullStrokeRes, BtnFullStrokeRes, 5, 15}, {230, EdtStartRes, BtnStartRes, 5, 16},
        {235, EdtForceRes, BtnForceRes, 5, 17},           {240, EdtMeanRes, BtnMeanRes, 5, 18},
        {250, EdtMaxRes, BtnMaxRes, 5, 19},               {260, EdtVelocityRes, BtnVelocityRes, 5, 20},
        {270, EdtAcceRes, BtnAcceRes, 5, 21},             {280, EdtPressureRes, BtnPressureRes, 5, 22},
        {290, EdtAirRes, BtnAirRes, 5, 23},               {300, EdtRequiredRes, BtnRequiredRes, 5, 24},
        {103, EdtOverrun, BtnOverrun, 5, 25},             {103, EdtOverrun2, BtnOverrun2, 5, 25},
        {104, EdtRebounding, BtnRebounding, 5, 26},       {105, EdtPosition, BtnPosition, 5, 27},
        {106, EdtPressureright, BtnPressureright, 5, 28}, {107, EdtPressureleft, BtnPressureleft, 5, 29},
        {108, EdtAdvised, BtnAdvised, 5, 0},              {407, EdtEnergy, BtnEnergy, 5, 0},
        {408, EdtAllowable, BtnAllowable, 5, 0},
    };
    BindSchemeOutputs(*u, *GolbalCtrl, l, free, complete, outputs);
    // Stored choices apply only to a user who is free to change units; a fixed scheme must not be
    // overruled by them. The captions are shown again afterwards, since the loaded units may
    // differ from the bound ones.
    if (free) {
        u->LoadUnitChoices(this);
        for (TSpeedButtonEx *b : resultButtons())
            u->ShowUnitCaption(b, l);
    }
    // The binding numbers the buttons within the window; inside the main
    // window the screen is the form that the inputs' handlers search.
    for (const TSchemeBinding &b : inputs)
        SetTag(b.Control, ComponentIndex(this, b.Button));
}

void TFrmInterStop::ResetInputUnits()
{
    TUnitManager *u = units();
    if (!u)
        return;
    for (auto [c, b] : inputPairs()) {
        // Blocking the combo keeps a reset from running its edit handler, which would read a value
        // while the units are half reset.
        const QSignalBlocker block(c);
        u->ResetButton(b, lan());
    }
    // The humidity buttons are not part of inputPairs and are reset here on their own.
    for (TSpeedButtonEx *b : {sbAbsolute, sbRelative, sbAtmospheric, sbPressureDew, sbPressure})
        u->ResetButton(b, lan());
}

void TFrmInterStop::InputChange(QComboBox *combo)
{
    TUnitManager *u = units();
    if (!u)
        return;
    // Runs on every edit, so a half-typed number is normal and may make the reading fail. The
    // exception ends here without a message; the range is checked when the input loses the focus.
    // The weight caption is changed only after a successful reading.
    try {
        u->ReadInputValue(combo, this);
        if (combo == CmbLoadMass_Input)
            LblWeight->setText(combo->currentText() + QLatin1Char(' ') + BtnLoadMass_Input->text());
    } catch (...) {
    }
}

void TFrmInterStop::CmbStorke_InputChange()
{
    // The template keeps its [] mark, so each edit puts the new stroke into the original text
    // instead of hunting for the old number. Without a chosen cylinder the template is empty and
    // the model field stays as it is.
    if (!CylinderModelTemplate.isEmpty())
        EdtCylinder->setText(
            FillModelTemplate(CylinderModelTemplate, QStringLiteral("[]"), CmbStorke_Input->currentText()));
    InputChange(CmbStorke_Input);
}

void TFrmInterStop::cboMontingChange()
{
    // The value has to be read first, because the picture is chosen by the number stored on the
    // button and not by the text.
    InputChange(CmbMontingAngle_Input);
    // A picture that cannot be read leaves the last one; the input goes on.
    try {
        if (GolbalCtrl)
            GolbalCtrl->LoadMountingAnglePicture(imaAngle, BtnMontingAngle_Input->CurNum);
    } catch (...) {
    }
    LblSettingAngle->setText(CmbMontingAngle_Input->currentText() + QLatin1Char(' ') + BtnMontingAngle_Input->text());
}

void TFrmInterStop::CmbFrictionFactor_InputChange()
{
    const int index = CmbFrictionFactor_Input->currentIndex();
    try {
        if (GolbalCtrl)
            GolbalCtrl->LoadFrictionPicture(index, imaFriction);
    } catch (...) {
    }
    // The first friction entry takes its coefficient as given, and the others let the user change
    // it.
    SetInputEnabled(CmbFrictionFactorVal_Input, index != 0, false);
    // The coefficient list runs parallel to the friction list, entry by entry. An index without a
    // partner leaves the coefficient alone.
    if (index >= 0 && index < CmbFrictionFactorVal_Input->count())
        CmbFrictionFactorVal_Input->setCurrentIndex(index);
    // Read once more in any case, since choosing an entry that is already current does not change
    // the text and sends no signal.
    InputChange(CmbFrictionFactorVal_Input);
}

void TFrmInterStop::CmbAppLoadFac_InputChange()
{
    // Starts from a common state, with both captions hidden and the input enabled, and lets the
    // cases change what differs. Entry 0 has no load force, so its input is disabled and cleared;
    // entries 1 and 2 differ in the caption they show.
    LblLoadForce_Input->hide();
    LblLoadForce_Input1->hide();
    SetInputEnabled(CmbLoadForce_Input, true, false);
    switch (CmbAppLoadFac_Input->currentIndex()) {
    case 0:
        LblLoadForce_Input->show();
        SetInputEnabled(CmbLoadForce_Input, false, true);
        break;
    case 1: LblLoadForce_Input1->show(); break;
    case 2: LblLoadForce_Input->show(); break;
    default: break;
    }
}

void TFrmInterStop::UnitButtonClick(TSpeedButtonEx *button)
{
    TUnitManager *u = units();
    // With a fixed unit scheme the click does nothing, and the same goes for a missing unit
    // manager.
    if (!u || !GolbalCtrl || !(GolbalCtrl->UnitFreedom || GolbalCtrl->DefaultSchemeID == 0))
        return;
    try {
        u->NextUnit(button, lan());
        // The weight and the angle are repeated in captions under the circuit, with their unit.
        // These have to be written again after a change of unit.
        if (button == BtnLoadMass_Input)
            InputChange(CmbLoadMass_Input);
        if (button == BtnMontingAngle_Input)
            cboMontingChange();
    } catch (...) {
    }
}

void TFrmInterStop::CmbPressure_InputExit(QComboBox *combo)
{
    if (TUnitManager *u = units(); u && !u->CheckInputRange(combo, this, lan()))
        return;   // one message at a time: the range first
    // Moving from one pressure box to the other is how the pair is mended:
    // the pair is checked when the user leaves them, and before the run.
    QComboBox *other = combo == CmbPressure_Input ? CmbSupplyPressure_Input : CmbPressure_Input;
    // The focus may lie on the other combo itself or on the line edit inside it, since both are
    // editable. The second test covers that child.
    if (QWidget *next = QApplication::focusWidget(); next && (next == other || other->isAncestorOf(next)))
        return;
    // The second pressure must stay below the supply pressure, and equal values are refused too.
    // The comparison uses the stored numbers, so the two inputs may be shown in different units.
    if (CircuitType == itDifferentPressure && BtnPressure_Input->CurNum >= BtnSupplyPressure_Input->CurNum) {
        ShowMessageKey(QStringLiteral("MSG0069"), mtWarning);
        CmbPressure_Input->setFocus();
    }
}

void TFrmInterStop::CmbInterStartPos_InputExit()
{
    TUnitManager *u = units();
    if (u && !u->CheckInputRange(CmbInterStartPos_Input, this, lan()))
        return;
    // Both in the base unit: the start position cannot lie beyond the stroke.
    if (BtnInterStartPos_Input->CurNum > BtnStorke_Input->CurNum) {
        // The message names the allowed range. The lower end is the unit's own minimum, or 0 if
        // the unit is unknown, and the upper end is the stroke as typed: a minimum of 0 and a
        // stroke of 200 add (0-200) to the text.
        const TSinglePop *pop = u ? u->CurrentUnit(BtnInterStartPos_Input) : nullptr;
        const QString min = pop ? FloatToStr(pop->InputMin) : QStringLiteral("0");
        ShowMessageText(MessageText(QStringLiteral("MSG0017")) + QStringLiteral("(") + min + QStringLiteral("-") +
                            CmbStorke_Input->currentText() + QStringLiteral(")"),
                        mtWarning);
        CmbInterStartPos_Input->setFocus();
    }
}

bool TFrmInterStop::ValidateModelInputs()
{
    const std::pair<QLineEdit *, const char *> checks[] = {
        {EdtCylinder, "MSG004"}, {EdtSolenoid, "MSG005"},  {EdtManifold, "MSG006"},
        {EdtSilencer, "MSG007"}, {EdtPipingR, "MSG008"},   {EdtPipingL, "MSG009"},
        {EdtQuick, "MSG0010"},   {EdtSpeedConR, "MSG0011"}, {EdtSpeedConL, "MSG0012"}};
    // A model is required only where its field is both enabled and visible, which is how the
    // structure's rules reach this check. The first empty field is reported and ends the test. The
    // conditions page must be current, as the fields of a hidden page would all be passed over.
    for (auto [e, key] : checks)
        if (e->isEnabledTo(this) && e->isVisibleTo(this) && e->text().isEmpty()) {
            ShowMessageKey(QLatin1String(key), mtWarning);
            return false;
        }
    if (CircuitType == itDifferentPressure && BtnPressure_Input->CurNum >= BtnSupplyPressure_Input->CurNum) {
        ShowMessageKey(QStringLiteral("MSG0069"), mtWarning);
        CmbPressure_Input->setFocus();
    }
    return true;
}

// ---------------------------------------------------------------------------
// Models
// ---------------------------------------------------------------------------

void TFrmInterStop::BtnCylinderClick(QToolButton *button)
{
    // The picker is told the part and the committed structure before its list is loaded, as the
    // list depends on them. If there is no list to show, the dialog never opens and the chosen
    // models stay as they are.
    const int kind = GetTag(button);
    auto *picker = new TFrmCommFittings(this);
    picker->ComponentKind = kind;
    picker->CylinderCode = CircuitCodes.Cylinder;
    picker->QuickExhaustCode = CircuitCodes.Quick;
    picker->SpeedControllerCode = CircuitCodes.SpeedController;
    picker->ValveCode = CircuitCodes.Valve;
    picker->ManifoldId = -1;
    picker->RestrictSeries = CircuitType == itIntermediateStop && (kind == pkCylinder || kind == pkValve) ? -1 : 0;
    picker->PushPull = rbPushL_Input->isChecked();
    // The order of the fields must follow the pk constants, since the kind is used as the index.
    const std::array<QLineEdit *, 9> edits{EdtCylinder, EdtSolenoid, EdtManifold, EdtSilencer, EdtPipingR,
                                           EdtPipingL,  EdtQuick,    EdtSpeedConR, EdtSpeedConL};
    // Joint-style slots: cylinder, valve, silencer, piping R, L, quick, speed R, L.
    const int slot[] = {0, 1, -1, 2, 3, 4, 5, 6, 7};
    // The current model and its joint style are passed on so that the picker can start from them.
    // The manifold has no joint style: its slot is -1 and must not become an index. For the right
    // speed controller, kind 7, the slot is 6.
    if (kind >= 0 && kind <= 8 && kind != pkManifold) {
        picker->CurrentModelId = GetTag(edits[size_t(kind)]);
        picker->ConnectionTypeIndex = JointStyles[size_t(slot[kind])];
    }
    if (!picker->LoadModelList()) {
        delete picker;
        nbInterStopPageChanged();
        return;
    }
    picker->exec();
    // The results are read from the dialog before it is deleted. A dialog without a joint-style
    // list counts as style -1, the value for none.
    if (picker->Accepted)
        ApplyPickedModel(kind, picker->ChosenModelId(), picker->ChosenModelName,
                         picker->cboSolJoinStyle ? picker->cboSolJoinStyle->currentIndex() : -1,
                         picker->SilencerArea, picker->OpenSwitch);
    delete picker;
    nbInterStopPageChanged();
}

void TFrmInterStop::ApplyPickedModel(int kind, int id, const QString &name, int style, double silencerArea,
                                     int openSwitch)
{
    // Fills both sides with one model but passes over a disabled field, so a circuit with a single
    // pipe gets the model on the side it uses.
    auto both = [&](QLineEdit *r, QLineEdit *l) {
        for (QLineEdit *e : {r, l})
            if (e->isEnabledTo(this)) {
                e->setText(name);
                SetTag(e, id);
            }
    };
    switch (kind) {
    case pkCylinder: {
        SetTag(EdtCylinder, id);
        JointStyles[0] = style;
        QString series, model;
        // A failing catalogue must not stop the choice. The texts then stay empty and the picker's
        // own text is used as the model.
        try {
            if (GolbalCtrl)
                GolbalCtrl->GetCylinderNameAndSeries(id, series, model);
        } catch (...) {
        }
        // The picker's model text when the catalogue gives none.
        if (model.isEmpty())
            model = name;
        CylinderSeriesCode = series;
        // Stored with its [] mark, because CmbStorke_InputChange fills it again whenever the
        // stroke changes.
        CylinderModelTemplate = model;
        EdtCylinder->setText(FillModelTemplate(model, QStringLiteral("[]"), CmbStorke_Input->currentText()));
        break;
    }
    case pkValve: {
        SetTag(EdtSolenoid, id);
        JointStyles[1] = style;
        QString manifold, series;
        if (GolbalCtrl) {
            GolbalCtrl->GetValveManifoldCode(id, manifold);
            GolbalCtrl->GetValveSeriesId(id, series);
        }
        EdtManifold->setText(manifold);
        WizRec.SelectValSeries.Set(series);
        // With a silencer area other than 0 the valve leaves no silencer to choose: the field is
        // emptied, its id goes back to 0, and both it and the opening are disabled. With 0 the
        // field is opened again.
        BtnSilencer->setEnabled(silencerArea == 0);
        if (silencerArea != 0) {
            EdtSilencer->clear();
            SetTag(EdtSilencer, 0);
            SetInputEnabled(EdtSilencer, false, false);
            SetInputEnabled(cboOpeningSilencer, false, false);
        } else {
            SetInputEnabled(EdtSilencer, true, false);
        }
        EdtSolenoid->setText(name);
        break;
    }
    case pkSilencer:
        EdtSilencer->setText(name);
        SetTag(EdtSilencer, id);
        JointStyles[2] = style;
        // The opening can be set only for a silencer whose switch is 1; for the others it is
        // locked.
        SetInputEnabled(cboOpeningSilencer, openSwitch == 1, false);
        break;
    case pkTubeR:
    case pkTubeL:
        // The first tube picked after a new structure serves both sides. From then on each side is
        // chosen by itself, until ShowInputsByComponents sets the flag again.
        if (PickBothPipings) {
            both(EdtPipingR, EdtPipingL);
            PickBothPipings = false;
        } else {
            QLineEdit *e = kind == pkTubeR ? EdtPipingR : EdtPipingL;
            e->setText(name);
            SetTag(e, id);
            JointStyles[kind == pkTubeR ? 3 : 4] = style;
        }
        break;
    case pkQuickExhaust:
        EdtQuick->setText(name);
        SetTag(EdtQuick, id);
        JointStyles[5] = style;
        // The id is also stored in the calculation record, in addition to the field's tag.
        WizRec.SelectQuickID = id;
        break;
    case pkSpeedConR:
    case pkSpeedConL:
        if (PickBothSpeedControllers) {
            // The first pick serves both sides, so both joint-style slots receive the same style
            // before the flag is cleared.
            JointStyles[6] = JointStyles[7] = style;
            both(EdtSpeedConR, EdtSpeedConL);
            PickBothSpeedControllers = false;
        } else {
            QLineEdit *e = kind == pkSpeedConR ? EdtSpeedConR : EdtSpeedConL;
            e->setText(name);
            SetTag(e, id);
            JointStyles[kind == pkSpeedConR ? 6 : 7] = style;
        }
        break;
    default:
        break;
    }
}

// ---------------------------------------------------------------------------
// The main window's maker
// ---------------------------------------------------------------------------

void RegisterInterStopScreen()
{
    // Hands the main window two functions for screen number 4: one makes the screen in a panel,
    // the other opens a saved case in it. The second checks the type first and answers false for a
    // widget that is not this screen.
    SetScreenMaker(4, {[](QWidget *panel) -> QWidget * { return new TFrmInterStop(panel); },
                       [](QWidget *screen) {
                           auto *s = qobject_cast<TFrmInterStop *>(screen);
                           return s && s->OpenInterStopFile();
                       }});
    RegisterInterStopReport();
}

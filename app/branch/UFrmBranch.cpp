/*
 * Runs the pages of a circuit in which several cylinders share one valve: count, inputs, complete
 * picture, results, individual result and shock absorber. Case holds the values. The input boxes
 * show one cylinder at a time: ShowCylinderInputs loads them from the record that
 * Case.CurSelectNum selects (-1 is the common part), StoreCylinderInputs writes them back, and
 * m_building keeps the handlers quiet during a load. RunCalculation turns Case into results and
 * opens the result page. Opening a file refills Case, sets the controls from it and calculates
 * again.
 */
#include "UFrmBranch.h"
#include "UKeyboardNav.h"
#include "UEndRow.h"
#include "UGrowLayout.h"
#include "UBranchReport.h"

#include "SIRQView.h"
#include "UComponentUnit.h"
#include "UCalcWizRec.h"
#include "UCommWidgets.h"
#include "UCommonFunUnit.h"
#include "UCushionPage.h"
#include "UDesignFile.h"
#include "UDesignFileUi.h"
#include "UFrmCalState.h"
#include "UFrmCommFittings.h"
#include "UFrmImage.h"
#include "UFrmMainShell.h"
#include "UFrmShockSelect.h"
#include "UGolbalCtrl.h"
#include "UIniFile.h"
#include "UInputNum.h"
#include "UListPanel.h"
#include "UManifoldCopy.h"
#include "UMessageText.h"
#include "UNumberText.h"
#include "UPickerCatalogue.h"
#include "UPictureText.h"
#include "UResultCharts.h"
#include "UStationTrend.h"
#include "UUnitManager.h"
#include "UXMLLan.h"
#include "UServiceFailure.h"

#include <cmath>
#include <QApplication>
#include <QButtonGroup>
#include <QChartView>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <QSpinBox>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <memory>
#include <stdexcept>

// Set by the constructor and cleared by itself when the screen is destroyed, so it must be tested
// before use. A second screen would take the place of the first here.
QPointer<TFrmBranch> FrmBranch;

namespace {

// The order is that in which buildForm adds the pages to nbBranch, and the numbers leave this
// code: nbBranchPageChanged passes them to the help context, and the print button in
// UBranchReport.cpp compares the page with 4, pgIndividual. A page put in between would shift
// both.
enum { pgCount, pgInput, pgComplete, pgCommonResult, pgIndividual, pgShock };
// The subpages of the input page, in the order buildInputPage adds them. The first of each pair
// holds the code tables and the second the value boxes; SelectInputSubPage and ReturnFromInput
// switch within these pairs.
enum { spCommon1, spCommon2, spCyl1, spCyl2 };
// The input notebook's width beside the summary panels.
constexpr int kInputPageWidth = 560;
// Between the input page and the summary panels beside it.
constexpr int kInputPageGap = 10;


// The object name matters as much as the place: captions are later fetched by it with findChild,
// for the summary tables, the individual page and the list entries.
QLabel *label(QWidget *parent, const char *name, const QRect &r)
{
    return PlacedWidget<QLabel>(parent, name, r);
}

// A label that is not meant to be seen but to hold a text of the screen's language. The
// constructor, FillLineNameList and ArrangeCurrentPage take list entries, line names and page
// titles from such labels.
QLabel *hiddenLabel(QWidget *parent, const char *name)
{
    QLabel *l = label(parent, name, QRect(0, 0, 10, 10));
    l->hide();
    return l;
}

QFrame *panel(QWidget *parent, const char *name, const QRect &r) { return PlacedWidget<QFrame>(parent, name, r); }

QComboBox *combo(QWidget *parent, const char *name, const QRect &r, bool editable = true)
{
    auto *c = PlacedWidget<QComboBox>(parent, name, r);
    c->setEditable(editable);
    return c;
}

// Read-only unless asked otherwise, since models enter the boxes through the picker and results
// through the calculation. The cylinder's name is the box that is opened for typing.
QLineEdit *edit(QWidget *parent, const char *name, const QRect &r, bool readOnly = true)
{
    auto *e = PlacedWidget<QLineEdit>(parent, name, r);
    e->setReadOnly(readOnly);
    return e;
}

TSpeedButtonEx *unitButton(QWidget *parent, const char *name, const QRect &r)
{
    auto *b = PlacedWidget<TSpeedButtonEx>(parent, name, r);
    b->setAutoRaise(true);
    return b;
}

// The tag is the kind of part, and SbCylinderClick and ApplyPickedModel branch on it: 0 cylinder,
// 1 valve, 2 manifold, 3 silencer, 4 and 5 the cylinder's R and L tubes, 6 quick exhaust, 7 and 8
// the R and L speed controllers, 9 and 10 the common or partial R and L tubes. The same number
// marks the part in red in the picture.
QToolButton *pickButton(QWidget *parent, const char *name, int tag, const QRect &r)
{
    auto *b = PlacedWidget<QToolButton>(parent, name, r);
    b->setText(QStringLiteral(".."));
    SetTag(b, tag);
    return b;
}

TSkinButton *skinButton(QWidget *parent, const char *name, const QRect &r)
{
    auto *b = PlacedWidget<TSkinButton>(parent, name, r);
    b->SetSkinButtonStyle(sbsBtn);
    return b;
}

// Puts command buttons side by side on a panel of their own, each at least as
// wide as it was drawn and as its caption needs.
QFrame *buttonRow(QWidget *page, const char *name, const QRect &r, std::initializer_list<TSkinButton *> buttons)
{
    QFrame *row = panel(page, name, r);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(0, 0, 0, 0);
    // Close together: the row stays whole in the window's least width.
    line->setSpacing(2);
    for (TSkinButton *b : buttons) {
        b->setParent(row);
        b->setMinimumWidth(b->width());
        b->setFixedHeight(r.height());
        b->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
        line->addWidget(b);
    }
    line->addStretch(1);
    return row;
}

QTableWidget *grid(QWidget *parent, const char *name, int columns, int rows, const QRect &r)
{
    auto *g = PlacedWidget<QTableWidget>(parent, name, r);
    g->setColumnCount(columns);
    g->setRowCount(rows);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(22);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// Answers an empty text for a row outside the table and for a cell without an item, so callers can
// pass currentRow() even when it is -1.
QString cell(const QTableWidget *g, int row, int column)
{
    if (row < 0 || row >= g->rowCount())
        return {};
    const QTableWidgetItem *i = g->item(row, column);
    return i ? i->text() : QString();
}

// Adds rows when the row lies past the end, but not columns. The table owns the item from here on
// and deletes the one it replaces, so no pointer to an old item may be kept over this call.
void setCell(QTableWidget *g, int row, int column, const QString &text)
{
    if (row >= g->rowCount())
        g->setRowCount(row + 1);
    auto *item = new QTableWidgetItem(text);
    item->setToolTip(text);   // a text cut by its column stays readable
    g->setItem(row, column, item);
}

// Blanks the columns 0 to upTo, the last one included, and leaves the number of rows alone. A row
// whose first cell is blank counts as not offered in the speed controller and quick exhaust
// tables.
void clearColumns(QTableWidget *g, int upTo)
{
    for (int r = 0; r < g->rowCount(); ++r)
        for (int c = 0; c <= upTo && c < g->columnCount(); ++c)
            setCell(g, r, c, QString());
}

// Moves a grid's current row without running its selection handler.
void quietRow(QTableWidget *g, int row)
{
    // Only the table's own signals are held back; its selection model still works, so the
    // highlighted row moves on the screen.
    const QSignalBlocker b(g);
    g->setCurrentCell(row, 0);
}

QString name(const TCirCyl &e) { return e.Name1; }

}  // namespace

// ===========================================================================
// Creation and tear-down
// ===========================================================================

TFrmBranch::TFrmBranch(QWidget *parent) : QWidget(parent)
{
    // The order counts. The texts are applied before the list entries are read from the hidden
    // labels, the unit buttons are bound before they are reset, and the handlers are connected
    // after the tables are filled, so that filling runs no handler. m_building is cleared only
    // after that, and the last call draws the first structure previews.
    setObjectName(QStringLiteral("FrmBranch"));
    InstallKeyboardNavigation();
    setProperty("IsFrame", true);
    FrmBranch = this;
    buildForm();
    if (TXMLLan *l = lan())
        l->ApplyFormTexts(this, FrmMainShell ? FrmMainShell->PopupMenu1 : nullptr, {});
    // The item texts come with the hidden labels' captions.
    for (int k = 1; k <= 3; ++k) {
        // The position of an entry is what the record stores, in USE for the application and
        // CFT_STA_CTG for the friction. ApplyLoadForceRule also tests positions 0 and 1, so the
        // entries cannot be reordered freely.
        CmbApplication->addItem(findChild<QLabel *>(QStringLiteral("labAppCboString%1").arg(k))->text());
        CmbFrictionfactor->addItem(findChild<QLabel *>(QStringLiteral("labFrictionCboString%1").arg(k))->text());
    }
    for (QComboBox *c : {CmbApplication, CmbFrictionfactor}) {
        const QSignalBlocker b(c);
        c->setCurrentIndex(0);
    }
    InitCylinderNumberPage();
    if (UnitsFree())
        BindUnitButtons();
    else
        BindUnitButtonsByScheme();
    ResetUnitButtons();
    // Code grids and valve lists from the circuit-code names.
    if (GolbalCtrl) {
        const TCircuitPara &cp = GolbalCtrl->CircuitPara;
        // Row r stands for cylinder code C0(r + 1): row 0 is C01 and row 5 is C06.
        // sgCylinderTypeSelectCell builds the code from the row and ShowCodeRows finds the row
        // from the code.
        for (int r = 0; r < 6; ++r) {
            setCell(sgCylinderType, r, 0, cp.Cylinders[std::size_t(r)].Name1);
            setCell(sgCylinderType, r, 1, cp.Cylinders[std::size_t(r)].Name2);
        }
        for (int r = 0; r < 3; ++r) {
            setCell(sgSpeedConComm, r, 0, cp.SpeedControllers[std::size_t(r)].Name1);
            setCell(sgSpeedConComm, r, 1, cp.SpeedControllers[std::size_t(r)].Name2);
        }
        const QSignalBlocker b(cboSolenoid);
        cboSolenoid->clear();
        for (int row = 0; row < 4; ++row)
            cboSolenoid->addItem(cp.Valves[std::size_t(row)][0].Name1);
        // Column 3 of the valve names is left out, so row 3 of the table shows column 4 and row 4
        // shows column 5. GetValveCode counts the rows of the table, not these columns.
        const int columns[] = {0, 1, 2, 4, 5};
        for (int r = 0; r < 5; ++r)
            setCell(sgSolenoid, r, 0, cp.Valves[0][std::size_t(columns[r])].Name2);
        cboSolenoid->setCurrentIndex(0);
    }
    if (GolbalCtrl)
        SimView = GolbalCtrl->CreateSirqView();
    Case.CurSelectNum = -1;
    connectHandlers();
    m_building = false;
    speCylNumChange();
}

// Unit choices are saved only when the user was free to make them; under a unit scheme they are
// not the user's. The result panels are held by plain pointers and deleted here, each pointer set
// to null at once, and the simulation view goes back to GolbalCtrl, which made it. Deleting the
// drag picture or the shock screen when it was never made does nothing.
TFrmBranch::~TFrmBranch()
{
    if (TUnitManager *u = units(); u && UnitsFree())
        u->SaveUnitChoices(this);
    for (TListPanel *&p : ResultPanels) {
        delete p;
        p = nullptr;
    }
    if (GolbalCtrl && SimView)
        GolbalCtrl->FreeSirqView(SimView);
    SimView = nullptr;
    delete DragPicture;
    delete ShockScreen.data();
}

// Decides whether a unit button may step to the next unit. Without GolbalCtrl units count as free,
// and scheme 0 means that no scheme is set.
bool TFrmBranch::UnitsFree() const
{
    return !GolbalCtrl || GolbalCtrl->UnitFreedom || GolbalCtrl->DefaultSchemeID == 0;
}

// Runs the body of a slot and turns a standard exception into the run-failure message. The screen
// is enabled and the busy cursor taken back first, because the work may have stopped in the middle
// of a calculation that had locked the screen. Exceptions of other types pass through.
void TFrmBranch::Guard(const std::function<void()> &work)
{
    try {
        work();
    } catch (const std::exception &) {
        setEnabled(true);
        SetBusyCursor(false);
        ShowRunFailure();
    }
}

// ===========================================================================
// Form
// ===========================================================================

void TFrmBranch::buildForm()
{
    setGeometry(0, 0, 1000, 800);
    nbBranch = PlacedWidget<QStackedWidget>(this, "nbBranch", QRect(0, 0, 1000, 800));
    // The pages are made first and filled after, so that their indexes are fixed by this loop and
    // not by the order of the build calls below.
    QWidget *pages[6];
    for (int k = 0; k < 6; ++k) {
        pages[k] = new QWidget(nbBranch);
        nbBranch->addWidget(pages[k]);
    }
    buildCountPage(pages[pgCount]);
    buildInputPage(pages[pgInput]);
    buildCompletePage(pages[pgComplete]);
    buildCommonResultPage(pages[pgCommonResult]);
    buildIndividualPage(pages[pgIndividual]);
    PanShockABS = panel(pages[pgShock], "PanShockABS", QRect(0, 0, 1000, 800));
    // The shock absorber screen shown here fills the page.
    TGrowLayout::Fill(PanShockABS);
    // The picture and its drag handle move between the pages' hosts.
    imaBranchCircuit = label(Plinput, "imaBranchCircuit", QRect(20, -20, 300, 450));
    imaBranchCircuit->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    imaBranchCircuit->installEventFilter(this);
    ImaLockPos = label(Plinput, "ImaLockPos", QRect(0, 0, 10, 10));
    // The selection's frame, drawn over the circuit picture.
    ImaLockPos->setProperty("Stacked", true);
    ImaLockPos->setAttribute(Qt::WA_TranslucentBackground);
    ImaLockPos->installEventFilter(this);

    // The pages are drawn for 800 pixels; in the program's window (less) or a
    // larger one the button rows follow the bottom edge and the scroll boxes
    // take the difference.
    // Wider than the program's window, the title, the choice row, the
    // scroll boxes and the result notebook take the extra width and the
    // panels at the right move with the right edge.
    anchor(PlTitle_Input, false, 1, false);
    // Found by name because no member points to these panels. anchor ignores a null pointer, so a
    // name that is not found is passed over without a word.
    anchor(pages[pgInput]->findChild<QWidget *>(QStringLiteral("PlSelect")), false, 1, false);
    anchor(Scbinput, true, 1);
    for (QWidget *w : std::initializer_list<QWidget *>{NbInputPage, BtnComplete, BtnCopy_Input, BtnAdd_Input,
                                                       BtnDel_Input, BtnReturn_Input, BtnReturn_Input1, BtnNext_Input,
                                                       BtnCalNext_Input, BtnCancle_Input})
        anchor(w, false);
    for (QWidget *w : std::initializer_list<QWidget *>{PlDispCyl, PlDispCommon, pbInPut})
        anchor(w, false, 2);
    anchor(ScbComplete, true, 1);
    anchor(BtnReturn_Complete, false, 2);
    anchor(ScbCommonResult, true, 1);
    for (const char *n : {"PlResultSums", "PlResultButtons"})
        anchor(pages[pgCommonResult]->findChild<QWidget *>(QLatin1String(n)), false, 1);
    anchor(ScbIndividualReslut, true, 1);
    for (QToolButton *b : BtnResultSelect)
        anchor(b, false);
    for (QWidget *w : std::initializer_list<QWidget *>{SbModelSelect, SbCushionCalc})
        anchor(w, false);
    anchor(NbResult, false, 1);
    anchor(pages[pgIndividual]->findChild<QWidget *>(QStringLiteral("PlIndividualButtons")), false, 1);
    // The first input page is a code page: as wide as it is when turned to.
    widenCodePages();
    // Off the complete page the picture is the drawn one again.
    connect(nbBranch, &QStackedWidget::currentChanged, this, [this](int page) {
        if (page == pgComplete) {
            fitCompletePicture();
            return;
        }
        // The picture moves with the page turned to, the drawn one again
        // when it comes from the complete page.
        QWidget *host = page == pgInput ? Plinput : page == pgCommonResult ? PlCommonResult
                        : page == pgIndividual                     ? PlIndividualReslut
                                                                   : nullptr;
        // Nothing to do for a page without a picture, for one that already has it, or before the
        // first drawing exists.
        if (!host || imaBranchCircuit->parentWidget() == host || Picture.isNull())
            return;
        // A picture that comes from the complete page, or that was scaled on the result page, is
        // shown at its drawn size before it moves. Clicks are divided by m_shownScale, so picture
        // and scale have to change together.
        if (imaBranchCircuit->parentWidget() == PlComplete || m_shownScale != QSizeF(1.0, 1.0))
            showPicture();
        placePicture(host);
        fitResultPage();
    });
}

// Notes how a widget follows the window. With stretch it takes the extra height, otherwise it
// moves down with the bottom edge unless down is false; across is 0 for fixed, 1 for wider and 2
// for moving right. The geometry at the time of the call becomes the design geometry, so the
// widget must already stand at its drawn place.
void TFrmBranch::anchor(QWidget *w, bool stretch, int across, bool down)
{
    if (!w)
        return;
    m_anchored.push_back({w, w->geometry(), stretch, across, down});
    // Buttons that follow the bottom edge end the page.
    if (!stretch && down && (qobject_cast<TSkinButton *>(w) || !w->findChildren<TSkinButton *>().isEmpty()))
        MarkEndRow(w, across == 2 ? Qt::AlignRight : Qt::AlignLeft);
}

// Works from the design geometry each time, never from the present one, so repeated resizing does
// not add up. At a height of 700, dy is -100: a box 420 high becomes 320 and a button at y 768
// moves to 668. At a width of 1212, dx is 200. A stretched box keeps at least 60 pixels.
void TFrmBranch::placeAnchored()
{
    const int dy = height() - 800;
    // The program's window gives the screen 1012 pixels; only more widens.
    const int dx = std::max(0, width() - 1012);
    for (const TAnchored &a : m_anchored) {
        if (!a.Widget)
            continue;
        QRect r = a.Design;
        if (a.Stretch)
            r.setHeight(std::max(60, r.height() + dy));
        else if (a.Down)
            r.translate(0, dy);
        if (a.Across == 1)
            r.setWidth(r.width() + dx);
        else if (a.Across == 2)
            r.translate(dx, 0);
        a.Widget->setGeometry(r);
    }
    // Taller than drawn, the individual result's notebook (charts and model
    // lists) takes half the extra height from the picture box above it.
    if (dy > 0) {
        // At a height of 900, dy is 100 and half is 50. The picture box, already stretched from
        // 250 to 350, goes back to 300; the row of buttons under it lands at 262 + 100 - 50 = 312,
        // and the notebook starts at 338 with a height of 515. At 800 or less the whole difference
        // stays with the picture box.
        const int half = dy / 2;
        ScbIndividualReslut->resize(ScbIndividualReslut->width(), ScbIndividualReslut->height() - half);
        QList<QWidget *> row{SbModelSelect, SbCushionCalc};
        row.append(QList<QWidget *>(BtnResultSelect.begin(), BtnResultSelect.end()));
        for (QWidget *w : row)
            w->move(w->x(), w->y() - half);
        NbResult->setGeometry(NbResult->x(), NbResult->y() - half, NbResult->width(), NbResult->height() + half);
    }
    // The embedded shock screen has the program's page size.
    PanShockABS->setGeometry(nbBranch->rect());
}

// The two previews lie on the same rectangle and speCylNumChange shows the one of the chosen type.
// Both have the event filter, so a click on a preview can choose the type.
void TFrmBranch::buildCountPage(QWidget *page)
{
    label(page, "labCylNumTitle", QRect(20, 10, 600, 24));
    label(page, "labCylNum", QRect(20, 50, 200, 22));
    speCylNum = PlacedWidget<TSpinEdit>(page, "speCylNum", QRect(230, 50, 60, 24));
    speCylNum->setRange(2, 10);
    speCylNum->setValue(2);
    RbOnePoint = PlacedWidget<QRadioButton>(page, "RbOnePoint", QRect(20, 90, 260, 22));
    RbMultiPoint = PlacedWidget<QRadioButton>(page, "RbMultiPoint", QRect(300, 90, 260, 22));
    RbOnePoint->setChecked(true);
    imaBranchStructure1 = label(page, "imaBranchStructure1", QRect(20, 120, 640, 300));
    imaBranchStructure2 = label(page, "imaBranchStructure2", QRect(20, 120, 640, 300));
    imaBranchStructure1->installEventFilter(this);
    imaBranchStructure2->installEventFilter(this);
    label(page, "labComment", QRect(20, 430, 200, 22));
    rediBranchComment = PlacedWidget<QPlainTextEdit>(page, "rediBranchComment", QRect(20, 455, 640, 90));
    rediBranchComment->setReadOnly(true);
    sbCylNumNext = skinButton(page, "sbCylNumNext", QRect(460, 560, 96, 28));
    sbCylNumCancel = skinButton(page, "sbCylNumCancel", QRect(564, 560, 96, 28));
    MarkEndRow(sbCylNumNext);
    MarkEndRow(sbCylNumCancel);
}

// Builds the choice row, the picture's scroll box, the four subpages and the summary panels beside
// them. The members made here are used by widenCodePages, which runs whenever the subpage changes,
// so it has to cope with being called before the summary panels exist.
void TFrmBranch::buildInputPage(QWidget *page)
{
    PlTitle_Input = label(page, "PlTitle_Input", QRect(0, 0, 1000, 25));
    PlTitle_Input->setStyleSheet(QStringLiteral("QLabel{background:#2d5d8c;color:white;font-weight:bold;padding-left:6px;}"));
    hiddenLabel(page, "labTitle_Input_Circuit");
    hiddenLabel(page, "labTitle_Input_Input");
    BtnCommon = PlacedWidget<QToolButton>(page, "BtnCommon", QRect(15, 28, 70, 22));
    // The tags are the values of Case.CurSelectNum: -1 for the common part, 0 for the first
    // cylinder. Btn1Click takes the tag over as the selection without converting it.
    SetTag(BtnCommon, -1);
    SelectGroup = new QButtonGroup(this);
    SelectGroup->addButton(BtnCommon);
    for (int k = 0; k < kBranchMaxCylinders; ++k) {
        const QByteArray n = "Btn" + QByteArray::number(k + 1);
        Btn[std::size_t(k)] = PlacedWidget<QToolButton>(page, n.constData(), QRect(90 + 50 * k, 28, 46, 22));
        Btn[std::size_t(k)]->setText(QString::number(k + 1));
        SetTag(Btn[std::size_t(k)], k);
        SelectGroup->addButton(Btn[std::size_t(k)]);
    }
    for (QAbstractButton *b : SelectGroup->buttons())
        b->setCheckable(true);
    // One button of the group stays down at a time, so SyncCylinderButtons only has to check the
    // right one.
    SelectGroup->setExclusive(true);
    BtnCommon->setChecked(true);
    label(page, "lblCommonBtn", QRect(0, 0, 1, 1))->hide();
    BtnCommon->setText(QStringLiteral("C"));
    // The common button as wide as its caption, the cylinders after it.
    auto *choices = panel(page, "PlSelect", QRect(15, 28, 970, 22));
    auto *row = new QHBoxLayout(choices);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    for (QAbstractButton *b : SelectGroup->buttons()) {
        b->setParent(choices);
        b->setFixedHeight(22);
        if (b == BtnCommon)
            b->setMinimumWidth(70);
        else
            b->setFixedWidth(46);
        row->addWidget(b);
    }
    row->addStretch(1);

    Scbinput = PlacedWidget<QScrollArea>(page, "Scbinput", QRect(15, 52, 970, 420));
    Plinput = new QFrame;
    Plinput->setObjectName(QStringLiteral("Plinput"));
    Plinput->resize(500, 440);
    Scbinput->setWidget(Plinput);
    Scbinput->setWidgetResizable(false);

    NbInputPage = PlacedWidget<QStackedWidget>(page, "NbInputPage", QRect(15, 476, kInputPageWidth, 290));
    QWidget *sub[4];
    for (int k = 0; k < 4; ++k) {
        sub[k] = new QWidget(NbInputPage);
        NbInputPage->addWidget(sub[k]);
    }
    buildCommon1(sub[spCommon1]);
    buildCommon2(sub[spCommon2]);
    buildCyl1(sub[spCyl1]);
    buildCyl2(sub[spCyl2]);
    connect(NbInputPage, &QStackedWidget::currentChanged, this, [this] { widenCodePages(); });

    PlDispCyl = panel(page, "PlDispCyl", QRect(585, 476, 400, 146));
    SgDispCyl = grid(PlDispCyl, "SgDispCyl", 21, 8, QRect(0, 0, 400, 146));
    SgDispCyl->horizontalHeader()->setStretchLastSection(false);
    // One column per cylinder, as wide as the picture's: it scrolls across
    // to the cylinder chosen.
    SgDispCyl->setProperty("ScrollsAcross", true);
    SgDispCyl->verticalHeader()->setDefaultSectionSize(18);
    PlDispCommon = panel(page, "PlDispCommon", QRect(585, 626, 400, 140));
    int y = 0;
    // Each call lays one line and moves y down by 17. The eight lines below take 136 of the
    // panel's 140 pixels.
    auto disp = [&](const char *cap, const char *val) {
        label(PlDispCommon, cap, QRect(0, y, 190, 17));
        QLabel *v = label(PlDispCommon, val, QRect(195, y, 200, 17));
        y += 17;
        return v;
    };
    EdtCommSolenoidValue_Disp = disp("LblCommSolenoidValue_Disp", "EdtCommSolenoidValue_Disp");
    EdtCommSilencer_Disp = disp("LblCommSilencer_Disp", "EdtCommSilencer_Disp");
    EdtPress_Disp = disp("LblPress_Disp", "EdtPress_Disp");
    EdtAmbientTemp_Disp = disp("LblAmbientTemp_Disp", "EdtAmbientTemp_Disp");
    EdtSpeedCommR_Disp = disp("LblSpeedCommR_Disp", "EdtSpeedCommR_Disp");
    EdtSpeedCommL_Disp = disp("LblSpeedCommL_Disp", "EdtSpeedCommL_Disp");
    EdtConR_Disp = disp("LblConR_Disp", "EdtConR_Disp");
    EdtConL_Disp = disp("LblConL_Disp", "EdtConL_Disp");

    BtnComplete = skinButton(page, "BtnComplete", QRect(600, 768, 190, 28));
    BtnCopy_Input = skinButton(page, "BtnCopy_Input", QRect(15, 768, 80, 28));
    BtnAdd_Input = skinButton(page, "BtnAdd_Input", QRect(100, 768, 80, 28));
    BtnDel_Input = skinButton(page, "BtnDel_Input", QRect(185, 768, 80, 28));
    BtnReturn_Input = skinButton(page, "BtnReturn_Input", QRect(270, 768, 80, 28));
    BtnReturn_Input1 = skinButton(page, "BtnReturn_Input1", QRect(270, 768, 80, 28));
    BtnNext_Input = skinButton(page, "BtnNext_Input", QRect(355, 768, 80, 28));
    BtnCalNext_Input = skinButton(page, "BtnCalNext_Input", QRect(355, 768, 150, 28));
    // Next and Return on the code pages, Calculate and the other Return on
    // the input pages: a page shows one of each pair.
    BtnReturn_Input1->setProperty("Stacked", true);
    BtnCalNext_Input->setProperty("Stacked", true);
    BtnCancle_Input = skinButton(page, "BtnCancle_Input", QRect(510, 768, 80, 28));
    pbInPut = PlacedWidget<QProgressBar>(page, "pbInPut", QRect(800, 773, 180, 18));
    pbInPut->hide();
}

void TFrmBranch::buildCommon1(QWidget *page)
{
    // Three columns under captions that wrap onto a second line when their
    // text is longer than the column.
    auto *cells = new QGridLayout(page);
    cells->setContentsMargins(0, 0, 5, 0);
    cells->setHorizontalSpacing(10);
    cells->setVerticalSpacing(2);
    auto caption = [&](const char *name, int column, int width) {
        QLabel *l = label(page, name, QRect(0, 0, width, 20));
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        l->setFixedWidth(width);
        cells->addWidget(l, 0, column);
    };
    // Pins a table at its drawn size for the grid layout. fitCodeTables later sets the widths
    // again from the texts.
    auto fixed = [](QWidget *w) {
        w->setFixedSize(w->size());
        return w;
    };
    caption("LblLineNameList", 0, 180);
    SgLineNameList = grid(page, "SgLineNameList", 2, 2, QRect(0, 22, 180, 200));
    // The names of the lines are written to column 1; column 0 stays empty and hidden.
    SgLineNameList->setColumnHidden(0, true);
    cells->addWidget(fixed(SgLineNameList), 1, 0, 2, 1, Qt::AlignTop);
    // The names offered for the common line: 0 for the first, 10 for the last and 1 to 8 for those
    // between. There is no 9 because ten cylinders, the most allowed, have only eight lines
    // between the first and the last.
    hiddenLabel(page, "labNameList0");
    for (int k = 1; k <= 8; ++k)
        hiddenLabel(page, ("labNameList" + QByteArray::number(k)).constData());
    hiddenLabel(page, "labNameList10");
    // The code pages have the width of the hidden summary panels too: the
    // tables take what their longest words and their rows need.
    caption("LblSpeedConComm", 1, 280);
    sgSpeedConComm = grid(page, "sgSpeedConComm", 3, 3, QRect(190, 22, 280, 200));
    cells->addWidget(fixed(sgSpeedConComm), 1, 1, 2, 1, Qt::AlignTop);
    caption("LblSolenoid", 2, 230);
    cboSolenoid = combo(page, "cboSolenoid", QRect(480, 22, 230, 24), false);
    cells->addWidget(fixed(cboSolenoid), 1, 2);
    FitComboBox(cboSolenoid, 230);
    sgSolenoid = grid(page, "sgSolenoid", 1, 5, QRect(480, 50, 230, 172));
    cells->addWidget(fixed(sgSolenoid), 2, 2, Qt::AlignTop);
    KeepCodeTableCellsWhole(sgSpeedConComm);
    KeepCodeTableCellsWhole(sgSolenoid);
    cells->setColumnStretch(3, 1);
    cells->setRowStretch(3, 1);
}

void TFrmBranch::buildCommon2(QWidget *page)
{
    int y = 0;
    // Makes a caption and moves y down by 26, answering the old y. The labels ending in Cap serve
    // only to count the lines, since pickRow and numRow bring captions of their own; they are
    // hidden further down.
    auto row = [&](const char *lab, QWidget *parent) {
        label(parent, lab, QRect(0, y, 150, 22));
        const int at = y;
        y += 26;
        return at;
    };
    // As wide as its rows: the common speed controllers' panels stand beside it.
    PlCommonSpeed = panel(page, "PlCommonSpeed", QRect(0, 0, 388, 104));
    int py = 0;
    // Lays a model line, caption, read-only box and pick button, at the height given. Box and
    // button are returned through references, which is how the members get set.
    auto pickRow = [&](QWidget *parent, const char *lab, const char *ed, const char *sb, int tag, QLineEdit *&e,
                       QToolButton *&b, int at) {
        QLabel *l = label(parent, lab, QRect(0, at, 150, 22));
        e = edit(parent, ed, QRect(155, at, 200, 22));
        b = pickButton(parent, sb, tag, QRect(358, at, 24, 22));
        FieldLine(parent, QRect(0, at, 384, 22), l, e, b);
    };
    auto numRow = [&](QWidget *parent, const char *lab, const char *cb, const char *ub, QComboBox *&c,
                      TSpeedButtonEx *&u, int at) {
        QLabel *l = label(parent, lab, QRect(0, at, 150, 22));
        c = combo(parent, cb, QRect(155, at, 120, 22));
        u = unitButton(parent, ub, QRect(278, at, 80, 22));
        FieldLine(parent, QRect(0, at, 360, 22), l, c, u);
    };
    pickRow(PlCommonSpeed, "LblConfR", "EdtConfR", "SbConfR", 9, EdtConfR, SbConfR, py);
    numRow(PlCommonSpeed, "LblConfLengthR", "CmbConfLengthR", "sbConfLengthR", CmbConfLengthR, sbConfLengthR, py + 26);
    pickRow(PlCommonSpeed, "LblConfL", "EdtConfL", "SbConfL", 10, EdtConfL, SbConfL, py + 52);
    numRow(PlCommonSpeed, "LblConfLengthL", "CmbConfLengthL", "SbConfLengthL", CmbConfLengthL, SbConfLengthL, py + 78);
    y = 106;
    QWidget *rest = panel(page, "Panel62", QRect(0, y, 560, 180));
    y = 0;
    pickRow(rest, "LblSolenoidValue", "EdtSolenoidValue", "SbSolenoidValue", 1, EdtSolenoidValue, SbSolenoidValue, row("LblSolenoidValueCap", rest));
    // The manifold has no pick of its own: its name comes with the valve in ApplyPickedModel. The
    // line is built like the others, then its button is hidden and its box disabled.
    QToolButton *dummy = nullptr;
    pickRow(rest, "LblManifold", "EdtManifold", "SbManifold", 2, EdtManifold, dummy, row("LblManifoldCap", rest));
    SbManifold = dummy;
    SbManifold->hide();
    EdtManifold->setEnabled(false);
    pickRow(rest, "LblSilencer", "EdtSilencer", "SbSilencer", 3, EdtSilencer, SbSilencer, row("LblSilencerCap", rest));
    const int so = row("LblSilencerOpeningCap", rest);
    numRow(rest, "LblSilencerOpening", "CmbOpeningSilencer", "SbOpeningSilencer", CmbOpeningSilencer, SbOpeningSilencer, so);
    LblSilencerOpening = rest->findChild<QLabel *>(QStringLiteral("LblSilencerOpening"));
    numRow(rest, "LblPress", "CmbPress", "SbPress", CmbPress, SbPress, row("LblPressCap", rest));
    numRow(rest, "LblAmbientTemp", "CmbAmbientTemp", "SbAmbientTemp", CmbAmbientTemp, SbAmbientTemp, row("LblAmbientTempCap", rest));
    for (const char *cap : {"LblSolenoidValueCap", "LblManifoldCap", "LblSilencerCap", "LblSilencerOpeningCap", "LblPressCap",
                            "LblAmbientTempCap"})
        rest->findChild<QLabel *>(QLatin1String(cap))->hide();
    PlCommonSpeedR = panel(page, "PlCommonSpeedR", QRect(390, 0, 170, 52));
    PlCommonSpeedL = panel(page, "PlCommonSpeedL", QRect(390, 52, 170, 52));
    label(PlCommonSpeedR, "LblSpeedCommR", QRect(0, 0, 170, 16));
    EdtSpeedCommR = edit(PlCommonSpeedR, "EdtSpeedCommR", QRect(0, 16, 140, 20));
    SbSpeedCommR = pickButton(PlCommonSpeedR, "SbSpeedCommR", 7, QRect(142, 16, 24, 20));
    CmbOpeningCommR = combo(PlCommonSpeedR, "CmbOpeningCommR", QRect(0, 36, 90, 16));
    SbOpeningCommR = unitButton(PlCommonSpeedR, "SbOpeningCommR", QRect(92, 36, 60, 16));
    label(PlCommonSpeedL, "LblSpeedCommL", QRect(0, 0, 170, 16));
    EdtSpeedCommL = edit(PlCommonSpeedL, "EdtSpeedCommL", QRect(0, 16, 140, 20));
    SbSpeedCommL = pickButton(PlCommonSpeedL, "SbSpeedCommL", 8, QRect(142, 16, 24, 20));
    CmbOpeningCommL = combo(PlCommonSpeedL, "CmbOpeningCommL", QRect(0, 36, 90, 16));
    SbOpeningCommL = unitButton(PlCommonSpeedL, "SbOpeningCommL", QRect(92, 36, 60, 16));
}

// Lays out the code tables of one cylinder: its type on the left, speed controllers and quick
// exhaust valves on the right.
void TFrmBranch::buildCyl1(QWidget *page)
{
    // Three columns under captions that wrap onto a second line when their
    // text is longer than the column.
    auto *cells = new QGridLayout(page);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setHorizontalSpacing(10);
    cells->setVerticalSpacing(2);
    // The speed controller and quick exhaust tables share the room beside
    // the cylinder type table, one above the other.
    auto column = [&](const char *caption, QTableWidget *g, int row, int c, int rows) {
        // A caption takes the grid row given and its table the next one, over as many rows as
        // asked. The cylinder table spans three rows, 1 to 3, because the two smaller tables with
        // the second caption between them fill the same three.
        QLabel *l = label(page, caption, QRect(0, 0, g->width(), 20));
        l->setWordWrap(true);
        l->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
        l->setFixedWidth(g->width());
        cells->addWidget(l, row, c, Qt::AlignLeft);
        g->setFixedSize(g->size());
        cells->addWidget(g, row + 1, c, rows, 1, Qt::AlignLeft | Qt::AlignTop);
    };
    sgCylinderType = grid(page, "sgCylinderType", 3, 6, QRect(0, 22, 300, 200));
    column("LblCylinderType", sgCylinderType, 0, 0, 3);
    sgSpeedCon2 = grid(page, "sgSpeedCon2", 3, 4, QRect(310, 22, 150, 95));
    column("LblSpeedCon2", sgSpeedCon2, 0, 1, 1);
    sgQuick2 = grid(page, "sgQuick2", 5, 5, QRect(310, 140, 150, 118));
    column("LblQuick2", sgQuick2, 2, 1, 1);
    // Cells wrap inside a table the page cannot widen any further.
    KeepCodeTableCellsWhole(sgCylinderType);
    cells->setColumnStretch(2, 1);
    cells->setRowStretch(4, 1);
    // Column 4 holds the code of the quick exhaust row, K01 to K05. The table lists only what the
    // cylinder and speed controller admit, so the row number does not tell the code, and
    // sgQuick2SelectCell reads it from here.
    sgQuick2->setColumnHidden(4, true);
    sgQuick2->setColumnHidden(3, true);
}

// Places the boxes of one cylinder by coordinates and then moves them into a grid that is worked
// out from those coordinates. A new box therefore needs an x from the columns table below and a y
// that is a multiple of 22, or it lands in the wrong cell or stays outside the grid.
void TFrmBranch::buildCyl2(QWidget *page)
{
    auto pick = [&](const char *lab, const char *ed, const char *sb, int tag, QLineEdit *&e, QToolButton *&b, int x,
                    int y) {
        label(page, lab, QRect(x, y, 124, 20));
        e = edit(page, ed, QRect(x + 126, y, 120, 20));
        b = pickButton(page, sb, tag, QRect(x + 248, y, 22, 20));
    };
    auto num = [&](const char *lab, const char *cb, const char *ub, QComboBox *&c, TSpeedButtonEx *&u, int x, int y) {
        label(page, lab, QRect(x, y, 124, 20));
        c = combo(page, cb, QRect(x + 126, y, 80, 20));
        u = unitButton(page, ub, QRect(x + 208, y, 62, 20));
    };
    pick("LblCyinder", "EdtCyinder", "SbCylinder", 0, EdtCyinder, SbCylinder, 0, 0);
    label(page, "LblCicuitName", QRect(0, 22, 124, 20));
    EdtCicuitName = edit(page, "EdtCicuitName", QRect(126, 22, 144, 20), false);
    EdtCicuitName->setMaxLength(40);
    pick("LblQuickValue", "EdtQuickValue", "SbQuickValue", 6, EdtQuickValue, SbQuickValue, 0, 44);
    num("LblOpeningQuick", "CmbOpeningQuick", "SbOpeningQuick", CmbOpeningQuick, SbOpeningQuick, 0, 66);
    pick("LblSpeedR", "EdtSpeedConR", "SbSpeedConR", 7, EdtSpeedConR, SbSpeedConR, 0, 88);
    num("LblOpeningR", "CmbOpeningR", "SbOpeningR", CmbOpeningR, SbOpeningR, 0, 110);
    pick("LblSpeedL", "EdtSpeedConL", "SbSpeedConL", 8, EdtSpeedConL, SbSpeedConL, 0, 132);
    num("LblOpeningL", "CmbOpeningL", "SbOpeningL", CmbOpeningL, SbOpeningL, 0, 154);
    pick("LblPipingR", "EdtPipingR", "SbConPipingR", 4, EdtPipingR, SbConPipingR, 0, 176);
    num("LblLengthR", "CmbLengthR", "SbLengthR", CmbLengthR, SbLengthR, 0, 198);
    pick("LblPipingL", "EdtPipingL", "SbConPipingL", 5, EdtPipingL, SbConPipingL, 0, 220);
    num("LblLengthL", "CmbLengthL", "SbLengthL", CmbLengthL, SbLengthL, 0, 242);
    PlIndividualSpeed = panel(page, "PlIndividualSpeed", QRect(0, 264, 560, 26));
    {
        QWidget *p = PlIndividualSpeed;
        // The length boxes as wide as their widest value (100.00 m).
        label(p, "LblPartR", QRect(0, 0, 60, 20));
        EdtPartR = edit(p, "EdtPartR", QRect(60, 0, 90, 20));
        SbPartR = pickButton(p, "SbPartR", 9, QRect(152, 0, 22, 20));
        CmbPartLengthR = combo(p, "CmbPartLengthR", QRect(176, 0, 70, 20));
        SbPartLengthR = unitButton(p, "SbPartLengthR", QRect(238, 0, 40, 20));
        label(p, "LblPartL", QRect(282, 0, 40, 20));
        EdtPartL = edit(p, "EdtPartL", QRect(322, 0, 90, 20));
        SbPartL = pickButton(p, "SbPartL", 10, QRect(414, 0, 22, 20));
        CmbPartLengthL = combo(p, "CmbPartLengthL", QRect(438, 0, 70, 20));
        SbPartLengthL = unitButton(p, "SbPartLengthL", QRect(500, 0, 40, 20));
    }
    num("LblStroke", "CmbStroke", "sbStroke", CmbStroke, sbStroke, 290, 0);
    label(page, "LblDirection", QRect(290, 22, 124, 20));
    rbPush = PlacedWidget<QRadioButton>(page, "rbPush", QRect(416, 22, 70, 20));
    rbPull = PlacedWidget<QRadioButton>(page, "rbPull", QRect(488, 22, 70, 20));
    rbPush->setChecked(true);
    num("LblLoadMass", "CmbLoadMass", "sbLoadmass", CmbLoadMass, sbLoadmass, 290, 44);
    num("LblLoadForce", "CmbLoadForce", "sbLoadForce", CmbLoadForce, sbLoadForce, 290, 66);
    LblLoadForce = page->findChild<QLabel *>(QStringLiteral("LblLoadForce"));
    // A second caption for the same box, used when the application is entry 1 of its list.
    // ApplyLoadForceRule shows one of the two and hides the other, so both go into the same grid
    // cell.
    LblLoadForce1 = label(page, "LblLoadForce1", QRect(290, 66, 124, 20));
    LblLoadForce1->hide();
    num("LblMountionangle", "CmbMountionangle", "SbMountionangle", CmbMountionangle, SbMountionangle, 290, 88);
    label(page, "LblApplication", QRect(290, 110, 124, 20));
    CmbApplication = combo(page, "CmbApplication", QRect(416, 110, 142, 20), false);
    label(page, "LblFrictionfactor", QRect(290, 132, 124, 20));
    CmbFrictionfactor = combo(page, "CmbFrictionfactor", QRect(416, 132, 142, 20), false);
    num("LblFrictionValue", "CmbFrictionfactorValue", "SbFrictionfactor", CmbFrictionfactorValue, SbFrictionfactor, 290, 154);
    for (const char *n : {"labAppCboString1", "labAppCboString2", "labAppCboString3", "labFrictionCboString1",
                          "labFrictionCboString2", "labFrictionCboString3"})
        hiddenLabel(page, n);

    // The rows as drawn, now in a grid of two groups (caption, box, button or
    // unit): the captions take the width of their texts, the boxes give up
    // some of theirs where a caption needs it.
    auto *cells = new QGridLayout(page);
    cells->setContentsMargins(0, 0, 0, 0);
    cells->setHorizontalSpacing(2);
    cells->setVerticalSpacing(2);
    cells->setColumnMinimumWidth(0, 124);
    // The groups keep a small gap, less where long rows need the room; a
    // wider page leaves its extra room on the right.
    cells->setColumnMinimumWidth(3, 4);
    cells->addItem(new QSpacerItem(16, 0, QSizePolicy::Preferred, QSizePolicy::Minimum), 0, 3);
    cells->setColumnStretch(7, 1);
    cells->setColumnMinimumWidth(4, 124);
    QWidget *direction = page->findChild<QWidget *>(QStringLiteral("LblDirection"));
    // The list is taken before anything is moved, so only the direct children placed above are
    // visited. The direction line and the partial tube line are left out because they get layouts
    // of their own below, and hidden labels because they only carry texts.
    const QList<QWidget *> placed = page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly);
    for (QWidget *w : placed) {
        if (w == PlIndividualSpeed || w == rbPush || w == rbPull || w == direction || w->isHidden() ||
            w == LblLoadForce1)
            continue;
        const QRect r = w->geometry();
        // The left group's unit buttons share the pick buttons' column.
        static const std::pair<int, int> columns[] = {{0, 0},   {126, 1}, {208, 2}, {248, 2},
                                                      {290, 4}, {416, 5}, {498, 6}};
        // The drawn x picks the grid column and y / 22 the row. The stroke box stands at x 290 +
        // 126 = 416 and y 0, so it goes to column 5, row 0, and its unit button at 498 to column
        // 6. A widget at an x that is not listed is skipped.
        int column = -1;
        for (auto [x, c] : columns)
            if (r.x() == x)
                column = c;
        if (column < 0)
            continue;
        // Boxes wider than 130 also take the column of the unit button. That is the cylinder name,
        // 144 wide, and the application and friction lists, 142 wide; the model boxes of 120 and
        // the number boxes of 80 keep to one column.
        const int span = r.width() > 130 && (column == 1 || column == 5) ? 2 : 1;
        if (qobject_cast<QLabel *>(w)) {
            w->setFixedHeight(20);
        } else if (qobject_cast<TSpeedButtonEx *>(w)) {
            w->setMinimumWidth(48);
            w->setMaximumWidth(r.width());
            w->setFixedHeight(20);
        } else if (qobject_cast<QToolButton *>(w)) {
            w->setFixedSize(r.size());
        } else {
            // A box may shrink to two thirds of its drawn width, 120 to 80 for a model, before the
            // captions are squeezed. fitNumberRows later raises this limit for the number boxes.
            w->setMinimumWidth(r.width() * 2 / 3);
            w->setMaximumWidth(r.width());
            w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            w->setFixedHeight(20);
        }
        cells->addWidget(w, r.y() / 22, column, 1, span);
        if (w == LblLoadForce)
            cells->addWidget(LblLoadForce1, r.y() / 22, column);
    }
    FitComboBox(CmbApplication, 142);
    FitComboBox(CmbFrictionfactor, 142);
    // The direction's caption and choices share the right group's width.
    auto *move = new QHBoxLayout;
    move->setSpacing(4);
    // Rows are 20 high in every font, so the partial line keeps its room.
    for (QWidget *w : {direction, static_cast<QWidget *>(rbPush), static_cast<QWidget *>(rbPull)})
        w->setFixedHeight(20);
    move->addWidget(direction);
    move->addWidget(rbPush);
    move->addWidget(rbPull);
    move->addStretch(1);
    cells->addLayout(move, 1, 4, 1, 3);
    PlIndividualSpeed->setFixedHeight(26);
    cells->addWidget(PlIndividualSpeed, 12, 0, 1, 7);
    cells->setRowStretch(13, 1);
    {
        // The two partial lines side by side, captions as wide as their texts.
        auto *line = new QHBoxLayout(PlIndividualSpeed);
        line->setContentsMargins(0, 0, 0, 6);
        line->setSpacing(2);
        const QWidget *partL = PlIndividualSpeed->findChild<QWidget *>(QStringLiteral("LblPartL"));
        // findChildren answers the widgets in the order they were made, so the line reads caption,
        // model, pick button, length and unit for R and then the same for L. The making order
        // above is therefore also the order on the screen.
        for (QWidget *w : PlIndividualSpeed->findChildren<QWidget *>(Qt::FindDirectChildrenOnly)) {
            if (w == partL)
                line->addSpacing(8);
            if (qobject_cast<QLineEdit *>(w)) {
                w->setMinimumWidth(64);
                w->setMaximumWidth(90);
                w->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
            } else if (!qobject_cast<QLabel *>(w)) {
                w->setFixedWidth(w->width());
            }
            line->addWidget(w);
        }
        line->addStretch(1);
    }
}

void TFrmBranch::buildCompletePage(QWidget *page)
{
    ScbComplete = PlacedWidget<QScrollArea>(page, "ScbComplete", QRect(15, 10, 970, 640));
    PlComplete = new QFrame;
    PlComplete->setObjectName(QStringLiteral("PlComplete"));
    PlComplete->resize(500, 460);
    ScbComplete->setWidget(PlComplete);
    BtnReturn_Complete = skinButton(page, "BtnReturn_Complete", QRect(880, 660, 100, 28));
}

// Builds the result page: the picture on top, under it the title column and the columns of the
// cylinders, and below the scroll box the sums and the buttons. The places of picture and columns
// are only a start; fitResultPage sets them once results are shown.
void TFrmBranch::buildCommonResultPage(QWidget *page)
{
    ScbCommonResult = PlacedWidget<QScrollArea>(page, "ScbCommonResult", QRect(15, 10, 970, 680));
    PlResultArea = new QFrame;
    PlResultArea->setObjectName(QStringLiteral("PlResultArea"));
    PlResultArea->resize(2100, 740);
    ScbCommonResult->setWidget(PlResultArea);
    PlCommonResult = panel(PlResultArea, "PlCommonResult", QRect(0, 0, 2100, 440));
    // As wide as the room left of the first cylinder's column.
    PlLeft = panel(PlResultArea, "PlLeft", QRect(0, 450, 174, TListPanel::kRows * TListPanel::kRowHeight + 2));
    // These titles stand beside the rows of the result columns, so their order must be that of the
    // values array in ShowCommonResults. The height of a row comes from TListPanel for the same
    // reason.
    const char *titles[] = {"LblFullStroke", "LblStartUp", "Lbl90Force", "LblMeanVelocity", "LblMaxVelocity",
                            "LblEndVelocity", "LblMaxAccel", "LblMaxPressure", "LblAirConsumption", "LblRequiredAir"};
    for (int k = 0; k < 10; ++k)
        label(PlLeft, titles[k], QRect(0, k * TListPanel::kRowHeight + 3, 174, 20));
    // The circuit's sums in one row, each caption as wide as its text.
    QFrame *sums = panel(page, "PlResultSums", QRect(15, 700, 970, 22));
    auto *line = new QHBoxLayout(sums);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    line->addWidget(label(sums, "LblAirCycle", QRect(0, 0, 180, 22)));
    line->addWidget(EdtAirCycle = edit(sums, "EdtAirCycle", QRect(0, 0, 100, 22)));
    line->addWidget(SbAirCycle = unitButton(sums, "SbAirCycle", QRect(0, 0, 100, 22)));
    line->addSpacing(16);
    line->addWidget(label(sums, "LblRequired", QRect(0, 0, 180, 22)));
    line->addWidget(EdtRequired = edit(sums, "EdtRequired", QRect(0, 0, 100, 22)));
    line->addWidget(SbRequired = unitButton(sums, "SbRequired", QRect(0, 0, 100, 22)));
    line->addStretch(1);
    for (QWidget *w : std::initializer_list<QWidget *>{EdtAirCycle, SbAirCycle, EdtRequired, SbRequired})
        w->setFixedWidth(100);
    BtnToChrst_Result = skinButton(page, "BtnToChrst_Result", QRect(15, 760, 140, 28));
    BtnPrint_Result = skinButton(page, "BtnPrint_Result", QRect(160, 760, 90, 28));
    BtnSave_Result = skinButton(page, "BtnSave_Result", QRect(255, 760, 90, 28));
    BtnReturn_Result = skinButton(page, "BtnReturn_Result", QRect(350, 760, 90, 28));
    BtnCancle_Result = skinButton(page, "BtnCancle_Result", QRect(445, 760, 90, 28));
    buttonRow(page, "PlResultButtons", QRect(15, 760, 970, 28),
              {BtnToChrst_Result, BtnPrint_Result, BtnSave_Result, BtnReturn_Result, BtnCancle_Result});
}

// Builds the individual result: the picture, the cylinder buttons, and a notebook whose page 0
// holds values, charts and models and whose page 1 holds the cushion check. The display fields
// made here are also what the printed report reads, by member and by caption name.
void TFrmBranch::buildIndividualPage(QWidget *page)
{
    ScbIndividualReslut = PlacedWidget<QScrollArea>(page, "ScbIndividualReslut", QRect(15, 10, 970, 250));
    PlIndividualReslut = new QFrame;
    PlIndividualReslut->setObjectName(QStringLiteral("PlIndividualReslut"));
    PlIndividualReslut->resize(2100, 440);
    ScbIndividualReslut->setWidget(PlIndividualReslut);
    ResultSelectGroup = new QButtonGroup(this);
    for (int k = 0; k < kBranchMaxCylinders; ++k) {
        const QByteArray n = "BtnResultSelect" + QByteArray::number(k + 1);
        auto *b = PlacedWidget<QToolButton>(page, n.constData(), QRect(15 + 50 * k, 262, 46, 22));
        b->setText(QString::number(k + 1));
        b->setCheckable(true);
        // The tag is the cylinder's zero-based index, as on the input page. This row has no button
        // for the common part.
        SetTag(b, k);
        ResultSelectGroup->addButton(b);
        BtnResultSelect[std::size_t(k)] = b;
    }
    SbModelSelect = PlacedWidget<QToolButton>(page, "SbModelSelect", QRect(520, 262, 140, 22));
    SbCushionCalc = PlacedWidget<QToolButton>(page, "SbCushionCalc", QRect(665, 262, 140, 22));
    SbModelSelect->setCheckable(true);
    SbCushionCalc->setCheckable(true);
    auto *tabs = new QButtonGroup(this);
    tabs->addButton(SbModelSelect);
    tabs->addButton(SbCushionCalc);
    SbModelSelect->setChecked(true);
    NbResult = PlacedWidget<QStackedWidget>(page, "NbResult", QRect(15, 288, 970, 465));
    auto *model = new QWidget(NbResult);
    auto *cushion = new QWidget(NbResult);
    NbResult->addWidget(model);
    NbResult->addWidget(cushion);
    // Edits, buttons and labels are named in the order of the result rows. That order is shared
    // with kResultParas, ShowSystemCharacteristics and the report's label list, so a row cannot be
    // moved in one place alone.
    const char *resEdits[] = {"ediFullStrokeRes", "ediStartRes", "ediForceRes", "ediMeanRes", "ediMaxRes",
                              "ediVelocityRes", "ediAcceRes", "ediPressureRes", "ediAirRes", "ediRequiredRes"};
    const char *resButtons[] = {"sbFullStrokeRes", "sbStartRes", "sbForceRes", "sbMeanRes", "sbMaxRes",
                                "sbVelocityRes", "sbAcceRes", "sbPressureRes", "sbAirRes", "sbRequiredRes"};
    const char *resLabels[] = {"LblFullStrokeRes", "LblStartRes", "LblForceRes", "LblMeanRes", "LblMaxRes",
                               "LblVelocityRes", "LblAcceRes", "LblPressureRes", "LblAirRes", "LblRequiredRes"};
    // The values with captions as wide as their texts, the charts sharing
    // the rest of the row.
    QFrame *top = panel(model, "PlResultTop", QRect(0, 0, 970, 250));
    auto *row = new QHBoxLayout(top);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    auto *values = new QGridLayout;
    values->setContentsMargins(0, 0, 0, 0);
    values->setHorizontalSpacing(2);
    values->setVerticalSpacing(2);
    values->setColumnMinimumWidth(0, 150);
    for (int k = 0; k < 10; ++k) {
        QLabel *l = label(top, resLabels[k], QRect(0, k * 24, 150, 22));
        l->setFixedHeight(22);
        values->addWidget(l, k, 0);
        ResultEdits[std::size_t(k)] = edit(top, resEdits[k], QRect(152, k * 24, 80, 22));
        ResultEdits[std::size_t(k)]->setFixedWidth(80);
        values->addWidget(ResultEdits[std::size_t(k)], k, 1);
        ResultButtons[std::size_t(k)] = unitButton(top, resButtons[k], QRect(234, k * 24, 90, 22));
        ResultButtons[std::size_t(k)]->setFixedSize(90, 22);
        values->addWidget(ResultButtons[std::size_t(k)], k, 2);
    }
    values->setRowStretch(10, 1);
    row->addLayout(values);
    ChartTop = PlacedWidget<QChartView>(top, "ChartTop", QRect(330, 0, 320, 250));
    ChartDown = PlacedWidget<QChartView>(top, "ChartDown", QRect(650, 0, 320, 250));
    row->addWidget(ChartTop, 1);
    row->addWidget(ChartDown, 1);
    SetUpResultChart(ChartTop, true);
    SetUpResultChart(ChartDown, false);
    // Inputs and models of the selected cylinder: model panels on the left, working conditions on the right.
    auto *models = PlacedWidget<QScrollArea>(model, "ScbModelPanels", QRect(0, 252, 600, 212));
    models->setWidgetResizable(true);
    PlModelPanels = new QWidget;
    PlModelPanels->setObjectName(QStringLiteral("PlModelPanels"));
    auto *column = new QVBoxLayout(PlModelPanels);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    models->setWidget(PlModelPanels);
    // Each panel a grid of two fields a row (caption, box, unit), the
    // captions at least as wide as drawn and as their texts.
    auto modelPanel = [&](const char *name, int rows) {
        QFrame *f = panel(PlModelPanels, name, QRect(0, 0, 580, rows * 21 + 2));
        f->setFixedHeight(rows * 21 + 2);
        auto *cells = new QGridLayout(f);
        cells->setContentsMargins(0, 1, 0, 1);
        cells->setHorizontalSpacing(2);
        cells->setVerticalSpacing(1);
        for (int c : {0, 3})
            cells->setColumnMinimumWidth(c, 112);
        cells->setColumnMinimumWidth(2, 2);
        cells->setColumnStretch(6, 1);
        column->addWidget(f);
        return f;
    };
    // One display field: label, read-only box and, where the value has a unit, its unit button.
    auto disp = [&](QWidget *host, int row, int x, const char *lab, const char *ed, int labelWidth = 112,
                    int editWidth = 120) {
        QLabel *l = label(host, lab, QRect(x, row * 21 + 1, labelWidth, 20));
        QLineEdit *e = edit(host, ed, QRect(x + labelWidth + 2, row * 21 + 1, editWidth, 20));
        // The model panels have a grid and the field moves into it, to the left group for x 0 and
        // to the right one otherwise. The conditions panel has no layout, so there the coordinates
        // above stand.
        if (auto *cells = qobject_cast<QGridLayout *>(host->layout())) {
            const int c = x == 0 ? 0 : 3;
            cells->addWidget(l, row, c);
            e->setFixedSize(editWidth, 20);
            cells->addWidget(e, row, c + 1);
        }
        return e;
    };
    auto dispUnit = [&](QWidget *host, const char *name, QLineEdit *e) {
        TSpeedButtonEx *b = unitButton(host, name, QRect(e->geometry().right() + 2, e->y(), 60, 20));
        if (auto *cells = qobject_cast<QGridLayout *>(host->layout())) {
            // The unit button goes into the column after its box, whose cell is asked from the
            // grid. A box in column 1 gives column 2 and a box in column 4 gives column 5.
            int row = 0, c = 0, rs = 0, cs = 0;
            cells->getItemPosition(cells->indexOf(e), &row, &c, &rs, &cs);
            b->setFixedSize(60, 20);
            cells->addWidget(b, row, c + 1);
        }
        return b;
    };
    PlModelNumberIndividual = modelPanel("PlModelNumberIndividual", 1);
    PlModelNumberIndividual->layout()->addWidget(
        label(PlModelNumberIndividual, "LblModelNumberIndividual", QRect(2, 1, 400, 20)));
    Panel155 = modelPanel("Panel155", 2);
    EdtCyinder_Disp = disp(Panel155, 0, 0, "LblCyinder_Disp", "EdtCyinder_Disp");
    EdtQuickValue_disp = disp(Panel155, 1, 0, "LblQuickValue_disp", "EdtQuickValue_disp");
    EdtOpeningQuick_disp = disp(Panel155, 1, 240, "LblOpeningQuick_disp", "EdtOpeningQuick_disp");
    Panel20 = modelPanel("Panel20", 2);
    EdtSpeedR_disp = disp(Panel20, 0, 0, "LblSpeedR_disp", "EdtSpeedR_disp");
    EdtOpeningR_disp = disp(Panel20, 0, 240, "LblOpeningR_disp", "EdtOpeningR_disp");
    EdtSpeedL_disp = disp(Panel20, 1, 0, "LblSpeedL_disp", "EdtSpeedL_disp");
    EdtOpeningL_disp = disp(Panel20, 1, 240, "LblOpeningL_disp", "EdtOpeningL_disp");
    LblSpeedR_disp = Panel20->findChild<QLabel *>(QStringLiteral("LblSpeedR_disp"));
    LblSpeedL_disp = Panel20->findChild<QLabel *>(QStringLiteral("LblSpeedL_disp"));
    Panel19 = modelPanel("Panel19", 2);
    EdtPipingR_disp = disp(Panel19, 0, 0, "LblPipingR_disp", "EdtPipingR_disp");
    EdtLengthR_disp = disp(Panel19, 0, 240, "LblLengthR_disp", "EdtLengthR_disp");
    SbLengthR_disp = dispUnit(Panel19, "SbLengthR_disp", EdtLengthR_disp);
    EdtPipingL_disp = disp(Panel19, 1, 0, "LblPipingL_disp", "EdtPipingL_disp");
    EdtLengthL_disp = disp(Panel19, 1, 240, "LblLengthL_disp", "EdtLengthL_disp");
    SbLengthL_disp = dispUnit(Panel19, "SbLengthL_disp", EdtLengthL_disp);
    Panel17 = modelPanel("Panel17", 1);
    EdtShockABS_disp = disp(Panel17, 0, 0, "LblShockABS_disp", "EdtShockABS_disp");
    PlModelNumberCommon = modelPanel("PlModelNumberCommon", 1);
    PlModelNumberCommon->layout()->addWidget(label(PlModelNumberCommon, "LblModelNumberCommon", QRect(2, 1, 400, 20)));
    Panel153 = modelPanel("Panel153", 2);
    EdtSolenoidValue_disp2 = disp(Panel153, 0, 0, "LblSolenoidValue_disp2", "EdtSolenoidValue_disp2");
    EdtManifold_disp = disp(Panel153, 0, 240, "LblManifold_disp", "EdtManifold_disp");
    EdtSilencer_disp2 = disp(Panel153, 1, 0, "LblSilencer_disp2", "EdtSilencer_disp2");
    EdtOpeningSilencer_disp = disp(Panel153, 1, 240, "LblOpeningSilencer_disp", "EdtOpeningSilencer_disp");
    Panel4 = modelPanel("Panel4", 2);
    EdtConfR_disp = disp(Panel4, 0, 0, "LblConfR_disp", "EdtConfR_disp");
    EdtConfROpening_disp = disp(Panel4, 0, 240, "LblConfROpening_disp", "EdtConfROpening_disp");
    SbConfROpening_disp = dispUnit(Panel4, "SbConfROpening_disp", EdtConfROpening_disp);
    EdtConfL_disp = disp(Panel4, 1, 0, "LblConfL_disp", "EdtConfL_disp");
    EdtConfLOpening_disp = disp(Panel4, 1, 240, "LblConfLOpening_disp", "EdtConfLOpening_disp");
    SbConfLOpening_disp = dispUnit(Panel4, "SbConfLOpening_disp", EdtConfLOpening_disp);
    column->addStretch(1);

    QFrame *conditions = panel(model, "PlConditions_disp", QRect(605, 252, 365, 212));
    auto cond = [&](int row, const char *lab, const char *ed) { return disp(conditions, row, 0, lab, ed, 140, 120); };
    EdtStroke_disp = cond(0, "LblStroke_disp", "EdtStroke_disp");
    SbStroke_disp = dispUnit(conditions, "SbStroke_disp", EdtStroke_disp);
    EdtMoveDirection_disp = cond(1, "LblMoveDirection_disp", "EdtMoveDirection_disp");
    EdtLoadMass_disp = cond(2, "LblLoadMass_disp", "EdtLoadMass_disp");
    SbLoadMass_disp = dispUnit(conditions, "SbLoadMass_disp", EdtLoadMass_disp);
    EdtLoadForce_disp = cond(3, "LblLoadForce_disp", "EdtLoadForce_disp");
    SbLoadForce_disp = dispUnit(conditions, "SbLoadForce_disp", EdtLoadForce_disp);
    LblLoadForce_disp = conditions->findChild<QLabel *>(QStringLiteral("LblLoadForce_disp"));
    EdtMountionangle_disp = cond(4, "LblMountionangle_disp", "EdtMountionangle_disp");
    SbMountionangle_disp = dispUnit(conditions, "SbMountionangle_disp", EdtMountionangle_disp);
    EdtApplication_disp = cond(5, "LblApplication_disp", "EdtApplication_disp");
    EdtFrictionfactor_disp = cond(6, "LblFrictionfactor_disp", "EdtFrictionfactor_disp");
    EdtFrictionfactor1_disp = cond(7, "LblFrictionfactor1_disp", "EdtFrictionfactor1_disp");
    EdtConcPress_disp = cond(8, "LblConcPress_disp", "EdtConcPress_disp");
    SbConcPress_disp = dispUnit(conditions, "SbConcPress_disp", EdtConcPress_disp);
    EdtCommonAmbientTemp_disp = cond(9, "LblCommonAmbientTemp_disp", "EdtCommonAmbientTemp_disp");
    SbCommonAmbientTemp_disp = dispUnit(conditions, "SbCommonAmbientTemp_disp", EdtCommonAmbientTemp_disp);
    CushionPage = new TCushionPage(cushion);
    CushionPage->setObjectName(QStringLiteral("CushionPage"));
    CushionPage->move(0, 0);
    // Larger than drawn, the charts take the extra width and most of the
    // extra height; the model lists take the rest of the height with the
    // working conditions kept at the right edge.
    if (TGrowLayout *g = TGrowLayout::Install(model, QSize(970, 465))) {
        const double chartsDown = 0.6;
        g->SetShares(top, 0, 0, 1, chartsDown);
        g->SetShares(models, 0, chartsDown, 1, 1);
        g->SetShares(conditions, 1, chartsDown, 1, chartsDown);
    }

    BtnToShock_Individual = skinButton(page, "BtnToShock_Individual", QRect(15, 760, 165, 28));
    BtnPrint_Individual = skinButton(page, "BtnPrint_Individual", QRect(185, 760, 90, 28));
    BtnSave_Individual = skinButton(page, "BtnSave_Individual", QRect(280, 760, 100, 28));
    BtnReturn_Individual = skinButton(page, "BtnReturn_Individual", QRect(385, 760, 90, 28));
    QFrame *buttons = buttonRow(page, "PlIndividualButtons", QRect(15, 760, 970, 28),
                                {BtnToShock_Individual, BtnPrint_Individual, BtnSave_Individual, BtnReturn_Individual});
    pbToShock = PlacedWidget<QProgressBar>(buttons, "pbToShock", QRect(490, 765, 200, 18));
    pbToShock->setFixedSize(200, 18);
    // Position 4 puts the progress bar after the four buttons and before the stretch that ends the
    // row.
    static_cast<QBoxLayout *>(buttons->layout())->insertWidget(4, pbToShock);
    pbToShock->hide();
}

// The buttons that open the model picker. The click handler is connected from this list, and the
// event filter uses it to tell which buttons mark their part when the mouse enters or leaves, so a
// new pick button has to be added here to get both.
QList<QToolButton *> TFrmBranch::pickerButtons() const
{
    return {SbCylinder,   SbQuickValue, SbSpeedConR,  SbSpeedConL,  SbConPipingR,     SbConPipingL, SbPartR, SbPartL,
            SbSpeedCommR, SbSpeedCommL, SbConfR,      SbConfL,      SbSolenoidValue,  SbManifold,   SbSilencer};
}

void TFrmBranch::connectHandlers()
{
    // Wraps a handler so that a standard exception thrown in it ends in Guard instead of
    // travelling through Qt's signal delivery.
    auto g = [this](auto f) { return [this, f] { Guard([&] { f(); }); }; };
    connect(speCylNum, &QSpinBox::valueChanged, this, g([this] { speCylNumChange(); }));
    // The typed text is watched beside the value because typing a number out of range need not
    // change the value, and the box would then go on showing a count the screen does not use.
    connect(speCylNum->Edit(), &QLineEdit::textEdited, this, g([this] { speCylNumChange(); }));
    connect(RbOnePoint, &QRadioButton::clicked, this, g([this] { SetBranchType(1); }));
    connect(RbMultiPoint, &QRadioButton::clicked, this, g([this] { SetBranchType(2); }));
    connect(sbCylNumNext, &TSkinButton::clicked, this, g([this] { sbCylNumNextClick(); }));
    connect(sbCylNumCancel, &TSkinButton::clicked, this, [this] { close(); });
    connect(BtnNext_Input, &TSkinButton::clicked, this, g([this] { ShowNextInputPage(); }));
    connect(BtnReturn_Input, &TSkinButton::clicked, this, g([this] { ReturnFromInput(); }));
    connect(BtnReturn_Input1, &TSkinButton::clicked, this, g([this] { ReturnFromInput(); }));
    connect(BtnCalNext_Input, &TSkinButton::clicked, this, g([this] { StartBranchCalculation(); }));
    connect(BtnComplete, &TSkinButton::clicked, this, g([this] { BtnCompleteClick(); }));
    connect(BtnReturn_Complete, &TSkinButton::clicked, this, g([this] { BtnReturn_CompleteClick(); }));
    connect(BtnReturn_Result, &TSkinButton::clicked, this, g([this] { BtnReturn_ResultClick(); }));
    connect(BtnReturn_Individual, &TSkinButton::clicked, this, g([this] { BtnReturn_IndividualClick(); }));
    connect(BtnToChrst_Result, &TSkinButton::clicked, this, g([this] { BtnToChrstClick(); }));
    connect(BtnCopy_Input, &TSkinButton::clicked, this, g([this] { BtnCopy_InputClick(); }));
    connect(BtnAdd_Input, &TSkinButton::clicked, this, g([this] { BtnAdd_InputClick(); }));
    connect(BtnDel_Input, &TSkinButton::clicked, this, g([this] { BtnDel_InputClick(); }));
    connect(BtnSave_Result, &TSkinButton::clicked, this, g([this] { BtnSave_ResultClick(); }));
    connect(BtnSave_Individual, &TSkinButton::clicked, this, g([this] { BtnSave_ResultClick(); }));
    connect(CushionPage->btnCalc, &QPushButton::clicked, this, g([this] { BtnCalcClick(); }));
    connect(BtnToShock_Individual, &TSkinButton::clicked, this, g([this] { BtnToShock_IndividualClick(); }));
    connect(BtnPrint_Individual, &TSkinButton::clicked, this, [this] { BtnPrint_IndividualClick(); });
    connect(BtnPrint_Result, &TSkinButton::clicked, this, [this] { BtnPrint_ResultClick(); });
    connect(BtnCommon, &QToolButton::clicked, this, g([this] { BtnCommonClick(); }));
    for (QToolButton *b : Btn)
        connect(b, &QToolButton::clicked, this, [this, b] { Guard([&] { Btn1Click(GetTag(b)); }); });
    for (QToolButton *b : BtnResultSelect)
        connect(b, &QToolButton::clicked, this, [this, b] {
            Guard([&] {
                // The selection has to be set before ShowSelectedCylinder, which loads the page
                // from it. LastCylNum follows so that the input pages come back to the same
                // cylinder.
                Case.CurSelectNum = GetTag(b);
                Case.LastCylNum = Case.CurSelectNum;
                ShowSelectedCylinder();
            });
        });
    connect(SbModelSelect, &QToolButton::clicked, this, g([this] { NbResult->setCurrentIndex(0); nbBranchPageChanged(); }));
    connect(SbCushionCalc, &QToolButton::clicked, this, g([this] { NbResult->setCurrentIndex(1); ShowSelectedCylinder(); }));
    for (QToolButton *b : pickerButtons()) {
        connect(b, &QToolButton::clicked, this, [this, b] { Guard([&] { SbCylinderClick(b); }); });
        b->installEventFilter(this);
    }
    connect(rbPush, &QRadioButton::clicked, this, g([this] { rbPushClick(); }));
    connect(rbPull, &QRadioButton::clicked, this, g([this] { rbPullClick(); }));
    connect(CmbApplication, &QComboBox::currentIndexChanged, this, g([this] { CmbApplicationChange(); }));
    connect(CmbFrictionfactor, &QComboBox::currentIndexChanged, this, g([this] { CmbFrictionfactorChange(); }));
    connect(EdtCicuitName, &QLineEdit::textChanged, this, [this](const QString &t) {
        Guard([&] {
            // While the boxes are loaded from a record the text also changes; without this test
            // the load would be taken for typing. With the common part selected there is no record
            // to name.
            if (m_building || Case.CurSelectNum < 0)
                return;
            Case.Sel().CylName.Set(t.left(50));
            RedrawBranchCircuit();
        });
    });
    // Value boxes of the cylinder, of the common tubes and of the common part.
    for (QComboBox *c : {CmbOpeningQuick, CmbOpeningR, CmbOpeningL, CmbStroke, CmbLoadMass, CmbLoadForce,
                         CmbMountionangle, CmbFrictionfactorValue, CmbLengthR, CmbLengthL, CmbPartLengthR,
                         CmbPartLengthL}) {
        connect(c, &QComboBox::currentTextChanged, this, [this, c] {
            Guard([&] {
                if (m_building)
                    return;
                // The order matters: readInput brings the button's CurNum up to date from the
                // text, the stroke is put into the model name from that number, and
                // StoreCylinderInputs then copies name and numbers into the record.
                readInput(c);
                // OLD_LOD_CYLINDER keeps the model name with its "[]" still open, so the name can
                // be filled again each time the stroke changes. The stroke is rounded to whole
                // units, 99.6 giving 100.
                if (c == CmbStroke && Case.CurSelectNum >= 0 && !CmbStroke->currentText().isEmpty())
                    EdtCyinder->setText(FillModelTemplate(Case.Sel().OLD_LOD_CYLINDER.Get(), QStringLiteral("[]"),
                                                          FloatToStr(std::round(sbStroke->CurNum))));
                StoreCylinderInputs();
                ShowCommonSummary();
            });
        });
    }
    for (QComboBox *c : {CmbConfLengthR, CmbConfLengthL, CmbOpeningSilencer, CmbPress, CmbAmbientTemp}) {
        connect(c, &QComboBox::currentTextChanged, this, [this, c] {
            Guard([&] {
                if (m_building)
                    return;
                readInput(c);
                StoreCommonInputs();
                ShowCommonSummary();
            });
        });
    }
    for (QComboBox *c : {CmbOpeningCommR, CmbOpeningCommL}) {
        connect(c, &QComboBox::currentTextChanged, this, [this, c] {
            Guard([&] {
                if (m_building)
                    return;
                // The openings of the common speed controllers belong to the carrier's record, not
                // to the selected cylinder's, so they are written there directly. A closed box
                // leaves the carrier's value as it is.
                readInput(c);
                if (EdtSpeedCommR->isEnabledTo(this))
                    Case.Carrier().PubKAIDO_SPDR = SbOpeningCommR->CurNum;
                if (EdtSpeedCommL->isEnabledTo(this))
                    Case.Carrier().PubKAIDO_SPDL = SbOpeningCommL->CurNum;
            });
        });
    }
    // Unit buttons: the next unit when units may be switched.
    const QList<TSpeedButtonEx *> inputButtons = {sbConfLengthR, SbConfLengthL, SbOpeningSilencer, SbOpeningCommL,
                                                  SbOpeningCommR, SbOpeningQuick, SbOpeningR, SbOpeningL, sbStroke,
                                                  sbLoadmass, sbLoadForce, SbMountionangle, SbFrictionfactor,
                                                  SbLengthR, SbLengthL, SbPartLengthR, SbPartLengthL, SbPress,
                                                  SbAmbientTemp};
    for (TSpeedButtonEx *b : inputButtons)
        connect(b, &QToolButton::clicked, this, [this, b] {
            // The unit is stepped before StoreUnitChoices, which then keeps the new caption and
            // index for the selected cylinder. The summary is filled last because it formats the
            // lengths with the stored choices.
            Guard([&] {
                if (UnitsFree() && units())
                    units()->NextUnit(b, lan());
                StoreUnitChoices();
                FillCylinderSummary();
                ShowCommonSummary();
            });
        });
    for (TSpeedButtonEx *b : std::initializer_list<TSpeedButtonEx *>{SbAirCycle, SbRequired, CushionPage->SbEnergy,
                                                                     CushionPage->SbAllowable})
        connect(b, &QToolButton::clicked, this, [b] { TListPanel::UnitButtonClick(b); });
    for (TSpeedButtonEx *b : ResultButtons)
        connect(b, &QToolButton::clicked, this, [b] { TListPanel::UnitButtonClick(b); });
    // Leaving an input box checks its range; key strokes are numeric.
    for (TSpeedButtonEx *b : inputButtons) {
        // The box that belongs to a unit button is reached through its InputControl. The event
        // filter installed here is what later sees the box lose the focus.
        if (auto *c = qobject_cast<QComboBox *>(b->InputControl.data())) {
            if (TUnitManager *u = units())
                u->InstallNumericKeyPress(c);
            c->installEventFilter(this);
        }
    }
    // Connects the row change of a table to its handler. A change of column within the same row
    // and the loss of the current row are ignored, as are changes made while the screen builds. A
    // handler that answers false refuses the row, and the table goes back to the previous one
    // without running the handler again.
    auto rows = [this](QTableWidget *grid, std::function<bool(int)> handler) {
        connect(grid, &QTableWidget::currentCellChanged, this, [this, grid, handler](int row, int, int previous, int) {
            Guard([&] {
                if (m_building || row == previous || row < 0)
                    return;
                if (!handler(row))
                    quietRow(grid, previous);
            });
        });
    };
    rows(SgLineNameList, [this](int r) { return SgLineNameListSelectCell(r); });
    rows(sgSpeedConComm, [this](int r) { return sgSpeedConCommSelectCell(r); });
    rows(sgSolenoid, [this](int r) { return sgSolenoidSelectCell(r); });
    rows(sgCylinderType, [this](int r) { return sgCylinderTypeSelectCell(r); });
    rows(sgSpeedCon2, [this](int r) { return sgSpeedCon2SelectCell(r); });
    rows(sgQuick2, [this](int r) { return sgQuick2SelectCell(r); });
    connect(cboSolenoid, &QComboBox::currentIndexChanged, this, g([this] { cboSolenoidChange(); }));
}

// Handles clicks on the pictures, the dragging of a cylinder's column, the marking of a part under
// the mouse and the range check on leaving a box. Most events are passed on after being looked at;
// true is answered only where Qt should not handle them further. The try block keeps exceptions
// from passing through Qt's event delivery.
bool TFrmBranch::eventFilter(QObject *watched, QEvent *event)
{
    try {
        if (watched == imaBranchCircuit && event->type() == QEvent::MouseButtonPress) {
            auto *m = static_cast<QMouseEvent *>(event);
            if (m->button() == Qt::LeftButton)
                imaBranchCircuitMouseDown(m->position().toPoint());
            return false;
        }
        if (watched == imaBranchStructure1 && event->type() == QEvent::MouseButtonPress) {
            SetBranchType(1);
            return true;
        }
        if (watched == imaBranchStructure2 && event->type() == QEvent::MouseButtonPress) {
            SetBranchType(2);
            return true;
        }
        // The selection frame lies over the picture and so receives the mouse events of the
        // selected column. A press there notes where the column was taken; the drag begins only
        // with a later move.
        if (watched == ImaLockPos && dynamic_cast<QMouseEvent *>(event)) {
            auto *m = static_cast<QMouseEvent *>(event);
            // Dragging copies one cylinder's settings to another, so it needs a selected cylinder
            // and the input page.
            const bool dragAllowed = PageIndex() == pgInput && Case.CurSelectNum >= 0;
            if (event->type() == QEvent::MouseButtonPress && m->button() == Qt::LeftButton) {
                m_dragGrab = m->position().toPoint();
                m_dragging = false;
                return false;
            }
            if (event->type() == QEvent::MouseButtonDblClick) {
                m_dragging = false;
                return true;
            }
            if (event->type() == QEvent::MouseMove && (m->buttons() & Qt::LeftButton) && dragAllowed) {
                // A drag starts once the mouse has moved by the platform's drag distance, so that
                // a click with a slight tremble stays a click. The picture dragged is a cut-out of
                // the column, and its movement is confined to the area of Plinput in screen
                // coordinates.
                if (!m_dragging
                    && (m->position().toPoint() - m_dragGrab).manhattanLength() >= QApplication::startDragDistance()) {
                    m_dragging = true;
                    CreateDragPicture();
                    const QPixmap column = QPixmap::fromImage(Picture.copy(CylinderColumn(Case.CurSelectNum)));
                    const QRect confine(Plinput->mapToGlobal(QPoint(0, 0)), Plinput->size());
                    DragPicture->StartDrag(column, ImaLockPos->mapToGlobal(QPoint(0, 0)), m_dragGrab, confine);
                }
                if (m_dragging && DragPicture->Dragging())
                    DragPicture->MoveTo(m->globalPosition().toPoint());
                return m_dragging;
            }
            if (event->type() == QEvent::MouseButtonRelease && m->button() == Qt::LeftButton) {
                // The picture holds the mouse while it drags; a release that
                // reaches the handle ends the drag there.
                if (m_dragging && DragPicture && DragPicture->Dragging())
                    DragPicture->Drop(m->globalPosition().toPoint());
                m_dragging = false;
                return false;
            }
        }
        if (event->type() == QEvent::Enter) {
            if (auto *b = qobject_cast<QToolButton *>(watched); b && pickerButtons().contains(b))
                SbConfRMouseMove(b);
        }
        if (event->type() == QEvent::Leave) {
            if (auto *b = qobject_cast<QToolButton *>(watched); b && pickerButtons().contains(b)) {
                // While the picker is open both component members hold the same tag, so the part
                // keeps its red mark although the mouse has left the button. A mark that came only
                // from hovering is taken away here.
                if (Case.CurSelectComponent != -1 && Case.CurSelectComponent != Case.CurSelectComponent1) {
                    Case.CurSelectComponent = -1;
                    RedrawBranchCircuit();
                }
            }
        }
        if (event->type() == QEvent::FocusOut) {
            if (auto *c = qobject_cast<QComboBox *>(watched); c && units())
                units()->CheckInputRange(c, this, lan());
        }
    } catch (const std::exception &) {
        ShowMessageKey(QStringLiteral("ERRMSG999"), mtWarning);
    }
    return QWidget::eventFilter(watched, event);
}

// The notebook is sized first, then the anchored widgets, and only then the two pictures, because
// their scale is worked out from the scroll boxes placed just before.
void TFrmBranch::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    nbBranch->setGeometry(rect());
    placeAnchored();
    fitCompletePicture();
    fitResultPage();
}

// ===========================================================================
// Navigation
// ===========================================================================

int TFrmBranch::PageIndex() const { return nbBranch->currentIndex(); }
int TFrmBranch::SubPageIndex() const { return NbInputPage->currentIndex(); }

// Returns to the first page with two cylinders and a one-point branch. The spin box is set without
// its signal; the constructor draws the previews afterwards with speCylNumChange.
void TFrmBranch::InitCylinderNumberPage()
{
    move(0, 0);
    nbBranch->setCurrentIndex(pgCount);
    {
        const QSignalBlocker b(speCylNum);
        speCylNum->setValue(2);
    }
    Case.BranchType = 1;
    RbOnePoint->setChecked(true);
    rbPush->setChecked(true);
}

void TFrmBranch::speCylNumChange()
{
    // A typed count outside 2 to 10 shows the nearest allowed one.
    const QString typed = speCylNum->Edit()->text().trimmed();
    const int n = speCylNum->value();
    // An empty box, a lone minus and a lone point are left as they are, since typing may just have
    // begun. Any other text that differs from the spin box's value is replaced by that value,
    // without the signal that would call this method again.
    if (!typed.isEmpty() && typed != QLatin1String("-") && typed != QLatin1String(".") && typed != QString::number(n)) {
        const QSignalBlocker b(speCylNum->Edit());
        speCylNum->Edit()->setText(QString::number(n));
    }
    // Both previews are drawn for the new count, so changing the type only has to show the other
    // one.
    imaBranchStructure1->setPixmap(QPixmap::fromImage(DrawStructurePreview(imaBranchStructure1->size(), n, 1, Symbols)));
    imaBranchStructure2->setPixmap(QPixmap::fromImage(DrawStructurePreview(imaBranchStructure2->size(), n, 2, Symbols)));
    imaBranchStructure1->setVisible(Case.BranchType == 1);
    imaBranchStructure2->setVisible(Case.BranchType == 2);
}

// Reached from the radio buttons and from a click on a preview; the radio button is checked here
// so that both ways leave it right.
void TFrmBranch::SetBranchType(int type)
{
    Case.BranchType = type;
    (type == 1 ? RbOnePoint : RbMultiPoint)->setChecked(true);
    speCylNumChange();
    nbBranchPageChanged();
}

// Starts a new case with the count and type chosen. The records are reset first and the count and
// selection written after, so that the reset cannot undo them. The tables are set under
// m_building, since their handlers would otherwise write into the new records; the picture and
// summary are drawn once at the end.
void TFrmBranch::sbCylNumNextClick()
{
    ResetBranchRecords();
    nbBranch->setCurrentIndex(pgInput);
    NbInputPage->setCurrentIndex(spCommon1);
    Case.CylinderNum = speCylNum->value();
    Case.UseCommonSet = false;
    Case.UseCommonSetIndex = -1;
    Case.CurSelectNum = -1;
    Case.LastCylNum = 0;
    // A new case starts the segment history afresh.
    LastCommonSetIndex = -1;
    m_building = true;
    quietRow(sgCylinderType, 2);
    quietRow(sgSpeedCon2, 2);
    quietRow(sgQuick2, 0);
    {
        const QSignalBlocker b(cboSolenoid);
        cboSolenoid->setCurrentIndex(0);
    }
    quietRow(sgSolenoid, 0);
    FillLineNameList();
    // The last line of the list stands for no common setting, which fits UseCommonSet being false.
    // The list has to be filled before, because its number of rows depends on the type and the
    // count.
    quietRow(SgLineNameList, SgLineNameList->rowCount() - 1);
    FillCommonSpeedGrid();
    ResetCylinderGrids();
    fitCodeTables();
    m_building = false;
    // A one-point branch has common tubes and common speed controllers; a multi-point one has tube
    // parts between the cylinders instead, one pair for each cylinder but the last. Only the
    // panels of the chosen type are shown.
    const bool one = Case.BranchType == 1;
    for (QWidget *w : {PlCommonSpeed, PlCommonSpeedR, PlCommonSpeedL})
        w->setVisible(one);
    PlIndividualSpeed->setVisible(!one);
    ArrangeCurrentPage();
    if (!ResultPanelsCreated)
        CreateResultPanels();
    CreateDragPicture();
    EnableCylinderButtons();
    SyncCylinderButtons();
    ShowCylinderInputs();
    RedrawBranchCircuit();
    LayoutSummaryPanel();
    nbBranchPageChanged();
}

// Goes from a code page to a value page. The common codes lead to the common values. The cylinder
// codes lead to the cylinder's values only when valve, silencer and, for a one-point branch, both
// common tubes are given; otherwise the common values come up so that the gap can be filled.
void TFrmBranch::ShowNextInputPage()
{
    if (SubPageIndex() == spCommon1) {
        Case.CurSelectNum = -1;
        NbInputPage->setCurrentIndex(spCommon2);
    } else {
        // A valve with its own silencer leaves the silencer input closed and empty.
        const bool silencer = !EdtSilencer->text().isEmpty() || !EdtSilencer->isEnabledTo(this);
        const bool complete = !EdtSolenoidValue->text().isEmpty() && silencer
                              && (Case.BranchType == 2 || (!EdtConfR->text().isEmpty() && !EdtConfL->text().isEmpty()));
        // LastCylNum remembers the cylinder that was last worked on, so it is the one shown again.
        // -1 goes with the common page, and selection and page must agree before the inputs are
        // loaded.
        Case.CurSelectNum = complete ? Case.LastCylNum : -1;
        NbInputPage->setCurrentIndex(complete ? spCyl2 : spCommon2);
    }
    // On the cylinder's value page the models are to be kept. On the code pages a change of row
    // clears the model chosen before, as it no longer fits the code.
    KeepModels = SubPageIndex() == spCyl2;
    ArrangeCurrentPage();
    SyncCylinderButtons();
    RedrawBranchCircuit();
    ShowCylinderInputs();
    LayoutSummaryPanel();
    nbBranchPageChanged();
}

// Goes one page back: from the values to the codes of the same part, and from the codes to the
// count page. Only the second way gives up the case, so it asks first, and an answer other than
// yes leaves things as they are.
void TFrmBranch::ReturnFromInput()
{
    const int sub = SubPageIndex();
    if (sub == spCommon2 || sub == spCyl2) {
        NbInputPage->setCurrentIndex(sub == spCommon2 ? spCommon1 : spCyl1);
        KeepModels = false;
        Case.CurSelectNum = sub == spCommon2 ? -1 : Case.LastCylNum;
        ArrangeCurrentPage();
        SyncCylinderButtons();
        RedrawBranchCircuit();
        ShowCylinderInputs();
        nbBranchPageChanged();
        return;
    }
    if (ShowMessageKey(QStringLiteral("MSG0060"), mtConfirmation, mbYesNo) != mrYes)
        return;
    nbBranch->setCurrentIndex(pgCount);
    CmbFrictionfactor->setCurrentIndex(0);
    CmbApplication->setCurrentIndex(0);
    for (QLineEdit *e : {EdtSpeedCommR, EdtSpeedCommL, EdtConfR, EdtConfL, EdtSolenoidValue, EdtManifold, EdtSilencer})
        e->clear();
    for (QLabel *l : {EdtCommSolenoidValue_Disp, EdtPress_Disp, EdtCommSilencer_Disp, EdtAmbientTemp_Disp})
        l->clear();
    BtnCommon->setChecked(true);
    Case.CurSelectNum = -1;
    Case.UseCommonSet = false;
    Case.UseCommonSetIndex = -1;
    // The units are bound and reset in the same way as in the constructor, so the next case starts
    // from the units a new screen would show.
    if (UnitsFree())
        BindUnitButtons();
    else
        BindUnitButtonsByScheme();
    ResetUnitButtons();
    ResultPanelsCreated = true;
    nbBranchPageChanged();
}

// The selection is set before the common inputs are checked. When something is missing it goes
// back to the common part, but LastCylNum keeps the cylinder clicked, and Next leads there once
// the inputs are complete.
void TFrmBranch::Btn1Click(int tag)
{
    if (PageIndex() == pgComplete)
        return;
    Case.CurSelectNum = tag;
    Case.LastCylNum = tag;
    if (SubPageIndex() == spCommon2 && !CheckCommonInputs()) {
        Case.CurSelectNum = -1;
        RedrawBranchCircuit();
        SyncCylinderButtons();
        return;
    }
    ShowSelectedCylinder();
}

// LastCylNum is left alone, so Next on the code pages still returns to the cylinder used before.
void TFrmBranch::BtnCommonClick()
{
    if (PageIndex() == pgComplete)
        return;
    Case.CurSelectNum = -1;
    SelectInputSubPage();
    RedrawBranchCircuit();
    ShowCylinderInputs();
    ScrollSelectionIntoView();
}

void TFrmBranch::BtnCompleteClick()
{
    nbBranch->setCurrentIndex(pgComplete);
    ArrangeCurrentPage();
    fitCompletePicture();
    nbBranchPageChanged();
}

// The redraw is needed because the complete page shows its own scaled drawing without a selection;
// RedrawBranchCircuit brings back the tinted one at its drawn size.
void TFrmBranch::BtnReturn_CompleteClick()
{
    nbBranch->setCurrentIndex(pgInput);
    ArrangeCurrentPage();
    RedrawBranchCircuit();
    nbBranchPageChanged();
}

// The subpage follows the selection: -1 goes to the common values, a cylinder to its own.
void TFrmBranch::BtnReturn_ResultClick()
{
    nbBranch->setCurrentIndex(pgInput);
    NbInputPage->setCurrentIndex(Case.CurSelectNum < 0 ? spCommon2 : spCyl2);
    ArrangeCurrentPage();
    ShowCylinderInputs();
    SyncCylinderButtons();
    RedrawBranchCircuit();
    nbBranchPageChanged();
}

void TFrmBranch::BtnReturn_IndividualClick()
{
    nbBranch->setCurrentIndex(pgCommonResult);
    ArrangeCurrentPage();
    RedrawBranchCircuit();
    nbBranchPageChanged();
}

// The individual page shows one cylinder, so the first one is taken when the common part is
// selected. The page is turned before ShowSelectedCylinder runs, because that method loads
// whichever page is open.
void TFrmBranch::BtnToChrstClick()
{
    if (Case.CurSelectNum < 0)
        Case.CurSelectNum = 0;
    nbBranch->setCurrentIndex(pgIndividual);
    NbResult->setCurrentIndex(0);
    SbModelSelect->setChecked(true);
    ArrangeCurrentPage();
    ShowSelectedCylinder();
    LayoutIndividualModelPanels();
    nbBranchPageChanged();
}

// Keeps the kind of page, codes or values, and switches between common part and cylinder to match
// the selection. With the common values open, choosing cylinder 3 opens the cylinder values; with
// the cylinder codes open, choosing the common part opens the common codes.
void TFrmBranch::SelectInputSubPage()
{
    const int sub = SubPageIndex();
    const bool common = Case.CurSelectNum < 0;
    const bool codes = sub == spCommon1 || sub == spCyl1;
    NbInputPage->setCurrentIndex(codes ? (common ? spCommon1 : spCyl1) : (common ? spCommon2 : spCyl2));
    KeepModels = NbInputPage->currentIndex() == spCyl2;
    ArrangeCurrentPage();
}

// Brings both button rows into line with the selection. With the common part selected the result
// row keeps its last button, since it has none for the common part.
void TFrmBranch::SyncCylinderButtons()
{
    if (Case.CurSelectNum < 0)
        BtnCommon->setChecked(true);
    else if (Case.CurSelectNum < kBranchMaxCylinders)
        Btn[std::size_t(Case.CurSelectNum)]->setChecked(true);
    if (Case.CurSelectNum >= 0 && Case.CurSelectNum < kBranchMaxCylinders)
        BtnResultSelect[std::size_t(Case.CurSelectNum)]->setChecked(true);
}

// One picture label and one frame serve all the pages and move to the page that needs them. Giving
// a widget a new parent hides it, so both are shown again, and the frame is raised to stay above
// the picture. The picture stands 20 pixels to the right and 20 above the edge; clicks and the
// frame's place count on this offset.
void TFrmBranch::placePicture(QWidget *host)
{
    imaBranchCircuit->setParent(host);
    ImaLockPos->setParent(host);
    imaBranchCircuit->move(20, -20);
    imaBranchCircuit->show();
    ImaLockPos->show();
    ImaLockPos->raise();
}

// Draws the whole circuit again without the tint and scales it for the complete page. Picture is
// not touched, so the other pages can go back to the tinted drawing.
void TFrmBranch::fitCompletePicture()
{
    if (PageIndex() != pgComplete)
        return;
    placePicture(PlComplete);
    // The complete picture shows no selection.
    const QImage drawn = DrawBranchCircuit(Case, Symbols, DrawOptions);
    // Up to twice its size where the page has the room, never smaller than
    // drawn (the box scrolls then); its empty top rows stay above the edge.
    // As large as the page shows it whole; with the window's extra width it
    // also widens where the page has no more room below.
    const QSize room = ScbComplete->viewport()->size() - QSize(40, 0);
    // The 20 rows above the edge count as room. With room for 930 by 640, two cylinders of a
    // one-point branch are 2 x 176 + 92 = 444 wide and 450 high; the ratios are 2.09 and 660 / 450
    // = 1.47, so the picture grows to 1.47. Five cylinders are 972 wide, the ratio falls below 1,
    // and the clamp keeps the drawn size.
    const double whole =
        std::clamp(std::min(double(room.width()) / drawn.width(), double(room.height() + 20) / drawn.height()), 1.0,
                   2.0);
    // The limit rises by 0.5 for every 100 pixels of window width above 1012, up to twice the
    // drawn size.
    const double most = std::min(2.0, whole + std::max(0, width() - 1012) / 200.0);
    const QSizeF scale = GrowthInto(drawn.size(), room + QSize(0, 20), most);
    const QImage shown = ScaledPicture(drawn, scale);
    ShowPicture(imaBranchCircuit, shown);
    imaBranchCircuit->resize(shown.size());
    m_shownScale = scale;
    // The empty rows at the top grow with the picture, so the lift grows as well: a height scale
    // of 1.5 lifts it by 30 pixels.
    const int top = int(std::lround(20 * scale.height()));
    imaBranchCircuit->move(20, -top);
    ImaLockPos->hide();
    PlComplete->resize(std::max(shown.width() + 40, 500), std::max(shown.height() - top + 10, 440));
}

// Sets up the page that is open now and so is called after a page has been turned. On the input
// page it also chooses the title and which of the two Next and Return buttons are seen, by whether
// a code page or a value page is open.
void TFrmBranch::ArrangeCurrentPage()
{
    const int page = PageIndex();
    if (page == pgInput) {
        placePicture(Plinput);
        const int sub = SubPageIndex();
        const bool codes = sub == spCommon1 || sub == spCyl1;
        if (TXMLLan *l = lan())
            PlTitle_Input->setText(l->GetFormText(QStringLiteral("FrmBranch"),
                                                  codes ? QStringLiteral("labTitle_Input_Circuit.Caption")
                                                        : QStringLiteral("labTitle_Input_Input.Caption")));
        PlDispCyl->setVisible(!codes);
        PlDispCommon->setVisible(!codes);
        widenCodePages();
        BtnCalNext_Input->setVisible(!codes);
        BtnNext_Input->setVisible(codes);
        BtnReturn_Input->setVisible(codes);
        BtnReturn_Input1->setVisible(!codes);
    } else if (page == pgComplete) {
        placePicture(PlComplete);
    } else if (page == pgCommonResult) {
        placePicture(PlCommonResult);
        fitResultPage();
    } else if (page == pgIndividual) {
        placePicture(PlIndividualReslut);
    }
}

// Called after the unit buttons have been bound, since the possible values and the box of each
// button are asked from that binding.
void TFrmBranch::fitNumberRows()
{
    // Each number box of the cylinder page at least as wide as its widest
    // value in any of its units, each unit button as its widest unit: the
    // page's grid then asks for the width its rows need.
    TUnitManager *u = units();
    QWidget *page = NbInputPage ? NbInputPage->widget(spCyl2) : nullptr;
    if (!u || !page)
        return;
    for (TSpeedButtonEx *b : page->findChildren<TSpeedButtonEx *>(Qt::FindDirectChildrenOnly)) {
        auto *box = qobject_cast<QComboBox *>(b->InputControl.data());
        if (!box || box->parentWidget() != page)
            continue;
        int text = 0;
        for (const QString &t : u->ValueTexts(b))
            text = std::max(text, box->fontMetrics().horizontalAdvance(t));
        const int boxWidth = ComboBoxWidthFor(box, text);
        box->setMinimumWidth(boxWidth);
        // buildCyl2 limited the box to its drawn width. The upper limit is raised together with
        // the lower one, which could otherwise come out above it.
        box->setMaximumWidth(std::max(box->maximumWidth(), boxWidth));
        // The button's own least width follows its unit texts.
        b->setMinimumWidth(0);
        b->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

// Gives the input notebook the width of its present subpage and shows or hides the summary panels
// to match. It changes the design geometry and not the widget, so that a later resize keeps the
// result.
void TFrmBranch::widenCodePages()
{
    // The code tables also take the room of the summary panels, which their
    // pages hide; the input pages take the room up to those panels.
    if (!PlDispCyl)
        return;
    const int sub = SubPageIndex();
    const bool codes = sub == spCommon1 || sub == spCyl1;
    // However the page was turned, the summary panels never lie under it.
    PlDispCyl->setVisible(!codes);
    PlDispCommon->setVisible(!codes);
    // Measured on the panels' drawn places, not where the window's size has
    // moved them: a code page turned in a large window fits a smaller one.
    int left = PlDispCyl->geometry().left(), right = PlDispCyl->geometry().right();
    for (const TAnchored &a : m_anchored)
        if (a.Widget == PlDispCyl) {
            left = a.Design.left();
            right = a.Design.right();
        }
    for (TAnchored &a : m_anchored)
        if (a.Widget == NbInputPage) {
            // With the drawn places the panels run from x 585 to 984 and the notebook starts at
            // 15. A code page gets 984 - 15 + 1 = 970 pixels, a value page 585 - 10 - 15 = 560.
            const int width = codes ? std::max(kInputPageWidth, right - a.Design.left() + 1)
                                    : std::max(kInputPageWidth, left - kInputPageGap - a.Design.left());
            // Either page reaches to its panels' edge as they move.
            const int across = 1;
            // Only a real change places the widgets again, as this method runs at each turn of a
            // page. Before the notebook is anchored the loop finds nothing to change.
            if (a.Design.width() != width || a.Across != across) {
                a.Design.setWidth(width);
                a.Across = across;
                placeAnchored();
            }
        }
}

// Tells the help which page is open: screen 4, the branch type, the page, and as the last number
// the input subpage or the result notebook's page. The shock absorber page leaves the help context
// alone. Calls during building are ignored.
void TFrmBranch::nbBranchPageChanged()
{
    if (!GolbalCtrl || m_building)
        return;
    const int page = PageIndex();
    if (page == pgShock)
        return;
    const int sub = page == pgInput ? SubPageIndex() : (page == pgIndividual ? NbResult->currentIndex() : 0);
    GolbalCtrl->SetHelpContext(4, Case.BranchType, page, sub);
}

// ===========================================================================
// Inputs
// ===========================================================================

namespace {

// Answers the default number of a unit entry of a parameter. An entry past the end takes the last
// one, so asking for entry 1 of a parameter with a single unit gives its only default; without the
// parameter the answer is 0.
double firstDefault(int para, int entry = 0)
{
    TUnitManager *u = units();
    const TSinglePara *p = u ? u->FindPara(para) : nullptr;
    if (!p || p->Units.empty())
        return 0;
    return p->Units[std::size_t(std::min<int>(entry, int(p->Units.size()) - 1))].DefNum;
}

}  // namespace

// Collects the start values that ResetBranchCase gives the records: parameter defaults, the
// openings now in the boxes, and the units now on the buttons.
TBranchDefaults TFrmBranch::UnitDefaults() const
{
    TBranchDefaults d;
    d.Stroke = firstDefault(620);
    d.Pressure = firstDefault(621);
    d.LoadMass = firstDefault(623);
    d.LoadForce = firstDefault(624);
    d.Angle = firstDefault(625);
    d.Friction = firstDefault(626);
    d.OpeningR = d.OpeningL = d.OpeningQuick = firstDefault(360);
    d.LengthR = firstDefault(627, 1);
    d.LengthL = firstDefault(628, 1);
    // An opening that cannot be read as a number counts as 100.
    auto opening = [](const QComboBox *box) {
        double v = 0;
        return TryStrToFloatTyped(box->currentText(), v) ? v : 100;
    };
    d.KaidoR = opening(CmbOpeningR);
    d.KaidoL = opening(CmbOpeningL);
    d.Use = std::max(0, CmbApplication->currentIndex());
    d.FrictionKind = std::max(0, CmbFrictionfactor->currentIndex());
    // The array is filled in the order of the cu constants, cuLengthR first, by which the captions
    // and indexes are later read. StoreUnitChoices and ShowUnitChoices hold the same list, and the
    // three have to stay alike.
    const std::array<TSpeedButtonEx *, cuCount> buttons{SbLengthR, SbLengthL, SbPartLengthR, SbPartLengthL, sbStroke,
                                                       sbLoadmass, sbLoadForce, SbMountionangle, SbFrictionfactor};
    for (int k = 0; k < cuCount; ++k) {
        d.Captions[std::size_t(k)] = buttons[std::size_t(k)]->text();
        d.ItemIndexes[std::size_t(k)] = buttons[std::size_t(k)]->ItemIndex;
    }
    return d;
}

void TFrmBranch::ResetBranchRecords()
{
    ResetBranchCase(Case, UnitDefaults());
    DrawOptions.ValvePicture = QStringLiteral("Valve1");
}

// Copies the common boxes into the common record. It can run before a cylinder is selected, which
// is why StoreCylinderInputs calls it and not the other way round.
void TFrmBranch::StoreCommonInputs()
{
    TBranchPubRecord &p = Case.Pub;
    // isEnabledTo(this) asks about the box within the screen and ignores that the screen itself is
    // disabled. That matters because a calculation disables the screen before it stores the
    // inputs; isEnabled would then report every box as closed. The hidden panel of a multi-point
    // branch gives length 0 in the same way.
    p.LENGTH_R = sbConfLengthR->isEnabledTo(this) && !PlCommonSpeed->isHidden() ? sbConfLengthR->CurNum : 0;
    p.LENGTH_L = SbConfLengthL->isEnabledTo(this) && !PlCommonSpeed->isHidden() ? SbConfLengthL->CurNum : 0;
    // A closed silencer opening is stored as 100, not as 0.
    p.KAIDO_SILENSER = SbOpeningSilencer->isEnabledTo(this) ? SbOpeningSilencer->CurNum : 100;
    p.PRESSUE = SbPress->CurNum;
    p.TEMPERRURE = SbAmbientTemp->CurNum;
    if (!cell(sgSolenoid, sgSolenoid->currentRow(), 0).isEmpty())
        Case.TmpVALVE_CTG = GetValveCode();
}

// Copies the boxes into the selected cylinder's record. It must not run while the boxes are being
// loaded, when they may still show the cylinder before. The numbers come from CurNum of the unit
// buttons and not from the texts, which are rounded and in the unit chosen.
void TFrmBranch::StoreCylinderInputs()
{
    if (Case.CurSelectNum < 0 || m_building)
        return;
    TWizRec &r = Case.Sel();
    StoreCommonInputs();
    // The openings go back to 100 first, so a side whose box is closed ends with 100 and not with
    // an old value. The open boxes then write their own below.
    r.KAIDO_SPDR = r.KAIDO_SPDL = 100;
    r.PubKAIDO_SPDR = r.PubKAIDO_SPDL = 100;
    if (EdtSpeedCommR->isEnabledTo(this))
        Case.Carrier().PubKAIDO_SPDR = SbOpeningCommR->CurNum;
    if (EdtSpeedCommL->isEnabledTo(this))
        Case.Carrier().PubKAIDO_SPDL = SbOpeningCommL->CurNum;
    // An empty model box does not clear the record. Models leave the record where a code row
    // changes or an input is closed, so a box that is empty for the moment loses nothing.
    if (!EdtCyinder->text().isEmpty())
        r.LOD_CYLINDER.Set(EdtCyinder->text());
    if (GetTag(EdtCyinder) != 0)
        r.SelectCylinderID = GetTag(EdtCyinder);
    // In a multi-point branch with a common line, the cylinders from that line on keep their
    // opening in the Pub fields. With UseCommonSetIndex 2, cylinders 0 and 1 write KAIDO and the
    // later ones PubKAIDO. ShowCylinderInputs reads by the same rule.
    const bool toCommon = Case.BranchType == 2 && Case.UseCommonSet && Case.CurSelectNum >= Case.UseCommonSetIndex;
    if (EdtSpeedConR->isEnabledTo(this)) {
        if (toCommon)
            r.PubKAIDO_SPDR = SbOpeningR->CurNum;
        else
            r.KAIDO_SPDR = SbOpeningR->CurNum;
    }
    if (EdtSpeedConL->isEnabledTo(this)) {
        if (toCommon)
            r.PubKAIDO_SPDL = SbOpeningL->CurNum;
        else
            r.KAIDO_SPDL = SbOpeningL->CurNum;
    }
    if (EdtQuickValue->isEnabledTo(this)) {
        if (GetTag(EdtQuickValue) != 0)
            r.SelectQuickID = GetTag(EdtQuickValue);
        if (!EdtQuickValue->text().isEmpty())
            r.LOD_QUICK.Set(EdtQuickValue->text());
        if (SbOpeningQuick->isEnabledTo(this))
            r.KAIDO_QUICK = SbOpeningQuick->CurNum;
    }
    // Handles one tube. A closed box gives length 0 and leaves name and id alone; an open one
    // writes them only when they are set. The button counts in mm and the record in m, so 2500
    // becomes 2.5.
    auto tube = [this](QLineEdit *e, TSpeedButtonEx *b, int32_t &id, TShortString<50> &name, double &length) {
        length = 0;
        if (!e->isEnabledTo(this))
            return;
        if (GetTag(e) != 0)
            id = GetTag(e);
        if (!e->text().isEmpty())
            name.Set(e->text());
        length = b->CurNum / 1000.0;
    };
    double lr = 0, ll = 0, pr = 0, pl = 0;
    int32_t idR = r.SelectTubeID, idL = r.SelectTubeID2, pidR = r.SelectPubTubeID, pidL = r.SelectPubTubeID2;
    tube(EdtPipingR, SbLengthR, idR, r.LOD_TUBE, lr);
    tube(EdtPipingL, SbLengthL, idL, r.LOD_TUBE2, ll);
    tube(EdtPartR, SbPartLengthR, pidR, r.PubLOD_TUBE, pr);
    tube(EdtPartL, SbPartLengthL, pidL, r.PubLOD_TUBE2, pl);
    r.SelectTubeID = idR;
    r.SelectTubeID2 = idL;
    r.SelectPubTubeID = pidR;
    r.SelectPubTubeID2 = pidL;
    r.LENGTH_R = lr;
    r.LENGTH_L = ll;
    r.PubLENGTH_R = pr;
    r.PubLENGTH_L = pl;
    r.STROKE = sbStroke->CurNum;
    r.WEIGHT = sbLoadmass->CurNum;
    // A closed load force box counts as no force, although CurNum may still hold an earlier
    // number.
    r.POWER = sbLoadForce->isEnabledTo(this) ? sbLoadForce->CurNum : 0;
    r.ANGLE = SbMountionangle->CurNum;
    r.USE = CmbApplication->currentIndex();
    r.CFT_STA_CTG = CmbFrictionfactor->currentIndex();
    // A friction text that cannot be read as a number leaves the record's value as it was.
    double f = 0;
    if (TryStrToFloatTyped(CmbFrictionfactorValue->currentText(), f))
        r.CFT_STA = f;
    FillCylinderSummary();
}

// Keeps the exact base value in the button and shows it in the box in the button's current unit.
// The text is set without signals; otherwise the handler would read the rounded text back and
// replace the exact value.
void TFrmBranch::setCurNum(TSpeedButtonEx *button, QComboBox *box, double base)
{
    button->CurNum = base;
    TUnitManager *u = units();
    const TSinglePop *pop = u ? u->CurrentUnit(button) : nullptr;
    showComboText(box, pop ? u->FormatValue(*pop, base) : FloatToStr(base));
}

// An editable box takes the text as it is. A fixed list selects the entry that equals the text,
// and none when there is no such entry.
void TFrmBranch::showComboText(QComboBox *box, const QString &text)
{
    const QSignalBlocker b(box);
    box->setEditText(text);
    if (!box->isEditable()) {
        const int i = box->findText(text);
        box->setCurrentIndex(i);
    }
}

void TFrmBranch::readInput(QComboBox *box)
{
    if (TUnitManager *u = units())
        u->ReadInputValue(box, this);
}

// Opens or closes an input and colours it. Closing a line edit also clears its text and its id, so
// the callers fill the box after this call. Only the box is cleared here; the record is dealt with
// by ShowCylinderInputs.
void TFrmBranch::SetInputEnabled(QWidget *control, bool enabled)
{
    if (!control)
        return;
    control->setEnabled(enabled);
    if (auto *e = qobject_cast<QLineEdit *>(control)) {
        e->setStyleSheet(enabled ? QStringLiteral("QLineEdit{background:white;}")
                                 : QStringLiteral("QLineEdit{background:rgb(212,208,200);}"));
        if (!enabled) {
            e->clear();
            SetTag(e, 0);
        }
    } else if (auto *c = qobject_cast<QComboBox *>(control)) {
        c->setStyleSheet(enabled ? QString() : QStringLiteral("QComboBox{background:rgb(212,208,200);}"));
    }
}

void TFrmBranch::EnableCylinderButtons()
{
    for (int k = 0; k < kBranchMaxCylinders; ++k) {
        Btn[std::size_t(k)]->setEnabled(k < Case.CylinderNum);
        BtnResultSelect[std::size_t(k)]->setEnabled(k < Case.CylinderNum);
    }
}

// Loads the boxes from the records. For each part it first decides whether the input is open and
// then fills it, because closing empties the box. The codes and the direction decide what is open,
// so the code tables come first. With the common part selected only the common speed controllers
// are set.
void TFrmBranch::ShowCylinderInputs()
{
    // The old state is put back at the end and not simply cleared, so a call made while the screen
    // is still building does not wake the handlers too soon.
    const bool wasBuilding = m_building;
    m_building = true;
    // Only a one-point branch has separate boxes for the common speed controllers. In a
    // multi-point branch they are shown in the boxes of the carrier cylinder.
    const bool commonOn = Case.BranchType == 1 && Case.UseCommonSet;
    SetInputEnabled(EdtSpeedCommR, commonOn);
    SetInputEnabled(EdtSpeedCommL, commonOn);
    for (QWidget *w : std::initializer_list<QWidget *>{SbSpeedCommR, CmbOpeningCommR, SbOpeningCommR})
        w->setEnabled(commonOn);
    for (QWidget *w : std::initializer_list<QWidget *>{SbSpeedCommL, CmbOpeningCommL, SbOpeningCommL})
        w->setEnabled(commonOn);
    if (commonOn) {
        const TWizRec &k = Case.Carrier();
        EdtSpeedCommR->setText(k.PubLOD_SPDCONT_R.Get());
        SetTag(EdtSpeedCommR, k.SelectPubSPD_RID);
        showComboText(CmbOpeningCommR, FloatToStr(k.PubKAIDO_SPDR));
        SbOpeningCommR->CurNum = k.PubKAIDO_SPDR;
        EdtSpeedCommL->setText(k.PubLOD_SPDCONT_L.Get());
        SetTag(EdtSpeedCommL, k.SelectPubSPD_LID);
        showComboText(CmbOpeningCommL, FloatToStr(k.PubKAIDO_SPDL));
        SbOpeningCommL->CurNum = k.PubKAIDO_SPDL;
    }
    if (Case.CurSelectNum >= 0) {
        const int i = Case.CurSelectNum;
        TWizRec &r = Case.Sel();
        ShowCodeRows();
        // The part tubes lead on to the next cylinder, so the last one has none.
        const bool last = i == Case.CylinderNum - 1;
        SetInputEnabled(EdtPartR, !last);
        SetInputEnabled(EdtPartL, !last);
        for (QWidget *w : std::initializer_list<QWidget *>{SbPartR, CmbPartLengthR, SbPartLengthR, SbPartL, CmbPartLengthL, SbPartLengthL})
            w->setEnabled(!last);
        showDirection(r.PUSH_PULL != 0);
        const auto [tubeR, tubeL] = TubeInputsOpen(r.CYLINDER_CTG.Get(), r.PUSH_PULL != 0);
        SetInputEnabled(EdtPipingR, tubeR);
        SetInputEnabled(EdtPipingL, tubeL);
        for (QWidget *w : std::initializer_list<QWidget *>{SbConPipingR, CmbLengthR, SbLengthR})
            w->setEnabled(tubeR);
        for (QWidget *w : std::initializer_list<QWidget *>{SbConPipingL, CmbLengthL, SbLengthL})
            w->setEnabled(tubeL);
        // SpeedInputsOpen may answer nothing; the speed controller boxes then keep the state they
        // had.
        if (const auto speed = SpeedInputsOpen(Case, i)) {
            SetInputEnabled(EdtSpeedConR, speed->first);
            SetInputEnabled(EdtSpeedConL, speed->second);
            for (QWidget *w : std::initializer_list<QWidget *>{SbSpeedConR, CmbOpeningR, SbOpeningR})
                w->setEnabled(speed->first);
            for (QWidget *w : std::initializer_list<QWidget *>{SbSpeedConL, CmbOpeningL, SbOpeningL})
                w->setEnabled(speed->second);
        }
        const auto [quick, quickOpening] = QuickInputsOpen(r.QUICK_CTG.Get());
        SetInputEnabled(EdtQuickValue, quick);
        SbQuickValue->setEnabled(quick);
        CmbOpeningQuick->setEnabled(quickOpening);
        SbOpeningQuick->setEnabled(quickOpening);
        // Before the numbers, because setCurNum formats each one in the unit its button has at
        // that moment.
        ShowUnitChoices();
        EdtCicuitName->setText(r.CylName.Get());
        EdtCyinder->setText(r.LOD_CYLINDER.Get());
        SetTag(EdtCyinder, r.SelectCylinderID);
        if (EdtQuickValue->isEnabledTo(this)) {
            EdtQuickValue->setText(r.LOD_QUICK.Get());
            SetTag(EdtQuickValue, r.SelectQuickID);
        }
        if (SbOpeningQuick->isEnabledTo(this))
            setCurNum(SbOpeningQuick, CmbOpeningQuick, r.KAIDO_QUICK);
        // A cylinder before the common line has speed controllers of its own. In a multi-point
        // branch the later ones show the Pub fields instead, and in a one-point branch with the
        // common setting these boxes are left alone.
        const bool own = !Case.UseCommonSet || i < Case.UseCommonSetIndex;
        if (own || Case.BranchType == 2) {
            const TWizRec &src = r;
            if (EdtSpeedConR->isEnabledTo(this)) {
                EdtSpeedConR->setText(own ? src.LOD_SPDCONT_R.Get() : src.PubLOD_SPDCONT_R.Get());
                SetTag(EdtSpeedConR, own ? src.SelectSPD_RID : src.SelectPubSPD_RID);
            }
            if (SbOpeningR->isEnabledTo(this))
                setCurNum(SbOpeningR, CmbOpeningR, own ? src.KAIDO_SPDR : src.PubKAIDO_SPDR);
            if (EdtSpeedConL->isEnabledTo(this)) {
                EdtSpeedConL->setText(own ? src.LOD_SPDCONT_L.Get() : src.PubLOD_SPDCONT_L.Get());
                SetTag(EdtSpeedConL, own ? src.SelectSPD_LID : src.SelectPubSPD_LID);
            }
            if (SbOpeningL->isEnabledTo(this))
                setCurNum(SbOpeningL, CmbOpeningL, own ? src.KAIDO_SPDL : src.PubKAIDO_SPDL);
        }
        // The record keeps metres and the button millimetres, so a length of 2.5 is passed on as
        // 2500.
        auto tube = [&](QLineEdit *e, TSpeedButtonEx *b, QComboBox *c, const QString &name, int id, double length) {
            if (e->isEnabledTo(this)) {
                e->setText(name);
                SetTag(e, id);
            }
            if (b->isEnabledTo(this))
                setCurNum(b, c, length * 1000.0);
        };
        tube(EdtPipingR, SbLengthR, CmbLengthR, r.LOD_TUBE.Get(), r.SelectTubeID, r.LENGTH_R);
        tube(EdtPipingL, SbLengthL, CmbLengthL, r.LOD_TUBE2.Get(), r.SelectTubeID2, r.LENGTH_L);
        tube(EdtPartR, SbPartLengthR, CmbPartLengthR, r.PubLOD_TUBE.Get(), r.SelectPubTubeID, r.PubLENGTH_R);
        tube(EdtPartL, SbPartLengthL, CmbPartLengthL, r.PubLOD_TUBE2.Get(), r.SelectPubTubeID2, r.PubLENGTH_L);
        if (EdtSolenoidValue->isEnabledTo(this))
            EdtSolenoidValue->setText(Case.Pub.LOD_VALVE.Get());
        setCurNum(sbStroke, CmbStroke, r.STROKE);
        setCurNum(sbLoadmass, CmbLoadMass, r.WEIGHT);
        setCurNum(SbMountionangle, CmbMountionangle, r.ANGLE);
        if (r.USE >= 0 && r.USE < CmbApplication->count())
            CmbApplication->setCurrentIndex(r.USE);
        // Parts whose inputs are closed leave the record.
        if (!EdtSpeedConL->isEnabledTo(this)) {
            // This happens at each load, so selecting a cylinder is enough to drop the models its
            // codes no longer admit. Both the id and the name go; one left behind would be taken
            // for a chosen part.
            r.SelectSPD_LID = 0;
            r.LOD_SPDCONT_L.Clear();
        }
        if (!EdtSpeedConR->isEnabledTo(this)) {
            r.SelectSPD_RID = 0;
            r.LOD_SPDCONT_R.Clear();
        }
        if (!EdtQuickValue->isEnabledTo(this)) {
            r.SelectQuickID = 0;
            r.LOD_QUICK.Clear();
        }
        if (!EdtPipingR->isEnabledTo(this)) {
            r.SelectTubeID = 0;
            r.LOD_TUBE.Clear();
        }
        if (!EdtPipingL->isEnabledTo(this)) {
            r.SelectTubeID2 = 0;
            r.LOD_TUBE2.Clear();
        }
        if (!EdtPartR->isEnabledTo(this)) {
            r.SelectPubTubeID = 0;
            r.PubLOD_TUBE.Clear();
        }
        if (!EdtPartL->isEnabledTo(this)) {
            r.SelectPubTubeID2 = 0;
            r.PubLOD_TUBE2.Clear();
        }
        if (r.CFT_STA_CTG >= 0 && r.CFT_STA_CTG < CmbFrictionfactor->count())
            CmbFrictionfactor->setCurrentIndex(r.CFT_STA_CTG);
        showComboText(CmbFrictionfactorValue, FloatToStr(r.CFT_STA));
        SbFrictionfactor->CurNum = r.CFT_STA;
        CmbFrictionfactorValue->setEnabled(CmbFrictionfactor->currentIndex() > 0);
        // The rule depends on the application, which has been set above, and opens or closes the
        // load force box. The force is written after it, and its text removed again when the box
        // is closed.
        ApplyLoadForceRule();
        setCurNum(sbLoadForce, CmbLoadForce, r.POWER);
        if (!sbLoadForce->isEnabledTo(this))
            showComboText(CmbLoadForce, QString());
    }
    m_building = wasBuilding;
}

void TFrmBranch::showDirection(bool push)
{
    const QSignalBlocker a(rbPush), b(rbPull);
    (push ? rbPush : rbPull)->setChecked(true);
}

// A click on the direction already set is ignored; swapping the sides a second time would undo the
// first swap. After a real change the inputs are loaded again, since the direction decides which
// tube boxes are open.
void TFrmBranch::rbPushClick()
{
    if (Case.CurSelectNum < 0 || Case.Sel().PUSH_PULL)
        return;
    Case.Sel().PUSH_PULL = 1;
    SwapCylinderSides(Case.Sel());
    ShowCylinderInputs();
    FillCylinderSummary();
    RedrawBranchCircuit();
}

// The mirror of rbPushClick: it acts only when the record still says push.
void TFrmBranch::rbPullClick()
{
    if (Case.CurSelectNum < 0 || !Case.Sel().PUSH_PULL)
        return;
    Case.Sel().PUSH_PULL = 0;
    SwapCylinderSides(Case.Sel());
    ShowCylinderInputs();
    FillCylinderSummary();
    RedrawBranchCircuit();
}

// Application 0 has no load force, so its box is closed and emptied. Application 1 uses the second
// caption for the box and the others the first one.
void TFrmBranch::ApplyLoadForceRule()
{
    LblLoadForce->hide();
    LblLoadForce1->hide();
    const int use = CmbApplication->currentIndex();
    const bool on = use != 0;
    CmbLoadForce->setEnabled(on);
    sbLoadForce->setEnabled(on);
    SetInputEnabled(CmbLoadForce, on);
    if (!on)
        showComboText(CmbLoadForce, QString());
    (use == 1 ? LblLoadForce1 : LblLoadForce)->show();
}

void TFrmBranch::CmbApplicationChange()
{
    if (m_building)
        return;
    ApplyLoadForceRule();
    if (Case.CurSelectNum < 0)
        return;
    // When the application opens the box again it may still be empty from before; it then starts
    // with the default of the load force.
    if (sbLoadForce->isEnabledTo(this) && CmbLoadForce->currentText().isEmpty())
        setCurNum(sbLoadForce, CmbLoadForce, firstDefault(624));
    Case.Sel().USE = CmbApplication->currentIndex();
    Case.Sel().POWER = sbLoadForce->isEnabledTo(this) ? sbLoadForce->CurNum : 0;
}

void TFrmBranch::CmbFrictionfactorChange()
{
    if (m_building)
        return;
    // The kind of friction selects the value at the same position of the value list. For kind 0
    // the value is fixed and its box closed; other kinds let it be changed.
    const int k = CmbFrictionfactor->currentIndex();
    if (k >= 0 && k < CmbFrictionfactorValue->count())
        CmbFrictionfactorValue->setCurrentIndex(k);
    CmbFrictionfactorValue->setEnabled(k > 0);
    if (Case.CurSelectNum < 0)
        return;
    Case.Sel().CFT_STA_CTG = k;
    double f = 0;
    if (TryStrToFloatTyped(CmbFrictionfactorValue->currentText(), f))
        Case.Sel().CFT_STA = f;
    StoreCylinderInputs();
}

// ------------------------------------------------------------------- grids

QString TFrmBranch::GetValveCode() const
{
    const int k = cboSolenoid->currentIndex(), r = sgSolenoid->currentRow();
    if (k < 0 || k > 3 || r < 0 || r > 4)
        return {};
    return QStringLiteral("V%1").arg(5 * k + r + 1, 2, 10, QLatin1Char('0'));
}

// Offers the lines that can carry the common setting. A one-point branch has two entries, with it
// and without it. A multi-point one has as many as cylinders: for five of them the labels 0, 1, 2,
// 3 and 10. A label that is missing shows its own name.
void TFrmBranch::FillLineNameList()
{
    const QSignalBlocker b(SgLineNameList);
    SgLineNameList->clearContents();
    auto caption = [this](const QString &n) {
        const QLabel *l = findChild<QLabel *>(n);
        return l ? l->text() : n;
    };
    if (Case.BranchType == 1) {
        SgLineNameList->setRowCount(2);
        setCell(SgLineNameList, 0, 1, caption(QStringLiteral("labNameList0")));
        setCell(SgLineNameList, 1, 1, caption(QStringLiteral("labNameList10")));
    } else {
        const int n = Case.CylinderNum;
        SgLineNameList->setRowCount(n);
        setCell(SgLineNameList, 0, 1, caption(QStringLiteral("labNameList0")));
        for (int k = 1; k <= n - 2; ++k)
            setCell(SgLineNameList, k, 1, caption(QStringLiteral("labNameList%1").arg(k)));
        setCell(SgLineNameList, n - 1, 1, caption(QStringLiteral("labNameList10")));
    }
    // More lines may need more room.
    fitCodeTables();
}

// Has to run again whenever the texts in the tables change, which is why filling the line list and
// starting or opening a case end with it.
void TFrmBranch::fitCodeTables()
{
    // Each code table as wide as its texts; its caption wraps between words
    // and is as wide as the table or its longest word.
    const std::pair<QTableWidget *, const char *> tables[] = {
        {SgLineNameList, "LblLineNameList"}, {sgSpeedConComm, "LblSpeedConComm"}, {sgSolenoid, "LblSolenoid"},
        {sgCylinderType, "LblCylinderType"}, {sgSpeedCon2, "LblSpeedCon2"},       {sgQuick2, "LblQuick2"}};
    for (const auto &[table, name] : tables) {
        const int width = FitTableToTexts(table);
        if (auto *caption = findChild<QLabel *>(QLatin1String(name)))
            caption->setFixedWidth(std::max(width, LongestWordWidth(caption)));
    }
    // The valve family's list above the valve table is as wide as the table.
    if (sgSolenoid->width() > cboSolenoid->width())
        FitComboBox(cboSolenoid, sgSolenoid->width());
}

// The table offers a single speed controller entry: the third of the list with the common setting
// and the first without it. The row is selected with signals blocked, because the handler would
// clear the carrier's models.
void TFrmBranch::FillCommonSpeedGrid()
{
    const TCircuitPara *cp = GolbalCtrl ? &GolbalCtrl->CircuitPara : nullptr;
    const QSignalBlocker b(sgSpeedConComm);
    sgSpeedConComm->clearContents();
    sgSpeedConComm->setRowCount(1);
    if (!cp)
        return;
    const auto &mode = cp->SpeedControllers[Case.UseCommonSet ? 2 : 0];
    setCell(sgSpeedConComm, 0, 0, mode.Name1);
    setCell(sgSpeedConComm, 0, 1, mode.Name2);
    sgSpeedConComm->setCurrentCell(0, 0);
}

// Fills the cylinder tables with what can be chosen before a cylinder is looked at: the full
// lists, or only the first entry once a common line is set. FillSpeedControllerGrid and
// FillQuickExhaustGrid narrow this down for a given cylinder.
void TFrmBranch::ResetCylinderGrids()
{
    const TCircuitPara *cp = GolbalCtrl ? &GolbalCtrl->CircuitPara : nullptr;
    if (!cp)
        return;
    {
        const QSignalBlocker b(sgSpeedCon2);
        clearColumns(sgSpeedCon2, 2);
        for (int r = 0; r < (Case.UseCommonSet ? 1 : 4); ++r) {
            setCell(sgSpeedCon2, r, 0, name(cp->SpeedControllers[std::size_t(r)]));
            setCell(sgSpeedCon2, r, 1, cp->SpeedControllers[std::size_t(r)].Name2);
        }
        if (Case.UseCommonSet)
            sgSpeedCon2->setCurrentCell(0, 0);
    }
    const QSignalBlocker b(sgQuick2);
    clearColumns(sgQuick2, 4);
    for (int r = 0; r < (Case.UseCommonSet ? 1 : 5); ++r) {
        const auto &q = cp->QuickExhausts[std::size_t(r)];
        setCell(sgQuick2, r, 0, q.Name1);
        setCell(sgQuick2, r, 1, q.Name2);
        setCell(sgQuick2, r, 2, q.Name3);
        setCell(sgQuick2, r, 4, QStringLiteral("K0%1").arg(r + 1));
    }
    if (Case.UseCommonSet)
        sgQuick2->setCurrentCell(0, 0);
}

// Shows the speed controller entries that the selected cylinder may use. An entry keeps its own
// row and the ones not offered stay blank, so row + 1 is still the number in the code S0n. With
// the common setting there is a single row: the third entry for the carrier of a multi-point
// branch, the first one otherwise.
void TFrmBranch::FillSpeedControllerGrid(const QString &cyl)
{
    const TCircuitPara *cp = GolbalCtrl ? &GolbalCtrl->CircuitPara : nullptr;
    if (!cp)
        return;
    const QSignalBlocker b(sgSpeedCon2);
    clearColumns(sgSpeedCon2, 2);
    auto show = [&](int row, int mode) {
        setCell(sgSpeedCon2, row, 0, cp->SpeedControllers[std::size_t(mode)].Name1);
        setCell(sgSpeedCon2, row, 1, cp->SpeedControllers[std::size_t(mode)].Name2);
    };
    const int i = Case.CurSelectNum;
    if (Case.BranchType == 1 && Case.UseCommonSet) {
        show(0, 0);
    } else if (Case.BranchType == 2 && Case.UseCommonSet && i >= Case.UseCommonSetIndex) {
        show(0, i == Case.UseCommonSetIndex ? 2 : 0);
    } else {
        for (int m = 1; m <= 4; ++m)
            if (SpeedModeOffered(cyl, m))
                show(m - 1, m - 1);
    }
    // When the row that was current has become blank the selection goes to the top one.
    if (cell(sgSpeedCon2, sgSpeedCon2->currentRow(), 0).isEmpty())
        sgSpeedCon2->setCurrentCell(0, 0);
}

// Unlike the speed controllers, the offered rows close up without gaps, so the code is written to
// the hidden column 4. The names are found from the code: K03 gives index 2. The carrier of a
// multi-point branch is offered only K01.
void TFrmBranch::FillQuickExhaustGrid(const QString &cyl, const QString &speed)
{
    const TCircuitPara *cp = GolbalCtrl ? &GolbalCtrl->CircuitPara : nullptr;
    if (!cp)
        return;
    const QSignalBlocker b(sgQuick2);
    clearColumns(sgQuick2, 4);
    QStringList offered = QuickExhaustOffered(cyl, speed);
    if (Case.BranchType == 2 && Case.UseCommonSet && Case.CurSelectNum == Case.UseCommonSetIndex)
        offered = {QStringLiteral("K01")};
    for (int r = 0; r < offered.size(); ++r) {
        const int k = offered[r].mid(2).toInt() - 1;
        const auto &q = cp->QuickExhausts[std::size_t(qBound(0, k, 4))];
        setCell(sgQuick2, r, 0, q.Name1);
        setCell(sgQuick2, r, 1, q.Name2);
        setCell(sgQuick2, r, 2, q.Name3);
        setCell(sgQuick2, r, 4, offered[r]);
    }
    if (cell(sgQuick2, sgQuick2->currentRow(), 0).isEmpty())
        sgQuick2->setCurrentCell(0, 0);
}

// Moves the tables to the rows of the record's codes: C04 is row 3, and an empty code gives -1,
// which the clamp turns into row 0. The rows are moved quietly, since the handlers would take this
// for a choice and clear the models.
void TFrmBranch::ShowCodeRows()
{
    const TWizRec &r = Case.Sel();
    const QString cyl = r.CYLINDER_CTG.Get(), speed = r.SPDCONT_CTG.Get();
    quietRow(sgCylinderType, qBound(0, cyl.mid(2).toInt() - 1, 5));
    FillSpeedControllerGrid(cyl);
    int speedRow = std::max(0, speed.mid(2).toInt() - 1);
    if (Case.BranchType == 2 && Case.UseCommonSet && Case.CurSelectNum == Case.UseCommonSetIndex)
        speedRow = 0;
    if (Case.UseCommonSet && Case.CurSelectNum >= Case.UseCommonSetIndex)
        speedRow = 0;
    // A cylinder on or after the common line has only one speed controller row, so its row is 0
    // whatever its code says.
    quietRow(sgSpeedCon2, speedRow);
    FillQuickExhaustGrid(cyl, speed);
    quietRow(sgQuick2, QuickExhaustRow(cyl, r.QUICK_CTG.Get()));
}

// ApplyCommonSegment changes the records first; tables, boxes, summary and picture are then built
// again from them. LastCommonSetIndex hands over the line that was common before, and the last row
// of the list means none.
bool TFrmBranch::SgLineNameListSelectCell(int row)
{
    ApplyCommonSegment(Case, row, SgLineNameList->rowCount() - 1, LastCommonSetIndex);
    FillCommonSpeedGrid();
    ResetCylinderGrids();
    ShowCylinderInputs();
    LayoutSummaryPanel();
    RedrawBranchCircuit();
    return true;
}

// A new kind of common speed controller makes the chosen models unfit, so they are removed both
// from the boxes and from the carrier's record. Without the common setting the row has no effect.
bool TFrmBranch::sgSpeedConCommSelectCell(int row)
{
    if (!Case.UseCommonSet)
        return true;
    Case.CommonSpeedId = row;
    for (QLineEdit *e : {EdtSpeedCommR, EdtSpeedCommL}) {
        e->clear();
        SetTag(e, 0);
    }
    TWizRec &k = Case.Carrier();
    k.SelectPubSPD_RID = k.SelectPubSPD_LID = 0;
    k.PubLOD_SPDCONT_R.Clear();
    k.PubLOD_SPDCONT_L.Clear();
    RedrawBranchCircuit();
    return true;
}

// The new valve code goes into the records of all the cylinders, as they share the valve. The
// valve and the manifold of the former family are dropped from the boxes and the common record.
void TFrmBranch::cboSolenoidChange()
{
    if (m_building)
        return;
    const QString code = GetValveCode();
    for (TWizRec &w : Case.Wiz)
        w.VALVE_CTG.Set(code);
    EdtManifold->clear();
    EdtSolenoidValue->clear();
    SetTag(EdtSolenoidValue, 0);
    Case.Pub.LOD_MANIHOLD.Clear();
    Case.Pub.LOD_VALVE.Clear();
    Case.Pub.SelectValveID = 0;
}

// Another row is another valve code, so the chosen valve and manifold go. StoreCommonInputs then
// notes the code in the case, and the valve symbol of the picture follows the row.
bool TFrmBranch::sgSolenoidSelectCell(int row)
{
    EdtManifold->clear();
    EdtSolenoidValue->clear();
    SetTag(EdtSolenoidValue, 0);
    Case.Pub.LOD_MANIHOLD.Clear();
    Case.Pub.LOD_VALVE.Clear();
    Case.Pub.SelectValveID = 0;
    StoreCommonInputs();
    DrawOptions.ValvePicture = ValvePictureFor(row, Case.Valve1, Case.Valve2, DrawOptions.ValvePicture);
    RedrawBranchCircuit();
    return true;
}

// A changed type clears the cylinder model unless KeepModels is set. The code is stored before the
// two other tables are filled, because what they offer depends on it, and before the inputs are
// loaded, because the open tubes depend on it too.
bool TFrmBranch::sgCylinderTypeSelectCell(int row)
{
    if (Case.CurSelectNum < 0)
        return true;
    TWizRec &r = Case.Sel();
    if (!EdtCyinder->text().trimmed().isEmpty() && !KeepModels) {
        EdtCyinder->clear();
        SetTag(EdtCyinder, 0);
        r.SelectCylinderID = 0;
        r.OLD_LOD_CYLINDER.Clear();
        r.LOD_CYLINDER.Clear();
    }
    r.CYLINDER_CTG.Set(QStringLiteral("C0%1").arg(row + 1));
    FillSpeedControllerGrid(r.CYLINDER_CTG.Get());
    FillQuickExhaustGrid(r.CYLINDER_CTG.Get(), r.SPDCONT_CTG.Get());
    ShowCylinderInputs();
    RedrawBranchCircuit();
    return true;
}

// Answers false for a blank row, which is one this cylinder type does not offer; the table then
// returns to the previous row. In a one-point branch with the common setting the choice has no
// effect.
bool TFrmBranch::sgSpeedCon2SelectCell(int row)
{
    if (Case.CurSelectNum < 0)
        return true;
    if (cell(sgSpeedCon2, row, 0).isEmpty())
        return false;
    if (Case.BranchType == 1 && Case.UseCommonSet)
        return true;
    TWizRec &r = Case.Sel();
    const bool carrier = Case.BranchType == 2 && Case.UseCommonSet && Case.CurSelectNum == Case.UseCommonSetIndex;
    if (!KeepModels) {
        if (!EdtSpeedConR->text().isEmpty()) {
            EdtSpeedConR->clear();
            SetTag(EdtSpeedConR, 0);
            r.SelectSPD_RID = 0;
            r.LOD_SPDCONT_R.Clear();
            if (carrier) {
                Case.Carrier().SelectPubSPD_RID = 0;
                Case.Carrier().PubLOD_SPDCONT_R.Clear();
            }
        }
        if (!EdtSpeedConL->text().isEmpty()) {
            EdtSpeedConL->clear();
            SetTag(EdtSpeedConL, 0);
            r.SelectSPD_LID = 0;
            r.LOD_SPDCONT_L.Clear();
            if (carrier) {
                Case.Carrier().SelectPubSPD_LID = 0;
                Case.Carrier().PubLOD_SPDCONT_L.Clear();
            }
        }
    }
    // A cylinder with speed controllers of its own stores the code in its record. The carrier
    // stores the row as the kind of the common controllers instead, and the cylinders after it
    // store nothing.
    if (Case.BranchType == 1 || !Case.UseCommonSet || Case.CurSelectNum < Case.UseCommonSetIndex) {
        r.SPDCONT_CTG.Set(QStringLiteral("S0%1").arg(row + 1));
        FillQuickExhaustGrid(r.CYLINDER_CTG.Get(), r.SPDCONT_CTG.Get());
        ShowCylinderInputs();
        RedrawBranchCircuit();
    } else if (carrier) {
        Case.CommonSpeedId = row;
        RedrawBranchCircuit();
    }
    return true;
}

// Refuses blank rows like the speed controller table. The code comes from the hidden column, as
// the visible row number does not tell which valve it is.
bool TFrmBranch::sgQuick2SelectCell(int row)
{
    if (Case.CurSelectNum < 0)
        return true;
    if (cell(sgQuick2, row, 0).isEmpty())
        return false;
    TWizRec &r = Case.Sel();
    if (!EdtQuickValue->text().isEmpty() && !KeepModels) {
        EdtQuickValue->clear();
        SetTag(EdtQuickValue, 0);
        r.SelectQuickID = 0;
        r.LOD_QUICK.Clear();
    }
    r.QUICK_CTG.Set(cell(sgQuick2, row, 4));
    ShowCylinderInputs();
    RedrawBranchCircuit();
    return true;
}

// ------------------------------------------------------------------- units

namespace {

// Ties an input box and its unit button to the parameter that gives their units. Several inputs
// share one parameter, such as the six openings on 360 and the three R lengths on 627. Binding,
// the unit scheme and the reset all go through the table below.
struct TInputBinding
{
    TSpeedButtonEx *TFrmBranch::*Button;
    QComboBox *TFrmBranch::*Box;
    int Para;
    int SchemeItem;  // 0: none
};

const TInputBinding kInputs[] = {
    {&TFrmBranch::SbOpeningQuick, &TFrmBranch::CmbOpeningQuick, 360, 0},
    {&TFrmBranch::SbOpeningR, &TFrmBranch::CmbOpeningR, 360, 0},
    {&TFrmBranch::SbOpeningL, &TFrmBranch::CmbOpeningL, 360, 0},
    {&TFrmBranch::SbOpeningCommR, &TFrmBranch::CmbOpeningCommR, 360, 0},
    {&TFrmBranch::SbOpeningCommL, &TFrmBranch::CmbOpeningCommL, 360, 0},
    {&TFrmBranch::SbOpeningSilencer, &TFrmBranch::CmbOpeningSilencer, 360, 0},
    {&TFrmBranch::sbStroke, &TFrmBranch::CmbStroke, 620, 1},
    {&TFrmBranch::SbPress, &TFrmBranch::CmbPress, 621, 2},
    {&TFrmBranch::sbLoadmass, &TFrmBranch::CmbLoadMass, 623, 3},
    {&TFrmBranch::sbLoadForce, &TFrmBranch::CmbLoadForce, 624, 4},
    {&TFrmBranch::SbMountionangle, &TFrmBranch::CmbMountionangle, 625, 5},
    {&TFrmBranch::SbFrictionfactor, &TFrmBranch::CmbFrictionfactorValue, 626, 6},
    {&TFrmBranch::SbAmbientTemp, &TFrmBranch::CmbAmbientTemp, 622, 7},
    {&TFrmBranch::SbLengthR, &TFrmBranch::CmbLengthR, 627, 8},
    {&TFrmBranch::sbConfLengthR, &TFrmBranch::CmbConfLengthR, 627, 8},
    {&TFrmBranch::SbPartLengthR, &TFrmBranch::CmbPartLengthR, 627, 8},
    {&TFrmBranch::SbLengthL, &TFrmBranch::CmbLengthL, 628, 9},
    {&TFrmBranch::SbConfLengthL, &TFrmBranch::CmbConfLengthL, 628, 9},
    {&TFrmBranch::SbPartLengthL, &TFrmBranch::CmbPartLengthL, 628, 9},
};

// The parameters of the ten result rows in the order of ResultButtons. Row k is also item 10 + k
// of the unit scheme.
const int kResultParas[] = {220, 230, 235, 240, 250, 260, 270, 280, 290, 300};

}  // namespace

// Binds first, then loads the stored choices and only then writes the captions, so that these name
// the units loaded. The widths are measured last, when the units are known.
void TFrmBranch::BindUnitButtons()
{
    TUnitManager *u = units();
    if (!u)
        return;
    for (const TInputBinding &b : kInputs)
        u->BindInputButton(b.Para, this->*b.Box, this->*b.Button);
    u->BindOutputButton(3026, EdtAirCycle, lan(), SbAirCycle);
    u->BindOutputButton(3027, EdtRequired, lan(), SbRequired);
    u->BindOutputButton(407, CushionPage->EdtEnergy, lan(), CushionPage->SbEnergy);
    u->BindOutputButton(408, CushionPage->EdtAllowable, lan(), CushionPage->SbAllowable);
    for (int k = 0; k < 10; ++k)
        u->BindOutputButton(kResultParas[k], ResultEdits[std::size_t(k)], lan(), ResultButtons[std::size_t(k)]);
    u->LoadUnitChoices(this);
    for (TSpeedButtonEx *b : std::initializer_list<TSpeedButtonEx *>{SbAirCycle, SbRequired, CushionPage->SbEnergy,
                                                                     CushionPage->SbAllowable})
        u->ShowUnitCaption(b, lan());
    for (TSpeedButtonEx *b : ResultButtons)
        u->ShowUnitCaption(b, lan());
    fitNumberRows();
}

// An item for which the scheme gives no category, leaving -1, keeps the default unit. When the
// scheme cannot answer at all the loop stops, and what has been bound up to then stays.
void TFrmBranch::BindUnitButtonsByScheme()
{
    TUnitManager *u = units();
    if (!u || !GolbalCtrl)
        return;
    // Every button first takes its parameter's default unit, so an item that
    // the scheme leaves out keeps a unit of its own parameter.
    BindUnitButtons();
    try {
        const int scheme = GolbalCtrl->DefaultSchemeID;
        for (const TInputBinding &b : kInputs) {
            if (b.SchemeItem == 0)
                continue;
            int category = -1, sub = -1;
            if (!GolbalCtrl->GetUnitCategory(scheme, 6, b.SchemeItem, category, sub))
                return;
            if (category >= 0)
                u->BindInputButtonTo(b.Para, category, this->*b.Button, this->*b.Box, sub);
        }
        for (int k = 0; k < 10; ++k) {
            int category = -1, sub = -1;
            if (!GolbalCtrl->GetUnitCategory(scheme, 6, 10 + k, category, sub))
                return;
            if (category >= 0)
                u->BindOutputButtonTo(kResultParas[k], category, lan(), ResultButtons[std::size_t(k)],
                                      ResultEdits[std::size_t(k)], sub);
        }
    } catch (const std::exception &) {
        // The scheme table could not be read: the default units stay.
    }
    fitNumberRows();
}

// Resetting changes the texts of the boxes. m_building keeps the handlers from storing these
// default values into a record.
void TFrmBranch::ResetUnitButtons()
{
    TUnitManager *u = units();
    if (!u)
        return;
    m_building = true;
    for (const TInputBinding &b : kInputs)
        u->ResetButton(this->*b.Button, lan());
    m_building = false;
}

// The units are kept for each cylinder separately, caption and index together. The common part has
// no such record, so nothing is stored while it is selected.
void TFrmBranch::StoreUnitChoices()
{
    if (Case.CurSelectNum < 0)
        return;
    const std::array<TSpeedButtonEx *, cuCount> buttons{SbLengthR, SbLengthL, SbPartLengthR, SbPartLengthL, sbStroke,
                                                       sbLoadmass, sbLoadForce, SbMountionangle, SbFrictionfactor};
    TButtonNameRec &rec = Case.ButtonName[std::size_t(Case.CurSelectNum)];
    for (int k = 0; k < cuCount; ++k) {
        rec.Caption[std::size_t(k)] = buttons[std::size_t(k)]->text().left(50);
        rec.ItemIndex[std::size_t(k)] = buttons[std::size_t(k)]->ItemIndex;
    }
}

// Puts the selected cylinder's units back on the buttons. The index is held within the units the
// parameter really has: 5 with three units becomes 2. A cylinder without a stored caption leaves
// the button's text as it is.
void TFrmBranch::ShowUnitChoices()
{
    if (Case.CurSelectNum < 0)
        return;
    const std::array<TSpeedButtonEx *, cuCount> buttons{SbLengthR, SbLengthL, SbPartLengthR, SbPartLengthL, sbStroke,
                                                       sbLoadmass, sbLoadForce, SbMountionangle, SbFrictionfactor};
    const TButtonNameRec &rec = Case.ButtonName[std::size_t(Case.CurSelectNum)];
    for (int k = 0; k < cuCount; ++k) {
        TSpeedButtonEx *b = buttons[std::size_t(k)];
        const int count = b->Para ? int(b->Para->Units.size()) : 0;
        if (count > 0)
            b->ItemIndex = qBound(0, rec.ItemIndex[std::size_t(k)], count - 1);
        if (!rec.Caption[std::size_t(k)].isEmpty())
            b->setText(rec.Caption[std::size_t(k)]);
        if (TUnitManager *u = units())
            u->FillChoices(b);
    }
}

// ---------------------------------------------------------- display panels

void TFrmBranch::LayoutSummaryPanel()
{
    int rows = 8;
    if (Case.BranchType == 1)
        rows = Case.UseCommonSet ? 4 : 6;
    SgDispCyl->setRowCount(rows);
    SgDispCyl->setColumnCount(Case.CylinderNum + 1 + 10);
    SgDispCyl->setColumnWidth(0, 100);
    for (int c = 1; c <= Case.CylinderNum; ++c)
        SgDispCyl->setColumnWidth(c, 176);
    for (int c = Case.CylinderNum + 1; c < SgDispCyl->columnCount(); ++c)
        SgDispCyl->setColumnHidden(c, true);
    for (int c = 1; c <= Case.CylinderNum; ++c)
        SgDispCyl->setColumnHidden(c, false);
    auto caption = [this](const char *n) {
        const QLabel *l = findChild<QLabel *>(QLatin1String(n));
        return l ? l->text() : QString();
    };
    setCell(SgDispCyl, 0, 0, caption("LblCyinder"));
    setCell(SgDispCyl, 1, 0, caption("LblQuickValue"));
    if (rows == 4) {
        setCell(SgDispCyl, 2, 0, caption("LblPipingR"));
        setCell(SgDispCyl, 3, 0, caption("LblPipingL"));
    } else {
        // With a common line the two speed rows hold common models in one column and the
        // cylinders' own in others, so their captions are left blank.
        const bool cover = Case.BranchType == 2 && Case.UseCommonSet;
        setCell(SgDispCyl, 2, 0, cover ? QString() : caption("LblSpeedR"));
        setCell(SgDispCyl, 3, 0, cover ? QString() : caption("LblSpeedL"));
        setCell(SgDispCyl, 4, 0, caption("LblPipingR"));
        setCell(SgDispCyl, 5, 0, caption("LblPipingL"));
        if (rows == 8) {
            setCell(SgDispCyl, 6, 0, caption("LblPartR"));
            setCell(SgDispCyl, 7, 0, caption("LblPartL"));
        }
    }
    // The captions' column as wide as its longest caption in this language.
    const QFontMetrics fm(SgDispCyl->font());
    int captions = 100;
    for (int r = 0; r < rows; ++r)
        captions = std::max(captions, fm.horizontalAdvance(cell(SgDispCyl, r, 0)) + 12);
    SgDispCyl->setColumnWidth(0, captions);
    FillCylinderSummary();
    ShowCommonSummary();
}

// Fills the table from the records, not from the boxes, so it shows all the cylinders as they were
// last stored.
void TFrmBranch::FillCylinderSummary()
{
    const int rows = SgDispCyl->rowCount();
    TUnitManager *u = units();
    // Formats a base value in mm in the unit that this cylinder was given, which can differ from
    // the unit now on the button. Without the parameter's units the plain number is shown.
    auto length = [&](int para, int unitIndex, double base) {
        const TSinglePara *p = u ? u->FindPara(para) : nullptr;
        if (!p || p->Units.empty())
            return FloatToStr(base);
        return u->FormatValue(p->Units[std::size_t(qBound(0, unitIndex, int(p->Units.size()) - 1))], base);
    };
    for (int i = 0; i < Case.CylinderNum; ++i) {
        const TWizRec &w = Case.Wiz[std::size_t(i)];
        const TButtonNameRec &b = Case.ButtonName[std::size_t(i)];
        const int c = i + 1;
        for (int r = 0; r < rows; ++r)
            setCell(SgDispCyl, r, c, QString());
        setCell(SgDispCyl, 0, c, w.LOD_CYLINDER.Get());
        setCell(SgDispCyl, 1, c, w.LOD_QUICK.Get());
        const QString lr = length(627, b.ItemIndex[cuLengthR], w.LENGTH_R * 1000) + QLatin1Char(' ') + b.Caption[cuLengthR];
        const QString ll = length(628, b.ItemIndex[cuLengthL], w.LENGTH_L * 1000) + QLatin1Char(' ') + b.Caption[cuLengthL];
        auto tubeCell = [&](int r, const QString &nm, const QString &len) {
            setCell(SgDispCyl, r, c, nm.isEmpty() ? QString() : nm + QStringLiteral("  ") + len);
        };
        if (rows == 4) {
            tubeCell(2, w.LOD_TUBE.Get(), lr);
            tubeCell(3, w.LOD_TUBE2.Get(), ll);
            continue;
        }
        // The carrier's column shows the common models, which stand in its Pub fields.
        const bool carrier = Case.BranchType == 2 && Case.UseCommonSet && i == Case.UseCommonSetIndex;
        setCell(SgDispCyl, 2, c, carrier ? w.PubLOD_SPDCONT_R.Get() : w.LOD_SPDCONT_R.Get());
        setCell(SgDispCyl, 3, c, carrier ? w.PubLOD_SPDCONT_L.Get() : w.LOD_SPDCONT_L.Get());
        tubeCell(4, w.LOD_TUBE.Get(), lr);
        tubeCell(5, w.LOD_TUBE2.Get(), ll);
        if (rows == 8) {
            tubeCell(6, w.PubLOD_TUBE.Get(),
                     length(627, b.ItemIndex[cuPartLengthR], w.PubLENGTH_R * 1000) + QLatin1Char(' ') + b.Caption[cuPartLengthR]);
            tubeCell(7, w.PubLOD_TUBE2.Get(),
                     length(628, b.ItemIndex[cuPartLengthL], w.PubLENGTH_L * 1000) + QLatin1Char(' ') + b.Caption[cuPartLengthL]);
        }
    }
}

// Reads the boxes of the common part directly. A tube without a model leaves its line empty, so no
// lone length is shown.
void TFrmBranch::ShowCommonSummary()
{
    EdtCommSilencer_Disp->setText(EdtSilencer->text());
    EdtCommSolenoidValue_Disp->setText(EdtSolenoidValue->text());
    EdtPress_Disp->setText(CmbPress->currentText() + QLatin1Char(' ') + SbPress->text());
    EdtAmbientTemp_Disp->setText(CmbAmbientTemp->currentText() + QLatin1Char(' ') + SbAmbientTemp->text());
    EdtSpeedCommR_Disp->setText(EdtSpeedCommR->text());
    EdtSpeedCommL_Disp->setText(EdtSpeedCommL->text());
    EdtConR_Disp->setText(EdtConfR->text().isEmpty() ? QString() : EdtConfR->text() + QStringLiteral("  ") + CmbConfLengthR->currentText() + QLatin1Char(' ') + sbConfLengthR->text());
    EdtConL_Disp->setText(EdtConfL->text().isEmpty() ? QString() : EdtConfL->text() + QStringLiteral("  ") + CmbConfLengthL->currentText() + QLatin1Char(' ') + SbConfLengthL->text());
}

// ===========================================================================
// Model picks
// ===========================================================================

void TFrmBranch::SbCylinderClick(QToolButton *sender)
{
    const int t = GetTag(sender);
    Case.CurSelectComponent = t;
    Case.CurSelectComponent1 = t;
    RedrawBranchCircuit();
    const int i = Case.CurSelectNum;
    const bool common = i < 0;
    TWizRec &r = Case.Sel();
    TWizRec &k = Case.Carrier();
    auto picker = std::make_unique<TFrmCommFittings>(this);
    // The common and partial tubes have tags of their own, for the red mark and for storing, but
    // are picked from the same lists as the cylinder's tubes.
    const int kind = t == 9 ? pkTubeR : (t == 10 ? pkTubeL : t);
    picker->ComponentKind = kind;
    picker->CylinderCode = common ? QString() : r.CYLINDER_CTG.Get();
    picker->QuickExhaustCode = common ? QString() : r.QUICK_CTG.Get();
    picker->SpeedControllerCode = (Case.UseCommonSet && common) ? k.SPDCONT_CTG.Get() : r.SPDCONT_CTG.Get();
    picker->ValveCode = GetValveCode();
    picker->PushPull = !common && r.PUSH_PULL;
    picker->UseSpeedControllerFilters = false;
    picker->ManifoldId = -1;
    const int ci = std::max(0, i);
    const TBranchIndexRec &x = Case.Index;
    // The present model and the connection remembered from the last pick are passed on so that the
    // picker can start from them. Tags 9 and 10 serve two buttons each, so the sender decides
    // between the common and the partial tube.
    int current = 0, connection = -1;
    const QString nm = sender->objectName();
    switch (t) {
    case 0: current = r.SelectCylinderID; connection = x.CYLINDER_IND[std::size_t(ci)]; break;
    case 1: current = Case.Pub.SelectValveID; connection = x.SelectValve_IND; break;
    case 3: current = Case.Pub.SelectSilenserID; connection = x.SILENCER_IND; break;
    case 4: current = r.SelectTubeID; connection = x.PipingR_IND[std::size_t(ci)]; break;
    case 5: current = r.SelectTubeID2; connection = x.PipingL_IND[std::size_t(ci)]; break;
    case 9: current = sender == SbConfR ? GetTag(EdtConfR) : r.SelectPubTubeID;
            connection = sender == SbConfR ? x.ConPipingR_IND : x.PipingB_IND[std::size_t(ci)]; break;
    case 10: current = sender == SbConfL ? GetTag(EdtConfL) : r.SelectPubTubeID2;
             connection = sender == SbConfL ? x.ConPipingL_IND : x.PipingT_IND[std::size_t(ci)]; break;
    case 6: current = r.SelectQuickID; connection = x.SelectQuick_IND[std::size_t(ci)]; break;
    case 7: {
        const bool toCommon = Case.UseCommonSet && (Case.BranchType == 1 || i >= Case.UseCommonSetIndex);
        current = toCommon ? k.SelectPubSPD_RID : r.SelectSPD_RID;
        connection = nm == QLatin1String("SbSpeedCommR") ? x.ConSpeedR_IND : x.SpeedR_IND[std::size_t(ci)];
        break;
    }
    case 8: {
        const bool toCommon = Case.UseCommonSet && (Case.BranchType == 1 || i >= Case.UseCommonSetIndex);
        current = toCommon ? k.SelectPubSPD_LID : r.SelectSPD_LID;
        connection = nm == QLatin1String("SbSpeedCommL") ? x.ConSpeedL_IND : x.SpeedL_IND[std::size_t(ci)];
        break;
    }
    default: break;
    }
    picker->CurrentModelId = current;
    picker->ConnectionTypeIndex = connection;
    // Without a list to show, the dialog is not run and nothing is changed.
    if (!picker->LoadModelList()) {
        nbBranchPageChanged();
        return;
    }
    picker->exec();
    if (picker->Accepted) {
        // The name is taken from the selected row; when there is no such cell the picker's own
        // name for the choice is used.
        const int row = picker->sgModelNo->currentRow();
        const QString chosen = row >= 0 && picker->sgModelNo->item(row, 0) ? picker->sgModelNo->item(row, 0)->text()
                                                                           : picker->ChosenModelName;
        ApplyPickedModel(sender, chosen, picker->ChosenModelId(),
                         picker->cboSolJoinStyle ? picker->cboSolJoinStyle->currentIndex() : -1,
                         picker->OpenSwitch == 1);
    }
    FillCylinderSummary();
    StoreCylinderInputs();
    picker.reset();
    // With this member cleared, the next leaving of a button can take the red mark away again.
    Case.CurSelectComponent1 = -1;
    nbBranchPageChanged();
}

// Writes a chosen model to the boxes and the records and remembers the connection for the next
// pick. Box, id and name are set together, because StoreCylinderInputs at the end copies the boxes
// into the record once more.
void TFrmBranch::ApplyPickedModel(QToolButton *sender, const QString &nm, int id, int connection, bool adjustable)
{
    const int t = GetTag(sender);
    const int i = Case.CurSelectNum;
    // Slot 10 of FirstClick is for the common part, behind those of the cylinders, so its first
    // pick is counted apart from theirs.
    const std::size_t k = std::size_t(i < 0 ? 10 : i);
    const std::size_t ci = std::size_t(std::max(0, i));
    TWizRec &r = Case.Sel();
    TWizRec &K = Case.Carrier();
    TBranchIndexRec &x = Case.Index;
    auto set = [](QLineEdit *e, const QString &text, int tag) {
        e->setText(text);
        SetTag(e, tag);
    };
    // In a one-point branch the common models have buttons of their own, so the cylinder's buttons
    // never write to the carrier there. In a multi-point branch the position of the cylinder
    // decides.
    const bool toCommon = Case.UseCommonSet && (Case.BranchType == 1 ? false : i >= Case.UseCommonSetIndex);
    switch (t) {
    case 0: {
        SetTag(EdtCyinder, id);
        QString series, catalogueName;
        if (GolbalCtrl)
            GolbalCtrl->GetCylinderNameAndSeries(id, series, catalogueName);
        if (catalogueName.isEmpty())
            catalogueName = nm;
        // The catalogue name may have an open place for the stroke. The filled name goes to the
        // box and to LOD_CYLINDER, the unfilled one to OLD_LOD_CYLINDER, so that a later change of
        // stroke can fill it again.
        const QString model = FillModelTemplate(catalogueName, QStringLiteral("[]"), FloatToStr(std::round(sbStroke->CurNum)));
        EdtCyinder->setText(model);
        r.SelectCylinderID = id;
        r.OLD_LOD_CYLINDER.Set(catalogueName);
        r.LOD_CYLINDER.Set(model);
        r.SelectCylSeries.Set(series);
        x.CYLINDER_IND[ci] = connection;
        break;
    }
    case 1: {
        SetTag(EdtSolenoidValue, id);
        QString manifold, valve = nm;
        // Only the valve families at positions 2 and 3 of the list have a manifold; for the others
        // its box is emptied.
        if (GolbalCtrl && cboSolenoid->currentIndex() >= 2)
            GolbalCtrl->GetValveManifoldName(id, manifold);
        EdtManifold->setText(manifold);
        // A silencer area other than 0 means that the valve brings its own silencer. A silencer
        // chosen earlier is then removed from box and record, and its inputs are closed.
        // CheckCommonInputs and ShowNextInputPage look at the closed box and ask for none.
        const double area = GolbalCtrl ? GolbalCtrl->GetValveSilencerArea(id) : 0.0;
        SbSilencer->setEnabled(area == 0);
        if (area != 0) {
            EdtSilencer->clear();
            SetTag(EdtSilencer, 0);
            Case.Pub.SelectSilenserID = 0;
            Case.Pub.LOD_SILENCER.Clear();
            EdtSilencer->setEnabled(false);
            CmbOpeningSilencer->setEnabled(false);
            SbOpeningSilencer->setEnabled(false);
        } else {
            EdtSilencer->setEnabled(true);
        }
        if (GolbalCtrl)
            GolbalCtrl->GetValveName(id, valve);
        EdtSolenoidValue->setText(valve);
        Case.Pub.LOD_MANIHOLD.Set(EdtManifold->text());
        Case.Pub.LOD_VALVE.Set(valve);
        Case.Pub.SelectValveID = id;
        x.SelectValve_IND = connection;
        ShowCommonSummary();
        break;
    }
    case 3:
        set(EdtSilencer, nm, id);
        // The opening is offered for adjustable silencers only.
        CmbOpeningSilencer->setEnabled(adjustable);
        SbOpeningSilencer->setEnabled(adjustable);
        if (adjustable && SbOpeningSilencer->Para && units())
            units()->ResetButton(SbOpeningSilencer, lan());
        LblSilencerOpening->setEnabled(adjustable);
        Case.Pub.SelectSilenserID = id;
        Case.Pub.LOD_SILENCER.Set(nm);
        x.SILENCER_IND = connection;
        StoreCommonInputs();
        ShowCommonSummary();
        break;
    case 4:
    case 5:
    case 9:
    case 10:
        // The first tube picked is put into every tube box that is open: both common ones, or the
        // cylinder's own and its partial ones. That saves picking the same tube several times. The
        // flag is then cleared, and later picks change only the box whose button was used.
        if (Case.FirstClick[k].FirstClickPip) {
            if (sender == SbConfR || sender == SbConfL) {
                if (EdtConfR->isEnabledTo(this)) {
                    set(EdtConfR, nm, id);
                    Case.Pub.TUBER_ID = id;
                }
                if (EdtConfL->isEnabledTo(this)) {
                    set(EdtConfL, nm, id);
                    Case.Pub.TUBEL_ID = id;
                }
            } else {
                if (!PlIndividualSpeed->isHidden()) {
                    if (EdtPartR->isEnabledTo(this)) {
                        set(EdtPartR, nm, id);
                        r.SelectPubTubeID = id;
                        r.PubLOD_TUBE.Set(nm);
                    }
                    if (EdtPartL->isEnabledTo(this)) {
                        set(EdtPartL, nm, id);
                        r.SelectPubTubeID2 = id;
                        r.PubLOD_TUBE2.Set(nm);
                    }
                }
                if (EdtPipingR->isEnabledTo(this)) {
                    set(EdtPipingR, nm, id);
                    r.SelectTubeID = id;
                    r.LOD_TUBE.Set(nm);
                }
                if (EdtPipingL->isEnabledTo(this)) {
                    set(EdtPipingL, nm, id);
                    r.SelectTubeID2 = id;
                    r.LOD_TUBE2.Set(nm);
                }
            }
            Case.FirstClick[k].FirstClickPip = false;
        } else if (sender == SbConfR) {
            set(EdtConfR, nm, id);
            Case.Pub.TUBER_ID = id;
        } else if (sender == SbConfL) {
            set(EdtConfL, nm, id);
            Case.Pub.TUBEL_ID = id;
        } else if (sender == SbPartR) {
            set(EdtPartR, nm, id);
            r.SelectPubTubeID = id;
            r.PubLOD_TUBE.Set(nm);
        } else if (sender == SbPartL) {
            set(EdtPartL, nm, id);
            r.SelectPubTubeID2 = id;
            r.PubLOD_TUBE2.Set(nm);
        } else if (sender == SbConPipingR) {
            set(EdtPipingR, nm, id);
            r.SelectTubeID = id;
            r.LOD_TUBE.Set(nm);
        } else if (sender == SbConPipingL) {
            set(EdtPipingL, nm, id);
            r.SelectTubeID2 = id;
            r.LOD_TUBE2.Set(nm);
        }
        ShowCommonSummary();
        break;
    case 6:
        set(EdtQuickValue, nm, id);
        x.SelectQuick_IND[ci] = connection;
        r.SelectQuickID = id;
        r.LOD_QUICK.Set(nm);
        break;
    case 7:
    case 8: {
        const bool right = t == 7;
        const bool commonButton = sender == SbSpeedCommR || sender == SbSpeedCommL;
        // Writes one side of the common speed controllers into the carrier's record, R for true
        // and L for false.
        auto toCarrier = [&](bool side, const QString &text, int tag) {
            if (side)
                K.SelectPubSPD_RID = tag;
            else
                K.SelectPubSPD_LID = tag;
            (side ? K.PubLOD_SPDCONT_R : K.PubLOD_SPDCONT_L).Set(text);
        };
        // Chooses the place for one side: the common boxes and the carrier for a common button,
        // otherwise the cylinder's box with either the carrier's record or its own behind it.
        auto put = [&](bool side, const QString &text, int tag) {
            if (commonButton && Case.BranchType == 1) {
                set(side ? EdtSpeedCommR : EdtSpeedCommL, text, tag);
                toCarrier(side, text, tag);
            } else {
                set(side ? EdtSpeedConR : EdtSpeedConL, text, tag);
                if (toCommon) {
                    toCarrier(side, text, tag);
                } else {
                    if (side)
                        r.SelectSPD_RID = tag;
                    else
                        r.SelectSPD_LID = tag;
                    (side ? r.LOD_SPDCONT_R : r.LOD_SPDCONT_L).Set(text);
                }
            }
        };
        // As with the tubes, the first speed controller picked goes to both sides as far as they
        // are open, and later picks to one side only.
        if (Case.FirstClick[k].FirstClickSpeed) {
            if (commonButton && Case.BranchType == 1) {
                x.ConSpeedR_IND = connection;
                x.ConPipingL_IND = connection;
                if (EdtSpeedCommR->isEnabledTo(this))
                    put(true, nm, id);
                if (EdtSpeedCommL->isEnabledTo(this))
                    put(false, nm, id);
            } else {
                x.SpeedR_IND[ci] = connection;
                x.SpeedL_IND[ci] = connection;
                if (EdtSpeedConR->isEnabledTo(this))
                    put(true, nm, id);
                if (EdtSpeedConL->isEnabledTo(this))
                    put(false, nm, id);
            }
            Case.FirstClick[k].FirstClickSpeed = false;
        } else {
            if (commonButton && Case.BranchType == 1)
                (right ? x.ConPipingR_IND : x.ConPipingL_IND) = connection;
            else
                (right ? x.PipingR_IND : x.PipingL_IND)[ci] = connection;
            put(right, nm, id);
        }
        ShowCommonSummary();
        break;
    }
    default:
        break;
    }
    // Stored before the summary is filled, which reads the records, and before the picture is
    // drawn.
    StoreCylinderInputs();
    FillCylinderSummary();
    RedrawBranchCircuit();
}

// ===========================================================================
// Picture
// ===========================================================================

int TFrmBranch::CircuitWidth() const { return Case.CylinderNum * kColumnWidth + 92; }

// Shows Picture at its drawn size and lays the frame over the selected region. The frame is moved
// by the picture's own offset, 20 to the right and 20 up. The hosts get the width of the picture
// plus a margin, at least 500, so that their boxes scroll when needed. fitResultPage then scales
// it again if the result page is open.
void TFrmBranch::showPicture()
{
    ShowPicture(imaBranchCircuit, Picture);
    imaBranchCircuit->resize(Picture.size());
    m_shownScale = QSizeF(1.0, 1.0);
    const QRect r = SelectionRegion(Case);
    ImaLockPos->setGeometry(r.left() + 20, r.top() - 30 + 10, r.width(), r.height());
    for (QFrame *host : {Plinput, PlComplete, PlCommonResult, PlIndividualReslut})
        host->resize(std::max(Picture.width() + 40, 500), 440);
    if (PlResultArea)
        PlResultArea->resize(std::max(Picture.width() + 200, 900), 740);
    fitResultPage();
}

// Works only when the result page is open and holds the picture, because the room is measured
// there. Calls from other pages return at once.
void TFrmBranch::fitResultPage()
{
    if (PageIndex() != pgCommonResult || imaBranchCircuit->parentWidget() != PlCommonResult || Picture.isNull())
        return;
    // The picture stands at x 20 (its top 20 rows above the edge), the
    // label column and the cylinders' result columns under it; together
    // they grow across into the box's width (a scroll bar's room kept) and
    // the picture down into the height the columns leave. The growth sets
    // in with the window's extra width, so the program's size shows the
    // page as drawn.
    const int n = std::clamp(Case.CylinderNum, 1, kBranchMaxCylinders);
    const int labels = 154;  // the label column right of x 20
    const int listHeight = TListPanel::kRows * TListPanel::kRowHeight + 2;
    const int drawnWidth = std::max(Picture.width(), labels + n * kColumnWidth);
    const int drawnHeight = kBranchPictureHeight - 20;
    const QRect box = ScbCommonResult->contentsRect();
    const QSize room(box.width() - ScbCommonResult->verticalScrollBar()->sizeHint().width() - 30,
                     box.height() - listHeight - 24);
    // At a width of 1012 the limit is 1.0 and nothing grows; at 1112 it is 1.5, and from 1212 on
    // it stays at 2.0.
    const double most = std::min(2.0, 1.0 + std::max(0, width() - 1012) / 200.0);
    const QSizeF scale = GrowthInto(QSize(drawnWidth, drawnHeight), room, most);
    const double sx = scale.width(), sy = scale.height();
    const QImage shown = ScaledPicture(Picture, scale);
    ShowPicture(imaBranchCircuit, shown);
    imaBranchCircuit->resize(shown.size());
    m_shownScale = scale;
    const int top = int(std::lround(20 * sy));
    imaBranchCircuit->move(20, -top);
    // The frame goes through the same scale as the picture and is then moved by the picture's new
    // offset, so it still covers the selected column.
    const QRectF r = QTransform::fromScale(sx, sy).mapRect(QRectF(SelectionRegion(Case)));
    ImaLockPos->setGeometry(QRectF(r.left() + 20, r.top() - top, r.width(), r.height()).toAlignedRect());
    const int pictureBottom = shown.height() - top;
    PlCommonResult->resize(std::max(shown.width() + 40, 500), pictureBottom + 10);
    const int listTop = pictureBottom + 20;
    // Turns a drawn x into a place on the page. A column's width is the distance between two such
    // places and not a scaled 176, so neighbouring columns meet without gaps from rounding. At a
    // scale of 1.5 the first column starts at 20 + 231 = 251 and the second at 20 + 495 = 515,
    // which makes the first 264 wide.
    auto across = [sx](int x) { return 20 + int(std::lround(x * sx)); };
    PlLeft->setGeometry(0, listTop, across(labels), listHeight);
    for (QLabel *l : PlLeft->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        l->resize(PlLeft->width(), l->height());
    for (int k = 0; k < kBranchMaxCylinders; ++k)
        if (TListPanel *p = ResultPanels[std::size_t(k)]) {
            const int left = across(labels + k * kColumnWidth);
            p->Panel->move(left, listTop);
            p->SetWidth(across(labels + (k + 1) * kColumnWidth) - left);
        }
    // Grown, the area ends with its columns so that the box need not scroll.
    const bool grown = sx > 1.0;
    PlResultArea->resize(grown ? across(drawnWidth) + 10 : std::max(Picture.width() + 200, 900),
                         listTop + listHeight + (grown ? 4 : 28));
}

// The way to bring the picture up to date after a change of the case, the selection or the marked
// part. The tint is painted into Picture itself, so it has to be drawn anew each time, and whoever
// needs it without tint must draw or clean a copy.
void TFrmBranch::RedrawBranchCircuit()
{
    Picture = DrawBranchCircuit(Case, Symbols, DrawOptions);
    HighlightRegion(Picture, Case);
    showPicture();
}

// Selects what was clicked in the picture. A place that belongs to nothing (100) is ignored, and
// on the result pages the common part is too, as these show cylinders. Leaving the common values
// for a cylinder needs complete common inputs, as with the buttons above the picture.
void TFrmBranch::imaBranchCircuitMouseDown(QPoint at)
{
    const int page = PageIndex();
    if (page == pgComplete)
        return;
    // The picture may be shown scaled: the click in its drawn pixels.
    const int r = HitTestCircuit(Case.BranchType, Case.CylinderNum, int(at.x() / m_shownScale.width()),
                                 int(at.y() / m_shownScale.height()));
    if (r == 100)
        return;
    if ((page == pgIndividual || page == pgCommonResult) && r == -1)
        return;
    if (page == pgInput && SubPageIndex() == spCommon2 && r >= 0 && !CheckCommonInputs()) {
        RedrawBranchCircuit();
        SyncCylinderButtons();
        return;
    }
    Case.CurSelectNum = r;
    if (r >= 0)
        Case.LastCylNum = r;
    SyncCylinderButtons();
    ShowSelectedCylinder();
}

// Runs when the mouse enters a pick button: the button's hint goes to the main window and its part
// turns red in the picture. CurSelectComponent1 is not set, so leaving the button removes the
// mark.
void TFrmBranch::SbConfRMouseMove(QToolButton *button)
{
    if (FrmMainShell)
        FrmMainShell->setStatusTip(button->toolTip());
    Case.CurSelectComponent = GetTag(button);
    RedrawBranchCircuit();
}

// Copies the dragged cylinder's settings to the cylinder it was dropped on, after asking. Dropping
// it on itself, on the common part or beside the columns does nothing.
void TFrmBranch::DropCylinderColumn(int x, int y)
{
    // The picture lies 20 pixels right of and 20 above Plinput's origin.
    const int d = HitTestCircuit(Case.BranchType, Case.CylinderNum, x - 20, y + 20);
    if (d == 100 || d == -1 || d == Case.CurSelectNum || Case.CurSelectNum < 0)
        return;
    const QString text = MessageText(QStringLiteral("MSG0058")).arg(d + 1);
    if (ShowMessageText(text, mtWarning, mbYesNo) != mrYes)
        return;
    // The target comes first and the source second. The target then becomes the selected cylinder,
    // so the boxes show what was copied.
    CopyCylinderSettings(Case, d, Case.CurSelectNum);
    Case.CurSelectNum = d;
    Case.LastCylNum = d;
    ResetCommonSpeedCodes(Case);
    FillCylinderSummary();
    RedrawBranchCircuit();
    SyncCylinderButtons();
    SelectInputSubPage();
    ShowCylinderInputs();
    ScrollSelectionIntoView();
}

// The floating picture is made once and used again; later calls only hide it and set its owner. It
// is shown at 50 / 255, about a fifth of full opacity. The drop arrives in screen coordinates and
// is turned into those of Plinput.
void TFrmBranch::CreateDragPicture()
{
    if (!DragPicture) {
        DragPicture = new TFrmImage(this);
        DragPicture->setWindowOpacity(50.0 / 255.0);
        DragPicture->OnDrop = [this](const QPoint &screenPoint) {
            Guard([&] {
                const QPoint p = Plinput->mapFromGlobal(screenPoint);
                DropCylinderColumn(p.x(), p.y());
            });
        };
    }
    DragPicture->OwnerName = objectName();
    DragPicture->hide();
}

// The region is moved by the picture's offset in its host. Half its width is asked for as margin
// on both sides of its centre, so that the whole column comes into view and not just its middle.
void TFrmBranch::ScrollSelectionIntoView()
{
    QScrollArea *area = PageIndex() == pgIndividual ? ScbIndividualReslut : Scbinput;
    const QRect r = SelectionRegion(Case).translated(20, -20);
    area->ensureVisible(r.center().x(), std::max(0, r.center().y()), r.width() / 2, 10);
}

// ===========================================================================
// Cylinders
// ===========================================================================

void TFrmBranch::afterCountChange()
{
    EnableCylinderButtons();
    ShowResultColumns();
    ArrangeCurrentPage();
    LayoutSummaryPanel();
    ShowCylinderInputs();
    RedrawBranchCircuit();
    SyncCylinderButtons();
}

// AskCopyPairs takes the place of the dialog when it is set. A cancelled dialog leaves the list
// empty, and CopyCylinders then does nothing.
void TFrmBranch::BtnCopy_InputClick()
{
    QList<QPair<int, int>> pairs;
    if (AskCopyPairs) {
        pairs = AskCopyPairs(Case.CylinderNum);
    } else {
        auto dialog = std::make_unique<TFrmManifoldCopy>(this);
        dialog->SetStationCount(Case.CylinderNum);
        if (dialog->exec() == QDialog::Accepted)
            pairs = dialog->CopyPairs(Case.CylinderNum);
    }
    CopyCylinders(pairs);
    nbBranchPageChanged();
}

// The pairs are (source, target) and are carried out in their order, so a cylinder filled by one
// pair can be the source of a later one. A pair that names a cylinder beyond the count is passed
// over.
void TFrmBranch::CopyCylinders(const QList<QPair<int, int>> &pairs)
{
    if (pairs.isEmpty())
        return;
    for (const auto &[source, target] : pairs)
        if (target < Case.CylinderNum && source < Case.CylinderNum)
            CopyCylinderSettings(Case, target, source);
    ResetCommonSpeedCodes(Case);
    FillCylinderSummary();
    Case.CurSelectComponent = -1;
    RedrawBranchCircuit();
    ShowCylinderInputs();
}

// A cancelled dialog leaves the count as it was, and AddCylinderCount then returns at once.
void TFrmBranch::BtnAdd_InputClick()
{
    int count = Case.CylinderNum;
    if (AskCylinderCount) {
        count = AskCylinderCount(Case.CylinderNum);
    } else {
        auto dialog = std::make_unique<TFrmInputNum>(this);
        dialog->CreateScreenOnOk = false;
        dialog->TextVariant = 1;
        dialog->SetLimits(Case.CylinderNum, kBranchMaxCylinders, Case.CylinderNum);
        if (dialog->exec() == QDialog::Accepted)
            count = dialog->speNum->value();
    }
    AddCylinderCount(count);
    nbBranchPageChanged();
}

// Raises the count up to the maximum; a smaller or equal count changes nothing. In a multi-point
// branch the list of lines grows with the cylinders, so it is filled again and its row set once
// more.
void TFrmBranch::AddCylinderCount(int count)
{
    count = std::min(count, kBranchMaxCylinders);
    if (count <= Case.CylinderNum)
        return;
    AddCylinders(Case, count - Case.CylinderNum);
    if (Case.BranchType == 2) {
        // The selection is kept over ApplyCommonSegment and put back. The row is the common line
        // or, without one, the new last row, whose number has changed with the count.
        const int saved = Case.CurSelectNum;
        FillLineNameList();
        const int row = Case.UseCommonSet ? Case.UseCommonSetIndex : SgLineNameList->rowCount() - 1;
        quietRow(SgLineNameList, row);
        ApplyCommonSegment(Case, row, SgLineNameList->rowCount() - 1, LastCommonSetIndex);
        Case.CurSelectNum = saved;
    }
    afterCountChange();
}

// At least the minimum number of cylinders stays, and the common part cannot be deleted.
void TFrmBranch::BtnDel_InputClick()
{
    if (Case.CylinderNum <= kBranchMinCylinders || Case.CurSelectNum < 0)
        return;
    DeleteSelectedCylinder();
    ResetCommonSpeedCodes(Case);
    EnableCylinderButtons();
    ShowResultColumns();
    SelectInputSubPage();
}

// Removes the selected cylinder after asking and chooses what is selected next. The number in the
// question is counted from 1.
void TFrmBranch::DeleteSelectedCylinder()
{
    const int s = Case.CurSelectNum;
    if (ShowMessageText(MessageText(QStringLiteral("MSG0057")).arg(s + 1), mtConfirmation, mbYesNo) != mrYes)
        return;
    if (!DeleteCylinderRecord(Case, s))
        return;
    // Deleting the last of four cylinders, s = 3, leaves a count of 3, so the selection moves to
    // index 2. Otherwise the index stays and now means the cylinder that moved up.
    if (s >= Case.CylinderNum)
        Case.CurSelectNum = s - 1;
    Case.LastCylNum = Case.CurSelectNum;
    if (Case.BranchType == 2) {
        FillLineNameList();
        // The last row, no common setting, is the start value. When a cylinder before the common
        // line is removed, that line moves up by one. When the carrier itself goes, the row stays
        // last and the speed codes from there on become S01. When a later cylinder goes, the line
        // keeps its index as long as the shorter list has it.
        int row = SgLineNameList->rowCount() - 1;
        if (Case.UseCommonSet && Case.CurSelectNum < Case.UseCommonSetIndex) {
            Case.CurSelectNum = Case.UseCommonSetIndex - 1;
            row = Case.UseCommonSetIndex - 1;
        } else if (Case.UseCommonSet && Case.CurSelectNum == Case.UseCommonSetIndex) {
            for (int i = s; i < Case.CylinderNum; ++i)
                Case.Wiz[std::size_t(i)].SPDCONT_CTG.Set(QStringLiteral("S01"));
        } else if (Case.UseCommonSet) {
            Case.CurSelectNum = Case.UseCommonSetIndex;
            row = std::min(Case.UseCommonSetIndex, SgLineNameList->rowCount() - 1);
        }
        quietRow(SgLineNameList, std::max(0, row));
        ApplyCommonSegment(Case, std::max(0, row), SgLineNameList->rowCount() - 1, LastCommonSetIndex);
    }
    // The cases above set the selection from the common line, so it is brought back into the range
    // of the cylinders that remain before the screen is refreshed.
    Case.CurSelectNum = qBound(-1, Case.CurSelectNum, Case.CylinderNum - 1);
    afterCountChange();
}

// The columns of cylinders that are not in the circuit are hidden and not deleted, so a later
// larger count can show them again. The last column in use gets the right-hand shape.
void TFrmBranch::ShowResultColumns()
{
    for (int k = 0; k < kBranchMaxCylinders; ++k) {
        if (TListPanel *p = ResultPanels[std::size_t(k)]) {
            p->Panel->setVisible(k < Case.CylinderNum);
            p->SetRightShape(k == Case.CylinderNum - 1);
        }
    }
}

// ===========================================================================
// Calculation and results
// ===========================================================================

bool TFrmBranch::CheckCommonInputs()
{
    auto filled = [](QWidget *w) {
        if (auto *e = qobject_cast<QLineEdit *>(w))
            return !e->text().isEmpty();
        if (auto *c = qobject_cast<QComboBox *>(w))
            return !c->currentText().isEmpty();
        return true;
    };
    QList<QWidget *> need{EdtSolenoidValue, CmbPress, CmbAmbientTemp};
    // A valve with its own silencer needs none.
    if (EdtSilencer->isEnabledTo(this))
        need << EdtSilencer;
    if (CmbOpeningSilencer->isEnabledTo(this))
        need << CmbOpeningSilencer;
    if (Case.BranchType == 1) {
        need << EdtConfR << EdtConfL << CmbConfLengthR << CmbConfLengthL;
        if (EdtSpeedCommR->isEnabledTo(this))
            need << EdtSpeedCommR << CmbOpeningCommR;
        if (EdtSpeedCommL->isEnabledTo(this))
            need << EdtSpeedCommL << CmbOpeningCommL;
    }
    for (QWidget *w : need)
        if (!filled(w)) {
            ShowMessageKey(QStringLiteral("ERRMSG704"), mtWarning);
            return false;
        }
    return true;
}

// Checks the inputs and starts the calculation. The screen is locked meanwhile, and earlier shock
// absorber choices are cleared because they rest on the old results.
void TFrmBranch::StartBranchCalculation()
{
    SetBusyCursor(true);
    setEnabled(false);
    ClearShockSelections(Case);
    // Its destructor unlocks the screen on every way out: after a missing input, after the
    // calculation and after an exception. It is made before the first return for this reason.
    struct TRestore
    {
        TFrmBranch *f;
        ~TRestore()
        {
            f->BtnNext_Input->setVisible(f->SubPageIndex() == spCommon1 || f->SubPageIndex() == spCyl1);
            f->pbInPut->hide();
            f->setEnabled(true);
            f->unsetCursor();
            SetBusyCursor(false);
        }
    } restore{this};
    if (!CheckCommonInputs())
        return;
    // The boxes are stored once more before the records are checked, so that the checks see what
    // is on the screen.
    StoreCommonInputs();
    StoreCylinderInputs();
    // Answers the index of the first cylinder that lacks a part, or a negative number when there
    // is none. The message counts from 1, so index 2 is named as 3.
    if (const int i = FirstCylinderLackingParts(Case); i >= 0) {
        ShowMessageText(MessageText(QStringLiteral("ERRMSG706")).arg(i + 1), mtWarning);
        return;
    }
    if (GolbalCtrl) {
        if (const int i = FirstCylinderWithWideTube(*GolbalCtrl, Case); i >= 0) {
            ShowMessageText(MessageText(QStringLiteral("ERRMSG707")).arg(i + 1), mtWarning);
            return;
        }
    }
    BtnNext_Input->hide();
    pbInPut->show();
    pbInPut->setValue(30);
    RunCalculation();
}

// Calculates the case and shows the results; the answer is 0 or the failure code. Both the
// Calculate button and the opening of a file use it. After a failure the results stored before and
// the open page stay as they are, since both are changed only after the code has been checked.
int TFrmBranch::RunCalculation()
{
    if (!GolbalCtrl)
        return kSirqLibraryMissing;
    StoreCommonInputs();
    TCircuitCase run = BranchCircuitCase(Case);
    run.Gate = CaseGate();
    run.Screen = this;
    run.Progress = true;
    const TCircuitCalcResult r = RunCircuitCalc(*GolbalCtrl, run);
    if (r.Code != 0) {
        ReportCircuitCalcFailure(r.Code);
        return r.Code;
    }
    StoreCircuitResults(r, Case);
    Case.Series = r.Trend;
    pbInPut->setValue(40);
    ShowResultPanels();
    // Results are shown for a cylinder, so the first one is taken when the common part was
    // selected.
    if (Case.CurSelectNum < 0)
        Case.CurSelectNum = 0;
    PrepareCushionPage(m_keepCushionChoice);
    // After StoreCircuitResults, because the cushion check starts from the end speed and end
    // pressure just calculated.
    BtnCalcClick();
    ShowCommonResults();
    pbInPut->setValue(100);
    // The page is turned before picture and columns are placed: fitResultPage measures the open
    // page and does nothing for another one.
    nbBranch->setCurrentIndex(pgCommonResult);
    RedrawBranchCircuit();
    ArrangeCurrentPage();
    PlaceResultPanels();
    SyncCylinderButtons();
    nbBranchPageChanged();
    return 0;
}

// Makes one column for each possible cylinder, all hidden; ShowResultColumns shows those in use.
// Columns from an earlier call are deleted first, so calling it again leaves none behind.
void TFrmBranch::CreateResultPanels()
{
    for (int k = 0; k < kBranchMaxCylinders; ++k) {
        delete ResultPanels[std::size_t(k)];
        // As wide as a cylinder's column of the picture, under which it stands.
        ResultPanels[std::size_t(k)] =
            new TListPanel(PlResultArea, false, k + 1, 450, 160 + k * kColumnWidth, kColumnWidth);
        ResultPanels[std::size_t(k)]->Panel->hide();
    }
    ResultPanelsCreated = true;
}

// Makes the columns when needed, shows those of the cylinders in use and fills them.
void TFrmBranch::ShowResultPanels()
{
    if (!ResultPanelsCreated)
        CreateResultPanels();
    ShowResultColumns();
    ShowCommonResults();
}

void TFrmBranch::ShowCommonResults()
{
    for (int i = 0; i < Case.CylinderNum; ++i) {
        TListPanel *p = ResultPanels[std::size_t(i)];
        if (!p)
            continue;
        const TBranchResRecord &r = Case.Res[std::size_t(i)];
        // The ten values are in the order of the column's rows and of the titles in PlLeft.
        // SetValue gets the base value and leaves the unit to the column.
        const double values[] = {r.RES_STROKETIME, r.RES_PISTONSTIME, r.RES_90OUTTIME, r.RES_AVESPEED, r.RES_MAXSPEED,
                                 r.RES_ENDSPEED,   r.RES_MAXACCEL,    r.RES_MAXPRESS,  r.RES_OUFUKUAIR, r.RES_SYOYOUAIR};
        for (int k = 0; k < 10; ++k)
            p->SetValue(k, values[k]);
    }
    TUnitManager *u = units();
    // CurNum keeps the base value so that the unit can be changed later without a new calculation.
    auto show = [&](TSpeedButtonEx *b, QLineEdit *e, double v) {
        b->CurNum = v;
        const TSinglePop *pop = u ? u->CurrentUnit(b) : nullptr;
        e->setText(pop ? u->FormatValue(*pop, v) : FloatToStr(v));
    };
    show(SbAirCycle, EdtAirCycle, Case.PubRes.PubVRES_DOUFUKUAIR);
    show(SbRequired, EdtRequired, Case.PubRes.PubVRES_DSYOYOUAIR);
}

void TFrmBranch::PlaceResultPanels()
{
    PlLeft->move(0, 450);
    // The constants add up to 174, so the columns stand at 174, 350, 526 and so on. That is the
    // same place fitResultPage gives them at scale 1, 20 + 154; it then corrects them for a scaled
    // picture.
    for (int k = 0; k < kBranchMaxCylinders; ++k)
        if (TListPanel *p = ResultPanels[std::size_t(k)])
            p->Panel->move(92 + 20 + 77 - 90 + k * kColumnWidth + 75, 450);
    fitResultPage();
}

// Loads the open page for the selected cylinder, redraws the picture and scrolls to the selection.
// The red mark of a part is dropped, as it belonged to the former selection. The pages without
// cylinder fields only get the picture and the buttons.
void TFrmBranch::ShowSelectedCylinder()
{
    Case.CurSelectComponent = -1;
    const int page = PageIndex();
    if (page == pgInput) {
        SelectInputSubPage();
        ShowCylinderInputs();
        LayoutSummaryPanel();
    } else if (page == pgIndividual && Case.CurSelectNum >= 0) {
        ShowIndividualInputs();
        ShowSystemCharacteristics();
        ShowSpeedControllerLabels();
        FillTrendCharts(ChartTop, ChartDown, Case.CurSelectNum, Case.Series);
        SetResultChartIncrements(ChartTop, ChartDown);
        PrepareCushionPage();
        BtnCalcClick();
        // The warning comes only when the cushion page is open. For a series without a cushion
        // check the result is cleared again and the button closed; for other series the button is
        // opened, since a cylinder looked at before may have closed it.
        if (SbCushionCalc->isChecked() && !TGolbalCtrl::IsCushionCalcSupported(Case.Sel().SelectCylSeries.Get())) {
            CushionPage->btnCalc->setEnabled(false);
            CushionPage->Clear();
            ShowMessageKey(QStringLiteral("MSG0077"), mtWarning);
        } else {
            CushionPage->btnCalc->setEnabled(true);
        }
    }
    RedrawBranchCircuit();
    SyncCylinderButtons();
    ScrollSelectionIntoView();
    nbBranchPageChanged();
}

// Fills the read-only fields of the individual page, partly from the cylinder's record and partly
// from the common input boxes. The printed report takes its texts from these fields, so what is
// left out here is missing there too.
void TFrmBranch::ShowIndividualInputs()
{
    const TWizRec &r = Case.Sel();
    const TButtonNameRec &names = Case.ButtonName[std::size_t(qBound(0, Case.CurSelectNum, kBranchMaxCylinders - 1))];
    TUnitManager *u = units();
    auto caption = [this](const char *n) {
        const QLabel *l = findChild<QLabel *>(QLatin1String(n));
        return l ? l->text() : QString();
    };
    // The display labels read as the inputs they copy.
    const std::pair<const char *, const char *> captions[] = {
        {"LblOpeningQuick_disp", "LblOpeningQuick"},   {"LblOpeningR_disp", "LblOpeningR"},
        {"LblOpeningL_disp", "LblOpeningL"},           {"LblLengthR_disp", "LblLengthR"},
        {"LblLengthL_disp", "LblLengthL"},             {"LblManifold_disp", "LblManifold"},
        {"LblOpeningSilencer_disp", "LblSilencerOpening"}, {"LblMountionangle_disp", "LblMountionangle"},
        {"LblApplication_disp", "LblApplication"},     {"LblFrictionfactor_disp", "LblFrictionfactor"},
        {"LblFrictionfactor1_disp", "LblFrictionValue"}, {"LblConcPress_disp", "LblPress"},
        {"LblCommonAmbientTemp_disp", "LblAmbientTemp"},
        {"LblConfR_disp", Case.BranchType == 1 ? "LblConfR" : "LblPartR"},
        {"LblConfL_disp", Case.BranchType == 1 ? "LblConfL" : "LblPartL"},
        {"LblConfROpening_disp", "LblConfLengthR"},    {"LblConfLOpening_disp", "LblConfLengthL"}};
    for (const auto &[to, from] : captions)
        if (QLabel *l = findChild<QLabel *>(QLatin1String(to)))
            l->setText(caption(from));
    // A unit button of the page takes the cylinder's unit choice; the box shows the value in it.
    const int paras[cuCount] = {627, 628, 627, 628, 620, 623, 624, 625, 626};
    // Gives a display button the unit stored for this cylinder and its box the value in that unit.
    // The index is held within the parameter's units, and without units it is 0 and the plain
    // number is shown.
    auto show = [&](TSpeedButtonEx *b, QLineEdit *e, TCylinderUnit unit, double base) {
        b->setText(names.Caption[unit]);
        b->Para = u ? u->FindPara(paras[unit]) : nullptr;
        const int count = b->Para ? int(b->Para->Units.size()) : 0;
        b->ItemIndex = count > 0 ? qBound(0, names.ItemIndex[unit], count - 1) : 0;
        b->CurNum = base;
        const TSinglePop *pop = u ? u->CurrentUnit(b) : nullptr;
        e->setText(pop ? u->FormatValue(*pop, base) : FloatToStr(base));
    };
    // A copy of an input page pair: caption, unit, number and text.
    auto copy = [](TSpeedButtonEx *to, QLineEdit *e, const TSpeedButtonEx *from, const QString &text) {
        to->setText(from->text());
        to->Para = from->Para;
        to->ItemIndex = from->ItemIndex;
        to->CurNum = from->CurNum;
        e->setText(text);
    };
    // An opening of 0 is shown as an empty field.
    auto opening = [](double v) { return v != 0 ? FloatToStr(v) : QString(); };
    // Tube lengths are kept in m and shown in mm.
    auto tubeLength = [&](TSpeedButtonEx *b, QLineEdit *e, TCylinderUnit unit, double metres) {
        b->setEnabled(metres != 0);
        show(b, e, unit, metres * 1000);
        if (metres == 0)
            e->clear();
    };

    EdtCyinder_Disp->setText(r.LOD_CYLINDER.Get());
    EdtQuickValue_disp->setText(r.LOD_QUICK.Get());
    EdtOpeningQuick_disp->setText(opening(r.KAIDO_QUICK));
    EdtPipingR_disp->setText(r.LOD_TUBE.Get());
    tubeLength(SbLengthR_disp, EdtLengthR_disp, cuLengthR, r.LENGTH_R);
    EdtPipingL_disp->setText(r.LOD_TUBE2.Get());
    tubeLength(SbLengthL_disp, EdtLengthL_disp, cuLengthL, r.LENGTH_L);
    EdtShockABS_disp->setText(r.LOD_SHOCKABS.Get());

    QString speedR = r.LOD_SPDCONT_R.Get(), speedL = r.LOD_SPDCONT_L.Get();
    QString openR = opening(r.KAIDO_SPDR), openL = opening(r.KAIDO_SPDL);
    // In a one-point branch the tubes come from the common boxes, and with the common setting the
    // speed controllers too. In a multi-point branch the tubes are the cylinder's own parts, and
    // the carrier shows the common speed controllers from its Pub fields.
    if (Case.BranchType == 1) {
        EdtConfR_disp->setText(EdtConfR->text());
        copy(SbConfROpening_disp, EdtConfROpening_disp, sbConfLengthR, CmbConfLengthR->currentText());
        EdtConfL_disp->setText(EdtConfL->text());
        copy(SbConfLOpening_disp, EdtConfLOpening_disp, SbConfLengthL, CmbConfLengthL->currentText());
        if (Case.UseCommonSet) {
            speedR = EdtSpeedCommR->text();
            speedL = EdtSpeedCommL->text();
            openR = CmbOpeningCommR->isEnabled() ? CmbOpeningCommR->currentText() : QString();
            openL = CmbOpeningCommL->isEnabled() ? CmbOpeningCommL->currentText() : QString();
        }
    } else {
        EdtConfR_disp->setText(r.PubLOD_TUBE.Get());
        show(SbConfROpening_disp, EdtConfROpening_disp, cuPartLengthR, r.PubLENGTH_R * 1000);
        EdtConfL_disp->setText(r.PubLOD_TUBE2.Get());
        show(SbConfLOpening_disp, EdtConfLOpening_disp, cuPartLengthL, r.PubLENGTH_L * 1000);
        if (Case.UseCommonSet && Case.CurSelectNum == Case.UseCommonSetIndex) {
            speedR = r.PubLOD_SPDCONT_R.Get();
            speedL = r.PubLOD_SPDCONT_L.Get();
            openR = opening(r.PubKAIDO_SPDR);
            openL = opening(r.PubKAIDO_SPDL);
        }
    }
    EdtSpeedR_disp->setText(speedR);
    EdtSpeedL_disp->setText(speedL);
    EdtOpeningR_disp->setText(openR);
    EdtOpeningL_disp->setText(openL);

    EdtSolenoidValue_disp2->setText(EdtSolenoidValue->text());
    EdtManifold_disp->setText(EdtManifold->text());
    EdtSilencer_disp2->setText(EdtSilencer->text());
    EdtOpeningSilencer_disp->setText(SbOpeningSilencer->isEnabled() ? CmbOpeningSilencer->currentText() : QString());

    show(SbStroke_disp, EdtStroke_disp, cuStroke, r.STROKE);
    EdtMoveDirection_disp->setText(r.PUSH_PULL ? rbPush->text() : rbPull->text());
    show(SbLoadMass_disp, EdtLoadMass_disp, cuLoadmass, r.WEIGHT);
    show(SbLoadForce_disp, EdtLoadForce_disp, cuLoadForce, r.POWER);
    show(SbMountionangle_disp, EdtMountionangle_disp, cuMountionangle, r.ANGLE);
    EdtApplication_disp->setText(CmbApplication->itemText(r.USE));
    EdtFrictionfactor_disp->setText(CmbFrictionfactor->itemText(r.CFT_STA_CTG));
    EdtFrictionfactor1_disp->setText(FloatToStr(r.CFT_STA));
    copy(SbConcPress_disp, EdtConcPress_disp, SbPress, CmbPress->currentText());
    copy(SbCommonAmbientTemp_disp, EdtCommonAmbientTemp_disp, SbAmbientTemp, CmbAmbientTemp->currentText());
    LblLoadForce_disp->setText(r.USE == 1 ? LblLoadForce1->text() : LblLoadForce->text());
}

// The captions of the speed controller fields follow the kind of controller shown, so that common
// ones are named as common in a one-point branch.
void TFrmBranch::ShowSpeedControllerLabels()
{
    auto caption = [this](const char *n) {
        const QLabel *l = findChild<QLabel *>(QLatin1String(n));
        return l ? l->text() : QString();
    };
    const char *r = "LblSpeedR", *l = "LblSpeedL";
    if (Case.BranchType == 1 && Case.UseCommonSet) {
        r = "LblSpeedCommR";
        l = "LblSpeedCommL";
    } else if (Case.BranchType == 2 && Case.UseCommonSet && Case.CurSelectNum == Case.UseCommonSetIndex) {
        r = "lblSpeedR1";
        l = "lblSpeedL1";
    }
    // The screen builds no separate labels for the carrier; its inputs then read as the plain ones.
    LblSpeedR_disp->setText(findChild<QLabel *>(QLatin1String(r)) ? caption(r) : caption("LblSpeedR"));
    LblSpeedL_disp->setText(findChild<QLabel *>(QLatin1String(l)) ? caption(l) : caption("LblSpeedL"));
}

// Puts the model panels into the order that fits the circuit. For a one-point branch without the
// common setting it reads from the top: the individual title, Panel155, Panel20, Panel19, Panel17,
// the common title, Panel153 and Panel4. With the common setting the speed controllers in Panel20
// move down to the common parts.
void TFrmBranch::LayoutIndividualModelPanels()
{
    // Bottom-up in the designer's order, so read top-down it is reversed.
    std::vector<QFrame *> bottomUp;
    if (Case.BranchType == 1 && !Case.UseCommonSet)
        bottomUp = {Panel4, Panel153, PlModelNumberCommon, Panel17, Panel19, Panel20};
    else if (Case.BranchType == 1)
        bottomUp = {Panel4, Panel20, Panel153, PlModelNumberCommon, Panel17, Panel19};
    else
        bottomUp = {Panel153, PlModelNumberCommon, Panel17, Panel4, Panel19, Panel20};
    bottomUp.push_back(Panel155);
    bottomUp.push_back(PlModelNumberIndividual);
    auto *column = static_cast<QVBoxLayout *>(PlModelPanels->layout());
    // All are taken out before the first is put back, so that the positions counted from 0 are
    // right; the stretch at the end of the column stays last.
    for (QFrame *f : bottomUp)
        column->removeWidget(f);
    int at = 0;
    for (auto it = bottomUp.rbegin(); it != bottomUp.rend(); ++it)
        column->insertWidget(at++, *it);
}

// Copies texts and units from the cylinder's result column, so a unit chosen there is also used
// here. The columns must have been made and filled before; without the column the fields stay as
// they are.
void TFrmBranch::ShowSystemCharacteristics()
{
    TListPanel *p = ResultPanels[std::size_t(qBound(0, Case.CurSelectNum, kBranchMaxCylinders - 1))];
    if (!p)
        return;
    for (int k = 0; k < 10; ++k) {
        TSpeedButtonEx *to = ResultButtons[std::size_t(k)], *from = p->Buttons[std::size_t(k)];
        to->setText(from->text());
        to->CurNum = from->CurNum;
        to->ItemIndex = from->ItemIndex;
        ResultEdits[std::size_t(k)]->setText(p->Edits[std::size_t(k)]->text());
    }
}

// Sets which cushions can be chosen for the selected cylinder. The choice stored in Case is read
// before PrepareOptions runs and is put back only with keepChoice, which the opening of a file
// uses, and only if that cushion is still open for choice. What the page holds afterwards is
// written to Case.
void TFrmBranch::PrepareCushionPage(bool keepChoice)
{
    // The check reads a cylinder's record: the first one when the common part is selected.
    if (Case.CurSelectNum < 0)
        Case.CurSelectNum = 0;
    const int calcSel = Case.SHC_CALCSEL, setCtg = Case.SHC_SETCTG;
    if (!CushionPage->PrepareOptions(Case.Sel().SelectCylinderID))
        return;
    if (keepChoice && calcSel >= 0 && calcSel < 6 && CushionPage->RbCushion[std::size_t(calcSel)]->isEnabledTo(this))
        CushionPage->SetChoice(calcSel, CushionPage->RbTable->isEnabledTo(this) ? (setCtg == 0 ? 0 : 1) : -1);
    Case.SHC_CALCSEL = CushionPage->CalcSel();
    Case.SHC_SETCTG = CushionPage->SetCtg();
}

// Hands the cylinder's record, the common pressure and the calculated end values to the cushion
// page. It reads the stored results, so it belongs after a calculation. The choice is taken over
// afterwards, as the page may have changed it while calculating.
void TFrmBranch::BtnCalcClick()
{
    if (Case.CurSelectNum < 0)
        Case.CurSelectNum = 0;
    const TWizRec &r = Case.Sel();
    const TBranchResRecord &res = Case.Res[std::size_t(Case.CurSelectNum)];
    TCushionInputs in;
    in.CylinderCode = r.CYLINDER_CTG.Get();
    in.Series = r.SelectCylSeries.Get();
    in.CylinderId = r.SelectCylinderID;
    in.LoadMass = r.WEIGHT;
    in.Angle = r.ANGLE;
    in.Push = r.PUSH_PULL != 0;
    in.LoadForce = r.POWER;
    in.Friction = r.CFT_STA;
    in.Pressure = Case.Pub.PRESSUE;
    in.Stroke = r.STROKE;
    in.EndSpeed = res.RES_ENDSPEED;
    in.EndPressure = TCushionPressure::FromMPa(res.RES_ENDPRESS);  // the circuit library gives MPa
    CushionPage->Calculate(in);
    Case.SHC_CALCSEL = CushionPage->CalcSel();
    Case.SHC_SETCTG = CushionPage->SetCtg();
}

// ===========================================================================
// Shock absorber hand-over
// ===========================================================================

void TFrmBranch::BtnToShock_IndividualClick()
{
    const TRunGuard guard(this);
    SetBusyCursor(true);
    setEnabled(false);
    pbToShock->show();
    pbToShock->setValue(10);
    struct TRestore
    {
        TFrmBranch *f;
        ~TRestore()
        {
            f->pbToShock->hide();
            f->setEnabled(true);
            f->unsetCursor();
            SetBusyCursor(false);
        }
    } restore{this};
    // The embedded screen is made once and used again for later cylinders. The flags for embedded
    // use are set before it is made.
    if (!ShockScreen) {
        if (GolbalCtrl) {
            GolbalCtrl->ShockStandalone = false;
            GolbalCtrl->EmbeddedScreen = true;
        }
        ShockScreen = new TFrmShockSelect(PanShockABS);
        if (TXMLLan *l = lan())
            ShockScreen->sbAbsCancel->SetCaption(l->GetFormText(QStringLiteral("FrmCommFittings_Ver2"), QStringLiteral("btnOk.Caption")));
        // All connections of the button's signals are cut first, so that a click no longer does
        // what it does in the stand-alone screen but returns here.
        disconnect(ShockScreen->sbAbsCancel, nullptr, nullptr, nullptr);
        connect(ShockScreen->sbAbsCancel, &TSkinButton::clicked, this, [this] { Guard([&] { ReturnFromShockScreen(); }); });
        ShockScreen->show();
    }
    pbToShock->setValue(30);
    const TWizRec &r = Case.Sel();
    // The conditions are a copy, so nothing the other screen does changes the record here. The
    // speed of impact is the calculated end speed of the stroke.
    TShockConditionRec rec;
    rec.CYLINDER_CTG = r.CYLINDER_CTG.Get();
    rec.PUSH_PULL = r.PUSH_PULL != 0;
    rec.SelectCylinderID = r.SelectCylinderID;
    rec.LOD_CYLINDER = r.LOD_CYLINDER.Get();
    rec.WEIGHT = r.WEIGHT;
    rec.PRESSUE = Case.Pub.PRESSUE;
    rec.STROKE = r.STROKE;
    rec.ANGLE = r.ANGLE;
    rec.ImpactSpeed = Case.Res[std::size_t(qBound(0, Case.CurSelectNum, kBranchMaxCylinders - 1))].RES_ENDSPEED;
    rec.CFT_STA = r.CFT_STA;
    rec.TEMPERRURE = Case.Pub.TEMPERRURE;
    rec.POWER = r.POWER;
    rec.USE = r.USE;
    ShockScreen->ReceiveShockConditions(rec);
    pbToShock->setValue(40);
    ShockScreen->EnterShockFromHost();
    // An empty first cell means that nothing was found, and the individual page stays open.
    // Otherwise the page with the list is shown.
    const QTableWidgetItem *first = ShockScreen->sgAbsResult->item(0, 0);
    nbBranch->setCurrentIndex(first && !first->text().isEmpty() ? pgShock : pgIndividual);
}

// Takes the selected absorber into the display field and the cylinder's record. Without a selected
// row the name is empty and the id 0, so a former choice is removed as well.
void TFrmBranch::ReturnFromShockScreen()
{
    if (!ShockScreen)
        return;
    const int row = ShockScreen->sgAbsResult->currentRow();
    const QTableWidgetItem *item = row >= 0 ? ShockScreen->sgAbsResult->item(row, 0) : nullptr;
    const QString model = item ? item->text() : QString();
    EdtShockABS_disp->setText(model);
    TWizRec &r = Case.Sel();
    r.LOD_SHOCKABS.Set(model.left(50));
    if (!model.isEmpty() && row < ShockScreen->ResultIds.size())
        r.SelectShockAbs = StrToIntDef(ShockScreen->ResultIds[row], 0);
    else
        r.SelectShockAbs = 0;  // no absorber: the record holds none
    if (FrmMainShell && FrmMainShell->labMainSubTitle)
        FrmMainShell->labMainSubTitle->setText(QStringList{FrmMainShell->labMainTitle->text(), FrmMainShell->labContent1->text(),
                                                           FrmMainShell->labContent->text()}
                                                   .join(QLatin1Char('-')));
    ShockScreen->sbAbsCancel->SetCaption(BtnCancle_Input->Caption());
    if (ShockScreen->Timer)
        ShockScreen->Timer->stop();
    nbBranch->setCurrentIndex(pgIndividual);
    nbBranchPageChanged();
}

// ===========================================================================
// Design files
// ===========================================================================

TBranchControls TFrmBranch::ControlStates() const
{
    TBranchControls k;
    k.EdtConfR = EdtConfR->text();
    k.EdtConfL = EdtConfL->text();
    k.EdtSilencer = EdtSilencer->text();
    const std::array<std::pair<QComboBox *, TSpeedButtonEx *>, 7> pairs{{{CmbPress, SbPress},
                                                                         {CmbAmbientTemp, SbAmbientTemp},
                                                                         {CmbConfLengthR, sbConfLengthR},
                                                                         {CmbConfLengthL, SbConfLengthL},
                                                                         {CmbOpeningSilencer, SbOpeningSilencer},
                                                                         {CmbLengthR, SbLengthR},
                                                                         {CmbLengthL, SbLengthL}}};
    for (std::size_t q = 0; q < pairs.size(); ++q)
        k.Pairs[q] = {pairs[q].first->currentText(), pairs[q].second->ItemIndex, pairs[q].second->text(),
                      pairs[q].second->CurNum};
    const std::array<TSpeedButtonEx *, 4> results{SbAirCycle, SbRequired, CushionPage->SbEnergy, CushionPage->SbAllowable};
    for (std::size_t q = 0; q < 4; ++q)
        k.Results[q] = {results[q]->ItemIndex, results[q]->text()};
    k.LineRow = SgLineNameList->currentRow();
    k.SpeedCommRow = sgSpeedConComm->currentRow();
    k.SolenoidRow = sgSolenoid->currentRow();
    k.SolenoidItem = cboSolenoid->currentIndex();
    return k;
}

// The cushion choice is copied into Case first, because the text of the file is built from Case.
// The builder is passed as a function, so the text is made when SaveDesignFile asks for it. The
// help context is set back after the dialog.
bool TFrmBranch::SaveBranchFile(const TDesignFileUi &ui)
{
    Case.SHC_CALCSEL = CushionPage->CalcSel();
    Case.SHC_SETCTG = CushionPage->SetCtg();
    const bool saved = SaveDesignFile(QStringLiteral(".Bra"), [this] { return BuildBranchSaveText(Case, ControlStates()); },
                                      false, ui);
    nbBranchPageChanged();
    return saved;
}

// The same for both save buttons. While the save dialog is open the help shows topic 10;
// SaveBranchFile returns it to the page.
void TFrmBranch::BtnSave_ResultClick()
{
    TDesignFileUi ui = StandardDesignFileUi(this);
    ui.BeforeSaveDialog = [] {
        if (GolbalCtrl)
            GolbalCtrl->SetHelpContext(10, 0, 0, 0);
    };
    SaveBranchFile(ui);
}

// Makes the check that the calculation runs over the case's numbers before it starts. It looks at
// Case itself and ignores the record it is handed, so the screen has to outlive the calculation.
TCaseGate TFrmBranch::CaseGate()
{
    return [this](const TWizRec *) {
        const TBranchCase &c = Case;
        const auto values = [&c](const QString &key) {
            std::vector<std::pair<QString, double>> out;
            // A key that begins with "*." stands for a field of all the cylinders: "*.STROKE" with
            // three cylinders gives three values, named "Cylinder 1: STROKE" and so on. The count
            // is held within the array. Other keys are looked up in the common record, and an
            // unknown one gives an empty list.
            if (key.startsWith(QLatin1String("*."))) {
                const QString field = key.mid(2);
                for (int i = 0; i < std::clamp(c.CylinderNum, 0, kBranchMaxCylinders); ++i) {
                    double v = 0;
                    if (WizRecNumber(c.Wiz[std::size_t(i)], field, v))
                        out.emplace_back(QStringLiteral("Cylinder %1: %2").arg(i + 1).arg(field), v);
                }
                return out;
            }
            const TBranchPubRecord &p = c.Pub;
            const std::pair<const char *, double> common[] = {{"PRESSUE", p.PRESSUE},
                                                               {"TEMPERRURE", p.TEMPERRURE},
                                                               {"LENGTH_R", p.LENGTH_R},
                                                               {"LENGTH_L", p.LENGTH_L},
                                                               {"KAIDO_SILENSER", p.KAIDO_SILENSER}};
            for (const auto &[name, value] : common)
                if (key == QLatin1String(name))
                    out.emplace_back(key, value);
            return out;
        };
        return BoxGateItems(this, CaseNumberRules(), values);
    };
}

TDesignNumberRules TFrmBranch::CaseNumberRules() const
{
    TDesignNumberRules rules = DesignNumberRules(this);
    // The limits are set twice, for the plain field names and for those with "*.", because
    // CaseGate asks for the cylinders' fields with that prefix. The factor 1000 below goes with
    // lengths that the record keeps in metres and the box in millimetres.
    SetWizRecLimits(rules);
    SetWizRecLimits(rules, QStringLiteral("*."));
    // The common record tells its boxes (tube lengths 0 while the common
    // speed control is off). Its silencer opening holds 100 while its box is
    // off, whatever the box shows: limits only. A station's fields take
    // their box's limits only, since one box shows one station at a time
    // (tube lengths kept in metres); the screen writes 0 for a box that is
    // off.
    TieRecordFields(rules, {
        {"LENGTH_R", "sbConfLengthR", true},
        {"LENGTH_L", "SbConfLengthL", true},
        {"KAIDO_SILENSER", "SbOpeningSilencer", false, 1, false},
        {"PRESSUE", "SbPress"},
        {"TEMPERRURE", "SbAmbientTemp"},
        {"*.LENGTH_R", "SbLengthR", true, 1000, false},
        {"*.LENGTH_L", "SbLengthL", true, 1000, false},
        {"*.PubLENGTH_R", "SbPartLengthR", true, 1000, false},
        {"*.PubLENGTH_L", "SbPartLengthL", true, 1000, false},
        {"*.STROKE", "sbStroke", false, 1, false},
        {"*.WEIGHT", "sbLoadmass", false, 1, false},
        {"*.POWER", "sbLoadForce", true, 1, false},
        {"*.ANGLE", "SbMountionangle", false, 1, false},
        {"*.CFT_STA", "SbFrictionfactor", true, 1, false},
        {"*.KAIDO_SPDR", "SbOpeningR", false, 1, false},
        {"*.KAIDO_SPDL", "SbOpeningL", false, 1, false},
        {"*.PubKAIDO_SPDR", "SbOpeningCommR", false, 1, false},
        {"*.PubKAIDO_SPDL", "SbOpeningCommL", false, 1, false},
        {"*.KAIDO_QUICK", "SbOpeningQuick", false, 1, false},
    });
    return rules;
}

// Opens a design file, sets the screen from it and calculates. The answer is true only when the
// calculation succeeded too; a case that was read but could not be calculated stays on the input
// page.
bool TFrmBranch::OpenBranchFile(const TDesignFileUi &ui)
{
    // The main window's history bar follows the opening; hidden and the screen enabled on every way out.
    TFrmMainShell *shell = mainShell(this);
    auto progress = [shell](int v) {
        if (shell && shell->pbHis)
            shell->pbHis->setValue(v);
    };
    // Made before anything can fail, so that its destructor covers a refused file as well as an
    // exception.
    struct TGuard
    {
        TFrmBranch *screen;
        TFrmMainShell *shell;
        ~TGuard()
        {
            screen->setEnabled(true);
            if (shell && shell->pbHis)
                shell->pbHis->hide();
        }
    } guard{this, shell};
    TBranchControls k;
    bool ran = false;
    const TDesignNumberRules rules = CaseNumberRules();
    // When the range of either length box begins at 0 or below, a tube of length 0 is a permitted
    // input, and the check of the opened case is told so.
    bool zeroLengthTaken = false;
    for (const char *box : {"SbLengthR.CurNum", "SbLengthL.CurNum"})
        if (const auto *r = FindDesignNumberRange(rules, QLatin1String(box)))
            zeroLengthTaken = zeroLengthTaken || r->Min <= 0;
    const bool read = OpenDesignFile(
        QStringLiteral(".Bra"), ui, [](const TIniFile &ini) { return CheckBranchFileCounts(ini); },
        [&](TIniFile &ini) {
            const TRunGuard runGuard(this);
            // Lets the window repaint before the long work, without taking clicks or keys that
            // could start something else.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
            progress(0);
            if (shell && shell->pbHis)
                shell->pbHis->show();
            setEnabled(false);
            progress(10);
            // The records are reset before they are read, so a value the file does not give keeps
            // its default. m_building stays set from here until the reading is over, and is
            // cleared below also when it failed.
            m_building = true;
            ResetBranchRecords();
            // The case comes with its models, so a later pick must change only its own box and not
            // fill the others.
            for (TFirstClickRec &f : Case.FirstClick)
                f = {false, false};
            if (!ReadBranchRecords(ini, Case, k))
                return false;
            if (GolbalCtrl)
                CheckOpenedBranchCase(*GolbalCtrl, Case, zeroLengthTaken);
            progress(20);
            ran = true;
            return true;
        },
        nullptr, rules);
    m_building = false;
    if (!read || !ran)
        return false;
    // Screen state from the records and the saved controls.
    {
        const QSignalBlocker a(RbOnePoint), b(RbMultiPoint), c(speCylNum);
        speCylNum->setValue(Case.CylinderNum);
        (Case.BranchType == 1 ? RbOnePoint : RbMultiPoint)->setChecked(true);
    }
    // Set again for the second part, in which the tables and boxes are filled. The line list comes
    // before its row, and the tables before theirs, because each row is checked against the rows
    // present.
    m_building = true;
    nbBranch->setCurrentIndex(pgInput);
    NbInputPage->setCurrentIndex(spCommon1);
    FillLineNameList();
    quietRow(SgLineNameList, qBound(0, k.LineRow, SgLineNameList->rowCount() - 1));
    FillCommonSpeedGrid();
    ResetCylinderGrids();
    fitCodeTables();
    // A row the grid does not hold selects the first one.
    quietRow(sgSpeedConComm, k.SpeedCommRow >= 0 && k.SpeedCommRow < sgSpeedConComm->rowCount() ? k.SpeedCommRow : 0);
    {
        const QSignalBlocker b(cboSolenoid);
        cboSolenoid->setCurrentIndex(k.SolenoidItem >= 0 && k.SolenoidItem < cboSolenoid->count() ? k.SolenoidItem : 0);
    }
    quietRow(sgSolenoid, k.SolenoidRow >= 0 && k.SolenoidRow < sgSolenoid->rowCount() ? k.SolenoidRow : 0);
    DrawOptions.ValvePicture = ValvePictureFor(sgSolenoid->currentRow(), Case.Valve1, Case.Valve2, QStringLiteral("Valve1"));
    // The line that was common when the case was saved counts as the previous one, so that the
    // next choice in the list starts from it.
    LastCommonSetIndex = Case.UseCommonSet ? Case.UseCommonSetIndex : -1;
    const std::array<std::pair<QComboBox *, TSpeedButtonEx *>, 4> pairs{
        {{CmbPress, SbPress}, {CmbAmbientTemp, SbAmbientTemp}, {CmbConfLengthR, sbConfLengthR}, {CmbConfLengthL, SbConfLengthL}}};
    // Text, unit and number of a common box are put back together. The text is written without
    // signals, as its handler would store a half-loaded page.
    for (std::size_t q = 0; q < pairs.size(); ++q) {
        showComboText(pairs[q].first, k.Pairs[q].Text);
        pairs[q].second->ItemIndex = k.Pairs[q].ItemIndex;
        pairs[q].second->setText(k.Pairs[q].Caption);
        pairs[q].second->CurNum = k.Pairs[q].CurNum;
    }
    const bool one = Case.BranchType == 1;
    for (QWidget *w : {PlCommonSpeed, PlCommonSpeedR, PlCommonSpeedL})
        w->setVisible(one);
    PlIndividualSpeed->setVisible(!one);
    // The result columns are made by the calculation's results
    // (ShowResultPanels): a case that does not calculate needs none.
    CreateDragPicture();
    EnableCylinderButtons();
    EdtConfR->setText(k.EdtConfR);
    // The ids go into the tags of the boxes, where SbCylinderClick reads the present common tube.
    SetTag(EdtConfR, Case.Pub.TUBER_ID);
    EdtConfL->setText(k.EdtConfL);
    SetTag(EdtConfL, Case.Pub.TUBEL_ID);
    EdtManifold->setText(Case.Pub.LOD_MANIHOLD.Get());
    EdtSolenoidValue->setText(Case.Pub.LOD_VALVE.Get());
    SetTag(EdtSolenoidValue, Case.Pub.SelectValveID);
    EdtSilencer->setText(Case.Pub.LOD_SILENCER.Get());
    SetTag(EdtSilencer, Case.Pub.SelectSilenserID);
    // The silencer opening stays open for adjustable silencers.
    const bool adjustable = GolbalCtrl && Case.Pub.SelectSilenserID != 0
                            && GolbalCtrl->IsSilencerOpeningAdjustable(Case.Pub.SelectSilenserID);
    CmbOpeningSilencer->setEnabled(adjustable);
    SbOpeningSilencer->setEnabled(adjustable);
    LblSilencerOpening->setEnabled(adjustable);
    if (adjustable) {
        showComboText(CmbOpeningSilencer, k.Pairs[4].Text);
        SbOpeningSilencer->ItemIndex = k.Pairs[4].ItemIndex;
        SbOpeningSilencer->setText(k.Pairs[4].Caption);
        SbOpeningSilencer->CurNum = k.Pairs[4].CurNum;
    }
    // The saved selection is kept over the page turns. The notebook is set to a value page first,
    // so that SelectInputSubPage stays with the values and only chooses between common part and
    // cylinder.
    const int selected = Case.CurSelectNum;
    m_building = false;
    ArrangeCurrentPage();
    NbInputPage->setCurrentIndex(spCommon2);
    Case.CurSelectNum = selected;
    SelectInputSubPage();
    ShowCylinderInputs();
    LayoutSummaryPanel();
    RedrawBranchCircuit();
    SyncCylinderButtons();
    progress(30);
    // The cushion set-up of the re-run keeps the saved choice.
    m_keepCushionChoice = true;
    progress(40);
    // Turns to the result page when it succeeds. The flag set before it is cleared right after,
    // since a calculation started by the button sets the cushion choice anew.
    const int code = RunCalculation();
    m_keepCushionChoice = false;
    progress(50);
    return code == 0;
}

// ===========================================================================
// Registration
// ===========================================================================

void RegisterBranchScreen()
{
    // Registers how screen 5 is made and how it opens a design file. The opener answers false when
    // the widget it is given is not a branch screen. The reports are registered here as well, so
    // both are there before the first print.
    SetScreenMaker(5, {[](QWidget *panel) -> QWidget * { return new TFrmBranch(panel); },
                       [](QWidget *screen) {
                           auto *s = qobject_cast<TFrmBranch *>(screen);
                           return s && s->OpenBranchFile(StandardDesignFileUi(s));
                       }});
    RegisterBranchReports();
}

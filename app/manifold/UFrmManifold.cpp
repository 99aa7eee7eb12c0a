/*
 * Runs the manifold circuit screen: it builds the pages, keeps the case in Design, calculates it
 * and shows the results. Design.CurStation names the station being edited, -1 meaning the part
 * common to all stations. StoreStationInputs copies the controls into the records and
 * LoadStationInputs copies them back, while m_loading keeps the handlers quiet. RunCalculation
 * checks the models, calls the simulation and fills the result columns, from which the individual
 * page copies its figures. A single set of station pictures moves between the pages, so
 * ArrangePageControls has to follow a change of page.
 */
#include "UFrmManifold.h"
#include "UEndRow.h"
#include "UKeyboardNav.h"
#include "UCommWidgets.h"
#include "UGrowLayout.h"
#include "UManifoldReport.h"

#include "UCommUnit.h"
#include "UComponentUnit.h"
#include "UCalcWizRec.h"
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
#include "UManifoldPicture.h"
#include "UManifoldRun.h"
#include "UMessageText.h"
#include "UNumberText.h"
#include "UPickerWidgets.h"
#include "UResultCharts.h"
#include "UStationTrend.h"
#include "UUnitManager.h"
#include "UXMLLan.h"

#include <QApplication>
#include <QButtonGroup>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <span>

namespace {

constexpr int kGrey = 0xC8D0D4;  // 13160660 as RGB

// Units are free when the user may choose them or when no default scheme (id 0) is set. The same
// test decides how the buttons are bound, whether a click changes a unit, and whether the choices
// are loaded and saved. Without a controller it is false.
bool unitsFree() { return GolbalCtrl && (GolbalCtrl->UnitFreedom || GolbalCtrl->DefaultSchemeID == 0); }
// The main window that hosts a screen; nullptr outside it.
TFrmMainShell *shellOf(const QWidget *w) { return w ? qobject_cast<TFrmMainShell *>(w->window()) : nullptr; }

QTableWidget *codeGrid(QWidget *parent, const char *name, QRect r, int rows, int columns)
{
    // The visible columns share the width left after 4 pixels of frame: a box 280 wide with three
    // columns gives (280 - 4) / 2 = 138 to each of the two visible ones. SgDispCyl later shows
    // column 0 again, because there it holds captions.
    auto *g = PlacedWidget<QTableWidget>(parent, name, r);
    g->setRowCount(rows);
    g->setColumnCount(columns);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    // column 0 holds the code, which the user does not see
    g->setColumnHidden(0, true);
    g->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    g->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    for (int c = 1; c < columns; ++c)
        g->setColumnWidth(c, (r.width() - 4) / (columns - 1));
    g->horizontalHeader()->setStretchLastSection(true);
    g->verticalHeader()->setDefaultSectionSize(22);
    return g;
}

void setCell(QTableWidget *g, int row, int col, const QString &text)
{
    auto *item = g->item(row, col);
    // The cell item is made on first use and reused afterwards, so a grid can be refilled as often
    // as needed.
    if (!item) {
        item = new QTableWidgetItem;
        g->setItem(row, col, item);
    }
    item->setText(text);
    item->setToolTip(text);   // a text cut by its column stays readable
}

QString cell(const QTableWidget *g, int row, int col)
{
    // A grid without a current row gives row -1 and a cell that was never filled has no item; both
    // yield an empty text, which callers take as "no code".
    const auto *item = row >= 0 ? g->item(row, col) : nullptr;
    return item ? item->text() : QString();
}

void setRow(QTableWidget *g, int row)
{
    // Signals are blocked so that a selection made by the program does not start the row guard set
    // in buildCyl1. Column 1 is used because column 0 is hidden in the code grids.
    QSignalBlocker b(g);
    g->setCurrentCell(row, 1);
}

// The code of a grid's current row.
QString gridCode(const QTableWidget *g) { return cell(g, g->currentRow(), 0); }

// Takes the two digits after the letter: "C05" gives 5 and "S02" gives 2. An empty code gives 0,
// so callers clamp the number or test its range before using it as an index.
int codeNumber(const QString &code) { return code.mid(1, 2).toInt(); }

// The width a caption needs on one line.
int captionWidth(const QLabel *l)
{
    return l->fontMetrics().horizontalAdvance(l->text()) + 2 * l->margin() + l->contentsMargins().left() +
           l->contentsMargins().right() + 2;
}

// A column of result rows from x: captions as wide as the longest of them
// (at least as drawn), each box after its caption and each unit after its
// box. A box gives up width, down to its least, while the row passes right.
// Returns the column's right edge.
int fitShowColumn(std::initializer_list<std::span<TShowRow>> parts, int x, int right)
{
    constexpr int kCaption = 128, kLeastBox = 56;
    int caption = kCaption;
    for (std::span<TShowRow> rows : parts)
        for (const TShowRow &r : rows)
            caption = std::max(caption, captionWidth(r.Label));
    int end = x;
    for (std::span<TShowRow> rows : parts)
        for (TShowRow &r : rows) {
            const int box = r.Unit ? 96 : 150;
            const int unit = r.Unit ? r.Unit->width() : 0;
            // The part of the row that would pass right comes off the box. With x 300, right 598,
            // a caption of 150 and a unit of 56 the row needs 300 + 150 + 2 + 96 + 2 + 56 = 606,
            // so the box shrinks from 96 to 88. It never goes below 56, even if the row then
            // passes the limit.
            const int over = std::max(0, x + caption + 2 + box + (r.Unit ? 2 + unit : 0) - right);
            const int boxWidth = std::max(kLeastBox, box - over);
            r.Label->setGeometry(x, r.Label->y(), caption, r.Label->height());
            r.Edit->setGeometry(x + caption + 2, r.Edit->y(), boxWidth, r.Edit->height());
            end = std::max(end, r.Edit->geometry().right() + 1);
            if (r.Unit) {
                // right() is the last pixel inside the box, so adding 3 leaves a gap of two pixels
                // before the unit button.
                r.Unit->move(r.Edit->geometry().right() + 3, r.Unit->y());
                end = std::max(end, r.Unit->geometry().right() + 1);
            }
        }
    return end;
}

} // namespace

// A replaceable function: the model pickers of this screen are run through it, so a caller can put
// in an answer without a modal window. A choice counts only when the dialog was accepted and the
// picker itself says so.
std::function<bool(TFrmCommFittings &)> TFrmManifold::PickerRun = [](TFrmCommFittings &picker) {
    return picker.exec() == QDialog::Accepted && picker.Accepted;
};
// The same kind of replaceable step for the station-count and copy dialogs.
std::function<bool(QDialog &)> TFrmManifold::DialogRun = [](QDialog &dialog) {
    return dialog.exec() == QDialog::Accepted;
};
// Saving and opening take their dialogs from here, so replacing this one function changes both.
std::function<TDesignFileUi(QWidget *)> ManifoldDesignFileUi = [](QWidget *parent) {
    return StandardDesignFileUi(parent);
};

// ---------------------------------------------------------------------------
// Set-up
// ---------------------------------------------------------------------------

TFrmManifold::TFrmManifold(QWidget *parent, int stationCount)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmManifold"));
    InstallKeyboardNavigation();
    // The global pointer names the newest screen; the destructor clears it only while it still
    // points to this one.
    ManifoldScreen = this;
    resize(1012, 676);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xE0E0E0));
    setPalette(pal);
    // -1 means that no connection type has been chosen yet in a picker for that station and kind.
    for (auto &s : m_joinStyle)
        s.fill(-1);
    // The order counts. The texts and units need the widgets, resetInputUnits puts the default
    // values into the unit buttons, and InitStationRecords reads its defaults from those buttons.
    // The grids come last because filling them needs the widgets and the catalogue data.
    buildForm();
    applyTexts();
    bindUnits();
    resetInputUnits();
    Design.Case.StationCount = std::clamp(stationCount, kManifoldMinStations, kManifoldMaxStations);
    InitStationRecords(StationCount());
    FillCylinderTypeGrid();
    FillSpeedControllerGrid();
    FillQuickExhaustGrid();
    FillSolenoidGrid();
    // A new case is drawn at once. For a case to be opened this is left out, since readOpenedCase
    // sets up the records and pictures with the station count of the file.
    if (!GolbalCtrl || GolbalCtrl->NewCase) {
        BuildStationPictures();
        createResultPanels();
        ShowResultPanels();
    }
    if (GolbalCtrl)
        MainControl.OpenSimView(*GolbalCtrl);
    FrmImage = new TFrmImage(this);
    FrmImage->OnDrop = [this](const QPoint &p) { DropStationAt(p); };
    FrmImage->hide();
    SetKeepModels(false);
}

TFrmManifold::~TFrmManifold()
{
    // The unit choices are read from the buttons, so they are saved while the controls still
    // exist. Under a fixed scheme nothing is saved; bindUnits likewise loads choices only when
    // units are free.
    if (units() && unitsFree())
        units()->SaveUnitChoices(this);
    ResultPanels.clear();
    MainControl.CloseSimView();
    // The shock absorber screen is made only on demand. Deleting a null pointer does nothing, so
    // no test is needed.
    delete ShockScreen.data();
    if (ManifoldScreen == this)
        ManifoldScreen = nullptr;
}

QString TFrmManifold::text(const QString &item) const
{
    // Texts are looked up under the form name "FrmManifold"; without a language file the result is
    // empty.
    return lan() ? lan()->GetFormText(QStringLiteral("FrmManifold"), item) : QString();
}

TModelRow TFrmManifold::modelRow(QWidget *parent, const char *base, int kind, int x, int y, int labelWidth,
                                 int editWidth)
{
    TModelRow r;
    const QByteArray b(base);
    r.Label = PlacedWidget<QLabel>(parent, ("Lbl" + b).constData(), QRect(x, y, labelWidth, 22));
    r.Edit = PlacedWidget<QLineEdit>(parent, ("Edt" + b).constData(), QRect(x + labelWidth, y, editWidth, 22));
    r.Edit->setReadOnly(true);
    SetTag(r.Edit, 0);
    // Two buttons do not follow the naming pattern. The base "Cyinder" gives SbCyinder, but
    // QuickValue gives SpQuickValue and Silencer gives SbEXH.
    const QByteArray button = b == "QuickValue" ? QByteArray("SpQuickValue")
                              : b == "Silencer" ? QByteArray("SbEXH")
                                                : "Sb" + b;
    r.Button = PlacedWidget<QToolButton>(parent, button.constData(), QRect(x + labelWidth + editWidth + 2, y, 26, 22));
    r.Button->setText(QStringLiteral("..."));
    SetTag(r.Button, kind);
    QToolButton *btn = r.Button;
    // The button goes along with the kind because two rows share the silencer kind: the common
    // silencer and the station's own. Only the button tells them apart in SbCyinderClick.
    connect(btn, &QToolButton::clicked, this, [this, kind, btn] { SbCyinderClick(kind, btn); });
    return r;
}

// Makes an editable box with its caption and unit button. The unit button holds the exact value in
// base units as CurNum, and the box shows it as text. The widget names are built from the base
// text, "Press" giving LblPress, CmbPress and SbPress, and CaseNumberRules refers to unit buttons
// by such names.
TValueRow TFrmManifold::valueRow(QWidget *parent, const char *base, int x, int y, int labelWidth, int boxWidth)
{
    TValueRow r;
    const QByteArray b(base);
    r.Label = PlacedWidget<QLabel>(parent, ("Lbl" + b).constData(), QRect(x, y, labelWidth, 22));
    r.Combo = PlacedWidget<QComboBox>(parent, ("Cmb" + b).constData(), QRect(x + labelWidth, y, boxWidth, 22));
    r.Combo->setEditable(true);
    r.Unit = PlacedWidget<TSpeedButtonEx>(parent, ("Sb" + b).constData(),
                                          QRect(x + labelWidth + boxWidth + 2, y, 40, 22));
    r.Unit->setAutoRaise(true);
    FieldLine(parent, QRect(x, y, labelWidth + boxWidth + 42, 22), r.Label, r.Combo, r.Unit);
    QComboBox *combo = r.Combo;
    TSpeedButtonEx *unit = r.Unit;
    // This signal also comes when the program changes the text. Code that fills a box therefore
    // has to block its signals or set m_loading, or ValueChanged would store half-loaded data.
    connect(combo, &QComboBox::currentTextChanged, this, [this, combo] { ValueChanged(combo); });
    connect(unit, &QToolButton::clicked, this, [this, unit] { UnitClicked(unit); });
    if (units())
        units()->InstallNumericKeyPress(combo);
    // eventFilter checks the range of the value when the box loses the focus.
    combo->installEventFilter(this);
    return r;
}

TShowRow TFrmManifold::showRow(QWidget *parent, const char *label, const char *edit, const char *unit, int x, int y,
                               bool withUnit)
{
    TShowRow r;
    r.Label = PlacedWidget<QLabel>(parent, label, QRect(x, y, 128, 20));
    // A row without a unit gets the wider box, 150 instead of 96, and leaves Unit unset;
    // fitShowColumn tests for that.
    r.Edit = PlacedWidget<QLineEdit>(parent, edit, QRect(x + 130, y, withUnit ? 96 : 150, 20));
    r.Edit->setReadOnly(true);
    if (withUnit) {
        r.Unit = PlacedWidget<TSpeedButtonEx>(parent, unit, QRect(x + 228, y, 56, 20));
        r.Unit->setAutoRaise(true);
        TSpeedButtonEx *u = r.Unit;
        connect(u, &QToolButton::clicked, this, [u] { TListPanel::UnitButtonClick(u); });
    }
    return r;
}

void TFrmManifold::buildForm()
{
    nbManifold = PlacedWidget<QStackedWidget>(this, "nbManifold", QRect(0, 0, 1012, 676));
    // The order of the names must match the mp page constants, since the pages are fetched by
    // those indexes right below.
    const char *pages[5] = {"Input", "Complete", "CommonResult", "IndividualResult", "ShockABS"};
    for (const char *p : pages) {
        auto *w = new QWidget;
        w->setObjectName(QLatin1String(p));
        nbManifold->addWidget(w);
    }
    // The input page comes before the pictures made at the end of this method, because they are
    // placed on PlInput.
    buildInputPage(nbManifold->widget(mpInput));
    buildCompletePage(nbManifold->widget(mpComplete));
    buildCommonResultPage(nbManifold->widget(mpCommonResult));
    buildIndividualPage(nbManifold->widget(mpIndividualResult));
    PanShockABS = PlacedWidget<QFrame>(nbManifold->widget(mpShockAbs), "PanShockABS", QRect(0, 0, 1012, 676));
    // Connected only after the pages are built. Adding the first page already makes it the current
    // one, and announcePage reads NbInputPage and NbResult, which must exist by then.
    connect(nbManifold, &QStackedWidget::currentChanged, this, [this] { announcePage(); });

    // The screen fills the work area (drawn for 676 of its 685 pixels): the
    // circuit box, the lists and the charts take the extra room, the input
    // notebook and the buttons keep to the bottom edge.
    const QSize design(1012, 676);
    if (TGrowLayout *g = TGrowLayout::Install(this, design))
        g->Grow(nbManifold);
    auto below = [](int y) { return [y](QWidget *w) { return w->y() >= y; }; };
    if (TGrowLayout *g = TGrowLayout::Install(nbManifold->widget(mpInput), design)) {
        g->GrowWide(PlTitle_Input);
        g->GrowWide(PlSelect);
        g->Grow(ScbInput);
        g->SetSharesWhere(below(640), 0, 1, 0, 1);
        // x = 400 divides the bottom row: the add, copy and delete buttons and the progress bar
        // start at 6 to 360, while the return, next and cancel buttons start at 570 or further
        // right.
        g->SetSharesWhere([](QWidget *w) { return w->y() >= 640 && w->x() >= 400; }, 1, 1, 1, 1);
        g->SetShares(NbInputPage, 0, 1, 1, 1);
        g->StickBottomRight(PlDispCommon);
    }
    if (TGrowLayout *g = TGrowLayout::Install(nbManifold->widget(mpComplete), design)) {
        g->Grow(ScbComplete);
        g->StickBottomRight(BtnReturn_Complete);
    }
    if (TGrowLayout *g = TGrowLayout::Install(nbManifold->widget(mpCommonResult), design)) {
        g->Grow(ScbCommonResult);
        g->SetShares(PlCommonBottom, 0, 1, 1, 1);
    }
    if (TGrowLayout *g = TGrowLayout::Install(nbManifold->widget(mpIndividualResult), design)) {
        g->SetSharesWhere(below(230), 0, 0.5, 0, 0.5);
        g->SetShares(ScbIndividualReslut, 0, 0, 1, 0.5);
        g->SetShares(PlResultSelect, 0, 0.5, 1, 0.5);
        g->SetShares(NbResult, 0, 0.5, 0, 1);
        g->SetShares(ChartTop, 0, 0.5, 0.5, 1);
        g->SetShares(ChartDown, 0.5, 0.5, 1, 1);
        g->SetSharesWhere(below(640), 1, 1, 1, 1);
        g->StickBottom(pbToShock);
    }
    if (TGrowLayout *g = TGrowLayout::Install(nbManifold->widget(mpShockAbs), design))
        g->Grow(PanShockABS);
    TGrowLayout::Fill(PanShockABS);

    // the pictures (placed on the page shown)
    Image100 = new TCircuitImage(PlInput, QStringLiteral("Image100"), -1, QSize(kLeftPlateWidth, kPlateHeight));
    Image100->move(25, kValveBaseTop);
    Image100->OnPress = [this](QMouseEvent *) { PictureClick(-1); };
    // A picture is made for the highest possible number of stations and hidden. Adding or deleting
    // a station later only shows or hides a picture, and the index i stays its station number.
    for (int i = 0; i < kManifoldMaxStations; ++i) {
        auto *img = new TCircuitImage(PlInput, QStringLiteral("Image%1").arg(i), i,
                                      QSize(kStationPictureWidth, kStationPictureHeight));
        img->move(Image100->x() + Image100->width() + i * kStationPictureWidth, 0);
        img->OnPress = [this, i](QMouseEvent *e) {
            onStationImagePressed(i, e->button(), e->globalPosition().toPoint(), e->position().toPoint());
        };
        img->OnMove = [this, i](QMouseEvent *e) {
            if (e->buttons() & Qt::LeftButton)
                onStationImageMoved(i, e->globalPosition().toPoint(), e->position().toPoint());
        };
        // The release may arrive here although the floating picture has grabbed the mouse. Drop
        // does nothing when no drag runs, so a release seen by both causes one drop.
        img->OnRelease = [this](QMouseEvent *e) {
            m_dragArmed = false;
            if (FrmImage && FrmImage->Dragging())
                FrmImage->Drop(e->globalPosition().toPoint());
        };
        img->hide();
        StationImages[std::size_t(i)] = img;
    }
    Image101 = new TCircuitImage(PlInput, QStringLiteral("Image101"), -1, QSize(kRightPlateWidth, kPlateHeight));
    Image101->OnPress = [this](QMouseEvent *) { PictureClick(-1); };
    // This picture is kept hidden. RedrawCircuit only stores the position and the number of the
    // marked part in it.
    ImaLockPos = new TCircuitImage(PlInput, QStringLiteral("ImaLockPos"), -1, QSize(kStationPictureWidth, 320));
    ImaLockPos->hide();
}

void TFrmManifold::buildInputPage(QWidget *page)
{
    PlTitle_Input = PlacedWidget<QLabel>(page, "PlTitle_Input", QRect(0, 0, 1012, 24));
    PlTitle_Input->setStyleSheet(QStringLiteral("background:#2b4f81; color:white; font-weight:bold; padding-left:6px;"));
    PlSelect = PlacedWidget<QFrame>(page, "PlSelect", QRect(0, 26, 1012, 26));
    // The group is exclusive, so the common button and the station buttons show one selection
    // between them. BtnComplete stays outside because it opens a page and selects no station.
    SelectGroup = new QButtonGroup(this);
    BtnCommon = PlacedWidget<QToolButton>(PlSelect, "BtnCommon", QRect(2, 1, 70, 24));
    BtnCommon->setCheckable(true);
    // The Tag -1 matches the value of CurStation for the common part.
    SetTag(BtnCommon, -1);
    SelectGroup->addButton(BtnCommon);
    connect(BtnCommon, &QToolButton::clicked, this, [this] { BtnCommonClick(); });
    for (int i = 0; i < kManifoldMaxStations; ++i) {
        auto *b = PlacedWidget<QToolButton>(PlSelect, QByteArray("Btn" + QByteArray::number(i + 1)).constData(),
                                            QRect(74 + i * 34, 1, 33, 24));
        b->setText(QString::number(i + 1));
        b->setCheckable(true);
        SetTag(b, i);
        SelectGroup->addButton(b);
        connect(b, &QToolButton::clicked, this, [this, i] { Btn1Click(i); });
        Btn[std::size_t(i)] = b;
    }
    BtnComplete = PlacedWidget<QPushButton>(PlSelect, "BtnComplete", QRect(766, 1, 246, 24));
    // One row: the common button as wide as its caption, the stations, and
    // the whole-circuit button at the right end.
    auto *row = new QHBoxLayout(PlSelect);
    row->setContentsMargins(2, 1, 0, 1);
    row->setSpacing(1);
    BtnCommon->setMinimumWidth(70);
    BtnCommon->setFixedHeight(24);
    row->addWidget(BtnCommon);
    for (QToolButton *b : Btn) {
        b->setFixedSize(33, 24);
        row->addWidget(b);
    }
    row->addStretch(1);
    BtnComplete->setMinimumWidth(200);
    BtnComplete->setMaximumWidth(246);
    BtnComplete->setFixedHeight(24);
    row->addWidget(BtnComplete, 1);
    connect(BtnComplete, &QPushButton::clicked, this, [this] { BtnCompleteClick(); });

    ScbInput = PlacedWidget<QScrollArea>(page, "ScbInput", QRect(0, 54, 1012, 372));
    PlInput = new QWidget;
    PlInput->setObjectName(QStringLiteral("PlInput"));
    PlInput->setAutoFillBackground(true);
    PlInput->setStyleSheet(QStringLiteral("#PlInput{background:white;}"));
    ScbInput->setWidget(PlInput);
    PlDispCyl = PlacedWidget<QFrame>(PlInput, "PlDispCyl", QRect(0, kStationPictureHeight + 2, 1000, 150));
    // Column 0 holds the captions and station k stands in column k + 1; one more column stays free
    // at the right end.
    SgDispCyl = codeGrid(PlDispCyl, "SgDispCyl", QRect(0, 0, 1000, 148), 8, kManifoldMaxStations + 2);
    SgDispCyl->setSelectionMode(QAbstractItemView::NoSelection);
    // codeGrid hides column 0, but here it carries the row captions.
    SgDispCyl->setColumnHidden(0, false);
    SgDispCyl->horizontalHeader()->setStretchLastSection(false);
    SgDispCyl->verticalHeader()->setDefaultSectionSize(18);
    SgDispCyl->setColumnWidth(0, 129);

    // The names are added in the order of the ip page constants, by which the pages are fetched
    // below.
    NbInputPage = PlacedWidget<QStackedWidget>(page, "NbInputPage", QRect(0, 430, 810, 210));
    const char *sub[4] = {"Common1", "Common2", "Cyl1", "Cyl2"};
    for (const char *s : sub) {
        auto *w = new QWidget;
        w->setObjectName(QLatin1String(s));
        NbInputPage->addWidget(w);
    }
    buildCommon1(NbInputPage->widget(ipCommon1));
    buildCommon2(NbInputPage->widget(ipCommon2));
    buildCyl1(NbInputPage->widget(ipCyl1));
    buildCyl2(NbInputPage->widget(ipCyl2));
    connect(NbInputPage, &QStackedWidget::currentChanged, this, [this] { announcePage(); });

    PlDispCommon = PlacedWidget<QFrame>(page, "PlDispCommon", QRect(812, 430, 198, 210));
    PlDispCommon->setFrameShape(QFrame::StyledPanel);
    // Fills the caption and the box passed by reference, the box 18 pixels under its caption. The
    // boxes are read-only copies that ShowCommonInputs refreshes.
    auto disp = [&](const char *lbl, const char *edt, int y, QLabel *&l, QLineEdit *&e) {
        l = PlacedWidget<QLabel>(PlDispCommon, lbl, QRect(6, y, 190, 18));
        e = PlacedWidget<QLineEdit>(PlDispCommon, edt, QRect(6, y + 18, 130, 20));
        e->setReadOnly(true);
    };
    disp("LblManifoldnum_Disp", "EdtManifoldnum_Disp", 4, LblManifoldnum_Disp, EdtManifoldnum_Disp);
    disp("LblSilencerNum_Disp", "EdtSilencerNum_Disp", 46, LblSilencerNum_Disp, EdtSilencerNum_Disp);
    disp("LblPress_Disp", "EdtPress_Disp", 88, LblPress_Disp, EdtPress_Disp);
    disp("LblAmbientTemp_Disp", "EdtAmbientTemp_Disp", 130, LblAmbientTemp_Disp, EdtAmbientTemp_Disp);
    LblPressUnit_Disp = PlacedWidget<QLabel>(PlDispCommon, "LblPressUnit_Disp", QRect(140, 106, 58, 20));
    LblAmbientTempUnit_Disp = PlacedWidget<QLabel>(PlDispCommon, "LblAmbientTempUnit_Disp", QRect(140, 148, 58, 20));

    // A null slot leaves the button without a handler here. BtnCancle_Input is such a button, so
    // whoever hosts the screen has to connect it.
    auto button = [&](const char *name, QRect r, void (TFrmManifold::*slot)()) {
        auto *b = PlacedWidget<QPushButton>(page, name, r);
        if (slot)
            connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    BtnAdd_Input = button("BtnAdd_Input", QRect(6, 644, 110, 28), &TFrmManifold::BtnAdd_InputClick);
    BtnCopy_Input = button("BtnCopy_Input", QRect(120, 644, 110, 28), &TFrmManifold::BtnCopy_InputClick);
    BtnDel_Input = button("BtnDel_Input", QRect(234, 644, 110, 28), &TFrmManifold::BtnDel_InputClick);
    pbInPut = PlacedWidget<QProgressBar>(page, "pbInPut", QRect(360, 648, 200, 20));
    pbInPut->hide();
    BtnReturn_Input = button("BtnReturn_Input", QRect(570, 644, 110, 28), &TFrmManifold::BtnReturn_InputClick);
    // This button and BtnCalNext_Input stand at the same place. ArrangePageControls shows the
    // first on the first input step and the second on the second step.
    BtnNext_Input = button("BtnNext_Input", QRect(684, 644, 110, 28), &TFrmManifold::BtnNext_InputClick);
    BtnCalNext_Input = button("BtnCalNext_Input", QRect(684, 644, 200, 28), &TFrmManifold::BtnCalNext_InputClick);
    BtnCancle_Input = button("BtnCancle_Input", QRect(900, 644, 110, 28), nullptr);
}

void TFrmManifold::buildCommon1(QWidget *page)
{
    GbPiping = PlacedWidget<QGroupBox>(page, "GbPiping", QRect(10, 10, 360, 90));
    RbDirectType = PlacedWidget<QRadioButton>(GbPiping, "RbDirectType", QRect(14, 24, 330, 24));
    RbBaseType = PlacedWidget<QRadioButton>(GbPiping, "RbBaseType", QRect(14, 54, 330, 24));
    RbDirectType->setChecked(true);
    // clicked comes from the user only, so setting a type by program does not run
    // RbDirectTypeClick, which would drop the chosen manifold.
    for (QRadioButton *rb : {RbDirectType, RbBaseType})
        connect(rb, &QRadioButton::clicked, this, [this] { RbDirectTypeClick(); });
}

void TFrmManifold::buildCommon2(QWidget *page)
{
    Manifoldnum = modelRow(page, "Manifoldnum", pkManifold, 6, 6, 150, 190);
    SilencerNum = modelRow(page, "SilencerNum", pkSilencer, 6, 32, 150, 190);
    OpeningSilencer = valueRow(page, "OpeningSilencer", 6, 58, 200);
    OpeningSilencer.Unit->setObjectName(QStringLiteral("SbOpeningSilencer"));
    Press = valueRow(page, "Press", 6, 84, 200);
    AmbientTemp = valueRow(page, "AmbientTemp", 6, 110, 200);
    GbSupply = PlacedWidget<QGroupBox>(page, "GbSupply", QRect(6, 138, 180, 66));
    RbSupplyOneSide = PlacedWidget<QRadioButton>(GbSupply, "RbSupplyOneSide", QRect(8, 18, 166, 20));
    RbSupplyBothSide = PlacedWidget<QRadioButton>(GbSupply, "RbSupplyBothSide", QRect(8, 40, 166, 20));
    GbExhaust = PlacedWidget<QGroupBox>(page, "GbExhaust", QRect(192, 138, 180, 66));
    RbExhaustOneSide = PlacedWidget<QRadioButton>(GbExhaust, "RbExhaustOneSide", QRect(8, 18, 166, 20));
    RbExhaustBothSide = PlacedWidget<QRadioButton>(GbExhaust, "RbExhaustBothSide", QRect(8, 40, 166, 20));
    RbSupplyOneSide->setChecked(true);
    RbExhaustOneSide->setChecked(true);
    for (QRadioButton *rb : {RbSupplyOneSide, RbSupplyBothSide, RbExhaustOneSide, RbExhaustBothSide})
        connect(rb, &QRadioButton::clicked, this, [this] { RbSupplyOneSideClick(); });
    // Ten to a row, each as wide as its two-digit number needs.
    GbEffective = PlacedWidget<QGroupBox>(page, "GbEffective", QRect(380, 6, 428, 90));
    int boxWidth = 34;
    for (int i = 0; i < kManifoldMaxStations; ++i) {
        auto *cb = PlacedWidget<QCheckBox>(GbEffective, QByteArray("CheckBox" + QByteArray::number(i + 1)).constData(),
                                           QRect(0, 0, 34, 22));
        cb->setText(QString::number(i + 1));
        boxWidth = std::max(boxWidth, cb->sizeHint().width());
        CheckBox[std::size_t(i)] = cb;
    }
    // 41 is the widest box that still fits ten to a row: the last one starts at 8 + 9 * 42 = 386
    // and ends at 427, inside the group's 428.
    boxWidth = std::min(boxWidth, 41);
    // Ten boxes stand in a row, the next ten below. With a box width of 41, box 13 (i = 12) lands
    // in the third column at x = 8 + 2 * 42 = 92 and y = 56.
    for (int i = 0; i < kManifoldMaxStations; ++i)
        CheckBox[std::size_t(i)]->setGeometry(8 + (i % 10) * (boxWidth + 1), i < 10 ? 24 : 56, boxWidth, 22);
}

void TFrmManifold::buildCyl1(QWidget *page)
{
    LblCylinderType = PlacedWidget<QLabel>(page, "LblCylinderType", QRect(6, 2, 280, 20));
    sgCylinderType = codeGrid(page, "sgCylinderType", QRect(6, 22, 280, 136), 6, 3);
    LblSpeedCon = PlacedWidget<QLabel>(page, "LblSpeedCon", QRect(294, 2, 150, 20));
    sgSpeedCon = codeGrid(page, "sgSpeedCon", QRect(294, 22, 150, 92), 4, 2);
    LblQuick = PlacedWidget<QLabel>(page, "LblQuick", QRect(452, 2, 180, 20));
    sgQuick = codeGrid(page, "sgQuick", QRect(452, 22, 180, 136), 5, 2);
    LblSolenoid = PlacedWidget<QLabel>(page, "LblSolenoid", QRect(640, 2, 166, 20));
    CmbSolenoid = PlacedWidget<QComboBox>(page, "CmbSolenoid", QRect(640, 22, 166, 22));
    sgSolenoid = codeGrid(page, "sgSolenoid", QRect(640, 46, 166, 114), 5, 2);
    for (QTableWidget *g : {sgCylinderType, sgSpeedCon, sgQuick, sgSolenoid}) {
        // Wrapped rows may outgrow the box: a scroll bar then reaches them.
        g->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        KeepCodeTableCellsWhole(g);
    }
    // Four columns under their captions, each as wide as drawn or as its
    // caption's text.
    auto *cells = new QGridLayout(page);
    cells->setContentsMargins(6, 2, 4, 0);
    cells->setHorizontalSpacing(8);
    cells->setVerticalSpacing(2);
    const std::pair<QLabel *, QTableWidget *> columns[] = {
        {LblCylinderType, sgCylinderType}, {LblSpeedCon, sgSpeedCon}, {LblQuick, sgQuick}, {LblSolenoid, sgSolenoid}};
    for (int c = 0; c < 4; ++c) {
        auto [caption, table] = columns[c];
        caption->setFixedHeight(20);
        cells->addWidget(caption, 0, c);
        table->setMinimumWidth(table->width());
        table->setFixedHeight(table->height());
        // The first three tables span rows 1 and 2. In the fourth column the valve list takes row
        // 1, so its table starts in row 2.
        if (c < 3)
            cells->addWidget(table, 1, c, 2, 1, Qt::AlignTop);
        else
            cells->addWidget(table, 2, c, Qt::AlignTop);
    }
    CmbSolenoid->setFixedHeight(22);
    cells->addWidget(CmbSolenoid, 1, 3);
    FitComboBox(CmbSolenoid, 166);   // its drawn width: the page has no more at its design size
    cells->setColumnStretch(0, 1);
    cells->setRowStretch(3, 1);
    connect(sgCylinderType, &QTableWidget::cellClicked, this, [this] { sgCylinderTypeClick(); });
    connect(sgSpeedCon, &QTableWidget::cellClicked, this, [this] { sgSpeedConClick(); });
    connect(sgQuick, &QTableWidget::cellClicked, this, [this] { sgQuickClick(); });
    connect(sgSolenoid, &QTableWidget::cellClicked, this, [this] { sgSolenoidClick(); });
    // Unlike the grid clicks, this signal also comes from the program. setValveFamily and
    // FillSolenoidGrid block it, since CmbSolenoidChange clears the station's valve.
    connect(CmbSolenoid, &QComboBox::currentIndexChanged, this, [this] { CmbSolenoidChange(); });
    // a row without a code cannot be chosen
    for (QTableWidget *g : {sgCylinderType, sgSpeedCon, sgQuick, sgSolenoid})
        connect(g, &QTableWidget::currentCellChanged, this, [g](int row, int, int previous) {
            // An empty row sends the selection back to the row before, or to row 0 if that one has
            // no code either. setRow blocks the signals, so this does not call itself. The click
            // handlers read the current row and not the clicked cell, so they see the corrected
            // row.
            if (row >= 0 && cell(g, row, 0).isEmpty())
                setRow(g, previous >= 0 && !cell(g, previous, 0).isEmpty() ? previous : 0);
        });
}

void TFrmManifold::buildCyl2(QWidget *page)
{
    LblCicuitName = PlacedWidget<QLabel>(page, "LblCicuitName", QRect(2, 2, 112, 22));
    EdtCicuitName = PlacedWidget<QLineEdit>(page, "EdtCicuitName", QRect(114, 2, 170, 22));
    // The same limit of 50 characters is applied when the name goes into the station record.
    EdtCicuitName->setMaxLength(50);
    connect(EdtCicuitName, &QLineEdit::textEdited, this, [this] { EdtCicuitNameChange(); });
    Cyinder = modelRow(page, "Cyinder", pkCylinder, 2, 26, 112, 144);
    SolenoidValue = modelRow(page, "SolenoidValue", pkValve, 2, 49, 112, 144);
    QuickValue = modelRow(page, "QuickValue", pkQuickExhaust, 2, 72, 112, 144);
    SpeedR = modelRow(page, "SpeedR", pkSpeedConR, 2, 95, 112, 144);
    SpeedL = modelRow(page, "SpeedL", pkSpeedConL, 2, 118, 112, 144);
    PipingR = modelRow(page, "PipingR", pkTubeR, 2, 141, 112, 144);
    PipingL = modelRow(page, "PipingL", pkTubeL, 2, 164, 112, 144);
    Silencer = modelRow(page, "Silencer", pkSilencer, 2, 187, 112, 144);

    const int x2 = 290;
    LblSup = PlacedWidget<QLabel>(page, "LblSup", QRect(x2, 2, 110, 22));
    CmbSup = PlacedWidget<QComboBox>(page, "CmbSup", QRect(x2 + 110, 2, 126, 22));
    // activated comes only from a choice of the user, so refilling the list does not run the
    // handler.
    connect(CmbSup, &QComboBox::activated, this, [this] { CmbSupChange(); });
    // Up to the next column (530); its list as wide as its widest choice.
    FitComboBox(CmbSup, 128, {LblSup});
    OpeningQuick = valueRow(page, "OpeningQuick", x2, 26, 130);
    OpeningR = valueRow(page, "OpeningR", x2, 49, 130);
    OpeningL = valueRow(page, "OpeningL", x2, 72, 130);
    // The length boxes as wide as their widest value (100.00 m), in the
    // column's width.
    LengthR = valueRow(page, "LengthR", x2, 95, 118, 76);
    LengthL = valueRow(page, "LengthL", x2, 118, 118, 76);
    SilencerOpening = valueRow(page, "SilencerOpening", x2, 141, 130);
    SupplyPressure = valueRow(page, "SupplyPressure", x2, 164, 130);

    const int x3 = 530;
    // The right column's boxes as wide as their widest value (50000.0 N).
    const int box3 = 78;
    Stroke = valueRow(page, "Stroke", x3, 2, 130, box3);
    // The direction: caption, then the two choices as wide as their texts.
    auto *move = PlacedWidget<QWidget>(page, "PlMove", QRect(x3, 26, 278, 22));
    auto *line = new QHBoxLayout(move);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(2);
    LblMove = PlacedWidget<QLabel>(move, "LblMove", QRect(0, 0, 130, 22));
    RbPush = PlacedWidget<QRadioButton>(move, "RbPush", QRect(130, 0, 84, 22));
    RbPull = PlacedWidget<QRadioButton>(move, "RbPull", QRect(214, 0, 64, 22));
    line->addWidget(LblMove, 1);
    line->addWidget(RbPush);
    line->addWidget(RbPull);
    RbPush->setChecked(true);
    for (QRadioButton *rb : {RbPush, RbPull})
        connect(rb, &QRadioButton::clicked, this, [this] { RbPushClick(); });
    LoadMass = valueRow(page, "LoadMass", x3, 49, 130, box3);
    LoadForce = valueRow(page, "LoadForce", x3, 72, 130, box3);
    // A second caption for the load force, at the same place as the first. It takes over when
    // application 1 is chosen; LoadStationInputs and CmbApplicationChange show one of the two at a
    // time.
    LblLoadForce1 = PlacedWidget<QLabel>(page, "LblLoadForce1", LoadForce.Label->geometry());
    LblLoadForce1->hide();
    Mountionangle = valueRow(page, "Mountionangle", x3, 95, 130, box3);
    LblApplication = PlacedWidget<QLabel>(page, "LblApplication", QRect(x3, 118, 130, 22));
    CmbApplication = PlacedWidget<QComboBox>(page, "CmbApplication", QRect(x3 + 130, 118, 146, 22));
    LblFrictionfactor = PlacedWidget<QLabel>(page, "LblFrictionfactor", QRect(x3, 141, 130, 22));
    CmbFrictionfactor = PlacedWidget<QComboBox>(page, "CmbFrictionfactor", QRect(x3 + 130, 141, 146, 22));
    FrictionValue = valueRow(page, "FrictionfactorValue", x3, 164, 130, box3);
    // Up to the page's right edge (810).
    FitComboBox(CmbApplication, 148, {LblApplication});
    FitComboBox(CmbFrictionfactor, 148, {LblFrictionfactor});
    FrictionValue.Unit->setObjectName(QStringLiteral("SbFrictionfactor"));
    connect(CmbApplication, &QComboBox::activated, this, [this] { CmbApplicationChange(); });
    connect(CmbFrictionfactor, &QComboBox::activated, this, [this] { CmbFrictionfactorChange(); });
}

void TFrmManifold::buildCompletePage(QWidget *page)
{
    ScbComplete = PlacedWidget<QScrollArea>(page, "ScbComplete", QRect(0, 0, 1012, 630));
    // The page has no pictures of its own. placePictures moves the circuit here while the page is
    // shown.
    PlComplete = new QWidget;
    PlComplete->setObjectName(QStringLiteral("PlComplete"));
    PlComplete->setStyleSheet(QStringLiteral("#PlComplete{background:white;}"));
    ScbComplete->setWidget(PlComplete);
    BtnReturn_Complete = PlacedWidget<QPushButton>(page, "BtnReturn_Complete", QRect(900, 640, 110, 28));
    connect(BtnReturn_Complete, &QPushButton::clicked, this, [this] { BtnReturn_CompleteClick(); });
}

void TFrmManifold::buildCommonResultPage(QWidget *page)
{
    ScbCommonResult = PlacedWidget<QScrollArea>(page, "ScbCommonResult", QRect(0, 0, 1012, 600));
    PlCommonResult = new QWidget;
    PlCommonResult->setObjectName(QStringLiteral("PlCommonResult"));
    PlCommonResult->setStyleSheet(QStringLiteral("#PlCommonResult{background:white;}"));
    ScbCommonResult->setWidget(PlCommonResult);
    // The height comes from the row count and row height of the result columns, so the titles line
    // up with the values beside them.
    PlLeft = PlacedWidget<QFrame>(PlCommonResult, "PlLeft", QRect(0, 310, 130, TListPanel::kRows * TListPanel::kRowHeight + 2));
    static const char *const titles[10] = {"LblFullStrok_List", "LblStartUp_List", "LblForceTime_List",
                                           "LblMeanVel_List", "LblMaxVel_List", "LblStrokeEndVel_List",
                                           "LblMaxAcc_List", "LblMaxPre_List", "LblAirCon_List", "LblReqFlo_List"};
    for (int k = 0; k < 10; ++k) {
        ListTitles[std::size_t(k)] =
            PlacedWidget<QLabel>(PlLeft, titles[k], QRect(4, k * TListPanel::kRowHeight + 3, 124, TListPanel::kRowHeight - 6));
        ListTitles[std::size_t(k)]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    PlCommonBottom = PlacedWidget<QFrame>(page, "PlCommonBottom", QRect(0, 602, 1012, 74));
    LblAirCycle = PlacedWidget<QLabel>(PlCommonBottom, "LblAirCycle", QRect(6, 4, 200, 22));
    EdtAirCycle = PlacedWidget<QLineEdit>(PlCommonBottom, "EdtAirCycle", QRect(206, 4, 90, 22));
    SbAirCycle = PlacedWidget<TSpeedButtonEx>(PlCommonBottom, "SbAirCycle", QRect(298, 4, 90, 22));
    LblRequired = PlacedWidget<QLabel>(PlCommonBottom, "LblRequired", QRect(6, 30, 200, 22));
    EdtRequired = PlacedWidget<QLineEdit>(PlCommonBottom, "EdtRequired", QRect(206, 30, 90, 22));
    SbRequired = PlacedWidget<TSpeedButtonEx>(PlCommonBottom, "SbRequired", QRect(298, 30, 90, 22));
    for (QLineEdit *e : {EdtAirCycle, EdtRequired}) {
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
    }
    for (TSpeedButtonEx *u : {SbAirCycle, SbRequired}) {
        u->setAutoRaise(true);
        connect(u, &QToolButton::clicked, this, [u] { TListPanel::UnitButtonClick(u); });
    }
    // The commands at the right end, each as wide as drawn or as its text.
    auto *commands = PlacedWidget<QWidget>(PlCommonBottom, "PlResultCommands", QRect(392, 38, 618, 28));
    // In a narrow window the commands keep to the shown right edge.
    MarkEndRow(commands, Qt::AlignRight);
    auto *row = new QHBoxLayout(commands);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addStretch(1);
    // The layout places the buttons, so x serves only for the first geometry. BtnCancle_Result is
    // created without a handler, like its counterpart on the input page.
    auto button = [&](const char *name, int x, void (TFrmManifold::*slot)()) {
        auto *b = PlacedWidget<QPushButton>(commands, name, QRect(x, 38, 112, 28));
        b->setMinimumWidth(112);
        b->setFixedHeight(28);
        row->addWidget(b);
        if (slot)
            connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    BtnToCacl_Result = button("BtnToCacl_Result", 420, &TFrmManifold::BtnToCacl_ResultClick);
    BtnPrint_Result = button("BtnPrint_Result", 540, &TFrmManifold::BtnPrint_ResultClick);
    BtnSave_Result = button("BtnSave_Result", 660, nullptr);
    // SaveManifoldFile returns a bool and does not match the slot type of the helper, so it is
    // connected by itself.
    connect(BtnSave_Result, &QPushButton::clicked, this, [this] { SaveManifoldFile(); });
    BtnReturn_Result = button("BtnReturn_Result", 780, &TFrmManifold::BtnReturn_ResultClick);
    BtnCancle_Result = button("BtnCancle_Result", 892, nullptr);
}

void TFrmManifold::buildIndividualPage(QWidget *page)
{
    ScbIndividualReslut = PlacedWidget<QScrollArea>(page, "ScbIndividualReslut", QRect(0, 0, 1012, 200));
    PlIndividualReslut = new QWidget;
    PlIndividualReslut->setObjectName(QStringLiteral("PlIndividualReslut"));
    PlIndividualReslut->setStyleSheet(QStringLiteral("#PlIndividualReslut{background:white;}"));
    ScbIndividualReslut->setWidget(PlIndividualReslut);

    PlResultSelect = PlacedWidget<QFrame>(page, "PlResultSelect", QRect(0, 202, 1012, 26));
    auto *group = new QButtonGroup(this);
    for (int i = 0; i < kManifoldMaxStations; ++i) {
        auto *b = PlacedWidget<QToolButton>(PlResultSelect, QByteArray("BtnResultSelect" + QByteArray::number(i + 1)).constData(),
                                            QRect(2 + i * 34, 1, 33, 24));
        b->setText(QString::number(i + 1));
        b->setCheckable(true);
        SetTag(b, i);
        group->addButton(b);
        connect(b, &QToolButton::clicked, this, [this, i] { BtnResultSelect1Click(i); });
        BtnResultSelect[std::size_t(i)] = b;
    }
    auto *pageGroup = new QButtonGroup(this);
    SbModelSelect = PlacedWidget<QToolButton>(PlResultSelect, "SbModelSelect", QRect(700, 1, 150, 24));
    SbCushionCalc = PlacedWidget<QToolButton>(PlResultSelect, "SbCushionCalc", QRect(852, 1, 150, 24));
    for (QToolButton *b : {SbModelSelect, SbCushionCalc}) {
        b->setCheckable(true);
        pageGroup->addButton(b);
    }
    connect(SbModelSelect, &QToolButton::clicked, this, [this] { SbModelSelectClick(false); });
    connect(SbCushionCalc, &QToolButton::clicked, this, [this] { SbModelSelectClick(true); });

    NbResult = PlacedWidget<QStackedWidget>(page, "NbResult", QRect(0, 230, 600, 404));
    PlModelSelect = new QWidget;
    PlModelSelect->setObjectName(QStringLiteral("PlModelSelect"));
    PlCushionCale = new QWidget;
    PlCushionCale->setObjectName(QStringLiteral("PlCushionCale"));
    // Page 0 holds the models and conditions and page 1 the cushion check; SbModelSelectClick uses
    // these indexes.
    NbResult->addWidget(PlModelSelect);
    NbResult->addWidget(PlCushionCale);
    connect(NbResult, &QStackedWidget::currentChanged, this, [this] { announcePage(); });

    // The order is fixed by ShowStationInputSummary, which fills the rows by index. Row 8 is the
    // shock absorber, also written by TakeShockSelection, and row 9 the supply mode.
    static const char *const models[10][2] = {
        {"LblCyinder_Disp", "EdtCyinder_Disp"},           {"LblSolenoidValue_disp", "EdtSolenoidValue_disp"},
        {"LblQuickValue_disp", "EdtQuickValue_disp"},     {"LblSpeedR_disp", "EdtSpeedR_disp"},
        {"LblSpeedL_disp", "EdtSpeedL_disp"},             {"LblPipingR_Disp", "EdtPipingR_Disp"},
        {"LblPipingL_disp", "EdtPipingL_disp"},           {"LblSilencer_disp", "EdtSilencer_disp"},
        {"LblShockABS_disp", "EdtShockABS_disp"},         {"LblSup_disp", "EdtSup_disp"}};
    for (int k = 0; k < 10; ++k)
        ModelShow[std::size_t(k)] = showRow(PlModelSelect, models[k][0], models[k][1], "", 2, 2 + k * 21, false);
    static const char *const commons[9][3] = {
        {"LblManifoldModelnum_disp", "EdtManifoldModelnum_disp", ""},
        {"LblSilencerModelNum_disp", "EdtSilencerModelNum_disp", ""},
        {"LblSupple_disp", "EdtSupple_disp", ""},
        {"LblExhaust_disp", "EdtExhaust_disp", ""},
        {"LblOpeningSilencer_disp", "EdtOpeningSilencer_disp", ""},
        {"LblConcPress_disp", "EdtConcPress_disp", "SbConcPress_disp"},
        {"LblCommonAmbientTemp_disp", "EdtCommonAmbientTemp_disp", "SbCommonAmbientTemp_disp"},
        {"LblOpeningQuick_disp", "EdtOpeningQuick_disp", ""},
        {"LblOpeningR_disp", "EdtOpeningR_disp", ""}};
    for (int k = 0; k < 9; ++k)
        CommonShow[std::size_t(k)] =
            showRow(PlModelSelect, commons[k][0], commons[k][1], commons[k][2], 2, 214 + k * 21, k == 5 || k == 6);
    // An empty third name means a row without a unit button. bindUnits and ShowStationInputSummary
    // address these rows by number, for example 3 for the stroke and 6 for the load mass, so a new
    // row in the middle would shift them.
    static const char *const conds[12][3] = {
        {"LblOpeningL_disp", "EdtOpeningL_disp", ""},
        {"LblLengthR_disp", "EdtLengthR_disp", "SbLengthR_disp"},
        {"LblLengthL_disp", "EdtLengthL_disp", "SbLengthL_disp"},
        {"LblStroke_disp", "EdtStroke_disp", "SbStroke_disp"},
        {"LblSupplyPressure_disp", "EdtSupplyPressure_disp", "SbSupplyPressure_disp"},
        {"LblMoveDirection_disp", "EdtMoveDirection_disp", ""},
        {"LblLoadMass_disp", "EdtLoadMass_disp", "SbLoadMass_disp"},
        {"LblLoadForce_disp", "EdtLoadForce_disp", "SbLoadForce_disp"},
        {"LblMountionangle_disp", "EdtMountionangle_disp", "SbMountionangle_disp"},
        {"LblApplication_disp", "EdtApplication_disp", ""},
        {"LblFrictionfactor_disp", "EdtFrictionfactor_disp", ""},
        {"LblFrictionfactor1_disp", "EdtFrictionfactor1_disp", ""}};
    for (int k = 0; k < 12; ++k)
        ConditionShow[std::size_t(k)] = showRow(PlModelSelect, conds[k][0], conds[k][1], conds[k][2], 300,
                                                2 + k * 21, std::string_view(conds[k][2]).size() > 0);
    panCushionRes = new TCushionPage(PlCushionCale);
    panCushionRes->move(4, 4);
    connect(panCushionRes->btnCalc, &QPushButton::clicked, this, [this] { btnCalcClick(); });

    // the ten results beside the charts, on both sub-pages
    static const char *const res[10][3] = {
        {"LblFullStrokeRes", "ediFullStrokeRes", "sbFullStrokeRes"}, {"LblStartRes", "ediStartRes", "sbStartRes"},
        {"LblForceRes", "ediForceRes", "sbForceRes"},                 {"LblMeanRes", "ediMeanRes", "sbMeanRes"},
        {"LblMaxRes", "ediMaxRes", "sbMaxRes"},                       {"LblVelocityRes", "ediVelocityRes", "sbVelocityRes"},
        {"LblAcceRes", "ediAcceRes", "sbAcceRes"},                    {"LblPressureRes", "ediPressureRes", "sbPressureRes"},
        {"LblAirRes", "ediAirRes", "sbAirRes"},                       {"LblRequiredRes", "ediRequiredRes", "sbRequiredRes"}};
    // The ten rows keep the order of the result columns: bindUnits takes their parameters from
    // TListPanel::kParas by index, and ShowIndividualResult copies row k from row k of the column.
    for (int k = 0; k < 10; ++k) {
        ResultShow[std::size_t(k)] = showRow(page, res[k][0], res[k][1], res[k][2], 604, 232 + k * 21, true);
        ResultShow[std::size_t(k)].Unit->resize(110, 20);
    }
    ChartTop = PlacedWidget<QChartView>(page, "ChartTop", QRect(604, 446, 206, 188));
    ChartDown = PlacedWidget<QChartView>(page, "ChartDown", QRect(810, 446, 202, 188));
    SetUpResultChart(ChartTop, true);
    SetUpResultChart(ChartDown, false);

    auto *commands = PlacedWidget<QWidget>(page, "PlIndividualCommands", QRect(404, 640, 606, 28));
    auto *row = new QHBoxLayout(commands);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addStretch(1);
    auto button = [&](const char *name, int x, void (TFrmManifold::*slot)()) {
        auto *b = PlacedWidget<QPushButton>(commands, name, QRect(x, 640, 116, 28));
        b->setMinimumWidth(116);
        b->setFixedHeight(28);
        row->addWidget(b);
        if (slot)
            connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    BtnToShock_Individual = button("BtnToShock_Individual", 420, &TFrmManifold::BtnToShock_IndividualClick);
    BtnPrint_Individual = button("BtnPrint_Individual", 540, &TFrmManifold::BtnPrint_IndividualClick);
    BtnSave_Individual = button("BtnSave_Individual", 660, nullptr);
    connect(BtnSave_Individual, &QPushButton::clicked, this, [this] { SaveManifoldFile(); });
    BtnReturn_Individual = button("BtnReturn_Individual", 780, &TFrmManifold::BtnReturn_IndividualClick);
    pbToShock = PlacedWidget<QProgressBar>(page, "pbToShock", QRect(200, 644, 200, 20));
    pbToShock->hide();
}

// ---------------------------------------------------------------------------
// Texts and units
// ---------------------------------------------------------------------------

void TFrmManifold::applyTexts()
{
    if (!GolbalCtrl || !GolbalCtrl->XMLLan)
        return;
    // The general texts go in first, since the lines below copy or measure them: the result rows
    // take over the titles of the common page and fitResultCaptions needs the final captions.
    GolbalCtrl->XMLLan->ApplyFormTexts(this, nullptr, {});
    panCushionRes->ApplyTexts();
    // texts of the lists and the titles of the grids
    CmbApplication->clear();
    CmbFrictionfactor->clear();
    // The lists start empty, so a second call does not double the entries. The entry number is
    // what the station record stores as USE and CFT_STA_CTG, so the order of the texts must stay.
    for (int k = 1; k <= 3; ++k) {
        CmbApplication->addItem(text(QStringLiteral("labAppCboString%1.Caption").arg(k)));
        CmbFrictionfactor->addItem(text(QStringLiteral("labFrictionCboString%1.Caption").arg(k)));
    }
    CmbApplication->setCurrentIndex(0);
    CmbFrictionfactor->setCurrentIndex(0);
    for (int k = 0; k < 10; ++k)
        ResultShow[std::size_t(k)].Label->setText(ListTitles[std::size_t(k)]->text());
    fitResultCaptions();
    PlTitle_Input->setText(text(QStringLiteral("labTitle_Input_Circuit.Caption")));
}

void TFrmManifold::fitResultCaptions()
{
    // The common page's titles: their column as wide as the longest.
    constexpr int kTitles = 130;
    // With a widest caption of 150 pixels the column becomes 156 wide and m_titleShift 26.
    // placePictures and ShowResultPanels move the pictures and the value columns to the right by
    // that amount, so titles and values do not overlap.
    int titles = kTitles;
    for (const QLabel *t : ListTitles)
        titles = std::max(titles, captionWidth(t) + 6);
    PlLeft->resize(titles, PlLeft->height());
    for (QLabel *t : ListTitles)
        t->resize(titles - 6, t->height());
    m_titleShift = titles - kTitles;
    // The individual page's rows: the second column follows the first.
    const int models = fitShowColumn({ModelShow, CommonShow}, 2, 298);
    // The second column starts at 300 or, if the first has grown, 8 pixels after its right edge.
    // Its boxes then give up width so that the rows end before the edge of NbResult.
    fitShowColumn({ConditionShow}, std::max(300, models + 8), NbResult->width() - 2);
    fitShowColumn({ResultShow}, 604, 1010);
}

void TFrmManifold::bindUnits()
{
    TUnitManager *u = units();
    if (!u)
        return;
    const TXMLLan *l = lan();
    const bool free = unitsFree();
    // Under a unit scheme the screen's items (model 7) name the units; an
    // item without a unit ends the scheme, and the rest keep their defaults.
    bool scheme = !free;
    int item = 0;
    // The flag scheme is shared by the calls below. The first item without a category switches it
    // off, and then later items, including the result rows, get their default units too.
    auto schemeUnit = [&](int itemId, int &category, int &unit) {
        category = unit = -1;
        if (scheme && GolbalCtrl)
            GolbalCtrl->GetUnitCategory(GolbalCtrl->DefaultSchemeID, 7, itemId, category, unit);
        if (category < 0)
            scheme = false;
        return scheme;
    };
    // The opening values are bound the same way with or without a scheme.
    for (TValueRow *r : {&OpeningQuick, &OpeningR, &OpeningL, &SilencerOpening, &OpeningSilencer})
        u->BindInputButton(360, r->Combo, r->Unit);
    // Each entry gives the parameter number, the row and the item of the scheme. Supply pressure
    // and common pressure share both numbers, so they start with the same unit.
    const std::tuple<int, TValueRow *, int> inputs[] = {
        {630, &Stroke, 1},       {631, &SupplyPressure, 2}, {631, &Press, 2},        {633, &LoadMass, 3},
        {634, &LoadForce, 4},    {635, &Mountionangle, 5},  {636, &FrictionValue, 6}, {632, &AmbientTemp, 7},
        {637, &LengthR, 8},      {638, &LengthL, 9}};
    for (const auto &[para, row, itemId] : inputs) {
        int category = -1, unit = -1;
        if (!free && schemeUnit(itemId, category, unit))
            u->BindInputButtonTo(para, category, row->Unit, row->Combo, unit);
        else
            u->BindInputButton(para, row->Combo, row->Unit);
    }
    u->BindOutputButton(3026, EdtAirCycle, l, SbAirCycle);
    u->BindOutputButton(3027, EdtRequired, l, SbRequired);
    for (int k = 0; k < 10; ++k) {
        // The results follow in the scheme as items 10 to 19.
        item = 10 + k;
        int category = -1, unit = -1;
        TShowRow &r = ResultShow[std::size_t(k)];
        if (!free && schemeUnit(item, category, unit))
            u->BindOutputButtonTo(TListPanel::kParas[std::size_t(k)], category, l, r.Unit, r.Edit, unit);
        else
            u->BindOutputButton(TListPanel::kParas[std::size_t(k)], r.Edit, l, r.Unit);
    }
    // The rows of the summary get units as well, so that ShowStationInputSummary can format its
    // base values through showValue.
    const std::pair<int, TShowRow *> shows[] = {{100, &ConditionShow[3]}, {110, &ConditionShow[4]}, {110, &CommonShow[5]},
                                                {120, &CommonShow[6]},    {130, &ConditionShow[6]}, {140, &ConditionShow[7]},
                                                {150, &ConditionShow[8]}, {170, &ConditionShow[1]}, {180, &ConditionShow[2]}};
    for (const auto &[para, row] : shows)
        u->BindOutputButton(para, row->Edit, l, row->Unit);
    // Saved choices are loaded after the binding, because they need bound buttons; the captions
    // below are refreshed afterwards to match.
    if (free)
        u->LoadUnitChoices(this);
    for (TSpeedButtonEx *b : {SbAirCycle, SbRequired})
        u->ShowUnitCaption(b, l);
    for (TShowRow &r : ResultShow)
        u->ShowUnitCaption(r.Unit, l);
}

void TFrmManifold::resetInputUnits()
{
    TUnitManager *u = units();
    if (!u)
        return;
    QSignalBlocker block(this);
    // Resetting a button can change the text of its box. The flag makes ValueChanged return at
    // once, so the default values are not written into a station. The blocker above covers only
    // the signals of the screen itself, not those of its boxes.
    m_loading = true;
    for (TValueRow *r : {&OpeningQuick, &OpeningR, &OpeningL, &LengthR, &LengthL, &SilencerOpening, &Stroke,
                         &SupplyPressure, &LoadMass, &LoadForce, &Mountionangle, &FrictionValue, &OpeningSilencer,
                         &Press, &AmbientTemp})
        u->ResetButton(r->Unit, lan());
    m_loading = false;
}

void TFrmManifold::showValue(QComboBox *combo, TSpeedButtonEx *unit, double base)
{
    // The exact base value stays in the button and only the text is rounded. The box is blocked
    // while it is filled, so ValueChanged does not read the rounded text back over the exact
    // value.
    unit->CurNum = base;
    const TSinglePop *pop = units() ? units()->CurrentUnit(unit) : nullptr;
    QSignalBlocker b(combo);
    combo->setEditText(pop ? units()->FormatValue(*pop, base) : FloatToStr(base));
}

void TFrmManifold::showValue(QLineEdit *edit, TSpeedButtonEx *unit, double base)
{
    unit->CurNum = base;
    const TSinglePop *pop = units() ? units()->CurrentUnit(unit) : nullptr;
    edit->setText(pop ? units()->FormatValue(*pop, base) : FloatToStr(base));
}

bool TFrmManifold::eventFilter(QObject *watched, QEvent *event)
{
    // Checks a value box when it loses the focus. The event is not consumed but passed on, so the
    // box still handles it. An exception must not travel through Qt's event handling, hence the
    // catch.
    if (event->type() == QEvent::FocusOut) {
        if (auto *combo = qobject_cast<QComboBox *>(watched); combo && units()) {
            try {
                units()->CheckInputRange(combo, this, lan());
            } catch (...) {
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFrmManifold::ValueChanged(QComboBox *combo)
{
    if (m_loading || !units())
        return;
    try {
        // This brings the typed text into the CurNum of the unit button, from which the lines
        // below read.
        units()->ReadInputValue(combo, this);
        // The model number of a cylinder contains its stroke. OLD_LOD_CYLINDER keeps the template
        // with the mark "[]", so a new stroke fills the template again instead of patching the
        // last result. Stations without a chosen cylinder have no template and are left alone.
        if (combo == Stroke.Combo && !combo->currentText().isEmpty() && CurStation() >= 0) {
            TWizRec &w = Station(CurStation()).Wiz;
            const QString name = w.OLD_LOD_CYLINDER.Get();
            if (!name.isEmpty()) {
                const QString model = FillModelTemplate(name, QStringLiteral("[]"), FloatToStr(Stroke.Unit->CurNum));
                Cyinder.Edit->setText(model);
                w.LOD_CYLINDER.Set(model.left(50));
                FillStationModelGrid();
            }
        }
        StoreStationInputs();
        if (combo == CmbPress || combo == CmbAmbientTemp)
            ShowCommonInputs();
    } catch (...) {
    }
}

void TFrmManifold::UnitClicked(TSpeedButtonEx *button)
{
    try {
        if (unitsFree() && units())
            units()->NextUnit(button, lan());
        // The unit belongs to the station, so it is stored even if the click changed nothing.
        // RestoreStationUnits brings it back when the station is selected again.
        StoreStationUnitButtons();
        if (button == Press.Unit || button == AmbientTemp.Unit)
            ShowCommonInputs();
        if (button == LengthR.Unit || button == LengthL.Unit)
            FillStationModelGrid();
    } catch (...) {
    }
}

namespace {
// The eight unit buttons of a station in TStationUnit order.
std::array<TSpeedButtonEx *, suCount> stationUnitButtons(const TFrmManifold &f)
{
    return {f.LengthR.Unit, f.LengthL.Unit, f.Stroke.Unit, f.SupplyPressure.Unit,
            f.LoadMass.Unit, f.LoadForce.Unit, f.Mountionangle.Unit, f.FrictionValue.Unit};
}
} // namespace

void TFrmManifold::StoreStationUnitButtons()
{
    // The common part has no units of its own to store.
    if (CurStation() < 0)
        return;
    const auto buttons = stationUnitButtons(*this);
    for (int k = 0; k < suCount; ++k)
        Design.Units[std::size_t(CurStation())][std::size_t(k)] = {buttons[std::size_t(k)]->text().left(50),
                                                                   buttons[std::size_t(k)]->ItemIndex};
}

void TFrmManifold::RestoreStationUnits()
{
    if (CurStation() < 0)
        return;
    const auto buttons = stationUnitButtons(*this);
    for (int k = 0; k < suCount; ++k) {
        const TUnitButtonState &s = Design.Units[std::size_t(CurStation())][std::size_t(k)];
        TSpeedButtonEx *b = buttons[std::size_t(k)];
        // An empty caption means that nothing was stored for this unit; the button then keeps its
        // present state.
        if (s.Caption.isEmpty())
            continue;
        // The index is set first, because the caption and the choices are then made for the unit
        // it selects. Without a unit manager the stored caption is used as it is.
        b->ItemIndex = s.ItemIndex;
        if (units())
            units()->ShowUnitCaption(b, lan());
        else
            b->setText(s.Caption);
        if (units())
            units()->FillChoices(b);
    }
}

// ---------------------------------------------------------------------------
// Records and pictures
// ---------------------------------------------------------------------------

void TFrmManifold::InitStationRecords(int count)
{
    TStationDefaults def;
    // A button that is not bound to a parameter has no usable number, so a fixed default stands
    // in, such as a stroke of 50 or a pressure of 0.5.
    auto cur = [](const TValueRow &r, double fallback) { return r.Unit->Para ? r.Unit->CurNum : fallback; };
    def.Stroke = cur(Stroke, 50);
    def.Pressure = cur(SupplyPressure, 0.5);
    def.Weight = cur(LoadMass, 5);
    def.Power = cur(LoadForce, 0);
    def.Friction = cur(FrictionValue, 0);
    def.Angle = cur(Mountionangle, 90);
    def.OpeningR = cur(OpeningR, 100);
    def.OpeningL = cur(OpeningL, 100);
    def.OpeningQuick = cur(OpeningQuick, 100);
    // The box counts in millimetres and the record in metres, so the default of 4000 becomes 4.
    def.LengthR = cur(LengthR, 4000) / 1000.0;
    def.LengthL = cur(LengthL, 4000) / 1000.0;
    // An empty list has index -1; the record then gets 0.
    def.Use = std::max(0, CmbApplication->currentIndex());
    def.FrictionKind = std::max(0, CmbFrictionfactor->currentIndex());
    const auto buttons = stationUnitButtons(*this);
    for (int k = 0; k < suCount; ++k)
        def.Units[std::size_t(k)] = {buttons[std::size_t(k)]->text(), buttons[std::size_t(k)]->ItemIndex};
    ::InitStationRecords(Design, count, def);
    // New records also forget the connection types chosen in the pickers for the stations before.
    for (auto &s : m_joinStyle)
        s.fill(-1);
    m_commonJoinStyle = {-1, -1};
}

void TFrmManifold::placePictures(QWidget *host, int top, int shift)
{
    Image100->move(kLeftPlateLeft + shift, Image100->y());
    for (int i = 0; i < kManifoldMaxStations; ++i) {
        TCircuitImage *p = StationImages[std::size_t(i)];
        // setParent hides a widget that gets a new parent, so the visibility is set again after
        // the move. Pictures beyond the station count stay hidden.
        p->setParent(host);
        p->move(Image100->x() + Image100->width() + i * kStationPictureWidth, top);
        p->setVisible(i < StationCount());
    }
    // The right end plate takes its x from the last station picture, so it is placed after the
    // loop. The second loop then keeps that x and sets the height.
    PlaceRightEndPlate();
    for (TCircuitImage *p : {Image100, Image101}) {
        p->setParent(host);
        p->move(p->x(), top + kValveBaseTop);
        p->show();
    }
    ImaLockPos->setParent(host);
    ImaLockPos->hide();
}

void TFrmManifold::setPanelWidths()
{
    // The width covers the left plate, the shown stations and the right plate with a margin of 25.
    // It depends on where Image100 stands, so this has to be called after the pictures were
    // placed, and again when the station count changes.
    const int width = Image100->x() + Image100->width() + kStationPictureWidth * StationCount() + kRightPlateWidth + 25;
    PlInput->resize(width, kStationPictureHeight + 154);
    PlDispCyl->resize(width, PlDispCyl->height());
    SgDispCyl->resize(width, SgDispCyl->height());
    PlComplete->resize(width, kStationPictureHeight + 4);
    PlCommonResult->resize(width, PlLeft->y() + PlLeft->height() + 4);
    PlIndividualReslut->resize(width, kStationPictureHeight);
}

void TFrmManifold::PlaceRightEndPlate()
{
    // Needs at least one station, as it indexes the last picture in use.
    const TCircuitImage *last = StationImages[std::size_t(StationCount() - 1)];
    Image101->move(last->x() + kStationPictureWidth, Image101->y());
}

// Sets the whole screen back to a fresh circuit with the present station count. It clears
// Design.List and sets CurStation to -1, so data read from a file has to be loaded after it, as
// readOpenedCase does.
void TFrmManifold::BuildStationPictures()
{
    const int count = StationCount();
    for (int i = 0; i < kManifoldMaxStations; ++i)
        StationImages[std::size_t(i)]->setVisible(i < count);
    PlaceRightEndPlate();
    Image101->show();
    Image100->show();
    for (auto &e : Design.List)
        e = TStationListEntry{};
    ScbInput->horizontalScrollBar()->setValue(0);
    SgDispCyl->setColumnCount(count + 2);
    for (int c = 1; c < count + 2; ++c)
        SgDispCyl->setColumnWidth(c, kStationPictureWidth - 1);
    SgDispCyl->setColumnWidth(0, 129);
    setPanelWidths();

    nbManifold->setCurrentIndex(mpInput);
    NbInputPage->setCurrentIndex(ipCommon1);
    // The controls below are set to their start state as a group; with the flag on, handlers that
    // test it leave the records alone.
    m_loading = true;
    CmbSup->clear();
    CmbSup->addItem(text(QStringLiteral("labSupString1.Caption")));
    CmbSup->setCurrentIndex(0);
    // Family 2 belongs to the direct type that is checked below; RbDirectTypeClick uses the same
    // pair.
    setValveFamily(2);
    RbPush->setChecked(true);
    // The order follows the dependence: the speed controllers offered depend on the cylinder, and
    // the quick exhaust valves on both.
    setRow(sgCylinderType, 2);
    FillSpeedControllerGrid();
    setRow(sgSpeedCon, 2);
    FillQuickExhaustGrid();
    setRow(sgQuick, 0);
    setRow(sgSolenoid, 0);
    RbDirectType->setChecked(true);
    RbSupplyOneSide->setChecked(true);
    RbExhaustOneSide->setChecked(true);
    m_loading = false;
    for (int i = 0; i < kManifoldMaxStations; ++i) {
        CheckBox[std::size_t(i)]->setVisible(i < count);
        CheckBox[std::size_t(i)]->setChecked(i < count);
        CheckBox[std::size_t(i)]->setText(QString::number(i + 1));
    }
    for (QLineEdit *e : {EdtCicuitName, Cyinder.Edit, SpeedR.Edit, SpeedL.Edit, PipingR.Edit, PipingL.Edit,
                         SolenoidValue.Edit, Manifoldnum.Edit, SilencerNum.Edit}) {
        e->clear();
        // Tag 0 means that no model is chosen; fillModelFromPicker puts the catalogue id there.
        SetTag(e, 0);
    }
    panCushionRes->Clear();
    // The common part is selected before the buttons and the picture are refreshed, since both
    // follow CurStation.
    Design.CurStation = -1;
    EnableStationButtons();
    FillStationModelGrid();
    ShowSilencerOpening(false);
    SetInputEnabled(CmbSolenoid, false);
    ArrangePageControls();
    ShowStationButtonDown();
    RedrawCircuit();
}

void TFrmManifold::DrawStationPicture(int station)
{
    if (station < 0 || station >= kManifoldMaxStations)
        return;
    StationImages[std::size_t(station)]->SetImage(
        ::DrawStationPicture(Design.List[std::size_t(station)], station, Printing));
}

void TFrmManifold::DrawRightEndPlate()
{
    Image101->SetImage(DrawEndPlate(RightPlateName(RbSupplyBothSide->isChecked(), RbExhaustBothSide->isChecked()),
                                    kRightPlateWidth));
}

void TFrmManifold::RedrawCircuit(bool highlight)
{
    QImage left = DrawEndPlate(QStringLiteral("L"), kLeftPlateWidth);
    QImage right = DrawEndPlate(RightPlateName(RbSupplyBothSide->isChecked(), RbExhaustBothSide->isChecked()),
                                kRightPlateWidth);
    // The pictures are drawn and darkened as plain images first and handed to the widgets at the
    // end, so a half-marked circuit is never shown.
    std::array<QImage, kManifoldMaxStations> pictures;
    for (int i = 0; i < StationCount(); ++i)
        pictures[std::size_t(i)] = ::DrawStationPicture(Design.List[std::size_t(i)], i, Printing);
    // The whole-circuit page passes false and shows the circuit without a marked part. A current
    // station beyond the count marks nothing.
    if (highlight) {
        const int cur = CurStation();
        if (cur < 0) {
            // the common part: the end plates and the manifold base of every station
            DarkenRows(left, 18, left.height());
            DarkenRows(right, 18, right.height());
            for (int i = 0; i < StationCount(); ++i)
                DarkenRows(pictures[std::size_t(i)], 265, kStationPictureHeight - 24);
            ImaLockPos->setGeometry(Image101->geometry());
            SetTag(ImaLockPos, -1);
        } else if (cur < StationCount()) {
            // For a station the rows from the top down to 65 above the foot are darkened, whereas
            // for the common part it is the strip from row 265 to 24 above the foot.
            DarkenRows(pictures[std::size_t(cur)], 0, kStationPictureHeight - 65);
            ImaLockPos->setGeometry(StationImages[std::size_t(cur)]->geometry());
            SetTag(ImaLockPos, cur);
        }
    }
    Image100->SetImage(left);
    Image101->SetImage(right);
    for (int i = 0; i < StationCount(); ++i)
        StationImages[std::size_t(i)]->SetImage(pictures[std::size_t(i)]);
}

int TFrmManifold::StationAtScreenPoint(const QPoint &p) const
{
    for (int i = 0; i < StationCount(); ++i) {
        const TCircuitImage *img = StationImages[std::size_t(i)];
        const QRect r(img->mapToGlobal(QPoint(0, 0)), img->size());
        // Both edges are excluded: a picture that starts at 200 and is 50 wide takes the points
        // 201 to 249. A point on the border between two pictures therefore hits neither.
        if (r.left() < p.x() && p.x() < r.left() + r.width() && r.top() < p.y() && p.y() < r.top() + r.height())
            return i;
    }
    // 100 stands for "no station"; DropStationAt tests for this number.
    return 100;
}

void TFrmManifold::DropStationAt(const QPoint &screenPoint)
{
    const int s = StationAtScreenPoint(screenPoint);
    // The source is the current station, because onStationImagePressed arms a drag only on the
    // picture of that station.
    if (s != 100 && CurStation() >= 0)
        CopyStationOnDrop(CurStation(), s);
}

void TFrmManifold::onStationImagePressed(int tag, Qt::MouseButton button, const QPoint &, const QPoint &local)
{
    m_dragArmed = false;
    if (button != Qt::LeftButton)
        return;
    const int page = nbManifold->currentIndex();
    if (page == mpComplete)
        return;
    // A press on the selected station prepares a drag, a press on another one selects it. On the
    // result pages a press goes straight to PictureClick.
    if (page == mpInput && tag == CurStation()) {
        // the current station's picture can be dragged onto another station
        m_dragArmed = true;
        m_dragOffset = local;
        return;
    }
    PictureClick(tag);
}

void TFrmManifold::onStationImageMoved(int tag, const QPoint &globalPos, const QPoint &local)
{
    if (!m_dragArmed || !FrmImage || FrmImage->Dragging() || nbManifold->currentIndex() != mpInput)
        return;
    // The floating picture starts only after the mouse has moved as far as Qt's drag distance, so
    // a slightly shaky click does not turn into a drag.
    if ((local - m_dragOffset).manhattanLength() < QApplication::startDragDistance())
        return;
    const TCircuitImage *img = StationImages[std::size_t(tag)];
    const QRect confine(PlInput->mapToGlobal(QPoint(0, 0)), ScbInput->viewport()->size());
    FrmImage->StartDrag(QPixmap::fromImage(img->Image), img->mapToGlobal(QPoint(0, 0)), m_dragOffset, confine);
    // StartDrag puts the copy exactly over the original, so it is moved at once to where the mouse
    // already is. From then on the floating form follows the mouse itself and the arming ends.
    FrmImage->MoveTo(globalPos);
    m_dragArmed = false;
}

void TFrmManifold::PictureClick(int tag)
{
    const int page = nbManifold->currentIndex();
    if (page == mpComplete)
        return;
    // The result pages show single stations only, so a click on an end plate (-1) is ignored
    // there.
    if (tag == -1 && (page == mpCommonResult || page == mpIndividualResult))
        return;
    Design.CurStation = tag;
    // The last real station is remembered while the common part is selected; the next and return
    // buttons go back to it.
    if (tag != -1)
        Design.LastCylNum = tag;
    if (page == mpInput) {
        ShowStationButtonDown();
        SelectStation();
        return;
    }
    // The order counts at the end: PrepareCushionOptions sets the style and mounting for the new
    // cylinder, and btnCalcClick then calculates with them.
    if (page == mpIndividualResult) {
        ShowResultButtonDown();
        ShowStationInputSummary();
        ShowIndividualResult();
        FillTrendCharts(ChartTop, ChartDown, CurStation(), Design.Case.Trend);
        PrepareCushionOptions();
        btnCalcClick();
    }
    ScrollToCurrentStation();
    RedrawCircuit();
}

void TFrmManifold::ScrollToCurrentStation()
{
    if (CurStation() < 0)
        return;
    QScrollArea *box = nbManifold->currentIndex() == mpIndividualResult ? ScbIndividualReslut
                       : nbManifold->currentIndex() == mpCommonResult   ? ScbCommonResult
                                                                        : ScbInput;
    // Each page that scrolls has its own box, and the pictures lie in the one of the page shown,
    // so the box is chosen by the page.
    box->ensureWidgetVisible(StationImages[std::size_t(CurStation())], 2, 0);
    // The names, numbers and arrows at the top of the picture show first.
    box->verticalScrollBar()->setValue(0);
}

// ---------------------------------------------------------------------------
// Component grids
// ---------------------------------------------------------------------------

void TFrmManifold::FillCylinderTypeGrid()
{
    for (int r = 0; r < 6; ++r) {
        // Without catalogue data the codes are built from the row, so row 0 gets "C01" and row 5
        // "C06". The later code can then rely on a code in column 0.
        const TCirCyl *c = GolbalCtrl ? &GolbalCtrl->CircuitPara.Cylinders[std::size_t(r)] : nullptr;
        setCell(sgCylinderType, r, 0, c && !c->CodeNumber.isEmpty() ? c->CodeNumber : QStringLiteral("C%1").arg(r + 1, 2, 10, QLatin1Char('0')));
        setCell(sgCylinderType, r, 1, c ? c->Name1 : QString());
        setCell(sgCylinderType, r, 2, c ? c->Name2 : QString());
    }
    if (gridCode(sgSpeedCon).isEmpty())
        setRow(sgSpeedCon, 0);
}

void TFrmManifold::FillSpeedControllerGrid()
{
    const QString cyl = gridCode(sgCylinderType);
    const int keep = sgSpeedCon->currentRow();
    for (int r = 0; r < 4; ++r) {
        const QString code = QStringLiteral("S%1").arg(r + 1, 2, 10, QLatin1Char('0'));
        // A controller that does not suit the cylinder leaves its row empty instead of closing the
        // gap. The row therefore stays tied to the code, S03 in row 2, and LoadStationInputs can
        // compute the row from the code.
        const bool usable = SpeedControllerOffered(cyl, code);
        const TCirSpeedConMode *e = GolbalCtrl ? &GolbalCtrl->CircuitPara.SpeedControllers[std::size_t(r)] : nullptr;
        setCell(sgSpeedCon, r, 0, usable ? code : QString());
        setCell(sgSpeedCon, r, 1, usable && e ? e->Name1 : QString());
    }
    // The selected row is kept if it still has a code; otherwise the selection goes to the first
    // row.
    setRow(sgSpeedCon, keep >= 0 && !cell(sgSpeedCon, keep, 0).isEmpty() ? keep : 0);
}

void TFrmManifold::FillQuickExhaustGrid()
{
    // Here the codes are listed without gaps, so a row does not tell the code number. codeNumber
    // finds the name in the catalogue, and LoadStationInputs searches the list to find the row.
    const QStringList codes = QuickExhaustCodes(gridCode(sgCylinderType), gridCode(sgSpeedCon));
    const int keep = sgQuick->currentRow();
    for (int r = 0; r < 5; ++r) {
        const QString code = codes.value(r);
        const int n = codeNumber(code);
        const TCirQuickExh *e =
            GolbalCtrl && n >= 1 && n <= 5 ? &GolbalCtrl->CircuitPara.QuickExhausts[std::size_t(n - 1)] : nullptr;
        setCell(sgQuick, r, 0, code);
        // the kind and side tell the valves apart
        QStringList names;
        if (e)
            for (const QString &n : {e->Name2, e->Name3})
                if (!n.isEmpty())
                    names << n;
        setCell(sgQuick, r, 1, names.isEmpty() && e ? e->Name1 : names.join(QStringLiteral(", ")));
    }
    // The rows past the list hold empty codes, so a kept row must lie inside the list.
    setRow(sgQuick, keep >= 0 && keep < codes.size() ? keep : 0);
}

void TFrmManifold::FillSolenoidGrid()
{
    {
        // Clearing and filling the list changes its index. The blocker keeps CmbSolenoidChange
        // from dropping the station's valve.
        QSignalBlocker b(CmbSolenoid);
        CmbSolenoid->clear();
        for (int r = 0; r < 4; ++r)
            CmbSolenoid->addItem(GolbalCtrl ? GolbalCtrl->CircuitPara.Valves[std::size_t(r)][0].Name1 : QString::number(r));
    }
    // The five rows show the catalogue entries 0, 1, 2, 4 and 5 of the first family; entry 3 is
    // left out, so row 3 shows entry 4.
    static const int entries[5] = {0, 1, 2, 4, 5};
    for (int r = 0; r < 5; ++r) {
        const TCirValve *v = GolbalCtrl ? &GolbalCtrl->CircuitPara.Valves[0][std::size_t(entries[r])] : nullptr;
        setCell(sgSolenoid, r, 0, v && !v->CodeNumber.isEmpty() ? v->CodeNumber : ValveCodeOfGrid(0, r));
        setCell(sgSolenoid, r, 1, v ? v->Name2 : QString());
    }
}

void TFrmManifold::setValveFamily(int family)
{
    // Blocked because a family set by the program must not clear the valve chosen for the station.
    QSignalBlocker b(CmbSolenoid);
    CmbSolenoid->setCurrentIndex(family);
}

int TFrmManifold::valveFamily() const { return std::max(0, CmbSolenoid->currentIndex()); }

// ---------------------------------------------------------------------------
// Station input
// ---------------------------------------------------------------------------

void TFrmManifold::SetInputEnabled(QWidget *control, bool enabled)
{
    if (!control)
        return;
    // Besides enabling, this shows the state: a closed box turns grey, the colour written as six
    // hex digits, #c8d0d4. A closed line edit also loses its text, while a combo box keeps it, so
    // callers that want an empty combo box clear it themselves.
    control->setEnabled(enabled);
    if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        if (!enabled)
            edit->clear();
        edit->setStyleSheet(enabled ? QString() : QStringLiteral("background:#%1;").arg(kGrey, 6, 16, QLatin1Char('0')));
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        combo->setStyleSheet(enabled ? QString() : QStringLiteral("background:#%1;").arg(kGrey, 6, 16, QLatin1Char('0')));
    }
}

// Copies the controls into the common record and, if a station is selected, into its record and
// its list entry. The list entry holds the row numbers that the pictures are drawn from, so
// RedrawCircuit belongs after this call. LoadStationInputs is the way back.
void TFrmManifold::StoreStationInputs()
{
    TManifoldPubRecord &pub = Design.Case.Pub;
    pub.PubVALVE_CTG_0 = RbDirectType->isChecked() ? 1 : 0;
    pub.PubVALVE_CTG.Set(RbDirectType->isChecked() ? QStringLiteral("V11") : QStringLiteral("V16"));
    pub.PubVMANI_KYUKI = RbSupplyOneSide->isChecked() ? 0 : 1;
    pub.PubVMANI_HAIKI = RbExhaustOneSide->isChecked() ? 0 : 1;
    // A silencer without a settable opening stores 0 here, not the number left in the hidden box.
    pub.PubVSILENCER_KAIDO = m_commonOpeningOffered ? OpeningSilencer.Unit->CurNum : 0;
    pub.PubVPRESSURE = Press.Unit->CurNum;
    pub.PubVTEMPERTURE = AmbientTemp.Unit->CurNum;
    const int cur = CurStation();
    if (cur < 0 || cur >= StationCount())
        return;
    TManifoldRecord &r = Station(cur);
    TWizRec &w = r.Wiz;
    TStationListEntry &e = Design.List[std::size_t(cur)];
    // A row without a code leaves the stored code and index as they are, so an empty grid does not
    // wipe the station. The three grids below follow the same rule.
    if (const QString c = gridCode(sgCylinderType); !c.isEmpty()) {
        w.CYLINDER_CTG.Set(c.left(10));
        e.CylIndex = uint8_t(sgCylinderType->currentRow());
    }
    if (const QString s = gridCode(sgSpeedCon); !s.isEmpty()) {
        w.SPDCONT_CTG.Set(s.left(10));
        e.SpeedIndex = uint8_t(sgSpeedCon->currentRow());
    }
    if (const QString q = gridCode(sgQuick); !q.isEmpty()) {
        w.QUICK_CTG.Set(q.left(10));
        e.QuickIndex = uint8_t(sgQuick->currentRow());
    }
    if (!gridCode(sgSolenoid).isEmpty()) {
        w.VALVE_CTG.Set(ValveCodeOfGrid(valveFamily(), sgSolenoid->currentRow()));
        e.SolenoidIndex = uint8_t(sgSolenoid->currentRow());
    }
    // the item carries its mode: a list without individual supply has individual exhaust second
    const int mode = CmbSup->currentIndex() >= 0 ? CmbSup->currentData().toInt() : 0;
    r.SelectSOL_CTG = mode;
    e.SupIndex = uint8_t(mode);
    const bool push = RbPush->isChecked();
    w.ValveImageNo = push ? 0 : 1;
    e.MovingIndex = push ? 0 : 1;
    // The record starts from the values for parts that are absent, length 0 and opening 100, and
    // only open boxes overwrite them. A part that was closed by the rules thus cannot leave an old
    // value in the calculation.
    w.SPDCONT_R = w.SPDCONT_L = w.LENGTH_R = w.LENGTH_L = 0;
    w.KAIDO_QUICK = w.KAIDO_SPDR = w.KAIDO_SPDL = w.KAIDO_SILENSER = 100;
    // isEnabledTo asks for the box itself and ignores that the screen may be disabled.
    // readOpenedCase stores the inputs while the whole screen is off; isEnabled would then take
    // the boxes for closed and write the defaults.
    if (OpeningQuick.Unit->isEnabledTo(this))
        w.KAIDO_QUICK = OpeningQuick.Unit->CurNum;
    if (OpeningR.Unit->isEnabledTo(this))
        w.KAIDO_SPDR = w.SPDCONT_R = OpeningR.Unit->CurNum;
    if (OpeningL.Unit->isEnabledTo(this))
        w.KAIDO_SPDL = w.SPDCONT_L = OpeningL.Unit->CurNum;
    // The buttons count in millimetres and the record in metres: 4000 is stored as 4.
    // LoadStationInputs multiplies by 1000 again.
    if (LengthR.Unit->isEnabledTo(this))
        w.LENGTH_R = LengthR.Unit->CurNum / 1000.0;
    if (LengthL.Unit->isEnabledTo(this))
        w.LENGTH_L = LengthL.Unit->CurNum / 1000.0;
    if (SilencerOpening.Unit->isEnabledTo(this))
        w.KAIDO_SILENSER = SilencerOpening.Unit->CurNum;
    w.STROKE = Stroke.Unit->CurNum;
    w.PUSH_PULL = push ? 1 : 0;
    w.PRESSUE = SupplyPressure.Unit->CurNum;
    w.WEIGHT = LoadMass.Unit->CurNum;
    // With the force box closed, which is the case for application 0, the force counts as 0.
    w.POWER = LoadForce.Unit->isEnabledTo(this) ? LoadForce.Unit->CurNum : 0;
    w.ANGLE = Mountionangle.Unit->CurNum;
    if (!CmbApplication->currentText().isEmpty())
        w.USE = std::max(0, CmbApplication->currentIndex());
    if (!CmbFrictionfactor->currentText().isEmpty())
        w.CFT_STA_CTG = std::max(0, CmbFrictionfactor->currentIndex());
    double friction = 0;
    // The friction value is taken from the text and not from the unit button. A text that is not a
    // number gives 0.
    w.CFT_STA = TryStrToFloatTyped(FrictionValue.Combo->currentText(), friction) ? friction : 0;
}

// Fills the controls from the current station's record: first the codes that decide what can be
// fitted, then the open and closed boxes, the units, and last the values. At the end it stores the
// controls again, so the record, the list entry and the picture agree with what is shown.
void TFrmManifold::LoadStationInputs()
{
    const int cur = CurStation();
    if (cur < 0 || cur >= StationCount())
        return;
    TManifoldRecord &r = Station(cur);
    TWizRec &w = r.Wiz;
    m_loading = true;
    {
        int item = 0;
        // The mode is found by the number kept with the list entry. If the manifold does not offer
        // the stored mode, the first entry is taken and written back, so a stored 2 becomes 0 on a
        // manifold without individual exhaust.
        for (int k = 0; k < CmbSup->count(); ++k)
            if (CmbSup->itemData(k).toInt() == r.SelectSOL_CTG)
                item = k;
        QSignalBlocker b(CmbSup);
        CmbSup->setCurrentIndex(item);
        r.SelectSOL_CTG = CmbSup->count() ? CmbSup->itemData(item).toInt() : 0;
    }
    (w.PUSH_PULL ? RbPush : RbPull)->setChecked(true);
    const QString c = w.CYLINDER_CTG.Get(), s = w.SPDCONT_CTG.Get(), q = w.QUICK_CTG.Get();
    // "C03" selects row 2. An empty code counts as 0 and is clamped to row 0. Each grid is
    // refilled before its row is set, because what it offers depends on the rows chosen before.
    setRow(sgCylinderType, std::clamp(codeNumber(c) - 1, 0, 5));
    FillSpeedControllerGrid();
    setRow(sgSpeedCon, std::clamp(codeNumber(s) - 1, 0, 3));
    FillQuickExhaustGrid();
    // indexOf gives -1 for a code that is no longer offered; the first row is taken then.
    setRow(sgQuick, std::max(0, int(QuickExhaustCodes(c, s).indexOf(q))));
    const QString pos = GridPosOfValveCode(w.VALVE_CTG.Get());
    // The second character of the position is the row in the valve grid; a code without a position
    // selects row 0.
    setRow(sgSolenoid, pos.isEmpty() ? 0 : pos.mid(1, 1).toInt());

    // The rules say which parts this combination of codes and supply mode can have. They are
    // applied before the values, since the lines below fill an opening or a length only if its
    // unit button is open.
    const TStationInputRules rules = StationInputRules(c, s, q, r.SelectSOL_CTG);
    for (QWidget *wg : {static_cast<QWidget *>(PipingR.Edit), static_cast<QWidget *>(PipingR.Button),
                        static_cast<QWidget *>(LengthR.Combo), static_cast<QWidget *>(LengthR.Unit)})
        SetInputEnabled(wg, rules.TubeR);
    for (QWidget *wg : {static_cast<QWidget *>(PipingL.Edit), static_cast<QWidget *>(PipingL.Button),
                        static_cast<QWidget *>(LengthL.Combo), static_cast<QWidget *>(LengthL.Unit)})
        SetInputEnabled(wg, rules.TubeL);
    for (QWidget *wg : {static_cast<QWidget *>(SpeedR.Edit), static_cast<QWidget *>(SpeedR.Button),
                        static_cast<QWidget *>(OpeningR.Combo), static_cast<QWidget *>(OpeningR.Unit)})
        SetInputEnabled(wg, rules.SpeedR);
    for (QWidget *wg : {static_cast<QWidget *>(SpeedL.Edit), static_cast<QWidget *>(SpeedL.Button),
                        static_cast<QWidget *>(OpeningL.Combo), static_cast<QWidget *>(OpeningL.Unit)})
        SetInputEnabled(wg, rules.SpeedL);
    SetInputEnabled(QuickValue.Edit, rules.QuickModel);
    SetInputEnabled(QuickValue.Button, rules.QuickModel);
    SetInputEnabled(OpeningQuick.Combo, rules.QuickOpening);
    SetInputEnabled(OpeningQuick.Unit, rules.QuickOpening);
    for (QWidget *wg : {static_cast<QWidget *>(Silencer.Edit), static_cast<QWidget *>(Silencer.Button)})
        SetInputEnabled(wg, rules.Silencer);
    SetInputEnabled(SilencerOpening.Combo, rules.Silencer);
    SetInputEnabled(SilencerOpening.Unit, rules.Silencer);
    SetInputEnabled(SupplyPressure.Combo, rules.SupplyPressure);
    SetInputEnabled(SupplyPressure.Unit, rules.SupplyPressure);

    // The units come before the values, because showValue formats a number in the unit the button
    // has at that moment.
    RestoreStationUnits();
    {
        QSignalBlocker b(EdtCicuitName);
        EdtCicuitName->setText(w.CylName.Get());
    }
    // Models of parts that the rules have closed are dropped from the record before the model
    // boxes are filled from it.
    ForgetClosedModels(w, rules);
    const std::pair<TModelRow *, QString> models[] = {
        {&Cyinder, w.LOD_CYLINDER.Get()},    {&QuickValue, w.LOD_QUICK.Get()}, {&SpeedR, w.LOD_SPDCONT_R.Get()},
        {&SpeedL, w.LOD_SPDCONT_L.Get()},    {&PipingR, w.LOD_TUBE.Get()},     {&PipingL, w.LOD_TUBE2.Get()},
        {&SolenoidValue, w.LOD_VALVE.Get()}, {&Silencer, w.LOD_SILENCER.Get()}};
    for (const auto &[row, model] : models)
        if (row->Edit->isEnabledTo(this))
            row->Edit->setText(model);
        else
            row->Edit->clear();
    SetTag(Cyinder.Edit, w.SelectCylinderID);
    if (OpeningQuick.Unit->isEnabledTo(this))
        showValue(OpeningQuick.Combo, OpeningQuick.Unit, w.KAIDO_QUICK);
    if (OpeningR.Unit->isEnabledTo(this))
        showValue(OpeningR.Combo, OpeningR.Unit, w.KAIDO_SPDR);
    if (OpeningL.Unit->isEnabledTo(this))
        showValue(OpeningL.Combo, OpeningL.Unit, w.KAIDO_SPDL);
    if (SilencerOpening.Unit->isEnabledTo(this))
        showValue(SilencerOpening.Combo, SilencerOpening.Unit, w.KAIDO_SILENSER);
    if (LengthR.Unit->isEnabledTo(this))
        showValue(LengthR.Combo, LengthR.Unit, w.LENGTH_R * 1000.0);
    if (LengthL.Unit->isEnabledTo(this))
        showValue(LengthL.Combo, LengthL.Unit, w.LENGTH_L * 1000.0);
    showValue(Stroke.Combo, Stroke.Unit, w.STROKE);
    showValue(SupplyPressure.Combo, SupplyPressure.Unit, w.PRESSUE);
    // The pressure of a station without its own supply is kept in the button, but the box is shown
    // empty.
    if (!SupplyPressure.Unit->isEnabledTo(this)) {
        QSignalBlocker b(SupplyPressure.Combo);
        SupplyPressure.Combo->setEditText(QString());
    }
    showValue(LoadMass.Combo, LoadMass.Unit, w.WEIGHT);
    showValue(Mountionangle.Combo, Mountionangle.Unit, w.ANGLE);
    {
        QSignalBlocker a(CmbApplication), f(CmbFrictionfactor), v(FrictionValue.Combo);
        CmbApplication->setCurrentIndex(std::clamp(int(w.USE), 0, 2));
        CmbFrictionfactor->setCurrentIndex(std::clamp(int(w.CFT_STA_CTG), 0, 2));
        FrictionValue.Combo->setEditText(FloatToStr(w.CFT_STA));
        FrictionValue.Unit->CurNum = w.CFT_STA;
    }
    SetInputEnabled(FrictionValue.Combo, CmbFrictionfactor->currentIndex() != 0);
    // Application 1 uses the other caption for the force, and application 0 has no force at all:
    // its box is closed and emptied after showValue has written into it.
    LoadForce.Label->setVisible(w.USE != 1);
    LblLoadForce1->setVisible(w.USE == 1);
    SetInputEnabled(LoadForce.Combo, w.USE != 0);
    SetInputEnabled(LoadForce.Unit, w.USE != 0);
    showValue(LoadForce.Combo, LoadForce.Unit, w.POWER);
    if (w.USE == 0) {
        QSignalBlocker b(LoadForce.Combo);
        LoadForce.Combo->setEditText(QString());
    }
    // The flag has to be off before the picture is redrawn and the user goes on; from here changes
    // are stored again.
    m_loading = false;
    StoreStationInputs();
    DrawStationPicture(cur);
    RedrawCircuit();
}

// The three flags stand for the cylinder, the speed controllers and the quick exhaust valve. While
// they are set, a click in the grid of that kind keeps the chosen models.
void TFrmManifold::SetKeepModels(bool value) { m_keepModels.fill(value); }

void TFrmManifold::sgCylinderTypeClick()
{
    if (m_loading || CurStation() < 0)
        return;
    TWizRec &w = Station(CurStation()).Wiz;
    // Another cylinder type makes the chosen model invalid, so its id, its template and its text
    // go together. If the template stayed, the next change of the stroke would write the old model
    // back.
    if (!Cyinder.Edit->text().isEmpty() && !m_keepModels[0]) {
        Cyinder.Edit->clear();
        SetTag(Cyinder.Edit, 0);
        w.SelectCylinderID = 0;
        w.OLD_LOD_CYLINDER.Clear();
        w.LOD_CYLINDER.Clear();
    }
    FillSpeedControllerGrid();
    FillQuickExhaustGrid();
    StoreStationInputs();
    RedrawCircuit();
}

void TFrmManifold::sgSpeedConClick()
{
    if (m_loading || CurStation() < 0)
        return;
    TWizRec &w = Station(CurStation()).Wiz;
    // Both sides are dropped, since one code in the grid stands for the controllers of both.
    if (!m_keepModels[1]) {
        w.SelectSPD_RID = w.SelectSPD_LID = 0;
        w.LOD_SPDCONT_R.Clear();
        w.LOD_SPDCONT_L.Clear();
    }
    // Only the quick exhaust list depends on the speed controller; the cylinder grid stays as it
    // is.
    FillQuickExhaustGrid();
    StoreStationInputs();
    RedrawCircuit();
}

void TFrmManifold::sgQuickClick()
{
    if (m_loading || CurStation() < 0)
        return;
    TWizRec &w = Station(CurStation()).Wiz;
    if (!m_keepModels[2]) {
        w.SelectQuickID = 0;
        w.LOD_QUICK.Clear();
    }
    StoreStationInputs();
    RedrawCircuit();
}

void TFrmManifold::sgSolenoidClick()
{
    if (m_loading || CurStation() < 0)
        return;
    // Another valve type empties the shown valve and silencer and sets the supply mode back to the
    // first entry. The new code is stored before ClearStationValve drops the old id and model from
    // the record.
    for (QLineEdit *e : {SolenoidValue.Edit, Silencer.Edit}) {
        e->clear();
        SetTag(e, 0);
    }
    {
        QSignalBlocker b(CmbSup);
        CmbSup->setCurrentIndex(0);
    }
    StoreStationInputs();
    RedrawCircuit();
    ClearStationValve();
}

void TFrmManifold::CmbSolenoidChange()
{
    if (!m_loading)
        ClearStationValve();
}

void TFrmManifold::ClearStationValve()
{
    if (CurStation() < 0)
        return;
    TWizRec &w = Station(CurStation()).Wiz;
    w.SelectValveID = 0;
    w.LOD_VALVE.Clear();
}

void TFrmManifold::ClearAllValves()
{
    // Run when another manifold is chosen. The valve picker works with the manifold's id, so
    // valves chosen for the earlier one no longer count. It covers the records beyond the station
    // count as well.
    for (TManifoldRecord &r : Design.Case.Stations) {
        r.Wiz.SelectValveID = 0;
        r.Wiz.LOD_VALVE.Clear();
    }
}

void TFrmManifold::CmbSupChange()
{
    SetInputEnabled(SilencerOpening.Unit, CmbSup->currentData().toInt() == 2);
    // Storing first puts the new mode into the record. LoadStationInputs then reads it back and
    // applies StationInputRules, which opens or closes the boxes that depend on the mode.
    StoreStationInputs();
    RedrawCircuit();
    LoadStationInputs();
    FillStationModelGrid();
}

void TFrmManifold::FillSupplyModes()
{
    // Without a chosen manifold the list stays as it is.
    if (Design.Case.Pub.PubManihold_ID == 0 || !GolbalCtrl)
        return;
    if (!GolbalCtrl->OpenQuery(QStringLiteral("SELECT * FROM M_MANIHOLD WHERE ID=?"), {Design.Case.Pub.PubManihold_ID}))
        return;
    TClientDataSet &ds = *GolbalCtrl->QueryDataSet;
    ds.First();
    const bool row = !ds.Eof();
    const bool individual = row && ds.FieldByName(QStringLiteral("INDIVIDUAL")).AsInteger() == 1;
    const bool individualExhaust = row && ds.FieldByName(QStringLiteral("INDIVIDUAL EXHAUST")).AsInteger() == 1;
    // The answers are copied and the shared query set is closed before the list is filled.
    ds.Close();
    QSignalBlocker b(CmbSup);
    CmbSup->clear();
    // The number with each entry is the mode: 0, 1 or 2. With individual exhaust but no individual
    // supply the list has two entries, and the one at index 1 carries mode 2, so the mode must be
    // read from the data and not from the index.
    CmbSup->addItem(text(QStringLiteral("labSupString1.Caption")), 0);
    if (individual)
        CmbSup->addItem(text(QStringLiteral("labSupString2.Caption")), 1);
    if (individualExhaust)
        CmbSup->addItem(text(QStringLiteral("labSupString3.Caption")), 2);
    CmbSup->setCurrentIndex(0);
}

void TFrmManifold::ApplyManifoldPorts(int manifoldId)
{
    // Both choices are opened first, so a limit of the manifold before does not stay. A point
    // count of 1 then forces one side and closes the other choice. setChecked does not run the
    // click handler, so the caller has to store the inputs and redraw.
    RbSupplyBothSide->setEnabled(true);
    RbExhaustBothSide->setEnabled(true);
    if (!GolbalCtrl || !GolbalCtrl->OpenQuery(QStringLiteral("SELECT * FROM M_MANIHOLD WHERE ID=?"), {manifoldId}))
        return;
    TClientDataSet &ds = *GolbalCtrl->QueryDataSet;
    ds.First();
    if (!ds.Eof()) {
        if (ds.FieldByName(QStringLiteral("MANI_POINT")).AsInteger() == 1) {
            RbSupplyOneSide->setChecked(true);
            RbSupplyBothSide->setEnabled(false);
        }
        if (ds.FieldByName(QStringLiteral("MANI_EXH_POINT")).AsInteger() == 1) {
            RbExhaustOneSide->setChecked(true);
            RbExhaustBothSide->setEnabled(false);
        }
    }
    ds.Close();
}

void TFrmManifold::ShowSilencerOpening(bool visible)
{
    // The flag and not the visibility tells whether the opening counts, because Qt reports a box
    // on a page that is not shown as invisible. Storing and saving the case both read it.
    m_commonOpeningOffered = visible;
    for (QWidget *w : {static_cast<QWidget *>(OpeningSilencer.Label), static_cast<QWidget *>(OpeningSilencer.Combo),
                       static_cast<QWidget *>(OpeningSilencer.Unit)})
        w->setVisible(visible);
}

void TFrmManifold::RbDirectTypeClick()
{
    // The manifold models differ between the direct and the base type, so the chosen one is
    // dropped, and with it the supply sides and the opening of the silencer.
    Manifoldnum.Edit->clear();
    SetTag(Manifoldnum.Edit, 0);
    Design.Case.Pub.PubManihold_ID = 0;
    ShowSilencerOpening(false);
    RbSupplyOneSide->setChecked(true);
    RbExhaustOneSide->setChecked(true);
    // Direct type goes with valve family 2, base type with family 3. The stations get the code of
    // the selected row in the new family, so no station keeps a code of the other type.
    setValveFamily(RbDirectType->isChecked() ? 2 : 3);
    const QString code = ValveCodeOfGrid(valveFamily(), std::max(0, sgSolenoid->currentRow()));
    for (int i = 0; i < StationCount(); ++i) {
        TManifoldRecord &r = Station(i);
        r.Wiz.VALVE_CTG.Set(code);
        // Supply mode and silencer of the stations depend on the manifold too, so they return to
        // mode 0 without a silencer. The list entry is changed along with the record, because the
        // picture is drawn from it.
        r.SelectSOL_CTG = 0;
        Design.List[std::size_t(i)].SupIndex = 0;
        r.Wiz.SelectSilenserID = 0;
        r.Wiz.LOD_SILENCER.Clear();
    }
    StoreStationInputs();
    ShowCommonInputs();
    RedrawCircuit();
}

void TFrmManifold::RbSupplyOneSideClick()
{
    StoreStationInputs();
    RedrawCircuit();
}

void TFrmManifold::RbPushClick()
{
    if (m_loading)
        return;
    StoreStationInputs();
    RedrawCircuit();
}

void TFrmManifold::EdtCicuitNameChange()
{
    if (CurStation() < 0)
        return;
    const QString name = EdtCicuitName->text().left(50);
    // The name is kept twice: the list entry feeds the picture, the record feeds the calculation
    // data and the box when the station is loaded.
    Design.List[std::size_t(CurStation())].CylName = name;
    Station(CurStation()).Wiz.CylName.Set(name);
    RedrawCircuit();
}

void TFrmManifold::CmbApplicationChange()
{
    const int use = CmbApplication->currentIndex();
    LoadForce.Label->setVisible(use != 1);
    LblLoadForce1->setVisible(use == 1);
    SetInputEnabled(LoadForce.Combo, use != 0);
    SetInputEnabled(LoadForce.Unit, use != 0);
    // Application 0 shows an empty force box. Changing to another one brings back the default
    // value, but only if the box was empty; a value already there is kept.
    if (use == 0) {
        QSignalBlocker b(LoadForce.Combo);
        LoadForce.Combo->setEditText(QString());
    } else if (LoadForce.Combo->currentText().isEmpty() && units()) {
        units()->ResetButton(LoadForce.Unit, lan());
    }
    if (!m_loading)
        StoreStationInputs();
}

void TFrmManifold::CmbFrictionfactorChange()
{
    // With the first entry the friction value cannot be edited; the other two open the box.
    SetInputEnabled(FrictionValue.Combo, CmbFrictionfactor->currentIndex() != 0);
    if (!m_loading)
        StoreStationInputs();
    ValueChanged(FrictionValue.Combo);
}

// ---------------------------------------------------------------------------
// Model pickers
// ---------------------------------------------------------------------------

void TFrmManifold::SbCyinderClick(int kind, QToolButton *button)
{
    // The manifold and the silencer of the common page belong to no station, so their pickers also
    // open when the common part is selected. The silencer kind alone does not decide, hence the
    // look at the button.
    const bool common = kind == pkManifold || (kind == pkSilencer && button == SilencerNum.Button);
    if (!common && CurStation() < 0)
        return;
    TFrmCommFittings picker(this);
    picker.ComponentKind = kind;
    // The picker gets the station's codes so that it can offer fitting models. A common picker
    // opened without a current station goes without them.
    if (!common || CurStation() >= 0) {
        const TWizRec &w = Station(std::max(0, CurStation())).Wiz;
        picker.CylinderCode = w.CYLINDER_CTG.Get();
        picker.QuickExhaustCode = w.QUICK_CTG.Get();
        picker.SpeedControllerCode = w.SPDCONT_CTG.Get();
        picker.ValveCode = w.VALVE_CTG.Get();
        picker.PushPull = w.PUSH_PULL;
    }
    // Only the valve picker is tied to the chosen manifold; the others get -1.
    picker.ManifoldId = kind == pkValve ? Design.Case.Pub.PubManihold_ID : -1;
    picker.ManifoldValveClass = RbBaseType->isChecked() ? 4 : 3;
    const TWizRec *w = CurStation() >= 0 ? &Station(CurStation()).Wiz : nullptr;
    int current = 0;
    int *style = nullptr;
    switch (kind) {
    case pkCylinder: current = w ? w->SelectCylinderID : 0; break;
    case pkValve: current = w ? w->SelectValveID : 0; break;
    case pkManifold: current = Design.Case.Pub.PubManihold_ID; break;
    case pkSilencer: current = common ? Design.Case.Pub.PubSilencer_ID : (w ? w->SelectSilenserID : 0); break;
    case pkTubeR: current = w ? w->SelectTubeID : 0; break;
    case pkTubeL: current = w ? w->SelectTubeID2 : 0; break;
    case pkQuickExhaust: current = w ? w->SelectQuickID : 0; break;
    case pkSpeedConR: current = w ? w->SelectSPD_RID : 0; break;
    case pkSpeedConL: current = w ? w->SelectSPD_LID : 0; break;
    default: break;
    }
    // The pointer leads to where the connection type of this picker is remembered: two places for
    // the common parts, or one per station and kind. The same place is read before the picker
    // opens and written after it closes.
    if (common)
        style = &m_commonJoinStyle[kind == pkManifold ? 0 : 1];
    else
        style = &m_joinStyle[std::size_t(CurStation())][std::size_t(kind)];
    picker.CurrentModelId = current;
    picker.ConnectionTypeIndex = *style;
    // A list that cannot be loaded does not open the picker. The connection type is stored before
    // fillModelFromPicker runs, because for speed controllers that method copies it to the other
    // side.
    if (picker.LoadModelList() && PickerRun(picker)) {
        *style = picker.cboSolJoinStyle ? picker.cboSolJoinStyle->currentIndex() : -1;
        fillModelFromPicker(kind, button, picker);
    }
    FillStationModelGrid();
    announcePage();
}

void TFrmManifold::fillModelFromPicker(int kind, QToolButton *button, TFrmCommFittings &picker)
{
    const int id = picker.ChosenModelId();
    const QString model = GridText(picker.sgModelNo, picker.sgModelNo->currentRow(), 0);
    // Id 0 means that no model was chosen; nothing is changed then.
    if (id == 0)
        return;
    if (kind == pkManifold) {
        Manifoldnum.Edit->setText(model);
        SetTag(Manifoldnum.Edit, id);
        // The id must be stored first, as FillSupplyModes reads it from the record. The valves are
        // dropped and the ports limited before the inputs are stored, so the record shows what the
        // new manifold allows.
        Design.Case.Pub.PubManihold_ID = id;
        ClearAllValves();
        FillSupplyModes();
        ApplyManifoldPorts(id);
        StoreStationInputs();
        ShowCommonInputs();
        RedrawCircuit();
        return;
    }
    if (kind == pkSilencer && button == SilencerNum.Button) {
        SilencerNum.Edit->setText(model);
        SetTag(SilencerNum.Edit, id);
        Design.Case.Pub.PubSilencer_ID = id;
        // the catalogue says whether the silencer's opening can be set
        ShowSilencerOpening(picker.OpenSwitch == 1);
        StoreStationInputs();
        ShowCommonInputs();
        return;
    }
    const int cur = CurStation();
    TWizRec &w = Station(cur).Wiz;
    // Index 0 stands for the tubes and 1 for the speed controllers. While the flag is set, the
    // first choice fills both sides, as far as they are open; the flag is then cleared and later
    // choices change one side only.
    auto both = [&](int n) { return Design.FitBothSides[std::size_t(cur)][std::size_t(n)]; };
    switch (kind) {
    case pkCylinder: {
        QString series, name;
        if (GolbalCtrl)
            GolbalCtrl->GetCylinderNameAndSeries(id, series, name);
        // With a stroke of 50 the "[]" in the catalogue name is filled with 50. The name itself is
        // kept in OLD_LOD_CYLINDER, so ValueChanged can fill it again for another stroke.
        const QString full = FillModelTemplate(name, QStringLiteral("[]"), FloatToStr(Stroke.Unit->CurNum));
        Cyinder.Edit->setText(full);
        SetTag(Cyinder.Edit, id);
        w.SelectCylinderID = id;
        w.OLD_LOD_CYLINDER.Set(name.left(50));
        w.LOD_CYLINDER.Set(full.left(50));
        // The series decides later whether a cushion check is offered for this station.
        w.SelectCylSeries.Set(series.left(50));
        break;
    }
    case pkValve:
        SolenoidValue.Edit->setText(model);
        w.SelectValveID = id;
        w.LOD_VALVE.Set(model.left(50));
        break;
    case pkSilencer:
        Silencer.Edit->setText(model);
        w.SelectSilenserID = id;
        w.LOD_SILENCER.Set(model.left(50));
        // The catalogue says whether the opening can be set. The boxes must be opened or closed
        // before StoreStationInputs, which stores 100 for a closed one.
        SetInputEnabled(SilencerOpening.Combo, picker.OpenSwitch == 1);
        SetInputEnabled(SilencerOpening.Unit, picker.OpenSwitch == 1);
        StoreStationInputs();
        return;
    case pkTubeR:
    case pkTubeL:
        if (both(0)) {
            if (PipingR.Edit->isEnabledTo(this)) {
                PipingR.Edit->setText(model);
                w.SelectTubeID = id;
                w.LOD_TUBE.Set(model.left(50));
            }
            if (PipingL.Edit->isEnabledTo(this)) {
                PipingL.Edit->setText(model);
                w.SelectTubeID2 = id;
                w.LOD_TUBE2.Set(model.left(50));
            }
            Design.FitBothSides[std::size_t(cur)][0] = false;
        } else if (kind == pkTubeR) {
            PipingR.Edit->setText(model);
            w.SelectTubeID = id;
            w.LOD_TUBE.Set(model.left(50));
        } else {
            PipingL.Edit->setText(model);
            w.SelectTubeID2 = id;
            w.LOD_TUBE2.Set(model.left(50));
        }
        break;
    case pkQuickExhaust:
        QuickValue.Edit->setText(model);
        w.SelectQuickID = id;
        w.LOD_QUICK.Set(model.left(50));
        break;
    case pkSpeedConR:
    case pkSpeedConL:
        if (both(1)) {
            if (SpeedR.Edit->isEnabledTo(this)) {
                SpeedR.Edit->setText(model);
                w.SelectSPD_RID = id;
                w.LOD_SPDCONT_R.Set(model.left(50));
            }
            if (SpeedL.Edit->isEnabledTo(this)) {
                SpeedL.Edit->setText(model);
                w.SelectSPD_LID = id;
                w.LOD_SPDCONT_L.Set(model.left(50));
            }
            auto &styles = m_joinStyle[std::size_t(cur)];
            // Both sides now have the same model, so the connection type chosen in this picker
            // counts for both.
            styles[pkSpeedConR] = styles[pkSpeedConL] = styles[std::size_t(kind)];
            Design.FitBothSides[std::size_t(cur)][1] = false;
        } else if (kind == pkSpeedConR) {
            SpeedR.Edit->setText(model);
            w.SelectSPD_RID = id;
            w.LOD_SPDCONT_R.Set(model.left(50));
        } else {
            SpeedL.Edit->setText(model);
            w.SelectSPD_LID = id;
            w.LOD_SPDCONT_L.Set(model.left(50));
        }
        break;
    default:
        break;
    }
    StoreStationInputs();
}

// ---------------------------------------------------------------------------
// Page flow and station list
// ---------------------------------------------------------------------------

void TFrmManifold::announcePage()
{
    if (!GolbalCtrl)
        return;
    const int page = nbManifold->currentIndex();
    // Only the input page and the individual result page have sub-pages; for the others the help
    // context gets 0.
    const int sub = page == mpInput ? NbInputPage->currentIndex() : page == mpIndividualResult ? NbResult->currentIndex() : 0;
    GolbalCtrl->SetHelpContext(5, 0, page, sub);
}

void TFrmManifold::ShowCommonInputs()
{
    LblManifoldnum_Disp->setText(Manifoldnum.Label->text());
    LblSilencerNum_Disp->setText(SilencerNum.Label->text());
    LblPress_Disp->setText(Press.Label->text());
    LblAmbientTemp_Disp->setText(AmbientTemp.Label->text());
    // These boxes repeat what the common page shows, text by text, so they need a new call when a
    // model, a value or a unit there has changed.
    EdtManifoldnum_Disp->setText(Manifoldnum.Edit->text());
    EdtSilencerNum_Disp->setText(SilencerNum.Edit->text());
    EdtPress_Disp->setText(Press.Combo->currentText());
    EdtAmbientTemp_Disp->setText(AmbientTemp.Combo->currentText());
    LblPressUnit_Disp->setText(Press.Unit->text());
    LblAmbientTempUnit_Disp->setText(AmbientTemp.Unit->text());
}

void TFrmManifold::FillStationModelGrid()
{
    // The order of the captions is the order of the models below; both must be changed together.
    const std::array<QLabel *, 8> titles = {Cyinder.Label, QuickValue.Label, SpeedR.Label, SpeedL.Label,
                               PipingR.Label, PipingL.Label,    SolenoidValue.Label, Silencer.Label};
    for (int r = 0; r < 8; ++r)
        setCell(SgDispCyl, r, 0, titles[std::size_t(r)]->text());
    // The cells are emptied first, so the column of a deleted station does not keep its old
    // models.
    for (int c = 1; c < SgDispCyl->columnCount(); ++c)
        for (int r = 0; r < 8; ++r)
            setCell(SgDispCyl, r, c, QString());
    // Station 0 goes into column 1. The second test stops before the end of the grid if it has
    // fewer columns than there are stations.
    for (int k = 0; k < StationCount() && k + 1 < SgDispCyl->columnCount(); ++k) {
        const TWizRec &w = Station(k).Wiz;
        const QString models[8] = {w.LOD_CYLINDER.Get(), w.LOD_QUICK.Get(), w.LOD_SPDCONT_R.Get(), w.LOD_SPDCONT_L.Get(),
                                   w.LOD_TUBE.Get(),     w.LOD_TUBE2.Get(), w.LOD_VALVE.Get(),     w.LOD_SILENCER.Get()};
        for (int r = 0; r < 8; ++r)
            setCell(SgDispCyl, r, k + 1, models[r]);
    }
}

void TFrmManifold::ArrangePageControls()
{
    const int page = nbManifold->currentIndex();
    if (page == mpInput) {
        const int sub = NbInputPage->currentIndex();
        // The two "2" pages are the second input step, where models and values are entered. It
        // shows the model grid and the common values and offers the calculation instead of the
        // next button.
        const bool second = sub == ipCommon2 || sub == ipCyl2;
        PlTitle_Input->setText(text(second ? QStringLiteral("labTitle_Input_Input.Caption")
                                           : QStringLiteral("labTitle_Input_Circuit.Caption")));
        PlDispCyl->setVisible(second);
        PlDispCommon->setVisible(second);
        BtnNext_Input->setVisible(!second);
        BtnReturn_Input->setVisible(second);
        BtnCalNext_Input->setVisible(second);
        // The one set of pictures is moved to the page in front. The widths are set last, because
        // they are measured from the new position of the left end plate.
        placePictures(PlInput, 0);
    } else if (page == mpComplete) {
        placePictures(PlComplete, 0);
    } else if (page == mpCommonResult) {
        placePictures(PlCommonResult, 0, m_titleShift);
    } else if (page == mpIndividualResult) {
        placePictures(PlIndividualReslut, 0);
    }
    setPanelWidths();
}

void TFrmManifold::ShowStationButtonDown()
{
    if (CurStation() < 0)
        BtnCommon->setChecked(true);
    else
        Btn[std::size_t(CurStation())]->setChecked(true);
}

void TFrmManifold::EnableStationButtons()
{
    for (int i = 0; i < kManifoldMaxStations; ++i) {
        Btn[std::size_t(i)]->setEnabled(i < StationCount());
        BtnResultSelect[std::size_t(i)]->setEnabled(i < StationCount());
    }
}

void TFrmManifold::SwitchCommonStationPage()
{
    const int sub = NbInputPage->currentIndex();
    const bool station = CurStation() >= 0;
    // Changes between the common and the station page within the same input step: with a station
    // selected ipCommon1 leads to ipCyl1 and ipCommon2 to ipCyl2, and back without one. If the
    // page already fits, only the controls are arranged.
    if (sub == ipCommon1 && station)
        NbInputPage->setCurrentIndex(ipCyl1);
    else if (sub == ipCyl1 && !station)
        NbInputPage->setCurrentIndex(ipCommon1);
    else if (sub == ipCommon2 && station)
        NbInputPage->setCurrentIndex(ipCyl2);
    else if (sub == ipCyl2 && !station)
        NbInputPage->setCurrentIndex(ipCommon2);
    ArrangePageControls();
}

bool TFrmManifold::CheckCommonModels()
{
    if (!Manifoldnum.Edit->text().isEmpty() && !SilencerNum.Edit->text().isEmpty())
        return true;
    // On failure the screen goes to the common part, where the missing models are entered, and
    // only then shows the message. Callers have to redraw, since this method does not.
    Design.CurStation = -1;
    BtnCommon->setChecked(true);
    if (nbManifold->currentIndex() == mpInput && (NbInputPage->currentIndex() == ipCyl1 || NbInputPage->currentIndex() == ipCyl2))
        SwitchCommonStationPage();
    ShowMessageKey(QStringLiteral("ERRMSG704"), mtWarning);
    return false;
}

void TFrmManifold::SelectStation()
{
    const int page = nbManifold->currentIndex();
    if (page != mpCommonResult && page != mpIndividualResult) {
        // In the second step a station can be opened only after the manifold and the silencer are
        // chosen. On failure CheckCommonModels has already set the selection back to the common
        // part, so only the picture remains to be drawn.
        if (NbInputPage->currentIndex() == ipCommon2 && CurStation() >= 0 && !CheckCommonModels()) {
            RedrawCircuit();
            return;
        }
        SwitchCommonStationPage();
        // In the second step the models are kept if a grid handler runs; in the first step a new
        // type drops them.
        SetKeepModels(NbInputPage->currentIndex() == ipCyl2);
        LoadStationInputs();
    }
    if (page == mpIndividualResult) {
        ShowStationInputSummary();
        ShowIndividualResult();
        FillTrendCharts(ChartTop, ChartDown, CurStation(), Design.Case.Trend);
        PrepareCushionOptions();
        btnCalcClick();
        // With the cushion page open, the new station's series may not admit the check, so the
        // button and the message are brought up to date.
        if (SbCushionCalc->isChecked())
            SbModelSelectClick(true);
    }
    ScrollToCurrentStation();
    RedrawCircuit();
}

void TFrmManifold::BtnNext_InputClick()
{
    // From the first station page the way leads to the second page of the last station, but only
    // if both common models are there. Otherwise, and from the common page, it goes to the second
    // common page first.
    if (NbInputPage->currentIndex() == ipCyl1) {
        if (!Manifoldnum.Edit->text().isEmpty() && !SilencerNum.Edit->text().isEmpty()) {
            Design.CurStation = Design.LastCylNum;
            NbInputPage->setCurrentIndex(ipCyl2);
        } else {
            Design.CurStation = -1;
            NbInputPage->setCurrentIndex(ipCommon2);
        }
    } else {
        Design.CurStation = -1;
        NbInputPage->setCurrentIndex(ipCommon2);
    }
    ShowCommonInputs();
    ArrangePageControls();
    ShowStationButtonDown();
    RedrawCircuit();
    // For the common part this returns at once; for a station it fills the page just opened.
    LoadStationInputs();
    FillStationModelGrid();
}

void TFrmManifold::BtnReturn_InputClick()
{
    if (NbInputPage->currentIndex() == ipCyl2) {
        // Back in the first step, choosing another type drops the models again.
        SetKeepModels(false);
        Design.CurStation = Design.LastCylNum;
        NbInputPage->setCurrentIndex(ipCyl1);
    } else {
        Design.CurStation = -1;
        NbInputPage->setCurrentIndex(ipCommon1);
    }
    ArrangePageControls();
    ShowStationButtonDown();
    RedrawCircuit();
    LoadStationInputs();
}

void TFrmManifold::BtnCommonClick()
{
    if (nbManifold->currentIndex() == mpComplete)
        return;
    Design.CurStation = -1;
    // The page changes after CurStation, because the choice of page follows from it.
    SwitchCommonStationPage();
    RedrawCircuit();
}

void TFrmManifold::Btn1Click(int tag)
{
    if (nbManifold->currentIndex() == mpComplete)
        return;
    Design.CurStation = tag;
    Design.LastCylNum = tag;
    SelectStation();
}

void TFrmManifold::AddStations(int n)
{
    if (n < 1)
        return;
    // The last station before the addition is the pattern for the new ones. With 5 stations, n = 2
    // copies station 5 to 6 and 7. The target is limited to the highest count, so a larger n adds
    // fewer.
    const int last = StationCount() - 1;
    const int target = std::min(kManifoldMaxStations, StationCount() + n);
    for (int k = StationCount(); k < target; ++k) {
        CopyStation(Design, k, last);
        Station(k).Checked = 1;
        StationImages[std::size_t(k)]->show();
        CheckBox[std::size_t(k)]->setVisible(true);
        CheckBox[std::size_t(k)]->setText(QString::number(k + 1));
        CheckBox[std::size_t(k)]->setChecked(true);
        // The copy brings the inputs; results of an earlier run do not belong to the new station
        // and are emptied.
        Design.Case.Res[std::size_t(k)] = {};
    }
    Design.Case.StationCount = target;
    Design.Case.Pub.CylCount = target;
    PlaceRightEndPlate();
    SgDispCyl->setColumnCount(target + 2);
    for (int c = 1; c < target + 2; ++c)
        SgDispCyl->setColumnWidth(c, kStationPictureWidth - 1);
    setPanelWidths();
}

void TFrmManifold::BtnAdd_InputClick()
{
    if (!FrmInputNum)
        FrmInputNum = new TFrmInputNum(this);
    // The pointer takes over the global dialog for the time of the question. The number is read
    // before the dialog is destroyed, and the global is set to null afterwards so that it does not
    // point to a deleted object.
    std::unique_ptr<TFrmInputNum> dialog(FrmInputNum);
    dialog->hide();
    // Here the dialog only asks for a number. RegisterManifoldScreen sets this to true, and the
    // dialog then creates a screen.
    dialog->CreateScreenOnOk = false;
    dialog->TextVariant = 2;
    // The present count is the lowest value, so stations can be added here but not removed.
    dialog->SetLimits(StationCount(), kManifoldMaxStations, StationCount());
    const bool ok = DialogRun(*dialog);
    const int value = dialog->speNum->value();
    dialog.reset();
    FrmInputNum = nullptr;
    if (ok && value > StationCount()) {
        AddStations(value - StationCount());
        ShowResultPanels();
        EnableStationButtons();
        RedrawCircuit();
        ArrangePageControls();
        FillStationModelGrid();
    }
    announcePage();
}

void TFrmManifold::BtnCopy_InputClick()
{
    TFrmManifoldCopy dialog(this);
    dialog.SetStationCount(StationCount());
    if (DialogRun(dialog)) {
        // The pairs come as source and target, while CopyStation takes the target first. The
        // current station may be among the targets, so its controls are loaded again.
        for (const auto &[source, target] : dialog.CopyPairs(StationCount()))
            CopyStation(Design, target, source);
        FillStationModelGrid();
        if (CurStation() >= 0)
            LoadStationInputs();
        RedrawCircuit();
    }
    announcePage();
}

void TFrmManifold::BtnDel_InputClick()
{
    // The lowest station count is kept, and the common part cannot be deleted.
    if (StationCount() <= kManifoldMinStations || CurStation() < 0)
        return;
    if (!DeleteCurrentStation())
        return;
    EnableStationButtons();
    ShowResultPanels();
    SwitchCommonStationPage();
}

void TFrmManifold::SyncEffectiveTicks()
{
    for (int i = 0; i < kManifoldMaxStations; ++i) {
        QCheckBox *cb = CheckBox[std::size_t(i)];
        cb->setVisible(i < StationCount());
        cb->setText(QString::number(i + 1));
        // The ticks follow the records here; before a deletion, a save or a run the records are
        // set from the ticks.
        cb->setChecked(i < StationCount() && Station(i).Checked);
    }
}

bool TFrmManifold::DeleteCurrentStation()
{
    const int cur = CurStation();
    if (ShowMessageText(MessageText(QStringLiteral("MSG0057")).arg(cur + 1), mtConfirmation, mbYesNo) == mrNo)
        return false;
    // the ticks travel with their stations
    for (int i = 0; i < StationCount(); ++i)
        Station(i).Checked = CheckBox[std::size_t(i)]->isChecked() ? 1 : 0;
    // Decided before the deletion, since the count is one lower afterwards.
    const bool wasLast = cur == StationCount() - 1;
    DeleteStation(Design, cur);
    // The count is already the new one, so it is the index of the picture that is no longer
    // needed. Deleting station 2 of 5 (index 1) hides the picture with index 4, and index 1 stays
    // selected, now with the next station. Deleting the fifth selects index 3.
    StationImages[std::size_t(StationCount())]->hide();
    PlaceRightEndPlate();
    SyncEffectiveTicks();
    setPanelWidths();
    PictureClick(wasLast ? cur - 1 : cur);
    FillStationModelGrid();
    return true;
}

void TFrmManifold::CopyStationOnDrop(int source, int target)
{
    // This also refuses a drop on the station itself.
    if (source == target || source < 0 || target < 0 || target >= StationCount())
        return;
    if (ShowMessageText(MessageText(QStringLiteral("MSG0058")).arg(target + 1), mtWarning, mbYesNo) == mrNo)
        return;
    // The target becomes the current station, and its controls are loaded after the copy so that
    // they show the new values. The copy replaces the station's data, hence the question before
    // it.
    CopyStation(Design, target, source);
    Design.CurStation = target;
    Design.LastCylNum = target;
    ShowStationButtonDown();
    RedrawCircuit();
    LoadStationInputs();
    FillStationModelGrid();
}

void TFrmManifold::BtnCompleteClick()
{
    nbManifold->setCurrentIndex(mpComplete);
    ArrangePageControls();
    // The whole circuit is shown without a marked part.
    RedrawCircuit(false);
}

void TFrmManifold::BtnReturn_CompleteClick()
{
    nbManifold->setCurrentIndex(mpInput);
    ArrangePageControls();
    RedrawCircuit();
}

void TFrmManifold::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
}

// ---------------------------------------------------------------------------
// Calculation
// ---------------------------------------------------------------------------

void TFrmManifold::ClearShockSelections()
{
    // A shock absorber is chosen with the end speed of the last run, so a new run makes the choice
    // invalid.
    for (int i = 0; i < StationCount(); ++i) {
        Station(i).Wiz.LOD_SHOCKABS.Clear();
        Station(i).Wiz.SelectShockAbs = 0;
    }
}

bool TFrmManifold::CheckStationModels()
{
    const int n = FirstIncompleteStation(Design.Case);
    if (n < 0)
        return true;
    // Stations count from 0 inside and from 1 on the screen, so index 2 is reported as 3.
    ShowMessageText(MessageText(QStringLiteral("ERRMSG705")).arg(n + 1), mtWarning);
    return false;
}

void TFrmManifold::RunCalculation()
{
    ClearShockSelections();
    std::array<bool, kManifoldMaxStations> ticks{};
    // isVisibleTo asks whether the box is shown within its group, whatever page is in front. Boxes
    // past the station count are hidden and count as not ticked.
    for (int n = 0; n < kManifoldMaxStations; ++n)
        ticks[std::size_t(n)] = CheckBox[std::size_t(n)]->isChecked() && CheckBox[std::size_t(n)]->isVisibleTo(GbEffective);
    SetCheckedStations(Design.Case, ticks);
    // The common models are checked first; the second test does not run when the first fails, so
    // one message is shown at a time.
    if (!CheckCommonModels() || !CheckStationModels()) {
        RedrawCircuit();
        return;
    }
    if (!GolbalCtrl)
        return;
    BtnNext_Input->hide();
    pbInPut->show();
    pbInPut->setValue(20);
    const int code = RunManifoldCalculation(*GolbalCtrl, MainControl, Design.Case, this, CaseGate());
    pbInPut->hide();
    BtnNext_Input->setVisible(NbInputPage->currentIndex() == ipCommon1 || NbInputPage->currentIndex() == ipCyl1);
    // Any code but 0 leaves the screen on the input page and the result columns untouched.
    if (code != 0)
        return;
    // the cushion check needs a station
    if (CurStation() < 0)
        Design.CurStation = 0;
    // The columns are filled before the page is shown. The individual page later copies its
    // figures from them.
    ShowCommonResults();
    PrepareCushionOptions();
    btnCalcClick();
    ShowResultPage(mpCommonResult);
}

void TFrmManifold::ShowResultPage(int page)
{
    // The result page starts at the place to which the input page was scrolled, so the same
    // stations stay in view.
    ScbCommonResult->horizontalScrollBar()->setValue(ScbInput->horizontalScrollBar()->value());
    nbManifold->setCurrentIndex(page);
    ArrangePageControls();
    ShowResultPanels();
    RedrawCircuit();
}

// ---------------------------------------------------------------------------
// Results
// ---------------------------------------------------------------------------

void TFrmManifold::createResultPanels()
{
    ResultPanels.clear();
    const int left = Image100->x() + Image100->width();
    // A column is made for the highest possible number of stations and hidden; ShowResultPanels
    // then shows as many as are in use.
    for (int i = 0; i < kManifoldMaxStations; ++i) {
        ResultPanels.push_back(std::make_unique<TListPanel>(PlCommonResult, false, i, PlLeft->y(),
                                                            left + i * kStationPictureWidth, kStationPictureWidth));
        ResultPanels.back()->Panel->hide();
    }
}

void TFrmManifold::ShowResultPanels()
{
    // The columns lie over the blank foot of their pictures.
    const int left = kLeftPlateLeft + kLeftPlateWidth + m_titleShift;
    // The pictures and the columns share one parent, so the titles and columns are raised to lie
    // in front of the pictures.
    PlLeft->raise();
    for (int i = 0; i < int(ResultPanels.size()); ++i) {
        ResultPanels[std::size_t(i)]->Panel->move(left + i * kStationPictureWidth, PlLeft->y());
        ResultPanels[std::size_t(i)]->Panel->raise();
        ResultPanels[std::size_t(i)]->Panel->setVisible(i < StationCount());
        ResultPanels[std::size_t(i)]->SetRightShape(i == StationCount() - 1);
    }
}

void TFrmManifold::ShowCommonResults()
{
    if (ResultPanels.empty())
        createResultPanels();
    for (int i = 0; i < StationCount() && i < int(ResultPanels.size()); ++i) {
        const TManifoldResRecord &r = Design.Case.Res[std::size_t(i)];
        // The order is that of the titles in buildCommonResultPage, and SetValue takes the index k
        // as the row.
        const double values[10] = {r.RES_STROKETIME, r.RES_PISTONSTIME, r.RES_90OUTTIME, r.RES_AVESPEED,
                                   r.RES_MAXSPEED,   r.RES_ENDSPEED,    r.RES_MAXACCEL,  r.RES_MAXPRESS,
                                   r.RES_OUFUKUAIR,  r.RES_SYOYOUAIR};
        // a station that took no part shows no values
        const bool part = Station(i).Checked;
        for (int k = 0; k < 10; ++k) {
            if (part)
                ResultPanels[std::size_t(i)]->SetValue(k, values[k]);
            else
                ResultPanels[std::size_t(i)]->Edits[std::size_t(k)]->clear();
        }
    }
    // The two totals for the whole manifold stand below the columns and come from the common
    // results.
    showValue(EdtAirCycle, SbAirCycle, Design.Case.PubRes.PubVRES_DOUFUKUAIR);
    showValue(EdtRequired, SbRequired, Design.Case.PubRes.PubVRES_DSYOYOUAIR);
}

void TFrmManifold::ShowResultButtonDown()
{
    if (CurStation() >= 0)
        BtnResultSelect[std::size_t(CurStation())]->setChecked(true);
}

void TFrmManifold::BtnToCacl_ResultClick()
{
    nbManifold->setCurrentIndex(mpIndividualResult);
    NbResult->setCurrentIndex(0);
    SbModelSelect->setChecked(true);
    panCushionRes->hide();
    ArrangePageControls();
    // The individual page needs a station, so the first one is taken when the common part was
    // selected.
    if (CurStation() < 0)
        Design.CurStation = 0;
    ShowResultButtonDown();
    ScrollToCurrentStation();
    ShowStationInputSummary();
    ShowIndividualResult();
    FillTrendCharts(ChartTop, ChartDown, CurStation(), Design.Case.Trend);
    RedrawCircuit();
}

void TFrmManifold::BtnReturn_IndividualClick()
{
    nbManifold->setCurrentIndex(mpCommonResult);
    ArrangePageControls();
    RedrawCircuit();
}

void TFrmManifold::BtnReturn_ResultClick()
{
    nbManifold->setCurrentIndex(mpInput);
    NbInputPage->setCurrentIndex(ipCyl2);
    // The page to return to belongs to a station, so the last one replaces a selection of the
    // common part. LoadStationInputs then fills its controls.
    if (CurStation() < 0)
        Design.CurStation = Design.LastCylNum;
    ArrangePageControls();
    LoadStationInputs();
    ShowStationButtonDown();
}

void TFrmManifold::BtnResultSelect1Click(int tag)
{
    Design.CurStation = tag;
    Design.LastCylNum = tag;
    SelectStation();
}

void TFrmManifold::SbModelSelectClick(bool cushion)
{
    if (cushion) {
        const QString series = CurStation() >= 0 ? Station(CurStation()).Wiz.SelectCylSeries.Get() : QString();
        const bool supported = TGolbalCtrl::IsCushionCalcSupported(series);
        panCushionRes->btnCalc->setEnabled(supported);
        NbResult->setCurrentIndex(1);
        panCushionRes->show();
        // For a series without a check the page still opens, but its button is off, the old result
        // is emptied and a message tells why.
        if (!supported) {
            panCushionRes->Clear();
            ShowMessageKey(QStringLiteral("MSG0077"), mtWarning);
        }
    } else {
        NbResult->setCurrentIndex(0);
        panCushionRes->hide();
    }
}

void TFrmManifold::ShowIndividualResult()
{
    // Nothing is shown before the result columns exist.
    if (CurStation() < 0 || CurStation() >= int(ResultPanels.size()))
        return;
    const TListPanel &p = *ResultPanels[std::size_t(CurStation())];
    for (int k = 0; k < 10; ++k) {
        TSpeedButtonEx *from = p.Buttons[std::size_t(k)];
        TSpeedButtonEx *to = ResultShow[std::size_t(k)].Unit;
        // Unit, exact value and text are copied from the station's column on the common page. Both
        // pages show the same text, and a unit chosen in the column is taken over with it.
        to->ItemIndex = from->ItemIndex;
        to->CurNum = from->CurNum;
        to->setText(from->text());
        ResultShow[std::size_t(k)].Edit->setText(p.Edits[std::size_t(k)]->text());
    }
}

void TFrmManifold::ShowStationInputSummary()
{
    const int cur = CurStation();
    if (cur < 0)
        return;
    const TManifoldRecord &r = Station(cur);
    const TWizRec &w = r.Wiz;
    // A value of 0 is shown as an empty box.
    auto plain = [](double v) { return v == 0 ? QString() : FloatToStr(v); };
    const QString models[10] = {w.LOD_CYLINDER.Get(), w.LOD_VALVE.Get(),    w.LOD_QUICK.Get(),
                                w.LOD_SPDCONT_R.Get(), w.LOD_SPDCONT_L.Get(), w.LOD_TUBE.Get(),
                                w.LOD_TUBE2.Get(),    w.LOD_SILENCER.Get(), w.LOD_SHOCKABS.Get(), QString()};
    // The last of the ten rows is left out; it shows the supply mode, whose text is looked up in
    // the list by the mode number.
    for (int k = 0; k < 9; ++k)
        ModelShow[std::size_t(k)].Edit->setText(models[k]);
    for (int k = 0; k < CmbSup->count(); ++k)
        if (CmbSup->itemData(k).toInt() == r.SelectSOL_CTG)
            ModelShow[9].Edit->setText(CmbSup->itemText(k));
    CommonShow[0].Edit->setText(Manifoldnum.Edit->text());
    CommonShow[1].Edit->setText(SilencerNum.Edit->text());
    CommonShow[2].Edit->setText((RbSupplyOneSide->isChecked() ? RbSupplyOneSide : RbSupplyBothSide)->text());
    CommonShow[3].Edit->setText((RbExhaustOneSide->isChecked() ? RbExhaustOneSide : RbExhaustBothSide)->text());
    CommonShow[4].Edit->setText(m_commonOpeningOffered ? OpeningSilencer.Combo->currentText() : QString());
    // The unit and its caption are taken from the input button first, then the value is formatted
    // in that unit.
    for (const auto &[row, from] : {std::pair{&CommonShow[5], Press.Unit}, std::pair{&CommonShow[6], AmbientTemp.Unit}}) {
        row->Unit->ItemIndex = from->ItemIndex;
        row->Unit->setText(from->text());
        showValue(row->Edit, row->Unit, from->CurNum);
    }
    CommonShow[7].Edit->setText(plain(w.KAIDO_QUICK));
    CommonShow[8].Edit->setText(plain(w.KAIDO_SPDR));
    ConditionShow[0].Edit->setText(plain(w.KAIDO_SPDL));
    const TStationUnitButtons &u = Design.Units[std::size_t(cur)];
    // Sets the unit the station was entered in. Without a stored caption the row keeps its own
    // unit. These calls stand before the showValue calls below, which format in the unit set here.
    auto unit = [&](TShowRow &row, TStationUnit which) {
        if (u[which].Caption.isEmpty())
            return;
        row.Unit->ItemIndex = u[which].ItemIndex;
        row.Unit->setText(u[which].Caption);
    };
    unit(ConditionShow[1], suLengthR);
    unit(ConditionShow[2], suLengthL);
    unit(ConditionShow[3], suStroke);
    unit(ConditionShow[4], suSupplyPressure);
    unit(ConditionShow[6], suLoadmass);
    unit(ConditionShow[7], suLoadForce);
    unit(ConditionShow[8], suMountionangle);
    for (const auto &[row, len] :
         {std::pair{&ConditionShow[1], double(w.LENGTH_R)}, std::pair{&ConditionShow[2], double(w.LENGTH_L)}}) {
        // Length 0 means that the tube is not fitted: its box is emptied and its unit button
        // closed. Other lengths go from metres to millimetres, 4 becoming 4000.
        row->Unit->setEnabled(len != 0);
        if (len != 0)
            showValue(row->Edit, row->Unit, len * 1000.0);
        else
            row->Edit->clear();
    }
    showValue(ConditionShow[3].Edit, ConditionShow[3].Unit, w.STROKE);
    // Only mode 1, individual supply, has a pressure of its own.
    if (r.SelectSOL_CTG == 1) {
        showValue(ConditionShow[4].Edit, ConditionShow[4].Unit, w.PRESSUE);
    } else {
        ConditionShow[4].Edit->clear();
        ConditionShow[4].Unit->CurNum = 0;
    }
    ConditionShow[5].Edit->setText((w.ValveImageNo != 0 ? RbPull : RbPush)->text());
    showValue(ConditionShow[6].Edit, ConditionShow[6].Unit, w.WEIGHT);
    showValue(ConditionShow[7].Edit, ConditionShow[7].Unit, w.POWER);
    showValue(ConditionShow[8].Edit, ConditionShow[8].Unit, w.ANGLE);
    ConditionShow[9].Edit->setText(CmbApplication->itemText(w.USE));
    ConditionShow[10].Edit->setText(CmbFrictionfactor->itemText(w.CFT_STA_CTG));
    ConditionShow[11].Edit->setText(FloatToStr(w.CFT_STA));
    ConditionShow[7].Label->setText(w.USE == 1 ? LblLoadForce1->text() : LoadForce.Label->text());
}

void TFrmManifold::PrepareCushionOptions()
{
    if (CurStation() < 0)
        return;
    panCushionRes->PrepareOptions(Station(CurStation()).Wiz.SelectCylinderID);
    // The choices are copied into the design, from where they are saved with the file.
    // PrepareOptions may have replaced an earlier choice by the first offered style.
    Design.SHC_CALCSEL = panCushionRes->CalcSel();
    Design.SHC_SETCTG = panCushionRes->SetCtg();
}

TCushionInputs TFrmManifold::cushionInputs() const
{
    TCushionInputs in;
    // Without a current station the first one stands in, so the index is never negative.
    const int cur = std::max(0, CurStation());
    const TManifoldRecord &r = Design.Case.Stations[std::size_t(cur)];
    const TWizRec &w = r.Wiz;
    in.CylinderCode = w.CYLINDER_CTG.Get();
    in.Series = w.SelectCylSeries.Get();
    in.CylinderId = w.SelectCylinderID;
    in.LoadMass = w.WEIGHT;
    in.Angle = w.ANGLE;
    in.Push = w.PUSH_PULL;
    in.LoadForce = w.POWER;
    in.Friction = w.CFT_STA;
    // the station's own pressure only where it has one (individual supply)
    in.Pressure = r.SelectSOL_CTG == 1 ? w.PRESSUE : Design.Case.Pub.PubVPRESSURE;
    in.Stroke = w.STROKE;
    in.EndSpeed = Design.Case.Res[std::size_t(cur)].RES_ENDSPEED;
    in.EndPressure = TCushionPressure::FromMPa(Design.Case.Res[std::size_t(cur)].RES_ENDPRESS);  // MPa from the library
    return in;
}

void TFrmManifold::btnCalcClick()
{
    if (CurStation() < 0)
        return;
    // The choice is stored before the check runs, so it is kept in the design even if the series
    // admits no check.
    Design.SHC_CALCSEL = panCushionRes->CalcSel();
    Design.SHC_SETCTG = panCushionRes->SetCtg();
    panCushionRes->Calculate(cushionInputs());
}

// ---------------------------------------------------------------------------
// Shock absorber hand-over
// ---------------------------------------------------------------------------

TShockConditionRec TFrmManifold::ShockConditions() const
{
    TShockConditionRec rec;
    const int cur = std::max(0, CurStation());
    const TManifoldRecord &r = Design.Case.Stations[std::size_t(cur)];
    const TWizRec &w = r.Wiz;
    rec.CYLINDER_CTG = w.CYLINDER_CTG.Get();
    rec.PUSH_PULL = w.PUSH_PULL;
    rec.SelectCylinderID = w.SelectCylinderID;
    rec.LOD_CYLINDER = w.LOD_CYLINDER.Get();
    rec.WEIGHT = w.WEIGHT;
    // The same rule as in cushionInputs: the station's pressure with individual supply, otherwise
    // the common one. The speed at impact is the end speed of the last run.
    rec.PRESSUE = r.SelectSOL_CTG == 1 ? w.PRESSUE : Design.Case.Pub.PubVPRESSURE;
    rec.STROKE = w.STROKE;
    rec.ANGLE = w.ANGLE;
    rec.ImpactSpeed = Design.Case.Res[std::size_t(cur)].RES_ENDSPEED;
    rec.CFT_STA = w.CFT_STA;
    rec.TEMPERRURE = Design.Case.Pub.PubVTEMPERTURE;
    rec.POWER = w.POWER;
    rec.USE = w.USE;
    return rec;
}

void TFrmManifold::EmbedShockScreen()
{
    // The screen is made once and then kept; later calls return here.
    if (ShockScreen)
        return;
    OperateMode = 0;
    if (GolbalCtrl) {
        GolbalCtrl->ShockStandalone = false;
        GolbalCtrl->EmbeddedScreen = true;
    }
    ShockScreen = new TFrmShockSelect(PanShockABS);
    ShockScreen->setGeometry(PanShockABS->rect());
    // The screen's own reaction to its cancel button is taken off and replaced, so the button
    // hands the chosen model to this screen and returns to the result page.
    QObject::disconnect(ShockScreen->sbAbsCancel, &TSkinButton::clicked, ShockScreen, nullptr);
    connect(ShockScreen->sbAbsCancel, &TSkinButton::clicked, this, [this] { TakeShockSelection(); });
    ShockScreen->show();
}

void TFrmManifold::SendShockConditions()
{
    if (ShockScreen)
        ShockScreen->ReceiveShockConditions(ShockConditions());
}

void TFrmManifold::BtnToShock_IndividualClick()
{
    if (CurStation() < 0)
        return;
    const TRunGuard guard(this);
    SetBusyCursor(true);
    // The screen is closed to input while the other one is prepared. The lines after the catch
    // open it again, and they also run when a step has failed.
    setEnabled(false);
    pbToShock->show();
    pbToShock->setValue(10);
    try {
        // The order is needed: the screen must exist before it can take the conditions, and it
        // must have them before it starts its selection.
        EmbedShockScreen();
        pbToShock->setValue(30);
        SendShockConditions();
        pbToShock->setValue(40);
        ShockScreen->EnterShockFromHost();
        // The page changes only if the first cell of the result table has a text; with nothing to
        // choose from, the individual result stays in front.
        const QTableWidgetItem *first = ShockScreen->sgAbsResult->item(0, 0);
        if (first && !first->text().isEmpty())
            nbManifold->setCurrentIndex(mpShockAbs);
    } catch (...) {
    }
    pbToShock->hide();
    setEnabled(true);
    unsetCursor();
    SetBusyCursor(false);
}

void TFrmManifold::TakeShockSelection()
{
    if (!ShockScreen || CurStation() < 0)
        return;
    QTableWidget *grid = ShockScreen->sgAbsResult;
    const int row = grid->currentRow();
    const QString model = row >= 0 && grid->item(row, 0) ? grid->item(row, 0)->text() : QString();
    // The row on the result page and the station's record take the chosen model; without a
    // selected row both become empty.
    ModelShow[8].Edit->setText(model);
    TWizRec &w = Station(CurStation()).Wiz;
    w.LOD_SHOCKABS.Set(model.left(50));
    if (!model.isEmpty())
        w.SelectShockAbs = ShockScreen->ResultIds.value(row).toInt();
    if (TFrmMainShell *shell = shellOf(this))
        shell->labMainSubTitle->setText(shell->labMainTitle->text() + QLatin1Char('-') + shell->labContent1->text() +
                                        QLatin1Char('-') + shell->labContent->text());
    ShockScreen->sbAbsCancel->SetCaption(BtnCancle_Input->text());
    ShockScreen->sbAbsCancel->SetHavePicture(true);
    // The timer of the embedded screen is stopped when its page is left.
    ShockScreen->Timer->stop();
    // The page change alone does not bring back the captions of the shell, so the subtitle was set
    // above.
    nbManifold->setCurrentIndex(mpIndividualResult);
    announcePage();
}

// ---------------------------------------------------------------------------
// Design file
// ---------------------------------------------------------------------------

void TFrmManifold::CollectInputValues()
{
    TManifoldInputValues &v = Design.Inputs;
    v.ManifoldText = Manifoldnum.Edit->text();
    v.SilencerText = SilencerNum.Edit->text();
    // The flag is saved rather than the visibility of the box, which would depend on the page in
    // front.
    v.OpeningSilencerVisible = m_commonOpeningOffered;
    v.CmbSolenoidIndex = CmbSolenoid->currentIndex();
    v.CmbSupIndex = CmbSup->currentIndex();
    // Asked relative to the screen, so the answer does not change when the screen as a whole is
    // disabled.
    v.ExhaustBothEnabled = RbExhaustBothSide->isEnabledTo(this);
    v.SupplyBothEnabled = RbSupplyBothSide->isEnabledTo(this);
    v.PressText = Press.Combo->currentText();
    v.Press = {Press.Unit->text(), Press.Unit->ItemIndex};
    v.PressCurNum = Press.Unit->CurNum;
    v.TempText = AmbientTemp.Combo->currentText();
    v.Temp = {AmbientTemp.Unit->text(), AmbientTemp.Unit->ItemIndex};
    v.TempCurNum = AmbientTemp.Unit->CurNum;
    v.CmbApplicationIndex = CmbApplication->currentIndex();
    v.CmbFrictionIndex = CmbFrictionfactor->currentIndex();
    v.AirCycle = {SbAirCycle->text(), SbAirCycle->ItemIndex};
    v.Required = {SbRequired->text(), SbRequired->ItemIndex};
    v.Energy = {panCushionRes->SbEnergy->text(), panCushionRes->SbEnergy->ItemIndex};
    v.Allowable = {panCushionRes->SbAllowable->text(), panCushionRes->SbAllowable->ItemIndex};
    // The records get the ticks just before saving, since a click on a box does not store them by
    // itself.
    for (int i = 0; i < StationCount(); ++i)
        Station(i).Checked = CheckBox[std::size_t(i)]->isChecked() ? 1 : 0;
}

QStringList TFrmManifold::BuildManifoldSaveText()
{
    // The values that live only in controls must be collected before the text is built from
    // Design.
    CollectInputValues();
    return ::BuildManifoldSaveText(Design);
}

bool TFrmManifold::SaveManifoldFile()
{
    TDesignFileUi ui = ManifoldDesignFileUi(this);
    ui.BeforeSaveDialog = [] {
        if (GolbalCtrl)
            GolbalCtrl->SetHelpContext(10, 0, 1051, 0);
    };
    const bool saved = SaveDesignFile(QLatin1String(ManifoldFileExtension), [this] { return BuildManifoldSaveText(); },
                                      false, ui);
    // The save dialog had set its own help context; this sets the one of the page again.
    announcePage();
    return saved;
}

bool TFrmManifold::OpenManifoldFile()
{
    const TDesignFileUi ui = ManifoldDesignFileUi(this);
    // Opening goes in two steps. The first function checks the counts and reads the file into a
    // separate design; the second, readOpenedCase, changes the screen and is meant for a file that
    // passed.
    return OpenDesignFile(QLatin1String(ManifoldFileExtension), ui,
                          [](const TIniFile &ini) {
                              if (!ManifoldFileCountsValid(ini))
                                  return false;
                              // Read aside: a refused file leaves the screen as it was.
                              auto read = std::make_unique<TManifoldDesign>();
                              ::ReadManifoldSections(ini, *read);
                              CheckManifoldShownBoxes(*read);
                              return true;
                          },
                          [this](TIniFile &ini) { return readOpenedCase(ini); }, nullptr,
                          CaseNumberRules());
}

TCaseGate TFrmManifold::CaseGate()
{
    // The returned function refers to this screen and to its Design, so it must not be kept longer
    // than the screen lives. It reads the values when it is called, not when it is made.
    return [this](const TWizRec *) {
        const TManifoldCase &c = Design.Case;
        const auto values = [&c](const QString &key) {
            std::vector<std::pair<QString, double>> out;
            // A key with "*." stands for the same field in the ticked stations. With stations 1
            // and 3 ticked, "*.STROKE" gives ManifoldRecord[0].STROKE and
            // ManifoldRecord[2].STROKE. A key that is not known here gives an empty list.
            if (key.startsWith(QLatin1String("*."))) {
                // The stations the simulation runs.
                const QString field = key.mid(2);
                for (int i = 0; i < std::clamp(c.StationCount, 0, kManifoldMaxStations); ++i) {
                    double v = 0;
                    if (c.Stations[std::size_t(i)].Checked && WizRecNumber(c.Stations[std::size_t(i)].Wiz, field, v))
                        out.emplace_back(QStringLiteral("ManifoldRecord[%1].%2").arg(i).arg(field), v);
                }
            } else if (key == QLatin1String("PubVSILENCER_KAIDO")) {
                out.emplace_back(key, c.Pub.PubVSILENCER_KAIDO);
            } else if (key == QLatin1String("PubVPRESSURE")) {
                out.emplace_back(key, c.Pub.PubVPRESSURE);
            } else if (key == QLatin1String("PubVTEMPERTURE")) {
                out.emplace_back(key, c.Pub.PubVTEMPERTURE);
            }
            return out;
        };
        return BoxGateItems(this, CaseNumberRules(), values);
    };
}

TDesignNumberRules TFrmManifold::CaseNumberRules() const
{
    TDesignNumberRules rules = DesignNumberRules(this);
    SetWizRecLimits(rules, QStringLiteral("*."));
    // The common page's record tells its boxes; a station's fields take
    // their box's limits only, since one box shows one station at a time
    // (tube lengths kept in metres). The screen writes 0 for a box that is
    // off.
    TieRecordFields(rules, {
        {"PubVSILENCER_KAIDO", "SbOpeningSilencer", true},
        {"PubVPRESSURE", "SbPress"},
        {"PubVTEMPERTURE", "SbAmbientTemp"},
        {"*.KAIDO_QUICK", "SbOpeningQuick", false, 1, false},
        {"*.KAIDO_SPDR", "SbOpeningR", false, 1, false},
        {"*.KAIDO_SPDL", "SbOpeningL", false, 1, false},
        {"*.SPDCONT_R", "SbOpeningR", true, 1, false},
        {"*.SPDCONT_L", "SbOpeningL", true, 1, false},
        {"*.LENGTH_R", "SbLengthR", true, 1000, false},
        {"*.LENGTH_L", "SbLengthL", true, 1000, false},
        {"*.KAIDO_SILENSER", "SbSilencerOpening", false, 1, false},
        {"*.STROKE", "SbStroke", false, 1, false},
        {"*.PRESSUE", "SbSupplyPressure", false, 1, false},
        {"*.WEIGHT", "SbLoadMass", false, 1, false},
        {"*.POWER", "SbLoadForce", true, 1, false},
        {"*.ANGLE", "SbMountionangle", false, 1, false},
        {"*.CFT_STA", "SbFrictionfactorValue", true, 1, false},
    });
    return rules;
}

bool TFrmManifold::readOpenedCase(TIniFile &ini)
{
    TFrmMainShell *shell = shellOf(this);
    // The guard opens the screen and hides the progress bar on every way out, including the early
    // returns and an exception.
    struct TGuard
    {
        TFrmManifold *screen;
        TFrmMainShell *shell;
        ~TGuard()
        {
            screen->setEnabled(true);
            if (shell)
                shell->pbHis->hide();
        }
    } guard{this, shell};
    if (shell) {
        shell->pbHis->setValue(0);
        shell->pbHis->show();
    }
    setEnabled(false);
    // A missing or unsuitable count is brought into the permitted range before arrays and pictures
    // are set up with it.
    const int count = std::clamp(ini.ReadInteger(QStringLiteral("InputValue"), QStringLiteral("TotalCount"), 0),
                                 kManifoldMinStations, kManifoldMaxStations);
    // Fresh records and pictures come before the file is read, because both calls would overwrite
    // what the file brings: the records, the list entries and the current station.
    InitStationRecords(count);
    BuildStationPictures();
    ::ReadManifoldSections(ini, Design);
    // The models of a file are set for each side already, so a later choice must not fill both
    // sides at once.
    for (auto &f : Design.FitBothSides)
        f = {false, false};
    const TManifoldInputValues &v = Design.Inputs;
    const TManifoldPubRecord &pub = Design.Case.Pub;
    // Needs the manifold id that was just read. The list must be filled before the saved index is
    // set below.
    FillSupplyModes();
    // the controls take the file's state without running their handlers:
    // the stations keep their own valve codes, modes and silencers
    m_loading = true;
    {
        QSignalBlocker b1(RbDirectType), b2(RbBaseType), b3(CmbSup);
        // Only 3 selects the base type; any other number in the file is taken as 2, the direct
        // type.
        const int family = v.CmbSolenoidIndex == 3 ? 3 : 2;
        setValveFamily(family);
        (family == 3 ? RbBaseType : RbDirectType)->setChecked(true);
        // The index is held to the entries this manifold offers; with one entry a saved 2 becomes
        // 0.
        CmbSup->setCurrentIndex(std::clamp(v.CmbSupIndex, 0, std::max(0, CmbSup->count() - 1)));
    }
    (pub.PubVMANI_KYUKI ? RbSupplyBothSide : RbSupplyOneSide)->setChecked(true);
    (pub.PubVMANI_HAIKI ? RbExhaustBothSide : RbExhaustOneSide)->setChecked(true);
    RbSupplyBothSide->setEnabled(v.SupplyBothEnabled);
    RbExhaustBothSide->setEnabled(v.ExhaustBothEnabled);
    Manifoldnum.Edit->setText(v.ManifoldText);
    SetTag(Manifoldnum.Edit, pub.PubManihold_ID);
    SilencerNum.Edit->setText(v.SilencerText);
    SetTag(SilencerNum.Edit, pub.PubSilencer_ID);
    ShowSilencerOpening(v.OpeningSilencerVisible);
    showValue(OpeningSilencer.Combo, OpeningSilencer.Unit, pub.PubVSILENCER_KAIDO);
    for (int i = 0; i < kManifoldMaxStations; ++i)
        CheckBox[std::size_t(i)]->setChecked(i < count && Station(i).Checked);
    // Unit, exact value and typed text are restored separately, so the box shows what was saved
    // and no new rounding comes in.
    for (const auto &[row, state, num, txt] :
         {std::tuple{&Press, v.Press, v.PressCurNum, v.PressText}, std::tuple{&AmbientTemp, v.Temp, v.TempCurNum, v.TempText}}) {
        row->Unit->ItemIndex = state.ItemIndex;
        row->Unit->CurNum = num;
        if (units())
            units()->ShowUnitCaption(row->Unit, lan());
        QSignalBlocker b(row->Combo);
        row->Combo->setEditText(txt);
    }
    m_loading = false;
    if (shell)
        shell->pbHis->setValue(30);
    // The result columns are made with the first results
    // (ShowCommonResults): a case that does not calculate needs none.
    const int saved = Design.CurStation;
    nbManifold->setCurrentIndex(mpInput);
    // The second common page is opened first; if the file had a station selected,
    // SwitchCommonStationPage goes on from there to that station's page.
    NbInputPage->setCurrentIndex(ipCommon2);
    Design.CurStation = saved;
    SwitchCommonStationPage();
    ShowStationButtonDown();
    // The station is loaded before the inputs are stored. Otherwise the controls of the fresh
    // circuit would be written into its record.
    if (saved >= 0)
        LoadStationInputs();
    StoreStationInputs();
    RedrawCircuit();
    ShowCommonInputs();
    FillStationModelGrid();
    if (shell)
        shell->pbHis->setValue(40);

    // the results again, from the restored stations
    if (!GolbalCtrl)
        return true;
    // The saved choice is put aside, because PrepareCushionOptions writes the first offered style
    // into the design. SetChoice brings it back, and btnCalcClick then calculates with it and
    // stores it again.
    const int calcSel = Design.SHC_CALCSEL, setCtg = Design.SHC_SETCTG;
    setEnabled(true);
    const int code = RunManifoldCalculation(*GolbalCtrl, MainControl, Design.Case, this, CaseGate());
    if (code != 0)
        return true;  // the run said why; the case stays on the input page
    if (CurStation() < 0)
        Design.CurStation = 0;
    ShowCommonResults();
    PrepareCushionOptions();
    panCushionRes->SetChoice(calcSel, setCtg);
    btnCalcClick();
    ShowResultPage(mpCommonResult);
    if (shell)
        shell->pbHis->setValue(50);
    return true;
}

// ---------------------------------------------------------------------------
// Registration
// ---------------------------------------------------------------------------

void RegisterManifoldScreen()
{
    // Registers how screen 6 is made and how it opens a file. For a case from a file a screen with
    // the lowest count is returned, and readOpenedCase adjusts the count. For a new case the
    // factory creates the screen with the number from the dialog and hosts it itself, so the maker
    // returns null.
    SetScreenMaker(6, {[](QWidget *panel) -> QWidget * {
                           if (GolbalCtrl && !GolbalCtrl->NewCase)
                               return new TFrmManifold(panel, kManifoldMinStations);
                           // New: the station-count dialog makes and hosts the screen
                           TFrmInputNum::ScreenFactory = [panel](int count) {
                               auto *screen = new TFrmManifold(panel, count);
                               if (TFrmMainShell *shell = shellOf(panel)) {
                                   // The window's title names the screen.
                                   shell->labMainSubTitle->setText(shell->labMainTitle->text() + QLatin1Char('-') +
                                                                   shell->labContent1->text() + QLatin1Char('-') +
                                                                   shell->labContent->text());
                                   shell->HookManifoldCancel(screen);
                                   shell->HostScreen(screen);
                               }
                           };
                           // A dialog left from before is removed first, since the global pointer
                           // is about to name the new one.
                           delete FrmInputNum;
                           auto *dialog = new TFrmInputNum;
                           FrmInputNum = dialog;
                           dialog->CreateScreenOnOk = true;
                           dialog->exec();
                           delete FrmInputNum;
                           // The factory holds the panel of this call, so it is taken away when
                           // the dialog is done.
                           TFrmInputNum::ScreenFactory = nullptr;
                           return nullptr;
                       },
                       [](QWidget *screen) {
                           auto *s = qobject_cast<TFrmManifold *>(screen);
                           return s && s->OpenManifoldFile();
                       }});
    RegisterManifoldReports();
}

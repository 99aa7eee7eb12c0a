/*
 * Drives the selection of a rotary actuator over three stacked pages: circuit and series, load
 * conditions, and judged candidates. Clicks on the first two pages keep member flags and a shared
 * series filter in step. The Next button of the input page copies the boxes into RotaryRecord, has
 * the candidates judged and marked, and fills the result page from RotaryCalcValues and
 * RotaryJudgeRows. Clicks on the result page mark anew or convert units without judging again.
 * Saving writes the state of the widgets and the record as text lines; opening replays them
 * through the same handlers and then runs the selection.
 */
#include "UFrmRotateSelect.h"
#include "UKeyboardNav.h"
#include "UCalcWizRec.h"
#include "UCommWidgets.h"
#include "UGrowLayout.h"
#include "UFrmCalState.h"

#include "UClientDataSet.h"
#include "UCommUnit.h"
#include "UComponentUnit.h"
#include "UDesignFile.h"
#include "UDesignFileUi.h"
#include "UFrmExplain.h"
#include "UFrmMainShell.h"
#include "UFrmPrintSave.h"
#include "UGolbalCtrl.h"
#include "UIniFile.h"
#include "UMessageText.h"
#include "UNumberText.h"
#include "URotateFile.h"
#include "URotateReport.h"
#include "UUnitManager.h"
#include "UXMLLan.h"

#include <QXmlStreamReader>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFocusEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QGridLayout>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

#include <cmath>

// Refers to the screen made last, since each constructor overwrites it. QPointer turns null by
// itself when the widget is deleted.
QPointer<TFrmRotateSelect> FrmRotateSelect;

// Called anew for each save and each open, with the screen as parent, so assigning another
// function changes the dialogs used from then on.
std::function<TDesignFileUi(QWidget *)> RotaryDesignFileUi = [](QWidget *parent) {
    return StandardDesignFileUi(parent);
};

namespace {

constexpr int kRow = 22;
const QColor kInactive(0xD4, 0xD0, 0xC8);   // 13160660
// Report text of a caption cell, kept apart from the text on the screen: FillRotaryResult writes
// it and SecondText hands it to the report.
constexpr int kSecondRole = Qt::UserRole + 1;
// Raw codes behind the value cells. Columns 5 to 8 carry the codes from which the captions of
// columns 1 to 4 are looked up.
constexpr int kHiddenRole = Qt::UserRole + 2;
// A converted column cell: its value in the catalogue's unit and the text
// the fill wrote, so that unit changes never convert a rounded text.
constexpr int kBaseRole = Qt::UserRole + 3;
constexpr int kFirstTextRole = Qt::UserRole + 4;

// The result grid's shown columns, before the heads' texts widen some.
constexpr int kColumnWidths[] = {0, 66, 78, 64, 64, 34, 38, 38, 38, 38, 48, 40, 40, 40, 40, 52, 40, 42, 40, 42, 86};

// Decides whether the unit buttons react. When it is false, clicks on input and result units do
// nothing, and FillRotaryResult leaves columns 11 and 12 unconverted.
bool unitsFree() { return GolbalCtrl && (GolbalCtrl->UnitFreedom || GolbalCtrl->DefaultSchemeID == 0); }
// Callers append a file or folder name directly, so the result has to end in a slash; the fallback
// adds it itself.
QString exeDir() { return GolbalCtrl ? GolbalCtrl->ExeDir : QApplication::applicationDirPath() + '/'; }
QString rotateImage(const QString &name) { return exeDir() + QStringLiteral("Img/Rotate/") + name; }
// The inertia library resolves its exchange file against the running
// program's folder.
QString momentExchangeFile() { return QCoreApplication::applicationDirPath() + QStringLiteral("/Momenttemp.XML"); }

template <class W> W *placed(QWidget *parent, const char *name, const QRect &r)
{
    return PlacedWidget<W>(parent, name, r);
}

QLabel *label(QWidget *parent, const char *name, const QRect &r, bool hidden = false)
{
    auto *l = placed<QLabel>(parent, name, r);
    if (hidden)
        l->hide();
    return l;
}

QLabel *captionBar(QWidget *parent, const char *name, const QRect &r)
{
    QLabel *l = label(parent, name, r);
    l->setStyleSheet(QStringLiteral("QLabel{background:#2d5d8c;color:white;font-weight:bold;padding-left:6px;}"));
    return l;
}

TSkinButton *skinButton(QWidget *parent, const char *name, const QRect &r)
{
    auto *b = placed<TSkinButton>(parent, name, r);
    b->SetSkinButtonStyle(sbsBtn);
    return b;
}

QLineEdit *box(QWidget *parent, const char *name, const QRect &r)
{
    auto *e = placed<QLineEdit>(parent, name, r);
    e->setReadOnly(true);
    e->setAlignment(Qt::AlignRight);
    // A value wider than its box shows its first digits, never a cut-off tail
    // that reads as another number; the whole value is the tool tip.
    QObject::connect(e, &QLineEdit::textChanged, e, [e](const QString &text) {
        e->setCursorPosition(0);
        e->setToolTip(text);
    });
    return e;
}

// Text that is no number counts as 0, so callers cannot tell the two apart: cboRotateAngleExit
// warns in both cases.
double textNumber(const QString &text)
{
    double v = 0;
    return TryStrToFloatTyped(text, v) ? v : 0;
}

// A grid of fixed rows and one shown column, whole-row selection.
QTableWidget *smallGrid(QWidget *parent, const char *name, const QRect &r, int rows, int cols)
{
    auto *g = placed<QTableWidget>(parent, name, r);
    g->setRowCount(rows);
    g->setColumnCount(cols);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(20);
    g->horizontalHeader()->setStretchLastSection(false);
    g->setColumnWidth(0, r.width() - 4);
    // Further columns stay hidden and carry data for the row; in sgQuick column 1 holds the code
    // of the series named in column 0.
    for (int c = 1; c < cols; ++c)
        g->setColumnHidden(c, true);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    return g;
}

void setCell(QTableWidget *g, int row, int col, const QString &text)
{
    // A cell has no item until something is written to it, and clearContents deletes items again.
    // Reusing an item that is there keeps its data roles, colours and alignment; just the text
    // changes.
    auto *item = g->item(row, col);
    if (!item) {
        item = new QTableWidgetItem;
        g->setItem(row, col, item);
    }
    item->setText(text);
}

QString cellText(const QTableWidget *g, int row, int col)
{
    const QTableWidgetItem *i = g->item(row, col);
    return i ? i->text() : QString();
}

} // namespace

// ---------------------------------------------------------------------------
// Creation
// ---------------------------------------------------------------------------

TFrmRotateSelect::TFrmRotateSelect(QWidget *parent) : QWidget(nullptr)
{
    // The base is built without a parent, and setParent at the very end attaches the finished
    // screen. Before that, parent serves to find the main window whose popup menu goes to
    // ApplyFormTexts.
    setObjectName(QStringLiteral("FrmRotateSelect"));
    InstallKeyboardNavigation();
    // The main window's texts and units do not reach into this screen.
    setProperty("IsFrame", true);
    FrmRotateSelect = this;
    if (GolbalCtrl)
        GolbalCtrl->SetHelpContext(13, 1, 0, 0);
    // The widgets have to exist before texts are applied and units are bound, and the texts have
    // to be there before the column heads are copied and fitted below.
    buildForm();
    if (TXMLLan *l = lan()) {
        TFrmMainShell *shell = parent ? qobject_cast<TFrmMainShell *>(parent->window()) : FrmMainShell;
        l->ApplyFormTexts(this, shell ? shell->PopupMenu1 : nullptr, {});
    }
    bindUnits();
    // The heads of a table are items and not widgets, so their texts reach them through the twenty
    // hidden labels labHead1 to labHead20.
    for (int c = 1; c <= 20; ++c)
        if (auto *head = findChild<QLabel *>(QStringLiteral("labHead%1").arg(c)))
            sgCylSelect->horizontalHeaderItem(c)->setText(head->text());
    fitColumns();
    // The two buttons beside the inertia take their texts' width, up to the
    // edge of the input column.
    for (QToolButton *b : {sbCharInertiaMoment, sbDelete})
        b->resize(std::clamp(b->sizeHint().width(), 52, 69), b->height());
    // The same detour as for the heads: hidden labels hold the texts and hand them to the fixed
    // rows of the two grids.
    setCell(sgCylinder, 0, 0, lbl17->text());
    setCell(sgCylinder, 1, 0, lbl18->text());
    setCell(sgSpeedCon, 0, 0, lbl19->text());
    setCell(sgSpeedCon, 1, 0, lbl20->text());
    FillSeriesList();
    if (GolbalCtrl) {
        CurAreaProduct = GolbalCtrl->AreaProduct;
        CurAreaConnectionType = GolbalCtrl->AreaConnectionType;
        CurLanguage = GolbalCtrl->Language;
        CurDefaultLanguage = GolbalCtrl->DefaultLanguage;
    }
    // sbConSelectNext and sbCalConNext lie on the same spot, and so do the two cancel buttons; of
    // each pair one has to be hidden.
    sbCalConCancle->show();
    sbCalCon1Cancle->hide();
    panCharInput->hide();
    sbConSelectNext->show();
    sbCalConNext->hide();
    // The handlers are connected to clicked, which setChecked does not emit. They are called by
    // hand so that m_loadType, m_friction, m_consistent and m_installAngle, and with them the
    // panel heights, agree with the buttons from the start.
    rbRockClick(rbRock->isChecked() ? rbRock : rbFrictionAndRot);
    cboInstallAngleChange();
    cboRotateAngleChange();
    RadioButton5Click(RadioButton5);
    rbInconsistentClick(rbConsistent);
    rb3->setChecked(true);
    rb3Click();
    NbRotateSelect->setCurrentIndex(0);
    // Load type 2 is the starting choice; it opens the panels for angle, time and inertia.
    rbFrictionAndRot->setChecked(true);
    rbRockClick(rbFrictionAndRot);
    // The guide pictures of the input page.
    showPicture(imaPartAngle, QStringLiteral("Input_1.JPG"));

    // Loaded once for the screen's lifetime; a missing library is a normal
    // state. The library keeps Qt classes of its own, so it stays mapped
    // after the screen lets it go.
    MomentLibrary.setFileName(exeDir() + QStringLiteral("libInertak.so"));
    MomentLibrary.setLoadHints(QLibrary::PreventUnloadHint);
    // A failed load is not reported. Each use asks isLoaded first, resolves its function by name
    // and does without it when either step fails.
    MomentLibrary.load();
    FreeMomentList();
    setParent(parent);
}

TFrmRotateSelect::~TFrmRotateSelect()
{
    if (TUnitManager *u = units()) {
        // The clearing below comes after this save, so the result buttons' choices are dropped
        // even when the other units are stored.
        if (GolbalCtrl && GolbalCtrl->UnitFreedom)
            u->SaveUnitChoices(this);
        // The result buttons start at their first unit next time.
        for (TSpeedButtonEx *b : {SpeedButtonEx20, SpeedButtonEx13, SpeedButtonEx14, SpeedButtonEx12, SpeedButtonEx1,
                                  SpeedButtonEx21, SpeedButtonEx11, SpeedButtonEx9, SpeedButtonEx10, SpeedButtonEx7,
                                  SpeedButtonEx22, SpeedButtonEx28})
            u->ClearUnitChoice(objectName(), b->objectName());
    }
    InertiaElements.clear();
    FreeMomentList();
    // An older screen may be deleted after a newer one took over the pointer; the test keeps it
    // from clearing the newer one's entry.
    if (FrmRotateSelect == this)
        FrmRotateSelect = nullptr;
}

void TFrmRotateSelect::closeEvent(QCloseEvent *event)
{
    // Has to come before unload, because FreeMomentList calls into the library only while isLoaded
    // is true.
    FreeMomentList();
    MomentLibrary.unload();
    QWidget::closeEvent(event);
}

void TFrmRotateSelect::FreeMomentList()
{
    // The library stays mapped, and with it its editor and list: freed here,
    // so that a case's list reaches another case only through its design
    // file, as if the library had been loaded anew.
    using TClose = void (*)();
    // The function is looked up on each call. A null result, from a library that is not loaded or
    // has no such function, means that there is nothing to call. The other calls into the library
    // follow the same pattern.
    if (auto close = reinterpret_cast<TClose>(MomentLibrary.isLoaded() ? MomentLibrary.resolve("Closefrm") : nullptr))
        close();
}

QList<TRotaryInput *> TFrmRotateSelect::Inputs()
{
    // The loops that bind units, install event filters, and save or restore boxes go over this
    // list, so a new box has to be added here. If it feeds the calculation, it also needs its line
    // in CollectRotaryInput and in CaseNumberRules.
    return {&RotateAngle, &StrokeTime, &Supply, &Ambient, &InstallAngle, &InertiaMoment, &TitleLoadmass, &DisLa,
            &DisLb, &PartAngle, &Distance, &Force, &MotionMass, &TitleFriction, &Safe, &Tor, &SafeArea};
}

void TFrmRotateSelect::buildForm()
{
    resize(1012, 685);
    NbRotateSelect = placed<QStackedWidget>(this, "NbRotateSelect", QRect(0, 0, 1012, 685));
    // The order sets the page numbers that are used elsewhere as plain figures: 0 circuit, 1
    // input, 2 result. The help context is that number plus one.
    NbRotateSelect->addWidget(buildCircuitPage());
    NbRotateSelect->addWidget(buildInputPage());
    NbRotateSelect->addWidget(buildResultPage());
    // The screen follows the work area; the grids, the circuit picture, its
    // text and the result table take the extra room, the buttons keep to the
    // bottom right corner.
    if (TGrowLayout *g = TGrowLayout::Install(this, QSize(1012, 685)))
        g->Grow(NbRotateSelect);
    if (TGrowLayout *g = TGrowLayout::Install(NbRotateSelect->widget(0), QSize(1012, 685))) {
        g->GrowTall(sgQuick);
        // The lower figure of the picture and the upper figure of the text are the same 0.6, so
        // the two divide the extra height between them. Change them together.
        g->SetShares(imaCircuitConfiguration, 0, 0, 1, 0.6);
        g->SetShares(mmo1, 0, 0.6, 1, 1);
        g->StickBottomRight(sbCirNext);
        g->StickBottomRight(sbCirCancel);
    }
    if (TGrowLayout *g = TGrowLayout::Install(NbRotateSelect->widget(1), QSize(1012, 685))) {
        g->GrowTall(findChild<QWidget *>(QStringLiteral("panInputs")));
        g->SetShares(imaAnglePosition, 0, 0, 0.5, 0);
        g->SetShares(imaPartAngle, 0.5, 0, 1, 0);
        for (QWidget *w : {static_cast<QWidget *>(imaLoadType), static_cast<QWidget *>(Memo1),
                           static_cast<QWidget *>(Label102), static_cast<QWidget *>(Label103),
                           static_cast<QWidget *>(Label104), static_cast<QWidget *>(Label105)})
            g->SetShares(w, 0, 0, 1, 0);
        g->StickBottom(pbInPut);
        for (QWidget *w : {sbConReturn, sbConSelectNext, sbCalConNext, sbCalConCancle, sbCalCon1Cancle})
            g->StickBottomRight(w);
    }
    if (TGrowLayout *g = TGrowLayout::Install(NbRotateSelect->widget(2), QSize(1012, 685))) {
        g->GrowWide(PanTitle_Second);
        if (TGrowLayout *t = TGrowLayout::Install(PanTitle_Second, QSize(990, 22)))
            t->SetSharesWhere([](QWidget *) { return true; }, 0, 0, 1, 0);
        g->Grow(sgCylSelect);
        for (QWidget *w : {static_cast<QWidget *>(labSuggest), static_cast<QWidget *>(RichEdit1),
                           static_cast<QWidget *>(SpeedButtonEx2), static_cast<QWidget *>(labLeader),
                           static_cast<QWidget *>(rbLeaderNoUse), static_cast<QWidget *>(rbLeaderUse),
                           static_cast<QWidget *>(pnl1)})
            g->StickBottom(w);
        for (QWidget *w : {sbDetail_Judge, sbDetail, sbEnergy, SpeedButton1})
            g->StickBottomRight(w);
        for (QWidget *w : {sbSaveSecond, sbAbsPrint, sbCylReturn, SbCylinderCancel})
            g->StickBottomRight(w);
    }
    // Connected after the pages are in, as adding the first page to an empty stack already changes
    // the current page.
    connect(NbRotateSelect, &QStackedWidget::currentChanged, this, [](int page) {
        if (GolbalCtrl)
            GolbalCtrl->SetHelpContext(13, page + 1, 0, 0);
    });
}

QWidget *TFrmRotateSelect::buildCircuitPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Corcuit config"));
    rb3 = placed<QRadioButton>(page, "rb3", QRect(20, 14, 220, 22));
    rb4 = placed<QRadioButton>(page, "rb4", QRect(250, 14, 220, 22));
    chk1 = placed<QCheckBox>(page, "chk1", QRect(20, 50, 240, 22));
    sgCylinder = smallGrid(page, "sgCylinder", QRect(20, 74, 240, 44), 2, 1);
    chk2 = placed<QCheckBox>(page, "chk2", QRect(20, 130, 240, 22));
    sgSpeedCon = smallGrid(page, "sgSpeedCon", QRect(20, 154, 240, 44), 2, 1);
    chk3 = placed<QCheckBox>(page, "chk3", QRect(20, 210, 240, 22));
    sgQuick = smallGrid(page, "sgQuick", QRect(20, 234, 240, 360), 1, 2);
    for (QTableWidget *g : {sgCylinder, sgSpeedCon, sgQuick})
        KeepCodeTableCellsWhole(g);
    // The picture and its text reach to the page's right edge, over the
    // buttons' column.
    imaCircuitConfiguration = label(page, "imaCircuitConfiguration", QRect(290, 50, 700, 330));
    imaCircuitConfiguration->setAlignment(Qt::AlignCenter);
    imaCircuitConfiguration->setFrameShape(QFrame::Box);
    // Resizes of the label arrive at eventFilter, which scales the picture anew from its file; the
    // label alone would keep the old size.
    imaCircuitConfiguration->installEventFilter(this);
    mmo1 = placed<QPlainTextEdit>(page, "mmo1", QRect(290, 390, 700, 204));
    mmo1->setReadOnly(true);
    sbCirNext = skinButton(page, "sbCirNext", QRect(760, 630, 110, 30));
    sbCirCancel = skinButton(page, "sbCirCancel", QRect(880, 630, 110, 30));
    lbl17 = label(page, "lbl17", QRect(), true);
    lbl18 = label(page, "lbl18", QRect(), true);
    lbl19 = label(page, "lbl19", QRect(), true);
    lbl20 = label(page, "lbl20", QRect(), true);

    for (QRadioButton *b : {rb3, rb4})
        connect(b, &QRadioButton::clicked, this, [this] { rb3Click(); });
    connect(chk1, &QCheckBox::clicked, this, [this] { chk1Click(); });
    connect(chk2, &QCheckBox::clicked, this, [this] { chk2Click(); });
    connect(chk3, &QCheckBox::clicked, this, [this] { chk3Click(); });
    connect(sgCylinder, &QTableWidget::cellClicked, this, [this](int r, int) { sgCylinderSelectCell(r); });
    connect(sgSpeedCon, &QTableWidget::cellClicked, this, [this](int r, int) { sgSpeedConSelectCell(r); });
    connect(sgQuick, &QTableWidget::cellClicked, this, [this](int r, int) { sgQuickSelectCell(r); });
    connect(sbCirNext, &TSkinButton::clicked, this, [this] { sbCirNextClick(); });
    return page;
}

QWidget *TFrmRotateSelect::buildInputPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("Input"));
    panLoadType = placed<QFrame>(page, "panLoadType", QRect(10, 8, 560, 26));
    auto *loadCaption = captionBar(panLoadType, "labLoadType", QRect(0, 0, 200, 26));
    loadCaption->setObjectName(QStringLiteral("labLoadType"));
    rbRock = placed<QRadioButton>(panLoadType, "rbRock", QRect(210, 2, 170, 22));
    SetTag(rbRock, 1);
    rbFrictionAndRot = placed<QRadioButton>(panLoadType, "rbFrictionAndRot", QRect(385, 2, 175, 22));
    SetTag(rbFrictionAndRot, 2);

    auto *column = placed<QWidget>(page, "panInputs", QRect(10, 40, 575, 585));
    auto *stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(0);
    // Makes one strip of the input column; the calling order is the order from top to bottom. It
    // starts at height 0 and so shows nothing. Its tag is the rule number from which
    // RotaryPanelVisible works out the height later, and rule 0 marks panels that
    // ArrangeInputPanels sizes directly.
    auto panel = [&](const char *name, int rule) {
        auto *p = new QFrame(column);
        p->setObjectName(QLatin1String(name));
        SetTag(p, rule);
        p->setFixedHeight(0);
        stack->addWidget(p);
        return p;
    };
    // Builds caption, box and unit button of one input and records them in its TRotaryInput. The
    // name is more than a label: with sb and cbo in front it gives the object names, the keys in
    // the design file and the entries in CaseNumberRules. After a renaming, files saved earlier
    // would no longer fill that box.
    auto row = [](QFrame *p, TRotaryInput &in, const char *name, int para, int y) {
        in.Panel = p;
        in.ParaId = para;
        in.Name = QLatin1String(name);
        const QByteArray n(name);
        const QByteArray caption = n == "StrokeTime" ? QByteArray("labTitleStrokeTime")
                                   : n == "Supply"     ? QByteArray("labTitleSupply")
                                   : n == "Ambient"    ? QByteArray("labTitleAmbient")
                                                       : "lab" + n;
        // The box as wide as its widest value (10000.000000 kg.m2).
        in.Caption = label(p, caption.constData(), QRect(6, y + 2, 296, 18));
        in.Combo = placed<QComboBox>(p, ("cbo" + n).constData(), QRect(304, y, 116, kRow));
        in.Combo->setEditable(true);
        in.Unit = placed<TSpeedButtonEx>(p, ("sb" + n).constData(), QRect(424, y, 80, kRow));
    };
    auto title = [&](const char *name, int rule) {
        QFrame *p = panel(name, rule);
        auto *l = label(p, (QByteArray("lab") + name).constData(), QRect(0, 2, 560, 18));
        l->setStyleSheet(QStringLiteral("QLabel{font-weight:bold;}"));
        return p;
    };

    QFrame *p = panel("PanRotateAngle", 9);
    row(p, RotateAngle, "RotateAngle", 410, 0);
    PanFullRotTimeTitle = placed<QFrame>(page, "PanFullRotTimeTitle", QRect());
    PanFullRotTimeTitle->hide();
    p = panel("panStorkeInput", 10);
    row(p, StrokeTime, "StrokeTime", 412, 0);
    // Two rows of 22 in one panel, shown for both load types at a fixed height of 44.
    Panel152 = panel("Panel152", 0);
    row(Panel152, Supply, "Supply", 413, 0);
    row(Panel152, Ambient, "Ambient", 414, 22);
    p = panel("panInstallAngle", 11);
    row(p, InstallAngle, "InstallAngle", 419, 0);
    Label49 = label(p, "Label49", QRect(6, 24, 300, 18));
    RadioButton2 = placed<QRadioButton>(p, "RadioButton2", QRect(20, 44, 150, 22));
    RadioButton1 = placed<QRadioButton>(p, "RadioButton1", QRect(175, 44, 150, 22));
    RadioButton3 = placed<QRadioButton>(p, "RadioButton3", QRect(330, 44, 150, 22));
    SetTag(RadioButton2, 1);
    SetTag(RadioButton1, 2);
    SetTag(RadioButton3, 3);
    RadioButton2->setChecked(true);
    Panel25 = panel("Panel25", 12);
    Label50 = label(Panel25, "Label50", QRect(6, 2, 300, 18));
    RadioButton4 = placed<QRadioButton>(Panel25, "RadioButton4", QRect(310, 0, 110, 22));
    RadioButton5 = placed<QRadioButton>(Panel25, "RadioButton5", QRect(424, 0, 120, 22));
    RadioButton5->setChecked(true);
    Panel1111 = panel("Panel1111", 0);
    label(Panel1111, "labTorType", QRect(6, 2, 300, 18));
    RadioButton6 = placed<QRadioButton>(Panel1111, "RadioButton6", QRect(310, 0, 110, 22));
    RadioButton7 = placed<QRadioButton>(Panel1111, "RadioButton7", QRect(424, 0, 120, 22));
    RadioButton7->setChecked(true);
    PanLoadTitle = title("PanLoadTitle", 1030);
    Panel30 = panel("Panel30", 13);
    row(Panel30, InertiaMoment, "InertiaMoment", 420, 0);
    row(Panel30, TitleLoadmass, "TitleLoadmass", 421, 22);
    sbCharInertiaMoment = placed<QToolButton>(Panel30, "sbCharInertiaMoment", QRect(506, 0, 52, kRow));
    sbDelete = placed<QToolButton>(Panel30, "sbDelete", QRect(506, 22, 52, kRow));
    labConsistent = label(Panel30, "labConsistent", QRect(6, 46, 300, 18));
    rbConsistent = placed<QRadioButton>(Panel30, "rbConsistent", QRect(310, 44, 120, 22));
    rbInconsistent = placed<QRadioButton>(Panel30, "rbInconsistent", QRect(432, 44, 126, 22));
    rbConsistent->setChecked(true);
    p = panel("panDisLb", 2);
    row(p, DisLb, "DisLb", 424, 0);
    Panel31 = title("Panel31", 1041);
    Panel28 = title("Panel28", 1042);
    p = panel("panDisLa", 1);
    row(p, DisLa, "DisLa", 423, 0);
    Panel5 = title("Panel5", 1138);
    Panel32 = title("Panel32", 1156);
    p = panel("panDistance", 5);
    row(p, Distance, "Distance", 427, 0);
    p = panel("panForce", 4);
    row(p, Force, "Force", 428, 0);
    p = panel("panMotionMass", 6);
    row(p, MotionMass, "MotionMass", 429, 0);
    p = panel("panTitleFriction", 7);
    row(p, TitleFriction, "TitleFriction", 422, 0);
    p = panel("panSafe", 8);
    row(p, Safe, "Safe", 431, 0);
    panCharInput = panel("panCharInput", 0);
    // These boxes get no place on the screen, and their panel is kept at height 0.
    // CollectRotaryInput still reads the text of ediManifold.
    for (auto [edit, name] : {std::pair{&ediCylinder, "ediCylinder"}, {&ediSolenoid, "ediSolenoid"},
                              {&ediManifold, "ediManifold"}, {&ediSilencer, "ediSilencer"},
                              {&ediPipingR, "ediPipingR"}, {&ediPipingL, "ediPipingL"}, {&ediQuick, "ediQuick"},
                              {&ediSpeedConR, "ediSpeedConR"}, {&ediSpeedConL, "ediSpeedConL"}}) {
        *edit = placed<QLineEdit>(panCharInput, name, QRect());
        (*edit)->setReadOnly(true);
    }
    panelTorque = panel("panelTorque", 0);
    row(panelTorque, Tor, "Tor", 433, 0);
    // row places its widgets by the coordinates of panelTorque. Inside this frame, which itself
    // starts at y 22, positions count from the frame's top, so 22 is taken off again below: the
    // box goes from 22 to 0 and stays where it was on the screen.
    auto *safeArea = placed<QFrame>(panelTorque, "panelSafeArea", QRect(0, 22, 560, 44));
    row(panelTorque, SafeArea, "SafeArea", 434, 22);
    SafeArea.Panel = safeArea;
    SafeArea.Caption->setParent(safeArea);
    SafeArea.Combo->setParent(safeArea);
    SafeArea.Unit->setParent(safeArea);
    for (QWidget *w : {static_cast<QWidget *>(SafeArea.Caption), static_cast<QWidget *>(SafeArea.Combo),
                       static_cast<QWidget *>(SafeArea.Unit)})
        w->move(w->x(), w->y() - 22);
    // The part angle is saved only; its panel never shows.
    auto *partPanel = placed<QFrame>(page, "panPartAngle", QRect());
    row(partPanel, PartAngle, "PartAngle", 425, 0);
    partPanel->hide();
    // Takes the spare height at the bottom, so that the shown panels stay packed at the top.
    stack->addStretch(1);

    // The guide.
    imaLoadType = label(page, "imaLoadType", QRect(590, 10, 400, 200));
    imaLoadType->setAlignment(Qt::AlignCenter);
    imaAnglePosition = label(page, "imaAnglePosition", QRect(590, 220, 200, 150));
    imaAnglePosition->setAlignment(Qt::AlignCenter);
    imaPartAngle = label(page, "imaPartAngle", QRect(800, 220, 190, 150));
    imaPartAngle->setAlignment(Qt::AlignCenter);
    // Covers the same area as imaAnglePosition and imaPartAngle; ShowLoadExplanation shows either
    // this text or the two pictures.
    Memo1 = placed<QPlainTextEdit>(page, "Memo1", QRect(590, 220, 400, 150));
    Memo1->setReadOnly(true);
    Label102 = label(page, "Label102", QRect(590, 380, 400, 36));
    Label103 = label(page, "Label103", QRect(590, 418, 400, 36));
    Label104 = label(page, "Label104", QRect(590, 456, 400, 36));
    Label105 = label(page, "Label105", QRect(590, 494, 400, 36));
    for (QLabel *l : {Label102, Label103, Label104, Label105})
        l->setWordWrap(true);
    // Hidden text stores: ShowLoadExplanation copies from them into Label102 to Label105 as the
    // load type and the options change.
    Label106 = label(page, "Label106", QRect(), true);
    Label107 = label(page, "Label107", QRect(), true);
    Label108 = label(page, "Label108", QRect(), true);
    Label109 = label(page, "Label109", QRect(), true);
    Label110 = label(page, "Label110", QRect(), true);
    labTraslate1 = label(page, "labTraslate1", QRect(), true);

    pbInPut = placed<QProgressBar>(page, "pbInPut", QRect(10, 640, 300, 16));
    pbInPut->hide();
    sbConReturn = skinButton(page, "sbConReturn", QRect(640, 630, 110, 30));
    sbConSelectNext = skinButton(page, "sbConSelectNext", QRect(760, 630, 110, 30));
    sbCalConNext = skinButton(page, "sbCalConNext", QRect(760, 630, 110, 30));
    sbCalConCancle = skinButton(page, "sbCalConCancle", QRect(880, 630, 110, 30));
    sbCalCon1Cancle = skinButton(page, "sbCalCon1Cancle", QRect(880, 630, 110, 30));

    // The handlers take the button as an argument instead of asking for the sender, because the
    // constructor and RestoreRotaryInputs call them directly, without a click.
    for (QRadioButton *b : {rbRock, rbFrictionAndRot})
        connect(b, &QRadioButton::clicked, this, [this, b] { rbRockClick(b); });
    for (QRadioButton *b : {RadioButton4, RadioButton5})
        connect(b, &QRadioButton::clicked, this, [this, b] { RadioButton5Click(b); });
    for (QRadioButton *b : {rbConsistent, rbInconsistent})
        connect(b, &QRadioButton::clicked, this, [this, b] { rbInconsistentClick(b); });
    for (QRadioButton *b : {RadioButton6, RadioButton7})
        connect(b, &QRadioButton::clicked, this, [this] { RadioButton6Click(); });
    connect(sbCharInertiaMoment, &QToolButton::clicked, this, [this] { sbCharInertiaMomentClick(); });
    connect(sbDelete, &QToolButton::clicked, this, [this] { sbDeleteClick(); });
    connect(sbConReturn, &TSkinButton::clicked, this, [this] { sbConReturnClick(); });
    connect(sbConSelectNext, &TSkinButton::clicked, this, [this] { sbConSelectNextClick(); });
    return page;
}

QWidget *TFrmRotateSelect::buildResultPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("SelectionCyl"));
    PanTitle_Second = placed<QFrame>(page, "PanTitle_Second", QRect(10, 6, 990, 22));
    captionBar(PanTitle_Second, "labTitle_Second", QRect(0, 0, 990, 22));

    // The calculated values: label, box and unit, four to a line in a grid
    // whose caption columns take the width of their longest text.
    auto *values = placed<QWidget>(page, "panResultValues", QRect(10, 32, 990, 84));
    auto *grid = new QGridLayout(values);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setHorizontalSpacing(4);
    grid->setVerticalSpacing(4);
    int slot = 0;
    auto value = [&](QLabel *&caption, const char *capName, QLineEdit *&edit, const char *name, QWidget *unit) {
        const int line = slot / 4, col = (slot % 4) * 4;
        ++slot;
        caption = label(values, capName, QRect());
        edit = box(values, name, QRect());
        edit->setFixedSize(66, kRow);
        unit->setParent(values);
        unit->setMinimumWidth(42);
        grid->addWidget(caption, line, col);
        grid->addWidget(edit, line, col + 1);
        grid->addWidget(unit, line, col + 2);
    };
    auto unitLabel = [&](const char *name) { return label(values, name, QRect()); };
    auto unitButton = [&](const char *name) {
        auto *b = placed<TSpeedButtonEx>(values, name, QRect());
        b->setFixedHeight(kRow);
        return b;
    };
    sbSupply_disp = unitLabel("sbSupply_disp");
    value(labSupplyPress, "labSupplyPress", redtSupplyPress, "redtSupplyPress", sbSupply_disp);
    sbInertiaMoment_disp = unitLabel("sbInertiaMoment_disp");
    value(labInertiaMomentDisp, "labInertiaMomentDisp", redtInertiaMoment, "redtInertiaMoment", sbInertiaMoment_disp);
    sbRotateAngle_disp = unitLabel("sbRotateAngle_disp");
    value(labRotateAngleDisp, "labRotateAngleDisp", redtRotateAngle, "redtRotateAngle", sbRotateAngle_disp);
    sbStrokeTime_disp = unitLabel("sbStrokeTime_disp");
    value(labRotateTimeDisp, "labRotateTimeDisp", redtRotateTime, "redtRotateTime", sbStrokeTime_disp);
    sbAmbient_disp = unitLabel("sbAmbient_disp");
    value(labAmbientDisp, "labAmbientDisp", redtAmbient, "redtAmbient", sbAmbient_disp);
    labSpeedUnit = unitLabel("labSpeedUnit");
    value(labSpeed, "labSpeed", redtSpeed, "redtSpeed", labSpeedUnit);
    SpeedButtonEx1 = unitButton("SpeedButtonEx1");
    value(labEV1, "labEV1", redtEV1, "redtEV1", SpeedButtonEx1);
    SpeedButtonEx21 = unitButton("SpeedButtonEx21");
    value(labRTR_CTR, "labRTR_CTR", redtRTR_CTR, "redtRTR_CTR", SpeedButtonEx21);
    SpeedButtonEx20 = unitButton("SpeedButtonEx20");
    value(labFsa, "labFsa", redtFsa, "redtFsa", SpeedButtonEx20);
    SpeedButtonEx13 = unitButton("SpeedButtonEx13");
    value(labFsb, "labFsb", redtFsb, "redtFsb", SpeedButtonEx13);
    SpeedButtonEx14 = unitButton("SpeedButtonEx14");
    value(labFr, "labFr", redtFr, "redtFr", SpeedButtonEx14);
    SpeedButtonEx12 = unitButton("SpeedButtonEx12");
    value(labM, "labM", redtM, "redtM", SpeedButtonEx12);
    // Room between the groups; the last column takes what is left.
    for (int c = 3; c < 15; c += 4)
        grid->setColumnMinimumWidth(c, 10);
    grid->setColumnStretch(15, 1);

    // The grid with its column heads and the column unit buttons.
    // The page's whole width: its twenty columns are many for it.
    sgCylSelect = placed<QTableWidget>(page, "sgCylSelect", QRect(4, 150, 1004, 400));
    // Columns 1 to 4 hold group captions, 5 to 15 numbers and 16 to 20 marks and comment; 0, 21
    // and 22 are hidden. FillRotaryResult, fitColumnsTo and CycleResultUnit use these numbers
    // directly, and the printed report follows the same numbering.
    sgCylSelect->setColumnCount(23);
    sgCylSelect->verticalHeader()->hide();
    sgCylSelect->verticalHeader()->setDefaultSectionSize(18);
    sgCylSelect->setColumnHidden(0, true);
    sgCylSelect->setColumnHidden(21, true);
    sgCylSelect->setColumnHidden(22, true);
    sgCylSelect->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgCylSelect->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgCylSelect->setSelectionMode(QAbstractItemView::SingleSelection);
    sgCylSelect->setWordWrap(true);
    sgCylSelect->horizontalHeader()->setDefaultAlignment(Qt::Alignment(int(Qt::AlignCenter) | int(Qt::TextWordWrap)));
    sgCylSelect->horizontalHeader()->setFixedHeight(48);
    // A chosen row selects every column: bold heads would tell nothing and
    // need room.
    sgCylSelect->horizontalHeader()->setHighlightSections(false);
    for (int c = 1; c <= 20; ++c)
        sgCylSelect->setColumnWidth(c, kColumnWidths[c]);
    QStringList heads;
    for (int c = 0; c < 23; ++c)
        heads << QString();
    sgCylSelect->setHorizontalHeaderLabels(heads);
    for (int c = 1; c <= 20; ++c)
        label(page, QStringLiteral("labHead%1").arg(c).toLatin1().constData(), QRect(), true);

    // Left edge of a column in page coordinates, leaving out the hidden column 0. With the design
    // widths, column 6 starts at 4 + 1 + 66 + 78 + 64 + 64 + 34 = 311. placeColumnUnits replaces
    // these positions once the columns have been fitted.
    auto columnX = [this](int col) {
        int x = sgCylSelect->x() + 1;
        for (int c = 1; c < col; ++c)
            x += sgCylSelect->columnWidth(c);
        return x;
    };
    auto columnButton = [&](const char *name, int col) {
        return placed<TSpeedButtonEx>(page, name, QRect(columnX(col), 126, sgCylSelect->columnWidth(col), kRow));
    };
    SpeedButtonEx11 = columnButton("SpeedButtonEx11", 6);
    SpeedButtonEx9 = columnButton("SpeedButtonEx9", 7);
    SpeedButtonEx10 = columnButton("SpeedButtonEx10", 8);
    SpeedButtonEx7 = columnButton("SpeedButtonEx7", 9);
    SpeedButtonEx22 = columnButton("SpeedButtonEx22", 10);
    SpeedButtonEx6 = label(page, "SpeedButtonEx6", QRect(columnX(11), 128, 40, 18));
    SpeedButtonEx23 = label(page, "SpeedButtonEx23", QRect(columnX(12), 128, 40, 18));
    for (QLabel *l : {SpeedButtonEx6, SpeedButtonEx23})
        l->setAlignment(Qt::AlignCenter);
    SpeedButtonEx28 = columnButton("SpeedButtonEx28", 15);

    // Below the grid.
    labSuggest = label(page, "labSuggest", QRect(10, 560, 260, 18));
    RichEdit1 = box(page, "RichEdit1", QRect(272, 558, 60, kRow));
    SpeedButtonEx2 = label(page, "SpeedButtonEx2", QRect(336, 560, 60, 18));
    labLeader = label(page, "labLeader", QRect(410, 560, 170, 18));
    rbLeaderNoUse = placed<QRadioButton>(page, "rbLeaderNoUse", QRect(582, 558, 90, kRow));
    rbLeaderUse = placed<QRadioButton>(page, "rbLeaderUse", QRect(676, 558, 90, kRow));
    SetTag(rbLeaderNoUse, 3);
    SetTag(rbLeaderUse, 4);
    rbLeaderNoUse->setChecked(true);
    pnl1 = placed<QFrame>(page, "pnl1", QRect(410, 584, 360, kRow));
    rbCushionNoUse = placed<QRadioButton>(pnl1, "rbCushionNoUse", QRect(172, 0, 90, kRow));
    rbCushionUse = placed<QRadioButton>(pnl1, "rbCushionUse", QRect(266, 0, 90, kRow));
    SetTag(rbCushionNoUse, 1);
    SetTag(rbCushionUse, 2);
    rbCushionNoUse->setChecked(true);
    pnl1->hide();
    sbDetail_Judge = placed<QToolButton>(page, "sbDetail_Judge", QRect(780, 556, 110, 24));
    sbDetail = placed<QToolButton>(page, "sbDetail", QRect(894, 556, 106, 24));
    sbEnergy = placed<QToolButton>(page, "sbEnergy", QRect(780, 584, 110, 24));
    SpeedButton1 = placed<QToolButton>(page, "SpeedButton1", QRect(894, 584, 106, 24));
    // The hidden labels lbl3 to lbl16 hold the texts of the judge codes 0 to 13, so the number in
    // the name is the code plus 3.
    for (int code = 0; code < 14; ++code)
        lblMark[code] = label(page, QStringLiteral("lbl%1").arg(code + 3).toLatin1().constData(), QRect(), true);
    LabExpHint1 = label(page, "LabExpHint1", QRect(), true);
    LabExpHint2 = label(page, "LabExpHint2", QRect(), true);
    LabExpHint3 = label(page, "LabExpHint3", QRect(), true);
    LabExpHint4 = label(page, "LabExpHint4", QRect(), true);

    sbSaveSecond = skinButton(page, "sbSaveSecond", QRect(520, 630, 110, 30));
    sbAbsPrint = skinButton(page, "sbAbsPrint", QRect(640, 630, 110, 30));
    sbCylReturn = skinButton(page, "sbCylReturn", QRect(760, 630, 110, 30));
    SbCylinderCancel = skinButton(page, "SbCylinderCancel", QRect(880, 630, 110, 30));

    // The tags 1 to 4 tell rbCushionNoUseClick which of the two settings a button belongs to and
    // which value it stands for.
    for (QRadioButton *b : {rbCushionUse, rbCushionNoUse, rbLeaderUse, rbLeaderNoUse})
        connect(b, &QRadioButton::clicked, this, [this, b] { rbCushionNoUseClick(b); });
    for (TSpeedButtonEx *b : {SpeedButtonEx20, SpeedButtonEx13, SpeedButtonEx14, SpeedButtonEx12, SpeedButtonEx1,
                              SpeedButtonEx21, SpeedButtonEx11, SpeedButtonEx9, SpeedButtonEx10, SpeedButtonEx7,
                              SpeedButtonEx22, SpeedButtonEx28})
        connect(b, &QToolButton::clicked, this, [this, b] { CycleResultUnit(b); });
    connect(sgCylSelect, &QTableWidget::currentCellChanged, this, [this](int r, int, int, int) {
        sgCylSelectSelectCell(r);
    });
    // The columns follow the grid's width; the units follow the columns.
    sgCylSelect->viewport()->installEventFilter(this);
    // Scrolling sideways moves the columns but not the units, which are widgets of the page, so
    // they are placed again.
    connect(sgCylSelect->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeColumnUnits(); });
    connect(sbDetail_Judge, &QToolButton::clicked, this, [this] { sbDetail_JudgeClick(); });
    connect(sbDetail, &QToolButton::clicked, this, [this] { sbDetailClick(); });
    connect(sbEnergy, &QToolButton::clicked, this, [this] { sbEnergyClick(); });
    connect(SpeedButton1, &QToolButton::clicked, this, [this] { SpeedButton1Click(); });
    connect(sbCylReturn, &TSkinButton::clicked, this, [this] { sbCylReturnClick(); });
    connect(sbAbsPrint, &TSkinButton::clicked, this, [this] { sbAbsPrintClick(); });
    connect(sbSaveSecond, &TSkinButton::clicked, this, [this] { sbSaveSecondClick(); });
    return page;
}

void TFrmRotateSelect::bindUnits()
{
    TUnitManager *u = units();
    if (u) {
        for (TRotaryInput *in : Inputs())
            u->BindInputButton(in->ParaId, in->Combo, in->Unit);
        const std::pair<TSpeedButtonEx *, int> results[] = {
            {SpeedButtonEx20, 2}, {SpeedButtonEx13, 2}, {SpeedButtonEx14, 2}, {SpeedButtonEx12, 17},
            {SpeedButtonEx1, 18}, {SpeedButtonEx21, 17}, {SpeedButtonEx11, 2}, {SpeedButtonEx9, 2},
            {SpeedButtonEx10, 2}, {SpeedButtonEx7, 17}, {SpeedButtonEx22, 17}, {SpeedButtonEx28, 18}};
        for (const auto &[b, category] : results)
            u->BindCategoryButton(b, category);
        // Exceptions are swallowed here and in the handlers below. Units that cannot be loaded are
        // no reason to give up the screen, and an exception must not leave a slot that Qt's event
        // loop has called.
        try {
            u->LoadUnitChoices(this);
        } catch (...) {
        }
        for (TRotaryInput *in : Inputs())
            u->ResetButton(in->Unit, lan());
    }
    // Connected after the stored units are loaded, so that whatever the loading does to the boxes
    // does not run these handlers. From here on each change of text is read in at once, and the
    // CurNum of the unit button, not the text, is what the calculation and the design file use.
    for (TRotaryInput *in : Inputs()) {
        QComboBox *combo = in->Combo;
        TSpeedButtonEx *button = in->Unit;
        const bool angle = combo == RotateAngle.Combo || combo == InstallAngle.Combo || combo == PartAngle.Combo;
        connect(combo, &QComboBox::editTextChanged, this, [this, combo, angle] {
            if (combo == RotateAngle.Combo)
                return cboRotateAngleChange();
            if (combo == InstallAngle.Combo)
                return cboInstallAngleChange();
            try {
                if (TUnitManager *um = units())
                    um->ReadInputValue(combo, this);
            } catch (...) {
            }
            Q_UNUSED(angle);
        });
        // Loss of focus is reported by the box itself, but typed keys go to its line edit.
        // Ambient, whose keys are filtered, therefore needs the filter there as well.
        combo->installEventFilter(this);
        if (combo == Ambient.Combo)
            combo->lineEdit()->installEventFilter(this);
        // Ambient has its own key rule in eventFilter and stays out of the general one.
        if (u && combo != Ambient.Combo)
            u->InstallNumericKeyPress(combo);
        if (button != Safe.Unit && button != SafeArea.Unit)
            connect(button, &QToolButton::clicked, this, [button] {
                if (units() && unitsFree()) {
                    try {
                        units()->NextUnit(button, lan());
                    } catch (...) {
                    }
                }
            });
    }
}

bool TFrmRotateSelect::eventFilter(QObject *watched, QEvent *event)
{
    // The circuit page installs this filter before the result page is built, so events can arrive
    // while there is no grid yet. The event is passed on afterwards, as the viewport has to handle
    // its resize too.
    if (sgCylSelect && watched == sgCylSelect->viewport() && event->type() == QEvent::Resize) {
        fitColumns();
        return QWidget::eventFilter(watched, event);
    }
    // The series picture is scaled to its box as the box grows or shrinks.
    if (watched == imaCircuitConfiguration && event->type() == QEvent::Resize) {
        if (!imaCircuitConfiguration->pixmap().isNull())
            ShowSeriesPicture();
        return QWidget::eventFilter(watched, event);
    }
    // Keys reach the box's editor; focus changes reach the box.
    auto *combo = qobject_cast<QComboBox *>(watched);
    // An event from Ambient's line edit is traced back to the box that owns it, so the comparisons
    // below deal with boxes alone.
    if (!combo && qobject_cast<QLineEdit *>(watched))
        combo = qobject_cast<QComboBox *>(watched->parent());
    if (combo && event->type() == QEvent::KeyPress && combo == Ambient.Combo) {
        // Whole degrees only: digits and the control keys.
        const auto *k = static_cast<QKeyEvent *>(event);
        // Backspace arrives with a control character as its text and the arrow keys with none, so
        // both pass. A printable character other than a digit is swallowed by returning true.
        const QString t = k->text();
        if (!t.isEmpty() && t.at(0).isPrint() && !t.at(0).isDigit())
            return true;
    }
    // Comparing with watched leaves out the line edit, so a text is handled once per loss of
    // focus; it also rules out a null combo. A disabled box, such as a locked inertia, is left
    // alone.
    if (combo == watched && event->type() == QEvent::FocusOut && combo->isEnabled()) {
        // Boxes without a range check show their own text again.
        auto reshow = [combo](int decimals) {
            // Rewriting the text would emit editTextChanged, and the rounded figure would be read
            // back as the value. With signals blocked, CurNum keeps what was typed while the box
            // shows the rounded text.
            const QSignalBlocker b(combo);
            combo->setEditText(FormatFloatOrExp(decimals, textNumber(combo->currentText())));
        };
        if (combo == Safe.Combo)
            reshow(1);
        else if (combo == Supply.Combo || combo == Ambient.Combo)
            reshow(2);
        else if (combo == MotionMass.Combo)
            reshow(3);
        else if (combo == RotateAngle.Combo)
            cboRotateAngleExit();
        else {
            try {
                if (TUnitManager *u = units())
                    u->CheckInputRange(combo, this, lan());
            } catch (...) {
            }
        }
    }
    return QWidget::eventFilter(watched, event);
}

void TFrmRotateSelect::showPicture(QLabel *image, const QString &file)
{
    const QPixmap pixmap(rotateImage(file));
    // A picture that cannot be loaded clears the label, so that the one of an earlier choice does
    // not stay. The file is read on each call, which keeps repeated resizing from scaling an
    // already scaled picture.
    if (pixmap.isNull()) {
        image->clear();
        return;
    }
    image->setPixmap(pixmap.scaled(image->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// ---------------------------------------------------------------------------
// First page
// ---------------------------------------------------------------------------

void TFrmRotateSelect::setGridActive(QTableWidget *grid, bool active)
{
    // An inactive grid gets the same grey for base and highlight, so its current row cannot be
    // told from the others although it is still set.
    grid->setEnabled(active);
    QPalette pal = grid->palette();
    pal.setColor(QPalette::Base, active ? QColor(Qt::white) : kInactive);
    pal.setColor(QPalette::Highlight, active ? palette().color(QPalette::Highlight) : kInactive);
    pal.setColor(QPalette::HighlightedText, active ? QColor(Qt::white) : palette().color(QPalette::WindowText));
    grid->setPalette(pal);
}

void TFrmRotateSelect::setRow(QTableWidget *grid, int row)
{
    // Signals are blocked, so moving the current cell from code sets off no handler. A row outside
    // the grid, such as row 2 in a grid of two rows, leaves the current cell as it is.
    const QSignalBlocker b(grid);
    if (row >= 0 && row < grid->rowCount())
        grid->setCurrentCell(row, 0);
}

void TFrmRotateSelect::rb3Click()
{
    // rb3 switches the three filters off together; the other choice frees them and starts with
    // chk1 on. setChecked runs no click handler, so the three are called explicitly. Each refills
    // the series list from the member flags, and the last call sees all three up to date.
    if (rb3->isChecked()) {
        for (QCheckBox *c : {chk1, chk2, chk3}) {
            c->setChecked(false);
            c->setEnabled(false);
        }
        chk3Click();
        chk1Click();
        chk2Click();
        sgQuick->setRowCount(1);
        setCell(sgQuick, 0, 0, QString());
        setCell(sgQuick, 0, 1, QString());
    } else {
        for (QCheckBox *c : {chk1, chk2, chk3})
            c->setEnabled(true);
        chk1->setChecked(true);
        chk3Click();
        chk1Click();
        chk2Click();
    }
    ShowSeriesPicture();
}

void TFrmRotateSelect::chk1Click()
{
    // m_driveRow outlives the switch: switching off greys the grid but keeps the row, and
    // switching on returns to it. The list is filled before the picture is shown, because the
    // picture depends on the series row the list settles on.
    m_driveOn = chk1->isChecked();
    setGridActive(sgCylinder, m_driveOn);
    if (m_driveOn)
        setRow(sgCylinder, m_driveRow);
    FillSeriesList();
    ShowSeriesPicture();
}

void TFrmRotateSelect::chk2Click()
{
    m_speedOn = chk2->isChecked();
    setGridActive(sgSpeedCon, m_speedOn);
    if (m_speedOn)
        setRow(sgSpeedCon, m_speedRow);
    FillSeriesList();
    ShowSeriesPicture();
}

void TFrmRotateSelect::chk3Click()
{
    m_seriesOn = chk3->isChecked();
    if (!m_seriesOn) {
        sgQuick->setRowCount(1);
        setCell(sgQuick, 0, 0, QString());
        setCell(sgQuick, 0, 1, QString());
    }
    // Has to run before FillSeriesList, which reads the grid's enabled state to decide whether to
    // query at all.
    setGridActive(sgQuick, m_seriesOn);
    FillSeriesList();
}

void TFrmRotateSelect::sgCylinderSelectCell(int row)
{
    // The row is taken over only while the filter is on, so m_driveRow keeps the last real choice.
    if (m_driveOn)
        m_driveRow = row;
    FillSeriesList();
    ShowSeriesPicture();
}

void TFrmRotateSelect::sgSpeedConSelectCell(int row)
{
    if (m_speedOn)
        m_speedRow = row;
    FillSeriesList();
    ShowSeriesPicture();
}

void TFrmRotateSelect::sgQuickSelectCell(int row)
{
    if (m_seriesOn)
        m_seriesRow = row;
    ShowSeriesPicture();
}

void TFrmRotateSelect::FillSeriesList()
{
    // Starts from blank cells, so that an early return or a failing query below leaves no series
    // of the previous filter.
    for (int r = 0; r < sgQuick->rowCount(); ++r) {
        setCell(sgQuick, r, 0, QString());
        setCell(sgQuick, r, 1, QString());
    }
    // -1 stands for a filter that is switched off. The resulting condition goes into the shared
    // RotarySeriesFilter before the early return, so it changes even when no series list is shown.
    const int drive = m_driveOn ? m_driveRow : -1;
    const int speed = m_speedOn ? m_speedRow : -1;
    RotarySeriesFilter = RotaryTypeCondition(drive, speed);
    RotarySeriesParams.clear();
    // isEnabledTo(this) looks at the grid and its parents below the screen. While a file is opened
    // the whole screen is disabled; isEnabled would then be false and the restored series list
    // would stay empty.
    if (!sgQuick->isEnabledTo(this) || !GolbalCtrl)
        return;
    QString sql = QStringLiteral("SELECT DISTINCT A.SERIES_N, B.SeriesMst FROM M_ROTATECYL A , SeriesMst B where "
                                 "(B.UniID = A.SERIES_ID)");
    // The condition is joined as SQL text, so it has to name its columns in a way that fits the
    // aliases A and B of this query.
    if (!RotarySeriesFilter.isEmpty())
        sql += QStringLiteral(" AND ") + RotarySeriesFilter;
    sql += QStringLiteral(" ORDER BY A.SERIES_N");
    TClientDataSet rows;
    try {
        GolbalCtrl->OpenQueryInto(sql, &rows);
    } catch (...) {
        return;
    }
    if (!rows.Active())
        return;
    const bool english = GolbalCtrl->Language == QLatin1String("English");
    QList<std::pair<QString, QString>> list;
    for (rows.First(); !rows.Eof(); rows.Next()) {
        const QString code = rows.FieldByName(QStringLiteral("SeriesMst")).AsString();
        // Names are looked up by code in the language catalogue. Without it the row shows a blank
        // name but still carries its code.
        QString name = lan() ? lan()->GetCatalogText(QStringLiteral("SeriesMst"), code, QStringLiteral("SeriesName"))
                             : QString();
        if (english) {
            // A name "A#B" becomes "A B" in English and "AB" in the other languages. Code 263 gets
            // a fixed English name in place of the catalogue's.
            name.replace('#', ' ');
            if (code == QLatin1String("263"))
                name = QStringLiteral("KLT4(Angle adjustable type)");
        } else {
            name.remove('#');
        }
        list.append({QLatin1Char(' ') + name.trimmed(), code});
    }
    // An empty result still leaves one row, blank from the clearing above. Its empty code makes
    // sbCirNextClick go on without a series.
    sgQuick->setRowCount(std::max<int>(1, int(list.size())));
    for (int r = 0; r < list.size(); ++r) {
        setCell(sgQuick, r, 0, list[r].first);
        setCell(sgQuick, r, 1, list[r].second);
    }
    // The new list may be shorter than the last one: a remembered row 5 in a list of three falls
    // back to the first.
    if (m_seriesRow >= list.size())
        m_seriesRow = 0;
    setRow(sgQuick, m_seriesRow);
}

void TFrmRotateSelect::ShowSeriesPicture()
{
    const QString code = m_seriesOn ? cellText(sgQuick, m_seriesRow, 1) : QString();
    const int n = RotaryGuidePicture(rb3->isChecked(), m_driveOn, m_speedOn, m_driveRow, m_speedRow);
    // Cleared first, so that a combination without a picture leaves both empty instead of showing
    // the previous ones.
    imaCircuitConfiguration->clear();
    mmo1->clear();
    QString picture;
    QString noteKey;
    if (n > 0) {
        // With n = 3 and no series the picture is 3.JPG and the note key 3 + 269 = 272. With
        // series 263 picture and note are both the series' own. With a code of 250 or less, say
        // 120, the picture stays 3.JPG but the note is that of the series.
        picture = code.toInt() > 250 ? QStringLiteral("SeriesMst%1.JPG").arg(code) : QStringLiteral("%1.JPG").arg(n);
        noteKey = code.isEmpty() ? QString::number(n + 269) : code;
    } else if (!code.isEmpty()) {
        picture = QStringLiteral("SeriesMst%1.JPG").arg(code);
        noteKey = code;
    }
    if (picture.isEmpty())
        return;
    showPicture(imaCircuitConfiguration, picture);
    QStringList note;
    if (lan())
        lan()->GetCatalogList(QStringLiteral("SeriesMst"), noteKey, note, QStringLiteral("UserNote"));
    mmo1->setPlainText(note.join('\n'));
}

void TFrmRotateSelect::sbCirNextClick()
{
    const int row = sgQuick->currentRow();
    // The screen itself is disabled while a file opens.
    if (!sgQuick->isEnabledTo(this) || row < 0 || cellText(sgQuick, row, 1).isEmpty()) {
        // Without a chosen series the condition built by FillSeriesList stands as it is, and the
        // input page follows at once.
        NbRotateSelect->setCurrentIndex(1);
        return;
    }
    // The hidden cell holds the SeriesMst code, while the condition needs the UniID of that
    // series. If the query fails the page does not change; a code without a record hands on an
    // empty id.
    TClientDataSet ds;
    try {
        GolbalCtrl->OpenQueryInto(QStringLiteral("SELECT UniID FROM SeriesMst WHERE SeriesMst=?"), &ds,
                                  {cellText(sgQuick, row, 1).toInt()});
    } catch (...) {
        return;
    }
    if (!ds.Active())
        return;
    SetRotarySeriesCondition(ds.Eof() ? QString() : ds.FieldByName(QStringLiteral("UniID")).AsString());
    NbRotateSelect->setCurrentIndex(1);
}

void TFrmRotateSelect::sbConReturnClick() { NbRotateSelect->setCurrentIndex(0); }
void TFrmRotateSelect::sbCylReturnClick() { NbRotateSelect->setCurrentIndex(1); }

// ---------------------------------------------------------------------------
// Input page
// ---------------------------------------------------------------------------

int TFrmRotateSelect::RotaryPanelVisible(int rule) const
{
    // The result is a height and not a flag, with 0 for hidden and for an unknown rule. Load type
    // 2 without friction, with m_consistent set and an angle of 0, gives 22 for rule 2, 66 for
    // rule 13 and 0 for rules 1 and 5.
    const int L = m_loadType;
    const bool F = m_friction, C = m_consistent;
    const double A = m_installAngle;
    bool met = false;
    switch (rule) {
    case 1: met = L == 2 && !C; break;
    case 2: met = L == 2 && A > -90 && A < 90; break;
    case 4: met = L == 1; break;
    case 5: met = L == 1 || (L == 2 && F); break;
    case 6: case 7: case 8: met = L == 2 && F; break;
    case 9: case 10: case 11: case 12: case 13: met = L == 2; break;
    case 1030: met = L == 2; break;
    case 1041: met = L == 2 && A > -90 && A < 90 && !C; break;
    // Comparing with == works because m_installAngle is rounded to whole degrees before it is
    // stored. As rule 1041 takes the open range between the two limits, the two titles exclude
    // each other.
    case 1042: met = L == 2 && (A == -90 || A == 90) && !C; break;
    case 1138: met = L == 2 && F; break;
    case 1156: met = L == 1; break;
    default: break;
    }
    if (!met)
        return 0;
    // 66 is three rows of 22: the panels of rules 11 and 13 hold further rows of controls below
    // their first input.
    return rule == 11 || rule == 13 ? 66 : 22;
}

void TFrmRotateSelect::ArrangeInputPanels()
{
    // Heights decide more than the look: GetRotaryInputValue returns 0 for a box whose panel has
    // height 0, so a wrong height changes what is calculated. The handlers for load type,
    // friction, centre, angle and torque call this after changing their flag.
    auto byRule = [this](QFrame *p) { p->setFixedHeight(RotaryPanelVisible(GetTag(p))); };
    for (QFrame *p : {RotateAngle.Panel, StrokeTime.Panel, InstallAngle.Panel, Panel25, PanLoadTitle, Panel30,
                      DisLb.Panel, Panel31, Panel28, DisLa.Panel, Panel5, Panel32, Distance.Panel, Force.Panel,
                      MotionMass.Panel, TitleFriction.Panel, Safe.Panel})
        byRule(p);
    Panel152->setFixedHeight(44);
    Panel1111->setFixedHeight(rbFrictionAndRot->isChecked() ? 22 : 0);
    panCharInput->setFixedHeight(0);
    // The torque inputs show when RadioButton6 is checked and the load is not rbRock: a row of 22
    // for Tor and the frame of 44 for SafeArea.
    panelTorque->setFixedHeight(RadioButton6->isChecked() && !rbRock->isChecked() ? 66 : 0);
    // A panel of height 0 shows nothing of its rows.
    for (QFrame *p : findChildren<QFrame *>())
        if (p->parentWidget() && p->parentWidget()->objectName() == QLatin1String("panInputs"))
            p->setVisible(p->maximumHeight() > 0);
}

void TFrmRotateSelect::ShowLoadExplanation()
{
    // Load type 2 uses the two pictures and up to four texts; otherwise Memo1 and a single text
    // take their place. Labels that do not apply are emptied, so no text of the other type stays
    // behind.
    if (m_loadType == 2) {
        Memo1->hide();
        imaAnglePosition->show();
        imaPartAngle->show();
        Label104->setText(Label106->text());
        Label102->setText(m_friction ? Label107->text() : Label106->text());
        Label103->setText(m_friction ? Label108->text() : QString());
        Label105->setText(m_consistent ? Label110->text() : Label109->text());
    } else {
        Label102->setText(labTraslate1->text());
        Label103->clear();
        Label104->clear();
        Label105->clear();
        Memo1->show();
        imaAnglePosition->hide();
        imaPartAngle->hide();
    }
}

namespace {
void loadPicture(bool consistent, QLabel *image, double angle, int id)
{
    // Failures end here: the callers still have to arrange the panels, and a picture that cannot
    // be drawn must not keep them from it.
    if (GolbalCtrl) {
        try {
            GolbalCtrl->LoadRotaryAnglePicture(consistent, image, angle, id);
        } catch (...) {
        }
    }
}
} // namespace

void TFrmRotateSelect::rbRockClick(QRadioButton *sender)
{
    // The tags of the two buttons are the load types, 1 for rbRock and 2 for rbFrictionAndRot.
    m_loadType = GetTag(sender);
    RotaryRecord.LoadType = m_loadType;
    // Gives picture 23 for load type 1, 24 for type 2 and 25 for type 2 with friction. Friction
    // does not count for type 1.
    loadPicture(m_consistent, imaLoadType, 0, 22 + m_loadType + (m_loadType == 2 && m_friction ? 1 : 0));
    ShowLoadExplanation();
    ArrangeInputPanels();
    // Choosing a load type frees the two boxes that sbCharInertiaMomentClick locks.
    // RestoreRotaryInputs depends on this and sets its own lock after calling here.
    InertiaMoment.Combo->setEnabled(true);
    TitleLoadmass.Combo->setEnabled(true);
}

void TFrmRotateSelect::RadioButton5Click(QRadioButton *sender)
{
    // Set first, since the picture number, the texts and the panel heights below are all worked
    // out from it.
    m_friction = sender != RadioButton5;
    loadPicture(m_consistent, imaLoadType, 0, 22 + m_loadType + (m_loadType == 2 && m_friction ? 1 : 0));
    ShowLoadExplanation();
    ArrangeInputPanels();
}

void TFrmRotateSelect::rbInconsistentClick(QRadioButton *sender)
{
    m_consistent = sender == rbConsistent;
    ShowLoadExplanation();
    if (GolbalCtrl) {
        try {
            const int top = GolbalCtrl->LoadRotaryAnglePicture(m_consistent, imaAnglePosition, m_installAngle, -1);
            Q_UNUSED(top);
        } catch (...) {
        }
    }
    ArrangeInputPanels();
}

void TFrmRotateSelect::RadioButton6Click() { ArrangeInputPanels(); }

void TFrmRotateSelect::cboInstallAngleChange()
{
    try {
        if (TUnitManager *u = units())
            u->ReadInputValue(InstallAngle.Combo, this);
    } catch (...) {
    }
    // An angle of 89.6 counts as 90 here, so rules 2 and 1041 no longer apply and rule 1042 can.
    // This rounding is for the panels and the picture; CollectRotaryInput passes on the unrounded
    // CurNum.
    m_installAngle = std::round(InstallAngle.Unit->CurNum);
    loadPicture(m_consistent, imaAnglePosition, m_installAngle, -1);
    ArrangeInputPanels();
}

void TFrmRotateSelect::cboRotateAngleChange()
{
    try {
        if (TUnitManager *u = units())
            u->ReadInputValue(RotateAngle.Combo, this);
    } catch (...) {
    }
}

void TFrmRotateSelect::cboRotateAngleExit()
{
    QComboBox *c = RotateAngle.Combo;
    {
        // Blocked for the same reason as in eventFilter: showing two decimals must not change the
        // stored value.
        const QSignalBlocker b(c);
        c->setEditText(FormatFloatOrExp(2, textNumber(c->currentText())));
    }
    try {
        if (TUnitManager *u = units())
            u->CheckInputRange(c, this, lan());
    } catch (...) {
    }
    // Zero, an empty box and text that is no number are treated alike, as textNumber returns 0 for
    // each.
    if (textNumber(c->currentText()) == 0) {
        ShowMessageKey(QStringLiteral("ERRMSG730"), mtWarning);
        // The focus is still on its way to another widget, so setting it back at once would be
        // undone. The timer does it after the current event, and c as context drops the call if
        // the box is gone by then.
        QTimer::singleShot(0, c, [c] { c->setFocus(); });
    }
}

void TFrmRotateSelect::sbCharInertiaMomentClick()
{
    using TGetMoment = bool (*)(void *, double *, double *, const char *);
    auto getMoment = reinterpret_cast<TGetMoment>(MomentLibrary.isLoaded() ? MomentLibrary.resolve("GetMoment")
                                                                           : nullptr);
    if (getMoment) {
        double mass = 0, inertia = 0;
        const QByteArray language = (GolbalCtrl ? GolbalCtrl->Language : QStringLiteral("English")).toLocal8Bit();
        QWidget *owner = window();
        // When the call returns false the boxes keep what they had; mass and inertia are taken
        // over together or not at all.
        if (getMoment(owner, &mass, &inertia, language.constData())) {
            // The library's totals are in kg and kg.m2: show them in the
            // boxes' own units, to the unit's decimals like every input;
            // the calculation keeps the whole value.
            for (auto [in, base] : {std::pair{&InertiaMoment, inertia}, std::pair{&TitleLoadmass, mass}}) {
                const TSinglePop *pop = units() ? units()->CurrentUnit(in->Unit) : nullptr;
                in->Combo->setEditText(pop ? units()->FormatValue(*pop, base) : FloatToStr(base));
                // setEditText has just sent the formatted text through the change handler, which
                // reads it in as the value. Setting CurNum afterwards puts the unrounded total
                // back; in the other order the rounding would enter the calculation.
                in->Unit->CurNum = base;
            }
        }
    }
    // Locked against typing until sbDelete or a click on a load type frees them. The lock is also
    // saved in the design file.
    InertiaMoment.Combo->setEnabled(false);
    TitleLoadmass.Combo->setEnabled(false);
}

void TFrmRotateSelect::sbDeleteClick()
{
    // Just the lock is lifted; the numbers stay in the boxes and can be edited from there.
    InertiaMoment.Combo->setEnabled(true);
    TitleLoadmass.Combo->setEnabled(true);
}

// ---------------------------------------------------------------------------
// The run
// ---------------------------------------------------------------------------

double TFrmRotateSelect::GetRotaryInputValue(const TRotaryInput &in) const
{
    // A panel of height 0 is a hidden input (whatever page is shown now).
    const int height = in.Panel && !in.Panel->isHidden() ? in.Panel->maximumHeight() : 0;
    // An emptied box counts as 0, even if CurNum still holds an earlier value.
    if (height == 0 || in.Combo->currentText().isEmpty())
        return 0;
    return in.Unit->CurNum;
}

void TFrmRotateSelect::CollectRotaryInput()
{
    TWizRec &r = RotaryRecord;
    auto text = [](const QString &s) { return s.left(50); };
    // No box sets these entries. They are written on each run, also over what a design file has
    // brought into the record.
    r.CYLINDER_CTG.Set(QStringLiteral("C03"));
    r.VALVE_CTG.Set(QStringLiteral("V01"));
    r.QUICK_CTG.Set(QStringLiteral("K01"));
    r.SPDCONT_CTG.Set(QStringLiteral("S03"));
    r.LOD_MANIHOLD.Set(text(ediManifold->text()));
    r.OLD_LOD_CYLINDER.Set(QString());
    r.REPLACE_SHIJT.Set(QString());
    r.LOD_CYLINDER.Set(QStringLiteral("K72[SHIJI]25[]-[STROKE][]"));
    r.SelectCylinderID = 868;
    r.SelectCylSeries.Set(QStringLiteral("A2-000014"));
    r.STROKE = 50;
    r.USE_NUMBER = 0.7;
    r.USE = 0;
    r.CFT_STA_CTG = 0;
    // 0, 1 and 2 stand for the three stop buttons from left to right, RadioButton2, RadioButton1
    // and RadioButton3. RestoreRotaryInputs maps them back in the same way.
    r.StopAgency = RadioButton2->isChecked() ? 0 : RadioButton1->isChecked() ? 1 : 2;
    r.HaveFriction = RadioButton4->isChecked() ? 1 : 0;
    r.ISConsistent = rbConsistent->isChecked() ? 0 : 1;
    if (RadioButton6->isChecked())
        SetResistTorque(r, true, Tor.Unit->CurNum, GetRotaryInputValue(SafeArea));
    else
        SetResistTorque(r, false, 0, 0);
    r.LoadType = rbRock->isChecked() ? 1 : 2;
    r.RotateAngle = GetRotaryInputValue(RotateAngle);
    r.STROKE_TIME = GetRotaryInputValue(StrokeTime);
    // Panel152 stays open for both load types, so Ambient and Supply need no test for a hidden
    // panel. InertiaMoment is read directly as well, so a value entered for load type 2 stays in
    // the record for type 1.
    r.TEMPERRURE = Ambient.Unit->CurNum;
    r.PRESSUE = Supply.Unit->CurNum;
    r.ANGLE = GetRotaryInputValue(InstallAngle);
    r.InertiaMoment = InertiaMoment.Unit->CurNum;
    r.WEIGHT = GetRotaryInputValue(TitleLoadmass);
    r.DisLa = GetRotaryInputValue(DisLa);
    r.DisLb = GetRotaryInputValue(DisLb);
    r.DistanceL = GetRotaryInputValue(Distance);
    r.POWER = GetRotaryInputValue(Force);
    r.MotionMass = GetRotaryInputValue(MotionMass);
    r.CFT_STA = GetRotaryInputValue(TitleFriction);
    r.SecurityRate = GetRotaryInputValue(Safe);
    // Cushion and guide come from the buttons of the result page, so a new run keeps what was
    // chosen on an earlier result.
    r.OutInement = rbCushionNoUse->isChecked() ? 0 : 1;
    r.OutGuideway = rbLeaderNoUse->isChecked() ? 0 : 1;
    if (GolbalCtrl)
        r.WriteFileName.Set(GolbalCtrl->GetWorkFileName());
}

bool TFrmRotateSelect::RunSelection()
{
    // A rotating load needs a time and an angle: said before anything runs.
    if (RotaryRecord.LoadType == 2 && RotaryRecord.RotateAngle == 0) {
        ShowMessageKey(QStringLiteral("ERRMSG730"), mtWarning);
        return false;
    }
    // The time panel is open for load type 2, so a 0 here comes from an empty or zero entry and
    // not from a hidden box.
    if (RotaryRecord.LoadType == 2 && RotaryRecord.STROKE_TIME <= 0) {
        ShowMessageKey(QStringLiteral("ERRMSG731"), mtWarning);
        return false;
    }
    // The gate checks the numbers before they reach the judging, and the marking builds on what
    // the judging found. If either of the first two refuses, the run ends with false and nothing
    // is marked.
    if (!PassCaseGate(CaseGate()) || !JudgeRotaryCandidates(RotaryRecord))
        return false;
    MarkRotaryCandidates(RotaryRecord);
    return true;
}

void TFrmRotateSelect::sbConSelectNextClick()
{
    // Disabled for the whole run, so that no click can change the inputs or start a second run
    // meanwhile.
    setEnabled(false);
    pbInPut->setValue(0);
    pbInPut->show();
    bool ok = false;
    try {
        // Cleared first, so that fields which CollectRotaryInput does not set carry nothing over
        // from an earlier run or an opened file.
        ClearRotaryInput(RotaryRecord);
        CollectRotaryInput();
        pbInPut->setValue(5);
        if (RunSelection()) {
            pbInPut->setValue(40);
            // Keeps row changes from updating the suggested time while grid and judged rows may
            // not match. FillRotaryResult lowers the flag itself before it picks the row to show;
            // the reset after the try covers a run that fails on the way.
            m_filling = true;
            ShowRotaryCalcValues();
            FillRotaryResult();
            ok = true;
        }
    } catch (...) {
    }
    m_filling = false;
    pbInPut->hide();
    setEnabled(true);
    // The page turns once everything is filled; after a refusal or an exception the input page
    // stays.
    if (ok)
        NbRotateSelect->setCurrentIndex(2);
}

// ---------------------------------------------------------------------------
// Result page
// ---------------------------------------------------------------------------

QString TFrmRotateSelect::JudgeCodeText(int code) const
{
    // A code below 0 gives a dash and one above 13 an empty text, so lblMark is indexed within its
    // 14 entries. A colon in the label's text is dropped for the grid.
    if (code < 0)
        return QStringLiteral("-");
    if (code > 13)
        return QString();
    return lblMark[code]->text().remove(':');
}

void TFrmRotateSelect::ShowRotaryCalcValues()
{
    const TRotaryCalcValues &v = RotaryCalcValues;
    const bool staticLoad = RotaryRecord.LoadType == 1;
    const TRotaryCalcTexts t = RotaryCalcTexts(v, staticLoad);
    redtRTR_CTR->setText(t.RequiredTorque);
    // Each box's value in its base unit, which every unit change converts.
    SpeedButtonEx21->CurNum = v.RequiredTorque[KindGeneral];
    SpeedButtonEx1->CurNum = v.Energy[KindGeneral];
    SpeedButtonEx20->CurNum = v.Fsa;
    SpeedButtonEx13->CurNum = v.Fsb;
    SpeedButtonEx14->CurNum = v.Fr;
    SpeedButtonEx12->CurNum = v.M;
    redtSpeed->setText(t.TimePer90);
    redtEV1->setText(t.Energy);
    redtFsa->setText(t.Fsa);
    redtFsb->setText(t.Fsb);
    redtFr->setText(t.Fr);
    redtM->setText(t.M);
    // The boxes were filled in base units: their buttons start at the first unit.
    for (TSpeedButtonEx *b : {SpeedButtonEx20, SpeedButtonEx13, SpeedButtonEx14, SpeedButtonEx12, SpeedButtonEx1,
                              SpeedButtonEx21}) {
        b->ItemIndex = 0;
        if (b->Para && b->Para->Category && !b->Para->Category->SubUnits.empty())
            b->setText(b->Para->Category->SubUnits.front().UnitName);
    }
    // The inputs are repeated as entered, with the texts and units chosen on the input page and
    // without any conversion.
    sbSupply_disp->setText(Supply.Unit->text());
    sbInertiaMoment_disp->setText(InertiaMoment.Unit->text());
    sbRotateAngle_disp->setText(RotateAngle.Unit->text());
    sbStrokeTime_disp->setText(StrokeTime.Unit->text());
    sbAmbient_disp->setText(Ambient.Unit->text());
    redtSupplyPress->setText(Supply.Combo->currentText());
    redtAmbient->setText(Ambient.Combo->currentText());
    // For load type 1 the panels of these three inputs are hidden, so what their boxes still hold
    // does not belong to the result.
    redtInertiaMoment->setText(staticLoad ? QStringLiteral("-") : InertiaMoment.Combo->currentText());
    redtRotateAngle->setText(staticLoad ? QStringLiteral("-") : RotateAngle.Combo->currentText());
    redtRotateTime->setText(staticLoad ? QStringLiteral("-") : StrokeTime.Combo->currentText());
}

// Each value column is as wide as its widest cell and the longest word of
// its head (heads wrap between words);
// what is left goes to the four caption columns, whose texts wrap and keep
// their whole text as tool tip. The unit buttons above the grid follow
// their columns.
namespace {

// The width a text takes as it is drawn, its bearings included.
int textWidth(const QFontMetrics &fm, const QString &text)
{
    return fm.boundingRect(QRect(0, 0, 100000, 1000), int(Qt::AlignLeft | Qt::AlignTop), text).width();
}

// The widest piece of a text that a line cannot break: lines break where the
// language allows (after spaces, between ideographs, at a soft hyphen, which
// then shows as a hyphen).
int widestPiece(const QFontMetrics &fm, const QString &text)
{
    // "Rotating time" can break after the space, so a column has to hold "Rotating" and may put
    // the rest on a second line. The space at the break is trimmed and takes no room.
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, line);
        int from = 0;
        for (int to = breaks.toNextBoundary(); to > from; to = breaks.toNextBoundary()) {
            QString piece = line.mid(from, to - from).trimmed();
            if (piece.endsWith(QChar(0x00AD)))
                piece.back() = QLatin1Char('-');
            piece.remove(QChar(0x00AD));
            widest = std::max(widest, textWidth(fm, piece));
            from = to;
        }
    }
    return widest;
}

// The width of a text's longest line, unbroken.
int lineWidth(const QFontMetrics &fm, const QString &text)
{
    // Soft hyphens are taken out before measuring, as they stay invisible on an unbroken line.
    int widest = 0;
    for (QString line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, textWidth(fm, line.remove(QChar(0x00AD))));
    return widest;
}

// The height of a text wrapped at a width, as the grid and its head draw it.
int wrappedHeight(const QFontMetrics &fm, const QString &text, int width)
{
    // A column narrower than its margins would give a width of 0 or less; at least 1 keeps the
    // rectangle valid.
    return fm.boundingRect(QRect(0, 0, std::max(1, width), 100000), int(Qt::AlignCenter | Qt::TextWordWrap), text)
        .height();
}

// The margins around a text: a cell keeps 3 px a side and its grid line (and
// a pixel to spare), a head 4 px a side.
constexpr int kCellPad = 8;
constexpr int kHeadPad = 8;

} // namespace

// The candidate columns share the grid's own width: each is at least as wide
// as its widest unbreakable piece (of head and cells; numbers and units
// whole), the columns whose texts would wrap get the room first, then all
// in the measure of their design widths. The head and the rows then grow
// until every wrapped head and cell shows whole. Runs again whenever the
// grid's width changes.
void TFrmRotateSelect::fitColumns()
{
    // Setting widths and heights can resize the viewport, and its resize event leads back here
    // through eventFilter. The flag stops that inner call; the loop below notices the changed
    // width itself.
    if (m_fitting)
        return;
    // The fit can show or hide a scroll bar, which changes the room: fitted
    // again then, a few times at most.
    for (int pass = 0; pass < 3; ++pass) {
        // If fitting at 1002 brings up a scroll bar that leaves 986, the second pass fits to 986.
        // The limit of three passes ends the case in which bar and fit keep changing each other.
        const int room = sgCylSelect->viewport()->width();
        fitColumnsTo(room);
        if (sgCylSelect->viewport()->width() == room)
            break;
    }
    // Comes after the last pass, as the units take position and width from the final columns.
    placeColumnUnits();
}

void TFrmRotateSelect::fitColumnsTo(int room)
{
    m_fitting = true;
    QHeaderView *header = sgCylSelect->horizontalHeader();
    const QFontMetrics head(header->font()), cell(sgCylSelect->font());
    const int rows = sgCylSelect->rowCount();
    // need: the widest unbreakable piece; wantCell: every cell on one line;
    // wantHead: the head on one line.
    int need[21] = {}, wantCell[21] = {}, wantHead[21] = {};
    for (int c = 1; c <= 20; ++c) {
        const QString text = sgCylSelect->horizontalHeaderItem(c)->text();
        sgCylSelect->horizontalHeaderItem(c)->setToolTip(QString(text).remove(QChar(0x00AD)));
        // 24 is the least width of a column, even with an empty head and empty cells.
        need[c] = std::max(24, widestPiece(head, text) + kHeadPad);
        wantHead[c] = lineWidth(head, text) + kHeadPad;
        for (int r = 0; r < rows; ++r) {
            const QTableWidgetItem *i = sgCylSelect->item(r, c);
            if (!i || i->text().isEmpty())
                continue;
            // Numbers never break; captions and marks break as their language allows.
            const bool breaks = c <= 4 || c >= 16;
            // Columns 5 to 15 hold numbers and need their whole length on one line. The other
            // columns may break, so their need is the widest single piece, while the length they
            // would have on one line goes into wantCell.
            need[c] = std::max(need[c], (breaks ? widestPiece(cell, i->text()) : lineWidth(cell, i->text())) + kCellPad);
            wantCell[c] = std::max(wantCell[c], lineWidth(cell, i->text()) + kCellPad);
        }
    }
    // A column under a unit is as wide as the unit's widest name.
    for (const auto &[b, c] : columnUnits()) {
        // Two kinds of widgets stand over the columns: buttons report a width of their own, and
        // labels are measured by their present text plus 8.
        const int unit = qobject_cast<TSpeedButtonEx *>(b) ? static_cast<TSpeedButtonEx *>(b)->UnitWidth()
                                                            : b->fontMetrics().horizontalAdvance(ControlText(b)) + 8;
        need[c] = std::max(need[c], unit);
    }
    int widths[21] = {}, used = 0, design = 0;
    for (int c = 1; c <= 20; ++c) {
        widths[c] = need[c];
        used += need[c];
        design += kColumnWidths[c];
    }
    // When the needs alone exceed the room, left is 0 and the columns keep their needs; the grid
    // then scrolls sideways.
    int left = std::max(0, room - used);
    // The room left goes to the columns whose texts would wrap: cells first,
    // then heads (a head wraps where a cell would make its rows taller);
    // the column that lacks least is made whole first, so that short texts
    // (marks) stay on one line.
    for (const int *want : {wantCell, wantHead}) {
        std::vector<int> order;
        for (int c = 1; c <= 20; ++c)
            if (want[c] > widths[c])
                order.push_back(c);
        // With 30 pixels left, a column that lacks 10 gets them first, and one that lacks 25 gets
        // the remaining 20. stable_sort keeps columns that lack the same in their order from left
        // to right.
        std::stable_sort(order.begin(), order.end(),
                         [&](int a, int b) { return want[a] - widths[a] < want[b] - widths[b]; });
        for (int c : order) {
            const int share = std::min(left, want[c] - widths[c]);
            widths[c] += share;
            left -= share;
        }
    }
    int handed = 0;
    for (int c = 1; c <= 20; ++c) {
        // The design widths add up to 968, so of 100 pixels column 2, designed at 78, gets 8. The
        // product is taken in 64 bits, and as the division rounds down, handed cannot exceed left.
        const int share = int(qint64(left) * kColumnWidths[c] / design);
        widths[c] += share;
        handed += share;
    }
    // What rounding left over goes to the last caption column.
    widths[4] += left - handed;
    for (int c = 1; c <= 20; ++c)
        sgCylSelect->setColumnWidth(c, widths[c]);

    // The head as high as its highest wrapped text.
    int headHeight = 48;
    // Heads are wrapped at their final widths, so this has to follow the sharing above. 48 remains
    // the least height.
    for (int c = 1; c <= 20; ++c)
        headHeight = std::max(headHeight, wrappedHeight(head, sgCylSelect->horizontalHeaderItem(c)->text(),
                                                         widths[c] - kHeadPad) + 8);
    header->setFixedHeight(headHeight);
    // Rows grow until their cells, and each group's caption over its rows,
    // show whole.
    std::vector<int> heights(size_t(rows), 18);
    // Of the value columns just 16 to 20 can need more than one line; the numbers have been given
    // their whole length. 18 is the height of a row with a single line.
    for (int r = 0; r < rows; ++r)
        for (int c = 16; c <= 20; ++c)
            if (const QTableWidgetItem *i = sgCylSelect->item(r, c))
                heights[size_t(r)] = std::max(heights[size_t(r)], wrappedHeight(cell, i->text(), widths[c] - kCellPad) + 4);
    // Captions span several rows, so they are checked once the rows have their own heights. Three
    // rows of 18 offer 54; a caption that needs 70 adds 16 to the last of them. The caption
    // columns further right already count that gain.
    for (int c = 1; c <= 4; ++c)
        for (int r = 0; r < rows;) {
            const int span = std::max(1, sgCylSelect->rowSpan(r, c));
            const QTableWidgetItem *i = sgCylSelect->item(r, c);
            const int needH = i ? wrappedHeight(cell, i->text(), widths[c] - kCellPad) + 4 : 0;
            int have = 0;
            for (int k = r; k < r + span && k < rows; ++k)
                have += heights[size_t(k)];
            const int last = std::min(rows, r + span) - 1;
            if (needH > have)
                heights[size_t(last)] += needH - have;
            r += span;
        }
    // Rows that keep their height are skipped, which spares the grid needless layout work.
    for (int r = 0; r < rows; ++r)
        if (sgCylSelect->rowHeight(r) != heights[size_t(r)])
            sgCylSelect->setRowHeight(r, heights[size_t(r)]);
    m_fitting = false;
}

// Ties each unit widget to its grid column, for measuring in fitColumnsTo as well as for placing
// in placeColumnUnits. The two have to agree, so a unit that moves to another column is changed
// here.
QList<std::pair<QWidget *, int>> TFrmRotateSelect::columnUnits() const
{
    return {{SpeedButtonEx11, 6}, {SpeedButtonEx9, 7},  {SpeedButtonEx10, 8}, {SpeedButtonEx7, 9},
            {SpeedButtonEx22, 10}, {SpeedButtonEx6, 11}, {SpeedButtonEx23, 12}, {SpeedButtonEx28, 15}};
}

// The units above the grid stand over their columns as the grid shows them,
// and hide while their column is scrolled out of sight.
void TFrmRotateSelect::placeColumnUnits()
{
    // sectionViewportPosition already takes sideways scrolling into account, so adding the
    // viewport's origin gives page coordinates. Position and width follow the column, while y and
    // height stay as they were.
    QHeaderView *header = sgCylSelect->horizontalHeader();
    const QPoint origin = sgCylSelect->viewport()->mapTo(sgCylSelect->parentWidget(), QPoint(0, 0));
    const int room = sgCylSelect->viewport()->width();
    for (const auto &[w, col] : columnUnits()) {
        const int x = header->sectionViewportPosition(col), width = sgCylSelect->columnWidth(col);
        // A column that is partly scrolled out counts as out of sight, since its unit would stick
        // out beyond the grid.
        const bool seen = x >= 0 && x + width <= room && !sgCylSelect->isColumnHidden(col);
        w->setGeometry(origin.x() + x, w->y(), width, w->height());
        // isVisibleTo is used because isVisible is false while another page is shown, and a fit
        // made then would hide the units on a page that is about to appear.
        w->setVisible(seen && sgCylSelect->isVisibleTo(sgCylSelect->parentWidget()));
    }
}

QString TFrmRotateSelect::SecondText(int row, int col) const
{
    const QTableWidgetItem *i = sgCylSelect->item(row, col);
    return i ? i->data(kSecondRole).toString() : QString();
}

void TFrmRotateSelect::FillRotaryResult()
{
    m_filling = true;
    TClientDataSet &d = *RotaryCandidates();
    sgCylSelect->setUpdatesEnabled(false);
    // clearContents removes the items but not the merged cells, which would otherwise lie over the
    // new groups.
    sgCylSelect->clearSpans();
    sgCylSelect->clearContents();
    // Records and judged rows are read side by side by index, so the shorter of the two sets the
    // number of rows. A data set that is not open gives none.
    const int n = std::min<int>(d.Active() ? d.RecordCount() : 0, int(RotaryJudgeRows.size()));
    sgCylSelect->setRowCount(n);
    // The code for caption column col is kept in column 4 + col of the same row: 5 holds STD_ID, 6
    // SeriesMst, 7 TYPE_ID and 8 CUSHON_T. These codes have to be written before a group is
    // closed. Without the language catalogue the caption is empty.
    auto groupCaption = [this](int col, int row) {
        const QString hidden = sgCylSelect->item(row, 4 + col) ? sgCylSelect->item(row, 4 + col)->data(kHiddenRole).toString()
                                                               : QString();
        if (!lan())
            return QString();
        switch (col) {
        case 1: {
            const int std = hidden.toInt();
            const QString key = std == 0 || std == 2 ? QStringLiteral("2") : QStringLiteral("1");
            return lan()->GetCatalogText(QStringLiteral("M_ROTATECYL_Disp"), key, QStringLiteral("STD_ID"));
        }
        case 2: return lan()->GetCatalogText(QStringLiteral("SeriesMst"), hidden, QStringLiteral("SeriesName"));
        case 3: return lan()->GetCatalogText(QStringLiteral("M_ROTATECYL_Disp"), hidden, QStringLiteral("TYPE_ID"));
        default: return lan()->GetCatalogText(QStringLiteral("M_ROTATECYL_Disp"), hidden, QStringLiteral("CUSHON_T"));
        }
    };
    int groupStart[5] = {0, 0, 0, 0, 0};
    QString groupValue[5];
    auto closeGroup = [&](int col, int lastRow) {
        // A group of one row gets no span. The caption is written to each row of a group although
        // the span shows just the first: the later rows need items as well, because the report
        // texts are stored on them.
        const int first = groupStart[col];
        if (lastRow > first)
            sgCylSelect->setSpan(first, col, lastRow - first + 1, 1);
        const QString caption = groupCaption(col, first);
        // A caption wider than its column is cut; the tool tip keeps it whole.
        for (int r = first; r <= lastRow; ++r) {
            setCell(sgCylSelect, r, col, caption);
            sgCylSelect->item(r, col)->setToolTip(caption);
        }
    };
    static const char *const dispCols[] = {"", "STD_ID_DISP", "SERIES_N_DISP", "TYPE_ID_DISP", "CUSHON_T_DISP"};
    int r = 0;
    QString lastCushion;
    for (d.First(); !d.Eof() && r < n; d.Next(), ++r) {
        const char *hiddenCols[] = {"STD_ID", "SeriesMst", "TYPE_ID", "CUSHON_T"};
        // The cells are created here with their codes; their visible texts follow further down in
        // the same pass.
        for (int c = 0; c < 4; ++c) {
            setCell(sgCylSelect, r, 5 + c, QString());
            sgCylSelect->item(r, 5 + c)->setData(kHiddenRole, d.FieldByName(QLatin1String(hiddenCols[c])).AsString());
        }
        const QString cushion = d.FieldByName(QStringLiteral("CUSHON_T")).AsString();
        for (int c = 1; c <= 4; ++c) {
            const QString value = d.FieldByName(QLatin1String(dispCols[c])).AsString();
            // Each caption column is grouped by its own display value. For the values S, S, T the
            // third row closes rows 0 to 1 and opens a group at 2. Column 4 also starts a new
            // group when the cushion code changes under an equal display text.
            if (r == 0) {
                groupStart[c] = 0;
                groupValue[c] = value;
            } else if (value != groupValue[c] || (c == 4 && cushion != lastCushion)) {
                closeGroup(c, r - 1);
                groupStart[c] = r;
                groupValue[c] = value;
            }
        }
        // Updated after the four columns were compared, so that the test for column 4 still sees
        // the code of the row above.
        lastCushion = cushion;
        const TRotaryResultRow row = RotaryResultRow(d, RotaryJudgeRows[size_t(r)], RotaryRecord, rb4->isChecked());
        for (int c = 5; c <= 15; ++c)
            setCell(sgCylSelect, r, c, row.Cells[c]);
        for (int c : {6, 7, 8, 9, 10, 15}) {
            QTableWidgetItem *it = sgCylSelect->item(r, c);
            if (row.Cells[c].isEmpty() || row.Cells[c] == QLatin1String("-"))
                continue;
            // Column 10 takes the unrounded torque from the judged row; the other columns are read
            // back from the text just written.
            it->setData(kBaseRole, c == 10 ? RotaryJudgeRows[size_t(r)].OutputTorque : textNumber(row.Cells[c]));
            it->setData(kFirstTextRole, row.Cells[c]);
        }
        for (int k = 0; k < 5; ++k)
            setCell(sgCylSelect, r, 16 + k, JudgeCodeText(row.Codes[k]));
        setCell(sgCylSelect, r, 21, row.Cells[21]);
        // Codes 2 to 4 give yellow, 5 to 12 red and 13 blue with white letters; the others stay
        // plain. No old colour has to be removed, as clearContents has deleted the former items.
        const int comment = row.Codes[4];
        QTableWidgetItem *last = sgCylSelect->item(r, 20);
        if (comment >= 2 && comment <= 4)
            last->setBackground(Qt::yellow);
        else if (comment >= 5 && comment <= 12)
            last->setBackground(Qt::red);
        else if (comment == 13) {
            last->setBackground(Qt::blue);
            last->setForeground(Qt::white);
        }
        for (int c = 5; c <= 20; ++c)
            sgCylSelect->item(r, c)->setTextAlignment(c <= 15 ? Qt::AlignRight | Qt::AlignVCenter
                                                               : Qt::Alignment(Qt::AlignCenter));
    }
    // Inside the loop a group is closed by the row that follows it. The last group of each column
    // has no such row and is closed here.
    if (n > 0)
        for (int c = 1; c <= 4; ++c)
            closeGroup(c, n - 1);
    m_filling = false;

    // The report's group texts: the caption on a group's first row, the
    // pieces of a caption with "#" spread over the rows below it.
    for (int c = 1; c <= 4; ++c) {
        int first = 0;
        for (int row = 0; row < n; ++row) {
            // Passes over rows covered by the span that starts at first. With a span of 3 at row
            // 0, rows 1 and 2 are skipped and row 3 becomes the next first.
            if (row > 0 && sgCylSelect->rowSpan(first, c) > row - first)
                continue;
            first = row;
            const int span = std::max(1, sgCylSelect->rowSpan(row, c));
            const QStringList pieces = cellText(sgCylSelect, row, c).split('#', Qt::SkipEmptyParts);
            // "A#B#C" over two rows gives "A" and "B C", as the last row takes what is left. Over
            // four rows the fourth stays empty.
            for (int k = 0; k < span; ++k) {
                QString t;
                if (pieces.size() > span && k == span - 1)
                    t = pieces.mid(k).join(' ');
                else
                    t = pieces.value(k);
                sgCylSelect->item(row + k, c)->setData(kSecondRole, t.trimmed());
            }
            // The screen texts may change only now: the pieces above were cut at the "#" marks,
            // which turn into line breaks here.
            for (int k = 0; k < span; ++k) {
                QTableWidgetItem *it = sgCylSelect->item(row + k, c);
                it->setText(SplitHashLines(it->text()).replace('\r', '\n'));
                it->setTextAlignment(Qt::AlignCenter);
            }
        }
    }
    SpeedButtonEx6->setText(Supply.Unit->text());
    SpeedButtonEx23->setText(Supply.Unit->text());
    sbSupply_disp->setText(Supply.Unit->text());
    // Columns 11 and 12 arrive in the base unit and are shown in the unit chosen for Supply. What
    // stands above them are labels and not buttons, so converting once per fill is enough.
    if (unitsFree() && units()) {
        const TSinglePop *pop = units()->CurrentUnit(Supply.Unit);
        for (int row = 0; row < n; ++row) {
            for (int c : {11, 12}) {
                const QString t = cellText(sgCylSelect, row, c);
                if (pop && !t.isEmpty() && t != QLatin1String("-"))
                    setCell(sgCylSelect, row, c,
                            FormatFloatOrExp(2, units()->FromBaseValue(*pop, textNumber(t))));
            }
            if (cellText(sgCylSelect, row, 20) == QLatin1String("-"))
                sgCylSelect->item(row, 20)->setBackground(Qt::red);
        }
    }
    // Refilled in catalogue units: the column buttons start at their first unit.
    for (TSpeedButtonEx *b : {SpeedButtonEx11, SpeedButtonEx9, SpeedButtonEx10, SpeedButtonEx7, SpeedButtonEx22,
                              SpeedButtonEx28}) {
        b->ItemIndex = 0;
        if (b->Para && b->Para->Category && !b->Para->Category->SubUnits.empty())
            b->setText(b->Para->Category->SubUnits.front().UnitName);
    }
    for (int row = 0; row < n; ++row)
        sgCylSelect->setRowHeight(row, 18);
    // Needs the final texts and spans, and runs while updates are off, so the grid is not painted
    // in between.
    fitColumns();
    sgCylSelect->setUpdatesEnabled(true);
    if (n > 0) {
        // Without a current row currentRow is -1, which becomes row 0; a row beyond a shorter list
        // becomes its last. m_shownRow is reset because the same row number may now stand for
        // other values.
        const int row = std::clamp(sgCylSelect->currentRow(), 0, n - 1);
        m_shownRow = -1;
        sgCylSelectSelectCell(row);
    } else {
        RichEdit1->clear();
    }
}

void TFrmRotateSelect::sgCylSelectSelectCell(int row)
{
    // A grid row and its judged row share the index. Calls made during a fill, for no row, or for
    // the row already shown are dropped.
    if (m_filling || row < 0 || row == m_shownRow || row >= int(RotaryJudgeRows.size()))
        return;
    m_shownRow = row;
    const TRotaryJudgeRow &j = RotaryJudgeRows[size_t(row)];
    RichEdit1->setText(j.SuggestOK == 1 ? FloatToStrF(j.SuggestTime, ffFixed, 4, 3) : QStringLiteral("-"));
}

void TFrmRotateSelect::rbCushionNoUseClick(QRadioButton *sender)
{
    SetBusyCursor(true);
    const int top = sgCylSelect->verticalScrollBar()->value();
    const int tag = GetTag(sender);
    // Tags 1 and 2 set the cushion, 3 and 4 the guide; the higher tag of each pair means use.
    if (tag == 1 || tag == 2)
        RotaryRecord.OutInement = tag == 2 ? 1 : 0;
    else
        RotaryRecord.OutGuideway = tag == 4 ? 1 : 0;
    if (!PassCaseGate(CaseGate())) {
        SetBusyCursor(false);
        return;
    }
    // The candidates are not judged again here: the results of the last run are marked anew with
    // the changed setting, and the grid is refilled from them.
    MarkRotaryCandidates(RotaryRecord);
    FillRotaryResult();
    sgCylSelect->verticalScrollBar()->setValue(top);
    SetBusyCursor(false);
}

void TFrmRotateSelect::CycleResultUnit(TSpeedButtonEx *b)
{
    if (!unitsFree() || !units() || !b->Para || !b->Para->Category)
        return;
    const TSingleUnit *cat = b->Para->Category;
    const int count = int(cat->SubUnits.size());
    if (count == 0)
        return;
    // Wraps around: with three units, index 2 goes to (2 + 1) % 3 = 0.
    const int to = (b->ItemIndex + 1) % count;
    b->ItemIndex = to;
    b->setText(cat->SubUnits[size_t(to)].UnitName);
    // From the base value (the category's first unit), never from the shown text.
    auto convert = [&](double base) { return units()->ConvertUnitValue(cat->UnitCategoryId, 0, base, to); };
    // The two figures of each box are passed to FloatToStrF as they stand. A button belongs either
    // to a box or to a grid column, so a match here ends the method, and a box that shows a dash
    // keeps it.
    const std::pair<TSpeedButtonEx *, std::tuple<QLineEdit *, int, int>> boxes[] = {
        {SpeedButtonEx20, {redtFsa, 4, 2}}, {SpeedButtonEx13, {redtFsb, 4, 2}}, {SpeedButtonEx14, {redtFr, 4, 2}},
        {SpeedButtonEx12, {redtM, 4, 2}},   {SpeedButtonEx1, {redtEV1, 8, 6}},  {SpeedButtonEx21, {redtRTR_CTR, 4, 3}}};
    for (const auto &[button, target] : boxes) {
        if (button != b)
            continue;
        const auto [edit, p, d] = target;
        if (edit->text() != QLatin1String("-"))
            edit->setText(FloatToStrF(convert(b->CurNum), ffFixed, p, d));
        return;
    }
    const std::pair<TSpeedButtonEx *, std::pair<int, int>> columns[] = {
        {SpeedButtonEx11, {6, 3}}, {SpeedButtonEx9, {7, 3}},  {SpeedButtonEx10, {8, 3}},
        {SpeedButtonEx7, {9, 2}},  {SpeedButtonEx22, {10, 2}}, {SpeedButtonEx28, {15, 3}}};
    for (const auto &[button, col] : columns) {
        if (button != b)
            continue;
        for (int r = 0; r < sgCylSelect->rowCount(); ++r) {
            const QTableWidgetItem *it = sgCylSelect->item(r, col.first);
            if (!it || !it->data(kBaseRole).isValid())
                continue;   // empty or "-"
            // Index 0 puts the stored text back, so a full round through the units ends with
            // exactly what the fill wrote.
            setCell(sgCylSelect, r, col.first,
                    to == 0 ? it->data(kFirstTextRole).toString()
                            : FormatFloatOrExp(col.second, convert(it->data(kBaseRole).toDouble())));
        }
        // Converted numbers can be longer or shorter than before, so the columns are measured
        // again.
        fitColumns();
        sgCylSelect->viewport()->update();
    }
}

void TFrmRotateSelect::showExplain(int mode)
{
    // Prepare fills the dialog from this screen before exec shows it, and exec returns when it is
    // closed. The modes 0 to 3 belong to the four buttons below the grid.
    TFrmExplain dialog(this);
    dialog.Prepare(mode, *this);
    dialog.exec();
}

void TFrmRotateSelect::sbDetail_JudgeClick() { showExplain(0); }
void TFrmRotateSelect::sbDetailClick() { showExplain(1); }
void TFrmRotateSelect::sbEnergyClick() { showExplain(2); }
void TFrmRotateSelect::SpeedButton1Click() { showExplain(3); }

// ---------------------------------------------------------------------------
// Print
// ---------------------------------------------------------------------------

void TFrmRotateSelect::sbAbsPrintClick()
{
    try {
        TFrmPrintSave::Execute(*this, this);
    } catch (...) {
        ShowMessageKey(QStringLiteral("ERRMSG999"), mtError);
    }
    // The help context is set back to the current page after success and failure alike.
    if (GolbalCtrl)
        GolbalCtrl->SetHelpContext(13, NbRotateSelect->currentIndex() + 1, 0, 0);
}

void TFrmRotateSelect::FillReport(TReport &report, const TPrintEntries &entries)
{
    FillRotaryReport(report, entries, *this);
}

// ---------------------------------------------------------------------------
// Design file
// ---------------------------------------------------------------------------

QStringList TFrmRotateSelect::BuildRotaryRecordText()
{
    QStringList input;
    // Four lines per box: value, unit index, unit caption and text. Value and text are stored
    // separately, so a reopened case shows the text as it was and still calculates with the full
    // number.
    for (TRotaryInput *in : Inputs()) {
        const QString sb = QStringLiteral("sb") + in->Name, cbo = QStringLiteral("cbo") + in->Name;
        input << sb + QStringLiteral(".CurNum=") + FloatToStr(in->Unit->CurNum)
              << sb + QStringLiteral(".ItemIndex=") + QString::number(in->Unit->ItemIndex)
              << sb + QStringLiteral(".Caption=") + in->Unit->text()
              << cbo + QStringLiteral(".Text=") + in->Combo->currentText();
    }
    auto flag = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    // cboInertiaMomentEnabled holds 1 when both boxes are locked, the reverse of its wording, and
    // RestoreRotaryInputs reads it that way. isEnabledTo(this) is not affected by a screen that is
    // disabled as a whole.
    input << QStringLiteral("rb3.Checked=") + flag(rb3->isChecked())
          << QStringLiteral("chk1.Checked=") + flag(chk1->isChecked())
          << QStringLiteral("chk2.Checked=") + flag(chk2->isChecked())
          << QStringLiteral("chk3.Checked=") + flag(chk3->isChecked())
          << QStringLiteral("sgCylinder.Row=%1").arg(m_driveRow) << QStringLiteral("sgSpeedCon.Row=%1").arg(m_speedRow)
          << QStringLiteral("sgQuick.Row=%1").arg(m_seriesRow)
          << QStringLiteral("cboInertiaMomentEnabled=")
                 + flag(!InertiaMoment.Combo->isEnabledTo(this) && !TitleLoadmass.Combo->isEnabledTo(this));

    // The library's list through its exchange file; without the library the
    // list is empty.
    QString xml;
    const QString exchange = momentExchangeFile();
    using TData = void (*)(void *, const char *);
    if (auto write = reinterpret_cast<TData>(MomentLibrary.isLoaded() ? MomentLibrary.resolve("WriteMomentData")
                                                                      : nullptr)) {
        // A file left from earlier must not pass for this list if the library writes nothing, so
        // it is removed before the call; the new one goes once it has been read.
        QFile::remove(exchange);
        const QByteArray language = (GolbalCtrl ? GolbalCtrl->Language : QStringLiteral("English")).toLocal8Bit();
        write(window(), language.constData());
        QFile f(exchange);
        if (f.open(QIODevice::ReadOnly))
            xml = QString::fromUtf8(f.readAll());
        f.close();
        QFile::remove(exchange);
    }
    TRotaryControlKeys keys;
    keys.Inconsistent = !rbConsistent->isChecked();
    keys.ResistTorque = !RadioButton7->isChecked();
    return BuildRotaryFileLines(RotaryRecord, keys, input, InertiaElements, xml);
}

bool TFrmRotateSelect::SaveRotaryFile()
{
    TDesignFileUi ui = RotaryDesignFileUi(this);
    ui.BeforeSaveDialog = [] {
        if (GolbalCtrl)
            GolbalCtrl->SetHelpContext(10, 0, 0, 0);
    };
    // The text is built by a callback, so BuildRotaryRecordText runs when SaveDesignFile asks for
    // it and not before the dialog.
    const bool saved = SaveDesignFile(QLatin1String(RotaryFileExtension), [this] { return BuildRotaryRecordText(); },
                                      false, ui);
    if (GolbalCtrl)
        GolbalCtrl->SetHelpContext(13, NbRotateSelect->currentIndex() + 1, 0, 0);
    return saved;
}

void TFrmRotateSelect::sbSaveSecondClick() { SaveRotaryFile(); }

void TFrmRotateSelect::RestoreRotaryInputs(const TIniFile &ini)
{
    const QString iv = QStringLiteral("InputValue"), wr = QStringLiteral("MyWizRec");
    auto flag = [&](const QString &key) { return ini.ReadInteger(iv, key, 0) == 1; };
    // Rows outside a grid are a damaged file: the screen keeps its own.
    auto row = [&](const QString &key, QTableWidget *grid, int keep) {
        const int r = ini.ReadInteger(iv, key, keep);
        return r >= 0 && r < grid->rowCount() ? r : keep;
    };
    (flag(QStringLiteral("rb3.Checked")) ? rb3 : rb4)->setChecked(true);
    // rb3 comes first, because its handler gives the three check boxes their defaults. The stored
    // checks follow one by one, each with its handler. The series row comes last, as its range is
    // tested against the list that the other filters have produced.
    rb3Click();
    chk1->setChecked(flag(QStringLiteral("chk1.Checked")));
    chk1Click();
    m_driveRow = row(QStringLiteral("sgCylinder.Row"), sgCylinder, m_driveRow);
    setRow(sgCylinder, m_driveRow);
    sgCylinderSelectCell(m_driveRow);
    chk2->setChecked(flag(QStringLiteral("chk2.Checked")));
    chk2Click();
    m_speedRow = row(QStringLiteral("sgSpeedCon.Row"), sgSpeedCon, m_speedRow);
    setRow(sgSpeedCon, m_speedRow);
    sgSpeedConSelectCell(m_speedRow);
    chk3->setChecked(flag(QStringLiteral("chk3.Checked")));
    chk3Click();
    m_seriesRow = row(QStringLiteral("sgQuick.Row"), sgQuick, m_seriesRow);
    setRow(sgQuick, m_seriesRow);
    sgQuickSelectCell(m_seriesRow);
    // Applies the series condition of the restored row just as the Next button does, and turns to
    // the input page.
    sbCirNextClick();

    QRadioButton *load = ini.ReadInteger(wr, QStringLiteral("LoadType"), 1) == 1 ? rbRock : rbFrictionAndRot;
    load->setChecked(true);
    rbRockClick(load);
    const int stop = ini.ReadInteger(wr, QStringLiteral("StopAgency"), 0);
    (stop == 0 ? RadioButton2 : stop == 1 ? RadioButton1 : RadioButton3)->setChecked(true);
    QRadioButton *friction = ini.ReadInteger(wr, QStringLiteral("HaveFriction"), 0) != 0 ? RadioButton4 : RadioButton5;
    friction->setChecked(true);
    RadioButton5Click(friction);
    // Despite the key's name, a nonzero value selects rbInconsistent.
    QRadioButton *centre = ini.ReadInteger(wr, QStringLiteral("rbConsistent"), 0) != 0 ? rbInconsistent : rbConsistent;
    centre->setChecked(true);
    rbInconsistentClick(centre);
    const bool resist = ini.ReadInteger(wr, QStringLiteral("TorType"), 0) != 0;
    (resist ? RadioButton6 : RadioButton7)->setChecked(true);
    RadioButton6Click();

    TUnitManager *u = units();
    for (TRotaryInput *in : Inputs()) {
        if (in == &PartAngle)
            continue;
        const QString sb = QStringLiteral("sb") + in->Name;
        // An infinite value or a NaN would spread through the calculation, so a number that is not
        // finite becomes 0.
        const double v = ini.ReadFloat(iv, sb + QStringLiteral(".CurNum"), 0);
        in->Unit->CurNum = std::isfinite(v) ? v : 0;
        const int n = in->Unit->Para ? int(in->Unit->Para->Units.size()) : 0;
        // An index is taken over only if the bound unit list has it; otherwise the button keeps
        // its present unit. The value itself does not depend on it, as CurNum is kept in the base
        // unit.
        const int index = ini.ReadInteger(iv, sb + QStringLiteral(".ItemIndex"), in->Unit->ItemIndex);
        if (index >= 0 && index < n)
            in->Unit->ItemIndex = index;
        const TSinglePop *pop = u ? u->CurrentUnit(in->Unit) : nullptr;
        in->Unit->setText(pop ? u->UnitCaption(*pop, lan()) : ini.ReadString(iv, sb + QStringLiteral(".Caption"), QString()));
        if (pop)
            u->FillChoices(in->Unit);
        // With signals blocked the text does not reach the change handler, which would replace the
        // CurNum just read by the rounded figure in the text.
        const QSignalBlocker b(in->Combo);
        in->Combo->setEditText(ini.ReadString(iv, QStringLiteral("cbo") + in->Name + QStringLiteral(".Text"), QString()));
    }
    // Comes last, since rbRockClick above enables both boxes.
    const bool locked = ini.ReadInteger(iv, QStringLiteral("cboInertiaMomentEnabled"), 0) == 1;
    InertiaMoment.Combo->setEnabled(!locked);
    TitleLoadmass.Combo->setEnabled(!locked);
}

bool TFrmRotateSelect::ReadOpenedCase(TIniFile &ini)
{
    const TRunGuard guard(this);
    // A list that is no whole XML text (cut or damaged) would be dropped by
    // the library without a word: it refuses the file before the screen
    // takes anything of it.
    const QString xml = ReadMomentText(ini);
    if (!xml.isEmpty()) {
        QXmlStreamReader list(xml);
        while (!list.atEnd())
            list.readNext();
        if (list.hasError())
            throw EDesignFileRefusal(QStringLiteral("MSGFILEVALUE"), {QStringLiteral("ADOQUERY1")});
    }
    using TData = void (*)(void *, const char *);
    auto read = reinterpret_cast<TData>(MomentLibrary.isLoaded() ? MomentLibrary.resolve("ReadMomentData") : nullptr);
    if (read && !xml.isEmpty()) {
        QFile f(momentExchangeFile());
        // The file has to be written and closed before the library is told to read it, or part of
        // the list could still be in the buffer.
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            f.write(xml.toUtf8());
            f.close();
            const QByteArray language = (GolbalCtrl ? GolbalCtrl->Language : QStringLiteral("English")).toLocal8Bit();
            read(window(), language.constData());
        }
    }
    TFrmMainShell *shell = FrmMainShell;
    QProgressBar *his = shell ? shell->pbHis : nullptr;
    auto progress = [his](int v) {
        if (his)
            his->setValue(v);
    };
    QApplication::processEvents();
    if (his) {
        his->setValue(0);
        his->show();
    }
    // Disabled while the inputs are replaced and the run goes on. The handlers called below
    // therefore ask for enabled states relative to this screen.
    setEnabled(false);
    progress(10);
    RestoreRotaryInputs(ini);
    progress(20);
    // RestoreRotaryInputs filled the angle box with signals blocked, so its change handler did not
    // run. The rounded angle, picture and panels are brought up to date here, before
    // CollectRotaryInput asks which panels are shown.
    m_installAngle = std::round(InstallAngle.Unit->CurNum);
    loadPicture(m_consistent, imaAnglePosition, m_installAngle, -1);
    ArrangeInputPanels();
    progress(30);
    // File first, screen second: fields that no box covers come from the file's record, and
    // CollectRotaryInput then overwrites those the screen holds.
    ClearRotaryInput(RotaryRecord);
    ReadRotaryRecord(ini, RotaryRecord);
    // A list that cannot be read is emptied as a whole, so that no part of it or of an earlier
    // case remains.
    if (!ReadInertiaElements(ini, InertiaElements))
        InertiaElements.clear();
    // The cushion and guide of the file are the run's.
    (RotaryRecord.OutInement ? rbCushionUse : rbCushionNoUse)->setChecked(true);
    (RotaryRecord.OutGuideway ? rbLeaderUse : rbLeaderNoUse)->setChecked(true);
    // Has to follow the cushion and guide buttons, because it writes OutInement and OutGuideway
    // from them.
    CollectRotaryInput();
    progress(40);
    bool ok = false;
    // A run that fails makes the method return false, but the restored inputs stay on the screen.
    try {
        ok = RunSelection();
        if (ok) {
            progress(60);
            m_filling = true;
            ShowRotaryCalcValues();
            progress(70);
            FillRotaryResult();
            progress(80);
        }
    } catch (...) {
        ok = false;
    }
    m_filling = false;
    setEnabled(true);
    if (his)
        his->hide();
    if (ok)
        NbRotateSelect->setCurrentIndex(2);
    return ok;
}

bool TFrmRotateSelect::OpenRotaryFile()
{
    TDesignFileUi ui = RotaryDesignFileUi(this);
    bool ran = false;
    auto any = [](const TIniFile &ini) { return RotaryFileCountsValid(ini); };
    auto read = [this, &ran](TIniFile &ini) {
        // The callback returns true once the case has been read, even if its run gave no result.
        // The outcome of the run is kept in ran, so the method's own answer asks for both.
        ran = ReadOpenedCase(ini);
        return true;
    };
    const bool opened = OpenDesignFile(QLatin1String(RotaryFileExtension), ui, any, read, nullptr,
                                       CaseNumberRules());
    return opened && ran;
}

TCaseGate TFrmRotateSelect::CaseGate()
{
    // The returned function ignores its argument and checks the shared RotaryRecord. It holds this
    // and must not outlive the screen. The rules are made at each call, so they fit the boxes of
    // that moment.
    return [this](const TWizRec *) { return BoxGateItems(this, CaseNumberRules(), WizRecValues(RotaryRecord)); };
}

TDesignNumberRules TFrmRotateSelect::CaseNumberRules() const
{
    // The button names are the object names that row gives in buildInputPage, so a renamed input
    // has to be changed here too. The mark true goes with boxes read through GetRotaryInputValue;
    // Ambient, Supply and InertiaMoment are read directly and lack it.
    TDesignNumberRules rules = DesignNumberRules(this);
    SetWizRecLimits(rules);
    // Record field and the button of the box that fills it; a hidden box
    // writes 0.
    TieRecordFields(rules, {
        {"RotateAngle", "sbRotateAngle", true},
        {"STROKE_TIME", "sbStrokeTime", true},
        {"TEMPERRURE", "sbAmbient"},
        {"PRESSUE", "sbSupply"},
        {"ANGLE", "sbInstallAngle", true},
        {"InertiaMoment", "sbInertiaMoment"},
        {"WEIGHT", "sbTitleLoadmass", true},
        {"DisLa", "sbDisLa", true},
        {"DisLb", "sbDisLb", true},
        {"DistanceL", "sbDistance", true},
        {"POWER", "sbForce", true},
        {"MotionMass", "sbMotionMass", true},
        {"CFT_STA", "sbTitleFriction", true},
        {"SecurityRate", "sbSafe", true},
        {"SafeAreaValue", "sbSafeArea", true},
    });
    return rules;
}

// ---------------------------------------------------------------------------

void RegisterRotaryScreen()
{
    // The first function makes the screen in a panel, the second opens a design file in a screen
    // already made.
    SetScreenMaker(1, {[](QWidget *panel) -> QWidget * { return new TFrmRotateSelect(panel); },
                       [](QWidget *screen) {
                           // For a widget of another class qobject_cast gives null, and the answer
                           // is then false without a call.
                           auto *s = qobject_cast<TFrmRotateSelect *>(screen);
                           return s && s->OpenRotaryFile();
                       }});
    RegisterRotaryReport();
}

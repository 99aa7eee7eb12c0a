/*
 * Builds the wizard screen for a cylinder case and runs its circuit page, conditions page and
 * characteristic calculation. Set-up makes the widgets, binds units, fills the grids, connects the
 * handlers and last selects the first rows. The circuit lives in row members until Next reads it
 * into Circuit, and a changed circuit resets the conditions. Typed values are kept as numbers in
 * the unit buttons' CurNum, picked models as ids in the edits' tags. CaseFromControls gathers all
 * of these for the global MyWizRec, which the run then works from.
 */
#include "UFrmModelSelect.h"
#include "UKeyboardNav.h"
#include "UGrowLayout.h"
#include "UFrmCalState.h"
#include "UModelSelectParts.h"
#include "UCalcQuery.h"
#include "UCalcResult.h"
#include "UCalcObject.h"
#include "UCalcWizRec.h"
#include "UModelSelectOpen.h"
#include "UCircuitDrawing.h"
#include "UCircuitRules.h"
#include "UClientDataSet.h"
#include "UValveTubeSelect.h"
#include "UFrmCommFittings_Ver2.h"
#include "UFrmMomentCal_Ver2.h"
#include "UPickerCatalogue.h"
#include "UResultCharts.h"
#include "UComponentUnit.h"
#include "UFrmMainShell.h"
#include "UGolbalCtrl.h"
#include "UMessageText.h"
#include "UNumberText.h"
#include "UPictureText.h"
#include "UQuantityBinder.h"
#include "UUnitManager.h"
#include "UUnitSchemeBinding.h"
#include "UXMLLan.h"
#include "UCommWidgets.h"
#include "UServiceFailure.h"

#include <QApplication>
#include <QBuffer>
#include <QButtonGroup>
#include <QChartView>
#include <QFile>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QProgressBar>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QToolButton>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <initializer_list>

// The screen made last, or null. The constructor sets it, and the destructor clears it just when
// it still names the screen going away, so a newer screen keeps its entry.
TFrmModelSelect *FrmModelSelect = nullptr;

using namespace ModelSelectUi;

// ---------------------------------------------------------------------------
// Creation and tear-down
// ---------------------------------------------------------------------------

namespace {

// Gives the pages the flow bar's room while the bar is hidden: the
// characteristic mode and the simple screen show no flow.
class TFlowBarRoom : public QObject
{
public:
    // The bar is the QObject parent and deletes this object with itself, which is why buildForm
    // can create it and keep no pointer.
    TFlowBarRoom(QWidget *bar, QWidget *pages) : QObject(bar), m_bar(bar), m_pages(pages)
    {
        bar->installEventFilter(this);
    }
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The ToParent events follow the bar's own hide() and show(), so the pages are resized
        // even while the whole screen is not on display.
        const bool shown = event->type() == QEvent::ShowToParent;
        if (shown || event->type() == QEvent::HideToParent) {
            QRect g = m_pages->geometry();
            // Qt's bottom() is the last row inside a rectangle. With the bar at y 600 and 85 high,
            // the pages end at 599 while it shows and at 684 while it is hidden. This needs the
            // bar and the pages to have the same parent.
            g.setBottom(shown ? m_bar->y() - 1 : m_bar->geometry().bottom());
            m_pages->setGeometry(g);
        }
        return false;
    }

private:
    QWidget *m_bar, *m_pages;
};

// The circuit panel of the circuit and conditions pages as drawn: 326 x 545,
// the circuit over its valve and their lines in the 210 px below them.
constexpr int kCircuitPanelHeight = 545;

// How far the circuit and its valve grow in a panel of that height with
// that much extra width: their sides in proportion (the growth down never
// exceeds the growth across), the lines keeping their room below them.
double CircuitGrowth(int panelHeight, int extraWidth)
{
    using namespace CircuitDrawing;
    // The two pictures as drawn take 255 + 80 = 335 of the panel's 545 px, which leaves the 210 px
    // for the lines. A panel of 645 px with 100 px of extra width therefore offers 426 x 435 for a
    // drawing of 326 x 335.
    const QSize drawn(kCircuitWidth, kPictureHeight + kSymbolHeight);
    const QSize room(kCircuitWidth + extraWidth, panelHeight - (kCircuitPanelHeight - drawn.height()));
    return GrowthInto(drawn, room, 2.0).height();
}

// The circuit and its valve grown by s, one under the other, and the lines
// under them, all as wide as their panel.
void ShowCircuitPanel(double s, QLabel *circuit, const QPixmap &drawnCircuit, QLabel *valve,
                      const QPixmap &drawnValve, std::initializer_list<QLabel *> lines)
{
    using namespace CircuitDrawing;
    const int width = circuit->parentWidget()->width();
    // Places one picture label over the full panel width and gives it the height of its grown
    // picture. At a growth of 1 the pixmap is used as it stands, without a pass through the
    // scaling, and a null pixmap simply empties the label.
    const auto show = [s, width](QLabel *l, int y, int height, const QPixmap &p) {
        l->setGeometry(0, y, width, int(std::lround(height * s)));
        l->setPixmap(s == 1.0 || p.isNull() ? p : QPixmap::fromImage(ScaledPicture(p.toImage(), {s, s})));
    };
    show(circuit, 0, kPictureHeight, drawnCircuit);
    show(valve, circuit->height(), kSymbolHeight, drawnValve);
    // bottom() is the last row of the valve label. As drawn the label covers 255 to 334, so the
    // first line lands on 345, the place the page builders gave it, and the next ones follow 22 px
    // apart.
    int y = valve->geometry().bottom() + 11;
    for (QLabel *l : lines) {
        l->setGeometry(8, y, width - 16, 18);
        y += 22;
    }
}

// A loaded picture larger than its box is shown whole, scaled down.
void FitPicture(QLabel *image)
{
    // Works on the pixmap the label holds now, so it has to run again after each load. A picture
    // that already fits keeps its size, since growing it would blur it.
    const QPixmap picture = image->pixmap();
    if (!picture.isNull() && (picture.width() > image->width() || picture.height() > image->height()))
        image->setPixmap(picture.scaled(image->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
}

// The engine's event filter: it is no object itself.
class TEngineFilter : public QObject
{
public:
    explicit TEngineFilter(TModelSelectEngine &engine) : m_engine(engine) {}
    bool eventFilter(QObject *watched, QEvent *event) override { return m_engine.FilterEvent(watched, event); }

private:
    // The engine owns this filter through m_filter, so the reference holds for as long as the
    // filter exists.
    TModelSelectEngine &m_engine;
};

} // namespace

TModelSelectEngine::TModelSelectEngine() : m_filter(std::make_unique<TEngineFilter>(*this)) {}

TModelSelectEngine::~TModelSelectEngine() = default;

TFrmModelSelect::TFrmModelSelect(QWidget *parent) : QWidget(nullptr)
{
    setObjectName(QStringLiteral("FrmModelSelect"));
    InstallKeyboardNavigation();
    setProperty("IsFrame", true);
    FrmModelSelect = this;
    // SetUpEngine creates the widgets under Host and asks it for its window, so Host has to be set
    // first. The parent is handed over as an argument because the screen itself has none until
    // set-up is done.
    Host = this;
    // The calculation object and the services' state belong to the wizard
    // unless it runs inside another screen that made them.
    SetUpEngine(parent, !GolbalCtrl || !GolbalCtrl->EmbeddedScreen);
    // The screen joins its panel when it is fully built. Qt hides a widget that changes its
    // parent, so the caller has to show it. The library check follows last because it may put up a
    // message box.
    setParent(parent);
    CheckCalculationLibrary();
}

TFrmModelSelect::~TFrmModelSelect()
{
    // Runs while the input widgets still exist: QWidget deletes its children after this body, and
    // the unit choices are saved from them.
    TearDownEngine();
    if (FrmModelSelect == this)
        FrmModelSelect = nullptr;
}

void TModelSelectEngine::SetUpEngine(QWidget *parent, bool ownsCalculation)
{
    // -1 means that no connection type has been remembered for a part yet.
    PickerPortTypes.fill(-1);

    // Set-up: the calculation object and the services' state.
    if (ownsCalculation) {
        CreateCalcWorkspace();
        ResetSelectionRecord();
        // The reset keeps these two within a case; a new screen is a new
        // case, and the last case's connection type and absorbers are none
        // of its own.
        MyWizRec.JOINTYPE = TWizRec{}.JOINTYPE;
        MyWizRec.SHOCKABS_NUM = TWizRec{}.SHOCKABS_NUM;
        if (GolbalCtrl)
        {
            Workspace = std::make_unique<TCylinderCalcWorkspace>(GolbalCtrl);
            // Every run on the screen's object, the sizing's too, is held to
            // the boxes.
            Workspace->SetGate([this](const TWizRec *wiz) {
                // A run that brings no record of its own is held to the global MyWizRec. The gate
                // captures this engine, so the workspace must not outlive it; TearDownEngine
                // resets it.
                return BoxGateItems(Host, ModelSelectUi::CaseNumberRules(Host), WizRecValues(wiz ? *wiz : MyWizRec));
            });
        }
        // Decides what TearDownEngine frees. An engine inside another screen leaves the flag
        // alone, and the objects stay with the screen that made them.
        OwnsCalculation = true;
    }
    // The order from here on matters. Tagged texts need the widgets, the choice lists copy texts
    // from hidden labels, the units must be bound before they are reset, and the grids are filled
    // before the handlers are connected. ResetWizardPages comes last because it selects rows and
    // relies on those handlers.
    buildForm();
    buildChangeButtons();
    if (TXMLLan *l = lan()) {
        // The screen has no parent yet, so the shell is looked up through the window of the panel
        // it will go into. Without a panel the global shell serves. The menu stays null when
        // neither gives a shell.
        TFrmMainShell *shell = parent ? qobject_cast<TFrmMainShell *>(parent->window()) : FrmMainShell;
        l->ApplyTaggedTexts(Host, shell ? shell->PopupMenu1 : nullptr, {});
    }
    // Lets cboSpeedSideChange move the focus into a distance box. That handler still asks for the
    // conditions page to be the current one and for the screen to be visible.
    FocusAllowed = true;
    if (GolbalCtrl) {
        CurAreaProduct = GolbalCtrl->AreaProduct;
        CurAreaConnectionType = GolbalCtrl->AreaConnectionType;
        CurLanguage = GolbalCtrl->Language;
        CurDefaultLanguage = GolbalCtrl->DefaultLanguage;
    }
    CylinderModelTemplate.clear();
    BracketCode.clear();
    bindUnits();
    ResetInputUnits();
    for (int i = 0; i < 3; ++i) {
        // The entries' texts are kept in hidden tagged labels so that they take the same path as
        // the other captions. They have to be filled before they are copied here.
        cboApp->addItem(labAppCboString[i]->text());
        cboFriction->addItem(labFrictionCboString[i]->text());
    }
    // Each up to its unit box, then into its caption's room; the valve
    // choice up to the circuit picture.
    FitComboBox(cboApp, 108, {labTitleApp1, labTitleApp2});
    FitComboBox(cboFriction, 108, {Host->findChild<QLabel *>(QStringLiteral("labTitleFriction"))});
    FitComboBox(cboSolenoid, 190);
    for (QComboBox *c : {cboFriction, cboApp, cboSpeedRight, cboSpeedLeft}) {
        // The speed-controller position boxes get their entries later, from
        // FillSpeedPositionChoices, so an empty box is set to -1, Qt's index for no item.
        const QSignalBlocker b(c);
        c->setCurrentIndex(c->count() > 0 ? 0 : -1);
    }
    ArrangeModeControls();
    ApplyHiddenCaptions();
    FillCylinderGrid();
    FillSpeedConGrid();
    FillQuickGrid();
    FillValveChoices();
    wireHandlers();
    wireFileHandlers();
    EnableSaveAndPrint(false);
    ResetWizardPages();
}

void TModelSelectEngine::CheckCalculationLibrary()
{
    // A missing calculation library: the screen still opens, but nothing can
    // be calculated.
    if (OwnsCalculation && !(Workspace && Workspace->Available()) && GolbalCtrl && !GolbalCtrl->WebMode) {
        // An engine that runs inside another screen, or in web mode, gets neither the message nor
        // the lock, and CalcAvailable stays as it was.
        ShowMessageKey(QStringLiteral("ERRMSG999"), mtError);
        CalcAvailable = false;
    }
    UpdateInputGate();
}

void TModelSelectEngine::TearDownEngine()
{
    // The same condition as in bindUnits, which loads the saved choices: units fixed by a scheme
    // are neither loaded nor saved.
    if (TUnitManager *u = units(); u && GolbalCtrl && (GolbalCtrl->UnitFreedom || GolbalCtrl->DefaultSchemeID == 0))
        u->SaveUnitChoices(Host);
    if (OwnsCalculation) {
        // Undone in the reverse order of SetUpEngine. With the flag cleared, a second call frees
        // nothing again.
        Workspace.reset();
        FreeCalcWorkspace();
        OwnsCalculation = false;
    }
}

bool TModelSelectEngine::IsCharacteristicMode() const { return ScreenMode == 1; }

TFrmMainShell *TModelSelectEngine::shell() const { return mainShell(Host); }

// Enabled on the page, also while the form itself is disabled for a run.
bool TModelSelectEngine::isOn(const QWidget *w) const
{
    // A run disables Host before CaseFromControls reads the inputs. isEnabled() would then be
    // false for every box on the form: the tube lengths would be read as 0 and the picked models
    // would count as not chosen.
    return w->isEnabledTo(Host);
}

// ---------------------------------------------------------------------------
// The form
// ---------------------------------------------------------------------------

void TModelSelectEngine::buildForm()
{
    // The coordinates in the build functions are for a form of 1012 x 685, with pages of 1012 x
    // 600 above a flow bar of 85. The same sizes are given to the grow layouts below as the
    // starting point, so a change here has to be made there too.
    Host->resize(1012, 685);
    nbMain = new QStackedWidget(Host);
    nbMain->setObjectName(QStringLiteral("nbMain"));
    nbMain->setGeometry(0, 0, 1012, 685);
    auto *first = new QWidget;
    first->setObjectName(QStringLiteral("first"));
    PanShockABS = new QWidget;
    PanShockABS->setObjectName(QStringLiteral("PanShockABS"));
    nbMain->addWidget(first);
    nbMain->addWidget(PanShockABS);

    nbMainSecondTop = new QStackedWidget(first);
    nbMainSecondTop->setObjectName(QStringLiteral("nbMainSecondTop"));
    nbMainSecondTop->setGeometry(0, 0, 1012, 600);
    // The pages are reached by index through the pg constants, so their order in this list has to
    // agree with those values.
    const char *pageNames[] = {"Corcuit config", "Characteristic Calculation 1", "Characteristic Calculation 2",
                               "Selection1", "Selection2", "Selection3"};
    for (const char *n : pageNames) {
        auto *p = new QWidget;
        p->setObjectName(QLatin1String(n));
        nbMainSecondTop->addWidget(p);
    }
    buildCircuitPage(nbMainSecondTop->widget(pgCircuit));
    buildConditionsPage(nbMainSecondTop->widget(pgConditions));
    buildResultPage(nbMainSecondTop->widget(pgResult));
    buildCylinderPage(nbMainSecondTop->widget(pgCylSeries));
    buildValvePage(nbMainSecondTop->widget(pgValSeries));
    buildPipingPage(nbMainSecondTop->widget(pgPipSeries));

    PanMid = panel(first, "PanMid", QRect(0, 600, 1012, 85));
    nbMainSecondBottom = panel(PanMid, "nbMainSecondBottom", QRect(0, 0, 1012, 85));
    buildFlowBar(nbMainSecondBottom);
    pbInPut = new QProgressBar(first);
    pbInPut->setObjectName(QStringLiteral("pbInPut"));
    pbInPut->setGeometry(300, 570, 400, 18);
    pbInPut->hide();

    // Three texts for each of the three choice lists, with the tags 1070 to 1072, 1073 to 1075 and
    // 1076 to 1078. The object names count from 1, so index 0 becomes labAppCboString1.
    for (int i = 0; i < 3; ++i) {
        labAppCboString[i] = hiddenLabel(Host, "labAppCboString", 1070 + i);
        labAppCboString[i]->setObjectName(QStringLiteral("labAppCboString%1").arg(i + 1));
        labFrictionCboString[i] = hiddenLabel(Host, "labFrictionCboString", 1073 + i);
        labFrictionCboString[i]->setObjectName(QStringLiteral("labFrictionCboString%1").arg(i + 1));
        labSpeedCboString[i] = hiddenLabel(Host, "labSpeedCboString", 1076 + i);
        labSpeedCboString[i]->setObjectName(QStringLiteral("labSpeedCboString%1").arg(i + 1));
    }
    labQX = hiddenLabel(Host, "labQX", 1079);

    // The screen follows the work area: the circuit grids and the result
    // charts take the extra room, the flow bar and the buttons keep to the
    // bottom edge.
    if (TGrowLayout *g = TGrowLayout::Install(Host, QSize(1012, 685)))
        g->Grow(nbMain);
    if (TGrowLayout *g = TGrowLayout::Install(first, QSize(1012, 685))) {
        g->Grow(nbMainSecondTop);
        g->SetShares(PanMid, 0, 1, 1, 1);
        g->SetShares(pbInPut, 0.5, 1, 0.5, 1);
    }
    new TFlowBarRoom(PanMid, nbMainSecondTop);
    TGrowLayout::Fill(PanShockABS);
    if (TGrowLayout *g = TGrowLayout::Install(PanMid, QSize(1012, 85)))
        g->GrowWide(nbMainSecondBottom);
    for (int i = 0; i < nbMainSecondTop->count(); ++i) {
        TGrowLayout *g = TGrowLayout::Install(nbMainSecondTop->widget(i), QSize(1012, 600));
        if (!g)
            continue;
        // The buttons along the foot of a page are known by their place: those at y 560 fall under
        // this rule, while sbReverse at y 210 does not. A new button that should follow the bottom
        // edge has to start at 540 or lower down the page.
        g->SetSharesWhere([](QWidget *w) { return qobject_cast<TSkinButton *>(w) && w->y() >= 540; }, 0.5, 1, 0.5, 1);
        if (i == pgCircuit) {
            // The tables and the valve list share the width the circuit
            // panel leaves (fitCircuitPage places the panel).
            g->SetSharesOfRest(labCirTitleCyl, 0, 0, 0.5, 0);
            g->SetSharesOfRest(sgCylinder, 0, 0, 0.5, 0.34);
            g->SetSharesOfRest(labCirTitleSpeed, 0, 0.34, 0.5, 0.34);
            g->SetSharesOfRest(sgSpeedCon, 0, 0.34, 0.5, 0.67);
            g->SetSharesOfRest(labCirTitleQuick, 0, 0.67, 0.5, 0.67);
            g->SetSharesOfRest(sgQuick, 0, 0.67, 0.5, 1);
            g->SetSharesOfRest(labCirTitleSol, 0.5, 0, 1, 0);
            // The valve choice is placed by fitCircuitPage.
            g->SetSharesOfRest(sgSolenoid, 0.5, 0, 1, 0.5);
            g->SetSharesOfRest(sbReverse, 0.5, 0.5, 0.5, 0.5);
            // Kept because fitCircuitPage must tell this layout how much width the grown circuit
            // panel takes from the tables.
            m_circuitLayout = g;
        } else if (i == pgResult) {
            g->Grow(Host->findChild<QWidget *>(QStringLiteral("panResBody")));
        }
    }
    // The circuit and conditions pages grow their circuits in code
    // (fitCircuitPage, fitConditionsPage).
    m_circuitPage = nbMainSecondTop->widget(pgCircuit);
    m_circuitPage->installEventFilter(m_filter.get());
    m_conditionsPage = nbMainSecondTop->widget(pgConditions);
    m_conditionsPage->installEventFilter(m_filter.get());
}

void TModelSelectEngine::buildFlowBar(QWidget *parent)
{
    parent->setStyleSheet(QStringLiteral("#nbMainSecondBottom{background:#e8eef5;}"));
    static const char *images[] = {"imaSelectFlow1", "imaSelectFlow2", "imaSelectFlow3",
                                   "imaSelectFlow4", "imaSelectFlow5", "imaSelectFlow6"};
    static const char *labels[] = {"labSelectFlow1", "labSelectFlow2", "labSelectFlow3",
                                   "labSelectFlow4", "labSelectFlow5", "labSelectFlow6"};
    for (int i = 0; i < 6; ++i) {
        // Picture and caption share one rectangle. The steps are 140 px apart, so the sixth starts
        // at 12 + 5 * 140 = 712, and the connector lines start from it.
        const QRect r(12 + i * 140, 10, 132, 34);
        imaSelectFlow[size_t(i)] = label(parent, images[i], 0, r);
        labSelectFlow[size_t(i)] = label(parent, labels[i], 1001 + i, r);
        labSelectFlow[size_t(i)]->setAlignment(Qt::AlignCenter);
        // The caption lies over the picture, so without this it would take the clicks meant for
        // the step.
        labSelectFlow[size_t(i)]->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The step's caption is drawn on its picture.
        labSelectFlow[size_t(i)]->setProperty("Stacked", true);
    }
    // The option steps sit in a row below the results step, which the
    // connector lines join to each of them.
    pbArrow = new QWidget(parent);
    pbArrow->setObjectName(QStringLiteral("pbArrow"));
    pbArrow->setGeometry(parent->rect());
    pbArrow->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A see-through layer over the whole bar: it draws the connector lines.
    pbArrow->setProperty("Stacked", true);
    // pbArrow is a plain widget with no painting of its own: its paint events reach FilterEvent,
    // which calls pbArrowPaint.
    pbArrow->installEventFilter(m_filter.get());
    static const char *options[] = {"imaCushion", "imaCondesation", "imaChrst", "imaShock"};
    // Addresses of the members, so that one loop can make the four labels and store them. They
    // start 122 px apart from 518, and the last ends at 884 + 118 = 1002, just inside the 1012 px
    // bar.
    QLabel **targets[] = {&imaCushion, &imaCondesation, &imaChrst, &imaShock};
    for (int i = 0; i < 4; ++i) {
        *targets[i] = label(parent, options[i], 1007 + i, QRect(518 + i * 122, 60, 118, 20));
        (*targets[i])->setAlignment(Qt::AlignCenter);
        (*targets[i])->setStyleSheet(QStringLiteral("QLabel{border:1px solid #7890a8;background:white;}"));
    }
}

void TModelSelectEngine::pbArrowPaint()
{
    // Qt allows painting on a widget just during its paint event, so this has to be called from
    // FilterEvent's paint branch. To have the lines drawn again, call update() on pbArrow.
    QPainter p(pbArrow);
    p.setPen(QPen(QColor(0x78, 0x90, 0xa8), 1));
    const QLabel *step = imaSelectFlow[5];
    const int b = step->y() + step->height();
    const int x = step->x();
    // Offsets along the lower edge of the sixth step. As built, that edge is at y 10 + 34 = 44, so
    // the first line runs from (712 + 11, 44) to the top centre of imaCushion at (518 + 59, 60).
    const int from[] = {11, 30, 60, 79};
    const QLabel *to[] = {imaCushion, imaCondesation, imaChrst, imaShock};
    for (int i = 0; i < 4; ++i) {
        // Top centre, the half width rounded half to even.
        const int half = int(std::nearbyint(to[i]->width() / 2.0));
        p.drawLine(QPoint(x + from[i], b), QPoint(to[i]->x() + half, to[i]->y()));
    }
}

void TModelSelectEngine::buildCircuitPage(QWidget *page)
{
    // The cylinder table has the height of its six rows on two lines each
    // (their names wrap in some languages); the solenoid column the width
    // of its longest connection name.
    labCirTitleCyl = captionBar(page, "labCirTitleCyl", 1011, QRect(10, 8, 462, 20));
    sgCylinder = grid(page, "sgCylinder", 3, QRect(10, 30, 462, 200));
    labCirTitleSpeed = captionBar(page, "labCirTitleSpeed", 1012, QRect(10, 240, 462, 20));
    sgSpeedCon = grid(page, "sgSpeedCon", 2, QRect(10, 262, 462, 92));
    labCirTitleQuick = captionBar(page, "labCirTitleQuick", 1013, QRect(10, 364, 462, 20));
    sgQuick = grid(page, "sgQuick", 3, QRect(10, 386, 462, 114));

    labCirTitleSol = captionBar(page, "labCirTitleSol", 1014, QRect(480, 8, 190, 20));
    cboSolenoid = combo(page, "cboSolenoid", QRect(480, 30, 190, 24), false);
    sgSolenoid = grid(page, "sgSolenoid", 1, QRect(480, 58, 190, 146));
    sbReverse = skinButton(page, "sbReverse", 1015, QRect(480, 210, 190, 26));
    for (QTableWidget *g : {sgCylinder, sgSpeedCon, sgQuick, sgSolenoid})
        KeepCodeTableCellsWhole(g);

    // The size is kCircuitWidth by kCircuitPanelHeight, and fitCircuitPage starts from the same
    // 680 and 8. If the panel is moved or resized here, the function and the constants have to
    // follow.
    Panel78 = panel(page, "Panel78", QRect(680, 8, 326, 545));
    Panel78->setStyleSheet(QStringLiteral("#Panel78{background:white;border:1px solid #a0a8b0;}"));
    imaCSQ = label(Panel78, "imaCSQ", 0, QRect(0, 0, 326, 255));
    imaSOL = label(Panel78, "imaSOL", 0, QRect(0, 255, 326, 80));
    // Eight lines from 345 to 499, 22 px apart, the last ending at 517 in a panel of 545.
    // ShowCircuitPanel places them again by the same steps, in the order of its list.
    int y = 345;
    for (QLabel **l : {&labGenreal, &labDouble, &labSingle, &labUse, &labA, &labSide, &labSolenoid_Cir,
                       &labSolenoid1_Cir}) {
        *l = label(Panel78, "", 0, QRect(8, y, 310, 18));
        y += 22;
    }
    labGenreal->setObjectName(QStringLiteral("labGenreal"));
    labDouble->setObjectName(QStringLiteral("labDouble"));
    labSingle->setObjectName(QStringLiteral("labSingle"));
    labUse->setObjectName(QStringLiteral("labUse"));
    labA->setObjectName(QStringLiteral("labA"));
    labSide->setObjectName(QStringLiteral("labSide"));
    labSolenoid_Cir->setObjectName(QStringLiteral("labSolenoid_Cir"));
    labSolenoid1_Cir->setObjectName(QStringLiteral("labSolenoid1_Cir"));
    labSolenoid_Cir->setWordWrap(true);
    labSolenoid1_Cir->setWordWrap(true);

    sbCirNext = skinButton(page, "sbCirNext", 1016, QRect(380, 560, 120, 30));
    sbCirCancel = skinButton(page, "sbCirCancel", 1017, QRect(520, 560, 120, 30));
}

void TModelSelectEngine::buildConditionsPage(QWidget *page)
{
    // The circuit as chosen, on the left (placed in fitConditionsPage).
    auto *pic = panCircuitInput = panel(page, "panCircuitInput", QRect(10, 8, 326, 545));
    pic->setStyleSheet(QStringLiteral("#panCircuitInput{background:white;border:1px solid #a0a8b0;}"));
    imaCSQ_input = label(pic, "imaCSQ_input", 0, QRect(0, 0, 326, 255));
    imaSOL_input = label(pic, "imaSOL_input", 0, QRect(0, 255, 326, 80));
    int y = 345;
    for (QLabel **l : {&labGenreal_input, &labDouble_input, &labSingle_input, &labUse_input, &labA_input,
                       &labSide_input}) {
        *l = label(pic, "", 0, QRect(8, y, 310, 18));
        y += 22;
    }
    labGenreal_input->setObjectName(QStringLiteral("labGenreal_input"));
    labDouble_input->setObjectName(QStringLiteral("labDouble_input"));
    labSingle_input->setObjectName(QStringLiteral("labSingle_input"));
    labUse_input->setObjectName(QStringLiteral("labUse_input"));
    labA_input->setObjectName(QStringLiteral("labA_input"));
    labSide_input->setObjectName(QStringLiteral("labSide_input"));
    Label7 = label(pic, "Label7", 0, QRect(8, y, 310, 2));
    labSolenoid_input = label(pic, "labSolenoid_input", 0, QRect(8, y + 20, 310, 18));
    labSolenoid1_input = label(pic, "labSolenoid1_input", 0, QRect(8, y + 40, 310, 18));

    // The conditions, one row each: caption, input, unit.
    auto *in = panConditions = panel(page, "panConditions", QRect(344, 8, 340, 545));
    captionBar(in, "labConTitle", 1020, QRect(0, 0, 340, 20));
    const int cx = 0, ix = 170, ux = 280;
    int row = 26;
    // Rows 25 apart so that the two pictures below the rows fit the panel.
    auto next = [&](int h = 25) {
        // Gives the y of the row being placed and moves on, so after a call `row` already names
        // the next free place. Sixteen rows of 25 px take it from 26 to 426, and the joint panel
        // of 44 px to 470.
        const int r = row;
        row += h;
        return r;
    };
    // Makes the caption, the box and the unit button of one row. The box and the button go
    // straight into the members through the reference parameters; captionOut serves a caller that
    // has to show or hide the caption later.
    auto numeric = [&](const char *cap, int tag, const char *cname, const char *bname, QComboBox *&c,
                       TSpeedButtonEx *&b, QWidget *parent, int yy, QLabel **captionOut = nullptr) {
        QLabel *l = label(parent, "", tag, QRect(cx, yy + 3, ix - 4, 18));
        l->setObjectName(QLatin1String(cap));
        if (captionOut)
            *captionOut = l;
        c = combo(parent, cname, QRect(ix, yy, 104, 24));
        b = unitButton(parent, bname, QRect(ux, yy, 58, 24));
    };

    {
        // The two directions as wide as their texts, after the caption.
        auto *dir = panel(in, "panDirection", QRect(0, next(), 340, 24));
        auto *line = new QHBoxLayout(dir);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(4);
        QLabel *caption = label(dir, "labDirection", 1021, QRect(cx, 3, ix - 4, 18));
        caption->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
        line->addWidget(caption);
        rbPushL = new QRadioButton(dir);
        rbPushL->setObjectName(QStringLiteral("rbPushL"));
        SetTag(rbPushL, 1022);
        line->addWidget(rbPushL);
        rbPushR = new QRadioButton(dir);
        rbPushR->setObjectName(QStringLiteral("rbPushR"));
        SetTag(rbPushR, 1023);
        line->addWidget(rbPushR);
        auto *g = new QButtonGroup(in);
        g->addButton(rbPushL);
        g->addButton(rbPushR);
        rbPushL->setChecked(true);
    }
    numeric("labTitleStroke", 1024, "cboStorke", "sbStorke", cboStorke, sbStorke, in, next());
    // The stroke time row sits in a panel of its own, at y 0 inside it, because sbCirNextClick
    // hides it as a whole in characteristic mode.
    panStorkeInput = panel(in, "panStorkeInput", QRect(0, next(), 340, 24));
    numeric("labTitleStrokeTime", 1025, "cboStrokeTime", "sbStrokeTime", cboStrokeTime, sbStrokeTime,
            panStorkeInput, 0, &labTitleStrokeTime);
    numeric("labTitleSupply", 1026, "cboSupply", "sbSupply", cboSupply, sbSupply, in, next());
    numeric("labTitleAmbient", 1027, "cboAmbient", "sbAmbient", cboAmbient, sbAmbient, in, next());
    numeric("labTitleTotal", 1028, "cboTotal", "sbTotal", cboTotal, sbTotal, in, next());
    numeric("labTitleLeft", 1029, "cboLeft", "sbLeft", cboLeft, sbLeft, in, next());
    {
        const int yy = next();
        label(in, "labTitleSpeedRight", 1030, QRect(cx, yy + 3, ix - 4, 18));
        cboSpeedRight = combo(in, "cboSpeedRight", QRect(ix, yy, 168, 24), false);
    }
    numeric("labTitleSpeedRightD", 1031, "cboSpeedRightD", "sbSpeedRightD", cboSpeedRightD, sbSpeedRightD, in,
            next());
    {
        const int yy = next();
        label(in, "labTitleSpeedLeft", 1032, QRect(cx, yy + 3, ix - 4, 18));
        cboSpeedLeft = combo(in, "cboSpeedLeft", QRect(ix, yy, 168, 24), false);
    }
    numeric("labTitleSpeedLeftD", 1033, "cboSpeedLeftD", "sbSpeedLeftD", cboSpeedLeftD, sbSpeedLeftD, in, next());
    {
        const int yy = next();
        // Both captions have the same place. ArrangeModeControls shows one of them, depending on
        // the mode.
        labTitleApp1 = label(in, "labTitleApp1", 1034, QRect(cx, yy + 3, ix - 4, 18));
        labTitleApp2 = label(in, "labTitleApp2", 1035, QRect(cx, yy + 3, ix - 4, 18));
        cboApp = combo(in, "cboApp", QRect(ix, yy, 104, 24), false);
        Panel19 = panel(in, "Panel19", QRect(ux, yy, 58, 24));
        cboApp1 = combo(Panel19, "cboApp1", QRect(0, 0, 58, 24));
        // This button stays hidden but is still needed: its CurNum holds the number typed in
        // cboApp1, and CaseFromControls reads the quantity from the button, not from the box.
        sbApp1 = unitButton(in, "sbApp1", QRect(ux, yy, 10, 10));
        sbApp1->hide();
        panStokeTime = panel(in, "panStokeTime", QRect(ux, yy, 58, 24));
    }
    numeric("labTitleLoadmass", 1036, "cboLoadmass", "sbLoadmass", cboLoadmass, sbLoadmass, in, next());
    {
        const int yy = next();
        labTitleLoadForce = label(in, "labTitleLoadForce", 1037, QRect(cx, yy + 3, ix - 4, 18));
        labTitleLoadForce1 = label(in, "labTitleLoadForce1", 1038, QRect(cx, yy + 3, ix - 4, 18));
        // The first application is chosen: its caption alone, not both over each other.
        labTitleLoadForce1->hide();
        cboLoadForce = combo(in, "cboLoadForce", QRect(ix, yy, 104, 24));
        sbLoadForce = unitButton(in, "sbLoadForce", QRect(ux, yy, 58, 24));
    }
    numeric("labTitleMonting", 1039, "cboMonting", "sbMonting", cboMonting, sbMonting, in, next());
    {
        const int yy = next();
        label(in, "labTitleFriction", 1040, QRect(cx, yy + 3, ix - 4, 18));
        cboFriction = combo(in, "cboFriction", QRect(ix, yy, 104, 24), false);
        cboFrictionData = combo(in, "cboFrictionData", QRect(ux, yy, 58, 24));
        // Hidden like sbApp1, and needed for the same reason: it carries the number of
        // cboFrictionData.
        sbFrictionData = unitButton(in, "sbFrictionData", QRect(ux, yy, 10, 10));
        sbFrictionData->hide();
    }
    {
        const int yy = next(44);
        panJoinType = panel(in, "panJoinType", QRect(0, yy, 340, 44));
        // The caption above, the two choices as wide as their texts.
        auto *rows = new QGridLayout(panJoinType);
        rows->setHorizontalSpacing(2);
        rows->setVerticalSpacing(3);
        rows->addWidget(label(panJoinType, "labJoinType", 1041, QRect(cx, 3, 340, 18)), 0, 0, 1, 3);
        rows->setContentsMargins(0, 1, 0, 1);
        rbWhorl = new QRadioButton(panJoinType);
        rbWhorl->setObjectName(QStringLiteral("rbWhorl"));
        SetTag(rbWhorl, 1042);
        rbOptimal = new QRadioButton(panJoinType);
        rbOptimal->setObjectName(QStringLiteral("rbOptimal"));
        SetTag(rbOptimal, 1043);
        rows->addWidget(rbWhorl, 1, 0);
        rows->addWidget(rbOptimal, 1, 1);
        rows->setColumnStretch(2, 1);
        auto *g = new QButtonGroup(panJoinType);
        g->addButton(rbWhorl);
        g->addButton(rbOptimal);
        rbOptimal->setChecked(true);
    }
    labWeight = label(in, "labWeight", 0, QRect(0, next(18), 160, 18));
    // The call for labWeight has already moved `row` on by 18, so taking it off again puts both
    // texts on one line, at y 470.
    labSettingAngle = label(in, "labSettingAngle", 0, QRect(170, row - 18, 160, 18));
    // The two pictures get what is left of the panel: from 488 to 545, so 57 px. A row added above
    // makes them smaller, and a row too many leaves them no height at all.
    imaFriction = label(in, "imaFriction", 0, QRect(0, row, 160, in->height() - row));
    imaAngle = label(in, "imaAngle", 0, QRect(170, row, 160, in->height() - row));

    // Characteristic mode: the model of every part and the openings.
    panCharInput = panel(page, "panCharInput", QRect(692, 8, 314, 520));
    captionBar(panCharInput, "labCharTitle", 1044, QRect(0, 0, 314, 20));
    struct TModelRow
    {
        const char *Caption;
        int Tag;
        const char *Edit;
        const char *Button;
        QLineEdit **E;
        QToolButton **B;
    };
    // Each entry holds the addresses of the two members its row fills, so a new part needs just a
    // line here and its member pair. The parts stand in the same order in sbCylinderClick, where
    // the kind is the index.
    const TModelRow models[] = {
        {"labCharCylinder", 1045, "ediCylinder", "sbCylinder", &ediCylinder, &sbCylinder},
        {"labCharSolenoid", 1046, "ediSolenoid", "sbSolenoid", &ediSolenoid, &sbSolenoid},
        {"labCharManifold", 1047, "ediManifold", "sbManifold", &ediManifold, &sbManifold},
        {"labCharSilencer", 1048, "ediSilencer", "sbSilencer", &ediSilencer, &sbSilencer},
        {"labCharPipingR", 1049, "ediPipingR", "sbPipingR", &ediPipingR, &sbPipingR},
        {"labCharPipingL", 1050, "ediPipingL", "sbPipingL", &ediPipingL, &sbPipingL},
        {"labCharQuick", 1051, "ediQuick", "sbQuick", &ediQuick, &sbQuick},
        {"labCharSpeedConR", 1052, "ediSpeedConR", "sbSpeedConR", &ediSpeedConR, &sbSpeedConR},
        {"labCharSpeedConL", 1053, "ediSpeedConL", "sbSpeedConL", &ediSpeedConL, &sbSpeedConL},
    };
    // Nine models of 42 px lead from 26 to 404. The four opening rows then start at 408 and lie 26
    // px apart, and the last ends at 486 + 24 = 510 in a panel of 520.
    int my = 26;
    for (const TModelRow &m : models) {
        label(panCharInput, m.Caption, m.Tag, QRect(0, my, 314, 16));
        auto *e = new QLineEdit(panCharInput);
        e->setObjectName(QLatin1String(m.Edit));
        e->setReadOnly(true);
        e->setGeometry(0, my + 17, 250, 22);
        *m.E = e;
        auto *b = new QToolButton(panCharInput);
        b->setObjectName(QLatin1String(m.Button));
        b->setGeometry(254, my + 17, 60, 22);
        *m.B = b;
        my += 42;
    }
    my += 4;
    numeric("labOpeningSilencer", 1054, "cboOpeningSilencer", "sbOpeningSilencer", cboOpeningSilencer,
            sbOpeningSilencer, panCharInput, my);
    numeric("labOpeningQuick", 1055, "cboOpeningQuick", "sbOpeningQuick", cboOpeningQuick, sbOpeningQuick,
            panCharInput, my + 26);
    numeric("labOpeningSpeedConR", 1056, "cboOpeningSpeedConR", "sbOpeningSpeedConR", cboOpeningSpeedConR,
            sbOpeningSpeedConR, panCharInput, my + 52);
    numeric("labOpeningSpeedConL", 1057, "cboOpeningSpeedConL", "sbOpeningSpeedConL", cboOpeningSpeedConL,
            sbOpeningSpeedConL, panCharInput, my + 78);
    // The opening rows are narrower than the condition rows.
    for (QWidget *w : panCharInput->findChildren<QWidget *>()) {
        // The row helper puts the unit button at 280 with a width of 58, which would reach to 338
        // in a panel of 314. The opening rows are found by the start of their object names and
        // pulled in, so a new opening row has to keep to these names.
        if (w->objectName().startsWith(QLatin1String("labOpening")))
            w->setGeometry(w->x(), w->y(), 144, w->height());
        else if (w->objectName().startsWith(QLatin1String("cboOpening")))
            w->setGeometry(148, w->y(), 100, w->height());
        else if (w->objectName().startsWith(QLatin1String("sbOpening")))
            w->setGeometry(254, w->y(), 60, w->height());
    }

    sbConSelectNext = skinButton(page, "sbConSelectNext", 1016, QRect(250, 560, 120, 30));
    sbCalConNext = skinButton(page, "sbCalConNext", 1058, QRect(230, 560, 160, 30));
    // The characteristic calculation's Next in place of the selection's:
    // the mode shows one of them.
    sbCalConNext->setProperty("Stacked", true);
    sbCalConReturn = skinButton(page, "sbCalConReturn", 1059, QRect(400, 560, 120, 30));
    sbCalConCancle = skinButton(page, "sbCalConCancle", 1017, QRect(530, 560, 120, 30));
    sbCalCon1Cancle = skinButton(page, "sbCalCon1Cancle", 1017, QRect(530, 560, 120, 30));
}

void TModelSelectEngine::fitCircuitPage()
{
    using namespace CircuitDrawing;
    // As drawn, on a page of 1012 x 600, the circuit panel is 326 x 545 at
    // (680, 8), right of the tables and the valve list. The page's extra
    // height lengthens the panel; the pictures grow into it as far as half
    // the page's extra width allows, the panel widening to the left; the
    // tables and the valve list share the rest of the width.
    const QWidget *page = Panel78->parentWidget();
    // The extra size is held at 0 or above, so a page smaller than drawn leaves the panel at its
    // drawn size instead of shrinking it.
    const int dx = std::max(0, page->width() - 1012), dy = std::max(0, page->height() - 600);
    const double s = CircuitGrowth(kCircuitPanelHeight + dy, dx / 2);
    const int width = int(std::lround(kCircuitWidth * s));
    if (m_circuitLayout)
        m_circuitLayout->SetWidthTaken(width - kCircuitWidth);
    // The panel's right edge keeps its distance from the page's edge, and growth moves the left
    // edge. With 200 px of extra width and a panel grown to 400, x is 680 + 200 + 326 - 400 = 806
    // and the right edge is at 1206.
    Panel78->setGeometry(680 + dx + kCircuitWidth - width, 8, width, kCircuitPanelHeight + dy);
    ShowCircuitPanel(s, imaCSQ, m_circuit, imaSOL, m_valve,
                     {labGenreal, labDouble, labSingle, labUse, labA, labSide, labSolenoid_Cir, labSolenoid1_Cir});
    // The valve choice keeps the width it was given where the page has no
    // room to spare; on a wider page it widens to its longest choice, as far
    // as the valve list under it, and takes its place back after.
    if (dx == 0) {
        // A valid m_solenoidDrawn means that the valve choice has been widened and that its first
        // place and maximum width are remembered. Clearing the rectangle marks it as back in
        // place.
        if (m_solenoidDrawn.isValid()) {
            cboSolenoid->setMaximumWidth(m_solenoidDrawnMax);
            cboSolenoid->setGeometry(m_solenoidDrawn);
            m_solenoidDrawn = QRect();
        }
        return;
    }
    // Remembered just on the first widening. A further resize of a wide page would otherwise store
    // the widened box as the place to return to.
    if (!m_solenoidDrawn.isValid()) {
        m_solenoidDrawn = cboSolenoid->geometry();
        m_solenoidDrawnMax = cboSolenoid->maximumWidth();
    }
    int widest = 0;
    for (int i = 0; i < cboSolenoid->count(); ++i)
        widest = std::max(widest, cboSolenoid->fontMetrics().horizontalAdvance(cboSolenoid->itemText(i)));
    // At least the drawn width, more if the longest entry needs it, but no wider than the valve
    // list. A box drawn at 190 whose longest entry needs 260 over a list of 240 gets 240.
    const int choice =
        std::min(sgSolenoid->width(), std::max(m_solenoidDrawn.width(), ComboBoxWidthFor(cboSolenoid, widest)));
    // Raised before the geometry is set, because Qt cuts a widget's size to its maximum width.
    cboSolenoid->setMaximumWidth(std::max(choice, m_solenoidDrawnMax));
    cboSolenoid->setGeometry(sgSolenoid->x(), m_solenoidDrawn.y(), choice, m_solenoidDrawn.height());
}

void TModelSelectEngine::fitConditionsPage()
{
    using namespace CircuitDrawing;
    // As drawn, on a page of 1012 x 600 (685 where the flow bar is hidden),
    // the circuit panel is 326 x 545 at (10, 8), the condition and model
    // panels right of it. The page's extra height lengthens the panel; the
    // pictures grow into it as far as the page's extra width allows; the
    // panels right of it move over by the pictures' growth.
    // A screen that shows the panel elsewhere keeps it as drawn.
    double s = 1.0;
    if (const QWidget *page = m_conditionsPage; page && panCircuitInput->parentWidget() == page) {
        // The page is 85 px higher while the flow bar is hidden, and that height counts as drawn,
        // not as extra: at 685 px without the bar the panel stays at 545. isHidden() asks for the
        // bar's own state, so the answer also holds while the screen is not on display.
        const int height =
            kCircuitPanelHeight + std::max(0, page->height() - (PanMid->isHidden() ? 685 : 600));
        s = CircuitGrowth(height, page->width() - 1012);
        const int width = int(std::lround(kCircuitWidth * s));
        panCircuitInput->setGeometry(10, 8, width, height);
        // Both panels move by the growth alone. A circuit panel of 400 px has grown by 74, so the
        // conditions start at 418 instead of 344.
        panConditions->move(344 + width - kCircuitWidth, 8);
        panCharInput->move(692 + width - kCircuitWidth, 8);
    }
    ShowCircuitPanel(s, imaCSQ_input, m_circuitInput, imaSOL_input, m_valveInput,
                     {labGenreal_input, labDouble_input, labSingle_input, labUse_input, labA_input, labSide_input});
    // The characteristic mode leaves a wider gap above the valve's lines,
    // as far as the panel allows: below it they would not show.
    const int width = panCircuitInput->width();
    // The height left between labSide_input and the foot of the panel, less the 40 px step from
    // Label7 to the last line and that line's own height. As drawn this is 545 - 455 - 40 - 18 =
    // 32.
    const int room = panCircuitInput->height() - labSide_input->y() - 40 - labSolenoid1_input->height();
    // With a room of 32, the characteristic mode gets 32 instead of its 80, and the last line ends
    // exactly at the panel's foot. The gap does not fall below 20, which is what the selection
    // mode uses.
    const int below = std::min(IsCharacteristicMode() ? 80 : 20, std::max(20, room));
    Label7->setGeometry(8, labSide_input->y() + below, width - 16, 2);
    labSolenoid_input->setGeometry(8, Label7->y() + 20, width - 16, 18);
    labSolenoid1_input->setGeometry(8, Label7->y() + 40, width - 16, 18);
}

void TModelSelectEngine::wireHandlers()
{
    for (auto [b, kind] : {std::pair{sbCylinder, int(pkCylinder)}, std::pair{sbSolenoid, int(pkValve)},
                           std::pair{sbManifold, int(pkManifold)}, std::pair{sbSilencer, int(pkSilencer)},
                           std::pair{sbPipingR, int(pkTubeR)}, std::pair{sbPipingL, int(pkTubeL)},
                           std::pair{sbQuick, int(pkQuickExhaust)}, std::pair{sbSpeedConR, int(pkSpeedConR)},
                           std::pair{sbSpeedConL, int(pkSpeedConL)}}) {
        // All nine buttons call one handler, and the tag tells it which kind of part to pick.
        SetTag(b, kind);
        // The pointer is copied into the handler by the init capture. A reference to the loop's
        // own variable would be gone by the time of the click.
        QObject::connect(b, &QToolButton::clicked, Host, [this, b = b] { sbCylinderClick(b); });
    }
    sbManifold->hide();
    QObject::connect(sbCalConNext, &TSkinButton::clicked, Host, [this] { sbCalConNextClick(); });
    wireSeriesHandlers();
    wireResultHandlers();
    // The signal also comes when the user moves to another column of the same row. The row
    // handlers return at once when the row equals their member, so nothing is refilled then.
    QObject::connect(sgCylinder, &QTableWidget::currentCellChanged, Host,
            [this](int r, int, int, int) { sgCylinderSelectCell(r); });
    QObject::connect(sgSpeedCon, &QTableWidget::currentCellChanged, Host,
            [this](int r, int, int, int) { sgSpeedConSelectCell(r); });
    QObject::connect(sgQuick, &QTableWidget::currentCellChanged, Host,
            [this](int r, int, int, int) { sgQuickSelectCell(r); });
    QObject::connect(sgSolenoid, &QTableWidget::currentCellChanged, Host,
            [this](int r, int, int, int) { sgSolenoidSelectCell(r); });
    QObject::connect(cboSolenoid, &QComboBox::currentIndexChanged, Host, [this] { cboSolenoidChange(); });
    QObject::connect(sbReverse, &TSkinButton::clicked, Host, [this] { sbReverseClick(); });
    QObject::connect(sbCirNext, &TSkinButton::clicked, Host, [this] { sbCirNextClick(); });
    for (TSkinButton *b : {sbCirCancel, sbCalConCancle, sbCalCon1Cancle, sbCylCancel, sbValCancel, sbPipCancel,
                           sbCalCancel, sbCalCancel1})
        QObject::connect(b, &TSkinButton::clicked, Host, [this] { sbCirCancelClick(); });
    QObject::connect(sbCalConReturn, &TSkinButton::clicked, Host, [this] { sbCalConReturnClick(); });
    QObject::connect(rbPushL, &QRadioButton::clicked, Host, [this] { rbPushLClick(); });
    QObject::connect(rbPushR, &QRadioButton::clicked, Host, [this] { rbPushRClick(); });
    QObject::connect(rbWhorl, &QRadioButton::clicked, Host, [this] { rbWhorlClick(); });
    // Both buttons share the handler, which reads the state of rbWhorl and not which button was
    // pressed.
    QObject::connect(rbOptimal, &QRadioButton::clicked, Host, [this] { rbWhorlClick(); });
    QObject::connect(nbMainSecondTop, &QStackedWidget::currentChanged, Host, [this] { nbMainSecondTopPageChanged(); });

    // Numeric inputs: the value on every change, the range (and for the
    // lengths and distances the distance check) on leaving.
    for (QComboBox *c : {cboSupply, cboAmbient, cboStrokeTime, cboLoadForce, cboApp1, cboFrictionData, cboSpeedRightD,
                         cboSpeedLeftD, cboOpeningSilencer, cboOpeningQuick, cboOpeningSpeedConR, cboOpeningSpeedConL})
        QObject::connect(c, &QComboBox::currentTextChanged, Host, [this, c] { cboSupplyChange(c); });
    QObject::connect(cboStorke, &QComboBox::currentTextChanged, Host, [this] { cboStorkeChange(); });
    QObject::connect(cboLoadmass, &QComboBox::currentTextChanged, Host, [this] { cboLoadmassChange(); });
    QObject::connect(cboMonting, &QComboBox::currentTextChanged, Host, [this] { cboMontingChange(); });
    QObject::connect(cboTotal, &QComboBox::currentTextChanged, Host, [this] { cboTotalChange(true); });
    QObject::connect(cboLeft, &QComboBox::currentTextChanged, Host, [this] { cboTotalChange(false); });
    QObject::connect(cboSpeedRight, &QComboBox::currentIndexChanged, Host, [this] { cboSpeedSideChange(true); });
    QObject::connect(cboSpeedLeft, &QComboBox::currentIndexChanged, Host, [this] { cboSpeedSideChange(false); });
    QObject::connect(cboApp, &QComboBox::currentIndexChanged, Host, [this] { cboAppChange(); });
    QObject::connect(cboFriction, &QComboBox::currentIndexChanged, Host, [this] { cboFrictionChange(); });
    for (QComboBox *c : numericCombos()) {
        if (TUnitManager *u = units())
            u->InstallNumericKeyPress(c);
        // Sends the box's focus events through FilterEvent, which checks the range when the box is
        // left.
        c->installEventFilter(m_filter.get());
    }
    for (TSpeedButtonEx *b : {sbStorke, sbStrokeTime, sbSupply, sbAmbient, sbLoadForce, sbTotal, sbLeft,
                              sbSpeedRightD, sbSpeedLeftD, sbOpeningSilencer, sbOpeningQuick, sbOpeningSpeedConR,
                              sbOpeningSpeedConL})
        QObject::connect(b, &QToolButton::clicked, Host, [this, b] { sbStorkeClick(b); });
    // labWeight repeats the number with its unit, so its text has to be made again once the unit
    // has changed. The mounting angle below has such a label too.
    QObject::connect(sbLoadmass, &QToolButton::clicked, Host, [this] {
        sbStorkeClick(sbLoadmass);
        cboLoadmassChange();
    });
    QObject::connect(sbMonting, &QToolButton::clicked, Host, [this] {
        sbStorkeClick(sbMonting);
        cboMontingChange();
    });
}

bool TModelSelectEngine::FilterEvent(QObject *watched, QEvent *event)
{
    // Returning true ends the event here, so pbArrow gets no painting of its own. The other
    // branches return false, and the widgets go on to handle their events as usual.
    if (watched == pbArrow && event->type() == QEvent::Paint) {
        pbArrowPaint();
        return true;
    }
    if (event->type() == QEvent::Resize && watched == m_circuitPage) {
        fitCircuitPage();
        return false;
    }
    if (event->type() == QEvent::Resize && watched == m_conditionsPage) {
        fitConditionsPage();
        return false;
    }
    if (event->type() == QEvent::FocusOut) {
        auto *c = qobject_cast<QComboBox *>(watched);
        // The cast holds because Qt delivers a FocusOut event as a QFocusEvent. For a watched
        // object that is no combo box c is null, and the check is skipped.
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // A message box of the check itself takes the focus: no second check.
        // A check that puts the focus back on its own input is not checked
        // again by the input that loses it (two bad inputs would take turns).
        if (c && c->isEnabled() && !m_checking && reason != Qt::PopupFocusReason &&
            reason != Qt::ActiveWindowFocusReason) {
            m_checking = true;
            // The tube lengths and the controller distances depend on each other, so they go to
            // cboTotalExit, which checks the range and then compares the two. The other boxes need
            // just their own range.
            if (c == cboTotal || c == cboLeft || c == cboSpeedRightD || c == cboSpeedLeftD)
                cboTotalExit(c);
            else if (TUnitManager *u = units())
                u->CheckInputRange(c, Host, lan());
            m_checking = false;
        }
    }
    return false;
}

QList<QComboBox *> TModelSelectEngine::numericCombos() const
{
    // Runs parallel to inputButtons: the box at an index belongs to the button at the same index
    // there, and cboSupplyChange relies on it. A new input has to go into both lists at the same
    // place, or numbers land in the wrong button.
    return {cboStorke,      cboSupply,     cboAmbient,         cboLoadmass,     cboLoadForce,        cboMonting,
            cboApp1,        cboFrictionData, cboStrokeTime,    cboTotal,        cboLeft,             cboSpeedRightD,
            cboSpeedLeftD,  cboOpeningSilencer, cboOpeningQuick, cboOpeningSpeedConR, cboOpeningSpeedConL};
}

QList<TSpeedButtonEx *> TModelSelectEngine::inputButtons() const
{
    // Same order as numericCombos, one button for each box. The two hidden buttons sbApp1 and
    // sbFrictionData belong here too, because their boxes are read like the others.
    return {sbStorke,      sbSupply,      sbAmbient,         sbLoadmass,     sbLoadForce,        sbMonting,
            sbApp1,        sbFrictionData, sbStrokeTime,     sbTotal,        sbLeft,             sbSpeedRightD,
            sbSpeedLeftD,  sbOpeningSilencer, sbOpeningQuick, sbOpeningSpeedConR, sbOpeningSpeedConL};
}

void TModelSelectEngine::bindUnits()
{
    TUnitManager *u = units();
    TXMLLan *l = lan();
    if (!u || !GolbalCtrl)
        return;
    // Position in the unit scheme; 0: bound as it is.
    const int model = IsCharacteristicMode() ? 3 : 1;
    const TSchemeBinding inputs[] = {
        {100, cboStorke, sbStorke, model, 1},         {110, cboSupply, sbSupply, model, 2},
        {120, cboAmbient, sbAmbient, model, 3},       {130, cboLoadmass, sbLoadmass, model, 4},
        {140, cboLoadForce, sbLoadForce, model, 5},   {150, cboMonting, sbMonting, model, 6},
        {151, cboApp1, sbApp1, model, 7},             {152, cboFrictionData, sbFrictionData, model, 8},
        {160, cboStrokeTime, sbStrokeTime, model, 9}, {170, cboTotal, sbTotal, model, 10},
        {180, cboLeft, sbLeft, model, 11},            {190, cboSpeedRightD, sbSpeedRightD, model, 12},
        {200, cboSpeedLeftD, sbSpeedLeftD, model, 13}, {360, cboOpeningSilencer, sbOpeningSilencer, model, 0},
        {360, cboOpeningQuick, sbOpeningQuick, model, 0}, {360, cboOpeningSpeedConR, sbOpeningSpeedConR, model, 0},
        {360, cboOpeningSpeedConL, sbOpeningSpeedConL, model, 0},
    };
    // True when the user may change units. Otherwise the units come from the scheme, and
    // sbStorkeClick ignores the unit buttons.
    const bool free = GolbalCtrl->UnitFreedom || GolbalCtrl->DefaultSchemeID == 0;
    // The inputs are bound first because their result is handed on to the binding of the outputs.
    const bool schemeComplete = BindSchemeInputs(*u, *GolbalCtrl, free, inputs);
    const TSchemeBinding outputs[] = {
        {220, ediFullStrokeRes, sbFullStrokeRes, model, 15}, {230, ediStartRes, sbStartRes, model, 16},
        {235, ediForceRes, sbForceRes, model, 17},           {240, ediMeanRes, sbMeanRes, model, 18},
        {250, ediMaxRes, sbMaxRes, model, 19},               {260, ediVelocityRes, sbVelocityRes, model, 20},
        {270, ediAcceRes, sbAcceRes, model, 21},             {280, ediPressureRes, sbPressureRes, model, 22},
        {290, ediAirRes, sbAirRes, model, 23},               {300, ediRequiredRes, sbRequiredRes, model, 24}};
    BindSchemeOutputs(*u, *GolbalCtrl, l, free, schemeComplete, outputs);
    if (free) {
        // Saved choices can be loaded only onto buttons that are already bound. The captions of
        // the outputs are then written again to show the loaded units; those of the inputs follow
        // in ResetInputUnits, which SetUpEngine calls next.
        u->LoadUnitChoices(Host);
        for (const TSchemeBinding &b : outputs)
            u->ShowUnitCaption(b.Button, l);
    }
}

void TModelSelectEngine::ResetInputUnits()
{
    if (TUnitManager *u = units())
        for (TSpeedButtonEx *b : inputButtons())
            u->ResetButton(b, lan());
}

void TModelSelectEngine::ApplyHiddenCaptions()
{
    // The picker buttons all read "...".
    for (QToolButton *b : {sbCylinder, sbSolenoid, sbManifold, sbSilencer, sbPipingR, sbPipingL, sbSpeedConR,
                           sbSpeedConL, sbQuick})
        b->setText(QStringLiteral("..."));
}

// ---------------------------------------------------------------------------
// Frame
// ---------------------------------------------------------------------------

void TModelSelectEngine::HighlightFlowStep(int step)
{
    // A sheet set again would restyle the label for nothing.
    const auto restyle = [](QWidget *w, const QString &sheet) {
        if (w->styleSheet() != sheet)
            w->setStyleSheet(sheet);
    };
    // Steps count from 1, so step 2 lights the entry at index 1. A number outside 1 to 6 leaves
    // all six plain.
    for (int i = 0; i < 6; ++i) {
        const bool on = i + 1 == step;
        restyle(imaSelectFlow[size_t(i)], on ? QStringLiteral("QLabel{background:#2d5d8c;border:1px solid #1d3d5c;}")
                                             : QStringLiteral("QLabel{background:white;border:1px solid #7890a8;}"));
        restyle(labSelectFlow[size_t(i)], on ? QStringLiteral("QLabel{color:white;font-weight:bold;}")
                                             : QStringLiteral("QLabel{color:black;}"));
    }
}

void TModelSelectEngine::showTopPage(int page)
{
    nbMainSecondTop->setCurrentIndex(page);
}

void TModelSelectEngine::ResetWizardPages()
{
    nbMain->setCurrentIndex(0);
    showTopPage(pgCircuit);
    CylinderModelTemplate.clear();
    BracketCode.clear();
    LastSelectItem = TLastSelectItem{};
    LastSelectItem.CusionStyle = 1;
    if (!IsCharacteristicMode()) {
        sbToChrst->show();
        nbMainSecondBottom->show();
        PanMid->show();
        HighlightFlowStep(1);
    } else {
        sbToChrst->hide();
        nbMainSecondBottom->hide();
        // Hiding the bar also makes TFlowBarRoom hand its 85 px to the pages.
        PanMid->hide();
    }
    // With the codes emptied, the next sbCirNextClick finds that the circuit has changed and
    // prepares the conditions anew.
    Circuit = TCircuitStructure{};
    // Cylinder first, then speed controller, then quick exhaust: choosing one refills the grids
    // that depend on it, so the other order would lose the rows just set.
    setGridRow(sgCylinder, 2);
    setGridRow(sgSpeedCon, 2);
    setGridRow(sgQuick, 0);
    setGridRow(sgSolenoid, 0);
    // Set by hand because choosing row 0 does nothing when SolenoidRow is 0 already. A symbol
    // reversed to "10" would otherwise stay from the last case.
    ValveSymbol = QStringLiteral("1");
    DrawValveSymbol();
    // Called directly, since the page stack sends no signal when the circuit page was the current
    // one already, and the help context has to be set in that case too.
    nbMainSecondTopPageChanged();
}

void TModelSelectEngine::ResetSelectionRecord()
{
    ClearConditionLists();
    RenewWizRecStreams();
    // Every field the design file keeps is emptied but the connection type,
    // the absorber count and the work-file stem.
    TWizRec fresh;
    ResetWizRec(fresh);
    // Goes through the fields by name, so a field that is not among MyWizRecKeys keeps its value,
    // as does a key without a field entry. A new field that should be emptied has to be listed
    // there.
    for (const QString &name : MyWizRecKeys()) {
        if (name == QLatin1String("JOINTYPE") || name == QLatin1String("SHOCKABS_NUM") ||
            name == QLatin1String("WriteFileName"))
            continue;
        const TWizRecField *f = FindWizRecField(name);
        if (!f)
            continue;
        // The number of bytes to copy, by the field's type. A text takes one byte more than its
        // capacity, and a reference copies nothing, so the record keeps what it refers to.
        std::size_t size = 0;
        switch (f->Type) {
        case TWizFieldType::Integer: size = 4; break;
        case TWizFieldType::Double: size = 8; break;
        case TWizFieldType::Boolean: size = 1; break;
        case TWizFieldType::Text: size = f->Capacity + 1; break;
        case TWizFieldType::Reference: size = 0; break;
        }
        // Copied as bytes at the field's offset: the record is packed, so a field may lie at an
        // address where a typed pointer must not be used.
        std::memcpy(reinterpret_cast<char *>(&MyWizRec) + f->Offset,
                    reinterpret_cast<const char *>(&fresh) + f->Offset, size);
    }
    CalcResultRec = TCalcResultRec{};
    PickerPortTypes.fill(-1);
}

TCylinderCase TModelSelectEngine::CaseFromControls() const
{
    using C = TUnitCategory;
    TCylinderCase c;
    c.CylinderCode = Circuit.CylinderCode;
    c.ValveCode = Circuit.ValveCode;
    c.QuickCode = Circuit.QuickCode;
    c.SpeedConCode = Circuit.SpeedConCode;
    c.Manifold = ediManifold->text();
    c.CylinderTemplate = CylinderModelTemplate;
    c.BracketCode = BracketCode;
    // A model whose box is off is not chosen: the record keeps its own.
    auto model = [this](const QLineEdit *e) {
        // The edit's tag is the catalogue id of the model. It is set together with the text when a
        // model is picked and goes back to 0 when the edit is emptied for a new circuit.
        return isOn(e) ? TModelChoice{true, e->text(), GetTag(e)} : TModelChoice{};
    };
    c.Cylinder = model(ediCylinder);
    // The series belongs to the picked cylinder, so it is handed over just when that choice
    // counts.
    if (c.Cylinder.Chosen)
        c.CylinderSeries = CylinderSeriesCode;
    c.Valve = model(ediSolenoid);
    c.Silencer = model(ediSilencer);
    c.TubeR = model(ediPipingR);
    c.TubeL = model(ediPipingL);
    c.Quick = model(ediQuick);
    c.SpeedConR = model(ediSpeedConR);
    c.SpeedConL = model(ediSpeedConL);
    // An input that is off means none: 0.
    auto value = [this](const QWidget *box, const TSpeedButtonEx *button, C cat) {
        // A null box means that the value is read whatever the state of its input. Where a box is
        // given, being switched off turns the value into 0 and the button's number is not used.
        return box && !isOn(box) ? TQuantity{0, cat} : TQuantityBinder::Read(button, cat);
    };
    c.StrokeTime = value(nullptr, sbStrokeTime, C::Time);
    c.Stroke = value(nullptr, sbStorke, C::Length);
    c.Ambient = value(nullptr, sbAmbient, C::Temperature);
    c.Supply = value(nullptr, sbSupply, C::Pressure);
    c.LoadMass = value(nullptr, sbLoadmass, C::Mass);
    c.Mounting = value(nullptr, sbMonting, C::Angle);
    c.Friction = value(nullptr, sbFrictionData, C::Plain);
    c.LoadForce = value(sbLoadForce, sbLoadForce, C::Force);
    c.TubeLengthR = value(cboTotal, sbTotal, C::Length);
    c.TubeLengthL = value(cboLeft, sbLeft, C::Length);
    // Tied to the position box and not to the distance box. The distance box is also off for a
    // controller on the cylinder or at the valve, and at the valve its number, the full tube
    // length, still has to go into the case.
    c.SpeedConDistanceR = value(cboSpeedRight, sbSpeedRightD, C::Length);
    // SpeedPosition gives -1 when nothing is chosen, and the case then takes 0.
    c.SpeedConPositionR = isOn(cboSpeedRight) ? std::max(0, SpeedPosition(true)) : 0;
    c.SpeedConDistanceL = value(cboSpeedLeft, sbSpeedLeftD, C::Length);
    c.SpeedConPositionL = isOn(cboSpeedLeft) ? std::max(0, SpeedPosition(false)) : 0;
    c.OpeningSilencer = value(nullptr, sbOpeningSilencer, C::Plain);
    c.OpeningQuick = value(nullptr, sbOpeningQuick, C::Plain);
    c.OpeningSpeedConR = value(nullptr, sbOpeningSpeedConR, C::Plain);
    c.OpeningSpeedConL = value(nullptr, sbOpeningSpeedConL, C::Plain);
    // The characteristic mode has no input for the factor and passes 0.
    c.UseFactor = IsCharacteristicMode() ? TQuantity{0, C::Plain} : value(nullptr, sbApp1, C::Plain);
    c.Application = cboApp->currentIndex();
    c.FrictionKind = cboFriction->currentIndex();
    c.PushL = rbPushL->isChecked();
    return c;
}

void TModelSelectEngine::CopyConditionsToRecord()
{
    FillWizRec(CaseFromControls(), MyWizRec);
    // The work file's name comes from the control object and not from an input, so it is put in
    // here and not in CaseFromControls.
    if (GolbalCtrl)
        MyWizRec.WriteFileName.Set(GolbalCtrl->GetWorkFileName());
}

void TModelSelectEngine::ArrangeModeControls()
{
    struct TPair
    {
        QWidget *Select;
        QWidget *Charac;
    };
    // Each pair is the selection's control and the one that stands in its place in characteristic
    // mode. A control that differs by mode needs just an entry here.
    const TPair pairs[] = {{labTitleApp1, labTitleApp2}, {Panel19, panStokeTime},
                           {sbCalConCancle, sbCalCon1Cancle}, {sbCalCancel, sbCalCancel1},
                           {sbCalSave, sbCalSave1},       {sbCalPrint, sbCalPrint1}};
    for (const TPair &p : pairs) {
        // Both sides are hidden first, so that calling this again after a change of mode does not
        // leave the other mode's controls showing. The second control is then moved onto the place
        // of the first.
        p.Select->hide();
        p.Charac->hide();
        if (p.Charac != labTitleApp2)
            p.Charac->move(p.Select->pos());
    }
    // This caption takes over just the height and keeps its own x.
    labTitleApp2->move(labTitleApp2->x(), labTitleApp1->y());
    const bool charac = IsCharacteristicMode();
    for (const TPair &p : pairs)
        (charac ? p.Charac : p.Select)->show();
    panCharInput->setVisible(charac);
    // The gap above the valve's lines depends on the mode, so the page is fitted again.
    fitConditionsPage();
}

void TModelSelectEngine::nbMainSecondTopPageChanged()
{
    if (GolbalCtrl)
        GolbalCtrl->SetHelpContext(2, IsCharacteristicMode() ? 2 : 1, nbMainSecondTop->currentIndex(),
                                  nbResultInput ? nbResultInput->currentIndex() : 0);
}

void TModelSelectEngine::sbCirCancelClick()
{
    // The shock screen's moment dialog goes with the case.
    delete FrmMomentCal_Ver2;
    if (TFrmMainShell *shell = mainShell(Host)) {
        shell->nbMainShell->setCurrentIndex(0);
        shell->labMainSubTitle->setText(shell->labMainTitle->text());
    }
    if (GolbalCtrl)
        GolbalCtrl->SetHelpContext(1, 0, 0, 0);
    Host->close();
}

void TModelSelectEngine::rbPushLClick()
{
    // Set before drawing, because DrawCircuitPicture takes the arrow's direction from the record:
    // 1 points to the left, 0 to the right.
    MyWizRec.PUSH_PULL = 1;
    DrawCircuitPicture(CylinderRow, SpeedConRow, QuickRow);
}

void TModelSelectEngine::rbPushRClick()
{
    MyWizRec.PUSH_PULL = 0;
    DrawCircuitPicture(CylinderRow, SpeedConRow, QuickRow);
}

void TModelSelectEngine::SyncEditedInputs()
{
    TUnitManager *u = units();
    if (!u)
        return;
    // Tells whether the text shown is other than the button's number written in its current unit,
    // which means that the number has not followed the box. Without a current unit there is
    // nothing to compare with, and the answer is false.
    auto differs = [u](QComboBox *c, TSpeedButtonEx *b) {
        const TSinglePop *pop = u->CurrentUnit(b);
        return pop && c->currentText() != u->FormatValue(*pop, b->CurNum);
    };
    if (cboTotal->isEnabled() && differs(cboTotal, sbTotal))
        cboTotalChange(true);
    if (cboLeft->isEnabled() && differs(cboLeft, sbLeft))
        cboTotalChange(false);
    // The openings count just while their panel is shown, that is in characteristic mode.
    // isVisibleTo asks for that state even when the screen itself is not on display.
    if (panCharInput->isVisibleTo(Host))
        for (auto [c, b] : {std::pair{cboOpeningSilencer, sbOpeningSilencer}, std::pair{cboOpeningSpeedConL, sbOpeningSpeedConL},
                            std::pair{cboOpeningSpeedConR, sbOpeningSpeedConR}, std::pair{cboOpeningQuick, sbOpeningQuick}})
            if (c->isEnabled() && differs(c, b))
                cboSupplyChange(c);
}

// ---------------------------------------------------------------------------
// Circuit page
// ---------------------------------------------------------------------------

void TModelSelectEngine::setGridRow(QTableWidget *g, int row)
{
    // A row that the grid does not have is ignored, so the fixed rows asked for by
    // ResetWizardPages do no harm to a grid with fewer entries.
    if (row < 0 || row >= g->rowCount())
        return;
    if (g->currentRow() == row) {
        // Qt reports no change; the handler decides by the member row.
        if (g == sgCylinder)
            sgCylinderSelectCell(row);
        else if (g == sgSpeedCon)
            sgSpeedConSelectCell(row);
        else if (g == sgQuick)
            sgQuickSelectCell(row);
        else if (g == sgSolenoid)
            sgSolenoidSelectCell(row);
        return;
    }
    g->setCurrentCell(row, 0);
}

void TModelSelectEngine::FillCylinderGrid()
{
    CylinderCodes.clear();
    const QSignalBlocker b(sgCylinder);
    sgCylinder->setRowCount(6);
    for (int i = 0; i < 6; ++i) {
        // Without the control object the grid still gets its six rows, with empty texts and codes.
        const TCirCyl *e = GolbalCtrl ? &GolbalCtrl->CircuitPara.Cylinders[size_t(i)] : nullptr;
        CylinderCodes << (e ? e->CodeNumber : QString());
        setCell(sgCylinder, i, 0, e ? e->Name1 : QString());
        setCell(sgCylinder, i, 1, e ? e->Name2 : QString());
        setCell(sgCylinder, i, 2, e ? e->Name3 : QString());
    }
    // Gives the speed-controller grid a first row when the current one shows no text.
    if (cell(sgSpeedCon, sgSpeedCon->currentRow(), 0).isEmpty() && sgSpeedCon->rowCount() > 0)
        setGridRow(sgSpeedCon, 0);
}

void TModelSelectEngine::FillSpeedConGrid()
{
    SpeedConCodes.clear();
    if (CylinderRow < 0 || !GolbalCtrl)
        return;
    const QString cyl = CylinderCodes.value(CylinderRow);
    const QList<int> offered = CircuitRules::OfferedSpeedControllers(cyl);
    {
        const QSignalBlocker b(sgSpeedCon);
        clearCells(sgSpeedCon);
        auto &entries = GolbalCtrl->CircuitPara.SpeedControllers;
        // Marks in the shared circuit table which entries are on offer. Each fill writes every
        // flag, so none is left from the cylinder before.
        for (std::size_t i = 0; i < entries.size(); ++i)
            entries[i].Used = offered.contains(int(i));
        sgSpeedCon->setRowCount(int(offered.size()));
        int row = 0;
        for (int i : offered) {
            // The codes are kept row by row next to the grid, because a row number alone does not
            // name an entry: the rows show the offered entries, not the whole table.
            SpeedConCodes << entries[size_t(i)].CodeNumber;
            setCell(sgSpeedCon, row, 0, entries[size_t(i)].Name1);
            setCell(sgSpeedCon, row, 1, entries[size_t(i)].Name2);
            ++row;
        }
        // The rows changed under the grid: its current row is set below.
        sgSpeedCon->setCurrentCell(-1, -1);
    }
    // The row chosen before the cylinder changed is taken over if the same name still stands
    // there, and otherwise the first row is chosen. sgCylinderSelectCell notes the row and the
    // name before the refill.
    const bool keep = KeptSpeedConRow >= 0 && KeptSpeedConRow < sgSpeedCon->rowCount() &&
                      cell(sgSpeedCon, KeptSpeedConRow, 1) == KeptSpeedConName;
    const int row = keep ? KeptSpeedConRow : 0;
    // Same row as before: the handler would not run, the rest is refreshed
    // by the cylinder handler.
    const QSignalBlocker b(sgSpeedCon);
    sgSpeedCon->setCurrentCell(row, 0);
    if (row != SpeedConRow) {
        SpeedConRow = row;
        FillQuickGrid();
        DrawCircuitPicture(CylinderRow, SpeedConRow, QuickRow);
        UpdateCircuitLabels();
    }
}

void TModelSelectEngine::FillQuickGrid()
{
    if (SpeedConRow < 0 || !GolbalCtrl)
        return;
    const QString cyl = CylinderCodes.value(CylinderRow);
    const QString spd = SpeedConCodes.value(SpeedConRow);
    const bool charac = IsCharacteristicMode();
    const QList<int> offered = CircuitRules::OfferedQuickExhausts(cyl, spd, charac);
    auto &entries = GolbalCtrl->CircuitPara.QuickExhausts;
    QuickCodes.clear();
    {
        const QSignalBlocker b(sgQuick);
        clearCells(sgQuick);
        for (std::size_t i = 0; i < entries.size(); ++i)
            entries[i].Used = offered.contains(int(i));
        sgQuick->setRowCount(int(offered.size()));
        int row = 0;
        for (int i : offered) {
            const TCirQuickExh &e = entries[size_t(i)];
            // With C01 and S02 in characteristic mode the entries 0, 1 and 3 are offered, so grid
            // row 2 shows entry 3. QuickCodes leads from the row back to the right code.
            QuickCodes << e.CodeNumber;
            setCell(sgQuick, row, 0, e.Name1);
            // The characteristic mode shows two descriptions side by side. The selection mode
            // shows Name3 alone and leaves the last column empty, and UpdateCircuitLabels reads
            // the columns accordingly.
            setCell(sgQuick, row, 1, charac ? e.Name2 : e.Name3);
            setCell(sgQuick, row, 2, charac ? e.Name3 : QString());
            ++row;
        }
        sgQuick->setCurrentCell(-1, -1);
    }
    const bool keep = KeptQuickRow >= 0 && KeptQuickRow < sgQuick->rowCount() &&
                      cell(sgQuick, KeptQuickRow, 1) == KeptQuickName && cell(sgQuick, KeptQuickRow, 2) == KeptQuickName2;
    // -1 when nothing is offered. ReadCircuitStructure then stops before it takes a quick-exhaust
    // code.
    const int row = sgQuick->rowCount() == 0 ? -1 : keep ? KeptQuickRow : 0;
    const QSignalBlocker b(sgQuick);
    sgQuick->setCurrentCell(row, 0);
    QuickRow = row;
}

void TModelSelectEngine::FillValveChoices()
{
    {
        const QSignalBlocker b(cboSolenoid);
        cboSolenoid->clear();
        for (int r = 0; r < 4; ++r)
            cboSolenoid->addItem(GolbalCtrl ? GolbalCtrl->CircuitPara.Valves[size_t(r)][0].Name1 : QString());
        cboSolenoid->setCurrentIndex(0);
    }
    SolenoidCodes.clear();
    const QSignalBlocker b(sgSolenoid);
    sgSolenoid->setRowCount(5);
    // V01, V02, V03, V04, V05 sit in columns 0, 1, 2, 4, 5 of row 0.
    const int columns[] = {0, 1, 2, 4, 5};
    for (int i = 0; i < 5; ++i) {
        // These are the codes of family 0 alone, used to tell whether a row can be reversed. The
        // code that goes into the circuit comes from CurrentValveCode, which counts in the family
        // chosen in cboSolenoid.
        SolenoidCodes << CircuitRules::ValveCode(0, i);
        setCell(sgSolenoid, i, 0, GolbalCtrl ? GolbalCtrl->CircuitPara.Valves[0][size_t(columns[i])].Name2 : QString());
    }
}

void TModelSelectEngine::sgCylinderSelectCell(int row)
{
    // Ends calls that bring no change, and the -1 that Qt reports when a grid has no current row.
    // Callers that need a refresh on the same row have to do it themselves.
    if (row == CylinderRow || row < 0)
        return;
    CylinderRow = row;
    // Noted before the grids are refilled, since their texts are gone afterwards. The fills use
    // them to find the user's earlier choice again.
    KeptSpeedConRow = SpeedConRow;
    KeptSpeedConName = cell(sgSpeedCon, SpeedConRow, 1);
    KeptQuickRow = QuickRow;
    KeptQuickName = cell(sgQuick, QuickRow, 1);
    KeptQuickName2 = cell(sgQuick, QuickRow, 2);
    FillSpeedConGrid();
    // Follows FillSpeedConGrid, because the offer depends on the cylinder and on the speed
    // controller. It is needed even if the speed-controller row stayed the same, as the cylinder's
    // code has changed.
    FillQuickGrid();
    UpdateCircuitLabels();
    DrawCircuitPicture(CylinderRow, SpeedConRow, QuickRow);
}

void TModelSelectEngine::sgSpeedConSelectCell(int row)
{
    if (row == SpeedConRow || row < 0)
        return;
    SpeedConRow = row;
    // The quick-exhaust row can change with this refill, so it comes before the picture and the
    // labels, which both use that row.
    FillQuickGrid();
    DrawCircuitPicture(CylinderRow, SpeedConRow, QuickRow);
    UpdateCircuitLabels();
}

void TModelSelectEngine::sgQuickSelectCell(int row)
{
    if (row == QuickRow || row < 0)
        return;
    QuickRow = row;
    DrawCircuitPicture(CylinderRow, SpeedConRow, QuickRow);
    UpdateCircuitLabels();
}

void TModelSelectEngine::sgSolenoidSelectCell(int row)
{
    if (row == SolenoidRow || row < 0)
        return;
    SolenoidRow = row;
    sbReverse->setEnabled(CircuitRules::ValveReversible(SolenoidCodes.value(row)));
    // Choosing a row drops a reversal: row 0 gives the symbol "1", whose picture is SOL1, also
    // when "10" was shown before.
    ValveSymbol = QString::number(row + 1);
    DrawValveSymbol();
    UpdateCircuitLabels();
}

void TModelSelectEngine::cboSolenoidChange() { UpdateCircuitLabels(); }

void TModelSelectEngine::sbReverseClick()
{
    ValveSymbol = CircuitRules::ReversedValveSymbol(ValveSymbol, SolenoidRow);
    DrawValveSymbol();
}

void TModelSelectEngine::DrawCircuitPicture(int cylinderRow, int speedConRow, int quickRow)
{
    // The simple screen's drawing keeps the quick-exhaust model.
    if (!SimpleScreen)
        MyWizRec.LOD_QUICK.Clear();
    // A combination that has no drawing gives a null pixmap, and the picture shown last then stays
    // on both pages.
    const QPixmap p = CircuitDrawing::CircuitPicture(cylinderRow, speedConRow, quickRow, MyWizRec.PUSH_PULL != 0);
    if (p.isNull())
        return;
    // The pictures are kept at the size they are drawn in, and the fit functions scale from these
    // copies each time. Scaling the label's own picture would make it worse with every resize.
    m_circuit = m_circuitInput = p;
    fitCircuitPage();
    fitConditionsPage();
}

void TModelSelectEngine::DrawValveSymbol()
{
    const QPixmap p = CircuitDrawing::CircuitResource(QStringLiteral("SOL") + ValveSymbol);
    if (p.isNull())
        return;
    // Just the circuit page changes here. The conditions page receives the valve's picture on
    // Next, in CopyCircuitToConditionsPage.
    m_valve = p;
    fitCircuitPage();
}

void TModelSelectEngine::UpdateCircuitLabels()
{
    labGenreal->setText(cell(sgCylinder, CylinderRow, 0));
    labDouble->setText(cell(sgCylinder, CylinderRow, 1));
    labSingle->setText(cell(sgCylinder, CylinderRow, 2));
    // The second column describes how the speed controller is used; when it is empty the entry's
    // name is shown instead.
    const QString use = cell(sgSpeedCon, SpeedConRow, 1);
    labUse->setText(use.isEmpty() ? cell(sgSpeedCon, SpeedConRow, 0) : use);
    labSolenoid_Cir->setText(cboSolenoid->currentText());
    // The wrapping works from the label itself, so the caption has to be set before it and is then
    // replaced by its broken lines.
    labSolenoid_Cir->setText(WrapLabelCaption(labSolenoid_Cir));
    labSolenoid1_Cir->setText(cell(sgSolenoid, SolenoidRow, 0));
    labSolenoid1_Cir->setText(WrapLabelCaption(labSolenoid1_Cir));
    if (!IsCharacteristicMode()) {
        labA->setText(cell(sgQuick, QuickRow, 0));
        labSide->setText(cell(sgQuick, QuickRow, 1));
        // A text in labSide means that a quick exhaust is chosen. The selection mode then shows
        // "QX" above it, and the characteristic mode the entry's own description.
        if (!labSide->text().isEmpty())
            labA->setText(QStringLiteral("QX"));
    } else {
        labA->setText(cell(sgQuick, QuickRow, 0));
        labSide->setText(cell(sgQuick, QuickRow, 2));
        if (!labSide->text().isEmpty())
            labA->setText(cell(sgQuick, QuickRow, 1));
    }
}

QString TModelSelectEngine::CurrentValveCode() const
{
    return CircuitRules::ValveCode(cboSolenoid->currentIndex(), SolenoidRow);
}

void TModelSelectEngine::ReadCircuitStructure(TCircuitStructure &c) const
{
    // Fills the structure step by step and stops at the first grid without a valid row. The codes
    // not reached keep what the caller had in them, so after a stop the structure can mix new and
    // old codes.
    if (CylinderRow < 0 || CylinderRow >= CylinderCodes.size())
        return;
    c.CylinderCode = CylinderCodes[CylinderRow];
    if (QuickRow < 0 || QuickRow >= QuickCodes.size())
        return;
    c.QuickCode = QuickCodes[QuickRow];
    if (SpeedConRow < 0 || SpeedConRow >= SpeedConCodes.size())
        return;
    c.SpeedConCode = SpeedConCodes[SpeedConRow];
    c.ValveCode = CurrentValveCode();
}

void TModelSelectEngine::sbCirNextClick()
{
    // The codes before and after are compared so that going back and on again without a change
    // keeps the conditions already entered. Any changed code resets them.
    const TCircuitStructure before = Circuit;
    ReadCircuitStructure(Circuit);
    if (before.CylinderCode != Circuit.CylinderCode || before.ValveCode != Circuit.ValveCode ||
        before.QuickCode != Circuit.QuickCode || before.SpeedConCode != Circuit.SpeedConCode)
        PrepareConditionsForCircuit();
    CopyCircuitToConditionsPage();
    const bool charac = IsCharacteristicMode();
    // These belong to the selection alone. The casts are needed because the list must have one
    // pointer type.
    for (QWidget *w : {static_cast<QWidget *>(cboApp1), static_cast<QWidget *>(sbConSelectNext),
                       static_cast<QWidget *>(labTitleStrokeTime), static_cast<QWidget *>(cboStrokeTime),
                       static_cast<QWidget *>(sbStrokeTime), static_cast<QWidget *>(panJoinType),
                       static_cast<QWidget *>(panStorkeInput)})
        w->setVisible(!charac);
    sbCalConNext->setVisible(charac);
    panCharInput->setVisible(charac);
    if (!charac) {
        // Taken from the buttons as they stand, since the default choice is made by setChecked,
        // which runs no click handler and so writes nothing to the record.
        MyWizRec.JOINTYPE = rbWhorl->isChecked() ? 1 : 2;
        HighlightFlowStep(2);
    }
    showTopPage(pgConditions);
}

int TModelSelectEngine::SpeedPosition(bool right) const
{
    const QComboBox *c = right ? cboSpeedRight : cboSpeedLeft;
    // The count tells which of the two lists the box holds, so the entries must be complete before
    // this is asked. It is -1 while nothing is chosen.
    return CircuitRules::StoredSpeedPosition(c->currentIndex(), c->count());
}

void TModelSelectEngine::FillSpeedPositionChoices()
{
    const int keptR = cboSpeedRight->currentIndex();
    const int keptL = cboSpeedLeft->currentIndex();
    const bool lack = CircuitRules::SpeedPositionsLackCylinder(Circuit.CylinderCode, Circuit.SpeedConCode,
                                                               Circuit.QuickCode);
    for (QComboBox *c : {cboSpeedRight, cboSpeedLeft}) {
        const QSignalBlocker b(c);
        c->clear();
        // The texts stand in the order cylinder, intermediate, valve. Four circuits have no place
        // on the cylinder, so their list starts at the second text.
        for (int i = lack ? 1 : 0; i < 3; ++i)
            c->addItem(labSpeedCboString[i]->text());
        // Both boxes are switched on here, whatever the circuit. PrepareConditionsForCircuit
        // switches off the side that has no controller afterwards.
        c->setEnabled(true);
    }
    for (auto [c, kept, right] : {std::tuple{cboSpeedRight, keptR, true}, std::tuple{cboSpeedLeft, keptL, false}}) {
        {
            const QSignalBlocker b(c);
            // No earlier choice becomes the first entry. An index of 2 has no place in a list of
            // two, and then nothing is chosen.
            const int index = kept < 0 ? 0 : kept;
            c->setCurrentIndex(index < c->count() ? index : -1);
        }
        // The signals were blocked while the list changed, so the distance box is brought in line
        // by calling the handler directly.
        cboSpeedSideChange(right);
    }
}

void TModelSelectEngine::setEnabledInput(QWidget *control, bool enabled, bool clear)
{
    if (GolbalCtrl)
        GolbalCtrl->SetControlEnabled(control, enabled, clear, Host);
    else
        control->setEnabled(enabled);
}

void TModelSelectEngine::PrepareConditionsForCircuit()
{
    const QString c = Circuit.CylinderCode, s = Circuit.SpeedConCode, k = Circuit.QuickCode;
    const bool charac = IsCharacteristicMode();
    rbPushL->setChecked(true);
    // setChecked sends no click, so the handler of rbPushL does not run and the record has to be
    // set here.
    MyWizRec.PUSH_PULL = 1;
    if (charac) {
        // The first tube and the first speed controller picked for a new circuit go to both sides;
        // ApplyPickedModel clears each flag after that pick.
        SameTubeBothSides = true;
        SameSpeedControllerBothSides = true;
        CylinderModelTemplate.clear();
        for (QLineEdit *e : {ediCylinder, ediSolenoid, ediManifold, ediSilencer, ediPipingR, ediPipingL, ediQuick,
                             ediSpeedConR, ediSpeedConL}) {
            SetTag(e, 0);
            e->clear();
        }
    }
    const CircuitRules::TCircuitInputs in = CircuitRules::InputsForCircuit(c, s, k);
    // Each input is set once for the circuit; "kept" inputs keep their text
    // while disabled.
    auto side = [&](QComboBox *len, bool on) {
        // A length box that is already on is left alone, so its text is not touched. A side
        // without a tube is switched off and its box cleared.
        if (on && !len->isEnabled())
            setEnabledInput(len, true, false);
        else if (!on)
            setEnabledInput(len, false, true);
    };
    side(cboTotal, in.PipingRight);
    side(cboLeft, in.PipingLeft);
    FillSpeedPositionChoices();
    auto model = [&](QLineEdit *e, QToolButton *b, bool on) {
        // In selection mode all model edits are off, because the models are not named by the user
        // there.
        if (!charac)
            on = false;
        // An edit that is switched off is also cleared, so that no model from the circuit before
        // remains in it.
        setEnabledInput(e, on, !on);
        b->setEnabled(on);
    };
    model(ediCylinder, sbCylinder, true);
    model(ediSolenoid, sbSolenoid, true);
    // The manifold follows the valve; the user never names it.
    model(ediManifold, sbManifold, false);
    model(ediSilencer, sbSilencer, true);
    model(ediPipingR, sbPipingR, in.PipingRight);
    model(ediPipingL, sbPipingL, in.PipingLeft);
    model(ediQuick, sbQuick, in.Quick);
    model(ediSpeedConR, sbSpeedConR, in.SpeedConRight);
    model(ediSpeedConL, sbSpeedConL, in.SpeedConLeft);
    // The silencer's opening stays off until a silencer with an adjustable opening is picked,
    // which ApplyPickedModel finds out.
    setEnabledInput(cboOpeningSilencer, false, false);
    auto opening = [&](QComboBox *o, bool on) {
        if (on && !o->isEnabled())
            setEnabledInput(o, true, false);
        else if (!on)
            setEnabledInput(o, false, false);
    };
    opening(cboOpeningQuick, in.QuickOpening);
    opening(cboOpeningSpeedConR, in.SpeedConRight);
    opening(cboOpeningSpeedConL, in.SpeedConLeft);
    // Has to come after FillSpeedPositionChoices, which switches both position boxes on. The
    // distance is switched off along with the position.
    if (!in.SpeedConRight) {
        setEnabledInput(cboSpeedRight, false, true);
        setEnabledInput(cboSpeedRightD, false, true);
    }
    if (!in.SpeedConLeft) {
        setEnabledInput(cboSpeedLeft, false, true);
        setEnabledInput(cboSpeedLeftD, false, true);
    }
    // The handlers are called directly because a box whose text did not change sends no signal,
    // while its number, captions and pictures must still fit the new circuit.
    cboAppChange();
    cboSupplyChange(cboApp1);
    cboLoadmassChange();
    cboFrictionChange();
    cboSupplyChange(cboFrictionData);
    cboMontingChange();
    // Last, to bring in the lengths and openings whose boxes still show another value than their
    // buttons hold.
    SyncEditedInputs();
}

// ---------------------------------------------------------------------------
// Conditions page
// ---------------------------------------------------------------------------

void TModelSelectEngine::CopyCircuitToConditionsPage()
{
    labSolenoid_input->setText(labSolenoid_Cir->text());
    labSolenoid1_input->setText(labSolenoid1_Cir->text());
    labSingle_input->setText(labSingle->text());
    labDouble_input->setText(labDouble->text());
    labGenreal_input->setText(labGenreal->text());
    labUse_input->setText(labUse->text());
    labA_input->setText(labA->text());
    labSide_input->setText(labSide->text());
    m_circuitInput = m_circuit;
    m_valveInput = m_valve;
    fitConditionsPage();
}

void TModelSelectEngine::cboSupplyChange(QWidget *sender)
{
    // The box's own unit button is known here: the binder reads the text
    // straight into it.
    const qsizetype i = numericCombos().indexOf(qobject_cast<QComboBox *>(sender));
    // A sender that is not among the numeric boxes gives -1 and is ignored.
    if (i >= 0)
        TQuantityBinder(units()).ReadText(sender, inputButtons().at(i));
}

void TModelSelectEngine::cboStorkeChange()
{
    cboSupplyChange(cboStorke);
    // The model name is made from the template each time, since the name shown has its "[]"
    // already replaced by the last stroke. With the box empty the name keeps its last stroke.
    if (!cboStorke->currentText().isEmpty() && !CylinderModelTemplate.isEmpty())
        ediCylinder->setText(FillModelTemplate(CylinderModelTemplate, QStringLiteral("[]"), FloatToStr(sbStorke->CurNum)));
}

void TModelSelectEngine::cboLoadmassChange()
{
    cboSupplyChange(cboLoadmass);
    labWeight->setText(cboLoadmass->currentText() + QLatin1Char(' ') + sbLoadmass->text());
}

void TModelSelectEngine::cboMontingChange()
{
    cboSupplyChange(cboMonting);
    // The picture is chosen by the angle rounded to a whole number, so 29.6 shows the picture for
    // 30. The number itself is not changed.
    if (GolbalCtrl)
        GolbalCtrl->LoadMountingAnglePicture(imaAngle, std::round(sbMonting->CurNum));
    FitPicture(imaAngle);
    labSettingAngle->setText(cboMonting->currentText() + QLatin1Char(' ') + sbMonting->text());
}

void TModelSelectEngine::cboTotalChange(bool right)
{
    QComboBox *len = right ? cboTotal : cboLeft;
    TSpeedButtonEx *lenB = right ? sbTotal : sbLeft;
    cboSupplyChange(len);
    // Position 2 is at the valve, the far end of the tube, so the distance equals the tube length
    // and follows it. At the other positions the distance is independent of the length.
    if (SpeedPosition(right) != 2)
        return;
    QComboBox *dist = right ? cboSpeedRightD : cboSpeedLeftD;
    TSpeedButtonEx *distB = right ? sbSpeedRightD : sbSpeedLeftD;
    // The number is copied unrounded; the text below is written from it in the distance's own
    // unit, which can differ from that of the length.
    distB->CurNum = lenB->CurNum;
    if (TUnitManager *u = units(); u && u->CurrentUnit(distB)) {
        // The box's change handler would read the formatted text back and replace the exact number
        // by the rounded one.
        const QSignalBlocker b(dist);
        SetControlText(dist, u->FormatValue(*u->CurrentUnit(distB), distB->CurNum));
    }
}

void TModelSelectEngine::cboSpeedSideChange(bool right)
{
    QComboBox *dist = right ? cboSpeedRightD : cboSpeedLeftD;
    TSpeedButtonEx *distB = right ? sbSpeedRightD : sbSpeedLeftD;
    TSpeedButtonEx *lenB = right ? sbTotal : sbLeft;
    // On the cylinder the distance is 0 and at the valve the tube length, and in both cases the
    // box is locked. Just the intermediate position lets the user type it.
    switch (SpeedPosition(right)) {
    case 0:
        SetControlText(dist, QStringLiteral("0"));
        setEnabledInput(dist, false, false);
        break;
    case 1:
        setEnabledInput(dist, true, false);
        // The focus moves when the user chooses the position on the page, but not while the lists
        // are being filled from the circuit page.
        if (FocusAllowed && nbMainSecondTop->currentIndex() == pgConditions && isVisible())
            dist->setFocus();
        break;
    case 2:
        distB->CurNum = lenB->CurNum;
        if (TUnitManager *u = units(); u && u->CurrentUnit(distB))
            SetControlText(dist, u->FormatValue(*u->CurrentUnit(distB), distB->CurNum));
        setEnabledInput(dist, false, false);
        break;
    // Nothing is chosen, as on a side that was cleared: the box keeps its text and its state.
    default:
        break;
    }
    // Reads the box into its button once for all cases, so the number also fits a "0" that was set
    // without a signal.
    cboSupplyChange(dist);
}

void TModelSelectEngine::cboAppChange()
{
    labTitleLoadForce->hide();
    labTitleLoadForce1->hide();
    labTitleLoadForce1->move(labTitleLoadForce->pos());
    // Text and number are noted before the box is switched on and written again. The change
    // handler can read the shown text meanwhile, which may be rounded, so the exact number is put
    // back after it.
    const QString text = cboLoadForce->currentText();
    const double base = sbLoadForce->CurNum;
    setEnabledInput(cboLoadForce, true, false);
    SetControlText(cboLoadForce, text.isEmpty() ? QStringLiteral("0") : text);
    sbLoadForce->CurNum = base;
    // Keeps the index changes below from running the change handler; the single read at the end
    // takes the final entry.
    const QSignalBlocker b(cboApp1);
    switch (cboApp->currentIndex()) {
    case 0:
        // The first application starts from the second entry of the factor list and the others
        // from the first. A list too short for that is left without a choice.
        cboApp1->setCurrentIndex(cboApp1->count() > 1 ? 1 : -1);
        labTitleLoadForce->show();
        // The first application takes no load force, so the box is cleared and locked.
        setEnabledInput(cboLoadForce, false, true);
        break;
    case 1:
        cboApp1->setCurrentIndex(cboApp1->count() > 0 ? 0 : -1);
        labTitleLoadForce1->show();
        break;
    default:
        cboApp1->setCurrentIndex(cboApp1->count() > 0 ? 0 : -1);
        labTitleLoadForce->show();
        break;
    }
    cboSupplyChange(cboApp1);
}

void TModelSelectEngine::cboFrictionChange()
{
    // Kept for the same reason as in cboAppChange: writing the text again must not cost the exact
    // number.
    const QString text = cboFrictionData->currentText();
    const double base = sbFrictionData->CurNum;
    const int index = cboFriction->currentIndex();
    if (GolbalCtrl)
        GolbalCtrl->LoadFrictionPicture(index, imaFriction);
    FitPicture(imaFriction);
    // The first friction kind has a fixed value, so its box is locked; the others let the user
    // type one.
    setEnabledInput(cboFrictionData, index != 0, false);
    {
        const QSignalBlocker b(cboFrictionData);
        SetControlText(cboFrictionData, text);
        sbFrictionData->CurNum = base;
        // The list of values runs parallel to the friction kinds, so kind 1 takes the entry at
        // index 1. A kind without an entry keeps the text that was there.
        if (index >= 0 && index < cboFrictionData->count())
            cboFrictionData->setCurrentIndex(index);
    }
    cboSupplyChange(cboFrictionData);
}

void TModelSelectEngine::rbWhorlClick() { MyWizRec.JOINTYPE = rbWhorl->isChecked() ? 1 : 2; }

void TModelSelectEngine::cboTotalExit(QComboBox *left)
{
    if (TUnitManager *u = units())
        u->CheckInputRange(left, Host, lan());
    auto check = [&](bool right) {
        // Just the intermediate position has a distance of its own to compare; at the two ends it
        // is set by the program.
        if (SpeedPosition(right) != 1)
            return;
        QComboBox *dist = right ? cboSpeedRightD : cboSpeedLeftD;
        QComboBox *len = right ? cboTotal : cboLeft;
        // Compared by the buttons' numbers, not by the texts, which can be in different units. A
        // distance equal to the tube length is refused as well, since that place is the valve's
        // position.
        const bool tooFar = (right ? sbSpeedRightD : sbSpeedLeftD)->CurNum >= (right ? sbTotal : sbLeft)->CurNum;
        if (!tooFar)
            return;
        // `left` is the box that the focus has just left, not a side. Leaving the distance or
        // leaving the length gives a different message, but the focus goes to the distance both
        // times.
        if (left == dist) {
            ShowMessageKey(QStringLiteral("MSG0039"));
            dist->setFocus();
        }
        if (left == len) {
            ShowMessageKey(QStringLiteral("MSG0046"));
            dist->setFocus();
        }
    };
    // Both sides are looked at, and a message comes only from the side that the box belongs to.
    // The focus change made here does not start another check, because FilterEvent holds
    // m_checking meanwhile.
    check(true);
    check(false);
}

void TModelSelectEngine::sbStorkeClick(TSpeedButtonEx *button)
{
    if (!GolbalCtrl || !(GolbalCtrl->UnitFreedom || GolbalCtrl->DefaultSchemeID == 0))
        return;
    if (TUnitManager *u = units())
        u->NextUnit(button, lan());
}

void TModelSelectEngine::sbCalConReturnClick()
{
    if (!IsCharacteristicMode())
        HighlightFlowStep(1);
    showTopPage(pgCircuit);
}

QString TModelSelectEngine::CheckInputs(QWidget **control) const
{
    TUnitManager *u = units();
    const QWidget *page = nbMainSecondTop->widget(pgConditions);
    for (QComboBox *c : numericCombos()) {
        // Asked relative to the page, so the answer is the same while another page is showing or
        // the form is disabled. A box that is off or hidden in this circuit is not checked.
        if (!c->isEnabledTo(page) || !c->isVisibleTo(page))
            continue;
        if (c->parentWidget() == panCharInput && !IsCharacteristicMode())
            continue;
        double x = 0;
        // Asks for a refusal without showing a message, which is left to ReportBadInput. Without a
        // unit manager there are no ranges, and a readable number is enough.
        const bool bad = u ? !u->InputRefusal(c, Host, lan()).isEmpty() : !TryStrToFloatTyped(c->currentText(), x);
        if (bad) {
            if (control)
                *control = c;
            return QStringLiteral("MSG0017");
        }
    }
    // Follows the range checks, so both numbers are known to be good when they are compared. The
    // right side comes first, and the first finding ends the check.
    for (bool right : {true, false}) {
        QComboBox *pos = right ? cboSpeedRight : cboSpeedLeft;
        if (!pos->isEnabled() || SpeedPosition(right) != 1)
            continue;
        // The same rule as in cboTotalExit, repeated here because Next can be pressed after a
        // message was closed without a correction.
        if ((right ? sbSpeedRightD : sbSpeedLeftD)->CurNum >= (right ? sbTotal : sbLeft)->CurNum) {
            if (control)
                *control = right ? cboSpeedRightD : cboSpeedLeftD;
            return QStringLiteral("MSG0039");
        }
    }
    return {};
}

QString TModelSelectEngine::CheckHumidityInputs() const
{
    TUnitManager *u = units();
    const std::pair<QComboBox *, TSpeedButtonEx *> inputs[] = {{cboAbsolute, sbAbsolute}, {cboRelative, sbRelative},
                                                               {cboAtmospheric, sbAtmospheric},
                                                               {cboPressureDew, sbPressureDew}, {cboPressure, sbPressure}};
    // Just the boxes shown on this page count, as the kind of calculation decides which of them
    // are needed.
    const QWidget *page = nbResultInput->widget(2);
    for (auto [c, b] : inputs) {
        if (!c->isVisibleTo(page))
            continue;
        double x = 0;
        const TSinglePop *pop = u ? u->CurrentUnit(b) : nullptr;
        const QString text = c->currentText().trimmed();
        // The limits themselves are allowed. They are in the unit now shown, like the text, so no
        // conversion is needed; without a current unit any number passes.
        if (text.isEmpty() || !TryStrToFloat(text, x) || (pop && (x < pop->InputMin || x > pop->InputMax)))
            return QStringLiteral("MSG0017");
    }
    return {};
}

void TModelSelectEngine::UpdateInputGate()
{
    // The buttons depend on the library alone. Bad inputs do not lock them: the characteristic
    // mode reports those when its Next is pressed.
    for (TSkinButton *b : {sbConSelectNext, sbCalConNext, sbPipNext})
        b->setEnabled(CalcAvailable);
}

QString TModelSelectEngine::LibraryMessageKey(int message)
{
    // The numbers 1 to 5 have messages of their own; any other, such as 7, gets the general one.
    return message >= 1 && message <= 5 ? CalcFailureKey(message) : QStringLiteral("ERRMSG908");
}

QPixmap TModelSelectEngine::GrabPage(int topPage)
{
    // A page has to be the current one to be grabbed, and it stays so afterwards. The caller goes
    // back to the page it needs.
    showTopPage(topPage);
    return Host->grab();
}

// ---------------------------------------------------------------------------
// Characteristic mode
// ---------------------------------------------------------------------------

void TModelSelectEngine::sbCylinderClick(QToolButton *button)
{
    const int kind = GetTag(button);
    auto *picker = new TFrmCommFittings_Ver2(Host);
    picker->ComponentKind = kind;
    picker->Circuit = Circuit;
    picker->PushLeft = rbPushL->isChecked();
    picker->UseSpeedControllerFilters = true;
    // The picker gets 0 both for a side without a controller and for one with no position chosen.
    picker->LeftSpeedControlMode = cboSpeedLeft->isEnabled() ? std::max(0, SpeedPosition(false)) : 0;
    picker->RightSpeedControlMode = cboSpeedRight->isEnabled() ? std::max(0, SpeedPosition(true)) : 0;
    // Indexed by the kind of part, so the order must follow the pk constants. The manifold has no
    // id of its own and holds 0.
    const std::int32_t ids[] = {MyWizRec.SelectCylinderID, MyWizRec.SelectValveID, 0, MyWizRec.SelectSilenserID,
                                MyWizRec.SelectTubeID, MyWizRec.SelectTubeID2, MyWizRec.SelectQuickID,
                                MyWizRec.SelectSPD_RID, MyWizRec.SelectSPD_LID};
    // The remembered connection types: cylinder, valve A/B, valve EA/EB,
    // silencer, tube R, tube L, quick exhaust, speed controller R, L.
    const int portSlot[] = {0, 1, -1, 3, 4, 5, 6, 7, 8};
    if (kind >= 0 && kind <= 8 && kind != pkManifold) {
        const std::array<QLineEdit *, 9> edits{ediCylinder, ediSolenoid, ediManifold, ediSilencer, ediPipingR,
                                               ediPipingL,  ediQuick,    ediSpeedConR, ediSpeedConL};
        // The model shown in the edit goes before the one in the record; a tag of 0 means that the
        // edit shows none, and the record's last id is used.
        const int shown = GetTag(edits[size_t(kind)]);
        picker->CurrentModelId = QString::number(shown ? shown : ids[kind]);
        picker->ConnectionTypeIndex = PickerPortTypes[size_t(portSlot[kind])];
        if (kind == pkValve)
            picker->ExhaustConnectionTypeIndex = std::max(0, PickerPortTypes[2]);
    }
    picker->exec();
    if (picker->Accepted) {
        // Starts at 0, which stands for no model.
        int id = 0;
        TryStrToInt(picker->CurrentModelId, id);
        ApplyPickedModel(kind, id, picker->ChosenModelNumber(), picker->ChosenSeriesId,
                         picker->cboSolJoinStyle ? picker->cboSolJoinStyle->currentIndex() : -1,
                         picker->cboSolJoinStyle1 ? picker->cboSolJoinStyle1->currentIndex() : -1);
    }
    // exec() returns when the dialog is closed, and the result is read from the object after that,
    // so it must not be deleted earlier.
    delete picker;
    nbMainSecondTopPageChanged();
}

void TModelSelectEngine::ApplyPickedModel(int kind, int id, const QString &model, const QString &seriesId,
                                       int portType, int exhaustPortType)
{
    // Shows the pick in an enabled edit; answers whether it took it. The ids
    // are stored by the caller, field by field: the record is packed.
    auto show = [&](QLineEdit *e) {
        // An edit that is off belongs to a side this circuit does not use. It stays empty, and the
        // false result keeps the caller from storing the id.
        if (!e->isEnabled())
            return false;
        e->setText(model);
        SetTag(e, id);
        return true;
    };
    switch (kind) {
    case pkCylinder: {
        SetTag(ediCylinder, id);
        QString series, name;
        if (GolbalCtrl)
            GolbalCtrl->GetCylinderNameAndSeries(id, series, name);
        // What the catalogue gives is a template with "[]" for the stroke. It is kept so that
        // cboStorkeChange can build the name again when the stroke changes.
        CylinderModelTemplate = name;
        CylinderSeriesCode = series;
        ediCylinder->setText(FillModelTemplate(CylinderModelTemplate, QStringLiteral("[]"), FloatToStr(sbStorke->CurNum)));
        MyWizRec.SelectCylinderID = id;
        PickerPortTypes[0] = portType;
        break;
    }
    case pkValve: {
        SetTag(ediSolenoid, id);
        // The third and fourth valve families are mounted on a manifold, whose name comes with the
        // valve. For the other two the manifold's edit is not touched.
        if (GolbalCtrl && (cboSolenoid->currentIndex() == 2 || cboSolenoid->currentIndex() == 3)) {
            QString manifold;
            GolbalCtrl->GetValveManifoldName(id, manifold);
            ediManifold->setText(manifold);
        }
        // An area of 0 means that the valve has no silencer built in, so the user has to pick one.
        // Without the control object this cannot be asked, and the picker is offered as well.
        if (!GolbalCtrl || GolbalCtrl->GetValveSilencerArea(id) == 0) {
            sbSilencer->setEnabled(true);
            setEnabledInput(ediSilencer, true, false);
        } else {
            // The valve has its silencer built in.
            sbSilencer->setEnabled(false);
            ediSilencer->clear();
            SetTag(ediSilencer, 0);
            setEnabledInput(ediSilencer, false, true);
            setEnabledInput(cboOpeningSilencer, false, false);
        }
        QString name;
        if (GolbalCtrl)
            GolbalCtrl->GetValveName(id, name);
        ediSolenoid->setText(name);
        MyWizRec.SelectValveID = id;
        MyWizRec.SelectValSeries.Set(seriesId);
        PickerPortTypes[1] = portType;
        PickerPortTypes[2] = exhaustPortType;
        break;
    }
    case pkSilencer:
        ediSilencer->setText(model);
        SetTag(ediSilencer, id);
        // The opening can be typed only for a silencer that the catalogue calls adjustable; for a
        // fixed one the box is locked with its text kept.
        setEnabledInput(cboOpeningSilencer, GolbalCtrl && GolbalCtrl->IsSilencerOpeningAdjustable(id), false);
        MyWizRec.SelectSilenserID = id;
        PickerPortTypes[3] = portType;
        break;
    case pkTubeR:
    case pkTubeL:
        // The first tube picked for a circuit goes to each side whose edit is on, whichever button
        // was pressed. From the second pick on a button changes its own side alone.
        if (SameTubeBothSides) {
            if (show(ediPipingR))
                MyWizRec.SelectTubeID = id;
            if (show(ediPipingL))
                MyWizRec.SelectTubeID2 = id;
            SameTubeBothSides = false;
        } else {
            QLineEdit *e = kind == pkTubeR ? ediPipingR : ediPipingL;
            e->setText(model);
            SetTag(e, id);
            if (kind == pkTubeR)
                MyWizRec.SelectTubeID = id;
            else
                MyWizRec.SelectTubeID2 = id;
            // The kind can serve as the index because the tubes' kinds and slots are the same
            // numbers, as the slot table in sbCylinderClick shows.
            PickerPortTypes[size_t(kind)] = portType;
        }
        break;
    case pkQuickExhaust:
        ediQuick->setText(model);
        SetTag(ediQuick, id);
        MyWizRec.SelectQuickID = id;
        PickerPortTypes[6] = portType;
        break;
    case pkSpeedConR:
    case pkSpeedConL:
        if (SameSpeedControllerBothSides) {
            // The first speed controller serves both sides, like the first tube, so both slots
            // take its connection type.
            PickerPortTypes[7] = PickerPortTypes[8] = portType;
            if (show(ediSpeedConR))
                MyWizRec.SelectSPD_RID = id;
            if (show(ediSpeedConL))
                MyWizRec.SelectSPD_LID = id;
            SameSpeedControllerBothSides = false;
        } else {
            QLineEdit *e = kind == pkSpeedConR ? ediSpeedConR : ediSpeedConL;
            e->setText(model);
            SetTag(e, id);
            if (kind == pkSpeedConR)
                MyWizRec.SelectSPD_RID = id;
            else
                MyWizRec.SelectSPD_LID = id;
            PickerPortTypes[size_t(kind)] = portType;
        }
        break;
    default:
        break;
    }
}

bool TModelSelectEngine::CheckCharacteristicInputs()
{
    // The order is that of the rows on the page, and the first model missing is the one reported.
    // The manifold's edit is switched off for each circuit, so a valve without a manifold is not
    // held up by it.
    const std::pair<QLineEdit *, const char *> checks[] = {
        {ediCylinder, "MSG004"}, {ediSolenoid, "MSG005"}, {ediManifold, "MSG006"},
        {ediSilencer, "MSG007"}, {ediPipingR, "MSG008"},  {ediPipingL, "MSG009"},
        {ediQuick, "MSG0010"},   {ediSpeedConR, "MSG0011"}, {ediSpeedConL, "MSG0012"}};
    for (auto [e, key] : checks)
        if (e->isEnabled() && e->text().isEmpty()) {
            ShowMessageKey(QLatin1String(key), mtWarning);
            return false;
        }
    return true;
}

bool TModelSelectEngine::ReportBadInput()
{
    // CheckInputs names the first bad box here, which then gets the focus. The result is true when
    // there is nothing to report.
    QWidget *bad = nullptr;
    const QString key = CheckInputs(&bad);
    if (key.isEmpty())
        return true;
    if (key == QLatin1String("MSG0017")) {
        // The box's own refusal: its message by the reason, the box back to
        // its last accepted value.
        auto *c = qobject_cast<QComboBox *>(bad);
        if (TUnitManager *u = units(); u && c)
            u->CheckInputRange(c, Host, lan());
        else
            ShowMessageKey(key);
    } else {
        ShowMessageKey(key);
    }
    // After the message, since closing a message box gives the focus back to where it was.
    if (bad)
        bad->setFocus();
    return false;
}

void TModelSelectEngine::sbCalConNextClick()
{
    // The checks come before the form is disabled, because CheckCharacteristicInputs uses
    // isEnabled(), which is false for all edits of a disabled form, and it would then miss empty
    // models.
    if (!CalcAvailable || !ReportBadInput() || !CheckCharacteristicInputs())
        return;
    const TRunGuard guard(Host);
    SetBusyCursor(true);
    setEnabled(false);
    pbInPut->setValue(0);
    pbInPut->show();
    pbInPut->setValue(5);
    TFrmCalState *state = ProgressWindow();
    state->show();
    // The calculation holds up the event loop, so the progress window is given the chance to
    // appear before it starts.
    QApplication::processEvents();
    state->SetStepState(0, 1, -1);
    state->SetStepState(1, 0, -1);
    // The reset below empties the record, and the valve's series is kept in no edit, so it is held
    // here and put back after the run. The models' ids need no such care: CopyConditionsToRecord
    // takes them from the tags.
    const QString valveSeries = MyWizRec.SelectValSeries.Get();
    ResetSelectionRecord();
    const bool ok = RunCharacteristicCalculation();
    if (ok) {
        // The global pointer is asked again after the run, because events handled meanwhile may
        // have closed the window.
        if (FrmCalState) {
            FrmCalState->SetStepState(0, 0, 1);
            FrmCalState->SetStepState(1, 0, 1);
        }
        pbInPut->setValue(30);
        ShowCharacteristicValues();
        pbInPut->setValue(35);
        MyWizRec.SelectValSeries.Set(valveSeries);
        ShowSelectionResult();
        pbInPut->setValue(45);
        ShowResultCharts();
        // Notes the parts this calculation was made with, so that they are known after the user
        // selects others on the result page.
        MyWizRec.CaclSelectSilenserID = MyWizRec.SelectSilenserID;
        MyWizRec.CaclSelectSPD_RID = MyWizRec.SelectSPD_RID;
        MyWizRec.CaclSelectSPD_LID = MyWizRec.SelectSPD_LID;
        BuildModelChangeQueries();
        pbInPut->setValue(50);
        showTopPage(pgResult);
        nbResult->setCurrentIndex(0);
        EnableSaveAndPrint(true);
    }
    // A failed run comes through here too: RunCharacteristicCalculation turns exceptions into a
    // false result, so the form does not stay disabled with a busy cursor.
    FreeProgressWindow();
    pbInPut->hide();
    setEnabled(true);
    SetBusyCursor(false);
}

bool TModelSelectEngine::RunCharacteristicCalculation()
{
    try {
        CaseDump.clear();
        // Before the record is handed to the calculation, which has to see the inputs as they are
        // now.
        CopyConditionsToRecord();
        pbInPut->setValue(10);
        TCylinderCalcCase calc;
        calc.Wiz = MyWizRec;
        calc.Kind = TCylinderCalcKind::Characteristic;
        calc.Trend = TTrendPick::Wizard;
        TCylinderCalcHooks hooks;
        // Called between the passes of the calculation, so that the bar moves on while the long
        // part is still going.
        hooks.BetweenPasses = [this] { pbInPut->setValue(15); };
        hooks.BeforeRun = DumpAndMarkRun();
        CalcResult = RunCylinderCalc(calc, hooks);
        if (CalcResult.Remote)
            WarnServiceTopology();
        // A fill that failed has said why (or cannot be calculated).
        const int code = CalcResult.Filled ? CalcResult.Code : -1;
        pbInPut->setValue(25);
        // 0 is success, and just then are there result streams to take. 1 to 5 bring a message
        // from the library. Any other value, such as the -1 of a failed fill, ends the run without
        // a further message here.
        if (code == 0)
            TakeResultStreams();
        // Every library message is a failure the user is told of; the page
        // stays on the conditions.
        if (code >= 1 && code <= 5) {
            ShowMessageKey(LibraryMessageKey(code), mtWarning);
            return false;
        }
        if (code != 0)
            return false;
        // The user named the tube: its outer thread and diameter decide the
        // fittings as the sizing's choice does in selection mode.
        TWizRec &w = MyWizRec;
        if (!IsTubeClassTwo(w.SelectTubeID)) {
            // A tube that cannot be read does not undo the calculation: the run still counts as
            // good, and just the choice of fittings is left out.
            if (!GolbalCtrl || !GolbalCtrl->OpenQuery(QStringLiteral("SELECT * FROM M_TUBE WHERE ID=?"), {w.SelectTubeID}))
                return true;
            TClientDataSet &tube = *GolbalCtrl->QueryDataSet;
            tube.First();
            if (tube.Eof())
                return true;
            // Cut to 50 characters before it goes into the record's text field.
            w.SelectTubeDoutT.Set(tube.FieldByName(QStringLiteral("TYPE_DIAMETER_OUT")).AsString().left(50));
            w.SelectTubeDout = tube.FieldByName(QStringLiteral("DIAMETER_OUT")).AsFloat();
        }
        ChooseFittings();
        return true;
    } catch (...) {
        // Catches everything, since an exception must not leave a Qt handler and would also skip
        // the caller's tidying up.
        ShowRunFailure();
        return false;
    }
}

// ---------------------------------------------------------------------------
// Registration
// ---------------------------------------------------------------------------

void RegisterModelSelectScreen()
{
    // Tag 0 selection, tag 2 characteristic calculation: the main window
    // sets ScreenMode (0 or 1) before it makes the screen.
    const auto create = [](QWidget *panel) -> QWidget * { return new TFrmModelSelect(panel); };
    // History: the screen's open routine of the category.
    SetScreenMaker(0, {create, [](QWidget *screen) {
                           // The routine gets a plain widget. If it is null or another kind of
                           // screen the cast gives null, and the answer is false without a file
                           // being opened.
                           auto *w = qobject_cast<TFrmModelSelect *>(screen);
                           return w && w->OpenSelectionFile();
                       }});
    // Both tags make the same class. Its constructor arranges the controls by ScreenMode, so a
    // mode set after the screen is made would come too late.
    SetScreenMaker(2, {create, [](QWidget *screen) {
                           auto *w = qobject_cast<TFrmModelSelect *>(screen);
                           return w && w->OpenCharacteristicFile();
                       }});
}

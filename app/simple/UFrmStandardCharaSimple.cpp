/*
 * Runs a simplified selection screen on top of the wizard's engine: the constructor creates a
 * TModelSelectEngine and buildForm moves its controls onto five pages, so both work on the same
 * widgets and the shared MyWizRec. Control goes from the circuit and the conditions to the series
 * page, where cylinder, valve and tube are chosen in that order, and then through the calculation
 * to a summary. Changed inputs withdraw the result buttons, while m_quiet and the engine's Busy
 * keep changes made by code from counting as the user's. A finished result can go on to an
 * embedded wizard or the shock-absorber screen.
 */
#include "UFrmStandardCharaSimple.h"
#include "UKeyboardNav.h"
#include "UEndRow.h"
#include "UGrowLayout.h"
#include "UFrmCalState.h"
#include "UStandardCharaComm.h"

#include "UCalcDiagnosis.h"
#include "UCalcQuery.h"
#include "UCalcWizRec.h"
#include "UCircuitRules.h"
#include "UModelSelectOpen.h"
#include "UComponentUnit.h"
#include "UDesignFile.h"
#include "UFrmMainShell.h"
#include "UFrmShockSelect.h"
#include "UFrmModelSelect.h"
#include "UGolbalCtrl.h"
#include "UMessageText.h"
#include "UModelSelectParts.h"
#include "UUnitManager.h"
#include "UXMLLan.h"
#include "UServiceFailure.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>

TFrmStandardCharaSimple *FrmStandardCharaSimple = nullptr;

using namespace ModelSelectUi;

namespace {

// Locked and open colours of the condition block.
const QColor kLockedColour(0xA0, 0x9D, 0x9C);
const QColor kOpenColour(0xD4, 0xD0, 0xC8);

// Auto-fill has to be on, because a plain child widget does not paint its Window colour by itself.
// The palette is copied and put back, so its other roles keep their colours.
void paintPanel(QWidget *w, const QColor &c)
{
    w->setAutoFillBackground(true);
    QPalette p = w->palette();
    p.setColor(QPalette::Window, c);
    w->setPalette(p);
}

// A null colour stands for the unlocked state and brings back the application's own Base colour.
// ToggleConditionLock relies on this when it opens the block.
void paintInput(QWidget *w, const QColor *c)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Base, c ? *c : QApplication::palette().color(QPalette::Base));
    w->setPalette(p);
}

// The geometry is set after the parent because it counts from the parent's corner. Qt hides a
// widget when its parent changes, hence the show; a control that should stay hidden has to be
// hidden again after this call.
void moveTo(QWidget *w, QWidget *parent, const QRect &r)
{
    w->setParent(parent);
    w->setGeometry(r);
    w->show();
}

} // namespace

// ---------------------------------------------------------------------------
// Creation and tear-down
// ---------------------------------------------------------------------------

TFrmStandardCharaSimple::TFrmStandardCharaSimple(QWidget *parent)
    : QWidget(nullptr), Engine(std::make_unique<TModelSelectEngine>())
{
    setObjectName(QStringLiteral("FrmStandardCharaSimple"));
    InstallKeyboardNavigation();
    setProperty("IsFrame", true);
    // The global pointer names the screen created last. The destructor clears it only while it
    // still names the screen being destroyed.
    FrmStandardCharaSimple = this;
    OperateMode = 0;
    // The engine's host becomes page "Fourth"; it has the wizard's form name,
    // under which the language file holds the texts of the engine's controls.
    auto *host = new QWidget;
    host->setObjectName(QStringLiteral("FrmModelSelect"));
    host->setProperty("IsFrame", true);
    Engine->Host = host;
    // The screen always owns its calculation object, also when the main
    // window opened it as an embedded screen.
    Engine->SetUpEngine(nullptr, true);
    Engine->CheckCalculationLibrary();
    Engine->SimpleScreen = true;

    // The wizard's controls have their texts already, and their tags now
    // carry unit bindings: only this screen's own controls take texts.
    const QList<QWidget *> wizardControls = Engine->Host->findChildren<QWidget *>();
    // The list of wizard controls has to be taken before this call, since buildForm moves many of
    // them out of the host, where findChildren would no longer reach them, and adds this screen's
    // own controls.
    buildForm();
    if (TXMLLan *l = lan()) {
        // The wizard controls' tags are set to 0 for the time of the text pass and put back
        // afterwards. They are matched by position, so nothing may reorder or shorten
        // wizardControls between the two loops.
        QList<int> tags;
        for (QWidget *c : wizardControls) {
            tags << GetTag(c);
            SetTag(c, 0);
        }
        // An embedded screen takes the shell from its parent's window, one without a parent falls
        // back to the global shell. Without either, the texts are applied with no popup menu.
        TFrmMainShell *shell = parent ? qobject_cast<TFrmMainShell *>(parent->window()) : FrmMainShell;
        l->ApplyTaggedTexts(this, shell ? shell->PopupMenu1 : nullptr, {});
        for (qsizetype i = 0; i < wizardControls.size(); ++i)
            SetTag(wizardControls[i], tags[i]);
    }
    wireHandlers();
    // The boxes the engine's runs are held to are this screen's.
    if (Engine->Workspace)
        Engine->Workspace->SetGate([this](const TWizRec *wiz) {
            // The gate judges the record it is handed; a null record means the current MyWizRec.
            return BoxGateItems(this, ModelSelectUi::CaseNumberRules(this), WizRecValues(wiz ? *wiz : MyWizRec));
        });
    // A changed cushion or humidity choice takes the verdict off the result
    // buttons until its check runs again.
    Engine->ResultButtons = [this](bool on) { EnableResultButtons(on); };
    ResetSimplePages();
    EnableResultButtons(false);
    // The screen was constructed without a parent and joins it once it is complete. The explicit
    // hide keeps it from appearing together with the parent; it waits for its own show.
    setParent(parent);
    hide();
}

TFrmStandardCharaSimple::~TFrmStandardCharaSimple()
{
    delete EmbeddedWizard;
    EmbeddedWizard = nullptr;
    // The engine frees the calculation object and saves the unit choices.
    Engine->TearDownEngine();
    // The host goes while the engine that points to it still exists. Controls that were moved onto
    // this screen's pages are no longer the host's children, so they are destroyed later with the
    // screen itself.
    delete Engine->Host;
    Engine.reset();
    SimpleValveSymbol.clear();
    MountingList.clear();
    if (FrmStandardCharaSimple == this)
        FrmStandardCharaSimple = nullptr;
}

// ---------------------------------------------------------------------------
// The form
// ---------------------------------------------------------------------------

void TFrmStandardCharaSimple::buildForm()
{
    // Works in three stages: the empty pages, then the controls that fill them, then the grow
    // layouts. The layouts come last because they refer to panels which the page builders create.
    resize(1012, 685);
    nbStandardCharaSimple = PlacedWidget<QStackedWidget>(this, "nbStandardCharaSimple", QRect(0, 0, 1012, 685));
    // The order of the names sets the page indexes, and pgFirst to pgFifth are used as those
    // indexes. A page added or moved here needs the constants changed with it.
    const char *names[] = {"First", "Second", "Third", "Fourth", "Fifth"};
    for (const char *n : names) {
        auto *p = new QWidget;
        p->setObjectName(QLatin1String(n));
        nbStandardCharaSimple->addWidget(p);
    }
    // First: the wizard's circuit page as it stands.
    QWidget *circuit = Engine->nbMainSecondTop->widget(TFrmModelSelect::pgCircuit);
    // An empty stand-in keeps the wizard's page numbers.
    Engine->nbMainSecondTop->insertWidget(TFrmModelSelect::pgCircuit, new QWidget);
    // The inserted page pushed the circuit page up by one. Taking the circuit out by pointer
    // brings the pages behind it back to their old numbers; removeWidget does not delete it, so it
    // can be given its new parent next.
    Engine->nbMainSecondTop->removeWidget(circuit);
    moveTo(circuit, nbStandardCharaSimple->widget(pgFirst), QRect(0, 0, 1012, 600));
    buildSecondPage(nbStandardCharaSimple->widget(pgSecond));
    buildThirdPage(nbStandardCharaSimple->widget(pgThird));
    adoptFourthPage(nbStandardCharaSimple->widget(pgFourth));
    PanShockABS = PlacedWidget<QWidget>(nbStandardCharaSimple->widget(pgFifth), "PanShockABS", QRect(0, 0, 1012, 685));

    // The screen follows the work area; the wizard's pages it shows grow
    // with their own layouts, the selection tables here take the extra room.
    if (TGrowLayout *g = TGrowLayout::Install(this, QSize(1012, 685)))
        g->Grow(nbStandardCharaSimple);
    if (TGrowLayout *g = TGrowLayout::Install(nbStandardCharaSimple->widget(pgFirst), QSize(1012, 685)))
        g->Grow(circuit);
    if (TGrowLayout *g = TGrowLayout::Install(nbStandardCharaSimple->widget(pgFourth), QSize(1012, 685)))
        g->Grow(Engine->Host);
    if (TGrowLayout *g = TGrowLayout::Install(nbStandardCharaSimple->widget(pgFifth), QSize(1012, 685)))
        g->Grow(PanShockABS);
    TGrowLayout::Fill(PanShockABS);
    if (TGrowLayout *g = TGrowLayout::Install(nbStandardCharaSimple->widget(pgSecond), QSize(1012, 685))) {
        g->GrowTall(PanInput);
        // On this page the rule picks the two button rows at y 590 and 626 and the progress bars
        // at 662, which follow the lower edge. PanInput and the summary begin above 580 and are
        // not matched.
        g->SetSharesWhere([](QWidget *w) { return w->y() >= 580; }, 0, 1, 0, 1);
        g->GrowWide(plCalculationResult);
    }
    // The summary's extra width goes to its boxes: the result values get half
    // of it and their units the other half, so long units show whole.
    if (TGrowLayout *g = TGrowLayout::Install(plCalculationResult, QSize(332, 575))) {
        // The 300 limit takes in the title bar and the wide text lines, the x limit the model
        // boxes, which begin at 180. The value boxes begin at 156 and so stay out of this rule;
        // they get their own shares below.
        g->SetSharesWhere([](QWidget *w) { return w->width() >= 300 || (qobject_cast<QLineEdit *>(w) && w->x() >= 180); },
                          0, 0, 1, 0);
        // The four numbers are the shares of the extra room that the left, top, right and bottom
        // edges take. With 100 pixels more width a value box grows from 156-226 to 156-276 and its
        // unit button moves from 228-328 to 278-428, so the two keep their gap.
        for (QLineEdit *e : {ediFullStrokeRes_Dis, ediMeanRes_Dis, ediMaxRes_Dis, ediVelocityRes_Dis, ediAirRes_Dis,
                             ediRequiredRes_Dis})
            g->SetShares(e, 0, 0, 0.5, 0);
        for (QWidget *b : {sbFullStrokeRes_Dis, sbMeanRes_Dis, sbMaxRes_Dis, sbVelocityRes_Dis, sbAirRes_Dis,
                           sbRequiredRes_Dis})
            g->SetShares(b, 0.5, 0, 1, 0);
        g->StickRight(sbDetail);
    }
    if (TGrowLayout *g = TGrowLayout::Install(nbStandardCharaSimple->widget(pgThird), QSize(1012, 685)))
        g->Grow(PanThrid);
    if (TGrowLayout *g = TGrowLayout::Install(PanThrid, QSize(1012, 685))) {
        // The two upper panels meet at the half share, so the cylinder side and the valve side
        // each gain half of the extra width. Panel65 stays at the bottom and takes the full width.
        g->SetShares(panSelectCylinder, 0, 0, 0.5, 1);
        g->SetShares(plSelectSolAndPiping, 0.5, 0, 1, 1);
        g->SetShares(Panel65, 0, 1, 1, 1);
    }
    if (TGrowLayout *g = TGrowLayout::Install(panSelectCylinder, QSize(610, 600))) {
        g->GrowTall(Engine->SgCylSelect);
        g->SetShares(Engine->nbCylSelect, 0, 0, 1, 1);
        g->SetShares(Panel45, 0, 1, 1, 1);
        // This matches the cushion and connection rows below the cylinder grid, which have to move
        // down because the grid grows tall. Panel45 lies lower too, but begins at x 256 and has
        // its own rule.
        g->SetSharesWhere([](QWidget *w) { return w->y() >= 330 && w->x() < 256; }, 0, 1, 0, 1);
    }
    if (TGrowLayout *g = TGrowLayout::Install(plSelectSolAndPiping, QSize(387, 600))) {
        g->SetShares(Panel51, 0, 0, 1, 0);
        g->SetShares(Panel49, 0, 0, 1, 1);
    }
    if (TGrowLayout *g = TGrowLayout::Install(Panel49, QSize(387, 210))) {
        g->GrowWide(findChild<QWidget *>(QStringLiteral("labPipTitle")));
        g->Grow(Engine->sgPipSelect);
    }
    if (TGrowLayout *g = TGrowLayout::Install(Panel65, QSize(1002, 60)))
        g->SetSharesWhere([](QWidget *w) { return qobject_cast<TSkinButton *>(w); }, 1, 0, 1, 0);
}

// Moves a condition row of the wizard (caption, input, unit button).
void TFrmStandardCharaSimple::moveRow(const char *caption, QWidget *input, QWidget *button, QWidget *to, int y)
{
    // A caption is looked up by its object name and passed over when there is none; input and
    // button may be null. With a button the input is 104 wide and the button ends at 264 + 58 =
    // 322; without one the input is 166 wide and ends at 156 + 166 = 322, so the rows line up on
    // the right.
    if (QWidget *l = Engine->findChild<QWidget *>(QLatin1String(caption)))
        moveTo(l, to, QRect(4, y + 3, 150, 18));
    if (input)
        moveTo(input, to, QRect(156, y, button ? 104 : 166, 22));
    if (button)
        moveTo(button, to, QRect(264, y, 58, 22));
}

void TFrmStandardCharaSimple::buildSecondPage(QWidget *page)
{
    TModelSelectEngine &w = *Engine;
    PanInput = panel(page, "PanInput", QRect(0, 0, 670, 685));

    // The circuit with its way back to page "First" and the direction.
    plCircuitConfiguration = panel(PanInput, "plCircuitConfiguration", QRect(5, 5, 330, 632));
    panImage = panel(plCircuitConfiguration, "panImage", QRect(0, 0, 330, 548));
    if (QWidget *pic = w.findChild<QWidget *>(QStringLiteral("panCircuitInput")))
        moveTo(pic, panImage, QRect(2, 2, 326, 545));
    sbCircuit = skinButton(plCircuitConfiguration, "sbCircuit", 1200, QRect(2, 552, 160, 28));
    plPush = panel(plCircuitConfiguration, "plPush", QRect(2, 582, 326, 28));
    moveTo(w.rbPushL, plPush, QRect(2, 2, 120, 24));
    moveTo(w.rbPushR, plPush, QRect(126, 2, 120, 24));

    // The primary inputs, always open.
    plParaInput = panel(PanInput, "plParaInput", QRect(340, 5, 330, 330));
    captionBar(plParaInput, "labParaTitle", 1203, QRect(0, 0, 330, 20));
    moveRow("labTitleStrokeTime", w.cboStrokeTime, w.sbStrokeTime, plParaInput, 24);
    moveRow("labTitleLoadmass", w.cboLoadmass, w.sbLoadmass, plParaInput, 48);
    moveRow("labTitleStroke", w.cboStorke, w.sbStorke, plParaInput, 72);
    moveRow("labTitleMonting", w.cboMonting, w.sbMonting, plParaInput, 96);
    // Only the caption goes through moveRow here; its two radio buttons share the row and are
    // placed by hand below.
    moveRow("labDirect", nullptr, nullptr, plParaInput, 120);
    moveTo(w.rbLoad, plParaInput, QRect(156, 120, 80, 22));
    moveTo(w.rbModelName, plParaInput, QRect(240, 120, 86, 22));
    moveTo(w.panJoinType, plParaInput, QRect(0, 144, 330, 50));
    moveTo(w.labWeight, plParaInput, QRect(4, 196, 150, 18));
    moveTo(w.labSettingAngle, plParaInput, QRect(168, 196, 150, 18));
    moveTo(w.imaFriction, plParaInput, QRect(4, 214, 150, 60));
    moveTo(w.imaAngle, plParaInput, QRect(168, 214, 150, 60));
    sbStarts = skinButton(plParaInput, "sbStarts", 1202, QRect(4, 290, 120, 30));
    moveTo(w.pbInPut, plParaInput, QRect(130, 296, 190, 18));
    // moveTo has just shown the bar; it stays hidden until sbStartsClick runs.
    w.pbInPut->hide();

    // The secondary inputs, opened by Change.
    PanConditionInput = panel(PanInput, "PanConditionInput", QRect(340, 340, 330, 340));
    captionBar(PanConditionInput, "labConditionTitle", 1204, QRect(0, 0, 330, 24));
    // Strips of 24 pixels per row, stacked without gaps: two rows from 26 end at 74, four more end
    // at 170, and the single rows follow at 194, 218, 242 and 266. They are children of
    // PanConditionInput, so disabling that one panel locks them together.
    auto sub = [&](const char *name, int y, int rows) { return panel(PanConditionInput, name, QRect(0, y, 330, rows * 24)); };
    plPipingLength = sub("plPipingLength", 26, 2);
    moveRow("labTitleTotal", w.cboTotal, w.sbTotal, plPipingLength, 0);
    moveRow("labTitleLeft", w.cboLeft, w.sbLeft, plPipingLength, 24);
    plSpeedControllerPositon = sub("plSpeedControllerPositon", 74, 4);
    moveRow("labTitleSpeedRight", w.cboSpeedRight, nullptr, plSpeedControllerPositon, 0);
    moveRow("labTitleSpeedRightD", w.cboSpeedRightD, w.sbSpeedRightD, plSpeedControllerPositon, 24);
    moveRow("labTitleSpeedLeft", w.cboSpeedLeft, nullptr, plSpeedControllerPositon, 48);
    moveRow("labTitleSpeedLeftD", w.cboSpeedLeftD, w.sbSpeedLeftD, plSpeedControllerPositon, 72);
    plLoadForce = sub("plLoadForce", 170, 1);
    moveTo(w.labTitleLoadForce, plLoadForce, QRect(4, 3, 150, 18));
    moveTo(w.labTitleLoadForce1, plLoadForce, QRect(4, 3, 150, 18));
    // One of the two load captions shows, chosen with the application.
    w.labTitleLoadForce1->hide();
    moveTo(w.cboLoadForce, plLoadForce, QRect(156, 0, 104, 22));
    moveTo(w.sbLoadForce, plLoadForce, QRect(264, 0, 58, 22));
    plApp = sub("plApp", 194, 1);
    moveTo(w.labTitleApp1, plApp, QRect(4, 3, 150, 18));
    w.labTitleApp2->setParent(plApp);
    w.labTitleApp2->hide();
    moveTo(w.cboApp, plApp, QRect(156, 0, 104, 22));
    moveTo(w.Panel19, plApp, QRect(264, 0, 58, 22));
    // The combo box inside Panel19 is stretched to the panel's new size. The lookup result is used
    // directly, so Panel19 has to contain a combo box.
    w.Panel19->findChild<QComboBox *>()->setGeometry(0, 0, 58, 22);
    plFriction = sub("plFriction", 218, 1);
    moveRow("labTitleFriction", w.cboFriction, nullptr, plFriction, 0);
    // Without a button moveRow makes the input 166 wide. It is narrowed to 104 again so that
    // cboFrictionData fits beside it at 264.
    w.cboFriction->setGeometry(156, 0, 104, 22);
    moveTo(w.cboFrictionData, plFriction, QRect(264, 0, 58, 22));
    FitComboBox(w.cboApp, 106, {w.labTitleApp1});
    FitComboBox(w.cboFriction, 106, {plFriction->findChild<QLabel *>(QStringLiteral("labTitleFriction"))});
    plSupply = sub("plSupply", 242, 1);
    moveRow("labTitleSupply", w.cboSupply, w.sbSupply, plSupply, 0);
    plAmbient = sub("plAmbient", 266, 1);
    moveRow("labTitleAmbient", w.cboAmbient, w.sbAmbient, plAmbient, 0);
    ImaApp = label(PanConditionInput, "ImaApp", 0, QRect(4, 292, 60, 44));
    ImaApp->setScaledContents(true);
    LabApp = label(PanConditionInput, "LabApp", 0, QRect(70, 304, 250, 18));
    // The Change buttons sit on the block's caption, outside it, so that a
    // locked block can be opened.
    PanChange = panel(PanInput, "PanChange", QRect(590, 340, 80, 24));
    PanChange->setProperty("Stacked", true);
    // Both buttons have the same caption, place and handler, and one shows at a time: sbChange
    // while the block is locked, sbChange1 while it is open. ToggleConditionLock swaps them.
    sbChange = skinButton(PanChange, "sbChange", 1201, QRect(0, 0, 80, 24));
    sbChange1 = skinButton(PanChange, "sbChange1", 1201, QRect(0, 0, 80, 24));
    sbChange1->hide();

    // The summary of the last result.
    plCalculationResult = panel(page, "plCalculationResult", QRect(675, 5, 332, 575));
    captionBar(plCalculationResult, "labSummaryTitle", 1205, QRect(0, 0, 332, 20));
    // One summary line for a component model. E points to the member that receives the created
    // box, so the loop below can fill the members straight from the table.
    struct TModelRow
    {
        const char *Caption;
        int Tag;
        const char *Edit;
        QLineEdit **E;
    };
    const TModelRow models[] = {
        {"labCylinder_Dis", 1210, "ediResSelCyl_Dis", &ediResSelCyl_Dis},
        {"labSolenoid_Dis", 1211, "ediResSelSol_Dis", &ediResSelSol_Dis},
        {"labManifold_Dis", 1212, "ediResSelMan_Dis", &ediResSelMan_Dis},
        {"labSilencer_Dis", 1213, "ediResSelSil_Dis", &ediResSelSil_Dis},
        {"labQuick_Dis", 1214, "ediResSelQuick_Dis", &ediResSelQuick_Dis},
        {"labFlow1_Dis", 1215, "ediResSelFlow1_Dis", &ediResSelFlow1_Dis},
        {"labFlow2_Dis", 1216, "ediResSelFlow2_Dis", &ediResSelFlow2_Dis},
        {"labPip_Dis", 1217, "ediResSelPip_Dis", &ediResSelPip_Dis},
        {"labPip1_Dis", 1218, "ediResSelPip1_Dis", &ediResSelPip1_Dis},
        {"labShock_Dis", 1219, "ediShockRes_Dis", &ediShockRes_Dis},
    };
    // Ten model lines run from 24 to 264, a gap of 6 follows, and six value lines run from 270 to
    // 414. The two text lines and the detail button are placed from that y, so another table row
    // moves them down by 24.
    int y = 24;
    for (const TModelRow &m : models) {
        label(plCalculationResult, m.Caption, m.Tag, QRect(4, y + 3, 174, 18));
        *m.E = readOnlyEdit(plCalculationResult, m.Edit, QRect(180, y, 148, 22));
        y += 24;
    }
    // One summary line for a calculated value: like a model line, but with a unit button whose
    // member is filled through B.
    struct TValueRow
    {
        const char *Caption;
        int Tag;
        const char *Edit;
        const char *Button;
        QLineEdit **E;
        TSpeedButtonEx **B;
    };
    const TValueRow values[] = {
        {"labFullStrokeRes_Dis", 1080, "ediFullStrokeRes_Dis", "sbFullStrokeRes_Dis", &ediFullStrokeRes_Dis, &sbFullStrokeRes_Dis},
        {"labMeanRes_Dis", 1083, "ediMeanRes_Dis", "sbMeanRes_Dis", &ediMeanRes_Dis, &sbMeanRes_Dis},
        {"labMaxRes_Dis", 1084, "ediMaxRes_Dis", "sbMaxRes_Dis", &ediMaxRes_Dis, &sbMaxRes_Dis},
        {"labVelocityRes_Dis", 1085, "ediVelocityRes_Dis", "sbVelocityRes_Dis", &ediVelocityRes_Dis, &sbVelocityRes_Dis},
        {"labAirRes_Dis", 1088, "ediAirRes_Dis", "sbAirRes_Dis", &ediAirRes_Dis, &sbAirRes_Dis},
        {"labRequiredRes_Dis", 1089, "ediRequiredRes_Dis", "sbRequiredRes_Dis", &ediRequiredRes_Dis, &sbRequiredRes_Dis},
    };
    y += 6;
    for (const TValueRow &v : values) {
        label(plCalculationResult, v.Caption, v.Tag, QRect(4, y + 3, 150, 18));
        // The values are short, the units ("dm3/min(ANR)") long.
        *v.E = readOnlyEdit(plCalculationResult, v.Edit, QRect(156, y, 70, 22), true);
        *v.B = unitButton(plCalculationResult, v.Button, QRect(228, y, 100, 22));
        y += 24;
    }
    panResultTitle_Dis = label(plCalculationResult, "panResultTitle_Dis", 0, QRect(4, y + 4, 324, 20));
    panCon_Dis = label(plCalculationResult, "panCon_Dis", 0, QRect(4, y + 28, 324, 20));
    sbDetail = skinButton(plCalculationResult, "sbDetail", 1206, QRect(208, y + 54, 120, 28));

    // The buttons of the page.
    // The middle column is wider: its captions are the longest.
    const int bx = 675, bw = 107, mw = 116;
    // The three columns fill the summary's width exactly: 107 + 1 + 116 + 1 + 107 = 332, that is
    // 675 to 1007.
    sbToChrst = skinButton(page, "sbToChrst", 1064, QRect(bx, 590, bw, 30));
    sbToShock = skinButton(page, "sbToShock", 1208, QRect(bx + bw + 1, 590, mw, 30));
    sbCalPrint = skinButton(page, "sbCalPrint", 1066, QRect(bx + bw + mw + 2, 590, bw, 30));
    sbCalSave = skinButton(page, "sbCalSave", 1065, QRect(bx, 626, bw, 30));
    sbHelp = skinButton(page, "sbHelp", 1207, QRect(bx + bw + 1, 626, mw, 30));
    sbCancel = skinButton(page, "sbCancel", 1017, QRect(bx + bw + mw + 2, 626, bw, 30));
    pbToShock = PlacedWidget<QProgressBar>(page, "pbToShock", QRect(bx, 662, 332, 16));
    pbToChrst = PlacedWidget<QProgressBar>(page, "pbToChrst", QRect(bx, 662, 332, 16));
    pbToShock->hide();
    pbToChrst->hide();
}

void TFrmStandardCharaSimple::buildThirdPage(QWidget *page)
{
    TModelSelectEngine &w = *Engine;
    PanThrid = panel(page, "PanThrid", QRect(0, 0, 1012, 685));
    // Moves a wizard control that is reached by object name. A name that is not found leaves its
    // place empty and stops nothing.
    auto take = [&](const char *name, QWidget *to, const QRect &r) {
        if (QWidget *x = w.findChild<QWidget *>(QLatin1String(name)))
            moveTo(x, to, r);
    };

    panSelectCylinder = panel(PanThrid, "panSelectCylinder", QRect(5, 5, 610, 600));
    take("labCylTitle", panSelectCylinder, QRect(0, 0, 250, 20));
    moveTo(w.SgCylSelect, panSelectCylinder, QRect(0, 22, 250, 300));
    take("labCylChoice", panSelectCylinder, QRect(256, 0, 354, 20));
    take("labCusionStyle", panSelectCylinder, QRect(0, 334, 112, 18));
    moveTo(w.cboCusionStyle, panSelectCylinder, QRect(112, 330, 138, 24));
    take("labCylJoinStyle", panSelectCylinder, QRect(0, 362, 112, 18));
    moveTo(w.cboCylJoinStyle, panSelectCylinder, QRect(112, 358, 138, 24));
    moveTo(w.nbCylSelect, panSelectCylinder, QRect(256, 24, 350, 434));
    Panel45 = panel(panSelectCylinder, "Panel45", QRect(256, 464, 350, 36));
    sbSolNext = skinButton(Panel45, "sbSolNext", 1016, QRect(230, 2, 120, 30));

    plSelectSolAndPiping = panel(PanThrid, "plSelectSolAndPiping", QRect(620, 5, 387, 600));
    Panel51 = panel(plSelectSolAndPiping, "Panel51", QRect(0, 0, 387, 290));
    take("labValTitle", Panel51, QRect(0, 0, 387, 20));
    moveTo(w.sgSolSelect, Panel51, QRect(0, 22, 387, 170));
    take("labSolJoinStyle", Panel51, QRect(0, 200, 150, 18));
    moveTo(w.cboSolJoinStyle, Panel51, QRect(152, 196, 235, 24));
    take("labSolJoinStyle1", Panel51, QRect(0, 228, 150, 18));
    moveTo(w.cboSolJoinStyle1, Panel51, QRect(152, 224, 235, 24));
    Panel48 = panel(Panel51, "Panel48", QRect(0, 252, 387, 36));
    // Next buttons for the choice steps: sbSolNext leads from the cylinder to the valves,
    // sbPipNext from the valves to the tubes, and sbCalConReturn starts the calculation.
    // EnableSeriesStep keeps at most one of them enabled.
    sbPipNext = skinButton(Panel48, "sbPipNext", 1016, QRect(267, 2, 120, 30));
    // Its panel's right end lies beyond a narrow window: the button stays in view.
    MarkEndRow(sbPipNext, Qt::AlignRight);
    Panel49 = panel(plSelectSolAndPiping, "Panel49", QRect(0, 296, 387, 210));
    take("labPipTitle", Panel49, QRect(0, 0, 387, 20));
    moveTo(w.sgPipSelect, Panel49, QRect(0, 22, 387, 186));

    Panel65 = panel(PanThrid, "Panel65", QRect(5, 612, 1002, 60));
    moveTo(w.pbPipeSelect, Panel65, QRect(4, 8, 400, 18));
    w.pbPipeSelect->hide();
    sbCalConReturn = skinButton(Panel65, "sbCalConReturn", 1220, QRect(752, 4, 120, 30));
    sbCalConCancle = skinButton(Panel65, "sbCalConCancle", 1017, QRect(878, 4, 120, 30));

    // The note lies over the page as a direct child of PanThrid. That keeps its close button
    // usable while ShowSeriesHint has the panels around it disabled.
    PanHint = panel(PanThrid, "PanHint", QRect(0, 0, 330, 300));
    PanHint->setFrameShape(QFrame::Box);
    paintPanel(PanHint, QColor(0xFF, 0xFF, 0xF0));
    imaSeriesPict = label(PanHint, "imaSeriesPict", 0, QRect(4, 4, 322, 120));
    imaSeriesPict->setAlignment(Qt::AlignCenter);
    memUserNote = memo(PanHint, "memUserNote", QRect(4, 128, 322, 130));
    BitBtnClose = skinButton(PanHint, "BitBtnClose", 1221, QRect(206, 264, 120, 30));
    PanHint->hide();
}

// Fourth: the wizard's own form showing its result page; the buttons that
// live on page "Second" here leave it.
void TFrmStandardCharaSimple::adoptFourthPage(QWidget *page)
{
    TModelSelectEngine &w = *Engine;
    moveTo(w.Host, page, QRect(0, 0, 1012, 685));
    w.nbMainSecondTop->setCurrentIndex(TFrmModelSelect::pgResult);
    // Several of these names are also given to buttons of this screen, for example sbToChrst and
    // sbPipNext. The suffix keeps a search by object name from returning the wizard's hidden twin.
    for (TSkinButton *b : {w.sbToChrst, w.sbCalSave, w.sbCalSave1, w.sbCalPrint, w.sbCalPrint1, w.sbCalCancel1,
                           w.sbPipNext, w.sbCalConReturn, w.sbCalConCancle, w.sbToShock})
        b->setObjectName(b->objectName() + QStringLiteral("_Wizard"));
    hideWizardExtras();
}

// The wizard's flow bar and the result actions that live on page "Second"
// here; the wizard's own layout routines show them again.
void TFrmStandardCharaSimple::hideWizardExtras()
{
    // Runs again before the detail page is shown and after a model change. The two buttons shown
    // at the end are the ways back to the summary: sbCalReturn copies the values there,
    // sbCalCancel does not.
    TModelSelectEngine &w = *Engine;
    w.PanMid->hide();
    for (TSkinButton *b : {w.sbToChrst, w.sbCalSave, w.sbCalSave1, w.sbCalPrint, w.sbCalPrint1, w.sbCalCancel1,
                           w.sbToShock})
        b->hide();
    w.sbCalCancel->show();
    w.sbCalReturn->show();
}

void TFrmStandardCharaSimple::wireHandlers()
{
    TModelSelectEngine &w = *Engine;
    // The wizard's pages other than its result page are empty here.
    connect(w.nbMainSecondTop, &QStackedWidget::currentChanged, this, [this](int i) {
        // Setting the index raises the signal once more, this time with the result page, so the
        // handler ends after one extra call.
        if (i != TFrmModelSelect::pgResult)
            Engine->nbMainSecondTop->setCurrentIndex(TFrmModelSelect::pgResult);
    });
    // The buttons the wizard wired to its own flow take this screen's.
    for (QWidget *b : {static_cast<QWidget *>(w.sbCirNext), static_cast<QWidget *>(w.sbCirCancel),
                       static_cast<QWidget *>(w.sbCalReturn), static_cast<QWidget *>(w.sbCalCancel)})
        disconnect(b, nullptr, w.Host, nullptr);
    // The disconnect above drops connections whose receiver is the host, so a wizard handler that
    // is bound to another object would stay active. From here on these buttons drive this screen's
    // pages.
    connect(w.sbCirNext, &TSkinButton::clicked, this, [this] { sbCirNextClick(); });
    connect(w.sbCirCancel, &TSkinButton::clicked, this, [this] { sbCirCancelClick(); });
    connect(sbCalConCancle, &TSkinButton::clicked, this, [this] { sbCirCancelClick(); });
    connect(w.sbCalReturn, &TSkinButton::clicked, this, [this] { ReturnToSummary(); });
    connect(w.sbCalCancel, &TSkinButton::clicked, this, [this] { sbCalCancelClick(); });
    disconnect(w.sbSilSelect, nullptr, w.Host, nullptr);
    connect(w.sbSilSelect, &TSkinButton::clicked, this, [this] { sbSilSelectClick(); });
    connect(sbCircuit, &TSkinButton::clicked, this, [this] { sbCircuitClick(); });
    connect(sbChange, &TSkinButton::clicked, this, [this] { ToggleConditionLock(); });
    connect(sbChange1, &TSkinButton::clicked, this, [this] { ToggleConditionLock(); });
    connect(sbStarts, &TSkinButton::clicked, this, [this] { sbStartsClick(); });
    connect(sbDetail, &TSkinButton::clicked, this, [this] { sbDetailClick(); });
    connect(sbHelp, &TSkinButton::clicked, this, [this] { sbHelpClick(); });
    connect(sbCancel, &TSkinButton::clicked, this, [this] { sbCancelClick(); });
    connect(sbCalPrint, &TSkinButton::clicked, this, [this] { sbCalPrintClick(); });
    connect(sbToChrst, &TSkinButton::clicked, this, [this] { sbToChrstClick(); });
    connect(sbToShock, &TSkinButton::clicked, this, [this] { sbToShockClick(); });
    connect(sbCalSave, &TSkinButton::clicked, this, [this] { sbCalSaveClick(); });
    // Every local calculation writes and keeps this screen's parameter set.
    w.WriteParameterDump = [this](const TTolm1Data &inputs) { DumpCalcParameters(inputs); };
    connect(sbSolNext, &TSkinButton::clicked, this, [this] { sbSolNextClick(); });
    connect(sbPipNext, &TSkinButton::clicked, this, [this] { sbPipNextClick(); });
    connect(sbCalConReturn, &TSkinButton::clicked, this, [this] { sbCalConReturnClick(); });
    connect(BitBtnClose, &TSkinButton::clicked, this, [this] { BitBtnCloseClick(); });
    connect(nbStandardCharaSimple, &QStackedWidget::currentChanged, this, [this] { nbStandardCharaSimplePageChanged(); });
    connect(w.nbResultInput, &QStackedWidget::currentChanged, this, [this] { nbStandardCharaSimplePageChanged(); });

    // The application type also shows its picture here.
    connect(w.cboApp, &QComboBox::currentIndexChanged, this, [this] { cboAppChange(); });
    // A primary input, a unit of a result or a selection option changed.
    auto invalidate = [this] { InvalidateResult(); };
    // The radio buttons below are bound to clicked, which setChecked does not emit, so a choice
    // made by code does not withdraw a result there. The combo boxes do signal changes made by
    // code; m_quiet covers those.
    for (QComboBox *c : {w.cboStorke, w.cboStrokeTime, w.cboLoadmass, w.cboMonting})
        connect(c, &QComboBox::currentTextChanged, this, invalidate);
    for (QRadioButton *r : {w.rbWhorl, w.rbOptimal, w.rbLoad, w.rbModelName})
        connect(r, &QRadioButton::clicked, this, invalidate);
    for (TSpeedButtonEx *b : {w.sbStorke, w.sbStrokeTime, w.sbLoadmass, w.sbMonting, w.sbFullStrokeRes, w.sbStartRes,
                              w.sbForceRes, w.sbMeanRes, w.sbMaxRes, w.sbVelocityRes, w.sbAcceRes, w.sbPressureRes,
                              w.sbAirRes, w.sbRequiredRes})
        connect(b, &QToolButton::clicked, this, invalidate);
    for (TSpeedButtonEx *b : {sbFullStrokeRes_Dis, sbMeanRes_Dis, sbMaxRes_Dis, sbVelocityRes_Dis, sbAirRes_Dis,
                              sbRequiredRes_Dis})
        connect(b, &QToolButton::clicked, this, [this, b] {
            // The wizard's unit handler takes the button as an argument, so it also serves the
            // summary's buttons. The result buttons then go off as after a unit change on the
            // detail page.
            Engine->sbStorkeClick(b);
            InvalidateResult();
        });

    // The choices below a changed one are discarded.
    auto toStep1 = [this] {
        // Filling or clearing the grids in code also moves their current cell. Without this test
        // the engine's own fills would be taken for a new choice and wipe the steps below.
        if (Engine->Busy)
            return;
        ClearPipingChoice();
        ClearValveChoice();
        EnableSeriesStep(1);
    };
    connect(w.SgCylSelect, &QTableWidget::currentCellChanged, this, toStep1);
    // Row -1 means that the table lost its current row, for instance when it was cleared, and is
    // not a choice.
    connect(w.dbSelectCyl, &QTableWidget::currentCellChanged, this, [toStep1](int row) {
        if (row >= 0)
            toStep1();
    });
    for (QComboBox *c : {w.cboCusionStyle, w.cboCylJoinStyle, w.cboLoad, w.cboMount})
        connect(c, &QComboBox::currentIndexChanged, this, toStep1);
    auto toStep2 = [this] {
        if (Engine->Busy)
            return;
        ClearPipingChoice();
        EnableSeriesStep(2);
    };
    connect(w.sgSolSelect, &QTableWidget::currentCellChanged, this, toStep2);
    connect(w.cboSolJoinStyle, &QComboBox::currentIndexChanged, this, toStep2);
    // The right mouse button on a series grid shows its note.
    for (QTableWidget *g : {w.SgCylSelect, w.sgSolSelect, w.sgPipSelect})
        g->viewport()->installEventFilter(this);

    // Units of the summary, as their page-"Fourth" twins.
    if (TUnitManager *u = units()) {
        const std::tuple<int, QLineEdit *, TSpeedButtonEx *> dis[] = {
            {220, ediFullStrokeRes_Dis, sbFullStrokeRes_Dis}, {240, ediMeanRes_Dis, sbMeanRes_Dis},
            {250, ediMaxRes_Dis, sbMaxRes_Dis},               {260, ediVelocityRes_Dis, sbVelocityRes_Dis},
            {290, ediAirRes_Dis, sbAirRes_Dis},               {300, ediRequiredRes_Dis, sbRequiredRes_Dis}};
        for (auto [para, e, b] : dis) {
            u->BindOutputButton(para, e, lan(), b);
            u->ShowUnitCaption(b, lan());
        }
    }
}

bool TFrmStandardCharaSimple::eventFilter(QObject *watched, QEvent *event)
{
    // The press is consumed before the table sees it. The note therefore belongs to the row that
    // is already current, which need not be the row under the pointer.
    if (event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent *>(event)->button() == Qt::RightButton) {
        for (QTableWidget *g : {Engine->SgCylSelect, Engine->sgSolSelect, Engine->sgPipSelect})
            if (watched == g->viewport()) {
                ShowSeriesHint(g);
                return true;   // the current row stays
            }
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Frame
// ---------------------------------------------------------------------------

void TFrmStandardCharaSimple::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // FormShow runs on the first show only. Without the flag a screen that was hidden and shown
    // again would reset the conditions of a new case.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmStandardCharaSimple::FormShow()
{
    // A new case accepts the circuit as it stands and starts with the first application. The block
    // is then locked whichever way the screen was opened; since the call is a toggle, it has to be
    // asked first whether the block is open.
    if (GolbalCtrl && GolbalCtrl->NewCase) {
        sbCirNextClick();
        {
            // The signal is blocked and both handlers are called by hand, so each runs exactly
            // once, also when the index was 0 already and Qt would emit nothing. An empty list
            // gets index -1.
            const QSignalBlocker b(Engine->cboApp);
            Engine->cboApp->setCurrentIndex(Engine->cboApp->count() > 0 ? 0 : -1);
        }
        Engine->cboAppChange();
        cboAppChange();
        EnableResultButtons(false);
    }
    if (ConditionsOpen())
        ToggleConditionLock();
}

void TFrmStandardCharaSimple::showPage(int page)
{
    // The extras are hidden before the page turns, so that buttons a wizard routine has shown in
    // the meantime do not appear.
    if (page == pgFourth)
        hideWizardExtras();
    nbStandardCharaSimple->setCurrentIndex(page);
}

void TFrmStandardCharaSimple::ResetSimplePages()
{
    showPage(pgSecond);
    // The stacked widget signals only a real page change. The direct call sets the help context
    // also when page "Second" was showing already.
    nbStandardCharaSimplePageChanged();
    CylinderModelTemplate.clear();
    BracketCode.clear();
    LastSelectItem = TLastSelectItem{};
    LastSelectItem.CusionStyle = 1;
    Engine->Circuit = TCircuitStructure{};
    Engine->ResetWizardPages();
    // Taken after the wizard's reset, so this screen keeps the symbol as the reset left it.
    SimpleValveSymbol = Engine->ValveSymbol;
}

void TFrmStandardCharaSimple::nbStandardCharaSimplePageChanged()
{
    // Both stacks call this, because the help topic depends on the outer page together with the
    // result sub-page.
    if (GolbalCtrl)
        GolbalCtrl->SetHelpContext(7, 0, nbStandardCharaSimple->currentIndex(), Engine->nbResultInput->currentIndex());
}

void TFrmStandardCharaSimple::EnableSeriesStep(int step)
{
    // A step outside 1 to 3 leaves the buttons as they are. Step 3 without a usable calculation
    // disables all three, so the series page then offers only its cancel.
    if (step < 1 || step > 3)
        return;
    sbSolNext->setEnabled(step == 1);
    sbPipNext->setEnabled(step == 2);
    sbCalConReturn->setEnabled(step == 3 && Engine->CalcAvailable);
    for (QWidget *b : {static_cast<QWidget *>(sbSolNext), static_cast<QWidget *>(sbPipNext),
                       static_cast<QWidget *>(sbCalConReturn)})
        b->update();
}

int TFrmStandardCharaSimple::SeriesStep() const
{
    // The step is read back from the buttons and stored nowhere else. isEnabled also counts
    // disabled parents, so the answer is 0 while the page is blocked, as during a calculation or
    // when no step applies.
    return sbSolNext->isEnabled() ? 1 : sbPipNext->isEnabled() ? 2 : sbCalConReturn->isEnabled() ? 3 : 0;
}

void TFrmStandardCharaSimple::sbCirNextClick()
{
    // The old value is kept and put back, not simply cleared, so the method can run inside another
    // quiet section. While it is set, the combo boxes changed below do not reach InvalidateResult
    // and flip the lock.
    const bool quiet = m_quiet;
    m_quiet = true;
    TModelSelectEngine &w = *Engine;
    // The copy has to be taken before ReadCircuitStructure overwrites the circuit. Only a change
    // in one of the four codes prepares new conditions; going through the page with the same
    // circuit keeps what was entered.
    const TCircuitStructure before = w.Circuit;
    w.ReadCircuitStructure(w.Circuit);
    if (before.CylinderCode != w.Circuit.CylinderCode || before.ValveCode != w.Circuit.ValveCode ||
        before.QuickCode != w.Circuit.QuickCode || before.SpeedConCode != w.Circuit.SpeedConCode)
        PrepareConditionsForCircuit();
    w.CopyCircuitToConditionsPage();
    SimpleValveSymbol = w.ValveSymbol;
    MyWizRec.JOINTYPE = w.rbWhorl->isChecked() ? 1 : 2;
    m_quiet = quiet;
    // A new circuit arrives here with the block open, an unchanged one with whatever state it had.
    // Either branch ends with the block locked and the result buttons off, because the toggle
    // switches them off too.
    if (ConditionsOpen())
        ToggleConditionLock();
    else
        EnableResultButtons(false);
    showPage(pgSecond);
}

void TFrmStandardCharaSimple::PrepareConditionsForCircuit()
{
    TModelSelectEngine &w = *Engine;
    WithConditionsOpen([&] { w.PrepareConditionsForCircuit(); });
    // Direct selection by load needs a circuit of one cylinder with a load.
    const QString c = w.Circuit.CylinderCode;
    // The codes are compared as text: "C01" to "C04" pass, while "C05" or an empty code falls into
    // the other branch. There page 1, the choice by model name, is set and the choice by load is
    // switched off.
    if (c >= QLatin1String("C01") && c <= QLatin1String("C04")) {
        w.rbLoad->setEnabled(true);
        w.nbCylSelect->setCurrentIndex(w.rbLoad->isChecked() ? 0 : 1);
    } else {
        w.nbCylSelect->setCurrentIndex(1);
        w.rbLoad->setEnabled(false);
        w.rbModelName->setChecked(true);
    }
    // The block is opened through the toggle, which also empties the inputs the new circuit does
    // not use.
    if (!ConditionsOpen())
        ToggleConditionLock();
}

void TFrmStandardCharaSimple::sbCirCancelClick()
{
    // Serves the cancel buttons of both the circuit page and the series page. The choice was not
    // carried through to a result, so the result buttons stay off.
    showPage(pgSecond);
    EnableResultButtons(false);
}

void TFrmStandardCharaSimple::sbCircuitClick()
{
    showPage(pgFirst);
    EnableResultButtons(false);
}

void TFrmStandardCharaSimple::sbDetailClick()
{
    if (ConditionsOpen())
        ToggleConditionLock();
    showPage(pgFourth);
}

void TFrmStandardCharaSimple::sbHelpClick()
{
    if (TFrmMainShell *shell = mainShell(this))
        shell->sbkHelpClick(sbHelp);
    if (ConditionsOpen())
        ToggleConditionLock();
}

void TFrmStandardCharaSimple::sbCalCancelClick()
{
    // Leaves the detail page with the results still usable, but without bringing the wizard's
    // values over; ReturnToSummary is the way that copies them.
    EnableResultButtons(true);
    showPage(pgSecond);
}

void TFrmStandardCharaSimple::sbCancelClick()
{
    // The embedded wizard goes first, then the shell returns to its start page with the plain
    // title, and the screen closes last. The calculation's handler comes here as well, for a
    // result code it has no other step for.
    delete EmbeddedWizard;
    EmbeddedWizard = nullptr;
    if (TFrmMainShell *shell = mainShell(this)) {
        shell->nbMainShell->setCurrentIndex(0);
        shell->labMainSubTitle->setText(shell->labMainTitle->text());
    }
    if (GolbalCtrl)
        GolbalCtrl->SetHelpContext(1, 0, 0, 0);
    close();
}

void TFrmStandardCharaSimple::BitBtnCloseClick()
{
    PanHint->hide();
    // Enabling a panel gives its children back their own state, so a Next button that
    // EnableSeriesStep switched off stays off.
    for (QWidget *p : {static_cast<QWidget *>(Panel45), static_cast<QWidget *>(panSelectCylinder),
                       static_cast<QWidget *>(Panel48), static_cast<QWidget *>(Panel65),
                       static_cast<QWidget *>(PanInput), static_cast<QWidget *>(plCalculationResult)})
        p->setEnabled(true);
}

void TFrmStandardCharaSimple::ShowSeriesHint(QTableWidget *g)
{
    // A current row without a series has no note to show, and a note that is already open is left
    // alone.
    if (cell(g, g->currentRow(), 0).isEmpty())
        return;
    imaSeriesPict->clear();
    memUserNote->clear();
    Engine->ShowSeriesPicture(g, g->currentRow(), imaSeriesPict, memUserNote);
    QPoint at;
    if (g == Engine->SgCylSelect)
        at = panSelectCylinder->mapTo(PanThrid, QPoint(120, 25));
    else if (g == Engine->sgSolSelect)
        at = Panel51->mapTo(PanThrid, QPoint(120, 25));
    else
        at = Panel49->mapTo(PanThrid, QPoint(-PanHint->width(), 25));
    // Keeps the note within the page. At the design size the highest x is 1012 - 330 = 682: the
    // valve grid asks for 620 + 120 = 740 and gets 682, the tube grid asks for 620 - 330 = 290 and
    // keeps it.
    at.setX(std::clamp(at.x(), 0, PanThrid->width() - PanHint->width()));
    PanHint->move(at);
    PanHint->raise();
    PanHint->show();
    // The cylinder choice and the step buttons are blocked while the note is open, so the
    // selection cannot move on beneath it. BitBtnCloseClick enables them again.
    for (QWidget *p : {static_cast<QWidget *>(Panel45), static_cast<QWidget *>(panSelectCylinder),
                       static_cast<QWidget *>(Panel48), static_cast<QWidget *>(Panel65)})
        p->setEnabled(false);
}

// ---------------------------------------------------------------------------
// Conditions
// ---------------------------------------------------------------------------

bool TFrmStandardCharaSimple::ConditionsOpen() const
{
    // The panel's enabled state is the lock itself; colours and buttons only follow it. Code that
    // enables or disables the panel directly therefore changes what the other methods take for
    // locked.
    return PanConditionInput->isEnabled();
}

// Enables the panel just for the call, without touching colours or buttons. The wizard's routines
// ask whether an input is enabled, and under a disabled panel every input would look switched off.
// The former state is put back after an exception too, and a nested call leaves the outer one
// open.
void TFrmStandardCharaSimple::WithConditionsOpen(const std::function<void()> &f)
{
    const bool was = PanConditionInput->isEnabled();
    PanConditionInput->setEnabled(true);
    try {
        f();
    } catch (...) {
        PanConditionInput->setEnabled(was);
        throw;
    }
    PanConditionInput->setEnabled(was);
}

// Both branches end with the conditions locked and the result buttons off; the toggle is used when
// the block is open, since it does both. In a quiet section nothing happens.
void TFrmStandardCharaSimple::InvalidateResult()
{
    if (m_quiet)
        return;
    if (ConditionsOpen())
        ToggleConditionLock();
    else
        EnableResultButtons(false);
}

void TFrmStandardCharaSimple::ToggleConditionLock()
{
    // Flips the lock, so callers that want a certain state test ConditionsOpen first. The result
    // buttons go off in either direction, because opened conditions may no longer match the result
    // and a locked block has not been calculated yet.
    TModelSelectEngine &w = *Engine;
    EnableResultButtons(false);
    sbChange->hide();
    sbChange1->hide();
    // A layout may have moved sbChange since the form was built, so its twin takes over the
    // current position.
    sbChange1->move(sbChange->pos());
    const bool wasOpen = PanConditionInput->isEnabled();
    const QList<QWidget *> panels = {plPipingLength, plSpeedControllerPositon, plLoadForce, plApp, plFriction,
                                     plSupply, plAmbient, PanChange, PanConditionInput, plPush};
    const QList<QWidget *> inputs = {w.cboTotal, w.cboLeft, w.cboSpeedRight, w.cboSpeedLeft, w.cboLoadForce,
                                     w.cboApp, w.cboFriction, w.cboSupply, w.cboAmbient, w.cboSpeedRightD,
                                     w.cboSpeedLeftD, w.cboApp1, w.cboFrictionData};
    for (QWidget *p : panels)
        paintPanel(p, wasOpen ? kLockedColour : kOpenColour);
    for (QWidget *i : inputs)
        paintInput(i, wasOpen ? &kLockedColour : nullptr);
    (wasOpen ? sbChange : sbChange1)->show();
    const bool open = !wasOpen;
    sbCircuit->setEnabled(open);
    PanConditionInput->setEnabled(open);
    panImage->setEnabled(open);
    if (!open)
        return;
    // Inputs the circuit does not use stay off and empty.
    for (QComboBox *c : {w.cboLoadForce, w.cboTotal, w.cboLeft})
        if (!c->isEnabled())
            c->setEditText(QString());
    for (bool right : {true, false}) {
        QComboBox *pos = right ? w.cboSpeedRight : w.cboSpeedLeft;
        QComboBox *distance = right ? w.cboSpeedRightD : w.cboSpeedLeftD;
        // A position the circuit uses lets the wizard's handler decide about its distance. For an
        // unused one the index is cleared with signals blocked, so that handler does not run, and
        // the distance is switched off and emptied by hand.
        if (pos->isEnabled()) {
            w.cboSpeedSideChange(right);
        } else {
            const QSignalBlocker b(pos);
            pos->setCurrentIndex(-1);
            distance->setEnabled(false);
            distance->setEditText(QString());
        }
    }
    // A friction value can be entered for an entry behind the first; for index 0 or no entry the
    // data box stays off.
    w.cboFrictionData->setEnabled(w.cboFriction->currentIndex() > 0);
}

void TFrmStandardCharaSimple::CopyConditionsToRecord()
{
    TModelSelectEngine &w = *Engine;
    // The copy runs with the panel enabled, or the locked inputs would count as unused. The fixed
    // values have to follow the wizard's copy, which could otherwise overwrite them.
    WithConditionsOpen([&] {
        w.CopyConditionsToRecord();
        // This screen has no manifold and no openings: fully open, as the
        // record's reset before the copy has them.
        MyWizRec.KAIDO_SILENSER = 100;
        MyWizRec.KAIDO_QUICK = 100;
        MyWizRec.KAIDO_SPDR = 100;
        MyWizRec.KAIDO_SPDL = 100;
        MyWizRec.LOD_MANIHOLD.Clear();
        // Never the characteristic mode's 0, also after a hand-over.
        MyWizRec.USE_NUMBER = w.sbApp1->CurNum;
    });
}

void TFrmStandardCharaSimple::cboAppChange()
{
    TModelSelectEngine &w = *Engine;
    if (GolbalCtrl)
        GolbalCtrl->LoadApplicationPicture(w.cboApp->currentIndex(), ImaApp);
    LabApp->setText(w.cboApp->currentText());
    // Sets the second load caption so that it ends 2 pixels before the input: with the input at
    // 156 and a caption 150 wide, its x is 156 - 2 - 150 = 4.
    w.labTitleLoadForce1->move(w.cboLoadForce->x() - 2 - w.labTitleLoadForce1->width(), w.labTitleLoadForce1->y());
}

void TFrmStandardCharaSimple::sbStartsClick()
{
    TModelSelectEngine &w = *Engine;
    if (ConditionsOpen())
        ToggleConditionLock();
    bool good = false;
    // Despite its name, ReportBadInput gives true when the inputs can be used. Without a
    // calculation library it is not asked at all, and the run ends here before anything is reset.
    WithConditionsOpen([&] { good = w.CalcAvailable && w.ReportBadInput(); });
    if (!good)
        return;
    const TRunGuard guard(this);
    w.pbInPut->setValue(0);
    w.pbInPut->show();
    SetBusyCursor(true);
    try {
        // The order matters: the reset clears the record, the copy fills it from the screen, and
        // the check then judges the filled record. If the check fails, page "Second" stays and no
        // grid is touched.
        w.ResetSelectionRecord();
        CopyConditionsToRecord();
        w.pbInPut->setValue(5);
        if (CheckSelectionConditions(MyWizRec)) {
            w.pbInPut->setValue(40);
            // While this is set, the current-cell signals from filling the cylinder grid do not
            // start toStep1. The valve and tube lists of an earlier run are emptied, since they
            // belong to another cylinder.
            w.Busy = true;
            w.FillCylinderSeriesGrid();
            w.EnterCylinderPage();
            for (QTableWidget *g : {w.sgSolSelect, w.sgPipSelect}) {
                g->clearContents();
                g->setRowCount(0);
            }
            for (QComboBox *c : {w.cboSolJoinStyle, w.cboSolJoinStyle1}) {
                const QSignalBlocker b(c);
                c->clear();
            }
            w.Busy = false;
            EnableSeriesStep(1);
            PanHint->hide();
            showPage(pgThird);
        }
    } catch (...) {
        // Busy must not stay set after an exception, or toStep1 and toStep2 would ignore the
        // user's later choices.
        w.Busy = false;
    }
    w.pbInPut->hide();
    SetBusyCursor(false);
}

// ---------------------------------------------------------------------------
// Series page
// ---------------------------------------------------------------------------

void TFrmStandardCharaSimple::ClearPipingChoice()
{
    TModelSelectEngine &w = *Engine;
    // With an empty grid there is nothing to discard, and the tube remembered earlier stays in
    // LastSelectItem.
    if (cell(w.sgPipSelect, 0, 0).isEmpty())
        return;
    LastSelectItem.SelectPipe = cell(w.sgPipSelect, w.sgPipSelect->currentRow(), 0);
    // The conditions the valve page added are taken back along with the tubes, so the next query
    // does not carry them twice. A list of one condition or none is left as it is.
    if (ValveQuery.Conditions.size() > 1)
        w.RemoveValvePageConditions();
    // The former Busy is restored, not cleared, because this also runs inside a longer operation
    // that may have set it.
    const bool busy = w.Busy;
    w.Busy = true;
    {
        const QSignalBlocker b(w.sgPipSelect);
        w.sgPipSelect->clearContents();
        w.sgPipSelect->setRowCount(0);
    }
    w.Busy = busy;
}

void TFrmStandardCharaSimple::ClearValveChoice()
{
    TModelSelectEngine &w = *Engine;
    if (cell(w.sgSolSelect, 0, 0).isEmpty())
        return;
    // The port types and the series are read before the lists are cleared, since they depend on
    // the current index and row. For index -1, value() gives an empty entry.
    LastSelectItem.SolJoinStyle = w.ValvePortTypes.value(w.cboSolJoinStyle->currentIndex());
    LastSelectItem.SolJoinStyle1 = w.ValveExhaustPortTypes.value(w.cboSolJoinStyle1->currentIndex());
    LastSelectItem.SelectVavle = cell(w.sgSolSelect, w.sgSolSelect->currentRow(), 0);
    const bool busy = w.Busy;
    w.Busy = true;
    {
        const QSignalBlocker b(w.sgSolSelect);
        const QSignalBlocker b1(w.cboSolJoinStyle);
        const QSignalBlocker b2(w.cboSolJoinStyle1);
        w.sgSolSelect->clearContents();
        w.sgSolSelect->setRowCount(0);
        w.cboSolJoinStyle->clear();
        w.cboSolJoinStyle1->clear();
    }
    w.Busy = busy;
}

void TFrmStandardCharaSimple::sbSolNextClick()
{
    TModelSelectEngine &w = *Engine;
    const TRunGuard guard(this);
    // Tubes and valves of the former choice go before the new query, so an empty valve grid
    // afterwards really means that nothing was found. The page then stays on step 1.
    ClearPipingChoice();
    ClearValveChoice();
    w.sbCylNextClick();
    if (w.sgSolSelect->rowCount() > 0)
        EnableSeriesStep(2);
}

void TFrmStandardCharaSimple::sbPipNextClick()
{
    TModelSelectEngine &w = *Engine;
    const TRunGuard guard(this);
    // Same pattern one step further: the old tubes are dropped, the wizard fills the grid, and
    // step 3 opens only if it holds at least one row.
    ClearPipingChoice();
    w.sbValNextClick();
    if (w.sgPipSelect->rowCount() > 0)
        EnableSeriesStep(3);
}

void TFrmStandardCharaSimple::sbCalConReturnClick()
{
    TModelSelectEngine &w = *Engine;
    const TRunGuard guard(this);
    SetBusyCursor(true);
    PanThrid->setEnabled(false);
    w.pbPipeSelect->setValue(0);
    w.pbPipeSelect->show();
    // The progress window stands for the whole run, as on the wizard.
    TFrmCalState *state = ProgressWindow();
    state->show();
    state->SetStepState(0, 1, 0);
    state->SetStepState(1, 0, 0);
    QApplication::processEvents();
    int r = 4;
    try {
        // The result code decides where the user continues: 0 goes on to the results, 1 back to
        // the conditions, 2 back to the valve step, 3 stays here at the tube grid, and another
        // code leaves the screen. An exception is reported and handled like 3.
        r = w.RunSelectionCalculation();
    } catch (...) {
        ShowRunFailure();
        r = 3;
    }
    // The window is reached through the global pointer, which is tested, and not through state
    // from before the run, in case the run has freed it.
    if (r == 0 && FrmCalState) {
        FrmCalState->SetStepState(0, 0, 1);
        FrmCalState->SetStepState(1, 0, 1);
    }
    // This clean-up comes before the switch because it is needed for each outcome. For code 3 it
    // is also a condition: a grid inside the disabled PanThrid could not take the focus.
    FreeProgressWindow();
    PanThrid->setEnabled(true);
    w.pbPipeSelect->hide();
    SetBusyCursor(false);
    switch (r) {
    case 0:
        break;
    case 1:
        showPage(pgSecond);
        return;
    case 2:
        ClearPipingChoice();
        EnableSeriesStep(2);
        return;
    case 3:
        w.sgPipSelect->setFocus();
        return;
    default:
        sbCancelClick();
        return;
    }
    // The model text still holds its placeholders here and is kept before they are filled in.
    // PrefillEmbeddedWizard reads it later as the template.
    MyWizRec.OLD_LOD_CYLINDER.Set(MyWizRec.LOD_CYLINDER.Get());
    // The bracket comes from the mounting list when the cylinder is chosen by load; otherwise it
    // is "B".
    const QString bracket = w.rbLoad->isChecked() && w.rbLoad->isEnabled()
                                ? w.MountNames.value(w.cboMount->currentIndex())
                                : QStringLiteral("B");
    MyWizRec.REPLACE_SHIJT.Set(bracket);
    // The stroke is written without trailing zeros, so 100.0 becomes "100" and 12.5 stays "12.5".
    // The finished text is cut to 50 characters.
    MyWizRec.LOD_CYLINDER.Set(
        FillModelTemplate(MyWizRec.LOD_CYLINDER.Get(), bracket, QString::number(MyWizRec.STROKE, 'g', 15)).left(50));
    // The result routines read the conditions as shown on page "Second".
    showPage(pgSecond);
    WithConditionsOpen([&] {
        w.ShowCharacteristicValues();
        w.ShowSelectionResult();
        MyWizRec.CaclSelectSilenserID = MyWizRec.SelectSilenserID;
        MyWizRec.CaclSelectSPD_RID = MyWizRec.SelectSPD_RID;
        MyWizRec.CaclSelectSPD_LID = MyWizRec.SelectSPD_LID;
        w.ShowResultCharts();
    });
    w.nbResult->setCurrentIndex(0);
    // The buttons are released only after the values, models and charts were shown without an
    // exception. ReturnToSummary then reads the detail page's boxes, so it has to come after them
    // as well.
    EnableResultButtons(true);
    LastSelectItem.SelectPipe = cell(w.sgPipSelect, w.sgPipSelect->currentRow(), 0);
    ReturnToSummary();
}

// ---------------------------------------------------------------------------
// Results
// ---------------------------------------------------------------------------

void TFrmStandardCharaSimple::EnableResultButtons(bool enabled)
{
    for (TSkinButton *b : {sbToChrst, sbToShock, sbDetail, sbCalPrint, sbCalSave}) {
        b->setEnabled(enabled);
        b->update();
    }
    // The help button does not follow the argument; it depends on whether help is available.
    sbHelp->setEnabled(!(GolbalCtrl && GolbalCtrl->IsHelpUnavailable()));
    sbHelp->update();
}

void TFrmStandardCharaSimple::CopyModelsToSummary()
{
    TModelSelectEngine &w = *Engine;
    const std::pair<QLineEdit *, QLineEdit *> models[] = {
        {w.ediResSelCyl, ediResSelCyl_Dis},     {w.ediResSelSol, ediResSelSol_Dis},
        {w.ediResSelMan, ediResSelMan_Dis},     {w.ediResSelSil, ediResSelSil_Dis},
        {w.ediResSelQuick, ediResSelQuick_Dis}, {w.ediResSelFlow1, ediResSelFlow1_Dis},
        {w.ediResSelFlow2, ediResSelFlow2_Dis}, {w.ediResSelPip, ediResSelPip_Dis},
        {w.ediResSelPip1, ediResSelPip1_Dis},   {w.ediShockRes, ediShockRes_Dis}};
    for (auto [from, to] : models)
        to->setText(from->text());
}

void TFrmStandardCharaSimple::ReturnToSummary()
{
    TModelSelectEngine &w = *Engine;
    CopyModelsToSummary();
    const std::tuple<TSpeedButtonEx *, TSpeedButtonEx *, QLineEdit *> values[] = {
        {w.sbFullStrokeRes, sbFullStrokeRes_Dis, ediFullStrokeRes_Dis},
        {w.sbMeanRes, sbMeanRes_Dis, ediMeanRes_Dis},
        {w.sbMaxRes, sbMaxRes_Dis, ediMaxRes_Dis},
        {w.sbVelocityRes, sbVelocityRes_Dis, ediVelocityRes_Dis},
        {w.sbAirRes, sbAirRes_Dis, ediAirRes_Dis},
        {w.sbRequiredRes, sbRequiredRes_Dis, ediRequiredRes_Dis}};
    TUnitManager *u = units();
    for (auto [from, to, edit] : values) {
        // The number itself is copied and not the text shown on the detail page, so the summary
        // can show it in the unit of its own button. Without a unit manager or a current unit the
        // bare number appears.
        to->CurNum = from->CurNum;
        const TSinglePop *pop = u ? u->CurrentUnit(to) : nullptr;
        edit->setText(pop ? u->FormatValue(*pop, to->CurNum) : QString::number(to->CurNum));
    }
    panResultTitle_Dis->setText(w.panResultTitle->text());
    // The condensation probability under its caption (the condensation
    // page's); nothing when the check did not run.
    QString con;
    // Built as caption, colon, value and unit, with no space before the unit. If the label is not
    // found, the line begins with the value.
    if (!w.ediConCalRes->text().isEmpty()) {
        const auto *l = w.findChild<QLabel *>(QStringLiteral("labConCalRes"));
        con = (l ? l->text() + QStringLiteral(": ") : QString()) + w.ediConCalRes->text() + w.sbConCalRes->text();
    }
    panCon_Dis->setText(con);
    sbDetail->setEnabled(true);
    showPage(pgSecond);
}

// ---------------------------------------------------------------------------
// Hand-over to the characteristic calculation
// ---------------------------------------------------------------------------

void TFrmStandardCharaSimple::sbToChrstClick()
{
    if (ShowMessageKey(QStringLiteral("MSG0059"), mtInformation, mbYesNo) == mrNo)
        return;
    const TRunGuard guard(this);
    SetBusyCursor(true);
    PanInput->setEnabled(false);
    pbToChrst->setValue(10);
    pbToChrst->show();
    OperateMode = 1;
    if (ConditionsOpen())
        ToggleConditionLock();
    try {
        // Engine->PanShockABS belongs to the wizard's form and holds the shock screen; this
        // screen's panel of the same name takes the embedded wizard. A shock screen still open
        // there is removed and the wizard's form goes back to its first page.
        if (FrmShockSelect && Engine->PanShockABS->isAncestorOf(FrmShockSelect)) {
            delete FrmShockSelect;
            Engine->nbMain->setCurrentIndex(0);
        }
        EmbedWizard();
        pbToChrst->setValue(30);
        PrefillEmbeddedWizard();
        pbToChrst->setValue(40);
        showPage(pgFifth);
    } catch (...) {
        ShowRunFailure();
    }
    PanInput->setEnabled(true);
    pbToChrst->hide();
    SetBusyCursor(false);
}

void TFrmStandardCharaSimple::EmbedWizard()
{
    // A wizard from an earlier hand-over is reused and just filled again. For a new one the two
    // global flags are set first, so they already hold while its constructor runs.
    if (!EmbeddedWizard) {
        if (GolbalCtrl) {
            GolbalCtrl->ShockStandalone = false;
            GolbalCtrl->EmbeddedScreen = true;
        }
        EmbeddedWizard = new TFrmModelSelect(PanShockABS);
        EmbeddedWizard->setGeometry(0, 0, PanShockABS->width(), PanShockABS->height());
    }
    EmbeddedWizard->show();
}

void TFrmStandardCharaSimple::PrefillEmbeddedWizard()
{
    TFrmModelSelect &z = *EmbeddedWizard;
    OperateMode = 1;
    CopyScreenToEmbeddedWizard();
    z.sbCirNextClick();
    // The values again, and what the copy leaves out: the circuit's Next may
    // have reset them for a new circuit.
    CopyScreenToEmbeddedWizard();
    TModelSelectEngine &w = *Engine;
    // The position is copied only if the new circuit uses that side and the target list is long
    // enough for the index.
    for (auto [from, to] : {std::pair{w.cboSpeedRight, z.cboSpeedRight}, std::pair{w.cboSpeedLeft, z.cboSpeedLeft}})
        if (to->isEnabled() && from->currentIndex() < to->count())
            to->setCurrentIndex(from->currentIndex());
    (w.rbPushL->isChecked() ? z.rbPushL : z.rbPushR)->setChecked(true);
    z.ediManifold->setText(MyWizRec.LOD_MANIHOLD.Get());
    CylinderModelTemplate = MyWizRec.OLD_LOD_CYLINDER.Get();
    BracketCode = MyWizRec.REPLACE_SHIJT.Get();
    const TWizRec &r = MyWizRec;
    // ids copied by value: the record is packed
    const std::tuple<QLineEdit *, QString, int> models[] = {
        {z.ediCylinder, r.LOD_CYLINDER.Get(), int(r.SelectCylinderID)},
        {z.ediSolenoid, r.LOD_VALVE.Get(), int(r.SelectValveID)},
        {z.ediSilencer, r.LOD_SILENCER.Get(), int(r.SelectSilenserID)},
        {z.ediPipingR, r.LOD_TUBE.Get(), int(r.SelectTubeID)},
        {z.ediPipingL, r.LOD_TUBE2.Get(), int(r.SelectTubeID2)},
        {z.ediQuick, r.LOD_QUICK.Get(), int(r.SelectQuickID)},
        {z.ediSpeedConR, r.LOD_SPDCONT_R.Get(), int(r.SelectSPD_RID)},
        {z.ediSpeedConL, r.LOD_SPDCONT_L.Get(), int(r.SelectSPD_LID)}};
    for (auto [edit, text, id] : models) {
        // A disabled box is a component the circuit does not have, so neither text nor id is
        // written. For the others the tag carries the catalogue id that belongs to the text.
        if (!edit->isEnabled())
            continue;
        edit->setText(text);
        SetTag(edit, id);
    }
    if (z.ediSilencer->isEnabled() && GolbalCtrl)
        z.cboOpeningSilencer->setEnabled(GolbalCtrl->IsSilencerOpeningAdjustable(r.SelectSilenserID));
    TUnitManager *u = units();
    const std::tuple<QComboBox *, TSpeedButtonEx *, double> openings[] = {
        {z.cboOpeningSilencer, z.sbOpeningSilencer, double(r.KAIDO_SILENSER)},
        {z.cboOpeningQuick, z.sbOpeningQuick, double(r.KAIDO_QUICK)},
        {z.cboOpeningSpeedConR, z.sbOpeningSpeedConR, double(r.KAIDO_SPDR)},
        {z.cboOpeningSpeedConL, z.sbOpeningSpeedConL, double(r.KAIDO_SPDL)}};
    for (auto [c, b, value] : openings) {
        if (!c->isEnabled())
            continue;
        // The exact value goes into the button and the box gets its text in the current unit.
        // Signals are blocked, so writing that possibly rounded text starts no handler.
        b->CurNum = value;
        const TSinglePop *pop = u ? u->CurrentUnit(b) : nullptr;
        const QSignalBlocker block(c);
        c->setEditText(pop ? u->FormatValue(*pop, value) : QString::number(value));
    }
    // Turns the wizard's conditions page to the characteristic calculation: the component inputs
    // of panCharInput replace panStorkeInput, the stroke time disappears, and the Next button is
    // the one that calculates.
    z.panStorkeInput->hide();
    z.panCharInput->show();
    z.panJoinType->hide();
    z.cboApp1->hide();
    z.sbConSelectNext->hide();
    z.sbCalConNext->show();
    for (QWidget *x : {static_cast<QWidget *>(z.labTitleStrokeTime), static_cast<QWidget *>(z.cboStrokeTime),
                       static_cast<QWidget *>(z.sbStrokeTime), static_cast<QWidget *>(z.nbMainSecondBottom)})
        x->hide();
    z.nbMainSecondTop->setCurrentIndex(TFrmModelSelect::pgConditions);
    if (TFrmMainShell *shell = mainShell(this)) {
        QString chara;
        if (auto *b = shell->findChild<TSkinButton *>(QStringLiteral("skbCharaCal")))
            chara = b->Caption();
        QString first;
        if (auto *l = shell->findChild<QLabel *>(QStringLiteral("Label1")))
            first = l->text();
        shell->labMainSubTitle->setText(shell->labMainTitle->text() + QLatin1Char('-') + first + QLatin1Char('-') + chara);
    }
}

void TFrmStandardCharaSimple::CopyScreenToEmbeddedWizard()
{
    TModelSelectEngine &w = *Engine;
    TFrmModelSelect &z = *EmbeddedWizard;
    // The circuit: each grid's row runs the wizard's handler.
    for (auto [from, to] : {std::pair{w.sgCylinder, z.sgCylinder}, std::pair{w.sgSpeedCon, z.sgSpeedCon},
                            std::pair{w.sgQuick, z.sgQuick}})
        if (from->currentRow() >= 0 && from->currentRow() < to->rowCount())
            to->setCurrentCell(from->currentRow(), 0);
    // The combo box goes before the valve grid, so the row below is tested against the grid as the
    // combo's handler left it.
    if (z.cboSolenoid->currentIndex() != w.cboSolenoid->currentIndex())
        z.cboSolenoid->setCurrentIndex(w.cboSolenoid->currentIndex());
    if (w.sgSolenoid->currentRow() >= 0 && w.sgSolenoid->currentRow() < z.sgSolenoid->rowCount())
        z.sgSolenoid->setCurrentCell(w.sgSolenoid->currentRow(), 0);
    // The valve is drawn as this screen draws it.
    z.ValveSymbol = w.ValveSymbol;
    z.DrawValveSymbol();

    TUnitManager *u = units();
    const std::pair<TSpeedButtonEx *, TSpeedButtonEx *> buttons[] = {
        {w.sbStorke, z.sbStorke},   {w.sbStrokeTime, z.sbStrokeTime},   {w.sbSupply, z.sbSupply},
        {w.sbAmbient, z.sbAmbient}, {w.sbTotal, z.sbTotal},             {w.sbLeft, z.sbLeft},
        {w.sbSpeedRightD, z.sbSpeedRightD}, {w.sbSpeedLeftD, z.sbSpeedLeftD}, {w.sbLoadmass, z.sbLoadmass},
        {w.sbLoadForce, z.sbLoadForce}, {w.sbMonting, z.sbMonting}};
    const std::pair<QComboBox *, QComboBox *> combos[] = {
        {w.cboStorke, z.cboStorke},   {w.cboStrokeTime, z.cboStrokeTime},   {w.cboSupply, z.cboSupply},
        {w.cboAmbient, z.cboAmbient}, {w.cboTotal, z.cboTotal},             {w.cboLeft, z.cboLeft},
        {w.cboSpeedRightD, z.cboSpeedRightD}, {w.cboSpeedLeftD, z.cboSpeedLeftD}, {w.cboLoadmass, z.cboLoadmass},
        {w.cboLoadForce, z.cboLoadForce}, {w.cboMonting, z.cboMonting}};
    // The two tables are matched by position: entry i of buttons is the unit button of entry i of
    // combos. A new input needs a line at the same place in both, and the count of 11 raised.
    for (int i = 0; i < 11; ++i) {
        auto [from, to] = buttons[i];
        to->setText(from->text());
        to->ItemIndex = from->ItemIndex;
        to->CurNum = from->CurNum;
        QComboBox *c = combos[i].second;
        // Off for the circuit: the input itself is disabled (the busy form
        // around it is not the input's state).
        if (combos[i].first->testAttribute(Qt::WA_ForceDisabled) || combos[i].first->currentText().isEmpty())
            continue;
        const TSinglePop *pop = u ? u->CurrentUnit(to) : nullptr;
        const QSignalBlocker block(c);
        c->setEditText(pop ? u->FormatValue(*pop, to->CurNum) : combos[i].first->currentText());
    }
    if (z.cboApp->currentIndex() != w.cboApp->currentIndex())
        z.cboApp->setCurrentIndex(w.cboApp->currentIndex());
    // The entry is looked up by the text shown, so a text that matches no entry gives -1 and
    // clears the wizard's choice.
    const int friction = w.cboFriction->findText(w.cboFriction->currentText());
    if (z.cboFriction->currentIndex() != friction)
        z.cboFriction->setCurrentIndex(friction);
}

void TFrmStandardCharaSimple::sbCalPrintClick()
{
    if (ConditionsOpen())
        ToggleConditionLock();
    // An exception from printing ends here, so the help context is set again in either case.
    try {
        Engine->sbCalPrintClick();
    } catch (...) {
    }
    nbStandardCharaSimplePageChanged();
}

// ---------------------------------------------------------------------------
// Model changing
// ---------------------------------------------------------------------------

void TFrmStandardCharaSimple::sbSilSelectClick()
{
    // The wizard's model change with its recalculation; this screen's set
    // stays that of the case when nothing changed or the recalculation
    // failed (the wizard then put the record back).
    const QStringList kept = CaseDump;
    // The four ids are returned by value and compared as a whole, which is how a real model change
    // is told from a cancelled or undone one.
    auto ids = [] {
        const TWizRec &r = MyWizRec;
        return std::array<int, 4>{r.SelectSilenserID, r.SelectSPD_RID, r.SelectSPD_LID, r.SelectQuickID};
    };
    const auto before = ids();
    Engine->sbSilSelectClick();
    // A recalculation writes CaseDump through WriteParameterDump even when it fails later. With
    // unchanged ids the copy taken before is put back, so the set still belongs to the result on
    // screen.
    if (ids() == before)
        CaseDump = kept;
    hideWizardExtras();
    nbStandardCharaSimplePageChanged();
}

// ---------------------------------------------------------------------------
// Hand-over to the shock-absorber screen
// ---------------------------------------------------------------------------

void TFrmStandardCharaSimple::sbToShockClick()
{
    const TRunGuard guard(this);
    OperateMode = 0;
    if (ConditionsOpen())
        ToggleConditionLock();
    // The wizard's hand-over: the shock screen inside the detail page.
    Engine->sbToShockClick();
    // The cancel button is connected once per shock screen. Without this test a second visit to
    // the same one would add another connection, and TakeShockResultSimple would run twice for one
    // click.
    if (FrmShockSelect && m_hookedShock != FrmShockSelect) {
        m_hookedShock = FrmShockSelect;
        connect(FrmShockSelect->sbAbsCancel, &TSkinButton::clicked, this, [this] { TakeShockResultSimple(); });
    }
    // Index 1 of the wizard's form is the page with the shock screen. If it did not come up, the
    // user stays on the summary.
    if (Engine->nbMain->currentIndex() == 1)
        showPage(pgFourth);
    else
        showPage(pgSecond);
}

void TFrmStandardCharaSimple::TakeShockResultSimple()
{
    Engine->nbMain->setCurrentIndex(0);
    // The subtitle names this screen again (the wizard's hand-back named the
    // wizard); the category line this screen leaves empty is left out.
    if (TFrmMainShell *shell = mainShell(this)) {
        QStringList parts{shell->labMainTitle->text(), shell->labContent1->text(), shell->labContent->text()};
        // Empty parts are removed before joining, so "A", "" and "C" give "A-C" without a double
        // hyphen.
        parts.removeAll(QString());
        shell->labMainSubTitle->setText(parts.join(QLatin1Char('-')));
    }
    ediShockRes_Dis->setText(Engine->ediShockRes->text());
    if (FrmShockSelect)
        FrmShockSelect->sbAbsCancel->SetCaption(sbCancel->Caption());
    showPage(pgSecond);
    nbStandardCharaSimplePageChanged();
}

// ---------------------------------------------------------------------------
// Registration
// ---------------------------------------------------------------------------

void RegisterStandardCharaSimpleScreen()
{
    // Registers two functions under number 8: one creates the screen inside the given panel, the
    // other opens a file in an existing screen. The second gives false when the widget is not this
    // kind of screen or the file was not opened.
    SetScreenMaker(8, TScreenMaker{[](QWidget *panel) -> QWidget * { return new TFrmStandardCharaSimple(panel); },
                                   [](QWidget *screen) {
                                       auto *s = qobject_cast<TFrmStandardCharaSimple *>(screen);
                                       return s && s->OpenSimpleFile();
                                   }});
}

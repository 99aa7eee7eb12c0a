/*
 * Builds and runs the screen that picks a shock absorber from an impact case and its conditions.
 * Choosing an impact refills the thrust list, and choosing a thrust rearranges the condition rows;
 * a row's box shows text while its unit button holds the value in the base unit. A run copies the
 * rows into the shared ShockRec, lets TProcCalcShkAbs calculate on it and lists the candidates;
 * selecting one writes its results back. The button, an opened design file and a host's hand-over
 * share this path. Code that sets a list silently must call its change handler itself: series,
 * impact, then thrust.
 */
#include "UFrmShockSelect.h"
#include "UKeyboardNav.h"
#include "UFrmCalState.h"

#include "UAbsConInput_Ver2.h"
#include "UClientDataSet.h"
#include "UCommUnit.h"
#include "UComponentUnit.h"
#include "UEndRow.h"
#include "UCylSelect_Ver2.h"
#include "UDesignFile.h"
#include "UDesignFileUi.h"
#include "UFrmCommFittings_Ver2.h"
#include "UFrmMainShell.h"
#include "UFrmMomentCal_Ver2.h"
#include "UFrmPrintSave_Ver2.h"
#include "UGolbalCtrl.h"
#include "UIniFile.h"
#include "UJpegImage.h"
#include "UMessageText.h"
#include "UNumberText.h"
#include "UShockReport.h"
#include "UUnitManager.h"
#include "UXMLLan.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSet>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStyle>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>
#include <tuple>

// Names the screen constructed last: the constructor overwrites it. Being a QPointer it turns null
// by itself when that widget is destroyed, so code that uses it has to test it first.
QPointer<TFrmShockSelect> FrmShockSelect;

namespace {

// Least height of a condition row in pixels, and the height its box is created with.
// CollectShockInputs also passes it to InputValue for rows that are read whether shown or not,
// where any height other than 0 means "this row counts".
constexpr int kRowHeight = 22;

// The place of a thrust id in the order the screen's rules name them:
// 0 cylinder, 1 motor, 2 free fall or pendulum, 3 slope or torque, 4 given.
int thrustKind(int32_t id)
{
    switch (id) {
    case ThrustCylinder: return 0;
    case ThrustMotor: return 1;
    case ThrustFallOrPendulum: return 2;
    case ThrustSlopeOrTorque: return 3;
    case ThrustGiven: return 4;
    // An id outside the five gives -1, which equals none of the kinds the panel rules ask for, so
    // a row that needs a certain kind stays hidden. A test such as kind != 2 still holds for -1.
    default: return -1;
    }
}


// Fixed-point text of precision p with d decimals, read back as a number.
double roundedThroughText(double v, int p, int d)
{
    double x = 0;
    // Rounding by way of the text makes the number equal to the one a box with d decimals shows:
    // 12.346 with p = 15 and d = 2 becomes the text 12.35 and comes back as 12.35. When the text
    // cannot be read back, v is returned unrounded.
    return TryStrToFloat(FloatToStrF(v, ffFixed, p, d), x) ? x : v;
}

QLabel *label(QWidget *parent, const char *name, int tag, const QRect &r)
{
    // No text is set here. It comes later through the tag, when the constructor calls
    // ApplyTaggedTexts; labels with tag 0 hold pictures or texts that the code sets itself.
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    SetTag(l, tag);
    l->setGeometry(r);
    return l;
}

QLineEdit *readOnlyEdit(QWidget *parent, const char *name, const QRect &r)
{
    // Used for boxes the program fills. Read-only stops typing, but the text can still be selected
    // and copied, and setText from code works as usual.
    auto *e = new QLineEdit(parent);
    e->setObjectName(QLatin1String(name));
    e->setReadOnly(true);
    e->setGeometry(r);
    return e;
}

TSpeedButtonEx *unitButton(QWidget *parent, const char *name, const QRect &r)
{
    // The button is more than a caption: its ItemIndex is the unit chosen and its CurNum the row's
    // value in the base unit. InputValue reads CurNum, not the box's text, so code that fills a
    // box has to keep both in step.
    return PlacedWidget<TSpeedButtonEx>(parent, name, r);
}

// The layout of a condition row: caption, what belongs to it (a "Use" box,
// a calculator button), the value and its unit.
QHBoxLayout *rowLayout(QFrame *panel)
{
    // The panel's layout is handed back when there is one, so the builders can call this again to
    // insert further controls, as buildForm does for the "Use" boxes. Qt refuses a second layout
    // on a widget that has one already.
    if (auto *h = qobject_cast<QHBoxLayout *>(panel->layout()))
        return h;
    auto *h = new QHBoxLayout(panel);
    h->setContentsMargins(2, 0, 0, 0);
    h->setSpacing(4);
    return h;
}

// A control keeps its place while hidden, so the values of all rows stay
// in one column.
void keepPlace(QWidget *w)
{
    QSizePolicy p = w->sizePolicy();
    // conditionRowHeight asks for this same flag: it takes a hidden control's width off the
    // caption's room when the control keeps its place. Without the flag the captions would wrap
    // differently each time a "Use" box is shown or hidden.
    p.setRetainSizeWhenHidden(true);
    w->setSizePolicy(p);
}

// A row whose value is typed or taken from a calculator: a caption, the
// calculator's button and the entry (panAbs<name>, labTAbs<name>,
// sbAbs<name>, ediAbs<name>); the caller adds the unit.
QFrame *calculatorRow(QWidget *parent, const char *name, int tag, int textTag, int buttonTag, QLabel *&caption,
                      QToolButton *&button, QLineEdit *&edit)
{
    // The controls come back through the reference parameters, not as a TShockInputRow. The two
    // rows built this way (piston area and resisting torque) are therefore named separately
    // wherever the code walks over all rows.
    auto *panel = new QFrame(parent);
    panel->setObjectName(QStringLiteral("panAbs") + QLatin1String(name));
    SetTag(panel, tag);
    panel->setFixedHeight(kRowHeight);
    // The joined name is a temporary that lives until this call returns. That is long enough,
    // because label() turns it into a QString at once and keeps no pointer to it.
    caption = label(panel, (QByteArray("labTAbs") + name).constData(), textTag, QRect(2, 2, 150, 18));
    button = new QToolButton(panel);
    button->setObjectName(QStringLiteral("sbAbs") + QLatin1String(name));
    SetTag(button, buttonTag);
    button->setGeometry(160, 0, 30, kRowHeight);
    edit = new QLineEdit(panel);
    edit->setObjectName(QStringLiteral("ediAbs") + QLatin1String(name));
    edit->setGeometry(194, 0, 80, kRowHeight);
    auto *row = rowLayout(panel);
    row->addWidget(caption);
    row->addWidget(button);
    row->addWidget(edit);
    return panel;
}

// A caption bar: a label that shows its text white on blue.
QLabel *captionPanel(QWidget *parent, const char *name, int tag, const QRect &r)
{
    QLabel *l = label(parent, name, tag, r);
    l->setStyleSheet(QStringLiteral("QLabel{background:#2d5d8c;color:white;font-weight:bold;padding-left:6px;}"));
    return l;
}

TSkinButton *skinButton(QWidget *parent, const char *name, int tag, const QRect &r)
{
    auto *b = new TSkinButton(parent);
    b->setObjectName(QLatin1String(name));
    b->SetSkinButtonStyle(sbsBtn);
    SetTag(b, tag);
    b->setGeometry(r);
    return b;
}

} // namespace

// ---------------------------------------------------------------------------
// Creation
// ---------------------------------------------------------------------------

TFrmShockSelect::TFrmShockSelect(QWidget *parent)
    : QWidget(nullptr), CalResultClientDS(std::make_unique<TClientDataSet>()),
      CylinderClientDS(std::make_unique<TClientDataSet>())
{
    InstallKeyboardNavigation();
    setObjectName(QStringLiteral("FrmShockSelect"));
    // The main window's texts and units do not reach into this screen.
    setProperty("IsFrame", true);
    FrmShockSelect = this;
    buildForm();

    // Texts and units while the form is its own window: the inputs find their
    // unit buttons by their place among the form's controls.
    if (TXMLLan *l = lan()) {
        // The menu whose texts are filled belongs to the shell around the parent; without a parent
        // the global main shell is asked. A parent outside a main shell gives a null shell and so
        // a null menu.
        TFrmMainShell *shell = parent ? qobject_cast<TFrmMainShell *>(parent->window()) : FrmMainShell;
        QMenu *menu = shell ? shell->PopupMenu1 : nullptr;
        l->ApplyTaggedTexts(this, menu, {});
    }
    // Label1 is hidden and holds the text these three buttons share. This has to come after
    // ApplyTaggedTexts, since the label is created without text.
    for (QToolButton *b : {sbABSCylinder, sbAbsResistTorque, sbAbsPiston})
        b->setText(Label1->text());
    // The order of the fitting steps matters. fitTexts measures the captions and so needs the
    // texts; fitValueColumns needs the unit buttons that bindUnits has bound;
    // fitConditionColumnWidth adds up the widths the other two have set.
    fitTexts();
    CurAreaProduct = GolbalCtrl ? GolbalCtrl->AreaProduct : 0;
    if (GolbalCtrl) {
        CurAreaConnectionType = GolbalCtrl->AreaConnectionType;
        CurLanguage = GolbalCtrl->Language;
        CurDefaultLanguage = GolbalCtrl->DefaultLanguage;
    }
    bindUnits();
    fitValueColumns();
    fitConditionColumnWidth();
    // The column's least width includes the scroll bar's width only while there is something to
    // scroll. Showing or hiding rows changes that, so the width is worked out again whenever the
    // scroll range changes.
    connect(scrAbsConditions->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { fitConditionColumnWidth(); });
    // The conditions show once the impact and thrust type arrange them (a
    // host's hand-over does so too).
    for (QFrame *panel : conditionRows())
        if (panel->parentWidget() == panImpactCon)
            showRow(panel, false);
    // Signals are blocked while the lists are filled, so no change handler runs here. The
    // stand-alone branch below calls the handlers itself; a host's hand-over or an opened case
    // calls them later.
    fillSeriesAndImpacts();
    // The record outlives the screen; a moment of the last case is none of
    // this one's.
    forgetMoment();

    if (GolbalCtrl && GolbalCtrl->ShockStandalone) {
        OperateType = otShock;
        // The moment dialog opens on its first shape here.
        TFrmMomentCal_Ver2::LastClassRow = 0;
        TFrmMomentCal_Ver2::LastCaseRow = 0;
        // The code must be set before LoadCylinderPictures, which looks up both the picture and
        // the names by it.
        CylinderCode = QStringLiteral("C03");
        LoadCylinderPictures();
        SetInputMode(2);
        ediABSCylinder->clear();
        CylinderModel.clear();
        CylinderIdText = QStringLiteral("0");
        readOptions();
        {
            // The index is set silently and the handler called once by hand. Without the blocker a
            // changed index would run the handler twice, and without the call an index that was
            // already current would not run it at all, because Qt sends no signal for an unchanged
            // index.
            const QSignalBlocker b(cboSeries);
            cboSeries->setCurrentIndex(cboSeries->count() > 0 ? 0 : -1);
        }
        cboSeriesChange();
        {
            const QSignalBlocker b(cboImpact);
            cboImpact->setCurrentIndex(cboImpact->count() > 0 ? 0 : -1);
        }
        cboImpactChange();
        ClearResults();
        invalidate();
    }
    if (GolbalCtrl)
        GolbalCtrl->SetHelpContext(6, 0, 0, 0);
    // The form joins its panel only now; the texts, unit bindings and widths above were worked out
    // while it had no parent. setParent also hides a widget, so whoever created the screen has to
    // show it.
    setParent(parent);
}

TFrmShockSelect::~TFrmShockSelect()
{
    // The unit choices are kept only when the user may choose units. Under a fixed scheme
    // bindUnits takes the units from the scheme. The buttons still exist at this point, because Qt
    // deletes child widgets after this destructor's body has run.
    if (TUnitManager *u = units(); u && GolbalCtrl && (GolbalCtrl->UnitFreedom || GolbalCtrl->DefaultSchemeID == 0))
        u->SaveUnitChoices(this);
    if (Timer)
        Timer->stop();
}

TShockInputRow TFrmShockSelect::makeRow(QWidget *parent, const char *name, const char *caption, int tag,
                                         int textTag)
{
    // The object names are built from one stem: "LoadMass" gives panAbsLoadMass, cboAbsLoadMass
    // and sbAbsLoadMass. BuildShockSaveText writes box and button names as keys of the design file
    // and ReadControlStates looks them up again, so renaming a row makes its saved values
    // unreadable.
    TShockInputRow row;
    row.Panel = new QFrame(parent);
    row.Panel->setObjectName(QStringLiteral("panAbs") + QLatin1String(name));
    SetTag(row.Panel, tag);
    row.Panel->setFixedHeight(kRowHeight);
    row.Caption = label(row.Panel, caption, textTag, QRect(2, 2, 190, 18));
    row.Combo = new QComboBox(row.Panel);
    row.Combo->setEditable(true);
    row.Combo->setObjectName(QStringLiteral("cboAbs") + QLatin1String(name));
    row.Combo->setGeometry(194, 0, 80, kRowHeight);
    row.Unit = unitButton(row.Panel, (QByteArray("sbAbs") + name).constData(), QRect(276, 0, 62, kRowHeight));
    row.Combo->setMinimumWidth(80);
    row.Unit->setFixedWidth(62);
    auto *h = rowLayout(row.Panel);
    h->addWidget(row.Caption);
    h->addWidget(row.Combo);
    h->addWidget(row.Unit);
    return row;
}

void TFrmShockSelect::buildForm()
{
    // The positions given in this method are a starting point; arrangeLayout puts the controls
    // into layouts that place them anew. The height 685 has a second use: eventFilter lets the
    // impact picture grow by what the screen has above it.
    resize(1012, 685);
    // Series and options.
    Label88 = label(this, "Label88", 901, QRect(8, 10, 80, 18));
    cboSeries = new QComboBox(this);
    cboSeries->setObjectName(QStringLiteral("cboSeries"));
    cboSeries->setGeometry(92, 8, 236, 22);
    cbDamper = new QCheckBox(this);
    cbDamper->setObjectName(QStringLiteral("cbDamper"));
    SetTag(cbDamper, 902);
    cbDamper->setGeometry(92, 34, 110, 20);
    cbCap = new QCheckBox(this);
    cbCap->setObjectName(QStringLiteral("cbCap"));
    SetTag(cbCap, 903);
    cbCap->setGeometry(210, 34, 110, 20);
    imaSeries = label(this, "imaSeries", 0, QRect(8, 58, 150, 100));
    imaSeries->setScaledContents(true);
    imaSeries->setFrameShape(QFrame::Box);
    memSeries = new QPlainTextEdit(this);
    memSeries->setObjectName(QStringLiteral("memSeries"));
    memSeries->setReadOnly(true);
    memSeries->setGeometry(164, 58, 164, 100);

    // Impact case.
    Label94 = label(this, "Label94", 904, QRect(8, 168, 80, 18));
    cboImpact = new QComboBox(this);
    cboImpact->setObjectName(QStringLiteral("cboImpact"));
    cboImpact->setGeometry(92, 166, 236, 22);
    Label95 = label(this, "Label95", 905, QRect(8, 194, 80, 18));
    cboThrust = new QComboBox(this);
    cboThrust->setObjectName(QStringLiteral("cboThrust"));
    cboThrust->setGeometry(92, 192, 236, 22);
    imaImpact = label(this, "imaImpact", 0, QRect(8, 220, 320, 200));
    imaImpact->setScaledContents(true);
    imaImpact->setFrameShape(QFrame::Box);

    // Driving cylinder.
    panCylSelect = new QFrame(this);
    panCylSelect->setObjectName(QStringLiteral("panCylSelect"));
    panCylSelect->setGeometry(8, 426, 320, 200);
    panCylSelect->setFrameShape(QFrame::StyledPanel);
    Label97 = label(panCylSelect, "Label97", 906, QRect(4, 6, 70, 18));
    ediABSCylinder = readOnlyEdit(panCylSelect, "ediABSCylinder", QRect(76, 4, 146, 22));
    sbABSCylinder = new QToolButton(panCylSelect);
    sbABSCylinder->setObjectName(QStringLiteral("sbABSCylinder"));
    sbABSCylinder->setGeometry(224, 4, 26, 22);
    sbABSCylinderClear = new QToolButton(panCylSelect);
    sbABSCylinderClear->setObjectName(QStringLiteral("sbABSCylinderClear"));
    SetTag(sbABSCylinderClear, 907);
    sbABSCylinderClear->setGeometry(252, 4, 64, 22);
    btnCyliner = new QPushButton(panCylSelect);
    btnCyliner->setObjectName(QStringLiteral("btnCyliner"));
    SetTag(btnCyliner, 908);
    btnCyliner->setGeometry(4, 30, 150, 24);
    Label98 = label(panCylSelect, "Label98", 909, QRect(160, 33, 70, 18));
    panDirection = label(panCylSelect, "panDirection", 0, QRect(232, 30, 84, 24));
    panDirection->setFrameShape(QFrame::Panel);
    panCyl1 = label(panCylSelect, "panCyl1", 0, QRect(4, 60, 150, 22));
    panCyl2 = label(panCylSelect, "panCyl2", 0, QRect(4, 84, 150, 22));
    panCyl3 = label(panCylSelect, "panCyl3", 0, QRect(4, 108, 150, 44));
    panCyl3->setWordWrap(true);
    for (QLabel *l : {panCyl1, panCyl2, panCyl3})
        l->setFrameShape(QFrame::Panel);
    imaCyliner = label(panCylSelect, "imaCyliner", 0, QRect(160, 60, 156, 134));
    imaCyliner->setScaledContents(true);
    Label1 = label(this, "Label1", 208, QRect(0, 0, 0, 0));
    Label1->hide();

    // Conditions.
    Panel64 = captionPanel(this, "Panel64", 910, QRect(336, 8, 340, 22));
    panImpactCon = new QFrame(this);
    panImpactCon->setObjectName(QStringLiteral("panImpactCon"));
    panImpactCon->setGeometry(336, 32, 340, 520);
    auto *column = new QVBoxLayout(panImpactCon);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);

    panAbsCacl = new QFrame(panImpactCon);
    panAbsCacl->setObjectName(QStringLiteral("panAbsCacl"));
    SetTag(panAbsCacl, 0);
    panAbsCacl->setFixedHeight(24);
    labTAbsCacl = label(panAbsCacl, "labTAbsCacl", 911, QRect(2, 3, 150, 18));
    cbAbsCacl = new QCheckBox(panAbsCacl);
    cbAbsCacl->setObjectName(QStringLiteral("cbAbsCacl"));
    SetTag(cbAbsCacl, 912);
    cbAbsCacl->setGeometry(154, 2, 80, 20);
    sbAbsCacl = new QPushButton(panAbsCacl);
    sbAbsCacl->setObjectName(QStringLiteral("sbAbsCacl"));
    SetTag(sbAbsCacl, 913);
    sbAbsCacl->setGeometry(236, 0, 100, 24);
    {
        auto *h = rowLayout(panAbsCacl);
        h->addWidget(labTAbsCacl);
        h->addWidget(cbAbsCacl);
        h->addWidget(sbAbsCacl, 1);
    }
    column->addWidget(panAbsCacl);

    // The number after the names is the panel's tag. ArrangeConditionPanels repeats the tags in
    // its table and conditionPanelHeight decides by them whether a row shows, so the two places
    // must agree. LoadMass (1) and the mount rows (20 to 22) are not in that table, because they
    // are shown by their own rules.
    LoadMass = makeRow(panImpactCon, "LoadMass", "labTAbsLoadMass", 1, 914);
    OtherMass = makeRow(panImpactCon, "OtherMass", "labTAbsOtherMass", 2, 915);
    Friction = makeRow(panImpactCon, "Friction", "labTAbsFriction", 3, 916);
    Impact = makeRow(panImpactCon, "Impact", "labTAbsImpact", 4, 917);
    // A second caption for the impact row, held by a hidden label so that it gets its text through
    // its tag like the others. showMountPanels copies it into the visible caption, and fitTexts
    // counts its words when it sets the caption's least width.
    labTAbsImpact2 = label(Impact.Panel, "labTAbsImpact2", 918, QRect(0, 0, 0, 0));
    labTAbsImpact2->hide();
    cbAbsImpact = new QCheckBox(Impact.Panel);
    cbAbsImpact->setObjectName(QStringLiteral("cbAbsImpact"));
    SetTag(cbAbsImpact, 919);
    cbAbsImpact->setGeometry(150, 1, 44, 20);
    // Position 1 puts the box between the caption and the value. fitTexts gives a fixed width to
    // what stands there and stops at the value box, so a control inserted after the value would
    // not be fitted.
    rowLayout(Impact.Panel)->insertWidget(1, cbAbsImpact);
    keepPlace(cbAbsImpact);
    Resisting = makeRow(panImpactCon, "Resisting", "labTAbsResisting", 5, 920);
    Thrust = makeRow(panImpactCon, "Thrust", "labTAbsThrust", 6, 921);
    Supply = makeRow(panImpactCon, "Supply", "labTAbsSupply", 7, 922);

    panAbsPiston = calculatorRow(panImpactCon, "Piston", 8, 923, 1, labTAbsPiston, sbAbsPiston, ediAbsPiston);
    sbAbsPiston1 = unitButton(panAbsPiston, "sbAbsPiston1", QRect(276, 0, 62, kRowHeight));
    sbAbsPiston1->setFixedWidth(62);
    rowLayout(panAbsPiston)->addWidget(sbAbsPiston1);

    Stroke = makeRow(panImpactCon, "Stroke", "labTAbsStroke", 9, 924);
    MotorOut = makeRow(panImpactCon, "MotorOut", "labTAbsMotorOut", 10, 925);
    Drop = makeRow(panImpactCon, "Drop", "labTAbsDrop", 11, 926);
    Load = makeRow(panImpactCon, "Load", "labTAbsLoad", 12, 927);

    panAbsResistTorque = calculatorRow(panImpactCon, "ResistTorque", 13, 928, 0, labTAbsResistTorque,
                                       sbAbsResistTorque, ediAbsResistTorque);
    // The unit of the resisting torque is a plain label, not a unit button. There is no base value
    // behind it: InputValue gets no button for this row and reads the number as typed.
    sbAbsResistTorque1 = label(panAbsResistTorque, "sbAbsResistTorque1", 929, QRect(286, 2, 50, 18));
    sbAbsResistTorque1->setFixedWidth(62);
    sbAbsResistTorque1->setAlignment(Qt::AlignCenter);
    rowLayout(panAbsResistTorque)->addWidget(sbAbsResistTorque1);

    ThrustAct = makeRow(panImpactCon, "ThrustAct", "labTAbsThrustAct", 14, 930);
    MotorTorque = makeRow(panImpactCon, "MotorTorque", "labTAbsMotorTorque", 15, 931);
    cbAbsMotorTorque = new QCheckBox(MotorTorque.Panel);
    cbAbsMotorTorque->setObjectName(QStringLiteral("cbAbsMotorTorque"));
    SetTag(cbAbsMotorTorque, 932);
    cbAbsMotorTorque->setGeometry(150, 1, 44, 20);
    rowLayout(MotorTorque.Panel)->insertWidget(1, cbAbsMotorTorque);
    keepPlace(cbAbsMotorTorque);
    LoadAngle = makeRow(panImpactCon, "LoadAngle", "labTAbsLoadAngle", 16, 933);
    PaneAngle = makeRow(panImpactCon, "PaneAngle", "labTAbsPaneAngle", 17, 934);
    Torque = makeRow(panImpactCon, "Torque", "labTAbsTorque", 18, 935);
    cbAbsTorque = new QCheckBox(Torque.Panel);
    cbAbsTorque->setObjectName(QStringLiteral("cbAbsTorque"));
    SetTag(cbAbsTorque, 936);
    cbAbsTorque->setGeometry(150, 1, 44, 20);
    rowLayout(Torque.Panel)->insertWidget(1, cbAbsTorque);
    keepPlace(cbAbsTorque);
    AngularVelocity = makeRow(panImpactCon, "AngularVelocity", "labTAbsAngularVelocity", 19, 937);
    cbAbsAngularVelocity = new QCheckBox(AngularVelocity.Panel);
    cbAbsAngularVelocity->setObjectName(QStringLiteral("cbAbsAngularVelocity"));
    SetTag(cbAbsAngularVelocity, 938);
    cbAbsAngularVelocity->setGeometry(150, 1, 44, 20);
    rowLayout(AngularVelocity.Panel)->insertWidget(1, cbAbsAngularVelocity);
    keepPlace(cbAbsAngularVelocity);

    // The order in which the rows stand on the screen.
    for (QFrame *p : {LoadMass.Panel, OtherMass.Panel, Friction.Panel, Load.Panel, LoadAngle.Panel,
                      PaneAngle.Panel, Drop.Panel, Impact.Panel, AngularVelocity.Panel, Resisting.Panel,
                      panAbsResistTorque, ThrustAct.Panel, Thrust.Panel, Torque.Panel, Supply.Panel, panAbsPiston,
                      MotorOut.Panel, MotorTorque.Panel, Stroke.Panel})
        column->addWidget(p);
    MountAngle = makeRow(panImpactCon, "MountAngle", "labTAbsMountAngle", 20, 939);
    Mount = makeRow(panImpactCon, "Mount", "labTAbsMount", 21, 940);
    MountDis = makeRow(panImpactCon, "MountDis", "labTAbsMountDis", 22, 941);
    for (QFrame *p : {MountAngle.Panel, Mount.Panel, MountDis.Panel})
        column->addWidget(p);

    panAbsBottom = new QFrame(this);
    panAbsBottom->setObjectName(QStringLiteral("panAbsBottom"));
    panAbsBottom->setGeometry(336, 556, 340, 74);
    auto *bottom = new QVBoxLayout(panAbsBottom);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(2);
    // The three operating rows share tag 0 because they are not arranged by tag. They stay visible
    // in every impact case, and CollectShockInputs reads them whether or not the panel is shown.
    Quantity = makeRow(panAbsBottom, "Quantity", "labTAbsQuantity", 0, 942);
    OperateCycle = makeRow(panAbsBottom, "OperateCycle", "labTOperateCycle", 0, 943);
    Ambient = makeRow(panAbsBottom, "Ambient", "labTAbsAmbient", 0, 944);
    // These keep the names the design files and hosts know.
    Quantity.Panel->setObjectName(QStringLiteral("panAbsQuantity"));
    OperateCycle.Panel->setObjectName(QStringLiteral("panOperateCycle"));
    OperateCycle.Combo->setObjectName(QStringLiteral("cboOperateCycle"));
    OperateCycle.Unit->setObjectName(QStringLiteral("sbOperateCycle"));
    Ambient.Panel->setObjectName(QStringLiteral("panAbsAmbient"));
    for (QFrame *p : {Quantity.Panel, OperateCycle.Panel, Ambient.Panel})
        bottom->addWidget(p);

    // Results.
    Panel67 = captionPanel(this, "Panel67", 945, QRect(684, 8, 320, 22));
    panAbsShock = new QFrame(this);
    panAbsShock->setObjectName(QStringLiteral("panAbsShock"));
    panAbsShock->setGeometry(684, 32, 320, 18);
    Label120 = label(panAbsShock, "Label120", 946, QRect(4, 0, 150, 18));
    Label121 = label(panAbsShock, "Label121", 947, QRect(160, 0, 156, 18));
    // Carries the model caption for the report only.
    Label118 = label(panAbsShock, "Label118", 946, QRect(0, 0, 0, 0));
    Label118->hide();
    // The table keeps at least one row. A single row without a model name means "no result", and
    // the code tests item(0, 0) and its text to decide whether saving and printing are possible.
    sgAbsResult = new QTableWidget(1, 2, this);
    sgAbsResult->setObjectName(QStringLiteral("sgAbsResult"));
    sgAbsResult->setGeometry(684, 50, 320, 190);
    sgAbsResult->horizontalHeader()->hide();
    sgAbsResult->verticalHeader()->hide();
    sgAbsResult->setColumnWidth(0, 156);
    sgAbsResult->setColumnWidth(1, 140);
    sgAbsResult->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgAbsResult->setSelectionMode(QAbstractItemView::SingleSelection);
    sgAbsResult->setEditTriggers(QAbstractItemView::NoEditTriggers);

    int y = 248;
    // The lambda holds y by reference and moves it on by 26, so a unit created after the call
    // counts back from the new y. For the first row the box is at 248, y becomes 274, and the unit
    // label at y - 24 stands at 250.
    auto energyRow = [&](const char *lab, int tag, const char *edit, QLineEdit *&e) {
        QLabel *l = label(this, lab, tag, QRect(684, y + 2, 150, 18));
        e = readOnlyEdit(this, edit, QRect(836, y, 110, 22));
        y += 26;
        return l;
    };
    Label110 = energyRow("Label110", 948, "ediAbsEnergy", ediAbsEnergy);
    sbAbsEnergy = label(this, "sbAbsEnergy", 949, QRect(950, y - 24, 50, 18));
    Label112 = energyRow("Label112", 950, "ediAbsKinetic", ediAbsKinetic);
    sbAbsKinetic = label(this, "sbAbsKinetic", 949, QRect(950, y - 24, 50, 18));
    Label114 = energyRow("Label114", 951, "ediAbsThrust", ediAbsThrust);
    sbAbsThrust1 = label(this, "sbAbsThrust1", 949, QRect(950, y - 24, 50, 18));
    Label116 = energyRow("Label116", 952, "ediAbsMass", ediAbsMass);
    sbAbsMass = unitButton(this, "sbAbsMass", QRect(950, y - 26, 52, 22));
    sbAbsResultExR = new QToolButton(this);
    sbAbsResultExR->setObjectName(QStringLiteral("sbAbsResultExR"));
    SetTag(sbAbsResultExR, 953);
    sbAbsResultExR->setGeometry(684, y + 4, 160, 24);
    // This button shares its place with sbAbsResultExR. One is visible while the data sheet is
    // closed and the other while it is open; sbAbsResultExLClick swaps them and ClearResults puts
    // the closed state back.
    sbAbsResultExL = new QToolButton(this);
    sbAbsResultExL->setObjectName(QStringLiteral("sbAbsResultExL"));
    SetTag(sbAbsResultExL, 954);
    sbAbsResultExL->setGeometry(684, y + 4, 160, 24);
    sbAbsResultExL->hide();

    sbAbsSelectStart = skinButton(this, "sbAbsSelectStart", 955, QRect(684, 470, 154, 34));
    sbABSSave = skinButton(this, "sbABSSave", 956, QRect(848, 470, 154, 34));
    sbAbsPrint = skinButton(this, "sbAbsPrint", 957, QRect(684, 512, 154, 34));
    sbAbsCancel = skinButton(this, "sbAbsCancel", 958, QRect(848, 512, 154, 34));
    pbAbs = new QProgressBar(this);
    pbAbs->setObjectName(QStringLiteral("pbAbs"));
    pbAbs->setGeometry(684, 556, 318, 12);
    // The steps are fixed marks, not measured progress: CollectShockInputs moves the bar from 4 to
    // 30, and runSelection sets 45 after the calculation and 50 once the grid is filled.
    pbAbs->setRange(0, 50);
    pbAbs->setTextVisible(false);
    pbAbs->hide();

    // Data sheet of the chosen absorber, over the conditions while open.
    panAbsResult = new QFrame(this);
    panAbsResult->setObjectName(QStringLiteral("panAbsResult"));
    panAbsResult->setGeometry(336, 8, 340, 622);
    panAbsResult->setAutoFillBackground(true);
    panAbsResult->setFrameShape(QFrame::StyledPanel);
    Panel62 = captionPanel(panAbsResult, "Panel62", 959, QRect(0, 0, 340, 22));
    imaAbsResult = label(panAbsResult, "imaAbsResult", 0, QRect(8, 28, 324, 230));
    imaAbsResult->setScaledContents(true);
    int sy = 266;
    auto sheetRow = [&](QLabel *&lab, const char *labName, int tag, QLineEdit *&e, const char *edit) {
        lab = label(panAbsResult, labName, tag, QRect(8, sy + 2, 150, 18));
        e = readOnlyEdit(panAbsResult, edit, QRect(160, sy, 108, 22));
        sy += 26;
    };
    sheetRow(Label124, "Label124", 960, ediMaxEnergy, "ediMaxEnergy");
    sbMaxEnergy = label(panAbsResult, "sbMaxEnergy", 949, QRect(272, sy - 24, 66, 18));
    sheetRow(Label122, "Label122", 961, ediAbsStroke, "ediAbsStroke");
    sbAbsStrokeAbsor = unitButton(panAbsResult, "sbAbsStrokeAbsor", QRect(272, sy - 26, 62, 22));
    sheetRow(Label129, "Label129", 962, ediAbsImpact, "ediAbsImpact");
    sbAbsImpactIma = unitButton(panAbsResult, "sbAbsImpactIma", QRect(272, sy - 26, 62, 22));
    sheetRow(Label131, "Label131", 963, ediAbsMinSpring, "ediAbsMinSpring");
    sbAbsMinSpring = unitButton(panAbsResult, "sbAbsMinSpring", QRect(272, sy - 26, 62, 22));
    sheetRow(Label133, "Label133", 964, ediAbsMaxSpring, "ediAbsMaxSpring");
    sbAbsMaxSpring = unitButton(panAbsResult, "sbAbsMaxSpring", QRect(272, sy - 26, 62, 22));
    sheetRow(Label135, "Label135", 965, ediAbsTemper, "ediAbsTemper");
    sbAbsTemper = unitButton(panAbsResult, "sbAbsTemper", QRect(272, sy - 26, 62, 22));
    sheetRow(Label126, "Label126", 966, ediAbsMaxOperate, "ediAbsMaxOperate");
    sbAbsMaxOperate = label(panAbsResult, "sbAbsMaxOperate", 967, QRect(272, sy - 24, 66, 18));
    sheetRow(Label128, "Label128", 968, ediAbsMaxAllowable, "ediAbsMaxAllowable");
    sbAbsMaxAllowable = unitButton(panAbsResult, "sbAbsMaxAllowable", QRect(272, sy - 26, 62, 22));
    sheetRow(Label132, "Label132", 969, ediAbsWeight, "ediAbsWeight");
    sbAbsWeight = unitButton(panAbsResult, "sbAbsWeight", QRect(272, sy - 26, 62, 22));
    panAbsResult->hide();
    // This has to run after all the controls above exist, because it puts them into layouts by
    // pointer. It also creates scrAbsConditions, which the constructor needs for fitTexts and
    // fitConditionColumnWidth.
    arrangeLayout();

    Timer = new QTimer(this);
    Timer->setObjectName(QStringLiteral("Timer"));
    // One frame of the impact picture a second. cboThrustChange starts the timer once the frames
    // of a case are ready.
    Timer->setInterval(1000);

    // Events.
    connect(cboSeries, &QComboBox::currentIndexChanged, this, [this] { cboSeriesChange(); });
    // The check boxes are connected by clicked, which a setChecked from code does not send. Code
    // that ticks a box therefore calls the handler itself where the rows and the record have to
    // follow.
    connect(cbDamper, &QCheckBox::clicked, this, [this] { cbDamperClick(); });
    connect(cbCap, &QCheckBox::clicked, this, [this] { cbDamperClick(); });
    connect(cboImpact, &QComboBox::currentIndexChanged, this, [this] { cboImpactChange(); });
    connect(cboThrust, &QComboBox::currentIndexChanged, this, [this] { cboThrustChange(); });
    connect(Timer, &QTimer::timeout, this, [this] { TimerTimer(); });
    connect(cbAbsCacl, &QCheckBox::clicked, this, [this] { cbAbsCaclClick(); });
    connect(sbAbsCacl, &QPushButton::clicked, this, [this] { sbAbsCaclClick(); });
    connect(cbAbsImpact, &QCheckBox::clicked, this, [this] { cbAbsImpactClick(); });
    connect(cbAbsAngularVelocity, &QCheckBox::clicked, this, [this] { cbAbsAngularVelocityClick(); });
    connect(cbAbsMotorTorque, &QCheckBox::clicked, this, [this] { cbAbsMotorTorqueClick(); });
    connect(cbAbsTorque, &QCheckBox::clicked, this, [this] { cbAbsTorqueClick(); });
    connect(btnCyliner, &QPushButton::clicked, this, [this] { btnCylinerClick(); });
    connect(sbABSCylinder, &QToolButton::clicked, this, [this] { sbABSCylinderClick(); });
    connect(sbABSCylinderClear, &QToolButton::clicked, this, [this] { sbABSCylinderClearClick(); });
    // textChanged also fires when code sets the text, so a model chosen or cleared by a dialog
    // passes through here. Where the model is filled in as part of a file or a host's data, the
    // signal is blocked.
    connect(ediABSCylinder, &QLineEdit::textChanged, this, [this] { invalidate(); });
    connect(sbAbsPiston, &QToolButton::clicked, this, [this] { sbAbsPistonClick(); });
    // textEdited fires for the user's typing but not for a text set by code. This matters because
    // the handler turns the text into the area: a rounded text written by a change of unit would
    // otherwise overwrite the exact number.
    connect(ediAbsPiston, &QLineEdit::textEdited, this, [this] { ediAbsPistonChange(); });
    ediAbsPiston->installEventFilter(this);
    // The row is -1 when the table loses its current cell, for example when it is emptied; there
    // is nothing to show then.
    connect(sgAbsResult, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0)
            sgAbsResultSelectCell(row);
    });
    connect(sbAbsResultExR, &QToolButton::clicked, this, [this] { sbAbsResultExLClick(sbAbsResultExR); });
    connect(sbAbsResultExL, &QToolButton::clicked, this, [this] { sbAbsResultExLClick(sbAbsResultExL); });
    connect(sbAbsSelectStart, &TSkinButton::clicked, this, [this] { sbAbsSelectStartClick(); });
    connect(sbAbsCancel, &TSkinButton::clicked, this, [this] { sbAbsCancelClick(); });
    connect(sbAbsPrint, &TSkinButton::clicked, this, [this] { sbAbsPrintClick(); });
    connect(sbABSSave, &TSkinButton::clicked, this, [this] { sbABSSaveClick(); });
    connect(sbAbsImpactIma, &QToolButton::clicked, this, [this] { sbAbsImpactImaClick(); });
    connect(sbAbsTemper, &QToolButton::clicked, this, [this] { sbAbsTemperClick(); });
    // sbAbsImpactIma and sbAbsTemper are left out here. Their boxes show a range made of two
    // numbers, so their own handlers write the text again from the two stored limits.
    for (TSpeedButtonEx *b : {sbAbsMass, sbAbsStrokeAbsor, sbAbsMinSpring, sbAbsMaxSpring, sbAbsMaxAllowable,
                              sbAbsWeight, sbAbsPiston1})
        connect(b, &QToolButton::clicked, this, [b] {
            if (TUnitManager *u = units())
                u->NextUnit(b, lan());
        });
}

// Three columns that share the screen's width: the series, impact and
// cylinder; the conditions (the data sheet lies over them while open); the
// results. Widths come from the texts of the language shown.
void TFrmShockSelect::arrangeLayout()
{
    // The three columns get the same stretch, so extra width is shared between them. The middle
    // one cannot shrink below the least width that fitConditionColumnWidth gives its scroll area.
    auto *top = new QHBoxLayout(this);
    top->setContentsMargins(8, 8, 8, 8);
    top->setSpacing(8);

    auto *left = new QGridLayout;
    left->setHorizontalSpacing(4);
    left->setVerticalSpacing(4);
    for (QComboBox *c : {cboSeries, cboImpact, cboThrust}) {
        // The list's longest entry does not widen the column.
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        c->setMinimumContentsLength(12);
        FitComboBox(c, 320);
    }
    // Each box under its caption: the box takes the column's width whatever
    // the caption's length.
    left->addWidget(Label88, 0, 0, 1, 2);
    left->addWidget(cboSeries, 1, 0, 1, 2);
    auto *options = new QHBoxLayout;
    options->addWidget(cbDamper);
    options->addWidget(cbCap);
    options->addStretch(1);
    // From the left edge: the two names are long in some languages.
    left->addLayout(options, 2, 0, 1, 2);
    // The picture gives room to the series text, whose words are long in
    // some languages.
    imaSeries->setFixedSize(120, 80);
    memSeries->setFixedHeight(80);
    memSeries->setMinimumWidth(80);
    // Its lines wrap at its width.
    memSeries->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *series = new QHBoxLayout;
    series->addWidget(imaSeries);
    series->addWidget(memSeries, 1);
    left->addLayout(series, 3, 0, 1, 2);
    left->addWidget(Label94, 4, 0, 1, 2);
    left->addWidget(cboImpact, 5, 0, 1, 2);
    left->addWidget(Label95, 6, 0, 1, 2);
    left->addWidget(cboThrust, 7, 0, 1, 2);
    // The impact picture is scaled to its box: as wide as the column, up to
    // half as large again, its height in proportion (see eventFilter).
    imaImpact->setFixedHeight(200);
    imaImpact->setMinimumWidth(200);
    imaImpact->setMaximumWidth(480);
    imaImpact->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    imaImpact->installEventFilter(this);
    left->addWidget(imaImpact, 8, 0, 1, 2);

    panCylSelect->setFixedHeight(200);
    auto *cyl = new QVBoxLayout(panCylSelect);
    cyl->setContentsMargins(4, 4, 4, 4);
    cyl->setSpacing(4);
    auto *model = new QHBoxLayout;
    model->setSpacing(2);
    model->addWidget(Label97);
    ediABSCylinder->setMinimumWidth(60);
    model->addWidget(ediABSCylinder, 1);
    sbABSCylinder->setFixedWidth(26);
    model->addWidget(sbABSCylinder);
    model->addWidget(sbABSCylinderClear);
    cyl->addLayout(model);
    auto *type = new QHBoxLayout;
    type->addWidget(btnCyliner);
    type->addWidget(Label98);
    panDirection->setMinimumWidth(60);
    type->addWidget(panDirection, 1);
    cyl->addLayout(type);
    auto *shape = new QHBoxLayout;
    auto *texts = new QVBoxLayout;
    texts->setSpacing(2);
    // The names take the width the picture leaves and two lines each: they
    // are long in some languages.
    for (QLabel *l : {panCyl1, panCyl2, panCyl3}) {
        l->setWordWrap(true);
        l->setMinimumWidth(150);
        l->setFixedHeight(l == panCyl3 ? 44 : 36);
        l->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        texts->addWidget(l);
    }
    texts->addStretch(1);
    shape->addLayout(texts, 1);
    imaCyliner->setFixedHeight(134);
    imaCyliner->setMinimumWidth(80);
    imaCyliner->setMaximumWidth(156);
    imaCyliner->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    shape->addWidget(imaCyliner, 0, Qt::AlignTop);
    cyl->addLayout(shape);
    left->addWidget(panCylSelect, 9, 0, 1, 2);
    // An empty row takes the spare height, so the controls above stay together at the top instead
    // of spreading over a tall window.
    left->setRowStretch(10, 1);
    left->setColumnStretch(1, 1);
    top->addLayout(left, 1);

    // The conditions with the operating rows right under them, each row at
    // its own height: the room a larger screen gives stays below them, and
    // a screen too low for them scrolls the column, not the rows' heights.
    scrAbsConditions = new QScrollArea(this);
    scrAbsConditions->setObjectName(QStringLiteral("scrAbsConditions"));
    scrAbsConditions->setFrameShape(QFrame::NoFrame);
    scrAbsConditions->setFocusPolicy(Qt::NoFocus);
    // The inner widget follows the width of the scroll area. That makes it send the Resize events
    // by which eventFilter wraps the captions anew and sets the row heights.
    scrAbsConditions->setWidgetResizable(true);
    scrAbsConditions->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrAbsConditions->viewport()->setAutoFillBackground(false);
    auto *conditions = new QWidget;
    conditions->setObjectName(QStringLiteral("panAbsConditions"));
    auto *rows = new QVBoxLayout(conditions);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(2);
    for (QFrame *part : {panImpactCon, panAbsBottom}) {
        // With the Maximum policy a panel is not stretched beyond the height its rows ask for; the
        // stretch added after the loop takes what is left.
        part->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        rows->addWidget(part);
    }
    rows->addStretch(1);
    scrAbsConditions->setWidget(conditions);
    // A row reached by key scrolls into view whole.
    connect(qApp, &QApplication::focusChanged, scrAbsConditions, [this](QWidget *, QWidget *now) {
        // Walks up from the focused widget to the row that contains it, recognised by its parent
        // being one of the two row columns. Focus elsewhere on the screen, or outside it, ends the
        // walk without scrolling. The connection hangs on the scroll area and so ends when that is
        // destroyed.
        for (QWidget *w = now; w && w != this; w = w->parentWidget())
            if (w->parentWidget() == panImpactCon || w->parentWidget() == panAbsBottom) {
                scrAbsConditions->ensureWidgetVisible(w, 0, 0);
                return;
            }
    });

    // The conditions and, in the same place, the data sheet.
    auto *middle = new QGridLayout;
    middle->setSpacing(2);
    Panel64->setFixedHeight(22);
    middle->addWidget(Panel64, 0, 0);
    middle->addWidget(scrAbsConditions, 1, 0);
    // The data sheet spans the caption bar and the conditions in the same grid cells. A hidden
    // widget takes no room in a layout, and sbAbsResultExLClick raises the sheet when it opens, so
    // it covers the conditions without moving them.
    middle->addWidget(panAbsResult, 0, 0, 2, 1);
    middle->setRowStretch(1, 1);
    top->addLayout(middle, 1);

    auto *sheet = new QGridLayout(panAbsResult);
    sheet->setContentsMargins(0, 0, 4, 4);
    sheet->setHorizontalSpacing(4);
    sheet->setVerticalSpacing(4);
    Panel62->setFixedHeight(22);
    sheet->addWidget(Panel62, 0, 0, 1, 3);
    imaAbsResult->setFixedHeight(230);
    imaAbsResult->setMinimumWidth(200);
    imaAbsResult->setMaximumWidth(324);
    imaAbsResult->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    sheet->addWidget(imaAbsResult, 1, 0, 1, 3, Qt::AlignHCenter);
    const QList<std::tuple<QLabel *, QLineEdit *, QWidget *>> sheetRows = {
        {Label124, ediMaxEnergy, sbMaxEnergy},          {Label122, ediAbsStroke, sbAbsStrokeAbsor},
        {Label129, ediAbsImpact, sbAbsImpactIma},       {Label131, ediAbsMinSpring, sbAbsMinSpring},
        {Label133, ediAbsMaxSpring, sbAbsMaxSpring},    {Label135, ediAbsTemper, sbAbsTemper},
        {Label126, ediAbsMaxOperate, sbAbsMaxOperate},  {Label128, ediAbsMaxAllowable, sbAbsMaxAllowable},
        {Label132, ediAbsWeight, sbAbsWeight}};
    int r = 2;
    for (const auto &[caption, edit, unit] : sheetRows) {
        caption->setContentsMargins(8, 0, 0, 0);
        sheet->addWidget(caption, r, 0);
        edit->setMinimumWidth(70);
        sheet->addWidget(edit, r, 1);
        unit->setFixedWidth(66);
        if (auto *l = qobject_cast<QLabel *>(unit))
            l->setAlignment(Qt::AlignCenter);
        sheet->addWidget(unit, r, 2);
        ++r;
    }
    sheet->setColumnStretch(1, 1);
    sheet->setRowStretch(r, 1);

    auto *right = new QVBoxLayout;
    right->setSpacing(2);
    Panel67->setFixedHeight(22);
    right->addWidget(Panel67);
    auto *heads = new QHBoxLayout(panAbsShock);
    heads->setContentsMargins(4, 0, 0, 0);
    heads->setSpacing(4);
    heads->addWidget(Label120);
    heads->addWidget(Label121, 1);
    right->addWidget(panAbsShock);
    // The candidate list takes the height a larger window gives.
    sgAbsResult->setMinimumHeight(190);
    sgAbsResult->setMinimumWidth(200);
    sgAbsResult->horizontalHeader()->setStretchLastSection(true);
    right->addWidget(sgAbsResult, 1);
    right->addSpacing(6);
    auto *energies = new QGridLayout;
    energies->setHorizontalSpacing(4);
    energies->setVerticalSpacing(4);
    const QList<std::tuple<QLabel *, QLineEdit *, QWidget *>> energyRows = {
        {Label110, ediAbsEnergy, sbAbsEnergy},
        {Label112, ediAbsKinetic, sbAbsKinetic},
        {Label114, ediAbsThrust, sbAbsThrust1},
        {Label116, ediAbsMass, sbAbsMass}};
    r = 0;
    for (const auto &[caption, edit, unit] : energyRows) {
        energies->addWidget(caption, r, 0);
        edit->setMinimumWidth(70);
        energies->addWidget(edit, r, 1);
        unit->setFixedWidth(52);
        energies->addWidget(unit, r, 2);
        ++r;
    }
    energies->setColumnStretch(1, 1);
    right->addLayout(energies);
    right->addSpacing(4);
    auto *sheetButtons = new QHBoxLayout;
    sheetButtons->addWidget(sbAbsResultExR);
    sheetButtons->addWidget(sbAbsResultExL);
    sheetButtons->addStretch(1);
    right->addLayout(sheetButtons);
    right->addSpacing(8);
    auto *actions = new QGridLayout;
    actions->setSpacing(8);
    actions->addWidget(sbAbsSelectStart, 0, 0);
    actions->addWidget(sbABSSave, 0, 1);
    actions->addWidget(sbAbsPrint, 1, 0);
    actions->addWidget(sbAbsCancel, 1, 1);
    right->addLayout(actions);
    for (TSkinButton *b : {sbAbsSelectStart, sbABSSave, sbAbsPrint, sbAbsCancel})
        MarkEndRow(b, Qt::AlignRight);
    pbAbs->setFixedHeight(12);
    right->addWidget(pbAbs);
    right->addSpacing(60);
    top->addLayout(right, 1);
}

// The condition rows, in the order they stand, the operating conditions last.
QList<QFrame *> TFrmShockSelect::conditionRows() const
{
    // A row missing from this list is not hidden at the start, not measured by fitTexts and
    // fitConditionColumnWidth, and not re-wrapped when the column changes its width. A new
    // condition row has to be entered here as well as in the lists of fitValueColumns and
    // bindUnits.
    QList<QFrame *> rows = {panAbsCacl, panAbsPiston, panAbsResistTorque};
    for (const TShockInputRow *row :
         {&LoadMass, &OtherMass, &Friction, &Impact, &Resisting, &Thrust, &Supply, &Stroke, &MotorOut, &Drop, &Load,
          &ThrustAct, &MotorTorque, &LoadAngle, &PaneAngle, &Torque, &AngularVelocity, &MountAngle, &Mount,
          &MountDis, &Quantity, &OperateCycle, &Ambient})
        rows << row->Panel;
    return rows;
}

// After the texts are in: what stands beside a caption keeps its text's
// width; the captions take the room the value and unit columns leave and
// wrap (conditionRowHeight); buttons and columns take the width of their
// texts.
void TFrmShockSelect::fitTexts()
{
    for (QFrame *panel : conditionRows()) {
        auto *h = rowLayout(panel);
        for (int i = 0; i < h->count(); ++i) {
            QWidget *w = h->itemAt(i)->widget();
            if (!w)
                continue;
            if (i == 0) {
                if (auto *caption = qobject_cast<QLabel *>(w)) {
                    caption->setWordWrap(true);
                    // A line breaks between words only: the longest word
                    // sets the caption's least width.
                    int word = 40;
                    QString texts = caption->text();
                    // The impact row changes its caption to the text of labTAbsImpact2 for some
                    // impact cases, so the words of both texts count. Otherwise the second caption
                    // could contain a word wider than the least width.
                    if (caption == Impact.Caption)
                        texts += QLatin1Char(' ') + labTAbsImpact2->text();
                    for (const QString &part : texts.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                        word = std::max(word, caption->fontMetrics().horizontalAdvance(part) + 4);
                    caption->setMinimumWidth(word);
                    // Ignored keeps the length of the whole text from widening the row. The
                    // caption takes what the value and unit leave, through the stretch of 1, but
                    // not less than its longest word.
                    caption->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
                    h->setStretch(0, 1);
                }
                continue;
            }
            // The walk ends at the value: boxes, units and the calculator's push button get their
            // widths in fitValueColumns. What stands before the value, a "Use" box or a small
            // calculator button, is fixed at its own hint, and conditionRowHeight relies on that
            // fixed width.
            if (qobject_cast<QComboBox *>(w) || qobject_cast<QLineEdit *>(w) || qobject_cast<QPushButton *>(w))
                break;
            w->setFixedWidth(w->sizeHint().width());
        }
    }
    // The filter is set on the widget inside the scroll area, not on the area, because the inner
    // widget's width is the one the rows are laid out in.
    scrAbsConditions->widget()->installEventFilter(this);
    for (TSkinButton *b : {sbAbsSelectStart, sbABSSave, sbAbsPrint, sbAbsCancel})
        b->setMinimumSize(b->sizeHint());
    // The model column is as wide as its head; the energy takes the rest.
    const int first = std::max(110, Label120->sizeHint().width() + 8);
    // The head starts 4 pixels in, the left margin of its layout, so a width of first - 4 lets it
    // end where the model column ends. A caption hint of 120 gives first = 128 and a label from 4
    // to 128.
    Label120->setFixedWidth(first - 4);
    sgAbsResult->setColumnWidth(0, first);
}

// The value and unit columns of the conditions: every box as wide as the
// widest value any of them takes (the least and largest input of each unit,
// the shown value), every unit as wide as the widest unit any of them shows.
void TFrmShockSelect::fitValueColumns()
{
    // Collects the value and unit widgets of the condition rows, the two calculator rows included,
    // so that one common width can be given to each column. The measuring takes a first pass over
    // the pairs; the widths can be set only in a second, when the widest is known.
    QList<std::pair<QWidget *, QWidget *>> pairs;
    for (const TShockInputRow *row :
         {&LoadMass, &OtherMass, &Friction, &Impact, &Resisting, &Thrust, &Supply, &Stroke, &MotorOut, &Drop, &Load,
          &ThrustAct, &MotorTorque, &LoadAngle, &PaneAngle, &Torque, &AngularVelocity, &MountAngle, &Mount,
          &MountDis, &Quantity, &OperateCycle, &Ambient})
        pairs.append({row->Combo, row->Unit});
    pairs.append({ediAbsPiston, sbAbsPiston1});
    pairs.append({ediAbsResistTorque, sbAbsResistTorque1});
    const QFontMetrics fm(LoadMass.Combo->font());
    int text = 0, unit = 0;
    for (const auto &[box, button] : pairs) {
        text = std::max(text, fm.horizontalAdvance(ControlText(box)));
        // A unit button reports the width for its units and the texts its values can take.
        // Stepping to another unit later therefore does not shift the columns.
        if (auto *b = qobject_cast<TSpeedButtonEx *>(button)) {
            unit = std::max(unit, b->UnitWidth());
            if (TUnitManager *u = units())
                for (const QString &t : u->ValueTexts(b))
                    text = std::max(text, fm.horizontalAdvance(t));
        } else {
            // sbAbsResistTorque1 is the one plain label among these units. Its unit does not
            // change, so the width of its text plus 8 pixels is enough.
            unit = std::max(unit, fm.horizontalAdvance(ControlText(button)) + 8);
        }
    }
    const int boxWidth = ComboBoxWidthFor(LoadMass.Combo, text);
    for (const auto &[box, button] : pairs) {
        box->setFixedWidth(boxWidth);
        button->setFixedWidth(unit);
    }
    // The units of the data sheet and of the energies: one column each, as
    // wide as its widest unit.
    for (const QList<QWidget *> &column :
         {QList<QWidget *>{sbMaxEnergy, sbAbsStrokeAbsor, sbAbsImpactIma, sbAbsMinSpring, sbAbsMaxSpring, sbAbsTemper,
                           sbAbsMaxOperate, sbAbsMaxAllowable, sbAbsWeight},
          QList<QWidget *>{sbAbsEnergy, sbAbsKinetic, sbAbsThrust1, sbAbsMass}}) {
        int widest = 0;
        for (QWidget *w : column)
            widest = std::max(widest, qobject_cast<TSpeedButtonEx *>(w)
                                          ? static_cast<TSpeedButtonEx *>(w)->UnitWidth()
                                          : w->fontMetrics().horizontalAdvance(ControlText(w)) + 8);
        for (QWidget *w : column)
            w->setFixedWidth(widest);
    }
    // The calculator button stands over both columns.
    sbAbsCacl->setFixedWidth(std::max(sbAbsCacl->sizeHint().width(), boxWidth + rowLayout(panAbsCacl)->spacing() + unit));
    // buildForm gave this button a stretch of 1. It is taken back here so that the caption gets
    // the spare width, as in the other rows.
    rowLayout(panAbsCacl)->setStretchFactor(sbAbsCacl, 0);
}

// The condition column as wide as its widest row, shown or not, and its
// scroll bar while it scrolls: a row is never cut at its right.
void TFrmShockSelect::fitConditionColumnWidth()
{
    int widest = 0;
    for (QFrame *panel : conditionRows())
        widest = std::max(widest, rowLayout(panel)->minimumSize().width());
    // A maximum above 0 means the rows are higher than the visible part, so the scroll bar is
    // showing and takes its width from them.
    if (scrAbsConditions->verticalScrollBar()->maximum() > 0)
        widest += scrAbsConditions->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, scrAbsConditions);
    scrAbsConditions->setMinimumWidth(widest);
}

// A condition row is as high as its caption wrapped at its width needs.
bool TFrmShockSelect::fitRowHeight(QFrame *panel, int columnWidth)
{
    // A row of height 0 has been closed by showRow and must stay closed. isVisibleTo(this) ignores
    // whether the screen itself is showing, so the heights are also right before the form is first
    // displayed.
    if (!panel->isVisibleTo(this) || panel->height() == 0)
        return false;
    const int need = conditionRowHeight(panel, columnWidth);
    if (panel->height() == need)
        return false;
    // The return value tells eventFilter that the column has to be laid out again; an unchanged
    // height returns false before this and saves that work.
    panel->setFixedHeight(need);
    return true;
}

int TFrmShockSelect::conditionRowHeight(const QFrame *panel, int columnWidth) const
{
    // The row with the moment calculator holds a push button and needs 24 pixels; the others start
    // from kRowHeight. A row without a caption, or with an empty one, keeps this least height.
    const int least = panel == panAbsCacl ? 24 : kRowHeight;
    auto *h = qobject_cast<QHBoxLayout *>(panel->layout());
    auto *caption = h && h->count() > 0 ? qobject_cast<QLabel *>(h->itemAt(0)->widget()) : nullptr;
    if (!caption || caption->text().isEmpty())
        return least;
    // The caption's width from its column's: what stands beside it keeps its
    // fixed width, so this holds before the row is laid out.
    const QMargins m = h->contentsMargins();
    // A negative columnWidth means the parent's present width; eventFilter passes the new width
    // because the panels have not been resized yet. With a column of 340, a left margin of 2, a
    // box of 90, a unit of 62 and gaps of 4, the caption gets 340 - 2 - 94 - 66 = 178 pixels.
    int width = (columnWidth >= 0 ? columnWidth : panel->parentWidget()->width()) - m.left() - m.right();
    // Starts at 1, since item 0 is the caption itself. A hidden control counts too when it keeps
    // its place. maximumWidth is the real width here, because fitTexts and fitValueColumns have
    // fixed these controls.
    for (int i = 1; i < h->count(); ++i)
        if (QWidget *w = h->itemAt(i)->widget(); w && (w->isVisibleTo(panel) || w->sizePolicy().retainSizeWhenHidden()))
            width -= w->maximumWidth() + h->spacing();
    width = std::max(width, caption->minimumWidth());
    return std::max(least, caption->heightForWidth(width) + 2);
}

// ---------------------------------------------------------------------------
// Units and lists
// ---------------------------------------------------------------------------

void TFrmShockSelect::bindUnits()
{
    TUnitManager *u = units();
    TXMLLan *l = lan();
    // Ties a value widget to its unit button. Item is the number asked for in the unit scheme, and
    // -1 leaves the scheme out; ParaId is the parameter the unit manager binds. Output marks the
    // line edits, which are bound by other calls than the combo boxes. The pane angle and the
    // mounting angle share item 15 and so get the same unit from a scheme.
    struct TBinding
    {
        int Item;
        int ParaId;
        QWidget *Control;
        TSpeedButtonEx *Button;
        bool Output;
    };
    const QList<TBinding> bindings = {
        {1, 4001, LoadMass.Combo, LoadMass.Unit, false},
        {2, 4002, OtherMass.Combo, OtherMass.Unit, false},
        {3, 4017, Friction.Combo, Friction.Unit, false},
        {4, 4015, Impact.Combo, Impact.Unit, false},
        {5, 4006, ediAbsPiston, sbAbsPiston1, true},
        {6, 4011, Thrust.Combo, Thrust.Unit, false},
        {7, 4005, Supply.Combo, Supply.Unit, false},
        {9, 4009, MotorOut.Combo, MotorOut.Unit, false},
        {10, 4012, Drop.Combo, Drop.Unit, false},
        {11, 4003, Load.Combo, Load.Unit, false},
        {12, 4004, ThrustAct.Combo, ThrustAct.Unit, false},
        {13, 4010, MotorTorque.Combo, MotorTorque.Unit, false},
        {14, 4013, LoadAngle.Combo, LoadAngle.Unit, false},
        {15, 4014, PaneAngle.Combo, PaneAngle.Unit, false},
        {15, 4014, MountAngle.Combo, MountAngle.Unit, false},
        {16, 4019, Mount.Combo, Mount.Unit, false},
        {17, 4018, MountDis.Combo, MountDis.Unit, false},
        {18, 4023, Quantity.Combo, Quantity.Unit, false},
        {19, 4024, OperateCycle.Combo, OperateCycle.Unit, false},
        {20, 4025, Ambient.Combo, Ambient.Unit, false},
        {21, 510, ediAbsMass, sbAbsMass, true},
        {22, 520, ediAbsStroke, sbAbsStrokeAbsor, true},
        {23, 530, ediAbsImpact, sbAbsImpactIma, true},
        {24, 540, ediAbsMinSpring, sbAbsMinSpring, true},
        {25, 540, ediAbsMaxSpring, sbAbsMaxSpring, true},
        {26, 540, ediAbsMaxAllowable, sbAbsMaxAllowable, true},
        {27, 550, ediAbsWeight, sbAbsWeight, true},
        {28, 560, ediAbsTemper, sbAbsTemper, true},
        {42, 4026, Torque.Combo, Torque.Unit, false},
        {43, 135, AngularVelocity.Combo, AngularVelocity.Unit, false},
        // The stroke feeds the rod mass of a chosen cylinder.
        {-1, 100, Stroke.Combo, Stroke.Unit, false},
    };
    if (u) {
        // With free units, or with scheme 0, the bindings take no unit from a scheme and the
        // user's saved choices are loaded afterwards. Otherwise the scheme decides the category
        // and unit of each item.
        const bool free = GolbalCtrl->UnitFreedom || GolbalCtrl->DefaultSchemeID == 0;
        bool schemeComplete = true;
        for (const TBinding &b : bindings) {
            if (free || b.Item < 0) {
                if (b.Output)
                    u->BindOutputButton(b.ParaId, b.Control, l, b.Button);
                else
                    u->BindInputButton(b.ParaId, b.Control, b.Button);
                continue;
            }
            int category = -1, unit = -1;
            if (schemeComplete)
                GolbalCtrl->GetUnitCategory(GolbalCtrl->DefaultSchemeID, 8, b.Item, category, unit);
            // Once an item has no category in the scheme, the items after it are not asked for and
            // remain unbound as well. Stroke, whose item is -1, is still bound by the branch
            // above.
            if (category < 0) {
                schemeComplete = false;
                continue;
            }
            if (b.Output)
                u->BindOutputButtonTo(b.ParaId, category, l, b.Button, b.Control, unit);
            else
                u->BindInputButtonTo(b.ParaId, category, b.Button, b.Control, unit);
        }
        if (free) {
            // The saved choices must be loaded before the captions are shown, or the buttons would
            // name the units they had before. The input buttons follow in the loop below through
            // ResetButton.
            u->LoadUnitChoices(this);
            for (const TBinding &b : bindings)
                if (b.Output)
                    u->ShowUnitCaption(b.Button, l);
        }
        for (const TBinding &b : bindings)
            if (!b.Output)
                u->ResetButton(b.Button, l);
    }

    // Every condition box: its value on change, the range on leaving, digits only.
    for (const TShockInputRow *row : {&LoadMass, &OtherMass, &Friction, &Impact, &Resisting, &Thrust, &Supply,
                                      &Stroke, &MotorOut, &Drop, &Load, &ThrustAct, &MotorTorque, &LoadAngle,
                                      &PaneAngle, &Torque, &AngularVelocity, &MountAngle, &Mount, &MountDis,
                                      &Quantity, &OperateCycle, &Ambient}) {
        QComboBox *combo = row->Combo;
        TSpeedButtonEx *button = row->Unit;
        // Fires for typed text and for text set by code, so a row's value follows its box in both
        // cases. Half-typed input may fail to read; the exception is dropped here because Qt does
        // not support exceptions that leave a slot.
        connect(combo, &QComboBox::editTextChanged, this, [this, combo] {
            try {
                if (TUnitManager *um = units())
                    um->ReadInputValue(combo, this);
            } catch (...) {
            }
            invalidate();
        });
        combo->installEventFilter(this);
        if (u)
            u->InstallNumericKeyPress(combo);
        connect(button, &QToolButton::clicked, this, [button] {
            // Under a fixed unit scheme a click does nothing. The setting is read at the click,
            // not when the button is bound, so a later change takes effect.
            if (GolbalCtrl && units() && (GolbalCtrl->UnitFreedom || GolbalCtrl->DefaultSchemeID == 0))
                units()->NextUnit(button, lan());
        });
    }
}

// Watches the impact picture, the inside of the scroll area, the piston box and the condition
// boxes. It swallows a refused key and passes other events on. For the picture, a width of 400
// asks for 400 x 200 / 320 = 250: a screen 685 high holds it at 200, while one 750 high allows up
// to 265 and gives the full 250.
bool TFrmShockSelect::eventFilter(QObject *watched, QEvent *event)
{
    // The impact picture keeps the proportions it was drawn in (320 x 200),
    // higher only by what the screen has above its drawn height.
    if (watched == imaImpact && event->type() == QEvent::Resize)
        imaImpact->setFixedHeight(
            std::clamp(imaImpact->width() * 200 / 320, 200, 200 + std::max(0, height() - 685)));
    // A column of another width wraps its captions to other lines. The rows
    // take their heights before the column lays them out, and the column is
    // laid out again at once: no row is placed by its former height.
    if (event->type() == QEvent::Resize && watched == scrAbsConditions->widget()) {
        // The flag is collected with |=, which still calls fitRowHeight for each row after the
        // first change. A short-circuiting || would leave the later rows at their old heights.
        bool changed = false;
        for (QFrame *panel : conditionRows())
            changed |= fitRowHeight(panel, static_cast<QResizeEvent *>(event)->size().width());
        if (changed)
            for (QWidget *w : {static_cast<QWidget *>(panImpactCon), static_cast<QWidget *>(panAbsBottom),
                               scrAbsConditions->widget()})
                w->layout()->activate();
    }
    // The piston area takes digits, "-" and "." only; control keys pass.
    if (watched == ediAbsPiston && event->type() == QEvent::KeyPress) {
        const QString text = static_cast<QKeyEvent *>(event)->text();
        if (!text.isEmpty() && text.at(0).isPrint() && !text.at(0).isDigit() && text != QLatin1String("-") &&
            text != QLatin1String("."))
            return true;
    }
    if (event->type() == QEvent::FocusOut)
        if (auto *combo = qobject_cast<QComboBox *>(watched); combo && combo->isEnabled()) {
            try {
                // A click that leaves a refused box moves the focus twice; the
                // second move, right after the message, is the same refusal.
                if (combo == m_rangeRefused && m_refusedAt.isValid() && m_refusedAt.elapsed() < 250) {
                    // The same box has been refused less than 250 ms ago, so the focus goes back
                    // to it without a second check and message.
                    combo->setFocus();
                } else if (TUnitManager *u = units()) {
                    // A refused box is remembered together with the time; an accepted one clears
                    // the memory. The clock is started in both cases, which does no harm, since a
                    // null m_rangeRefused matches no box.
                    m_rangeRefused = u->CheckInputRange(combo, this, lan()) ? nullptr : combo;
                    m_refusedAt.start();
                }
            } catch (...) {
            }
        }
    return QWidget::eventFilter(watched, event);
}

void TFrmShockSelect::fillSeriesAndImpacts()
{
    if (!GolbalCtrl)
        return;
    TXMLLan *l = lan();
    TClientDataSet ds;
    GolbalCtrl->OpenQueryInto(QStringLiteral("select SeriesMst, UniID, SeriesNo, ABS_CAP, ABS_DUMPER from SeriesMst "
                                             "where UniId Like 'S%' and SeriesDir=1 order by SeriesNo"),
                              &ds);
    const QSignalBlocker b1(cboSeries);
    // The box and the three lists are parallel: entry i of each describes the same series. They
    // are cleared and filled together, and the rest of the screen relies on the shared index.
    cboSeries->clear();
    SeriesIds.clear();
    SeriesCodes.clear();
    m_seriesOptions.clear();
    if (ds.Active())
        for (ds.First(); !ds.Eof(); ds.Next()) {
            const QString code = ds.FieldByName("SeriesMst").AsString();
            cboSeries->addItem(l ? l->GetCatalogText(QStringLiteral("SeriesMst"), code, QStringLiteral("SeriesName"))
                                 : code);
            SeriesIds << ds.FieldByName("UniID").AsString();
            SeriesCodes << code;
            // The pair is cap first, damper second. cboSeriesChange reads it in that order to
            // enable the two check boxes.
            m_seriesOptions.append({ds.FieldByName("ABS_CAP").AsInteger() == 1,
                                    ds.FieldByName("ABS_DUMPER").AsInteger() == 1});
        }
    ds.Clear();
    // The order by id matters: the code takes the index in this box plus 1 as the collision id,
    // both in its queries and in the record. The ids in the table must therefore run 1, 2, 3 and
    // so on without a gap.
    GolbalCtrl->OpenQueryInto(QStringLiteral("select distinct COLLISION_ID from CollisionChd order by COLLISION_ID"),
                              &ds);
    const QSignalBlocker b2(cboImpact);
    cboImpact->clear();
    if (ds.Active())
        for (ds.First(); !ds.Eof(); ds.Next()) {
            const QString id = ds.FieldByName("COLLISION_ID").AsString();
            cboImpact->addItem(l ? l->GetCatalogText(QStringLiteral("CollisionChd"), id,
                                                     QStringLiteral("COLLISION_NAME"))
                                 : id);
        }
}

// Null until the moment calculator has been opened once, because sbAbsCaclClick creates the dialog
// on its first use.
TFrmMomentCal_Ver2 *TFrmShockSelect::MomentDialog() const { return m_moment.data(); }

// Takes the wording from the two radio buttons of the cylinder dialog, so that this screen and the
// dialog name the direction alike. Without a language object the text is empty.
QString TFrmShockSelect::directionText(bool pushLeft) const
{
    TXMLLan *l = lan();
    return l ? l->GetFormText(QStringLiteral("FrmCylSelect_Ver2"),
                              pushLeft ? QStringLiteral("rbPushL.Caption") : QStringLiteral("rbPushR.Caption"))
             : QString();
}

// Searches the six cylinder entries of the circuit settings for the code and shows its three
// names. On false the labels are untouched, which lets ReadShockRecord fall back to the names
// stored in the file.
bool TFrmShockSelect::showCylinderNames(const QString &code)
{
    if (GolbalCtrl)
        for (int i = 0; i < 6; ++i) {
            const TCirCyl &c = GolbalCtrl->CircuitPara.Cylinders[size_t(i)];
            if (c.CodeNumber == code) {
                panCyl1->setText(c.Name1);
                panCyl2->setText(c.Name2);
                panCyl3->setText(c.Name3);
                return true;
            }
        }
    return false;
}

void TFrmShockSelect::LoadCylinderPictures()
{
    try {
        // The pictures stay in CylinderClientDS after this. btnCylinerClick and ReadShockRecord
        // only move to another code in it and decode that picture, so they show nothing new unless
        // this has run.
        if (GolbalCtrl)
            GolbalCtrl->OpenQueryInto(QStringLiteral("select * from CirPicture where CodeNumber Like 'C0%'"),
                                      CylinderClientDS.get());
        if (CylinderClientDS->Active() && CylinderClientDS->Locate(QStringLiteral("CodeNumber"), CylinderCode)) {
            const QImage image = DecodeJpeg(CylinderClientDS->FieldByName(QStringLiteral("JISPicture")).AsBytes());
            imaCyliner->setPixmap(QPixmap::fromImage(image));
        }
        showCylinderNames(CylinderCode);
        // The direction is set to push-left whatever it was before. A caller with another
        // direction has to set PushLeft and the label again afterwards, as RunHostSelection does.
        PushLeft = true;
        panDirection->setText(directionText(true));
    } catch (...) {
    }
}

// ---------------------------------------------------------------------------
// Series, impact and thrust
// ---------------------------------------------------------------------------

void TFrmShockSelect::readOptions()
{
    ShockRec.OPT_CAP = cbCap->isChecked();
    ShockRec.OPT_BUMP = cbDamper->isChecked();
}

void TFrmShockSelect::cboSeriesChange()
{
    // The index is -1 when no series is selected. value() then gives an empty code, and the range
    // check further down leaves the option boxes as they are.
    const int i = cboSeries->currentIndex();
    const QString code = SeriesCodes.value(i);
    // A picture that cannot be loaded must not keep the note and the options of the series from
    // being set, so the exception ends here.
    try {
        if (GolbalCtrl)
            GolbalCtrl->LoadSeriesPicture(code, imaSeries);
    } catch (...) {
    }
    QStringList note;
    if (TXMLLan *l = lan())
        l->GetCatalogList(QStringLiteral("SeriesMst"), code, note, QStringLiteral("UserNote"));
    SeriesNote = note;
    memSeries->setPlainText(note.join(QLatin1Char('\n')));
    // The options do not carry over from one series to the next. This also writes false into the
    // record through readOptions below, so a caller that wants to keep the options must save them
    // first, as ReadShockRecord does.
    cbDamper->setChecked(false);
    cbCap->setChecked(false);
    // The options the series offers.
    if (i >= 0 && i < m_seriesOptions.size()) {
        cbCap->setEnabled(m_seriesOptions[i].first);
        cbDamper->setEnabled(m_seriesOptions[i].second);
    }
    readOptions();
    invalidate();
}

void TFrmShockSelect::cbDamperClick()
{
    readOptions();
    invalidate();
}

// The text of the box decides, not CylinderModel or the id. Code that changes the model must set
// this box before calling ArrangeConditionPanels, or the rows are arranged for the former state.
bool TFrmShockSelect::modelChosen() const { return !ediABSCylinder->text().isEmpty(); }

// Counts from 0, while the record's CollisionType and the table count from 1. Index 4 is the
// rotating impact, the one whose rows include angular velocity and the moment calculator.
int TFrmShockSelect::ImpactIndex() const { return cboImpact->currentIndex(); }

// With no thrust selected the index is -1, value() gives an empty string and the id becomes 0.
int32_t TFrmShockSelect::ThrustId() const { return ThrustIds.value(cboThrust->currentIndex()).toInt(); }

void TFrmShockSelect::cboImpactChange()
{
    if (!GolbalCtrl)
        return;
    try {
        TClientDataSet ds;
        GolbalCtrl->OpenQueryInto(QStringLiteral("select Thrust_Id as Thrust_Id from Collisionchd where Collision_id=?"),
                                  &ds, {ImpactIndex() + 1});
        if (!ds.Active())
            return;
        // The query says which thrusts the impact offers, not in which order. The loop below walks
        // a fixed list of ids, so the entries stand in the same order for each impact.
        QSet<int> offered;
        for (ds.First(); !ds.Eof(); ds.Next())
            offered.insert(ds.FieldByName(QStringLiteral("Thrust_Id")).AsInteger());
        // The id is remembered, not the index: the same thrust can stand at another place in the
        // new list. It has to be read before ThrustIds is cleared.
        const QString remembered = ThrustIds.isEmpty() ? QString() : ThrustIds.value(cboThrust->currentIndex());
        {
            const QSignalBlocker b(cboThrust);
            cboThrust->clear();
            ThrustIds.clear();
            for (int32_t id : {ThrustCylinder, ThrustMotor, ThrustFallOrPendulum, ThrustSlopeOrTorque, ThrustGiven}) {
                // A given thrust is not offered for the rotating impact, even when the table has
                // it. OpenShockFile subtracts the same entry when it checks a saved index, so the
                // two conditions must stay alike.
                if (!offered.contains(id) || (id == ThrustGiven && ImpactIndex() == 4))
                    continue;
                TXMLLan *l = lan();
                cboThrust->addItem(l ? l->GetCatalogText(QStringLiteral("CollisionChd"), QString::number(id),
                                                         QStringLiteral("THRUST_NAME"))
                                     : QString::number(id));
                // ThrustIds runs parallel to the box; ThrustId finds the id of the selected entry
                // through it.
                ThrustIds << QString::number(id);
            }
            const int again = ThrustIds.indexOf(remembered);
            // The former thrust is kept when the new impact still offers it, else the first entry
            // is taken, or -1 for an empty list. With ids a, b, c before and b, c now, a
            // remembered c moves from index 2 to index 1.
            cboThrust->setCurrentIndex(again >= 0 ? again : (ThrustIds.isEmpty() ? -1 : 0));
        }
        // Called by hand because the signal was blocked. It must also run when the thrust stays
        // the same, since the rows and the picture depend on the impact as well.
        cboThrustChange();
    } catch (...) {
    }
    invalidate();
}

void TFrmShockSelect::showImpactFrame(int frame)
{
    // Frames are counted from 1 to 3 while the array starts at 0. A case without stored frames, or
    // with a picture that could not be decoded, empties the label instead of leaving the former
    // case's picture.
    m_frame = frame;
    const auto it = m_frames.constFind(m_frameKey);
    if (it == m_frames.constEnd() || it->at(size_t(frame - 1)).isNull()) {
        imaImpact->clear();
        return;
    }
    imaImpact->setPixmap(it->at(size_t(frame - 1)));
}

void TFrmShockSelect::cboThrustChange()
{
    // The timer is stopped while the case changes and started again at the end, so the first frame
    // of the new case stays for a full second.
    Timer->stop();
    const int type = ImpactIndex();
    const int32_t id = ThrustId();
    // The key joins the collision id and the thrust id: the first impact (index 0) with thrust id
    // 3 gives "1-3". TimerTimer uses it through showImpactFrame for as long as the case is shown.
    m_frameKey = QStringLiteral("%1-%2").arg(type + 1).arg(id);
    if (!m_frames.contains(m_frameKey)) {
        // The three frames of the case are decoded once.
        TClientDataSet ds;
        if (GolbalCtrl)
            GolbalCtrl->OpenQueryInto(QStringLiteral("select * from Collisionchd where Collision_id=? and Thrust_id=?"),
                                      &ds, {type + 1, id});
        // A failed query stores nothing, so the next choice of this case asks again. The method
        // ends here with the timer stopped and the rows as they were.
        if (!ds.Active()) {
            imaImpact->clear();
            return;
        }
        std::array<QPixmap, 3> frames;
        // An open but empty result is stored as three null pictures. showImpactFrame then clears
        // the label, and the case is not queried a second time.
        if (!ds.IsEmpty()) {
            ds.First();
            for (int n = 1; n <= 3; ++n)
                frames[size_t(n - 1)] =
                    QPixmap::fromImage(DecodeJpeg(ds.FieldByName(QStringLiteral("IMAGEPIC_%1").arg(n)).AsBytes()));
        }
        m_frames.insert(m_frameKey, frames);
    }
    showImpactFrame(1);
    panCylSelect->setVisible(id == ThrustCylinder);
    // The rows are arranged even when the frames came from the cache: the picture depends on the
    // pair of ids alone, but the rows also depend on the chosen cylinder.
    ArrangeConditionPanels(type, id);
    Timer->start();
    invalidate();
}

void TFrmShockSelect::TimerTimer()
{
    // Steps 1, 2, 3 and back to 1: after frame 3 the test m_frame > 2 holds.
    showImpactFrame(m_frame > 2 ? 1 : m_frame + 1);
}

// ---------------------------------------------------------------------------
// Condition panels
// ---------------------------------------------------------------------------

void TFrmShockSelect::enable(QWidget *control, bool on, bool clear)
{
    // Passes the request on together with the screen as the owner of the control. Callers that
    // fill a switched-off box themselves pass clear = false, as for the fixed mounting angles or a
    // model's own mass.
    if (GolbalCtrl)
        GolbalCtrl->SetControlEnabled(control, on, clear, this);
}

void TFrmShockSelect::readBack(QComboBox *combo)
{
    // Takes the text of the box over as the row's value again. This is needed after a box is
    // switched on, because its text may not have changed and then editTextChanged does not fire.
    try {
        if (TUnitManager *u = units())
            u->ReadInputValue(combo, this);
    } catch (...) {
    }
}

void TFrmShockSelect::showRow(QFrame *panel, bool shown, int height)
{
    // A hidden row is closed in two ways, height 0 and not visible, and others rely on this:
    // fitRowHeight skips rows of height 0, and CollectShockInputs counts a hidden row as 0. The
    // given height is a minimum; a wrapped caption can make the row higher.
    panel->setFixedHeight(shown ? std::max(height, conditionRowHeight(panel)) : 0);
    panel->setVisible(shown);
}

void TFrmShockSelect::showMountPanels(int type, int kind)
{
    // The rotating impact has no mounting angle. It asks for the mounting distance, and for the
    // absorber's own angle only with thrust kinds 2 and 3.
    if (type == 4) {
        showRow(MountDis.Panel, true);
        showRow(Mount.Panel, kind == 2 || kind == 3);
        showRow(MountAngle.Panel, false);
        return;
    }
    // For the straight impacts the mounting angle is typed in type 0 and fixed in the others: -90
    // for type 1, 0 for type 2 and 90 for type 3.
    showRow(MountDis.Panel, false);
    showRow(Mount.Panel, false);
    showRow(MountAngle.Panel, true);
    if (type == 0) {
        enable(MountAngle.Combo, true);
    } else {
        enable(MountAngle.Combo, false, false);
        // The unit goes back to the first in its list so that the fixed numbers are read in one
        // known unit, whichever the user had chosen before.
        MountAngle.Unit->ItemIndex = 0;
        if (TUnitManager *u = units())
            u->ShowUnitCaption(MountAngle.Unit, lan());
        SetControlText(MountAngle.Combo, type == 1 ? QStringLiteral("-90") : type == 2 ? QStringLiteral("0")
                                                                                      : QStringLiteral("90"));
    }
    readBack(MountAngle.Combo);
    // The impact speed row is shown only for these straight cases, so its caption can be changed
    // here without being put back for the rotating one.
    Impact.Caption->setText(labTAbsImpact2->text());
    SetControlHint(Impact.Caption, ControlHint(labTAbsImpact2));
}

void TFrmShockSelect::applyCylinderCodeRules()
{
    // Without a model, codes C01 and C02 take a typed thrust and neither pressure, area nor
    // stroke; the other codes work from pressure and area, so their thrust box is off. A chosen
    // model comes before both rules. This only switches things off, apart from the stroke of a
    // model, and so relies on ArrangeConditionPanels having switched the boxes on before.
    const bool springCode = CylinderCode == QLatin1String("C01") || CylinderCode == QLatin1String("C02");
    const bool model = modelChosen();
    const bool standalone = GolbalCtrl && GolbalCtrl->ShockStandalone;
    if (model) {
        // The thrust comes from the catalogue; the stroke gives the rod's mass.
        enable(Thrust.Combo, false);
        enable(Stroke.Combo, standalone);
    } else if (springCode) {
        enable(Supply.Combo, false);
        enable(ediAbsPiston, false);
        enable(Stroke.Combo, false);
        sbAbsPiston->setEnabled(false);
    } else {
        enable(Thrust.Combo, false);
        enable(Stroke.Combo, false);
    }
}

int TFrmShockSelect::conditionPanelHeight(int tag, int type, int32_t thrustId)
{
    // This is more than a question about height. For several tags it also sets check boxes, runs
    // their handlers and switches boxes on or off, so it should be called once per row, in the
    // order of the caller's table. The result is 0 for a hidden row.
    const int kind = thrustKind(thrustId);
    // No thrust: the speed comes from a drop height or is given.
    const bool fallOrSlope = thrustId == ThrustFallOrPendulum || thrustId == ThrustSlopeOrTorque;
    bool shown = false;
    switch (tag) {
    case 0:
        shown = type == 4;
        // Done whether or not the row shows, so a tick does not survive a change of impact, thrust
        // or cylinder. ReadShockRecord therefore sets this box after its last call of
        // ArrangeConditionPanels.
        cbAbsCacl->setChecked(false);
        sbAbsCacl->setEnabled(false);
        cbAbsCaclClick();
        break;
    case 2:
        shown = type != 4 && kind == 0;
        if (shown)
            applyCylinderCodeRules();
        break;
    case 3:
        shown = type == 0 || type == 2;
        break;
    case 4:
        shown = type != 4;
        cbAbsImpact->hide();
        // With a drop or a slope the speed can be typed or come from the drop height. The typed
        // speed is preselected, and the handler switches the drop height off to match.
        if (type != 4 && fallOrSlope) {
            cbAbsImpact->show();
            cbAbsImpact->setChecked(true);
            cbAbsImpactClick();
        }
        break;
    // These two rows, Resisting and the resisting torque, are not opened in any case. The torque
    // therefore goes into the record as 0.
    case 5:
    case 13:
        shown = false;
        break;
    case 9:
        // Shown in the stand-alone screen while a model is chosen: its stroke
        // gives the rod's mass.
        shown = kind == 0 && type != 4 && modelChosen() && GolbalCtrl && GolbalCtrl->ShockStandalone;
        break;
    case 6:
        // Typed: a given thrust, the driving torque's thrust of a rotating
        // impact, and a spring cylinder's thrust when no model gives it.
        shown = thrustId == ThrustGiven || (type == 4 && thrustId == ThrustSlopeOrTorque) ||
                (kind == 0 && type != 4 && !modelChosen() &&
                 (CylinderCode == QLatin1String("C01") || CylinderCode == QLatin1String("C02")));
        if (kind == 0)
            applyCylinderCodeRules();
        break;
    case 7:
    case 8:
        shown = kind == 0;
        if (shown)
            applyCylinderCodeRules();
        break;
    case 10:
        shown = kind == 1;
        break;
    case 11:
        shown = type != 4 && fallOrSlope;
        break;
    case 12:
        shown = type == 4;
        break;
    case 14:
        shown = type == 4 && kind != 2;
        break;
    case 15:
        shown = type == 4 && kind == 1;
        if (shown) {
            // The rule starts from the unticked state: the thrust's acting distance and the motor
            // output are open, and the typed motor torque is off. The handler has to be called
            // because setChecked does not send clicked.
            cbAbsMotorTorque->setChecked(false);
            cbAbsMotorTorqueClick();
        }
        break;
    case 16:
        shown = type == 4 && (kind == 2 || kind == 3);
        break;
    case 17:
        shown = type == 4 && kind == 3;
        if (shown) {
            enable(PaneAngle.Combo, true);
            readBack(PaneAngle.Combo);
        }
        break;
    case 18:
        shown = type == 4 && kind == 3;
        if (shown) {
            cbAbsTorque->show();
            cbAbsTorque->setChecked(false);
            cbAbsTorqueClick();
        }
        break;
    case 19:
        shown = type == 4;
        cbAbsAngularVelocity->hide();
        // This also runs for a straight impact, on a row that stays hidden. It agrees with the
        // impact speed box there: both are ticked, and both set USE_COLLSPEED to true.
        if (kind == 2 || kind == 3) {
            cbAbsAngularVelocity->show();
            cbAbsAngularVelocity->setChecked(true);
            cbAbsAngularVelocityClick();
        }
        break;
    default:
        shown = true;
        break;
    }
    return shown ? (tag == 0 ? 24 : kRowHeight) : 0;
}

void TFrmShockSelect::ArrangeConditionPanels(int type, int32_t thrustId)
{
    const int kind = thrustKind(thrustId);
    // Marks the time in which the boxes are being changed by rules and not by the user. The method
    // has one exit, at its end, where the mark is taken away; an early return added in between
    // would leave it set.
    m_arranging = true;
    showMountPanels(type, kind);
    // The flags start as false, and the check box handlers called through conditionPanelHeight set
    // those that apply. Clearing them after the rows are arranged would lose these settings.
    ShockRec.USE_COLLSPEED = false;
    ShockRec.USE_ELECTTRC = false;
    ShockRec.USE_MOMENT = false;
    ShockRec.USE_TORQUE = false;
    // The boxes are first switched on and read, so the rules below need only switch off what a
    // case does not use. Stroke is the exception to the reading: it is switched on but its value
    // is not taken over.
    for (QComboBox *c : {Torque.Combo, AngularVelocity.Combo, Impact.Combo, Drop.Combo, LoadAngle.Combo,
                         ThrustAct.Combo, MotorOut.Combo, Supply.Combo, Stroke.Combo, Thrust.Combo, OtherMass.Combo,
                         LoadMass.Combo}) {
        enable(c, true);
        if (c != Stroke.Combo)
            readBack(c);
    }
    enable(ediAbsPiston, true);
    sbAbsPiston->setEnabled(true);
    ediAbsResistTorque->setText(QStringLiteral("0"));
    ShockRec.ROTATE_TEIKO = 0;
    ShockRec.ROTATE_R = 0;
    // The area starts at 804 to agree with the 32 set below: pi x 32 x 32 / 4 is about 804. Each
    // arrangement puts these starting values back, so code that has its own area must write it
    // afterwards, as ReadOpenedCase does with the whole record.
    sbAbsPiston1->CurNum = 804;
    if (TUnitManager *u = units(); u && u->CurrentUnit(sbAbsPiston1))
        SetControlText(ediAbsPiston, u->FormatValue(*u->CurrentUnit(sbAbsPiston1), 804));
    else
        ediAbsPiston->setText(QStringLiteral("804"));
    ShockRec.CYLINDER_NAIKEI = 32;
    ShockRec.CYLINDER_RODKEI = 16;
    ShockRec.CYLINDER_J_AREA = 804;

    const std::array<std::pair<int, QFrame *>, 19> order = {{
        {0, panAbsCacl}, {2, OtherMass.Panel}, {3, Friction.Panel}, {12, Load.Panel}, {16, LoadAngle.Panel},
        {17, PaneAngle.Panel}, {11, Drop.Panel}, {4, Impact.Panel}, {19, AngularVelocity.Panel},
        {5, Resisting.Panel}, {13, panAbsResistTorque}, {14, ThrustAct.Panel}, {6, Thrust.Panel},
        {18, Torque.Panel}, {7, Supply.Panel}, {8, panAbsPiston}, {10, MotorOut.Panel}, {15, MotorTorque.Panel},
        {9, Stroke.Panel},
    }};
    // The rows of the former case are closed first and those of the new one then opened in the
    // order they stand, so the column does not have to hold both sets at once.
    for (const auto &[tag, panel] : order)
        showRow(panel, false);
    // The load's mass is needed in each impact case, so this row is not in the table.
    showRow(LoadMass.Panel, true);
    for (const auto &[tag, panel] : order) {
        const int h = conditionPanelHeight(tag, type, thrustId);
        showRow(panel, h > 0, h);
    }

    // Without a model the other moving mass is typed, and a cylinder's piston area is asked for.
    // With one, the mass comes from the catalogue and the area row is closed, even though tag 8
    // has just opened it.
    if (!modelChosen()) {
        enable(OtherMass.Combo, true);
        readBack(OtherMass.Combo);
        if (kind == 0 && type != 4)
            showRow(panAbsPiston, true);
        if (GolbalCtrl && GolbalCtrl->ShockStandalone)
            ShockRec.STROKE = 0;
    } else {
        enable(OtherMass.Combo, false, false);
        showRow(panAbsPiston, false);
        TClientDataSet ds;
        if (GolbalCtrl)
            GolbalCtrl->OpenQueryInto(QStringLiteral("SELECT ID_CIRCUIT,WEIGHT_PSTN,WEIGHT_ROD,WEIGHT_MOVE,"
                                                     "UNIT_WEIGHT_MOVE FROM M_CYLINDER WHERE ID=?"),
                                      &ds, {ShockRec.CYLINDER_ID});
        if (ds.Active() && !ds.IsEmpty()) {
            ds.First();
            // Circuit code C05 takes its mass from WEIGHT_MOVE, other cylinders from WEIGHT_PSTN.
            // When the id is not found, the box keeps what it had.
            const bool moving = ds.FieldByName(QStringLiteral("ID_CIRCUIT")).AsString() == QLatin1String("C05");
            const double mass = ds.FieldByName(moving ? QStringLiteral("WEIGHT_MOVE") : QStringLiteral("WEIGHT_PSTN"))
                                    .AsFloat();
            OtherMass.Unit->CurNum = mass;
            if (TUnitManager *u = units(); u && u->CurrentUnit(OtherMass.Unit))
                SetControlText(OtherMass.Combo, u->FormatValue(*u->CurrentUnit(OtherMass.Unit), mass));
        }
    }
    m_arranging = false;
}

// ---------------------------------------------------------------------------
// Check boxes
// ---------------------------------------------------------------------------

void TFrmShockSelect::cbAbsImpactClick()
{
    // The speed is either typed (ticked) or follows from the drop height (not ticked), so exactly
    // one side is open. USE_COLLSPEED tells the calculation which one to take.
    const bool on = cbAbsImpact->isChecked();
    enable(Impact.Combo, on);
    enable(Drop.Combo, !on);
    enable(LoadAngle.Combo, !on);
    // isEnabledTo(this) asks about the box alone. While a file is being read the whole screen is
    // disabled, so isEnabled() would be false for every box and nothing would be read back.
    for (QComboBox *c : {Impact.Combo, Drop.Combo, LoadAngle.Combo})
        if (c->isEnabledTo(this))
            readBack(c);
    ShockRec.USE_COLLSPEED = on;
    invalidate();
}

void TFrmShockSelect::cbAbsAngularVelocityClick()
{
    // The same choice for the rotating impact: the angular velocity is typed, or it follows from
    // the load's angle. It shares USE_COLLSPEED with the straight impact's box.
    const bool on = cbAbsAngularVelocity->isChecked();
    enable(AngularVelocity.Combo, on);
    enable(LoadAngle.Combo, !on);
    readBack(on ? AngularVelocity.Combo : LoadAngle.Combo);
    ShockRec.USE_COLLSPEED = on;
    invalidate();
}

void TFrmShockSelect::cbAbsMotorTorqueClick()
{
    // The motor's torque is either typed or follows from the motor output and the acting distance,
    // so ticking the box closes those two rows.
    const bool on = cbAbsMotorTorque->isChecked();
    enable(MotorTorque.Combo, on);
    if (on) {
        // A typed torque starts from 0 each time the box is ticked. The value and the text are set
        // together so that a former torque does not stay behind the new text.
        MotorTorque.Unit->CurNum = 0;
        SetControlText(MotorTorque.Combo, QStringLiteral("0"));
    }
    enable(ThrustAct.Combo, !on);
    enable(MotorOut.Combo, !on);
    if (!on) {
        readBack(ThrustAct.Combo);
        readBack(MotorOut.Combo);
    }
    ShockRec.USE_ELECTTRC = on;
    invalidate();
}

void TFrmShockSelect::cbAbsTorqueClick()
{
    // The torque is either typed or made up of the thrust and the distance at which it acts.
    // Unticking opens both of these again, even where the rules had switched one off.
    const bool on = cbAbsTorque->isChecked();
    enable(Torque.Combo, on);
    enable(Thrust.Combo, !on);
    enable(ThrustAct.Combo, !on);
    for (QComboBox *c : {Torque.Combo, Thrust.Combo, ThrustAct.Combo})
        if (c->isEnabledTo(this))
            readBack(c);
    ShockRec.USE_TORQUE = on;
    invalidate();
}

void TFrmShockSelect::cbAbsCaclClick()
{
    // When ticked, the moment comes from the calculator's dialog, so mass and load are closed. The
    // mass keeps its text (clear is false), because sbAbsCaclClick passes it to the dialog and
    // writes the dialog's mass back into it.
    const bool on = cbAbsCacl->isChecked();
    sbAbsCacl->setEnabled(on);
    enable(LoadMass.Combo, !on, false);
    enable(Load.Combo, !on);
    if (!on) {
        readBack(LoadMass.Combo);
        readBack(Load.Combo);
    }
    ShockRec.USE_MOMENT = on;
    invalidate();
}

// ---------------------------------------------------------------------------
// Input mode, cylinder, piston area, moment
// ---------------------------------------------------------------------------

void TFrmShockSelect::showRecordValue(const TShockInputRow &row, double base, int roundDecimals)
{
    // A negative roundDecimals leaves the value as it is. Otherwise the rounded number goes into
    // the unit button as well as the box, so the run works with the same number the user sees.
    if (roundDecimals >= 0)
        base = roundedThroughText(base, 4, roundDecimals);
    row.Unit->CurNum = base;
    if (TUnitManager *u = units(); u && u->CurrentUnit(row.Unit))
        SetControlText(row.Combo, u->FormatValue(*u->CurrentUnit(row.Unit), base));
    else
        SetControlText(row.Combo, FloatToStr(base));
}

void TFrmShockSelect::SetInputMode(int mode)
{
    // Mode 2 is entry by the user. In the other modes the values come from the record and the
    // boxes are locked.
    const bool e = mode == 2;
    for (QWidget *w : {static_cast<QWidget *>(sbABSCylinderClear), static_cast<QWidget *>(btnCyliner),
                       static_cast<QWidget *>(cboImpact), static_cast<QWidget *>(cboThrust)})
        w->setEnabled(e);
    sbABSCylinder->setEnabled(e);
    const QList<QComboBox *> boxes = {LoadMass.Combo, OtherMass.Combo, Friction.Combo, Impact.Combo,
                                      Resisting.Combo, Thrust.Combo, Supply.Combo, Stroke.Combo,
                                      MountAngle.Combo, Ambient.Combo, Torque.Combo, AngularVelocity.Combo};
    for (QComboBox *c : boxes)
        enable(c, e, false);
    enable(ediAbsPiston, e, false);
    sbAbsPiston1->setEnabled(e);
    // In a handed-over case there is nothing to choose, so the area calculator, the torque's unit
    // and the two speed boxes are hidden, not just greyed.
    for (QWidget *w : {static_cast<QWidget *>(sbAbsPiston), static_cast<QWidget *>(Torque.Unit),
                       static_cast<QWidget *>(cbAbsImpact), static_cast<QWidget *>(cbAbsAngularVelocity)})
        w->setVisible(e);
    // The two modes move data in opposite directions. Here the boxes are the source and their
    // texts are read; after the return the record is the source and is written into the boxes.
    if (e) {
        for (QComboBox *c : {LoadMass.Combo, OtherMass.Combo, Friction.Combo, Impact.Combo, Thrust.Combo,
                             Supply.Combo, MountAngle.Combo, Ambient.Combo, Torque.Combo, AngularVelocity.Combo})
            readBack(c);
        return;
    }
    // Handed over: the boxes show the record.
    showRecordValue(LoadMass, ShockRec.FUKA);
    showRecordValue(OtherMass, ShockRec.OTHER_MASS, 2);
    showRecordValue(Friction, ShockRec.MASATU_K);
    showRecordValue(Impact, ShockRec.COLL_SPEED, 0);
    showRecordValue(Thrust, ShockRec.THRUST, 1);
    showRecordValue(Supply, ShockRec.PRESSURE, 2);
    showRecordValue(Ambient, ShockRec.USE_TEMP);
    showRecordValue(MountAngle, ShockRec.SET_ANGLE);
    showRecordValue(Torque, ShockRec.TORQUE);
    sbAbsPiston1->CurNum = ShockRec.CYLINDER_J_AREA;
    if (TUnitManager *u = units(); u && u->CurrentUnit(sbAbsPiston1))
        SetControlText(ediAbsPiston, u->FormatValue(*u->CurrentUnit(sbAbsPiston1), ShockRec.CYLINDER_J_AREA));
}

void TFrmShockSelect::btnCylinerClick()
{
    TFrmCylSelect_Ver2 dialog(this);
    dialog.CylinderCode = CylinderCode;
    (PushLeft ? dialog.rbPushL : dialog.rbPushR)->setChecked(true);
    dialog.exec();
    if (dialog.Accepted) {
        // A model belongs to its cylinder type, so another type drops the model from the box, the
        // members and the record. This has to come before ArrangeConditionPanels, which asks
        // modelChosen.
        if (dialog.CylinderCode != CylinderCode) {
            ediABSCylinder->clear();
            CylinderModel.clear();
            CylinderIdText = QStringLiteral("0");
            ShockRec.CYLINDER_ID = 0;
        }
        CylinderCode = dialog.CylinderCode;
        panCyl1->setText(dialog.labCyl1->text());
        panCyl2->setText(dialog.labCyl2->text());
        panCyl3->setText(dialog.labCyl3->text());
        PushLeft = dialog.rbPushL->isChecked();
        panDirection->setText((PushLeft ? dialog.rbPushL : dialog.rbPushR)->text());
        ArrangeConditionPanels(ImpactIndex(), ThrustId());
        invalidate();
    }
    // The picture follows the last row the dialog showed until positioned again.
    if (CylinderClientDS->Active() && CylinderClientDS->Locate(QStringLiteral("CodeNumber"), CylinderCode))
        imaCyliner->setPixmap(QPixmap::fromImage(
            DecodeJpeg(CylinderClientDS->FieldByName(QStringLiteral("JISPicture")).AsBytes())));
    // The same help context as the constructor sets for this screen; a dialog may have changed it.
    if (GolbalCtrl)
        GolbalCtrl->SetHelpContext(6, 0, 0, 0);
}

void TFrmShockSelect::sbABSCylinderClick()
{
    TFrmCommFittings_Ver2 picker(this);
    picker.ComponentKind = pkCylinder;
    picker.Circuit.CylinderCode = CylinderCode;
    picker.PushLeft = PushLeft;
    picker.CurrentModelId = QString::number(ShockRec.CYLINDER_ID);
    picker.exec();
    if (picker.Accepted) {
        const QString model = picker.ChosenModelNumber();
        // The box and the id must be in place before the rows are arranged: modelChosen reads the
        // box, and the query for the piston's mass uses ShockRec.CYLINDER_ID.
        ediABSCylinder->setText(model);
        CylinderModel = model;
        CylinderIdText = picker.CurrentModelId;
        ShockRec.CYLINDER_ID = picker.CurrentModelId.toInt();
        ArrangeConditionPanels(ImpactIndex(), ThrustId());
        invalidate();
    }
    if (GolbalCtrl)
        GolbalCtrl->SetHelpContext(6, 0, 0, 0);
}

void TFrmShockSelect::sbABSCylinderClearClick()
{
    ediABSCylinder->clear();
    CylinderModel.clear();
    // The text "0" here and the 0 in the record both mean that no model is chosen.
    // CollectShockInputs turns the text back into the record's id, so the two must agree.
    CylinderIdText = QStringLiteral("0");
    ShockRec.CYLINDER_ID = 0;
    ArrangeConditionPanels(ImpactIndex(), ThrustId());
    invalidate();
}

void TFrmShockSelect::sbAbsPistonClick()
{
    TFrmAbsConInput_Ver2 dialog(this);
    dialog.Mode = 1;
    dialog.InitialValue = FloatToStr(sbAbsPiston1->CurNum);
    dialog.CylinderCode = CylinderCode;
    dialog.PushLeft = PushLeft;
    dialog.exec();
    // The area is taken from the record, not from the dialog object, and whether the dialog was
    // accepted is not asked. If the record has not changed, the box is simply written again with
    // the same area.
    const double area = ShockRec.CYLINDER_J_AREA;
    sbAbsPiston1->CurNum = area;
    if (TUnitManager *u = units(); u && u->CurrentUnit(sbAbsPiston1))
        SetControlText(ediAbsPiston, u->FormatValue(*u->CurrentUnit(sbAbsPiston1), area));
    invalidate();
    if (GolbalCtrl)
        GolbalCtrl->SetHelpContext(6, 0, 0, 0);
}

void TFrmShockSelect::ediAbsPistonChange()
{
    double x = 0;
    // Text that is no number yet, such as an empty box or a lone "-", counts as 0 while the user
    // types.
    if (!TryStrToFloatTyped(ediAbsPiston->text(), x))
        x = 0;
    TUnitManager *u = units();
    const TSinglePop *pop = u ? u->CurrentUnit(sbAbsPiston1) : nullptr;
    // The typed number is in the unit shown and is turned into the base unit. If one unit shown is
    // 100 base units, typing 8.04 stores 804. Without a current unit the number is taken as the
    // base value.
    const double base = pop ? u->ToBaseValue(*pop, x) : x;
    sbAbsPiston1->CurNum = base;
    ShockRec.CYLINDER_J_AREA = base;
    invalidate();
}

void TFrmShockSelect::forgetMoment()
{
    // The defaults come from a new record, and only the moment fields are copied, so the other
    // inputs stay. MomentGiven depends on MOMENT_ID being 0 in such a record; a new moment field
    // has to be added to this list too.
    const TShockAbsorber fresh;
    ShockRec.MOMENT_VAL = fresh.MOMENT_VAL;
    ShockRec.MOMENT_ID = fresh.MOMENT_ID;
    ShockRec.MOMENT_L = fresh.MOMENT_L;
    ShockRec.MOMENT_H = fresh.MOMENT_H;
    ShockRec.MOMENT_B = fresh.MOMENT_B;
    ShockRec.MOMENT_SD1 = fresh.MOMENT_SD1;
    ShockRec.MOMENT_SD2 = fresh.MOMENT_SD2;
    ShockRec.MOMENT_R = fresh.MOMENT_R;
    ShockRec.MOMENT_ALP = fresh.MOMENT_ALP;
    ShockRec.MOMENT_C = fresh.MOMENT_C;
    ShockRec.MOMENT_LD = fresh.MOMENT_LD;
}

bool TFrmShockSelect::MomentGiven() const
{
    // Only the moment dialog (or the case's file) names a shape.
    return ShockRec.MOMENT_ID != 0;
}

void TFrmShockSelect::sbAbsCaclClick()
{
    // One dialog for the screen's life: the report reads the shape it shows.
    if (!m_moment)
        m_moment = new TFrmMomentCal_Ver2(this);
    TFrmMomentCal_Ver2 &d = *m_moment;
    // The dialog starts with the mass of this screen, in its unit, so the user does not enter it
    // twice. After acceptance the mass comes back, since it can be changed there.
    d.SetLoadMass(LoadMass.Unit->ItemIndex, LoadMass.Unit->text(), LoadMass.Unit->CurNum,
                  LoadMass.Combo->currentText());
    if (d.Execute()) {
        // The unit is set before the text: writing the text sends editTextChanged, and the number
        // is then read in the unit that is current at that moment.
        LoadMass.Unit->ItemIndex = d.sbLoadMass->ItemIndex;
        LoadMass.Unit->setText(d.sbLoadMass->text());
        LoadMass.Unit->CurNum = d.sbLoadMass->CurNum;
        SetControlText(LoadMass.Combo, d.cboLoadMass->currentText());
        ShockRec.MOMENT_ID = d.CaseCode;
        ShockRec.MOMENT_VAL = d.Moment;
        // The dialog's lengths are in metres and the record's in millimetres, hence the factor
        // 1000: 0.25 becomes 250. MOMENT_ALP and MOMENT_VAL are copied as they are.
        ShockRec.MOMENT_L = d.L * 1000;
        ShockRec.MOMENT_H = d.h * 1000;
        ShockRec.MOMENT_B = d.b * 1000;
        ShockRec.MOMENT_SD1 = d.d1 * 1000;
        ShockRec.MOMENT_SD2 = d.d2 * 1000;
        ShockRec.MOMENT_R = d.r * 1000;
        ShockRec.MOMENT_ALP = d.alp;
        ShockRec.MOMENT_C = d.c * 1000;
        ShockRec.MOMENT_LD = d.D * 1000;
        invalidate();
    }
    if (GolbalCtrl)
        GolbalCtrl->SetHelpContext(6, 0, 0, 0);
}

// ---------------------------------------------------------------------------
// Collecting and running
// ---------------------------------------------------------------------------

double TFrmShockSelect::InputValue(int height, QWidget *control, TSpeedButtonEx *button) const
{
    // Height 0 means the row is hidden, and its value counts as 0. An empty box counts as 0 too,
    // even though the button's CurNum may still hold an earlier number.
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return height != 0 && !combo->currentText().isEmpty() && button ? button->CurNum : 0;
    if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        // A line edit must also be switched on to count. The question is put relative to the
        // screen, because sbAbsSelectStartClick disables the whole screen before the inputs are
        // collected.
        if (height == 0 || !edit->isEnabledTo(this))
            return 0;
        if (button)
            return button->CurNum;
        double x = 0;
        return TryStrToFloatTyped(edit->text(), x) ? x : 0;
    }
    return 0;
}

void TFrmShockSelect::CollectShockInputs()
{
    // Reads a row as 0 unless it is visible, so conditions left over from another impact case do
    // not get into the record. The second lambda, always, passes a fixed height for the operating
    // rows, which are shown in each case.
    auto value = [this](const TShockInputRow &row) {
        return InputValue(row.Panel->isVisibleTo(this) ? row.Panel->maximumHeight() : 0, row.Combo, row.Unit);
    };
    auto always = [this](const TShockInputRow &row) { return InputValue(kRowHeight, row.Combo, row.Unit); };
    const bool standalone = GolbalCtrl && GolbalCtrl->ShockStandalone;
    const int32_t id = ThrustId();
    TShockAbsorber &r = ShockRec;
    pbAbs->setValue(4);
    // A press load of the host resists the motion; it is counted once, as
    // resisting force.
    r.OTHER_MASATU = 0;
    if (id == ThrustCylinder && !standalone && MyWizRec.USE == 2)
        r.OTHER_MASATU = MyWizRec.POWER;
    r.AbsSeriesID = SeriesIds.value(cboSeries->currentIndex());
    r.CollisionType = ImpactIndex() + 1;
    r.AbsThrustID = id;
    r.CYL_CIRCUIT_ID = CylinderCode;
    r.CYLINDER_ID = CylinderIdText.toInt();
    r.LOD_CYLINDER = CylinderModel;
    r.PUSH_PULL = PushLeft;
    pbAbs->setValue(8);
    r.FUKA = value(LoadMass);
    r.OTHER_MASS = value(OtherMass);
    r.FUKA_R = value(Load);
    r.THRUST_R = value(ThrustAct);
    r.PRESSURE = value(Supply);
    r.CYLINDER_J_AREA =
        InputValue(panAbsPiston->isVisibleTo(this) ? panAbsPiston->maximumHeight() : 0, ediAbsPiston, sbAbsPiston1);
    r.ELECT_MOTOR = value(MotorOut);
    r.ELECT_MOTOR_TRC = value(MotorTorque);
    pbAbs->setValue(12);
    // For a host's cylinder the thrust is not read from the box: RunHostSelection has already put
    // the calculated thrust into the record, and it must not be overwritten. In the other cases
    // the box holds it.
    if (id != ThrustCylinder || standalone)
        r.THRUST = value(Thrust);
    // The stroke follows the same idea. A host supplies it through MyWizRec; the stand-alone
    // screen asks for it only with a model and otherwise uses 0.
    if (standalone)
        r.STROKE = modelChosen() ? value(Stroke) : 0;
    pbAbs->setValue(16);
    r.FALL_HEIGHT = value(Drop);
    r.FUKA_ANGLE = value(LoadAngle);
    // One field takes the angle from several places. A rotating impact with thrust kind 2 uses a
    // fixed 90, and other cases the pane angle, which is 0 while its row is hidden. For a straight
    // impact the mounting angle below then replaces that.
    r.SET_ANGLE = r.CollisionType == RotatingImpact && id == ThrustFallOrPendulum ? 90 : value(PaneAngle);
    if (MountAngle.Panel->isVisibleTo(this))
        r.SET_ANGLE = value(MountAngle);
    pbAbs->setValue(18);
    // One field carries both speeds: the linear speed when the impact row is shown, else the
    // angular velocity. The calculation has to tell them apart by the collision type.
    r.COLL_SPEED = Impact.Panel->isVisibleTo(this) ? value(Impact) : value(AngularVelocity);
    pbAbs->setValue(20);
    r.MASATU_K = value(Friction);
    r.ABS_DISTANCE = value(MountDis);
    r.ABS_ANGLE = value(Mount);
    r.ROTATE_TRC = InputValue(panAbsResistTorque->isVisibleTo(this) ? panAbsResistTorque->maximumHeight() : 0,
                              ediAbsResistTorque, nullptr);
    pbAbs->setValue(25);
    // The quantity is cut to a whole number, not rounded: 2.7 becomes 2.
    r.ABS_USENUM = int32_t(std::trunc(always(Quantity)));
    r.USE_HINDO = always(OperateCycle);
    r.USE_TEMP = always(Ambient);
    r.TORQUE = value(Torque);
    pbAbs->setValue(30);
}

void TFrmShockSelect::runSelection()
{
    // The inputs as collected: the file keeps these, the calculation turns
    // some of them (speeds) into its own units.
    m_collected = ShockRec;
    TProcCalcShkAbs calc;
    // The gate lets the calculation check the record's numbers against this screen's own rules and
    // boxes before it goes on.
    calc.Gate = CaseGate();
    // On false the grid is not refilled and the buttons for saving and printing stay as they were.
    if (calc.SelectShockAbsorbers(ShockRec)) {
        pbAbs->setValue(45);
        FillShockResultGrid();
        const QTableWidgetItem *first = sgAbsResult->item(0, 0);
        // A run can succeed without finding an absorber. The first cell is then empty, and
        // SetResultActions(false) clears the results and switches saving and printing off.
        SetResultActions(first && !first->text().isEmpty());
        pbAbs->setValue(50);
    }
}

void TFrmShockSelect::sbAbsSelectStartClick()
{
    // Select takes no focus, so no box is left by this click: a refusal
    // before it has put its box back to its last accepted value, and the
    // click runs on what the boxes show.
    m_rangeRefused = nullptr;
    // A condition box that would refuse its text (it may not have been left)
    // gets its own message and the focus, not a later refusal that names
    // another input.
    for (const TShockInputRow *row : {&LoadMass, &OtherMass, &Friction, &Impact, &Resisting, &Thrust, &Supply,
                                      &Stroke, &MotorOut, &Drop, &Load, &ThrustAct, &MotorTorque, &LoadAngle,
                                      &PaneAngle, &Torque, &AngularVelocity, &MountAngle, &Mount, &MountDis,
                                      &Quantity, &OperateCycle, &Ambient}) {
        QComboBox *combo = row->Combo;
        TUnitManager *u = units();
        // The refusal is asked for first and the check that involves the user runs only on a box
        // that has one. Hidden or disabled boxes are passed over, since the user could not correct
        // them.
        if (u && combo->isVisibleTo(this) && combo->isEnabled() && !u->InputRefusal(combo, this, lan()).isEmpty() &&
            !u->CheckInputRange(combo, this, lan()))
            return;
    }
    // "Use" ticked without a moment of this case: the moment is asked for,
    // and nothing runs without it.
    if (cbAbsCacl->isChecked() && !MomentGiven()) {
        // The dialog can be left without a moment, so the question is asked a second time after
        // it.
        sbAbsCaclClick();
        if (!MomentGiven())
            return;
    }
    const TRunGuard guard(this);
    // Keeps the inputs from being changed during the run. The collected values are not affected,
    // because InputValue asks whether a box is enabled relative to the screen and not through it.
    setEnabled(false);
    pbAbs->setValue(0);
    pbAbs->show();
    HostRun = false;
    try {
        CollectShockInputs();
        SaveLines = BuildShockSaveText();
        runSelection();
    } catch (...) {
        // An exception ends here with a message, so the lines that hide the progress bar and
        // enable the screen again are reached in either case.
        ShowMessageKey(QStringLiteral("ERRMSG999"), mtError);
    }
    pbAbs->hide();
    setEnabled(true);
}

// ---------------------------------------------------------------------------
// Results
// ---------------------------------------------------------------------------

void TFrmShockSelect::FillShockResultGrid()
{
    TClientDataSet &ds = ShockDataSet();
    if (!ds.Active())
        return;
    // The screen keeps its own copy of the calculation's data set, so the lookups of the data
    // sheet move a cursor of their own.
    CalResultClientDS->SetData(ds.Data());
    {
        // Filling the table and setting the current cell would otherwise run sgAbsResultSelectCell
        // while rows and ids are incomplete. It is called once by hand when everything is in
        // place.
        const QSignalBlocker block(sgAbsResult);
        sgAbsResult->clearContents();
        sgAbsResult->setRowCount(std::max(1, CalResultClientDS->RecordCount()));
        ResultIds.clear();
        int row = 0;
        for (CalResultClientDS->First(); !CalResultClientDS->Eof(); CalResultClientDS->Next(), ++row) {
            sgAbsResult->setItem(row, 0, new QTableWidgetItem(CalResultClientDS->FieldByName("M_Name").AsString()));
            sgAbsResult->setItem(row, 1,
                                 new QTableWidgetItem(CalResultClientDS->FieldByName("Max_Avs_Pwr").AsString()));
            // ResultIds is parallel to the table's rows. ShockResultRows is indexed by the same
            // row as well, so the table must not be sorted or reordered on its own.
            ResultIds << CalResultClientDS->FieldByName("Id").AsString();
        }
        sgAbsResult->setCurrentCell(0, 0);
    }
    sgAbsResultSelectCell(0);
}

void TFrmShockSelect::sgAbsResultSelectCell(int row)
{
    const QTableWidgetItem *item = sgAbsResult->item(row, 0);
    const QString model = item ? item->text() : QString();
    try {
        if (GolbalCtrl)
            GolbalCtrl->LoadShockAbsorberDrawing(model, imaAbsResult);
    } catch (...) {
        imaAbsResult->clear();
    }
    // An empty table or a model that is not in the data set ends here, after the drawing has been
    // dealt with. The record then keeps its former choice.
    if (model.isEmpty() || !CalResultClientDS->Active() ||
        !CalResultClientDS->Locate(QStringLiteral("M_Name"), model))
        return;
    TClientDataSet &ds = *CalResultClientDS;
    TUnitManager *u = units();
    // Stores the base value in the button and shows it in the button's current unit. With CurNum
    // kept, a later change of unit starts from the exact number and not from the rounded text.
    auto show = [u](QLineEdit *edit, TSpeedButtonEx *button, double base) {
        button->CurNum = base;
        const TSinglePop *pop = u ? u->CurrentUnit(button) : nullptr;
        edit->setText(pop ? u->FormatValue(*pop, base) : FloatToStr(base));
    };
    auto num = [&ds](const char *name) { return ds.FieldByName(QString::fromLatin1(name)).AsFloat(); };
    show(ediAbsStroke, sbAbsStrokeAbsor, num("Avs_Stroke"));
    // Catalogue speeds in m/s; the unit's base is mm/s.
    MinImpactSpeed = num("Min_Avs_Spd") * 1000;
    MaxImpactSpeed = num("Max_Avs_Spd") * 1000;
    show(ediAbsMinSpring, sbAbsMinSpring, num("Exp_Spring"));
    show(ediAbsMaxSpring, sbAbsMaxSpring, num("Cmp_Spring"));
    show(ediAbsMaxAllowable, sbAbsMaxAllowable, num("Max_Perm_Pwr"));
    show(ediAbsWeight, sbAbsWeight, num("Weight"));
    MinTemperature = num("Min_Temp");
    MaxTemperature = num("Max_Temp");
    auto range = [u](TSpeedButtonEx *button, double lo, double hi) {
        const TSinglePop *pop = u ? u->CurrentUnit(button) : nullptr;
        return pop ? u->FormatValue(*pop, lo) + QStringLiteral("  ~  ") + u->FormatValue(*pop, hi)
                   : FloatToStr(lo) + QStringLiteral("  ~  ") + FloatToStr(hi);
    };
    ediAbsImpact->setText(range(sbAbsImpactIma, MinImpactSpeed, MaxImpactSpeed));
    ediAbsTemper->setText(range(sbAbsTemper, MinTemperature, MaxTemperature));
    ediMaxEnergy->setText(ds.FieldByName("Max_Avs_Pwr").AsString());
    ediAbsMaxOperate->setText(ds.FieldByName("Max_Use_Freq").AsString());
    // E0, E2 and ME come from the result row of this absorber, while RES_E1 is read from the
    // record for each row alike. They are copied back into the record, so a save or a report made
    // next belongs to the row selected here.
    if (row >= 0 && size_t(row) < ShockResultRows.size()) {
        const TShockResultRow &r = ShockResultRows[size_t(row)];
        ediAbsEnergy->setText(FloatToStrF(r.E0, ffFixed, 15, 2));
        ediAbsKinetic->setText(FloatToStrF(ShockRec.RES_E1, ffFixed, 15, 2));
        ediAbsThrust->setText(FloatToStrF(r.E2, ffFixed, 15, 2));
        show(ediAbsMass, sbAbsMass, roundedThroughText(r.ME, 15, 2));
        // The chosen absorber is what a save keeps.
        ShockRec.SelectAbsName = model;
        ShockRec.RES_E0 = r.E0;
        ShockRec.RES_E2 = r.E2;
        ShockRec.RES_ME = r.ME;
    }
}

void TFrmShockSelect::sbAbsImpactImaClick()
{
    if (TUnitManager *u = units()) {
        // The button steps to its next unit, but the box holds two numbers in one text. The text
        // is therefore built anew from the two stored limits in mm/s.
        u->NextUnit(sbAbsImpactIma, lan());
        if (const TSinglePop *pop = u->CurrentUnit(sbAbsImpactIma))
            ediAbsImpact->setText(u->FormatValue(*pop, MinImpactSpeed) + QStringLiteral("  ~  ") +
                                  u->FormatValue(*pop, MaxImpactSpeed));
    }
}

void TFrmShockSelect::sbAbsTemperClick()
{
    if (TUnitManager *u = units()) {
        // As for the impact speed: the range is written again from the stored limits, so repeated
        // changes of unit add no rounding errors.
        u->NextUnit(sbAbsTemper, lan());
        if (const TSinglePop *pop = u->CurrentUnit(sbAbsTemper))
            ediAbsTemper->setText(u->FormatValue(*pop, MinTemperature) + QStringLiteral("  ~  ") +
                                  u->FormatValue(*pop, MaxTemperature));
    }
}

void TFrmShockSelect::sbAbsResultExLClick(QObject *sender)
{
    // Both buttons run this method, and the sheet's present state decides whether it opens or
    // closes. The button that was clicked then disappears and the other takes its place.
    const bool open = !panAbsResult->isVisible();
    panAbsResult->setVisible(open);
    panAbsResult->raise();
    if (open && (!sgAbsResult->item(0, 0) || sgAbsResult->item(0, 0)->text().isEmpty()))
        sgAbsResultSelectCell(0);
    (sender == sbAbsResultExR ? sbAbsResultExR : sbAbsResultExL)->hide();
    (sender == sbAbsResultExR ? sbAbsResultExL : sbAbsResultExR)->show();
}

void TFrmShockSelect::ClearResults()
{
    // The result rows go first, so the call of sgAbsResultSelectCell at the end finds no energies
    // to copy into the record.
    ShockResultRows.clear();
    for (QLineEdit *e : {ediAbsEnergy, ediAbsKinetic, ediAbsThrust, ediAbsMass})
        e->clear();
    sbAbsMass->CurNum = 0;
    {
        const QSignalBlocker block(sgAbsResult);
        sgAbsResult->clearContents();
        sgAbsResult->setRowCount(1);
    }
    ResultIds.clear();
    // Together with the emptied table this makes sgAbsResultSelectCell(0) below return early:
    // there is no model name and nothing to look up.
    CalResultClientDS->Clear();
    ShockRec.SelectAbsName.clear();
    // The sheet is closed here without its button being clicked, so the two buttons have to be put
    // back to the closed state as well.
    sbAbsResultExL->hide();
    sbAbsResultExR->show();
    panAbsResult->hide();
    sgAbsResultSelectCell(0);
    panAbsShock->setFixedHeight(18);
}

void TFrmShockSelect::SetResultActions(bool on)
{
    // Switching off also clears the results, so there is no state in which candidates are listed
    // but cannot be saved. Switching on leaves the table alone.
    sbABSSave->setEnabled(on);
    sbAbsPrint->setEnabled(on);
    if (!on)
        ClearResults();
}

void TFrmShockSelect::sbAbsPrintClick()
{
    TFrmPrintSave_Ver2::Execute(*this, this);
    // Shows the selected row once more after the print dialog, which also writes its results into
    // the record again. currentRow is -1 when nothing is selected; row 0 is used then.
    sgAbsResultSelectCell(std::max(0, sgAbsResult->currentRow()));
}

void TFrmShockSelect::FillReport(TReport &report, const TPrintEntries &entries)
{
    // The moment dialog is passed as a pointer and is null when it has not been opened in this
    // screen.
    FillShockReport(report, entries, *this, m_moment.data());
}

void TFrmShockSelect::sbAbsCancelClick()
{
    Timer->stop();
    if (TFrmMainShell *shell = mainShell(this)) {
        shell->nbMainShell->setCurrentIndex(0);
        shell->labMainSubTitle->setText(shell->labMainTitle->text());
    }
    close();
    if (GolbalCtrl)
        GolbalCtrl->SetHelpContext(1, 0, 0, 0);
}

// ---------------------------------------------------------------------------
// Design file
// ---------------------------------------------------------------------------

std::function<TDesignFileUi(QWidget *)> ShockDesignFileUi = [](QWidget *parent) {
    // Kept in a replaceable function object so that another set of dialogs can be supplied.
    // SaveShockFile and OpenShockFile ask for it anew on each call, so a replacement takes effect
    // at once.
    return StandardDesignFileUi(parent);
};

QList<std::pair<QComboBox *, TSpeedButtonEx *>> TFrmShockSelect::savedInputs() const
{
    // The order is part of how the file is written: BuildShockSaveText cuts this list at positions
    // 7 and 9 and puts other lines between. An entry moved or inserted here shifts those cuts.
    // Torque and angular velocity are not in the list and are saved and restored separately.
    QList<std::pair<QComboBox *, TSpeedButtonEx *>> list;
    for (const TShockInputRow *r : {&LoadMass, &OtherMass, &Friction, &Impact, &Resisting, &Thrust, &Supply,
                                    &ThrustAct, &MotorOut, &Load, &MotorTorque, &LoadAngle, &PaneAngle, &Drop,
                                    &Stroke, &Mount, &MountDis, &MountAngle, &Quantity, &OperateCycle, &Ambient})
        list.append({r->Combo, r->Unit});
    return list;
}

QStringList TFrmShockSelect::BuildShockSaveText()
{
    auto b = [](bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); };
    // The record as collected for the run, with the chosen absorber's results.
    TShockAbsorber r = m_collected;
    r.RES_E0 = ShockRec.RES_E0;
    r.RES_E1 = ShockRec.RES_E1;
    r.RES_E2 = ShockRec.RES_E2;
    r.RES_ME = ShockRec.RES_ME;
    r.SelectAbsName = ShockRec.SelectAbsName;
    QStringList lines{QStringLiteral("[ShockAbsorber]")};
    lines += ShockRecordLines(r);
    // The key cbAbsImpact serves two check boxes: it holds the angular velocity's tick when that
    // row is shown, else the impact speed's. ReadShockRecord decides in the same way which box the
    // value belongs to.
    lines << QStringLiteral("cboSeries.ItemIndex=%1").arg(cboSeries->currentIndex())
          << QStringLiteral("cboImpact.ItemIndex=%1").arg(cboImpact->currentIndex())
          << QStringLiteral("cboThrust.ItemIndex=%1").arg(cboThrust->currentIndex())
          << QStringLiteral("panCyl1.Caption=") + panCyl1->text() << QStringLiteral("panCyl2.Caption=") + panCyl2->text()
          << QStringLiteral("panCyl3.Caption=") + panCyl3->text()
          << QStringLiteral("panDirection.Caption=") + panDirection->text()
          << QStringLiteral("ediABSCylinder.Text=") + ediABSCylinder->text()
          << QStringLiteral("cbAbsCacl=") + b(cbAbsCacl->isChecked())
          << QStringLiteral("sgAbsResult.Row=%1").arg(std::max(0, sgAbsResult->currentRow()))
          << QStringLiteral("cbAbsImpact=") + b(AngularVelocity.Panel->isVisibleTo(this) ? cbAbsAngularVelocity->isChecked()
                                                                                        : cbAbsImpact->isChecked())
          << QStringLiteral("cbAbsMotorTorque=") + b(cbAbsMotorTorque->isChecked());
    const auto inputs = savedInputs();
    // Writes two lines for a row, for example cboAbsLoadMass.Text and sbAbsLoadMass.ItemIndex. The
    // keys are the object names given in makeRow.
    auto pair = [&lines](QComboBox *c, TSpeedButtonEx *u) {
        lines << c->objectName() + QStringLiteral(".Text=") + c->currentText()
              << u->objectName() + QStringLiteral(".ItemIndex=") + QString::number(u->ItemIndex);
    };
    // The first seven inputs run from LoadMass to Supply. The piston area follows them, then
    // entries 7 and 8 (ThrustAct and MotorOut), the resisting torque, and the rest from 9 on.
    for (int i = 0; i < 7; ++i)
        pair(inputs[i].first, inputs[i].second);
    // The area's number in its base unit with the unit shown: the text
    // alone is in whatever unit the scheme showed.
    lines << QStringLiteral("ediAbsPiston.Text=") + ediAbsPiston->text()
          << QStringLiteral("sbAbsPiston1.ItemIndex=") + QString::number(sbAbsPiston1->ItemIndex)
          << QStringLiteral("sbAbsPiston1.CurNum=") + FloatToStr(sbAbsPiston1->CurNum);
    for (int i = 7; i < 9; ++i)
        pair(inputs[i].first, inputs[i].second);
    lines << QStringLiteral("ediAbsResistTorque.Text=") + ediAbsResistTorque->text();
    for (int i = 9; i < inputs.size(); ++i)
        pair(inputs[i].first, inputs[i].second);
    lines << QStringLiteral("cbAbsMotorTorque.Visible=") + b(cbAbsMotorTorque->isVisibleTo(this))
          << QStringLiteral("cbAbsImpact.Visible=") + b(cbAbsImpact->isVisibleTo(this))
          << QStringLiteral("OperateType=otShock");
    // Unit buttons in the order of the inputs but with the two texts-only
    // rows left out.
    const QList<TSpeedButtonEx *> order = {LoadMass.Unit, OtherMass.Unit, Friction.Unit, Impact.Unit, Resisting.Unit,
                                           Thrust.Unit, Supply.Unit, ThrustAct.Unit, MotorOut.Unit, Load.Unit,
                                           MotorTorque.Unit, LoadAngle.Unit, PaneAngle.Unit, Drop.Unit,
                                           Stroke.Unit, Mount.Unit, MountDis.Unit, MountAngle.Unit, Quantity.Unit,
                                           OperateCycle.Unit, Ambient.Unit};
    // CurNum is the number a later load works from: ReadControlStates formats it in the saved
    // unit. The texts written above are used for a box only when its button has no unit.
    for (TSpeedButtonEx *u : order)
        lines << u->objectName() + QStringLiteral(".Caption=") + u->text()
              << u->objectName() + QStringLiteral(".CurNum=") + FloatToStr(u->CurNum);
    // The prefix "ShockAbsorber." is part of these key names and not a section. ReadShockRecord
    // and CaseNumberRules use the same spelling for the torque and its flag.
    lines << QStringLiteral("ShockAbsorber.USE_TORQUE=") + b(r.USE_TORQUE)
          << QStringLiteral("ShockAbsorber.TORQUE=") + FloatToStr(r.TORQUE)
          << QStringLiteral("cboAbsTorque.Text=") + Torque.Combo->currentText()
          << QStringLiteral("sbAbsTorque.ItemIndex=%1").arg(Torque.Unit->ItemIndex)
          << QStringLiteral("sbAbsTorque.Caption=") + Torque.Unit->text()
          << QStringLiteral("sbAbsTorque.CurNum=") + FloatToStr(Torque.Unit->CurNum)
          << QStringLiteral("cboAbsAngularVelocity.Text=") + AngularVelocity.Combo->currentText()
          << QStringLiteral("sbAbsAngularVelocity.ItemIndex=%1").arg(AngularVelocity.Unit->ItemIndex)
          << QStringLiteral("sbAbsAngularVelocity.Caption=") + AngularVelocity.Unit->text()
          << QStringLiteral("sbAbsAngularVelocity.CurNum=") + FloatToStr(AngularVelocity.Unit->CurNum);
    return lines;
}

bool TFrmShockSelect::SaveShockFile()
{
    TDesignFileUi ui = ShockDesignFileUi(this);
    // The help shows the save dialog's topic while that is open, and this screen's topic is set
    // again afterwards.
    ui.BeforeSaveDialog = [] {
        if (GolbalCtrl)
            GolbalCtrl->SetHelpContext(10, 0, 0, 0);
    };
    // Built now: the chosen absorber and its results go with the case.
    const bool saved = SaveDesignFile(QStringLiteral(".Abss"), [this] { return BuildShockSaveText(); }, false, ui);
    if (GolbalCtrl)
        GolbalCtrl->SetHelpContext(6, 0, 0, 0);
    return saved;
}

void TFrmShockSelect::sbABSSaveClick()
{
    SaveShockFile();
}

namespace {
// Must match the "[ShockAbsorber]" line that BuildShockSaveText writes first, or the reading
// methods find none of the saved keys.
const QString kSection = QStringLiteral("ShockAbsorber");

// A unit index of the file when the button has that unit; else the one it has.
int checkedUnitIndex(const TIniFile &ini, const TSpeedButtonEx *button)
{
    // A button without a bound parameter has no units, so n is 0 and the file's index is refused.
    // With three units, 0 to 2 are accepted.
    const int n = button->Para ? int(button->Para->Units.size()) : 0;
    const int i = ini.ReadInteger(kSection, button->objectName() + QStringLiteral(".ItemIndex"), button->ItemIndex);
    return i >= 0 && i < n ? i : button->ItemIndex;
}
} // namespace

void TFrmShockSelect::ReadShockRecord(const TIniFile &ini)
{
    ReadShockRecordFields(ini, ShockRec);
    // Both options are put aside now, because cboSeriesChange unticks the boxes and writes false
    // into the record.
    const bool cap = ShockRec.OPT_CAP, damper = ShockRec.OPT_BUMP;
    {
        const QSignalBlocker blk(cboSeries);
        cboSeries->setCurrentIndex(ini.ReadInteger(kSection, QStringLiteral("cboSeries.ItemIndex"), 0));
    }
    cboSeriesChange();
    // An option is ticked only when the series offers it; cboSeriesChange has just enabled or
    // disabled the boxes for this series. cbDamperClick then carries the result into the record.
    cbCap->setChecked(cap && cbCap->isEnabledTo(this));
    cbDamper->setChecked(damper && cbDamper->isEnabledTo(this));
    cbDamperClick();
    {
        const QSignalBlocker blk(cboImpact);
        cboImpact->setCurrentIndex(ini.ReadInteger(kSection, QStringLiteral("cboImpact.ItemIndex"), 0));
    }
    cboImpactChange();
    {
        // The thrust's index can be set only now, because cboImpactChange has just filled the list
        // that belongs to the saved impact. The same index in another impact's list could be
        // another thrust.
        const QSignalBlocker blk(cboThrust);
        cboThrust->setCurrentIndex(ini.ReadInteger(kSection, QStringLiteral("cboThrust.ItemIndex"), 0));
    }
    cboThrustChange();
    CylinderCode = ShockRec.CYL_CIRCUIT_ID;
    PushLeft = ShockRec.PUSH_PULL;
    // The file keeps the names in the language it was saved in: the
    // cylinder and its direction are named by its code in the language
    // shown, the file's texts only for a code the program does not know.
    if (showCylinderNames(CylinderCode)) {
        panDirection->setText(directionText(PushLeft));
    } else {
        panCyl1->setText(ini.ReadString(kSection, QStringLiteral("panCyl1.Caption"), QString()));
        panCyl2->setText(ini.ReadString(kSection, QStringLiteral("panCyl2.Caption"), QString()));
        panCyl3->setText(ini.ReadString(kSection, QStringLiteral("panCyl3.Caption"), QString()));
        panDirection->setText(ini.ReadString(kSection, QStringLiteral("panDirection.Caption"), QString()));
    }
    // The text "0" in the record means that no model was chosen.
    CylinderModel = ShockRec.LOD_CYLINDER == QLatin1String("0") ? QString() : ShockRec.LOD_CYLINDER;
    CylinderIdText = QString::number(ShockRec.CYLINDER_ID);
    if (CylinderClientDS->Active() && CylinderClientDS->Locate(QStringLiteral("CodeNumber"), CylinderCode))
        imaCyliner->setPixmap(QPixmap::fromImage(
            DecodeJpeg(CylinderClientDS->FieldByName(QStringLiteral("JISPicture")).AsBytes())));
    {
        const QSignalBlocker blk(ediABSCylinder);
        ediABSCylinder->setText(ini.ReadString(kSection, QStringLiteral("ediABSCylinder.Text"), QString()));
    }
    // cboThrustChange above arranged the rows for the cylinder that was on the screen before. Now
    // that code and model are those of the file, they are arranged again. This resets the check
    // boxes, so the saved ticks are read after it.
    ArrangeConditionPanels(ImpactIndex(), ThrustId());
    cbAbsCacl->setChecked(ini.ReadInteger(kSection, QStringLiteral("cbAbsCacl"), 0) == 1);
    cbAbsCaclClick();
    // One key for two boxes: the one whose row is shown gets the value, as it was written in
    // BuildShockSaveText.
    const bool impactChecked = ini.ReadInteger(kSection, QStringLiteral("cbAbsImpact"), 0) == 1;
    if (cbAbsAngularVelocity->isVisibleTo(this)) {
        cbAbsAngularVelocity->setChecked(impactChecked);
        cbAbsAngularVelocityClick();
    } else {
        cbAbsImpact->setChecked(impactChecked);
        if (ini.ReadInteger(kSection, QStringLiteral("cbAbsImpact.Visible"), 0) == 1) {
            cbAbsImpact->show();
            cbAbsImpactClick();
        } else {
            cbAbsImpact->hide();
        }
    }
    cbAbsMotorTorque->setChecked(ini.ReadInteger(kSection, QStringLiteral("cbAbsMotorTorque"), 0) == 1);
    if (ini.ReadInteger(kSection, QStringLiteral("cbAbsMotorTorque.Visible"), 0) == 1) {
        cbAbsMotorTorque->show();
        cbAbsMotorTorqueClick();
    } else {
        cbAbsMotorTorque->hide();
    }
    cbAbsTorque->setChecked(ini.ReadInteger(kSection, QStringLiteral("ShockAbsorber.USE_TORQUE"), 0) == 1);
    cbAbsTorqueClick();
    // Read last, after the handlers that change the torque's box have run. ReadOpenedCase takes
    // this value over into the record it reads afresh.
    ShockRec.TORQUE = ini.ReadFloat(kSection, QStringLiteral("ShockAbsorber.TORQUE"), 0);
}

void TFrmShockSelect::ReadControlStates(const TIniFile &ini)
{
    TUnitManager *u = units();
    auto restore = [&](QComboBox *combo, TSpeedButtonEx *button) {
        button->ItemIndex = checkedUnitIndex(ini, button);
        const double v = ini.ReadFloat(kSection, button->objectName() + QStringLiteral(".CurNum"), 0);
        // A number that is infinite or not a number would spoil every later conversion, so it
        // becomes 0.
        button->CurNum = std::isfinite(v) ? v : 0;
        const TSinglePop *pop = u ? u->CurrentUnit(button) : nullptr;
        // With a known unit the text is made from the saved number, in the unit and format of the
        // running program. The file's own text is used only when there is no unit to format with.
        if (pop) {
            button->setText(u->UnitCaption(*pop, lan()));
            SetControlText(combo, u->FormatValue(*pop, button->CurNum));
            u->FillChoices(button);
        } else {
            SetControlText(combo, ini.ReadString(kSection, combo->objectName() + QStringLiteral(".Text"), QString()));
        }
    };
    // Boxes that the rules have switched off keep what the rules gave them, such as a model's mass
    // or a fixed mounting angle. The panels must therefore be arranged before this method runs.
    for (const auto &[combo, button] : savedInputs())
        if (combo->isEnabledTo(this))
            restore(combo, button);
    if (ediAbsPiston->isEnabledTo(this)) {
        // Files without the area's number hold its text in mm2.
        const QString num = QStringLiteral("sbAbsPiston1.CurNum");
        double x = 0;
        if (!TryStrToFloat(ini.ValueExists(kSection, num) ? ini.ReadString(kSection, num, QString())
                                                         : ini.ReadString(kSection, QStringLiteral("ediAbsPiston.Text"), QString()),
                           x))
            x = 0;
        // The saved unit is taken only together with the number in the base unit. A file with the
        // text alone is read in mm2, so x is a base value either way and can go straight into
        // CurNum.
        if (ini.ValueExists(kSection, num))
            sbAbsPiston1->ItemIndex = checkedUnitIndex(ini, sbAbsPiston1);
        sbAbsPiston1->CurNum = x;
        const TSinglePop *pop = u ? u->CurrentUnit(sbAbsPiston1) : nullptr;
        if (pop)
            sbAbsPiston1->setText(u->UnitCaption(*pop, lan()));
        SetControlText(ediAbsPiston, pop ? u->FormatValue(*pop, x) : FloatToStr(x));
    }
    if (ediAbsResistTorque->isEnabledTo(this)) {
        double x = 0;
        TryStrToFloat(ini.ReadString(kSection, QStringLiteral("ediAbsResistTorque.Text"), QString()), x);
        ediAbsResistTorque->setText(FloatToStr(x));
    }
    if (Torque.Combo->isEnabledTo(this))
        restore(Torque.Combo, Torque.Unit);
    restore(AngularVelocity.Combo, AngularVelocity.Unit);
}

bool TFrmShockSelect::OpenShockFile()
{
    // Reading the file and finding an absorber are two results. The read callback returns true so
    // that the file counts as opened, and this member holds whether the calculation succeeded; the
    // caller gets true only when both did.
    m_openSelected = false;
    TDesignFileUi ui = ShockDesignFileUi(this);
    // Runs on the file alone and changes nothing on the screen, so a file of another kind or with
    // indexes out of range is turned down before the present case is lost.
    auto typeCheck = [this](const TIniFile &ini) {
        if (ini.ReadString(kSection, QStringLiteral("OperateType"), QString()) != QLatin1String("otShock"))
            return false;
        // Indexes that name no entry of their list make no case.
        const int series = ini.ReadInteger(kSection, QStringLiteral("cboSeries.ItemIndex"), -1);
        const int impact = ini.ReadInteger(kSection, QStringLiteral("cboImpact.ItemIndex"), -1);
        const int thrust = ini.ReadInteger(kSection, QStringLiteral("cboThrust.ItemIndex"), -1);
        if (series < 0 || series >= cboSeries->count() || impact < 0 || impact >= cboImpact->count() || thrust < 0)
            return false;
        TClientDataSet ds;
        if (GolbalCtrl)
            GolbalCtrl->OpenQueryInto(QStringLiteral("select Thrust_Id from CollisionChd where Collision_id=?"), &ds,
                                      {impact + 1});
        // Counts the thrusts of the saved impact in the way cboImpactChange lists them. If the
        // rotating impact has five in the table and a given thrust is among them, four are offered
        // and the saved index must be 0 to 3.
        int offered = ds.Active() ? ds.RecordCount() : 0;
        if (impact == 4 && ds.Active() && ds.Locate(QStringLiteral("Thrust_Id"), ThrustGiven))
            --offered;
        return thrust < offered;
    };
    auto read = [this](TIniFile &ini) {
        m_openSelected = ReadOpenedCase(ini);
        return true;
    };
    const bool opened = OpenDesignFile(QStringLiteral(".Abss"), ui, typeCheck, read, nullptr, CaseNumberRules());
    return opened && m_openSelected;
}

TDesignNumberRules TFrmShockSelect::CaseNumberRules() const
{
    // Starts from the rules for the screen's boxes and adds those for the record's own fields. The
    // names tied further down are record keys and the object names of unit buttons; they must
    // match the names set in buildForm, including the renamed sbOperateCycle.
    TDesignNumberRules rules = DesignNumberRules(this);
    // What the calculation takes of the fields no box fills alone.
    // Lengths in mm, masses in kg, forces in N, angles in degrees.
    const struct
    {
        // Key is the name as it stands in the file, so the torque flag carries its
        // "ShockAbsorber." prefix. Min and Max are both given for each field; the lower limit of
        // the temperature, -273.15, is absolute zero in degrees Celsius.
        const char *Key;
        double Min, Max;
    } limits[] = {
        {"CollisionType", 0, 5},        {"AbsThrustID", 0, 2147483647.0},          {"CYLINDER_ID", 0, 2147483647.0},
        {"PUSH_PULL", 0, 1},            {"FUKA", 0, 1e9},               {"PRESSURE", 0, 1e3},
        {"CYLINDER_J_AREA", 0, 1e9},  {"CYLINDER_NAIKEI", 0, 1e7},  {"CYLINDER_RODKEI", 0, 1e7},
        {"THRUST", -1e9, 1e9},    {"SET_ANGLE", -3600, 3600},   {"COLL_SPEED", 0, 1e9},
        {"OTHER_MASATU", -1e9, 1e9}, {"MASATU_K", 0, 1e3},          {"ROTATE_TRC", -1e9, 1e9},
        {"ROTATE_TEIKO", -1e9, 1e9}, {"ROTATE_R", 0, 1e7},      {"USE_TEMP", -273.15, 1e4},
        {"STROKE", 0, 1e7},         {"USE_COLLSPEED", 0, 1},          {"USE_ELECTTRC", 0, 1},
        {"OPT_BUMP", 0, 1},             {"OPT_CAP", 0, 1},                {"USE_MOMENT", 0, 1},
        {"ShockAbsorber.USE_TORQUE", 0, 1}, {"USER_RECNUM", 0, 2147483647.0},      {"MOMENT_VAL", 0, 1e9},
        {"MOMENT_ID", 0, 2147483647.0},
    };
    for (const auto &l : limits)
        SetFieldLimits(rules, QLatin1String(l.Key), l.Min, l.Max);
    // Thrust, stroke, angles, speed, load, friction, temperature and
    // pressure come from several boxes or from the host screen: limits
    // only. The fields one box fills tell it; a box that is off writes 0.
    TieRecordFields(rules, {
        {"FUKA", "sbAbsLoadMass", true, 1, false},
        {"PRESSURE", "sbAbsSupply", true, 1, false},
        {"THRUST", "sbAbsThrust", true, 1, false},
        {"STROKE", "sbAbsStroke", true, 1, false},
        {"MASATU_K", "sbAbsFriction", true, 1, false},
        {"USE_TEMP", "sbAbsAmbient", true, 1, false},
        {"OTHER_MASS", "sbAbsOtherMass", true},
        {"FUKA_R", "sbAbsLoad", true},
        {"THRUST_R", "sbAbsThrustAct", true},
        {"ELECT_MOTOR", "sbAbsMotorOut", true},
        {"ELECT_MOTOR_TRC", "sbAbsMotorTorque", true},
        {"FALL_HEIGHT", "sbAbsDrop", true},
        {"FUKA_ANGLE", "sbAbsLoadAngle", true},
        {"ABS_DISTANCE", "sbAbsMountDis", true},
        {"ABS_ANGLE", "sbAbsMount", true},
        {"ABS_USENUM", "sbAbsQuantity", true},
        {"USE_HINDO", "sbOperateCycle", true},
        {"ShockAbsorber.TORQUE", "sbAbsTorque", true},
        {"CYLINDER_J_AREA", "sbAbsPiston1", true},
    });
    return rules;
}

TCaseGate TFrmShockSelect::CaseGate()
{
    // The function refers to this screen and reads ShockRec at the time it is called, not when it
    // is made. It must not outlive the screen; the callers here keep it in a calculation object
    // local to one method.
    return [this](const TWizRec *) {
        const auto values = [](const QString &key) {
            std::vector<std::pair<QString, double>> out;
            double v = 0;
            // Gives one value for a key the record knows and an empty list for others.
            if (ShockRecordNumber(ShockRec, key, v))
                out.emplace_back(key, v);
            return out;
        };
        return BoxGateItems(this, CaseNumberRules(), values);
    };
}

bool TFrmShockSelect::ReadOpenedCase(const TIniFile &ini)
{
    const TRunGuard guard(this);
    TFrmMainShell *shell = mainShell(this);
    QProgressBar *his = shell ? shell->pbHis : nullptr;
    auto progress = [his](int v) {
        if (his)
            his->setValue(v);
    };
    // Mode 2 makes the opened case editable, even when the screen was last used in another mode.
    OperateMode = 2;
    setEnabled(false);
    if (his)
        his->show();
    progress(5);
    // From here to ClearResults the screen is brought to a known starting state, with the first
    // series and first impact, so that nothing of the former case shows through where the file has
    // no value.
    LoadCylinderPictures();
    {
        const QSignalBlocker b(cboSeries);
        cboSeries->setCurrentIndex(0);
    }
    cboSeriesChange();
    {
        const QSignalBlocker b(cboImpact);
        cboImpact->setCurrentIndex(0);
    }
    cboImpactChange();
    SetInputMode(2);
    progress(10);
    // Clears the former candidates and the chosen absorber's name before the file's record is
    // read; done later, it would wipe what was just read.
    ClearResults();
    ReadShockRecord(ini);
    // The screen's set-up above reset some of the record; the case is the
    // record as read.
    TShockAbsorber asRead;
    // The file is read into a second record, because the change handlers and panel rules run so
    // far have written into ShockRec. The torque is taken from there, since ReadShockRecord reads
    // it under its own key.
    ReadShockRecordFields(ini, asRead);
    asRead.TORQUE = ShockRec.TORQUE;
    progress(15);
    ReadControlStates(ini);
    progress(25);
    // Must follow ReadControlStates: filling the boxes can change the record again. From this line
    // the calculation works with the numbers of the file.
    ShockRec = asRead;
    CylinderCode = ShockRec.CYL_CIRCUIT_ID;
    PushLeft = ShockRec.PUSH_PULL;
    CylinderModel = ShockRec.LOD_CYLINDER == QLatin1String("0") ? QString() : ShockRec.LOD_CYLINDER;
    CylinderIdText = QString::number(ShockRec.CYLINDER_ID);
    progress(35);
    // BuildShockSaveText starts from m_collected, so this has to be set before the lines are
    // built. The calculation below changes ShockRec but not this copy.
    m_collected = ShockRec;
    SaveLines = BuildShockSaveText();
    TProcCalcShkAbs calc;
    calc.Gate = CaseGate();
    const bool ok = calc.SelectShockAbsorbers(ShockRec);
    progress(40);
    if (ok) {
        progress(45);
        FillShockResultGrid();
        progress(50);
        QApplication::processEvents();
        // The saved row is a position in an earlier result list. The list calculated now can be
        // shorter, and a row outside it falls back to the first.
        int row = ini.ReadInteger(kSection, QStringLiteral("sgAbsResult.Row"), 0);
        if (row < 0 || row >= int(ShockResultRows.size()))
            row = 0;
        {
            // Set silently and then shown by hand, as elsewhere: if the row is already the current
            // one, no signal would come.
            const QSignalBlocker b(sgAbsResult);
            sgAbsResult->setCurrentCell(row, 0);
        }
        sgAbsResultSelectCell(row);
        sbABSSave->setEnabled(true);
        sbAbsPrint->setEnabled(true);
    }
    if (his)
        his->hide();
    setEnabled(true);
    return ok;
}

// ---------------------------------------------------------------------------
// Hand-over from a host screen
// ---------------------------------------------------------------------------

void TFrmShockSelect::ReceiveShockConditions(const TShockConditionRec &Rec)
{
    StoreShockConditions(Rec);
}

void TFrmShockSelect::EnterShockFromHost()
{
    // In a host's run the cancel button takes the wording of an OK button. It comes from one
    // dialog's texts, and from another's when the first has none.
    if (TXMLLan *l = lan()) {
        QString ok = l->GetFormText(QStringLiteral("FrmCommFittings_Ver2"), QStringLiteral("btnOk.Caption"));
        if (ok.isEmpty())
            ok = l->GetFormText(QStringLiteral("FrmCylSelect_Ver2"), QStringLiteral("btnOk.Caption"));
        sbAbsCancel->SetCaption(ok);
    }
    sbAbsCancel->SetHavePicture(false);
    if (TFrmMainShell *shell = mainShell(this))
        shell->labMainSubTitle->setText(shell->labMainTitle->text() + QLatin1Char('-') + shell->Label85->text() +
                                        QLatin1Char('-') + shell->skbShock->Caption());
    // Set before the run and set to false again by sbAbsSelectStartClick, so it tells whether the
    // last run came from a host or from the user.
    HostRun = true;
    RunHostSelection();
    const QTableWidgetItem *first = sgAbsResult->item(0, 0);
    const bool found = first && !first->text().isEmpty();
    // Repeated here because runSelection leaves the buttons alone when the calculation returns
    // false; they then follow what the table shows.
    sbABSSave->setEnabled(found);
    sbAbsPrint->setEnabled(found);
}

void TFrmShockSelect::RunHostSelection()
{
    const TRunGuard guard(this);
    // The host's cylinder first, so that the panels are arranged for it.
    CylinderCode = MyWizRec.CYLINDER_CTG.Get();
    ShockRec.CYLINDER_ID = MyWizRec.SelectCylinderID;
    {
        const QSignalBlocker b(ediABSCylinder);
        ediABSCylinder->setText(MyWizRec.LOD_CYLINDER.Get());
    }
    {
        const QSignalBlocker b(cboSeries);
        cboSeries->setCurrentIndex(cboSeries->count() > 0 ? 0 : -1);
    }
    cboSeriesChange();
    {
        const QSignalBlocker b(cboImpact);
        cboImpact->setCurrentIndex(cboImpact->count() > 0 ? 0 : -1);
    }
    cboImpactChange();
    ClearResults();
    // The record is filled only after the change handlers and ClearResults have run, because
    // arranging the rows resets fields of it, such as the piston area and the USE_ flags.
    TShockAbsorber &r = ShockRec;
    r.AbsSeriesID = SeriesIds.value(cboSeries->currentIndex());
    r.CollisionType = ImpactIndex() + 1;
    r.AbsThrustID = ThrustId();
    r.CYL_CIRCUIT_ID = MyWizRec.CYLINDER_CTG.Get();
    r.PUSH_PULL = MyWizRec.PUSH_PULL != 0;
    r.CYLINDER_ID = MyWizRec.SelectCylinderID;
    r.LOD_CYLINDER = MyWizRec.LOD_CYLINDER.Get();
    CylinderModel = r.LOD_CYLINDER;
    CylinderIdText = QString::number(r.CYLINDER_ID);
    PushLeft = r.PUSH_PULL;
    r.FUKA = MyWizRec.WEIGHT;
    r.PRESSURE = MyWizRec.PRESSUE;
    r.STROKE = MyWizRec.STROKE;
    // Push(L) strikes against the mounting angle's direction.
    r.SET_ANGLE = r.PUSH_PULL ? -MyWizRec.ANGLE : MyWizRec.ANGLE;
    r.COLL_SPEED = HostImpactSpeed;
    r.MASATU_K = MyWizRec.CFT_STA;
    r.USE_TEMP = MyWizRec.TEMPERRURE;
    r.OTHER_MASATU = MyWizRec.POWER;
    {
        // CollectShockInputs does not read the thrust box for a host's cylinder, so the thrust has
        // to be calculated here, after the pressure, the masses and the cylinder are in the
        // record.
        TProcCalcShkAbs calc;
        calc.CalcMovingMass(r);
        r.THRUST = calc.CalcThrustForce(r);
    }
    CylinderCode = r.CYL_CIRCUIT_ID;
    LoadCylinderPictures();
    // LoadCylinderPictures has just set the direction to push-left, so the host's direction is put
    // back along with its text.
    PushLeft = r.PUSH_PULL;
    panDirection->setText(directionText(r.PUSH_PULL));
    readOptions();
    // In a mode other than 2 this writes the record into the boxes, rounded for some rows: an
    // impact speed of 312.6 is shown as 313. In mode 2 it reads the boxes instead.
    SetInputMode(OperateMode);
    Timer->start();
    // Reads the boxes back into the record, so a handed-over run uses the values shown on the
    // screen, including their rounding.
    CollectShockInputs();
    SaveLines = BuildShockSaveText();
    runSelection();
    QApplication::processEvents();
}

// ---------------------------------------------------------------------------

void RegisterShockScreen()
{
    // Registers two functions for screen 7: one creates the screen inside a given panel, which
    // owns it as its parent; the other opens a design file on it. The second gives false for a
    // widget of another class, and also when the file is opened but its calculation does not
    // succeed.
    SetScreenMaker(7, {[](QWidget *panel) -> QWidget * { return new TFrmShockSelect(panel); },
                       [](QWidget *screen) {
                           auto *s = qobject_cast<TFrmShockSelect *>(screen);
                           return s && s->OpenShockFile();
                       }});
}

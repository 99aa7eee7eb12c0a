/*
 * Lets the user enter a tube bore and a rod size, shows the area between them, and stores sizes
 * and area in ShockRec on OK. The constructor builds the controls, applies their texts, lays them
 * out and ties each box to its unit button. The first show then runs FormShow, which fills the
 * boxes from ShockRec and from the fields the caller has set. Each unit button keeps the base
 * value of its box in CurNum, and both the calculation and OK read the sizes through ReadSizes.
 */
#include "UAbsConInput_Ver2.h"

#include "UCommUnit.h"
#include "UComponentUnit.h"
#include "UGolbalCtrl.h"
#include "UMessageText.h"
#include "UNumberText.h"
#include "UShockCalc.h"
#include "UUnitManager.h"
#include "UXMLLan.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <tuple>

namespace {
constexpr double QuarterPi = 0.78539816339744830963;
QString areaText(double area) { return FloatToStrF(area, ffFixed, 4, 2) + QStringLiteral(" mm2"); }
} // namespace

TFrmAbsConInput_Ver2::TFrmAbsConInput_Ver2(QWidget *parent) : TFrmShell(parent)
{
    setObjectName(QStringLiteral("FrmAbsConInput_Ver2"));
    resize(360, 200);
    labTitle = makeTitleLabel("labTitle", QString(), 280);
    SetTag(labTitle, 971);
    panAbsPosition = new QFrame(panClient);
    panAbsPosition->setObjectName(QStringLiteral("panAbsPosition"));
    panAbsPosition->setGeometry(8, 6, 330, 56);
    // Creates one line of label, editable box and unit button, and hands the three back to the
    // members through the reference parameters. The positions are provisional, since arrange puts
    // the controls into a grid layout.
    auto row = [this](const char *lab, int tag, const char *box, const char *unit, int y, QLabel *&l, QComboBox *&c,
                      TSpeedButtonEx *&b) {
        l = new QLabel(panAbsPosition);
        l->setObjectName(QLatin1String(lab));
        SetTag(l, tag);
        l->setGeometry(4, y + 2, 150, 18);
        c = new QComboBox(panAbsPosition);
        c->setObjectName(QLatin1String(box));
        c->setEditable(true);
        c->setGeometry(160, y, 100, 22);
        b = new TSpeedButtonEx(panAbsPosition);
        b->setObjectName(QLatin1String(unit));
        b->setGeometry(264, y, 60, 22);
    };
    row("labAbsTube", 972, "cboAbsTube", "sbAbsTube", 2, labAbsTube, cboAbsTube, sbAbsTube);
    row("labAbsRod", 973, "cboAbsRod", "sbAbsRod", 28, labAbsRod, cboAbsRod, sbAbsRod);
    panCalc = new QFrame(panClient);
    panCalc->setObjectName(QStringLiteral("panCalc"));
    panCalc->setGeometry(8, 66, 330, 30);
    labAbsPosition = new QLabel(panCalc);
    labAbsPosition->setObjectName(QStringLiteral("labAbsPosition"));
    SetTag(labAbsPosition, 975);
    labAbsPosition->setGeometry(4, 6, 150, 18);
    labAbsResult = new QLabel(panCalc);
    labAbsResult->setObjectName(QStringLiteral("labAbsResult"));
    labAbsResult->setGeometry(160, 6, 100, 18);
    btnCalc = new QPushButton(panCalc);
    btnCalc->setObjectName(QStringLiteral("btnCalc"));
    SetTag(btnCalc, 974);
    btnCalc->setGeometry(250, 2, 76, 24);
    btnOk = new QPushButton(panClient);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    SetTag(btnOk, 976);
    btnOk->setGeometry(150, 102, 90, 26);
    btnCancel = new QPushButton(panClient);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    SetTag(btnCancel, 977);
    btnCancel->setGeometry(246, 102, 90, 26);
    // Qt makes push buttons in a dialog auto-default, so without this Enter in a box could click
    // one of them.
    for (QPushButton *b : {btnCalc, btnOk, btnCancel})
        b->setAutoDefault(false);

    // Has to come before arrange, which measures the captions: with the texts still missing, the
    // caption column would come out too narrow.
    if (GolbalCtrl && GolbalCtrl->XMLLan)
        GolbalCtrl->XMLLan->ApplyTaggedTexts(this, PopupMenu1, HintHandler());
    arrange();
    if (GolbalCtrl)
        GolbalCtrl->ClearHelpContext();
    if (TUnitManager *u = GolbalCtrl ? GolbalCtrl->UnitManager.get() : nullptr) {
        bool bound = false;
        // With fixed units the choice comes from the default scheme. A cat still at -1 after the
        // tube lookup means the scheme gave no category, and the general binding below is used
        // instead.
        if (!GolbalCtrl->UnitFreedom && GolbalCtrl->DefaultSchemeID != 0) {
            int cat = -1, unit = -1;
            GolbalCtrl->GetUnitCategory(GolbalCtrl->DefaultSchemeID, 8, 29, cat, unit);
            if (cat >= 0) {
                u->BindInputButtonTo(4007, cat, sbAbsTube, cboAbsTube, unit);
                // Set back to -1, since otherwise a failed lookup for the rod would pass the test
                // with the category left from the tube.
                cat = -1;
                GolbalCtrl->GetUnitCategory(GolbalCtrl->DefaultSchemeID, 8, 30, cat, unit);
                if (cat >= 0)
                    u->BindInputButtonTo(4008, cat, sbAbsRod, cboAbsRod, unit);
                bound = true;
            }
        }
        if (!bound) {
            u->BindInputButton(4007, cboAbsTube, sbAbsTube);
            u->BindInputButton(4008, cboAbsRod, sbAbsRod);
            u->LoadUnitChoices(this);
        }
        for (TSpeedButtonEx *b : {sbAbsTube, sbAbsRod}) {
            u->ResetButton(b, GolbalCtrl->XMLLan.get());
            u->InstallNumericKeyPress(b->InputControl);
        }
    }
    // The globals are tested at each click and not captured, so a click does nothing while the
    // units are fixed.
    for (TSpeedButtonEx *b : {sbAbsTube, sbAbsRod})
        connect(b, &QToolButton::clicked, this, [b] {
            if (GolbalCtrl && GolbalCtrl->UnitFreedom && GolbalCtrl->UnitManager)
                GolbalCtrl->UnitManager->NextUnit(b, GolbalCtrl->XMLLan.get());
        });
    connect(btnCalc, &QPushButton::clicked, this, [this] { btnCalcClick(); });
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

// The three captions take the width of the longest, so the values stand in
// one column; the window grows to what its texts need.
void TFrmAbsConInput_Ver2::arrange()
{
    // With caption widths of 80, 95 and 110, the three labels all get 110.
    int caption = 0;
    for (QLabel *l : {labAbsTube, labAbsRod, labAbsPosition})
        caption = std::max(caption, l->sizeHint().width());
    auto *rows = new QGridLayout(panAbsPosition);
    rows->setContentsMargins(4, 2, 4, 2);
    rows->setHorizontalSpacing(4);
    rows->setVerticalSpacing(4);
    int r = 0;
    for (auto [l, c, b] : {std::tuple<QLabel *, QComboBox *, TSpeedButtonEx *>{labAbsTube, cboAbsTube, sbAbsTube},
                           {labAbsRod, cboAbsRod, sbAbsRod}}) {
        l->setFixedWidth(caption);
        c->setMinimumWidth(100);
        b->setFixedSize(60, 22);
        rows->addWidget(l, r, 0);
        rows->addWidget(c, r, 1);
        rows->addWidget(b, r, 2);
        ++r;
    }
    rows->setColumnStretch(1, 1);
    auto *calc = new QHBoxLayout(panCalc);
    calc->setContentsMargins(4, 2, 4, 2);
    calc->setSpacing(4);
    labAbsPosition->setFixedWidth(caption);
    calc->addWidget(labAbsPosition);
    labAbsResult->setMinimumWidth(100);
    calc->addWidget(labAbsResult, 1);
    calc->addWidget(btnCalc);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QPushButton *b : {btnOk, btnCancel}) {
        b->setMinimumSize(90, 26);
        buttons->addWidget(b);
    }
    auto *all = new QVBoxLayout(panClient);
    all->setContentsMargins(8, 6, 8, 8);
    all->setSpacing(4);
    all->addWidget(panAbsPosition);
    all->addWidget(panCalc);
    all->addStretch(1);
    all->addLayout(buttons);
    // The frame around the client: 6 each side, the title bar and the hint bar.
    const QSize need = all->totalMinimumSize() + QSize(12, 35 + 22);
    // The window only grows: a need of 410 by 180 turns a window of 360 by 200 into 410 by 200.
    resize(std::max(width(), need.width()), std::max(height(), need.height()));
}

TFrmAbsConInput_Ver2::~TFrmAbsConInput_Ver2()
{
    // Runs after OK and Cancel alike, so a changed unit is kept even when the dialog was
    // cancelled. The child controls still exist here, since Qt deletes them after this body.
    if (GolbalCtrl && GolbalCtrl->UnitFreedom && GolbalCtrl->UnitManager)
        GolbalCtrl->UnitManager->SaveUnitChoices(this);
}

void TFrmAbsConInput_Ver2::showEvent(QShowEvent *event)
{
    TFrmShell::showEvent(event);
    // The fill waits for the first show because the caller sets CylinderCode, PushLeft and
    // InitialValue after construction. The flag keeps a later show from overwriting what the user
    // has typed.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
}

void TFrmAbsConInput_Ver2::FormShow()
{
    TUnitManager *u = GolbalCtrl ? GolbalCtrl->UnitManager.get() : nullptr;
    // Keeps the unrounded base value in CurNum and shows it in the current unit of the button;
    // without a unit manager or a current unit, the base value itself is shown.
    auto show = [u](QComboBox *box, TSpeedButtonEx *button, double base) {
        button->CurNum = base;
        const TSinglePop *pop = u ? u->CurrentUnit(button) : nullptr;
        SetControlText(box, FloatToStrF(pop ? u->FromBaseValue(*pop, base) : base, ffFixed, 4, 2));
    };
    show(cboAbsTube, sbAbsTube, ShockRec.CYLINDER_NAIKEI);
    // C06 counts as rodless on both sides, C03 only when PushLeft is set; for other codes the rod
    // box is enabled and filled from ShockRec.
    const bool noRod = CylinderCode == QLatin1String("C06") || (CylinderCode == QLatin1String("C03") && PushLeft);
    if (noRod) {
        // The push of a rodless side acts on the full bore.
        ShockRec.CYLINDER_RODKEI = 0;
        if (GolbalCtrl)
            GolbalCtrl->SetControlEnabled(cboAbsRod, false, true, this);
        sbAbsRod->CurNum = 0;
        SetControlText(cboAbsRod, QStringLiteral("0"));
    } else {
        if (GolbalCtrl)
            GolbalCtrl->SetControlEnabled(cboAbsRod, true, false, this);
        show(cboAbsRod, sbAbsRod, ShockRec.CYLINDER_RODKEI);
    }
    // This is the caller's text, not an area computed from the boxes; it stays until a calculation
    // replaces it.
    labAbsResult->setText(InitialValue + QStringLiteral(" mm2"));
}

bool TFrmAbsConInput_Ver2::ReadSizes(double &tube, double &rod)
{
    TUnitManager *u = GolbalCtrl ? GolbalCtrl->UnitManager.get() : nullptr;
    for (QComboBox *box : {cboAbsTube, cboAbsRod}) {
        double x = 0;
        if (!box->isEnabled())
            continue;
        // Here x only proves that the text is a number; the size returned below is the CurNum of
        // the unit button. The disabled box of a rodless side is skipped, and its rod is returned
        // as 0.
        if (!TryStrToFloatTyped(box->currentText(), x)) {
            ShowMessageKey(QStringLiteral("MSGConvertError"), mtWarning);
            box->setFocus();
            return false;
        }
        if (u)
            u->ReadInputValue(box, this);
    }
    tube = sbAbsTube->CurNum;
    rod = cboAbsRod->isEnabled() ? sbAbsRod->CurNum : 0;
    return true;
}

void TFrmAbsConInput_Ver2::btnCalcClick()
{
    // Shows the area without storing it. A bore of 50 and a rod of 20 give (2500 - 400) *
    // 0.785398, about 1649.34, which areaText rounds for display; StoreConditions keeps the
    // unrounded area.
    double D = 0, d = 0;
    if (ReadSizes(D, d))
        labAbsResult->setText(areaText((D * D - d * d) * QuarterPi));
}

void TFrmAbsConInput_Ver2::StoreConditions(double tube, double rod)
{
    ShockRec.CYLINDER_NAIKEI = tube;
    ShockRec.CYLINDER_RODKEI = rod;
    ShockRec.CYLINDER_J_AREA = (tube * tube - rod * rod) * QuarterPi;
}

void TFrmAbsConInput_Ver2::btnOkClick()
{
    double D = 0, d = 0;
    // Reads the boxes again, so OK needs no calculation first and cannot store an outdated result.
    // On bad input the dialog stays open.
    if (!ReadSizes(D, d))
        return;
    StoreConditions(D, d);
    accept();
}

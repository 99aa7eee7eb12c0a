#include "UListPanel.h"

#include "UComponentUnit.h"
#include "UGolbalCtrl.h"
#include "UNumberText.h"
#include "UUnitManager.h"

#include <QLineEdit>

TListPanel::TListPanel(QWidget *owner, bool rightShape, int n, int top, int left, int width)
{
    Panel = new QFrame(owner);
    Panel->setObjectName(QStringLiteral("PLResult_%1").arg(n));
    Panel->setFrameShape(QFrame::NoFrame);
    Panel->setGeometry(left, top, width, kRows * kRowHeight + 2);
    // The column lies over the blank foot of its station's picture, below
    // the valve base.
    Panel->setProperty("Stacked", true);
    for (int k = 1; k <= kRows + 1; ++k) {
        auto *line = new QFrame(Panel);
        line->setObjectName(QStringLiteral("Shap%1_%2").arg(n).arg(k));
        line->setFrameShape(QFrame::HLine);
        Shapes << line;
    }
    ShapeRight = new QFrame(Panel);
    ShapeRight->setObjectName(QStringLiteral("ShapRight_%1").arg(n));
    ShapeRight->setFrameShape(QFrame::VLine);
    ShapeRight->setVisible(rightShape);
    // The list's rules cross at its right edge.
    ShapeRight->setProperty("Stacked", true);

    TUnitManager *units = GolbalCtrl ? GolbalCtrl->UnitManager.get() : nullptr;
    const TXMLLan *lan = GolbalCtrl ? GolbalCtrl->XMLLan.get() : nullptr;
    // The rows' controls follow the panel in its form's order of components:
    // the panel's place is looked up once, not a walk over the form for
    // each button (a screen of ten stations has a hundred of them).
    const int panelPlace = ComponentIndex(Panel->window(), Panel);
    for (int k = 0; k < kRows; ++k) {
        auto *edit = new QLineEdit(Panel);
        edit->setObjectName(QStringLiteral("Edt%1_%2").arg(n).arg(k + 1));
        edit->setAlignment(Qt::AlignRight);
        edit->setReadOnly(true);
        edit->setEnabled(false);
        // disabled so that it takes no focus, yet readable
        edit->setStyleSheet(QStringLiteral("QLineEdit:disabled { color: black; }"));
        edit->setFocusPolicy(Qt::NoFocus);
        Edits[std::size_t(k)] = edit;
        auto *button = new TSpeedButtonEx(Panel);
        button->setObjectName(QStringLiteral("Btn%1_%2").arg(n).arg(k + 1));
        button->setAutoRaise(true);
        Buttons[std::size_t(k)] = button;
        if (units)
            units->BindOutputButton(kParas[std::size_t(k)], edit, lan, button,
                                    panelPlace < 0 ? -1 : panelPlace + 1 + ComponentIndex(Panel, button));
        QObject::connect(button, &QToolButton::clicked, button, [button] { UnitButtonClick(button); });
    }
    SetWidth(width);
}

void TListPanel::SetWidth(int width)
{
    Panel->resize(width, kRows * kRowHeight + 2);
    for (qsizetype k = 0; k < Shapes.size(); ++k)
        Shapes[k]->setGeometry(0, int(k) * kRowHeight, width, 1);
    ShapeRight->setGeometry(width - 1, 0, 1, kRows * kRowHeight + 1);
    // The values are short, the units ("dm3/min(ANR)") long.
    const int box = width * 7 / 20;
    for (int k = 0; k < kRows; ++k) {
        Edits[std::size_t(k)]->setGeometry(4, k * kRowHeight + 3, box, kRowHeight - 6);
        Buttons[std::size_t(k)]->setGeometry(box + 6, k * kRowHeight + 3, width - box - 10, kRowHeight - 6);
    }
}

TListPanel::~TListPanel() { delete Panel; }

void TListPanel::SetValue(int row, double base)
{
    if (row < 0 || row >= kRows)
        return;
    TSpeedButtonEx *b = Buttons[std::size_t(row)];
    b->CurNum = base;
    TUnitManager *units = GolbalCtrl ? GolbalCtrl->UnitManager.get() : nullptr;
    const TSinglePop *pop = units ? units->CurrentUnit(b) : nullptr;
    Edits[std::size_t(row)]->setText(pop ? units->FormatValue(*pop, base) : FloatToStr(base));
}

void TListPanel::SetRightShape(bool on) { ShapeRight->setVisible(on); }

void TListPanel::UnitButtonClick(TSpeedButtonEx *button)
{
    TGolbalCtrl *ctrl = GolbalCtrl;
    if (!ctrl || !ctrl->UnitManager || !(ctrl->UnitFreedom || ctrl->DefaultSchemeID == 0))
        return;
    try {
        ctrl->UnitManager->NextUnit(button, ctrl->XMLLan.get());
    } catch (...) {
        // A unit that cannot be shown leaves the button as it was.
    }
}

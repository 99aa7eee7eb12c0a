/*
 * Shows a form that asks for a scheme name and a memo and closes as accepted only when both are
 * filled in. The constructor builds the widgets and lets the language table replace their English
 * texts; OK checks for empty fields first and then asks the caller's NameTaken. Afterwards the
 * caller finds the outcome in Accepted and the entered texts in the two line edits.
 */
#include "UUnitAdd.h"
#include "UGolbalCtrl.h"
#include "UMessageText.h"
#include "UXMLLan.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TFrmUnitAdd::TFrmUnitAdd(QWidget *parent) : TFrmShell(parent)
{
    setObjectName(QStringLiteral("FrmUnitAdd"));
    resize(400, 190);

    labTitle = makeTitleLabel("labTitle", QStringLiteral("Unit scheme"), 300);

    labSchemeName = new QLabel(QStringLiteral("Scheme name:"), panClient);
    labSchemeName->setObjectName(QStringLiteral("labSchemeName"));
    labMemo = new QLabel(QStringLiteral("Memo:"), panClient);
    labMemo->setObjectName(QStringLiteral("labMemo"));
    EdiSchemeName = new QLineEdit(panClient);
    EdiSchemeName->setObjectName(QStringLiteral("EdiSchemeName"));
    EdiSchemeName->setMaxLength(50);
    EdiMemo = new QLineEdit(panClient);
    EdiMemo->setObjectName(QStringLiteral("EdiMemo"));
    EdiMemo->setMaxLength(255);
    labSchemeName->setBuddy(EdiSchemeName);
    labMemo->setBuddy(EdiMemo);
    btnOk = new QPushButton(QStringLiteral("OK"), panClient);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setAutoDefault(false);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), panClient);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    connect(btnOk, &QPushButton::clicked, this, &TFrmUnitAdd::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TFrmUnitAdd::btnCancelClick);

    auto *grid = new QGridLayout(panClient);
    grid->setContentsMargins(14, 14, 14, 10);
    grid->addWidget(labSchemeName, 0, 0);
    grid->addWidget(EdiSchemeName, 0, 1);
    grid->addWidget(labMemo, 1, 0);
    grid->addWidget(EdiMemo, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    grid->addLayout(buttons, 2, 0, 1, 2);

    // Comes last, when the labels and buttons exist under their object names. Without the global
    // control or its language table the English texts above stay.
    if (GolbalCtrl) {
        if (GolbalCtrl->XMLLan)
            GolbalCtrl->XMLLan->ApplyFormTexts(this, PopupMenu1, HintHandler());
        GolbalCtrl->ClearHelpContext();
    }
}

void TFrmUnitAdd::btnOkClick()
{
    const QString name = EdiSchemeName->text().trimmed();
    // A text of blanks only counts as empty. With both fields empty the focus goes to the name.
    if (name.isEmpty() || EdiMemo->text().trimmed().isEmpty()) {
        ShowMessageKey(QStringLiteral("MSG0020"), mtWarning, mbOKOnly);
        (name.isEmpty() ? EdiSchemeName : EdiMemo)->setFocus();
        return;
    }
    // Without a NameTaken function no name is refused as a duplicate.
    if (NameTaken && NameTaken(EdiSchemeName->text())) {
        ShowMessageKey(QStringLiteral("MSGSCHEMEEXISTS"), mtWarning, mbOKOnly);
        EdiSchemeName->setFocus();
        EdiSchemeName->selectAll();
        return;
    }
    // Set before accept(), whose signals can already lead a listener to read it.
    Accepted = true;
    accept();
}

void TFrmUnitAdd::btnCancelClick()
{
    Accepted = false;
    reject();
}

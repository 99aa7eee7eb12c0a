/*
 * Asks for an area on a small dialog and stores the answer. The constructor creates the widgets
 * with tags but no texts; the first showing fills the texts by tag and builds the list from them.
 * OK writes the chosen index to the settings file and the global state, then accepts.
 */
#include "u_frmFirstSet.h"
#include "UComponentUnit.h"
#include "UGolbalCtrl.h"
#include "UIniFile.h"
#include "UXMLLan.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

TfrmFirstSet::TfrmFirstSet(QWidget *parent) : TFrmShell(parent)
{
    setObjectName(QStringLiteral("frmFirstSet"));
    resize(420, 200);

    labTitle = makeTitleLabel("labTitle", QString(), 330);
    SetTag(labTitle, 801);

    labNote = new QLabel(panClient);
    labNote->setObjectName(QStringLiteral("labNote"));
    SetTag(labNote, 803);
    labNote->setWordWrap(true);
    labArea = new QLabel(panClient);
    labArea->setObjectName(QStringLiteral("labArea"));
    SetTag(labArea, 802);
    cbArea = new QComboBox(panClient);
    cbArea->setObjectName(QStringLiteral("cbArea"));
    labArea->setBuddy(cbArea);
    cbArea->setMinimumWidth(200);
    btnOk = new QPushButton(panClient);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    SetTag(btnOk, 804);
    btnOk->setAutoDefault(false);
    btnOk->setMinimumWidth(100);
    // These labels are never shown: they carry tags 805 to 808 so that the combo box entries get
    // translated like other texts. Their order fixes the index that is saved.
    for (int i = 0; i < 4; ++i) {
        auto *l = new QLabel(panClient);
        l->setObjectName(QStringLiteral("labcboAreaString%1").arg(i));
        SetTag(l, 805 + i);
        l->hide();
        m_areaLabels.append(l);
    }
    connect(btnOk, &QPushButton::clicked, this, &TfrmFirstSet::btnOkClick);

    auto *grid = new QGridLayout(panClient);
    grid->setContentsMargins(14, 12, 14, 10);
    grid->addWidget(labNote, 0, 0, 1, 2);
    grid->addWidget(labArea, 1, 0);
    grid->addWidget(cbArea, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    grid->addLayout(buttons, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);
}

void TfrmFirstSet::showEvent(QShowEvent *event)
{
    // Filling again on a later showing would reset the user's choice.
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
    TFrmShell::showEvent(event);
}

void TfrmFirstSet::FormShow()
{
    // Must come before the list is filled, which copies the label texts as they are at that
    // moment.
    if (GolbalCtrl && GolbalCtrl->XMLLan)
        GolbalCtrl->XMLLan->ApplyTaggedTexts(this, PopupMenu1, HintHandler());
    cbArea->clear();
    for (QLabel *l : m_areaLabels)
        cbArea->addItem(l->text());
    const QString language = GolbalCtrl ? GolbalCtrl->Language : QString();
    const bool asia = language == QLatin1String("Japanese") || language == QLatin1String("Chinese") ||
                      language == QLatin1String("Korean");
    // Preselects the first entry for the three languages above and the second otherwise, also when
    // no language is known.
    cbArea->setCurrentIndex(asia ? 0 : 1);
}

void TfrmFirstSet::btnOkClick()
{
    const int area = cbArea->currentIndex();
    if (area < 0)
        return;
    const QString file = GolbalCtrl ? GolbalCtrl->SettingsFile() : QString();
    // A file name can only come from an existing GolbalCtrl, so the assignments below need no null
    // test. Without one the dialog closes and nothing is stored.
    if (!file.isEmpty()) {
        TIniFile ini(file, false);
        ini.WriteInteger(QStringLiteral("DefaultUnit"), QStringLiteral("AreaProduct"), area);
        ini.WriteInteger(QStringLiteral("System"), QStringLiteral("StartNum"), 1);
        ini.UpdateFile();
        GolbalCtrl->StartNum = 1;
        GolbalCtrl->AreaProduct = area;
    }
    accept();
}

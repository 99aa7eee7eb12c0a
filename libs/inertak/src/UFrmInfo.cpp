/*
 * Builds a modal box with three wrapped texts and two buttons and notes which button closed it.
 * Both handlers set Confirmed and close, so the caller runs exec and then reads the flag, not the
 * dialog result.
 */
#include "UFrmInfo.h"

#include "UBaseClass.h"
#include "UComponentUnit.h"
#include "UXMLLan.h"

#include <QLabel>
#include <QVBoxLayout>

TFrmInfo::TFrmInfo(TBaseClass *settings, const std::function<void(QObject *)> &hint, QWidget *parent)
    : TFrmShell(parent)
{
    setObjectName(QStringLiteral("FrmInfo"));
    setModal(true);
    auto *v = new QVBoxLayout(panClient);
    v->setContentsMargins(16, 12, 16, 10);
    for (QLabel **l : {&Label1, &Label2, &Label3}) {
        *l = new QLabel(panClient);
        (*l)->setWordWrap(true);
        v->addWidget(*l);
    }
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2->setObjectName(QStringLiteral("Label2"));
    Label3->setObjectName(QStringLiteral("Label3"));
    v->addStretch(1);
    auto *row = new QHBoxLayout;
    BtnOk = new TSkinButton(panClient);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnReturn = new TSkinButton(panClient);
    BtnReturn->setObjectName(QStringLiteral("BtnReturn"));
    row->addStretch(1);
    for (TSkinButton *b : {BtnOk, BtnReturn}) {
        b->SetSkinButtonStyle(sbsBtn);
        b->setFixedSize(112, 28);
        row->addWidget(b);
    }
    v->addLayout(row);
    connect(BtnOk, &TSkinButton::clicked, this, &TFrmInfo::BtnOkClick);
    connect(BtnReturn, &TSkinButton::clicked, this, &TFrmInfo::BtnReturnClick);
    // Without settings or a language object the three labels stay empty.
    if (settings && settings->XMLLan)
        settings->XMLLan->ApplyFormTexts(this, nullptr, hint);
    resize(487, 285);
}

void TFrmInfo::BtnOkClick()
{
    Confirmed = true;
    close();
}

// The editor keeps one box and shows it again, so the flag is written here too instead of keeping
// an earlier answer.
void TFrmInfo::BtnReturnClick()
{
    Confirmed = false;
    close();
}

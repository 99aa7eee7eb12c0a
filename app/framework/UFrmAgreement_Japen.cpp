/*
 * Builds a window that shows the picture "Japanese.bmp" from the program's Language folder in a
 * scrolling area, with a print and a close button below. The constructor does the work: it makes
 * the widgets, loads the picture and takes the font from "System.ini". Printing hands the stored
 * picture and CutRow to PreviewAgreement, which the agreement itself shares.
 */
#include "UFrmAgreement_Japen.h"
#include "UAppPaths.h"
#include "UComponentUnit.h"
#include "UFrmAgreement.h"
#include "UIniFile.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

TFrmAgreement_Japen::TFrmAgreement_Japen(QWidget *parent) : TFrmShell(parent)
{
    setObjectName(QStringLiteral("FrmAgreement_Japen"));
    resize(660, 600);

    labTitle1 = makeTitleLabel("labTitle1", QString(), 520);

    sbxAgree = AgreementPictureArea(panClient, imgAgree);

    skbPrint1 = AgreementButton(panClient, "skbPrint1", QStringLiteral("Print"));
    skbClose = AgreementButton(panClient, "skbClose", QStringLiteral("Close"));
    connect(skbPrint1, &TSkinButton::clicked, this, &TFrmAgreement_Japen::skbPrint1Click);
    connect(skbClose, &TSkinButton::clicked, this, &TFrmAgreement_Japen::skbCloseClick);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(skbPrint1);
    buttons->addStretch();
    buttons->addWidget(skbClose);
    auto *layout = new QVBoxLayout(panClient);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(sbxAgree, 1);
    layout->addLayout(buttons);

    // The result of load is not tested. Without the file m_picture stays null, the label shows
    // nothing and the print preview has nothing to do.
    m_picture.load(ExeDir() + QStringLiteral("Language/Japanese.bmp"));
    imgAgree->setPixmap(QPixmap::fromImage(m_picture));
    imgAgree->adjustSize();

    // Font of the language the program starts in; captions stay.
    TIniFile ini(ExeDir() + QStringLiteral("System.ini"), false);
    const QString language =
        ini.ReadString(QStringLiteral("System"), QStringLiteral("DefaultLanguage"), QStringLiteral("English"));
    // The section read here is named after the language itself; an empty face keeps the default
    // font.
    const QString face = ini.ReadString(language, QStringLiteral("FontName"), QString());
    if (!face.isEmpty()) {
        QFont f = font();
        f.setFamily(face);
        setFont(f);
        for (QWidget *w : {static_cast<QWidget *>(labTitle1), static_cast<QWidget *>(skbPrint1),
                           static_cast<QWidget *>(skbClose)})
            w->setFont(f);
    }
}

int TFrmAgreement_Japen::CutRow(const QImage &picture)
{
    // A height of 1,500 gives 1,025; 900 gives 900, which is the picture's own height and so means
    // one page.
    return picture.height() > 1025 ? 1025 : picture.height();
}

void TFrmAgreement_Japen::skbPrint1Click()
{
    PreviewAgreement(m_picture, CutRow);
}

void TFrmAgreement_Japen::skbCloseClick()
{
    close();
}

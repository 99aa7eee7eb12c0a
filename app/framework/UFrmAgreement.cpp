/*
 * Shows the licence agreement as a picture in the chosen language and takes the user's decision.
 * The constructor does the preparation in order: it builds the widgets with English texts, settles
 * the language from the settings file, loads that language's picture and then replaces the texts
 * by object name. The language name ties this together, being the installed flag's key, the text
 * section and the picture's file name at once. The buttons then either close the dialog with the
 * decision stored, or open the Japanese viewer or the print preview.
 */
#include "UFrmAgreement.h"
#include "UAppPaths.h"
#include "UCommonFunUnit.h"
#include "UComponentUnit.h"
#include "UFrmAgreement_Japen.h"
#include "UFrmPrintAgree.h"
#include "UIniFile.h"
#include "UUpdateFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QTextStream>
#include <QVBoxLayout>

namespace {

// These spellings are keys, "Russia" included: changing one breaks its link to the settings and to
// the picture file.
const QStringList &languageNames()
{
    static const QStringList names = {
        QStringLiteral("English"), QStringLiteral("Japanese"), QStringLiteral("Chinese"),
        QStringLiteral("German"), QStringLiteral("Italian"), QStringLiteral("Korean"),
        QStringLiteral("French"), QStringLiteral("Spanish"), QStringLiteral("Portuguese"),
        QStringLiteral("Russia"), QStringLiteral("ChineseTraditional")};
    return names;
}

// Compares whole Windows language ids, not just their primary language: 1031 gives German, while
// 2055, the Swiss German id, falls to English.
QString languageOfLcid(int lcid)
{
    switch (lcid) {
    case 1028: return QStringLiteral("ChineseTraditional");
    case 1031: return QStringLiteral("German");
    case 1033: return QStringLiteral("English");
    case 1034: return QStringLiteral("Spanish");
    case 1036: return QStringLiteral("French");
    case 1040: return QStringLiteral("Italian");
    case 1041: return QStringLiteral("Japanese");
    case 1042: return QStringLiteral("Korean");
    case 1049: return QStringLiteral("Russia");
    case 2052: return QStringLiteral("Chinese");
    case 2070: return QStringLiteral("Portuguese");
    default: return QStringLiteral("English");
    }
}

// These labels are never shown. They hold message texts, and their object names let applyIniTexts
// translate them like visible labels.
QLabel *hiddenLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    l->hide();
    return l;
}

} // namespace

// Settles the language and stores it if it changed. A language file named in the settings comes
// first; without a usable one, the current language stays if it is English or both known and
// installed, otherwise English is taken.
QString ChooseAgreementLanguage(TIniFile &ini, const QString &current)
{
    const QString sys = QStringLiteral("System");
    auto installed = [&](const QString &name) { return ini.ReadInteger(sys, name, 0) == 1; };
    QString chosen = current;
    const QString path = ini.ReadString(sys, QStringLiteral("InstallLanPath"), QString());
    const int startNum = ini.ReadInteger(sys, QStringLiteral("StartNum"), 0);
    // Followed (and deleted) only inside the program folder, where the
    // settings file lies: a downloaded settings file may name any path.
    if (!path.isEmpty() && QFile::exists(path) && IsInsideFolder(QFileInfo(ini.FileName()).absolutePath(), path)) {
        QString first;
        {
            // The inner block closes the file before it is removed, since Windows refuses to
            // delete an open one.
            QFile f(path);
            if (f.open(QIODevice::ReadOnly | QIODevice::Text)) {
                QTextStream in(&f);
                first = in.readLine().trimmed();
            }
        }
        // Removed even when its content goes unused below, so it can influence one start at most.
        QFile::remove(path);
        if (startNum == 0) {
            bool ok = false;
            const int lcid = first.toInt(&ok);
            // With "1031" in the file, German is chosen if its flag is 1, otherwise English. Text
            // that is no number leaves the current language.
            if (ok) {
                const QString name = languageOfLcid(lcid);
                chosen = installed(name) ? name : QStringLiteral("English");
            }
        }
    } else if (!(current == QLatin1String("English") ||
                 (languageNames().contains(current) && installed(current)))) {
        chosen = QStringLiteral("English");
    }
    if (chosen != current)
        ini.WriteString(sys, QStringLiteral("DefaultLanguage"), chosen);
    return chosen;
}

// Looks upwards from row 1025 for a completely white row, so that a page break there cuts through
// no text. If row 1025 holds print and 1019 is the first white one above it, the result is 1019.
// Without any white row, or with an empty picture, it is 1025.
int AgreementCutRow(const QImage &picture)
{
    // Gives exactly three bytes per pixel, so a row is white when all its bytes are 255.
    const QImage img = picture.convertToFormat(QImage::Format_RGB888);
    for (int row = 1025; row >= 0; --row) {
        // Skips rows below a shorter picture: with a height of 800 the search really starts at row
        // 799.
        if (row >= img.height())
            continue;
        bool white = true;
        const uchar *line = img.constScanLine(row);
        // Counts width times three instead of the stored line length, because a line may end in
        // padding bytes that are no pixels.
        for (int x = 0; x < img.width() * 3 && white; ++x)
            white = line[x] == 255;
        if (white)
            return row;
    }
    return 1025;
}

TSkinButton *AgreementButton(QWidget *parent, const char *name, const QString &caption)
{
    auto *b = new TSkinButton(parent);
    // The object name is also the key under which applyIniTexts looks up the caption.
    b->setObjectName(QLatin1String(name));
    b->SetSkinButtonStyle(sbsBtn);
    b->SetCaption(caption);
    b->setFixedSize(150, 30);
    return b;
}

QScrollArea *AgreementPictureArea(QWidget *parent, QLabel *&image)
{
    auto *area = new QScrollArea(parent);
    area->setObjectName(QStringLiteral("sbxAgree"));
    area->setAlignment(Qt::AlignCenter);
    area->setBackgroundRole(QPalette::Base);
    // Created without a parent because setWidget hands it over to the scroll area, which then
    // deletes it. The caller only borrows the pointer.
    image = new QLabel;
    image->setObjectName(QStringLiteral("imgAgree"));
    area->setWidget(image);
    return area;
}

void PreviewAgreement(const QImage &picture, int (*cutRow)(const QImage &))
{
    // A picture that failed to load has nothing to print, so no preview opens.
    if (picture.isNull())
        return;
    TFrmPrintAgree report;
    // The rule for the cut is passed in as a function, which lets a picture with another layout
    // bring its own.
    report.SetPicture(picture, cutRow(picture));
    report.Preview();
}

TFrmAgreement::TFrmAgreement(QWidget *parent) : TFrmShell(parent)
{
    setObjectName(QStringLiteral("FrmAgreement"));
    resize(660, 600);

    labTitle = makeTitleLabel("labTitle", QStringLiteral("End-user licence agreement"), 520);

    sbxAgree = AgreementPictureArea(panClient, imgAgree);

    // The English texts here remain in use for any entry the settings file lacks.
    Message1 = hiddenLabel(panClient, "Message1", QStringLiteral("Show this agreement again at the next start?"));
    Message2 = hiddenLabel(panClient, "Message2", QStringLiteral("Choose Show to see it every time."));
    Confirme = hiddenLabel(panClient, "Confirme", QStringLiteral("Confirm"));
    Display = hiddenLabel(panClient, "Display", QStringLiteral("Show"));
    UnDisplay = hiddenLabel(panClient, "UnDisplay", QStringLiteral("Do not show"));

    skbJapen = AgreementButton(panClient, "skbJapen", QStringLiteral("Japanese"));
    skbPrint = AgreementButton(panClient, "skbPrint", QStringLiteral("Print"));
    skbAgree = AgreementButton(panClient, "skbAgree", QStringLiteral("I agree"));
    skbUnAgree = AgreementButton(panClient, "skbUnAgree", QStringLiteral("I do not agree"));
    connect(skbAgree, &TSkinButton::clicked, this, &TFrmAgreement::skbAgreeClick);
    connect(skbUnAgree, &TSkinButton::clicked, this, &TFrmAgreement::skbUnAgreeClick);
    connect(skbJapen, &TSkinButton::clicked, this, &TFrmAgreement::skbJapenClick);
    connect(skbPrint, &TSkinButton::clicked, this, &TFrmAgreement::PrintClick);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(skbJapen);
    buttons->addWidget(skbPrint);
    buttons->addStretch();
    buttons->addWidget(skbAgree);
    buttons->addWidget(skbUnAgree);
    auto *layout = new QVBoxLayout(panClient);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addWidget(sbxAgree, 1);
    layout->addLayout(buttons);

    // Language, fonts and texts from the settings file.
    m_exeDir = ExeDir();
    TIniFile ini(m_exeDir + QStringLiteral("System.ini"));
    m_language = ini.ReadString(QStringLiteral("System"), QStringLiteral("DefaultLanguage"), QStringLiteral("English"));
    // May also write the settings file, so the language must be settled before the picture and the
    // texts that depend on it.
    m_language = ChooseAgreementLanguage(ini, m_language);
    skbJapen->setVisible(m_language != QLatin1String("Japanese"));
    // For German this loads Language/German.bmp. If that fails the picture is null: the area stays
    // blank and printing does nothing.
    m_picture.load(m_exeDir + QStringLiteral("Language/") + m_language + QStringLiteral(".bmp"));
    imgAgree->setPixmap(QPixmap::fromImage(m_picture));
    // The scroll area does not resize its label, so the label must take the picture's size itself
    // or it would be cut off.
    imgAgree->adjustSize();
    applyIniTexts(ini);
}

// Each lookup passes the present text as the default, so a missing entry changes nothing. The
// widgets must already exist and carry their object names.
void TFrmAgreement::applyIniTexts(TIniFile &ini)
{
    const QString section = m_language;
    QFont f = font();
    const QString face = ini.ReadString(section, QStringLiteral("FontName"), QString());
    if (!face.isEmpty())
        f.setFamily(face);
    setFont(f);
    labTitle->setText(ini.ReadString(section, QStringLiteral("labTitle"), labTitle->text()));
    // Kept for the Japanese viewer, as this dialog has no close button of its own to hold it.
    m_closeCaption = ini.ReadString(section, QStringLiteral("skbClose"), QString());
    for (QLabel *l : findChildren<QLabel *>()) {
        // The picture label must be left out because setting a text on a QLabel drops its pixmap.
        // The title was given its text above, and labels lying directly on the top and bottom
        // panels keep theirs.
        if (l == labTitle || l->parentWidget() == panTop || l->parentWidget() == panDown || l == imgAgree)
            continue;
        l->setFont(f);
        l->setText(ini.ReadString(section, l->objectName(), l->text()));
    }
    for (TSkinButton *b : {skbAgree, skbUnAgree, skbPrint, skbJapen}) {
        b->setFont(f);
        b->SetCaption(ini.ReadString(section, b->objectName(), b->Caption()));
    }
}

// Asks whether the agreement should appear again before closing. The answer affects only that: the
// agreement counts as accepted either way.
void TFrmAgreement::skbAgreeClick()
{
    const QString text = Message1->text() + QStringLiteral("\r\n") + Message2->text();
    // The captions go in the order of the Yes and No buttons, so Yes means show again. With the
    // English texts this is "Show;Do not show;;".
    const QString captions = Display->text() + QLatin1Char(';') + UnDisplay->text() + QStringLiteral(";;");
    const int answer = LocalizedMessageDlg(text, Confirme->text(), mtInformation, mbYesNo, captions);
    // Any result other than Yes lands here, not just a click on No.
    if (answer != mrYes)
        ClearDisplayAgree();
    // Set before the dialog closes, so the value is in place when control returns to the caller.
    m_agreed = true;
    accept();
}

void TFrmAgreement::skbUnAgreeClick()
{
    m_agreed = false;
    reject();
}

void TFrmAgreement::skbJapenClick()
{
    TFrmAgreement_Japen viewer(this);
    // The viewer borrows the title and captions already translated here. An empty close caption is
    // not passed on, so that the viewer's own stays.
    viewer.labTitle1->setText(labTitle->text());
    viewer.skbPrint1->SetCaption(skbPrint->Caption());
    if (!m_closeCaption.isEmpty())
        viewer.skbClose->SetCaption(m_closeCaption);
    viewer.exec();
}

void TFrmAgreement::PrintClick()
{
    // Prints the picture loaded for the screen, so the preview is in the same language.
    PreviewAgreement(m_picture, AgreementCutRow);
}

#pragma once
// The end-user agreement shown before anything else at start-up. It runs
// before the controller exists: language, fonts and texts come straight from
// "System.ini" of the program folder.
#include "UFrmShell.h"

#include <QImage>
#include <QString>

class QLabel;
class QScrollArea;
class TIniFile;
class TSkinButton;

// The start language as the agreement chooses it from the installer's
// language file ([System] InstallLanPath, read and deleted) and the installed
// flags of [System] (a missing flag counts as not installed). A changed
// choice is written to [System] DefaultLanguage. Errors end the choice and
// keep the language.
QString ChooseAgreementLanguage(TIniFile &ini, const QString &current);

// The row at which the agreement picture is cut for printing: from row 1,025
// upwards the first row that is entirely white (rows outside the picture are
// not white); 1,025 when no row is. A cut at or beyond the picture's height
// means the picture goes whole onto one page.
int AgreementCutRow(const QImage &picture);

// Parts shared by the agreement and its Japanese viewer: a command button
// (150 x 30), the scrolling area of the picture (image gets the label that
// shows it), and the print preview of the picture cut where cutRow says
// (nothing without a picture).
TSkinButton *AgreementButton(QWidget *parent, const char *name, const QString &caption);
QScrollArea *AgreementPictureArea(QWidget *parent, QLabel *&image);
void PreviewAgreement(const QImage &picture, int (*cutRow)(const QImage &));

class TFrmAgreement : public TFrmShell
{
    Q_OBJECT
public:
    explicit TFrmAgreement(QWidget *parent = nullptr);

    // Set only by Agree.
    bool Agreed() const { return m_agreed; }
    QString LanguageName() const { return m_language; }
    QImage Picture() const { return m_picture; }

    QLabel *labTitle = nullptr;
    QScrollArea *sbxAgree = nullptr;
    QLabel *imgAgree = nullptr;
    QLabel *Message1 = nullptr;
    QLabel *Message2 = nullptr;
    QLabel *Confirme = nullptr;
    QLabel *Display = nullptr;
    QLabel *UnDisplay = nullptr;
    TSkinButton *skbAgree = nullptr;
    TSkinButton *skbUnAgree = nullptr;
    TSkinButton *skbPrint = nullptr;
    TSkinButton *skbJapen = nullptr;

    void skbAgreeClick();
    void skbUnAgreeClick();
    void skbJapenClick();
    void PrintClick();

private:
    void applyIniTexts(TIniFile &ini);

    QString m_exeDir;
    QString m_language;
    QString m_closeCaption;
    QImage m_picture;
    bool m_agreed = false;
};

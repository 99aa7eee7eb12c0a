#pragma once
// A viewer of the agreement in Japanese, opened from the agreement in every
// other language.
#include "UFrmShell.h"

#include <QImage>

class QLabel;
class QScrollArea;
class TSkinButton;

class TFrmAgreement_Japen : public TFrmShell
{
    Q_OBJECT
public:
    explicit TFrmAgreement_Japen(QWidget *parent = nullptr);

    QLabel *labTitle1 = nullptr;
    QScrollArea *sbxAgree = nullptr;
    QLabel *imgAgree = nullptr;
    TSkinButton *skbPrint1 = nullptr;
    TSkinButton *skbClose = nullptr;

    QImage Picture() const { return m_picture; }
    // A picture taller than 1,025 rows is cut there; a shorter one prints whole.
    static int CutRow(const QImage &picture);

    void skbPrint1Click();
    void skbCloseClick();

private:
    QImage m_picture;
};

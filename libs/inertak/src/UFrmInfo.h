/*
 * Declares a modal question box whose answer stays in Confirmed, false at first, for the caller to
 * read once exec has returned.
 */
#pragma once
// The confirmation box of the editor's Cancel.
#include "UInertakShell.h"

class QLabel;
class TBaseClass;
class TSkinButton;

class TFrmInfo : public TFrmShell
{
    Q_OBJECT
public:
    TFrmInfo(TBaseClass *settings, const std::function<void(QObject *)> &hint, QWidget *parent);

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label3 = nullptr;
    TSkinButton *BtnOk = nullptr;
    TSkinButton *BtnReturn = nullptr;
    bool Confirmed = false;

    void BtnOkClick();
    void BtnReturnClick();
};

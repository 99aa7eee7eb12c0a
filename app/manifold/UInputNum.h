#pragma once
// The station-count dialog: asks for a number of stations (manifold) or
// cylinders (branch). From the main window's New it also makes the screen.

#include "UFrmShell.h"

#include <QSpinBox>

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

// A spin box that lets any two digits be typed (the dialog corrects them
// while typing) and no other character.
class TSpinEdit : public QSpinBox
{
    Q_OBJECT
public:
    explicit TSpinEdit(QWidget *parent = nullptr);
    QLineEdit *Edit() const { return lineEdit(); }

protected:
    QValidator::State validate(QString &input, int &pos) const override;
    int valueFromText(const QString &text) const override;
    void keyPressEvent(QKeyEvent *event) override;
};

class TFrmInputNum : public TFrmShell
{
    Q_OBJECT
public:
    explicit TFrmInputNum(QWidget *parent = nullptr);
    ~TFrmInputNum() override;

    QLabel *labTitle = nullptr;
    QLabel *labTitle1 = nullptr;
    QLabel *LblInput = nullptr;
    QLabel *LblInput1 = nullptr;
    TSpinEdit *speNum = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnCancel = nullptr;

    // OK makes the manifold screen (main window's New) rather than only
    // answering the number.
    bool CreateScreenOnOk = true;
    // 1: the branch's texts (cylinders); otherwise the manifold's.
    int TextVariant = 0;
    // Makes the screen for a station count; set by the manifold module.
    static std::function<void(int stationCount)> ScreenFactory;

    void SetLimits(int minimum, int maximum, int value);

    void speNumChange();
    void speNumExit();
    void BtnOkClick();

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The one station-count dialog of the program, while it exists.
extern TFrmInputNum *FrmInputNum;

#pragma once
// The piston-area dialog of the shock absorber screen: tube bore and rod
// size give the area, stored with both sizes in ShockRec on OK.
#include "UFrmShell.h"

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class TSpeedButtonEx;

class TFrmAbsConInput_Ver2 : public TFrmShell
{
    Q_OBJECT
public:
    explicit TFrmAbsConInput_Ver2(QWidget *parent = nullptr);
    ~TFrmAbsConInput_Ver2() override;

    // Set by the caller. Mode 1: piston area (the only mode offered).
    int Mode = 1;
    QString CylinderCode;
    bool PushLeft = true;
    QString InitialValue;

    QLabel *labTitle = nullptr;
    QFrame *panAbsPosition = nullptr;
    QLabel *labAbsTube = nullptr;
    QComboBox *cboAbsTube = nullptr;
    TSpeedButtonEx *sbAbsTube = nullptr;
    QLabel *labAbsRod = nullptr;
    QComboBox *cboAbsRod = nullptr;
    TSpeedButtonEx *sbAbsRod = nullptr;
    QFrame *panCalc = nullptr;
    QLabel *labAbsPosition = nullptr;
    QLabel *labAbsResult = nullptr;
    QPushButton *btnCalc = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

    void FormShow();
    void btnCalcClick();
    void btnOkClick();
    // Tube and rod from their boxes as base values; false (after the
    // message) when a box holds no number.
    bool ReadSizes(double &tube, double &rod);
    void StoreConditions(double tube, double rod);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void arrange();
    bool m_shown = false;
};

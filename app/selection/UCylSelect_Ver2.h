#pragma once
// The cylinder type dialog of the shock absorber screen: one of the six
// cylinder circuit codes with its three names and symbol, and the direction.
#include "UFrmShell.h"

#include <QStringList>

class QLabel;
class QPushButton;
class QRadioButton;
class QTableWidget;

class TFrmCylSelect_Ver2 : public TFrmShell
{
    Q_OBJECT
public:
    explicit TFrmCylSelect_Ver2(QWidget *parent = nullptr);
    ~TFrmCylSelect_Ver2() override;

    QStringList CodeList;
    QString CylinderCode;   // in and out
    bool Accepted = false;

    QLabel *labTitle = nullptr;
    QTableWidget *sgCylinder = nullptr;
    QLabel *labCyl1 = nullptr;
    QLabel *labCyl2 = nullptr;
    QLabel *labCyl3 = nullptr;
    QLabel *imaCylinder = nullptr;
    QRadioButton *rbPushL = nullptr;
    QRadioButton *rbPushR = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

    void FillCylinderGrid();
    void sgCylinderSelectCell(int row);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void fitGrid();
    bool m_filling = false;
    bool m_shown = false;
};

#pragma once
// The cushion check of one cylinder on the circuit screens' result pages:
// the cushion styles and work mountings the catalogue row offers, the "Calc.
// Starts" button, the energy absorption against the allowable energy with
// their unit buttons, and the verdict with its hint. Both circuit screens
// (manifold, branch) place one and feed it the cylinder's figures.
//
// Use: PrepareOptions(cylinderId) when the cylinder changes, then
// Calculate(inputs); Clear() empties the result. The host binds btnCalc's
// clicked signal to its own handler (which calls Calculate).
#include "UCushionCheck.h"

#include <QFrame>
#include <QString>

#include <array>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QRadioButton;
class TSpeedButtonEx;

// What the check needs of the cylinder and its last simulation.
struct TCushionInputs
{
    QString CylinderCode;        // "C01" ... "C06"
    QString Series;              // SelectCylSeries: the series decides whether a check is offered
    int CylinderId = 0;          // M_CYLINDER row
    double LoadMass = 0;         // kg
    double Angle = 0;            // degrees
    bool Push = true;
    double LoadForce = 0;        // N
    double Friction = 0;
    double Pressure = 0;         // supply pressure, MPa gauge
    double Stroke = 0;           // mm
    double EndSpeed = 0;         // stroke-end speed of the simulation
    TCushionPressure EndPressure;  // stroke-end gauge pressure of the simulation
};

class TCushionPage : public QFrame
{
    Q_OBJECT
public:
    explicit TCushionPage(QWidget *parent);

    QPlainTextEdit *memCushionHint = nullptr;
    QGroupBox *GpbCushionStyle = nullptr;
    std::array<QRadioButton *, 6> RbCushion{};  // RbCushion1 .. RbCushion6, Tags 0 .. 5
    QGroupBox *GpbWorkStyle = nullptr;
    QRadioButton *RbTable = nullptr;  // Tag 1
    QRadioButton *RbPlate = nullptr;  // Tag 0
    QPushButton *btnCalc = nullptr;
    QLabel *LblEnergy = nullptr;
    QLineEdit *EdtEnergy = nullptr;
    TSpeedButtonEx *SbEnergy = nullptr;
    QLabel *LblAllowable = nullptr;
    QLineEdit *EdtAllowable = nullptr;
    TSpeedButtonEx *SbAllowable = nullptr;
    QLabel *LblOutInfo1 = nullptr;
    QLabel *LblOutInfo2 = nullptr;

    // The chosen style (SHC_CALCSEL, 0 to 5) and mounting (SHC_SETCTG: 1
    // table, 0 end plate, -1 none). SetChoice restores them (design files).
    int CalcSel() const { return m_calcSel; }
    int SetCtg() const { return m_setCtg; }
    void SetChoice(int calcSel, int setCtg);

    // Texts from the language file (form "CushionPage") and the hint text.
    void ApplyTexts();
    // Offers the styles and mountings of the cylinder row and checks the
    // first offered style; false when the row cannot be read (choices kept).
    bool PrepareOptions(int cylinderId);
    // Runs the check; false when the series admits no check (result left
    // as it was) or the cylinder's row cannot be read (result emptied).
    bool Calculate(const TCushionInputs &in);
    // Shows energy and allowable energy (J) and the verdict.
    void ShowResult(double energy, double allowable);
    void Clear();
    // The last verdict: the energy reaches the allowable energy as shown.
    bool OutOfRange() const { return m_outOfRange; }

private:
    void styleClicked();
    void mountClicked();

    int m_calcSel = 0;
    int m_setCtg = -1;
    bool m_outOfRange = false;
    QString m_cushion5, m_cushion50;
};

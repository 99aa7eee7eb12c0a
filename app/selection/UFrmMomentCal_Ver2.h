#pragma once
// The moment input dialog of the shock absorber screen: the user picks a
// load shape from the catalogue (MomentMst), enters the load mass and the
// dimensions the shape needs, and the dialog computes its moment of inertia.
//
// The caller creates it once and keeps it. Before each Execute it hands over
// its load mass (SetLoadMass); after an accepted dialog it reads the values
// below and the load mass from sbLoadMass / cboLoadMass.
#include "UClientDataSet.h"
#include "UFrmShell.h"
#include "UMomentCalc.h"

#include <QList>
#include <array>
#include <cstdint>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableWidget;
class TSpeedButtonEx;

class TFrmMomentCal_Ver2 : public TFrmShell
{
    Q_OBJECT
public:
    explicit TFrmMomentCal_Ver2(QWidget *parent = nullptr);
    ~TFrmMomentCal_Ver2() override;

    QLabel *labTitle = nullptr;
    QLabel *Label1 = nullptr;
    QTableWidget *sgClass = nullptr;
    QLabel *Label2 = nullptr;
    QTableWidget *sgCase = nullptr;
    QLabel *imaMoment = nullptr;
    QLabel *labClass = nullptr;
    QLabel *dbtCase = nullptr;
    QPlainTextEdit *memMonet = nullptr;
    QLabel *labLoadMass = nullptr;
    QComboBox *cboLoadMass = nullptr;
    TSpeedButtonEx *sbLoadMass = nullptr;
    // The dimension rows, in the order of TMomentInput.
    QFrame *panMomentL = nullptr, *panMomentH = nullptr, *panMomentB = nullptr,
           *panMomentD1 = nullptr, *panMomentD2 = nullptr, *panMomentR = nullptr,
           *panMomentAlp = nullptr, *panMomentC = nullptr, *panMomentD = nullptr;
    QLabel *labMomentL = nullptr, *labMomentH = nullptr, *labMomentB = nullptr,
           *labMomentD1 = nullptr, *labMomentD2 = nullptr, *labMomentR = nullptr,
           *labMomentAlp = nullptr, *labMomentC = nullptr, *labMomentD = nullptr;
    QComboBox *cboMomentL = nullptr, *cboMomentH = nullptr, *cboMomentB = nullptr,
              *cboMomentD1 = nullptr, *cboMomentD2 = nullptr, *cboMomentR = nullptr,
              *cboMomentAlp = nullptr, *cboMomentC = nullptr, *cboMomentD = nullptr;
    TSpeedButtonEx *sbMomentL = nullptr, *sbMomentH = nullptr, *sbMomentB = nullptr,
                   *sbMomentD1 = nullptr, *sbMomentD2 = nullptr, *sbMomentR = nullptr,
                   *sbMomentAlp = nullptr, *sbMomentC = nullptr, *sbMomentD = nullptr;
    QLabel *Label6 = nullptr;
    QLineEdit *ediMomentVal = nullptr;
    TSpeedButtonEx *sbMomentVal = nullptr;
    QPushButton *btnMomentCalc = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

    TClientDataSet GetCaseClientDS;   // the cases of the shown class
    TClientDataSet GetPicClientDS;    // the shown case with its picture

    // The dialog's values: lengths in m, alp in degrees, Moment in kg m2.
    std::int32_t CaseCode = 0;
    double LoadMass = 0;
    double L = 0, h = 0, b = 0, d1 = 0, d2 = 0, r = 0, alp = 0, c = 0, D = 0;
    double Moment = 0;
    bool Accepted = false;
    QList<int> ClassIds;      // CtgId per sgClass row
    QList<int> CaseIds;       // Moment_Id per sgCase row
    QList<int> CaseSortNos;   // UserSort_No per sgCase row

    // The grid rows of the last accepted dialog, kept for the program's run:
    // the dialog reopens there. The stand-alone shock screen sets both to 0.
    static int LastClassRow;
    static int LastCaseRow;

    // The caller's load mass: its unit (position and caption), base value
    // and text.
    void SetLoadMass(int itemIndex, const QString &caption, double baseValue, const QString &text);
    // Shows the dialog modally; answers Accepted.
    bool Execute();

    // The row of a dimension, its input and unit button.
    QFrame *InputPanel(TMomentInput i) const { return m_panels[i]; }
    QComboBox *InputBox(TMomentInput i) const { return m_boxes[i]; }
    TSpeedButtonEx *InputButton(TMomentInput i) const { return m_buttons[i]; }

    void FormShow();
    void sgClassSelectCell(int row);
    void sgCaseSelectCell(int row);
    // Reads the inputs and shows the moment; false (and 0 shown) when the
    // dimensions are refused.
    bool Calculate();
    void btnMomentCalcClick();
    void btnOkClick();
    void btnCancelClick();
    void sbLoadMassClick(TSpeedButtonEx *button);
    void cboMomentLExit(QComboBox *box);
    void cboLoadMassChange(QComboBox *box);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void bindUnits();
    void loadClasses();
    void loadCases(int classRow);
    void showCase(int caseRow);
    void showInputs(int caseCode);
    void showMoment(double value);

    std::array<QFrame *, MomentInputCount> m_panels{};
    std::array<QLabel *, MomentInputCount> m_labels{};
    std::array<QComboBox *, MomentInputCount> m_boxes{};
    std::array<TSpeedButtonEx *, MomentInputCount> m_buttons{};
};

// The dialog while it exists (the report of the shock screen reads it).
extern TFrmMomentCal_Ver2 *FrmMomentCal_Ver2;

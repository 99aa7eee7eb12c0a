#pragma once
// The rotary actuator selection screen: type and series, the load and the
// working conditions, the judged candidates with their explanations, print
// and the ".Rotd" design files. The inertia-moment library is bound for the
// screen's lifetime.
#include "UCalcGate.h"
#include "UPrintSource.h"
#include "URotateComm.h"

#include <QLibrary>
#include <QPointer>
#include <QWidget>

#include <functional>

struct TDesignNumberRules;

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QRadioButton;
class QStackedWidget;
class QTableWidget;
class QToolButton;
class TIniFile;
class TSkinButton;
class TSpeedButtonEx;
struct TDesignFileUi;

// One input of the input page: its panel, caption, box and unit button.
struct TRotaryInput
{
    QFrame *Panel = nullptr;
    QLabel *Caption = nullptr;
    QComboBox *Combo = nullptr;
    TSpeedButtonEx *Unit = nullptr;
    int ParaId = 0;
    QString Name;   // the name the file keys use ("RotateAngle")
};

class TFrmRotateSelect : public QWidget, public TPrintSource
{
    Q_OBJECT
public:
    explicit TFrmRotateSelect(QWidget *parent = nullptr);
    ~TFrmRotateSelect() override;

    // ------------------------------------------------------ page "Corcuit config"
    QStackedWidget *NbRotateSelect = nullptr;
    QRadioButton *rb3 = nullptr, *rb4 = nullptr;
    QCheckBox *chk1 = nullptr, *chk2 = nullptr, *chk3 = nullptr;
    QTableWidget *sgCylinder = nullptr, *sgSpeedCon = nullptr, *sgQuick = nullptr;
    QLabel *imaCircuitConfiguration = nullptr;
    QPlainTextEdit *mmo1 = nullptr;
    TSkinButton *sbCirNext = nullptr, *sbCirCancel = nullptr;
    QLabel *lbl17 = nullptr, *lbl18 = nullptr, *lbl19 = nullptr, *lbl20 = nullptr;

    // ----------------------------------------------------------- page "Input"
    QFrame *panLoadType = nullptr, *PanFullRotTimeTitle = nullptr, *PanTitle_Second = nullptr;
    QRadioButton *rbRock = nullptr, *rbFrictionAndRot = nullptr;
    TRotaryInput RotateAngle, StrokeTime, Supply, Ambient, InstallAngle, InertiaMoment, TitleLoadmass, DisLa, DisLb,
        PartAngle, Distance, Force, MotionMass, TitleFriction, Safe, Tor, SafeArea;
    QFrame *Panel152 = nullptr, *Panel25 = nullptr, *Panel1111 = nullptr, *PanLoadTitle = nullptr, *Panel30 = nullptr,
           *Panel31 = nullptr, *Panel28 = nullptr, *Panel5 = nullptr, *Panel32 = nullptr, *panelTorque = nullptr,
           *panCharInput = nullptr;
    QLabel *Label49 = nullptr, *Label50 = nullptr, *labConsistent = nullptr;
    QRadioButton *RadioButton1 = nullptr, *RadioButton2 = nullptr, *RadioButton3 = nullptr;
    QRadioButton *RadioButton4 = nullptr, *RadioButton5 = nullptr;
    QRadioButton *rbConsistent = nullptr, *rbInconsistent = nullptr;
    QRadioButton *RadioButton6 = nullptr, *RadioButton7 = nullptr;
    QToolButton *sbCharInertiaMoment = nullptr, *sbDelete = nullptr;
    QLabel *imaLoadType = nullptr, *imaAnglePosition = nullptr, *imaPartAngle = nullptr;
    QPlainTextEdit *Memo1 = nullptr;
    QLabel *Label102 = nullptr, *Label103 = nullptr, *Label104 = nullptr, *Label105 = nullptr;
    QLabel *Label106 = nullptr, *Label107 = nullptr, *Label108 = nullptr, *Label109 = nullptr, *Label110 = nullptr;
    QLabel *labTraslate1 = nullptr;
    TSkinButton *sbConReturn = nullptr, *sbConSelectNext = nullptr, *sbCalConCancle = nullptr,
                *sbCalConNext = nullptr, *sbCalCon1Cancle = nullptr;
    QProgressBar *pbInPut = nullptr;
    QLineEdit *ediCylinder = nullptr, *ediSolenoid = nullptr, *ediManifold = nullptr, *ediSilencer = nullptr,
              *ediPipingR = nullptr, *ediPipingL = nullptr, *ediQuick = nullptr, *ediSpeedConR = nullptr,
              *ediSpeedConL = nullptr;

    // ---------------------------------------------------- page "SelectionCyl"
    QLineEdit *redtSpeed = nullptr, *redtEV1 = nullptr, *redtFsa = nullptr, *redtFsb = nullptr, *redtFr = nullptr,
              *redtM = nullptr, *redtRTR_CTR = nullptr, *redtSupplyPress = nullptr, *redtInertiaMoment = nullptr,
              *redtRotateAngle = nullptr, *redtRotateTime = nullptr, *redtAmbient = nullptr, *RichEdit1 = nullptr;
    QLabel *labSpeed = nullptr, *labEV1 = nullptr, *labFsa = nullptr, *labFsb = nullptr, *labFr = nullptr,
           *labM = nullptr, *labRTR_CTR = nullptr, *labSupplyPress = nullptr, *labInertiaMomentDisp = nullptr,
           *labRotateAngleDisp = nullptr, *labRotateTimeDisp = nullptr, *labAmbientDisp = nullptr,
           *labSuggest = nullptr;
    QLabel *sbSupply_disp = nullptr, *sbInertiaMoment_disp = nullptr, *sbRotateAngle_disp = nullptr,
           *sbStrokeTime_disp = nullptr, *sbAmbient_disp = nullptr, *SpeedButtonEx2 = nullptr, *labSpeedUnit = nullptr;
    // The result unit buttons: boxes and grid columns.
    TSpeedButtonEx *SpeedButtonEx20 = nullptr, *SpeedButtonEx13 = nullptr, *SpeedButtonEx14 = nullptr,
                   *SpeedButtonEx12 = nullptr, *SpeedButtonEx1 = nullptr, *SpeedButtonEx21 = nullptr,
                   *SpeedButtonEx11 = nullptr, *SpeedButtonEx9 = nullptr, *SpeedButtonEx10 = nullptr,
                   *SpeedButtonEx7 = nullptr, *SpeedButtonEx22 = nullptr, *SpeedButtonEx28 = nullptr;
    QLabel *SpeedButtonEx6 = nullptr, *SpeedButtonEx23 = nullptr;
    QTableWidget *sgCylSelect = nullptr;
    QFrame *pnl1 = nullptr;
    QRadioButton *rbCushionUse = nullptr, *rbCushionNoUse = nullptr, *rbLeaderUse = nullptr, *rbLeaderNoUse = nullptr;
    QLabel *labLeader = nullptr;
    QToolButton *sbDetail_Judge = nullptr, *sbDetail = nullptr, *sbEnergy = nullptr, *SpeedButton1 = nullptr;
    TSkinButton *sbSaveSecond = nullptr, *sbAbsPrint = nullptr, *sbCylReturn = nullptr, *SbCylinderCancel = nullptr;
    // The mark and comment texts (codes 0..13) and the explanation hints.
    QLabel *lblMark[14] = {};
    QLabel *LabExpHint1 = nullptr, *LabExpHint2 = nullptr, *LabExpHint3 = nullptr, *LabExpHint4 = nullptr;

    QLibrary MomentLibrary;
    // Empties the library's list (its editor with it); every screen starts
    // with none and leaves none behind.
    void FreeMomentList();

    // ----------------------------------------------------------- operations
    void FillSeriesList();
    void ShowSeriesPicture();
    void ArrangeInputPanels();
    int RotaryPanelVisible(int rule) const;
    void ShowLoadExplanation();
    void CollectRotaryInput();
    double GetRotaryInputValue(const TRotaryInput &input) const;
    void ShowRotaryCalcValues();
    void FillRotaryResult();
    QString JudgeCodeText(int code) const;
    // The second text of a result cell (the report's group captions) and
    // the hidden catalogue value of columns 5 to 8.
    QString SecondText(int row, int col) const;
    bool RunSelection();
    bool SaveRotaryFile();
    bool OpenRotaryFile();
    // The numbers an opened case must keep to, from the bound unit buttons.
    TDesignNumberRules CaseNumberRules() const;
    // The check of the case's records against the boxes, asked right before
    // every calculation.
    TCaseGate CaseGate();
    QStringList BuildRotaryRecordText();
    void RestoreRotaryInputs(const TIniFile &ini);
    bool ReadOpenedCase(TIniFile &ini);
    QList<TRotaryInput *> Inputs();

    // ------------------------------------------------------------- handlers
    void rb3Click();
    void chk1Click();
    void chk2Click();
    void chk3Click();
    void sgCylinderSelectCell(int row);
    void sgSpeedConSelectCell(int row);
    void sgQuickSelectCell(int row);
    void sbCirNextClick();
    void sbConReturnClick();
    void sbConSelectNextClick();
    void sbCylReturnClick();
    void rbRockClick(QRadioButton *sender);
    void RadioButton5Click(QRadioButton *sender);
    void rbInconsistentClick(QRadioButton *sender);
    void RadioButton6Click();
    void cboInstallAngleChange();
    void cboRotateAngleChange();
    void cboRotateAngleExit();
    void sbCharInertiaMomentClick();
    void sbDeleteClick();
    void rbCushionNoUseClick(QRadioButton *sender);
    void CycleResultUnit(TSpeedButtonEx *button);
    void sgCylSelectSelectCell(int row);
    void sbDetail_JudgeClick();
    void sbDetailClick();
    void sbEnergyClick();
    void SpeedButton1Click();
    void sbAbsPrintClick();
    void sbSaveSecondClick();

    // ---------------------------------------------------------------- print
    int PrintKind() const override { return 5; }
    QWidget *PrintWindow() override { return this; }
    QChartView *PrintChart(const QString &) override { return nullptr; }
    void FillReport(TReport &report, const TPrintEntries &entries) override;

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void fitColumns();
    void fitColumnsTo(int room);
    // The unit buttons and labels above the grid with their columns.
    QList<std::pair<QWidget *, int>> columnUnits() const;
    void placeColumnUnits();
    QWidget *buildCircuitPage();
    QWidget *buildInputPage();
    QWidget *buildResultPage();
    void bindUnits();
    void setGridActive(QTableWidget *grid, bool active);
    void showExplain(int mode);
    void setRow(QTableWidget *grid, int row);
    void showPicture(QLabel *image, const QString &file);

    bool m_filling = false;
    bool m_fitting = false;
    int m_shownRow = 0;
    int m_driveRow = 0, m_speedRow = 0, m_seriesRow = 0;
    bool m_driveOn = false, m_speedOn = false, m_seriesOn = false;
    int m_loadType = 2;
    bool m_friction = false;
    bool m_consistent = true;
    double m_installAngle = 0;
};

// The screen while it exists (the print filler and the report read it).
extern QPointer<TFrmRotateSelect> FrmRotateSelect;
// The file dialogs of the screen's Save and History (tests answer them).
extern std::function<TDesignFileUi(QWidget *)> RotaryDesignFileUi;

// Makes the screen the main window's category 1 (New and History) and its
// report the print kind 5.
void RegisterRotaryScreen();

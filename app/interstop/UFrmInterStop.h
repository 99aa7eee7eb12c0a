#pragma once
// The special-function circuits screen: one cylinder in an intermediate-stop,
// different-pressure or component-composition circuit. Type page, circuit
// configuration, conditions and models, calculation, result page with the
// cushion and condensation checks, shock absorber hand-over, design files.
#include "UCalcGate.h"
#include "UCalcService.h"
#include "UCommUnit.h"
#include "UDesignFile.h"
#include "UShockCalc.h"
#include "UWizRec.h"

#include <QBuffer>
#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QChartView;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QRadioButton;
class QScrollArea;
class QStackedWidget;
class QTableWidget;
class QToolButton;
class TIniFile;
class TSkinButton;
class TSpeedButtonEx;
class CTOLMView;
class CTOLMView1;

class TFrmInterStop : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmInterStop(QWidget *parent = nullptr);
    ~TFrmInterStop() override;

    enum TPage { pgSelectType = 0, pgConfig = 1, pgConditions = 2, pgResult = 3, pgShock = 4 };

    // ------------------------------------------------------------ state
    std::array<int, 8> JointStyles{};
    TCalcResultRec CalcResult;
    int CylinderRow = 0, SpeedControllerRow = 0, QuickExhaustRow = 0, RegulatorRow = 0, ValveRow = 0;
    QString ValvePictureName;
    int CushionStyle = 0;
    int WorkMounting = 1;
    CTOLMView *TolmObject = nullptr;
    // The cylinder calculation of the pressure and composition circuits.
    std::unique_ptr<TCylinderCalcWorkspace> Tolm1Workspace;
    TCylinderCalcResult Tolm1Result;
    TStopCalcResult StopResult;
    // The design file's parameter set when it is this record's case.
    std::shared_ptr<const TTolm1Data> StoredTolm1;
    QStringList CylinderCodes, SpeedControllerCodes, QuickExhaustCodes, RegulatorCodes, ValveCodes;
    struct
    {
        int SpeedRow = 0;
        QString SpeedText;
        int QuickRow = 0;
        QString QuickText2, QuickText3;
    } LastSelection;
    TShockConditionRec ShockConditions;
    bool PickBothPipings = false, PickBothSpeedControllers = false;
    struct
    {
        QString Cylinder, Valve, Quick, SpeedController, Regulator;
    } CircuitCodes;
    bool ForceInputSetup = false;
    int CircuitType = 0;
    TWizRec WizRec{};
    QBuffer TrendStream;
    double EndVelocity = 0;
    // The dump of the last local calculation of this screen ("[Tolm1]" and
    // its key lines); empty when there is none. A saved case carries it.
    QStringList LastDump;

    // ------------------------------------------------------------ pages
    QStackedWidget *nbInterStop = nullptr;
    // Page 0
    QLabel *ImgIntermedia = nullptr, *ImgDifferent = nullptr, *ImgComponent = nullptr;
    QLabel *LabIntermedia = nullptr, *LabDifferent = nullptr, *LabComponent = nullptr;
    QRadioButton *RbIntermedia = nullptr, *RbDifferent = nullptr, *RbComponent = nullptr;
    QPlainTextEdit *RedComment_SelectType = nullptr;
    TSkinButton *BtnNext_SelectType = nullptr, *BtnCancel_SelectType = nullptr;
    // Page 1
    QTableWidget *sgCylinder = nullptr, *sgSpeedCon = nullptr, *sgQuick = nullptr, *sgReducedPre = nullptr,
                 *sgSolenoid = nullptr;
    QComboBox *cboSolenoid = nullptr;
    TSkinButton *sbReverse = nullptr;
    QFrame *PlQuick = nullptr, *PlReduced = nullptr;
    QLabel *LblRegulatorValueType = nullptr, *LblRegulatorValueType1 = nullptr;
    QLabel *ImaCircuit_Page1 = nullptr, *ImaCircuit_Page2 = nullptr, *ImaCircuit_Page3 = nullptr;
    QLabel *LblCylinderName_Show[3]{}, *LblSpeedName2_Show = nullptr, *LblSolenoidType_Show = nullptr,
           *LblSolenoidPostion_Show = nullptr, *LblQuickName_Show[3]{}, *LblReducedName_Show[2]{};
    QLabel *LblReduced_Show = nullptr, *LblReduced_Show1 = nullptr, *LblQuick_Show = nullptr;
    // The summary beside the circuit picture, top to bottom; a long name wraps
    // and moves the lines below it down.
    QList<QLabel *> SummaryColumn;
    QLabel *LblSummary_Page2 = nullptr;
    TSkinButton *BtnReturn_Page1 = nullptr, *BtnNext_Page1 = nullptr, *BtnCancel_Page1 = nullptr;
    // Page 2
    QComboBox *CmbStorke_Input = nullptr, *CmbSupplyPressure_Input = nullptr, *CmbAmbientTemp_Input = nullptr,
              *CmbLoadMass_Input = nullptr, *CmbLoadForce_Input = nullptr, *CmbMontingAngle_Input = nullptr,
              *CmbAppLoadFac_Input = nullptr, *CmbFrictionFactor_Input = nullptr,
              *CmbFrictionFactorVal_Input = nullptr, *CmbInterStartPos_Input = nullptr,
              *CmbInterSensor_Input = nullptr, *CmbPressure_Input = nullptr, *CmbCondRight_Input = nullptr,
              *CmbCondLeft_Input = nullptr, *CmbCriticalRight_Input = nullptr, *CmbCriticalLeft_Input = nullptr,
              *CmbPipingRLength = nullptr, *CmbPipingLLength = nullptr, *cboOpeningSilencer = nullptr,
              *cboOpeningSpeedConR = nullptr, *cboOpeningSpeedConL = nullptr, *cboOpeningQuick = nullptr;
    TSpeedButtonEx *BtnStorke_Input = nullptr, *BtnSupplyPressure_Input = nullptr, *BtnAmbientTemp_Input = nullptr,
                   *BtnLoadMass_Input = nullptr, *BtnLoadForce_Input = nullptr, *BtnMontingAngle_Input = nullptr,
                   *BtnFrictionFactorVal_Input = nullptr, *BtnInterStartPos_Input = nullptr,
                   *BtnInterSensor_Input = nullptr, *BtnPressure_Input = nullptr, *BtnCondRight_Input = nullptr,
                   *BtnCondLeft_Input = nullptr, *BtnCriticalRight_Input = nullptr,
                   *BtnCriticalLeft_Input = nullptr, *BtnPipingRLength = nullptr, *BtnPipingLLength = nullptr,
                   *sbOpeningSilencer = nullptr, *sbOpeningSpeedConR = nullptr, *sbOpeningSpeedConL = nullptr,
                   *sbOpeningQuick = nullptr;
    QRadioButton *rbPushL_Input = nullptr, *rbPushR_Input = nullptr;
    QRadioButton *RbInterStop_Input = nullptr, *RbBackward_Input = nullptr, *RbInterTotal_Input = nullptr;
    QFrame *PlInterStop_Input = nullptr, *PlPressure_Input = nullptr, *PlComposition_Input = nullptr;
    QLabel *LblLoadForce_Input = nullptr, *LblLoadForce_Input1 = nullptr, *LblWeight = nullptr,
           *LblSettingAngle = nullptr, *imaAngle = nullptr, *imaFriction = nullptr;
    QLineEdit *EdtCylinder = nullptr, *EdtSolenoid = nullptr, *EdtManifold = nullptr, *EdtSilencer = nullptr,
              *EdtPipingR = nullptr, *EdtPipingL = nullptr, *EdtQuick = nullptr, *EdtSpeedConR = nullptr,
              *EdtSpeedConL = nullptr;
    QToolButton *BtnCylinder = nullptr, *BtnSolenoid = nullptr, *BtnManifold = nullptr, *BtnSilencer = nullptr,
                *BtnPipingR = nullptr, *BtnPipingL = nullptr, *BtnQuick = nullptr, *BtnSpeedConR = nullptr,
                *BtnSpeedConL = nullptr;
    TSkinButton *BtnReturn_Page2 = nullptr, *BtnCalc_Page2 = nullptr, *BtnCancel_Page2 = nullptr;
    QProgressBar *pbInPut = nullptr;
    // Page 3
    QLineEdit *EdtFullStrokeRes = nullptr, *EdtStartRes = nullptr, *EdtForceRes = nullptr, *EdtMeanRes = nullptr,
              *EdtMaxRes = nullptr, *EdtVelocityRes = nullptr, *EdtAcceRes = nullptr, *EdtPressureRes = nullptr,
              *EdtAirRes = nullptr, *EdtRequiredRes = nullptr, *EdtOverrun = nullptr, *EdtRebounding = nullptr,
              *EdtPosition = nullptr, *EdtPressureright = nullptr, *EdtPressureleft = nullptr,
              *EdtAdvised = nullptr, *EdtOverrun2 = nullptr, *EdtEnergy = nullptr, *EdtAllowable = nullptr;
    TSpeedButtonEx *BtnFullStrokeRes = nullptr, *BtnStartRes = nullptr, *BtnForceRes = nullptr,
                   *BtnMeanRes = nullptr, *BtnMaxRes = nullptr, *BtnVelocityRes = nullptr, *BtnAcceRes = nullptr,
                   *BtnPressureRes = nullptr, *BtnAirRes = nullptr, *BtnRequiredRes = nullptr,
                   *BtnOverrun = nullptr, *BtnRebounding = nullptr, *BtnPosition = nullptr,
                   *BtnPressureright = nullptr, *BtnPressureleft = nullptr, *BtnAdvised = nullptr,
                   *BtnOverrun2 = nullptr, *BtnEnergy = nullptr, *BtnAllowable = nullptr;
    QFrame *panSysChara = nullptr, *panMove = nullptr, *panFull = nullptr, *PlInterStop_Disp = nullptr,
           *PlPressure_Disp = nullptr, *PlComposition_Disp = nullptr, *PlQuick_Disp = nullptr, *Panel135 = nullptr,
           *panCushionRes = nullptr, *panCondesationRes = nullptr, *PlRes = nullptr;
    QLineEdit *EdtStroke_Disp = nullptr, *EdtSupply_Disp = nullptr, *EdtLoadMass_Disp = nullptr,
              *EdtPressure_Disp = nullptr, *EdtStartPos_Disp = nullptr, *EdtSensorTime_Disp = nullptr,
              *EdtMoving_Disp = nullptr;
    // The "Input value" panel: each value in its own unit button's unit.
    QLineEdit *EdtAmbient_Disp = nullptr, *EdtLoadFroce_Disp = nullptr, *EdtMontingAngle_Disp = nullptr,
              *EdtPipingLengthR_Disp = nullptr, *EdtPipingLengthL_Disp = nullptr,
              *EdtSpeedOpeningR_Disp = nullptr, *EdtSpeedOpeningL_Disp = nullptr,
              *EdtQuickOpenging_Disp = nullptr, *EdtSilencerOpening_Disp = nullptr,
              *EdtFrictionType_Disp = nullptr, *EdtFrictionFactor_Disp = nullptr, *ediFactorRes1 = nullptr,
              *EdtConductanceRight_DIsp = nullptr, *EdtConductanceLeft_DIsp = nullptr,
              *EdtCriticalRight_Disp = nullptr, *EdtCriticalLeft_Disp = nullptr;
    TSpeedButtonEx *BtnStroke_Disp = nullptr, *BtnSupply_Disp = nullptr, *BtnAmbient_Disp = nullptr,
                   *BtnLoadMass_Disp = nullptr, *BtnLoadFroce_Disp = nullptr, *BtnMontingAngle_Disp = nullptr,
                   *BtnStartPos_Disp = nullptr, *BtnSensorTime_Disp = nullptr, *BtnPressure_Disp = nullptr,
                   *BtnPipingLengthR_Disp = nullptr, *BtnPipingLengthL_Disp = nullptr,
                   *BtnSpeedOpeningR_Disp = nullptr, *BtnSpeedOpeningL_Disp = nullptr,
                   *BtnQuickOpenging_Disp = nullptr, *BtnSilencerOpening_Disp = nullptr,
                   *BtnConductanceRight_DIsp = nullptr, *BtnConductanceLeft_DIsp = nullptr;
    QLabel *LblLoadFroce_Disp = nullptr;
    QScrollArea *sbSelResult = nullptr;
    // The parts list's columns, head first: part, model, quantity, fitting
    // 1, quantity, fitting 2, quantity.
    std::array<QList<QWidget *>, 7> PartColumns;
    QLineEdit *ediResSelCyl = nullptr, *ediResSelSol = nullptr, *ediResSelMan = nullptr, *ediResSelSil = nullptr,
              *ediResSelQuick = nullptr, *ediResSelFlow1 = nullptr, *ediResSelFlow2 = nullptr,
              *ediResSelPip = nullptr, *ediResSelPip1 = nullptr, *ediShockRes = nullptr, *ediABSNum = nullptr;
    QLineEdit *ediSelCylNum = nullptr, *ediSelSolNum = nullptr, *ediSelManNum = nullptr, *ediSelSilNum = nullptr,
              *ediSelQuickNum1 = nullptr, *ediSelFlowNum1 = nullptr, *ediSelFlowNum2 = nullptr,
              *ediSelPipNum = nullptr, *ediSelPipNum1 = nullptr;
    // The fitting columns of the parts list: two fittings and their quantities per part.
    QLineEdit *ediResSelCylJoin1 = nullptr, *ediResSelCylJoin2 = nullptr, *ediSelCylJoinNum1 = nullptr,
              *ediSelCylJoinNum2 = nullptr, *ediResSelSolJoin1 = nullptr, *ediResSelSolJoin2 = nullptr,
              *ediSelSolJoinNum1 = nullptr, *ediSelSolJoinNum2 = nullptr, *ediResSelManJoin1 = nullptr,
              *ediResSelManJoin2 = nullptr, *ediSelManJoinNum1 = nullptr, *ediSelManJoinNum2 = nullptr,
              *ediResSelSilJoin1 = nullptr, *ediResSelSilJoin2 = nullptr, *ediSelSilJoinNum1 = nullptr,
              *ediSelSilJoinNum2 = nullptr, *ediResSelQuickJoin1 = nullptr, *ediResSelQuickJoin2 = nullptr,
              *ediSelQuickJoinNum1 = nullptr, *ediSelQuickJoinNum2 = nullptr, *ediResSelFlowJoin1 = nullptr,
              *ediResSelFlowJoin2 = nullptr, *ediResSelFlowJoin3 = nullptr, *ediResSelFlowJoin4 = nullptr,
              *ediSelFlowJoinNum1 = nullptr, *ediSelFlowJoinNum2 = nullptr, *ediSelFlowJoinNum3 = nullptr,
              *ediSelFlowJoinNum4 = nullptr, *ediResSelPipJoin1 = nullptr, *ediResSelPipJoin2 = nullptr;
    QChartView *ChartTop = nullptr, *ChartDown = nullptr;
    TSkinButton *TabInput = nullptr, *TabCushion = nullptr, *TabCondensation = nullptr;
    QStackedWidget *nbResultInput = nullptr;
    QRadioButton *RbCushion[6]{};
    QRadioButton *RbTable = nullptr, *RbPlate = nullptr;
    TSkinButton *BtnCalc = nullptr;
    QLabel *LblOutInfo1 = nullptr, *LblOutInfo2 = nullptr;
    QRadioButton *RbHumType[4]{};
    QComboBox *cboAbsolute = nullptr, *cboRelative = nullptr, *cboAtmospheric = nullptr, *cboPressureDew = nullptr,
              *cboPressure = nullptr;
    TSpeedButtonEx *sbAbsolute = nullptr, *sbRelative = nullptr, *sbAtmospheric = nullptr, *sbPressureDew = nullptr,
                   *sbPressure = nullptr;
    QFrame *panAbsolute = nullptr, *panRelative = nullptr, *panAtmospheric = nullptr, *panPressureDew = nullptr,
           *panPressure = nullptr;
    TSkinButton *btnConCal = nullptr;
    QLineEdit *ediConCalRes = nullptr;
    QLabel *panCon = nullptr;
    QPlainTextEdit *memCondensation = nullptr;
    QPlainTextEdit *memCushionHint = nullptr, *memConHint = nullptr;
    QLabel *labCushion5 = nullptr, *labCushion50 = nullptr;
    TSkinButton *BtnReturn_Page3 = nullptr, *BtnCancel_Page3 = nullptr, *BtnPrint_Page3 = nullptr,
                *BtnSave_Page3 = nullptr, *BtnToShock_Page3 = nullptr;
    QProgressBar *pbToShock = nullptr;
    // Page 4
    QWidget *PanShockABS = nullptr;

    // ------------------------------------------------------------ frame
    void ShowTypePage();
    void SelectCircuitType(int type);
    void HighlightCircuitType();
    // The circuit a type picture shows, chosen by its click or its keys.
    void ChooseCircuitPicture(QLabel *pic);
    void BtnNext_SelectTypeClick();
    void BtnReturn_Page1Click();
    void BtnNext_Page1Click();
    void ShowTypeLabels();
    void nbInterStopPageChanged();
    void TabInputClick();
    void TabCushionClick();
    void TabCondensationClick();
    void ClearCushionResult();

    // ------------------------------------------------------------ configuration
    void FillCylinderGrid();
    void FillSpeedControllerGrid();
    void FillQuickExhaustGrid();
    void FillRegulatorGrid();
    void FillValveGrid();
    QString GetValveCode() const;
    void ShowCircuitSummary();
    void StackSummaryColumn();
    void CopySummaryToConditionPage();
    void ShowConditionsCircuit(const QPixmap &drawn);
    void fitConditionsPage();
    void CommitCircuitStructure();
    void ShowInputsByComponents();
    void ReadOptionalInputs();
    void SelectGridRow(QTableWidget *grid, int row);
    void sgCylinderSelectCell(int row);
    void sgSpeedConSelectCell(int row);
    void sgQuickSelectCell(int row);
    void sgReducedPreSelectCell(int row);
    void sgSolenoidSelectCell(int row);
    void sbReverseClick();
    void DrawSpecialCircuit();
    // The symbols of the picture with their places, for the drawing and its tests.
    QList<QPair<QString, QPoint>> CircuitSymbols() const;

    // ------------------------------------------------------------ conditions
    void ArrangeConditionPanels();
    void BindUnits();
    void ResetInputUnits();
    void InputChange(QComboBox *combo);
    void CmbStorke_InputChange();
    void cboMontingChange();
    void CmbFrictionFactor_InputChange();
    void CmbAppLoadFac_InputChange();
    void UnitButtonClick(TSpeedButtonEx *button);
    void CmbPressure_InputExit(QComboBox *combo);
    void CmbInterStartPos_InputExit();
    bool ValidateModelInputs();
    void SetInputEnabled(QWidget *control, bool enabled, bool clear);

    // ------------------------------------------------------------ models
    void BtnCylinderClick(QToolButton *button);
    // What the picker gave back for a kind (0 cylinder .. 8 speed controller L).
    void ApplyPickedModel(int kind, int id, const QString &name, int style, double silencerArea, int openSwitch);

    // ------------------------------------------------------------ calculation
    void BtnCalc_Page2Click();
    void CreateCalcObject();
    void FreeCalcObject();
    void ResetCalcRecord();
    void BuildCalcInput();
    bool RunIntermediateStopCalc();
    bool RunPressureCompositionCalc();
    void CompleteTubeData();
    bool IsTubeClassTwo(int tubeId) const;
    // Local runs only; answers the library's code.
    // Both passes of the cylinder calculation through the service (the
    // stored set when there is one); throws when a fill fails.
    int RunTolm1Passes();

    // ------------------------------------------------------------ results
    void ShowIntermediateStopResults();
    void ShowSystemCharacteristics();
    // The ten stroke values into the result boxes.
    void ShowStrokeValues(const TStrokeValues &stroke);
    void ShowResultCharts();
    void ShowCheckResults();
    void ShowInputValues();
    void ShowPartsList();
    // Each column of the parts list as wide as its head and its widest text.
    void FitPartsList();
    void ArrangeResultPanels();
    void ShowValue(TSpeedButtonEx *button, QLineEdit *edit, const TQuantity &q);
    // mode 1: the part before the first ","; mode 2: the part after it.
    static QString SplitFittingText(const QString &text, int mode);
    void SetupCushionOptions();
    void BtnCalcClick();
    void btnConCalClick();
    void RbHumTypeClick(int type);
    void ShowCondensationHint();
    void SetPrintSaveEnabled(bool enabled);

    // ------------------------------------------------------------ hand-over
    void FillShockConditions();
    void BtnToShock_Page3Click();
    void ReturnFromShockScreen();

    // ------------------------------------------------------------ files
    QStringList BuildInterStopSaveText() const;
    bool BtnSave_Page3Click();
    // The result report (print kind 0).
    void BtnPrint_Page3Click();
    // The one open of a case, from History and from the screen alike.
    bool OpenInterStopFile();
    // The numbers an opened case must keep to, from the unit buttons (bound
    // first when the screen has not bound them yet).
    TDesignNumberRules CaseNumberRules();
    // The check of the case's records against the boxes, asked right before
    // every calculation.
    TCaseGate CaseGate();
    // The reading of an opened file (the work copy); false for a file that
    // cannot be opened (message shown by the caller).
    bool ReadInterStopFile(TIniFile &ini);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void buildTypePage(QWidget *page);
    void buildConfigPage(QWidget *page);
    void buildConditionsPage(QWidget *page);
    void buildResultPage(QWidget *page);
    QList<QPair<QComboBox *, TSpeedButtonEx *>> inputPairs() const;
    QList<TSpeedButtonEx *> resultButtons() const;
    void resetAfterFailedOpen();
    void setPage(int page);

    QLabel *labAppCboString[3]{};
    QLabel *labFrictionCboString[3]{};
    QPixmap m_typePictures[3];
    // The condition page's circuit as drawn, and how much it last grew.
    QPixmap m_conditionsCircuit;
    QSize m_conditionsGrowth{0, 0};
    bool m_selecting = false;
    bool m_shownOnce = false;
    bool m_unitsBound = false;
};

extern TFrmInterStop *FrmInterStop;

// The file dialogs and questions of the screen's save and open (tests put
// their own in place).
extern std::function<TDesignFileUi(QWidget *)> InterStopDesignFileUi;

// The main window's maker of the screen (category 4).
void RegisterInterStopScreen();

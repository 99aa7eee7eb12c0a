#pragma once
// The circuit selection wizard: circuit, working conditions, series pages
// (selection mode) or model numbers (characteristic mode), calculation and
// results, inside the main window's work panel. Its controls and routines
// are an engine that is no form: the wizard's form hosts one, and so does
// the simple screen.
#include "UCalcService.h"
#include "UCommUnit.h"
#include "UCylinderCase.h"
#include "UDesignFile.h"
#include "UShockCalc.h"
#include "UPrintSource.h"

#include <QPixmap>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

class QButtonGroup;
class QChartView;
class QPlainTextEdit;
class QScrollArea;
class TClientDataSet;
class TFrmCalState;
struct TSqlText;
class QComboBox;
class QFrame;
class TGrowLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QRadioButton;
class QStackedWidget;
class QTableWidget;
class QToolButton;
class TFrmMainShell;
class TFrmOtherModel_Ver2;
class TIniFile;
class TSkinButton;
class TSpeedButtonEx;
struct TModelSlot;
struct TWizRec;

class TModelSelectEngine : public TPrintSource
{
public:
    TModelSelectEngine();
    ~TModelSelectEngine() override;
    TModelSelectEngine(const TModelSelectEngine &) = delete;
    TModelSelectEngine &operator=(const TModelSelectEngine &) = delete;

    // The widget the engine's pages are built on; it is the owner of the
    // controls that stay on it and the context of the engine's handlers.
    QWidget *Host = nullptr;
    // Builds the pages on Host, binds units and fills the circuit page; the
    // engine makes and frees the calculation object when ownsCalculation.
    void SetUpEngine(QWidget *parent, bool ownsCalculation);
    // After the set-up, with Host in its place: ERRMSG999 and no
    // calculation when the owned object could not be made.
    void CheckCalculationLibrary();
    // Saves the unit choices and frees what the engine made.
    void TearDownEngine();

    // Page indexes of nbMainSecondTop.
    enum TTopPage { pgCircuit = 0, pgConditions = 1, pgResult = 2, pgCylSeries = 3, pgValSeries = 4, pgPipSeries = 5 };

    // ------------------------------------------------------------ notebooks
    QStackedWidget *nbMain = nullptr;
    QWidget *PanShockABS = nullptr;
    QStackedWidget *nbMainSecondTop = nullptr;
    QFrame *nbMainSecondBottom = nullptr;   // the flow bar
    QFrame *PanMid = nullptr;
    QProgressBar *pbInPut = nullptr;

    // ------------------------------------------------------------ flow bar
    std::array<QLabel *, 6> imaSelectFlow{};
    std::array<QLabel *, 6> labSelectFlow{};
    QLabel *imaCushion = nullptr;
    QLabel *imaCondesation = nullptr;
    QLabel *imaChrst = nullptr;
    QLabel *imaShock = nullptr;
    QWidget *pbArrow = nullptr;             // the option steps' connector lines

    // --------------------------------------------------------- circuit page
    QLabel *labCirTitleCyl = nullptr;
    QLabel *labCirTitleSpeed = nullptr;
    QLabel *labCirTitleQuick = nullptr;
    QLabel *labCirTitleSol = nullptr;
    QTableWidget *sgCylinder = nullptr;
    QTableWidget *sgSpeedCon = nullptr;
    QTableWidget *sgQuick = nullptr;
    QComboBox *cboSolenoid = nullptr;
    QTableWidget *sgSolenoid = nullptr;
    TSkinButton *sbReverse = nullptr;
    QFrame *Panel78 = nullptr;
    QLabel *imaCSQ = nullptr;
    QLabel *imaSOL = nullptr;
    QLabel *labGenreal = nullptr;
    QLabel *labDouble = nullptr;
    QLabel *labSingle = nullptr;
    QLabel *labUse = nullptr;
    QLabel *labSolenoid_Cir = nullptr;
    QLabel *labSolenoid1_Cir = nullptr;
    QLabel *labA = nullptr;
    QLabel *labSide = nullptr;
    TSkinButton *sbCirNext = nullptr;
    TSkinButton *sbCirCancel = nullptr;

    // ------------------------------------------------------ conditions page
    QFrame *panCircuitInput = nullptr;
    QFrame *panConditions = nullptr;
    QLabel *imaCSQ_input = nullptr;
    QLabel *imaSOL_input = nullptr;
    QLabel *labGenreal_input = nullptr;
    QLabel *labDouble_input = nullptr;
    QLabel *labSingle_input = nullptr;
    QLabel *labUse_input = nullptr;
    QLabel *labA_input = nullptr;
    QLabel *labSide_input = nullptr;
    QLabel *Label7 = nullptr;
    QLabel *labSolenoid_input = nullptr;
    QLabel *labSolenoid1_input = nullptr;
    QFrame *panStorkeInput = nullptr;
    QFrame *Panel19 = nullptr;
    QFrame *panStokeTime = nullptr;
    QFrame *panJoinType = nullptr;
    QFrame *panCharInput = nullptr;
    QRadioButton *rbPushL = nullptr;
    QRadioButton *rbPushR = nullptr;
    QRadioButton *rbWhorl = nullptr;
    QRadioButton *rbOptimal = nullptr;
    QLabel *labTitleStrokeTime = nullptr;
    QLabel *labTitleApp1 = nullptr;
    QLabel *labTitleApp2 = nullptr;
    QLabel *labTitleLoadForce = nullptr;
    QLabel *labTitleLoadForce1 = nullptr;
    QLabel *labWeight = nullptr;
    QLabel *labSettingAngle = nullptr;
    QLabel *imaFriction = nullptr;
    QLabel *imaAngle = nullptr;
    QComboBox *cboStorke = nullptr;
    QComboBox *cboSupply = nullptr;
    QComboBox *cboAmbient = nullptr;
    QComboBox *cboLoadmass = nullptr;
    QComboBox *cboLoadForce = nullptr;
    QComboBox *cboMonting = nullptr;
    QComboBox *cboApp = nullptr;
    QComboBox *cboApp1 = nullptr;
    QComboBox *cboFriction = nullptr;
    QComboBox *cboFrictionData = nullptr;
    QComboBox *cboStrokeTime = nullptr;
    QComboBox *cboTotal = nullptr;
    QComboBox *cboLeft = nullptr;
    QComboBox *cboSpeedRight = nullptr;
    QComboBox *cboSpeedLeft = nullptr;
    QComboBox *cboSpeedRightD = nullptr;
    QComboBox *cboSpeedLeftD = nullptr;
    QComboBox *cboOpeningSilencer = nullptr;
    QComboBox *cboOpeningQuick = nullptr;
    QComboBox *cboOpeningSpeedConR = nullptr;
    QComboBox *cboOpeningSpeedConL = nullptr;
    TSpeedButtonEx *sbStorke = nullptr;
    TSpeedButtonEx *sbSupply = nullptr;
    TSpeedButtonEx *sbAmbient = nullptr;
    TSpeedButtonEx *sbLoadmass = nullptr;
    TSpeedButtonEx *sbLoadForce = nullptr;
    TSpeedButtonEx *sbMonting = nullptr;
    TSpeedButtonEx *sbApp1 = nullptr;
    TSpeedButtonEx *sbFrictionData = nullptr;
    TSpeedButtonEx *sbStrokeTime = nullptr;
    TSpeedButtonEx *sbTotal = nullptr;
    TSpeedButtonEx *sbLeft = nullptr;
    TSpeedButtonEx *sbSpeedRightD = nullptr;
    TSpeedButtonEx *sbSpeedLeftD = nullptr;
    TSpeedButtonEx *sbOpeningSilencer = nullptr;
    TSpeedButtonEx *sbOpeningQuick = nullptr;
    TSpeedButtonEx *sbOpeningSpeedConR = nullptr;
    TSpeedButtonEx *sbOpeningSpeedConL = nullptr;
    // Model fields of characteristic mode with their picker buttons.
    QLineEdit *ediCylinder = nullptr;
    QLineEdit *ediSolenoid = nullptr;
    QLineEdit *ediManifold = nullptr;
    QLineEdit *ediSilencer = nullptr;
    QLineEdit *ediPipingR = nullptr;
    QLineEdit *ediPipingL = nullptr;
    QLineEdit *ediQuick = nullptr;
    QLineEdit *ediSpeedConR = nullptr;
    QLineEdit *ediSpeedConL = nullptr;
    QToolButton *sbCylinder = nullptr;
    QToolButton *sbSolenoid = nullptr;
    QToolButton *sbManifold = nullptr;
    QToolButton *sbSilencer = nullptr;
    QToolButton *sbPipingR = nullptr;
    QToolButton *sbPipingL = nullptr;
    QToolButton *sbSpeedConR = nullptr;
    QToolButton *sbSpeedConL = nullptr;
    QToolButton *sbQuick = nullptr;
    TSkinButton *sbConSelectNext = nullptr;
    TSkinButton *sbCalConNext = nullptr;
    TSkinButton *sbCalConReturn = nullptr;
    TSkinButton *sbCalConCancle = nullptr;
    TSkinButton *sbCalCon1Cancle = nullptr;

    // ------------------------------------------- series and result pages
    TSkinButton *sbCylNext = nullptr;
    TSkinButton *sbCylReturn = nullptr;
    TSkinButton *sbCylCancel = nullptr;
    TSkinButton *sbValNext = nullptr;
    TSkinButton *sbValReturn = nullptr;
    TSkinButton *sbValCancel = nullptr;
    TSkinButton *sbPipNext = nullptr;
    TSkinButton *sbPipReturn = nullptr;
    TSkinButton *sbPipCancel = nullptr;
    TSkinButton *sbCalReturn = nullptr;
    TSkinButton *sbCalCancel = nullptr;
    TSkinButton *sbCalCancel1 = nullptr;
    TSkinButton *sbToChrst = nullptr;
    TSkinButton *sbCalSave = nullptr;
    TSkinButton *sbCalSave1 = nullptr;
    TSkinButton *sbCalPrint = nullptr;
    TSkinButton *sbCalPrint1 = nullptr;
    // Result page: the ten values with their units, the models, the charts.
    QLineEdit *ediFullStrokeRes = nullptr, *ediStartRes = nullptr, *ediForceRes = nullptr, *ediMeanRes = nullptr,
              *ediMaxRes = nullptr, *ediVelocityRes = nullptr, *ediAcceRes = nullptr, *ediPressureRes = nullptr,
              *ediAirRes = nullptr, *ediRequiredRes = nullptr;
    TSpeedButtonEx *sbFullStrokeRes = nullptr, *sbStartRes = nullptr, *sbForceRes = nullptr, *sbMeanRes = nullptr,
                   *sbMaxRes = nullptr, *sbVelocityRes = nullptr, *sbAcceRes = nullptr, *sbPressureRes = nullptr,
                   *sbAirRes = nullptr, *sbRequiredRes = nullptr;
    QLineEdit *ediResSelCyl = nullptr, *ediResSelSol = nullptr, *ediResSelMan = nullptr, *ediResSelSil = nullptr,
              *ediResSelPip = nullptr, *ediResSelPip1 = nullptr, *ediResSelQuick = nullptr, *ediResSelFlow1 = nullptr,
              *ediResSelFlow2 = nullptr;
    QChartView *ChartTop = nullptr;
    QChartView *ChartDown = nullptr;
    // The stroke-end velocity [mm/s] of the last result.
    double StrokeEndVelocity = 0;
    // Result tabs, the fittings and quantities of the models, the echo of
    // the conditions, the cushion and condensation checks.
    QStackedWidget *nbResult = nullptr;
    QStackedWidget *nbResultInput = nullptr;
    TSkinButton *sbResModel = nullptr, *sbResModel1 = nullptr, *sbResCushion = nullptr, *sbResConden = nullptr;
    QLineEdit *ediResSelCylJoin1 = nullptr, *ediResSelCylJoin2 = nullptr, *ediResSelSolJoin1 = nullptr,
              *ediResSelSolJoin2 = nullptr, *ediResSelQuickJoin1 = nullptr, *ediResSelQuickJoin2 = nullptr,
              *ediResSelFlowJoin1 = nullptr, *ediResSelFlowJoin2 = nullptr, *ediResSelFlowJoin3 = nullptr,
              *ediResSelFlowJoin4 = nullptr, *ediShockRes = nullptr, *ediABSNum = nullptr;
    QLineEdit *ediSelCylNum = nullptr, *ediSelCylJoinNum1 = nullptr, *ediSelCylJoinNum2 = nullptr,
              *ediSelSolNum = nullptr, *ediSelSolJoinNum1 = nullptr, *ediSelSolJoinNum2 = nullptr,
              *ediSelManNum = nullptr, *ediSelSilNum = nullptr, *ediSelQuickNum1 = nullptr,
              *ediSelQuickJoinNum1 = nullptr, *ediSelQuickJoinNum2 = nullptr, *ediSelFlowNum1 = nullptr,
              *ediSelFlowNum2 = nullptr, *ediSelFlowJoinNum1 = nullptr, *ediSelFlowJoinNum2 = nullptr,
              *ediSelFlowJoinNum3 = nullptr, *ediSelFlowJoinNum4 = nullptr, *ediSelPipNum = nullptr,
              *ediSelPipNum1 = nullptr;
    QLineEdit *ediKaidoSpdr = nullptr, *ediKaidoSpdl = nullptr, *ediKaidoQuick = nullptr, *ediKaidosil = nullptr,
              *ediPipeConType = nullptr;
    TSpeedButtonEx *sbKaidosil = nullptr, *sbKaidoQuick = nullptr, *sbKaidoSpdr = nullptr, *sbKaidoSpdl = nullptr;
    QScrollArea *scrResModel = nullptr;
    // Echo of the conditions used.
    QLineEdit *ediStorkeRes = nullptr, *ediFullStorkeRes = nullptr, *ediDirRes = nullptr, *ediSupplyRes = nullptr,
              *ediAmbient = nullptr, *ediPipRRes = nullptr, *ediPipLRes = nullptr, *ediSpeedRes = nullptr,
              *ediSpeedR1Res = nullptr, *ediSpeedLRes = nullptr, *ediSpeedL1Res = nullptr,
              *ediLoadMassRes = nullptr, *ediLoadForce = nullptr, *ediAngleRes = nullptr, *ediAppfac = nullptr,
              *ediAppfac1 = nullptr, *ediFactorRes = nullptr, *ediFactorRes1 = nullptr;
    TSpeedButtonEx *sbStorkeRes = nullptr, *sbFullStorkeRes = nullptr, *sbSupplyRes = nullptr,
                   *sbAmbientRes = nullptr, *sbPipRRes = nullptr, *sbPipLRes = nullptr, *sbSpeedR1Res = nullptr,
                   *sbSpeedL1Res = nullptr, *sbLoadMassRes = nullptr, *sbLoadForceRes = nullptr,
                   *sbAngleRes = nullptr;
    QLabel *Label63 = nullptr, *Label65 = nullptr;
    QFrame *PlStrokeTime_Disp = nullptr, *PlAppfac1_Disp = nullptr, *PlPipeConnection_Disp = nullptr,
           *PlOping_Disp = nullptr;
    QLabel *imaCSQ_Res = nullptr, *imaSOL_Res = nullptr;
    // Cushion page.
    std::array<QRadioButton *, 6> rbCushion{};
    QRadioButton *rbTable = nullptr, *rbPlate = nullptr;
    TSkinButton *btnCalc = nullptr;
    QPlainTextEdit *memCushionHint = nullptr, *memResultHint = nullptr;
    QFrame *panCushionRes = nullptr;
    QLineEdit *ediEnergyAbs = nullptr, *ediAllowEnergy = nullptr;
    QLabel *sbEnergyAbs = nullptr, *sbAllowEnergy = nullptr;
    QLabel *panResultTitle = nullptr;
    // Condensation page.
    std::array<QRadioButton *, 4> rbHumType{};
    QFrame *panAbsolute = nullptr, *panRelative = nullptr, *panAtmospheric = nullptr, *panPressureDew = nullptr,
           *panPressure = nullptr;
    QComboBox *cboAbsolute = nullptr, *cboRelative = nullptr, *cboAtmospheric = nullptr, *cboPressureDew = nullptr,
              *cboPressure = nullptr;
    TSpeedButtonEx *sbAbsolute = nullptr, *sbRelative = nullptr, *sbAtmospheric = nullptr,
                   *sbPressureDew = nullptr, *sbPressure = nullptr;
    TSkinButton *btnConCal = nullptr;
    QPlainTextEdit *memConHint = nullptr, *memCondensation = nullptr;
    QFrame *panCondesationRes = nullptr;
    QLineEdit *ediConCalRes = nullptr;
    QLabel *sbConCalRes = nullptr;
    QLabel *panCon = nullptr;

    // ------------------------------------------------------ series pages
    QTableWidget *SgCylSelect = nullptr, *dbSelectCyl = nullptr, *sgSolSelect = nullptr, *sgPipSelect = nullptr;
    QRadioButton *rbLoad = nullptr, *rbModelName = nullptr;
    QStackedWidget *nbCylSelect = nullptr;
    QComboBox *cboCusionStyle = nullptr, *cboCylJoinStyle = nullptr, *cboLoad = nullptr, *cboMount = nullptr;
    QComboBox *cboSolJoinStyle = nullptr, *cboSolJoinStyle1 = nullptr;
    QLabel *imaSeriesPict_CYL = nullptr, *imaSeriesPict_Val = nullptr, *imaSeriesPict_Pip = nullptr;
    QPlainTextEdit *memUserNote_CYL = nullptr, *memUserNote_Val = nullptr, *memUserNote_Pip = nullptr;
    QLabel *imaLoad = nullptr, *imaMount = nullptr;
    QLabel *imaCSQ_CYL = nullptr, *imaSOL_CYL = nullptr, *imaCSQ_Val = nullptr, *imaSOL_Val = nullptr,
           *imaCSQ_Pip = nullptr, *imaSOL_Pip = nullptr;
    QProgressBar *pbPipeSelect = nullptr;
    QStringList CylSeriesIds, CushionCodes, CylPortTypes, LoadCodes, MountNames, MountCodes;
    QStringList ValveSeriesIds, PipeSeriesIds, ValvePortTypes, ValveExhaustPortTypes;
    QStringList MountingList, MountingScratch;
    std::unique_ptr<TClientDataSet> ConditionModels, SeriesModels, ValvePortModels;
    QStringList ModelQueryLines;
    bool Busy = false, CushionChanging = false, PortChanging = false;

    // ---------------------------------------------------------- state
    QStringList CylinderCodes, SpeedConCodes, QuickCodes, SolenoidCodes;
    int CylinderRow = -1, SpeedConRow = -1, QuickRow = -1, SolenoidRow = -1;
    QString ValveSymbol;
    TCircuitStructure Circuit;
    int KeptSpeedConRow = -1, KeptQuickRow = -1;
    QString KeptSpeedConName, KeptQuickName, KeptQuickName2;
    bool SameTubeBothSides = false, SameSpeedControllerBothSides = false;
    std::array<int, 9> PickerPortTypes{};
    // True when the wizard made the calculation object and the services'
    // state (not embedded), and so frees them.
    bool OwnsCalculation = false;
    // The calculation object while the wizard owns the calculation.
    std::unique_ptr<TCylinderCalcWorkspace> Workspace;
    // The last calculation's result: the result page shows it.
    TCylinderCalcResult CalcResult;
    // The design file's parameter set, read with the case and run as stored.
    std::shared_ptr<const TTolm1Data> StoredSet;
    // The engine of the simple screen, whose result display, charts, model
    // changing, series step and shock hand-over differ from the wizard's.
    bool SimpleScreen = false;
    // The simple screen's result buttons: off when a check's choice changes
    // (its verdict no longer belongs to the shown result), on when a check
    // has run.
    std::function<void(bool)> ResultButtons;
    // False when no calculation can run (the library is missing locally):
    // the buttons that start one stay off.
    bool CalcAvailable = true;
    // Hooks of the design files and the report: Save and Print are enabled
    // only where their work exists; the parameter dump is written before
    // every local calculation when set.
    bool SaveReady = false;
    bool PrintReady = true;
    std::function<void(const TTolm1Data &)> WriteParameterDump;

    bool IsCharacteristicMode() const;

    // ---------------------------------------------------------- frame
    void HighlightFlowStep(int step);
    void ResetWizardPages();
    void ResetSelectionRecord();
    // The inputs as a case (through the quantity binder), and the record
    // filled from it.
    TCylinderCase CaseFromControls() const;
    void CopyConditionsToRecord();
    // The case's models (but the cylinder and the manifold) and openings into
    // the boxes that are on, through the binder.
    void ShowCaseModels(const TCylinderCase &c);
    void ArrangeModeControls();
    void nbMainSecondTopPageChanged();
    void sbCirCancelClick();
    void rbPushLClick();
    void rbPushRClick();
    void SyncEditedInputs();

    // ---------------------------------------------------------- circuit page
    void FillCylinderGrid();
    void FillSpeedConGrid();
    void FillQuickGrid();
    void FillValveChoices();
    void sgCylinderSelectCell(int row);
    void sgSpeedConSelectCell(int row);
    void sgQuickSelectCell(int row);
    void sgSolenoidSelectCell(int row);
    void cboSolenoidChange();
    void sbReverseClick();
    void DrawCircuitPicture(int cylinderRow, int speedConRow, int quickRow);
    void DrawValveSymbol();
    void UpdateCircuitLabels();
    void ReadCircuitStructure(TCircuitStructure &c) const;
    QString CurrentValveCode() const;
    void sbCirNextClick();
    void FillSpeedPositionChoices();
    void PrepareConditionsForCircuit();

    // ------------------------------------------------------ conditions page
    void CopyCircuitToConditionsPage();
    void cboSupplyChange(QWidget *sender);
    void cboStorkeChange();
    void cboLoadmassChange();
    void cboMontingChange();
    void cboTotalChange(bool right);
    void cboSpeedSideChange(bool right);
    void cboAppChange();
    void cboFrictionChange();
    void rbWhorlClick();
    void cboTotalExit(QComboBox *left);
    void sbStorkeClick(TSpeedButtonEx *button);
    void sbCalConReturnClick();
    // The position (0 cylinder, 1 intermediate, 2 valve) of a side; -1 none.
    int SpeedPosition(bool right) const;
    // Every input of the page holds a number inside its range, and the
    // intermediate distances lie inside their tubes; else the first fault's
    // message key (empty when all is well) and the control that has it.
    QString CheckInputs(QWidget **control = nullptr) const;
    // The humidity input of the condensation check in use is a number in
    // its range; else MSG0017.
    QString CheckHumidityInputs() const;
    // The buttons that start a calculation are on only when one can run.
    void UpdateInputGate();
    // The message key of a calculation library message number (1 to 5).
    static QString LibraryMessageKey(int message);

    // ------------------------------------------------ characteristic mode
    void sbCylinderClick(QToolButton *button);
    // What the picker answered, as the picker button takes it.
    void ApplyPickedModel(int kind, int id, const QString &model, const QString &seriesId,
                          int portType, int exhaustPortType);
    bool CheckCharacteristicInputs();
    void sbCalConNextClick();
    bool RunCharacteristicCalculation();

    // ------------------------------------------------------ result page
    void ShowCharacteristicValues();
    void ShowSelectionResult();
    void ShowResultCharts();
    void EnableSaveAndPrint(bool enabled);
    void sbCalReturnClick();
    // Leaves the first bad input with its message and focus; false then.
    bool ReportBadInput();

    // ------------------------------------------------------ design files
    // The parameter set of the case's last local calculation (the lines of
    // its dump, or of the file it was opened from). After a web-service run
    // the save fills the set from the record instead.
    QStringList CaseDump;
    // Writes the object's parameter set to "Tem.Tolm" and keeps it as the
    // case's; called by the local runs between fill and run.
    void DumpCalcParameters(const TTolm1Data &inputs);
    // [MyWizRec] and [InputValue] lines of the case.
    QStringList BuildSaveText();
    bool SaveCase();
    void sbCalSaveClick();
    // History: the open dialog, then the case back on the result page with
    // its calculation done again; false when cancelled or refused.
    bool OpenSelectionFile();
    bool OpenCharacteristicFile();

    // ------------------------------------- model change and hand-overs
    TSkinButton *sbSilSelect = nullptr;   // "Model Changing" on the Selection tab
    TSkinButton *sbToShock = nullptr;
    QProgressBar *pbToShock = nullptr;
    TShockConditionRec ShockCondition;
    void BuildModelChangeQueries();
    void sbSilSelectClick();
    void sbToShockClick();
    void EmbedShockScreen();
    void FillShockConditions();
    void CloseEmbeddedShock();
    void sbToChrstClick();
    void SwitchToCharacteristicMode();
    // The parts of the model-change lists: which record fields a list's
    // answer replaces.
    enum TChangePart { pmSilencer, pmSpeedConL, pmSpeedConR, pmQuick };
    void FillModelChangeSlots(TFrmOtherModel_Ver2 &dialog, std::array<int, 3> &parts) const;
    // The answers into the record; true when an id changed.
    bool ApplyModelChange(const std::array<TModelSlot, 3> &chosen, const std::array<int, 3> &parts);
    // The calculation with the new models; when it fails (message shown)
    // the record, the object and the case's parameter set are as before.
    bool RecalculateChangedModels(const TWizRec &before);
    // Fills the result page from CalcResult and MyWizRec after a successful
    // calculation and shows it (design files, model change): values, list,
    // with charts the charts and Save and Print enabled.
    void ShowResultPage(bool withCharts);
    // Empties the result values, the models list and the charts; Save and
    // Print go off (no result of another run stays on the page).
    void ClearResults();
    // A saved case that did not calculate again (code of the run): the
    // conditions page with its inputs and models, no results, and one
    // message that says why.
    void ShowCaseWithoutResults(int code);
    // The chosen models of the record in the result page's list.
    void ShowResultModels();
    // The final calculation of the current record (web service or the local
    // object with the valve path refilled), its results read into the
    // record's streams: 0, or the library's message number (2 and above),
    // or 99 after an exception (ERRMSG999 shown).
    // restoreOnFailure: a run that gives no result leaves the calculation
    // object as it was (a model change is taken back).
    std::function<void(const TTolm1Data &)> DumpAndMarkRun();
    int RunFinalCalculation(bool restoreOnFailure = false);
    // The result's trend and summary into the screen's streams.
    void TakeResultStreams();
    // The web service's run of a circuit it cannot show in full: ERRMSG500
    // for a side that has a speed controller at the cylinder only.
    void WarnServiceTopology() const;
    // The fittings of a calculated case: none for a class-2 tube, else by
    // the right tube's outer thread and diameter.
    void ChooseFittings();
    // RunFinalCalculation and, when it gives results, ShowResultPage; false
    // otherwise, after the reason was shown.
    bool CalculateAndShowResult(bool withCharts);

    // ------------------------------------------------------ cushion, condensation
    void sbResModelClick();
    void sbResCushionClick();
    void sbResCondenClick();
    void btnCalcClick();
    void btnConCalClick();
    void rbCushion1Click(QRadioButton *sender);
    void rbTableClick(QRadioButton *sender);
    void rbHumType1Click(QRadioButton *sender);
    void cboAbsoluteChange(QComboBox *sender);
    void LoadCushionStyles();
    void ShowCushionResult();
    void ShowCondensationAdvice();
    void ShowResultQuantities();
    void ClearCushionResult();
    void PrepareResultChecks();

    // ------------------------------------------------------ series pages
    void sbConSelectNextClick();
    void FillCylinderSeriesGrid();
    bool FillSeriesGrid(const TSqlText &sql, QTableWidget *grid, QStringList &ids);
    void EnterCylinderPage();
    void LoadCylinderModels();
    void FillLoadConnections();
    void cboLoadChange();
    void ApplySeriesFilter(int row);
    void FillCushionAndPortTypes(int row, const QString &portColumn);
    void RefillPortTypes(int row, const QString &portColumn);
    void FillMountingBrackets(const QString &seriesName);
    void cboMountChange();
    void FillModelGrid(QTableWidget *grid);
    void rbLoadClick();
    void SgCylSelectSelectCell(int row);
    void dbSelectCylSelectCell(int row);
    void cboCusionStyleChange();
    void cboCylJoinStyleChange();
    bool SelectCylinderModel();
    void sbCylNextClick();
    void sbCylReturnClick();
    void StoreCylinderChoice();
    void EnterValvePage();
    void FillValvePortTypes(int row);
    void FillValveExhaustPortTypes(int row);
    void sgSolSelectSelectCell(int row);
    void cboSolJoinStyleChange();
    void sbValReturnClick();
    void sbValNextClick();
    bool SelectValveAndPiping();
    void RemoveValvePageConditions();
    void sgPipSelectSelectCell(int row);
    void sbPipReturnClick();
    void sbPipNextClick();
    int RunSelectionCalculation();
    void ShowSeriesPicture(QTableWidget *grid, int row, QLabel *image, QPlainTextEdit *memo);
    QString PortColumn() const;

    // Printing: the selection report of what the result page shows.
    void sbCalPrintClick();
    int PrintKind() const override { return 0; }
    QWidget *PrintWindow() override { return Host; }
    QChartView *PrintChart(const QString &name) override;
    void FillReport(TReport &report, const TPrintEntries &entries) override;

    // A widget grabbed for the screenshots of the tests.
    QPixmap GrabPage(int topPage);

    // Range checks of the inputs and the flow bar's painting.
    bool FilterEvent(QObject *watched, QEvent *event);

    // Host's widget calls, under the names the routines use.
    void setEnabled(bool on) { Host->setEnabled(on); }
    bool isVisible() const { return Host->isVisible(); }
    template <class T> T findChild(const QString &name) const { return Host->findChild<T>(name); }

private:
    bool isOn(const QWidget *w) const;
    void buildForm();
    void buildFlowBar(QWidget *parent);
    void pbArrowPaint();
    void buildCircuitPage(QWidget *page);
    void buildConditionsPage(QWidget *page);
    // The circuit panels of the circuit and conditions pages: their
    // pictures grown into the page's room, their lines under them, the
    // parts beside them moved over.
    void fitCircuitPage();
    void fitConditionsPage();
    void buildCylinderPage(QWidget *page);
    void buildValvePage(QWidget *page);
    void buildPipingPage(QWidget *page);
    void buildResultPage(QWidget *page);
    void buildResultList(QWidget *page);
    void buildCushionPage(QWidget *page);
    void buildCondensationPage(QWidget *page);
    void wireSeriesHandlers();
    void wireResultHandlers();
    void echoValue(QComboBox *input, TSpeedButtonEx *inputButton, QLineEdit *echo, TSpeedButtonEx *echoButton);
    void wireHandlers();
    void bindUnits();
    void ResetInputUnits();
    void ApplyHiddenCaptions();
    void setGridRow(QTableWidget *grid, int row);
    void setEnabledInput(QWidget *control, bool enabled, bool clear);
    void showTopPage(int page);
    QList<TSpeedButtonEx *> inputButtons() const;
    QList<QComboBox *> numericCombos() const;
    TFrmMainShell *shell() const;
    void buildChangeButtons();
    void wireFileHandlers();
    TSpeedButtonEx *namedButton(const char *name) const;
    QComboBox *namedCombo(const char *name) const;
    bool OpenCase(int mode);
    void ReadCase(const TIniFile &ini, int mode);
    void ReadWizardRecord(const TIniFile &ini, int mode);
    void ReadInputValues(const TIniFile &ini);
    void ReadUnitGroup(const TIniFile &ini, const char *buttonName, const char *comboName);
    void ReadIndex(const TIniFile &ini, QComboBox *combo);
    void ReadGridRow(const TIniFile &ini, QTableWidget *grid);
    void ShowStoredValue(QComboBox *combo, TSpeedButtonEx *button, double value);
    void FillModelBoxesFromRecord();
    void RestoreNewCase();

    // Hidden labels whose captions the language file fills.
    QLabel *labAppCboString[3]{};
    QLabel *labFrictionCboString[3]{};
    QLabel *labSpeedCboString[3]{};
    QLabel *labQX = nullptr;
    bool m_filling = false;
    bool m_checking = false;
    // The circuit and its valve as drawn, shown grown on the circuit page,
    // and as they were when the conditions page took them.
    QPixmap m_circuit, m_valve, m_circuitInput, m_valveInput;
    QWidget *m_circuitPage = nullptr;
    QWidget *m_conditionsPage = nullptr;
    TGrowLayout *m_circuitLayout = nullptr;
    // The valve choice's place and largest width as given, while the
    // circuit page is wider than drawn.
    QRect m_solenoidDrawn;
    int m_solenoidDrawnMax = 0;
    std::unique_ptr<QObject> m_filter;
};

// The wizard's form: the host of its own engine.
class TFrmModelSelect : public QWidget, public TModelSelectEngine
{
    Q_OBJECT
public:
    explicit TFrmModelSelect(QWidget *parent = nullptr);
    ~TFrmModelSelect() override;
    using QWidget::setEnabled;
    using QWidget::isVisible;
    using QObject::findChild;
};

extern TFrmModelSelect *FrmModelSelect;

// The file dialogs and messages of the wizard's design files (tests put
// their own).
extern std::function<TDesignFileUi(QWidget *)> ModelSelectFileUi;

// The main window's makers of the wizard (categories 0 and 2).
void RegisterModelSelectScreen();

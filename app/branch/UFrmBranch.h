#pragma once
// The branch-circuit screen: the count and branch type, the code grids and
// the inputs of the common part and of each cylinder beside the circuit
// picture, the run of the whole circuit, the common and individual results
// with charts and cushion check, adding, copying and deleting cylinders,
// the shock absorber hand-over and the ".Bra" design files.
#include "UCalcGate.h"
#include "UBranchComm.h"
#include "UBranchDraw.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

struct TDesignNumberRules;

class QButtonGroup;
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
class TFrmImage;
class TFrmShockSelect;
class TCushionPage;
class TListPanel;
class TSkinButton;
class TSpinEdit;
class TSpeedButtonEx;
struct TDesignFileUi;

class TFrmBranch : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmBranch(QWidget *parent = nullptr);
    ~TFrmBranch() override;

    TBranchCase Case;
    TBranchSymbols Symbols;
    TBranchDrawOptions DrawOptions;
    QImage Picture;  // the circuit as last drawn, tinted
    int LastCommonSetIndex = 0;
    bool KeepModels = false;
    bool ResultPanelsCreated = false;
    std::array<TListPanel *, kBranchMaxCylinders> ResultPanels{};
    // Keeps the circuit library loaded while the screen lives; a run uses
    // the circuit service's own object.
    SiRQView *SimView = nullptr;

    // ------------------------------------------------------------ pages
    QStackedWidget *nbBranch = nullptr;
    QStackedWidget *NbInputPage = nullptr;
    QStackedWidget *NbResult = nullptr;
    // Cylinder-number page
    TSpinEdit *speCylNum = nullptr;
    QRadioButton *RbOnePoint = nullptr;
    QRadioButton *RbMultiPoint = nullptr;
    QLabel *imaBranchStructure1 = nullptr;
    QLabel *imaBranchStructure2 = nullptr;
    QPlainTextEdit *rediBranchComment = nullptr;
    TSkinButton *sbCylNumNext = nullptr;
    TSkinButton *sbCylNumCancel = nullptr;
    // Input page
    QScrollArea *Scbinput = nullptr;
    QFrame *Plinput = nullptr;
    QLabel *imaBranchCircuit = nullptr;
    QLabel *ImaLockPos = nullptr;
    QLabel *PlTitle_Input = nullptr;
    QToolButton *BtnCommon = nullptr;
    std::array<QToolButton *, kBranchMaxCylinders> Btn{};
    QButtonGroup *SelectGroup = nullptr;
    TSkinButton *BtnNext_Input = nullptr;
    TSkinButton *BtnCalNext_Input = nullptr;
    TSkinButton *BtnReturn_Input = nullptr;
    TSkinButton *BtnReturn_Input1 = nullptr;
    TSkinButton *BtnCancle_Input = nullptr;
    TSkinButton *BtnComplete = nullptr;
    TSkinButton *BtnCopy_Input = nullptr;
    TSkinButton *BtnAdd_Input = nullptr;
    TSkinButton *BtnDel_Input = nullptr;
    QProgressBar *pbInPut = nullptr;
    QFrame *PlDispCyl = nullptr;
    QTableWidget *SgDispCyl = nullptr;
    QFrame *PlDispCommon = nullptr;
    QLabel *EdtCommSolenoidValue_Disp = nullptr;
    QLabel *EdtCommSilencer_Disp = nullptr;
    QLabel *EdtPress_Disp = nullptr;
    QLabel *EdtAmbientTemp_Disp = nullptr;
    QLabel *EdtSpeedCommR_Disp = nullptr;
    QLabel *EdtSpeedCommL_Disp = nullptr;
    QLabel *EdtConR_Disp = nullptr;
    QLabel *EdtConL_Disp = nullptr;
    // Common 1
    QTableWidget *SgLineNameList = nullptr;
    QTableWidget *sgSpeedConComm = nullptr;
    QComboBox *cboSolenoid = nullptr;
    QTableWidget *sgSolenoid = nullptr;
    // Common 2
    QFrame *PlCommonSpeed = nullptr;
    QFrame *PlCommonSpeedR = nullptr;
    QFrame *PlCommonSpeedL = nullptr;
    QLineEdit *EdtConfR = nullptr, *EdtConfL = nullptr;
    QComboBox *CmbConfLengthR = nullptr, *CmbConfLengthL = nullptr;
    QLineEdit *EdtSolenoidValue = nullptr, *EdtManifold = nullptr, *EdtSilencer = nullptr;
    QComboBox *CmbOpeningSilencer = nullptr, *CmbPress = nullptr, *CmbAmbientTemp = nullptr;
    QLineEdit *EdtSpeedCommR = nullptr, *EdtSpeedCommL = nullptr;
    QComboBox *CmbOpeningCommR = nullptr, *CmbOpeningCommL = nullptr;
    QLabel *LblSilencerOpening = nullptr;
    // Cyl 1
    QTableWidget *sgCylinderType = nullptr;
    QTableWidget *sgSpeedCon2 = nullptr;
    QTableWidget *sgQuick2 = nullptr;
    // Cyl 2
    QFrame *PlIndividualSpeed = nullptr;
    QLineEdit *EdtCyinder = nullptr, *EdtCicuitName = nullptr, *EdtQuickValue = nullptr;
    QLineEdit *EdtSpeedConR = nullptr, *EdtSpeedConL = nullptr, *EdtPipingR = nullptr, *EdtPipingL = nullptr;
    QLineEdit *EdtPartR = nullptr, *EdtPartL = nullptr;
    QComboBox *CmbOpeningQuick = nullptr, *CmbOpeningR = nullptr, *CmbOpeningL = nullptr;
    QComboBox *CmbLengthR = nullptr, *CmbLengthL = nullptr, *CmbPartLengthR = nullptr, *CmbPartLengthL = nullptr;
    QComboBox *CmbStroke = nullptr, *CmbLoadMass = nullptr, *CmbLoadForce = nullptr, *CmbMountionangle = nullptr;
    QComboBox *CmbApplication = nullptr, *CmbFrictionfactor = nullptr, *CmbFrictionfactorValue = nullptr;
    QRadioButton *rbPush = nullptr, *rbPull = nullptr;
    QLabel *LblLoadForce = nullptr, *LblLoadForce1 = nullptr;
    // Model picker buttons by Tag (0 .. 10) and the common speed buttons.
    QToolButton *SbCylinder = nullptr, *SbSolenoidValue = nullptr, *SbManifold = nullptr, *SbSilencer = nullptr;
    QToolButton *SbConPipingR = nullptr, *SbConPipingL = nullptr, *SbQuickValue = nullptr;
    QToolButton *SbSpeedConR = nullptr, *SbSpeedConL = nullptr, *SbSpeedCommR = nullptr, *SbSpeedCommL = nullptr;
    QToolButton *SbConfR = nullptr, *SbConfL = nullptr, *SbPartR = nullptr, *SbPartL = nullptr;
    // Unit buttons of the inputs
    TSpeedButtonEx *SbOpeningQuick = nullptr, *SbOpeningR = nullptr, *SbOpeningL = nullptr;
    TSpeedButtonEx *SbOpeningCommR = nullptr, *SbOpeningCommL = nullptr, *SbOpeningSilencer = nullptr;
    TSpeedButtonEx *sbStroke = nullptr, *SbPress = nullptr, *sbLoadmass = nullptr, *sbLoadForce = nullptr;
    TSpeedButtonEx *SbMountionangle = nullptr, *SbFrictionfactor = nullptr, *SbAmbientTemp = nullptr;
    TSpeedButtonEx *SbLengthR = nullptr, *sbConfLengthR = nullptr, *SbPartLengthR = nullptr;
    TSpeedButtonEx *SbLengthL = nullptr, *SbConfLengthL = nullptr, *SbPartLengthL = nullptr;
    // Complete
    QScrollArea *ScbComplete = nullptr;
    QFrame *PlComplete = nullptr;
    TSkinButton *BtnReturn_Complete = nullptr;
    // Common result
    QScrollArea *ScbCommonResult = nullptr;
    QFrame *PlCommonResult = nullptr;
    QFrame *PlResultArea = nullptr;
    QFrame *PlLeft = nullptr;
    QLineEdit *EdtAirCycle = nullptr, *EdtRequired = nullptr;
    TSpeedButtonEx *SbAirCycle = nullptr, *SbRequired = nullptr;
    TSkinButton *BtnToChrst_Result = nullptr, *BtnReturn_Result = nullptr, *BtnCancle_Result = nullptr;
    TSkinButton *BtnPrint_Result = nullptr, *BtnSave_Result = nullptr;
    // Individual result
    QScrollArea *ScbIndividualReslut = nullptr;
    QFrame *PlIndividualReslut = nullptr;
    std::array<QToolButton *, kBranchMaxCylinders> BtnResultSelect{};
    QButtonGroup *ResultSelectGroup = nullptr;
    QToolButton *SbModelSelect = nullptr, *SbCushionCalc = nullptr;
    std::array<QLineEdit *, 10> ResultEdits{};          // ediFullStrokeRes .. ediRequiredRes
    std::array<TSpeedButtonEx *, 10> ResultButtons{};   // sbFullStrokeRes .. sbRequiredRes
    QChartView *ChartTop = nullptr, *ChartDown = nullptr;
    QLineEdit *EdtCyinder_Disp = nullptr, *EdtQuickValue_disp = nullptr, *EdtSpeedR_disp = nullptr;
    QLineEdit *EdtSpeedL_disp = nullptr, *EdtPipingR_disp = nullptr, *EdtPipingL_disp = nullptr;
    QLineEdit *EdtShockABS_disp = nullptr, *EdtSolenoidValue_disp2 = nullptr, *EdtSilencer_disp2 = nullptr;
    QLineEdit *EdtStroke_disp = nullptr, *EdtLoadMass_disp = nullptr, *EdtMoveDirection_disp = nullptr;
    QLineEdit *EdtOpeningQuick_disp = nullptr, *EdtOpeningR_disp = nullptr, *EdtOpeningL_disp = nullptr;
    QLineEdit *EdtLengthR_disp = nullptr, *EdtLengthL_disp = nullptr, *EdtConfR_disp = nullptr;
    QLineEdit *EdtConfL_disp = nullptr, *EdtConfROpening_disp = nullptr, *EdtConfLOpening_disp = nullptr;
    QLineEdit *EdtManifold_disp = nullptr, *EdtOpeningSilencer_disp = nullptr, *EdtLoadForce_disp = nullptr;
    QLineEdit *EdtMountionangle_disp = nullptr, *EdtApplication_disp = nullptr, *EdtFrictionfactor_disp = nullptr;
    QLineEdit *EdtFrictionfactor1_disp = nullptr, *EdtConcPress_disp = nullptr, *EdtCommonAmbientTemp_disp = nullptr;
    TSpeedButtonEx *SbLengthR_disp = nullptr, *SbLengthL_disp = nullptr, *SbConfROpening_disp = nullptr;
    TSpeedButtonEx *SbConfLOpening_disp = nullptr, *SbStroke_disp = nullptr, *SbLoadMass_disp = nullptr;
    TSpeedButtonEx *SbLoadForce_disp = nullptr, *SbMountionangle_disp = nullptr, *SbConcPress_disp = nullptr;
    TSpeedButtonEx *SbCommonAmbientTemp_disp = nullptr;
    QLabel *LblLoadForce_disp = nullptr, *LblSpeedR_disp = nullptr, *LblSpeedL_disp = nullptr;
    // The model panels of the individual page, top to bottom as LayoutIndividualModelPanels orders them.
    QWidget *PlModelPanels = nullptr;
    QFrame *PlModelNumberIndividual = nullptr, *Panel155 = nullptr, *Panel20 = nullptr, *Panel19 = nullptr;
    QFrame *Panel17 = nullptr, *PlModelNumberCommon = nullptr, *Panel4 = nullptr, *Panel153 = nullptr;
    TCushionPage *CushionPage = nullptr;
    TSkinButton *BtnToShock_Individual = nullptr, *BtnPrint_Individual = nullptr, *BtnSave_Individual = nullptr;
    TSkinButton *BtnReturn_Individual = nullptr;
    QProgressBar *pbToShock = nullptr;
    // Shock absorber page
    QFrame *PanShockABS = nullptr;
    QPointer<TFrmShockSelect> ShockScreen;

    // -------------------------------------------------------- navigation
    void InitCylinderNumberPage();
    void speCylNumChange();
    void SetBranchType(int type);
    void sbCylNumNextClick();
    void ShowNextInputPage();
    void ReturnFromInput();
    void Btn1Click(int tag);
    void BtnCommonClick();
    void BtnCompleteClick();
    void BtnReturn_CompleteClick();
    void BtnReturn_ResultClick();
    void BtnReturn_IndividualClick();
    void BtnToChrstClick();
    void SelectInputSubPage();
    void SyncCylinderButtons();
    void ArrangeCurrentPage();
    void nbBranchPageChanged();
    int PageIndex() const;
    int SubPageIndex() const;

    // ------------------------------------------------------------ inputs
    TBranchDefaults UnitDefaults() const;
    void ResetBranchRecords();
    void StoreCommonInputs();
    void StoreCylinderInputs();
    void ShowCylinderInputs();
    void SetInputEnabled(QWidget *control, bool enabled);
    void EnableCylinderButtons();
    void rbPushClick();
    void rbPullClick();
    void CmbApplicationChange();
    void CmbFrictionfactorChange();
    void ApplyLoadForceRule();
    // Grids
    void FillLineNameList();
    void fitCodeTables();
    void widenCodePages();
    void fitNumberRows();
    void FillCommonSpeedGrid();
    void ResetCylinderGrids();
    void FillSpeedControllerGrid(const QString &cyl);
    void FillQuickExhaustGrid(const QString &cyl, const QString &speed);
    void ShowCodeRows();
    QString GetValveCode() const;
    bool SgLineNameListSelectCell(int row);
    bool sgSpeedConCommSelectCell(int row);
    void cboSolenoidChange();
    bool sgSolenoidSelectCell(int row);
    bool sgCylinderTypeSelectCell(int row);
    bool sgSpeedCon2SelectCell(int row);
    bool sgQuick2SelectCell(int row);
    // Units
    void BindUnitButtons();
    void BindUnitButtonsByScheme();
    void ResetUnitButtons();
    void StoreUnitChoices();
    void ShowUnitChoices();
    bool UnitsFree() const;
    // Display panels
    void LayoutSummaryPanel();
    void FillCylinderSummary();
    void ShowCommonSummary();

    // ------------------------------------------------------ model picks
    void SbCylinderClick(QToolButton *sender);
    // Writes a chosen model as the picker's OK does.
    void ApplyPickedModel(QToolButton *sender, const QString &name, int id, int connection, bool adjustable);

    // ----------------------------------------------------------- picture
    void RedrawBranchCircuit();
    int CircuitWidth() const;
    void imaBranchCircuitMouseDown(QPoint at);
    void SbConfRMouseMove(QToolButton *button);
    // The drop of a dragged column at (x, y) of Plinput.
    void DropCylinderColumn(int x, int y);
    void ScrollSelectionIntoView();
    // The floating picture of a column drag; made at the first "Next" or open.
    TFrmImage *DragPicture = nullptr;
    void CreateDragPicture();

    // -------------------------------------------------------- cylinders
    void BtnCopy_InputClick();
    void CopyCylinders(const QList<QPair<int, int>> &pairs);
    void BtnAdd_InputClick();
    void AddCylinderCount(int count);
    void BtnDel_InputClick();
    void DeleteSelectedCylinder();
    void ShowResultColumns();

    // ------------------------------------------------------ calculation
    void StartBranchCalculation();
    bool CheckCommonInputs();
    // The run after the checks; the code of the simulation.
    int RunCalculation();
    void CreateResultPanels();
    void ShowResultPanels();
    void ShowCommonResults();
    void PlaceResultPanels();
    void ShowSelectedCylinder();
    void ShowIndividualInputs();
    void ShowSystemCharacteristics();
    void ShowSpeedControllerLabels();
    void LayoutIndividualModelPanels();
    // Offers the selected cylinder's cushion kinds; keepChoice keeps the
    // case's saved kind and mounting when the cylinder offers them.
    void PrepareCushionPage(bool keepChoice = false);
    void BtnCalcClick();

    // ------------------------------------------------------ hand-overs
    void BtnToShock_IndividualClick();
    void ReturnFromShockScreen();

    // ------------------------------------------------------------ print
    // The selected cylinder's result (kind 1) and the all-cylinder page (kind 3).
    void BtnPrint_IndividualClick();
    void BtnPrint_ResultClick();

    // ---------------------------------------------------- design files
    TBranchControls ControlStates() const;
    bool SaveBranchFile(const TDesignFileUi &ui);
    void BtnSave_ResultClick();
    bool OpenBranchFile(const TDesignFileUi &ui);
    // The numbers an opened case must keep to, from the bound unit buttons.
    TDesignNumberRules CaseNumberRules() const;
    // The check of the case's records against the boxes, asked right before
    // every calculation.
    TCaseGate CaseGate();

    // Runs a handler; an exception reports ERRMSG999 and leaves the screen usable.
    void Guard(const std::function<void()> &work);
    // Test hooks of the modal dialogs (nullptr: the dialog is shown).
    std::function<int(int current)> AskCylinderCount;
    std::function<QList<QPair<int, int>>(int count)> AskCopyPairs;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildForm();
    void buildCountPage(QWidget *page);
    void buildInputPage(QWidget *page);
    void buildCommon1(QWidget *page);
    void buildCommon2(QWidget *page);
    void buildCyl1(QWidget *page);
    void buildCyl2(QWidget *page);
    void buildCompletePage(QWidget *page);
    void buildCommonResultPage(QWidget *page);
    void buildIndividualPage(QWidget *page);
    void connectHandlers();
    void showPicture();
    void placePicture(QWidget *host);
    // The complete circuit as large as its page shows it whole.
    void fitCompletePicture();
    // The result page's picture and result columns grown into the room the
    // window gives beyond its program size.
    void fitResultPage();
    void showDirection(bool push);
    void setCurNum(TSpeedButtonEx *button, QComboBox *box, double base);
    void readInput(QComboBox *box);
    void afterCountChange();
    QList<QToolButton *> pickerButtons() const;
    void showComboText(QComboBox *box, const QString &text);
    // across: 0 keeps the design width and place, 1 widens by the extra
    // width, 2 moves right by it; down: a widget that does not stretch
    // follows the bottom edge (else it keeps its height and place).
    void anchor(QWidget *w, bool stretch, int across = 0, bool down = true);
    void placeAnchored();

    // Widgets placed for an 800-pixel-high page that follow its bottom edge:
    // stretching ones take the height difference, the others move by it.
    struct TAnchored
    {
        QPointer<QWidget> Widget;
        QRect Design;
        bool Stretch = false;
        int Across = 0;
        bool Down = true;
    };
    std::vector<TAnchored> m_anchored;
    bool m_building = true;
    bool m_keepCushionChoice = false;
    QPoint m_dragGrab;
    bool m_dragging = false;
    // The scale of the circuit picture as shown; clicks map back through it.
    QSizeF m_shownScale{1.0, 1.0};
};

// The screen while it exists.
extern QPointer<TFrmBranch> FrmBranch;

// Makes the screen the main window's category 5 (New and History).
void RegisterBranchScreen();

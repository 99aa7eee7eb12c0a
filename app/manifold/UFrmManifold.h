#pragma once
// The manifold screen: two to twenty stations of solenoid valve and
// cylinder on one manifold base; their input, the simulation of all checked
// stations, the common and individual results with charts and the cushion
// check, the hand-over to the shock absorber screen and ".Man" design files.
// The case lives in the screen (Design); nothing of it is program-wide.
#include "UCalcGate.h"
#include "UComponentUnit.h"
#include "UCushionPage.h"
#include "UManifoldFile.h"
#include "UPictureText.h"
#include "UShockCalc.h"

#include <QImage>
#include <QLabel>
#include <QImage>
#include <QLabel>
#include <QList>
#include <QMouseEvent>
#include <QPixmap>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <functional>
#include <memory>

struct TDesignNumberRules;
class QButtonGroup;
class QChartView;
class QCheckBox;
class QComboBox;
class QDialog;
class TIniFile;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QRadioButton;
class QScrollArea;
class QStackedWidget;
class QTableWidget;
class QToolButton;
class TCushionPage;
class TFrmCommFittings;
class TFrmImage;
class TFrmShockSelect;
class TListPanel;
class TSpeedButtonEx;
struct TDesignFileUi;

// A picture of the circuit: shows its composed image and reports the mouse.
class TCircuitImage : public QLabel
{
public:
    TCircuitImage(QWidget *parent, const QString &name, int tag, QSize size) : QLabel(parent)
    {
        setObjectName(name);
        SetTag(this, tag);
        resize(size);
    }
    void SetImage(const QImage &img)
    {
        Image = img;
        ShowPicture(this, img);
    }
    QImage Image;
    std::function<void(QMouseEvent *)> OnPress, OnMove, OnRelease;

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        if (OnPress)
            OnPress(e);
    }
    void mouseMoveEvent(QMouseEvent *e) override
    {
        if (OnMove)
            OnMove(e);
    }
    void mouseReleaseEvent(QMouseEvent *e) override
    {
        if (OnRelease)
            OnRelease(e);
    }
};

// Pages of nbManifold and NbInputPage.
enum TManifoldPage { mpInput, mpComplete, mpCommonResult, mpIndividualResult, mpShockAbs };
enum TManifoldInputPage { ipCommon1, ipCommon2, ipCyl1, ipCyl2 };

// One model row of "Cyl 2" or "Common 2": caption, model box, picker button.
struct TModelRow
{
    QLabel *Label = nullptr;
    QLineEdit *Edit = nullptr;
    QToolButton *Button = nullptr;
};
// One value row: caption, value box, unit button.
struct TValueRow
{
    QLabel *Label = nullptr;
    QComboBox *Combo = nullptr;
    TSpeedButtonEx *Unit = nullptr;
};
// One read-only row of the individual result pages.
struct TShowRow
{
    QLabel *Label = nullptr;
    QLineEdit *Edit = nullptr;
    TSpeedButtonEx *Unit = nullptr;
};

class TFrmManifold : public QWidget
{
    Q_OBJECT
public:
    // A new case of stationCount stations (TGolbalCtrl::NewCase), or an
    // empty screen for OpenManifoldFile.
    TFrmManifold(QWidget *parent, int stationCount);
    ~TFrmManifold() override;

    TManifoldDesign Design;
    TMainControl MainControl;

    // ------------------------------------------------------------- controls
    QStackedWidget *nbManifold = nullptr;
    QStackedWidget *NbInputPage = nullptr;
    QStackedWidget *NbResult = nullptr;
    QLabel *PlTitle_Input = nullptr;
    QFrame *PlSelect = nullptr;
    QButtonGroup *SelectGroup = nullptr;
    QToolButton *BtnCommon = nullptr;
    std::array<QToolButton *, kManifoldMaxStations> Btn{};
    QPushButton *BtnComplete = nullptr;
    QScrollArea *ScbInput = nullptr;
    QWidget *PlInput = nullptr;
    QFrame *PlDispCyl = nullptr;
    QTableWidget *SgDispCyl = nullptr;
    QFrame *PlDispCommon = nullptr;
    QLabel *LblManifoldnum_Disp = nullptr, *LblSilencerNum_Disp = nullptr, *LblPress_Disp = nullptr,
           *LblAmbientTemp_Disp = nullptr, *LblPressUnit_Disp = nullptr, *LblAmbientTempUnit_Disp = nullptr;
    QLineEdit *EdtManifoldnum_Disp = nullptr, *EdtSilencerNum_Disp = nullptr, *EdtPress_Disp = nullptr,
              *EdtAmbientTemp_Disp = nullptr;
    QPushButton *BtnAdd_Input = nullptr, *BtnCopy_Input = nullptr, *BtnDel_Input = nullptr,
                *BtnNext_Input = nullptr, *BtnReturn_Input = nullptr, *BtnCalNext_Input = nullptr,
                *BtnCancle_Input = nullptr;
    QProgressBar *pbInPut = nullptr;

    // Common 1
    QGroupBox *GbPiping = nullptr;
    QRadioButton *RbDirectType = nullptr, *RbBaseType = nullptr;
    // Common 2
    TModelRow Manifoldnum, SilencerNum;
    QLineEdit *&EdtManifoldnum = Manifoldnum.Edit;
    QLineEdit *&EdtSilencerNum = SilencerNum.Edit;
    TValueRow OpeningSilencer, Press, AmbientTemp;
    QComboBox *&CmbOpeningSilencer = OpeningSilencer.Combo;
    QComboBox *&CmbPress = Press.Combo;
    QComboBox *&CmbAmbientTemp = AmbientTemp.Combo;
    QGroupBox *GbSupply = nullptr, *GbExhaust = nullptr, *GbEffective = nullptr;
    QRadioButton *RbSupplyOneSide = nullptr, *RbSupplyBothSide = nullptr, *RbExhaustOneSide = nullptr,
                 *RbExhaustBothSide = nullptr;
    std::array<QCheckBox *, kManifoldMaxStations> CheckBox{};
    // Cyl 1
    QTableWidget *sgCylinderType = nullptr, *sgSpeedCon = nullptr, *sgQuick = nullptr, *sgSolenoid = nullptr;
    QComboBox *CmbSolenoid = nullptr;
    QLabel *LblCylinderType = nullptr, *LblSpeedCon = nullptr, *LblQuick = nullptr, *LblSolenoid = nullptr;
    // Cyl 2
    QLabel *LblCicuitName = nullptr;
    QLineEdit *EdtCicuitName = nullptr;
    TModelRow Cyinder, SolenoidValue, QuickValue, SpeedR, SpeedL, PipingR, PipingL, Silencer;
    QLabel *LblSup = nullptr;
    QComboBox *CmbSup = nullptr;
    TValueRow OpeningQuick, OpeningR, OpeningL, LengthR, LengthL, SilencerOpening, Stroke, SupplyPressure,
        LoadMass, LoadForce, Mountionangle, FrictionValue;
    QLabel *LblLoadForce1 = nullptr;
    QLabel *LblMove = nullptr;
    QRadioButton *RbPush = nullptr, *RbPull = nullptr;
    QLabel *LblApplication = nullptr, *LblFrictionfactor = nullptr;
    QComboBox *CmbApplication = nullptr, *CmbFrictionfactor = nullptr;

    // Complete
    QScrollArea *ScbComplete = nullptr;
    QWidget *PlComplete = nullptr;
    QPushButton *BtnReturn_Complete = nullptr;

    // Common Result
    QScrollArea *ScbCommonResult = nullptr;
    QWidget *PlCommonResult = nullptr;
    QFrame *PlLeft = nullptr;
    std::array<QLabel *, 10> ListTitles{};
    std::vector<std::unique_ptr<TListPanel>> ResultPanels;
    QFrame *PlCommonBottom = nullptr;
    QLabel *LblAirCycle = nullptr, *LblRequired = nullptr;
    QLineEdit *EdtAirCycle = nullptr, *EdtRequired = nullptr;
    TSpeedButtonEx *SbAirCycle = nullptr, *SbRequired = nullptr;
    QPushButton *BtnToCacl_Result = nullptr, *BtnPrint_Result = nullptr, *BtnSave_Result = nullptr,
                *BtnReturn_Result = nullptr, *BtnCancle_Result = nullptr;

    // Individual Result
    QScrollArea *ScbIndividualReslut = nullptr;
    QWidget *PlIndividualReslut = nullptr;
    QFrame *PlResultSelect = nullptr;
    std::array<QToolButton *, kManifoldMaxStations> BtnResultSelect{};
    QToolButton *SbModelSelect = nullptr, *SbCushionCalc = nullptr;
    QWidget *PlModelSelect = nullptr, *PlCushionCale = nullptr;
    // the station's models and inputs
    std::array<TShowRow, 10> ModelShow{};      // cylinder ... shock absorber, supply mode
    std::array<TShowRow, 9> CommonShow{};      // manifold ... ambient temperature
    std::array<TShowRow, 12> ConditionShow{};  // stroke ... lengths
    std::array<TShowRow, 10> ResultShow{};     // full stroke time ... required air flow
    TCushionPage *panCushionRes = nullptr;
    QChartView *ChartTop = nullptr, *ChartDown = nullptr;
    QPushButton *BtnToShock_Individual = nullptr, *BtnPrint_Individual = nullptr, *BtnSave_Individual = nullptr,
                *BtnReturn_Individual = nullptr;
    QProgressBar *pbToShock = nullptr;

    // ShockABS
    QFrame *PanShockABS = nullptr;
    QPointer<TFrmShockSelect> ShockScreen;

    // Pictures
    TCircuitImage *Image100 = nullptr;
    TCircuitImage *Image101 = nullptr;
    std::array<TCircuitImage *, kManifoldMaxStations> StationImages{};
    TCircuitImage *ImaLockPos = nullptr;
    QPointer<TFrmImage> FrmImage;
    bool Printing = false;

    // ---------------------------------------------------------- operations
    int StationCount() const { return Design.Case.StationCount; }
    int CurStation() const { return Design.CurStation; }
    TManifoldRecord &Station(int n) { return Design.Case.Stations[std::size_t(n)]; }

    void InitStationRecords(int count);
    void BuildStationPictures();
    void FillCylinderTypeGrid();
    void FillSpeedControllerGrid();
    void FillQuickExhaustGrid();
    void FillSolenoidGrid();
    void StoreStationInputs();
    void LoadStationInputs();
    void StoreStationUnitButtons();
    void RestoreStationUnits();
    void SetInputEnabled(QWidget *control, bool enabled);
    void SetKeepModels(bool value);
    void ClearStationValve();
    void ClearAllValves();
    void FillSupplyModes();
    void ApplyManifoldPorts(int manifoldId);
    void ShowSilencerOpening(bool visible);
    void ShowCommonInputs();
    void FillStationModelGrid();
    void ArrangePageControls();
    void SelectStation();
    void SwitchCommonStationPage();
    void ShowStationButtonDown();
    void EnableStationButtons();
    void AddStations(int n);
    bool DeleteCurrentStation();
    void PlaceRightEndPlate();
    void SyncEffectiveTicks();
    void CopyStationOnDrop(int source, int target);
    void DrawStationPicture(int station);
    void DrawRightEndPlate();
    void RedrawCircuit(bool highlight = true);
    int StationAtScreenPoint(const QPoint &p) const;
    void DropStationAt(const QPoint &screenPoint);
    void PictureClick(int tag);
    void ScrollToCurrentStation();

    bool CheckCommonModels();
    bool CheckStationModels();
    void ClearShockSelections();
    void RunCalculation();
    void ShowCommonResults();
    void ShowResultPanels();
    void ShowIndividualResult();
    void ShowStationInputSummary();
    void PrepareCushionOptions();
    void ShowResultButtonDown();
    void ShowResultPage(int page);

    void EmbedShockScreen();
    void SendShockConditions();
    void TakeShockSelection();
    // The conditions the hand-over sends for the current station.
    TShockConditionRec ShockConditions() const;

    QStringList BuildManifoldSaveText();
    bool SaveManifoldFile();
    bool OpenManifoldFile();
    // The numbers an opened case must keep to, from the bound unit buttons.
    TDesignNumberRules CaseNumberRules() const;
    // The check of the case's records against the boxes, asked right before
    // every calculation.
    TCaseGate CaseGate();
    void CollectInputValues();

    // ------------------------------------------------------------ handlers
    void BtnNext_InputClick();
    void BtnReturn_InputClick();
    void BtnCommonClick();
    void Btn1Click(int tag);
    void BtnAdd_InputClick();
    void BtnCopy_InputClick();
    void BtnDel_InputClick();
    void BtnCompleteClick();
    void BtnReturn_CompleteClick();
    void BtnCalNext_InputClick() { RunCalculation(); }
    void BtnReturn_ResultClick();
    void BtnToCacl_ResultClick();
    void BtnReturn_IndividualClick();
    void BtnResultSelect1Click(int tag);
    void SbModelSelectClick(bool cushion);
    void btnCalcClick();
    void BtnToShock_IndividualClick();
    // The selected station's result (kind 2) and the overview (kind 4).
    void BtnPrint_IndividualClick();
    void BtnPrint_ResultClick();
    void SbCyinderClick(int kind, QToolButton *button);
    void sgCylinderTypeClick();
    void sgSpeedConClick();
    void sgQuickClick();
    void sgSolenoidClick();
    void CmbSolenoidChange();
    void CmbSupChange();
    void RbDirectTypeClick();
    void RbSupplyOneSideClick();
    void RbPushClick();
    void EdtCicuitNameChange();
    void CmbApplicationChange();
    void CmbFrictionfactorChange();
    void ValueChanged(QComboBox *combo);
    void UnitClicked(TSpeedButtonEx *button);

    // Runs a picker dialog; tests answer it. True when a model was chosen.
    static std::function<bool(TFrmCommFittings &picker)> PickerRun;
    // Runs the station-count dialog of "Addition"; tests answer it.
    static std::function<bool(QDialog &dialog)> DialogRun;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildForm();
    void buildInputPage(QWidget *page);
    void buildCommon1(QWidget *page);
    void buildCommon2(QWidget *page);
    void buildCyl1(QWidget *page);
    void buildCyl2(QWidget *page);
    void buildCompletePage(QWidget *page);
    void buildCommonResultPage(QWidget *page);
    void buildIndividualPage(QWidget *page);
    void bindUnits();
    void applyTexts();
    void resetInputUnits();
    void createResultPanels();
    void placePictures(QWidget *host, int top, int shift = 0);
    void fitResultCaptions();
    void setPanelWidths();
    TModelRow modelRow(QWidget *parent, const char *base, int kind, int x, int y, int labelWidth, int editWidth);
    TValueRow valueRow(QWidget *parent, const char *base, int x, int y, int labelWidth, int boxWidth = 64);
    TShowRow showRow(QWidget *parent, const char *label, const char *edit, const char *unit, int x, int y,
                     bool withUnit);
    void showValue(QComboBox *combo, TSpeedButtonEx *unit, double base);
    void showValue(QLineEdit *edit, TSpeedButtonEx *unit, double base);
    QString text(const QString &item) const;
    void setValveFamily(int family);
    int valveFamily() const;
    void fillModelFromPicker(int kind, QToolButton *button, TFrmCommFittings &picker);
    bool readOpenedCase(TIniFile &ini);
    void announcePage();
    void onStationImagePressed(int tag, Qt::MouseButton button, const QPoint &globalPos, const QPoint &local);
    void onStationImageMoved(int tag, const QPoint &globalPos, const QPoint &local);
    TCushionInputs cushionInputs() const;

    bool m_loading = false;
    std::array<bool, 3> m_keepModels{};
    // The fitting style each picker kind last returned (stations), and the
    // manifold's and common silencer's.
    std::array<std::array<int, 9>, kManifoldMaxStations> m_joinStyle{};
    std::array<int, 2> m_commonJoinStyle{-1, -1};
    // How far the common result page's title column, as wide as its longest
    // title, moves the circuit and the result columns right.
    int m_titleShift = 0;
    bool m_commonOpeningOffered = false;
    bool m_dragArmed = false;
    QPoint m_dragOffset;
};

// Makes the screen the main window's category 6 (New through the
// station-count dialog, and History).
void RegisterManifoldScreen();
// The file dialogs of the screen's Save and History (tests answer them).
extern std::function<TDesignFileUi(QWidget *)> ManifoldDesignFileUi;

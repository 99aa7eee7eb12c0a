#pragma once
// The shock absorber selection screen: series and options, impact and
// thrust type with the animated case, the driving cylinder, the condition
// inputs with their units, the selection run with its results and data
// sheet, ".Abss" design files and the hand-over from a host screen.
#include "UCalcGate.h"
#include "UPrintSource.h"
#include "UShockCalc.h"

#include <QHash>
#include <QPixmap>
#include <QElapsedTimer>
#include <QPointer>
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

struct TDesignNumberRules;

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QScrollArea;
class QPushButton;
class QToolButton;
class QTableWidget;
class QTimer;
class TClientDataSet;
class TFrmMomentCal_Ver2;
class TIniFile;
class TSkinButton;
class TSpeedButtonEx;

// One condition row: a panel with its caption, input and unit button.
struct TShockInputRow
{
    QFrame *Panel = nullptr;
    QLabel *Caption = nullptr;
    QComboBox *Combo = nullptr;
    TSpeedButtonEx *Unit = nullptr;
};

class TFrmShockSelect : public QWidget, public TPrintSource
{
    Q_OBJECT
public:
    explicit TFrmShockSelect(QWidget *parent = nullptr);
    ~TFrmShockSelect() override;

    // ----------------------------------------------------------- controls
    QLabel *Label88 = nullptr;           // series caption
    QComboBox *cboSeries = nullptr;
    QCheckBox *cbDamper = nullptr;
    QCheckBox *cbCap = nullptr;
    QLabel *imaSeries = nullptr;
    QPlainTextEdit *memSeries = nullptr;
    QLabel *Label94 = nullptr;
    QComboBox *cboImpact = nullptr;
    QLabel *Label95 = nullptr;
    QComboBox *cboThrust = nullptr;
    QLabel *imaImpact = nullptr;

    QFrame *panCylSelect = nullptr;
    QLabel *Label97 = nullptr;
    QLineEdit *ediABSCylinder = nullptr;
    QToolButton *sbABSCylinder = nullptr;
    QToolButton *sbABSCylinderClear = nullptr;
    QPushButton *btnCyliner = nullptr;
    QLabel *imaCyliner = nullptr;
    QLabel *Label98 = nullptr;
    QLabel *panDirection = nullptr;
    QLabel *panCyl1 = nullptr;
    QLabel *panCyl2 = nullptr;
    QLabel *panCyl3 = nullptr;
    QLabel *Label1 = nullptr;            // "..."

    QFrame *Panel64 = nullptr;           // condition caption
    QFrame *panImpactCon = nullptr;
    QFrame *panAbsCacl = nullptr;
    QLabel *labTAbsCacl = nullptr;
    QCheckBox *cbAbsCacl = nullptr;
    QPushButton *sbAbsCacl = nullptr;
    TShockInputRow LoadMass, OtherMass, Friction, Impact, Resisting, Thrust, Supply, Stroke, MotorOut, Drop,
        Load, ThrustAct, MotorTorque, LoadAngle, PaneAngle, Torque, AngularVelocity, MountAngle, Mount,
        MountDis, Quantity, OperateCycle, Ambient;
    QLabel *labTAbsImpact2 = nullptr;
    QCheckBox *cbAbsImpact = nullptr;
    QCheckBox *cbAbsMotorTorque = nullptr;
    QCheckBox *cbAbsTorque = nullptr;
    QCheckBox *cbAbsAngularVelocity = nullptr;
    QFrame *panAbsPiston = nullptr;
    QLabel *labTAbsPiston = nullptr;
    QLineEdit *ediAbsPiston = nullptr;
    QToolButton *sbAbsPiston = nullptr;
    TSpeedButtonEx *sbAbsPiston1 = nullptr;
    QFrame *panAbsResistTorque = nullptr;
    QLabel *labTAbsResistTorque = nullptr;
    QLineEdit *ediAbsResistTorque = nullptr;
    QToolButton *sbAbsResistTorque = nullptr;
    QLabel *sbAbsResistTorque1 = nullptr;
    QFrame *panAbsBottom = nullptr;
    QScrollArea *scrAbsConditions = nullptr;   // the conditions and panAbsBottom

    QFrame *Panel67 = nullptr;           // result caption
    QFrame *panAbsShock = nullptr;       // grid header
    QLabel *Label120 = nullptr;
    QLabel *Label121 = nullptr;
    QLabel *Label118 = nullptr;          // the model caption of the report
    QTableWidget *sgAbsResult = nullptr;
    QLabel *Label110 = nullptr, *Label112 = nullptr, *Label114 = nullptr, *Label116 = nullptr;
    QLineEdit *ediAbsEnergy = nullptr, *ediAbsKinetic = nullptr, *ediAbsThrust = nullptr, *ediAbsMass = nullptr;
    QLabel *sbAbsEnergy = nullptr, *sbAbsKinetic = nullptr, *sbAbsThrust1 = nullptr;
    TSpeedButtonEx *sbAbsMass = nullptr;
    QToolButton *sbAbsResultExR = nullptr;
    QToolButton *sbAbsResultExL = nullptr;

    QFrame *panAbsResult = nullptr;      // data sheet
    QFrame *Panel62 = nullptr;
    QLabel *imaAbsResult = nullptr;
    QLabel *Label122 = nullptr, *Label124 = nullptr, *Label126 = nullptr, *Label128 = nullptr, *Label129 = nullptr,
           *Label131 = nullptr, *Label132 = nullptr, *Label133 = nullptr, *Label135 = nullptr;
    QLineEdit *ediAbsStroke = nullptr, *ediMaxEnergy = nullptr, *ediAbsMaxOperate = nullptr,
              *ediAbsMaxAllowable = nullptr, *ediAbsImpact = nullptr, *ediAbsMinSpring = nullptr,
              *ediAbsMaxSpring = nullptr, *ediAbsWeight = nullptr, *ediAbsTemper = nullptr;
    TSpeedButtonEx *sbAbsStrokeAbsor = nullptr, *sbAbsMaxAllowable = nullptr, *sbAbsImpactIma = nullptr,
                   *sbAbsMinSpring = nullptr, *sbAbsMaxSpring = nullptr, *sbAbsWeight = nullptr,
                   *sbAbsTemper = nullptr;
    QLabel *sbMaxEnergy = nullptr, *sbAbsMaxOperate = nullptr;

    TSkinButton *sbAbsSelectStart = nullptr;
    TSkinButton *sbAbsCancel = nullptr;
    TSkinButton *sbAbsPrint = nullptr;
    TSkinButton *sbABSSave = nullptr;
    QProgressBar *pbAbs = nullptr;
    QTimer *Timer = nullptr;

    // ------------------------------------------------------------- fields
    QStringList SeriesNote, SeriesIds, SeriesCodes, ThrustIds, ResultIds;
    double MinImpactSpeed = 0, MaxImpactSpeed = 0, MinTemperature = 0, MaxTemperature = 0;
    QStringList SaveLines;
    QString CylinderCode;
    bool PushLeft = true;
    QString CylinderModel;
    QString CylinderIdText = QStringLiteral("0");
    bool HostRun = false;
    // The rows of the last selection, as the grid lists them.
    std::unique_ptr<TClientDataSet> CalResultClientDS;
    std::unique_ptr<TClientDataSet> CylinderClientDS;

    // --------------------------------------------------------- operations
    int ImpactIndex() const;
    int32_t ThrustId() const;
    void ArrangeConditionPanels(int type, int32_t thrustId);
    void SetInputMode(int mode);
    void LoadCylinderPictures();
    void CollectShockInputs();
    double InputValue(int height, QWidget *control, TSpeedButtonEx *button) const;
    void FillShockResultGrid();
    void ClearResults();
    void SetResultActions(bool on);
    QStringList BuildShockSaveText();
    bool OpenShockFile();
    // The numbers an opened case must keep to, from the bound unit buttons.
    TDesignNumberRules CaseNumberRules() const;
    // The check of the case's records against the boxes, asked right before
    // every calculation.
    TCaseGate CaseGate();
    // The open after the file was chosen (History and tests).
    bool SaveShockFile();
    void ReadShockRecord(const TIniFile &ini);
    void ReadControlStates(const TIniFile &ini);
    // Steps of the open after the file's checks; true when the case selected.
    bool ReadOpenedCase(const TIniFile &ini);
    void ReceiveShockConditions(const TShockConditionRec &Rec);
    void EnterShockFromHost();
    void RunHostSelection();

    // ----------------------------------------------------------- handlers
    void cboSeriesChange();
    void cbDamperClick();
    void cboImpactChange();
    void cboThrustChange();
    void TimerTimer();
    void cbAbsCaclClick();
    void sbAbsCaclClick();
    void cbAbsImpactClick();
    void cbAbsAngularVelocityClick();
    void cbAbsMotorTorqueClick();
    void cbAbsTorqueClick();
    void btnCylinerClick();
    void sbABSCylinderClick();
    void sbABSCylinderClearClick();
    void sbAbsPistonClick();
    void ediAbsPistonChange();
    void sgAbsResultSelectCell(int row);
    void sbAbsResultExLClick(QObject *sender);
    void sbAbsSelectStartClick();
    void sbAbsCancelClick();
    void sbAbsPrintClick();
    void sbABSSaveClick();
    void sbAbsImpactImaClick();
    void sbAbsTemperClick();

    // The moment dialog of "Cacl", made on first use and kept with the
    // screen; nullptr before.
    TFrmMomentCal_Ver2 *MomentDialog() const;
    // The case has a moment of its own: the moment dialog gave one (or its
    // design file did). A new screen has none.
    bool MomentGiven() const;

    // ------------------------------------------------------------ print
    int PrintKind() const override { return 2; }
    QWidget *PrintWindow() override { return this; }
    QChartView *PrintChart(const QString &) override { return nullptr; }
    void FillReport(TReport &report, const TPrintEntries &entries) override;

private:
    void buildForm();
    void arrangeLayout();
    void fitTexts();
    void fitValueColumns();
    QList<QFrame *> conditionRows() const;
    void fitConditionColumnWidth();
    // Heights from the width of the rows' column; -1: the one they have.
    bool fitRowHeight(QFrame *panel, int columnWidth = -1);
    int conditionRowHeight(const QFrame *panel, int columnWidth = -1) const;
    TShockInputRow makeRow(QWidget *parent, const char *name, const char *caption, int tag, int textTag);
    void bindUnits();
    void fillSeriesAndImpacts();
    int conditionPanelHeight(int tag, int type, int32_t thrustId);
    void applyCylinderCodeRules();
    void showMountPanels(int type, int kind);
    void enable(QWidget *control, bool on, bool clear = true);
    void readBack(QComboBox *combo);
    void showRecordValue(const TShockInputRow &row, double base, int roundDecimals = -1);
    void showRow(QFrame *panel, bool shown, int height = 22);
    void readOptions();
    void invalidate() { SetResultActions(false); }
    bool modelChosen() const;
    void showImpactFrame(int frame);
    QList<std::pair<QComboBox *, TSpeedButtonEx *>> savedInputs() const;
    QList<TSpeedButtonEx *> savedUnitButtons() const;
    QString directionText(bool pushLeft) const;
    // The three names of a cylinder code in the language shown; false, the
    // names left as they are, for a code the program does not know.
    bool showCylinderNames(const QString &code);
    void runSelection();
    void forgetMoment();

    bool eventFilter(QObject *watched, QEvent *event) override;

    int m_frame = 1;
    QList<std::pair<bool, bool>> m_seriesOptions;   // cap, damper offered
    TShockAbsorber m_collected;                      // the inputs of the last run
    QPointer<QComboBox> m_rangeRefused;              // refused when left, focus given back
    QElapsedTimer m_refusedAt;                       // when that refusal's message closed
    bool m_openSelected = false;
    QHash<QString, std::array<QPixmap, 3>> m_frames;   // impact-thrust -> frames
    QString m_frameKey;
    bool m_arranging = false;
    QPointer<TFrmMomentCal_Ver2> m_moment;
};

// The file dialogs of the screen's Save and History (tests answer them).
struct TDesignFileUi;
extern std::function<TDesignFileUi(QWidget *)> ShockDesignFileUi;

// The screen while it exists (hosts, the main window and the report use it).
extern QPointer<TFrmShockSelect> FrmShockSelect;

// Makes the screen the main window's category 7 (New and History).
void RegisterShockScreen();

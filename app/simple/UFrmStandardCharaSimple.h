#pragma once
// The simple standard-circuit screen: the wizard's selection on five pages
// (circuit; conditions with the summary of the last result; the three
// series together; the detailed result; the embedded shock-absorber screen
// or wizard). It runs on the wizard's engine, which is no form: the engine
// builds its controls on page "Fourth", the screen places them on its pages
// and its selection, calculation and result routines run on them.
#include <QStringList>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>

struct TTolm1Data;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QStackedWidget;
class QTableWidget;
class TFrmModelSelect;
class TModelSelectEngine;
class TIniFile;
class TSkinButton;
class TSpeedButtonEx;
struct TDesignFileUi;

class TFrmStandardCharaSimple : public QWidget
{
    Q_OBJECT
public:
    explicit TFrmStandardCharaSimple(QWidget *parent = nullptr);
    ~TFrmStandardCharaSimple() override;

    enum TPage { pgFirst = 0, pgSecond = 1, pgThird = 2, pgFourth = 3, pgFifth = 4 };

    // The wizard's engine that supplies the controls and routines; it owns
    // the screen's calculation object.
    std::unique_ptr<TModelSelectEngine> Engine;

    QStackedWidget *nbStandardCharaSimple = nullptr;
    QWidget *PanShockABS = nullptr;

    // ------------------------------------------------------------ Second
    QFrame *PanInput = nullptr, *plCircuitConfiguration = nullptr, *panImage = nullptr, *plPush = nullptr;
    QFrame *plParaInput = nullptr, *PanConditionInput = nullptr, *PanChange = nullptr;
    QFrame *plPipingLength = nullptr, *plSpeedControllerPositon = nullptr, *plLoadForce = nullptr, *plApp = nullptr,
           *plFriction = nullptr, *plSupply = nullptr, *plAmbient = nullptr;
    QLabel *ImaApp = nullptr, *LabApp = nullptr;
    TSkinButton *sbCircuit = nullptr, *sbChange = nullptr, *sbChange1 = nullptr, *sbStarts = nullptr;
    QFrame *plCalculationResult = nullptr;
    QLineEdit *ediResSelCyl_Dis = nullptr, *ediResSelSol_Dis = nullptr, *ediResSelMan_Dis = nullptr,
              *ediResSelSil_Dis = nullptr, *ediResSelQuick_Dis = nullptr, *ediResSelFlow1_Dis = nullptr,
              *ediResSelFlow2_Dis = nullptr, *ediResSelPip_Dis = nullptr, *ediResSelPip1_Dis = nullptr,
              *ediShockRes_Dis = nullptr;
    QLineEdit *ediFullStrokeRes_Dis = nullptr, *ediMeanRes_Dis = nullptr, *ediMaxRes_Dis = nullptr,
              *ediVelocityRes_Dis = nullptr, *ediAirRes_Dis = nullptr, *ediRequiredRes_Dis = nullptr;
    TSpeedButtonEx *sbFullStrokeRes_Dis = nullptr, *sbMeanRes_Dis = nullptr, *sbMaxRes_Dis = nullptr,
                   *sbVelocityRes_Dis = nullptr, *sbAirRes_Dis = nullptr, *sbRequiredRes_Dis = nullptr;
    QLabel *panResultTitle_Dis = nullptr, *panCon_Dis = nullptr;
    TSkinButton *sbDetail = nullptr, *sbHelp = nullptr, *sbCancel = nullptr, *sbCalSave = nullptr,
                *sbCalPrint = nullptr, *sbToShock = nullptr, *sbToChrst = nullptr;
    QProgressBar *pbToShock = nullptr, *pbToChrst = nullptr;

    // ------------------------------------------------------------ Third
    QFrame *PanThrid = nullptr, *panSelectCylinder = nullptr, *plSelectSolAndPiping = nullptr, *Panel45 = nullptr,
           *Panel48 = nullptr, *Panel49 = nullptr, *Panel51 = nullptr, *Panel65 = nullptr;
    TSkinButton *sbSolNext = nullptr, *sbPipNext = nullptr, *sbCalConReturn = nullptr, *sbCalConCancle = nullptr;
    QFrame *PanHint = nullptr;
    QLabel *imaSeriesPict = nullptr;
    QPlainTextEdit *memUserNote = nullptr;
    TSkinButton *BitBtnClose = nullptr;

    // ------------------------------------------------------------ Fifth
    TFrmModelSelect *EmbeddedWizard = nullptr;

    // ------------------------------------------------------------ frame
    void FormShow();
    void ResetSimplePages();
    void nbStandardCharaSimplePageChanged();
    void EnableSeriesStep(int step);
    int SeriesStep() const;
    void sbCirNextClick();
    void sbCirCancelClick();
    void sbCircuitClick();
    void sbDetailClick();
    void sbHelpClick();
    void sbCalCancelClick();
    void sbCancelClick();
    void BitBtnCloseClick();
    void PrepareConditionsForCircuit();

    // ------------------------------------------------------------ conditions
    void ToggleConditionLock();
    bool ConditionsOpen() const;
    // A primary input changed: the shown result is no longer current.
    void InvalidateResult();
    void sbStartsClick();
    void CopyConditionsToRecord();
    void cboAppChange();

    // ------------------------------------------------------------ series
    void ClearPipingChoice();
    void ClearValveChoice();
    void sbSolNextClick();
    void sbPipNextClick();
    void sbCalConReturnClick();
    void ShowSeriesHint(QTableWidget *grid);

    // ------------------------------------------------------------ results
    void EnableResultButtons(bool enabled);
    void ReturnToSummary();
    // The model texts of page "Fourth" into the summary.
    void CopyModelsToSummary();

    // ------------------------------------------------------------ hand-overs
    void sbToChrstClick();
    void EmbedWizard();
    void PrefillEmbeddedWizard();
    void CopyScreenToEmbeddedWizard();
    void sbCalPrintClick();
    void sbToShockClick();
    // Model Changing on page "Fourth".
    void sbSilSelectClick();
    // The shock screen's OK: its absorber into the summary, page "Second".
    void TakeShockResultSimple();

    // ------------------------------------------------------------ design files
    // The simple parameter set of the case's last local calculation.
    QStringList CaseDump;
    void DumpCalcParameters(const TTolm1Data &inputs);
    QStringList BuildSaveText();
    bool sbCalSaveClick();
    // History: the open dialog, then the case on page "Fourth" with its
    // calculation done again; false when cancelled or refused.
    bool OpenSimpleFile();
    // A saved case that did not calculate again (code of the run): page
    // "Second" with its conditions and the names of its models, no values,
    // the result buttons off, and one message that says why.
    void ShowCaseWithoutResults(int code);

    // Runs f with the condition block enabled, so that the wizard's routines
    // see the locked inputs as the values of the case.
    void WithConditionsOpen(const std::function<void()> &f);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct TUnitGroup
    {
        const char *ButtonKey;
        const char *ComboKey;
        TSpeedButtonEx *Button;
        QComboBox *Combo;
    };
    QList<TUnitGroup> UnitGroups() const;
    static const TUnitGroup *FindGroup(const QList<TUnitGroup> &groups, const char *button);
    void ReadCase(const TIniFile &ini);
    void ReadUnitGroup(const TIniFile &ini, const char *button);
    void ReadIndex(const TIniFile &ini, QComboBox *combo);
    void ReadGridRow(const TIniFile &ini, QTableWidget *grid);
    QWidget *m_hookedShock = nullptr;

    void buildForm();
    void buildSecondPage(QWidget *page);
    void buildThirdPage(QWidget *page);
    void adoptFourthPage(QWidget *page);
    void hideWizardExtras();
    void wireHandlers();
    void showPage(int page);
    void moveRow(const char *caption, QWidget *input, QWidget *button, QWidget *to, int y);

    bool m_locked = false;
    bool m_shown = false;
    bool m_quiet = false;
};

extern TFrmStandardCharaSimple *FrmStandardCharaSimple;

// The file dialogs and messages of the ".Sim" files (tests put their own).
extern std::function<TDesignFileUi(QWidget *)> SimpleFileUi;

// The main window's maker of the simple screen (category 8).
void RegisterStandardCharaSimpleScreen();

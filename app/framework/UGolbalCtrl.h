#pragma once
// The program's one global controller: the settings of "System.ini", the
// language object, the unit manager, the data gateway with the shared query,
// the circuit-code names, the help topic of the current page, and the
// binding of the calculation libraries.
#include "UClientDataSet.h"
#include "UCommUnit.h"
#include "UDMComm.h"
#include "UUnitManager.h"
#include "UWrapCOMDM_ICOM.h"
#include "UXMLLan.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

class QLabel;
class QLibrary;
class QWidget;
class TIniFile;
class TSpeedButtonEx;

// The calculation objects and the records sent with them.
class SiRQView;
class CTOLMView;
class CTOLMView1;
struct TWizRec;
struct TManifoldRecord;

// One step of the splash screen's gauge (10 points); the start-up code sets
// it while the splash is shown, an empty hook does nothing.
using TSplashStepHook = std::function<void()>;
void SetSplashStepHook(TSplashStepHook hook);

// True when a file can be created in the folder.
bool FolderWritable(const QString &folder);
// The program's own English texts, for when no language file can be read.
QString BuiltInLanguageFile();

// The languages in the order of TGolbalCtrl::LanguageInstalled.
inline constexpr int LanguageCount = 11;
extern const std::array<const char *, LanguageCount> InstalledLanguageNames;

// Runs a calculation on a worker thread while the GUI thread keeps painting
// and refuses the user's input; on any other thread it runs it directly.
// What the run throws is thrown again here.
int RunOffGuiThread(const std::function<int()> &run);

class TGolbalCtrl
{
public:
    TGolbalCtrl();
    ~TGolbalCtrl();
    TGolbalCtrl(const TGolbalCtrl &) = delete;
    TGolbalCtrl &operator=(const TGolbalCtrl &) = delete;

    // -------------------------------------------------------------- data

    QLibrary *SirqHandle = nullptr;    // libSirq.so while loaded
    QLibrary *TolmHandle = nullptr;    // libTolm.so while loaded
    QLibrary *Tolm1Handle = nullptr;   // libTolm1.so while loaded
    bool WebMode = false;              // [System] VEKType <> 0
    QString Language;
    QString DefaultLanguage;
    int AreaProduct = 0;               // 0 Asia, 1 Europe, 2 South America, 3 North America
    QString AreaConnectionType;
    QString AreaText2;                 // never filled
    QString AreaText3;                 // never filled
    TMutiLanFieldName LanFieldNames;
    std::unique_ptr<TClientDataSet> QueryDataSet;   // the shared result of OpenQuery
    TCircuitPara CircuitPara;
    std::unique_ptr<TUnitManager> UnitManager;
    std::unique_ptr<TXMLLan> XMLLan;
    std::unique_ptr<TClientDataSet> CalcBaseParaDataSet;   // M_Calcbasepara
    QString WSDLUrl;
    bool EmbeddedScreen = false;
    bool NewCase = false;
    int StartNum = 0;
    int CaclSil = 0;
    bool ShockStandalone = false;
    bool UnitFreedom = false;
    int DefaultSchemeID = 0;
    QString ExeDir;                    // the program folder, with a trailing "/"
    std::unique_ptr<TWrapVEKCOM_DML> Gateway;
    std::unique_ptr<TClientDataSet> UnitSchemeDataSet;     // UnitSchemeDetail
    QString MsgButtonCaptions;         // MSGYES;MSGNO;MSGOK;MSGCANCEL
    QString InstallLanPath;
    QString WSDLLocation;
    int UseProxy = 0;
    QString ProxyAddress;
    QString ProxyPort;
    int UserLogin = 0;
    QString UserName;
    QString UserPassword;              // in memory in the clear, protected on disk
    // Chinese, English, German, Italian, Japanese, Korean, French,
    // Portuguese, Spanish, Russia, ChineseTraditional
    std::array<bool, LanguageCount> LanguageInstalled{};
    bool LocalMode = true;
    bool UpdatePending = false;
    int HelpContext = 0;
    int VersionInfo = 0;
    QString Version;
    QString IniTimeStamp;              // "yyyy-MM-dd hh:mm", empty without "System.ini"
    int DebugLevel = 0;
    // "System.ini" was missing or unreadable at start: the defaults apply.
    bool SettingsDefaulted = false;
    // "System.ini" was cut short (missing keys took their defaults), or
    // cannot be written.
    bool SettingsCut = false;
    bool SettingsReadOnly = false;
    // The user's language file could not be read; English is shown.
    bool LanguageFallback = false;

    // ----------------------------------------------------------- start-up

    // The whole start-up; false ends the program.
    bool Initialize();
    void ReadSettings();
    void ChooseStartLanguage(TIniFile &ini);
    void BuildLanguageFieldNames();
    // Throws when the query fails or a valve code has no number.
    void LoadCircuitNames(TCircuitPara &para);
    void ReadIniTimeStamp(const QString &fileName);
    // Throws when the stamp does not read or the file's time cannot be set.
    void RestoreIniTimeStamp(const QString &fileName, const QString &stamp);
    void ReadDebugLevel();
    // The settings file: ExeDir + "System.ini".
    QString SettingsFile() const;

    // ------------------------------------------------- calculation libraries
    // (defined with the library binding, UGolbalCtrlCalc.cpp)
    //
    // Create: web mode a zero-filled local mirror; local mode loads
    // ExeDir + "libSirq.so" / "libTolm1.so" / "libTolm.so" and calls its
    // create export (nullptr when the library or export is missing). Free
    // hands the object back to the same library and unloads it once.
    //
    // Runners, web mode: the records go to the service (leading byte 1 added
    // here), the result blocks come back into the object, and with result 0
    // the trend file ExeDir + stem + ".dat" is fetched and inflated. A failed
    // call, a block shorter than its layout (with result 0) or a bad download
    // throws std::runtime_error (EVEKServiceError, ECompressFileError); the
    // block is then not copied and no file is left. Local mode: the cylinder
    // runners write the stem into the object's name field and answer -200;
    // the circuit runners write the stem, call the module's fill hook and run
    // the library (without a hook nothing runs and the answer is -1). Wrong
    // record sizes throw std::invalid_argument.

    SiRQView *CreateSirqView();
    void FreeSirqView(SiRQView *view);
    CTOLMView1 *CreateTolm1View();
    void FreeTolm1View(CTOLMView1 *view);
    CTOLMView *CreateTolmView();
    void FreeTolmView(CTOLMView *view);
    // pubRecord: the 90-byte common record; records: count (1 to 20) stations.
    int SimulateManifold(SiRQView *view, const QByteArray &pubRecord, const TManifoldRecord *records,
                         int count);
    // pubRecord: the 213-byte common record; branchBlock: 27,698 bytes (count,
    // branch type, 10 TWizRec).
    int SimulateBranch(SiRQView *view, const QByteArray &pubRecord, const QByteArray &branchBlock);
    int RunChrstCalc(CTOLMView *view, const TWizRec &rec);
    int RunChrstCalc1(CTOLMView1 *view, const TWizRec &rec);
    int RunChrstCalc2(CTOLMView1 *view, const TWizRec &rec);
    int RunChrstCalcSim2(CTOLMView1 *view, const TWizRec &rec);
    int RunChrstCalcAddValve(CTOLMView1 *view, const TWizRec &rec);
    int RunChrstCalcFit(CTOLMView1 *view, const TWizRec &rec);
    int RunChrstCalcPip(CTOLMView1 *view, const TWizRec &rec);
    int RunChrstCalcMat(CTOLMView1 *view, const TWizRec &rec);
    // fileName: stem + ".dat", a plain file name. A service that gives a
    // size above MaxResultFileSize is refused before any byte is kept.
    static constexpr int MaxResultFileSize = 64 << 20;
    void DownloadResultFile(const QString &fileName);
    // The work-file stem: 32 upper-case hexadecimal digits, the processor
    // identification (zeros where there is none) and the process id, so
    // that two running copies never share a work file.
    QString GetWorkFileName();
    // The stem of a run of process pid on this machine.
    static QString WorkFileNameOf(qint64 pid);
    // Removes the trend files left by runs of this machine whose process
    // has ended (killed or crashed), from the running program's folder and
    // from ExeDir; files of running copies, of other machines and of other
    // users stay.
    void ClearEndedRunFiles() const;
    // Where a calculation's trend file with this stem lies: in web mode
    // ExeDir (DownloadResultFile puts it there), in local mode the folder
    // of the running program, where the libraries write it. Empty for a
    // stem that is not a plain file name.
    QString TrendFilePath(const QString &stem) const;

    // How often each library is loaded: every create loads once more, every
    // free unloads once; the handle goes when the count reaches 0.
    int SirqLoads = 0;
    int TolmLoads = 0;
    int Tolm1Loads = 0;
    // Marks the progress window's steps before a service call (the progress
    // window sets it); pending events are processed afterwards in any case.
    std::function<void()> MarkServiceSteps;
    // Local mode: the manifold and branch modules fill the simulation
    // object's input (after the run-input name is written, before the run).
    std::function<void()> FillManifoldSimInput;
    std::function<void()> FillBranchSimInput;

    // ------------------------------------------------------------ queries
    // Values from outside the program go in params, one per "?" of the text.

    // Replaces QueryDataSet's rows; false on any error (it is then closed).
    bool OpenQuery(const QString &sql, const QVariantList &params = {});
    // The same into the dataset, its filter cleared first; errors leave it
    // closed or empty.
    void OpenQueryInto(const QString &sql, TClientDataSet *dataSet, const QVariantList &params = {});
    // The unit of a scheme's item from UnitSchemeDataSet; the outputs stay
    // as they are when no row matches. False only on an error.
    bool GetUnitCategory(int schemeId, int modelId, int itemId, int &unitCategoryId,
                         int &subUnitCategoryId);

    // Lookups by row id: the outputs stay as they are when there is no row
    // or the query fails.
    void GetCylinderNameAndSeries(int id, QString &series, QString &name);
    void GetValveName(int id, QString &name);
    void GetValveManifoldCode(int id, QString &code);
    void GetValveManifoldName(int id, QString &name);
    void GetValveSeriesId(int id, QString &series);
    double GetValveSilencerArea(int id);            // 0 without a row
    bool IsSilencerOpeningAdjustable(int id);       // OPEN_SWICH = 1

    // ----------------------------------------------------------- pictures
    // The picture column of the first row is shown in the label (nothing
    // when there is no row or the bytes are no picture). A failing query
    // throws (std::exception).

    void LoadDbPicture(const QString &sql, const QString &column, QLabel *image,
                       const QVariantList &params = {});
    void LoadNaviPicture(const QString &sql, const QString &column, QLabel *image,
                         const QVariantList &params = {});
    // Also leaves the row in QueryDataSet.
    void LoadDbPictureKeep(const QString &sql, const QString &column, QLabel *image,
                           const QVariantList &params = {});
    void LoadSeriesPicture(const QString &seriesKey, QLabel *image);
    void LoadMountingPicture(const QString &code, QLabel *image);
    void LoadLoadTypePicture(const QString &code, QLabel *image);
    void LoadShockAbsorberDrawing(const QString &modelName, QLabel *image);
    void LoadFrictionPicture(int index, QLabel *image);
    void LoadApplicationPicture(int index, QLabel *image);
    void LoadMountingAnglePicture(QLabel *image, double angle);
    // The top position of the part's picture: 52 for the other case at 0
    // degrees, 90 otherwise.
    int LoadRotaryAnglePicture(bool consistent, QLabel *image, double angle, int id);
    // The picture numbers the two angle loaders choose.
    static int MountingAnglePictureId(double angle);
    static int RotaryAnglePictureId(bool consistent, double angle);

    // ----------------------------------------- temporary catalogue rows
    // Local database only; errors throw (std::exception).

    // Every table whose name starts with "M" gets a DelFlag column (1).
    void EnsureDelFlagColumns();
    // Deletes every row with DelFlag 0 of those tables.
    void PurgeDeletedRows();
    // Copies the row as a temporary row (DelFlag 0) under max(id) + 1 and
    // answers that id.
    int CopyCatalogueRow(const QString &table, int id);
    void SetDelFlag(const QString &table, int id, int flag);

    // ---------------------------------------------- controls and routines

    // Enables or greys a combo box (with its unit button), a rich edit or an
    // edit box; owner is the form whose component the combo's Tag names.
    void SetControlEnabled(QWidget *control, bool enabled, bool clearText, QWidget *owner);
    static void SplitCommaList(QStringList &list, const QString &text);
    static void FitFormToPanel(QWidget *form, QWidget *panel);
    // The lines as one text file, whole or not at all.
    static bool WriteLinesToFile(const QString &fileName, const QStringList &lines);
    static bool IsCushionCalcSupported(const QString &seriesCode);
    // A combo box: the unit button's base value; an edit box: its number
    // (throws EDataSetError for a text that is no number); otherwise 0.
    double GetInputValue(bool use, QWidget *control, TSpeedButtonEx *unitButton);

    // --------------------------------------------------------------- help

    void SetHelpContext(int screen, int mode, int page, int subPage);
    void ClearHelpContext();
    bool IsHelpUnavailable() const;

private:
    void splashStep();
    void reportDefaultedSettings();
    void reportSettingsState();
    void loadLanguage();
    // The first row's picture into the label; false when there is no row.
    void showPicture(TClientDataSet &ds, const QString &column, QLabel *image);
    void loadPictureInto(TClientDataSet &ds, const QString &sql, const QVariantList &params);
    TDMComm &localData() const;
};

// The program's one controller; nullptr before the main window made it.
extern TGolbalCtrl *GolbalCtrl;

// The controller's language and unit objects; null before the controller exists.
inline TXMLLan *lan() { return GolbalCtrl ? GolbalCtrl->XMLLan.get() : nullptr; }
inline TUnitManager *units() { return GolbalCtrl ? GolbalCtrl->UnitManager.get() : nullptr; }

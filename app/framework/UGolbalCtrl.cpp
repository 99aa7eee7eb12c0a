/*
 * Runs the program's start-up and keeps what other parts share afterwards: the settings, the
 * language texts, the data gateway, the unit manager and a few reference tables. Initialize is the
 * entry, and its order matters: settings choose the language, the language supplies the message
 * texts, and the gateway must be connected before circuit names, units and base parameters can be
 * queried. The valve, cylinder and silencer lookups go through OpenQuery into one shared
 * QueryDataSet, so a further lookup replaces the rows of the one before. The temporary catalogue
 * rows bypass the gateway's queries and work on the local database itself, where DelFlag 0 marks a
 * row that PurgeDeletedRows will remove.
 */
#include "UGolbalCtrl.h"
#include "UAppPaths.h"
#include "UCommonFunUnit.h"
#include "UComponentUnit.h"
#include "UDMComm.h"
#include "FileEncrypt.h"
#include "UIniFile.h"
#include "UJpegImage.h"
#include "UMessageText.h"
#include "UNumberText.h"
#include "UProxyPassword.h"
#include "UUpdateFiles.h"
#include "UUnitManager.h"
#include "UXMLLan.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QSignalBlocker>
#include <QSqlField>
#include <QSqlRecord>
#include <QStringDecoder>
#include <QTemporaryFile>
#include <QTextEdit>

#include <algorithm>

// Does not own the controller. The destructor sets it back to null when it still points to the
// object being destroyed.
TGolbalCtrl *GolbalCtrl = nullptr;

// The position in this list is the index into LanguageInstalled, and the names double as keys in
// "System.ini" and as endings of column names. A changed spelling, even of "Russia", would
// therefore miss existing settings and columns.
const std::array<const char *, LanguageCount> InstalledLanguageNames = {
    "Chinese", "English", "German", "Italian", "Japanese", "Korean",
    "French", "Portuguese", "Spanish", "Russia", "ChineseTraditional",
};

namespace {
// One hook for the whole process, not one per controller; it may be empty.
TSplashStepHook g_splashStep;

const QString kSystem = QStringLiteral("System");
const QString kDefaultUnit = QStringLiteral("DefaultUnit");

// Compares exactly, including case, and gives -1 for an unknown name, so the result must be
// checked before it is used as an index.
int InstalledIndex(const QString &language)
{
    for (int i = 0; i < LanguageCount; ++i) {
        if (language == QLatin1String(InstalledLanguageNames[i]))
            return i;
    }
    return -1;
}

// The colour of disabled inputs ($C8D0D4 as blue, green, red).
const QColor kDisabledColour(0xD4, 0xD0, 0xC8);

// Changes the Base role on a copy of the widget's palette, so that its other colours stay as they
// are.
void SetBaseColour(QWidget *w, const QColor &colour)
{
    QPalette pal = w->palette();
    pal.setColor(QPalette::Base, colour);
    w->setPalette(pal);
}

// Taken from the application's palette, because the control's own may still hold the disabled
// colour that SetBaseColour put there.
QColor WindowColour()
{
    return QApplication::palette().color(QPalette::Base);
}

// A table name of the local database, as it is spelt there; throws for a
// name that is none.
QString CheckedTable(const QSqlDatabase &db, const QString &table)
{
    // A table name cannot be bound as a query parameter, so CopyCatalogueRow and SetDelFlag join
    // it into their SQL. Letting through only names the database itself lists keeps other text out
    // of those statements.
    for (const QString &t : db.tables()) {
        if (t.compare(table, Qt::CaseInsensitive) == 0)
            return t;
    }
    throw std::runtime_error(QStringLiteral("no table %1").arg(table).toStdString());
}
} // namespace

// Replaces the previous hook; passing an empty function turns the steps off.
void SetSplashStepHook(TSplashStepHook hook)
{
    g_splashStep = std::move(hook);
}

// The three data sets exist from construction on, so OpenQuery and GetUnitCategory can use them
// without a null check even before Initialize has run.
TGolbalCtrl::TGolbalCtrl()
    : QueryDataSet(std::make_unique<TClientDataSet>()),
      CalcBaseParaDataSet(std::make_unique<TClientDataSet>()),
      UnitSchemeDataSet(std::make_unique<TClientDataSet>())
{
}

namespace {
// The controller whose language the numbers follow.
const TGolbalCtrl *g_numberLanguageOwner = nullptr;
}

TGolbalCtrl::~TGolbalCtrl()
{
    // Must go before the gateway: the query function given to the unit manager in Initialize holds
    // a plain pointer to it.
    UnitManager.reset();
    Gateway.reset();
    XMLLan.reset();
    // Another controller may have taken the global pointer meanwhile, so it is cleared only if it
    // still means this one.
    if (GolbalCtrl == this)
        GolbalCtrl = nullptr;
    // The numbers' language leaves with the controller that set it.
    if (g_numberLanguageOwner == this) {
        // Only the controller that last set the number language takes it back. Destroying an older
        // controller therefore leaves the number format of a newer one alone.
        g_numberLanguageOwner = nullptr;
        SetNumberLanguage(QString());
    }
}

void TGolbalCtrl::splashStep()
{
    if (g_splashStep)
        g_splashStep();
}

QString TGolbalCtrl::SettingsFile() const
{
    // The name is appended directly, so ExeDir has to end with a separator. It is filled at the
    // start of Initialize, before the first use there.
    return ExeDir + QStringLiteral("System.ini");
}

// ----------------------------------------------------------------- start-up

bool TGolbalCtrl::Initialize()
{
    // Failures leave here as false. Exceptions are caught at the end without a message, whereas
    // the read-only folder and the missing local catalogue are reported before returning.
    try {
        // The "::" is needed: without it the name would mean the member being assigned, not the
        // global function.
        ExeDir = ::ExeDir();
        // Trend files of runs that were killed or crashed go before anything
        // else; they would otherwise stay for good.
        ClearEndedRunFiles();
        // Has to come before ReadSettings, which may write a newly chosen language into the file
        // and so change its modification time.
        ReadIniTimeStamp(SettingsFile());
        ReadSettings();
        splashStep();
        // Numbers are written and read as the chosen language writes them.
        SetNumberLanguage(Language);
        // Remembered so that the destructor knows whether the number language is its own to reset.
        g_numberLanguageOwner = this;
        BuildLanguageFieldNames();
        loadLanguage();
        // From here on messages appear in the loaded language. That is why the language fallback
        // and the state of the settings file are reported further down and not where they are
        // found.
        XMLLan->InstallMessageTexts();
        MsgButtonCaptions = XMLLan->MsgButtonCaptions();
        XMLLan->Edition = VersionInfo;
        XMLLan->LanguageName = Language;
        splashStep();
        if (LanguageFallback)
            ShowMessageKey(QStringLiteral("LANGUAGEFALLBACK"), mtWarning, mbOKOnly);
        reportSettingsState();

        // Without write access to the program folder or its catalogue
        // folder nothing the user does can be kept.
        for (const QString &folder : {ExeDir, ExeDir + QStringLiteral("Data/")}) {
            // The catalogue folder matters only in local mode, and a folder that does not exist is
            // passed over instead of being reported as read-only.
            if ((!LocalMode && folder != ExeDir) || !QFileInfo::exists(folder))
                continue;
            if (!FolderWritable(folder)) {
                ShowMessageText(MessageText(QStringLiteral("STARTFOLDERREADONLY")).arg(QDir::toNativeSeparators(folder)),
                                mtError, mbOKOnly);
                return false;
            }
        }

        // Stays assigned when Connect fails, so a non-null Gateway alone does not prove a
        // connection.
        Gateway = std::make_unique<TWrapVEKCOM_DML>();
        if (!Gateway->Connect(WebMode, WSDLUrl, UserLogin, UseProxy, Language, UserPassword, UserName,
                              ProxyPort, ProxyAddress)) {
            // Only local mode gets a message here, naming the database file and the data module's
            // last error if there is a module.
            if (LocalMode)
                ShowMessageText(MessageText(QStringLiteral("STARTNOCATALOGUE"))
                                    .arg(QDir::toNativeSeparators(TDMComm::DatabaseFile()),
                                         DMComm ? DMComm->LastError() : QString()),
                                mtError, mbOKOnly);
            return false;
        }
        // Without a settings file at start there is no time to put back; a
        // time that cannot be put back is no reason to stop.
        if (!IniTimeStamp.isEmpty()) {
            try {
                RestoreIniTimeStamp(SettingsFile(), IniTimeStamp);
            } catch (const std::exception &) {
            }
        }
        splashStep();

        // Needs both the connected gateway for the codes and XMLLan for the texts. An exception
        // from it ends the start-up.
        LoadCircuitNames(CircuitPara);
        splashStep();

        // A plain pointer for the function below to capture. It stays valid because the destructor
        // releases the unit manager first.
        TWrapVEKCOM_DML *gateway = Gateway.get();
        UnitManager = std::make_unique<TUnitManager>(
            LanguageToLcid(Language),
            [gateway](const QString &sql, QList<QSqlRecord> &rows, QString &error) {
                // The unit manager is told of failure by the return value and the error text, so
                // exceptions are turned into those here.
                try {
                    TClientDataSet ds;
                    ds.SetData(gateway->QueryData(sql));
                    // Cleared only after the query has succeeded; when QueryData throws, the
                    // caller's list is left as it was.
                    rows.clear();
                    for (ds.First(); !ds.Eof(); ds.Next()) {
                        QSqlRecord rec;
                        for (int i = 0; i < ds.FieldCount(); ++i) {
                            const TField f = ds.Fields(i);
                            // The field is declared with the type of the value it is about to
                            // hold, row by row, since QSqlField needs a type before it can take a
                            // value.
                            QSqlField field(f.FieldName(), f.Value().metaType());
                            field.setValue(f.Value());
                            rec.append(field);
                        }
                        rows << rec;
                    }
                    return true;
                } catch (const std::exception &e) {
                    error = QString::fromStdString(e.what());
                    return false;
                }
            });
        splashStep();

        // OpenQueryInto swallows errors, so a failure here leaves the data set closed and the
        // start-up still succeeds. Users of the set have to reckon with that.
        OpenQueryInto(QStringLiteral("Select * from M_Calcbasepara"), CalcBaseParaDataSet.get());
        splashStep();
        // Loaded only when UnitFreedom is off; otherwise the set searched by GetUnitCategory stays
        // closed.
        if (!UnitFreedom)
            OpenQueryInto(QStringLiteral("Select * from UnitSchemeDetail"), UnitSchemeDataSet.get());
        return true;
    } catch (...) {
        // Parts created before the exception stay in place until the destructor releases them.
        return false;
    }
}

void TGolbalCtrl::reportDefaultedSettings()
{
    ShowMessageKey(QStringLiteral("SYSTEMINIDEFAULTS"), mtWarning, mbOKOnly);
}

void TGolbalCtrl::reportSettingsState()
{
    // At most one message appears, the gravest first: an unusable file hides a cut one, and a cut
    // one hides a read-only one.
    if (SettingsDefaulted)
        reportDefaultedSettings();
    else if (SettingsCut)
        ShowMessageKey(QStringLiteral("SYSTEMINIRESET"), mtWarning, mbOKOnly);
    else if (SettingsReadOnly)
        ShowMessageKey(QStringLiteral("SYSTEMINIREADONLY"), mtWarning, mbOKOnly);
}

void TGolbalCtrl::loadLanguage()
{
    // The user's language, else English from the folder, else the program's
    // own English texts.
    LanguageFallback = false;
    // Language keeps its value even when the texts fall back. With French chosen and no French
    // file, the texts are English while numbers and the "_French" column names still follow
    // French.
    XMLLan = std::make_unique<TXMLLan>(LanguageFile(Language));
    if (XMLLan->IsLoaded())
        return;
    // Set before English is tried, so the warning comes whether the folder's file or the built-in
    // one is used in the end.
    LanguageFallback = true;
    XMLLan->SetLanguageFile(LanguageFile(QStringLiteral("English")));
    if (!XMLLan->IsLoaded())
        XMLLan->SetLanguageFile(BuiltInLanguageFile());
}

// The resources live in a static library: named here so that they are linked.
static void initResources()
{
    // The macro declares a function at the place of use and therefore cannot stand inside a
    // namespace, which is why this is a static function and not part of the unnamed namespace.
    Q_INIT_RESOURCE(resources);
}

QString BuiltInLanguageFile()
{
    // A static local is initialised once, so the resources are registered on the first call and
    // the comma expression merely supplies a value to store.
    static const bool ready = (initResources(), true);
    (void)ready;
    return QStringLiteral(":/Language/English.xml");
}

bool FolderWritable(const QString &folder)
{
    // Tried, not read from the permission bits: ownership, access lists and
    // read-only mounts all show here.
    QTemporaryFile probe(QDir(folder).filePath(QStringLiteral(".crv-write-XXXXXX")));
    // The temporary file is removed again when the probe goes out of scope. The X's are replaced
    // by a unique ending, so an existing file is not overwritten.
    return probe.open();
}

void TGolbalCtrl::ReadSettings()
{
    const QString file = SettingsFile();
    // A missing or unreadable file: the defaults, and nothing is written
    // over what may be left of it.
    SettingsDefaulted = false;
    SettingsCut = false;
    QByteArray bytes;
    // Also hands back the bytes it read, which the completeness check below needs.
    const bool usable = SettingsFileUsable(file, &bytes);
    // Written whole, the file ends with a line end and holds [System].
    SettingsCut = usable && (!bytes.endsWith('\n') || !bytes.toLower().contains("[system]"));
    SettingsDefaulted = !usable;
    SettingsReadOnly = usable && !QFileInfo(file).isWritable();
    // The permission bits can promise more than the system grants, so the file is opened for
    // writing as well. ReadWrite does not truncate, so the content survives the test.
    if (usable && !SettingsReadOnly) {
        QFile probe(file);
        SettingsReadOnly = !probe.open(QIODevice::ReadWrite);
    }
    // For an unusable file the name is left empty, and the reads below then yield the defaults
    // given with them.
    TIniFile ini(usable ? file : QString(), usable);

    VersionInfo = ini.ReadInteger(kSystem, QStringLiteral("VersionInfo"), 0);
    Version = ini.ReadString(kSystem, QStringLiteral("Version"), QStringLiteral("0"));
    AreaProduct = ini.ReadInteger(kDefaultUnit, QStringLiteral("AreaProduct"), 0);
    CaclSil = ini.ReadInteger(kSystem, QStringLiteral("CaclSil"), 0);
    DefaultLanguage = ini.ReadString(kSystem, QStringLiteral("DefaultLanguage"), QStringLiteral("English"));
    Language = DefaultLanguage;
    // A missing key counts as installed because the default is 1; a stored value other than 1
    // means not installed.
    for (int i = 0; i < LanguageCount; ++i)
        LanguageInstalled[i] = ini.ReadInteger(kSystem, QLatin1String(InstalledLanguageNames[i]), 1) == 1;
    // May replace Language and write the new choice to the file, so it needs LanguageInstalled
    // filled first. DefaultLanguage is brought into line afterwards.
    ChooseStartLanguage(ini);
    DefaultLanguage = Language;
    WSDLLocation = ini.ReadString(kSystem, QStringLiteral("WSDLLocation_qpw"), QString());
    // Joined without a separator, so the stored location has to end with one.
    WSDLUrl = WSDLLocation + QStringLiteral("VEKWebService_qpw.dll/wsdl/IVEKWebService_qpw");
    WebMode = ini.ReadInteger(kSystem, QStringLiteral("VEKType"), 0) != 0;
    LocalMode = !WebMode;
    static const char *areaKeys[] = {"AreaProductAsia", "AreaProductEurope", "AreaProductSouthA",
                                     "AreaProductNorthA"};
    // Stays empty when AreaProduct lies outside 0 to 3. With AreaProduct 1 the key
    // "AreaProductEurope" is read, and "RC" is used if it is missing.
    AreaConnectionType.clear();
    if (AreaProduct >= 0 && AreaProduct <= 3)
        AreaConnectionType = ini.ReadString(kDefaultUnit, QLatin1String(areaKeys[AreaProduct]), QStringLiteral("RC"));
    UnitFreedom = ini.ReadInteger(kSystem, QStringLiteral("UnitFreedom"), 1) == 1;
    DefaultSchemeID = ini.ReadInteger(kSystem, QStringLiteral("DefaultSchemeID"), 0);
    UseProxy = ini.ReadInteger(kSystem, QStringLiteral("UseProxy"), 0);
    ProxyAddress = ini.ReadString(kSystem, QStringLiteral("ProxyAddress"), QString());
    ProxyPort = ini.ReadString(kSystem, QStringLiteral("ProxyPort"), QString());
    UserLogin = ini.ReadInteger(kSystem, QStringLiteral("UserLogin"), 0);
    UserName = ini.ReadString(kSystem, QStringLiteral("UserName"), QString());
    UserPassword = ReadProxyPassword(ini);
    // Seconds a web-service call may take; anything but a whole number from
    // 1 to 3600 keeps the default.
    const int timeout = ini.ReadInteger(kSystem, QStringLiteral("ServiceTimeout"), kDefaultVEKServiceTimeoutMs / 1000);
    // The setting is in seconds, the call takes milliseconds: 30 becomes 30000, while 0 or 3601
    // falls back to the default.
    SetVEKServiceTimeoutMs(timeout >= 1 && timeout <= 3600 ? timeout * 1000 : kDefaultVEKServiceTimeoutMs);
}

void TGolbalCtrl::ChooseStartLanguage(TIniFile &ini)
{
    // Two ways lead to a language. If the installer left a file, its first line decides on the
    // first start; without such a file the language from the settings is kept if it is installed,
    // and English is taken otherwise.
    try {
        InstallLanPath = ini.ReadString(kSystem, QStringLiteral("InstallLanPath"), QString());
        StartNum = ini.ReadInteger(kSystem, QStringLiteral("StartNum"), 0);
        QString chosen = Language;
        // Falls back to English both for a name missing from the list and for a language that is
        // not marked as installed.
        auto installedOrEnglish = [this](const char *name) {
            const int i = InstalledIndex(QLatin1String(name));
            return i >= 0 && LanguageInstalled[i] ? QString::fromLatin1(name) : QStringLiteral("English");
        };
        const QFileInfo installer(InstallLanPath);
        // The settings file may come from a download: its path is only
        // followed (and the file deleted) inside the program folder.
        const QString programFolder = QFileInfo(ini.FileName()).absolutePath();
        if (!InstallLanPath.isEmpty() && installer.isFile() && IsInsideFolder(programFolder, InstallLanPath)) {
            QString first;
            {
                // The inner block closes the file before it is removed below; Windows does not
                // delete a file that this handle still holds open.
                QFile f(InstallLanPath);
                if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
                    return;
                first = QString::fromUtf8(f.readLine()).trimmed();
                f.readLine();   // second line: not used
            }
            // Removed before its content is judged, so the installer's choice is considered once
            // and a file with unreadable content does not come back at the next start.
            QFile::remove(InstallLanPath);
            // With StartNum other than 0 the installer's choice no longer counts, and the language
            // from the settings stays.
            if (StartNum != 0)
                return;
            bool ok = false;
            // A first line that is not a whole number leaves the language unchanged, unlike an
            // unlisted number, which gives English.
            const int lcid = first.toInt(&ok);
            if (!ok)
                return;
            // The numbers are Windows language identifiers. 1031 gives German if it is installed
            // and English if not; 1043 is not listed and gives English. English itself is not
            // checked, being the fallback for the others.
            switch (lcid) {
            case 1028: chosen = installedOrEnglish("ChineseTraditional"); break;
            case 1031: chosen = installedOrEnglish("German"); break;
            case 1033: chosen = QStringLiteral("English"); break;
            case 1034: chosen = installedOrEnglish("Spanish"); break;
            case 1036: chosen = installedOrEnglish("French"); break;
            case 1040: chosen = installedOrEnglish("Italian"); break;
            case 1041: chosen = installedOrEnglish("Japanese"); break;
            case 1042: chosen = installedOrEnglish("Korean"); break;
            case 1049: chosen = installedOrEnglish("Russia"); break;
            case 2052: chosen = installedOrEnglish("Chinese"); break;
            case 2070: chosen = installedOrEnglish("Portuguese"); break;
            default: chosen = QStringLiteral("English");
            }
        } else {
            // English passes without being marked as installed; a name missing from the list is
            // treated like one that is not installed.
            const int i = InstalledIndex(Language);
            if (Language != QLatin1String("English") && (i < 0 || !LanguageInstalled[i]))
                chosen = QStringLiteral("English");
        }
        // Written only on a real change, so an ordinary start does not touch the settings file
        // here.
        if (chosen != Language) {
            ini.WriteString(kSystem, QStringLiteral("DefaultLanguage"), chosen);
            Language = chosen;
        }
    } catch (...) {
        // the language read from "System.ini" stays
    }
}

void TGolbalCtrl::BuildLanguageFieldNames()
{
    // The names are fixed at the time of the call: with French, Name1Field becomes "Name1_French".
    // A later change of Language needs another call, or queries would still read the old
    // language's columns.
    const QString &l = Language;
    LanFieldNames.Name1Field = QStringLiteral("Name1_") + l;
    LanFieldNames.Name2Field = QStringLiteral("Name2_") + l;
    LanFieldNames.Name3Field = QStringLiteral("Name3_") + l;
    LanFieldNames.CollisionNameField = QStringLiteral("COLLISION_NAME_") + l;
    LanFieldNames.MomentTitleField = QStringLiteral("MOMENT_TITLE_") + l;
    LanFieldNames.MomentMemoField = QStringLiteral("MOMENT_MEMO_") + l;
    LanFieldNames.TitleNameField = QStringLiteral("TITLE_NAME_") + l;
    LanFieldNames.CommentField = QStringLiteral("COMMENT_") + l;
    LanFieldNames.StrPopDataField = QStringLiteral("StrPopData_") + l;
    LanFieldNames.CategoryNameField = QStringLiteral("CategoryName_") + l;
    LanFieldNames.SeriesNameField = QStringLiteral("SeriesName_") + l;
    LanFieldNames.UserNoteField = QStringLiteral("UserNote_") + l;
}

void TGolbalCtrl::LoadCircuitNames(TCircuitPara &para)
{
    // Throws instead of returning quietly, so a caller cannot mistake a missing gateway for an
    // empty circuit table.
    if (!Gateway)
        throw std::runtime_error("no data gateway");
    TClientDataSet ds;
    ds.SetData(Gateway->QueryData(
        QStringLiteral("Select CodeNumber,Name1,Name2,Name3 from CircMast order by CodeNumber")));
    // Done after the query has come back, so a failed query leaves the previous names in place.
    para.Clear();
    // The query supplies the codes and their order; the names shown come from the language file,
    // looked up by table, code and field. Without XMLLan they are empty.
    auto text = [this](const QString &code, const char *field) {
        return XMLLan ? XMLLan->GetCatalogText(QStringLiteral("CircMast"), code, QLatin1String(field))
                      : QString();
    };
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const QString code = ds.FieldByName(QStringLiteral("CodeNumber")).AsString();
        if (code.isEmpty())
            continue;
        // The first letter decides: C, S and K carry three names, R and V two, and codes with
        // other letters are skipped. An empty code is passed over above because at(0) needs a
        // character.
        switch (code.at(0).unicode()) {
        case 'C':
        case 'S':
        case 'K':
            para.AddCode(code, text(code, "Name1"), text(code, "Name2"), text(code, "Name3"));
            break;
        case 'R':
            para.AddCode(code, text(code, "Name1"), text(code, "Name2"));
            break;
        case 'V': {
            bool ok = false;
            // Reads up to two characters after the V. "V07" gives 7 and is added, "V30" is read
            // but left out, and "VA1" is no number and throws, which ends the whole load.
            const int number = code.mid(1, 2).toInt(&ok);
            if (!ok)
                throw std::runtime_error(QStringLiteral("'%1' is not a valve code").arg(code).toStdString());
            if (number >= 1 && number <= 24)
                para.AddCode(code, text(code, "Name1"), text(code, "Name2"));
            break;
        }
        default:
            break;
        }
    }
}

void TGolbalCtrl::ReadIniTimeStamp(const QString &fileName)
{
    const QFileInfo info(fileName);
    // Kept to the minute in local time, so 10:15:42 is remembered as 10:15. An empty stamp means
    // there was no file, and Initialize then skips the restoring.
    IniTimeStamp = info.isFile()
                       ? info.lastModified().toLocalTime().toString(QStringLiteral("yyyy-MM-dd hh:mm"))
                       : QString();
}

void TGolbalCtrl::RestoreIniTimeStamp(const QString &fileName, const QString &stamp)
{
    // The format must match the one in ReadIniTimeStamp. As it has no seconds, a restored file
    // stands at the full minute.
    QDateTime when = QDateTime::fromString(stamp, QStringLiteral("yyyy-MM-dd hh:mm"));
    if (!when.isValid())
        throw std::runtime_error(QStringLiteral("'%1' is not a valid date and time").arg(stamp).toStdString());
    when.setTimeSpec(Qt::LocalTime);
    // setFileTime works only on an open file, hence the opening although nothing is read. Failures
    // throw, and it is for the caller to decide whether they matter.
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error(QStringLiteral("cannot open %1").arg(fileName).toStdString());
    if (!f.setFileTime(when, QFileDevice::FileModificationTime)
        || !f.setFileTime(when, QFileDevice::FileAccessTime))
        throw std::runtime_error(QStringLiteral("cannot set the time of %1").arg(fileName).toStdString());
}

void TGolbalCtrl::ReadDebugLevel()
{
    // 0 is also the result when the query fails or the table has no rows.
    DebugLevel = 0;
    try {
        TClientDataSet ds;
        OpenQueryInto(QStringLiteral("SELECT Debug FROM M_Calcbasepara"), &ds);
        // OpenQueryInto does not report errors, so a closed data set is the sign that the query
        // failed.
        if (ds.Active() && !ds.IsEmpty())
            DebugLevel = ds.FieldByName(QStringLiteral("Debug")).AsInteger();
    } catch (...) {
        DebugLevel = 0;
    }
}

// ------------------------------------------------------------------ queries

bool TGolbalCtrl::OpenQuery(const QString &sql, const QVariantList &params)
{
    // The result lands in the shared QueryDataSet and lasts until the next query there. True means
    // that the query ran, not that it found rows, so callers also test IsEmpty.
    try {
        // Closed before anything can fail, so that no rows of an earlier query can be taken for
        // the new result.
        QueryDataSet->Close();
        if (!Gateway)
            return false;
        QueryDataSet->SetData(Gateway->QueryData(sql, params));
        return true;
    } catch (...) {
        QueryDataSet->Close();
        return false;
    }
}

void TGolbalCtrl::OpenQueryInto(const QString &sql, TClientDataSet *dataSet, const QVariantList &params)
{
    if (!dataSet)
        return;
    try {
        // A filter left over from earlier use would otherwise hide rows of the new result.
        dataSet->SetFiltered(false);
        dataSet->SetFilter(QString());
        dataSet->Close();
        // Without a gateway the data set simply stays closed. Neither this nor an error is
        // reported, so callers check Active where it matters to them.
        if (Gateway)
            dataSet->SetData(Gateway->QueryData(sql, params));
    } catch (...) {
        dataSet->Close();
    }
}

bool TGolbalCtrl::GetUnitCategory(int schemeId, int modelId, int itemId, int &unitCategoryId,
                                  int &subUnitCategoryId)
{
    TClientDataSet &ds = *UnitSchemeDataSet;
    // True only says that the search ran. If no row fits, both ids keep the values the caller
    // passed in, so they need sensible values beforehand.
    try {
        ds.SetFilter(QStringLiteral("SchemeID= %1 and ItemID= %2 and ModelID=%3")
                         .arg(schemeId)
                         .arg(itemId)
                         .arg(modelId));
        ds.SetFiltered(true);
        if (ds.RecordCount() > 0) {
            unitCategoryId = ds.FieldByName(QStringLiteral("UnitCategoryID")).AsInteger();
            subUnitCategoryId = ds.FieldByName(QStringLiteral("SubUnitCategoryID")).AsInteger();
        }
        // The set is kept for the whole run, so the filter is switched off again for the next
        // user. Its text remains but has no effect until it is enabled.
        ds.SetFiltered(false);
        return true;
    } catch (...) {
        // Switching the filter off can throw as well; the inner try keeps that from leaving a
        // function that promises a plain false.
        try {
            ds.SetFiltered(false);
        } catch (...) {
        }
        return false;
    }
}

void TGolbalCtrl::GetCylinderNameAndSeries(int id, QString &series, QString &name)
{
    try {
        if (OpenQuery(QStringLiteral("select M_Name, SeriesID from M_Cylinder where Id=") + QString::number(id))
            && !QueryDataSet->IsEmpty()) {
            // Both texts are read before either is assigned, so an error on the second column
            // cannot leave a new series beside an old name.
            const QString s = QueryDataSet->FieldByName(QStringLiteral("SeriesID")).AsString();
            const QString n = QueryDataSet->FieldByName(QStringLiteral("M_Name")).AsString();
            series = s;
            name = n;
        }
    } catch (...) {
    }
}

namespace {
// The first row's column of the shared query as text; false when there is
// none.
bool FirstText(TGolbalCtrl &ctrl, const QString &sql, const QString &column, QString &out)
{
    // The output is written only when a row was read. On an empty result or an error it keeps the
    // caller's value, and the getters below that ignore the return value rely on this.
    try {
        if (ctrl.OpenQuery(sql) && !ctrl.QueryDataSet->IsEmpty()) {
            out = ctrl.QueryDataSet->FieldByName(column).AsString();
            return true;
        }
    } catch (...) {
    }
    return false;
}
} // namespace

void TGolbalCtrl::GetValveName(int id, QString &name)
{
    FirstText(*this, QStringLiteral("select M_Name from M_Valve where Id=") + QString::number(id),
              QStringLiteral("M_Name"), name);
}

void TGolbalCtrl::GetValveManifoldCode(int id, QString &code)
{
    FirstText(*this, QStringLiteral("select LOD_MANIFOLD from M_Valve where Id=") + QString::number(id),
              QStringLiteral("LOD_MANIFOLD"), code);
}

void TGolbalCtrl::GetValveManifoldName(int id, QString &name)
{
    // The column needs the alias because the value is fetched by the name M_Name1. A valve whose
    // Id_Manifold matches no row yields nothing, and name stays unchanged.
    FirstText(*this,
              QStringLiteral("select B.M_Name1 as M_Name1 from M_Valve as A,M_Manihold as B where A.Id=")
                  + QString::number(id) + QStringLiteral(" and A.Id_Manifold=B.Id"),
              QStringLiteral("M_Name1"), name);
}

void TGolbalCtrl::GetValveSeriesId(int id, QString &series)
{
    FirstText(*this, QStringLiteral("select SeriesID from M_Valve where Id=") + QString::number(id),
              QStringLiteral("SeriesID"), series);
}

double TGolbalCtrl::GetValveSilencerArea(int id)
{
    // 0 stands for an area of 0 as well as for an unknown valve or a failed query.
    try {
        if (OpenQuery(QStringLiteral("select AREA_SIL_AEA from M_Valve where Id=") + QString::number(id))
            && !QueryDataSet->IsEmpty())
            return QueryDataSet->FieldByName(QStringLiteral("AREA_SIL_AEA")).AsFloat();
    } catch (...) {
    }
    return 0;
}

bool TGolbalCtrl::IsSilencerOpeningAdjustable(int id)
{
    try {
        if (OpenQuery(QStringLiteral("select OPEN_SWICH from M_SIL where Id=") + QString::number(id))
            && !QueryDataSet->IsEmpty())
            return QueryDataSet->FieldByName(QStringLiteral("OPEN_SWICH")).AsInteger() == 1;
    } catch (...) {
    }
    return false;
}

// ----------------------------------------------------------------- pictures

void TGolbalCtrl::loadPictureInto(TClientDataSet &ds, const QString &sql, const QVariantList &params)
{
    // Unlike OpenQuery, this and a failing query throw, so the picture loaders built on it pass
    // the exception on to their callers.
    if (!Gateway)
        throw std::runtime_error("no data gateway");
    ds.Close();
    ds.SetData(Gateway->QueryData(sql, params));
}

void TGolbalCtrl::showPicture(TClientDataSet &ds, const QString &column, QLabel *image)
{
    if (!image)
        return;
    ds.First();
    // With no row the bytes are empty and the label is cleared further down, just as with data
    // that cannot be decoded, so no earlier picture stays on show.
    const QByteArray bytes = ds.IsEmpty() ? QByteArray() : ds.FieldByName(column).AsBytes();
    const QImage picture = DecodeJpeg(bytes);
    if (picture.isNull())
        image->clear();
    else
        image->setPixmap(QPixmap::fromImage(picture));
}

void TGolbalCtrl::LoadDbPicture(const QString &sql, const QString &column, QLabel *image,
                                const QVariantList &params)
{
    // A data set of its own, so that loading a picture does not disturb rows a caller is still
    // reading from QueryDataSet.
    TClientDataSet ds;
    loadPictureInto(ds, sql, params);
    showPicture(ds, column, image);
}

void TGolbalCtrl::LoadNaviPicture(const QString &sql, const QString &column, QLabel *image,
                                  const QVariantList &params)
{
    LoadDbPicture(sql, column, image, params);
}

void TGolbalCtrl::LoadDbPictureKeep(const QString &sql, const QString &column, QLabel *image,
                                    const QVariantList &params)
{
    // Uses the shared data set on purpose: after the call the caller can read the other columns of
    // the same row from QueryDataSet, until the next query replaces them.
    loadPictureInto(*QueryDataSet, sql, params);
    showPicture(*QueryDataSet, column, image);
    QueryDataSet->First();
}

void TGolbalCtrl::LoadSeriesPicture(const QString &seriesKey, QLabel *image)
{
    // An empty key is looked up as -1; if no row has that key, the label is cleared.
    if (seriesKey.isEmpty()) {
        LoadDbPicture(QStringLiteral("Select SeriesPict from SeriesMst where SeriesMst= -1"),
                      QStringLiteral("SeriesPict"), image);
        return;
    }
    // A key that reads as a number is bound as one and other keys as text: " 12 " becomes 12,
    // while "12A" is passed on unchanged.
    bool isNumber = false;
    const int number = seriesKey.trimmed().toInt(&isNumber);
    LoadDbPicture(QStringLiteral("Select SeriesPict from SeriesMst where SeriesMst= ?"),
                  QStringLiteral("SeriesPict"), image,
                  {isNumber ? QVariant(number) : QVariant(seriesKey)});
}

void TGolbalCtrl::LoadMountingPicture(const QString &code, QLabel *image)
{
    LoadDbPicture(QStringLiteral("Select CodeNumber,JISPicture from CirPicture where CodeNumber=?"),
                  QStringLiteral("JISPicture"), image, {code});
}

void TGolbalCtrl::LoadLoadTypePicture(const QString &code, QLabel *image)
{
    LoadMountingPicture(code, image);
}

void TGolbalCtrl::LoadShockAbsorberDrawing(const QString &modelName, QLabel *image)
{
    // Loaded with the keeping variant, so the absorber's own columns from A.* remain in
    // QueryDataSet for the caller.
    LoadDbPictureKeep(QStringLiteral("Select A.*,B.Model_Draw from M_SHK_AVS A,M_SHK_AVSDRW B "
                                     "where A.Id=B.Avs_Id and A.M_Name=?"),
                      QStringLiteral("Model_Draw"), image, {modelName});
}

void TGolbalCtrl::LoadFrictionPicture(int index, QLabel *image)
{
    // NaviPict holds several groups of pictures in one numbering: friction starts at 4, the
    // mounting angles take 10 to 18, applications start at 19 and the rotary angles take 26 to 35.
    // Index 0 here is therefore picture 4.
    LoadNaviPicture(QStringLiteral("Select * from NaviPict where Use_Id=") + QString::number(index + 4),
                    QStringLiteral("Use_Pict"), image);
}

void TGolbalCtrl::LoadApplicationPicture(int index, QLabel *image)
{
    LoadNaviPicture(QStringLiteral("Select * from NaviPict where Use_Id=") + QString::number(index + 19),
                    QStringLiteral("Use_pict"), image);
}

int TGolbalCtrl::MountingAnglePictureId(double angle)
{
    // The angles 0, 45, 90, -45 and -90 have pictures of their own and are compared exactly; the
    // ranges between them share one each. 30 gives 11, 44.9 also 11, and -60 gives 17.
    if (angle == 0)
        return 10;
    if (angle > 0 && angle < 45)
        return 11;
    if (angle == 45)
        return 12;
    if (angle > 45 && angle < 90)
        return 13;
    if (angle == 90)
        return 14;
    if (angle > -45 && angle < 0)
        return 15;
    if (angle == -45)
        return 16;
    if (angle > -90 && angle < -45)
        return 17;
    if (angle == -90)
        return 18;
    // Beyond 90 degrees either way there is no picture; 120 gives 0.
    return 0;
}

int TGolbalCtrl::RotaryAnglePictureId(bool consistent, double angle)
{
    // Both groups run in the same order, so one offset serves both: at -30 the result is 34 when
    // consistent and 29 otherwise. Angles beyond 90 either way give 0.
    const int base = consistent ? 31 : 26;
    if (angle == 0)
        return base;
    if (angle > 0 && angle < 90)
        return base + 1;
    if (angle == 90)
        return base + 2;
    if (angle > -90 && angle < 0)
        return base + 3;
    if (angle == -90)
        return base + 4;
    return 0;
}

void TGolbalCtrl::LoadMountingAnglePicture(QLabel *image, double angle)
{
    LoadNaviPicture(QStringLiteral("Select Use_Pict from NaviPict where Use_Id=")
                        + QString::number(MountingAnglePictureId(angle)),
                    QStringLiteral("Use_Pict"), image);
}

int TGolbalCtrl::LoadRotaryAnglePicture(bool consistent, QLabel *image, double angle, int id)
{
    // -1 asks for the picture that suits the angle; another id is used as given.
    if (id == -1)
        id = RotaryAnglePictureId(consistent, angle);
    LoadNaviPicture(QStringLiteral("Select Use_Pict from NaviPict where Use_Id=") + QString::number(id),
                    QStringLiteral("Use_Pict"), image);
    // Depends on consistent and angle alone, even when the caller chose the picture by id. 52
    // comes only for an inconsistent angle of exactly 0, 90 in the other cases.
    return !consistent && angle == 0 ? 52 : 90;
}

// ------------------------------------------------- temporary catalogue rows

TDMComm &TGolbalCtrl::localData() const
{
    // The reference returned belongs to the gateway's data module and must not be kept beyond the
    // gateway's life. Without an open local database this throws, so the functions below need no
    // checks of their own.
    TDMComm *dm = Gateway ? Gateway->DataModule() : nullptr;
    if (!dm || !dm->IsOpen())
        throw std::runtime_error("the local catalogue database is not open");
    return *dm;
}

void TGolbalCtrl::EnsureDelFlagColumns()
{
    TDMComm &dm = localData();
    for (const QString &table : dm.ADOConnection().tables()) {
        // Limited to tables whose name starts with a capital M; the comparison is case-sensitive.
        // PurgeDeletedRows uses the same test, so both cover the same tables.
        if (!table.startsWith('M'))
            continue;
        // One row is enough, as only the column names are wanted, and an empty table supplies them
        // too.
        if (!dm.Exec(dm.ADOQuery1, QStringLiteral("select top 1 * from ") + table))
            throw std::runtime_error(dm.LastError().toStdString());
        if (dm.ADOQuery1.record().indexOf(QStringLiteral("DelFlag")) >= 0)
            continue;
        // The default serves rows added later; the update gives 1 to the rows already present, so
        // that they are not taken for temporary ones.
        if (!dm.Exec(dm.ADOQuery1, QStringLiteral("alter table ") + table
                                       + QStringLiteral(" add column DelFlag byte default 1"))
            || !dm.Exec(dm.ADOQuery1, QStringLiteral("update ") + table + QStringLiteral(" set DelFlag=1")))
            throw std::runtime_error(dm.LastError().toStdString());
    }
    // Releases the last result, which would otherwise stay open on the shared query object.
    dm.ADOQuery1.finish();
}

void TGolbalCtrl::PurgeDeletedRows()
{
    TDMComm &dm = localData();
    for (const QString &table : dm.ADOConnection().tables()) {
        if (!table.startsWith('M'))
            continue;
        // Relies on the column that EnsureDelFlagColumns adds: in a table without DelFlag the
        // statement fails and this throws. Tables handled before that point stay purged, as no
        // transaction is opened here.
        if (!dm.Exec(dm.ADOQuery1, QStringLiteral("delete from ") + table + QStringLiteral(" where DelFlag=0")))
            throw std::runtime_error(dm.LastError().toStdString());
    }
}

int TGolbalCtrl::CopyCatalogueRow(const QString &table, int id)
{
    TDMComm &dm = localData();
    const QString name = CheckedTable(dm.ADOConnection(), table);
    QSqlQuery &q = dm.ADOQuery1;
    if (!dm.Exec(q, QStringLiteral("select max(id) as maxid from ") + name) || !q.next())
        throw std::runtime_error(dm.LastError().toStdString());
    // With 120 as the highest id the copy gets 121. The highest id counts rows marked 0 too, so
    // several temporary copies can exist side by side.
    const int newId = q.value(0).toInt() + 1;
    // Read for the column list only, so it does not matter which row comes back.
    if (!dm.Exec(q, QStringLiteral("select top 1 * from ") + name))
        throw std::runtime_error(dm.LastError().toStdString());
    const QSqlRecord rec = q.record();
    QStringList columns, values;
    bool idDone = false, flagDone = false;
    for (int i = 0; i < rec.count(); ++i) {
        const QString c = rec.fieldName(i);
        columns << c;
        // Copying row 7 of a table T with the columns ID, M_Name and DelFlag gives "insert into
        // T(ID,M_Name,DelFlag) select 121,M_Name,0 from T where id=7". The database copies the
        // other values itself, so they need not pass through Qt types.
        if (!idDone && c.compare(QLatin1String("ID"), Qt::CaseInsensitive) == 0) {
            values << QString::number(newId);
            idDone = true;
        } else if (!flagDone && c.compare(QLatin1String("DelFlag"), Qt::CaseInsensitive) == 0) {
            // The copy starts out as temporary: PurgeDeletedRows removes it unless SetDelFlag has
            // set it to 1 by then.
            values << QStringLiteral("0");
            flagDone = true;
        } else {
            values << c;
        }
    }
    // Ends the reading of the table before the same query object writes to it.
    q.finish();
    if (!dm.Exec(q, QStringLiteral("insert into ") + name + '(' + columns.join(',') + ')'
                        + QStringLiteral(" select ") + values.join(',') + QStringLiteral(" from ") + name
                        + QStringLiteral(" where id=") + QString::number(id)))
        throw std::runtime_error(dm.LastError().toStdString());
    return newId;
}

void TGolbalCtrl::SetDelFlag(const QString &table, int id, int flag)
{
    TDMComm &dm = localData();
    const QString name = CheckedTable(dm.ADOConnection(), table);
    // 1 keeps a row, 0 hands it to the next PurgeDeletedRows.
    if (!dm.Exec(dm.ADOQuery1, QStringLiteral("update ") + name + QStringLiteral(" set DelFlag=")
                                   + QString::number(flag) + QStringLiteral(" where id=") + QString::number(id)))
        throw std::runtime_error(dm.LastError().toStdString());
}

// ------------------------------------------------------ controls, routines

void TGolbalCtrl::SetControlEnabled(QWidget *control, bool enabled, bool clearText, QWidget *owner)
{
    if (!control)
        return;
    if (auto *combo = qobject_cast<QComboBox *>(control)) {
        // Holds back the combo box's signals until this branch returns, so that emptying or
        // presetting it does not run handlers meant for the user's input.
        const QSignalBlocker block(combo);
        combo->setEnabled(enabled);
        const int tag = GetTag(combo);
        // The unit button wherever it lives now, else the owner's component
        // at the Tag.
        QWidget *buddy = UnitManager ? UnitManager->UnitButtonOf(combo, owner) : nullptr;
        if (!buddy && tag != 0 && owner)
            buddy = ComponentAt(owner, tag);
        if (buddy)
            buddy->setEnabled(enabled);
        if (!enabled) {
            if (clearText) {
                // An editable box may also show typed text that belongs to no item, so its text is
                // emptied separately.
                combo->setCurrentIndex(-1);
                if (combo->isEditable())
                    combo->setEditText(QString());
            }
            SetBaseColour(combo, kDisabledColour);
            return;
        }
        // Enabling also presets the value. Without a Tag the first item is selected; with one, the
        // unit's default replaces what was entered, even if the box was enabled already.
        if (tag == 0) {
            if (combo->count() > 0)
                combo->setCurrentIndex(0);
        } else if (auto *button = qobject_cast<TSpeedButtonEx *>(buddy)) {
            const TSinglePop *pop = UnitManager ? UnitManager->CurrentUnit(button) : nullptr;
            if (pop) {
                // The button keeps the value in the base unit while the box shows it in the chosen
                // unit. Both are set together, because GetInputValue returns CurNum and not the
                // text.
                button->CurNum = UnitManager->ToBaseValue(*pop, pop->DefNum);
                SetControlText(combo, FloatToStr(pop->DefNum));
            }
        }
        SetBaseColour(combo, WindowColour());
        return;
    }
    control->setEnabled(enabled);
    if (!enabled) {
        if (clearText) {
            if (auto *rich = qobject_cast<QTextEdit *>(control))
                rich->clear();
            else if (auto *plain = qobject_cast<QPlainTextEdit *>(control))
                plain->clear();
            else if (auto *edit = qobject_cast<QLineEdit *>(control)) {
                // Only the line edit's signals are held back; clearing the two multi-line editors
                // still reports a text change.
                const QSignalBlocker block(edit);
                edit->clear();
            }
        }
        SetBaseColour(control, kDisabledColour);
    } else {
        SetBaseColour(control, WindowColour());
    }
}

void TGolbalCtrl::SplitCommaList(QStringList &list, const QString &text)
{
    list.clear();
    if (text.isEmpty())
        return;
    // Empty parts in the middle are kept and a single empty one at the end is dropped: "a,,b,"
    // gives "a", "" and "b", while "a,," gives "a" and "".
    list = text.split(',');
    if (list.last().isEmpty())
        list.removeLast();
}

void TGolbalCtrl::FitFormToPanel(QWidget *form, QWidget *panel)
{
    // A hidden form is left at its size, so this has to be called again once the form is shown.
    if (form && panel && form->isVisible())
        form->resize(panel->width(), panel->height());
}

bool TGolbalCtrl::WriteLinesToFile(const QString &fileName, const QStringList &lines)
{
    QString text;
    // The last line gets a line end as well, and an empty list gives an empty text.
    for (const QString &l : lines)
        text += l + '\n';
    return SaveTextFileAtomic(fileName, text);
}

bool TGolbalCtrl::IsCushionCalcSupported(const QString &seriesCode)
{
    static const int without[] = {3,  4,  5,  6,  7,  8,  9,  14, 15, 17, 18, 21, 23, 24, 26,
                                  27, 28, 29, 31, 32, 33, 34, 35, 37, 38, 39, 40, 41, 42, 43,
                                  44, 45, 46, 52, 53, 54, 57, 58, 59, 60, 61, 62, 86};
    for (int n : without) {
        // The number is padded to six digits, so 3 stands for "A3-000003". A code that is not
        // listed, even an empty one, counts as supported.
        if (seriesCode == QStringLiteral("A3-%1").arg(n, 6, 10, QLatin1Char('0')))
            return false;
    }
    return true;
}

double TGolbalCtrl::GetInputValue(bool use, QWidget *control, TSpeedButtonEx *unitButton)
{
    // For a combo box the value comes from the unit button in the base unit; the text only shows
    // whether something was entered. Without a button the result is 0.
    if (auto *combo = qobject_cast<QComboBox *>(control))
        return use && !combo->currentText().isEmpty() && unitButton ? unitButton->CurNum : 0;
    if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        // A line edit that is unused or disabled counts as 0 without being parsed, so leftover
        // text in it cannot raise the error below.
        if (!use || !edit->isEnabled())
            return 0;
        double v = 0;
        if (!TryStrToFloat(edit->text().trimmed(), v))
            throw EDataSetError(QStringLiteral("'%1' is not a valid floating point value")
                                    .arg(edit->text())
                                    .toStdString());
        return v;
    }
    // Other kinds of control, and a null one, give 0.
    return 0;
}

// --------------------------------------------------------------------- help

void TGolbalCtrl::SetHelpContext(int screen, int mode, int page, int subPage)
{
    // -1 means that no topic was found, and HelpContext then keeps its previous value.
    int topic = -1;
    // Takes the topic at the given position and gives -1 outside the list, so an unexpected page
    // or sub-page does not read past its end.
    auto pick = [](int index, std::initializer_list<int> topics) {
        return index >= 0 && index < int(topics.size()) ? *(topics.begin() + index) : -1;
    };
    switch (screen) {
    case 1:
    case 12:
        topic = 1000;
        break;
    case 2:
        // Page 2 is divided further by subPage: page 2 with sub-page 1 gives 1007. Pages 3 to 5
        // are computed, so page 4 gives 1004.
        if (mode == 1)
            topic = page == 2 ? pick(subPage, {1006, 1007, 1008})
                              : (page == 0   ? 1001
                                 : page == 1 ? 1002
                                 : page >= 3 && page <= 5 ? 1000 + page
                                                          : -1);
        else if (mode == 2)
            topic = page == 2 ? pick(subPage, {1011, 1012, 1013}) : pick(page, {1009, 1010});
        break;
    case 3:
        // Page 3 goes by subPage, the pages before it by their own position: in mode 2, page 0
        // gives 1055 and page 3 with sub-page 0 gives 1016.
        if (mode == 2)
            topic = page == 3 ? pick(subPage, {1016, 1017, 1018}) : pick(page, {1055, 1014, 1015});
        else if (mode == 3)
            topic = page == 3 ? pick(subPage, {1021, 1022, 1023}) : pick(page, {1056, 1019, 1020});
        break;
    case 4:
        // Page 0 has one topic whatever the mode; the later pages need mode 1 or 2.
        if (page == 0)
            topic = 1057;
        else if (mode == 1 || mode == 2) {
            const int b = mode == 1 ? 0 : 1;
            // Sub-pages 2 and 3 share the topics of 0 and 1: in mode 2, sub-page 2 gives 1029, the
            // same as sub-page 0.
            if (page == 1)
                topic = pick(subPage, {b ? 1029 : 1024, b ? 1030 : 1025, b ? 1029 : 1024, b ? 1030 : 1025});
            else if (page == 2)
                topic = b ? 1053 : 1052;
            else if (page == 3)
                topic = b ? 1031 : 1026;
            else if (page == 4)
                topic = pick(subPage, {b ? 1032 : 1027, b ? 1033 : 1028});
        }
        break;
    case 5:
        if (page == 0)
            topic = pick(subPage, {1034, 1035, 1034, 1035});
        else if (page == 1)
            topic = 1054;
        else if (page == 2)
            topic = 1036;
        else if (page == 3)
            topic = pick(subPage, {1037, 1038});
        break;
    case 6:
        topic = pick(page, {1039, 1040});
        break;
    case 7:
        // The topics do not follow the page order: page 0 gives 1042 and page 1 gives 1041.
        topic = page == 3 ? pick(subPage, {1044, 1045, 1046}) : pick(page, {1042, 1041, 1043});
        break;
    case 8:
        // Page 3 deliberately differs from an unknown page: its 0 passes the test at the end and
        // resets HelpContext, whereas -1 would leave the old topic.
        topic = pick(page, {1047, 1048, 1049, 0});
        break;
    case 9:
        topic = 1050;
        break;
    case 10:
        topic = 1051;
        break;
    case 11:
        topic = 1058;
        break;
    case 13:
        topic = pick(mode, {1064, 1069, 1070, 1071});
        break;
    default:
        break;
    }
    if (topic >= 0)
        HelpContext = topic;
}

void TGolbalCtrl::ClearHelpContext()
{
    HelpContext = 0;
}

bool TGolbalCtrl::IsHelpUnavailable() const
{
    // The order differs from InstalledLanguageNames and must match VersionInfo: 3 stands for
    // English, 4 for Japanese and so on up to 12 for Russia.
    static const char *editions[] = {"English", "Japanese", "Chinese", "German",     "Italian",
                                     "Korean",  "French",   "Portuguese", "Spanish", "Russia"};
    // Outside 3 to 12 the edition is not tied to one language, so help is not ruled out. This also
    // keeps the index below within the list.
    if (VersionInfo < 3 || VersionInfo > 12)
        return false;
    // With VersionInfo 6 the edition is German: help is reported unavailable when the program runs
    // in French and not when it runs in German.
    return Language != QLatin1String(editions[VersionInfo - 3]);
}

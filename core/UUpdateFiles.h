#pragma once
// The file side of the online update: the version list, the comparison with
// the installed files, the ranged download of what is outdated, the settings
// kept across a new "System.ini", and the shell script that puts a new
// program file in place once the program has ended.
//
// Only files the version list names are written, only inside the install
// folder: a name with "..", "." or an empty part, an absolute path, a drive
// or a symbolic link on the way is refused. A file is fetched into a
// temporary file beside its target and renamed over it only when it arrived
// whole; nothing downloaded is ever run.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

#include "VEKWebService_qpwIntf.h"

class TIniFile;
class THttpClient;

inline constexpr const char *VersionListName = "VEK_VERSION.ini";
inline constexpr const char *LocalVersionListName = "TmpCrvVersion.ini";
inline constexpr const char *SystemIniName = "System.ini";
inline constexpr const char *CatalogueFileName = "VEKData.db";
inline constexpr const char *ProgramFileName = "Crv";
inline constexpr const char *ProgramUpdateSuffix = ".bak";
inline constexpr const char *UpdateScriptName = "update.sh";
inline constexpr int DownloadPieceSize = 2048;
// What a server may make the update fetch: the version list, one file.
inline constexpr qint64 MaxVersionListSize = 1 << 20;
inline constexpr qint64 MaxUpdateFileSize = qint64(512) << 20;

struct TFileInfo {
    QString FileName;
    QString SubFolder;
};

struct TWebFileInfo {
    QString SubFolder;
    QString FileName;
    QString FileDate;  // "yyyy-mm-dd hh:nn", local time
    QString FileText;
    bool Current = false;
};

struct TVersionInfo {
    QString Section;
    QString Key;
    QString Value;
};

// The controller's settings as the update takes them over.
struct TUpdateSettings {
    int VersionInfo = 0;
    QString WSDLLocation;
    TVEKProxySettings Proxy;
    QString Language;
    bool UnitFreedom = true;
    int DefaultSchemeID = 0;
    int AreaProduct = 0;
};

// The version list's file and additional sections of an edition; empty
// for an edition that has none.
QString EditionFileSection(int edition);
QString EditionAddSection(int edition);

// A list date "yyyy-mm-dd hh:nn" as local time; invalid when it does not read.
QDateTime ParseListDate(const QString &text);
// A file's last-write time as the list writes it.
QString FileDateText(const QString &path);
// Sets the access and last-write time of a file.
bool SetFileDate(const QString &path, const QDateTime &when);

// A sub-folder and file name from the version list that stay inside the
// install folder: relative, no "." or ".." or empty part, no drive, no
// control characters. "\" and "/" both separate folders.
bool IsSafeListPath(const QString &subFolder, const QString &fileName);
// No part of the path below root (folders and the file itself) is a
// symbolic link, and the path lies inside root.
bool IsInsideFolder(const QString &root, const QString &path);

// Program code: the program file, a calculation or other shared library, a
// script. Installed only from an HTTPS address (whose certificate the TLS
// layer verified); over plain HTTP anyone on the way could replace it.
bool IsProgramCodeFile(const QString &fileName);
// The address may deliver program code.
bool IsVerifiedSource(const QUrl &url);

// The install folder lies on a local disk that can be written.
bool IsLocalFixedFolder(const QString &folder);
// The computer reports a network connection. Tests may replace the check.
bool HasInternetConnection();
void SetInternetCheckHook(std::function<bool()> hook);

// Progress and cancel of a download run.
struct TDownloadHooks {
    std::function<void(qint64 max)> BytesRange;
    std::function<void(qint64 pos)> BytesPos;
    std::function<void()> EntryDone;
    const bool *Cancel = nullptr;
};

enum class TDownloadEnd { Done, Cancelled, NetworkError, WriteError, PathRefused };

struct TDownloadResult {
    TDownloadEnd End = TDownloadEnd::Done;
    QString FileName;        // the entry the run stopped on
    bool UpdatePending = false;
    // Program code left out because its address is not HTTPS (list paths).
    QStringList LeftOut;
};

class TUpdateFiles
{
public:
    QList<TFileInfo> Files;
    QList<TWebFileInfo> WebFiles;
    QList<TVersionInfo> KeptSettings;
    int OutdatedTables = 0;

    // Fills both lists from a version list for the edition.
    void ReadVersionList(const QString &fileName, int edition);
    // -1 a listed main file is missing, 0 everything is current, 1 updates
    // exist. Reads the version list "TmpCrvVersion.ini" of the folder for the
    // "System.ini" comparison and prepares the kept settings.
    int CompareInstalledFiles(const QString &folder);
    // Every entry not the catalogue becomes to be fetched (the user asked
    // for everything again).
    void MarkAllToFetch();

    // The first entry whose path leaves the install folder or that has no
    // file name ("FileName[n]" then); empty when none.
    QString FindUnsafeEntry() const;

    QUrl EntryUrl(int i, const QString &wsdlLocation, const QString &applicationName) const;
    QString EntryPath(int i, const QString &installFolder) const;

    // Fetches every entry that is not current and not the catalogue; program
    // code only from a verified source (the rest is marked current and
    // named in LeftOut). The settings are those kept in a new "System.ini".
    TDownloadResult DownloadFiles(THttpClient &client, const QList<QUrl> &urls,
                                  const QStringList &localPaths, const QString &installFolder,
                                  const TUpdateSettings &settings, const TDownloadHooks &hooks);

    // Writes the user's settings and the kept values into a new System.ini.
    void KeepUserSettings(TIniFile &ini, const TUpdateSettings &settings) const;

    // One row per entry still to be fetched: file name, description, date.
    QList<QStringList> LogRows() const;

private:
    int m_mainCount = 0;
    enum class TFetch { Ok, Cancelled, NetworkError, WriteError };
    TFetch fetchEntry(THttpClient &client, const QUrl &url, const QString &path, bool isSystemIni,
                      const TUpdateSettings &settings, const QDateTime &stamp,
                      const TDownloadHooks &hooks);
};

// The shell script that, once the program with the process id has ended,
// moves "Crv.bak" over "Crv" (keeping the old file's permissions). It only
// moves the file; it starts nothing.
QString UpdateScriptText(qint64 programPid);
bool WriteUpdateScript(const QString &exeDir, qint64 programPid);
// Starts the script detached from the program.
bool StartUpdateScript(const QString &exeDir);
// Removes a script and a new program file left over from an earlier run.
void RemoveUpdateLeftovers(const QString &exeDir);

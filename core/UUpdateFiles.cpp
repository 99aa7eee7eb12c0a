/*
 * Turns a version list into entries, finds which are outdated in an install folder, fetches those
 * in byte ranges and prepares a shell script that swaps in a new program file. WebFiles carries
 * the state between the steps: ReadVersionList fills it, CompareInstalledFiles and MarkAllToFetch
 * set its Current flags, and DownloadFiles fetches what is not current. The URL and path lists
 * given to DownloadFiles run parallel to WebFiles, so an index must mean the same entry in all
 * three. The comparison also saves values from the installed System.ini, which KeepUserSettings
 * writes into the new one, so it has to run before the download.
 */
#include "UUpdateFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkInterface>
#include <QProcess>
#include <QSaveFile>
#include <QStorageInfo>

#include "UIniFile.h"
#include "UProxyPassword.h"
#include "UUpdateHttp.h"

namespace {

// Empty by default; while set, its answer replaces the interface scan in HasInternetConnection.
std::function<bool()> g_internetHook;

// The position in kSections is the edition number. Entries from the add section may be missing
// from an installation without making CompareInstalledFiles return -1.
struct TEditionSections {
    const char *file;
    const char *add;
};

// Editions 0 to 12; 2 has no sections.
const TEditionSections kSections[] = {
    {"FileInfo", "AddFile"},         {"CDLanEdit", "CDLanAddFile"},   {nullptr, nullptr},
    {"WEBEnglish", "WEBEnAddFile"},  {"WEBJapanese", "WEBJaAddFile"}, {"WEBChinese", "WEBChAddFile"},
    {"WEBGerman", "WEBGeAddFile"},   {"WEBItalian", "WEBItAddFile"},  {"WEBKorean", "WEBKoAddFile"},
    {"WEBFrench", "WEBPaAddFile"},   {"WEBPortugrese", "WEBPoAddFile"}, {"WEBSpanish", "WEBSpAddFile"},
    {"WEBRussia", "WEBRuAddFile"},
};

// The result points into the static table, so it stays valid and nobody frees it. Numbers outside
// the table and edition 2 both give nullptr, which the callers turn into an empty section name.
const TEditionSections *editionSections(int edition)
{
    if (edition < 0 || edition >= int(std::size(kSections)) || !kSections[edition].file)
        return nullptr;
    return &kSections[edition];
}

// Value split at ";" after trimming; a missing part is empty.
QString part(const QStringList &parts, int i)
{
    return i < parts.size() ? parts[i] : QString();
}

// Empty parts are kept on purpose: "/etc" splits into "" and "etc", and "a//b" has an empty middle
// part, which lets IsSafeListPath refuse both through isSafeName.
QStringList pathParts(const QString &text)
{
    QString t = text;
    t.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return t.split(QLatin1Char('/'));
}

// Judges a single path component. Separators are not looked for here, so callers split the path or
// check for them first. Refusing ":" rules out a drive such as "C:".
bool isSafeName(const QString &name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String(".."))
        return false;
    for (const QChar c : name) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f || c == QLatin1Char(':'))
            return false;
    }
    return true;
}

// An empty b leaves a trailing slash that the next call does not double: "/opt/crv" joined with ""
// and then "Crv" gives "/opt/crv/Crv".
QString joinPath(const QString &a, const QString &b)
{
    if (a.endsWith(QLatin1Char('/')))
        return a + b;
    return a + QLatin1Char('/') + b;
}

// A count the list gives for its numbered keys. A section cannot hold more
// entries than keys: a larger count is cut there (the entries beyond it are
// missing, and a missing entry has no file name).
int listedCount(const TIniFile &ini, const QString &section, const QString &key)
{
    const int count = ini.ReadInteger(section, key, 0);
    // A negative count becomes 0, and with 5 keys in the section a stated 1000 becomes 5, which
    // bounds the callers' loops.
    return qBound(0, count, int(ini.ReadSection(section).size()));
}

// Hooks are optional; calling an empty std::function would throw.
void step(const std::function<void()> &f)
{
    if (f)
        f();
}

} // namespace

QString EditionFileSection(int edition)
{
    const auto *s = editionSections(edition);
    return s ? QString::fromLatin1(s->file) : QString();
}

QString EditionAddSection(int edition)
{
    const auto *s = editionSections(edition);
    return s ? QString::fromLatin1(s->add) : QString();
}

QDateTime ParseListDate(const QString &text)
{
    // The whole text has to match the pattern: a date without a time gives an invalid value, which
    // SetFileDate later rejects.
    QDateTime d = QDateTime::fromString(text.trimmed(), QStringLiteral("yyyy-MM-dd HH:mm"));
    if (d.isValid())
        d.setTimeSpec(Qt::LocalTime);
    return d;
}

// Seconds are dropped, so 10:15:42 reads as "10:15". A file stamped from a list date therefore
// gives back exactly the list's text, which is what CompareInstalledFiles relies on.
QString FileDateText(const QString &path)
{
    return QFileInfo(path).lastModified().toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

bool SetFileDate(const QString &path, const QDateTime &when)
{
    if (!when.isValid())
        return false;
    QFile f(path);
    // QFile can set times only on an open file. ExistingOnly keeps a wrong path from creating an
    // empty file.
    if (!f.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return false;
    const bool ok = f.setFileTime(when, QFileDevice::FileModificationTime)
                    && f.setFileTime(when, QFileDevice::FileAccessTime);
    f.close();
    return ok;
}

bool IsSafeListPath(const QString &subFolder, const QString &fileName)
{
    if (!isSafeName(fileName) || fileName.contains(QLatin1Char('/')) || fileName.contains(QLatin1Char('\\')))
        return false;
    if (subFolder.isEmpty())
        return true;
    for (const QString &p : pathParts(subFolder)) {
        if (!isSafeName(p))
            return false;
    }
    return true;
}

bool IsInsideFolder(const QString &root, const QString &path)
{
    // Cleaning resolves ".." first: with root "/opt/crv", the path "/opt/crv/../x" becomes
    // "/opt/x", is "../x" relative to the root, and is refused. The root itself is refused too.
    // Testing for "../" rather than ".." still admits a name like "..data".
    const QString r = QDir::cleanPath(root);
    const QString rel = QDir(r).relativeFilePath(QDir::cleanPath(path));
    if (rel.isEmpty() || rel == QLatin1String(".") || QDir::isAbsolutePath(rel)
        || rel == QLatin1String("..") || rel.startsWith(QLatin1String("../")))
        return false;
    // Walks down from the root one part at a time, because a link in any folder on the way could
    // lead elsewhere. The root itself is not tested for being a link, and parts that do not exist
    // yet pass.
    QString cur = r;
    for (const QString &p : rel.split(QLatin1Char('/'))) {
        if (!isSafeName(p))
            return false;
        cur = joinPath(cur, p);
        if (QFileInfo(cur).isSymLink())
            return false;
    }
    return true;
}

bool IsLocalFixedFolder(const QString &folder)
{
    const QFileInfo fi(folder);
    if (folder.trimmed().isEmpty() || !fi.isDir())
        return false;
    const QStorageInfo si(fi.absoluteFilePath());
    if (!si.isValid() || !si.isReady() || si.isReadOnly())
        return false;
    // File system types that live on another machine. A type not named here counts as local, so a
    // further network file system has to be added to this list.
    static const QStringList remote = {"nfs", "nfs4", "cifs", "smb", "smb3", "smbfs", "ncpfs",
                                       "fuse.sshfs", "sshfs", "afs", "9p", "davfs", "fuse.davfs2"};
    return !remote.contains(QString::fromLatin1(si.fileSystemType()), Qt::CaseInsensitive);
}

// Passing an empty function brings back the real check.
void SetInternetCheckHook(std::function<bool()> hook)
{
    g_internetHook = std::move(hook);
}

bool HasInternetConnection()
{
    if (g_internetHook)
        return g_internetHook();
    // One interface that is up, running, not loopback and has an address is enough. No server is
    // contacted, so a true result does not promise that the update address answers.
    const auto all = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &ni : all) {
        const auto f = ni.flags();
        if ((f & QNetworkInterface::IsUp) && (f & QNetworkInterface::IsRunning)
            && !(f & QNetworkInterface::IsLoopBack) && !ni.addressEntries().isEmpty())
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------

void TUpdateFiles::ReadVersionList(const QString &fileName, int edition)
{
    // Only the two lists are refilled; OutdatedTables and KeptSettings keep their values.
    Files.clear();
    WebFiles.clear();
    const TIniFile ini(fileName, false);
    const QString sections[2] = {EditionFileSection(edition), EditionAddSection(edition)};
    for (int s = 0; s < 2; ++s) {
        if (sections[s].isEmpty())
            continue;
        const int count = listedCount(ini, sections[s], QStringLiteral("FileCount"));
        for (int n = 1; n <= count; ++n) {
            // Keys count from 1. "lib\libA.so;2024-03-05 10:15;Library" becomes sub-folder "lib",
            // name "libA.so", that date and that description. A missing key still adds an entry,
            // with an empty name, which FindUnsafeEntry then reports.
            const QString value =
                ini.ReadString(sections[s], QStringLiteral("FileName[%1]").arg(n), QString()).trimmed();
            const QStringList parts = value.split(QLatin1Char(';'));
            QString path = part(parts, 0);
            path.replace(QLatin1Char('\\'), QLatin1Char('/'));
            const int cut = path.lastIndexOf(QLatin1Char('/'));
            TWebFileInfo w;
            w.SubFolder = cut < 0 ? QString() : path.left(cut);
            w.FileName = cut < 0 ? path : path.mid(cut + 1);
            w.FileDate = part(parts, 1);
            w.FileText = part(parts, 2);
            // Additional entries start as current and main ones as outdated; CompareInstalledFiles
            // corrects both.
            w.Current = (s == 1);
            WebFiles.append(w);
            Files.append({w.FileName, w.SubFolder});
        }
    }
    // At this point only additional entries have Current set, so the flag tells the two kinds
    // apart. Once the comparison has changed the flags this count could no longer be taken.
    m_mainCount = 0;
    for (const TWebFileInfo &w : WebFiles)
        m_mainCount += w.Current ? 0 : 1;
}

// Compares by two counters. With 5 entries, a missing main file leaves found at 4 and gives -1; a
// missing additional file still counts as found but not as current, so 5 and 4 give 1. An empty
// list gives 0. OutdatedTables must be set beforehand.
int TUpdateFiles::CompareInstalledFiles(const QString &folder)
{
    int found = 0;
    int current = 0;
    KeptSettings.clear();
    const TIniFile list(joinPath(folder, QString::fromLatin1(LocalVersionListName)), false);
    for (int i = 0; i < WebFiles.size(); ++i) {
        TWebFileInfo &w = WebFiles[i];
        const bool isMain = i < m_mainCount;
        // System.ini is looked up directly in the install folder whatever sub-folder the list
        // names, matching EntryPath.
        const bool isIni = w.FileName == QLatin1String(SystemIniName);
        const QString installed = isIni ? joinPath(folder, w.FileName)
                                        : joinPath(joinPath(folder, w.SubFolder), w.FileName);
        const QFileInfo fi(installed);
        // exists() follows links, so a link with a missing target would look absent; isSymLink()
        // makes it count as present.
        if (!fi.exists() && !fi.isSymLink()) {
            if (!isMain) {
                w.Current = false;
                ++found;
            }
            continue;
        }
        ++found;
        // The catalogue always counts as current, so it cannot turn the result into 1 by itself.
        // Its flag follows OutdatedTables and decides whether LogRows shows it.
        if (w.FileName == QLatin1String(CatalogueFileName)) {
            ++current;
            w.Current = OutdatedTables == 0;
        } else if (isIni) {
            const TIniFile inst(installed, false);
            const QString listVer = list.ReadString(QStringLiteral("FileVersion"), QStringLiteral("IniFileVersion"), QString());
            const QString instVer = inst.ReadString(QStringLiteral("System"), QStringLiteral("IniFileVersion"), QString());
            // System.ini is judged by its version text, not its file date. If neither file has the
            // key, both texts are empty and it counts as current.
            if (listVer == instVer) {
                ++current;
                w.Current = true;
            } else {
                w.Current = false;
                // The list names the settings to carry over as "Section;Key". Their values are
                // read now, while the installed file still exists in its old form.
                const int count = listedCount(list, QStringLiteral("VersionInfo"), QStringLiteral("InfoCount"));
                for (int n = 1; n <= count; ++n) {
                    const QStringList p = list.ReadString(QStringLiteral("VersionInfo"),
                                                          QStringLiteral("InfoString[%1]").arg(n), QString())
                                              .trimmed()
                                              .split(QLatin1Char(';'));
                    TVersionInfo v{part(p, 0), part(p, 1), QString()};
                    v.Value = inst.ReadString(v.Section, v.Key, QString());
                    KeptSettings.append(v);
                }
            }
        } else if (FileDateText(installed) == w.FileDate.trimmed()) {
            ++current;
            w.Current = true;
        } else {
            // An outdated additional file is fetched like a main one.
            w.Current = false;
        }
    }
    const int n = WebFiles.size();
    if (found < n)
        return -1;
    return current == n ? 0 : 1;
}

// The catalogue keeps its flag, since DownloadFiles passes over it in any case and the flag
// reflects the state of the tables.
void TUpdateFiles::MarkAllToFetch()
{
    for (TWebFileInfo &w : WebFiles) {
        if (w.FileName != QLatin1String(CatalogueFileName))
            w.Current = false;
    }
}

// The number in "FileName[n]" restarts for the additional section: with 3 main entries, index 4
// gives 4 - 3 + 1 = 2, the second additional entry.
QString TUpdateFiles::FindUnsafeEntry() const
{
    for (int i = 0; i < WebFiles.size(); ++i) {
        const TWebFileInfo &w = WebFiles[i];
        if (IsSafeListPath(w.SubFolder, w.FileName))
            continue;
        const QString path = w.SubFolder.isEmpty() ? w.FileName : w.SubFolder + QLatin1Char('/') + w.FileName;
        if (!path.isEmpty())
            return path;
        // An entry without a name is named by its key in the list.
        return QStringLiteral("FileName[%1]").arg(i < m_mainCount ? i + 1 : i - m_mainCount + 1);
    }
    return QString();
}

bool IsProgramCodeFile(const QString &fileName)
{
    // Lower-casing makes "LIBA.SO" count as code just like "libA.so".
    const QString name = fileName.trimmed().toLower();
    if (name == QString::fromLatin1(ProgramFileName).toLower() || name == QLatin1String(UpdateScriptName))
        return true;
    static const char *const kCodeEndings[] = {".so", ".sh", ".exe", ".dll", ".bat", ".cmd"};
    for (const char *ending : kCodeEndings)
        if (name.endsWith(QLatin1String(ending)))
            return true;
    // A versioned library, "libSirq.so.1".
    return name.contains(QLatin1String(".so."));
}

bool IsVerifiedSource(const QUrl &url) { return url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0; }

QUrl TUpdateFiles::EntryUrl(int i, const QString &wsdlLocation, const QString &applicationName) const
{
    const TWebFileInfo &w = WebFiles[i];
    QString sub = w.SubFolder;
    sub.replace(QLatin1Char('\\'), QLatin1Char('/'));
    // Nothing is inserted between wsdlLocation and applicationName, so the location has to end
    // with its own "/". Unlike EntryPath, this keeps the sub-folder for System.ini.
    return QUrl(wsdlLocation + applicationName + QLatin1Char('/') + (sub.isEmpty() ? QString() : sub + QLatin1Char('/'))
                + w.FileName);
}

QString TUpdateFiles::EntryPath(int i, const QString &installFolder) const
{
    const TWebFileInfo &w = WebFiles[i];
    QString sub = w.SubFolder;
    sub.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString p = installFolder;
    if (!sub.isEmpty() && w.FileName != QLatin1String(SystemIniName))
        p = joinPath(p, sub);
    p = joinPath(p, w.FileName);
    // The new program goes to "Crv.bak" beside the installed one and leaves that untouched until
    // the update script moves it.
    if (w.FileName == QLatin1String(ProgramFileName))
        p += QLatin1String(ProgramUpdateSuffix);
    return p;
}

// Expects ini to hold the new file's text already. The values from KeptSettings are written last,
// so they win if the list names a key that is also set above.
void TUpdateFiles::KeepUserSettings(TIniFile &ini, const TUpdateSettings &s) const
{
    const QString sys = QStringLiteral("System");
    ini.WriteString(sys, QStringLiteral("DefaultLanguage"), s.Language);
    ini.WriteString(sys, QStringLiteral("UnitFreedom"), s.UnitFreedom ? QStringLiteral("1") : QStringLiteral("0"));
    ini.WriteString(sys, QStringLiteral("DefaultSchemeID"), QString::number(s.DefaultSchemeID));
    ini.WriteInteger(QStringLiteral("DefaultUnit"), QStringLiteral("AreaProduct"), s.AreaProduct);
    ini.WriteInteger(sys, QStringLiteral("UseProxy"), s.Proxy.UseProxy == 1 ? 1 : 0);
    ini.WriteString(sys, QStringLiteral("ProxyAddress"), s.Proxy.ProxyAddress);
    ini.WriteString(sys, QStringLiteral("ProxyPort"), s.Proxy.ProxyPort);
    ini.WriteInteger(sys, QStringLiteral("UserLogin"), s.Proxy.UserLogin == 1 ? 1 : 0);
    ini.WriteString(sys, QStringLiteral("UserName"), s.Proxy.UserName);
    // Stored protected; never in the clear.
    if (!WriteProxyPassword(ini, s.Proxy.UserPassword))
        ini.WriteString(sys, QStringLiteral("UserPassword"), QString());
    for (const TVersionInfo &v : KeptSettings) {
        if (!v.Section.isEmpty() && !v.Key.isEmpty())
            ini.WriteString(v.Section, v.Key, v.Value);
    }
}

// Goes by the Current flags, which a successful fetch does not change: after a download the
// fetched files are still listed, while program code that was left out is not.
QList<QStringList> TUpdateFiles::LogRows() const
{
    QList<QStringList> rows;
    for (const TWebFileInfo &w : WebFiles) {
        if (!w.Current)
            rows.append({w.FileName.trimmed(), w.FileText.trimmed(), w.FileDate.trimmed()});
    }
    return rows;
}

// Fetches one file: asks for its length, collects the pieces, replaces the target and stamps it
// with the list's date. Any return before the replacement leaves an existing target as it was,
// because an uncommitted QSaveFile discards its temporary file.
TUpdateFiles::TFetch TUpdateFiles::fetchEntry(THttpClient &client, const QUrl &url, const QString &path,
                                              bool isSystemIni, const TUpdateSettings &settings,
                                              const QDateTime &stamp, const TDownloadHooks &hooks)
{
    const bool *cancel = hooks.Cancel;
    auto failed = [&] { return client.WasCancelled() ? TFetch::Cancelled : TFetch::NetworkError; };
    qint64 length = 0;
    if (!client.Head(url, length))
        return failed();
    // Checked before anything is written; an oversized file is reported as a network error.
    if (length > MaxUpdateFileSize)
        return TFetch::NetworkError;
    if (hooks.BytesRange)
        hooks.BytesRange(length);
    if (hooks.BytesPos)
        hooks.BytesPos(0);

    const QString dir = QFileInfo(path).absolutePath();
    if (!QDir().mkpath(dir))
        return TFetch::WriteError;

    // Pieces go to a file beside the target that replaces it only when whole;
    // a new System.ini is collected in memory to take the user's settings first.
    QSaveFile out(path);
    // With the fallback on, QSaveFile could write straight into the target when no temporary file
    // can be created, and a broken download would then leave it half written.
    out.setDirectWriteFallback(false);
    QByteArray iniBytes;
    if (!isSystemIni && !out.open(QIODevice::WriteOnly))
        return TFetch::WriteError;
    auto put = [&](const QByteArray &bytes) -> bool {
        if (isSystemIni) {
            iniBytes += bytes;
            return true;
        }
        return out.write(bytes) == bytes.size();
    };

    // A length of 5000 is fetched as 0 to 2048, 2048 to 4096 and 4096 to 5000, the last piece
    // taking 904 bytes. A length of 0 skips the loop and yields an empty file.
    qint64 pos = 0;
    while (pos < length) {
        if (cancel && *cancel)
            return TFetch::Cancelled;
        const qint64 remaining = length - pos;
        const qint64 take = remaining < DownloadPieceSize ? remaining : DownloadPieceSize;
        const qint64 last = remaining < DownloadPieceSize ? length : pos + DownloadPieceSize;
        QByteArray body;
        int status = 0;
        qint64 start = 0;
        if (!client.GetRange(url, pos, last, body, status, start, length))
            return failed();
        if (status == 200) {
            // The server ignored the range and sent the whole file.
            if (body.size() != length)
                return TFetch::NetworkError;
            // Earlier pieces are already stored, so only the rest is added: at pos 2048 of 5000,
            // the last 2952 bytes.
            if (!put(body.mid(pos)))
                return TFetch::WriteError;
            pos = length;
        } else {
            // A piece starting elsewhere would be appended at the wrong place. A body longer than
            // take is accepted and cut below, so the next piece still begins at pos + take.
            if (start != pos || body.size() < take)
                return TFetch::NetworkError;
            if (!put(body.left(take)))
                return TFetch::WriteError;
            pos += take;
        }
        if (hooks.BytesPos)
            hooks.BytesPos(pos);
        // Lets the user interface run, so a cancel button can set the flag read at the top of the
        // loop. Handlers running here must not refill WebFiles, because DownloadFiles holds a
        // reference into it.
        QCoreApplication::processEvents();
    }

    if (isSystemIni) {
        TIniFile ini(path, false);
        // The downloaded text goes in first and the user's settings on top; the other way round
        // they would be lost.
        ini.SetText(QString::fromUtf8(iniBytes));
        KeepUserSettings(ini, settings);
        if (!ini.UpdateFile())
            return TFetch::WriteError;
    } else if (!out.commit()) {
        return TFetch::WriteError;
    }
    // Has to follow the replacement, which gives the file the current time. Without the list's
    // date the next comparison would find the file outdated again. If stamping fails, the new file
    // is already in place although WriteError is returned.
    if (!SetFileDate(path, stamp))
        return TFetch::WriteError;
    return TFetch::Ok;
}

// Works through the entries in order and stops at the first failure; files replaced before that
// stay replaced. Entries beyond the shortest of the three lists are not visited.
TDownloadResult TUpdateFiles::DownloadFiles(THttpClient &client, const QList<QUrl> &urls,
                                            const QStringList &localPaths, const QString &installFolder,
                                            const TUpdateSettings &settings, const TDownloadHooks &hooks)
{
    TDownloadResult result;
    client.SetCancelFlag(hooks.Cancel);
    for (int i = 0; i < WebFiles.size() && i < urls.size() && i < localPaths.size(); ++i) {
        const TWebFileInfo &w = WebFiles[i];
        if (w.FileName == QLatin1String(CatalogueFileName) || w.Current) {
            // Skipped entries report EntryDone as well, so a progress display counting entries
            // reaches its end.
            step(hooks.EntryDone);
            QCoreApplication::processEvents();
            continue;
        }
        // Set before the checks so that every early return names the entry it stopped on; a
        // complete run clears it again.
        result.FileName = w.FileName;
        if (hooks.Cancel && *hooks.Cancel) {
            result.End = TDownloadEnd::Cancelled;
            return result;
        }
        // Both the list's names and the resulting path are checked before any request is sent or
        // folder created.
        if (!IsSafeListPath(w.SubFolder, w.FileName) || !IsInsideFolder(installFolder, localPaths[i])) {
            result.End = TDownloadEnd::PathRefused;
            return result;
        }
        if (IsProgramCodeFile(w.FileName) && !IsVerifiedSource(urls[i])) {
            result.LeftOut << (w.SubFolder.isEmpty() ? w.FileName : w.SubFolder + QLatin1Char('/') + w.FileName);
            // Marking it current keeps LogRows from listing a file that was not fetched.
            WebFiles[i].Current = true;
            step(hooks.EntryDone);
            QCoreApplication::processEvents();
            continue;
        }
        const TFetch f = fetchEntry(client, urls[i], localPaths[i], w.FileName == QLatin1String(SystemIniName),
                                    settings, ParseListDate(w.FileDate), hooks);
        switch (f) {
        case TFetch::Ok: break;
        case TFetch::Cancelled: result.End = TDownloadEnd::Cancelled; return result;
        case TFetch::NetworkError: result.End = TDownloadEnd::NetworkError; return result;
        case TFetch::WriteError: result.End = TDownloadEnd::WriteError; return result;
        }
        // Tells the caller that a new program file is waiting as "Crv.bak" and still needs the
        // update script.
        if (w.FileName == QLatin1String(ProgramFileName))
            result.UpdatePending = true;
        step(hooks.EntryDone);
        QCoreApplication::processEvents();
    }
    result.FileName.clear();
    result.End = TDownloadEnd::Done;
    return result;
}

// ---------------------------------------------------------------------------

QString UpdateScriptText(qint64 programPid)
{
    // The script polls with "kill -0", which only tests whether the process exists, at most 50
    // times 0.2 seconds, about 10 seconds, and then goes on either way. It moves the file only if
    // "Crv.bak" is a regular file and neither name is a link. Permissions are copied before the
    // move, while the old "Crv" is still there to copy from.
    const QString prog = QString::fromLatin1(ProgramFileName);
    const QString bak = prog + QLatin1String(ProgramUpdateSuffix);
    QStringList s;
    s << QStringLiteral("#!/bin/sh")
      << QStringLiteral("# Puts the downloaded program file in place once Crv has ended.")
      << QStringLiteral("cd \"$(dirname \"$0\")\" || exit 1")
      << QStringLiteral("n=0")
      << QStringLiteral("while kill -0 %1 2>/dev/null && [ $n -lt 50 ]; do sleep 0.2; n=$((n+1)); done")
             .arg(programPid)
      << QStringLiteral("if [ -f %1 ] && [ ! -L %1 ] && [ ! -L %2 ]; then").arg(bak, prog)
      << QStringLiteral("  [ -f %2 ] && chmod --reference=%2 %1").arg(bak, prog)
      << QStringLiteral("  mv -f %1 %2").arg(bak, prog)
      << QStringLiteral("fi");
    return s.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

bool WriteUpdateScript(const QString &exeDir, qint64 programPid)
{
    const QString path = joinPath(exeDir, QString::fromLatin1(UpdateScriptName));
    if (!SaveTextFileAtomic(path, UpdateScriptText(programPid)))
        return false;
    // Only the owner may read, change or run the script; a failure here is returned although the
    // file has been written.
    return QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// Needs WriteUpdateScript to have succeeded first. The path is passed as its own argument, so
// spaces in it need no quoting. The program should end soon afterwards, as the script waits only a
// limited time.
bool StartUpdateScript(const QString &exeDir)
{
    const QString path = joinPath(exeDir, QString::fromLatin1(UpdateScriptName));
    return QProcess::startDetached(QStringLiteral("/bin/sh"), {path}, exeDir);
}

// Files that do not exist are ignored. Called between a download and the script's move, this would
// throw away the new program file.
void RemoveUpdateLeftovers(const QString &exeDir)
{
    QFile::remove(joinPath(exeDir, QString::fromLatin1(UpdateScriptName)));
    QFile::remove(joinPath(exeDir, QString::fromLatin1(ProgramFileName) + QLatin1String(ProgramUpdateSuffix)));
}

/*
 * Exercises the update code end to end against a local HTTP server and a temporary install folder.
 * A typical run puts answers on the server, writes old files to disk, writes and reads a version
 * list, compares it with the disk and then downloads. The comparison sets the Current flags in
 * WebFiles that the later steps rely on, so it comes before the download in most runs. Results are
 * judged from three sides: the returned end state, the files and times on disk, and the requests
 * the server recorded. Smaller tests call the path, file type, proxy and script functions
 * directly.
 */
#include "UIniFile.h"
#include "UUpdateFiles.h"
#include "UUpdateHttp.h"
#include "UProxyPassword.h"
#include "TestHttpServer.h"
#include "TestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Makes test bytes whose order matters: byte i is (i * 7 + seed * 13) % 251, so with seed 1 byte 0
// is 13 and byte 34 is 0. The sequence repeats after 251 bytes, which does not divide the
// 2,048-byte piece size, so a piece stored at the wrong piece offset changes the content. Another
// seed gives different bytes for old and new files.
QByteArray pattern(int n, int seed = 1)
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = char((i * 7 + seed * 13) % 251);
    return b;
}

// A file that cannot be opened yields "<missing>" rather than an empty array, so a check for an
// empty file fails when the file was not created at all.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Creates missing parent folders, writes the bytes and optionally sets the file time. It returns
// void because the ASSERT macros need that; a failed ASSERT leaves only this helper, and the
// calling test goes on.
void writeFile(const QString &path, const QByteArray &bytes, const QString &date = QString())
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // Closed before the time is set, because buffered bytes flushed later would change the
    // modification time again.
    f.close();
    // Without a date the file keeps the present time, which makes it differ from the fixed 2024
    // dates used in the lists.
    if (!date.isEmpty()) {
        ASSERT_TRUE(SetFileDate(path, ParseListDate(date)));
    }
}

// Install folder, version list and server for one update run.
struct UpdateRig {
    QTemporaryDir dir;
    TTestHttpServer server;
    THttpClient client;
    TUpdateFiles files;
    TUpdateSettings settings;
    // Download passes the address of this flag, so a hook or timer can set it while the download
    // runs. Download does not reset it, so it stays set for a later call on the same rig.
    bool cancel = false;

    QString Folder() const { return dir.path(); }
    // The key folder set in the constructor lies inside dir, which is deleted when the members are
    // destroyed after this body, so the setting must not outlive the rig.
    ~UpdateRig() { SetProxyKeyDir(QString()); }

    UpdateRig()
    {
        // Started before BaseUrl is read below, so the address in the settings belongs to a
        // listening server.
        EXPECT_TRUE(server.Start());
        client.SetTimeout(5000);
        settings.WSDLLocation = server.BaseUrl();
        settings.Language = "German";
        settings.UnitFreedom = false;
        settings.DefaultSchemeID = 7;
        settings.AreaProduct = 2;
        // These proxy values are test data for the settings written into System.ini. The rig does
        // not pass them to client.SetProxy, and the tests reach the local server without
        // proxy.example existing.
        settings.Proxy.UseProxy = 1;
        settings.Proxy.ProxyAddress = "proxy.example";
        settings.Proxy.ProxyPort = "8080";
        settings.Proxy.UserLogin = 1;
        settings.Proxy.UserName = "me";
        settings.Proxy.UserPassword = "secret";
        SetProxyKeyDir(dir.filePath("keys"));
    }

    // The version list text for edition 0 with the given main and additional lines.
    void List(const QStringList &main, const QStringList &add = {}, const QString &iniVersion = "2",
              const QStringList &info = {})
    {
        // Keys count from 1 while the lists count from 0: main[0] becomes FileName[1], and
        // FileCount holds the list size. An empty list still writes its section, with a count of
        // 0.
        QString t = "[FileVersion]\nIniFileVersion=" + iniVersion + "\n[VersionInfo]\nInfoCount="
                    + QString::number(info.size()) + "\n";
        for (int i = 0; i < info.size(); ++i)
            t += QString("InfoString[%1]=%2\n").arg(i + 1).arg(info[i]);
        t += "[FileInfo]\nFileCount=" + QString::number(main.size()) + "\n";
        for (int i = 0; i < main.size(); ++i)
            t += QString("FileName[%1]=%2\n").arg(i + 1).arg(main[i]);
        t += "[AddFile]\nFileCount=" + QString::number(add.size()) + "\n";
        for (int i = 0; i < add.size(); ++i)
            t += QString("FileName[%1]=%2\n").arg(i + 1).arg(add[i]);
        // The text goes through a real file in the install folder, so each test also runs the list
        // parser. Edition 0 reads the sections FileInfo and AddFile. A second call replaces the
        // entries of the first, and indexes into WebFiles start again at 0.
        ASSERT_TRUE(SaveTextFileAtomic(dir.filePath(LocalVersionListName), t));
        files.ReadVersionList(dir.filePath(LocalVersionListName), 0);
    }

    // Runs the download for the entries last read by List, with the given hooks.
    TDownloadResult Download(const TDownloadHooks &extra = {})
    {
        QList<QUrl> urls;
        QStringList paths;
        // Addresses and paths are built for each entry, current ones included, so that index i
        // means the same entry in urls, paths and WebFiles.
        for (int i = 0; i < files.WebFiles.size(); ++i) {
            urls << files.EntryUrl(i, settings.WSDLLocation, "CrvApp");
            paths << files.EntryPath(i, Folder());
        }
        TDownloadHooks h = extra;
        // Set after copying the hooks, so a Cancel pointer in extra is replaced by the rig's own
        // flag.
        h.Cancel = &cancel;
        return files.DownloadFiles(client, urls, paths, Folder(), settings, h);
    }

    // No temporary file of a partial download is left in the folder tree.
    QStringList Leftovers() const
    {
        QStringList out;
        QDir d(dir.path());
        // QDir::Hidden is needed for the test on a leading dot: without it such names are not
        // listed on Unix.
        for (const QFileInfo &fi : d.entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot))
            if (fi.fileName().contains(".tmp") || fi.fileName().startsWith('.'))
                out << fi.fileName();
        return out;
    }
};

} // namespace

TEST(UpdateFiles, EditionSections)
{
    // The section names are compared letter by letter, so spellings such as WEBPortugrese are part
    // of the list format and cannot be tidied on one side alone. Editions 2, 13 and -1 stand for
    // numbers without sections.
    const struct { int edition; const char *file; const char *add; } cases[] = {
        {0, "FileInfo", "AddFile"},    {1, "CDLanEdit", "CDLanAddFile"}, {2, "", ""},
        {3, "WEBEnglish", "WEBEnAddFile"}, {9, "WEBFrench", "WEBPaAddFile"},
        {10, "WEBPortugrese", "WEBPoAddFile"}, {12, "WEBRussia", "WEBRuAddFile"}, {13, "", ""}, {-1, "", ""},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(EditionFileSection(c.edition), QString(c.file)) << c.edition;
        EXPECT_EQ(EditionAddSection(c.edition), QString(c.add)) << c.edition;
    }
}

TEST(UpdateFiles, VersionListEntriesInOrderMainThenAdditional)
{
    // An entry has the form path;date;text. Outer blanks are trimmed, backslashes become slashes,
    // and the last path part is the file name: Language\Sub\English.xml gives the folder
    // Language/Sub and the name English.xml. The text may be left out, as in the second entry.
    UpdateRig rig;
    rig.List({" Crv;2024-05-01 10:20;Program ", "Data\\VEKData.db;2024-05-01 10:00", "Language\\Sub\\English.xml;x;Texts"},
             {"Help\\English\\1000.html;2024-01-01 00:00;Help"});
    const auto &w = rig.files.WebFiles;
    // ASSERT rather than EXPECT, because the indexes below would run past a shorter list.
    ASSERT_EQ(w.size(), 4);
    EXPECT_EQ(w[0].FileName, "Crv");
    EXPECT_EQ(w[0].SubFolder, "");
    EXPECT_EQ(w[0].FileDate, "2024-05-01 10:20");
    EXPECT_EQ(w[0].FileText, "Program");
    EXPECT_EQ(w[1].FileText, "");
    EXPECT_EQ(w[2].SubFolder, "Language/Sub");
    // The date of this entry is just "x", which is no date, so the entry cannot count as current.
    EXPECT_FALSE(w[2].Current);
    EXPECT_TRUE(w[3].Current);
    EXPECT_EQ(rig.files.Files[3].SubFolder, "Help/English");
    // The program file is saved under the name Crv.bak instead of its own; the update script later
    // moves it over Crv.
    EXPECT_EQ(rig.files.EntryPath(0, "/p"), "/p/Crv.bak");
    EXPECT_EQ(rig.files.EntryUrl(2, "http://h/", "App").toString(), "http://h/App/Language/Sub/English.xml");
}

TEST(UpdateFiles, ComparisonByMinuteIniVersionAndMissingFiles)
{
    UpdateRig rig;
    const QString f = rig.Folder();
    writeFile(f + "/Language/English.xml", "a", "2024-05-01 10:20");
    writeFile(f + "/Language/German.xml", "b", "2024-05-01 10:21");
    // Lies directly in the program folder although the list names Other\System.ini: the settings
    // file is looked up there whatever folder the list gives. Its version 2 equals the default
    // iniVersion of List, while the two dates differ by years.
    writeFile(f + "/System.ini", "[System]\nIniFileVersion=2\n", "2001-01-01 00:00");
    rig.List({"Language\\English.xml;2024-05-01 10:20;", "Language\\German.xml;2024-05-01 10:20;",
              "Other\\System.ini;1999-01-01 00:00;"},
             {"Help\\x.html;2024-01-01 00:00;"});
    // The result 1 means that at least one entry has to be fetched; here the second and the fourth
    // do.
    EXPECT_EQ(rig.files.CompareInstalledFiles(f), 1);
    const auto &w = rig.files.WebFiles;
    EXPECT_TRUE(w[0].Current);   // same minute
    EXPECT_FALSE(w[1].Current);  // one minute off
    EXPECT_TRUE(w[2].Current);   // equal IniFileVersion, whatever its time
    EXPECT_FALSE(w[3].Current);  // missing additional file is fetched, no -1

    // A missing main file: -1.
    rig.List({"Language\\English.xml;2024-05-01 10:20;", "Language\\Missing.xml;2024-05-01 10:20;"});
    EXPECT_EQ(rig.files.CompareInstalledFiles(f), -1);

    // All current: 0; the catalogue counts current but is marked so only without outdated tables.
    writeFile(f + "/Data/VEKData.db", "db");
    // VEKData.db was written a moment ago, so its time is far from the listed year 2000, and still
    // the result is 0: the date does not decide for the catalogue. With OutdatedTables at 2 its
    // Current flag stays false all the same.
    rig.List({"Language\\English.xml;2024-05-01 10:20;", "Data\\VEKData.db;2000-01-01 00:00;"});
    rig.files.OutdatedTables = 2;
    EXPECT_EQ(rig.files.CompareInstalledFiles(f), 0);
    EXPECT_FALSE(rig.files.WebFiles[1].Current);
    // Clears the flag even for English.xml, whose time matches the list to the minute.
    rig.files.MarkAllToFetch();
    EXPECT_FALSE(rig.files.WebFiles[0].Current);
}

TEST(UpdateFiles, UnsafeListPathsAreRefused)
{
    // The check looks at the text of the path alone. "Language/.." is refused although it would
    // lead back to the program folder itself, so a ".." part is enough for a refusal. An empty
    // folder is accepted, but an empty name or an empty part as in "a//b" is not, nor is a
    // backslash or line break in a name.
    const struct { const char *sub; const char *name; bool ok; } cases[] = {
        {"", "Crv", true},
        {"Language", "English.xml", true},
        {"Help/English", "1000.html", true},
        {"..", "evil", false},
        {"Language/..", "x", false},
        {"Language/../..", "x", false},
        {"", "..", false},
        {"/etc", "passwd", false},
        {"C:", "x", false},
        {"a//b", "x", false},
        {"a", "", false},
        {"a", "b\\c", false},
        {"a", "x\ny", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsSafeListPath(c.sub, c.name), c.ok) << c.sub << " | " << c.name;

    QTemporaryDir root, outside;
    QDir(root.path()).mkpath("Real");
    // QFile::link takes the target first and the name of the link second. Link leads to a folder
    // outside root, and Real/f points to a file that was not created, so a dangling link is
    // covered too.
    ASSERT_TRUE(QFile::link(outside.path(), root.filePath("Link")));
    ASSERT_TRUE(QFile::link(outside.filePath("f"), root.filePath("Real/f")));
    // Unlike the text check, this one follows the file system: Link/new.txt begins with the root
    // path but ends up outside. A file that does not exist yet, such as Real/new.txt, is accepted
    // when its folder really lies inside.
    EXPECT_TRUE(IsInsideFolder(root.path(), root.filePath("Real/new.txt")));
    EXPECT_FALSE(IsInsideFolder(root.path(), root.filePath("Link/new.txt")));
    EXPECT_FALSE(IsInsideFolder(root.path(), root.filePath("Real/f")));
    EXPECT_FALSE(IsInsideFolder(root.path(), root.filePath("../x")));
    EXPECT_FALSE(IsInsideFolder(root.path(), "/etc/passwd"));
}

// Program code (program file, libraries, scripts) is what plain HTTP may not
// install; catalogue, texts, settings and help stay data.
TEST(UpdateFiles, ProgramCodeFilesAndVerifiedSources)
{
    // Upper and lower case count the same (Crv and crv, Run.SH), and a library may carry a version
    // after .so. Crv counts only as the whole name, so Crv.txt is data, and so is a file named
    // just "so".
    for (const char *code : {"Crv", "crv", "libTolm1.so", "libSirq.so.1", "update.sh", "Run.SH", "CRV.exe", "Tolm.dll",
                             "update.bat"})
        EXPECT_TRUE(IsProgramCodeFile(code)) << code;
    for (const char *data : {"English.xml", "English.lng", "VEKData.db", "System.ini", "Index.ini", "1.html",
                             "Crv.txt", "so", "logo.jpg", "TmpCrvVersion.ini"})
        EXPECT_FALSE(IsProgramCodeFile(data)) << data;
    // The scheme alone decides: https passes even for a loopback address, plain http does not pass
    // even there. QUrl turns the scheme into lower case, so HTTPS passes as well.
    EXPECT_TRUE(IsVerifiedSource(QUrl("https://127.0.0.1:8443/CrvApp/Crv")));
    EXPECT_TRUE(IsVerifiedSource(QUrl("HTTPS://example.org/Crv")));
    EXPECT_FALSE(IsVerifiedSource(QUrl("http://127.0.0.1:8080/CrvApp/Crv")));
    EXPECT_FALSE(IsVerifiedSource(QUrl("ftp://example.org/Crv")));
}

TEST(UpdateFiles, VersionListNamingAPathOutsideIsRefusedBeforeAnyWrite)
{
    UpdateRig rig;
    const QString f = rig.Folder();
    rig.server.SetFile("/CrvApp/a.txt", "A");
    rig.List({"a.txt;2024-01-01 00:00;", "..\\..\\escape.txt;2024-01-01 00:00;"});
    // Reports the path with slashes, although the list was written with backslashes.
    EXPECT_EQ(rig.files.FindUnsafeEntry(), "../../escape.txt");
    const TDownloadResult r = rig.Download();
    // The safe first entry comes, the second stops the run without a request.
    EXPECT_EQ(r.End, TDownloadEnd::PathRefused);
    EXPECT_EQ(rig.server.RequestsFor("/escape.txt").size(), 0);
    EXPECT_FALSE(QFileInfo::exists(QDir::cleanPath(f + "/../../escape.txt")));

    // A symlinked folder inside the program folder is refused too.
    QTemporaryDir outside;
    ASSERT_TRUE(QFile::link(outside.path(), f + "/Linked"));
    rig.server.SetFile("/CrvApp/Linked/b.txt", "B");
    rig.List({"Linked\\b.txt;2024-01-01 00:00;"});
    // Linked/b.txt looks harmless as text, so the check on the list finds nothing. The link shows
    // only on disk, which is why the download has to test the real target again before it writes.
    EXPECT_EQ(rig.files.FindUnsafeEntry(), "");
    EXPECT_EQ(rig.Download().End, TDownloadEnd::PathRefused);
    EXPECT_FALSE(QFileInfo::exists(outside.filePath("b.txt")));
}

TEST(UpdateFiles, NormalRunFetchesInRangedPiecesAndStampsFiles)
{
    UpdateRig rig;
    const QString f = rig.Folder();
    const QByteArray big = pattern(5000);
    rig.server.SetFile("/CrvApp/Language/English.xml", big);
    rig.server.SetFile("/CrvApp/Crv", pattern(3000, 2));
    rig.server.SetFile("/CrvApp/Empty.txt", "");
    rig.server.SetFile("/CrvApp/Setup/System.ini",
                       "[System]\nIniFileVersion=3\nDefaultLanguage=English\nNewKey=1\n[Area]\nColour=blue\n");
    writeFile(f + "/Language/English.xml", "old", "2020-01-01 00:00");
    writeFile(f + "/Crv", "running program", "2020-01-01 00:00");
    writeFile(f + "/Empty.txt", "not empty", "2020-01-01 00:00");
    // The installed version 2 is lower than the 3 of the list below, which makes this entry
    // outdated. The red value is the one that must survive.
    writeFile(f + "/System.ini", "[System]\nIniFileVersion=2\nUserPassword=~protected~\n[Area]\nColour=red\n");
    // "Area;Colour" names a section and a key whose installed value is kept: the server sends
    // blue, but red has to remain after the merge.
    rig.List({"Language\\English.xml;2024-05-01 10:20;Texts", "Crv;2024-05-02 11:00;Program",
              "Empty.txt;2024-05-03 12:00;", "Setup\\System.ini;2024-05-04 13:00;"},
             {}, "3", {"Area;Colour"});
    ASSERT_EQ(rig.files.CompareInstalledFiles(f), 1);

    int entries = 0;
    qint64 lastPos = -1;
    TDownloadHooks h;
    // Counts four although Crv is left out, so progress by entries still reaches the end.
    h.EntryDone = [&] { ++entries; };
    h.BytesPos = [&](qint64 p) { lastPos = p; };
    const TDownloadResult r = rig.Download(h);
    ASSERT_EQ(r.End, TDownloadEnd::Done) << r.FileName.toStdString() << " " << rig.client.LastError().toStdString();
    EXPECT_EQ(entries, 4);
    // The program file is code: over plain HTTP it is left out, named, not fetched.
    EXPECT_EQ(r.LeftOut, QStringList({"Crv"}));
    EXPECT_TRUE(rig.server.RequestsFor("/CrvApp/Crv").isEmpty());

    // 5,000 bytes: three ranges, 2,048 + 2,048 + 904 bytes.
    QList<QByteArray> ranges;
    // A HEAD comes first to learn the size, and it has no range, hence the trailing blank in "HEAD
    // ". Range ends are inclusive in HTTP, so byte 2048 is named by both the first and the second
    // GET; the comparison with big fails if it is stored twice.
    for (const auto &q : rig.server.RequestsFor("/CrvApp/Language/English.xml"))
        ranges << (q.Method + " " + q.Range);
    EXPECT_EQ(ranges, QList<QByteArray>({"HEAD ", "GET bytes=0-2048", "GET bytes=2048-4096", "GET bytes=4096-5000"}));
    EXPECT_EQ(readAll(f + "/Language/English.xml"), big);
    EXPECT_EQ(FileDateText(f + "/Language/English.xml"), "2024-05-01 10:20");

    // Follows from leaving out Crv: without a new Crv.bak there is nothing for the update script
    // to move.
    EXPECT_FALSE(r.UpdatePending);
    EXPECT_EQ(readAll(f + "/Crv"), "running program");
    EXPECT_FALSE(QFileInfo::exists(f + "/Crv.bak"));

    // 0 bytes: saved empty after the HEAD alone.
    EXPECT_EQ(readAll(f + "/Empty.txt"), "");
    EXPECT_EQ(rig.server.RequestsFor("/CrvApp/Empty.txt").size(), 1);

    // The new System.ini keeps the user's settings and the kept values.
    TIniFile ini(f + "/System.ini", false);
    EXPECT_EQ(ini.ReadString("System", "IniFileVersion", ""), "3");
    EXPECT_EQ(ini.ReadString("System", "NewKey", ""), "1");
    // The server file says English and the rig's settings say German. The settings win, and
    // booleans are written as digits, so UnitFreedom false becomes 0.
    EXPECT_EQ(ini.ReadString("System", "DefaultLanguage", ""), "German");
    EXPECT_EQ(ini.ReadString("System", "UnitFreedom", ""), "0");
    EXPECT_EQ(ini.ReadString("System", "DefaultSchemeID", ""), "7");
    EXPECT_EQ(ini.ReadString("DefaultUnit", "AreaProduct", ""), "2");
    EXPECT_EQ(ini.ReadString("System", "UseProxy", ""), "1");
    EXPECT_EQ(ini.ReadString("System", "ProxyPort", ""), "8080");
    // The stored password must differ from the plain text and still turn back into it. This value
    // comes from the settings and replaces the ~protected~ text of the old file.
    const QString stored = ini.ReadString("System", "UserPassword", "");
    QString plain;
    EXPECT_NE(stored, "secret");
    EXPECT_TRUE(UnprotectProxyPassword(stored, plain));
    EXPECT_EQ(plain, "secret");
    EXPECT_EQ(ini.ReadString("Area", "Colour", ""), "red");
    EXPECT_EQ(FileDateText(f + "/System.ini"), "2024-05-04 13:00");
    // The Setup folder of the list entry is used for the address only; the merged file goes to the
    // program folder.
    EXPECT_FALSE(QFileInfo::exists(f + "/Setup/System.ini"));

    // The log lists the fetched entries.
    EXPECT_EQ(rig.files.LogRows().size(), 3);
    EXPECT_EQ(rig.files.LogRows()[0], QStringList({"English.xml", "Texts", "2024-05-01 10:20"}));
    EXPECT_TRUE(rig.Leftovers().isEmpty()) << rig.Leftovers().join(",").toStdString();

    // A second comparison finds everything current.
    EXPECT_EQ(rig.files.CompareInstalledFiles(f), 1);  // Crv still has the old time: offered again
    EXPECT_TRUE(rig.files.WebFiles[0].Current);
    EXPECT_TRUE(rig.files.WebFiles[2].Current);
    EXPECT_TRUE(rig.files.WebFiles[3].Current);
}

TEST(UpdateFiles, ServerThatIgnoresRangesStillGivesTheWholeFile)
{
    UpdateRig rig;
    // 4,500 bytes need three pieces, so a client that took each full answer for one piece would
    // store wrong content.
    rig.server.SetFile("/CrvApp/a.bin", pattern(4500));
    rig.server.SetIgnoreRange(true);
    rig.List({"a.bin;2024-05-01 10:20;"}, {});
    writeFile(rig.Folder() + "/a.bin", "x");
    ASSERT_EQ(rig.files.CompareInstalledFiles(rig.Folder()), 1);
    EXPECT_EQ(rig.Download().End, TDownloadEnd::Done);
    EXPECT_EQ(readAll(rig.Folder() + "/a.bin"), pattern(4500));
}

TEST(UpdateFiles, DroppedDownloadLeavesTheOldFileByteForByte)
{
    UpdateRig rig;
    const QString f = rig.Folder();
    rig.server.SetFile("/CrvApp/a.txt", "new a");
    rig.server.SetFile("/CrvApp/b.bin", pattern(9000));
    // Offset 5000 falls into the third 2,048-byte piece, which starts at 4096, so the transfer
    // breaks after part of the file has arrived.
    rig.server.DropAt("/CrvApp/b.bin", 5000);
    const QByteArray oldB = pattern(7000, 5);
    writeFile(f + "/a.txt", "old a", "2020-01-01 00:00");
    writeFile(f + "/b.bin", oldB, "2020-01-01 00:00");
    rig.List({"a.txt;2024-05-01 10:20;", "b.bin;2024-05-01 10:20;", "c.txt;2024-05-01 10:20;"});
    // Has to exist before the comparison below, since a missing main file would make it return -1
    // instead of 1.
    writeFile(f + "/c.txt", "old c", "2020-01-01 00:00");
    ASSERT_EQ(rig.files.CompareInstalledFiles(f), 1);
    const TDownloadResult r = rig.Download();
    EXPECT_EQ(r.End, TDownloadEnd::NetworkError);
    EXPECT_EQ(r.FileName, "b.bin");
    // Files are replaced one at a time: a.txt was finished before the break and stays new, b.bin
    // keeps its bytes and its time, and c.txt after it is not touched.
    EXPECT_EQ(readAll(f + "/a.txt"), "new a");
    EXPECT_EQ(readAll(f + "/b.bin"), oldB);
    EXPECT_EQ(FileDateText(f + "/b.bin"), "2020-01-01 00:00");
    EXPECT_EQ(readAll(f + "/c.txt"), "old c");
    EXPECT_TRUE(rig.Leftovers().isEmpty()) << rig.Leftovers().join(",").toStdString();
    EXPECT_EQ(rig.files.LogRows().size(), 3);  // fetched and unfetched entries
}

TEST(UpdateFiles, CancelMidDownloadKeepsWhatArrivedAndTheRestUntouched)
{
    UpdateRig rig;
    const QString f = rig.Folder();
    rig.server.SetFile("/CrvApp/a.txt", "new a");
    rig.server.SetFile("/CrvApp/b.bin", pattern(10000));
    writeFile(f + "/a.txt", "old a", "2020-01-01 00:00");
    writeFile(f + "/b.bin", "old b", "2020-01-01 00:00");
    rig.List({"a.txt;2024-05-01 10:20;", "b.bin;2024-05-01 10:20;"});
    ASSERT_EQ(rig.files.CompareInstalledFiles(f), 1);
    TDownloadHooks h;
    // Position 4096 is reached after the second piece of b.bin; a.txt with its 5 bytes cannot
    // trigger it. The request count of 3 below is one HEAD and two GETs.
    h.BytesPos = [&](qint64 p) { if (p == 4096) rig.cancel = true; };
    const TDownloadResult r = rig.Download(h);
    EXPECT_EQ(r.End, TDownloadEnd::Cancelled);
    EXPECT_EQ(readAll(f + "/a.txt"), "new a");
    EXPECT_EQ(readAll(f + "/b.bin"), "old b");
    // No request after the cancel.
    EXPECT_EQ(rig.server.RequestsFor("/CrvApp/b.bin").size(), 3);
    EXPECT_TRUE(rig.Leftovers().isEmpty());
}

TEST(UpdateFiles, CancelWhileARequestWaitsAbortsIt)
{
    UpdateRig rig;
    rig.server.SetFile("/CrvApp/a.txt", "new a");
    rig.server.SetDelay(3000);
    writeFile(rig.Folder() + "/a.txt", "old a", "2020-01-01 00:00");
    rig.List({"a.txt;2024-05-01 10:20;"});
    ASSERT_EQ(rig.files.CompareInstalledFiles(rig.Folder()), 1);
    // The timer fires only if the download keeps an event loop running while it waits for the
    // server.
    QTimer::singleShot(100, [&] { rig.cancel = true; });
    QElapsedTimer t;
    t.start();
    EXPECT_EQ(rig.Download().End, TDownloadEnd::Cancelled);
    // Under the server's delay of 3,000 ms, so the call must have been aborted instead of waiting
    // for the answer.
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_EQ(readAll(rig.Folder() + "/a.txt"), "old a");
}

TEST(UpdateFiles, ServerSlowerThanTheTimeoutFailsAndKeepsTheOldFile)
{
    UpdateRig rig;
    rig.server.SetFile("/CrvApp/a.txt", "new a");
    rig.server.SetDelay(1500);
    // Replaces the 5,000 ms of the rig with a limit well below the server's delay of 1,500 ms.
    rig.client.SetTimeout(200);
    writeFile(rig.Folder() + "/a.txt", "old a", "2020-01-01 00:00");
    rig.List({"a.txt;2024-05-01 10:20;"});
    ASSERT_EQ(rig.files.CompareInstalledFiles(rig.Folder()), 1);
    const TDownloadResult r = rig.Download();
    EXPECT_EQ(r.End, TDownloadEnd::NetworkError);
    EXPECT_EQ(r.FileName, "a.txt");
    EXPECT_EQ(readAll(rig.Folder() + "/a.txt"), "old a");
}

TEST(UpdateFiles, WriteErrorIsReported)
{
    UpdateRig rig;
    rig.server.SetFile("/CrvApp/a.txt", "new a");
    QDir(rig.Folder()).mkpath("a.txt");  // a folder where the file should go
    // b.txt gets the listed time below and is current, so the additional entry a.txt is the one
    // that has to be fetched.
    rig.List({"b.txt;2024-05-01 10:20;"}, {"a.txt;2024-05-01 10:20;"});
    writeFile(rig.Folder() + "/b.txt", "b", "2024-05-01 10:20");
    ASSERT_EQ(rig.files.CompareInstalledFiles(rig.Folder()), 1);
    const TDownloadResult r = rig.Download();
    EXPECT_EQ(r.End, TDownloadEnd::WriteError);
    EXPECT_EQ(r.FileName, "a.txt");
    // The entry stays open after the failure and is not taken for installed.
    EXPECT_FALSE(rig.files.WebFiles[1].Current);
}

TEST(UpdateFiles, ProxyForwardsOrRefuses)
{
    TTestHttpServer proxy;
    ASSERT_TRUE(proxy.Start());
    proxy.SetFile("/CrvApp/VEK_VERSION.ini", "[FileInfo]\nFileCount=0\n");
    THttpClient client;
    client.SetTimeout(5000);
    TVEKProxySettings p;
    p.UseProxy = 1;
    p.ProxyAddress = "127.0.0.1";
    // A port that is not a number makes SetProxy fail, so the caller learns of it before any
    // request.
    p.ProxyPort = "notaport";
    EXPECT_FALSE(client.SetProxy(p));
    p.ProxyPort = QString::number(proxy.Port());
    ASSERT_TRUE(client.SetProxy(p));
    // The server address is never contacted directly: the proxy answers for it.
    const QUrl url(proxy.BaseUrl() + "CrvApp/VEK_VERSION.ini");
    QByteArray body;
    proxy.SetProxyMode(TTestHttpServer::TProxyMode::Forward);
    EXPECT_TRUE(client.Get(url, body, MaxVersionListSize));
    EXPECT_EQ(body, "[FileInfo]\nFileCount=0\n");
    ASSERT_FALSE(proxy.Requests().isEmpty());
    // The address in url is the proxy's own, so a direct request would get an answer as well. This
    // flag is what shows that the request really went through the proxy.
    EXPECT_TRUE(proxy.Requests().last().ViaProxy);

    proxy.SetProxyMode(TTestHttpServer::TProxyMode::Refuse);
    EXPECT_FALSE(client.Get(url, body, MaxVersionListSize));
    qint64 len = 0;
    EXPECT_FALSE(client.Head(url, len));
    // body still held the list from the successful call, so a failed Get has to empty it.
    EXPECT_TRUE(body.isEmpty());
}

// Answers longer than asked for end the call early, whether the headers say
// so or only the bytes do; the old file stays.
TEST(UpdateFiles, OversizedAnswersAreRefusedEarly)
{
    UpdateRig rig;
    rig.client.SetTimeout(15000);  // slow sanitized builds on a loaded machine
    const QString f = rig.Folder();
    QElapsedTimer clock;
    clock.start();
    // The header claims 1,610,612,736 bytes (1.5 GiB) while the server has 16 MiB to send, so the
    // client can refuse on the header alone. Without a length, as in noLength, it has to count the
    // bytes that arrive.
    const QByteArray claimsHuge = "HTTP/1.1 200 OK\r\nContent-Length: 1610612736\r\nConnection: close\r\n";
    const QByteArray noLength = "HTTP/1.1 200 OK\r\nConnection: close\r\n";
    const QUrl list(rig.server.BaseUrl() + "CrvApp/VEK_VERSION.ini");
    // Just over the limit arrives whole between two throttled progress signals.
    for (const auto &[head, fill] : {std::pair{claimsHuge, qint64(16 << 20)}, std::pair{noLength, qint64(16 << 20)},
                                     std::pair{noLength, MaxVersionListSize + 4096}}) {
        rig.server.SetRawAnswer("GET", "/CrvApp/VEK_VERSION.ini", head, fill);
        QByteArray body;
        EXPECT_FALSE(rig.client.Get(list, body, MaxVersionListSize)) << head.constData() << fill;
        EXPECT_TRUE(body.isEmpty());
        // The same message is expected in all three cases, whether the header or the byte count
        // gave the length away. It also tells this refusal from a timeout, which would make Get
        // fail too.
        EXPECT_TRUE(rig.client.LastError().contains("longer than")) << rig.client.LastError().toStdString();
    }

    // A 206 answer of far more than the 2 KB range asked for.
    const QByteArray oldA = pattern(3000, 4);
    writeFile(f + "/a.bin", oldA, "2020-01-01 00:00");
    rig.server.SetFile("/CrvApp/a.bin", pattern(5000));
    rig.List({"a.bin;2024-05-01 10:20;"});
    // The first pass announces 1 GiB and the second gives no length, so both ways of noticing the
    // excess are run for a ranged piece as well.
    for (const QByteArray &length : {QByteArray("Content-Length: 1073741824\r\n"), QByteArray()}) {
        rig.server.SetRawAnswer("GET", "/CrvApp/a.bin",
                                "HTTP/1.1 206 Partial Content\r\nContent-Range: bytes 0-2048/5000\r\n" + length
                                    + "Connection: close\r\n",
                                16 << 20);
        // Returns 1 on the second pass too, because the failed download left a.bin with its old
        // time.
        ASSERT_EQ(rig.files.CompareInstalledFiles(f), 1);
        EXPECT_EQ(rig.Download().End, TDownloadEnd::NetworkError);
        EXPECT_EQ(readAll(f + "/a.bin"), oldA);
    }

    // A HEAD that claims 1 TB starts no download.
    rig.server.ClearRequests();
    rig.server.SetRawAnswer("HEAD", "/CrvApp/a.bin",
                            "HTTP/1.1 200 OK\r\nContent-Length: 1099511627776\r\nConnection: close\r\n", 0);
    EXPECT_EQ(rig.Download().End, TDownloadEnd::NetworkError);
    ASSERT_EQ(rig.server.RequestsFor("/CrvApp/a.bin").size(), 1);
    EXPECT_EQ(rig.server.RequestsFor("/CrvApp/a.bin")[0].Method, "HEAD");
    EXPECT_EQ(readAll(f + "/a.bin"), oldA);
    EXPECT_TRUE(rig.Leftovers().isEmpty());
    // Far less was sent than offered: the client stopped listening.
    EXPECT_LT(rig.server.RawBytesSent(), 4 * (16 << 20));
    EXPECT_LT(clock.elapsed(), 120000);  // bounded, with room for a loaded machine
}

// Each piece's reply is freed when the piece is in: none pile up during a
// long download.
TEST(UpdateFiles, LongDownloadHoldsNoRepliesOfEarlierPieces)
{
    UpdateRig rig;
    // Exactly 300 pieces, enough for replies that are not freed to show up as a growing count.
    const QByteArray big = pattern(300 * DownloadPieceSize);
    rig.server.SetFile("/CrvApp/big.bin", big);
    rig.List({"big.bin;2024-05-01 10:20;"});
    writeFile(rig.Folder() + "/big.bin", "old");
    ASSERT_EQ(rig.files.CompareInstalledFiles(rig.Folder()), 1);
    qsizetype most = 0;
    int pieces = 0;
    TDownloadHooks h;
    h.BytesPos = [&](qint64) {
        // Keeps the highest count seen at any piece, so a single reply left open at one moment is
        // enough to fail the test.
        most = qMax(most, rig.client.OpenReplies());
        ++pieces;
    };
    EXPECT_EQ(rig.Download(h).End, TDownloadEnd::Done);
    // Guards the next check: if the hook were hardly called, most would stay 0 without showing
    // anything.
    EXPECT_GT(pieces, 250);
    EXPECT_EQ(most, 0);
    EXPECT_EQ(rig.client.OpenReplies(), 0);
    EXPECT_EQ(readAll(rig.Folder() + "/big.bin"), big);
}

// Writers in the program folder never write through a symbolic link.
TEST(UpdateFiles, ScriptAndSettingsAreNotWrittenThroughLinks)
{
    QTemporaryDir folder, outside;
    const QString target = outside.filePath("victim");
    writeFile(target, "precious");
    // Both names the program writes to are links to the same outside file, so one look at the
    // target covers both writers.
    ASSERT_TRUE(QFile::link(target, folder.filePath(UpdateScriptName)));
    ASSERT_TRUE(QFile::link(target, folder.filePath(SystemIniName)));
    EXPECT_FALSE(WriteUpdateScript(folder.path(), 42));
    TIniFile ini(folder.filePath(SystemIniName));
    ini.WriteString("System", "DefaultLanguage", "German");
    // WriteString is called without looking at a result; the failure is read from the object
    // afterwards.
    EXPECT_TRUE(ini.WriteFailed());
    EXPECT_EQ(readAll(target), "precious");
    // The links themselves must remain: the writers neither follow them nor put a regular file in
    // their place.
    EXPECT_TRUE(QFileInfo(folder.filePath(UpdateScriptName)).isSymLink());
    EXPECT_TRUE(QFileInfo(folder.filePath(SystemIniName)).isSymLink());
}

TEST(UpdateFiles, ScriptOnlyMovesTheNewProgramFileInPlace)
{
    const QString text = UpdateScriptText(999999);
    // The script swaps the files and does nothing more: it must not start the program, neither by
    // exec nor as ./Crv.
    EXPECT_TRUE(text.contains("mv -f Crv.bak Crv"));
    EXPECT_FALSE(text.contains("exec"));
    EXPECT_EQ(text.count("./Crv"), 0);

    QTemporaryDir dir;
    writeFile(dir.filePath("Crv"), "old");
    // Only the old file gets the execute bit. A move keeps the mode of Crv.bak, which was created
    // without it, so the bit has to be set during the update for the permission check below to
    // hold.
    QFile::setPermissions(dir.filePath("Crv"), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    writeFile(dir.filePath("Crv.bak"), "new");
    // A process that has ended already: the script does not wait.
    QProcess done;
    done.start("/bin/true");
    // Read before waiting, because QProcess reports 0 once the process has ended. The wait then
    // also collects the ended child, so its number no longer belongs to a process.
    const qint64 pid = done.processId();
    ASSERT_TRUE(done.waitForFinished());
    ASSERT_TRUE(WriteUpdateScript(dir.path(), pid));
    QProcess sh;
    // Run through /bin/sh, so the script file itself needs no execute bit here.
    sh.start("/bin/sh", {dir.filePath(UpdateScriptName)});
    ASSERT_TRUE(sh.waitForFinished(15000));
    EXPECT_EQ(readAll(dir.filePath("Crv")), "new");
    EXPECT_FALSE(QFileInfo::exists(dir.filePath("Crv.bak")));
    EXPECT_TRUE(QFileInfo(dir.filePath("Crv")).permissions() & QFileDevice::ExeOwner);
    // Clears away the script but must leave the newly installed Crv alone.
    RemoveUpdateLeftovers(dir.path());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(UpdateScriptName)));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath("Crv")));
}

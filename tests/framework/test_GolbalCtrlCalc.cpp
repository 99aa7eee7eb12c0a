/*
 * Tests the calculation controller TGolbalCtrl, from loading its libraries to the results it hands
 * back. In local mode a temporary program folder links the libraries, and the cylinder runners
 * only write the work file name and answer -200, leaving the run to the caller. In web mode a test
 * service answers through handlers set by the test: the record goes out, a result block comes back
 * into the object's fields, and the trend file is downloaded and inflated. Further tests cover the
 * record layout, work file names and the clearing of ended processes' files. The last test takes
 * one case along both paths and compares the bytes.
 */
#include "CompressFile.h"
#include "SIRQView.h"
#include "TestSupport.h"
#include "TestVEKService.h"
#include "UAppPaths.h"
#include "UGolbalCtrl.h"
#include "UVeklibTolm.h"
#include "UVeklibTolm1.h"
#include "UWizRec.h"
#include "TestPacked.h"

#include <QCoreApplication>
#include <climits>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstring>
#include <csignal>
#include <sys/wait.h>
#include <vector>
#include <unistd.h>
#include <zlib.h>

namespace {

// Hands back a copy, because gtest's macros take their arguments by reference and a field of a
// packed record may not be aligned for that.
template <class T> T Val(T v) { return v; }

// A file that cannot be opened reads as empty, so a comparison with expected content fails in the
// calling test.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A failed ASSERT leaves only this helper, not the calling test. The bytes are flushed and the
// file closed when f goes out of scope.
void WriteAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Copies the raw memory, so a snapshot taken before a call stays as it was when the object
// changes.
QByteArray Bytes(const void *p, std::size_t n) { return QByteArray(static_cast<const char *>(p), qsizetype(n)); }

// The process id keeps test processes that run at the same time apart, which matters for files
// written to the shared application folder.
QString UniqueStem(const char *tag) { return QStringLiteral("%1%2").arg(tag).arg(::getpid()); }

// A program folder with the libraries the binding loads (and the Tolm stub).
struct ProgramFolder
{
    QTemporaryDir dir;
    // With false the folder stays empty, which serves the tests of missing libraries and of web
    // mode, where objects must come about without any library.
    explicit ProgramFolder(bool withLibraries = true)
    {
        if (!withLibraries)
            return;
        QFile::link(QStringLiteral(CRV_BIN_DIR "/libTolm1.so"), dir.filePath("libTolm1.so"));
        QFile::link(QStringLiteral(CRV_BIN_DIR "/libSirq.so"), dir.filePath("libSirq.so"));
        QFile::link(QStringLiteral(CRV_TOLM_STUB), dir.filePath("libTolm.so"));
    }
    // The slash at the end is needed because callers append file names directly, as in Path() +
    // stem + ".dat".
    QString Path() const { return dir.path() + QLatin1Char('/'); }
    // Hidden and system entries are listed too, so a leftover of that kind also breaks the checks
    // for an empty folder.
    QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System); }
};

// ------------------------------------------------------------ records

TEST(WizRec, WireBytesAndTextLimits)
{
    TWizRec rec;
    // Set cuts text at the field's limit: of these 12 characters 10 remain, and of the 60 in the
    // next field 50.
    rec.CYLINDER_CTG.Set("C01C01C01C01");
    rec.LOD_CYLINDER.Set(QString(60, QLatin1Char('M')));
    rec.WriteFileName.Set("ABCDEF");
    rec.PUSH_PULL = 1;
    EXPECT_EQ(rec.CYLINDER_CTG.Get(), QString("C01C01C01C"));
    EXPECT_EQ(rec.LOD_CYLINDER.Get(), QString(50, QLatin1Char('M')));
    const QByteArray wire = QByteArray(1, '\1') + RecordToBytes(rec);
    // One leading byte and 2,769 bytes of record. The offsets below are therefore written as 1 +
    // the offset within the record.
    EXPECT_EQ(wire.size(), 2770);
    // A text field is a length byte followed by its characters: 6 at offset 2622, then ABCDEF from
    // 2623.
    EXPECT_EQ(wire[1 + 2622], char(6));
    EXPECT_EQ(wire.mid(1 + 2623, 6), QByteArray("ABCDEF"));
    EXPECT_EQ(wire[1 + 208], char(1));
}

// ------------------------------------------------------------ binding

class Binding : public ::testing::Test
{
protected:
    // Declared before ctrl, so it is destroyed after it and the linked library files still exist
    // while the controller goes away.
    ProgramFolder folder;
    TGolbalCtrl ctrl;
    void SetUp() override
    {
        ctrl.ExeDir = folder.Path();
        // The counts are read from environment variables, which last as long as the process.
        // Without this an earlier test's frees would be counted again; an unset variable reads as
        // 0.
        qunsetenv("TOLM_STUB_FREES");
        qunsetenv("TOLM_STUB_FOREIGN_FREES");
    }
    static int StubCount(const char *name) { return qEnvironmentVariableIntValue(name); }
};

// Both libraries are loaded at once here, and each object has to go back to the library that made
// it. The stub's counters reveal a free that landed in the wrong one.
TEST_F(Binding, FreeingTolm1WhileTheTolmStubIsLoadedUsesTolm1sFree)
{
    CTOLMView *stubView = ctrl.CreateTolmView();
    ASSERT_NE(stubView, nullptr);
    CTOLMView1 *first = ctrl.CreateTolm1View();
    CTOLMView1 *second = ctrl.CreateTolm1View();
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // Each created object counts as one load, so the handle may be dropped only when the second
    // object has been freed.
    EXPECT_EQ(ctrl.Tolm1Loads, 2);

    ctrl.FreeTolm1View(first);
    EXPECT_NE(ctrl.Tolm1Handle, nullptr) << "still loaded for the second object";
    ctrl.FreeTolm1View(second);
    EXPECT_EQ(ctrl.Tolm1Handle, nullptr);
    // Still zero after two Tolm1 frees: neither of them reached the stub, although it is loaded.
    EXPECT_EQ(StubCount("TOLM_STUB_FREES"), 0);
    EXPECT_EQ(StubCount("TOLM_STUB_FOREIGN_FREES"), 0);

    ctrl.FreeTolmView(stubView);
    EXPECT_EQ(ctrl.TolmHandle, nullptr);
    // The stub's own object is the first and only one it frees, and it recognises it as its own.
    EXPECT_EQ(StubCount("TOLM_STUB_FREES"), 1);
    EXPECT_EQ(StubCount("TOLM_STUB_FOREIGN_FREES"), 0);
}

// A failed creation answers null and leaves the handle null, and the Free methods accept that
// null, so callers need no check of their own before freeing.
TEST(BindingMissing, MissingLibrariesAnswerNoObject)
{
    ProgramFolder empty(false);
    TGolbalCtrl ctrl;
    ctrl.ExeDir = empty.Path();
    EXPECT_EQ(ctrl.CreateSirqView(), nullptr);
    EXPECT_EQ(ctrl.CreateTolm1View(), nullptr);
    EXPECT_EQ(ctrl.CreateTolmView(), nullptr);
    EXPECT_EQ(ctrl.SirqHandle, nullptr);
    EXPECT_EQ(ctrl.Tolm1Handle, nullptr);
    EXPECT_EQ(ctrl.TolmHandle, nullptr);
    ctrl.FreeSirqView(nullptr);
    ctrl.FreeTolm1View(nullptr);
    ctrl.FreeTolmView(nullptr);
    // A file that is no library.
    WriteAll(empty.Path() + "libTolm1.so", "not a library");
    // The file exists this time but cannot be loaded, and the outcome has to be the same as for a
    // missing one.
    EXPECT_EQ(ctrl.CreateTolm1View(), nullptr);
    EXPECT_EQ(ctrl.Tolm1Handle, nullptr);
}

TEST(WorkFileName, IsThirtyTwoUpperCaseHexDigits)
{
    TGolbalCtrl ctrl;
    const QString stem = ctrl.GetWorkFileName();
    EXPECT_TRUE(QRegularExpression("^[0-9A-F]{32}$").match(stem).hasMatch()) << stem.toStdString();
    EXPECT_EQ(stem, ctrl.GetWorkFileName()) << "one process, one stem";
}

// Two running copies on one machine must not share a trend file.
TEST(WorkFileName, DiffersBetweenProcesses)
{
    TGolbalCtrl ctrl;
    // Asked for before the fork, so the child starts with whatever ctrl already holds. A stem kept
    // from the parent would come out equal and fail the test.
    const QByteArray mine = ctrl.GetWorkFileName().toLatin1();
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The child only sends its stem through the pipe. A gtest check made here would be
        // recorded in the child's memory, where the parent never sees it.
        const QByteArray theirs = ctrl.GetWorkFileName().toLatin1();
        const ssize_t written = ::write(fds[1], theirs.constData(), std::size_t(theirs.size()));
        ::_exit(written == theirs.size() ? 0 : 1);
    }
    ::close(fds[1]);
    char buf[64] = {};
    // The parent has closed its own write end by now, so a child that dies without writing gives 0
    // bytes here instead of blocking the read. The buffer exceeds 32 bytes so that too long a stem
    // shows up in the count.
    const ssize_t got = ::read(fds[0], buf, sizeof buf);
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_EQ(got, 32);
    const QByteArray theirs(buf, 32);
    EXPECT_NE(theirs, mine);
    // The first 24 digits stand for the machine and the remaining 8 tell processes apart; the
    // clearing of ended runs' files relies on this split.
    EXPECT_EQ(theirs.left(24), mine.left(24)) << "same machine";
}

namespace {

// Processes for the clearing of ended runs' files: some that have ended
// (and been reaped) and one that runs until the test ends.
struct TEndedAndRunning
{
    // Ids of children that were already waited for, so no process of that id is left unless the
    // system hands the number out again.
    std::vector<pid_t> Ended;
    pid_t Running = -1;
    TEndedAndRunning()
    {
        for (int k = 0; k < 4; ++k) {
            const pid_t p = ::fork();
            if (p == 0)
                ::_exit(0);
            ::waitpid(p, nullptr, 0);
            // Stored only after waitpid: until a child is reaped it remains a zombie, and its id
            // would still count as an existing process.
            Ended.push_back(p);
        }
        // This child sleeps, so its id stays in use for the whole test; the destructor ends it
        // long before the minute is over.
        Running = ::fork();
        if (Running == 0) {
            ::sleep(60);  // until killed
            ::_exit(0);
        }
    }
    // Being a destructor, this also runs when an ASSERT leaves the test early. The wait after the
    // kill reaps the child, so no zombie is left behind.
    ~TEndedAndRunning()
    {
        ::kill(Running, SIGKILL);
        ::waitpid(Running, nullptr, 0);
    }
};

void Touch(const QString &path)
{
    // One byte of content is enough, since the tests that use this look at whether the file exists
    // and not at what it holds.
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    f.write("x");
}

} // namespace

// Of the trend files in the program folder and in ExeDir only those named
// for a run of this machine whose process has ended go; files of running
// copies, other machines, other users, other names, links and folders stay.
TEST(EndedProcessFiles, OnlyTheFilesOfEndedRunsOnThisMachineGo)
{
    const TEndedAndRunning pids;
    ASSERT_EQ(pids.Ended.size(), 4u);
    ASSERT_GT(pids.Running, 0);
    QTemporaryDir exeDir;
    TGolbalCtrl ctrl;
    ctrl.ExeDir = exeDir.path() + '/';
    const QString ended = TGolbalCtrl::WorkFileNameOf(pids.Ended[0]);
    // Changes the first digit only, which lies in the machine part: 0 becomes 1 and anything else
    // becomes 0. The process part still names an ended process.
    QString otherMachine = ended;
    otherMachine[0] = ended[0] == QLatin1Char('0') ? QLatin1Char('1') : QLatin1Char('0');
    struct TRow
    {
        QString Name;
        // True where ClearEndedRunFiles has to remove the file.
        bool Gone;
    };
    // Only the first row may go. The others each miss a condition: a living process, a foreign
    // machine, lower case, a doubled extension, 31 or 33 digits, a minus sign where a hex digit
    // belongs, or a name of another form.
    const TRow rows[] = {
        {ended + ".dat", true},
        {TGolbalCtrl::WorkFileNameOf(pids.Running) + ".dat", false},
        {ctrl.GetWorkFileName() + ".dat", false},
        {otherMachine + ".dat", false},
        {ended.toLower() + ".dat", false},
        {ended + ".dat.dat", false},
        {ended.left(31) + ".dat", false},
        {ended + "0.dat", false},
        {ended.left(24) + "-0000001.dat", false},
        {QStringLiteral("CALC%1.dat").arg(pids.Ended[0]), false},
        {".dat", false},
    };
    // This name and the next two belong to ended processes, so the name alone would allow removal.
    // What must save the entries is being a link, a folder or another user's file.
    const QString linkName = TGolbalCtrl::WorkFileNameOf(pids.Ended[1]) + ".dat";
    const QString folderName = TGolbalCtrl::WorkFileNameOf(pids.Ended[2]) + ".dat";
    const QString otherUser = TGolbalCtrl::WorkFileNameOf(pids.Ended[3]) + ".dat";
    const QString target = exeDir.filePath("target");
    Touch(target);
    // The clearing covers two places: the application's folder and ExeDir. The first is the real
    // folder of the test program, so the test has to tidy it up itself.
    const QStringList folders = {QCoreApplication::applicationDirPath() + '/', ctrl.ExeDir};
    for (const QString &folder : folders) {
        for (const TRow &row : rows)
            Touch(folder + row.Name);
        ASSERT_TRUE(QFile::link(target, folder + linkName));
        ASSERT_TRUE(QDir().mkdir(folder + folderName));
        Touch(folder + otherUser);
        // Only root can give a file to another user. Otherwise the file remains the tester's own,
        // and the check below expects it to be removed like any other.
        if (::geteuid() == 0) {
            ASSERT_EQ(::chown(QFile::encodeName(folder + otherUser).constData(), 65534, 65534), 0);
        }
    }

    ctrl.ClearEndedRunFiles();

    for (const QString &folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        for (const TRow &row : rows)
            EXPECT_EQ(QFileInfo::exists(folder + row.Name), !row.Gone) << row.Name.toStdString();
        // isSymLink looks at the link itself, not at what it points to.
        EXPECT_TRUE(QFileInfo(folder + linkName).isSymLink());
        EXPECT_TRUE(QFileInfo(folder + folderName).isDir());
        EXPECT_EQ(QFileInfo::exists(folder + otherUser), ::geteuid() == 0) << "another user's";
        // Removes what was rightly kept, since the application's folder, unlike the temporary one,
        // outlives the test.
        for (const TRow &row : rows)
            QFile::remove(folder + row.Name);
        QFile::remove(folder + linkName);
        QDir().rmdir(folder + folderName);
        QFile::remove(folder + otherUser);
    }
    // The link's target must survive as well, so nothing may be deleted through the link.
    EXPECT_TRUE(QFileInfo::exists(target));
}

// The work copies' folders of ended instances go with what they hold; a
// running instance's stays.
TEST(EndedProcessFiles, FoldersOfEndedProcessesGoWhole)
{
    const TEndedAndRunning pids;
    QTemporaryDir dir;
    TProcessFileName name;
    name.Prefix = QStringLiteral("work-");
    // Switches the search from files to folders, so a plain file with a matching name is passed
    // over.
    name.Folders = true;
    const QString ended = dir.filePath(QStringLiteral("work-%1").arg(pids.Ended[0]));
    const QString running = dir.filePath(QStringLiteral("work-%1").arg(pids.Running));
    const QString notAFolder = dir.filePath(QStringLiteral("work-%1").arg(pids.Ended[1]));
    for (const QString &folder : {ended, running}) {
        ASSERT_TRUE(QDir().mkpath(folder + "/inner"));
        // A file two levels down makes the removal recursive: a plain rmdir would fail on the
        // folder and leave it in place.
        Touch(folder + "/inner/Temp.ini");
    }
    Touch(notAFolder);
    // The result counts removed entries: of the ended folder, the running folder and the plain
    // file, just the first qualifies.
    EXPECT_EQ(RemoveEndedProcessFiles(dir.path(), name), 1);
    EXPECT_FALSE(QFileInfo::exists(ended));
    EXPECT_TRUE(QFileInfo::exists(running + "/inner/Temp.ini"));
    EXPECT_TRUE(QFileInfo::exists(notAFolder));
}

TEST(TrendFile, LocalModeReadsWhereTheLibraryWritesWebModeWhereTheDownloadGoes)
{
    TGolbalCtrl ctrl;
    ctrl.ExeDir = "/elsewhere/";
    // Without WebMode the path ignores ExeDir and uses the application's folder, where the
    // calculation library writes its trend file.
    EXPECT_EQ(ctrl.TrendFilePath("ABC"), QCoreApplication::applicationDirPath() + "/ABC.dat");
    ctrl.WebMode = true;
    EXPECT_EQ(ctrl.TrendFilePath("ABC"), QString("/elsewhere/ABC.dat"));
    // Names that are empty or contain path parts could point at something other than a file in the
    // folder, so they are answered with an empty path.
    for (const char *bad : {"", "../ABC", "a/b", "a\\b", ".", ".."})
        EXPECT_TRUE(ctrl.TrendFilePath(bad).isEmpty()) << bad;
}

// Local mode: the runners only write the name field and answer -200.
TEST_F(Binding, LocalRunnersAnswerMinus200AndWriteOnlyTheNameField)
{
    TWizRec rec;
    // Exactly 32 characters, the whole width of the field, so no terminating zero fits behind
    // them.
    rec.WriteFileName.Set("0123456789ABCDEF0123456789ABCDEF");
    CTOLMView1 *view = ctrl.CreateTolm1View();
    ASSERT_NE(view, nullptr);
    using TRun = int (TGolbalCtrl::*)(CTOLMView1 *, const TWizRec &);
    // The runners share one signature, so a table of member pointers lets the same check run over
    // every one.
    const TRun runs[] = {&TGolbalCtrl::RunChrstCalc1,    &TGolbalCtrl::RunChrstCalc2, &TGolbalCtrl::RunChrstCalcSim2,
                         &TGolbalCtrl::RunChrstCalcAddValve, &TGolbalCtrl::RunChrstCalcFit, &TGolbalCtrl::RunChrstCalcPip,
                         &TGolbalCtrl::RunChrstCalcMat};
    for (TRun run : runs) {
        TTolm1Data &d = view->Data();
        // A pattern that is not zero makes any stray write visible, even one that merely clears a
        // field.
        std::memset(static_cast<void *>(&d), 0x5A, sizeof d);
        const QByteArray before = Bytes(&d, sizeof d);
        EXPECT_EQ((ctrl.*run)(view, rec), -200);
        QByteArray expected = before;
        // The expected image is the earlier snapshot with just the 32 name bytes exchanged, so
        // comparing the whole object proves that nothing else was touched.
        expected.replace(offsetof(TTolm1Data, sys_p.WriteFileName), 32, "0123456789ABCDEF0123456789ABCDEF");
        EXPECT_EQ(Bytes(&d, sizeof d), expected);
    }
    // Takes the pattern out again, so the library gets back an object whose fields are zero.
    std::memset(static_cast<void *>(&view->Data()), 0, sizeof(TTolm1Data));
    ctrl.FreeTolm1View(view);

    CTOLMView *stop = ctrl.CreateTolmView();
    ASSERT_NE(stop, nullptr);
    rec.WriteFileName.Set("SHORT");
    const QByteArray before = Bytes(&stop->Data(), sizeof(TTolmData));
    EXPECT_EQ(ctrl.RunChrstCalc(stop, rec), -200);
    QByteArray expected = before;
    // In this object the name field starts at byte 1700. A short name is padded: 5 characters and
    // 27 zeros make up the 32 bytes, so no rest of an earlier name can remain.
    expected.replace(1700, 32, QByteArray("SHORT") + QByteArray(27, '\0'));
    EXPECT_EQ(Bytes(&stop->Data(), sizeof(TTolmData)), expected);
    ctrl.FreeTolmView(stop);
    // The runners did not calculate, so no trend file may have appeared.
    EXPECT_TRUE(folder.Files().filter(".dat").isEmpty());
}

TEST_F(Binding, LocalCircuitSimulationWritesTheStemThenFillsAndRuns)
{
    SiRQView *view = ctrl.CreateSirqView();
    ASSERT_NE(view, nullptr);
    // The first station's record lies at offset 8 of the block, and it is the one whose file name
    // the simulation uses.
    QByteArray block(27698, '\0');
    TWizRec first;
    first.WriteFileName.Set(UniqueStem("branch"));
    block.replace(8, sizeof first, RecordToBytes(first));
    // The input has to be filled by the callback; while none is set, the call answers
    // kSirqResultInvalid.
    EXPECT_EQ(ctrl.SimulateBranch(view, QByteArray(213, '\0'), block), kSirqResultInvalid) << "no filler: no run";
    QString seen;
    // The callback runs after the stem has been written into the object and before the simulation,
    // which is why it can read the name there.
    ctrl.FillBranchSimInput = [&] {
        // The length is bounded by 32 because a name that fills the field has no zero at its end.
        seen = QString::fromLatin1(view->Data.RUN.WriteFileName, int(qstrnlen(view->Data.RUN.WriteFileName, 32)));
        view->Data.OUT.resultCode = 0;
    };
    ctrl.SimulateBranch(view, QByteArray(213, '\0'), block);
    EXPECT_EQ(seen, UniqueStem("branch"));
    // Local mode needs the 213-byte form of the first argument; the 90 bytes that web mode takes
    // for a manifold are refused with an exception.
    EXPECT_THROW(ctrl.SimulateBranch(view, QByteArray(90, '\0'), block), std::invalid_argument);
    ctrl.FreeSirqView(view);
    // The local run writes beside the test program, outside the temporary folder, so its trend
    // file must be removed by hand.
    QFile::remove(QCoreApplication::applicationDirPath() + "/" + UniqueStem("branch") + ".dat");
}

// ------------------------------------------------------------ web mode

class WebMode : public ::testing::Test
{
protected:
    // No libraries are linked, so an object that can be created here cannot have come from one.
    ProgramFolder folder{false};
    QTemporaryDir serviceFiles;
    TTestVEKService service;
    TGolbalCtrl ctrl;
    QString stem = UniqueStem("web");

    void SetUp() override
    {
        // Shortens the wait for the whole process, so a service that does not answer holds a test
        // up only briefly. TearDown puts the default back for later tests.
        SetVEKServiceTimeoutMs(1500);
        // The service hands out files from this folder; a test places the packed trend file here
        // before it starts a run.
        service.FileFolder = serviceFiles.path();
        ctrl.ExeDir = folder.Path();
        ctrl.WebMode = true;
        ctrl.Gateway = std::make_unique<TWrapVEKCOM_DML>();
        int login = 0, useProxy = 0;
        QString lang = "English", pw, user, port, address;
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can rely on a
        // connected gateway.
        ASSERT_TRUE(ctrl.Gateway->ConnectService(service.WsdlUrl(), address, login, useProxy, lang, pw, user, port));
    }
    void TearDown() override { SetVEKServiceTimeoutMs(kDefaultVEKServiceTimeoutMs); }

    // Only the file name is set. The handlers answer with made-up blocks, so the calculation
    // inputs do not matter.
    TWizRec Rec() const
    {
        TWizRec r;
        r.WriteFileName.Set(stem);
        return r;
    }
    // A block of n bytes after the leading byte: the count 7, then doubles 101, 102, ...
    static QByteArray Block(int n)
    {
        QByteArray b(1 + n, '\0');
        b[0] = 1;
        WriteLE<int32_t>(b.data(), 1, 7);
        // A double is written only if it fits whole. With n = 164 the last offset is 156 and the
        // last value 120; with n = 180 they are 172 and 122. The rising values show which block
        // position a field was filled from.
        for (int off = 4, k = 1; off + 8 <= n; off += 8, ++k)
            WriteLE<double>(b.data(), std::size_t(1 + off), 100.0 + k);
        return b;
    }
};

// In web mode the objects are mere holders for results, made without a library. They start at
// zero, so later tests can tell a copied field from an untouched one.
TEST_F(WebMode, CreateGivesZeroFilledMirrors)
{
    CTOLMView1 *t1 = ctrl.CreateTolm1View();
    CTOLMView *t = ctrl.CreateTolmView();
    SiRQView *s = ctrl.CreateSirqView();
    ASSERT_TRUE(t1 && t && s);
    EXPECT_EQ(Bytes(&t1->Data(), sizeof(TTolm1Data)), QByteArray(sizeof(TTolm1Data), '\0'));
    EXPECT_EQ(Bytes(&t->Data(), sizeof(TTolmData)), QByteArray(sizeof(TTolmData), '\0'));
    EXPECT_EQ(Bytes(&s->Data, sizeof(TSirqData)), QByteArray(sizeof(TSirqData), '\0'));
    EXPECT_EQ(ctrl.Tolm1Handle, nullptr);
    ctrl.FreeTolm1View(t1);
    ctrl.FreeTolmView(t);
    ctrl.FreeSirqView(s);
}

// Every cylinder runner calls its own operation with the record and takes
// over the fields of its block; with result 0 the trend file arrives inflated.
TEST_F(WebMode, CylinderRunnersCopyTheirBlockAndFetchTheTrendFile)
{
    using TRun = int (TGolbalCtrl::*)(CTOLMView1 *, const TWizRec &);
    // For each runner: the operation it must call, the block size without the leading byte,
    // whether it takes over the two doubles at the end, and whether it reports a step through
    // MarkServiceSteps.
    const struct {
        TRun run;
        const char *op;
        int block;
        bool area;
        bool marks;
    } cases[] = {
        {&TGolbalCtrl::RunChrstCalc1, "ExecChrstCalc1", 164, false, true},
        {&TGolbalCtrl::RunChrstCalc2, "ExecChrstCalc2", 180, false, true},
        {&TGolbalCtrl::RunChrstCalcSim2, "ExecChrstCalcSim2", 180, true, false},
        {&TGolbalCtrl::RunChrstCalcAddValve, "ExecChrstCalcAddValve", 180, true, false},
        {&TGolbalCtrl::RunChrstCalcFit, "ExecChrstCalcFit", 180, true, false},
        {&TGolbalCtrl::RunChrstCalcPip, "ExecChrstCalcPip", 180, true, true},
        {&TGolbalCtrl::RunChrstCalcMat, "ExecChrstCalcMat", 180, true, false},
    };
    const QByteArray trend(4800, 'T');
    int marks = 0;
    ctrl.MarkServiceSteps = [&] { ++marks; };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.op);
        // A new object for each case, so values left by the previous runner cannot pass for copied
        // ones.
        CTOLMView1 *view = ctrl.CreateTolm1View();
        QString seenOp;
        QByteArray seenInput;
        service.CalcHandler = [&](const QString &op, const QByteArray &in, QByteArray &out) {
            seenOp = op;
            seenInput = in;
            out = Block(c.block);
            return 0;
        };
        // Placed anew for every case, because a successful download ends with the service deleting
        // its copy.
        WriteAll(serviceFiles.filePath(stem + ".dat.dat"), PackedResult(trend));
        const int marksBefore = marks;
        EXPECT_EQ((ctrl.*c.run)(view, Rec()), 0);
        EXPECT_EQ(seenOp, QString(c.op));
        EXPECT_EQ(seenInput, QByteArray(1, '\1') + RecordToBytes(Rec()));
        // Compared with the count before the call, since the counter runs on through all cases.
        EXPECT_EQ(marks - marksBefore, c.marks ? 1 : 0);
        const TTolm1Data &d = view->Data();
        EXPECT_EQ(Val(d.GraphCtr), 7);
        EXPECT_EQ(Val(d.Lsts), 101.0);
        EXPECT_EQ(Val(d.Lstx), 102.0);
        EXPECT_EQ(Val(d.LQ_rv), 109.0);
        EXPECT_EQ(Val(d.Rsts), 110.0);
        EXPECT_EQ(Val(d.RQ_rv), 118.0);
        EXPECT_EQ(Val(d.stf), 119.0);
        EXPECT_EQ(Val(d.p_end), 120.0);
        // ExecChrstCalc2 also receives a 180-byte block, yet its last two doubles are not taken
        // over and the fields stay 0.
        EXPECT_EQ(Val(d.sts_sin), c.area ? 121.0 : 0.0);
        EXPECT_EQ(Val(d.valid_area), c.area ? 122.0 : 0.0);
        EXPECT_EQ(ReadAll(folder.Path() + stem + ".dat"), trend);
        EXPECT_FALSE(QFile::exists(folder.Path() + stem + ".dat.dat"));
        EXPECT_FALSE(QFile::exists(serviceFiles.filePath(stem + ".dat.dat"))) << "DeleteCaclFile was called";
        ctrl.FreeTolm1View(view);
        // Removed so that the next case cannot pass with this one's trend file.
        QFile::remove(folder.Path() + stem + ".dat");
    }
}

TEST_F(WebMode, IntermediateStopBlockGoesToItsOffsets)
{
    CTOLMView *view = ctrl.CreateTolmView();
    QByteArray block = Block(212);
    // Bytes 156 to 203 get distinct values, as they must arrive as one raw piece. They overwrite
    // six of the doubles that Block put there.
    for (int i = 0; i < 48; ++i)
        block[1 + 156 + i] = char(0xA0 + i);
    // The last double of the block, at offset 204, gets a value of its own so that its target can
    // be told apart.
    WriteLE<double>(block.data(), 1 + 204, 555.0);
    service.CalcHandler = [&](const QString &, const QByteArray &, QByteArray &out) {
        out = block;
        return 3;  // not 0: no download
    };
    // The block is copied even though the result is 3; a result other than 0 only leaves out the
    // trend download.
    EXPECT_EQ(ctrl.RunChrstCalc(view, Rec()), 3);
    const char *raw = reinterpret_cast<const char *>(&view->Data());
    EXPECT_EQ(ReadLE<int32_t>(raw, 2616), 7);
    // Where the first 19 doubles must land, in block order. The targets jump about, so a plain
    // copy of the block would not do: value 101 goes to 2108 and 102 to 2084.
    const int targets[19] = {2108, 2084, 2148, 2172, 2196, 2244, 2268, 2308, 2340, 2116,
                             2092, 2156, 2180, 2204, 2252, 2276, 2316, 2348, 2124};
    for (int k = 0; k < 19; ++k)
        EXPECT_EQ(ReadLE<double>(raw, std::size_t(targets[k])), 101.0 + k) << targets[k];
    EXPECT_EQ(QByteArray(raw + 2380, 48), block.mid(1 + 156, 48));
    EXPECT_EQ(ReadLE<double>(raw, 2212), 555.0);
    EXPECT_EQ(service.Calls.size(), 2) << "the test query and the calculation only";
    ctrl.FreeTolmView(view);
}

TEST_F(WebMode, CircuitResultsGoToEveryCylinderSlot)
{
    SiRQView *view = ctrl.CreateSirqView();
    std::vector<TManifoldRecord> stations(20);
    // The file name is set in the first station only.
    stations[0].Wiz.WriteFileName.Set(stem);
    QByteArray seenRecords;
    service.SirqHandler = [&](const QString &op, const QByteArray &pub, const QByteArray &recs, QByteArray &res,
                              QByteArray &pubRes) {
        EXPECT_EQ(op, QString("Simulation_Sirq_New"));
        EXPECT_EQ(pub.size(), 91);
        seenRecords = recs;
        // A leading byte, then 88 bytes for each of the 20 stations, which is 11 doubles. The
        // value i * 100 + k names its station and field: 305 is field 5 of station 3.
        res = QByteArray(1 + 20 * 88, '\0');
        for (int i = 0; i < 20; ++i)
            for (int k = 0; k < 11; ++k)
                WriteLE<double>(res.data(), std::size_t(1 + 88 * i + 8 * k), i * 100.0 + k);
        // A leading byte and two doubles that hold for the whole circuit rather than for one
        // station.
        pubRes = QByteArray(17, '\0');
        WriteLE<double>(pubRes.data(), 1, 0.25);
        WriteLE<double>(pubRes.data(), 9, 0.75);
        return 1;
    };
    // The 90 bytes passed in reach the service as 91, since the leading byte is added on the way.
    EXPECT_EQ(ctrl.SimulateManifold(view, QByteArray(90, 'p'), stations.data(), 20), 1);
    EXPECT_EQ(seenRecords.size(), 1 + 20 * 2774);
    const char *raw = reinterpret_cast<const char *>(&view->Data);
    // Offsets of the 11 fields in the first slot; each further slot lies 1,116 bytes on. They do
    // not simply rise: field 8 goes to 1008, below fields 6 and 7 at 1016 and 1024.
    const int at[11] = {960, 968, 976, 984, 992, 1000, 1016, 1024, 1008, 1032, 1072};
    // ASSERT stops at the first wrong field, which spares up to 220 messages when a whole slot is
    // shifted.
    for (int i = 0; i < 20; ++i)
        for (int k = 0; k < 11; ++k)
            ASSERT_EQ(ReadLE<double>(raw, std::size_t(at[k] + 1116 * i)), i * 100.0 + k) << i << "/" << k;
    EXPECT_EQ(ReadLE<double>(raw, 1080), 0.25);
    EXPECT_EQ(ReadLE<double>(raw, 1088), 0.75);
    ctrl.FreeSirqView(view);
}

TEST_F(WebMode, RemoteFileIsFetchedInBlocksOf1024)
{
    // 2,485 bytes stored uncompressed make a 2,500-byte remote file.
    QByteArray plain(2485, '\0');
    for (int i = 0; i < plain.size(); ++i)
        plain[i] = char(i * 31 + 7);
    // Level 0 stores the bytes as they are, so the size can be foretold: 2,485 bytes plus 4 for
    // the length, 2 of zlib header, 5 of block header and 4 of checksum make 2,500.
    const QByteArray packed = PackedResult(plain, 0);
    ASSERT_EQ(packed.size(), 2500);
    WriteAll(serviceFiles.filePath("f.dat.dat"), packed);
    ctrl.DownloadResultFile("f.dat");
    QList<int> positions;
    for (const auto &call : service.Calls)
        if (call.Op == "GetRemoteFile") {
            positions << call.Args.value("AStartPostion").toInt();
            EXPECT_EQ(call.Args.value("AFileName"), QString("f.dat.dat"));
        }
    // Each request starts where the previous block ended: two full blocks of 1,024 bytes, then the
    // remaining 452.
    EXPECT_EQ(positions, QList<int>({0, 1024, 2048}));
    // The remote copy may be deleted only after the last block has been fetched. The deletion
    // takes the name without the second .dat.
    EXPECT_EQ(service.Calls.last().Op, QString("DeleteCaclFile"));
    EXPECT_EQ(service.Calls.last().Args.value("CaclFileName"), QString("f.dat"));
    EXPECT_EQ(ReadAll(folder.Path() + "f.dat"), plain);
    // The packed download is gone as well; only the inflated file remains.
    EXPECT_EQ(folder.Files(), QStringList({"f.dat"}));
}

TEST_F(WebMode, BadDownloadsFailClearlyAndLeaveNothing)
{
    const QByteArray plain(3000, 'q');
    // Each case spoils one thing about the remote file. In the fourth the length field, lowest
    // byte first, reads 0x10000000, which is the 268435456 in the expected message.
    const struct {
        const char *what;
        QByteArray remote;
        int chunk;
        const char *text;
    } cases[] = {
        {"no bytes before the end", PackedResult(plain), 0, "no bytes"},
        {"damaged stream", PackedResult(plain).left(20) + QByteArray(30, 'x'), 1024, "damaged"},
        {"too short for a length", QByteArray("ab"), 1024, "too short"},
        {"a size its bytes cannot hold", QByteArray("\x00\x00\x00\x10", 4) + PackedResult(plain).mid(4), 1024,
         "claims 268435456 bytes"},
        {"missing file", QByteArray(), 1024, "file not found"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(serviceFiles.filePath("g.dat.dat"));
        // A null array stands for a file that is not there at all, which is different from one
        // that exists with too few bytes.
        if (!c.remote.isNull())
            WriteAll(serviceFiles.filePath("g.dat.dat"), c.remote);
        service.ChunkSize = c.chunk;
        try {
            ctrl.DownloadResultFile("g.dat");
            ADD_FAILURE() << "no error";
        } catch (const std::runtime_error &e) {
            EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos) << e.what();
        }
        // A download that breaks off must leave neither the packed file nor a partly inflated one.
        EXPECT_TRUE(folder.Files().isEmpty()) << folder.Files().join(",").toStdString();
    }
    // A name with path parts is refused, as in TrendFilePath, since it would lead out of the
    // folder.
    EXPECT_THROW(ctrl.DownloadResultFile("../g.dat"), EVEKServiceError);

    // A size far beyond any result file is refused at the first block.
    WriteAll(serviceFiles.filePath("g.dat.dat"), PackedResult(plain));
    service.ChunkSize = 1024;
    // Tries a huge size and the smallest refused one, a single byte above MaxResultFileSize.
    for (const qint64 claimed : {qint64(INT_MAX), qint64(TGolbalCtrl::MaxResultFileSize) + 1}) {
        service.ClaimedFileSize = claimed;
        service.Calls.clear();
        try {
            ctrl.DownloadResultFile("g.dat");
            ADD_FAILURE() << "a size of " << claimed << " was believed";
        } catch (const std::runtime_error &e) {
            EXPECT_NE(std::string(e.what()).find("gave the size"), std::string::npos) << e.what();
        }
        // One call means that the size in the first answer ended the download: no second block was
        // requested and no deletion followed.
        EXPECT_EQ(service.Calls.size(), 1);
        EXPECT_TRUE(folder.Files().isEmpty());
    }
    service.ClaimedFileSize = -1;
}

TEST_F(WebMode, ShortBlockIsRefusedAndNothingIsCopied)
{
    CTOLMView1 *view = ctrl.CreateTolm1View();
    WriteAll(serviceFiles.filePath(stem + ".dat.dat"), PackedResult("trend"));
    service.CalcHandler = [&](const QString &, const QByteArray &, QByteArray &out) {
        out = Block(164);
        // The block is 165 bytes with its leading byte; dropping one leaves the 164 named in the
        // expected message.
        out.chop(1);
        return 0;
    };
    try {
        ctrl.RunChrstCalc1(view, Rec());
        ADD_FAILURE() << "a short block was taken";
    } catch (const EVEKServiceError &e) {
        EXPECT_NE(std::string(e.what()).find("164 bytes where 165 are needed"), std::string::npos) << e.what();
    }
    // The length is checked before anything is copied, so the object has not taken over even the
    // fields that did arrive.
    EXPECT_EQ(Bytes(&view->Data(), sizeof(TTolm1Data)), QByteArray(sizeof(TTolm1Data), '\0'));
    EXPECT_TRUE(folder.Files().isEmpty());
    // With a non-zero result the number goes back; nothing is copied or fetched.
    service.CalcHandler = [&](const QString &, const QByteArray &, QByteArray &out) {
        // An empty block is no error when the result is not 0, because the runner then hands back
        // the number without needing the data.
        out.clear();
        return 3;
    };
    EXPECT_EQ(ctrl.RunChrstCalc1(view, Rec()), 3);
    EXPECT_EQ(Val(view->Data().GraphCtr), 0);
    EXPECT_TRUE(folder.Files().isEmpty());
    ctrl.FreeTolm1View(view);
}

// A failed run writes nothing and removes the trend files an earlier
// download left under its name; the failure is noted by its kind.
TEST_F(WebMode, ServiceFailuresRaiseAndWriteNothing)
{
    CTOLMView1 *view = ctrl.CreateTolm1View();
    WriteAll(serviceFiles.filePath(stem + ".dat.dat"), PackedResult("trend"));
    // The answer itself is in order and would lead to a download, so a failure in the loop below
    // comes from the fault that was set.
    service.CalcHandler = [&](const QString &, const QByteArray &, QByteArray &out) {
        out = Block(164);
        return 0;
    };
    // The limit has to lie well below the service's delay of 1,500 ms, so that the slow case ends
    // as a timeout.
    SetVEKServiceTimeoutMs(300);
    service.SlowDelayMs = 1500;
    const struct {
        TTestVEKService::TFault fault;
        TVEKFailure kind;
    } cases[] = {{TTestVEKService::TFault::Down, TVEKFailure::Unreachable},
                 {TTestVEKService::TFault::Slow, TVEKFailure::Timeout},
                 {TTestVEKService::TFault::Malformed, TVEKFailure::Unreadable},
                 {TTestVEKService::TFault::Short, TVEKFailure::Unreadable},
                 {TTestVEKService::TFault::SoapFault, TVEKFailure::Fault}};
    for (const auto &c : cases) {
        service.SetFault(c.fault);
        // The last failure is kept outside the controller, so it is cleared first; otherwise the
        // kind of the previous case could satisfy the check.
        ClearVEKServiceFailure();
        // Both files are planted again for every case, since the failed run before has removed
        // them.
        WriteAll(folder.Path() + stem + ".dat", "an earlier run's trend");
        WriteAll(folder.Path() + stem + ".dat.dat", "an earlier run's download");
        EXPECT_THROW(ctrl.RunChrstCalc1(view, Rec()), EVEKServiceError) << int(c.fault);
        EXPECT_EQ(LastVEKServiceFailure().Kind, c.kind) << int(c.fault);
        EXPECT_EQ(Bytes(&view->Data(), sizeof(TTolm1Data)), QByteArray(sizeof(TTolm1Data), '\0'));
        EXPECT_TRUE(folder.Files().isEmpty()) << folder.Files().join(' ').toStdString();
    }
    service.SetFault(TTestVEKService::TFault::None);
    // A trend download that does not inflate is an answer that cannot be
    // read; neither it nor the earlier trend file stays.
    WriteAll(serviceFiles.filePath(stem + ".dat.dat"), QByteArray("\x10\0\0\0not zlib at all", 19));
    WriteAll(folder.Path() + stem + ".dat", "an earlier run's trend");
    ClearVEKServiceFailure();
    // The calculation succeeds here and the download fails: the remote file claims 16 bytes, but
    // the 15 bytes after its length are no zlib stream.
    EXPECT_THROW(ctrl.RunChrstCalc1(view, Rec()), EVEKServiceError);
    EXPECT_EQ(LastVEKServiceFailure().Kind, TVEKFailure::Unreadable);
    EXPECT_TRUE(folder.Files().isEmpty()) << folder.Files().join(' ').toStdString();
    // Leaves no noted failure behind for the tests that follow.
    ClearVEKServiceFailure();
    ctrl.FreeTolm1View(view);
}

// ------------------------------------------------------------ web = local

// The service's side of a cylinder calculation, as a test can do it: fill
// the object from the record, run the library, send the result block and
// keep the compressed trend file.
void FillFromRecord(TTolm1Data &d, const TWizRec &w)
{
    constexpr double kC = 1e-6;
    // Apart from the record's values everything here is a fixed number, so two objects filled from
    // equal records start from the same input. The work file name is not touched; the caller sets
    // it separately.
    TTolmSimuP &s = d.simu_p;
    s.time_max1 = 3.0;
    s.K_time = 1.2;
    s.E_time = 1.0;
    s.dt0 = 1e-5;
    s.jout = 10;
    s.t_req = 1000.0;
    s.DDTT = 2;
    s.Ip = 1;
    s.ISddtt = 1;
    s.k05 = 0.1;
    s.dt_C = 1000.0;
    s.k20 = 20.0;
    s.dt_min = 1e-6;
    s.dt_max = 1e-3;
    s.K_A0h = s.K_A0r = s.K_A0c = 1.0;
    s.K_Vmh = s.K_Vmr = 0.005;
    s.K_Vmc = 0.002;
    s.K_Secc = 1e-5;
    s.qukpa = 20000.0;
    s.Stik = 0.95;
    s.N800 = 1000;
    s.tubLC = 0.1;
    const double LLt[6][6] = {{0, 2, 5, 10, 15, 20},         {0.1, 0.1, 0.2, 0.4, 0.6, 0.8},
                              {0.3, 0.2, 0.2, 0.4, 0.6, 0.8}, {1.0, 0.2, 0.3, 0.5, 0.8, 1.0},
                              {2.0, 0.4, 0.5, 0.8, 1.0, 1.2}, {1.0, 1.0, 1.0, 1.0, 1.0, 0.5}};
    // A built-in array cannot be assigned as a whole, so the table is copied element by element.
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            s.tubLL[i][j] = LLt[i][j];
    s.nn0 = 10;
    s.nn1 = 1.0;
    s.t_err = 0.01;
    s.N_CUS = 1;
    s.IS_ExternalCall = 1;
    s.CYL_N = 0;
    s.N_CAL = 1;
    d.CorSe = 1;
    d.Ta0 = 293.15;
    d.ro0 = 1.185;

    TTolmCylP &y = d.cyl_p;
    y.IStype = 1;
    y.D1 = 0.040;
    y.D2 = 0.016;
    // The record's lengths are divided by 1,000: a stroke of 100 becomes 0.1, and the tube lengths
    // of 1,000 further down become 1.0.
    y.Lst = w.STROKE / 1000.0;
    y.M1 = 0.3;
    y.M2 = w.WEIGHT;
    y.F = w.POWER;
    y.Fs = 20.0;
    y.Fq = 12.0;
    y.c = 30.0;
    y.niu = 0.1;
    y.Se_in_h = y.Se_out_h = 3.5 * kC;
    y.b_in_h = y.b_out_h = 0.4;
    y.Vm_h = 5e-6;
    y.ele_h = 9;
    y.eleN_h = 1;
    y.Se_in_r = y.Se_out_r = 3.5 * kC;
    y.Vm_r = 5e-6;
    y.ele_r = 9;
    y.d_ch = 0.020;
    y.d_cr = 0.022;
    y.lv_ch = y.lv_cr = 0.015;
    y.Se_ch = y.Se_cr = 0.05 * kC;
    y.b_ch = y.b_cr = 0.3;
    y.Se_ch3 = y.Se_cr3 = 0.02 * kC;
    y.b_ch3 = y.b_cr3 = 0.3;
    y.b_dh = y.b_dr = 0.3;
    d.sol_p.dePtoA1 = d.sol_p.dePtoB1 = 0.015;
    d.sol_p.Se_in = d.sol_p.Se_out = 1.0 * kC;
    d.sol_p.b_in = d.sol_p.b_out = 0.3;
    d.tub_p[0] = TTolmTubP{-1, 0, 0.004, w.LENGTH_R / 1000.0, 2, 0};
    d.tub_p[1] = TTolmTubP{+1, 0, 0.004, w.LENGTH_L / 1000.0, 2, 0};
    d.sys_p.N_tub = 2;
    // Adds 0.1 before scaling, so a pressure of 0.5 in the record gives 600,000.
    d.sys_p.ps = (w.PRESSUE + 0.1) * 1e6;
    // Shifts Celsius to kelvin: 20 becomes 293.15.
    d.sys_p.Ta = w.TEMPERRURE + 273.15;
    // The direction is a sign: 1 stays 1, and any other value of PUSH_PULL becomes -1.
    d.sys_p.deruORmodoru = w.PUSH_PULL == 1 ? 1 : -1;
    d.sys_p.WokeType = 1;
}

// Builds the block as the runner expects it: a leading byte, a 4-byte count and 20 doubles, 165
// bytes in all. It serves both as the service's answer and as the form in which the two results
// are compared.
QByteArray Tolm1Block164(const TTolm1Data &d)
{
    QByteArray b(165, '\0');
    b[0] = 1;
    char *p = b.data() + 1;
    WriteLE<int32_t>(p, 0, d.GraphCtr);
    // The order of this list is the order on the wire. Swapping two entries would put the values
    // into the wrong fields on the web side.
    const double values[] = {d.Lsts, d.Lstx, d.Lv_m, d.Lv_max, d.Lv_end, d.La_max, d.Lp_max, d.LQ_c, d.LQ_rv, d.Rsts,
                             d.Rstx, d.Rv_m, d.Rv_max, d.Rv_end, d.Ra_max, d.Rp_max, d.RQ_c, d.RQ_rv, d.stf, d.p_end};
    for (int k = 0; k < 20; ++k)
        WriteLE<double>(p, std::size_t(4 + 8 * k), values[k]);
    return b;
}

TEST_F(WebMode, WebAndLocalCalculationOfOneCaseGiveTheSameResults)
{
    // The library writes its trend files beside the test program, for the service's run as well as
    // for the local one.
    const QString hostDir = QCoreApplication::applicationDirPath() + "/";
    QLibrary serviceLib(QStringLiteral(CRV_BIN_DIR "/libTolm1.so"));
    ASSERT_TRUE(serviceLib.load());
    const auto create = reinterpret_cast<TCreateTolmProc>(serviceLib.resolve(kCreateTolmExport));
    const auto release = reinterpret_cast<TFreeTolmProc>(serviceLib.resolve(kFreeTolmExport));
    service.CalcHandler = [&](const QString &, const QByteArray &in, QByteArray &out) {
        TWizRec w;
        // Reads the record from offset 1, behind the leading byte. The 5 for an unreadable record
        // makes the check for result 0 fail in the test.
        if (!RecordFromBytes(in, w, 1))
            return 5;
        CTOLMView1 *obj = create();
        FillFromRecord(obj->Data(), w);
        const QByteArray name = w.WriteFileName.Get().toLatin1();
        // Copies at most the 32 characters the field holds, and no terminating zero.
        std::memcpy(obj->Data().sys_p.WriteFileName, name.constData(), std::size_t(qMin(name.size(), 32)));
        const int result = obj->Simulation();
        // The block has to be built before release, because the data belongs to the object.
        out = Tolm1Block164(obj->Data());
        release(obj);
        // The packed trend must be in place before the handler returns, because the runner starts
        // the download as soon as it sees result 0.
        WriteAll(serviceFiles.filePath(name + ".dat.dat"), PackedResult(ReadAll(hostDir + name + ".dat")));
        QFile::remove(hostDir + name + ".dat");
        return result;
    };

    TWizRec rec;
    rec.STROKE = 100;
    rec.PRESSUE = 0.5;
    rec.TEMPERRURE = 20;
    rec.WEIGHT = 2;
    rec.LENGTH_R = rec.LENGTH_L = 1000;
    rec.PUSH_PULL = 1;
    rec.WriteFileName.Set(stem);

    CTOLMView1 *web = ctrl.CreateTolm1View();
    ASSERT_EQ(ctrl.RunChrstCalc1(web, rec), 0);
    const QByteArray webTrend = ReadAll(folder.Path() + stem + ".dat");

    ProgramFolder localFolder;
    // A second controller with WebMode left off, so both modes can be used side by side.
    TGolbalCtrl local;
    local.ExeDir = localFolder.Path();
    CTOLMView1 *obj = local.CreateTolm1View();
    ASSERT_NE(obj, nullptr);
    // A stem of its own keeps the local trend file apart from the one the service's run wrote in
    // the same folder.
    const QString localStem = UniqueStem("local");
    rec.WriteFileName.Set(localStem);
    // The order matters in local mode: the runner puts the file name into the object and answers
    // -200, then the caller fills in the inputs and starts Simulation itself.
    ASSERT_EQ(local.RunChrstCalc1(obj, rec), -200);
    FillFromRecord(obj->Data(), rec);
    ASSERT_EQ(obj->Simulation(), 0);
    const QByteArray localTrend = ReadAll(hostDir + localStem + ".dat");
    QFile::remove(hostDir + localStem + ".dat");

    // Without this check two runs that produced nothing would count as equal.
    EXPECT_GT(Val(web->Data().GraphCtr), 0);
    // Compares the 20 doubles and the count as bytes, so the web results must match the local ones
    // exactly and not just within a tolerance.
    EXPECT_EQ(Tolm1Block164(web->Data()), Tolm1Block164(obj->Data()));
    // The trend file holds one record per counted step, with nothing before or after them.
    EXPECT_EQ(webTrend.size(), qsizetype(Val(web->Data().GraphCtr)) * qsizetype(sizeof(TTolmTrendRecord)));
    EXPECT_EQ(webTrend, localTrend);
    local.FreeTolm1View(obj);
    ctrl.FreeTolm1View(web);
}

}  // namespace

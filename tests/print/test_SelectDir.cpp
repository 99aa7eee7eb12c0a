// The export folder dialog's checks and the export writer's safe paths.
#include "PrintTestScreen.h"
#include "TestSupport.h"
#include "UFrmSelectDir.h"
#include "UHtmlExport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <QTest>
#include <QTreeView>

namespace {

// True only when the file opened and every byte was taken; write gives -1 on an error, which never
// equals the size. The file is closed when f goes out of scope.
bool WriteTestFile(const QString &name, const QByteArray &bytes)
{
    QFile f(name);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray ReadTestFile(const QString &name)
{
    QFile f(name);
    // The marker differs from every content the tests expect, so a missing file fails the
    // comparison instead of passing for an empty one.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

// One press of Ok: what is on the disk and in the entries beforehand, the answers given to the
// questions, and the messages and result expected.
struct OkCase
{
    const char *what;
    bool folderSelected;
    const char *dir;
    const char *name;
    bool dirExists;
    // Needs dirExists as well, because the page file is created inside that folder.
    bool pageExists;
    // Used up in the order the questions come: the first answer is for the existing folder, the
    // second for the existing page.
    QList<int> answers;
    QStringList keys;   // messages in order
    bool accepted;
};

} // namespace

TEST(SelectDir, OkChecksInOrder)
{
    // The rows also fix the order of the checks. With nothing typed only MSG0030 appears, so the
    // folder name is checked before the page name, and the question about the folder (MSG0036)
    // comes before the one about the page (MSG0033). The first refusal or No ends the run, so
    // later messages must not appear.
    const OkCase cases[] = {
        {"no folder", false, "out", "page", false, false, {}, {"MSG0038"}, false},
        {"nothing typed", true, "", "", false, false, {}, {"MSG0030"}, false},
        {"blank folder name", true, "   ", "page", false, false, {}, {"MSG0030"}, false},
        {"path in folder name", true, "../up", "page", false, false, {}, {"MSGEXPORTNAMEBAD"}, false},
        {"backslash in folder name", true, "a\\b", "page", false, false, {}, {"MSGEXPORTNAMEBAD"}, false},
        {"no page name", true, "out", " ", false, false, {}, {"MSG0031"}, false},
        {"path in page name", true, "out", "x/../../y", false, false, {}, {"MSGEXPORTNAMEBAD"}, false},
        {"existing folder, No", true, "out", "page", true, false, {mrNo}, {"MSG0036"}, false},
        {"existing folder, Yes", true, "out", "page", true, false, {mrYes}, {"MSG0036"}, true},
        {"existing page, No", true, "out", "page", true, true, {mrYes, mrNo}, {"MSG0036", "MSG0033"}, false},
        {"existing page, Yes", true, "out", "page", true, true, {mrYes, mrYes}, {"MSG0036", "MSG0033"}, true},
        {"new folder", true, " out ", "page", false, false, {}, {}, true},
    };
    for (const OkCase &c : cases) {
        SCOPED_TRACE(c.what);
        PrintProgram program;
        QTemporaryDir dir;
        if (c.dirExists)
            QDir(dir.path()).mkdir(QLatin1String(c.dir));
        if (c.pageExists) {
            QFile f(dir.filePath(QStringLiteral("%1/%2.html").arg(QLatin1String(c.dir), QLatin1String(c.name))));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        // The last folder outlives a dialog and an accepted case sets it, so it is cleared here to
        // keep the cases independent of each other.
        TFrmSelectDir::ForgetLastFolder();
        TFrmSelectDir d;
        d.show();
        EXPECT_EQ(d.ediPath->text(), TFrmSelectDir::StartFolder());
        // The case without a folder types a path that does not exist, which Ok has to treat as no
        // folder chosen.
        if (c.folderSelected)
            d.SelectFolder(dir.path());
        else
            d.ediPath->setText(dir.filePath(QStringLiteral("missing")));
        EXPECT_EQ(d.ediPath->text(), c.folderSelected ? dir.path() : dir.filePath(QStringLiteral("missing")));
        // The names go in after show(), because showing the dialog empties the folder name.
        d.ediDir->setText(QLatin1String(c.dir));
        d.ediFileName->setText(QString::fromUtf8(c.name));
        // The click runs the whole check, questions included, before it returns, so the answers
        // must be ready beforehand.
        program.Answers = c.answers;
        QTest::mouseClick(d.btnOk, Qt::LeftButton);
        QStringList expected;
        for (const QString &k : c.keys)
            expected << MessageText(k);
        EXPECT_EQ(program.Messages, expected);
        EXPECT_EQ(d.Accepted, c.accepted);
        // A refused dialog stays open so that the entries can be corrected; only an accepted one
        // closes.
        EXPECT_EQ(d.isVisible(), !c.accepted);
        // The entries stay as typed after a failed check.
        EXPECT_EQ(d.ediDir->text(), QLatin1String(c.dir));
        // Nothing is created by the dialog.
        if (!QString::fromUtf8(c.dir).trimmed().isEmpty()) {
            // The name is trimmed since " out " stands for the folder "out". Blank names are left
            // out above, because their path would be the temporary folder itself, which exists.
            EXPECT_EQ(QFileInfo::exists(dir.filePath(QString::fromUtf8(c.dir).trimmed())), c.dirExists);
        }
    }
}

TEST(SelectDir, TreeListsFoldersOnlyFromTheFileSystemRoot)
{
    PrintProgram program;
    TFrmSelectDir::ForgetLastFolder();
    TFrmSelectDir d;
    auto *model = d.tvPath->model();
    // Stops here on a missing model, since the lines below use the pointer.
    ASSERT_TRUE(model != nullptr);
    d.show();
    // Never an empty tree: the file system's root is its top node.
    ASSERT_GE(model->rowCount(d.tvPath->rootIndex()), 1);
    EXPECT_EQ(model->index(0, 0, d.tvPath->rootIndex()).data(QFileSystemModel::FilePathRole).toString(),
              QDir::rootPath());
    // Text left from one showing must not reach the next: after hide and show the folder name is
    // empty and the dialog counts as not accepted.
    d.ediDir->setText(QStringLiteral("x"));
    d.hide();
    d.show();
    EXPECT_TRUE(d.ediDir->text().isEmpty());
    EXPECT_FALSE(d.Accepted);
}

// The dialog opens at the desktop (or the home folder when there is none),
// then at the folder of the last accepted export; a typed existing folder is
// taken, a typed missing one is refused on Ok.
TEST(SelectDir, StartsAtTheLastFolderAndTakesATypedPath)
{
    PrintProgram program;
    QTemporaryDir dir;
    QDir(dir.path()).mkpath(QStringLiteral("a/b"));
    TFrmSelectDir::ForgetLastFolder();
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    // An empty desktop path is no directory either, so this expectation covers both a system
    // without a desktop location and one whose folder is missing.
    EXPECT_EQ(TFrmSelectDir::StartFolder(), QFileInfo(desktop).isDir() ? desktop : QDir::homePath());
    {
        // The scope destroys this dialog before the next one is made, which shows that the folder
        // is remembered outside the dialog object.
        TFrmSelectDir d;
        d.show();
        EXPECT_EQ(d.ediPath->text(), TFrmSelectDir::StartFolder());
        EXPECT_TRUE(d.tvPath->currentIndex().isValid());
        EXPECT_FALSE(d.ediPath->isReadOnly());
        const QString typed = dir.filePath(QStringLiteral("a/b"));
        d.ediPath->setFocus();
        // Selecting the whole text first makes the typed path replace the start folder instead of
        // being added to it.
        d.ediPath->selectAll();
        QTest::keyClicks(d.ediPath, typed + QStringLiteral("/"));
        // Return takes over the typed path: the trailing slash is dropped and the tree moves to
        // the same folder.
        QTest::keyClick(d.ediPath, Qt::Key_Return);
        EXPECT_EQ(d.ediPath->text(), typed);
        EXPECT_EQ(d.tvPath->currentIndex().data(QFileSystemModel::FilePathRole).toString(), typed);
        d.ediDir->setText(QStringLiteral("out"));
        d.ediFileName->setText(QStringLiteral("page"));
        QTest::mouseClick(d.btnOk, Qt::LeftButton);
        EXPECT_TRUE(program.Messages.isEmpty());
        EXPECT_TRUE(d.Accepted);
    }
    // What is remembered is the chosen parent folder "a/b", not the export's own sub-folder
    // "a/b/out".
    EXPECT_EQ(TFrmSelectDir::StartFolder(), dir.filePath(QStringLiteral("a/b")));
    TFrmSelectDir d;
    d.show();
    EXPECT_EQ(d.ediPath->text(), dir.filePath(QStringLiteral("a/b")));
    // The path is set without pressing Return, so Ok itself has to find out that the folder is
    // missing.
    d.ediPath->setText(dir.filePath(QStringLiteral("none")));
    d.ediDir->setText(QStringLiteral("out"));
    d.ediFileName->setText(QStringLiteral("page"));
    QTest::mouseClick(d.btnOk, Qt::LeftButton);
    EXPECT_EQ(program.Messages, QStringList{MessageText(QStringLiteral("MSG0038"))});
    EXPECT_FALSE(d.Accepted);
    // Leaves no trace for later tests, which would otherwise start in a folder that is deleted
    // with this test's temporary directory.
    TFrmSelectDir::ForgetLastFolder();
}

TEST(HtmlExport, WriterStaysInsideTheChosenFolder)
{
    QTemporaryDir dir;
    QTemporaryDir outside;
    THtmlPage page;
    page.Lines << QStringLiteral("<html></html>");
    QImage image(10, 10, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled before it is written.
    image.fill(Qt::white);
    page.Pictures.push_back({QStringLiteral("p_Impact.bmp"), image});
    QString error;
    // Each name either leads to another folder, contains a separator of either kind, or is blank.
    // The page name goes through a check of its own below.
    for (const char *bad : {"..", "../x", "a/b", "a\\b", "", "  "})
        EXPECT_FALSE(WriteHtmlExport(dir.path(), QLatin1String(bad), QStringLiteral("p"), page)) << bad;
    EXPECT_FALSE(WriteHtmlExport(dir.path(), QStringLiteral("ok"), QStringLiteral("../p"), page));
    // A link named like the sub-folder that leads elsewhere is refused.
    ASSERT_TRUE(QFile::link(outside.path(), dir.filePath(QStringLiteral("link"))));
    EXPECT_FALSE(WriteHtmlExport(dir.path(), QStringLiteral("link"), QStringLiteral("p"), page, &error));
    // The refusal must come before any write, or the files would have landed in the folder behind
    // the link.
    EXPECT_TRUE(QDir(outside.path()).isEmpty());
    // Nothing in this test creates the folder "ok"; the writer makes it.
    ASSERT_TRUE(WriteHtmlExport(dir.path(), QStringLiteral("ok"), QStringLiteral("p"), page, &error))
        << error.toStdString();
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("ok/p.html"))));
    // Loading the picture back proves more than its existence: the file must hold an image that
    // can be decoded.
    EXPECT_FALSE(QImage(dir.filePath(QStringLiteral("ok/p_Impact.bmp"))).isNull());
}

// A link in the folder named like one of the export's files (a picture or
// the page) refuses the whole export before anything is written: the link's
// target, the folder's other files and an earlier export stay as they were.
TEST(HtmlExport, LinkNamedLikeAnyTargetRefusesTheWholeExport)
{
    QImage image(10, 10, QImage::Format_RGB32);
    image.fill(Qt::white);
    THtmlPage page;
    page.Lines << QStringLiteral("<html>new</html>");
    page.Pictures.push_back({QStringLiteral("p_one.bmp"), image});
    page.Pictures.push_back({QStringLiteral("p_two.bmp"), image});
    // The link stands in turn for the first picture, a later picture and the page. A writer that
    // checked each file just before writing it would already have replaced p_one.bmp by the time
    // it met one of the last two.
    for (const char *linked : {"p_one.bmp", "p_two.bmp", "p.html"}) {
        QTemporaryDir dir, outside;
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("out")));
        const QString out = dir.filePath(QStringLiteral("out"));
        const QString victim = outside.filePath(QStringLiteral("victim"));
        ASSERT_TRUE(WriteTestFile(victim, "keep"));
        ASSERT_TRUE(WriteTestFile(out + QStringLiteral("/p_one.bmp"), "old picture"));
        // QFile::link fails when the name is taken. That happens for p_one.bmp, whose old picture
        // is then removed and the link tried again; for the other two names the first call
        // succeeds and the rest is skipped.
        ASSERT_TRUE(QFile::link(victim, out + '/' + QLatin1String(linked)) ||
                    (QFile::remove(out + '/' + QLatin1String(linked)) &&
                     QFile::link(victim, out + '/' + QLatin1String(linked))));
        QString error;
        EXPECT_FALSE(WriteHtmlExport(dir.path(), QStringLiteral("out"), QStringLiteral("p"), page, &error)) << linked;
        EXPECT_EQ(ReadTestFile(victim), QByteArray("keep")) << linked;
        // The folder should hold the link and the old picture. When the link is p_one.bmp itself
        // both names are the same, so the duplicate goes; sorting matches the order of the listing
        // below.
        QStringList expected{QLatin1String(linked), "p_one.bmp"};
        expected.removeDuplicates();
        expected.sort();
        // Hidden and system entries are listed too, so that a leftover temporary file would be
        // noticed.
        EXPECT_EQ(QDir(out).entryList(QDir::Files | QDir::System | QDir::Hidden, QDir::Name), expected) << linked;
        // When p_one.bmp is the link, reading it would give the target's text, which is checked
        // above already.
        if (QLatin1String(linked) != QLatin1String("p_one.bmp")) {
            EXPECT_EQ(ReadTestFile(out + QStringLiteral("/p_one.bmp")), QByteArray("old picture")) << linked;
        }
    }
}

TEST(HtmlExport, RowsEscapeTheirTextsAndFillEmptyCells)
{
    EXPECT_TRUE(HtmlPairRow(QStringLiteral("a<b"), QString(), 3).contains(QStringLiteral("a&lt;b")));
    // An empty value still fills its cell with non-breaking spaces, so that the cell is not left
    // without content.
    EXPECT_TRUE(HtmlPairRow(QStringLiteral("a"), QString(), 3).contains(QStringLiteral("&nbsp;<font size=\"2\">&nbsp;</font>")));
    EXPECT_TRUE(HtmlPairRow(QStringLiteral("x\"y"), QString(), 5).contains(QStringLiteral("<b>x&quot;y</b>")));
    const QString quad = HtmlQuadRow(QStringLiteral("A"), QStringLiteral("B"), QString(), QStringLiteral("D"), 4);
    EXPECT_EQ(quad.count(QStringLiteral("BORDER-bottom")), 4);
    EXPECT_TRUE(quad.contains(QStringLiteral("BORDER-left")));
    EXPECT_TRUE(quad.contains(QStringLiteral("BORDER-right")));
    // One text and six empty cells: each empty cell gives one non-breaking space, and the filled
    // one gives none.
    EXPECT_EQ(HtmlPartsRow(QStringLiteral("n"), QString(), QString(), QString(), QString(), QString(), QString())
                  .count(QStringLiteral("&nbsp;")),
              6);
}

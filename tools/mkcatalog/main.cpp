// mkcatalog: builds the catalogue database from the SQL text of data/sql.
//
//   mkcatalog <sql folder> <database file>
//
// Creates a fresh database in a temporary file beside the target, applies every *.sql of the
// folder in file-name order inside one transaction, paints the catalogue's pictures into the
// picture columns that the SQL left empty, and renames the file over the target. On any error
// the target is left as it was and the exit code is 1.

#include "Jpeg.h"
#include "Pictures.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryFile>
#include <QVariant>

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Raised by the database and build steps below; main catches it, prints the text with the
// program's name and returns 1.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Owns one SQLite connection for its lifetime. Errors leave through Failure with SQLite's message
// in them, so callers check no return codes.
class Database {
public:
    explicit Database(const QString &path)
    {
        // Build passes the name of a temporary file that exists with zero length, which SQLite
        // accepts as a new, empty database. The handle is normally set even when opening fails,
        // which lets sqlite3_errmsg read the reason from it.
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db_,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            throw Failure("cannot create " + path.toStdString() + ": " + sqlite3_errmsg(db_));
    }
    // Closing with a transaction still open rolls it back, which is what happens when a script or
    // picture fails before COMMIT.
    ~Database() { sqlite3_close(db_); }
    // A copy would hold the same handle and close it a second time.
    Database(const Database &) = delete;
    Database &operator=(const Database &) = delete;

    // Runs one or more statements separated by semicolons, stopping at the first that fails. It
    // has no parameters or row access; query and prepare are for that.
    void exec(const char *sql)
    {
        char *message = nullptr;
        if (sqlite3_exec(db_, sql, nullptr, nullptr, &message) != SQLITE_OK) {
            // SQLite allocates the message, so it is copied first and then released with
            // sqlite3_free.
            std::string text = message ? message : "unknown error";
            sqlite3_free(message);
            throw Failure(text);
        }
    }

    // Runs every statement of a script; the position of a failing statement goes into the message.
    void runScript(const QString &fileName, const QByteArray &script)
    {
        const char *start = script.constData();
        const char *end = start + script.size();
        if (script.startsWith("\xEF\xBB\xBF"))
            start += 3;
        // Each pass compiles one statement, runs it and moves on to the tail SQLite reports. A
        // statement is compiled only after the earlier ones have run, so an INSERT can use a table
        // created further up in the same script.
        const char *next = start;
        while (next < end) {
            const char *statementStart = next;
            sqlite3_stmt *statement = nullptr;
            const char *tail = nullptr;
            int rc = sqlite3_prepare_v2(db_, next, static_cast<int>(end - next), &statement, &tail);
            // Blank text or a comment at the end of a script compiles successfully to a null
            // statement; there is nothing to step, and rc stays SQLITE_OK.
            if (rc == SQLITE_OK && statement) {
                while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
                }
                if (rc == SQLITE_DONE)
                    rc = SQLITE_OK;
            }
            if (rc != SQLITE_OK) {
                // Copied before finalizing, because later SQLite calls may overwrite the
                // connection's message.
                const std::string message = sqlite3_errmsg(db_);
                sqlite3_finalize(statement);
                throw Failure(QString("%1:%2: %3")
                                  .arg(fileName)
                                  .arg(LineOf(script.constData(), end, statementStart))
                                  .arg(QString::fromStdString(message))
                                  .toStdString());
            }
            sqlite3_finalize(statement);
            // Without progress in the text the loop would compile the same place forever.
            if (!tail || tail <= next)
                break;
            next = tail;
        }
    }

    bool hasTable(const char *name)
    {
        // SQLite matches table names without regard to case, but sqlite_master keeps the spelling
        // of the CREATE statement, hence NOCASE in the comparison.
        bool found = false;
        query("SELECT 1 FROM sqlite_master WHERE type='table' AND name=?1 COLLATE NOCASE",
              [&](sqlite3_stmt *) { found = true; }, [&](sqlite3_stmt *s) {
                  sqlite3_bind_text(s, 1, name, -1, SQLITE_TRANSIENT);
              });
        return found;
    }

    // Binds once before the first step, then calls onRow for each row. The statement belongs to
    // this method: callbacks may read or bind it but must not finalize it, and text pointers taken
    // from a row must be copied before the next step.
    void query(const char *sql, const std::function<void(sqlite3_stmt *)> &onRow,
               const std::function<void(sqlite3_stmt *)> &bind = {})
    {
        sqlite3_stmt *statement = prepare(sql);
        if (bind)
            bind(statement);
        int rc;
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW)
            onRow(statement);
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE)
            throw Failure(std::string(sql) + ": " + sqlite3_errmsg(db_));
    }

    // The caller must finalize the result, since sqlite3_close refuses to close a connection with
    // unfinalized statements. Only the first statement of the text is compiled.
    sqlite3_stmt *prepare(const char *sql)
    {
        sqlite3_stmt *statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) != SQLITE_OK)
            throw Failure(std::string(sql) + ": " + sqlite3_errmsg(db_));
        return statement;
    }

    // Runs an UPDATE with the JPEG of the image as parameter 1 and the keys as the parameters after it.
    void storePicture(const char *sql, const QImage &image, const QVariantList &keys)
    {
        // Encoded before the statement is prepared, so a failed encoding leaves no statement to
        // finalize.
        const QByteArray jpeg = EncodeJpeg(image);
        if (jpeg.isEmpty())
            throw Failure(std::string("cannot encode a picture for: ") + sql);
        sqlite3_stmt *statement = prepare(sql);
        sqlite3_bind_blob(statement, 1, jpeg.constData(), static_cast<int>(jpeg.size()), SQLITE_TRANSIENT);
        // SQLite numbers parameters from 1 and the image takes the first, so keys[0] goes to ?2
        // and keys[1] to ?3. Integer keys stay integers, because without a column affinity to
        // convert them SQLite never finds the text '7' equal to the number 7.
        for (int i = 0; i < keys.size(); ++i) {
            if (keys[i].typeId() == QMetaType::LongLong)
                sqlite3_bind_int64(statement, i + 2, keys[i].toLongLong());
            else
                sqlite3_bind_text(statement, i + 2, keys[i].toString().toUtf8().constData(), -1, SQLITE_TRANSIENT);
        }
        const int rc = sqlite3_step(statement);
        sqlite3_finalize(statement);
        if (rc != SQLITE_DONE)
            throw Failure(std::string(sql) + ": " + sqlite3_errmsg(db_));
    }

private:
    // Line of the first character of a statement (leading blank lines skipped).
    static int LineOf(const char *text, const char *end, const char *at)
    {
        while (at < end && (*at == ' ' || *at == '\n' || *at == '\r' || *at == '\t'))
            ++at;
        return 1 + static_cast<int>(std::count(text, at, '\n'));
    }

    sqlite3 *db_ = nullptr;
};

// Copies the text, so the result outlives the row. A NULL column gives a null QString.
QString Text(sqlite3_stmt *s, int column)
{
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(s, column)));
}

// SQLite yields 0.0 for a NULL column.
double Real(sqlite3_stmt *s, int column)
{
    return sqlite3_column_double(s, column);
}

// SQLite yields 0 for a NULL column, so a flag tested with != 0 counts as off.
int Int(sqlite3_stmt *s, int column)
{
    return sqlite3_column_int(s, column);
}

// A picture column: the rows whose picture is missing (the select gives the row's key columns
// first, then what the painter reads), the update that stores a picture by those keys, and the
// painter.
struct PictureColumn {
    // Tables the select names; if one is absent, the whole entry is skipped.
    std::vector<const char *> tables;
    std::string select;
    std::string update;
    // Number of leading select columns that form the key; it must match the parameters from ?2 on
    // in the update.
    int keys;
    // Reads its columns by position in the select, so reordering that list means changing the
    // painter too.
    std::function<QImage(sqlite3_stmt *)> paint;
};

std::vector<PictureColumn> PictureColumns()
{
    std::vector<PictureColumn> columns = {
        {{"SeriesMst"}, "SELECT UniID, ParentID, SeriesName FROM SeriesMst WHERE SeriesPict IS NULL",
         "UPDATE SeriesMst SET SeriesPict=?1 WHERE UniID=?2", 1,
         [](sqlite3_stmt *s) { return PaintSeriesPicture(Text(s, 1), Text(s, 2)); }},
        {{"CirPicture"}, "SELECT CodeNumber FROM CirPicture WHERE JISPicture IS NULL",
         "UPDATE CirPicture SET JISPicture=?1 WHERE CodeNumber=?2", 1,
         [](sqlite3_stmt *s) { return PaintCircuitPicture(Text(s, 0)); }},
        {{"NaviPict"}, "SELECT Use_Id FROM NaviPict WHERE Use_Pict IS NULL",
         "UPDATE NaviPict SET Use_Pict=?1 WHERE Use_Id=?2", 1,
         [](sqlite3_stmt *s) { return PaintNaviPicture(Int(s, 0)); }},
        {{"MomentMst"}, "SELECT MomentMst, Moment_Id FROM MomentMst WHERE Moment_Image IS NULL",
         "UPDATE MomentMst SET Moment_Image=?1 WHERE MomentMst=?2", 1,
         [](sqlite3_stmt *s) { return PaintMomentShape(Int(s, 1)); }},
        {{"M_SHK_AVSDRW", "M_SHK_AVS"},
         "SELECT B.ID, A.M_Name, A.AVS_STROKE, A.Max_Avs_Pwr, A.IS_CAP, A.IS_DUMPER "
         "FROM M_SHK_AVSDRW B JOIN M_SHK_AVS A ON A.ID = B.Avs_Id WHERE B.Model_Draw IS NULL",
         "UPDATE M_SHK_AVSDRW SET Model_Draw=?1 WHERE ID=?2", 1,
         [](sqlite3_stmt *s) {
             return PaintAbsorberDrawing(Text(s, 1), Real(s, 2), Real(s, 3), Int(s, 4) != 0, Int(s, 5) != 0);
         }},
    };
    // The three frames are separate entries, each with its own IS NULL test, so a row that already
    // has frame 1 still gets frames 2 and 3. The loop variable is captured by value because the
    // lambda runs after the loop has ended.
    for (int frame = 1; frame <= 3; ++frame) {
        const std::string column = "IMAGEPIC_" + std::to_string(frame);
        columns.push_back({{"CollisionChd"},
                           "SELECT COLLISION_ID, Thrust_Id FROM CollisionChd WHERE " + column + " IS NULL",
                           "UPDATE CollisionChd SET " + column + "=?1 WHERE COLLISION_ID=?2 AND Thrust_Id=?3", 2,
                           [frame](sqlite3_stmt *s) { return PaintImpactFrame(Int(s, 0), Int(s, 1), frame); }});
    }
    return columns;
}

// Paints every picture whose column the SQL left empty; returns how many were stored.
int PaintPictures(Database &db)
{
    int count = 0;
    for (const PictureColumn &column : PictureColumns()) {
        // Preparing a select on an absent table would fail the whole build; the absorber drawing
        // needs both of its tables.
        if (!std::all_of(column.tables.begin(), column.tables.end(), [&](const char *t) { return db.hasTable(t); }))
            continue;
        // Rows are collected first and stored after the select has finished, because the updates
        // change the very column its WHERE clause tests.
        std::vector<std::pair<QImage, QVariantList>> pending;
        db.query(column.select.c_str(), [&](sqlite3_stmt *s) {
            QVariantList keys;
            // Key types are read before the painter runs, since SQLite leaves sqlite3_column_type
            // undefined once a value has been converted, and the painter may read a key column as
            // text.
            for (int i = 0; i < column.keys; ++i)
                keys << (sqlite3_column_type(s, i) == SQLITE_INTEGER ? QVariant(qint64(sqlite3_column_int64(s, i)))
                                                                     : QVariant(Text(s, i)));
            pending.emplace_back(column.paint(s), keys);
        });
        for (const auto &[image, keys] : pending)
            db.storePicture(column.update.c_str(), image, keys);
        count += static_cast<int>(pending.size());
    }
    return count;
}

QStringList SqlFiles(const QString &folder)
{
    QStringList files = QDir(folder).entryList({"*.sql"}, QDir::Files);
    // Comparing UTF-8 bytes gives the same order under any locale: "10.sql" comes before "2.sql",
    // and capitals before small letters. Scripts that depend on others must be named accordingly.
    std::sort(files.begin(), files.end(), [](const QString &a, const QString &b) { return a.toUtf8() < b.toUtf8(); });
    return files;
}

int Build(const QString &folder, const QString &target)
{
    const QStringList files = SqlFiles(folder);
    if (files.isEmpty())
        throw Failure("no .sql files in " + folder.toStdString());
    const QFileInfo targetInfo(target);
    if (!QDir().mkpath(targetInfo.absolutePath()))
        throw Failure("cannot create the folder of " + target.toStdString());

    // Being in the target's folder keeps both names on one file system, which the rename below
    // needs. Until auto-removal is switched off, any throw deletes this file.
    QTemporaryFile temporary(targetInfo.absoluteFilePath() + ".XXXXXX");
    if (!temporary.open())
        throw Failure("cannot create a temporary file beside " + target.toStdString());
    // Closing keeps the file and its name; SQLite then opens it by that name.
    temporary.close();
    int pictures = 0;
    {
        // The inner block closes the connection before the file is renamed.
        Database db(temporary.fileName());
        db.exec("PRAGMA journal_mode=MEMORY; PRAGMA synchronous=OFF; BEGIN");
        for (const QString &name : files) {
            QFile file(QDir(folder).filePath(name));
            if (!file.open(QIODevice::ReadOnly))
                throw Failure("cannot read " + file.fileName().toStdString());
            db.runScript(name, file.readAll());
        }
        pictures = PaintPictures(db);
        db.exec("COMMIT");
    }
    // QTemporaryFile creates its file for the owner alone, and a rename keeps the mode, so group
    // and others are given read access here.
    QFile::setPermissions(temporary.fileName(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther);
    if (std::rename(QFile::encodeName(temporary.fileName()).constData(), QFile::encodeName(target).constData()) != 0)
        throw Failure("cannot replace " + target.toStdString());
    // The temporary name no longer exists after the rename, so nothing is left to remove.
    temporary.setAutoRemove(false);
    std::printf("mkcatalog: %s from %lld SQL files, %d pictures\n", qPrintable(QDir::toNativeSeparators(target)),
                static_cast<long long>(files.size()), pictures);
    return 0;
}

// Qt's notes about the headless environment are no news to a build tool; real errors are ours.
void QuietMessages(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    // Debug, info and warning messages are dropped. After a fatal one Qt still ends the process
    // once this handler returns.
    if (type == QtCriticalMsg || type == QtFatalMsg)
        std::fprintf(stderr, "mkcatalog: %s\n", qPrintable(message));
}

} // namespace

int main(int argc, char **argv)
{
    // Must be set before QGuiApplication is constructed, which is when the platform plugin is
    // chosen. A value already in the environment wins.
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(QuietMessages);
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Tested before the normal call, which has the same argument count and would take "--rotary"
    // for the SQL folder. This mode opens no database.
    if (args.size() == 3 && args.at(1) == QLatin1String("--rotary")) {
        // The rotary screen's pictures as files of the program folder.
        QDir().mkpath(args.at(2));
        QList<std::pair<QString, QImage>> pictures;
        for (const char *n : {"1", "2", "3", "4", "5", "6", "7", "12", "13", "Input_1", "Input_2", "Input_3",
                              "Input_4", "Input_44", "Input_5"})
            pictures.append({QLatin1String(n), PaintRotaryPicture(QLatin1String(n))});
        const std::pair<const char *, const char *> series[] = {{"251", "XRA"}, {"252", "XRV"}, {"253", "XRT"},
                                                                {"254", "XRH"}};
        for (const auto &[code, name] : series)
            pictures.append({QStringLiteral("SeriesMst") + QLatin1String(code),
                             PaintSeriesPicture(QStringLiteral("ROTARY"), QLatin1String(name))});
        // Names become files such as "1.JPG" and "SeriesMst251.JPG". The first failure ends the
        // run with 1, and files already written stay.
        for (const auto &[name, image] : pictures) {
            QFile f(args.at(2) + QLatin1Char('/') + name + QStringLiteral(".JPG"));
            if (!f.open(QIODevice::WriteOnly) || f.write(EncodeJpeg(image)) < 0) {
                std::fprintf(stderr, "mkcatalog: cannot write %s\n", qPrintable(f.fileName()));
                return 1;
            }
        }
        return 0;
    }
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: mkcatalog <sql folder> <database file>\n");
        // Wrong usage returns 2, distinct from the 1 of a failed build.
        return 2;
    }
    try {
        return Build(args.at(1), args.at(2));
    } catch (const Failure &e) {
        std::fprintf(stderr, "mkcatalog: %s\n", e.what());
        return 1;
    }
}

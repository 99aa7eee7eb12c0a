/*
 * Runs catalogue queries written in the Jet dialect against an SQLite file and hands the rows back
 * as typed packets. A statement has its literals hidden and its Jet phrases rewritten, then gets
 * its literals back and is prepared, bound and run; the resulting columns are typed from their
 * declarations or their values. Each data module owns one named connection, and OpenDatabase must
 * have succeeded before QueryDataPacket gives rows. QueryDataPacket uses a query of its own, while
 * Exec leaves its result in the query object the caller passes. Both clear the shared last error
 * first and fill it again on failure.
 */
#include "UDMComm.h"
#include "UAppPaths.h"
#include "UCommUnit.h"
#include "UIniFile.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlField>
#include <QSqlRecord>

#include <atomic>

TDMComm *DMComm = nullptr;

// ---------------------------------------------------------------- dialect

namespace {
// Encloses a literal's number in the hidden text: the first literal becomes mark, 0, mark. A
// control character is used because SQL syntax has no place for it.
constexpr QChar kMark(0x1);

// Literals become numbered marks so that the rewriting below never looks
// into them; double-quoted ones are turned into single-quoted text.
QString HideLiterals(const QString &sql, QStringList &literals)
{
    QString out;
    out.reserve(sql.size());
    for (int i = 0; i < sql.size();) {
        const QChar q = sql.at(i);
        if (q != '\'' && q != '"') {
            out += sql.at(i++);
            continue;
        }
        QString body;
        int j = i + 1;
        for (; j < sql.size(); ++j) {
            if (sql.at(j) == q) {
                // A doubled quote inside a literal stands for one quote character and does not end
                // it.
                if (j + 1 < sql.size() && sql.at(j + 1) == q) {
                    body += q;
                    ++j;
                    continue;
                }
                break;
            }
            body += sql.at(j);
        }
        if (j >= sql.size()) {   // unterminated: leave the rest as it stands
            out += sql.mid(i);
            break;
        }
        // The body now holds bare quotes, so they are doubled again for the single-quoted form:
        // "it's" in double quotes becomes 'it''s'.
        body.replace(QLatin1String("'"), QLatin1String("''"));
        // The number is the list's size before the append, so it is the index at which
        // ShowLiterals finds the text.
        out += kMark + QString::number(literals.size()) + kMark;
        literals << '\'' + body + '\'';
        i = j + 1;
    }
    return out;
}

// Puts the literals back in one pass. Restored text goes straight to the output and is not scanned
// again, so a mark character inside a literal does no harm.
QString ShowLiterals(const QString &text, const QStringList &literals)
{
    QString out;
    for (int i = 0; i < text.size();) {
        if (text.at(i) != kMark) {
            out += text.at(i++);
            continue;
        }
        const int end = text.indexOf(kMark, i + 1);
        out += literals.value(text.mid(i + 1, end - i - 1).toInt());
        i = end + 1;
    }
    return out;
}

// "SELECT [DISTINCT] TOP n" -> "SELECT [DISTINCT]" with "LIMIT n" at the end
// of the (sub)query it belongs to.
QString RewriteTop(QString text)
{
    // TOP needs a number and a blank after it to match.
    static const QRegularExpression top(
        QStringLiteral("\\bSELECT(\\s+DISTINCT)?\\s+TOP\\s+(\\d+)\\s+"),
        QRegularExpression::CaseInsensitiveOption);
    // Each pass removes one TOP, the leftmost first, so the loop ends. "SELECT TOP 5 a FROM t
    // WHERE b IN (SELECT TOP 1 c FROM u);" first gets LIMIT 5 before the semicolon, then LIMIT 1
    // before the closing parenthesis.
    for (;;) {
        const QRegularExpressionMatch m = top.match(text);
        if (!m.hasMatch())
            return text;
        const QString limit = QStringLiteral(" LIMIT ") + m.captured(2);
        const QString head = QStringLiteral("SELECT") + m.captured(1) + ' ';
        // the end of the query: the close of the enclosing parenthesis
        int depth = 0;
        // Stays -1 for an outermost query, which no unmatched parenthesis closes.
        int end = -1;
        for (int i = int(m.capturedEnd()); i < text.size(); ++i) {
            if (text.at(i) == '(')
                ++depth;
            else if (text.at(i) == ')' && depth-- == 0) {
                end = i;
                break;
            }
        }
        if (end < 0) {
            end = int(text.size());
            // LIMIT must come before a closing semicolon, otherwise it would stand outside the
            // statement.
            while (end > 0 && (text.at(end - 1).isSpace() || text.at(end - 1) == ';'))
                --end;
        }
        text = text.left(m.capturedStart()) + head + text.mid(m.capturedEnd(), end - m.capturedEnd())
               + limit + text.mid(end);
    }
}
} // namespace

// The order matters: both rewrites must see the text with its literals hidden, or a value such as
// 'SELECT TOP 3 x' would be changed as well.
QString AdaptJetSql(const QString &sql)
{
    static const QRegularExpression deleteAll(QStringLiteral("\\bDELETE\\s+\\*\\s*FROM\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    QStringList literals;
    QString text = HideLiterals(sql, literals);
    text.replace(deleteAll, QStringLiteral("DELETE FROM"));
    text = RewriteTop(text);
    return ShowLiterals(text, literals);
}

// Parameters are bound by position, the first value to the first placeholder. The error text is
// written only on failure, so a caller that reuses the string must clear it first.
bool RunJetSql(QSqlQuery &query, const QString &sql, const QVariantList &params, QString *error)
{
    const QString text = AdaptJetSql(sql);
    // Has to be set before the statement runs. The rows can then be read forwards only, so a
    // caller cannot step back or read them twice.
    query.setForwardOnly(true);
    bool ok = query.prepare(text);
    if (ok) {
        for (int i = 0; i < params.size(); ++i)
            query.bindValue(i, params.at(i));
        ok = query.exec();
    }
    if (!ok && error)
        *error = query.lastError().text();
    return ok;
}

// Reads the query to its end and holds all rows in memory. Types are settled in two steps, first
// from the declarations and then, for columns still open, from the values; the values are
// converted last so that they agree with the final type.
TDataPacket PacketFromQuery(QSqlQuery &query)
{
    TDataPacket packet;
    const QSqlRecord rec = query.record();
    QList<bool> declared;
    for (int i = 0; i < rec.count(); ++i) {
        TDataPacketField f;
        f.Name = rec.fieldName(i);
        switch (rec.field(i).metaType().id()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            f.Type = 'I';
            break;
        case QMetaType::Double:
            f.Type = 'F';
            break;
        case QMetaType::QByteArray:
            f.Type = 'B';
            break;
        case QMetaType::Bool:
            f.Type = 'L';
            break;
        default:
            f.Type = 'S';
        }
        // S is also the default, so a column declared as text counts as open and is looked at
        // again below.
        declared << (f.Type != 'S');
        packet.Fields << f;
    }
    while (query.next()) {
        QList<QVariant> row;
        row.reserve(rec.count());
        for (int i = 0; i < rec.count(); ++i)
            row << query.value(i);
        packet.Rows << row;
    }
    // Columns without a declared type of their own (expressions, columns of
    // a type SQLite does not name) take the type of the values they hold.
    for (int c = 0; c < packet.Fields.size(); ++c) {
        if (declared.at(c))
            continue;
        // 0 means that no value has been seen: a column of nulls, or of a result without rows,
        // stays S.
        char type = 0;
        bool mixed = false;
        for (const auto &row : packet.Rows) {
            const QVariant &v = row.at(c);
            if (v.isNull())
                continue;
            char t = 'S';
            switch (v.typeId()) {
            case QMetaType::LongLong:
            case QMetaType::Int:
                t = 'I';
                break;
            case QMetaType::Double:
                t = 'F';
                break;
            case QMetaType::QByteArray:
                t = 'B';
                break;
            default:
                break;
            }
            if (type == 0)
                type = t;
            else if (type != t) {
                // Whole and fractional numbers together make a fractional column: 1 and 2.5 give
                // F, and the 1 is later stored as 1.0. Any other mixture, such as 1 and a text,
                // leaves the column S.
                if ((type == 'I' && t == 'F') || (type == 'F' && t == 'I'))
                    type = 'F';
                else
                    mixed = true;
            }
        }
        if (type != 0 && !mixed)
            packet.Fields[c].Type = type;
    }
    // Values carry the column's type.
    for (auto &row : packet.Rows) {
        for (int c = 0; c < packet.Fields.size(); ++c) {
            QVariant &v = row[c];
            if (v.isNull()) {
                // A null may still carry a type; replacing it gives one form of null in every
                // column.
                v = QVariant();
                continue;
            }
            switch (packet.Fields.at(c).Type) {
            case 'I':
                v = v.toLongLong();
                break;
            case 'F':
                v = v.toDouble();
                break;
            case 'B':
                v = v.toByteArray();
                break;
            case 'L':
                v = v.toBool();
                break;
            default:
                v = v.toString();
            }
        }
    }
    return packet;
}

// ------------------------------------------------------------ data module

TDMComm::TDMComm()
{
    // Qt keeps connections in one registry by name, and adding a name again replaces the earlier
    // connection. The counter gives each module its own name, starting with VEKData-1.
    static std::atomic<int> counter{0};
    m_connectionName = QStringLiteral("VEKData-%1").arg(++counter);
}

TDMComm::~TDMComm()
{
    close();
    // The global pointer is cleared only when it points to this module, so destroying a second one
    // leaves it alone.
    if (DMComm == this)
        DMComm = nullptr;
}

QString TDMComm::DatabaseFile()
{
    return ExeDir() + QStringLiteral("Data/VEKData.db");
}

QString TDMComm::DatabasePassword()
{
    return TIniFile(ExeDir() + QStringLiteral("System.ini"), false)
        .ReadString(QStringLiteral("Data"), QStringLiteral("DatabasePassword"), QString());
}

// The order is needed: Qt can drop a connection properly only when no query or database handle
// uses it. So the queries are emptied first and the local handle leaves its block before the
// removal. Calling it without a connection does nothing more than empty the queries.
void TDMComm::close()
{
    ADOQuery1 = QSqlQuery();
    TemQuery = QSqlQuery();
    if (QSqlDatabase::contains(m_connectionName)) {
        {
            QSqlDatabase db = QSqlDatabase::database(m_connectionName, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(m_connectionName);
    }
}

bool TDMComm::OpenDatabase()
{
    close();
    const QString file = DatabaseFile();
    const QFileInfo info(file);
    // Checked beforehand because SQLite would create an empty database under a missing name.
    if (!info.exists() || !info.isFile()) {
        m_lastError = QStringLiteral("%1 not found").arg(file);
        return false;
    }
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
        db.setDatabaseName(file);
        bool ok = db.open();
        if (ok) {
            // a file that is no database fails here, not at open
            QSqlQuery probe(db);
            ok = probe.exec(QStringLiteral("select count(*) from sqlite_master"));
            if (!ok)
                m_lastError = probe.lastError().text();
        } else {
            m_lastError = db.lastError().text();
        }
        if (ok) {
            ADOQuery1 = QSqlQuery(db);
            TemQuery = QSqlQuery(db);
            return true;
        }
    }
    // The handle and the probe query are gone by here, so the connection can be removed. The last
    // error is left untouched for the caller.
    close();
    return false;
}

// The false argument keeps the question from opening the connection itself.
bool TDMComm::IsOpen() const
{
    return QSqlDatabase::contains(m_connectionName)
           && QSqlDatabase::database(m_connectionName, false).isOpen();
}

QSqlDatabase TDMComm::ADOConnection() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

// A failure gives a packet without fields and sets the last error, whereas a select that finds
// nothing still has its fields.
TDataPacket TDMComm::QueryDataPacket(const QString &sql, const QVariantList &params)
{
    m_lastError.clear();
    if (!IsOpen()) {
        m_lastError = QStringLiteral("The catalogue database is not open");
        return TDataPacket();
    }
    QString text = sql;
    FixDataSetDecimals(text);
    QSqlQuery q(ADOConnection());
    if (!RunJetSql(q, text, params, &m_lastError))
        return TDataPacket();
    return PacketFromQuery(q);
}

bool TDMComm::Exec(QSqlQuery &query, const QString &sql, const QVariantList &params)
{
    QString text = sql;
    // The query is recognised by its address: only statements run through TemQuery get this
    // treatment here, other queries' text goes on as given.
    if (&query == &TemQuery)
        FixDataSetDecimals(text);
    m_lastError.clear();
    return RunJetSql(query, text, params, &m_lastError);
}

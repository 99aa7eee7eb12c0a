/*
 * Runs catalogue queries written in the Jet dialect on an SQLite file. AdaptJetSql hides the
 * literals behind marks, rewrites the Jet-only phrases and puts the literals back; RunJetSql then
 * prepares, binds and executes the result. TDMComm owns one named connection, and OpenDatabase
 * must succeed before its queries can be used. QueryDataPacket hands its rows on as a packet,
 * while Exec leaves them in the caller's query; both leave the error text in m_lastError.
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
            // A doubled quote inside a literal stands for one quote character and does not end it.
            // The body is collected without that doubling, and single quotes are doubled again
            // afterwards, so "it's" in double quotes is stored as 'it''s'.
            if (sql.at(j) == q) {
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
        body.replace(QLatin1String("'"), QLatin1String("''"));
        out += kMark + QString::number(literals.size()) + kMark;
        literals << '\'' + body + '\'';
        i = j + 1;
    }
    return out;
}

QString ShowLiterals(const QString &text, const QStringList &literals)
{
    QString out;
    for (int i = 0; i < text.size();) {
        if (text.at(i) != kMark) {
            out += text.at(i++);
            continue;
        }
        const int end = int(text.indexOf(kMark, i + 1));
        if (end < 0) {
            out += text.mid(i);
            break;
        }
        // The restored literal goes straight to the output and is not scanned again. An index
        // outside the list yields an empty text.
        out += literals.value(text.mid(i + 1, end - i - 1).toInt());
        i = end + 1;
    }
    return out;
}

// "SELECT [DISTINCT] TOP n" -> "SELECT [DISTINCT]" with "LIMIT n" at the end
// of the (sub)query it belongs to.
QString RewriteTop(QString text)
{
    static const QRegularExpression top(
        QStringLiteral("\\bSELECT(\\s+DISTINCT)?\\s+TOP\\s+(\\d+)\\s+"),
        QRegularExpression::CaseInsensitiveOption);
    // Each pass removes one TOP, so the loop ends. "SELECT TOP 5 A FROM (SELECT TOP 2 B FROM T);"
    // first gets " LIMIT 5" before the semicolon, then " LIMIT 2" before the closing parenthesis.
    for (;;) {
        const QRegularExpressionMatch m = top.match(text);
        if (!m.hasMatch())
            return text;
        const QString limit = QStringLiteral(" LIMIT ") + m.captured(2);
        const QString head = QStringLiteral("SELECT") + m.captured(1) + ' ';
        // the end of the query: the close of the enclosing parenthesis
        int depth = 0;
        int end = -1;
        // Parentheses opened after the match are counted, so a ")" met at depth 0 closes the
        // subquery that holds this TOP. Hidden literals cannot disturb the count.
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
            while (end > 0 && (text.at(end - 1).isSpace() || text.at(end - 1) == ';'))
                --end;
        }
        text = text.left(m.capturedStart()) + head + text.mid(m.capturedEnd(), end - m.capturedEnd())
               + limit + text.mid(end);
    }
}
} // namespace

QString AdaptJetSql(const QString &sql)
{
    static const QRegularExpression deleteAll(QStringLiteral("\\bDELETE\\s+\\*\\s*FROM\\b"),
                                              QRegularExpression::CaseInsensitiveOption);
    // The mark character in the text itself would be taken for a literal:
    // such text (not SQL anyway) goes to the database as it stands.
    QStringList literals;
    QString text = HideLiterals(sql, literals);
    if (text.count(kMark) != 2 * literals.size())
        return sql;
    text.replace(deleteAll, QStringLiteral("DELETE FROM"));
    text = RewriteTop(text);
    return ShowLiterals(text, literals);
}

bool RunJetSql(QSqlQuery &query, const QString &sql, const QVariantList &params, QString *error)
{
    const QString text = AdaptJetSql(sql);
    // Has to be set before the query is prepared. Callers can then walk the rows only once, from
    // first to last.
    query.setForwardOnly(true);
    bool ok = query.prepare(text);
    if (ok) {
        // Values are bound by position, so params must follow the order of the placeholders.
        for (int i = 0; i < params.size(); ++i)
            query.bindValue(i, params.at(i));
        ok = query.exec();
    }
    if (!ok && error)
        *error = query.lastError().text();
    return ok;
}


// ------------------------------------------------------------ data module

TDMComm::TDMComm()
{
    // Qt keeps connections in a registry by name; a number per object stops one module from
    // replacing another's connection.
    static std::atomic<int> counter{0};
    m_connectionName = QStringLiteral("VEKData-%1").arg(++counter);
}

TDMComm::~TDMComm()
{
    close();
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

void TDMComm::close()
{
    // Qt wants no query or database handle left in use when a connection is removed. The two
    // queries are therefore reset first, and the local handle lives in its own block so that it is
    // gone before removeDatabase. Calling this with no connection registered does no harm.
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
    // SQLite would create a missing file on opening, and an empty database would take the place of
    // this error.
    if (!info.exists() || !info.isFile()) {
        m_lastError = QStringLiteral("%1 not found").arg(file);
        return false;
    }
    {
        // The enclosing block destroys db and probe before the close() of the failure path, which
        // removes the connection.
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
    close();
    return false;
}

bool TDMComm::IsOpen() const
{
    return QSqlDatabase::contains(m_connectionName)
           && QSqlDatabase::database(m_connectionName, false).isOpen();
}

QSqlDatabase TDMComm::ADOConnection() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

TDataPacket TDMComm::QueryDataPacket(const QString &sql, const QVariantList &params)
{
    // Cleared here because RunJetSql writes the error text only on failure.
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
    return TDataPacket::FromQuery(q);
}

bool TDMComm::Exec(QSqlQuery &query, const QString &sql, const QVariantList &params)
{
    QString text = sql;
    // Compares addresses, so the decimal repair applies to TemQuery alone; ADOQuery1 or a caller's
    // own query is passed on without it.
    if (&query == &TemQuery)
        FixDataSetDecimals(text);
    m_lastError.clear();
    return RunJetSql(query, text, params, &m_lastError);
}

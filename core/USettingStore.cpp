/*
 * Holds the queries behind the value lists and unit schemes, along with the rules that need no
 * database: which parameters a screen lists, in what order, and which typed rows pass. The store
 * methods send their SQL through run, and writes of several steps go through inTransaction; error
 * texts end up in m_error for LastError. The value-list writes do not call CheckValueRow,
 * SortNoTaken or IsProtectedRecNumber themselves, so a caller has to ask them first. Adding and
 * renaming a scheme, by contrast, check the name on their own.
 */
#include "USettingStore.h"
#include "UDMComm.h"
#include "UNumberText.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QVariantList>

namespace {

// The catalogue's one SQL routine: the values bound to the "?" in order.
bool run(QSqlQuery &q, const QString &sql, const QVariantList &params, QString &error)
{
    return RunJetSql(q, sql, params, &error);
}

// Runs work(error) in one transaction: committed when it returns true, rolled
// back otherwise. On failure lastError gets the work's or the commit's error.
template <typename Work>
bool inTransaction(QSqlDatabase &db, QString &lastError, Work work)
{
    if (!db.transaction()) {
        lastError = db.lastError().text();
        return false;
    }
    QString error;
    bool ok = work(error);
    if (ok && !db.commit()) {
        // The commit's error is read before the rollback below, which may replace the connection's
        // last error.
        error = db.lastError().text();
        ok = false;
    }
    if (!ok) {
        lastError = error;
        db.rollback();
    }
    return ok;
}

} // namespace

QString ValueListParameterSql(int modelId)
{
    // Strict and inclusive bounds are mixed. In whole numbers, screen 2 covers 410 to 499, screen
    // 9 covers 640 to 659 and screen 10 covers 351 to 409. Ranges can overlap: screen 12 takes 410
    // to 449 out of screen 2's range, and screens 10 and 11 share 351 to 359.
    switch (modelId) {
    case 2:
        return QStringLiteral("SELECT ParaID, ItemTag FROM CommonValueDis WHERE (ParaID<500) AND (ParaID>409)");
    case 5:
        return QStringLiteral(
            "SELECT ParaID, ItemTag FROM CommonValueDis WHERE (ParaID = 131) OR (ParaID = 132) OR "
            "(ParaID = 112) OR (ParaID = 113) OR (ParaID = 114) OR ((ParaID >= 600) AND (ParaID <= 608))");
    case 6:
        return QStringLiteral("SELECT ParaID, ItemTag FROM CommonValueDis WHERE (ParaID >= 620) AND (ParaID <= 628)");
    case 7:
        return QStringLiteral("SELECT ParaID, ItemTag FROM CommonValueDis WHERE (ParaID >= 630) AND (ParaID <= 638)");
    case 8:
        return QStringLiteral(
            "SELECT ParaID, ItemTag FROM CommonValueDis WHERE ((ParaID > 4000) or (ParaID=135)) and "
            "(ParaID <> 4016) AND (ParaID <> 4020) AND (ParaID <> 4021) AND (ParaID <> 4022) AND (ParaID <> 4041)");
    case 9:
        return QStringLiteral("SELECT ParaID, ItemTag FROM CommonValueDis WHERE (ParaID>639) AND (ParaID < 660)");
    case 10:
        return QStringLiteral("SELECT ParaID, ItemTag FROM CommonValueDis WHERE (ParaID<410) AND (ParaID > 350)");
    // Among the numbers left out are 112 to 114, 131 and 132, which screen 5 lists, and 135, which
    // screen 8 lists.
    case 11:
        return QStringLiteral(
            "SELECT ParaID, ItemTag FROM CommonValueDis WHERE (ParaID<360) AND (ParaID <> 101) AND "
            "(ParaID <> 102) AND (ParaID <> 109) AND (ParaID <> 111) AND (ParaID <> 112) AND  (ParaID <> 113) "
            "AND (ParaID <> 114) AND (ParaID <> 135) AND  (ParaID <> 131) AND (ParaID <> 132)");
    case 12:
        return QStringLiteral(
            "SELECT ParaID, ItemTag FROM CommonValueDis WHERE (ParaID<450) AND (ParaID>409) AND (ItemTag<>0) ");
    // The empty text makes Parameters succeed with no rows and without asking the database.
    default:
        return QString();
    }
}

// For model 5, rows 112, 131, 600, 601 come out as 600, 601, 112, 131. This relies on the rows
// arriving in rising ParaID with 600 among the upper ones, since both loops work by position and
// not by sorting.
QList<TParaRow> OrderParameterRows(int modelId, const QList<TParaRow> &rows)
{
    if (modelId != 5)
        return rows;
    QList<TParaRow> out;
    int start = -1;
    for (int i = 0; i < rows.size(); ++i)
        if (rows[i].ParaID == 600) {
            start = i;
            break;
        }
    if (start >= 0)
        for (int i = start; i < rows.size(); ++i)
            out.append(rows[i]);
    // Stopping at the first row above 599 keeps the rows already added from appearing twice.
    for (const TParaRow &r : rows) {
        if (r.ParaID > 599)
            break;
        out.append(r);
    }
    return out;
}

// Both ends of each range are protected: 104 is, 105 is not. This only answers the question;
// UpdateValue and DeleteValue do not ask it.
bool IsProtectedRecNumber(qint64 n)
{
    return (n >= 99 && n <= 104) || (n >= 350 && n <= 352) || (n >= 436 && n <= 438) ||
           (n >= 522 && n <= 524) || (n >= 608 && n <= 613);
}

// Tests run in a fixed order, empty fields, then sort number, then value, and the first refusal is
// the one returned. sortNo and value are written only when both fields pass, so after a refusal
// they still hold what the caller put there.
TValueCheck CheckValueRow(const QString &sortText, const QString &valueText, double inputMin,
                          double inputMax, const QString &rangeText, int &sortNo, double &value)
{
    const QString s = sortText.trimmed();
    const QString v = valueText.trimmed();
    if (s.isEmpty() || v.isEmpty())
        return {QStringLiteral("MSG0020"), QString()};
    double sort = 0;
    // The sort number must be whole: 12.5 cut to 12 no longer equals itself and is refused, while
    // 12.0 passes.
    if (!TryStrToFloat(s, sort) || sort != static_cast<double>(static_cast<long long>(sort)) ||
        sort < 0 || sort > 10000)
        return {QStringLiteral("MSG0021"), QStringLiteral("1-10000")};
    double num = 0;
    // The limits themselves are allowed. With a range of 0 to 50, 50 passes and 50.1 is refused
    // with rangeText.
    if (!TryStrToFloat(v, num) || num < inputMin || num > inputMax)
        return {QStringLiteral("MSG0017"), rangeText};
    sortNo = static_cast<int>(sort);
    value = num;
    return {};
}

// ------------------------------------------------------------ value lists

bool TValueListStore::Models(QList<TModelRow> &rows) const
{
    // The list is emptied before the query, so a failed read leaves no rows of an earlier call
    // behind. The other list reads do the same.
    rows.clear();
    QSqlQuery q(m_db);
    if (!run(q, QStringLiteral("SELECT ModelID, ItemTag FROM ModelMaster WHERE ItemTag<>0  ORDER BY OrderID"), {},
             m_error))
        return false;
    while (q.next())
        rows.append({q.value(0).toInt(), q.value(1).toInt()});
    return true;
}

bool TValueListStore::Parameters(int modelId, QList<TParaRow> &rows) const
{
    rows.clear();
    const QString sql = ValueListParameterSql(modelId);
    if (sql.isEmpty())
        return true;
    QSqlQuery q(m_db);
    if (!run(q, sql, {}, m_error))
        return false;
    // Collected apart first, because the ordering may begin with rows from the middle of the
    // result.
    QList<TParaRow> read;
    while (q.next())
        read.append({q.value(0).toInt(), q.value(1).toInt()});
    rows = OrderParameterRows(modelId, read);
    return true;
}

bool TValueListStore::Units(int paraId, QList<TParaUnitRow> &rows) const
{
    rows.clear();
    QSqlQuery q(m_db);
    // A unit is identified by category and subcategory together, so the join needs both; a
    // ParaInfo row without a matching pair drops out. A parameter with no units gives an empty
    // list and still true.
    if (!run(q,
             QStringLiteral("SELECT A.UnitCategoryID, A.SubUnitCategoryID, A.InputMin, A.InputMax, "
                            "B.UnitName, B.UnitNameExt FROM ParaInfo A, UnitCategory B "
                            "WHERE (A.ParaID=?) AND (A.UnitCategoryID=B.UnitCategoryID) AND "
                            "(A.SubUnitCategoryID=B.SubUnitCategoryID)"),
             {paraId}, m_error))
        return false;
    while (q.next()) {
        TParaUnitRow r;
        r.UnitCategoryID = q.value(0).toInt();
        r.SubUnitCategoryID = q.value(1).toInt();
        r.InputMin = q.value(2).toDouble();
        r.InputMax = q.value(3).toDouble();
        r.UnitName = q.value(4).toString();
        r.UnitNameExt = q.value(5).toString();
        rows.append(r);
    }
    return true;
}

bool TValueListStore::Values(int paraId, int categoryId, int subUnitId, QList<TValueRow> &rows) const
{
    rows.clear();
    QSqlQuery q(m_db);
    if (!run(q,
             QStringLiteral("SELECT RecNumber, ParaID, UnitCategoryID, SubUnitCategoryID, SortNo, "
                            "NumPopData, LanID, ParaDisName FROM CommonValue WHERE (ParaID=?) AND "
                            "(UnitCategoryID=?) AND (SubUnitCategoryID=?) ORDER BY SortNo"),
             {paraId, categoryId, subUnitId}, m_error))
        return false;
    // Columns are read by position, so the SELECT list and these indexes must change together.
    while (q.next()) {
        TValueRow r;
        r.RecNumber = q.value(0).toLongLong();
        r.ParaID = q.value(1).toInt();
        r.UnitCategoryID = q.value(2).toInt();
        r.SubUnitCategoryID = q.value(3).toInt();
        r.SortNo = q.value(4).toInt();
        r.NumPopData = q.value(5).toDouble();
        r.LanID = q.value(6).toInt();
        r.ParaDisName = q.value(7).toString();
        rows.append(r);
    }
    return true;
}

bool TValueListStore::SortNoTaken(int paraId, int categoryId, int subUnitId, int sortNo) const
{
    QSqlQuery q(m_db);
    // A failed query counts as taken, so the caller turns the number down and does not risk a
    // duplicate.
    if (!run(q,
             QStringLiteral("SELECT RecNumber FROM CommonValue WHERE ParaID=? AND UnitCategoryID=? "
                            "AND SubUnitCategoryID=? AND SortNo=?"),
             {paraId, categoryId, subUnitId, sortNo}, m_error))
        return true;
    return q.next();
}

bool TValueListStore::InsertValue(int paraId, int categoryId, int subUnitId, int sortNo, double value,
                                  qint64 *recNumber)
{
    qint64 next = 0;
    // Choosing the number and inserting the row share one transaction, so a failed insert is
    // rolled back as a whole.
    const bool ok = inTransaction(m_db, m_error, [&](QString &error) {
        {
            // With 613 as the largest number this gives 614. On an empty table MAX yields a single
            // NULL row, which reads as 0. The inner block destroys the query, and with it its
            // result, before the insert runs.
            QSqlQuery q(m_db);
            QString ignored;
            if (run(q, QStringLiteral("SELECT MAX(RecNumber + 1) as RecNum FROM CommonValue"), {}, ignored) &&
                q.next())
                next = q.value(0).toLongLong();
        }
        QSqlQuery q(m_db);
        // New rows get the LanID that TValueRow also starts with, and an empty ParaDisName.
        return run(q,
                   QStringLiteral("INSERT INTO CommonValue (RecNumber, ParaID, UnitCategoryID, "
                                  "SubUnitCategoryID, SortNo, NumPopData, LanID, ParaDisName) "
                                  "VALUES (?, ?, ?, ?, ?, ?, 1033, '')"),
                   {next, paraId, categoryId, subUnitId, sortNo, value}, error);
    });
    if (!ok)
        return false;
    // Handed out only after the commit, so the caller does not get the number of a row that was
    // rolled back.
    if (recNumber)
        *recNumber = next;
    return true;
}

// One statement needs no transaction of its own. True means that the statement ran, not that a row
// with this RecNumber was found, as the affected rows are not counted.
bool TValueListStore::UpdateValue(qint64 recNumber, int sortNo, double value)
{
    QSqlQuery q(m_db);
    return run(q, QStringLiteral("UPDATE CommonValue SET SortNo=?, NumPopData=? WHERE RecNumber=?"),
               {sortNo, value, recNumber}, m_error);
}

bool TValueListStore::DeleteValue(qint64 recNumber)
{
    QSqlQuery q(m_db);
    return run(q, QStringLiteral("DELETE FROM CommonValue WHERE RecNumber=?"), {recNumber}, m_error);
}

// ------------------------------------------------------------ unit schemes

bool TUnitSchemeStore::Schemes(QList<TSchemeRow> &rows) const
{
    rows.clear();
    QSqlQuery q(m_db);
    if (!run(q, QStringLiteral("SELECT SchemeID, SchemeName, Memol FROM UnitSchemeMaster"), {}, m_error))
        return false;
    while (q.next())
        rows.append({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()});
    return true;
}

// False stands for a failed query and for an unknown SchemeID alike; row is left untouched in both
// cases.
bool TUnitSchemeStore::Scheme(int schemeId, TSchemeRow &row) const
{
    QSqlQuery q(m_db);
    if (!run(q, QStringLiteral("SELECT SchemeID, SchemeName, Memol FROM UnitSchemeMaster WHERE SchemeID=?"),
             {schemeId}, m_error) ||
        !q.next())
        return false;
    row = {q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()};
    return true;
}

bool TUnitSchemeStore::Details(int schemeId, int modelId, QList<TSchemeDetailRow> &rows) const
{
    rows.clear();
    QSqlQuery q(m_db);
    // ItemID is matched together with ModelID, so an item of another model with the same ItemID
    // does not slip in. Column 0 repeats the SchemeID the caller passed, which is why reading
    // starts at column 1.
    if (!run(q,
             QStringLiteral("SELECT a.SchemeID, a.ModelID, a.ItemID, a.UnitCategoryID, a.SubUnitCategoryID, "
                            "b.ItemName AS ItemName , b.ItemTag FROM UnitSchemeDetail AS a, ModelDetail AS b "
                            "WHERE (a.ItemID=b.ItemID) AND (a.SchemeID=?) AND (b.ModelID=a.ModelID) and "
                            "(b.ModelID=?) ORDER BY a.SchemeID, a.ModelID, a.ItemID"),
             {schemeId, modelId}, m_error))
        return false;
    while (q.next()) {
        TSchemeDetailRow r;
        r.ModelID = q.value(1).toInt();
        r.ItemID = q.value(2).toInt();
        r.UnitCategoryID = q.value(3).toInt();
        r.SubUnitCategoryID = q.value(4).toInt();
        r.ItemName = q.value(5).toString();
        r.ItemTag = q.value(6).toInt();
        rows.append(r);
    }
    return true;
}

// Only the subcategory changes and UnitCategoryID stays, so subUnitId has to belong to the
// category the item already has.
bool TUnitSchemeStore::SetDetailUnit(int schemeId, int modelId, int itemId, int subUnitId)
{
    QSqlQuery q(m_db);
    return run(q,
               QStringLiteral("UPDATE UnitSchemeDetail SET SubUnitCategoryID=? WHERE (SchemeID=?) AND "
                              "(ItemID=?) and (ModelID=?)"),
               {subUnitId, schemeId, itemId, modelId}, m_error);
}

bool TUnitSchemeStore::NameTaken(const QString &name, int exceptId) const
{
    QList<TSchemeRow> rows;
    if (!Schemes(rows))
        return false;
    // Trimming both sides makes " Metric" and "metric" the same name. exceptId leaves out the
    // scheme being renamed, which would otherwise clash with itself.
    const QString wanted = name.trimmed();
    for (const TSchemeRow &r : rows)
        if (r.SchemeID != exceptId && r.SchemeName.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

TSchemeWrite TUnitSchemeStore::AddScheme(const QString &name, const QString &memo, int *newId)
{
    if (NameTaken(name))
        return TSchemeWrite::DuplicateName;
    int id = 0;
    const bool ok = inTransaction(m_db, m_error, [&](QString &error) {
        // Each step runs only if the one before it succeeded. A failure in the last one also takes
        // back the new master row, so no scheme is left without its details.
        bool done = false;
        {
            QSqlQuery q(m_db);
            done = run(q, QStringLiteral("INSERT INTO UnitSchemeMaster (SchemeName, Memol) VALUES (?, ?)"),
                       {name, memo}, error);
        }
        if (done) {
            QSqlQuery q(m_db);
            // The new row's ID is taken to be the highest one, which holds only while the database
            // hands out rising SchemeIDs. It must follow the insert within the same transaction.
            done = run(q, QStringLiteral("SELECT SchemeID FROM UnitSchemeMaster ORDER BY SchemeID DESC"), {},
                       error) &&
                   q.next();
            if (done)
                id = q.value(0).toInt();
        }
        if (done) {
            QSqlQuery q(m_db);
            // The bound ID is selected as a constant beside each ModelDetail row, so one statement
            // creates a detail row for every item.
            done = run(q,
                       QStringLiteral("INSERT INTO UnitSchemeDetail (SchemeID, ModelID, ItemID, UnitCategoryID, "
                                      "SubUnitCategoryID) SELECT ? AS SchemeID, ModelID AS ModelID, "
                                      "ItemID AS ItemID, DefUnitCategoryID AS UnitCategoryID, "
                                      "DefSubUnitCategoryID AS SubUnitCategoryID FROM ModelDetail"),
                       {id}, error);
        }
        return done;
    });
    if (!ok)
        return TSchemeWrite::Failed;
    if (newId)
        *newId = id;
    return TSchemeWrite::Done;
}

TSchemeWrite TUnitSchemeStore::RenameScheme(int schemeId, const QString &name, const QString &memo)
{
    TSchemeRow old;
    if (!Scheme(schemeId, old))
        return TSchemeWrite::Failed;
    // This comparison is exact, unlike the one in NameTaken. Changing "metric" to "Metric" is
    // therefore a real change, and it is allowed because NameTaken skips this scheme.
    if (old.SchemeName == name && old.Memol == memo)
        return TSchemeWrite::Unchanged;
    if (NameTaken(name, schemeId))
        return TSchemeWrite::DuplicateName;
    const bool ok = inTransaction(m_db, m_error, [&](QString &error) {
        QSqlQuery q(m_db);
        // Requiring one affected row turns a scheme that vanished after it was read into Failed,
        // not a silent success.
        return run(q, QStringLiteral("UPDATE UnitSchemeMaster SET SchemeName=?, Memol=? WHERE SchemeID=?"),
                   {name, memo, schemeId}, error) &&
               q.numRowsAffected() == 1;
    });
    return ok ? TSchemeWrite::Done : TSchemeWrite::Failed;
}

TSchemeWrite TUnitSchemeStore::DeleteScheme(int schemeId)
{
    const bool ok = inTransaction(m_db, m_error, [&](QString &error) {
        // Details go before the master row, so at no point do details refer to a scheme that is
        // gone. An unknown schemeId deletes nothing and still answers Done.
        for (const char *sql : {"DELETE FROM UnitSchemeDetail WHERE SchemeID=?",
                                "DELETE FROM UnitSchemeMaster WHERE SchemeID=?"}) {
            QSqlQuery q(m_db);
            if (!run(q, QString::fromLatin1(sql), {schemeId}, error))
                return false;
        }
        return true;
    });
    return ok ? TSchemeWrite::Done : TSchemeWrite::Failed;
}

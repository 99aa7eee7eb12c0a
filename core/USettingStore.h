#pragma once
// Catalogue reads and writes of the settings dialog: the drop-down value
// lists (CommonValue) and the unit schemes (UnitSchemeMaster/Detail).
// Everything a user typed reaches SQL only as a bound parameter. Scheme
// additions, renames and deletions run in one transaction each: on any error
// the database is left as it was.
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

// ------------------------------------------------------------ value lists

struct TModelRow
{
    int ModelID = 0;
    int ItemTag = 0;
};

struct TParaRow
{
    int ParaID = 0;
    int ItemTag = 0;
};

// One unit in which a parameter may be entered.
struct TParaUnitRow
{
    int UnitCategoryID = 0;
    int SubUnitCategoryID = 0;
    double InputMin = 0;
    double InputMax = 0;
    QString UnitName;
    QString UnitNameExt;
};

// One row of CommonValue.
struct TValueRow
{
    qint64 RecNumber = 0;
    int ParaID = 0;
    int UnitCategoryID = 0;
    int SubUnitCategoryID = 0;
    int SortNo = 0;
    double NumPopData = 0;
    int LanID = 1033;
    QString ParaDisName;
};

// The parameter query of a screen of the value-list page; empty for a
// screen that has none.
QString ValueListParameterSql(int modelId);
// Model 5 lists its own parameters (600 on) before the shared ones: the rows
// from ParaID 600 to the end, then the rows from the start up to the first
// one above 599.
QList<TParaRow> OrderParameterRows(int modelId, const QList<TParaRow> &rows);

// Built-in values that cannot be changed or deleted.
bool IsProtectedRecNumber(qint64 recNumber);

// What the validation of a value row refused: the message key and the text
// that follows the message (empty key: accepted).
struct TValueCheck
{
    QString MessageKey;
    QString Suffix;
    bool Ok() const { return MessageKey.isEmpty(); }
};

// Checks the typed sort number and value (the value in the user's decimal
// separator) against the sort range 0..10000 and the unit's input range
// (rangeText is appended to the range message). sortNo and value receive the
// numbers when they read.
TValueCheck CheckValueRow(const QString &sortText, const QString &valueText, double inputMin,
                          double inputMax, const QString &rangeText, int &sortNo, double &value);

class TValueListStore
{
public:
    explicit TValueListStore(const QSqlDatabase &db) : m_db(db) {}

    // Screens with ItemTag <> 0 in OrderID order.
    bool Models(QList<TModelRow> &rows) const;
    bool Parameters(int modelId, QList<TParaRow> &rows) const;
    bool Units(int paraId, QList<TParaUnitRow> &rows) const;
    bool Values(int paraId, int categoryId, int subUnitId, QList<TValueRow> &rows) const;
    // True when the list holds that sort number already, or when the
    // question cannot be answered.
    bool SortNoTaken(int paraId, int categoryId, int subUnitId, int sortNo) const;
    // Appends a value; its RecNumber is one above the largest in the table.
    bool InsertValue(int paraId, int categoryId, int subUnitId, int sortNo, double value,
                     qint64 *recNumber = nullptr);
    bool UpdateValue(qint64 recNumber, int sortNo, double value);
    bool DeleteValue(qint64 recNumber);

    QString LastError() const { return m_error; }

private:
    QSqlDatabase m_db;
    mutable QString m_error;
};

// ------------------------------------------------------------ unit schemes

struct TSchemeRow
{
    int SchemeID = 0;
    QString SchemeName;
    QString Memol;
};

struct TSchemeDetailRow
{
    int ModelID = 0;
    int ItemID = 0;
    int UnitCategoryID = 0;
    int SubUnitCategoryID = 0;
    QString ItemName;
    int ItemTag = 0;
};

enum class TSchemeWrite { Done, Unchanged, DuplicateName, Failed };

class TUnitSchemeStore
{
public:
    explicit TUnitSchemeStore(const QSqlDatabase &db) : m_db(db) {}

    // In table order; the first is the standard scheme.
    bool Schemes(QList<TSchemeRow> &rows) const;
    bool Scheme(int schemeId, TSchemeRow &row) const;
    bool Details(int schemeId, int modelId, QList<TSchemeDetailRow> &rows) const;
    bool SetDetailUnit(int schemeId, int modelId, int itemId, int subUnitId);

    // Another scheme (not exceptId) has this name, compared trimmed and
    // without regard to letter case.
    bool NameTaken(const QString &name, int exceptId = 0) const;

    // A new scheme with the default unit of every item of every screen.
    TSchemeWrite AddScheme(const QString &name, const QString &memo, int *newId = nullptr);
    // Unchanged when neither text differs from what is stored.
    TSchemeWrite RenameScheme(int schemeId, const QString &name, const QString &memo);
    TSchemeWrite DeleteScheme(int schemeId);

    QString LastError() const { return m_error; }

private:
    QSqlDatabase m_db;
    mutable QString m_error;
};

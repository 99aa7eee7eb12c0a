#pragma once
// The characteristic values of one catalogue row as the characteristic
// editor shows and writes them: which columns, in which grid rows, which
// of them may be edited, and the checks before they are written back.
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>

// One grid row: the catalogue column, its value as text and its mark
// ("0" or blank editable, "1" shown grey and not editable).
struct TCharacterRow
{
    QString Column;
    QString Value;
    QString Mark;
};

// The values of one row of M_Cylinder, M_Valve, M_Sil, M_Specon or M_Tube.
struct TCharacterValue
{
    QString Table;               // as the caller named it
    int Id = 0;
    int ClassDb = 0;             // M_Specon: CLASS_DB
    QList<TCharacterRow> Rows;   // grid rows 1 .. n; row 1 is M_Name
    QSqlRecord Source;           // the whole row, for the description fields

    bool IsEmpty() const { return Rows.isEmpty(); }
};

// What a save ended with.
enum TCharacterSaveResult {
    csSaved,            // written
    csBlankValue,       // an editable value is blank (ERRMSG715)
    csDuplicateName,    // another row has the name (ERRMSG713)
    csFailed,           // the database refused
};

class TCharacterValues
{
public:
    // The five tables the editor works on; the canonical spelling of a name
    // (letter case ignored), empty for any other.
    static QString CanonicalTable(const QString &table);
    // The number of grid rows (without the header) of a table.
    static int RowCount(const QString &table);
    // The group of the grid's language texts: "0" to "4".
    static QString TextGroup(const QString &table);
    static bool IsEditableMark(const QString &mark) { return mark.isEmpty() || mark == QLatin1String("0"); }

    // Reads the row. Cylinders always bring their values; the other tables
    // only at debug level 1 (else the value rows stay blank). False when the
    // row cannot be read: the value is then empty.
    static bool Load(const QSqlDatabase &db, const QString &table, int id, int debugLevel,
                     TCharacterValue &value);
    // Writes the grid's values into the row value.Id: blank editable values
    // and a name that another row of the table already has are refused
    // before anything is written. Values that are not numbers are written
    // as 0; a blank grey value leaves its column as it is.
    static TCharacterSaveResult Save(const QSqlDatabase &db, const TCharacterValue &value,
                                     QString *error = nullptr);
    // Deletes one row; false when the database refused.
    static bool DeleteRow(const QSqlDatabase &db, const QString &table, int id);
};

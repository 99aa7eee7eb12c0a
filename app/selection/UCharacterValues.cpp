/*
 * Turns one catalogue row into an ordered list of column, value and mark, and writes an edited
 * list back. Each entry point first maps the table name to a fixed spelling, and only that
 * spelling goes into the SQL text, while ids, names and numbers are bound as parameters. Load
 * chooses the columns and marks; Save depends on both, expects the name in the first row and runs
 * its checks before its single UPDATE.
 */
#include "UCharacterValues.h"
#include "UDMComm.h"
#include "UNumberText.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

namespace {

const QStringList kCylinderFixed{"SIZE_TUBE", "SIZE_ROD", "WEIGHT_PSTN", "WEIGHT_ROD",
                                 "FRIC1_STA", "FRIC2_STA", "CFT_STA"};
// Grid rows 9 to 26, after M_Name in row 1 and the seven fixed columns in rows 2 to 8. Load marks
// these columns by row number, so inserting or moving one shifts the marks of those behind it.
const QStringList kCylinderRated{"LOAD_INST", "CONST_SPRING", "AREA_HEAD_IN", "RATIO_HEAD_IN", "AREA_HEAD",
                                 "LENGTH_CUSHION_H", "DIAMETER_RING_H", "AREA_CUSHION", "HEAD_CUSHION_AREA",
                                 "AREA_CHO_HEAD", "AREA_ROD_IN", "RATIO_ROD_IN", "AREA_ROD",
                                 "LENGTH_CUSHION_R", "DIAMETER_RING_R", "AREA_CUSHION_ROD",
                                 "ROD_CUSHION_AREA", "AREA_CHO_ROD"};
const QStringList kCushion{"TYPE", "ENERGY", "SPEED", "MASS"};

// The order fixes the grid rows from 2 on; for M_Specon the marks split after the fourth column.
// M_Cylinder gives an empty list because Load and RowCount handle it separately.
QStringList valueColumns(const QString &table)
{
    if (table == QLatin1String("M_Valve"))
        return {"AREA_PA", "RATIO_PA", "AREA_AEA", "RATIO_AEA", "REPLYTIME"};
    if (table == QLatin1String("M_Sil"))
        return {"AREA", "RATION"};
    if (table == QLatin1String("M_Tube"))
        return {"DIAMETER_IN"};
    if (table == QLatin1String("M_Specon"))
        return {"AREA_CONTROL", "RATIO_CONTROL", "AREA_FREE", "RATIO_FREE",
                "AREA_IN_OUT", "RATIO_IN_OUT", "AREA_OUT_EXH", "RATIO_OUT_EXH"};
    return {};
}

// A null column becomes an empty text, which Save then treats as blank. Doubles pass through
// FloatToStr, the counterpart of the TryStrToFloat that Save reads them with.
QString text(const QSqlRecord &rec, const QString &column)
{
    const QVariant v = rec.value(column);
    if (v.isNull())
        return QString();
    if (v.typeId() == QMetaType::Double)
        return FloatToStr(v.toDouble());
    return v.toString();
}

int integer(const QSqlRecord &rec, const QString &column)
{
    return rec.value(column).toInt();
}

} // namespace

QString TCharacterValues::CanonicalTable(const QString &table)
{
    for (const char *name : {"M_Cylinder", "M_Valve", "M_Sil", "M_Specon", "M_Tube"}) {
        if (table.compare(QLatin1String(name), Qt::CaseInsensitive) == 0)
            return QLatin1String(name);
    }
    return QString();
}

int TCharacterValues::RowCount(const QString &table)
{
    const QString t = CanonicalTable(table);
    // The name, 7 fixed columns, 18 rated columns and 4 cushion columns: 1 + 7 + 18 + 4 = 30. It
    // must change together with those lists.
    if (t == QLatin1String("M_Cylinder"))
        return 30;
    if (t.isEmpty())
        return 0;
    return 1 + int(valueColumns(t).size());
}

QString TCharacterValues::TextGroup(const QString &table)
{
    static const QStringList order{"M_Cylinder", "M_Valve", "M_Sil", "M_Specon", "M_Tube"};
    const int i = int(order.indexOf(CanonicalTable(table)));
    return i < 0 ? QString() : QString::number(i);
}

bool TCharacterValues::Load(const QSqlDatabase &db, const QString &tableName, int id, int debugLevel,
                            TCharacterValue &value)
{
    // Clearing first means a failed read leaves no rows of an earlier one; Table and Id are still
    // set on failure.
    value = TCharacterValue();
    const QString table = CanonicalTable(tableName);
    value.Table = table;
    value.Id = id;
    if (table.isEmpty())
        return false;
    QSqlQuery q(db);
    if (!RunJetSql(q, QStringLiteral("SELECT * FROM ") + table + QStringLiteral(" WHERE ID=?"), {id}) || !q.next())
        return false;
    const QSqlRecord rec = q.record();
    value.Source = rec;
    auto add = [&](const QString &column, const QString &v, const QString &mark) {
        value.Rows << TCharacterRow{column, v, mark};
    };
    // Save does not strip the asterisk: "A1" is shown as "A1*" and, if left untouched, stored that
    // way.
    const QString name = text(rec, QStringLiteral("M_Name")) + QLatin1Char('*');

    if (table == QLatin1String("M_Cylinder")) {
        add(QStringLiteral("M_Name"), name, QStringLiteral("0"));
        for (const QString &c : kCylinderFixed)
            add(c, text(rec, c), QStringLiteral("0"));
        const int singleDouble = integer(rec, QStringLiteral("SINGLE_DOUBLE"));
        const int dual = integer(rec, QStringLiteral("IS_DUAL"));
        const int cushion = integer(rec, QStringLiteral("AIRCUSHION"));
        QList<int> editable;   // grid rows 9 to 26 that may be edited
        // SINGLE_DOUBLE 3 opens rows 9 to 13 and keeps 19 to 21 grey; 4 opens 9, 10 and 19 to 21
        // and keeps 11 to 13 grey. Other values open 11 to 13 and 19 to 21 but not 9 and 10.
        if (singleDouble == 3 || singleDouble == 4)
            editable << 9 << 10;
        if (singleDouble != 4)
            editable << 11 << 12 << 13;
        if (singleDouble != 3)
            editable << 19 << 20 << 21;
        if (dual == 1)
            editable << 18 << 26;
        // Kinds 1 and 2 share rows 14, 16, 22 and 24; kind 1 adds 15 and 23, kind 2 adds 17 and
        // 25. Any other kind leaves rows 14 to 17 and 22 to 25 grey.
        if (cushion == 1)
            editable << 14 << 15 << 16 << 22 << 23 << 24;
        if (cushion == 2)
            editable << 14 << 16 << 17 << 22 << 24 << 25;
        for (int i = 0; i < kCylinderRated.size(); ++i) {
            const int row = 9 + i;
            add(kCylinderRated[i], text(rec, kCylinderRated[i]),
                editable.contains(row) ? QStringLiteral("0") : QStringLiteral("1"));
        }
        // The cushion values of the cylinder's own cushion kind.
        const QString prefix = cushion != 0 ? QStringLiteral("CUSHION_") : QStringLiteral("RUBBER_");
        const QString circuit = text(rec, QStringLiteral("ID_CIRCUIT"));
        const bool fixedCushion = circuit == QLatin1String("C05") || circuit == QLatin1String("C06");
        for (const QString &c : kCushion)
            add(prefix + c, text(rec, prefix + c), fixedCushion ? QStringLiteral("1") : QStringLiteral("0"));
        return true;
    }

    // At other levels the rows are still added with blank values, so their number agrees with
    // RowCount. The blank name counts as editable, so Save refuses such a list until it is filled
    // in.
    const bool values = debugLevel == 1;
    if (table == QLatin1String("M_Specon"))
        value.ClassDb = integer(rec, QStringLiteral("CLASS_DB"));
    auto markOf = [&](int row) {
        if (table != QLatin1String("M_Specon"))
            return QString();
        if (row == 1)
            return QStringLiteral("0");
        // With CLASS_DB 1 rows 2 to 5 are editable and 6 to 9 grey; with any other value it is the
        // reverse.
        const bool controller = value.ClassDb == 1;
        if (row <= 5)
            return controller ? QStringLiteral("0") : QStringLiteral("1");
        return controller ? QStringLiteral("1") : QStringLiteral("0");
    };
    add(QStringLiteral("M_Name"), values ? name : QString(), markOf(1));
    const QStringList columns = valueColumns(table);
    for (int i = 0; i < columns.size(); ++i)
        add(columns[i], values ? text(rec, columns[i]) : QString(), markOf(i + 2));
    return true;
}

TCharacterSaveResult TCharacterValues::Save(const QSqlDatabase &db, const TCharacterValue &value, QString *error)
{
    const QString table = CanonicalTable(value.Table);
    if (table.isEmpty() || value.Rows.isEmpty()) {
        // Nothing was read: nothing can be written.
        if (error)
            *error = QStringLiteral("no row");
        // An empty list reports csBlankValue even for an unknown table; csFailed here means rows
        // with an unknown table name.
        return value.Rows.isEmpty() ? csBlankValue : csFailed;
    }
    for (const TCharacterRow &row : value.Rows) {
        if (IsEditableMark(row.Mark) && row.Value.trimmed().isEmpty())
            return csBlankValue;
    }
    const QString name = value.Rows.first().Value;
    QSqlQuery q(db);
    // Leaving out the row's own ID lets it keep its present name.
    if (!RunJetSql(q, QStringLiteral("SELECT COUNT(*) FROM ") + table + QStringLiteral(" WHERE M_Name=? AND ID<>?"),
                   {name, value.Id}, error)
        || !q.next())
        return csFailed;
    if (q.value(0).toInt() > 0)
        return csDuplicateName;
    q.finish();

    QStringList sets{QStringLiteral("M_Name=?")};
    QVariantList params{name};
    for (int i = 1; i < value.Rows.size(); ++i) {
        const TCharacterRow &row = value.Rows[i];
        // Only blank grey rows are skipped; a grey row with a value is written back like an
        // editable one.
        if (!IsEditableMark(row.Mark) && row.Value.trimmed().isEmpty())
            continue;
        double number = 0;
        if (!TryStrToFloat(row.Value.trimmed(), number))
            number = 0;
        sets << row.Column + QStringLiteral("=?");
        params << number;
    }
    // The markers are bound by position, so the ID must come last: M_Tube gives M_Name=?,
    // DIAMETER_IN=? and then ID=?.
    params << value.Id;
    if (!RunJetSql(q, QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") + sets.join(',')
                          + QStringLiteral(" WHERE ID=?"),
                   params, error))
        return csFailed;
    return csSaved;
}

bool TCharacterValues::DeleteRow(const QSqlDatabase &db, const QString &tableName, int id)
{
    const QString table = CanonicalTable(tableName);
    if (table.isEmpty())
        return false;
    QSqlQuery q(db);
    return RunJetSql(q, QStringLiteral("DELETE FROM ") + table + QStringLiteral(" WHERE ID=?"), {id});
}

#pragma once
// The part list of the moment editor: the columns of the catalogue table
// Moment, one row per registered part. Numbers are kept as numbers in the
// parameters' default units (mm, kg, g/cm3, kg.m2), whatever unit the editor
// shows, and travel as such in the exchange file.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

class TMomentList
{
public:
    enum TColumnKind { ckInteger, ckFloat, ckText, ckBoolean };

    // The columns the editor reads and writes, in the table's order; the
    // first (ID) is never touched.
    static QStringList StandardColumns();
    static TColumnKind KindOf(const QString &column);

    TMomentList();

    QStringList Columns() const { return m_columns; }
    // Replaces columns and rows; columns the editor needs are appended when
    // missing.
    void Reset(const QStringList &columns);
    int ColumnIndex(const QString &name) const;   // case-blind; -1 when missing

    int RowCount() const { return int(m_rows.size()); }
    bool IsEmpty() const { return m_rows.isEmpty(); }
    QVariant Value(int row, const QString &column) const;
    double Number(int row, const QString &column) const;   // empty as 0
    bool Flag(int row, const QString &column) const;
    void SetValue(int row, const QString &column, const QVariant &value);
    // A new empty row at the end; its index.
    int AppendRow();
    void RemoveRow(int row);
    // NO := 1, 2, ... in list order.
    void RenumberRows();
    int TickedCount() const;
    // Rows whose sign is "+" add, the others subtract (kg, kg.m2).
    void Totals(double &mass, double &inertia) const;
    // Appends copies of the ticked rows (every column but the first),
    // unticked and numbered on.
    void CopyTickedRows();
    // Deletes the ticked rows and numbers the rest from 1.
    void DeleteTickedRows();

    // The exchange file: a record set persisted as XML (schema of the
    // columns, then one z:row per row). Written whole or not at all.
    QString ToXml() const;
    bool SaveXml(const QString &fileName) const;
    // Reads rows directly under rs:data and those of rs:insert and rs:update
    // blocks (the new values); deleted rows are skipped. False (list
    // unchanged) for a file that cannot be read or is not such a document.
    bool FromXml(const QString &text, QString *error = nullptr);
    bool LoadXml(const QString &fileName, QString *error = nullptr);

private:
    QStringList m_columns;
    QVector<QVector<QVariant>> m_rows;
};

#pragma once
// An in-memory result set over one data packet: a cursor over its rows,
// fields by name (letter case ignored) and a client-side filter.
#include "UDataPacket.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <stdexcept>

// Every failure of the dataset (no data, unknown field, bad filter, a value
// that is not a number) throws this.
class EDataSetError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The value of one field in the current row.
class TField
{
public:
    TField(QString name, char type, QVariant value)
        : m_name(std::move(name)), m_type(type), m_value(std::move(value)) {}

    const QString &FieldName() const { return m_name; }
    char DataType() const { return m_type; }   // as TDataPacketField::Type
    const QVariant &Value() const { return m_value; }
    bool IsNull() const { return m_value.isNull(); }

    // Null reads as empty text, 0 or no bytes. Numbers as text take the
    // general form with the user's decimal separator; a text that is not a
    // number throws from AsInteger and AsFloat.
    QString AsString() const;
    int AsInteger() const;
    double AsFloat() const;
    bool AsBoolean() const;
    QByteArray AsBytes() const;

private:
    QString m_name;
    char m_type;
    QVariant m_value;
};

struct TFilterNode;

class TClientDataSet
{
public:
    TClientDataSet();
    ~TClientDataSet();
    TClientDataSet(const TClientDataSet &) = delete;
    TClientDataSet &operator=(const TClientDataSet &) = delete;

    // The packet the dataset shows; setting it opens the dataset on it.
    // A packet without columns is no data: SetData throws and leaves the
    // dataset closed and empty.
    void SetData(const TDataPacket &packet);
    const TDataPacket &Data() const { return m_packet; }

    // Open without data throws; Close keeps the packet.
    void Open();
    void Close();
    bool Active() const { return m_active; }
    // Close and drop the packet.
    void Clear();

    // Cursor over the visible rows (all rows, or those the filter lets
    // through). On a closed dataset Eof and Bof are true.
    void First();
    void Last();
    void Next();
    void Prior();
    bool Eof() const;
    bool Bof() const;
    bool IsEmpty() const { return RecordCount() == 0; }
    int RecordCount() const;
    int RecNo() const;   // 1-based, 0 when there is no current row
    // Moves to the first visible row whose field equals the value (compared
    // as the filter's "=" does); false and the cursor unmoved when none.
    bool Locate(const QString &field, const QVariant &value);

    int FieldCount() const;
    QStringList FieldNames() const;
    // FieldByName throws for an unknown name or on a closed dataset; with
    // no current row the value is null. FindField answers false instead.
    TField FieldByName(const QString &name) const;
    bool FindField(const QString &name) const;
    int FieldIndex(const QString &name) const;   // -1 when unknown
    TField Fields(int index) const;

    // Filter text: conditions "Field op value" (op =, <>, <, >, <=, >=;
    // value a number, a text in single quotes or another field) joined by
    // AND, OR, NOT and parentheses; field names ignore letter case, texts
    // compare exactly. An invalid text throws when filtering is switched on
    // or the text is set while filtering is on.
    QString Filter() const { return m_filter; }
    void SetFilter(const QString &filter);
    bool Filtered() const { return m_filtered; }
    void SetFiltered(bool on);

private:
    void rebuildView();
    bool rowAccepted(int row) const;
    const QVariant &cell(int row, int column) const;

    TDataPacket m_packet;
    bool m_active = false;
    QString m_filter;
    bool m_filtered = false;
    std::shared_ptr<TFilterNode> m_filterTree;
    QList<int> m_view;   // packet rows that are visible, in order
    int m_pos = 0;       // index into m_view
    bool m_bof = true;
    bool m_eof = true;
};

#pragma once
// Result set of one catalogue query: typed columns and rows. The same packet
// comes from the local database and from the web service.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>

class QSqlQuery;

struct TDataPacketField {
  QString Name;
  // 'I' integer, 'F' double, 'S' text, 'B' bytes (pictures), 'L' Boolean
  char Type = 'S';
};

struct TDataPacket {
  QList<TDataPacketField> Fields;
  QList<QList<QVariant>> Rows;  // each row has Fields.size() values; null = SQL NULL

  bool IsEmpty() const { return Fields.isEmpty(); }
  void Clear() {
    Fields.clear();
    Rows.clear();
  }

  // Wire form used by the web service (XML text). Decode answers false and
  // leaves the packet empty on anything malformed.
  QByteArray Encode() const;
  //   <DATAPACKET Version="1">
  //     <FIELDS><FIELD Name="ID" Type="I"/>...</FIELDS>
  //     <ROWS><ROW><V>12</V><V Null="1"/>...</ROW>...</ROWS>
  //   </DATAPACKET>
  // Numbers in the C locale (doubles with 17 significant digits), Booleans
  // 1/0, bytes base64; a text that XML cannot carry is sent base64 with
  // E="base64".
  static bool Decode(const QByteArray& bytes, TDataPacket& out, QString* error = nullptr);

  // Every row of an executed query; column types from the driver.
  static TDataPacket FromQuery(QSqlQuery& query);
};

/*
 * Turns a query result into typed columns and rows, and carries such a packet to XML text and
 * back. FromQuery fills a packet from an executed query, settling one type letter per column and
 * then bringing the values into that type. Encode writes the packet with the columns ahead of the
 * rows, and Decode depends on that order, since the type letter of a column decides how its values
 * are parsed. Decode refuses a malformed packet as a whole, so a caller gets either the complete
 * result or an empty packet.
 */
#include "UDataPacket.h"

#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <cmath>

namespace {

const QString kRoot = QStringLiteral("DATAPACKET");

bool IsFieldType(char t)
{
  return t == 'I' || t == 'F' || t == 'S' || t == 'B' || t == 'L';
}

// Characters that an XML 1.0 document can hold.
bool IsXmlText(const QString& text)
{
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if (u < 0x20 && u != 0x09 && u != 0x0A && u != 0x0D)
      return false;
    if (u == 0xFFFE || u == 0xFFFF)
      return false;
  }
  // Lone surrogates do not survive UTF-8.
  return QString::fromUtf8(text.toUtf8()) == text;
}

// Metatypes without a case of their own, dates for instance, become text. FromQuery therefore
// takes 'S' as "not settled yet" and looks at the values before it keeps that letter.
char TypeOf(QMetaType type)
{
  switch (type.id()) {
    case QMetaType::Bool:
      return 'L';
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
      return 'I';
    case QMetaType::Double:
    case QMetaType::Float:
      return 'F';
    case QMetaType::QByteArray:
      return 'B';
    default:
      return 'S';
  }
}

// Answers false in each case, so that a caller can report and leave in one return statement; error
// may be null.
bool Fail(QString* error, const QString& text)
{
  if (error)
    *error = text;
  return false;
}

}  // namespace

QByteArray TDataPacket::Encode() const
{
  QByteArray out;
  QXmlStreamWriter w(&out);
  w.writeStartDocument();
  w.writeStartElement(kRoot);
  w.writeAttribute(QStringLiteral("Version"), QStringLiteral("1"));
  w.writeStartElement(QStringLiteral("FIELDS"));
  for (const TDataPacketField& f : Fields) {
    w.writeEmptyElement(QStringLiteral("FIELD"));
    w.writeAttribute(QStringLiteral("Name"), f.Name);
    w.writeAttribute(QStringLiteral("Type"), QString(QChar::fromLatin1(f.Type)));
  }
  w.writeEndElement();
  w.writeStartElement(QStringLiteral("ROWS"));
  for (const QList<QVariant>& row : Rows) {
    w.writeStartElement(QStringLiteral("ROW"));
    for (qsizetype i = 0; i < Fields.size(); ++i) {
      // A row shorter than the column list is filled up with nulls, because DecodeInto refuses a
      // row whose value count differs from the columns. With three columns and two values, the
      // third V is written as null.
      const QVariant v = i < row.size() ? row.at(i) : QVariant();
      // Null needs its own mark: an empty string is written as a V without text, and the two would
      // otherwise read back alike.
      if (!v.isValid() || v.isNull()) {
        w.writeEmptyElement(QStringLiteral("V"));
        w.writeAttribute(QStringLiteral("Null"), QStringLiteral("1"));
        continue;
      }
      w.writeStartElement(QStringLiteral("V"));
      switch (Fields.at(i).Type) {
        case 'I':
          w.writeCharacters(QString::number(v.toLongLong()));
          break;
        case 'F':
          // 17 significant digits bring back the identical double: 0.1 goes out as
          // 0.10000000000000001. Fewer digits could return a neighbouring value.
          w.writeCharacters(QString::number(v.toDouble(), 'g', 17));
          break;
        case 'L':
          w.writeCharacters(v.toBool() ? QStringLiteral("1") : QStringLiteral("0"));
          break;
        case 'B':
          w.writeCharacters(QString::fromLatin1(v.toByteArray().toBase64()));
          break;
        default: {
          const QString text = v.toString();
          if (IsXmlText(text)) {
            w.writeCharacters(text);
          } else {
            // The attribute has to come before the characters, as writing text closes the start
            // tag.
            w.writeAttribute(QStringLiteral("E"), QStringLiteral("base64"));
            w.writeCharacters(QString::fromLatin1(text.toUtf8().toBase64()));
          }
        }
      }
      w.writeEndElement();
    }
    w.writeEndElement();
  }
  w.writeEndElement();
  w.writeEndElement();
  w.writeEndDocument();
  return out;
}

namespace {

// Expects the reader on the start tag of a V and leaves it on the matching end tag, so the
// caller's loop can go on with the next value.
bool ReadValue(QXmlStreamReader& r, char type, QVariant& value, QString* error)
{
  // Both attributes are fetched before the text, because reading the text moves the reader on to
  // the end tag, where they are gone.
  const bool isNull = r.attributes().value(QStringLiteral("Null")) == QStringLiteral("1");
  const bool base64Text = r.attributes().value(QStringLiteral("E")) == QStringLiteral("base64");
  const QString text = r.readElementText(QXmlStreamReader::ErrorOnUnexpectedElement);
  if (r.hasError())
    return Fail(error, r.errorString());
  if (isNull) {
    if (!text.isEmpty())
      return Fail(error, QStringLiteral("a null value holds text"));
    value = QVariant();
    return true;
  }
  bool ok = true;
  switch (type) {
    case 'I':
      // Fails on empty text, on a fraction such as "1.5" and on a number beyond 64 bits, so none
      // of these turns into a silent 0.
      value = text.toLongLong(&ok);
      break;
    case 'F':
      value = text.toDouble(&ok);
      break;
    case 'L':
      ok = text == QStringLiteral("1") || text == QStringLiteral("0");
      value = text == QStringLiteral("1");
      break;
    case 'B':
    case 'S': {
      if (type == 'S' && !base64Text) {
        value = text;
        break;
      }
      // Without the abort option, characters outside the base64 alphabet would be skipped and
      // damaged data would pass as shorter data.
      const auto decoded =
          QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
      ok = decoded.decodingStatus == QByteArray::Base64DecodingStatus::Ok;
      if (type == 'B')
        value = decoded.decoded;
      else
        value = QString::fromUtf8(decoded.decoded);
      break;
    }
    default:
      ok = false;
  }
  if (!ok)
    return Fail(error, QStringLiteral("bad value \"%1\" for a column of type %2").arg(text.left(40)).arg(QChar::fromLatin1(type)));
  return true;
}

// Appends to out while it reads, so out must come in empty and may be left half filled on failure;
// Decode clears it in both cases.
bool DecodeInto(const QByteArray& bytes, TDataPacket& out, QString* error)
{
  QXmlStreamReader r(bytes);
  if (!r.readNextStartElement())
    return Fail(error, r.hasError() ? r.errorString() : QStringLiteral("no data packet"));
  if (r.name() != kRoot)
    return Fail(error, QStringLiteral("not a data packet: <%1>").arg(r.name().toString()));

  bool haveFields = false;
  bool haveRows = false;
  while (r.readNextStartElement()) {
    if (r.name() == QStringLiteral("FIELDS") && !haveFields && !haveRows) {
      haveFields = true;
      while (r.readNextStartElement()) {
        if (r.name() != QStringLiteral("FIELD"))
          return Fail(error, QStringLiteral("unexpected <%1> in the field list").arg(r.name().toString()));
        TDataPacketField f;
        f.Name = r.attributes().value(QStringLiteral("Name")).toString();
        const QString type = r.attributes().value(QStringLiteral("Type")).toString();
        if (f.Name.isEmpty() || type.size() != 1 || !IsFieldType(type.at(0).toLatin1()))
          return Fail(error, QStringLiteral("bad column \"%1\" of type \"%2\"").arg(f.Name, type));
        f.Type = type.at(0).toLatin1();
        out.Fields.append(f);
        // Moves to the end tag of this FIELD. Otherwise the next readNextStartElement would meet
        // that end tag, answer false and end the list after one column.
        r.skipCurrentElement();
      }
    } else if (r.name() == QStringLiteral("ROWS") && haveFields && !haveRows) {
      haveRows = true;
      while (r.readNextStartElement()) {
        if (r.name() != QStringLiteral("ROW"))
          return Fail(error, QStringLiteral("unexpected <%1> in the rows").arg(r.name().toString()));
        QList<QVariant> row;
        while (r.readNextStartElement()) {
          // The size test also keeps the Fields.at(row.size()) below within its bounds.
          if (r.name() != QStringLiteral("V") || row.size() >= out.Fields.size())
            return Fail(error, QStringLiteral("row %1 has more values than columns").arg(out.Rows.size() + 1));
          QVariant v;
          if (!ReadValue(r, out.Fields.at(row.size()).Type, v, error))
            return false;
          row.append(v);
        }
        // The inner loop ends alike at the end of the row and on an XML error. Leaving here lets
        // the parser's own message be reported, not a misleading "fewer values".
        if (r.hasError())
          break;
        if (row.size() != out.Fields.size())
          return Fail(error, QStringLiteral("row %1 has fewer values than columns").arg(out.Rows.size() + 1));
        out.Rows.append(row);
      }
    } else {
      return Fail(error, QStringLiteral("unexpected <%1> in the data packet").arg(r.name().toString()));
    }
  }
  if (r.hasError())
    return Fail(error, r.errorString());
  if (!haveFields || !haveRows)
    return Fail(error, QStringLiteral("the data packet lacks its columns or rows"));
  // Nothing may follow the packet.
  while (!r.atEnd()) {
    r.readNext();
    if (r.isStartElement() || (r.isCharacters() && !r.isWhitespace()))
      return Fail(error, QStringLiteral("text after the data packet"));
  }
  if (r.hasError())
    return Fail(error, r.errorString());
  return true;
}

}  // namespace

bool TDataPacket::Decode(const QByteArray& bytes, TDataPacket& out, QString* error)
{
  out.Clear();
  if (DecodeInto(bytes, out, error))
    return true;
  out.Clear();
  return false;
}

// Works in three passes: read the rows, settle the open column types, convert the values. The
// query must stand before its first row and is used up afterwards.
TDataPacket TDataPacket::FromQuery(QSqlQuery& query)
{
  TDataPacket packet;
  const QSqlRecord rec = query.record();
  QList<bool> declared;
  for (int i = 0; i < rec.count(); ++i) {
    const char type = TypeOf(rec.field(i).metaType());
    packet.Fields.append({rec.fieldName(i), type});
    declared.append(type != 'S');
  }
  while (query.next()) {
    QList<QVariant> row;
    row.reserve(rec.count());
    for (int i = 0; i < rec.count(); ++i)
      row.append(query.isNull(i) ? QVariant() : query.value(i));
    packet.Rows.append(row);
  }
  // Columns without a declared type of their own (expressions, types SQLite
  // does not name) take the type of the values they hold.
  for (int c = 0; c < packet.Fields.size(); ++c) {
    if (declared.at(c))
      continue;
    char type = 0;
    bool mixed = false;
    for (const auto& row : packet.Rows) {
      const QVariant& v = row.at(c);
      if (v.isNull())
        continue;
      // Booleans in an undeclared column count as text here, so such a column does not become 'L'.
      const char t = TypeOf(v.metaType()) == 'L' ? 'S' : TypeOf(v.metaType());
      if (type == 0)
        type = t;
      else if (type != t) {
        // Whole and fractional numbers together make a double column: 3 and 2.5 give 'F'. Any
        // other mixture, such as 3 and "x", leaves the column as text, and so does a column
        // holding only nulls.
        if ((type == 'I' && t == 'F') || (type == 'F' && t == 'I'))
          type = 'F';
        else
          mixed = true;
      }
    }
    if (type != 0 && !mixed)
      packet.Fields[c].Type = type;
  }
  // Values carry their column's type.
  for (auto& row : packet.Rows) {
    for (int c = 0; c < packet.Fields.size(); ++c) {
      QVariant& v = row[c];
      if (v.isNull()) {
        v = QVariant();
        continue;
      }
      const char type = packet.Fields.at(c).Type;
      // A text or bytes in a number column (SQLite keeps what it cannot
      // read as a number) is no value, never 0.
      const bool text = v.typeId() == QMetaType::QString || v.typeId() == QMetaType::QByteArray;
      if ((type == 'I' || type == 'F') && text) {
        bool ok = false;
        // "12" becomes 12.0 and goes on to the whole number test below; "abc" and any bytes leave
        // ok false and end as null.
        const double d = v.typeId() == QMetaType::QString ? v.toString().trimmed().toDouble(&ok) : 0.0;
        if (!ok || (type == 'I' && !std::isfinite(d))) {
          v = QVariant();
          continue;
        }
        v = d;
      }
      // A number that is not whole in a column of whole numbers is a
      // damaged value, not one to cut to its integer part (-0.3 is no 0).
      if (type == 'I' && (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)) {
        const double d = v.toDouble();
        // The bound lies just under the largest 64-bit integer, about 9.223e18, since a larger
        // double cannot be converted to one. 12.0 is kept as 12, while 12.5 becomes null.
        if (!std::isfinite(d) || d != std::trunc(d) || std::fabs(d) > 9.2e18) {
          v = QVariant();
          continue;
        }
      }
      switch (type) {
        case 'I': v = v.toLongLong(); break;
        case 'F': v = v.toDouble(); break;
        case 'B': v = v.toByteArray(); break;
        case 'L': v = v.toBool(); break;
        default: v = v.toString();
      }
    }
  }
  return packet;
}

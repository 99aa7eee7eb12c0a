/*
 * Holds the part list as a table of variants whose columns are looked up by name, and moves it to
 * and from a record set written as XML. Reset sets the columns and drops the rows, so every row
 * has one cell per column; the other methods reach cells through ColumnIndex and do nothing, or
 * answer empty, for a row or column that does not exist. KindOf derives a column's type from its
 * name alone. ToXml and FromXml both rely on it, so the types given in a file's schema are not
 * consulted on reading.
 */
#include "UMomentList.h"

#include <cmath>

#include "UIniFile.h"

#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// These URIs identify the elements of the ADO record set format. FromXml compares them and not the
// prefixes, so a file that binds other prefixes still loads, while a changed character here would
// leave its elements unrecognised.
const char *const kSchemaNs = "uuid:BDC6E3F0-6DA3-11d1-A2A3-00AA00C14882";
const char *const kTypesNs = "uuid:C2F41010-65B3-11d1-A29F-00AA00C14882";
const char *const kRowsetNs = "urn:schemas-microsoft-com:rowset";
const char *const kRowNs = "#RowsetSchema";

// Seventeen significant digits bring a finite double back exactly: 0.1 is written as
// 0.10000000000000001 and reads as the same value.
QString xmlNumber(double v) { return QString::number(v, 'g', 17); }

} // namespace

QStringList TMomentList::StandardColumns()
{
    QStringList c = {"ID", "NO", "Check", "bName", "JiaJian", "XingZhuang", "XingZhuangIndex",
                     "I", "d1", "d2", "a", "b", "h", "m1", "m2", "CaiZhi", "p", "AB", "Ib",
                     "Result_m", "Result_I", "Rb_Jia_Checked", "Rb_Jian_Checked"};
    // Adds a pair for each k, such as Rb_2_m1_Checked and Rb_2_Cz_Checked, 14 names in all.
    for (int k = 2; k <= 8; ++k)
        c << QStringLiteral("Rb_%1_m1_Checked").arg(k) << QStringLiteral("Rb_%1_Cz_Checked").arg(k);
    c << "Rb_9_m2_Checked" << "Rb_9_Ib_Checked" << "CaiZhiIndex";
    return c;
}

TMomentList::TColumnKind TMomentList::KindOf(const QString &column)
{
    // Built on the first call and shared afterwards. Keys are lower case because the lookup lowers
    // the name first. A name matched neither here nor by the pattern below counts as a float, so a
    // new text column must be entered here.
    static const QHash<QString, TColumnKind> kinds = [] {
        QHash<QString, TColumnKind> k;
        for (const char *n : {"id", "no", "xingzhuangindex", "caizhiindex"})
            k.insert(QLatin1String(n), ckInteger);
        for (const char *n : {"bname", "jiajian", "xingzhuang", "caizhi"})
            k.insert(QLatin1String(n), ckText);
        k.insert(QStringLiteral("check"), ckBoolean);
        return k;
    }();
    const QString key = column.toLower();
    // The option flags are recognised by pattern: Rb_9_Ib_Checked and Rb_Jia_Checked are both
    // boolean without an entry in the table.
    if (key.startsWith(QLatin1String("rb_")) && key.endsWith(QLatin1String("_checked")))
        return ckBoolean;
    return kinds.value(key, ckFloat);
}

TMomentList::TMomentList() { Reset(StandardColumns()); }

void TMomentList::Reset(const QStringList &columns)
{
    m_columns = columns;
    // The lookup is case-blind, so a given column "check" already serves for "Check" and no second
    // one is added. Missing names go to the end, which leaves the positions of the given columns
    // as they were.
    for (const QString &c : StandardColumns())
        if (ColumnIndex(c) < 0)
            m_columns << c;
    // Rows are indexed by column position, so rows built for the old columns cannot be kept.
    m_rows.clear();
}

int TMomentList::ColumnIndex(const QString &name) const
{
    for (int i = 0; i < m_columns.size(); ++i)
        if (m_columns[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant TMomentList::Value(int row, const QString &column) const
{
    const int c = ColumnIndex(column);
    if (row < 0 || row >= RowCount() || c < 0)
        return QVariant();
    return m_rows[row][c];
}

double TMomentList::Number(int row, const QString &column) const
{
    // An empty cell, a missing column and text that is no number all fail the conversion and give
    // 0, so Totals can add without checking.
    const QVariant v = Value(row, column);
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0;
}

bool TMomentList::Flag(int row, const QString &column) const { return Value(row, column).toBool(); }

void TMomentList::SetValue(int row, const QString &column, const QVariant &value)
{
    const int c = ColumnIndex(column);
    if (row >= 0 && row < RowCount() && c >= 0)
        m_rows[row][c] = value;
}

int TMomentList::AppendRow()
{
    // The cells start as invalid variants, which ToXml leaves out of the file.
    m_rows.append(QVector<QVariant>(m_columns.size()));
    return RowCount() - 1;
}

void TMomentList::RemoveRow(int row)
{
    if (row >= 0 && row < RowCount())
        m_rows.removeAt(row);
}

void TMomentList::RenumberRows()
{
    for (int r = 0; r < RowCount(); ++r)
        SetValue(r, QStringLiteral("NO"), r + 1);
}

int TMomentList::TickedCount() const
{
    int n = 0;
    for (int r = 0; r < RowCount(); ++r)
        n += Flag(r, QStringLiteral("Check")) ? 1 : 0;
    return n;
}

void TMomentList::Totals(double &mass, double &inertia) const
{
    mass = 0;
    inertia = 0;
    for (int r = 0; r < RowCount(); ++r) {
        // Only Rb_Jia_Checked is asked, so a row with neither sign flag set subtracts as well. A
        // mass of 5 with the flag and one of 2 without it give 5 - 2 = 3.
        const double sign = Flag(r, QStringLiteral("Rb_Jia_Checked")) ? 1 : -1;
        mass += sign * Number(r, QStringLiteral("Result_m"));
        inertia += sign * Number(r, QStringLiteral("Result_I"));
    }
}

void TMomentList::CopyTickedRows()
{
    // The copies are collected before the first is appended. Appending inside the loop would raise
    // RowCount, and the loop would then reach the new rows, still ticked, and copy them again.
    QVector<QVector<QVariant>> buffer;
    for (int r = 0; r < RowCount(); ++r)
        if (Flag(r, QStringLiteral("Check"))) {
            QVector<QVariant> copy = m_rows[r];
            // The first column is cleared by position, whatever its name; Reset guarantees that
            // there is one.
            copy[0] = QVariant();
            buffer.append(copy);
        }
    for (const QVector<QVariant> &row : buffer) {
        m_rows.append(row);
        // Only the copy loses its tick. The originals stay ticked, so a second call copies the
        // same rows again.
        SetValue(RowCount() - 1, QStringLiteral("Check"), false);
    }
    RenumberRows();
}

void TMomentList::DeleteTickedRows()
{
    // Runs from the end because a removal shifts the later rows down: when row 2 goes, the old row
    // 3 takes its place and has already been looked at.
    for (int r = RowCount() - 1; r >= 0; --r)
        if (Flag(r, QStringLiteral("Check")))
            RemoveRow(r);
    RenumberRows();
}

QString TMomentList::ToXml() const
{
    QString text;
    QXmlStreamWriter w(&text);
    w.setAutoFormatting(true);
    // Namespaces written before an element is open are declared on the next one started, here the
    // root, so the whole document can use these prefixes.
    w.writeNamespace(QLatin1String(kSchemaNs), QStringLiteral("s"));
    w.writeNamespace(QLatin1String(kTypesNs), QStringLiteral("dt"));
    w.writeNamespace(QLatin1String(kRowsetNs), QStringLiteral("rs"));
    w.writeNamespace(QLatin1String(kRowNs), QStringLiteral("z"));
    w.writeStartElement(QStringLiteral("xml"));
    w.writeStartElement(QLatin1String(kSchemaNs), QStringLiteral("Schema"));
    w.writeAttribute(QStringLiteral("id"), QStringLiteral("RowsetSchema"));
    w.writeStartElement(QLatin1String(kSchemaNs), QStringLiteral("ElementType"));
    w.writeAttribute(QStringLiteral("name"), QStringLiteral("row"));
    w.writeAttribute(QStringLiteral("content"), QStringLiteral("eltOnly"));
    w.writeAttribute(QLatin1String(kRowsetNs), QStringLiteral("updatable"), QStringLiteral("true"));
    for (int c = 0; c < m_columns.size(); ++c) {
        w.writeStartElement(QLatin1String(kSchemaNs), QStringLiteral("AttributeType"));
        w.writeAttribute(QStringLiteral("name"), m_columns[c]);
        w.writeAttribute(QLatin1String(kRowsetNs), QStringLiteral("number"), QString::number(c + 1));
        w.writeAttribute(QLatin1String(kRowsetNs), QStringLiteral("nullable"), QStringLiteral("true"));
        w.writeAttribute(QLatin1String(kRowsetNs), QStringLiteral("writeunknown"), QStringLiteral("true"));
        w.writeEmptyElement(QLatin1String(kSchemaNs), QStringLiteral("datatype"));
        // The empty datatype element still accepts attributes until the next element is written or
        // ended, so the type details below belong to it and not to AttributeType.
        switch (KindOf(m_columns[c])) {
        case ckInteger:
            w.writeAttribute(QLatin1String(kTypesNs), QStringLiteral("type"), QStringLiteral("int"));
            w.writeAttribute(QLatin1String(kTypesNs), QStringLiteral("maxLength"), QStringLiteral("4"));
            w.writeAttribute(QLatin1String(kRowsetNs), QStringLiteral("precision"), QStringLiteral("10"));
            w.writeAttribute(QLatin1String(kRowsetNs), QStringLiteral("fixedlength"), QStringLiteral("true"));
            break;
        case ckFloat:
            w.writeAttribute(QLatin1String(kTypesNs), QStringLiteral("type"), QStringLiteral("float"));
            w.writeAttribute(QLatin1String(kTypesNs), QStringLiteral("maxLength"), QStringLiteral("8"));
            w.writeAttribute(QLatin1String(kRowsetNs), QStringLiteral("precision"), QStringLiteral("15"));
            w.writeAttribute(QLatin1String(kRowsetNs), QStringLiteral("fixedlength"), QStringLiteral("true"));
            break;
        case ckBoolean:
            w.writeAttribute(QLatin1String(kTypesNs), QStringLiteral("type"), QStringLiteral("boolean"));
            w.writeAttribute(QLatin1String(kTypesNs), QStringLiteral("maxLength"), QStringLiteral("2"));
            w.writeAttribute(QLatin1String(kRowsetNs), QStringLiteral("fixedlength"), QStringLiteral("true"));
            break;
        case ckText:
            w.writeAttribute(QLatin1String(kTypesNs), QStringLiteral("type"), QStringLiteral("string"));
            w.writeAttribute(QLatin1String(kTypesNs), QStringLiteral("maxLength"), QStringLiteral("255"));
            break;
        }
        w.writeEndElement();
    }
    w.writeEmptyElement(QLatin1String(kSchemaNs), QStringLiteral("extends"));
    // The prefix inside this value is plain text to the writer, so it must match the "rs" declared
    // above.
    w.writeAttribute(QStringLiteral("type"), QStringLiteral("rs:rowbase"));
    w.writeEndElement();   // ElementType
    w.writeEndElement();   // Schema
    w.writeStartElement(QLatin1String(kRowsetNs), QStringLiteral("data"));
    for (const QVector<QVariant> &row : m_rows) {
        w.writeEmptyElement(QLatin1String(kRowNs), QStringLiteral("row"));
        for (int c = 0; c < m_columns.size(); ++c) {
            const QVariant &v = row[c];
            // Empty cells get no attribute at all. FromXml leaves such a cell invalid, so an empty
            // string comes back as an empty cell.
            if (!v.isValid() || v.isNull() || (v.typeId() == QMetaType::QString && v.toString().isEmpty()))
                continue;
            QString t;
            switch (KindOf(m_columns[c])) {
            case ckInteger: t = QString::number(v.toLongLong()); break;
            case ckFloat: t = xmlNumber(v.toDouble()); break;
            case ckBoolean: t = v.toBool() ? QStringLiteral("True") : QStringLiteral("False"); break;
            case ckText: t = v.toString(); break;
            }
            w.writeAttribute(m_columns[c], t);
        }
    }
    w.writeEndElement();   // data
    w.writeEndElement();   // xml
    return text;
}

bool TMomentList::SaveXml(const QString &fileName) const
{
    return SaveTextFileAtomic(fileName, ToXml());
}

// Parses the text into local columns and rows, checks them, and only then touches the members;
// every return of false comes before Reset.
bool TMomentList::FromXml(const QString &text, QString *error)
{
    QXmlStreamReader r(text);
    QStringList columns;
    QVector<QHash<QString, QString>> rows;
    bool sawData = false;
    // Rows inside an "original" block hold the values before an update, and those inside "delete"
    // are gone. Counting the depth up at the start tag and down at the end tag skips both, while
    // rows in other blocks under "data" are taken.
    int depthInOriginal = 0;
    int deleteDepth = 0;
    while (!r.atEnd()) {
        r.readNext();
        if (r.isStartElement()) {
            const QStringView ns = r.namespaceUri();
            const QStringView name = r.name();
            if (ns == QLatin1String(kSchemaNs) && name == QLatin1String("AttributeType"))
                columns << r.attributes().value(QStringLiteral("name")).toString();
            else if (ns == QLatin1String(kRowsetNs) && name == QLatin1String("data"))
                sawData = true;
            else if (ns == QLatin1String(kRowsetNs) && name == QLatin1String("original"))
                ++depthInOriginal;
            else if (ns == QLatin1String(kRowsetNs) && name == QLatin1String("delete"))
                ++deleteDepth;
            else if (ns == QLatin1String(kRowNs) && name == QLatin1String("row") && sawData &&
                     depthInOriginal == 0 && deleteDepth == 0) {
                QHash<QString, QString> row;
                // Names are lowered here and again at the lookup below, so the case used in a file
                // does not matter.
                for (const QXmlStreamAttribute &a : r.attributes())
                    row.insert(a.name().toString().toLower(), a.value().toString());
                rows.append(row);
            }
        } else if (r.isEndElement()) {
            if (r.namespaceUri() == QLatin1String(kRowsetNs) && r.name() == QLatin1String("original"))
                --depthInOriginal;
            else if (r.namespaceUri() == QLatin1String(kRowsetNs) && r.name() == QLatin1String("delete"))
                --deleteDepth;
        }
    }
    // A truncated document also ends as a reader error, so a partly read list is never taken over.
    if (r.hasError() || !sawData || columns.isEmpty()) {
        if (error)
            *error = r.hasError() ? r.errorString() : QStringLiteral("not a record set");
        return false;
    }
    // A number that is no finite number makes no total: the list is refused
    // before anything held is replaced.
    // Every attribute counts: the editor's own columns are added to the
    // file's when it lacks them, and take their values from the rows.
    for (const auto &row : rows)
        for (auto it = row.cbegin(); it != row.cend(); ++it) {
            bool ok = false;
            // The conversion must run first because it sets ok. Text such as "inf" or "nan"
            // converts and refuses the whole list; text that is no number leaves ok false, passes
            // here and ends as an empty cell.
            if (KindOf(it.key()) == ckFloat && !std::isfinite(it.value().toDouble(&ok)) && ok) {
                if (error)
                    *error = QStringLiteral("not a finite number: ") + it.key();
                return false;
            }
        }
    Reset(columns);
    for (const auto &row : rows) {
        const int n = AppendRow();
        // Walks the completed column list, not the file's own, so attributes of appended columns
        // find their place too.
        for (const QString &c : m_columns) {
            const auto it = row.constFind(c.toLower());
            if (it == row.constEnd())
                continue;
            bool ok = true;
            QVariant v;
            switch (KindOf(c)) {
            // Whole numbers only: "3" is stored, while "3.0" fails the conversion and leaves the
            // cell empty.
            case ckInteger: v = it->toLongLong(&ok); break;
            case ckFloat: v = it->toDouble(&ok); break;
            case ckBoolean:
                v = it->compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 || *it == QLatin1String("1") ||
                    *it == QLatin1String("-1");
                break;
            case ckText: v = *it; break;
            }
            if (ok)
                SetValue(n, c, v);
        }
    }
    return true;
}

bool TMomentList::LoadXml(const QString &fileName, QString *error)
{
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error)
            *error = f.errorString();
        return false;
    }
    // The bytes are decoded as UTF-8 before parsing, so the file has to be in that encoding.
    return FromXml(QString::fromUtf8(f.readAll()), error);
}

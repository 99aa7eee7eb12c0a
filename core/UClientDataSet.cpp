/*
 * Holds a data packet in memory and shows its rows through a cursor and an optional filter.
 * Opening parses the filter text into a tree of TFilterNode, and rebuildView lists in m_view the
 * packet rows that the tree accepts. The cursor m_pos is an index into that list, not into the
 * packet, so every change of the filter sends it back to the first row. Reading a field goes from
 * m_pos through m_view to a cell, whose value is handed out in a TField. Filter and Locate share
 * CompareValues, so both treat nulls and mixed types alike.
 */
#include "UClientDataSet.h"
#include "UNumberText.h"

#include <QLocale>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

// ------------------------------------------------------------------ field

namespace {
[[noreturn]] void FailDataSet(const QString &text)
{
    throw EDataSetError(text.toStdString());
}

// Numeric and boolean variants convert directly; anything else goes through its trimmed text.
// False means null or no number.
bool ToNumber(const QVariant &v, double &out)
{
    if (v.isNull())
        return false;
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        out = v.toDouble();
        return true;
    default:
        return TryStrToFloat(v.toString().trimmed(), out);
    }
}
} // namespace

QString TField::AsString() const
{
    if (m_value.isNull())
        return QString();
    if (m_value.typeId() == QMetaType::Double)
        return FloatToStr(m_value.toDouble());
    if (m_value.typeId() == QMetaType::QByteArray)
        return QString::fromUtf8(m_value.toByteArray());
    return m_value.toString();
}

// Native numbers are rounded with halves away from zero, so 2.5 gives 3 and -2.5 gives -3. Text
// must be a whole number as it stands: "2.5" throws instead of being rounded.
int TField::AsInteger() const
{
    if (m_value.isNull())
        return 0;
    double d = 0;
    if (!ToNumber(m_value, d))
        FailDataSet(QStringLiteral("'%1' is not a valid integer value").arg(m_value.toString()));
    if (m_value.typeId() != QMetaType::QString && m_value.typeId() != QMetaType::QByteArray)
        return static_cast<int>(std::llround(d));
    bool ok = false;
    const int i = m_value.toString().trimmed().toInt(&ok);
    if (!ok)
        FailDataSet(QStringLiteral("'%1' is not a valid integer value").arg(m_value.toString()));
    return i;
}

double TField::AsFloat() const
{
    if (m_value.isNull())
        return 0;
    double d = 0;
    if (!ToNumber(m_value, d))
        FailDataSet(QStringLiteral("'%1' is not a valid floating point value").arg(m_value.toString()));
    return d;
}

// Whatever converts to a number is true unless it is 0. Of the remaining texts only "true", in any
// letter case, counts as true; others give false and do not throw.
bool TField::AsBoolean() const
{
    if (m_value.isNull())
        return false;
    double d = 0;
    if (ToNumber(m_value, d))
        return d != 0;
    const QString t = m_value.toString().trimmed();
    return t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

QByteArray TField::AsBytes() const
{
    if (m_value.isNull())
        return QByteArray();
    if (m_value.typeId() == QMetaType::QByteArray)
        return m_value.toByteArray();
    return m_value.toString().toUtf8();
}

// ----------------------------------------------------------------- filter

struct TFilterNode
{
    enum Kind { And, Or, Not, Compare } kind = Compare;
    // And, Or: every condition of a chain; Not: the one negated. A chain
    // is one level, so only nesting makes the tree deep.
    std::vector<std::shared_ptr<TFilterNode>> parts;
    // Compare: operands are a column index or a literal
    QString op;
    // A column of -1 means that the operand is the literal beside it. A literal null is -1 with a
    // null value.
    int leftColumn = -1, rightColumn = -1;
    QVariant leftValue, rightValue;
};

namespace {

// Deeper nesting (parentheses, "not") is refused: parsing, evaluating and
// freeing the tree recurse once per level.
constexpr int kMaxFilterDepth = 256;

// A recursive descent parser with one method per binding strength: "or" binds loosest, then "and",
// then "not", then a comparison. "A = 1 or B = 2 and not C = 3" becomes Or(A = 1, And(B = 2, Not(C
// = 3))). Field names turn into column indexes during parsing, so a tree fits only the columns of
// the packet it was parsed against.
class TFilterParser
{
public:
    TFilterParser(const QString &text, const TClientDataSet &ds) : m_text(text), m_ds(ds) {}

    std::shared_ptr<TFilterNode> Parse()
    {
        auto node = parseOr();
        skipBlanks();
        // Text left after a complete condition, such as a surplus ")", makes the whole filter
        // invalid.
        if (m_pos < m_text.size())
            error();
        return node;
    }

private:
    [[noreturn]] void error() const
    {
        FailDataSet(QStringLiteral("Invalid filter: %1").arg(m_text.left(200)));
    }

    static std::shared_ptr<TFilterNode> node(TFilterNode::Kind kind, std::shared_ptr<TFilterNode> first)
    {
        auto n = std::make_shared<TFilterNode>();
        n->kind = kind;
        n->parts.push_back(std::move(first));
        return n;
    }

    // Parentheses and "not" recurse in the parser itself.
    struct TNest
    {
        // Counts the levels open at the moment, since the destructor takes each one back. "(A = 1)
        // and (B = 2)" never gets past level 1.
        explicit TNest(int &level) : m_level(level)
        {
            if (++m_level > kMaxFilterDepth)
                FailDataSet(QStringLiteral("The filter nests deeper than %1 levels.").arg(kMaxFilterDepth));
        }
        ~TNest() { --m_level; }
        int &m_level;
    };

    void skipBlanks()
    {
        while (m_pos < m_text.size() && m_text.at(m_pos).isSpace())
            ++m_pos;
    }

    // A keyword at the current position, followed by a non-name character.
    bool keyword(const char *word)
    {
        skipBlanks();
        const QLatin1String w(word);
        if (m_text.mid(m_pos, w.size()).compare(w, Qt::CaseInsensitive) != 0)
            return false;
        // Without this test a field called "Order" would be read as the keyword "or". On a
        // mismatch only blanks have been skipped, so the caller can try something else at the same
        // place.
        const int after = m_pos + int(w.size());
        if (after < m_text.size() && (m_text.at(after).isLetterOrNumber() || m_text.at(after) == '_'))
            return false;
        m_pos = after;
        return true;
    }

    // A single condition is returned as it is; an Or node appears only once an "or" follows.
    // Further conditions join the same node, so a long chain adds no depth.
    std::shared_ptr<TFilterNode> parseOr()
    {
        auto first = parseAnd();
        if (!keyword("or"))
            return first;
        auto n = node(TFilterNode::Or, std::move(first));
        do
            n->parts.push_back(parseAnd());
        while (keyword("or"));
        return n;
    }

    std::shared_ptr<TFilterNode> parseAnd()
    {
        auto first = parseNot();
        if (!keyword("and"))
            return first;
        auto n = node(TFilterNode::And, std::move(first));
        do
            n->parts.push_back(parseNot());
        while (keyword("and"));
        return n;
    }

    // "not" applies to the next comparison or parenthesis only, so "not A = 1 and B = 2" negates
    // just the first part. A field that is itself called "not" has to be written in square
    // brackets.
    std::shared_ptr<TFilterNode> parseNot()
    {
        if (keyword("not")) {
            TNest nest(m_nesting);
            return node(TFilterNode::Not, parseNot());
        }
        skipBlanks();
        if (m_pos < m_text.size() && m_text.at(m_pos) == '(') {
            TNest nest(m_nesting);
            ++m_pos;
            auto node = parseOr();
            skipBlanks();
            if (m_pos >= m_text.size() || m_text.at(m_pos) != ')')
                error();
            ++m_pos;
            return node;
        }
        return parseCompare();
    }

    // One operand: a column index (>= 0) or a literal.
    void operand(int &column, QVariant &value)
    {
        skipBlanks();
        if (m_pos >= m_text.size())
            error();
        const QChar c = m_text.at(m_pos);
        if (c == '\'') {
            QString s;
            ++m_pos;
            for (;;) {
                if (m_pos >= m_text.size())
                    error();
                if (m_text.at(m_pos) == '\'') {
                    // Two quotes in a row stand for one quote inside the text: 'it''s' yields
                    // it's. A single quote ends the literal.
                    if (m_pos + 1 < m_text.size() && m_text.at(m_pos + 1) == '\'') {
                        s += '\'';
                        m_pos += 2;
                        continue;
                    }
                    ++m_pos;
                    break;
                }
                s += m_text.at(m_pos++);
            }
            column = -1;
            value = s;
            return;
        }
        if (c.isDigit() || c == '-' || c == '+' || c == '.') {
            // A sign is taken only at the start or right after an exponent letter, so "1E-3" is
            // one number while "5-3" stops after the 5.
            const int start = m_pos++;
            while (m_pos < m_text.size()
                   && (m_text.at(m_pos).isDigit() || m_text.at(m_pos) == '.'
                       || m_text.at(m_pos) == 'E' || m_text.at(m_pos) == 'e'
                       || ((m_text.at(m_pos) == '-' || m_text.at(m_pos) == '+')
                           && (m_text.at(m_pos - 1) == 'E' || m_text.at(m_pos - 1) == 'e'))))
                ++m_pos;
            bool ok = false;
            // The C locale makes the decimal separator a point, whatever the user's settings are.
            const double d = QLocale::c().toDouble(m_text.mid(start, m_pos - start), &ok);
            if (!ok)
                error();
            column = -1;
            value = d;
            return;
        }
        QString name;
        if (c == '[') {
            // Brackets allow names with blanks or other special characters, as in [Unit price];
            // everything up to the next "]" belongs to the name.
            const int close = m_text.indexOf(']', m_pos);
            if (close < 0)
                error();
            name = m_text.mid(m_pos + 1, close - m_pos - 1);
            m_pos = close + 1;
        } else {
            const int start = m_pos;
            while (m_pos < m_text.size() && (m_text.at(m_pos).isLetterOrNumber() || m_text.at(m_pos) == '_'))
                ++m_pos;
            name = m_text.mid(start, m_pos - start);
        }
        if (name.isEmpty())
            error();
        if (name.compare(QLatin1String("null"), Qt::CaseInsensitive) == 0) {
            column = -1;
            value = QVariant();
            return;
        }
        column = m_ds.FieldIndex(name);
        if (column < 0)
            FailDataSet(QStringLiteral("Field '%1' not found").arg(name));
    }

    std::shared_ptr<TFilterNode> parseCompare()
    {
        auto n = std::make_shared<TFilterNode>();
        operand(n->leftColumn, n->leftValue);
        skipBlanks();
        // The two-character operators must come first. Otherwise "<=" would match as "<", and the
        // "=" left over would fail as an operand.
        static const char *ops[] = {"<>", "<=", ">=", "=", "<", ">"};
        for (const char *op : ops) {
            if (m_text.mid(m_pos, int(qstrlen(op))) == QLatin1String(op)) {
                n->op = QLatin1String(op);
                m_pos += int(qstrlen(op));
                break;
            }
        }
        if (n->op.isEmpty())
            error();
        operand(n->rightColumn, n->rightValue);
        return n;
    }

    QString m_text;
    const TClientDataSet &m_ds;
    int m_pos = 0;
    int m_nesting = 0;
};

// A null on either side makes every operator false, even "<>", so "X = null" finds no row, whereas
// "not X = 1" does accept rows where X is null. Two texts compare by character code with letter
// case; otherwise both sides must convert to numbers.
bool CompareValues(const QVariant &a, const QVariant &b, const QString &op)
{
    if (a.isNull() || b.isNull())
        return false;
    int cmp = 0;
    double x = 0, y = 0;
    const bool aText = a.typeId() == QMetaType::QString;
    const bool bText = b.typeId() == QMetaType::QString;
    if (aText && bText) {
        const QString s = a.toString(), t = b.toString();
        cmp = s < t ? -1 : (s == t ? 0 : 1);
    } else if (ToNumber(a, x) && ToNumber(b, y)) {
        cmp = x < y ? -1 : (x == y ? 0 : 1);
    } else {
        return false;   // a text that is no number against a number
    }
    if (op == QLatin1String("="))
        return cmp == 0;
    if (op == QLatin1String("<>"))
        return cmp != 0;
    if (op == QLatin1String("<"))
        return cmp < 0;
    if (op == QLatin1String(">"))
        return cmp > 0;
    if (op == QLatin1String("<="))
        return cmp <= 0;
    return cmp >= 0;
}

} // namespace

// ---------------------------------------------------------------- dataset

TClientDataSet::TClientDataSet() = default;
TClientDataSet::~TClientDataSet() = default;

void TClientDataSet::SetData(const TDataPacket &packet)
{
    Close();
    if (packet.IsEmpty()) {
        m_packet.Clear();
        FailDataSet(QStringLiteral("Missing data provider or data packet"));
    }
    // The packet is stored before Open, because the filter is parsed against its columns. If the
    // filter names a column that the new packet lacks, Open throws and the dataset stays closed
    // but keeps the packet.
    m_packet = packet;
    Open();
}

void TClientDataSet::Open()
{
    if (m_active)
        return;
    if (m_packet.IsEmpty())
        FailDataSet(QStringLiteral("Missing data provider or data packet"));
    // Must be set before rebuildView, because First reports the end of data on an inactive
    // dataset. A filter that fails to parse takes it back.
    m_active = true;
    m_filterTree.reset();
    if (m_filtered && !m_filter.trimmed().isEmpty()) {
        try {
            m_filterTree = TFilterParser(m_filter, *this).Parse();
        } catch (...) {
            m_active = false;
            throw;
        }
    }
    rebuildView();
}

// The filter text and the Filtered switch survive, so the next Open applies them again.
void TClientDataSet::Close()
{
    m_active = false;
    m_view.clear();
    m_filterTree.reset();
    m_pos = 0;
    m_bof = m_eof = true;
}

void TClientDataSet::Clear()
{
    Close();
    m_packet.Clear();
}

void TClientDataSet::SetFilter(const QString &filter)
{
    if (filter == m_filter)
        return;
    const QString old = m_filter;
    m_filter = filter;
    // While closed or unfiltered, the text is merely stored, and a mistake in it shows only when
    // the filter comes into use.
    if (m_active && m_filtered) {
        std::shared_ptr<TFilterNode> tree;
        if (!filter.trimmed().isEmpty()) {
            try {
                // Parsed into a local tree first: when this throws, the old text is put back, and
                // the old tree, visible rows and cursor were never touched.
                tree = TFilterParser(filter, *this).Parse();
            } catch (...) {
                m_filter = old;
                throw;
            }
        }
        m_filterTree = tree;
        rebuildView();
    }
}

void TClientDataSet::SetFiltered(bool on)
{
    if (on == m_filtered)
        return;
    if (m_active) {
        std::shared_ptr<TFilterNode> tree;
        // Parsing comes before m_filtered changes, so a bad filter text leaves the switch off and
        // the view as it was. Switching off leaves the tree empty, which lets every row through.
        if (on && !m_filter.trimmed().isEmpty())
            tree = TFilterParser(m_filter, *this).Parse();
        m_filterTree = tree;
    }
    m_filtered = on;
    if (m_active)
        rebuildView();
}

// A row may hold fewer values than there are columns; the missing ones read as null. The static
// null gives the returned reference something lasting to refer to.
const QVariant &TClientDataSet::cell(int row, int column) const
{
    static const QVariant null;
    const auto &r = m_packet.Rows.at(row);
    return column < r.size() ? r.at(column) : null;
}

bool TClientDataSet::rowAccepted(int row) const
{
    // Walks the tree for one row. And stops at the first part that fails, Or at the first that
    // holds, and a Compare node fetches its operands from the row or from its literals.
    std::function<bool(const TFilterNode &)> eval = [&](const TFilterNode &n) -> bool {
        switch (n.kind) {
        case TFilterNode::And:
            return std::all_of(n.parts.begin(), n.parts.end(), [&](const auto &p) { return eval(*p); });
        case TFilterNode::Or:
            return std::any_of(n.parts.begin(), n.parts.end(), [&](const auto &p) { return eval(*p); });
        case TFilterNode::Not:
            return !eval(*n.parts.front());
        case TFilterNode::Compare:
            break;
        }
        const QVariant &a = n.leftColumn >= 0 ? cell(row, n.leftColumn) : n.leftValue;
        const QVariant &b = n.rightColumn >= 0 ? cell(row, n.rightColumn) : n.rightValue;
        return CompareValues(a, b, n.op);
    };
    return !m_filterTree || eval(*m_filterTree);
}

void TClientDataSet::rebuildView()
{
    m_view.clear();
    for (int r = 0; r < m_packet.Rows.size(); ++r) {
        if (rowAccepted(r))
            m_view.append(r);
    }
    // The old position may lie beyond the end of the new list, so the cursor starts over.
    First();
}

// Bof is true at once on the first row, while Eof is true only if there is no row to show.
void TClientDataSet::First()
{
    m_pos = 0;
    m_bof = true;
    m_eof = !m_active || m_view.isEmpty();
}

// Eof is true at once although the last row is current and can be read, so a backward loop has to
// test Bof.
void TClientDataSet::Last()
{
    m_pos = m_view.isEmpty() ? 0 : int(m_view.size()) - 1;
    m_eof = true;
    m_bof = !m_active || m_view.isEmpty();
}

// Eof turns true only on the step past the last row, and m_pos stays on that row. With two rows
// the first Next moves to index 1 with Eof false, and the second leaves the index and sets Eof. A
// loop of First, test Eof, Next thus sees each visible row once.
void TClientDataSet::Next()
{
    if (!m_active || m_view.isEmpty()) {
        m_eof = true;
        return;
    }
    m_bof = false;
    if (m_pos + 1 < m_view.size())
        ++m_pos;
    else
        m_eof = true;
}

// The mirror of Next: Bof turns true only when a step is tried from the first row, which stays
// current.
void TClientDataSet::Prior()
{
    if (!m_active || m_view.isEmpty()) {
        m_bof = true;
        return;
    }
    m_eof = false;
    if (m_pos > 0)
        --m_pos;
    else
        m_bof = true;
}

bool TClientDataSet::Eof() const
{
    return !m_active || m_eof;
}

bool TClientDataSet::Bof() const
{
    return !m_active || m_bof;
}

int TClientDataSet::RecordCount() const
{
    return m_active ? int(m_view.size()) : 0;
}

int TClientDataSet::RecNo() const
{
    return m_active && !m_view.isEmpty() ? m_pos + 1 : 0;
}

bool TClientDataSet::Locate(const QString &field, const QVariant &value)
{
    // The name is checked before the open state, so an unknown field throws even on a closed
    // dataset.
    const int column = FieldIndex(field);
    if (column < 0)
        FailDataSet(QStringLiteral("Field '%1' not found").arg(field));
    if (!m_active)
        return false;
    for (int i = 0; i < m_view.size(); ++i) {
        // A null value is never found, because comparing with null is false.
        if (CompareValues(cell(m_view.at(i), column), value, QStringLiteral("="))) {
            m_pos = i;
            // Both flags are cleared even when the match is the first or last row; they come back
            // only through a later cursor move.
            m_bof = m_eof = false;
            return true;
        }
    }
    return false;
}

int TClientDataSet::FieldCount() const
{
    return int(m_packet.Fields.size());
}

QStringList TClientDataSet::FieldNames() const
{
    QStringList names;
    for (const auto &f : m_packet.Fields)
        names << f.Name;
    return names;
}

// With duplicate names the leftmost column wins. The packet's columns are enough for this, so it
// also works while the dataset is closed.
int TClientDataSet::FieldIndex(const QString &name) const
{
    for (int i = 0; i < m_packet.Fields.size(); ++i) {
        if (m_packet.Fields.at(i).Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool TClientDataSet::FindField(const QString &name) const
{
    return FieldIndex(name) >= 0;
}

TField TClientDataSet::Fields(int index) const
{
    if (!m_active)
        FailDataSet(QStringLiteral("Cannot perform this operation on a closed dataset"));
    if (index < 0 || index >= m_packet.Fields.size())
        FailDataSet(QStringLiteral("Field index out of range"));
    const auto &f = m_packet.Fields.at(index);
    // Without a visible row the field still carries its name and type, with a null value. After
    // Next has run past the end, m_pos is still valid and the last row is read.
    if (m_view.isEmpty())
        return TField(f.Name, f.Type, QVariant());
    return TField(f.Name, f.Type, cell(m_view.at(m_pos), index));
}

TField TClientDataSet::FieldByName(const QString &name) const
{
    // An unknown name is reported before a closed dataset is, as Fields makes that second check.
    const int i = FieldIndex(name);
    if (i < 0)
        FailDataSet(QStringLiteral("Field '%1' not found").arg(name));
    return Fields(i);
}

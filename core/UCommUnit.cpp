/*
 * Keeps the program-wide selection context and turns circuit codes, query texts, model templates
 * and numbers into the forms the screens need. The codes drive the speed-controller routines:
 * GetSpeedControlSides picks the sides, and SpeedControllerFilters then builds one SQL fragment
 * for each of those sides with the help of TypeControlFilter. The SQL helpers work on plain text
 * without parsing it, so they depend on keywords being found in the expected order. Message box,
 * busy cursor and input guard go through function pointers that SetWidgetUi installs, with
 * fallbacks while these are null. The globals and hooks have no locking.
 */
#include "UCommUnit.h"
#include "UCommonFunUnit.h"
#include "UIniFile.h"
#include "UNumberText.h"

#include <cmath>

int CurAreaProduct = 0;
QString CurAreaConnectionType;
QString CurLanguage;
QString CurDefaultLanguage;
QString CylinderModelTemplate;
QString CylinderMountingText;
QString CylinderSeriesText;
QString SpconLBaseSql;
QString SpconRBaseSql;
QString DriveBaseSql;
QString SpeedControllerLSql;
QString SpeedControllerRSql;
QString QuickExhaustSql;
bool FocusAllowed = true;
std::uint8_t OperateMode = 0;
TOperateType OperateType = otSelect;
QString &CurConnectionType = CurAreaConnectionType;
QString &BracketCode = CylinderMountingText;
std::uint8_t &ScreenMode = OperateMode;
QString &CylinderSeriesCode = CylinderSeriesText;

// ------------------------------------------------------------ TCircuitPara

bool TCircuitPara::ValveSlot(int number, int &row, int &column)
{
    if (number >= 1 && number <= 20) {
        // Column 3 is missing from this table because it is reserved for V21 to V24. V07 gives row
        // (7 - 1) / 5 = 1 and 7 mod 5 = 2, so column 1; V20 gives row 3 and remainder 0, so column
        // 5. Subtracting 1 before the division keeps multiples of 5 in the row of the four numbers
        // before them.
        static constexpr int columnOf[5] = {5, 0, 1, 2, 4}; // by number mod 5
        row = (number - 1) / 5;
        column = columnOf[number % 5];
        return true;
    }
    if (number >= 21 && number <= 24) {
        row = number - 21;
        column = 3;
        return true;
    }
    return false;
}

void TCircuitPara::Clear()
{
    *this = TCircuitPara();
}

namespace {
// Finds the first unused entry, or null when the array is full. Loaded shares its storage with
// Used, so a screen that clears Used also clears Loaded; the test on CodeNumber keeps such an
// entry from being taken as free.
template <class Entry, std::size_t N>
Entry *NextFree(std::array<Entry, N> &entries)
{
    for (Entry &e : entries) {
        if (!e.Loaded && e.CodeNumber.isEmpty())
            return &e;
    }
    return nullptr;
}
} // namespace

bool TCircuitPara::AddCode(const QString &code, const QString &name1, const QString &name2,
                           const QString &name3)
{
    if (code.isEmpty())
        return false;
    const QString codeNumber = code.left(255);
    // Fills an entry of either record type. A null pointer means the kind is full and is refused
    // before anything is written. The test for Name3 happens at compile time, which lets the same
    // lambda serve TCirValve, a type without that field.
    auto fill = [&](auto *e) {
        if (!e)
            return false;
        e->CodeNumber = codeNumber;
        e->Loaded = true;
        e->Name1 = name1;
        e->Name2 = name2;
        if constexpr (requires { e->Name3; })
            e->Name3 = name3;
        return true;
    };
    switch (code.at(0).unicode()) {
    case 'C':
        return fill(NextFree(Cylinders));
    case 'S':
        return fill(NextFree(SpeedControllers));
    case 'K':
        return fill(NextFree(QuickExhausts));
    case 'R':
        return fill(NextFree(Regulators));
    case 'V': {
        // Just the two characters after the "V" choose the slot, while the entry keeps the code as
        // passed. The slot is fixed by the number, so a repeated valve code overwrites its entry,
        // whereas a repeated code of another kind takes a further free entry.
        const QString digits = code.mid(1, 2);
        if (digits.size() != 2 || !digits.at(0).isDigit() || !digits.at(1).isDigit())
            return false;
        int row = 0, column = 0;
        if (!ValveSlot(digits.toInt(), row, column))
            return false;
        return fill(&Valves[row][column]);
    }
    default:
        return false;
    }
}

// ---------------------------------------------------------------- routines

void GetRegionField(QString &field)
{
    // CurAreaProduct is read on each call, so a change of region takes effect from the next call.
    GetRegionField(CurAreaProduct, field);
}

QString GetRegionField()
{
    QString field;
    GetRegionField(field);
    return field;
}

// The order of the tests is the priority: S01 overrules everything, then the cylinder code
// decides, and the quick-exhaust code counts only for other cylinders. C01 with K02 therefore
// gives 2, not 1. Codes that match no test, empty ones included, give 3.
int GetSpeedControlSides(const QString &cylinder, const QString &quick, const QString &speedCon)
{
    if (speedCon == QLatin1String("S01"))
        return 0;
    if (cylinder == QLatin1String("C01"))
        return 2;
    if (cylinder == QLatin1String("C02"))
        return 1;
    if (quick == QLatin1String("K03") || quick == QLatin1String("K05"))
        return 2;
    if (quick == QLatin1String("K02") || quick == QLatin1String("K04"))
        return 1;
    return 3;
}

QString TextBeforeDash(const QString &text)
{
    const int dash = text.indexOf('-');
    return dash < 0 ? text : text.left(dash);
}

namespace {

// Index of the keyword in text as a whole word (not inside a name), or -1.
int FindKeyword(const QString &text, const QString &word, int from = 0)
{
    // Digits and the underscore count as part of a name, so the "AND" inside "BRAND_ID" is not
    // taken for the keyword.
    auto isNameChar = [](QChar c) { return c.isLetterOrNumber() || c == '_'; };
    for (int i = text.indexOf(word, from); i >= 0; i = text.indexOf(word, i + 1)) {
        const bool startOk = i == 0 || !isNameChar(text.at(i - 1));
        const int end = i + word.size();
        const bool endOk = end >= text.size() || !isNameChar(text.at(end));
        if (startOk && endOk)
            return i;
    }
    return -1;
}

// Every comma directly between two digits becomes a point; the characters
// around a comma are those of the text still to walk, so a comma at its very
// start or end counts as not between digits.
QString RepairDecimalCommas(QString rest, QString result = QString())
{
    auto isDigit = [](QChar c) { return c >= '0' && c <= '9'; };
    for (int p = rest.indexOf(','); p >= 0; p = rest.indexOf(',')) {
        // Each step removes the text up to and including the comma, but the digit after it stays
        // in rest and can serve as the left neighbour of the next comma: "1,2,3" becomes "1.2.3".
        // A comma followed by a space, as in "1, 2", is kept.
        const bool between = p > 0 && p + 1 < rest.size() && isDigit(rest.at(p - 1)) && isDigit(rest.at(p + 1));
        if (between)
            result += rest.left(p) + '.';
        else
            result += rest.left(p + 1);
        rest.remove(0, p + 1);
    }
    return result + rest;
}

} // namespace

QString RemoveSqlCondition(const QString &sql, const QString &field)
{
    const QString upper = sql.toUpper();
    const int where = upper.indexOf(QLatin1String("WHERE"));
    if (where < 0 || field.isEmpty())
        return sql;
    const QString head = upper.left(where + 5);
    const QString tail = upper.mid(where + 5);
    const int f = tail.indexOf(field);
    if (f < 0)
        return sql;
    const QString before = tail.left(f);
    const QString after = tail.mid(f + field.size());
    // With a condition following, the AND after the removed one goes and the AND before it stays
    // as the joint. Removing "B" from "WHERE A=1 AND B=2 AND C=3" leaves "A=1 AND " in front and "
    // C=3" behind.
    const int andPos = FindKeyword(after, QStringLiteral("AND"));
    if (andPos >= 0)
        return head + before + after.mid(andPos + 3);

    // The last (or only) condition: drop it with the AND before it, or with
    // the WHERE when nothing else is left; an order or group clause stays.
    int end = after.size();
    for (const QString &clause : {QStringLiteral("ORDER"), QStringLiteral("GROUP")}) {
        const int c = FindKeyword(after, clause);
        if (c >= 0 && c < end)
            end = c;
    }
    const QString rest = after.mid(end).trimmed();
    QString kept = before.trimmed();
    // The keyword search starts three characters before the end, hence the size test first. It
    // also demands a whole word, so a condition ending in a name such as "BRAND" is not cut. For
    // "WHERE A=1 AND B=2 ORDER BY X" and field "B", kept shrinks from "A=1 AND" to "A=1" and the
    // ORDER clause is appended again below.
    if (kept.size() >= 3 && FindKeyword(kept, QStringLiteral("AND"), kept.size() - 3) == kept.size() - 3)
        kept = kept.left(kept.size() - 3).trimmed();
    QString result = kept.isEmpty() ? upper.left(where).trimmed() : head + ' ' + kept;
    if (!rest.isEmpty())
        result += ' ' + rest;
    return result;
}

QString FillModelTemplate(const QString &modelTemplate, const QString &mounting, const QString &stroke)
{
    QString result = modelTemplate;
    const int shiji = result.indexOf(QLatin1String("[SHIJI]"));
    QString designation = TextBeforeDash(mounting);
    // This comparison needs the dash part already removed: "TT-20" becomes "TT", then "T", and
    // goes into the template as "T[]". A mounting that is itself "[]" gets no second pair.
    if (designation == QLatin1String("TT"))
        designation = QStringLiteral("T");
    if (shiji >= 0) {
        if (designation != QLatin1String("[]"))
            designation += QStringLiteral("[]");
        result.replace(shiji, 7, designation);
    }
    QString strokeText = stroke;
    double value = 0;
    // Infinite and not-a-number values keep their original text. Adding 0.0 turns a negative zero
    // into a plain one, so "-0.4" gives "0" instead of "-0".
    if (stroke != QLatin1String("[]") && TryStrToFloat(stroke, value) && std::isfinite(value))
        strokeText = QString::number(RoundHalfEven(value) + 0.0, 'f', 0);
    // Searched only now, because filling in the mounting text can move this placeholder. The 8
    // below is the length of "[STROKE]", and just the first occurrence is filled.
    const int pos = result.indexOf(QLatin1String("[STROKE]"));
    if (pos >= 0)
        result.replace(pos, 8, strokeText);
    return result;
}

void FillModelTemplate(const QString &modelTemplate, const QString &mounting, const QString &stroke,
                       QString &result)
{
    result = FillModelTemplate(modelTemplate, mounting, stroke);
}

QString FixSqlDecimals(const QString &text)
{
    const QString upper = text.toUpper();
    if (DecimalSeparator() == '.')
        return upper;
    return RepairDecimalCommas(upper);
}

QString FixWhereDecimals(const QString &sql)
{
    // Found in the text itself: upper-casing can change its length ("ß").
    const int where = int(sql.indexOf(QLatin1String("WHERE"), 0, Qt::CaseInsensitive));
    if (where < 0)
        return sql;
    // Only the part from WHERE on is repaired, which protects the commas of the column list:
    // "select a,b from T where X=1,5" becomes "SELECT A,B FROM T where X=1.5". Unlike
    // FixSqlDecimals, this does not depend on the decimal separator in use.
    return RepairDecimalCommas(sql.mid(where), sql.left(where).toUpper());
}

void FixDataSetDecimals(QString &commandText)
{
    commandText = FixWhereDecimals(commandText);
}

QString TypeControlFilter(const TCircuitStructure &circuit, int mode)
{
    static const QString both = QStringLiteral("TYPE_CONTROL = 2");
    static const QString or01[2] = {QStringLiteral("(TYPE_CONTROL = 0 OR TYPE_CONTROL = 2)"),
                                    QStringLiteral("(TYPE_CONTROL = 1 OR TYPE_CONTROL = 2)")};
    static const QString or3 = QStringLiteral("(TYPE_CONTROL = 2 OR TYPE_CONTROL = 3)");
    const QString &code = circuit.SpeedConCode;
    // After this test mode can only be 0 or 2, which is what the two-way choices below rely on.
    // S02 and S03 mirror each other: what one selects for mode 0 the other selects for mode 2.
    if (mode == 1 || mode < 0 || mode > 2)
        return both;
    if (code == QLatin1String("S02"))
        return mode == 0 ? or01[1] : or01[0];
    if (code == QLatin1String("S03"))
        return mode == 0 ? or01[0] : or01[1];
    if (code == QLatin1String("S04"))
        return or3;
    return both;
}

void SpeedControllerFilters(const TCircuitStructure &circuit, int rightMode, int leftMode, bool push,
                            QString &rightFilter, QString &leftFilter)
{
    Q_UNUSED(push);
    auto position = [](int mode) {
        switch (mode) {
        case 0:
        case 2: return QStringLiteral("(POSITION_NUM = 2 OR POSITION_NUM = 3)");
        case 1: return QStringLiteral("(POSITION_NUM = 1 OR POSITION_NUM = 3)");
        default: return QStringLiteral("POSITION_NUM = 3");
        }
    };
    // Cleared first so that a side without a speed controller does not keep the caller's earlier
    // fragment.
    rightFilter.clear();
    leftFilter.clear();
    // For C02 with S02 and left mode 0, sides is 1: the left filter becomes "(TYPE_CONTROL = 1 OR
    // TYPE_CONTROL = 2) and (POSITION_NUM = 2 OR POSITION_NUM = 3)" and the right one stays empty.
    const int sides = GetSpeedControlSides(circuit.CylinderCode, circuit.QuickCode, circuit.SpeedConCode);
    if (sides == 1 || sides == 3)
        leftFilter = TypeControlFilter(circuit, leftMode) + QStringLiteral(" and ") + position(leftMode);
    if (sides == 2 || sides == 3)
        rightFilter = TypeControlFilter(circuit, rightMode) + QStringLiteral(" and ") + position(rightMode);
}

QString SplitAtSeparator(const QString &text, int mode, const QString &separator)
{
    // An empty separator has to count as not found, since indexOf would report it at position 0
    // and mode 1 would then lose the whole text.
    const int p = separator.isEmpty() ? -1 : text.indexOf(separator);
    if (mode == 1)
        return p < 0 ? text : text.left(p);
    if (mode == 2)
        return p < 0 ? QString() : text.mid(p + separator.size());
    return QString();
}

bool SaveStringArray(const QString &fileName, const TStringArray &lines)
{
    QString text;
    for (const QString &line : lines)
        text += line + QStringLiteral("\r\n");
    return SaveTextFileAtomic(fileName, text);
}

QString ListField(const QString &text, const QString &separator, int n)
{
    if (n < 1)
        return QString();
    const QString t = text.trimmed();
    if (separator.isEmpty())
        return n == 1 ? t : QString();
    // The added separator gives the last field an end like the others. "a;b" is searched as
    // "a;b;": field 2 is "b", and field 3 finds no further separator and comes back empty.
    const QString s = t + separator;
    int start = 0;
    for (int field = 1;; ++field) {
        const int end = s.indexOf(separator, start);
        if (end < 0)
            return QString();
        if (field == n)
            return s.mid(start, end - start);
        start = end + separator.size();
    }
}

// ------------------------------------------------------------- message box

namespace {
TMessageDlgHook g_messageDlgHook;
TWidgetUi g_widgetUi;  // constant-initialised: safe before any constructor
}

void SetMessageDlgHook(TMessageDlgHook hook)
{
    g_messageDlgHook = std::move(hook);
}

int LocalizedMessageDlg(const QString &msg, const QString &caption, TMsgDlgType type,
                        TMsgDlgButtons buttons, const QString &buttonCaptions)
{
    // The hook takes precedence over the widgets, and it is not given the button captions.
    if (g_messageDlgHook)
        return g_messageDlgHook(msg, caption, type, buttons);
    if (!g_widgetUi.MessageDlg)
        return mrCancel;  // no widgets to show it with
    return g_widgetUi.MessageDlg(msg, caption, type, buttons, buttonCaptions);
}

void SetBusyCursor(bool on)
{
    if (g_widgetUi.BusyCursor)
        g_widgetUi.BusyCursor(on);
}

void SetWidgetUi(const TWidgetUi &ui)
{
    // Replaces the whole set, so a pointer left null in ui switches that service off.
    g_widgetUi = ui;
}

std::shared_ptr<void> BeginInputGuard()
{
    // The guard lasts until the last copy of the returned pointer is released, so the caller must
    // hold it for the length of the wait.
    return g_widgetUi.InputGuard ? g_widgetUi.InputGuard() : nullptr;
}

int LanguageToLcid(const QString &language)
{
    static const std::pair<const char *, int> table[] = {
        {"Japanese", 1041}, {"Chinese", 2052}, {"Korean", 1042},     {"English", 1033},
        {"Spanish", 1034},  {"French", 1036},  {"German", 1031},     {"Italian", 1040},
        {"Portuguese", 2070}, {"Russia", 1049},
    };
    for (const auto &[name, lcid] : table) {
        // The comparison is exact and case-sensitive: "english" gives 0.
        if (language == QLatin1String(name))
            return lcid;
    }
    return 0;
}

namespace {
// The rounded text of FormatFloatOrExp, or an empty text when it reads back as 0.
QString RoundedOrEmpty(int n, double value)
{
    // One "#" for each allowed decimal, so n = 3 gives "0.###". The first pass uses one more,
    // which means that 0.12496 with n = 2 is rounded from 0.125. A text that cannot be read back
    // falls back to the unrounded value.
    const QString mask = QStringLiteral("0.#") + QString(std::max(0, n - 1), '#');
    double once = 0;
    if (!TryStrToFloat(FormatFloat(mask + '#', value), once))
        once = value;
    const QString text = FormatFloat(mask, once);
    double back = 0;
    // For n = 2 the value 0.0004 comes out as zero, and the empty result tells the callers to use
    // their substitute text.
    if (TryStrToFloat(text, back) && back == 0)
        return QString();
    return text;
}
} // namespace

QString FormatFloatOrExp(int n, double value)
{
    if (n == 0 || value == 0)
        return FloatToStr(value);
    const QString text = RoundedOrEmpty(n, value);
    return text.isEmpty() ? FormatFloat(QStringLiteral("0.00E+"), value) : text;
}

QString FormatFloatOrDash(int n, double value)
{
    // A true zero must leave here; further down it would read back as 0 and be shown as "-".
    if (n == 0 || value == 0)
        return FloatToStr(value);
    const QString text = RoundedOrEmpty(n, value);
    return text.isEmpty() ? QStringLiteral("-") : text;
}

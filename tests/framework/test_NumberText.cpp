/*
 * Checks number formatting, rounding and reading against tables of expected results, then the byte
 * layout of packed records and their texts. The number texts depend on a decimal separator that
 * the functions share, so the tests set it first, mostly through a SeparatorGuard, and several
 * repeat their cases with point and comma. The record tests write fields, look at the raw bytes
 * and read them back.
 */
#include <cmath>
#include "UNumberText.h"
#include "UPackedRecord.h"
#include "FrameworkTestSupport.h"
#include "TestSupport.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <utility>

TEST(NumberText, FixedFormTable)
{
    SeparatorGuard g('.');
    // The precision first limits the significant digits, then digits sets the decimals: 1234.5678
    // with 4 and 2 becomes 1235, written 1235.00. When the whole part outgrows the precision an
    // exponent appears: 9999.5 rounds to 10000 and gives 1E4. Ties go away from zero in decimal,
    // so 1.005 gives 1.01 although its binary value lies just below. A negative that rounds to
    // zero loses its sign.
    const struct { double v; int precision, digits; const char *text; } cases[] = {
        {12.5, 8, 2, "12.50"},     {2.5, 15, 0, "3"},        {-2.5, 15, 0, "-3"},
        {0.125, 15, 2, "0.13"},    {1.005, 15, 2, "1.01"},   {12.3456, 4, 2, "12.35"},
        {1234.5678, 4, 2, "1235.00"}, {9999.5, 4, 2, "1E4"}, {12345, 4, 2, "1.235E4"},
        {0, 8, 2, "0.00"},         {-0.001, 8, 2, "0.00"},   {0.005, 8, 2, "0.01"},
        {0.05, 8, 0, "0"},         {0.5, 8, 0, "1"},         {100, 8, 0, "100"},
        {0.000123, 8, 3, "0.000"}, {1e-7, 15, 8, "0.00000010"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FloatToStrF(c.v, ffFixed, c.precision, c.digits), QString(c.text))
            << c.v << " " << c.precision << "/" << c.digits;
    SetDecimalSeparator(',');
    EXPECT_EQ(FloatToStrF(12.5, ffFixed, 8, 2), "12,50");
}

TEST(NumberText, GeneralFormWithPrecision)
{
    SeparatorGuard g('.');
    EXPECT_EQ(FloatToStrF(123.456, ffGeneral, 4, 0), "123.5");
    EXPECT_EQ(FloatToStrF(0.00001234, ffGeneral, 4, 0), "1.234E-5");
    // In the general form the last argument is the least number of exponent digits, not of
    // decimals.
    EXPECT_EQ(FloatToStrF(0.00001234, ffGeneral, 4, 2), "1.234E-05");
    EXPECT_EQ(FloatToStrF(2.0, ffGeneral, 4, 0), "2");
    // Rounding to four digits makes 100000, too long for the precision, hence the exponent.
    EXPECT_EQ(FloatToStrF(99999, ffGeneral, 4, 0), "1E5");
    // The 15-digit general form is FloatToStr.
    for (double v : {0.1, 1.0 / 3.0, 1e15, 1.5e-7, -42.25})
        EXPECT_EQ(FloatToStrF(v, ffGeneral, 15, 0), FloatToStr(v));
}

TEST(NumberText, ExactFormReadsBackEveryValue)
{
    for (QChar sep : {QChar('.'), QChar(',')}) {
        SeparatorGuard g(sep);
        // Thirds and sevenths need more than 15 digits to read back exactly; 5e-324 and
        // 1.7976931348623157e308 are the smallest and largest positive doubles.
        for (double v : {0.1, 1.0 / 3.0, 2.0 / 3.0 * 1e-7, 1e15 / 7, -42.25, 5e-324, 1.7976931348623157e308, 0.0}) {
            const QString text = FloatToStrExact(v);
            double back = 0;
            ASSERT_TRUE(TryStrToFloat(text, back)) << text.toStdString();
            EXPECT_EQ(back, v) << text.toStdString();
            EXPECT_FALSE(text.contains('+'));
        }
        // Values that 15 digits hold keep the general form.
        EXPECT_EQ(FloatToStrExact(2.5), sep == ',' ? "2,5" : "2.5");
        EXPECT_EQ(FloatToStrExact(1e-5), "1E-5");
        EXPECT_EQ(FloatToStrExact(0.1), FloatToStr(0.1));
        EXPECT_EQ(FloatToStrExact(std::nan("")), "NAN");
    }
}

TEST(NumberText, FormatMaskTable)
{
    SeparatorGuard g('.');
    // A 0 in the mask forces a digit and a # shows one only where needed, so 0.5 with #.## gives
    // .5 without a leading zero. E+ writes the exponent's sign even when it is positive, while E-
    // writes only a minus; zeros after it set the least exponent digits. A comma asks for groups
    // of three.
    const struct { const char *mask; double v; const char *text; } cases[] = {
        {"0.#", 0.25, "0.3"},          {"0.##", 1.005, "1.01"},      {"0.##", 2, "2"},
        {"0.###", 0.1, "0.1"},         {"0.00", 2, "2.00"},          {"0.00", -0.001, "0.00"},
        {"0.0", -1.25, "-1.3"},        {"0.#", -0.04, "0"},          {"00", 5, "05"},
        {"#.##", 0.5, ".5"},           {"0.## mm", 1.5, "1.5 mm"},   {"0", 1e20, "100000000000000000000"},
        {"0.00E+", 0.0001, "1.00E-4"}, {"0.00E+", 12345, "1.23E+4"}, {"0.00E+", 0, "0.00E+0"},
        {"0.00E+", -0.000345, "-3.45E-4"}, {"0.0E+00", 0.000123, "1.2E-04"}, {"0.0E-", 1234, "1.2E3"},
        {"#,##0.0", 1234567.89, "1,234,567.9"}, {"#,##0.0", 12.34, "12.3"}, {"#,##0", -1234, "-1,234"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FormatFloat(c.mask, c.v), QString(c.text)) << c.mask << " " << c.v;
    SetDecimalSeparator(',');
    EXPECT_EQ(FormatFloat("0.##", 12.5), "12,5");
    // The mask keeps its own point and comma whatever the separator; only the output swaps them.
    EXPECT_EQ(FormatFloat("#,##0.0", 1234567.89), "1.234.567,9");
    EXPECT_EQ(FormatFloat("0.00E+", 0.0001), "1,00E-4");
}

TEST(NumberText, RoundHalfEvenTable)
{
    // Ties go to the even neighbour, unlike the fixed text form, which turns 2.5 into 3. For -0.5
    // a negative zero passes too, as it compares equal to 0.
    const struct { double v, r; } cases[] = {
        {0.5, 0}, {1.5, 2}, {2.5, 2}, {3.5, 4}, {100.5, 100}, {101.5, 102},
        {-0.5, 0}, {-1.5, -2}, {-2.5, -2}, {2.4, 2}, {2.6, 3}, {-2.6, -3},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RoundHalfEven(c.v), c.r) << c.v;
}

// A typed text read with the separator the screen shows: the other one is
// decimal where nothing else can be meant, and a text that could be read as
// digit groups or holds two separators is no number.
TEST(NumberText, TypedTextsByTheSeparatorShown)
{
    // Marks a refusal in the table, so no case may expect a real -1.
    constexpr double no = -1;
    // A separator other than the one shown, followed by exactly three digits, could mark a digit
    // group, so 1,500 is refused while the point is shown. 0,500 is taken because no group follows
    // a lone zero, and 12,50 because a group has three digits.
    const struct { const char *text; double point, comma; } cases[] = {
        {"0.8", 0.8, 0.8},    {"0,8", 0.8, 0.8},     {"12,5", 12.5, 12.5},   {"1,5", 1.5, 1.5},
        {"1.5", 1.5, 1.5},    {"1,500", no, 1.5},    {"1.500", 1.5, no},     {"-1,500", no, -1.5},
        {"0,500", 0.5, 0.5},  {"0.500", 0.5, 0.5},   {"12,50", 12.5, 12.5},  {"1234,5", 1234.5, 1234.5},
        {"1.000,5", no, no},  {"1,000.5", no, no},   {"1..2", no, no},       {"1,,2", no, no},
        {"", no, no},         {"-", no, no},         {"abc", no, no},        {"1 500", no, no},
        {" 7 ", 7, 7},        {"1e3", 1000, 1000},   {"1,5e3", 1500, 1500},  {"nan", no, no},
    };
    for (QChar sep : {QChar('.'), QChar(',')}) {
        SeparatorGuard g(sep);
        for (const auto &c : cases) {
            const double expected = sep == '.' ? c.point : c.comma;
            // A value no case expects, to show that a refused text leaves v untouched.
            double v = -12345;
            EXPECT_EQ(TryStrToFloatTyped(c.text, v), expected != no) << c.text << " with " << sep.toLatin1();
            if (expected != no)
                EXPECT_DOUBLE_EQ(v, expected) << c.text << " with " << sep.toLatin1();
            else
                EXPECT_EQ(v, -12345) << c.text << " with " << sep.toLatin1();
        }
    }
    // Why a text is refused: digit groups that read two ways, or no number.
    const struct { const char *text; TTypedNumber point, comma; } reasons[] = {
        {"1,500", TTypedNumber::Grouped, TTypedNumber::Number},
        {"1.500", TTypedNumber::Number, TTypedNumber::Grouped},
        {"1,500,000", TTypedNumber::Grouped, TTypedNumber::Grouped},
        {"1.000,5", TTypedNumber::Grouped, TTypedNumber::Grouped},
        {"1..2", TTypedNumber::NotANumber, TTypedNumber::NotANumber},
        {"0x1p-1", TTypedNumber::NotANumber, TTypedNumber::NotANumber},
        {"inf", TTypedNumber::NotANumber, TTypedNumber::NotANumber},
        {"abc", TTypedNumber::NotANumber, TTypedNumber::NotANumber},
    };
    // 1,500,000 is Grouped under both separators, since a number cannot have two decimal commas.
    // 0x1p-1 and inf are forms that C's strtod accepts and this reader must not.
    for (QChar sep : {QChar('.'), QChar(',')}) {
        SeparatorGuard g(sep);
        for (const auto &c : reasons) {
            double v = 0;
            EXPECT_EQ(ReadTypedNumber(c.text, v), sep == '.' ? c.point : c.comma) << c.text << " with " << sep.toLatin1();
        }
    }
    // Files and queries keep their reading, but a digit group is no number.
    SeparatorGuard g('.');
    double v = 0;
    EXPECT_FALSE(TryStrToFloat("1,500", v));
    EXPECT_TRUE(TryStrToFloat("1.500", v));
    EXPECT_EQ(v, 1.5);
}

// The program's language decides the separator, whatever the system's
// locale; without one the system's locale does.
TEST(NumberText, TheLanguageDecidesTheSeparator)
{
    const std::pair<const char *, char> languages[] = {
        {"English", '.'}, {"Japanese", '.'}, {"Chinese", '.'}, {"ChineseTraditional", '.'}, {"Korean", '.'},
        {"German", ','},  {"French", ','},   {"Italian", ','}, {"Spanish", ','},            {"Portuguese", ','},
        {"Russia", ','},
    };
    ResetDecimalSeparator();
    for (const auto &[language, sep] : languages) {
        EXPECT_EQ(LanguageDecimalSeparator(language), QChar(sep)) << language;
        SetNumberLanguage(language);
        EXPECT_EQ(DecimalSeparator(), QChar(sep)) << language;
        EXPECT_EQ(FloatToStrF(12.5, ffFixed, 8, 2), QStringLiteral("12") + QChar(sep) + QStringLiteral("50")) << language;
    }
    SetNumberLanguage(QString());
    EXPECT_EQ(DecimalSeparator(), QLocale::system().decimalPoint().at(0));
}

#pragma pack(push, 1)
// Packing to one byte puts each field right after the last: Count takes bytes 0 to 3, Code a
// length byte and 10 characters up to 14, Stroke 15 to 22, Flag 23 and Name 24 to 29. Resizing a
// field moves all those behind it.
struct TSampleRecord
{
    int32_t Count;
    TShortString<10> Code;
    double Stroke;
    bool Flag;
    char Name[6];
};
#pragma pack(pop)
CRV_ASSERT_OFFSET(TSampleRecord, Code, 4);
CRV_ASSERT_OFFSET(TSampleRecord, Stroke, 15);
CRV_ASSERT_OFFSET(TSampleRecord, Flag, 23);
CRV_ASSERT_OFFSET(TSampleRecord, Name, 24);
CRV_ASSERT_SIZE(TSampleRecord, 30);

TEST(PackedRecord, FieldsRoundTripThroughBytes)
{
    TSampleRecord r{};
    r.Count = -7;
    r.Code.Set("C01");
    r.Stroke = 12.5;
    r.Flag = true;
    WriteFixedString(r.Name, sizeof r.Name, "abc");
    const QByteArray bytes = RecordToBytes(r);
    ASSERT_EQ(bytes.size(), 30);
    EXPECT_EQ(ReadLE<int32_t>(bytes, 0), -7);
    EXPECT_EQ(uint8_t(bytes.at(4)), 3);
    EXPECT_EQ(ReadShortString(bytes.constData() + 4, 10), "C01");
    EXPECT_EQ(ReadLE<double>(bytes, 15), 12.5);
    EXPECT_EQ(bytes.mid(24), QByteArray("abc\0\0\0", 6));

    QByteArray changed = bytes;
    EXPECT_TRUE(WriteLE<double>(changed, 15, 0.25));
    // Offset 25 plus 8 bytes ends at 33, beyond the 30 of the record, so the write is refused and
    // the read below gives 0.
    EXPECT_FALSE(WriteLE<double>(changed, 25, 1.0));
    EXPECT_EQ(ReadLE<double>(changed, 25), 0.0);
    TSampleRecord back{};
    ASSERT_TRUE(RecordFromBytes(changed, back));
    EXPECT_EQ(back.Count, -7);
    EXPECT_EQ(back.Code.Get(), "C01");
    // Stroke lies at the odd offset 15, so it is copied into a plain double instead of being bound
    // by reference at an unaligned address.
    EXPECT_EQ(double(back.Stroke), 0.25);
    EXPECT_EQ(ReadFixedString(back.Name, sizeof back.Name), "abc");
    EXPECT_FALSE(RecordFromBytes(changed.left(29), back));
}

TEST(PackedRecord, TextsAreCutAtCharacterBoundary)
{
    TShortString<4> s;
    // The capacity counts bytes: the second character would end at byte 6, so only the 3 bytes of
    // the first are kept.
    s.Set(QString::fromUtf8("\xe6\x97\xa5\xe6\x9c\xac")); // two 3-byte characters
    EXPECT_EQ(s.Length, 3);
    EXPECT_EQ(s.Get(), QString::fromUtf8("\xe6\x97\xa5"));
    s.Set("abcdefgh");
    EXPECT_EQ(s.Get(), "abcd");

    char field[3];
    // The a and one accented letter fill the 3 bytes exactly, so the field has no closing zero.
    WriteFixedString(field, sizeof field, QString::fromUtf8("a\xc3\xa9\xc3\xa9"));
    EXPECT_EQ(QByteArray(field, 3), QByteArray("a\xc3\xa9", 3));
    // Here the accented letter would need a fourth byte, so it is dropped whole and the last byte
    // becomes zero.
    WriteFixedString(field, sizeof field, QString::fromUtf8("ab\xc3\xa9"));
    EXPECT_EQ(QByteArray(field, 3), QByteArray("ab\0", 3));
    EXPECT_EQ(ReadFixedString(field, sizeof field), "ab");

    unsigned char raw[256] = {};
    WriteShortString(raw, 255, QString(300, 'x'));
    EXPECT_EQ(raw[0], 255);
    EXPECT_EQ(ReadShortString(raw, 255), QString(255, 'x'));
    raw[0] = 200; // a length byte beyond the capacity is capped
    // The buffer still holds 255 characters, so going by the length byte alone would return 200.
    EXPECT_EQ(ReadShortString(raw, 50).size(), 50);
}

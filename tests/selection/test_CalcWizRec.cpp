/*
 * Tests the packed wizard record: its field table, its defaults, how texts are cut, its keys in a
 * design file, its byte form and the limits of its numbers. DistinctRecord fills a record with
 * telling values, and the tests send it through an ini text, a saved design file or the byte form
 * and then compare field by field along WizRecFields. SaveAndOpen makes the whole trip through a
 * file, with the dialogs answered by DesignFileUi. MyWizRec, its two streams and the decimal
 * separator are shared state, so the tests that change them put them back.
 */
#include "SelectionTestSupport.h"
#include "UCalcWizRec.h"
#include "UDesignFile.h"
#include "UIniFile.h"
#include "UNumberText.h"

#include <QBuffer>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <algorithm>
#include <cmath>

namespace {

// Every field a distinct value: integers 1000 + index, doubles with 12
// significant digits, texts that fill their field, booleans 1.
TWizRec DistinctRecord()
{
    TWizRec rec;
    int i = 0;
    for (const TWizRecField &f : WizRecFields()) {
        // Offsets in the table count bytes from the start of the record, so the fields are written
        // through a byte pointer.
        auto *base = reinterpret_cast<unsigned char *>(&rec);
        // The count goes up before its use: an integer in first place gets 1001, not 1000.
        ++i;
        switch (f.Type) {
        case TWizFieldType::Integer:
            WriteLE<int32_t>(base, f.Offset, 1000 + i);
            break;
        case TWizFieldType::Double:
            WriteLE<double>(base, f.Offset, i + 0.123456789);
            break;
        case TWizFieldType::Boolean:
            WriteLE<uint8_t>(base, f.Offset, 1);
            break;
        case TWizFieldType::Text:
            WriteShortString(base + f.Offset, f.Capacity,
                             QStringLiteral("%1-%2").arg(QLatin1String(f.Name)).arg(i).repeated(8));
            break;
        case TWizFieldType::Reference:
            // Not 0, so that ByteFormForTheService can tell a slot sent as 0 from one that was
            // merely copied.
            WriteLE<uint32_t>(base, f.Offset, 0xABCD0000u + unsigned(i));
            break;
        }
    }
    return rec;
}

QByteArray FieldBytes(const TWizRec &rec, const TWizRecField &f)
{
    // A text takes its length byte as well, so a capacity of 50 means 51 bytes; integers and
    // references take 4.
    const std::size_t size = f.Type == TWizFieldType::Text      ? f.Capacity + 1
                             : f.Type == TWizFieldType::Double  ? 8
                             : f.Type == TWizFieldType::Boolean ? 1
                                                                : 4;
    return RecordToBytes(rec).mid(qsizetype(f.Offset), qsizetype(size));
}

// The field's value as the design file keeps it: texts up to their length byte.
QString FieldValue(const TWizRec &rec, const TWizRecField &f)
{
    return WizRecValueText(rec, f);
}

// Plays the user for the design file functions: saving and opening both get the same file name,
// overwriting is agreed to, and message keys are collected. ShowMessage holds this, so a copy of
// the object would still write into the first one's Messages.
class DesignFileUi
{
public:
    explicit DesignFileUi(const QString &file)
    {
        Ui.AskSaveName = [file](const QString &) { return file; };
        Ui.AskOpenName = [file](const QString &) { return file; };
        Ui.ConfirmOverwrite = [](const QString &) { return true; };
        Ui.ShowMessage = [this](const QString &key) { Messages << key; };
    }
    TDesignFileUi Ui;
    QStringList Messages;
};

// Saves the record as the wizard does ([MyWizRec], then [InputValue] with
// the screen's own keys around the record's) and reads it back into into.
void SaveAndOpen(SelectionProgram &program, const TWizRec &rec, TWizRec &into, const TLastSelectItem &item = {},
                 TLastSelectItem *itemInto = nullptr)
{
    // One file name serves each call, so a second round in the same program overwrites the file of
    // the first.
    DesignFileUi ui(program.Path("case.Mods"));
    auto lines = [&] {
        TIniFile ini(QString(), false);
        WriteMyWizRec(ini, rec);
        ini.WriteString(InputValueSection, "OperateType", "otSelect");
        WriteLastSelectItemKeys(ini, InputValueSection, item);
        WriteWizRecKeys(ini, InputValueSection, rec, WizRecInputValueKeys());
        // Both line endings are accepted and blank lines dropped, so the lines do not depend on
        // how the ini text ends them.
        return ini.Text().split(QRegularExpression("\r?\n"), Qt::SkipEmptyParts);
    };
    // An ASSERT in a helper leaves only the helper; the calling test goes on with into unread.
    ASSERT_TRUE(SaveDesignFile(".Mods", lines, false, ui.Ui));
    auto read = [&](TIniFile &ini) {
        // Only this call fills the record, although DesignFileRoundTrip also compares the fields
        // written to the InputValue section. ReadMyWizRec therefore has to bring those too.
        ReadMyWizRec(ini, into);
        if (itemInto)
            ReadLastSelectItemKeys(ini, InputValueSection, *itemInto);
        return true;
    };
    ASSERT_TRUE(OpenDesignFile(".Mods", ui.Ui, nullptr, read));
    // A trip without trouble shows no message, neither on saving nor on opening.
    EXPECT_TRUE(ui.Messages.isEmpty());
}

} // namespace

TEST(CalcWizRec, FieldTableIsTheRecordLayout)
{
    // The fields lie back to back from 0 to 2,769 in the order of the table.
    std::size_t next = 0;
    for (const TWizRecField &f : WizRecFields()) {
        SCOPED_TRACE(f.Name);
        EXPECT_EQ(f.Offset, next);
        // The next field must start where this one ends: a text of capacity 50 at offset n puts
        // its successor at n + 51. A gap, an overlap or a wrong order in the table fails at the
        // first field concerned.
        next = f.Offset + std::size_t(FieldBytes(TWizRec{}, f).size());
    }
    // The end of the last field is the size of the struct, so there is no padding, not even at the
    // end.
    EXPECT_EQ(next, sizeof(TWizRec));
    EXPECT_EQ(WizRecFields().size(), 132u);
    // The running sum only shows that table and struct agree with each other. These fixed numbers
    // also catch a change made to both, which would shift the bytes that are sent.
    const std::pair<const char *, std::size_t> spots[] = {
        {"JOINTYPE", 8},         {"VALVE_CTG", 45},         {"PUSH_PULL", 208}, {"LOD_SHOCKABS", 770},
        {"SelectCylinderID", 821}, {"SelectTubeDoutT", 2003}, {"LastFitTarget", 2062},
        {"WriteFileName", 2622}, {"SafeAreaValue", 2761}};
    for (const auto &[name, offset] : spots)
        EXPECT_EQ(FindWizRecField(name)->Offset, offset) << name;
    EXPECT_EQ(FindWizRecField("NoSuchField"), nullptr);
}

TEST(CalcWizRec, NewCaseDefaults)
{
    // The reset starts from a filled record, so a field it forgets keeps its old value and shows
    // in the byte comparison.
    TWizRec rec = DistinctRecord();
    ResetWizRec(rec);
    TWizRec expected;
    expected.PUSH_PULL = 1;
    expected.KAIDO_SPDR = expected.KAIDO_SPDL = expected.KAIDO_QUICK = expected.KAIDO_SILENSER = 100;
    EXPECT_EQ(RecordToBytes(rec), RecordToBytes(expected));

    // With no streams to begin with, ResetMyWizRec has to make them itself.
    FreeWizRecStreams();
    MyWizRec = DistinctRecord();
    ResetMyWizRec();
    EXPECT_EQ(RecordToBytes(MyWizRec), RecordToBytes(expected));
    ASSERT_TRUE(TrendStream && SummaryStream);
    EXPECT_TRUE(TrendStream->isOpen() && TrendStream->data().isEmpty());
    TrendStream->write("old trend");
    QBuffer *old = TrendStream.get();
    ResetMyWizRec();
    // The reset puts a new buffer in place instead of emptying the old one. The old pointer is
    // only compared, not used, as its buffer may be gone by now.
    EXPECT_NE(TrendStream.get(), old);
    EXPECT_TRUE(TrendStream->data().isEmpty());
    FreeWizRecStreams();
    EXPECT_FALSE(TrendStream || SummaryStream);
}

TEST(CalcWizRec, TextsAreCutToTheirFields)
{
    TWizRec rec;
    // 60 characters go into a field of 50 bytes, and below 13 go into one of 10; the rest is
    // dropped without an error.
    rec.LOD_CYLINDER.Set(QString(60, 'x'));
    rec.CYLINDER_CTG.Set("C0123456789AB");
    EXPECT_EQ(rec.LOD_CYLINDER.Get(), QString(50, 'x'));
    EXPECT_EQ(rec.CYLINDER_CTG.Get(), "C012345678");
    // UTF-8: whole characters only (2 bytes each, 25 fit into 50).
    rec.LOD_VALVE.Set(QString(30, QChar(0x00E9)));
    EXPECT_EQ(rec.LOD_VALVE.Get(), QString(25, QChar(0x00E9)));

    // The same cut when a design file holds a longer text.
    TIniFile ini(QString(), false);
    ini.WriteString(MyWizRecSection, "LOD_CYLINDER", QString(60, 'y'));
    // V01 takes 3 bytes and each euro sign 3 more: two signs end at byte 9, a third would need 12,
    // so it is left out whole.
    ini.WriteString(MyWizRecSection, "VALVE_CTG", QString::fromUtf8("V01\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC"));
    ReadMyWizRec(ini, rec);
    EXPECT_EQ(rec.LOD_CYLINDER.Get(), QString(50, 'y'));
    EXPECT_EQ(rec.VALVE_CTG.Get(), QString::fromUtf8("V01\xE2\x82\xAC\xE2\x82\xAC"));  // 9 of 10 bytes
}

TEST(CalcWizRec, MyWizRecSectionKeys)
{
    const QStringList &keys = MyWizRecKeys();
    // The positions below are only worth checking if the count is right, and at() needs them to
    // exist.
    ASSERT_EQ(keys.size(), 82);
    EXPECT_EQ(keys.mid(0, 8), (QStringList{"USER_RECNUM", "SIM_WIZ", "OLD_LOD_CYLINDER", "JOINTYPE", "CYLINDER_CTG",
                                           "QUICK_CTG", "SPDCONT_CTG", "VALVE_CTG"}));
    EXPECT_EQ(keys.at(8), "STROKE_TIME");
    EXPECT_EQ(keys.at(28), "KAIDO_SILENSER");
    EXPECT_EQ(keys.at(29), "PUSH_PULL");
    EXPECT_EQ(keys.at(30), "LOD_CYLINDER");
    EXPECT_EQ(keys.at(38), "LOD_SPDCONT_L");
    EXPECT_EQ(keys.at(39), "SelectCylinderID");
    EXPECT_EQ(keys.at(47), "SelectShockAbs");
    EXPECT_EQ(keys.at(48), "JOINTL_CYLINDER");
    EXPECT_EQ(keys.at(63), "JOINTR_QUICKID");
    // The order of the keys is not that of the record: LOD_SHOCKABS comes near the end here, but
    // lies at offset 770, before SelectCylinderID at 821, which is key 39.
    EXPECT_EQ(keys.mid(77), (QStringList{"ABS_USENUM", "ABS_PRINT_MEMO", "REPLACE_SHIJT", "LOD_SHOCKABS",
                                         "SHOCKABS_NUM"}));
    EXPECT_FALSE(keys.contains("CaclSelectSilenserID") || keys.contains("WriteFileName") ||
                 keys.contains("TrendStream") || keys.contains("UseSSC"));

    TIniFile ini(QString(), false);
    WriteMyWizRec(ini, BaseCase());
    // The section lists its keys as they were written, so this checks the order as well as the
    // names.
    EXPECT_EQ(ini.ReadSection(MyWizRecSection), keys);
    EXPECT_EQ(ini.ReadString(MyWizRecSection, "PUSH_PULL", ""), "1");
    EXPECT_EQ(ini.ReadString(MyWizRecSection, "STROKE_TIME", ""), "0.5");
    EXPECT_EQ(ini.ReadString(MyWizRecSection, "CYLINDER_CTG", ""), "C03");
}

TEST(CalcWizRec, DesignFileRoundTrip)
{
    SelectionProgram program;
    const TWizRec written = DistinctRecord();
    const QStringList fileKeys = MyWizRecKeys() + WizRecInputValueKeys();
    // Numbers are written and read as text, so the trip has to work with a point and with a comma.
    for (QChar separator : {QChar('.'), QChar(',')}) {
        SCOPED_TRACE(separator.toLatin1());
        SetDecimalSeparator(separator);
        // The reading record holds other values: the fields the file does
        // not hold keep them.
        TWizRec read;
        ResetWizRec(read);
        // These four fields have no key in the file. The written record holds other values in
        // them, so a read that copied or cleared them would show.
        read.UseSSC = 77;
        read.TrendStream = 5;
        read.RotateAngle = 45;
        read.TorUnitIndex = 3;
        TLastSelectItem item{"A3-000001", 17, "B1-000002", "P1-000003", 2, 3, 1, "RC", "G", "NPT"};
        TLastSelectItem itemRead;
        SaveAndOpen(program, written, read, item, &itemRead);
        for (const TWizRecField &f : WizRecFields()) {
            SCOPED_TRACE(f.Name);
            if (fileKeys.contains(QLatin1String(f.Name))) {
                EXPECT_EQ(FieldValue(read, f), FieldValue(written, f));
            }
        }
        // The plus and the double() cast hand over a copy. EXPECT_EQ takes references, and a field
        // of this record can lie unaligned, as SelectCylinderID does at offset 821.
        EXPECT_EQ(+read.UseSSC, 77);
        EXPECT_EQ(+read.TrendStream, 5u);
        EXPECT_EQ(double(read.RotateAngle), 45);
        EXPECT_EQ(+read.TorUnitIndex, 3);
        // Doubles to the 15 significant digits of their text.
        EXPECT_EQ(double(read.STROKE), double(written.STROKE));
        EXPECT_EQ(itemRead.SelectCylS, item.SelectCylS);
        EXPECT_EQ(itemRead.SelectCylModelId, 17);
        EXPECT_EQ(itemRead.SolJoinStyle1, "NPT");
        EXPECT_EQ(itemRead.CusionStyle, 1);
    }
    // The separator outlives the test, so it is put back for the tests that follow. The loop holds
    // no ASSERT of its own that could skip this line.
    ResetDecimalSeparator();
}

TEST(CalcWizRec, MissingKeysAndPushPull)
{
    TIniFile ini(QString(), false);
    ini.WriteString(MyWizRecSection, "STROKE", "50");
    // A filled record shows that a missing key clears its field rather than leaving the old value,
    // unlike the fields that have no key at all.
    TWizRec rec = DistinctRecord();
    ReadMyWizRec(ini, rec);
    EXPECT_EQ(rec.PUSH_PULL, 1) << "a file without PUSH_PULL reads as push";
    EXPECT_EQ(double(rec.STROKE), 50);
    EXPECT_EQ(+rec.SelectCylinderID, 0);
    EXPECT_EQ(double(rec.WEIGHT), 0);
    EXPECT_EQ(rec.LOD_VALVE.Get(), "");
    // WriteFileName is no key of the MyWizRec section, and still it is cleared.
    EXPECT_EQ(rec.WriteFileName.Get(), "");
    EXPECT_EQ(+rec.CaclSelectSPD_LID, 0);
    // Only 1 means push. Any other number, 2 and -1 included, gives 0 and not "true".
    for (const char *value : {"0", "2", "-1"}) {
        ini.WriteString(MyWizRecSection, "PUSH_PULL", value);
        ReadMyWizRec(ini, rec);
        EXPECT_EQ(rec.PUSH_PULL, 0) << value;
    }
    ini.WriteString(MyWizRecSection, "PUSH_PULL", "1");
    ReadMyWizRec(ini, rec);
    EXPECT_EQ(rec.PUSH_PULL, 1);
    // The digits in front do not count: 12x gives 0, not 12.
    ini.WriteString(MyWizRecSection, "SelectValveID", "12x");
    ReadMyWizRec(ini, rec);
    EXPECT_EQ(+rec.SelectValveID, 0) << "a bad number reads as 0";
}

TEST(CalcWizRec, PrefixedKeysOfTheBranchFile)
{
    // The range takes in both ends and follows the order of the table, so swapped ends give an
    // empty list, as checked below.
    const QStringList names = WizRecFieldRange("USER_RECNUM", "flag_DorC");
    EXPECT_EQ(names.first(), "USER_RECNUM");
    EXPECT_EQ(names.last(), "flag_DorC");
    EXPECT_FALSE(names.contains("TrendStream"));
    EXPECT_TRUE(WizRecFieldRange("flag_DorC", "USER_RECNUM").isEmpty());
    TIniFile ini(QString(), false);
    const TWizRec written = DistinctRecord();
    // The prefix goes in front of each key, so several records can share one section; reading
    // needs the same prefix.
    WriteWizRecKeys(ini, "WizRec", written, names, "WizRecArray[3].");
    EXPECT_EQ(ini.ReadSection("WizRec").first(), "WizRecArray[3].USER_RECNUM");
    TWizRec read;
    ReadWizRecKeys(ini, "WizRec", read, names, "WizRecArray[3].");
    for (const QString &name : names)
        EXPECT_EQ(FieldValue(read, *FindWizRecField(name)), FieldValue(written, *FindWizRecField(name))) << name.toStdString();
}

TEST(CalcWizRec, ByteFormForTheService)
{
    TWizRec rec = DistinctRecord();
    rec.WriteFileName.Set("0123456789ABCDEF0123456789ABCDEF");
    const QByteArray wire = WizRecToBytes(rec);
    // One leading byte of value 1, then the record's 2,769 bytes. Every offset below is therefore
    // one higher than in the table, and the later reads rely on this size.
    ASSERT_EQ(wire.size(), 2770);
    ASSERT_EQ(wire.size(), WizRecWireSize);
    EXPECT_EQ(wire.at(0), 1);
    // A text starts with its length byte: 32 at offset 2622, and its characters from 2623.
    EXPECT_EQ(int(uchar(wire.at(1 + 2622))), 32);
    EXPECT_EQ(wire.mid(1 + 2623, 32), "0123456789ABCDEF0123456789ABCDEF");
    // Every field at its offset, the stream slots as 0.
    for (const TWizRecField &f : WizRecFields()) {
        SCOPED_TRACE(f.Name);
        const QByteArray field = FieldBytes(rec, f);
        const QByteArray sent = wire.mid(1 + qsizetype(f.Offset), field.size());
        if (f.Type == TWizFieldType::Reference)
            EXPECT_EQ(sent, QByteArray(4, '\0'));
        else
            EXPECT_EQ(sent, field);
    }
    EXPECT_EQ(ReadLE<double>(wire, 1 + 64), double(rec.STROKE));
    EXPECT_EQ(ReadLE<int32_t>(wire, 1 + 821), +rec.SelectCylinderID);
}

// Every number field the calculation takes has limits of its own, and a file
// holding a number outside them is refused by its key.
TEST(CalcWizRec, EveryNumericFieldHasItsLimits)
{
    TDesignNumberRules rules;
    SetWizRecLimits(rules);
    QStringList limited;
    for (const TWizRecLimit &l : WizRecLimits()) {
        EXPECT_NE(FindWizRecField(QLatin1String(l.Name)), nullptr) << l.Name;
        EXPECT_LE(l.Min, l.Max) << l.Name;
        limited << QLatin1String(l.Name);
    }
    for (const TWizRecField &f : WizRecFields()) {
        const bool numeric = f.Type == TWizFieldType::Integer || f.Type == TWizFieldType::Double ||
                             f.Type == TWizFieldType::Boolean;
        // This works both ways: a number field without limits fails, and so does a text or a
        // stream slot that has some.
        EXPECT_EQ(limited.contains(QLatin1String(f.Name)), numeric) << f.Name;
    }
    // Gives the key that a refusal names first, or an empty text when the line is accepted.
    auto refused = [&rules](const QString &line) {
        TIniFile ini(QString(), false);
        ini.SetText(QStringLiteral("[MyWizRec]\n") + line + '\n');
        try {
            CheckDesignNumbers(ini, rules);
        } catch (const EDesignFileRefusal &r) {
            return r.Values.value(0);
        }
        return QString();
    };
    for (const TWizRecLimit &l : WizRecLimits()) {
        const QString name = QLatin1String(l.Name);
        // At least 1, so that a field whose limits are equal is still tried with a number outside
        // them.
        const double span = std::max(1.0, l.Max - l.Min);
        EXPECT_EQ(refused(name + '=' + QString::number(l.Min - span, 'g', 17)), name);
        // The step grows with the limit: 100 is tried with 200, and 0 with 1. Adding just 1 to a
        // very large double would round back to the limit itself.
        EXPECT_EQ(refused(name + '=' + QString::number(l.Max + std::max(1.0, std::fabs(l.Max)), 'g', 17)), name);
        // The limits themselves are allowed. With 17 digits the text reads back as exactly the
        // same double, so rounding cannot push it outside.
        EXPECT_EQ(refused(name + '=' + QString::number(l.Min, 'g', 17)), QString());
        EXPECT_EQ(refused(name + '=' + QString::number(l.Max, 'g', 17)), QString());
    }
    // These do not use the table's numbers, so they also fail if a lower limit there is set below
    // 0 by mistake.
    EXPECT_EQ(refused("WEIGHT=-1"), "WEIGHT");
    EXPECT_EQ(refused("LENGTH_R=-1"), "LENGTH_R");
    EXPECT_EQ(refused("SelectCylinderID=-1"), "SelectCylinderID");
}

/*
 * Checks the common helpers for SQL and number text, model codes, speed controller filters,
 * circuit codes, files and message boxes, mostly by running tables of inputs against expected
 * results. Much of this depends on global state: the decimal separator, CurAreaProduct, the
 * program directory, the busy cursor and the message hooks. Guard objects set the separator and
 * the directory for a test, while the region and the hooks are put back by hand at the end.
 * Message boxes are tested twice, once as real dialogs driven by a timer and once through a hook
 * that answers in their place.
 */
#include "UAppPaths.h"
#include "UCommonFunUnit.h"
#include "UIniFile.h"
#include "UMessageText.h"
#include "UNumberText.h"
#include "FrameworkTestSupport.h"
#include "TestSupport.h"
#include "UCommWidgets.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>

namespace {

// The valve code is fixed, because the overloads tested beside this structure take just the
// cylinder, quick and speed codes.
TCircuitStructure Circuit(const char *cyl, const char *quick, const char *speed)
{
    TCircuitStructure c;
    c.CylinderCode = cyl;
    c.ValveCode = "V01";
    c.QuickCode = quick;
    c.SpeedConCode = speed;
    return c;
}
} // namespace

TEST(CommUnit, SqlDecimalRepairs)
{
    SeparatorGuard g(',');
    // The text before WHERE is upper-cased and keeps its commas, so the column list A,B survives.
    // After it the case stays as written and a comma with a digit on both sides becomes a point:
    // 1,5 turns into 1.5.
    EXPECT_EQ(FixWhereDecimals("select A,B from T where X=1,5"), "SELECT A,B FROM T where X=1.5");
    EXPECT_EQ(FixWhereDecimals("select * from T where Id in (1,2) and N='a,b'"),
              "SELECT * FROM T where Id in (1.2) and N='a,b'");
    // The comma after 1 is followed by a space and the last one by nothing, so neither counts as a
    // decimal comma.
    EXPECT_EQ(FixWhereDecimals("select * from T where A=1, B=2,"), "SELECT * FROM T where A=1, B=2,");
    // Without a WHERE the text comes back untouched, not even upper-cased.
    EXPECT_EQ(FixWhereDecimals("select a,b from t"), "select a,b from t");
    EXPECT_EQ(FixWhereDecimals("select * from t where x=1,2,3"), "SELECT * FROM T where x=1.2.3");
    // Upper-casing lengthens "ß": the WHERE is found in the text as written.
    EXPECT_EQ(FixWhereDecimals(QString::fromUtf8("select Maß from t where x=1,5")),
              QString::fromUtf8("SELECT MASS FROM T where x=1.5"));
    // This variant changes its argument in place and follows the same rules as FixWhereDecimals.
    QString text = "select * from t where x=0,5";
    FixDataSetDecimals(text);
    EXPECT_EQ(text, "SELECT * FROM T where x=0.5");

    // FixSqlDecimals upper-cases the whole text, the condition included, and needs no WHERE to
    // work. In ",5" no digit stands before the comma, so it stays.
    EXPECT_EQ(FixSqlDecimals("select A,B from T where X=(1,2)"), "SELECT A,B FROM T WHERE X=(1.2)");
    EXPECT_EQ(FixSqlDecimals("POSITION_NUM >= 1,5 and ,5"), "POSITION_NUM >= 1.5 AND ,5");
    // With a point as separator no comma is replaced, but the text is still upper-cased.
    SetDecimalSeparator('.');
    EXPECT_EQ(FixSqlDecimals("select x from t where y=1,5"), "SELECT X FROM T WHERE Y=1,5");
}

TEST(CommUnit, RemoveSqlConditionTable)
{
    // A removed condition takes one AND with it: the following one if it stands first, which
    // leaves two spaces after WHERE, or the preceding one if it stands last. If it was the only
    // condition, WHERE goes too. A statement that does not name the field comes back in its
    // original case.
    const struct { const char *sql, *field, *result; } cases[] = {
        {"select * from M_Specon where ATTACH_RESTVALVE = 0 AND ASIA=1", "ATTACH_RESTVALVE",
         "SELECT * FROM M_SPECON WHERE  ASIA=1"},
        {"select * from M_Specon where ATTACH_RESTVALVE = 0 and STANDARD=1 and ASIA=1", "ATTACH_RESTVALVE",
         "SELECT * FROM M_SPECON WHERE  STANDARD=1 AND ASIA=1"},
        {"select * from t where A=1", "ATTACH_RESTVALVE", "select * from t where A=1"},
        {"select * from t", "A", "select * from t"},
        // Conditions no caller removes, still valid statements:
        {"select * from t where A=1 and ATTACH_RESTVALVE=0 order by STANDARD", "ATTACH_RESTVALVE",
         "SELECT * FROM T WHERE A=1 ORDER BY STANDARD"},
        {"select * from t where ATTACH_RESTVALVE=0", "ATTACH_RESTVALVE", "SELECT * FROM T"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RemoveSqlCondition(c.sql, c.field), QString(c.result)) << c.sql;
}

TEST(CommUnit, FillModelTemplateTable)
{
    SeparatorGuard g('.');
    // [SHIJI] becomes the mounting text before its dash, followed by "[]". TT-X gives TT, which is
    // shortened to T, while TTX has no dash and stays whole; an empty mounting or "[]" leaves just
    // "[]". The stroke is rounded with halves going to the even number, so 100.5 gives 100 and
    // 101.5 gives 102. A stroke that is not a number is inserted as it stands.
    const struct { const char *tmpl, *mounting, *stroke, *result; } cases[] = {
        {"QY1[SHIJI]-[STROKE]", "TT-X", "100.5", "QY1T[]-100"},
        {"QY1[SHIJI]-[STROKE]", "[]", "100.5", "QY1[]-100"},
        {"QY1[SHIJI]-[STROKE]", "", "101.5", "QY1[]-102"},
        {"QY1[SHIJI]-[STROKE]", "B-Y", "[]", "QY1B[]-[]"},
        {"QY1[SHIJI]-[STROKE]", "TTX", "99.4", "QY1TTX[]-99"},
        {"QY1-[STROKE]", "B", "50", "QY1-50"},
        {"QY1[SHIJI]", "B", "50", "QY1B[]"},
        {"QY1", "B", "abc", "QY1"},
        {"QY1-[STROKE]", "B", "abc", "QY1-abc"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(FillModelTemplate(c.tmpl, c.mounting, c.stroke), QString(c.result)) << c.tmpl << " " << c.stroke;
    // The stroke is read with the current separator, so "100,5" now means 100.5 and again rounds
    // to 100. This overload writes its result to the last argument.
    SetDecimalSeparator(',');
    QString out;
    FillModelTemplate("QY1[SHIJI]-[STROKE]", "TT-X", "100,5", out);
    EXPECT_EQ(out, "QY1T[]-100");
}

TEST(CommUnit, TextFieldsTable)
{
    // Fields count from 1, and a position of 0 or past the end gives empty text. The list is
    // trimmed as a whole, not field by field: " a;b;c " yields "a", but " a ; b" yields "a " with
    // its inner space.
    EXPECT_EQ(ListField(" a;b;c ", ";", 3), "c");
    EXPECT_EQ(ListField(" a;b;c ", ";", 4), "");
    EXPECT_EQ(ListField(" a;b;c ", ";", 0), "");
    EXPECT_EQ(ListField(" a;b;c ", ";", 1), "a");
    // Two separators in a row enclose an empty field that still counts, so b is the third field.
    EXPECT_EQ(ListField("a;;b", ";", 2), "");
    EXPECT_EQ(ListField("a;;b", ";", 3), "b");
    EXPECT_EQ(ListField(" a ; b", ";", 1), "a ");
    EXPECT_EQ(ListField("Ja<>Nein", "<>", 2), "Nein");
    // An empty separator cannot split anything; the first field is the whole text.
    EXPECT_EQ(ListField("abc", "", 1), "abc");

    EXPECT_EQ(TextBeforeDash("TT-X-Y"), "TT");
    EXPECT_EQ(TextBeforeDash("B"), "B");
    EXPECT_EQ(SplitAtSeparator("a=b=c", 1, "="), "a");
    // Only the first separator splits, so part 2 is everything after it, further separators
    // included. Without a separator part 1 is the whole text and part 2 is empty.
    EXPECT_EQ(SplitAtSeparator("a=b=c", 2, "="), "b=c");
    EXPECT_EQ(SplitAtSeparator("abc", 1, "="), "abc");
    EXPECT_EQ(SplitAtSeparator("abc", 2, "="), "");
    EXPECT_EQ(SplitAtSeparator("a=b", 3, "="), "");
}

TEST(CommUnit, FormatFloatOrExpAndDash)
{
    SeparatorGuard g('.');
    // A value is rounded to one place more than asked and then to the places asked: 0.249 at 1
    // place becomes 0.25 and then 0.3, not 0.2. Trailing zeros are dropped, and 0 places means no
    // rounding. A nonzero value too small to show, such as 0.0001 at 2 places, becomes an exponent
    // or a dash, while a true zero stays "0".
    const struct { int n; double v; const char *exp, *dash; } cases[] = {
        {2, 0.0001, "1.00E-4", "-"},   {2, 0, "0", "0"},         {0, 1.23456, "1.23456", "1.23456"},
        {2, 1.23456, "1.24", "1.24"}, // 1.235 first, then 1.24  {2, 1.005, "1.01", "1.01"}, {1, 0.04, "4.00E-2", "-"},
        {1, 0.249, "0.3", "0.3"},      {3, -2.5, "-2.5", "-2.5"}, {2, -0.001, "-1.00E-3", "-"},
        {3, 12345.6789, "12345.679", "12345.679"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(FormatFloatOrExp(c.n, c.v), QString(c.exp)) << c.n << " " << c.v;
        EXPECT_EQ(FormatFloatOrDash(c.n, c.v), QString(c.dash)) << c.n << " " << c.v;
    }
    // The separator is used in the exponent form as well.
    SetDecimalSeparator(',');
    EXPECT_EQ(FormatFloatOrExp(2, 1.25), "1,25");
    EXPECT_EQ(FormatFloatOrExp(2, 0.0001), "1,00E-4");
}

TEST(CommUnit, LanguageToLcidTable)
{
    // Names must match exactly, case included. The Russian entry is stored as "Russia", so
    // "Russian" gives 0 like any unknown name.
    const struct { const char *name; int lcid; } cases[] = {
        {"Japanese", 1041}, {"Chinese", 2052}, {"Korean", 1042}, {"English", 1033}, {"Spanish", 1034},
        {"French", 1036}, {"German", 1031}, {"Italian", 1040}, {"Portuguese", 2070}, {"Russia", 1049},
        {"ChineseTraditional", 0}, {"english", 0}, {"Russian", 0}, {"", 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LanguageToLcid(c.name), c.lcid) << c.name;
}

TEST(CommUnit, SpeedControlSidesAndFilters)
{
    // The result adds up like two bits: 0 is no side, 3 is both. C01 and C02 settle it before the
    // quick code does: K02 leaves 1 with C03, yet C01 with K02 gives 2. In the same way K03 leaves
    // 2 with C03, but C02 with K03 gives 1. C001 is not taken for C01 and ends up with both sides.
    const struct { const char *cyl, *quick, *speed; int sides; } sides[] = {
        {"C01", "K03", "S01", 0}, {"C03", "K01", "S01", 0}, {"C01", "K02", "S02", 2}, {"C02", "K03", "S02", 1},
        {"C03", "K03", "S02", 2}, {"C03", "K05", "S03", 2}, {"C03", "K02", "S03", 1}, {"C03", "K04", "S04", 1},
        {"C03", "K01", "S02", 3}, {"C001", "", "S04", 3},
    };
    for (const auto &c : sides) {
        EXPECT_EQ(GetSpeedControlSides(c.cyl, c.quick, c.speed), c.sides) << c.cyl << c.quick << c.speed;
        EXPECT_EQ(SpeedControllerSides(c.cyl, c.quick, c.speed, true), c.sides);
    }

    const QString t2 = "TYPE_CONTROL = 2";
    const QString t12 = "(TYPE_CONTROL = 1 OR TYPE_CONTROL = 2)";
    const QString t02 = "(TYPE_CONTROL = 0 OR TYPE_CONTROL = 2)";
    const QString t23 = "(TYPE_CONTROL = 2 OR TYPE_CONTROL = 3)";
    // The three entries are the fragments for modes 0, 1 and 2. Type 2 is allowed in all of them,
    // and mode 1 allows nothing else. S02 and S03 have the fragments of modes 0 and 2 swapped.
    const struct { const char *speed; QString modes[3]; } types[] = {
        {"S02", {t12, t2, t02}}, {"S03", {t02, t2, t12}}, {"S04", {t23, t2, t23}}, {"S01", {t2, t2, t2}},
        {"S05", {t2, t2, t2}},
    };
    for (const auto &c : types) {
        for (int mode = 0; mode < 3; ++mode) {
            EXPECT_EQ(TypeControlFilter(Circuit("C03", "K01", c.speed), mode), c.modes[mode]) << c.speed << mode;
            EXPECT_EQ(TypeControlFilter("C03", "K01", c.speed, mode), c.modes[mode]);
        }
    }

    // The starting text shows that both outputs are always written, even when a side gets no
    // filter.
    QString right = "old", left = "old";
    // The two numbers are the modes of the right and the left side: mode 0 gives types 1 or 2 on
    // the right, mode 1 type 2 alone on the left. Position 3 fits both sides, 2 only the right and
    // 1 only the left.
    SpeedControllerFilters(Circuit("C03", "K01", "S02"), 0, 1, false, right, left);
    EXPECT_EQ(right, t12 + " and (POSITION_NUM = 2 OR POSITION_NUM = 3)");
    EXPECT_EQ(left, t2 + " and (POSITION_NUM = 1 OR POSITION_NUM = 3)");
    // C01 leaves only the right side, so the left filter from the previous call must be emptied.
    SpeedControllerFilters("C01", "K01", "S03", 2, 2, true, right, left);
    EXPECT_EQ(right, t12 + " and (POSITION_NUM = 2 OR POSITION_NUM = 3)");
    EXPECT_EQ(left, "");
    SpeedControllerFilters(Circuit("C03", "K01", "S01"), 0, 0, false, right, left);
    EXPECT_EQ(right, "");
    EXPECT_EQ(left, "");
    // A combo box without a selection: the fragment every mode allows.
    SpeedControllerFilters(Circuit("C02", "K01", "S02"), 0, -1, false, right, left);
    EXPECT_EQ(left, t2 + " and POSITION_NUM = 3");
}

TEST(CommUnit, CircuitParaValveSlotsAndFilling)
{
    int row = -1, column = -1;
    for (int r = 0; r < 4; ++r) {
        // Each row holds five consecutive numbers, with one from 21 to 24 put in at column 3. Row
        // 1, for example, is 6, 7, 8, 22, 9, 10.
        const int numbers[6] = {5 * r + 1, 5 * r + 2, 5 * r + 3, 21 + r, 5 * r + 4, 5 * r + 5};
        for (int c = 0; c < 6; ++c) {
            ASSERT_TRUE(TCircuitPara::ValveSlot(numbers[c], row, column)) << numbers[c];
            EXPECT_EQ(row, r) << numbers[c];
            EXPECT_EQ(column, c) << numbers[c];
        }
    }
    for (int bad : {0, 25, -1, 99})
        EXPECT_FALSE(TCircuitPara::ValveSlot(bad, row, column)) << bad;

    TCircuitPara para;
    // The codes C01 to C11 find a place and C12 is refused.
    for (int i = 1; i <= 12; ++i)
        EXPECT_EQ(para.AddCode(QString("C%1").arg(i, 2, 10, QChar('0')), "n1", "n2", "n3"), i <= 11);
    EXPECT_EQ(para.Cylinders[10].CodeNumber, "C11");
    EXPECT_TRUE(para.Cylinders[10].Loaded);
    EXPECT_EQ(para.Cylinders[0].Name3, "n3");
    // V04 lands in column 4, not 3, because column 3 of row 0 belongs to 21. V22 is 21 + 1 and so
    // goes to row 1, column 3.
    EXPECT_TRUE(para.AddCode("V04", "four", "4"));
    EXPECT_TRUE(para.AddCode("V22", "twenty-two", "22"));
    EXPECT_EQ(para.Valves[0][4].CodeNumber, "V04");
    EXPECT_EQ(para.Valves[1][3].Name1, "twenty-two");
    // Refused for three different reasons: 25 is beyond the last slot, AB is not a number, and X
    // is not a known kind of code.
    EXPECT_FALSE(para.AddCode("V25", "", ""));
    EXPECT_FALSE(para.AddCode("VAB", "", ""));
    EXPECT_FALSE(para.AddCode("X01", "", ""));
    for (int i = 1; i <= 5; ++i)
        EXPECT_EQ(para.AddCode(QString("R0%1").arg(i), "r", "r"), i <= 4);
    EXPECT_TRUE(para.AddCode("S01", "none", ""));
    EXPECT_TRUE(para.AddCode("K01", "k", ""));
    para.SpeedControllers[0].Used = false;  // the screens filter with the same flag
    EXPECT_FALSE(para.SpeedControllers[0].Loaded);
    para.Clear();
    EXPECT_TRUE(para.Cylinders[0].CodeNumber.isEmpty());
    EXPECT_FALSE(para.Valves[0][4].Loaded);
}

TEST(CommUnit, RegionFieldAndGridRow)
{
    const char *names[] = {"ASIA", "EUROPE", "SOUTHAMERICA", "NORTHAMERICA"};
    for (int region = 0; region < 4; ++region) {
        CurAreaProduct = region;
        EXPECT_EQ(GetRegionField(), names[region]);
        QString twin;
        GetAreaRegionField(region, twin);
        EXPECT_EQ(twin, names[region]);
    }
    // A region outside 0 to 3 leaves the output as it was, so a caller has to give it a usable
    // value beforehand.
    CurAreaProduct = 7;
    QString field = "kept";
    GetRegionField(field);
    EXPECT_EQ(field, "kept");
    GetRegionField(-1, field);
    EXPECT_EQ(field, "kept");
    // CurAreaProduct is global; without this reset later tests would run with region 7.
    CurAreaProduct = 0;

    QTableWidget grid(3, 2);
    grid.setItem(0, 0, new QTableWidgetItem("A"));
    grid.setItem(2, 0, new QTableWidgetItem("B"));
    EXPECT_EQ(FindGridRow(&grid, "B"), 2);
    // The comparison is case-sensitive. No match also answers 0, so a caller cannot tell it from a
    // hit in the first row.
    EXPECT_EQ(FindGridRow(&grid, "b"), 0);
    EXPECT_EQ(FindGridRow(&grid, "Z"), 0);
    EXPECT_EQ(FindGridRow(&grid, ""), 1);  // an empty cell matches an empty text
}

TEST(CommUnit, WrapLabelCaption)
{
    QLabel label;
    QFont font("DejaVu Sans");
    font.setPixelSize(12);
    label.setFont(font);
    // The limit is a number of characters: 230 pixels divided by the width of "s" in the label's
    // font. It is computed here because it depends on the font the machine provides.
    const int limit = int(RoundHalfEven(230.0 / QFontMetrics(font).horizontalAdvance("s")));
    ASSERT_GT(limit, 3);
    const QString shortText(limit - 1, 'x');
    label.setText(shortText);
    EXPECT_EQ(WrapLabelCaption(&label), shortText);
    // Longer than the limit, so the caption is broken at its last space, which stays at the end of
    // the first line.
    const QString longText = QString(limit, 'a') + " middle last";
    label.setText(longText);
    EXPECT_EQ(WrapLabelCaption(&label), QString(limit, 'a') + " middle \nlast");
    // Also too long, but with no space to break at, so it comes back unchanged.
    label.setText(QString(limit + 5, 'b'));
    EXPECT_EQ(WrapLabelCaption(&label), QString(limit + 5, 'b'));
}

TEST(CommUnit, SaveStringArrayAndAgreementFlag)
{
    QTemporaryDir dir;
    ExeDirGuard exe(dir.path());
    const QString file = dir.filePath("lines.txt");
    ASSERT_TRUE(SaveStringArray(file, {"a", "", "b"}));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // Each entry ends with CR LF, the last one included, and an empty entry is kept as an empty
    // line.
    EXPECT_EQ(f.readAll(), QByteArray("a\r\n\r\nb\r\n"));
    f.close();
    // A missing folder is not created; the call reports failure.
    EXPECT_FALSE(SaveStringArray(dir.filePath("missing/lines.txt"), {"a"}));

    EXPECT_TRUE(ReadDisplayAgree());  // no System.ini
    ASSERT_TRUE(SaveTextFileAtomic(dir.filePath("System.ini"), "[System]\r\nLanguage=German\r\nDisplayAgree=1\r\n"));
    EXPECT_TRUE(ReadDisplayAgree());
    ClearDisplayAgree();
    EXPECT_FALSE(ReadDisplayAgree());
    // Clearing the flag must leave the other settings in the file alone.
    EXPECT_EQ(TIniFile(dir.filePath("System.ini")).ReadString("System", "Language", ""), "German");
}

TEST(CommUnit, BusyCursorIsOneLevel)
{
    // Qt stacks override cursors, so two plain calls would need two restores. Here a second
    // request adds no level, and one release brings the normal cursor back.
    SetBusyCursor(true);
    SetBusyCursor(true);
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    SetBusyCursor(false);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // A release without a busy cursor must be accepted as well.
    SetBusyCursor(false);
}

namespace {
// Runs the box, inspects it once it is shown, then clicks the named button
// (or presses Escape when none is named).
int RunBox(const QString &captions, TMsgDlgButtons buttons, const QString &click,
           std::map<QString, QString> &texts, QString &title)
{
    // LocalizedMessageDlg blocks until the box is closed, so the box has to be driven from its own
    // event loop. The timer is therefore started before the call.
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [&, timer] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Ticks that come before the box is up do nothing and wait for the next one.
        if (!box)
            return;
        // Stopped before the click, so that no later tick can act on the box again.
        timer->stop();
        title = box->windowTitle();
        for (QPushButton *b : box->findChildren<QPushButton *>())
            texts[b->objectName()] = b->text();
        if (click.isEmpty())
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->findChild<QPushButton *>(click)->click();
    });
    timer->start();
    const int result = LocalizedMessageDlg("Overwrite?", "Crv", mtConfirmation, buttons, captions);
    delete timer;
    return result;
}
} // namespace

TEST(CommUnit, LocalizedMessageDlgCaptionsOnRealBox)
{
    std::map<QString, QString> texts;
    QString title;
    // Captions are given in the order Yes, No, OK, Cancel, whichever buttons are shown. That is
    // why the next box takes its texts from the third and fourth entries.
    EXPECT_EQ(RunBox("Ja;Nein;Gut;Abbrechen", mbYesNo, "No", texts, title), mrNo);
    EXPECT_EQ(title, "Crv");
    EXPECT_EQ(texts["Yes"], "Ja");
    EXPECT_EQ(texts["No"], "Nein");
    // Uses count because indexing the map would add the missing entry.
    EXPECT_EQ(texts.count("OK"), 0u);

    texts.clear();
    EXPECT_EQ(RunBox("Ja;Nein;Gut;Abbrechen", mbOKCancel, "OK", texts, title), mrOk);
    EXPECT_EQ(texts["OK"], "Gut");
    EXPECT_EQ(texts["Cancel"], "Abbrechen");

    texts.clear();
    EXPECT_EQ(RunBox("Ja;Nein", mbYesNo, "", texts, title), mrNo);  // Escape answers No
    EXPECT_EQ(texts["Yes"], "Ja");

    texts.clear();
    EXPECT_EQ(RunBox("", mbOKOnly, "OK", texts, title), mrOk);
    EXPECT_FALSE(texts["OK"].isEmpty());  // the platform's caption
    EXPECT_NE(texts["OK"], "Gut");
}

TEST(CommUnit, MessagesByKeyGoThroughProviders)
{
    struct Seen { QString msg, caption; TMsgDlgType type; TMsgDlgButtons buttons; } seen{};
    // Takes the place of the dialog, so nothing blocks the test. It records what would have been
    // shown and answers Yes.
    SetMessageDlgHook([&](const QString &msg, const QString &caption, TMsgDlgType type, TMsgDlgButtons buttons) {
        seen = {msg, caption, type, buttons};
        return int(mrYes);
    });
    // Without a provider the key itself is the text, and the button captions fall back to English.
    EXPECT_EQ(MessageText("MSG0032"), "MSG0032");
    EXPECT_EQ(MsgButtonCaptions(), "Yes;No;OK;Cancel");
    EXPECT_EQ(ShowMessageKey("MSG0033", mtWarning, mbYesNo), mrYes);
    EXPECT_EQ(seen.msg, "MSG0033");
    EXPECT_EQ(seen.caption, "MSG001");

    SetMessageTextProvider([](const QString &key) { return key == "MSG001" ? QString("Title") : "text of " + key; });
    SetMsgButtonCaptionsProvider([] { return QString("J;N;O;C"); });
    // Called with the key alone, the message is an information with just an OK button, as the
    // checks below show.
    ShowMessageKey("MSG0032");
    EXPECT_EQ(seen.msg, "text of MSG0032");
    EXPECT_EQ(seen.caption, "Title");
    EXPECT_EQ(seen.type, mtInformation);
    EXPECT_EQ(seen.buttons, mbOKOnly);
    EXPECT_EQ(MsgButtonCaptions(), "J;N;O;C");

    // These settings are global, and the hook refers to the local variable seen, so it must be
    // gone before this test returns.
    SetMessageTextProvider(nullptr);
    SetMsgButtonCaptionsProvider(nullptr);
    SetMessageDlgHook(nullptr);
    EXPECT_EQ(MessageText("MSG001"), "MSG001");
}

/*
 * Exercises the rotary design file both through a real save and on ini text set in memory. The
 * save tests build the lines from a record, write them with SaveDesignFile, make the work copy and
 * read that copy back through TIniFile. The order matters, because the ini object opens the work
 * copy and not the saved file. The last test needs no disk: it feeds texts straight to the moment
 * text coder, the element reader and the count check.
 */
#include "RotaryFixture.h"

#include "UDesignFile.h"
#include "UIniFile.h"
#include "URotateFile.h"

namespace {
TDesignFileUi SaveTo(const QString &name, QStringList &messages)
{
    // The name is captured by value, but messages by reference, so the caller's list must outlive
    // the returned object.
    TDesignFileUi ui;
    ui.AskSaveName = [name](const QString &) { return name; };
    ui.AskOpenName = [name](const QString &) { return name; };
    ui.ConfirmOverwrite = [](const QString &) { return true; };
    ui.ShowMessage = [&messages](const QString &key) { messages << key; };
    return ui;
}
} // namespace

TEST_F(RotaryCatalogue, DesignFileKeepsRecordElementsAndMomentText)
{
    TWizRec rec = RotatingLoad(0.001, 90, 1, 0.5);
    rec.WEIGHT = 1.25;
    rec.DisLa = 50;
    rec.ISConsistent = 1;
    rec.StopAgency = 2;
    rec.OutGuideway = 1;
    // Element 0 keeps its defaults, so the count of 3 checked below shows that an untouched entry
    // is still written and read.
    std::vector<TInertiaElement> elements(3);
    elements[1].FigreID = 4;
    elements[1].Mass = 0.125;
    elements[1].USEMass = true;
    elements[2].RES_Moment = 1.5e-7;
    // Line breaks and a "$1" of the text itself both come back as written.
    const QString xml = QStringLiteral("<xml a=\"$1\">\r\n<row cost=\"$5\"/>\r\n</xml>");

    QStringList shown;
    const QString name = folder.Path("case");
    // The name is given without an extension; the saved file is then found as name + ".Rotd".
    ASSERT_TRUE(SaveDesignFile(RotaryFileExtension, [&] {
        return BuildRotaryFileLines(rec, {true, false}, {"cboSupply.Text=0.5"}, elements, xml);
    }, false, SaveTo(name, shown)));
    ASSERT_TRUE(MakeDesignWorkCopy(name + ".Rotd"));
    TIniFile ini(DesignWorkCopyName(), false);
    EXPECT_EQ(ini.ReadString("Version", "Ver", ""), "Ver35");
    EXPECT_EQ(ini.ReadString("InputValue", "cboSupply.Text", ""), "0.5");
    EXPECT_EQ(ini.ReadInteger("MyWizRec", "rbConsistent", -1), 1);

    TWizRec back{};
    ClearRotaryInput(back);
    ReadRotaryRecord(ini, back);
    // Unary plus promotes the field to int, so a failure prints a number.
    EXPECT_EQ(+back.LoadType, 2);
    EXPECT_EQ(double(back.RotateAngle), 90);
    EXPECT_EQ(double(back.STROKE_TIME), 1);
    // Exact equality is intended: a value such as 0.001 has to survive its text form without
    // rounding.
    EXPECT_EQ(double(back.InertiaMoment), 0.001);
    EXPECT_EQ(double(back.WEIGHT), 1.25);
    EXPECT_EQ(double(back.DisLa), 50);
    EXPECT_EQ(back.ISConsistent, 1);
    EXPECT_EQ(+back.StopAgency, 2);
    EXPECT_EQ(back.OutGuideway, 1);
    EXPECT_EQ(back.OutInement, 0);

    std::vector<TInertiaElement> read;
    // These two checks must abort on failure, since the lines after them index read[1] and
    // read[2].
    ASSERT_TRUE(ReadInertiaElements(ini, read));
    ASSERT_EQ(read.size(), 3u);
    EXPECT_EQ(read[1].FigreID, 4);
    EXPECT_EQ(read[1].Mass, 0.125);
    EXPECT_TRUE(read[1].USEMass);
    EXPECT_EQ(read[2].RES_Moment, 1.5e-7);
    EXPECT_EQ(ReadMomentText(ini), xml);
    EXPECT_TRUE(shown.isEmpty());
}

// The library writes its list over many LF-ended lines, some 13,000
// characters: the file keeps it on its one line and gives it back whole (with
// CR LF breaks); beyond the reader's 199,999 characters it is cut.
TEST_F(RotaryCatalogue, LibraryMomentListComesBackWhole)
{
    QString xml = QStringLiteral("<xml>\n");
    // The text's length ends the loop, while i only numbers the rows. A row takes 57 characters
    // plus the digits of its number, so it stops after 219 rows at 13,036 characters.
    for (int i = 0; xml.size() < 13000; ++i)
        xml += QStringLiteral("  <z:row NO=\"%1\" I=\"50\" Result_I=\"0.0023120158776562499\"/>\n").arg(i);
    xml += QStringLiteral("</xml>\n");
    TWizRec rec = RotatingLoad(0.001, 90, 1, 0.5);
    QStringList shown;
    const QString name = folder.Path("list");
    ASSERT_TRUE(SaveDesignFile(RotaryFileExtension, [&] {
        return BuildRotaryFileLines(rec, {true, false}, {}, {}, xml);
    }, false, SaveTo(name, shown)));
    ASSERT_TRUE(MakeDesignWorkCopy(name + ".Rotd"));
    {
        TIniFile ini(DesignWorkCopyName(), false);
        QString expected = xml;
        // The built text holds bare LF only, so this replacement cannot double an existing CR.
        expected.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
        EXPECT_EQ(ReadMomentText(ini), expected);
        EXPECT_EQ(ini.ReadString("Version", "Ver", ""), "Ver35") << "nothing after the list is lost";
    }
    TIniFile big(QString(), false);
    big.SetText("[XML]\nADOQUERY1=" + QString(250000, 'x') + "\n");
    // ReadMomentText is not bound by MaxValueLength; ReadString on the same key is.
    EXPECT_EQ(ReadMomentText(big).size(), 250000) << "a list is read as long as it was saved";
    EXPECT_EQ(big.ReadString("XML", "ADOQUERY1", "").size(), TIniFile::MaxValueLength) << "other values stay cut";
}

TEST(RotaryFile, OldMomentTextAndDamagedListsReadSafely)
{
    // Old files: "$1" only; a lone "$" stays.
    EXPECT_EQ(DecodeMomentText("<a>$1<b c=\"$\"/>"), "<a>\r\n<b c=\"$\"/>");
    // A "$1" already in the text must stay distinct from the mark for a line break, and a "$" at
    // the very end must survive too.
    EXPECT_EQ(DecodeMomentText(EncodeMomentText("x$1y\r\nz$")), "x$1y\r\nz$");
    // The library's LF (or a lone CR) stays on the one line, back as CR LF.
    EXPECT_EQ(EncodeMomentText("<a>\n<b/>\r</a>"), "<a>$1<b/>$1</a>");
    EXPECT_EQ(DecodeMomentText(EncodeMomentText("<a>\n<b/>\r</a>")), "<a>\r\n<b/>\r\n</a>");
    // A long list text is kept whole.
    const QString big(300000, 'x');
    EXPECT_EQ(DecodeMomentText(EncodeMomentText(big)).size(), 300000);

    TIniFile ini(QString(), false);
    // Starts with two entries so that the empty check below proves a refused count also clears the
    // caller's list.
    std::vector<TInertiaElement> read(2);
    ini.SetText("[InertiaMoment]\nInertiaMomentCount=-3\n");
    EXPECT_FALSE(ReadInertiaElements(ini, read));
    EXPECT_TRUE(read.empty());
    ini.SetText("[InertiaMoment]\nInertiaMomentCount=99999999\n");
    EXPECT_FALSE(ReadInertiaElements(ini, read));
    // An open refuses such counts by their key, and counts past the entries.
    for (const char *text : {"InertiaMomentCount=-1", "InertiaMomentCount=1001", "InertiaMomentCount=0x1",
                             "InertiaMomentCount=1", "InertiaMomentCount=2\nInertiaMomentConArray[0].Check=1"}) {
        // The last text claims two elements but has an entry for index 0 only.
        ini.SetText(QStringLiteral("[InertiaMoment]\n") + QLatin1String(text) + '\n');
        try {
            // A refusal arrives as an exception, so reaching the next line means the count was
            // accepted.
            RotaryFileCountsValid(ini);
            ADD_FAILURE() << text;
        } catch (const EDesignFileRefusal &r) {
            EXPECT_EQ(r.Values, QStringList{"InertiaMomentCount"}) << text;
        }
    }
    ini.SetText("[InertiaMoment]\nInertiaMomentCount=1\nInertiaMomentConArray[0].Check=1\n");
    EXPECT_TRUE(RotaryFileCountsValid(ini));
    ini.SetText("[A]\n");
    EXPECT_TRUE(RotaryFileCountsValid(ini)) << "a case without a list";
    ini.SetText("[MyWizRec]\nStopAgency=7\n");
    // Zeroed first, so the load type of 1 below can only come from the reader.
    TWizRec rec{};
    ReadRotaryRecord(ini, rec);
    EXPECT_EQ(+rec.LoadType, 1);   // a file without a load type is the static load
    EXPECT_EQ(+rec.StopAgency, 7);
}

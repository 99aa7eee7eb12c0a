// The circuit screens' print dialog with a test kind, and the pages of the
// branch, manifold and all-result reports built from filled reports.
#include "PrintTestScreen.h"
#include "UFrmPrintBranch.h"
#include "UFrmPrintCommon.h"
#include "UFrmPrintManifold.h"
#include "UFrmPrintSave.h"
#include "UFrmSelectDir.h"
#include "UHtmlExport.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

constexpr int kTestKind = 2;

QStringList ImageSources(const QStringList &lines)
{
    QStringList out;
    static const QRegularExpression src(QStringLiteral("<img src=\"([^\"]+)\""));
    for (auto it = src.globalMatch(lines.join('\n')); it.hasNext();)
        out << it.next().captured(1);
    return out;
}

QStringList PictureNames(const THtmlPage &page)
{
    QStringList out;
    for (const THtmlPicture &p : page.Pictures)
        out << p.FileName;
    return out;
}

QImage Drawing(int w, int h) { return TestDrawing(w, h, Qt::blue).toImage(); }

class CircuitPrint : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A kind whose filler is the test screen's.
        TCircuitReportKind kind;
        kind.MakeReport = [](TPrintSource &) { return std::make_unique<TFrmPrintManifold>(); };
        kind.Fill = [](TReport &r, const TPrintEntries &e, TPrintSource &s) { s.FillReport(r, e); };
        kind.BuildPage = [](TReport &r, const QString &prefix) { return BuildCircuitHtmlPage(r, 2, prefix); };
        RegisterCircuitReport(kTestKind, kind);
    }
    PrintProgram program;
};

// Test screen whose filler fills the manifold report's header only.
class TCircuitTestScreen : public TPrintTestScreen
{
public:
    TCircuitTestScreen() : TPrintTestScreen(kTestKind) {}
    void FillReport(TReport &r, const TPrintEntries &e) override
    {
        ++Fills;
        if (FailFill)
            throw std::runtime_error("test screen cannot fill");
        FillReportHeader(r, e);
    }
};

} // namespace

// A failed print or export reports ERRMSG999, ends the dialog and shows the
// screen again; nothing is left hidden and modal.
TEST_F(CircuitPrint, FailuresCloseTheDialogAndShowTheOwner)
{
    for (const char *button : {"btnPrint", "btnSave"}) {
        TCircuitTestScreen screen;
        screen.FailFill = true;
        QTemporaryDir dir;
        TFrmPrintSave dlg(screen, &screen);
        dlg.show();
        if (QLatin1String(button) == QLatin1String("btnSave"))
            OnModal<TFrmSelectDir>([&](TFrmSelectDir *d) {
                d->SelectFolder(dir.path());
                d->ediDir->setText("x");
                d->ediFileName->setText("p");
                QTest::mouseClick(d->btnOk, Qt::LeftButton);
            });
        QTest::mouseClick(dlg.findChild<QPushButton *>(button), Qt::LeftButton);
        EXPECT_TRUE(program.Shown("ERRMSG999")) << button;
        EXPECT_FALSE(dlg.isVisible()) << button;
        EXPECT_EQ(dlg.result(), int(QDialog::Rejected)) << button;
        EXPECT_TRUE(screen.Shown) << button;
        EXPECT_FALSE(QFile::exists(dir.filePath("x/p.html"))) << button;
    }
}

// The manifold station page: supply and exhaust rows, an empty verdict memo,
// escaped captions and the pictures the report has.
TEST_F(CircuitPrint, StationPageRows)
{
    TFrmPrintManifold r;
    r.SetCaption("QRLabel3", "Manifold: ");
    r.SetCaption("QRLabel15", "MV<4>");
    r.SetCaption("QRLabel26", "(Supply )");
    r.SetCaption("QRLabel27", "(Exhaust )");
    r.SetCaption("QRLabel5", "Individual & co");
    r.SetLines("QRMemo1", {""});
    r.SetLines("QRMemo2", {"a", "b"});
    r.SetPicture("imaCSQ", Drawing(176, 253));
    const THtmlPage page = BuildCircuitHtmlPage(r, 2, "m_");
    EXPECT_EQ(page.Lines.size(), 52);
    EXPECT_TRUE(page.Lines.join('\n').contains("MV&lt;4&gt;"));
    EXPECT_TRUE(page.Lines.join('\n').contains("Individual &amp; co"));
    // The exhaust row: two empty cells before its text.
    const QString exhaust = page.Lines[5];
    EXPECT_TRUE(exhaust.contains("(Exhaust )"));
    EXPECT_EQ(exhaust.count("&nbsp;"), 2);
    EXPECT_TRUE(page.Lines.join('\n').contains("a<br>b"));
    // The empty verdict memo is one blank cell.
    EXPECT_TRUE(page.Lines[33].contains("<td colspan=\"2\"><font size=\"2\">&nbsp;</font></td></tr></table></td>"))
        << page.Lines[33].toStdString();
    // Only the circuit picture exists: the page links it alone.
    EXPECT_EQ(ImageSources(page.Lines), QStringList{"m_Huilu.bmp"});
    EXPECT_EQ(PictureNames(page), QStringList{"m_Huilu.bmp"});

    TFrmPrintBranch b;
    EXPECT_EQ(BuildCircuitHtmlPage(b, 1, "b_").Lines.size(), 53);
}

// The all-result page: two pictures above ten stations, one centred up to ten.
TEST_F(CircuitPrint, AllResultPagePictures)
{
    TFrmPrintCommon r;
    r.SetPicture("imgPrint", Drawing(900, 300));
    r.SetPicture("imgPrintMani1", Drawing(900, 300));
    r.SetPicture("imgPrintMani2", Drawing(900, 300));
    r.SetLines("QRMemo1", {"x & y"});
    const THtmlPage eleven = BuildCircuitHtmlPage(r, 4, "p_", 11);
    EXPECT_EQ(eleven.Lines.size(), 9);
    EXPECT_EQ(ImageSources(eleven.Lines), QStringList({"p_AllCalculate.bmp", "p_AllCalculate1.bmp"}));
    EXPECT_EQ(PictureNames(eleven), QStringList({"p_AllCalculate.bmp", "p_AllCalculate1.bmp"}));
    EXPECT_TRUE(eleven.Lines.join('\n').contains("x &amp; y"));
    for (int kind : {3, 4}) {
        const THtmlPage ten = BuildCircuitHtmlPage(r, kind, "p_", kind == 3 ? 11 : 10);
        EXPECT_EQ(ten.Lines.size(), 7) << kind;
        EXPECT_EQ(ImageSources(ten.Lines), QStringList{"p_AllCalculate.bmp"}) << kind;
        EXPECT_TRUE(ten.Lines[3].contains("<div align=\"center\">")) << kind;
    }
}

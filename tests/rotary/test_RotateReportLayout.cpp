// The candidate grid in languages with long words, on the screen and on
// paper: every head, unit and value fits its column and the columns do not
// overlap; on the screen heads and marks wrap where their language allows,
// the grid needs no sideways scrolling and a caption keeps its whole text
// as tool tip.
#include "../ctrl/CtrlFixture.h"
#include "UFrmPrintRotate.h"
#include "UFrmPrintSave.h"
#include "UFrmRotateSelect.h"
#include "UGolbalCtrl.h"
#include "UReport.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QImage>
#include <QRadioButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableWidget>

#include <cmath>

namespace {

// The report's own measure: its text font on a picture of 96 dots per inch.
double PrintedWidth(const QString &text)
{
    static const QImage probe(1, 1, QImage::Format_RGB32);
    return QFontMetricsF(ReportFont(TReportStyle::Text), &probe).horizontalAdvance(text.trimmed());
}

} // namespace

class RotaryReportLayout : public ::testing::TestWithParam<const char *>
{
};

TEST_P(RotaryReportLayout, EveryColumnTextFitsAndNoColumnOverlapsTheNext)
{
    const QString language = QLatin1String(GetParam());
    ProgramFolder folder;
    QFile::copy(QStringLiteral(CRV_BIN_DIR "/Language/%1.xml").arg(language),
                folder.Path(QStringLiteral("Language/%1.xml").arg(language)));
    folder.WriteIni(QStringLiteral("[System]\nUnitFreedom=1\nDefaultLanguage=%1\n").arg(language));
    MessageCapture messages;
    TGolbalCtrl ctrl;
    ASSERT_TRUE(ctrl.Initialize());
    GolbalCtrl = &ctrl;
    RegisterRotaryScreen();
    {
        TFrmRotateSelect s;
        s.rb4->click();
        s.chk3->click();
        s.NbRotateSelect->setCurrentIndex(1);
        s.sbConSelectNextClick();
        ASSERT_EQ(s.NbRotateSelect->currentIndex(), 2);
        const int rows = s.sgCylSelect->rowCount();
        ASSERT_GT(rows, 10);
        s.resize(1012, 685);
        s.show();
        QApplication::processEvents();
        QTableWidget *g = s.sgCylSelect;
        const QFontMetrics headMetrics(g->horizontalHeader()->font());
        int total = 0;
        // A text as its cell wraps it: where its language allows a break
        // (spaces, between ideographs, soft hyphens), never inside a word.
        auto wrapped = [](const QFontMetrics &fm, int width, const QString &text) {
            return fm.boundingRect(QRect(0, 0, width, 100000), int(Qt::AlignCenter | Qt::TextWordWrap), text).size();
        };
        for (int c = 1; c <= 20; ++c) {
            const QString head = g->horizontalHeaderItem(c)->text();
            const QSize headNeed = wrapped(headMetrics, g->columnWidth(c) - 8, head);
            EXPECT_LE(headNeed.width(), g->columnWidth(c) - 8) << head.toStdString();
            EXPECT_LE(headNeed.height(), g->horizontalHeader()->height()) << head.toStdString();
            // Numbers on one line; marks wrapped in their row's height.
            for (int n = 0; c > 4 && n < rows; ++n) {
                if (const QTableWidgetItem *i = g->item(n, c)) {
                    const QSize need = wrapped(g->fontMetrics(), g->columnWidth(c) - 7, i->text());
                    EXPECT_LE(need.width(), g->columnWidth(c) - 7) << i->text().toStdString();
                    if (c <= 15)
                        EXPECT_LT(need.height(), 2 * g->fontMetrics().height()) << i->text().toStdString();
                    else
                        EXPECT_LE(need.height(), std::max(g->fontMetrics().height(), g->rowHeight(n)));
                }
            }
            for (int n = 0; c <= 4 && n < rows; ++n) {
                if (const QTableWidgetItem *i = g->item(n, c); i && !i->text().isEmpty()) {
                    EXPECT_EQ(i->toolTip(), i->text());
                }
            }
            total += g->columnWidth(c);
        }
        EXPECT_LE(total, g->viewport()->width());
        EXPECT_FALSE(g->horizontalScrollBar()->isVisible());

        TFrmPrintSave dlg(s, &s);
        dlg.FillCircuitReport(5);
        TReport &r = dlg.Report();

        // Column 1 .. 20 of a line, in their order on the paper.
        const char *cells[] = {"QRLabel52",  "QRLabel58",  "QRLabel59", "QRLabel60", "QRDBText1", "QRLabel192",
                               "QRLabel193", "QRLabel194", "QRLabel195", "QRLabel66", "QRDBText6", "QRDBText7",
                               "QRDBText8",  "QRDBText9",  "QRLabel61",  "QRLabel73", "QRLabel72", "QRLabel74",
                               "QRLabel75",  "QRLabel76"};
        const char *heads[] = {"QRLabel89",  "QRLabel90",  "QRLabel91",  "QRLabel92",  "QRLabel93",
                               "QRLabel95",  "QRLabel97",  "QRLabel99",  "QRLabel129", "QRLabel134",
                               "QRLabel140", "QRLabel141", "QRLabel150", "QRLabel149", "QRLabel159",
                               "QRLabel166", "QRLabel167", "QRLabel168", "QRLabel169", "QRLabel170"};
        int right = 0;
        for (int c = 0; c < 20; ++c) {
            SCOPED_TRACE(heads[c]);
            const TReportItem &first = r.Item(TFrmPrintRotate::LineItem(cells[c], 0));
            EXPECT_GE(first.X, right);
            right = first.X + first.Width;
            EXPECT_LE(right, r.BandWidth());
            const TReportItem &head = r.Item(QLatin1String(heads[c]));
            EXPECT_EQ(head.X, first.X);
            EXPECT_LE(PrintedWidth(head.Caption), head.Width);
            for (int n = 0; n < rows; ++n) {
                const TReportItem &cell = r.Item(TFrmPrintRotate::LineItem(cells[c], n));
                EXPECT_EQ(cell.X, first.X);
                EXPECT_LE(PrintedWidth(cell.Caption), cell.Width) << n << " " << cell.Caption.toStdString();
            }
        }
        for (const char *unit : {"QRLabel96", "QRLabel98", "QRLabel100", "QRLabel130", "QRLabel135", "QRLabel142",
                                 "QRLabel143", "QRLabel151", "QRLabel160"})
            EXPECT_LE(PrintedWidth(r.Caption(QLatin1String(unit))), r.Item(QLatin1String(unit)).Width) << unit;
    }
    GolbalCtrl = nullptr;
}

INSTANTIATE_TEST_SUITE_P(LongWords, RotaryReportLayout, ::testing::Values("English", "German", "Japanese", "Russia"));

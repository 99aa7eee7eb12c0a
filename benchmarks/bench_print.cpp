// Printing: a filled result report laid out and painted into a PDF through
// the printer (what the preview and the print do), painted into a picture,
// and exported as an HTML page with its three pictures.
#include "BenchSupport.h"
#include "../tests/print/PrintTestScreen.h"
#include "UFrmPrintRes_Ver2.h"
#include "UHtmlExport.h"

#include <QApplication>
#include <QPicture>
#include <QPrinter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

// Times three outputs of one report: a PDF file, an in-memory picture and an HTML export. Each
// benchmark builds its screen and report once, ahead of the timed loop, then refills the report
// from these fixed entries in every iteration, so filling counts in all three times. Layout and
// painting work on what FillReport put there, so the fill has to come first.
TPrintEntries Entries()
{
    TPrintEntries e;
    e.TitleCaption = QStringLiteral("Title");
    e.Title = QStringLiteral("Lifter station 3");
    e.RegCaption = QStringLiteral("Registrant");
    e.Registrant = QStringLiteral("Engineer");
    e.DateCaption = QStringLiteral("Date");
    // A fixed date, not today's, keeps the printed text the same from run to run.
    e.Date = QDate(2026, 12, 16);
    e.CommentCaption = QStringLiteral("Comment");
    e.Comment = QStringList{QStringLiteral("Checked with the supply at 0.5 MPa."), QStringLiteral("Second line.")};
    return e;
}

void BM_PreviewPdf(benchmark::State &state)
{
    PrintProgram program;
    TPrintTestScreen screen(0);
    TFrmPrintRes_Ver2 report;
    QTemporaryDir dir;
    for (auto _ : state) {
        screen.FillReport(report, Entries());
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        // The same name in every iteration: the PDF is overwritten, so the directory holds one
        // file however long the loop runs.
        printer.setOutputFileName(dir.filePath(QStringLiteral("bench.pdf")));
        printer.setPageSize(QPageSize(QPageSize::A4));
        benchmark::DoNotOptimize(report.Print(printer));
    }
}
BENCHMARK(BM_PreviewPdf)->Unit(benchmark::kMillisecond);

void BM_PreviewPicture(benchmark::State &state)
{
    PrintProgram program;
    TPrintTestScreen screen(0);
    TFrmPrintRes_Ver2 report;
    for (auto _ : state) {
        screen.FillReport(report, Entries());
        // Lays the pages out for the report's own printer; this must follow the fill and precede
        // PageCount, which bounds the painting loop.
        report.Prepare(report.Printer().pageLayout());
        QPicture picture;
        QPainter p(&picture);
        for (int n = 0; n < report.PageCount(); ++n)
            report.PaintPage(p, n);
        // Ends the recording before its size is read, as the picture is complete only then.
        p.end();
        benchmark::DoNotOptimize(picture.size());
    }
}
BENCHMARK(BM_PreviewPicture)->Unit(benchmark::kMillisecond);

void BM_HtmlExport(benchmark::State &state)
{
    PrintProgram program;
    TPrintTestScreen screen(0);
    TFrmPrintRes_Ver2 report;
    QTemporaryDir dir;
    for (auto _ : state) {
        screen.FillReport(report, Entries());
        // Building the page and writing it are both inside the timing.
        const THtmlPage page = BuildHtmlPage(report, false, QStringLiteral("bench_"));
        benchmark::DoNotOptimize(WriteHtmlExport(dir.path(), QStringLiteral("out"), QStringLiteral("bench"), page));
    }
}
BENCHMARK(BM_HtmlExport)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return RunBenchmarks(argc, argv, true);
}

#pragma once
// What a print dialog needs of the screen that opened it. A screen hands
// itself to the dialog as a TPrintSource; the print library links no screen.
// The fill routine is the filler of the screen's report kind: it reads what
// the screen shows now (helpers below) and writes the report's items.
#include <QDate>
#include <QImage>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <QStringList>

class QChartView;
class QLabel;
class QWidget;
class TReport;

// The print dialog's entries with the captions of their labels.
struct TPrintEntries
{
    QString TitleCaption;     // labPrintTitle
    QString Title;            // ediTitle
    QString RegCaption;       // labReg
    QString Registrant;       // ediReg
    QString DateCaption;      // labDate
    QDate Date;               // dtpDate
    QString CommentCaption;   // labComment
    QStringList Comment;      // the lines of memComment
};

class TPrintSource
{
public:
    virtual ~TPrintSource() = default;
    // The selection screens' dialog: 0 the wizard, 1 the simple screen, 2 the
    // shock absorber screen (PrintOwner; 2 prints the shock absorber report).
    // The circuit screens' dialog: the print kind 0 to 5.
    virtual int PrintKind() const = 0;
    // The screen's window, shown again after a print or an export.
    virtual QWidget *PrintWindow() = 0;
    // A result chart of the screen by name ("ChartTop", "ChartDown");
    // nullptr when the screen has no such chart.
    virtual QChartView *PrintChart(const QString &name) = 0;
    // Fills the report afresh from the screen and the entries. Runs before
    // every preview, print and export; may throw, the dialog reports it.
    virtual void FillReport(TReport &report, const TPrintEntries &entries) = 0;
};

// ------------------------------------------------------ helpers of the fillers

// qrTitle (the main window's sub-title) and the header lines QRLabel1,
// QRLabel120 and QRLabel121 ("caption : text", the date as yyyy-mm-dd).
void FillReportHeader(TReport &report, const TPrintEntries &entries);
// The comment heading ("caption: ") and the comment lines.
void FillReportComment(TReport &report, const TPrintEntries &entries, const QString &label,
                       const QString &memo);
// A control's text followed by ": ".
QString PrintTitleText(const QWidget *control);
// "text unit": the edit's text, a blank and the unit button's caption; with
// ifSet, empty when the edit's text is empty.
QString PrintValueText(const QWidget *edit, const QWidget *unitButton, bool ifSet = false);
// The text of the first of the named controls the screen has; when it has
// none of them, the language file's caption ("name.Caption") of the first
// name its form node holds. For report rows whose screen shows the value
// elsewhere than under the report's own control name.
QString ScreenText(const QWidget *screen, const QString &formName, const QStringList &names);
// A chart drawn on a white picture of the given size, in memory: laid out
// at that size, whether its view is shown or not and whatever its size.
QImage ChartPicture(QChartView *chart, QSize size);
// How much larger than its report frame a chart picture is drawn: finer for
// print and the export, with the chart's text still readable at the frame.
inline constexpr double kChartPictureScale = 1.75;
// The chart's picture into the report's image item, drawn at the item's
// frame scaled by kChartPictureScale (the export shows it at the frame).
void SetChartPicture(TReport &report, const QString &item, QChartView *chart);
// The circuit drawing stacked from two pictures as drawn: the circuit at
// the top, the valve symbol under it.
QImage StackedCircuitPicture(const QPixmap &circuit, const QPixmap &valve);

/*
 * Turns what the screens show into the contents of a report. The text helpers read captions and
 * values from widgets, and the fill functions put the entries' texts under fixed item names of the
 * report. Charts are drawn at a size taken from the report item that will hold them, and two
 * pixmaps can be joined into one picture. When a source is absent, the helpers here mostly yield
 * an empty text or a null image.
 */
#include "UPrintSource.h"
#include "UComponentUnit.h"
#include "UFrmMainShell.h"
#include "UGolbalCtrl.h"
#include "UXMLLan.h"
#include "UReport.h"

#include <QChart>
#include <QChartView>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QLabel>
#include <QPainter>

#include <algorithm>

void FillReportHeader(TReport &r, const TPrintEntries &e)
{
    r.SetCaption(QStringLiteral("qrTitle"),
                 FrmMainShell && FrmMainShell->labMainSubTitle ? FrmMainShell->labMainSubTitle->text() : QString());
    r.SetCaption(QStringLiteral("QRLabel1"), e.TitleCaption + QStringLiteral(" : ") + e.Title);
    r.SetCaption(QStringLiteral("QRLabel120"), e.RegCaption + QStringLiteral(" : ") + e.Registrant);
    r.SetCaption(QStringLiteral("QRLabel121"),
                 e.DateCaption + QStringLiteral(" : ") + e.Date.toString(QStringLiteral("yyyy-MM-dd")));
}

// An empty label name skips the caption only; the memo lines are set in either case.
void FillReportComment(TReport &r, const TPrintEntries &e, const QString &label, const QString &memo)
{
    if (!label.isEmpty())
        r.SetCaption(label, e.CommentCaption + QStringLiteral(": "));
    r.SetLines(memo, e.Comment);
}

QString PrintTitleText(const QWidget *control)
{
    return ControlText(control) + QStringLiteral(": ");
}

// Texts "12" and "mm" give "12 mm". With ifSet an empty value drops the unit too; without it the
// space and unit remain.
QString PrintValueText(const QWidget *edit, const QWidget *unitButton, bool ifSet)
{
    const QString text = ControlText(edit);
    if (ifSet && text.isEmpty())
        return QString();
    return text + QLatin1Char(' ') + ControlText(unitButton);
}

// Every name is tried on the screen before the language texts are asked. The first widget found
// decides, even when its text is empty, whereas an empty language text moves on to the next name.
QString ScreenText(const QWidget *screen, const QString &formName, const QStringList &names)
{
    if (screen) {
        for (const QString &n : names)
            if (const auto *w = screen->findChild<QWidget *>(n))
                return ControlText(w);
    }
    if (GolbalCtrl && GolbalCtrl->XMLLan) {
        for (const QString &n : names) {
            const QString t = GolbalCtrl->XMLLan->GetFormText(formName, n + QStringLiteral(".Caption"));
            if (!t.isEmpty())
                return t;
        }
    }
    return QString();
}

QImage ChartPicture(QChartView *view, QSize size)
{
    QChart *chart = view ? view->chart() : nullptr;
    if (!chart || !view->scene() || size.isEmpty())
        return QImage();
    // The chart is laid out at the picture's size for the drawing and given
    // back its own geometry afterwards: a view that is hidden or squeezed
    // by its page draws the same picture as one on show.
    const QRectF kept = chart->geometry();
    chart->setGeometry(QRectF(kept.topLeft(), QSizeF(size)));
    // Twice: a layout may change the chart's titles and margins for its new
    // size, which asks for another.
    for (int pass = 0; pass < 2; ++pass)
        if (QGraphicsLayout *l = chart->layout())
            l->activate();
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.setRenderHints(view->renderHints());
        // The chart already has the picture's size, so ignoring the aspect ratio does not distort
        // it. Its rectangle is read only now, after the layout passes.
        view->scene()->render(&p, QRectF(QPointF(), QSizeF(size)), chart->sceneBoundingRect(), Qt::IgnoreAspectRatio);
    }
    chart->setGeometry(kept);
    for (int pass = 0; pass < 2; ++pass)
        if (QGraphicsLayout *l = chart->layout())
            l->activate();
    return image;
}

void SetChartPicture(TReport &r, const QString &item, QChartView *chart)
{
    const TReportItem &frame = r.Item(item);
    // The picture takes the frame's proportions, scaled and rounded to whole pixels.
    const QSize size(qRound(frame.Width * kChartPictureScale), qRound(frame.Height * kChartPictureScale));
    r.SetPicture(item, ChartPicture(chart, size));
}

QImage StackedCircuitPicture(const QPixmap &circuit, const QPixmap &valve)
{
    // Pixmaps of 300x200 and 400x100 give 400x300, the second starting at y 200 and white filling
    // the 100 pixels right of the first. One null pixmap adds nothing to either sum.
    const int width = std::max(circuit.width(), valve.width());
    const int height = circuit.height() + valve.height();
    if (width <= 0 || height <= 0)
        return QImage();
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.drawPixmap(0, 0, circuit);
    p.drawPixmap(0, circuit.height(), valve);
    return image;
}

// The charts' part of the language component: axis titles and fonts.
#include "UXMLLan.h"

#include <QChartView>
#include <QtCharts/QAbstractAxis>
#include <QtCharts/QChart>

namespace {

// The other two functions use their cast without a null test, so they may only be given controls
// this one accepts.
bool isChartView(const QWidget *control) { return qobject_cast<const QChartView *>(control); }

// Serves only charts named ChartTop or ChartDown; others keep their titles.
void applyTexts(QWidget *control, const std::function<QString(const char *, bool &)> &item)
{
    auto *chartView = qobject_cast<QChartView *>(control);
    const QString name = control->objectName();
    const bool top = name == QLatin1String("ChartTop");
    const bool down = name == QLatin1String("ChartDown");
    if (!(top || down) || !chartView->chart())
        return;
    QChart *chart = chartView->chart();
    auto axisTitle = [&](Qt::Orientation o, Qt::Alignment a, const char *key) {
        bool found = false;
        const QString v = item(key, found);
        // A key without a text leaves the present title alone instead of blanking it.
        if (!found)
            return;
        // Orientation alone would not tell the left axis from the right one, so the alignment is
        // compared too.
        for (QAbstractAxis *axis : chart->axes(o))
            if (axis->alignment() == a)
                axis->setTitleText(v);
    };
    axisTitle(Qt::Vertical, Qt::AlignLeft, ".LeftAxis.Title.Caption");
    axisTitle(Qt::Vertical, Qt::AlignRight, ".RightAxis.Title.Caption");
    // Only the lower chart gets a title on its bottom axis.
    if (down)
        axisTitle(Qt::Horizontal, Qt::AlignBottom, ".BottomAxis.Title.Caption");
}

void applyFont(QWidget *control, const QString &face)
{
    auto *chartView = qobject_cast<QChartView *>(control);
    if (!chartView->chart())
        return;
    QChart *chart = chartView->chart();
    // Changing a copy of the current font replaces the family and keeps size and weight.
    QFont f = chart->titleFont();
    f.setFamily(face);
    chart->setTitleFont(f);
    for (QAbstractAxis *axis : chart->axes()) {
        QFont af = axis->titleFont();
        af.setFamily(face);
        axis->setTitleFont(af);
    }
}

const TXMLLanControlKind charts = {isChartView, applyTexts, applyFont};

} // namespace

const TXMLLanControlKind *XMLLanChartControls() { return &charts; }

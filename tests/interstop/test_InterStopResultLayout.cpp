// The special-function result page in long-worded languages: chart side
// titles whole, the parts list's heads and texts whole, and the extra
// height of a larger window shared by the charts and the lists.
#include "InterStopFixture.h"
#include "UComponentUnit.h"

#include <QChart>
#include <QChartView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QSet>
#include <QStackedWidget>
#include <QValueAxis>

namespace {

// Each line of a shown side title is no longer than the plot is high.
void ExpectSideTitlesWhole(QChartView *view)
{
    QChart *chart = view->chart();
    const qreal high = chart->plotArea().height();
    ASSERT_GT(high, 0);
    for (QAbstractAxis *axis : chart->axes(Qt::Vertical)) {
        if (!axis->isTitleVisible())
            continue;
        const QFontMetrics fm(axis->titleFont());
        for (const QString &line : axis->titleText().split(QStringLiteral("<br>")))
            EXPECT_LE(fm.horizontalAdvance(line), high) << line.toStdString();
    }
}

} // namespace

class InterStopResultLayout : public InterStopFixture
{
};

TEST_F(InterStopResultLayout, SideTitlesWholeAndTheExtraRoomShared)
{
    const QString shots = qEnvironmentVariable("CRV_SCREENSHOT_DIR");
    for (const char *language : {"English", "German", "Russia", "Japanese"}) {
        SCOPED_TRACE(language);
        UseLanguage(language);
        TFrmInterStop &s = StandardCase();
        s.resize(1012, 685);
        Click(s.BtnCalc_Page2);
        ASSERT_EQ(s.nbInterStop->currentIndex(), TFrmInterStop::pgResult) << Messages.join('\n').toStdString();
        QApplication::processEvents();
        const int charts = s.ChartTop->height() + s.ChartDown->height();
        const int lists = s.nbResultInput->height();
        const int partsHigh = s.sbSelResult->height();
        for (const QSize size : {QSize(1012, 685), QSize(1388, 847)}) {
            SCOPED_TRACE(size.width());
            s.resize(size);
            QApplication::processEvents();
            ExpectSideTitlesWhole(s.ChartTop);
            ExpectSideTitlesWhole(s.ChartDown);
            // The parts list: heads and texts whole in their columns.
            for (QWidget *w : s.sbSelResult->widget()->findChildren<QWidget *>()) {
                if (auto *l = qobject_cast<QLabel *>(w)) {
                    EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width())
                        << l->text().toStdString();
                } else if (auto *e = qobject_cast<QLineEdit *>(w); e && !e->text().isEmpty()) {
                    EXPECT_LE(e->fontMetrics().horizontalAdvance(e->text()), e->width() - 8)
                        << e->objectName().toStdString() << " " << e->text().toStdString();
                }
            }
            // The result values and their units whole.
            for (QWidget *w : s.PlRes->findChildren<QWidget *>()) {
                if (!w->isVisibleTo(s.PlRes))
                    continue;
                if (auto *b = qobject_cast<TSpeedButtonEx *>(w)) {
                    EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()) + 8, b->width()) << b->text().toStdString();
                } else if (auto *e = qobject_cast<QLineEdit *>(w); e && !e->text().isEmpty()) {
                    EXPECT_LE(e->fontMetrics().horizontalAdvance(e->text()), e->width() - 8) << e->text().toStdString();
                }
            }
            // Neither the charts nor the lists keep all the extra height.
            const int extra = size.height() - 685;
            const int chartsGrew = s.ChartTop->height() + s.ChartDown->height() - charts;
            const int listsGrew = s.nbResultInput->height() - lists;
            EXPECT_EQ(chartsGrew + listsGrew, extra);
            if (extra > 0) {
                EXPECT_GT(listsGrew, extra / 4);
                EXPECT_GT(chartsGrew, extra / 4);
                EXPECT_EQ(s.sbSelResult->height(), partsHigh + listsGrew);
            }
            EXPECT_LE(s.ChartDown->geometry().bottom(), s.nbResultInput->y());
            if (!shots.isEmpty())
                s.grab().save(QStringLiteral("%1/interstop_result_%2_%3.png").arg(shots, language).arg(size.width()));
        }
        // The German fitting head is whole.
        if (QLatin1String(language) == QLatin1String("German")) {
            auto *head = s.sbSelResult->widget()->findChild<QLabel *>(QStringLiteral("LblFitting1"));
            ASSERT_TRUE(head);
            EXPECT_TRUE(head->text().startsWith(QStringLiteral("Verschraubung"))) << head->text().toStdString();
        }
        screen.reset();
    }
}

// The conditions' pressure units in long-worded languages: clicking each
// pressure button through all its units shows every unit whole and its
// value whole beside it, and neither the button nor the value moves.
TEST_F(InterStopResultLayout, PressureUnitsOfTheConditionsWhole)
{
    for (const char *language : {"German", "Russia"}) {
        SCOPED_TRACE(language);
        UseLanguage(language);
        ctrl.UnitFreedom = true;
        TFrmInterStop &s = StandardCase();
        Click(s.BtnCalc_Page2);
        ASSERT_EQ(s.nbInterStop->currentIndex(), TFrmInterStop::pgResult) << Messages.join('\n').toStdString();
        for (auto [button, edit] : {std::pair{s.BtnSupply_Disp, s.EdtSupply_Disp},
                                    std::pair{s.BtnPressure_Disp, s.EdtPressure_Disp}}) {
            SCOPED_TRACE(button->objectName().toStdString());
            ASSERT_TRUE(button->Para);
            const auto count = static_cast<qsizetype>(button->Para->Units.size());
            ASSERT_GT(count, 1) << "a pressure has more than one unit";
            QSet<QString> seen;
            const QRect place = button->geometry(), editPlace = edit->geometry();
            for (qsizetype i = 0; i < count; ++i) {
                seen << button->text();
                // Made for its widest unit: neither it nor its value moves.
                EXPECT_EQ(button->geometry(), place) << button->text().toStdString();
                EXPECT_EQ(edit->geometry(), editPlace) << button->text().toStdString();
                EXPECT_LE(button->fontMetrics().horizontalAdvance(button->text()) + 6, button->width())
                    << button->text().toStdString();
                EXPECT_LE(edit->fontMetrics().horizontalAdvance(edit->text()), edit->width() - 8)
                    << edit->text().toStdString();
                EXPECT_FALSE(edit->text().isEmpty());
                Click(button);
            }
            EXPECT_EQ(seen.size(), count) << "each click shows the next unit";
            // The row ends where the other rows' buttons end.
            EXPECT_EQ(button->geometry().right(), s.BtnStroke_Disp->geometry().right());
        }
        screen.reset();
    }
}

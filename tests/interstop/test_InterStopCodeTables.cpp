// The code tables of the type page in long-worded languages: every cell
// shows its whole text inside the table, and a click on a wrapped row still
// picks that row.
#include "InterStopFixture.h"

#include <QHeaderView>
#include <QStyle>

namespace {

// Each shown cell holds its text within its column and row, wrapped between
// words where the table wraps.
void ExpectCellsWhole(const QTableWidget *t)
{
    SCOPED_TRACE(t->objectName().toStdString());
    const int margin = 2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1);
    int columns = 0;
    for (int c = 0; c < t->columnCount(); ++c) {
        if (t->isColumnHidden(c))
            continue;
        columns += t->columnWidth(c);
        for (int r = 0; r < t->rowCount(); ++r) {
            const QTableWidgetItem *item = t->item(r, c);
            if (!item || item->text().isEmpty())
                continue;
            const QRect need = t->fontMetrics().boundingRect(QRect(0, 0, t->columnWidth(c) - margin, 100000),
                                                            t->wordWrap() ? Qt::TextWordWrap : 0, item->text());
            EXPECT_LE(need.width(), t->columnWidth(c) - margin) << item->text().toStdString();
            EXPECT_LE(need.height(), t->rowHeight(r) - 2) << item->text().toStdString();
        }
    }
    // The columns lie inside the table: none runs past its right edge.
    EXPECT_LE(columns, t->viewport()->width());
}

} // namespace

class InterStopCodeTables : public InterStopFixture
{
};

TEST_F(InterStopCodeTables, CellsWholeInGermanAndRussian)
{
    const QString shots = qEnvironmentVariable("CRV_SCREENSHOT_DIR");
    for (const char *language : {"German", "Russia"}) {
        SCOPED_TRACE(language);
        UseLanguage(language);
        TFrmInterStop &s = Open();
        Click(s.BtnNext_SelectType);
        QApplication::processEvents();
        ASSERT_EQ(s.nbInterStop->currentIndex(), TFrmInterStop::pgConfig);
        // Some text is too long for one line in these languages.
        bool wrapped = false;
        for (QTableWidget *t : {s.sgCylinder, s.sgSpeedCon, s.sgQuick, s.sgReducedPre, s.sgSolenoid}) {
            ExpectCellsWhole(t);
            for (int r = 0; r < t->rowCount(); ++r)
                wrapped = wrapped || t->rowHeight(r) > t->verticalHeader()->defaultSectionSize();
        }
        EXPECT_TRUE(wrapped);
        if (!shots.isEmpty())
            s.grab().save(shots + QStringLiteral("/interstop-codetables-%1.png").arg(QLatin1String(language)));
        // A click on a row picks it and shows its name in the summary.
        const int row = 1;
        const QRect place = s.sgSpeedCon->visualRect(s.sgSpeedCon->model()->index(row, 1));
        ASSERT_TRUE(s.sgSpeedCon->viewport()->rect().contains(place.center()));
        QTest::mouseClick(s.sgSpeedCon->viewport(), Qt::LeftButton, {}, place.center());
        EXPECT_EQ(s.sgSpeedCon->currentRow(), row);
        EXPECT_EQ(s.SpeedControllerRow, row);
        EXPECT_EQ(s.LblSpeedName2_Show->text(), s.sgSpeedCon->item(row, 1)->text());
    }
}

// Tables sized to their texts, and the growing layout of the screens.
#include "UCommWidgets.h"
#include "UGrowLayout.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace {

QTableWidget *Table(QWidget *parent, const QRect &r, const QList<QStringList> &rows)
{
    auto *t = new QTableWidget(parent);
    t->setGeometry(r);
    t->setRowCount(int(rows.size()));
    t->setColumnCount(int(rows.value(0).size()));
    t->horizontalHeader()->hide();
    t->verticalHeader()->hide();
    t->verticalHeader()->setDefaultSectionSize(22);
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c)
            t->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    return t;
}

// Every text of a shown column fits its column.
void ExpectTextsWhole(const QTableWidget *t)
{
    for (int c = 0; c < t->columnCount(); ++c) {
        if (t->isColumnHidden(c))
            continue;
        for (int r = 0; r < t->rowCount(); ++r)
            EXPECT_LE(t->fontMetrics().horizontalAdvance(t->item(r, c)->text()), t->columnWidth(c))
                << t->item(r, c)->text().toStdString();
    }
}

} // namespace

TEST(TableFit, HiddenColumnTakesNoRoom)
{
    QWidget w;
    w.resize(400, 300);
    // A code column the user does not see, then the name the user picks by.
    QTableWidget *t = Table(&w, QRect(0, 0, 60, 120),
                            {{"K01", "Standard", "Stanchion"}, {"K02", "Supply side", "Exhaust side"}});
    t->setColumnHidden(0, true);
    w.show();
    const int width = FitTableToTexts(t);
    QApplication::processEvents();
    EXPECT_TRUE(t->isColumnHidden(0));
    ExpectTextsWhole(t);
    EXPECT_EQ(width, t->width());
    // The table is as wide as its shown columns and its frame: the hidden
    // column adds nothing.
    EXPECT_EQ(t->width(), t->columnWidth(1) + t->columnWidth(2) + 2 * t->frameWidth());
    EXPECT_EQ(t->horizontalHeader()->length(), t->columnWidth(1) + t->columnWidth(2));
    EXPECT_FALSE(t->horizontalScrollBar()->isVisible());
}

TEST(TableFit, RowsTallerThanTheTableLeaveRoomForTheScrollBar)
{
    QWidget w;
    w.resize(400, 300);
    QList<QStringList> rows;
    for (int k = 1; k <= 12; ++k)
        rows << QStringList{QStringLiteral("Solenoid valve %1").arg(k)};
    QTableWidget *t = Table(&w, QRect(0, 0, 40, 100), rows);
    w.show();
    FitTableToTexts(t);
    ExpectTextsWhole(t);
    const int bar = t->verticalScrollBar()->sizeHint().width();
    EXPECT_GE(t->viewport()->width() + (t->verticalScrollBar()->isVisible() ? 0 : -bar), t->columnWidth(0));
    EXPECT_GE(t->width(), t->columnWidth(0) + bar + 2 * t->frameWidth());
    // With room for all rows no bar is counted, and a table wider than its
    // texts gives the rest to its last column.
    QTableWidget *roomy = Table(&w, QRect(0, 120, 300, 120), rows.mid(0, 3));
    FitTableToTexts(roomy);
    EXPECT_EQ(roomy->width(), 300);
    EXPECT_EQ(roomy->columnWidth(0), 300 - 2 * roomy->frameWidth());
}

namespace {

// Every shown cell holds its text whole: on one line, or wrapped between
// its words within its column and its row.
void ExpectCellsWhole(const QTableWidget *t)
{
    const int margin = 2 * (t->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, t) + 1);
    for (int r = 0; r < t->rowCount(); ++r)
        for (int c = 0; c < t->columnCount(); ++c) {
            if (t->isColumnHidden(c))
                continue;
            const QString text = t->item(r, c)->text();
            const QRect room(0, 0, t->columnWidth(c) - margin, t->rowHeight(r) - 2);
            const QRect need = t->fontMetrics().boundingRect(QRect(0, 0, room.width(), 100000),
                                                            t->wordWrap() ? Qt::TextWordWrap : 0, text);
            EXPECT_LE(need.width(), room.width()) << text.toStdString();
            EXPECT_LE(need.height(), room.height()) << text.toStdString();
        }
}

int ColumnsWidth(const QTableWidget *t)
{
    int sum = 0;
    for (int c = 0; c < t->columnCount(); ++c)
        sum += t->isColumnHidden(c) ? 0 : t->columnWidth(c);
    return sum;
}

} // namespace

TEST(CodeTableCells, WholeInTheTablesOwnWidth)
{
    QWidget w;
    w.resize(600, 400);
    const QList<QStringList> rows = {{"S01", "Geschwindigkeitsregler", "Drosselrückschlagventil mit Verschraubung"},
                                     {"S02", "Kein", "Ohne Geschwindigkeitsregler"}};
    struct TCase {
        int Width;
        bool Wraps;
    } cases[] = {{560, false}, {380, true}};
    for (const TCase &k : cases) {
        SCOPED_TRACE(k.Width);
        QTableWidget *t = Table(&w, QRect(0, 0, k.Width, 150), rows);
        t->verticalHeader()->setDefaultSectionSize(18);
        t->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        KeepCodeTableCellsWhole(t);
        w.show();
        QApplication::processEvents();
        // The table keeps its size; its columns share exactly its room.
        EXPECT_EQ(t->width(), k.Width);
        EXPECT_EQ(ColumnsWidth(t), k.Width - 2 * t->frameWidth());
        ExpectCellsWhole(t);
        EXPECT_EQ(t->rowHeight(0) > 18, k.Wraps);
        // New texts are fitted as they come.
        t->item(1, 1)->setText(QStringLiteral("Geschwindigkeitsregler mit Schalldämpfer"));
        QApplication::processEvents();
        ExpectCellsWhole(t);
        delete t;
    }
}

TEST(CodeTableCells, AWordWiderThanTheRoomBreaksOnlyAtItsSoftHyphen)
{
    QWidget w;
    w.resize(400, 300);
    const QString word = QStringLiteral("Drosselrückschlagventil");
    QTableWidget *t = Table(&w, QRect(0, 0, 0, 100), {{word}});
    t->resize(t->fontMetrics().horizontalAdvance(word) / 2 + 24, 100);
    w.show();
    EXPECT_FALSE(FitCodeTableCells(t));
    t->item(0, 0)->setText(QStringLiteral("Drossel\u00adrückschlag\u00adventil"));
    EXPECT_TRUE(FitCodeTableCells(t));
    ExpectCellsWhole(t);
    EXPECT_GT(t->rowHeight(0), t->fontMetrics().lineSpacing() * 2);
}

TEST(TableFit, CaptionKnowsItsLongestWord)
{
    QLabel l(QStringLiteral("Speed controller Geschwindigkeitsregler"));
    EXPECT_EQ(LongestWordWidth(&l), l.fontMetrics().horizontalAdvance(QStringLiteral("Geschwindigkeitsregler")));
}

namespace {

// A child whose resize runs its parent's layout again, as a child that lays
// itself out on a resize does.
class TRelayingChild : public QWidget
{
public:
    using QWidget::QWidget;
    TGrowLayout *Layout = nullptr;
    int Runs = 0;

protected:
    void resizeEvent(QResizeEvent *) override
    {
        if (Layout && Runs++ < 5)
            Layout->setGeometry(parentWidget()->rect());
    }
};

} // namespace

TEST(GrowLayout, ChildThatRunsTheLayoutAgainMovesOnce)
{
    QWidget host;
    host.resize(200, 100);
    auto *child = new TRelayingChild(&host);
    child->setGeometry(10, 10, 50, 30);
    auto *below = new QWidget(&host);
    below->setGeometry(10, 60, 50, 20);
    TGrowLayout *g = TGrowLayout::Install(&host, QSize(200, 100));
    ASSERT_TRUE(g);
    child->Layout = g;
    g->Grow(child);
    g->StickBottom(below);
    host.show();
    host.resize(300, 160);
    g->setGeometry(host.rect());
    EXPECT_EQ(child->geometry(), QRect(10, 10, 150, 90));
    EXPECT_EQ(below->geometry(), QRect(10, 120, 50, 20));
    host.resize(200, 100);
    g->setGeometry(host.rect());
    EXPECT_EQ(child->geometry(), QRect(10, 10, 50, 30));
    EXPECT_EQ(below->geometry(), QRect(10, 60, 50, 20));
}

// A child held by its largest width grows less than its share; back at the
// design size it stands where it was drawn, not narrower.
TEST(GrowLayout, ChildHeldByItsLargestWidthReturnsToItsPlace)
{
    QWidget host;
    host.resize(200, 100);
    auto *box = new QWidget(&host);
    box->setGeometry(100, 10, 80, 20);
    box->setMaximumWidth(90);
    TGrowLayout *g = TGrowLayout::Install(&host, QSize(200, 100));
    ASSERT_TRUE(g);
    g->SetShares(box, 0.5, 0, 1, 0);
    host.show();
    host.resize(400, 100);
    g->setGeometry(host.rect());
    EXPECT_EQ(box->geometry(), QRect(200, 10, 90, 20));
    host.resize(200, 100);
    g->setGeometry(host.rect());
    EXPECT_EQ(box->geometry(), QRect(100, 10, 80, 20));
}

// Width the code takes for a child of its own is left out of what the
// children sharing the rest split; the others share the whole, and giving
// the width back restores the rest's places.
TEST(GrowLayout, WidthTakenIsLeftOutOfTheRestOnly)
{
    QWidget host;
    host.resize(200, 100);
    auto *table = new QWidget(&host);
    table->setGeometry(10, 10, 80, 50);
    auto *button = new QWidget(&host);
    button->setGeometry(90, 70, 20, 20);
    TGrowLayout *g = TGrowLayout::Install(&host, QSize(200, 100));
    ASSERT_TRUE(g);
    g->SetSharesOfRest(table, 0, 0, 1, 1);
    g->SetShares(button, 0.5, 1, 0.5, 1);
    host.show();
    host.resize(400, 160);
    g->setGeometry(host.rect());
    g->SetWidthTaken(120);
    EXPECT_EQ(table->geometry(), QRect(10, 10, 160, 110));
    EXPECT_EQ(button->geometry(), QRect(190, 130, 20, 20));
    g->SetWidthTaken(0);
    EXPECT_EQ(table->geometry(), QRect(10, 10, 280, 110));
    host.resize(200, 100);
    g->setGeometry(host.rect());
    EXPECT_EQ(table->geometry(), QRect(10, 10, 80, 50));
    EXPECT_EQ(button->geometry(), QRect(90, 70, 20, 20));
}

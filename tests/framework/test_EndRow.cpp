#include "UEndRow.h"

#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>

#include <gtest/gtest.h>

namespace {

// A page of 1000 x 700 in a scroll box, its end row drawn at its bottom.
struct TPage
{
    QScrollArea Area;
    QWidget *Content = new QWidget;
    QList<QPushButton *> Row;
    TPage(QSize shown, const QList<QRect> &buttons, Qt::Alignment side)
    {
        Content->resize(1000, 700);
        Area.setWidget(Content);
        Area.resize(shown);
        for (const QRect &r : buttons) {
            auto *b = new QPushButton(QStringLiteral("B"), Content);
            b->setGeometry(r);
            MarkEndRow(b, side);
            Row << b;
        }
        new TEndRowPin(&Area);
        Area.show();
        QApplication::processEvents();
    }
    QRect Shown(const QWidget *w) const { return QRect(w->mapTo(Area.viewport(), QPoint(0, 0)), w->size()); }
    bool AllInView() const
    {
        for (const QPushButton *b : Row)
            if (!Area.viewport()->rect().contains(Shown(b)))
                return false;
        return true;
    }
};

} // namespace

// Scrolled to the top left, the row sits at the shown bottom edge, each side
// at its own edge; in a box large enough it is back where it was drawn.
TEST(EndRow, StaysInViewAndReturnsToItsPlace)
{
    const QList<QRect> drawn = {{20, 660, 100, 30}, {880, 660, 100, 30}};
    TPage page({500, 300}, {drawn[0]}, Qt::AlignLeft);
    auto *right = new QPushButton(QStringLiteral("R"), page.Content);
    right->setGeometry(drawn[1]);
    MarkEndRow(right, Qt::AlignRight);
    right->show();
    page.Row << right;
    page.Area.horizontalScrollBar()->setValue(1);
    page.Area.horizontalScrollBar()->setValue(0);
    QApplication::processEvents();
    EXPECT_TRUE(page.AllInView());
    EXPECT_EQ(page.Row[0]->x(), drawn[0].x());
    EXPECT_FALSE(page.Row[0]->geometry().intersects(page.Row[1]->geometry()));

    // At the bottom right end the right button is back in its place, the
    // left one follows the shown left edge.
    page.Area.horizontalScrollBar()->setValue(page.Area.horizontalScrollBar()->maximum());
    page.Area.verticalScrollBar()->setValue(page.Area.verticalScrollBar()->maximum());
    QApplication::processEvents();
    EXPECT_TRUE(page.AllInView());
    EXPECT_EQ(page.Row[0]->y(), drawn[0].y());
    EXPECT_EQ(page.Row[1]->geometry(), drawn[1]);

    page.Area.horizontalScrollBar()->setValue(0);
    page.Area.verticalScrollBar()->setValue(0);
    page.Area.resize(1100, 800);
    QApplication::processEvents();
    EXPECT_EQ(page.Row[0]->geometry(), drawn[0]);
    EXPECT_EQ(page.Row[1]->geometry(), drawn[1]);
}

// A row wider than the shown part folds: its groups of buttons stand on
// lines above one another, all in view and none over another.
TEST(EndRow, RowWiderThanTheBoxFoldsIntoLines)
{
    TPage page({420, 300},
               {{20, 660, 100, 30}, {124, 660, 100, 30}, {600, 660, 100, 30}, {704, 660, 100, 30}, {808, 660, 100, 30}},
               Qt::AlignLeft);
    EXPECT_TRUE(page.AllInView());
    for (qsizetype i = 0; i < page.Row.size(); ++i)
        for (qsizetype k = i + 1; k < page.Row.size(); ++k)
            EXPECT_FALSE(page.Row[i]->geometry().intersects(page.Row[k]->geometry())) << i << " " << k;
    EXPECT_LT(page.Row[0]->y(), page.Row[4]->y());
}

// A panel's own row drawn above the page's row (New and History in their
// panel, the program's commands under it): with both moved to the shown
// bottom, the panel's row stands above the page's band, not under it.
TEST(EndRow, InnerRowStaysAboveTheOuterRowsBand)
{
    TPage page({600, 400}, {{300, 660, 100, 30}, {420, 660, 100, 30}}, Qt::AlignLeft);
    auto *panel = new QWidget(page.Content);
    panel->setGeometry(300, 20, 640, 600);
    auto *inner = new QPushButton(QStringLiteral("New"), panel);
    inner->setGeometry(100, 520, 170, 34);
    MarkEndRow(inner, Qt::AlignHCenter);
    panel->show();
    page.Area.verticalScrollBar()->setValue(1);
    page.Area.verticalScrollBar()->setValue(0);
    QApplication::processEvents();
    ASSERT_TRUE(page.AllInView());
    const QRect shownInner = page.Shown(inner);
    EXPECT_TRUE(page.Area.viewport()->rect().contains(shownInner));
    // Nothing of the page's row or its band lies over the inner button.
    for (QWidget *w : page.Content->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w != panel && w->isVisible())
            EXPECT_FALSE(page.Shown(w).intersects(shownInner)) << w->objectName().toStdString();
}

// Of two pages of a notebook, only the one shown places its row: a row on
// the hidden page covers nothing, and the shown row keeps to the bottom.
TEST(EndRow, RowOnAHiddenPageLeavesTheShownRowAtTheBottom)
{
    TPage page({600, 400}, {}, Qt::AlignLeft);
    QPushButton *rows[2] = {};
    for (int k = 0; k < 2; ++k) {
        auto *p = new QWidget(page.Content);
        p->setGeometry(page.Content->rect());
        rows[k] = new QPushButton(QStringLiteral("Next"), p);
        rows[k]->setGeometry(20, 660, 100, 30);
        MarkEndRow(rows[k]);
        p->setVisible(k == 1);
    }
    page.Area.verticalScrollBar()->setValue(1);
    page.Area.verticalScrollBar()->setValue(0);
    QApplication::processEvents();
    const QRect shown = page.Shown(rows[1]);
    EXPECT_TRUE(page.Area.viewport()->rect().contains(shown));
    EXPECT_GE(shown.bottom(), page.Area.viewport()->height() - 10) << "the row stands at " << shown.y();
}

#include "UComponentUnit.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QTest>
#include <gtest/gtest.h>

namespace {

const QString kLong = QStringLiteral("Ventilinsel, Anschluss an der Grundplatte");

QComboBox *Box(QWidget *parent, const QRect &r, const QStringList &items)
{
    auto *c = new QComboBox(parent);
    c->setGeometry(r);
    c->addItems(items);
    return c;
}

int TextWidth(const QWidget *w, const QString &text) { return w->fontMetrics().horizontalAdvance(text); }

// The list as it opens is as wide as its widest choice.
void ExpectListWide(QComboBox *c)
{
    c->showPopup();
    QApplication::processEvents();
    ASSERT_TRUE(c->view()->isVisible());
    EXPECT_GE(c->view()->viewport()->width(), c->view()->sizeHintForColumn(0));
    c->hidePopup();
}

} // namespace

TEST(FitComboBox, PlacedBoxGrowsToItsWidestChoiceWithinItsRow)
{
    QWidget w;
    w.resize(400, 100);
    QComboBox *c = Box(&w, QRect(10, 10, 60, 22), {QStringLiteral("Ohne"), QStringLiteral("Ohne Führung")});
    FitComboBox(c, 300);
    w.show();
    EXPECT_GT(c->width(), 60);
    EXPECT_LT(c->width(), 300);
    EXPECT_EQ(c->x(), 10);
    EXPECT_FALSE(c->property("TipFollowsText").toBool());
    EXPECT_TRUE(c->toolTip().isEmpty());
    ExpectListWide(c);
    // A longer choice added later widens it again, up to its row's room.
    c->addItem(kLong);
    EXPECT_GT(c->width(), TextWidth(c, kLong));
    EXPECT_LE(c->width(), 300);
    ExpectListWide(c);
}

TEST(FitComboBox, BoxWithoutRoomKeepsItsWidthAndShowsTheWholeTextAsToolTip)
{
    QWidget w;
    w.resize(400, 100);
    QComboBox *c = Box(&w, QRect(10, 10, 100, 22), {kLong, QStringLiteral("Kurz")});
    FitComboBox(c, 100);
    w.show();
    EXPECT_EQ(c->width(), 100);
    EXPECT_TRUE(c->property("TipFollowsText").toBool());
    EXPECT_EQ(c->toolTip(), kLong);
    ExpectListWide(c);
    // The tip follows the user's choice.
    c->setFocus();
    QTest::keyClick(c, Qt::Key_Down);
    EXPECT_EQ(c->currentText(), QStringLiteral("Kurz"));
    EXPECT_EQ(c->toolTip(), QStringLiteral("Kurz"));
    // Short choices only: no tip any more.
    c->clear();
    c->addItems({QStringLiteral("A"), QStringLiteral("B")});
    EXPECT_FALSE(c->property("TipFollowsText").toBool());
    EXPECT_TRUE(c->toolTip().isEmpty());
}

TEST(FitComboBox, PlacedBoxTakesTheRoomItsCaptionLeavesAfterItsText)
{
    QWidget w;
    w.resize(400, 100);
    auto *caption = new QLabel(QStringLiteral("Reibung"), &w);
    caption->setGeometry(0, 10, 166, 20);
    QComboBox *c = Box(&w, QRect(170, 10, 104, 22), {QStringLiteral("Ohne"), QStringLiteral("Rollreibung mit Führung")});
    FitComboBox(c, 108, {caption});
    w.show();
    EXPECT_LT(c->x(), 170);
    EXPECT_EQ(c->geometry().right(), 170 + 108 - 1);   // the right edge stays within the row
    EXPECT_GE(caption->width(), TextWidth(caption, caption->text()));
    EXPECT_LE(caption->geometry().right(), c->x());
    EXPECT_FALSE(c->property("TipFollowsText").toBool());

    // A caption whose text takes its width leaves nothing: the box keeps its
    // row's width and the tool tip.
    caption->setText(QStringLiteral("Reibungsbeiwert der Führung im Zylinder"));
    QComboBox *d = Box(&w, QRect(170, 40, 104, 22), {QStringLiteral("Rollreibung mit Führung")});
    auto *full = new QLabel(caption->text(), &w);
    full->setGeometry(0, 40, TextWidth(full, full->text()), 20);
    FitComboBox(d, 108, {full});
    EXPECT_EQ(d->geometry(), QRect(170, 40, 108, 22));
    EXPECT_TRUE(d->property("TipFollowsText").toBool());
    EXPECT_EQ(d->toolTip(), d->currentText());
}

TEST(FitComboBox, BoxInALayoutTakesWhatItsRowHas)
{
    QWidget w;
    auto *row = new QHBoxLayout(&w);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(new QLabel(QStringLiteral("Ventil"), &w));
    QComboBox *c = Box(&w, QRect(), {QStringLiteral("Kurz"), kLong});
    c->setMinimumWidth(80);
    row->addWidget(c);
    FitComboBox(c, 1000);
    w.resize(200, 30);
    w.show();
    // The layout and the box's resize arrive as events; under load they can
    // take more than one pass of the loop.
    EXPECT_TRUE(QTest::qWaitFor([c] { return c->property("TipFollowsText").toBool(); }, 2000));
    EXPECT_GE(c->width(), 80);
    EXPECT_TRUE(c->property("TipFollowsText").toBool());
    EXPECT_EQ(c->toolTip(), QStringLiteral("Kurz"));
    ExpectListWide(c);
    // Room enough: the whole text shows and the tip goes.
    w.resize(800, 30);
    EXPECT_TRUE(QTest::qWaitFor([c] { return !c->property("TipFollowsText").toBool(); }, 2000));
    EXPECT_GE(c->width(), TextWidth(c, kLong) + 20);
    EXPECT_FALSE(c->property("TipFollowsText").toBool());
    EXPECT_TRUE(c->toolTip().isEmpty());
}

/*
 * Exercises the station count dialog and the copy dialog as a user would, with simulated keys and
 * clicks, and reads back their boxes, captions and results. The count dialog hands its number to
 * the static ScreenFactory on OK unless CreateScreenOnOk is off, so a test that sets the factory
 * clears it again. The copy dialog keeps a source for each destination: a source button is pressed
 * first, then destination boxes are ticked, and CopyPairs gives the outcome. No manifold screen is
 * made here.
 */
#include "UInputNum.h"
#include "UManifoldCopy.h"
#include "UXMLLan.h"

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QStyle>
#include <QStyleOptionButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// Empties the number box and types the keys one by one, so the dialog's correction runs as it does
// for a user, then returns the text left in the box. With no keys the box simply stays empty.
QString Typed(TFrmInputNum &dlg, const char *keys)
{
    QLineEdit *edit = dlg.speNum->findChild<QLineEdit *>();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClicks(edit, QLatin1String(keys));
    return edit->text();
}

}  // namespace

TEST(StationCountDialog, CorrectsWhatIsTyped)
{
    TFrmInputNum dlg;
    dlg.show();
    // 25 is above the upper limit of 20 and 0 below the lower limit of 2. Both must be corrected
    // while typing, before speNumExit is called.
    EXPECT_EQ(Typed(dlg, "25"), "20");
    EXPECT_EQ(Typed(dlg, "0"), "2");
    EXPECT_EQ(Typed(dlg, "7a-."), "7") << "letters and signs are dropped";
    Typed(dlg, "");
    // Called directly in place of leaving the box, which is when an empty text has to become a
    // number.
    dlg.speNumExit();
    EXPECT_EQ(dlg.speNum->value(), 2) << "empty becomes 2";
    EXPECT_TRUE(dlg.labTitle->isVisible());
    EXPECT_FALSE(dlg.labTitle1->isVisible());
}

TEST(StationCountDialog, AdditionStartsAtTheCountAndCannotGoBelow)
{
    TFrmInputNum dlg;
    dlg.CreateScreenOnOk = false;
    dlg.TextVariant = 1;
    dlg.SetLimits(5, 20, 5);
    dlg.show();
    EXPECT_EQ(dlg.speNum->value(), 5);
    EXPECT_TRUE(dlg.LblInput1->isVisible());
    EXPECT_FALSE(dlg.LblInput->isVisible());
    // With 5 as the lower limit, a typed 3 must read 5 once the box is left.
    Typed(dlg, "3");
    dlg.speNumExit();
    EXPECT_EQ(dlg.speNum->value(), 5);
    int made = 0;
    // Counts calls through a reference to a local variable, so the factory has to be cleared
    // before the test returns.
    TFrmInputNum::ScreenFactory = [&](int) { ++made; };
    QTest::mouseClick(dlg.BtnOk, Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(made, 0) << "Addition only answers the number";
    TFrmInputNum::ScreenFactory = nullptr;
}

TEST(StationCountDialog, NewMakesTheScreenWithTheCount)
{
    TFrmInputNum dlg;
    dlg.show();
    // The first key leaves a 1, which is below the limit of 2. It must stand until the second key
    // arrives, or 12 could not be typed.
    Typed(dlg, "12");
    int count = 0;
    TFrmInputNum::ScreenFactory = [&](int n) { count = n; };
    QTest::mouseClick(dlg.BtnOk, Qt::LeftButton);
    TFrmInputNum::ScreenFactory = nullptr;
    EXPECT_EQ(count, 12);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

// A click on a destination's box, where the user ticks it.
static void Tick(QCheckBox *box)
{
    // Asks the style where the indicator square lies for this box and clicks its centre, so the
    // click lands right whatever the box's width or the platform's style.
    QStyleOptionButton o;
    o.initFrom(box);
    const QRect r = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &o, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, r.center());
}

TEST(CopyDialog, ShowsOnlyTheStationsAndCollectsTheLastSourcePerDestination)
{
    TFrmManifoldCopy dlg;
    dlg.SetStationCount(4);
    dlg.show();
    // The source buttons carry "None" at index 0 and so are indexed by station number, while the
    // destination boxes start at station 1 and need tag - 1.
    for (int tag = 1; tag <= 20; ++tag) {
        EXPECT_EQ(dlg.BaseButtons[tag]->isVisible(), tag <= 4) << tag;
        EXPECT_EQ(dlg.DestButtons[tag - 1]->isVisible(), tag <= 4) << tag;
    }
    EXPECT_TRUE(dlg.BaseButtons[0]->isVisible());
    EXPECT_TRUE(dlg.BaseButtons[1]->isChecked()) << "1 is pressed on opening";

    TFrmManifoldCopy six;
    six.SetStationCount(6);
    six.show();
    // Source 3 goes to stations 5 and 6, then "None" is pressed and 6 is clicked again. Station 5
    // keeps source 3 and station 6 falls back to 0, no source.
    QTest::mouseClick(six.BaseButtons[3], Qt::LeftButton);
    Tick(six.DestButtons[4]);
    Tick(six.DestButtons[5]);
    QTest::mouseClick(six.BaseButtons[0], Qt::LeftButton);
    Tick(six.DestButtons[5]);
    EXPECT_EQ(six.DestSource(5), 3);
    EXPECT_EQ(six.DestSource(6), 0);
    QTest::mouseClick(six.BaseButtons[2], Qt::LeftButton);
    Tick(six.DestButtons[1]);  // a station onto itself
    // Pairs hold source then destination, both counted from 0, in order of destination: station 2
    // onto itself is {1, 1} and station 3 onto 5 is {2, 4}. With a count of 3 the second pair
    // drops out, as station 5 lies beyond it.
    const QList<QPair<int, int>> expected{{1, 1}, {2, 4}};
    EXPECT_EQ(six.CopyPairs(6), expected);
    EXPECT_EQ(six.CopyPairs(3), (QList<QPair<int, int>>{{1, 1}}));
}

// The copy dialog reads as words in every language (never the designer
// names "CopyBase"/"CopyDest"); each destination is a check box that bears
// its station's number, ticked while it carries a source, which it shows.
TEST(CopyDialog, NamesItsRowsAndNumbersItsDestinationBoxes)
{
    for (const char *language : {"English", "Japanese", "Chinese", "German", "Italian", "Korean", "French", "Spanish",
                                 "Portuguese", "Russia", "ChineseTraditional"}) {
        SCOPED_TRACE(language);
        const TXMLLan lan(QStringLiteral(CRV_BIN_DIR "/Language/%1.xml").arg(QLatin1String(language)));
        for (const char *item : {"Label1.Caption", "Label2.Caption"}) {
            const QString text = lan.GetFormText(QStringLiteral("FrmManifoldCopy"), QLatin1String(item));
            EXPECT_FALSE(text.trimmed().isEmpty()) << item;
            EXPECT_NE(text, "CopyBase");
            EXPECT_NE(text, "CopyDest");
        }
    }
    TFrmManifoldCopy dlg;
    EXPECT_EQ(dlg.Label1->text(), "Copy from");
    EXPECT_EQ(dlg.Label2->text(), "Copy to");
    dlg.SetStationCount(3);
    dlg.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dlg));
    // The numbers are on the boxes; nothing else in the dialog shows a
    // station's number but the source buttons.
    for (int tag = 1; tag <= 3; ++tag) {
        EXPECT_EQ(dlg.DestButtons[tag - 1]->text(), QString::number(tag));
        EXPECT_TRUE(dlg.DestButtons[tag - 1]->isCheckable());
        EXPECT_FALSE(dlg.DestButtons[tag - 1]->isChecked());
    }
    for (QWidget *w : dlg.findChildren<QWidget *>()) {
        if (!w->isVisible() || dlg.BaseButtons.contains(w) || qobject_cast<QCheckBox *>(w))
            continue;
        const QString text = qobject_cast<QLabel *>(w)           ? qobject_cast<QLabel *>(w)->text()
                             : qobject_cast<QAbstractButton *>(w) ? qobject_cast<QAbstractButton *>(w)->text()
                                                                  : QString();
        // toInt sets the flag only when the whole text is a number, so captions such as "Copy
        // from" pass and a stray label "2" would fail.
        bool number = false;
        text.toInt(&number);
        EXPECT_FALSE(number) << w->objectName().toStdString() << " shows " << text.toStdString();
    }
    QTest::mouseClick(dlg.BaseButtons[2], Qt::LeftButton);
    Tick(dlg.DestButtons[0]);
    Tick(dlg.DestButtons[1]);
    EXPECT_TRUE(dlg.DestButtons[0]->isChecked());
    EXPECT_TRUE(dlg.DestButtons[1]->isChecked());
    EXPECT_FALSE(dlg.DestButtons[2]->isChecked());
    EXPECT_EQ(dlg.DestButtons[1]->text(), QStringLiteral("2 \u2190 2"));
    EXPECT_EQ(dlg.DestSource(2), 2);
    // A second tick keeps the source; "None" takes it away again.
    Tick(dlg.DestButtons[0]);
    // A click on a ticked check box normally clears it. Source 2 is still pressed, so the dialog
    // has to keep the tick in step with the source.
    EXPECT_TRUE(dlg.DestButtons[0]->isChecked());
    EXPECT_EQ(dlg.DestSource(1), 2);
    QTest::mouseClick(dlg.BaseButtons[0], Qt::LeftButton);
    Tick(dlg.DestButtons[1]);
    EXPECT_FALSE(dlg.DestButtons[1]->isChecked());
    EXPECT_EQ(dlg.DestButtons[1]->text(), "2");
    EXPECT_EQ(dlg.DestSource(2), 0);
    // OK copies what the boxes carry.
    QTest::mouseClick(dlg.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    EXPECT_EQ(dlg.CopyPairs(3), (QList<QPair<int, int>>{{1, 0}}));
}

#include "UInputNum.h"
#include "UManifoldCopy.h"
#include "UXMLLan.h"

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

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
    EXPECT_EQ(Typed(dlg, "25"), "20");
    EXPECT_EQ(Typed(dlg, "0"), "2");
    EXPECT_EQ(Typed(dlg, "7a-."), "7") << "letters and signs are dropped";
    Typed(dlg, "");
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
    Typed(dlg, "3");
    dlg.speNumExit();
    EXPECT_EQ(dlg.speNum->value(), 5);
    int made = 0;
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
    Typed(dlg, "12");
    int count = 0;
    TFrmInputNum::ScreenFactory = [&](int n) { count = n; };
    QTest::mouseClick(dlg.BtnOk, Qt::LeftButton);
    TFrmInputNum::ScreenFactory = nullptr;
    EXPECT_EQ(count, 12);
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
}

TEST(CopyDialog, ShowsOnlyTheStationsAndCollectsTheLastSourcePerDestination)
{
    TFrmManifoldCopy dlg;
    dlg.SetStationCount(4);
    dlg.show();
    for (int tag = 1; tag <= 20; ++tag) {
        EXPECT_EQ(dlg.BaseButtons[tag]->isVisible(), tag <= 4) << tag;
        EXPECT_EQ(dlg.DestButtons[tag - 1]->isVisible(), tag <= 4) << tag;
        EXPECT_EQ(dlg.DestPanels[tag - 1]->isVisible(), tag <= 4) << tag;
    }
    EXPECT_TRUE(dlg.BaseButtons[0]->isVisible());
    EXPECT_TRUE(dlg.BaseButtons[1]->isChecked()) << "1 is pressed on opening";

    TFrmManifoldCopy six;
    six.SetStationCount(6);
    six.show();
    QTest::mouseClick(six.BaseButtons[3], Qt::LeftButton);
    QTest::mouseClick(six.DestButtons[4], Qt::LeftButton);
    QTest::mouseClick(six.DestButtons[5], Qt::LeftButton);
    QTest::mouseClick(six.BaseButtons[0], Qt::LeftButton);
    QTest::mouseClick(six.DestButtons[5], Qt::LeftButton);
    EXPECT_EQ(six.DestButtons[4]->text(), "3");
    EXPECT_EQ(six.DestButtons[5]->text(), "");
    QTest::mouseClick(six.BaseButtons[2], Qt::LeftButton);
    QTest::mouseClick(six.DestButtons[1], Qt::LeftButton);  // a station onto itself
    const QList<QPair<int, int>> expected{{1, 1}, {2, 4}};
    EXPECT_EQ(six.CopyPairs(6), expected);
    EXPECT_EQ(six.CopyPairs(3), (QList<QPair<int, int>>{{1, 1}}));
}

// The copy dialog reads as words in every language (never the designer
// names "CopyBase"/"CopyDest"), and a destination that carries a source
// stands out from one that does not.
TEST(CopyDialog, NamesItsRowsAndMarksTheChosenDestinations)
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
    const QImage blank = dlg.DestButtons[1]->grab().toImage();
    QTest::mouseClick(dlg.BaseButtons[2], Qt::LeftButton);
    QTest::mouseClick(dlg.DestButtons[0], Qt::LeftButton);
    QTest::mouseClick(dlg.DestButtons[1], Qt::LeftButton);
    EXPECT_TRUE(dlg.DestButtons[0]->isChecked());
    EXPECT_TRUE(dlg.DestButtons[1]->isChecked());
    EXPECT_FALSE(dlg.DestButtons[2]->isChecked());
    EXPECT_EQ(dlg.DestButtons[1]->text(), "2");
    EXPECT_NE(dlg.DestButtons[1]->grab().toImage(), blank);
    // "None" takes the mark away again; a second click keeps the source.
    QTest::mouseClick(dlg.DestButtons[0], Qt::LeftButton);
    EXPECT_TRUE(dlg.DestButtons[0]->isChecked());
    EXPECT_EQ(dlg.DestButtons[0]->text(), "2");
    QTest::mouseClick(dlg.BaseButtons[0], Qt::LeftButton);
    QTest::mouseClick(dlg.DestButtons[1], Qt::LeftButton);
    EXPECT_FALSE(dlg.DestButtons[1]->isChecked());
    EXPECT_EQ(dlg.DestButtons[1]->text(), "");
    EXPECT_EQ(dlg.CopyPairs(3), (QList<QPair<int, int>>{{1, 0}}));
}

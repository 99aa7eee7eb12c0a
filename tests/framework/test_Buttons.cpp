#include "UComponentUnit.h"
#include "UUnitManager.h"
#include "TestSupport.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QApplication>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <cmath>

namespace {

// What the widget paints itself, without a window background.
QImage grabImage(QWidget &w)
{
    QImage out(w.size(), QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    w.render(&out, QPoint(), QRegion(), QWidget::DrawChildren);
    return out;
}

// The command skin as the button must show it: left edge unstretched, the
// rest of the bitmap stretched to the control.
QImage expectedSkin(const QPixmap &bitmap, int w, int h)
{
    QImage out(w, h, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.drawPixmap(QRect(0, 0, 10, h), bitmap, QRect(0, 0, 10, bitmap.height()));
    const QPixmap stretched = bitmap.scaled(w, h, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    p.drawPixmap(QRect(10, 0, w - 10, h), stretched, QRect(10, 0, w - 10, h));
    return out;
}

// Keeps the focus: the way an input that rejects its value behaves.
class FocusKeeper : public QObject
{
public:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() == QEvent::FocusOut)
            static_cast<QWidget *>(o)->setFocus();
        return false;
    }
};

} // namespace

TEST(Buttons, SkinsExistForEveryStyleAndState)
{
    for (const char *base : {"fbMin", "fbMax", "fbNormal", "fbClose", "fbHelp"})
        for (const char *state : {"", "Move", "Down"}) {
            const QPixmap pm = SkinBitmap(QString(base) + state);
            EXPECT_EQ(pm.size(), QSize(13, 13)) << base << state;
        }
    for (const char *name : {"btnUp", "btnMove", "btnDown"})
        EXPECT_EQ(SkinBitmap(name).size(), QSize(265, 34)) << name;
    EXPECT_TRUE(SkinBitmap("fbNothing").isNull());
    EXPECT_NE(SkinBitmap("btnUp").toImage(), SkinBitmap("btnDown").toImage());
}

TEST(Buttons, StyleDecidesTheSize)
{
    TSkinButton b;
    EXPECT_EQ(b.SkinButtonStyle(), sbsClose);
    EXPECT_EQ(b.size(), QSize(13, 13));
    b.resize(40, 20);
    b.SetSkinButtonStyle(sbsClose);          // unchanged: nothing reloaded
    EXPECT_EQ(b.size(), QSize(40, 20));
    b.SetSkinButtonStyle(sbsBtn);            // the command button keeps the form's size
    EXPECT_EQ(b.size(), QSize(40, 20));
    b.SetSkinButtonStyle(sbsHelp);
    EXPECT_EQ(b.size(), QSize(13, 13));
}

TEST(Buttons, CommandButtonKeepsItsLeftEdgeAndStretchesTheRest)
{
    QWidget parent;
    auto &b = *new TSkinButton(&parent);
    b.SetSkinButtonStyle(sbsBtn);
    b.resize(100, 34);
    EXPECT_EQ(grabImage(b), expectedSkin(SkinBitmap("btnUp"), 100, 34));
    b.resize(300, 50);
    EXPECT_EQ(grabImage(b), expectedSkin(SkinBitmap("btnUp"), 300, 50));

    // DownIn latches the pressed look (drawn over the up look) on a command
    // button only.
    b.SetDownIn(true);
    QImage pressed = expectedSkin(SkinBitmap("btnUp"), 300, 50);
    QPainter(&pressed).drawImage(0, 0, expectedSkin(SkinBitmap("btnDown"), 300, 50));
    EXPECT_EQ(grabImage(b), pressed);
    auto &title = *new TSkinButton(&parent);
    title.SetSkinButtonStyle(sbsMin);
    title.SetDownIn(true);
    EXPECT_EQ(grabImage(title), SkinBitmap("fbMin").toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));
}

TEST(Buttons, CaptionAndPicturePlaces)
{
    QWidget parent;
    auto &b = *new TSkinButton(&parent);
    b.SetSkinButtonStyle(sbsBtn);
    b.resize(200, 34);
    b.SetCaption("Calculate");
    const QFontMetrics fm(b.font());
    const int tw = fm.horizontalAdvance("Calculate");
    const int y = int(std::nearbyint((34 - fm.height()) / 2.0));
    EXPECT_EQ(b.CaptionPos(), QPoint(int(std::nearbyint((200 - tw) / 2.0)), y));
    b.SetAlignment(taRightJustify);           // drawn as centred
    EXPECT_EQ(b.CaptionPos(), QPoint(int(std::nearbyint((200 - tw) / 2.0)), y));
    b.SetAlignment(taLeftJustify);
    EXPECT_EQ(b.CaptionPos(), QPoint(25, y));

    // A 16-wide picture with fuchsia as its transparent colour.
    QPixmap picture(16, 16);
    picture.fill(QColor(255, 0, 255));
    {
        QPainter p(&picture);
        p.fillRect(6, 6, 4, 4, Qt::black);
    }
    b.SetPicture(picture);
    EXPECT_EQ(b.CaptionPos(), QPoint(25, y));  // without HavePicture the picture is not drawn
    const QImage plain = grabImage(b);
    b.SetHavePicture(true);
    const int x0 = int(std::nearbyint((200 - tw - 16 - 10) / 2.0));
    EXPECT_EQ(b.PicturePos(), QPoint(x0, 4));
    EXPECT_EQ(b.CaptionPos(), QPoint(x0 + 26, y));
    const QImage shown = grabImage(b);
    EXPECT_EQ(shown.pixel(x0 + 1, 5), plain.pixel(x0 + 1, 5));   // fuchsia is see-through
    EXPECT_EQ(QColor(shown.pixel(x0 + 7, 11)), QColor(Qt::black));
}

TEST(Buttons, MouseStatesClicksAndTheMaximiseSwap)
{
    QWidget form;
    form.resize(200, 100);
    auto *edit = new QLineEdit(&form);
    edit->setGeometry(10, 10, 100, 24);
    auto *max = new TSkinButton(&form);
    max->SetSkinButtonStyle(sbsMax);
    max->move(10, 50);
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));

    std::vector<TSkinButtonStyle> seen;
    QObject::connect(max, &TSkinButton::clicked, [&] { seen.push_back(max->SkinButtonStyle()); });

    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), max->mapToGlobal(QPointF(5, 5)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(max, &move);
    EXPECT_TRUE(max->IsHover());
    QTest::mousePress(max, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_TRUE(max->IsPressed());
    QTest::mouseRelease(max, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(max->IsPressed());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0], sbsMax);               // the click sees the style shown at the press
    EXPECT_EQ(max->SkinButtonStyle(), sbsNormal);
    EXPECT_EQ(QApplication::focusWidget(), max);

    // Released outside: no click, but the press ends and the style swaps.
    QTest::mousePress(max, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(max, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(max->SkinButtonStyle(), sbsMax);

    // Leaving clears the hover look.
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(max, &leave);
    EXPECT_FALSE(max->IsHover());

    // An input that keeps the focus (its value was refused) swallows the click.
    FocusKeeper keeper;
    edit->setFocus();
    edit->installEventFilter(&keeper);
    QTest::mouseClick(max, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(QApplication::focusWidget(), edit);
    edit->removeEventFilter(&keeper);

    // Other mouse buttons do nothing.
    QTest::mouseClick(max, Qt::RightButton, {}, QPoint(5, 5));
    EXPECT_EQ(seen.size(), 1u);
}

TEST(Buttons, UnitButtonIsAToolButtonThatOwnsACategoryRecord)
{
    TSpeedButtonEx b;
    EXPECT_EQ(b.ItemIndex, 0);
    EXPECT_EQ(b.CurNum, 0);
    EXPECT_EQ(b.DefaultItemIndex, 0);
    EXPECT_EQ(b.Para, nullptr);
    EXPECT_EQ(b.focusPolicy(), Qt::NoFocus);  // clicking it leaves the input focused
    std::weak_ptr<TSinglePara> watch;
    {
        auto para = std::make_shared<TSinglePara>();
        para->ParaId = 7;
        watch = para;
        b.SetOwnedPara(para);
    }
    ASSERT_FALSE(watch.expired());
    EXPECT_EQ(b.Para->ParaId, 7);
    b.SetOwnedPara(nullptr);
    EXPECT_TRUE(watch.expired());
    EXPECT_EQ(b.Para, nullptr);
}

// Assistive tools see a painted button as a button named by its caption and
// press it through the press action; a disabled one offers no action.
TEST(Buttons, PaintedButtonsAreNamedAndPressedByAssistiveTools)
{
    QWidget window;
    auto *b = new TSkinButton(&window);
    b->SetSkinButtonStyle(sbsBtn);
    b->SetCaption("Exit");
    auto *max = new TSkinButton(&window);
    max->SetSkinButtonStyle(sbsMax);
    max->setToolTip("Maximise");
    int clicks = 0;
    QObject::connect(b, &TSkinButton::clicked, [&] { ++clicks; });

    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(b);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->role(), QAccessible::Button);
    EXPECT_EQ(a->text(QAccessible::Name), "Exit");
    ASSERT_NE(a->actionInterface(), nullptr);
    EXPECT_EQ(a->actionInterface()->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 1);
    b->setEnabled(false);
    EXPECT_TRUE(a->actionInterface()->actionNames().isEmpty());
    a->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(clicks, 1);

    // A title button has no caption: its hint names it; pressing swaps it.
    QAccessibleInterface *m = QAccessible::queryAccessibleInterface(max);
    EXPECT_EQ(m->text(QAccessible::Name), "Maximise");
    m->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(max->SkinButtonStyle(), sbsNormal);
}

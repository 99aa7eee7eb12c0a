// The condition page in a larger window: the circuit picture grows in
// proportion, its column follows it, the models move over, and the page
// returns to its drawn places at its design size.
#include "InterStopFixture.h"
#include "UPictureText.h"

#include <QLabel>
#include <QStackedWidget>

class InterStopConditionsLayout : public InterStopFixture
{
};

TEST_F(InterStopConditionsLayout, CircuitGrowsIntoTheRoomAndReturnsAsDrawn)
{
    const QString shots = qEnvironmentVariable("CRV_SCREENSHOT_DIR");
    for (const char *language : {"English", "German"}) {
        SCOPED_TRACE(language);
        UseLanguage(language);
        TFrmInterStop &s = StandardCase();
        QWidget *page = s.nbInterStop->widget(TFrmInterStop::pgConditions);
        ASSERT_EQ(s.nbInterStop->currentWidget(), page);
        auto *models = page->findChild<QWidget *>(QStringLiteral("PlModel_Input"));
        ASSERT_TRUE(models);
        const QImage drawn = OwnPictureOf(s.ImaCircuit_Page1).toImage();
        ASSERT_FALSE(drawn.isNull());
        const QList<std::pair<QWidget *, QRect>> asDrawn{
            {s.ImaCircuit_Page2, {362, 40, 196, 210}}, {s.LblSummary_Page2, {350, 256, 220, 150}},
            {s.LblWeight, {350, 410, 150, 18}},        {s.LblSettingAngle, {350, 428, 150, 18}},
            {s.imaAngle, {350, 450, 104, 78}},         {s.imaFriction, {460, 450, 104, 78}},
            {models, {580, 40, 425, 420}}};
        for (const QSize size : {QSize(1012, 685), QSize(1388, 847), QSize(1012, 685)}) {
            SCOPED_TRACE(size.width());
            s.resize(size);
            QApplication::processEvents();
            ASSERT_EQ(page->size(), size);
            const QLabel *picture = s.ImaCircuit_Page2;
            if (size.width() == 1012) {
                for (const auto &[w, rect] : asDrawn)
                    EXPECT_EQ(w->geometry(), rect) << w->objectName().toStdString();
                EXPECT_EQ(picture->pixmap().toImage(), drawn);
                continue;
            }
            // Grown in proportion and painted at its shown size.
            EXPECT_GT(picture->width(), 196 * 3 / 2);
            EXPECT_NEAR(double(picture->width()) / picture->height(), 196.0 / 210.0, 0.01);
            EXPECT_EQ(picture->pixmap().size(), picture->size());
            // Inside the page, the summary whole, and the moved ones clear
            // of every other shown control.
            EXPECT_LE(s.LblSummary_Page2->heightForWidth(s.LblSummary_Page2->width()), s.LblSummary_Page2->height());
            for (const auto &[w, rect] : asDrawn) {
                EXPECT_TRUE(page->rect().contains(w->geometry())) << w->objectName().toStdString();
                for (QWidget *other : page->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
                    if (other != w && other->isVisibleTo(page)) {
                        EXPECT_FALSE(w->geometry().intersects(other->geometry()))
                            << w->objectName().toStdString() << " over " << other->objectName().toStdString();
                    }
            }
            if (!shots.isEmpty())
                s.grab().save(QStringLiteral("%1/interstop_conditions_%2_%3.png").arg(shots, language).arg(size.width()));
        }
        screen.reset();
    }
}

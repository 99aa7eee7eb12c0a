// Pictures of the screen's pages in English and Portuguese for a look by
// eye: only when CRV_SCREENSHOT_DIR names a folder.
#include "UPictureText.h"
#include "InterStopFixture.h"

#include <QStackedWidget>

// Takes the screen through its pages once per language, first with the standard case and then with
// the composition case, and saves a picture at each stop; no picture is compared with anything.
class InterStopScreenshots : public InterStopFixture
{
};

TEST_F(InterStopScreenshots, Pages)
{
    const QString dir = qEnvironmentVariable("CRV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "CRV_SCREENSHOT_DIR not set";
    for (const char *language : {"English", "German", "Japanese", "Portuguese"}) {
        UseLanguage(language);
        // Grabs whatever screen holds at the call, so it keeps working after each reset; "type" in
        // English gives interstop_type_English.png. The wait lets pending layout and painting
        // finish first.
        auto save = [&](const char *name) {
            QTest::qWait(50);
            screen->grab().save(dir + QStringLiteral("/interstop_%1_%2.png").arg(QLatin1String(name), QLatin1String(language)));
        };
        TFrmInterStop &s = Open();
        save("type");
        screen.reset();
        StandardCase();
        TFrmInterStop &c = *screen;
        // These two pages are set directly; the result page is reached by calculating.
        c.nbInterStop->setCurrentIndex(TFrmInterStop::pgConfig);
        save("config");
        c.nbInterStop->setCurrentIndex(TFrmInterStop::pgConditions);
        save("conditions");
        Click(c.BtnCalc_Page2);
        save("result");
        // With no aspect mode given, the picture is stretched to exactly 616 by 660.
        OwnPictureOf(c.ImaCircuit_Page1).scaled(616, 660).save(
            dir + QStringLiteral("/interstop_circuit_%1.png").arg(QLatin1String(language)));
        Click(c.TabCondensation);
        save("condensation");
        screen.reset();
        // The composition circuit: its result page and its picture.
        StandardCase(itComposition);
        TFrmInterStop &k = *screen;
        Click(k.BtnCalc_Page2);
        save("composition_result");
        OwnPictureOf(k.ImaCircuit_Page1).scaled(616, 660).save(
            dir + QStringLiteral("/interstop_composition_circuit_%1.png").arg(QLatin1String(language)));
        screen.reset();
        Q_UNUSED(s);
    }
}

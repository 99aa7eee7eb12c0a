// Pictures of the three dialogs in English and Japanese for a look by eye:
// only when CRV_SCREENSHOT_DIR names a folder (run under a real X server).
#include "PickerFixture.h"
#include "UFrmCharacterChange.h"
#include "UFrmCommFittings.h"
#include "UFrmCommFittings_Ver2.h"

#include <QLabel>
#include <QTest>

// Shows each dialog, waits until it is on screen and writes what it displays as a PNG, once per
// language. Each pass first puts that language's text table into the fixture's controller and only
// then builds its dialogs, so no dialog carries over from one language to the next. There is no
// comparison with stored pictures; the test fails only when a window does not appear or its data
// does not load.
class Screenshots : public PickerFixture
{
};

TEST_F(Screenshots, Dialogs)
{
    const QString dir = qEnvironmentVariable("CRV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "CRV_SCREENSHOT_DIR not set";
    ctrl.DebugLevel = 1;
    for (const char *language : {"English", "Japanese"}) {
        ctrl.XMLLan = std::make_unique<TXMLLan>(folder.Path(QStringLiteral("Language/%1.xml").arg(language)));
        ctrl.XMLLan->InstallMessageTexts();
        auto save = [&](QWidget *w, const char *name) {
            w->show();
            // ASSERT_TRUE leaves only this lambda, so a window that never appears is reported and
            // the next dialog still gets its turn.
            ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
            QTest::qWait(100);
            // The language is part of the name, as in picker_valve_English.png, so the second pass
            // does not overwrite the first.
            w->grab().save(dir + QStringLiteral("/%1_%2.png").arg(QLatin1String(name), QLatin1String(language)));
        };
        TFrmCommFittings_Ver2 valves;
        valves.ComponentKind = pkValve;
        valves.Circuit = {"C03", "V17", "K01", "S03"};
        valves.CurrentModelId = "166";
        save(&valves, "picker_valve");
        valves.hide();

        TFrmCommFittings_Ver2 cylinders;
        cylinders.ComponentKind = pkCylinder;
        cylinders.Circuit = {"C03", "V01", "K01", "S03"};
        save(&cylinders, "picker_cylinder");
        cylinders.hide();

        TFrmCommFittings branch;
        branch.ComponentKind = pkSpeedConR;
        branch.CylinderCode = "C03";
        branch.SpeedControllerCode = "S03";
        ASSERT_TRUE(branch.LoadModelList());
        save(&branch, "branch_speedcontroller");
        branch.hide();

        TFrmCharacterChange editor;
        ASSERT_TRUE(editor.Open(27, "M_Cylinder"));
        editor.labTitle->setText("Characteristics-XD2[]25-[]");
        save(&editor, "editor_cylinder");
        editor.hide();

        TFrmCharacterChange specon;
        ASSERT_TRUE(specon.Open(1, "M_Specon"));
        save(&specon, "editor_speedcontroller");
        specon.hide();
    }
}

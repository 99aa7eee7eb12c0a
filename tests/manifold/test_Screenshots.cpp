// Pictures of the manifold's dialogs and a result column in English and
// Japanese for a look by eye: only when CRV_SCREENSHOT_DIR names a folder.
#include "ManifoldFixture.h"
#include "UFrmManifold.h"
#include "UInputNum.h"
#include "UListPanel.h"
#include "UManifoldCopy.h"
#include "UXMLLan.h"

#include <QCheckBox>
#include <QTest>
#include <QLineEdit>
#include <QStackedWidget>
#include <QToolButton>

using ManifoldScreenshots = ManifoldFixture;

TEST_F(ManifoldScreenshots, Dialogs)
{
    const QString out = qEnvironmentVariable("CRV_SCREENSHOT_DIR");
    if (out.isEmpty())
        GTEST_SKIP() << "CRV_SCREENSHOT_DIR not set";
    // Each round replaces the texts before any dialog is built, because the dialogs are
    // constructed inside the loop.
    for (const char *language : {"English", "Japanese"}) {
        ctrl.XMLLan = std::make_unique<TXMLLan>(QStringLiteral(CRV_BIN_DIR "/Language/%1.xml").arg(language));
        // A failed ASSERT returns from this lambda only, so one window that does not appear loses
        // its own picture and the later ones are still taken.
        auto save = [&](QWidget *w, const char *name) {
            w->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
            QTest::qWait(100);
            // The name joins picture and language, such as manifold_count_English.png, so the
            // rounds do not overwrite each other.
            w->grab().save(out + QStringLiteral("/%1_%2.png").arg(QLatin1String(name), QLatin1String(language)));
        };
        TFrmInputNum count;
        save(&count, "manifold_count");
        TFrmManifoldCopy copy;
        // The station count is set before the clicks, so the picture shows a dialog with a base
        // and a destination already clicked.
        copy.SetStationCount(6);
        copy.BaseButtons[3]->click();
        copy.DestButtons[4]->click();
        save(&copy, "manifold_copy");
        QWidget holder;
        holder.resize(TListPanel::kWidth, TListPanel::kRows * TListPanel::kRowHeight + 4);
        TListPanel column(&holder, true, 0, 0, 0);
        // One value per row; the loop below indexes this array up to kRows, so it must have at
        // least that many entries.
        const double values[] = {0.4123, 0.0412, 0.3789, 250.4, 402.9, 380.2, 12.5, 0.583, 0.0523, 6.8};
        for (int k = 0; k < TListPanel::kRows; ++k)
            column.SetValue(k, values[k]);
        save(&holder, "manifold_result_column");
    }
}

// Walks one form per language through its pages. The steps depend on each other: each handler
// starts from the page the one before it left, so a picture cannot be moved or dropped together
// with its navigation calls without changing those that follow.
TEST_F(ManifoldScreenshots, Screen)
{
    const QString out = qEnvironmentVariable("CRV_SCREENSHOT_DIR");
    if (out.isEmpty())
        GTEST_SKIP() << "CRV_SCREENSHOT_DIR not set";
    for (const char *language : {"English", "German", "Japanese", "Russia"}) {
        ctrl.XMLLan = std::make_unique<TXMLLan>(QStringLiteral(CRV_BIN_DIR "/Language/%1.xml").arg(language));
        ctrl.NewCase = true;
        TFrmManifold s(nullptr, 3);
        s.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
        auto save = [&](const char *name) {
            QTest::qWait(100);
            s.grab().save(out + QStringLiteral("/%1_%2.png").arg(QLatin1String(name), QLatin1String(language)));
        };
        PickThreeStations(s);
        // Station 1 is changed before moving on, so the pages pictured next are filled from these
        // settings.
        s.Station(1).Wiz.PUSH_PULL = 0;
        s.Design.List[1].MovingIndex = 1;
        s.BtnNext_InputClick();
        save("manifold_common2");
        s.Btn1Click(0);
        s.FillStationModelGrid();
        save("manifold_input");
        s.BtnReturn_InputClick();
        save("manifold_cyl1");
        s.BtnNext_InputClick();
        s.BtnCompleteClick();
        save("manifold_complete");
        s.BtnReturn_CompleteClick();
        s.RunCalculation();
        // The result pictures need a finished calculation. If the form is on another page, the
        // test stops here and prints the caught messages.
        ASSERT_EQ(s.nbManifold->currentIndex(), mpCommonResult) << Messages.join('\n').toStdString();
        save("manifold_common_result");
        s.BtnToCacl_ResultClick();
        save("manifold_individual_result");
        s.SbCushionCalc->click();
        save("manifold_cushion");
    }
}

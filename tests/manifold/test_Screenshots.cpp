// Pictures of the manifold's dialogs and a result column in English and
// Japanese for a look by eye: only when CRV_SCREENSHOT_DIR names a folder.
#include "ManifoldFixture.h"
#include "UInputNum.h"
#include "UListPanel.h"
#include "UManifoldCopy.h"
#include "UXMLLan.h"

#include <QTest>
#include <QToolButton>

using ManifoldScreenshots = ManifoldFixture;

TEST_F(ManifoldScreenshots, Dialogs)
{
    const QString out = qEnvironmentVariable("CRV_SCREENSHOT_DIR");
    if (out.isEmpty())
        GTEST_SKIP() << "CRV_SCREENSHOT_DIR not set";
    for (const char *language : {"English", "Japanese"}) {
        ctrl.XMLLan = std::make_unique<TXMLLan>(QStringLiteral(CRV_BIN_DIR "/Language/%1.xml").arg(language));
        auto save = [&](QWidget *w, const char *name) {
            w->show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
            QTest::qWait(100);
            w->grab().save(out + QStringLiteral("/%1_%2.png").arg(QLatin1String(name), QLatin1String(language)));
        };
        TFrmInputNum count;
        save(&count, "manifold_count");
        TFrmManifoldCopy copy;
        copy.SetStationCount(6);
        copy.BaseButtons[3]->click();
        copy.DestButtons[4]->click();
        save(&copy, "manifold_copy");
        QWidget holder;
        holder.resize(TListPanel::kWidth, TListPanel::kRows * TListPanel::kRowHeight + 4);
        TListPanel column(&holder, true, 0, 0, 0);
        const double values[] = {0.4123, 0.0412, 0.3789, 250.4, 402.9, 380.2, 12.5, 0.583, 0.0523, 6.8};
        for (int k = 0; k < TListPanel::kRows; ++k)
            column.SetValue(k, values[k]);
        save(&holder, "manifold_result_column");
    }
}

// Pictures of the rotary screen's pages and its report in four languages,
// for a look by eye; only when CRV_SCREENSHOT_DIR names a folder.
#include "../ctrl/CtrlFixture.h"
#include "UFrmExplain.h"
#include "UFrmPrintRotate.h"
#include "UFrmPrintSave.h"
#include "UFrmRotateSelect.h"
#include "UGolbalCtrl.h"
#include "UReport.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPainter>
#include <QPrinter>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTest>

// Each language runs on its own folder, controller and screen, and the sole assertion is that
// Initialize succeeds. Results of copying, linking and saving are not checked, so a pass means the
// steps ran, while the pictures still need a look.
TEST(RotaryShots, PagesAndReportInFiveLanguages)
{
    const QString shots = qEnvironmentVariable("CRV_SCREENSHOT_DIR");
    if (shots.isEmpty())
        GTEST_SKIP() << "CRV_SCREENSHOT_DIR not set";
    for (const char *language : {"English", "German", "Russia", "Japanese", "Korean"}) {
        ProgramFolder folder;
        QFile::copy(QStringLiteral(CRV_BIN_DIR "/Language/%1.xml").arg(QLatin1String(language)),
                    folder.Path(QStringLiteral("Language/%1.xml").arg(QLatin1String(language))));
        QDir(folder.Path("")).mkpath("Img");
        // A link is enough because the pictures are just read here; its parent folder Img has to
        // exist first, hence the mkpath above.
        QFile::link(QStringLiteral(CRV_BIN_DIR "/Img/Rotate"), folder.Path("Img/Rotate"));
        folder.WriteIni(QStringLiteral("[System]\nUnitFreedom=1\nDefaultLanguage=%1\n").arg(QLatin1String(language)));
        MessageCapture messages;
        TGolbalCtrl ctrl;
        // A failure returns from the test here, before GolbalCtrl is set, so the global is not
        // left pointing at a destroyed controller.
        ASSERT_TRUE(ctrl.Initialize());
        GolbalCtrl = &ctrl;
        RegisterRotaryScreen();
        {
            // The inner block destroys the screen and its dialogs while ctrl is still alive and
            // GolbalCtrl still points to it.
            TFrmRotateSelect s;
            s.show();
            auto shot = [&](const char *page) {
                // Pending layout and paint events are handled first, so the grab shows the result
                // of the clicks or the resize just made.
                QApplication::processEvents();
                s.grab().save(QStringLiteral("%1/rotary_%2_%3.png").arg(shots, QLatin1String(page),
                                                                       QLatin1String(language)));
            };
            s.rb4->click();
            s.chk3->click();
            shot("page1");
            s.NbRotateSelect->setCurrentIndex(1);
            s.RadioButton4->click();
            s.rbInconsistent->click();
            shot("page2");
            s.RadioButton5->click();
            s.rbConsistent->click();
            // Page 3 is reached through the Next handler, unlike page 2, whose index is set
            // directly.
            s.sbConSelectNextClick();
            shot("page3");
            // The work area of the larger window, and back.
            s.resize(1388, 847);
            shot("page3_1400");
            s.resize(1012, 685);
            // Pound units, reached through the metric ones, and a row's
            // suggested time.
            for (int k = 0; k < 3; ++k)
                for (TSpeedButtonEx *b : {s.SpeedButtonEx14, s.SpeedButtonEx12, s.SpeedButtonEx28})
                    b->click();
            s.sgCylSelect->setCurrentCell(1, 5);
            shot("page3units");
            // Clicks add up across the steps: SpeedButtonEx14 and SpeedButtonEx28 end at 3 + 1 =
            // 4, SpeedButtonEx12 at 3 + 2 = 5. Changing one loop changes the units in the pictures
            // that follow.
            for (TSpeedButtonEx *b : {s.SpeedButtonEx14, s.SpeedButtonEx28})
                b->click();
            for (int k = 0; k < 2; ++k)
                s.SpeedButtonEx12->click();
            for (int mode : {0, 2}) {
                TFrmExplain explain(&s);
                explain.Prepare(mode, s);
                explain.show();
                QApplication::processEvents();
                explain.grab().save(QStringLiteral("%1/rotary_explain%2_%3.png").arg(shots).arg(mode).arg(QLatin1String(language)));
            }
            TFrmPrintSave dlg(s, &s);
            dlg.ediTitle->setText(QStringLiteral("Swing arm"));
            dlg.FillCircuitReport(5);
            TReport &r = dlg.Report();
            const int pages = r.Prepare(r.Printer().pageLayout());
            for (int n = 0; n < pages; ++n) {
                // A new QImage has undefined pixels, so it is filled with white before the report
                // paints on it.
                QImage page(1123, 794, QImage::Format_RGB32);
                page.fill(Qt::white);
                QPainter p(&page);
                r.PaintPage(p, n);
                // Painting is ended before the image is saved; the file number is n + 1, so page 0
                // becomes report1.
                p.end();
                page.save(QStringLiteral("%1/rotary_report%2_%3.png").arg(shots).arg(n + 1).arg(QLatin1String(language)));
            }
        }
        // Cleared before ctrl goes out of scope at the end of this round.
        GolbalCtrl = nullptr;
    }
}

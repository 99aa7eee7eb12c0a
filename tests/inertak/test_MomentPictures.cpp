// Pictures of the editor for a look by eye: set CRV_SCREENSHOT_DIR to a folder and
// run under a display (xvfb-run); skipped otherwise.
#include "ProgramParts.h"
#include "UAppPaths.h"
#include "UCommUnit.h"
#include "UComponentUnit.h"
#include "UInertak.h"
#include "UMoment.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Drives the moment editor with mouse and keyboard and saves PNG pictures of it for a person to
// look at. The parameter is the language name; it picks the texts and goes into the file names, so
// the three runs do not overwrite one another. One helper enters three shapes, the form is
// grabbed, and then page 7 is calculated on a new entry and grabbed both whole and as its input
// panel. The checks cover the form being there and exposed, not the pictures.
class MomentPictures : public testing::TestWithParam<const char *> {};

TEST_P(MomentPictures, EditorAndHollowCylinderPage)
{
    const QString out = qEnvironmentVariable("CRV_SCREENSHOT_DIR");
    if (out.isEmpty())
        GTEST_SKIP() << "CRV_SCREENSHOT_DIR not set";
    QTemporaryDir dir;
    LinkProgramParts(dir.path());
    SetExeDir(dir.path());
    // Answers message boxes with OK, as nobody is there to close one; the hook is taken out again
    // at the end.
    SetMessageDlgHook([](const QString &, const QString &, TMsgDlgType, TMsgDlgButtons) { return int(mrOk); });
    const QString language = QLatin1String(GetParam());
    ReadMomentData(nullptr, GetParam());
    TFrmMoment *form = InertakEditor();
    ASSERT_NE(form, nullptr);
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    auto enter = [&](int shape, bool hole, const QString &name, const std::vector<std::pair<const char *, const char *>> &values) {
        QTest::mouseClick(form->BtnNew, Qt::LeftButton);
        QTest::mouseClick(form->Img[shape], Qt::LeftButton);
        QTest::mouseClick(hole ? form->Rb_Jian : form->Rb_Jia, Qt::LeftButton);
        form->Pages[shape].Name->setText(name);
        // RbCz can be null, so it is tested before it is clicked.
        if (form->Pages[shape].RbCz && shape < 8) {
            QTest::mouseClick(form->Pages[shape].RbCz, Qt::LeftButton);
            form->Pages[shape].Material->setCurrentIndex(3);
        }
        for (const auto &[sym, v] : values) {
            QComboBox *c = form->Pages[shape].Find(QLatin1String(sym))->Input;
            // The old text is selected so that the keys replace it; otherwise 100 would be added
            // to what the box holds. The symbol must exist on the page, since the result of Find
            // is used directly.
            c->lineEdit()->selectAll();
            QTest::keyClicks(c->lineEdit(), QLatin1String(v));
        }
        QTest::mouseClick(form->BtnCacl, Qt::LeftButton);
        QTest::mouseClick(form->Btndenglu, Qt::LeftButton);
    };
    enter(4, false, "Disc", {{"d1", "100"}, {"h", "10"}, {"I", "0"}});
    enter(4, true, "Bore", {{"d1", "20"}, {"h", "10"}, {"I", "30"}});
    enter(1, false, "Arm", {{"d1", "10"}, {"a", "200"}, {"I", "100"}});
    QTest::qWait(100);
    form->grab().save(out + QStringLiteral("/inertak_editor_%1.png").arg(language));
    QTest::mouseClick(form->BtnNew, Qt::LeftButton);
    QTest::mouseClick(form->Img[7], Qt::LeftButton);
    QTest::mouseClick(form->Pages[7].RbCz, Qt::LeftButton);
    QTest::mouseClick(form->BtnCacl, Qt::LeftButton);
    QTest::qWait(100);
    form->grab().save(out + QStringLiteral("/inertak_page8_%1.png").arg(language));
    form->Plinput->grab().save(out + QStringLiteral("/inertak_page8_panel_%1.png").arg(language));
    Closefrm();
    SetMessageDlgHook(nullptr);
}

INSTANTIATE_TEST_SUITE_P(Languages, MomentPictures, testing::Values("English", "Japanese", "German"));

} // namespace

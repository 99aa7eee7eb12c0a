// The manifold's result pages in long-worded languages: the station pictures
// whole at the top of their page, the titles and result rows in the page's
// own font, each caption whole beside its box.
#include "ManifoldFixture.h"
#include "UComponentUnit.h"
#include "UFrmManifold.h"
#include "UListPanel.h"
#include "UXMLLan.h"

#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QStackedWidget>
#include <QTest>
#include <QToolButton>

namespace {

// Three stations with their models, as the pickers leave them, and the
// common part; then the run.
void RunThreeStations(TFrmManifold &s)
{
    PickThreeStations(s);
    s.BtnNext_InputClick();
    s.Btn1Click(0);
    s.FillStationModelGrid();
    s.BtnReturn_InputClick();
    s.BtnNext_InputClick();
    s.BtnCompleteClick();
    s.BtnReturn_CompleteClick();
    s.RunCalculation();
}

// Each picture of the circuit lies whole inside its page's content, from
// its top: names, numbers and arrows are drawn at the top of a picture.
void ExpectPicturesWhole(TFrmManifold &s, QWidget *content)
{
    for (int i = 0; i < s.StationCount(); ++i) {
        const TCircuitImage *p = s.StationImages[std::size_t(i)];
        ASSERT_EQ(p->parentWidget(), content);
        EXPECT_TRUE(content->rect().contains(p->geometry())) << "station " << i + 1;
        EXPECT_EQ(p->y(), 0) << "station " << i + 1;
    }
    for (const TCircuitImage *p : {s.Image100, s.Image101})
        EXPECT_TRUE(content->rect().contains(p->geometry())) << p->objectName().toStdString();
}

// The caption has its parent's font and its whole text on one line.
void ExpectWhole(const QLabel *l)
{
    SCOPED_TRACE(l->objectName().toStdString() + ": " + l->text().toStdString());
    EXPECT_EQ(l->font().pointSize(), l->parentWidget()->font().pointSize());
    EXPECT_LE(l->fontMetrics().horizontalAdvance(l->text()), l->contentsRect().width());
}

// Caption, box and unit of a row one after the other.
void ExpectInOrder(const TShowRow &r)
{
    SCOPED_TRACE(r.Label->objectName().toStdString());
    ExpectWhole(r.Label);
    EXPECT_LE(r.Label->geometry().right(), r.Edit->x());
    if (r.Unit)
        EXPECT_LE(r.Edit->geometry().right(), r.Unit->x());
}

} // namespace

using ManifoldResultLayout = ManifoldFixture;

TEST_F(ManifoldResultLayout, WholePicturesAndCaptionsInTheirOwnFont)
{
    const QString shots = qEnvironmentVariable("CRV_SCREENSHOT_DIR");
    for (const char *language : {"English", "German", "Russia", "Japanese"}) {
        SCOPED_TRACE(language);
        ctrl.XMLLan = std::make_unique<TXMLLan>(QStringLiteral(CRV_BIN_DIR "/Language/%1.xml").arg(language));
        ctrl.LoadCircuitNames(ctrl.CircuitPara);
        ctrl.NewCase = true;
        TFrmManifold s(nullptr, 3);
        s.resize(1012, 685);
        s.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&s));
        RunThreeStations(s);
        ASSERT_EQ(s.nbManifold->currentIndex(), mpCommonResult) << Messages.join('\n').toStdString();

        // The common page: the titles' column as wide as its longest title,
        // the result columns beside it.
        ExpectPicturesWhole(s, s.PlCommonResult);
        for (const QLabel *t : s.ListTitles) {
            ExpectWhole(t);
            EXPECT_LE(s.PlLeft->x() + t->geometry().right(), s.PlLeft->geometry().right());
        }
        for (int i = 0; i < s.StationCount(); ++i) {
            const QFrame *column = s.ResultPanels[std::size_t(i)]->Panel;
            EXPECT_GT(column->x(), s.PlLeft->geometry().right());
            EXPECT_GE(column->y(), s.Image100->geometry().bottom()) << "below the end plates";
            // Each unit whole beside its value.
            for (const TSpeedButtonEx *b : s.ResultPanels[std::size_t(i)]->Buttons)
                EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()) + 6, b->width()) << b->text().toStdString();
            // Each row of the column shows, no picture lies over it.
            for (const QLineEdit *e : s.ResultPanels[std::size_t(i)]->Edits) {
                const QPoint at = e->mapTo(s.PlCommonResult, e->rect().center());
                const QWidget *shown = s.PlCommonResult->childAt(at);
                EXPECT_TRUE(shown && column->isAncestorOf(shown)) << "station " << i + 1 << " row at " << at.y();
            }
        }
        EXPECT_LE(s.PlCommonResult->height(), s.ScbCommonResult->viewport()->height());

        // The station's page: its picture from the top, its rows whole.
        s.BtnToCacl_ResultClick();
        ExpectPicturesWhole(s, s.PlIndividualReslut);
        for (const TShowRow &r : s.ModelShow)
            ExpectInOrder(r);
        for (const TShowRow &r : s.CommonShow)
            ExpectInOrder(r);
        for (const TShowRow &r : s.ConditionShow) {
            ExpectInOrder(r);
            EXPECT_LE(r.Unit ? r.Unit->geometry().right() : r.Edit->geometry().right(), s.NbResult->width());
            EXPECT_GT(r.Label->x(), s.ModelShow[0].Edit->geometry().right());
        }
        for (const TShowRow &r : s.ResultShow) {
            ExpectInOrder(r);
            EXPECT_LE(r.Unit->geometry().right(), s.width());
        }
        if (!shots.isEmpty())
            for (const QSize size : {QSize(1012, 685), QSize(1388, 847)}) {
                s.resize(size);
                s.ShowResultPage(mpCommonResult);
                QTest::qWait(50);
                s.grab().save(QStringLiteral("%1/manifold_common_result_%2_%3.png").arg(shots, language).arg(size.width()));
                s.BtnToCacl_ResultClick();
                QTest::qWait(50);
                s.grab().save(
                    QStringLiteral("%1/manifold_individual_result_%2_%3.png").arg(shots, language).arg(size.width()));
            }
    }
}

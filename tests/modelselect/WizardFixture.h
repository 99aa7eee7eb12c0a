#pragma once
// A started controller on a copy of the catalogue with English texts, as the
// program's one controller, with message boxes caught; the wizard in a mode.
#include "../ctrl/CtrlFixture.h"
#include "OwnTrendFiles.h"
#include "UComponentUnit.h"
#include "UFrmModelSelect.h"
#include "UGolbalCtrl.h"
#include "UMessageText.h"
#include "UXMLLan.h"

#include <QChartView>
#include <QComboBox>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>
#include <QtCharts/QChart>
#include <QtCharts/QXYSeries>

#include <memory>

// The number of points of a chart's series; -1 when it has no such series.
inline int ChartPoints(QChartView *v, int series)
{
    const auto all = v->chart()->series();
    auto *s = series < all.size() ? qobject_cast<QXYSeries *>(all[series]) : nullptr;
    return s ? int(s->count()) : -1;
}

class WizardFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder.WriteIni("[System]\nUnitFreedom=1\n");
        QFile::link(QStringLiteral(CRV_BIN_DIR "/libTolm1.so"), folder.Path("libTolm1.so"));
        ASSERT_TRUE(ctrl.Initialize());
        GolbalCtrl = &ctrl;
        UseLanguage("English");
        messages.Messages.clear();
    }
    void TearDown() override
    {
        wizard.reset();
        RemoveOwnTrendFiles();
        GolbalCtrl = nullptr;
        OperateMode = 0;
    }

    void UseLanguage(const char *language)
    {
        ctrl.XMLLan = std::make_unique<TXMLLan>(folder.Path(QStringLiteral("Language/%1.xml").arg(language)));
        ctrl.XMLLan->InstallMessageTexts();
        ctrl.LoadCircuitNames(ctrl.CircuitPara);
    }

    TFrmModelSelect &Open(int mode)
    {
        OperateMode = std::uint8_t(mode);
        ctrl.EmbeddedScreen = false;
        wizard = std::make_unique<TFrmModelSelect>();
        wizard->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(wizard.get()));
        return *wizard;
    }

    // A click on a grid row as the user makes it.
    static void ClickRow(QTableWidget *g, int row)
    {
        const QRect r = g->visualItemRect(g->item(row, 0));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, r.center());
    }
    // Types a value into an input combo and leaves it.
    static void Type(QComboBox *c, const QString &text)
    {
        c->setFocus();
        c->lineEdit()->selectAll();
        QTest::keyClicks(c->lineEdit(), text);
    }

    ProgramFolder folder;
    MessageCapture messages;
    TGolbalCtrl ctrl;
    std::unique_ptr<TFrmModelSelect> wizard;
};

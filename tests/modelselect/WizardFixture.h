#pragma once
// A started controller on a copy of the catalogue with English texts, as the
// program's one controller, with message boxes caught; the wizard in a mode.
#include "../ctrl/CtrlFixture.h"
#include "OwnTrendFiles.h"
#include "UComponentUnit.h"
#include "UFrmModelSelect.h"
#include "UGolbalCtrl.h"
#include "UMessageText.h"
#include "UPickerCatalogue.h"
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

// The standard characteristic case's models, as the pickers hand them
// over: the cylinder, valve, silencer (where the circuit has one), tube and
// speed controller.
inline void NameStandardModels(TFrmModelSelect &w, int cylinder = 6)
{
    w.ApplyPickedModel(pkCylinder, cylinder, "", "", -1, -1);
    w.ApplyPickedModel(pkValve, 5, "", "", -1, -1);
    if (w.ediSilencer->isEnabled())
        w.ApplyPickedModel(pkSilencer, 3, "XSN-02", "", -1, -1);
    w.ApplyPickedModel(pkTubeR, 4, "TUBE-4", "", -1, -1);
    w.ApplyPickedModel(pkSpeedConR, 8, "XSE0310", "", -1, -1);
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

    // The language's texts, its file copied into the program folder where
    // the folder has none.
    void UseLanguage(const char *language)
    {
        QFile::copy(QStringLiteral(CRV_BIN_DIR "/Language/%1.xml").arg(language),
                    folder.Path(QStringLiteral("Language/%1.xml").arg(language)));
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

    // The standard characteristic case entered on a new wizard, not yet
    // calculated: 300 mm at 0.5 MPa, the second friction choice, both speed
    // controllers' openings 20, and the standard models.
    TFrmModelSelect &StandardCharacteristicInputs(int cylinder = 6)
    {
        TFrmModelSelect &w = Open(1);
        QTest::mouseClick(w.sbCirNext, Qt::LeftButton);
        Type(w.cboStorke, "300");
        Type(w.cboSupply, "0.5");
        w.cboFriction->setCurrentIndex(1);
        Type(w.cboOpeningSpeedConR, "20");
        Type(w.cboOpeningSpeedConL, "20");
        NameStandardModels(w, cylinder);
        return w;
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

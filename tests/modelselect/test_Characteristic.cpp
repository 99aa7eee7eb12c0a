// Characteristic mode as the user meets it: the models named through the
// pickers' answers, the check for missing models, the calculation and the
// result page with its values and charts.
#include "UCalcWizRec.h"
#include "UFrmPrintRes_Ver2.h"
#include "UPickerCatalogue.h"
#include "WizardFixture.h"

#include <QApplication>
#include <QBuffer>
#include <QChartView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStackedWidget>
#include <QtCharts/QChart>
#include <QtCharts/QXYSeries>

using Characteristic = WizardFixture;

TEST_F(Characteristic, FirstTubeAndSpeedControllerGoToBothSides)
{
    TFrmModelSelect &w = Open(1);
    QTest::mouseClick(w.sbCirNext, Qt::LeftButton);
    w.ApplyPickedModel(pkTubeR, 4, "TUBE-4", "", 2, -1);
    EXPECT_EQ(w.ediPipingR->text(), "TUBE-4");
    EXPECT_EQ(w.ediPipingL->text(), "TUBE-4");
    EXPECT_EQ(+MyWizRec.SelectTubeID2, 4);
    // The second pick goes to its side only.
    w.ApplyPickedModel(pkTubeL, 7, "TUBE-7", "", 1, -1);
    EXPECT_EQ(w.ediPipingR->text(), "TUBE-4");
    EXPECT_EQ(w.ediPipingL->text(), "TUBE-7");
    EXPECT_EQ(w.PickerPortTypes[5], 1);
    w.ApplyPickedModel(pkSpeedConL, 8, "XSE0310", "", 0, -1);
    EXPECT_EQ(w.ediSpeedConR->text(), "XSE0310");
    EXPECT_EQ(w.ediSpeedConL->text(), "XSE0310");
}

TEST_F(Characteristic, MissingModelsAreNamedInOrder)
{
    TFrmModelSelect &w = Open(1);
    QTest::mouseClick(w.sbCirNext, Qt::LeftButton);
    Type(w.cboStorke, "100");
    QTest::mouseClick(w.sbCalConNext, Qt::LeftButton);
    ASSERT_EQ(messages.Messages.size(), 1);
    EXPECT_EQ(messages.Messages[0], MessageText("MSG004"));
    w.ApplyPickedModel(pkCylinder, 6, "", "", -1, -1);
    messages.Messages.clear();
    QTest::mouseClick(w.sbCalConNext, Qt::LeftButton);
    ASSERT_EQ(messages.Messages.size(), 1);
    EXPECT_EQ(messages.Messages[0], MessageText("MSG005"));
    EXPECT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgConditions);
}

TEST_F(Characteristic, CalculationFillsTheResultPage)
{
    TFrmModelSelect &w = StandardCharacteristicInputs();
    EXPECT_FALSE(w.ediCylinder->text().isEmpty());
    EXPECT_FALSE(w.ediSolenoid->text().isEmpty());
    QTest::mouseClick(w.sbCalConNext, Qt::LeftButton);
    ASSERT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgResult)
        << messages.Messages.join('\n').toStdString();
    EXPECT_TRUE(w.isEnabled());
    EXPECT_GT(w.sbFullStrokeRes->CurNum, 0.0);
    EXPECT_FALSE(w.ediFullStrokeRes->text().isEmpty());
    EXPECT_GT(w.sbMaxRes->CurNum, 0.0);
    EXPECT_GT(w.StrokeEndVelocity, 0.0);
    EXPECT_EQ(w.ediResSelCyl->text(), w.ediCylinder->text());
    EXPECT_EQ(w.ediResSelSol->text(), w.ediSolenoid->text());
    EXPECT_EQ(w.ediResSelFlow1->text(), "XSE0310");
    // Both charts drawn: speed and acceleration, two pressures and the displacement.
    EXPECT_GT(ChartPoints(w.ChartTop, 0), 10);
    EXPECT_GT(ChartPoints(w.ChartTop, 1), 10);
    EXPECT_GT(ChartPoints(w.ChartDown, 0), 10);
    EXPECT_GT(ChartPoints(w.ChartDown, 2), 10);
    // The report names the characteristic calculation and has no pipe
    // connection row.
    TFrmPrintRes_Ver2 report;
    w.FillReport(report, TPrintEntries{});
    EXPECT_EQ(report.Caption("QRLabelModel"), w.imaChrst->text());
    EXPECT_TRUE(report.Caption("QRLabel154").isEmpty());
    EXPECT_TRUE(report.Caption("QRLabel155").isEmpty());
    // No work file is left.
    EXPECT_FALSE(QFile::exists(ctrl.TrendFilePath(MyWizRec.WriteFileName.Get())));
    // Return leads back to the conditions.
    QTest::mouseClick(w.sbCalReturn, Qt::LeftButton);
    EXPECT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgConditions);
}

// A short stroke with the default friction: the air rushes into the tubes
// near the speed of sound, and the calculation still reaches the result.
TEST_F(Characteristic, ShortStrokeWithTheDefaultFrictionReachesTheResult)
{
    TFrmModelSelect &w = Open(1);
    QTest::mouseClick(w.sbCirNext, Qt::LeftButton);
    Type(w.cboStorke, "100");
    Type(w.cboSupply, "0.5");
    Type(w.cboOpeningSpeedConR, "20");
    Type(w.cboOpeningSpeedConL, "20");
    NameStandardModels(w);
    QTest::mouseClick(w.sbCalConNext, Qt::LeftButton);
    ASSERT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgResult)
        << messages.Messages.join('\n').toStdString();
    EXPECT_TRUE(messages.Messages.isEmpty()) << messages.Messages.join('\n').toStdString();
    const double stroke = w.sbFullStrokeRes->CurNum;
    EXPECT_GT(stroke, 0.05);
    EXPECT_LT(stroke, 1.0);
    EXPECT_GT(w.sbMaxRes->CurNum, 0.0);
    EXPECT_GT(w.StrokeEndVelocity, 0.0);
    EXPECT_GT(ChartPoints(w.ChartTop, 0), 10);
    EXPECT_GT(ChartPoints(w.ChartDown, 0), 10);
}

TEST_F(Characteristic, AnEmptyInputBlocksTheCalculation)
{
    TFrmModelSelect &w = Open(1);
    QTest::mouseClick(w.sbCirNext, Qt::LeftButton);
    NameStandardModels(w);
    w.cboStorke->setEditText(QString());
    QTest::mouseClick(w.sbCalConNext, Qt::LeftButton);
    ASSERT_EQ(messages.Messages.size(), 1);
    EXPECT_TRUE(messages.Messages[0].startsWith(MessageText("MSG0017")));
    EXPECT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgConditions);
}

// The warning the service's run gives for a side whose speed controller
// sits at the cylinder only: which side is tested follows the quick-exhaust
// valve's code.
TEST_F(Characteristic, ServiceTopologyWarningByCircuit)
{
    TFrmModelSelect &w = Open(1);
    struct TCase
    {
        const char *Cylinder, *SpeedCon, *Quick;
        int Right, Left;
        bool Warns;
    };
    const TCase cases[] = {
        {"C01", "S02", "K01", 0, 0, false},  // class 3: no side tested
        {"C01", "S02", "K02", 0, 1, true},   // class 1: the right side
        {"C01", "S02", "K02", 1, 0, false},
        {"C02", "S02", "K03", 1, 0, true},   // class 1, K03: the left side
        {"C02", "S02", "K04", 0, 1, true},   // class 2: the right side
        {"C02", "S02", "K05", 0, 1, false},  // class 2, K05: the left side
        {"C02", "S02", "K05", 1, 0, true},
        {"C03", "S02", "K02", 0, 0, false},  // after C02 in text order
        {"C01", "S01", "K02", 0, 0, false},  // no speed controller
    };
    for (const TCase &c : cases) {
        MyWizRec.CYLINDER_CTG.Set(c.Cylinder);
        MyWizRec.SPDCONT_CTG.Set(c.SpeedCon);
        MyWizRec.QUICK_CTG.Set(c.Quick);
        MyWizRec.SPLOC_R = c.Right;
        MyWizRec.SPLOC_L = c.Left;
        messages.Messages.clear();
        w.WarnServiceTopology();
        EXPECT_EQ(messages.Messages, c.Warns ? QStringList{MessageText("ERRMSG500")} : QStringList{})
            << c.Cylinder << " " << c.SpeedCon << " " << c.Quick << " R" << c.Right << " L" << c.Left;
    }
}

// At 1400x900 the result's list and charts take the extra height and the
// buttons below them follow their foot, back at 1024x738 they return.
TEST_F(WizardFixture, ResultButtonsFollowTheGrowingListAndCharts)
{
    const QString shots = qEnvironmentVariable("CRV_SCREENSHOT_DIR");
    for (const char *language : {"English", "German", "Russia", "Japanese"}) {
        SCOPED_TRACE(language);
        UseLanguage(language);
        TFrmModelSelect &w = Open(1);
        w.resize(1012, 685);
        QTest::mouseClick(w.sbCirNext, Qt::LeftButton);
        Type(w.cboStorke, "300");
        Type(w.cboSupply, "0.5");
        Type(w.cboOpeningSpeedConR, "20");
        Type(w.cboOpeningSpeedConL, "20");
        NameStandardModels(w);
        QTest::mouseClick(w.sbCalConNext, Qt::LeftButton);
        ASSERT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgResult)
            << messages.Messages.join('\n').toStdString();
        QWidget *page = w.nbMainSecondTop->currentWidget();
        // The gauge shows while the shock absorber screen is made.
        w.pbToShock->show();
        const int listHeight = w.nbResult->height(), chartsHeight = w.ChartTop->height() + w.ChartDown->height();
        const QPoint gauge = w.pbToShock->pos() - w.sbToShock->pos();
        for (const QSize size : {QSize(1388, 847), QSize(1012, 685)}) {
            SCOPED_TRACE(size.width());
            w.resize(size);
            QApplication::processEvents();
            const int grown = size.height() - 685;
            EXPECT_EQ(w.nbResult->height(), listHeight + grown);
            EXPECT_EQ(w.ChartTop->height() + w.ChartDown->height(), chartsHeight + grown);
            const QRect list = QRect(w.nbResult->mapTo(page, QPoint()), w.nbResult->size());
            const QRect chart = QRect(w.ChartDown->mapTo(page, QPoint()), w.ChartDown->size());
            const int bottom = std::max(list.bottom(), chart.bottom());
            const QList<QWidget *> foot = {w.sbToChrst, w.sbToShock, w.pbToShock, w.sbCalSave,
                                           w.sbCalPrint, w.sbCalReturn, w.sbCalCancel};
            for (QWidget *b : foot) {
                SCOPED_TRACE(b->objectName().toStdString());
                EXPECT_GT(b->y(), bottom);
                EXPECT_LE(b->geometry().bottom(), page->height());
                EXPECT_FALSE(b->geometry().intersects(list));
                EXPECT_FALSE(b->geometry().intersects(chart));
            }
            // The gauge stays beside its button.
            EXPECT_EQ(w.pbToShock->pos() - w.sbToShock->pos(), gauge);
            // Model changing ends the row of list choices above the list,
            // inside the head and over none of its neighbours.
            auto *head = page->findChild<QWidget *>(QStringLiteral("panResHead"));
            ASSERT_TRUE(head);
            const QRect change(w.sbSilSelect->mapTo(page, QPoint()), w.sbSilSelect->size());
            EXPECT_TRUE(QRect(head->mapTo(page, QPoint()), head->size()).contains(change));
            EXPECT_EQ(change.top(), w.sbResConden->mapTo(page, QPoint()).y());
            EXPECT_FALSE(change.intersects(list));
            for (const QObject *o : w.sbSilSelect->parentWidget()->children())
                if (auto *n = qobject_cast<const QWidget *>(o); n && n != w.sbSilSelect && n->isVisible())
                    EXPECT_FALSE(n->geometry().intersects(w.sbSilSelect->geometry())) << qPrintable(n->objectName());
            if (!shots.isEmpty())
                w.grab().save(QStringLiteral("%1/wizard_result_%2_%3.png").arg(shots, language).arg(size.width()));
        }
        w.pbToShock->hide();
        wizard.reset();
    }
}

// Selection mode as the user meets it: New, the default circuit, the
// conditions, the three series pages and the calculation with its result
// page; the same case through the web service; inputs that never reach a
// calculation; the library's messages on the way back.
#include "TestVEKService.h"
#include "UPickerCatalogue.h"
#include "UCalcObject.h"
#include "UCalcQuery.h"
#include "UCalcWizRec.h"
#include "UFrmCalState.h"
#include "UFrmPrintRes_Ver2.h"
#include "UHtmlExport.h"
#include "UPackedRecord.h"
#include "UPrintSource.h"
#include "USelectionCalc.h"
#include "UWrapCOMDM_ICOM.h"
#include "WizardFixture.h"
#include "HangGuard.h"
#include "UMessageText.h"
#include "../framework/test_ProgramFolder.h"
#include "UFrmMainShell.h"
#include "TestPacked.h"
#include "TestServiceBlocks.h"

#include <QBuffer>
#include <QChartView>
#include <QFontMetrics>
#include <QLabel>
#include <QMap>
#include <QCoreApplication>
#include <QPointer>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QtCharts/QChart>
#include <QtCharts/QAbstractAxis>
#include <QtCharts/QXYSeries>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <functional>

namespace {

// The library object with the message of a chosen run replaced: the runs of
// calculation mode ForcedCal answer Forced (the real run goes first).
class ScriptedTolm : public CTOLMView1
{
public:
    explicit ScriptedTolm(CTOLMView1 *real) : Real(real) {}
    int32_t Simulation() override
    {
        static_cast<TTolm1Data &>(*Real) = static_cast<const TTolm1Data &>(*this);
        const int32_t r = Real->Simulation();
        static_cast<TTolm1Data &>(*this) = static_cast<const TTolm1Data &>(*Real);
        return Forced >= 0 && simu_p.N_CAL == ForcedCal ? Forced : r;
    }
    CTOLMView1 *Real;
    int Forced = -1;
    int ForcedCal = 2;
};

struct TOutcome
{
    QString Models;
    double FullStroke = 0;
    double MaxVelocity = 0;
};

} // namespace

class Selection : public WizardFixture
{
protected:
    // New -> default circuit -> 100 mm, 1 s, 0.5 MPa -> series -> valve
    // and piping; stops on the piping page. onCylinderPage acts on the
    // cylinder series page before its Next.
    void ToPipingPage(TFrmModelSelect &w, const std::function<void(TFrmModelSelect &)> &onCylinderPage = {})
    {
        QTest::mouseClick(w.sbCirNext, Qt::LeftButton);
        ASSERT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgConditions);
        EXPECT_EQ(MyWizRec.CYLINDER_CTG.Get(), QString());
        Type(w.cboStorke, "100");
        Type(w.cboStrokeTime, "1");
        Type(w.cboSupply, "0.5");
        QTest::mouseClick(w.sbConSelectNext, Qt::LeftButton);
        ASSERT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgCylSeries)
            << messages.Messages.join('\n').toStdString();
        EXPECT_EQ(MyWizRec.CYLINDER_CTG.Get(), "C03");
        EXPECT_EQ(MyWizRec.SPDCONT_CTG.Get(), "S03");
        EXPECT_EQ(MyWizRec.QUICK_CTG.Get(), "K01");
        EXPECT_EQ(MyWizRec.VALVE_CTG.Get(), "V01");
        EXPECT_GT(w.SgCylSelect->rowCount(), 0);
        EXPECT_FALSE(w.cboCylJoinStyle->currentText().isEmpty());
        if (onCylinderPage)
            onCylinderPage(w);
        QTest::mouseClick(w.sbCylNext, Qt::LeftButton);
        ASSERT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgValSeries)
            << messages.Messages.join('\n').toStdString();
        EXPECT_GT(+MyWizRec.SelectCylinderID, 0);
        EXPECT_GT(w.sgSolSelect->rowCount(), 0);
        QTest::mouseClick(w.sbValNext, Qt::LeftButton);
        ASSERT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgPipSeries)
            << messages.Messages.join('\n').toStdString();
        EXPECT_GT(w.sgPipSelect->rowCount(), 0);
    }

    // The service's side: it fills and runs a library object of its own as
    // the program does locally, and hands back the result block and the
    // packed trend file. With a local gateway it reads the catalogue through
    // that, not through the service it stands for.
    TTestVEKService::TCalcHandler ServeLikeTheLibrary(CTOLMView1 *serviceObject, QTemporaryDir &serviceFiles,
                                                      std::unique_ptr<TWrapVEKCOM_DML> *localGateway = nullptr)
    {
        return [this, serviceObject, &serviceFiles, localGateway](const QString &op, const QByteArray &input,
                                                                   QByteArray &out) {
            TWizRec rec;
            if (!RecordFromBytes(input, rec, 1))
                return 5;
            int mode = 0, ncal = 0;
            TFillFlags flags{0, 0, 1, 1, 1};
            if (op == QLatin1String("ExecChrstCalcSim2")) {
                mode = 1;
                flags = {0, 1, 0, 0, 0};
            } else if (op == QLatin1String("ExecChrstCalcAddValve")) {
                mode = 5;
            } else if (op == QLatin1String("ExecChrstCalcPip")) {
                ncal = 2;
            }
            TTolm1Data &d = serviceObject->Data();
            const QByteArray name = rec.WriteFileName.Get().toLatin1();
            std::memset(d.sys_p.WriteFileName, 0, sizeof d.sys_p.WriteFileName);
            std::memcpy(d.sys_p.WriteFileName, name.constData(), std::size_t(qMin<qsizetype>(name.size(), 32)));
            const bool wasWeb = ctrl.WebMode;
            ctrl.WebMode = false;
            if (localGateway)
                std::swap(ctrl.Gateway, *localGateway);
            const bool filled =
                FillCalcObjectIn(ctrl, d, -1, 0, rec, {1, 0, 0, 0, 0}) && FillCalcObjectIn(ctrl, d, mode, ncal, rec, flags);
            if (localGateway)
                std::swap(ctrl.Gateway, *localGateway);
            ctrl.WebMode = wasWeb;
            if (!filled)
                return 4;
            const int result = serviceObject->Simulation();
            out = ServiceBlock180(d);
            const QString written = QCoreApplication::applicationDirPath() + '/' + QString::fromLatin1(name) + ".dat";
            QFile trend(written);
            const QByteArray plain = trend.open(QIODevice::ReadOnly) ? trend.readAll() : QByteArray();
            trend.close();
            QFile::remove(written);
            QFile file(serviceFiles.filePath(QString::fromLatin1(name) + ".dat.dat"));
            if (file.open(QIODevice::WriteOnly))
                file.write(PackedResult(plain));
            return result;
        };
    }

    TOutcome RunToResult()
    {
        TFrmModelSelect &w = Open(0);
        ToPipingPage(w);
        QTest::mouseClick(w.sbPipNext, Qt::LeftButton);
        TOutcome o;
        EXPECT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgResult)
            << messages.Messages.join('\n').toStdString();
        if (w.nbMainSecondTop->currentIndex() != TFrmModelSelect::pgResult)
            return o;
        EXPECT_TRUE(w.isEnabled());
        EXPECT_EQ(FrmCalState, nullptr);
        o.Models = QStringList{w.ediResSelCyl->text(), w.ediResSelSol->text(), w.ediResSelSil->text(),
                               w.ediResSelFlow1->text(), w.ediResSelFlow2->text(), w.ediResSelPip->text()}
                       .join('|');
        o.FullStroke = w.sbFullStrokeRes->CurNum;
        o.MaxVelocity = w.sbMaxRes->CurNum;
        // The motion time meets the full stroke time asked for.
        EXPECT_GT(o.FullStroke, 0.0);
        EXPECT_LE(o.FullStroke, 1.0 * 1.05);
        // The cylinder's number carries the stroke; the list its quantities.
        EXPECT_TRUE(w.ediResSelCyl->text().contains("100")) << w.ediResSelCyl->text().toStdString();
        EXPECT_EQ(w.ediSelCylNum->text(), "1");
        EXPECT_EQ(w.ediSelSolNum->text(), "1");
        EXPECT_FALSE(w.ediResSelFlow1->text().isEmpty());
        EXPECT_EQ(w.ediStorkeRes->text(), w.cboStorke->currentText());
        EXPECT_DOUBLE_EQ(w.sbStorkeRes->CurNum, 100.0);
        EXPECT_EQ(w.ediSupplyRes->text(), w.cboSupply->currentText());
        EXPECT_EQ(w.ediDirRes->text(), w.rbPushL->text());
        EXPECT_EQ(w.Label65->text(), w.labTitleApp1->text());
        EXPECT_EQ(w.ediAppfac1->text(), w.cboApp1->currentText());
        EXPECT_FALSE(w.Label63->text().isEmpty());
        // Four series: speed, acceleration; two pressures and the displacement.
        EXPECT_GT(ChartPoints(w.ChartTop, 0), 10);
        EXPECT_GT(ChartPoints(w.ChartTop, 1), 10);
        EXPECT_GT(ChartPoints(w.ChartDown, 0), 10);
        EXPECT_GT(ChartPoints(w.ChartDown, 1), 10);
        EXPECT_GT(ChartPoints(w.ChartDown, 2), 10);
        EXPECT_FALSE(QFile::exists(ctrl.TrendFilePath(MyWizRec.WriteFileName.Get())));
        // The cushion check ran on the result.
        EXPECT_FALSE(w.ediEnergyAbs->text().isEmpty());
        return o;
    }
};

// At 0.45 MPa the stroke's maximum pressure lies above the supply and above
// every chamber pressure the chart draws: it is the cushion chamber's, which
// the trend does not hold, and the lower chart says so.
TEST_F(Selection, MaximumPressureAboveTheChartIsSaidToBeTheCushionChambers)
{
    TFrmModelSelect &w = Open(0);
    QTest::mouseClick(w.sbCirNext, Qt::LeftButton);
    Type(w.cboStorke, "100");
    Type(w.cboStrokeTime, "1");
    Type(w.cboSupply, "0.45");
    QTest::mouseClick(w.sbConSelectNext, Qt::LeftButton);
    QTest::mouseClick(w.sbCylNext, Qt::LeftButton);
    QTest::mouseClick(w.sbValNext, Qt::LeftButton);
    QTest::mouseClick(w.sbPipNext, Qt::LeftButton);
    ASSERT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgResult)
        << messages.Messages.join('\n').toStdString();
    double drawn = 0;
    for (int s : {0, 1})
        for (const QPointF &p : qobject_cast<QXYSeries *>(w.ChartDown->chart()->series()[s])->points())
            drawn = std::max(drawn, p.y());
    EXPECT_NEAR(drawn, 0.45, 1e-9) << "the chambers reach the supply and no more";
    EXPECT_GT(w.sbPressureRes->CurNum, drawn + 0.1);
    const QString note = ctrl.XMLLan->GetFormText(QStringLiteral("ResultCharts"), QStringLiteral("ChartDown.CushionPeak.Caption"));
    ASSERT_FALSE(note.isEmpty());
    EXPECT_EQ(w.ChartDown->chart()->title(), note);
    // The note reads whole over the chart in every language.
    const QFontMetrics fm(w.ChartDown->chart()->titleFont());
    for (const char *language : {"English", "Japanese", "Chinese", "German", "Italian", "Korean", "French", "Spanish",
                                 "Portuguese", "Russia", "ChineseTraditional"}) {
        const TXMLLan lan(QStringLiteral(CRV_BIN_DIR "/Language/%1.xml").arg(QLatin1String(language)));
        const QString text = lan.GetFormText(QStringLiteral("ResultCharts"), QStringLiteral("ChartDown.CushionPeak.Caption"));
        EXPECT_FALSE(text.isEmpty()) << language;
        EXPECT_LE(fm.horizontalAdvance(text), w.ChartDown->width() - 40) << language;
    }
}

// The exported charts are pictures of the report's frames whatever the size
// of the views on the page: a view squeezed to a sliver exports the same.
TEST_F(Selection, ExportedChartsHaveTheFramesSizeWhateverTheView)
{
    ASSERT_FALSE(RunToResult().Models.isEmpty());
    TFrmModelSelect &w = *wizard;
    auto exported = [&] {
        TFrmPrintRes_Ver2 report;
        w.FillReport(report, TPrintEntries{});
        QMap<QString, QImage> pictures;
        for (const THtmlPicture &p : BuildHtmlPage(report, false, QStringLiteral("wizard_")).Pictures)
            pictures.insert(p.FileName, p.Picture);
        return pictures;
    };
    // The columns the speed curve reaches.
    auto curveWidth = [](const QImage &chart) {
        int columns = 0;
        for (int x = 0; x < chart.width(); ++x)
            for (int y = 0; y < chart.height(); ++y)
                if (const QColor c(chart.pixel(x, y)); c.red() > 200 && c.green() < 90 && c.blue() < 90) {
                    ++columns;
                    break;
                }
        return columns;
    };
    const QSize top(qRound(273 * kChartPictureScale), qRound(126 * kChartPictureScale));
    const QSize down(qRound(273 * kChartPictureScale), qRound(141 * kChartPictureScale));
    const QMap<QString, QImage> shown = exported();
    if (const QString dir = qEnvironmentVariable("CRV_SCREENSHOT_DIR"); !dir.isEmpty())
        for (auto it = shown.begin(); it != shown.end(); ++it)
            it.value().save(dir + QLatin1Char('/') + QString(it.key()).replace(QLatin1String(".bmp"), QLatin1String(".png")));
    EXPECT_EQ(shown.value("wizard_ChartTop.bmp").size(), top);
    EXPECT_EQ(shown.value("wizard_ChartDown.bmp").size(), down);
    EXPECT_GT(curveWidth(shown.value("wizard_ChartTop.bmp")), top.width() / 2);
    const QSize kept = w.ChartTop->size();
    w.ChartTop->resize(42, 212);
    const QSize narrow = w.ChartTop->size();
    ASSERT_LT(narrow.width(), top.width() / 2);
    const QMap<QString, QImage> squeezed = exported();
    EXPECT_EQ(squeezed.value("wizard_ChartTop.bmp").size(), top);
    EXPECT_EQ(curveWidth(squeezed.value("wizard_ChartTop.bmp")), curveWidth(shown.value("wizard_ChartTop.bmp")));
    // The same picture: a squeezed chart shows its side titles above its
    // plot, the export lays it out again at the frame's size.
    EXPECT_TRUE(squeezed.value("wizard_ChartTop.bmp") == shown.value("wizard_ChartTop.bmp"));
    for (QAbstractAxis *a : w.ChartTop->chart()->axes(Qt::Vertical))
        EXPECT_FALSE(a->isTitleVisible()) << "back above the squeezed plot";
    EXPECT_EQ(w.ChartTop->size(), narrow) << "the view keeps its own size";
    EXPECT_EQ(w.ChartTop->chart()->size().toSize(), narrow) << "and so does its chart";
    w.ChartTop->resize(kept);
}

TEST_F(Selection, NewDefaultCircuitToTheResultPageLocallyAndThroughTheService)
{
    const TOutcome local = RunToResult();
    ASSERT_FALSE(local.Models.isEmpty());
    EXPECT_TRUE(messages.Messages.isEmpty()) << messages.Messages.join('\n').toStdString();
    // The condensation check ran on its default humidity; an empty humidity
    // never reaches it.
    ASSERT_TRUE(wizard->sbResConden->isEnabled());
    QTest::mouseClick(wizard->sbResConden, Qt::LeftButton);
    EXPECT_EQ(ctrl.HelpContext, 1008);
    EXPECT_FALSE(wizard->ediConCalRes->text().isEmpty());
    const QString probability = wizard->ediConCalRes->text();
    wizard->cboAbsolute->lineEdit()->clear();
    QTest::mouseClick(wizard->btnConCal, Qt::LeftButton);
    ASSERT_FALSE(messages.Messages.isEmpty());
    EXPECT_TRUE(messages.Messages.last().startsWith(MessageText("MSG0017")));
    EXPECT_EQ(wizard->ediConCalRes->text(), probability);
    messages.Messages.clear();
    // The report copies what the page shows.
    TFrmPrintRes_Ver2 report;
    TPrintEntries entries;
    entries.Comment = QStringList{"first", "second"};
    wizard->FillReport(report, entries);
    EXPECT_EQ(report.Caption("QRLabel16"), wizard->ediResSelCyl->text());
    EXPECT_EQ(report.Caption("QRLabel78"), wizard->ediFullStrokeRes->text() + ' ' + wizard->sbFullStrokeRes->text());
    EXPECT_EQ(report.Caption("QRLabel53"), wizard->ediStorkeRes->text() + ' ' + wizard->sbStorkeRes->text());
    EXPECT_FALSE(report.Caption("QRLabel93").isEmpty());
    EXPECT_EQ(report.Caption("QRLabel97"), wizard->ediEnergyAbs->text() + " J");
    EXPECT_EQ(report.Caption("QRLabel119"), wizard->ediConCalRes->text() + " %");
    EXPECT_FALSE(report.Picture("qrimaChartTop").isNull());
    EXPECT_FALSE(report.Picture("imaCSQ").isNull());
    EXPECT_EQ(report.Lines("QRMemo3"), entries.Comment);
    // The printed page and the exported page, for a look by eye.
    if (const QString dir = qEnvironmentVariable("CRV_SCREENSHOT_DIR"); !dir.isEmpty()) {
        QPrinter &printer = report.Printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir + QStringLiteral("/wizard_report.pdf"));
        EXPECT_TRUE(report.Print(printer));
        const THtmlPage page = BuildHtmlPage(report, false, QStringLiteral("wizard"));
        EXPECT_TRUE(WriteHtmlExport(dir, QStringLiteral("wizard_html"), QStringLiteral("wizard"), page));
    }
    // The same record calculated again fills the page with the same result.
    EXPECT_TRUE(wizard->CalculateAndShowResult(true));
    EXPECT_NEAR(wizard->sbFullStrokeRes->CurNum, local.FullStroke, 1e-12);
    EXPECT_EQ(wizard->nbMainSecondTop->currentIndex(), TFrmModelSelect::pgResult);
    // Return goes back to the conditions with every value kept.
    QTest::mouseClick(wizard->sbCalReturn, Qt::LeftButton);
    EXPECT_EQ(wizard->nbMainSecondTop->currentIndex(), TFrmModelSelect::pgConditions);
    EXPECT_DOUBLE_EQ(wizard->sbStorke->CurNum, 100.0);
    wizard.reset();

    // The service fills and runs a library object of its own as the
    // program does locally, and hands back the result block and the trend.
    QTemporaryDir serviceFiles;
    TTestVEKService service;
    service.FileFolder = serviceFiles.path();
    CTOLMView1 *serviceObject = ctrl.CreateTolm1View();
    ASSERT_NE(serviceObject, nullptr);
    service.CalcHandler = ServeLikeTheLibrary(serviceObject, serviceFiles);
    ctrl.Gateway = std::make_unique<TWrapVEKCOM_DML>();
    int login = 0, useProxy = 0;
    QString lang = "English", pw, user, port, address;
    ASSERT_TRUE(ctrl.Gateway->Connect(true, service.WsdlUrl(), login, useProxy, lang, pw, user, port, address));
    ctrl.WebMode = true;
    const TOutcome web = RunToResult();
    // The web-mode object is the program's mirror: freed while in web mode.
    wizard.reset();
    ctrl.WebMode = false;
    ctrl.FreeTolm1View(serviceObject);
    EXPECT_EQ(web.Models, local.Models);
    EXPECT_NEAR(web.FullStroke, local.FullStroke, 1e-9);
    EXPECT_NEAR(web.MaxVelocity, local.MaxVelocity, 1e-6);
}

// A failed web run says what failed, each kind in its own words: the piping
// page and its case stay, no trend file is left (nor one of an earlier run),
// and Next reaches the result once the service answers again. The time
// limit comes from System.ini; Cancel of the progress window ends a slow
// wait the same way.
TEST_F(Selection, WebRunFailuresSayWhatFailedAndKeepThePage)
{
    folder.WriteIni("[System]\nUnitFreedom=1\nServiceTimeout=1\n");
    ctrl.ReadSettings();
    EXPECT_EQ(VEKServiceTimeoutMs(), 1000);
    QTemporaryDir serviceFiles;
    TTestVEKService service;
    service.FileFolder = serviceFiles.path();
    CTOLMView1 *serviceObject = ctrl.CreateTolm1View();
    ASSERT_NE(serviceObject, nullptr);
    std::unique_ptr<TWrapVEKCOM_DML> localGateway = std::move(ctrl.Gateway);
    service.CalcHandler = ServeLikeTheLibrary(serviceObject, serviceFiles, &localGateway);
    ctrl.Gateway = std::make_unique<TWrapVEKCOM_DML>();
    int login = 0, useProxy = 0;
    QString lang = "English", pw, user, port, address;
    ASSERT_TRUE(ctrl.Gateway->Connect(true, service.WsdlUrl(), login, useProxy, lang, pw, user, port, address));
    ctrl.WebMode = true;
    TFrmModelSelect &w = Open(0);
    ToPipingPage(w);
    const int row = w.sgPipSelect->currentRow();
    const QString trend = ctrl.TrendFilePath(ctrl.GetWorkFileName().left(50));
    ASSERT_FALSE(trend.isEmpty());

    const struct {
        TTestVEKService::TFault fault;
        QString text;
    } cases[] = {
        {TTestVEKService::TFault::Down, MessageText("SRVMSG001")},
        {TTestVEKService::TFault::Slow, MessageText("SRVMSG002").arg("1")},
        {TTestVEKService::TFault::SoapFault, MessageText("SRVMSG003").arg("Access violation in the service")},
        {TTestVEKService::TFault::Malformed, MessageText("SRVMSG004")},
        {TTestVEKService::TFault::Slow, MessageText("SRVMSG005")},
    };
    service.SlowDelayMs = 3000;
    for (const auto &c : cases) {
        const bool cancel = &c == &cases[4];
        if (cancel) {
            // Well within the limit: only Cancel ends this wait.
            SetVEKServiceTimeoutMs(60000);
            service.SlowDelayMs = 30000;
        }
        QTimer clickCancel;
        bool clicked = false;
        QObject::connect(&clickCancel, &QTimer::timeout, [&] {
            if (cancel && !clicked && FrmCalState && FrmCalState->btnCancel->isVisible()) {
                clicked = true;
                QTest::mouseClick(FrmCalState->btnCancel, Qt::LeftButton);
            }
        });
        clickCancel.start(20);
        service.SetFault(c.fault);
        {
            QFile earlier(trend);
            ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
            earlier.write("an earlier run's trend");
        }
        messages.Messages.clear();
        QTest::mouseClick(w.sbPipNext, Qt::LeftButton);
        clickCancel.stop();
        EXPECT_EQ(messages.Messages, QStringList{c.text}) << int(c.fault);
        EXPECT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgPipSeries) << int(c.fault);
        EXPECT_EQ(w.sgPipSelect->currentRow(), row);
        EXPECT_TRUE(w.isEnabled());
        EXPECT_DOUBLE_EQ(w.sbStorke->CurNum, 100.0);
        EXPECT_FALSE(QFile::exists(trend)) << int(c.fault);
        EXPECT_FALSE(QFile::exists(trend + ".dat")) << int(c.fault);
        EXPECT_EQ(clicked, cancel);
    }
    service.SetFault(TTestVEKService::TFault::None);
    messages.Messages.clear();
    QTest::mouseClick(w.sbPipNext, Qt::LeftButton);
    EXPECT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgResult)
        << messages.Messages.join('\n').toStdString();
    EXPECT_FALSE(QFile::exists(trend));
    wizard.reset();
    ctrl.WebMode = false;
    ctrl.FreeTolm1View(serviceObject);
    ctrl.Gateway = std::move(localGateway);
    SetVEKServiceTimeoutMs(kDefaultVEKServiceTimeoutMs);
}

// The default case with a cylinder without air cushion: its piping runs
// through the tubes at speeds near the speed of sound, which must neither
// overflow the calculation nor be refused as not calculable.
TEST_F(Selection, DefaultCaseWithoutAirCushionReachesTheResult)
{
    TFrmModelSelect &w = Open(0);
    const QLabel *label = w.findChild<QLabel *>(QStringLiteral("labCusionStylecboString1"));
    ASSERT_NE(label, nullptr);
    const QString without = label->text();
    ToPipingPage(w, [&](TFrmModelSelect &page) {
        const int index = page.cboCusionStyle->findText(without);
        ASSERT_GE(index, 0) << without.toStdString();
        page.cboCusionStyle->setCurrentIndex(index);
        ASSERT_GT(page.SgCylSelect->rowCount(), 0);
    });
    QTest::mouseClick(w.sbPipNext, Qt::LeftButton);
    ASSERT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgResult)
        << messages.Messages.join('\n').toStdString();
    EXPECT_TRUE(messages.Messages.isEmpty()) << messages.Messages.join('\n').toStdString();
    ASSERT_NE(CalcObject, nullptr);
    EXPECT_EQ(int(CalcObject->Data().cyl_p.IScusion), 0);
    EXPECT_TRUE(w.ediResSelCyl->text().startsWith("XD2")) << w.ediResSelCyl->text().toStdString();
    EXPECT_TRUE(w.ediResSelCyl->text().contains("40")) << w.ediResSelCyl->text().toStdString();
    EXPECT_EQ(w.ediResSelSol->text(), "XV1110-M5");
    EXPECT_EQ(w.ediResSelPip->text(), "XTN0425");
    // The stroke takes no longer than the second asked for, and the speeds
    // are those of a 100 mm stroke in about that time.
    const double stroke = w.sbFullStrokeRes->CurNum;
    EXPECT_GT(stroke, 0.1);
    EXPECT_LE(stroke, 1.0 * 1.05);
    EXPECT_EQ(w.sbMaxRes->text(), "mm/s");
    EXPECT_GT(w.sbMaxRes->CurNum, 100.0 / stroke);
    EXPECT_LT(w.sbMaxRes->CurNum, 2000.0);
    EXPECT_GT(w.StrokeEndVelocity, 0.0);
    EXPECT_LE(w.StrokeEndVelocity, w.sbMaxRes->CurNum);
    EXPECT_GT(ChartPoints(w.ChartTop, 0), 10);
    EXPECT_GT(ChartPoints(w.ChartDown, 0), 10);
}

TEST_F(Selection, BadInputsNeverReachTheCatalogueCheck)
{
    TFrmModelSelect &w = Open(0);
    QTest::mouseClick(w.sbCirNext, Qt::LeftButton);
    Type(w.cboStorke, "100");
    Type(w.cboStrokeTime, "1");
    Type(w.cboSupply, "0.5");
    struct TCase
    {
        QComboBox *Combo;
        const char *Text;
        const char *Key;
    };
    // The right side's speed controller sits in the line: its distance must
    // stay inside the tube.
    const int intermediate = w.cboSpeedRight->findText(w.findChild<QLabel *>("labSpeedCboString2")->text());
    ASSERT_GE(intermediate, 0);
    const TCase cases[] = {
        {w.cboStorke, "", "MSG0017"},           // empty: no stroke of 0
        {w.cboSupply, "50", "MSG0017"},         // out of range
        {w.cboSpeedRightD, "200", "MSG0017"},   // m: out of range
        {w.cboSpeedRightD, "1", "MSG0039"},     // m: at the tube length, not inside
    };
    for (const TCase &c : cases) {
        const QString kept = c.Combo->currentText();
        if (c.Combo == w.cboSpeedRightD) {
            w.cboSpeedRight->setCurrentIndex(intermediate);
            Type(w.cboTotal, "1");  // m
        }
        if (*c.Text)
            Type(c.Combo, c.Text);
        else
            c.Combo->lineEdit()->clear();
        messages.Messages.clear();
        MyWizRec.CYLINDER_CTG.Clear();
        EXPECT_EQ(w.CheckInputs(), QLatin1String(c.Key)) << c.Text;
        QTest::mouseClick(w.sbConSelectNext, Qt::LeftButton);
        EXPECT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgConditions) << c.Text;
        ASSERT_FALSE(messages.Messages.isEmpty()) << c.Text;
        EXPECT_TRUE(std::any_of(messages.Messages.begin(), messages.Messages.end(),
                                [&](const QString &m) { return m.startsWith(MessageText(c.Key)); }))
            << c.Text << " " << messages.Messages.join(" / ").toStdString();
        // The record was never filled for a run.
        EXPECT_EQ(MyWizRec.CYLINDER_CTG.Get(), QString()) << c.Text;
        Type(c.Combo, kept);
        w.cboSpeedRight->setCurrentIndex(0);
    }
}

TEST_F(Selection, LibraryMessagesLeadBackToTheConditions)
{
    TFrmModelSelect &w = Open(0);
    CTOLMView1 *real = CalcObject;
    ScriptedTolm scripted(real);
    CalcObject = &scripted;
    ToPipingPage(w);
    for (int message : {1, 3, 4, 5}) {
        SCOPED_TRACE(message);
        scripted.Forced = message;
        messages.Messages.clear();
        QTest::mouseClick(w.sbPipNext, Qt::LeftButton);
        EXPECT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgConditions);
        ASSERT_EQ(messages.Messages.size(), 1);
        EXPECT_EQ(messages.Messages[0], MessageText(TFrmModelSelect::LibraryMessageKey(message)));
        EXPECT_TRUE(w.isEnabled());
        EXPECT_EQ(FrmCalState, nullptr);
        // The wizard stays; the way forward is open again.
        scripted.Forced = -1;
        QTest::mouseClick(w.sbConSelectNext, Qt::LeftButton);
        QTest::mouseClick(w.sbCylNext, Qt::LeftButton);
        QTest::mouseClick(w.sbValNext, Qt::LeftButton);
        ASSERT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgPipSeries);
    }
    CalcObject = real;
}

// A characteristic calculation that the library ends with 3, 4 or 5 tells
// the user why (the piston does not arrive, or the data cannot be
// calculated), as one ending with 1 or 2 does; the page stays on the inputs.
TEST_F(Selection, CharacteristicModeReportsTheLibraryMessages)
{
    TFrmModelSelect &w = Open(1);
    CTOLMView1 *real = CalcObject;
    ScriptedTolm scripted(real);
    CalcObject = &scripted;
    QTest::mouseClick(w.sbCirNext, Qt::LeftButton);
    Type(w.cboStorke, "300");
    Type(w.cboSupply, "0.5");
    NameStandardModels(w);
    for (int message : {3, 4, 5}) {
        scripted.Forced = message;
        scripted.ForcedCal = 0;
        messages.Messages.clear();
        QTest::mouseClick(w.sbCalConNext, Qt::LeftButton);
        EXPECT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgConditions);
        ASSERT_EQ(messages.Messages.size(), 1) << message;
        EXPECT_EQ(messages.Messages[0], MessageText(TFrmModelSelect::LibraryMessageKey(message)));
    }
    CalcObject = real;
}

// The progress window keeps the user's hands off the program while a run
// pumps events: a click on another window does nothing.
TEST(CalcStateWindow, RefusesInputToOtherWindowsWhileItExists)
{
    QPushButton other("New");
    other.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&other));
    int clicks = 0;
    QObject::connect(&other, &QPushButton::clicked, [&] { ++clicks; });
    {
        TFrmCalState state;
        state.show();
        QTest::mouseClick(&other, Qt::LeftButton);
        QTest::keyClick(&other, Qt::Key_Space);
        state.SetStepState(0, 1, 0);
        EXPECT_EQ(clicks, 0);
        EXPECT_TRUE(other.isVisible());
    }
    QTest::mouseClick(&other, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

// Pictures of the selection pages for a look by eye: only when
// CRV_SCREENSHOT_DIR names a folder.
TEST_F(Selection, Screenshots)
{
    const QString dir = qEnvironmentVariable("CRV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "CRV_SCREENSHOT_DIR not set";
    for (const char *language : {"English", "Japanese", "German"}) {
        UseLanguage(language);
        TFrmModelSelect &w = Open(0);
        const QString stem = QStringLiteral("%1/wizard_select_%2").arg(dir, language);
        ToPipingPage(w);
        w.GrabPage(TFrmModelSelect::pgPipSeries).save(stem + "_piping.png");
        w.GrabPage(TFrmModelSelect::pgValSeries).save(stem + "_valve.png");
        w.GrabPage(TFrmModelSelect::pgCylSeries).save(stem + "_cylinder.png");
        w.rbModelName->click();
        w.grab().save(stem + "_cylinder_models.png");
        w.rbLoad->click();
        w.GrabPage(TFrmModelSelect::pgPipSeries);
        QTest::mouseClick(w.sbPipNext, Qt::LeftButton);
        QTest::qWait(50);
        w.grab().save(stem + "_result.png");
        QTest::mouseClick(w.sbResCushion, Qt::LeftButton);
        w.grab().save(stem + "_cushion.png");
        QTest::mouseClick(w.sbResConden, Qt::LeftButton);
        w.grab().save(stem + "_condensation.png");
        w.scrResModel->verticalScrollBar()->setValue(400);
        w.sbResModelClick();
        w.grab().save(stem + "_result_conditions.png");
        wizard.reset();
    }
}

// The main window makes the wizard for selection and for the characteristic
// calculation; while a run's progress window stands, New cannot free it.
TEST(WizardInMainWindow, NewMakesTheWizardInItsModeAndARunKeepsIt)
{
    TProgramFolder folder;
    QFile::link(QStringLiteral(CRV_BIN_DIR "/libTolm1.so"), folder.Path("libTolm1.so"));
    MessageCapture messages;
    RegisterModelSelectScreen();
    auto shell = std::make_unique<TFrmMainShell>();
    ASSERT_FALSE(shell->StartFailed());
    shell->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(shell.get()));
    auto click = [](QWidget *w) { QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, 5)); };

    click(shell->skbModel);
    click(shell->skbNew);
    QPointer<TFrmModelSelect> selection = qobject_cast<TFrmModelSelect *>(shell->HostedScreen.data());
    ASSERT_NE(selection, nullptr);
    EXPECT_EQ(OperateMode, 0);
    EXPECT_TRUE(selection->OwnsCalculation);
    EXPECT_TRUE(selection->nbMainSecondBottom->isVisibleTo(selection));

    {
        TFrmCalState running;
        running.show();
        click(shell->skbCharaCal);
        click(shell->skbNew);
        EXPECT_EQ(shell->HostedScreen.data(), selection.data());
        EXPECT_FALSE(selection.isNull());
    }
    click(shell->skbCharaCal);
    click(shell->skbNew);
    EXPECT_TRUE(selection.isNull());
    auto *charac = qobject_cast<TFrmModelSelect *>(shell->HostedScreen.data());
    ASSERT_NE(charac, nullptr);
    EXPECT_EQ(OperateMode, 1);
    EXPECT_FALSE(charac->nbMainSecondBottom->isVisibleTo(charac));
    EXPECT_TRUE(messages.Messages.isEmpty()) << messages.Messages.join('\n').toStdString();
    shell->CloseConfirmed = true;
    shell->close();
    shell.reset();
    OperateMode = 0;
}

// Without the calculation library the wizard opens, says so once, and no
// button that starts a calculation can be pressed.
TEST_F(Selection, AMissingLibraryIsReportedAndNothingCalculates)
{
    QFile::remove(folder.Path("libTolm1.so"));
    for (int mode : {0, 1}) {
        messages.Messages.clear();
        TFrmModelSelect &w = Open(mode);
        EXPECT_FALSE(w.CalcAvailable);
        ASSERT_EQ(messages.Messages.size(), 1);
        EXPECT_EQ(messages.Messages[0], MessageText("ERRMSG999"));
        QTest::mouseClick(w.sbCirNext, Qt::LeftButton);
        EXPECT_FALSE(w.sbConSelectNext->isEnabled());
        EXPECT_FALSE(w.sbCalConNext->isEnabled());
        EXPECT_FALSE(w.sbPipNext->isEnabled());
        wizard.reset();
    }
}

// Going back and forth over the series pages never grows the valve
// conditions, and a model the user names is the one taken.
TEST_F(Selection, SeriesPagesKeepTheirConditionsAndTheUsersModel)
{
    TFrmModelSelect &w = Open(0);
    ToPipingPage(w);
    const QString area = ValveQuery.Conditions.last();
    auto count = [](const char *text) {
        return std::count_if(ValveQuery.Conditions.begin(), ValveQuery.Conditions.end(),
                             [text](const QString &c) { return c.contains(QLatin1String(text)); });
    };
    for (TSkinButton *b : {w.sbPipReturn, w.sbValNext, w.sbPipReturn, w.sbValReturn, w.sbCylNext, w.sbValNext,
                           w.sbPipReturn, w.sbValNext}) {
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_LE(count("SeriesID"), 1);
        EXPECT_LE(count("TYPE_DIAMETER_A"), 1);
        EXPECT_EQ(ValveQuery.Conditions.last(), area);
    }
    EXPECT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgPipSeries);

    // Direct selection: the 63 mm bore is fast enough and is taken as named.
    QTest::mouseClick(w.sbPipReturn, Qt::LeftButton);
    QTest::mouseClick(w.sbValReturn, Qt::LeftButton);
    w.rbModelName->click();
    EXPECT_EQ(w.nbCylSelect->currentIndex(), 1);
    const int row = [&] {
        for (int r = 0; r < w.dbSelectCyl->rowCount(); ++r)
            if (w.dbSelectCyl->item(r, 0)->text().contains("63"))
                return r;
        return -1;
    }();
    ASSERT_GE(row, 0);
    ClickRow(w.dbSelectCyl, row);
    const int id = w.dbSelectCyl->item(row, 4)->text().toInt();
    QTest::mouseClick(w.sbCylNext, Qt::LeftButton);
    EXPECT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgValSeries)
        << messages.Messages.join('\n').toStdString();
    EXPECT_EQ(+MyWizRec.SelectCylinderID, id);
    EXPECT_EQ(MyWizRec.JOINT_CTG.Get(), QString());
    EXPECT_EQ(MyWizRec.SUPPORT_CTG.Get(), QString());
    EXPECT_EQ(LastSelectItem.SelectCylModelId, id);
}

// A small, slow cylinder under connection priority: every first choice is
// already the smallest model, so the sizing steps down until nothing is
// left to make smaller. The piping page's Next ends on the result page.
TEST_F(Selection, SmallSlowCaseUnderConnectionPriorityReachesTheResult)
{
    TFrmModelSelect &w = Open(0);
    QTest::mouseClick(w.sbCirNext, Qt::LeftButton);
    Type(w.cboStorke, "100");
    Type(w.cboStrokeTime, "1.5");
    Type(w.cboSupply, "0.5");
    Type(w.cboLoadmass, "0.3");
    w.rbWhorl->click();
    QTest::mouseClick(w.sbConSelectNext, Qt::LeftButton);
    QTest::mouseClick(w.sbCylNext, Qt::LeftButton);
    QTest::mouseClick(w.sbValNext, Qt::LeftButton);
    ASSERT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgPipSeries)
        << messages.Messages.join('\n').toStdString();
    EXPECT_EQ(+MyWizRec.JOINTYPE, 1);
    {
        const HangGuard guard("the piping page's Next of 100 mm in 1.5 s, 0.3 kg");
        QTest::mouseClick(w.sbPipNext, Qt::LeftButton);
    }
    ASSERT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgResult)
        << messages.Messages.join('\n').toStdString();
    EXPECT_TRUE(messages.Messages.isEmpty()) << messages.Messages.join('\n').toStdString();
    EXPECT_GT(w.sbFullStrokeRes->CurNum, 0.0);
    EXPECT_LE(w.sbFullStrokeRes->CurNum, 1.5 * 1.05);
    EXPECT_FALSE(w.ediResSelSol->text().isEmpty());
    EXPECT_FALSE(w.ediResSelFlow1->text().isEmpty());
    EXPECT_TRUE(w.isEnabled());
}

// 150 mm in 0.5 s with 12 kg: the path needs a larger speed controller
// than the catalogue holds, with either valve series. Next on the valve
// page says so and stays; a longer stroke time then goes through.
TEST_F(Selection, NoSpeedControllerLargeEnoughIsReportedOnTheValvePage)
{
    TFrmModelSelect &w = Open(0);
    QTest::mouseClick(w.sbCirNext, Qt::LeftButton);
    Type(w.cboStorke, "150");
    Type(w.cboStrokeTime, "0.5");
    Type(w.cboSupply, "0.5");
    Type(w.cboLoadmass, "12");
    Type(w.cboMonting, "0");
    QTest::mouseClick(w.sbConSelectNext, Qt::LeftButton);
    QTest::mouseClick(w.sbCylNext, Qt::LeftButton);
    ASSERT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgValSeries)
        << messages.Messages.join('\n').toStdString();
    ASSERT_GE(w.sgSolSelect->rowCount(), 2);
    const QStringList conditions = ValveQuery.Conditions;
    for (const char *series : {"XV1 body-ported valve", "XV3 large body-ported valve"}) {
        SCOPED_TRACE(series);
        const auto found = w.sgSolSelect->findItems(QLatin1String(series), Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1);
        ClickRow(w.sgSolSelect, found[0]->row());
        messages.Messages.clear();
        QTest::mouseClick(w.sbValNext, Qt::LeftButton);
        EXPECT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgValSeries);
        EXPECT_EQ(messages.Messages, QStringList{MessageText("ERRMSG616")});
        EXPECT_EQ(w.sgPipSelect->rowCount(), 0);
        EXPECT_EQ(ValveQuery.Conditions, conditions);
    }
    // The user goes back and gives the stroke more time.
    QTest::mouseClick(w.sbValReturn, Qt::LeftButton);
    QTest::mouseClick(w.sbCylReturn, Qt::LeftButton);
    ASSERT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgConditions);
    Type(w.cboStrokeTime, "1");
    messages.Messages.clear();
    QTest::mouseClick(w.sbConSelectNext, Qt::LeftButton);
    QTest::mouseClick(w.sbCylNext, Qt::LeftButton);
    QTest::mouseClick(w.sbValNext, Qt::LeftButton);
    ASSERT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgPipSeries)
        << messages.Messages.join('\n').toStdString();
    QTest::mouseClick(w.sbPipNext, Qt::LeftButton);
    EXPECT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgResult)
        << messages.Messages.join('\n').toStdString();
}

// The speed controllers already are the largest the catalogue keeps for
// the circuit, and the sizing's runs never reach the time: the set stays
// as it is until the steps run out, and the user hears that no combination
// reaches the stroke time.
TEST_F(Selection, ASpeedControllerThatCannotGrowEndsWhenTheStepsRunOut)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("prune"));
        db.setDatabaseName(folder.Path("Data/VEKData.db"));
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral("DELETE FROM M_SPECON WHERE ID_CIRCUIT IN ('S03','S05') AND AREA_CONTROL > 0.22")));
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("prune"));
    TFrmModelSelect &w = Open(0);
    CTOLMView1 *real = CalcObject;
    // The sizing's runs (mode 0, counting pass) take ten times the time.
    class SlowSizing : public CTOLMView1
    {
    public:
        explicit SlowSizing(CTOLMView1 *real) : Real(real) {}
        int32_t Simulation() override
        {
            static_cast<TTolm1Data &>(*Real) = static_cast<const TTolm1Data &>(*this);
            const int32_t r = Real->Simulation();
            static_cast<TTolm1Data &>(*this) = static_cast<const TTolm1Data &>(*Real);
            if (simu_p.CYL_N == 0 && simu_p.N_CAL == 0) {
                ++Runs;
                sts = Lsts = Rsts = 10 * simu_p.t_req;
            }
            return r;
        }
        CTOLMView1 *Real;
        int Runs = 0;
    } slow(real);
    CalcObject = &slow;
    ToPipingPage(w);
    const QString left = MyWizRec.LOD_SPDCONT_L.Get();
    ASSERT_FALSE(left.isEmpty());
    messages.Messages.clear();
    QTest::mouseClick(w.sbPipNext, Qt::LeftButton);
    CalcObject = real;
    EXPECT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgConditions);
    EXPECT_EQ(messages.Messages, QStringList{MessageText("ERRMSG906")});
    EXPECT_EQ(+MyWizRec.LastFitTarget, 1);
    EXPECT_EQ(slow.Runs, int(CalcBaseValue("Sizemax_c")) + 1);
    EXPECT_EQ(MyWizRec.LOD_SPDCONT_L.Get(), left);
}

// A circuit run in local mode goes to a worker thread: the same results as a
// direct call, and the user's input is refused while it runs.
#include "SIRQView.h"
#include "SirqTestCircuit.h"
#include "UGolbalCtrl.h"
#include "UWizRec.h"

#include <QCoreApplication>
#include <QFile>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstring>
#include <unistd.h>

namespace {

// Adds the process id, so test processes running side by side do not share a file. Within one
// process the same tag gives the same name, which lets a test find the file again after the run.
QString StemOf(const char *tag) { return QStringLiteral("%1%2").arg(tag).arg(::getpid()); }

// Reads a trend file and deletes it, so a second call for the same stem answers empty, as does a
// missing file.
QByteArray TrendBytes(const QString &stem)
{
    QFile f(QCoreApplication::applicationDirPath() + "/" + stem + ".dat");
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = f.readAll();
    f.close();
    f.remove();
    return bytes;
}

class CircuitRun : public ::testing::Test
{
protected:
    TGolbalCtrl ctrl;
    void SetUp() override { ctrl.ExeDir = QStringLiteral(CRV_BIN_DIR "/"); }
    std::unique_ptr<TSirqData> input = sirqtest::ManifoldCircuit(5);

    // Runs the manifold through the controller; answers the result code.
    int RunThroughController(SiRQView *view, const QString &stem)
    {
        std::vector<TManifoldRecord> stations(5);
        stations[0].Wiz.WriteFileName.Set(stem);
        // Copying the whole circuit would also overwrite the file name already in the view, so the
        // name is saved first and put back afterwards.
        ctrl.FillManifoldSimInput = [&] {
            char name[sizeof input->RUN.WriteFileName];
            std::memcpy(name, view->Data.RUN.WriteFileName, sizeof name);
            std::memcpy(&view->Data, input.get(), sizeof(TSirqData));
            std::memcpy(view->Data.RUN.WriteFileName, name, sizeof name);
        };
        return ctrl.SimulateManifold(view, QByteArray(90, '\0'), stations.data(), 5);
    }
};

TEST_F(CircuitRun, OnAWorkerThreadGivesTheResultOfADirectCall)
{
    SiRQView *threaded = ctrl.CreateSirqView();
    SiRQView *direct = ctrl.CreateSirqView();
    ASSERT_NE(threaded, nullptr);
    ASSERT_NE(direct, nullptr);

    ASSERT_EQ(RunThroughController(threaded, StemOf("thread_run")), 0);
    std::memcpy(&direct->Data, input.get(), sizeof(TSirqData));
    sirqtest::SetStem(direct->Data, StemOf("direct_run").toStdString());
    ASSERT_EQ(direct->Simulation(), 0);

    // Only the results are compared, not all of Data: the two runs carry different file names in
    // RUN.
    EXPECT_EQ(std::memcmp(&threaded->Data.C, &direct->Data.C, sizeof direct->Data.C), 0);
    EXPECT_EQ(std::memcmp(&threaded->Data.OUT, &direct->Data.OUT, sizeof direct->Data.OUT), 0);
    const QByteArray trend = TrendBytes(StemOf("thread_run"));
    // Two missing files would also compare equal, so the first must be shown to hold something.
    EXPECT_FALSE(trend.isEmpty());
    EXPECT_EQ(trend, TrendBytes(StemOf("direct_run")));
    ctrl.FreeSirqView(threaded);
    ctrl.FreeSirqView(direct);
}

TEST_F(CircuitRun, RefusesInputWhileItRunsAndTakesItAfterwards)
{
    QPushButton button("Calculate");
    button.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&button));
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { ++clicks; });
    // Proves that the timer fired during the run. Without it, zero clicks could simply mean that
    // nobody had clicked.
    bool triedDuringRun = false;
    // Fires inside the run's event loop: the progress window would paint here.
    QTimer::singleShot(0, &button, [&] {
        triedDuringRun = true;
        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::keyClick(&button, Qt::Key_Space);
    });
    SiRQView *view = ctrl.CreateSirqView();
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(RunThroughController(view, StemOf("input_run")), 0);
    // Called only to delete the trend file.
    TrendBytes(StemOf("input_run"));
    ctrl.FreeSirqView(view);

    EXPECT_TRUE(triedDuringRun) << "the run kept the event loop going";
    EXPECT_EQ(clicks, 0);
    // A count of exactly one also shows that the refused input was dropped and not delivered late.
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_EQ(clicks, 1);
}

TEST(RunOffGuiThread, PassesOnWhatTheRunThrows)
{
    // The lambda needs its return type written out, since a body that only throws would be deduced
    // as void. The exception has to cross from the worker to the caller; one that leaves a
    // std::thread function would end the program.
    EXPECT_THROW(RunOffGuiThread([]() -> int { throw std::runtime_error("failed"); }), std::runtime_error);
    EXPECT_EQ(RunOffGuiThread([] { return 7; }), 7);
}

} // namespace

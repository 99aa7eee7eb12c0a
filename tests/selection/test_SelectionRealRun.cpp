// The whole model choice with sizing on the real cylinder calculation, in
// local mode and through the web service, which fills and runs its own
// library object the same way.
#include "CalcFixture.h"
#include "HangGuard.h"
#include "SelectionCase.h"
#include "TestVEKService.h"
#include "UCalcQuery.h"
#include "UPackedRecord.h"
#include "USelectionCalc.h"
#include "UWrapCOMDM_ICOM.h"
#include "TestPacked.h"
#include "TestServiceBlocks.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <zlib.h>

#include <cstring>

namespace {

// Joins the eight chosen models in a fixed order, so one string comparison covers the whole
// choice. An empty model keeps its place: a case without LOD_QUICK shows "||" between the right
// speed controller and the first tube.
QString Models(const TWizRec &r)
{
    return QStringList{r.LOD_CYLINDER.Get(), r.LOD_VALVE.Get(), r.LOD_SILENCER.Get(), r.LOD_SPDCONT_L.Get(),
                       r.LOD_SPDCONT_R.Get(), r.LOD_QUICK.Get(), r.LOD_TUBE.Get(), r.LOD_TUBE2.Get()}
        .join('|');
}

} // namespace

TEST_F(CalcFixture, SelectionWithSizingPicksTheSameModelsLocallyAndOnTheService)
{
    // Local mode.
    MakeCalcObject();
    CreateCalcWorkspace();
    TWizRec local = StandardSelectionCase();
    // The counter runs on across selections, so only the difference between two readings gives the
    // runs of one of them.
    const int before = SelectionCalcCount();
    const int localResult = SelectStandardCase(local);
    const int localRuns = SelectionCalcCount() - before;
    EXPECT_EQ(localResult, 0) << Models(local).toStdString() << " " << Messages.join('\n').toStdString();
    EXPECT_TRUE(local.LOD_CYLINDER.Get().startsWith(QStringLiteral("XD2")));
    EXPECT_FALSE(local.LOD_VALVE.Get().isEmpty());
    EXPECT_FALSE(local.LOD_SPDCONT_L.Get().isEmpty());
    EXPECT_FALSE(local.LOD_TUBE.Get().isEmpty());
    // Only the calculation object goes here; the workspace stays until the web run is over, and
    // the pointer is cleared because the web run puts its own object there.
    ctrl.FreeTolm1View(CalcObject);
    CalcObject = nullptr;

    // The service fills and runs one library object of its own, as the
    // program does, and answers the result block.
    QTemporaryDir serviceFiles;
    TTestVEKService service;
    service.FileFolder = serviceFiles.path();
    CTOLMView1 *serviceObject = ctrl.CreateTolm1View();
    // Answers 5 when the record cannot be read and 4 when the object cannot be filled; otherwise
    // the library's own result. The handler holds serviceObject by reference, so that object may
    // be freed only after the last remote call.
    service.CalcHandler = [&](const QString &op, const QByteArray &input, QByteArray &out) {
        TWizRec rec;
        if (!RecordFromBytes(input, rec, 1))
            return 5;
        int mode = 0;
        TFillFlags flags{0, 0, 1, 1, 1};
        if (op == QLatin1String("ExecChrstCalcSim2")) {
            mode = 1;
            flags = {0, 1, 0, 0, 0};
        } else if (op == QLatin1String("ExecChrstCalcAddValve")) {
            // Only the mode changes here; the flags stay {0, 0, 1, 1, 1} as set above.
            mode = 5;
        }
        TTolm1Data &d = serviceObject->Data();
        const QByteArray name = rec.WriteFileName.Get().toLatin1();
        // The object is reused from call to call, so the field is cleared first; otherwise a
        // shorter name would keep the tail of a longer one before it. At most 32 bytes are copied.
        std::memset(d.sys_p.WriteFileName, 0, sizeof d.sys_p.WriteFileName);
        std::memcpy(d.sys_p.WriteFileName, name.constData(), std::size_t(qMin<qsizetype>(name.size(), 32)));
        // Two fills in this order: mode -1 with only the first flag set, then the mode and flags
        // of the requested operation. The second is skipped when the first fails, and no
        // simulation runs after a failed fill.
        if (!FillCalcObjectIn(ctrl, d, -1, 0, rec, {1, 0, 0, 0, 0}) || !FillCalcObjectIn(ctrl, d, mode, 0, rec, flags))
            return 4;
        const int result = serviceObject->Simulation();
        out = ServiceBlock180(d);
        const QString written = QCoreApplication::applicationDirPath() + '/' + QString::fromLatin1(name) + ".dat";
        QFile trend(written);
        const QByteArray plain = trend.open(QIODevice::ReadOnly) ? trend.readAll() : QByteArray();
        trend.close();
        // The result file is read from the program's folder and then deleted, so a later run that
        // writes nothing cannot hand out old data. A missing file gives an empty array, which is
        // packed all the same.
        QFile::remove(written);
        QFile packed(serviceFiles.filePath(QString::fromLatin1(name) + ".dat.dat"));
        if (packed.open(QIODevice::WriteOnly))
            packed.write(PackedResult(plain));
        return result;
    };

    // Web mode.
    QTemporaryDir webFolder;
    TGolbalCtrl web;
    web.ExeDir = webFolder.path() + "/";
    web.WebMode = true;
    web.XMLLan = std::make_unique<TXMLLan>(Path("Language/English.xml"));
    web.Gateway = std::make_unique<TWrapVEKCOM_DML>();
    int login = 0, useProxy = 0;
    QString lang = "English", pw, user, port, address;
    ASSERT_TRUE(web.Gateway->Connect(true, service.WsdlUrl(), login, useProxy, lang, pw, user, port, address));
    web.OpenQueryInto(QStringLiteral("Select * from M_Calcbasepara"), web.CalcBaseParaDataSet.get());
    // SelectStandardCase takes only the record, so the switch to web mode goes through the globals
    // GolbalCtrl and CalcObject. Both must be set back before web goes out of scope, or they would
    // point at a destroyed controller and a freed object.
    GolbalCtrl = &web;
    CalcObject = web.CreateTolm1View();
    TWizRec remote = StandardSelectionCase();
    const int remoteResult = SelectStandardCase(remote);
    web.FreeTolm1View(CalcObject);
    CalcObject = nullptr;
    GolbalCtrl = &ctrl;
    ctrl.FreeTolm1View(serviceObject);
    FreeCalcWorkspace();

    EXPECT_EQ(remoteResult, localResult) << Messages.join('\n').toStdString();
    EXPECT_EQ(Models(remote), Models(local));
    // Unary plus gives EXPECT_EQ a temporary value, so its reference parameters do not bind to the
    // record's own field.
    EXPECT_EQ(+remote.LastFitTarget, +local.LastFitTarget);
    // One calculation per bore tried, one for the valve path, and at most
    // Sizemax_c + 1 for the sizing.
    EXPECT_LE(localRuns, 10 + 1 + int(CalcBaseValue("Sizemax_c")) + 1);
    // The models of the demo catalogue for this case.
    EXPECT_EQ(Models(local), QStringLiteral("XD2[SHIJI]50-[STROKE]|XV1120-01|XSN-01|XSE0206|XSE0206||XTN0640|XTN0640"));
}

// Small, slow cylinders on the real calculation: the first choices are
// mostly the smallest models already, so the sizing steps down until nothing
// can be made smaller. Each case ends, within the catalogue's step count,
// with the set of a run that met the time.
TEST_F(CalcFixture, SmallSlowCasesEndWithinTheRunLimit)
{
    MakeCalcObject();
    CreateCalcWorkspace();
    const int runLimit = int(CalcBaseValue("Sizemax_c")) + 1;
    int sized = 0;
    for (const char *speedController : {"S03", "S02"})
        for (int joint : {1, 2})
            for (double stroke : {100.0, 150.0, 300.0})
                for (double time : {1.0, 1.5})
                    for (double mass : {0.1, 0.3, 2.0}) {
                        const QString name = QStringLiteral("%1, joint %2, %3 mm in %4 s, %5 kg")
                                                 .arg(QLatin1String(speedController))
                                                 .arg(joint)
                                                 .arg(stroke)
                                                 .arg(time)
                                                 .arg(mass);
                        // Puts the case's values into every failure message below, which the
                        // nested loops would otherwise leave unnamed.
                        SCOPED_TRACE(name.toStdString());
                        TWizRec rec = StandardSelectionCase();
                        rec.SPDCONT_CTG.Set(QLatin1String(speedController));
                        rec.JOINTYPE = joint;
                        rec.STROKE = stroke;
                        rec.STROKE_TIME = time;
                        rec.WEIGHT = mass;
                        Messages.clear();
                        // Called with false, so the first choice is made without sizing and
                        // OptimiseComponentSizes can be run and counted by itself below. A failure
                        // here ends the whole test, not just this case.
                        ASSERT_EQ(SelectStandardCase(rec, false), 0) << Messages.join('\n').toStdString();
                        ++sized;
                        const int before = SelectionCalcCount();
                        int result = -1;
                        {
                            // The inner block limits the guard's life to the sizing call; the
                            // checks after it run without it.
                            const HangGuard guard("sizing of " + name.toStdString());
                            result = OptimiseComponentSizes(rec);
                        }
                        EXPECT_LE(SelectionCalcCount() - before, runLimit);
                        EXPECT_EQ(result, 0);
                        EXPECT_FALSE(rec.LOD_VALVE.Get().isEmpty());
                        EXPECT_FALSE(rec.LOD_SPDCONT_L.Get().isEmpty());
                        EXPECT_FALSE(rec.LOD_TUBE.Get().isEmpty());
                    }
    FreeCalcWorkspace();
    // 2 speed controllers x 2 joints x 3 strokes x 2 times x 3 masses = 72, so a case dropped from
    // the lists is noticed.
    EXPECT_EQ(sized, 72);
}

// The controller's binding of the calculation libraries and its remote
// runners: in local mode the libraries are loaded and run here (circuit
// simulation) or left to the caller (-200, cylinder calculation); in web mode
// the records go to the service and its result blocks come back into a
// local mirror of the object.
#include "UGolbalCtrl.h"

#include "CompressFile.h"
#include "UAppPaths.h"
#include "UFrmCalState.h"
#include "SIRQView.h"
#include "UIniFile.h"
#include "USaveLeftovers.h"
#include "UPackedRecord.h"
#include "UVeklibTolm.h"
#include "UVeklibTolm1.h"
#include "UWizRec.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QEvent>
#include <QEventLoop>
#include <QLibrary>
#include <QThread>

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

#include <cstring>
#include <exception>
#include <thread>

namespace {

// The answer of a runner in local mode: the caller runs the library itself.
constexpr int kNotCalculatedRemotely = -200;

// The stem's width in the objects' name fields. The 24 machine digits and 8 process digits of
// WorkFileNameOf fill it exactly, so no terminating zero remains and the field has to be read by
// its width.
constexpr qsizetype kStemFieldSize = 32;
// The record sizes count the bare record. RunSirq puts one byte in front before sending, so 90
// becomes 91 on the wire and 213 becomes 214.
constexpr qsizetype kManifoldPubRecordSize = 90;
constexpr qsizetype kBranchPubRecordSize = 213;
// 8 bytes of head and ten TWizRec of 2,769 bytes: 8 + 27,690 = 27,698.
constexpr qsizetype kBranchBlockSize = 27698;
constexpr qsizetype kBranchCylinders = 10;
// Eleven doubles of 8 bytes; the public record after it holds two doubles.
constexpr qsizetype kSirqResRecordSize = 88;
constexpr qsizetype kSirqPubResRecordSize = 16;

// Where the eleven values of a circuit result record go, per cylinder slot.
#define SIRQ_RES_AT(field, offset)                                                                  \
    static_assert(offsetof(TSirqData, C) + offsetof(TSirqCylinder, field) == (offset), #field); \
    static_assert(sizeof(TSirqCylinder) == 1116)
// The offsets are those of slot 0. Slot i lies 1,116 * i bytes further on, so this value of slot 1
// is at 960 + 1,116 = 2,076. A change of the structure stops the build here instead of shifting
// values silently.
SIRQ_RES_AT(RES_STROKETIME, 960);
SIRQ_RES_AT(RES_PISTONSTIME, 968);
SIRQ_RES_AT(RES_90OUTTIME, 976);
SIRQ_RES_AT(RES_AVESPEED, 984);
SIRQ_RES_AT(RES_MAXSPEED, 992);
SIRQ_RES_AT(RES_ENDSPEED, 1000);
SIRQ_RES_AT(RES_MAXACCEL, 1016);
SIRQ_RES_AT(RES_MAXPRESS, 1024);
// In memory this value stands before RES_MAXACCEL, but in the service's record it comes ninth. The
// record therefore cannot be copied as one block and is taken over field by field in
// CopySirqRecord.
SIRQ_RES_AT(RES_ENDPRESS, 1008);
SIRQ_RES_AT(RES_OUFUKUAIR, 1032);
SIRQ_RES_AT(RES_SYOYOUAIR, 1072);
// These two are not part of the 88-byte record; RunSirq takes them from the separate public block
// and puts them into slot 0.
SIRQ_RES_AT(PubVRES_DOUFUKUAIR, 1080);
SIRQ_RES_AT(PubVRES_DSYOYOUAIR, 1088);
#undef SIRQ_RES_AT
// The stem is written into the object's own memory, so the place and width of each name field are
// checked when building. WriteStem's parameter also refuses a field of another width.
static_assert(offsetof(TSirqData, RUN) + offsetof(TSirqRunInput, WriteFileName) == 578068);
static_assert(sizeof(TSirqRunInput::WriteFileName) == kStemFieldSize);
static_assert(sizeof(TTolmSysP::WriteFileName) == kStemFieldSize);
static_assert(sizeof(TTolmStopSysP::WriteFileName) == kStemFieldSize);

// The objects of web mode: zero-filled mirrors that only hold results.
class TTolm1Mirror final : public CTOLMView1
{
public:
    // A mirror calculates nothing: its numbers come from RunTolm1Calc, which copies the service's
    // block into Data().
    int32_t Simulation() override { return tmNotPossible; }
};

// FreeTolmView recognises a web object by this type, so CreateTolmView has to make exactly this
// class in web mode.
class TTolmMirror final : public CTOLMView
{
public:
    int32_t Simulation() override { return 4; }
};

// A failure of the service's answer, noted for the screen that reports it.
[[noreturn]] void Fail(const QString &text, TVEKFailure kind = TVEKFailure::Unreadable)
{
    // The failure is noted before it is thrown, so the note remains even when a caller catches the
    // exception and goes on.
    const EVEKServiceError e(text.toStdString(), kind);
    NoteVEKServiceFailure(e);
    throw e;
}

// ------------------------------------------------------------ libraries

QLibrary *LoadLibrary(QLibrary *&handle, int &loads, const QString &path)
{
    // The handle is made by the first create and shared by the later ones; path counts only while
    // there is none.
    if (!handle)
        handle = new QLibrary(path);
    // A failed load is not counted, so the caller must not give it back. The handle is dropped
    // only when no object uses it, which lets the next create start afresh.
    if (!handle->load()) {
        if (loads == 0) {
            delete handle;
            handle = nullptr;
        }
        return nullptr;
    }
    ++loads;
    return handle;
}

// Gives one load back. After two creates loads is 2: the first free lowers it to 1 and returns,
// the second reaches 0 and unloads. Without a handle nothing is counted down.
void UnloadLibrary(QLibrary *&handle, int &loads)
{
    if (!handle)
        return;
    if (--loads > 0)
        return;
    // Deleting a QLibrary does not unload the library, so the unload has to be called first.
    handle->unload();
    delete handle;
    handle = nullptr;
    loads = 0;
}

// Takes a load, looks up the create export and calls it. TCreate must match the export's real
// signature, as the cast from the resolved address checks nothing. A missing export counts like a
// create that made nothing.
template <class TObject, class TCreate>
TObject *CreateFromLibrary(QLibrary *&handle, int &loads, const QString &path, const char *createName)
{
    QLibrary *lib = LoadLibrary(handle, loads, path);
    if (!lib)
        return nullptr;
    const auto create = reinterpret_cast<TCreate>(lib->resolve(createName));
    TObject *view = create ? create() : nullptr;
    // Nothing made, nothing will be freed: the load is given back now.
    if (!view)
        UnloadLibrary(handle, loads);
    return view;
}

// Frees a view by what made it, as the mode may have changed since: a web
// mirror is deleted; otherwise the free export of the loaded library is
// called and the library unloaded once, also when the free export failed;
// that failure passes on unless swallowed.
template <class TMirror, class TObject, class TFree>
void FreeToLibrary(QLibrary *&handle, int &loads, TObject *view, const char *freeName, bool swallow)
{
    // A mirror took no load, so handle and count stay untouched here. A null view gives a null
    // cast and ends at the next test.
    if (auto *mirror = dynamic_cast<TMirror *>(view)) {
        delete mirror;
        return;
    }
    // A failed creation gave its load back already.
    if (!handle || !view)
        return;
    // The object's code lies in the library, so the free export has to run before the load is
    // given back.
    try {
        const auto release = reinterpret_cast<TFree>(handle->resolve(freeName));
        if (release)
            release(view);
    } catch (...) {
        UnloadLibrary(handle, loads);
        // The count is already settled at this point, so a failure that passes on leaves the
        // library's state in order.
        if (!swallow)
            throw;
        return;
    }
    UnloadLibrary(handle, loads);
}

// ------------------------------------------------------------ records

QByteArray WithLeadingOne(const QByteArray &record) { return QByteArray(1, '\1') + record; }

QByteArray StemBytes(const QString &stem) { return Utf8Cut(stem, kStemFieldSize); }

// Clears the whole field first, so that a shorter stem does not keep the tail of an earlier one.
// The copy relies on StemBytes holding the bytes to the field's width.
void WriteStem(char (&field)[kStemFieldSize], const QString &stem)
{
    const QByteArray bytes = StemBytes(stem);
    std::memset(field, 0, kStemFieldSize);
    std::memcpy(field, bytes.constData(), std::size_t(bytes.size()));
}

// A reply array must hold its leading byte and the whole block.
bool HoldsBlock(const QByteArray &reply, qsizetype blockSize) { return reply.size() >= 1 + blockSize; }

// The needed size in the message includes the leading byte: a block of 164 bytes needs a reply of
// 165.
[[noreturn]] void FailShortBlock(const char *op, const QByteArray &reply, qsizetype blockSize)
{
    Fail(QStringLiteral("The web service answered %1 with %2 bytes where %3 are needed; nothing was taken over.")
             .arg(QString::fromLatin1(op))
             .arg(reply.size())
             .arg(1 + blockSize));
}

// The offset counts within the block, and the 1 steps over the leading byte: block offset 4 is
// byte 5 of the reply. No length is checked here, so HoldsBlock has to be asked first.
double BlockDouble(const QByteArray &reply, qsizetype offset) { return ReadLE<double>(reply.constData(), std::size_t(1 + offset)); }
int32_t BlockInt(const QByteArray &reply, qsizetype offset) { return ReadLE<int32_t>(reply.constData(), std::size_t(1 + offset)); }

// The cylinder calculation's result block into the Tolm1 object: 164 or 180
// bytes after the leading byte.
void CopyTolm1Block(TTolm1Data &d, const QByteArray &r, bool withArea)
{
    // One 4-byte integer and then doubles without padding: 4 + 20 * 8 = 164 bytes up to the end of
    // p_end. The offsets are the service's layout, not that of TTolm1Data.
    d.GraphCtr = BlockInt(r, 0);
    d.Lsts = BlockDouble(r, 4);
    d.Lstx = BlockDouble(r, 12);
    d.Lv_m = BlockDouble(r, 20);
    d.Lv_max = BlockDouble(r, 28);
    d.Lv_end = BlockDouble(r, 36);
    d.La_max = BlockDouble(r, 44);
    d.Lp_max = BlockDouble(r, 52);
    d.LQ_c = BlockDouble(r, 60);
    d.LQ_rv = BlockDouble(r, 68);
    d.Rsts = BlockDouble(r, 76);
    d.Rstx = BlockDouble(r, 84);
    d.Rv_m = BlockDouble(r, 92);
    d.Rv_max = BlockDouble(r, 100);
    d.Rv_end = BlockDouble(r, 108);
    d.Ra_max = BlockDouble(r, 116);
    d.Rp_max = BlockDouble(r, 124);
    d.RQ_c = BlockDouble(r, 132);
    d.RQ_rv = BlockDouble(r, 140);
    d.stf = BlockDouble(r, 148);
    d.p_end = BlockDouble(r, 156);
    // The two area values add 16 bytes, giving 180. Without the flag the object's former sts_sin
    // and valid_area stay as they are.
    if (withArea) {
        d.sts_sin = BlockDouble(r, 164);
        d.valid_area = BlockDouble(r, 172);
    }
}

// The intermediate-stop result block (212 bytes) into the Tolm object.
void CopyTolmBlock(TTolmData &d, const QByteArray &r)
{
    // The layout equals that of CopyTolm1Block up to stf at 148. Then six more doubles come before
    // p_end, which moves from 156 to 204, and the block ends at 4 + 26 * 8 = 212.
    d.GraphCtr = BlockInt(r, 0);
    d.Lsts = BlockDouble(r, 4);
    d.Lstx = BlockDouble(r, 12);
    d.Lv_m = BlockDouble(r, 20);
    d.Lv_max = BlockDouble(r, 28);
    d.Lv_end = BlockDouble(r, 36);
    d.La_max = BlockDouble(r, 44);
    d.Lp_max = BlockDouble(r, 52);
    d.LQ_c = BlockDouble(r, 60);
    d.LQ_rv = BlockDouble(r, 68);
    d.Rsts = BlockDouble(r, 76);
    d.Rstx = BlockDouble(r, 84);
    d.Rv_m = BlockDouble(r, 92);
    d.Rv_max = BlockDouble(r, 100);
    d.Rv_end = BlockDouble(r, 108);
    d.Ra_max = BlockDouble(r, 116);
    d.Rp_max = BlockDouble(r, 124);
    d.RQ_c = BlockDouble(r, 132);
    d.RQ_rv = BlockDouble(r, 140);
    d.stf = BlockDouble(r, 148);
    d.OverRun = BlockDouble(r, 156);
    d.Rebounding = BlockDouble(r, 164);
    d.Position = BlockDouble(r, 172);
    d.PressureOfRight = BlockDouble(r, 180);
    d.PressureOfLeft = BlockDouble(r, 188);
    d.PressrueOfRegulator = BlockDouble(r, 196);
    d.p_end = BlockDouble(r, 204);
}

// One circuit result record (eleven doubles) into cylinder slot i.
void CopySirqRecord(TSirqData &d, int i, const QByteArray &r, qsizetype at)
{
    // Here at counts from the start of the reply, leading byte included, unlike the offsets of
    // BlockDouble. The caller has checked the length and that i is a valid slot.
    TSirqCylinder &c = d.C[i];
    c.RES_STROKETIME = ReadLE<double>(r.constData(), std::size_t(at + 0));
    c.RES_PISTONSTIME = ReadLE<double>(r.constData(), std::size_t(at + 8));
    c.RES_90OUTTIME = ReadLE<double>(r.constData(), std::size_t(at + 16));
    c.RES_AVESPEED = ReadLE<double>(r.constData(), std::size_t(at + 24));
    c.RES_MAXSPEED = ReadLE<double>(r.constData(), std::size_t(at + 32));
    c.RES_ENDSPEED = ReadLE<double>(r.constData(), std::size_t(at + 40));
    c.RES_MAXACCEL = ReadLE<double>(r.constData(), std::size_t(at + 48));
    c.RES_MAXPRESS = ReadLE<double>(r.constData(), std::size_t(at + 56));
    c.RES_ENDPRESS = ReadLE<double>(r.constData(), std::size_t(at + 64));
    c.RES_OUFUKUAIR = ReadLE<double>(r.constData(), std::size_t(at + 72));
    c.RES_SYOYOUAIR = ReadLE<double>(r.constData(), std::size_t(at + 80));
}

// Refuses separators of both kinds and the two folder names, so that a name joined to a folder
// stays in that folder. An empty name passes; TrendFilePath tests for it separately.
bool PlainFileName(const QString &name)
{
    return !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && name != QStringLiteral(".") &&
           name != QStringLiteral("..");
}

// The size must match exactly, as a longer record has another layout just as a shorter one has.
// The runners call this before anything is written or sent.
void CheckSize(const QByteArray &bytes, qsizetype size, const char *what)
{
    if (bytes.size() != size)
        throw std::invalid_argument(QStringLiteral("%1 has %2 bytes, not %3")
                                        .arg(QString::fromLatin1(what))
                                        .arg(bytes.size())
                                        .arg(size)
                                        .toStdString());
}

}  // namespace

// ------------------------------------------------------------ create, free

SiRQView *TGolbalCtrl::CreateSirqView()
{
    // When the memory for the mirror cannot be had, the answer is nullptr, the same as for a
    // missing library, so callers have one case to test.
    if (WebMode)
        return new (std::nothrow) SiRQLocalView();
    return CreateFromLibrary<SiRQView, TCreateSirqFunc>(SirqHandle, SirqLoads, ExeDir + QStringLiteral("libSirq.so"),
                                                        kCreateSirqName);
}

void TGolbalCtrl::FreeSirqView(SiRQView *view)
{
    // A failing free export is swallowed for this library, while the frees of the two Tolm
    // libraries pass it on.
    FreeToLibrary<SiRQLocalView, SiRQView, TFreeSirqFunc>(SirqHandle, SirqLoads, view, kFreeSirqName, true);
}

CTOLMView1 *TGolbalCtrl::CreateTolm1View()
{
    if (WebMode)
        return new (std::nothrow) TTolm1Mirror();
    // This library has its own handle and counter, apart from those of libTolm.so, so unloading
    // one leaves the objects of the other usable.
    return CreateFromLibrary<CTOLMView1, TCreateTolmProc>(Tolm1Handle, Tolm1Loads,
                                                          ExeDir + QStringLiteral("libTolm1.so"), kCreateTolmExport);
}

void TGolbalCtrl::FreeTolm1View(CTOLMView1 *view)
{
    FreeToLibrary<TTolm1Mirror, CTOLMView1, TFreeTolmProc>(Tolm1Handle, Tolm1Loads, view, kFreeTolmExport, false);
}

CTOLMView *TGolbalCtrl::CreateTolmView()
{
    if (WebMode)
        return new (std::nothrow) TTolmMirror();
    return CreateFromLibrary<CTOLMView, TCreateTolmViewProc>(TolmHandle, TolmLoads,
                                                             ExeDir + QStringLiteral("libTolm.so"), kCreateTolmViewExport);
}

void TGolbalCtrl::FreeTolmView(CTOLMView *view)
{
    FreeToLibrary<TTolmMirror, CTOLMView, TFreeTolmViewProc>(TolmHandle, TolmLoads, view, kFreeTolmViewExport, false);
}

// ------------------------------------------------------------ service

namespace {

// The runners ask for the service after their local-mode return, so local calculations need no
// gateway. A missing gateway and a gateway without service fail alike, as Unreachable.
IVEKWebService_qpw &ServiceOf(const TGolbalCtrl &ctrl)
{
    IVEKWebService_qpw *service = ctrl.Gateway ? ctrl.Gateway->Service() : nullptr;
    if (!service)
        Fail(QStringLiteral("The web service is not connected."), TVEKFailure::Unreachable);
    return *service;
}

// The trend files of one web run under its stem (the inflated file and its
// packed download), removed unless the run ends with its result: a failed
// run leaves none behind, nor one an earlier run left under the same name.
class TWebTrendFiles
{
public:
    // Made before the service is asked for, so that an unconnected service also clears the file of
    // an earlier run with this stem.
    TWebTrendFiles(const TGolbalCtrl &ctrl, const QString &stem)
    {
        // For any other stem the path stays empty and the destructor removes nothing.
        if (PlainFileName(stem + QStringLiteral(".dat")))
            m_path = ctrl.ExeDir + stem + QStringLiteral(".dat");
    }
    // Runs on a normal return and on a throw alike. For stem S it removes S.dat, the inflated
    // file, and S.dat.dat, the packed download.
    ~TWebTrendFiles()
    {
        if (m_kept || m_path.isEmpty())
            return;
        QFile::remove(m_path);
        QFile::remove(m_path + QStringLiteral(".dat"));
    }
    TWebTrendFiles(const TWebTrendFiles &) = delete;
    TWebTrendFiles &operator=(const TWebTrendFiles &) = delete;
    // Belongs in the return statement, after the download: a throw before it leaves m_kept false.
    // A result other than 0 is passed on unchanged, but its files go.
    int Ended(int result)
    {
        m_kept = result == 0;
        return result;
    }

private:
    QString m_path;
    bool m_kept = false;
};

// Lets the progress window's pending paints happen before the service call. Handlers of other
// pending events can run in here too, so callers must not count on outside state staying the same
// across it.
void MarkSteps(const TGolbalCtrl &ctrl)
{
    if (ctrl.MarkServiceSteps)
        ctrl.MarkServiceSteps();
    QCoreApplication::processEvents();
}

using TExecCalc = int (IVEKWebService_qpw::*)(const QByteArray &, QByteArray &);

// One row describes one service operation and lets RunTolm1Calc serve seven runners. BlockSize is
// also the least length accepted, so it must fit WithArea: 164 without the area values, 180 with
// them; otherwise CopyTolm1Block would read past a reply that was accepted.
struct TCalcKind
{
    const char *Op;
    TExecCalc Exec;
    qsizetype BlockSize;  // bytes copied from the block
    bool WithArea;        // sts_sin and valid_area too
    bool MarksSteps;
};

// In local mode it leaves the stem in the object and answers -200, and the caller runs the
// library. In web mode it sends the record, takes over the block and fetches the trend file, in
// that order.
int RunTolm1Calc(TGolbalCtrl &ctrl, CTOLMView1 *view, const TWizRec &rec, const TCalcKind &kind)
{
    // The copy is taken before MarkSteps lets events run, so the record sent and the stem used for
    // the files belong together even if a handler changes the caller's record.
    const TWizRec copy = rec;
    const QString stem = copy.WriteFileName.Get();
    if (!view)
        throw std::invalid_argument("no calculation object");
    // The reference is used again after the service call, so the view must not be freed while
    // events are processed in between.
    TTolm1Data &d = view->Data();
    if (!ctrl.WebMode) {
        WriteStem(d.sys_p.WriteFileName, stem);
        return kNotCalculatedRemotely;
    }
    TWebTrendFiles trend(ctrl, stem);
    IVEKWebService_qpw &service = ServiceOf(ctrl);
    if (kind.MarksSteps)
        MarkSteps(ctrl);
    QByteArray block;
    const int result = (service.*kind.Exec)(WizRecToBytes(copy), block);
    // A complete block is taken over whatever the result is. A short one, under 181 bytes for a
    // size of 180, is an error with result 0 and is passed over otherwise, since the result
    // already tells of the failure.
    if (HoldsBlock(block, kind.BlockSize))
        CopyTolm1Block(d, block, kind.WithArea);
    else if (result == 0)
        FailShortBlock(kind.Op, block, kind.BlockSize);
    if (result == 0)
        ctrl.DownloadResultFile(stem + QStringLiteral(".dat"));
    return trend.Ended(result);
}

// Builds the name and the method pointer from one word, so the operation named in an error is the
// one that was called: ChrstCalc1 gives "ExecChrstCalc1" and the method of that name.
#define CALC_KIND(name, size, area, marks) \
    TCalcKind{"Exec" #name, &IVEKWebService_qpw::Exec##name, size, area, marks}

}  // namespace

// The same course as RunTolm1Calc, written out for the other view class with its TTolmData and its
// 212-byte block, which needs a reply of 213 bytes. A change to the order of steps there usually
// belongs here too.
int TGolbalCtrl::RunChrstCalc(CTOLMView *view, const TWizRec &rec)
{
    constexpr qsizetype kBlock = 212;
    const TWizRec copy = rec;
    const QString stem = copy.WriteFileName.Get();
    if (!view)
        throw std::invalid_argument("no calculation object");
    TTolmData &d = view->Data();
    if (!WebMode) {
        WriteStem(d.sys_p.WriteFileName, stem);
        return kNotCalculatedRemotely;
    }
    TWebTrendFiles trend(*this, stem);
    IVEKWebService_qpw &service = ServiceOf(*this);
    MarkSteps(*this);
    QByteArray block;
    const int result = service.ExecChrstCalc(WizRecToBytes(copy), block);
    if (HoldsBlock(block, kBlock))
        CopyTolmBlock(d, block);
    else if (result == 0)
        FailShortBlock("ExecChrstCalc", block, kBlock);
    if (result == 0)
        DownloadResultFile(stem + QStringLiteral(".dat"));
    return trend.Ended(result);
}

int TGolbalCtrl::RunChrstCalc1(CTOLMView1 *view, const TWizRec &rec)
{
    return RunTolm1Calc(*this, view, rec, CALC_KIND(ChrstCalc1, 164, false, true));
}

int TGolbalCtrl::RunChrstCalc2(CTOLMView1 *view, const TWizRec &rec)
{
    // The block has 180 bytes; only the first 164 are taken over.
    return RunTolm1Calc(*this, view, rec, CALC_KIND(ChrstCalc2, 164, false, true));
}

// Takes the area values and does not mark steps, so no pending events are processed before the
// call.
int TGolbalCtrl::RunChrstCalcSim2(CTOLMView1 *view, const TWizRec &rec)
{
    return RunTolm1Calc(*this, view, rec, CALC_KIND(ChrstCalcSim2, 180, true, false));
}

int TGolbalCtrl::RunChrstCalcAddValve(CTOLMView1 *view, const TWizRec &rec)
{
    return RunTolm1Calc(*this, view, rec, CALC_KIND(ChrstCalcAddValve, 180, true, false));
}

int TGolbalCtrl::RunChrstCalcFit(CTOLMView1 *view, const TWizRec &rec)
{
    return RunTolm1Calc(*this, view, rec, CALC_KIND(ChrstCalcFit, 180, true, false));
}

// Among the runners that take the area values, this is the one that marks steps as well.
int TGolbalCtrl::RunChrstCalcPip(CTOLMView1 *view, const TWizRec &rec)
{
    return RunTolm1Calc(*this, view, rec, CALC_KIND(ChrstCalcPip, 180, true, true));
}

int TGolbalCtrl::RunChrstCalcMat(CTOLMView1 *view, const TWizRec &rec)
{
    return RunTolm1Calc(*this, view, rec, CALC_KIND(ChrstCalcMat, 180, true, false));
}
#undef CALC_KIND

// ------------------------------------------------------------ circuits

int RunOffGuiThread(const std::function<int()> &run)
{
    // Without an application, or away from its thread, there is no GUI loop to keep alive, so the
    // run happens in place and its exceptions pass straight through.
    QCoreApplication *app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        return run();
    int result = 0;
    std::exception_ptr error;
    QEventLoop loop;
    // Stands before the worker starts and lasts until the function returns or throws.
    const TRunGuard guard;
    std::thread worker([&] {
        try {
            // An exception leaving a std::thread would end the program, so it is carried over to
            // the waiting thread instead.
            result = run();
        } catch (...) {
            error = std::current_exception();
        }
        // The quit is queued, not called directly. If the run ends before exec has started, the
        // event waits and ends the loop then; a direct quit at that moment would be lost.
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec();
    // The join makes the worker's result and error visible here without a lock. It also keeps
    // these local variables alive until the worker is done, should the loop end for another
    // reason.
    worker.join();
    if (error)
        std::rethrow_exception(error);
    return result;
}

namespace {

using TSirqCall = int (IVEKWebService_qpw::*)(const QByteArray &, const QByteArray &, QByteArray &, QByteArray &);

// Shared by the manifold and the branch. count is the number of result records expected, and
// fillInput matters in local mode only.
int RunSirq(TGolbalCtrl &ctrl, SiRQView *view, const QString &stem, const char *op, TSirqCall call,
            const QByteArray &pubRecord, const QByteArray &records, int count,
            const std::function<void()> &fillInput)
{
    if (!view)
        throw std::invalid_argument("no simulation object");
    TSirqData &d = view->Data;
    if (!ctrl.WebMode) {
        // The stem is written before the hook fills the rest of the input. Without a hook the
        // object holds no input to run on, so the library is not called.
        WriteStem(d.RUN.WriteFileName, stem);
        if (!fillInput)
            return kSirqResultInvalid;
        fillInput();
        // The hook has run on the calling thread; just the library's run moves to the worker.
        // Events are still processed meanwhile, so the view must stay alive until it returns.
        return RunOffGuiThread([view] { return view->Simulation(); });
    }
    TWebTrendFiles trend(ctrl, stem);
    IVEKWebService_qpw &service = ServiceOf(ctrl);
    MarkSteps(ctrl);
    QByteArray res;
    QByteArray pubRes;
    const int result = (service.*call)(WithLeadingOne(pubRecord), WithLeadingOne(records), res, pubRes);
    // Ten branch cylinders give 880 bytes and so a reply of at least 881; three manifold stations
    // give 264 and 265.
    const qsizetype resSize = kSirqResRecordSize * count;
    // Both blocks must be complete before either is copied, so the object does not mix new
    // cylinder values with old public ones.
    if (HoldsBlock(res, resSize) && HoldsBlock(pubRes, kSirqPubResRecordSize)) {
        // Offsets 1 and 9 are the two doubles behind the leading byte. They go into slot 0
        // whatever the count is.
        d.C[0].PubVRES_DOUFUKUAIR = ReadLE<double>(pubRes.constData(), 1);
        d.C[0].PubVRES_DSYOYOUAIR = ReadLE<double>(pubRes.constData(), 9);
        // The record for i = 2 starts at 1 + 88 * 2 = 177. Slots from count onwards keep what they
        // held.
        for (int i = 0; i < count; ++i)
            CopySirqRecord(d, i, res, 1 + kSirqResRecordSize * i);
    } else if (result == 0) {
        // When both blocks are short, the message names the cylinder block.
        FailShortBlock(op, HoldsBlock(res, resSize) ? pubRes : res,
                       HoldsBlock(res, resSize) ? kSirqPubResRecordSize : resSize);
    }
    if (result == 0)
        ctrl.DownloadResultFile(stem + QStringLiteral(".dat"));
    return trend.Ended(result);
}

}  // namespace

int TGolbalCtrl::SimulateManifold(SiRQView *view, const QByteArray &pubRecord, const TManifoldRecord *records,
                                  int count)
{
    CheckSize(pubRecord, kManifoldPubRecordSize, "the manifold's common record");
    // The upper limit also guards the object, as RunSirq writes the results into slots 0 to count
    // - 1.
    if (!records || count < 1 || count > kSirqMaxCylinders)
        throw std::invalid_argument("the manifold has 1 to 20 station records");
    QByteArray stations;
    // The station records are laid end to end; the single leading byte is put before the whole
    // row, not before each record.
    for (int i = 0; i < count; ++i)
        stations += RecordToBytes(records[i]);
    // The whole manifold has one trend file, named by the first station; the stems of the other
    // stations are not looked at.
    const QString stem = records[0].Wiz.WriteFileName.Get();
    return RunSirq(*this, view, stem, "Simulation_Sirq_New", &IVEKWebService_qpw::Simulation_Sirq_New, pubRecord,
                   stations, count, FillManifoldSimInput);
}

int TGolbalCtrl::SimulateBranch(SiRQView *view, const QByteArray &pubRecord, const QByteArray &branchBlock)
{
    CheckSize(pubRecord, kBranchPubRecordSize, "the branch's common record");
    CheckSize(branchBlock, kBranchBlockSize, "the branch block");
    constexpr qsizetype kFirstRecord = 8;
    static_assert(kFirstRecord + kBranchCylinders * qsizetype(sizeof(TWizRec)) == kBranchBlockSize);
    // The block arrives as raw bytes, so the stem is read at its place in the first TWizRec,
    // behind the 8-byte head.
    const QString stem =
        ReadShortString(branchBlock.constData() + kFirstRecord + offsetof(TWizRec, WriteFileName), 50);
    // The count passed is ten whatever number the block's head gives, so ten result records are
    // required and ten slots are overwritten.
    return RunSirq(*this, view, stem, "Simulation_Sirq_New2", &IVEKWebService_qpw::Simulation_Sirq_New2, pubRecord,
                   branchBlock, int(kBranchCylinders), FillBranchSimInput);
}

// ------------------------------------------------------------ result file

void TGolbalCtrl::DownloadResultFile(const QString &fileName)
{
    // Thrown directly and not through Fail, so a wrong name from the caller is not noted as a
    // failure of the service.
    if (!PlainFileName(fileName))
        throw EVEKServiceError(QStringLiteral("\"%1\" is not a plain file name.").arg(fileName).toStdString(),
                               TVEKFailure::None);
    IVEKWebService_qpw &service = ServiceOf(*this);
    const QString remote = fileName + QStringLiteral(".dat");
    QByteArray buffer;
    // -1 means that no size is known yet. The first answer sets it and each later one has to
    // repeat it.
    int total = -1;
    int position = 0;
    // Fetches the packed file piece by piece. With 2,500 bytes in blocks of 1,024 the positions
    // are 0, 1,024 and 2,048, the last piece has 452 bytes, and the loop ends at 2,500.
    do {
        int length = 0;
        QByteArray bytes;
        const int size = service.GetRemoteFile(remote, position, length, bytes);
        if (total < 0)
            total = size;
        // Checked before anything is appended, so neither a negative or changing size nor one
        // above 67,108,864 bytes lets the buffer grow.
        if (size < 0 || size != total || size > MaxResultFileSize)
            Fail(QStringLiteral("The web service gave the size of %1 as %2.").arg(remote).arg(size));
        // The first byte of a piece is not file content. An empty array gives -1 here and fails
        // even for length 0, so the append below never starts beyond the data.
        if (length < 0 || length > bytes.size() - 1)
            Fail(QStringLiteral("The web service sent %1 bytes of %2 where it announced %3.")
                     .arg(qMax<qsizetype>(bytes.size() - 1, 0)).arg(remote).arg(length));
        // Without this test a service that keeps sending nothing would hold the loop forever. An
        // empty file passes: its size is 0 and the loop ends after one round.
        if (length == 0 && buffer.size() < total)
            Fail(QStringLiteral("The web service sent no bytes of %1 at position %2 of %3.")
                     .arg(remote).arg(position).arg(total));
        buffer.append(bytes.constData() + 1, length);
        if (buffer.size() > total)
            Fail(QStringLiteral("The web service sent more of %1 than its %2 bytes.").arg(remote).arg(total));
        // Continue right after the bytes received (a full block is 1,024).
        position += length;
    } while (buffer.size() < total);

    // The packed file is on disk before the service is told to delete its copy, so a failed write
    // does not lose the only one.
    if (!SaveBytesFileAtomic(ExeDir + remote, buffer))
        throw std::runtime_error(
            QStringLiteral("The result file %1 cannot be written.").arg(ExeDir + remote).toStdString());
    // The delete call may note a failure of its own, so the earlier note is kept here to be put
    // back.
    const TVEKServiceFailure before = LastVEKServiceFailure();
    try {
        service.DeleteCaclFile(fileName);
    } catch (const EVEKServiceError &e) {
        // A cancel ends the run even though all bytes have arrived, so the download is removed and
        // the exception goes on to the caller.
        if (e.Kind() == TVEKFailure::Cancelled) {
            QFile::remove(ExeDir + remote);
            throw;
        }
        // Only the service's copy stays behind; the run goes on with what
        // it had noted.
        if (before.Kind == TVEKFailure::None)
            ClearVEKServiceFailure();
        else
            NoteVEKServiceFailure(EVEKServiceError(std::string(), before.Kind, before.Detail));
    }
    try {
        InflateDatFile(fileName, ExeDir);
    } catch (const ECompressFileError &e) {
        // Removes what was inflated so far, so that a partial trend file is not taken for a
        // result. The packed file goes with the run's TWebTrendFiles.
        QFile::remove(ExeDir + fileName);
        Fail(QStringLiteral("The trend file %1 from the web service cannot be read: %2")
                 .arg(remote, QString::fromStdString(e.what())));
    }
}

namespace {

// The processor's signature and feature words name the machine, 24
// upper-case hexadecimal digits. (The second word is left out: it holds the
// id of whichever core runs the call.)
QString MachineSignature()
{
    // The words stay 0 on other processors and where the query is refused, which gives 24 zeros
    // and keeps the length.
    unsigned eax = 0, ecx = 0, edx = 0;
#if defined(__i386__) || defined(__x86_64__)
    unsigned ebx = 0;
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0)
        eax = ecx = edx = 0;
#endif
    // Each word is padded to eight digits, so the parts keep their places: 906EA becomes 000906EA.
    return QStringLiteral("%1%2%3")
        .arg(eax, 8, 16, QLatin1Char('0'))
        .arg(ecx, 8, 16, QLatin1Char('0'))
        .arg(edx, 8, 16, QLatin1Char('0'))
        .toUpper();
}

} // namespace

QString TGolbalCtrl::GetWorkFileName()
{
    return WorkFileNameOf(QCoreApplication::applicationPid());
}

// Process 4660 gives 00001234 at the end. With the 24 machine digits that makes 32, the full width
// of the name fields, so WriteStem cuts nothing off.
QString TGolbalCtrl::WorkFileNameOf(qint64 pid)
{
    // The process id in the last eight digits keeps two running copies apart.
    return MachineSignature() + QStringLiteral("%1").arg(quint32(pid), 8, 16, QLatin1Char('0')).toUpper();
}

void TGolbalCtrl::ClearEndedRunFiles() const
{
    // The pattern mirrors WorkFileNameOf: the same machine digits, then eight hexadecimal digits
    // of the process id, then ".dat". A change to the stem's form has to be made in both, or
    // leftovers are no longer recognised.
    TProcessFileName trend;
    trend.Prefix = MachineSignature();
    trend.Suffix = QStringLiteral(".dat");
    trend.Base = 16;
    trend.Digits = 8;
    const QString program = QCoreApplication::applicationDirPath() + QLatin1Char('/');
    RemoveEndedProcessFiles(program, trend);
    // Compared as folders and not as text, so a different spelling of the same path does not cause
    // a second sweep.
    if (QDir(ExeDir) != QDir(program))
        RemoveEndedProcessFiles(ExeDir, trend);
    // Saves killed part-way leave their temporary files beside the files
    // the program keeps (settings, work files, catalogue folder) and beside
    // design files wherever they were saved.
    for (const QString &folder : {program, ExeDir, ExeDir + QStringLiteral("Data/")})
        ClearEndedSaveLeftovers(folder);
    ClearJournaledSaveLeftovers();
}

QString TGolbalCtrl::TrendFilePath(const QString &stem) const
{
    // An empty stem is refused as well, since it would otherwise name a file called just ".dat".
    if (stem.isEmpty() || !PlainFileName(stem))
        return {};
    // Local mode: the libraries write into the folder of the running
    // program; web mode: DownloadResultFile inflates into ExeDir.
    const QString folder = WebMode ? ExeDir : QCoreApplication::applicationDirPath() + QLatin1Char('/');
    // The folder follows the mode at the time of this call, so it has to be asked for in the mode
    // the calculation ran in.
    return folder + stem + QStringLiteral(".dat");
}

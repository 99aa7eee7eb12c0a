#include "SIRQView.h"

#include "Cylinderinputvarcal.h"
#include "Cylindercal.h"
#include "Cylstrend.h"
#include "Dataexchange.h"
#include "Initialdatasave.h"
#include "Initialset.h"
#include "Manical.h"
#include "Outputvarcal1.h"
#include "Outputvarcal2.h"
#include "SirqRun.h"
#include "Timemaxcal.h"
#include "TubeState.h"
#include "Tubecal.h"
#include "Tubeinputvarcal.h"
#include "Valvevarcal.h"
#include "Variableinitial.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>

#include <sys/mman.h>
#include <unistd.h>

namespace sirq {

namespace {

// The object the library hands out.
class SIRQView final : public SiRQView {
public:
    int Simulation() override { return RunSimulation(Data); }
};

// The trend file of one run; writes nothing when it could not be opened.
class TTrendFile {
public:
    explicit TTrendFile(const char *path) : m_file(path ? std::fopen(path, "w+b") : nullptr) {}
    ~TTrendFile()
    {
        if (m_file)
            std::fclose(m_file);
    }
    TTrendFile(const TTrendFile &) = delete;
    TTrendFile &operator=(const TTrendFile &) = delete;

    void Write(const TSirqTrendRecord &record)
    {
        if (m_file)
            std::fwrite(&record, sizeof(TSirqTrendRecord), 1, m_file);
    }

private:
    std::FILE *m_file;
};

bool Finite(double v) { return std::isfinite(v); }

// Inputs that the fixed arrays and the time loop can work with.
bool InputsUsable(const TSirqData &d)
{
    const TSirqRunInput &run = d.RUN;
    const TSirqCalcPara &ven = d.VEN;
    const int cyl = run.cylCount;
    const int valves = run.valveCount;
    const int branchType = run.branchType;
    if (cyl < 0 || cyl > kSirqMaxCylinders || valves < 0 || valves > kSirqMaxValves)
        return false;
    if (branchType < 0 || branchType > 2)
        return false;
    if (branchType > 0 && cyl > kSirqMaxBranchCylinders)
        return false;
    if (branchType == 2 && cyl < 2)
        return false;
    const double dt0 = ven.dt0;
    if (!(dt0 >= kSirqMinTimeStep) || !Finite(dt0))
        return false;
    if (!Finite(ven.E_time) || !Finite(d.VLV[0].responseTime))
        return false;
    // Outside these the run could only end at the step limit, after minutes.
    const double timeMax = ven.time_max;
    const double stop = ven.K_time;
    if (!(timeMax >= 0.0 && timeMax <= kSirqMaxSimulatedTime) || !(stop >= 0.0 && stop <= kSirqMaxStopFactor))
        return false;
    return timeMax * (stop > 1.0 ? stop : 1.0) / dt0 <= static_cast<double>(kMaxRoundsPerPass);
}

void CopySamples(TSirqData &d)
{
    const int cylCount = CylCount(&d.RUN);
    for (int i = 0; i < cylCount; ++i) {
        const TSirqCylinder &c = d.C[i];
        if (!IsActive(c))
            continue;
        d.TRD.Time[i] = c.trTime;
        d.TRD.Disp[i] = c.trDisp;
        d.TRD.Speed[i] = c.trSpeed;
        d.TRD.Accel[i] = c.trAccel;
        d.TRD.P1[i] = c.trP1;
        d.TRD.P2[i] = c.trP2;
    }
}

// Steps between two trend records, so that a pass writes about 800 records.
int RecordInterval(const TSirqData &d)
{
    double largest = 1.0;
    const int cylCount = CylCount(&d.RUN);
    const double dt0 = d.VEN.dt0;
    for (int k = 0; k < cylCount; ++k) {
        const double v = std::trunc(d.C[k].tStop / dt0 * 0.00125 + 1.0);
        if (v > largest)
            largest = v;
    }
    if (!(largest < std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(largest);
}

enum class TPassEnd { Done, Stop };

// What the second pass takes from each computed step of the first: the trend
// sample and the speed tracker's input of every active cylinder. The second
// pass repeats the first step by step, so it is replayed from this log
// instead of being run again. The log is capped; a pass that would need more
// leaves it unfinished and the second pass is run.
class TPassLog {
public:
    static constexpr size_t kCapBytes = size_t(64) << 20;
    static constexpr int kPerCylinder = 7;  // six trend values, the tracked speed
    static constexpr double kNotTracked = -1.0;

    void Begin(const TSirqData &d)
    {
        m_active = 0;
        const int cylCount = CylCount(&d.RUN);
        for (int i = 0; i < cylCount; ++i)
            if (IsActive(d.C[i]))
                m_slot[m_active++] = i;
        m_stride = static_cast<size_t>(m_active) * kPerCylinder;
        m_steps = 0;
        m_complete = true;
        const double stop = d.VEN.K_time > 1.0 ? d.VEN.K_time : 1.0;
        const double bound = d.VEN.time_max * stop / d.VEN.dt0 + 4.0;
        const double capSteps = m_stride == 0 ? 0.0 : double(kCapBytes / sizeof(double) / m_stride);
        const double steps = bound < capSteps ? bound : capSteps;
        m_capacity = steps > 0.0 ? static_cast<size_t>(steps) : 0;
        Release();
        if (m_capacity == 0)
            return;
        // Mapped, not filled: the pages are taken as the log fills, in large
        // pages where the system gives them (far fewer page faults).
        constexpr size_t kLarge = size_t(2) << 20;
        m_mapped = (m_capacity * m_stride * sizeof(double) + 2 * kLarge - 1) / kLarge * kLarge;
        void *p = mmap(nullptr, m_mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (p == MAP_FAILED) {
            m_mapped = 0;
            m_capacity = 0;
            return;
        }
        m_map = p;
        const uintptr_t aligned = (reinterpret_cast<uintptr_t>(p) + kLarge - 1) / kLarge * kLarge;
        m_data = reinterpret_cast<double *>(aligned);
#ifdef MADV_HUGEPAGE
        madvise(m_data, m_mapped - kLarge, MADV_HUGEPAGE);
#endif
    }

    TPassLog() = default;
    TPassLog(const TPassLog &) = delete;
    TPassLog &operator=(const TPassLog &) = delete;
    ~TPassLog() { Release(); }

    void Release()
    {
        if (m_map)
            munmap(m_map, m_mapped);
        m_map = nullptr;
        m_data = nullptr;
        m_mapped = 0;
    }

    void Add(const TSirqData &d)
    {
        if (!m_complete)
            return;
        if (m_steps == m_capacity) {
            m_complete = false;
            Release();
            return;
        }
        double *e = m_data + m_steps * m_stride;
        for (int a = 0; a < m_active; ++a) {
            const TSirqCylinder &c = d.C[m_slot[a]];
            e[0] = c.trTime;
            e[1] = c.trDisp;
            e[2] = c.trSpeed;
            e[3] = c.trAccel;
            e[4] = c.trP1;
            e[5] = c.trP2;
            e[6] = BeforeEnd(c) ? std::fabs(c.v_old) * 1000.0 : kNotTracked;
            e += kPerCylinder;
        }
        ++m_steps;
    }

    bool Complete() const { return m_complete; }
    size_t Steps() const { return m_steps; }
    int Active() const { return m_active; }
    int Slot(int a) const { return m_slot[a]; }
    const double *Step(size_t i) const { return m_data + i * m_stride; }

private:
    void *m_map = nullptr;
    size_t m_mapped = 0;
    double *m_data = nullptr;
    size_t m_capacity = 0, m_steps = 0, m_stride = 0;
    int m_slot[kSirqMaxCylinders] = {};
    int m_active = 0;
    bool m_complete = false;
};

// The start of a pass; Stop when a cylinder cannot start.
TPassEnd StartPass(TSirqData &d)
{
    TSirqRecords rec = RecordsOf(d);
    VariableInitial(d.C, &d.RUN, &d.VEN, &d.TIM, &d.OUT);
    ValveVarCal(rec);
    const int code = d.OUT.resultCode;
    if (code >= kSirqResultFirstCylinder && code <= kSirqResultLastCylinder)
        return TPassEnd::Stop;
    InitialSet(d.C, d.T, &d.MAN, &d.RUN);
    InitialDataSave(d.C, &d.RUN, &d.TIM, &d.VEN);
    return TPassEnd::Done;
}

// The time loop of a pass; false when it did not end within the step limit.
// With a log, every computed step is logged; with a file, records are
// written every recordInterval steps.
bool TimeLoop(TSirqData &d, TTubeState &tubes, TSpeedTracker &tracker, TPassLog *log, TTrendFile *file,
              int recordInterval)
{
    const TSirqStepRecords step{d.C, d.T, &d.RUN, &d.VEN, &d.OUT};
    const double switchTime = d.VLV[0].responseTime;
    const bool tubeFlag = d.RUN.tubeFlag == 1;
    const bool manifold = d.RUN.manifoldFlag == 1;
    int counter = 0;
    tubes.Load(d.T, &d.RUN);
    bool ended = false;
    for (long long round = 0; round < kMaxRoundsPerPass; ++round) {
        if (!(d.TIM.t > switchTime)) {
            d.TIM.t = d.TIM.t + d.OUT.dt;
            continue;
        }
        if (tubeFlag) {
            if (manifold)
                ManiCal(&d.MAN, &d.RUN, &d.OUT);
            tubes.Advance(&d.MAN, &d.RUN, &d.OUT);
        }
        tubes.PortNodesToRecords(d.C, &d.RUN);
        CylinderStep(step);
        tubes.PortNodesFromRecords(d.C, &d.RUN);
        ExchangeCylinders(d.C, &d.RUN);
        if (tubeFlag) {
            tubes.Exchange();
            ExchangeTubes(d.T, &d.RUN, tubes.Held());
        }
        ExchangeManifold(&d.MAN, &d.RUN);
        OutputVarCal1(d.C, &d.RUN, &d.TIM, &d.VEN);
        TrackSpeeds(tracker, d.C, &d.RUN);
        if (log)
            log->Add(d);
        if (file && (counter == 0 || counter / recordInterval == 1)) {
            counter = 0;
            CopySamples(d);
            file->Write(d.TRD);
        }
        ++counter;
        CylStrEnd(d.C, &d.RUN);
        if (d.RUN.allEnded > 0.0)
            TimeMaxCal(d.C, &d.RUN, &d.TIM, &d.VEN);
        if (d.TIM.t >= d.TIM.tEnd) {
            ended = true;
            break;
        }
        d.TIM.t = d.TIM.t + d.OUT.dt;
    }
    tubes.Store();
    return ended;
}

// The second pass from the first one's log: the tracker goes on and the
// records are written as the pass would write them.
void Replay(TSirqData &d, const TPassLog &log, TSpeedTracker &tracker, TTrendFile &file, int recordInterval)
{
    int counter = 0;
    for (size_t i = 0; i < log.Steps(); ++i) {
        const double *e = log.Step(i);
        for (int a = 0; a < log.Active(); ++a) {
            const double s = e[a * TPassLog::kPerCylinder + 6];
            if (s != TPassLog::kNotTracked)
                TrackSpeed(tracker.slot[log.Slot(a)], s);
        }
        if (counter == 0 || counter / recordInterval == 1) {
            counter = 0;
            for (int a = 0; a < log.Active(); ++a) {
                const double *v = e + a * TPassLog::kPerCylinder;
                const int k = log.Slot(a);
                d.TRD.Time[k] = v[0];
                d.TRD.Disp[k] = v[1];
                d.TRD.Speed[k] = v[2];
                d.TRD.Accel[k] = v[3];
                d.TRD.P1[k] = v[4];
                d.TRD.P2[k] = v[5];
            }
            file.Write(d.TRD);
        }
        ++counter;
    }
}

// The end of a pass.
TPassEnd EndPass(TSirqData &d, bool ended, const TSpeedTracker &tracker)
{
    if (!ended) {
        // The run did not end within the step limit.
        d.OUT.resultCode = kSirqResultNotAtEnd;
        return TPassEnd::Stop;
    }
    CorrectEndSpeeds(tracker, d.C, &d.RUN);
    if (d.OUT.resultCode != 0)
        return TPassEnd::Stop;
    if (!(d.RUN.allEnded > 0.0)) {
        d.OUT.resultCode = kSirqResultNotAtEnd;
        return TPassEnd::Stop;
    }
    OutputVarCal2(d.C, d.T, &d.RUN, &d.OUT);
    return TPassEnd::Done;
}

// The second pass starts from the same state as the first (the start of a
// pass sets everything the loop reads) when the two states are equal byte
// for byte; then it repeats the first.
bool SameStart(const TSirqData &a, const TSirqData &b)
{
    return std::memcmp(&a, &b, sizeof(TSirqData)) == 0;
}

} // namespace

bool TrendFilePath(const TSirqRunInput &run, char *out, size_t size)
{
    char stem[kSirqStemLength + 1] = {};
    for (int i = 0; i < kSirqStemLength && run.WriteFileName[i] != '\0'; ++i)
        stem[i] = run.WriteFileName[i];
    if (std::strchr(stem, '/') != nullptr)
        return false;
    char exe[4096];
    const ssize_t len = readlink("/proc/self/exe", exe, sizeof(exe) - 1);
    if (len <= 0)
        return false;
    exe[len] = '\0';
    char *slash = std::strrchr(exe, '/');
    if (!slash)
        return false;
    *slash = '\0';
    const int written = std::snprintf(out, size, "%s/%s.dat", exe, stem);
    return written > 0 && static_cast<size_t>(written) < size;
}

int RunSimulation(TSirqData &d)
{
    TSpeedTracker tracker{};
    d.OUT.resultCode = 0;
    std::memset(&d.TRD, 0, sizeof(d.TRD));

    char path[4096];
    TTrendFile file(TrendFilePath(d.RUN, path, sizeof(path)) ? path : nullptr);

    if (!InputsUsable(d)) {
        d.OUT.resultCode = kSirqResultInvalid;
        return d.OUT.resultCode;
    }

    CylinderInputVarCal(d.C, &d.RUN, &d.OUT);
    TubeInputVarCal(d.C, d.T, d.VLV, &d.RUN);

    const auto tubes = std::make_unique<TTubeState>();
    // The first pass: the record interval comes from its stroke times.
    if (StartPass(d) == TPassEnd::Stop)
        return d.OUT.resultCode;
    const auto start = std::make_unique<TSirqData>(d);
    TPassLog log;
    log.Begin(d);
    const bool ended = TimeLoop(d, *tubes, tracker, &log, nullptr, 0);
    const auto loopEnd = std::make_unique<TSirqData>(d);
    if (EndPass(d, ended, tracker) == TPassEnd::Stop)
        return d.OUT.resultCode;

    // The second pass writes the records.
    const int recordInterval = RecordInterval(d);
    if (StartPass(d) == TPassEnd::Stop)
        return d.OUT.resultCode;
    if (log.Complete() && SameStart(*start, d)) {
        std::memcpy(&d, loopEnd.get(), sizeof(TSirqData));
        Replay(d, log, tracker, file, recordInterval);
        EndPass(d, ended, tracker);
    } else {
        const bool ended2 = TimeLoop(d, *tubes, tracker, nullptr, &file, recordInterval);
        EndPass(d, ended2, tracker);
    }
    return d.OUT.resultCode;
}

} // namespace sirq

extern "C" SiRQView *CreateSirq(void)
{
    return new (std::nothrow) sirq::SIRQView();
}

extern "C" void FreeSirq(SiRQView *view)
{
    delete static_cast<sirq::SIRQView *>(view);
}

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
#include "Stepcal.h"
#include "Timemaxcal.h"
#include "TubeState.h"
#include "Tubecal.h"
#include "Tubeinputvarcal.h"
#include "Valvevarcal.h"
#include "Variableinitial.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <mutex>
#include <new>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

namespace sirq {

size_t g_sirqPassLogCapBytes = kSirqPassLogCapBytes;
thread_local int g_sirqDivisions = 0;
thread_local int g_sirqThreads = 0;
thread_local TSirqPassLogUse g_sirqLastPassLog;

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

// Steps dt0 between two trend records, so that a pass writes about 800
// records.
int RecordInterval(const TSirqData &d)
{
    double largest = 1.0;
    const int cylCount = CylCount(&d.RUN);
    const double step = d.VEN.dt0;
    for (int k = 0; k < cylCount; ++k) {
        const double v = std::trunc(d.C[k].tStop / step * 0.00125 + 1.0);
        if (v > largest)
            largest = v;
    }
    if (!(largest < std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(largest);
}

enum class TPassEnd { Done, Stop };

// Every active cylinder has its stroke time (and so its final stop time).
bool AllStrokesEnded(const TSirqData &d)
{
    const int cylCount = CylCount(&d.RUN);
    for (int i = 0; i < cylCount; ++i)
        if (IsActive(d.C[i]) && d.C[i].RES_STROKETIME == 0.0)
            return false;
    return true;
}

// What the second pass takes from each computed step of the first: the trend
// sample and the speed tracker's input of every active cylinder. The second
// pass repeats the first step by step, so it is replayed from this log
// instead of being run again. The log is capped; a pass that would need more
// leaves it unfinished and the second pass is run.
//
// On a divided run a step of the log is a step dt0, logged where its last
// sub-step ends (the tracker and the records take only those).
//
// The log is a byte stream. A step starts with a byte telling whether the
// cylinders' flags are those of the step before, else two bytes of flags per
// active cylinder follow; then come the values of the cylinders in turn:
// those of its sample that changed (the sample time only when it is not the
// step's time, which the replay counts on as the loop does), then the
// tracked speed unless it is the sample's |speed|. A value is kept as the
// bits in which it differs from the straight line through the channel's two
// values before (a byte of length and the low bytes up to the highest that differs): the
// samples of consecutive steps lie close to that line, so a value takes
// about half its eight bytes. Once every stroke has ended the record
// interval is known, and samples are kept for the record steps only.
class TPassLog {
public:
    // Flags of a cylinder: bit k the sample's value k changed (0 the time),
    // then the time not the step's, tracked, tracked speed kept.
    static constexpr unsigned kOwnTime = 64, kTracked = 128, kSpeed = 256;
    static constexpr int kChannels = 7;  // time, disp, speed, accel, P1, P2, tracked speed

    TPassLog() = default;
    TPassLog(const TPassLog &) = delete;
    TPassLog &operator=(const TPassLog &) = delete;
    ~TPassLog() { Release(); }

    void Begin(const TSirqData &d)
    {
        m_active = 0;
        const int cylCount = CylCount(&d.RUN);
        for (int i = 0; i < cylCount; ++i)
            if (IsActive(d.C[i])) {
                const TSirqCylinder &c = d.C[i];
                m_slot[m_active] = i;
                m_start[m_active] = {c.trTime, c.trDisp, c.trSpeed, c.trAccel, c.trP1, c.trP2};
                m_last[m_active] = m_start[m_active];
                ++m_active;
            }
        StartLines(m_lines);
        // Longest step: the flags, and every value with its length byte.
        m_stride = 1 + 2 * static_cast<size_t>(m_active) + static_cast<size_t>(m_active) * kChannels * 9;
        m_steps = 0;
        m_used = 0;
        m_interval = 0;
        m_complete = true;
        m_timed = false;
        m_changes.clear();
        for (unsigned &f : m_flags)
            f = ~0u;
        const double stop = d.VEN.K_time > 1.0 ? d.VEN.K_time : 1.0;
        const double bound = (d.VEN.time_max * stop / d.VEN.dt0 + 4.0) * double(m_stride);
        const double cap = double(g_sirqPassLogCapBytes);
        const double size = bound < cap ? bound : cap;
        m_capacity = size > 0.0 ? static_cast<size_t>(size) : 0;
        Release();
        if (m_capacity == 0)
            return;
        constexpr size_t kLarge = size_t(2) << 20;
        const size_t mapped = (m_capacity + kSlack + 2 * kLarge - 1) / kLarge * kLarge;
        // The memory an earlier run gave back, when it is large enough: its
        // pages are in place, so the log does not fault and zero them again.
        TKeptMap kept = TakeKept();
        if (kept.map && kept.mapped >= mapped) {
            m_map = kept.map;
            m_mapped = kept.mapped;
        } else {
            if (kept.map)
                munmap(kept.map, kept.mapped);
            // Mapped, not filled: the pages are taken as the log fills, in
            // large pages where the system gives them (far fewer page faults).
            void *p = mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p == MAP_FAILED) {
                m_capacity = 0;
                return;
            }
            m_map = p;
            m_mapped = mapped;
#ifdef MADV_HUGEPAGE
            madvise(Aligned(m_map), m_mapped - kLarge, MADV_HUGEPAGE);
#endif
        }
        m_data = Aligned(m_map);
    }

    // The step dt0 that the sub-step counted by clock ended.
    void Add(const TSirqData &d, const TSirqSubsteps &clock)
    {
        if (!m_complete)
            return;
        if (m_capacity - m_used < m_stride) {
            Abandon();
            return;
        }
        // The replay counts the time on from the first step as the loop does.
        if (!m_timed) {
            m_timed = true;
            m_t0 = d.TIM.t;
            m_dt = d.OUT.dt;
            m_dt0 = m_dt;
            m_eTime = d.VEN.E_time;
            m_t = m_t0;
            m_clockStart = clock;
            m_clock = clock;
        }
        if (!Same(d.TIM.t, m_t) || !Same(d.OUT.dt, m_dt) || !Same(d.VEN.E_time, m_eTime)) {
            Abandon();
            return;
        }
        m_tLast = m_t;
        m_t = Later(m_t, m_clock, m_dt);
        if (m_interval == 0 && AllStrokesEnded(d))
            m_interval = RecordInterval(d);  // the stop times are final now
        const bool record = m_interval == 0 || m_steps % static_cast<size_t>(m_interval) == 0;
        const double time = d.TIM.t * m_eTime;
        // The values first; the flags are put before them when they changed.
        unsigned char *const e = m_data + m_used;
        unsigned char *v = e + 1;
        unsigned flags[kSirqMaxCylinders];
        bool sameFlags = true;
        for (int a = 0; a < m_active; ++a) {
            const TSirqCylinder &c = d.C[m_slot[a]];
            TSample &last = m_last[a];
            TLine *line = m_lines[a];
            unsigned bits = 0;
            if (record) {
                const TSample now{c.trTime, c.trDisp, c.trSpeed, c.trAccel, c.trP1, c.trP2};
                if (!Same(now.v[0], last.v[0])) {
                    bits |= 1;
                    if (!Same(now.v[0], time)) {
                        bits |= kOwnTime;  // frozen at a step between records
                        v = Put(v, line[0], now.v[0]);
                    }
                }
                for (int k = 1; k < 6; ++k)
                    if (!Same(now.v[k], last.v[k])) {
                        bits |= 1u << k;
                        v = Put(v, line[k], now.v[k]);
                    }
                last = now;
            }
            if (BeforeEnd(c)) {
                bits |= kTracked;
                const double s = std::fabs(c.v_old) * 1000.0;
                if (!Same(s, std::fabs(last.v[2]))) {
                    bits |= kSpeed;
                    v = Put(v, line[6], s);
                }
            }
            flags[a] = bits;
            sameFlags = sameFlags && bits == m_flags[a];
        }
        e[0] = sameFlags ? 0 : 1;
        if (!sameFlags) {
            const size_t gap = 2 * static_cast<size_t>(m_active);
            std::memmove(e + 1 + gap, e + 1, static_cast<size_t>(v - (e + 1)));
            v += gap;
            for (int a = 0; a < m_active; ++a) {
                e[1 + 2 * a] = static_cast<unsigned char>(flags[a]);
                e[2 + 2 * a] = static_cast<unsigned char>(flags[a] >> 8);
                m_flags[a] = flags[a];
            }
        }
        m_used = static_cast<size_t>(v - m_data);
        ++m_steps;
    }

    // The sub-steps change after the step just logged: the next steps are
    // counted on in the new ones.
    void Retime(const TSirqSubsteps &clock, double dt)
    {
        if (!m_complete || !m_timed)
            return;
        m_changes.push_back({m_steps, clock, dt});
        m_clock = clock;
        m_dt = dt;
        m_t = Later(m_tLast, m_clock, m_dt);
    }

    // Bytes the log holds.
    size_t Bytes() const { return m_used; }

    // The second pass writes a record every recordInterval steps: the log
    // serves when it kept the samples of those steps.
    bool Serves(int recordInterval) const
    {
        return m_complete && (m_interval == 0 || m_interval == recordInterval);
    }

    // Replays the steps: the tracker goes on and a record is written every
    // recordInterval steps.
    void Replay(TSirqData &d, TSpeedTracker &tracker, TTrendFile &file, int recordInterval) const
    {
        TSample current[kSirqMaxCylinders];
        for (int a = 0; a < m_active; ++a)
            current[a] = m_start[a];
        TLine lines[kSirqMaxCylinders][kChannels];
        StartLines(lines);
        unsigned flags[kSirqMaxCylinders] = {};
        int counter = 0;
        double t = m_t0;
        double dt = m_dt0;
        TSirqSubsteps clock = m_clockStart;
        size_t change = 0;
        const unsigned char *e = m_data;
        for (size_t i = 0; i < m_steps; ++i) {
            const unsigned char *v = e + 1;
            if (e[0] != 0) {
                for (int a = 0; a < m_active; ++a)
                    flags[a] = unsigned(e[1 + 2 * a]) | unsigned(e[2 + 2 * a]) << 8;
                v += 2 * m_active;
            }
            const double time = t * m_eTime;
            if (change < m_changes.size() && m_changes[change].step == i + 1) {
                clock = m_changes[change].clock;
                dt = m_changes[change].dt;
                ++change;
            }
            t = Later(t, clock, dt);
            for (int a = 0; a < m_active; ++a) {
                const unsigned bits = flags[a];
                TLine *line = lines[a];
                if (bits & 1)
                    current[a].v[0] = (bits & kOwnTime) ? Get(v, line[0]) : time;
                for (int k = 1; k < 6; ++k)
                    if (bits & (1u << k))
                        current[a].v[k] = Get(v, line[k]);
                if (bits & kTracked)
                    TrackSpeed(tracker.slot[m_slot[a]], (bits & kSpeed) ? Get(v, line[6]) : std::fabs(current[a].v[2]));
            }
            e = v;
            if (counter == 0 || counter / recordInterval == 1) {
                counter = 0;
                for (int a = 0; a < m_active; ++a) {
                    const int k = m_slot[a];
                    d.TRD.Time[k] = current[a].v[0];
                    d.TRD.Disp[k] = current[a].v[1];
                    d.TRD.Speed[k] = current[a].v[2];
                    d.TRD.Accel[k] = current[a].v[3];
                    d.TRD.P1[k] = current[a].v[4];
                    d.TRD.P2[k] = current[a].v[5];
                }
                file.Write(d.TRD);
            }
            ++counter;
        }
    }

private:
    struct TSample {
        double v[6];  // time, disp, speed, accel, P1, P2
    };
    // The two values of a channel before, whose line predicts the next.
    struct TLine {
        double before = 0.0, last = 0.0;
        double Next() const { return last + (last - before); }
        void Take(double x)
        {
            before = last;
            last = x;
        }
    };
    static constexpr size_t kSlack = 16;  // a value is read and written as eight whole bytes

    static void StartLines(TLine (&lines)[kSirqMaxCylinders][kChannels])
    {
        for (auto &cyl : lines)
            for (TLine &l : cyl)
                l = TLine{};
    }

    static uint64_t Bits(double x)
    {
        uint64_t b;
        std::memcpy(&b, &x, sizeof b);
        return b;
    }

    // A length byte and the low bytes in which x differs from the prediction.
    static unsigned char *Put(unsigned char *v, TLine &line, double x)
    {
        const uint64_t diff = Bits(x) ^ Bits(line.Next());
        line.Take(x);
        const int n = (71 - __builtin_clzll(diff | 1)) / 8;  // 1 to 8
        *v++ = static_cast<unsigned char>(n);
        std::memcpy(v, &diff, sizeof diff);  // little-endian: the low bytes first
        return v + n;
    }

    static double Get(const unsigned char *&v, TLine &line)
    {
        const int n = *v++;
        uint64_t diff = 0;
        std::memcpy(&diff, v, sizeof diff);
        diff &= ~uint64_t(0) >> (64 - 8 * n);
        v += n;
        const uint64_t b = Bits(line.Next()) ^ diff;
        double x;
        std::memcpy(&x, &b, sizeof x);
        line.Take(x);
        return x;
    }

    static bool Same(double a, double b) { return std::memcmp(&a, &b, sizeof(double)) == 0; }

    // The time of the next logged step, counted on over its sub-steps as
    // the loop counts it.
    static double Later(double t, TSirqSubsteps &clock, double dt)
    {
        do
            t = t + dt;
        while (!clock.Next());
        return t;
    }

    void Abandon()
    {
        m_complete = false;
        Release();
    }

    // Gives the memory back for the next run (the pages its log touched stay
    // taken, for the system to reclaim when it needs them), or unmaps it when
    // memory of a run on another thread is kept already.
    void Release()
    {
        if (m_map) {
            void *const map = m_map;
            const size_t mapped = m_mapped;
            std::lock_guard<std::mutex> lock(s_keptMutex);
            if (!s_kept.map) {
#ifdef MADV_FREE
                if (m_used > 0)
                    madvise(m_data, (m_used + kSlack + kPage - 1) / kPage * kPage, MADV_FREE);
#endif
                s_kept = {map, mapped};
            } else {
                munmap(map, mapped);
            }
        }
        m_map = nullptr;
        m_data = nullptr;
        m_mapped = 0;
    }

    struct TKeptMap {
        void *map = nullptr;
        size_t mapped = 0;
    };
    static TKeptMap TakeKept()
    {
        std::lock_guard<std::mutex> lock(s_keptMutex);
        const TKeptMap kept = s_kept;
        s_kept = {};
        return kept;
    }
    static unsigned char *Aligned(void *map)
    {
        constexpr uintptr_t kLarge = uintptr_t(2) << 20;
        return reinterpret_cast<unsigned char *>((reinterpret_cast<uintptr_t>(map) + kLarge - 1) / kLarge * kLarge);
    }
    static constexpr size_t kPage = 4096;
    static std::mutex s_keptMutex;
    static TKeptMap s_kept;

    void *m_map = nullptr;
    size_t m_mapped = 0;
    unsigned char *m_data = nullptr;
    size_t m_capacity = 0, m_used = 0, m_steps = 0, m_stride = 0;  // in bytes
    double m_t0 = 0.0, m_dt = 0.0, m_eTime = 0.0, m_t = 0.0;        // the time count
    double m_dt0 = 0.0, m_tLast = 0.0;  // the first sub-step, the time of the step last logged
    // Where the sub-steps changed: from the logged step `step` on.
    struct TChange {
        size_t step;
        TSirqSubsteps clock;
        double dt;
    };
    std::vector<TChange> m_changes;
    bool m_timed = false;
    TSirqSubsteps m_clockStart, m_clock;  // the sub-steps at the first logged step, and now
    int m_interval = 0;  // the record interval once known
    int m_slot[kSirqMaxCylinders] = {};
    TSample m_start[kSirqMaxCylinders] = {};
    TSample m_last[kSirqMaxCylinders] = {};
    TLine m_lines[kSirqMaxCylinders][kChannels];
    unsigned m_flags[kSirqMaxCylinders] = {};
    int m_active = 0;
    bool m_complete = false;
};

std::mutex TPassLog::s_keptMutex;
TPassLog::TKeptMap TPassLog::s_kept;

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

// The state a run returns to after a probe of its step: the object but for
// the tube records the loop does not touch (those of the advanced tubes,
// whose nodes are held in the tube state), and the held nodes.
class TSnapshot {
public:
    void Save(const TSirqData &d, const TTubeState &tubes)
    {
        const auto *src = reinterpret_cast<const unsigned char *>(&d);
        std::memcpy(m_head, src, kHead);
        std::memcpy(m_tail, src + kTailAt, sizeof m_tail);
        m_loose = 0;
        for (int k = 0; k < kSirqMaxTubes; ++k)
            if (d.T[k][0].used == 1 && !tubes.Held()[k]) {
                m_looseIndex[m_loose] = k;
                std::memcpy(&m_looseRows[m_loose], &d.T[k], sizeof(TSirqTube));
                ++m_loose;
            }
        tubes.SaveNodes(m_nodes);
    }
    void Restore(TSirqData &d, TTubeState &tubes) const
    {
        auto *dst = reinterpret_cast<unsigned char *>(&d);
        std::memcpy(dst, m_head, kHead);
        std::memcpy(dst + kTailAt, m_tail, sizeof m_tail);
        for (int i = 0; i < m_loose; ++i)
            std::memcpy(&d.T[m_looseIndex[i]], &m_looseRows[i], sizeof(TSirqTube));
        tubes.RestoreNodes(m_nodes);
    }

private:
    static constexpr size_t kHead = offsetof(TSirqData, T);
    static constexpr size_t kTailAt = offsetof(TSirqData, RUN);
    unsigned char m_head[kHead];
    unsigned char m_tail[sizeof(TSirqData) - kTailAt];
    int m_loose = 0;
    int m_looseIndex[kSirqMaxTubes] = {};
    TSirqTube m_looseRows[kSirqMaxTubes];
    TTubeNodes m_nodes[kSirqMaxTubes];
};

// The states a user reads, per active cylinder: position, speed, the two
// chambers, the two cushion chambers and the two port nodes.
struct TReadStates {
    static constexpr int kValues = 8;
    double v[kSirqMaxCylinders][kValues];
};

void ReadStates(const TSirqData &d, const TTubeState &tubes, TReadStates &out)
{
    const int cylCount = CylCount(&d.RUN);
    for (int i = 0; i < cylCount; ++i) {
        const TSirqCylinder &c = d.C[i];
        double *v = out.v[i];
        v[0] = c.x_old;
        v[1] = c.v_old;
        v[2] = c.P_h_old;
        v[3] = c.P_r_old;
        v[4] = c.cushion != 0 ? c.P_hc_old : 0.0;
        v[5] = c.cushion != 0 ? c.P_rc_old : 0.0;
        v[6] = tubes.PortPressure(c.tubeH);
        v[7] = tubes.PortPressure(c.tubeR);
    }
}

// The coarse run's error (twice its difference from the fine one) in shares
// of the tolerances; the largest over the active cylinders.
double Estimate(const TSirqData &d, const TReadStates &coarse, const TReadStates &fine)
{
    double worst = 0.0;
    const int cylCount = CylCount(&d.RUN);
    for (int i = 0; i < cylCount; ++i) {
        const TSirqCylinder &c = d.C[i];
        if (!IsActive(c))
            continue;
        const double *a = coarse.v[i];
        const double *b = fine.v[i];
        const double stroke = c.L > 0.0 ? c.L : 1.0;
        const double gauge = std::fmax(c.P_supply - kPatm, 1e4);
        const double speed = std::fmax(std::fabs(b[1]), kSirqSpeedFloor);
        double e = std::fabs(a[0] - b[0]) / (stroke * kSirqTolPosition);
        e = std::fmax(e, std::fabs(a[1] - b[1]) / (speed * kSirqTolSpeed));
        for (int k = 2; k < TReadStates::kValues; ++k)
            e = std::fmax(e, std::fabs(a[k] - b[k]) / (gauge * kSirqTolPressure));
        worst = std::fmax(worst, 2.0 * e);
    }
    return std::isfinite(worst) ? worst : 0.0;
}

// What a step of the loop computes, as one sub-step and its end.
struct TLoopStep {
    TSirqData &d;
    TTubeState &tubes;
    TSirqStepRecords step;
    bool tubeFlag, manifold;

    // The circuit's sub-step; the manifold's success when it has one.
    int Compute()
    {
        int ok = 0;
        if (tubeFlag) {
            if (manifold)
                ok = ManiCal(&d.MAN, &d.RUN, &d.OUT);
            tubes.Advance(&d.MAN, &d.RUN, &d.OUT);
        }
        CylinderStep(step);
        ExchangeCylinders(d.C, &d.RUN);
        if (tubeFlag)
            tubes.Exchange();
        ExchangeManifold(&d.MAN, &d.RUN);
        OutputVarCal1(d.C, &d.RUN, &d.TIM, &d.VEN);
        return ok;
    }
    // The stroke ends and the end time; true when the pass ends here.
    bool Ends()
    {
        CylStrEnd(d.C, &d.RUN);
        if (d.RUN.allEnded > 0.0)
            TimeMaxCal(d.C, &d.RUN, &d.TIM, &d.VEN);
        return d.TIM.t >= d.TIM.tEnd;
    }
    // count sub-steps of clock from the present state (its time not yet
    // counted on), as the loop takes them; false when the pass ended in them.
    bool Silent(const TSirqSubsteps &clock, long long count)
    {
        d.OUT.dt = clock.Step(d.VEN.dt0);
        for (long long j = 0; j < count; ++j) {
            d.TIM.t = d.TIM.t + d.OUT.dt;
            Compute();
            if (Ends())
                return false;
        }
        return true;
    }
};

// Where a run may take a second thread, a probe's coarse half runs there on
// copies of the object and the tube state while the fine half runs on the
// run's own: the halves share nothing, and each computes what it computes
// alone.
struct TProbeCopy {
    TSirqData data;
    TTubeState tubes;
};

// The error estimate of the present sub-steps over the coming steps, from
// the state the loop is in at the end of a step (its time not yet counted
// on), over probeSteps steps dt0; the state is left as it was. Negative when the pass ends within the
// probe. With a copy, the coarse half runs on a thread of its own.
double Probe(TLoopStep &loop, const TSirqSubsteps &substeps, long long probeSteps, TSnapshot &snap,
             TProbeCopy *copy)
{
    TSirqData &d = loop.d;
    snap.Save(d, loop.tubes);
    const long long count = (probeSteps * substeps.n + substeps.m - 1) / substeps.m;
    TReadStates coarse, fine;
    TSirqSubsteps half = substeps;
    half.n *= 2;
    if (copy) {
        TSirqData &c = copy->data;
        std::memcpy(&c, &d, sizeof(TSirqData));
        copy->tubes.CopyFrom(loop.tubes, c.T);
        bool coarseWhole = false;
        auto coarseHalf = [&] {
            TLoopStep other{c, copy->tubes, {c.C, c.T, &c.RUN, &c.VEN, &c.OUT, copy->tubes.Nodes(), copy->tubes.Held()},
                            loop.tubeFlag, loop.manifold};
            coarseWhole = other.Silent(substeps, count);
            ReadStates(c, copy->tubes, coarse);
        };
        std::thread side;
        try {
            side = std::thread(coarseHalf);
        } catch (...) {
            coarseHalf();  // no thread to be had: one half after the other
        }
        const bool fineWhole = loop.Silent(half, 2 * count);
        ReadStates(d, loop.tubes, fine);
        snap.Restore(d, loop.tubes);
        if (side.joinable())
            side.join();
        return coarseWhole && fineWhole ? Estimate(d, coarse, fine) : -1.0;
    }
    bool whole = loop.Silent(substeps, count);
    ReadStates(d, loop.tubes, coarse);
    snap.Restore(d, loop.tubes);
    if (whole) {
        whole = loop.Silent(half, 2 * count);
        ReadStates(d, loop.tubes, fine);
        snap.Restore(d, loop.tubes);
    }
    return whole ? Estimate(d, coarse, fine) : -1.0;
}

// The time loop of a pass; false when it did not end within the step limit
// (steps dt0, however divided). The steps dt0 are taken in the sub-steps of
// `control`, which the probes set; the speed tracker, the log and the
// records take the sub-steps that end a step dt0, so that the end speed and
// the trend are judged over the same time whatever the sub-steps. With a
// log, every computed step is logged; with a file, records are written every
// recordInterval steps.
bool TimeLoop(TSirqData &d, TTubeState &tubes, TSpeedTracker &tracker, TPassLog *log, TTrendFile *file,
              int recordInterval, TSirqStepControl &control, TSnapshot &snap, TProbeCopy *copy,
              bool &outflowsWritten)
{
    outflowsWritten = false;
    bool first = true;
    TLoopStep loop{d, tubes, {d.C, d.T, &d.RUN, &d.VEN, &d.OUT, tubes.Nodes(), tubes.Held()},
                   d.RUN.tubeFlag == 1, d.RUN.manifoldFlag == 1};
    const double switchTime = d.VLV[0].responseTime;
    int counter = 0;
    tubes.Load(d.T, &d.RUN);
    TSirqSubsteps substeps = control.Substeps();
    d.OUT.dt = substeps.Step(d.VEN.dt0);
    double share = double(substeps.m) / double(substeps.n);  // of a step dt0
    double rounds = 0.0;  // steps dt0 of the pass
    long long steps = 0;  // computed steps dt0
    bool ended = false;
    while (rounds < double(kMaxRoundsPerPass)) {
        rounds += share;
        if (!(d.TIM.t > switchTime)) {
            d.TIM.t = d.TIM.t + d.OUT.dt;
            continue;
        }
        const int ok = loop.Compute();
        if (first && loop.manifold && loop.tubeFlag)
            outflowsWritten = ok == 1;
        first = false;
        const bool stepEnd = substeps.Next();
        if (stepEnd) {
            ++steps;
            TrackSpeeds(tracker, d.C, &d.RUN);
            if (log)
                log->Add(d, substeps);
            if (file && (counter == 0 || counter / recordInterval == 1)) {
                counter = 0;
                CopySamples(d);
                file->Write(d.TRD);
            }
            ++counter;
        }
        if (loop.Ends()) {
            ended = true;
            break;
        }
        // At the start of a cycle the sub-steps may change.
        if (stepEnd && substeps.taken % substeps.n == 0 && control.Due(steps)) {
            const long long before = control.Substeps().n * 1000 + control.Substeps().m;
            for (int retry = 0; retry < 4; ++retry) {
                const double e = Probe(loop, control.Substeps(), control.ProbeSteps(), snap, copy);
                if (e < 0.0) {
                    // The pass ends within the span, as the probe's run did.
                    control.Stop();
                    break;
                }
                if (!control.Take(e, steps))
                    break;
            }
            d.OUT.dt = substeps.Step(d.VEN.dt0);
            const TSirqSubsteps now = control.Substeps();
            if (now.n * 1000 + now.m != before) {
                substeps = now;
                d.OUT.dt = substeps.Step(d.VEN.dt0);
                share = double(substeps.m) / double(substeps.n);
                if (log)
                    log->Retime(substeps, d.OUT.dt);
            }
        }
        d.TIM.t = d.TIM.t + d.OUT.dt;
    }
    tubes.Store();
    return ended;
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

// The second pass repeats the first when it starts from the same state, byte
// for byte, but for fields that no step reads before writing them: the
// chamber volumes, the end flags, the air figures of the end of a pass, and
// the manifold outflows when the first step wrote them.
bool SameStart(const TSirqData &first, TSirqData &second, bool outflowsWritten)
{
    struct TLoose {
        double V_h, V_hc, V_r, V_rc, airHead, airRod;
    };
    TLoose kept[kSirqMaxCylinders];
    for (int i = 0; i < kSirqMaxCylinders; ++i) {
        TSirqCylinder &c = second.C[i];
        const TSirqCylinder &f = first.C[i];
        kept[i] = {c.V_h, c.V_hc, c.V_r, c.V_rc, c.airHead, c.airRod};
        c.V_h = f.V_h;
        c.V_hc = f.V_hc;
        c.V_r = f.V_r;
        c.V_rc = f.V_rc;
        c.airHead = f.airHead;
        c.airRod = f.airRod;
    }
    const double allEnded = second.RUN.allEnded, out90 = second.RUN.out90Product;
    second.RUN.allEnded = first.RUN.allEnded;
    second.RUN.out90Product = first.RUN.out90Product;
    double outflow[3];
    for (int p = 0; p < 3; ++p) {
        outflow[p] = second.MAN.passage[p].G_out;
        if (outflowsWritten)
            second.MAN.passage[p].G_out = first.MAN.passage[p].G_out;
    }
    const bool same = std::memcmp(&first, &second, sizeof(TSirqData)) == 0;
    for (int i = 0; i < kSirqMaxCylinders; ++i) {
        TSirqCylinder &c = second.C[i];
        c.V_h = kept[i].V_h;
        c.V_hc = kept[i].V_hc;
        c.V_r = kept[i].V_r;
        c.V_rc = kept[i].V_rc;
        c.airHead = kept[i].airHead;
        c.airRod = kept[i].airRod;
    }
    second.RUN.allEnded = allEnded;
    second.RUN.out90Product = out90;
    for (int p = 0; p < 3; ++p)
        second.MAN.passage[p].G_out = outflow[p];
    return same;
}

// Working memory of a run, kept by its thread between runs (about 1.3 MB,
// and 0.8 MB more once probes run their halves at once): the tube arrays and
// the two states the replay compares and restores.
struct TRunBuffers {
    TTubeState tubes;
    TSirqData start;
    TSirqData loopEnd;
    TSnapshot probe;
    std::unique_ptr<TProbeCopy> copy;  // taken when a run may take two threads
};

TRunBuffers *Buffers()
{
    thread_local const std::unique_ptr<TRunBuffers> buffers(new (std::nothrow) TRunBuffers);
    return buffers.get();
}

} // namespace

bool TrendFilePath(const TSirqRunInput &run, char *out, size_t size)
{
    char stem[kSirqStemLength + 1] = {};
    for (int i = 0; i < kSirqStemLength && run.WriteFileName[i] != '\0'; ++i)
        stem[i] = run.WriteFileName[i];
    // No name, no file: a nameless ".dat" would be read by nobody.
    if (stem[0] == '\0' || std::strchr(stem, '/') != nullptr)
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
    g_sirqLastPassLog = {};
    TSpeedTracker tracker{};
    d.OUT.resultCode = 0;
    d.OUT.stepCut = 0.0;
    std::memset(&d.TRD, 0, sizeof(d.TRD));

    char path[4096];
    TTrendFile file(TrendFilePath(d.RUN, path, sizeof(path)) ? path : nullptr);

    if (!InputsUsable(d)) {
        d.OUT.resultCode = kSirqResultInvalid;
        return d.OUT.resultCode;
    }

    CylinderInputVarCal(d.C, &d.RUN, &d.OUT);
    TubeInputVarCal(d.C, d.T, d.VLV, &d.RUN);

    TRunBuffers *const buffers = Buffers();
    if (!buffers) {
        d.OUT.resultCode = kSirqResultInvalid;
        return d.OUT.resultCode;
    }
    TTubeState *const tubes = &buffers->tubes;
    const int threads = g_sirqThreads > 0 ? g_sirqThreads : (std::thread::hardware_concurrency() >= 2 ? 2 : 1);
    if (threads >= 2 && g_sirqDivisions <= 0 && !buffers->copy)
        buffers->copy.reset(new (std::nothrow) TProbeCopy);
    TProbeCopy *const copy = threads >= 2 ? buffers->copy.get() : nullptr;
    // The first pass: the record interval comes from its stroke times.
    if (StartPass(d) == TPassEnd::Stop)
        return d.OUT.resultCode;
    // The sub-steps of a step dt0 start from the circuit's bounds as the
    // first pass set it up; the run's error estimate sets them from there.
    const TSirqStepChoice choice = ChooseStep(d.C, d.T, &d.RUN, &d.VEN, &d.OUT);
    const bool fixed = g_sirqDivisions > 0;
    const double guess = fixed ? double(g_sirqDivisions) : choice.ratio;
    const double floor = fixed ? guess : choice.floor;
    TSirqStepControl control(guess, floor, fixed, ProbeStepsOf(d.VEN.dt0));
    d.OUT.dt = control.Substeps().Step(d.VEN.dt0);
    TSirqData *const start = &buffers->start;
    std::memcpy(start, &d, sizeof(TSirqData));
    TPassLog log;
    log.Begin(d);
    bool outflowsWritten = false;
    const bool ended = TimeLoop(d, *tubes, tracker, &log, nullptr, 0, control, buffers->probe, copy, outflowsWritten);
    TSirqData *const loopEnd = &buffers->loopEnd;
    std::memcpy(loopEnd, &d, sizeof(TSirqData));
    const double cut = control.Cut();
    g_sirqLastPassLog.divisions = control.Largest();
    g_sirqLastPassLog.cut = cut;
    if (EndPass(d, ended, tracker) == TPassEnd::Stop) {
        d.OUT.stepCut = cut;
        return d.OUT.resultCode;
    }

    // The second pass writes the records.
    const int recordInterval = RecordInterval(d);
    if (StartPass(d) == TPassEnd::Stop)
        return d.OUT.resultCode;
    TSirqStepControl again(guess, floor, fixed, ProbeStepsOf(d.VEN.dt0));
    d.OUT.dt = again.Substeps().Step(d.VEN.dt0);
    g_sirqLastPassLog.bytes = log.Bytes();
    if (log.Serves(recordInterval) && SameStart(*start, d, outflowsWritten)) {
        g_sirqLastPassLog.replayed = true;
        std::memcpy(&d, loopEnd, sizeof(TSirqData));
        log.Replay(d, tracker, file, recordInterval);
        EndPass(d, ended, tracker);
    } else {
        bool unused = false;
        const bool ended2 = TimeLoop(d, *tubes, tracker, nullptr, &file, recordInterval, again, buffers->probe, copy,
                                     unused);
        EndPass(d, ended2, tracker);
    }
    d.OUT.stepCut = cut;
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

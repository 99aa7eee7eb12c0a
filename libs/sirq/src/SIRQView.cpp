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
#include "Tubecal.h"
#include "Tubeinputvarcal.h"
#include "Valvevarcal.h"
#include "Variableinitial.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <new>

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

TPassEnd RunPass(TSirqData &d, int pass, int &recordInterval, TSpeedTracker &tracker, TTrendFile &file)
{
    TSirqRecords rec = RecordsOf(d);
    const TSirqStepRecords step{d.C, d.T, &d.RUN, &d.VEN, &d.OUT};
    int counter = 0;
    if (pass == 1)
        recordInterval = RecordInterval(d);

    VariableInitial(d.C, &d.RUN, &d.VEN, &d.TIM, &d.OUT);
    ValveVarCal(rec);
    const int code = d.OUT.resultCode;
    if (code >= kSirqResultFirstCylinder && code <= kSirqResultLastCylinder)
        return TPassEnd::Stop;
    InitialSet(d.C, d.T, &d.MAN, &d.RUN);
    InitialDataSave(d.C, &d.RUN, &d.TIM, &d.VEN);

    const double switchTime = d.VLV[0].responseTime;
    bool ended = false;
    for (long long round = 0; round < kMaxRoundsPerPass; ++round) {
        if (!(d.TIM.t > switchTime)) {
            d.TIM.t = d.TIM.t + d.OUT.dt;
            continue;
        }
        if (d.RUN.tubeFlag == 1) {
            if (d.RUN.manifoldFlag == 1)
                ManiCal(&d.MAN, &d.RUN, &d.OUT);
            TubeCal(d.T, &d.MAN, &d.RUN, &d.OUT);
        }
        CylinderStep(step);
        DataExchange(d.C, d.T, &d.MAN, &d.RUN);
        OutputVarCal1(d.C, &d.RUN, &d.TIM, &d.VEN);
        TrackSpeeds(tracker, d.C, &d.RUN);
        if (pass == 1 && (counter == 0 || counter / recordInterval == 1)) {
            counter = 0;
            CopySamples(d);
            file.Write(d.TRD);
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

    int recordInterval = 0;
    for (int pass = 0; pass < 2; ++pass) {
        if (RunPass(d, pass, recordInterval, tracker, file) == TPassEnd::Stop)
            break;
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

// Step study of the cylinder library: the adaptive step of this build and of
// a former build of the library, each against a fine reference, the former
// build run with its smallest step (dt_min) at a tenth.
//
//   CRV_REFERENCE_TOLM1=<libTolm1.so of the former build>
//       build/benchmarks/tolm1_step_study [folder of parameter sets]
//
// Cases: the circuits of Tolm1Golden; the demo cases of the wizard's and the
// special-function screen's design files (tests/designfiles), extending and
// retracting; and parameter sets of the catalogue scan, written by
//   CRV_TOLM1_SCAN=1 CRV_TOLM1_SCAN_DUMP=<folder> ctest -R TubeScan
// (every bore and both directions on short and long lines by default, all
// of them with CRV_STEP_STUDY_ALL=1); the two slow strokes on 20 m lines of
// SlowLongLineCase. Each case runs as the program runs it:
// a counting run, then an output run, here recording every step
// (CRV_STEP_STUDY_THINNED=1: thinned by the counting run's steps, as the
// program has it).
//
// Compared with the reference: the stroke, start-of-pressure, start-of-motion
// and 90 %-force times, the largest and the end speed (relative), and the
// displacement, speed and pressure trends as curves (CurveCompare.h: the
// largest distance of a point of either curve to the other, time in shares of
// the reference's span, values in shares of the channel's range); bounds
// 0.1 %, 0.2 % and 1e-3. A twin reference at 0.8 of the reference's dt_min
// tells the cases whose results follow any change of the steps (stick-slip
// motion: then the reference itself is no closer to the truth than the run).
// Also the steps of both runs and those at the step floor (all, and after the
// stroke end). Threads: CRV_STEP_STUDY_THREADS (3); CRV_STEP_STUDY_FILTER:
// only the cases whose name holds it; CRV_STEP_STUDY_CASES=1: a line per
// case (CRV_STEP_STUDY_VALUES=1 with the values); CRV_STEP_STUDY_FINE: the
// reference's share of dt_min (0.1); CRV_STEP_STUDY_DUMP=<folder>: the
// compared curves of every run; CRV_STEP_STUDY_WAVE=<share>: the reference
// is this build with nothing relaxed and that share of the tubes' wave
// bound, which no dt_min lowers (the former build's is 1).
#include "CurveCompare.h"
#include "Tolm1GoldenCases.h"

#include "UIniFile.h"
#include "UModelSelectDump.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <dlfcn.h>

namespace {

using namespace tolm1test;

struct Case {
    std::string group;   // "golden", "demo", "scan", "long"
    std::string name;
    // Fills the inputs of a run of output mode ncal.
    std::function<void(TTolm1Data &, int ncal)> fill;
};

// ---- Cases ------------------------------------------------------------------

std::vector<Case> GoldenStudyCases()
{
    std::vector<Case> cases;
    for (const TGoldenCase &g : GoldenCases())
        cases.push_back({"golden", g.name, [g](TTolm1Data &d, int ncal) { FillGoldenCase(d, g, ncal); }});
    return cases;
}

// A stored parameter set, run in output mode ncal; the counting run's step
// count (NoutA) is left as the counting run left it.
std::function<void(TTolm1Data &, int)> StoredFill(std::shared_ptr<const TTolm1Data> stored, int direction)
{
    return [stored, direction](TTolm1Data &d, int ncal) {
        const int32_t counted = d.NoutA;
        std::memcpy(static_cast<void *>(&d), stored.get(), sizeof(TTolm1Data));
        d.simu_p.N_CAL = ncal;
        if (ncal != 0)
            d.NoutA = counted;
        if (direction != 0)
            d.sys_p.deruORmodoru = direction;
    };
}

std::shared_ptr<const TTolm1Data> ReadStored(const QString &path)
{
    TIniFile ini(path, false);
    auto d = std::make_shared<TTolm1Data>();
    std::memset(static_cast<void *>(d.get()), 0, sizeof(TTolm1Data));
    QString bad;
    if (!ReadCalcDump(ini, *d, &bad)) {
        std::fprintf(stderr, "%s: no complete parameter set (%s)\n", qPrintable(path), qPrintable(bad));
        return nullptr;
    }
    return d;
}

std::vector<Case> DemoCases()
{
    std::vector<Case> cases;
    for (const char *file : {"wizard-selection.Mods", "wizard-characteristic.Charc", "interstop.IntStop"}) {
        const auto stored = ReadStored(QStringLiteral(CRV_SOURCE_DIR "/tests/designfiles/%1.txt").arg(file));
        if (!stored)
            continue;
        for (int direction : {1, -1})
            cases.push_back({"demo", std::string(file) + (direction == 1 ? " extend" : " retract"),
                             StoredFill(stored, direction)});
    }
    return cases;
}

// The scan's parameter sets: by default every bore and both directions with
// one valve and tube on a short and a long line, the smallest valve on the
// smallest tube and the largest on the largest (long lines), and the short
// line once more with air cushions.
bool DefaultScanPick(const std::string &name)
{
    const auto has = [&](const char *s) { return name.find(s) != std::string::npos; };
    if (has("XV1120-01_XTN0640") && (has("_0.5m") || has("_3m")))
        return true;
    return has("_3m") && (has("XV1110-M5_XTN0425") || has("XV1140-03_XTN1289"));
}

std::vector<Case> ScanCases(const std::string &folder)
{
    std::vector<Case> cases;
    if (folder.empty())
        return cases;
    const bool all = std::getenv("CRV_STEP_STUDY_ALL") != nullptr;
    std::vector<std::string> files;
    for (const auto &e : std::filesystem::directory_iterator(folder))
        if (e.path().extension() == ".txt")
            files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    for (const std::string &f : files) {
        const std::string name = std::filesystem::path(f).stem().string();
        if (!all && !DefaultScanPick(name))
            continue;
        const auto stored = ReadStored(QString::fromStdString(f));
        if (!stored)
            continue;
        cases.push_back({"scan", name, StoredFill(stored, 0)});
        // The demo catalogue's cylinders have no cushions: the short lines
        // again with air cushions of the wizard's demo case, scaled with the
        // bore.
        if (name.find("XV1120-01_XTN0640_0.5m") != std::string::npos) {
            const auto fill = StoredFill(stored, 0);
            cases.push_back({"scan", name + "+cushion", [fill](TTolm1Data &d, int ncal) {
                                 fill(d, ncal);
                                 const double D = d.cyl_p.D1, k = (D / 0.04) * (D / 0.04);
                                 d.cyl_p.IScusion = 1;
                                 d.cyl_p.d_ch = 0.45 * D;
                                 d.cyl_p.d_cr = std::max(0.55 * D, d.cyl_p.D2 + 0.002);
                                 d.cyl_p.lv_ch = d.cyl_p.lv_cr = 0.015;
                                 d.cyl_p.Se_ch = d.cyl_p.Se_cr = 4.8e-8 * k;
                                 d.cyl_p.b_ch = d.cyl_p.b_cr = 0.3;
                                 d.simu_p.N_CUS = 1;
                             }});
        }
    }
    return cases;
}

// ---- Runs -------------------------------------------------------------------

// The output run records every step (output mode 1), so that the trends and
// the sampled speeds show the simulation itself; with CRV_STEP_STUDY_THINNED
// it thins the trend as the program does (mode 2, by the counting run's
// steps), and then they also show where the records fall.
int OutputMode()
{
    static const int mode = std::getenv("CRV_STEP_STUDY_THINNED") ? 2 : 1;
    return mode;
}

// The twin reference runs at this share of the reference's dt_min.
constexpr double kTwin = 0.8;

// The reference's dt_min in shares of the case's: CRV_STEP_STUDY_FINE (0.1).
double FineFactor()
{
    const char *v = std::getenv("CRV_STEP_STUDY_FINE");
    return v ? std::atof(v) : 0.1;
}


struct TLibrary {
    TCreateTolmProc create = CreateTolm;
    TFreeTolmProc release = FreeTolm;
    TStepTotalsProc totals = nullptr;   // the former build's process totals
    // This build with nothing relaxed (no arrival) and this share of the
    // wave bound: the reference with CRV_STEP_STUDY_WAVE.
    double referenceWave = 0;
};

// A trend channel as a curve, thinned while it is read: a record is left out
// where the chord from the last kept record to the next one passes within
// `tolerance` of it and of every record left out since (a fine reference
// writes millions of records, most of them on flat stretches).
struct Curve {
    std::vector<double> t, v;
    double tolerance = 0;
    bool pending = false;
    double pt = 0, pv = 0;          // the last record, not kept yet
    double lo = -HUGE_VAL, hi = HUGE_VAL;   // slopes from the last kept record that pass them all

    void Add(double time, double value)
    {
        if (t.empty()) {
            t.push_back(time);
            v.push_back(value);
            return;
        }
        if (pending) {
            const double t0 = t.back(), v0 = v.back();
            const double dtp = pt - t0;
            const double cLo = std::max(lo, (pv - tolerance - v0) / dtp);
            const double cHi = std::min(hi, (pv + tolerance - v0) / dtp);
            const double slope = (value - v0) / (time - t0);
            if (time > pt && cLo <= slope && slope <= cHi) {
                lo = cLo;
                hi = cHi;
            } else {
                t.push_back(pt);
                v.push_back(pv);
                lo = -HUGE_VAL;
                hi = HUGE_VAL;
            }
        }
        pending = true;
        pt = time;
        pv = value;
    }
    void Finish()
    {
        if (pending) {
            t.push_back(pt);
            v.push_back(pv);
            pending = false;
        }
    }
};

struct Outcome {
    int msg = -1;
    double stp = 0, stx = 0, sts = 0, stf = 0, vMax = 0, vEnd = 0;
    int64_t records = 0;
    double span = 0;   // time of the last record
    // Displacement, speed, head and rod pressure.
    Curve curve[4];
    int64_t steps = 0, floor = 0, afterEnd = 0, floorAfterEnd = 0;
};

Outcome Run(const Case &c, const TLibrary &lib, double dtMinFactor, const std::string &stem)
{
    Outcome o;
    TTolm1StepTotals before{}, after{};
    if (lib.totals)
        lib.totals(&before);
    CTOLMView1 *obj = lib.create();
    TTolm1Data &d = obj->Data();
    if (lib.referenceWave > 0) {
        auto *own = static_cast<tolm1::CTOLMView *>(obj);
        own->arrivalRule = false;
        own->waveShare = lib.referenceWave;
        own->maxStepsPerCall = 100'000'000;
        own->maxWorkPerCall = 4'000'000'000LL;
    }
    for (int ncal : {0, OutputMode()}) {
        c.fill(d, ncal);
        d.simu_p.dt_min = d.simu_p.dt_min * dtMinFactor;
        SetStem(d, stem);
        o.msg = obj->Simulation();
        if (!lib.totals) {
            const auto &k = static_cast<tolm1::CTOLMView *>(obj)->StepCounts();
            o.steps += k.steps;
            o.floor += k.floor;
            o.afterEnd += k.afterStrokeEnd;
            o.floorAfterEnd += k.floorAfterStrokeEnd;
        }
        if (o.msg != 0)
            break;
    }
    if (lib.totals) {
        lib.totals(&after);
        o.steps = after.steps[0] + after.steps[1] - before.steps[0] - before.steps[1];
        o.floor = after.floorSteps[0] + after.floorSteps[1] - before.floorSteps[0] - before.floorSteps[1];
        o.afterEnd = after.afterStrokeEnd - before.afterStrokeEnd;
        o.floorAfterEnd = after.floorAfterStrokeEnd - before.floorAfterStrokeEnd;
    }
    const std::string path = TrendPath(stem);
    if (o.msg == 0) {
        o.stp = d.stp;
        o.stx = d.stx;
        o.sts = d.sts;
        o.stf = d.stf;
        o.vMax = d.v_max;
        o.vEnd = d.v_end;
        // A millionth of the stroke, of 1 m/s and of the supply's gauge
        // pressure: far below what the comparison resolves.
        const double stroke = d.cyl_p.Lst, gauge = d.sys_p.ps - 1e5;
        const double tolerance[4] = {1e-6 * stroke, 1e-6, 1e-6 * gauge, 1e-6 * gauge};
        for (int k = 0; k < 4; ++k)
            o.curve[k].tolerance = tolerance[k];
        std::ifstream in(path, std::ios::binary);
        std::vector<TTolmTrendRecord> block(4096);
        while (in) {
            in.read(reinterpret_cast<char *>(block.data()), std::streamsize(block.size() * sizeof(TTolmTrendRecord)));
            const size_t n = size_t(in.gcount()) / sizeof(TTolmTrendRecord);
            for (size_t i = 0; i < n; ++i) {
                const TTolmTrendRecord &r = block[i];
                const double v[4] = {r.Data2, r.Data3, r.Data5, r.Data6};
                for (int k = 0; k < 4; ++k)
                    o.curve[k].Add(r.Data1, v[k]);
                o.span = r.Data1;
                ++o.records;
            }
        }
        for (Curve &c : o.curve)
            c.Finish();
    }
    std::remove(path.c_str());
    lib.release(obj);
    return o;
}

struct Deviation {
    bool comparable = false;
    double times = 0, speeds = 0, displacement = 0, pressure = 0, speedCurve = 0;
    std::string worstTime;   // which time
    double pressureAt = 0;   // where the pressures differ most, in stroke times
};

Deviation Compare(const Outcome &ref, const Outcome &o)
{
    using stepstudy::CurveDistance;
    using stepstudy::Relative;
    Deviation dev;
    if (ref.msg != 0 || o.msg != 0 || ref.records == 0 || o.records == 0)
        return dev;
    dev.comparable = true;
    const std::pair<const char *, double> times[] = {{"stroke", Relative(ref.sts, o.sts)},
                                                     {"start", Relative(ref.stp, o.stp)},
                                                     {"motion", Relative(ref.stx, o.stx)},
                                                     {"90 %", Relative(ref.stf, o.stf)}};
    for (const auto &[what, d] : times)
        if (d >= dev.times) {
            dev.times = d;
            dev.worstTime = what;
        }
    dev.speeds = std::max(Relative(ref.vMax, o.vMax), Relative(ref.vEnd, o.vEnd));
    const double span = ref.span > 0 ? ref.span : 1.0;
    for (int ch = 0; ch < 4; ++ch) {
        const Curve &a = o.curve[ch], &b = ref.curve[ch];
        const auto [lo, hi] = std::minmax_element(b.v.begin(), b.v.end());
        const double range = *hi - *lo;
        if (range <= 0.0)
            continue;
        double at1 = 0, at2 = 0;
        const double d1 = CurveDistance(a.t, a.v, b.t, b.v, span, range, &at1);
        const double d2 = CurveDistance(b.t, b.v, a.t, a.v, span, range, &at2);
        const double d = std::max(d1, d2);
        double &slot = ch == 0 ? dev.displacement : ch == 1 ? dev.speedCurve : dev.pressure;
        if (d > slot) {
            slot = d;
            if (ch >= 2)
                dev.pressureAt = (d1 >= d2 ? at1 : at2) / (ref.sts > 0 ? ref.sts : 1.0);
        }
    }
    return dev;
}

unsigned Threads()
{
    if (const char *v = std::getenv("CRV_STEP_STUDY_THREADS"))
        return static_cast<unsigned>(std::max(1, std::atoi(v)));
    return 3;
}

// Each thread runs the former build from a copy of its own, so that the
// library's process totals count that thread's runs alone.
TLibrary LoadCopy(const std::string &path, unsigned index, std::string &copy)
{
    copy = (std::filesystem::temp_directory_path() /
            ("tolm1_study_" + std::to_string(::getpid()) + "_" + std::to_string(index) + ".so"))
               .string();
    std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing);
    void *h = dlopen(copy.c_str(), RTLD_NOW | RTLD_LOCAL);
    TLibrary lib;
    lib.create = h ? reinterpret_cast<TCreateTolmProc>(dlsym(h, kCreateTolmExport)) : nullptr;
    lib.release = h ? reinterpret_cast<TFreeTolmProc>(dlsym(h, kFreeTolmExport)) : nullptr;
    lib.totals = h ? reinterpret_cast<TStepTotalsProc>(dlsym(h, kStepTotalsExport)) : nullptr;
    if (!lib.create || !lib.release || !lib.totals) {
        std::fprintf(stderr, "%s: not a cylinder library with step totals\n", path.c_str());
        std::exit(1);
    }
    return lib;
}

struct Result {
    Outcome ref, twin, former, present;
};

// The bounds a run is held to against the reference.
bool Within(const Deviation &d)
{
    return d.comparable && d.times <= 0.001 && d.speeds <= 0.002 && d.displacement <= 1e-3 && d.pressure <= 1e-3;
}

void PrintCase(const std::string &name, const char *build, const Outcome &o, const Outcome &ref)
{
    const Deviation d = Compare(ref, o);
    if (!d.comparable)
        std::printf("| %s | %s | message %d (reference %d) | | | | | %lld | %lld | %lld (%lld) |\n", name.c_str(), build,
                    o.msg, ref.msg, (long long)o.steps, (long long)o.floor, (long long)o.afterEnd,
                    (long long)o.floorAfterEnd);
    else
        std::printf("| %s | %s | %.4f %% (%s) | %.4f %% | %.1e | %.1e (at %.2f) | %.1e | %lld | %lld | %lld (%lld) |\n",
                    name.c_str(), build, d.times * 100, d.worstTime.c_str(), d.speeds * 100, d.displacement, d.pressure,
                    d.pressureAt, d.speedCurve, (long long)o.steps, (long long)o.floor, (long long)o.afterEnd,
                    (long long)o.floorAfterEnd);
}

// Worst deviations of one build over the cases of a group that `take` admits.
using Pick = std::function<const Outcome &(const Result &)>;

void PrintGroup(const char *group, const char *label, const std::vector<Case> &cases, const std::vector<Result> &results,
                const Pick &pick, const std::function<bool(size_t)> &take,
                const Pick &against = [](const Result &r) -> const Outcome & { return r.ref; })
{
    Deviation worst;
    std::string where[4];
    int64_t steps = 0, floor = 0, after = 0, floorAfter = 0;
    int count = 0, within = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        if (cases[i].group != group || !take(i))
            continue;
        ++count;
        const Outcome &o = pick(results[i]);
        steps += o.steps;
        floor += o.floor;
        after += o.afterEnd;
        floorAfter += o.floorAfterEnd;
        const Deviation d = Compare(against(results[i]), o);
        within += Within(d);
        if (!d.comparable)
            continue;
        const double mine[4] = {d.times, d.speeds, d.displacement, d.pressure};
        double *theirs[4] = {&worst.times, &worst.speeds, &worst.displacement, &worst.pressure};
        for (int k = 0; k < 4; ++k)
            if (mine[k] >= *theirs[k]) {
                *theirs[k] = mine[k];
                where[k] = cases[i].name + (k == 0 ? ", " + d.worstTime : std::string());
            }
    }
    if (count == 0)
        return;
    std::printf("| %s (%d) | %s | %.3f %% (%s) | %.3f %% (%s) | %.1e (%s) | %.1e (%s) | %d | %lld | %lld | %lld (%lld) |\n",
                group, count, label, worst.times * 100, where[0].c_str(), worst.speeds * 100, where[1].c_str(),
                worst.displacement, where[2].c_str(), worst.pressure, where[3].c_str(), within, (long long)steps,
                (long long)floor, (long long)after, (long long)floorAfter);
}

} // namespace

int main(int argc, char **argv)
{
    const char *formerPath = std::getenv("CRV_REFERENCE_TOLM1");
    if (!formerPath) {
        std::fprintf(stderr, "set CRV_REFERENCE_TOLM1 to the libTolm1.so of the former build\n");
        return 1;
    }
    std::vector<Case> cases = GoldenStudyCases();
    for (Case &c : DemoCases())
        cases.push_back(std::move(c));
    for (Case &c : ScanCases(argc > 1 ? argv[1] : ""))
        cases.push_back(std::move(c));
    for (int which : {0, 1})
        cases.push_back({"long", which == 0 ? "6mm_500mm_20m_needle1%" : "10mm_3000mm_20m_needle3%",
                         [which](TTolm1Data &d, int ncal) { FillMeterOutCase(d, SlowLongLineCase(which), ncal); }});
    if (const char *f = std::getenv("CRV_STEP_STUDY_FILTER"))
        std::erase_if(cases, [&](const Case &c) { return (c.group + " " + c.name).find(f) == std::string::npos; });

    std::vector<Result> results(cases.size());
    std::atomic<size_t> next{0};
    std::vector<std::thread> pool;
    std::vector<std::string> copies(Threads());
    std::mutex out;
    for (unsigned t = 0; t < Threads(); ++t)
        pool.emplace_back([&, t] {
            const TLibrary former = LoadCopy(formerPath, t, copies[t]);
            const TLibrary present;
            TLibrary reference = former;
            if (const char *w = std::getenv("CRV_STEP_STUDY_WAVE")) {
                reference = TLibrary{};
                reference.referenceWave = std::atof(w);
            }
            for (size_t i; (i = next++) < cases.size();) {
                const std::string stem = "tolm1_study_" + std::to_string(::getpid()) + "_" + std::to_string(t);
                Result &r = results[i];
                r.ref = Run(cases[i], reference, FineFactor(), stem);
                r.twin = Run(cases[i], reference, FineFactor() * kTwin, stem);
                r.former = Run(cases[i], former, 1.0, stem);
                r.present = Run(cases[i], present, 1.0, stem);
                if (const char *dir = std::getenv("CRV_STEP_STUDY_DUMP")) {
                    const std::pair<const char *, const Outcome *> runs[] = {
                        {"reference", &r.ref}, {"former", &r.former}, {"present", &r.present}};
                    for (const auto &[what, o] : runs) {
                        const std::string p = std::string(dir) + "/" + cases[i].name + "_" + what + ".txt";
                        if (std::FILE *f = std::fopen(p.c_str(), "w")) {
                            for (int ch = 0; ch < 4; ++ch) {
                                for (size_t k = 0; k < o->curve[ch].t.size(); ++k)
                                    std::fprintf(f, "%d %.9g %.9g\n", ch, o->curve[ch].t[k], o->curve[ch].v[k]);
                            }
                            std::fclose(f);
                        }
                    }
                }
                std::lock_guard<std::mutex> lock(out);
                std::fprintf(stderr, "%zu/%zu %s %s\n", i + 1, cases.size(), cases[i].group.c_str(),
                             cases[i].name.c_str());
            }
        });
    for (auto &t : pool)
        t.join();
    for (const std::string &c : copies)
        std::remove(c.c_str());

    // Per case, then the worst per group. A case whose twin reference
    // (dt_min at 0.8 of the reference's) is not within the bounds of the
    // reference is sensitive: its results follow any change of the steps
    // (stick-slip motion), whatever the step rule.
    const auto sensitive = [&](size_t i) { return !Within(Compare(results[i].ref, results[i].twin)); };
    if (std::getenv("CRV_STEP_STUDY_CASES")) {
        std::printf("| case | build | times | speeds | displacement | pressures | speed curve | steps | at the floor "
                    "| after the stroke end (at the floor) |\n| --- | --- | --- | --- | --- | --- | --- | --- | --- | --- |\n");
        for (size_t i = 0; i < cases.size(); ++i) {
            const Result &r = results[i];
            const std::string name = cases[i].group + " " + cases[i].name + (sensitive(i) ? " (sensitive)" : "");
            if (std::getenv("CRV_STEP_STUDY_VALUES"))
                for (const Outcome *o : {&r.ref, &r.twin, &r.former, &r.present})
                    std::printf("|   values | stp %.9g stx %.9g sts %.9g stf %.9g vmax %.9g vend %.9g records %zu |\n",
                                o->stp, o->stx, o->sts, o->stf, o->vMax, o->vEnd, size_t(o->records));
            PrintCase(name, "twin reference", r.twin, r.ref);
            PrintCase(name, "former", r.former, r.ref);
            PrintCase(name, "present", r.present, r.ref);
        }
        std::printf("\n");
    }
    std::printf("| cases | build | times | speeds | displacement | pressures | within the bounds | steps | at the floor | "
                "after the stroke end (at the floor) |\n| --- | --- | --- | --- | --- | --- | --- | --- | --- | --- |\n");
    const auto former = [](const Result &r) -> const Outcome & { return r.former; };
    const auto present = [](const Result &r) -> const Outcome & { return r.present; };
    const auto twin = [](const Result &r) -> const Outcome & { return r.twin; };
    for (const char *group : {"golden", "demo", "scan", "long"}) {
        PrintGroup(group, "former", cases, results, former, [&](size_t i) { return !sensitive(i); });
        PrintGroup(group, "present", cases, results, present, [&](size_t i) { return !sensitive(i); });
    }
    std::printf("\nThe present build against the former (all cases):\n\n"
                "| cases | build | times | speeds | displacement | pressures | within the bounds | steps | at the floor | "
                "after the stroke end (at the floor) |\n| --- | --- | --- | --- | --- | --- | --- | --- | --- | --- |\n");
    for (const char *group : {"golden", "demo", "scan", "long"})
        PrintGroup(group, "present", cases, results, present, [](size_t) { return true; }, former);
    std::printf("\nSensitive cases (the twin reference outside the bounds):\n\n"
                "| cases | build | times | speeds | displacement | pressures | within the bounds | steps | at the floor | "
                "after the stroke end (at the floor) |\n| --- | --- | --- | --- | --- | --- | --- | --- | --- | --- |\n");
    for (const char *group : {"golden", "demo", "scan", "long"}) {
        PrintGroup(group, "twin reference", cases, results, twin, sensitive);
        PrintGroup(group, "former", cases, results, former, sensitive);
        PrintGroup(group, "present", cases, results, present, sensitive);
    }
    return 0;
}

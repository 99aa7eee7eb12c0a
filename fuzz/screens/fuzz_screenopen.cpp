// Every screen's open routine with the readable text of a case: the first
// byte picks the screen (wizard selection and characteristic, simple,
// rotary, manifold, branch, special function, shock absorber), the rest is the
// file's text, scrambled as the program saves it.
//
// As History does, each case opens on an unshown screen made as New makes
// it. Making a screen costs far more than most opens, so a screen is kept
// for the next case of its kind as long as it still shows what New showed
// (its controls' digest, fuzz::ScreenState): a case refused before it
// reached the screen leaves it so. One that an open, or another screen's
// work through what the screens share, changed is freed and replaced at
// once. Checks that nothing of an earlier case passes on: every new screen
// of a kind must show what the first one showed, and every
// CRV_FUZZ_SCREEN_CHECK-th input (by its bytes; 16 unless set, 0 never)
// also opens on a screen made for it alone and must end alike; else the run
// stops and names the controls that differ.
#include "ScreenFuzzSupport.h"
#include "UFrmBranch.h"
#include "UFrmInterStop.h"
#include "UFrmManifold.h"
#include "UFrmModelSelect.h"
#include "UFrmRotateSelect.h"
#include "UFrmShockSelect.h"
#include "UFrmStandardCharaSimple.h"

#include <array>
#include <cstdio>

namespace {

// The selector of the hostile inputs' files (tests/hostile-files).
const char *const kExtensions[] = {".Mods", ".Charc", ".Sim", ".Rotd", ".Man", ".Bra", ".IntStop", ".Abss"};
constexpr int kKinds = 8;
QString g_file;

// The program's state around a screen of the kind, as the main window sets
// it before it makes the screen and before History's open.
void EnterKind(int kind)
{
    GolbalCtrl->NewCase = false;
    GolbalCtrl->EmbeddedScreen = kind == 2;
    if (kind <= 2)
        OperateMode = std::uint8_t(kind == 1 ? 1 : 0);
}

template <class TScreen>
TScreen *As(QWidget *screen)
{
    return static_cast<TScreen *>(screen);
}

// Each kind's screen as New makes it, and its open routine.
struct TKind
{
    QWidget *(*Make)();
    bool (*Open)(QWidget *);
};
const TKind kKindOf[kKinds] = {
    {[]() -> QWidget * { return new TFrmModelSelect; },
     [](QWidget *s) { return As<TFrmModelSelect>(s)->OpenSelectionFile(); }},
    {[]() -> QWidget * { return new TFrmModelSelect; },
     [](QWidget *s) { return As<TFrmModelSelect>(s)->OpenCharacteristicFile(); }},
    {[]() -> QWidget * { return new TFrmStandardCharaSimple; },
     [](QWidget *s) { return As<TFrmStandardCharaSimple>(s)->OpenSimpleFile(); }},
    {[]() -> QWidget * { return new TFrmRotateSelect; },
     [](QWidget *s) { return As<TFrmRotateSelect>(s)->OpenRotaryFile(); }},
    {[]() -> QWidget * { return new TFrmManifold(nullptr, kManifoldMinStations); },
     [](QWidget *s) { return As<TFrmManifold>(s)->OpenManifoldFile(); }},
    {[]() -> QWidget * { return new TFrmBranch; },
     [](QWidget *s) { return As<TFrmBranch>(s)->OpenBranchFile(fuzz::CaseUi(g_file)); }},
    {[]() -> QWidget * { return new TFrmInterStop; },
     [](QWidget *s) { return As<TFrmInterStop>(s)->OpenInterStopFile(); }},
    {[]() -> QWidget * { return new TFrmShockSelect; },
     [](QWidget *s) { return As<TFrmShockSelect>(s)->OpenShockFile(); }},
};

QWidget *MakeScreen(int kind)
{
    EnterKind(kind);
    return kKindOf[kind].Make();
}

bool Open(int kind, QWidget *screen)
{
    EnterKind(kind);
    const bool opened = kKindOf[kind].Open(screen);
    GolbalCtrl->EmbeddedScreen = false;
    return opened;
}

void FreeScreen(QWidget *&screen)
{
    if (!screen)
        return;
    screen->deleteLater();
    screen = nullptr;
    fuzz::Settle();
}

// What an open ended with: its answer, what was said, what the screen shows.
struct TOutcome
{
    bool Opened = false;
    QStringList Said;
    QByteArray State;
    bool operator==(const TOutcome &) const = default;
};

TOutcome OpenOn(int kind, QWidget *screen)
{
    fuzz::Said().clear();
    TOutcome out;
    out.Opened = Open(kind, screen);
    fuzz::CheckOpened(screen, out.Opened);
    fuzz::Settle();
    out.Said = fuzz::Said();
    out.State = fuzz::ScreenState(screen);
    return out;
}

// The screen kept for the next case of a kind, and what New shows on it.
struct TKept
{
    QWidget *Screen = nullptr;
    QByteArray New;
};
std::array<TKept, kKinds> g_kept;

// A screen saves its unit choices in the program folder's Index.ini when it
// is freed, and a new one starts from them: each input starts from the
// program's own choices instead, as the first screen of a kind did.
void ForgetUnitChoices()
{
    QFile::remove(fuzz::ScreenFolder() + QStringLiteral("Index.ini"));
}

// Tells the controls whose lines differ (fuzz::ScreenState's lines).
void TellDiffering(const QStringList &a, const QStringList &b)
{
    if (a.size() != b.size())
        std::fprintf(stderr, "  %lld controls against %lld\n", (long long)a.size(), (long long)b.size());
    for (qsizetype i = 0, told = 0; i < std::min(a.size(), b.size()) && told < 20; ++i)
        if (a[i] != b[i] && ++told)
            std::fprintf(stderr, "  differs: %s\n", qPrintable(a[i].section(QLatin1Char(' '), 0, 1)));
}

// Every screen of a kind must show what the first one showed when it was
// made: else something an earlier input left behind (in the controller or
// a shared table) reached the screens made after it.
QWidget *MakeNewScreen(int kind, QByteArray *state)
{
    static std::array<QStringList, kKinds> firstLines;
    static std::array<QByteArray, kKinds> first;
    ForgetUnitChoices();
    QWidget *screen = MakeScreen(kind);
    fuzz::Settle();
    QStringList lines;
    *state = fuzz::ScreenState(screen, &lines);
    QByteArray &known = first[std::size_t(kind)];
    if (known.isEmpty()) {
        known = *state;
        firstLines[std::size_t(kind)] = lines;
    } else if (*state != known) {
        std::fprintf(stderr, "screenopen: a new screen of kind %d does not show what the first one showed\n", kind);
        TellDiffering(lines, firstLines[std::size_t(kind)]);
        std::abort();
    }
    return screen;
}

// The special-function screen's open binds its units first when the screen
// has not bound them (CaseNumberRules): a kept screen does that when it is
// made, so that a case refused at once leaves it as it was. The screens made
// for the check are left unbound, as History makes them, so the check also
// holds the kept screen's early binding to the open's own.
void KeepNewScreen(int kind)
{
    TKept &kept = g_kept[std::size_t(kind)];
    FreeScreen(kept.Screen);
    kept.Screen = MakeNewScreen(kind, &kept.New);
    if (kind == 6) {
        static_cast<TFrmInterStop *>(kept.Screen)->CaseNumberRules();
        fuzz::Settle();
        kept.New = fuzz::ScreenState(kept.Screen);
    }
}

int CheckEvery()
{
    static const int every = [] {
        bool ok = false;
        const int n = qEnvironmentVariableIntValue("CRV_FUZZ_SCREEN_CHECK", &ok);
        return ok ? std::max(0, n) : 16;
    }();
    return every;
}

// Chosen by the input's bytes, so that a finding's input repeats its check.
bool Checked(const uint8_t *data, size_t size)
{
    const int every = CheckEvery();
    if (every <= 0)
        return false;
    quint32 h = 2166136261u;
    for (size_t i = 0; i < size; ++i)
        h = (h ^ data[i]) * 16777619u;
    return h % quint32(every) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ScreenFolder();
    if (size == 0)
        return 0;
    const int kind = data[0] % kKinds;
    g_file = fuzz::WriteCase(QStringLiteral("case") + QLatin1String(kExtensions[kind]),
                             QByteArray(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1)));
    static const bool hooked = [] {
        auto ui = [](QWidget *) { return fuzz::CaseUi(g_file); };
        ModelSelectFileUi = ui;
        SimpleFileUi = ui;
        ShockDesignFileUi = ui;
        InterStopDesignFileUi = ui;
        ManifoldDesignFileUi = ui;
        RotaryDesignFileUi = ui;
        return true;
    }();
    (void)hooked;
    ForgetUnitChoices();
    TKept &kept = g_kept[std::size_t(kind)];
    // The program shows one screen at a time; a kept screen can be changed
    // by another kind's case (through what the screens share) while it
    // waits: then it too is no longer what New shows.
    if (!kept.Screen || fuzz::ScreenState(kept.Screen) != kept.New)
        KeepNewScreen(kind);
    const TOutcome outcome = OpenOn(kind, kept.Screen);
    if (Checked(data, size)) {
        QByteArray ownNew;
        QWidget *own = MakeNewScreen(kind, &ownNew);
        const TOutcome alone = OpenOn(kind, own);
        if (!(alone == outcome)) {
            std::fprintf(stderr,
                         "screenopen: kind %d ended otherwise on the kept screen (opened %d, said \"%s\") than on "
                         "its own (opened %d, said \"%s\")\n",
                         kind, int(outcome.Opened), qPrintable(outcome.Said.join(QLatin1Char(';'))),
                         int(alone.Opened), qPrintable(alone.Said.join(QLatin1Char(';'))));
            QStringList onKept, onOwn;
            fuzz::ScreenState(kept.Screen, &onKept);
            fuzz::ScreenState(own, &onOwn);
            TellDiffering(onKept, onOwn);
            std::abort();
        }
        FreeScreen(own);
    }
    // A screen that the open changed no longer shows what New shows: the next
    // case of its kind gets a new one, made here so that this input frees
    // about as much as it takes.
    if (outcome.State != kept.New)
        KeepNewScreen(kind);
    // What was said is freed in the input that said it: an input that says
    // more than the one before would otherwise take more than it frees and
    // be run a second time for the leak check.
    fuzz::Said().clear();
    fuzz::Said().squeeze();
    return 0;
}

// Every screen's open routine with the readable text of a case: the first
// byte picks the screen (wizard selection and characteristic, simple,
// rotary, manifold, branch, special function, shock absorber), the rest is the
// file's text, scrambled as the program saves it. Each screen is made once.
#include "ScreenFuzzSupport.h"
#include "UFrmBranch.h"
#include "UFrmInterStop.h"
#include "UFrmManifold.h"
#include "UFrmModelSelect.h"
#include "UFrmRotateSelect.h"
#include "UFrmShockSelect.h"
#include "UFrmStandardCharaSimple.h"

namespace {

// The selector of the hostile inputs' files (tests/hostile-files).
const char *const kExtensions[] = {".Mods", ".Charc", ".Sim", ".Rotd", ".Man", ".Bra", ".IntStop", ".Abss"};
QString g_file;

template <class S, class... A>
S &Screen(A... args)
{
    static S *s = [&] {
        auto *made = new S(args...);
        made->show();
        return made;
    }();
    return *s;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::ScreenFolder();
    if (size == 0)
        return 0;
    const int kind = data[0] % 8;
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
    GolbalCtrl->NewCase = false;
    QWidget *screen = nullptr;
    bool opened = false;
    switch (kind) {
    case 0:
    case 1: {
        OperateMode = std::uint8_t(kind == 0 ? 0 : 1);
        auto &s = Screen<TFrmModelSelect>();
        screen = &s;
        opened = kind == 0 ? s.OpenSelectionFile() : s.OpenCharacteristicFile();
        break;
    }
    case 2: {
        OperateMode = 0;
        GolbalCtrl->EmbeddedScreen = true;
        auto &s = Screen<TFrmStandardCharaSimple>();
        screen = &s;
        opened = s.OpenSimpleFile();
        GolbalCtrl->EmbeddedScreen = false;
        break;
    }
    case 3: {
        auto &s = Screen<TFrmRotateSelect>();
        screen = &s;
        opened = s.OpenRotaryFile();
        break;
    }
    case 4: {
        auto &s = Screen<TFrmManifold>(nullptr, 2);
        screen = &s;
        opened = s.OpenManifoldFile();
        break;
    }
    case 5: {
        auto &s = Screen<TFrmBranch>();
        screen = &s;
        opened = s.OpenBranchFile(fuzz::CaseUi(g_file));
        break;
    }
    case 6: {
        auto &s = Screen<TFrmInterStop>();
        screen = &s;
        opened = s.OpenInterStopFile();
        break;
    }
    default: {
        auto &s = Screen<TFrmShockSelect>();
        screen = &s;
        opened = s.OpenShockFile();
        break;
    }
    }
    fuzz::CheckOpened(screen, opened);
    return 0;
}

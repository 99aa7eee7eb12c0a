#pragma once

// The wizard screen as New or History makes it in a mode (0 selection,
// 1 characteristic), for tests that walk every screen kind.

#include "UCommUnit.h"
#include "UFrmModelSelect.h"
#include "UGolbalCtrl.h"

#include <cstdint>
#include <functional>

inline std::function<QWidget *()> WizardScreenMaker(int mode)
{
    return [mode]() -> QWidget * {
        OperateMode = std::uint8_t(mode);
        GolbalCtrl->EmbeddedScreen = false;
        return new TFrmModelSelect;
    };
}

#pragma once

// The file dialogs of every screen that saves a design file, set at once:
// a test's own, or back to the standard dialogs.

#include "UDesignFileUi.h"
#include "UFrmInterStop.h"
#include "UFrmManifold.h"
#include "UFrmModelSelect.h"
#include "UFrmRotateSelect.h"
#include "UFrmShockSelect.h"
#include "UFrmStandardCharaSimple.h"

#include <functional>

inline void SetScreenFileUis(const std::function<TDesignFileUi(QWidget *)> &ui)
{
    ModelSelectFileUi = ui;
    SimpleFileUi = ui;
    ShockDesignFileUi = ui;
    InterStopDesignFileUi = ui;
    ManifoldDesignFileUi = ui;
    RotaryDesignFileUi = ui;
}

inline void RestoreScreenFileUis()
{
    SetScreenFileUis([](QWidget *parent) { return StandardDesignFileUi(parent); });
}

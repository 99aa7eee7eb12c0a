#pragma once
// The program's file dialogs and message box for the design-file services.
#include "UDesignFile.h"

class QWidget;

// File dialogs and the program's message box.
TDesignFileUi StandardDesignFileUi(QWidget *parent = nullptr);

#pragma once
#include "UReport.h"

// The report form FrmPrintAbs; its items carry the names the fillers address.
class TFrmPrintAbs : public TReport
{
public:
    TFrmPrintAbs();
};

#pragma once
#include "UReport.h"

// The report form FrmPrintBranch; its items carry the names the fillers address.
class TFrmPrintBranch : public TReport
{
public:
    TFrmPrintBranch();
};

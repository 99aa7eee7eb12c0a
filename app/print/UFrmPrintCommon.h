#pragma once
#include "UReport.h"

// The report form FrmPrintCommon; its items carry the names the fillers address.
class TFrmPrintCommon : public TReport
{
public:
    TFrmPrintCommon();
};

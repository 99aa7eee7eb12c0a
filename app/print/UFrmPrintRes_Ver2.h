#pragma once
#include "UReport.h"

// The report form FrmPrintRes_Ver2; its items carry the names the fillers address.
class TFrmPrintRes_Ver2 : public TReport
{
public:
    TFrmPrintRes_Ver2();
};

#pragma once
#include "UReport.h"

// The report form FrmPrintManifold; its items carry the names the fillers address.
class TFrmPrintManifold : public TReport
{
public:
    TFrmPrintManifold();
};

#pragma once
// The cases of the calculation tests and the benchmark.
#include "OwnTrendFiles.h"
#include "UWizRec.h"

#include <QString>

// The standard case: a 40 mm double-acting cylinder (XD2 40, no cushion)
// extending 300 mm with 5 kg on a level guide at 0.5 MPa and 20 degC;
// valve XV1130-02 with silencer XSN-02, meter-out speed controllers
// XSE0310 at both cylinder ports opened 20 %, nylon tubes 7.2 mm inside,
// 500 mm on each line.
inline TWizRec StandardCalcCase()
{
    TWizRec w;
    w.CYLINDER_CTG.Set("C03");
    w.VALVE_CTG.Set("V01");
    w.QUICK_CTG.Set("K01");
    w.SPDCONT_CTG.Set("S03");
    w.STROKE_TIME = 1.0;
    w.STROKE = 300;
    w.TEMPERRURE = 20;
    w.PRESSUE = 0.5;
    w.WEIGHT = 5;
    w.POWER = 0;
    w.ANGLE = 0;
    w.USE = 0;
    w.CFT_STA = 0.2;
    w.LENGTH_R = w.LENGTH_L = 500;
    w.SPDCONT_R = w.SPDCONT_L = 0;
    w.SPLOC_R = w.SPLOC_L = 0;
    w.KAIDO_SPDR = w.KAIDO_SPDL = 20;
    w.KAIDO_SILENSER = 100;
    w.PUSH_PULL = 1;
    w.SelectCylinderID = 6;
    w.SelectValveID = 5;
    w.SelectSilenserID = 3;
    w.SelectTubeID = w.SelectTubeID2 = 4;
    w.SelectSPD_RID = w.SelectSPD_LID = 8;
    w.WriteFileName.Set(CalcTestStem());
    return w;
}

// The standard case as the model choice starts it: nothing chosen yet,
// connection priority, load factor 0.5, speed controllers fully open.
inline TWizRec StandardSelectionCase()
{
    TWizRec w = StandardCalcCase();
    w.JOINTYPE = 1;
    w.USE_NUMBER = 0.5;
    w.SelectCylinderID = w.SelectValveID = w.SelectSilenserID = 0;
    w.SelectTubeID = w.SelectTubeID2 = w.SelectSPD_RID = w.SelectSPD_LID = 0;
    w.KAIDO_SPDR = w.KAIDO_SPDL = 100;
    return w;
}

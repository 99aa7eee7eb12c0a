#pragma once
// A calculation object whose run answers what the test scripts: stroke
// times, path areas and message numbers chosen per run, so that every
// branch of a choice can be reached without a real simulation.
#include "USelectionCalc.h"

#include <functional>

class ScriptedCalcObject : public CTOLMView1
{
public:
    // Called by each run with the object's data; answers the message number.
    std::function<int(TTolm1Data &)> Script;
    int Runs = 0;

    int32_t Simulation() override
    {
        ++Runs;
        return Script ? Script(Data()) : 0;
    }
};

// The scripted object is the program's calculation object for the scope.
class ScriptedCalc
{
public:
    ScriptedCalc() : m_saved(CalcObject) { CalcObject = &Object; }
    ~ScriptedCalc() { CalcObject = m_saved; }
    ScriptedCalc(const ScriptedCalc &) = delete;
    ScriptedCalc &operator=(const ScriptedCalc &) = delete;

    ScriptedCalcObject Object;

private:
    CTOLMView1 *m_saved;
};

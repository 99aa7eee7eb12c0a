#pragma once
// The program folder with the cylinder library, and the program's
// calculation object.
#include "CalcCases.h"
#include "ProgramFolderFixture.h"
#include "UCalcObject.h"
#include "UWizRec.h"

#include <unistd.h>

class CalcFixture : public ProgramFolderFixture
{
protected:
    CalcFixture() : ProgramFolderFixture({QStringLiteral("libTolm1.so")}) {}
    void TearDown() override
    {
        if (CalcObject && ownsObject)
            ctrl.FreeTolm1View(CalcObject);
        CalcObject = nullptr;
        ProgramFolderFixture::TearDown();
    }

    // The library's object as the program's CalcObject.
    void MakeCalcObject()
    {
        CalcObject = ctrl.CreateTolm1View();
        ownsObject = true;
        ASSERT_NE(CalcObject, nullptr);
    }

    static TWizRec StandardCase() { return StandardCalcCase(); }

    bool ownsObject = false;
};

// A calculation object without the library: counts its runs.
class TCountingView final : public CTOLMView1
{
public:
    int32_t Simulation() override
    {
        ++Runs;
        return Answer;
    }
    int Runs = 0;
    int32_t Answer = 0;
};

template <class T> T Val(T v) { return v; }

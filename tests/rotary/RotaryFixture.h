/*
 * Gives each rotary test a started controller and an empty series filter, because the judging code
 * reads both from globals. SetUp points GolbalCtrl at the member ctrl, and TearDown clears it
 * before that member is destroyed. A test builds a record, passes it to Judge and then reads the
 * shared rows and values.
 */
#pragma once
// A started controller on a copy of the catalogue, with message boxes caught,
// and a rotary record in base units.
#include "../ctrl/CtrlFixture.h"
#include "UGolbalCtrl.h"
#include "URotateComm.h"

class RotaryCatalogue : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder.WriteIni("[System]\nUnitFreedom=1\n");
        ASSERT_TRUE(ctrl.Initialize());
        GolbalCtrl = &ctrl;
        ctrl.AreaProduct = 0;
        RotarySeriesFilter.clear();
        RotarySeriesParams.clear();
        messages.Messages.clear();
    }
    void TearDown() override { GolbalCtrl = nullptr; }

    // Force in N, distance in mm, pressure in MPa.
    static TWizRec StaticLoad(double force, double distance, double pressure)
    {
        TWizRec rec{};
        ClearRotaryInput(rec);
        rec.LoadType = 1;
        rec.POWER = force;
        rec.DistanceL = distance;
        rec.PRESSUE = pressure;
        rec.TEMPERRURE = 20;
        return rec;
    }
    // Inertia in kg.m2, angle in degrees, time in seconds for the whole angle.
    static TWizRec RotatingLoad(double inertia, double angle, double time, double pressure)
    {
        TWizRec rec{};
        ClearRotaryInput(rec);
        rec.LoadType = 2;
        rec.InertiaMoment = inertia;
        rec.RotateAngle = angle;
        rec.STROKE_TIME = time;
        rec.PRESSUE = pressure;
        rec.TEMPERRURE = 20;
        return rec;
    }
    // Marking works on the judged rows, so it is skipped when judging refuses the record.
    static bool Judge(const TWizRec &rec) { return JudgeRotaryCandidates(rec) && MarkRotaryCandidates(rec); }

    // Model names of the candidates, in query order.
    static QStringList Names()
    {
        QStringList names;
        // Moves the shared cursor to the end; locate a row again before reading it.
        TClientDataSet *d = RotaryCandidates();
        for (d->First(); !d->Eof(); d->Next())
            names << d->FieldByName(QStringLiteral("M_Name")).AsString();
        return names;
    }

    ProgramFolder folder;
    MessageCapture messages;
    TGolbalCtrl ctrl;
};

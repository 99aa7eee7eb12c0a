#pragma once
// A started controller on a copy of the catalogue, as the program's one
// controller, with message boxes caught.
#include "../ctrl/CtrlFixture.h"
#include "UGolbalCtrl.h"
#include "UMessageText.h"
#include "UShockCalc.h"

class ShockCatalogue : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder.WriteIni("[System]\nUnitFreedom=1\n");
        ASSERT_TRUE(ctrl.Initialize());
        GolbalCtrl = &ctrl;
        CurAreaProduct = 0;
        messages.Messages.clear();
    }
    void TearDown() override { GolbalCtrl = nullptr; }

    // The message text of a key, as the user reads it.
    static QString Text(const char *key) { return MessageText(QString::fromLatin1(key)); }

    ProgramFolder folder;
    MessageCapture messages;
    TGolbalCtrl ctrl;
};

#pragma once
// A started controller on its own copy of the catalogue, made the program's
// controller, with message boxes answered from a script.
#include "../ctrl/CtrlFixture.h"
#include "UGolbalCtrl.h"
#include "UMessageText.h"

#include <QDir>
#include <QList>
#include <QPair>
#include <QSqlQuery>
#include <QTableWidget>
#include <QVariant>

// Message boxes answered in order from Answers (OK when it runs out); the
// texts shown are kept.
class ScriptedMessages
{
public:
    ScriptedMessages()
    {
        SetMessageDlgHook([this](const QString &msg, const QString &, TMsgDlgType, TMsgDlgButtons) {
            Shown << msg;
            return Answers.isEmpty() ? int(mrOk) : Answers.takeFirst();
        });
    }
    ~ScriptedMessages() { SetMessageDlgHook(nullptr); }
    // The message keys of the texts shown, in order.
    QStringList Keys() const
    {
        QStringList keys;
        for (const QString &text : Shown) {
            QString key = text;
            for (const char *k : {"ERRMSG711", "ERRMSG712", "ERRMSG713", "ERRMSG714", "ERRMSG715", "ERRMSG999",
                                  "MSG0037"})
                if (text == MessageText(QLatin1String(k)))
                    key = QLatin1String(k);
            keys << key;
        }
        return keys;
    }
    QStringList Shown;
    QList<int> Answers;
};

class PickerFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        folder.WriteIni("[System]\nUnitFreedom=0\n");
        ASSERT_TRUE(ctrl.Initialize());
        GolbalCtrl = &ctrl;
        m_savedArea = CurAreaProduct;
        CurAreaProduct = 0;   // Asia
        ctrl.DebugLevel = 0;
    }
    void TearDown() override
    {
        CurAreaProduct = m_savedArea;
        GolbalCtrl = nullptr;
    }
    QVariant Value(const QString &sql, const QVariantList &params = {})
    {
        QSqlQuery q(ctrl.Gateway->DataModule()->ADOConnection());
        q.prepare(sql);
        for (const QVariant &p : params)
            q.addBindValue(p);
        EXPECT_TRUE(q.exec()) << sql.toStdString();
        return q.next() ? q.value(0) : QVariant();
    }
    // Texts of column 0 of a grid.
    static QStringList Column0(const QTableWidget *grid)
    {
        QStringList texts;
        for (int r = 0; r < grid->rowCount(); ++r)
            texts << (grid->item(r, 0) ? grid->item(r, 0)->text() : QString());
        return texts;
    }

    ProgramFolder folder;
    TGolbalCtrl ctrl;
    ScriptedMessages messages;

private:
    int m_savedArea = 0;
};

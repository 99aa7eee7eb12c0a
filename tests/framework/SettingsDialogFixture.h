#pragma once
// A started controller on a temporary program folder, message boxes
// answered by the test, and a way to drive modal dialogs.
#include "SettingsTestFolder.h"
#include "UCommUnit.h"
#include "UGolbalCtrl.h"
#include "UIniFile.h"
#include "UProxyPassword.h"
#include "TestSupport.h"

#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QTimer>
#include <functional>
#include <memory>

struct ShownMessage
{
    QString Text;
    QString Caption;
    TMsgDlgType Type;
};

class SettingsDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.Ok());
        SetProxyKeyDir(folder.path("keys"));
        SetMessageDlgHook([this](const QString &msg, const QString &caption, TMsgDlgType type, TMsgDlgButtons) {
            messages.append({msg, caption, type});
            return answer;
        });
    }
    void TearDown() override
    {
        GolbalCtrl = nullptr;
        ctrl.reset();
        SetMessageDlgHook(nullptr);
        SetProxyKeyDir(QString());
    }

    // "System.ini" with these lines under [System] (after the defaults) and
    // [DefaultUnit] AreaProduct; the file's time put back to a known minute.
    void writeIni(const QString &systemLines, int area = 1)
    {
        folder.writeFile("System.ini", QStringLiteral("[System]\r\nVersion=3.5.1\r\n"
                                                      "DisplayAgree=1\r\n") +
                                           systemLines + QStringLiteral("\r\n[DefaultUnit]\r\nAreaProduct=%1\r\n").arg(area));
        QFile f(folder.path("System.ini"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(startStamp(), QFileDevice::FileModificationTime));
    }
    static QDateTime startStamp() { return QDateTime(QDate(2024, 3, 5), QTime(7, 42)); }

    void start(const QString &systemLines = QString(), int area = 1)
    {
        writeIni(systemLines, area);
        ctrl = std::make_unique<TGolbalCtrl>();
        ASSERT_TRUE(ctrl->Initialize());
        GolbalCtrl = ctrl.get();
    }

    TIniFile ini() const { return TIniFile(folder.path("System.ini"), false); }
    QDateTime iniTime() const { return QFileInfo(folder.path("System.ini")).lastModified(); }

    // Runs f on the modal dialog that is shown next.
    static void onModal(std::function<void(QWidget *)> f)
    {
        QTimer::singleShot(0, [f] {
            QWidget *w = QApplication::activeModalWidget();
            if (w)
                f(w);
        });
    }

    QStringList texts() const
    {
        QStringList out;
        for (const ShownMessage &m : messages)
            out << m.Text;
        return out;
    }
    QString msg(const char *key) const { return ctrl ? ctrl->XMLLan->GetMessageText(QLatin1String(key)) : QString(); }

    SettingsTestFolder folder;
    std::unique_ptr<TGolbalCtrl> ctrl;
    QList<ShownMessage> messages;
    int answer = mrOk;
};

#pragma once
// Set-up shared by the benchmark programs: a copy of the built program
// folder with a started controller, the demo catalogue under a controller
// connected by hand, and the main that runs the benchmarks.
#include "UAppPaths.h"
#include "UCalcQuery.h"
#include "UCommUnit.h"
#include "UDesignFile.h"
#include "UGolbalCtrl.h"
#include "UWrapCOMDM_ICOM.h"
#include "UXMLLan.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

// Message boxes are answered at once, never shown.
inline void AnswerMessagesOk()
{
    SetMessageDlgHook([](const QString &, const QString &, TMsgDlgType, TMsgDlgButtons) { return int(mrOk); });
}

// Design-file dialogs that always name `file`, overwrite it and show no
// message.
inline TDesignFileUi FixedFileUi(const QString &file)
{
    TDesignFileUi ui;
    ui.AskSaveName = [file](const QString &) { return file; };
    ui.AskOpenName = [file](const QString &) { return file; };
    ui.ConfirmOverwrite = [](const QString &) { return true; };
    ui.ShowMessage = [](const QString &) {};
    return ui;
}

// A program folder of the built program: the demo catalogue, the English
// texts and a System.ini past the first start; `links` are files of the
// build linked in (e.g. a calculation library).
inline void MakeBenchFolder(const QString &path, const QStringList &links = {})
{
    const QString bin = QStringLiteral(CRV_BIN_DIR);
    QDir root(path);
    root.mkpath("Data");
    root.mkpath("Language");
    QFile::copy(bin + "/Data/VEKData.db", path + "/Data/VEKData.db");
    QFile::copy(bin + "/Language/English.xml", path + "/Language/English.xml");
    for (const QString &name : links)
        QFile::link(bin + '/' + name, path + '/' + name);
    QFile f(path + "/System.ini");
    f.open(QIODevice::WriteOnly);
    f.write("[System]\nLanguage=English\nUnitFreedom=1\nStartNum=1\nDisplayAgree=0\n");
    f.close();
}

// A controller started by Initialize on a program folder of its own.
struct TBenchProgram
{
    QTemporaryDir dir;
    TGolbalCtrl ctrl;
    bool started = false;

    explicit TBenchProgram(const QStringList &links = {})
    {
        MakeBenchFolder(dir.path(), links);
        SetExeDir(dir.path());
        AnswerMessagesOk();
        started = ctrl.Initialize();
        GolbalCtrl = &ctrl;
        CurAreaProduct = 0;
    }
    ~TBenchProgram() { GolbalCtrl = nullptr; }
};

// The demo catalogue under a controller connected in local mode, with the
// calculation workspace of the selection services.
class TBenchCatalogue
{
public:
    explicit TBenchCatalogue(bool withTexts = false)
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("Data"));
        QFile::copy(QStringLiteral(CRV_BIN_DIR "/Data/VEKData.db"), m_dir.path() + QStringLiteral("/Data/VEKData.db"));
        SetExeDir(m_dir.path());
        m_ctrl.ExeDir = m_dir.path() + '/';
        if (withTexts)
            m_ctrl.XMLLan = std::make_unique<TXMLLan>(QStringLiteral(CRV_BIN_DIR "/Language/English.xml"));
        m_ctrl.Gateway = std::make_unique<TWrapVEKCOM_DML>();
        int login = 0, proxy = 0;
        QString lang = QStringLiteral("English"), pw, user, port, address;
        m_ctrl.Gateway->Connect(false, QString(), login, proxy, lang, pw, user, port, address);
        m_ctrl.OpenQueryInto(QStringLiteral("Select * from M_Calcbasepara"), m_ctrl.CalcBaseParaDataSet.get());
        GolbalCtrl = &m_ctrl;
        CurAreaProduct = 0;
        CreateCalcWorkspace();
        AnswerMessagesOk();
    }
    ~TBenchCatalogue()
    {
        SetMessageDlgHook(nullptr);
        FreeCalcWorkspace();
        GolbalCtrl = nullptr;
    }

private:
    QTemporaryDir m_dir;
    TGolbalCtrl m_ctrl;
};

// Runs the registered benchmarks; with widgets under a QApplication on the
// offscreen platform unless another platform is set.
inline int RunBenchmarks(int argc, char **argv, bool widgets)
{
    std::unique_ptr<QCoreApplication> app;
    if (widgets) {
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

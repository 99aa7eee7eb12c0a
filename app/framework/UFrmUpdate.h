#pragma once
// The online update wizard: fetches the version list, compares it with the
// installed files, downloads what is outdated and, in editions 0 and 1, has
// the catalogue tables refreshed from the web service. The work itself lives
// in UUpdateFiles, UUpdateHttp and UCatalogueRefresh; the form shows the
// steps and asks the user.

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <functional>

#include "UCatalogueRefresh.h"
#include "UFrmShell.h"
#include "UUpdateFiles.h"
#include "UUpdateHttp.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class TXMLLan;

// What the wizard takes from the rest of the program. The default comes from
// the global controller and its gateway; tests fill their own.
struct TUpdateEnvironment {
    QString ProgramFolder;  // without trailing "/"
    TXMLLan *Lan = nullptr;
    std::function<TUpdateSettings()> Settings;
    // Binds the web service; may change the proxy settings (proxy dialog).
    std::function<bool(TUpdateSettings &settings)> ConnectService;
    std::function<void()> RestoreIniTimeStamp;
    std::function<void()> ClearHelpContext;
    std::function<void()> SetUpdatePending;
    // The catalogue refresh: queries, service release and the local connection.
    TCatalogueRefreshHooks Refresh;
    std::function<QSqlDatabase()> LocalDatabase;
};

TUpdateEnvironment ControllerUpdateEnvironment();

class TFrmUpdate : public TFrmShell
{
    Q_OBJECT
public:
    explicit TFrmUpdate(QWidget *parent = nullptr, TUpdateEnvironment env = ControllerUpdateEnvironment());
    ~TFrmUpdate() override;

    // The main window's check at start-up: fetches the version list, and when
    // updates exist and the user agrees runs the wizard from its copying step.
    static void StartupCheck(QWidget *parent, TUpdateEnvironment env = ControllerUpdateEnvironment());

    // Wizard state (1, 3 to 7) and its data.
    int State = 1;
    QString ProgramFolder;
    QString InstallFolder;
    QString ApplicationName;
    TUpdateSettings Settings;
    bool Cancelled = false;
    bool Connected = false;
    QString NextCaptions[3];
    QString NextHints[3];

    THttpClient HttpClient;
    TUpdateFiles Files;
    TCatalogueRefresh Refresh;

    void ReadVersionList(const QString &fileName);
    int CompareInstalledFiles(const QString &folder);
    void ShowUpdateStep(int state);
    void RunUpdate();
    int FindOutdatedTables();
    bool UpdateCatalogueTables();

    // Controls (object names as the language file knows them).
    QLabel *labTitle = nullptr;
    QStackedWidget *nbMain = nullptr;
    QLabel *lbl2Title = nullptr;
    QPlainTextEdit *mem2Welcome = nullptr;
    QLabel *lbl3Title = nullptr;
    QLabel *lbl3Folder = nullptr;
    QLabel *lbl4InstallFolder = nullptr;
    QPushButton *btnChangeFolder = nullptr;
    QLabel *lbl4Title = nullptr;
    QLabel *lbl5Title = nullptr;
    QPlainTextEdit *mem5Install = nullptr;
    QLabel *lbl5Main = nullptr;
    QProgressBar *pbarMain = nullptr;
    QLabel *lbl5Secondary = nullptr;
    QProgressBar *pbarSecondary = nullptr;
    QLabel *lbl6Title = nullptr;
    QPlainTextEdit *mem6Install = nullptr;
    QLabel *lblLog = nullptr;
    QTableWidget *sgLog = nullptr;
    QLabel *lbl7Title = nullptr;
    QPlainTextEdit *mem7Ok = nullptr;
    QPlainTextEdit *mem7Cancel = nullptr;
    QPushButton *btnBack = nullptr;
    QPushButton *btnNext = nullptr;
    QPushButton *btnCancel = nullptr;

    void btnNextClick();
    void btnBackClick();
    void btnChangeFolderClick();
    void btnCancelClick();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void buildForm();
    bool fetchVersionList();
    void fillLog();
    void takeSettings();

    TUpdateEnvironment m_env;
    bool m_running = false;
};

/*
 * Runs the update wizard, which fetches a version list, compares it with the installed files,
 * downloads what is needed and refreshes outdated catalogue tables. ShowUpdateStep is the hub: it
 * switches the page and buttons, and entering step 5 runs RunUpdate synchronously, which ends by
 * calling ShowUpdateStep again with the result page. The wizard reaches the program's controller
 * through the hooks of a TUpdateEnvironment, which ControllerUpdateEnvironment fills. The
 * Cancelled flag is shared by address with the HTTP client and the download and table hooks, so
 * setting it ends a run. StartupCheck uses the same parts without showing the wizard unless the
 * user agrees to an update.
 */
#include "UFrmUpdate.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "UAppPaths.h"
#include "UCommUnit.h"
#include "UGolbalCtrl.h"
#include "UIniFile.h"
#include "UMessageText.h"
#include "UWrapCOMDM_ICOM.h"
#include "UDMComm.h"
#include "UXMLLan.h"

namespace {

// Strips trailing separators of both kinds, because the callers' paths get their own "/" appended
// later. "/opt/crv//" becomes "/opt/crv", while a single "/" stays as it is.
QString withoutTrailingSlash(QString s)
{
    while (s.size() > 1 && (s.endsWith(QLatin1Char('/')) || s.endsWith(QLatin1Char('\\'))))
        s.chop(1);
    return s;
}

// Copies the controller's present values, so a later change there is seen only by calling this
// again. Without a controller the default settings are returned.
TUpdateSettings controllerSettings()
{
    TUpdateSettings s;
    if (!GolbalCtrl)
        return s;
    const TGolbalCtrl &c = *GolbalCtrl;
    s.VersionInfo = c.VersionInfo;
    s.WSDLLocation = c.WSDLLocation;
    s.Proxy.UseProxy = c.UseProxy;
    s.Proxy.ProxyAddress = c.ProxyAddress;
    s.Proxy.ProxyPort = c.ProxyPort;
    s.Proxy.UserLogin = c.UserLogin;
    s.Proxy.UserName = c.UserName;
    s.Proxy.UserPassword = c.UserPassword;
    s.Language = c.Language;
    s.UnitFreedom = c.UnitFreedom;
    s.DefaultSchemeID = c.DefaultSchemeID;
    s.AreaProduct = c.AreaProduct;
    return s;
}

QLabel *label(QWidget *parent, const char *name, bool title = false)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setWordWrap(true);
    if (title) {
        QFont f = l->font();
        f.setBold(true);
        // A font sized in pixels reports a point size of -1, so it is enlarged through its pixel
        // size instead: 10 points become 12, 15 pixels become 18.
        if (f.pointSizeF() > 0)
            f.setPointSizeF(f.pointSizeF() * 1.2);
        else if (f.pixelSize() > 0)
            f.setPixelSize(f.pixelSize() * 6 / 5);
        l->setFont(f);
    }
    return l;
}

// A read-only text block made to look like a label: no frame, no background, at most 70 pixels
// high. Text wraps at the width and no scroll bar appears, so long texts do not show in full.
QPlainTextEdit *memo(QWidget *parent, const char *name)
{
    auto *m = new QPlainTextEdit(parent);
    m->setObjectName(QLatin1String(name));
    m->setReadOnly(true);
    m->setFrameShape(QFrame::NoFrame);
    m->setStyleSheet(QStringLiteral("background: transparent;"));
    m->setMaximumHeight(70);
    m->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    return m;
}

QPushButton *button(QWidget *parent, const char *name)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    return b;
}

} // namespace

// Without a controller only the program folder is filled in and the hooks stay empty, which is why
// the wizard tests a hook before calling it. The hooks capture nothing and read GolbalCtrl when
// called, so the controller has to outlive the wizard.
TUpdateEnvironment ControllerUpdateEnvironment()
{
    TUpdateEnvironment env;
    env.ProgramFolder = withoutTrailingSlash(GolbalCtrl ? GolbalCtrl->ExeDir : ExeDir());
    if (!GolbalCtrl)
        return env;
    // A borrowed pointer: the controller keeps ownership of the language object.
    env.Lan = GolbalCtrl->XMLLan.get();
    env.Settings = controllerSettings;
    env.ConnectService = [](TUpdateSettings &s) {
        TGolbalCtrl &c = *GolbalCtrl;
        if (!c.Gateway)
            return false;
        const bool ok = c.Gateway->ConnectService(c.WSDLUrl, c.ProxyAddress, c.UserLogin, c.UseProxy, c.Language,
                                                  c.UserPassword, c.UserName, c.ProxyPort);
        // The settings are taken again whether or not the connection succeeded, so the caller sees
        // the controller as it stands after the call.
        s = controllerSettings();
        return ok;
    };
    env.RestoreIniTimeStamp = [] {
        try {
            // An exception here is swallowed, so failing to restore the time stamp does not stop
            // the update.
            GolbalCtrl->RestoreIniTimeStamp(GolbalCtrl->SettingsFile(), GolbalCtrl->IniTimeStamp);
        } catch (...) {
        }
    };
    env.ClearHelpContext = [] { GolbalCtrl->ClearHelpContext(); };
    env.SetUpdatePending = [] { GolbalCtrl->UpdatePending = true; };
    env.Refresh.QueryLocal = [](const QString &sql) { return GolbalCtrl->Gateway->QueryLocal(sql); };
    env.Refresh.QueryService = [](const QString &sql) { return GolbalCtrl->Gateway->QueryService(sql); };
    env.Refresh.ReleaseService = [] {
        if (GolbalCtrl->Gateway)
            GolbalCtrl->Gateway->ReleaseService();
    };
    env.LocalDatabase = [] {
        TDMComm *dm = GolbalCtrl->Gateway ? GolbalCtrl->Gateway->DataModule() : nullptr;
        // Without a gateway or data module the result is a default QSqlDatabase, which is not a
        // valid connection.
        return dm ? dm->ADOConnection() : QSqlDatabase();
    };
    return env;
}

// The order matters: the object name is the key for the form texts, the controls must exist before
// the texts are applied, and the Next captions must be loaded before the first ShowUpdateStep uses
// them.
TFrmUpdate::TFrmUpdate(QWidget *parent, TUpdateEnvironment env) : TFrmShell(parent), m_env(std::move(env))
{
    setObjectName(QStringLiteral("FrmUpdate"));
    buildForm();
    if (m_env.Lan) {
        m_env.Lan->ApplyFormTexts(this, PopupMenu1, HintHandler());
        // Index 0 is the ordinary Next text, 1 the one for step 4 and 2 the one for the end pages
        // 6 and 7, as ShowUpdateStep selects them.
        for (int i = 0; i < 3; ++i) {
            NextCaptions[i] = m_env.Lan->GetFormText(objectName(), QStringLiteral("btnNext.Caption%1").arg(i));
            NextHints[i] = m_env.Lan->GetFormText(objectName(), QStringLiteral("btnNext.Hint%1").arg(i));
        }
    }
    if (m_env.ClearHelpContext)
        m_env.ClearHelpContext();
    Cancelled = false;
    ProgramFolder = m_env.ProgramFolder;
    InstallFolder = ProgramFolder;
    // The name read here becomes part of the download addresses; it is empty when the ini file has
    // no entry.
    ApplicationName = TIniFile(ProgramFolder + QLatin1Char('/') + QLatin1String(SystemIniName), false)
                          .ReadString(QStringLiteral("VEKApplicationInfo"), QStringLiteral("ApplicationName"), QString());
    takeSettings();
    HttpClient.SetCancelFlag(&Cancelled);
    State = 1;
    ShowUpdateStep(State);
}

TFrmUpdate::~TFrmUpdate() = default;

// Replaces the whole Settings copy from the controller. Without the hook the present values stay.
void TFrmUpdate::takeSettings()
{
    if (m_env.Settings)
        Settings = m_env.Settings();
}

// Creates the pages and buttons. Controls are first given the dialog as parent, and the layouts
// then move them under their page.
void TFrmUpdate::buildForm()
{
    setWindowTitle(QStringLiteral("Crv"));
    resize(540, 440);
    labTitle = makeTitleLabel("labTitle", QString(), 400);
    auto *top = new QVBoxLayout(panClient);

    nbMain = new QStackedWidget(this);
    nbMain->setObjectName(QStringLiteral("nbMain"));
    top->addWidget(nbMain, 1);
    // Adds a named page to the stack and returns its layout. ShowUpdateStep finds pages by these
    // names, so a renamed page has to be changed in its table too.
    auto page = [this](const char *name) {
        auto *w = new QWidget(nbMain);
        w->setObjectName(QLatin1String(name));
        auto *l = new QVBoxLayout(w);
        l->setContentsMargins(12, 8, 12, 8);
        nbMain->addWidget(w);
        return l;
    };

    QVBoxLayout *p = page("Welcome");
    p->addWidget(lbl2Title = label(this, "lbl2Title", true));
    p->addWidget(mem2Welcome = memo(this, "mem2Welcome"));
    p->addStretch();

    p = page("SelectPath");
    p->addWidget(lbl3Title = label(this, "lbl3Title", true));
    p->addWidget(lbl3Folder = label(this, "lbl3Folder"));
    auto *row = new QHBoxLayout;
    row->addWidget(lbl4InstallFolder = label(this, "lbl4InstallFolder"), 1);
    lbl4InstallFolder->setFrameShape(QFrame::StyledPanel);
    row->addWidget(btnChangeFolder = button(this, "btnChangeFolder"));
    p->addLayout(row);
    p->addStretch();

    p = page("BeforeCopyFile");
    p->addWidget(lbl4Title = label(this, "lbl4Title", true));
    p->addStretch();

    p = page("CopyFile");
    p->addWidget(lbl5Title = label(this, "lbl5Title", true));
    p->addWidget(mem5Install = memo(this, "mem5Install"));
    p->addWidget(lbl5Main = label(this, "lbl5Main"));
    p->addWidget(pbarMain = new QProgressBar(this));
    pbarMain->setObjectName(QStringLiteral("pbarMain"));
    p->addWidget(lbl5Secondary = label(this, "lbl5Secondary"));
    p->addWidget(pbarSecondary = new QProgressBar(this));
    pbarSecondary->setObjectName(QStringLiteral("pbarSecondary"));
    p->addStretch();

    p = page("Finish");
    p->addWidget(lbl6Title = label(this, "lbl6Title", true));
    p->addWidget(mem6Install = memo(this, "mem6Install"));
    p->addWidget(lblLog = label(this, "lblLog"));
    // Columns 0 and 3 are 8 pixel spacers; 1, 2 and 4 carry the text, and column 2 takes the
    // remaining width.
    sgLog = new QTableWidget(0, 5, this);
    sgLog->setObjectName(QStringLiteral("sgLog"));
    sgLog->horizontalHeader()->hide();
    sgLog->verticalHeader()->hide();
    sgLog->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgLog->setShowGrid(false);
    sgLog->setWordWrap(false);
    sgLog->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sgLog->horizontalHeader()->setSectionResizeMode(2, QHeaderView::Stretch);
    sgLog->setColumnWidth(0, 8);
    sgLog->setColumnWidth(1, 140);
    sgLog->setColumnWidth(3, 8);
    sgLog->setColumnWidth(4, 130);
    p->addWidget(sgLog, 1);

    p = page("Cancel");
    p->addWidget(lbl7Title = label(this, "lbl7Title", true));
    p->addWidget(mem7Cancel = memo(this, "mem7Cancel"));
    p->addWidget(mem7Ok = memo(this, "mem7Ok"));
    p->addStretch();

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnBack = button(this, "btnBack"));
    buttons->addWidget(btnNext = button(this, "btnNext"));
    buttons->addWidget(btnCancel = button(this, "btnCancel"));
    top->addLayout(buttons);

    connect(btnNext, &QPushButton::clicked, this, &TFrmUpdate::btnNextClick);
    connect(btnBack, &QPushButton::clicked, this, &TFrmUpdate::btnBackClick);
    connect(btnCancel, &QPushButton::clicked, this, &TFrmUpdate::btnCancelClick);
    connect(btnChangeFolder, &QPushButton::clicked, this, &TFrmUpdate::btnChangeFolderClick);
}

// Makes a step current. There is no step 2; the order is 1, 3, 4, 5 and then 6 or 7. Step 5 does
// not return until the run is over, and by then State usually holds the step that RunUpdate chose.
void TFrmUpdate::ShowUpdateStep(int state)
{
    State = state;
    static const QHash<int, QString> pages = {{1, QStringLiteral("Welcome")},        {3, QStringLiteral("SelectPath")},
                                              {4, QStringLiteral("BeforeCopyFile")}, {5, QStringLiteral("CopyFile")},
                                              {6, QStringLiteral("Finish")},         {7, QStringLiteral("Cancel")}};
    if (QWidget *page = nbMain->findChild<QWidget *>(pages.value(state)))
        nbMain->setCurrentWidget(page);
    int caption = 0;
    int hint = 0;
    btnNext->setEnabled(true);
    switch (state) {
    case 1:
        btnBack->setEnabled(false);
        break;
    case 3:
        btnBack->setEnabled(true);
        // Each entry to this step starts from the program folder again, so going back from step 4
        // drops a folder chosen earlier.
        InstallFolder = ProgramFolder;
        lbl4InstallFolder->setText(InstallFolder);
        btnNext->setEnabled(!InstallFolder.isEmpty());
        break;
    case 4:
        btnBack->setEnabled(true);
        caption = hint = 1;
        break;
    case 5:
        btnBack->setEnabled(false);
        // Next and Back are off during the run, leaving Cancel as the wizard button that can end
        // it.
        btnNext->setEnabled(false);
        btnCancel->setEnabled(true);
        break;
    case 6:
    case 7:
        btnBack->setEnabled(false);
        btnCancel->setEnabled(false);
        caption = hint = 2;
        break;
    default:
        break;
    }
    // An empty caption keeps the button's former text, whereas an empty hint below clears the tool
    // tip.
    if (!NextCaptions[caption].isEmpty())
        btnNext->setText(NextCaptions[caption]);
    btnNext->setToolTip(NextHints[hint]);
    // This comes last because the page must be set up before the run, and because RunUpdate calls
    // this method again; anything placed after it would act on the result page.
    if (state == 5)
        RunUpdate();
}

// Leaving step 3 requires a folder on a local fixed drive, an update location and an internet
// connection, tested in that order. The first one that fails shows its message and the wizard
// stays on the step. On the end pages the button closes the dialog.
void TFrmUpdate::btnNextClick()
{
    if (State == 6 || State == 7) {
        accept();
        return;
    }
    if (State == 3) {
        InstallFolder = withoutTrailingSlash(InstallFolder);
        if (!IsLocalFixedFolder(InstallFolder)) {
            ShowMessageKey(QStringLiteral("MSG0064"), mtInformation, mbOKOnly);
            return;
        }
        if (Settings.WSDLLocation.trimmed().isEmpty()) {
            ShowMessageKey(QStringLiteral("MSG0063"), mtInformation, mbOKOnly);
            return;
        }
        if (!HasInternetConnection()) {
            ShowMessageKey(QStringLiteral("MSG0065"), mtInformation, mbOKOnly);
            return;
        }
    }
    if (State == 1)
        ShowUpdateStep(3);
    else if (State == 3)
        ShowUpdateStep(4);
    else if (State == 4)
        ShowUpdateStep(5);
}

void TFrmUpdate::btnBackClick()
{
    if (State == 3)
        ShowUpdateStep(1);
    else if (State == 4)
        ShowUpdateStep(3);
}

void TFrmUpdate::btnChangeFolderClick()
{
    const QString dir = QFileDialog::getExistingDirectory(this, QString(), InstallFolder);
    if (dir.isEmpty())
        return;
    InstallFolder = withoutTrailingSlash(dir);
    lbl4InstallFolder->setText(InstallFolder);
    btnNext->setEnabled(true);
}

// After confirmation the flag is set before the page changes. If a run is in progress, it finds
// the flag at a later check and shows step 7 as well.
void TFrmUpdate::btnCancelClick()
{
    if (ShowMessageKey(QStringLiteral("MSG0061"), mtInformation, mbYesNo) != mrYes)
        return;
    Cancelled = true;
    ShowUpdateStep(7);
}

void TFrmUpdate::closeEvent(QCloseEvent *event)
{
    // A run in progress stops at its next request.
    Cancelled = true;
    TFrmShell::closeEvent(event);
}

void TFrmUpdate::ReadVersionList(const QString &fileName)
{
    Files.ReadVersionList(fileName, Settings.VersionInfo);
}

int TFrmUpdate::CompareInstalledFiles(const QString &folder)
{
    // The number of outdated tables is handed over before the comparison, so FindOutdatedTables
    // has to run first when tables are to count.
    Files.OutdatedTables = int(Refresh.Outdated.size());
    return Files.CompareInstalledFiles(folder);
}

// Downloads the version list, limited to MaxVersionListSize, and stores it in the program folder,
// even when another install folder is chosen. False covers both a failed download and a failed
// save.
bool TFrmUpdate::fetchVersionList()
{
    QByteArray body;
    // Nothing is inserted between WSDLLocation and ApplicationName, so the location has to bring
    // its own trailing slash.
    const QUrl url(Settings.WSDLLocation + ApplicationName + QLatin1Char('/') + QLatin1String(VersionListName));
    if (!HttpClient.Get(url, body, MaxVersionListSize))
        return false;
    return SaveBytesFileAtomic(ProgramFolder + QLatin1Char('/') + QLatin1String(LocalVersionListName), body);
}

// Works on a copy of the hooks with the cancel flag added. The tables found are left in
// Refresh.Outdated, which the later steps read. Without both query hooks it returns 0 and searches
// nothing.
int TFrmUpdate::FindOutdatedTables()
{
    TCatalogueRefreshHooks h = m_env.Refresh;
    h.Cancel = &Cancelled;
    if (!h.QueryLocal || !h.QueryService)
        return 0;
    return Refresh.FindOutdatedTables(h);
}

// Shows rows on the lower bar and finished tables on the upper one, which goes on from where the
// file download left it.
bool TFrmUpdate::UpdateCatalogueTables()
{
    TCatalogueRefreshHooks h = m_env.Refresh;
    h.Cancel = &Cancelled;
    h.RowsRange = [this](int max) {
        pbarSecondary->setMaximum(max);
        pbarSecondary->setValue(0);
    };
    h.RowsPos = [this](int pos) { pbarSecondary->setValue(pos); };
    h.TableDone = [this] { pbarMain->setValue(pbarMain->value() + 1); };
    if (!m_env.LocalDatabase)
        return false;
    return Refresh.UpdateCatalogueTables(m_env.LocalDatabase(), h, Connected);
}

// Performs the whole update in order: connect, set the proxy, fetch and check the version list,
// compare, download, refresh tables. Once failed is set, the remaining stages are skipped and the
// end of the method picks the page.
void TFrmUpdate::RunUpdate()
{
    // Hooks and message boxes can let events through while a run is active; this keeps a second
    // run from starting inside the first.
    if (m_running)
        return;
    if (!HasInternetConnection()) {
        ShowMessageKey(QStringLiteral("MSG0065"), mtInformation, mbOKOnly);
        return;
    }
    m_running = true;
    SetBusyCursor(true);
    pbarMain->setValue(0);
    bool failed = false;
    bool missing = false;
    const bool catalogueEdition = Settings.VersionInfo == 0 || Settings.VersionInfo == 1;
    // Marks the run as failed and shows the message for the key; an empty key fails silently. The
    // argument is inserted only where the text has a "%1", because QString::arg warns when there
    // is no marker.
    auto fail = [&](const QString &key, const QString &arg = QString()) {
        failed = true;
        if (key.isEmpty())
            return;
        SetBusyCursor(false);
        QString text = MessageText(key);
        if (text.contains(QLatin1String("%1")))
            text = text.arg(arg);
        ShowMessageText(text, mtWarning, mbOKOnly);
    };

    // Only VersionInfo 0 and 1 need the service, for their catalogue tables. Other values count as
    // connected and go straight to the file update.
    if (catalogueEdition) {
        Connected = m_env.ConnectService ? m_env.ConnectService(Settings) : false;
        if (m_env.RestoreIniTimeStamp)
            m_env.RestoreIniTimeStamp();
    } else {
        Connected = true;
    }
    if (!Connected) {
        fail(QStringLiteral("MSG0074"), QStringLiteral("2"));
    } else {
        // Connecting may have changed the controller's values, so they are read again before the
        // proxy is applied to the requests below.
        takeSettings();
        if (!HttpClient.SetProxy(Settings.Proxy))
            fail(QStringLiteral("UPDMSG004"));
    }
    // A refused certificate is named: nothing from that server is installed.
    const auto failFetch = [&](const QString &file) {
        // Cancelling also makes a request fail, so it is tested first and gets no error message.
        if (Cancelled)
            fail(QString());
        else if (!HttpClient.CertificateError().isEmpty())
            fail(QStringLiteral("UPDMSG006"), HttpClient.CertificateError());
        else
            fail(QStringLiteral("UPDMSG001"), file);
    };
    if (!failed && !fetchVersionList())
        failFetch(QLatin1String(VersionListName));
    if (!failed) {
        ReadVersionList(ProgramFolder + QLatin1Char('/') + QLatin1String(LocalVersionListName));
        // One rejected entry ends the run before any address or path is built from the list.
        const QString unsafe = Files.FindUnsafeEntry();
        if (!unsafe.isEmpty())
            fail(QStringLiteral("UPDMSG002"), unsafe);
    }
    if (!failed) {
        // A run that ended with -1 returns to step 3 and can be started again, so the tables found
        // by the earlier run are dropped, also for editions that do not search for tables.
        Refresh.Outdated.clear();
        if (catalogueEdition)
            FindOutdatedTables();
        const int cmp = CompareInstalledFiles(InstallFolder);
        // The result -1 leads back to the folder step through the missing flag. With 0 and no
        // outdated table there is nothing to do, and the user may still have everything fetched;
        // answering no ends on page 7.
        if (cmp == -1) {
            missing = true;
            SetBusyCursor(false);
            ShowMessageKey(QStringLiteral("MSG0071"), mtInformation, mbOKOnly);
            failed = true;
        } else if (cmp == 0 && Refresh.Outdated.isEmpty()) {
            SetBusyCursor(false);
            if (ShowMessageKey(QStringLiteral("MSG0066"), mtInformation, mbYesNo) == mrYes) {
                Files.MarkAllToFetch();
                SetBusyCursor(true);
            } else {
                failed = true;
            }
        }
    }
    if (!failed && !Cancelled) {
        const int n = int(Files.WebFiles.size());
        // Files and tables share the upper bar: 12 files and 3 tables give a maximum of 15, one
        // step each.
        pbarMain->setMaximum(n + int(Refresh.Outdated.size()));
        // The two lists run in parallel: position i in both belongs to entry i of WebFiles.
        QList<QUrl> urls;
        QStringList paths;
        for (int i = 0; i < n; ++i) {
            urls << Files.EntryUrl(i, Settings.WSDLLocation, ApplicationName);
            paths << Files.EntryPath(i, InstallFolder);
        }
        TDownloadHooks h;
        h.Cancel = &Cancelled;
        h.BytesRange = [this](qint64 max) {
            // QProgressBar counts in int, so larger sizes are capped: a file of 3,000,000,000
            // bytes gets the maximum 2,147,483,647, and the bar is full once that position is
            // reached.
            pbarSecondary->setMaximum(int(qMin<qint64>(max, INT_MAX)));
            pbarSecondary->setValue(0);
        };
        h.BytesPos = [this](qint64 pos) { pbarSecondary->setValue(int(qMin<qint64>(pos, INT_MAX))); };
        h.EntryDone = [this] { pbarMain->setValue(pbarMain->value() + 1); };
        const TDownloadResult r = Files.DownloadFiles(HttpClient, urls, paths, InstallFolder, Settings, h);
        // This is passed on before the result is examined, so a pending update is recorded even if
        // a later file failed.
        if (r.UpdatePending && m_env.SetUpdatePending)
            m_env.SetUpdatePending();
        if (!r.LeftOut.isEmpty()) {
            SetBusyCursor(false);
            ShowMessageText(MessageText(QStringLiteral("UPDMSG005")).arg(r.LeftOut.join(QStringLiteral(", "))),
                            mtWarning, mbOKOnly);
            SetBusyCursor(true);
        }
        switch (r.End) {
        case TDownloadEnd::Done:
        case TDownloadEnd::Cancelled: break;
        case TDownloadEnd::NetworkError: failFetch(r.FileName); break;
        case TDownloadEnd::WriteError: fail(QStringLiteral("UPDMSG003"), r.FileName); break;
        case TDownloadEnd::PathRefused: fail(QStringLiteral("UPDMSG002"), r.FileName); break;
        }
    }
    // Tables are refreshed only after the download stage ended without failure or cancellation. A
    // false result adds no message here and leads to page 7.
    if (!failed && !Cancelled && !Refresh.Outdated.isEmpty() && !UpdateCatalogueTables())
        failed = true;
    SetBusyCursor(false);
    m_running = false;
    // Cancelling takes precedence over any other outcome. The running flag is already cleared, so
    // a new run can be started from the page shown next.
    if (Cancelled)
        ShowUpdateStep(7);
    else if (!failed) {
        fillLog();
        ShowUpdateStep(6);
    } else if (missing)
        ShowUpdateStep(3);
    else
        ShowUpdateStep(7);
}

// Spreads the three values of each log row over columns 1, 2 and 4 and shows the row count in the
// label. A row with fewer values gives empty cells, since value() returns an empty string past the
// end. The table takes ownership of the items.
void TFrmUpdate::fillLog()
{
    const QList<QStringList> rows = Files.LogRows();
    sgLog->setRowCount(int(rows.size()));
    for (int r = 0; r < rows.size(); ++r) {
        sgLog->setItem(r, 0, new QTableWidgetItem());
        sgLog->setItem(r, 1, new QTableWidgetItem(rows[r].value(0)));
        sgLog->setItem(r, 2, new QTableWidgetItem(rows[r].value(1)));
        sgLog->setItem(r, 3, new QTableWidgetItem());
        sgLog->setItem(r, 4, new QTableWidgetItem(rows[r].value(2)));
    }
    lblLog->setText(MessageText(QStringLiteral("MSG0072")) + QStringLiteral("    ") + QString::number(rows.size()));
}

// Checks for newer files at program start. It returns without a message when there is no update
// location, the proxy is not accepted, the list cannot be fetched or the comparison gives anything
// but 1. Catalogue tables are not searched at this point, only within the run itself.
void TFrmUpdate::StartupCheck(QWidget *parent, TUpdateEnvironment env)
{
    TFrmUpdate wizard(parent, std::move(env));
    if (wizard.Settings.WSDLLocation.trimmed().isEmpty() || !wizard.HttpClient.SetProxy(wizard.Settings.Proxy))
        return;
    if (!wizard.fetchVersionList())
        return;
    wizard.ReadVersionList(wizard.ProgramFolder + QLatin1Char('/') + QLatin1String(LocalVersionListName));
    if (wizard.CompareInstalledFiles(wizard.ProgramFolder) != 1)
        return;
    if (ShowMessageKey(QStringLiteral("MSG0076"), mtConfirmation, mbYesNo) != mrYes)
        return;
    wizard.State = 5;
    wizard.show();
    // Lets the window appear before the next call blocks for the whole update.
    QApplication::processEvents();
    wizard.ShowUpdateStep(5);
    QApplication::processEvents();
    // The window was shown without being modal, and a change of modality has no effect on a
    // visible window. It is therefore hidden first, and exec() shows it again as a modal dialog
    // with the result page until the user closes it.
    wizard.hide();
    wizard.exec();
}

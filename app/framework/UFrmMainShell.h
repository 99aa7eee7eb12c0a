#pragma once
#include "UFrmShell.h"

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QProgressBar;
class QScrollArea;
class QStackedWidget;
class TGolbalCtrl;
class TEndRowPin;
class TSkinButton;

// How the main window makes the screen of a category (the button's tag).
// A category without a maker has no screen in the program yet: New and
// History then say that it is not available.
struct TScreenMaker
{
    // Creates the screen as a child of the work panel (hidden). Tag 6 runs
    // the station-count dialog, which hosts the screen itself; it answers
    // nullptr.
    std::function<QWidget *(QWidget *workPanel)> Create;
    // History: the screen's open routine; false when the user cancelled or
    // the file was refused.
    std::function<bool(QWidget *screen)> Open;
};
void SetScreenMaker(int tag, const TScreenMaker &maker);

// The program's main window: the category page with New and History, the
// work page that hosts the chosen screen, the program-wide commands and the
// work of the program's start and end.
class TFrmMainShell : public QWidget
{
    Q_OBJECT
public:
    // Creates and starts the controller; StartFailed() tells whether the
    // program has to end.
    explicit TFrmMainShell(QWidget *parent = nullptr);
    ~TFrmMainShell() override;

    bool StartFailed() const { return m_startFailed; }

    // Title bar
    QFrame *panTop = nullptr;
    QLabel *imaTopL = nullptr;
    QLabel *imaTopC = nullptr;
    QLabel *imaTopR = nullptr;
    QLabel *labMainTitle = nullptr;
    QLabel *labMainSubTitle = nullptr;
    // Status bar
    QFrame *panDown = nullptr;
    QLabel *imaDownL = nullptr;
    QLabel *imaDownC = nullptr;
    QLabel *imaDownR = nullptr;
    QLabel *labHint = nullptr;
    QLabel *labVersion = nullptr;
    QLabel *imaLeft = nullptr;
    QLabel *imaRight = nullptr;
    // Pages
    QScrollArea *scbMain = nullptr;
    // Keeps the pages' end rows in view while scbMain scrolls.
    TEndRowPin *m_endRows = nullptr;
    QStackedWidget *nbMainShell = nullptr;
    QWidget *MainPage = nullptr;
    QWidget *WorkPage = nullptr;
    QFrame *panWorkPage = nullptr;
    // Main page
    TSkinButton *skbModel = nullptr;
    TSkinButton *skbRotate = nullptr;
    TSkinButton *skbCharaCal = nullptr;
    TSkinButton *skbInterStop = nullptr;
    TSkinButton *skbBranch = nullptr;
    TSkinButton *skbManifold = nullptr;
    TSkinButton *skbShock = nullptr;
    TSkinButton *skbModelSimple = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *Label85 = nullptr;
    QLabel *labContent = nullptr;
    QLabel *labContent1 = nullptr;
    QLabel *imaMainShell = nullptr;
    TSkinButton *skbNew = nullptr;
    TSkinButton *skbHistory = nullptr;
    QProgressBar *pbHis = nullptr;
    TSkinButton *skbOtherSet = nullptr;
    TSkinButton *sbkHelp = nullptr;
    TSkinButton *skbUpdate = nullptr;
    TSkinButton *sbExit = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *PopHelp = nullptr;
    QAction *ActionHotKey = nullptr;

    // Close, minimise, help, maximise/restore.
    std::array<TSkinButton *, 4> TitleButtons{};

    QPointer<QWidget> HostedScreen;
    bool CloseConfirmed = false;
    bool RestartAfterUpdate = false;
    bool UpdateDownloaded = false;

    // Handlers
    void skbInterStopClick(TSkinButton *Sender);
    void skbNewClick();
    void skbHistoryClick();
    void skbOtherSetClick();
    void skbUpdateClick();
    void sbkHelpClick(QObject *Sender);
    void PopHelpClick();
    void ActionHotKeyExecute();
    void sbExitClick();
    void skbModelMouseMove(QObject *Sender);

    // What the settings dialog reports, applied to the running program.
    void ApplySettingsChanges(bool LanguageChanged, bool UnitsChanged, bool SchemeChanged);

    // Main page, manifold screen closed, subtitle the title, help topic 1000.
    void BackToMainPage();
    // Shows a created screen in the work panel.
    void HostScreen(QWidget *Screen);
    void HookManifoldCancel(QWidget *Screen);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void FormCreate();
    void FormShow();
    void FormActivate();
    bool FormCloseQuery();
    void FormClose();
    void FormDestroy();

    void buildForm();
    void ArrangeMainWindow();
    void CreateTitleButtons();
    void TitleButtonClick(TSkinButton *Sender);
    void MarkCategoryButton(TSkinButton *Chosen);
    void FreeScreens();
    void SetBusyPointer(bool On);
    void ShowButtonHint(QObject *Sender);
    void ApplyHelpAvailability();
    void ReleaseShell();
    void WriteUpdateBatch();
    void HookBranchCancel(QWidget *Screen);
    void HookRotarySelectCancel(QWidget *Screen);
    void HookSpecialCircuitCancel(QWidget *Screen);
    void BackFromBranch();
    void BackFromRotarySelect();
    void BackFromSpecialCircuit();

    void localise();
    void setButtonHints();
    void arrangeFrame();
    void placeTitleButtons();
    void subtitleIsTitle();
    void startCategoryScreen();
    void askUpdateRestart();
    QWidget *createScreen(int tag, bool history);
    void backFrom(int tag);
    QList<TSkinButton *> categoryButtons() const;
    TSkinButton *chosenCategory() const;

    TGolbalCtrl *m_ctrl = nullptr;
    bool m_startFailed = false;
    bool m_shown = false;
    bool m_activating = false;
    int m_chosenTag = 0;
    // The screen of each category tag while it exists.
    std::array<QPointer<QWidget>, 9> m_screens{};
    TWindowDrag m_drag;
    bool m_sizing = false;
    QPoint m_sizeStart;
    QSize m_sizeStartSize;
};

// The program's main window; nullptr before it is made.
extern TFrmMainShell *FrmMainShell;

// The main window that hosts the screen, when there is one.
inline TFrmMainShell *mainShell(const QWidget *screen)
{
    if (auto *shell = qobject_cast<TFrmMainShell *>(screen->window()))
        return shell;
    return FrmMainShell;
}

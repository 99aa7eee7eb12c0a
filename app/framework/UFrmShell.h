#pragma once
#include "UShellSkin.h"

#include <QDialog>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <functional>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class TSkinButton;

// The help pop-up menu "PopupMenu1" with its "PopHelp" item and the F1
// action "ActionHotKey" of a window, wired to the two handlers.
struct TShellHelpActions {
    QMenu *PopupMenu1;
    QAction *PopHelp;
    QAction *ActionHotKey;
};
TShellHelpActions ShellHelpActions(QWidget *window, std::function<void()> onPopHelp,
                                   std::function<void()> onHotKey);

// The help of the current language: Help/<Language>/ in the program folder,
// Help/English/ when the language has none. Empty when neither exists.
QString HelpBookFolder(const QString &language);
// Opens the start page (topic 0) or the page of a topic of the help book in
// the program's help window; a topic without a page in the language's book
// takes the English page, else the start page. False when there is no help
// book.
bool OpenHelpBook(const QString &language, int topic);
// The help window: a text browser on the help pages, made on first use
// (null before). Tests replace the showing with a hook.
QWidget *HelpWindow();
using THelpPageHook = std::function<void(const QString &page)>;
void SetHelpPageHook(THelpPageHook hook);

// The base of the program's dialogs: a borderless window with rounded
// corners, a title bar that drags the window, a close button, a hint line at
// the bottom, a "Help" menu on the controls and the F1 key for the help.
// Derived dialogs put their controls on panClient, their title label
// (labTitle) on panTop, set their size and localise themselves with the
// language object, passing PopupMenu1 and the hint handler HintHandler().
class TFrmShell : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmShell(QWidget *parent = nullptr);
    ~TFrmShell() override;

    QFrame *panTop = nullptr;
    QLabel *imaTopL = nullptr;
    QLabel *imaTopC = nullptr;
    QLabel *imaTopR = nullptr;
    QFrame *panDown = nullptr;
    QLabel *imaDownL = nullptr;
    QLabel *imaDownC = nullptr;
    QLabel *imaDownR = nullptr;
    QLabel *labHint = nullptr;
    QLabel *imaLeft = nullptr;
    QLabel *imaRight = nullptr;
    QFrame *panClient = nullptr;
    QMenu *PopupMenu1 = nullptr;
    QAction *PopHelp = nullptr;
    QAction *ActionHotKey = nullptr;
    TSkinButton *CloseButton = nullptr;

    // The help book last opened.
    QString HelpFile;

    // The hint handler to hand to the language object.
    std::function<void(QObject *)> HintHandler();

    void CloseButtonClick(QObject *Sender);
    void imaTopRMouseMove(QObject *Sender);
    void PopHelpClick();
    void OpenHelpFile();
    void ActionHotKeyExecute();
    // Lets the title images and the derived dialogs' title labels drag the
    // window.
    void imaTopCMouseDown(QWidget *control);

protected:
    // A derived dialog's title label on panTop (white bold text at 14, 9,
    // width x 18), dragging the window like the title images.
    QLabel *makeTitleLabel(const char *name, const QString &text, int width);

    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void arrangeFrame();
    TWindowDrag m_drag;
};

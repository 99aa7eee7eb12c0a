/*
 * Gives the program's dialogs their common frameless window, with a skinned border, a title bar
 * that drags the window, a hint line and a close button, and opens the help book for them. The
 * constructor builds the parts once, and arrangeFrame places them again at each resize. Help
 * requests go from the menu or F1 through OpenHelpBook, which picks a page by language and topic,
 * to a single help window or to an installed hook. Language and topic come from the global
 * controller, with fallbacks while it does not exist.
 */
#include "UFrmShell.h"
#include "UKeyboardNav.h"

#include "UAppPaths.h"
#include "UComponentUnit.h"
#include "UGolbalCtrl.h"
#include "UMessageText.h"

#include <QAction>
#include <QApplication>
#include <QTextBrowser>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QUrl>

namespace {

// What the dialogs take from the controller; before it exists, English
// without a topic.
QString shellLanguage()
{
    return GolbalCtrl && !GolbalCtrl->Language.isEmpty() ? GolbalCtrl->Language
                                                         : QStringLiteral("English");
}
int shellHelpContext() { return GolbalCtrl ? GolbalCtrl->HelpContext : 0; }
// Without a controller help counts as available, so F1 already works during start-up.
bool shellHelpUnavailable() { return GolbalCtrl && GolbalCtrl->IsHelpUnavailable(); }

} // namespace

QString HelpBookFolder(const QString &language)
{
    // The wanted language comes first, then English. A folder counts only when it has an
    // index.html, so for French without that file the English folder is returned, and an empty
    // string when both lack it.
    for (const QString &name : {language, QStringLiteral("English")}) {
        if (name.isEmpty())
            continue;
        const QString folder = ExeDir() + QLatin1String("Help/") + name + QLatin1Char('/');
        if (QFileInfo::exists(folder + QLatin1String("index.html")))
            return folder;
    }
    return QString();
}

namespace {
// When set, the hook receives the page path in place of the help window; setting an empty hook
// brings the window back.
THelpPageHook g_helpPageHook;
// Becomes null by itself when the closed window is deleted, which makes the next request create a
// new one.
QPointer<QTextBrowser> g_helpWindow;

// In the program, so that help needs no browser; the pages' links work in it.
void showHelpPage(const QString &page)
{
    if (g_helpPageHook) {
        g_helpPageHook(page);
        return;
    }
    if (!g_helpWindow) {
        g_helpWindow = new QTextBrowser;
        g_helpWindow->setObjectName(QStringLiteral("HelpWindow"));
        g_helpWindow->setAttribute(Qt::WA_DeleteOnClose);
        // An open help window does not keep the program running after its last other window has
        // closed.
        g_helpWindow->setAttribute(Qt::WA_QuitOnClose, false);
        g_helpWindow->setOpenExternalLinks(true);
        g_helpWindow->resize(760, 620);
        // Following a link changes the page without passing through showHelpPage, so the title
        // follows the signal.
        QObject::connect(g_helpWindow, &QTextBrowser::sourceChanged, g_helpWindow,
                         [] { g_helpWindow->setWindowTitle(g_helpWindow->documentTitle()); });
        // The help window has no parent that would close it, so the end of the program does.
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, g_helpWindow, &QWidget::close);
    }
    g_helpWindow->setSource(QUrl::fromLocalFile(page));
    g_helpWindow->setWindowTitle(g_helpWindow->documentTitle());
    g_helpWindow->show();
    g_helpWindow->raise();
    g_helpWindow->activateWindow();
}
} // namespace

QWidget *HelpWindow()
{
    return g_helpWindow;
}

void SetHelpPageHook(THelpPageHook hook)
{
    g_helpPageHook = std::move(hook);
}

// Answers false only when there is no book at all; a missing topic page falls back to the index
// and still counts as opened.
bool OpenHelpBook(const QString &language, int topic)
{
    const QString folder = HelpBookFolder(language);
    if (folder.isEmpty())
        return false;
    QString page = folder + QLatin1String("index.html");
    // For topic 1000 in French the order is French/1000.html, English/1000.html, then the French
    // index.
    if (topic > 0) {
        const QString name = QString::number(topic) + QLatin1String(".html");
        const QString english = HelpBookFolder(QStringLiteral("English"));
        if (QFileInfo::exists(folder + name))
            page = folder + name;
        else if (!english.isEmpty() && QFileInfo::exists(english + name))
            page = english + name;
    }
    showHelpPage(page);
    return true;
}

TShellHelpActions ShellHelpActions(QWidget *window, std::function<void()> onPopHelp,
                                   std::function<void()> onHotKey)
{
    TShellHelpActions a;
    a.PopupMenu1 = new QMenu(window);
    a.PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    a.PopHelp = a.PopupMenu1->addAction(QStringLiteral("Help"));
    a.PopHelp->setObjectName(QStringLiteral("PopHelp"));
    QObject::connect(a.PopHelp, &QAction::triggered, window, std::move(onPopHelp));
    a.ActionHotKey = new QAction(window);
    a.ActionHotKey->setObjectName(QStringLiteral("ActionHotKey"));
    a.ActionHotKey->setShortcut(QKeySequence(Qt::Key_F1));
    a.ActionHotKey->setShortcutContext(Qt::WindowShortcut);
    // The shortcut works only once the action belongs to a widget; added to the window, F1 answers
    // wherever the focus is inside it.
    window->addAction(a.ActionHotKey);
    QObject::connect(a.ActionHotKey, &QAction::triggered, window, std::move(onHotKey));
    return a;
}

TFrmShell::TFrmShell(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FrmShell"));
    InstallKeyboardNavigation();
    QFont f = font();
    // A size in pixels keeps the text in step with the frame, whose parts are also measured in
    // pixels.
    f.setPixelSize(12);
    setFont(f);

    panTop = new QFrame(this);
    panTop->setObjectName(QStringLiteral("panTop"));
    imaTopL = ShellSkinImage(panTop, "imaTopL", QStringLiteral("TopL"), false);
    imaTopC = ShellSkinImage(panTop, "imaTopC", QStringLiteral("TopC"), true);
    imaTopR = ShellSkinImage(panTop, "imaTopR", QStringLiteral("TopR"), false);

    imaLeft = ShellSkinImage(this, "imaLeft", QStringLiteral("Left"), true);
    imaRight = ShellSkinImage(this, "imaRight", QStringLiteral("Right"), true);
    panClient = new QFrame(this);
    panClient->setObjectName(QStringLiteral("panClient"));
    panClient->setAutoFillBackground(true);
    QPalette pal = panClient->palette();
    pal.setColor(QPalette::Window, QColor(212, 208, 200));
    panClient->setPalette(pal);

    panDown = new QFrame(this);
    panDown->setObjectName(QStringLiteral("panDown"));
    imaDownL = ShellSkinImage(panDown, "imaDownL", QStringLiteral("DownL"), false);
    imaDownC = ShellSkinImage(panDown, "imaDownC", QStringLiteral("DownC"), true);
    imaDownR = ShellSkinImage(panDown, "imaDownR", QStringLiteral("DownR"), false);
    labHint = new QLabel(panDown);
    labHint->setObjectName(QStringLiteral("labHint"));
    labHint->setStyleSheet(QStringLiteral("color: white; background: transparent;"));

    const TShellHelpActions help =
        ShellHelpActions(this, [this] { PopHelpClick(); }, [this] { ActionHotKeyExecute(); });
    PopupMenu1 = help.PopupMenu1;
    PopHelp = help.PopHelp;
    ActionHotKey = help.ActionHotKey;

    for (QWidget *w : {static_cast<QWidget *>(imaTopL), static_cast<QWidget *>(imaTopC),
                       static_cast<QWidget *>(imaTopR)})
        imaTopCMouseDown(w);

    resize(564, 423);
    // Qt holds back the resize event of a hidden widget until it is shown, so the frame is
    // arranged here by hand. The button below needs the final width of panTop: 564 - 28 puts it at
    // 536.
    arrangeFrame();

    CloseButton = new TSkinButton(panTop);
    CloseButton->setObjectName(QStringLiteral("CloseButton"));
    CloseButton->SetSkinButtonStyle(sbsClose);
    CloseButton->move(panTop->width() - 28, 15);
    connect(CloseButton, &TSkinButton::clicked, this, [this] { CloseButtonClick(CloseButton); });
}

TFrmShell::~TFrmShell() = default;

std::function<void(QObject *)> TFrmShell::HintHandler()
{
    // The handler may be kept longer than the dialog lives; the guarded pointer then turns it into
    // a no-op.
    QPointer<TFrmShell> self(this);
    return [self](QObject *sender) {
        if (self)
            self->imaTopRMouseMove(sender);
    };
}

// Top bar 35, bottom bar 22 and side borders 6 are fixed, and the rest stretches. At 564 x 423 the
// middle is 366 high and panClient 552 wide; the top centre runs from 9 to 512, where the right
// piece starts. The max calls keep sizes from going negative in a tiny window.
void TFrmShell::arrangeFrame()
{
    const int w = width();
    const int h = height();
    const int middle = std::max(0, h - 35 - 22);
    panTop->setGeometry(0, 0, w, 35);
    imaTopL->setGeometry(0, 0, 9, 35);
    imaTopR->setGeometry(std::max(9, w - 52), 0, 52, 35);
    imaTopC->setGeometry(9, 0, std::max(0, w - 61), 35);
    imaLeft->setGeometry(0, 35, 6, middle);
    imaRight->setGeometry(std::max(0, w - 6), 35, 6, middle);
    panClient->setGeometry(6, 35, std::max(0, w - 12), middle);
    panDown->setGeometry(0, h - 22, w, 22);
    imaDownL->setGeometry(0, 0, 6, 22);
    imaDownR->setGeometry(std::max(6, w - 15), 0, 15, 22);
    imaDownC->setGeometry(6, 0, std::max(0, w - 21), 22);
    labHint->setGeometry(13, 4, std::max(0, w - 30), 15);
    // The hint shares panDown with the skin images and has to lie above them.
    labHint->raise();
    // The constructor calls this before the button exists.
    if (CloseButton)
        CloseButton->move(panTop->width() - 28, 15);
    // A title ends before the close button, however narrow the window.
    const int titleEnd = panTop->width() - 28 - 4;
    // Only labels with a TitleWidth are titles; the skin images have none and read as 0. A title
    // of 330 at x 14 keeps its width in a window of 440, and in one of 300 it shrinks to 268 - 14
    // = 254. The property keeps the full width, so the title grows back with the window.
    for (QLabel *t : panTop->findChildren<QLabel *>(Qt::FindDirectChildrenOnly))
        if (const int drawn = t->property("TitleWidth").toInt(); drawn > 0)
            t->resize(std::max(0, std::min(drawn, titleEnd - t->x())), t->height());
    // The window's shape depends on its size, so the mask is renewed with every arrangement.
    setMask(ShellWindowRegion(size()));
}

void TFrmShell::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    arrangeFrame();
}

void TFrmShell::CloseButtonClick(QObject *Sender)
{
    auto *button = qobject_cast<TSkinButton *>(Sender);
    if (button && button->SkinButtonStyle() == sbsClose)
        close();
}

void TFrmShell::imaTopRMouseMove(QObject *Sender)
{
    labHint->setText(ControlHint(Sender));
}

void TFrmShell::PopHelpClick()
{
    const int context = shellHelpContext();
    // Topic 0 means that no topic is set, and the book opens at its index.
    if (context == 0) {
        OpenHelpFile();
        return;
    }
    const QString language = shellLanguage();
    if (OpenHelpBook(language, context))
        HelpFile = HelpBookFolder(language);
    else
        ShowMessageKey(QStringLiteral("MSG0037"), mtWarning, mbOKOnly);
}

void TFrmShell::OpenHelpFile()
{
    const QString language = shellLanguage();
    if (OpenHelpBook(language, 0))
        HelpFile = HelpBookFolder(language);
    else
        ShowMessageKey(QStringLiteral("MSG0037"), mtWarning, mbOKOnly);
}

// F1 opens the index whatever the current topic is, and does nothing when the controller reports
// help as unavailable.
void TFrmShell::ActionHotKeyExecute()
{
    if (!shellHelpUnavailable())
        OpenHelpFile();
}

// Makes a control a handle for dragging the window, by sending its events through eventFilter.
void TFrmShell::imaTopCMouseDown(QWidget *control)
{
    if (control)
        control->installEventFilter(this);
}

QLabel *TFrmShell::makeTitleLabel(const char *name, const QString &text, int width)
{
    auto *label = new QLabel(text, panTop);
    label->setObjectName(QLatin1String(name));
    label->setStyleSheet(QStringLiteral("color: white; background: transparent; font-weight: bold;"));
    label->setGeometry(14, 9, width, 18);
    // arrangeFrame reads this to limit the title; without it the label would keep its width and
    // could reach under the close button.
    label->setProperty("TitleWidth", width);
    // The label covers part of the title bar and gets the mouse there, so it has to drag the
    // window too.
    imaTopCMouseDown(label);
    return label;
}

bool TFrmShell::eventFilter(QObject *watched, QEvent *event)
{
    auto *w = qobject_cast<QWidget *>(watched);
    // Objects that are no widgets, or that belong to another window, must not move this one.
    if (!w || w->window() != this)
        return QDialog::eventFilter(watched, event);
    // An event that the drag has used up goes no further.
    if (m_drag.Filter(this, w, event))
        return true;
    return QDialog::eventFilter(watched, event);
}

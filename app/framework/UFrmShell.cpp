#include "UFrmShell.h"

#include "UAppPaths.h"
#include "UComponentUnit.h"
#include "UGolbalCtrl.h"
#include "UMessageText.h"

#include <QAction>
#include <QDesktopServices>
#include <QFileInfo>
#include <QFrame>
#include <QHash>
#include <QLabel>
#include <QLinearGradient>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QUrl>
#include <QWindow>

namespace {

// What the dialogs take from the controller; before it exists, English
// without a topic.
QString shellLanguage()
{
    return GolbalCtrl && !GolbalCtrl->Language.isEmpty() ? GolbalCtrl->Language
                                                         : QStringLiteral("English");
}
int shellHelpContext() { return GolbalCtrl ? GolbalCtrl->HelpContext : 0; }
bool shellHelpUnavailable() { return GolbalCtrl && GolbalCtrl->IsHelpUnavailable(); }

const QColor kTitleTop(0x5B, 0x7B, 0xBE);
const QColor kTitleBottom(0x24, 0x3E, 0x7A);
const QColor kBarTop(0x3A, 0x56, 0x94);
const QColor kBarBottom(0x1E, 0x33, 0x66);
const QColor kEdge(0x17, 0x28, 0x52);

QPixmap paintBar(int w, int h, const QColor &top, const QColor &bottom, bool leftEnd, bool rightEnd,
                 bool highlight)
{
    QPixmap pm(w, h);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, h);
    g.setColorAt(0, top);
    g.setColorAt(1, bottom);
    p.fillRect(pm.rect(), g);
    if (highlight) {
        // A gloss on the upper half and a light top edge.
        QLinearGradient gloss(0, 0, 0, h / 2.0);
        gloss.setColorAt(0, QColor(255, 255, 255, 70));
        gloss.setColorAt(1, QColor(255, 255, 255, 10));
        p.fillRect(QRect(0, 0, w, h / 2), gloss);
        p.setPen(QColor(0xA8, 0xBE, 0xE8));
        p.drawLine(0, 0, w - 1, 0);
    }
    p.setPen(kEdge);
    p.drawLine(0, h - 1, w - 1, h - 1);
    if (leftEnd)
        p.drawLine(0, 0, 0, h - 1);
    if (rightEnd)
        p.drawLine(w - 1, 0, w - 1, h - 1);
    return pm;
}

QPixmap paintSide(bool left)
{
    QPixmap pm(6, 64);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 6, 0);
    g.setColorAt(0, left ? kBarBottom : kBarTop);
    g.setColorAt(1, left ? kBarTop : kBarBottom);
    p.fillRect(pm.rect(), g);
    p.setPen(kEdge);
    p.drawLine(left ? 0 : 5, 0, left ? 0 : 5, 63);
    return pm;
}

QPixmap paintGrip(QPixmap pm)
{
    // Sizing dots in the bottom-right corner.
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const int w = pm.width();
    const int h = pm.height();
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col <= row; ++col) {
            const QPointF c(w - 4 - col * 4, h - 4 - (2 - row) * 4);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 255, 255, 60));
            p.drawEllipse(c + QPointF(0.6, 0.6), 1.2, 1.2);
            p.setBrush(QColor(0xC8, 0xD6, 0xF0));
            p.drawEllipse(c, 1.1, 1.1);
        }
    return pm;
}

} // namespace

QPixmap ShellSkinBitmap(const QString &name)
{
    static QHash<QString, QPixmap> cache;
    const auto it = cache.constFind(name);
    if (it != cache.constEnd())
        return *it;
    QPixmap pm;
    if (name == QLatin1String("TopL"))
        pm = paintBar(9, 35, kTitleTop, kTitleBottom, true, false, true);
    else if (name == QLatin1String("TopC"))
        pm = paintBar(64, 35, kTitleTop, kTitleBottom, false, false, true);
    else if (name == QLatin1String("TopR"))
        pm = paintBar(52, 35, kTitleTop, kTitleBottom, false, true, true);
    else if (name == QLatin1String("DownL"))
        pm = paintBar(6, 22, kBarTop, kBarBottom, true, false, false);
    else if (name == QLatin1String("DownC"))
        pm = paintBar(64, 22, kBarTop, kBarBottom, false, false, false);
    else if (name == QLatin1String("DownR"))
        pm = paintBar(15, 22, kBarTop, kBarBottom, false, true, false);
    else if (name == QLatin1String("DownRGrip"))
        pm = paintGrip(paintBar(15, 22, kBarTop, kBarBottom, false, true, false));
    else if (name == QLatin1String("Left"))
        pm = paintSide(true);
    else if (name == QLatin1String("Right"))
        pm = paintSide(false);
    if (!pm.isNull())
        cache.insert(name, pm);
    return pm;
}

QString HelpBookFolder(const QString &language)
{
    for (const QString &name : {language, QStringLiteral("English")}) {
        if (name.isEmpty())
            continue;
        const QString folder = ExeDir() + QLatin1String("Help/") + name + QLatin1Char('/');
        if (QFileInfo::exists(folder + QLatin1String("index.html")))
            return folder;
    }
    return QString();
}

bool OpenHelpBook(const QString &language, int topic)
{
    const QString folder = HelpBookFolder(language);
    if (folder.isEmpty())
        return false;
    QString page = folder + QLatin1String("index.html");
    const QString topicPage = folder + QString::number(topic) + QLatin1String(".html");
    if (topic > 0 && QFileInfo::exists(topicPage))
        page = topicPage;
    QDesktopServices::openUrl(QUrl::fromLocalFile(page));
    return true;
}

QLabel *ShellSkinImage(QWidget *parent, const char *name, const QString &skin, bool stretch)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    l->setPixmap(ShellSkinBitmap(skin));
    l->setScaledContents(stretch);
    return l;
}

QRegion ShellWindowRegion(const QSize &size)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(0, 0, size.width(), size.height()), 5.5, 5.5);
    return QRegion(path.toFillPolygon().toPolygon());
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
    window->addAction(a.ActionHotKey);
    QObject::connect(a.ActionHotKey, &QAction::triggered, window, std::move(onHotKey));
    return a;
}

TFrmShell::TFrmShell(QWidget *parent) : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("FrmShell"));
    QFont f = font();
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
    QPointer<TFrmShell> self(this);
    return [self](QObject *sender) {
        if (self)
            self->imaTopRMouseMove(sender);
    };
}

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
    labHint->raise();
    if (CloseButton)
        CloseButton->move(panTop->width() - 28, 15);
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

void TFrmShell::ActionHotKeyExecute()
{
    if (!shellHelpUnavailable())
        OpenHelpFile();
}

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
    imaTopCMouseDown(label);
    return label;
}

bool TFrmShell::eventFilter(QObject *watched, QEvent *event)
{
    auto *w = qobject_cast<QWidget *>(watched);
    if (!w || w->window() != this)
        return QDialog::eventFilter(watched, event);
    if (m_drag.Filter(this, w, event))
        return true;
    return QDialog::eventFilter(watched, event);
}

bool TWindowDrag::Filter(QWidget *window, QWidget *part, QEvent *event, bool mayStart)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(event);
        if (me->button() != Qt::LeftButton || !mayStart)
            return false;
        if (window->windowHandle() && window->windowHandle()->startSystemMove())
            return true;
        m_part = part;
        m_offset = me->globalPosition().toPoint() - window->frameGeometry().topLeft();
        return true;
    }
    case QEvent::MouseMove:
        if (m_part == part) {
            window->move(static_cast<QMouseEvent *>(event)->globalPosition().toPoint() - m_offset);
            return true;
        }
        return false;
    case QEvent::MouseButtonRelease:
        if (m_part == part) {
            m_part = nullptr;
            return true;
        }
        return false;
    default:
        return false;
    }
}

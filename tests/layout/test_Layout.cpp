// Every screen and dialog at the program's window size (1024x738; a screen
// gets the main window's 1012x685 work page) in every language: no visible
// child lies outside its window or its parent and no label or button text is
// wider than the control that shows it. A drop-down box's text (its current
// text, and every choice of a list that cannot be typed in) fits its text
// area unless the box's tool tip follows its whole current text, and its open
// list is as wide as its widest choice. Every page of every notebook is
// looked at, the pages of notebooks on other notebooks' pages included.
//
// Problems still open are listed in known_layout_failures.txt beside this
// file; the test fails on a problem that is not listed and on a listed one
// that is gone, so the list only shrinks. CRV_LAYOUT_WRITE_KNOWN=1 rewrites
// the list from the run.
#include "ProgramFolderFixture.h"
#include "UAbsConInput_Ver2.h"
#include "UAllSetting.h"
#include "UCylSelect_Ver2.h"
#include "UComponentUnit.h"
#include "UFrmAgreement.h"
#include "UFrmAgreement_Japen.h"
#include "UFrmBranch.h"
#include "UFrmCalState.h"
#include "UFrmCharacterChange.h"
#include "UFrmCommFittings.h"
#include "UFrmCommFittings_Ver2.h"
#include "UFrmExplain.h"
#include "UFrmInterStop.h"
#include "UFrmMainShell.h"
#include "UFrmModelSelect.h"
#include "UFrmMomentCal_Ver2.h"
#include "UFrmPrintAgree.h"
#include "UFrmRotateSelect.h"
#include "UFrmSelectDir.h"
#include "UFrmSetProxy.h"
#include "UFrmShockSelect.h"
#include "UFrmStandardCharaSimple.h"
#include "UIniFile.h"
#include "UOtherModel_Ver2.h"
#include "UUnitAdd.h"
#include "UXMLLan.h"
#include "u_frmFirstSet.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QRadioButton>
#include <QSet>
#include <QStackedWidget>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolButton>

#include <functional>
#include <memory>

// Made in LayoutManifold.cpp.
QWidget *NewManifoldScreen(QWidget *host);
QWidget *NewManifoldCopy();
QWidget *NewInputNum();

namespace {

QString KnownListPath() { return QStringLiteral(CRV_SOURCE_DIR "/tests/layout/known_layout_failures.txt"); }

// A widget's name for the list: its object name, or its class under the
// nearest named ancestor.
QString NameOf(const QWidget *w)
{
    if (!w->objectName().isEmpty())
        return w->objectName();
    QString path = QString::fromLatin1(w->metaObject()->className());
    for (const QWidget *p = w->parentWidget(); p; p = p->parentWidget())
        if (!p->objectName().isEmpty())
            return p->objectName() + QLatin1Char('/') + path;
    return path;
}

// Inside a scroll box's scrolled content a widget may lie outside the window.
bool InScrolledContent(const QWidget *w, const QWidget *window)
{
    for (const QWidget *p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (auto *area = qobject_cast<const QAbstractScrollArea *>(p->parentWidget()); area && area->viewport() == p)
            return true;
    return false;
}

int TextWidth(const QFontMetrics &fm, const QString &text)
{
    int widest = 0;
    for (const QString &line : text.split(QLatin1Char('\n')))
        widest = std::max(widest, fm.horizontalAdvance(line));
    return widest;
}

// The text a control shows and the room it has, or an empty text.
QPair<QString, int> ShownText(const QWidget *w)
{
    if (auto *l = qobject_cast<const QLabel *>(w)) {
        if (l->wordWrap() || l->text().isEmpty() || !l->pixmap().isNull())
            return {};
        QString text = l->text();
        if (l->textFormat() == Qt::RichText || (l->textFormat() == Qt::AutoText && Qt::mightBeRichText(text))) {
            QTextDocument doc;
            doc.setHtml(text);
            text = doc.toPlainText();
        }
        int room = l->contentsRect().width() - 2 * l->margin();
        if (l->indent() > 0)
            room -= l->indent();
        return {text, room};
    }
    if (auto *b = qobject_cast<const TSkinButton *>(w)) {
        if (b->Caption().isEmpty() || b->SkinButtonStyle() != sbsBtn)
            return {};
        return {b->Caption(), b->HavePicture() ? b->width() - b->Picture().width() - 10 : b->width()};
    }
    if (qobject_cast<const QRadioButton *>(w) || qobject_cast<const QCheckBox *>(w)) {
        auto *b = static_cast<const QAbstractButton *>(w);
        if (b->text().isEmpty())
            return {};
        // The indicator and its gap come before the text.
        const int indicator = b->sizeHint().width() - TextWidth(b->fontMetrics(), QString(b->text()).remove('&'));
        return {QString(b->text()).remove('&'), b->width() - indicator};
    }
    // Unit buttons draw a caption wider than themselves shortened, with the
    // whole caption as tool tip.
    if (qobject_cast<const TSpeedButtonEx *>(w))
        return {};
    if (auto *b = qobject_cast<const QToolButton *>(w)) {
        if (b->text().isEmpty() || b->toolButtonStyle() == Qt::ToolButtonIconOnly)
            return {};
        return {QString(b->text()).remove('&'), b->width() - 6};
    }
    if (auto *b = qobject_cast<const QPushButton *>(w)) {
        if (b->text().isEmpty())
            return {};
        return {QString(b->text()).remove('&'), b->width() - 6};
    }
    return {};
}

// Room for a text in a drop-down box: its edit field, less the line edit's
// margins when it can be typed in, less an item's icon.
int ComboRoom(const QComboBox *cb, int index)
{
    if (const QLineEdit *le = cb->lineEdit()) {
        const QMargins m = le->textMargins();
        return le->contentsRect().width() - m.left() - m.right() - 4;   // QLineEdit's own margin of 2
    }
    QStyleOptionComboBox opt;
    opt.initFrom(cb);
    opt.editable = false;
    opt.frame = cb->hasFrame();
    opt.subControls = QStyle::SC_All;
    const QRect field = cb->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, cb);
    int room = field.width() - 2;   // the label is drawn 1 px inside the field
    if (index >= 0 && !cb->itemIcon(index).isNull())
        room -= cb->iconSize().width() + 4;
    return room;
}

// A drop-down box's cut texts and a list narrower than its widest choice.
void InspectCombo(QComboBox *cb, const QString &prefix, QSet<QString> &problems)
{
    const QFontMetrics fm = cb->fontMetrics();
    // A box that cannot be widened shows its text shortened and keeps the
    // whole current text as its tool tip.
    const bool tipFollows = cb->property("TipFollowsText").toBool() && cb->toolTip() == cb->currentText();
    if (tipFollows && qEnvironmentVariableIsSet("CRV_LAYOUT_VERBOSE"))
        qInfo("%s%s shortened, tool tip \"%s\"", qPrintable(prefix), qPrintable(NameOf(cb)),
              qPrintable(cb->toolTip()));
    if (!cb->currentText().isEmpty() && !tipFollows &&
        TextWidth(fm, cb->currentText()) > ComboRoom(cb, cb->currentIndex()))
        problems.insert(prefix + NameOf(cb) + QStringLiteral(" text cut"));
    if (!cb->isEditable() && !tipFollows)
        for (int i = 0; i < cb->count(); ++i)
            if (TextWidth(fm, cb->itemText(i)) > ComboRoom(cb, i)) {
                if (qEnvironmentVariableIsSet("CRV_LAYOUT_VERBOSE"))
                    qInfo("%s%s: \"%s\" %d > %d (box %d, parent %d)", qPrintable(prefix), qPrintable(NameOf(cb)),
                          qPrintable(cb->itemText(i)), TextWidth(fm, cb->itemText(i)), ComboRoom(cb, i), cb->width(),
                          cb->parentWidget()->width());
                problems.insert(prefix + NameOf(cb) + QStringLiteral(" choice cut"));
                break;
            }
    if (cb->count() == 0)
        return;
    // The list as it opens.
    cb->showPopup();
    QApplication::processEvents();
    QAbstractItemView *view = cb->view();
    const int widest = view->sizeHintForColumn(cb->modelColumn());
    if (view->isVisible() && view->viewport()->width() < widest)
        problems.insert(prefix + NameOf(cb) + QStringLiteral(" list narrow"));
    else if (!view->isVisible())
        problems.insert(prefix + NameOf(cb) + QStringLiteral(" list does not open"));
    cb->hidePopup();
    QApplication::processEvents();
}

// The problems of the window as it is shown now.
void Inspect(QWidget *window, const QString &prefix, QSet<QString> &problems)
{
    const QRect bounds = window->rect();
    for (QWidget *w : window->findChildren<QWidget *>()) {
        if (!w->isVisibleTo(window) || w->isWindow())
            continue;
        const QRect r(w->mapTo(window, QPoint(0, 0)), w->size());
        if (!InScrolledContent(w, window) && !r.isEmpty() && !bounds.contains(r))
            problems.insert(prefix + NameOf(w) + QStringLiteral(" outside"));
        // A child beyond its parent's edge is cut off even inside the window.
        else if (w->parentWidget() != window && !InScrolledContent(w, window) && !w->geometry().isEmpty() &&
                 !w->parentWidget()->rect().contains(w->geometry()))
        {
            problems.insert(prefix + NameOf(w) + QStringLiteral(" outside its parent"));
            if (qEnvironmentVariableIsSet("CRV_LAYOUT_VERBOSE"))
                qInfo("%s%s at %d,%d %dx%d in %dx%d", qPrintable(prefix), qPrintable(NameOf(w)), w->x(), w->y(),
                      w->width(), w->height(), w->parentWidget()->width(), w->parentWidget()->height());
        }
        if (auto *cb = qobject_cast<QComboBox *>(w))
            InspectCombo(cb, prefix, problems);
        const auto [text, room] = ShownText(w);
        if (!text.isEmpty() && TextWidth(w->fontMetrics(), text) > room)
            problems.insert(prefix + NameOf(w) + QStringLiteral(" cut"));
        // A grid cell's text wider than its column, unless its tool tip
        // holds the whole text.
        if (auto *g = qobject_cast<QTableWidget *>(w))
            for (int r = 0; r < g->rowCount(); ++r)
                for (int c = 0; c < g->columnCount(); ++c) {
                    const QTableWidgetItem *i = g->item(r, c);
                    if (!i || i->text().isEmpty() || g->isColumnHidden(c) || g->isRowHidden(r) ||
                        g->columnSpan(r, c) > 1 || g->rowSpan(r, c) > 1 || i->toolTip() == i->text())
                        continue;
                    const int width = g->columnWidth(c) - 6;
                    const QFont font = i->data(Qt::FontRole).isValid() ? i->font() : g->font();
                    if (width > 0 && TextWidth(QFontMetrics(font), i->text()) > width)
                        problems.insert(prefix + NameOf(g) + QStringLiteral(" cell cut"));
                }
    }
}

// The notebooks directly inside scope: no other notebook page lies between.
QList<QStackedWidget *> NotebooksIn(QWidget *scope)
{
    QList<QStackedWidget *> direct;
    for (QStackedWidget *stack : scope->findChildren<QStackedWidget *>()) {
        bool nested = false;
        for (QWidget *p = stack->parentWidget(); p && p != scope; p = p->parentWidget())
            if (qobject_cast<QStackedWidget *>(p))
                nested = true;
        if (!nested)
            direct << stack;
    }
    return direct;
}

// Shows one notebook page, through its tab control when it has one so that
// the tab bar follows.
void ShowPage(QStackedWidget *stack, int index)
{
    if (auto *tabs = qobject_cast<QTabWidget *>(stack->parentWidget()))
        tabs->setCurrentIndex(index);
    else
        stack->setCurrentIndex(index);
    QApplication::processEvents();
}

// Shows each page of each notebook inside scope in turn, nested notebooks
// on every page of theirs included, calls look(page) for each page newly
// shown (page: the notebook's name and page number, joined by '-' for
// nested ones) and leaves every notebook on the page it was on.
void ForEachPageIn(QWidget *scope, const QString &path, const std::function<void(const QString &)> &look)
{
    for (QStackedWidget *stack : NotebooksIn(scope)) {
        const int was = stack->currentIndex();
        for (int i = 0; i < stack->count(); ++i) {
            const QString page = path + NameOf(stack) + QString::number(i);
            if (i != was) {
                ShowPage(stack, i);
                look(page);
            }
            ForEachPageIn(stack->widget(i), page + QLatin1Char('-'), look);
        }
        if (stack->currentIndex() != was)
            ShowPage(stack, was);
    }
}

// The same over the whole window; afterwards every notebook is put back on
// its page, outer ones first, since a screen may turn an inner notebook
// when an outer one changes page (a screen that keeps a notebook on one
// page keeps it there).
void ForEachPage(QWidget *window, const std::function<void(const QString &)> &look)
{
    QList<QPair<QStackedWidget *, int>> was;
    for (QStackedWidget *stack : window->findChildren<QStackedWidget *>())
        was << qMakePair(stack, stack->currentIndex());
    ForEachPageIn(window, QString(), look);
    for (auto [stack, index] : was)
        if (stack->currentIndex() != index)
            ShowPage(stack, index);
}

void InspectPages(QWidget *window, const QString &prefix, QSet<QString> &problems)
{
    Inspect(window, prefix, problems);
    ForEachPage(window, [&](const QString &page) {
        if (qEnvironmentVariableIsSet("CRV_LAYOUT_VERBOSE"))
            qInfo("%s%s", qPrintable(prefix), qPrintable(page));
        Inspect(window, prefix, problems);
    });
}

struct TFormCase
{
    const char *Name;
    bool Screen;   // on the work page; otherwise a dialog of its own
    std::function<QWidget *(QWidget *host)> Make;
};

class Layout : public ProgramFolderFixture
{
protected:
    Layout()
        : ProgramFolderFixture({QStringLiteral("libSirq.so"), QStringLiteral("libTolm1.so"),
                                QStringLiteral("libInertak.so")})
    {
    }
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        for (const QString &language : kLanguages)
            QFile::copy(QStringLiteral(CRV_BIN_DIR "/Language/%1.xml").arg(language),
                        dir.path() + QStringLiteral("/Language/%1.xml").arg(language));
        ctrl.StartNum = 1;   // not a first run: the main window asks nothing
        // A dialog that opens on its own while a form is looked at is closed.
        m_closer.setInterval(100);
        QObject::connect(&m_closer, &QTimer::timeout, [] {
            if (QWidget *modal = QApplication::activeModalWidget())
                modal->close();
        });
        m_closer.start();
    }
    void TearDown() override
    {
        m_closer.stop();
        ProgramFolderFixture::TearDown();
    }
    // Each form in each language, shown at its size: look(language, form,
    // window, screen) with the window to look at (a screen's work page) and
    // the screen itself (null for a dialog).
    void ForEachShownForm(const QStringList &languages,
                          const std::function<void(const QString &, const TFormCase &, QWidget *, QWidget *)> &look);
    QTimer m_closer;
};

QWidget *NewExplain(int mode)
{
    auto *d = new TFrmExplain;
    QWidget host;
    host.resize(1012, 685);
    TFrmRotateSelect screen(&host);
    d->Prepare(mode, screen);
    return d;
}

std::vector<TFormCase> Forms()
{
    return {
        {"FrmModelSelect", true, [](QWidget *h) -> QWidget * { return new TFrmModelSelect(h); }},
        {"FrmStandardCharaSimple", true, [](QWidget *h) -> QWidget * { return new TFrmStandardCharaSimple(h); }},
        {"FrmBranch", true, [](QWidget *h) -> QWidget * { return new TFrmBranch(h); }},
        {"FrmInterStop", true, [](QWidget *h) -> QWidget * { return new TFrmInterStop(h); }},
        {"FrmManifold", true, [](QWidget *h) { return NewManifoldScreen(h); }},
        {"FrmRotateSelect", true, [](QWidget *h) -> QWidget * { return new TFrmRotateSelect(h); }},
        {"FrmShockSelect", true, [](QWidget *h) -> QWidget * { return new TFrmShockSelect(h); }},
        {"FrmSetProxy", false, [](QWidget *) -> QWidget * { return new TFrmSetProxy; }},
        {"FrmAgreement", false, [](QWidget *) -> QWidget * { return new TFrmAgreement; }},
        {"FrmAgreement_Japen", false, [](QWidget *) -> QWidget * { return new TFrmAgreement_Japen; }},
        {"FrmPrintAgree", false, [](QWidget *) -> QWidget * { return new TFrmPrintAgree; }},
        {"frmFirstSet", false, [](QWidget *) -> QWidget * { return new TfrmFirstSet; }},
        {"FrmUnitAdd", false, [](QWidget *) -> QWidget * { return new TFrmUnitAdd; }},
        {"FrmAllSetting", false, [](QWidget *) -> QWidget * { return new TFrmAllSetting; }},
        {"FrmCalState", false, [](QWidget *) -> QWidget * { return new TFrmCalState; }},
        {"FrmInputNum", false, [](QWidget *) { return NewInputNum(); }},
        {"FrmManifoldCopy", false, [](QWidget *) { return NewManifoldCopy(); }},
        {"FrmSelectDir", false, [](QWidget *) -> QWidget * { return new TFrmSelectDir; }},
        {"FrmCommFittings_Ver2", false, [](QWidget *) -> QWidget * { return new TFrmCommFittings_Ver2; }},
        {"FrmCommFittings", false, [](QWidget *) -> QWidget * { return new TFrmCommFittings; }},
        {"FrmCylSelect_Ver2", false, [](QWidget *) -> QWidget * { return new TFrmCylSelect_Ver2; }},
        {"FrmCharacterChange", false, [](QWidget *) -> QWidget * { return new TFrmCharacterChange; }},
        {"FrmAbsConInput_Ver2", false, [](QWidget *) -> QWidget * { return new TFrmAbsConInput_Ver2; }},
        {"FrmOtherModel_Ver2", false, [](QWidget *) -> QWidget * { return new TFrmOtherModel_Ver2; }},
        {"FrmMomentCal_Ver2", false, [](QWidget *) -> QWidget * { return new TFrmMomentCal_Ver2; }},
        // The explanation in each of its four kinds, as the rotary screen opens it.
        {"FrmExplainLegend", false, [](QWidget *) { return NewExplain(0); }},
        {"FrmExplainSeries", false, [](QWidget *) { return NewExplain(1); }},
        {"FrmExplainEnergy", false, [](QWidget *) { return NewExplain(2); }},
        {"FrmExplainTorque", false, [](QWidget *) { return NewExplain(3); }},
        {"FrmMainShell", false, [](QWidget *) -> QWidget * { return new TFrmMainShell; }},
    };
}

void Layout::ForEachShownForm(const QStringList &languages,
                              const std::function<void(const QString &, const TFormCase &, QWidget *, QWidget *)> &look)
{
    for (const QString &language : languages) {
        ctrl.XMLLan = std::make_unique<TXMLLan>(Path("Language/") + language + QStringLiteral(".xml"));
        ctrl.XMLLan->InstallMessageTexts();
        ctrl.LoadCircuitNames(ctrl.CircuitPara);
        {
            // The main window's own controller reads the language from here.
            TIniFile ini(Path("System.ini"));
            ini.WriteString(QStringLiteral("System"), QStringLiteral("DefaultLanguage"), language);
            ASSERT_TRUE(ini.UpdateFile());
        }
        for (const TFormCase &form : Forms()) {
            if (form.Screen) {
                QWidget host;
                host.resize(1012, 685);
                QWidget *s = form.Make(&host);
                s->setGeometry(host.rect());
                host.show();
                s->show();
                QApplication::processEvents();
                look(language, form, &host, s);
                delete s;
            } else {
                std::unique_ptr<QWidget> d(form.Make(nullptr));
                d->show();
                QApplication::processEvents();
                look(language, form, d.get(), nullptr);
                d->hide();
            }
            Messages.clear();
            GolbalCtrl = &ctrl;   // the main window runs a controller of its own while it lives
        }
    }
}

QSet<QString> ReadKnown()
{
    QSet<QString> known;
    QFile f(KnownListPath());
    if (f.open(QIODevice::ReadOnly | QIODevice::Text))
        for (const QByteArray &line : f.readAll().split('\n'))
            if (!line.trimmed().isEmpty() && !line.startsWith('#'))
                known.insert(QString::fromUtf8(line.trimmed()));
    return known;
}

} // namespace

TEST_F(Layout, EveryScreenAndDialogFitsInEveryLanguage)
{
    QSet<QString> problems;
    ForEachShownForm(kLanguages, [&](const QString &language, const TFormCase &form, QWidget *window, QWidget *screen) {
        const QString prefix = language + QLatin1Char(' ') + QLatin1String(form.Name) + QLatin1Char(' ');
        if (qEnvironmentVariableIsSet("CRV_LAYOUT_VERBOSE"))
            qInfo("%s", qPrintable(prefix));
        if (!screen && (window->width() > 1024 || window->height() > 738))
            problems.insert(prefix + QStringLiteral("window larger than the screen"));
        InspectPages(window, prefix, problems);
    });
    QStringList sorted(problems.begin(), problems.end());
    sorted.sort();
    if (qEnvironmentVariableIntValue("CRV_LAYOUT_WRITE_KNOWN")) {
        QFile f(KnownListPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Text));
        f.write("# Layout problems still open: <language> <form> <control> outside|cut.\n"
                "# Written by the layout test with CRV_LAYOUT_WRITE_KNOWN=1; it only shrinks.\n");
        for (const QString &p : sorted)
            f.write(p.toUtf8() + '\n');
    }
    const QSet<QString> known = ReadKnown();
    QStringList fresh, gone;
    for (const QString &p : sorted)
        if (!known.contains(p))
            fresh << p;
    for (const QString &k : known)
        if (!problems.contains(k))
            gone << k;
    gone.sort();
    EXPECT_TRUE(fresh.isEmpty()) << "new layout problems:\n" << fresh.join('\n').toStdString();
    EXPECT_TRUE(gone.isEmpty()) << "mended, remove from the known list:\n" << gone.join('\n').toStdString();
}

// Pictures of every screen and dialog in English, German and Japanese at the
// program's window size, for looking at; only when CRV_SCREENSHOT_DIR names a
// folder.
TEST_F(Layout, Screenshots)
{
    const QString out = qEnvironmentVariable("CRV_SCREENSHOT_DIR");
    if (out.isEmpty())
        GTEST_SKIP() << "CRV_SCREENSHOT_DIR not set";
    ForEachShownForm({"English", "German", "Japanese"},
                     [&](const QString &language, const TFormCase &form, QWidget *window, QWidget *screen) {
                         const QString name = out + QStringLiteral("/screens-%1-%2").arg(language, QLatin1String(form.Name));
                         window->grab().save(name + QStringLiteral(".png"));
                         ForEachPage(window, [&](const QString &page) {
                             window->grab().save(name + QLatin1Char('-') + page + QStringLiteral(".png"));
                         });
                         if (auto *branch = qobject_cast<TFrmBranch *>(screen)) {
                             QTest::mouseClick(branch->sbCylNumNext, Qt::LeftButton);
                             QApplication::processEvents();
                             window->grab().save(name + QStringLiteral("-input.png"));
                         }
                     });
}

namespace {

// The part of each screen that takes the extra room of a larger window.
const char *GrowingPartOf(const QString &form)
{
    static const QHash<QString, const char *> parts = {
        {"FrmModelSelect", "sgCylinder"},    {"FrmStandardCharaSimple", "sgCylinder"},
        {"FrmBranch", "Scbinput"},           {"FrmInterStop", "ChartTop"},
        {"FrmManifold", "ScbInput"},         {"FrmRotateSelect", "sgCylSelect"},
        {"FrmShockSelect", "sgAbsResult"},
    };
    return parts.value(form, nullptr);
}

// Brings the notebook pages that hold w to the front.
void ShowPagesOf(QWidget *w)
{
    for (QWidget *p = w; p && p->parentWidget(); p = p->parentWidget())
        if (auto *stack = qobject_cast<QStackedWidget *>(p->parentWidget()))
            stack->setCurrentWidget(p);
}

} // namespace

// Each screen in the main window, at the program's size and a larger one:
// the screen and its page fill the work area, its main table, chart or
// picture box is larger in the larger window and no child of any page lies
// outside the work area.
TEST_F(Layout, EveryScreenFillsTheMainWindowAndGrowsWithIt)
{
    // With CRV_SCREENSHOT_DIR set, pictures at both sizes in three languages.
    const QString out = qEnvironmentVariable("CRV_SCREENSHOT_DIR");
    const QStringList languages = out.isEmpty() ? QStringList{"English"} : QStringList{"English", "German", "Japanese"};
    for (const QString &language : languages)
    for (const TFormCase &form : Forms()) {
        if (!form.Screen)
            continue;
        SCOPED_TRACE(qPrintable(language + QLatin1Char(' ') + QLatin1String(form.Name)));
        ctrl.XMLLan = std::make_unique<TXMLLan>(Path("Language/") + language + QStringLiteral(".xml"));
        ctrl.XMLLan->InstallMessageTexts();
        ctrl.LoadCircuitNames(ctrl.CircuitPara);
        {
            // The main window's own controller reads the language from here.
            TIniFile ini(Path("System.ini"));
            ini.WriteString(QStringLiteral("System"), QStringLiteral("DefaultLanguage"), language);
            ASSERT_TRUE(ini.UpdateFile());
        }
        {
            TFrmMainShell shell;
            shell.show();
            shell.resize(1024, 738);
            QApplication::processEvents();
            QWidget *screen = form.Make(shell.panWorkPage);
            shell.HostScreen(screen);
            auto *part = screen->findChild<QWidget *>(QLatin1String(GrowingPartOf(QLatin1String(form.Name))));
            ASSERT_TRUE(part);
            ShowPagesOf(part);
            QSize partSize[2];
            const QSize sizes[2] = {{1024, 738}, {1400, 900}};
            for (int k = 0; k < 2; ++k) {
                shell.resize(sizes[k]);
                QApplication::processEvents();
                const QRect area = shell.panWorkPage->rect();
                EXPECT_LE(std::abs(screen->width() - area.width()) + std::abs(screen->height() - area.height()), 4)
                    << sizes[k].width() << "x" << sizes[k].height();
                // The screen's own page (its outermost notebook's page) fills it too.
                for (QWidget *p = part; p && p != screen; p = p->parentWidget())
                    if (p->parentWidget() && p->parentWidget()->parentWidget() == screen &&
                        qobject_cast<QStackedWidget *>(p->parentWidget())) {
                        const QRect r(p->mapTo(shell.panWorkPage, QPoint(0, 0)), p->size());
                        EXPECT_LE(std::abs(r.width() - area.width()) + std::abs(r.height() - area.height()), 4)
                            << sizes[k].width() << "x" << sizes[k].height() << " page " << qPrintable(p->objectName());
                    }
                // Every page of every notebook, not only the one shown.
                QSet<QString> problems;
                InspectPages(shell.panWorkPage, QString(), problems);
                for (const QString &p : problems)
                    EXPECT_FALSE(p.contains(QLatin1String(" outside")))
                        << sizes[k].width() << "x" << sizes[k].height() << " " << qPrintable(p);
                partSize[k] = part->size();
                if (!out.isEmpty())
                    shell.grab().save(out + QStringLiteral("/grow-%1-%2-%3.png")
                                                .arg(language, QLatin1String(form.Name))
                                                .arg(sizes[k].width()));
            }
            EXPECT_GT(partSize[1].width() * partSize[1].height(), partSize[0].width() * partSize[0].height())
                << GrowingPartOf(QLatin1String(form.Name)) << " stays " << partSize[0].width() << "x"
                << partSize[0].height();
            shell.CloseConfirmed = true;
            delete screen;
        }
        Messages.clear();
        GolbalCtrl = &ctrl;
    }
}

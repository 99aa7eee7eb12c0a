#pragma once
// A program folder for the screens' fuzz targets: the build's catalogue and
// English texts, no calculation libraries (a missing library is a normal
// state and keeps each input fast), a started controller, message boxes
// answered at once, the offscreen platform, the temporary folder (work
// copies) in memory.
#include "FileEncrypt.h"
#include "UAppPaths.h"
#include "UCommUnit.h"
#include "UComponentUnit.h"
#include "UDesignFile.h"
#include "UGolbalCtrl.h"
#include "UUnitRecords.h"
#include "UXMLLan.h"

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <type_traits>
#include <unistd.h>

namespace fuzz {

inline void Quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

// What the screens said to the user since the input began: message boxes,
// keys and values of refusals.
inline QStringList &Said()
{
    static QStringList said;
    return said;
}

// The program folder, with a trailing "/", made and started once.
inline const QString &ScreenFolder()
{
    static const QString dir = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // Every open writes a work copy: in memory, not on the disk.
        if (QDir(QStringLiteral("/dev/shm")).exists())
            qputenv("TMPDIR", "/dev/shm");
        static int argc = 1;
        static char name[] = "fuzz";
        static char *argv[] = {name, nullptr};
        // Made once and never destroyed: no destructor runs after the
        // fuzzer's exit in an order Qt does not expect.
        new QApplication(argc, argv);
        qInstallMessageHandler(Quiet);
        const QString base = QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
        const QString d = base + QStringLiteral("/crv-fuzz-screens-%1/").arg(::getpid());
        QDir().mkpath(d + QStringLiteral("Data"));
        QDir().mkpath(d + QStringLiteral("Language"));
        QFile::copy(QStringLiteral(CRV_BIN_DIR "/Data/VEKData.db"), d + QStringLiteral("Data/VEKData.db"));
        QFile::copy(QStringLiteral(CRV_BIN_DIR "/Language/English.xml"), d + QStringLiteral("Language/English.xml"));
        QFile ini(d + QStringLiteral("System.ini"));
        if (ini.open(QIODevice::WriteOnly))
            ini.write("[System]\nUnitFreedom=1\n");
        ini.close();
        SetExeDir(d);
        SetMessageDlgHook([](const QString &text, const QString &, TMsgDlgType, TMsgDlgButtons) {
            Said().append(text);
            return int(mrOk);
        });
        auto *ctrl = new TGolbalCtrl;
        if (!ctrl->Initialize())
            std::abort();
        GolbalCtrl = ctrl;
        ctrl->XMLLan = std::make_unique<TXMLLan>(d + QStringLiteral("Language/English.xml"));
        ctrl->XMLLan->InstallMessageTexts();
        ctrl->LoadCircuitNames(ctrl->CircuitPara);
        return d;
    }();
    return dir;
}

inline QString WriteCase(const QString &name, QByteArray bytes)
{
    EncryptBuffer(bytes);
    const QString path = ScreenFolder() + name;
    QFile f(path);
    if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        f.write(bytes);
    return path;
}

inline TDesignFileUi CaseUi(const QString &file)
{
    TDesignFileUi ui;
    ui.AskOpenName = [file](const QString &) { return file; };
    ui.AskSaveName = [](const QString &) { return QString(); };
    ui.ShowMessage = [](const QString &key) { Said().append(key); };
    ui.ShowMessageValues = [](const QString &key, const QStringList &values) {
        Said().append(key + QLatin1Char('|') + values.join(QLatin1Char('|')));
    };
    return ui;
}

// The invariant of every open: no work copy stays, and an opened case shows
// finite numbers in every bound input box.
inline void CheckOpened(QWidget *screen, bool opened)
{
    if (QFileInfo::exists(DesignWorkCopyName()) || QFileInfo::exists(ScreenFolder() + QStringLiteral("Temp.ini")))
        std::abort();
    if (!opened)
        return;
    for (const TSpeedButtonEx *b : screen->findChildren<TSpeedButtonEx *>())
        if (b->InputControl && b->Para && !std::isfinite(b->CurNum))
            std::abort();
}

// Delivers what waits for the event loop (layouts, resizes) and frees what
// deleteLater left: no event loop runs between inputs, so what waits would
// pass into the next input, count as a leak of this one and slow every
// later one.
inline void Settle()
{
    QCoreApplication::sendPostedEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The parts Qt adds to a scroll area or table (scroll bars and their
// containers, viewport, headers, corner button): whether they show follows
// the size they were laid out to, not the case.
inline bool LaidOutByQt(const QWidget *w)
{
    return w->objectName().startsWith(QLatin1String("qt_")) || qobject_cast<const QScrollBar *>(w) ||
           qobject_cast<const QHeaderView *>(w) || qstrcmp(w->metaObject()->className(), "QTableCornerButton") == 0;
}

// Feeds a control's values to the digest as they lie in memory: the digest
// runs twice for every input, and a stream of copies made it a tenth of the
// target's time.
class TStateHash
{
public:
    TStateHash() : m_hash(QCryptographicHash::Sha1) {}
    TStateHash &operator<<(const QString &s)
    {
        *this << qint64(s.size());
        add(QByteArrayView(reinterpret_cast<const char *>(s.utf16()), s.size() * 2));
        return *this;
    }
    TStateHash &operator<<(const char *s)
    {
        const QByteArrayView v(s);
        *this << qint64(v.size());
        add(v);
        return *this;
    }
    template <class T, class = std::enable_if_t<std::is_arithmetic_v<T>>>
    TStateHash &operator<<(T v)
    {
        add(QByteArrayView(reinterpret_cast<const char *>(&v), sizeof v));
        return *this;
    }
    QByteArray Result() const { return m_hash.result(); }
    // Also feeds what follows to one control's own digest.
    void Tee(QCryptographicHash *own) { m_tee = own; }

private:
    void add(QByteArrayView v)
    {
        m_hash.addData(v);
        if (m_tee)
            m_tee->addData(v);
    }
    QCryptographicHash m_hash;
    QCryptographicHash *m_tee = nullptr;
};

// A digest of all that a screen shows and holds in its controls: every
// control's name, class, hidden and enabled state, texts, choices, checks,
// pages, grid cells, numbers and units of unit buttons, and its properties
// set at run time (the tag linking a box to its unit button). Not places
// and sizes: an unshown screen lays out its controls when the events that
// other screens' work delivers reach it, so those follow no case.
// each, when given, gets a line per control: name, class and a digest, to
// tell which controls differ.
inline QByteArray ScreenState(const QWidget *screen, QStringList *each = nullptr)
{
    if (each)
        each->clear();
    QList<QWidget *> all = screen->findChildren<QWidget *>();
    all.removeIf(LaidOutByQt);
    TStateHash s;
    s << qint32(all.size());
    QCryptographicHash own(QCryptographicHash::Sha1);
    for (const QWidget *w : all) {
        if (each) {
            own.reset();
            s.Tee(&own);
        }
        s << w->objectName() << w->metaObject()->className() << w->isHidden() << w->isEnabled();
        for (const QByteArray &name : w->dynamicPropertyNames())
            s << name.constData() << w->property(name).toString();
        if (const auto *b = qobject_cast<const TSpeedButtonEx *>(w))
        {
            s << b->CurNum << qint32(b->ItemIndex) << bool(b->Para)
              << (b->InputControl ? b->InputControl->objectName() : QString())
              << (b->ResultControl ? b->ResultControl->objectName() : QString());
            if (b->Para) {
                s << qint32(b->Para->ParaId) << quint64(b->Para->Units.size());
                for (const TSinglePop &pop : b->Para->Units)
                    s << pop.InputMin << pop.InputMax << pop.DefNum << qint32(pop.Avail_DecPoint);
            }
        }
        if (const auto *b = qobject_cast<const QAbstractButton *>(w))
            s << b->text() << b->isChecked();
        else if (const auto *l = qobject_cast<const QLabel *>(w))
            s << l->text();
        else if (const auto *e = qobject_cast<const QLineEdit *>(w))
            s << e->text();
        else if (const auto *c = qobject_cast<const QComboBox *>(w)) {
            s << qint32(c->count()) << qint32(c->currentIndex()) << c->currentText();
            for (int i = 0; i < c->count(); ++i)
                s << c->itemText(i);
        } else if (const auto *sp = qobject_cast<const QAbstractSpinBox *>(w))
            s << sp->text();
        else if (const auto *st = qobject_cast<const QStackedWidget *>(w))
            s << qint32(st->currentIndex());
        else if (const auto *t = qobject_cast<const QTabWidget *>(w))
            s << qint32(t->currentIndex());
        else if (const auto *p = qobject_cast<const QProgressBar *>(w))
            s << qint32(p->value());
        else if (const auto *te = qobject_cast<const QTextEdit *>(w))
            s << te->toPlainText();
        else if (const auto *pe = qobject_cast<const QPlainTextEdit *>(w))
            s << pe->toPlainText();
        else if (const auto *g = qobject_cast<const QTableWidget *>(w)) {
            s << qint32(g->rowCount()) << qint32(g->columnCount()) << qint32(g->currentRow())
              << qint32(g->currentColumn());
            for (int r = 0; r < g->rowCount(); ++r)
                for (int c = 0; c < g->columnCount(); ++c)
                    if (const QTableWidgetItem *i = g->item(r, c))
                        s << qint32(r) << qint32(c) << i->text();
        } else if (const auto *lw = qobject_cast<const QListWidget *>(w)) {
            s << qint32(lw->count()) << qint32(lw->currentRow());
            for (int i = 0; i < lw->count(); ++i)
                s << lw->item(i)->text();
        }
        if (each) {
            s.Tee(nullptr);
            each->append(w->objectName() + QLatin1Char(' ') + QLatin1String(w->metaObject()->className()) +
                         QLatin1Char(' ') + QString::fromLatin1(own.result().toHex().left(12)));
        }
    }
    return s.Result();
}

}  // namespace fuzz

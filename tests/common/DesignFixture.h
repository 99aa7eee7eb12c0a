#pragma once
// Design files of every screen kept as plain-text fixtures under
// tests/designfiles: a screen saves its demo case and must write these bytes,
// opens the fixture and must show what it showed when the fixture was made
// (<name>.shown.txt). CRV_DESIGN_FIXTURE_WRITE=1 rewrites both (only when a
// change of the files is intended).
#include "FileEncrypt.h"
#include "UComponentUnit.h"
#include "UNumberText.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMap>
#include <QTableWidget>
#include <QTextEdit>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>

// The fixtures are written with a decimal point: a test that saves or reads
// them holds one of these, whatever the machine's locale.
struct TFixtureDecimalPoint
{
    TFixtureDecimalPoint() { SetDecimalSeparator(QLatin1Char('.')); }
    ~TFixtureDecimalPoint() { ResetDecimalSeparator(); }
    TFixtureDecimalPoint(const TFixtureDecimalPoint &) = delete;
    TFixtureDecimalPoint &operator=(const TFixtureDecimalPoint &) = delete;
};

inline bool DesignFixtureWriting() { return qEnvironmentVariableIntValue("CRV_DESIGN_FIXTURE_WRITE") == 1; }

inline QString DesignFixturePath(const QString &name)
{
    return QStringLiteral(CRV_SOURCE_DIR "/tests/designfiles/") + name;
}

// The plain (unscrambled) bytes of a saved design file. With `neutral` the
// values that depend on the machine, the process or the clock are replaced by
// fixed ones: the trend work file's name (processor signature and process id)
// under every key ending in "WriteFileName" (opening ignores it), and the
// cylinder library's measured run times "cal_ts" and "cal_tt" of the
// parameter set. Fixtures hold these neutral values; saved files are
// compared with them neutralised too.
inline QByteArray DesignPlainBytes(const QString &file, bool neutral = true)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = f.readAll();
    DecryptBuffer(bytes);
    if (!neutral)
        return bytes;
    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray &l : lines) {
        const qsizetype eq = l.indexOf('=');
        const QByteArray key = l.left(eq).toLower();
        const QByteArray end = l.endsWith('\r') ? "\r" : "";
        if (eq > 0 && key.endsWith("writefilename"))
            l = l.left(eq + 1) + QByteArray(32, '0') + end;
        else if (eq > 0 && (key == "cal_ts" || key == "cal_tt"))
            l = l.left(eq + 1) + "0" + end;
    }
    return lines.join('\n');
}

inline QByteArray ReadFixtureBytes(const QString &name)
{
    QFile f(DesignFixturePath(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
    return f.readAll();
}

inline void WriteFixtureBytes(const QString &name, const QByteArray &bytes)
{
    QDir().mkpath(DesignFixturePath(QString()));
    QFile f(DesignFixturePath(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << name.toStdString();
    f.write(bytes);
}

// The fixture scrambled as the screens save it, at target (name and
// extension as the screen's open dialog would give them).
inline QString ScrambledFixture(const QString &name, const QString &target)
{
    QByteArray bytes = ReadFixtureBytes(name);
    EncryptBuffer(bytes);
    QFile f(target);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly)) << target.toStdString();
    f.write(bytes);
    return target;
}

// A saved file against its fixture, line by line so that a failure names the
// lines; in writing mode the fixture is written instead.
// A screen may save an opened case in other words than the typed case (an
// input's text as the open formats it): the save after the open is then kept
// as <name>.reopened.txt, and `reopened` compares with that one where it
// exists.
inline QString ReopenedFixtureName(const QString &name)
{
    return name.chopped(4) + QStringLiteral(".reopened.txt");
}

inline void ExpectSavedAsFixture(const QString &savedFile, QString name, bool reopened = false)
{
    const QByteArray saved = DesignPlainBytes(savedFile);
    ASSERT_FALSE(saved.isEmpty()) << savedFile.toStdString();
    if (DesignFixtureWriting()) {
        if (!reopened)
            WriteFixtureBytes(name, saved);
        else if (saved != ReadFixtureBytes(name))
            WriteFixtureBytes(ReopenedFixtureName(name), saved);
        else
            QFile::remove(DesignFixturePath(ReopenedFixtureName(name)));
        return;
    }
    if (reopened && QFile::exists(DesignFixturePath(ReopenedFixtureName(name))))
        name = ReopenedFixtureName(name);
    const QByteArray fixture = ReadFixtureBytes(name);
    if (saved == fixture)
        return;
    const QList<QByteArray> a = saved.split('\n'), b = fixture.split('\n');
    int shown = 0;
    for (qsizetype i = 0; i < std::max(a.size(), b.size()) && shown < 20; ++i)
        if (a.value(i) != b.value(i)) {
            ADD_FAILURE() << name.toStdString() << " line " << i + 1 << ": saved \"" << a.value(i).trimmed().toStdString()
                          << "\", fixture \"" << b.value(i).trimmed().toStdString() << '"';
            ++shown;
        }
    EXPECT_EQ(saved.size(), fixture.size()) << name.toStdString();
    EXPECT_TRUE(shown > 0) << name.toStdString() << ": bytes differ";
}

// What a screen shows: the texts of its named line edits, combo boxes, text
// edits and table cells, the checks of its buttons and the base values of
// its unit buttons, one "name=value" line each.
inline QStringList ShownValues(const QWidget *screen)
{
    QStringList lines;
    for (const QWidget *w : screen->findChildren<const QWidget *>()) {
        const QString name = w->objectName();
        if (name.isEmpty() || name.startsWith(QLatin1String("qt_")))
            continue;
        // By name only: the containers a layout puts around a control are
        // not what the screen shows.
        const QString &path = name;
        if (auto *e = qobject_cast<const QLineEdit *>(w)) {
            if (!qobject_cast<const QComboBox *>(w->parent()))
                lines << path + QLatin1Char('=') + e->text();
        } else if (auto *c = qobject_cast<const QComboBox *>(w)) {
            lines << path + QLatin1Char('=') + c->currentText();
        } else if (auto *t = qobject_cast<const QTextEdit *>(w)) {
            lines << path + QLatin1Char('=') + t->toPlainText();
        } else if (auto *u = dynamic_cast<const TSpeedButtonEx *>(w)) {
            lines << path + QStringLiteral("=") + QString::number(u->CurNum, 'g', 12) + QLatin1Char(' ') +
                         QString::number(u->ItemIndex);
        } else if (auto *b = qobject_cast<const QAbstractButton *>(w)) {
            if (b->isCheckable())
                lines << path + QLatin1Char('=') + QString::number(b->isChecked());
        } else if (auto *g = qobject_cast<const QTableWidget *>(w)) {
            for (int r = 0; r < g->rowCount(); ++r) {
                QStringList row;
                for (int col = 0; col < g->columnCount(); ++col)
                    row << (g->item(r, col) ? g->item(r, col)->text() : QString());
                lines << path + QStringLiteral("[%1]=").arg(r) + row.join(QLatin1Char('|'));
            }
        }
    }
    lines.sort();
    return lines;
}

// The shown values against <name>.shown.txt (written in writing mode).
inline void ExpectShownAsFixture(const QWidget *screen, const QString &name)
{
    const QStringList shown = ShownValues(screen);
    const QString file = name.chopped(4) + QStringLiteral(".shown.txt");
    if (DesignFixtureWriting()) {
        WriteFixtureBytes(file, (shown.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        return;
    }
    QStringList expected = QString::fromUtf8(ReadFixtureBytes(file)).split(QLatin1Char('\n'));
    if (!expected.isEmpty() && expected.last().isEmpty())
        expected.removeLast();
    int shownFailures = 0;
    for (qsizetype i = 0; i < std::max(shown.size(), expected.size()) && shownFailures < 20; ++i)
        if (shown.value(i) != expected.value(i)) {
            ADD_FAILURE() << file.toStdString() << " line " << i + 1 << ": shown \"" << shown.value(i).toStdString()
                          << "\", fixture \"" << expected.value(i).toStdString() << '"';
            ++shownFailures;
        }
}

// The shown values of a fixture (<name>.shown.txt) by widget path.
inline QMap<QString, QString> ShownFixture(const QString &name)
{
    QMap<QString, QString> shown;
    const QStringList lines = QString::fromUtf8(ReadFixtureBytes(name.chopped(4) + QStringLiteral(".shown.txt")))
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &l : lines) {
        const qsizetype eq = l.indexOf(QLatin1Char('='));
        shown.insert(l.left(eq), l.mid(eq + 1));
    }
    return shown;
}

// The shown value whose path ends with the widget name (and row: "name[3]").
inline QString ShownValue(const QMap<QString, QString> &shown, const QString &name)
{
    for (auto it = shown.begin(); it != shown.end(); ++it)
        if (it.key() == name || it.key().endsWith(QLatin1Char('/') + name))
            return it.value();
    ADD_FAILURE() << "nothing shown as " << name.toStdString();
    return {};
}

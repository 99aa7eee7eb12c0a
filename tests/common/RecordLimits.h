#pragma once
// Design files that a screen's open must refuse by the key at fault: the
// hostile files of the third set (tests/hostile-files/files-3) as test cases
// by their file names, and edits of a fixture's lines, one number outside
// its limits (or one record field that does not tell its box) at a time.
#include "FileEncrypt.h"
#include "UDesignFile.h"
#include "UIniFile.h"
#include "UNumberText.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <initializer_list>
#include <ostream>
#include <string>
#include <vector>

// A file of the third set and the key its open must name.
struct THostileCase
{
    const char *File;
    const char *Key;
};

inline void PrintTo(const THostileCase &c, std::ostream *os) { *os << c.File; }

// The test's name is the file's name, its other characters as "_".
inline std::string HostileCaseName(const ::testing::TestParamInfo<THostileCase> &info)
{
    std::string name = info.param.File;
    for (char &c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

// The readable text of a file of a hostile set: a fuzz target's file starts
// with the byte that picked its screen, the others are the text itself.
inline QByteArray HostileSetText(const char *set, const char *file)
{
    QFile f(QStringLiteral(CRV_SOURCE_DIR "/tests/hostile-files/") + QLatin1String(set) + '/' + QLatin1String(file));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << file;
    const QByteArray bytes = f.readAll();
    return bytes.startsWith('[') ? bytes : bytes.mid(1);
}
inline QByteArray ThirdSetText(const char *file) { return HostileSetText("files-3", file); }
// A file of the third or the fourth set by its name.
inline QByteArray HostileCaseText(const char *file)
{
    const bool third = QFile::exists(QStringLiteral(CRV_SOURCE_DIR "/tests/hostile-files/files-3/") + QLatin1String(file));
    return HostileSetText(third ? "files-3" : "files-4", file);
}

// Lines scrambled as the screens save them, at target; answers target.
inline QString WriteScrambledCase(const QString &target, const QByteArray &plain)
{
    QByteArray bytes = plain;
    EncryptBuffer(bytes);
    QFile f(target);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << target.toStdString();
    f.write(bytes);
    return target;
}

// One line of a fixture given another value, and the key the open must name.
struct TLineEdit
{
    int Line = 0;
    QString Key, Value;
};

inline QByteArray WithEdit(const QStringList &lines, const TLineEdit &e)
{
    QStringList out = lines;
    out[e.Line] = e.Key + QLatin1Char('=') + e.Value;
    return (out.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8();
}

inline QStringList FixtureLines(const QByteArray &plain)
{
    QStringList lines = QString::fromUtf8(plain).split(QLatin1Char('\n'));
    for (QString &l : lines)
        if (l.endsWith(QLatin1Char('\r')))
            l.chop(1);
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

inline QString LimitText(double v) { return QString::number(v, 'g', 17); }

// Every numbered line of the fixture whose key has limits, once below and
// once above them; and every record field compared with its box, at the end
// of its limits farthest from what the file's box holds.
inline std::vector<TLineEdit> RecordLimitEdits(const QStringList &lines, const TDesignNumberRules &rules)
{
    std::vector<TLineEdit> edits;
    auto allowed = [](const TDesignNumberRules::TRange &r, double v) {
        if (v >= r.Min && v <= r.Max)
            return true;
        return std::any_of(r.Also.begin(), r.Also.end(), [v](double a) { return std::fabs(a - v) <= 1e-9 * std::max(1.0, std::fabs(a)); });
    };
    auto valueOf = [&lines](const QString &key, double &v) {
        for (const QString &l : lines)
            if (l.startsWith(key + QLatin1Char('='), Qt::CaseInsensitive))
                return TryStrToFloat(l.mid(key.size() + 1), v);
        return false;
    };
    for (int i = 0; i < lines.size(); ++i) {
        const qsizetype eq = lines[i].indexOf(QLatin1Char('='));
        double v = 0;
        if (eq <= 0 || !TryStrToFloat(lines[i].mid(eq + 1), v))
            continue;
        const QString key = lines[i].left(eq);
        const TDesignNumberRules::TRange *r = FindDesignNumberRange(rules, key);
        if (!r || key.endsWith(QLatin1String("WriteFileName"), Qt::CaseInsensitive))
            continue;
        for (double bad : {r->Min - std::max(1.0, std::fabs(r->Min)), r->Max + std::max(1.0, std::fabs(r->Max))})
            if (!allowed(*r, bad))
                edits.push_back({i, key, LimitText(bad)});
        for (const TDesignNumberRules::TTie &tie : rules.Ties) {
            double box = 0;
            if (!tie.Compare || key.compare(tie.Key, Qt::CaseInsensitive) != 0 || !valueOf(tie.NumKey, box))
                continue;
            const double own = box / tie.Scale;
            double far = std::fabs(r->Min - own) > std::fabs(r->Max - own) ? r->Min : r->Max;
            if (far == 0 && tie.ZeroWhenOff)
                far = far == r->Min ? r->Max : r->Min;
            if (far != 0 || !tie.ZeroWhenOff)
                edits.push_back({i, key, LimitText(far)});
        }
    }
    return edits;
}

// The keys the edits name, in their order.
inline QStringList EditedKeys(const std::vector<TLineEdit> &edits)
{
    QStringList keys;
    for (const TLineEdit &e : edits)
        keys << e.Key;
    return keys;
}

// Every wanted name is among those given; on failure the missing ones and
// all those given.
inline ::testing::AssertionResult HasEveryName(const QStringList &given, std::initializer_list<const char *> wanted)
{
    QStringList missing;
    for (const char *name : wanted)
        if (!given.contains(QLatin1String(name)))
            missing << QLatin1String(name);
    if (missing.isEmpty())
        return ::testing::AssertionSuccess();
    QStringList among = given;
    among.removeDuplicates();
    return ::testing::AssertionFailure() << "missing " << missing.join(',').toStdString() << " among "
                                         << among.join(',').toStdString();
}

// What a screen's open answered, as ExpectEditsRefusedBy wants it: empty
// when it opened the file; the key when the one value message (named)
// names a file value and nothing else was said; else "?" and all messages.
inline QString OpenAnswer(bool opened, const QStringList &named, const QStringList &said = {})
{
    if (opened)
        return QString();
    if (named.size() == 1 && named[0].startsWith(QLatin1String("MSGFILEVALUE:")) && said.isEmpty())
        return named[0].mid(13);
    return '?' + (named + said).join(QLatin1Char('|'));
}

// The members of the parameter set stored in the section (a case that runs
// its stored set again), damaged one at a time: hexadecimal, NaN and far out
// of any range in turn, and, for a member with limits, 0 where the limits do
// not hold it and a unit past each limit. Each must be named.
inline std::vector<TLineEdit> StoredSetEdits(const QStringList &lines, const QString &section,
                                             const TDesignNumberRules &rules, int *limited = nullptr)
{
    std::vector<TLineEdit> edits;
    const QString head = QLatin1Char('[') + section + QLatin1Char(']');
    qsizetype i = lines.indexOf(head);
    if (i < 0)
        return edits;
    const char *foreign[] = {"0x1p-1", "nan", "1e300"};
    int turn = 0;
    for (++i; i < lines.size() && !lines[i].startsWith(QLatin1Char('[')); ++i) {
        const qsizetype eq = lines[i].indexOf(QLatin1Char('='));
        const QString key = lines[i].left(eq);
        if (eq <= 0 || key.endsWith(QLatin1String("WriteFileName")))
            continue;
        edits.push_back({int(i), key, QLatin1String(foreign[turn++ % 3])});
        const TDesignNumberRules::TRange *r = FindDesignNumberRange(rules, key);
        if (!r)
            continue;
        if (limited)
            ++*limited;
        auto allowed = [r](double v) {
            return (v >= r->Min && v <= r->Max) ||
                   std::any_of(r->Also.begin(), r->Also.end(), [v](double a) { return std::fabs(a - v) <= 1e-9; });
        };
        for (double v : {0.0, r->Min - std::max(1.0, std::fabs(r->Min)), r->Max + std::max(1.0, std::fabs(r->Max))})
            if (!allowed(v))
                edits.push_back({int(i), key, LimitText(v)});
    }
    return edits;
}

// Opens each edit of the fixture through open (the file's path; answers the
// key the screen named, empty when it opened the file) and expects the
// edited key named. Answers how many edits were tried.
inline int ExpectEditsRefusedBy(const QStringList &lines, const std::vector<TLineEdit> &edits,
                                const QString &target, const std::function<QString(const QString &file)> &open)
{
    int tried = 0;
    for (const TLineEdit &e : edits) {
        const QString named = open(WriteScrambledCase(target, WithEdit(lines, e)));
        EXPECT_EQ(named, e.Key) << (e.Key + QLatin1Char('=') + e.Value).toStdString();
        ++tried;
    }
    ::testing::Test::RecordProperty("edits", tried);
    return tried;
}

#pragma once
// Damaged design files made from a screen's fixture: every numbered key is
// given, by turns, each kind of damage a user's or another program's file
// can hold (its limit, half a step past it, 0, 1e-10 below its least value,
// hexadecimal, exponent form, a differing copy in another section, an
// agreeing copy in an earlier section while the read one differs, counts
// one off). Every file must either be refused by a named key or open with
// every box that is on inside its limits.
#include "RecordLimits.h"
#include "UComponentUnit.h"
#include "UDesignFile.h"
#include "UMessageText.h"
#include "UNumberText.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>

struct TGeneratedEdit
{
    QString Damage;   // the kind of damage
    QString Key;      // the key damaged
    QByteArray Text;  // the whole file's readable text
    bool MustRefuse = false;
    bool MustOpen = false;
};

// The range check of the file's reader: each bound gives way by round-off only.
inline bool WithinDesignRange(const TDesignNumberRules::TRange &r, double v)
{
    if (v >= r.Min - 1e-12 * std::fabs(r.Min) && v <= r.Max + 1e-12 * std::fabs(r.Max))
        return true;
    for (double a : r.Also)
        if (std::fabs(a - v) <= 1e-12 * std::fabs(a))
            return true;
    return false;
}

inline QString HexText(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%a", v);
    return QString::fromLatin1(buf);
}

inline QString ExponentText(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.15E", v);
    return QString::fromLatin1(buf);
}

// Half a step of a key: half the last decimal of the box's own unit, else 0.5.
inline double HalfStep(const TDesignNumberRules &rules, const QString &key)
{
    for (const TDesignNumberRules::TBox &b : rules.Boxes)
        if (b.NumKey.compare(key, Qt::CaseInsensitive) == 0 && !b.Units.empty()) {
            const auto &u = b.Units[size_t(std::clamp<int>(b.DefaultIndex, 0, int(b.Units.size()) - 1))];
            return 0.5 * std::pow(10.0, -std::clamp(u.Decimals, 0, 15)) * std::fabs(u.Scale);
        }
    return 0.5;
}

// Every kind of damage for every numbered key of the fixture, and counts
// (countKeys) one off, 0, -1 and 21. With sample > 1 each key keeps every
// sample-th of its damages (turning with the key, so that every key and
// every damage is tried); CRV_DESIGN_GENERATOR_ALL=1 keeps all.
inline std::vector<TGeneratedEdit> GeneratedEdits(const QStringList &lines, const TDesignNumberRules &rules,
                                                  const QStringList &countKeys, int sample)
{
    if (std::getenv("CRV_DESIGN_GENERATOR_ALL"))
        sample = 1;
    auto join = [](const QStringList &l) { return (l.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toUtf8(); };
    auto with = [&](int line, const QString &key, const QString &value) {
        QStringList out = lines;
        out[line] = key + '=' + value;
        return out;
    };
    std::vector<TGeneratedEdit> edits;
    int turn = 0;
    for (int i = 0; i < lines.size(); ++i) {
        const qsizetype eq = lines[i].indexOf('=');
        double v0 = 0;
        if (eq <= 0 || lines[i].startsWith('[') || !TryStrToFloat(lines[i].mid(eq + 1), v0))
            continue;
        const QString key = lines[i].left(eq);
        if (key.endsWith(QLatin1String("WriteFileName"), Qt::CaseInsensitive))
            continue;
        const TDesignNumberRules::TRange *r = FindDesignNumberRange(rules, key);
        std::vector<TGeneratedEdit> mine;
        auto add = [&](const char *damage, const QStringList &text, bool mustRefuse, bool mustOpen = false) {
            mine.push_back({QLatin1String(damage), key, join(text), mustRefuse, mustOpen});
        };
        add("hexadecimal", with(i, key, HexText(v0)), true);
        // The same number in exponent form opens; a whole one is taken as
        // that whole number by an integer field (a text field may refuse
        // it, by its key).
        const bool whole = !lines[i].mid(eq + 1).contains(QRegularExpression(QStringLiteral("[.,eE]")));
        add("exponent", with(i, key, ExponentText(v0)), false, !whole);
        // Half a unit off a whole number is no integer any more: a field read
        // as a whole number names it, never takes a default.
        if (whole)
            add("fraction", with(i, key, LimitText(v0 + 0.5)), false);
        if (countKeys.contains(key, Qt::CaseInsensitive)) {
            for (double c : {v0 + 1, v0 - 1, 0.0, -1.0, 21.0})
                add("count", with(i, key, LimitText(c)), false);
        }
        if (r) {
            const double h = HalfStep(rules, key);
            add("limit", with(i, key, LimitText(r->Min)), false);
            add("limit", with(i, key, LimitText(r->Max)), false);
            for (double past : {r->Min - h, r->Max + h})
                add("half step past", with(i, key, LimitText(past)), !WithinDesignRange(*r, past));
            add("zero", with(i, key, QStringLiteral("0")), !WithinDesignRange(*r, 0));
            const double below = r->Min - 1e-10;
            add("1e-10 below", with(i, key, LimitText(below)), !WithinDesignRange(*r, below));
            // Another number the key allows.
            const double other = std::fabs(v0 - r->Max) > 1e-9 * std::max(1.0, std::fabs(r->Max)) ? r->Max : r->Min;
            if (other != v0) {
                QStringList copy = lines;
                copy << QStringLiteral("[ZZCopy]") << key + '=' + LimitText(other);
                add("copy in another section", copy, true);
                QStringList hidden = with(i, key, LimitText(other));
                hidden.prepend(key + '=' + lines[i].mid(eq + 1));
                hidden.prepend(QStringLiteral("[AAFirst]"));
                add("behind an earlier section", hidden, true);
            }
        }
        // Every key keeps at least one of its damages.
        const int n = int(mine.size());
        bool kept = false;
        for (int k = 0; k < n; ++k)
            if (sample <= 1 || (k + turn) % sample == 0) {
                edits.push_back(mine[size_t(k)]);
                kept = true;
            }
        if (!kept && n > 0)
            edits.push_back(mine[size_t(turn % n)]);
        ++turn;
    }
    return edits;
}

// The enabled boxes of the screen whose number lies outside their limits.
inline QStringList BoxesOutsideLimits(const QWidget *form, const TDesignNumberRules &rules)
{
    QStringList out;
    for (const TSpeedButtonEx *b : form->findChildren<TSpeedButtonEx *>()) {
        const auto r = rules.Ranges.constFind((b->objectName() + QStringLiteral(".CurNum")).toCaseFolded());
        if (r == rules.Ranges.cend() || !b->InputControl || !b->InputControl->isEnabled())
            continue;
        if (!WithinDesignRange(*r, b->CurNum))
            out << b->objectName() + '=' + QString::number(b->CurNum, 'g', 17);
    }
    return out;
}

// One kind's row of the table.
struct TGeneratorTally
{
    int Tried = 0, Opened = 0, RunRefused = 0, Named = 0, Unnamed = 0, OutsideBox = 0, MissedRefusal = 0;
};

// An open's "?" answer that refuses the file (not a run's own message).
inline bool IsFileRefusal(const QString &answer)
{
    for (const char *key : {"MSGFILEVALUE", "MSG0032", "ERRMSG999", "ERRMSG904"})
        if (answer.contains(QLatin1String(key)) || answer.contains(MessageText(QLatin1String(key))))
            return true;
    return false;
}

// Opens every edit through open (the file's path; answers as OpenAnswer:
// empty when opened, the key named, "?" and the messages otherwise) and,
// for every file that opened, asks outside for the boxes outside their
// limits. Prints the kind's row and expects: every refusal named, every
// edit that must be refused refused, every file that opened inside its
// boxes, the unchanged number in exponent form opened.
inline TGeneratorTally RunDesignGenerator(const char *kind, const std::vector<TGeneratedEdit> &edits,
                                          const QString &target,
                                          const std::function<QString(const QString &file)> &open,
                                          const std::function<QStringList()> &outside,
                                          const QStringList &knownGaps = {})
{
    TGeneratorTally t;
    std::map<QString, int> byDamage;
    for (const TGeneratedEdit &e : edits) {
        const QString answer = open(WriteScrambledCase(target, e.Text));
        ++t.Tried;
        ++byDamage[e.Damage];
        const std::string what = (e.Damage + ' ' + e.Key).toStdString();
        if (answer.isEmpty()) {
            ++t.Opened;
            const QStringList bad = outside();
            if (!bad.isEmpty())
                ++t.OutsideBox;
            // A gap still open, named where the test is declared: counted
            // in the table, not failed.
            if (!knownGaps.contains(e.Damage + ' ' + e.Key))
                EXPECT_TRUE(bad.isEmpty()) << kind << ' ' << what << ": " << bad.join(',').toStdString();
            if (e.MustRefuse)
                ++t.MissedRefusal;
            EXPECT_FALSE(e.MustRefuse) << kind << ' ' << what << " opened";
        } else if (answer.startsWith('?') && !IsFileRefusal(answer)) {
            // Opened, and the run said why the case does not calculate.
            ++t.Opened;
            ++t.RunRefused;
            const QStringList bad = outside();
            if (!bad.isEmpty())
                ++t.OutsideBox;
            EXPECT_TRUE(bad.isEmpty()) << kind << ' ' << what << ": " << bad.join(',').toStdString();
            if (e.MustRefuse)
                ++t.MissedRefusal;
            EXPECT_FALSE(e.MustRefuse) << kind << ' ' << what << " opened: " << answer.toStdString();
        } else if (answer.startsWith('?')) {
            ++t.Unnamed;
            // Every refusal names its key.
            if (!knownGaps.contains(e.Damage + ' ' + e.Key))
                ADD_FAILURE() << kind << ' ' << what << " refused without a key: " << answer.toStdString();
        } else {
            ++t.Named;
            EXPECT_FALSE(e.MustOpen) << kind << ' ' << what << " refused by " << answer.toStdString();
        }
    }
    QStringList damages;
    for (const auto &[d, n] : byDamage)
        damages << QStringLiteral("%1 %2").arg(d).arg(n);
    std::printf("[generator] %-8s tried %4d  opened %4d (run refused %3d)  refused by a named key %4d  "
                "unnamed %d  opened outside a box %d  (%s)\n",
                kind, t.Tried, t.Opened, t.RunRefused, t.Named, t.Unnamed, t.OutsideBox,
                qPrintable(damages.join(", ")));
    std::fflush(stdout);
    ::testing::Test::RecordProperty(std::string(kind) + "_tried", t.Tried);
    ::testing::Test::RecordProperty(std::string(kind) + "_opened", t.Opened);
    ::testing::Test::RecordProperty(std::string(kind) + "_refused_named", t.Named);
    return t;
}

#pragma once
// The boxes whose number a screen's record keeps and must tell when the
// case is opened again: found from the screen's rules, given another number
// as a user types it.
#include "UComponentUnit.h"
#include "UDesignFile.h"
#include "UNumberText.h"
#include "UUnitRecords.h"

#include <QComboBox>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTest>
#include <QWidget>

#include <cmath>
#include <vector>

// Not hidden up to the screen, whichever page of it is shown now.
inline bool ShownOnItsPage(const QWidget *w, const QWidget *screen)
{
    for (; w && w != screen; w = w->parentWidget())
        if (w->isHidden() && !qobject_cast<const QStackedWidget *>(w->parentWidget()))
            return false;
    return true;
}

// The names of the boxes tied to a compared record field that the screen
// shows enabled now.
inline QStringList ShownTiedBoxes(const QWidget *screen, const TDesignNumberRules &rules)
{
    QStringList names;
    for (const TDesignNumberRules::TTie &tie : rules.Ties) {
        if (!tie.Compare)
            continue;
        const QString button = tie.NumKey.left(tie.NumKey.lastIndexOf(QLatin1Char('.')));
        const auto *b = screen->findChild<TSpeedButtonEx *>(button);
        auto *box = b ? qobject_cast<QComboBox *>(b->InputControl.data()) : nullptr;
        if (box && box->isEnabledTo(screen) && ShownOnItsPage(box, screen) && !names.contains(box->objectName()))
            names << box->objectName();
    }
    return names;
}

// Another number for the box, in the unit it shows and within that unit's
// input limits: nine tenths of its own, else eleven tenths, else the middle
// of the limits; rounded to the unit's decimals and written with the
// program's decimal separator.
inline QString AnotherNumber(const QComboBox *box)
{
    const QWidget *screen = box->window();
    const TSpeedButtonEx *button = nullptr;
    for (const TSpeedButtonEx *b : screen->findChildren<TSpeedButtonEx *>())
        if (b->InputControl == box)
            button = b;
    const TSinglePop *unit = button && button->Para && button->ItemIndex >= 0 &&
                                     size_t(button->ItemIndex) < button->Para->Units.size()
                                 ? &button->Para->Units[size_t(button->ItemIndex)]
                                 : nullptr;
    double x = 0;
    if (!TryStrToFloat(box->currentText(), x))
        x = 0;
    const int decimals = unit ? unit->Avail_DecPoint : 3;
    const double lo = unit ? unit->InputMin : 0, hi = unit ? unit->InputMax : 0;
    auto rounded = [decimals](double v) { return std::round(v * std::pow(10.0, decimals)) / std::pow(10.0, decimals); };
    auto fits = [&](double v) { return v != x && (lo == hi || (v >= lo && v <= hi)); };
    double v = rounded(x == 0 ? 1 : x * 0.9);
    if (!fits(v))
        v = rounded(x * 1.1);
    if (!fits(v))
        v = rounded((lo + hi) / 2);
    return FloatToStrF(v, ffFixed, 8, decimals);
}

// Types the text into the box as a user does and leaves it.
inline void TypeIntoBox(QComboBox *box, const QString &text)
{
    box->setFocus();
    box->lineEdit()->selectAll();
    QTest::keyClicks(box->lineEdit(), text);
    QTest::keyClick(box->lineEdit(), Qt::Key_Tab);
}

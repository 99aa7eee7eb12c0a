/*
 * Lets the user pair destination stations with source stations and answers the choice as index
 * pairs; it copies no settings itself. The exclusive base buttons hold the current source, and a
 * click on a destination stores that source in m_sources, so destinations may have different
 * sources. SetStationCount only shows and hides buttons, which is why CopyPairs takes the count
 * again.
 */
#include "UManifoldCopy.h"

#include "UComponentUnit.h"
#include "UGolbalCtrl.h"
#include "UXMLLan.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>

namespace {

// Designer names of the base buttons for stations 1 to 20.
QString BaseName(int station)
{
    // Jumps over 9 to 12, the names of the spare buttons: station 7 gives 8, station 8 gives 13
    // and station 20 gives 25. SpeedButton1 is "None".
    const int number = station <= 7 ? station + 1 : station + 5;
    return QStringLiteral("SpeedButton%1").arg(number);
}

}  // namespace

TFrmManifoldCopy::TFrmManifoldCopy(QWidget *parent) : TFrmShell(parent)
{
    setObjectName(QStringLiteral("FrmManifoldCopy"));
    resize(560, 372);
    labTitle = makeTitleLabel("labTitle", QStringLiteral("Copy setting information"), 400);

    Label1 = new QLabel(QStringLiteral("Copy from"), panClient);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(12, 8, 200, 18);
    Label2 = new QLabel(QStringLiteral("Copy to"), panClient);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(12, 118, 200, 18);

    BaseGroup = new QButtonGroup(this);
    BaseGroup->setExclusive(true);
    constexpr int kCell = 48;   // eleven to a row inside the client panel
    for (int tag = 0; tag <= 20; ++tag) {
        auto *b = new QToolButton(panClient);
        b->setObjectName(tag == 0 ? QStringLiteral("SpeedButton1") : BaseName(tag));
        b->setText(tag == 0 ? QStringLiteral("None") : QString::number(tag));
        b->setCheckable(true);
        SetTag(b, tag);
        const int slot = tag;  // "None" first, then 1 to 20 in two rows
        // Tag 13 falls in column 2 of the second row: x = 12 + 2 * 48 = 108, y = 30 + 40 = 70.
        b->setGeometry(12 + (slot % 11) * kCell, 30 + (slot / 11) * 40, kCell - 4, 34);
        // The tag serves as group id, so checkedId() is directly the source station, 0 for "None".
        BaseGroup->addButton(b, tag);
        BaseButtons << b;
    }
    // "None" sits at index 0, so index and station number agree here; station 1 is the first
    // source.
    BaseButtons[1]->setChecked(true);

    // The destinations: a check box per station with the station's number;
    // five to a row.
    for (int tag = 1; tag <= 20; ++tag) {
        const int col = (tag - 1) % 5;
        const int row = (tag - 1) / 5;
        auto *d = new QCheckBox(QString::number(tag), panClient);
        // Gives the names 26 to 45, following on from the last base button's 25.
        d->setObjectName(QStringLiteral("SpeedButton%1").arg(tag == 1 ? 26 : tag + 25));
        SetTag(d, tag);
        d->setGeometry(12 + col * 104, 140 + row * 28, 100, 24);
        // Uses clicked, which setChecked does not emit, so the handler can set the box without
        // calling itself.
        connect(d, &QCheckBox::clicked, this, [this, d] { SpeedButton26Click(d); });
        DestButtons << d;
        // Grows together with DestButtons: entry tag - 1 is that station's source, 0 for none.
        m_sources << 0;
    }
    // The pressed source and the destinations that carry one stand out.
    setStyleSheet(QStringLiteral("QToolButton:checked{background:palette(highlight);color:palette(highlighted-text);"
                                 "font-weight:bold;border:1px solid palette(dark);}"
                                 "QCheckBox:checked{font-weight:bold;}"));
    for (int i = 9; i <= 12; ++i) {
        auto *b = new QToolButton(panClient);
        b->setObjectName(QStringLiteral("SpeedButton%1").arg(i));
        b->hide();  // no caption, no task: kept for the copy loop's sake
        SpareButtons << b;
    }

    BitBtn1 = new QPushButton(QStringLiteral("OK"), panClient);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(330, 276, 90, 28);
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), panClient);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(430, 276, 90, 28);
    connect(BitBtn1, &QPushButton::clicked, this, &QDialog::accept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);

    // Without a controller or language object the English captions set above stay.
    if (GolbalCtrl && GolbalCtrl->XMLLan) {
        GolbalCtrl->XMLLan->ApplyFormTexts(this, PopupMenu1, HintHandler());
        GolbalCtrl->ClearHelpContext();
    }
}

void TFrmManifoldCopy::SetStationCount(int count)
{
    // "None" is not touched and stays on show. A hidden destination keeps its stored source.
    for (int tag = 1; tag <= 20; ++tag) {
        const bool on = tag <= count;
        BaseButtons[tag]->setVisible(on);
        DestButtons[tag - 1]->setVisible(on);
    }
}

// The pressed source, not the box's own toggling, decides the tick. Clicking a ticked box while 2
// is pressed leaves it ticked with source 2; to clear it, "None" has to be pressed first.
void TFrmManifoldCopy::SpeedButton26Click(QCheckBox *dest)
{
    const int tag = int(DestButtons.indexOf(dest)) + 1;
    if (tag < 1)
        return;
    // checkedId() is -1 when no button is pressed, which is treated like "None".
    const int base = std::max(0, BaseGroup->checkedId());
    m_sources[tag - 1] = base;
    dest->setChecked(base > 0);
    dest->setText(base > 0 ? QStringLiteral("%1 \u2190 %2").arg(tag).arg(base) : QString::number(tag));
}

int TFrmManifoldCopy::DestSource(int tag) const
{
    // A station number outside the list gives 0, the same as no source.
    return tag >= 1 && tag <= m_sources.size() ? m_sources[tag - 1] : 0;
}

// Pairs are source and target, both 0 based and in order of target: station 2 copied to station 5
// gives (1, 4). Targets above count are left out even if they still hold a source.
QList<QPair<int, int>> TFrmManifoldCopy::CopyPairs(int count) const
{
    QList<QPair<int, int>> pairs;
    for (int i = 0; i < DestButtons.size(); ++i) {
        const int target = i + 1;
        const int source = m_sources[i];
        if (source < 1 || target > count)
            continue;
        pairs.append({source - 1, target - 1});
    }
    return pairs;
}

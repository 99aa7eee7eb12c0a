/*
 * Builds the grids, labels, buttons and separators of the pickers and holds the small rules that
 * go with them. Each factory hands the widget to its parent, which deletes it, and sets the object
 * name. The rules read the global controller and give an empty text or false without it. Grids are
 * filled by setting the row count first and the cell texts after.
 */
#include "UPickerWidgets.h"
#include "UGolbalCtrl.h"
#include "UPickerCatalogue.h"

#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

QTableWidget *MakePickerGrid(QWidget *parent, const char *name)
{
    auto *grid = new QTableWidget(0, 1, parent);
    grid->setObjectName(QLatin1String(name));
    grid->horizontalHeader()->hide();
    grid->verticalHeader()->hide();
    grid->verticalHeader()->setDefaultSectionSize(20);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setShowGrid(false);
    grid->setAlternatingRowColors(true);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return grid;
}

QLabel *MakePickerLabel(QWidget *parent, const char *name)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    // Column titles may take two lines.
    l->setWordWrap(true);
    l->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    return l;
}

QPushButton *MakePickerButton(QWidget *parent, const char *name)
{
    auto *b = new QPushButton(parent);
    b->setObjectName(QLatin1String(name));
    // Inside a dialog Qt makes push buttons auto-default, so Enter could press this one; that is
    // turned off.
    b->setAutoDefault(false);
    return b;
}

QFrame *MakePickerSeparator(QWidget *parent, const char *name)
{
    auto *f = new QFrame(parent);
    f->setObjectName(QLatin1String(name));
    f->setFrameShape(QFrame::VLine);
    f->setFrameShadow(QFrame::Sunken);
    return f;
}

QString PickerFormText(const QString &item)
{
    if (!GolbalCtrl || !GolbalCtrl->XMLLan)
        return QString();
    return GolbalCtrl->XMLLan->GetFormText(QStringLiteral("FrmCommFittings_Ver2"), item);
}

bool PickerEditorButtonVisible(int kind)
{
    if (!GolbalCtrl || GolbalCtrl->WebMode)
        return false;
    const int level = GolbalCtrl->DebugLevel;
    if (level <= 0)
        return false;
    // Level 1, and levels above 3, offer the button for cylinders too.
    if ((level == 2 || level == 3) && kind == pkCylinder)
        return false;
    return true;
}

bool PickerEditorButtonUsesLabbtn2()
{
    return GolbalCtrl && (GolbalCtrl->DebugLevel == 2 || GolbalCtrl->DebugLevel == 3);
}

void SetGridRowCount(QTableWidget *grid, int rows)
{
    // Clearing the cells can change the current cell and fire the selection handlers on a
    // half-built list. The blocker restores the signals on return.
    const QSignalBlocker block(grid);
    grid->clearContents();
    grid->setRowCount(rows);
}

void SetGridText(QTableWidget *grid, int row, int column, const QString &text)
{
    QTableWidgetItem *item = grid->item(row, column);
    // A new row has no items, so the first text creates one; the grid then owns it.
    if (!item) {
        item = new QTableWidgetItem;
        grid->setItem(row, column, item);
    }
    item->setText(text);
}

QString GridText(const QTableWidget *grid, int row, int column)
{
    // A null grid and a cell never filled both read as an empty text.
    const QTableWidgetItem *item = grid ? grid->item(row, column) : nullptr;
    return item ? item->text() : QString();
}

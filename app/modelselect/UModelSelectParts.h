/*
 * Builds the plain widgets that the wizard's pages are made of and reads and writes grid cells.
 * Builders that make the widget themselves hand it to the parent, which owns and deletes it, and
 * give it an object name; FillReport later finds widgets by such names, so a name is part of the
 * interface between the files. The cell helpers treat a grid as a table of texts in which an unset
 * cell and an empty one read alike.
 */
#pragma once
// Small builders and accessors the wizard's translation units share.
#include "UComponentUnit.h"
#include "UFrmMainShell.h"
#include "UGolbalCtrl.h"
#include "UUnitManager.h"
#include "UXMLLan.h"

#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableWidget>
#include <algorithm>

class TFrmCalState;

namespace ModelSelectUi {

// The program's progress window, made when there is none; freed by the run.
TFrmCalState *ProgressWindow();
void FreeProgressWindow();

inline QLabel *label(QWidget *parent, const char *name, int tag, const QRect &r)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    SetTag(l, tag);
    l->setGeometry(r);
    return l;
}

// Carries a text and a tag without showing them; the 10 by 10 rectangle is only a placeholder. The
// label can still be found by name and its text read.
inline QLabel *hiddenLabel(QWidget *parent, const char *name, int tag)
{
    QLabel *l = label(parent, name, tag, QRect(0, 0, 10, 10));
    l->hide();
    return l;
}

// A caption bar: white on blue, as on the other screens.
inline QLabel *captionBar(QWidget *parent, const char *name, int tag, const QRect &r)
{
    QLabel *l = label(parent, name, tag, r);
    l->setStyleSheet(QStringLiteral("QLabel{background:#2d5d8c;color:white;font-weight:bold;padding-left:6px;}"));
    return l;
}

inline QFrame *panel(QWidget *parent, const char *name, const QRect &r)
{
    return PlacedWidget<QFrame>(parent, name, r);
}

inline QComboBox *combo(QWidget *parent, const char *name, const QRect &r, bool editable = true)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setEditable(editable);
    c->setGeometry(r);
    return c;
}

inline TSpeedButtonEx *unitButton(QWidget *parent, const char *name, const QRect &r)
{
    return PlacedWidget<TSpeedButtonEx>(parent, name, r);
}

inline TSkinButton *skinButton(QWidget *parent, const char *name, int tag, const QRect &r)
{
    auto *b = new TSkinButton(parent);
    b->setObjectName(QLatin1String(name));
    b->SetSkinButtonStyle(sbsBtn);
    SetTag(b, tag);
    b->setGeometry(r);
    return b;
}

// Starts with columns but no rows: the caller sets the row count before setCell can store
// anything.
inline QTableWidget *grid(QWidget *parent, const char *name, int columns, const QRect &r)
{
    auto *g = new QTableWidget(parent);
    g->setObjectName(QLatin1String(name));
    g->setColumnCount(columns);
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(22);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->horizontalHeader()->setStretchLastSection(true);
    g->setGeometry(r);
    return g;
}

// A negative row, as currentRow gives when nothing is selected, yields an empty text, as does a
// cell that has no item.
inline QString cell(const QTableWidget *g, int row, int column)
{
    if (row < 0 || row >= g->rowCount())
        return {};
    const QTableWidgetItem *i = g->item(row, column);
    return i ? i->text() : QString();
}

inline void setCell(QTableWidget *g, int row, int column, const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    // A text cut by its column stays readable as the cell's tool tip.
    item->setToolTip(text);
    // setItem takes ownership and deletes the item that was there, so a pointer to the old item
    // must not be kept.
    g->setItem(row, column, item);
}

// Empties the texts but keeps the row count; each cell gets a fresh item, so old colours, data and
// tool tips go as well.
inline void clearCells(QTableWidget *g)
{
    for (int r = 0; r < g->rowCount(); ++r)
        for (int c = 0; c < g->columnCount(); ++c)
            setCell(g, r, c, QString());
}

// A read-only field of the result page.
inline QLineEdit *readOnlyEdit(QWidget *parent, const char *name, const QRect &r, bool right = false)
{
    auto *e = PlacedWidget<QLineEdit>(parent, name, r);
    e->setReadOnly(true);
    if (right)
        e->setAlignment(Qt::AlignRight);
    return e;
}

// A read-only memo (series notes, hints).
inline QPlainTextEdit *memo(QWidget *parent, const char *name, const QRect &r)
{
    auto *m = PlacedWidget<QPlainTextEdit>(parent, name, r);
    m->setReadOnly(true);
    // Long lines stay readable without the bar, since a plain text edit wraps at its own width by
    // default.
    m->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return m;
}

} // namespace ModelSelectUi

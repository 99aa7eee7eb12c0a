#pragma once
// The shared routines of UCommUnit that work on widgets.
#include "UCommUnit.h"

#include <QString>

class QLabel;
class QTableWidget;

// The first row whose column-0 text equals text exactly; 0 when none does.
int FindGridRow(const QTableWidget *grid, const QString &text);

// The caption, broken before its last word with a line break when it has at
// least round(230 / width of "s") characters and holds a blank.
QString WrapLabelCaption(const QLabel *label);

// Sizes every shown column of the table to its widest text, its head
// included; hidden columns stay hidden and take no room. The table grows to
// hold its columns, and the vertical scroll bar when its rows are taller
// than it shows them; room left over goes to the last shown column. Returns
// the table's width.
int FitTableToTexts(QTableWidget *table);

// Shows every cell of the table whole inside the table's own width: each
// shown column as wide as its widest text when they all fit side by side;
// otherwise each column at least as wide as its longest word, the room left
// shared out by what each column still lacks, the texts wrapping between
// words and the rows as tall as their wrapped texts. Returns false when a
// single word (a soft hyphen marks where one may break) is wider than the
// room the table has.
bool FitCodeTableCells(QTableWidget *table);

// Keeps the table's cells whole from now on: fits them again whenever its
// texts or its size change.
void KeepCodeTableCellsWhole(QTableWidget *table);

// The width of the caption's longest word (a caption that breaks between its
// words needs at least this), in the label's font.
int LongestWordWidth(const QLabel *label);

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

// The width of the caption's longest word (a caption that breaks between its
// words needs at least this), in the label's font.
int LongestWordWidth(const QLabel *label);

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

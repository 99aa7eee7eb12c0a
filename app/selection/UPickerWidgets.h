#pragma once
// Controls and rules the two model pickers share.
#include <QString>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTableWidget;
class QWidget;

// A list grid of the pickers: one selected row, no editing, no headers.
QTableWidget *MakePickerGrid(QWidget *parent, const char *name);
QLabel *MakePickerLabel(QWidget *parent, const char *name);
QPushButton *MakePickerButton(QWidget *parent, const char *name);
// A thin vertical separator line.
QFrame *MakePickerSeparator(QWidget *parent, const char *name);

// The form texts of both pickers.
QString PickerFormText(const QString &item);

// Whether the characteristic-editor button is offered for a kind, and its
// caption: the controller's debug level 0 hides it; 2 and 3 hide it for
// cylinders and give other kinds the text of Labbtn2; the local catalogue
// only.
bool PickerEditorButtonVisible(int kind);
bool PickerEditorButtonUsesLabbtn2();

// Sets a grid's rows to the texts (column 0) without firing its selection.
void SetGridRowCount(QTableWidget *grid, int rows);
void SetGridText(QTableWidget *grid, int row, int column, const QString &text);
QString GridText(const QTableWidget *grid, int row, int column);

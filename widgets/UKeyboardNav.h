#pragma once
// Working every window with the keyboard alone.
//
// Tab and Shift+Tab (with Ctrl too) go from control to control in reading
// order: the shown, enabled controls that take the focus by Tab, each
// container's children top to bottom, and of children side by side the
// left one first (a column of boxes before the chart beside it), a
// container's own controls where the container stands. Tables, lists and
// memos are one stop each: the keys leave them, arrows move inside them.
// A table entered by key gets no current cell of its own accord, so tabbing
// selects nothing. Enter presses a focused push or tool button as Space
// does; the skinned buttons take both themselves.
#include <QList>

#include <functional>

class QLabel;
class QWidget;

// Puts the keys to work for every window of the program; once is enough,
// later calls do nothing. The base forms call it.
void InstallKeyboardNavigation();

// The controls Tab visits in window, in order.
QList<QWidget *> TabChain(QWidget *window);
// The control of the chain that holds the focus (or whose inside does);
// -1 when none.
int TabChainIndex(const QList<QWidget *> &chain, const QWidget *focus);

// A picture clicked to choose what it shows is a stop of its own: Space or
// Enter on it chooses as the click does, and a frame shows the focus.
void MakePictureChoosable(QLabel *picture, std::function<void()> choose);

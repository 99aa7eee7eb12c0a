// The manifold screen and its dialogs for the layout test: their header
// names records that the settings dialog's header names too, so they are
// made in a unit of their own.
#include "UFrmManifold.h"
#include "UInputNum.h"
#include "UManifoldCopy.h"

QWidget *NewManifoldScreen(QWidget *host) { return new TFrmManifold(host, 4); }
QWidget *NewManifoldCopy() { return new TFrmManifoldCopy; }
QWidget *NewInputNum() { return new TFrmInputNum; }

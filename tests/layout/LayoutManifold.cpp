// The manifold screen and its dialogs for the layout test: their header
// names records that the settings dialog's header names too, so they are
// made in a unit of their own.
#include "UDesignFile.h"
#include "UDesignFileUi.h"
#include "UFrmManifold.h"
#include "UInputNum.h"
#include "UManifoldCopy.h"

QWidget *NewManifoldScreen(QWidget *host) { return new TFrmManifold(host, 4); }
QWidget *NewManifoldCopy() { return new TFrmManifoldCopy; }
QWidget *NewInputNum() { return new TFrmInputNum; }

// Opens file on the screen through its own open, the file dialog answering
// file; failures go to messages.
bool OpenManifoldCase(QWidget *screen, const QString &file, QStringList &messages)
{
    ManifoldDesignFileUi = [file, &messages](QWidget *) {
        TDesignFileUi ui;
        ui.AskOpenName = [file](const QString &) { return file; };
        ui.ShowMessage = [&messages](const QString &key) { messages << key; };
        return ui;
    };
    auto *s = qobject_cast<TFrmManifold *>(screen);
    const bool opened = s && s->OpenManifoldFile();
    ManifoldDesignFileUi = [](QWidget *parent) { return StandardDesignFileUi(parent); };
    return opened;
}

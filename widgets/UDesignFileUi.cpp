/*
 * Supplies the dialogs and message boxes as lambdas stored in one TDesignFileUi. Both file dialogs
 * capture the parent widget and convert their filter first; the messages are looked up by key.
 */
#include "UDesignFileUi.h"
#include "UMessageText.h"
#include "UServiceFailure.h"

#include <QFileDialog>

namespace {

QString QtFilter(const QString &filter)
{
    // The second field is the pattern: "Text|*.txt" becomes "*.txt (*.txt)", as Qt reads patterns
    // from parentheses; a filter without '|' passes unchanged.
    const QString pattern = filter.section('|', 1, 1);
    return pattern.isEmpty() ? filter : pattern + QStringLiteral(" (") + pattern + ')';
}

} // namespace

TDesignFileUi StandardDesignFileUi(QWidget *parent)
{
    TDesignFileUi ui;
    ui.AskSaveName = [parent](const QString &filter) {
        // Qt's own overwrite question is turned off because ConfirmOverwrite puts it separately;
        // cancelling returns an empty name.
        return QFileDialog::getSaveFileName(parent, QString(), QString(), QtFilter(filter), nullptr,
                                            QFileDialog::DontConfirmOverwrite);
    };
    ui.AskOpenName = [parent](const QString &filter) {
        return QFileDialog::getOpenFileName(parent, QString(), QString(), QtFilter(filter));
    };
    ui.ConfirmOverwrite = [](const QString &) {
        return ShowMessageKey(QStringLiteral("MSG0033"), mtWarning, mbYesNo) == mrYes;
    };
    // A case that failed to calculate again through the web service says why.
    ui.ShowMessage = [](const QString &key) {
        if (key == QLatin1String("ERRMSG999"))
            ShowRunFailure(key, mtInformation);
        else
            ShowMessageKey(key, mtInformation, mbOKOnly);
    };
    ui.ShowMessageValues = [](const QString &key, const QStringList &values) {
        QString text = MessageText(key);
        // Placeholders count from 1, so values[0] replaces every %1.
        for (int i = 0; i < values.size(); ++i)
            text.replace(QLatin1Char('%') + QString::number(i + 1), values[i]);
        ShowMessageText(text, mtInformation, mbOKOnly);
    };
    return ui;
}

#include "UCommWidgets.h"
#include "UNumberText.h"
#include "URunGuard.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <map>

int FindGridRow(const QTableWidget *grid, const QString &text)
{
    if (!grid)
        return 0;
    for (int row = 0; row < grid->rowCount(); ++row) {
        const QTableWidgetItem *item = grid->item(row, 0);
        if ((item ? item->text() : QString()) == text)
            return row;
    }
    return 0;
}

QString WrapLabelCaption(const QLabel *label)
{
    if (!label)
        return QString();
    const QString caption = label->text();
    const int width = QFontMetrics(label->font()).horizontalAdvance(QStringLiteral("s"));
    if (width <= 0)
        return caption;
    const double limit = RoundHalfEven(230.0 / width);
    if (caption.size() < limit)
        return caption;
    const int blank = caption.lastIndexOf(' ');
    if (blank < 0)
        return caption;
    return caption.left(blank + 1) + '\n' + caption.mid(blank + 1);
}

int FitTableToTexts(QTableWidget *table)
{
    if (!table)
        return 0;
    QHeaderView *head = table->horizontalHeader();
    int lastShown = -1, lastWidth = 0, columns = 0;
    for (int c = 0; c < table->columnCount(); ++c) {
        if (table->isColumnHidden(c))
            continue;
        // The view's own measure of its cells (public on the base class).
        int width = static_cast<const QAbstractItemView *>(table)->sizeHintForColumn(c);
        if (!head->isHidden())
            width = std::max(width, head->sectionSizeHint(c));
        width = std::max(width, head->minimumSectionSize());
        table->setColumnWidth(c, width);
        columns += width;
        lastShown = c;
        lastWidth = width;
    }
    // The room inside the frame: the head above the rows, the rows' own
    // scroll bar beside them when they do not all fit.
    const int frame = 2 * table->frameWidth();
    int rowsRoom = table->height() - frame - (head->isHidden() ? 0 : head->height());
    if (table->horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOn)
        rowsRoom -= table->horizontalScrollBar()->sizeHint().height();
    const bool bar = table->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOn ||
                     (table->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff &&
                      table->verticalHeader()->length() > rowsRoom);
    const QHeaderView *side = table->verticalHeader();
    const int needed = columns + frame + (side->isHidden() ? 0 : side->width()) +
                       (bar ? table->verticalScrollBar()->sizeHint().width() : 0);
    const int width = std::max(needed, table->width());
    if (table->minimumWidth() == table->maximumWidth())
        table->setFixedWidth(width);
    else
        table->resize(width, table->height());
    if (lastShown >= 0 && width > needed)
        table->setColumnWidth(lastShown, lastWidth + width - needed);
    return width;
}

int LongestWordWidth(const QLabel *label)
{
    if (!label)
        return 0;
    const QFontMetrics fm(label->font());
    int widest = 0;
    for (const QString &word : label->text().split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        widest = std::max(widest, fm.horizontalAdvance(word));
    return widest + 2 * label->margin() + label->contentsMargins().left() + label->contentsMargins().right();
}

namespace {

int ShowMessageBox(const QString &msg, const QString &caption, TMsgDlgType type,
                   TMsgDlgButtons buttons, const QString &buttonCaptions)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return mrCancel;  // no widgets to show it with

    static const struct { TMsgDlgBtn button; QMessageBox::StandardButton standard; const char *name; int result; }
        kinds[] = {
            {mbYes, QMessageBox::Yes, "Yes", mrYes},
            {mbNo, QMessageBox::No, "No", mrNo},
            {mbOK, QMessageBox::Ok, "OK", mrOk},
            {mbCancel, QMessageBox::Cancel, "Cancel", mrCancel},
            {mbAbort, QMessageBox::Abort, "Abort", mrAbort},
            {mbRetry, QMessageBox::Retry, "Retry", mrRetry},
            {mbIgnore, QMessageBox::Ignore, "Ignore", mrIgnore},
            {mbAll, QMessageBox::YesToAll, "All", mrAll},
            {mbNoToAll, QMessageBox::NoToAll, "NoToAll", mrNoToAll},
            {mbYesToAll, QMessageBox::YesToAll, "YesToAll", mrYesToAll},
            {mbHelp, QMessageBox::Help, "Help", mrHelp},
        };
    static const QMessageBox::Icon icons[] = {QMessageBox::Warning, QMessageBox::Critical,
                                              QMessageBox::Information, QMessageBox::Question,
                                              QMessageBox::NoIcon};

    QMessageBox box(QApplication::activeWindow());
    box.setIcon(icons[type >= mtWarning && type <= mtCustom ? type : mtCustom]);
    box.setWindowTitle(caption);
    box.setText(msg);
    std::map<QAbstractButton *, int> results;
    std::map<TMsgDlgBtn, QAbstractButton *> made;
    if (buttons == 0)
        buttons = mbOKOnly;
    for (const auto &k : kinds) {
        if (!(buttons & MsgButton(k.button)))
            continue;
        QAbstractButton *b = nullptr;
        if (k.button == mbAll)
            b = box.addButton(QStringLiteral("All"), QMessageBox::YesRole);
        else
            b = box.addButton(k.standard);
        b->setObjectName(QString::fromLatin1(k.name));
        results[b] = k.result;
        made[k.button] = b;
    }
    // Enter takes OK (or Yes); Escape takes Cancel, else No, else OK.
    for (TMsgDlgBtn d : {mbOK, mbYes, mbYesToAll, mbAll, mbRetry, mbAbort, mbIgnore, mbNo, mbNoToAll, mbCancel}) {
        if (made.count(d)) {
            if (auto *push = qobject_cast<QPushButton *>(made[d]))
                box.setDefaultButton(push);
            break;
        }
    }
    for (TMsgDlgBtn c : {mbCancel, mbNo, mbOK}) {
        if (made.count(c)) {
            box.setEscapeButton(made[c]);
            break;
        }
    }
    if (!buttonCaptions.isEmpty()) {
        const struct { const char *name; int field; } renames[] = {
            {"Yes", 1}, {"No", 2}, {"OK", 3}, {"Cancel", 4}};
        for (QPushButton *b : box.findChildren<QPushButton *>()) {
            for (const auto &r : renames) {
                if (b->objectName() == QLatin1String(r.name)) {
                    const QString text = ListField(buttonCaptions, QStringLiteral(";"), r.field);
                    if (!text.isEmpty())
                        b->setText(text);
                }
            }
        }
    }
    box.exec();
    const auto it = results.find(box.clickedButton());
    return it == results.end() ? mrCancel : it->second;
}

void ShowBusyCursor(bool on)
{
    if (!qobject_cast<QApplication *>(QCoreApplication::instance()))
        return;
    if (on) {
        if (QApplication::overrideCursor())
            QApplication::changeOverrideCursor(Qt::WaitCursor);
        else
            QApplication::setOverrideCursor(Qt::WaitCursor);
        return;
    }
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

std::shared_ptr<void> MakeRunGuard()
{
    return std::make_shared<TRunGuard>();
}

int InstallWidgetUi()
{
    TWidgetUi ui;
    ui.MessageDlg = &ShowMessageBox;
    ui.BusyCursor = &ShowBusyCursor;
    ui.InputGuard = &MakeRunGuard;
    SetWidgetUi(ui);
    return 1;
}

} // namespace

// Linking this library plugs the box, the cursor and the input guard into
// the core (every link keeps this object: see CMakeLists.txt).
extern "C" {
extern const int CrvWidgetUiInstalled;
const int CrvWidgetUiInstalled = InstallWidgetUi();
}

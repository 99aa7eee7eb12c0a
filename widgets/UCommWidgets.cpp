#include "UCommWidgets.h"
#include "UNumberText.h"
#include "URunGuard.h"

#include <QApplication>
#include <QEvent>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QTableWidget>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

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

namespace {

// One column's needs: its widest text on one line, and its widest piece
// that cannot break, both with the cell's text margins.
struct TColumnNeed {
    int Natural = 0;
    int Narrowest = 0;
};

QFont CellFont(const QTableWidget *table, const QTableWidgetItem *item)
{
    const QVariant font = item->data(Qt::FontRole);
    return font.isValid() ? font.value<QFont>() : table->font();
}

// Row heights for the column widths given (a width for each column, shown
// or not); rows without wrapped texts keep the header's default height.
void FitRowHeights(QTableWidget *table, const std::vector<int> &widths, int margin)
{
    QHeaderView *side = table->verticalHeader();
    const int standard = side->defaultSectionSize();
    for (int r = 0; r < table->rowCount(); ++r) {
        if (table->isRowHidden(r))
            continue;
        int height = standard;
        for (int c = 0; c < table->columnCount(); ++c) {
            const QTableWidgetItem *item = table->item(r, c);
            if (table->isColumnHidden(c) || !item || item->text().isEmpty())
                continue;
            const QFontMetrics fm(CellFont(table, item));
            const int room = std::max(1, widths[std::size_t(c)] - margin);
            const int textHeight = fm.boundingRect(QRect(0, 0, room, 100000), Qt::TextWordWrap, item->text()).height();
            height = std::max(height, textHeight + 4);
        }
        if (table->rowHeight(r) != height)
            table->setRowHeight(r, height);
    }
}

}  // namespace

bool FitCodeTableCells(QTableWidget *table)
{
    if (!table || table->columnCount() == 0)
        return true;
    // The delegate's text margins on either side of a cell, the grid line,
    // and a pixel for the fractions the painted text adds to whole-pixel
    // measures (without it a text of exactly the column's width is elided).
    const int margin = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1) + 3;
    std::vector<int> shown;
    std::vector<TColumnNeed> needs;
    for (int c = 0; c < table->columnCount(); ++c) {
        if (table->isColumnHidden(c))
            continue;
        // The head lets no column be narrower than its least section.
        const int least = std::max(margin, table->horizontalHeader()->minimumSectionSize());
        TColumnNeed need{least, least};
        for (int r = 0; r < table->rowCount(); ++r) {
            const QTableWidgetItem *item = table->item(r, c);
            if (!item || item->text().isEmpty())
                continue;
            const QFontMetrics fm(CellFont(table, item));
            const QString &text = item->text();
            int line = 0;
            for (const QString &part : text.split(QLatin1Char('\n')))
                line = std::max(line, fm.horizontalAdvance(part));
            // Wrapped into a room of one pixel, each line is one piece that
            // cannot break: a word, or a part of one up to a soft hyphen.
            const int piece = fm.boundingRect(QRect(0, 0, 1, 100000), Qt::TextWordWrap, text).width();
            need.Natural = std::max(need.Natural, line + margin);
            need.Narrowest = std::max(need.Narrowest, std::min(line, piece) + margin);
        }
        shown.push_back(c);
        needs.push_back(need);
    }
    if (shown.empty())
        return true;
    table->setWordWrap(true);
    // The widths set here share out the room; a stretched last section
    // would take the room back from them.
    table->horizontalHeader()->setStretchLastSection(false);
    const QHeaderView *side = table->verticalHeader();
    const int frame = 2 * table->frameWidth() + (side->isHidden() ? 0 : side->width());
    const QHeaderView *head = table->horizontalHeader();
    const int rowsRoom = table->height() - 2 * table->frameWidth() - (head->isHidden() ? 0 : head->height());
    bool whole = true;
    // Once without the rows' scroll bar and, when the rows then outgrow the
    // table and the bar may show, once more beside it.
    for (int pass = 0; pass < 2; ++pass) {
        const Qt::ScrollBarPolicy policy = table->verticalScrollBarPolicy();
        const bool bar = policy == Qt::ScrollBarAlwaysOn || (pass == 1 && policy == Qt::ScrollBarAsNeeded);
        const int room = table->width() - frame - (bar ? table->verticalScrollBar()->sizeHint().width() : 0);
        int natural = 0, narrowest = 0;
        for (const TColumnNeed &n : needs) {
            natural += n.Natural;
            narrowest += n.Narrowest;
        }
        std::vector<int> widths(needs.size());
        if (natural <= room) {
            for (std::size_t i = 0; i < needs.size(); ++i)
                widths[i] = needs[i].Natural;
            widths.back() += room - natural;
        } else {
            // What each column lacks of its one-line width gets its share
            // of the room left above the narrowest widths.
            const int spare = std::max(0, room - narrowest), lack = natural - narrowest;
            int given = 0;
            for (std::size_t i = 0; i < needs.size(); ++i) {
                const int share = lack > 0 ? int(qint64(spare) * (needs[i].Natural - needs[i].Narrowest) / lack) : 0;
                widths[i] = needs[i].Narrowest + share;
                given += widths[i];
            }
            // The pixels the shares rounded away go to the column lacking most.
            if (given < room) {
                std::size_t most = 0;
                for (std::size_t i = 1; i < needs.size(); ++i)
                    if (needs[i].Natural - widths[i] > needs[most].Natural - widths[most])
                        most = i;
                widths[most] += room - given;
            }
            whole = narrowest <= room;
        }
        std::vector<int> all(std::size_t(table->columnCount()), 0);
        for (std::size_t i = 0; i < shown.size(); ++i) {
            table->setColumnWidth(shown[i], widths[i]);
            all[std::size_t(shown[i])] = widths[i];
        }
        // The rows are measured on the widths set here: a head that has
        // yet to lay out its sections still reports the old ones.
        FitRowHeights(table, all, margin - 1);
        if (pass == 1 || policy != Qt::ScrollBarAsNeeded || side->length() <= rowsRoom)
            break;
    }
    return whole;
}

namespace {

// Fits the table it watches again whenever its texts or its size change.
// New texts are fitted once the event loop runs, so that filling a table
// fits it once; a table being destroyed, which clears its model on the way,
// takes its keeper and the fit still due with it.
class TCellKeeper : public QObject
{
public:
    explicit TCellKeeper(QTableWidget *table) : QObject(table), m_table(table)
    {
        QAbstractItemModel *model = table->model();
        const auto later = [this] { RefitLater(); };
        connect(model, &QAbstractItemModel::dataChanged, this, later);
        connect(model, &QAbstractItemModel::rowsInserted, this, later);
        connect(model, &QAbstractItemModel::rowsRemoved, this, later);
        connect(model, &QAbstractItemModel::columnsInserted, this, later);
        connect(model, &QAbstractItemModel::modelReset, this, later);
        table->installEventFilter(this);
        Refit();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_table && (event->type() == QEvent::Resize || event->type() == QEvent::FontChange ||
                                   event->type() == QEvent::Show))
            Refit();
        return QObject::eventFilter(watched, event);
    }

private:
    void RefitLater()
    {
        if (m_due)
            return;
        m_due = true;
        QMetaObject::invokeMethod(this, [this] { Refit(); }, Qt::QueuedConnection);
    }

    void Refit()
    {
        m_due = false;
        // Setting widths and heights changes no text or size; the guard
        // keeps a change made while fitting from starting another fit.
        if (m_fitting)
            return;
        m_fitting = true;
        FitCodeTableCells(m_table);
        m_fitting = false;
    }

    QTableWidget *m_table;
    bool m_fitting = false;
    bool m_due = false;
};

}  // namespace

void KeepCodeTableCellsWhole(QTableWidget *table)
{
    static const char kept[] = "crvCellsKeptWhole";
    if (!table || table->property(kept).toBool())
        return;
    table->setProperty(kept, true);
    new TCellKeeper(table);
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

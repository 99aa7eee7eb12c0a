/*
 * Edits a catalogue row through a copy of it. Open makes the copy and loads its values, and must
 * succeed before the dialog is shown; FormShow then fills the description page and the grid. One
 * line edit floats over the value cell of the current row, and what is typed goes from it to the
 * grid, then in save to m_value and the database. m_newId holds the copy's id, and m_done says
 * that its fate is settled: while m_done is false, done or the destructor deletes the copy.
 */
#include "UFrmCharacterChange.h"
#include "UComponentUnit.h"
#include "UDMComm.h"
#include "UGolbalCtrl.h"
#include "UMessageText.h"
#include "UNumberText.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStackedWidget>
#include <QTableWidget>

#include <exception>

namespace {

// As hexadecimal the number is 0xC8D0D4 with red in the lowest byte, so the bytes are reversed for
// QColor. It marks the heading row and an editor whose row is locked.
const QColor kGrey(0xD4, 0xD0, 0xC8);   // 13160660 as blue, green, red

// Without GolbalCtrl the level is 0, which counts as the lowest: Delete is shown, the descriptions
// are filled and OK asks its question. Levels above 1 drop the first two, and from 3 on OK saves
// without asking.
int debugLevel() { return GolbalCtrl ? GolbalCtrl->DebugLevel : 0; }

// Gives an empty text when the language object is not there, so a description field stays blank
// instead of failing.
QString catalogText(const QString &table, const QString &key, const QString &field)
{
    return GolbalCtrl && GolbalCtrl->XMLLan ? GolbalCtrl->XMLLan->GetCatalogText(table, key, field) : QString();
}

// Turns a column into display text. NULL becomes empty, so two columns can be joined without a
// check: type "R" with size "1/4" shows as "R1/4", and with a NULL size as "R".
QString sourceText(const QSqlRecord &rec, const char *column)
{
    const QVariant v = rec.value(QLatin1String(column));
    if (v.isNull())
        return QString();
    // Doubles go through FloatToStr, not through QVariant's own conversion, which would ignore the
    // program's number format.
    if (v.typeId() == QMetaType::Double)
        return FloatToStr(v.toDouble());
    return v.toString().trimmed();
}

} // namespace

// Builds the widgets and connections but fills in no data, because the table is not known until
// Open. Captions stay empty here too; FormShow has the texts applied.
TFrmCharacterChange::TFrmCharacterChange(QWidget *parent) : TFrmShell(parent)
{
    setObjectName(QStringLiteral("FrmCharacterChange"));
    // Fits a 1400x900 screen at 150 % (933x600); the table scrolls.
    resize(560, 580);
    labTitle = makeTitleLabel("labTitle", QString(), 460);

    Notebook1 = new QStackedWidget(panClient);
    Notebook1->setObjectName(QStringLiteral("Notebook1"));
    // The order of the page calls below sets the page indexes, M_Cylinder 0 up to M_Tube 4.
    // FormShow picks the page by the number in TextGroup, so a page moved or inserted here must
    // keep in step with it.
    Notebook1->setGeometry(8, 8, 532, 118);
    // One page per table, its fields read-only, each with its caption label.
    auto page = [this](const char *name, std::initializer_list<QLineEdit **> fields,
                       std::initializer_list<const char *> names) {
        auto *p = new QFrame(Notebook1);
        p->setObjectName(QLatin1String(name));
        auto *grid = new QGridLayout(p);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setVerticalSpacing(2);
        // Serves as the grid row and, after the loop, as the first row below the fields.
        int i = 0;
        auto nameIt = names.begin();
        // Each entry is the address of a member pointer, so the loop can store the new edit in the
        // member. The names are walked in parallel without a check, so both lists need the same
        // length and order.
        for (QLineEdit **field : fields) {
            auto *label = new QLabel(p);
            label->setObjectName(QStringLiteral("lab") + QLatin1String(*nameIt));
            *field = new QLineEdit(p);
            (*field)->setObjectName(QLatin1String(*nameIt));
            (*field)->setReadOnly(true);
            grid->addWidget(label, i, 0);
            grid->addWidget(*field, i, 1);
            ++i;
            ++nameIt;
        }
        grid->setColumnStretch(1, 1);
        // The empty row after the last field takes the spare height, which keeps the fields
        // together at the top. With five fields that is row 5, with one field row 1.
        grid->setRowStretch(i, 1);
        Notebook1->addWidget(p);
    };
    page("M_Cylinder", {&Edt_ID_CIRCUIT, &Edt_SINGLE_DOUBLE, &Edt_IS_DUAL, &Edt_AIRCUSHION, &Edt_SIZE},
         {"Edt_ID_CIRCUIT", "Edt_SINGLE_DOUBLE", "Edt_IS_DUAL", "Edt_AIRCUSHION", "Edt_SIZE"});
    page("M_Valve", {&Edt_CLASS_VALVE, &Edt_TYPE_SW, &Edt_TYPE_DIAMETER_P, &Edt_TYPE_DIAMETER_A, &Edt_TYPE_DIAMETER_EA},
         {"Edt_CLASS_VALVE", "Edt_TYPE_SW", "Edt_TYPE_DIAMETER_P", "Edt_TYPE_DIAMETER_A", "Edt_TYPE_DIAMETER_EA"});
    page("M_Sil", {&edtSil}, {"edtSil"});
    page("M_Specon", {&edtClass, &edtType, &edtIn, &edtOut, &edtExh},
         {"edtClass", "edtType", "edtIn", "edtOut", "edtExh"});
    page("M_Tube", {&edtTube}, {"edtTube"});

    SgPropertiesDetail = new QTableWidget(1, 4, panClient);
    SgPropertiesDetail->setObjectName(QStringLiteral("SgPropertiesDetail"));
    SgPropertiesDetail->setGeometry(8, 132, 532, 330);
    SgPropertiesDetail->horizontalHeader()->hide();
    SgPropertiesDetail->verticalHeader()->hide();
    SgPropertiesDetail->verticalHeader()->setDefaultSectionSize(20);
    // The table's own cell editing is off because EtValueInput does the editing; otherwise a
    // double click would open a second editor over the same cell.
    SgPropertiesDetail->setEditTriggers(QAbstractItemView::NoEditTriggers);
    SgPropertiesDetail->setSelectionMode(QAbstractItemView::SingleSelection);
    SgPropertiesDetail->setSelectionBehavior(QAbstractItemView::SelectRows);
    SgPropertiesDetail->setColumnWidth(0, 250);
    SgPropertiesDetail->setColumnWidth(1, 90);
    SgPropertiesDetail->setColumnWidth(2, 170);
    SgPropertiesDetail->setColumnHidden(3, true);   // the read-only marks

    // A child of the viewport, so that the rectangles of visualItemRect can be used as its
    // geometry without conversion.
    EtValueInput = new QLineEdit(SgPropertiesDetail->viewport());
    EtValueInput->setObjectName(QStringLiteral("EtValueInput"));
    EtValueInput->setFrame(false);
    EtValueInput->hide();
    EtValueInput->installEventFilter(this);

    auto button = [this](const char *name, int x) {
        auto *b = new QPushButton(panClient);
        b->setObjectName(QLatin1String(name));
        // In a dialog an auto-default button is pressed by Enter, which is also the key that ends
        // the input of a value.
        b->setAutoDefault(false);
        b->setGeometry(x, 474, 100, 28);
        return b;
    };
    Button1 = button("Button1", 8);
    Button2 = button("Button2", 116);
    BtnOK = button("BtnOK", 332);
    BtnCancel = button("BtnCancel", 440);

    connect(BtnOK, &QPushButton::clicked, this, &TFrmCharacterChange::BtnOKClick);
    connect(BtnCancel, &QPushButton::clicked, this, &TFrmCharacterChange::BtnCancelClick);
    connect(Button1, &QPushButton::clicked, this, &TFrmCharacterChange::Button1Click);
    connect(Button2, &QPushButton::clicked, this, &TFrmCharacterChange::Button2Click);
    // The column is ignored: whichever cell of a row is chosen, the editor goes to the value
    // column.
    connect(SgPropertiesDetail, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { SgPropertiesDetailSelectCell(row); });
    // The editor is placed by hand and not by the table, so it has to be moved or hidden again
    // after each scroll step.
    connect(SgPropertiesDetail->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] { placeEdit(); });
    connect(EtValueInput, &QLineEdit::editingFinished, this, &TFrmCharacterChange::EtValueInputExit);
}

// Cuts the signals first and then deletes a copy still pending. m_closing shows that done has
// already deleted it, so the row is not deleted twice.
TFrmCharacterChange::~TFrmCharacterChange()
{
    // The editor loses its focus while the children go: no handler may run
    // on the dialog then.
    EtValueInput->disconnect(this);
    SgPropertiesDetail->disconnect(this);
    SgPropertiesDetail->verticalScrollBar()->disconnect(this);
    // A dialog freed without being closed keeps no unconfirmed copy either.
    if (!m_done && m_newId > 0 && !m_closing)
        TCharacterValues::DeleteRow(database(), m_table, m_newId);
}

// Gives a default-constructed, invalid QSqlDatabase when there is no gateway or data module. It is
// looked up on each call and not kept as a member.
QSqlDatabase TFrmCharacterChange::database() const
{
    TDMComm *dm = GolbalCtrl && GolbalCtrl->Gateway ? GolbalCtrl->Gateway->DataModule() : nullptr;
    return dm ? dm->ADOConnection() : QSqlDatabase();
}

// Prepares the dialog for one row and returns false when the table is unknown or the copy fails.
// m_newId is set to 0 before the first return, so after a failure nothing is left for done or the
// destructor to delete.
bool TFrmCharacterChange::Open(int rowId, const QString &tableName)
{
    m_table = TCharacterValues::CanonicalTable(tableName);
    m_sourceId = rowId;
    m_newId = 0;
    m_value = TCharacterValue();
    if (m_table.isEmpty() || !GolbalCtrl)
        return false;
    try {
        m_newId = GolbalCtrl->CopyCatalogueRow(m_table, rowId);
    } catch (const std::exception &) {
        m_newId = 0;
        ShowMessageKey(QStringLiteral("ERRMSG999"), mtError, mbOKOnly);
        return false;
    }
    // Loads from the copy and not from the source row, so later edits and Save concern the copy
    // alone. Table and Id are set after Load, so that they name the copy whatever Load leaves in
    // them.
    TCharacterValues::Load(database(), m_table, m_newId, debugLevel(), m_value);
    m_value.Table = m_table;
    m_value.Id = m_newId;
    return true;
}

// The grid and texts are filled before the base class handles the event.
void TFrmCharacterChange::showEvent(QShowEvent *event)
{
    FormShow();
    TFrmShell::showEvent(event);
}

// Runs at each show, so it has to stand being repeated: cells are created just where missing, and
// the rest is overwritten.
void TFrmCharacterChange::FormShow()
{
    const QString group = TCharacterValues::TextGroup(m_table);
    Button2->setVisible(debugLevel() <= 1);
    const int rows = TCharacterValues::RowCount(m_table);
    // Grid row 0 carries the headings, so five value rows need six grid rows and m_value.Rows[0]
    // stands in grid row 1. The same shift by one is found in fillRows and save.
    SgPropertiesDetail->setRowCount(rows + 1);
    for (int r = 0; r <= rows; ++r)
        for (int c = 0; c < 4; ++c)
            if (!SgPropertiesDetail->item(r, c))
                SgPropertiesDetail->setItem(r, c, new QTableWidgetItem);
    for (int c = 0; c < 4; ++c) {
        QTableWidgetItem *h = SgPropertiesDetail->item(0, c);
        // Enabled without the selectable flag, so the heading row cannot be selected like a value
        // row.
        h->setFlags(Qt::ItemIsEnabled);
        QFont f = h->font();
        f.setBold(true);
        h->setFont(f);
        h->setBackground(kGrey);
    }
    if (GolbalCtrl && GolbalCtrl->XMLLan) {
        GolbalCtrl->XMLLan->ApplyFormTexts(this, PopupMenu1, HintHandler());
        GolbalCtrl->XMLLan->FillGridTexts(QStringLiteral("FrmCharacterChange"), group, SgPropertiesDetail,
                                          QStringLiteral("SgPropertiesDetail"));
    }
    // toInt gives 0 for a text that is no number, and max lifts a negative number to 0, so such a
    // group shows the first page.
    Notebook1->setCurrentIndex(std::max(0, group.toInt()));
    fillDescriptions();
    fillRows();
    if (rows > 0) {
        SgPropertiesDetail->setCurrentCell(1, 2);
        // currentCellChanged is not sent when row 1 is already current, as on a second show, so
        // the editor is loaded by a direct call as well.
        SgPropertiesDetailSelectCell(1);
    }
}

// Shows what kind of part the row is, from the record read at loading; editing the grid does not
// change these fields. Coded columns are looked up in the catalogue texts, while port columns are
// joined as type plus size.
void TFrmCharacterChange::fillDescriptions()
{
    if (debugLevel() > 1 || m_value.Source.isEmpty())
        return;
    const QSqlRecord &rec = m_value.Source;
    if (m_table == QLatin1String("M_Cylinder")) {
        const QString t = QStringLiteral("M_CYLINDER");
        for (auto [edit, column] : {std::pair{Edt_ID_CIRCUIT, "ID_CIRCUIT"}, std::pair{Edt_SINGLE_DOUBLE, "SINGLE_DOUBLE"},
                                    std::pair{Edt_IS_DUAL, "IS_DUAL"}, std::pair{Edt_AIRCUSHION, "AIRCUSHION"}})
            edit->setText(catalogText(t, sourceText(rec, column), QLatin1String(column)));
        Edt_SIZE->setText(sourceText(rec, "TYPE_HEADPORT") + sourceText(rec, "SIZE_HEADPORT_C"));
    } else if (m_table == QLatin1String("M_Valve")) {
        const QString t = QStringLiteral("M_Valve");
        Edt_CLASS_VALVE->setText(catalogText(t, sourceText(rec, "CLASS_VALVE"), QStringLiteral("CLASS_VALVE")));
        Edt_TYPE_SW->setText(catalogText(t, sourceText(rec, "TYPE_SW"), QStringLiteral("TYPE_SW")));
        Edt_TYPE_DIAMETER_P->setText(sourceText(rec, "TYPE_DIAMETER_P") + sourceText(rec, "DIAMETER_P_C"));
        Edt_TYPE_DIAMETER_A->setText(sourceText(rec, "TYPE_DIAMETER_A") + sourceText(rec, "DIAMETER_A_C"));
        Edt_TYPE_DIAMETER_EA->setText(sourceText(rec, "TYPE_DIAMETER_EA") + sourceText(rec, "DIAMETER_EA_C"));
    } else if (m_table == QLatin1String("M_Sil")) {
        edtSil->setText(sourceText(rec, "TYPE_DIAMETER") + sourceText(rec, "DIAMETER_C"));
    } else if (m_table == QLatin1String("M_Specon")) {
        const QString t = QStringLiteral("M_Specon");
        edtClass->setText(catalogText(t, sourceText(rec, "CLASS_DB"), QStringLiteral("CLASS_DB")));
        // The control type is shown for class 1 alone; for other classes the field is emptied.
        edtType->setText(m_value.ClassDb == 1
                             ? catalogText(t, sourceText(rec, "TYPE_CONTROL"), QStringLiteral("TYPE_CONTROL"))
                             : QString());
        edtExh->setText(sourceText(rec, "TYPE_DIAMETER_EXH") + sourceText(rec, "DIAMETER_EXH_C"));
        edtIn->setText(sourceText(rec, "TYPE_DIAMETER_IN") + sourceText(rec, "DIAMETER_IN_C"));
        edtOut->setText(sourceText(rec, "TYPE_DIAMETER_OUT") + sourceText(rec, "DIAMETER_OUT_C"));
    } else if (m_table == QLatin1String("M_Tube")) {
        edtTube->setText(catalogText(QStringLiteral("M_Tube"), sourceText(rec, "CLASS_ID"), QStringLiteral("CLASS_ID")));
    }
}

// Writes the value and mark columns; the texts in the first two columns come from FillGridTexts.
// The second loop condition keeps item from being asked for a row the grid does not have. Mark "1"
// turns the three visible cells grey.
void TFrmCharacterChange::fillRows()
{
    for (int i = 0; i < m_value.Rows.size() && i + 1 < SgPropertiesDetail->rowCount(); ++i) {
        const TCharacterRow &row = m_value.Rows[i];
        SgPropertiesDetail->item(i + 1, 2)->setText(row.Value);
        SgPropertiesDetail->item(i + 1, 3)->setText(row.Mark);
        const QColor colour = row.Mark == QLatin1String("1") ? Qt::gray : Qt::black;
        for (int c = 0; c < 3; ++c)
            SgPropertiesDetail->item(i + 1, c)->setForeground(colour);
    }
}

// Loads the editor from the given row. That row must be the current one, since placeEdit and
// EtValueInputExit go by currentRow.
void TFrmCharacterChange::SgPropertiesDetailSelectCell(int row)
{
    // Covers the heading row 0 and also -1, which Qt reports when no cell is current.
    if (row < 1) {
        EtValueInput->hide();
        return;
    }
    // Row 1 holds the name and takes free text; filterKey limits the other rows to numbers.
    m_notNameRow = row != 1;
    QTableWidgetItem *mark = SgPropertiesDetail->item(row, 3);
    const bool editable = TCharacterValues::IsEditableMark(mark ? mark->text() : QString());
    QTableWidgetItem *value = SgPropertiesDetail->item(row, 2);
    EtValueInput->setText(value ? value->text() : QString());
    // The enabled state does more than block typing: EtValueInputExit reads it to decide whether
    // the text may go back to the grid.
    EtValueInput->setEnabled(editable);
    QPalette pal = EtValueInput->palette();
    pal.setColor(QPalette::Base, editable ? palette().color(QPalette::Base) : kGrey);
    EtValueInput->setPalette(pal);
    placeEdit();
    if (editable && EtValueInput->isVisible()) {
        EtValueInput->setFocus();
        EtValueInput->selectAll();
    }
}

// Lays the editor over the value cell of the current row, or hides it when that cell is scrolled
// out of view. Hiding does not change the grid or the current row, so scrolling back shows the
// editor again.
void TFrmCharacterChange::placeEdit()
{
    const int row = SgPropertiesDetail->currentRow();
    QTableWidgetItem *cell = row >= 1 ? SgPropertiesDetail->item(row, 2) : nullptr;
    const QRect r = cell ? SgPropertiesDetail->visualItemRect(cell) : QRect();
    if (!cell || !SgPropertiesDetail->viewport()->rect().intersects(r) || r.isEmpty()) {
        EtValueInput->hide();
        return;
    }
    // One pixel is left free at the left and top, so the editor does not cover the cell's edge
    // there.
    EtValueInput->setGeometry(r.adjusted(1, 1, 0, 0));
    EtValueInput->show();
}

// Copies the editor's text to the current row, so it must run while the edited row is still
// current. Locked rows are skipped. Nothing is checked or stored in the database until save.
void TFrmCharacterChange::EtValueInputExit()
{
    const int row = SgPropertiesDetail->currentRow();
    if (row >= 1 && EtValueInput->isEnabled())
        SgPropertiesDetail->item(row, 2)->setText(EtValueInput->text());
}

// Returns true when the key is to be swallowed. In number rows digits pass, and the decimal
// separator passes once: with "1" in the field it is accepted, with "1.5" (where the point is the
// separator) it is refused. A minus sign or a letter is refused.
bool TFrmCharacterChange::filterKey(QKeyEvent *event)
{
    // Any key press disables Delete for the rest of the dialog.
    Button2->setEnabled(false);
    if (!m_notNameRow)
        return false;
    const int key = event->key();
    if (key == Qt::Key_Backspace || key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape
        || key == Qt::Key_Delete || key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_Up
        || key == Qt::Key_Down || key == Qt::Key_Tab || key == Qt::Key_Home || key == Qt::Key_End)
        return false;
    const QString text = event->text();
    // Keys that give no single character, such as function keys, end here; the editing keys were
    // let through above.
    if (text.size() != 1)
        return true;
    const QChar c = text.at(0);
    if (c.isDigit())
        return false;
    const QChar sep = DecimalSeparator();
    if (c == sep)
        return EtValueInput->text().contains(sep);
    return true;
}

bool TFrmCharacterChange::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == EtValueInput && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        // The filter comes first, as it also disables Delete, even for a key that is then refused.
        if (filterKey(key))
            return true;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            EtValueInputExit();
            return true;   // Enter takes the value, it does not press a button
        }
        return false;
    }
    return TFrmShell::eventFilter(watched, event);
}

// Returns true once the values are in the copy's row. Otherwise a message is shown and the dialog
// stays open for correction, with m_done unchanged.
bool TFrmCharacterChange::save()
{
    // A value still being typed has not reached the grid yet, and the loop below reads from the
    // grid.
    EtValueInputExit();
    for (int i = 0; i < m_value.Rows.size() && i + 1 < SgPropertiesDetail->rowCount(); ++i)
        m_value.Rows[i].Value = SgPropertiesDetail->item(i + 1, 2)->text();
    switch (TCharacterValues::Save(database(), m_value)) {
    case csSaved:
        return true;
    case csBlankValue:
        ShowMessageKey(QStringLiteral("ERRMSG715"), mtConfirmation, mbOKOnly);
        return false;
    case csDuplicateName:
        ShowMessageKey(QStringLiteral("ERRMSG713"), mtInformation, mbOKOnly);
        return false;
    case csFailed:
    default:
        ShowMessageKey(QStringLiteral("ERRMSG999"), mtError, mbOKOnly);
        return false;
    }
}

// Saves and keeps the copy. The question decides just whether the flag is set as well: No still
// closes with the copy kept, and so does a failure to set the flag, because the values are already
// stored by then.
void TFrmCharacterChange::BtnOKClick()
{
    if (!save())
        return;
    try {
        if (debugLevel() < 3
            && ShowMessageKey(QStringLiteral("ERRMSG714"), mtConfirmation, mbYesNo) == mrYes)
            GolbalCtrl->SetDelFlag(m_table, m_newId, 1);
    } catch (const std::exception &) {
        ShowMessageKey(QStringLiteral("ERRMSG999"), mtError, mbOKOnly);
    }
    m_done = true;
    close();
}

// Differs from OK in that the flag is required here. Cancel or a failed SetDelFlag leaves the
// dialog open with m_done false, so the copy, though already saved, is still deleted if the user
// then closes the dialog.
void TFrmCharacterChange::Button1Click()
{
    if (!save())
        return;
    if (ShowMessageKey(QStringLiteral("ERRMSG711"), mtConfirmation, mbOKCancel) == mrCancel)
        return;
    try {
        GolbalCtrl->SetDelFlag(m_table, m_newId, 1);
    } catch (const std::exception &) {
        ShowMessageKey(QStringLiteral("ERRMSG999"), mtError, mbOKOnly);
        return;
    }
    m_done = true;
    close();
}

// Deletes the source row along with the copy. m_done is set afterwards so that done does not try
// to delete the copy again.
void TFrmCharacterChange::Button2Click()
{
    if (ShowMessageKey(QStringLiteral("ERRMSG712"), mtConfirmation, mbOKCancel) == mrCancel)
        return;
    const QSqlDatabase db = database();
    TCharacterValues::DeleteRow(db, m_table, m_newId);
    TCharacterValues::DeleteRow(db, m_table, m_sourceId);
    m_done = true;
    close();
}

// Leaves m_done false, which is what makes the copy disappear on closing.
void TFrmCharacterChange::BtnCancelClick()
{
    close();
}

void TFrmCharacterChange::done(int result)
{
    // An unconfirmed copy goes with the dialog.
    if (!m_done && m_newId > 0 && !m_closing) {
        // Set before the deletion, so that neither a second call of done nor the destructor
        // deletes the row again.
        m_closing = true;
        TCharacterValues::DeleteRow(database(), m_table, m_newId);
    }
    TFrmShell::done(result);
}

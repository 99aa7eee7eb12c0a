/*
 * Runs a modal dialog that fills up to three grids from caller-supplied SQL and writes the picked
 * rows back into Slots. Execute shows the window, showEvent passes the first show to FormShow, and
 * loadSlots then queries the slots in order through the shared GolbalCtrl. A slot number indexes
 * Slots, m_data, m_models and m_grids alike, and grid row n stands for record n of the slot's
 * dataset. OK relies on that match to find the record again, while Cancel leaves Slots as the
 * caller set them.
 */
#include "UOtherModel_Ver2.h"

#include "UGolbalCtrl.h"
#include "UXMLLan.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QStandardItemModel>
#include <QTableView>

#include <exception>

namespace {

// The grids show the model name of each candidate.
QTableView *makeGrid(QWidget *parent, const char *name, QStandardItemModel *&model)
{
    auto *view = new QTableView(parent);
    view->setObjectName(QLatin1String(name));
    // The view is the model's parent, so the model is deleted with its grid.
    model = new QStandardItemModel(0, 1, view);
    view->setModel(model);
    // Standard items are editable by default; typing here would change the shown name but not the
    // dataset that OK reads.
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->verticalHeader()->hide();
    view->verticalHeader()->setDefaultSectionSize(20);
    view->horizontalHeader()->setStretchLastSection(true);
    return view;
}

} // namespace

TFrmOtherModel_Ver2::TFrmOtherModel_Ver2(QWidget *parent) : TFrmShell(parent)
{
    setObjectName(QStringLiteral("FrmOtherModel_Ver2"));
    resize(460, 420);

    labTitle = makeTitleLabel("labTitle", QString(), 330);
    Label1 = new QLabel(panClient);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label2 = new QLabel(panClient);
    Label2->setObjectName(QStringLiteral("Label2"));
    dbSelectCyl = makeGrid(panClient, "dbSelectCyl", m_models[0]);
    DBGrid1 = makeGrid(panClient, "DBGrid1", m_models[1]);
    DBGrid2 = makeGrid(panClient, "DBGrid2", m_models[2]);
    // Both lists must keep the order of m_models, because one slot number indexes all three
    // arrays.
    m_grids = {dbSelectCyl, DBGrid1, DBGrid2};
    m_data = {&QOtherModel1ClientDS, &QOtherModel2ClientDS, &QOtherModel3ClientDS};
    btnOk = new QPushButton(panClient);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    // QDialog makes its push buttons auto-default, so without this Enter could press one of them.
    btnOk->setAutoDefault(false);
    btnCancel = new QPushButton(panClient);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);
    connect(btnOk, &QPushButton::clicked, this, &TFrmOtherModel_Ver2::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TFrmOtherModel_Ver2::btnCancelClick);

    auto *grid = new QGridLayout(panClient);
    grid->setContentsMargins(12, 8, 12, 8);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(dbSelectCyl, 1, 0, 1, 2);
    grid->addWidget(Label2, 2, 0);
    grid->addWidget(DBGrid1, 3, 0);
    grid->addWidget(DBGrid2, 3, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    grid->addLayout(buttons, 4, 0, 1, 2);

    if (GolbalCtrl) {
        if (GolbalCtrl->XMLLan)
            GolbalCtrl->XMLLan->ApplyFormTexts(this, PopupMenu1, HintHandler());
        GolbalCtrl->ClearHelpContext();
    }
}

TFrmOtherModel_Ver2::~TFrmOtherModel_Ver2() = default;

bool TFrmOtherModel_Ver2::Execute()
{
    exec();
    return Accepted;
}

void TFrmOtherModel_Ver2::showEvent(QShowEvent *event)
{
    TFrmShell::showEvent(event);
    // Spontaneous show events come from the window system, such as on restoring a minimised
    // window. Reloading then would throw away the user's pick.
    if (!event->spontaneous())
        FormShow();
}

void TFrmOtherModel_Ver2::FormShow()
{
    // Reset at the show, so that closing without OK makes Execute answer false even after an
    // earlier accepted run.
    Accepted = false;
    loadSlots();
}

// Dataset and grid are emptied together to keep rows and records matched.
void TFrmOtherModel_Ver2::clearSlot(int slot)
{
    m_data[size_t(slot)]->Clear();
    m_models[size_t(slot)]->setRowCount(0);
}

void TFrmOtherModel_Ver2::loadSlots()
{
    // All three are cleared before the first query, so a slot that is skipped or not reached shows
    // nothing from an earlier run.
    for (int slot = 0; slot < 3; ++slot)
        clearSlot(slot);
    try {
        for (int slot = 0; slot < 3; ++slot) {
            if (Slots[size_t(slot)].Sql.isEmpty())
                continue;
            // A list that cannot be read ends the loading; the last one only
            // stays empty.
            if (!loadSlot(slot))
                break;
        }
    } catch (const std::exception &) {
        // Loading stops; what was shown stays.
    }
}

bool TFrmOtherModel_Ver2::loadSlot(int slot)
{
    const TModelSlot &s = Slots[size_t(slot)];
    if (!GolbalCtrl || !GolbalCtrl->OpenQuery(s.Sql))
        return false;
    TClientDataSet &ds = *m_data[size_t(slot)];
    // Taken into the slot's own dataset at once, since the next slot's query goes through the same
    // QueryDataSet.
    ds.SetData(GolbalCtrl->QueryDataSet->Data());
    QStandardItemModel *model = m_models[size_t(slot)];
    model->setRowCount(ds.RecordCount());
    int row = 0;
    for (ds.First(); !ds.Eof(); ds.Next(), ++row) {
        auto *item = new QStandardItem(ds.FieldByName(QStringLiteral("M_NAME")).AsString());
        model->setItem(row, 0, item);
    }
    // The current model is the selected row. When it is not among the
    // candidates no row is selected, and OK keeps it unless a row is picked.
    QTableView *view = m_grids[size_t(slot)];
    view->clearSelection();
    // RecNo counts from 1 and grid rows from 0: a match in the third record selects row 2.
    if (ds.Locate(QStringLiteral("ID"), s.ID))
        view->selectRow(ds.RecNo() - 1);
    return true;
}

void TFrmOtherModel_Ver2::btnOkClick()
{
    Accepted = true;
    for (int slot = 0; slot < 3; ++slot) {
        TClientDataSet &ds = *m_data[size_t(slot)];
        const QModelIndexList picked = m_grids[size_t(slot)]->selectionModel()->selectedRows();
        // A slot without a list or a pick keeps the ID and Name it came with.
        if (!ds.Active() || ds.IsEmpty() || picked.isEmpty())
            continue;
        const QModelIndex current = picked.first();
        try {
            // Walks to the record by position: for row 2, First and two Next calls reach the third
            // record.
            ds.First();
            for (int i = 0; i < current.row() && !ds.Eof(); ++i)
                ds.Next();
            Slots[size_t(slot)].ID = ds.FieldByName(QStringLiteral("ID")).AsInteger();
            Slots[size_t(slot)].Name = ds.FieldByName(QStringLiteral("M_NAME")).AsString();
        } catch (const std::exception &) {
            // A list without these columns reports nothing.
        }
    }
    accept();
}

void TFrmOtherModel_Ver2::btnCancelClick()
{
    reject();
}

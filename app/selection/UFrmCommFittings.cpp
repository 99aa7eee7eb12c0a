/*
 * Lets the user pick one catalogue model from a list held in memory. The caller sets the input
 * fields, calls LoadModelList, which runs a single query, and then shows the dialog. FormShow
 * fills the series, the connection types and the models in that order, since each step reads the
 * selection made in the one before. A later change of series or type only filters ModelList again;
 * the list is queried anew after the characteristic editor has changed the catalogue.
 * ReadChosenModel copies the details of the selected row into the fields the caller reads along
 * with Accepted.
 */
#include "UFrmCommFittings.h"
#include "UFrmCharacterChange.h"
#include "UGolbalCtrl.h"
#include "UPickerWidgets.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

#include <algorithm>
#include <exception>

// A QPointer turns null by itself when the widget is destroyed, so the visibility test in FormShow
// cannot reach a screen that is gone.
QPointer<QWidget> ManifoldScreen;

TFrmCommFittings::TFrmCommFittings(QWidget *parent) : TFrmShell(parent)
{
    setObjectName(QStringLiteral("FrmCommFittings"));
    resize(560, 420);
    labTitle = makeTitleLabel("labTitle", QString(), 420);

    Labbtn1 = MakePickerLabel(panClient, "Labbtn1");
    Labbtn2 = MakePickerLabel(panClient, "Labbtn2");
    // Hidden for good: Labbtn2 only carries a caption, which FormShow copies to Button1 when
    // PickerEditorButtonUsesLabbtn2 asks for it.
    Labbtn1->hide();
    Labbtn2->hide();
    Label1 = MakePickerLabel(panClient, "Label1");
    Label2 = MakePickerLabel(panClient, "Label2");
    labModelNoTitle = MakePickerLabel(panClient, "labModelNoTitle");
    shaModelNo1 = MakePickerSeparator(panClient, "shaModelNo1");
    sgSeries = MakePickerGrid(panClient, "sgSeries");
    sgModelNo = MakePickerGrid(panClient, "sgModelNo");

    panSolJoinStyle = new QFrame(panClient);
    panSolJoinStyle->setObjectName(QStringLiteral("panSolJoinStyle"));
    gbSolJoinStyle = new QGroupBox(panSolJoinStyle);
    gbSolJoinStyle->setObjectName(QStringLiteral("gbSolJoinStyle"));
    cboSolJoinStyle = new QComboBox(gbSolJoinStyle);
    cboSolJoinStyle->setObjectName(QStringLiteral("cboSolJoinStyle"));
    auto *l = new QHBoxLayout(gbSolJoinStyle);
    l->setContentsMargins(6, 2, 6, 4);
    l->addWidget(cboSolJoinStyle);

    Button1 = MakePickerButton(panClient, "Button1");
    btnOk = MakePickerButton(panClient, "btnOk");
    btnOk->setDefault(true);
    btnCancel = MakePickerButton(panClient, "btnCancel");

    // The buttons are placed from the right edge: client is 560 - 12 = 548, so OK starts at 354
    // and ends at 444, and Cancel runs from 450 to 540. The 96 is one button width plus a gap of
    // 6.
    const int client = width() - 12;
    Label1->setGeometry(8, 2, 190, 30);
    sgSeries->setGeometry(8, 34, 190, 240);
    sgModelNo->setGeometry(206, 34, 331, 240);
    panSolJoinStyle->setGeometry(8, 282, 250, 50);
    gbSolJoinStyle->setGeometry(0, 0, 240, 48);
    Button1->setGeometry(8, 336, 150, 26);
    btnOk->setGeometry(client - 8 - 90 - 96, 336, 90, 26);
    btnCancel->setGeometry(client - 8 - 90, 336, 90, 26);

    if (GolbalCtrl) {
        if (GolbalCtrl->XMLLan)
            GolbalCtrl->XMLLan->ApplyFormTexts(this, PopupMenu1, HintHandler());
        GolbalCtrl->ClearHelpContext();
    }

    // Connected last, so nothing done while building the dialog can run a slot. The signal also
    // reports the column and the former cell; only the new row is passed on.
    connect(sgSeries, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { sgSeriesSelectCell(row); });
    connect(sgModelNo, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { sgModelNoSelectCell(row); });
    connect(cboSolJoinStyle, &QComboBox::currentIndexChanged, this, &TFrmCommFittings::cboSolJoinStyleChange);
    connect(btnOk, &QPushButton::clicked, this, &TFrmCommFittings::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TFrmCommFittings::btnCancelClick);
    connect(Button1, &QPushButton::clicked, this, &TFrmCommFittings::Button1Click);
}

TFrmCommFittings::~TFrmCommFittings() = default;

// ModelIds runs parallel to the rows of sgModelNo, so the row number is the index. Without a
// current cell the row is -1 and the result 0.
int TFrmCommFittings::ChosenModelId() const
{
    const int row = sgModelNo->currentRow();
    return row >= 0 && row < ModelIds.size() ? ModelIds[row].toInt() : 0;
}

// Gathers the caller's fields into one input for the query builder. It reads no widget, so it can
// run before the dialog is first shown.
TPickerQuery TFrmCommFittings::BuildModelListSql() const
{
    TModelListInput in;
    in.ComponentKind = ComponentKind;
    in.CylinderCode = CylinderCode;
    in.QuickExhaustCode = QuickExhaustCode;
    in.SpeedControllerCode = SpeedControllerCode;
    in.ValveCode = ValveCode;
    in.Region = GetRegionField();
    in.UseSpeedControllerFilters = UseSpeedControllerFilters;
    // The filters are derived from the circuit only for the two speed controller kinds and only on
    // request; otherwise both stay as TModelListInput initialises them.
    if (UseSpeedControllerFilters && (ComponentKind == pkSpeedConR || ComponentKind == pkSpeedConL)) {
        TCircuitStructure circuit;
        circuit.CylinderCode = CylinderCode;
        circuit.QuickCode = QuickExhaustCode;
        circuit.SpeedConCode = SpeedControllerCode;
        circuit.ValveCode = ValveCode;
        SpeedControllerFilters(circuit, RightSpeedControlMode, LeftSpeedControlMode, PushPull,
                               in.RightSpeedControllerFilter, in.LeftSpeedControllerFilter);
    }
    in.ManifoldId = ManifoldId;
    in.ManifoldValveClass = ManifoldValveClass;
    in.RestrictSeries = RestrictSeries;
    // The :: selects the free function. Without it the name would find this member, which takes no
    // argument.
    return ::BuildModelListSql(in);
}

// Must run after the caller has set its fields and before the dialog is shown, because FormShow
// only reads ModelList. The list is cleared first, and again after an exception, so a failure
// never leaves the rows of an earlier call. No query, no gateway, an exception and an empty result
// all give false.
bool TFrmCommFittings::LoadModelList()
{
    try {
        ModelList.Clear();
        const TPickerQuery q = BuildModelListSql();
        if (q.IsEmpty() || !GolbalCtrl || !GolbalCtrl->Gateway)
            return false;
        TClientDataSet ds;
        ds.SetData(GolbalCtrl->Gateway->QueryData(q.Sql, q.Params));
        ModelList.Load(ds, ComponentKind, ValveCode, CylinderCode);
        return !ModelList.IsEmpty();
    } catch (const std::exception &) {
        ModelList.Clear();
        return false;
    }
}

void TFrmCommFittings::showEvent(QShowEvent *event)
{
    FormShow();
    TFrmShell::showEvent(event);
}

// Returns the SeriesMst key, not the name shown in the grid, because ModelList is filtered by the
// key. Empty when no series is selected.
QString TFrmCommFittings::currentSeries() const
{
    const int row = sgSeries->currentRow();
    return row >= 0 && row < SeriesList.size() ? SeriesList[row] : QString();
}

// Prepares the dialog on each show from ModelList and the caller's fields. The selections here are
// made with signals blocked, so the steps the slots would do are called explicitly and in order:
// types, models, the caller's model, then the result fields.
void TFrmCommFittings::FormShow()
{
    Accepted = false;
    labTitle->setText(PickerFormText(QStringLiteral("labTitle.Caption") + QString::number(ComponentKind)));
    const bool tube = IsTubeKind(ComponentKind);
    // Tubes are not divided by connection type, so the type box, the second column and its title
    // are hidden for them.
    labModelNoTitle->setVisible(!tube);
    shaModelNo1->setVisible(!tube);
    panSolJoinStyle->setVisible(!tube);
    labModelNoTitle->setText(gbSolJoinStyle->title());
    ConnectionColumn = PickerConnectionColumn(ComponentKind, CylinderCode);

    SetGridRowCount(sgModelNo, 0);
    sgModelNo->horizontalHeader()->setStretchLastSection(false);
    if (tube) {
        sgModelNo->setColumnCount(1);
        sgModelNo->setColumnWidth(0, 308);
        Label2->setGeometry(206, 2, 300, 30);
    } else {
        sgModelNo->setColumnCount(2);
        // The connection column as wide as its title's longest word.
        sgModelNo->setColumnWidth(0, 199);
        sgModelNo->setColumnWidth(1, 108);
        Label2->setGeometry(206, 2, 194, 30);
        // The line stands 2 pixels before the second column: the grid starts at 206 and the first
        // column is 199 wide, so that column begins at 405 and the line at 403. Change these
        // numbers together with the column width.
        shaModelNo1->setGeometry(206 + 197, 4, 2, 28);
        labModelNoTitle->setGeometry(206 + 202, 2, 106, 30);
    }

    fillSeries();
    {
        // Blocked, since sgSeriesSelectCell would otherwise fill the types and models that are
        // filled just below.
        const QSignalBlocker block(sgSeries);
        if (sgSeries->rowCount() > 0)
            sgSeries->setCurrentCell(0, 0);
    }
    FillConnectionTypes();
    FillModelGrid();
    // Comes after the first fill: with no current model it returns at once and the first series
    // and first row stay selected.
    SelectCurrentModel();
    ReadChosenModel(sgModelNo->currentRow());

    bool editor = PickerEditorButtonVisible(ComponentKind);
    if (ComponentKind == pkManifold && ManifoldScreen && ManifoldScreen->isVisible())
        editor = false;
    Button1->setVisible(editor);
    if (PickerEditorButtonUsesLabbtn2())
        Button1->setText(Labbtn2->text());
    sgModelNo->setFocus();
}

// Shows the translated series names while SeriesList keeps the keys in the same row order. Without
// XMLLan the key itself is shown. The signals are blocked and the flag is set, so refilling does
// not start a chain of further fills; the caller selects a row and goes on from there.
void TFrmCommFittings::fillSeries()
{
    m_fillingSeries = true;
    SeriesList = ModelList.Series();
    {
        const QSignalBlocker block(sgSeries);
        SetGridRowCount(sgSeries, int(SeriesList.size()));
        for (int i = 0; i < SeriesList.size(); ++i) {
            const QString name = GolbalCtrl && GolbalCtrl->XMLLan
                                     ? GolbalCtrl->XMLLan->GetCatalogText(QStringLiteral("SeriesMst"), SeriesList[i],
                                                                          QStringLiteral("SeriesName"))
                                     : SeriesList[i];
            SetGridText(sgSeries, i, 0, name);
            // The text has to be set first: item() returns null for a cell that has no item yet.
            sgSeries->item(i, 0)->setToolTip(name);
        }
    }
    m_fillingSeries = false;
}

// Lists the types of the current series and adds the entry for all types last. FillModelGrid
// recognises that entry by its position alone, so nothing may be added after it.
void TFrmCommFittings::FillConnectionTypes()
{
    if (IsTubeKind(ComponentKind))
        return;
    const QSignalBlocker block(cboSolJoinStyle);
    cboSolJoinStyle->clear();
    cboSolJoinStyle->addItems(ModelList.ConnectionTypes(currentSeries()));
    cboSolJoinStyle->addItem(PickerFormText(QStringLiteral("cboSolJoinStyle.Items.Strings[0]")));
    // The caller's index counts only with a current model and within the list; otherwise the last
    // entry is taken. With three types the box has 4 entries: index 1 is used as it is, while 5
    // falls back to 3, all types.
    const bool use = ConnectionTypeIndex != -1 && CurrentModelId != 0
                     && ConnectionTypeIndex < cboSolJoinStyle->count();
    cboSolJoinStyle->setCurrentIndex(use ? ConnectionTypeIndex : cboSolJoinStyle->count() - 1);
}

// Filters ModelList by series and type, sorts the result and rewrites grid and ModelIds together.
// Row 0 is selected without a signal, so each caller must run ReadChosenModel afterwards.
void TFrmCommFittings::FillModelGrid()
{
    m_fillingModels = true;
    const bool tube = IsTubeKind(ComponentKind);
    // True for the last entry, and also for an empty box, where -1 >= 0 - 1 holds. For tubes the
    // box is not consulted at all.
    const bool all = tube || cboSolJoinStyle->currentIndex() >= cboSolJoinStyle->count() - 1;
    QList<TModelListRow> models = ModelList.Models(currentSeries(), all, cboSolJoinStyle->currentText());
    // Model numbers in the order of their sizes: bore 20 before bore 100.
    std::stable_sort(models.begin(), models.end(),
                     [](const TModelListRow &a, const TModelListRow &b) { return ModelNumberLess(a.Shown, b.Shown); });
    // Filled again only after sorting, in the same loop as the grid rows, because ids are later
    // looked up by row number.
    ModelIds.clear();
    {
        const QSignalBlocker block(sgModelNo);
        SetGridRowCount(sgModelNo, int(models.size()));
        for (int i = 0; i < models.size(); ++i) {
            ModelIds << QString::number(models[i].Id);
            SetGridText(sgModelNo, i, 0, models[i].Shown);
            if (!tube)
                SetGridText(sgModelNo, i, 1, models[i].Connection);
        }
        if (!models.isEmpty())
            sgModelNo->setCurrentCell(0, 0);
    }
    m_fillingModels = false;
    btnOk->setEnabled(!models.isEmpty());
}

// Moves the selection to the caller's model. Find looks in the whole ModelList, as the model may
// belong to a series other than the one now shown; the series is selected first and the lists
// refilled before its row can be searched.
void TFrmCommFittings::SelectCurrentModel()
{
    if (CurrentModelId == 0)
        return;
    const TModelListRow *row = ModelList.Find(CurrentModelId);
    if (row) {
        const int seriesRow = int(SeriesList.indexOf(row->SeriesMst));
        const QSignalBlocker block(sgSeries);
        if (seriesRow >= 0)
            sgSeries->setCurrentCell(seriesRow, 0);
    }
    FillConnectionTypes();
    FillModelGrid();
    if (row) {
        const int modelRow = int(ModelIds.indexOf(QString::number(CurrentModelId)));
        const QSignalBlocker block(sgModelNo);
        // The preselected connection type can filter the model out of the grid. indexOf then gives
        // -1 and the first row stays selected.
        if (modelRow >= 0)
            sgModelNo->setCurrentCell(modelRow, 0);
    }
}

// Clears all result fields before looking at the row, so an invalid row or an unknown id leaves
// them empty and not with the values of the model chosen before. Fields that belong to another
// kind stay at zero or empty.
void TFrmCommFittings::ReadChosenModel(int rowIndex)
{
    ChosenModelName.clear();
    ManifoldName.clear();
    SilencerArea = 0;
    OpenSwitch = 0;
    if (rowIndex < 0 || rowIndex >= ModelIds.size())
        return;
    const int id = ModelIds[rowIndex].toInt();
    const TModelListRow *row = ModelList.Find(id);
    if (!row)
        return;
    ChosenModelName = row->Name;
    if (ComponentKind == pkValve) {
        if (GolbalCtrl)
            GolbalCtrl->GetValveManifoldName(id, ManifoldName);
        SilencerArea = row->SilencerArea;
    } else if (ComponentKind == pkSilencer) {
        OpenSwitch = row->OpenSwitch;
    }
}

// The row is not needed: when the signal arrives the grid already has its new current cell, and
// currentSeries reads it there. The types come before the models, which are filtered by the
// selected type.
void TFrmCommFittings::sgSeriesSelectCell(int)
{
    if (m_fillingSeries)
        return;
    FillConnectionTypes();
    FillModelGrid();
    ReadChosenModel(sgModelNo->currentRow());
}

void TFrmCommFittings::cboSolJoinStyleChange()
{
    FillModelGrid();
    ReadChosenModel(sgModelNo->currentRow());
}

// A row of -1, sent when the selection is lost, is passed on deliberately: ReadChosenModel then
// clears the result fields.
void TFrmCommFittings::sgModelNoSelectCell(int row)
{
    if (m_fillingModels)
        return;
    ReadChosenModel(row);
}

// The result fields already match the selected row, so only Accepted is set, before accept() ends
// the dialog.
void TFrmCommFittings::btnOkClick()
{
    if (ModelIds.isEmpty())
        return;
    Accepted = true;
    accept();
}

// Leaving the dialog in some other way than OK has the same outcome, since FormShow has set
// Accepted to false.
void TFrmCommFittings::btnCancelClick()
{
    Accepted = false;
    reject();
}

// Opens the characteristic editor on the selected model. If it changed the catalogue, the rows are
// queried again and all lists rebuilt, keeping series and row position where possible.
void TFrmCommFittings::Button1Click()
{
    const QString table = PickerEditorTable(ComponentKind);
    const int id = ChosenModelId();
    if (table.isEmpty() || id == 0)
        return;
    const int formerRow = sgModelNo->currentRow();
    // Noted before the editor runs, because the grid is refilled afterwards. With five models, row
    // 2 is selected again after the edit, whereas for row 4, the last, the selection stays on row
    // 0.
    const bool wasLast = formerRow == sgModelNo->rowCount() - 1;
    TFrmCharacterChange editor(this);
    if (!editor.Open(id, table))
        return;
    editor.labTitle->setFont(labTitle->font());
    editor.labTitle->setText(GolbalCtrl && GolbalCtrl->DebugLevel > 1
                                 ? Button1->text()
                                 : Button1->text() + QLatin1Char('-') + GridText(sgModelNo, formerRow, 0));
    editor.exec();
    if (!editor.Done())
        return;
    // Kept as a key, not a row number, since the reload can move the series. If it is gone,
    // indexOf gives -1 and the first series is taken.
    const QString series = currentSeries();
    LoadModelList();
    if (m_fillingSeries)
        return;
    fillSeries();
    {
        const QSignalBlocker block(sgSeries);
        const int row = int(SeriesList.indexOf(series));
        if (sgSeries->rowCount() > 0)
            sgSeries->setCurrentCell(std::max(0, row), 0);
    }
    FillConnectionTypes();
    FillModelGrid();
    if (!wasLast && formerRow >= 0 && formerRow < sgModelNo->rowCount())
        sgModelNo->setCurrentCell(formerRow, 0);
    // Needed when row 0 stays selected: FillModelGrid chose it with signals blocked, so no slot
    // has read it.
    ReadChosenModel(sgModelNo->currentRow());
}

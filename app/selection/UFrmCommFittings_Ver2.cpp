/*
 * Lets the user pick one model by querying the catalogue for every list as it is needed. Choosing
 * a series sets ChosenSeriesId, refills the connection types, for valves also the exhaust types,
 * and finally the model grid, each query narrowed by the choices before it. All queries put their
 * rows into the one ClientDataSet, so a result must be read out before the next query runs.
 * CurrentModelId is both the model the caller wants preselected and the model chosen, with "0" for
 * none; ModelIds links it to the grid rows.
 */
#include "UFrmCommFittings_Ver2.h"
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
#include <vector>

// Creates the widgets without placing most of them: the geometry depends on ComponentKind, which
// is not known here, and is set by layoutForKind on each show. The signals are connected last, so
// building and translating the dialog runs no slot.
TFrmCommFittings_Ver2::TFrmCommFittings_Ver2(QWidget *parent) : TFrmShell(parent)
{
    setObjectName(QStringLiteral("FrmCommFittings_Ver2"));
    resize(641, 435);
    labTitle = makeTitleLabel("labTitle", QString(), 480);

    Labbtn1 = MakePickerLabel(panClient, "Labbtn1");
    Labbtn2 = MakePickerLabel(panClient, "Labbtn2");
    Labbtn1->hide();
    Labbtn2->hide();
    Label1 = MakePickerLabel(panClient, "Label1");
    Label2 = MakePickerLabel(panClient, "Label2");
    labModelNoTitle = MakePickerLabel(panClient, "labModelNoTitle");
    Label3 = MakePickerLabel(panClient, "Label3");
    shaModelNo2 = MakePickerSeparator(panClient, "shaModelNo2");
    Shape3 = MakePickerSeparator(panClient, "Shape3");
    sgSeries = MakePickerGrid(panClient, "sgSeries");
    sgModelNo = MakePickerGrid(panClient, "sgModelNo");

    panSolJoinStyle = new QFrame(panClient);
    panSolJoinStyle->setObjectName(QStringLiteral("panSolJoinStyle"));
    // Builds one titled box with a combo inside. The combo is taken by reference, so the new
    // object lands in the member passed in; panSolJoinStyle must exist before the call.
    auto group = [this](const char *name, const char *comboName, QComboBox *&combo) {
        auto *g = new QGroupBox(panSolJoinStyle);
        g->setObjectName(QLatin1String(name));
        combo = new QComboBox(g);
        combo->setObjectName(QLatin1String(comboName));
        auto *l = new QHBoxLayout(g);
        l->setContentsMargins(6, 2, 6, 4);
        l->addWidget(combo);
        return g;
    };
    gbSolJoinStyle = group("gbSolJoinStyle", "cboSolJoinStyle", cboSolJoinStyle);
    gbSolJoinStyle1 = group("gbSolJoinStyle1", "cboSolJoinStyle1", cboSolJoinStyle1);

    Button1 = MakePickerButton(panClient, "Button1");
    btnOk = MakePickerButton(panClient, "btnOk");
    btnOk->setDefault(true);
    btnCancel = MakePickerButton(panClient, "btnCancel");

    if (GolbalCtrl) {
        if (GolbalCtrl->XMLLan)
            GolbalCtrl->XMLLan->ApplyFormTexts(this, PopupMenu1, HintHandler());
        GolbalCtrl->ClearHelpContext();
    }

    connect(sgSeries, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { sgSeriesSelectCell(row); });
    connect(sgModelNo, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { sgModelNoSelectCell(row); });
    // A double click acts as OK. The model needs no reading here, because selecting the row has
    // already stored it in CurrentModelId.
    connect(sgModelNo, &QTableWidget::cellDoubleClicked, this, [this] {
        if (btnOk->isEnabled())
            btnOkClick();
    });
    connect(cboSolJoinStyle, &QComboBox::currentIndexChanged, this, &TFrmCommFittings_Ver2::cboSolJoinStyleChange);
    connect(cboSolJoinStyle1, &QComboBox::currentIndexChanged, this, &TFrmCommFittings_Ver2::cboSolJoinStyle1Change);
    connect(btnOk, &QPushButton::clicked, this, &TFrmCommFittings_Ver2::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TFrmCommFittings_Ver2::btnCancelClick);
    connect(Button1, &QPushButton::clicked, this, &TFrmCommFittings_Ver2::Button1Click);
}

TFrmCommFittings_Ver2::~TFrmCommFittings_Ver2() = default;

QString TFrmCommFittings_Ver2::formText(const QString &item) const
{
    return PickerFormText(item);
}

// Collects what all queries have in common. The speed controller filters are those FormShow worked
// out, so it has to run before the first query.
TPickerInput TFrmCommFittings_Ver2::input() const
{
    TPickerInput in;
    in.ComponentKind = ComponentKind;
    in.Circuit = Circuit;
    in.Region = GetRegionField();
    in.UseSpeedControllerFilters = UseSpeedControllerFilters;
    in.RightSpeedControllerFilter = RightSpeedControllerFilter;
    in.LeftSpeedControllerFilter = LeftSpeedControllerFilter;
    return in;
}

// Turns the combo selections into query conditions. The last entry of each box means all types and
// sets none: with three types and that entry, last is 3, so indexes 0 to 2 narrow and 3 does not.
// An empty box has index -1 and does not narrow either.
TPickerNarrowing TFrmCommFittings_Ver2::narrowing() const
{
    TPickerNarrowing n;
    const int last = cboSolJoinStyle->count() - 1;
    if (!IsTubeKind(ComponentKind) && cboSolJoinStyle->currentIndex() >= 0 && cboSolJoinStyle->currentIndex() < last)
        n.ConnectionType = cboSolJoinStyle->currentText();
    const int last1 = cboSolJoinStyle1->count() - 1;
    const int i1 = cboSolJoinStyle1->currentIndex();
    if (ComponentKind == pkValve && i1 >= 0 && i1 < last1) {
        n.ExhaustFilter = true;
        // Index 0 means models without an exhaust type only if FillExhaustConnectionTypes added
        // that entry; otherwise it is an ordinary type. For the "none" entry ExhaustType holds
        // just its caption, so ExhaustNone is what tells the two apart.
        n.ExhaustNone = m_noneEntry && i1 == 0;
        n.ExhaustType = cboSolJoinStyle1->currentText();
    }
    return n;
}

// Reads the combo boxes through narrowing(), so they must already belong to the given series when
// its models are queried.
TPickerQuery TFrmCommFittings_Ver2::BuildPickerSql(int purpose, const QString &seriesId) const
{
    const int current = CurrentModelId.toInt();
    return ::BuildPickerSql(input(), purpose, seriesId, narrowing(), current);
}

// Replaces the rows in ClientDataSet and returns true only if there is at least one, so callers
// may read the first row without a further test. An exception gives false, which callers treat
// like an empty result.
bool TFrmCommFittings_Ver2::RunPickerQuery(const TPickerQuery &query)
{
    try {
        ClientDataSet.Clear();
        if (query.IsEmpty() || !GolbalCtrl)
            return false;
        GolbalCtrl->OpenQueryInto(query.Sql, &ClientDataSet, query.Params);
        return ClientDataSet.Active() && !ClientDataSet.IsEmpty();
    } catch (const std::exception &) {
        return false;
    }
}

QString TFrmCommFittings_Ver2::ChosenModelNumber() const
{
    const int row = sgModelNo->currentRow();
    return row >= 0 ? GridText(sgModelNo, row, 0) : QString();
}

void TFrmCommFittings_Ver2::showEvent(QShowEvent *event)
{
    FormShow();
    TFrmShell::showEvent(event);
}

// Sets the window width and columns for the kind and shows only what the kind uses: one grid
// column for tubes, three for valves, two for the rest. Everything is computed from the width, so
// the column titles and separator lines stay above their columns.
void TFrmCommFittings_Ver2::layoutForKind()
{
    const bool tube = IsTubeKind(ComponentKind);
    const bool valve = ComponentKind == pkValve;
    const int width = tube ? 400 : valve ? 641 : 518;
    resize(width, 435);
    const int client = width - 12;
    // Column titles above the grids, two lines high.
    Label1->setGeometry(8, 2, 170, 30);
    sgSeries->setGeometry(8, 34, 170, 240);
    const int gridX = 186;
    const int gridW = client - gridX - 8;
    sgModelNo->setGeometry(gridX, 34, gridW, 240);
    SetGridRowCount(sgModelNo, 0);
    sgModelNo->setColumnCount(tube ? 1 : valve ? 3 : 2);
    sgModelNo->horizontalHeader()->setStretchLastSection(false);
    // Room for the vertical scroll bar.
    int col0 = gridW - 20;
    // The first column takes what the others leave. For valves client is 629 and gridW 435, so
    // col0 is 435 - 20 - 247 = 168; for two columns it is 312 - 20 - 118 = 174, and for tubes 194
    // - 20 = 174.
    if (valve) {
        col0 -= 118 + 129;
        sgModelNo->setColumnWidth(1, 118);
        sgModelNo->setColumnWidth(2, 129);
    } else if (!tube) {
        col0 -= 118;
        sgModelNo->setColumnWidth(1, 118);
    }
    sgModelNo->setColumnWidth(0, col0);
    Label2->setGeometry(gridX, 2, col0 - 4, 30);
    // The lines stand 2 pixels before the column they separate: for valves the second column
    // begins at 186 + 168 = 354 and its line at 352, the third at 472 and its line at 470.
    shaModelNo2->setGeometry(gridX + col0 - 2, 4, 2, 28);
    labModelNoTitle->setGeometry(gridX + col0 + 2, 2, 114, 30);
    Shape3->setGeometry(gridX + col0 + 118 - 2, 4, 2, 28);
    Label3->setGeometry(gridX + col0 + 120, 2, 125, 30);

    panSolJoinStyle->setGeometry(8, 282, client - 16, 50);
    gbSolJoinStyle->setGeometry(0, 0, 240, 48);
    gbSolJoinStyle1->setGeometry(250, 0, 240, 48);
    Button1->setGeometry(8, 342, 150, 26);
    btnOk->setGeometry(client - 8 - 90 - 96, 342, 90, 26);
    btnCancel->setGeometry(client - 8 - 90, 342, 90, 26);

    gbSolJoinStyle1->setVisible(valve);
    Label3->setVisible(valve);
    Shape3->setVisible(valve);
    panSolJoinStyle->setVisible(!tube);
    labModelNoTitle->setVisible(!tube);
    shaModelNo2->setVisible(!tube);
}

// Prepares the dialog on each show. Captions, ConnectionColumn and filters come first because the
// layout and the queries use them; then the series are listed, the caller's model is located, and
// one call of sgSeriesSelectCell fills everything that depends on the series.
void TFrmCommFittings_Ver2::FormShow()
{
    Accepted = false;
    labTitle->setText(formText(QStringLiteral("labTitle.Caption") + QString::number(ComponentKind)));
    gbSolJoinStyle->setTitle(formText(ComponentKind == pkValve ? QStringLiteral("gbSolJoinStyle2.Caption")
                                                                : QStringLiteral("gbSolJoinStyle.Caption")));
    labModelNoTitle->setText(gbSolJoinStyle->title());
    Label3->setText(gbSolJoinStyle1->title());

    ConnectionColumn = PickerConnectionColumn(ComponentKind, Circuit.CylinderCode);
    // Has to precede fillSeries, since input() hands these filters to every query.
    if (ComponentKind == pkSpeedConR || ComponentKind == pkSpeedConL)
        SpeedControllerFilters(Circuit, RightSpeedControlMode, LeftSpeedControlMode, PushLeft,
                               RightSpeedControllerFilter, LeftSpeedControllerFilter);
    layoutForKind();
    fillSeries();

    // Preselect the caller's model: its series, then its row.
    const int wanted = CurrentModelId.toInt();
    int seriesRow = 0;
    // Asks for the series of the wanted model. ClientDataSet is free for this, as fillSeries has
    // already copied its rows into SeriesIds. A series not in the list gives -1, which becomes row
    // 0.
    if (wanted != 0 && RunPickerQuery(BuildPickerSql(ppCurrentModel, QString()))) {
        const int found = int(SeriesIds.indexOf(PickerFieldText(ClientDataSet, QStringLiteral("PickSeriesId"))));
        seriesRow = std::max(0, found);
    }
    {
        const QSignalBlocker block(sgSeries);
        if (sgSeries->rowCount() > 0)
            sgSeries->setCurrentCell(seriesRow, 0);
    }
    // Called directly because the selection above was blocked; without any series, -1 empties the
    // dependent lists. FillModelGrid overwrites CurrentModelId during this call, which is why the
    // wanted id was saved beforehand.
    sgSeriesSelectCell(sgSeries->rowCount() > 0 ? seriesRow : -1);
    const int modelRow = wanted != 0 ? int(ModelIds.indexOf(QString::number(wanted))) : -1;
    // Not blocked: the slot puts the wanted id back into CurrentModelId. If the row is 0 already
    // no signal comes, but FillModelGrid has then stored that same id. A model missing from the
    // grid leaves the first row chosen.
    if (modelRow >= 0)
        sgModelNo->setCurrentCell(modelRow, 0);

    Button1->setVisible(PickerEditorButtonVisible(ComponentKind));
    if (PickerEditorButtonUsesLabbtn2())
        Button1->setText(Labbtn2->text());
    sgModelNo->setFocus();
}

// Fills the series grid and, in the same order, SeriesIds. Signals stay blocked throughout, so the
// caller must select a row and call sgSeriesSelectCell itself. If the query brings nothing, both
// lists stay empty.
void TFrmCommFittings_Ver2::fillSeries()
{
    SeriesIds.clear();
    const QSignalBlocker block(sgSeries);
    SetGridRowCount(sgSeries, 0);
    if (!RunPickerQuery(BuildPickerSql(ppSeries, QString())))
        return;
    QStringList names;
    try {
        for (ClientDataSet.First(); !ClientDataSet.Eof(); ClientDataSet.Next()) {
            const QString id = PickerFieldText(ClientDataSet, QStringLiteral("SeriesId"));
            // A series that comes up in several rows is listed once. Skipping before either list
            // grows keeps names and SeriesIds in step.
            if (SeriesIds.contains(id))
                continue;
            SeriesIds << id;
            const QString mst = PickerFieldText(ClientDataSet, QStringLiteral("SeriesMst"));
            names << (GolbalCtrl && GolbalCtrl->XMLLan
                          ? GolbalCtrl->XMLLan->GetCatalogText(QStringLiteral("SeriesMst"), mst,
                                                               QStringLiteral("SeriesName"))
                          : mst);
        }
    } catch (const std::exception &) {
        // the list as far as it got
    }
    sgSeries->setRowCount(int(names.size()));
    for (int i = 0; i < names.size(); ++i) {
        SetGridText(sgSeries, i, 0, names[i]);
        sgSeries->item(i, 0)->setToolTip(names[i]);
    }
}

// The order matters: the exhaust types are queried for the connection type just selected, and the
// model query reads both boxes. A row outside the list clears ChosenSeriesId, so no models are
// queried and OK is disabled.
void TFrmCommFittings_Ver2::sgSeriesSelectCell(int row)
{
    ChosenSeriesId = row >= 0 && row < SeriesIds.size() ? SeriesIds[row] : QString();
    if (!IsTubeKind(ComponentKind))
        FillConnectionTypes();
    if (ComponentKind == pkValve)
        FillExhaustConnectionTypes();
    FillModelGrid();
}

// Selects the caller's entry if both type indexes are given, a model is current and the index fits
// the box; otherwise the last entry, all types. With 3 entries, index 1 is taken, while 3 becomes
// 2. It relies on CurrentModelId, so the boxes must be filled before FillModelGrid replaces it.
void TFrmCommFittings_Ver2::preselect(int comboIndex, QComboBox *combo)
{
    const bool use = ExhaustConnectionTypeIndex != -1 && ConnectionTypeIndex != -1
                     && CurrentModelId != QLatin1String("0") && comboIndex >= 0 && comboIndex < combo->count();
    combo->setCurrentIndex(use ? comboIndex : combo->count() - 1);
}

void TFrmCommFittings_Ver2::FillConnectionTypes()
{
    const QSignalBlocker block(cboSolJoinStyle);
    // Clearing comes before the query for more than display: narrowing() reads this box while the
    // query is built, and a type left from the former series would limit the rows.
    cboSolJoinStyle->clear();
    if (!ChosenSeriesId.isEmpty() && RunPickerQuery(BuildPickerSql(ppSeriesRows, ChosenSeriesId))) {
        try {
            QStringList present;
            for (ClientDataSet.First(); !ClientDataSet.Eof(); ClientDataSet.Next())
                present << PickerFieldText(ClientDataSet, ConnectionColumn);
            // Going through PickerPortTypes gives its order and lists each type once, however many
            // models have it. Models with a type not in that list can be reached only through the
            // last entry.
            for (const QString &type : PickerPortTypes())
                if (present.contains(type))
                    cboSolJoinStyle->addItem(type);
        } catch (const std::exception &) {
        }
    }
    cboSolJoinStyle->addItem(formText(QStringLiteral("cboSolJoinStyle.Items.Strings[0]")));
    preselect(ConnectionTypeIndex, cboSolJoinStyle);
}

// Lists the exhaust types found among the models of the series with the selected connection type.
// A "none" entry comes first if there are models without one, and all types come last; narrowing()
// depends on both positions.
void TFrmCommFittings_Ver2::FillExhaustConnectionTypes()
{
    const QSignalBlocker block(cboSolJoinStyle1);
    cboSolJoinStyle1->clear();
    m_noneEntry = false;
    const QString none = formText(QStringLiteral("cboSolJoinStyle1.Items.Strings[0]"));
    if (!ChosenSeriesId.isEmpty()) {
        // Builds its own narrowing instead of calling narrowing(), which would also apply the
        // exhaust choice whose list is being made here.
        TPickerNarrowing n;
        if (cboSolJoinStyle->currentIndex() >= 0 && cboSolJoinStyle->currentIndex() < cboSolJoinStyle->count() - 1)
            n.ConnectionType = cboSolJoinStyle->currentText();
        n.OrderByExhaust = true;
        if (RunPickerQuery(::BuildPickerSql(input(), ppSeriesRows, ChosenSeriesId, n))) {
            try {
                ClientDataSet.First();
                // Looks at the first row only: the query is ordered by exhaust type, and an empty
                // value is expected at the front. The loop below goes on from this same row, so it
                // needs no second First().
                if (PickerFieldText(ClientDataSet, QStringLiteral("TYPE_DIAMETER_EA")).isEmpty()) {
                    cboSolJoinStyle1->addItem(none);
                    m_noneEntry = true;
                }
                QStringList present;
                for (; !ClientDataSet.Eof(); ClientDataSet.Next())
                    present << PickerFieldText(ClientDataSet, QStringLiteral("TYPE_DIAMETER_EA"));
                for (const QString &type : PickerPortTypes())
                    if (present.contains(type))
                        cboSolJoinStyle1->addItem(type);
            } catch (const std::exception &) {
            }
        }
    }
    // The last entry: all types, as in the A,B list.
    cboSolJoinStyle1->addItem(formText(QStringLiteral("cboSolJoinStyle.Items.Strings[0]")));
    // The index counts the "none" entry too: where that entry exists, 1 means the first real type,
    // otherwise the second.
    preselect(ExhaustConnectionTypeIndex, cboSolJoinStyle1);
}

// Queries the models for the series and both type choices and rebuilds grid and ModelIds. It also
// makes the first model current, so callers that want another row select it afterwards.
void TFrmCommFittings_Ver2::FillModelGrid()
{
    // The flag covers the clearing of the grid, which happens before the signal blocker below
    // exists; a lost selection must not be taken for a choice.
    m_fillingModels = true;
    ModelIds.clear();
    SetGridRowCount(sgModelNo, 0);
    if (!ChosenSeriesId.isEmpty() && RunPickerQuery(BuildPickerSql(ppModels, ChosenSeriesId))) {
        const QSignalBlocker block(sgModelNo);
        // Model numbers in the order of their sizes: bore 20 before bore 100.
        struct Row { QString Shown, Connection, Exhaust, Id; };
        // All rows are read before sorting, and the id travels with its texts, so ModelIds matches
        // the sorted grid. If reading fails midway, the rows read so far are shown.
        std::vector<Row> rows;
        try {
            for (ClientDataSet.First(); !ClientDataSet.Eof(); ClientDataSet.Next())
                rows.push_back({PickerModelNumber(ComponentKind, Circuit.ValveCode, ClientDataSet),
                                IsTubeKind(ComponentKind) ? QString() : PickerFieldText(ClientDataSet, ConnectionColumn),
                                ComponentKind == pkValve
                                    ? PickerFieldText(ClientDataSet, QStringLiteral("TYPE_DIAMETER_EA"))
                                    : QString(),
                                PickerFieldText(ClientDataSet, QStringLiteral("Id"))});
        } catch (const std::exception &) {
        }
        // Stable, so models that compare as equal keep the order of the query.
        std::stable_sort(rows.begin(), rows.end(),
                         [](const Row &a, const Row &b) { return ModelNumberLess(a.Shown, b.Shown); });
        sgModelNo->setRowCount(int(rows.size()));
        for (int row = 0; row < int(rows.size()); ++row) {
            const Row &r = rows[std::size_t(row)];
            SetGridText(sgModelNo, row, 0, r.Shown);
            if (!IsTubeKind(ComponentKind))
                SetGridText(sgModelNo, row, 1, r.Connection);
            if (ComponentKind == pkValve)
                SetGridText(sgModelNo, row, 2, r.Exhaust);
            ModelIds << r.Id;
        }
        if (!ModelIds.isEmpty())
            sgModelNo->setCurrentCell(0, 0);
    }
    m_fillingModels = false;
    // An empty list chooses nothing.
    CurrentModelId = ModelIds.isEmpty() ? QStringLiteral("0") : ModelIds.first();
    btnOk->setEnabled(!ModelIds.isEmpty());
}

// Stores the choice at once, so OK has nothing left to read. A lost selection, row -1, leaves the
// last chosen id in place.
void TFrmCommFittings_Ver2::sgModelNoSelectCell(int row)
{
    if (m_fillingModels || row < 0 || row >= ModelIds.size())
        return;
    CurrentModelId = ModelIds[row];
}

// For valves the exhaust types on offer depend on this type, so their box is refilled before the
// models are queried with both.
void TFrmCommFittings_Ver2::cboSolJoinStyleChange()
{
    if (ComponentKind == pkValve)
        FillExhaustConnectionTypes();
    FillModelGrid();
}

// Nothing but the grid depends on the exhaust type, so the other box keeps its entries.
void TFrmCommFittings_Ver2::cboSolJoinStyle1Change()
{
    FillModelGrid();
}

void TFrmCommFittings_Ver2::btnOkClick()
{
    if (ModelIds.isEmpty())
        return;
    Accepted = true;
    accept();
}

void TFrmCommFittings_Ver2::btnCancelClick()
{
    Accepted = false;
    reject();
}

// Opens the characteristic editor on the current model and, if it changed the catalogue, runs the
// series, type and model queries again. Series and model are restored by row position, which is
// noted before the lists are refilled.
void TFrmCommFittings_Ver2::Button1Click()
{
    const QString table = PickerEditorTable(ComponentKind);
    if (table.isEmpty() || CurrentModelId == QLatin1String("0"))
        return;
    const int formerRow = sgModelNo->currentRow();
    // A model that was last in the grid is not selected again by position: of five rows, row 2 is
    // restored, but after row 4 the first model stays current.
    const bool wasLast = formerRow == sgModelNo->rowCount() - 1;
    TFrmCharacterChange editor(this);
    if (!editor.Open(CurrentModelId.toInt(), table))
        return;
    editor.labTitle->setFont(labTitle->font());
    editor.labTitle->setText(GolbalCtrl && GolbalCtrl->DebugLevel > 1
                                 ? Button1->text()
                                 : Button1->text() + QLatin1Char('-') + ChosenModelNumber());
    editor.exec();
    if (!editor.Done())
        return;
    const int seriesRow = sgSeries->currentRow();
    fillSeries();
    {
        const QSignalBlocker block(sgSeries);
        if (seriesRow >= 0 && seriesRow < sgSeries->rowCount())
            sgSeries->setCurrentCell(seriesRow, 0);
    }
    // Called directly because the series was selected with signals blocked. It refills the type
    // boxes and the grid, so the model row can only be restored after it.
    sgSeriesSelectCell(sgSeries->currentRow());
    if (!wasLast && formerRow >= 0 && formerRow < sgModelNo->rowCount())
        sgModelNo->setCurrentCell(formerRow, 0);
}

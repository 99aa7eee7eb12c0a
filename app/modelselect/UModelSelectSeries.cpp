// The wizard's series pages of selection mode: the catalogue check of the
// conditions page, the cylinder series with its cushion, port, load and
// bracket or model choice, the valve series with its port threads and the
// piping series.
#include "UFrmModelSelect.h"
#include "UFrmCalState.h"
#include "UModelSelectParts.h"

#include "UCalcDiagnosis.h"
#include "UCalcQuery.h"
#include "UCalcWizRec.h"
#include "UClientDataSet.h"
#include "UCylinderSelect.h"
#include "UMessageText.h"
#include "UServiceFailure.h"
#include "UNumberText.h"
#include "USelectionCalc.h"
#include "USpeedControlSelect.h"
#include "UValveTubeSelect.h"
#include "UCommWidgets.h"

#include <QApplication>
#include <QButtonGroup>
#include <QGridLayout>
#include <QProgressBar>
#include <QRadioButton>
#include <QStackedWidget>

using namespace ModelSelectUi;

namespace {

// The port thread codes in the order they are offered.
const QStringList kPortOrder = {QStringLiteral("RC"), QStringLiteral("G"), QStringLiteral("NPT"), QStringLiteral("NPTF")};

// Only column 0 is visible. Column 4 carries the row's key, the series number or the model id,
// which the handlers read back with cell(g, row, 4).
QTableWidget *seriesGrid(QWidget *parent, const char *name, const QRect &r)
{
    QTableWidget *g = grid(parent, name, 5, r);
    for (int c = 1; c < 5; ++c)
        g->setColumnHidden(c, true);
    return g;
}

// The circuit drawing of the conditions page, on a white panel.
void circuitPictures(QWidget *page, const char *panelName, const char *csq, const char *sol, QLabel *&csqLabel,
                     QLabel *&solLabel)
{
    QFrame *p = panel(page, panelName, QRect(680, 32, 326, 340));
    p->setStyleSheet(QStringLiteral("QFrame{background:white;border:1px solid #a0a8b0;}"));
    csqLabel = label(p, csq, 0, QRect(0, 0, 326, 255));
    solLabel = label(p, sol, 0, QRect(0, 255, 326, 80));
    // QLabel derives from QFrame, so the panel's style would also draw its border around both
    // labels; they have to switch it off themselves.
    csqLabel->setStyleSheet(QStringLiteral("border:none;"));
    solLabel->setStyleSheet(QStringLiteral("border:none;"));
}

// Does a row of the dataset pass the filter? A bad filter counts as none.
bool anyRow(TClientDataSet &ds, const QString &filter)
{
    // An inactive dataset counts as having no match. After a successful test the filter is removed
    // again, so callers can run one test after another on the same dataset.
    if (!ds.Active())
        return false;
    try {
        ds.SetFilter(filter);
        ds.SetFiltered(true);
        const bool found = !ds.IsEmpty();
        ds.SetFiltered(false);
        ds.SetFilter(QString());
        return found;
    } catch (const std::exception &) {
        // Filtering is switched off here too, or later reads of the dataset would still go through
        // the rejected filter.
        ds.SetFiltered(false);
        return false;
    }
}

// Quotes a value for a dataset filter, which is plain text without bound parameters. Inner quotes
// are doubled, so A'B becomes 'A''B'. Query texts use SqlParam instead.
QString quoted(const QString &v)
{
    return QLatin1Char('\'') + QString(v).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// The entry of the list to choose: the kept one, the region's default, or
// the first.
int chosenIndex(const QStringList &list, const QString &kept)
{
    // With the list RC, NPT, a kept "G" and the region's default "NPT", the first search gives -1
    // and the second 1. If neither is found, -1 is raised to 0; an empty list gives -1, which
    // means no choice in a combo box.
    int i = list.indexOf(kept);
    if (i < 0)
        i = list.indexOf(CurConnectionType);
    return list.isEmpty() ? -1 : std::max(0, i);
}

// Signals are blocked because clear, addItems and setCurrentIndex would each start the change
// handler, which would then read code lists that do not match the box yet. A caller that needs the
// handler's effect calls it afterwards.
void fillCombo(QComboBox *c, const QStringList &items, int index)
{
    const QSignalBlocker b(c);
    c->clear();
    c->addItems(items);
    c->setCurrentIndex(index);
}

// Removes the first condition that contains the text.
void removeFirstContaining(QStringList &conditions, const QString &text)
{
    // The search ignores case and looks for a part of the condition, so "SeriesID" finds the
    // condition whatever value it compares with. The loop returns right after the removal, since
    // the indexes behind it have shifted.
    for (qsizetype i = 0; i < conditions.size(); ++i)
        if (conditions.at(i).contains(text, Qt::CaseInsensitive)) {
            conditions.removeAt(i);
            return;
        }
}

// Rows of a query into a dataset of the page; false when it cannot run.
bool openInto(const QString &sql, const QVariantList &params, TClientDataSet &ds)
{
    // Cleared first, so a query that cannot run leaves the dataset without the rows of an earlier
    // choice.
    ds.Clear();
    if (!GolbalCtrl || !GolbalCtrl->OpenQuery(sql, params))
        return false;
    // The rows are taken over into the page's own dataset because the shared QueryDataSet is
    // filled anew by the next OpenQuery.
    ds.SetData(GolbalCtrl->QueryDataSet->Data());
    ds.First();
    return true;
}

bool openInto(const TSqlText &sql, TClientDataSet &ds)
{
    return openInto(sql.Sql, sql.Params, ds);
}

} // namespace

// ---------------------------------------------------------------------------
// The pages
// ---------------------------------------------------------------------------

void TModelSelectEngine::buildCylinderPage(QWidget *page)
{
    captionBar(page, "labCylTitle", 1060, QRect(10, 8, 300, 20));
    // The row number of this grid is also the index into CylSeriesIds, which FillSeriesGrid fills
    // in the same loop.
    SgCylSelect = seriesGrid(page, "SgCylSelect", QRect(10, 30, 300, 280));
    imaSeriesPict_CYL = label(page, "imaSeriesPict_CYL", 0, QRect(10, 316, 300, 120));
    imaSeriesPict_CYL->setAlignment(Qt::AlignCenter);
    memUserNote_CYL = memo(page, "memUserNote_CYL", QRect(10, 440, 300, 112));

    captionBar(page, "labCylChoice", 1112, QRect(320, 8, 350, 20));
    label(page, "labCusionStyle", 1100, QRect(320, 35, 140, 18));
    cboCusionStyle = combo(page, "cboCusionStyle", QRect(462, 32, 208, 24), false);
    label(page, "labCylJoinStyle", 1101, QRect(320, 63, 140, 18));
    cboCylJoinStyle = combo(page, "cboCylJoinStyle", QRect(462, 60, 208, 24), false);
    label(page, "labDirect", 1102, QRect(320, 91, 140, 18));
    rbLoad = PlacedWidget<QRadioButton>(page, "rbLoad", QRect(462, 88, 100, 24));
    SetTag(rbLoad, 1103);
    rbModelName = PlacedWidget<QRadioButton>(page, "rbModelName", QRect(566, 88, 104, 24));
    SetTag(rbModelName, 1104);
    auto *g = new QButtonGroup(page);
    g->addButton(rbLoad);
    g->addButton(rbModelName);
    rbLoad->setChecked(true);

    nbCylSelect = PlacedWidget<QStackedWidget>(page, "nbCylSelect", QRect(320, 118, 350, 434));
    auto *load = new QWidget;
    load->setObjectName(QStringLiteral("Load"));
    auto *model = new QWidget;
    model->setObjectName(QStringLiteral("Model"));
    // The order of the two pages is relied on elsewhere: index 0 is the choice by load and
    // bracket, index 1 the list of models. rbLoadClick, EnterCylinderPage and sbCylNextClick use
    // these numbers.
    nbCylSelect->addWidget(load);
    nbCylSelect->addWidget(model);
    // Captions as wide as their text, the choices and pictures take the rest.
    auto *rows = new QGridLayout(load);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setHorizontalSpacing(2);
    rows->setVerticalSpacing(4);
    rows->setColumnMinimumWidth(0, 140);
    rows->setColumnStretch(1, 1);
    rows->addWidget(label(load, "labLoad", 1105, QRect(0, 3, 140, 18)), 0, 0);
    cboLoad = combo(load, "cboLoad", QRect(142, 0, 208, 24), false);
    rows->addWidget(cboLoad, 0, 1);
    imaLoad = label(load, "imaLoad", 0, QRect(142, 28, 208, 150));
    imaLoad->setAlignment(Qt::AlignCenter);
    // A fixed height keeps the rows below in place when pictures of different sizes are loaded.
    imaLoad->setFixedHeight(150);
    rows->addWidget(imaLoad, 1, 1);
    rows->addWidget(label(load, "labMount", 1106, QRect(0, 189, 140, 18)), 2, 0);
    cboMount = combo(load, "cboMount", QRect(142, 186, 208, 24), false);
    rows->addWidget(cboMount, 2, 1);
    imaMount = label(load, "imaMount", 0, QRect(142, 214, 208, 150));
    imaMount->setAlignment(Qt::AlignCenter);
    imaMount->setFixedHeight(150);
    rows->addWidget(imaMount, 3, 1);
    // The empty row 4 takes the spare height, so the choices stay together at the top.
    rows->setRowStretch(4, 1);
    dbSelectCyl = seriesGrid(model, "dbSelectCyl", QRect(0, 0, 350, 434));

    circuitPictures(page, "panCircuitCyl", "imaCSQ_CYL", "imaSOL_CYL", imaCSQ_CYL, imaSOL_CYL);
    // These two labels only carry translated text for the cushion list, the first for models with
    // air cushion, the second for those without. FillCushionAndPortTypes finds them by object
    // name, so a renamed label must be renamed there as well.
    hiddenLabel(page, "labCusionStylecboString", 1107);
    hiddenLabel(page, "labCusionStylecboString1", 1108);

    sbCylNext = skinButton(page, "sbCylNext", 1016, QRect(250, 560, 120, 30));
    sbCylReturn = skinButton(page, "sbCylReturn", 1059, QRect(400, 560, 120, 30));
    sbCylCancel = skinButton(page, "sbCylCancel", 1017, QRect(550, 560, 120, 30));
}

// The first port list filters on TYPE_DIAMETER_A and the second on TYPE_DIAMETER_EA. The second
// depends on the first and is refilled when the first changes.
void TModelSelectEngine::buildValvePage(QWidget *page)
{
    captionBar(page, "labValTitle", 1061, QRect(10, 8, 300, 20));
    sgSolSelect = seriesGrid(page, "sgSolSelect", QRect(10, 30, 300, 280));
    imaSeriesPict_Val = label(page, "imaSeriesPict_Val", 0, QRect(10, 316, 300, 120));
    imaSeriesPict_Val->setAlignment(Qt::AlignCenter);
    memUserNote_Val = memo(page, "memUserNote_Val", QRect(10, 440, 300, 112));
    captionBar(page, "labValChoice", 1101, QRect(320, 8, 350, 20));
    label(page, "labSolJoinStyle", 1109, QRect(320, 35, 140, 18));
    cboSolJoinStyle = combo(page, "cboSolJoinStyle", QRect(462, 32, 208, 24), false);
    label(page, "labSolJoinStyle1", 1110, QRect(320, 63, 140, 18));
    cboSolJoinStyle1 = combo(page, "cboSolJoinStyle1", QRect(462, 60, 208, 24), false);
    // Holds the text shown for valves with an empty TYPE_DIAMETER_EA; FillValveExhaustPortTypes
    // looks it up by this object name.
    hiddenLabel(page, "labSolJoinString0", 1111);
    circuitPictures(page, "panCircuitVal", "imaCSQ_Val", "imaSOL_Val", imaCSQ_Val, imaSOL_Val);
    sbValNext = skinButton(page, "sbValNext", 1016, QRect(250, 560, 120, 30));
    sbValReturn = skinButton(page, "sbValReturn", 1059, QRect(400, 560, 120, 30));
    sbValCancel = skinButton(page, "sbValCancel", 1017, QRect(550, 560, 120, 30));
}

void TModelSelectEngine::buildPipingPage(QWidget *page)
{
    captionBar(page, "labPipTitle", 1062, QRect(10, 8, 300, 20));
    sgPipSelect = seriesGrid(page, "sgPipSelect", QRect(10, 30, 300, 280));
    imaSeriesPict_Pip = label(page, "imaSeriesPict_Pip", 0, QRect(10, 316, 300, 120));
    imaSeriesPict_Pip->setAlignment(Qt::AlignCenter);
    memUserNote_Pip = memo(page, "memUserNote_Pip", QRect(10, 440, 300, 112));
    circuitPictures(page, "panCircuitPip", "imaCSQ_Pip", "imaSOL_Pip", imaCSQ_Pip, imaSOL_Pip);
    pbPipeSelect = PlacedWidget<QProgressBar>(page, "pbPipeSelect", QRect(320, 530, 350, 18));
    pbPipeSelect->setRange(0, 100);
    // Stays hidden until sbPipNextClick starts a run, and is hidden again when the run ends.
    pbPipeSelect->hide();
    sbPipNext = skinButton(page, "sbPipNext", 1016, QRect(250, 560, 120, 30));
    sbPipReturn = skinButton(page, "sbPipReturn", 1059, QRect(400, 560, 120, 30));
    sbPipCancel = skinButton(page, "sbPipCancel", 1017, QRect(550, 560, 120, 30));
}

// Has to run after the pages are built, because it connects their widgets, and creates the three
// datasets before the first connection because the handlers use them without a null check. Host is
// the context object of the connections, so they end when Host is destroyed.
void TModelSelectEngine::wireSeriesHandlers()
{
    ConditionModels = std::make_unique<TClientDataSet>();
    SeriesModels = std::make_unique<TClientDataSet>();
    ValvePortModels = std::make_unique<TClientDataSet>();
    QObject::connect(sbConSelectNext, &TSkinButton::clicked, Host, [this] { sbConSelectNextClick(); });
    QObject::connect(SgCylSelect, &QTableWidget::currentCellChanged, Host, [this](int r, int, int, int) { SgCylSelectSelectCell(r); });
    QObject::connect(dbSelectCyl, &QTableWidget::currentCellChanged, Host, [this](int r, int, int, int) { dbSelectCylSelectCell(r); });
    QObject::connect(sgSolSelect, &QTableWidget::currentCellChanged, Host, [this](int r, int, int, int) { sgSolSelectSelectCell(r); });
    QObject::connect(sgPipSelect, &QTableWidget::currentCellChanged, Host, [this](int r, int, int, int) { sgPipSelectSelectCell(r); });
    QObject::connect(cboLoad, &QComboBox::currentIndexChanged, Host, [this] { cboLoadChange(); });
    QObject::connect(cboMount, &QComboBox::currentIndexChanged, Host, [this] { cboMountChange(); });
    QObject::connect(cboCusionStyle, &QComboBox::currentIndexChanged, Host, [this] { cboCusionStyleChange(); });
    QObject::connect(cboCylJoinStyle, &QComboBox::currentIndexChanged, Host, [this] { cboCylJoinStyleChange(); });
    QObject::connect(cboSolJoinStyle, &QComboBox::currentIndexChanged, Host, [this] { cboSolJoinStyleChange(); });
    // Both buttons share one handler, which looks at rbLoad to see the mode. The clicked signal
    // comes only from the user, not from setChecked, so code that changes the mode has to switch
    // the page itself.
    QObject::connect(rbLoad, &QRadioButton::clicked, Host, [this] { rbLoadClick(); });
    QObject::connect(rbModelName, &QRadioButton::clicked, Host, [this] { rbLoadClick(); });
    QObject::connect(sbCylNext, &TSkinButton::clicked, Host, [this] { sbCylNextClick(); });
    QObject::connect(sbCylReturn, &TSkinButton::clicked, Host, [this] { sbCylReturnClick(); });
    QObject::connect(sbValNext, &TSkinButton::clicked, Host, [this] { sbValNextClick(); });
    QObject::connect(sbValReturn, &TSkinButton::clicked, Host, [this] { sbValReturnClick(); });
    QObject::connect(sbPipNext, &TSkinButton::clicked, Host, [this] { sbPipNextClick(); });
    QObject::connect(sbPipReturn, &TSkinButton::clicked, Host, [this] { sbPipReturnClick(); });
}

// The port that decides the thread depends on the circuit: the head port for "C01", the rod port
// for the others. The name goes into filters and queries as a column, so it has to stay one of the
// columns LoadCylinderModels reads.
QString TModelSelectEngine::PortColumn() const
{
    return MyWizRec.CYLINDER_CTG.Get() == QLatin1String("C01") ? QStringLiteral("TYPE_HEADPORT")
                                                                : QStringLiteral("TYPE_RODPORT");
}

// The key comes from hidden column 4 of the row. A row without one leaves both picture and note as
// they are.
void TModelSelectEngine::ShowSeriesPicture(QTableWidget *g, int row, QLabel *image, QPlainTextEdit *note)
{
    const QString key = cell(g, row, 4);
    if (key.isEmpty())
        return;
    try {
        if (GolbalCtrl)
            GolbalCtrl->LoadSeriesPicture(key, image);
    } catch (const std::exception &) {
        // A picture that cannot be read leaves the old one.
    }
    QStringList lines;
    if (TXMLLan *l = lan())
        l->GetCatalogList(QStringLiteral("SeriesMst"), key, lines, QStringLiteral("UserNote"));
    // The note is replaced even when no lines were found, so the text of the series shown before
    // does not stay.
    note->setPlainText(lines.join(QLatin1Char('\n')));
}

// ---------------------------------------------------------------------------
// Conditions page: Next
// ---------------------------------------------------------------------------

void TModelSelectEngine::sbConSelectNextClick()
{
    // Checked before anything is disabled, so this early return has nothing to undo.
    if (!ReportBadInput())
        return;
    const TRunGuard guard(Host);
    setEnabled(false);
    pbInPut->setValue(0);
    pbInPut->show();
    try {
        // The record is reset before the conditions are copied in; the other way round the reset
        // would discard them. The check after that works on the finished record.
        ResetSelectionRecord();
        CopyConditionsToRecord();
        pbInPut->setValue(5);
        if (!CheckSelectionConditions(MyWizRec)) {
            pbInPut->hide();
            setEnabled(true);
            return;
        }
        pbInPut->setValue(40);
        // Keeps the grid handlers from reacting while the series page is filled, since
        // EnterCylinderPage does their work itself, once and in a fixed order.
        Busy = true;
        FillCylinderSeriesGrid();
        EnterCylinderPage();
        Busy = false;
    } catch (...) {
        Busy = false;
    }
    // EnterCylinderPage has done both already when it ran to its end; they are repeated for a run
    // that an exception broke off.
    pbInPut->hide();
    setEnabled(true);
}

// The series of the catalogue check, one row each in query order.
void TModelSelectEngine::FillCylinderSeriesGrid()
{
    FillSeriesGrid(CylinderSeriesSql, SgCylSelect, CylSeriesIds);
}

// Fills the series grids of all three pages. Row number and position in ids go together: the grid
// holds the name and the series number, ids the UniId that the queries need. When the query cannot
// run, grid and ids keep their former content.
bool TModelSelectEngine::FillSeriesGrid(const TSqlText &sql, QTableWidget *g, QStringList &ids)
{
    try {
        if (!GolbalCtrl || !GolbalCtrl->OpenQuery(sql.Sql, sql.Params))
            return false;
        TClientDataSet &ds = *GolbalCtrl->QueryDataSet;
        // Without the blocker, each change of the current cell during the refill would call the
        // page's select handler with half-filled ids.
        const QSignalBlocker b(g);
        ids.clear();
        g->clearContents();
        g->setRowCount(0);
        int row = 0;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            const QString number = ds.FieldByName(QStringLiteral("SeriesMst")).AsString();
            g->setRowCount(row + 1);
            // Without a language object the series number stands in for the name.
            setCell(g, row, 0, lan() ? lan()->GetCatalogText(QStringLiteral("SeriesMst"), number, QStringLiteral("SeriesName"))
                                     : number);
            setCell(g, row, 4, number);
            ids << ds.FieldByName(QStringLiteral("UniId")).AsString();
            ++row;
        }
        // Leaves no row chosen. The callers then select the remembered series by name, as row
        // numbers may differ after new conditions.
        g->setCurrentCell(-1, -1);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// The steps after the series grid is filled, up to page "Selection1".
void TModelSelectEngine::EnterCylinderPage()
{
    // Comes first because ApplySeriesFilter below needs both ConditionModels and ModelQueryLines.
    LoadCylinderModels();
    const QString cyl = MyWizRec.CYLINDER_CTG.Get();
    // The codes have the same length, so comparing them as text gives their numeric order: "C03"
    // is inside the range and "C05" is not. Circuits outside it offer only the choice by model.
    const bool loadCircuit = cyl >= QLatin1String("C01") && cyl <= QLatin1String("C04");
    {
        const QSignalBlocker b(SgCylSelect);
        if (loadCircuit) {
            FillLoadConnections();
            rbLoad->setEnabled(true);
        } else {
            rbLoad->setEnabled(false);
            // setChecked does not start rbLoadClick, so the matching page is set explicitly after
            // this block.
            rbModelName->setChecked(true);
        }
        // Signals are blocked here, so the picture and the filter for this row are set by the
        // direct calls that follow.
        if (SgCylSelect->rowCount() > 0)
            SgCylSelect->setCurrentCell(FindGridRow(SgCylSelect, LastSelectItem.SelectCylS), 0);
    }
    nbCylSelect->setCurrentIndex(loadCircuit && rbLoad->isChecked() ? 0 : 1);
    const int row = SgCylSelect->currentRow();
    ShowSeriesPicture(SgCylSelect, row, imaSeriesPict_CYL, memUserNote_CYL);
    // Refills the bracket list and sets it to the first entry, which is why the remembered bracket
    // can only be restored after this call.
    ApplySeriesFilter(row);
    if (loadCircuit && rbLoad->isChecked()) {
        {
            const QSignalBlocker b(cboMount);
            // The remembered index may come from a series with more brackets, so it is used only
            // if the present list has such an entry. The handler is then called once by hand to
            // bring picture and record in line with the box.
            if (LastSelectItem.cboMountIndex >= 0 && LastSelectItem.cboMountIndex < cboMount->count())
                cboMount->setCurrentIndex(LastSelectItem.cboMountIndex);
        }
        cboMountChange();
        {
            const QSignalBlocker b(cboLoad);
            if (LastSelectItem.cboLoadIndex >= 0 && LastSelectItem.cboLoadIndex < cboLoad->count())
                cboLoad->setCurrentIndex(LastSelectItem.cboLoadIndex);
        }
        cboLoadChange();
    }
    // ApplySeriesFilter left the dataset on its first row. Moving it to the remembered model lets
    // FillModelGrid below mark that row.
    if (SeriesModels->Active())
        SeriesModels->Locate(QStringLiteral("Id"), LastSelectItem.SelectCylModelId);
    pbInPut->setValue(45);
    // The circuit does not change between the series pages, so all three get the same drawings
    // here.
    for (QLabel *l : {imaCSQ_CYL, imaCSQ_Val, imaCSQ_Pip})
        l->setPixmap(m_circuit);
    for (QLabel *l : {imaSOL_CYL, imaSOL_Val, imaSOL_Pip})
        l->setPixmap(m_valve);
    pbInPut->setValue(50);
    pbInPut->hide();
    setEnabled(true);
    HighlightFlowStep(3);
    if (rbModelName->isChecked() && LastSelectItem.SelectCylS.isEmpty() && SeriesModels->Active())
        SeriesModels->First();
    // The grid takes its current row from the dataset's position, so the dataset has to be placed
    // before this call.
    FillModelGrid(dbSelectCyl);
    const QString id = cell(dbSelectCyl, dbSelectCyl->currentRow(), 4);
    if (!id.isEmpty())
        SeriesModels->Locate(QStringLiteral("Id"), id.toInt());
    showTopPage(pgCylSeries);
}

// Reads the same models into two datasets. ConditionModels keeps all that meet the conditions and
// answers which cushions and ports a series has; SeriesModels is narrowed to the chosen series by
// ApplySeriesFilter.
void TModelSelectEngine::LoadCylinderModels()
{
    QString base = QStringLiteral("SELECT Id, M_Name, Type_Inst, SeriesID, AirCushion, TYPE_RODPORT, TYPE_HEADPORT FROM M_CYLINDER");
    // The first condition starts the WHERE and the others join it, so A and B become " WHERE A AND
    // B". With no condition the text has no WHERE, a case ApplySeriesFilter handles.
    for (qsizetype i = 0; i < CylinderQuery.Conditions.size(); ++i)
        base += (i == 0 ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + CylinderQuery.Conditions.at(i);
    // Kept as separate lines so that ApplySeriesFilter can put the series line between the base
    // and the order.
    ModelQueryLines = {base, QStringLiteral(" ORDER BY M_NAME")};
    try {
        openInto(BindSqlParams(base), *ConditionModels);
        openInto(BindSqlParams(base + QStringLiteral(" ORDER BY M_NAME")), *SeriesModels);
    } catch (const std::exception &) {
    }
}

// Offers the "J" codes of CircMast. LoadCodes runs parallel to the entries of cboLoad, so an index
// of the box is also an index of the code.
void TModelSelectEngine::FillLoadConnections()
{
    if (!GolbalCtrl)
        return;
    // CFT_STA 0 asks for Use_Category 1 and other values for 0, as an exact match.
    // FillMountingBrackets maps the field the other way round and uses an upper limit, so the two
    // must not share this value.
    const int category = MyWizRec.CFT_STA == 0 ? 1 : 0;
    if (!GolbalCtrl->OpenQuery(QStringLiteral("SELECT CodeNumber, Use_Category FROM CircMast WHERE CodeNumber LIKE 'J%' "
                                              "AND (Use_Category = ?) ORDER BY CodeNumber"),
                               {category}))
        return;
    TClientDataSet &ds = *GolbalCtrl->QueryDataSet;
    QStringList names;
    LoadCodes.clear();
    try {
        for (ds.First(); !ds.Eof(); ds.Next()) {
            const QString code = ds.FieldByName(QStringLiteral("CodeNumber")).AsString();
            names << (lan() ? lan()->GetCatalogText(QStringLiteral("CircMast"), code, QStringLiteral("Name1")) : code);
            LoadCodes << code;
        }
    } catch (const std::exception &) {
    }
    fillCombo(cboLoad, names, names.isEmpty() ? -1 : 0);
    // fillCombo blocks the signal, so the picture and JOINT_CTG for the first entry are set by
    // this call.
    cboLoadChange();
}

// An empty box gives index -1 and leaves the record as it is. A picture that cannot be loaded does
// not keep the code from being stored, because the record is set after the try block.
void TModelSelectEngine::cboLoadChange()
{
    const int i = cboLoad->currentIndex();
    if (i < 0 || i >= LoadCodes.size())
        return;
    try {
        if (GolbalCtrl)
            GolbalCtrl->LoadLoadTypePicture(LoadCodes[i], imaLoad);
    } catch (const std::exception &) {
    }
    MyWizRec.JOINT_CTG.Set(LoadCodes[i].left(50));
}

// Narrows SeriesModels to the series, cushion and port chosen, then derives the brackets from the
// rows found. It runs for a new series as well as for a change of the cushion or port box; the two
// flags tell which of these it is.
void TModelSelectEngine::ApplySeriesFilter(int row)
{
    if (row < 0 || row >= CylSeriesIds.size())
        return;
    const QString port = PortColumn();
    // A new series refills both boxes and a changed cushion only the ports. A changed port refills
    // neither, as that could replace the choice the user has just made.
    if (!CushionChanging && !PortChanging)
        FillCushionAndPortTypes(row, port);
    else if (CushionChanging)
        RefillPortTypes(row, port);
    const QString id = CylSeriesIds[row];
    const QString cushion = CushionCodes.value(cboCusionStyle->currentIndex());
    const QString type = CylPortTypes.value(cboCylJoinStyle->currentIndex());
    // For a series with id 12, air cushion, rod port and thread G this becomes: and SeriesID=12
    // and AirCushion<>0 and (TYPE_RODPORT=G or TYPE_RODPORT=M), with the values written through
    // SqlParam. Type "C" has to match exactly; the other types also accept "M".
    QString line = QStringLiteral("and SeriesID=") + SqlParam(id);
    if (cushion == QLatin1String("1"))
        line += QStringLiteral(" and AirCushion<>0");
    else if (cushion == QLatin1String("0"))
        line += QStringLiteral(" and AirCushion=0");
    if (type == QLatin1String("C"))
        line += QStringLiteral(" and ") + port + QStringLiteral("=") + SqlParam(type);
    else if (!type.isEmpty())
        line += QStringLiteral(" and (") + port + QStringLiteral("=") + SqlParam(type) + QStringLiteral(" or ") + port +
                QStringLiteral("=") + SqlParam(QStringLiteral("M")) + QLatin1Char(')');
    // Takes off the order line and then the series line of the previous call before adding new
    // ones. The lines therefore stay base, series, order, however often the user changes a choice.
    if (!ModelQueryLines.isEmpty() && ModelQueryLines.last().contains(QLatin1String("ORDER")))
        ModelQueryLines.removeLast();
    if (!ModelQueryLines.isEmpty() && ModelQueryLines.last().contains(QLatin1String("SeriesID=")))
        ModelQueryLines.removeLast();
    ModelQueryLines << line << QStringLiteral(" ORDER BY M_NAME");
    SeriesModels->Clear();
    try {
        // The base line holds no WHERE when the descriptor has no
        // condition: the series line then starts one.
        QString text = ModelQueryLines.first();
        const bool hasWhere = text.contains(QLatin1String(" WHERE "));
        // line.mid(4) drops the leading "and ", so "and SeriesID=..." becomes "WHERE
        // SeriesID=...".
        text += QLatin1Char('\n') + (hasWhere ? line : QStringLiteral("WHERE ") + line.mid(4));
        text += QStringLiteral("\n ORDER BY M_NAME");
        if (!openInto(BindSqlParams(text), *SeriesModels))
            return;
        MountingList.clear();
        MountingScratch.clear();
        // Collects each mounting type once over all models of the series, as Type_Inst holds
        // several separated by commas. An empty MountingList means that no model names any.
        for (SeriesModels->First(); !SeriesModels->Eof(); SeriesModels->Next()) {
            TGolbalCtrl::SplitCommaList(MountingScratch, SeriesModels->FieldByName(QStringLiteral("Type_Inst")).AsString());
            for (const QString &m : std::as_const(MountingScratch))
                if (!m.isEmpty() && !MountingList.contains(m))
                    MountingList << m;
        }
        // The loop ended behind the last row; the dataset goes back to the first so that a current
        // model exists again.
        SeriesModels->First();
        FillMountingBrackets(cell(SgCylSelect, row, 0));
        // In model mode the visible list has to follow the new rows, which rbLoadClick does by
        // refilling it.
        if (rbModelName->isChecked())
            rbLoadClick();
    } catch (const std::exception &) {
    }
}

// Offers only cushion kinds that the series has among the models meeting the conditions.
// CushionCodes runs parallel to the box: "1" for models with air cushion, "0" for those without.
void TModelSelectEngine::FillCushionAndPortTypes(int row, const QString &portColumn)
{
    const QString id = CylSeriesIds.value(row);
    QStringList names;
    CushionCodes.clear();
    const QString series = QStringLiteral("SeriesID=") + quoted(id);
    if (anyRow(*ConditionModels, series + QStringLiteral(" and AirCushion<>0"))) {
        names << findChild<QLabel *>(QStringLiteral("labCusionStylecboString"))->text();
        CushionCodes << QStringLiteral("1");
    }
    if (anyRow(*ConditionModels, series + QStringLiteral(" and AirCushion=0"))) {
        names << findChild<QLabel *>(QStringLiteral("labCusionStylecboString1"))->text();
        CushionCodes << QStringLiteral("0");
    }
    // With the codes "1", "0" and a remembered style of 0 the index is 1. A style the series does
    // not have falls back to the first entry, and an empty list keeps -1.
    int index = CushionCodes.indexOf(QString::number(LastSelectItem.CusionStyle));
    if (index < 0 && !CushionCodes.isEmpty())
        index = 0;
    fillCombo(cboCusionStyle, names, index);
    // Comes after the cushion box is set, because the port types are limited to the cushion chosen
    // there.
    RefillPortTypes(row, portColumn);
}

// The port types of the series under the chosen cushion; the first fill
// also offers "U", a refill keeps the choice made until now.
void TModelSelectEngine::RefillPortTypes(int row, const QString &portColumn)
{
    const bool first = !CushionChanging;
    // The port chosen now is saved before the list is rebuilt, so chosenIndex can find it again
    // under the new cushion. On a first fill the box still shows another series, so the remembered
    // type is used instead.
    if (!first)
        LastSelectItem.CylJoinStyle = CylPortTypes.value(cboCylJoinStyle->currentIndex());
    const QString id = CylSeriesIds.value(row);
    QString base = QStringLiteral("SeriesID=") + quoted(id);
    const QString cushion = CushionCodes.value(cboCusionStyle->currentIndex());
    if (cushion == QLatin1String("1"))
        base += QStringLiteral(" and AirCushion<>0");
    else if (cushion == QLatin1String("0"))
        base += QStringLiteral(" and AirCushion=0");
    // Each test adds one port type to the series and cushion filter, so a type is offered only if
    // a model with exactly that combination exists.
    auto has = [&](const QString &t) {
        return anyRow(*ConditionModels, base + QStringLiteral(" and ") + portColumn + QStringLiteral("=") + quoted(t));
    };
    QStringList types;
    QStringList order = kPortOrder;
    if (first)
        order << QStringLiteral("U");
    for (const QString &t : std::as_const(order))
        if (has(t))
            types << t;
    // "M" is offered by itself only when none of the types above was found. Otherwise it needs no
    // entry, since ApplySeriesFilter accepts "M" models along with the chosen thread.
    if (types.isEmpty() && has(QStringLiteral("M")))
        types << QStringLiteral("M");
    const TWizRec &w = MyWizRec;
    // "C" needs JOINTYPE 1 and either "S01" or both locations other than 0. With SPLOC_R 1 and
    // SPLOC_L 0, for example, it is left out unless the category is "S01". The valve page makes
    // the same test against location 2.
    if (has(QStringLiteral("C")) && w.JOINTYPE == 1 &&
        (w.SPDCONT_CTG.Get() == QLatin1String("S01") || (w.SPLOC_R != 0 && w.SPLOC_L != 0)))
        types << QStringLiteral("C");
    // Stored together with the box, since its index is used to look up the type in CylPortTypes.
    CylPortTypes = types;
    fillCombo(cboCylJoinStyle, types, chosenIndex(types, LastSelectItem.CylJoinStyle));
}

// Fills the bracket box from the "B" codes of CircMast. MountNames, MountCodes and the shown texts
// grow together, so one index of the box fits all three; an entry added to one must be added to
// the others.
void TModelSelectEngine::FillMountingBrackets(const QString &seriesName)
{
    if (!GolbalCtrl)
        return;
    // The limit is inclusive: with CFT_STA 0 only categories up to 0 are offered, otherwise those
    // up to 1.
    const int category = MyWizRec.CFT_STA != 0 ? 1 : 0;
    if (!GolbalCtrl->OpenQuery(QStringLiteral("SELECT CodeNumber, Use_Category FROM CircMast WHERE CodeNumber LIKE 'B%' "
                                              "AND (Use_Category <= ?) ORDER BY CodeNumber"),
                               {category}))
        return;
    TClientDataSet &ds = *GolbalCtrl->QueryDataSet;
    QStringList shown;
    MountNames.clear();
    MountCodes.clear();
    auto catalog = [](const QString &code, const char *field) {
        return lan() ? lan()->GetCatalogText(QStringLiteral("CircMast"), code, QLatin1String(field)) : code;
    };
    try {
        QList<int> taken;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            const QString code = ds.FieldByName(QStringLiteral("CodeNumber")).AsString();
            const QString name1 = catalog(code, "Name1");
            // When the series names no mounting types, no entry is filtered out.
            bool take = MountingList.isEmpty();
            for (const QString &m : std::as_const(MountingScratch))
                take = take || name1.compare(m, Qt::CaseInsensitive) == 0;
            if (!take)
                continue;
            MountNames << name1;
            MountCodes << code;
            shown << catalog(code, "Name2");
        }
        // The series "KVD" also names its B05 and B06 brackets by their
        // other designation.
        if (!SimpleScreen && !MountingList.isEmpty() && seriesName.trimmed() == QLatin1String("KVD")) {
            // The count is taken before the loop because the loop appends to the same lists; with
            // a live count it would also visit the copies, which carry the same codes and would be
            // copied again.
            const qsizetype n = MountCodes.size();
            for (qsizetype i = 0; i < n; ++i) {
                if (MountCodes[i] == QLatin1String("B05"))
                    shown << QString(shown[i]).replace(QStringLiteral("B"), QStringLiteral("M/B"));
                else if (MountCodes[i] == QLatin1String("B06"))
                    shown << QString(shown[i]).replace(QStringLiteral("BZ"), QStringLiteral("MZ/BZ"));
                else
                    continue;
                // The copy keeps name and code of the original and differs only in the shown text.
                // sbPipNextClick relies on that text to tell "MZ" from "BZ".
                MountNames << MountNames[i];
                MountCodes << MountCodes[i];
            }
        }
    } catch (const std::exception &) {
    }
    fillCombo(cboMount, shown, shown.isEmpty() ? -1 : 0);
    // The signal was blocked during the fill, so picture and SUPPORT_CTG are set here for the
    // first entry.
    cboMountChange();
}

// Keeps SUPPORT_CTG in step with the box. With no bracket listed the method returns early and the
// record keeps its old code, so SelectCylinderModel checks the index again before it searches.
void TModelSelectEngine::cboMountChange()
{
    const int i = cboMount->currentIndex();
    if (i < 0 || i >= MountCodes.size())
        return;
    try {
        if (GolbalCtrl)
            GolbalCtrl->LoadMountingPicture(MountCodes[i], imaMount);
    } catch (const std::exception &) {
    }
    MyWizRec.SUPPORT_CTG.Set(MountCodes[i]);
}

// Lists the rows of SeriesModels in dataset order and marks the one the dataset stood on. Callers
// choose the marked row by moving the dataset first.
void TModelSelectEngine::FillModelGrid(QTableWidget *g)
{
    const QSignalBlocker b(g);
    g->clearContents();
    g->setRowCount(0);
    if (!SeriesModels->Active())
        return;
    try {
        // RecNo counts from 1 and grid rows from 0. If it is 3, the dataset goes to the first row
        // and two steps on, and grid row 2 is marked. A RecNo of 0 marks the first row, if there
        // is one.
        const int keep = SeriesModels->RecNo();
        int row = 0;
        for (SeriesModels->First(); !SeriesModels->Eof(); SeriesModels->Next()) {
            g->setRowCount(row + 1);
            // Bracket and stroke are not fixed yet, so both places in the model name are shown as
            // "[]".
            setCell(g, row, 0, FillModelTemplate(SeriesModels->FieldByName(QStringLiteral("M_Name")).AsString(),
                                                 QStringLiteral("[]"), QStringLiteral("[]")));
            setCell(g, row, 4, SeriesModels->FieldByName(QStringLiteral("ID")).AsString());
            ++row;
        }
        SeriesModels->First();
        for (int i = 1; i < keep; ++i)
            SeriesModels->Next();
        g->setCurrentCell(keep > 0 ? keep - 1 : (row > 0 ? 0 : -1), 0);
    } catch (const std::exception &) {
    }
}

// Shows the page that fits the chosen mode. Going to the model list starts again at the first
// model, since FillModelGrid marks the row the dataset stands on.
void TModelSelectEngine::rbLoadClick()
{
    if (rbLoad->isChecked()) {
        nbCylSelect->setCurrentIndex(0);
        return;
    }
    nbCylSelect->setCurrentIndex(1);
    if (SeriesModels->Active()) {
        SeriesModels->First();
        // ApplySeriesFilter can call this while the caller already holds Busy, so the former value
        // is put back instead of false.
        const bool was = Busy;
        Busy = true;
        FillModelGrid(dbSelectCyl);
        Busy = was;
    }
}

// A new series resets the model choice to its first row. Calls with row -1, which a cleared grid
// sends, and calls while a page is being filled are ignored.
void TModelSelectEngine::SgCylSelectSelectCell(int row)
{
    if (row < 0 || Busy)
        return;
    ShowSeriesPicture(SgCylSelect, row, imaSeriesPict_CYL, memUserNote_CYL);
    ApplySeriesFilter(row);
    SeriesModels->First();
    Busy = true;
    FillModelGrid(dbSelectCyl);
    Busy = false;
}

// Moves the dataset along with the grid, because SelectCylinderModel and StoreCylinderChoice read
// the chosen model from the current record of SeriesModels.
void TModelSelectEngine::dbSelectCylSelectCell(int row)
{
    if (row < 0 || Busy)
        return;
    const QString id = cell(dbSelectCyl, row, 4);
    if (!id.isEmpty())
        SeriesModels->Locate(QStringLiteral("ID"), id.toInt());
}

// The flag makes ApplySeriesFilter refill only the port types and tells RefillPortTypes to keep
// the present port if the new cushion still has it.
void TModelSelectEngine::cboCusionStyleChange()
{
    if (CylSeriesIds.isEmpty())
        return;
    CushionChanging = true;
    ApplySeriesFilter(SgCylSelect->currentRow());
    CushionChanging = false;
}

// The flag leaves both boxes untouched, so only the models and brackets follow the new port.
void TModelSelectEngine::cboCylJoinStyleChange()
{
    if (CylSeriesIds.isEmpty())
        return;
    PortChanging = true;
    ApplySeriesFilter(SgCylSelect->currentRow());
    PortChanging = false;
}

// ---------------------------------------------------------------------------
// Cylinder page: the model
// ---------------------------------------------------------------------------

bool TModelSelectEngine::SelectCylinderModel()
{
    // Finds the cylinder in one of two ways: by load and bracket within the series, or by checking
    // the model the user picked. Both give a result code; on 0 the valve series are prepared, and
    // the method returns true only if that works too.
    const int row = SgCylSelect->currentRow();
    const QString seriesName = cell(SgCylSelect, row, 0);
    const QString id = CylSeriesIds.value(row);
    const QString cushionCode = CushionCodes.value(cboCusionStyle->currentIndex());
    const int cushion = cushionCode == QLatin1String("1") ? 1 : 0;
    const QString type = CylPortTypes.value(cboCylJoinStyle->currentIndex());
    // No port type gives an empty list, "C" stands alone, and a thread such as "RC" gives "RC" and
    // "M", the same rule as in ApplySeriesFilter.
    const QStringList portTypes = type.isEmpty() ? QStringList()
                                  : type == QLatin1String("C") ? QStringList{type}
                                                               : QStringList{type, QStringLiteral("M")};
    // A successful earlier pass added its series at the end of the list. Without the removal,
    // going back and choosing another series would ask for two series at once and find nothing.
    if (!CylinderQuery.Conditions.isEmpty() && CylinderQuery.Conditions.last().contains(QLatin1String("SeriesID")))
        CylinderQuery.Conditions.removeLast();
    const QString cyl = MyWizRec.CYLINDER_CTG.Get();
    const bool pathA = cyl >= QLatin1String("C01") && cyl <= QLatin1String("C04") && rbLoad->isChecked();
    int result = 0;
    if (pathA) {
        const int m = cboMount->currentIndex();
        // Without a bracket there is nothing to search for.
        if (m < 0 || m >= MountCodes.size()) {
            ShowMessageText(MessageText(QStringLiteral("ERRMSG401")).arg(MessageText(QStringLiteral("ERRMSG421"))),
                            mtWarning);
            return false;
        }
        // The search takes the bracket by its catalogue name, not its code; the code is used only
        // when there is no language object.
        const QString bracket = lan() ? lan()->GetCatalogText(QStringLiteral("CircMast"), MountCodes[m], QStringLiteral("Name1"))
                                      : MountCodes[m];
        result = SelectCylinderInSeries(MyWizRec, id, portTypes, cushion, bracket);
    } else {
        // The choice by model has no load connection or bracket, so codes left from the load page
        // must not stay in the record.
        MyWizRec.JOINT_CTG.Clear();
        MyWizRec.SUPPORT_CTG.Clear();
        // Works on a copy, so the cushion and port conditions added below do not stay in the
        // shared CylinderQuery.
        TQryOutRec q = CylinderQuery;
        q.SelectText = QStringLiteral(
            "SELECT ID, M_Name, AIRCUSHION, IS_DUAL, SINGLE_DOUBLE, AREA_CHO_ROD, SIZE_TUBE, SIZE_ROD, ID_CIRCUIT, "
            "WEIGHT_PSTN, WEIGHT_ROD, WEIGHT_MOVE, UNIT_WEIGHT_MOVE, FRIC1_STA, FRIC2_STA, CFT_STA, CONST_SPRING, "
            "LOAD_INST, AREA_HEAD_IN, RATIO_HEAD_IN, RATIO_HEAD_OUT, AREA_ENDHEAD, AREA_HEAD, AREA_ROD_IN, "
            "RATIO_ROD_IN, RATIO_ROD_OUT, AREA_ENDROD, AREA_ROD, DIAMETER_RING_H, DIAMETER_RING_R, "
            "LENGTH_CUSHION_H, LENGTH_CUSHION_R, AREA_CUSHION, AREA_CHO_HEAD, RATIO_CUSHION_HEAD, "
            "RATIO_CUSHION_ROD, HEAD_CUSHION_AREA, ROD_CUSHION_AREA, HEAD_CUSHION_RATIO, ROD_CUSHION_RATIO, "
            "RATIO_CHO_HEAD FROM M_CYLINDER");
        q.Conditions << QStringLiteral("SeriesID=") + SqlParam(id)
                     << (cushion == 1 ? QStringLiteral("(AirCushion=1 or AirCushion=2)") : QStringLiteral("AirCushion=0"));
        if (type == QLatin1String("C"))
            q.Conditions << PortColumn() + QStringLiteral("=") + SqlParam(type);
        else if (!type.isEmpty())
            q.Conditions << PortColumn() + QStringLiteral(" in (") + SqlParam(type) + QStringLiteral(",") +
                                SqlParam(QStringLiteral("M")) + QLatin1Char(')');
        // Ordering by SIZE_TUBE puts the candidates in rising tube size.
        q.OrderText = QStringLiteral("order by SIZE_TUBE");
        if (!CylinderCandidates || !OpenCandidates(BuildQuerySql(q), *CylinderCandidates))
            return false;
        CylinderCandidates->First();
        QString model;
        try {
            // The dataset's current record is the model marked in the grid. If it cannot be read,
            // the id stays empty.
            model = SeriesModels->Active() ? SeriesModels->FieldByName(QStringLiteral("ID")).AsString() : QString();
        } catch (const std::exception &) {
        }
        result = CheckChosenCylinder(MyWizRec, model);
    }
    auto say = [](const char *key, const char *reason) {
        ShowMessageText(MessageText(QLatin1String(key)).arg(MessageText(QLatin1String(reason))), mtWarning);
    };
    if (result == 0) {
        // Added only after success and at the end of the list, where the check near the top of
        // this method looks for it on the next pass.
        CylinderQuery.Conditions << QStringLiteral("SeriesID=") + SqlParam(id);
        MyWizRec.SelectCylSeries.Set(id);
        const int valves = PrepareValveSeries(MyWizRec);
        if (valves == 2)
            ShowMessageKey(QStringLiteral("ERRMSG403"), mtWarning);
        else if (valves == 92)
            ShowMessageKey(QStringLiteral("ERRMSG905"), mtWarning);
        return valves == 0;
    }
    // In load mode the codes 1 to 3 share one message and differ in the reason put into it: 1
    // takes ERRMSG420, 2 ERRMSG421 and 3 ERRMSG422.
    if (pathA && result >= 1 && result <= 3) {
        say("ERRMSG416", result == 1 ? "ERRMSG420" : result == 2 ? "ERRMSG421" : "ERRMSG422");
        return false;
    }
    if (!pathA && (result == 1 || result == 3)) {
        // The record must not keep a cylinder that did not pass the check. Code 3 then ends
        // without a message from here.
        MyWizRec.SelectCylinderID = 0;
        if (result == 3)
            return false;
        if (!GolbalCtrl || !GolbalCtrl->OpenQuery(CylinderSeriesSql.Sql, CylinderSeriesSql.Params))
            return false;
        int others = 0;
        TClientDataSet &ds = *GolbalCtrl->QueryDataSet;
        try {
            // Counts the other series the catalogue check found, as each comparison adds 0 or 1.
            // With three series of which one is the chosen, others is 2 and the message is
            // ERRMSG411; if the chosen one is the only one, it is ERRMSG401.
            for (ds.First(); !ds.Eof(); ds.Next())
                others += ds.FieldByName(QStringLiteral("UniID")).AsString() != id;
        } catch (const std::exception &) {
        }
        say(others > 0 ? "ERRMSG411" : "ERRMSG401", "ERRMSG420");
        return false;
    }
    if (result == 92)
        ShowMessageKey(QStringLiteral("ERRMSG905"), mtWarning);
    // Library message 1 while a bore is timed: the cylinder cannot start.
    else if (result == 91)
        ShowMessageKey(QStringLiteral("ERRMSG904"), mtWarning);
    return false;
}

// Remembers the page for EnterCylinderPage. The series is kept by name and the model by id,
// because row numbers change with the conditions. Load and bracket are kept as box indexes, which
// is why they are checked against the list when restored.
void TModelSelectEngine::StoreCylinderChoice()
{
    LastSelectItem.SelectCylS = cell(SgCylSelect, SgCylSelect->currentRow(), 0).trimmed();
    try {
        LastSelectItem.SelectCylModelId =
            SeriesModels->Active() && SeriesModels->RecNo() > 0 ? SeriesModels->FieldByName(QStringLiteral("Id")).AsInteger() : 0;
    } catch (const std::exception &) {
        LastSelectItem.SelectCylModelId = 0;
    }
    LastSelectItem.cboMountIndex = cboMount->currentIndex();
    LastSelectItem.CusionStyle = CushionCodes.value(cboCusionStyle->currentIndex()).toInt();
    LastSelectItem.CylJoinStyle = CylPortTypes.value(cboCylJoinStyle->currentIndex());
    LastSelectItem.cboLoadIndex = cboLoad->currentIndex();
}

// Finds the cylinder, brings the page in line with it, then fills and shows the valve page. On
// failure the user stays here and only Busy and the cursor are put back.
void TModelSelectEngine::sbCylNextClick()
{
    const TRunGuard guard(Host);
    // In model mode the grid decides: the dataset is moved to the marked row before
    // SelectCylinderModel reads it.
    if (nbCylSelect->currentIndex() == 1) {
        const QString id = cell(dbSelectCyl, dbSelectCyl->currentRow(), 4);
        if (!id.isEmpty())
            SeriesModels->Locate(QStringLiteral("ID"), id.toInt());
    }
    Busy = true;
    int remembered = 0;
    try {
        remembered = SeriesModels->Active() && SeriesModels->RecNo() > 0
                         ? SeriesModels->FieldByName(QStringLiteral("ID")).AsInteger() : 0;
    } catch (const std::exception &) {
    }
    SetBusyCursor(true);
    const bool ok = SelectCylinderModel();
    SetBusyCursor(false);
    if (!ok) {
        Busy = false;
        return;
    }
    // The selection may end with another model than the marked one. Grid and dataset then move to
    // it, so that StoreCylinderChoice below remembers the cylinder really chosen. A model not in
    // the grid leaves the marked row as it is.
    if (MyWizRec.SelectCylinderID != remembered) {
        const int row = [&] {
            for (int r = 0; r < dbSelectCyl->rowCount(); ++r)
                if (cell(dbSelectCyl, r, 4).toInt() == MyWizRec.SelectCylinderID)
                    return r;
            return -1;
        }();
        if (row >= 0) {
            const QSignalBlocker b(dbSelectCyl);
            dbSelectCyl->setCurrentCell(row, 0);
        }
        SeriesModels->Locate(QStringLiteral("ID"), MyWizRec.SelectCylinderID);
    }
    if (MyWizRec.JOINTYPE == 2) {
        const QString type = CylPortTypes.value(cboCylJoinStyle->currentIndex());
        QStringList &c = SpeedControllerLQuery.Conditions;
        // Conditions of an earlier pass are removed before the new ones are added; otherwise a
        // second Next with another port would demand both threads.
        removeFirstContaining(c, QStringLiteral("TYPE_DIAMETER_IN"));
        removeFirstContaining(c, QStringLiteral("TYPE_DIAMETER_OUT"));
        for (const char *column : {"TYPE_DIAMETER_IN", "TYPE_DIAMETER_OUT"})
            c << QStringLiteral("(%1=").arg(QLatin1String(column)) + SqlParam(type) + QStringLiteral(" or %1=").arg(QLatin1String(column)) +
                     SqlParam(QStringLiteral("M")) + QLatin1Char(')');
        SpconLBaseSql = BuildQuerySql(SpeedControllerLQuery).Literal();
        // Both sides start from the same query text, the one built from the conditions above.
        SpconRBaseSql = SpconLBaseSql;
    }
    EnterValvePage();
    HighlightFlowStep(4);
    StoreCylinderChoice();
    showTopPage(pgValSeries);
    Busy = false;
}

// Stores the choices on the way back too, so the page can be restored when the user comes forward
// again.
void TModelSelectEngine::sbCylReturnClick()
{
    showTopPage(pgConditions);
    StoreCylinderChoice();
    HighlightFlowStep(2);
}

// ---------------------------------------------------------------------------
// Valve page
// ---------------------------------------------------------------------------

void TModelSelectEngine::EnterValvePage()
{
    // The order of the steps matters: the series row is needed for the port types, and the port
    // chosen there for the exhaust port types.
    FillSeriesGrid(ValveSeriesSql, sgSolSelect, ValveSeriesIds);
    {
        const QSignalBlocker b(sgSolSelect);
        if (sgSolSelect->rowCount() > 0)
            sgSolSelect->setCurrentCell(FindGridRow(sgSolSelect, LastSelectItem.SelectVavle), 0);
    }
    const int row = sgSolSelect->currentRow();
    FillValvePortTypes(row);
    FillValveExhaustPortTypes(row);
    ShowSeriesPicture(sgSolSelect, row, imaSeriesPict_Val, memUserNote_Val);
}

// The valve descriptor's conditions with the page's own before the last.
static QString valveConditionText()
{
    QString text;
    for (qsizetype i = 0; i < ValveQuery.Conditions.size(); ++i)
        text += (i == 0 ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + ValveQuery.Conditions.at(i);
    return text;
}

// Offers the port types found among the valves of the series that meet the conditions. fillCombo
// does not start the change handler, so callers run FillValveExhaustPortTypes next.
void TModelSelectEngine::FillValvePortTypes(int row)
{
    if (row < 0 || row >= ValveSeriesIds.size())
        return;
    // The series is joined with "and", so ValveQuery must hold at least one condition to supply
    // the WHERE.
    const QString text = QStringLiteral("SELECT SeriesID, TYPE_DIAMETER_A FROM M_VALVE") + valveConditionText() +
                         QStringLiteral(" and SeriesID=") + SqlParam(ValveSeriesIds[row]) + QLatin1Char(' ') + ValveQuery.OrderText;
    try {
        if (!openInto(BindSqlParams(text), *ValvePortModels))
            return;
        auto has = [&](const QString &t) { return anyRow(*ValvePortModels, QStringLiteral("TYPE_DIAMETER_A=") + quoted(t)); };
        QStringList types;
        for (const QString &t : kPortOrder)
            if (has(t))
                types << t;
        if (types.isEmpty() && has(QStringLiteral("M")))
            types << QStringLiteral("M");
        const TWizRec &w = MyWizRec;
        // The rule follows the one for the cylinder's ports, but here "C" is ruled out by a
        // location of 2 instead of 0, unless the category is "S01".
        if (has(QStringLiteral("C")) && w.JOINTYPE == 1 &&
            (w.SPDCONT_CTG.Get() == QLatin1String("S01") || (w.SPLOC_R != 2 && w.SPLOC_L != 2)))
            types << QStringLiteral("C");
        if (has(QStringLiteral("N")))
            types << QStringLiteral("N");
        ValvePortTypes = types;
        fillCombo(cboSolJoinStyle, types, chosenIndex(types, LastSelectItem.SolJoinStyle));
    } catch (const std::exception &) {
    }
}

// Lists the exhaust port types of valves that have exactly the chosen TYPE_DIAMETER_A.
// ValveExhaustPortTypes runs parallel to the box and holds the code behind each shown text.
void TModelSelectEngine::FillValveExhaustPortTypes(int row)
{
    if (row < 0 || row >= ValveSeriesIds.size())
        return;
    const QString text = QStringLiteral("SELECT SeriesID, TYPE_DIAMETER_A, TYPE_DIAMETER_EA  FROM M_VALVE") +
                         valveConditionText() + QStringLiteral(" and SeriesID=") + SqlParam(ValveSeriesIds[row]) +
                         QStringLiteral(" and TYPE_DIAMETER_A=") +
                         SqlParam(ValvePortTypes.value(cboSolJoinStyle->currentIndex()));
    try {
        if (!openInto(BindSqlParams(text + QLatin1Char(' ') + ValveQuery.OrderText), *ValvePortModels))
            return;
        QStringList names;
        ValveExhaustPortTypes.clear();
        // Emptied before the second query, so a failure leaves no types of another series to
        // choose. An empty box also means that SelectValveAndPiping adds no exhaust condition.
        fillCombo(cboSolJoinStyle1, {}, -1);
        // The order clause has no parameters of its own, so the parameters of the text without it
        // fit this query as well. Sorting brings empty exhaust types to the front, and looking at
        // the first row is then enough to detect them.
        if (!GolbalCtrl->OpenQuery(BindSqlParams(text + QStringLiteral(" ORDER BY TYPE_DIAMETER_EA")).Sql,
                                   BindSqlParams(text).Params))
            return;
        TClientDataSet &ds = *GolbalCtrl->QueryDataSet;
        ds.First();
        int chosen = -1;
        if (!ds.Eof() && ds.FieldByName(QStringLiteral("TYPE_DIAMETER_EA")).AsString().isEmpty()) {
            names << findChild<QLabel *>(QStringLiteral("labSolJoinString0"))->text();
            // The code for "no exhaust type" is a single space. SelectValveAndPiping trims it to
            // an empty string and then asks for null or empty.
            ValveExhaustPortTypes << QStringLiteral(" ");
            chosen = 0;
        }
        auto has = [&](const QString &t) { return anyRow(*ValvePortModels, QStringLiteral("TYPE_DIAMETER_EA=") + quoted(t)); };
        QStringList types;
        for (const QString &t : kPortOrder)
            if (has(t))
                types << t;
        // "M" is offered only when there is neither a thread type nor the empty entry.
        if (types.isEmpty() && ValveExhaustPortTypes.isEmpty() && has(QStringLiteral("M")))
            types << QStringLiteral("M");
        const TWizRec &w = MyWizRec;
        if (has(QStringLiteral("C")) && w.JOINTYPE == 1 &&
            (w.SPDCONT_CTG.Get() == QLatin1String("S01") || (w.SPLOC_R != 2 && w.SPLOC_L != 2)))
            types << QStringLiteral("C");
        names << types;
        ValveExhaustPortTypes << types;
        // The remembered type wins, then the region's default, then the empty entry, then the
        // first. With the entries " " and "G" and a remembered "G" the index is 1; if neither
        // search finds anything it stays 0.
        int kept = ValveExhaustPortTypes.indexOf(LastSelectItem.SolJoinStyle1);
        if (kept < 0)
            kept = ValveExhaustPortTypes.indexOf(CurConnectionType);
        if (kept >= 0)
            chosen = kept;
        else if (chosen < 0 && !names.isEmpty())
            chosen = 0;
        fillCombo(cboSolJoinStyle1, names, chosen);
    } catch (const std::exception &) {
    }
}

// Both port lists belong to the series and are refilled in this order, since the exhaust types
// depend on the port chosen by the first call.
void TModelSelectEngine::sgSolSelectSelectCell(int row)
{
    if (row < 0 || Busy)
        return;
    ShowSeriesPicture(sgSolSelect, row, imaSeriesPict_Val, memUserNote_Val);
    FillValvePortTypes(row);
    FillValveExhaustPortTypes(row);
}

// The first port list itself stays as it is; only the exhaust types that go with the new port are
// read again.
void TModelSelectEngine::cboSolJoinStyleChange()
{
    FillValveExhaustPortTypes(sgSolSelect->currentRow());
}

// Remembers the choices before leaving, so that EnterValvePage can offer them again after the next
// search for a cylinder.
void TModelSelectEngine::sbValReturnClick()
{
    ShowSeriesPicture(SgCylSelect, SgCylSelect->currentRow(), imaSeriesPict_CYL, memUserNote_CYL);
    LastSelectItem.SolJoinStyle = ValvePortTypes.value(cboSolJoinStyle->currentIndex());
    // An empty exhaust box means nothing was offered, and the type remembered earlier is kept.
    if (!cboSolJoinStyle1->currentText().isEmpty())
        LastSelectItem.SolJoinStyle1 = ValveExhaustPortTypes.value(cboSolJoinStyle1->currentIndex());
    LastSelectItem.SelectVavle = cell(sgSolSelect, sgSolSelect->currentRow(), 0);
    HighlightFlowStep(3);
    showTopPage(pgCylSeries);
}

// The port and series conditions the valve page put before the area
// condition; the area condition stays last.
void TModelSelectEngine::RemoveValvePageConditions()
{
    // With one condition or none there is nothing from the page to remove.
    if (ValveQuery.Conditions.size() <= 1)
        return;
    QStringList &c = ValveQuery.Conditions;
    const QString area = c.takeLast();
    removeFirstContaining(c, QStringLiteral("SeriesID"));
    // One removal is enough for both ports, because SelectValveAndPiping joins the TYPE_DIAMETER_A
    // and TYPE_DIAMETER_EA parts into one condition. From [X, ports, SeriesID, area] the list goes
    // back to [X, area].
    removeFirstContaining(c, QStringLiteral("TYPE_DIAMETER_A"));
    c << area;
}

// Chooses valve, silencer and speed controllers through SelectValveAndPiping and then fills the
// piping page. The choices made here are remembered for a later return.
void TModelSelectEngine::sbValNextClick()
{
    const TRunGuard guard(Host);
    SetBusyCursor(true);
    const bool ok = SelectValveAndPiping();
    SetBusyCursor(false);
    if (!ok) {
        // The attempt may already have put its port or series condition into ValveQuery. Left
        // there, it would also narrow the port lists of the next series the user clicks.
        RemoveValvePageConditions();
        return;
    }
    // Set while the piping grid is filled, so its select handler does not run; the picture is
    // shown by the direct call below.
    Busy = true;
    FillSeriesGrid(TubeSeriesSql, sgPipSelect, PipeSeriesIds);
    {
        const QSignalBlocker b(sgPipSelect);
        if (sgPipSelect->rowCount() > 0)
            sgPipSelect->setCurrentCell(FindGridRow(sgPipSelect, LastSelectItem.SelectPipe), 0);
    }
    ShowSeriesPicture(sgPipSelect, sgPipSelect->currentRow(), imaSeriesPict_Pip, memUserNote_Pip);
    LastSelectItem.SolJoinStyle = ValvePortTypes.value(cboSolJoinStyle->currentIndex());
    if (!cboSolJoinStyle1->currentText().isEmpty())
        LastSelectItem.SolJoinStyle1 = ValveExhaustPortTypes.value(cboSolJoinStyle1->currentIndex());
    HighlightFlowStep(5);
    LastSelectItem.SelectVavle = cell(sgSolSelect, sgSolSelect->currentRow(), 0);
    showTopPage(pgPipSeries);
    Busy = false;
}

// Each step depends on the one before: the valve and silencer, then the speed controllers, then
// the piping series. The first that fails ends the method with false, and sbValNextClick takes the
// page's conditions out again.
bool TModelSelectEngine::SelectValveAndPiping()
{
    const int row = sgSolSelect->currentRow();
    if (row < 0 || row >= ValveSeriesIds.size())
        return false;
    const QString id = ValveSeriesIds[row];
    // The port condition is added only when something stands before the area condition. What an
    // earlier pass left is removed first, so the conditions do not pile up.
    if (ValveQuery.Conditions.size() > 1) {
        RemoveValvePageConditions();
        QStringList &c = ValveQuery.Conditions;
        const QString area = c.takeLast();
        const QString a = ValvePortTypes.value(cboSolJoinStyle->currentIndex());
        // As on the cylinder page, "C" has to match exactly while a thread such as "G" also
        // accepts "M", giving TYPE_DIAMETER_A in(G,M).
        QString cond = a == QLatin1String("C")
                           ? QStringLiteral("TYPE_DIAMETER_A=") + SqlParam(a)
                           : QStringLiteral("TYPE_DIAMETER_A in(") + SqlParam(a) + QLatin1Char(',') +
                                 SqlParam(QStringLiteral("M")) + QLatin1Char(')');
        if (!cboSolJoinStyle1->currentText().isEmpty()) {
            // The trim turns the entry for an empty exhaust type, a single space, into an empty
            // string, which the second branch below turns into the test for null or empty.
            const QString e = ValveExhaustPortTypes.value(cboSolJoinStyle1->currentIndex()).trimmed();
            if (e == QLatin1String("C"))
                cond += QStringLiteral(" and TYPE_DIAMETER_EA=") + SqlParam(e);
            else if (e.isEmpty())
                cond += QStringLiteral(" and ((TYPE_DIAMETER_EA is null) or (TYPE_DIAMETER_EA=''))");
            else
                cond += QStringLiteral(" and TYPE_DIAMETER_EA in(") + SqlParam(e) + QLatin1Char(',') +
                        SqlParam(QStringLiteral("M")) + QLatin1Char(')');
        }
        // Stored as one condition and placed before the area, which RemoveValvePageConditions
        // expects at the end.
        c << cond << area;
    }
    int result = SelectValveAndSilencer(MyWizRec, id);
    if (result != 0) {
        if (!GolbalCtrl || !GolbalCtrl->OpenQuery(ValveSeriesSql.Sql, ValveSeriesSql.Params))
            return false;
        // Counts the other valve series that met the conditions, to choose between the message for
        // a chosen series that fails while others remain and the one for no other series.
        int others = 0;
        TClientDataSet &ds = *GolbalCtrl->QueryDataSet;
        try {
            for (ds.First(); !ds.Eof(); ds.Next())
                others += ds.FieldByName(QStringLiteral("UniID")).AsString() != id;
        } catch (const std::exception &) {
        }
        ShowMessageKey(others > 0 ? QStringLiteral("ERRMSG412") : QStringLiteral("ERRMSG402"), mtWarning);
        return false;
    }
    QStringList &c = ValveQuery.Conditions;
    // The series is added only after a valve was found, again before the area, so the list now
    // ends with ports, series, area.
    const QString area = c.isEmpty() ? QString() : c.takeLast();
    c << QStringLiteral("SeriesID=") + SqlParam(id);
    if (!area.isEmpty())
        c << area;
    MyWizRec.SelectValSeries.Set(id);
    // JOINTYPE 2 takes the search that ignores the connection step, SelectSpeedControllersOptimal;
    // the other values go through SelectSpeedControllersByConnection. Both report success as 0.
    result = MyWizRec.JOINTYPE == 2 ? SelectSpeedControllersOptimal(MyWizRec, false)
                                    : SelectSpeedControllersByConnection(MyWizRec, false);
    // No speed controller or quick-exhaust valve of the circuit's kind is
    // large enough for the path the stroke time needs: the user is told, as
    // when the sizing finds no larger one.
    if (result != 0) {
        if (result == 2)
            ShowMessageKey(QStringLiteral("ERRMSG616"), mtWarning);
        else
            ShowRunFailure();
        return false;
    }
    if (PrepareTubeSeries(MyWizRec) != 0) {
        ShowMessageKey(QStringLiteral("ERRMSG404"), mtWarning);
        return false;
    }
    return true;
}

// ---------------------------------------------------------------------------
// Piping page
// ---------------------------------------------------------------------------

void TModelSelectEngine::sgPipSelectSelectCell(int row)
{
    // Only the picture and note follow the row. The piping series itself is read from the grid's
    // current row when RunSelectionCalculation starts.
    if (row < 0 || Busy)
        return;
    ShowSeriesPicture(sgPipSelect, row, imaSeriesPict_Pip, memUserNote_Pip);
}

// Serves the Return button and also sbPipNextClick when the run ends with code 2, so it must leave
// the valve page ready for a new choice in both cases.
void TModelSelectEngine::sbPipReturnClick()
{
    ShowSeriesPicture(sgSolSelect, sgSolSelect->currentRow(), imaSeriesPict_Val, memUserNote_Val);
    LastSelectItem.SelectPipe = cell(sgPipSelect, sgPipSelect->currentRow(), 0);
    // Takes out the port and series conditions that the last Next put in, so the valve page's
    // lists are again built from the selection conditions alone.
    RemoveValvePageConditions();
    HighlightFlowStep(4);
    showTopPage(pgValSeries);
}

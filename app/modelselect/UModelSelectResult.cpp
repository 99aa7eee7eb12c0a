// The wizard's result page: the characteristic values, the selected models
// with their fittings and quantities, the echo of the conditions, the two
// charts and the cushion and condensation checks.
#include "UFrmModelSelect.h"
#include "UModelSelectParts.h"

#include "UCalcResult.h"
#include "UCalcWizRec.h"
#include "UClientDataSet.h"
#include "UCushionCheck.h"
#include "UMessageText.h"
#include "UNumberText.h"
#include "UQuantityBinder.h"
#include "UResultCharts.h"

#include <QBuffer>
#include <QButtonGroup>
#include <QChartView>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedWidget>

#include <cmath>

using namespace ModelSelectUi;

namespace {

// The two fittings of a part: the L line's text, else the R line's, split
// at its first comma.
std::pair<QString, QString> fittingParts(const QString &l, const QString &r)
{
    // The R text is read only when the L text is empty. When both lines carry fittings the row
    // shows the L pair, and the R pair appears only in the quantities that ShowResultQuantities
    // counts.
    const QString text = l.isEmpty() ? r : l;
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    // Without a comma the whole text is the first fitting and the second stays empty.
    if (comma < 0)
        return {text, QString()};
    // Only the first comma splits: "A,B" gives "A" and "B", while "A,B,C" gives "A" and "B,C".
    return {text.left(comma), text.mid(comma + 1)};
}

// Gives the second fitting of a joint text. A text without a comma and one that ends at its comma
// both give an empty string, so the counting code needs just one isEmpty() test.
QString afterComma(const QString &text)
{
    const qsizetype comma = text.indexOf(QLatin1Char(','));
    return comma < 0 ? QString() : text.mid(comma + 1);
}

// Always writes four decimals, so 1.5 becomes "1.5000". QString::number ignores the system's
// locale, so the separator is a point everywhere.
QString fixed4(double v)
{
    return QString::number(v, 'f', 4);
}

// Reads one field of a catalogue text by table and key. Without a language object it gives an
// empty string, so the callers can set titles and hints without a test of their own and the fields
// go blank.
QString catalogText(const QString &table, const QString &key, const QString &field)
{
    return lan() ? lan()->GetCatalogText(table, key, field) : QString();
}

// Lays one child over the whole of its parent.
void fillWith(QWidget *parent, QWidget *child)
{
    // Constructing the layout with the parent installs it there. Qt refuses a second layout on the
    // same widget, so the parent must not have one yet.
    auto *l = new QVBoxLayout(parent);
    l->setContentsMargins(0, 0, 0, 0);
    l->addWidget(child);
}

// A scroll box at least as wide as its content, so that only its height
// scrolls.
class TFittedScrollArea : public QScrollArea
{
public:
    using QScrollArea::QScrollArea;
    // The width is the content's minimum plus the vertical bar and the frame on both sides:
    // content 552, a bar of 17 and a frame of 1 give 552 + 17 + 2 = 571. The bar is counted even
    // while it is hidden, so its appearance takes no width from the list. The height of 100 is
    // just a floor; the layout gives the rest.
    QSize minimumSizeHint() const override
    {
        const int content = widget() ? widget()->minimumSizeHint().width() : 0;
        return {content + verticalScrollBar()->sizeHint().width() + 2 * frameWidth(), 100};
    }
    // The preferred size equals the minimum, so a long list does not ask for a taller window.
    QSize sizeHint() const override { return minimumSizeHint(); }
};

} // namespace

// ---------------------------------------------------------------------------
// The page
// ---------------------------------------------------------------------------

void TModelSelectEngine::buildResultPage(QWidget *page)
{
    // The values and the choice of list on top of the list, the charts
    // beside them taking what the list leaves.
    // The list and the charts on their own panel, which takes the page's
    // extra room: the buttons below follow its foot.
    QWidget *bodyPanel = panel(page, "panResBody", QRect(0, 0, 1012, 554));
    auto *head = panel(bodyPanel, "panResHead", QRect(10, 8, 576, 186));
    // The children of the head are placed by fixed rectangles. The fixed size keeps the layout set
    // up below from squeezing or stretching the panel around them.
    head->setFixedSize(576, 186);
    captionBar(head, "labResTitle", 1063, QRect(0, 0, 570, 20));
    // E and B are the addresses of the engine's member pointers. The loop below creates the
    // widgets and stores them through these, which is how the members used by the filling code get
    // their values.
    struct TRow
    {
        const char *Caption;
        int Tag;
        const char *Edit;
        const char *Button;
        QLineEdit **E;
        TSpeedButtonEx **B;
    };
    // The order decides the place on the page: the first five rows go to the left column, the last
    // five to the right. ShowCharacteristicValues lists the same fields in the same order.
    const TRow rows[] = {
        {"labFullStrokeRes", 1080, "ediFullStrokeRes", "sbFullStrokeRes", &ediFullStrokeRes, &sbFullStrokeRes},
        {"labStartRes", 1081, "ediStartRes", "sbStartRes", &ediStartRes, &sbStartRes},
        {"labForceRes", 1082, "ediForceRes", "sbForceRes", &ediForceRes, &sbForceRes},
        {"labMeanRes", 1083, "ediMeanRes", "sbMeanRes", &ediMeanRes, &sbMeanRes},
        {"labMaxRes", 1084, "ediMaxRes", "sbMaxRes", &ediMaxRes, &sbMaxRes},
        {"labVelocityRes", 1085, "ediVelocityRes", "sbVelocityRes", &ediVelocityRes, &sbVelocityRes},
        {"labAcceRes", 1086, "ediAcceRes", "sbAcceRes", &ediAcceRes, &sbAcceRes},
        {"labPressureRes", 1087, "ediPressureRes", "sbPressureRes", &ediPressureRes, &sbPressureRes},
        {"labAirRes", 1088, "ediAirRes", "sbAirRes", &ediAirRes, &sbAirRes},
        {"labRequiredRes", 1089, "ediRequiredRes", "sbRequiredRes", &ediRequiredRes, &sbRequiredRes},
    };
    // The count is written out here and must follow the number of entries in rows.
    for (int i = 0; i < 10; ++i) {
        const TRow &r = rows[i];
        // Column first, then row: i = 7 gives 7 / 5 = 1 and 7 % 5 = 2, so x = 288 and y = 24 + 52
        // = 76. The lowest row ends at 128 + 22 = 150, just above the buttons at 156.
        const int x = (i / 5) * 288, y = 24 + (i % 5) * 26;
        label(head, r.Caption, r.Tag, QRect(x, y + 3, 128, 18));
        *r.E = readOnlyEdit(head, r.Edit, QRect(x + 130, y, 62, 22), true);
        *r.B = unitButton(head, r.Button, QRect(x + 194, y, 88, 22));
    }
    sbResModel = skinButton(head, "sbResModel", 1120, QRect(0, 156, 130, 26));
    sbResModel1 = skinButton(head, "sbResModel1", 1120, QRect(0, 156, 130, 26));
    // A twin of sbResModel in its place: the mode shows one of them.
    sbResModel1->setProperty("Stacked", true);
    sbResCushion = skinButton(head, "sbResCushion", 1121, QRect(134, 156, 130, 26));
    sbResConden = skinButton(head, "sbResConden", 1122, QRect(268, 156, 130, 26));

    // The outer stack holds a single page, "Selection". The switch between list, cushion and
    // condensation happens in nbResultInput inside it.
    nbResult = PlacedWidget<QStackedWidget>(bodyPanel, "nbResult", QRect(10, 194, 570, 360));
    auto *selection = new QWidget;
    selection->setObjectName(QStringLiteral("Selection"));
    nbResult->addWidget(selection);
    nbResultInput = PlacedWidget<QStackedWidget>(selection, "nbResultInput", QRect(0, 0, 570, 360));
    fillWith(selection, nbResultInput);
    // The order of the names is the page index. sbResModelClick, sbResCushionClick and
    // sbResCondenClick pass 0, 1 and 2, and the builder calls after the loop use the same numbers,
    // so a new order must be made in all these places.
    const char *pages[] = {"Model", "Cushion", "Condensation"};
    for (const char *n : pages) {
        auto *p = new QWidget;
        p->setObjectName(QLatin1String(n));
        // The cushion and condensation pages place their children by hand and have no layout, so
        // they would report no minimum size to the stack. This keeps the whole 570 by 360 area in
        // view.
        p->setMinimumSize(570, 360);
        nbResultInput->addWidget(p);
    }
    buildResultList(nbResultInput->widget(0));
    buildCushionPage(nbResultInput->widget(1));
    buildCondensationPage(nbResultInput->widget(2));

    ChartTop = PlacedWidget<QChartView>(bodyPanel, "ChartTop", QRect(588, 8, 420, 272));
    ChartDown = PlacedWidget<QChartView>(bodyPanel, "ChartDown", QRect(588, 282, 420, 272));
    SetUpResultChart(ChartTop, true);
    SetUpResultChart(ChartDown, false);
    // From here the layout arranges the head, the stack and the charts. The left and top margins
    // of 10 and 8 repeat the head's hand-placed origin, so the panel looks the same at its base
    // size.
    auto *body = new QHBoxLayout(bodyPanel);
    body->setContentsMargins(10, 8, 4, 0);
    body->setSpacing(8);
    auto *left = new QVBoxLayout;
    left->setSpacing(0);
    left->addWidget(head);
    // The head has a fixed height, so the stretch of 1 sends extra height to the stack and thus to
    // the scrolling list.
    left->addWidget(nbResult, 1);
    body->addLayout(left);
    auto *charts = new QVBoxLayout;
    charts->setSpacing(2);
    charts->addWidget(ChartTop);
    charts->addWidget(ChartDown);
    body->addLayout(charts, 1);

    sbToChrst = skinButton(page, "sbToChrst", 1064, QRect(10, 560, 130, 30));
    // Save, Print and Cancel exist twice at the same spot. EnableSaveAndPrint switches both twins
    // of Save and of Print together, so either one may be the visible one.
    sbCalSave = skinButton(page, "sbCalSave", 1065, QRect(400, 560, 110, 30));
    sbCalSave1 = skinButton(page, "sbCalSave1", 1065, QRect(400, 560, 110, 30));
    sbCalPrint = skinButton(page, "sbCalPrint", 1066, QRect(520, 560, 110, 30));
    sbCalPrint1 = skinButton(page, "sbCalPrint1", 1066, QRect(520, 560, 110, 30));
    sbCalReturn = skinButton(page, "sbCalReturn", 1059, QRect(640, 560, 110, 30));
    sbCalCancel = skinButton(page, "sbCalCancel", 1017, QRect(760, 560, 110, 30));
    sbCalCancel1 = skinButton(page, "sbCalCancel1", 1017, QRect(760, 560, 110, 30));
}

// Builds the model list in two ways on one scrolled widget. The parts sit in a grid, while the
// conditions and the circuit picture below are placed by hand with a running y. The grid's height
// is therefore fixed to the sum of the row steps, and a spacer at the end reserves the room of the
// hand-placed part.
void TModelSelectEngine::buildResultList(QWidget *page)
{
    scrResModel = new TFittedScrollArea(page);
    scrResModel->setObjectName(QStringLiteral("scrResModel"));
    fillWith(page, scrResModel);
    auto *c = new QWidget;
    c->setObjectName(QStringLiteral("panResModel"));
    c->resize(552, 878);
    // The list of parts in a grid whose columns take the width of their
    // longest text; the conditions below keep their places.
    auto *table = new QWidget(c);
    table->setObjectName(QStringLiteral("panResList"));
    auto *cells = new QGridLayout(table);
    cells->setContentsMargins(4, 2, 0, 0);
    cells->setHorizontalSpacing(2);
    cells->setVerticalSpacing(2);
    // Columns: part, model, quantity, fitting 1, quantity, fitting 2,
    // quantity, opening with its unit.
    const int ws[] = {124, 106, 22, 86, 22, 86, 22, 34, 30};
    // The minimum widths keep the columns in place while their cells are empty, as they are for
    // parts that were not selected.
    for (int i = 0; i < 9; ++i)
        cells->setColumnMinimumWidth(i, ws[i]);
    // Extra width goes to the model column, whose texts are the longest to read; the quantity
    // columns stay narrow.
    cells->setColumnStretch(1, 1);
    // The column number serves twice: as the grid position in row 0 and as the index of the
    // label's starting width in ws.
    auto head = [&](const char *name, int tag, int column) {
        QLabel *l = label(table, name, tag, QRect(0, 0, ws[column], 18));
        l->setFixedHeight(18);
        cells->addWidget(l, 0, column);
        return l;
    };
    head("labResPart", 1044, 0);
    head("labResModelHead", 1126, 1);
    head("labResFitting1", 1123, 3);
    head("labResFitting2", 1124, 5);
    // The three quantity headings are created under one name, so each gets its own afterwards:
    // columns 2, 4 and 6 become labResQty1, labResQty2 and labResQty3.
    for (int i : {2, 4, 6})
        head("labResQty", 1125, i)->setObjectName(QStringLiteral("labResQty%1").arg(i / 2));
    // One heading for the opening and its unit, across columns 7 and 8. Its width of 66 is the two
    // columns and the gap between them: 34 + 2 + 30. It is a panel so that ShowSelectionResult can
    // hide it as a whole outside characteristic mode.
    PlOping_Disp = panel(table, "PlOping_Disp", QRect(0, 0, 66, 18));
    fillWith(PlOping_Disp, label(PlOping_Disp, "labResOpening", 1130, QRect(0, 0, 66, 18)));
    cells->addWidget(PlOping_Disp, 0, 7, 1, 2);
    // Puts a cell into the grid with a fixed height. Only the model column may expand; the others
    // keep to their preferred width and never fall below ws.
    auto place = [&](QWidget *w, int row, int column) {
        w->setMinimumWidth(ws[column]);
        w->setSizePolicy(column == 1 ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Fixed);
        cells->addWidget(w, row, column);
    };
    // One row of the list. A null J1 marks a part without fittings, and it is the only pointer
    // tested, so a row that sets J1 must fill the other seven fitting entries too.
    struct TLine
    {
        const char *Caption;
        int Tag;
        const char *Model;
        QLineEdit **M;
        const char *Num;
        QLineEdit **N;
        const char *J1;
        QLineEdit **F1;
        const char *JN1;
        QLineEdit **N1;
        const char *J2;
        QLineEdit **F2;
        const char *JN2;
        QLineEdit **N2;
    };
    // The order is the order on the page, and the openings table further down refers to these rows
    // by index. Inserting or moving a row means changing the Row numbers there.
    const TLine lines[] = {
        {"labResCyl", 1045, "ediResSelCyl", &ediResSelCyl, "ediSelCylNum", &ediSelCylNum, "ediResSelCylJoin1",
         &ediResSelCylJoin1, "ediSelCylJoinNum1", &ediSelCylJoinNum1, "ediResSelCylJoin2", &ediResSelCylJoin2,
         "ediSelCylJoinNum2", &ediSelCylJoinNum2},
        {"labResSol", 1046, "ediResSelSol", &ediResSelSol, "ediSelSolNum", &ediSelSolNum, "ediResSelSolJoin1",
         &ediResSelSolJoin1, "ediSelSolJoinNum1", &ediSelSolJoinNum1, "ediResSelSolJoin2", &ediResSelSolJoin2,
         "ediSelSolJoinNum2", &ediSelSolJoinNum2},
        {"labResMan", 1047, "ediResSelMan", &ediResSelMan, "ediSelManNum", &ediSelManNum, nullptr, nullptr, nullptr,
         nullptr, nullptr, nullptr, nullptr, nullptr},
        {"labResSil", 1048, "ediResSelSil", &ediResSelSil, "ediSelSilNum", &ediSelSilNum, nullptr, nullptr, nullptr,
         nullptr, nullptr, nullptr, nullptr, nullptr},
        {"labResFlow1", 1052, "ediResSelFlow1", &ediResSelFlow1, "ediSelFlowNum1", &ediSelFlowNum1,
         "ediResSelFlowJoin1", &ediResSelFlowJoin1, "ediSelFlowJoinNum1", &ediSelFlowJoinNum1, "ediResSelFlowJoin2",
         &ediResSelFlowJoin2, "ediSelFlowJoinNum2", &ediSelFlowJoinNum2},
        {"labResFlow2", 1053, "ediResSelFlow2", &ediResSelFlow2, "ediSelFlowNum2", &ediSelFlowNum2,
         "ediResSelFlowJoin3", &ediResSelFlowJoin3, "ediSelFlowJoinNum3", &ediSelFlowJoinNum3, "ediResSelFlowJoin4",
         &ediResSelFlowJoin4, "ediSelFlowJoinNum4", &ediSelFlowJoinNum4},
        {"labResQuick", 1051, "ediResSelQuick", &ediResSelQuick, "ediSelQuickNum1", &ediSelQuickNum1,
         "ediResSelQuickJoin1", &ediResSelQuickJoin1, "ediSelQuickJoinNum1", &ediSelQuickJoinNum1,
         "ediResSelQuickJoin2", &ediResSelQuickJoin2, "ediSelQuickJoinNum2", &ediSelQuickJoinNum2},
        {"labResPip", 1049, "ediResSelPip", &ediResSelPip, "ediSelPipNum", &ediSelPipNum, nullptr, nullptr, nullptr,
         nullptr, nullptr, nullptr, nullptr, nullptr},
        {"labResPip1", 1050, "ediResSelPip1", &ediResSelPip1, "ediSelPipNum1", &ediSelPipNum1, nullptr, nullptr,
         nullptr, nullptr, nullptr, nullptr, nullptr, nullptr},
        {"labResShock", 1127, "ediShockRes", &ediShockRes, "ediABSNum", &ediABSNum, nullptr, nullptr, nullptr, nullptr,
         nullptr, nullptr, nullptr, nullptr},
    };
    // y and row advance together: row 0 of the grid is the heading, and y tracks the height for
    // the hand-placed part. Ten rows of 24 take y from 22 to 262.
    int y = 22, row = 1;
    for (const TLine &l : lines) {
        cells->addWidget(label(table, l.Caption, l.Tag, QRect(0, 0, ws[0], 18)), row, 0);
        place(*l.M = readOnlyEdit(table, l.Model, QRect(0, 0, ws[1], 22)), row, 1);
        place(*l.N = readOnlyEdit(table, l.Num, QRect(0, 0, ws[2], 22), true), row, 2);
        // Parts without fittings leave columns 3 to 6 empty in their row.
        if (l.J1) {
            place(*l.F1 = readOnlyEdit(table, l.J1, QRect(0, 0, ws[3], 22)), row, 3);
            place(*l.N1 = readOnlyEdit(table, l.JN1, QRect(0, 0, ws[4], 22), true), row, 4);
            place(*l.F2 = readOnlyEdit(table, l.J2, QRect(0, 0, ws[5], 22)), row, 5);
            place(*l.N2 = readOnlyEdit(table, l.JN2, QRect(0, 0, ws[6], 22), true), row, 6);
        }
        y += 24;
        ++row;
    }
    // Openings of the silencer, the speed controllers and the quick-exhaust
    // valve beside their rows.
    const struct
    {
        const char *Edit;
        const char *Button;
        QLineEdit **E;
        TSpeedButtonEx **B;
        // The index of the part in lines, counted from 0: 3 is the silencer, 4 and 5 the speed
        // controllers, 6 the quick-exhaust valve. The grid row is one more, because the heading
        // occupies row 0.
        int Row;
    } openings[] = {{"ediKaidosil", "sbKaidosil", &ediKaidosil, &sbKaidosil, 3},
                    {"ediKaidoSpdr", "sbKaidoSpdr", &ediKaidoSpdr, &sbKaidoSpdr, 4},
                    {"ediKaidoSpdl", "sbKaidoSpdl", &ediKaidoSpdl, &sbKaidoSpdl, 5},
                    {"ediKaidoQuick", "sbKaidoQuick", &ediKaidoQuick, &sbKaidoQuick, 6}};
    for (const auto &o : openings) {
        place(*o.E = readOnlyEdit(table, o.Edit, QRect(0, 0, 34, 22), true), 1 + o.Row, 7);
        place(*o.B = unitButton(table, o.Button, QRect(0, 0, 30, 22)), 1 + o.Row, 8);
    }
    // The list is as tall as the rows were placed by hand.
    table->setFixedHeight(y - 2);

    // The conditions the calculation used.
    y += 6;
    // With ten parts the table is 260 high, this caption stands at y = 268 and the first condition
    // row at 292.
    captionBar(c, "labResConditions", 1128, QRect(4, y, 548, 20));
    y += 24;
    const int y0 = y;
    // Adds one condition row: caption, field and, if a button name is given, a unit button.
    // Without a parent the row goes straight onto the list at the place computed from column and
    // row. With a parent it fills that panel from its origin, and the caller has to put the panel
    // at the right height.
    auto echoRow = [&](int column, int row, const char *caption, int tag, const char *edit, QLineEdit **e,
                       const char *button, TSpeedButtonEx **b, QWidget *parent = nullptr, int editWidth = 90) {
        // One column: the second group's rows follow the first's.
        const int x = 4;
        QWidget *host = parent ? parent : c;
        // The second group starts after the eight rows of the first: column 1, row 4 is step 12,
        // so y0 + 288. Inside a parent the step is not used, since the panel already stands at its
        // row.
        const int yy = parent ? 0 : y0 + (row + column * 8) * 24;
        const int xx = parent ? 0 : x;
        QLabel *l = label(host, caption, tag, QRect(xx, yy + 2, 160, 18));
        *e = readOnlyEdit(host, edit, QRect(xx + 162, yy, editWidth, 22), button != nullptr);
        // Without a button name *b is left untouched, so the callers can pass the address of a
        // dummy pointer.
        if (button)
            *b = unitButton(host, button, QRect(xx + 164 + editWidth, yy, 56, 22));
        return l;
    };
    TSpeedButtonEx *none = nullptr;
    echoRow(0, 0, "labEchoStroke", 1024, "ediStorkeRes", &ediStorkeRes, "sbStorkeRes", &sbStorkeRes);
    // The row has a panel of its own because ShowSelectionResult hides it in characteristic mode.
    // The y of y0 + 24 is that of row 1 and must stay in step with the row number passed below.
    PlStrokeTime_Disp = panel(c, "PlStrokeTime_Disp", QRect(4, y0 + 24, 316, 22));
    echoRow(0, 1, "labEchoStrokeTime", 1025, "ediFullStorkeRes", &ediFullStorkeRes, "sbFullStorkeRes",
            &sbFullStorkeRes, PlStrokeTime_Disp);
    echoRow(0, 2, "labEchoDirection", 1021, "ediDirRes", &ediDirRes, nullptr, &none, nullptr, 148);
    echoRow(0, 3, "labEchoSupply", 1026, "ediSupplyRes", &ediSupplyRes, "sbSupplyRes", &sbSupplyRes);
    echoRow(0, 4, "labEchoAmbient", 1027, "ediAmbient", &ediAmbient, "sbAmbientRes", &sbAmbientRes);
    echoRow(0, 5, "labEchoTotal", 1028, "ediPipRRes", &ediPipRRes, "sbPipRRes", &sbPipRRes);
    echoRow(0, 6, "labEchoLeft", 1029, "ediPipLRes", &ediPipLRes, "sbPipLRes", &sbPipLRes);
    // Placed at row 7 for the same reason: the join type is hidden together with its caption in
    // characteristic mode.
    PlPipeConnection_Disp = panel(c, "PlPipeConnection_Disp", QRect(4, y0 + 7 * 24, 316, 22));
    echoRow(0, 7, "labEchoJoinType", 1041, "ediPipeConType", &ediPipeConType, nullptr, &none, PlPipeConnection_Disp,
            148);
    echoRow(1, 0, "labEchoSpeedRight", 1030, "ediSpeedRes", &ediSpeedRes, nullptr, &none, nullptr, 148);
    echoRow(1, 1, "labEchoSpeedRightD", 1031, "ediSpeedR1Res", &ediSpeedR1Res, "sbSpeedR1Res", &sbSpeedR1Res);
    echoRow(1, 2, "labEchoSpeedLeft", 1032, "ediSpeedLRes", &ediSpeedLRes, nullptr, &none, nullptr, 148);
    echoRow(1, 3, "labEchoSpeedLeftD", 1033, "ediSpeedL1Res", &ediSpeedL1Res, "sbSpeedL1Res", &sbSpeedL1Res);
    echoRow(1, 4, "labEchoLoadmass", 1036, "ediLoadMassRes", &ediLoadMassRes, "sbLoadMassRes", &sbLoadMassRes);
    // The caption has no text tag. ShowSelectionResult copies it from the load title that the
    // conditions page is showing, as it does for Label65.
    Label63 = echoRow(1, 5, "Label63", 0, "ediLoadForce", &ediLoadForce, "sbLoadForceRes", &sbLoadForceRes);
    echoRow(1, 6, "labEchoMonting", 1039, "ediAngleRes", &ediAngleRes, "sbAngleRes", &sbAngleRes);
    // The application's and the friction's names are long in some
    // languages; their factors stand beside them.
    Label65 = echoRow(1, 7, "Label65", 0, "ediAppfac", &ediAppfac, nullptr, &none, nullptr, 148);
    // The wide field ends at 4 + 162 + 148 = 314, so x = 318 leaves a gap of 4. Row 15 is row 7 of
    // the second group after the eight rows of the first; the friction factor below is at row 16.
    PlAppfac1_Disp = panel(c, "PlAppfac1_Disp", QRect(4 + 314, y0 + 15 * 24, 58, 22));
    ediAppfac1 = readOnlyEdit(PlAppfac1_Disp, "ediAppfac1", QRect(0, 0, 56, 22), true);
    echoRow(1, 8, "labEchoFriction", 1040, "ediFactorRes", &ediFactorRes, nullptr, &none, nullptr, 148);
    ediFactorRes1 = readOnlyEdit(c, "ediFactorRes1", QRect(4 + 314, y0 + 16 * 24, 56, 22), true);
    // Seventeen rows were placed, eight in the first group and nine in the second. With y0 = 292
    // the picture starts at 292 + 408 + 6 = 706.
    y = y0 + 17 * 24 + 6;

    QFrame *pic = panel(c, "panCircuitRes", QRect(4, y, 326, 335));
    pic->setStyleSheet(QStringLiteral("#panCircuitRes{background:white;border:1px solid #a0a8b0;}"));
    imaCSQ_Res = label(pic, "imaCSQ_Res", 0, QRect(0, 0, 326, 255));
    imaSOL_Res = label(pic, "imaSOL_Res", 0, QRect(0, 255, 326, 80));
    auto *rest = new QVBoxLayout(c);
    rest->setContentsMargins(0, 0, 0, 0);
    rest->setSpacing(0);
    rest->addWidget(table);
    // The layout knows only the table, so without this spacer the scroll range would end there and
    // cut off the conditions and the picture. With y = 706 and a table of 260 the spacer is 786
    // high, 1046 in all, and the picture ends at 706 + 335 = 1041.
    rest->addSpacerItem(new QSpacerItem(552, y + 340 - table->height(), QSizePolicy::Fixed, QSizePolicy::Fixed));
    // If the view is taller than the content, the surplus collects at the foot and the table stays
    // at the top, in line with the hand-placed rows.
    rest->addStretch(1);
    // The content follows the width of the view, which is what lets the model column stretch.
    // Without it the list would keep its own size inside a wider page.
    scrResModel->setWidgetResizable(true);
    scrResModel->setWidget(c);
}

// Lays out the cushion check: hint, six cushion styles, the choice between rbTable and rbPlate,
// the button and the result panel. Which styles can be chosen depends on the cylinder and is
// decided later in LoadCushionStyles.
void TModelSelectEngine::buildCushionPage(QWidget *page)
{
    memCushionHint = memo(page, "memCushionHint", QRect(0, 0, 570, 54));
    label(page, "labCushionStyle", 1140, QRect(0, 60, 570, 18));
    auto *styles = new QButtonGroup(page);
    for (int i = 0; i < 6; ++i) {
        // Three styles per column: i = 4 gives column 1 and row 1, so x = 278 and y = 102.
        auto *rb = PlacedWidget<QRadioButton>(page, "", QRect(10 + (i / 3) * 268, 80 + (i % 3) * 22, 260, 22));
        rb->setObjectName(QStringLiteral("rbCushion%1").arg(i + 1));
        // The index travels with the button. rbCushion1Click writes it to SHC_CALCSEL, and
        // btnCalcClick uses that to pick the catalogue columns, so the order of the buttons must
        // match the lists of column names there and in LoadCushionStyles.
        rb->setProperty("CushionTag", i);
        SetTag(rb, 1141 + i);
        styles->addButton(rb);
        rbCushion[size_t(i)] = rb;
    }
    // These two labels are never shown. They hold the two possible captions of the fifth style,
    // already in the chosen language, and LoadCushionStyles copies one of them onto the button.
    hiddenLabel(page, "labCushion5", 1145);
    hiddenLabel(page, "labCushion50", 1147);
    // The caption, then the two choices as wide as their texts.
    auto *workLine = panel(page, "panWork", QRect(0, 150, 570, 22));
    auto *line = new QHBoxLayout(workLine);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(4);
    QLabel *workCaption = label(workLine, "labWork", 1148, QRect(0, 2, 150, 18));
    workCaption->setMinimumWidth(148);
    line->addWidget(workCaption);
    rbTable = PlacedWidget<QRadioButton>(workLine, "rbTable", QRect(152, 0, 130, 22));
    SetTag(rbTable, 1149);
    line->addWidget(rbTable);
    rbPlate = PlacedWidget<QRadioButton>(workLine, "rbPlate", QRect(286, 0, 130, 22));
    SetTag(rbPlate, 1150);
    line->addWidget(rbPlate);
    line->addStretch(1);
    // A group of its own, so that this choice and the choice of style do not clear each other.
    auto *work = new QButtonGroup(page);
    work->addButton(rbTable);
    work->addButton(rbPlate);
    btnCalc = skinButton(page, "btnCalc", 1151, QRect(440, 178, 130, 26));

    // PrepareResultChecks hides this panel for a new result and sbResCushionClick shows it.
    panCushionRes = panel(page, "panCushionRes", QRect(0, 210, 570, 150));
    label(panCushionRes, "labEnergyAbs", 1152, QRect(0, 3, 200, 18));
    ediEnergyAbs = readOnlyEdit(panCushionRes, "ediEnergyAbs", QRect(202, 0, 100, 22), true);
    sbEnergyAbs = label(panCushionRes, "sbEnergyAbs", 0, QRect(306, 3, 30, 18));
    label(panCushionRes, "labAllowEnergy", 1153, QRect(0, 29, 200, 18));
    ediAllowEnergy = readOnlyEdit(panCushionRes, "ediAllowEnergy", QRect(202, 26, 100, 22), true);
    sbAllowEnergy = label(panCushionRes, "sbAllowEnergy", 0, QRect(306, 29, 30, 18));
    // Energies are always given in joules, so the units are plain labels and not unit buttons.
    sbEnergyAbs->setText(QStringLiteral("J"));
    sbAllowEnergy->setText(QStringLiteral("J"));
    panResultTitle = label(panCushionRes, "panResultTitle", 0, QRect(0, 54, 570, 22));
    panResultTitle->setStyleSheet(QStringLiteral("QLabel{font-weight:bold;}"));
    memResultHint = memo(panCushionRes, "memResultHint", QRect(0, 78, 570, 70));
}

// Lays out the condensation check. Each of the four humidity kinds has its own input row, and the
// pressure row serves two of them; rbHumType1Click decides which rows are visible, btnConCalClick
// which values are used.
void TModelSelectEngine::buildCondensationPage(QWidget *page)
{
    memConHint = memo(page, "memConHint", QRect(0, 0, 570, 54));
    label(page, "labHumType", 1160, QRect(0, 60, 570, 18));
    auto *kinds = new QButtonGroup(page);
    for (int i = 0; i < 4; ++i) {
        auto *rb = PlacedWidget<QRadioButton>(page, "", QRect(10 + (i / 2) * 268, 80 + (i % 2) * 22, 260, 22));
        rb->setObjectName(QStringLiteral("rbHumType%1").arg(i + 1));
        // The index becomes CALC_TYPE in rbHumType1Click, where it selects the input rows, and
        // later the branch in btnConCalClick that reads them.
        rb->setProperty("HumidityTag", i);
        SetTag(rb, 1161 + i);
        kinds->addButton(rb);
        rbHumType[size_t(i)] = rb;
    }
    // Builds one input row and hands back its panel, so that caption, field and unit can be shown
    // or hidden together. The field and the button are stored through the references into the
    // engine's members.
    auto input = [&](const char *panelName, const char *caption, int tag, const char *comboName,
                     const char *buttonName, QComboBox *&c, TSpeedButtonEx *&b, int y) {
        QFrame *p = panel(page, panelName, QRect(0, y, 570, 24));
        label(p, caption, tag, QRect(0, 3, 200, 18));
        c = combo(p, comboName, QRect(202, 0, 104, 24));
        b = unitButton(p, buttonName, QRect(308, 0, 70, 24));
        return p;
    };
    // The captions use the tags 1161 to 1164, the same as the four radio buttons, so each input
    // repeats the text of the kind it belongs to.
    panAbsolute = input("panAbsolute", "labAbsolute", 1161, "cboAbsolute", "sbAbsolute", cboAbsolute, sbAbsolute, 128);
    panRelative = input("panRelative", "labRelative", 1162, "cboRelative", "sbRelative", cboRelative, sbRelative, 128);
    panAtmospheric =
        input("panAtmospheric", "labAtmospheric", 1163, "cboAtmospheric", "sbAtmospheric", cboAtmospheric, sbAtmospheric, 128);
    panPressureDew =
        input("panPressureDew", "labPressureDew", 1164, "cboPressureDew", "sbPressureDew", cboPressureDew, sbPressureDew, 128);
    // The pressure stands one row lower, at 154, because it appears together with the relative
    // humidity or the pressure dew point and must not cover them.
    panPressure = input("panPressure", "labPressure", 1165, "cboPressure", "sbPressure", cboPressure, sbPressure, 154);
    // One place for the inputs of the four humidity kinds: the chosen kind
    // shows its own.
    for (QFrame *p : {panAbsolute, panRelative, panAtmospheric, panPressureDew})
        p->setProperty("Stacked", true);
    btnConCal = skinButton(page, "btnConCal", 1151, QRect(440, 182, 130, 26));

    panCondesationRes = panel(page, "panCondesationRes", QRect(0, 214, 570, 146));
    label(panCondesationRes, "labConCalRes", 1166, QRect(0, 3, 200, 18));
    ediConCalRes = readOnlyEdit(panCondesationRes, "ediConCalRes", QRect(202, 0, 100, 22), true);
    sbConCalRes = label(panCondesationRes, "sbConCalRes", 0, QRect(306, 3, 30, 18));
    sbConCalRes->setText(QStringLiteral("%"));
    panCon = label(panCondesationRes, "panCon", 0, QRect(0, 28, 570, 22));
    panCon->setStyleSheet(QStringLiteral("QLabel{font-weight:bold;}"));
    memCondensation = memo(panCondesationRes, "memCondensation", QRect(0, 52, 570, 94));
}

// Connects the widgets of the result page to their units and handlers. It uses the pointers that
// the build methods store, so it has to run after all of them. Host is the context of the
// connections, so Qt drops them when Host is destroyed.
void TModelSelectEngine::wireResultHandlers()
{
    TUnitManager *u = units();
    TXMLLan *l = lan();
    // Without a unit manager the fields stay unbound, but the click handlers below are connected
    // all the same.
    if (u) {
        // Each entry ties a parameter number to its field and button. The four openings share
        // number 360, since they are the same quantity on different parts.
        const std::tuple<int, QLineEdit *, TSpeedButtonEx *> echoes[] = {
            {100, ediStorkeRes, sbStorkeRes},     {160, ediFullStorkeRes, sbFullStorkeRes},
            {110, ediSupplyRes, sbSupplyRes},     {120, ediAmbient, sbAmbientRes},
            {170, ediPipRRes, sbPipRRes},         {180, ediPipLRes, sbPipLRes},
            {190, ediSpeedR1Res, sbSpeedR1Res},   {200, ediSpeedL1Res, sbSpeedL1Res},
            {130, ediLoadMassRes, sbLoadMassRes}, {140, ediLoadForce, sbLoadForceRes},
            {150, ediAngleRes, sbAngleRes},       {360, ediKaidosil, sbKaidosil},
            {360, ediKaidoQuick, sbKaidoQuick},   {360, ediKaidoSpdr, sbKaidoSpdr},
            {360, ediKaidoSpdl, sbKaidoSpdl}};
        for (auto [para, e, b] : echoes) {
            u->BindOutputButton(para, e, l, b);
            u->ShowUnitCaption(b, l);
        }
        // These are bound as inputs, unlike the echoes above, because the user types the humidity
        // on this page. They also get the numeric key filter.
        const std::tuple<int, QComboBox *, TSpeedButtonEx *> humidity[] = {{401, cboAbsolute, sbAbsolute},
                                                                          {402, cboRelative, sbRelative},
                                                                          {403, cboAtmospheric, sbAtmospheric},
                                                                          {404, cboPressureDew, sbPressureDew},
                                                                          {405, cboPressure, sbPressure}};
        for (auto [para, c, b] : humidity) {
            u->BindInputButton(para, c, b);
            u->ResetButton(b, l);
            u->InstallNumericKeyPress(c);
        }
    }
    // All unit buttons lead to one handler, which receives the button that was clicked.
    for (TSpeedButtonEx *b : {sbFullStrokeRes, sbStartRes, sbForceRes, sbMeanRes, sbMaxRes, sbVelocityRes, sbAcceRes,
                              sbPressureRes, sbAirRes, sbRequiredRes, sbStorkeRes, sbFullStorkeRes, sbSupplyRes,
                              sbAmbientRes, sbPipRRes, sbPipLRes, sbSpeedR1Res, sbSpeedL1Res, sbLoadMassRes,
                              sbLoadForceRes, sbAngleRes, sbKaidosil, sbKaidoQuick, sbKaidoSpdr, sbKaidoSpdl,
                              sbAbsolute, sbRelative, sbAtmospheric, sbPressureDew, sbPressure})
        QObject::connect(b, &QToolButton::clicked, Host, [this, b] { sbStorkeClick(b); });
    // currentTextChanged fires for typed, picked and program-set text alike. Connecting it after
    // ResetButton above keeps that preparation from counting as a change by the user.
    for (QComboBox *c : {cboAbsolute, cboRelative, cboAtmospheric, cboPressureDew, cboPressure})
        QObject::connect(c, &QComboBox::currentTextChanged, Host, [this, c] { cboAbsoluteChange(c); });
    QObject::connect(sbCalReturn, &TSkinButton::clicked, Host, [this] { sbCalReturnClick(); });
    for (TSkinButton *b : {sbCalPrint, sbCalPrint1})
        QObject::connect(b, &TSkinButton::clicked, Host, [this] { sbCalPrintClick(); });
    for (TSkinButton *b : {sbResModel, sbResModel1})
        QObject::connect(b, &TSkinButton::clicked, Host, [this] { sbResModelClick(); });
    QObject::connect(sbResCushion, &TSkinButton::clicked, Host, [this] { sbResCushionClick(); });
    QObject::connect(sbResConden, &TSkinButton::clicked, Host, [this] { sbResCondenClick(); });
    QObject::connect(btnCalc, &TSkinButton::clicked, Host, [this] { btnCalcClick(); });
    QObject::connect(btnConCal, &TSkinButton::clicked, Host, [this] { btnConCalClick(); });
    // clicked is sent for the user's clicks but not for setChecked(). Code that checks a radio
    // button itself must therefore also do the handler's work, as LoadCushionStyles does by
    // writing SHC_CALCSEL and PrepareResultChecks by calling rbHumType1Click.
    for (QRadioButton *rb : rbCushion)
        QObject::connect(rb, &QRadioButton::clicked, Host, [this, rb] { rbCushion1Click(rb); });
    for (QRadioButton *rb : {rbTable, rbPlate})
        QObject::connect(rb, &QRadioButton::clicked, Host, [this, rb] { rbTableClick(rb); });
    for (QRadioButton *rb : rbHumType)
        QObject::connect(rb, &QRadioButton::clicked, Host, [this, rb] { rbHumType1Click(rb); });
}

// ---------------------------------------------------------------------------
// Filling
// ---------------------------------------------------------------------------

void TModelSelectEngine::ShowCharacteristicValues()
{
    TUnitManager *u = units();
    // The values are matched to the fields purely by position: value i goes to entry i of rows. A
    // change of order in All() or in rows must be made in both.
    const auto values = CalcResult.Stroke.All();
    const std::pair<QLineEdit *, TSpeedButtonEx *> rows[] = {
        {ediFullStrokeRes, sbFullStrokeRes}, {ediStartRes, sbStartRes}, {ediForceRes, sbForceRes},
        {ediMeanRes, sbMeanRes},             {ediMaxRes, sbMaxRes},     {ediVelocityRes, sbVelocityRes},
        {ediAcceRes, sbAcceRes},             {ediPressureRes, sbPressureRes}, {ediAirRes, sbAirRes},
        {ediRequiredRes, sbRequiredRes}};
    // The buttons keep the base value: a unit change formats it anew.
    const TQuantityBinder binder(u);
    for (int i = 0; i < 10; ++i)
        binder.Show(*values[std::size_t(i)], rows[i].second, rows[i].first);
    // The end velocity is kept in its base unit for the cushion check, which btnCalcClick starts
    // while the rest of the page is being filled. This method therefore has to run before
    // ShowSelectionResult.
    StrokeEndVelocity = CalcResult.Stroke.EndVelocity.UnitBase();
}

// Copies an input of the conditions page to its echo. The text is taken as it stands, so the
// result shows the number exactly as entered, without a rounding through the base value.
void TModelSelectEngine::echoValue(QComboBox *input, TSpeedButtonEx *inputButton, QLineEdit *echo,
                                TSpeedButtonEx *echoButton)
{
    echo->setText(input->currentText());
    echoButton->setText(inputButton->text());
    // The unit index and the number go along with the text. Without them a later click on the
    // echo's unit button would convert from an older value or unit.
    echoButton->ItemIndex = inputButton->ItemIndex;
    echoButton->CurNum = inputButton->CurNum;
}

// Writes the selected models and fittings from MyWizRec into the list. It also tidies the record:
// speed controllers and quick-exhaust valves that the chosen category excludes are removed from it
// before they can be listed or counted.
void TModelSelectEngine::ShowResultModels()
{
    TWizRec &w = MyWizRec;
    // Parts that are missing are skipped below, not overwritten, so without clearing first the
    // previous result would show through.
    for (QLineEdit *e : {ediResSelCyl, ediResSelCylJoin1, ediResSelCylJoin2, ediResSelSol, ediResSelSolJoin1,
                         ediResSelSolJoin2, ediResSelMan, ediResSelSil, ediSelQuickNum1, ediSelQuickJoinNum1,
                         ediSelQuickJoinNum2, ediResSelQuickJoin1, ediResSelQuickJoin2, ediResSelFlow1,
                         ediResSelFlow2, ediResSelFlowJoin1, ediResSelFlowJoin2, ediResSelFlowJoin3,
                         ediResSelFlowJoin4, ediResSelPip, ediResSelPip1, ediKaidoSpdr, ediKaidoSpdl, ediPipeConType,
                         ediKaidoQuick, ediKaidosil, ediShockRes, ediABSNum, ediResSelQuick})
        e->clear();
    // A unit button makes sense only beside a value. These are switched on again where an opening
    // or a load force is filled in.
    for (TSpeedButtonEx *b : {sbKaidosil, sbKaidoQuick, sbKaidoSpdr, sbKaidoSpdl, sbLoadForceRes})
        b->setEnabled(false);
    auto fit = [](const auto &l, const auto &r, QLineEdit *a, QLineEdit *b) {
        const auto parts = fittingParts(l.Get(), r.Get());
        a->setText(parts.first);
        b->setText(parts.second);
    };
    ediResSelCyl->setText(w.LOD_CYLINDER.Get());
    fit(w.JOINTL_CYLINDER, w.JOINTR_CYLINDER, ediResSelCylJoin1, ediResSelCylJoin2);
    ediResSelSol->setText(w.LOD_VALVE.Get());
    fit(w.JOINTL_VALVE, w.JOINTR_VALVE, ediResSelSolJoin1, ediResSelSolJoin2);
    ediResSelMan->setText(w.LOD_MANIHOLD.Get());
    ediResSelSil->setText(w.LOD_SILENCER.Get());
    // The quantity of the shock absorber comes from the record and is written here.
    // ShowResultQuantities neither clears nor sets ediABSNum.
    if (!w.LOD_SHOCKABS.Get().isEmpty()) {
        ediShockRes->setText(w.LOD_SHOCKABS.Get());
        ediABSNum->setText(QString::number(w.SHOCKABS_NUM));
    }
    // Under category S01 no speed controller belongs to the result. Models, fittings and ids go
    // together, because a leftover from an earlier choice would pass the isEmpty() tests below and
    // be listed and counted.
    if (w.SPDCONT_CTG.Get() == QLatin1String("S01")) {
        w.LOD_SPDCONT_R.Clear();
        w.LOD_SPDCONT_L.Clear();
        w.JOINTR_SPECON.Clear();
        w.JOINTL_SPECON.Clear();
        w.SelectSPD_RID = w.SelectSPD_LID = 0;
    }
    // The same for the quick-exhaust valve under category K01.
    if (w.QUICK_CTG.Get() == QLatin1String("K01")) {
        w.LOD_QUICK.Clear();
        w.JOINTL_QUICK.Clear();
        w.JOINTR_QUICK.Clear();
        w.SelectQuickID = 0;
    }
    // Each speed controller has its own row, so only its own joint text is split. The fallback to
    // the other side that fit makes would put the wrong fittings into the row.
    auto split = [](const QString &text, QLineEdit *a, QLineEdit *b) {
        const auto parts = fittingParts(text, QString());
        a->setText(parts.first);
        b->setText(parts.second);
    };
    if (!w.LOD_SPDCONT_R.Get().isEmpty()) {
        ediResSelFlow1->setText(w.LOD_SPDCONT_R.Get());
        ediKaidoSpdr->setText(FloatToStr(w.KAIDO_SPDR));
        sbKaidoSpdr->setEnabled(true);
        split(w.JOINTR_SPECON.Get(), ediResSelFlowJoin1, ediResSelFlowJoin2);
    }
    if (!w.LOD_SPDCONT_L.Get().isEmpty()) {
        ediResSelFlow2->setText(w.LOD_SPDCONT_L.Get());
        ediKaidoSpdl->setText(FloatToStr(w.KAIDO_SPDL));
        sbKaidoSpdl->setEnabled(true);
        split(w.JOINTL_SPECON.Get(), ediResSelFlowJoin3, ediResSelFlowJoin4);
    }
    // Only the model and its fittings are set here. The opening of this valve is filled in by
    // ShowSelectionResult, in characteristic mode alone.
    if (!w.LOD_QUICK.Get().isEmpty()) {
        ediResSelQuick->setText(w.LOD_QUICK.Get());
        fit(w.JOINTL_QUICK, w.JOINTR_QUICK, ediResSelQuickJoin1, ediResSelQuickJoin2);
    }
    ediResSelPip->setText(w.LOD_TUBE.Get());
    ediResSelPip1->setText(w.LOD_TUBE2.Get());
    // Model changing comes with its own button.
    if (QWidget *change = sbSilSelect)
        change->setEnabled(!w.LOD_SPDCONT_R.Get().isEmpty() || !w.LOD_SPDCONT_L.Get().isEmpty() ||
                           !w.LOD_QUICK.Get().isEmpty() || !w.LOD_SILENCER.Get().isEmpty());
    // Must come last: the quantities are derived from the cleaned record and partly from the
    // fields filled above.
    ShowResultQuantities();
}

// Fills the model list and the echo of the conditions, then prepares the two checks. In
// characteristic mode the openings take the place of the stroke time, the application's factor and
// the join type, whose panels are hidden.
void TModelSelectEngine::ShowSelectionResult()
{
    // Goes first because it clears the opening fields and disables their buttons; the
    // characteristic branch further down fills and enables them again.
    ShowResultModels();
    const bool charac = IsCharacteristicMode();

    // The conditions.
    echoValue(cboStorke, sbStorke, ediStorkeRes, sbStorkeRes);
    // Characteristic mode has no required stroke time. The echo is emptied and its button
    // disabled, and only the unit caption is carried over.
    if (!charac) {
        echoValue(cboStrokeTime, sbStrokeTime, ediFullStorkeRes, sbFullStorkeRes);
        sbFullStorkeRes->setEnabled(true);
        ediPipeConType->setText((rbWhorl->isChecked() ? rbWhorl : rbOptimal)->text());
    } else {
        sbFullStorkeRes->setText(sbStrokeTime->text());
        ediFullStorkeRes->clear();
        sbFullStorkeRes->setEnabled(false);
    }
    ediDirRes->setText((rbPushL->isChecked() ? rbPushL : rbPushR)->text());
    // The tag keeps the direction as a number, 0 for rbPushL and 1 for rbPushR, beside the
    // translated text in the field.
    SetTag(ediDirRes, rbPushL->isChecked() ? 0 : 1);
    echoValue(cboSupply, sbSupply, ediSupplyRes, sbSupplyRes);
    echoValue(cboAmbient, sbAmbient, ediAmbient, sbAmbientRes);
    // For an input that may be switched off. The unit caption is copied in both cases so that the
    // disabled button does not keep the one of an earlier result; the value is copied only when
    // the input is on.
    auto sideEcho = [&](QComboBox *c, TSpeedButtonEx *b, QLineEdit *e, TSpeedButtonEx *eb) {
        eb->setEnabled(isOn(c));
        eb->setText(b->text());
        if (isOn(c))
            echoValue(c, b, e, eb);
        else
            e->clear();
    };
    sideEcho(cboTotal, sbTotal, ediPipRRes, sbPipRRes);
    sideEcho(cboLeft, sbLeft, ediPipLRes, sbPipLRes);
    // The position box decides for the whole pair: when it is off, neither the position nor the
    // diameter beside it is echoed.
    auto speedEcho = [&](QComboBox *pos, QComboBox *d, TSpeedButtonEx *b, QLineEdit *posEcho, QLineEdit *e,
                         TSpeedButtonEx *eb) {
        eb->setEnabled(isOn(pos));
        eb->setText(b->text());
        if (isOn(pos)) {
            posEcho->setText(pos->currentText());
            echoValue(d, b, e, eb);
        } else {
            posEcho->clear();
            e->clear();
        }
    };
    speedEcho(cboSpeedRight, cboSpeedRightD, sbSpeedRightD, ediSpeedRes, ediSpeedR1Res, sbSpeedR1Res);
    speedEcho(cboSpeedLeft, cboSpeedLeftD, sbSpeedLeftD, ediSpeedLRes, ediSpeedL1Res, sbSpeedL1Res);
    echoValue(cboLoadmass, sbLoadmass, ediLoadMassRes, sbLoadMassRes);
    echoValue(cboLoadForce, sbLoadForce, ediLoadForce, sbLoadForceRes);
    // ShowResultModels switched this button off; it comes back only when a load force is in use.
    sbLoadForceRes->setEnabled(isOn(cboLoadForce));
    echoValue(cboMonting, sbMonting, ediAngleRes, sbAngleRes);
    ediAppfac->setText(cboApp->currentText());
    // Visibility on the conditions page, whichever page is shown now.
    const QWidget *conditions = nbMainSecondTop->widget(pgConditions);
    // isVisible() would be false for everything on a page that is not in front. isVisibleTo() asks
    // whether the box would show once the conditions page does, which is the question here.
    ediAppfac1->setText(cboApp1->isVisibleTo(conditions) ? cboApp1->currentText() : QString());
    ediFactorRes->setText(cboFriction->currentText());
    ediFactorRes1->setText(cboFrictionData->currentText());
    // The conditions page swaps between two titles for this value, and the one in use gives the
    // caption. If neither is visible the caption keeps its text.
    for (QLabel *t : {labTitleLoadForce, labTitleLoadForce1})
        if (t->isVisibleTo(conditions))
            Label63->setText(t->text());
    for (QLabel *t : {labTitleApp1, labTitleApp2})
        if (t->isVisibleTo(conditions))
            Label65->setText(t->text());
    // In this mode the openings are inputs of the calculation and come from their boxes. An
    // opening whose box is off stays as ShowResultModels left it.
    if (charac) {
        const std::tuple<QComboBox *, TSpeedButtonEx *, QLineEdit *, TSpeedButtonEx *> openings[] = {
            {cboOpeningSpeedConR, sbOpeningSpeedConR, ediKaidoSpdr, sbKaidoSpdr},
            {cboOpeningSpeedConL, sbOpeningSpeedConL, ediKaidoSpdl, sbKaidoSpdl},
            {cboOpeningQuick, sbOpeningQuick, ediKaidoQuick, sbKaidoQuick},
            {cboOpeningSilencer, sbOpeningSilencer, ediKaidosil, sbKaidosil}};
        for (auto [c, b, e, eb] : openings)
            if (isOn(c)) {
                echoValue(c, b, e, eb);
                e->setText(FloatToStr(b->CurNum));
                eb->setEnabled(true);
            }
    }
    // Each panel covers one row or one field. The hidden rows leave a gap, because the rows below
    // are placed by hand and do not move up.
    PlStrokeTime_Disp->setVisible(!charac);
    PlAppfac1_Disp->setVisible(!charac);
    PlPipeConnection_Disp->setVisible(!charac);
    PlOping_Disp->setVisible(charac);
    imaCSQ_Res->setPixmap(m_circuit);
    imaSOL_Res->setPixmap(m_valve);
    // Runs after the values and conditions are in place: it starts the cushion check at once,
    // which reads the maximum pressure and the end velocity stored by ShowCharacteristicValues.
    PrepareResultChecks();
    sbToChrst->setVisible(!charac);
}

// Derives the number of pieces of each part from the record. A blank field means none; no zero is
// ever written. It reads some of the model and fitting fields as well, so ShowResultModels has to
// fill those first.
void TModelSelectEngine::ShowResultQuantities()
{
    const TWizRec &w = MyWizRec;
    for (QLineEdit *e : {ediSelCylNum, ediSelCylJoinNum1, ediSelCylJoinNum2, ediSelSolNum, ediSelSolJoinNum1,
                         ediSelSolJoinNum2, ediSelManNum, ediSelSilNum, ediSelQuickNum1, ediSelQuickJoinNum1,
                         ediSelQuickJoinNum2, ediSelFlowNum1, ediSelFlowNum2, ediSelFlowJoinNum1, ediSelFlowJoinNum2,
                         ediSelFlowJoinNum3, ediSelFlowJoinNum4, ediSelPipNum, ediSelPipNum1})
        e->clear();
    // Counts the first and the second fittings over both lines. With L = "A,B" and R = "A" the
    // first is needed twice and the second once.
    auto counts = [](const QString &l, const QString &r, QLineEdit *n1, QLineEdit *n2) {
        const int first = int(!l.isEmpty()) + int(!r.isEmpty());
        const int second = int(!afterComma(l).isEmpty()) + int(!afterComma(r).isEmpty());
        if (first)
            n1->setText(QString::number(first));
        if (second)
            n2->setText(QString::number(second));
    };
    ediSelCylNum->setText(QStringLiteral("1"));
    counts(w.JOINTL_CYLINDER.Get(), w.JOINTR_CYLINDER.Get(), ediSelCylJoinNum1, ediSelCylJoinNum2);
    // Valve series that begin with D4 are counted as two pieces, all others as one.
    ediSelSolNum->setText(w.SelectValSeries.Get().left(2) == QLatin1String("D4") ? QStringLiteral("2") : QStringLiteral("1"));
    counts(w.JOINTL_VALVE.Get(), w.JOINTR_VALVE.Get(), ediSelSolJoinNum1, ediSelSolJoinNum2);
    if (!w.LOD_SILENCER.Get().isEmpty()) {
        const QString cyl = w.CYLINDER_CTG.Get();
        // One silencer for the cylinder categories C01 and C02, two for every other category.
        ediSelSilNum->setText(!ediResSelSil->text().isEmpty() && (cyl == QLatin1String("C01") || cyl == QLatin1String("C02"))
                                  ? QStringLiteral("1") : QStringLiteral("2"));
    }
    // A speed controller belongs to one side only, so its model and each of its fittings count
    // once. The doubled case is handled afterwards.
    auto side = [](const QString &model, const QString &joint, QLineEdit *n, QLineEdit *j1, QLineEdit *j2) {
        if (!model.isEmpty())
            n->setText(QStringLiteral("1"));
        if (!joint.isEmpty())
            j1->setText(QStringLiteral("1"));
        if (!afterComma(joint).isEmpty())
            j2->setText(QStringLiteral("1"));
    };
    side(w.LOD_SPDCONT_R.Get(), w.JOINTR_SPECON.Get(), ediSelFlowNum1, ediSelFlowJoinNum1, ediSelFlowJoinNum2);
    side(w.LOD_SPDCONT_L.Get(), w.JOINTL_SPECON.Get(), ediSelFlowNum2, ediSelFlowJoinNum3, ediSelFlowJoinNum4);
    // An intermediate speed controller sits between two tube ends.
    auto twice = [](QLineEdit *fitting, QLineEdit *n) {
        // Reads the field, not the record, so a fitting that is not shown keeps a blank quantity.
        if (!fitting->text().isEmpty())
            n->setText(QStringLiteral("2"));
    };
    // A location of 1 stands for the intermediate position, where the count of 1 set above is
    // replaced by 2.
    if (!w.LOD_SPDCONT_L.Get().isEmpty() && w.SPLOC_L == 1) {
        twice(ediResSelFlowJoin3, ediSelFlowJoinNum3);
        twice(ediResSelFlowJoin4, ediSelFlowJoinNum4);
    }
    const bool quick = !w.LOD_QUICK.Get().isEmpty();
    // The right side doubles in two cases: the controller has location 1, or a quick-exhaust valve
    // is selected along with a controller, wherever that sits. If the condition holds without a
    // controller, the fitting fields are empty and twice changes nothing.
    if ((!w.LOD_SPDCONT_R.Get().isEmpty() && w.SPLOC_R == 1) || (quick && (!w.LOD_SPDCONT_R.Get().isEmpty() || w.SPLOC_R == 1))) {
        twice(ediResSelFlowJoin1, ediSelFlowJoinNum1);
        twice(ediResSelFlowJoin2, ediSelFlowJoinNum2);
    }
    if (quick) {
        ediSelQuickNum1->setText(QStringLiteral("1"));
        counts(w.JOINTL_QUICK.Get(), w.JOINTR_QUICK.Get(), ediSelQuickJoinNum1, ediSelQuickJoinNum2);
    }
    if (!w.LOD_TUBE.Get().isEmpty())
        ediSelPipNum->setText(QStringLiteral("1"));
    // The second tube is counted only in characteristic mode and only when it differs from the
    // first; the same tube on both sides counts as one item.
    if (IsCharacteristicMode() && !w.LOD_TUBE2.Get().isEmpty() && w.LOD_TUBE2.Get() != w.LOD_TUBE.Get())
        ediSelPipNum1->setText(QStringLiteral("1"));
    if (!w.LOD_MANIHOLD.Get().isEmpty())
        ediSelManNum->setText(QStringLiteral("1"));
    // Back to the left edge, so that a new result starts with the names of the parts in view.
    scrResModel->horizontalScrollBar()->setValue(0);
}

// Draws the trend of the calculation into both charts. It needs the values shown first, because
// the peak noted on the lower chart is the pressure held by sbPressureRes.
void TModelSelectEngine::ShowResultCharts()
{
    const QByteArray trend = TrendStream ? TrendStream->data() : QByteArray();
    FillResultCharts(ChartTop, ChartDown, trend);
    // The charts were still called with the empty data, but there are no increments or peak to set
    // and nothing to bring into view.
    if (trend.isEmpty())
        return;
    SetResultChartIncrements(ChartTop, ChartDown, SimpleScreen);
    // CurNum is the base value of the button, so the note does not depend on the unit the user has
    // chosen for the field.
    NoteUnchartedPeak(ChartDown, sbPressureRes->CurNum);
    ChartTop->show();
    ChartDown->show();
}

// Switches both twins of Save and Print. Callers pass true after a result is complete and false
// when an input of the checks changes; SaveReady and PrintReady can still hold the buttons off.
void TModelSelectEngine::EnableSaveAndPrint(bool enabled)
{
    // Save and Print come with the design files and the report: each stays
    // off until its work is hooked.
    for (TSkinButton *b : {sbCalSave, sbCalSave1}) {
        b->setEnabled(enabled && SaveReady);
        b->update();
    }
    for (TSkinButton *b : {sbCalPrint, sbCalPrint1}) {
        b->setEnabled(enabled && PrintReady);
        b->update();
    }
}

// Brings a finished calculation onto the page and turns to it. The order matters: the
// characteristic values feed the cushion check that ShowSelectionResult starts, and the charts
// read the pressure button.
void TModelSelectEngine::ShowResultPage(bool withCharts)
{
    ShowCharacteristicValues();
    ShowSelectionResult();
    if (withCharts) {
        ShowResultCharts();
        // Has to follow ShowSelectionResult, which calls rbHumType1Click and so switches both
        // buttons off on its way.
        EnableSaveAndPrint(true);
    }
    nbResult->setCurrentIndex(0);
    showTopPage(pgResult);
}

// Goes back to the conditions. Outside characteristic mode it first restores the picture and note
// of the tube series and the highlighted step of the flow.
void TModelSelectEngine::sbCalReturnClick()
{
    if (!IsCharacteristicMode()) {
        ShowSeriesPicture(sgPipSelect, sgPipSelect->currentRow(), imaSeriesPict_Pip, memUserNote_Pip);
        HighlightFlowStep(2);
    }
    showTopPage(pgConditions);
}

// ---------------------------------------------------------------------------
// Cushion and condensation
// ---------------------------------------------------------------------------

void TModelSelectEngine::PrepareResultChecks()
{
    // Both hints live in the same catalogue table and differ only in their key.
    const auto hint = [](const char *key) {
        return catalogText(QStringLiteral("NaviText"), QLatin1String(key), QStringLiteral("Comment"));
    };
    memCushionHint->setPlainText(hint("110"));
    memConHint->setPlainText(hint("100"));
    ArrangeModeControls();
    panCushionRes->hide();
    panCondesationRes->hide();
    sbResModelClick();
    // Must precede btnCalcClick, which reads the style and the work choice that are set here.
    LoadCushionStyles();
    // The cushion check runs right away, so its page already holds a result when the user opens
    // it.
    btnCalcClick();
    // setChecked() does not send clicked, so the handler is called by hand. It sets CALC_TYPE and
    // shows the matching input; both must be in place before btnConCalClick below.
    rbHumType[0]->setChecked(true);
    rbHumType1Click(rbHumType[0]);
    const TWizRec &w = MyWizRec;
    // The condensation check is offered only for category K01 and a pressure from 0.4 to 0.7, both
    // ends included.
    bool offered = w.QUICK_CTG.Get() == QLatin1String("K01") && w.PRESSUE >= 0.4 && w.PRESSUE <= 0.7;
    // Every tube in use must be at least 0.001 wide inside. A diameter of 0 or less counts as "no
    // tube" and does not refuse the check: 0 and 0.004 pass, 0.0008 refuses.
    for (const double d : CalcResult.TubeInnerDiameters)
        offered = offered && (d <= 0 || d >= 0.001);
    sbResConden->setEnabled(offered);
    // The inputs are tested here as well because btnConCalClick answers bad ones with a message,
    // which would otherwise pop up as the result page opens.
    if (offered && CheckHumidityInputs().isEmpty()) {
        btnConCalClick();
    } else {
        // An earlier case's probability and advice must not stay beside a new result.
        ediConCalRes->clear();
        panCon->clear();
        memCondensation->clear();
    }
}

// Shows the model list and hides both result panels. PrepareResultChecks uses it too, so a new
// result opens on the list.
void TModelSelectEngine::sbResModelClick()
{
    nbResultInput->setCurrentIndex(0);
    panCushionRes->hide();
    panCondesationRes->hide();
    nbMainSecondTopPageChanged();
}

// Empties the fields of the cushion verdict. It is called wherever no check is possible, so that
// the figures of another cylinder do not stay on show.
void TModelSelectEngine::ClearCushionResult()
{
    ediEnergyAbs->clear();
    ediAllowEnergy->clear();
    panResultTitle->clear();
    memResultHint->clear();
}

void TModelSelectEngine::sbResCushionClick()
{
    // The simple screen's tab only turns the page: it says that a series
    // has no cushion check when the check runs (btnCalcClick).
    if (!SimpleScreen) {
        // For a series without a cushion check the page still opens, but with the button off, the
        // result empty and a warning.
        if (TGolbalCtrl::IsCushionCalcSupported(MyWizRec.SelectCylSeries.Get())) {
            btnCalc->setEnabled(true);
        } else {
            btnCalc->setEnabled(false);
            ClearCushionResult();
            ShowMessageKey(QStringLiteral("MSG0077"), mtWarning);
        }
        EnableSaveAndPrint(true);
    }
    nbResultInput->setCurrentIndex(1);
    panCushionRes->show();
    panCondesationRes->hide();
    nbMainSecondTopPageChanged();
}

// Only turns the page. The result on it comes from PrepareResultChecks or from the last run of
// btnConCalClick.
void TModelSelectEngine::sbResCondenClick()
{
    nbResultInput->setCurrentIndex(2);
    panCushionRes->hide();
    panCondesationRes->show();
    nbMainSecondTopPageChanged();
}

// Sets up the choices of the cushion page from the cylinder's catalogue row: which styles can be
// picked, which one is preselected and whether the work choice applies. The outcome goes to the
// radio buttons and to CushionEx, where btnCalcClick finds it.
void TModelSelectEngine::LoadCushionStyles()
{
    // Without a result row nothing is changed; btnCalcClick looks for the same cylinder and clears
    // the verdict in that case.
    if (!GolbalCtrl || !GolbalCtrl->OpenQuery(QStringLiteral("SELECT * FROM M_Cylinder WHERE Id = ?"),
                                              {MyWizRec.SelectCylinderID}))
        return;
    TClientDataSet &ds = *GolbalCtrl->QueryDataSet;
    ds.First();
    if (ds.Eof())
        return;
    // The order is that of the radio buttons and of SHC_CALCSEL. It must also match the prefixes
    // in btnCalcClick.
    static const char *columns[] = {"STANDARD_TYPE", "RUBBER_TYPE", "METAL_TYPE", "CUSHION_TYPE", "SHOCK_LOW_TYPE",
                                    "SHOCK_HIGH_TYPE"};
    try {
        // Stays at -1 while no style is offered; then no button is checked and SHC_CALCSEL is left
        // alone.
        int first = -1;
        std::array<bool, 6> offered{};
        for (int i = 0; i < 6; ++i) {
            // Any type other than 0 means that the cylinder can have this cushion style.
            const bool on = ds.FieldByName(QLatin1String(columns[i])).AsFloat() != 0;
            offered[size_t(i)] = on;
            rbCushion[size_t(i)]->setEnabled(on);
            if (on && first < 0)
                first = i;
        }
        // A cylinder chosen with its air cushion is checked with that
        // cushion, not with the bare end stop of the first style.
        constexpr size_t airCushion = 3;
        // If the row offers styles 0, 1 and 3 and AIRCUSHION is not 0, the choice moves from 0 to
        // 3. Both conditions are needed, since the style must also be selectable.
        if (offered[airCushion] && ds.FieldByName(QStringLiteral("AIRCUSHION")).AsFloat() != 0)
            first = int(airCushion);
        if (first >= 0) {
            rbCushion[size_t(first)]->setChecked(true);
            CushionEx.SHC_CALCSEL = first;
        }
        // From the row, not isEnabled(): the page may be off during a run.
        const bool lowOnly = offered[4] && !offered[5];
        // When the row has the low shock type without the high one, the fifth button takes the
        // caption of labCushion50 and the sixth disappears altogether, not merely greyed out.
        rbCushion[4]->setText(findChild<QLabel *>(lowOnly ? QStringLiteral("labCushion50") : QStringLiteral("labCushion5"))->text());
        rbCushion[5]->setVisible(!lowOnly);
        const bool work = ds.FieldByName(QStringLiteral("WORKUSE")).AsFloat() != 0;
        rbTable->setEnabled(work);
        rbPlate->setEnabled(work);
        if (work)
            rbTable->setChecked(true);
        // 1 goes with rbTable, which was just checked, and -1 means that there is no choice to
        // make. rbTableClick writes 0 for rbPlate, the only value that lowers the mount rate in
        // btnCalcClick.
        CushionEx.SHC_SETCTG = work ? 1 : -1;
    } catch (const std::exception &) {
    }
}

// Runs the cushion check: gathers the conditions from the record and the cylinder's data from the
// catalogue into CushionEx, computes the energy to absorb and the allowable energy, and shows the
// verdict. PrepareResultChecks calls it for each new result and btnCalc on demand.
void TModelSelectEngine::btnCalcClick()
{
    const TWizRec &w = MyWizRec;
    // The simple screen warns here. The other screen returns without a message, because there
    // sbResCushionClick gives the warning when the page is opened.
    if (!TGolbalCtrl::IsCushionCalcSupported(w.SelectCylSeries.Get())) {
        if (SimpleScreen) {
            ShowMessageKey(QStringLiteral("MSG0077"), mtWarning);
            ClearCushionResult();
            if (ResultButtons)
                ResultButtons(true);
        }
        return;
    }
    // Without the cylinder's row (no table, no such model, or a row that the
    // catalogue refused) nothing is judged.
    const auto judgeNothing = [this] {
        // Clears the old verdict and still reports back through ResultButtons, if it is set, so
        // that buttons switched off by a changed choice do not stay off.
        ClearCushionResult();
        if (ResultButtons)
            ResultButtons(true);
    };
    TCushionEx &c = CushionEx;
    try {
        // Only rbPlate (0) gives 0.6; both rbTable (1) and "no choice" (-1) give 1.0.
        c.SHC_MOUNT_RATE = c.SHC_SETCTG == 0 ? 0.6 : 1.0;
        c.SHC_LOAD_MASS = w.WEIGHT;
        c.SHC_ANGLE = w.ANGLE;
        // The direction becomes a sign: 1.0 for any PUSH_PULL other than 0, otherwise -1.0.
        c.SHC_DIRECTION = w.PUSH_PULL != 0 ? 1.0 : -1.0;
        c.SHC_LOAD_FORCE = w.POWER;
        c.SHC_FRICTION = w.CFT_STA;
        c.SHC_PRESSURE = w.PRESSUE;
        c.SHC_STROKE = w.STROKE;
        // Taken from the characteristic values in the base unit, so ShowCharacteristicValues must
        // have run for this result.
        c.SHC_END_SPEED = StrokeEndVelocity;
        // The base value of the button (MPa), whatever unit the field shows.
        c.SHC_MAX_PRESSURE = TCushionPressure::FromMPa(sbPressureRes->CurNum);
        if (!GolbalCtrl || !GolbalCtrl->OpenQuery(QStringLiteral("SELECT * FROM M_CYLINDER WHERE ID = ?"), {w.SelectCylinderID}))
            return judgeNothing();
        TClientDataSet &ds = *GolbalCtrl->QueryDataSet;
        ds.First();
        if (ds.Eof())
            return judgeNothing();
        auto f = [&ds](const char *column) { return ds.FieldByName(QLatin1String(column)).AsFloat(); };
        // For category C05 the two masses come from the columns of the moving part in place of
        // those of piston and rod.
        const bool moving = w.CYLINDER_CTG.Get() == QLatin1String("C05");
        c.SHC_PISTON_MASS = moving ? f("WEIGHT_MOVE") : f("WEIGHT_PSTN");
        c.SHC_ROD_MASS = moving ? f("UNIT_WEIGHT_MOVE") : f("WEIGHT_ROD");
        c.SHC_BORE = f("SIZE_TUBE");
        c.SHC_ROD = f("SIZE_ROD");
        c.SHC_DUAL = f("IS_DUAL");
        c.SHC_ROD_SIDE = f("SINGLE_DOUBLE") == 2 ? 1.0 : 0.0;
        static const char *prefixes[] = {"STANDARD", "RUBBER", "METAL", "CUSHION", "SHOCK_LOW", "SHOCK_HIGH"};
        // Keeps the style within the six prefixes whatever CushionEx holds: 7 becomes 5 and -1
        // becomes 0. Without it the array could be read outside its bounds.
        const int style = std::clamp(int(c.SHC_CALCSEL), 0, 5);
        // The prefix forms the column names below: style 4 reads SHOCK_LOW_STROKE, SHOCK_LOW_TYPE,
        // SHOCK_LOW_ENERGY and so on.
        const QString p = QLatin1String(prefixes[style]);
        // A stroke is read only for the two shock styles, 4 and 5; the others work with 0.
        c.SHC_CUSHION_STROKE = style >= 4 ? ds.FieldByName(p + QStringLiteral("_STROKE")).AsFloat() : 0;
        c.SHC_KIND_TYPE = ds.FieldByName(p + QStringLiteral("_TYPE")).AsInteger();
        c.SHC_CAT_ENERGY = ds.FieldByName(p + QStringLiteral("_ENERGY")).AsFloat();
        c.SHC_SPEED_LIMIT = ds.FieldByName(p + QStringLiteral("_SPEED")).AsFloat();
        c.SHC_MASS_LIMIT = ds.FieldByName(p + QStringLiteral("_MASS")).AsFloat();
    } catch (const std::exception &) {
        return judgeNothing();
    }
    // Both steps work on the same record, so every field above has to be set before the first.
    // They leave SHC_TOTAL and SHC_ALLOWABLE, which ShowCushionResult compares.
    CalcCushionEnergy(c);
    CalcAllowableEnergy(c);
    ShowCushionResult();
    if (ResultButtons)
        ResultButtons(true);
}

// Shows the two energies and the verdict drawn from them. The advice appears only when the energy
// is too high.
void TModelSelectEngine::ShowCushionResult()
{
    const TCushionEx &c = CushionEx;
    // The simple screen shows two decimals.
    auto energy = [this](double v) { return SimpleScreen ? FloatToStrF(v, ffFixed, 4, 2) : fixed4(v); };
    ediEnergyAbs->setText(energy(c.SHC_TOTAL));
    ediAllowEnergy->setText(energy(c.SHC_ALLOWABLE));
    // Equal energies already count as too much. The comparison uses the full values, not the shown
    // ones: on the simple screen 1.001 and 1.004 both read 1.00, yet the check passes.
    const bool over = c.SHC_TOTAL >= c.SHC_ALLOWABLE;
    panResultTitle->setText(catalogText(QStringLiteral("NaviText"), over ? QStringLiteral("211") : QStringLiteral("210"),
                                        QStringLiteral("Title_Name")));
    // For style 3 the simple screen takes text 204, the other screen 202 whatever the style.
    if (over) {
        // The simple screen's advice follows the cushion style (201 to 206).
        const QString key = SimpleScreen ? QString::number(201 + std::clamp(int(c.SHC_CALCSEL), 0, 5))
                                         : QStringLiteral("202");
        memResultHint->setPlainText(catalogText(QStringLiteral("NaviText"), key, QStringLiteral("Comment")));
    } else
        memResultHint->clear();
}

// Takes over the chosen style. The energies on show still belong to the previous one, so Save and
// Print go off; btnCalcClick reports through ResultButtons when a new verdict is there.
void TModelSelectEngine::rbCushion1Click(QRadioButton *sender)
{
    if (!sender->isChecked())
        return;
    CushionEx.SHC_CALCSEL = sender->property("CushionTag").toInt();
    EnableSaveAndPrint(false);
    if (ResultButtons)
        ResultButtons(false);
}

// Stores 1 for rbTable and 0 for rbPlate, which btnCalcClick turns into a mount rate of 1.0 or
// 0.6. As with the style, the shown result is out of date from here on.
void TModelSelectEngine::rbTableClick(QRadioButton *sender)
{
    if (!sender->isChecked())
        return;
    CushionEx.SHC_SETCTG = sender == rbTable ? 1 : 0;
    EnableSaveAndPrint(false);
    if (ResultButtons)
        ResultButtons(false);
}

// Switches the condensation inputs to the chosen kind of humidity and remembers it in CALC_TYPE.
// PrepareResultChecks also calls it directly to set the first kind.
void TModelSelectEngine::rbHumType1Click(QRadioButton *sender)
{
    if (!sender->isChecked())
        return;
    // All rows are hidden first because four of them lie on top of each other; a row left visible
    // could cover the chosen one.
    for (QFrame *p : {panAbsolute, panRelative, panAtmospheric, panPressureDew, panPressure})
        p->hide();
    const int kind = sender->property("HumidityTag").toInt();
    CondensationEx.CALC_TYPE = kind;
    switch (kind) {
    case 0:
        panAbsolute->show();
        break;
    case 1:
        // Relative humidity and, in the default branch, the pressure dew point hold only at a
        // given pressure, so these two kinds show the pressure row as well.
        panPressure->show();
        panRelative->show();
        break;
    case 2:
        panAtmospheric->show();
        break;
    default:
        panPressure->show();
        panPressureDew->show();
        break;
    }
    EnableSaveAndPrint(false);
    if (ResultButtons)
        ResultButtons(false);
}

// Reads the changed field into the units and marks the result as out of date. btnConCalClick later
// takes the numbers from the buttons, not from the text of the fields.
void TModelSelectEngine::cboAbsoluteChange(QComboBox *sender)
{
    if (TUnitManager *u = units())
        u->ReadInputValue(sender, Host);
    EnableSaveAndPrint(false);
    if (ResultButtons)
        ResultButtons(false);
}

void TModelSelectEngine::btnConCalClick()
{
    // A humidity that is empty or out of range never reaches the check.
    if (!CheckHumidityInputs().isEmpty()) {
        ShowMessageKey(QStringLiteral("MSG0017"), mtWarning);
        // Leaves the earlier result and the state of Save and Print untouched: if a change of
        // input switched them off, they remain off until a run gets through.
        return;
    }
    const TWizRec &w = MyWizRec;
    TCondensationEx &c = CondensationEx;
    // Comes first, so that the lengths, humidity and conditions set below have the last word in
    // the record.
    LoadCondensationParams(w.SelectCylinderID, w.SelectTubeID, w.SelectTubeID2, c);
    c.PIPE_LENGTH_R = w.LENGTH_R;
    c.PIPE_LENGTH_L = w.LENGTH_L;
    // Category K01 keeps both pipe lengths. K02 and K04 replace the right length by 0.1, and any
    // other category replaces the left one.
    const QString quick = w.QUICK_CTG.Get();
    if (quick == QLatin1String("K02") || quick == QLatin1String("K04"))
        c.PIPE_LENGTH_R = 0.1;
    else if (quick != QLatin1String("K01"))
        c.PIPE_LENGTH_L = 0.1;
    // The record outlives the run. Without the reset the humidity of a kind chosen earlier would
    // still be in it beside the new one.
    c.ATM_DEW_POINT = c.PRS_DEW_POINT = c.MEAS_PRESSURE = c.ABS_HUMIDITY = c.REL_HUMIDITY = 0;
    switch (c.CALC_TYPE) {
    case 0:
        c.ABS_HUMIDITY = sbAbsolute->CurNum;
        break;
    case 1:
        // The field is in percent and the calculation takes a fraction: 45 becomes 0.45.
        c.REL_HUMIDITY = sbRelative->CurNum / 100;
        c.MEAS_PRESSURE = sbPressure->CurNum;
        break;
    case 2:
        // From degrees Celsius to kelvin: -20 becomes 253.15. The pressure dew point and the
        // ambient temperature are converted the same way.
        c.ATM_DEW_POINT = sbAtmospheric->CurNum + 273.15;
        break;
    default:
        c.PRS_DEW_POINT = sbPressureDew->CurNum + 273.15;
        c.MEAS_PRESSURE = sbPressure->CurNum;
        break;
    }
    c.SUPPLY_PRESSURE = w.PRESSUE;
    c.AMBIENT_TEMP = w.TEMPERRURE + 273.15;
    c.CYL_STROKE = w.STROKE;
    if (CalcCondensation(c) == kCondensationDone) {
        // PROBABILITY is a fraction and is shown in whole percent: 0.274 gives "27".
        ediConCalRes->setText(QString::number(c.PROBABILITY * 100, 'f', 0));
        ShowCondensationAdvice();
    } else {
        // No probability for this air and these tubes: an earlier one must
        // not stay on show as if it were this case's.
        ediConCalRes->clear();
        panCon->setText(MessageText(QStringLiteral("MSGCONDENSATIONNOTCOMPUTABLE")));
        memCondensation->clear();
    }
    // Reached with or without a probability, since "not computable" is also a finished answer for
    // these inputs.
    EnableSaveAndPrint(true);
    if (ResultButtons)
        ResultButtons(true);
}

// Finds the advice for the computed probability by looking up the text whose range contains it,
// then shows that text's title and comment.
void TModelSelectEngine::ShowCondensationAdvice()
{
    memCondensation->clear();
    const double x = CondensationEx.PROBABILITY * 100;
    // x is bound twice, once for each end of the range, and both ends are included. It is the
    // unrounded percentage, so 27.4 is looked up as 27.4 although the field shows 27. If several
    // ranges match, only the first row is used.
    if (!GolbalCtrl || !GolbalCtrl->OpenQuery(QStringLiteral("SELECT Code FROM NAVITEXT WHERE CONDITION1 <= ? AND CONDITION2 >= ?"),
                                              {x, x}))
        return;
    TClientDataSet &ds = *GolbalCtrl->QueryDataSet;
    ds.First();
    // No range covers the value: the title is cleared along with the comment, so that no earlier
    // advice stays beside the new percentage.
    if (ds.Eof()) {
        panCon->clear();
        memCondensation->clear();
        return;
    }
    // The query yields just the code. The texts themselves are fetched through the language
    // object.
    const QString code = ds.FieldByName(QStringLiteral("Code")).AsString();
    panCon->setText(catalogText(QStringLiteral("NaviText"), code, QStringLiteral("Title_Name")));
    memCondensation->setPlainText(catalogText(QStringLiteral("NaviText"), code, QStringLiteral("Comment")));
}

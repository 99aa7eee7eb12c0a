// The wizard's result report: what the result page shows now, copied into
// the report form FrmPrintRes_Ver2, with the cushion and condensation checks
// run again first and the charts and the circuit drawn in memory.
#include "UFrmModelSelect.h"
#include "UModelSelectParts.h"

#include "UFrmPrintSave_Ver2.h"
#include "UMessageText.h"
#include "UPrintSource.h"
#include "UReport.h"

#include <QRadioButton>
#include <QStackedWidget>

using namespace ModelSelectUi;

namespace {

// Gives the shown text of whichever kind of widget it is handed. Null and other kinds give an
// empty text, which lets FillReport pass a failed name lookup or a null table entry without a
// test.
QString textOf(const QWidget *w)
{
    if (!w)
        return {};
    if (auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text();
    if (auto *c = qobject_cast<const QComboBox *>(w))
        return c->currentText();
    if (auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->text();
    return {};
}

} // namespace

void TModelSelectEngine::sbCalPrintClick()
{
    TFrmPrintSave_Ver2::Execute(*this, Host);
    nbMainSecondTopPageChanged();
}

// Only the two exact names are known; any other name gives null, which the caller must expect.
QChartView *TModelSelectEngine::PrintChart(const QString &name)
{
    return name == QLatin1String("ChartTop") ? ChartTop : name == QLatin1String("ChartDown") ? ChartDown : nullptr;
}

// Copies what the widgets show at this moment, block by block, into numbered caption slots of the
// report. It is not a pure read: it runs btnCalcClick and, if offered, btnConCalClick, so the
// cushion and condensation fields on screen can change. Those clicks must stay ahead of the lines
// that copy their results.
void TModelSelectEngine::FillReport(TReport &r, const TPrintEntries &entries)
{
    // A name that no child bears prints as blank instead of failing, so renaming a label elsewhere
    // empties its slot without notice.
    auto named = [this](const char *name) { return textOf(findChild<QWidget *>(QLatin1String(name))); };
    auto put = [&r](int n, const QString &text) { r.SetCaption(QR(n), text); };
    auto withUnit = [](const QWidget *edit, const QWidget *unit, bool ifSet = false) {
        return PrintValueText(edit, unit, ifSet);
    };
    FillReportHeader(r, entries);

    // Parts list.
    put(6, named("labResPart"));
    put(2, named("labResModelHead"));
    put(90, named("labResQty1"));
    put(7, named("labResFitting1"));
    // The same quantity heading serves three columns: models at 90, first fittings at 143 and
    // second fittings at 144.
    put(143, named("labResQty1"));
    put(145, named("labResFitting2"));
    put(144, named("labResQty1"));
    struct TLine
    {
        // Slot numbers in the report. A zero in the last four means that the row has no such slot;
        // the first three are written without a test and must be real.
        int Name, Model, Qty, Fit1, Qty1, Fit2, Qty2;
        const char *Caption;
        // The edits matching those slots; null where the row has no such field, and textOf then
        // gives an empty text.
        QLineEdit *M, *N, *F1, *N1, *F2, *N2;
    };
    // Read across: the cylinder row puts its caption in slot 8, the model in 16, the quantity in
    // 110, the first fitting in 24 with its quantity in 127, and the second in 32 and 133.
    const TLine lines[] = {
        {8, 16, 110, 24, 127, 32, 133, "labResCyl", ediResSelCyl, ediSelCylNum, ediResSelCylJoin1, ediSelCylJoinNum1,
         ediResSelCylJoin2, ediSelCylJoinNum2},
        {9, 17, 111, 25, 128, 33, 134, "labResSol", ediResSelSol, ediSelSolNum, ediResSelSolJoin1, ediSelSolJoinNum1,
         ediResSelSolJoin2, ediSelSolJoinNum2},
        {10, 18, 115, 26, 129, 34, 135, "labResMan", ediResSelMan, ediSelManNum, nullptr, nullptr, nullptr, nullptr},
        {11, 19, 123, 27, 130, 35, 136, "labResSil", ediResSelSil, ediSelSilNum, nullptr, nullptr, nullptr, nullptr},
        {100, 106, 112, 122, 158, 159, 160, "labResQuick", ediResSelQuick, ediSelQuickNum1, ediResSelQuickJoin1,
         ediSelQuickJoinNum1, ediResSelQuickJoin2, ediSelQuickJoinNum2},
        {12, 20, 117, 28, 131, 36, 137, "labResFlow1", ediResSelFlow1, ediSelFlowNum1, ediResSelFlowJoin1,
         ediSelFlowJoinNum1, ediResSelFlowJoin2, ediSelFlowJoinNum2},
        {156, 21, 116, 29, 132, 37, 138, "labResFlow2", ediResSelFlow2, ediSelFlowNum2, ediResSelFlowJoin3,
         ediSelFlowJoinNum3, ediResSelFlowJoin4, ediSelFlowJoinNum4},
        {14, 22, 125, 30, 0, 38, 0, "labResPip", ediResSelPip, ediSelPipNum, nullptr, nullptr, nullptr, nullptr},
        {157, 109, 124, 0, 0, 0, 0, "labResPip1", ediResSelPip1, ediSelPipNum1, nullptr, nullptr, nullptr, nullptr},
        {15, 23, 104, 0, 0, 0, 0, "labResShock", ediShockRes, ediABSNum, nullptr, nullptr, nullptr, nullptr},
    };
    for (const TLine &l : lines) {
        put(l.Name, named(l.Caption));
        put(l.Model, textOf(l.M));
        put(l.Qty, textOf(l.N));
        // The test is on the slot, not on the edit: the labResPip row has slot 30 but no edit, so
        // 30 is set to empty, while its zero for Qty1 is skipped.
        if (l.Fit1)
            put(l.Fit1, textOf(l.F1));
        if (l.Qty1)
            put(l.Qty1, textOf(l.N1));
        if (l.Fit2)
            put(l.Fit2, textOf(l.F2));
        if (l.Qty2)
            put(l.Qty2, textOf(l.N2));
    }

    // Titles and pictures.
    if (IsCharacteristicMode()) {
        r.SetCaption(QStringLiteral("QRLabelModel"), imaChrst->text());
        // These two slots are filled only in selection mode; here they are cleared explicitly.
        put(154, QString());
        put(155, QString());
    } else {
        r.SetCaption(QStringLiteral("QRLabelModel"), labSelectFlow[5]->text());
        put(154, PrintTitleText(findChild<QWidget *>(QStringLiteral("labEchoJoinType"))));
        put(155, ediPipeConType->text());
    }
    put(3, named("labResTitle"));
    SetChartPicture(r, QStringLiteral("qrimaChartTop"), ChartTop);
    SetChartPicture(r, QStringLiteral("qrimaChartDown"), ChartDown);
    r.SetPicture(QStringLiteral("imaCSQ"), StackedCircuitPicture(m_circuit, m_valve));

    // The conditions used.
    put(52, named("labResConditions"));
    auto title = [&](int n, const char *caption) { put(n, PrintTitleText(findChild<QWidget *>(QLatin1String(caption)))); };
    title(4, "labEchoStroke");
    put(53, withUnit(ediStorkeRes, sbStorkeRes));
    title(39, "labEchoStrokeTime");
    put(54, withUnit(ediFullStorkeRes, sbFullStorkeRes, true));
    title(41, "labEchoDirection");
    put(55, ediDirRes->text());
    title(31, "labEchoSupply");
    put(56, withUnit(ediSupplyRes, sbSupplyRes));
    title(40, "labEchoAmbient");
    put(57, withUnit(ediAmbient, sbAmbientRes));
    title(13, "labEchoTotal");
    put(58, withUnit(ediPipRRes, sbPipRRes, true));
    title(42, "labEchoLeft");
    put(59, withUnit(ediPipLRes, sbPipLRes, true));
    title(43, "labEchoSpeedRight");
    // Left blank: the title in slot 43 covers both the text in 60 and the value in 61. Slot 46
    // does the same for the left side.
    put(44, QString());
    put(60, ediSpeedRes->text());
    put(61, withUnit(ediSpeedR1Res, sbSpeedR1Res, true));
    title(146, "labOpeningSpeedConR");
    put(147, withUnit(ediKaidoSpdr, sbKaidoSpdr, true));
    title(45, "labEchoSpeedLeft");
    put(46, QString());
    put(62, ediSpeedLRes->text());
    put(63, withUnit(ediSpeedL1Res, sbSpeedL1Res, true));
    title(148, "labOpeningSpeedConL");
    put(149, withUnit(ediKaidoSpdl, sbKaidoSpdl, true));
    title(150, "labOpeningSilencer");
    put(151, withUnit(ediKaidosil, sbKaidosil, true));
    title(152, "labOpeningQuick");
    put(153, withUnit(ediKaidoQuick, sbKaidoQuick, true));
    title(47, "labEchoLoadmass");
    put(64, withUnit(ediLoadMassRes, sbLoadMassRes));
    put(51, PrintTitleText(Label63));
    put(65, withUnit(ediLoadForce, sbLoadForceRes));
    title(50, "labEchoMonting");
    put(66, withUnit(ediAngleRes, sbAngleRes));
    put(49, PrintTitleText(Label65));
    put(139, QString());
    put(67, ediAppfac->text());
    put(140, ediAppfac1->text());
    title(48, "labEchoFriction");
    put(141, QString());
    put(68, ediFactorRes->text());
    put(142, ediFactorRes1->text());

    // Results.
    const std::tuple<int, int, const char *, QLineEdit *, TSpeedButtonEx *> results[] = {
        {5, 78, "labFullStrokeRes", ediFullStrokeRes, sbFullStrokeRes}, {69, 79, "labStartRes", ediStartRes, sbStartRes},
        {70, 80, "labForceRes", ediForceRes, sbForceRes},               {71, 81, "labMeanRes", ediMeanRes, sbMeanRes},
        {72, 82, "labMaxRes", ediMaxRes, sbMaxRes},                     {73, 83, "labVelocityRes", ediVelocityRes, sbVelocityRes},
        {74, 84, "labAcceRes", ediAcceRes, sbAcceRes},                  {75, 85, "labPressureRes", ediPressureRes, sbPressureRes},
        {76, 86, "labAirRes", ediAirRes, sbAirRes},                     {77, 87, "labRequiredRes", ediRequiredRes, sbRequiredRes}};
    // t is the caption slot and v the value slot: full stroke has its caption in 5 and its value
    // with unit in 78.
    for (auto [t, v, caption, e, b] : results) {
        title(t, caption);
        put(v, withUnit(e, b));
    }

    // Cushion, computed again.
    btnCalcClick();
    put(88, MessageText(QStringLiteral("MSG0028")));
    put(89, MessageText(QStringLiteral("MSG0022")));
    title(91, "labCushionStyle");
    // Cleared first, so that the slot is empty when no cushion button is checked.
    put(93, QString());
    for (QRadioButton *rb : rbCushion)
        if (rb->isChecked())
            put(93, rb->text());
    title(92, "labWork");
    put(94, rbTable->isChecked() ? rbTable->text() : rbPlate->isChecked() ? rbPlate->text() : QString());
    title(95, "labEnergyAbs");
    title(96, "labAllowEnergy");
    // Read after btnCalcClick above; copying earlier would print the energies of the previous
    // calculation.
    put(97, withUnit(ediEnergyAbs, sbEnergyAbs));
    put(98, withUnit(ediAllowEnergy, sbAllowEnergy));
    put(99, MessageText(QStringLiteral("MSG0024")) + QStringLiteral(": "));
    put(101, panResultTitle->text());
    // Blank lines of the memo are dropped, so spacing between hints is not carried over.
    r.SetLines(QStringLiteral("QRMemo1"), memResultHint->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts));

    // Condensation, computed again when it is offered.
    if (sbResConden->isEnabled())
        btnConCalClick();
    put(102, MessageText(QStringLiteral("MSG0029")));
    put(103, MessageText(QStringLiteral("MSG0023")));
    title(118, "labConCalRes");
    // Cleared in either case: these slots stay empty when the check is not offered, and partly
    // empty when only one condition is visible.
    for (int n : {107, 108, 113, 114, 119})
        put(n, QString());
    r.SetLines(QStringLiteral("QRMemo2"), {});
    if (sbResConden->isEnabled()) {
        const std::tuple<QFrame *, const char *, QComboBox *, TSpeedButtonEx *> conditions[] = {
            {panAbsolute, "labAbsolute", cboAbsolute, sbAbsolute},
            {panAtmospheric, "labAtmospheric", cboAtmospheric, sbAtmospheric},
            {panRelative, "labRelative", cboRelative, sbRelative},
            {panPressureDew, "labPressureDew", cboPressureDew, sbPressureDew},
            {panPressure, "labPressure", cboPressure, sbPressure}};
        // Room for two conditions: title slot first, value slot second. The first two visible ones
        // in the order above take them, so with the relative and pressure panels visible, relative
        // goes to 107 and 113 and pressure to 108 and 114.
        const std::pair<int, int> places[] = {{107, 113}, {108, 114}};
        size_t next = 0;
        for (auto [p, caption, c, b] : conditions) {
            // isVisibleTo asks whether the panel would show if its page did, so the answer holds
            // even when another page is in front. Visible panels beyond the second are passed
            // over.
            if (!p->isVisibleTo(nbResultInput->widget(2)) || next >= std::size(places))
                continue;
            title(places[next].first, caption);
            put(places[next].second, c->currentText() + QLatin1Char(' ') + b->text());
            ++next;
        }
        // A check without a probability reports why, not a bare unit.
        put(119, ediConCalRes->text().isEmpty() ? panCon->text() : withUnit(ediConCalRes, sbConCalRes));
        r.SetLines(QStringLiteral("QRMemo2"), memCondensation->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    }
    // Only this call and FillReportHeader use the caller's entries.
    FillReportComment(r, entries, QR(126), QStringLiteral("QRMemo3"));
}

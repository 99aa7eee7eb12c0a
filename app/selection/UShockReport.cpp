/*
 * Copies what the shock absorber screen currently shows into the numbered labels and named
 * pictures of a report; nothing is recalculated here. Condition rows pass through a visibility and
 * content test and then fill label pairs one after another, while results, model and cylinder go
 * to fixed labels. The moment dialog contributes its block only for a rotating impact that uses
 * it. Optional blocks are blanked when they do not apply, so a refilled report keeps none of their
 * old text. The heading colours are set last because they depend on captions written before.
 */
#include "UShockReport.h"
#include "UComponentUnit.h"
#include "UFrmMomentCal_Ver2.h"
#include "UFrmShockSelect.h"
#include "UMessageText.h"
#include "UPrintSource.h"
#include "UReport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

#include <utility>
#include <vector>

namespace {


// Title and value label pairs, filled from the first on. A row past the last
// slot is dropped.
class TSlots
{
public:
    // Blanks every pair at once, so slots that receive no row print empty. Constructing an object
    // is therefore already a write to the report, even if Put is never called.
    TSlots(TReport &r, std::vector<std::pair<int, int>> pairs) : m_r(r), m_slots(std::move(pairs))
    {
        for (const auto &[title, value] : m_slots) {
            m_r.SetCaption(QR(title), QString());
            m_r.SetCaption(QR(value), QString());
        }
    }
    void Put(const QString &title, const QString &value)
    {
        if (m_next >= m_slots.size())
            return;
        m_r.SetCaption(QR(m_slots[m_next].first), title);
        m_r.SetCaption(QR(m_slots[m_next].second), value);
        ++m_next;
    }

private:
    // Held by reference: the report must outlive the slots object.
    TReport &m_r;
    std::vector<std::pair<int, int>> m_slots;
    // Index of the next free pair; it only grows, so a filled pair is never overwritten through
    // Put.
    size_t m_next = 0;
};

// Common shape for the screen's input rows, single widgets of the screen and the moment dialog's
// rows. The pointers own nothing and are used only during one fill.
struct TRow
{
    const QWidget *Panel;
    const QWidget *Caption;
    const QWidget *Input;
    const QWidget *Unit;
};

TRow row(const TShockInputRow &r) { return {r.Panel, r.Caption, r.Combo, r.Unit}; }

// A label without a pixmap gives a null image. The label itself must exist.
QImage picture(const QLabel *label)
{
    return label->pixmap().isNull() ? QImage() : label->pixmap().toImage();
}

} // namespace

// The moment dialog may be null; its block is then left blank. The screen and the dialog are only
// read.
void FillShockReport(TReport &r, const TPrintEntries &e, const TFrmShockSelect &s, const TFrmMomentCal_Ver2 *moment)
{
    FillReportHeader(r, e);
    auto set = [&r](int n, const QString &text) { r.SetCaption(QR(n), text); };
    // A row counts when it is shown (a hidden row has height 0) and its
    // input is enabled or holds a text.
    auto counts = [&s](const QWidget *panel, const QWidget *input) {
        // Visibility and enabling are asked relative to the screen, so the answer does not change
        // when the screen itself is hidden or disabled. An enabled but empty input still takes a
        // slot; a disabled one does so only if it holds text.
        return panel->isVisibleTo(&s) && panel->maximumHeight() != 0 &&
               (input->isEnabledTo(&s) || !ControlText(input).isEmpty());
    };
    // A row that does not count uses no slot, so the next one moves up and no gap is printed.
    auto put = [&](TSlots &target, const TRow &x) {
        if (counts(x.Panel, x.Input))
            target.Put(PrintTitleText(x.Caption), PrintValueText(x.Input, x.Unit));
    };

    // Impact conditions.
    set(2, ControlText(s.Panel64));
    // The order of the pairs, not the label numbers, decides the filling: the third row goes to 6
    // and 15, the fourth to 5 and 16. Nineteen candidate rows share nine pairs, so the order of
    // the list below is also their priority.
    TSlots impact(r, {{3, 13}, {4, 14}, {6, 15}, {5, 16}, {7, 17}, {8, 18}, {9, 19}, {10, 20}, {11, 21}});
    for (const TRow &x : {row(s.LoadMass), row(s.OtherMass), row(s.Friction), row(s.Impact), row(s.AngularVelocity),
                          row(s.Resisting), row(s.Thrust), row(s.Torque), row(s.Supply),
                          TRow{s.panAbsPiston, s.labTAbsPiston, s.ediAbsPiston, s.sbAbsPiston1}, row(s.ThrustAct),
                          row(s.MotorOut),
                          TRow{s.panAbsResistTorque, s.labTAbsResistTorque, s.ediAbsResistTorque,
                               s.sbAbsResistTorque1},
                          row(s.Load), row(s.MotorTorque), row(s.LoadAngle), row(s.PaneAngle), row(s.Drop),
                          row(s.Stroke)})
        put(impact, x);

    // Operating conditions.
    set(23, ControlText(s.Panel67));
    TSlots operating(r, {{24, 25}, {27, 26}, {28, 29}, {31, 30}, {32, 33}});
    for (const TRow &x : {row(s.Mount), row(s.MountDis), row(s.MountAngle)})
        put(operating, x);
    // These three rows sit behind one panel, so its visibility is tested once and then each input
    // on its own.
    if (s.panAbsBottom->isVisibleTo(&s))
        for (const TShockInputRow *x : {&s.Quantity, &s.OperateCycle, &s.Ambient})
            if (x->Combo->isEnabledTo(&s) || !ControlText(x->Combo).isEmpty())
                operating.Put(PrintTitleText(x->Caption), PrintValueText(x->Combo, x->Unit));

    // Calculation result.
    set(36, ControlText(s.Panel62));
    // Each result has its own labels, so a missing value does not shift the others. The title
    // number comes first even where it is the higher one: {40, 39} puts the title in 40 and the
    // value in 39.
    const struct
    {
        int Title, Value;
        const QWidget *Label, *Edit, *Unit;
    } results[] = {{37, 38, s.Label110, s.ediAbsEnergy, s.sbAbsEnergy},
                   {40, 39, s.Label112, s.ediAbsKinetic, s.sbAbsKinetic},
                   {41, 42, s.Label114, s.ediAbsThrust, s.sbAbsThrust1},
                   {44, 43, s.Label116, s.ediAbsMass, s.sbAbsMass},
                   {47, 46, s.Label124, s.ediMaxEnergy, s.sbMaxEnergy},
                   {49, 48, s.Label122, s.ediAbsStroke, s.sbAbsStrokeAbsor},
                   {52, 53, s.Label129, s.ediAbsImpact, s.sbAbsImpactIma},
                   {51, 50, s.Label131, s.ediAbsMinSpring, s.sbAbsMinSpring},
                   {54, 55, s.Label133, s.ediAbsMaxSpring, s.sbAbsMaxSpring},
                   {56, 57, s.Label135, s.ediAbsTemper, s.sbAbsTemper},
                   {59, 58, s.Label126, s.ediAbsMaxOperate, s.sbAbsMaxOperate},
                   {60, 61, s.Label128, s.ediAbsMaxAllowable, s.sbAbsMaxAllowable},
                   {63, 62, s.Label132, s.ediAbsWeight, s.sbAbsWeight}};

    // Selected model.
    set(12, MessageText(QStringLiteral("MSG0026")));
    // Without a current row the index is negative and the first row is used instead. An empty
    // table has no item there, which leaves the model name empty.
    const int current = s.sgAbsResult->currentRow();
    const QTableWidgetItem *chosen = s.sgAbsResult->item(current < 0 ? 0 : current, 0);
    const QString model = chosen ? chosen->text() : QString();
    if (!model.isEmpty())
        r.SetPicture(QStringLiteral("imaAbsResult"), picture(s.imaAbsResult));
    set(34, PrintTitleText(s.Label88));
    set(22, ControlText(s.cboSeries));
    set(45, PrintTitleText(s.Label118));
    set(35, model);
    for (const auto &x : results) {
        set(x.Title, PrintTitleText(x.Label));
        set(x.Value, PrintValueText(x.Edit, x.Unit));
    }

    // Impact and thrust.
    r.SetPicture(QStringLiteral("imaImpact"), picture(s.imaImpact));
    set(64, ControlText(s.Label94));
    set(65, ControlText(s.Label95));
    set(66, ControlText(s.cboImpact));
    set(67, ControlText(s.cboThrust));

    // Driving cylinder.
    if (s.ThrustId() == ThrustCylinder) {
        set(68, ControlText(s.btnCyliner));
        set(69, ControlText(s.panCyl1));
        set(70, ControlText(s.panCyl2));
        set(71, ControlText(s.panCyl3));
        set(72, ControlText(s.Label98) + QStringLiteral(" : ") + ControlText(s.panDirection));
        set(73, ControlText(s.Label97) + QStringLiteral(" : ") + ControlText(s.ediABSCylinder));
        r.SetPicture(QStringLiteral("imaCyliner"), picture(s.imaCyliner));
    } else {
        // Any other thrust type blanks the whole cylinder block, including the heading 68 that the
        // colour step at the end looks at.
        for (int n = 68; n <= 73; ++n)
            set(n, QString());
        r.SetPicture(QStringLiteral("imaCyliner"), QImage());
    }

    FillReportComment(r, e, QStringLiteral("QRLabel83"), QStringLiteral("QRMemo1"));

    // Moment of inertia, when the rotating impact takes it from the dialog.
    for (int n : {74, 81, 82, 75, 78})
        set(n, QString());
    r.SetPicture(QStringLiteral("imaMoment"), QImage());
    // Only the first two visible dimensions are printed, in the order of the rows below: with L, B
    // and R visible, L and B appear.
    TSlots dimensions(r, {{76, 79}, {77, 80}});
    // The null test must stay first, as the block reads the dialog. The impact index counts from 0
    // and the type from 1, so index 4 gives 4 + 1 = 5, the rotating impact.
    if (moment && s.ImpactIndex() + 1 == RotatingImpact && s.cbAbsCacl->isChecked()) {
        set(82, ControlText(moment->dbtCase));
        // Without a case text the heading 74, the picture and the moment value stay blank; the
        // dimensions below do not depend on this test.
        if (!r.Caption(QR(82)).isEmpty()) {
            r.SetPicture(QStringLiteral("imaMoment"), picture(moment->imaMoment));
            set(81, ControlText(moment->labClass));
            set(74, MessageText(QStringLiteral("MSG0027")));
            set(75, PrintTitleText(moment->Label6));
            set(78, PrintValueText(moment->ediMomentVal, moment->sbMomentVal));
        }
        const TRow rows[] = {
            {moment->panMomentL, moment->labMomentL, moment->cboMomentL, moment->sbMomentL},
            {moment->panMomentH, moment->labMomentH, moment->cboMomentH, moment->sbMomentH},
            {moment->panMomentB, moment->labMomentB, moment->cboMomentB, moment->sbMomentB},
            {moment->panMomentD1, moment->labMomentD1, moment->cboMomentD1, moment->sbMomentD1},
            {moment->panMomentD2, moment->labMomentD2, moment->cboMomentD2, moment->sbMomentD2},
            {moment->panMomentR, moment->labMomentR, moment->cboMomentR, moment->sbMomentR},
            {moment->panMomentAlp, moment->labMomentAlp, moment->cboMomentAlp, moment->sbMomentAlp},
            {moment->panMomentC, moment->labMomentC, moment->cboMomentC, moment->sbMomentC},
            {moment->panMomentD, moment->labMomentD, moment->cboMomentD, moment->sbMomentD}};
        // The number and its unit stand without a blank here.
        for (const TRow &x : rows)
            if (x.Panel->isVisibleTo(moment))
                dimensions.Put(PrintTitleText(x.Caption), ControlText(x.Input) + ControlText(x.Unit));
    }

    // Must run after the cylinder and moment blocks: an empty heading turns white, a filled one
    // gets the heading colour. White is set explicitly, so a colour from an earlier fill does not
    // remain.
    for (int n : {74, 68})
        r.SetColor(QR(n), r.Caption(QR(n)).isEmpty() ? QColor(Qt::white) : ReportHeadingColor);
}

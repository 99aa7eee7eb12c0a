/*
 * Fills the printed result report of the special-function circuits by copying what the live screen
 * shows into numbered report labels, pictures and memos. The print button wraps the screen in a
 * print source, and the registered callbacks create the report, fill it through that source and
 * build its HTML page. Which blocks are filled depends on which panels of the screen are hidden
 * and on its circuit type, so the screen must be set up for the current circuit before printing.
 * Filling is not read-only: it runs the screen's own calculation click handlers before it reads
 * their results. Labels that only some circuits use are blanked first, then written where they
 * apply.
 */
#include "UInterStopReport.h"

#include "UComponentUnit.h"
#include "UFrmInterStop.h"
#include "UFrmPrintRes_Ver2.h"
#include "UFrmPrintSave.h"
#include "UMessageText.h"
#include "UReport.h"
#include "UPictureText.h"

#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <tuple>

namespace {

const QString kForm = QStringLiteral("FrmInterStop");


// The screen's text under the first name it has; captions the screen does
// not show come from the circuit reports' own texts.
QString T(const TFrmInterStop &s, std::initializer_list<const char *> names)
{
    QStringList list;
    for (const char *n : names)
        list << QLatin1String(n);
    // The second lookup passes no screen and uses the same name list, so it runs only when the
    // form yields no text. The result can still be empty, and Name relies on that.
    const QString text = ScreenText(&s, kForm, list);
    return text.isEmpty() ? ScreenText(nullptr, QStringLiteral("CircuitReport"), list) : text;
}
QString Name(const TFrmInterStop &s, std::initializer_list<const char *> names)
{
    // An empty caption stays empty, so that a missing text does not leave a lone colon on the
    // page.
    const QString t = T(s, names);
    return t.isEmpty() ? QString() : t + QStringLiteral(": ");
}
// A box of the page and its unit button; empty when the box is.
QString Guarded(const QWidget *box, const QWidget *unit) { return PrintValueText(box, unit, true); }

// Tests isHidden rather than isVisible: a widget inside a hidden parent or on a tab page that is
// not in front still counts as shown unless it was hidden itself. With isVisible, blocks would
// drop out of the report depending on which page is open. A null pointer, such as a failed
// findChild, counts as not shown.
bool Visible(const QWidget *w) { return w && !w->isHidden(); }

} // namespace

QWidget *TInterStopPrintSource::PrintWindow() { return &Screen; }

QChartView *TInterStopPrintSource::PrintChart(const QString &name)
{
    if (name == QLatin1String("ChartTop"))
        return Screen.ChartTop;
    if (name == QLatin1String("ChartDown"))
        return Screen.ChartDown;
    // An unknown chart name gives null, so callers have to check the result.
    return nullptr;
}

void TInterStopPrintSource::FillReport(TReport &report, const TPrintEntries &entries)
{
    FillInterStopReport(report, entries, Screen);
}

// Reads the screen from top to bottom of the page. The order matters in places: the shock absorber
// labels are written early and blanked again for circuit type 1, and the click handlers run just
// before their result boxes are read.
void FillInterStopReport(TReport &r, const TPrintEntries &e, TFrmInterStop &s)
{
    auto set = [&r](int n, const QString &t) { r.SetCaption(QR(n), t); };
    FillReportHeader(r, e);

    // Parts list with its fittings; the fitting and quantity heads only
    // where the page shows them.
    set(6, T(s, {"LblModel"}));
    set(2, T(s, {"LblParNo"}));
    // Each pair is a report label number and the object name of the heading on the screen. The
    // name serves both for finding the widget and for looking up its text, so renaming the widget
    // blanks the heading.
    const std::pair<int, const char *> heads[] = {
        {7, "LblFitting1"}, {90, "LblQuan"}, {143, "LblQuan1"}, {145, "LblFitting2"}, {144, "LblQuan2"}};
    for (const auto &[n, name] : heads)
        set(n, Visible(s.findChild<QWidget *>(QLatin1String(name))) ? T(s, {name}) : QString());
    struct TRow
    {
        // Report label numbers for one parts row: name, model, quantity, then two fittings with
        // their quantities. A 0 means the report has no such label for this row.
        int name, model, qty, fit1, qty1, fit2, qty2;
        const char *label;
        // edit and num are read without a check and must not be null. The four fitting boxes may
        // be null and then give empty text.
        const QLineEdit *edit, *num, *join1, *jnum1, *join2, *jnum2;
    };
    const TRow rows[] = {
        {8, 16, 110, 24, 127, 32, 133, "LblResCyl", s.ediResSelCyl, s.ediSelCylNum, s.ediResSelCylJoin1,
         s.ediSelCylJoinNum1, s.ediResSelCylJoin2, s.ediSelCylJoinNum2},
        {9, 17, 111, 25, 128, 33, 134, "LblResSol", s.ediResSelSol, s.ediSelSolNum, s.ediResSelSolJoin1,
         s.ediSelSolJoinNum1, s.ediResSelSolJoin2, s.ediSelSolJoinNum2},
        {10, 18, 115, 26, 129, 34, 135, "LblResMan", s.ediResSelMan, s.ediSelManNum, s.ediResSelManJoin1,
         s.ediSelManJoinNum1, s.ediResSelManJoin2, s.ediSelManJoinNum2},
        {11, 19, 123, 27, 130, 35, 136, "LblResSil", s.ediResSelSil, s.ediSelSilNum, s.ediResSelSilJoin1,
         s.ediSelSilJoinNum1, s.ediResSelSilJoin2, s.ediSelSilJoinNum2},
        {100, 106, 112, 122, 158, 159, 160, "LblResQuick", s.ediResSelQuick, s.ediSelQuickNum1,
         s.ediResSelQuickJoin1, s.ediSelQuickJoinNum1, s.ediResSelQuickJoin2, s.ediSelQuickJoinNum2},
        {12, 20, 117, 28, 131, 36, 137, "LblResFlow1", s.ediResSelFlow1, s.ediSelFlowNum1, s.ediResSelFlowJoin1,
         s.ediSelFlowJoinNum1, s.ediResSelFlowJoin2, s.ediSelFlowJoinNum2},
        {156, 21, 116, 29, 132, 37, 138, "LblResFlow2", s.ediResSelFlow2, s.ediSelFlowNum2, s.ediResSelFlowJoin3,
         s.ediSelFlowJoinNum3, s.ediResSelFlowJoin4, s.ediSelFlowJoinNum4},
        {14, 22, 125, 30, 0, 38, 0, "LblResPip", s.ediResSelPip, s.ediSelPipNum, s.ediResSelPipJoin1, nullptr,
         s.ediResSelPipJoin2, nullptr},
        {157, 109, 124, 0, 0, 0, 0, "LblResPip1", s.ediResSelPip1, s.ediSelPipNum1, nullptr, nullptr, nullptr,
         nullptr},
    };
    auto text = [](const QLineEdit *e) { return e ? e->text() : QString(); };
    for (const TRow &row : rows) {
        set(row.name, T(s, {row.label}));
        set(row.model, row.edit->text());
        set(row.qty, row.num->text());
        // Label numbers of 0 are skipped here. The LblResPip row, for example, writes its fittings
        // to 30 and 38 but has no fitting quantities, and the LblResPip1 row writes none of the
        // four.
        for (const auto &[n, e] : {std::pair{row.fit1, row.join1}, std::pair{row.qty1, row.jnum1},
                                   std::pair{row.fit2, row.join2}, std::pair{row.qty2, row.jnum2}})
            if (n)
                set(n, text(e));
    }
    // The shock absorber is kept out of the table because its name is taken from the control
    // itself and not from the text lookup, and is blanked when that control is hidden.
    const QWidget *shockName = s.findChild<QWidget *>(QStringLiteral("LblShockAbs_Name"));
    set(15, Visible(shockName) ? ControlText(shockName) : QString());
    set(23, s.ediShockRes->text());
    set(104, s.ediABSNum->text());

    // Titles and pictures.
    r.SetCaption(QStringLiteral("QRLabelModel"), T(s, {"PlModelNo"}));
    set(3, T(s, {"PlSystem"}));
    SetChartPicture(r, QStringLiteral("qrimaChartTop"), s.ChartTop);
    SetChartPicture(r, QStringLiteral("qrimaChartDown"), s.ChartDown);
    {
        // The circuit picture at its own size (the page shows it shrunk),
        // on white.
        const QPixmap shown = OwnPictureOf(s.ImaCircuit_Page3);
        // Without a picture a 1 by 1 image stands in, so that the image is never created with an
        // empty size; the report then gets a null image instead of it. RGB32 has no transparency,
        // so see-through parts of the picture come out white.
        QImage circuit(shown.isNull() ? QSize(1, 1) : shown.size(), QImage::Format_RGB32);
        circuit.fill(Qt::white);
        if (!shown.isNull()) {
            // The painter lives in its own block so that it has finished with the image before the
            // image is handed to the report.
            QPainter p(&circuit);
            p.drawPixmap(circuit.rect(), shown);
        }
        r.SetPicture(QStringLiteral("imaCSQ"), shown.isNull() ? QImage() : circuit);
    }

    // Working conditions, as the page's "Input value" panel shows them.
    set(52, T(s, {"PlInputValue"}));
    // Each entry holds the caption's label number, the value's label number, the caption name, the
    // edit box and its unit button. A null unit means that the plain text of the box is printed,
    // as for the friction type.
    const std::tuple<int, int, const char *, const QLineEdit *, const QWidget *> conditions[] = {
        {4, 53, "LblStroke_Disp", s.EdtStroke_Disp, s.BtnStroke_Disp},
        {41, 55, "LblSupply_Disp", s.EdtSupply_Disp, s.BtnSupply_Disp},
        {31, 56, "LblAmbient_Disp", s.EdtAmbient_Disp, s.BtnAmbient_Disp},
        {40, 57, "LblPipingLengthR_Disp", s.EdtPipingLengthR_Disp, s.BtnPipingLengthR_Disp},
        {13, 58, "LblPipingLengthL_Disp", s.EdtPipingLengthL_Disp, s.BtnPipingLengthL_Disp},
        {42, 59, "LblSpeedOpeningR_Disp", s.EdtSpeedOpeningR_Disp, s.BtnSpeedOpeningR_Disp},
        {43, 60, "LblSpeedOpeningL_Disp", s.EdtSpeedOpeningL_Disp, s.BtnSpeedOpeningL_Disp},
        {44, 61, "LblLoadMass_Disp", s.EdtLoadMass_Disp, s.BtnLoadMass_Disp},
        {146, 147, "LblLoadFroce_Disp", s.EdtLoadFroce_Disp, s.BtnLoadFroce_Disp},
        {45, 62, "LblMontingAngle_Disp", s.EdtMontingAngle_Disp, s.BtnMontingAngle_Disp},
        {51, 65, "LblSilencerOpening_Disp", s.EdtSilencerOpening_Disp, s.BtnSilencerOpening_Disp},
        {39, 54, "LblMoving_Disp", s.EdtMoving_Disp, nullptr},
        {46, 63, "LblFrictionType_Disp", s.EdtFrictionType_Disp, nullptr},
        {148, 149, "LblFrictionFactor_Disp", s.EdtFrictionFactor_Disp, nullptr},
    };
    for (const auto &[name, value, label, edit, unit] : conditions) {
        set(name, Name(s, {label}));
        set(value, unit ? Guarded(edit, unit) : edit->text());
    }
    set(47, QString());
    set(64, s.ediFactorRes1->text());

    // Circuit-specific conditions, up to six rows.
    const int pairs[6][2] = {{50, 66}, {49, 67}, {139, 140}, {48, 68}, {141, 142}, {150, 151}};
    // All six pairs are blanked first, because the circuit decides how many of them get filled.
    for (const auto &p : pairs) {
        set(p[0], QString());
        set(p[1], QString());
    }
    int row = 0;
    // Takes the next free pair, so shown conditions close up without gaps. With the quick-exhaust
    // and composition panels shown, five rows are used: quick exhaust goes to 50 and 66, the last
    // critical value to 141 and 142, and 150 and 151 stay blank. Once six rows are taken, further
    // calls do nothing.
    auto next = [&](const char *label, const QLineEdit *edit, const QWidget *unit) {
        if (row < 6) {
            set(pairs[row][0], Name(s, {label}));
            set(pairs[row][1], unit ? Guarded(edit, unit) : edit->text());
            ++row;
        }
    };
    if (Visible(s.PlQuick_Disp))
        next("LblQuickOpenging_Disp", s.EdtQuickOpenging_Disp, s.BtnQuickOpenging_Disp);
    if (Visible(s.PlInterStop_Disp)) {
        next("LblStartPos_Disp", s.EdtStartPos_Disp, s.BtnStartPos_Disp);
        next("LblSensorTime_Disp", s.EdtSensorTime_Disp, s.BtnSensorTime_Disp);
    }
    if (Visible(s.PlPressure_Disp))
        next("LblPressure_Disp", s.EdtPressure_Disp, s.BtnPressure_Disp);
    if (Visible(s.PlComposition_Disp)) {
        next("LblConductanceRight_DIsp", s.EdtConductanceRight_DIsp, s.BtnConductanceRight_DIsp);
        next("LblCriticalRight_Disp", s.EdtCriticalRight_Disp, nullptr);
        next("LblConductanceLeft_DIsp", s.EdtConductanceLeft_DIsp, s.BtnConductanceLeft_DIsp);
        next("LblCriticalLeft_Disp", s.EdtCriticalLeft_Disp, nullptr);
    }

    // Characteristics: the one result panel the screen shows.
    for (int n : {152, 153, 154, 155, 5})
        set(n, QString());
    // 69 to 77 are caption labels and 78 to 87 value labels; the first caption is label 5, blanked
    // in the loop above.
    for (int n = 69; n <= 87; ++n)
        set(n, QString());
    const int nameAt[10] = {5, 69, 70, 71, 72, 73, 74, 75, 76, 77};
    // Item k gets its caption from nameAt[k] and its value at 78 + k, so a panel may list at most
    // ten items. LblAirRes, for example, has k = 8 and goes to labels 76 and 86.
    auto results = [&](std::initializer_list<std::tuple<const char *, QLineEdit *, QWidget *>> items) {
        int k = 0;
        for (const auto &[label, edit, unit] : items) {
            set(nameAt[k], Name(s, {label}));
            set(78 + k, PrintValueText(edit, unit));
            ++k;
        }
    };
    // The first panel found shown wins. If none is shown, the whole block stays blank.
    if (Visible(s.panSysChara))
        results({{"LblFullStrokeRes", s.EdtFullStrokeRes, s.BtnFullStrokeRes},
                 {"LblStartRes", s.EdtStartRes, s.BtnStartRes},
                 {"LblForceRes", s.EdtForceRes, s.BtnForceRes},
                 {"LblMeanRes", s.EdtMeanRes, s.BtnMeanRes},
                 {"LblMaxRes", s.EdtMaxRes, s.BtnMaxRes},
                 {"LblVelocityRes", s.EdtVelocityRes, s.BtnVelocityRes},
                 {"LblAcceRes", s.EdtAcceRes, s.BtnAcceRes},
                 {"LblPressureRes", s.EdtPressureRes, s.BtnPressureRes},
                 {"LblAirRes", s.EdtAirRes, s.BtnAirRes},
                 {"LblRequiredRes", s.EdtRequiredRes, s.BtnRequiredRes}});
    else if (Visible(s.panFull))
        results({{"LblOverrun2", s.EdtOverrun2, s.BtnOverrun2}});
    else if (Visible(s.panMove))
        results({{"LblOverrun", s.EdtOverrun, s.BtnOverrun},
                 {"LblRebounding", s.EdtRebounding, s.BtnRebounding},
                 {"LblPosition", s.EdtPosition, s.BtnPosition},
                 {"LblPressureright", s.EdtPressureright, s.BtnPressureright},
                 {"LblPressureleft", s.EdtPressureleft, s.BtnPressureleft},
                 {"LblAdvised", s.EdtAdvised, s.BtnAdvised}});

    // Cushion and condensation.
    const int checks[] = {88, 89, 91, 92, 93, 94, 95, 96, 97, 98, 99, 101, 102, 103, 107, 108, 113, 114, 118, 119};
    for (int n : checks)
        set(n, QString());
    r.SetLines(QStringLiteral("QRMemo1"), {});
    r.SetLines(QStringLiteral("QRMemo2"), {});
    // Type 1, the intermediate stop, prints neither cushion nor condensation results, and the
    // shock absorber labels filled further up are cleared again. This has to stay after that
    // earlier fill.
    if (s.CircuitType == 1) {
        for (int n : {15, 23, 104})
            set(n, QString());
    } else {
        // Runs before the energy, allowable and message controls are read; reading them first
        // would print what they held before the handler ran.
        s.BtnCalcClick();
        set(88, MessageText(QStringLiteral("MSG0028")));
        set(89, MessageText(QStringLiteral("MSG0022")));
        set(91, Name(s, {"GpbCushionStyle", "labCushionStyle"}));
        // If no button is checked, label 93 keeps the blank set above.
        for (QRadioButton *b : s.RbCushion)
            if (b->isChecked())
                set(93, b->text());
        set(92, Name(s, {"GpbWorkStyle", "GbMounting"}));
        QString work;
        if (s.RbTable->isChecked())
            work += s.RbTable->text();
        if (s.RbPlate->isChecked())
            work += s.RbPlate->text();
        set(94, work);
        set(95, Name(s, {"LblEnergy"}));
        set(96, Name(s, {"LblAllowable"}));
        set(97, PrintValueText(s.EdtEnergy, s.BtnEnergy));
        set(98, PrintValueText(s.EdtAllowable, s.BtnAllowable));
        set(99, MessageText(QStringLiteral("MSG0024")) + QStringLiteral(": "));
        set(101, s.LblOutInfo1->text());
        r.SetLines(QStringLiteral("QRMemo1"), QStringList{s.LblOutInfo2->text()});

        set(102, MessageText(QStringLiteral("MSG0029")));
        set(103, MessageText(QStringLiteral("MSG0023")));
        set(118, Name(s, {"Label16", "LblConCalRes"}));
        // A disabled condensation tab has no result: the check is not run
        // again, so the emptied result is not overwritten.
        if (s.TabCondensation->isEnabled()) {
            s.btnConCalClick();
            // The report has two places for humidity inputs, each a caption and a value label.
            // With panAbsolute and panPressure shown, the first goes to 107 and 113 and the second
            // to 108 and 114; further shown panels are passed over.
            const int hum[2][2] = {{107, 113}, {108, 114}};
            int h = 0;
            const std::tuple<QFrame *, QComboBox *, QWidget *> panels[] = {
                {s.panAbsolute, s.cboAbsolute, s.sbAbsolute},
                {s.panAtmospheric, s.cboAtmospheric, s.sbAtmospheric},
                {s.panRelative, s.cboRelative, s.sbRelative},
                {s.panPressureDew, s.cboPressureDew, s.sbPressureDew},
                {s.panPressure, s.cboPressure, s.sbPressure}};
            for (const auto &[panel, box, unit] : panels) {
                if (!Visible(panel) || h >= 2)
                    continue;
                // The caption is found by the panel's object name plus "_Label", so the two names
                // must be changed together.
                const QString label = QString::fromLatin1(panel->objectName().toLatin1()) + QStringLiteral("_Label");
                set(hum[h][0], PrintTitleText(panel->findChild<QLabel *>(label)));
                set(hum[h][1], PrintValueText(box, unit));
                ++h;
            }
            set(119, s.ediConCalRes->text() + QLatin1Char(' ')
                         + ControlText(s.findChild<QWidget *>(QStringLiteral("sbConCalRes"))));
            // Splitting an empty string would give a list with one empty line, so an empty memo is
            // passed as an empty list.
            const QString memo = s.memCondensation->toPlainText();
            r.SetLines(QStringLiteral("QRMemo2"), memo.isEmpty() ? QStringList() : memo.split(QLatin1Char('\n')));
        }
    }

    // Done for every circuit type, outside the branch above.
    FillReportComment(r, e, QR(126), QStringLiteral("QRMemo3"));
}

void RegisterInterStopReport()
{
    TCircuitReportKind kind;
    kind.MakeReport = [](TPrintSource &) -> std::unique_ptr<TReport> { return std::make_unique<TFrmPrintRes_Ver2>(); };
    // Goes through the source, which knows its screen, so the registration itself holds no pointer
    // to a form.
    kind.Fill = [](TReport &report, const TPrintEntries &entries, TPrintSource &source) {
        source.FillReport(report, entries);
    };
    kind.BuildPage = [](TReport &report, const QString &prefix) { return BuildInterStopHtmlPage(report, prefix); };
    RegisterCircuitReport(0, kind);
}

void TFrmInterStop::BtnPrint_Page3Click()
{
    try {
        // The source lives on the stack and refers to this form, so it is valid only until Execute
        // returns.
        TInterStopPrintSource source(*this);
        // An exception thrown while printing ends in the message below and does not escape into
        // the Qt event loop.
        TFrmPrintSave::Execute(source, this);
    } catch (...) {
        ShowMessageKey(QStringLiteral("ERRMSG999"), mtError);
    }
}

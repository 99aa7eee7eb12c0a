#include "UInterStopReport.h"

#include "UComponentUnit.h"
#include "UFrmInterStop.h"
#include "UFrmPrintRes_Ver2.h"
#include "UFrmPrintSave.h"
#include "UMessageText.h"
#include "UReport.h"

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
    const QString text = ScreenText(&s, kForm, list);
    return text.isEmpty() ? ScreenText(nullptr, QStringLiteral("CircuitReport"), list) : text;
}
QString Name(const TFrmInterStop &s, std::initializer_list<const char *> names)
{
    const QString t = T(s, names);
    return t.isEmpty() ? QString() : t + QStringLiteral(": ");
}
// A display box holding "value unit"; empty when its value is.
QString Shown(const QLineEdit *box, const QWidget *unit)
{
    const QString text = box->text().trimmed();
    return text.isEmpty() || text == ControlText(unit).trimmed() ? QString() : text;
}
// An input box and its unit button; empty when the box is.
QString Guarded(const QWidget *box, const QWidget *unit) { return PrintValueText(box, unit, true); }

bool Visible(const QWidget *w) { return w && !w->isHidden(); }

} // namespace

QWidget *TInterStopPrintSource::PrintWindow() { return &Screen; }

QChartView *TInterStopPrintSource::PrintChart(const QString &name)
{
    if (name == QLatin1String("ChartTop"))
        return Screen.ChartTop;
    if (name == QLatin1String("ChartDown"))
        return Screen.ChartDown;
    return nullptr;
}

void TInterStopPrintSource::FillReport(TReport &report, const TPrintEntries &entries)
{
    FillInterStopReport(report, entries, Screen);
}

void FillInterStopReport(TReport &r, const TPrintEntries &e, TFrmInterStop &s)
{
    auto set = [&r](int n, const QString &t) { r.SetCaption(QR(n), t); };
    FillReportHeader(r, e);

    // Parts list: the screen shows no fittings.
    set(6, T(s, {"LblModel"}));
    set(2, T(s, {"LblParNo"}));
    set(90, T(s, {"LblQuan"}));
    for (int n : {7, 143, 145, 144})
        set(n, QString());
    struct TRow
    {
        int name, model, qty;
        const char *label;
        const QLineEdit *edit, *num;
    };
    const TRow rows[] = {
        {8, 16, 110, "LblResCyl", s.ediResSelCyl, s.ediSelCylNum},
        {9, 17, 111, "LblResSol", s.ediResSelSol, s.ediSelSolNum},
        {10, 18, 115, "LblResMan", s.ediResSelMan, s.ediSelManNum},
        {11, 19, 123, "LblResSil", s.ediResSelSil, s.ediSelSilNum},
        {100, 106, 112, "LblResQuick", s.ediResSelQuick, s.ediSelQuickNum1},
        {12, 20, 117, "LblResFlow1", s.ediResSelFlow1, s.ediSelFlowNum1},
        {156, 21, 116, "LblResFlow2", s.ediResSelFlow2, s.ediSelFlowNum2},
        {14, 22, 125, "LblResPip", s.ediResSelPip, s.ediSelPipNum},
        {157, 109, 124, "LblResPip1", s.ediResSelPip1, s.ediSelPipNum1},
    };
    for (const TRow &row : rows) {
        set(row.name, T(s, {row.label}));
        set(row.model, row.edit->text());
        set(row.qty, row.num->text());
    }
    for (int n : {24, 127, 32, 133, 25, 128, 33, 134, 26, 129, 34, 135, 27, 130, 35, 136, 122, 158, 159, 160, 28, 131,
                  36, 137, 29, 132, 37, 138, 30, 38})
        set(n, QString());
    const QWidget *shockName = s.findChild<QWidget *>(QStringLiteral("LblShockAbs_Name"));
    set(15, Visible(shockName) ? ControlText(shockName) : QString());
    set(23, s.ediShockRes->text());
    set(104, s.ediABSNum->text());

    // Titles and pictures.
    r.SetCaption(QStringLiteral("QRLabelModel"), T(s, {"PlModelNo"}));
    set(3, T(s, {"PlSystem"}));
    r.SetPicture(QStringLiteral("qrimaChartTop"), ChartPicture(s.ChartTop));
    r.SetPicture(QStringLiteral("qrimaChartDown"), ChartPicture(s.ChartDown));
    {
        // The circuit picture at its own size (the page shows it shrunk),
        // on white.
        const QPixmap shown = s.ImaCircuit_Page3->pixmap();
        QImage circuit(shown.isNull() ? QSize(1, 1) : shown.size(), QImage::Format_RGB32);
        circuit.fill(Qt::white);
        if (!shown.isNull()) {
            QPainter p(&circuit);
            p.drawPixmap(circuit.rect(), shown);
        }
        r.SetPicture(QStringLiteral("imaCSQ"), shown.isNull() ? QImage() : circuit);
    }

    // Working conditions.
    set(52, T(s, {"PlInputValue"}));
    set(4, Name(s, {"LblStroke_Disp"}));
    set(53, Shown(s.EdtStroke_Disp, s.BtnStorke_Input));
    set(39, Name(s, {"LblMoving_Disp"}));
    set(54, s.EdtMoving_Disp->text());
    set(41, Name(s, {"LblSupply_Disp"}));
    set(55, Shown(s.EdtSupply_Disp, s.BtnSupplyPressure_Input));
    set(31, Name(s, {"LblAmbient_Disp", "LblAmbientTemp_Input"}));
    set(56, Guarded(s.CmbAmbientTemp_Input, s.BtnAmbientTemp_Input));
    set(40, Name(s, {"LblPipingLengthR_Disp", "LblPipingRLength"}));
    set(57, Guarded(s.CmbPipingRLength, s.BtnPipingRLength));
    set(13, Name(s, {"LblPipingLengthL_Disp", "LblPipingLLength"}));
    set(58, Guarded(s.CmbPipingLLength, s.BtnPipingLLength));
    set(42, Name(s, {"LblSpeedOpeningR_Disp", "LblOpeningSpeedConR"}));
    set(59, Guarded(s.cboOpeningSpeedConR, s.sbOpeningSpeedConR));
    set(43, Name(s, {"LblSpeedOpeningL_Disp", "LblOpeningSpeedConL"}));
    set(60, Guarded(s.cboOpeningSpeedConL, s.sbOpeningSpeedConL));
    set(44, Name(s, {"LblLoadMass_Disp"}));
    set(61, Shown(s.EdtLoadMass_Disp, s.BtnLoadMass_Input));
    set(146, s.LblLoadForce_Input->isHidden() && s.LblLoadForce_Input1 ? PrintTitleText(s.LblLoadForce_Input1)
                                                                      : PrintTitleText(s.LblLoadForce_Input));
    set(147, Guarded(s.CmbLoadForce_Input, s.BtnLoadForce_Input));
    set(45, Name(s, {"LblMontingAngle_Disp", "LblMontingAngle_Input"}));
    set(62, Guarded(s.CmbMontingAngle_Input, s.BtnMontingAngle_Input));
    set(46, Name(s, {"LblFrictionType_Disp", "LblAppLoadFac_Input"}));
    set(63, s.CmbAppLoadFac_Input->currentText());
    set(148, Name(s, {"LblFrictionFactor_Disp", "LblFrictionFactor_Input"}));
    set(149, s.CmbFrictionFactor_Input->currentText());
    set(47, QString());
    set(64, s.CmbFrictionFactorVal_Input->currentText());
    set(51, Name(s, {"LblSilencerOpening_Disp", "LblOpeningSilencer"}));
    set(65, Guarded(s.cboOpeningSilencer, s.sbOpeningSilencer));

    // Circuit-specific conditions, up to six rows.
    const int pairs[6][2] = {{50, 66}, {49, 67}, {139, 140}, {48, 68}, {141, 142}, {150, 151}};
    for (const auto &p : pairs) {
        set(p[0], QString());
        set(p[1], QString());
    }
    int row = 0;
    auto next = [&](const QString &name, const QString &value) {
        if (row < 6) {
            set(pairs[row][0], name);
            set(pairs[row][1], value);
            ++row;
        }
    };
    if (s.CircuitType != 1 && !s.ediResSelQuick->text().isEmpty())
        next(Name(s, {"LblQuickOpenging_Disp", "LblOpeningQuick"}), Guarded(s.cboOpeningQuick, s.sbOpeningQuick));
    if (s.CircuitType == 1) {
        next(Name(s, {"LblStartPos_Disp", "LblInterStartPos_Input"}), Shown(s.EdtStartPos_Disp, s.BtnInterStartPos_Input));
        next(Name(s, {"LblSensorTime_Disp", "LblInterSensor_Input"}),
             Shown(s.EdtSensorTime_Disp, s.BtnInterSensor_Input));
    } else if (s.CircuitType == 2) {
        next(Name(s, {"LblPressure_Disp"}), Shown(s.EdtPressure_Disp, s.BtnPressure_Input));
    } else if (s.CircuitType == 3) {
        next(Name(s, {"LblConductanceRight_DIsp", "LblCondRight_Input"}),
             Guarded(s.CmbCondRight_Input, s.BtnCondRight_Input));
        next(Name(s, {"LblCriticalRight_Disp", "LblCriticalRight_Input"}), s.CmbCriticalRight_Input->currentText());
        next(Name(s, {"LblConductanceLeft_DIsp", "LblCondLeft_Input"}), Guarded(s.CmbCondLeft_Input, s.BtnCondLeft_Input));
        next(Name(s, {"LblCriticalLeft_Disp", "LblCriticalLeft_Input"}), s.CmbCriticalLeft_Input->currentText());
    }

    // Characteristics: the one result panel the screen shows.
    for (int n : {152, 153, 154, 155, 5})
        set(n, QString());
    for (int n = 69; n <= 87; ++n)
        set(n, QString());
    const int nameAt[10] = {5, 69, 70, 71, 72, 73, 74, 75, 76, 77};
    auto results = [&](std::initializer_list<std::tuple<const char *, QLineEdit *, QWidget *>> items) {
        int k = 0;
        for (const auto &[label, edit, unit] : items) {
            set(nameAt[k], Name(s, {label}));
            set(78 + k, PrintValueText(edit, unit));
            ++k;
        }
    };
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
    if (s.CircuitType == 1) {
        for (int n : {15, 23, 104})
            set(n, QString());
    } else {
        s.BtnCalcClick();
        set(88, MessageText(QStringLiteral("MSG0028")));
        set(89, MessageText(QStringLiteral("MSG0022")));
        set(91, Name(s, {"GpbCushionStyle", "labCushionStyle"}));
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
                const QString label = QString::fromLatin1(panel->objectName().toLatin1()) + QStringLiteral("_Label");
                set(hum[h][0], PrintTitleText(panel->findChild<QLabel *>(label)));
                set(hum[h][1], PrintValueText(box, unit));
                ++h;
            }
            set(119, s.ediConCalRes->text() + QLatin1Char(' ')
                         + ControlText(s.findChild<QWidget *>(QStringLiteral("sbConCalRes"))));
            const QString memo = s.memCondensation->toPlainText();
            r.SetLines(QStringLiteral("QRMemo2"), memo.isEmpty() ? QStringList() : memo.split(QLatin1Char('\n')));
        }
    }

    FillReportComment(r, e, QR(126), QStringLiteral("QRMemo3"));
}

void RegisterInterStopReport()
{
    TCircuitReportKind kind;
    kind.MakeReport = [](TPrintSource &) -> std::unique_ptr<TReport> { return std::make_unique<TFrmPrintRes_Ver2>(); };
    kind.Fill = [](TReport &report, const TPrintEntries &entries, TPrintSource &source) {
        source.FillReport(report, entries);
    };
    kind.BuildPage = [](TReport &report, const QString &prefix) { return BuildInterStopHtmlPage(report, prefix); };
    RegisterCircuitReport(0, kind);
}

void TFrmInterStop::BtnPrint_Page3Click()
{
    try {
        TInterStopPrintSource source(*this);
        TFrmPrintSave::Execute(source, this);
    } catch (...) {
        ShowMessageKey(QStringLiteral("ERRMSG999"), mtError);
    }
}

/*
 * Fills the two printed reports of the branch circuit screen. RegisterBranchReports hands the
 * print dialog a maker for kind 1 and one for kind 3; the print buttons run that dialog over a
 * TBranchPrintSource, which holds the screen by reference for the length of one print. Kind 1
 * copies its texts from the fields of the individual page, so these must show the selected
 * cylinder before the dialog opens. Kind 3 has no fill step of its own: its title and picture are
 * set while the report is made.
 */
#include "UBranchReport.h"
#include "UManifoldReport.h"

#include "UBranchDraw.h"
#include "UComponentUnit.h"
#include "UCushionPage.h"
#include "UFrmBranch.h"
#include "UFrmMainShell.h"
#include "UFrmPrintBranch.h"
#include "UFrmPrintCommon.h"
#include "UFrmPrintSave.h"
#include "UGolbalCtrl.h"
#include "UMessageText.h"
#include "UNumberText.h"
#include "UReport.h"
#include "UStationTrend.h"
#include "UUnitManager.h"

#include <QChartView>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStackedWidget>

namespace {

const QString kForm = QStringLiteral("FrmBranch");


// The screen's text under the first name it has (see ScreenText).
QString T(const TFrmBranch &s, std::initializer_list<const char *> names)
{
    // An empty answer for the form sends the same list of names to the CircuitReport texts, so a
    // caption the form lacks can still be found there. When both answers are empty the caller
    // prints an empty caption.
    QStringList list;
    for (const char *n : names)
        list << QLatin1String(n);
    const QString text = ScreenText(&s, kForm, list);
    return text.isEmpty() ? ScreenText(nullptr, QStringLiteral("CircuitReport"), list) : text;
}
QString Name(const TFrmBranch &s, std::initializer_list<const char *> names) { return T(s, names) + QStringLiteral(": "); }

// "(caption text unit)" when the text is not empty.
QString Addition(const QString &caption, const QString &text, const QWidget *unit)
{
    // The early return keeps an empty pair of brackets off the report for a part without a value.
    // Number and unit are joined without a space: caption "Length", text "2.5" and unit "m" give
    // "(Length 2.5m)".
    if (text.isEmpty())
        return QString();
    return QLatin1Char('(') + caption + QLatin1Char(' ') + text + ControlText(unit) + QLatin1Char(')');
}

QString Value(const QWidget *edit, const QWidget *unit) { return PrintValueText(edit, unit); }

} // namespace

QWidget *TBranchPrintSource::PrintWindow() { return &Screen; }

QChartView *TBranchPrintSource::PrintChart(const QString &name)
{
    // The names are those of the two chart views of the individual page. A name that is neither
    // gets nullptr, which the caller has to expect.
    if (name == QLatin1String("ChartTop"))
        return Screen.ChartTop;
    if (name == QLatin1String("ChartDown"))
        return Screen.ChartDown;
    return nullptr;
}

void TBranchPrintSource::FillReport(TReport &report, const TPrintEntries &entries)
{
    FillBranchReport(report, entries, Screen);
}

// Reads the common models and openings from the record that carries them, not from the boxes of
// the selected cylinder. The index is -1 while no line is common, so it is held between 0 and the
// last record before the array is read. Without the common setting the four texts stay empty, and
// Addition then leaves the openings off the report.
TBranchPrintTexts BranchPrintTexts(const TFrmBranch &screen)
{
    TBranchPrintTexts t;
    const TBranchCase &c = screen.Case;
    if (!c.UseCommonSet)
        return t;
    const TWizRec &k = c.Wiz[std::size_t(qBound(0, c.UseCommonSetIndex, kBranchMaxCylinders - 1))];
    t.ModelR = k.PubLOD_SPDCONT_R.Get();
    t.ModelL = k.PubLOD_SPDCONT_L.Get();
    t.OpeningR = FloatToStr(k.PubKAIDO_SPDR);
    t.OpeningL = FloatToStr(k.PubKAIDO_SPDL);
    return t;
}

// The number printed is the zero-based selection plus one: selection 2 gives "NO.3 ". With the
// common part selected (-1) the clamp falls back to the first cylinder.
QString BranchReportModel(const TFrmBranch &s)
{
    const int i = qBound(0, s.Case.CurSelectNum, kBranchMaxCylinders - 1);
    return QStringLiteral("NO.%1 ").arg(i + 1) + T(s, {"LblCicuitName"}) + QStringLiteral(": ")
           + s.Case.Wiz[std::size_t(i)].CylName.Get();
}

// Cuts the selected cylinder's column out of the screen's picture, which already carries the grey
// tint. Tinting ANDs each pixel with the tint colour, so white becomes exactly that colour while
// darker lines become something else; turning only the exact match back to white therefore
// restores the paper and leaves the drawing. The copy is made RGB32 so that a scan line can be
// read as QRgb, and the screen's own picture is not changed.
QImage BranchPrintImage(const TFrmBranch &s)
{
    if (s.Picture.isNull())
        return QImage();
    QImage column = s.Picture.copy(CylinderColumn(qMax(0, s.Case.CurSelectNum))).convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < column.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(column.scanLine(y));
        for (int x = 0; x < column.width(); ++x)
            if ((line[x] & 0xFFFFFF) == (kSelectionTint & 0xFFFFFF))
                line[x] = qRgb(255, 255, 255);
    }
    return column;
}

// Builds "Label2--Label1(skbBranch)" from the main window's captions. A widget that is null adds
// an empty text; without a main window the whole title is empty.
QString BranchCommonTitle()
{
    if (!FrmMainShell)
        return QString();
    auto t = [](const QWidget *w) { return w ? ControlText(w) : QString(); };
    return t(FrmMainShell->Label2) + QStringLiteral("--") + t(FrmMainShell->Label1) + QLatin1Char('(')
           + t(FrmMainShell->skbBranch) + QLatin1Char(')');
}

// Writes the report caption by caption, each number being the field the text goes to. The numbers
// do not run in order further down (50 goes with 58, 51 with 59), so a caption and its value must
// be kept together when one of them is moved.
void FillBranchReport(TReport &r, const TPrintEntries &e, TFrmBranch &s)
{
    auto set = [&r](int n, const QString &t) { r.SetCaption(QR(n), t); };
    FillReportHeader(r, e);
    // Everything comes from the individual page as it shows the selected
    // cylinder; the report changes nothing on the screen.

    // Parts.
    set(2, T(s, {"PlModelNumberCommon"}));
    set(3, Name(s, {"LblSolenoidValue_disp2"}));
    set(4, Name(s, {"LblManifold_disp", "LblManifold"}));
    set(5, Name(s, {"LblSilencer_disp2"}));
    set(6, Name(s, {"LblSpeedCommR"}));
    set(7, Name(s, {"LblSpeedCommL"}));
    set(8, Name(s, {"LblConfR_disp", "LblConfR"}));
    set(9, Name(s, {"LblConfL_disp", "LblConfL"}));
    set(10, T(s, {"PlModelNumberIndividual"}));
    set(11, Name(s, {"LblCyinder_Disp"}));
    set(12, Name(s, {"LblQuickValue_disp"}));
    set(13, Name(s, {"LblSpeedR_disp"}));
    set(14, Name(s, {"LblSpeedL_disp"}));
    set(15, Name(s, {"LblPipingR_disp"}));
    set(16, Name(s, {"LblPipingL_disp"}));
    set(17, Name(s, {"LblShockABS_disp"}));
    // These come from the carrier's record because the individual page shows the selected
    // cylinder, which need not be the one holding the common speed controllers.
    const TBranchPrintTexts common = BranchPrintTexts(s);
    set(18, s.EdtSolenoidValue_disp2->text());
    set(19, s.EdtManifold_disp->text());
    set(20, s.EdtSilencer_disp2->text());
    set(21, common.ModelR);
    set(22, common.ModelL);
    // The tubes of the second common row: the common tubes of a one-point
    // branch, the selected cylinder's own part tubes of a multi-point one.
    set(23, s.EdtConfR_disp->text());
    set(24, s.EdtConfL_disp->text());
    set(25, s.EdtCyinder_Disp->text());
    set(26, s.EdtQuickValue_disp->text());
    set(27, s.EdtSpeedR_disp->text());
    set(28, s.EdtSpeedL_disp->text());
    set(29, s.EdtPipingR_disp->text());
    set(30, s.EdtPipingL_disp->text());
    set(31, s.EdtShockABS_disp->text());

    // Additions: openings and lengths.
    set(32, Addition(T(s, {"LblOpeningSilencer_disp", "LblSilencerOpening"}), s.EdtOpeningSilencer_disp->text(),
                     s.SbOpeningSilencer));
    set(33, Addition(T(s, {"LblOpeningCommR", "LblOpeningR"}), common.OpeningR, s.SbOpeningCommR));
    set(34, Addition(T(s, {"LblOpeningCommL", "LblOpeningL"}), common.OpeningL, s.SbOpeningCommL));
    set(35, s.EdtConfR_disp->text().isEmpty()
                ? QString()
                : Addition(T(s, {"LblConfROpening_disp", "LblConfLengthR"}), s.EdtConfROpening_disp->text(),
                           s.SbConfROpening_disp));
    set(36, s.EdtConfL_disp->text().isEmpty()
                ? QString()
                : Addition(T(s, {"LblConfLOpening_disp", "LblConfLengthL"}), s.EdtConfLOpening_disp->text(),
                           s.SbConfLOpening_disp));
    // An opening goes with its part: none without the model.
    auto opening = [](const QLineEdit *model, const QLineEdit *value) {
        return model->text().isEmpty() ? QString() : value->text();
    };
    set(37, Addition(T(s, {"LblOpeningQuick_disp", "LblOpeningQuick"}),
                     opening(s.EdtQuickValue_disp, s.EdtOpeningQuick_disp), s.SbOpeningQuick));
    set(38, Addition(T(s, {"LblOpeningR_disp", "LblOpeningR"}), opening(s.EdtSpeedR_disp, s.EdtOpeningR_disp),
                     s.SbOpeningR));
    set(39, Addition(T(s, {"LblOpeningL_disp", "LblOpeningL"}), opening(s.EdtSpeedL_disp, s.EdtOpeningL_disp),
                     s.SbOpeningL));
    set(40, Addition(T(s, {"LblLengthR_disp", "LblLengthR"}), s.EdtLengthR_disp->text(), s.SbLengthR_disp));
    set(41, Addition(T(s, {"LblLengthL_disp", "LblLengthL"}), s.EdtLengthL_disp->text(), s.SbLengthL_disp));

    // Pictures.
    r.SetPicture(QStringLiteral("imaCSQ"), BranchPrintImage(s));
    SetChartPicture(r, QStringLiteral("qrimaChartTop"), s.ChartTop);
    SetChartPicture(r, QStringLiteral("qrimaChartDown"), s.ChartDown);

    // Conditions.
    set(42, T(s, {"PlSystem"}));
    set(43, T(s, {"PlTitle_Input"}));
    set(44, T(s, {"PlInputCommon"}));
    set(45, Name(s, {"LblConcPress_disp", "LblPress"}));
    set(46, Name(s, {"LblCommonAmbientTemp_disp", "LblAmbientTemp"}));
    set(47, Value(s.EdtConcPress_disp, s.SbConcPress_disp));
    set(48, Value(s.EdtCommonAmbientTemp_disp, s.SbCommonAmbientTemp_disp));
    set(49, T(s, {"PlInputIndiv"}));
    set(50, Name(s, {"LblStroke_disp"}));
    set(58, Value(s.EdtStroke_disp, s.SbStroke_disp));
    set(51, Name(s, {"LblMoveDirection_disp"}));
    set(59, s.EdtMoveDirection_disp->text());
    set(53, Name(s, {"LblLoadMass_disp"}));
    set(61, Value(s.EdtLoadMass_disp, s.SbLoadMass_disp));
    set(54, Name(s, {"LblLoadForce_disp", "LblLoadForce"}));
    set(62, Value(s.EdtLoadForce_disp, s.SbLoadForce_disp));
    set(55, Name(s, {"LblMountionangle_disp", "LblMountionangle"}));
    set(63, Value(s.EdtMountionangle_disp, s.SbMountionangle_disp));
    set(56, Name(s, {"LblApplication_disp", "LblApplication"}));
    set(64, s.EdtApplication_disp->text());
    set(57, Name(s, {"LblFrictionfactor_disp", "LblFrictionfactor"}));
    set(65, s.EdtFrictionfactor_disp->text());

    // Characteristics as the result page shows them.
    const int names[10] = {66, 67, 68, 69, 70, 71, 72, 73, 52, 99};
    // The number and label arrays are read with the same k as ResultEdits and ResultButtons, so
    // their order must match the result rows. The ninth and tenth rows lie outside the run: air
    // consumption goes to 52 and 60, required air to 99 and 100.
    const int values[10] = {76, 77, 78, 79, 80, 81, 82, 83, 60, 100};
    const char *labels[10] = {"LblFullStrokeRes", "LblStartRes",    "LblForceRes",    "LblMeanRes", "LblMaxRes",
                              "LblVelocityRes",   "LblAcceRes",     "LblPressureRes", "LblAirRes",  "LblRequiredRes"};
    for (int k = 0; k < 10; ++k) {
        set(names[k], Name(s, {labels[k]}));
        set(values[k], Value(s.ResultEdits[std::size_t(k)], s.ResultButtons[std::size_t(k)]));
    }
    set(74, Name(s, {"LblAirCycle"}));
    set(84, Value(s.EdtAirCycle, s.SbAirCycle));
    set(75, Name(s, {"LblRequired"}));
    set(85, Value(s.EdtRequired, s.SbRequired));

    // The callback lets the cushion part run the page's own calculation, which works on the
    // selected cylinder's record and its last results.
    FillCushionReport(r, *s.CushionPage, T(s, {"PlCushionCalc2"}), T(s, {"PlCushionCalc"}),
                      [&s] { s.BtnCalcClick(); });

    FillReportComment(r, e, QR(98), QStringLiteral("QRMemo2"));
}

// The casts let a source of another type through: its report is still made, only without the model
// caption or the circuit picture.
void RegisterBranchReports()
{
    TCircuitReportKind one;
    one.MakeReport = [](TPrintSource &source) -> std::unique_ptr<TReport> {
        auto report = std::make_unique<TFrmPrintBranch>();
        if (auto *b = dynamic_cast<TBranchPrintSource *>(&source))
            report->SetCaption(QStringLiteral("QRLabelModel"), BranchReportModel(b->Screen));
        return report;
    };
    one.Fill = [](TReport &report, const TPrintEntries &entries, TPrintSource &source) {
        source.FillReport(report, entries);
    };
    one.BuildPage = [](TReport &report, const QString &prefix) { return BuildCircuitHtmlPage(report, 1, prefix); };
    RegisterCircuitReport(1, one);

    TCircuitReportKind all;
    all.MakeReport = [](TPrintSource &source) -> std::unique_ptr<TReport> {
        auto report = std::make_unique<TFrmPrintCommon>();
        report->SetCaption(QStringLiteral("qrTitle"), BranchCommonTitle());
        if (auto *b = dynamic_cast<TBranchPrintSource *>(&source)) {
            TFrmBranch &s = b->Screen;
            // The full-stroke times in the picture follow the decimals of the unit now chosen for
            // the first result row. Without a unit manager or a current unit, 3 decimals are used.
            const TSinglePop *pop = GolbalCtrl && GolbalCtrl->UnitManager
                                        ? GolbalCtrl->UnitManager->CurrentUnit(s.ResultButtons[0])
                                        : nullptr;
            report->SetPicture(QStringLiteral("imgPrint"),
                               BuildResultPicture(s.Case, s.Symbols, s.DrawOptions, T(s, {"LblCicuitName"}),
                                                  T(s, {"LblFullStrokeRes"}), pop ? pop->Avail_DecPoint : 3));
        }
        return report;
    };
    all.BuildPage = [](TReport &report, const QString &prefix) { return BuildCircuitHtmlPage(report, 3, prefix); };
    RegisterCircuitReport(3, all);
}

// ---------------------------------------------------------------------------
// The screen's print buttons
// ---------------------------------------------------------------------------

namespace {

// Runs the dialog and then sets the help context back to the page shown. The two steps have
// separate try blocks so that a failed print still restores the help context, and no exception
// leaves the button's slot from here.
void RunPrint(TFrmBranch &s, int kind)
{
    try {
        TBranchPrintSource source(s, kind);
        TFrmPrintSave::Execute(source, &s);
    } catch (...) {
        ShowMessageKey(QStringLiteral("ERRMSG999"), mtError);
    }
    try {
        s.nbBranchPageChanged();
    } catch (...) {
    }
}

} // namespace

void TFrmBranch::BtnPrint_IndividualClick()
{
    // Index 4 is the individual page. When it is already open its fields show the selected
    // cylinder and nothing is refilled; from another page they may be stale or empty, so inputs,
    // characteristics and charts are written first. With the common part selected there is no
    // cylinder to load.
    if (nbBranch->currentIndex() != 4 && Case.CurSelectNum >= 0) {
        // The report reads the individual page: fill it for the selected cylinder.
        ShowIndividualInputs();
        ShowSystemCharacteristics();
        FillTrendCharts(ChartTop, ChartDown, Case.CurSelectNum, Case.Series);
    }
    RunPrint(*this, 1);
}

void TFrmBranch::BtnPrint_ResultClick() { RunPrint(*this, 3); }

/*
 * Fills the rotary print report from the rotary screen and turns the filled report into an HTML
 * page. FillRotaryReport copies texts from the screen, and detail values from the shared
 * RotaryRecord and RotaryCalcValues, into report items found by name. BuildRotaryHtmlPage reads
 * those items back without looking at the screen, so the report must be filled before the page is
 * built. RegisterRotaryReport ties making, filling and page building together for the print
 * dialog. The item names are the link between the two halves, so a renamed item has to change in
 * both.
 */
#include "URotateReport.h"

#include "UComponentUnit.h"
#include "UFrmMainShell.h"
#include "UFrmPrintRotate.h"
#include "UFrmPrintSave.h"
#include "UFrmRotateSelect.h"
#include "UNumberText.h"
#include "UPrintSource.h"
#include "UReport.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableWidget>

namespace {

// A null widget gives an empty text, so a label that findChild does not find prints blank.
QString text(const QWidget *w) { return w ? ControlText(w) : QString(); }
// A panel of height 0 hides its input: its value is not printed.
bool shown(const QFrame *panel) { return panel && !panel->isHidden() && panel->maximumHeight() > 0; }
// The test is on the panel, not on the input: a hidden panel gives an empty text even when its
// input still holds a value.
QString shownText(const QFrame *panel, const QWidget *w) { return shown(panel) ? text(w) : QString(); }

} // namespace

QString RotaryDetailNumber(double value)
{
    // An exact zero becomes the dash; a tiny value that is not zero is still formatted. For
    // example 12.3456 is rounded to 12.35 and written as 12.35000.
    if (value == 0)
        return QStringLiteral("-");
    return FloatToStrF(value, ffFixed, 4, 5);
}

void FillRotaryReport(TReport &r, const TPrintEntries &e, const TFrmRotateSelect &s)
{
    auto set = [&r](const char *name, const QString &t) { r.SetCaption(QLatin1String(name), t); };
    FillReportHeader(r, e);
    set("QRLabelModel", text(s.PanTitle_Second->findChild<QLabel *>(QStringLiteral("labTitle_Second"))));
    set("QRLabel2", text(s.panLoadType->findChild<QLabel *>(QStringLiteral("labLoadType"))));
    set("QRLabel3", s.rbRock->isChecked() ? s.rbRock->text() : s.rbFrictionAndRot->text());
    set("QRLabel4", text(s.PanFullRotTimeTitle));

    // Fills the three items of one input. Caption and unit are printed in either case; ifShown
    // decides whether the value goes blank when the input's panel is hidden.
    auto row = [&](const char *caption, const char *unit, const char *value, const TRotaryInput &in, bool ifShown) {
        set(caption, text(in.Caption));
        set(unit, text(in.Unit));
        set(value, ifShown ? shownText(in.Panel, in.Combo) : text(in.Combo));
    };
    row("QRLabel5", "QRLabel15", "QRLabel10", s.RotateAngle, true);
    row("QRLabel7", "QRLabel16", "QRLabel12", s.StrokeTime, true);
    row("QRLabel8", "QRLabel17", "QRLabel13", s.Supply, false);
    row("QRLabel9", "QRLabel18", "QRLabel14", s.Ambient, false);
    set("QRLabel20", text(s.InstallAngle.Caption));
    set("QRLabel62", text(s.Label49));
    set("QRLabel118", text(s.InstallAngle.Unit));
    // The value and the chosen option go together: a hidden panel blanks both, so no option is
    // printed without its angle.
    if (shown(s.InstallAngle.Panel)) {
        set("QRLabel107", text(s.InstallAngle.Combo));
        for (QRadioButton *b : {s.RadioButton2, s.RadioButton1, s.RadioButton3})
            if (b->isChecked()) {
                set("QRLabel63", b->text());
                break;
            }
    } else {
        set("QRLabel107", QString());
        set("QRLabel63", QString());
    }
    set("QRLabel65", text(s.Label50));
    set("QRLabel67", shown(s.Panel25) ? (s.RadioButton5->isChecked() ? s.RadioButton5->text() : s.RadioButton4->text())
                                      : QString());
    set("QRLabel19", text(s.PanLoadTitle->findChild<QLabel *>()));
    set("QRLabel21", text(s.InertiaMoment.Caption));
    set("QRLabel22", text(s.TitleLoadmass.Caption));
    set("QRLabel23", text(s.labConsistent));
    set("QRLabel11", text(s.InertiaMoment.Unit));
    set("QRLabel119", text(s.TitleLoadmass.Unit));
    if (shown(s.Panel30)) {
        set("QRLabel108", text(s.InertiaMoment.Combo));
        set("QRLabel109", text(s.TitleLoadmass.Combo));
        set("QRLabel110", s.rbConsistent->isChecked() ? s.rbConsistent->text() : s.rbInconsistent->text());
    } else {
        // The items are blanked explicitly, so that a report filled before does not keep its old
        // values.
        for (const char *n : {"QRLabel108", "QRLabel109", "QRLabel110"})
            set(n, QString());
    }
    row("QRLabel26", "QRLabel122", "QRLabel113", s.DisLb, true);
    if (shown(s.Panel31))
        set("QRLabel27", text(s.Panel31->findChild<QLabel *>()));
    else if (shown(s.Panel28))
        set("QRLabel27", text(s.Panel28->findChild<QLabel *>()));
    row("QRLabel24", "QRLabel123", "QRLabel111", s.DisLa, true);
    set("QRLabel6", text((shown(s.Panel32) ? s.Panel32 : s.Panel5)->findChild<QLabel *>()));
    row("QRLabel25", "QRLabel125", "QRLabel114", s.Distance, true);
    // Force and MotionMass share one printed line. Force wins when its panel is shown, and passes
    // false because that test is already done. Otherwise the line carries the caption and unit of
    // MotionMass, with a blank value if that panel is hidden too.
    if (shown(s.Force.Panel)) {
        row("QRLabel29", "QRLabel127", "QRLabel115", s.Force, false);
    } else {
        row("QRLabel29", "QRLabel127", "QRLabel115", s.MotionMass, true);
    }
    set("QRLabel30", text(s.TitleFriction.Caption));
    set("QRLabel116", shownText(s.TitleFriction.Panel, s.TitleFriction.Combo));
    set("QRLabel31", text(s.Safe.Caption));
    set("QRLabel117", shownText(s.Safe.Panel, s.Safe.Combo));

    // The calculated loads as the result page shows them.
    const std::pair<const char *, QLineEdit *> boxes[] = {
        {"QRLabel85", s.redtFsa}, {"QRLabel86", s.redtFsb},  {"QRLabel87", s.redtFr},
        {"QRLabel88", s.redtM},   {"QRLabel133", s.redtRTR_CTR}, {"QRLabel138", s.redtSupplyPress},
        {"QRLabel146", s.redtSpeed}, {"QRLabel157", s.redtEV1}};
    for (const auto &[name, edit] : boxes)
        set(name, edit->text());
    set("QRLabel163", s.rbLeaderNoUse->isChecked() ? s.rbLeaderNoUse->text() : s.rbLeaderUse->text());
    set("QRLabel145", text(s.labSpeedUnit));
    set("QRLabel155", text(s.SpeedButtonEx1));

    // Maps the printed column to the index in the result arrays: the first column reads
    // KindGeneral, the next four read the indices 1 to 4, and the last two read KindStd and
    // KindHydro. The two name lists below follow the same column order, so the three must be
    // changed together.
    static const int order[] = {KindGeneral, 1, 2, 3, 4, KindStd, KindHydro};
    const char *torques[] = {"QRLabel156", "QRLabel158", "QRLabel162", "QRLabel164", "QRLabel171", "QRLabel172",
                             "QRLabel173"};
    const char *energies[] = {"QRLabel185", "QRLabel186", "QRLabel187", "QRLabel188", "QRLabel189", "QRLabel190",
                              "QRLabel191"};
    // With LoadType 1 the torque columns all print a dash whatever the result array holds, while
    // the energies are still printed.
    for (int k = 0; k < 7; ++k) {
        set(torques[k], RotaryRecord.LoadType == 1 ? QStringLiteral("-")
                                                   : RotaryDetailNumber(RotaryCalcValues.RequiredTorque[order[k]]));
        set(energies[k], RotaryDetailNumber(RotaryCalcValues.Energy[order[k]]));
    }
    FillReportComment(r, e, QStringLiteral("QRLabel70"), QStringLiteral("QRMemo3"));

    // Candidate lines exist in a TFrmPrintRotate; another kind of TReport gets just the captions
    // set above.
    if (auto *rotate = dynamic_cast<TFrmPrintRotate *>(&r)) {
        rotate->TakeUnitCaptions(s);
        rotate->FillCandidateLines(s);
    }
}

// Builds the page as a list of HTML lines from the captions of the report. Caption texts go
// through HtmlText, directly or inside cell, so an ampersand or angle bracket in a caption cannot
// break the page.
THtmlPage BuildRotaryHtmlPage(TReport &r, const QString &)
{
    THtmlPage page;
    // An item the report does not have reads as an empty text, so the page keeps its shape for a
    // report with fewer items.
    auto c = [&r](const QString &name) { return r.HasItem(name) ? r.Caption(name) : QString(); };
    // An empty text becomes a non-breaking space, which keeps the cell from being empty. Both
    // values go into one arg call, which replaces them in a single pass, so a percent sign
    // followed by a digit inside a caption is left alone.
    auto cell = [](const QString &t, const char *tag = "td") {
        return QStringLiteral("<%1>%2</%1>").arg(QLatin1String(tag), t.isEmpty() ? QStringLiteral("&nbsp;") : HtmlText(t));
    };
    QStringList &L = page.Lines;
    L << QStringLiteral("<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\"><title>")
             + HtmlText(c(QStringLiteral("qrTitle"))) + QStringLiteral("</title>")
      << QStringLiteral("<style>body{font-family:sans-serif;font-size:12px} table{border-collapse:collapse} "
                        "td,th{border:1px solid #888;padding:2px 4px} th{background:#c6c3c6}</style></head><body>")
      << QStringLiteral("<h2>") + HtmlText(c(QStringLiteral("qrTitle"))) + QStringLiteral("</h2>")
      << QStringLiteral("<p>") + HtmlText(c(QStringLiteral("QRLabel1"))) + QStringLiteral("<br>")
             + HtmlText(c(QStringLiteral("QRLabel120"))) + QStringLiteral("<br>")
             + HtmlText(c(QStringLiteral("QRLabel121"))) + QStringLiteral("</p>");

    // Conditions: caption, value, unit.
    L << QStringLiteral("<h3>") + HtmlText(c(QStringLiteral("QRLabelModel"))) + QStringLiteral("</h3><table>");
    // Each row names the items for caption, value and unit that FillRotaryReport sets. A nullptr
    // in the third place marks a quantity without a unit; its cell is still written, so the
    // columns stay aligned.
    const char *conditions[][3] = {
        {"QRLabel2", "QRLabel3", nullptr},      {"QRLabel5", "QRLabel10", "QRLabel15"},
        {"QRLabel7", "QRLabel12", "QRLabel16"}, {"QRLabel8", "QRLabel13", "QRLabel17"},
        {"QRLabel9", "QRLabel14", "QRLabel18"}, {"QRLabel20", "QRLabel107", "QRLabel118"},
        {"QRLabel62", "QRLabel63", nullptr},    {"QRLabel65", "QRLabel67", nullptr},
        {"QRLabel21", "QRLabel108", "QRLabel11"}, {"QRLabel22", "QRLabel109", "QRLabel119"},
        {"QRLabel23", "QRLabel110", nullptr},   {"QRLabel26", "QRLabel113", "QRLabel122"},
        {"QRLabel24", "QRLabel111", "QRLabel123"}, {"QRLabel25", "QRLabel114", "QRLabel125"},
        {"QRLabel29", "QRLabel115", "QRLabel127"}, {"QRLabel30", "QRLabel116", nullptr},
        {"QRLabel31", "QRLabel117", nullptr}};
    for (const auto &row : conditions)
        L << QStringLiteral("<tr>") + cell(c(QLatin1String(row[0]))) + cell(c(QLatin1String(row[1])))
                 + cell(row[2] ? c(QLatin1String(row[2])) : QString()) + QStringLiteral("</tr>");
    L << QStringLiteral("</table>");

    // The calculated values.
    L << QStringLiteral("<h3>") + HtmlText(c(QStringLiteral("QRLabel56"))) + QStringLiteral("</h3><table>");
    const char *values[][3] = {{"QRLabel57", "QRLabel85", "QRLabel81"},   {"QRLabel78", "QRLabel86", "QRLabel82"},
                               {"QRLabel79", "QRLabel87", "QRLabel83"},   {"QRLabel80", "QRLabel88", "QRLabel84"},
                               {"QRLabel131", "QRLabel133", "QRLabel132"}, {"QRLabel136", "QRLabel138", "QRLabel137"},
                               {"QRLabel144", "QRLabel146", "QRLabel145"}, {"QRLabel152", "QRLabel157", "QRLabel155"},
                               {"QRLabel161", "QRLabel163", nullptr}};
    for (const auto &row : values)
        L << QStringLiteral("<tr>") + cell(c(QLatin1String(row[0]))) + cell(c(QLatin1String(row[1])))
                 + cell(row[2] ? c(QLatin1String(row[2])) : QString()) + QStringLiteral("</tr>");
    L << QStringLiteral("</table>");

    // The candidates.
    const char *heads[] = {"QRLabel89",  "QRLabel90",  "QRLabel91",  "QRLabel92",  "QRLabel93",
                           "QRLabel95",  "QRLabel97",  "QRLabel99",  "QRLabel129", "QRLabel134",
                           "QRLabel140", "QRLabel141", "QRLabel150", "QRLabel149", "QRLabel159",
                           "QRLabel166", "QRLabel167", "QRLabel168", "QRLabel169", "QRLabel170"};
    // Runs parallel to heads, with 20 names each: a cell stands under the head at the same
    // position. A new column has to be added to both lists at the same place.
    const char *cells[] = {"QRLabel52",  "QRLabel58",  "QRLabel59",  "QRLabel60",  "QRDBText1",
                           "QRLabel192", "QRLabel193", "QRLabel194", "QRLabel195", "QRLabel66",
                           "QRDBText6",  "QRDBText7",  "QRDBText8",  "QRDBText9",  "QRLabel61",
                           "QRLabel73",  "QRLabel72",  "QRLabel74",  "QRLabel75",  "QRLabel76"};
    L << QStringLiteral("<h3>") + HtmlText(c(QStringLiteral("QRLabel128"))) + QStringLiteral("</h3><table><tr>");
    QString headRow;
    for (const char *h : heads)
        headRow += cell(c(QLatin1String(h)), "th");
    L << headRow + QStringLiteral("</tr>");
    // A report of another type has no candidate lines, so its table shows the heads alone.
    const int lines = dynamic_cast<TFrmPrintRotate *>(&r) ? static_cast<TFrmPrintRotate &>(r).CandidateLines() : 0;
    for (int n = 0; n < lines; ++n) {
        QString line = QStringLiteral("<tr>");
        for (const char *name : cells)
            line += cell(c(TFrmPrintRotate::LineItem(name, n)));
        L << line + QStringLiteral("</tr>");
    }
    L << QStringLiteral("</table>");

    // The detail values of every kind.
    const char *kindHeads[] = {"QRLabel77", "QRLabel71", "QRLabel112", "QRLabel124", "QRLabel126", "QRLabel153",
                               "QRLabel154"};
    const char *torques[] = {"QRLabel156", "QRLabel158", "QRLabel162", "QRLabel164", "QRLabel171", "QRLabel172",
                             "QRLabel173"};
    const char *energies[] = {"QRLabel185", "QRLabel186", "QRLabel187", "QRLabel188", "QRLabel189", "QRLabel190",
                              "QRLabel191"};
    // The tuple holds the name arrays as plain pointers, which lets one loop write both tables but
    // loses their length; this is why the inner loop counts to a fixed 7.
    for (const auto &[title, rowName, names] : {std::tuple{"QRLabel28", "QRLabel68", torques},
                                                std::tuple{"QRLabel174", "QRLabel176", energies}}) {
        L << QStringLiteral("<h3>") + HtmlText(c(QLatin1String(title))) + QStringLiteral("</h3><table><tr>")
                 + cell(QString(), "th");
        // The head row and the value row grow side by side in h and v and are written after the
        // loop. The row of h is already opened by the line above, whose empty first head stands
        // over the row title.
        QString h, v = QStringLiteral("<tr>") + cell(c(QLatin1String(rowName)));
        for (int k = 0; k < 7; ++k) {
            h += cell(c(QLatin1String(kindHeads[k])), "th");
            v += cell(c(QLatin1String(names[k])));
        }
        L << h + QStringLiteral("</tr>") << v + QStringLiteral("</tr></table>");
    }
    L << QStringLiteral("<h3>") + HtmlText(c(QStringLiteral("QRLabel70"))) + QStringLiteral("</h3><p>");
    QStringList comment;
    // Each line is escaped before the join, because escaping afterwards would turn the line breaks
    // between them into visible text.
    for (const QString &line : r.Lines(QStringLiteral("QRMemo3")))
        comment << HtmlText(line);
    L << comment.join(QStringLiteral("<br>")) + QStringLiteral("</p></body></html>");
    return page;
}

void RegisterRotaryReport()
{
    TCircuitReportKind kind;
    // The number of candidate lines is fixed when the report is made, from the rows of the grid at
    // that moment. A source that is not the rotary screen gives a report with 0 lines, which Fill
    // then leaves as it is.
    kind.MakeReport = [](TPrintSource &source) -> std::unique_ptr<TReport> {
        auto *screen = dynamic_cast<TFrmRotateSelect *>(&source);
        const int lines = screen ? screen->sgCylSelect->rowCount() : 0;
        return std::make_unique<TFrmPrintRotate>(lines);
    };
    kind.Fill = [](TReport &report, const TPrintEntries &entries, TPrintSource &source) {
        if (auto *screen = dynamic_cast<TFrmRotateSelect *>(&source))
            FillRotaryReport(report, entries, *screen);
    };
    kind.BuildPage = BuildRotaryHtmlPage;
    kind.ConfirmPageCount = true;
    RegisterCircuitReport(5, kind);
}

/*
 * Fills the two printed reports of the manifold screen from its labels, boxes, pictures and
 * charts. A print button goes through RunPrint, which wraps the screen in a TManifoldPrintSource
 * and hands it to the print dialog; the kinds set up in RegisterManifoldReports build the report
 * and its HTML page. Kind 2 fills numbered captions for the selected station, kind 4 composes the
 * whole circuit from station pictures and end plates. The captions are read back from the screen,
 * so its displays must hold the station's values before they are copied.
 */
#include "UManifoldReport.h"

#include "UComponentUnit.h"
#include "UCushionPage.h"
#include "UFrmMainShell.h"
#include "UFrmManifold.h"
#include "UFrmPrintCommon.h"
#include "UFrmPrintManifold.h"
#include "UFrmPrintSave.h"
#include "UGolbalCtrl.h"
#include "UManifoldPicture.h"
#include "UMessageText.h"
#include "UReport.h"
#include "UUnitManager.h"

#include <QChartView>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>

namespace {

const QString kForm = QStringLiteral("FrmManifold");


// The screen's text under the first name it has; section titles the screen
// does not show come from the circuit reports' own texts.
QString T(const TFrmManifold &s, std::initializer_list<const char *> names)
{
    QStringList list;
    for (const char *n : names)
        list << QLatin1String(n);
    // The fallback depends on the text being empty, not on the control being absent: a box that is
    // there but blank is looked up among the circuit reports' texts as well.
    const QString text = ScreenText(&s, kForm, list);
    return text.isEmpty() ? ScreenText(nullptr, QStringLiteral("CircuitReport"), list) : text;
}
QString Name(const TFrmManifold &s, std::initializer_list<const char *> names) { return T(s, names) + QStringLiteral(": "); }
// "text unit" of a display edit and its unit button.
QString Value(const TFrmManifold &s, const char *edit, const char *unit)
{
    return T(s, {edit}) + QLatin1Char(' ') + T(s, {unit});
}
// "(caption text unit)" when the text is not empty.
QString Addition(const TFrmManifold &s, const char *label, const char *edit, const char *unit)
{
    const QString text = T(s, {edit});
    // An empty value drops the whole bracket, so the report never shows a caption and unit without
    // a number. Unlike Value, the unit follows the number without a blank.
    if (text.isEmpty())
        return QString();
    return QLatin1Char('(') + T(s, {label}) + QLatin1Char(' ') + text + T(s, {unit}) + QLatin1Char(')');
}

constexpr double kScale = 0.77;
// Positions are summed in full-size pixels and rounded once here, so rounding errors do not add up
// over the columns: with x0 130 and width 170 the columns start at 100, 231 and 362.
int F(double v) { return qRound(kScale * v); }

// Numbers, names and full-stroke times over the scaled columns.
void DrawColumnTexts(QImage &img, const TFrmManifold &s, int x0, int first, int last, int labelX)
{
    // The image is already scaled, but x0 is a full-size position that goes through F, while
    // labelX is a final pixel position. first and last are station indices from 0; the column is
    // counted from first, so station index 10 stands in column 0 of the second picture with the
    // number 11.
    const int X = x0, W = kStationPictureWidth;
    QPainter p(&img);
    QFont f = p.font();
    f.setPointSize(10);
    p.setFont(f);
    p.setPen(Qt::black);
    const QFontMetrics fm(f);
    // drawText with a point takes the baseline; adding the ascent makes F(5), F(25) and F(45) the
    // tops of the three text rows.
    const int asc = fm.ascent();
    // The decimals follow the unit selected in the first result row; without a controller, unit
    // manager or current unit they fall back to 3.
    const TSinglePop *pop = GolbalCtrl && GolbalCtrl->UnitManager
                                ? GolbalCtrl->UnitManager->CurrentUnit(s.ResultShow[0].Unit)
                                : nullptr;
    const int decimals = pop ? pop->Avail_DecPoint : 3;
    for (int i = first; i <= last; ++i) {
        const int col = i - first;
        // The text starts 25 full-size pixels left of the column's middle: in column 0 with x0 130
        // that is 130 + 60 = 190, scaled to 146. Number and time share this left edge, while the
        // name is centred in its box.
        const int x = F(X + W * col + (W - 50) / 2);
        p.drawText(x, F(5) + asc, QString::number(i + 1));
        // A QRect made from two points includes both corners, so neighbouring boxes share one
        // pixel column. Names wider than the box are cut with an ellipsis and cannot run into the
        // next station.
        const QRect box(QPoint(F(X + W * col), F(23)), QPoint(F(X + W * (col + 1)), F(43)));
        p.drawText(box, Qt::AlignCenter | Qt::TextSingleLine,
                   fm.elidedText(s.Design.Case.Stations[std::size_t(i)].Wiz.CylName.Get(), Qt::ElideRight, box.width()));
        p.drawText(x, F(45) + asc,
                   QString::number(s.Design.Case.Res[std::size_t(i)].RES_STROKETIME, 'f', decimals));
    }
    p.drawText(labelX, F(5) + asc, QStringLiteral("NO."));
    p.drawText(labelX, F(25) + asc, T(s, {"LblCicuitName"}));
    p.drawText(labelX, F(45) + asc, T(s, {"LblFullStrokeRes"}) + QStringLiteral("[s]"));
}

QImage Scaled(const QImage &full)
{
    // The result is a separate image, so the caller can wipe and reuse its canvas afterwards.
    // Texts are drawn after the scaling, which keeps the letters at their own size and sharp.
    QImage img(F(full.width()), F(full.height()), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(img.rect(), full);
    return img;
}

} // namespace

QWidget *TManifoldPrintSource::PrintWindow() { return &Screen; }

QChartView *TManifoldPrintSource::PrintChart(const QString &name)
{
    if (name == QLatin1String("ChartTop"))
        return Screen.ChartTop;
    if (name == QLatin1String("ChartDown"))
        return Screen.ChartDown;
    return nullptr;
}

void TManifoldPrintSource::FillReport(TReport &report, const TPrintEntries &entries)
{
    FillManifoldReport(report, entries, Screen);
}

QString ManifoldReportModel(const TFrmManifold &s)
{
    // The index is forced into the array's range: with no station selected (-1) the caption names
    // station 1, whereas ManifoldPrintImage gives a null image in that case.
    const int cur = qBound(0, s.CurStation(), kManifoldMaxStations - 1);
    return QStringLiteral("NO.%1 ").arg(cur + 1) + T(s, {"LblCicuitName"}) + QStringLiteral(": ")
           + s.Design.Case.Stations[std::size_t(cur)].Wiz.CylName.Get();
}

QImage ManifoldPrintImage(const TFrmManifold &s)
{
    const int cur = s.CurStation();
    if (cur < 0 || cur >= kManifoldMaxStations)
        return QImage();
    const QImage &station = s.StationImages[std::size_t(cur)]->Image;
    if (station.isNull())
        return QImage();
    // copy gives the report its own pixels, so whitening the highlight leaves the picture on the
    // screen as it is. With a picture of 330 rows, 265 remain.
    QImage column = station.copy(0, 0, station.width(), station.height() - 65).convertToFormat(QImage::Format_RGB32);
    WhitenHighlight(column);
    return column;
}

std::vector<QImage> ManifoldCommonPictures(const TFrmManifold &s)
{
    const int n = s.StationCount();
    const int W = kStationPictureWidth, H = kStationPictureHeight;
    const int X = kLeftPlateLeft + kLeftPlateWidth;
    // Stations are drawn 45 pixels down and their valve base starts at row 226, so the end plates
    // have to stand at 45 + 226 = 271, which is 330 - 59. Changing one of these numbers alone
    // pulls the channels of plates and bases apart.
    const int Y = H - 59;
    const QImage left = DrawEndPlate(QStringLiteral("L"), kLeftPlateWidth);
    // Supply from both sides with exhaust from one side, for example, gives the plate "R10".
    const QImage right = DrawEndPlate(RightPlateName(s.RbSupplyBothSide->isChecked(), s.RbExhaustBothSide->isChecked()),
                                      kRightPlateWidth);
    // The printing flag leaves name and number out of the station picture, because DrawColumnTexts
    // writes them above the columns.
    auto station = [&s](int i) { return DrawStationPicture(s.Design.List[std::size_t(i)], i, true); };
    std::vector<QImage> out;
    // Up to ten stations fit one picture. The 15 pixels taken off apply to the stations and the
    // right plate alike, so the plate begins where the last station ends; it reaches 101 pixels
    // past X + W * n, within the 110 reserved.
    if (n <= 10) {
        QImage full(X + W * n + 110, H + 50, QImage::Format_RGB32);
        full.fill(Qt::white);
        {
            // The block ends the painter before Scaled reads the image.
            QPainter p(&full);
            for (int i = 0; i < n; ++i)
                p.drawImage(X + W * i - 15, 45, station(i));
            p.drawImage(5, Y, left);
            p.drawImage(X + W * n - 15, Y, right);
        }
        QImage img = Scaled(full);
        DrawColumnTexts(img, s, X, 0, n - 1, F(5));
        out.push_back(img);
        return out;
    }
    // Both halves use this one canvas with room for ten columns, so they come out at the same size
    // and scale however few stations the second one holds.
    QImage full(X + W * 10 + kRightPlateWidth, H + 30, QImage::Format_RGB32);
    full.fill(Qt::white);
    {
        QPainter p(&full);
        for (int i = 0; i < 10; ++i)
            p.drawImage(X + W * i - 18, 45, station(i));
        p.drawImage(0, Y, left);
    }
    QImage first = Scaled(full);
    DrawColumnTexts(first, s, X, 0, 9, 0);
    out.push_back(first);
    // Wipes the first ten stations; their picture is already stored as a scaled copy.
    full.fill(Qt::white);
    {
        QPainter p(&full);
        for (int i = 10; i < n; ++i)
            p.drawImage(X + W * (i - 10) - 18, 45, station(i));
        // With 12 stations, the last two fill columns 0 and 1 and the plate follows at 130 + 340 -
        // 18 = 452.
        p.drawImage(X + W * (n - 10) - 18, Y, right);
    }
    QImage second = Scaled(full);
    DrawColumnTexts(second, s, X, 10, n - 1, 0);
    out.push_back(second);
    return out;
}

void FillManifoldReport(TReport &r, const TPrintEntries &e, TFrmManifold &s)
{
    auto set = [&r](int n, const QString &t) { r.SetCaption(QR(n), t); };
    FillReportHeader(r, e);
    // Both calls write to the screen, which is why it is not const here. They must come before the
    // first caption is read, since T takes the texts from the boxes; with no station selected the
    // boxes are copied as they are.
    if (s.CurStation() >= 0) {
        s.ShowStationInputSummary();
        s.ShowIndividualResult();
    }

    // Parts.
    set(2, T(s, {"PlModelNumberCommon"}));
    set(3, Name(s, {"LblManifoldModelnum_disp"}));
    set(4, Name(s, {"LblSilencerModelNum_disp"}));
    set(5, T(s, {"PlModelNumberIndividual"}));
    set(6, Name(s, {"LblCyinder_Disp"}));
    set(7, Name(s, {"LblQuickValue_disp"}));
    set(8, Name(s, {"LblSpeedR_disp"}));
    set(9, Name(s, {"LblSpeedL_disp"}));
    set(10, Name(s, {"LblPipingR_disp", "LblPipingR_Disp"}));
    set(11, Name(s, {"LblPipingL_disp"}));
    set(12, Name(s, {"LblSolenoidValue_disp"}));
    set(13, Name(s, {"LblSilencer_disp"}));
    set(40, Name(s, {"LblShockABS_disp"}));
    // The order is tied to the captions: entry k goes to caption 15 + k and belongs to the names
    // set in 3, 4 and 6 to 13. Entry 4, the right speed controller, lands in 19 beside name 8. The
    // shock absorber stands apart in 40 and 41.
    const char *models[10] = {"EdtManifoldModelnum_disp", "EdtSilencerModelNum_disp", "EdtCyinder_Disp",
                              "EdtQuickValue_disp",       "EdtSpeedR_disp",           "EdtSpeedL_disp",
                              "EdtPipingR_Disp",          "EdtPipingL_disp",          "EdtSolenoidValue_disp",
                              "EdtSilencer_disp"};
    for (int k = 0; k < 10; ++k)
        set(15 + k, T(s, {models[k]}));
    set(41, T(s, {"EdtShockABS_disp"}));
    set(25, QLatin1Char('(') + T(s, {"EdtSup_disp"}) + QLatin1Char(')'));
    set(26, QLatin1Char('(') + T(s, {"LblSupple_disp"}) + QLatin1Char(' ') + T(s, {"EdtSupple_disp"}) + QLatin1Char(')'));
    set(27, QLatin1Char('(') + T(s, {"LblExhaust_disp"}) + QLatin1Char(' ') + T(s, {"EdtExhaust_disp"}) + QLatin1Char(')'));

    // Additions: openings and tube lengths.
    set(28, Addition(s, "LblOpeningSilencer_disp", "EdtOpeningSilencer_disp", "SbOpeningSilencer_disp"));
    // A quick exhaust's opening only with a quick exhaust.
    if (!T(s, {"EdtQuickValue_disp"}).trimmed().isEmpty())
        set(29, Addition(s, "LblOpeningQuick_disp", "EdtOpeningQuick_disp", "SbOpeningQuick_disp"));
    set(30, Addition(s, "LblOpeningR_disp", "EdtOpeningR_disp", "SbOpeningR_disp"));
    set(31, Addition(s, "LblOpeningL_disp", "EdtOpeningL_disp", "SbOpeningL_disp"));
    set(32, Addition(s, "LblLengthR_disp", "EdtLengthR_disp", "SbLengthR_disp"));
    set(33, Addition(s, "LblLengthL_disp", "EdtLengthL_disp", "SbLengthL_disp"));

    // Pictures.
    r.SetPicture(QStringLiteral("imaCSQ"), ManifoldPrintImage(s));
    SetChartPicture(r, QStringLiteral("qrimaChartTop"), s.ChartTop);
    SetChartPicture(r, QStringLiteral("qrimaChartDown"), s.ChartDown);

    // Conditions.
    set(42, T(s, {"PlSystem"}));
    set(43, T(s, {"PlTitle_Input"}));
    set(44, T(s, {"PlInputCommon"}));
    set(45, Name(s, {"LblConcPress_disp"}));
    set(46, Name(s, {"LblCommonAmbientTemp_disp"}));
    set(47, Value(s, "EdtConcPress_disp", "SbConcPress_disp"));
    set(48, Value(s, "EdtCommonAmbientTemp_disp", "SbCommonAmbientTemp_disp"));
    set(49, T(s, {"PlInputIndiv"}));
    set(50, Name(s, {"LblStroke_disp"}));
    set(58, Value(s, "EdtStroke_disp", "SbStroke_disp"));
    set(51, Name(s, {"LblMoveDirection_disp"}));
    set(59, T(s, {"EdtMoveDirection_disp"}));
    // The station pressure with the unit its own box shows.
    set(52, Name(s, {"LblSupplyPressure_disp"}));
    set(60, Value(s, "EdtSupplyPressure_disp", "SbSupplyPressure_disp"));
    set(53, Name(s, {"LblLoadMass_disp"}));
    set(61, Value(s, "EdtLoadMass_disp", "SbLoadMass_disp"));
    set(54, Name(s, {"LblLoadForce_disp"}));
    set(62, Value(s, "EdtLoadForce_disp", "SbLoadForce_disp"));
    set(55, Name(s, {"LblMountionangle_disp"}));
    set(63, Value(s, "EdtMountionangle_disp", "SbMountionangle_disp"));
    set(56, Name(s, {"LblApplication_disp"}));
    set(64, T(s, {"EdtApplication_disp"}));
    set(57, Name(s, {"LblFrictionfactor_disp"}));
    set(65, T(s, {"EdtFrictionfactor_disp"}));

    // Characteristics.
    const int names[10] = {66, 67, 68, 69, 70, 71, 72, 73, 34, 36};
    // names and values run in step with ResultShow, which needs at least ten rows. Rows 0 to 7 use
    // 66 to 73 and 76 to 83; rows 8 and 9 go to the pairs 34, 35 and 36, 37.
    const int values[10] = {76, 77, 78, 79, 80, 81, 82, 83, 35, 37};
    for (int k = 0; k < 10; ++k) {
        const TShowRow &row = s.ResultShow[std::size_t(k)];
        set(names[k], PrintTitleText(row.Label));
        set(values[k], PrintValueText(row.Edit, row.Unit));
    }
    set(74, PrintTitleText(s.LblAirCycle));
    set(84, PrintValueText(s.EdtAirCycle, s.SbAirCycle));
    set(75, PrintTitleText(s.LblRequired));
    set(85, PrintValueText(s.EdtRequired, s.SbRequired));

    // The screen's own Calculate handler of the cushion check serves as the rerun, so the printed
    // values come from the same path as the displayed ones.
    FillCushionReport(r, *s.panCushionRes, T(s, {"PlCushionCalc2"}), T(s, {"PlCushionCalc"}),
                      [&s] { s.btnCalcClick(); });

    FillReportComment(r, e, QR(98), QStringLiteral("QRMemo2"));
}

void FillCushionReport(TReport &r, TCushionPage &c, const QString &resultTitle, const QString &conditionsTitle,
                       const std::function<void()> &rerunCheck)
{
    auto set = [&r](int n, const QString &t) { r.SetCaption(QR(n), t); };
    set(86, resultTitle);
    set(87, PrintTitleText(c.LblEnergy));
    set(88, PrintTitleText(c.LblAllowable));
    set(89, MessageText(QStringLiteral("MSG0024")) + QStringLiteral(": "));
    // Has to run before captions 90 to 92 and the memo are filled, because those read the page's
    // boxes and labels, which would otherwise still show the previous check.
    rerunCheck();
    set(90, PrintValueText(c.EdtEnergy, c.SbEnergy));
    set(91, PrintValueText(c.EdtAllowable, c.SbAllowable));
    set(92, c.LblOutInfo1->text());
    r.SetLines(QStringLiteral("QRMemo1"), QStringList{c.LblOutInfo2->text()});
    set(93, conditionsTitle);
    set(94, PrintTitleText(c.GpbCushionStyle));
    set(95, PrintTitleText(c.GpbWorkStyle));
    // Stays empty when no button is checked, and caption 96 is then blank.
    QString style;
    for (QRadioButton *b : c.RbCushion)
        if (b->isChecked())
            style = b->text();
    set(96, style);
    // The two mountings are tested separately: neither checked gives an empty text, both checked
    // give the two texts joined without a separator.
    QString work;
    if (c.RbTable->isChecked())
        work += c.RbTable->text();
    if (c.RbPlate->isChecked())
        work += c.RbPlate->text();
    set(97, work);
}

void RegisterManifoldReports()
{
    TCircuitReportKind one;
    // Making the report sets just the model caption; the rest follows in Fill. A source of another
    // type is accepted and leaves the caption untouched.
    one.MakeReport = [](TPrintSource &source) -> std::unique_ptr<TReport> {
        auto report = std::make_unique<TFrmPrintManifold>();
        if (auto *m = dynamic_cast<TManifoldPrintSource *>(&source))
            report->SetCaption(QStringLiteral("QRLabelModel"), ManifoldReportModel(m->Screen));
        return report;
    };
    // The virtual call leads to FillManifoldReport for a manifold source, so this kind needs no
    // cast here.
    one.Fill = [](TReport &report, const TPrintEntries &entries, TPrintSource &source) {
        source.FillReport(report, entries);
    };
    one.BuildPage = [](TReport &report, const QString &prefix) { return BuildCircuitHtmlPage(report, 2, prefix); };
    RegisterCircuitReport(2, one);

    TCircuitReportKind all;
    // This kind is complete once made: title and pictures are set here and no Fill is given.
    all.MakeReport = [](TPrintSource &source) -> std::unique_ptr<TReport> {
        auto report = std::make_unique<TFrmPrintCommon>();
        report->SetCaption(QStringLiteral("qrTitle"), FrmMainShell && FrmMainShell->labMainSubTitle
                                                          ? FrmMainShell->labMainSubTitle->text()
                                                          : QString());
        if (auto *m = dynamic_cast<TManifoldPrintSource *>(&source)) {
            const std::vector<QImage> pictures = ManifoldCommonPictures(m->Screen);
            // The number of pictures chooses the report's places: two go to the split pair, a
            // single one to the undivided place. The places not used are left without a picture.
            if (pictures.size() == 2) {
                report->SetPicture(QStringLiteral("imgPrintMani1"), pictures[0]);
                report->SetPicture(QStringLiteral("imgPrintMani2"), pictures[1]);
            } else if (pictures.size() == 1) {
                report->SetPicture(QStringLiteral("imgPrint"), pictures[0]);
            }
        }
        return report;
    };
    all.BuildPage = [](TReport &report, const QString &prefix) {
        // The page builder takes the station count from the print dialog, where RunPrint passed
        // it; without a dialog it gets 0.
        return BuildCircuitHtmlPage(report, 4, prefix, FrmPrintSave ? FrmPrintSave->StationCount : 0);
    };
    RegisterCircuitReport(4, all);
}

// ---------------------------------------------------------------------------
// The screen's print buttons
// ---------------------------------------------------------------------------

namespace {

void RunPrint(TFrmManifold &s, int kind)
{
    // The click handler is called from Qt's event loop, which exceptions must not cross, so
    // whatever is thrown ends in a message.
    try {
        // The source lives on the stack and refers to the screen, so nothing may keep it after
        // Execute returns.
        TManifoldPrintSource source(s, kind);
        TFrmPrintSave::Execute(source, &s, kind == 4 ? s.StationCount() : 0);
    } catch (...) {
        ShowMessageKey(QStringLiteral("ERRMSG999"), mtError);
    }
}

} // namespace

void TFrmManifold::BtnPrint_IndividualClick() { RunPrint(*this, 2); }
void TFrmManifold::BtnPrint_ResultClick() { RunPrint(*this, 4); }

/*
 * Builds the cushion check panel and turns a cylinder's catalogue row, the chosen style and
 * mounting, and the host's figures into two energies and a verdict. PrepareOptions reads the row
 * and sets which radio buttons can be chosen. Calculate copies choice, inputs and row into
 * CushionEx, runs the two energy steps and hands the totals to ShowResult. The choice lives in
 * m_calcSel and m_setCtg; the click handlers, SetChoice and PrepareOptions write it and Calculate
 * reads it. Rows come through the controller's one query set, which TCylinderRow opens and closes,
 * so a row object has to end before another query starts.
 */
#include "UCushionPage.h"

#include "UClientDataSet.h"
#include "UComponentUnit.h"
#include "UCushionCheck.h"
#include "UGolbalCtrl.h"
#include "UNumberText.h"
#include "UUnitManager.h"
#include "UXMLLan.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

// The position in this table is the style number: it equals the Tag of the radio button and the
// value of m_calcSel. Catalogue columns are named by prefix plus ending, so style 1 reads
// RUBBER_TYPE, RUBBER_ENERGY, RUBBER_SPEED and RUBBER_MASS. Reordering the table would pair
// buttons with the wrong columns.
const char *const kPrefixes[6] = {"STANDARD", "RUBBER", "METAL", "CUSHION", "SHOCK_LOW", "SHOCK_HIGH"};

// The catalogue row of a cylinder in the controller's query set; Eof when
// there is none. Closes the set when it goes.
struct TCylinderRow
{
    explicit TCylinderRow(int id)
        : ok(GolbalCtrl && GolbalCtrl->OpenQuery(QStringLiteral("SELECT * FROM M_CYLINDER WHERE ID=?"), {id}))
    {
        // The set is touched only after a successful open; with no controller, ok is already false
        // and the pointer is not followed.
        if (ok)
            GolbalCtrl->QueryDataSet->First();
    }
    ~TCylinderRow()
    {
        if (GolbalCtrl)
            GolbalCtrl->QueryDataSet->Close();
    }
    bool Found() const { return ok && !GolbalCtrl->QueryDataSet->Eof(); }
    double F(const QString &field) const { return GolbalCtrl->QueryDataSet->FieldByName(field).AsFloat(); }
    int I(const QString &field) const { return GolbalCtrl->QueryDataSet->FieldByName(field).AsInteger(); }
    bool ok;
};

QString catalogText(const QString &key, const char *field)
{
    return GolbalCtrl && GolbalCtrl->XMLLan
               ? GolbalCtrl->XMLLan->GetCatalogText(QStringLiteral("NaviText"), key, QLatin1String(field))
               : QString();
}

// Keeps the exact base value in the unit button and writes a text formatted in the button's
// current unit. Without a unit manager or a bound unit the base number is shown as it is.
void showValue(QLineEdit *edit, TSpeedButtonEx *button, double base)
{
    button->CurNum = base;
    TUnitManager *units = GolbalCtrl ? GolbalCtrl->UnitManager.get() : nullptr;
    const TSinglePop *pop = units ? units->CurrentUnit(button) : nullptr;
    edit->setText(pop ? units->FormatValue(*pop, base) : FloatToStr(base));
}

} // namespace

TCushionPage::TCushionPage(QWidget *parent)
    : QFrame(parent)
{
    setObjectName(QStringLiteral("panCushionRes"));
    resize(560, 352);
    memCushionHint = PlacedWidget<QPlainTextEdit>(this, "memCushionHint", QRect(8, 4, 544, 56));
    memCushionHint->setReadOnly(true);
    GpbCushionStyle = PlacedWidget<QGroupBox>(this, "GpbCushionStyle", QRect(8, 66, 300, 170));
    for (int i = 0; i < 6; ++i) {
        const QByteArray name = "RbCushion" + QByteArray::number(i + 1);
        RbCushion[std::size_t(i)] =
            PlacedWidget<QRadioButton>(GpbCushionStyle, name.constData(), QRect(10, 20 + i * 24, 280, 22));
        // styleClicked reads this Tag back as the style number.
        SetTag(RbCushion[std::size_t(i)], i);
        connect(RbCushion[std::size_t(i)], &QRadioButton::clicked, this, [this] { styleClicked(); });
    }
    GpbWorkStyle = PlacedWidget<QGroupBox>(this, "GpbWorkStyle", QRect(316, 66, 236, 80));
    // The choices take the box's width for their texts.
    RbTable = PlacedWidget<QRadioButton>(GpbWorkStyle, "RbTable", QRect(6, 20, 226, 22));
    SetTag(RbTable, 1);
    RbPlate = PlacedWidget<QRadioButton>(GpbWorkStyle, "RbPlate", QRect(6, 46, 226, 22));
    SetTag(RbPlate, 0);
    for (QRadioButton *rb : {RbTable, RbPlate})
        connect(rb, &QRadioButton::clicked, this, [this] { mountClicked(); });
    btnCalc = PlacedWidget<QPushButton>(this, "btnCalc", QRect(316, 200, 236, 30));

    LblEnergy = PlacedWidget<QLabel>(this, "LblEnergy", QRect(8, 246, 220, 22));
    EdtEnergy = PlacedWidget<QLineEdit>(this, "EdtEnergy", QRect(230, 246, 110, 22));
    SbEnergy = PlacedWidget<TSpeedButtonEx>(this, "SbEnergy", QRect(342, 246, 60, 22));
    LblAllowable = PlacedWidget<QLabel>(this, "LblAllowable", QRect(8, 272, 220, 22));
    EdtAllowable = PlacedWidget<QLineEdit>(this, "EdtAllowable", QRect(230, 272, 110, 22));
    SbAllowable = PlacedWidget<TSpeedButtonEx>(this, "SbAllowable", QRect(342, 272, 60, 22));
    for (QLineEdit *e : {EdtEnergy, EdtAllowable}) {
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
    }
    LblOutInfo1 = PlacedWidget<QLabel>(this, "LblOutInfo1", QRect(8, 298, 544, 20));
    LblOutInfo1->setStyleSheet(QStringLiteral("color: #c00000; font-weight: bold;"));
    LblOutInfo2 = PlacedWidget<QLabel>(this, "LblOutInfo2", QRect(8, 318, 544, 32));
    LblOutInfo2->setWordWrap(true);

    if (GolbalCtrl && GolbalCtrl->UnitManager) {
        GolbalCtrl->UnitManager->BindOutputButton(407, EdtEnergy, GolbalCtrl->XMLLan.get(), SbEnergy);
        GolbalCtrl->UnitManager->BindOutputButton(408, EdtAllowable, GolbalCtrl->XMLLan.get(), SbAllowable);
    }
    for (TSpeedButtonEx *b : {SbEnergy, SbAllowable}) {
        b->setAutoRaise(true);
        connect(b, &QToolButton::clicked, this, [b] {
            TGolbalCtrl *ctrl = GolbalCtrl;
            // A click changes the unit only when units are free or no default scheme (id 0) is
            // set.
            if (!ctrl || !ctrl->UnitManager || !(ctrl->UnitFreedom || ctrl->DefaultSchemeID == 0))
                return;
            // Qt does not support exceptions that leave a slot, so a failed unit change ends here.
            try {
                ctrl->UnitManager->NextUnit(b, ctrl->XMLLan.get());
            } catch (...) {
            }
        });
    }
    ApplyTexts();
}

void TCushionPage::ApplyTexts()
{
    if (!GolbalCtrl || !GolbalCtrl->XMLLan)
        return;
    const TXMLLan &lan = *GolbalCtrl->XMLLan;
    auto text = [&](const char *item) { return lan.GetFormText(QStringLiteral("CushionPage"), QLatin1String(item)); };
    GpbCushionStyle->setTitle(text("GpbCushionStyle.Caption"));
    GpbWorkStyle->setTitle(text("GpbWorkStyle.Caption"));
    for (int i = 0; i < 6; ++i)
        RbCushion[std::size_t(i)]->setText(text(QByteArray("labCushion" + QByteArray::number(i + 1) + ".Caption").constData()));
    // Button 5 has two captions. Both are kept so that PrepareOptions can change between them from
    // one cylinder to the next.
    m_cushion5 = RbCushion[4]->text();
    m_cushion50 = text("labCushion50.Caption");
    RbTable->setText(text("RbTable.Caption"));
    RbPlate->setText(text("RbPlate.Caption"));
    btnCalc->setText(text("btnCalc.Caption"));
    LblEnergy->setText(text("LblEnergy.Caption"));
    LblAllowable->setText(text("LblAllowable.Caption"));
    memCushionHint->setPlainText(catalogText(QStringLiteral("110"), "Comment"));
}

void TCushionPage::SetChoice(int calcSel, int setCtg)
{
    // The value becomes an array index here and in Calculate, so a number from outside is held to
    // 0 to 5: 7 becomes 5 and -2 becomes 0.
    m_calcSel = std::clamp(calcSel, 0, 5);
    m_setCtg = setCtg;
    // setChecked does not emit clicked, so the member above has to be set by hand rather than
    // through styleClicked.
    RbCushion[std::size_t(m_calcSel)]->setChecked(true);
    if (setCtg == 1)
        RbTable->setChecked(true);
    else if (setCtg == 0)
        RbPlate->setChecked(true);
}

bool TCushionPage::PrepareOptions(int cylinderId)
{
    memCushionHint->setPlainText(catalogText(QStringLiteral("110"), "Comment"));
    TCylinderRow row(cylinderId);
    if (!row.Found())
        return false;
    std::array<bool, 6> on{};
    int first = -1;
    for (int i = 0; i < 6; ++i) {
        // A style is offered when its _TYPE column is not 0. With RUBBER and SHOCK_LOW set,
        // buttons 2 and 5 are enabled, first becomes 1, button 5 takes the plain caption and
        // button 6 is hidden.
        on[std::size_t(i)] = row.I(QLatin1String(kPrefixes[i]) + QLatin1String("_TYPE")) != 0;
        RbCushion[std::size_t(i)]->setEnabled(on[std::size_t(i)]);
        if (on[std::size_t(i)] && first < 0)
            first = i;
    }
    // With no style on offer, the earlier choice stays in m_calcSel.
    if (first >= 0) {
        RbCushion[std::size_t(first)]->setChecked(true);
        m_calcSel = first;
    }
    // A cylinder with only the low shock absorber calls it plainly "shock absorber".
    const bool lowOnly = on[4] && !on[5];
    RbCushion[4]->setText(lowOnly && !m_cushion50.isEmpty() ? m_cushion50 : m_cushion5);
    RbCushion[5]->setVisible(!lowOnly);
    const bool mount = row.I(QStringLiteral("WORKUSE")) != 0;
    RbTable->setEnabled(mount);
    RbPlate->setEnabled(mount);
    if (mount) {
        RbTable->setChecked(true);
        m_setCtg = 1;
    } else {
        // -1 means that no mounting applies; Calculate then uses the same rate of 1.0 as for the
        // table.
        m_setCtg = -1;
    }
    return true;
}

bool TCushionPage::Calculate(const TCushionInputs &in)
{
    if (!TGolbalCtrl::IsCushionCalcSupported(in.Series))
        return false;
    TCushionEx &c = CushionEx;
    c.SHC_CALCSEL = m_calcSel;
    c.SHC_SETCTG = m_setCtg;
    // Only the end plate (0) lowers the rate to 0.6; the table (1) and no mounting (-1) both give
    // 1.0.
    c.SHC_MOUNT_RATE = m_setCtg == 0 ? 0.6 : 1.0;
    c.SHC_LOAD_MASS = in.LoadMass;
    c.SHC_ANGLE = in.Angle;
    c.SHC_DIRECTION = in.Push ? 1.0 : -1.0;
    c.SHC_LOAD_FORCE = in.LoadForce;
    c.SHC_FRICTION = in.Friction;
    c.SHC_PRESSURE = in.Pressure;
    c.SHC_STROKE = in.Stroke;
    c.SHC_END_SPEED = in.EndSpeed;
    c.SHC_MAX_PRESSURE = in.EndPressure;
    {
        // Without the cylinder's row (no table, no such model, or a row that
        // the catalogue refused) nothing is judged.
        TCylinderRow row(in.CylinderId);
        if (!row.Found()) {
            Clear();
            return false;
        }
        try {
            // Cylinders of code C05 take their two masses from the moving-weight columns, the
            // others from the piston and rod columns.
            const bool moving = in.CylinderCode == QLatin1String("C05");
            c.SHC_PISTON_MASS = row.F(moving ? QStringLiteral("WEIGHT_MOVE") : QStringLiteral("WEIGHT_PSTN"));
            c.SHC_ROD_MASS = row.F(moving ? QStringLiteral("UNIT_WEIGHT_MOVE") : QStringLiteral("WEIGHT_ROD"));
            c.SHC_BORE = row.F(QStringLiteral("SIZE_TUBE"));
            c.SHC_ROD = row.F(QStringLiteral("SIZE_ROD"));
            c.SHC_DUAL = row.F(QStringLiteral("IS_DUAL"));
            c.SHC_ROD_SIDE = row.I(QStringLiteral("SINGLE_DOUBLE")) == 2 ? 1.0 : 0.0;
            const QString p = QLatin1String(kPrefixes[m_calcSel]);
            c.SHC_KIND_TYPE = row.I(p + QLatin1String("_TYPE"));
            c.SHC_CAT_ENERGY = row.F(p + QLatin1String("_ENERGY"));
            c.SHC_SPEED_LIMIT = row.F(p + QLatin1String("_SPEED"));
            c.SHC_MASS_LIMIT = row.F(p + QLatin1String("_MASS"));
            // Only the two shock absorber styles, 4 and 5, have a stroke column; the other four
            // work with 0.
            c.SHC_CUSHION_STROKE = m_calcSel == 4   ? row.F(QStringLiteral("SHOCK_LOW_STROKE"))
                                   : m_calcSel == 5 ? row.F(QStringLiteral("SHOCK_HIGH_STROKE"))
                                                    : 0.0;
        } catch (...) {
            Clear();
            return false;
        }
    }
    // The row object has ended by now, so the query set is closed before the energies are worked
    // out. Both functions work on the same record, from which the totals are then read.
    CalcCushionEnergy(c);
    CalcAllowableEnergy(c);
    ShowResult(c.SHC_TOTAL, c.SHC_ALLOWABLE);
    return true;
}

void TCushionPage::ShowResult(double energy, double allowable)
{
    showValue(EdtEnergy, SbEnergy, energy);
    showValue(EdtAllowable, SbAllowable, allowable);
    // The verdict takes the texts as shown besides the numbers, so both boxes must be filled
    // before this line.
    m_outOfRange = CushionOutOfRangeAsShown(EdtEnergy->text(), energy, EdtAllowable->text(), allowable);
    LblOutInfo1->setText(catalogText(m_outOfRange ? QStringLiteral("211") : QStringLiteral("210"), "Title_Name"));
    // The hint follows the style: style 0 reads catalogue entry 201 and style 5 reads entry 206.
    // Within the range the line stays empty.
    LblOutInfo2->setText(m_outOfRange ? catalogText(QString::number(201 + m_calcSel), "Comment") : QString());
}

void TCushionPage::Clear()
{
    // The base values go back to 0 with the texts, so that no earlier figure stays behind the unit
    // buttons.
    SbEnergy->CurNum = 0;
    SbAllowable->CurNum = 0;
    EdtEnergy->clear();
    EdtAllowable->clear();
    LblOutInfo1->clear();
    LblOutInfo2->clear();
    m_outOfRange = false;
}

void TCushionPage::styleClicked()
{
    for (QRadioButton *rb : RbCushion)
        if (rb->isChecked())
            m_calcSel = GetTag(rb);
}

void TCushionPage::mountClicked()
{
    // Table gives 1, end plate 0, and neither button checked gives -1.
    m_setCtg = RbTable->isChecked() ? 1 : RbPlate->isChecked() ? 0 : -1;
}

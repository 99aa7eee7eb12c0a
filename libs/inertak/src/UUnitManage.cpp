/*
 * Loads unit categories, parameters and unit schemes from the database and ties each parameter to
 * a unit button with its input or result field. A button's CurNum holds the value in the
 * parameter's default unit, while the field shows it in the unit at ItemIndex; ToDefault and
 * FromDefault convert between the two through a base unit. Categories must be loaded before
 * parameters, since these point into them. A button has to be bound before its units can be
 * changed, and bound again after LoadSeries, which replaces the parameters.
 */
#include "UUnitManage.h"

#include "UComponentUnit.h"
#include "UDM.h"
#include "UMessageText.h"
#include "UNumberText.h"
#include "UXMLLan.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QVariant>

namespace {

int intOf(const QSqlRecord &r, const char *f) { return r.value(QLatin1String(f)).toInt(); }
double floatOf(const QSqlRecord &r, const char *f) { return r.value(QLatin1String(f)).toDouble(); }

// The category is tested along with the name, so a unit called "F" in another category is not
// taken for a temperature.
bool isFahrenheit(const TSinglePop &u)
{
    return u.Category && u.Category->UnitCategoryId == 6 && u.SubUnit &&
           (u.SubUnit->UnitName == QLatin1String("F") || u.SubUnit->UnitName == QLatin1String("degF"));
}

QString msg(const TXMLLan *lan, const char *key)
{
    // Without a language object the key itself is shown in place of the text.
    return lan ? lan->GetMessageText(QLatin1String(key)) : QString::fromLatin1(key);
}

} // namespace

TUnitManage::TUnitManage(const TDM *dm, int languageId) : m_dm(dm), m_languageId(languageId)
{
    loadCategories();
    loadGeneral();
    // A failed query leaves no schemes, and bind then finds no scheme unit for any parameter.
    if (!run(QStringLiteral("Select * from UnitSchemeDetail_Moment"), m_schemes))
        m_schemes.clear();
}

TUnitManage::~TUnitManage() = default;

bool TUnitManage::run(const QString &sql, QList<QSqlRecord> &rows) const
{
    return m_dm && m_dm->GetQueryRows(sql, rows);
}

void TUnitManage::loadCategories()
{
    m_categories.clear();
    QList<QSqlRecord> rows;
    run(QStringLiteral("select UnitCategoryId,SubUnitCategoryId,UnitName,MultiPlier,AddNum from "
                       "UnitCategory_Moment order by UnitCategoryId,SubUnitCategoryId"),
        rows);
    for (const QSqlRecord &r : rows) {
        const int id = intOf(r, "UnitCategoryId");
        // Comparing with the last category is enough because the query sorts by category, so the
        // units of one category arrive together.
        if (m_categories.empty() || m_categories.back().UnitCategoryId != id) {
            m_categories.emplace_back();
            m_categories.back().UnitCategoryId = id;
        }
        TSingleSubUnit u;
        u.SubUnitCategoryId = intOf(r, "SubUnitCategoryId");
        u.UnitName = r.value(QStringLiteral("UnitName")).toString();
        u.MultiPlier = floatOf(r, "MultiPlier");
        u.AddNum = floatOf(r, "AddNum");
        m_categories.back().SubUnits.push_back(u);
        m_categories.back().SubUnitCount = int(m_categories.back().SubUnits.size());
    }
}

// Each parameter is allocated on its own, so the address given to a button stays valid while
// m_paras grows.
TMomentPara *TUnitManage::addPara(int seriesId, int paraId, int categoryId)
{
    auto p = std::make_unique<TMomentPara>();
    p->SeriesID = seriesId;
    p->Para.LanId = 1033;
    p->Para.ParaId = paraId;
    // This is null for an unknown category; the parameter is kept, but no scheme unit can match it
    // in bind.
    p->Para.Category = FindCategory(categoryId);
    m_paras.push_back(std::move(p));
    return m_paras.back().get();
}

static TSinglePop popOf(const QSqlRecord &r, const TSingleUnit *cat, const TSingleSubUnit *unit)
{
    TSinglePop u;
    u.IsDefaultUnit = intOf(r, "IsDefaultUnit");
    u.Avail_DecPoint = intOf(r, "Avail_DecPoint");
    u.InputMin = floatOf(r, "InputMin");
    u.InputMax = floatOf(r, "InputMax");
    u.DefNum = floatOf(r, "DefNum");
    u.Category = cat;
    u.SubUnit = unit;
    return u;
}

void TUnitManage::loadGeneral()
{
    QList<QSqlRecord> rows;
    run(QStringLiteral("select ParaId,UnitCategoryID,SubUnitCategoryID,IsDefaultUnit,Avail_DecPoint,"
                       "InputMin,InputMax,LanId,DefNum, Confine from ParaInfo_Moment where ParaType=1 "
                       "and LanId=1033 order by ParaId,UnitCategoryID,SubUnitCategoryID"),
        rows);
    TMomentPara *cur = nullptr;
    for (const QSqlRecord &r : rows) {
        const int id = intOf(r, "ParaId");
        const int cat = intOf(r, "UnitCategoryID");
        const int sub = intOf(r, "SubUnitCategoryID");
        // A new id starts a new parameter, which the sort order makes sufficient. Series 0 marks
        // it as general, and FindPara accepts it for every series.
        if (!cur || cur->Para.ParaId != id)
            cur = addPara(0, id, cat);
        bool seen = false;
        for (const TSinglePop &u : cur->Para.Units)
            seen = seen || (u.SubUnit && u.SubUnit->SubUnitCategoryId == sub);
        // A repeated unit is dropped, and its limits with it; the first row wins.
        if (seen)
            continue;
        cur->Para.Units.push_back(popOf(r, FindCategory(cat), FindUnit(cat, sub)));
        // Confine runs parallel to Units and is read with the same index in CheckInputRange, so
        // both must grow together.
        cur->Confine.push_back(intOf(r, "Confine"));
    }
}

void TUnitManage::LoadSeries(int seriesId)
{
    // Destroys the parameters that buttons may still point to, so the buttons must be bound again
    // before further use.
    m_paras.clear();
    loadGeneral();
    // Only general parameters exist at this point. If number 10 is among them, they are used alone
    // and the series query is left out.
    if (FindPara(seriesId, 10))
        return;
    QList<QSqlRecord> rows;
    // The join returns one row per preset value: a parameter with two units of three values each
    // comes as six rows, gathered below into two units with three entries in NumPopData. A
    // parameter without preset values yields no row and is not loaded.
    run(QStringLiteral("select A.SeriesID,A.ParaId,A.UnitCategoryID,A.SubUnitCategoryID,A.IsDefaultUnit,"
                       "A.Avail_DecPoint,A.InputMin,A.InputMax,A.Confine,A.LanId,A.DefNum,B.NumPopData "
                       "from ParaInfo_Moment as A,CommonValue_Moment as B where ParaType=0 and "
                       "A.ParaId=B.ParaId and A.UnitCategoryID=B.UnitCategoryID and "
                       "A.SubUnitCategoryID=B.SubUnitCategoryID and A.LanId=B.LanId and "
                       "A.SeriesID=B.SeriesID and A.LanId=1033 and A.SeriesID=%1 "
                       "order by A.ParaId,A.UnitCategoryID,A.SubUnitCategoryID,B.NumPopData")
            .arg(seriesId),
        rows);
    TMomentPara *cur = nullptr;
    for (const QSqlRecord &r : rows) {
        const int id = intOf(r, "ParaId");
        const int cat = intOf(r, "UnitCategoryID");
        const int sub = intOf(r, "SubUnitCategoryID");
        if (!cur || cur->Para.ParaId != id)
            cur = addPara(seriesId, id, cat);
        // Looked up anew for each row, because adding to Units may move the elements and spoil an
        // older pointer.
        TSinglePop *unit = nullptr;
        for (TSinglePop &u : cur->Para.Units)
            if (u.SubUnit && u.SubUnit->SubUnitCategoryId == sub)
                unit = &u;
        if (!unit) {
            cur->Para.Units.push_back(popOf(r, FindCategory(cat), FindUnit(cat, sub)));
            cur->Confine.push_back(intOf(r, "Confine"));
            unit = &cur->Para.Units.back();
        }
        unit->NumPopData.push_back(floatOf(r, "NumPopData"));
        unit->NumPopCount = int(unit->NumPopData.size());
    }
}

TSinglePara *TUnitManage::FindPara(int seriesId, int paraId) const
{
    // General parameters are loaded first, so one of them is found before a series parameter with
    // the same id.
    for (const auto &p : m_paras)
        if (p->Para.ParaId == paraId && (p->SeriesID == seriesId || p->SeriesID == 0))
            return &p->Para;
    return nullptr;
}

const TSingleUnit *TUnitManage::FindCategory(int categoryId) const
{
    for (const TSingleUnit &c : m_categories)
        if (c.UnitCategoryId == categoryId)
            return &c;
    return nullptr;
}

const TSingleSubUnit *TUnitManage::FindUnit(int categoryId, int subId) const
{
    if (const TSingleUnit *c = FindCategory(categoryId))
        for (const TSingleSubUnit &u : c->SubUnits)
            if (u.SubUnitCategoryId == subId)
                return &u;
    return nullptr;
}

bool TUnitManage::FindSchemeUnit(int schemeId, int seriesId, int itemId, int &categoryId, int &subId) const
{
    // Both stay 0 when no row matches. The result is true either way, so the caller has to go by
    // these values.
    categoryId = 0;
    subId = 0;
    for (const QSqlRecord &r : m_schemes)
        if (intOf(r, "SchemeID") == schemeId && intOf(r, "ItemID") == itemId &&
            intOf(r, "SeriesID") == seriesId) {
            categoryId = intOf(r, "UnitCategoryID");
            subId = intOf(r, "SubUnitCategoryID");
            break;
        }
    return true;
}

double TUnitManage::ToBaseValue(const TSinglePop &u, double x)
{
    // Multiplies first and then subtracts the offset. With MultiPlier 1 and AddNum 273.15, 300
    // becomes 26.85; fromBase adds before it divides and returns 300.
    return u.SubUnit ? x * u.SubUnit->MultiPlier - u.SubUnit->AddNum : x;
}

static double fromBase(const TSinglePop &u, double b)
{
    // Fahrenheit takes a fixed formula from a base in degrees Celsius, so 100 gives 212, and its
    // table factors are not used in this direction.
    if (isFahrenheit(u))
        return b * 1.8 + 32;
    // A missing unit or a factor of 0 returns the base value unchanged, which also avoids a
    // division by zero.
    if (!u.SubUnit || u.SubUnit->MultiPlier == 0)
        return b;
    return (b + u.SubUnit->AddNum) / u.SubUnit->MultiPlier;
}

QString TUnitManage::FormatValue(const TSinglePop &u, double x)
{
    // The value passed in is in the base unit, not in the default unit that CurNum uses.
    return FloatToStrF(fromBase(u, x), ffFixed, 15, u.Avail_DecPoint);
}

double TUnitManage::ConvertValue(const TSinglePop &from, const TSinglePop &to, double x)
{
    return fromBase(to, ToBaseValue(from, x));
}

double TUnitManage::ToDefault(const TSinglePara *para, int itemIndex, int defaultIndex, double value)
{
    // Equal or invalid indexes hand the value back unconverted, so callers need not check for a
    // button without a parameter.
    if (!para || itemIndex == defaultIndex || itemIndex < 0 || defaultIndex < 0 ||
        itemIndex >= int(para->Units.size()) || defaultIndex >= int(para->Units.size()))
        return value;
    const TSinglePop &u = para->Units[size_t(itemIndex)];
    const TSinglePop &d = para->Units[size_t(defaultIndex)];
    // The first unit is taken to be the base unit, so a default at index 0 needs only the first
    // half of the conversion.
    return defaultIndex == 0 ? ToBaseValue(u, value) : ConvertValue(u, d, value);
}

double TUnitManage::FromDefault(const TSinglePara *para, int itemIndex, int defaultIndex, double value)
{
    if (!para || itemIndex == defaultIndex || itemIndex < 0 || defaultIndex < 0 ||
        itemIndex >= int(para->Units.size()) || defaultIndex >= int(para->Units.size()))
        return value;
    const TSinglePop &u = para->Units[size_t(itemIndex)];
    const TSinglePop &d = para->Units[size_t(defaultIndex)];
    // The mirror case: showing the first unit stops at the base value. If the default unit has
    // MultiPlier 1000 and AddNum 0, a stored 2 is shown there as 2000.
    return itemIndex == 0 ? ToBaseValue(d, value) : ConvertValue(d, u, value);
}

const TSinglePop *TUnitManage::ShownUnit(const TSpeedButtonEx *b)
{
    // Callers rely on null here for an unbound button or an index outside the parameter's units.
    if (!b || !b->Para || b->ItemIndex < 0 || b->ItemIndex >= int(b->Para->Units.size()))
        return nullptr;
    return &b->Para->Units[size_t(b->ItemIndex)];
}

QString TUnitManage::UnitName(const TSinglePop &u, const TXMLLan *lan) const
{
    QString t;
    if (lan && u.Category && u.SubUnit)
        t = lan->GetCatalogText(QStringLiteral("UnitCategory"),
                                QString::number(u.Category->UnitCategoryId) +
                                    QString::number(u.SubUnit->SubUnitCategoryId),
                                QStringLiteral("UnitName"));
    if (t.isEmpty() && u.SubUnit)
        t = u.SubUnit->UnitName;
    return t;
}

void TUnitManage::fillChoices(TSpeedButtonEx *b) const
{
    auto *combo = qobject_cast<QComboBox *>(b->InputControl.data());
    const TSinglePop *u = ShownUnit(b);
    if (!combo || !u)
        return;
    // Clearing and refilling would otherwise emit change signals, and handlers would take them for
    // user input. The text is put back because clear() empties the edit field as well.
    const QSignalBlocker block(combo);
    const QString text = combo->currentText();
    combo->clear();
    for (double v : u->NumPopData)
        combo->addItem(FloatToStr(v));
    combo->setEditText(text);
}

void TUnitManage::resetButton(TSpeedButtonEx *b, const TXMLLan *lan) const
{
    const TSinglePop *u = ShownUnit(b);
    b->setText(u ? UnitName(*u, lan) : QString());
    if (!u)
        return;
    if (auto *combo = qobject_cast<QComboBox *>(b->InputControl.data())) {
        fillChoices(b);
        // The first preset becomes the starting value; without presets the field keeps its text.
        if (combo->count() > 0) {
            const QSignalBlocker block(combo);
            combo->setCurrentIndex(0);
            combo->setEditText(combo->itemText(0));
        }
        // Takes CurNum from the text now in the field. Warnings are off, since the user has typed
        // nothing here.
        ReadInputValue(b, false);
    } else if (b->ResultControl && !u->NumPopData.empty()) {
        b->CurNum = ToDefault(b->Para, b->ItemIndex, b->DefaultItemIndex, u->NumPopData.front());
        SetControlText(b->ResultControl, FloatToStrF(u->NumPopData.front(), ffGeneral, 4, 0));
    }
}

void TUnitManage::bind(int seriesId, int paraId, int itemId, TSpeedButtonEx *b, const TXMLLan *lan)
{
    b->Para = FindPara(seriesId, paraId);
    b->setToolTip(QString());
    int schemeCat = 0, schemeSub = 0;
    const bool scheme = DefaultSchemeID != 0;
    if (scheme)
        FindSchemeUnit(DefaultSchemeID, seriesId, itemId, schemeCat, schemeSub);
    if (b->Para) {
        for (int i = 0; i < int(b->Para->Units.size()); ++i) {
            const TSinglePop &u = b->Para->Units[size_t(i)];
            // Unit ids repeat between categories, so the category has to match too before the
            // scheme's unit is chosen.
            if (scheme && b->Para->Category && b->Para->Category->UnitCategoryId == schemeCat && u.SubUnit &&
                u.SubUnit->SubUnitCategoryId == schemeSub)
                b->ItemIndex = i;
            if (u.IsDefaultUnit == 1) {
                b->DefaultItemIndex = i;
                // Without a scheme the button starts in the default unit. With one,
                // DefaultItemIndex is still recorded, because CurNum is kept in that unit.
                if (!scheme)
                    b->ItemIndex = i;
            }
        }
        // If the scheme names no matching unit, ItemIndex keeps its earlier value, which may lie
        // beyond the units of this parameter.
        if (b->ItemIndex >= int(b->Para->Units.size()))
            b->ItemIndex = b->DefaultItemIndex;
    }
    resetButton(b, lan);
}

void TUnitManage::BindInputButton(int seriesId, int paraId, TSpeedButtonEx *b, QComboBox *input,
                                  const TXMLLan *lan)
{
    b->InputControl = input;
    b->ResultControl = nullptr;
    // The scheme item of an input is its parameter id divided by ten, so 120 looks up item 12;
    // outputs use the id itself. The controls are set first because bind fills them at once.
    bind(seriesId, paraId, paraId / 10, b, lan);
}

void TUnitManage::BindOutputButton(int seriesId, int paraId, const TXMLLan *lan, TSpeedButtonEx *b,
                                   QLineEdit *result)
{
    b->InputControl = nullptr;
    b->ResultControl = result;
    bind(seriesId, paraId, paraId, b, lan);
}

void TUnitManage::ShowUnit(TSpeedButtonEx *b, int itemIndex, const TXMLLan *lan) const
{
    if (!b->Para || itemIndex < 0 || itemIndex >= int(b->Para->Units.size()))
        return;
    b->ItemIndex = itemIndex;
    const TSinglePop &u = b->Para->Units[size_t(itemIndex)];
    b->setText(UnitName(u, lan));
    // Converts from CurNum and not from the text on screen, so the rounding of one display is not
    // carried into the next unit.
    const double shown = FromDefault(b->Para, b->ItemIndex, b->DefaultItemIndex, b->CurNum);
    // The default unit shows four significant digits, other units their own number of decimals.
    const QString text = b->ItemIndex == b->DefaultItemIndex ? FloatToStrF(shown, ffGeneral, 4, 0)
                                                             : FloatToStrF(shown, ffFixed, 15, u.Avail_DecPoint);
    if (b->InputControl) {
        fillChoices(b);
        SetControlText(b->InputControl, text);
    }
    // An empty result stays empty, so changing the unit before a calculation shows no number.
    if (b->ResultControl && !ControlText(b->ResultControl).isEmpty())
        SetControlText(b->ResultControl, text);
}

void TUnitManage::NextUnit(TSpeedButtonEx *b, const TXMLLan *lan) const
{
    if (!UnitFreedom || !b || !b->Para || b->Para->Units.empty())
        return;
    const int n = int(b->Para->Units.size());
    // Wraps round: with three units, index 2 is followed by 0.
    ShowUnit(b, b->ItemIndex + 1 >= n ? 0 : b->ItemIndex + 1, lan);
}

void TUnitManage::ShowOutputValue(TSpeedButtonEx *b, double value) const
{
    // The value must already be in the default unit. Unlike ShowUnit, this also fills a result
    // field that was empty.
    b->CurNum = value;
    const TSinglePop *u = ShownUnit(b);
    const double shown = FromDefault(b->Para, b->ItemIndex, b->DefaultItemIndex, value);
    const QString text = u ? FloatToStrF(shown, ffFixed, 15, u->Avail_DecPoint) : FloatToStr(value);
    if (b->InputControl)
        SetControlText(b->InputControl, text);
    if (b->ResultControl)
        SetControlText(b->ResultControl, text);
}

void TUnitManage::ReadInputValue(TSpeedButtonEx *b, bool warn) const
{
    if (!b || !b->InputControl)
        return;
    const QString text = ControlText(b->InputControl).trimmed();
    double x = 0;
    // An empty field or a lone minus sign, as left in the middle of typing, counts as 0 without a
    // message. Other text that is no number also gives 0, with a message only when warn is set.
    if (!text.isEmpty() && text != QLatin1String("-") && !TryStrToFloatTyped(text, x)) {
        x = 0;
        if (warn)
            LocalizedMessageDlg(text + MessageText(QStringLiteral("MSGConvertError")),
                                MessageText(QStringLiteral("MSG001")), mtWarning, mbOKOnly, ButtonCaptions);
    }
    b->CurNum = ToDefault(b->Para, b->ItemIndex, b->DefaultItemIndex, x);
}

bool TUnitManage::CheckInputRange(const QString &caption, TSpeedButtonEx *b, const TXMLLan *lan) const
{
    if (!b || !b->InputControl)
        return true;
    const QString text = ControlText(b->InputControl).trimmed();
    double v = 0;
    if (!text.isEmpty() && text != QLatin1String("-") && !TryStrToFloatTyped(text, v)) {
        v = 0;
        LocalizedMessageDlg(text + msg(lan, "MSGConvertError"), msg(lan, "MSG001"), mtWarning, mbOKOnly,
                            ButtonCaptions);
    }
    const TSinglePop *u = ShownUnit(b);
    if (!u)
        return true;
    // The value is rounded to the decimals shown before it is compared, so the check applies to
    // what the user will see. With two decimals and an inclusive maximum of 10, an entry of 10.004
    // becomes 10.00 and passes.
    const QString formatted = FloatToStrF(v, ffFixed, 8, u->Avail_DecPoint);
    TryStrToFloat(formatted, v);
    // Both limits are inclusive unless the parameter's own entry says otherwise; a code outside 0
    // to 3 accepts every value.
    int confine = 3;
    for (const auto &p : m_paras)
        if (&p->Para == b->Para && b->ItemIndex < int(p->Confine.size()))
            confine = p->Confine[size_t(b->ItemIndex)];
    bool inside = true;
    switch (confine) {
    case 0: inside = u->InputMin < v && v < u->InputMax; break;
    case 1: inside = u->InputMin <= v && v < u->InputMax; break;
    case 2: inside = u->InputMin < v && v <= u->InputMax; break;
    case 3: inside = u->InputMin <= v && v <= u->InputMax; break;
    default: break;
    }
    if (inside) {
        SetControlText(b->InputControl, formatted);
        // CurNum is written only for an accepted value. On refusal this method leaves it alone,
        // and the focus returns to the field.
        b->CurNum = ToDefault(b->Para, b->ItemIndex, b->DefaultItemIndex, v);
        return true;
    }
    // The message counts its kinds from 1, so confine 2 becomes kind 3: "<" at the minimum and
    // "<=" at the maximum, as in the test above.
    ShowRangeMessage(caption, b->text(), lan, confine + 1, FloatToStr(u->InputMin), FloatToStr(u->InputMax));
    b->InputControl->setFocus(Qt::OtherFocusReason);
    return false;
}

void TUnitManage::ShowRangeMessage(const QString &caption, const QString &unitText, const TXMLLan *lan,
                                   int kind, const QString &minText, const QString &maxText)
{
    const char *first = (kind == 2 || kind == 4) ? "<=" : "<";
    const char *second = (kind == 3 || kind == 4) ? "<=" : "<";
    const QString text = msg(lan, "MSG0017") + minText + QLatin1String(first) + msg(lan, "MSG0015") +
                         QLatin1String(second) + maxText + unitText + msg(lan, "MSG0014");
    // All three captions are passed in the order yes, no, OK, although only the OK button is
    // requested.
    const QString captions =
        QStringList({msg(lan, "MSGYES"), msg(lan, "MSGNO"), msg(lan, "MSGOK")}).join(QChar(';'));
    LocalizedMessageDlg(text, caption, mtWarning, mbOKOnly, captions);
}

/*
 * Loads unit categories and parameters through a query function, converts values between a shown
 * unit and the base unit, and ties unit buttons to input and result boxes. Categories are read
 * before parameters, which keep pointers into them. Binding gives a button its Para and ItemIndex,
 * and CurrentUnit derives from these the unit used for reading, formatting and range checks. The
 * button's CurNum holds the value in the base unit, so a change of unit rewrites only the texts.
 * The chosen units are kept per form in Index.ini, and DesignNumberRules gives the boxes' limits
 * in base units.
 */
#include "UUnitManager.h"
#include "UAppPaths.h"
#include "UComponentUnit.h"
#include "UDesignFile.h"
#include "UIniFile.h"
#include "UMessageText.h"
#include "UNumberText.h"
#include "UQuantityBinder.h"
#include "UXMLLan.h"

#include <QComboBox>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QSignalBlocker>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// The LanId both Reload and ReloadParaInfo pass to the ParaInfo queries. Translated unit captions
// come from TXMLLan instead.
constexpr int ParameterLanId = 1033;

// Needs both category id 6 and the exact, case-sensitive name "F" or "degF". A match makes the
// conversions use the fixed Fahrenheit formula in place of the table's MultiPlier and AddNum.
bool isFahrenheit(const TSinglePop &pop)
{
    return pop.Category && pop.Category->UnitCategoryId == 6 && pop.SubUnit &&
           (pop.SubUnit->UnitName == QLatin1String("F") ||
            pop.SubUnit->UnitName == QLatin1String("degF"));
}

// The dynamic property by which a bound control keeps its unit button.
constexpr const char *kUnitButtonLink = "crvUnitButton";

// ExeDir() has to end with a separator, since none is added here.
QString indexIniName() { return ExeDir() + QStringLiteral("Index.ini"); }

QString choiceKey(const QString &buttonName)
{
    return buttonName + QStringLiteral(".DefaultItemIndex");
}

// Units a button can be set to: the parameter's, or a bare category's.
int unitCount(const TSpeedButtonEx *button)
{
    if (!button->Para)
        return 0;
    // A button from BindCategoryButton has a parameter without Units, so its index counts within
    // the category's SubUnits.
    if (!button->Para->Units.empty())
        return int(button->Para->Units.size());
    return button->Para->Category ? int(button->Para->Category->SubUnits.size()) : 0;
}

// Buttons without an object name are left out because the name forms their key in Index.ini.
QList<TSpeedButtonEx *> unitButtons(QWidget *form)
{
    QList<TSpeedButtonEx *> out;
    for (QWidget *w : FormComponents(form))
        if (auto *b = qobject_cast<TSpeedButtonEx *>(w); b && !b->objectName().isEmpty())
            out.append(b);
    return out;
}

QString messageText(const TXMLLan *xml, const QString &key)
{
    return xml ? xml->GetMessageText(key) : MessageText(key);
}

// Turns a Qt key press into the one character that NumericKeyPress judges and swallows the event
// when that is refused. It keeps a plain pointer to the manager, which therefore has to outlive
// the filtered box. The object name is what InstallNumericKeyPress searches for to avoid a second
// filter.
class TNumericKeyFilter : public QObject
{
public:
    TNumericKeyFilter(const TUnitManager *manager, QObject *parent)
        : QObject(parent), m_manager(manager)
    {
        setObjectName(QStringLiteral("crvNumericKeyFilter"));
    }

protected:
    bool eventFilter(QObject *watched, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        auto *k = static_cast<QKeyEvent *>(e);
        // The editing shortcuts keep working: select all, copy, cut, paste,
        // undo and redo; what a paste brings in is checked when the box is left.
        for (QKeySequence::StandardKey s : {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut,
                                            QKeySequence::Paste, QKeySequence::Undo, QKeySequence::Redo})
            if (k->matches(s))
                return false;
        QChar key;
        switch (k->key()) {
        case Qt::Key_Backspace: key = QChar('\b'); break;
        case Qt::Key_Return:
        case Qt::Key_Enter: key = QChar('\r'); break;
        case Qt::Key_Escape: key = QChar(0x1b); break;
        case Qt::Key_Delete: return false;   // an editing key, not a character
        case Qt::Key_Tab:
        case Qt::Key_Backtab: return false;  // moves the focus to the next control
        default:
            if (k->modifiers() & (Qt::ControlModifier | Qt::MetaModifier)) {
                if (k->text().isEmpty() || !k->text().at(0).isPrint())
                    return false;            // moving keys (word left, end...)
                // NumericKeyPress has no case for 0x7f, so this value gets the shortcut swallowed.
                key = QChar(0x7f);           // any other shortcut is no character
            } else if (k->text().isEmpty()) {
                return false;                // moving keys produce no character
            } else {
                key = k->text().at(0);
            }
        }
        // The meaning turns round here: NumericKeyPress answers true for a key that may pass,
        // while true from an event filter stops the event.
        return !m_manager->NumericKeyPress(watched, key);
    }

private:
    const TUnitManager *m_manager;
};

} // namespace

// ---------------------------------------------------------------------------
// Loading
// ---------------------------------------------------------------------------

TUnitManager::TUnitManager(int LanguageId, const QSqlDatabase &Db)
    : TUnitManager(LanguageId, TUnitQuery([Db](const QString &sql, QList<QSqlRecord> &rows,
                                               QString &error) {
          // The lambda holds a copy of Db. Copies of a QSqlDatabase share one connection, which
          // has to stay usable for later reloads.
          QSqlQuery q(Db);
          q.setForwardOnly(true);
          if (!q.exec(sql)) {
              error = q.lastError().text();
              return false;
          }
          while (q.next())
              rows.append(q.record());
          return true;
      }))
{
}

TUnitManager::TUnitManager(int LanguageId, TUnitQuery Query) : m_query(std::move(Query))
{
    // The parameters are read for one language id whatever the user's is.
    Q_UNUSED(LanguageId);
    // A constructor cannot return the result, so a failed load shows only in m_loaded and
    // m_lastError, with both tables empty.
    Reload();
}

TUnitManager::~TUnitManager() = default;

// Clears rows before the query, so the caller never sees those of an earlier one. An unset query
// function fails like a refused statement, and the SQL text stands in when no error text came
// back.
bool TUnitManager::run(const QString &sql, QList<QSqlRecord> &rows)
{
    QString error;
    rows.clear();
    if (m_query && m_query(sql, rows, error))
        return true;
    m_lastError = QStringLiteral("Unit tables cannot be read: %1").arg(error.isEmpty() ? sql : error);
    return false;
}

// All or nothing: if either step fails, both tables are emptied again. The old parameter objects
// are destroyed here, so buttons bound to them have to be bound again before use.
bool TUnitManager::Reload()
{
    m_paras.clear();
    m_categories.clear();
    m_lastError.clear();
    m_loaded = LoadUnitCategories() && LoadParaInfo(ParameterLanId);
    if (!m_loaded) {
        m_paras.clear();
        m_categories.clear();
    }
    return m_loaded;
}

// Drops the parameters as well, because their Category and SubUnit pointers lead into the list
// rebuilt here.
bool TUnitManager::LoadUnitCategories()
{
    m_paras.clear();
    m_categories.clear();
    QList<QSqlRecord> rows;
    if (!run(QStringLiteral("select UnitCategoryId,SubUnitCategoryId,UnitName,MultiPlier,AddNum "
                            "from UnitCategory order by UnitCategoryId,SubUnitCategoryId"),
             rows))
        return false;
    for (const QSqlRecord &r : rows) {
        const int id = r.value(QStringLiteral("UnitCategoryId")).toInt();
        // Relies on the query's order: a new category starts when the id differs from the previous
        // row's. Rows with ids 6, 6, 7 give two categories, the first with two units.
        if (m_categories.empty() || m_categories.back().UnitCategoryId != id) {
            TSingleUnit unit;
            unit.UnitCategoryId = id;
            m_categories.push_back(unit);
        }
        TSingleSubUnit sub;
        sub.SubUnitCategoryId = r.value(QStringLiteral("SubUnitCategoryId")).toInt();
        sub.UnitName = r.value(QStringLiteral("UnitName")).toString();
        sub.MultiPlier = r.value(QStringLiteral("MultiPlier")).toDouble();
        sub.AddNum = r.value(QStringLiteral("AddNum")).toDouble();
        TSingleUnit &cat = m_categories.back();
        cat.SubUnits.push_back(sub);
        cat.SubUnitCount = int(cat.SubUnits.size());
    }
    return true;
}

// Reads the parameters in two passes: ParaType 0 joined with its choice values, one row per value,
// then ParaType 1 without values. Two units with three values each arrive as six rows and become
// one parameter with two units of three values. The join leaves out a ParaType 0 unit that has no
// CommonValue row.
bool TUnitManager::LoadParaInfo(int LanId)
{
    const QString lan = QString::number(LanId);
    const QString withValues =
        QStringLiteral("select A.ParaId,A.UnitCategoryID,A.SubUnitCategoryID,A.IsDefaultUnit,"
                       "A.Avail_DecPoint,A.InputMin,A.InputMax,A.LanId,A.DefNum,B.NumPopData "
                       "from ParaInfo as A,CommonValue as B where ParaType=0 and "
                       "A.ParaId=B.ParaId and A.UnitCategoryID=B.UnitCategoryID and "
                       "A.SubUnitCategoryID=B.SubUnitCategoryID and A.LanId=B.LanId and A.LanId=") +
        lan + QStringLiteral(" order by A.ParaId,A.UnitCategoryID,A.SubUnitCategoryID,B.NumPopData");
    const QString withoutValues =
        QStringLiteral("select ParaId,UnitCategoryID,SubUnitCategoryID,IsDefaultUnit,"
                       "Avail_DecPoint,InputMin,InputMax,LanId,DefNum from ParaInfo "
                       "where ParaType=1 and LanId=") +
        lan + QStringLiteral(" order by ParaId,UnitCategoryID,SubUnitCategoryID");

    for (int pass = 0; pass < 2; ++pass) {
        QList<QSqlRecord> rows;
        if (!run(pass == 0 ? withValues : withoutValues, rows))
            return false;
        TSinglePara *para = nullptr;
        std::vector<int> seenUnits;
        for (const QSqlRecord &r : rows) {
            const int paraId = r.value(QStringLiteral("ParaId")).toInt();
            const int categoryId = r.value(QStringLiteral("UnitCategoryID")).toInt();
            const int unitId = r.value(QStringLiteral("SubUnitCategoryID")).toInt();
            if (!para || para->ParaId != paraId) {
                auto p = std::make_unique<TSinglePara>();
                p->ParaId = paraId;
                p->LanId = r.value(QStringLiteral("LanId")).toInt();
                p->Category = FindCategory(categoryId);
                // Taken before the move empties p. The parameter itself stays where it is on the
                // heap, so the pointer holds while m_paras grows.
                para = p.get();
                m_paras.push_back(std::move(p));
                seenUnits.clear();
            }
            // Only the first row of a unit creates its entry; later rows just add values. The sort
            // order keeps a unit's rows together, which is why Units.back() below is the unit of
            // the current row.
            if (std::find(seenUnits.begin(), seenUnits.end(), unitId) == seenUnits.end()) {
                seenUnits.push_back(unitId);
                TSinglePop pop;
                pop.IsDefaultUnit = r.value(QStringLiteral("IsDefaultUnit")).toInt();
                pop.Avail_DecPoint = r.value(QStringLiteral("Avail_DecPoint")).toInt();
                pop.InputMin = r.value(QStringLiteral("InputMin")).toDouble();
                pop.InputMax = r.value(QStringLiteral("InputMax")).toDouble();
                pop.DefNum = r.value(QStringLiteral("DefNum")).toDouble();
                // Null when the category table lacks the unit; the conversions then take the value
                // as already being in the base unit.
                pop.SubUnit = FindUnit(categoryId, unitId);
                pop.Category = para->Category;
                para->Units.push_back(pop);
            }
            if (pass == 0) {
                TSinglePop &last = para->Units.back();
                last.NumPopData.push_back(r.value(QStringLiteral("NumPopData")).toDouble());
                last.NumPopCount = int(last.NumPopData.size());
            }
        }
    }
    return true;
}

// Keeps the categories, so pointers to them stay good, but destroys the parameters, so buttons
// need a new binding. A failed query shows in the result and in m_lastError; m_loaded keeps the
// state of the last Reload.
bool TUnitManager::ReloadParaInfo()
{
    m_paras.clear();
    return LoadParaInfo(ParameterLanId);
}

const TSingleUnit *TUnitManager::FindCategory(int CategoryId) const
{
    for (const TSingleUnit &u : m_categories)
        if (u.UnitCategoryId == CategoryId)
            return &u;
    return nullptr;
}

const TSingleSubUnit *TUnitManager::FindUnit(int CategoryId, int UnitId) const
{
    if (const TSingleUnit *cat = FindCategory(CategoryId))
        for (const TSingleSubUnit &s : cat->SubUnits)
            if (s.SubUnitCategoryId == UnitId)
                return &s;
    return nullptr;
}

TSinglePara *TUnitManager::FindPara(int ParaId) const
{
    for (const auto &p : m_paras)
        if (p->ParaId == ParaId)
            return p.get();
    return nullptr;
}

// ---------------------------------------------------------------------------
// Conversions
// ---------------------------------------------------------------------------

double TUnitManager::ToBaseValue(const TSinglePop &Pop, double Value)
{
    // Base = value * MultiPlier - AddNum. With MultiPlier 1 and AddNum 273.15 a value of 300
    // becomes 26.85; 212 in Fahrenheit becomes 180 * 5 / 9 = 100.
    if (isFahrenheit(Pop))
        return (Value - 32) * 5 / 9;
    if (!Pop.SubUnit)
        return Value;
    return Value * Pop.SubUnit->MultiPlier - Pop.SubUnit->AddNum;
}

// The inverse of ToBaseValue: 26.85 goes back to 300 and a base of 100 to 212 in Fahrenheit. A
// MultiPlier of 0 cannot be divided by, so the base value is returned unchanged.
double TUnitManager::FromBaseValue(const TSinglePop &Pop, double Base) const
{
    if (isFahrenheit(Pop))
        return Base * 1.8 + 32;
    if (!Pop.SubUnit || Pop.SubUnit->MultiPlier == 0)
        return Base;
    return (Base + Pop.SubUnit->AddNum) / Pop.SubUnit->MultiPlier;
}

QString TUnitManager::FormatValue(const TSinglePop &Pop, double Base) const
{
    return FloatToStrF(FromBaseValue(Pop, Base), ffFixed, 8, Pop.Avail_DecPoint);
}

QStringList TUnitManager::ValueTexts(const TSpeedButtonEx *Button) const
{
    QStringList texts;
    if (!Button || !Button->Para)
        return texts;
    // Limits and default are stored in the unit they belong to, so they are formatted without
    // conversion, unlike the base value FormatValue takes. Two units give six texts.
    for (const TSinglePop &pop : Button->Para->Units)
        for (double v : {pop.InputMin, pop.InputMax, pop.DefNum})
            texts << FloatToStrF(v, ffFixed, 8, pop.Avail_DecPoint);
    return texts;
}

// From and To are positions in the category's SubUnits, not unit ids. The value goes through the
// base unit: 2 with a MultiPlier of 1000 becomes 2000, and 200 in a unit with MultiPlier 10, when
// both AddNum are 0. An unknown category, a position out of range or a zero target MultiPlier
// gives 0, which the caller cannot tell from a converted 0.
double TUnitManager::ConvertUnitValue(int CategoryId, int From, double Value, int To) const
{
    const TSingleUnit *cat = FindCategory(CategoryId);
    if (!cat)
        return 0;
    const int n = int(cat->SubUnits.size());
    if (From < 0 || From >= n || To < 0 || To >= n)
        return 0;
    const TSingleSubUnit &f = cat->SubUnits[size_t(From)];
    const TSingleSubUnit &t = cat->SubUnits[size_t(To)];
    if (t.MultiPlier == 0)
        return 0;
    return ((Value * f.MultiPlier - f.AddNum) + t.AddNum) / t.MultiPlier;
}

// ---------------------------------------------------------------------------
// Binding
// ---------------------------------------------------------------------------

void TUnitManager::bind(TSinglePara *para, TSpeedButtonEx *button, int unitIndex,
                        QWidget *control, bool input, bool linkAlways, int place) const
{
    // Goes before the assignment of Para: BindCategoryButton leaves the button's parameter
    // entirely to SetOwnedPara, so calling it afterwards could undo the new one.
    button->SetOwnedPara(nullptr);
    button->Para = para;
    if (input)
        button->InputControl = control;
    else
        button->ResultControl = control;
    // A negative index means that the wanted unit was not found. ItemIndex then keeps its value,
    // and the control's tag is set only if linkAlways asks for it.
    if (unitIndex >= 0)
        button->ItemIndex = unitIndex;
    // The control finds its button by the button's place among the form's
    // components.
    if (unitIndex >= 0 || linkAlways)
        SetTag(control, place >= 0 ? place : ComponentIndex(button->window(), button));
    // The place above goes stale when a screen moves the control or the
    // button into another form; the control also keeps its button itself.
    if (control)
        control->setProperty(kUnitButtonLink, QVariant::fromValue(QPointer<QObject>(button)));
}

namespace {

// Answers the first unit whose IsDefaultUnit is exactly 1, or -1 when there is none or no
// parameter.
int defaultUnitIndex(const TSinglePara *para)
{
    if (para)
        for (size_t i = 0; i < para->Units.size(); ++i)
            if (para->Units[i].IsDefaultUnit == 1)
                return int(i);
    return -1;
}

} // namespace

// Sets no caption, unlike the output variants; ShowUnitCaption or ResetButton does that later. An
// unknown ParaId leaves the button without a parameter, and CheckInputRange then refuses the box's
// value.
void TUnitManager::BindInputButton(int ParaId, QWidget *Input, TSpeedButtonEx *Button)
{
    if (!Button)
        return;
    TSinglePara *para = FindPara(ParaId);
    bind(para, Button, defaultUnitIndex(para), Input, true, true);
}

void TUnitManager::BindOutputButton(int ParaId, QWidget *Result, const TXMLLan *XMLLan,
                                    TSpeedButtonEx *Button, int Place)
{
    if (!Button)
        return;
    TSinglePara *para = FindPara(ParaId);
    const int index = defaultUnitIndex(para);
    // A Place of 0 or more goes into the tag as it is; with a negative one bind looks up the
    // button's place itself.
    bind(para, Button, index, Result, false, true, Place);
    if (index >= 0)
        Button->setText(UnitCaption(para->Units[size_t(index)], XMLLan));
    NoteUnitTexts(Button, XMLLan);
}

namespace {

// Turns a pair of ids into the position that ItemIndex needs. Units whose category or unit was not
// found at loading never match.
int unitIndexOf(const TSinglePara *para, int categoryId, int unitId)
{
    if (!para)
        return -1;
    for (size_t i = 0; i < para->Units.size(); ++i) {
        const TSinglePop &pop = para->Units[i];
        if (pop.Category && pop.Category->UnitCategoryId == categoryId && pop.SubUnit &&
            pop.SubUnit->SubUnitCategoryId == unitId)
            return int(i);
    }
    return -1;
}

} // namespace

// Chooses the unit by its ids rather than the parameter's default. If the parameter lacks that
// unit, it is still attached, but the control finds its button only through the property set in
// bind, not by a new tag.
void TUnitManager::BindInputButtonTo(int ParaId, int CategoryId, TSpeedButtonEx *Button,
                                     QWidget *Input, int UnitId)
{
    if (!Button)
        return;
    TSinglePara *para = FindPara(ParaId);
    bind(para, Button, unitIndexOf(para, CategoryId, UnitId), Input, true, false);
}

void TUnitManager::BindOutputButtonTo(int ParaId, int CategoryId, const TXMLLan *XMLLan,
                                      TSpeedButtonEx *Button, QWidget *Result, int UnitId)
{
    if (!Button)
        return;
    TSinglePara *para = FindPara(ParaId);
    const int index = unitIndexOf(para, CategoryId, UnitId);
    bind(para, Button, index, Result, false, false);
    if (index >= 0)
        Button->setText(UnitCaption(para->Units[size_t(index)], XMLLan));
    NoteUnitTexts(Button, XMLLan);
}

// Gives the button a parameter of its own that holds just a category and no Units. CurrentUnit
// therefore answers null for it, and ItemIndex is a position in the category's SubUnits. The tag
// carries the category id here, not a place among the form's components.
void TUnitManager::BindCategoryButton(TSpeedButtonEx *Button, int CategoryId)
{
    if (!Button)
        return;
    auto para = std::make_shared<TSinglePara>();
    para->Category = FindCategory(CategoryId);
    Button->SetOwnedPara(para);
    Button->ItemIndex = 0;
    SetTag(Button, CategoryId);
    if (para->Category && !para->Category->SubUnits.empty())
        Button->setText(para->Category->SubUnits.front().UnitName);
    NoteUnitTexts(Button, nullptr);
}

// ---------------------------------------------------------------------------
// The unit button at work
// ---------------------------------------------------------------------------

const TSinglePop *TUnitManager::CurrentUnit(const TSpeedButtonEx *Button) const
{
    // Null covers an unbound button, an index out of range and a category button with empty Units.
    // Callers have to treat it as "no unit" before converting anything.
    if (!Button || !Button->Para || Button->ItemIndex < 0 ||
        Button->ItemIndex >= int(Button->Para->Units.size()))
        return nullptr;
    return &Button->Para->Units[size_t(Button->ItemIndex)];
}

// The catalogue key is the two ids written one after the other: category 6 and unit 2 look up
// "62". Without a translation the name from the unit table is used.
QString TUnitManager::UnitCaption(const TSinglePop &Pop, const TXMLLan *XMLLan) const
{
    QString text;
    if (XMLLan && Pop.Category && Pop.SubUnit)
        text = XMLLan->GetCatalogText(QStringLiteral("UnitCategory"),
                                      QString::number(Pop.Category->UnitCategoryId) +
                                          QString::number(Pop.SubUnit->SubUnitCategoryId),
                                      QStringLiteral("UnitName"));
    if (text.isEmpty() && Pop.SubUnit)
        text = Pop.SubUnit->UnitName;
    return text;
}

// Hands the button the caption of each unit it can switch to, so that its width can suit them all
// and not just the current one. It has to run again when the language or the parameter changes.
void TUnitManager::NoteUnitTexts(TSpeedButtonEx *Button, const TXMLLan *XMLLan) const
{
    if (!Button || !Button->Para)
        return;
    QStringList texts;
    for (const TSinglePop &pop : Button->Para->Units)
        texts << UnitCaption(pop, XMLLan);
    if (texts.isEmpty() && Button->Para->Category)
        for (const TSingleSubUnit &sub : Button->Para->Category->SubUnits)
            texts << sub.UnitName;
    Button->SetUnitTexts(texts);
    Button->WidenToUnits();
}

void TUnitManager::ShowUnitCaption(TSpeedButtonEx *Button, const TXMLLan *XMLLan) const
{
    if (const TSinglePop *pop = CurrentUnit(Button))
        Button->setText(UnitCaption(*pop, XMLLan));
    NoteUnitTexts(Button, XMLLan);
}

void TUnitManager::ResetButton(TSpeedButtonEx *Button, const TXMLLan *XMLLan) const
{
    const TSinglePop *pop = CurrentUnit(Button);
    if (!pop)
        return;
    Button->setText(UnitCaption(*pop, XMLLan));
    NoteUnitTexts(Button, XMLLan);
    if (Button->InputControl) {
        FillChoices(Button);
        // DefNum is given in the current unit: CurNum takes it converted to the base unit, while
        // the box shows it as stored.
        Button->CurNum = ToBaseValue(*pop, pop->DefNum);
        SetControlText(Button->InputControl, FloatToStr(pop->DefNum));
        // Forgets the value from before any typing; otherwise a text refused later would bring
        // that back instead of the default.
        TQuantityBinder::EndEdit(Button->InputControl);
    }
    if (Button->ResultControl) {
        Button->CurNum = 0;
        SetControlText(Button->ResultControl, QStringLiteral("0"));
    }
}

void TUnitManager::FillChoices(TSpeedButtonEx *Button) const
{
    const TSinglePop *pop = CurrentUnit(Button);
    auto *combo = Button ? qobject_cast<QComboBox *>(Button->InputControl.data()) : nullptr;
    if (!pop || !combo)
        return;
    // Clearing and refilling a combo box changes its index and text. With its signals on, change
    // handlers would take this for the user's input.
    const QSignalBlocker block(combo);
    const QString text = combo->currentText();
    combo->clear();
    for (double v : pop->NumPopData) {
        const QString t = FloatToStr(v);
        // Equal texts are listed once, so 2 and 2.0 in NumPopData give a single "2".
        if (combo->findText(t, Qt::MatchExactly) < 0)
            combo->addItem(t);
    }
    // Clearing the list keeps what the box shows.
    SetControlText(combo, text);
}

// Steps to the next unit and wraps round: with three units index 2 goes to 0, as does a negative
// index. CurNum is not touched, so repeated switching adds no rounding error; the boxes are just
// written anew from it.
void TUnitManager::NextUnit(TSpeedButtonEx *Button, const TXMLLan *XMLLan) const
{
    if (!Button || !Button->Para || Button->Para->Units.empty())
        return;
    const int n = int(Button->Para->Units.size());
    Button->ItemIndex = (Button->ItemIndex < 0 || Button->ItemIndex + 1 >= n) ? 0 : Button->ItemIndex + 1;
    const TSinglePop &pop = Button->Para->Units[size_t(Button->ItemIndex)];
    Button->setText(UnitCaption(pop, XMLLan));
    NoteUnitTexts(Button, XMLLan);
    if (Button->InputControl) {
        SetControlText(Button->InputControl, FormatValue(pop, Button->CurNum));
        FillChoices(Button);
    }
    if (Button->ResultControl)
        SetControlText(Button->ResultControl, FormatValue(pop, Button->CurNum));
}

TSpeedButtonEx *TUnitManager::UnitButtonOf(QWidget *Control, QWidget *Form) const
{
    if (!Control)
        return nullptr;
    const auto boundTo = [Control](const TSpeedButtonEx *b) {
        return b && (b->InputControl == Control || b->ResultControl == Control);
    };
    // The tag is only a hint: the button at that place counts only if it names this control as its
    // input or result.
    auto *tagged = qobject_cast<TSpeedButtonEx *>(ComponentAt(Form, GetTag(Control)));
    if (boundTo(tagged))
        return tagged;
    // Wherever the control and its button live now: a button bound to
    // another control since is not this control's.
    auto *linked =
        qobject_cast<TSpeedButtonEx *>(Control->property(kUnitButtonLink).value<QPointer<QObject>>().data());
    return boundTo(linked) ? linked : nullptr;
}

bool TUnitManager::ReadInputValue(QWidget *Control, QWidget *Form) const
{
    if (!Control)
        return false;
    // UnitButtonOf may answer null; ReadText then finds no unit and answers false without touching
    // a value.
    return TQuantityBinder(this).ReadText(Control, UnitButtonOf(Control, Form));
}

// Decides without changing box or button; an empty string means accepted. Text that cannot be read
// is reported before a missing unit. The limits are in the shown unit and inclusive: with 1 to 10,
// 10 passes and 10.5 gives the message followed by "(1-10)".
QString TUnitManager::InputRefusal(QComboBox *Combo, QWidget *Form, const TXMLLan *XMLLan) const
{
    if (!Combo)
        return QString();
    const QString text = Combo->currentText().trimmed();
    const TSinglePop *pop = CurrentUnit(UnitButtonOf(Combo, Form));
    // An empty box or a lone "-" reads 0, and the limits decide.
    double x = 0;
    const TTypedNumber reading =
        text.isEmpty() || text == QLatin1String("-") ? TTypedNumber::Number : ReadTypedNumber(text, x);
    if (reading == TTypedNumber::NotANumber)
        return text + messageText(XMLLan, QStringLiteral("MSGConvertError"));
    if (reading == TTypedNumber::Grouped)
        return text + messageText(XMLLan, QStringLiteral("MSGNumberGroups"));
    // Without its unit the value cannot be judged: never accepted.
    if (!pop || x < pop->InputMin || x > pop->InputMax)
        return messageText(XMLLan, QStringLiteral("MSG0017")) + QStringLiteral("(") +
               (pop ? FloatToStr(pop->InputMin) + QStringLiteral("-") + FloatToStr(pop->InputMax) : QString()) +
               QStringLiteral(")");
    return QString();
}

// Settles an edited box one way or the other. An accepted text is rewritten with the unit's
// decimals and read into CurNum; a refused one gives way to the earlier value, with a message and
// the focus back on the box. A null Combo counts as accepted.
bool TUnitManager::CheckInputRange(QComboBox *Combo, QWidget *Form, const TXMLLan *XMLLan) const
{
    if (!Combo)
        return true;
    TSpeedButtonEx *button = UnitButtonOf(Combo, Form);
    const TSinglePop *pop = CurrentUnit(button);
    if (!pop) {
        // Without its unit the value cannot be judged: never accepted.
        qWarning("CheckInputRange: %s has no unit button", qPrintable(Combo->objectName()));
        return false;
    }
    const QString refusal = InputRefusal(Combo, Form, XMLLan);
    if (refusal.isEmpty()) {
        double x = 0;
        ReadTypedNumber(Combo->currentText(), x);
        const QString shown = FloatToStrF(x, ffFixed, 8, pop->Avail_DecPoint);
        // The value used is the one the box shows, rounded to its decimals.
        // A number the rounding changed goes through the screen's change
        // handler too, so that what the screen keeps of the box (its case
        // record) is the shown value and not the longer typed one. A text
        // only written anew ("0.5" as "0.50") changes nothing in the case.
        double kept = x;
        // With two decimals 1.234 is shown as "1.23", so kept becomes 1.23, differs from x and the
        // text is set with signals. For 1.5 shown as "1.50" both stay equal.
        ReadTypedNumber(shown, kept);
        if (Combo->isEditable() && kept != x)
            Combo->setEditText(shown);
        else
            SetControlText(Combo, shown);
        // Comes before EndEdit: while the box has the focus, ReadText may note a new edit start,
        // and EndEdit has to clear that too.
        ReadInputValue(Combo, Form);
        TQuantityBinder::EndEdit(Combo);
        return true;
    }
    // The box shows what is calculated: its last accepted value, at once,
    // before the message says why the text was refused.
    double start = button->CurNum;
    // Overwrites start only if the user has typed since the last accepted value; otherwise CurNum
    // stands. It also forgets the noted value, so the next typing starts afresh.
    TQuantityBinder::TakeEditStart(Combo, start);
    button->CurNum = start;
    SetControlText(Combo, FormatValue(*pop, start));
    const QString captions = QStringList({messageText(XMLLan, QStringLiteral("MSGYES")),
                                          messageText(XMLLan, QStringLiteral("MSGNO")),
                                          messageText(XMLLan, QStringLiteral("MSGOK"))})
                                 .join(QChar(';'));
    LocalizedMessageDlg(refusal, messageText(XMLLan, QStringLiteral("MSG001")), mtWarning, mbOKOnly, captions);
    Combo->setFocus(Qt::OtherFocusReason);
    return false;
}

// Judges single characters, not the text: "1e-" or "--5" can be typed and is only judged when the
// box is read. A refused key is also set to 0 in the caller's variable.
bool TUnitManager::NumericKeyPress(QObject *Sender, QChar &Key) const
{
    Q_UNUSED(Sender);
    const char16_t c = Key.unicode();
    // Control characters of the editing shortcuts: select all, copy, paste, cut, undo.
    const bool editing = c == 0x01 || c == 0x03 || c == 0x16 || c == 0x18 || c == 0x1a;
    // Both separators pass: the reader takes the other one as decimal where
    // that is the only reading, and refuses the text where it is not; a
    // dropped comma would make "0,8" read 8.
    const bool pass = editing || c == u'\b' || c == u'\r' || c == 0x1b || c == u'-' || c == u'+' || c == u'.' ||
                      c == u',' || c == u'e' || c == u'E' || (c >= u'0' && c <= u'9') || Key == DecimalSeparator();
    if (!pass)
        Key = QChar(0);
    return pass;
}

void TUnitManager::InstallNumericKeyPress(QWidget *Input) const
{
    if (!Input || Input->findChild<QObject *>(QStringLiteral("crvNumericKeyFilter"),
                                              Qt::FindDirectChildrenOnly))
        return;
    // The box owns the filter, which goes away with it and, as a direct child, is found by the
    // check above on a second call.
    auto *filter = new TNumericKeyFilter(this, Input);
    Input->installEventFilter(filter);
    if (auto *combo = qobject_cast<QComboBox *>(Input); combo && combo->lineEdit())
        combo->lineEdit()->installEventFilter(filter);
}

// ---------------------------------------------------------------------------
// Unit choices per form
// ---------------------------------------------------------------------------

void TUnitManager::LoadUnitChoices(QWidget *Form) const
{
    if (!Form)
        return;
    const QString fileName = indexIniName();
    if (!QFileInfo::exists(fileName))
        SaveTextFileAtomic(fileName, QString());
    const TIniFile ini(fileName, false);
    const QString section = FormName(Form);
    // Buttons must be bound by now: without a parameter unitCount is 0 and the stored choice is
    // ignored. Only the index changes here, so captions have to be refreshed afterwards, for
    // instance by ShowUnitCaption.
    for (TSpeedButtonEx *b : unitButtons(Form)) {
        // The bound index serves as the default, so a button without an entry keeps its unit.
        const int v = ini.ReadInteger(section, choiceKey(b->objectName()), b->ItemIndex);
        // A stored unit that no longer exists leaves the bound one.
        if (v >= 0 && v < unitCount(b))
            b->ItemIndex = v;
        b->DefaultItemIndex = b->ItemIndex;
    }
}

// Writes the index of each named button in the form, even a negative one, which LoadUnitChoices
// then passes over. The result is that of UpdateFile.
bool TUnitManager::SaveUnitChoices(QWidget *Form) const
{
    if (!Form)
        return false;
    TIniFile ini(indexIniName(), false);
    const QString section = FormName(Form);
    for (TSpeedButtonEx *b : unitButtons(Form))
        ini.WriteInteger(section, choiceKey(b->objectName()), b->ItemIndex);
    return ini.UpdateFile();
}

// A missing entry counts as success and leaves the file alone. After removal the next
// LoadUnitChoices keeps the unit set by binding.
bool TUnitManager::ClearUnitChoice(const QString &Section, const QString &ButtonName) const
{
    TIniFile ini(indexIniName(), false);
    if (!ini.ValueExists(Section, choiceKey(ButtonName)))
        return true;
    ini.DeleteKey(Section, choiceKey(ButtonName));
    return ini.UpdateFile();
}

// ---------------------------------------------------------------------------
// Limits of the input boxes in design files
// ---------------------------------------------------------------------------

TDesignNumberRules DesignNumberRules(const QWidget *form)
{
    // Gathers what the form's bound input boxes accept, converted to base units. Buttons without a
    // name, an input box or Units are skipped, as are buttons that only show results.
    TDesignNumberRules rules;
    if (!form)
        return rules;
    for (const TSpeedButtonEx *b : form->findChildren<TSpeedButtonEx *>()) {
        if (!b->Para || b->Para->Units.empty() || !b->InputControl || b->objectName().isEmpty())
            continue;
        TDesignNumberRules::TRange r;
        TDesignNumberRules::TBox box;
        bool limited = false;
        for (const TSinglePop &pop : b->Para->Units) {
            // The conversion is linear, so its values at 0 and 1 describe it fully. For Fahrenheit
            // zero is about -17.78 and the factor about 0.5556, and 212 * 0.5556 - 17.78 gives
            // 100. Each unit is added, limited or not, so that positions in box.Units match
            // ItemIndex.
            const double zero = TUnitManager::ToBaseValue(pop, 0);
            box.Units.push_back({TUnitManager::ToBaseValue(pop, 1) - zero, zero, pop.Avail_DecPoint});
            // A reset box holds the default. An emptied box reads as 0, and
            // then its limits decide like for any number.
            r.Also.push_back(TUnitManager::ToBaseValue(pop, pop.DefNum));
            // Two zero limits stand for no limits: the unit adds its default above but does not
            // widen the range.
            if (pop.InputMin == 0 && pop.InputMax == 0)
                continue;
            const double lo = TUnitManager::ToBaseValue(pop, pop.InputMin);
            const double hi = TUnitManager::ToBaseValue(pop, pop.InputMax);
            // The range spans all limited units: 0 to 10 and -5 to 8 in base units give -5 to 10.
            // The first limited unit sets it without regard to r's initial values. Comparing lo
            // with hi covers a conversion that reverses their order.
            r.Min = limited ? std::min({r.Min, lo, hi}) : std::min(lo, hi);
            r.Max = limited ? std::max({r.Max, lo, hi}) : std::max(lo, hi);
            limited = true;
        }
        const QString name = b->objectName();
        if (limited)
            rules.Ranges.insert((name + QStringLiteral(".CurNum")).toCaseFolded(), r);
        // The text key is built from the input box's name, so an unnamed box gets a range at most
        // and no box entry.
        if (!b->InputControl->objectName().isEmpty()) {
            box.TextKey = b->InputControl->objectName() + QStringLiteral(".Text");
            box.NumKey = name + QStringLiteral(".CurNum");
            box.IndexKey = name + QStringLiteral(".ItemIndex");
            box.DefaultIndex = b->ItemIndex;
            rules.Boxes.push_back(std::move(box));
        }
    }
    return rules;
}

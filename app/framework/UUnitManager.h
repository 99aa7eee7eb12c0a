#pragma once
#include "UUnitRecords.h"

#include <QChar>
#include <QList>
#include <QSqlDatabase>
#include <QSqlRecord>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QComboBox;
class QObject;
class QWidget;
class TSpeedButtonEx;
class TXMLLan;
struct TDesignNumberRules;

// Unit tables, conversions and everything around a unit button.
//
// The tables UnitCategory, ParaInfo and CommonValue are read through a query
// function (or a database connection the caller owns). A failed query leaves
// the manager empty with IsLoaded() false and LastError() set.
//
// The records live as long as the manager and until Reload()/ReloadParaInfo(),
// which invalidate every binding: bind buttons again afterwards.
class TUnitManager
{
public:
    using TUnitQuery =
        std::function<bool(const QString &Sql, QList<QSqlRecord> &Rows, QString &Error)>;

    TUnitManager(int LanguageId, const QSqlDatabase &Db);
    TUnitManager(int LanguageId, TUnitQuery Query);
    ~TUnitManager();
    TUnitManager(const TUnitManager &) = delete;
    TUnitManager &operator=(const TUnitManager &) = delete;

    // The constructor's steps again: both arrays emptied and read anew.
    bool Reload();
    bool IsLoaded() const { return m_loaded; }
    QString LastError() const { return m_lastError; }

    // Replaces the categories (and drops the parameters, which point into them).
    bool LoadUnitCategories();
    // Appends the parameters of that language id.
    bool LoadParaInfo(int LanId);
    // Empties the parameters and reads them again (language id 1033).
    bool ReloadParaInfo();

    const std::vector<TSingleUnit> &Categories() const { return m_categories; }
    const TSingleUnit *FindCategory(int CategoryId) const;
    const TSingleSubUnit *FindUnit(int CategoryId, int UnitId) const;
    TSinglePara *FindPara(int ParaId) const;

    static double ToBaseValue(const TSinglePop &Pop, double Value);
    double FromBaseValue(const TSinglePop &Pop, double Base) const;
    // The base value in that unit, fixed-point with the unit's decimals.
    QString FormatValue(const TSinglePop &Pop, double Base) const;

    void BindInputButton(int ParaId, QWidget *Input, TSpeedButtonEx *Button);
    void BindInputButtonTo(int ParaId, int CategoryId, TSpeedButtonEx *Button, QWidget *Input,
                           int UnitId);
    // Place: the button's place among its form's components when the caller
    // knows it (ComponentIndex), which spares a walk over the whole form.
    void BindOutputButton(int ParaId, QWidget *Result, const TXMLLan *XMLLan,
                          TSpeedButtonEx *Button, int Place = -1);
    void BindOutputButtonTo(int ParaId, int CategoryId, const TXMLLan *XMLLan,
                            TSpeedButtonEx *Button, QWidget *Result, int UnitId);
    void BindCategoryButton(TSpeedButtonEx *Button, int CategoryId);

    // The button's shown unit, nullptr when it has none.
    const TSinglePop *CurrentUnit(const TSpeedButtonEx *Button) const;
    // The language's name of a unit (the table's name when the file lacks it).
    QString UnitCaption(const TSinglePop &Pop, const TXMLLan *XMLLan) const;

    void ShowUnitCaption(TSpeedButtonEx *Button, const TXMLLan *XMLLan) const;
    // Tells the button every unit name it can show and widens it to the
    // widest (the manager does so wherever it shows a unit).
    void NoteUnitTexts(TSpeedButtonEx *Button, const TXMLLan *XMLLan) const;
    // The texts a bound input or result can show at its widest: the least,
    // largest and default value of each of its units, with their decimals.
    QStringList ValueTexts(const TSpeedButtonEx *Button) const;
    void ResetButton(TSpeedButtonEx *Button, const TXMLLan *XMLLan) const;
    void FillChoices(TSpeedButtonEx *Button) const;
    void NextUnit(TSpeedButtonEx *Button, const TXMLLan *XMLLan) const;
    // The unit button bound to the control: the form's component at the
    // control's Tag, or, when the control or the button was moved since the
    // binding, the button the binding named. nullptr when none is bound.
    TSpeedButtonEx *UnitButtonOf(QWidget *Control, QWidget *Form) const;
    // The input's text into its button's CurNum; false (CurNum kept) when the
    // text is no number or the control has no button.
    bool ReadInputValue(QWidget *Control, QWidget *Form) const;
    // Why the box refuses its text (an empty text or a lone "-" reads 0):
    // the text and MSGConvertError for no number, the text and
    // MSGNumberGroups for digit groups that read two ways, MSG0017 with the
    // unit's limits for a number outside them (or a box without its unit).
    // Empty when the box takes the text.
    QString InputRefusal(QComboBox *Combo, QWidget *Form, const TXMLLan *XMLLan) const;
    // On leaving the input: formats an accepted value; otherwise puts the
    // box back to its last accepted value, shows InputRefusal's message,
    // puts the focus back and answers false. A combo without a unit button
    // is never accepted.
    bool CheckInputRange(QComboBox *Combo, QWidget *Form, const TXMLLan *XMLLan) const;
    // Lets digits, the signs, both separators, the exponent "e", Backspace,
    // Enter, Escape and the editing shortcuts' control characters through;
    // any other key becomes the null character (false).
    bool NumericKeyPress(QObject *Sender, QChar &Key) const;
    // Puts NumericKeyPress in front of the input's key strokes.
    void InstallNumericKeyPress(QWidget *Input) const;
    double ConvertUnitValue(int CategoryId, int From, double Value, int To) const;

    // Per-form unit choices in "Index.ini" of the program folder.
    void LoadUnitChoices(QWidget *Form) const;
    bool SaveUnitChoices(QWidget *Form) const;
    bool ClearUnitChoice(const QString &Section, const QString &ButtonName) const;

private:
    bool run(const QString &sql, QList<QSqlRecord> &rows);
    void bind(TSinglePara *para, TSpeedButtonEx *button, int unitIndex, QWidget *control,
              bool input, bool linkAlways, int place = -1) const;

    TUnitQuery m_query;
    bool m_loaded = false;
    QString m_lastError;
    std::vector<TSingleUnit> m_categories;
    std::vector<std::unique_ptr<TSinglePara>> m_paras;
};

// The limits of a form's bound input boxes in a design file:
// "<button>.CurNum" within the input limits of any of the button's units
// (or the empty or reset box's value), "<input>.Text" telling the same
// number in the unit the file names.
TDesignNumberRules DesignNumberRules(const QWidget *form);

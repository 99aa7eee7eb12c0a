#pragma once
// Units of the moment editor's inputs and results: the library's unit
// tables (UnitCategory_Moment, ParaInfo_Moment, CommonValue_Moment,
// UnitSchemeDetail_Moment), the binding of unit buttons, conversions and the
// range check. A button's CurNum is always in the parameter's default unit.
#include "UUnitRecords.h"

#include <QList>
#include <QSqlRecord>
#include <memory>
#include <vector>

class QComboBox;
class QLineEdit;
class QWidget;
class TDM;
class TSpeedButtonEx;
class TXMLLan;

struct TMomentPara
{
    int SeriesID = 0;
    TSinglePara Para;
    std::vector<int> Confine;   // per unit: 0 to 3, which limits are included
};

class TUnitManage
{
public:
    TUnitManage(const TDM *dm, int languageId);
    virtual ~TUnitManage();

    // The settings the bindings follow.
    bool UnitFreedom = true;
    int DefaultSchemeID = 0;
    // Where the warnings go: (text, caption, button captions).
    QString ButtonCaptions;

    void LoadSeries(int seriesId);
    TSinglePara *FindPara(int seriesId, int paraId) const;
    const TSingleUnit *FindCategory(int categoryId) const;
    const TSingleSubUnit *FindUnit(int categoryId, int subId) const;
    bool FindSchemeUnit(int schemeId, int seriesId, int itemId, int &categoryId, int &subId) const;

    void BindInputButton(int seriesId, int paraId, TSpeedButtonEx *button, QComboBox *input,
                         const TXMLLan *lan);
    void BindOutputButton(int seriesId, int paraId, const TXMLLan *lan, TSpeedButtonEx *button,
                          QLineEdit *result);
    void NextUnit(TSpeedButtonEx *button, const TXMLLan *lan) const;
    // Shows the same unit as another button of the parameter.
    void ShowUnit(TSpeedButtonEx *button, int itemIndex, const TXMLLan *lan) const;
    void ShowOutputValue(TSpeedButtonEx *button, double value) const;
    // The input's text into its button; a text that is no number warns and
    // counts as 0.
    void ReadInputValue(TSpeedButtonEx *button, bool warn = true) const;
    // On leaving an input: true when the value is inside the unit's range.
    bool CheckInputRange(const QString &caption, TSpeedButtonEx *button, const TXMLLan *lan) const;
    static void ShowRangeMessage(const QString &caption, const QString &unitText, const TXMLLan *lan,
                                 int kind, const QString &minText, const QString &maxText);

    static double ToBaseValue(const TSinglePop &u, double x);
    static QString FormatValue(const TSinglePop &u, double x);
    static double ConvertValue(const TSinglePop &from, const TSinglePop &to, double x);
    // The shown unit of a button, nullptr when it has none.
    static const TSinglePop *ShownUnit(const TSpeedButtonEx *button);
    // A value of the parameter between its default unit and unit index.
    static double FromDefault(const TSinglePara *para, int itemIndex, int defaultIndex, double value);
    static double ToDefault(const TSinglePara *para, int itemIndex, int defaultIndex, double value);
    QString UnitName(const TSinglePop &u, const TXMLLan *lan) const;

private:
    void loadCategories();
    void loadGeneral();
    bool run(const QString &sql, QList<QSqlRecord> &rows) const;
    TMomentPara *addPara(int seriesId, int paraId, int categoryId);
    void resetButton(TSpeedButtonEx *button, const TXMLLan *lan) const;
    void fillChoices(TSpeedButtonEx *button) const;
    void bind(int seriesId, int paraId, int itemId, TSpeedButtonEx *button, const TXMLLan *lan);

    const TDM *m_dm;
    int m_languageId;
    std::vector<TSingleUnit> m_categories;
    std::vector<std::unique_ptr<TMomentPara>> m_paras;
    QList<QSqlRecord> m_schemes;
};

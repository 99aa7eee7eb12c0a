#pragma once
// What the two model pickers ask of the catalogue, apart from their forms:
// the SQL of every step (outside values as bound parameters), the model
// numbers as the lists show them, and the local filtering of the branch,
// special-circuit and manifold picker's one fetched list.
#include "UCommUnit.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

class TClientDataSet;

// Component kinds of the pickers.
enum TPickerKind {
    pkCylinder = 0, pkValve = 1, pkManifold = 2, pkSilencer = 3, pkTubeR = 4, pkTubeL = 5,
    pkQuickExhaust = 6, pkSpeedConR = 7, pkSpeedConL = 8,
};

// One SQL text with its "?" parameters in order; empty SQL: no query.
struct TPickerQuery
{
    QString Sql;
    QVariantList Params;
    bool IsEmpty() const { return Sql.isEmpty(); }
};

// The column that holds a kind's connection type; empty for tubes and
// unknown kinds.
QString PickerConnectionColumn(int kind, const QString &cylinderCode);
// The catalogue table of a kind for the characteristic editor; empty for
// the manifold and unknown kinds.
QString PickerEditorTable(int kind);
bool IsTubeKind(int kind);

// The model number as the lists show it: cylinder templates filled with
// "[]"; valves of codes V16 to V20 with their A-port suffix; others as they
// are. diameterA is the DIAMETER_A value (0 when it does not read).
QString PickerModelNumber(int kind, const QString &valveCode, const QString &name,
                          const QString &typeA, double diameterA, const QString &diameterAC);
// The same from the current row of a dataset that holds M_Name and, for
// valves, TYPE_DIAMETER_A, DIAMETER_A and DIAMETER_A_C.
QString PickerModelNumber(int kind, const QString &valveCode, const TClientDataSet &row);

// The trimmed text of a field of the current row; empty when the field is
// missing or null.
QString PickerFieldText(const TClientDataSet &ds, const QString &field);

// The thread and port types the connection lists offer, in list order.
const QStringList &PickerPortTypes();

// ------------------------------------------------ the cylinder screens' picker

struct TPickerInput
{
    int ComponentKind = pkCylinder;
    TCircuitStructure Circuit;
    QString Region;                     // the region column (GetRegionField)
    bool UseSpeedControllerFilters = false;
    QString RightSpeedControllerFilter; // built by the program, not from outside
    QString LeftSpeedControllerFilter;
};

// The side's speed-controller fragment of kinds 7 and 8 when the filters
// are in use; empty otherwise.
QString PickerSideFilter(const TPickerInput &in);

enum TPickerPurpose { ppSeries = 0, ppModels = 1, ppCurrentModel = 2, ppSeriesRows = 3 };

// Narrowing of the model list (purpose 1) and of the series rows
// (purpose 3) by the two connection lists.
struct TPickerNarrowing
{
    QString ConnectionType;        // empty: all types
    bool ExhaustFilter = false;    // narrow by the exhaust port (valves)
    bool ExhaustNone = false;      // ... to valves without an exhaust-port type
    QString ExhaustType;           // ... to this type
    bool OrderByExhaust = false;   // purpose 3 ordered by TYPE_DIAMETER_EA
};

// The SQL of one step; seriesId is the series of the step (purposes 1 and
// 3), currentId the model looked up (purpose 2). Empty for kinds above 8.
TPickerQuery BuildPickerSql(const TPickerInput &in, int purpose, const QString &seriesId,
                            const TPickerNarrowing &narrowing = {}, int currentId = 0);

// ------------------------------------- the branch, special, manifold picker

struct TModelListInput
{
    int ComponentKind = pkCylinder;
    QString CylinderCode;
    QString QuickExhaustCode;
    QString SpeedControllerCode;
    QString ValveCode;
    QString Region;
    bool UseSpeedControllerFilters = false;
    QString RightSpeedControllerFilter;
    QString LeftSpeedControllerFilter;
    int ManifoldId = -1;
    int ManifoldValveClass = 3;
    int RestrictSeries = 0;
};

// The one query of all candidate rows; empty for kinds above 8.
TPickerQuery BuildModelListSql(const TModelListInput &in);

// One row of the fetched list as the picker uses it.
// Model numbers in the order of their sizes: runs of digits compare as
// numbers ("XD2[]20-" before "XD2[]100-"), everything else as text.
bool ModelNumberLess(const QString &a, const QString &b);

struct TModelListRow
{
    int Id = 0;
    QString Name;          // M_Name as stored
    QString SeriesMst;
    QString Connection;    // trimmed connection-column value
    QString Shown;         // the model number as shown
    double SilencerArea = 0;   // valves: Area_Sil_Aea
    int OpenSwitch = 0;        // silencers: OPEN_SWICH
};

// The fetched candidate rows, filtered locally.
class TModelList
{
public:
    // Reads every row of the dataset (its filter is ignored).
    void Load(const TClientDataSet &ds, int kind, const QString &valveCode, const QString &cylinderCode);
    void Clear() { m_rows.clear(); }

    const QList<TModelListRow> &Rows() const { return m_rows; }
    bool IsEmpty() const { return m_rows.isEmpty(); }
    // The distinct SeriesMst values in row order.
    QStringList Series() const;
    // The distinct connection types of a series in row order.
    QStringList ConnectionTypes(const QString &seriesMst) const;
    // The rows of a series (of one connection type unless allTypes), each
    // Id once.
    QList<TModelListRow> Models(const QString &seriesMst, bool allTypes, const QString &connection) const;
    // The row of an Id; nullptr when the list has none.
    const TModelListRow *Find(int id) const;

private:
    QList<TModelListRow> m_rows;
};

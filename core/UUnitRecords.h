#pragma once
// The records of the unit tables, shared by the unit manager and the
// calculation libraries with unit buttons.
#include <QString>
#include <vector>

// One unit of a category. A value x shown in this unit is
// x * MultiPlier - AddNum in the category's base unit.
struct TSingleSubUnit
{
    int SubUnitCategoryId = 0;
    QString UnitName;
    double MultiPlier = 1;
    double AddNum = 0;
};

// One unit category with its units in SubUnitCategoryId order.
struct TSingleUnit
{
    int UnitCategoryId = 0;
    int SubUnitCount = 0;
    std::vector<TSingleSubUnit> SubUnits;
};

// One unit of one parameter: decimals, limits and default in that unit.
struct TSinglePop
{
    int IsDefaultUnit = 0;
    int Avail_DecPoint = 0;
    double InputMin = 0;
    double InputMax = 0;
    double DefNum = 0;
    std::vector<double> NumPopData;        // suggested values, ascending
    const TSingleSubUnit *SubUnit = nullptr;
    const TSingleUnit *Category = nullptr;
    int NumPopCount = 0;
};

// One parameter (a screen's input or result) with its units.
struct TSinglePara
{
    int LanId = 0;
    int ParaId = 0;
    const TSingleUnit *Category = nullptr;
    std::vector<TSinglePop> Units;
};

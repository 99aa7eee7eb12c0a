#pragma once
// Re-selection on the demo catalogue: a calculation object whose runs answer
// stroke times the test scripts, and the candidate and list queries that
// the series choice and sizing leave behind.
#include "SelectionTestSupport.h"
#include "UVeklibTolm1.h"

#include <functional>
#include <vector>

extern CTOLMView1 *CalcObject;

// Each run takes the next scripted stroke time (the last one repeats) and
// answers message 0.
class ScriptedTimes : public CTOLMView1
{
public:
    explicit ScriptedTimes(std::vector<double> times) : m_times(std::move(times)), m_saved(CalcObject)
    {
        CalcObject = this;
    }
    ~ScriptedTimes() { CalcObject = m_saved; }
    ScriptedTimes(const ScriptedTimes &) = delete;
    ScriptedTimes &operator=(const ScriptedTimes &) = delete;

    int32_t Simulation() override
    {
        const std::size_t i = std::min<std::size_t>(std::size_t(Runs), m_times.size() - 1);
        ++Runs;
        Data().sts = m_times[i];
        return 0;
    }
    int Runs = 0;

private:
    std::vector<double> m_times;
    CTOLMView1 *m_saved;
};

// The valve candidates of a series in the order of the valve choice (by the
// flow-path area), and the tubes of a series by bore.
inline void SetCandidateQueries(const char *valveSeries, const char *tubeSeries)
{
    ValveCandidateSql = TSqlText{
        QStringLiteral("SELECT ID, M_Name, AREA_PA, AREA_AEA, AREA_SIL_AEA, TYPE_DIAMETER_EA, DIAMETER_EA, "
                       "DIAMETER_A, TYPE_DIAMETER_A FROM M_VALVE WHERE SeriesID = ? AND ASIA = 1 "
                       "ORDER BY AREA_AEA, AREA_SIL_AEA, DIAMETER_A, ID"),
        {QString::fromLatin1(valveSeries)}};
    TubeCandidateSql = TSqlText{QStringLiteral("SELECT ID, M_Name, TYPE_DIAMETER_OUT, DIAMETER_OUT, CLASS_ID, "
                                               "DIAMETER_IN FROM M_TUBE WHERE SeriesID = ? "
                                               "ORDER BY DIAMETER_IN, LOD_TUBE"),
                                {QString::fromLatin1(tubeSeries)}};
}

// A flow-control list as the sizing leaves it: the Asian rows of a class
// (1 speed controllers, 2 quick-exhaust valves) of at least the area, by
// area.
inline QString FlowControlListSql(const char *areaColumn, int classDb, const char *extra = "")
{
    const QString c = QLatin1String(areaColumn);
    return QStringLiteral("SELECT ") + c
           + QStringLiteral(", ID, M_Name, POSITION_NUM, TYPE_DIAMETER_OUT, TYPE_DIAMETER_IN, DIAMETER_OUT, "
                            "DIAMETER_IN FROM M_SPECON WHERE ASIA=1 AND CLASS_DB=")
           + QString::number(classDb) + QLatin1String(extra) + QStringLiteral(" ORDER BY ") + c
           + QStringLiteral(",CLASS_NAME,DIAMETER_IN");
}

#pragma once
// Catalogue rows into the circuit simulation's input elements: the pieces the
// manifold and the branch fill have in common.
#include "SIRQView.h"

#include <QString>
#include <QVariantList>

#include <functional>

class TGolbalCtrl;
struct TWizRec;

namespace SirqFill {

inline constexpr double kMm = 1000.0;
inline constexpr double kMm2 = 1000000.0;

// Gauge MPa to absolute Pa.
inline double AbsolutePa(double gaugeMPa) { return (gaugeMPa + 0.1) * 1000000.0; }

// The shared query's first row; false when the query failed or a row asked
// by an ID other than 0 is not in the answer. Columns of a missing row (ID 0:
// none chosen) read as 0; a malformed value throws.
class TRow
{
public:
    TRow(TGolbalCtrl &ctrl, const QString &sql, const QVariantList &params = {});
    // The row of `table` with the given ID.
    TRow(TGolbalCtrl &ctrl, const char *table, int id);
    ~TRow();
    TRow(const TRow &) = delete;
    TRow &operator=(const TRow &) = delete;

    bool Ok() const { return m_ok; }
    bool Found() const;
    double F(const char *field) const;
    int I(const char *field) const;

private:
    TGolbalCtrl &m_ctrl;
    bool m_ok;
    QString m_table;  // the model table of a row asked by ID
    QVariant m_id;
};

// A cylinder row and its wizard record; c, q, s are the cylinder, quick-exhaust
// and speed-controller categories that choose the side circuits.
void FillCylinder(const TRow &row, const TWizRec &w, const QString &c, const QString &q, const QString &s, bool active,
                  TSirqCylinder &cyl);
void SetSpeedController(const TRow &row, double opening, TSirqSpeedController &s);
void SetTube(const TRow &row, double length, int side, TSirqSegment &seg);
void SetSilencer(const TRow &row, double opening, TSirqSilencer &s);
// Both quick-exhaust elements of a cylinder from one M_SPECON row.
void SetQuickExhausts(const TRow &row, double opening, TSirqQuickExhaust &first, TSirqQuickExhaust &second);

// A cylinder's results into a screen's result record; the branch and the
// manifold records name them alike.
template <class TResRecord> void CopyResults(const TSirqCylinder &cyl, TResRecord &r)
{
    r.RES_STROKETIME = cyl.RES_STROKETIME;
    r.RES_PISTONSTIME = cyl.RES_PISTONSTIME;
    r.RES_90OUTTIME = cyl.RES_90OUTTIME;
    r.RES_AVESPEED = cyl.RES_AVESPEED;
    r.RES_MAXSPEED = cyl.RES_MAXSPEED;
    r.RES_ENDSPEED = cyl.RES_ENDSPEED;
    r.RES_MAXACCEL = cyl.RES_MAXACCEL;
    r.RES_MAXPRESS = cyl.RES_MAXPRESS;
    r.RES_ENDPRESS = cyl.RES_ENDPRESS;
    r.RES_OUFUKUAIR = cyl.RES_OUFUKUAIR;
    r.RES_SYOYOUAIR = cyl.RES_SYOYOUAIR;
}

// Runs a fill. When it fails (a failed query, or a malformed catalogue value
// that throws) the object keeps no cylinder and no valve: nothing may run on
// a half-filled object.
bool GuardedFill(SiRQView &view, const std::function<bool()> &fill);

}  // namespace SirqFill

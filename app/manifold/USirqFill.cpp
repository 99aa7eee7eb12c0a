/*
 * Reads catalogue rows and copies them into the simulation's records, dividing lengths by kMm and
 * areas by kMm2. A TRow runs its query on the controller's one QueryDataSet and closes it when
 * destroyed, so rows must be used one after the other and their values copied while the row lives.
 * GuardedFill wraps a whole fill and turns a failure into an empty circuit.
 */
#include "USirqFill.h"

#include "UClientDataSet.h"
#include "UGolbalCtrl.h"
#include "UManifoldComm.h"
#include "UWrapCOMDM_ICOM.h"

#include <QRegularExpression>

#include <stdexcept>

namespace SirqFill {

TRow::TRow(TGolbalCtrl &ctrl, const QString &sql, const QVariantList &params)
    : m_ctrl(ctrl), m_ok(ctrl.OpenQuery(sql, params))
{
    if (m_ok)
        ctrl.QueryDataSet->First();
    // A chosen model (an ID other than 0) whose row the answer left out as
    // unusable (the catalogue answer named it) or that is gone: the fill
    // fails, its values are never read as 0.
    static const QRegularExpression byId(QStringLiteral("\\bWHERE\\s+ID\\s*=\\s*\\?\\s*$"),
                                         QRegularExpression::CaseInsensitiveOption);
    if (params.size() != 1 || !byId.match(sql).hasMatch())
        return;
    // ID 0 means no model: its empty answer keeps m_ok true, Found is false and the fields read as
    // 0. An empty answer for ID 7 clears m_ok instead.
    if (m_ok && ctrl.QueryDataSet->Eof() && params.first().toLongLong() != 0)
        m_ok = false;
    static const QRegularExpression from(QStringLiteral("\\bFROM\\s+(\\w+)"), QRegularExpression::CaseInsensitiveOption);
    m_table = from.match(sql).captured(1).toUpper();
    m_id = params.first();
}

TRow::TRow(TGolbalCtrl &ctrl, const char *table, int id)
    : TRow(ctrl, QStringLiteral("SELECT * FROM %1 WHERE ID=?").arg(QLatin1String(table)), {id})
{
}

TRow::~TRow() { m_ctrl.QueryDataSet->Close(); }

bool TRow::Found() const { return m_ok && !m_ctrl.QueryDataSet->Eof(); }

double TRow::F(const char *field) const
{
    // The read is noted before the row is looked at, so a field that comes back as 0 for want of a
    // row is noted too.
    if (!m_table.isEmpty())
        NoteCatalogueRead(m_table, m_id, field);
    const TClientDataSet &ds = *m_ctrl.QueryDataSet;
    return ds.Eof() ? 0.0 : ds.FieldByName(QLatin1String(field)).AsFloat();
}

int TRow::I(const char *field) const
{
    if (!m_table.isEmpty())
        NoteCatalogueRead(m_table, m_id, field);
    const TClientDataSet &ds = *m_ctrl.QueryDataSet;
    return ds.Eof() ? 0 : ds.FieldByName(QLatin1String(field)).AsInteger();
}

void FillCylinder(const TRow &row, const TWizRec &w, const QString &c, const QString &q, const QString &s, bool active,
                  TSirqCylinder &cyl)
{
    cyl.kind = row.I("SINGLE_DOUBLE");
    cyl.active = active ? 1 : 0;
    cyl.cushion = row.I("AIRCUSHION");
    cyl.choke = row.F("AREA_CHO_HEAD") != 0.0 ? 1 : 0;
    cyl.classDB = row.I("CLASS_DB");
    cyl.D = row.F("SIZE_TUBE") / kMm;
    cyl.d = row.F("SIZE_ROD") / kMm;
    cyl.L = w.STROKE / kMm;
    cyl.FRIC1_STA = row.F("FRIC1_STA");
    cyl.FRIC2_STA = row.F("FRIC2_STA");
    cyl.CFT_STA = row.F("CFT_STA");
    // Class 1 keeps piston and rod weights in columns of their own; other classes use the moving
    // weight and its value per unit of stroke.
    const bool classOne = cyl.classDB == 1;
    cyl.massPiston = row.F(classOne ? "WEIGHT_PSTN" : "WEIGHT_MOVE");
    cyl.massRodPerMm = row.F(classOne ? "WEIGHT_ROD" : "UNIT_WEIGHT_MOVE");
    cyl.angleDeg = w.ANGLE;
    cyl.loadMass = w.WEIGHT;
    cyl.extForce = w.POWER;
    cyl.loadCFT = w.CFT_STA;
    // The direction becomes a sign, 1 for push and -1 for pull, and the use code counts from 1, so
    // USE 0 is stored as 1.
    cyl.dir = w.PUSH_PULL ? 1 : -1;
    cyl.useCode = w.USE + 1;
    cyl.LOAD_INST = row.F("LOAD_INST");
    cyl.CONST_SPRING = row.F("CONST_SPRING");
    cyl.springSign = 0;
    // Head and rod side each get their circuit pattern from the same three part texts c, q and s;
    // the two sides differ in the function asked.
    cyl.patternH = TMainControl::HeadSideCircuit(c, q, s);
    cyl.A_inH = row.F("AREA_HEAD_IN") / kMm2;
    cyl.b_inH = row.F("RATIO_HEAD_IN");
    cyl.A_outH = row.F("AREA_HEAD_IN") / kMm2;
    cyl.b_outH = row.F("RATIO_HEAD_OUT");
    cyl.A_endH = row.F("AREA_ENDHEAD") / kMm2;
    cyl.deadH = row.F("AREA_HEAD") / kMm2;
    cyl.ringDH = row.F("DIAMETER_RING_H") / kMm;
    cyl.lv_ch = row.F("LENGTH_CUSHION_H") / kMm;
    cyl.A_cushH = row.F("AREA_CUSHION") / kMm2;
    cyl.A_cush2H = row.F("HEAD_CUSHION_AREA") / kMm2;
    cyl.Se_cho_h = row.F("AREA_CHO_HEAD") / kMm2;
    cyl.patternR = TMainControl::RodSideCircuit(c, q, s);
    cyl.A_inR = row.F("AREA_ROD_IN") / kMm2;
    cyl.b_inR = row.F("RATIO_ROD_IN");
    cyl.A_outR = row.F("AREA_ROD_IN") / kMm2;
    cyl.b_outR = row.F("RATIO_ROD_OUT");
    cyl.A_endR = row.F("AREA_ENDROD") / kMm2;
    cyl.deadR = row.F("AREA_ROD") / kMm2;
    cyl.ringDR = row.F("DIAMETER_RING_R") / kMm;
    cyl.lv_cr = row.F("LENGTH_CUSHION_R") / kMm;
    cyl.A_cushR = row.F("AREA_CUSHION") / kMm2;
    cyl.A_cush2R = row.F("ROD_CUSHION_AREA") / kMm2;
    cyl.Se_cho_r = row.F("AREA_CHO_ROD") / kMm2;
}

void SetSpeedController(const TRow &row, double opening, TSirqSpeedController &s)
{
    s.opening = opening;
    s.A_free = row.F("AREA_FREE") / kMm2;
    s.b_free = row.F("RATIO_FREE");
    s.A_ctl = row.F("AREA_CONTROL") / kMm2;
    s.b_ctl = row.F("RATIO_CONTROL");
}

void SetTube(const TRow &row, double length, int side, TSirqSegment &seg)
{
    // Stored as given, while the inner diameter is divided by kMm, so the caller has to pass the
    // length in the unit the segment expects. The links to the next segment and station are reset
    // and must be set after this call.
    seg.length = length;
    seg.classFlag = row.I("CLASS_ID") == 2 ? 1 : 0;
    seg.used = 0;
    seg.portSide = side;
    seg.next = 0;
    seg.station = 0;
    seg.d = row.F("DIAMETER_IN") / kMm;
}

void SetSilencer(const TRow &row, double opening, TSirqSilencer &s)
{
    s.opening = opening;
    s.A = row.F("AREA") / kMm2;
    s.b = row.F("RATION");
}

void SetQuickExhausts(const TRow &row, double opening, TSirqQuickExhaust &first, TSirqQuickExhaust &second)
{
    // Both valves get the same opening and the same catalogue values from one row, so a single
    // open query serves the pair.
    for (TSirqQuickExhaust *qe : {&first, &second}) {
        qe->opening = opening;
        qe->A_in = row.F("AREA_IN_OUT") / kMm2;
        qe->b_in = row.F("RATIO_IN_OUT");
        qe->A_exh = row.F("AREA_OUT_EXH") / kMm2;
        qe->b_exh = row.F("RATIO_OUT_EXH");
    }
}

bool GuardedFill(SiRQView &view, const std::function<bool()> &fill)
{
    bool ok = false;
    try {
        ok = fill();
    } catch (const std::exception &) {
        ok = false;  // a malformed catalogue value: as a failed query
    }
    // A fill that stops halfway may already have set the counts. Zeroing them keeps the
    // half-filled records from being taken for a circuit; the other data stays as it was left.
    if (!ok) {
        view.Data.RUN.cylCount = 0;
        view.Data.RUN.valveCount = 0;
    }
    return ok;
}

}  // namespace SirqFill

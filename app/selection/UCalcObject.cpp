/*
 * Fills the calculation library's input, a TTolm1Data, from one selection record and the catalogue
 * rows its model ids name. FillCalcObjectIn runs the steps: conditions, then the constants,
 * cylinder and valve path the flags ask for, then fixed members, and last the connections between
 * the elements. The order matters, because the valve path reads the cylinder type already stored
 * in the structure, and the connections overwrite sides the valve path has set. Catalogue rows
 * come through one shared dataset, so a row must be read out before the next is opened. A failed
 * read ends the fill by exception, which FillCalcObjectIn turns into false.
 */
#include "UCalcObject.h"

#include "UClientDataSet.h"
#include "UCommUnit.h"
#include "UGolbalCtrl.h"
#include "UMessageText.h"
#include "UWizRec.h"
#include "UWrapCOMDM_ICOM.h"

#include <QStringList>

CTOLMView1 *CalcObject = nullptr;

namespace {

constexpr double kArea = 1e-6;    // mm2 (catalogue path values) to the library's unit
constexpr double kLength = 1e-3;  // mm to m

// The tube-division table simu_p.tubLL, row by row.
constexpr double kTubeDivision[6][6] = {
    {0, 2, 5, 10, 15, 20},       {0.1, 0.1, 0.2, 0.4, 0.6, 0.8}, {0.3, 0.2, 0.2, 0.4, 0.6, 0.8},
    {1.0, 0.2, 0.3, 0.5, 0.8, 1.0}, {2.0, 0.4, 0.5, 0.8, 1.0, 1.2}, {3.0, 3.0, 1.5, 0.8, 1.0, 0.5},
};

// Thrown inside a fill when a query fails; the fill then ends at once.
struct EFillStop
{
};

// One catalogue row by id in the controller's shared dataset. The row is
// asked with its name and ID, so that a row the catalogue answer leaves out
// as unusable is named by table, model and column; a chosen model whose row
// is left out or gone ends the fill: its values are never read as 0.
class TRow
{
public:
    // The table and column names become part of the SQL text, while the id is bound as a
    // parameter. The dataset reference is taken before the query opens, so OpenQuery has to refill
    // that same object.
    TRow(TGolbalCtrl &ctrl, const char *table, const char *columns, int id)
        : m_ds(*ctrl.QueryDataSet), m_table(QLatin1String(table)), m_id(id)
    {
        const QString sql = QStringLiteral("SELECT ID,M_Name,%1 FROM %2 WHERE ID=?")
                                .arg(QLatin1String(columns), QLatin1String(table));
        if (!ctrl.OpenQuery(sql, {id}))
            throw EFillStop{};
        m_ds.First();
        // An id of 0 may come back without a row and goes on; a non-zero id without a row stops
        // the fill.
        if (id != 0 && m_ds.Eof())
            throw EFillStop{};
    }
    // No model chosen (ID 0): the values read as 0, as the dataset gives them.
    double F(const char *column) const
    {
        // The read is noted before the value is fetched, so the table, id and column are on record
        // even if the fetch throws.
        NoteCatalogueRead(m_table, m_id, column);
        return m_ds.FieldByName(QLatin1String(column)).AsFloat();
    }
    int I(const char *column) const
    {
        NoteCatalogueRead(m_table, m_id, column);
        return m_ds.FieldByName(QLatin1String(column)).AsInteger();
    }
    QString S(const char *column) const { return m_ds.FieldByName(QLatin1String(column)).AsString(); }

private:
    // Shared with the other TRow objects of the same controller: opening a second one replaces the
    // rows under the first. That is why the fill functions keep each row in its own scope.
    TClientDataSet &m_ds;
    QString m_table;
    int m_id;
};

bool Is(const TShortString<10> &code, const char *text) { return code.Get() == QLatin1String(text); }

// ------------------------------------------------------------ conditions

void FillConditions(TGolbalCtrl &ctrl, TTolm1Data &d, int mode, int nCal, const TWizRec &w)
{
    // The 0.1 is added before scaling: a PRESSUE of 0.5 becomes 0.6 * 1e6 = 600000.
    d.sys_p.ps = (w.PRESSUE + 0.1) * 1e6;
    // Celsius to kelvin: 20 becomes 293.15.
    d.sys_p.Ta = w.TEMPERRURE + 273.15;
    d.sys_p.deruORmodoru = w.PUSH_PULL ? 1 : -1;
    d.sys_p.WokeType = w.USE + 1;
    d.simu_p.CYL_N = mode;
    d.simu_p.N_CAL = nCal;
    TClientDataSet &c = *ctrl.CalcBaseParaDataSet;
    // The base parameters must be loaded before a fill; without a row the fill stops here, before
    // a column is read.
    if (!c.Active() || c.IsEmpty())
        throw EFillStop{};
    // Also positions the dataset for FillConstants, which reads the current row without moving to
    // it.
    c.First();
    const double strokeTime = w.STROKE_TIME;
    // A stroke time of 0 is replaced by a required time of 1000. Otherwise both factors apply:
    // T_C1 1.2, T_C0 1.0 and a stroke time of 0.5 give 0.6.
    d.simu_p.t_req = strokeTime == 0.0 ? 1000.0
                                       : c.FieldByName(QStringLiteral("T_C1")).AsFloat() *
                                             c.FieldByName(QStringLiteral("T_C0")).AsFloat() * strokeTime;
}

void FillConstants(TGolbalCtrl &ctrl, TTolm1Data &d)
{
    const TClientDataSet &c = *ctrl.CalcBaseParaDataSet;
    // Both readers take the row FillConditions has checked and selected, so FillConstants must run
    // after it.
    auto F = [&](const char *n) { return c.FieldByName(QLatin1String(n)).AsFloat(); };
    auto I = [&](const char *n) { return c.FieldByName(QLatin1String(n)).AsInteger(); };
    TTolmSimuP &s = d.simu_p;
    s.time_max1 = F("time_max");
    s.K_time = F("K_time");
    s.E_time = F("E_time");
    s.dt0 = F("dt0");
    s.DDTT = I("DDTT");
    s.M1 = I("MI");
    s.Ig = I("Ig");
    s.Ip = I("Ip");
    s.ISddtt = I("isDDTT");
    s.k05 = F("k05");
    s.k20 = F("k20");
    s.dt_C = F("dt_C");
    s.dt_min = F("dt_min");
    s.dt_max = F("dt_max");
    s.K_A0h = F("K_A0h");
    s.K_A0r = F("K_A0r");
    s.K_A0c = F("K_A0c");
    s.K_Vmh = F("K_Vmh");
    s.K_Vmr = F("K_Vmr");
    s.K_Vmc = F("K_Vmc");
    s.K_Secc = F("K_Secc");
    s.qukpa = F("qukpa");
    s.Stik = F("Stik");
    s.N800 = I("N800");
    s.la01 = F("la01");
    s.la02 = F("la02");
    s.tubLC = F("tubLC");
    s.nn0 = I("nn0");
    s.nn1 = F("nn1");
    s.t_err = F("t_err");
    s.N_CUS = I("N_CUS");
    d.CorSe = I("CORSE");
    d.Ta0 = F("TA0");
    d.ro0 = F("RO0");
    // This and the next member are set to fixed values and do not come from the parameter row.
    s.jout = 10;
    s.IS_ExternalCall = 1;
}

void FillCylinder(TGolbalCtrl &ctrl, TTolm1Data &d, const TWizRec &w)
{
    // A column read below must also stand in this list; a missing one raises EDataSetError, and
    // the whole fill then answers false.
    const TRow r(ctrl, "M_CYLINDER",
                 "AIRCUSHION,SINGLE_DOUBLE,AREA_CHO_ROD,SIZE_TUBE,SIZE_ROD,ID_CIRCUIT,WEIGHT_PSTN,WEIGHT_ROD,"
                 "WEIGHT_MOVE,UNIT_WEIGHT_MOVE,FRIC1_STA,FRIC2_STA,CFT_STA,CONST_SPRING,LOAD_INST,AREA_HEAD_IN,"
                 "RATIO_HEAD_IN,RATIO_HEAD_OUT,AREA_ENDHEAD,AREA_HEAD,AREA_ROD_IN,RATIO_ROD_IN,RATIO_ROD_OUT,"
                 "AREA_ENDROD,AREA_ROD,DIAMETER_RING_H,DIAMETER_RING_R,LENGTH_CUSHION_H,LENGTH_CUSHION_R,"
                 "AREA_CUSHION,RATIO_CUSHION_HEAD,RATIO_CUSHION_ROD,HEAD_CUSHION_AREA,ROD_CUSHION_AREA,"
                 "HEAD_CUSHION_RATIO,ROD_CUSHION_RATIO,AREA_CHO_HEAD,RATIO_CHO_HEAD",
                 w.SelectCylinderID);
    TTolmCylP &c = d.cyl_p;
    // Kept in millimetres because the mass sum below uses it unscaled, while Lst is scaled to
    // metres. A WEIGHT_ROD of 0.002, a stroke of 100 and a WEIGHT_PSTN of 0.3 give 0.2 + 0.3 =
    // 0.5.
    const double stroke = w.STROKE;
    c.IScusion = r.I("AIRCUSHION");
    c.IStype = r.I("SINGLE_DOUBLE");
    c.ISdual = r.I("AREA_CHO_ROD") != 0 ? 1 : 0;
    c.D1 = r.F("SIZE_TUBE") * kLength;
    c.D2 = r.F("SIZE_ROD") * kLength;
    c.Lst = stroke * kLength;
    // Codes up to "C04" in byte order carry rod and piston weights, the
    // others the moving part's.
    c.M1 = r.S("ID_CIRCUIT") <= QLatin1String("C04") ? r.F("WEIGHT_ROD") * stroke + r.F("WEIGHT_PSTN")
                                                     : r.F("UNIT_WEIGHT_MOVE") * stroke + r.F("WEIGHT_MOVE");
    c.alpha = w.ANGLE;
    c.M2 = w.WEIGHT;
    c.F = w.POWER;
    // This CFT_STA is the record's own field; the catalogue column of the same name goes into c.c
    // below.
    c.niu = w.CFT_STA;
    c.Fs = r.F("FRIC1_STA");
    c.Fq = r.F("FRIC2_STA");
    c.c = r.F("CFT_STA");
    c.K1 = c.K2 = r.F("CONST_SPRING");
    c.Fk = r.F("LOAD_INST");
    // The catalogue gives one port area, which serves both inflow and outflow; the ratios stay
    // separate for the two directions.
    c.Se_in_h = c.Se_out_h = r.F("AREA_HEAD_IN") * kArea;
    c.b_in_h = r.F("RATIO_HEAD_IN");
    c.b_out_h = r.F("RATIO_HEAD_OUT");
    c.A0_h = r.F("AREA_ENDHEAD") * kArea;
    c.Vm_h = r.F("AREA_HEAD") * kArea;
    c.Se_in_r = c.Se_out_r = r.F("AREA_ROD_IN") * kArea;
    c.b_in_r = r.F("RATIO_ROD_IN");
    c.b_out_r = r.F("RATIO_ROD_OUT");
    c.A0_r = r.F("AREA_ENDROD") * kArea;
    c.Vm_r = r.F("AREA_ROD") * kArea;
    c.d_ch = r.F("DIAMETER_RING_H") * kLength;
    c.d_cr = r.F("DIAMETER_RING_R") * kLength;
    c.lv_ch = r.F("LENGTH_CUSHION_H") * kLength;
    c.lv_cr = r.F("LENGTH_CUSHION_R") * kLength;
    c.Se_ch = c.Se_cr = r.F("AREA_CUSHION") * kArea;
    c.Se_dh = r.F("AREA_CHO_HEAD") * kArea;
    c.Se_dr = r.F("AREA_CHO_ROD") * kArea;
    c.b_ch = r.F("RATIO_CUSHION_HEAD");
    c.b_cr = r.F("RATIO_CUSHION_ROD");
    c.Se_ch3 = r.F("HEAD_CUSHION_AREA") * kArea;
    c.Se_cr3 = r.F("ROD_CUSHION_AREA") * kArea;
    c.b_ch3 = r.F("HEAD_CUSHION_RATIO");
    c.b_cr3 = r.F("ROD_CUSHION_RATIO");
    // The rod side has no ratio column of its own here and takes the head's.
    c.b_dh = c.b_dr = r.F("RATIO_CHO_HEAD");
}

// ------------------------------------------------------------ valve path

void FillSpeedController(TTolmSpdP &p, const TRow &r, int hedORrod, double opening)
{
    // The side is -1 for rod and +1 for head, the same signs the connection writers use.
    p.hedORrod = hedORrod;
    p.Se_che = r.F("AREA_FREE") * kArea;
    p.b_che = r.F("RATIO_FREE");
    p.Se_ori = r.F("AREA_CONTROL") * kArea;
    p.b_ori = r.F("RATIO_CONTROL");
    // Percent to fraction: an opening of 75 gives 0.75.
    p.k = opening / 100.0;
}

void FillValvePath(TGolbalCtrl &ctrl, TTolm1Data &d, const TWizRec &w)
{
    {
        // The inner block ends this row's life before the next query reuses the dataset.
        const TRow r(ctrl, "M_VALVE", "REPLYTIME,AREA_PA,RATIO_PA,AREA_AEA,RATIO_AEA,AREA_SIL_AEA", w.SelectValveID);
        d.sol_p.dePtoA1 = d.sol_p.dePtoB1 = r.F("REPLYTIME") / 1000.0;
        d.sol_p.Se_in = r.F("AREA_PA") * kArea;
        d.sol_p.b_in = r.F("RATIO_PA");
        d.sol_p.Se_out = r.F("AREA_AEA") * kArea;
        d.sol_p.b_out = r.F("RATIO_AEA");
        // A first answer from the valve row alone. The silencer step below clears it when no
        // silencer is chosen, so 1 survives only for a valve without its own AREA_SIL_AEA combined
        // with a chosen silencer.
        d.sol_p.HaveQSN = r.F("AREA_SIL_AEA") > 0 ? 0 : 1;
    }

    const bool noSpeedController = Is(w.SPDCONT_CTG, "S01");
    // As used below, 1 stands for a controller on the left line, 2 on the right and 3 on both; 0
    // means none.
    const int sides = noSpeedController ? 0
                                        : GetSpeedControlSides(w.CYLINDER_CTG.Get(), w.QUICK_CTG.Get(),
                                                               w.SPDCONT_CTG.Get());
    if (!noSpeedController) {
        const char *columns = "TYPE_CONTROL,AREA_FREE,RATIO_FREE,AREA_CONTROL,RATIO_CONTROL";
        const int leftId = w.SelectSPD_LID;
        const int rightId = w.SelectSPD_RID;
        // With the right side alone, its controller goes into slot 0, because the one-controller
        // connections refer to slot 0.
        const bool rightFirst = sides == 2;
        int direction = 0;
        {
            const TRow r(ctrl, "M_SPECON", columns, rightFirst ? rightId : leftId);
            const int type = r.I("TYPE_CONTROL");
            // Decided once from the first controller and reused for the second, so both slots have
            // the same direction. Type 1 gives +1, type 2 gives +1 under S02 only, and the rest
            // give -1.
            direction = (type == 1 || (type == 2 && Is(w.SPDCONT_CTG, "S02"))) ? 1 : -1;
            TTolmSpdP p = d.spd_p[0];
            p.inORout = direction;
            FillSpeedController(p, r, -1, rightFirst ? w.KAIDO_SPDR : w.KAIDO_SPDL);
            d.spd_p[0] = p;
        }
        {
            // Slot 1 is filled even when one side has a controller. It takes the right row when
            // both sides are used and the ids differ, otherwise the left row.
            const TRow r(ctrl, "M_SPECON", columns, sides == 3 && rightId != leftId ? rightId : leftId);
            TTolmSpdP p = d.spd_p[1];
            p.inORout = direction;
            FillSpeedController(p, r, +1, w.KAIDO_SPDR);
            d.spd_p[1] = p;
        }
    }

    if (w.SelectQuickID != 0) {
        const TRow r(ctrl, "M_SPECON", "AREA_IN_OUT,RATIO_IN_OUT,AREA_OUT_EXH,RATIO_OUT_EXH", w.SelectQuickID);
        const double seIn = r.F("AREA_IN_OUT") * kArea, bIn = r.F("RATIO_IN_OUT");
        const double seOut = r.F("AREA_OUT_EXH") * kArea, bOut = r.F("RATIO_OUT_EXH");
        // K02 and K03 go into quk_p, K04 and K05 into asv_p, which also needs an opening. Both
        // slots receive the same catalogue values; the connection step links slot 0 and sets its
        // side.
        if (Is(w.QUICK_CTG, "K03") || Is(w.QUICK_CTG, "K02")) {
            for (int i = 0; i < 2; ++i) {
                TTolmQukP q = d.quk_p[i];
                q.hedORrod = i == 0 ? -1 : +1;
                q.Se_in = seIn;
                q.b_in = bIn;
                q.Se_out = seOut;
                q.b_out = bOut;
                d.quk_p[i] = q;
            }
        } else if (Is(w.QUICK_CTG, "K05") || Is(w.QUICK_CTG, "K04")) {
            for (int i = 0; i < 2; ++i) {
                TTolmAsvP a = d.asv_p[i];
                a.hedORrod = +1;
                a.Se_in = seIn;
                a.b_in = bIn;
                a.Se_out = seOut;
                a.b_out = bOut;
                a.k = w.KAIDO_QUICK / 100.0;
                d.asv_p[i] = a;
            }
        }
    }

    if (w.SelectSilenserID != 0) {
        const TRow r(ctrl, "M_SIL", "AREA,RATION", w.SelectSilenserID);
        d.qsn_p.Se_ori = r.F("AREA") * kArea;
        d.qsn_p.b_ori = r.F("RATION");
        d.qsn_p.k = w.KAIDO_SILENSER / 100.0;
    } else {
        // Must come after the valve block, because it overrides the HaveQSN set there.
        d.qsn_p.Se_ori = 0.0;
        d.qsn_p.b_ori = 0.0;
        d.sol_p.HaveQSN = 0;
    }

    // Tubes: A is the R line (head side), B the L line (rod side).
    int classA = 0, classB = 0;
    double boreA = 0, boreB = 0;
    {
        // Both lines start with the first tube; the second lookup replaces the values of line B
        // when its id differs.
        const TRow r(ctrl, "M_TUBE", "CLASS_ID,DIAMETER_IN", w.SelectTubeID);
        classA = classB = r.I("CLASS_ID");
        boreA = boreB = r.F("DIAMETER_IN") * kLength;
    }
    if (w.SelectTubeID2 != w.SelectTubeID) {
        const TRow r(ctrl, "M_TUBE", "CLASS_ID,DIAMETER_IN", w.SelectTubeID2);
        classB = r.I("CLASS_ID");
        boreB = r.F("DIAMETER_IN") * kLength;
    }
    // Clears the four slots first, so a slot that gets no piece below has length 0 and not the
    // length of an earlier fill.
    for (int i = 0; i < 4; ++i) {
        TTolmTubP t = d.tub_p[i];
        t.hedORrod = i < 2 ? -1 : +1;
        t.ISsteeltub = 0;
        t.d = 0.0;
        t.L = 0.0;
        d.tub_p[i] = t;
    }
    int slot = 0;
    // Appends a piece to the next free slot and ignores a fifth. The order of the calls fixes the
    // tube indices, and these must match the ones the connection rows use: L line first, then R
    // line.
    auto piece = [&](int cls, double bore, double lengthMm) {
        if (slot >= 4)
            return;
        TTolmTubP t = d.tub_p[slot++];
        t.ISsteeltub = cls;
        t.d = bore;
        t.L = lengthMm * kLength;
        d.tub_p[slot - 1] = t;
    };
    // Comes from FillCylinder, in this fill or in an earlier one on the same structure.
    const int cylType = d.cyl_p.IStype;
    const double spL = w.SPDCONT_L, lenL = w.LENGTH_L;
    // The controller or quick-exhaust valve cuts the line in two: SPDCONT_L 200 and LENGTH_L 1000
    // give pieces of 200 and 800. Equal lengths give one piece. The connection rows count two
    // tubes on a line for location 1 alone, so lengths and location have to agree.
    if (spL != 0 && (sides == 1 || sides == 3 || Is(w.QUICK_CTG, "K03") || Is(w.QUICK_CTG, "K05"))) {
        piece(classB, boreB, spL);
        if (spL != lenL)
            piece(classB, boreB, lenL - spL);
    } else if (cylType != 3) {
        piece(classB, boreB, lenL);
    }
    const double spR = w.SPDCONT_R, lenR = w.LENGTH_R;
    // The same split for the R line, with 2 as the one-sided value; here type 4 is the one that
    // gets no uncut line.
    if (spR != 0 && (sides == 2 || sides == 3 || Is(w.QUICK_CTG, "K02") || Is(w.QUICK_CTG, "K04"))) {
        piece(classA, boreA, spR);
        if (spR != lenR)
            piece(classA, boreA, lenR - spR);
    } else if (cylType != 4) {
        piece(classA, boreA, lenR);
    }
}

// Sets the members that depend on neither the record nor the catalogue. It runs in each fill that
// gets this far, whatever the mode and flags.
void FillFixedMembers(TTolm1Data &d)
{
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j)
            d.simu_p.tubLL[i][j] = kTubeDivision[i][j];
    d.simu_p.quk0 = d.simu_p.spd0 = d.simu_p.quk1 = d.simu_p.spd1 = 0;
    d.sys_p.RegulatorPosition = 0;
    d.sys_p.flag_DorC = 0;
    d.simu_p.l0 = d.simu_p.l1 = d.simu_p.l2 = d.simu_p.l3 = 0.0;
    d.sys_p.pr = 0.0;
    for (int i = 0; i < 2; ++i) {
        // Working on a copy of the whole element keeps the areas and opening that FillValvePath
        // stored in it.
        TTolmSpdP p = d.spd_p[i];
        p.CompositionPosition = 0;
        p.C_left = p.b_left = p.C_right = p.b_right = 0.0;
        d.spd_p[i] = p;
    }
}

// ------------------------------------------------------------ connections

struct TLink
{
    int a;
    int b;
};

// The connection writers; every argument is a value of the table rows.
struct TTopology
{
    // A reference, so the writers change the caller's structure directly.
    TTolm1Data &d;
    void Head(int a, int b)
    {
        d.cyl_p.ele_h = a;
        d.cyl_p.eleN_h = b;
    }
    void Rod(int a, int b)
    {
        d.cyl_p.ele_r = a;
        d.cyl_p.eleN_r = b;
    }
    // Sets the side without touching the links; the functions below also use it for elements whose
    // links are not written.
    void SpdSide(int i, int s) { d.spd_p[i].hedORrod = s; }
    void Spd(int i, int a, int b)
    {
        d.spd_p[i].ele_val = a;
        d.spd_p[i].eleN_v = b;
    }
    void TubeSide(int i, int s) { d.tub_p[i].hedORrod = s; }
    void Tube(int i, int s, int a, int b)
    {
        // Starts from the stored tube, so the bore, length and class from FillValvePath survive
        // the new links.
        TTolmTubP t = d.tub_p[i];
        t.hedORrod = s;
        t.ele_val = a;
        t.eleN_v = b;
        d.tub_p[i] = t;
    }
    // The quick-exhaust element: quk_p[0] or, for K04/K05, asv_p[0].
    void ElemSide(bool asv, int s)
    {
        if (asv)
            d.asv_p[0].hedORrod = s;
        else
            d.quk_p[0].hedORrod = s;
    }
    void Elem(bool asv, int s, int a, int b)
    {
        if (asv) {
            TTolmAsvP e = d.asv_p[0];
            e.hedORrod = s;
            e.ele_val = a;
            e.eleN_v = b;
            d.asv_p[0] = e;
        } else {
            TTolmQukP e = d.quk_p[0];
            e.hedORrod = s;
            e.ele_val = a;
            e.eleN_v = b;
            d.quk_p[0] = e;
        }
    }
    // The numbers of elements in use. They must agree with the slots linked just before, since a
    // slot beyond the count may hold values without links.
    void N(int spd, int quk, int asv, int tub)
    {
        d.sys_p.N_spd = spd;
        d.sys_p.N_quk = quk;
        d.sys_p.N_asv = asv;
        d.sys_p.N_tub = tub;
    }
    // Counts with one quick-exhaust element of its kind.
    void NQuick(bool asv, int tub) { N(1, asv ? 0 : 1, asv ? 1 : 0, tub); }
};

// Two speed controllers on a two-line cylinder, rows by (SPLOC_L, SPLOC_R).
struct TBothLinesRow
{
    // spd1 belongs to the rod side (SPLOC_L) and spd2 to the head side (SPLOC_R); TwoLines writes
    // them to slots 0 and 1.
    TLink head, rod, spd1, spd2;
    struct
    {
        int side, a, b;
    } tubes[4];
    // How many entries of tubes are used; the remaining ones are zero padding and are not written.
    int nTub;
};
// The pairs chain the elements by slot. In row [1][1] the head's 9, 2 leads to tube 2, whose 3, 1
// leads to controller 1, whose 9, 3 leads to tube 3, which ends at 2, 0. The rod runs the same way
// through tube 0, controller 0 and tube 1. Changing one index means changing the pair that refers
// to it.
constexpr TBothLinesRow kBothLines[3][3] = {
    {{{3, 1}, {3, 0}, {9, 0}, {9, 1}, {{-1, 2, 0}, {1, 2, 0}, {0, 0, 0}, {0, 0, 0}}, 2},
     {{9, 1}, {3, 0}, {9, 0}, {9, 2}, {{-1, 2, 0}, {1, 3, 1}, {1, 2, 0}, {0, 0, 0}}, 3},
     {{9, 1}, {3, 0}, {9, 0}, {2, 0}, {{-1, 2, 0}, {1, 3, 1}, {0, 0, 0}, {0, 0, 0}}, 2}},
    {{{3, 1}, {9, 0}, {9, 1}, {9, 2}, {{-1, 3, 0}, {-1, 2, 0}, {1, 2, 0}, {0, 0, 0}}, 3},
     {{9, 2}, {9, 0}, {9, 1}, {9, 3}, {{-1, 3, 0}, {-1, 2, 0}, {1, 3, 1}, {1, 2, 0}}, 4},
     {{9, 2}, {9, 0}, {9, 1}, {2, 0}, {{-1, 3, 0}, {-1, 2, 0}, {1, 3, 1}, {0, 0, 0}}, 3}},
    {{{3, 1}, {9, 0}, {2, 0}, {9, 1}, {{-1, 3, 0}, {1, 2, 0}, {0, 0, 0}, {0, 0, 0}}, 2},
     {{9, 1}, {9, 0}, {2, 0}, {9, 2}, {{-1, 3, 0}, {1, 3, 1}, {1, 2, 0}, {0, 0, 0}}, 3},
     {{9, 1}, {9, 0}, {2, 0}, {2, 0}, {{-1, 3, 0}, {1, 3, 1}, {0, 0, 0}, {0, 0, 0}}, 2}},
};

bool ValidLocation(int loc) { return loc >= 0 && loc <= 2; }

void TwoLines(TTopology &t, const TWizRec &w)
{
    // Without controllers each port leads straight to one tube: rod to tube 0 and head to tube 1,
    // the order in which FillValvePath stores the L and R lines.
    if (Is(w.SPDCONT_CTG, "S01")) {
        t.Head(9, 1);
        t.Rod(9, 0);
        t.Tube(0, -1, 2, 0);
        t.Tube(1, +1, 2, 0);
        t.N(0, 0, 0, 2);
        return;
    }
    const int locL = w.SPLOC_L, locR = w.SPLOC_R;
    if (Is(w.QUICK_CTG, "K01")) {
        t.SpdSide(0, -1);
        t.SpdSide(1, +1);
        // The locations index the 3 by 3 table, so other values leave before the lookup, with just
        // the two sides written.
        if (!ValidLocation(locL) || !ValidLocation(locR))
            return;
        const TBothLinesRow &r = kBothLines[locL][locR];
        t.Head(r.head.a, r.head.b);
        t.Rod(r.rod.a, r.rod.b);
        t.Spd(0, r.spd1.a, r.spd1.b);
        t.Spd(1, r.spd2.a, r.spd2.b);
        for (int i = 0; i < r.nTub; ++i)
            t.Tube(i, r.tubes[i].side, r.tubes[i].a, r.tubes[i].b);
        t.N(2, 0, 0, r.nTub);
        return;
    }
    // Selects the array the element lives in, and so which of N_quk and N_asv becomes 1.
    const bool asv = Is(w.QUICK_CTG, "K04") || Is(w.QUICK_CTG, "K05");
    if (Is(w.QUICK_CTG, "K03") || Is(w.QUICK_CTG, "K05")) {
        // Quick-exhaust valve on the rod-side line, speed controller on the head side.
        switch (locR) {
        case 0:
            t.Head(3, 0), t.Rod(4, 0), t.SpdSide(0, +1), t.Spd(0, 9, 1), t.Elem(asv, -1, 9, 0);
            t.Tube(0, -1, 2, 0), t.Tube(1, +1, 2, 0), t.NQuick(asv, 2);
            break;
        // Two tubes on the head side: head to tube 1, controller 0, tube 2. The rod goes through
        // the quick-exhaust element to tube 0, which makes three tubes.
        case 1:
            t.Head(9, 1), t.Rod(4, 0), t.SpdSide(0, +1), t.Spd(0, 9, 2), t.Elem(asv, -1, 9, 0);
            t.Tube(0, -1, 2, 0), t.Tube(1, +1, 3, 0), t.Tube(2, +1, 2, 0), t.NQuick(asv, 3);
            break;
        case 2:
            t.Head(9, 1), t.Rod(4, 0), t.SpdSide(0, +1), t.Spd(0, 2, 0), t.Elem(asv, -1, 9, 0);
            t.Tube(0, -1, 2, 0), t.Tube(1, +1, 3, 0), t.NQuick(asv, 2);
            break;
        default:
            break;
        }
        return;
    }
    // K02, K04 and any other code: quick-exhaust valve on the head-side line.
    switch (locL) {
    case 0:
        t.Head(4, 0), t.Rod(3, 0), t.SpdSide(0, -1), t.Spd(0, 9, 0), t.Elem(asv, +1, 9, 1);
        t.Tube(0, -1, 2, 0), t.Tube(1, +1, 2, 0), t.NQuick(asv, 2);
        break;
    // The rod line now takes tubes 0 and 1, so the head's tube behind the element moves from index
    // 1 to index 2.
    case 1:
        t.Head(4, 0), t.Rod(9, 0), t.SpdSide(0, -1), t.Spd(0, 9, 1), t.Elem(asv, +1, 9, 2);
        t.Tube(0, -1, 3, 0), t.Tube(1, -1, 2, 0), t.Tube(2, +1, 2, 0), t.NQuick(asv, 3);
        break;
    case 2:
        t.Head(4, 0), t.Rod(9, 0), t.SpdSide(0, -1), t.Spd(0, 2, 0), t.Elem(asv, +1, 9, 1);
        t.Tube(0, -1, 3, 0), t.Tube(1, +1, 2, 0), t.NQuick(asv, 2);
        break;
    default:
        break;
    }
}

// The speed controller on the one line of a one-line cylinder: s is the
// line's side (+1 head, -1 rod), port the port member writer.
template <class TPort>
bool OneLineController(TTopology &t, int s, int loc, TPort port)
{
    // The port writer comes in as a callable, so one set of rows serves both head and rod. Another
    // location writes nothing and still answers true.
    switch (loc) {
    case 0:
        // One tube is counted here; the TubeSide call gives the unused second slot the same side.
        port(3, 0), t.SpdSide(0, s), t.Spd(0, 9, 0), t.Tube(0, s, 2, 0), t.TubeSide(1, s), t.N(1, 0, 0, 1);
        return true;
    case 1:
        port(9, 0), t.SpdSide(0, s), t.Spd(0, 9, 1), t.Tube(0, s, 3, 0), t.Tube(1, s, 2, 0), t.N(1, 0, 0, 2);
        return true;
    case 2:
        port(9, 0), t.SpdSide(0, s), t.Spd(0, 2, 0), t.Tube(0, s, 3, 0), t.TubeSide(1, s), t.N(1, 0, 0, 1);
        return true;
    default:
        return true;
    }
}

// The quick-exhaust valve at the port, the speed controller behind it.
template <class TPort>
bool OneLineQuick(TTopology &t, int s, int loc, bool asv, TPort port)
{
    // Port and sides are written before the location is looked at, so they stay changed even when
    // location 0 is refused.
    port(4, 0);
    t.SpdSide(0, s);
    t.ElemSide(asv, s);
    t.TubeSide(0, s);
    t.TubeSide(1, s);
    switch (loc) {
    case 0:
        // The speed controller cannot sit at the port the valve takes.
        ShowMessageKey(QStringLiteral("ERRMSG500"), mtWarning);
        // This false passes through OneLine and BuildCalcTopology and becomes the result of
        // FillCalcObjectIn.
        return false;
    case 1:
        t.Spd(0, 9, 1), t.Elem(asv, s, 9, 0), t.Tube(0, s, 3, 0), t.Tube(1, s, 2, 0), t.NQuick(asv, 2);
        return true;
    case 2:
        t.Spd(0, 2, 0), t.Elem(asv, s, 9, 0), t.Tube(0, s, 3, 0), t.NQuick(asv, 1);
        return true;
    default:
        return true;
    }
}

bool OneLine(TTopology &t, const TWizRec &w)
{
    auto head = [&](int a, int b) { t.Head(a, b); };
    auto rod = [&](int a, int b) { t.Rod(a, b); };
    if (Is(w.SPDCONT_CTG, "S01")) {
        // C01 uses the head port with side +1; the other codes that reach this function use the
        // rod port with side -1.
        if (Is(w.CYLINDER_CTG, "C01")) {
            t.Head(9, 0);
            t.Tube(0, +1, 2, 0);
        } else {
            t.Rod(9, 0);
            t.Tube(0, -1, 2, 0);
        }
        t.N(0, 0, 0, 1);
        return true;
    }
    if (Is(w.QUICK_CTG, "K01")) {
        // A chosen left controller means the rod line; with a left id of 0 the right location on
        // the head line is used.
        if (w.SelectSPD_LID != 0)
            return OneLineController(t, -1, w.SPLOC_L, rod);
        return OneLineController(t, +1, w.SPLOC_R, head);
    }
    const bool asv = Is(w.QUICK_CTG, "K04") || Is(w.QUICK_CTG, "K05");
    // K03 and K05 put the valve on the rod line and read SPLOC_L; the remaining codes use the head
    // line and SPLOC_R.
    if (Is(w.QUICK_CTG, "K03") || Is(w.QUICK_CTG, "K05"))
        return OneLineQuick(t, -1, w.SPLOC_L, asv, rod);
    return OneLineQuick(t, +1, w.SPLOC_R, asv, head);
}

}  // namespace

// ------------------------------------------------------------ interface

int QuickExhaustClass(const TWizRec &Wiz)
{
    if (Is(Wiz.QUICK_CTG, "K01"))
        return 3;
    if (Is(Wiz.QUICK_CTG, "K04") || Is(Wiz.QUICK_CTG, "K05"))
        return 2;
    // Covers K02 and K03, and also a code that is not listed above.
    return 1;
}

// Writes the links, sides and counts for the record's circuit. It has to follow FillValvePath,
// which resets the tube sides to -1, -1, +1, +1; with one tube per line, tube 1 must end up as +1.
bool BuildCalcTopology(TTolm1Data &d, const TWizRec &Wiz)
{
    TTopology t{d};
    // A text comparison: C03 and above take the two-line rows, while C01, C02 and an empty code
    // take the one-line rows.
    if (Wiz.CYLINDER_CTG.Get() > QLatin1String("C02")) {
        TwoLines(t, Wiz);
        return true;
    }
    return OneLine(t, Wiz);
}

// Fills the structure for one run and answers whether it is complete. After false it may be partly
// written, since the steps before the failure are not undone.
bool FillCalcObjectIn(TGolbalCtrl &ctrl, TTolm1Data &d, int Mode, int NCal, const TWizRec &Wiz,
                      const TFillFlags &FillFlags, bool Connect)
{
    try {
        // Runs whatever the flags say, because it also checks and positions the parameter row for
        // the constants.
        FillConditions(ctrl, d, Mode, NCal, Wiz);
        if (FillFlags[0] == 1)
            FillConstants(ctrl, d);
        if (FillFlags[1] == 1)
            FillCylinder(ctrl, d, Wiz);
        // One of the three flags is enough to refill the whole valve path, and only mode 0 uses
        // it. In other modes those members keep what they held.
        if (Mode == 0 && (FillFlags[2] == 1 || FillFlags[3] == 1 || FillFlags[4] == 1))
            FillValvePath(ctrl, d, Wiz);
        FillFixedMembers(d);
        // A negative mode skips the connections even when Connect is set.
        if (Mode >= 0 && Connect)
            return BuildCalcTopology(d, Wiz);
        return true;
    } catch (const EFillStop &) {
        return false;
    } catch (const EDataSetError &) {
        // A column the catalogue lacks, or a value that is no number.
        return false;
    }
}

#include "UManifoldFile.h"
#include "UDesignFile.h"

#include "UCalcWizRec.h"
#include "UIniFile.h"
#include "UNumberText.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace {

const char *const kUnitKeys[suCount] = {"LengthR", "LengthL", "Stroke", "SupplyPressure",
                                       "Loadmass", "LoadForce", "Mountionangle", "Frictionfactor"};
// The file lists the supply pressure before the stroke.
constexpr TStationUnit kUnitFileOrder[suCount] = {suLengthR, suLengthL, suSupplyPressure, suStroke,
                                                  suLoadmass, suLoadForce, suMountionangle, suFrictionfactor};

const QString kManifold = QStringLiteral("ManifoldRecord");
const QString kList = QStringLiteral("ResRecordArray");
const QString kRes = QStringLiteral("ResRecord");
const QString kButtons = QStringLiteral("ButtonName");
const QString kPub = QStringLiteral("PubRecord");
const QString kPubRes = QStringLiteral("PubResRecord");
const QString kInput = QStringLiteral("InputValue");

QString real(double v) { return FloatToStr(v); }
QString flag(bool v) { return v ? QStringLiteral("1") : QStringLiteral("0"); }
QString idx(const QString &name, int i) { return QStringLiteral("%1[%2].").arg(name).arg(i); }

// Offsets, not member pointers: the record is packed, so its doubles may sit
// at odd addresses and are copied in and out byte-wise.
struct TResField
{
    const char *Name;
    std::size_t Offset;
};
const TResField kResFields[] = {
    {"RES_STROKETIME", offsetof(TManifoldResRecord, RES_STROKETIME)},
    {"RES_PISTONSTIME", offsetof(TManifoldResRecord, RES_PISTONSTIME)},
    {"RES_90OUTTIME", offsetof(TManifoldResRecord, RES_90OUTTIME)},
    {"RES_AVESPEED", offsetof(TManifoldResRecord, RES_AVESPEED)},
    {"RES_MAXSPEED", offsetof(TManifoldResRecord, RES_MAXSPEED)},
    {"RES_ENDSPEED", offsetof(TManifoldResRecord, RES_ENDSPEED)},
    {"RES_MAXACCEL", offsetof(TManifoldResRecord, RES_MAXACCEL)},
    {"RES_MAXPRESS", offsetof(TManifoldResRecord, RES_MAXPRESS)},
    {"RES_ENDPRESS", offsetof(TManifoldResRecord, RES_ENDPRESS)},
    {"RES_OUFUKUAIR", offsetof(TManifoldResRecord, RES_OUFUKUAIR)},
    {"RES_SYOYOUAIR", offsetof(TManifoldResRecord, RES_SYOYOUAIR)},
};

int stationCodeNumber(const QString &code) { return code.mid(1, 2).toInt(); }

} // namespace

// --------------------------------------------------------------------------

QString ValveCodeOfGrid(int family, int row)
{
    if (family < 0 || family > 3 || row < 0 || row > 4)
        return QString();
    return QStringLiteral("V%1").arg(family * 5 + row + 1, 2, 10, QLatin1Char('0'));
}

QString GridPosOfValveCode(const QString &code)
{
    if (code.size() != 3 || !code.startsWith(QLatin1Char('V')))
        return QString();
    bool ok = false;
    const int n = code.mid(1).toInt(&ok);
    if (!ok || n < 1 || n > 20)
        return QString();
    return QString::number((n - 1) / 5) + QString::number((n - 1) % 5);
}

QStringList QuickExhaustCodes(const QString &c, const QString &s)
{
    const bool c01 = c == QLatin1String("C01"), c02 = c == QLatin1String("C02");
    if (c01 || c02) {
        if (s == QLatin1String("S02"))
            return c01 ? QStringList{"K01", "K02", "K04"} : QStringList{"K01", "K03", "K05"};
        return {"K01"};
    }
    if (s == QLatin1String("S03"))
        return {"K01", "K02", "K03", "K04", "K05"};
    if (s == QLatin1String("S01") || s == QLatin1String("S02"))
        return {"K01"};
    return {};
}

bool SpeedControllerOffered(const QString &c, const QString &s)
{
    const int n = stationCodeNumber(s);
    if (n < 1 || n > 4)
        return false;
    return n < 4 || c == QLatin1String("C01") || c == QLatin1String("C02");
}

TStationInputRules StationInputRules(const QString &c, const QString &s, const QString &q, int mode)
{
    TStationInputRules r;
    const bool s01 = s == QLatin1String("S01");
    if (c == QLatin1String("C01")) {
        r.TubeR = true;
        r.SpeedR = !s01;
    } else if (c == QLatin1String("C02")) {
        r.TubeL = true;
        r.SpeedL = !s01;
    } else {
        r.TubeR = r.TubeL = true;
        if (s == QLatin1String("S02")) {
            r.SpeedR = r.SpeedL = true;
        } else if (s == QLatin1String("S03")) {
            const bool k35 = q == QLatin1String("K03") || q == QLatin1String("K05");
            const bool k24 = q == QLatin1String("K02") || q == QLatin1String("K04");
            r.SpeedR = !k24;
            r.SpeedL = !k35;
        }
    }
    r.QuickModel = !q.isEmpty() && q != QLatin1String("K01");
    r.QuickOpening = q == QLatin1String("K04") || q == QLatin1String("K05");
    r.Silencer = mode == 2;
    r.SupplyPressure = mode == 1;
    return r;
}

void ForgetClosedModels(TWizRec &w, const TStationInputRules &r)
{
    if (!r.SpeedL) {
        w.SelectSPD_LID = 0;
        w.LOD_SPDCONT_L.Clear();
    }
    if (!r.SpeedR) {
        w.SelectSPD_RID = 0;
        w.LOD_SPDCONT_R.Clear();
    }
    if (!r.QuickModel) {
        w.SelectQuickID = 0;
        w.LOD_QUICK.Clear();
    }
    if (!r.TubeR) {
        w.SelectTubeID = 0;
        w.LOD_TUBE.Clear();
    }
    if (!r.TubeL) {
        w.SelectTubeID2 = 0;
        w.LOD_TUBE2.Clear();
    }
    if (!r.Silencer) {
        w.SelectSilenserID = 0;
        w.LOD_SILENCER.Clear();
    }
}

// --------------------------------------------------------------------------

void InitStationRecords(TManifoldDesign &d, int count, const TStationDefaults &def)
{
    count = std::clamp(count, kManifoldMinStations, kManifoldMaxStations);
    TManifoldCase &c = d.Case;
    c.StationCount = count;
    c.Pub.CylCount = count;
    c.Res = {};
    c.PubRes = {};
    c.Trend.clear();
    for (int n = 0; n < kManifoldMaxStations; ++n) {
        TManifoldRecord &r = c.Stations[std::size_t(n)];
        ResetWizRec(r.Wiz);
        TWizRec &w = r.Wiz;
        w.STROKE = def.Stroke;
        w.PRESSUE = def.Pressure;
        w.WEIGHT = def.Weight;
        w.POWER = def.Power;
        w.CFT_STA = def.Friction;
        w.ANGLE = def.Angle;
        w.SPDCONT_R = def.OpeningR;
        w.SPDCONT_L = def.OpeningL;
        w.KAIDO_SPDR = def.OpeningR;
        w.KAIDO_SPDL = def.OpeningL;
        w.KAIDO_QUICK = def.OpeningQuick;
        w.KAIDO_SILENSER = 100;
        w.LENGTH_R = def.LengthR;
        w.LENGTH_L = def.LengthL;
        w.USE = def.Use;
        w.CFT_STA_CTG = def.FrictionKind;
        w.PUSH_PULL = 1;
        r.SelectSOL_CTG = 0;
        r.Checked = n < count ? 1 : 0;
        if (n < count) {
            w.CYLINDER_CTG.Set(QStringLiteral("C03"));
            w.SPDCONT_CTG.Set(QStringLiteral("S03"));
            w.QUICK_CTG.Set(QStringLiteral("K01"));
            w.VALVE_CTG.Set(QStringLiteral("V11"));
        }
        d.List[std::size_t(n)] = TStationListEntry{};
        d.Units[std::size_t(n)] = def.Units;
        d.FitBothSides[std::size_t(n)] = {true, true};
    }
    d.CurStation = -1;
    d.LastCylNum = 0;
}

void CopyStation(TManifoldDesign &d, int dest, int source)
{
    if (dest == source || dest < 0 || source < 0 || dest >= kManifoldMaxStations || source >= kManifoldMaxStations)
        return;
    TManifoldRecord &to = d.Case.Stations[std::size_t(dest)];
    const uint8_t tick = to.Checked;
    const QString stem = to.Wiz.WriteFileName.Get();
    to = d.Case.Stations[std::size_t(source)];
    to.Checked = tick;
    to.Wiz.WriteFileName.Set(stem);
    d.List[std::size_t(dest)] = d.List[std::size_t(source)];
    d.Units[std::size_t(dest)] = d.Units[std::size_t(source)];
    d.FitBothSides[std::size_t(dest)] = d.FitBothSides[std::size_t(source)];
}

void DeleteStation(TManifoldDesign &d, int station)
{
    TManifoldCase &c = d.Case;
    if (station < 0 || station >= c.StationCount || c.StationCount <= kManifoldMinStations)
        return;
    for (int i = station + 1; i < c.StationCount; ++i) {
        const auto to = std::size_t(i - 1), from = std::size_t(i);
        // The stem of the trend file belongs to the case, not to station 0.
        const QString stem = c.Stations[0].Wiz.WriteFileName.Get();
        c.Stations[to] = c.Stations[from];
        c.Stations[0].Wiz.WriteFileName.Set(stem);
        c.Res[to] = c.Res[from];
        d.List[to] = d.List[from];
        d.Units[to] = d.Units[from];
        d.FitBothSides[to] = d.FitBothSides[from];
    }
    const auto last = std::size_t(c.StationCount - 1);
    c.Stations[last].Checked = 0;
    c.Res[last] = {};
    --c.StationCount;
    c.Pub.CylCount = c.StationCount;
}

// --------------------------------------------------------------------------

const QStringList &ManifoldWizRecKeys()
{
    static const QStringList keys = QStringLiteral(
        "USER_RECNUM SIM_WIZ OLD_LOD_CYLINDER JOINTYPE CYLINDER_CTG QUICK_CTG SPDCONT_CTG VALVE_CTG STROKE_TIME STROKE "
        "TEMPERRURE PRESSUE WEIGHT POWER ANGLE USE CFT_STA CFT_STA_CTG LENGTH_R LENGTH_L SPDCONT_R SPDCONT_L SPLOC_R "
        "SPLOC_L USE_NUMBER KAIDO_SPDR KAIDO_SPDL KAIDO_QUICK KAIDO_SILENSER PUSH_PULL LOD_CYLINDER LOD_VALVE "
        "LOD_MANIHOLD LOD_SILENCER LOD_TUBE LOD_TUBE2 LOD_QUICK LOD_SPDCONT_R LOD_SPDCONT_L SelectCylinderID "
        "SelectValveID SelectSilenserID SelectTubeID SelectTubeID2 SelectSPD_RID SelectSPD_LID SelectQuickID "
        "SelectShockAbs JOINTL_CYLINDER JOINTR_CYLINDER JOINTL_VALVE JOINTR_VALVE JOINTL_SPECON JOINTR_SPECON "
        "JOINTL_QUICK JOINTR_QUICK JOINTL_CYLINDERID JOINTR_CYLINDERID JOINTL_VALVEID JOINTR_VALVEID JOINTL_SPECONID "
        "JOINTR_SPECONID JOINTL_QUICKID JOINTR_QUICKID SUPPORT_CTG JOINT_CTG ValveImageNo PrintMemo SelectCylSeries "
        "SelectValSeries SelectTubSeries SelectTubeDout SelectTubeDoutT LastFitTarget ABS_SELECT_LOD "
        "ABS_OTHER_MASATU ABS_USE_HINDO ABS_USENUM ABS_PRINT_MEMO REPLACE_SHIJT LOD_SHOCKABS SHOCKABS_NUM "
        "CaclSelectSilenserID CaclSelectSPD_RID CaclSelectSPD_LID UseSSC REDUCEDPRE_CTG ActionType InterPosition "
        "SensorDelayTime CylName SelectPubSPD_RID SelectPubSPD_LID PubLOD_SPDCONT_R PubLOD_SPDCONT_L PubKAIDO_SPDR "
        "PubKAIDO_SPDL SelectPubTubeID SelectPubTubeID2 PubLOD_TUBE PubLOD_TUBE2 PubLENGTH_R PubLENGTH_L pr "
        "RegulatorPosition C_left b_left C_right b_right CompositionPosition flag_DorC")
                                        .split(QLatin1Char(' '));
    return keys;
}

QStringList BuildManifoldSaveText(const TManifoldDesign &d)
{
    TIniFile ini(QString(), false);
    const TManifoldCase &c = d.Case;
    const int count = std::clamp(c.StationCount, kManifoldMinStations, kManifoldMaxStations);
    ini.WriteString(kManifold, QStringLiteral("ManifoldRecord[0].WizRecArray.WriteFileName"),
                    c.Stations[0].Wiz.WriteFileName.Get());
    for (int i = 0; i < count; ++i) {
        const TManifoldRecord &r = c.Stations[std::size_t(i)];
        ini.WriteString(kManifold, idx(kManifold, i) + QLatin1String("SelectSOL_CTG"), QString::number(r.SelectSOL_CTG));
        ini.WriteString(kManifold, idx(kManifold, i) + QLatin1String("Checked"), flag(r.Checked));
        WriteWizRecKeys(ini, kManifold, r.Wiz, ManifoldWizRecKeys(), idx(kManifold, i) + QLatin1String("WizRecArray."));
    }
    for (int i = 0; i < count; ++i) {
        const TStationListEntry &e = d.List[std::size_t(i)];
        const QString p = idx(kList, i);
        ini.WriteString(kList, p + QLatin1String("CylName"), e.CylName);
        ini.WriteString(kList, p + QLatin1String("MovingIndex"), QString::number(e.MovingIndex));
        ini.WriteString(kList, p + QLatin1String("CylIndex"), QString::number(e.CylIndex));
        ini.WriteString(kList, p + QLatin1String("SpeedIndex"), QString::number(e.SpeedIndex));
        ini.WriteString(kList, p + QLatin1String("QuickIndex"), QString::number(e.QuickIndex));
        ini.WriteString(kList, p + QLatin1String("SolenoidIndex"), QString::number(e.SolenoidIndex));
        ini.WriteString(kList, p + QLatin1String("SupIndex"), QString::number(e.SupIndex));
    }
    for (int i = 0; i < count; ++i)
        for (const TResField &f : kResFields)
            ini.WriteString(kRes, idx(kRes, i) + QLatin1String(f.Name),
                            real(PackedField<double>(&c.Res[std::size_t(i)], f.Offset)));
    for (int i = 0; i < count; ++i)
        for (TStationUnit u : kUnitFileOrder) {
            const TUnitButtonState &b = d.Units[std::size_t(i)][u];
            const QString p = idx(kButtons, i) + QLatin1String(kUnitKeys[u]);
            ini.WriteString(kButtons, p + QLatin1String(".Caption"), b.Caption.left(50));
            ini.WriteString(kButtons, p + QLatin1String(".ItemIndex"), QString::number(b.ItemIndex));
        }
    const TManifoldPubRecord &pub = c.Pub;
    ini.WriteString(kPub, QStringLiteral("PubManihold_ID"), QString::number(pub.PubManihold_ID));
    ini.WriteString(kPub, QStringLiteral("PubSilencer_ID"), QString::number(pub.PubSilencer_ID));
    ini.WriteString(kPub, QStringLiteral("PubVMANI_KYUKI"), flag(pub.PubVMANI_KYUKI));
    ini.WriteString(kPub, QStringLiteral("PubVMANI_HAIKI"), flag(pub.PubVMANI_HAIKI));
    ini.WriteString(kPub, QStringLiteral("PubVSILENCER_KAIDO"), real(pub.PubVSILENCER_KAIDO));
    ini.WriteString(kPub, QStringLiteral("PubVPRESSURE"), real(pub.PubVPRESSURE));
    ini.WriteString(kPub, QStringLiteral("PubVTEMPERTURE"), real(pub.PubVTEMPERTURE));
    ini.WriteString(kPub, QStringLiteral("PubVALVE_CTG_0"), flag(pub.PubVALVE_CTG_0));
    ini.WriteString(kPub, QStringLiteral("PubVALVE_CTG"), pub.PubVALVE_CTG.Get());
    ini.WriteString(kPub, QStringLiteral("CylCount"), QString::number(count));
    ini.WriteString(kPubRes, QStringLiteral("PubVRES_DOUFUKUAIR"), real(c.PubRes.PubVRES_DOUFUKUAIR));
    ini.WriteString(kPubRes, QStringLiteral("PubVRES_DSYOYOUAIR"), real(c.PubRes.PubVRES_DSYOYOUAIR));

    const TManifoldInputValues &v = d.Inputs;
    auto put = [&](const char *key, const QString &value) { ini.WriteString(kInput, QLatin1String(key), value); };
    put("CurSelectNum", QString::number(d.CurStation));
    put("TotalCount", QString::number(count));
    put("vSpconFilterK", d.vSpconFilterK);
    put("SHC_CALCSEL", QString::number(d.SHC_CALCSEL));
    put("SHC_SETCTG", QString::number(d.SHC_SETCTG));
    put("CalcAbsError", QString::number(d.CalcAbsError));
    put("LastCylNum", QString::number(d.LastCylNum));
    put("EdtManifoldnum.Text", v.ManifoldText);
    put("EdtSilencerNum.Text", v.SilencerText);
    put("CmbOpeningSilencer.Visible", flag(v.OpeningSilencerVisible));
    put("CmbSolenoid.ItemIndex", QString::number(v.CmbSolenoidIndex));
    put("CmbSup.ItemIndex", QString::number(v.CmbSupIndex));
    put("RbExhaustBothSide.Enabled", flag(v.ExhaustBothEnabled));
    put("RbSupplyBothSide.Enabled", flag(v.SupplyBothEnabled));
    put("CmbPress.Text", v.PressText);
    put("SbPress.ItemIndex", QString::number(v.Press.ItemIndex));
    put("SbPress.Caption", v.Press.Caption);
    put("SbPress.CurNum", real(v.PressCurNum));
    put("CmbAmbientTemp.Text", v.TempText);
    put("SbAmbientTemp.ItemIndex", QString::number(v.Temp.ItemIndex));
    put("SbAmbientTemp.Caption", v.Temp.Caption);
    put("SbAmbientTemp.CurNum", real(v.TempCurNum));
    put("CmbApplication.ItemIndex", QString::number(v.CmbApplicationIndex));
    put("CmbFrictionfactor.ItemIndex", QString::number(v.CmbFrictionIndex));
    put("SbAirCycle.ItemIndex", QString::number(v.AirCycle.ItemIndex));
    put("SbAirCycle.Caption", v.AirCycle.Caption);
    put("SbRequired.ItemIndex", QString::number(v.Required.ItemIndex));
    put("SbRequired.Caption", v.Required.Caption);
    put("SbEnergy.ItemIndex", QString::number(v.Energy.ItemIndex));
    put("SbEnergy.Caption", v.Energy.Caption);
    put("SbAllowable.ItemIndex", QString::number(v.Allowable.ItemIndex));
    put("SbAllowable.Caption", v.Allowable.Caption);

    QStringList lines = ini.Text().split(QRegularExpression(QStringLiteral("\r?\n")));
    lines.removeAll(QString());
    return lines;
}

bool ManifoldFileCountsValid(const TIniFile &ini)
{
    // A count the file's stations do not bear out is refused by its key:
    // the screen would make up the missing stations.
    auto refuse = [](const char *key) { throw EDesignFileRefusal(QStringLiteral("MSGFILEVALUE"), {QLatin1String(key)}); };
    int count = 0;
    if (!TryStrToWhole(ini.ReadString(kInput, QStringLiteral("TotalCount"), QString()), count) ||
        count < kManifoldMinStations || count > kManifoldMaxStations)
        refuse("TotalCount");
    for (int i = 0; i < count; ++i)
        if (!ini.ValueExists(kManifold, idx(kManifold, i) + QLatin1String("Checked")) ||
            !ini.ValueExists(kList, idx(kList, i) + QLatin1String("CylName")))
            refuse("TotalCount");
    int cur = 0;
    if (!TryStrToWhole(ini.ReadString(kInput, QStringLiteral("CurSelectNum"), QString()), cur) || cur < -1 || cur >= count)
        refuse("CurSelectNum");
    return true;
}

void CheckManifoldShownBoxes(const TManifoldDesign &d)
{
    auto refuse = [](const QString &key) { throw EDesignFileRefusal(QStringLiteral("MSGFILEVALUE"), {key}); };
    if (d.Inputs.OpeningSilencerVisible && d.Case.Pub.PubVSILENCER_KAIDO == 0)
        refuse(QStringLiteral("PubVSILENCER_KAIDO"));
    for (int i = 0; i < std::clamp(d.Case.StationCount, 0, kManifoldMaxStations); ++i) {
        const TManifoldRecord &r = d.Case.Stations[std::size_t(i)];
        const TWizRec &w = r.Wiz;
        const TStationInputRules open =
            StationInputRules(w.CYLINDER_CTG.Get(), w.SPDCONT_CTG.Get(), w.QUICK_CTG.Get(), r.SelectSOL_CTG);
        const QString prefix = idx(kManifold, i) + QLatin1String("WizRecArray.");
        if (open.TubeR && w.LENGTH_R == 0)
            refuse(prefix + QLatin1String("LENGTH_R"));
        if (open.TubeL && w.LENGTH_L == 0)
            refuse(prefix + QLatin1String("LENGTH_L"));
    }
}

void ReadManifoldSections(const TIniFile &ini, TManifoldDesign &d)
{
    TManifoldCase &c = d.Case;
    c.StationCount = std::clamp(ini.ReadInteger(kInput, QStringLiteral("TotalCount"), 0), kManifoldMinStations,
                                kManifoldMaxStations);
    const int count = c.StationCount;
    c.Stations[0].Wiz.WriteFileName.Set(
        ini.ReadString(kManifold, QStringLiteral("ManifoldRecord[0].WizRecArray.WriteFileName"), QString()).left(50));
    for (int i = 0; i < count; ++i) {
        TManifoldRecord &r = c.Stations[std::size_t(i)];
        const QString stem = r.Wiz.WriteFileName.Get();
        r.SelectSOL_CTG = ini.ReadInteger(kManifold, idx(kManifold, i) + QLatin1String("SelectSOL_CTG"), 0);
        r.Checked = ini.ReadInteger(kManifold, idx(kManifold, i) + QLatin1String("Checked"), 0) == 1 ? 1 : 0;
        ReadWizRecKeys(ini, kManifold, r.Wiz, ManifoldWizRecKeys(), idx(kManifold, i) + QLatin1String("WizRecArray."));
        r.Wiz.WriteFileName.Set(stem);
        if (!ini.ValueExists(kManifold, idx(kManifold, i) + QLatin1String("WizRecArray.PUSH_PULL")))
            r.Wiz.PUSH_PULL = 1;
    }
    auto byte = [&](const QString &section, const QString &key) {
        return uint8_t(std::clamp(ini.ReadInteger(section, key, 0), 0, 255));
    };
    for (int i = 0; i < count; ++i) {
        TStationListEntry &e = d.List[std::size_t(i)];
        const QString p = idx(kList, i);
        e.CylName = ini.ReadString(kList, p + QLatin1String("CylName"), QString()).left(50);
        e.MovingIndex = byte(kList, p + QLatin1String("MovingIndex"));
        e.CylIndex = byte(kList, p + QLatin1String("CylIndex"));
        e.SpeedIndex = byte(kList, p + QLatin1String("SpeedIndex"));
        e.QuickIndex = byte(kList, p + QLatin1String("QuickIndex"));
        e.SolenoidIndex = byte(kList, p + QLatin1String("SolenoidIndex"));
        e.SupIndex = byte(kList, p + QLatin1String("SupIndex"));
    }
    for (int i = 0; i < count; ++i)
        for (const TResField &f : kResFields)
            SetPackedField<double>(&c.Res[std::size_t(i)], f.Offset,
                                   ini.ReadFloat(kRes, idx(kRes, i) + QLatin1String(f.Name), 0));
    for (int i = 0; i < count; ++i)
        for (int u = 0; u < suCount; ++u) {
            TUnitButtonState &b = d.Units[std::size_t(i)][std::size_t(u)];
            const QString p = idx(kButtons, i) + QLatin1String(kUnitKeys[u]);
            b.Caption = ini.ReadString(kButtons, p + QLatin1String(".Caption"), QString()).left(50);
            b.ItemIndex = ini.ReadInteger(kButtons, p + QLatin1String(".ItemIndex"), 0);
        }
    TManifoldPubRecord &pub = c.Pub;
    pub.PubManihold_ID = ini.ReadInteger(kPub, QStringLiteral("PubManihold_ID"), 0);
    pub.PubSilencer_ID = ini.ReadInteger(kPub, QStringLiteral("PubSilencer_ID"), 0);
    pub.PubVMANI_KYUKI = ini.ReadInteger(kPub, QStringLiteral("PubVMANI_KYUKI"), 0) == 1;
    pub.PubVMANI_HAIKI = ini.ReadInteger(kPub, QStringLiteral("PubVMANI_HAIKI"), 0) == 1;
    pub.PubVSILENCER_KAIDO = ini.ReadFloat(kPub, QStringLiteral("PubVSILENCER_KAIDO"), 0);
    pub.PubVPRESSURE = ini.ReadFloat(kPub, QStringLiteral("PubVPRESSURE"), 0);
    pub.PubVTEMPERTURE = ini.ReadFloat(kPub, QStringLiteral("PubVTEMPERTURE"), 0);
    pub.PubVALVE_CTG_0 = ini.ReadInteger(kPub, QStringLiteral("PubVALVE_CTG_0"), 0) == 1;
    pub.PubVALVE_CTG.Set(ini.ReadString(kPub, QStringLiteral("PubVALVE_CTG"), QString()).left(50));
    pub.CylCount = count;
    c.PubRes.PubVRES_DOUFUKUAIR = ini.ReadFloat(kPubRes, QStringLiteral("PubVRES_DOUFUKUAIR"), 0);
    c.PubRes.PubVRES_DSYOYOUAIR = ini.ReadFloat(kPubRes, QStringLiteral("PubVRES_DSYOYOUAIR"), 0);

    auto integer = [&](const char *key) { return ini.ReadInteger(kInput, QLatin1String(key), 0); };
    auto text = [&](const char *key) { return ini.ReadString(kInput, QLatin1String(key), QString()); };
    auto number = [&](const char *key) { return ini.ReadFloat(kInput, QLatin1String(key), 0); };
    d.SHC_CALCSEL = std::clamp(integer("SHC_CALCSEL"), 0, 5);
    d.SHC_SETCTG = std::clamp(integer("SHC_SETCTG"), -1, 1);
    d.CurStation = std::clamp(integer("CurSelectNum"), -1, count - 1);
    d.vSpconFilterK = text("vSpconFilterK");
    d.CalcAbsError = integer("CalcAbsError");
    d.LastCylNum = std::clamp(integer("LastCylNum"), 0, count - 1);
    TManifoldInputValues &v = d.Inputs;
    v.ManifoldText = text("EdtManifoldnum.Text");
    v.SilencerText = text("EdtSilencerNum.Text");
    v.OpeningSilencerVisible = integer("CmbOpeningSilencer.Visible") == 1;
    v.CmbSolenoidIndex = integer("CmbSolenoid.ItemIndex");
    v.CmbSupIndex = integer("CmbSup.ItemIndex");
    v.ExhaustBothEnabled = integer("RbExhaustBothSide.Enabled") == 1;
    v.SupplyBothEnabled = integer("RbSupplyBothSide.Enabled") == 1;
    v.PressText = text("CmbPress.Text");
    v.Press = {text("SbPress.Caption"), integer("SbPress.ItemIndex")};
    v.PressCurNum = number("SbPress.CurNum");
    v.TempText = text("CmbAmbientTemp.Text");
    v.Temp = {text("SbAmbientTemp.Caption"), integer("SbAmbientTemp.ItemIndex")};
    v.TempCurNum = number("SbAmbientTemp.CurNum");
}

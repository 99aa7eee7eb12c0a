/*
 * Builds the catalogue queries of two model pickers and works on the rows they fetch.
 * BuildPickerSql serves a picker that asks step by step, with one query per purpose, while
 * BuildModelListSql makes one query whose result TModelList loads and then narrows in memory by
 * series, connection type and Id. Both builders use PickerConnectionColumn, so a kind's connection
 * type is selected and read back under the same column name. Codes and ids travel as bound
 * parameters whose order must follow the question marks in the text; table, column and region
 * names and the side filters are joined in as SQL text.
 */
#include "UPickerCatalogue.h"
#include "UClientDataSet.h"

#include <QSet>

#include <cmath>

namespace {

// A second circuit code accepted for speed controllers, whatever code the circuit itself gives.
const QString kS05 = QStringLiteral("S05");

// Quick exhausts and both speed-controller sides share M_Specon, so the circuit code has to tell
// their rows apart. The empty result for an unknown kind is what makes BuildPickerSql return no
// query.
QString tableOf(int kind)
{
    switch (kind) {
    case pkCylinder: return QStringLiteral("M_Cylinder");
    case pkValve: return QStringLiteral("M_Valve");
    case pkManifold: return QStringLiteral("M_MANIHOLD");
    case pkSilencer: return QStringLiteral("M_Sil");
    case pkTubeR:
    case pkTubeL: return QStringLiteral("M_Tube");
    case pkQuickExhaust:
    case pkSpeedConR:
    case pkSpeedConL: return QStringLiteral("M_Specon");
    default: return QString();
    }
}

// The circuit code a kind's rows are chosen by; empty for kinds chosen by
// series alone.
QString codeOf(const TPickerInput &in)
{
    switch (in.ComponentKind) {
    case pkCylinder: return in.Circuit.CylinderCode;
    case pkValve: return in.Circuit.ValveCode;
    case pkQuickExhaust: return in.Circuit.QuickCode;
    case pkSpeedConR:
    case pkSpeedConL: return in.Circuit.SpeedConCode;
    default: return QString();
    }
}

bool isSpeedCon(int kind) { return kind == pkSpeedConR || kind == pkSpeedConL; }

// The code condition of a kind (prefix "A." or none), its parameter added.
QString codeCondition(const TPickerInput &in, const QString &prefix, QVariantList &params)
{
    const int kind = in.ComponentKind;
    // These kinds get no condition and params stays untouched, so the number of parameters still
    // equals the number of question marks.
    if (kind != pkCylinder && kind != pkValve && kind != pkQuickExhaust && !isSpeedCon(kind))
        return QString();
    // The parameter is appended right here, so the caller must place the returned text before the
    // conditions whose parameters it adds later.
    params << codeOf(in);
    // Two question marks need two parameters: the circuit's own code, then S05. The brackets keep
    // the "or" together once further conditions are joined with "and", which binds tighter.
    if (isSpeedCon(kind)) {
        params << kS05;
        return QStringLiteral("(") + prefix + QStringLiteral("Id_Circuit=? or ") + prefix
               + QStringLiteral("Id_Circuit=?)");
    }
    return prefix + QStringLiteral("Id_Circuit=?");
}

} // namespace

// Cylinders have two port columns and the circuit code picks one: C01 reads TYPE_HEADPORT, other
// codes TYPE_RODPORT. The empty result for tubes tells callers to leave the column out of their
// SQL.
QString PickerConnectionColumn(int kind, const QString &cylinderCode)
{
    switch (kind) {
    case pkCylinder:
        return cylinderCode == QLatin1String("C01") ? QStringLiteral("TYPE_HEADPORT")
                                                     : QStringLiteral("TYPE_RODPORT");
    case pkValve:
    case pkManifold: return QStringLiteral("TYPE_DIAMETER_A");
    case pkSilencer: return QStringLiteral("TYPE_DIAMETER");
    case pkQuickExhaust:
    case pkSpeedConR:
    case pkSpeedConL: return QStringLiteral("TYPE_DIAMETER_OUT");
    default: return QString();
    }
}

QString PickerEditorTable(int kind)
{
    // Has to be tested first, because tableOf does know a table for the manifold.
    if (kind == pkManifold)
        return QString();
    return tableOf(kind);
}

bool IsTubeKind(int kind)
{
    return kind == pkTubeR || kind == pkTubeL;
}

const QStringList &PickerPortTypes()
{
    static const QStringList types{"M", "RC", "R", "G", "U", "NPT", "NPTF", "F", "C"};
    return types;
}

// Works down through exceptions: cylinders fill their template, other kinds but valves return the
// name at once, and valves get a suffix when their code is in the list. A valve with port type M
// and diameterAC 5 gets " (M5)"; one with RC and 0.25 gets " (-02)".
QString PickerModelNumber(int kind, const QString &valveCode, const QString &name, const QString &typeA,
                          double diameterA, const QString &diameterAC)
{
    if (kind == pkCylinder)
        return FillModelTemplate(name, QStringLiteral("[]"), QStringLiteral("[]"));
    if (kind != pkValve)
        return name;
    static const QStringList suffixed{"V16", "V17", "V18", "V19", "V20"};
    if (!suffixed.contains(valveCode))
        return name;
    // These port types show the size as a code from the table below; other types show type and
    // diameter text directly.
    static const QStringList inch{"RC", "G", "NPT", "NPTF"};
    if (!inch.contains(typeA))
        return name + QStringLiteral(" (") + typeA + diameterAC + QLatin1Char(')');
    static const struct { double size; const char *suffix; } sizes[] = {
        {0.125, " (-01)"}, {0.25, " (-02)"}, {0.375, " (-03)"}, {0.5, " (-04)"}, {0.75, " (-06)"},
        {1, " (-10)"}, {1.25, " (-12)"}, {1.5, " (-14)"}, {2, " (-20)"},
    };
    // Exact comparison works because the listed sizes are sums of powers of two, which a double
    // holds without rounding. A size outside the table, including the 0 of an unreadable value,
    // leaves the name without a suffix.
    for (const auto &s : sizes) {
        if (diameterA == s.size)
            return name + QLatin1String(s.suffix);
    }
    return name;
}

QString PickerFieldText(const TClientDataSet &ds, const QString &field)
{
    // Testing for the field first lets callers ask for columns that a given query did not select.
    if (!ds.FindField(field))
        return QString();
    return ds.FieldByName(field).AsString().trimmed();
}

// Gathers its values from the record the dataset stands on, so the caller positions it first.
// Missing columns count as empty or 0, which lets rows of other kinds pass through the same call.
QString PickerModelNumber(int kind, const QString &valveCode, const TClientDataSet &row)
{
    const QString name = row.FindField(QStringLiteral("M_Name"))
                             ? row.FieldByName(QStringLiteral("M_Name")).AsString()
                             : QString();
    double diameter = 0;
    if (row.FindField(QStringLiteral("DIAMETER_A"))) {
        try {
            diameter = row.FieldByName(QStringLiteral("DIAMETER_A")).AsFloat();
        } catch (const EDataSetError &) {
            diameter = 0;   // a value that does not read counts as 0
        }
    }
    return PickerModelNumber(kind, valveCode, name, PickerFieldText(row, QStringLiteral("TYPE_DIAMETER_A")),
                             diameter, PickerFieldText(row, QStringLiteral("DIAMETER_A_C")));
}

// The result is a piece of SQL that the builders join with "and", so a fragment containing an "or"
// needs its own brackets.
QString PickerSideFilter(const TPickerInput &in)
{
    if (!in.UseSpeedControllerFilters)
        return QString();
    if (in.ComponentKind == pkSpeedConR)
        return in.RightSpeedControllerFilter;
    if (in.ComponentKind == pkSpeedConL)
        return in.LeftSpeedControllerFilter;
    return QString();
}

// Collects conditions in a list and joins them with "and", adding parameters in the same order. An
// unknown purpose returns an empty query, as does a kind without a table. The narrowing is read
// for the model list and the series rows but ignored for the other two purposes.
TPickerQuery BuildPickerSql(const TPickerInput &in, int purpose, const QString &seriesId,
                            const TPickerNarrowing &narrowing, int currentId)
{
    TPickerQuery q;
    const int kind = in.ComponentKind;
    const QString table = tableOf(kind);
    // The region is used as a column name, so an empty one would leave broken SQL such as "B.>0".
    // This also stops the current-model lookup, although its text has no region in it.
    if (table.isEmpty() || in.Region.isEmpty())
        return q;
    const QString &r = in.Region;
    const QString column = PickerConnectionColumn(kind, in.Circuit.CylinderCode);
    const QString side = PickerSideFilter(in);

    switch (purpose) {
    case ppSeries: {
        // There is no "distinct", so a series comes back once for each matching model, along with
        // that model's name.
        QString select = QStringLiteral("select A.M_Name,B.SeriesMst,A.SeriesId");
        if (kind == pkCylinder || kind == pkValve || kind == pkQuickExhaust || isSpeedCon(kind))
            select += QStringLiteral(",A.Id_Circuit");
        // The three port columns are what PickerModelNumber needs to form a valve's suffix.
        if (kind == pkValve)
            select += QStringLiteral(",A.TYPE_DIAMETER_A,A.DIAMETER_A,A.DIAMETER_A_C");
        QStringList where{QStringLiteral("A.SeriesId=B.UniId")};
        const QString code = codeCondition(in, QStringLiteral("A."), q.Params);
        if (!code.isEmpty())
            where << code;
        // Only series that have models in the user's region.
        where << QStringLiteral("B.") + r + QStringLiteral(">0") << QStringLiteral("A.") + r + QStringLiteral(">0");
        if (!side.isEmpty())
            where << side;
        // The region column does two jobs: a value above 0 admits the series, and the value itself
        // sets its place in the list.
        q.Sql = select + QStringLiteral(" from ") + table + QStringLiteral(" as A, SeriesMst as B where ")
                + where.join(QStringLiteral(" and ")) + QStringLiteral(" ORDER BY B.") + r;
        return q;
    }
    case ppModels: {
        QString select;
        if (IsTubeKind(kind))
            select = QStringLiteral("select Id,M_Name");
        else if (kind == pkValve)
            select = QStringLiteral("select Id,TYPE_DIAMETER_EA,DIAMETER_A,DIAMETER_A_C,M_Name,") + column;
        else
            select = QStringLiteral("select Id,M_Name,") + column;
        QStringList where;
        // Parameters follow in the order circuit code, series, connection type, exhaust type.
        // Moving a condition means moving its parameter too.
        const QString code = codeCondition(in, QString(), q.Params);
        if (!code.isEmpty())
            where << code;
        where << QStringLiteral("SeriesId=?");
        q.Params << seriesId;
        where << r + QStringLiteral(">0");
        if (!side.isEmpty())
            where << side;
        // Tubes have no connection column, so a narrowing by type would produce a condition
        // without a column name.
        if (!IsTubeKind(kind) && !narrowing.ConnectionType.isEmpty()) {
            where << column + QStringLiteral("=?");
            q.Params << narrowing.ConnectionType;
        }
        if (kind == pkValve && narrowing.ExhaustFilter) {
            // An absent exhaust port may be stored as null or as empty text. A comparison with "="
            // does not match null, so both forms are tested, and no parameter is bound.
            if (narrowing.ExhaustNone) {
                where << QStringLiteral("(TYPE_DIAMETER_EA is null or TYPE_DIAMETER_EA='')");
            } else {
                where << QStringLiteral("TYPE_DIAMETER_EA=?");
                q.Params << narrowing.ExhaustType;
            }
        }
        // Cylinders are grouped by connection type before the name, while the other kinds follow
        // their ID within the same region value.
        const QString order = kind == pkCylinder
                                  ? QStringLiteral(" ORDER BY ") + r + QLatin1Char(',') + column + QStringLiteral(",M_Name")
                                  : QStringLiteral(" ORDER BY ") + r + QStringLiteral(",ID,M_Name");
        q.Sql = select + QStringLiteral(" from ") + table + QStringLiteral(" where ")
                + where.join(QStringLiteral(" and ")) + order;
        return q;
    }
    // Looks the model up by Id alone, without region, circuit code or side filter, so a current
    // model that the lists would leave out can still be found.
    case ppCurrentModel: {
        QString columns;
        switch (kind) {
        case pkCylinder: columns = QStringLiteral("A.TYPE_HEADPORT,A.TYPE_RODPORT"); break;
        case pkValve: columns = QStringLiteral("A.TYPE_DIAMETER_A,A.DIAMETER_A,A.DIAMETER_A_C"); break;
        case pkManifold: columns = QStringLiteral("A.TYPE_DIAMETER_A"); break;
        case pkSilencer: columns = QStringLiteral("A.TYPE_DIAMETER"); break;
        case pkTubeR:
        case pkTubeL: columns = QStringLiteral("A.SeriesId"); break;
        default: columns = QStringLiteral("A.TYPE_DIAMETER_OUT"); break;
        }
        // The alias keeps this column apart from the plain A.SeriesId that tubes select as well.
        q.Sql = QStringLiteral("select A.Id,A.M_Name,A.SeriesId as PickSeriesId,B.SeriesMst,") + columns
                + QStringLiteral(" from ") + table
                + QStringLiteral(" as A, SeriesMst as B where A.SeriesId=B.UniId and A.Id=?");
        q.Params << currentId;
        return q;
    }
    case ppSeriesRows: {
        QStringList where;
        const QString code = codeCondition(in, QString(), q.Params);
        if (!code.isEmpty())
            where << code;
        where << QStringLiteral("SeriesId=?");
        q.Params << seriesId;
        if (!side.isEmpty())
            where << side;
        // Of the narrowing, this step uses the A-port type for valves and the ordering flag; the
        // exhaust filter fields have no effect here.
        if (kind == pkValve && !narrowing.ConnectionType.isEmpty()) {
            where << QStringLiteral("TYPE_DIAMETER_A=?");
            q.Params << narrowing.ConnectionType;
        }
        where << r + QStringLiteral(" = 1");
        q.Sql = QStringLiteral("select * from ") + table + QStringLiteral(" where ")
                + where.join(QStringLiteral(" and "));
        if (narrowing.OrderByExhaust)
            q.Sql += QStringLiteral(" ORDER BY TYPE_DIAMETER_EA");
        return q;
    }
    default:
        return q;
    }
}

// Builds the single query behind TModelList. Its row order matters later, because Series and
// ConnectionTypes list their values in the order the rows arrive. An empty region or an unknown
// kind gives an empty query.
TPickerQuery BuildModelListSql(const TModelListInput &in)
{
    TPickerQuery q;
    const QString &r = in.Region;
    if (r.isEmpty())
        return q;
    const QString column = PickerConnectionColumn(in.ComponentKind, in.CylinderCode);
    const QString regionSeries = QStringLiteral("B.") + r + QStringLiteral(">0");
    const QString regionModel = QStringLiteral("A.") + r + QStringLiteral("=1");
    const QString order = QStringLiteral(" order by B.") + r + QStringLiteral(",A.ID,A.M_Name");
    const QString orderBySeries = QStringLiteral(" order by B.SeriesMst,A.ID,B.") + r;
    // The text ends inside the "where" clause, so callers continue with " and ". With an empty
    // column, as for tubes, the connection column is left out of the select list.
    auto selectOf = [&](const QString &table, const QString &extra) {
        return QStringLiteral("select A.ID,A.M_Name,B.SeriesMst,B.SeriesName") + extra
               + (column.isEmpty() ? QString() : QStringLiteral(",A.") + column) + QStringLiteral(" from ") + table
               + QStringLiteral(" as A, SeriesMst as B where A.SeriesId=B.UniId");
    };
    switch (in.ComponentKind) {
    case pkCylinder:
        q.Sql = selectOf(QStringLiteral("M_Cylinder"), QString()) + QStringLiteral(" and A.Id_Circuit=? and ")
                + regionSeries + QStringLiteral(" and ") + regionModel;
        q.Params << in.CylinderCode;
        // The value -1 switches the restriction on; other values leave the cylinder list as it is.
        if (in.RestrictSeries == -1)
            q.Sql += QStringLiteral(" and A.SIZE_TUBE >= 20");
        q.Sql += order;
        return q;
    case pkValve:
        // TYPE_DIAMETER_A is the connection column of valves.
        q.Sql = QStringLiteral("select distinct A.ID,A.M_Name,A.Area_Sil_Aea,A.TYPE_DIAMETER_A,A.DIAMETER_A,"
                               "A.DIAMETER_A_C,B.SeriesMst,B.UniId,B.SeriesName,B.")
                + r + QStringLiteral(" as SeriesOrder from M_Valve as A, SeriesMst as B where ");
        // Its question mark comes before the one for Id_Circuit, so ManifoldId must be added
        // before ValveCode. The value -1 stands for no manifold and drops the condition.
        if (in.ManifoldId != -1) {
            q.Sql += QStringLiteral("A.ID_MANIFOLD=? and ");
            q.Params << in.ManifoldId;
        }
        q.Sql += QStringLiteral("A.SeriesId=B.UniId and A.Id_Circuit=? and ") + regionSeries
                 + QStringLiteral(" and ") + regionModel;
        q.Params << in.ValveCode;
        // Applies only when no manifold is given: a ManifoldId of 7 with RestrictSeries -1 keeps
        // series 125 in the list.
        if (in.ManifoldId == -1 && in.RestrictSeries == -1)
            q.Sql += QStringLiteral(" and B.SeriesMst <> 125");
        q.Sql += QStringLiteral(" order by SeriesOrder,A.ID,A.M_Name");
        return q;
    case pkManifold:
        // M_Name1 is renamed to M_Name because TModelList::Load reads the name under that column
        // for each kind.
        q.Sql = QStringLiteral("select A.ID,A.M_Name1 as M_Name,B.SeriesMst,B.SeriesName,A.") + column
                + QStringLiteral(" from M_MANIHOLD as A, SeriesMst as B where A.Class_Valve=? and "
                                 "A.SeriesId=B.UniId and ")
                + regionSeries + QStringLiteral(" and ") + regionModel + order;
        q.Params << in.ManifoldValveClass;
        return q;
    case pkSilencer:
        // Silencers, like tubes, sort by SeriesMst first, where the other kinds sort by the
        // series' region value. OPEN_SWICH is added for Load to pick up.
        q.Sql = selectOf(QStringLiteral("M_Sil"), QStringLiteral(",A.OPEN_SWICH")) + QStringLiteral(" and ")
                + regionSeries + QStringLiteral(" and ") + regionModel + orderBySeries;
        return q;
    case pkQuickExhaust:
        q.Sql = selectOf(QStringLiteral("M_Specon"), QString()) + QStringLiteral(" and A.Id_Circuit=? and ")
                + regionSeries + QStringLiteral(" and ") + regionModel + order;
        q.Params << in.QuickExhaustCode;
        return q;
    case pkSpeedConR:
    case pkSpeedConL: {
        q.Sql = selectOf(QStringLiteral("M_Specon"), QString())
                + QStringLiteral(" and (A.Id_Circuit=? or A.Id_Circuit=?) and ") + regionSeries
                + QStringLiteral(" and ") + regionModel;
        // One parameter for each of the two Id_Circuit comparisons, in the same pairing
        // codeCondition uses.
        q.Params << in.SpeedControllerCode << kS05;
        const QString side = !in.UseSpeedControllerFilters ? QString()
                             : in.ComponentKind == pkSpeedConR ? in.RightSpeedControllerFilter
                                                               : in.LeftSpeedControllerFilter;
        if (!side.isEmpty())
            q.Sql += QStringLiteral(" and ") + side;
        q.Sql += order;
        return q;
    }
    case pkTubeR:
    case pkTubeL:
        q.Sql = selectOf(QStringLiteral("M_Tube"), QString()) + QStringLiteral(" and ") + regionSeries
                + QStringLiteral(" and ") + regionModel + orderBySeries;
        return q;
    default:
        return q;
    }
}

// ------------------------------------------------------------- TModelList

void TModelList::Load(const TClientDataSet &source, int kind, const QString &valveCode,
                      const QString &cylinderCode)
{
    // Old rows go first, so pointers that Find gave out earlier must not be used after a new Load.
    m_rows.clear();
    const QString column = PickerConnectionColumn(kind, cylinderCode);
    // Every row of the packet, whatever filter the dataset has.
    TClientDataSet ds;
    // Reading through a separate dataset also leaves the source's current record where it was.
    ds.SetData(source.Data());
    for (ds.First(); !ds.Eof(); ds.Next()) {
        TModelListRow row;
        row.Id = ds.FieldByName(QStringLiteral("ID")).AsInteger();
        row.Name = ds.FieldByName(QStringLiteral("M_Name")).AsString();
        row.SeriesMst = PickerFieldText(ds, QStringLiteral("SeriesMst"));
        // Without a connection column the value stays empty, so the rows of a tube series share
        // one empty connection type.
        if (!column.isEmpty())
            row.Connection = PickerFieldText(ds, column);
        // Reads the record ds stands on, so it has to happen before the loop moves on.
        row.Shown = PickerModelNumber(kind, valveCode, ds);
        // Optional column, selected by the valve query; rows without it, or with a value that does
        // not read, keep an area of 0.
        if (ds.FindField(QStringLiteral("Area_Sil_Aea"))) {
            try {
                row.SilencerArea = ds.FieldByName(QStringLiteral("Area_Sil_Aea")).AsFloat();
            } catch (const EDataSetError &) {
                row.SilencerArea = 0;
            }
        }
        if (ds.FindField(QStringLiteral("OPEN_SWICH"))) {
            try {
                row.OpenSwitch = ds.FieldByName(QStringLiteral("OPEN_SWICH")).AsInteger();
            } catch (const EDataSetError &) {
                row.OpenSwitch = 0;
            }
        }
        m_rows << row;
    }
}

// Keeps the first appearance of a value: rows with series 30, 10, 30 give 30, 10. The order is
// therefore the one set by the query.
QStringList TModelList::Series() const
{
    QStringList series;
    for (const TModelListRow &row : m_rows) {
        if (!series.contains(row.SeriesMst))
            series << row.SeriesMst;
    }
    return series;
}

// A row without a connection type contributes an empty string, so the result may contain an empty
// entry. An unknown series gives an empty list.
QStringList TModelList::ConnectionTypes(const QString &seriesMst) const
{
    QStringList types;
    for (const TModelListRow &row : m_rows) {
        if (row.SeriesMst == seriesMst && !types.contains(row.Connection))
            types << row.Connection;
    }
    return types;
}

// The connection argument is ignored when allTypes is set. Of rows that share an Id the first
// match wins, so Ids 5, 7, 5 give the rows 5 and 7. The result holds copies, which stay valid
// after a later Load.
QList<TModelListRow> TModelList::Models(const QString &seriesMst, bool allTypes, const QString &connection) const
{
    QList<TModelListRow> models;
    QSet<int> ids;
    for (const TModelListRow &row : m_rows) {
        if (row.SeriesMst != seriesMst || (!allTypes && row.Connection != connection))
            continue;
        if (ids.contains(row.Id))
            continue;
        ids.insert(row.Id);
        models << row;
    }
    return models;
}

// Searches from the start and returns the first row with the Id. The pointer leads into m_rows, so
// it is good only until the list is loaded again or cleared.
const TModelListRow *TModelList::Find(int id) const
{
    for (const TModelListRow &row : m_rows) {
        if (row.Id == id)
            return &row;
    }
    return nullptr;
}

// Walks both texts in step, comparing digit runs by value and other characters one at a time. "A9"
// sorts before "A10", because the run 9 is shorter than 10. Equal texts give false in both
// directions, as a sort needs.
bool ModelNumberLess(const QString &a, const QString &b)
{
    qsizetype i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (a.at(i).isDigit() && b.at(j).isDigit()) {
            qsizetype ei = i, ej = j;
            while (ei < a.size() && a.at(ei).isDigit())
                ++ei;
            while (ej < b.size() && b.at(ej).isDigit())
                ++ej;
            // Compare the runs without their leading zeros: longer is larger.
            QStringView x = QStringView(a).mid(i, ei - i), y = QStringView(b).mid(j, ej - j);
            // Stops at one character, so that a run of zeros keeps a single 0 and does not become
            // empty.
            while (x.size() > 1 && x.front() == u'0')
                x = x.mid(1);
            while (y.size() > 1 && y.front() == u'0')
                y = y.mid(1);
            if (x.size() != y.size())
                return x.size() < y.size();
            // Runs of equal length compare as text just as they do as numbers. No conversion to an
            // integer is made, so a long run cannot overflow.
            if (const int c = x.compare(y); c != 0)
                return c < 0;
            // Jumps past both whole runs, which may differ in length: for "A01" and "A1" the
            // positions become 3 and 2.
            i = ei;
            j = ej;
            continue;
        }
        // Also reached when just one side has a digit, in which case the character codes decide.
        if (a.at(i) != b.at(j))
            return a.at(i) < b.at(j);
        ++i;
        ++j;
    }
    // At least one text is used up here, and the one with less left comes first. Comparing what
    // remains, not the full sizes, makes "A01" and "A1" equal in order.
    return a.size() - i < b.size() - j;
}

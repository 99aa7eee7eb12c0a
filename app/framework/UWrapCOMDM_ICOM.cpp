/*
 * Answers catalogue queries from a local database or a web service, whichever Connect chose, and
 * keeps rows with unusable numbers away from the calculations. Connect or ConnectService comes
 * first, since they create the data module or the client. QueryData then looks in the run cache,
 * asks the chosen side, and passes the answer through the row filter, or checks for missing tables
 * when it came back empty. The cache, its depth counter and the hooks are globals shared by every
 * gateway object, while the sets of already named rows and tables belong to one object.
 */
#include "UWrapCOMDM_ICOM.h"
#include "UDMComm.h"
#include "UMessageText.h"

#include <QHash>
#include <QLocale>
#include <QRegularExpression>
#include <QSqlDatabase>

#include <cmath>
#include <utility>

namespace {
TProxyDialogHook g_proxyDialog;
TVEKServiceFactory g_serviceFactory;

// Only the value 1 switches a part on, and the login counts only inside an enabled proxy. With
// UseProxy 0 and UserLogin 1 the result is a default struct, so stored credentials are not passed
// along.
TVEKProxySettings ProxySettings(int UseProxy, const QString &ProxyAddress, const QString &ProxyPort,
                                int UserLogin, const QString &UserName, const QString &UserPassword)
{
    TVEKProxySettings p;
    if (UseProxy == 1) {
        p.UseProxy = 1;
        p.ProxyAddress = ProxyAddress;
        p.ProxyPort = ProxyPort;
        if (UserLogin == 1) {
            p.UserLogin = 1;
            p.UserName = UserName;
            p.UserPassword = UserPassword;
        }
    }
    return p;
}
} // namespace

void SetProxyDialogHook(TProxyDialogHook hook)
{
    g_proxyDialog = std::move(hook);
}

void SetVEKServiceFactory(TVEKServiceFactory factory)
{
    g_serviceFactory = std::move(factory);
}

// Walks the text once, copying characters and swapping each "?" outside quotes for the next
// parameter. "ID=? AND N='?'" with the parameter 5 becomes "ID=5 AND N='?'".
QString InlineSqlParams(const QString &sql, const QVariantList &params)
{
    // Without parameters the text goes out untouched, and its placeholders are not counted.
    if (params.isEmpty())
        return sql;
    QString out;
    int next = 0;
    QChar quote;
    for (const QChar c : sql) {
        // Inside a literal everything is copied until the same quote returns. A doubled quote, as
        // in 'it''s', closes the literal and reopens it at once, so the state is right again
        // afterwards.
        if (!quote.isNull()) {
            out += c;
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == '\'' || c == '"') {
            quote = c;
            out += c;
            continue;
        }
        if (c != '?') {
            out += c;
            continue;
        }
        if (next >= params.size())
            throw EVEKServiceError("more placeholders than parameters");
        const QVariant &v = params.at(next++);
        // Tested before the type, because a null variant can still carry one: a null of type Int
        // would otherwise be written as 0.
        if (v.isNull()) {
            out += QLatin1String("NULL");
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            out += QString::number(v.toLongLong());
            break;
        case QMetaType::Bool:
            out += v.toBool() ? QLatin1String("1") : QLatin1String("0");
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            // "nan" or "inf" would read as a column name in the service's SQL.
            if (!std::isfinite(v.toDouble()))
                throw EVEKServiceError("a number that is not finite cannot be sent");
            // Seventeen significant digits are enough to read the same double back; 0.1 is written
            // as 0.10000000000000001. The C locale keeps the decimal point a dot whatever the
            // user's language.
            out += QLocale::c().toString(v.toDouble(), 'g', 17);
            break;
        case QMetaType::QString: {
            QString s = v.toString();
            // Doubling keeps a quote in the value from ending the literal: O'Ring becomes
            // 'O''Ring'.
            s.replace(QLatin1String("'"), QLatin1String("''"));
            out += '\'' + s + '\'';
            break;
        }
        default:
            // Types without a case above, dates and byte arrays among them, are refused instead of
            // being turned into text by a conversion nobody chose.
            throw EVEKServiceError("a parameter of this type cannot be sent");
        }
    }
    // The loop already threw on too few parameters, so a difference here means some were left
    // over.
    if (next != params.size())
        throw EVEKServiceError("more parameters than placeholders");
    return out;
}

// Defined here because the unique_ptr to TDMComm needs the complete type, which the header only
// declares.
TWrapVEKCOM_DML::TWrapVEKCOM_DML() = default;

TWrapVEKCOM_DML::~TWrapVEKCOM_DML()
{
    m_service.reset();
    // DMComm is a plain pointer that does not own the module. It is cleared only while it still
    // points to this object's module, since another gateway may have set it since.
    if (m_dm && DMComm == m_dm.get())
        DMComm = nullptr;
    m_dm.reset();
}

// A factory set from outside takes precedence over the SOAP client. It may return null, which
// ConnectService treats like a service that does not answer on the first try.
std::unique_ptr<IVEKWebService_qpw> TWrapVEKCOM_DML::makeClient(const QString &wsdlUrl,
                                                                const TVEKProxySettings &proxy)
{
    return g_serviceFactory ? g_serviceFactory(wsdlUrl, proxy) : CreateVEKSoapClient(wsdlUrl, proxy);
}

bool TWrapVEKCOM_DML::Connect(bool webMode, const QString &wsdlUrl, int &UserLogin, int &UseProxy,
                              QString &Language, QString &UserPassword, QString &UserName,
                              QString &ProxyPort, QString &ProxyAddress)
{
    m_webMode = webMode;
    // A new opening starts with nothing named, so rows and tables that are still bad are announced
    // once more.
    m_namedRows.clear();
    m_namedTables.clear();
    if (webMode)
        return ConnectService(wsdlUrl, ProxyAddress, UserLogin, UseProxy, Language, UserPassword, UserName,
                              ProxyPort);
    // The assignment below destroys the old module, so the global pointer must let go of it first.
    if (m_dm && DMComm == m_dm.get())
        DMComm = nullptr;
    m_dm = std::make_unique<TDMComm>();
    DMComm = m_dm.get();
    // When opening fails the module stays in place, which is why QueryLocal and nameMissingTables
    // test IsOpen as well as the pointer.
    return m_dm->OpenDatabase();
}

// Has three ways out of the test query: status 0 succeeds, another status shows a warning and
// fails, and an exception leads to the proxy dialog. The caller's settings change only when that
// dialog is accepted.
bool TWrapVEKCOM_DML::ConnectService(const QString &wsdlUrl, QString &ProxyAddress, int &UserLogin,
                                     int &UseProxy, QString &Language, QString &UserPassword,
                                     QString &UserName, QString &ProxyPort)
{
    // Matters when this is called directly and not through Connect. In local mode the named rows
    // belong to the open database and are kept.
    if (m_webMode)
        m_namedRows.clear();
    try {
        m_service = makeClient(wsdlUrl, ProxySettings(UseProxy, ProxyAddress, ProxyPort, UserLogin, UserName,
                                                      UserPassword));
        if (!m_service)
            throw EVEKServiceError("no service client");
        TDataPacket packet;
        // Only the status counts; the packet is not looked at, so the row with ModelID 1 need not
        // exist.
        const int status = m_service->GetDataSetBySql(
            QStringLiteral("SELECT ModelID FROM ModelMaster WHERE ModelID = 1"), packet);
        if (status == 0)
            return true;
        // The service was reached and reported an error, so other proxy settings are not offered.
        LocalizedMessageDlg(MessageText(QStringLiteral("MSG0074")).arg(status),
                            MessageText(QStringLiteral("MSG001")), mtWarning, mbOKOnly,
                            QStringLiteral("Yes;No;") + MessageText(QStringLiteral("MSGOK"))
                                + QStringLiteral(";Cancel"));
        return false;
    } catch (const std::exception &) {
        // no answer: the proxy dialog offers other settings
    }
    TProxyDialogFields f;
    f.WSDLUrl = wsdlUrl;
    f.UseProxy = UseProxy;
    f.ProxyAddress = ProxyAddress;
    f.ProxyPort = ProxyPort;
    f.UserLogin = UserLogin;
    f.UserName = UserName;
    f.UserPassword = UserPassword;
    f.Language = Language;
    // A missing hook counts as cancelling, and the reference arguments keep their old values.
    if (!g_proxyDialog || !g_proxyDialog(f))
        return false;
    // Brought down to 0 or 1, matching ProxySettings, where anything but 1 means off.
    UseProxy = f.UseProxy == 1 ? 1 : 0;
    ProxyAddress = f.ProxyAddress;
    ProxyPort = f.ProxyPort;
    UserLogin = f.UserLogin == 1 ? 1 : 0;
    UserName = f.UserName;
    UserPassword = f.UserPassword;
    try {
        m_service = makeClient(wsdlUrl, ProxySettings(UseProxy, ProxyAddress, ProxyPort, UserLogin, UserName,
                                                      UserPassword));
    } catch (const std::exception &) {
        // With no client left, this method still answers true, and the next QueryService throws
        // because nothing is bound.
        m_service.reset();
    }
    // not tested again: later queries find out
    return true;
}

// After this QueryService throws until Connect or ConnectService binds a client again.
void TWrapVEKCOM_DML::ReleaseService()
{
    m_service.reset();
}

namespace {
// One answer to a SQL text. The same text can have several, told apart by their parameters.
struct TCachedQuery
{
    QVariantList Params;
    TDataPacket Rows;
};
// Number of TQueryRunCache objects alive; caching is on while it is above zero.
int g_runCacheDepth = 0;
// Keyed by the exact SQL text, so a difference in spacing or case makes a separate entry.
QHash<QString, QList<TCachedQuery>> g_runCache;

// Same type and value: 5 and 5.0 may select differently (text columns).
bool SameParams(const QVariantList &a, const QVariantList &b)
{
    if (a.size() != b.size())
        return false;
    // QVariant's == converts between number types and would call 5 and 5.0 equal, so the types are
    // compared first.
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a.at(i).metaType() != b.at(i).metaType() || a.at(i) != b.at(i))
            return false;
    return true;
}

// Only texts that begin with "select", after leading blanks, may be cached, so a statement that
// changes data reaches the catalogue each time.
bool IsSelect(const QString &sql)
{
    return sql.trimmed().startsWith(QLatin1String("select"), Qt::CaseInsensitive);
}
} // namespace

TQueryRunCache::TQueryRunCache()
{
    ++g_runCacheDepth;
}

TQueryRunCache::~TQueryRunCache()
{
    // With two nested scopes the depth goes from 2 to 1 and the rows stay; the step from 1 to 0
    // drops them.
    if (--g_runCacheDepth == 0)
        g_runCache.clear();
}

bool TQueryRunCache::Active()
{
    return g_runCacheDepth > 0;
}

// ------------------------------------------------------------ model rows

namespace {

// The number columns of a model table that the calculations read. Sizes,
// strokes, areas, masses, energies and the like may not be negative;
// temperatures, angles and fitted coefficients may.
struct TModelColumns
{
    const char *Table;
    QStringList Magnitudes;
    QStringList Signed;
};

// Both ends are included: ("MIN_SPD", 1, 5) gives MIN_SPD1 to MIN_SPD5.
QStringList Numbered(const char *prefix, int from, int to)
{
    QStringList names;
    for (int i = from; i <= to; ++i)
        names << QLatin1String(prefix) + QString::number(i);
    return names;
}

// Built on first use and constant from then on, so the pointers to its elements that TablesRead
// hands out stay valid. A column in neither list of its table is not checked, so a newly used
// number column has to be added here.
const QList<TModelColumns> &ModelColumns()
{
    static const QList<TModelColumns> tables = [] {
        // Six kinds times three limits give 18 names, from STANDARD_ENERGY to SHOCK_HIGH_MASS.
        QStringList cushion;
        for (const char *kind : {"STANDARD", "RUBBER", "METAL", "CUSHION", "SHOCK_LOW", "SHOCK_HIGH"})
            for (const char *limit : {"_ENERGY", "_SPEED", "_MASS"})
                cushion << QLatin1String(kind) + QLatin1String(limit);
        QStringList cylinder{"SIZE_TUBE",         "SIZE_ROD",          "WEIGHT_PSTN",        "WEIGHT_ROD",
                             "WEIGHT_MOVE",       "UNIT_WEIGHT_MOVE",  "FRIC1_STA",          "FRIC2_STA",
                             "CFT_STA",           "CONST_SPRING",      "LOAD_INST",          "AREA_HEAD_IN",
                             "RATIO_HEAD_IN",     "RATIO_HEAD_OUT",    "AREA_ENDHEAD",       "AREA_HEAD",
                             "AREA_ROD_IN",       "RATIO_ROD_IN",      "RATIO_ROD_OUT",      "AREA_ENDROD",
                             "AREA_ROD",          "DIAMETER_RING_H",   "DIAMETER_RING_R",    "LENGTH_CUSHION_H",
                             "LENGTH_CUSHION_R",  "AREA_CUSHION",      "AREA_CUSHION_ROD",   "RATIO_CUSHION_HEAD",
                             "RATIO_CUSHION_ROD", "HEAD_CUSHION_AREA", "ROD_CUSHION_AREA",   "HEAD_CUSHION_RATIO",
                             "ROD_CUSHION_RATIO", "AREA_CHO_HEAD",     "AREA_CHO_ROD",       "RATIO_CHO_HEAD",
                             "DISTANCE_PSTN",     "DISTANCE_ROD",      "CFT_WEIGHT_SIDE",    "MIN_PRESS",
                             "MAX_PRESS",         "MAX_STROKE",        "MIN_PSTN_SPD",       "MAX_PSTN_SPD",
                             "SHOCK_LOW_STROKE",  "SHOCK_HIGH_STROKE", "AIRCUSHION",         "SINGLE_DOUBLE",
                             "CLASS_DB",          "IS_DUAL"};
        QStringList absorber{"AVS_STROKE",  "Max_Avs_Pwr", "MAX_USE_FREQ", "Max_Perm_Pwr",
                             "MIN_SET_RAD", "MIN_AVS_SPD", "MAX_AVS_SPD"};
        absorber << Numbered("MIN_SPD", 1, 5) << Numbered("MAX_SPD", 1, 5) << Numbered("AVS_PWR", 1, 5);
        QStringList rotary{"SIZE", "IN_I",  "MIN_PRESS", "MAX_PRESS", "MIN_V",   "MAX_V",   "ENE1",
                           "ENE2", "ENE3",  "MOM",       "RAD_L",     "THR_A_L", "THR_B_L", "IN_I_A",
                           "HYDRO_T", "T_STD", "CUSHON_T", "TR_N", "TR_K_Dot"};
        rotary << Numbered("TR_P", 1, 10) << Numbered("TR_T", 1, 10);
        const QStringList temperatures{"MIN_TEMP", "MAX_TEMP"};
        return QList<TModelColumns>{
            {"M_CYLINDER", cylinder + cushion, temperatures},
            {"M_VALVE",
             {"AREA_PA", "RATIO_PA", "AREA_AEA", "RATIO_AEA", "AREA_SIL_AEA", "REPLYTIME", "MIN_PRESS_IN",
              "MAX_PRESS_IN"},
             temperatures},
            {"M_MANIHOLD",
             {"MANI_AREA", "MANI_RATIO", "MANI_EXH_AREA", "MANI_EXH_RATIO", "MANI_EXH_SIL_AREA", "MANI_EXH_SIL_RATIO",
              "MANI_BASEVOL", "MANI_ADDVOL", "MANI_EXH_BASEVOL", "MANI_EXH_ADDVOL"},
             {}},
            {"M_SPECON",
             {"TYPE_CONTROL", "AREA_FREE", "RATIO_FREE", "AREA_CONTROL", "RATIO_CONTROL", "AREA_IN_OUT", "RATIO_IN_OUT",
              "AREA_OUT_EXH", "RATIO_OUT_EXH", "MIN_PRESS", "MAX_PRESS"},
             temperatures},
            {"M_SIL", {"AREA", "RATION"}, {}},
            {"M_TUBE", {"CLASS_ID", "DIAMETER_OUT", "DIAMETER_IN", "MAX_PRESS"}, temperatures},
            {"M_JOINT", {"DIAMETER_TUBE", "AREA_NYLON", "AREA_URETHANE", "MAX_PRESS"}, temperatures},
            {"M_SHK_AVS", absorber,
             temperatures + Numbered("COE_K", 1, 5) + Numbered("COE_A", 1, 5) + Numbered("COE_B", 1, 5)},
            {"M_ROTATECYL", rotary, temperatures + QStringList{"MIN_ANGLE", "MAX_ANGLE", "MIN_ANGLE2", "MAX_ANGLE2"}},
        };
    }();
    return tables;
}

// The model tables that the text reads, in the order it names them; words
// inside literals do not count.
QList<const TModelColumns *> TablesRead(const QString &sql)
{
    // A working copy in upper case with each quoted character replaced by a space. "select * from
    // m_valve where N='M_SIL'" therefore yields M_VALVE alone.
    QString text;
    text.reserve(sql.size());
    QChar quote;
    for (const QChar c : sql) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            text += ' ';
        } else if (c == '\'' || c == '"') {
            quote = c;
            text += ' ';
        } else {
            text += c.toUpper();
        }
    }
    QList<const TModelColumns *> read;
    // Also matches words such as M_NAME, which the comparison with the known tables then drops.
    // The word boundaries keep M_TUBE from being found inside a longer name.
    static const QRegularExpression word(QStringLiteral("\\bM_[A-Z_]+\\b"));
    for (auto it = word.globalMatch(text); it.hasNext();) {
        const QString name = it.next().captured();
        for (const TModelColumns &t : ModelColumns())
            if (name == QLatin1String(t.Table) && !read.contains(&t))
                read << &t;
    }
    return read;
}

// A value a calculation can use: a finite number, not negative unless the
// column allows it. Texts are read in the C locale (the service's packets).
bool UsableNumber(const QVariant &v, bool anySign)
{
    if (!v.isValid() || v.isNull())
        return false;
    double d = 0;
    bool ok = true;
    switch (v.typeId()) {
    case QMetaType::QString:
        // Blanks around the number are accepted, while an empty text or "1,5" fails the conversion
        // and makes the value unusable.
        d = v.toString().trimmed().toDouble(&ok);
        break;
    case QMetaType::QByteArray:
        return false;
    default:
        d = v.toDouble(&ok);
    }
    return ok && std::isfinite(d) && (anySign || d >= 0);
}

// Gives the first column of that name in any case, or -1 when the answer lacks it.
int ColumnOf(const TDataPacket &packet, const QString &name)
{
    for (int i = 0; i < packet.Fields.size(); ++i)
        if (packet.Fields.at(i).Name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

} // namespace

namespace {
TCatalogueReadHook g_readHook;
}  // namespace

void SetCatalogueReadHook(TCatalogueReadHook hook) { g_readHook = std::move(hook); }

void NoteCatalogueRead(const QString &table, const QVariant &id, const char *column)
{
    if (g_readHook)
        g_readHook(table, id, QLatin1String(column));
}

const QStringList &CatalogueModelTables()
{
    static const QStringList names = [] {
        QStringList n;
        for (const TModelColumns &t : ModelColumns())
            n << QLatin1String(t.Table);
        return n;
    }();
    return names;
}

// Works out once which columns of the answer need checking, then tests every row against that
// list. Rows that pass keep their order.
QList<TUnusableRow> RefuseUnusableRows(const QString &sql, TDataPacket &packet)
{
    QList<TUnusableRow> refused;
    if (packet.Rows.isEmpty())
        return refused;
    const QList<const TModelColumns *> tables = TablesRead(sql);
    if (tables.isEmpty())
        return refused;
    // The needed columns the answer holds, each with the first table read
    // that needs it.
    struct TCheck
    {
        int Column;
        bool AnySign;
        const TModelColumns *Table;
    };
    QList<TCheck> checks;
    for (int c = 0; c < packet.Fields.size(); ++c) {
        const QString &name = packet.Fields.at(c).Name;
        // Tables share column names, so the first one named in the SQL gets the column. In a join
        // of M_CYLINDER and M_TUBE, a bad MAX_PRESS is reported under M_CYLINDER.
        for (const TModelColumns *t : tables) {
            const bool magnitude = t->Magnitudes.contains(name, Qt::CaseInsensitive);
            if (magnitude || t->Signed.contains(name, Qt::CaseInsensitive)) {
                checks.append({c, !magnitude, t});
                break;
            }
        }
    }
    if (checks.isEmpty())
        return refused;
    const int nameColumn = ColumnOf(packet, QStringLiteral("M_Name"));
    const int idColumn = ColumnOf(packet, QStringLiteral("ID"));
    QList<QList<QVariant>> kept;
    kept.reserve(packet.Rows.size());
    for (const QList<QVariant> &row : std::as_const(packet.Rows)) {
        const TCheck *bad = nullptr;
        // Stops at the first bad column in the order of the answer. A row shorter than the field
        // list gives an invalid value here and is refused too.
        for (const TCheck &check : checks)
            if (!UsableNumber(row.value(check.Column), check.AnySign)) {
                bad = &check;
                break;
            }
        if (!bad) {
            kept.append(row);
            continue;
        }
        TUnusableRow r;
        r.Table = QLatin1String(bad->Table->Table);
        r.Column = packet.Fields.at(bad->Column).Name;
        if (nameColumn >= 0)
            r.Model = row.value(nameColumn).toString();
        if (idColumn >= 0)
            r.Id = row.value(idColumn);
        refused.append(r);
    }
    // Only the rows are replaced; the fields stay even when no row is left.
    packet.Rows = kept;
    return refused;
}

// Asks the chosen side directly, so this lookup passes neither the cache nor the row filter. The
// table name is put into the text because a placeholder can only stand for a value; it comes from
// ModelColumns.
QString TWrapVEKCOM_DML::modelNameOf(const QString &table, const QVariant &id)
{
    const QString sql = QStringLiteral("SELECT M_Name FROM %1 WHERE ID=?").arg(table);
    try {
        const TDataPacket p = m_webMode ? QueryService(sql, {id}) : QueryLocal(sql, {id});
        if (!p.Rows.isEmpty())
            return p.Rows.first().value(0).toString();
    } catch (const std::exception &) {
        // named by its ID instead
    }
    return QString();
}

void TWrapVEKCOM_DML::refuseUnusableRows(const QString &sql, TDataPacket &rows)
{
    for (TUnusableRow r : RefuseUnusableRows(sql, rows)) {
        // A second query is spent only when the answer held the ID but no name. If it finds
        // nothing, the row is called "ID 12" or the like.
        if (r.Model.isEmpty() && !r.Id.isNull())
            r.Model = modelNameOf(r.Table, r.Id);
        if (r.Model.isEmpty() && !r.Id.isNull())
            r.Model = QStringLiteral("ID ") + r.Id.toString();
        // A row known by neither name nor ID is only left out; it is named
        // when a query reads it whole.
        if (r.Model.isEmpty())
            continue;
        // The table is part of the key because two tables may hold the same model name. The column
        // is not, so a row with several bad columns is named once.
        const QString key = r.Table + QLatin1Char('\n') + r.Model;
        if (m_namedRows.contains(key))
            continue;
        // Recorded before the message appears, so a query made meanwhile does not announce the row
        // again.
        m_namedRows.insert(key);
        ShowMessageText(MessageText(QStringLiteral("MSGCATALOGUEROW")).arg(r.Table, r.Model, r.Column), mtWarning);
    }
}

// Needs the table list of an open local database, so in web mode it does nothing.
void TWrapVEKCOM_DML::nameMissingTables(const QString &sql)
{
    if (m_webMode || !m_dm || !m_dm->IsOpen())
        return;
    const QList<const TModelColumns *> tables = TablesRead(sql);
    if (tables.isEmpty())
        return;
    const QStringList present = m_dm->ADOConnection().tables();
    for (const TModelColumns *t : tables) {
        const QString name = QLatin1String(t->Table);
        if (present.contains(name, Qt::CaseInsensitive) || m_namedTables.contains(name))
            continue;
        m_namedTables.insert(name);
        ShowMessageText(MessageText(QStringLiteral("MSGCATALOGUETABLE")).arg(name), mtWarning);
    }
}

TDataPacket TWrapVEKCOM_DML::QueryData(const QString &sql, const QVariantList &params)
{
    const bool cached = TQueryRunCache::Active() && IsSelect(sql);
    // Stored rows went through the filter before they were kept, so a hit neither filters nor
    // warns again.
    if (cached) {
        const auto hit = g_runCache.constFind(sql);
        if (hit != g_runCache.constEnd())
            for (const TCachedQuery &q : *hit)
                if (SameParams(q.Params, params))
                    return q.Rows;
    }
    // Stays empty when local mode has no data module.
    TDataPacket rows;
    if (m_webMode)
        rows = QueryService(sql, params);
    else if (m_dm)
        rows = m_dm->QueryDataPacket(sql, params);
    if (rows.IsEmpty())
        nameMissingTables(sql);
    else
        refuseUnusableRows(sql, rows);
    // A failed query (no columns) is asked again.
    if (cached && !rows.IsEmpty())
        g_runCache[sql].append({params, rows});
    return rows;
}

// Unlike QueryData, turns a failed query into an exception carrying the database's error text, and
// returns the rows unfiltered.
TDataPacket TWrapVEKCOM_DML::QueryLocal(const QString &sql, const QVariantList &params)
{
    if (!m_dm || !m_dm->IsOpen())
        throw std::runtime_error("the catalogue database is not open");
    TDataPacket packet = m_dm->QueryDataPacket(sql, params);
    if (packet.IsEmpty())
        throw std::runtime_error(m_dm->LastError().toStdString());
    return packet;
}

// The service receives plain text only, so the parameters are written into it first. A mismatch in
// their count throws before anything is sent.
TDataPacket TWrapVEKCOM_DML::QueryService(const QString &sql, const QVariantList &params)
{
    if (!m_service)
        throw EVEKServiceError("no web service is bound");
    TDataPacket packet;
    m_service->GetDataSetBySql(InlineSqlParams(sql, params), packet);
    return packet;
}

#include "UWrapCOMDM_ICOM.h"
#include "UDMComm.h"
#include "UMessageText.h"

#include <QHash>
#include <QLocale>

#include <cmath>

namespace {
TProxyDialogHook g_proxyDialog;
TVEKServiceFactory g_serviceFactory;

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

QString InlineSqlParams(const QString &sql, const QVariantList &params)
{
    if (params.isEmpty())
        return sql;
    QString out;
    int next = 0;
    QChar quote;
    for (const QChar c : sql) {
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
            out += QLocale::c().toString(v.toDouble(), 'g', 17);
            break;
        case QMetaType::QString: {
            QString s = v.toString();
            s.replace(QLatin1String("'"), QLatin1String("''"));
            out += '\'' + s + '\'';
            break;
        }
        default:
            throw EVEKServiceError("a parameter of this type cannot be sent");
        }
    }
    if (next != params.size())
        throw EVEKServiceError("more parameters than placeholders");
    return out;
}

TWrapVEKCOM_DML::TWrapVEKCOM_DML() = default;

TWrapVEKCOM_DML::~TWrapVEKCOM_DML()
{
    m_service.reset();
    if (m_dm && DMComm == m_dm.get())
        DMComm = nullptr;
    m_dm.reset();
}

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
    if (webMode)
        return ConnectService(wsdlUrl, ProxyAddress, UserLogin, UseProxy, Language, UserPassword, UserName,
                              ProxyPort);
    if (m_dm && DMComm == m_dm.get())
        DMComm = nullptr;
    m_dm = std::make_unique<TDMComm>();
    DMComm = m_dm.get();
    return m_dm->OpenDatabase();
}

bool TWrapVEKCOM_DML::ConnectService(const QString &wsdlUrl, QString &ProxyAddress, int &UserLogin,
                                     int &UseProxy, QString &Language, QString &UserPassword,
                                     QString &UserName, QString &ProxyPort)
{
    try {
        m_service = makeClient(wsdlUrl, ProxySettings(UseProxy, ProxyAddress, ProxyPort, UserLogin, UserName,
                                                      UserPassword));
        if (!m_service)
            throw EVEKServiceError("no service client");
        TDataPacket packet;
        const int status = m_service->GetDataSetBySql(
            QStringLiteral("SELECT ModelID FROM ModelMaster WHERE ModelID = 1"), packet);
        if (status == 0)
            return true;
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
    if (!g_proxyDialog || !g_proxyDialog(f))
        return false;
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
        m_service.reset();
    }
    // not tested again: later queries find out
    return true;
}

void TWrapVEKCOM_DML::ReleaseService()
{
    m_service.reset();
}

namespace {
struct TCachedQuery
{
    QVariantList Params;
    TDataPacket Rows;
};
int g_runCacheDepth = 0;
QHash<QString, QList<TCachedQuery>> g_runCache;

// Same type and value: 5 and 5.0 may select differently (text columns).
bool SameParams(const QVariantList &a, const QVariantList &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a.at(i).metaType() != b.at(i).metaType() || a.at(i) != b.at(i))
            return false;
    return true;
}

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
    if (--g_runCacheDepth == 0)
        g_runCache.clear();
}

bool TQueryRunCache::Active()
{
    return g_runCacheDepth > 0;
}

TDataPacket TWrapVEKCOM_DML::QueryData(const QString &sql, const QVariantList &params)
{
    const bool cached = TQueryRunCache::Active() && IsSelect(sql);
    if (cached) {
        const auto hit = g_runCache.constFind(sql);
        if (hit != g_runCache.constEnd())
            for (const TCachedQuery &q : *hit)
                if (SameParams(q.Params, params))
                    return q.Rows;
    }
    TDataPacket rows;
    if (m_webMode)
        rows = QueryService(sql, params);
    else if (m_dm)
        rows = m_dm->QueryDataPacket(sql, params);
    // A failed query (no columns) is asked again.
    if (cached && !rows.IsEmpty())
        g_runCache[sql].append({params, rows});
    return rows;
}

TDataPacket TWrapVEKCOM_DML::QueryLocal(const QString &sql, const QVariantList &params)
{
    if (!m_dm || !m_dm->IsOpen())
        throw std::runtime_error("the catalogue database is not open");
    TDataPacket packet = m_dm->QueryDataPacket(sql, params);
    if (packet.IsEmpty())
        throw std::runtime_error(m_dm->LastError().toStdString());
    return packet;
}

TDataPacket TWrapVEKCOM_DML::QueryService(const QString &sql, const QVariantList &params)
{
    if (!m_service)
        throw EVEKServiceError("no web service is bound");
    TDataPacket packet;
    m_service->GetDataSetBySql(InlineSqlParams(sql, params), packet);
    return packet;
}

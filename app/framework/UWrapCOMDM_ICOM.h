#pragma once
// The data and calculation gateway: catalogue queries go to the local
// database or to the web service, as the settings chose at start-up.
#include "UDataPacket.h"
#include "VEKWebService_qpwIntf.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

class TDMComm;

// What the proxy dialog shows and, when accepted, hands back.
struct TProxyDialogFields
{
    QString WSDLUrl;
    int UseProxy = 0;
    QString ProxyAddress;
    QString ProxyPort;
    int UserLogin = 0;
    QString UserName;
    QString UserPassword;
    QString Language;
};

// Shows the proxy dialog filled with the fields; true when the user accepted
// it (the fields then hold the new settings). Without a hook the dialog
// counts as cancelled.
using TProxyDialogHook = std::function<bool(TProxyDialogFields &fields)>;
void SetProxyDialogHook(TProxyDialogHook hook);

// Makes the service client; empty: CreateVEKSoapClient. Tests put an
// in-memory service here.
using TVEKServiceFactory =
    std::function<std::unique_ptr<IVEKWebService_qpw>(const QString &wsdlUrl, const TVEKProxySettings &proxy)>;
void SetVEKServiceFactory(TVEKServiceFactory factory);

// While one lives, a SELECT that QueryData already answered with the same
// text and parameters (same types, same values) answers the same rows again
// without asking the catalogue: a wizard run repeats many lookups. Scopes
// nest; the rows are dropped when the outermost ends, never kept across
// runs (the catalogue can be refreshed between them).
class TQueryRunCache
{
public:
    TQueryRunCache();
    ~TQueryRunCache();
    TQueryRunCache(const TQueryRunCache &) = delete;
    TQueryRunCache &operator=(const TQueryRunCache &) = delete;
    static bool Active();
};

class TWrapVEKCOM_DML
{
public:
    TWrapVEKCOM_DML();
    ~TWrapVEKCOM_DML();
    TWrapVEKCOM_DML(const TWrapVEKCOM_DML &) = delete;
    TWrapVEKCOM_DML &operator=(const TWrapVEKCOM_DML &) = delete;

    // Web mode: ConnectService. Local mode: opens the catalogue database.
    bool Connect(bool webMode, const QString &wsdlUrl, int &UserLogin, int &UseProxy, QString &Language,
                 QString &UserPassword, QString &UserName, QString &ProxyPort, QString &ProxyAddress);
    // Binds the service and tests it with one query; on no answer the proxy
    // dialog offers other settings, which are handed back when accepted.
    bool ConnectService(const QString &wsdlUrl, QString &ProxyAddress, int &UserLogin, int &UseProxy,
                        QString &Language, QString &UserPassword, QString &UserName, QString &ProxyPort);

    bool WebMode() const { return m_webMode; }
    // The bound service (nullptr when none) and the local data module
    // (nullptr in web mode).
    IVEKWebService_qpw *Service() const { return m_service.get(); }
    void ReleaseService();
    TDMComm *DataModule() const { return m_dm.get(); }

    // The result rows of one query. Values from outside the program go in
    // params, one per "?" of the text: bound in local mode, written into the
    // text as SQL literals for the service. Local failures answer an empty
    // packet; service failures throw EVEKServiceError.
    TDataPacket QueryData(const QString &sql, const QVariantList &params = {});
    // Always the local database / always the service; both throw when that
    // side is not there or the query fails.
    TDataPacket QueryLocal(const QString &sql, const QVariantList &params = {});
    TDataPacket QueryService(const QString &sql, const QVariantList &params = {});

private:
    std::unique_ptr<IVEKWebService_qpw> makeClient(const QString &wsdlUrl, const TVEKProxySettings &proxy);
    // Takes unusable rows out of an answer and names each row and each
    // missing model table once per opening of the catalogue.
    void refuseUnusableRows(const QString &sql, TDataPacket &rows);
    void nameMissingTables(const QString &sql);
    QString modelNameOf(const QString &table, const QVariant &id);

    bool m_webMode = false;
    QSet<QString> m_namedRows;
    QSet<QString> m_namedTables;
    std::unique_ptr<IVEKWebService_qpw> m_service;
    std::unique_ptr<TDMComm> m_dm;
};

// The catalogue tables of models (cylinders, valves, manifolds, speed
// controllers, silencers, tubes, fittings, shock absorbers, rotary
// actuators).
const QStringList &CatalogueModelTables();

// A model row that a calculation cannot use: the first of its needed number
// columns that is empty, not a number, negative (sizes, strokes, masses,
// areas, energies...) or infinite. Model is the row's M_Name, empty when the
// answer does not hold it; Id its ID, null when the answer does not hold it.
struct TUnusableRow
{
    QString Table;
    QString Model;
    QVariant Id;
    QString Column;
};

// Takes the unusable rows out of the answer to sql when sql reads one of the
// model tables, and answers them in their order. Other answers stay as they
// are.
QList<TUnusableRow> RefuseUnusableRows(const QString &sql, TDataPacket &packet);

// Test hook: told of each value of a model row that a calculation's fill
// reads (the table, the row's ID, the column); none unless set.
using TCatalogueReadHook = std::function<void(const QString &table, const QVariant &id, const QString &column)>;
void SetCatalogueReadHook(TCatalogueReadHook hook);
void NoteCatalogueRead(const QString &table, const QVariant &id, const char *column);

// SQL text with every "?" outside literals replaced by the parameter as an
// SQL literal: texts single-quoted with quotes doubled, numbers in the C
// locale, null as NULL. Throws EVEKServiceError when the counts differ or a
// number is not finite.
QString InlineSqlParams(const QString &sql, const QVariantList &params);

#pragma once
// The catalogue and calculation web service, operations in declaration order.
// Every call that fails (no answer, transport or SOAP fault, malformed reply)
// throws EVEKServiceError.
//
// Byte arrays travel as they are given: the leading byte 1 of a record array
// is the callers' business. The calculation runners of TGolbalCtrl put it in
// front of every record they send and skip it in every array they receive
// (result blocks and GetRemoteFile's bytes); the client adds and removes
// nothing.

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <stdexcept>

#include "UDataPacket.h"

inline constexpr const char* VEKServiceNamespace = "urn:VEKWebService_qpwIntf-IVEKWebService_qpw";

// What went wrong with a call, as the user is told.
enum class TVEKFailure {
  None,
  Unreachable,  // no connection (refused, no route, proxy, no service bound)
  Timeout,      // no whole answer within the time limit
  Fault,        // the service answered with a fault or an HTTP error status
  Unreadable,   // an answer that cannot be read (cut, malformed, too long, short block)
  Cancelled,    // the user ended the wait
};

class EVEKServiceError : public std::runtime_error {
 public:
  // detail: the fault's text (Fault) or the limit in seconds (Timeout).
  explicit EVEKServiceError(const std::string& what, TVEKFailure kind = TVEKFailure::Unreadable,
                            const QString& detail = QString())
      : std::runtime_error(what), kind_(kind), detail_(detail) {}
  TVEKFailure Kind() const { return kind_; }
  QString Detail() const { return detail_; }

 private:
  TVEKFailure kind_;
  QString detail_;
};

// The last service failure since it was cleared: the calculation code turns
// many errors into result codes, so the screen that reports a failed run
// asks here why it failed. Set by the service client and the controller's
// runners when they give up; cleared when a run begins and when reported.
struct TVEKServiceFailure {
  TVEKFailure Kind = TVEKFailure::None;
  QString Detail;
};
void NoteVEKServiceFailure(const EVEKServiceError& e);
TVEKServiceFailure LastVEKServiceFailure();
void ClearVEKServiceFailure();

class IVEKWebService_qpw {
 public:
  virtual ~IVEKWebService_qpw() = default;
  virtual int GetRemoteFile(const QString& AFileName, int AStartPostion, int& AReadLength,
                            QByteArray& ATByteDynArray) = 0;
  virtual int GetDataSetBySql(const QString& Sql, TDataPacket& DataSet) = 0;
  virtual int Simulation_Sirq_New(const QByteArray& PubRecord, const QByteArray& ManifoldRecordArray,
                                  QByteArray& ResRecordArray, QByteArray& PubResRecord) = 0;
  virtual int Calc_ShockAbsorber(QByteArray& ShockAbsParmByteArray) = 0;
  virtual int Simulation_Sirq_New2(const QByteArray& PubRecord, const QByteArray& BranchCharaRecordByteArray,
                                   QByteArray& ResRecordArray, QByteArray& PubResRecord) = 0;
  virtual int Calc_ShockAbsorber2(QByteArray& ShockAbsParmByteArray) = 0;
  virtual int ExecChrstCalc(const QByteArray& InputRecByteArray, QByteArray& ResultRecordByteArray) = 0;
  virtual int ExecChrstCalc1(const QByteArray& InputRecByteArray, QByteArray& ResultRecordByteArray) = 0;
  virtual int ExecChrstCalc2(const QByteArray& InputRecByteArray, QByteArray& ResultRecordByteArray) = 0;
  virtual int ExecChrstCalcSim2(const QByteArray& InputRecByteArray, QByteArray& ResultRecordByteArray) = 0;
  virtual int ExecChrstCalcAddValve(const QByteArray& InputRecByteArray, QByteArray& ResultRecordByteArray) = 0;
  virtual int ExecChrstCalcFit(const QByteArray& InputRecByteArray, QByteArray& ResultRecordByteArray) = 0;
  virtual int ExecChrstCalcPip(const QByteArray& InputRecByteArray, QByteArray& ResultRecordByteArray) = 0;
  virtual int ExecChrstCalcMat(const QByteArray& InputRecByteArray, QByteArray& ResultRecordByteArray) = 0;
  virtual bool DeleteCaclFile(const QString& CaclFileName) = 0;
  virtual bool ComPressDataBase() = 0;
};

struct TVEKProxySettings {
  int UseProxy = 0;
  QString ProxyAddress;
  QString ProxyPort;
  int UserLogin = 0;
  QString UserName;
  QString UserPassword;  // plain text, in memory only
};

class QNetworkProxy;
// The network proxy the settings name: no proxy unless UseProxy is 1, the
// user and password only when UserLogin is 1. False (out untouched) when
// UseProxy is 1 and the port is not a number from 1 to 65535.
bool ProxyFromSettings(const TVEKProxySettings& proxy, QNetworkProxy& out);

// How long one call (or the fetch of the service description) may take before
// it fails, in milliseconds; applies to calls started afterwards. The
// controller sets it from [System] ServiceTimeout (seconds).
inline constexpr int kDefaultVEKServiceTimeoutMs = 120000;
int VEKServiceTimeoutMs();
void SetVEKServiceTimeoutMs(int ms);

// A wait for the service that the user may end. The hook (the progress
// window) is told when a wait begins and ends; CancelVEKServiceWait ends the
// current wait, whose call then fails as Cancelled. Without a wait it does
// nothing.
// A cancel ends the run, not only the one call: every call after it fails
// as Cancelled at once until the run ends (ClearVEKServiceCancel, called
// when the outermost run guard begins and ends).
using TVEKServiceWaitHook = std::function<void(bool waiting)>;
void SetVEKServiceWaitHook(TVEKServiceWaitHook hook);
void CancelVEKServiceWait();
bool VEKServiceWaiting();
void ClearVEKServiceCancel();

// The longest answer (or service description) a call accepts, in bytes; a
// longer one fails the call as soon as its header or its bytes say so.
inline constexpr qint64 kDefaultVEKServiceMaxReplyBytes = qint64(256) << 20;
qint64 VEKServiceMaxReplyBytes();
void SetVEKServiceMaxReplyBytes(qint64 bytes);

// SOAP 1.1 client over HTTP for the service whose description is at wsdlUrl.
// Creating it does not touch the network; the first call reads the service
// description and takes the endpoint from its soap:address.
std::unique_ptr<IVEKWebService_qpw> CreateVEKSoapClient(const QString& wsdlUrl, const TVEKProxySettings& proxy);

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
#include <memory>
#include <stdexcept>

#include "UDataPacket.h"

inline constexpr const char* VEKServiceNamespace = "urn:VEKWebService_qpwIntf-IVEKWebService_qpw";

class EVEKServiceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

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
// it fails, in milliseconds; applies to calls started afterwards.
inline constexpr int kDefaultVEKServiceTimeoutMs = 120000;
int VEKServiceTimeoutMs();
void SetVEKServiceTimeoutMs(int ms);

// The longest answer (or service description) a call accepts, in bytes; a
// longer one fails the call as soon as its header or its bytes say so.
inline constexpr qint64 kDefaultVEKServiceMaxReplyBytes = qint64(256) << 20;
qint64 VEKServiceMaxReplyBytes();
void SetVEKServiceMaxReplyBytes(qint64 bytes);

// SOAP 1.1 client over HTTP for the service whose description is at wsdlUrl.
// Creating it does not touch the network; the first call reads the service
// description and takes the endpoint from its soap:address.
std::unique_ptr<IVEKWebService_qpw> CreateVEKSoapClient(const QString& wsdlUrl, const TVEKProxySettings& proxy);

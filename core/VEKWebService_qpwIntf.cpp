/*
 * Holds the call limits and the last failure in process-wide state, and builds the client and its
 * proxy from settings. A newly noted failure replaces the previous one. Reading it leaves it in
 * place until it is cleared.
 */
#include "VEKWebService_qpwIntf.h"

#include "UVEKSoapClient.h"

#include <QNetworkProxy>

namespace {
int gTimeoutMs = kDefaultVEKServiceTimeoutMs;
qint64 gMaxReplyBytes = kDefaultVEKServiceMaxReplyBytes;
TVEKServiceFailure gLastFailure;
}  // namespace

void NoteVEKServiceFailure(const EVEKServiceError& e) { gLastFailure = {e.Kind(), e.Detail()}; }

TVEKServiceFailure LastVEKServiceFailure() { return gLastFailure; }

void ClearVEKServiceFailure() { gLastFailure = {}; }

int VEKServiceTimeoutMs() { return gTimeoutMs; }

// Zero or less restores the default, so 0 gives 120000 ms.
void SetVEKServiceTimeoutMs(int ms) { gTimeoutMs = ms > 0 ? ms : kDefaultVEKServiceTimeoutMs; }

qint64 VEKServiceMaxReplyBytes() { return gMaxReplyBytes; }

void SetVEKServiceMaxReplyBytes(qint64 bytes) {
  gMaxReplyBytes = bytes > 0 ? bytes : kDefaultVEKServiceMaxReplyBytes;
}

std::unique_ptr<IVEKWebService_qpw> CreateVEKSoapClient(const QString& wsdlUrl, const TVEKProxySettings& proxy) {
  return std::make_unique<TVEKSoapClient>(wsdlUrl, proxy);
}

bool ProxyFromSettings(const TVEKProxySettings& proxy, QNetworkProxy& out) {
  if (proxy.UseProxy != 1) {
    out = QNetworkProxy(QNetworkProxy::NoProxy);
    return true;
  }
  bool ok = false;
  const int port = proxy.ProxyPort.trimmed().toInt(&ok);
  // An empty or non-numeric port fails before out is written; the range keeps the quint16 cast
  // exact, as 65536 would wrap to 0.
  if (!ok || port < 1 || port > 65535)
    return false;
  QNetworkProxy p(QNetworkProxy::HttpProxy, proxy.ProxyAddress.trimmed(), quint16(port));
  if (proxy.UserLogin == 1) {
    p.setUser(proxy.UserName);
    p.setPassword(proxy.UserPassword);
  }
  out = p;
  return true;
}

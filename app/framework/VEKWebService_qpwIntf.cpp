/*
 * Keeps the service timeout for the whole process, where zero or less restores the default, and
 * builds the SOAP client.
 */
#include "VEKWebService_qpwIntf.h"

#include "UVEKSoapClient.h"

namespace {
int gTimeoutMs = kDefaultVEKServiceTimeoutMs;
}

int VEKServiceTimeoutMs() { return gTimeoutMs; }

void SetVEKServiceTimeoutMs(int ms) { gTimeoutMs = ms > 0 ? ms : kDefaultVEKServiceTimeoutMs; }

std::unique_ptr<IVEKWebService_qpw> CreateVEKSoapClient(const QString& wsdlUrl, const TVEKProxySettings& proxy) {
  return std::make_unique<TVEKSoapClient>(wsdlUrl, proxy);
}

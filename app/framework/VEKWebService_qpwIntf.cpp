#include "VEKWebService_qpwIntf.h"

// Placeholder until the SOAP client lands: every call fails like a service
// that does not answer.
namespace {
class TNoService final : public IVEKWebService_qpw {
  [[noreturn]] static void Fail() { throw EVEKServiceError("web service not available"); }

 public:
  int GetRemoteFile(const QString&, int, int&, QByteArray&) override { Fail(); }
  int GetDataSetBySql(const QString&, TDataPacket&) override { Fail(); }
  int Simulation_Sirq_New(const QByteArray&, const QByteArray&, QByteArray&, QByteArray&) override { Fail(); }
  int Calc_ShockAbsorber(QByteArray&) override { Fail(); }
  int Simulation_Sirq_New2(const QByteArray&, const QByteArray&, QByteArray&, QByteArray&) override { Fail(); }
  int Calc_ShockAbsorber2(QByteArray&) override { Fail(); }
  int ExecChrstCalc(const QByteArray&, QByteArray&) override { Fail(); }
  int ExecChrstCalc1(const QByteArray&, QByteArray&) override { Fail(); }
  int ExecChrstCalc2(const QByteArray&, QByteArray&) override { Fail(); }
  int ExecChrstCalcSim2(const QByteArray&, QByteArray&) override { Fail(); }
  int ExecChrstCalcAddValve(const QByteArray&, QByteArray&) override { Fail(); }
  int ExecChrstCalcFit(const QByteArray&, QByteArray&) override { Fail(); }
  int ExecChrstCalcPip(const QByteArray&, QByteArray&) override { Fail(); }
  int ExecChrstCalcMat(const QByteArray&, QByteArray&) override { Fail(); }
  bool DeleteCaclFile(const QString&) override { Fail(); }
  bool ComPressDataBase() override { Fail(); }
};
}  // namespace

std::unique_ptr<IVEKWebService_qpw> CreateVEKSoapClient(const QString&, const TVEKProxySettings&) {
  return std::make_unique<TNoService>();
}

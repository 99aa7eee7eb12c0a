/*
 * Implements the service's operations by failing them, so that a test class derived from it needs
 * to write little more than its query. GetDataSetBySql is not overridden here and is left to that
 * derived class.
 */
#pragma once
// An in-memory service base for tests that answer only GetDataSetBySql:
// every other operation throws EVEKServiceError with the given text.
#include "VEKWebService_qpwIntf.h"

#include <string>

class TTestQueryOnlyService : public IVEKWebService_qpw
{
public:
    explicit TTestQueryOnlyService(const char *failText) : m_failText(failText) {}

    // Because this is marked as not returning, the int and bool overrides below need no return
    // statement. The throw comes before any output argument is touched, so the caller's buffers
    // keep what they held.
    [[noreturn]] void Fail() const { throw EVEKServiceError(m_failText); }

    int GetRemoteFile(const QString &, int, int &, QByteArray &) override { Fail(); }
    int Simulation_Sirq_New(const QByteArray &, const QByteArray &, QByteArray &, QByteArray &) override { Fail(); }
    int Calc_ShockAbsorber(QByteArray &) override { Fail(); }
    int Simulation_Sirq_New2(const QByteArray &, const QByteArray &, QByteArray &, QByteArray &) override { Fail(); }
    int Calc_ShockAbsorber2(QByteArray &) override { Fail(); }
    int ExecChrstCalc(const QByteArray &, QByteArray &) override { Fail(); }
    int ExecChrstCalc1(const QByteArray &, QByteArray &) override { Fail(); }
    int ExecChrstCalc2(const QByteArray &, QByteArray &) override { Fail(); }
    int ExecChrstCalcSim2(const QByteArray &, QByteArray &) override { Fail(); }
    int ExecChrstCalcAddValve(const QByteArray &, QByteArray &) override { Fail(); }
    int ExecChrstCalcFit(const QByteArray &, QByteArray &) override { Fail(); }
    int ExecChrstCalcPip(const QByteArray &, QByteArray &) override { Fail(); }
    int ExecChrstCalcMat(const QByteArray &, QByteArray &) override { Fail(); }
    bool DeleteCaclFile(const QString &) override { Fail(); }
    bool ComPressDataBase() override { Fail(); }

private:
    // A copy of the text, so the pointer given to the constructor need not outlive that call.
    std::string m_failText;
};

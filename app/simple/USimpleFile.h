#pragma once
// The simple screen's parameter set and design-file checks without the
// screen: its parameter section is [Tolm], the wizard's set without the
// members the simple screen does not keep.
#include <QString>
#include <QStringList>

class TIniFile;
struct TTolm1Data;

inline constexpr const char *SimpleDumpSection = "Tolm";
// ".Sim", whatever the screen mode.
inline constexpr const char *SimpleFileExtension = ".Sim";

// The members the simple screen's set leaves out.
const QStringList &SimpleDumpOmittedKeys();
// The simple set from the wizard's set lines: header "[Tolm]", the omitted
// members dropped.
QStringList SimpleCalcDump(const QStringList &wizardDump);
// Reads the simple set into d; the omitted members keep what d held. False
// (d unchanged) when the section or one of its members is missing or bad,
// with that member's key in badKey (empty when the section is missing).
bool ReadSimpleCalcDump(const TIniFile &ini, TTolm1Data &d, QString *badKey = nullptr);
// A ".Sim" case: OperateType "otSelect" and the whole simple set; a
// wizard's file under this name lacks the section and is refused. A member
// of the set that is missing or no number of its kind is named
// (EDesignFileRefusal, MSGFILEVALUE).
bool IsUsableSimpleCase(const TIniFile &ini);

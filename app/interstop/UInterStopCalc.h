#pragma once
// The special-function circuits without their form: which component codes
// each circuit offers, the fill of the two calculation objects (Tolm for the
// intermediate stop, Tolm1 for different pressure and composition), their
// connection tables, the parameter dump and the trend reading.
#include "UCalcObject.h"
#include "UVeklibTolm.h"

#include <QString>
#include <QStringList>

class QBuffer;
class TGolbalCtrl;
class TIniFile;
struct TWizRec;

// Circuit types.
enum TInterStopType { itNone = 0, itIntermediateStop = 1, itDifferentPressure = 2, itComposition = 3 };

// ------------------------------------------------------------ circuit codes

QStringList InterStopCylinderCodes(int type);
// S01 to S03 (and S04 for C01 and C02), plus S08 for the intermediate stop
// with the last valve row.
QStringList InterStopSpeedControllerCodes(int type, const QString &cylinder, bool lastValveRow);
QStringList InterStopQuickExhaustCodes(const QString &cylinder, const QString &speedController);
QStringList InterStopRegulatorCodes(int type, const QString &cylinder);
// The valve positions of a family: codes for the rows of the valve grid.
QStringList InterStopValveCodes(int type, int family);
// The valve code of family (0 to 3) and row; empty outside the ranges.
QString InterStopValveCode(int type, int family, int row);

// ------------------------------------------------------------ fill

// True when every model the record uses has its catalogue row (the fill
// reads a missing row as zeros); false also when a query fails.
bool InterStopRowsPresent(TGolbalCtrl &ctrl, const TWizRec &w);

// Tolm1 object of types 2 and 3: the selection services' fill, then the
// regulator and composition members and the connection tables of these
// circuits. CylinderIndex -1 writes the constants only. False when a
// catalogue query failed (the fill then ended there).
bool FillInterStopTolm1(TGolbalCtrl &ctrl, TTolm1Data &d, int CylinderIndex, int CalcPass, const TWizRec &w,
                        const TFillFlags &flags);
// Tolm object of type 1: the same fill on the members both objects share,
// then the intermediate-stop members, the valve's switching type and the
// connection tables (which may warn with ERRMSG500 and go on).
bool FillInterStopTolm(TGolbalCtrl &ctrl, TTolmData &d, int CylinderIndex, int CalcPass, const TWizRec &w,
                       const TFillFlags &flags);
// The connection members of types 2 and 3: a quick-exhaust element on the
// one line of a C01/C02 cylinder feeds its speed controller directly, with
// no message; every other circuit as the selection services connect it.
void BuildInterStopConnections(TTolm1Data &d, const TWizRec &w);

// ------------------------------------------------------------ dump

// The key lines of the dump ("[Tolm1]" or "[Tolm]" first); the stem is the
// record's WriteFileName. Reals in the general form with the user's
// decimal separator.
QStringList DumpTolm1Lines(const TTolm1Data &d, const QString &stem);
QStringList DumpTolmLines(const TTolmData &d, const QString &stem);
// Reads the section back into the members it was written from; a missing
// key reads 0, the stem goes into sys_p.WriteFileName.
void ReadTolm1Dump(const TIniFile &ini, TTolm1Data &d);
void ReadTolmDump(const TIniFile &ini, TTolmData &d);
int Tolm1DumpKeyCount();
// A design file's stored set is the record's case (stroke, supply pressure
// and the pressure kind agree): then it runs as stored, else the catalogue
// fills the object anew.
bool StoredTolm1IsTheCase(const TTolm1Data &stored, const TWizRec &w);
int TolmDumpKeyCount();

// ------------------------------------------------------------ trend

// The trend file into the stream (emptied first, position 0): all of n
// records up to 1024, else every (n div 1024)-th; never more than the file
// holds. -1 when there is no file.
int ReadInterStopTrend(QBuffer &stream, const QString &path, int n);

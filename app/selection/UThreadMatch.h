#pragma once
// Connection priority, second half: the sized speed controllers and
// quick-exhaust valve are exchanged for candidates of at least the same
// flow area whose connections fit the tube and the port they sit on. A
// controller at the valve whose thread does not fit the valve's A port makes
// the valve be chosen again by that thread. Works on MyWizRec with the list
// queries the flow-control choice left (SpeedControllerLSql,
// SpeedControllerRSql, QuickExhaustSql).
#include <QString>

class TClientDataSet;

// Whether a male thread fits the port: the same thread for "M", "NPT",
// "NPTF" and "G"; "R" into "RC".
bool ThreadFits(const QString &maleType, const QString &portType);

// The controllers of every side of the circuit; the port and A-port values
// as they were before the valve and tube changed (the cylinder port: head
// port for "C01", else rod port). False without speed controllers.
bool MatchSpeedControllersToPorts(const QString &valveType, const QString &portType, double portSize,
                                  double valveSize);
// One side's controller from its list (the list is queried by listSql
// again): true when a candidate was stored, or when the list query failed.
bool MatchSpeedControllerThreads(TClientDataSet &list, const QString &listSql, const QString &valveType,
                                 const QString &portType, bool left, int location, double portSize,
                                 double valveSize);
// The list's current row as the side's controller or as the quick-exhaust
// valve, with its flow-path area into CalcResultRec.
void StoreSpeedController(const TClientDataSet &list, bool left);
void StoreQuickExhaust(const TClientDataSet &list);
// The quick-exhaust valve for the tube or the cylinder port's thread. False
// when none lies on the path or none fits (MSG0054).
bool MatchQuickExhaustThreads(const QString &portType, double portSize);

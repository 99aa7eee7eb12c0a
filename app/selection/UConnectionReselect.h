#pragma once
// Connection priority: after the sizing, the valve or the tube is exchanged
// for catalogue neighbours so that the one-touch sockets of the cylinder
// port and the valve's A port take the tube directly. Every candidate is
// tried on a working copy of the record by a calculation run and is taken
// only when the stroke time is still met; then the speed controllers and the
// quick-exhaust valve are matched to the threads (UThreadMatch).
#include <QString>

struct TWizRec;

// Works on MyWizRec after the series choice and sizing of the same run
// (ValveCandidateSql, TubeCandidateSql and the flow-control list queries
// must be those of that choice). Shows only the thread matching's messages.
void SelectPartsForPorts();

// The valves of ValveCandidateSql with a one-touch A port of the size, from
// the first (forward) or the last candidate: the first that has a silencer
// (or needs none, or any with the controller's CaclSil 1) and meets the
// stroke time goes into work, its flow-path area into valveArea. False when
// none passes or a query fails; work is then unchanged.
bool FindValveByAPort(double &valveArea, TWizRec &work, bool forward, double aPortSize);
// The same by the A port's thread type, from the first candidate; the
// manifold field takes the valve's manifold order code.
bool FindValveByPortThread(const QString &threadType, double &valveArea, TWizRec &work, double aPortSize);
// The first tube of TubeCandidateSql with a one-touch outer diameter of the
// size into both tube lines of work, if it meets the stroke time. False
// otherwise (work unchanged).
bool FindTubeByOuterDiameter(double &tubeArea, TWizRec &work, double outerDiameter);
// A tube for the cylinder's one-touch port, then a valve whose one-touch A
// port takes it.
bool MatchTubeAndValveToPort(double &tubeArea, double &valveArea, TWizRec &work, double valveSize,
                             double portSize);
// The selection fields (USER_RECNUM to ABS_PRINT_MEMO, not PrintMemo nor
// the stream slots) of source into target.
void CopySelectionFields(const TWizRec &source, TWizRec &target);
// One calculation of work (the web service's, else the local object's):
// true when it ran without message and the stroke time is within
// T_C0 x STROKE_TIME x T_C1. An exception counts as a failed run.
bool PassesStrokeTimeCheck(const TWizRec &work);

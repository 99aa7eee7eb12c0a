#pragma once
// The agreement flag of "System.ini" and the forms of the shared routines
// that take plain codes and a region index. Every other routine of the same
// name is the one of UCommUnit.
#include "UCommUnit.h"

#include <QByteArray>

// [System] DisplayAgree of "System.ini" in the program folder; true (show the
// agreement) when missing.
bool ReadDisplayAgree();
// Writes DisplayAgree = false: the user accepted the agreement.
// Clears the agreement's flag; a settings file that is not usable is not
// written over (the start-up reports it).
void ClearDisplayAgree();
// A settings file that exists, reads whole and is text (UTF-8, no NUL).
bool SettingsFileUsable(const QString &fileName, QByteArray *bytes = nullptr);

// The region column of the given region (0 to 3); any other region leaves
// field unchanged.
void GetRegionField(int areaProduct, QString &field);
void GetAreaRegionField(int areaProduct, QString &field);

// GetSpeedControlSides under its other name; the push flag is not used.
int SpeedControllerSides(const QString &cylinder, const QString &quick, const QString &speedCon,
                         bool push = false);

QString TypeControlFilter(const QString &cylinder, const QString &quick, const QString &speedCon, int mode);
void SpeedControllerFilters(const QString &cylinder, const QString &quick, const QString &speedCon,
                            int rightMode, int leftMode, bool push, QString &rightFilter,
                            QString &leftFilter);

/*
 * Holds the simple screen's shared strings, both empty at start.
 */
#include "UStandardCharaComm.h"

QString SimpleValveSymbol;
QString MountingList;

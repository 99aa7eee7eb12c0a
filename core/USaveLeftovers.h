#pragma once
// Temporary files of saves killed part-way (see SaveBytesFileAtomic).
#include <QString>

// Removes from folder the temporary files that saves of any file there left
// when they were killed: those of ended processes of this user only.
void ClearEndedSaveLeftovers(const QString &folder);

#pragma once
// Temporary files of saves killed part-way (see SaveBytesFileAtomic).
#include <QString>

// Removes from folder the temporary files that saves of any file there left
// when they were killed: those of ended processes of this user only.
void ClearEndedSaveLeftovers(const QString &folder);
// Removes the temporary files of killed saves wherever they were saved to,
// as the journals of ended processes of this user list them.
void ClearJournaledSaveLeftovers();

#pragma once
#include <QString>

// The program folder, with a trailing "/": every file the program opens is
// resolved against it. Tests point it at a folder of their own.
QString ExeDir();
void SetExeDir(const QString &dir);

#pragma once
#include <QString>

// The program folder, with a trailing "/": every file the program opens is
// resolved against it. Tests point it at a folder of their own.
QString ExeDir();
void SetExeDir(const QString &dir);

// True when no process of this id runs any more. The own process, an id no
// process can have and a process of another user (which cannot be asked)
// count as running.
bool ProcessEnded(qint64 pid);

// How the files (or folders) of one process are named: a fixed part, the
// process id, a fixed end.
struct TProcessFileName
{
    QString Prefix;
    QString Suffix;
    int Base = 10;         // 10 or 16 (hexadecimal digits in upper case)
    int Digits = 0;        // the id's exact count of digits; 0: one to ten
    bool Folders = false;  // entries are folders, removed with what they hold
};

// Removes from folder the entries named so whose process has ended, owned by
// this user and not links; answers how many went.
int RemoveEndedProcessFiles(const QString &folder, const TProcessFileName &name);

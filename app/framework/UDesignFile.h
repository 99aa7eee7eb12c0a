#pragma once
// Design files: INI text (UTF-8) that ends with the section [Version]
// Ver=Ver35, stored scrambled. Every screen saves and opens its cases
// through these services; the file dialogs and questions come in through
// TDesignFileUi so that the rules run headless in tests.
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class TIniFile;

inline constexpr const char *DesignFileVersion = "Ver35";

struct TDesignFileUi
{
    // Run before the save dialog (the screens set the help topic there).
    std::function<void()> BeforeSaveDialog;
    // The chosen file name for the filter ("*.Mods|*.Mods"); empty: cancelled.
    std::function<QString(const QString &filter)> AskSaveName;
    std::function<QString(const QString &filter)> AskOpenName;
    // MSG0033 for an existing target; false keeps the file.
    std::function<bool(const QString &fileName)> ConfirmOverwrite;
    // A refusal or failure by message key (MSG0032, ERRMSG999).
    std::function<void(const QString &key)> ShowMessage;
};

// File dialogs and the program's message box.
TDesignFileUi StandardDesignFileUi(QWidget *parent = nullptr);

// "*.Mods|*.Mods" for ".Mods".
QString DesignFileFilter(const QString &extension);

// The work files in the program folder: the readable copy of the file being
// opened ("Temp.ini") and the parameter dump of the last calculation.
QString DesignWorkCopyName();
QString ParameterDumpName();

// Copies source to target line by line (CR LF) and turns the decimal
// separator of numeric values: mode 0 "." to ",", mode 1 "," to ".", other
// modes copy unchanged. A value is turned only when it is a number written
// with the separator being replaced; lines holding "SpconRBaseSql",
// "SpconLBaseSql" or "JOINT", and lines without "=", are copied unchanged.
// The target is written whole or not at all; false when source cannot be
// read or target cannot be written.
bool ConvertDecimalSeparator(const QString &source, const QString &target, int mode);

// Saves a case: save dialog, extension added, MSG0033 before replacing a
// file, the lines from buildLines followed by [Version] Ver=Ver35 (and the
// lines of the parameter dump when asked), scrambled and written over the
// target in one step: a failed save leaves an old file as it was and shows
// ERRMSG999. True when the file was written.
bool SaveDesignFile(const QString &extension, const std::function<QStringList()> &buildLines,
                    bool withParameterDump, const TDesignFileUi &ui, QString *savedName = nullptr);

// The same with the given lines after [Version] in place of the dump file
// (none when empty).
bool SaveDesignFile(const QString &extension, const std::function<QStringList()> &buildLines,
                    const QStringList &trailingLines, const TDesignFileUi &ui, QString *savedName = nullptr);

// Makes the readable, decimal-converted work copy of a design file
// (DesignWorkCopyName); false when the file cannot be read.
bool MakeDesignWorkCopy(const QString &fileName);

// Opens a case: open dialog, work copy, [Version] check and the screen's
// type check (MSG0032 when either fails), then read (ERRMSG999 when it
// answers false or throws). True when the file was read.
bool OpenDesignFile(const QString &extension, const TDesignFileUi &ui,
                    const std::function<bool(const TIniFile &ini)> &typeCheck,
                    const std::function<bool(TIniFile &ini)> &read, QString *openedName = nullptr);

#pragma once
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <cstdint>

// The program's file scrambler: a reversible byte transformation with two
// running keys (one for even, one for odd positions). It hides text from
// casual reading and nothing else. Design files and the delivered language
// files (".lng") use it.
//
// Only the first (length mod 65,536) bytes are processed; further bytes stay
// as they are. Both directions answer true.
bool EncryptBuffer(void *buffer, std::int64_t length);
bool DecryptBuffer(void *buffer, std::int64_t length);
bool EncryptBuffer(QByteArray &bytes);
bool DecryptBuffer(QByteArray &bytes);

// Writes the scrambled (or unscrambled) content of source to target, whole or
// not at all (a target that exists is replaced). False when the source does
// not exist or cannot be read, or the target cannot be written.
bool EncryptFile(const QString &source, const QString &target);
bool DecryptFile(const QString &source, const QString &target);

// Deletes the file when it exists; true when no such file remains.
bool DeleteFileIfExists(const QString &fileName);

// The eleven languages, in the order their files are rebuilt.
const QStringList &LanguageFileNames();
// The folder of the readable language files, with a trailing "/": the
// folder this process rebuilt them into, else <ExeDir>Language/ (editions
// that deliver them readable).
QString LanguageFileDir();
QString LanguageFile(const QString &language);
// Removes the folder this process rebuilt its language files into; the
// program folder's files stay.
void DeleteLanguageFiles();
// Rebuilds <Name>.xml from <ExeDir>Language/<Name>.lng for every language
// whose ".lng" file exists, into a temporary folder of this process (two
// instances on one program folder never remove each other's files). Clears
// the folders that ended instances of this user left. False when no English
// file could be rebuilt.
bool ExtractLanguageFiles();

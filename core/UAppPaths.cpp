/*
 * Resolves the program folder and clears away files or folders that ended processes left behind.
 * The folder is worked out once and kept in g_exeDir, which SetExeDir can replace at any time. For
 * the cleanup, RemoveEndedProcessFiles lists the candidates, ProcessIdOf reads the id from each
 * name, and ProcessEnded decides whether the entry may go.
 */
#include "UAppPaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <limits>
#include <unistd.h>

namespace {
QString g_exeDir;

// The id in text, -1 when it is not exactly the digits the name asks for.
qint64 ProcessIdOf(QStringView digits, const TProcessFileName &name)
{
    // With Base 16 and Digits 8, "000010E1" gives 4321, while "10E1" and "000010e1" give -1.
    // Checking each character first also refuses signs and blanks, which the number conversion
    // might let through.
    const int most = name.Digits > 0 ? name.Digits : 10;
    if (digits.isEmpty() || digits.size() > most || (name.Digits > 0 && digits.size() != name.Digits))
        return -1;
    for (const QChar c : digits) {
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const bool hex = name.Base == 16 && c >= QLatin1Char('A') && c <= QLatin1Char('F');
        if (!digit && !hex)
            return -1;
    }
    bool ok = false;
    const qint64 pid = digits.toLongLong(&ok, name.Base);
    return ok ? pid : -1;
}
}  // namespace

QString ExeDir()
{
    // Without an earlier SetExeDir, the first call needs the QCoreApplication object to exist.
    if (g_exeDir.isEmpty())
        g_exeDir = QDir(QCoreApplication::applicationDirPath()).absolutePath() + '/';
    return g_exeDir;
}

void SetExeDir(const QString &dir)
{
    g_exeDir = QDir(dir).absolutePath() + '/';
}

bool ProcessEnded(qint64 pid)
{
    // 0 and negative ids name process groups to kill(); ids past pid_t are
    // never given out.
    if (pid <= 0 || pid > std::numeric_limits<pid_t>::max() || pid == QCoreApplication::applicationPid())
        return false;
    // Signal 0 delivers nothing. Only ESRCH proves that the process is gone; any other failure
    // counts as running, so its files stay.
    return kill(pid_t(pid), 0) != 0 && errno == ESRCH;
}

int RemoveEndedProcessFiles(const QString &folder, const TProcessFileName &name)
{
    if (folder.isEmpty() || (name.Base != 10 && name.Base != 16))
        return 0;
    const QDir dir(folder);
    const QDir::Filters kinds = (name.Folders ? QDir::Dirs : QDir::Files) | QDir::NoDotAndDotDot | QDir::NoSymLinks;
    int removed = 0;
    // The pattern is only a first sieve: it may ignore letter case, and wildcard characters in the
    // prefix or suffix would act as such. The exact tests below decide.
    for (const QFileInfo &f : dir.entryInfoList({name.Prefix + QLatin1Char('*') + name.Suffix}, kinds)) {
        const QString file = f.fileName();
        // The id is what lies between the fixed parts, nothing else.
        if (file.size() <= name.Prefix.size() + name.Suffix.size() || !file.startsWith(name.Prefix) ||
            !file.endsWith(name.Suffix))
            continue;
        const QStringView digits =
            QStringView(file).mid(name.Prefix.size(), file.size() - name.Prefix.size() - name.Suffix.size());
        const qint64 pid = ProcessIdOf(digits, name);
        // The checks of type, owner and link come before the process is asked, and all must pass
        // before anything is deleted.
        if (pid < 0 || f.isSymLink() || f.ownerId() != getuid() || (name.Folders ? !f.isDir() : !f.isFile()) ||
            !ProcessEnded(pid))
            continue;
        const bool gone = name.Folders ? QDir(f.absoluteFilePath()).removeRecursively()
                                       : QFile::remove(f.absoluteFilePath());
        if (gone)
            ++removed;
    }
    return removed;
}

/*
 * Points two process-wide settings at a test: the program folder, through SetExeDir and
 * SetProxyKeyDir, and the message box hook. The constructors of the two classes install the
 * redirection and the destructors take it back, so an object must outlive the calls that depend on
 * it.
 */
#pragma once
// A program folder of its own for each test: the built catalogue database,
// the language files and a "System.ini" written by the test.
#include "UAppPaths.h"
#include "UCommUnit.h"
#include "UProxyPassword.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

class ProgramFolder
{
public:
    // With withDatabase false the Data folder still exists but is empty, so a test can create its
    // own VEKData.db there. m_saved takes the old folder before the body replaces it.
    explicit ProgramFolder(bool withDatabase = true) : m_saved(ExeDir())
    {
        EXPECT_TRUE(m_dir.isValid());
        QDir root(m_dir.path());
        root.mkpath(QStringLiteral("Data"));
        root.mkpath(QStringLiteral("Language"));
        if (withDatabase) {
            EXPECT_TRUE(QFile::copy(QStringLiteral(CRV_BIN_DIR "/Data/VEKData.db"), Path("Data/VEKData.db")));
        }
        for (const char *lan : {"English", "Japanese"})
            QFile::copy(QStringLiteral(CRV_BIN_DIR "/Language/%1.xml").arg(QLatin1String(lan)),
                        Path(QStringLiteral("Language/%1.xml").arg(QLatin1String(lan))));
        SetExeDir(m_dir.path());
        SetProxyKeyDir(Path("keys"));
    }
    ~ProgramFolder()
    {
        SetExeDir(m_saved);
        SetProxyKeyDir(QString());
    }

    QString Path(const QString &relative) const { return m_dir.path() + '/' + relative; }
    QString Path(const char *relative) const { return Path(QString::fromUtf8(relative)); }

    void WriteIni(const QString &text) const { WriteFile("System.ini", text.toUtf8()); }
    // Replaces the earlier content. A failed ASSERT_TRUE leaves this function only; the calling
    // test runs on, marked as failed.
    void WriteFile(const char *relative, const QByteArray &bytes) const
    {
        QFile f(Path(relative));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    }
    QString ReadIni() const
    {
        QFile f(Path("System.ini"));
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    QTemporaryDir m_dir;
    QString m_saved;
};

// Message boxes go into a list instead of the screen.
class MessageCapture
{
public:
    MessageCapture()
    {
        // Answers mrOk at once, so code that asks a question goes on as if OK was pressed.
        SetMessageDlgHook([this](const QString &msg, const QString &, TMsgDlgType, TMsgDlgButtons) {
            Messages << msg;
            return int(mrOk);
        });
    }
    ~MessageCapture() { SetMessageDlgHook(nullptr); }
    QStringList Messages;
};

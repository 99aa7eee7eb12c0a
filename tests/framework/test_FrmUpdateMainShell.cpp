// The main window's update check at its first showing.
#include "UFrmMainShell.h"
#include "UUpdateFiles.h"
#include "TestHttpServer.h"
#include "TestSupport.h"
#include "test_ProgramFolder.h"
#include "test_ShellSupport.h"

#include <QTest>
#include <gtest/gtest.h>

// The message catcher answers mrNo to the update question, so the test shows that declining
// fetches nothing: the version list stays the single request the server sees.
TEST(UpdateFromMainShell, FirstShowingOfAnUpdatingEditionAsksWhenFilesAreOutdated)
{
    TTestHttpServer server;
    ASSERT_TRUE(server.Start());
    // The list has to be on the server before the window is shown, because the check requests it
    // during that first showing.
    server.SetFile("/CrvApp/VEK_VERSION.ini",
                   "[FileVersion]\nIniFileVersion=\n[WEBEnglish]\nFileCount=1\n"
                   "FileName[1]=Language\\English.xml;2001-01-01 00:00;\n");
    TProgramFolder folder({{"VersionInfo", "3"}, {"WSDLLocation_qpw", server.BaseUrl()}});
    TIniFile(folder.Path("System.ini")).WriteString("VEKApplicationInfo", "ApplicationName", "CrvApp");
    // The hook answers for the connection test, so the result does not hang on the machine's
    // network. It outlives the window and is therefore reset at the end.
    SetInternetCheckHook([] { return true; });
    TMessageCatcher no(mrNo);
    {
        TFrmMainShell shell;
        ASSERT_FALSE(shell.StartFailed());
        shell.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&shell));
        ASSERT_EQ(server.RequestsFor("/CrvApp/VEK_VERSION.ini").size(), 1);
        EXPECT_TRUE(QFile::exists(folder.Path("TmpCrvVersion.ini")));
        ASSERT_EQ(no.Texts.size(), 1);
        EXPECT_TRUE(no.Texts[0].startsWith("Updates of the program files are available")) << no.Texts[0].toStdString();
        EXPECT_EQ(server.Requests().size(), 1);  // No: nothing fetched
        shell.CloseConfirmed = true;
        shell.close();
    }
    SetInternetCheckHook({});
}

/*
 * Tests the agreement, first-run and proxy dialogs by preparing System.ini in a test folder,
 * building the dialog, pressing its buttons and reading the file back. Message boxes do not wait
 * for a user: a hook records them in messages and returns answer, so a test sets answer before the
 * click that asks. The agreement's print tests use drawn pictures in which one white row marks
 * where a page may be cut. The proxy tests need no outside network, since they call either a dead
 * local address or a test service.
 */
#include "SettingsDialogFixture.h"
#include "UCommonFunUnit.h"
#include "UComponentUnit.h"
#include "UFrmAgreement.h"
#include "UFrmAgreement_Japen.h"
#include "UFrmPrintAgree.h"
#include "UFrmSetProxy.h"
#include "u_frmFirstSet.h"
#include "TestVEKService.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

class StartDialogTest : public SettingsDialogTest
{
protected:
    // Writes the file that InstallLanPath points to. The second line is there to show that just
    // the first one is read as the language number.
    void writeInstaller(const QString &firstLine)
    {
        folder.writeFile("lan.txt", firstLine + QStringLiteral("\r\nsecond\r\n"));
    }
    QString installer() const { return folder.path("lan.txt"); }
};

// Draws a nearly white picture (250) with at most one pure white row (255). A search that took
// nearly white for white would stop at the wrong row. A negative whiteRow draws none.
QImage picture(int height, int whiteRow)
{
    QImage img(120, height, QImage::Format_RGB32);
    img.fill(QColor(250, 250, 250));
    if (whiteRow >= 0)
        for (int x = 0; x < img.width(); ++x)
            img.setPixel(x, whiteRow, qRgb(255, 255, 255));
    return img;
}

} // namespace

TEST_F(StartDialogTest, AgreementStartLanguage)
{
    struct Case
    {
        const char *lines;     // [System] lines
        const char *installer; // first line, nullptr: no file
        const char *current;
        const char *expected;
    };
    // The installer's number counts only on a first run and for an installed language: 1041 gives
    // Japanese with Japanese=1 and StartNum=0, but not with the flag at 0 or StartNum at 1.
    // Otherwise the current language stays if its flag is 1 or the installer's text is no number,
    // and a language that is switched off or unknown falls back to English.
    const Case cases[] = {
        {"Japanese=0\r\nStartNum=0", "1041", "English", "English"},   // a missing flag is not installed
        {"Japanese=1\r\nStartNum=0", "1041", "English", "Japanese"},
        {"Japanese=1\r\nStartNum=1", "1041", "German", "German"},     // after the first run the language stays
        {"Japanese=1\r\nStartNum=0", "abc", "Korean", "Korean"},      // no number: nothing chosen
        {"German=1", nullptr, "German", "German"},
        {"German=0", nullptr, "German", "English"},
        {"", nullptr, "Klingon", "English"},
    };
    for (const Case &c : cases) {
        // The whole file is written anew for each case and has no DefaultLanguage line, so reading
        // "-" below means that nothing was written. Passing both texts in one arg call keeps a
        // percent sign in the path from being taken as a place marker.
        folder.writeFile("System.ini", QStringLiteral("[System]\r\nInstallLanPath=%1\r\n%2\r\n")
                                           .arg(installer(), QString::fromUtf8(c.lines)));
        if (c.installer)
            writeInstaller(QString::fromUtf8(c.installer));
        TIniFile file(folder.path("System.ini"));
        EXPECT_EQ(ChooseAgreementLanguage(file, QString::fromUtf8(c.current)), QString::fromUtf8(c.expected))
            << c.lines << " / " << (c.installer ? c.installer : "-");
        // The installer's file is used up by the call even when its number was not followed, as
        // with "abc", so it cannot affect a later start.
        EXPECT_FALSE(QFile::exists(installer()));
        const QString written = TIniFile(folder.path("System.ini"), false).ReadString("System", "DefaultLanguage", "-");
        // DefaultLanguage is written only when the choice differs from the current language:
        // English to Japanese writes "Japanese", while German staying German writes nothing.
        EXPECT_EQ(written, QString::fromUtf8(c.expected) == QString::fromUtf8(c.current) ? QStringLiteral("-")
                                                                                      : QString::fromUtf8(c.expected));
    }
}

TEST_F(StartDialogTest, AgreementTextsAnswersAndWrites)
{
    folder.writeFile("System.ini", QStringLiteral("[System]\r\nDefaultLanguage=English\r\nDisplayAgree=1\r\n"
                                                  "[English]\r\nlabTitle=Licence\r\nskbAgree=Yes, I agree\r\n"
                                                  "Message1=Show again?\r\nMessage2=Next time too.\r\n"
                                                  "Confirme=Question\r\nDisplay=Show\r\nUnDisplay=Hide\r\n"));
    // The height of 300 identifies this picture when the dialog is asked for its own below.
    picture(300, -1).save(folder.path("Language/English.bmp"));
    QList<TMsgDlgButtons> buttons;
    // This hook also keeps the button set, which the test needs to see that a yes/no question was
    // asked.
    SetMessageDlgHook([&](const QString &msg, const QString &caption, TMsgDlgType type, TMsgDlgButtons b) {
        messages.append({msg, caption, type});
        buttons << b;
        return answer;
    });

    {   // Yes: shown again next time.
        TFrmAgreement dlg;
        EXPECT_EQ(dlg.labTitle->text(), QStringLiteral("Licence"));
        EXPECT_EQ(dlg.skbAgree->Caption(), QStringLiteral("Yes, I agree"));
        EXPECT_FALSE(dlg.skbJapen->isHidden());
        EXPECT_EQ(dlg.Picture().height(), 300);
        // The hook returns answer while the click is being handled, so it has to be set first.
        answer = mrYes;
        dlg.skbAgreeClick();
        EXPECT_TRUE(dlg.Agreed());
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0].Text, QStringLiteral("Show again?\r\nNext time too."));
        EXPECT_EQ(messages[0].Caption, QStringLiteral("Question"));
        EXPECT_EQ(buttons[0], mbYesNo);
        EXPECT_TRUE(ReadDisplayAgree());
    }
    {   // No: not shown again.
        TFrmAgreement dlg;
        // Both answers count as agreeing; the question just decides whether the agreement is shown
        // at the next start.
        answer = mrNo;
        dlg.skbAgreeClick();
        EXPECT_TRUE(dlg.Agreed());
        EXPECT_FALSE(ReadDisplayAgree());
    }
    {   // Disagree, or closed any other way.
        TFrmAgreement dlg;
        dlg.show();
        dlg.skbUnAgreeClick();
        EXPECT_FALSE(dlg.Agreed());
        // Closed without either button: Agreed() must be false from the start, not merely set to
        // false by the disagree button.
        TFrmAgreement other;
        other.show();
        other.close();
        EXPECT_FALSE(other.Agreed());
    }
}

TEST_F(StartDialogTest, AgreementPrintCut)
{
    // A white row at 1,010 below non-white rows up to 1,025: two pages split there.
    EXPECT_EQ(AgreementCutRow(picture(2000, 1010)), 1010);
    // The search starts at row 1025 and includes it.
    EXPECT_EQ(AgreementCutRow(picture(2000, 1025)), 1025);
    // With no white row from 1025 upwards the cut stays at 1025, so a long page is still split.
    EXPECT_EQ(AgreementCutRow(picture(2000, 1026)), 1025);   // below the start row: not looked at
    // A picture shorter than the start row is searched too, right up to its first row.
    EXPECT_EQ(AgreementCutRow(picture(800, 0)), 0);

    TFrmPrintAgree report;
    report.SetPicture(picture(2000, 1010), AgreementCutRow(picture(2000, 1010)));
    EXPECT_TRUE(report.ChildBandEnabled);
    // The cut row opens the second page: rows 0 to 1009 make 1010 rows, and rows 1010 to 1999 make
    // the other 990. That is why the first pixel of the second image is the white one.
    EXPECT_EQ(report.QRImage1.height(), 1010);
    EXPECT_EQ(report.QRImage2.height(), 990);
    EXPECT_EQ(report.QRImage2.pixel(0, 0), qRgb(255, 255, 255));

    // The Japanese viewer cuts a taller picture at 1,025; 1,025 rows go whole on one page.
    EXPECT_EQ(TFrmAgreement_Japen::CutRow(picture(1025, -1)), 1025);
    report.SetPicture(picture(1025, -1), TFrmAgreement_Japen::CutRow(picture(1025, -1)));
    // A cut equal to the picture's height leaves nothing for a second page, so the child band must
    // be off or a blank page would be printed.
    EXPECT_FALSE(report.ChildBandEnabled);
    EXPECT_EQ(report.PageCount(), 1);
    // One page more than needed for 1025 rows: 1100 - 1025 leaves 75 for the second image. It also
    // shows that a report can be given a new picture after a one-page one.
    report.SetPicture(picture(1100, -1), TFrmAgreement_Japen::CutRow(picture(1100, -1)));
    EXPECT_EQ(report.QRImage1.height(), 1025);
    EXPECT_EQ(report.QRImage2.height(), 75);
}

TEST_F(StartDialogTest, FirstRunChoosesTheAreaAndWritesStartNum)
{
    for (const char *lan : {"Korean", "Russia"}) {
        // The 3 is the area expected to be still stored after the dialog is closed without OK.
        start(QStringLiteral("StartNum=0\r\nDefaultLanguage=%1").arg(QLatin1String(lan)), 3);
        ctrl->Language = QLatin1String(lan);
        TfrmFirstSet dlg;
        dlg.show();
        ASSERT_EQ(dlg.cbArea->count(), 4);
        // The preselected area follows the language, 0 for Korean and 1 for Russia, and not the
        // stored 3.
        EXPECT_EQ(dlg.cbArea->currentIndex(), QLatin1String(lan) == QLatin1String("Korean") ? 0 : 1) << lan;
        EXPECT_EQ(dlg.cbArea->itemText(2), ctrl->XMLLan->GetTaggedText(807, QStringLiteral("Caption")));
        dlg.close();   // the title bar's close writes nothing
        EXPECT_EQ(ini().ReadInteger("System", "StartNum", -1), 0);
        EXPECT_EQ(ini().ReadInteger("DefaultUnit", "AreaProduct", -1), 3);
    }
    // Continues from the loop's last state, with StartNum still 0 and the area still 3, so both
    // writes below are real changes.
    TfrmFirstSet dlg;
    dlg.show();
    dlg.cbArea->setCurrentIndex(2);
    QTest::mouseClick(dlg.btnOk, Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_EQ(ini().ReadInteger("System", "StartNum", -1), 1);
    EXPECT_EQ(ini().ReadInteger("DefaultUnit", "AreaProduct", -1), 2);
    // The running program's own values have to change along with the file, or they would stay old
    // until the settings are read again.
    EXPECT_EQ(ctrl->StartNum, 1);
    EXPECT_EQ(ctrl->AreaProduct, 2);
}

TEST_F(StartDialogTest, ProxyDialogWritesProtectedSettingsAndStaysOpenWhenTheTestFails)
{
    folder.writeFile("System.ini", QStringLiteral("[System]\r\nDefaultLanguage=English\r\n"));
    TFrmSetProxy dlg;
    // The test counts on nothing listening at this port of the local machine, so the call made by
    // OK fails without any outside network.
    dlg.Fields.WSDLUrl = QStringLiteral("http://127.0.0.1:9/VEKWebService_qpw.dll/wsdl/IVEKWebService_qpw");
    // The fields are set before show(), because the checks right after it expect the controls to
    // reflect them.
    dlg.Fields.UseProxy = 0;
    dlg.Fields.UserLogin = 1;
    dlg.Fields.ProxyAddress = QStringLiteral("127.0.0.1");
    dlg.Fields.ProxyPort = QStringLiteral("9");
    dlg.show();
    // With the proxy off, the login box and the edits are disabled, yet the login box keeps its
    // tick, so the choice is not lost.
    EXPECT_FALSE(dlg.cboxProxyLogin->isEnabled());
    EXPECT_FALSE(dlg.edtProxyAddress->isEnabled());
    EXPECT_FALSE(dlg.edtUsePassword->isEnabled());
    EXPECT_TRUE(dlg.cboxProxyLogin->isChecked());
    EXPECT_EQ(dlg.edtUsePassword->echoMode(), QLineEdit::Password);
    EXPECT_FALSE(dlg.btnOk->text().isEmpty());   // texts from the language file

    QTest::mouseClick(dlg.cboxUseProxy, Qt::LeftButton);
    EXPECT_TRUE(dlg.edtProxyAddress->isEnabled());
    EXPECT_TRUE(dlg.edtUsePassword->isEnabled());
    QTest::mouseClick(dlg.cboxProxyLogin, Qt::LeftButton);
    EXPECT_FALSE(dlg.edtUseName->isEnabled());
    // A second click ticks the login again, which the name and password need and which makes
    // UserLogin 1 in the file.
    QTest::mouseClick(dlg.cboxProxyLogin, Qt::LeftButton);
    dlg.edtUseName->setText(QStringLiteral("kim"));
    // The semicolon and quote check that punctuation survives being stored and read back.
    dlg.edtUsePassword->setText(QStringLiteral("s3cret;'pw"));

    QTest::mouseClick(dlg.btnOk, Qt::LeftButton);
    // The call failed: the user is told, the dialog stays, the settings are written.
    EXPECT_EQ(messages.size(), 1);
    EXPECT_TRUE(dlg.isVisible());
    EXPECT_FALSE(dlg.Accepted);
    TIniFile file = ini();
    EXPECT_EQ(file.ReadInteger("System", "UseProxy", -1), 1);
    EXPECT_EQ(file.ReadString("System", "ProxyAddress", ""), QStringLiteral("127.0.0.1"));
    EXPECT_EQ(file.ReadString("System", "ProxyPort", ""), QStringLiteral("9"));
    EXPECT_EQ(file.ReadInteger("System", "UserLogin", -1), 1);
    EXPECT_EQ(file.ReadString("System", "UserName", ""), QStringLiteral("kim"));
    const QString stored = file.ReadString("System", "UserPassword", "");
    EXPECT_FALSE(stored.isEmpty());
    // The file must not show the password as typed, while ReadProxyPassword has to return it
    // unchanged.
    EXPECT_FALSE(stored.contains(QStringLiteral("s3cret")));
    EXPECT_EQ(ReadProxyPassword(file), QStringLiteral("s3cret;'pw"));

    QTest::mouseClick(dlg.btnCancel, Qt::LeftButton);
    EXPECT_FALSE(dlg.isVisible());
    EXPECT_FALSE(dlg.Accepted);
}

TEST_F(StartDialogTest, ProxyDialogTestResults)
{
    folder.writeFile("System.ini", QStringLiteral("[System]\r\nDefaultLanguage=English\r\n"));
    TTestVEKService service;
    struct Case { int status; bool accepted; bool open; int messages; };
    // Status 0 is the only one that accepts. Status 1 keeps the dialog open without a message, 2
    // closes it after one message that names the status, and 3 closes it silently.
    const Case cases[] = {{0, true, false, 0}, {1, false, true, 0}, {2, false, false, 1}, {3, false, false, 0}};
    for (const Case &c : cases) {
        messages.clear();
        // Set before the click, because OK sends the query and acts on the reply at once.
        service.QueryStatus = c.status;
        TFrmSetProxy dlg;
        dlg.Fields.WSDLUrl = service.WsdlUrl();
        dlg.show();
        QTest::mouseClick(dlg.btnOk, Qt::LeftButton);
        EXPECT_EQ(dlg.Accepted, c.accepted) << c.status;
        EXPECT_EQ(dlg.isVisible(), c.open) << c.status;
        ASSERT_EQ(messages.size(), c.messages) << c.status;
        if (c.messages) {
            EXPECT_TRUE(messages[0].Text.contains(QStringLiteral("(status 2)"))) << messages[0].Text.toStdString();
        }
    }
    // value(0) yields an empty entry when no call arrived, so the comparison fails instead of the
    // test crashing.
    EXPECT_EQ(service.Calls.value(0).Op, QStringLiteral("GetDataSetBySql"));
}

// The delivered settings file and pictures give the agreement its texts and
// picture in every language.
TEST_F(StartDialogTest, DeliveredAgreementInEveryLanguage)
{
    for (const char *lan : {"English", "Japanese", "Chinese", "German", "Italian", "Korean", "French", "Spanish",
                            "Portuguese", "Russia", "ChineseTraditional"}) {
        const QString name = QLatin1String(lan);
        {
            // The inner block ends the life of this file object before the dialog is built and
            // reads the settings itself.
            TIniFile file(folder.path("System.ini"));
            file.WriteString("System", "DefaultLanguage", name);
            // Marks the language as installed; with its flag at 0, a language is replaced by
            // English, as the start language cases show.
            file.WriteString("System", name, "1");
            // Two missing texts would compare equal below, so the title has to exist first.
            ASSERT_FALSE(file.ReadString(name, "labTitle", "").isEmpty()) << lan;
        }
        TFrmAgreement dlg;
        EXPECT_EQ(dlg.LanguageName(), name);
        EXPECT_GT(dlg.Picture().height(), 300) << lan;
        EXPECT_EQ(dlg.labTitle->text(), ini().ReadString(name, "labTitle", "")) << lan;
        EXPECT_EQ(dlg.skbUnAgree->Caption(), ini().ReadString(name, "skbUnAgree", "")) << lan;
        // The button for the Japanese text is of no use when that text is already shown, so it is
        // hidden for Japanese alone.
        EXPECT_EQ(dlg.skbJapen->isHidden(), name == QLatin1String("Japanese")) << lan;
        EXPECT_FALSE(dlg.Message2->text().isEmpty());
    }
}

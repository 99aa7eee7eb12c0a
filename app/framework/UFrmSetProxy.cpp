/*
 * Lets the user edit the proxy settings, stores them in "System.ini" and tries them with a small
 * query to the web service. Run copies the caller's fields in and shows the dialog; the show event
 * loads the widgets from Fields, and OK copies them back, saves and tests. The caller's fields
 * change only when the test returns 0. The language texts live from the show event until done, so
 * the messages of the test have to come before the dialog closes.
 */
#include "UFrmSetProxy.h"
#include "FileEncrypt.h"
#include "UAppPaths.h"
#include "UCommUnit.h"
#include "UDataPacket.h"
#include "UIniFile.h"
#include "UProxyPassword.h"
#include "UXMLLan.h"
#include "VEKWebService_qpwIntf.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>

#include <exception>

TFrmSetProxy *FrmSetProxy = nullptr;

TFrmSetProxy::TFrmSetProxy(QWidget *parent) : TFrmShell(parent)
{
    setObjectName(QStringLiteral("FrmSetProxy"));
    resize(440, 250);

    labTitle = makeTitleLabel("labTitle", QStringLiteral("Proxy settings"), 330);

    // Labels, check boxes and buttons are made without captions; FormShow applies the language
    // texts at each show.
    auto label = [this](const char *name) {
        auto *l = new QLabel(panClient);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    auto edit = [this](const char *name) {
        auto *e = new QLineEdit(panClient);
        e->setObjectName(QLatin1String(name));
        return e;
    };
    cboxUseProxy = new QCheckBox(panClient);
    cboxUseProxy->setObjectName(QStringLiteral("cboxUseProxy"));
    labProxyAddress = label("labProxyAddress");
    edtProxyAddress = edit("edtProxyAddress");
    labProxyPort = label("labProxyPort");
    edtProxyPort = edit("edtProxyPort");
    cboxProxyLogin = new QCheckBox(panClient);
    cboxProxyLogin->setObjectName(QStringLiteral("cboxProxyLogin"));
    labUseName = label("labUseName");
    edtUseName = edit("edtUseName");
    labUsePassword = label("labUsePassword");
    edtUsePassword = edit("edtUsePassword");
    // A buddy lets the mnemonic in a label's caption move the focus to its edit field.
    labProxyAddress->setBuddy(edtProxyAddress);
    labProxyPort->setBuddy(edtProxyPort);
    labUseName->setBuddy(edtUseName);
    labUsePassword->setBuddy(edtUsePassword);
    edtUsePassword->setEchoMode(QLineEdit::Password);
    btnOk = new QPushButton(panClient);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in an edit field
    // would then press one of them.
    btnOk->setAutoDefault(false);
    btnCancel = new QPushButton(panClient);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);

    auto *grid = new QGridLayout(panClient);
    grid->setContentsMargins(14, 10, 14, 10);
    grid->addWidget(cboxUseProxy, 0, 0, 1, 2);
    grid->addWidget(labProxyAddress, 1, 0);
    grid->addWidget(edtProxyAddress, 1, 1);
    grid->addWidget(labProxyPort, 2, 0);
    grid->addWidget(edtProxyPort, 2, 1);
    grid->addWidget(cboxProxyLogin, 3, 0, 1, 2);
    grid->addWidget(labUseName, 4, 0);
    grid->addWidget(edtUseName, 4, 1);
    grid->addWidget(labUsePassword, 5, 0);
    grid->addWidget(edtUsePassword, 5, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    grid->addLayout(buttons, 6, 0, 1, 2);
    grid->setColumnStretch(1, 1);

    connect(cboxUseProxy, &QCheckBox::toggled, this, &TFrmSetProxy::UpdateEnabling);
    connect(cboxProxyLogin, &QCheckBox::toggled, this, &TFrmSetProxy::UpdateEnabling);
    connect(btnOk, &QPushButton::clicked, this, &TFrmSetProxy::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TFrmSetProxy::btnCancelClick);
}

// Defined here, where TXMLLan is a complete type; the header only declares it, and the unique_ptr
// needs the full type to delete it.
TFrmSetProxy::~TFrmSetProxy() = default;

bool TFrmSetProxy::Run(TFrmSetProxy &dialog, TProxyDialogFields &fields)
{
    dialog.Fields = fields;
    dialog.Accepted = false;
    // exec blocks until the dialog closes; by then btnOkClick or btnCancelClick has settled
    // Accepted, and closing by other ways leaves it false from FormShow.
    dialog.exec();
    if (dialog.Accepted)
        fields = dialog.Fields;
    return dialog.Accepted;
}

void TFrmSetProxy::showEvent(QShowEvent *event)
{
    // Texts, width and values are set before the base class handles the event.
    FormShow();
    TFrmShell::showEvent(event);
}

void TFrmSetProxy::FormShow()
{
    Accepted = false;
    // A caller that gives no language gets the program's default one, and English when the ini has
    // no entry.
    if (Fields.Language.isEmpty())
        Fields.Language = TIniFile(ExeDir() + QStringLiteral("System.ini"), false)
                              .ReadString(QStringLiteral("System"), QStringLiteral("DefaultLanguage"),
                                          QStringLiteral("English"));
    m_lan = std::make_unique<TXMLLan>(LanguageFile(Fields.Language));
    m_lan->ApplyFormTexts(this, PopupMenu1, HintHandler());
    // A long caption (French) widens the window instead of being cut.
    if (const QLayout *l = panClient->layout()) {
        // The frame around the panel is added to what the layout needs. With a window of 440 and a
        // panel of 428, a layout needing 470 asks for 470 + 12 = 482, and the window grows to
        // that.
        const int need = l->minimumSize().width() + width() - panClient->width();
        if (need > width())
            resize(need, height());
    }
    edtProxyAddress->setText(Fields.ProxyAddress);
    edtProxyPort->setText(Fields.ProxyPort);
    edtUseName->setText(Fields.UserName);
    edtUsePassword->setText(Fields.UserPassword);
    {
        // The blockers keep the toggled signals from running UpdateEnabling while only one box is
        // set. The call below then runs once with both values, also when neither box changed and
        // no signal would have come.
        const QSignalBlocker b1(cboxProxyLogin);
        const QSignalBlocker b2(cboxUseProxy);
        cboxProxyLogin->setChecked(Fields.UserLogin == 1);
        cboxUseProxy->setChecked(Fields.UseProxy == 1);
    }
    UpdateEnabling();
}

void TFrmSetProxy::UpdateEnabling()
{
    const bool proxy = cboxUseProxy->isChecked();
    for (QWidget *w : {static_cast<QWidget *>(cboxProxyLogin), static_cast<QWidget *>(edtProxyAddress),
                       static_cast<QWidget *>(edtProxyPort)})
        w->setEnabled(proxy);
    // The login box keeps its tick while the proxy is off, so both boxes must be checked here.
    // Proxy off with login ticked leaves name and password disabled, and turning the proxy on
    // enables them again.
    const bool login = proxy && cboxProxyLogin->isChecked();
    edtUseName->setEnabled(login);
    edtUsePassword->setEnabled(login);
}

// Takes the widgets into Fields, writes them to the ini file and then tests them. The test reads
// Fields, so the copy has to come first.
void TFrmSetProxy::btnOkClick()
{
    SetBusyCursor(true);
    Fields.UseProxy = cboxUseProxy->isChecked() ? 1 : 0;
    Fields.ProxyAddress = edtProxyAddress->text();
    Fields.ProxyPort = edtProxyPort->text();
    Fields.UserLogin = cboxProxyLogin->isChecked() ? 1 : 0;
    Fields.UserName = edtUseName->text();
    Fields.UserPassword = edtUsePassword->text();

    TIniFile ini(ExeDir() + QStringLiteral("System.ini"), false);
    const QString sys = QStringLiteral("System");
    ini.WriteInteger(sys, QStringLiteral("UseProxy"), Fields.UseProxy);
    ini.WriteString(sys, QStringLiteral("ProxyAddress"), Fields.ProxyAddress);
    ini.WriteString(sys, QStringLiteral("ProxyPort"), Fields.ProxyPort);
    ini.WriteInteger(sys, QStringLiteral("UserLogin"), Fields.UserLogin);
    ini.WriteString(sys, QStringLiteral("UserName"), Fields.UserName);
    // If the password cannot be stored, its key is removed, but Fields still holds it for the test
    // and for the caller.
    if (!WriteProxyPassword(ini, Fields.UserPassword))
        ini.DeleteKey(sys, QStringLiteral("UserPassword"));   // never in the clear
    // The settings are written before the test, so a failed test or a later Cancel does not take
    // them back.
    ini.UpdateFile();

    const int result = TestConnection();
    SetBusyCursor(false);
    // A failed call (-1) or result 1 lets the user correct the entries and press OK again. Other
    // results close the dialog, but only 0 sets Accepted.
    if (result < 0 || result == 1)
        return;   // the dialog stays open
    Accepted = result == 0;
    accept();
}

int TFrmSetProxy::TestConnection()
{
    TVEKProxySettings proxy;
    proxy.UseProxy = Fields.UseProxy;
    proxy.ProxyAddress = Fields.ProxyAddress;
    proxy.ProxyPort = Fields.ProxyPort;
    proxy.UserLogin = Fields.UserLogin;
    proxy.UserName = Fields.UserName;
    proxy.UserPassword = Fields.UserPassword;
    // The texts exist only between FormShow and done; without them the test still runs, with an
    // empty caption.
    const QString caption = m_lan ? m_lan->GetMessageText(QStringLiteral("MSG001")) : QString();
    const QString captions = m_lan ? m_lan->MsgButtonCaptions() : QString();
    int result = -1;
    try {
        std::unique_ptr<IVEKWebService_qpw> client = CreateVEKSoapClient(Fields.WSDLUrl, proxy);
        TDataPacket packet;
        result = client->GetDataSetBySql(QStringLiteral("SELECT ModelID FROM ModelMaster WHERE ModelID = 1"), packet);
    } catch (const std::exception &e) {
        // The busy pointer is taken back before the modal message, which would otherwise wait for
        // the user under it.
        SetBusyCursor(false);
        LocalizedMessageDlg(QString::fromUtf8(e.what()), caption, mtError, mbOKOnly, captions);
        return -1;
    }
    if (result == 2) {
        const QString text = m_lan ? m_lan->GetMessageText(QStringLiteral("MSG0074")) : QStringLiteral("MSG0074");
        SetBusyCursor(false);
        // The result code fills the placeholder of the message text.
        LocalizedMessageDlg(text.arg(result), caption, mtWarning, mbOKOnly, captions);
    }
    return result;
}

void TFrmSetProxy::btnCancelClick()
{
    Accepted = false;
    reject();
}

// accept and reject both end here, so the texts are released however the dialog closes, and
// FormShow loads them afresh in the language then set.
void TFrmSetProxy::done(int result)
{
    m_lan.reset();
    TFrmShell::done(result);
}

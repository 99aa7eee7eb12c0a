#pragma once
// Proxy settings with a connection test against the web service. It can be
// shown before the controller exists, so it brings its own language texts.
#include "UFrmShell.h"
#include "UWrapCOMDM_ICOM.h"

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TXMLLan;

class TFrmSetProxy : public TFrmShell
{
    Q_OBJECT
public:
    explicit TFrmSetProxy(QWidget *parent = nullptr);
    ~TFrmSetProxy() override;

    // Exchanged with the caller: filled before showing, read back when
    // Accepted is set.
    TProxyDialogFields Fields;
    bool Accepted = false;

    QLabel *labTitle = nullptr;
    QCheckBox *cboxUseProxy = nullptr;
    QLabel *labProxyAddress = nullptr;
    QLineEdit *edtProxyAddress = nullptr;
    QLabel *labProxyPort = nullptr;
    QLineEdit *edtProxyPort = nullptr;
    QCheckBox *cboxProxyLogin = nullptr;
    QLabel *labUseName = nullptr;
    QLineEdit *edtUseName = nullptr;
    QLabel *labUsePassword = nullptr;
    QLineEdit *edtUsePassword = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

    void FormShow();
    void UpdateEnabling();
    void btnOkClick();
    void btnCancelClick();
    // Result of GetDataSetBySql through the proxy settings now in Fields;
    // -1 when the call itself failed (the user was told why).
    int TestConnection();

    // Fills the dialog, shows it modally and hands the accepted settings
    // back: the proxy-dialog hook of the gateway.
    static bool Run(TFrmSetProxy &dialog, TProxyDialogFields &fields);

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    std::unique_ptr<TXMLLan> m_lan;
};

// The dialog the start-up keeps for the whole run; nullptr before and after.
extern TFrmSetProxy *FrmSetProxy;

#pragma once
#include "UFrmShell.h"

#include <memory>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TPrintSource;
class TReport;
struct TPrintEntries;

// The print dialog of the selection screens (wizard, simple screen, shock
// absorber screen): title, registrant, date and comment, then preview,
// print, printer set-up or HTML export. Every action but the set-up fills
// the report afresh from the screen first. A failure shows the dialog again
// and reports ERRMSG999.
class TFrmPrintSave_Ver2 : public TFrmShell
{
    Q_OBJECT
public:
    // PrintOwner and IsShockReport come from the source's kind; the report
    // form of that kind lives as long as the dialog.
    explicit TFrmPrintSave_Ver2(TPrintSource &source, QWidget *parent = nullptr);
    ~TFrmPrintSave_Ver2() override;

    // Creates the dialog for the screen, shows it modally and frees it.
    static void Execute(TPrintSource &source, QWidget *owner);

    QLabel *labTitle = nullptr;
    QLabel *labPrintTitle = nullptr;
    QLineEdit *ediTitle = nullptr;
    QLabel *labReg = nullptr;
    QLineEdit *ediReg = nullptr;
    QLabel *labDate = nullptr;
    QDateEdit *dtpDate = nullptr;
    QLabel *labComment = nullptr;
    QPlainTextEdit *memComment = nullptr;
    QPushButton *btnSave = nullptr;
    QPushButton *btnPrintSet = nullptr;
    QPushButton *btnPreview = nullptr;
    QPushButton *btnPrint = nullptr;
    QPushButton *btnClose = nullptr;

    int PrintOwner = 0;          // 0 wizard, 1 simple screen, 2 shock absorber screen
    bool IsShockReport = false;  // TFrmPrintAbs rather than TFrmPrintRes_Ver2
    QString FilePrefix;          // the page name and "_", set by the export

    TReport &Report() { return *m_report; }
    TPrintEntries Entries() const;
    // Fills the report from the screen.
    void Fill();
    // Modal like exec(), but the dialog may hide itself while it prints.
    int ShowModal();

    void FormShow();
    void btnPreviewClick();
    void btnPrintClick();
    void btnPrintSetClick();
    void btnSaveClick();
    void btnCloseClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    void showOwner();
    void reportFailure();

    TPrintSource &m_source;
    std::unique_ptr<TReport> m_report;
    bool m_shown = false;
};

extern TFrmPrintSave_Ver2 *FrmPrintSave_Ver2;

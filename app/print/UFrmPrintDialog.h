#pragma once
// What the two print dialogs share: title, registrant, date and comment, the
// five buttons, the modal showing that survives the dialog hiding itself
// while it prints, and the entries handed to the report fillers.
#include "UFrmShell.h"

#include <functional>
#include <memory>

class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TPrintSource;
class TReport;
struct TPrintEntries;

class TFrmPrintDialog : public TFrmShell
{
    Q_OBJECT
public:
    TFrmPrintDialog(TPrintSource &source, const QString &formName, QWidget *parent);
    ~TFrmPrintDialog() override;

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

    QString FilePrefix;  // the page name and "_", set by the export

    TReport &Report() { return *m_report; }
    TPrintEntries Entries() const;
    // Modal like exec(), but the dialog may hide itself while it prints.
    int ShowModal();

    void FormShow();
    virtual void btnPreviewClick() = 0;
    virtual void btnPrintClick() = 0;
    void btnPrintSetClick();
    virtual void btnSaveClick() = 0;
    void btnCloseClick();

protected:
    void showEvent(QShowEvent *event) override;
    // The form texts and the help topic, once the report form exists.
    void applyTexts();
    void showOwner();
    void reportFailure();
    // Runs an action; false when it threw.
    static bool guarded(const std::function<void()> &action);

    TPrintSource &m_source;
    std::unique_ptr<TReport> m_report;

private:
    bool m_shown = false;
};

#pragma once
#include "UFrmPrintDialog.h"
#include "UHtmlExport.h"

#include <functional>
#include <memory>

class TPrintSource;
class TReport;
struct TPrintEntries;

// What a circuit screen registers for its print kind: the report form, its
// filler and its exported page. The print library links no screen; a kind
// without a registration cannot be printed.
struct TCircuitReportKind
{
    std::function<std::unique_ptr<TReport>(TPrintSource &source)> MakeReport;
    // Fills the whole report (header block included) from the screen. Kinds
    // that leave it empty get the header block alone.
    std::function<void(TReport &report, const TPrintEntries &entries, TPrintSource &source)> Fill;
    // The exported page of the prepared report; its pictures go with it.
    std::function<THtmlPage(TReport &report, const QString &filePrefix)> BuildPage;
    // Print asks with the page count (ERRMSG710) before it prints.
    bool ConfirmPageCount = false;
};
void RegisterCircuitReport(int kind, const TCircuitReportKind &report);
bool HasCircuitReport(int kind);

// The print dialog of the circuit screens (special-function, branch,
// manifold, rotary): title, registrant, date and comment, then preview,
// print, printer set-up or HTML export of the report of the screen's print
// kind. Every action but the set-up fills the report afresh first.
class TFrmPrintSave : public TFrmPrintDialog
{
    Q_OBJECT
public:
    explicit TFrmPrintSave(TPrintSource &source, QWidget *parent = nullptr);
    ~TFrmPrintSave() override;

    // Creates the dialog for the screen, shows it modally and frees it.
    static void Execute(TPrintSource &source, QWidget *owner, int stationCount = 0);



    int PrintKind = 0;       // 0..5, from the screen
    int StationCount = 0;    // manifold all-station print only
    // Fills the report of the kind from the screen.
    void FillCircuitReport(int kind);
    void btnPreviewClick() override;
    void btnPrintClick() override;
    void btnSaveClick() override;


private:
    TCircuitReportKind m_kind;
};

extern TFrmPrintSave *FrmPrintSave;

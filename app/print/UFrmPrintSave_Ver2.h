#pragma once
#include "UFrmPrintDialog.h"

#include <memory>

class TPrintSource;
class TReport;
struct TPrintEntries;

// The print dialog of the selection screens (wizard, simple screen, shock
// absorber screen): title, registrant, date and comment, then preview,
// print, printer set-up or HTML export. Every action but the set-up fills
// the report afresh from the screen first. A failure shows the dialog again
// and reports ERRMSG999.
class TFrmPrintSave_Ver2 : public TFrmPrintDialog
{
    Q_OBJECT
public:
    // PrintOwner and IsShockReport come from the source's kind; the report
    // form of that kind lives as long as the dialog.
    explicit TFrmPrintSave_Ver2(TPrintSource &source, QWidget *parent = nullptr);
    ~TFrmPrintSave_Ver2() override;

    // Creates the dialog for the screen, shows it modally and frees it.
    static void Execute(TPrintSource &source, QWidget *owner);



    int PrintOwner = 0;          // 0 wizard, 1 simple screen, 2 shock absorber screen
    bool IsShockReport = false;  // TFrmPrintAbs rather than TFrmPrintRes_Ver2
    // Fills the report from the screen.
    void Fill();
    void btnPreviewClick() override;
    void btnPrintClick() override;
    void btnSaveClick() override;


};

extern TFrmPrintSave_Ver2 *FrmPrintSave_Ver2;

/*
 * Runs the print dialog for the selection screens, with the report form chosen by the source's
 * print kind. The constructor creates that form once; preview, print and save each hide the
 * dialog, have the source fill the form through Fill, prepare it and pass it on. Prepare has to
 * follow Fill, since it works on the filled items. In all three actions a failure brings the
 * dialog back before it is reported, and the dialog stays open.
 */
#include "UFrmPrintSave_Ver2.h"
#include "UCommUnit.h"
#include "UFrmPrintAbs_Ver2.h"
#include "UFrmPrintRes_Ver2.h"
#include "UFrmSelectDir.h"
#include "UGolbalCtrl.h"
#include "UHtmlExport.h"
#include "UMessageText.h"
#include "UPrintSource.h"
#include "UReport.h"

#include <QDateEdit>
#include <QEventLoop>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QShowEvent>
#include <QtDebug>

#include <exception>
#include <stdexcept>

TFrmPrintSave_Ver2 *FrmPrintSave_Ver2 = nullptr;

TFrmPrintSave_Ver2::TFrmPrintSave_Ver2(TPrintSource &source, QWidget *parent)
    : TFrmPrintDialog(source, QStringLiteral("FrmPrintSave_Ver2"), parent)
{

    PrintOwner = source.PrintKind();
    // Only kind 2 selects the shock form; any other value gets TFrmPrintRes_Ver2.
    IsShockReport = PrintOwner == 2;
    if (IsShockReport)
        m_report = std::make_unique<TFrmPrintAbs>();
    else
        m_report = std::make_unique<TFrmPrintRes_Ver2>();

    applyTexts();
}

TFrmPrintSave_Ver2::~TFrmPrintSave_Ver2()
{
    // Another instance may have taken over the global since, so it is cleared only while it still
    // points here.
    if (FrmPrintSave_Ver2 == this)
        FrmPrintSave_Ver2 = nullptr;
}

void TFrmPrintSave_Ver2::Execute(TPrintSource &source, QWidget *owner)
{
    TFrmPrintSave_Ver2 dialog(source, owner);
    FrmPrintSave_Ver2 = &dialog;
    dialog.ShowModal();
}

void TFrmPrintSave_Ver2::Fill() { m_source.FillReport(*m_report, Entries()); }

void TFrmPrintSave_Ver2::btnPreviewClick()
{
    setVisible(false);
    const bool ok = guarded([this] {
        Fill();
        m_report->Prepare(m_report->Printer().pageLayout());
        if (!PreviewReport(*m_report, parentWidget()))
            throw std::runtime_error("the preview could not paint the report");
    });
    setVisible(true);
    if (!ok)
        reportFailure();
}

void TFrmPrintSave_Ver2::btnPrintClick()
{
    setVisible(false);
    const bool ok = guarded([this] {
        Fill();
        m_report->Prepare(m_report->Printer().pageLayout());
        if (!m_report->Print(m_report->Printer()))
            throw std::runtime_error("the printer did not take the report");
    });
    setVisible(true);
    // Returning without done keeps the dialog open with its entries, so the user can try again.
    if (!ok) {
        reportFailure();
        return;
    }
    done(Accepted);
    showOwner();
}

void TFrmPrintSave_Ver2::btnSaveClick()
{
    setVisible(false);
    bool accepted = false;
    QString path, dir, name;
    {
        TFrmSelectDir select(this);
        FrmSelectDir = &select;
        select.exec();
        accepted = select.Accepted;
        path = select.ediPath->text();
        dir = select.ediDir->text();
        name = select.ediFileName->text();
    }
    if (accepted) {
        const bool ok = guarded([&] {
            FilePrefix = name + QLatin1Char('_');
            Fill();
            m_report->Prepare(m_report->Printer().pageLayout());
            // IsShockReport must match the form held in m_report, because both forms use the same
            // item numbers for different things: QR(64) is a heading on the shock page and a
            // condition value on the result page.
            const THtmlPage page = BuildHtmlPage(*m_report, IsShockReport, FilePrefix);
            QString error;
            if (!WriteHtmlExport(path, dir, name, page, &error))
                throw std::runtime_error(error.toStdString());
        });
        if (!ok) {
            setVisible(true);
            reportFailure();
            return;
        }
    }
    setVisible(true);
    // Cancelling the folder dialog closes this one too, with Rejected and nothing written.
    done(accepted ? Accepted : Rejected);
    showOwner();
}


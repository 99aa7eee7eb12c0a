/*
 * Runs the print dialog for circuit screens, whose reports come from a registry keyed by print
 * kind. RegisterCircuitReport must have run for a kind before its dialog is constructed. The
 * constructor copies the kind's entry and makes one report; preview, print and save each hide the
 * dialog, fill and prepare that report, and pass it to the preview, the printer or the HTML
 * writer. The work runs inside guarded, and a false result leads to reportFailure.
 */
#include "UFrmPrintSave.h"
#include "UCommUnit.h"
#include "UFrmSelectDir.h"
#include "UGolbalCtrl.h"
#include "UMessageText.h"
#include "UPrintSource.h"
#include "UReport.h"

#include <QDateEdit>
#include <QEventLoop>
#include <QGridLayout>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QShowEvent>
#include <QtDebug>

#include <exception>
#include <stdexcept>

TFrmPrintSave *FrmPrintSave = nullptr;

namespace {

// The table is a function-local static, built on first use, so a registration that runs during
// another file's static initialisation still finds it constructed.
QHash<int, TCircuitReportKind> &kinds()
{
    static QHash<int, TCircuitReportKind> registered;
    return registered;
}


} // namespace

// Registering a kind a second time replaces its earlier entry.
void RegisterCircuitReport(int kind, const TCircuitReportKind &report) { kinds().insert(kind, report); }
bool HasCircuitReport(int kind) { return kinds().contains(kind); }

TFrmPrintSave::TFrmPrintSave(TPrintSource &source, QWidget *parent) : TFrmPrintDialog(source, QStringLiteral("FrmPrintSave"), parent)
{

    PrintKind = source.PrintKind();
    // An unknown kind yields a default entry with an empty MakeReport, which the next test turns
    // into an error naming the kind.
    m_kind = kinds().value(PrintKind);
    if (!m_kind.MakeReport)
        throw std::logic_error("no report registered for print kind " + std::to_string(PrintKind));
    m_report = m_kind.MakeReport(source);
    // Set only after the checks: when the constructor throws, the destructor does not run and
    // could not clear the pointer.
    FrmPrintSave = this;

    applyTexts();
}

TFrmPrintSave::~TFrmPrintSave()
{
    if (FrmPrintSave == this)
        FrmPrintSave = nullptr;
}

void TFrmPrintSave::Execute(TPrintSource &source, QWidget *owner, int stationCount)
{
    // The dialog lives on the stack, so it is gone when Execute returns. StationCount is set
    // before ShowModal, so it is in place when the buttons run.
    TFrmPrintSave dialog(source, owner);
    dialog.StationCount = stationCount;
    FrmPrintSave = &dialog;
    dialog.ShowModal();
}

void TFrmPrintSave::FillCircuitReport(int kind)
{
    const TCircuitReportKind k = kinds().value(kind);
    if (k.Fill) {
        k.Fill(*m_report, Entries(), m_source);
        return;
    }
    // The all-result reports: the screen put title and pictures there.
    const TPrintEntries e = Entries();
    // The title is read before FillReportHeader and put back after it, so nothing the header
    // filler writes into qrTitle can replace the screen's own title.
    const QString title = m_report->Caption(QStringLiteral("qrTitle"));
    FillReportHeader(*m_report, e);
    m_report->SetCaption(QStringLiteral("qrTitle"), title);
    m_report->SetLines(QStringLiteral("QRMemo1"), e.Comment);
}

void TFrmPrintSave::btnPreviewClick()
{
    setVisible(false);
    const bool ok = guarded([this] {
        FillCircuitReport(PrintKind);
        m_report->Prepare(m_report->Printer().pageLayout());
        if (!PreviewReport(*m_report, parentWidget()))
            throw std::runtime_error("the preview could not paint the report");
    });
    setVisible(true);
    if (!ok)
        reportFailure();
}

void TFrmPrintSave::btnPrintClick()
{
    setVisible(false);
    bool print = true;
    bool ok = guarded([this] {
        FillCircuitReport(PrintKind);
        m_report->Prepare(m_report->Printer().pageLayout());
    });
    // PageCount is asked for only after a successful Prepare. Kinds without ConfirmPageCount keep
    // print at true and go straight on.
    if (ok && m_kind.ConfirmPageCount) {
        const QString question = MessageText(QStringLiteral("ERRMSG710")).arg(m_report->PageCount());
        print = ShowMessageText(question, mtWarning, mbYesNo) == mrYes;
    }
    if (ok && print)
        ok = guarded([this] {
            if (!m_report->Print(m_report->Printer()))
                throw std::runtime_error("the printer did not take the report");
        });
    if (!ok) {
        // A failed print ends the dialog: the owner comes back with the message.
        reportFailure();
        done(Rejected);
        showOwner();
        return;
    }
    if (!print) {
        // Nothing printed; the owner stays as it is.
        done(Rejected);
        return;
    }
    setVisible(true);
    done(Accepted);
    showOwner();
}

void TFrmPrintSave::btnSaveClick()
{
    setVisible(false);
    bool accepted = false;
    QString path, dir, name;
    {
        // The block destroys the folder dialog before the export starts, so its answers are copied
        // out first.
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
            // The prefix ties the pictures to their page: the name "run1" gives "run1_", and a
            // picture becomes "run1_ChartTop.bmp".
            FilePrefix = name + QLatin1Char('_');
            FillCircuitReport(PrintKind);
            m_report->Prepare(m_report->Printer().pageLayout());
            if (!m_kind.BuildPage)
                throw std::runtime_error("no page for print kind " + std::to_string(PrintKind));
            const THtmlPage page = m_kind.BuildPage(*m_report, FilePrefix);
            QString error;
            if (!WriteHtmlExport(path, dir, name, page, &error))
                throw std::runtime_error(error.toStdString());
        });
        if (!ok) {
            reportFailure();
            done(Rejected);
            showOwner();
            return;
        }
    }
    setVisible(true);
    done(accepted ? Accepted : Rejected);
    showOwner();
}


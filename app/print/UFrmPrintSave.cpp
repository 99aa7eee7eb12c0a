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

QHash<int, TCircuitReportKind> &kinds()
{
    static QHash<int, TCircuitReportKind> registered;
    return registered;
}

// Runs an action; false when it threw.
template <class F> bool guarded(F &&action)
{
    try {
        action();
        return true;
    } catch (const std::exception &e) {
        qWarning("print: %s", e.what());
    } catch (...) {
        qWarning("print: unknown failure");
    }
    return false;
}

} // namespace

void RegisterCircuitReport(int kind, const TCircuitReportKind &report) { kinds().insert(kind, report); }
bool HasCircuitReport(int kind) { return kinds().contains(kind); }

TFrmPrintSave::TFrmPrintSave(TPrintSource &source, QWidget *parent) : TFrmShell(parent), m_source(source)
{
    setObjectName(QStringLiteral("FrmPrintSave"));
    resize(443 + 12, 379 + 57);
    labTitle = makeTitleLabel("labTitle", QStringLiteral("Print"), 330);

    auto label = [this](const char *name, const char *text) {
        auto *l = new QLabel(QLatin1String(text), panClient);
        l->setObjectName(QLatin1String(name));
        return l;
    };
    auto button = [this](const char *name, const char *text) {
        auto *b = new QPushButton(QLatin1String(text), panClient);
        b->setObjectName(QLatin1String(name));
        b->setAutoDefault(false);
        return b;
    };
    labPrintTitle = label("labPrintTitle", "Title");
    ediTitle = new QLineEdit(panClient);
    ediTitle->setObjectName(QStringLiteral("ediTitle"));
    labReg = label("labReg", "Registrant");
    ediReg = new QLineEdit(panClient);
    ediReg->setObjectName(QStringLiteral("ediReg"));
    labDate = label("labDate", "Date");
    dtpDate = new QDateEdit(panClient);
    dtpDate->setObjectName(QStringLiteral("dtpDate"));
    dtpDate->setCalendarPopup(true);
    dtpDate->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    labComment = label("labComment", "Comment");
    memComment = new QPlainTextEdit(panClient);
    memComment->setObjectName(QStringLiteral("memComment"));
    btnSave = button("btnSave", "Export to HTML");
    btnPrintSet = button("btnPrintSet", "PrintSet");
    btnPreview = button("btnPreview", "Preview");
    btnPrint = button("btnPrint", "Print");
    btnClose = button("btnClose", "Close");

    auto *grid = new QGridLayout(panClient);
    grid->setContentsMargins(14, 10, 14, 10);
    grid->addWidget(labPrintTitle, 0, 0);
    grid->addWidget(ediTitle, 0, 1, 1, 3);
    grid->addWidget(labReg, 1, 0);
    grid->addWidget(ediReg, 1, 1, 1, 3);
    grid->addWidget(labDate, 2, 0);
    grid->addWidget(dtpDate, 2, 1);
    grid->addWidget(labComment, 3, 0, Qt::AlignTop);
    grid->addWidget(memComment, 3, 1, 1, 3);
    grid->addWidget(btnSave, 4, 1);
    grid->addWidget(btnPrintSet, 4, 2);
    grid->addWidget(btnPreview, 5, 1);
    grid->addWidget(btnPrint, 5, 2);
    grid->addWidget(btnClose, 5, 3);
    grid->setRowStretch(3, 1);
    for (int c = 1; c <= 3; ++c)
        grid->setColumnStretch(c, 1);

    connect(btnPreview, &QPushButton::clicked, this, [this] { btnPreviewClick(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
    connect(btnPrintSet, &QPushButton::clicked, this, [this] { btnPrintSetClick(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });

    PrintKind = source.PrintKind();
    m_kind = kinds().value(PrintKind);
    if (!m_kind.MakeReport)
        throw std::logic_error("no report registered for print kind " + std::to_string(PrintKind));
    m_report = m_kind.MakeReport(source);
    FrmPrintSave = this;

    if (GolbalCtrl && GolbalCtrl->XMLLan)
        GolbalCtrl->XMLLan->ApplyFormTexts(this, PopupMenu1, HintHandler());
    if (GolbalCtrl)
        GolbalCtrl->SetHelpContext(9, 0, 0, 0);
}

TFrmPrintSave::~TFrmPrintSave()
{
    if (FrmPrintSave == this)
        FrmPrintSave = nullptr;
}

void TFrmPrintSave::Execute(TPrintSource &source, QWidget *owner, int stationCount)
{
    TFrmPrintSave dialog(source, owner);
    dialog.StationCount = stationCount;
    FrmPrintSave = &dialog;
    dialog.ShowModal();
}

int TFrmPrintSave::ShowModal()
{
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    const auto c = connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    setResult(0);
    show();
    loop.exec(QEventLoop::DialogExec);
    disconnect(c);
    return result();
}

void TFrmPrintSave::showEvent(QShowEvent *event)
{
    // Today's date on the first showing only: showing the dialog again after
    // a preview keeps the date the user chose.
    if (!event->spontaneous() && !m_shown) {
        m_shown = true;
        FormShow();
    }
    TFrmShell::showEvent(event);
}

void TFrmPrintSave::FormShow() { dtpDate->setDate(QDate::currentDate()); }

TPrintEntries TFrmPrintSave::Entries() const
{
    TPrintEntries e;
    e.TitleCaption = labPrintTitle->text();
    e.Title = ediTitle->text();
    e.RegCaption = labReg->text();
    e.Registrant = ediReg->text();
    e.DateCaption = labDate->text();
    e.Date = dtpDate->date();
    e.CommentCaption = labComment->text();
    const QString comment = memComment->toPlainText();
    if (!comment.isEmpty())
        e.Comment = comment.split(QLatin1Char('\n'));
    return e;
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
    const QString title = m_report->Caption(QStringLiteral("qrTitle"));
    FillReportHeader(*m_report, e);
    m_report->SetCaption(QStringLiteral("qrTitle"), title);
    m_report->SetLines(QStringLiteral("QRMemo1"), e.Comment);
}

void TFrmPrintSave::showOwner()
{
    if (QWidget *w = m_source.PrintWindow())
        w->showNormal();
}

void TFrmPrintSave::reportFailure() { ShowMessageKey(QStringLiteral("ERRMSG999"), mtError); }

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

void TFrmPrintSave::btnPrintSetClick() { ReportPrinterSetup(*m_report, this); }

void TFrmPrintSave::btnSaveClick()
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

void TFrmPrintSave::btnCloseClick() { reject(); }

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

namespace {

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

TFrmPrintSave_Ver2::TFrmPrintSave_Ver2(TPrintSource &source, QWidget *parent)
    : TFrmShell(parent), m_source(source)
{
    setObjectName(QStringLiteral("FrmPrintSave_Ver2"));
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
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(3, 1);

    connect(btnPreview, &QPushButton::clicked, this, [this] { btnPreviewClick(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
    connect(btnPrintSet, &QPushButton::clicked, this, [this] { btnPrintSetClick(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });

    PrintOwner = source.PrintKind();
    IsShockReport = PrintOwner == 2;
    if (IsShockReport)
        m_report = std::make_unique<TFrmPrintAbs>();
    else
        m_report = std::make_unique<TFrmPrintRes_Ver2>();

    if (GolbalCtrl && GolbalCtrl->XMLLan)
        GolbalCtrl->XMLLan->ApplyFormTexts(this, PopupMenu1, HintHandler());
    if (GolbalCtrl)
        GolbalCtrl->SetHelpContext(9, 0, 0, 0);
}

TFrmPrintSave_Ver2::~TFrmPrintSave_Ver2()
{
    if (FrmPrintSave_Ver2 == this)
        FrmPrintSave_Ver2 = nullptr;
}

void TFrmPrintSave_Ver2::Execute(TPrintSource &source, QWidget *owner)
{
    TFrmPrintSave_Ver2 dialog(source, owner);
    FrmPrintSave_Ver2 = &dialog;
    dialog.ShowModal();
}

int TFrmPrintSave_Ver2::ShowModal()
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

void TFrmPrintSave_Ver2::showEvent(QShowEvent *event)
{
    // Today's date on the first showing only: showing the dialog again after
    // a preview keeps the date the user chose.
    if (!event->spontaneous() && !m_shown) {
        m_shown = true;
        FormShow();
    }
    TFrmShell::showEvent(event);
}

void TFrmPrintSave_Ver2::FormShow() { dtpDate->setDate(QDate::currentDate()); }

TPrintEntries TFrmPrintSave_Ver2::Entries() const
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

void TFrmPrintSave_Ver2::Fill() { m_source.FillReport(*m_report, Entries()); }

void TFrmPrintSave_Ver2::showOwner()
{
    if (QWidget *w = m_source.PrintWindow())
        w->showNormal();
}

void TFrmPrintSave_Ver2::reportFailure() { ShowMessageKey(QStringLiteral("ERRMSG999"), mtError); }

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
    if (!ok) {
        reportFailure();
        return;
    }
    done(Accepted);
    showOwner();
}

void TFrmPrintSave_Ver2::btnPrintSetClick() { ReportPrinterSetup(*m_report, this); }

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
    done(accepted ? Accepted : Rejected);
    showOwner();
}

void TFrmPrintSave_Ver2::btnCloseClick() { reject(); }

/*
 * Builds the shared print dialog and runs it modally while derived dialogs supply the preview,
 * print and export actions. ShowModal shows the window and waits in its own event loop, button
 * clicks reach the handlers through lambdas, and Entries copies the fields for the report. The
 * report object is not created here, so it must be in place before the printer setup button or
 * Report() is used.
 */
#include "UFrmPrintDialog.h"
#include "UCommUnit.h"
#include "UGolbalCtrl.h"
#include "UMessageText.h"
#include "UPrintSource.h"
#include "UReport.h"

#include <QDateEdit>
#include <QEventLoop>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QtDebug>

#include <exception>

// The widgets are children of panClient, which deletes them. The English captions are defaults
// that applyTexts can replace later.
TFrmPrintDialog::TFrmPrintDialog(TPrintSource &source, const QString &formName, QWidget *parent)
    : TFrmShell(parent), m_source(source)
{
    setObjectName(formName);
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
        // Push buttons in a QDialog are auto-default unless told otherwise, so Enter in a line
        // edit could start one of these actions.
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
    // The comment row takes the spare height; column 0 has no stretch, so the captions stay
    // narrow.
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(2, 1);
    grid->setColumnStretch(3, 1);

    // The virtual handler is looked up at click time, so the derived class's override runs
    // although the connection is made in the base constructor.
    connect(btnPreview, &QPushButton::clicked, this, [this] { btnPreviewClick(); });
    connect(btnPrint, &QPushButton::clicked, this, [this] { btnPrintClick(); });
    connect(btnPrintSet, &QPushButton::clicked, this, [this] { btnPrintSetClick(); });
    connect(btnSave, &QPushButton::clicked, this, [this] { btnSaveClick(); });
    connect(btnClose, &QPushButton::clicked, this, [this] { btnCloseClick(); });
}

// Defined here because the header only forward-declares TReport, and unique_ptr needs the complete
// type to delete it.
TFrmPrintDialog::~TFrmPrintDialog() = default;

void TFrmPrintDialog::applyTexts()
{
    if (GolbalCtrl && GolbalCtrl->XMLLan)
        GolbalCtrl->XMLLan->ApplyFormTexts(this, PopupMenu1, HintHandler());
    if (GolbalCtrl)
        GolbalCtrl->SetHelpContext(9, 0, 0, 0);
}

// Stops exceptions before they reach Qt's event loop, which does not support them. The cause goes
// only to the log, so a caller that wants the user to know must act on false.
bool TFrmPrintDialog::guarded(const std::function<void()> &action)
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

// QDialog::exec() would return as soon as the dialog is hidden; this loop ends only on finished,
// so hiding and showing again keeps the caller waiting. The dialog must outlive the loop, since
// its result is read afterwards.
int TFrmPrintDialog::ShowModal()
{
    setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    const auto c = connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    // Clears the result of an earlier showing.
    setResult(0);
    show();
    loop.exec(QEventLoop::DialogExec);
    disconnect(c);
    return result();
}

// Spontaneous show events come from the window system, for example on restoring a minimised
// window, and do not count as a showing.
void TFrmPrintDialog::showEvent(QShowEvent *event)
{
    // Today's date on the first showing only: showing the dialog again after
    // a preview keeps the date the user chose.
    if (!event->spontaneous() && !m_shown) {
        m_shown = true;
        FormShow();
    }
    TFrmShell::showEvent(event);
}

void TFrmPrintDialog::FormShow() { dtpDate->setDate(QDate::currentDate()); }

TPrintEntries TFrmPrintDialog::Entries() const
{
    TPrintEntries e;
    e.TitleCaption = labPrintTitle->text();
    e.Title = ediTitle->text();
    e.RegCaption = labReg->text();
    e.Registrant = ediReg->text();
    e.DateCaption = labDate->text();
    e.Date = dtpDate->date();
    e.CommentCaption = labComment->text();
    // Splitting an empty string would give one empty line, so an empty comment leaves the list
    // untouched. Blank lines inside a comment are kept: "a", blank, "b" gives three entries.
    const QString comment = memComment->toPlainText();
    if (!comment.isEmpty())
        e.Comment = comment.split(QLatin1Char('\n'));
    return e;
}

void TFrmPrintDialog::showOwner()
{
    if (QWidget *w = m_source.PrintWindow())
        w->showNormal();
}

void TFrmPrintDialog::reportFailure() { ShowMessageKey(QStringLiteral("ERRMSG999"), mtError); }

void TFrmPrintDialog::btnPrintSetClick() { ReportPrinterSetup(*m_report, this); }

// reject() hides the dialog, sets the result to 0 and emits finished, which ends the loop in
// ShowModal.
void TFrmPrintDialog::btnCloseClick() { reject(); }

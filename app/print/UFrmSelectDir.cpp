/*
 * Asks for the target of an HTML export: an existing parent folder, a sub-folder name and a page
 * name. Each show starts at StartFolder with empty names. The tree and the path field follow each
 * other: a typed folder goes through SelectFolder, and a change in the tree goes through
 * tvPathChange back into the field. btnOkClick checks the entries and asks before existing targets
 * are reused; only then does it set Accepted and remember the parent. Nothing is created on disk
 * here.
 */
#include "UFrmSelectDir.h"
#include "UCommUnit.h"
#include "UGolbalCtrl.h"
#include "UHtmlExport.h"
#include "UMessageText.h"

#include <QDir>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTreeView>

TFrmSelectDir *FrmSelectDir = nullptr;

namespace {

// The parent folder of the last accepted export, for the next one.
QString &lastFolder()
{
    // Shared by all instances and kept for the life of the process, so it outlasts each dialog.
    static QString folder;
    return folder;
}

} // namespace

QString TFrmSelectDir::StartFolder()
{
    // The remembered folder may have been removed since the last export, so its existence is
    // tested again each time.
    if (!lastFolder().isEmpty() && QFileInfo(lastFolder()).isDir())
        return lastFolder();
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    if (!desktop.isEmpty() && QFileInfo(desktop).isDir())
        return desktop;
    return QDir::homePath();
}

void TFrmSelectDir::ForgetLastFolder() { lastFolder().clear(); }

TFrmSelectDir::TFrmSelectDir(QWidget *parent) : TFrmShell(parent)
{
    setObjectName(QStringLiteral("FrmSelectDir"));
    setWindowTitle(QStringLiteral("FrmSelectDir"));
    resize(334 + 12, 369 + 57);
    labTitle = makeTitleLabel("labTitle", QStringLiteral("Export to HTML"), 250);

    ediPath = new QLineEdit(panClient);
    ediPath->setObjectName(QStringLiteral("ediPath"));
    // A typed existing folder is taken as if picked in the tree.
    connect(ediPath, &QLineEdit::editingFinished, this, [this] {
        // A path that is not an existing folder is left in the field as typed, and btnOkClick
        // refuses it later. SelectFolder rewrites the field with setText, which does not emit
        // editingFinished, so this handler is not entered again.
        const QString typed = ediPath->text().trimmed();
        if (!typed.isEmpty() && QFileInfo(typed).isDir())
            SelectFolder(QDir::cleanPath(typed));
    });
    m_model = new QFileSystemModel(this);
    m_model->setFilter(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Drives);
    // Keeps the tree from renaming or changing folders on disk.
    m_model->setReadOnly(true);
    // The whole file system, so that the tree is never empty; the dialog
    // opens at the start folder.
    m_model->setRootPath(QDir::rootPath());
    tvPath = new QTreeView(panClient);
    tvPath->setObjectName(QStringLiteral("tvPath"));
    tvPath->setModel(m_model);
    tvPath->setHeaderHidden(true);
    // Leaves column 0, the name; the size, type and date columns are hidden.
    for (int c = 1; c < m_model->columnCount(); ++c)
        tvPath->hideColumn(c);
    Label1 = new QLabel(panClient);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setText(QStringLiteral("Directory"));
    ediDir = new QLineEdit(panClient);
    ediDir->setObjectName(QStringLiteral("ediDir"));
    Label2 = new QLabel(panClient);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setText(QStringLiteral("FileName"));
    ediFileName = new QLineEdit(panClient);
    ediFileName->setObjectName(QStringLiteral("ediFileName"));
    btnOk = new QPushButton(QStringLiteral("Ok"), panClient);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    // Without this, Return pressed in an edit field could press the button instead of just
    // finishing the entry.
    btnOk->setAutoDefault(false);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), panClient);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setAutoDefault(false);

    auto *grid = new QGridLayout(panClient);
    grid->setContentsMargins(10, 8, 10, 8);
    grid->addWidget(ediPath, 0, 0, 1, 2);
    grid->addWidget(tvPath, 1, 0, 1, 2);
    grid->addWidget(Label1, 2, 0);
    grid->addWidget(ediDir, 2, 1);
    grid->addWidget(Label2, 3, 0);
    grid->addWidget(ediFileName, 3, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    grid->addLayout(buttons, 4, 0, 1, 2);
    grid->setRowStretch(1, 1);

    // Must come after setModel, which gives the view a new selection model. currentChanged also
    // covers moves made with the keyboard.
    connect(tvPath->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { tvPathChange(); });
    connect(btnOk, &QPushButton::clicked, this, [this] { btnOkClick(); });
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });

    // Done last, when all the widgets exist and carry their object names.
    if (GolbalCtrl && GolbalCtrl->XMLLan)
        GolbalCtrl->XMLLan->ApplyFormTexts(this, PopupMenu1, HintHandler());
    if (GolbalCtrl)
        GolbalCtrl->ClearHelpContext();
}

TFrmSelectDir::~TFrmSelectDir()
{
    if (FrmSelectDir == this)
        FrmSelectDir = nullptr;
}

void TFrmSelectDir::showEvent(QShowEvent *event)
{
    FormShow();
    TFrmShell::showEvent(event);
}

void TFrmSelectDir::FormShow()
{
    SelectFolder(StartFolder());
    ediDir->clear();
    ediFileName->clear();
    // Cleared on each show, so a cancelled dialog cannot report an earlier acceptance.
    Accepted = false;
}

void TFrmSelectDir::SelectFolder(const QString &path)
{
    // An unknown path gives an invalid index, which clears the selection and, through
    // tvPathChange, the path field.
    const QModelIndex i = m_model->index(path);
    tvPath->setCurrentIndex(i);
    for (QModelIndex p = i.parent(); p.isValid(); p = p.parent())
        tvPath->expand(p);
    tvPath->scrollTo(i);
    // Called directly because currentChanged stays silent when the folder is already current. With
    // "/data" selected and "/data/" typed, this call puts the normal form back into the field.
    tvPathChange();
}

void TFrmSelectDir::tvPathChange()
{
    const QModelIndex i = tvPath->currentIndex();
    ediPath->setText(i.isValid() ? m_model->filePath(i) : QString());
}

void TFrmSelectDir::btnOkClick()
{
    // The checks run from the outside in: parent folder, sub-folder name, page name. Each refusal
    // returns with the dialog still open and the entries kept.
    const QString path = ediPath->text();
    if (path.isEmpty() || !QFileInfo(path).isDir()) {
        ShowMessageKey(QStringLiteral("MSG0038"));
        return;
    }
    const QString dir = ediDir->text();
    if (dir.trimmed().isEmpty()) {
        ShowMessageKey(QStringLiteral("MSG0030"));
        return;
    }
    // The names become file names inside the chosen folder, never a path.
    if (!IsPlainExportName(dir)) {
        ShowMessageKey(QStringLiteral("MSGEXPORTNAMEBAD"));
        return;
    }
    // For "/data" and "run1" this is "/data/run1". The name check has to come first, because
    // filePath returns an absolute name unchanged.
    const QString folder = QDir(path).filePath(dir);
    if (QFileInfo::exists(folder)
        && ShowMessageKey(QStringLiteral("MSG0036"), mtInformation, mbYesNo) != mrYes)
        return;
    const QString name = ediFileName->text();
    if (name.trimmed().isEmpty()) {
        ShowMessageKey(QStringLiteral("MSG0031"));
        return;
    }
    if (!IsPlainExportName(name)) {
        ShowMessageKey(QStringLiteral("MSGEXPORTNAMEBAD"));
        return;
    }
    // If the sub-folder does not exist yet, neither does the page, and no question is asked.
    if (QFileInfo::exists(QDir(folder).filePath(name + QStringLiteral(".html")))
        && ShowMessageKey(QStringLiteral("MSG0033"), mtInformation, mbYesNo) != mrYes)
        return;
    Accepted = true;
    // Stores the parent, not the new sub-folder, so the next export opens beside this one.
    lastFolder() = path;
    accept();
}

void TFrmSelectDir::btnCancelClick() { reject(); }

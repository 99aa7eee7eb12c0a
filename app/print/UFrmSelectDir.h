#pragma once
#include "UFrmShell.h"

class QFileSystemModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeView;

// The folder and page name of an HTML export: a parent folder from a tree
// of folders (the whole file system, opening at the last folder used or the
// desktop), or typed as a path, the name of the sub-folder that
// receives the export and the page name. Validates and confirms only; the
// caller reads Accepted and the three texts and writes the files.
class TFrmSelectDir : public TFrmShell
{
    Q_OBJECT
public:
    explicit TFrmSelectDir(QWidget *parent = nullptr);
    ~TFrmSelectDir() override;

    QLabel *labTitle = nullptr;
    QLineEdit *ediPath = nullptr;
    QTreeView *tvPath = nullptr;
    QLabel *Label1 = nullptr;
    QLineEdit *ediDir = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *ediFileName = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

    bool Accepted = false;

    void FormShow();
    // Selects a folder in the tree (as a click would).
    void SelectFolder(const QString &path);
    // Where the dialog opens: the last accepted folder, else the desktop,
    // else the home folder.
    static QString StartFolder();
    static void ForgetLastFolder();
    void tvPathChange();
    void btnOkClick();
    void btnCancelClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QFileSystemModel *m_model = nullptr;
};

extern TFrmSelectDir *FrmSelectDir;

#pragma once
// Asks for the name and the memo of a unit scheme.
#include "UFrmShell.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;

class TFrmUnitAdd : public TFrmShell
{
    Q_OBJECT
public:
    explicit TFrmUnitAdd(QWidget *parent = nullptr);

    QLabel *labTitle = nullptr;
    QLabel *labSchemeName = nullptr;
    QLabel *labMemo = nullptr;
    QLineEdit *EdiSchemeName = nullptr;
    QLineEdit *EdiMemo = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

    bool Accepted = false;
    // Another scheme has this name already: OK is refused while it answers
    // true.
    std::function<bool(const QString &name)> NameTaken;

    void btnOkClick();
    void btnCancelClick();
};

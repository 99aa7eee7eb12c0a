/*
 * Declares a dialog on the shared shell form whose labels, area list and button are public
 * pointers, null until they are assigned, with a private show flag that starts false.
 */
#pragma once
// The first-run dialog: the user chooses the market area once.
#include "UFrmShell.h"

#include <QList>

class QComboBox;
class QLabel;
class QPushButton;

class TfrmFirstSet : public TFrmShell
{
    Q_OBJECT
public:
    explicit TfrmFirstSet(QWidget *parent = nullptr);

    QLabel *labTitle = nullptr;
    QLabel *labArea = nullptr;
    QLabel *labNote = nullptr;
    QComboBox *cbArea = nullptr;
    QPushButton *btnOk = nullptr;

    void FormShow();
    void btnOkClick();

protected:
    void showEvent(QShowEvent *event) override;

private:
    QList<QLabel *> m_areaLabels;
    bool m_shown = false;
};

#pragma once
#include "URunGuard.h"

#include <QDialog>
#include <QList>
#include <QPixmap>
#include <QPoint>

#include <functional>

class QFrame;
class QLabel;
class QPushButton;

// The small progress window of a calculation: two step lines (circuit data,
// result data), each a picture and a caption. Shown, not modal, while a
// screen prepares a calculation's input and reads its results. It holds a
// TRunGuard while it exists.
class TFrmCalState : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmCalState(QWidget *parent = nullptr);
    ~TFrmCalState() override;

    QFrame *Panel1 = nullptr;
    QLabel *labTitle = nullptr;
    QLabel *ImgCon = nullptr;
    QLabel *LabPara = nullptr;
    QLabel *ImgResult = nullptr;
    QLabel *LabCal = nullptr;
    QFrame *Panel2 = nullptr;
    QLabel *lblTitle = nullptr;
    // Shown below the steps while the program waits for the web service;
    // ends that wait as a failure.
    QPushButton *btnCancel = nullptr;
    // Picture 0: a step not finished; picture 1: a finished step (32 x 32).
    QList<QPixmap> ImageList;

    // Step 0 is the circuit line, step 1 the result line; state 0 plain,
    // 1 in progress (navy, italic, underlined), other states leave the
    // caption; picture 0 or 1 replaces the step's picture, other values
    // leave it. Any step then lets pending events run, so the window paints
    // during a long synchronous run.
    void SetStepState(int Step, int State, int Picture);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ShowCancel(bool waiting);

    TRunGuard *m_guard = nullptr;
    QPoint m_dragOffset;
    bool m_dragging = false;
};

// The one progress window while a calculation runs; nullptr otherwise.
extern TFrmCalState *FrmCalState;

#pragma once
#include <QDialog>
#include <QList>
#include <QPixmap>
#include <QPoint>

#include <functional>

class QFrame;
class QLabel;

// The one input guard of the program's long runs (a calculation library at
// work, a design file recalculated, events pumped while a screen works).
// While any guard lives, no user input reaches a window except the progress
// window and a modal dialog opened during the run (its messages); guards
// nest. A screen whose run is on the stack must not be freed: the main
// window refuses New, History, settings and closing while Active().
class TRunGuard
{
public:
    // screen: the screen that runs (nullptr for a run of no screen).
    explicit TRunGuard(const QWidget *screen = nullptr);
    ~TRunGuard();
    TRunGuard(const TRunGuard &) = delete;
    TRunGuard &operator=(const TRunGuard &) = delete;

    static bool Active();
    // True while a run of screen, or of a screen inside it, is on the stack.
    static bool Running(const QWidget *screen);
    // Test hook: runs each time the outermost guard has begun.
    static std::function<void()> OnEnter;

private:
    class TFilter;
    static TFilter *s_filter;
};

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
    TRunGuard *m_guard = nullptr;
    QPoint m_dragOffset;
    bool m_dragging = false;
};

// The one progress window while a calculation runs; nullptr otherwise.
extern TFrmCalState *FrmCalState;

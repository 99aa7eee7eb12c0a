#pragma once
#include <functional>

class QWidget;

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
    // A window that takes input during a run (the progress window).
    static void LetInput(QWidget *window);
    // Test hook: runs each time the outermost guard has begun.
    static std::function<void()> OnEnter;

private:
    class TFilter;
    static TFilter *s_filter;
};

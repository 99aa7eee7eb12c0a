#pragma once
// One result column of a circuit's "Common Result" page: ten read-only
// result fields with their unit buttons, framed by lines, for one cylinder.
#include <QFrame>
#include <QList>

#include <array>

class QLineEdit;
class TSpeedButtonEx;

class TListPanel
{
public:
    static constexpr int kRows = 10;
    // The result parameters of the rows, top to bottom.
    static constexpr std::array<int, kRows> kParas = {220, 230, 235, 240, 250, 260, 270, 280, 290, 300};
    static constexpr int kWidth = 190;
    static constexpr int kRowHeight = 26;

    // Column n (0 based) on owner at top/left, width pixels wide; rightShape
    // shows the closing border. The unit buttons are bound to the row
    // parameters.
    TListPanel(QWidget *owner, bool rightShape, int n, int top, int left, int width = kWidth);
    ~TListPanel();
    TListPanel(const TListPanel &) = delete;
    TListPanel &operator=(const TListPanel &) = delete;

    QFrame *Panel = nullptr;
    std::array<QLineEdit *, kRows> Edits{};
    std::array<TSpeedButtonEx *, kRows> Buttons{};
    QList<QFrame *> Shapes;  // eleven row lines
    QFrame *ShapeRight = nullptr;

    // A row's value (base unit) shown in its button's unit.
    void SetValue(int row, double base);
    void SetRightShape(bool on);
    // Lays the column out width pixels wide, its boxes in proportion.
    void SetWidth(int width);
    // The unit button's click: next unit when units may be switched.
    static void UnitButtonClick(TSpeedButtonEx *button);
};

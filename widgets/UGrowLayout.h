#pragma once
// A layout for a container whose children were placed at fixed rectangles
// for its design size: at that size every child keeps its place exactly;
// when the container is larger, each child's edges move by a chosen share of
// the extra width and height, so chosen parts (tables, charts, pictures)
// take the room while the rest stays where it was.
#include <QLayout>
#include <QList>
#include <QRect>
#include <QRectF>

#include <functional>

class TGrowLayout : public QLayout
{
public:
    // Takes over every child widget of the container at its current place,
    // with the given design size of the container (its current size when
    // empty). Returns null, changing nothing, when the container already has
    // a layout.
    static TGrowLayout *Install(QWidget *container, QSize design = {});
    // Every child widget of the container, also one added later (a screen
    // shown inside another), fills it. Null when it already has a layout.
    static TGrowLayout *Fill(QWidget *container);
    // Shares (0..1) of the extra width/height by which the child's left,
    // top, right and bottom edges move. (0,0,1,1) grows it, (1,1,1,1) keeps
    // it at the bottom right corner, (0,0,0,0) keeps it in place.
    void SetShares(QWidget *child, double left, double top, double right, double bottom);
    // The same for every child the test picks (at its design place).
    void SetSharesWhere(const std::function<bool(QWidget *)> &pick, double left, double top, double right,
                        double bottom);
    void Grow(QWidget *child) { SetShares(child, 0, 0, 1, 1); }
    void GrowWide(QWidget *child) { SetShares(child, 0, 0, 1, 0); }
    void GrowTall(QWidget *child) { SetShares(child, 0, 0, 0, 1); }
    void StickRight(QWidget *child) { SetShares(child, 1, 0, 1, 0); }
    void StickBottom(QWidget *child) { SetShares(child, 0, 1, 0, 1); }
    void StickBottomRight(QWidget *child) { SetShares(child, 1, 1, 1, 1); }
    // Extra width that the code gives to a child it places itself, and the
    // shares of a child that splits only the rest of the extra width with
    // others (their heights share as usual). Applied at once.
    void SetWidthTaken(int width);
    void SetSharesOfRest(QWidget *child, double left, double top, double right, double bottom);

    ~TGrowLayout() override;
    void addItem(QLayoutItem *item) override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    int count() const override { return int(m_items.size()); }
    QSize sizeHint() const override { return m_design; }
    QSize minimumSize() const override { return {0, 0}; }
    void setGeometry(const QRect &rect) override;

private:
    TGrowLayout(QWidget *container, QSize design);
    struct TItem
    {
        QLayoutItem *Item;
        QRectF Shares;   // left, top as x, y; right, bottom as width, height
        bool OfRest = false;   // shares of the width not taken
        // The edge offsets last applied: the code may still move a child,
        // so only the change of the offsets is applied.
        int Left = 0, Top = 0, Right = 0, Bottom = 0;
    };
    TItem *find(QWidget *child);
    QSize m_design;
    QList<TItem> m_items;
    bool m_fill = false;
    int m_taken = 0;
};

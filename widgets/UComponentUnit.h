#pragma once
#include <QList>
#include <QPixmap>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QToolButton>
#include <QWidget>
#include <memory>

class QComboBox;
struct TSinglePara;

// ---------------------------------------------------------------------------
// What the forms' controls share.
//
// A form's components are the widgets under it in creation order (depth first),
// without the insides of frames (a widget whose dynamic property "IsFrame" is
// true owns its own controls) and without separate windows (dialogs, menus).
// Controls keep their design names as objectName.
//
// Tag:      the dynamic property "Tag" (integer, 0 when unset).
// Hint:     the text of the hint line, kept as the widget's statusTip.
// ShowHint: the dynamic property "ShowHint"; when on, the hint is also the
//           tool tip. Unset, a widget shows hints when it has a tool tip.
// ---------------------------------------------------------------------------

int GetTag(const QObject *control);
void SetTag(QObject *control, int tag);

QString ControlHint(const QObject *control);
// Sets the hint; whether the control shows it is left as it is.
void SetControlHint(QWidget *control, const QString &hint);
bool ControlShowHint(const QWidget *control);
void SetControlShowHint(QWidget *control, bool show);

// The visible text of a control (label, button, group box, combo box edit
// text, edit box, memo, skinned button). Setting it fires no change signal:
// a text put there by the program is not a user's edit.
QString ControlText(const QWidget *control);
void SetControlText(QWidget *control, const QString &text);
// The control (or its edit) is where its window's keys go: the user is
// typing there, whether or not the window is active now.
bool HasInputFocus(const QWidget *control);

// The form's name as the language file and "Index.ini" know it: the
// objectName, or the class name without its leading "T" when it has none.
QString FormName(const QWidget *form);
bool IsFrameWidget(const QWidget *widget);
QList<QWidget *> FormComponents(QWidget *form);
int ComponentIndex(QWidget *form, const QWidget *component);   // -1 when not owned
QWidget *ComponentAt(QWidget *form, int index);                 // nullptr when out of range

// ---------------------------------------------------------------------------
// Skinned button
// ---------------------------------------------------------------------------

enum TSkinButtonStyle { sbsMin, sbsMax, sbsNormal, sbsClose, sbsHelp, sbsBtn };
enum TAlignment { taLeftJustify, taRightJustify, taCenter };

// The program's button skins by name ("fbClose", "fbCloseMove", "btnUp", ...):
// 13 x 13 title-bar pictures and the 265 x 34 command button. A null pixmap
// for a name the program does not have.
QPixmap SkinBitmap(const QString &name);

class TSkinButton : public QWidget
{
    Q_OBJECT
public:
    explicit TSkinButton(QWidget *parent = nullptr);
    ~TSkinButton() override;

    TSkinButtonStyle SkinButtonStyle() const { return m_style; }
    void SetSkinButtonStyle(TSkinButtonStyle style);
    bool DownIn() const { return m_downIn; }
    void SetDownIn(bool value);
    const QPixmap &Picture() const { return m_picture; }
    void SetPicture(const QPixmap &picture);
    bool HavePicture() const { return m_havePicture; }
    void SetHavePicture(bool value);
    TAlignment Alignment() const { return m_alignment; }
    void SetAlignment(TAlignment value);
    QString Caption() const { return m_caption; }
    void SetCaption(const QString &caption);

    bool IsHover() const { return m_hover; }
    bool IsPressed() const { return m_pressed; }
    // Where a command button draws its caption and picture (top-left corners).
    QPoint CaptionPos() const;
    QPoint PicturePos() const;
    QSize sizeHint() const override;
    // A click without the mouse (the accessible press action): the clicked
    // signal and the style change a mouse click makes.
    void Click();

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    // Space and Enter press a focused command button.
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void loadStyle(TSkinButtonStyle style);
    void paintTitleButton(QPainter &p);
    void paintCommandButton(QPainter &p);
    void paintStretched(QPainter &p, const QPixmap &bitmap);
    bool hasGraphic() const;

    TSkinButtonStyle m_style = sbsClose;
    QPixmap m_bmpUp, m_bmpHover, m_bmpDown;
    QPixmap m_work;
    QPixmap m_picture;
    QString m_caption;
    bool m_havePicture = false;
    bool m_downIn = false;
    TAlignment m_alignment = taCenter;
    bool m_hover = false;
    bool m_pressed = false;
};

// ---------------------------------------------------------------------------
// Unit button: a tool button that carries what the unit manager binds to it.
// ---------------------------------------------------------------------------

class TSpeedButtonEx : public QToolButton
{
    Q_OBJECT
public:
    explicit TSpeedButtonEx(QWidget *parent = nullptr);
    ~TSpeedButtonEx() override;

    int ItemIndex = 0;          // position of the shown unit in Para->Units
    double CurNum = 0;          // the value in the base unit
    int DefaultItemIndex = 0;   // the unit choice read from "Index.ini"
    double DefNum = 0;
    QStringList Items;
    QStringList ItemNums;

    TSinglePara *Para = nullptr;
    QPointer<QWidget> InputControl;
    QPointer<QWidget> ResultControl;

    // Keeps a parameter record made for this button alive as long as the
    // button (or until another one is given).
    void SetOwnedPara(std::shared_ptr<TSinglePara> para);
    // The caption is wider than the button: it is drawn shortened and shown
    // whole as the tool tip.
    bool CaptionCut() const;

    // Every unit name the button can be switched to (the unit manager gives
    // them when it binds or shows a unit); the button asks for the width of
    // the widest, and WidenToUnits gives it that width.
    void SetUnitTexts(const QStringList &texts);
    const QStringList &UnitTexts() const { return m_unitTexts; }
    // The width the widest of the unit names and the shown caption need.
    int UnitWidth() const;
    // Makes the button at least UnitWidth() wide. In a layout it only asks
    // for that width. A placed button grows to the right while that keeps
    // it inside its parent and off its siblings; else (near its parent's
    // right edge) it grows to the left keeping its right edge, and its box
    // (the bound input or result left of it) gives up the room.
    void WidenToUnits();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    bool event(QEvent *e) override;

private:
    std::shared_ptr<TSinglePara> m_ownedPara;
    QStringList m_unitTexts;
};

// A child widget with its control name, at its place on the form.
template <class W>
W *PlacedWidget(QWidget *parent, const char *name, const QRect &r)
{
    auto *w = new W(parent);
    w->setObjectName(QLatin1String(name));
    w->setGeometry(r);
    return w;
}

// Lays a caption, its box and an optional button out in one line over the
// rectangle r of parent: the caption takes the width its text needs, the box
// keeps its drawn width while there is room and gives up to a quarter of it
// when there is not; the button keeps its size and place, also hidden.
// Returns the line.
QWidget *FieldLine(QWidget *parent, const QRect &r, QWidget *caption, QWidget *box, QWidget *button = nullptr);

// Fits a drop-down box to its choices in the language shown: the box grows
// (never shrinks) to its widest choice, but not beyond maxWidth, the room of
// its row; its open list is as wide as its widest choice. A box held
// narrower than a choice keeps its whole current text as its tool tip
// (property "TipFollowsText"). A placed box grows to the left into the
// room its captions (placed left of it, ending before it) leave after their
// texts when maxWidth is not enough. Follows later changes of the choices.
void FitComboBox(QComboBox *box, int maxWidth = QWIDGETSIZE_MAX, const QList<QWidget *> &captions = {});

// The width a drop-down box needs to show a text of that width whole.
int ComboBoxWidthFor(const QComboBox *box, int textWidth);

#pragma once
// The base of the library's windows: borderless with rounded corners, a
// title bar whose pictures drag the window, a close button, a hint line at
// the bottom. Descendants put their controls on panClient.
#include "UShellSkin.h"

#include <QDialog>
#include <functional>

class QFrame;
class QLabel;
class TSkinButton;

class TFrmShell : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmShell(QWidget *parent = nullptr);
    ~TFrmShell() override;

    QFrame *panTop = nullptr;
    QLabel *imaTopL = nullptr;
    QLabel *imaTopC = nullptr;
    QLabel *imaTopR = nullptr;
    QLabel *labTitle = nullptr;
    QFrame *Panel2 = nullptr;
    QLabel *Image4 = nullptr;
    QLabel *Image6 = nullptr;
    QLabel *Image5 = nullptr;
    QLabel *labHint = nullptr;
    QFrame *Panel3 = nullptr;
    QLabel *Image7 = nullptr;
    QLabel *Image8 = nullptr;
    QFrame *panClient = nullptr;
    TSkinButton *CloseButton = nullptr;

    // The hint handler for the language object: the hovered control's hint
    // into the hint line.
    std::function<void(QObject *)> HintHandler();
    void CloseButtonClick(QObject *Sender);
    virtual void CloseButtonMouseMove(QObject *Sender);
    virtual void SetCloseHint(const QString &text);
    // Lets a title picture drag the window, or stops it (attach false).
    void imaTopCMouseDown(QWidget *picture, bool attach = true);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void arrangeFrame();
    TWindowDrag m_drag;
};

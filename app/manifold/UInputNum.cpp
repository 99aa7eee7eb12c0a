/*
 * Asks for a whole number, 2 to 20 unless SetLimits changes the range. The spin box lets through
 * two digits at most, the dialog corrects zero and too large numbers during typing, and OK clamps
 * the entry a last time. With CreateScreenOnOk set, OK hands the number to ScreenFactory before
 * the dialog closes; otherwise it stays in speNum for whoever opened the dialog. TextVariant and
 * CreateScreenOnOk are read on showing, so they have to be set before that.
 */
#include "UInputNum.h"

#include "UCommUnit.h"
#include "UComponentUnit.h"
#include "UGolbalCtrl.h"
#include "UXMLLan.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

TFrmInputNum *FrmInputNum = nullptr;
// Shared by all instances and empty until assigned, so BtnOkClick tests it before the call.
std::function<void(int)> TFrmInputNum::ScreenFactory;

namespace {
constexpr int kFirstTitleTag = 1301;
constexpr int kFirstPromptTag = 1302;
constexpr int kOkTag = 1303;
constexpr int kCancelTag = 1304;
constexpr int kSecondTitleTag = 1305;
constexpr int kSecondPromptTag = 1306;
}  // namespace

TSpinEdit::TSpinEdit(QWidget *parent) : QSpinBox(parent)
{
    lineEdit()->setMaxLength(2);
}

// Checks the form of the text, not its range: with 2 to 20, both "1" and "35" are Acceptable, and
// valueFromText turns them into 2 and 20. Empty text is Intermediate so that the box can be
// cleared before a new number is typed.
QValidator::State TSpinEdit::validate(QString &input, int &) const
{
    static const QRegularExpression digits(QStringLiteral("^[0-9]{0,2}$"));
    if (!digits.match(input).hasMatch())
        return QValidator::Invalid;
    return input.isEmpty() ? QValidator::Intermediate : QValidator::Acceptable;
}

int TSpinEdit::valueFromText(const QString &text) const { return std::clamp(text.toInt(), minimum(), maximum()); }

// Shortcuts such as Ctrl+V are dropped too, because their text is not a digit and their key is not
// listed.
void TSpinEdit::keyPressEvent(QKeyEvent *event)
{
    // Only Backspace, Escape, digits, and the keys that move or step.
    const QString t = event->text();
    const bool digit = t.size() == 1 && t[0].isDigit();
    const int k = event->key();
    const bool allowed = digit || k == Qt::Key_Backspace || k == Qt::Key_Escape || k == Qt::Key_Up ||
                         k == Qt::Key_Down || k == Qt::Key_Left || k == Qt::Key_Right || k == Qt::Key_Tab ||
                         k == Qt::Key_Backtab || k == Qt::Key_Return || k == Qt::Key_Enter || k == Qt::Key_Delete ||
                         k == Qt::Key_Home || k == Qt::Key_End;
    if (!allowed) {
        event->ignore();
        return;
    }
    QSpinBox::keyPressEvent(event);
}

TFrmInputNum::TFrmInputNum(QWidget *parent) : TFrmShell(parent)
{
    setObjectName(QStringLiteral("FrmInputNum"));
    // Wide enough for the longest prompt of every language.
    resize(370, 190);
    labTitle = makeTitleLabel("labTitle", QStringLiteral("Number of  solenoid valves"), 320);
    SetTag(labTitle, kFirstTitleTag);
    labTitle1 = makeTitleLabel("labTitle1", QString(), 320);
    SetTag(labTitle1, kSecondTitleTag);

    LblInput = new QLabel(QStringLiteral("Input the quantitv of solenoid valves"), panClient);
    LblInput->setObjectName(QStringLiteral("LblInput"));
    SetTag(LblInput, kFirstPromptTag);
    LblInput->setGeometry(20, 16, 320, 20);
    LblInput1 = new QLabel(panClient);
    LblInput1->setObjectName(QStringLiteral("LblInput1"));
    SetTag(LblInput1, kSecondPromptTag);
    LblInput1->setGeometry(20, 16, 320, 20);

    speNum = new TSpinEdit(panClient);
    speNum->setObjectName(QStringLiteral("speNum"));
    speNum->setGeometry(20, 44, 120, 24);
    speNum->setRange(2, 20);
    speNum->setValue(2);
    speNum->Edit()->installEventFilter(this);
    // textEdited reports user edits only, so the setText calls in speNumChange do not trigger it
    // again.
    connect(speNum->Edit(), &QLineEdit::textEdited, this, [this] { speNumChange(); });

    BtnOk = new QPushButton(QStringLiteral("OK"), panClient);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    SetTag(BtnOk, kOkTag);
    BtnOk->setGeometry(140, 88, 90, 28);
    BtnOk->setDefault(true);
    BtnCancel = new QPushButton(panClient);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    SetTag(BtnCancel, kCancelTag);
    BtnCancel->setGeometry(240, 88, 90, 28);
    connect(BtnOk, &QPushButton::clicked, this, [this] { BtnOkClick(); });
    connect(BtnCancel, &QPushButton::clicked, this, &QDialog::reject);

    // Runs after the widgets have been created and tagged, since the texts are assigned by tag.
    if (GolbalCtrl && GolbalCtrl->XMLLan)
        GolbalCtrl->XMLLan->ApplyTaggedTexts(this, PopupMenu1, HintHandler());
    FrmInputNum = this;
}

TFrmInputNum::~TFrmInputNum()
{
    // A dialog built later may have taken over the pointer, which then has to stay.
    if (FrmInputNum == this)
        FrmInputNum = nullptr;
}

void TFrmInputNum::SetLimits(int minimum, int maximum, int value)
{
    // The range goes first because setValue clamps to the range in force. Limits need to lie
    // within 0 to 99, as the box accepts two digits and no sign.
    speNum->setRange(minimum, maximum);
    speNum->setValue(value);
}

void TFrmInputNum::showEvent(QShowEvent *event)
{
    if (GolbalCtrl) {
        if (CreateScreenOnOk)
            GolbalCtrl->SetHelpContext(11, 0, 0, 0);
        else
            GolbalCtrl->ClearHelpContext();
    }
    // Both title and prompt pairs exist from construction, and the prompts share one rectangle, so
    // exactly one pair may be visible.
    const bool second = TextVariant == 1;
    labTitle->setVisible(!second);
    LblInput->setVisible(!second);
    labTitle1->setVisible(second);
    LblInput1->setVisible(second);
    TFrmShell::showEvent(event);
    speNum->setFocus();
    // With the old number selected, the first digit typed replaces it.
    speNum->selectAll();
}

bool TFrmInputNum::eventFilter(QObject *watched, QEvent *event)
{
    if (speNum && watched == speNum->Edit() && event->type() == QEvent::FocusOut)
        speNumExit();
    return TFrmShell::eventFilter(watched, event);
}

// Corrects only what further typing cannot mend. With 2 to 20, "0" becomes 2 and "35" becomes 20,
// but "1" stays because it may be the start of 15.
void TFrmInputNum::speNumChange()
{
    const QString t = speNum->Edit()->text().trimmed();
    if (t.isEmpty() || t == QLatin1String("-") || t == QLatin1String("."))
        return;
    const int v = t.toInt();
    if (v == 0)
        speNum->Edit()->setText(QString::number(std::clamp(2, speNum->minimum(), speNum->maximum())));
    else if (v > speNum->maximum())
        speNum->Edit()->setText(QString::number(speNum->maximum()));
}

void TFrmInputNum::speNumExit()
{
    const QString t = speNum->Edit()->text().trimmed();
    // Empty text counts as 2, then the limits apply: with 5 to 20 it ends as 5.
    int v = t.isEmpty() ? 2 : t.toInt();
    v = std::clamp(v, speNum->minimum(), speNum->maximum());
    speNum->setValue(v);
    speNum->Edit()->setText(QString::number(v));
}

void TFrmInputNum::BtnOkClick()
{
    // Pressing Enter triggers the default button without moving the focus, so a leftover "1" or
    // empty box is settled here before the value is used.
    speNumExit();
    SetBusyCursor(true);
    try {
        if (CreateScreenOnOk && ScreenFactory)
            ScreenFactory(speNum->value());
    } catch (...) {
        // Restores the cursor before passing the exception on; accept is then not reached and the
        // dialog is not closed as accepted.
        SetBusyCursor(false);
        throw;
    }
    SetBusyCursor(false);
    accept();
}

/*
 * Lets print tests drive the real dialogs without a user. PrintProgram installs the global
 * controller and a message hook that records boxes and answers them from a queue; TPrintTestScreen
 * supplies the widgets and fills the report; OnModal polls for a modal window and acts on it. The
 * controller pointer and the hook both refer to the PrintProgram, so it has to outlive the dialogs
 * that use them. OnModal is called before the click that opens a modal window, because that click
 * does not return until the window closes.
 */
#pragma once
// A small screen that prints through the print dialog as the selection
// screens do: a few result fields, two charts and the two circuit images,
// and a fill routine that copies them into the report. Plus the program
// state the dialogs need: the controller with the English language file and
// a catcher for the message boxes.
#include "UCommUnit.h"
#include "UComponentUnit.h"
#include "UGolbalCtrl.h"
#include "UMessageText.h"
#include "UPrintSource.h"
#include "UReport.h"

#include <QApplication>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLineSeries>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QWidget>

#include <functional>
#include <memory>
#include <stdexcept>

// The controller with the language file of the built program folder.
class PrintProgram
{
public:
    // The controller pointer and the message hook are process-wide, so one PrintProgram at a time:
    // a second one replaces both, and the destructor of either clears them for the other.
    explicit PrintProgram(const char *language = "English")
    {
        // The folder is joined at compile time and the language becomes the file name: "Japanese"
        // reads Language/Japanese.xml below CRV_BIN_DIR.
        m_ctrl.XMLLan = std::make_unique<TXMLLan>(
            QStringLiteral(CRV_BIN_DIR "/Language/%1.xml").arg(QLatin1String(language)));
        m_ctrl.XMLLan->InstallMessageTexts();
        m_ctrl.Version = QStringLiteral("3.5.1");
        GolbalCtrl = &m_ctrl;
        // The box is recorded before it is answered, and an answer is used up once given: with two
        // in the queue, a third box gets mrOk. Title, type and buttons are ignored, so an answer
        // the box does not offer goes unnoticed.
        SetMessageDlgHook([this](const QString &msg, const QString &, TMsgDlgType, TMsgDlgButtons) {
            Messages.append(msg);
            return Answers.isEmpty() ? int(mrOk) : Answers.takeFirst();
        });
    }
    // The hook captures this object and GolbalCtrl points at its member; both are cleared before
    // the members go, or later calls would use a dead object.
    ~PrintProgram()
    {
        SetMessageDlgHook({});
        GolbalCtrl = nullptr;
    }
    // True when the message of the key was shown, and forgets it.
    bool Shown(const char *key)
    {
        // Compares the whole text and removes one entry, so a message shown twice satisfies two
        // calls. What stays in Messages was not asked for.
        return Messages.removeOne(MessageText(QLatin1String(key)));
    }

    QStringList Messages;
    QList<int> Answers;   // answers to the next boxes; OK when empty

private:
    TGolbalCtrl m_ctrl;
};

// Ownership runs down from the parent: the view is its child, the chart belongs to the view and
// the series to the chart, so nothing is deleted by hand.
inline QChartView *MakeTestChart(QWidget *parent, const char *name, int height)
{
    auto *series = new QLineSeries;
    // 21 fixed points that zigzag between 0 and 10: y starts 0, 7, 3, 10, 6.
    for (int i = 0; i <= 20; ++i)
        series->append(i, (i * 7) % 11);
    auto *chart = new QChart;
    chart->addSeries(series);
    // Comes after addSeries, since the default axes are made from the series already in the chart.
    chart->createDefaultAxes();
    chart->legend()->hide();
    auto *view = new QChartView(chart, parent);
    view->setObjectName(QLatin1String(name));
    view->resize(273, height);
    return view;
}

inline QPixmap TestDrawing(int w, int h, Qt::GlobalColor colour)
{
    QPixmap p(w, h);
    // A new pixmap has undefined content, so it is filled before anything is drawn on it.
    p.fill(Qt::white);
    QPainter painter(&p);
    painter.setPen(QPen(colour, 3));
    painter.drawRect(5, 5, w - 10, h - 10);
    painter.drawLine(5, 5, w - 5, h - 5);
    return p;
}

// Kind 0: the wizard's result report; kind 2: the shock absorber report.
class TPrintTestScreen : public QWidget, public TPrintSource
{
public:
    explicit TPrintTestScreen(int kind) : Kind(kind)
    {
        setObjectName(QStringLiteral("FrmPrintTestScreen"));
        resize(700, 500);
        auto label = [this](const char *name, const QString &text) {
            auto *l = new QLabel(text, this);
            l->setObjectName(QLatin1String(name));
            return l;
        };
        Label12 = label("Label12", QStringLiteral("Cylinder"));
        ediResSelCyl = new QLineEdit(QStringLiteral("CX-32-100"), this);
        ediResSelCyl->setObjectName(QStringLiteral("ediResSelCyl"));
        Label53 = label("Label53", QStringLiteral("Stroke"));
        ediStorkeRes = new QLineEdit(QStringLiteral("100"), this);
        ediStorkeRes->setObjectName(QStringLiteral("ediStorkeRes"));
        sbStorkeRes = new QToolButton(this);
        sbStorkeRes->setObjectName(QStringLiteral("sbStorkeRes"));
        sbStorkeRes->setText(QStringLiteral("mm"));
        ChartTop = MakeTestChart(this, "ChartTop", 126);
        ChartDown = MakeTestChart(this, "ChartDown", 141);
        imaCSQ = label("imaCSQ", QString());
        // The two circuit images share the width 276, and their heights 150 and 72 add up to the
        // 222 the export test expects of the stacked picture.
        imaCSQ->setGeometry(300, 10, 276, 150);
        imaCSQ->setPixmap(TestDrawing(276, 150, Qt::blue));
        imaSOL = label("imaSOL", QString());
        imaSOL->setGeometry(300, 160, 276, 72);
        imaSOL->setPixmap(TestDrawing(276, 72, Qt::red));
        imaImpact = label("imaImpact", QString());
        imaImpact->setPixmap(TestDrawing(160, 160, Qt::darkGreen));
        // Gets no pixmap, so for kind 2 FillReport hands over an empty image; the shock page test
        // relies on that.
        imaCyliner = label("imaCyliner", QString());
        CylinderHeading = QStringLiteral("Driving cylinder");
    }

    int Kind;
    // Counts attempts, including those that FailFill ends with an exception.
    int Fills = 0;
    bool FailFill = false;
    // Set by PrintWindow and not reset here; a test sets it back to false before the action it
    // wants to watch.
    bool Shown = false;
    QLabel *Label12;
    QLineEdit *ediResSelCyl;
    QLabel *Label53;
    QLineEdit *ediStorkeRes;
    QToolButton *sbStorkeRes;
    QChartView *ChartTop;
    QChartView *ChartDown;
    QLabel *imaCSQ;
    QLabel *imaSOL;
    QLabel *imaImpact;
    QLabel *imaCyliner;
    QString CylinderHeading;

    int PrintKind() const override { return Kind; }
    // Being asked for the window is what the tests take as "shown again"; the call itself does not
    // make the screen visible.
    QWidget *PrintWindow() override
    {
        Shown = true;
        return this;
    }
    QChartView *PrintChart(const QString &name) override
    {
        return name == QLatin1String("ChartTop") ? ChartTop : name == QLatin1String("ChartDown") ? ChartDown : nullptr;
    }
    void FillReport(TReport &r, const TPrintEntries &e) override
    {
        // Counted before the throw, so a test can tell that a failing fill was tried.
        ++Fills;
        if (FailFill)
            throw std::runtime_error("test screen cannot fill");
        FillReportHeader(r, e);
        // Kind 2 fills its own fields and returns; any other kind falls through to the result
        // report below.
        if (Kind == 2) {
            r.SetCaption(QStringLiteral("QRLabel2"), QStringLiteral("Impact conditions"));
            r.SetCaption(QStringLiteral("QRLabel12"), QStringLiteral("Selected model"));
            r.SetCaption(QStringLiteral("QRLabel45"), QStringLiteral("Model: "));
            r.SetCaption(QStringLiteral("QRLabel3"), PrintTitleText(Label53));
            r.SetCaption(QStringLiteral("QRLabel13"), PrintValueText(ediStorkeRes, sbStorkeRes));
            r.SetCaption(QStringLiteral("QRLabel35"), ediResSelCyl->text());
            r.SetPicture(QStringLiteral("imaImpact"), imaImpact->pixmap().toImage());
            r.SetCaption(QStringLiteral("QRLabel68"), CylinderHeading);
            r.SetPicture(QStringLiteral("imaCyliner"), imaCyliner->pixmap().toImage());
            FillReportComment(r, e, QStringLiteral("QRLabel83"), QStringLiteral("QRMemo1"));
            return;
        }
        r.SetCaption(QStringLiteral("QRLabel8"), ControlText(Label12));
        r.SetCaption(QStringLiteral("QRLabel16"), ControlText(ediResSelCyl));
        r.SetCaption(QStringLiteral("QRLabel4"), PrintTitleText(Label53));
        r.SetCaption(QStringLiteral("QRLabel53"), PrintValueText(ediStorkeRes, sbStorkeRes));
        SetChartPicture(r, QStringLiteral("qrimaChartTop"), ChartTop);
        SetChartPicture(r, QStringLiteral("qrimaChartDown"), ChartDown);
        r.SetPicture(QStringLiteral("imaCSQ"), StackedCircuitPicture(imaCSQ->pixmap(), imaSOL->pixmap()));
        FillReportComment(r, e, QStringLiteral("QRLabel126"), QStringLiteral("QRMemo3"));
    }
};

// Runs the action on the next modal window of type T, once it shows.
template <class T> void OnModal(std::function<void(T *)> action)
{
    // Has no parent and deletes itself only once a matching window was found; if none comes up, it
    // goes on polling and may catch a window opened later.
    auto *timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        // A modal window of another type is passed over and the polling goes on; with T as QDialog
        // any modal dialog matches.
        if (auto *w = qobject_cast<T *>(QApplication::activeModalWidget())) {
            if (!w->isVisible())
                return;
            // Stopped before the action runs, because the action may start an event loop of its
            // own, in which a running timer would fire again. deleteLater is used since this code
            // runs inside the timer's own signal.
            timer->stop();
            timer->deleteLater();
            action(w);
        }
    });
    timer->start();
}

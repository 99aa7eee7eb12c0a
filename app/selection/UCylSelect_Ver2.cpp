/*
 * Shows the six cylinder circuits in a grid with their names and symbol, and hands the picked code
 * back in CylinderCode. The caller sets CylinderCode before the dialog opens; the first show fills
 * the grid from the circuit parameters and marks the matching row. From then on a row change
 * copies the row's names to the labels, stores its code and loads its picture through the shock
 * screen's dataset. CylinderCode thus changes with the selection itself, and Accepted tells
 * whether the user confirmed it.
 */
#include "UCylSelect_Ver2.h"

#include "UClientDataSet.h"
#include "UFrmShockSelect.h"
#include "UGolbalCtrl.h"
#include "UJpegImage.h"
#include "UXMLLan.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTableWidget>

namespace {
// The shock screen's cylinder pictures, positioned on the code; the symbol
// shown in the label.
void showSymbol(const QString &code, QLabel *image)
{
    if (!FrmShockSelect || !FrmShockSelect->CylinderClientDS)
        return;
    TClientDataSet &ds = *FrmShockSelect->CylinderClientDS;
    // A code without a row leaves both pictures as they were. Locate moves the cursor of the shock
    // screen's own dataset, so after a hit that dataset stands on the code shown here.
    if (!ds.Active() || !ds.Locate(QStringLiteral("CodeNumber"), code))
        return;
    const QPixmap symbol = QPixmap::fromImage(DecodeJpeg(ds.FieldByName(QStringLiteral("JISPicture")).AsBytes()));
    image->setPixmap(symbol);
    FrmShockSelect->imaCyliner->setPixmap(symbol);
}
} // namespace

TFrmCylSelect_Ver2::TFrmCylSelect_Ver2(QWidget *parent) : TFrmShell(parent)
{
    setObjectName(QStringLiteral("FrmCylSelect_Ver2"));
    resize(560, 330);
    labTitle = makeTitleLabel("labTitle", QString(), 460);
    // Six rows match the six circuit entries FillCylinderGrid reads. They must exist before it
    // runs, because setItem only fills cells inside the row count.
    sgCylinder = new QTableWidget(6, 3, panClient);
    sgCylinder->setObjectName(QStringLiteral("sgCylinder"));
    sgCylinder->setGeometry(8, 6, 330, 158);
    sgCylinder->horizontalHeader()->hide();
    sgCylinder->verticalHeader()->hide();
    sgCylinder->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgCylinder->setSelectionMode(QAbstractItemView::SingleSelection);
    sgCylinder->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgCylinder->setColumnWidth(0, 70);
    sgCylinder->setColumnWidth(1, 110);
    sgCylinder->setColumnWidth(2, 146);
    auto label = [this](const char *name, const QRect &r) {
        auto *l = new QLabel(panClient);
        l->setObjectName(QLatin1String(name));
        l->setGeometry(r);
        l->setFrameShape(QFrame::Panel);
        return l;
    };
    labCyl1 = label("labCyl1", QRect(8, 170, 120, 22));
    labCyl2 = label("labCyl2", QRect(132, 170, 120, 22));
    labCyl3 = label("labCyl3", QRect(8, 196, 330, 22));
    imaCylinder = label("imaCylinder", QRect(346, 6, 196, 158));
    imaCylinder->setScaledContents(true);
    rbPushL = new QRadioButton(panClient);
    rbPushL->setObjectName(QStringLiteral("rbPushL"));
    rbPushL->setGeometry(346, 172, 96, 20);
    rbPushR = new QRadioButton(panClient);
    rbPushR->setObjectName(QStringLiteral("rbPushR"));
    rbPushR->setGeometry(446, 172, 96, 20);
    btnOk = new QPushButton(panClient);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    btnOk->setGeometry(346, 226, 96, 26);
    btnCancel = new QPushButton(panClient);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setGeometry(446, 226, 96, 26);
    for (QPushButton *b : {btnOk, btnCancel}) {
        b->setAutoDefault(false);
        b->setMinimumSize(96, 26);
    }
    // The grid's columns take the width of their names once filled; the
    // labels below and the direction choices take their texts' widths.
    sgCylinder->setWordWrap(false);
    sgCylinder->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    sgCylinder->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    imaCylinder->setFixedSize(196, 158);
    // The layout takes over the placing of the widgets it holds, so the setGeometry calls above
    // only give starting places; the picture keeps its size through setFixedSize.
    auto *grid = new QGridLayout(panClient);
    grid->setContentsMargins(8, 6, 8, 8);
    grid->setSpacing(6);
    grid->addWidget(sgCylinder, 0, 0, 1, 3, Qt::AlignTop | Qt::AlignLeft);
    grid->addWidget(imaCylinder, 0, 3, Qt::AlignTop);
    grid->addWidget(labCyl1, 1, 0);
    grid->addWidget(labCyl2, 1, 1);
    auto *direction = new QHBoxLayout;
    direction->addWidget(rbPushL);
    direction->addWidget(rbPushR);
    direction->addStretch(1);
    grid->addLayout(direction, 1, 3);
    grid->addWidget(labCyl3, 2, 0, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    grid->addLayout(buttons, 3, 3);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(4, 1);
    if (GolbalCtrl && GolbalCtrl->XMLLan)
        GolbalCtrl->XMLLan->ApplyFormTexts(this, PopupMenu1, HintHandler());
    if (GolbalCtrl)
        GolbalCtrl->ClearHelpContext();
    // The row is -1 when the grid has no current cell any more, which is no choice.
    connect(sgCylinder, &QTableWidget::currentCellChanged, this, [this](int row) {
        if (row >= 0)
            sgCylinderSelectCell(row);
    });
    connect(btnOk, &QPushButton::clicked, this, [this] {
        Accepted = true;
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, [this] { reject(); });
}

TFrmCylSelect_Ver2::~TFrmCylSelect_Ver2() = default;

void TFrmCylSelect_Ver2::showEvent(QShowEvent *event)
{
    TFrmShell::showEvent(event);
    // Qt sends a show event each time the window appears again. Only the first one fills the grid,
    // so a later one keeps the user's row and the Accepted flag.
    if (m_shown)
        return;
    m_shown = true;
    FillCylinderGrid();
    showSymbol(CylinderCode, imaCylinder);
    Accepted = false;
}

void TFrmCylSelect_Ver2::FillCylinderGrid()
{
    // setCurrentCell below emits currentCellChanged at once. With the flag up sgCylinderSelectCell
    // returns without acting, so filling does not overwrite the CylinderCode the caller passed in.
    // The catch-all lets the flag fall again after an exception; left up, it would make the grid
    // ignore later clicks.
    m_filling = true;
    try {
        CodeList.clear();
        // Row 0 is marked when no code matches; the last row wins when several do.
        int chosen = 0;
        for (int row = 0; row < 6 && GolbalCtrl; ++row) {
            const TCirCyl &c = GolbalCtrl->CircuitPara.Cylinders[size_t(row)];
            CodeList << c.CodeNumber;
            sgCylinder->setItem(row, 0, new QTableWidgetItem(c.Name1));
            sgCylinder->setItem(row, 1, new QTableWidgetItem(c.Name2));
            sgCylinder->setItem(row, 2, new QTableWidgetItem(c.Name3));
            if (c.CodeNumber == CylinderCode)
                chosen = row;
        }
        sgCylinder->setRowCount(6);
        fitGrid();
        sgCylinder->setCurrentCell(chosen, 0);
        // The labels are set here because m_filling holds off the handler that does it for a
        // user's click.
        for (int col = 0; col < 3; ++col) {
            const QTableWidgetItem *item = sgCylinder->item(chosen, col);
            (col == 0 ? labCyl1 : col == 1 ? labCyl2 : labCyl3)->setText(item ? item->text() : QString());
        }
    } catch (...) {
    }
    m_filling = false;
}

void TFrmCylSelect_Ver2::fitGrid()
{
    sgCylinder->resizeColumnsToContents();
    sgCylinder->resizeRowsToContents();
    for (int c = 0; c < sgCylinder->columnCount(); ++c)
        sgCylinder->setColumnWidth(c, sgCylinder->columnWidth(c) + 8);
    // The scroll bars are switched off, so the grid must be exactly as large as its cells plus the
    // frame on both sides; anything smaller would cut off rows and columns.
    int w = 2 * sgCylinder->frameWidth(), h = 2 * sgCylinder->frameWidth();
    for (int c = 0; c < sgCylinder->columnCount(); ++c)
        w += sgCylinder->columnWidth(c);
    for (int r = 0; r < sgCylinder->rowCount(); ++r)
        h += sgCylinder->rowHeight(r);
    sgCylinder->setFixedSize(w, h);
    labCyl1->setMinimumWidth(sgCylinder->columnWidth(0));
    labCyl2->setMinimumWidth(sgCylinder->columnWidth(1));
    // The frame around the client: 6 each side, the title bar and the hint bar.
    const QSize need = panClient->layout()->totalMinimumSize() + QSize(12, 35 + 22);
    // The window only grows. A client minimum of 540 x 290 needs 552 x 347, so a window of 560 x
    // 330 becomes 560 x 347.
    resize(std::max(width(), need.width()), std::max(height(), need.height()));
}

void TFrmCylSelect_Ver2::sgCylinderSelectCell(int row)
{
    if (m_filling)
        return;
    for (int col = 0; col < 3; ++col) {
        const QTableWidgetItem *item = sgCylinder->item(row, col);
        (col == 0 ? labCyl1 : col == 1 ? labCyl2 : labCyl3)->setText(item ? item->text() : QString());
    }
    // CodeList runs parallel to the rows, entry n belonging to row n. It stays empty without
    // GolbalCtrl, and then CylinderCode keeps its value.
    if (!CodeList.isEmpty() && row < CodeList.size()) {
        CylinderCode = CodeList[row];
        showSymbol(CylinderCode, imaCylinder);
    }
}

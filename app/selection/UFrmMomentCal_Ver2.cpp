/*
 * Computes a moment of inertia from a catalogue shape, a load mass and the dimensions that shape
 * uses. Each non-spontaneous show runs FormShow, which goes down a chain: classes, cases of the
 * class, details of the case, then a first calculation. Grid rows are plain indexes into ClassIds
 * and CaseIds, so the grids and these lists must be filled together. Rows selected by code raise
 * no signal, so the code calls the next step itself, while a user's selection arrives through the
 * grid signals. The hidden state of the dimension rows, set when a case is shown, tells Calculate
 * which inputs count. OK recalculates before it accepts, so the caller reads values that match the
 * inputs.
 */
#include "UFrmMomentCal_Ver2.h"

#include "UComponentUnit.h"
#include "UGolbalCtrl.h"
#include "UJpegImage.h"
#include "UMessageText.h"
#include "UNumberText.h"
#include "UUnitManager.h"
#include "UXMLLan.h"

#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QStyle>
#include <QVBoxLayout>

// Set by the constructor and cleared by the destructor, so it is null while no dialog exists and
// readers have to test it.
TFrmMomentCal_Ver2 *FrmMomentCal_Ver2 = nullptr;
int TFrmMomentCal_Ver2::LastClassRow = 0;
int TFrmMomentCal_Ver2::LastCaseRow = 0;

namespace {

// Text tags of the dialog (group Component1100 of the language file).
enum {
    // The values run on from 11400, and the nine tagInput entries must stay together in the order
    // of TMomentInput, because the constructor computes a label's tag as tagInputL + i. Row 5,
    // named R, gets 11404 + 5 = 11409, which is tagInputR. An entry inserted among them would
    // shift the captions of the rows after it.
    tagTitle = 11400, tagClassification, tagSmallClassification, tagLoadMass,
    tagInputL, tagInputH, tagInputB, tagInputD1, tagInputD2, tagInputR, tagInputAlp, tagInputC,
    tagInputD, tagMoment, tagCalc, tagOk, tagCancel,
};

// Unit parameters of the load mass and the dimensions (TMomentInput order),
// and their items in the shock screen's unit schemes (model 8).
constexpr int kLoadMassPara = 4001;
// Runs parallel to kInputItems and kInputNames: index i means the same dimension in all three. A
// new TMomentInput needs an entry in each, since a std::array initialised with too few values is
// silently filled up with zeros or null pointers.
constexpr std::array<int, MomentInputCount> kInputParas{4028, 4029, 4030, 4031, 4032,
                                                        4033, 4034, 4035, 4036};
constexpr int kLoadMassItem = 1;
constexpr std::array<int, MomentInputCount> kInputItems{33, 34, 35, 36, 37, 38, 39, 40, 41};
constexpr int kMomentPara = 420;
constexpr int kSchemeModel = 8;

// Suffixes of the object names, so row 0 consists of panMomentL, labMomentL, cboMomentL and
// sbMomentL.
constexpr std::array<const char *, MomentInputCount> kInputNames{"L", "H", "B", "D1", "D2",
                                                                 "R", "Alp", "C", "D"};


// Forgets the sizes every nested layout keeps, so that texts set since count.
void invalidateAll(QLayout *layout)
{
    // Qt layouts cache their size hints, so a total minimum size asked for without this could
    // still be the one from before the last change. The recursion follows nested layouts; a widget
    // item answers null from layout() and is passed over.
    layout->invalidate();
    for (int i = 0; i < layout->count(); ++i)
        if (QLayout *inner = layout->itemAt(i)->layout())
            invalidateAll(inner);
}

// Makes a one-column list out of a table: no headers, no editing, one whole row selected at a
// time. It starts with no rows, and setRows fills it.
QTableWidget *makeGrid(QWidget *parent, const char *name)
{
    auto *g = new QTableWidget(0, 1, parent);
    g->setObjectName(QLatin1String(name));
    g->horizontalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(20);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    return g;
}

// Signals are blocked during the refill, so that no selection handler runs while the grid and its
// id list are still changing. The caller selects a row and shows it afterwards. The table owns the
// new items and deletes those they replace.
void setRows(QTableWidget *grid, const QStringList &texts)
{
    const QSignalBlocker block(grid);
    grid->setRowCount(int(texts.size()));
    for (int i = 0; i < int(texts.size()); ++i)
        grid->setItem(i, 0, new QTableWidgetItem(texts[i]));
}

// Moves the selection without raising currentCellChanged, so the caller must load what depends on
// the row. A row outside the grid leaves the selection as it is.
void selectRow(QTableWidget *grid, int row)
{
    const QSignalBlocker block(grid);
    if (row >= 0 && row < grid->rowCount())
        grid->setCurrentCell(row, 0);
}

// Gives an empty text for row -1, which is what currentRow() answers without a selection, and for
// a cell that has no item.
QString rowText(const QTableWidget *grid, int row)
{
    const QTableWidgetItem *item = row >= 0 ? grid->item(row, 0) : nullptr;
    return item ? item->text() : QString();
}

} // namespace

TFrmMomentCal_Ver2::TFrmMomentCal_Ver2(QWidget *parent) : TFrmShell(parent)
{
    setObjectName(QStringLiteral("FrmMomentCal_Ver2"));
    resize(660, 500);
    // The first dialog created claims the global pointer. A second one leaves it alone, and the
    // destructor clears it only if it points to the dialog being destroyed.
    if (!FrmMomentCal_Ver2)
        FrmMomentCal_Ver2 = this;

    labTitle = makeTitleLabel("labTitle", QString(), 400);
    SetTag(labTitle, tagTitle);

    // A null parent means panClient. Tag 0 leaves the label without a language text, as for
    // labClass, dbtCase and imaMoment, whose content showCase sets at run time.
    auto label = [this](const char *name, int tag, QWidget *parent) {
        auto *l = new QLabel(parent ? parent : panClient);
        l->setObjectName(QLatin1String(name));
        if (tag)
            SetTag(l, tag);
        return l;
    };
    auto unitButton = [](const QString &name, QWidget *parent) {
        auto *b = new TSpeedButtonEx(parent);
        b->setObjectName(name);
        b->setFixedSize(64, 22);
        return b;
    };
    // NoInsert keeps typed numbers from being added to the drop-down list when Enter is pressed.
    // Every text change goes to cboLoadMassChange, while leaving the box is noticed by the event
    // filter. An editable combo box is the focus proxy of its line edit, so the focus event
    // reaches the box on which the filter is installed.
    auto inputBox = [this](const QString &name, QWidget *parent) {
        auto *box = new QComboBox(parent);
        box->setObjectName(name);
        box->setEditable(true);
        box->setInsertPolicy(QComboBox::NoInsert);
        box->setFixedWidth(110);
        box->installEventFilter(this);
        connect(box, &QComboBox::editTextChanged, this, [this, box] { cboLoadMassChange(box); });
        return box;
    };

    Label1 = label("Label1", tagClassification, nullptr);
    sgClass = makeGrid(panClient, "sgClass");
    Label2 = label("Label2", tagSmallClassification, nullptr);
    sgCase = makeGrid(panClient, "sgCase");

    imaMoment = label("imaMoment", 0, nullptr);
    imaMoment->setFixedSize(164, 124);
    imaMoment->setFrameShape(QFrame::Box);
    imaMoment->setAlignment(Qt::AlignCenter);
    labClass = label("labClass", 0, nullptr);
    QFont bold = labClass->font();
    bold.setBold(true);
    labClass->setFont(bold);
    dbtCase = label("dbtCase", 0, nullptr);
    dbtCase->setWordWrap(true);
    memMonet = new QPlainTextEdit(panClient);
    memMonet->setObjectName(QStringLiteral("memMonet"));
    memMonet->setReadOnly(true);
    memMonet->setMaximumHeight(96);

    labLoadMass = label("labLoadMass", tagLoadMass, nullptr);
    cboLoadMass = inputBox(QStringLiteral("cboLoadMass"), panClient);
    sbLoadMass = unitButton(QStringLiteral("sbLoadMass"), panClient);

    auto *inputs = new QGridLayout;
    inputs->setHorizontalSpacing(6);
    inputs->setVerticalSpacing(2);
    inputs->setColumnMinimumWidth(0, 130);
    inputs->addWidget(labLoadMass, 0, 0);
    inputs->addWidget(cboLoadMass, 0, 1);
    inputs->addWidget(sbLoadMass, 0, 2);
    inputs->setColumnStretch(3, 1);
    auto *dims = new QVBoxLayout;
    dims->setSpacing(2);
    for (int i = 0; i < MomentInputCount; ++i) {
        const QString suffix = QLatin1String(kInputNames[size_t(i)]);
        // Label, input and unit button share one frame, so hiding the frame removes the whole
        // dimension and the rows below close up. The fixed widths of 130, 110 and 64 keep these
        // separate rows aligned with the load mass row above.
        auto *pan = new QFrame(panClient);
        pan->setObjectName(QStringLiteral("panMoment") + suffix);
        auto *lab = new QLabel(pan);
        lab->setObjectName(QStringLiteral("labMoment") + suffix);
        SetTag(lab, tagInputL + i);
        lab->setFixedWidth(130);
        QComboBox *box = inputBox(QStringLiteral("cboMoment") + suffix, pan);
        TSpeedButtonEx *button = unitButton(QStringLiteral("sbMoment") + suffix, pan);
        auto *row = new QHBoxLayout(pan);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(6);
        row->addWidget(lab);
        row->addWidget(box);
        row->addWidget(button);
        row->addStretch();
        dims->addWidget(pan);
        m_panels[size_t(i)] = pan;
        m_labels[size_t(i)] = lab;
        m_boxes[size_t(i)] = box;
        m_buttons[size_t(i)] = button;
    }
    // The named members are second pointers to the widgets in the arrays, not further widgets.
    // Loops use the arrays; whoever replaces an array entry must renew the named pointer too.
    panMomentL = m_panels[miL], panMomentH = m_panels[miH], panMomentB = m_panels[miB];
    panMomentD1 = m_panels[miD1], panMomentD2 = m_panels[miD2], panMomentR = m_panels[miR];
    panMomentAlp = m_panels[miAlp], panMomentC = m_panels[miC], panMomentD = m_panels[miD];
    labMomentL = m_labels[miL], labMomentH = m_labels[miH], labMomentB = m_labels[miB];
    labMomentD1 = m_labels[miD1], labMomentD2 = m_labels[miD2], labMomentR = m_labels[miR];
    labMomentAlp = m_labels[miAlp], labMomentC = m_labels[miC], labMomentD = m_labels[miD];
    cboMomentL = m_boxes[miL], cboMomentH = m_boxes[miH], cboMomentB = m_boxes[miB];
    cboMomentD1 = m_boxes[miD1], cboMomentD2 = m_boxes[miD2], cboMomentR = m_boxes[miR];
    cboMomentAlp = m_boxes[miAlp], cboMomentC = m_boxes[miC], cboMomentD = m_boxes[miD];
    sbMomentL = m_buttons[miL], sbMomentH = m_buttons[miH], sbMomentB = m_buttons[miB];
    sbMomentD1 = m_buttons[miD1], sbMomentD2 = m_buttons[miD2], sbMomentR = m_buttons[miR];
    sbMomentAlp = m_buttons[miAlp], sbMomentC = m_buttons[miC], sbMomentD = m_buttons[miD];

    Label6 = label("Label6", tagMoment, nullptr);
    ediMomentVal = new QLineEdit(panClient);
    ediMomentVal->setObjectName(QStringLiteral("ediMomentVal"));
    ediMomentVal->setReadOnly(true);
    ediMomentVal->setFixedWidth(110);
    sbMomentVal = unitButton(QStringLiteral("sbMomentVal"), panClient);
    btnMomentCalc = new QPushButton(panClient);
    btnMomentCalc->setObjectName(QStringLiteral("btnMomentCalc"));
    SetTag(btnMomentCalc, tagCalc);
    btnOk = new QPushButton(panClient);
    btnOk->setObjectName(QStringLiteral("btnOk"));
    SetTag(btnOk, tagOk);
    btnCancel = new QPushButton(panClient);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    SetTag(btnCancel, tagCancel);
    // Push buttons in a dialog are auto-default, so without this, Enter pressed while typing a
    // number could trigger one of them.
    for (QPushButton *b : {btnMomentCalc, btnOk, btnCancel})
        b->setAutoDefault(false);

    auto *result = new QHBoxLayout;
    result->setSpacing(6);
    Label6->setFixedWidth(130);
    result->addWidget(Label6);
    result->addWidget(ediMomentVal);
    result->addWidget(sbMomentVal);
    result->addWidget(btnMomentCalc);
    result->addStretch();

    auto *left = new QVBoxLayout;
    left->addWidget(Label1);
    left->addWidget(sgClass, 2);
    left->addWidget(Label2);
    left->addWidget(sgCase, 3);

    auto *caseText = new QVBoxLayout;
    caseText->addWidget(labClass);
    caseText->addWidget(dbtCase);
    caseText->addWidget(memMonet, 1);
    auto *caseRow = new QHBoxLayout;
    caseRow->addWidget(imaMoment, 0, Qt::AlignTop);
    caseRow->addLayout(caseText, 1);

    auto *right = new QVBoxLayout;
    right->addLayout(caseRow);
    right->addSpacing(6);
    right->addLayout(inputs);
    right->addLayout(dims);
    right->addStretch();
    right->addLayout(result);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);

    auto *top = new QHBoxLayout;
    top->addLayout(left, 2);
    top->addSpacing(8);
    top->addLayout(right, 5);
    auto *all = new QVBoxLayout(panClient);
    all->setContentsMargins(10, 8, 10, 8);
    all->addLayout(top, 1);
    all->addLayout(buttons);

    // These signals serve selections made by the user. The row can be -1 when the current cell
    // disappears, which both handlers have to tolerate.
    connect(sgClass, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { sgClassSelectCell(row); });
    connect(sgCase, &QTableWidget::currentCellChanged, this,
            [this](int row, int, int, int) { sgCaseSelectCell(row); });
    connect(btnMomentCalc, &QPushButton::clicked, this, &TFrmMomentCal_Ver2::btnMomentCalcClick);
    connect(btnOk, &QPushButton::clicked, this, &TFrmMomentCal_Ver2::btnOkClick);
    connect(btnCancel, &QPushButton::clicked, this, &TFrmMomentCal_Ver2::btnCancelClick);
    // Two single buttons and the nine of the dimensions make eleven. They share one click handler,
    // which receives the clicked button as its argument.
    QList<TSpeedButtonEx *> all11{sbLoadMass, sbMomentVal};
    for (TSpeedButtonEx *b : m_buttons)
        all11 << b;
    for (TSpeedButtonEx *b : all11)
        connect(b, &QToolButton::clicked, this, [this, b] { sbLoadMassClick(b); });

    if (TXMLLan *l = lan())
        l->ApplyTaggedTexts(this, PopupMenu1, HintHandler());
    bindUnits();
    if (TUnitManager *um = units()) {
        um->ResetButton(sbLoadMass, lan());
        for (TSpeedButtonEx *b : m_buttons)
            um->ResetButton(b, lan());
        um->InstallNumericKeyPress(cboLoadMass);
        for (QComboBox *box : m_boxes)
            um->InstallNumericKeyPress(box);
    }
    labClass->clear();
    // No case has been chosen yet. Code 0 is also the one Calculate uses when no case row is
    // selected.
    showInputs(0);
    if (GolbalCtrl)
        GolbalCtrl->SetHelpContext(6, 0, 1, 0);  // the moment page's topic
}

TFrmMomentCal_Ver2::~TFrmMomentCal_Ver2()
{
    // This has to happen in the destructor body, where the child widgets handed over through the
    // dialog still exist; Qt deletes them afterwards in the base destructor.
    if (GolbalCtrl && GolbalCtrl->UnitFreedom && units())
        units()->SaveUnitChoices(this);
    if (FrmMomentCal_Ver2 == this)
        FrmMomentCal_Ver2 = nullptr;
}

// Gives every input its unit. With free units, or without a default scheme, the inputs get their
// default binding and then the saved choices. With a fixed scheme the units come from the scheme,
// and saved choices are not loaded, so they cannot replace it.
void TFrmMomentCal_Ver2::bindUnits()
{
    TUnitManager *um = units();
    if (!um)
        return;
    const bool scheme = !GolbalCtrl->UnitFreedom && GolbalCtrl->DefaultSchemeID != 0;
    // A scheme item that cannot be read leaves its input on the default
    // unit, so that every input stays usable.
    auto bindOne = [&](int para, int item, QWidget *input, TSpeedButtonEx *button) {
        int category = 0, unit = 0;
        if (scheme && GolbalCtrl->GetUnitCategory(GolbalCtrl->DefaultSchemeID, kSchemeModel, item,
                                                  category, unit)) {
            // Binding to the scheme's unit counts as successful only if the button then has a
            // current unit. Otherwise control falls through to the default binding below.
            um->BindInputButtonTo(para, category, button, input, unit);
            if (um->CurrentUnit(button))
                return;
        }
        um->BindInputButton(para, input, button);
    };
    bindOne(kLoadMassPara, kLoadMassItem, cboLoadMass, sbLoadMass);
    for (int i = 0; i < MomentInputCount; ++i)
        bindOne(kInputParas[size_t(i)], kInputItems[size_t(i)], m_boxes[size_t(i)],
                m_buttons[size_t(i)]);
    if (!scheme)
        um->LoadUnitChoices(this);
    um->BindOutputButton(kMomentPara, ediMomentVal, lan(), sbMomentVal);
}

// Index, caption, base value and text must describe the same quantity, since nothing here compares
// them. The button is set up before the text is written, because a text change in cboLoadMass runs
// cboLoadMassChange, which works with the unit.
void TFrmMomentCal_Ver2::SetLoadMass(int itemIndex, const QString &caption, double baseValue,
                                     const QString &text)
{
    sbLoadMass->ItemIndex = itemIndex;
    sbLoadMass->setText(caption);
    sbLoadMass->CurNum = baseValue;
    if (TUnitManager *um = units())
        um->FillChoices(sbLoadMass);
    SetControlText(cboLoadMass, text);
}

// The answer comes from Accepted and not from the result of exec(). FormShow clears the flag while
// the dialog opens and btnOkClick sets it, so any other way of closing answers false.
bool TFrmMomentCal_Ver2::Execute()
{
    exec();
    return Accepted;
}

// A spontaneous show event comes from the window system, for instance when a minimised window is
// restored. Running FormShow then would reload the lists and reset the selection in the middle of
// the user's work.
void TFrmMomentCal_Ver2::showEvent(QShowEvent *event)
{
    TFrmShell::showEvent(event);
    if (!event->spontaneous())
        FormShow();
}

// The order matters: showCase reads the current row of sgClass and the ids in CaseIds, so the
// class is selected and its cases are loaded first. A remembered row that no longer exists falls
// back to the first: with LastCaseRow 5 and only 4 cases, row 0 is shown.
void TFrmMomentCal_Ver2::FormShow()
{
    loadClasses();
    if (!ClassIds.isEmpty()) {
        const int classRow = LastClassRow < ClassIds.size() ? LastClassRow : 0;
        selectRow(sgClass, classRow);
        loadCases(classRow);
        if (!CaseIds.isEmpty()) {
            const int caseRow = LastCaseRow < CaseIds.size() ? LastCaseRow : 0;
            selectRow(sgCase, caseRow);
            showCase(caseRow);
        }
    }
    Calculate();
    // The caller keeps one dialog for many openings, so an earlier OK must not count for this one.
    Accepted = false;
}

// Ids and texts are appended together, and a missing language object adds an empty text instead of
// skipping the row, so row i of sgClass always belongs to ClassIds[i].
void TFrmMomentCal_Ver2::loadClasses()
{
    ClassIds.clear();
    QStringList texts;
    if (GolbalCtrl &&
        GolbalCtrl->OpenQuery(QStringLiteral("Select Distinct CtgId from MomentMst order by CtgId"))) {
        TClientDataSet &ds = *GolbalCtrl->QueryDataSet;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            const int id = ds.FieldByName(QStringLiteral("CtgId")).AsInteger();
            ClassIds << id;
            texts << (lan() ? lan()->GetCatalogText(QStringLiteral("MomentMst"), QString::number(id),
                                                    QStringLiteral("CtgName"))
                            : QString());
        }
    }
    // Both lists are as wide as the longest class or case name of any class,
    // so no name is cut and the window does not change as classes change.
    QStringList names = texts;
    // OpenQuery delivers into the shared QueryDataSet, so the class loop above has to be finished
    // before this second query runs.
    if (GolbalCtrl && lan() && GolbalCtrl->OpenQuery(QStringLiteral("Select UserSort_No from MomentMst"))) {
        TClientDataSet &ds = *GolbalCtrl->QueryDataSet;
        for (ds.First(); !ds.Eof(); ds.Next())
            names << lan()->GetCatalogText(QStringLiteral("MomentMst"),
                                           ds.FieldByName(QStringLiteral("UserSort_No")).AsString(),
                                           QStringLiteral("Moment_Title"));
    }
    int widest = 0;
    for (const QString &name : names)
        widest = std::max(widest, sgCase->fontMetrics().horizontalAdvance(name));
    // Leaves room for cell padding, the frame on both sides and a vertical scroll bar. With a
    // widest name of 150, a frame of 1 and a scroll bar of 17 pixels, the minimum is 150 + 12 + 2
    // + 17 = 181.
    for (QTableWidget *grid : {sgClass, sgCase})
        grid->setMinimumWidth(widest + 12 + 2 * grid->frameWidth() + grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    invalidateAll(panClient->layout());
    // Adds 12 to the width and 57 to the height of what the content needs. A minimum of 700 x 480
    // gives 712 x 537, so a window of 660 x 500 grows to that size. The window is never made
    // smaller here.
    const QSize need = panClient->layout()->totalMinimumSize() + QSize(12, 35 + 22);
    if (need.width() > width() || need.height() > height())
        resize(std::max(width(), need.width()), std::max(height(), need.height()));
    setRows(sgClass, texts);
}

// Fills the two id lists and the grid in step, but selects and shows nothing; that is left to the
// caller. A row outside ClassIds, or a query that leaves the data set inactive, results in an
// empty case list. The title is looked up by UserSort_No, whereas the shape is identified by
// Moment_Id, so the two numbers must not be swapped.
void TFrmMomentCal_Ver2::loadCases(int classRow)
{
    CaseIds.clear();
    CaseSortNos.clear();
    QStringList texts;
    if (GolbalCtrl && classRow >= 0 && classRow < ClassIds.size()) {
        GolbalCtrl->OpenQueryInto(QStringLiteral("select UserSort_No,Moment_Id,MomentMst from MomentMst "
                                                 "where CtgId=? order by UserSort_No"),
                                  &GetCaseClientDS, {ClassIds[classRow]});
        if (GetCaseClientDS.Active())
            for (GetCaseClientDS.First(); !GetCaseClientDS.Eof(); GetCaseClientDS.Next()) {
                const int sortNo = GetCaseClientDS.FieldByName(QStringLiteral("UserSort_No")).AsInteger();
                CaseSortNos << sortNo;
                CaseIds << GetCaseClientDS.FieldByName(QStringLiteral("Moment_Id")).AsInteger();
                texts << (lan() ? lan()->GetCatalogText(QStringLiteral("MomentMst"), QString::number(sortNo),
                                                        QStringLiteral("Moment_Title"))
                                : QString());
            }
    }
    setRows(sgCase, texts);
}

// Shows picture, texts and input rows of one case. If a row is out of range or the query fails, it
// returns early and what was shown before stays.
void TFrmMomentCal_Ver2::showCase(int caseRow)
{
    const int classRow = sgClass->currentRow();
    if (!GolbalCtrl || caseRow < 0 || caseRow >= CaseIds.size() || classRow < 0 ||
        classRow >= ClassIds.size())
        return;
    const int caseId = CaseIds[caseRow];
    if (!GolbalCtrl->OpenQuery(QStringLiteral("select * from MomentMst where CtgId=? and Moment_Id=?"),
                               {ClassIds[classRow], caseId}))
        return;
    // An exception while reading or decoding the picture costs only the picture. The texts and,
    // more importantly, the input rows below are still switched to the new case.
    try {
        GetPicClientDS.SetData(GolbalCtrl->QueryDataSet->Data());
        GetPicClientDS.First();
        const QImage picture =
            GetPicClientDS.IsEmpty()
                ? QImage()
                : DecodeJpeg(GetPicClientDS.FieldByName(QStringLiteral("Moment_Image")).AsBytes());
        if (picture.isNull())
            imaMoment->clear();
        else
            imaMoment->setPixmap(QPixmap::fromImage(picture));
    } catch (const std::exception &) {
        imaMoment->clear();
    }
    dbtCase->setText(rowText(sgCase, caseRow));
    memMonet->setPlainText(lan() ? lan()->GetCatalogText(QStringLiteral("MomentMst"), QString::number(caseId),
                                                         QStringLiteral("Moment_Memo"))
                                 : QString());
    showInputs(caseId);
    labClass->setText(rowText(sgClass, classRow));
}

// Hiding a row is more than display, because Calculate reads the hidden state to decide whether
// the input counts. The text typed into a hidden row is not cleared here.
void TFrmMomentCal_Ver2::showInputs(int caseCode)
{
    for (int i = 0; i < MomentInputCount; ++i)
        m_panels[size_t(i)]->setHidden(!MomentCaseUses(caseCode, TMomentInput(i)));
}

void TFrmMomentCal_Ver2::sgClassSelectCell(int row)
{
    if (ClassIds.isEmpty() || row < 0)
        return;
    // Read before loadCases, because refilling the grid can move its current row. The position is
    // kept if the new class has it: row 4 stays row 4 among six cases, but becomes row 0 among
    // three.
    const int caseRow = sgCase->currentRow();
    loadCases(row);
    if (CaseIds.isEmpty())
        return;
    const int shown = caseRow >= 0 && caseRow < CaseIds.size() ? caseRow : 0;
    selectRow(sgCase, shown);
    showCase(shown);
}

void TFrmMomentCal_Ver2::sgCaseSelectCell(int row)
{
    showCase(row);
}

// Collects the inputs, has them checked by MomentInputError and passes them to InertiaOfShape. The
// input members are overwritten even when the check refuses them, while Moment then keeps its
// previous value although 0 is displayed. Moment therefore belongs to the inputs only after a true
// result.
bool TFrmMomentCal_Ver2::Calculate()
{
    const int caseRow = sgCase->currentRow();
    CaseCode = caseRow >= 0 && caseRow < CaseIds.size() ? CaseIds[caseRow] : 0;
    TMomentValues v;
    if (GolbalCtrl) {
        // Tests isHidden() and not isVisible(), because a child widget also counts as invisible
        // while its window is not yet on screen, whereas isHidden() reflects what showInputs set.
        auto input = [this](TMomentInput i) {
            return GolbalCtrl->GetInputValue(!m_panels[i]->isHidden(), m_boxes[i], m_buttons[i]);
        };
        v.LoadMass = GolbalCtrl->GetInputValue(true, cboLoadMass, sbLoadMass);
        // Lengths are divided by 1000 to reach the metres the dialog keeps, so an input value of
        // 2000 becomes 2. The angle alp stays in degrees and is not divided.
        v.L = input(miL) / 1000;
        v.h = input(miH) / 1000;
        v.b = input(miB) / 1000;
        v.d1 = input(miD1) / 1000;
        v.d2 = input(miD2) / 1000;
        v.r = input(miR) / 1000;
        v.alp = input(miAlp);
        v.c = input(miC) / 1000;
        v.D = input(miD) / 1000;
    }
    LoadMass = v.LoadMass;
    L = v.L, h = v.h, b = v.b, d1 = v.d1, d2 = v.d2, r = v.r, alp = v.alp, c = v.c, D = v.D;
    const QString refusal = MomentInputError(CaseCode, v);
    if (!refusal.isEmpty()) {
        showMoment(0);
        ShowMessageKey(refusal, mtInformation, mbOKOnly);
        return false;
    }
    Moment = InertiaOfShape(CaseCode, v);
    showMoment(Moment);
    return true;
}

// The button keeps the unformatted number, while the text depends on the current unit. Without a
// unit manager or a current unit, the plain number is shown.
void TFrmMomentCal_Ver2::showMoment(double value)
{
    sbMomentVal->CurNum = value;
    const TSinglePop *pop = units() ? units()->CurrentUnit(sbMomentVal) : nullptr;
    SetControlText(ediMomentVal, pop ? units()->FormatValue(*pop, value) : FloatToStr(value));
}

void TFrmMomentCal_Ver2::btnMomentCalcClick()
{
    Calculate();
}

// Calculates again, since the inputs may have changed after the last calculation; a refusal keeps
// the dialog open. The rows are remembered here alone, so a cancelled dialog does not alter where
// the next one opens.
void TFrmMomentCal_Ver2::btnOkClick()
{
    if (!Calculate())
        return;
    Accepted = true;
    LastClassRow = sgClass->currentRow();
    LastCaseRow = sgCase->currentRow();
    accept();
}

// Accepted is still false from FormShow. Inputs and values changed since the dialog opened are not
// restored, so the caller should not read them after a cancel.
void TFrmMomentCal_Ver2::btnCancelClick()
{
    reject();
}

// Without free units a click does nothing, which keeps the units bindUnits chose.
void TFrmMomentCal_Ver2::sbLoadMassClick(TSpeedButtonEx *button)
{
    if (GolbalCtrl && GolbalCtrl->UnitFreedom && units())
        units()->NextUnit(button, lan());
}

// Serves the load mass and all dimensions, not just L. The range is checked on leaving the input
// and not on each change, because a half-typed number such as the 1 of 150 could lie outside it.
void TFrmMomentCal_Ver2::cboMomentLExit(QComboBox *box)
{
    if (units())
        units()->CheckInputRange(box, this, lan());
}

// Runs on each text change of any input, so the value is read again while the user is still
// typing.
void TFrmMomentCal_Ver2::cboLoadMassChange(QComboBox *box)
{
    if (units())
        units()->ReadInputValue(box, this);
}

// Watches without consuming: the event goes on to the base class in every case, so the combo box
// still handles its own loss of focus. The cast to QFocusEvent is valid because the type was
// tested first.
bool TFrmMomentCal_Ver2::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut) {
        auto *box = qobject_cast<QComboBox *>(watched);
        const auto reason = static_cast<QFocusEvent *>(event)->reason();
        // Leaving the input, not opening its list or another window.
        if (box && reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason)
            cboMomentLExit(box);
    }
    return TFrmShell::eventFilter(watched, event);
}

/*
 * Edits a list of load parts, each row holding a shape, its dimensions, a sign and the resulting
 * mass and inertia. New or Edit opens the input pages, BtnCaclClick turns the fields into Input
 * and Result, and BtndengluClick writes these into List. Numbers are kept in default units, and
 * the unit buttons change just how they are shown. The enabled states of BtnNew and BtnCacl double
 * as the mode flag that applyModeRule and ApplyEditState read, so the order of those calls
 * matters.
 */
#include "UMoment.h"

#include "UBaseClass.h"
#include "UComponentUnit.h"
#include "UDM.h"
#include "UFrmInfo.h"
#include "UKeyboardNav.h"
#include "UMessageText.h"
#include "UNumberText.h"
#include "UShapePictures.h"
#include "UUnitManage.h"
#include "UXMLLan.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QRadioButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTableView>

namespace {

// One number for LoadSeries and the Bind calls, so that the controls ask for units of the series
// that was loaded.
constexpr int kSeries = 3;

// Parameter ids of the list columns.
int paraOfColumn(const QString &column)
{
    // A column not in this table, such as AB, gives 0, which buildPage takes as a plain number
    // without a unit button. Result_m and Result_I have ids of their own because their buttons
    // stand in the result row and not on a page.
    static const QHash<QString, int> ids = {{"I", 100},  {"d1", 101}, {"d2", 102},    {"a", 103},
                                            {"b", 104},  {"h", 105},  {"m1", 106},    {"m2", 107},
                                            {"p", 108},  {"Ib", 109}, {"Result_m", 3110},
                                            {"Result_I", 3111}};
    return ids.value(column, 0);
}

// The inputs of each page (page k shows shape k - 1), in screen order.
const QStringList &pageSyms(int k)
{
    // The table is indexed unchecked, so k has to be 1 to 9. Each symbol is also the name of the
    // list column that writeRow fills and LoadRowIntoInputs reads, so a new symbol needs a column
    // of the same name.
    static const QStringList syms[9] = {
        {"I", "m1"},
        {"I", "a", "d1", "m1", "p"},
        {"I", "a", "b", "h", "m1", "p"},
        {"I", "a", "b", "h", "m1", "p"},
        {"I", "d1", "h", "m1", "p"},
        {"I", "d1", "m1", "p"},
        {"I", "d1", "h", "m1", "p"},
        {"I", "d1", "a", "d2", "m1", "p"},
        {"I", "d1", "m1", "AB", "d2", "m2", "Ib"},
    };
    return syms[k - 1];
}

// Dimensions that only the computed mass needs, per page 2 to 8.
bool massOnlyDimension(int k, const QString &sym)
{
    // On page 5, for example, the inertia needs d1 and the mass, so h matters just while the mass
    // is computed, and ApplyEditState locks it when m1 is given. Pages 6 and 8 answer false, as
    // their dimensions all stand in the inertia formula too.
    switch (k) {
    case 2: return sym == QLatin1String("d1");
    case 3:
    case 4:
    case 5:
    case 7: return sym == QLatin1String("h");
    default: return false;
    }
}

// Column title parts: the hidden label and the symbol.
struct TColumnTitle { const char *column; int colTitle; const char *symbol; };
const TColumnTitle kTitles[] = {
    {"I", 4, nullptr},   {"d1", 5, "d1"}, {"d2", 5, "d2"}, {"a", 6, "a"},    {"b", 6, "b"},
    {"h", 7, "h"},       {"m1", 8, "m1"}, {"m2", 8, "m2"}, {"p", 10, nullptr}, {"Ib", 12, "Ib"},
    {"Result_m", 13, "m"}, {"Result_I", 14, "I"},
};

// Builds the names of the list columns that hold a page's radio choice: page 2 gives
// Rb_2_m1_Checked and Rb_2_Cz_Checked. BtndengluClick writes these columns and LoadRowIntoInputs
// reads them back, so both take the names from here.
QString pageFlag(int k, bool second)
{
    if (k == 9)
        return second ? QStringLiteral("Rb_9_Ib_Checked") : QStringLiteral("Rb_9_m2_Checked");
    return QStringLiteral("Rb_%1_%2_Checked").arg(k).arg(second ? QStringLiteral("Cz") : QStringLiteral("m1"));
}

QString msg(const char *key) { return MessageText(QLatin1String(key)); }

} // namespace

// ---------------------------------------------------------------------------
// Grid model
// ---------------------------------------------------------------------------

const QStringList TMomentModel::GridColumns = {"Check", "NO", "bName", "JiaJian", "XingZhuang", "I", "d1",
                                               "d2", "a", "b", "h", "m1", "m2", "CaiZhi", "p", "AB", "Ib",
                                               "Result_m", "Result_I"};

// The list is held by a bare pointer and has to outlive the model. Titles start empty, one for
// each grid column.
TMomentModel::TMomentModel(TMomentList *list, QObject *parent)
    : QAbstractTableModel(parent), m_list(list), m_titles(GridColumns.size())
{
}

int TMomentModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_list->RowCount();
}

int TMomentModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(GridColumns.size());
}

QVariant TMomentModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const QString column = GridColumns[index.column()];
    const QVariant v = m_list->Value(index.row(), column);
    // The tick column has no text. It answers the check state role alone, and nothing while
    // ReadOnly is set, so no box is drawn then.
    if (column == QLatin1String("Check")) {
        if (role == Qt::CheckStateRole && !ReadOnly)
            return v.toBool() ? Qt::Checked : Qt::Unchecked;
        return QVariant();
    }
    if (role == Qt::TextAlignmentRole && TMomentList::KindOf(column) == TMomentList::ckFloat)
        return int(Qt::AlignRight | Qt::AlignVCenter);
    if (role != Qt::DisplayRole)
        return QVariant();
    // An unset cell shows as empty text and not as 0, so an input that the shape did not use can
    // be told from one that was zero.
    if (v.isNull() || !v.isValid())
        return QString();
    if (TMomentList::KindOf(column) == TMomentList::ckFloat)
        return FormatNumber ? FormatNumber(column, v.toDouble()) : FloatToStr(v.toDouble());
    return v.toString();
}

// The tick is the one thing the grid itself can change; for other columns and roles the answer is
// false. CheckChanged is sent after the list holds the new value, because the form's handler
// counts the ticked rows at once.
bool TMomentModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole || ReadOnly ||
        GridColumns[index.column()] != QLatin1String("Check"))
        return false;
    const bool ticked = value.toInt() == Qt::Checked;
    m_list->SetValue(index.row(), QStringLiteral("Check"), ticked);
    emit dataChanged(index, index, {Qt::CheckStateRole});
    emit CheckChanged(index.row(), ticked);
    return true;
}

Qt::ItemFlags TMomentModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (!ReadOnly && index.isValid() && GridColumns[index.column()] == QLatin1String("Check"))
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant TMomentModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section < 0 || section >= m_titles.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    // A "|" in a title starts a new title line.
    return QString(m_titles[section]).replace(QChar('|'), QChar('\n'));
}

bool TMomentModel::setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role)
{
    if (orientation != Qt::Horizontal || role != Qt::EditRole || section < 0 || section >= m_titles.size())
        return false;
    m_titles[section] = value.toString();
    emit headerDataChanged(orientation, section, section);
    return true;
}

// The form changes the list without the model knowing, so this has to follow such a change. A
// reset makes the view forget its selection and current cell, after which CurrentRow falls back to
// the first row.
void TMomentModel::Refresh()
{
    beginResetModel();
    endResetModel();
}

// ---------------------------------------------------------------------------
// The form
// ---------------------------------------------------------------------------

TFrmMoment::TParamInput *TFrmMoment::TPage::Find(const QString &sym)
{
    // Answers null when the page has no such input, which BtnCaclClick uses to read a missing
    // dimension as 0. The pointer leads into Inputs and holds as long as that list is not changed.
    for (TParamInput &in : Inputs)
        if (in.Sym == sym)
            return &in;
    return nullptr;
}

TSkinButton *TFrmMoment::commandButton(const char *name, QWidget *parent)
{
    auto *b = new TSkinButton(parent);
    b->setObjectName(QLatin1String(name));
    b->SetSkinButtonStyle(sbsBtn);
    b->setFixedSize(112, 28);
    return b;
}

// Works in stages that each need the one before: build the widgets, apply the language texts, copy
// captions from them, bind the units, then make the titles. The settings are kept as a bare
// pointer and must outlive the form. At the end input is locked and the list can be used.
TFrmMoment::TFrmMoment(TBaseClass *settings, QWidget *parent) : TFrmShell(parent), m_settings(settings)
{
    setObjectName(QStringLiteral("FrmMoment"));
    setModal(true);
    // The centre title picture does not drag this window.
    imaTopCMouseDown(imaTopC, false);

    auto *root = new QVBoxLayout(panClient);
    root->setContentsMargins(6, 6, 6, 4);
    root->setSpacing(5);
    auto *top = new QHBoxLayout;
    root->addLayout(top);
    buildPicturePanel(panClient);
    buildInputPanel(panClient);
    top->addWidget(PlImg);
    top->addWidget(Plinput, 1);

    auto *buttons = new QHBoxLayout;
    Btndenglu = commandButton("Btndenglu", panClient);
    btnLoginCancel = commandButton("btnLoginCancel", panClient);
    BtnCopy = commandButton("BtnCopy", panClient);
    Btndel = commandButton("Btndel", panClient);
    BtnEdit = commandButton("BtnEdit", panClient);
    BtnNew = commandButton("BtnNew", panClient);
    for (TSkinButton *b : {Btndenglu, btnLoginCancel})
        buttons->addWidget(b);
    buttons->addStretch(1);
    for (TSkinButton *b : {BtnCopy, Btndel, BtnEdit, BtnNew})
        buttons->addWidget(b);
    root->addLayout(buttons);

    DBGridEh1 = new QTableView(panClient);
    DBGridEh1->setObjectName(QStringLiteral("DBGridEh1"));
    Model = new TMomentModel(&List, this);
    // The model formats through the form, because the unit now shown is known to the form's
    // buttons and not to the list.
    Model->FormatNumber = [this](const QString &column, double v) { return formatColumn(column, v); };
    DBGridEh1->setModel(Model);
    DBGridEh1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGridEh1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGridEh1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    DBGridEh1->verticalHeader()->hide();
    DBGridEh1->verticalHeader()->setDefaultSectionSize(20);
    DBGridEh1->horizontalHeader()->setMinimumHeight(54);
    DBGridEh1->horizontalHeader()->setDefaultSectionSize(64);
    DBGridEh1->installEventFilter(this);
    root->addWidget(DBGridEh1, 1);

    auto *totals = new QHBoxLayout;
    ChbSelAll = new QCheckBox(panClient);
    ChbSelAll->setObjectName(QStringLiteral("ChbSelAll"));
    LabHeji = new QLabel(panClient);
    LabHeji->setObjectName(QStringLiteral("LabHeji"));
    EdtHeji_m = new QLineEdit(panClient);
    EdtHeji_m->setObjectName(QStringLiteral("EdtHeji_m"));
    EdtHeji_I = new QLineEdit(panClient);
    EdtHeji_I->setObjectName(QStringLiteral("EdtHeji_I"));
    for (QLineEdit *e : {EdtHeji_m, EdtHeji_I}) {
        e->setReadOnly(true);
        e->setFixedWidth(170);
        e->setAlignment(Qt::AlignRight);
    }
    totals->addWidget(ChbSelAll);
    totals->addStretch(1);
    totals->addWidget(LabHeji);
    totals->addWidget(EdtHeji_m);
    totals->addWidget(EdtHeji_I);
    root->addLayout(totals);

    auto *bottom = new QHBoxLayout;
    BtnOk = commandButton("BtnOk", panClient);
    BtnCancel = commandButton("BtnCancel", panClient);
    bottom->addStretch(1);
    bottom->addWidget(BtnOk);
    bottom->addWidget(BtnCancel);
    root->addLayout(bottom);

    // Hidden labels whose captions the language file sets.
    for (int i = 1; i <= 14; ++i) {
        ColTitle[i] = new QLabel(panClient);
        ColTitle[i]->setObjectName(QStringLiteral("ColTitle%1").arg(i));
        ColTitle[i]->hide();
    }
    Label11 = new QLabel(panClient);
    Label11->setObjectName(QStringLiteral("Label11"));
    Label11->hide();
    Label12 = new QLabel(panClient);
    Label12->setObjectName(QStringLiteral("Label12"));
    Label12->hide();

    connect(BtnNew, &TSkinButton::clicked, this, &TFrmMoment::BtnNewClick);
    connect(BtnEdit, &TSkinButton::clicked, this, &TFrmMoment::BtnEditClick);
    connect(Btndenglu, &TSkinButton::clicked, this, &TFrmMoment::BtndengluClick);
    connect(btnLoginCancel, &TSkinButton::clicked, this, &TFrmMoment::btnLoginCancelClick);
    connect(BtnCopy, &TSkinButton::clicked, this, &TFrmMoment::BtnCopyClick);
    connect(Btndel, &TSkinButton::clicked, this, &TFrmMoment::BtndelClick);
    connect(ChbSelAll, &QCheckBox::clicked, this, &TFrmMoment::ChbSelAllClick);
    connect(BtnOk, &TSkinButton::clicked, this, &TFrmMoment::BtnOkClick);
    connect(BtnCancel, &TSkinButton::clicked, this, &TFrmMoment::BtnCancelClick);
    // This signal comes from a tick in the grid. Code that writes the Check column straight into
    // the list sends none and has to call UpdateListButtons itself.
    connect(Model, &TMomentModel::CheckChanged, this, [this] { UpdateListButtons(); });

    // Texts of the language file, then what the form derives from them.
    if (m_settings->XMLLan)
        m_settings->XMLLan->ApplyFormTexts(this, nullptr, HintHandler());
    // Needs the language texts, since it copies the caption that they gave to the form's own
    // Cancel button.
    btnLoginCancel->SetCaption(BtnCancel->Caption());
    for (const TPage &pg : Pages)
        pg.NameLabel->setText(Label12->text());
    // The material names of page 2 are copied to the pages after it, once the language texts are
    // in. Their order has to match MaterialDensity: item 0 has no density of its own, items 1 to 5
    // do. Signals are blocked, as each change would otherwise run Cb_2_CzChange on a form that is
    // not finished.
    for (int k = 3; k <= 8; ++k) {
        const QSignalBlocker block(Pages[k - 1].Material);
        Pages[k - 1].Material->clear();
        for (int i = 0; i < Pages[1].Material->count(); ++i)
            Pages[k - 1].Material->addItem(Pages[1].Material->itemText(i));
    }
    for (int k = 2; k <= 8; ++k) {
        const QSignalBlocker block(Pages[k - 1].Material);
        Pages[k - 1].Material->setCurrentIndex(0);
    }
    if (m_settings->UnitManage)
        m_settings->UnitManage->LoadSeries(kSeries);
    // Units come before titles, because setColumnTitle puts the text of the unit buttons into the
    // header.
    SetupUnitControls();
    SetupShapesAndColumns();

    resize(1024, 738);
    SetGridReadOnly();
    NbMain->setCurrentIndex(0);
    Editing = false;
    Plinput->setEnabled(false);
    Btndenglu->setEnabled(false);
    btnLoginCancel->setEnabled(false);
    PlImg->setEnabled(false);
    // ApplyEditState below reads this button to learn that input is locked, so it has to be
    // disabled first.
    BtnCacl->setEnabled(false);
    setHighlight(0);
    Highlight->hide();
    UpdateInputEnables();
    ApplyEditState();
    UpdateListButtons();
}

TFrmMoment::~TFrmMoment()
{
    // The grid and its model read the list, which goes before the widgets.
    delete DBGridEh1;
    delete Model;
}

void TFrmMoment::buildPicturePanel(QWidget *parent)
{
    PlImg = new QFrame(parent);
    PlImg->setObjectName(QStringLiteral("PlImg"));
    PlImg->setFrameShape(QFrame::StyledPanel);
    auto *grid = new QGridLayout(PlImg);
    grid->setSpacing(4);
    for (int k = 0; k < 9; ++k) {
        Img[k] = new QLabel(PlImg);
        Img[k]->setObjectName(QStringLiteral("Img%1").arg(k));
        Img[k]->setPixmap(ShapePicture(k));
        Img[k]->setFixedSize(ShapePicture(k).size());
        Img[k]->setStyleSheet(QStringLiteral("background: white;"));
        SetTag(Img[k], k);
        Img[k]->installEventFilter(this);
        MakePictureChoosable(Img[k], [this, k] { Img1Click(k); });
        LabImg[k] = new QLabel(PlImg);
        LabImg[k]->setObjectName(QStringLiteral("LabImg%1").arg(k));
        LabImg[k]->setAlignment(Qt::AlignCenter);
        LabImg[k]->setWordWrap(true);
        LabImg[k]->setFixedWidth(Img[k]->width());
        // Each picture takes two grid rows, one for itself and one for its caption. Picture 5 goes
        // to row 5 / 3 * 2 = 2 and column 5 % 3 = 2, with its caption in row 3.
        grid->addWidget(Img[k], (k / 3) * 2, k % 3, Qt::AlignCenter);
        grid->addWidget(LabImg[k], (k / 3) * 2 + 1, k % 3, Qt::AlignTop | Qt::AlignHCenter);
    }
    Highlight = new QFrame(PlImg);
    Highlight->setObjectName(QStringLiteral("Highlight"));
    Highlight->setStyleSheet(QStringLiteral("border: 4px solid red; background: transparent;"));
    // The frame lies over the chosen picture and would otherwise take the mouse clicks meant for
    // it.
    Highlight->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void TFrmMoment::buildInputPanel(QWidget *parent)
{
    Plinput = new QFrame(parent);
    Plinput->setObjectName(QStringLiteral("Plinput"));
    Plinput->setFrameShape(QFrame::StyledPanel);
    auto *v = new QVBoxLayout(Plinput);
    auto *signRow = new QHBoxLayout;
    Rb_Jia = new QRadioButton(Plinput);
    Rb_Jia->setObjectName(QStringLiteral("Rb_Jia"));
    Rb_Jia->setChecked(true);
    Rb_Jian = new QRadioButton(Plinput);
    Rb_Jian->setObjectName(QStringLiteral("Rb_Jian"));
    // Radio buttons of one choice share a group: Qt would otherwise take
    // every radio button under the panel, the pages' too, as one choice.
    auto *sign = new QButtonGroup(Plinput);
    sign->addButton(Rb_Jia);
    sign->addButton(Rb_Jian);
    CbXingZhuang = new QComboBox(Plinput);
    CbXingZhuang->setObjectName(QStringLiteral("CbXingZhuang"));
    CbXingZhuang->setMinimumWidth(220);
    signRow->addWidget(Rb_Jia);
    signRow->addWidget(Rb_Jian);
    signRow->addStretch(1);
    signRow->addWidget(CbXingZhuang);
    v->addLayout(signRow);
    NbMain = new QStackedWidget(Plinput);
    NbMain->setObjectName(QStringLiteral("NbMain"));
    // Built in ascending order, because page k has to get the stack index k - 1, which is its
    // shape number.
    for (int k = 1; k <= 9; ++k)
        buildPage(k);
    v->addWidget(NbMain, 1);

    auto *res = new QGridLayout;
    BtnCacl = commandButton("BtnCacl", Plinput);
    LabM = new QLabel(Plinput);
    LabM->setObjectName(QStringLiteral("LabM"));
    LabI = new QLabel(Plinput);
    LabI->setObjectName(QStringLiteral("LabI"));
    Edt_m = new QLineEdit(Plinput);
    Edt_m->setObjectName(QStringLiteral("Edt_m"));
    Edt_I = new QLineEdit(Plinput);
    Edt_I->setObjectName(QStringLiteral("Edt_I"));
    BtnMM_in = new TSpeedButtonEx(Plinput);
    BtnMM_in->setObjectName(QStringLiteral("BtnMM_in"));
    BtnMU_in = new TSpeedButtonEx(Plinput);
    BtnMU_in->setObjectName(QStringLiteral("BtnMU_in"));
    for (QLineEdit *e : {Edt_m, Edt_I}) {
        e->setReadOnly(true);
        e->setAlignment(Qt::AlignRight);
    }
    // These two buttons belong to no page's Inputs, so they are wired here and not in buildPage;
    // they share the handler of the input units.
    for (TSpeedButtonEx *b : {BtnMM_in, BtnMU_in}) {
        b->setFixedWidth(64);
        connect(b, &QToolButton::clicked, this, [this, b] { Btn_1_IClick(b); });
    }
    res->addWidget(BtnCacl, 0, 0, 2, 1);
    res->addWidget(LabM, 0, 1);
    res->addWidget(Edt_m, 0, 2);
    res->addWidget(BtnMM_in, 0, 3);
    res->addWidget(LabI, 1, 1);
    res->addWidget(Edt_I, 1, 2);
    res->addWidget(BtnMU_in, 1, 3);
    res->setColumnStretch(2, 1);
    v->addLayout(res);

    // Sent for changes made by code as well. BtnNewClick and LoadRowIntoInputs therefore block the
    // combo and call the handler themselves at the moment that suits them.
    connect(CbXingZhuang, &QComboBox::currentIndexChanged, this, [this] { CbXingZhuangChange(); });
    // Unlike toggled, clicked is not sent by setChecked, so restoring a stored row does not run
    // the handler.
    connect(Rb_Jia, &QRadioButton::clicked, this, &TFrmMoment::Rb_JiaClick);
    connect(Rb_Jian, &QRadioButton::clicked, this, &TFrmMoment::Rb_JiaClick);
    connect(BtnCacl, &TSkinButton::clicked, this, &TFrmMoment::BtnCaclClick);
}

// The first radio button of a page means that the mass is given, the second that it follows from
// density and dimensions. On page 9 they choose between m2 with d2 and a given Ib. Page 1 has no
// such choice, and pages 1 and 9 have no material, so code that walks through the pages has to
// test these pointers.
void TFrmMoment::buildPage(int k)
{
    TPage &pg = Pages[k - 1];
    pg.Page = new QWidget(NbMain);
    pg.Page->setObjectName(QStringLiteral("TabSheet%1").arg(k));
    auto *grid = new QGridLayout(pg.Page);
    grid->setColumnStretch(1, 1);
    grid->setColumnMinimumWidth(0, 170);
    int row = 0;
    pg.NameLabel = new QLabel(pg.Page);
    pg.NameLabel->setObjectName(QStringLiteral("Label%1").arg(k + 1));
    pg.Name = new QLineEdit(pg.Page);
    pg.Name->setObjectName(QStringLiteral("cb_%1_Name").arg(k));
    grid->addWidget(pg.NameLabel, row, 0);
    grid->addWidget(pg.Name, row, 1, 1, 2);
    ++row;
    if (k >= 2) {
        auto *radios = new QHBoxLayout;
        pg.RbM1 = new QRadioButton(pg.Page);
        pg.RbCz = new QRadioButton(pg.Page);
        if (k == 9) {
            pg.RbM1->setObjectName(QStringLiteral("Rb_9_m2"));
            pg.RbCz->setObjectName(QStringLiteral("Rb_9_Ib"));
        } else {
            pg.RbM1->setObjectName(QStringLiteral("Rb_%1_m1").arg(k));
            pg.RbCz->setObjectName(QStringLiteral("Rb_%1_Cz").arg(k));
            pg.Material = new QComboBox(pg.Page);
            pg.Material->setObjectName(QStringLiteral("Cb_%1_Cz").arg(k));
            connect(pg.Material, &QComboBox::currentIndexChanged, this, [this] { Cb_2_CzChange(); });
        }
        auto *choice = new QButtonGroup(pg.Page);
        choice->addButton(pg.RbM1);
        choice->addButton(pg.RbCz);
        pg.RbM1->setChecked(true);
        radios->addWidget(pg.RbM1);
        radios->addWidget(pg.RbCz);
        radios->addStretch(1);
        if (pg.Material)
            radios->addWidget(pg.Material);
        grid->addLayout(radios, row++, 0, 1, 3);
        connect(pg.RbM1, &QRadioButton::clicked, this, &TFrmMoment::Rb_JiaClick);
        connect(pg.RbCz, &QRadioButton::clicked, this, &TFrmMoment::Rb_JiaClick);
    }
    for (const QString &sym : pageSyms(k)) {
        TParamInput in;
        in.Sym = sym;
        in.ParaId = paraOfColumn(sym);
        in.Label = new QLabel(pg.Page);
        in.Label->setObjectName(sym == QLatin1String("Ib") ? QStringLiteral("Lbl_9_lb")
                                                           : QStringLiteral("Lbl_%1_%2").arg(k).arg(sym));
        in.Input = new QComboBox(pg.Page);
        in.Input->setObjectName(QStringLiteral("Cb_%1_%2").arg(k).arg(sym));
        in.Input->setEditable(true);
        // Enter would otherwise add the typed text to the items, and SetupUnitControls picks its
        // starting item by position.
        in.Input->setInsertPolicy(QComboBox::NoInsert);
        // In an editable combo box the inner line edit holds the focus, so the filter that sees
        // the user leave the field has to sit there.
        in.Input->lineEdit()->installEventFilter(this);
        grid->addWidget(in.Label, row, 0);
        grid->addWidget(in.Input, row, 1);
        // The ratio AB has id 0 and so gets no unit button. It starts with the text 50, while
        // SetupUnitControls fills the inputs that have a unit.
        if (in.ParaId) {
            in.Button = new TSpeedButtonEx(pg.Page);
            in.Button->setObjectName(QStringLiteral("Btn_%1_%2").arg(k).arg(sym));
            in.Button->setFixedWidth(64);
            grid->addWidget(in.Button, row, 2);
        } else {
            in.Input->setEditText(QStringLiteral("50"));
        }
        ++row;
        pg.Inputs.append(in);
    }
    grid->setRowStretch(row, 1);
    NbMain->addWidget(pg.Page);
    // Connect after the vector is final: the handlers keep pointers into it.
    for (TParamInput &in : pg.Inputs) {
        TParamInput *p = &in;
        connect(in.Input, &QComboBox::editTextChanged, this, [this, p] { Cb_1_IChange(p); });
        if (in.Button)
            connect(in.Button, &QToolButton::clicked, this, [this, p] { Btn_1_IClick(p->Button); });
    }
}

void TFrmMoment::SetupShapesAndColumns()
{
    {
        // Items are added in the order of LabImg, so combo index, picture number and shape number
        // are one and the same. The blocker keeps the filling from running CbXingZhuangChange.
        const QSignalBlocker block(CbXingZhuang);
        CbXingZhuang->clear();
        for (QLabel *l : LabImg)
            CbXingZhuang->addItem(l->text());
        CbXingZhuang->setCurrentIndex(0);
    }
    const QStringList &cols = TMomentModel::GridColumns;
    auto set = [&](const char *column, const QString &title) {
        Model->setHeaderData(int(cols.indexOf(QLatin1String(column))), Qt::Horizontal, title, Qt::EditRole);
    };
    set("Check", QString());
    set("NO", ColTitle[1]->text());
    set("bName", Label12->text());
    set("JiaJian", ColTitle[2]->text());
    set("XingZhuang", ColTitle[3]->text());
    set("CaiZhi", ColTitle[9]->text());
    set("AB", ColTitle[11]->text());
    for (const TColumnTitle &t : kTitles)
        setColumnTitle(QLatin1String(t.column));
    // Titles of three lines and long words in some languages: columns fit them.
    DBGridEh1->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
}

// Title, symbol and the unit now shown for that parameter.
void TFrmMoment::setColumnTitle(const QString &column)
{
    for (const TColumnTitle &t : kTitles) {
        if (column != QLatin1String(t.column))
            continue;
        QString symbol = t.symbol ? QLatin1String(t.symbol) : QString();
        if (column == QLatin1String("I") && m_settings->XMLLan)
            symbol = m_settings->XMLLan->GetFormText(QStringLiteral("FrmMoment"), QStringLiteral("m.char"));
        if (column == QLatin1String("p"))
            symbol = Label11->text();
        const TSpeedButtonEx *b = buttonOfPara(paraOfColumn(column));
        const QString unit = b ? b->text() : QString();
        // The bars become line breaks in headerData. A parameter without a button gets an empty
        // unit line.
        Model->setHeaderData(int(TMomentModel::GridColumns.indexOf(column)), Qt::Horizontal,
                             ColTitle[t.colTitle]->text() + QChar('|') + symbol + QChar('|') + unit,
                             Qt::EditRole);
    }
}

// The first button with the id will do, whatever its page, because Btn_1_IClick shows the same
// unit on all buttons of a parameter. Null comes back for id 0 and for an id that no button has.
TSpeedButtonEx *TFrmMoment::buttonOfPara(int paraId) const
{
    if (paraId == 3110)
        return BtnMM_in;
    if (paraId == 3111)
        return BtnMU_in;
    for (const TPage &pg : Pages)
        for (const TParamInput &in : pg.Inputs)
            if (in.ParaId == paraId && in.Button)
                return in.Button;
    return nullptr;
}

// Turns a stored value from the default unit into the one now shown and rounds it to that unit's
// number of decimals. Where no unit is shown the number is written as it is.
QString TFrmMoment::formatColumn(const QString &column, double value) const
{
    const TSpeedButtonEx *b = buttonOfPara(paraOfColumn(column));
    const TSinglePop *u = TUnitManage::ShownUnit(b);
    if (!u)
        return FloatToStr(value);
    const double shown = TUnitManage::FromDefault(b->Para, b->ItemIndex, b->DefaultItemIndex, value);
    return FloatToStrF(shown, ffFixed, 15, u->Avail_DecPoint);
}

// Replaces the list by the rows of the table Moment. Reset takes over the table's columns even
// when the table has no rows. Without a data module, or when the query fails, the list keeps what
// it had. Null cells are not written.
void TFrmMoment::OpenList(const TDM *dm)
{
    QList<QSqlRecord> rows;
    QStringList columns;
    if (dm && dm->GetQueryRows(QStringLiteral("SELECT * FROM Moment"), rows, &columns)) {
        List.Reset(columns);
        for (const QSqlRecord &r : rows) {
            const int n = List.AppendRow();
            for (int i = 0; i < r.count(); ++i)
                if (!r.isNull(i))
                    List.SetValue(n, r.fieldName(i), r.value(i));
        }
    }
    Model->Refresh();
    SetGridReadOnly();
}

void TFrmMoment::showEvent(QShowEvent *event)
{
    TFrmShell::showEvent(event);
    // A spontaneous show comes from the window system, for example when a minimised window
    // returns. The set-up below resets the inputs and would then wipe out what the user has typed.
    if (event->spontaneous())
        return;
    SetupUnitControls();
    ApplyEditState();
    UpdateListButtons();
    for (const TPage &pg : Pages)
        pg.NameLabel->setText(Label12->text());
    if (const QScreen *s = screen())
        setMaximumSize(s->availableGeometry().size());
    // Qt places a dialog over a visible parent by itself, so the form is centred on the screen
    // just when there is no such parent.
    if (parentWidget() == nullptr || !parentWidget()->isVisible()) {
        if (const QScreen *s = screen())
            move(s->availableGeometry().center() - rect().center());
    }
}

bool TFrmMoment::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == DBGridEh1 && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Up and Down are swallowed here, so these keys do not move the grid's current row.
        if (key == Qt::Key_Up || key == Qt::Key_Down)
            return true;
    }
    if (event->type() == QEvent::MouseButtonPress)
        for (int k = 0; k < 9; ++k)
            if (watched == Img[k]) {
                Img1Click(k);
                return true;
            }
    // The checks open message boxes and set the focus, which makes a field lose it again. While
    // m_checking is on, such a loss does not start another check.
    if (event->type() == QEvent::FocusOut && !m_checking)
        for (TPage &pg : Pages)
            for (TParamInput &in : pg.Inputs)
                if (watched == in.Input->lineEdit()) {
                    if (in.ParaId)
                        Cb_1_IExit(&in);
                    else
                        Cb_9_ABExit();
                    return TFrmShell::eventFilter(watched, event);
                }
    return TFrmShell::eventFilter(watched, event);
}

// ---------------------------------------------------------------------------
// Units and inputs
// ---------------------------------------------------------------------------

void TFrmMoment::SetupUnitControls()
{
    // Binds the units and puts each input with a unit back to an item of its list, so typed values
    // are lost. It belongs to building and showing the form, not to the middle of an entry.
    // Without unit tables nothing is bound or changed.
    TUnitManage *um = m_settings->UnitManage.get();
    if (!um)
        return;
    const TXMLLan *lan = m_settings->XMLLan.get();
    for (TPage &pg : Pages)
        for (TParamInput &in : pg.Inputs) {
            if (!in.Button)
                continue;
            um->BindInputButton(kSeries, in.ParaId, in.Button, in.Input, lan);
            // The position of the starting item for each parameter. A list that is too short gives
            // its last item: 4 with three items becomes 2. An empty list gives -1, and the input
            // is left alone.
            int pick = 0;
            switch (in.ParaId) {
            case 101: pick = 4; break;
            case 102: pick = 1; break;
            case 103: pick = 1; break;
            case 104: pick = 2; break;
            case 105: pick = 4; break;
            case 106: pick = in.Input->count() - 1; break;
            case 107: pick = 3; break;
            case 109: pick = 4; break;
            default: pick = 0; break;
            }
            pick = std::min(pick, in.Input->count() - 1);
            if (pick >= 0) {
                // With the signals blocked, Cb_1_IChange does not take the starting value for
                // something typed. The call to ReadInputValue then does the part of that handler
                // that is still needed.
                const QSignalBlocker block(in.Input);
                in.Input->setCurrentIndex(pick);
                in.Input->setEditText(in.Input->itemText(pick));
                um->ReadInputValue(in.Button, false);
            }
        }
    um->BindOutputButton(kSeries, 3110, lan, BtnMM_in, Edt_m);
    um->BindOutputButton(kSeries, 3111, lan, BtnMU_in, Edt_I);
    Edt_m->clear();
    Edt_I->clear();
    if (Model) {
        for (const TColumnTitle &t : kTitles)
            setColumnTitle(QLatin1String(t.column));
        Model->Refresh();
        // Empty totals mean that UpdateTotals has not run yet. They are left empty, since
        // BtnOkClick reads the empty mass total as a reason not to close.
        if (!EdtHeji_m->text().isEmpty())
            UpdateTotals();
    }
}

// Moves the clicked button on to its next unit and gives the buttons of the same parameter on the
// other pages the same unit index. This keeps a parameter in one unit throughout the form, which
// the column titles rely on.
void TFrmMoment::Btn_1_IClick(TSpeedButtonEx *button)
{
    TUnitManage *um = m_settings->UnitManage.get();
    if (!um || !button || !button->Para)
        return;
    um->NextUnit(button, m_settings->XMLLan.get());
    const int paraId = button->Para->ParaId;
    for (TPage &pg : Pages)
        for (TParamInput &in : pg.Inputs)
            if (in.Button && in.Button != button && in.Button->Para && in.Button->Para->ParaId == paraId)
                um->ShowUnit(in.Button, button->ItemIndex, m_settings->XMLLan.get());
    // The list keeps default units; only the titles and the shown texts change.
    for (const TColumnTitle &t : kTitles)
        if (paraOfColumn(QLatin1String(t.column)) == paraId)
            setColumnTitle(QLatin1String(t.column));
    Model->Refresh();
    // The totals have no unit buttons of their own and follow those of the two results.
    if (paraId == 3110 || paraId == 3111)
        UpdateTotals();
}

// Runs with each change of the text. It notes the input in m_typed, so that BtnCaclClick can check
// a field the user has not left yet, and passes the text to the unit object. Empty text is not
// passed on, so the number read before stays in force while a field is being retyped.
void TFrmMoment::Cb_1_IChange(TParamInput *in)
{
    m_typed = in;
    if (in->Button && !in->Input->currentText().trimmed().isEmpty() && m_settings->UnitManage)
        m_settings->UnitManage->ReadInputValue(in->Button, false);
}

// True means that the value may be used. A locked input, or a form without unit tables, passes
// unchecked. After a failed check m_typed stays set, so BtnCaclClick will check the same field
// once more.
bool TFrmMoment::Cb_1_IExit(TParamInput *in)
{
    if (!m_settings->UnitManage || !in->Input->isEnabled())
        return true;
    m_checking = true;
    const bool ok = m_settings->UnitManage->CheckInputRange(in->Label->text(), in->Button, m_settings->XMLLan.get());
    m_checking = false;
    if (ok && m_typed == in)
        m_typed = nullptr;
    return ok;
}

// The ratio has no unit and is checked here: it must be a number from 0.001 to 10000, both ends
// allowed. So 0.0005 brings the range message and a text that is no number the conversion message.
// Either way the focus returns to the field and the answer is false.
bool TFrmMoment::Cb_9_ABExit()
{
    TParamInput *in = Pages[8].Find(QStringLiteral("AB"));
    if (!in->Input->isEnabled())
        return true;
    const QString text = in->Input->currentText().trimmed();
    double v = 0;
    m_checking = true;
    bool ok = true;
    if (!TryStrToFloatTyped(text, v)) {
        LocalizedMessageDlg(text + msg("MSGConvertError"), msg("MSG001"), mtWarning, mbOKOnly,
                            m_settings->ButtonCaptions);
        ok = false;
    } else if (v < 0.001 || v > 10000) {
        TUnitManage::ShowRangeMessage(in->Label->text(), QString(), m_settings->XMLLan.get(), 4,
                                      QStringLiteral("0.001"), QStringLiteral("10000"));
        ok = false;
    }
    if (!ok)
        in->Input->setFocus(Qt::OtherFocusReason);
    else if (m_typed == in)
        m_typed = nullptr;
    // Switched off after setFocus and not before, because that call takes the focus from another
    // field and would start its check.
    m_checking = false;
    return ok;
}

double TFrmMoment::materialDensity(const TPage &page) const
{
    return page.Material ? MaterialDensity(page.Material->currentIndex()) : 0;
}

void TFrmMoment::setEnabled(TParamInput *in, bool on)
{
    if (!in)
        return;
    in->Input->setEnabled(on);
    if (in->Button)
        in->Button->setEnabled(on);
}

// Makes the last calculation void: the results are cleared and Btndenglu is locked until
// BtnCaclClick runs again. Which fields are open is decided in ApplyEditState. For a listed
// material the density is also written into p, 7.85 for index 3 for example, while index 0 leaves
// the user's own p in place.
void TFrmMoment::UpdateInputEnables()
{
    Edt_m->clear();
    Edt_I->clear();
    Btndenglu->setEnabled(false);
    for (int k = 2; k <= 8; ++k) {
        TPage &pg = Pages[k - 1];
        const int material = pg.Material->currentIndex();
        if (material > 0 && pg.Find(QStringLiteral("p"))->Button) {
            TSpeedButtonEx *b = pg.Find(QStringLiteral("p"))->Button;
            if (m_settings->UnitManage)
                m_settings->UnitManage->ShowOutputValue(b, MaterialDensity(material));
            else
                SetControlText(pg.Find(QStringLiteral("p"))->Input, FloatToStr(MaterialDensity(material)));
        }
    }
}

// Derives the enabled state of the inputs from the mode, read from BtnCacl, the page in view and
// the radio choice. More than looks depends on it: writeRow skips disabled inputs and the exit
// checks let them pass. It therefore has to run after a change to one of the three.
void TFrmMoment::ApplyEditState()
{
    const bool input = BtnCacl->isEnabled();
    Rb_Jia->setEnabled(input);
    Rb_Jian->setEnabled(input);
    CbXingZhuang->setEnabled(input);
    for (int k = 1; k <= 9; ++k) {
        TPage &pg = Pages[k - 1];
        const bool current = NbMain->currentIndex() == k - 1;
        const bool on = input && current;
        const bool m1Choice = pg.RbM1 ? pg.RbM1->isChecked() : true;
        for (TParamInput &in : pg.Inputs) {
            bool en = on;
            if (on && k >= 2 && k <= 8) {
                // Given mass and density exclude each other. With the mass given p is locked; with
                // the mass computed m1 is locked, and p is open just for material 0, because a
                // listed material sets it.
                if (in.Sym == QLatin1String("m1"))
                    en = m1Choice;
                else if (in.Sym == QLatin1String("p"))
                    en = !m1Choice && pg.Material->currentIndex() == 0;
                else if (massOnlyDimension(k, in.Sym))
                    en = !m1Choice;
            } else if (on && k == 9) {
                if (in.Sym == QLatin1String("I"))
                    en = false;   // the gear pair ignores the distance
                else if (in.Sym == QLatin1String("m2") || in.Sym == QLatin1String("d2"))
                    en = m1Choice;
                else if (in.Sym == QLatin1String("Ib"))
                    en = !m1Choice;
            }
            setEnabled(&in, en);
        }
        if (pg.RbM1) {
            pg.RbM1->setEnabled(on);
            pg.RbCz->setEnabled(on);
        }
        if (pg.Material)
            pg.Material->setEnabled(on && !m1Choice);
        // The name label is not disabled itself. A darker button colour gives it the grey look on
        // pages that are closed to input.
        QPalette pal = pg.NameLabel->palette();
        pal.setColor(QPalette::WindowText, on ? QColor(Qt::black) : palette().color(QPalette::Button).darker(130));
        pg.NameLabel->setPalette(pal);
    }
}

void TFrmMoment::setHighlight(int shape)
{
    // An empty combo reports -1; the frame then stays where it was.
    if (shape < 0 || shape > 8)
        return;
    // One pixel larger than the picture on every side.
    Highlight->setGeometry(Img[shape]->geometry().adjusted(-1, -1, 1, 1));
    Highlight->raise();
    Highlight->setVisible(!BtnNew->isEnabled());
}

// Takes a disabled BtnNew as input mode and passes that on to the pictures, BtnCacl and the frame.
// Callers therefore set BtnNew first, then call this, then ApplyEditState, which reads BtnCacl.
void TFrmMoment::applyModeRule()
{
    const bool input = !BtnNew->isEnabled();
    PlImg->setEnabled(input);
    BtnCacl->setEnabled(input);
    setHighlight(CbXingZhuang->currentIndex());
    Highlight->setVisible(input);
}

void TFrmMoment::CbXingZhuangChange()
{
    // The limit turns the -1 of an empty combo into page 0, so a page is in view in that case too.
    NbMain->setCurrentIndex(std::max(0, CbXingZhuang->currentIndex()));
    setHighlight(CbXingZhuang->currentIndex());
    UpdateInputEnables();
    ApplyEditState();
}

void TFrmMoment::Img1Click(int shape)
{
    if (!PlImg->isEnabled())
        return;
    CbXingZhuang->setCurrentIndex(shape);   // runs CbXingZhuangChange when it changes
    // Choosing the shape that is already set sends no signal, so the handler is called directly.
    // After a real change it runs twice, with the same outcome.
    CbXingZhuangChange();
}

// Shared by the sign buttons and by the two radio buttons of pages 2 to 9. Either choice changes
// what a calculation would give, so the shown result is cleared.
void TFrmMoment::Rb_JiaClick()
{
    UpdateInputEnables();
    ApplyEditState();
}

void TFrmMoment::Cb_2_CzChange()
{
    UpdateInputEnables();
    ApplyEditState();
}

// ---------------------------------------------------------------------------
// Calculation and list
// ---------------------------------------------------------------------------

void TFrmMoment::BtnCaclClick()
{
    // Collects the fields of the chosen shape, calculates, and keeps both sides in Input and
    // Result for BtndengluClick to store. When a check or the calculation fails, the former Input
    // and Result stay as they were.
    const int shape = CbXingZhuang->currentIndex();
    if (shape < 0 || shape > 8)
        return;
    TPage &pg = Pages[shape];
    // The skinned button takes no focus: an input typed in and not yet left
    // is checked here as if it had been left.
    for (TParamInput &typed : pg.Inputs)
        if (&typed == m_typed && !(typed.ParaId ? Cb_1_IExit(&typed) : Cb_9_ABExit()))
            return;
    // Reads the number behind the field and not its text, which may be in another unit. A symbol
    // that the page does not have counts as 0, so the same lines serve shapes 1 to 7.
    auto cur = [&](const char *sym) {
        TParamInput *in = pg.Find(QLatin1String(sym));
        return in && in->Button ? in->Button->CurNum : 0.0;
    };
    TInput in;
    in.XingZhuang = shape;
    in.XingZhuangText = CbXingZhuang->currentText();
    in.JiaJian = Rb_Jia->isChecked() ? QStringLiteral("+") : QStringLiteral("-");
    in.l = cur("I");
    in.m1 = cur("m1");
    if (shape >= 1 && shape <= 7) {
        in.MassGiven = pg.RbM1->isChecked();
        in.a = cur("a");
        in.b = cur("b");
        in.h = cur("h");
        in.d1 = cur("d1");
        in.d2 = cur("d2");
        // For a listed material the density comes from the table and not from the field, so the
        // rounding of the shown p does not enter the mass.
        in.p = pg.Material->currentIndex() > 0 ? materialDensity(pg) : cur("p");
        // An inner diameter above the outer one would give a negative mass: with d1 = 40 and d2 =
        // 50 the formula has 1600 - 2500 = -900. Equal diameters pass and give a computed mass of
        // 0.
        if (shape == 7 && in.d1 < in.d2) {
            LocalizedMessageDlg(msg("Rotary_MSG13"), msg("MSG001"), mtWarning, mbOKOnly, m_settings->ButtonCaptions);
            return;
        }
    } else if (shape == 8) {
        in.d1 = cur("d1");
        in.d2 = cur("d2");
        in.m2 = cur("m2");
        in.Ib = cur("Ib");
        in.AB = StrToFloatDef(pg.Find(QStringLiteral("AB"))->Input->currentText().trimmed(), 0);
        in.IbGiven = pg.RbCz->isChecked();
    }
    TMomentResult result;
    if (CalcInertiaMoment(in, result)) {
        Input = in;
        Result = result;
        // Tells writeRow which page the stored result was calculated from.
        m_lastShape = shape;
        if (m_settings->UnitManage) {
            m_settings->UnitManage->ShowOutputValue(BtnMM_in, result.Result_m);
            m_settings->UnitManage->ShowOutputValue(BtnMU_in, result.Result_I);
        } else {
            Edt_m->setText(FloatToStr(result.Result_m));
            Edt_I->setText(FloatToStr(result.Result_I));
        }
        Btndenglu->setEnabled(true);
        btnLoginCancel->setEnabled(true);
    }
    applyModeRule();
}

// Stores just the inputs that took part. A disabled field is one that the choice did not use; its
// cell stays null from the clearing in BtndengluClick and shows as empty. The call therefore has
// to come before btnLoginCancelClick, which disables the inputs.
void TFrmMoment::writeRow(int row)
{
    TPage &pg = Pages[m_lastShape];
    const bool gear = m_lastShape == 8;
    List.SetValue(row, QStringLiteral("bName"), pg.Name->text());
    for (TParamInput &in : pg.Inputs) {
        // The gear page keeps its distance and d2 whatever the choice.
        const bool always = gear && (in.Sym == QLatin1String("I") || in.Sym == QLatin1String("d2"));
        if (!in.Input->isEnabled() && !always)
            continue;
        if (in.Button)
            List.SetValue(row, in.Sym, in.Button->CurNum);
        else
            List.SetValue(row, in.Sym, StrToFloatDef(in.Input->currentText().trimmed(), 0));
    }
    if (pg.Material && pg.Material->isEnabled()) {
        List.SetValue(row, QStringLiteral("CaiZhi"), pg.Material->currentText());
        List.SetValue(row, QStringLiteral("CaiZhiIndex"), pg.Material->currentIndex());
        // The loop above skips p for a listed material, because that field is locked. This line
        // stores the density that the calculation used in both cases.
        List.SetValue(row, QStringLiteral("p"), Input.p);
    }
}

void TFrmMoment::BtndengluClick()
{
    int row = -1;
    // An edit overwrites the current row. A new entry leaves row at -1 and is appended below.
    if (Editing) {
        row = CurrentRow();
    }
    if (row < 0) {
        row = List.AppendRow();
        // The count already includes the appended row, so the first row gets number 1.
        List.SetValue(row, QStringLiteral("NO"), List.RowCount());
        List.SetValue(row, QStringLiteral("Check"), false);
    }
    // Emptied before writing, because an edited row may have changed its shape. A ring turned into
    // a bar would otherwise keep its old d2.
    for (const char *c : {"JiaJian", "XingZhuang", "bName", "I", "d1", "d2", "a", "b", "h", "m1", "m2", "CaiZhi",
                          "p", "AB", "Ib", "Result_m", "Result_I"})
        List.SetValue(row, QLatin1String(c), QVariant());
    List.SetValue(row, QStringLiteral("JiaJian"), Input.JiaJian);
    List.SetValue(row, QStringLiteral("Rb_Jia_Checked"), Rb_Jia->isChecked());
    List.SetValue(row, QStringLiteral("Rb_Jian_Checked"), Rb_Jian->isChecked());
    List.SetValue(row, QStringLiteral("XingZhuang"), Input.XingZhuangText);
    List.SetValue(row, QStringLiteral("XingZhuangIndex"), CbXingZhuang->currentIndex());
    // The choices of pages 2 to 9 are all stored, though LoadRowIntoInputs reads back just the
    // pair of the row's own shape.
    for (int k = 2; k <= 9; ++k) {
        List.SetValue(row, pageFlag(k, false), Pages[k - 1].RbM1->isChecked());
        List.SetValue(row, pageFlag(k, true), Pages[k - 1].RbCz->isChecked());
    }
    List.SetValue(row, QStringLiteral("Result_m"), Result.Result_m);
    List.SetValue(row, QStringLiteral("Result_I"), Result.Result_I);
    writeRow(row);
    Model->Refresh();
    DBGridEh1->selectRow(row);
    UpdateTotals();
    btnLoginCancelClick();
}

// Ends an entry, both for the button and for BtndengluClick after storing. UpdateListButtons sets
// BtnNew again, applyModeRule reads that and sets BtnCacl, and ApplyEditState reads BtnCacl. In
// another order the fields would follow the old mode.
void TFrmMoment::btnLoginCancelClick()
{
    SetGridReadOnly();
    Btndenglu->setEnabled(false);
    btnLoginCancel->setEnabled(false);
    Plinput->setEnabled(false);
    DBGridEh1->setEnabled(true);
    UpdateListButtons();
    applyModeRule();
    ApplyEditState();
    BtnOk->setEnabled(true);
    BtnCancel->setEnabled(true);
}

// Starts an entry at shape 0 with empty names; the numbers in the fields stay from before. With
// Editing off, BtndengluClick will append a row.
void TFrmMoment::BtnNewClick()
{
    for (TPage &pg : Pages)
        pg.Name->clear();
    Editing = false;
    // Blocked, because the handler is called once below whether or not the index changes.
    if (CbXingZhuang->currentIndex() != 0) {
        const QSignalBlocker block(CbXingZhuang);
        CbXingZhuang->setCurrentIndex(0);
    }
    CbXingZhuangChange();
    Plinput->setEnabled(true);
    BtnNew->setEnabled(false);
    BtnEdit->setEnabled(false);
    DBGridEh1->setEnabled(false);
    applyModeRule();
    ApplyEditState();
    // OK and Cancel are locked during an entry, and btnLoginCancelClick opens them again.
    BtnOk->setEnabled(false);
    BtnCancel->setEnabled(false);
}

// Loads the current row and sets Editing, so that BtndengluClick overwrites it. As in BtnNewClick,
// BtnNew is disabled before applyModeRule, which takes the mode from it.
void TFrmMoment::BtnEditClick()
{
    if (List.IsEmpty())
        return;
    LoadRowIntoInputs(std::max(0, CurrentRow()));
    Editing = true;
    Plinput->setEnabled(true);
    BtnNew->setEnabled(false);
    BtnEdit->setEnabled(false);
    // With the grid locked the user cannot move to another row, so CurrentRow still means the
    // loaded row when the entry is stored.
    DBGridEh1->setEnabled(false);
    applyModeRule();
    ApplyEditState();
    BtnOk->setEnabled(false);
    BtnCancel->setEnabled(false);
}

// Falls back to the first row when the view has no current cell, as after a model reset. The
// answer is -1 just for an empty list.
int TFrmMoment::CurrentRow() const
{
    const QModelIndex i = DBGridEh1->currentIndex();
    if (i.isValid())
        return i.row();
    return List.IsEmpty() ? -1 : 0;
}

// The reverse of BtndengluClick: puts a stored row back on the page of its shape and leaves the
// numbers of the other pages alone. Sign, shape, radio choice and material come first, because
// CbXingZhuangChange sets the open fields from them. The numbers and results follow, since that
// call clears the result fields.
void TFrmMoment::LoadRowIntoInputs(int row)
{
    if (row < 0 || row >= List.RowCount())
        return;
    const bool plus = List.Flag(row, QStringLiteral("Rb_Jia_Checked"));
    Rb_Jia->setChecked(plus);
    Rb_Jian->setChecked(!plus);
    // The number indexes Pages, so a stored value outside the range is moved to the nearest end:
    // 12 becomes 8.
    const int shape = std::clamp(int(List.Number(row, QStringLiteral("XingZhuangIndex"))), 0, 8);
    {
        const QSignalBlocker block(CbXingZhuang);
        CbXingZhuang->setCurrentIndex(shape);
    }
    TPage &pg = Pages[shape];
    pg.Name->setText(List.Value(row, QStringLiteral("bName")).toString());
    if (pg.RbM1) {
        const bool second = List.Flag(row, pageFlag(shape + 1, true));
        pg.RbCz->setChecked(second);
        pg.RbM1->setChecked(!second);
    }
    if (pg.Material) {
        const QSignalBlocker block(pg.Material);
        // The stored index is tried first, then a stored name that this list contains takes over.
        // A name from another language is not found, and the index stands.
        const QVariant index = List.Value(row, QStringLiteral("CaiZhiIndex"));
        if (!index.isNull() && index.toInt() >= 0 && index.toInt() < pg.Material->count())
            pg.Material->setCurrentIndex(index.toInt());
        const QString text = List.Value(row, QStringLiteral("CaiZhi")).toString();
        if (!text.isEmpty() && pg.Material->findText(text) >= 0)
            pg.Material->setCurrentIndex(pg.Material->findText(text));
    }
    CbXingZhuangChange();
    TUnitManage *um = m_settings->UnitManage.get();
    for (TParamInput &in : pg.Inputs) {
        // A null cell was an input that the row did not use; the field keeps what it shows.
        const QVariant v = List.Value(row, in.Sym);
        if (v.isNull() || !v.isValid())
            continue;
        // A loaded value is not a typed one, so the blocked signal keeps it out of m_typed.
        const QSignalBlocker block(in.Input);
        if (in.Button && um) {
            um->ShowOutputValue(in.Button, v.toDouble());
        } else {
            in.Input->setEditText(FloatToStr(v.toDouble()));
        }
    }
    if (um) {
        // The stored results are shown again, but Btndenglu stays locked: Input and Result still
        // belong to an earlier calculation until BtnCaclClick has run.
        um->ShowOutputValue(BtnMM_in, List.Number(row, QStringLiteral("Result_m")));
        um->ShowOutputValue(BtnMU_in, List.Number(row, QStringLiteral("Result_I")));
    }
}

void TFrmMoment::BtndelClick()
{
    List.DeleteTickedRows();
    Model->Refresh();
    SetGridReadOnly();
    if (List.IsEmpty()) {
        Edt_m->clear();
        Edt_I->clear();
    } else {
        // Comes after SetGridReadOnly, whose model reset would drop the selection.
        DBGridEh1->selectRow(0);
    }
    UpdateTotals();
    UpdateListButtons();
}

// The list does the copying itself and tells nobody, so the grid, the totals and the buttons are
// brought up to date here.
void TFrmMoment::BtnCopyClick()
{
    List.CopyTickedRows();
    Model->Refresh();
    UpdateTotals();
    UpdateListButtons();
}

// Writes the ticks straight into the list and resets the model once, instead of sending a signal
// for each row. With an empty list nothing is written, and UpdateListButtons takes the tick off
// the box again.
void TFrmMoment::ChbSelAllClick()
{
    if (!List.IsEmpty()) {
        const bool on = ChbSelAll->isChecked();
        for (int r = 0; r < List.RowCount(); ++r)
            List.SetValue(r, QStringLiteral("Check"), on);
        Model->Refresh();
    }
    UpdateListButtons();
}

// An empty list makes the grid read-only, which here concerns the tick boxes alone. It has to be
// called after rows are added or removed.
void TFrmMoment::SetGridReadOnly()
{
    Model->ReadOnly = List.IsEmpty();
    Model->Refresh();
}

// Ticked rows and work on a single row exclude each other. With a tick set, just copy and delete
// are open; without one, New is open, and Edit too if there are rows. The box for all rows shows a
// tick for 3 of 3 ticked rows and none for 2 of 3.
void TFrmMoment::UpdateListButtons()
{
    const int ticked = List.TickedCount();
    if (ticked > 0) {
        BtnCopy->setEnabled(true);
        Btndel->setEnabled(true);
        BtnEdit->setEnabled(false);
        BtnNew->setEnabled(false);
    } else {
        BtnCopy->setEnabled(false);
        Btndel->setEnabled(false);
        BtnEdit->setEnabled(!List.IsEmpty());
        BtnNew->setEnabled(true);
    }
    const QSignalBlocker block(ChbSelAll);
    ChbSelAll->setChecked(!List.IsEmpty() && ticked == List.RowCount());
}

// Sums in default units and converts just for showing, so a change of unit does not touch the
// list. Without a bound unit the sums are shown as they are.
void TFrmMoment::UpdateTotals()
{
    double m = 0, I = 0;
    List.Totals(m, I);
    auto shown = [](const TSpeedButtonEx *b, double v) {
        return b && b->Para ? TUnitManage::FromDefault(b->Para, b->ItemIndex, b->DefaultItemIndex, v) : v;
    };
    EdtHeji_m->setText(FloatToStr(shown(BtnMM_in, m)));
    EdtHeji_I->setText(FloatToStr(shown(BtnMU_in, I)));
}

// Closes with OK when both signed sums are above zero. A list that is empty, or whose parts taken
// away outweigh the others, brings a message and the window stays open. The sums are taken from
// the list again, as the shown totals may be in another unit.
void TFrmMoment::BtnOkClick()
{
    double m = 0, I = 0;
    List.Totals(m, I);
    if (!EdtHeji_m->text().isEmpty() && m > 0 && I > 0) {
        accept();
        return;
    }
    LocalizedMessageDlg(msg("Rotary_MSG10"), msg("MSG001"), mtWarning, mbOKOnly, m_settings->ButtonCaptions);
}

void TFrmMoment::BtnCancelClick()
{
    // Made at the first Cancel and then kept; as a child of the form it is freed with it.
    if (!m_info)
        m_info = new TFrmInfo(m_settings, HintHandler(), this);
    m_info->exec();
    // Without a confirmation the editor stays open. Rejecting changes just the dialog's result:
    // nothing here undoes the changes made to the list.
    if (m_info->Confirmed)
        reject();
}

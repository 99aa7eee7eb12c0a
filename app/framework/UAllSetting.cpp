/*
 * Builds and runs the settings dialog with four pages: value lists, language and area, unit
 * schemes, and version. The constructor makes the widgets, has them filled with language texts by
 * tag, then fills the lists from two stores that exist while the database is open; FormShow picks
 * the first page at the first show. Value edits, scheme edits and the choice of a scheme act at
 * once, while language and area are taken over by OK. Several handlers also fire when code fills a
 * list, so refill flags, signal blockers and "last row" fields tell user actions from refills.
 * Closing by any route ends in done(), which writes the changed settings and emits SettingsApplied
 * once.
 */
#include "UAllSetting.h"
#include "UCommWidgets.h"
#include "FileEncrypt.h"
#include "UComponentUnit.h"
#include "UDMComm.h"
#include "UGolbalCtrl.h"
#include "UIniFile.h"
#include "UMessageText.h"
#include "UNumberText.h"
#include "UUnitAdd.h"
#include "UUnitManager.h"
#include "UXMLLan.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QStyle>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QPainter>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QStackedWidget>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <exception>

namespace {

// The number beside it is the same colour packed with blue in the high byte: 200 * 65536 + 208 *
// 256 + 212 = 13160660. It paints title rows, read-only scheme details and the names of languages
// that are not installed.
const QColor kGrey(212, 208, 200);   // 13160660

// The name and memo of a unit scheme as shown: a scheme the catalogue
// delivers (its texts in the language files) in the user's language, as
// long as the user has not changed its text; any other text as stored.
class TSchemeTexts
{
public:
    // Loads the English texts for itself and borrows the user's language object, which is null
    // without GolbalCtrl. An instance is meant to be short-lived, as the local one in
    // LoadSchemeList is.
    TSchemeTexts()
        : m_lan(GolbalCtrl ? GolbalCtrl->XMLLan.get() : nullptr), m_english(LanguageFile(QStringLiteral("English")))
    {
    }
    // Compares the stored text with the English catalogue text to find out whether the user has
    // changed it. An exact match is needed, so even one altered character makes the text count as
    // the user's own.
    QString Shown(int schemeId, const QString &field, const QString &stored) const
    {
        const QString table = QStringLiteral("UnitSchemeMaster");
        const QString key = QString::number(schemeId);
        const QString delivered = m_english.GetCatalogText(table, key, field);
        const QString own = m_lan ? m_lan->GetCatalogText(table, key, field) : QString();
        // With "Metric" both stored and delivered in English, the user's language text is shown.
        // If the user has renamed it to "Metric 2", or the language has no text for this scheme,
        // the stored text is returned.
        return !delivered.isEmpty() && stored == delivered && !own.isEmpty() ? own : stored;
    }

private:
    // Borrowed from GolbalCtrl, not owned; it must outlive this object.
    const TXMLLan *m_lan;
    TXMLLan m_english;
};

// Columns of the value grid: the two the user edits first, the rest hidden.
enum ValueColumn { vcSortNo, vcNumPopData, vcRecNumber, vcParaID, vcUnitCategoryID, vcSubUnitCategoryID,
                   // loadValues lists its texts and makeValuesPage its header labels in this same
                   // order, so a new column has to go into all three. vcCount is the number of
                   // columns, and those from vcRecNumber on are hidden and read-only.
                   vcLanID, vcParaDisName, vcCount };

// Makes the item on first use, so callers may set text, flags or colours on a cell that was never
// filled. The grid owns the item. New items lack the editable flag, so the texts can be changed by
// code alone.
QTableWidgetItem *cell(QTableWidget *grid, int row, int col)
{
    QTableWidgetItem *it = grid->item(row, col);
    if (!it) {
        it = new QTableWidgetItem;
        it->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        grid->setItem(row, col, it);
    }
    return it;
}

// Reads a cell without creating it: a cell that has no item counts as empty text. This keeps the
// grid const, and SchemeIdOfRow relies on it for rows without an ID.
QString cellText(const QTableWidget *grid, int row, int col)
{
    const QTableWidgetItem *it = grid->item(row, col);
    return it ? it->text() : QString();
}

void setCell(QTableWidget *grid, int row, int col, const QString &text)
{
    cell(grid, row, col)->setText(text);
}

// A string grid whose row 0 is the fixed title row.
QTableWidget *stringGrid(QWidget *parent, const char *name, int columns)
{
    // The grid starts with one row, the title row, so data row i sits at grid row i + 1 or lower
    // and a row number below 1 is no data. The built-in headers are hidden because row 0 takes
    // their place.
    auto *g = new QTableWidget(1, columns, parent);
    g->setObjectName(QLatin1String(name));
    g->horizontalHeader()->hide();
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(20);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->horizontalHeader()->setStretchLastSection(false);
    return g;
}

// Leaves the title cells enabled but not selectable. Such a cell can still become the current one,
// so the row handlers test for rows below 1 themselves. Call it after the title texts and columns
// exist.
void markFixedRow(QTableWidget *grid)
{
    for (int c = 0; c < grid->columnCount(); ++c) {
        QTableWidgetItem *it = cell(grid, 0, c);
        it->setFlags(Qt::ItemIsEnabled);
        it->setBackground(kGrey);
        QFont f = it->font();
        f.setBold(true);
        it->setFont(f);
    }
}

// Draws a badge with the language code centred on a blue gradient. Its 80 x 18 pixels match the
// icon size that makeLanguagePage sets on the list.
QPixmap languagePicture(const QString &code)
{
    QPixmap pm(80, 18);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, 18);
    g.setColorAt(0, QColor(0x5B, 0x7B, 0xBE));
    g.setColorAt(1, QColor(0x24, 0x3E, 0x7A));
    p.fillRect(pm.rect(), g);
    p.setPen(Qt::white);
    QFont f = p.font();
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.drawText(pm.rect(), Qt::AlignCenter, code);
    return pm;
}

// Paints a cylinder from simple shapes on a transparent ground. The order matters, as later shapes
// cover earlier ones: the barrel spans x 8 to 78, and the covers at 4 to 12 and 74 to 82 are drawn
// over its ends.
QPixmap aboutPicture()
{
    QPixmap pm(120, 80);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient body(0, 20, 0, 60);
    body.setColorAt(0, QColor(0xE8, 0xEC, 0xF4));
    body.setColorAt(1, QColor(0x8C, 0x9C, 0xB8));
    p.setPen(QColor(0x24, 0x3E, 0x7A));
    p.setBrush(body);
    p.drawRoundedRect(QRectF(8, 24, 70, 32), 4, 4);       // barrel
    p.setBrush(QColor(0x5B, 0x7B, 0xBE));
    p.drawRect(QRectF(4, 20, 8, 40));                     // head cover
    p.drawRect(QRectF(74, 20, 8, 40));                    // rod cover
    p.setBrush(QColor(0xC8, 0xCC, 0xD4));
    p.drawRect(QRectF(82, 36, 30, 8));                    // rod
    p.drawEllipse(QRectF(108, 34, 10, 12));               // rod end
    return pm;
}

} // namespace

// The order is fixed: the badge codes and the hidden name labels of the language page are matched
// to these rows by index. The names themselves are compared with GolbalCtrl->Language and written
// to the settings file, so they are keys and not display texts.
const QStringList &TFrmAllSetting::LanguageRows()
{
    static const QStringList rows = {
        QStringLiteral("Japanese"), QStringLiteral("Chinese"), QStringLiteral("Korean"),
        QStringLiteral("English"), QStringLiteral("Spanish"), QStringLiteral("French"),
        QStringLiteral("German"), QStringLiteral("Italian"), QStringLiteral("Portuguese"),
        QStringLiteral("Russia"), QStringLiteral("ChineseTraditional")};
    return rows;
}

// Turns the number of areas into the area numbers on offer. These numbers index m_areaLabels and
// are stored as AreaProduct, so they are not positions in the box: a count of 3 gives 0, 1 and 3,
// where the third entry is area 3. Counts other than 1 to 3, zero included, give all four.
QList<int> TFrmAllSetting::AreasForCount(int areaCount)
{
    switch (areaCount) {
    case 1: return {1};
    case 2: return {0, 1};
    case 3: return {0, 1, 3};
    default: return {0, 1, 2, 3};
    }
}

// ---------------------------------------------------------------- creation

TFrmAllSetting::TFrmAllSetting(QWidget *parent) : TFrmShell(parent)
{
    setObjectName(QStringLiteral("FrmAllSetting"));
    // Closing hides the dialog without deleting it, so the change flags can still be read
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose, false);
    resize(760, 560);

    labTitle = makeTitleLabel("labTitle", QStringLiteral("All Settings"), 200);
    // The tag is the key by which ApplyTaggedTexts gives a widget its text in the user's language.
    // Widgets made without a text below depend on it.
    SetTag(labTitle, 601);
    labSubTitle = new QLabel(panTop);
    labSubTitle->setObjectName(QStringLiteral("labSubTitle"));
    labSubTitle->setStyleSheet(QStringLiteral("color: white; background: transparent;"));
    labSubTitle->setGeometry(220, 9, 400, 18);
    imaTopCMouseDown(labSubTitle);

    // Auto-exclusive buttons exclude each other only among siblings, so the four page buttons must
    // share the parent panClient. showPage checks one of them and Qt releases the others.
    auto pageButton = [this](const char *name, int tag) {
        auto *b = new QToolButton(panClient);
        b->setObjectName(QLatin1String(name));
        SetTag(b, tag);
        b->setCheckable(true);
        b->setAutoExclusive(true);
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
        b->setMinimumSize(130, 28);
        return b;
    };
    BitBtnGenaral = pageButton("BitBtnGenaral", 602);
    BitBtnLanguage = pageButton("BitBtnLanguage", 603);
    BitBtnUnit = pageButton("BitBtnUnit", 604);
    BitBtnVision = pageButton("BitBtnVision", 605);
    BitBtnOK = new QPushButton(QStringLiteral("OK"), panClient);
    BitBtnOK->setObjectName(QStringLiteral("BitBtnOK"));
    SetTag(BitBtnOK, 606);
    BitBtnOK->setAutoDefault(false);
    BitBtnOK->setMinimumWidth(100);

    Notebook = new QStackedWidget(panClient);
    Notebook->setObjectName(QStringLiteral("Notebook"));
    // The order fixes the page numbers: 0 values, 1 language, 2 schemes, 3 version. The button
    // lists in the constructor, showPage and PageChange follow the same order.
    Notebook->addWidget(makeValuesPage());
    Notebook->addWidget(makeLanguagePage());
    Notebook->addWidget(makeSchemePage());
    Notebook->addWidget(makeVersionPage());

    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(2);
    for (QToolButton *b : {BitBtnGenaral, BitBtnLanguage, BitBtnUnit, BitBtnVision})
        buttons->addWidget(b);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(panClient);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->addLayout(buttons);
    layout->addWidget(Notebook, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(BitBtnOK);
    layout->addLayout(bottom);

    const QList<QToolButton *> pageButtons = {BitBtnGenaral, BitBtnLanguage, BitBtnUnit, BitBtnVision};
    for (int i = 0; i < pageButtons.size(); ++i)
        connect(pageButtons[i], &QToolButton::clicked, this, [this, i] { showPage(i); });
    // Connected after the pages are added, because the first page put into an empty stack becomes
    // current at once and would run PageChange before the titles and lists are ready.
    connect(Notebook, &QStackedWidget::currentChanged, this, &TFrmAllSetting::PageChange);
    connect(BitBtnOK, &QPushButton::clicked, this, &TFrmAllSetting::BitBtnOKClick);

    // Has to run before the two setUp calls below: they copy the column titles and fixed row texts
    // out of hidden labels, which are empty until this call has filled them.
    if (GolbalCtrl && GolbalCtrl->XMLLan)
        GolbalCtrl->XMLLan->ApplyTaggedTexts(this, PopupMenu1, HintHandler());

    // Without an open database both stores stay null. The pages are still set up, and the list
    // code then works with empty lists.
    if (allPages()) {
        if (DMComm && DMComm->IsOpen()) {
            m_values = std::make_unique<TValueListStore>(DMComm->ADOConnection());
            m_schemes = std::make_unique<TUnitSchemeStore>(DMComm->ADOConnection());
        }
        setUpValuesPage();
        setUpSchemePage();
    }
    // Reset at the end on purpose: setUpSchemePage may select the saved scheme through
    // SgUnitGroupSelectCell, which sets SchemeChanged although the user has done nothing yet.
    SchemeChanged = false;
    UnitsChanged = false;
    LanguageChanged = false;
    m_languageInitialised = false;
    m_defaultClicked = false;

    // Listens to focus changes of the whole application, since the focus can leave the value grid
    // for any other widget. The connection is kept so that the destructor can cut it first.
    m_focusConnection =
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *, QWidget *now) { focusMoved(now); });
}

// Cut before the members go: the children's destruction moves the focus.
TFrmAllSetting::~TFrmAllSetting()
{
    disconnect(m_focusConnection);
}

// Tells whether this edition has the value and scheme pages: 0, 1 and 2 have them, other numbers
// get the language and version pages alone. Without GolbalCtrl the edition counts as 0.
bool TFrmAllSetting::allPages() const
{
    const int edition = GolbalCtrl ? GolbalCtrl->VersionInfo : 0;
    return edition >= 0 && edition <= 2;
}

// Makes an invisible label that carries one language text. ApplyTaggedTexts fills it by tag, and
// the set-up code later reads it by object name or through a list, so name and tag must both stay
// as they are. The page owns the label.
QLabel *TFrmAllSetting::hiddenLabel(QWidget *parent, const char *name, int tag)
{
    auto *l = new QLabel(parent);
    l->setObjectName(QLatin1String(name));
    SetTag(l, tag);
    l->hide();
    return l;
}

// Builds the page of value lists: model box, parameter grid, unit box and the table of values.
// Each choice narrows the next, from model to parameter to unit to values, and the handlers
// connected at the end run down this chain.
QWidget *TFrmAllSetting::makeValuesPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("pageGeneralMaster"));
    labModel = new QLabel(page);
    labModel->setObjectName(QStringLiteral("labModel"));
    SetTag(labModel, 636);
    cboModel = new QComboBox(page);
    cboModel->setObjectName(QStringLiteral("cboModel"));
    cboModel->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    labParameter = new QLabel(page);
    labParameter->setObjectName(QStringLiteral("labParameter"));
    SetTag(labParameter, 637);
    SgUnit = stringGrid(page, "SgUnit", 3);
    SgUnit->setColumnWidth(0, 50);
    SgUnit->setColumnWidth(1, 230);
    SgUnit->setColumnHidden(2, true);
    labDrop = new QLabel(page);
    labDrop->setObjectName(QStringLiteral("labDrop"));
    QFont bold = labDrop->font();
    bold.setBold(true);
    labDrop->setFont(bold);
    labUnit = new QLabel(page);
    labUnit->setObjectName(QStringLiteral("labUnit"));
    SetTag(labUnit, 638);
    cboUnitList = new QComboBox(page);
    cboUnitList->setObjectName(QStringLiteral("cboUnitList"));
    labUnitItem = new QLabel(page);
    labUnitItem->setObjectName(QStringLiteral("labUnitItem"));
    labRange = new QLabel(page);
    labRange->setObjectName(QStringLiteral("labRange"));
    SetTag(labRange, 639);
    labInputRange = new QLabel(page);
    labInputRange->setObjectName(QStringLiteral("labInputRange"));
    labModel->setBuddy(cboModel);
    labParameter->setBuddy(SgUnit);
    labUnit->setBuddy(cboUnitList);

    // The table's model mirrors m_valueRows row by row. The hidden columns carry the keys of a
    // record; editing reaches the first two columns.
    QUnitMast = new QStandardItemModel(0, vcCount, this);
    QUnitMast->setObjectName(QStringLiteral("QUnitMast"));
    QUnitMast->setHorizontalHeaderLabels({QString(), QString(), QStringLiteral("RecNumber"),
                                          QStringLiteral("ParaID"), QStringLiteral("UnitCategoryID"),
                                          QStringLiteral("SubUnitCategoryID"), QStringLiteral("LanID"),
                                          QStringLiteral("ParaDisName")});
    dbgUnitItem = new QTableView(page);
    dbgUnitItem->setObjectName(QStringLiteral("dbgUnitItem"));
    dbgUnitItem->setModel(QUnitMast);
    dbgUnitItem->verticalHeader()->setDefaultSectionSize(20);
    dbgUnitItem->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgUnitItem->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                 QAbstractItemView::AnyKeyPressed);
    for (int c = vcRecNumber; c < vcCount; ++c)
        dbgUnitItem->setColumnHidden(c, true);
    dbgUnitItem->setColumnWidth(vcSortNo, 90);
    dbgUnitItem->horizontalHeader()->setStretchLastSection(true);

    sbAdd = new QToolButton(page);
    sbAdd->setObjectName(QStringLiteral("sbAdd"));
    SetTag(sbAdd, 634);
    sbDelete = new QToolButton(page);
    sbDelete->setObjectName(QStringLiteral("sbDelete"));
    SetTag(sbDelete, 635);
    for (QToolButton *b : {sbAdd, sbDelete})
        b->setMinimumSize(80, 24);

    hiddenLabel(page, "labSgUnitCell0", 630);
    hiddenLabel(page, "labSgUnitCell1", 631);
    hiddenLabel(page, "labdbgUnitItem0", 632);
    hiddenLabel(page, "labdbgUnitItem1", 633);

    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(6, 8, 6, 6);
    grid->addWidget(labModel, 0, 0);
    grid->addWidget(cboModel, 0, 1);
    grid->addWidget(labParameter, 1, 0, 1, 2);
    grid->addWidget(SgUnit, 2, 0, 6, 2);
    grid->addWidget(labDrop, 0, 2, 1, 3);
    grid->addWidget(labUnit, 1, 2);
    grid->addWidget(cboUnitList, 1, 3);
    grid->addWidget(labUnitItem, 1, 4);
    grid->addWidget(labRange, 2, 2);
    grid->addWidget(labInputRange, 2, 3, 1, 2);
    grid->addWidget(dbgUnitItem, 3, 2, 4, 3);
    auto *edit = new QHBoxLayout;
    edit->addWidget(sbAdd);
    edit->addWidget(sbDelete);
    edit->addStretch();
    grid->addLayout(edit, 7, 2, 1, 3);
    grid->setColumnStretch(1, 1);
    FitComboBox(cboModel, 330);
    FitComboBox(cboUnitList, 160);
    grid->setColumnStretch(4, 1);
    grid->setRowStretch(5, 1);

    // The activated signal comes from the user's choice and not from code that fills the box. The
    // grid's currentCellChanged below comes from both, which is why SgUnitSelectCell needs its
    // refill flag and its last row.
    connect(cboModel, &QComboBox::activated, this, [this] { cboModelChange(); });
    connect(SgUnit, &QTableWidget::currentCellChanged, this, [this](int row) { SgUnitSelectCell(row); });
    connect(cboUnitList, &QComboBox::activated, this, [this] { cboUnitListChange(); });
    connect(sbAdd, &QToolButton::clicked, this, &TFrmAllSetting::sbAddClick);
    connect(sbDelete, &QToolButton::clicked, this, &TFrmAllSetting::sbDeleteClick);
    // The first change in a row opens an edit for it. A further change in the same row means that
    // a refused entry is being corrected, so the failure flag is cleared and the row can be posted
    // again on leaving.
    connect(QUnitMast, &QStandardItemModel::itemChanged, this, [this](QStandardItem *item) {
        if (m_valueRefill)
            return;
        if (m_editRow != item->row())
            beginValueEdit(item->row());
        else
            m_validationFailed = false;   // corrected: post again when leaving
    });
    // Moving from the edited row to another posts the edit. Moving along the same row keeps it
    // open, so order number and value can both be changed before anything is stored.
    connect(dbgUnitItem->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current, const QModelIndex &previous) {
                // The refill flag matters here: a successful post reloads the table, which itself
                // moves the current row and would otherwise start a second post from inside the
                // first.
                if (m_valueRefill || m_editRow < 0 || previous.row() != m_editRow || current.row() == m_editRow)
                    return;
                // A refused entry stays on screen for correction. When the store failed instead,
                // the row is loaded again and the typed text is dropped.
                if (!PostValueEdit() && !m_validationFailed)
                    cancelValueEdit();
            });
    dbgUnitItem->installEventFilter(this);
    return page;
}

// Builds the language list with its default box and the area box. The visible names are set later
// by initLanguagePage; here a row gets its badge and its key name.
QWidget *TFrmAllSetting::makeLanguagePage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("pageLanguage"));
    lvLanguage = new QTreeWidget(page);
    lvLanguage->setObjectName(QStringLiteral("lvLanguage"));
    lvLanguage->setColumnCount(2);
    lvLanguage->setRootIsDecorated(false);
    lvLanguage->setIconSize(QSize(80, 18));
    lvLanguage->setColumnWidth(0, 96);
    lvLanguage->setSelectionMode(QAbstractItemView::SingleSelection);
    // One code for each entry of LanguageRows in the same order; the loop below indexes this array
    // by the row number, so both must grow together.
    static const char *const codes[] = {"JA", "ZH", "KO", "EN", "ES", "FR", "DE", "IT", "PT", "RU", "ZH-TW"};
    for (int i = 0; i < LanguageRows().size(); ++i) {
        auto *item = new QTreeWidgetItem(lvLanguage);
        item->setIcon(0, QIcon(languagePicture(QLatin1String(codes[i]))));
        // The key name is kept as data on column 0, apart from the translated name shown in column
        // 1. Selection and OK read this key.
        item->setData(0, Qt::UserRole, LanguageRows()[i]);
    }
    cbDefault = new QCheckBox(page);
    cbDefault->setObjectName(QStringLiteral("cbDefault"));
    SetTag(cbDefault, 607);
    labArea = new QLabel(page);
    labArea->setObjectName(QStringLiteral("labArea"));
    SetTag(labArea, 608);
    cboAreaProduct = new QComboBox(page);
    cboAreaProduct->setObjectName(QStringLiteral("cboAreaProduct"));
    cboAreaProduct->setMinimumWidth(180);
    labArea->setBuddy(cboAreaProduct);

    // The text numbers are not in one run: labels 0 to 8 take tags 610 to 618, while 9 and 10 take
    // 656 and 657, as 619 to 624 belong to the list titles and the areas.
    for (int i = 0; i <= 10; ++i)
        m_languageLabels.append(
            hiddenLabel(page, QStringLiteral("lablvLanString%1").arg(i).toLatin1().constData(), i <= 8 ? 610 + i : 647 + i));
    hiddenLabel(page, "lablvLanTitle0", 619);
    hiddenLabel(page, "lablvLanTitle1", 620);
    for (int i = 0; i < 4; ++i)
        m_areaLabels.append(hiddenLabel(page, QStringLiteral("labcboAreaString%1").arg(i).toLatin1().constData(), 621 + i));

    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(6, 8, 6, 6);
    grid->addWidget(lvLanguage, 0, 0, 4, 1);
    grid->addWidget(cbDefault, 0, 1, 1, 2);
    grid->addWidget(labArea, 1, 1);
    grid->addWidget(cboAreaProduct, 1, 2);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(3, 1);

    // Clearing the selection also sends this signal, so an empty selection is passed over.
    connect(lvLanguage, &QTreeWidget::itemSelectionChanged, this, [this] {
        const QList<QTreeWidgetItem *> sel = lvLanguage->selectedItems();
        if (!sel.isEmpty())
            lvLanguageSelect(sel.first());
    });
    // The clicked signal leaves out setChecked calls from code, so m_defaultClicked records a real
    // click by the user.
    connect(cbDefault, &QCheckBox::clicked, this, &TFrmAllSetting::cbDefaultClick);
    return page;
}

// Builds the scheme list on the left and the units of the chosen scheme and module on the right.
// The buttons act on the selected scheme.
QWidget *TFrmAllSetting::makeSchemePage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("pageUnitScheme"));
    labModule = new QLabel(page);
    labModule->setObjectName(QStringLiteral("labModule"));
    SetTag(labModule, 652);
    CmbModule = new QComboBox(page);
    CmbModule->setObjectName(QStringLiteral("CmbModule"));
    labModule->setBuddy(CmbModule);
    // The hidden third column holds the scheme ID, which SchemeIdOfRow reads back.
    SgUnitGroup = stringGrid(page, "SgUnitGroup", 3);
    SgUnitGroup->setColumnWidth(0, 150);
    SgUnitGroup->setColumnWidth(1, 170);
    SgUnitGroup->setColumnHidden(2, true);
    // A long memo wraps inside the table's width instead of running off it.
    KeepCodeTableCellsWhole(SgUnitGroup);
    labScheme = new QLabel(page);
    labScheme->setObjectName(QStringLiteral("labScheme"));
    SetTag(labScheme, 651);
    labScheme->setBuddy(SgUnitGroup);
    LabNewUnit = new QLabel(page);
    LabNewUnit->setObjectName(QStringLiteral("LabNewUnit"));
    QFont bold = LabNewUnit->font();
    bold.setBold(true);
    LabNewUnit->setFont(bold);
    // Item name and unit are visible; hidden columns 2, 3 and 4 hold the unit category, the
    // sub-unit and the item ID. The unit box and the saving of a choice take their keys from these
    // cells.
    SgUnitGroupDetail = stringGrid(page, "SgUnitGroupDetail", 5);
    SgUnitGroupDetail->setColumnWidth(0, 140);
    SgUnitGroupDetail->horizontalHeader()->setStretchLastSection(false);
    for (int c = 2; c < 5; ++c)
        SgUnitGroupDetail->setColumnHidden(c, true);
    SgUnitGroupDetail->horizontalHeader()->setSectionResizeMode(1, QHeaderView::Stretch);
    // The box belongs to no layout. SgUnitGroupDetailSelectCell lays it over the unit cell of the
    // chosen row, so it works as that cell's editor.
    CmbCheck = new QComboBox(page);
    CmbCheck->setObjectName(QStringLiteral("CmbCheck"));
    CmbCheck->hide();
    BitBtnAdd = new QPushButton(page);
    BitBtnAdd->setObjectName(QStringLiteral("BitBtnAdd"));
    SetTag(BitBtnAdd, 648);
    BitBtnMod = new QPushButton(page);
    BitBtnMod->setObjectName(QStringLiteral("BitBtnMod"));
    SetTag(BitBtnMod, 649);
    BitBtnDel = new QPushButton(page);
    BitBtnDel->setObjectName(QStringLiteral("BitBtnDel"));
    SetTag(BitBtnDel, 650);
    // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then press
    // one of them.
    for (QPushButton *b : {BitBtnAdd, BitBtnMod, BitBtnDel})
        b->setAutoDefault(false);

    // Tags 640 to 645: two column titles, then name and memo of the free-units row, then name and
    // memo of the first scheme.
    for (int i = 0; i < 6; ++i)
        hiddenLabel(page, QStringLiteral("labSgUnitGroup%1").arg(i).toLatin1().constData(), 640 + i);
    hiddenLabel(page, "labSgUnitGroupDetail0", 646);
    hiddenLabel(page, "labSgUnitGroupDetail1", 647);

    auto *grid = new QGridLayout(page);
    grid->setContentsMargins(6, 8, 6, 6);
    grid->addWidget(labScheme, 0, 0);
    grid->addWidget(LabNewUnit, 0, 1);
    grid->addWidget(SgUnitGroup, 1, 0, 1, 2);
    auto *edit = new QHBoxLayout;
    edit->addWidget(BitBtnAdd);
    edit->addWidget(BitBtnMod);
    edit->addWidget(BitBtnDel);
    edit->addStretch();
    grid->addLayout(edit, 2, 0, 1, 2);
    grid->addWidget(labModule, 0, 2);
    grid->addWidget(CmbModule, 0, 3);
    grid->addWidget(SgUnitGroupDetail, 1, 2, 2, 2);
    grid->setColumnStretch(1, 1);
    grid->setColumnStretch(3, 1);

    connect(CmbModule, &QComboBox::activated, this, [this] { CmbModuleChange(); });
    connect(SgUnitGroup, &QTableWidget::currentCellChanged, this, [this](int row) { SgUnitGroupSelectCell(row); });
    connect(SgUnitGroupDetail, &QTableWidget::currentCellChanged, this,
            [this](int row) { SgUnitGroupDetailSelectCell(row); });
    connect(CmbCheck, &QComboBox::activated, this, [this] { CmbCheckExit(); });
    connect(BitBtnAdd, &QPushButton::clicked, this, &TFrmAllSetting::BitBtnAddClick);
    connect(BitBtnMod, &QPushButton::clicked, this, &TFrmAllSetting::BitBtnModClick);
    connect(BitBtnDel, &QPushButton::clicked, this, &TFrmAllSetting::BitBtnDelClick);
    return page;
}

// Builds the version page. labVersion has no tag because its text is put together in FormShow from
// the hidden labVersionText and the program version.
QWidget *TFrmAllSetting::makeVersionPage()
{
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("pageVision"));
    imgAbout = new QLabel(page);
    imgAbout->setObjectName(QStringLiteral("imgAbout"));
    imgAbout->setPixmap(aboutPicture());
    labVersion = new QLabel(page);
    labVersion->setObjectName(QStringLiteral("labVersion"));
    labPublisher = new QLabel(page);
    labPublisher->setObjectName(QStringLiteral("labPublisher"));
    SetTag(labPublisher, 654);
    labAddress = new QLabel(page);
    labAddress->setObjectName(QStringLiteral("labAddress"));
    SetTag(labAddress, 655);
    hiddenLabel(page, "labVersionText", 653);

    auto *layout = new QVBoxLayout(page);
    layout->addStretch();
    layout->addWidget(imgAbout, 0, Qt::AlignHCenter);
    layout->addSpacing(16);
    for (QLabel *l : {labVersion, labPublisher, labAddress})
        layout->addWidget(l, 0, Qt::AlignHCenter);
    layout->addStretch();
    return page;
}

// Fills the titles of the value page and both model boxes. It needs the hidden labels to exist
// under exactly these names, as the found pointers are used without a test.
void TFrmAllSetting::setUpValuesPage()
{
    setCell(SgUnit, 0, 0, findChild<QLabel *>(QStringLiteral("labSgUnitCell0"))->text());
    setCell(SgUnit, 0, 1, findChild<QLabel *>(QStringLiteral("labSgUnitCell1"))->text());
    setCell(SgUnit, 0, 2, QStringLiteral("0"));
    markFixedRow(SgUnit);
    QUnitMast->setHeaderData(vcSortNo, Qt::Horizontal, findChild<QLabel *>(QStringLiteral("labdbgUnitItem0"))->text());
    QUnitMast->setHeaderData(vcNumPopData, Qt::Horizontal,
                             findChild<QLabel *>(QStringLiteral("labdbgUnitItem1"))->text());
    // The order column as wide as its head in the language shown.
    {
        QHeaderView *head = dbgUnitItem->horizontalHeader();
        const int margin = 2 * head->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, head);
        const QString title = QUnitMast->headerData(vcSortNo, Qt::Horizontal).toString();
        // Room for the title, both header margins and 8 pixels more, but at least 90. With a
        // margin of 4, a title 100 pixels wide gives 100 + 8 + 8 = 116, and one of 40 pixels would
        // give 56 and so stays at 90.
        dbgUnitItem->setColumnWidth(vcSortNo, std::max(90, head->fontMetrics().horizontalAdvance(title) + margin + 8));
    }

    QList<TModelRow> models;
    if (m_values)
        m_values->Models(models);
    const TXMLLan *lan = GolbalCtrl ? GolbalCtrl->XMLLan.get() : nullptr;
    const QSignalBlocker block(cboModel);
    const QSignalBlocker block2(CmbModule);
    for (const TModelRow &m : models) {
        // The model ID stands in for the name when no language object exists.
        const QString name = lan ? lan->GetCaptionText(QStringLiteral("ModelMaster"), QString::number(m.ModelID),
                                                       m.ItemTag, QStringLiteral("ModelName"))
                                 : QString::number(m.ModelID);
        CmbModule->addItem(name);
        m_moduleIds.append(m.ModelID);
        // Models 1 and 3 are offered on the scheme page but not here. Each box therefore has its
        // own ID list: with models 1 to 4, index 1 means model 2 in CmbModule and model 4 in
        // cboModel.
        if (m.ModelID == 1 || m.ModelID == 3)
            continue;
        cboModel->addItem(name);
        m_modelIds.append(m.ModelID);
    }
    cboModel->setCurrentIndex(cboModel->count() > 0 ? 0 : -1);
    CmbModule->setCurrentIndex(CmbModule->count() > 0 ? 0 : -1);
}

// --------------------------------------------------------- showing, pages

void TFrmAllSetting::FormShow()
{
    // Runs once, from the first showEvent. The tagged texts are in place by then, so the
    // translated prefix can be read.
    const QString prefix = findChild<QLabel *>(QStringLiteral("labVersionText"))->text();
    labVersion->setText(prefix + QLatin1Char(' ') + (GolbalCtrl ? GolbalCtrl->Version : QString()));
    if (allPages()) {
        cboModelChange();
        // The constructor already selects a saved scheme, but free units have the scheme ID 0,
        // which LoadSchemeList does not look for. Row 1 is therefore selected here.
        if (GolbalCtrl && GolbalCtrl->UnitFreedom)
            SgUnitGroupSelectCell(1);
        showPage(0);
    } else {
        BitBtnGenaral->hide();
        BitBtnUnit->hide();
        showPage(1);
    }
}

// The stack sends no signal when the page is already current, as page 0 is at the first show.
// PageChange is then called directly, so the subtitle and the help context are set in both cases.
void TFrmAllSetting::showPage(int page)
{
    const QList<QToolButton *> buttons = {BitBtnGenaral, BitBtnLanguage, BitBtnUnit, BitBtnVision};
    buttons[page]->setChecked(true);
    if (Notebook->currentIndex() == page)
        PageChange(page);
    else
        Notebook->setCurrentIndex(page);
}

// Does the work of a page change, whether it came from a button or from OK. The subtitle is made
// from the dialog title and the text of the page's button.
void TFrmAllSetting::PageChange(int page)
{
    refreshHelpContext();
    if (page == 2) {
        FitCodeTableCells(SgUnitGroup);
        fitColumns(SgUnitGroupDetail);
    }
    const QList<QToolButton *> buttons = {BitBtnGenaral, BitBtnLanguage, BitBtnUnit, BitBtnVision};
    labSubTitle->setText(labTitle->text() + QStringLiteral(" - ") + buttons[page]->text());
    if (page == 1) {
        // The language page is filled at its first visit. Later visits leave the user's selection
        // alone.
        if (!m_languageInitialised)
            initLanguagePage();
        lvLanguage->setFocus();
    } else if (page == 3) {
        QFont v = labVersion->font();
        v.setFamily(QStringLiteral("MS Sans Serif"));
        labVersion->setFont(v);
        for (QLabel *l : {labPublisher, labAddress}) {
            QFont f = l->font();
            f.setFamily(QStringLiteral("Arial"));
            l->setFont(f);
        }
    }
}

// Reports the page shown to the help system. The scheme handlers call it again when their nested
// dialog or question has ended.
void TFrmAllSetting::refreshHelpContext()
{
    if (GolbalCtrl)
        GolbalCtrl->SetHelpContext(8, 0, Notebook->currentIndex(), 0);
}

// ---------------------------------------------------------- language page

void TFrmAllSetting::initLanguagePage()
{
    m_languageInitialised = true;
    // The signals stay blocked to the end of the function, so selecting the active language below
    // does not run lvLanguageSelect. For that reason the default box is set here directly.
    const QSignalBlocker block(lvLanguage);
    for (int i = 0; i < lvLanguage->topLevelItemCount(); ++i)
        lvLanguage->topLevelItem(i)->setText(1, m_languageLabels[i]->text());
    lvLanguage->setHeaderLabels({findChild<QLabel *>(QStringLiteral("lablvLanTitle0"))->text(),
                                 findChild<QLabel *>(QStringLiteral("lablvLanTitle1"))->text()});

    // Four areas are assumed when the data set is absent, closed or empty, lacks the field, or
    // throws while being read.
    int areaCount = 4;
    if (GolbalCtrl && GolbalCtrl->CalcBaseParaDataSet) {
        try {
            TClientDataSet &ds = *GolbalCtrl->CalcBaseParaDataSet;
            if (ds.Active() && !ds.IsEmpty() && ds.FindField(QStringLiteral("AreaCount"))) {
                ds.First();
                areaCount = ds.FieldByName(QStringLiteral("AreaCount")).AsInteger();
            }
        } catch (const std::exception &) {
            areaCount = 4;
        }
    }
    {
        const QSignalBlocker blockArea(cboAreaProduct);
        cboAreaProduct->clear();
        for (int area : AreasForCount(areaCount))
            cboAreaProduct->addItem(m_areaLabels[area]->text(), area);
        const int current = GolbalCtrl ? GolbalCtrl->AreaProduct : 0;
        const int index = cboAreaProduct->findData(current);
        // An area that is no longer on offer falls back to the first entry, and OK then stores
        // that one. With a count of 1 the box holds area 1 alone, so a current area 0 shows as
        // area 1.
        cboAreaProduct->setCurrentIndex(index >= 0 ? index : 0);
    }

    const QString language = GolbalCtrl ? GolbalCtrl->Language : QStringLiteral("English");
    const QString defaultLanguage = GolbalCtrl ? GolbalCtrl->DefaultLanguage : language;
    cbDefault->setChecked(defaultLanguage == language);
    // The box can make another language the default but cannot take the default away: for the
    // present default language it is ticked and locked.
    cbDefault->setEnabled(defaultLanguage != language);

    for (int i = 0; i < lvLanguage->topLevelItemCount(); ++i) {
        QTreeWidgetItem *item = lvLanguage->topLevelItem(i);
        const QString name = item->data(0, Qt::UserRole).toString();
        // A name that is missing from InstalledLanguageNames keeps this value and so counts as
        // installed. The same holds for all rows without GolbalCtrl.
        bool installed = true;
        if (GolbalCtrl)
            for (int k = 0; k < LanguageCount; ++k)
                if (name == QLatin1String(InstalledLanguageNames[k]))
                    installed = GolbalCtrl->LanguageInstalled[k];
        item->setData(1, Qt::UserRole, installed);
        if (!installed)
            item->setForeground(1, kGrey);
        if (name == language) {
            lvLanguage->setCurrentItem(item);
            item->setSelected(true);
        }
    }
}

// Follows a choice in the list. It changes the state of the controls alone; the language itself is
// taken over by OK.
void TFrmAllSetting::lvLanguageSelect(QTreeWidgetItem *item)
{
    if (!item)
        return;
    if (!item->data(1, Qt::UserRole).toBool()) {
        // Clearing the selection would call this handler's signal again, so it is blocked. With
        // nothing selected, OK keeps the present language.
        const QSignalBlocker block(lvLanguage);
        lvLanguage->clearSelection();
        lvLanguage->setCurrentItem(nullptr);
        cbDefault->setEnabled(false);
        cboAreaProduct->setEnabled(false);
        return;
    }
    const QString name = item->data(0, Qt::UserRole).toString();
    const QString defaultLanguage = GolbalCtrl ? GolbalCtrl->DefaultLanguage : QString();
    cbDefault->setChecked(name == defaultLanguage);
    cbDefault->setEnabled(name != defaultLanguage);
    cboAreaProduct->setEnabled(true);
}

// Remembers the click so that OK counts it as a language change. Otherwise making the active
// language the default would leave LanguageChanged false and writeSettings would skip the entry.
void TFrmAllSetting::cbDefaultClick()
{
    m_defaultClicked = true;
}

// ---------------------------------------------------------------- OK, close

void TFrmAllSetting::BitBtnOKClick()
{
    if (allPages()) {
        // PostValueEdit returns true when no edit is pending, so this reload happens after a
        // failed write and not on a plain OK.
        if (!PostValueEdit() && !m_validationFailed)
            cancelValueEdit();
        // For editions with the value pages, OK reports the units as changed whether or not a
        // value was edited.
        UnitsChanged = true;
    }
    // The area box and the language list are empty until their page has been set up, and both are
    // read below. showPage(1) does that set-up for a user who never opened the page.
    if (!m_languageInitialised)
        showPage(1);
    if (GolbalCtrl) {
        // The old values are kept because the assignments below overwrite them before the
        // comparison.
        const QString oldLanguage = GolbalCtrl->Language;
        const int oldArea = GolbalCtrl->AreaProduct;
        if (cboAreaProduct->currentIndex() >= 0)
            GolbalCtrl->AreaProduct = cboAreaProduct->currentData().toInt();
        const QList<QTreeWidgetItem *> sel = lvLanguage->selectedItems();
        if (!sel.isEmpty())
            GolbalCtrl->Language = sel.first()->data(0, Qt::UserRole).toString();
        if (GolbalCtrl->Language != oldLanguage || GolbalCtrl->AreaProduct != oldArea || m_defaultClicked)
            LanguageChanged = true;

        // Row 1 of the scheme list stands for free units, the rows below it for stored schemes.
        if (m_schemeRow == 1) {
            GolbalCtrl->UnitFreedom = true;
        } else {
            GolbalCtrl->UnitFreedom = false;
            // A scheme row can be current without its handler having run, and then no ID has been
            // stored yet. It is read from the row's hidden cell. The row number is copied first
            // because LoadSchemeList may lower m_schemeRow to the last row.
            if (GolbalCtrl->DefaultSchemeID == 0) {
                const int row = m_schemeRow;
                LoadSchemeList();
                GolbalCtrl->DefaultSchemeID = SchemeIdOfRow(row);
            }
        }
    }
    // Makes writeSettings store the unit keys after each OK.
    SchemeChanged = true;
    accept();
}

// OK and the other ways of closing meet here. m_closed lets the settings be written and the signal
// be sent once, and it also stops focusMoved from posting while the dialog goes away. A scheme
// chosen earlier is written even without OK, since its selection has already set SchemeChanged.
void TFrmAllSetting::done(int result)
{
    if (!m_closed) {
        m_closed = true;
        writeSettings();
        emit SettingsApplied(LanguageChanged, UnitsChanged);
    }
    TFrmShell::done(result);
}

// A dialog can be shown more than once, so m_shown keeps FormShow to the first time. Later shows
// keep the page and selections as they were.
void TFrmAllSetting::showEvent(QShowEvent *event)
{
    if (!m_shown) {
        m_shown = true;
        FormShow();
    }
    TFrmShell::showEvent(event);
}

// Writes the groups of keys whose flag is set, and leaves the file untouched when neither is. Both
// flags may be set at once; the file is then updated in one go.
void TFrmAllSetting::writeSettings()
{
    if (!GolbalCtrl || (!LanguageChanged && !SchemeChanged))
        return;
    const QString file = GolbalCtrl->SettingsFile();
    TIniFile ini(file, false);
    const QString sys = QStringLiteral("System");
    if (LanguageChanged) {
        // The default language is replaced when the box is ticked. Without the tick the active
        // language changes and the old default stays in the file.
        if (cbDefault->isChecked()) {
            GolbalCtrl->DefaultLanguage = GolbalCtrl->Language;
            ini.WriteString(sys, QStringLiteral("DefaultLanguage"), GolbalCtrl->Language);
        }
        ini.WriteString(sys, QStringLiteral("ActiveLanguage"), GolbalCtrl->Language);
        ini.WriteInteger(QStringLiteral("DefaultUnit"), QStringLiteral("AreaProduct"), GolbalCtrl->AreaProduct);
    }
    if (SchemeChanged) {
        ini.WriteString(sys, QStringLiteral("UnitFreedom"), GolbalCtrl->UnitFreedom ? QStringLiteral("1")
                                                                                   : QStringLiteral("0"));
        ini.WriteString(sys, QStringLiteral("DefaultSchemeID"), QString::number(GolbalCtrl->DefaultSchemeID));
    }
    ini.UpdateFile();
    try {
        // The stamp must be put back after UpdateFile, because writing the file gives it a new
        // time.
        GolbalCtrl->RestoreIniTimeStamp(file, GolbalCtrl->IniTimeStamp);
    } catch (const std::exception &) {
        // No stamp kept at start (no settings file then): the file keeps its new time.
    }
}

// Stops typing into protected value rows. Their cells are not editable anyway, and this adds the
// message that tells the user why nothing happens.
bool TFrmAllSetting::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != dbgUnitItem)
        return TFrmShell::eventFilter(watched, event);
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const int row = dbgUnitItem->currentIndex().row();
        // A new row that is not stored yet lies beyond m_valueRows and passes. Arrow keys and
        // Enter carry no printable text and so still move through a protected row.
        if (row >= 0 && row < m_valueRows.size() && IsProtectedRecNumber(m_valueRows[row].RecNumber) &&
            !key->text().isEmpty() && key->text().at(0).isPrint()) {
            ShowMessageKey(QStringLiteral("MSG0067"), mtInformation, mbOKOnly);
            return true;
        }
    }
    return false;
}

// The cell editor is a child of the grid, so moving into it does not count as leaving. Nothing is
// posted either when the focus goes to another window, such as a message box, or leaves the
// application, or while a refused entry waits for correction.
void TFrmAllSetting::focusMoved(QWidget *now)
{
    // Leaving the value grid posts its pending edit.
    if (m_closed || m_posting || m_editRow < 0 || m_validationFailed || !now || now->window() != this ||
        now == dbgUnitItem || dbgUnitItem->isAncestorOf(now))
        return;
    if (PostValueEdit()) {
        UnitsChanged = true;
    } else if (!m_validationFailed) {
        UnitsChanged = false;
        cancelValueEdit();
    }
}

// -------------------------------------------------------------- value lists

void TFrmAllSetting::cboModelChange()
{
    const int index = cboModel->currentIndex();
    // Model ID 0 stands for "no model chosen" and is passed on as such.
    const int modelId = index >= 0 && index < m_modelIds.size() ? m_modelIds[index] : 0;
    QList<TParaRow> paras;
    if (m_values)
        m_values->Parameters(modelId, paras);
    const TXMLLan *lan = GolbalCtrl ? GolbalCtrl->XMLLan.get() : nullptr;
    // Changing the row count can move the current cell and so call SgUnitSelectCell while the rows
    // are half filled.
    m_paraRefill = true;
    // One title row and at least one more: five parameters make 6 rows, none make 2, the second
    // one being blank. Row 1 therefore exists in any case.
    SgUnit->setRowCount(std::max<qsizetype>(paras.size(), 1) + 1);
    for (int r = 1; r < SgUnit->rowCount(); ++r) {
        QString id, name;
        if (r - 1 < paras.size()) {
            id = QString::number(paras[r - 1].ParaID);
            name = lan ? lan->GetCaptionText(QStringLiteral("CommonValue"), id, paras[r - 1].ItemTag,
                                             QStringLiteral("ParaDisName"))
                       : id;
        }
        setCell(SgUnit, r, 0, id);
        setCell(SgUnit, r, 1, name);
        setCell(SgUnit, r, 2, QString());
    }
    m_paraRefill = false;
    // The same row number now means another parameter, so the last row is forgotten. Otherwise
    // SgUnitSelectCell would return early and keep the old units.
    m_lastParaRow = -1;
    int row = SgUnit->currentRow();
    // The row of the previous model is kept where the new list is long enough; otherwise the first
    // parameter is taken.
    if (row < 1 || row >= SgUnit->rowCount())
        row = 1;
    {
        const QSignalBlocker block(SgUnit);
        SgUnit->setCurrentCell(row, 1);
    }
    labDrop->setText(cellText(SgUnit, row, 1));
    SgUnitSelectCell(row);
}

// Loads the units of the chosen parameter and, through cboUnitListChange, its values. Calls during
// a refill, on the title row or for the row already loaded are passed over.
void TFrmAllSetting::SgUnitSelectCell(int row)
{
    if (m_paraRefill || row < 1 || row == m_lastParaRow)
        return;
    // A pending edit has to be posted before m_paraId and the unit list change, since
    // PostValueEdit takes its keys from them and would store the value under the wrong parameter.
    if (m_editRow >= 0 && !PostValueEdit() && !m_validationFailed)
        cancelValueEdit();
    m_lastParaRow = row;
    labDrop->setText(cellText(SgUnit, row, 1));
    m_paraId = cellText(SgUnit, row, 0).isEmpty() ? QStringLiteral("0") : cellText(SgUnit, row, 0);
    m_units.clear();
    {
        const QSignalBlocker block(cboUnitList);
        cboUnitList->clear();
        QList<TParaUnitRow> units;
        if (m_values)
            m_values->Units(m_paraId.toInt(), units);
        const TXMLLan *lan = GolbalCtrl ? GolbalCtrl->XMLLan.get() : nullptr;
        for (TParaUnitRow u : units) {
            // The catalogue key is the two numbers written one after the other: category 12 with
            // sub-unit 3 gives "123".
            const QString key = QString::number(u.UnitCategoryID) + QString::number(u.SubUnitCategoryID);
            if (lan) {
                const QString shortName = lan->GetCatalogText(QStringLiteral("UnitCategory"), key, QStringLiteral("UnitName"));
                const QString longName =
                    lan->GetCatalogText(QStringLiteral("UnitCategory"), key, QStringLiteral("UnitNameExt"));
                // An empty catalogue text leaves the name that came from the store.
                if (!shortName.isEmpty())
                    u.UnitName = shortName;
                if (!longName.isEmpty())
                    u.UnitNameExt = longName;
            }
            // Position i in m_units belongs to entry i of the box; currentUnit depends on this.
            m_units.append(u);
            cboUnitList->addItem(u.UnitName);
        }
        cboUnitList->setCurrentIndex(cboUnitList->count() > 0 ? 0 : -1);
    }
    // Filling the box by code sends no activated signal, so the values are loaded by a direct
    // call.
    cboUnitListChange();
    // A parameter whose unit has a blank name gets a locked box. Its first entry is still current,
    // so the range and the values of that unit stay in use.
    const bool shown = !cboUnitList->currentText().trimmed().isEmpty();
    if (GolbalCtrl)
        GolbalCtrl->SetControlEnabled(cboUnitList, shown, !shown, this);
    else
        cboUnitList->setEnabled(shown);
    if (!shown) {
        const QSignalBlocker block(cboUnitList);
        cboUnitList->setCurrentIndex(cboUnitList->count() > 0 ? 0 : -1);
    }
}

// Points into m_units, so the result is valid until that list is rebuilt by SgUnitSelectCell. It
// is null when the box is empty, and callers test for that.
const TParaUnitRow *TFrmAllSetting::currentUnit() const
{
    const int i = cboUnitList->currentIndex();
    return i >= 0 && i < m_units.size() ? &m_units[i] : nullptr;
}

// Shows the long name and the input range of the chosen unit and loads its values. Without a unit,
// table, rows and edit state are emptied together, so no row index outlives its data.
void TFrmAllSetting::cboUnitListChange()
{
    const TParaUnitRow *u = currentUnit();
    if (!u) {
        labUnitItem->clear();
        labInputRange->clear();
        m_valueRefill = true;
        QUnitMast->removeRows(0, QUnitMast->rowCount());
        m_valueRows.clear();
        m_editRow = -1;
        m_valueRefill = false;
        return;
    }
    labUnitItem->setText(u->UnitNameExt);
    // PostValueEdit hands this same text to CheckValueRow together with the two limits.
    labInputRange->setText(FloatToStr(u->InputMin) + QStringLiteral(" - ") + FloatToStr(u->InputMax));
    loadValues();
}

// Rebuilds the table from the store and ends any edit in progress. Afterwards row i of the table
// is m_valueRows[i], which the deleting, posting and key handling rely on.
void TFrmAllSetting::loadValues()
{
    const TParaUnitRow *u = currentUnit();
    m_valueRows.clear();
    if (m_values && u)
        m_values->Values(m_paraId.toInt(), u->UnitCategoryID, u->SubUnitCategoryID, m_valueRows);
    m_valueRefill = true;
    QUnitMast->removeRows(0, QUnitMast->rowCount());
    for (const TValueRow &v : m_valueRows) {
        QList<QStandardItem *> items;
        const bool locked = IsProtectedRecNumber(v.RecNumber);
        // These texts follow the order of ValueColumn.
        for (const QString &text :
             {QString::number(v.SortNo), FloatToStr(v.NumPopData), QString::number(v.RecNumber),
              QString::number(v.ParaID), QString::number(v.UnitCategoryID), QString::number(v.SubUnitCategoryID),
              QString::number(v.LanID), v.ParaDisName}) {
            auto *item = new QStandardItem(text);
            // Here items.size() is the column of the item being made. Columns 0 and 1 stay
            // editable in unprotected rows; from 2 on, the key columns are read-only in each row.
            if (locked || items.size() >= vcRecNumber)
                item->setFlags(item->flags() & ~Qt::ItemIsEditable);
            items.append(item);
        }
        QUnitMast->appendRow(items);
    }
    m_editRow = -1;
    m_editNew = false;
    m_validationFailed = false;
    m_valueRefill = false;
}

// Opens an edit. A row beyond m_valueRows is one that is not stored yet: with 4 stored rows, 0 to
// 3, row 4 is new. The starting order number is kept so that PostValueEdit can see whether it was
// changed.
void TFrmAllSetting::beginValueEdit(int row)
{
    m_editRow = row;
    m_editNew = row >= m_valueRows.size();
    m_editStartSort = m_editNew ? -1 : m_valueRows[row].SortNo;
    m_validationFailed = false;
}

// Undoes an edit by loading the stored values again, which drops both typed text and an unstored
// row. Without an edit nothing is reloaded.
void TFrmAllSetting::cancelValueEdit()
{
    if (m_editRow >= 0)
        loadValues();
}

// Checks and stores the open edit. True means stored or nothing to store. False has two meanings,
// told apart by m_validationFailed: set, the entry was refused and stays on screen for correction;
// clear, nothing was stored for another reason and the caller normally reloads with
// cancelValueEdit.
bool TFrmAllSetting::PostValueEdit()
{
    if (m_editRow < 0 || m_posting)
        return m_editRow < 0;
    // Message boxes and the reload below move the focus and the current row, which could call this
    // method again. The flag blocks that and is reset on each way out.
    const QScopedValueRollback<bool> posting(m_posting, true);
    // A cell still being typed into counts as entered.
    const QModelIndex index = dbgUnitItem->currentIndex();
    // An open editor has not yet written its text into the model, so it is told to do so before
    // the cells are read. The slot is protected in the view class and is therefore called by name.
    if (QWidget *editor = dbgUnitItem->indexWidget(index))
        QMetaObject::invokeMethod(dbgUnitItem, "commitData", Q_ARG(QWidget *, editor));
    const TParaUnitRow *u = currentUnit();
    m_validationFailed = false;
    if (!u || !m_values)
        return false;
    const int row = m_editRow;
    int sort = 0;
    double value = 0;
    const TValueCheck check =
        CheckValueRow(QUnitMast->item(row, vcSortNo)->text(), QUnitMast->item(row, vcNumPopData)->text(),
                      u->InputMin, u->InputMax, labInputRange->text(), sort, value);
    // Shared by the refusals below: marks the entry as refused, tells the user and gives the false
    // to return.
    auto refuse = [this](const QString &text) {
        m_validationFailed = true;
        ShowMessageText(text, mtInformation, mbOKOnly);
        return false;
    };
    if (!check.Ok())
        return refuse(MessageText(check.MessageKey) + check.Suffix);
    const int para = m_paraId.toInt();
    // The test is skipped when a stored row keeps its order number, because the store would find
    // the row itself. A row saved with 30 again passes; one changed from 30 to 20 is tested.
    if ((m_editNew || sort != m_editStartSort) &&
        m_values->SortNoTaken(para, u->UnitCategoryID, u->SubUnitCategoryID, sort))
        return refuse(MessageText(QStringLiteral("MSG0019")));
    const bool ok = m_editNew ? m_values->InsertValue(para, u->UnitCategoryID, u->SubUnitCategoryID, sort, value)
                              : m_values->UpdateValue(m_valueRows[row].RecNumber, sort, value);
    // Leaves m_validationFailed clear, which tells the caller that the store and not the entry was
    // the cause.
    if (!ok)
        return false;
    // The reload brings the table in line with the store and closes the edit. The pointer u and
    // the old row number are not used after it.
    loadValues();
    return true;
}

// Adds a value and stores it at once with valid starting contents, the lowest value allowed. The
// user then edits a row that is already in the store.
void TFrmAllSetting::sbAddClick()
{
    const TParaUnitRow *u = currentUnit();
    if (!u)
        return;
    // An earlier edit has to be finished first. If it was refused, adding stops here so that the
    // entry can be corrected.
    if (m_editRow >= 0 && !PostValueEdit()) {
        if (m_validationFailed)
            return;
        cancelValueEdit();
    }
    // Steps of ten leave free numbers between rows: after a last number of 30 the new row gets 40,
    // and an empty list starts at 10.
    const int lastSort = m_valueRows.isEmpty() ? 0 : m_valueRows.last().SortNo;
    m_valueRefill = true;
    // Two cells are enough, since posting reads the order number and the value; the reload fills
    // in the keys.
    QUnitMast->appendRow({new QStandardItem(QString::number(lastSort + 10)), new QStandardItem(FloatToStr(u->InputMin))});
    m_valueRefill = false;
    const int row = QUnitMast->rowCount() - 1;
    dbgUnitItem->setCurrentIndex(QUnitMast->index(row, vcNumPopData));
    beginValueEdit(row);
    if (PostValueEdit()) {
        UnitsChanged = true;
        // Posting has rebuilt the table, so the model index must be taken anew.
        dbgUnitItem->setCurrentIndex(QUnitMast->index(QUnitMast->rowCount() - 1, vcNumPopData));
    } else {
        UnitsChanged = false;
        if (!m_validationFailed)
            cancelValueEdit();
    }
}

// Deletes the current value. The order of the tests matters: a row beyond m_valueRows has no
// record to look at, so new rows are dealt with before the protected and last-value checks.
void TFrmAllSetting::sbDeleteClick()
{
    const int row = dbgUnitItem->currentIndex().row();
    if (row < 0)
        return;
    // A row not yet stored needs no delete; reloading the table is enough to drop it.
    if (m_editRow == row && m_editNew) {
        cancelValueEdit();
        return;
    }
    if (row >= m_valueRows.size())
        return;
    if (IsProtectedRecNumber(m_valueRows[row].RecNumber)) {
        ShowMessageKey(QStringLiteral("MSG0067"), mtInformation, mbOKOnly);
        return;
    }
    // The last value of a list cannot be deleted, so a list that has values keeps at least one.
    if (m_valueRows.size() <= 1) {
        ShowMessageKey(QStringLiteral("MSG0068"), mtInformation, mbOKOnly);
        return;
    }
    if (m_values && m_values->DeleteValue(m_valueRows[row].RecNumber))
        UnitsChanged = true;
    loadValues();
    // The row that moved up into the gap becomes current. After deleting row 4 of five rows, 0 to
    // 4, four are left and min(4, 3) picks row 3.
    if (QUnitMast->rowCount() > 0)
        dbgUnitItem->setCurrentIndex(QUnitMast->index(std::min(row, QUnitMast->rowCount() - 1), vcNumPopData));
}

// ------------------------------------------------------------- unit schemes

void TFrmAllSetting::setUpSchemePage()
{
    // The hidden labels must exist under these names, as the pointer is used untested.
    auto label = [this](const QString &name) { return findChild<QLabel *>(name)->text(); };
    setCell(SgUnitGroup, 0, 0, label(QStringLiteral("labSgUnitGroup0")));
    setCell(SgUnitGroup, 0, 1, label(QStringLiteral("labSgUnitGroup1")));
    setCell(SgUnitGroup, 0, 2, QStringLiteral("0"));
    markFixedRow(SgUnitGroup);
    setCell(SgUnitGroupDetail, 0, 0, label(QStringLiteral("labSgUnitGroupDetail0")));
    setCell(SgUnitGroupDetail, 0, 1, label(QStringLiteral("labSgUnitGroupDetail1")));
    markFixedRow(SgUnitGroupDetail);
    // Both stay off until SgUnitGroupSelectCell meets a row that may be changed.
    BitBtnMod->setEnabled(false);
    BitBtnDel->setEnabled(false);
    LoadSchemeList();
    // LoadSchemeList loads the details itself when it finds the saved scheme. This call covers the
    // case where it finds none and the details would stay empty.
    loadDetails(SchemeIdOfRow(m_schemeRow), currentModuleId());
}

// Gives 0 for the title row, for rows outside the grid and for a row with an empty ID cell. The
// free-units row holds "0" itself, so 0 means "no scheme" throughout.
int TFrmAllSetting::SchemeIdOfRow(int row) const
{
    return row >= 1 && row < SgUnitGroup->rowCount() ? cellText(SgUnitGroup, row, 2).toInt() : 0;
}

// m_moduleIds runs parallel to the entries of CmbModule; 0 is returned when nothing is chosen.
int TFrmAllSetting::currentModuleId() const
{
    const int i = CmbModule->currentIndex();
    return i >= 0 && i < m_moduleIds.size() ? m_moduleIds[i] : 0;
}

// Rebuilds the scheme list: row 0 the title, row 1 free units, row 2 the first stored scheme, then
// the others, so scheme i stands in row i + 2. It then selects the scheme in DefaultSchemeID if
// the list still has it.
void TFrmAllSetting::LoadSchemeList()
{
    QList<TSchemeRow> schemes;
    if (m_schemes)
        m_schemes->Schemes(schemes);
    auto label = [this](const QString &name) { return findChild<QLabel *>(name)->text(); };
    const TSchemeTexts texts;
    m_schemeRefill = true;
    // Three schemes make 5 rows. An empty list makes 3, with row 2 showing its fixed text and no
    // ID.
    SgUnitGroup->setRowCount(std::max<qsizetype>(schemes.size(), 1) + 2);
    setCell(SgUnitGroup, 1, 0, label(QStringLiteral("labSgUnitGroup2")));
    setCell(SgUnitGroup, 1, 1, label(QStringLiteral("labSgUnitGroup3")));
    setCell(SgUnitGroup, 1, 2, QStringLiteral("0"));
    setCell(SgUnitGroup, 2, 0, label(QStringLiteral("labSgUnitGroup4")));
    setCell(SgUnitGroup, 2, 1, label(QStringLiteral("labSgUnitGroup5")));
    setCell(SgUnitGroup, 2, 2, QString());
    for (int i = 0; i < schemes.size(); ++i) {
        const int row = i + 2;
        // The first scheme keeps the fixed label texts set above; of its record just the ID is
        // used.
        if (i > 0) {
            setCell(SgUnitGroup, row, 0, texts.Shown(schemes[i].SchemeID, QStringLiteral("SchemeName"), schemes[i].SchemeName));
            setCell(SgUnitGroup, row, 1, texts.Shown(schemes[i].SchemeID, QStringLiteral("Memol"), schemes[i].Memol));
        }
        setCell(SgUnitGroup, row, 2, QString::number(schemes[i].SchemeID));
    }
    // After a delete the old row may lie past the end, so it is pulled back to the last one.
    if (m_schemeRow >= SgUnitGroup->rowCount())
        m_schemeRow = SgUnitGroup->rowCount() - 1;
    SgUnitGroup->setCurrentCell(m_schemeRow, 0);
    m_schemeRefill = false;

    fitColumns(SgUnitGroup);
    const int wanted = GolbalCtrl ? GolbalCtrl->DefaultSchemeID : 0;
    for (int row = 2; row < SgUnitGroup->rowCount(); ++row)
        if (wanted != 0 && SchemeIdOfRow(row) == wanted) {
            // Forces the handler to run even if the row number is unchanged, because the list
            // behind it is new. The cell is set under the refill flag, so the handler runs once,
            // by the direct call.
            m_lastSchemeRow = -1;
            m_schemeRefill = true;
            SgUnitGroup->setCurrentCell(row, 0);
            m_schemeRefill = false;
            SgUnitGroupSelectCell(row);
            break;
        }
    LabNewUnit->setText(cellText(SgUnitGroup, m_schemeRow, 0));
}

// Long words of some languages: a column grows to its texts (the grid
// scrolls sideways) and never shrinks below its design width.
void TFrmAllSetting::fitColumns(QTableWidget *grid)
{
    for (int c = 0; c < grid->columnCount(); ++c) {
        if (grid->isColumnHidden(c))
            continue;
        // The present width serves as the lower limit. A column once grown from 150 to 180 starts
        // from 180 at the next call, so widths grow over time and do not fall back.
        const int design = grid->columnWidth(c);
        grid->resizeColumnToContents(c);
        if (grid->columnWidth(c) < design)
            grid->setColumnWidth(c, design);
    }
}

// Fills the right-hand grid for one scheme and module. m_readOnlyScheme has to be up to date
// before the call, as it decides the background.
void TFrmAllSetting::loadDetails(int schemeId, int moduleId)
{
    QList<TSchemeDetailRow> rows;
    if (m_schemes)
        m_schemes->Details(schemeId, moduleId, rows);
    const TXMLLan *lan = GolbalCtrl ? GolbalCtrl->XMLLan.get() : nullptr;
    m_detailRefill = true;
    CmbCheck->hide();
    SgUnitGroupDetail->setRowCount(std::max<qsizetype>(rows.size(), 1) + 1);
    // An empty result leaves one data row, which may still hold texts of the previous scheme.
    for (int c = 0; c < 5; ++c)
        setCell(SgUnitGroupDetail, 1, c, QString());
    for (int i = 0; i < rows.size(); ++i) {
        const TSchemeDetailRow &d = rows[i];
        const QString itemName =
            lan ? lan->GetCaptionText(QStringLiteral("ModelDetail"),
                                      QString::number(d.ModelID) + QString::number(d.ItemID), d.ItemTag,
                                      QStringLiteral("ItemName"))
                : d.ItemName;
        const QString unitName =
            lan ? lan->GetCatalogText(QStringLiteral("UnitCategory"),
                                      QString::number(d.UnitCategoryID) + QString::number(d.SubUnitCategoryID),
                                      QStringLiteral("UnitName"))
                : QString::number(d.SubUnitCategoryID);
        // The stored item name is the fallback when the language has no caption for the item.
        setCell(SgUnitGroupDetail, i + 1, 0, itemName.isEmpty() ? d.ItemName : itemName);
        setCell(SgUnitGroupDetail, i + 1, 1, unitName);
        setCell(SgUnitGroupDetail, i + 1, 2, QString::number(d.UnitCategoryID));
        setCell(SgUnitGroupDetail, i + 1, 3, QString::number(d.SubUnitCategoryID));
        setCell(SgUnitGroupDetail, i + 1, 4, QString::number(d.ItemID));
    }
    for (int r = 1; r < SgUnitGroupDetail->rowCount(); ++r)
        for (int c = 0; c < 2; ++c)
            cell(SgUnitGroupDetail, r, c)->setBackground(m_readOnlyScheme ? QBrush(kGrey) : QBrush());
    // Without a current cell and a last row, a click on any row counts as a change and opens the
    // unit box, even on the row used before the reload.
    m_lastDetailRow = -1;
    SgUnitGroupDetail->setCurrentCell(-1, -1);
    m_detailRefill = false;
    fitColumns(SgUnitGroupDetail);
}

// The scheme stays as it is; only its units for the newly chosen module are loaded.
void TFrmAllSetting::CmbModuleChange()
{
    loadDetails(SchemeIdOfRow(m_schemeRow), currentModuleId());
}

// Makes a scheme row the chosen one and puts it into GolbalCtrl at once, without waiting for OK.
// It is called by the grid and directly by code; m_lastSchemeRow stops repeated loading, so
// callers that rebuilt the list reset it to -1 first.
void TFrmAllSetting::SgUnitGroupSelectCell(int row)
{
    if (m_schemeRefill || row == m_lastSchemeRow)
        return;
    if (row < 1) {
        // The title row cannot be chosen.
        m_schemeRefill = true;
        // The selection goes back to the row chosen before, or to row 1 if there is none. The flag
        // keeps this from being taken as a new choice.
        SgUnitGroup->setCurrentCell(std::max(m_schemeRow, 1), 0);
        m_schemeRefill = false;
        return;
    }
    m_lastSchemeRow = row;
    m_schemeRow = row;
    // When code calls this directly, the grid's own current row has to follow.
    if (SgUnitGroup->currentRow() != row) {
        m_schemeRefill = true;
        SgUnitGroup->setCurrentCell(row, 0);
        m_schemeRefill = false;
    }
    if (GolbalCtrl)
        GolbalCtrl->UnitFreedom = row == 1;
    // Row 1, free units, and row 2, the first scheme, cannot be changed, renamed or deleted. This
    // must be set before loadDetails, which colours the cells by it.
    m_readOnlyScheme = row <= 2;
    CmbCheck->setVisible(false);
    SgUnitGroupDetail->setSelectionMode(m_readOnlyScheme ? QAbstractItemView::NoSelection
                                                         : QAbstractItemView::SingleSelection);
    BitBtnMod->setEnabled(!m_readOnlyScheme);
    BitBtnDel->setEnabled(!m_readOnlyScheme);
    const int schemeId = SchemeIdOfRow(row);
    LabNewUnit->setText(cellText(SgUnitGroup, row, 0));
    loadDetails(schemeId, currentModuleId());
    if (GolbalCtrl)
        GolbalCtrl->DefaultSchemeID = schemeId;
    SchemeChanged = true;
}

// Opens the unit box over the unit cell of the clicked row, filled with the sub-units of that
// row's category. Read-only schemes get no box.
void TFrmAllSetting::SgUnitGroupDetailSelectCell(int row)
{
    if (m_readOnlyScheme)
        return;
    if (m_detailRefill) {
        CmbCheck->hide();
        return;
    }
    if (row < 1 || row == m_lastDetailRow)
        return;
    m_lastDetailRow = row;
    const QString category = cellText(SgUnitGroupDetail, row, 2);
    const QString unitText = cellText(SgUnitGroupDetail, row, 1);
    CmbCheck->hide();
    // The blank row of an empty scheme has no unit to choose.
    if (category.isEmpty() || unitText.isEmpty())
        return;
    m_checkSubUnits.clear();
    {
        const QSignalBlocker block(CmbCheck);
        CmbCheck->clear();
        const TXMLLan *lan = GolbalCtrl ? GolbalCtrl->XMLLan.get() : nullptr;
        // Category 99 is not looked up: its one choice is the unit the row already has. For other
        // categories that GolbalCtrl->UnitManager does not find, the box stays empty.
        if (category != QLatin1String("99")) {
            const TSingleUnit *unit =
                GolbalCtrl && GolbalCtrl->UnitManager ? GolbalCtrl->UnitManager->FindCategory(category.toInt()) : nullptr;
            if (unit)
                for (const TSingleSubUnit &s : unit->SubUnits) {
                    QString name = lan ? lan->GetCatalogText(QStringLiteral("UnitCategory"),
                                                             category + QString::number(s.SubUnitCategoryId),
                                                             QStringLiteral("UnitName"))
                                       : QString();
                    CmbCheck->addItem(name.isEmpty() ? s.UnitName : name);
                    // Runs parallel to the entries of the box, so CmbCheckExit can turn the chosen
                    // index into a sub-unit ID.
                    m_checkSubUnits.append(s.SubUnitCategoryId);
                }
        } else {
            CmbCheck->addItem(unitText);
            m_checkSubUnits.append(cellText(SgUnitGroupDetail, row, 3).toInt());
        }
        CmbCheck->setCurrentIndex(CmbCheck->findText(unitText));
    }
    const QRect rect = SgUnitGroupDetail->visualItemRect(cell(SgUnitGroupDetail, row, 1));
    // The cell's place is given in the grid's viewport, while the box is placed in its own parent,
    // so the point has to be converted.
    const QPoint topLeft = SgUnitGroupDetail->viewport()->mapTo(CmbCheck->parentWidget(), rect.topLeft());
    // A grid 400 pixels wide gives a box of 259 pixels with up to 16 rows, title included, and one
    // of 240 with more.
    const int width = SgUnitGroupDetail->width() - (SgUnitGroupDetail->rowCount() <= 16 ? 141 : 160);
    CmbCheck->setGeometry(topLeft.x() + 1, topLeft.y() + 1, width, std::max(rect.height() - 2, 18));
    CmbCheck->raise();
    CmbCheck->show();
}

// Takes the unit chosen in the box into the grid and writes it to the store straight away. An
// unchanged text, an invalid index or a missing row ends it without a write.
void TFrmAllSetting::CmbCheckExit()
{
    const int row = m_lastDetailRow;
    const int index = CmbCheck->currentIndex();
    if (row < 1 || index < 0 || index >= m_checkSubUnits.size() ||
        CmbCheck->currentText() == cellText(SgUnitGroupDetail, row, 1))
        return;
    setCell(SgUnitGroupDetail, row, 1, CmbCheck->currentText());
    // The hidden sub-unit cell must change together with the text, since the next opening of the
    // box reads both.
    setCell(SgUnitGroupDetail, row, 3, QString::number(m_checkSubUnits[index]));
    if (m_schemes)
        m_schemes->SetDetailUnit(SchemeIdOfRow(m_schemeRow), currentModuleId(),
                                 cellText(SgUnitGroupDetail, row, 4).toInt(), m_checkSubUnits[index]);
}

// Asks for name and memo of a new scheme, stores it and selects it. The list is reloaded after a
// refused name too, but the selection moves on success alone.
void TFrmAllSetting::BitBtnAddClick()
{
    if (!m_schemes)
        return;
    TFrmUnitAdd dialog(this);
    TUnitSchemeStore *store = m_schemes.get();
    // The dialog holds a plain pointer to the store. That works because the dialog is local and
    // modal, while m_schemes lives as long as this form.
    dialog.NameTaken = [store](const QString &name) { return store->NameTaken(name); };
    dialog.exec();
    if (dialog.Accepted) {
        const TSchemeWrite r = store->AddScheme(dialog.EdiSchemeName->text(), dialog.EdiMemo->text());
        if (r == TSchemeWrite::DuplicateName)
            ShowMessageKey(QStringLiteral("MSGSCHEMEEXISTS"), mtWarning, mbOKOnly);
        LoadSchemeList();
        if (r == TSchemeWrite::Done) {
            // The new scheme can land on a row number already chosen: an empty list has 3 rows,
            // and so does a list with one scheme. Without the reset the handler would return
            // early.
            m_lastSchemeRow = -1;
            SgUnitGroupSelectCell(SgUnitGroup->rowCount() - 1);
        }
    }
    refreshHelpContext();
}

// Changes name and memo of the chosen scheme. It leaves quietly when the scheme cannot be read
// from the store.
void TFrmAllSetting::BitBtnModClick()
{
    if (!m_schemes || m_readOnlyScheme)
        return;
    const int schemeId = SchemeIdOfRow(m_schemeRow);
    TSchemeRow row;
    if (!m_schemes->Scheme(schemeId, row))
        return;
    TFrmUnitAdd dialog(this);
    TUnitSchemeStore *store = m_schemes.get();
    // The scheme's own ID goes along, so the store knows which scheme the name is meant for.
    dialog.NameTaken = [store, schemeId](const QString &name) { return store->NameTaken(name, schemeId); };
    // The stored texts are edited, not the translated ones in the grid. Otherwise a mere OK would
    // save a translation, and TSchemeTexts would then take it for the user's own text.
    dialog.EdiSchemeName->setText(row.SchemeName);
    dialog.EdiMemo->setText(row.Memol);
    dialog.exec();
    if (dialog.Accepted) {
        const TSchemeWrite r = store->RenameScheme(schemeId, dialog.EdiSchemeName->text(), dialog.EdiMemo->text());
        if (r == TSchemeWrite::DuplicateName)
            ShowMessageKey(QStringLiteral("MSGSCHEMEEXISTS"), mtWarning, mbOKOnly);
        // Nothing was written when the result is Unchanged, so the list needs no reload.
        if (r != TSchemeWrite::Unchanged) {
            LoadSchemeList();
            LabNewUnit->setText(cellText(SgUnitGroup, m_schemeRow, 0));
        }
    }
    refreshHelpContext();
}

// Deletes the chosen scheme after a question and then selects the last row of the shortened list.
// That may be the read-only first scheme, which switches the change and delete buttons off again.
void TFrmAllSetting::BitBtnDelClick()
{
    if (!m_schemes || m_readOnlyScheme)
        return;
    if (ShowMessageKey(QStringLiteral("MSG0018"), mtConfirmation, mbYesNo) == mrNo) {
        refreshHelpContext();
        return;
    }
    m_schemes->DeleteScheme(SchemeIdOfRow(m_schemeRow));
    LoadSchemeList();
    // The last row can carry the number of the deleted one: of 5 rows, 0 to 4, deleting row 3
    // leaves row 3 as the last, now with another scheme. The reset makes the handler load it.
    m_lastSchemeRow = -1;
    SgUnitGroupSelectCell(SgUnitGroup->rowCount() - 1);
    refreshHelpContext();
}

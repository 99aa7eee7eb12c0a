#pragma once
// The settings dialog: drop-down value lists, language and market area,
// unit schemes and the version text, on four pages.
#include "UFrmShell.h"
#include "USettingStore.h"

#include <QList>
#include <QStringList>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QStandardItemModel;
class QTableView;
class QTableWidget;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

class TFrmAllSetting : public TFrmShell
{
    Q_OBJECT
public:
    explicit TFrmAllSetting(QWidget *parent = nullptr);
    ~TFrmAllSetting() override;

    // Read by the main window after the dialog has closed.
    bool LanguageChanged = false;   // reload the language file
    bool UnitsChanged = false;      // re-read the unit settings
    bool SchemeChanged = false;     // unit freedom and scheme to be saved

    // Language names of the rows of lvLanguage.
    static const QStringList &LanguageRows();
    // Area numbers offered for the catalogue's AreaCount.
    static QList<int> AreasForCount(int areaCount);

    // ------------------------------------------------------------ frame
    QLabel *labTitle = nullptr;
    QLabel *labSubTitle = nullptr;
    QToolButton *BitBtnGenaral = nullptr;
    QToolButton *BitBtnLanguage = nullptr;
    QToolButton *BitBtnUnit = nullptr;
    QToolButton *BitBtnVision = nullptr;
    QPushButton *BitBtnOK = nullptr;
    QStackedWidget *Notebook = nullptr;

    // ------------------------------------------------ value lists (page 0)
    QLabel *labModel = nullptr;
    QComboBox *cboModel = nullptr;
    QLabel *labParameter = nullptr;
    QTableWidget *SgUnit = nullptr;
    QLabel *labDrop = nullptr;
    QLabel *labUnit = nullptr;
    QComboBox *cboUnitList = nullptr;
    QLabel *labUnitItem = nullptr;
    QLabel *labRange = nullptr;
    QLabel *labInputRange = nullptr;
    QTableView *dbgUnitItem = nullptr;
    QStandardItemModel *QUnitMast = nullptr;
    QToolButton *sbAdd = nullptr;
    QToolButton *sbDelete = nullptr;

    // ---------------------------------------------------- language (page 1)
    QTreeWidget *lvLanguage = nullptr;
    QCheckBox *cbDefault = nullptr;
    QLabel *labArea = nullptr;
    QComboBox *cboAreaProduct = nullptr;

    // ------------------------------------------------ unit schemes (page 2)
    QLabel *labModule = nullptr;
    QComboBox *CmbModule = nullptr;
    QTableWidget *SgUnitGroup = nullptr;
    QTableWidget *SgUnitGroupDetail = nullptr;
    QComboBox *CmbCheck = nullptr;
    QLabel *labScheme = nullptr;
    QLabel *LabNewUnit = nullptr;
    QPushButton *BitBtnAdd = nullptr;
    QPushButton *BitBtnMod = nullptr;
    QPushButton *BitBtnDel = nullptr;

    // ----------------------------------------------------- version (page 3)
    QLabel *imgAbout = nullptr;
    QLabel *labVersion = nullptr;
    QLabel *labPublisher = nullptr;
    QLabel *labAddress = nullptr;

    // ------------------------------------------------------------ handlers
    void FormShow();
    void PageChange(int page);
    void BitBtnOKClick();

    void cboModelChange();
    void SgUnitSelectCell(int row);
    void cboUnitListChange();
    void sbAddClick();
    void sbDeleteClick();
    // Posts a pending edit of the value grid; false when it was refused or
    // failed (refused: the row stays open for correction).
    bool PostValueEdit();

    void lvLanguageSelect(QTreeWidgetItem *item);
    void cbDefaultClick();

    void CmbModuleChange();
    void SgUnitGroupSelectCell(int row);
    void SgUnitGroupDetailSelectCell(int row);
    void CmbCheckExit();
    void BitBtnAddClick();
    void BitBtnModClick();
    void BitBtnDelClick();
    // The scheme grid's current row and the scheme id it stands for.
    int SchemeRow() const { return m_schemeRow; }
    int SchemeIdOfRow(int row) const;
    void LoadSchemeList();

signals:
    // Emitted once when the dialog closes, after "System.ini" was written.
    void SettingsApplied(bool languageChanged, bool unitsChanged);

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool allPages() const;
    QWidget *makeValuesPage();
    QWidget *makeLanguagePage();
    QWidget *makeSchemePage();
    QWidget *makeVersionPage();
    QLabel *hiddenLabel(QWidget *parent, const char *name, int tag);
    void setUpValuesPage();
    void setUpSchemePage();
    void initLanguagePage();
    void writeSettings();
    void focusMoved(QWidget *now);
    void showPage(int page);

    // value lists
    void loadValues();
    void beginValueEdit(int row);
    void cancelValueEdit();
    const TParaUnitRow *currentUnit() const;

    // unit schemes
    void loadDetails(int schemeId, int moduleId);
    void fitColumns(QTableWidget *grid);
    int currentModuleId() const;
    void refreshHelpContext();

    std::unique_ptr<TValueListStore> m_values;
    std::unique_ptr<TUnitSchemeStore> m_schemes;

    QList<int> m_modelIds;          // parallel to cboModel
    QString m_paraId = QStringLiteral("0");
    int m_lastParaRow = -1;
    bool m_paraRefill = false;
    QList<TParaUnitRow> m_units;    // parallel to cboUnitList
    QList<TValueRow> m_valueRows;   // rows of QUnitMast as loaded
    int m_editRow = -1;             // row of a pending edit, -1 none
    bool m_editNew = false;
    int m_editStartSort = 0;
    bool m_validationFailed = false;
    bool m_valueRefill = false;
    bool m_posting = false;

    QList<int> m_moduleIds;         // parallel to CmbModule
    int m_schemeRow = 1;
    int m_lastSchemeRow = -1;
    int m_lastDetailRow = -1;
    bool m_readOnlyScheme = true;
    bool m_schemeRefill = false;
    bool m_detailRefill = false;
    QList<int> m_checkSubUnits;     // parallel to CmbCheck

    bool m_languageInitialised = false;
    bool m_defaultClicked = false;
    bool m_closed = false;
    QMetaObject::Connection m_focusConnection;
    bool m_shown = false;
    QList<QLabel *> m_areaLabels;
    QList<QLabel *> m_languageLabels;
};

#pragma once
// The characteristic editor of the model pickers: edits a temporary copy of
// one catalogue row (cylinder, valve, silencer, speed controller or
// quick-exhaust valve, tube) and, when the user confirms, keeps the copy as
// a model of its own. Local catalogue only.
#include "UCharacterValues.h"
#include "UFrmShell.h"

#include <QSqlDatabase>

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableWidget;

class TFrmCharacterChange : public TFrmShell
{
    Q_OBJECT
public:
    explicit TFrmCharacterChange(QWidget *parent = nullptr);
    ~TFrmCharacterChange() override;

    QLabel *labTitle = nullptr;
    QStackedWidget *Notebook1 = nullptr;
    QTableWidget *SgPropertiesDetail = nullptr;
    QLineEdit *EtValueInput = nullptr;
    QPushButton *BtnOK = nullptr;
    QPushButton *BtnCancel = nullptr;
    QPushButton *Button1 = nullptr;   // Add
    QPushButton *Button2 = nullptr;   // Delete
    // Description fields of the five pages.
    QLineEdit *Edt_ID_CIRCUIT = nullptr, *Edt_SINGLE_DOUBLE = nullptr, *Edt_IS_DUAL = nullptr,
              *Edt_AIRCUSHION = nullptr, *Edt_SIZE = nullptr;
    QLineEdit *Edt_CLASS_VALVE = nullptr, *Edt_TYPE_SW = nullptr, *Edt_TYPE_DIAMETER_P = nullptr,
              *Edt_TYPE_DIAMETER_A = nullptr, *Edt_TYPE_DIAMETER_EA = nullptr;
    QLineEdit *edtSil = nullptr;
    QLineEdit *edtClass = nullptr, *edtType = nullptr, *edtIn = nullptr, *edtOut = nullptr, *edtExh = nullptr;
    QLineEdit *edtTube = nullptr;

    // Copies the row (a temporary row, DelFlag 0) and loads the copy. False
    // when the copy could not be made; the dialog then shows nothing.
    bool Open(int rowId, const QString &tableName);

    // Set by OK, Add and Delete: the catalogue changed.
    bool Done() const { return m_done; }
    int NewId() const { return m_newId; }
    int SourceId() const { return m_sourceId; }
    QString TableName() const { return m_table; }
    const TCharacterValue &Values() const { return m_value; }

    void FormShow();
    void BtnOKClick();
    void BtnCancelClick();
    void Button1Click();
    void Button2Click();
    void SgPropertiesDetailSelectCell(int row);
    void EtValueInputExit();

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Fills the grid's value and mark columns from the loaded values.
    void fillRows();
    void placeEdit();
    // Reads the grid back and writes the copy; false when a message stopped it.
    bool save();
    bool filterKey(QKeyEvent *event);
    void fillDescriptions();
    QSqlDatabase database() const;

    TCharacterValue m_value;
    QString m_table;
    int m_newId = 0;
    int m_sourceId = 0;
    bool m_done = false;
    bool m_notNameRow = false;
    bool m_closing = false;
};

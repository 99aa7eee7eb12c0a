#pragma once
// The model-number picker of the cylinder screens: series that fit the
// circuit on the left, their models on the right, narrowed by connection
// type; answers the chosen model's Id. Every step asks the catalogue.
#include "UClientDataSet.h"
#include "UCommUnit.h"
#include "UFrmShell.h"
#include "UPickerCatalogue.h"

#include <QStringList>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;

class TFrmCommFittings_Ver2 : public TFrmShell
{
    Q_OBJECT
public:
    explicit TFrmCommFittings_Ver2(QWidget *parent = nullptr);
    ~TFrmCommFittings_Ver2() override;

    // ------------------------------------------- set by the caller
    int ComponentKind = pkCylinder;
    TCircuitStructure Circuit;
    // Id of the model to preselect, "0" for none; after OK the chosen Id
    // ("0" when the list is empty).
    QString CurrentModelId = QStringLiteral("0");
    bool PushLeft = false;
    bool UseSpeedControllerFilters = false;
    int LeftSpeedControlMode = 0;
    int RightSpeedControlMode = 0;
    // Entries of the two connection lists to preselect; -1 for none. A
    // caller that remembers no entry leaves the first at -1 (all types); a
    // caller that remembers one for a kind without an exhaust list need not
    // set the second.
    int ConnectionTypeIndex = -1;
    int ExhaustConnectionTypeIndex = 0;

    // ------------------------------------------- read by the caller
    bool Accepted = false;
    QString ChosenSeriesId;
    // The model number of the selected row as shown (column 0).
    QString ChosenModelNumber() const;

    // ------------------------------------------- the dialog's own
    QString ConnectionColumn;
    QString RightSpeedControllerFilter;
    QString LeftSpeedControllerFilter;
    QStringList SeriesIds;   // per row of sgSeries
    QStringList ModelIds;    // per row of sgModelNo
    TClientDataSet ClientDataSet;

    QLabel *labTitle = nullptr;
    QLabel *Labbtn1 = nullptr;
    QLabel *Labbtn2 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *labModelNoTitle = nullptr;
    QLabel *Label3 = nullptr;
    QFrame *shaModelNo2 = nullptr;
    QFrame *Shape3 = nullptr;
    QTableWidget *sgSeries = nullptr;
    QTableWidget *sgModelNo = nullptr;
    QFrame *panSolJoinStyle = nullptr;
    QGroupBox *gbSolJoinStyle = nullptr;
    QComboBox *cboSolJoinStyle = nullptr;
    QGroupBox *gbSolJoinStyle1 = nullptr;
    QComboBox *cboSolJoinStyle1 = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *Button1 = nullptr;

    // The SQL of one step (purpose TPickerPurpose) for the current state.
    TPickerQuery BuildPickerSql(int purpose, const QString &seriesId) const;
    // Runs it into ClientDataSet; true when rows came back.
    bool RunPickerQuery(const TPickerQuery &query);

    void FormShow();
    void sgSeriesSelectCell(int row);
    void sgModelNoSelectCell(int row);
    void cboSolJoinStyleChange();
    void cboSolJoinStyle1Change();
    void btnOkClick();
    void btnCancelClick();
    void Button1Click();
    void FillConnectionTypes();
    void FillExhaustConnectionTypes();
    void FillModelGrid();

protected:
    void showEvent(QShowEvent *event) override;

private:
    TPickerInput input() const;
    TPickerNarrowing narrowing() const;
    QString formText(const QString &item) const;
    void fillSeries();
    void preselect(int comboIndex, QComboBox *combo);
    void layoutForKind();

    bool m_fillingModels = false;
    bool m_noneEntry = false;   // cboSolJoinStyle1 starts with "no exhaust-port type"
};

#pragma once
// The model picker of the branch, special-circuit and manifold screens:
// LoadModelList fetches every candidate row with one query; the dialog then
// filters that list by series and connection type.
#include "UClientDataSet.h"
#include "UFrmShell.h"
#include "UPickerCatalogue.h"

#include <QPointer>
#include <QStringList>

class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QPushButton;
class QTableWidget;

// The manifold screen while it exists; it sets this itself. While it is
// visible the manifold picker offers no characteristic editor.
extern QPointer<QWidget> ManifoldScreen;

class TFrmCommFittings : public TFrmShell
{
    Q_OBJECT
public:
    explicit TFrmCommFittings(QWidget *parent = nullptr);
    ~TFrmCommFittings() override;

    // ------------------------------------------- set by the caller
    // The region is the program's CurAreaProduct (GetRegionField).
    int ComponentKind = pkCylinder;
    QString CylinderCode;
    QString QuickExhaustCode;
    QString SpeedControllerCode;
    QString ValveCode;
    bool PushPull = false;
    int RightSpeedControlMode = 0;
    int LeftSpeedControlMode = 0;
    bool UseSpeedControllerFilters = false;
    int CurrentModelId = 0;          // 0 for none
    int ConnectionTypeIndex = -1;    // -1 for none
    int ManifoldId = -1;             // kind 1: only the valves of this manifold
    int ManifoldValveClass = 3;      // kind 2: 3 direct, 4 base piping
    int RestrictSeries = 0;          // -1: bores from 20 mm, no valve series 125

    // ------------------------------------------- read by the caller
    bool Accepted = false;
    QString ChosenModelName;         // M_Name as stored
    QString ManifoldName;            // valves
    double SilencerArea = 0;         // valves: Area_Sil_Aea
    int OpenSwitch = 0;              // silencers: OPEN_SWICH
    // The Id of the selected model row; 0 when there is none.
    int ChosenModelId() const;

    // ------------------------------------------- the dialog's own
    QString ConnectionColumn;
    QStringList SeriesList;   // SeriesMst per row of sgSeries
    QStringList ModelIds;     // Id per row of sgModelNo
    TModelList ModelList;

    QLabel *labTitle = nullptr;
    QLabel *Labbtn1 = nullptr;
    QLabel *Labbtn2 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLabel *labModelNoTitle = nullptr;
    QFrame *shaModelNo1 = nullptr;
    QTableWidget *sgSeries = nullptr;
    QTableWidget *sgModelNo = nullptr;
    QFrame *panSolJoinStyle = nullptr;
    QGroupBox *gbSolJoinStyle = nullptr;
    QComboBox *cboSolJoinStyle = nullptr;
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *Button1 = nullptr;

    TPickerQuery BuildModelListSql() const;
    // Fetches the candidate rows; true when there are any. Only then is the
    // dialog shown.
    bool LoadModelList();

    void FormShow();
    void sgSeriesSelectCell(int row);
    void sgModelNoSelectCell(int row);
    void cboSolJoinStyleChange();
    void btnOkClick();
    void btnCancelClick();
    void Button1Click();
    void FillConnectionTypes();
    void FillModelGrid();
    void SelectCurrentModel();
    void ReadChosenModel(int row);

protected:
    void showEvent(QShowEvent *event) override;

private:
    QString currentSeries() const;
    void fillSeries();

    bool m_fillingSeries = false;
    bool m_fillingModels = false;
};

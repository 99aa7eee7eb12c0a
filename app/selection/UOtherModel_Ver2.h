#pragma once
// The model-changing dialog: up to three lists of catalogue models that could
// take the place of the chosen silencer and flow-control devices. It only
// shows the candidates and reports the choice.
//
// The caller sets the slots (an empty Sql for a list that is not needed),
// calls Execute, then reads Accepted and each slot's ID and Name.
#include "UClientDataSet.h"
#include "UFrmShell.h"

#include <array>

class QLabel;
class QPushButton;
class QStandardItemModel;
class QTableView;

struct TModelSlot
{
    int ID = 0;        // the current model's catalogue id
    QString Name;      // its model name
    QString Sql;       // its candidates (columns ID and M_NAME at least)
};

class TFrmOtherModel_Ver2 : public TFrmShell
{
    Q_OBJECT
public:
    explicit TFrmOtherModel_Ver2(QWidget *parent = nullptr);
    ~TFrmOtherModel_Ver2() override;

    QLabel *labTitle = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QTableView *dbSelectCyl = nullptr;   // slot 1
    QTableView *DBGrid1 = nullptr;       // slot 2
    QTableView *DBGrid2 = nullptr;       // slot 3
    QPushButton *btnOk = nullptr;
    QPushButton *btnCancel = nullptr;

    TClientDataSet QOtherModel1ClientDS;
    TClientDataSet QOtherModel2ClientDS;
    TClientDataSet QOtherModel3ClientDS;

    std::array<TModelSlot, 3> Slots;
    bool Accepted = false;

    // Shows the dialog modally; answers Accepted.
    bool Execute();

    void FormShow();
    void btnOkClick();
    void btnCancelClick();

    QTableView *SlotGrid(int slot) const { return m_grids[size_t(slot)]; }
    TClientDataSet &SlotData(int slot) const { return *m_data[size_t(slot)]; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void loadSlots();
    // False when the slot's query could not run.
    bool loadSlot(int slot);
    void clearSlot(int slot);

    std::array<QTableView *, 3> m_grids{};
    std::array<QStandardItemModel *, 3> m_models{};
    std::array<TClientDataSet *, 3> m_data{};
};

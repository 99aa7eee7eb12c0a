#pragma once
// The moment-of-inertia list editor: the input panel with its nine shape
// pages, the shape pictures, the part list with its signed totals.
#include "UFrmInfo.h"
#include "UInertakShell.h"
#include "UInertiaCalc.h"
#include "UMomentList.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QPointer>
#include <QVector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QStackedWidget;
class QTableView;
class TBaseClass;
class TFrmInfo;
class TSkinButton;
class TSpeedButtonEx;

// The list as the grid shows it: values converted to the units shown.
class TMomentModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    static const QStringList GridColumns;

    TMomentModel(TMomentList *list, QObject *parent);
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool setHeaderData(int section, Qt::Orientation orientation, const QVariant &value, int role) override;

    void Refresh();
    bool ReadOnly = true;
    std::function<QString(const QString &column, double value)> FormatNumber;

signals:
    void CheckChanged(int row, bool ticked);

private:
    TMomentList *m_list;
    QStringList m_titles;
};

class TFrmMoment : public TFrmShell
{
    Q_OBJECT
public:
    // One numeric input with its label and unit button.
    struct TParamInput
    {
        QString Sym;             // "I", "d1", ..., "AB"
        int ParaId = 0;          // 0 for the gear ratio
        QLabel *Label = nullptr;
        QComboBox *Input = nullptr;
        TSpeedButtonEx *Button = nullptr;
    };
    struct TPage
    {
        QWidget *Page = nullptr;
        QLabel *NameLabel = nullptr;
        QLineEdit *Name = nullptr;
        QRadioButton *RbM1 = nullptr;   // Rb_k_m1, or Rb_9_m2 on the gear page
        QRadioButton *RbCz = nullptr;   // Rb_k_Cz, or Rb_9_Ib on the gear page
        QComboBox *Material = nullptr;  // Cb_k_Cz
        QVector<TParamInput> Inputs;
        TParamInput *Find(const QString &sym);
    };

    TFrmMoment(TBaseClass *settings, QWidget *parent = nullptr);
    ~TFrmMoment() override;

    // Controls, named as the language file knows them.
    QFrame *PlImg = nullptr;
    QLabel *Img[9] = {};
    QLabel *LabImg[9] = {};
    QFrame *Highlight = nullptr;
    QFrame *Plinput = nullptr;
    QRadioButton *Rb_Jia = nullptr;
    QRadioButton *Rb_Jian = nullptr;
    QComboBox *CbXingZhuang = nullptr;
    QStackedWidget *NbMain = nullptr;
    TSkinButton *BtnCacl = nullptr;
    QLabel *LabM = nullptr;
    QLabel *LabI = nullptr;
    QLineEdit *Edt_m = nullptr;
    QLineEdit *Edt_I = nullptr;
    TSpeedButtonEx *BtnMM_in = nullptr;
    TSpeedButtonEx *BtnMU_in = nullptr;
    TSkinButton *Btndenglu = nullptr;
    TSkinButton *btnLoginCancel = nullptr;
    TSkinButton *BtnCopy = nullptr;
    TSkinButton *Btndel = nullptr;
    TSkinButton *BtnEdit = nullptr;
    TSkinButton *BtnNew = nullptr;
    QTableView *DBGridEh1 = nullptr;
    QCheckBox *ChbSelAll = nullptr;
    QLabel *LabHeji = nullptr;
    QLineEdit *EdtHeji_m = nullptr;
    QLineEdit *EdtHeji_I = nullptr;
    TSkinButton *BtnOk = nullptr;
    TSkinButton *BtnCancel = nullptr;
    QLabel *ColTitle[15] = {};   // 1 to 14
    QLabel *Label11 = nullptr;
    QLabel *Label12 = nullptr;
    TPage Pages[9];

    TMomentList List;
    TMomentModel *Model = nullptr;
    TInput Input;
    TMomentResult Result;
    bool Editing = false;

    // The signed totals of the list in kg and kg.m2.
    void ListTotals(double &mass, double &inertia) const { List.Totals(mass, inertia); }
    // Opens the list from the catalogue table (its columns, its rows).
    void OpenList(const class TDM *dm);
    void UpdateTotals();
    void SetGridReadOnly();
    void UpdateListButtons();
    TFrmInfo *InfoBox() const { return m_info; }

    // Handlers.
    void BtnNewClick();
    void BtnEditClick();
    void BtndengluClick();
    void btnLoginCancelClick();
    void BtnCopyClick();
    void BtndelClick();
    void ChbSelAllClick();
    void BtnOkClick();
    void BtnCancelClick();
    void BtnCaclClick();
    void CbXingZhuangChange();
    void Img1Click(int shape);
    void Rb_JiaClick();
    void Cb_2_CzChange();
    void Btn_1_IClick(TSpeedButtonEx *button);
    void Cb_1_IChange(TParamInput *input);
    bool Cb_1_IExit(TParamInput *input);
    bool Cb_9_ABExit();

    void SetupUnitControls();
    void UpdateInputEnables();
    void ApplyEditState();
    void LoadRowIntoInputs(int row);
    int CurrentRow() const;

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void buildPicturePanel(QWidget *parent);
    void buildInputPanel(QWidget *parent);
    void buildPage(int k);
    TSkinButton *commandButton(const char *name, QWidget *parent);
    void SetupShapesAndColumns();
    void setColumnTitle(const QString &column);
    void applyModeRule();
    void setHighlight(int shape);
    void writeRow(int row);
    QString formatColumn(const QString &column, double value) const;
    TSpeedButtonEx *buttonOfPara(int paraId) const;
    void setEnabled(TParamInput *in, bool on);
    double materialDensity(const TPage &page) const;

    TBaseClass *m_settings;
    QPointer<TFrmInfo> m_info;
    bool m_checking = false;
    TParamInput *m_typed = nullptr;   // typed in, not yet checked
    int m_lastShape = 0;
};

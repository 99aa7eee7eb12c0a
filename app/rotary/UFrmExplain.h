#pragma once
// The explanation dialog of the rotary result page: the legend of the
// marks, the series of a row, or the seven kinetic energies or required
// torques of the last run.
#include "UFrmShell.h"

class QFrame;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TFrmRotateSelect;

class TFrmExplain : public TFrmShell
{
    Q_OBJECT
public:
    explicit TFrmExplain(QWidget *parent = nullptr);

    // 0 legend, 1 series of the current row, 2 kinetic energies, 3 required torques.
    void Prepare(int mode, const TFrmRotateSelect &screen);
    void ShowExplainLegend(bool visible);

    QLabel *labSubTitle = nullptr, *labSubTitle1 = nullptr, *labSubTitle2 = nullptr, *labSubTitle3 = nullptr;
    QFrame *panSeriesPict = nullptr;
    QLabel *imaSeriesPict_CYL = nullptr;
    QPlainTextEdit *memUserNote_CYL = nullptr;
    QFrame *panEV_CAL = nullptr;
    QLineEdit *redEV[7] = {};
    QLabel *evCaption[7] = {};
    QLabel *evUnit[7] = {};
    QPlainTextEdit *Memo1 = nullptr, *mmo11 = nullptr;
    QFrame *panLegend = nullptr;
    QPushButton *BitBtnOK = nullptr;
    QString SeriesId;
};

#pragma once
// The copy dialog: which station's settings go onto which stations. The
// calling screen performs the copy.

#include "UFrmShell.h"

#include <QList>
#include <QPair>

class QButtonGroup;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

class TFrmManifoldCopy : public TFrmShell
{
    Q_OBJECT
public:
    explicit TFrmManifoldCopy(QWidget *parent = nullptr);

    QLabel *labTitle = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QButtonGroup *BaseGroup = nullptr;
    // Base buttons by Tag: [0] "None", [1..20] the stations.
    QList<QToolButton *> BaseButtons;
    // Destination buttons by Tag - 1, and the panels with their numbers.
    QList<QToolButton *> DestButtons;
    QList<QLabel *> DestPanels;
    QList<QToolButton *> SpareButtons;  // SpeedButton9 to SpeedButton12
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

    // Hides the bases, destinations and panels above count stations.
    void SetStationCount(int count);
    void SpeedButton26Click(QToolButton *dest);
    // After OK: (source, target) station indexes (0 based) to copy, in
    // destination order; a target above count is left out.
    QList<QPair<int, int>> CopyPairs(int count) const;
};

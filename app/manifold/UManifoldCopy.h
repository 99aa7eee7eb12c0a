#pragma once
// The copy dialog: which station's settings go onto which stations. The
// calling screen performs the copy.

#include "UFrmShell.h"

#include <QList>
#include <QPair>

class QButtonGroup;
class QCheckBox;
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
    // Destination check boxes by Tag - 1, each captioned with its station's
    // number; a checked one carries the source shown behind an arrow.
    QList<QCheckBox *> DestButtons;
    QList<QToolButton *> SpareButtons;  // SpeedButton9 to SpeedButton12
    QPushButton *BitBtn1 = nullptr;
    QPushButton *BitBtn2 = nullptr;

    // Hides the bases and destinations above count stations.
    void SetStationCount(int count);
    // The destination takes the pressed source; "None" takes it away.
    void SpeedButton26Click(QCheckBox *dest);
    // The source station a destination carries (1 to 20), 0 for none.
    int DestSource(int tag) const;
    // After OK: (source, target) station indexes (0 based) to copy, in
    // destination order; a target above count is left out.
    QList<QPair<int, int>> CopyPairs(int count) const;

private:
    QList<int> m_sources;  // by Tag - 1
};

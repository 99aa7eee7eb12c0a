#pragma once
// The program folder with the circuit simulation library and the cylinder
// library, and the simulation view of the manifold screens.
#include "ProgramFolderFixture.h"
#include "SIRQView.h"
#include "UFrmCommFittings.h"
#include "UFrmManifold.h"
#include "UManifoldComm.h"
#include "UPickerWidgets.h"

#include <QLineEdit>
#include <QSqlQuery>
#include <QTableWidget>
#include <QSqlRecord>

class ManifoldFixture : public ProgramFolderFixture
{
protected:
    ManifoldFixture()
        : ProgramFolderFixture({QStringLiteral("libSirq.so"), QStringLiteral("libTolm1.so")})
    {
    }
    void TearDown() override
    {
        main.CloseSimView();
        ProgramFolderFixture::TearDown();
    }

    // A catalogue row read straight from the database, for the expectations.
    QSqlRecord Row(const QString &table, int id)
    {
        QSqlQuery q(ctrl.Gateway->DataModule()->ADOConnection());
        q.exec(QStringLiteral("SELECT * FROM %1 WHERE ID=%2").arg(table).arg(id));
        return q.next() ? q.record() : QSqlRecord();
    }
    QSqlRecord FirstRow(const QString &table)
    {
        QSqlQuery q(ctrl.Gateway->DataModule()->ADOConnection());
        q.exec(QStringLiteral("SELECT * FROM %1").arg(table));
        return q.next() ? q.record() : QSqlRecord();
    }

    TMainControl main;
};

// The common part and three stations with their models, as the pickers
// leave them; the third station with another valve kind and supply mode.
inline void PickThreeStations(TFrmManifold &s)
{
    s.Design.Case.Pub.PubManihold_ID = 2;
    s.EdtManifoldnum->setText("XM5-M2");
    s.Design.Case.Pub.PubSilencer_ID = 3;
    s.EdtSilencerNum->setText("XSN-02");
    s.FillSupplyModes();
    s.ShowCommonInputs();
    for (int n = 0; n < 3; ++n) {
        TWizRec &w = s.Station(n).Wiz;
        w.SelectCylinderID = 5;
        w.LOD_CYLINDER.Set("XD2B32-100");
        w.OLD_LOD_CYLINDER.Set("XD2[SHIJI]32-[STROKE]");
        w.SelectCylSeries.Set("A3-000001");
        w.SelectValveID = 127;
        w.LOD_VALVE.Set("XM5120-C6");
        w.SelectTubeID = w.SelectTubeID2 = 2;
        w.LOD_TUBE.Set("XTN0640");
        w.LOD_TUBE2.Set("XTN0640");
        w.SelectSPD_RID = w.SelectSPD_LID = 2;
        w.LOD_SPDCONT_R.Set("XAS2201F-01-06");
        w.LOD_SPDCONT_L.Set("XAS2201F-01-06");
        w.STROKE = 100;
        s.Design.List[std::size_t(n)].CylName = QStringLiteral("Clamp %1").arg(n + 1);
        w.CylName.Set(s.Design.List[std::size_t(n)].CylName);
    }
    s.Station(2).SelectSOL_CTG = 1;
    s.Design.List[2].SupIndex = 1;
}

// Chooses the first model whose number holds the wanted text (any
// model when none is wanted) in the picker, as a user would, and presses OK.
inline bool PickModel(TFrmCommFittings &p, const QString &wanted)
{
    p.FormShow();
    for (int s = 0; s < p.sgSeries->rowCount(); ++s) {
        p.sgSeries->setCurrentCell(s, 0);
        p.sgSeriesSelectCell(s);
        for (int m = 0; m < p.sgModelNo->rowCount(); ++m) {
            if (!wanted.isEmpty() && !GridText(p.sgModelNo, m, 0).contains(wanted))
                continue;
            p.sgModelNo->setCurrentCell(m, 0);
            p.sgModelNoSelectCell(m);
            p.btnOkClick();
            return p.Accepted;
        }
    }
    return false;
}

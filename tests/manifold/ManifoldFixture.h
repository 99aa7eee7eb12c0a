#pragma once
// The program folder with the circuit simulation library and the cylinder
// library, and the simulation view of the manifold screens.
#include "ProgramFolderFixture.h"
#include "SIRQView.h"
#include "UFrmCommFittings.h"
#include "UManifoldComm.h"
#include "UPickerWidgets.h"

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

#pragma once
// The program folder with the circuit simulation library and the cylinder
// library, and the simulation view of the manifold screens.
#include "ProgramFolderFixture.h"
#include "SIRQView.h"
#include "UManifoldComm.h"

#include <QSqlQuery>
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

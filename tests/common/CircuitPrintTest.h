#pragma once
// What the print tests of the circuit screens share: waiting for a modal
// window, exporting through the folder dialog, and reading what was written.
#include "UFrmPrintSave.h"
#include "UFrmSelectDir.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

// Runs act on the modal window of that name once it is up; gives up after 10 s.
inline void whenModal(const QString &name, std::function<void(QWidget *)> act)
{
    auto *timer = new QTimer;
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, clock, name, act] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->objectName() == name && modal->isVisible()) {
            timer->stop();
            timer->deleteLater();
            act(modal);
        } else if (clock->elapsed() > 10000) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no modal window " << name.toStdString();
            while (QWidget *m = QApplication::activeModalWidget())
                m->close();
        }
    });
    timer->start();
}

// Exports the dialog's report into dir/export/name.html through the folder dialog.
inline void Export(TFrmPrintSave &dlg, const QString &dir, const QString &name)
{
    dlg.show();
    QTimer::singleShot(0, [=] {
        whenModal("FrmSelectDir", [=](QWidget *w) {
            auto *d = static_cast<TFrmSelectDir *>(w);
            d->SelectFolder(dir);
            d->ediDir->setText("export");
            d->ediFileName->setText(name);
            QTest::mouseClick(d->btnOk, Qt::LeftButton);
        });
    });
    QTest::mouseClick(dlg.btnSave, Qt::LeftButton);
}

inline QString ReadText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Every picture the page links lies beside it; answers the links.
inline QStringList LinkedPictures(const QString &page, const QString &folder)
{
    QStringList links;
    static const QRegularExpression src(QStringLiteral("<img src=\"([^\"]+)\""));
    for (auto it = src.globalMatch(page); it.hasNext();) {
        const QString file = it.next().captured(1);
        links << file;
        EXPECT_TRUE(QFile::exists(folder + '/' + file)) << file.toStdString();
    }
    return links;
}

#pragma once
// A program folder with the cylinder library (and, when asked, the
// intermediate-stop stub as libTolm.so), English texts, and the
// special-function screen on a new case.
#include "ProgramFolderFixture.h"
#include "UComponentUnit.h"
#include "UFrmInterStop.h"
#include "UInterStopCalc.h"
#include "UNumberText.h"
#include "UPickerCatalogue.h"
#include "UXMLLan.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLibrary>
#include <QLineEdit>
#include <QTableWidget>
#include <QTest>

#include <memory>

// The catalogue rows of the standard case.
inline constexpr int kCylinderXD2_40 = 6;
inline constexpr int kValveXV1120 = 2;
inline constexpr int kSilencerXSN02 = 3;
inline constexpr int kTubeXTN1072 = 4;
inline constexpr int kSpeedConXSE0310 = 8;

class InterStopFixture : public ProgramFolderFixture
{
protected:
    explicit InterStopFixture(bool withStub = false)
        : ProgramFolderFixture({QStringLiteral("libTolm1.so")}), m_withStub(withStub)
    {
    }

    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        if (m_withStub)
            QFile::link(QStringLiteral(CRV_TOLM_STUB), Path("libTolm.so"));
        ctrl.XMLLan = std::make_unique<TXMLLan>(Path("Language/English.xml"));
        ctrl.XMLLan->InstallMessageTexts();
        ctrl.LoadCircuitNames(ctrl.CircuitPara);
        Messages.clear();
    }
    void TearDown() override
    {
        screen.reset();
        host.reset();
        ResetDecimalSeparator();
        ProgramFolderFixture::TearDown();
    }

    // The language's file copied into the program folder and its texts in
    // use, the circuit names too.
    void UseLanguage(const char *language)
    {
        const QByteArray file = QByteArray("Language/") + language + ".xml";
        QFile::remove(Path(file.constData()));
        QFile::copy(QStringLiteral(CRV_BIN_DIR "/") + QLatin1String(file), Path(file.constData()));
        ctrl.XMLLan = std::make_unique<TXMLLan>(Path(file.constData()));
        ctrl.XMLLan->InstallMessageTexts();
        ctrl.LoadCircuitNames(ctrl.CircuitPara);
    }

    TFrmInterStop &Open()
    {
        ctrl.NewCase = true;
        // Hosted as the main window hosts it: a child of a work panel.
        if (!host) {
            host = std::make_unique<QWidget>();
            host->resize(1014, 688);
            host->show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(host.get()));
        }
        screen = std::make_unique<TFrmInterStop>(host.get());
        screen->show();
        QTest::qWait(1);
        return *screen;
    }

    static void Click(QWidget *button) { QTest::mouseClick(button, Qt::LeftButton); }
    static void Type(QComboBox *c, const QString &text)
    {
        c->setFocus();
        c->lineEdit()->selectAll();
        QTest::keyClicks(c->lineEdit(), text);
    }
    static QString Dec(const char *text) { return QString::fromLatin1(text).replace(QLatin1Char('.'), DecimalSeparator()); }

    // New case, different pressure, the standard circuit (C03, S03, K01,
    // regulator R02, valve V01) and its conditions and models; on page 2.
    TFrmInterStop &StandardCase(int type = itDifferentPressure, int regulatorRow = 0)
    {
        TFrmInterStop &s = Open();
        if (type == itComposition)
            QTest::mouseClick(s.ImgComponent, Qt::LeftButton);
        Click(s.BtnNext_SelectType);
        s.SelectGridRow(s.sgCylinder, type == itComposition ? 2 : 0);
        s.SelectGridRow(s.sgSpeedCon, 2);
        s.SelectGridRow(s.sgReducedPre, regulatorRow);
        Click(s.BtnNext_Page1);
        Type(s.CmbStorke_Input, QStringLiteral("100"));
        Type(s.CmbSupplyPressure_Input, Dec("0.5"));
        Type(s.CmbAmbientTemp_Input, QStringLiteral("20"));
        Type(s.CmbLoadMass_Input, QStringLiteral("5"));
        Type(s.CmbPipingRLength, QStringLiteral("1"));
        Type(s.CmbPipingLLength, QStringLiteral("1"));
        if (type == itDifferentPressure)
            Type(s.CmbPressure_Input, Dec("0.3"));
        s.ApplyPickedModel(pkCylinder, kCylinderXD2_40, QString(), 0, 0, 0);
        s.ApplyPickedModel(pkValve, kValveXV1120, QStringLiteral("XV1120-01"), 0, 0, 0);
        s.ApplyPickedModel(pkSilencer, kSilencerXSN02, QStringLiteral("XSN-02"), 0, 0, 0);
        s.ApplyPickedModel(pkTubeR, kTubeXTN1072, QStringLiteral("XTN1072"), 0, 0, 0);
        s.ApplyPickedModel(pkSpeedConR, kSpeedConXSE0310, QStringLiteral("XSE0310"), 0, 0, 0);
        return s;
    }

    std::unique_ptr<TFrmInterStop> screen;
    std::unique_ptr<QWidget> host;

private:
    bool m_withStub = false;
};

// The wizard's verdicts on cases of our own: a cylinder chosen with an air
// cushion is judged with it, a condensation check without a probability
// says so, and the no-match message writes the required bore as the screens
// write lengths.
#include "UCalcResult.h"
#include "UCalcWizRec.h"
#include "UCushionCheck.h"
#include "UDMComm.h"
#include "UFrmPrintRes_Ver2.h"
#include "UWrapCOMDM_ICOM.h"
#include "WizardFixture.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStackedWidget>

class WizardChecks : public WizardFixture
{
protected:
    QString Said() const { return messages.Messages.join('\n'); }

    // The circuit page's Next, then the conditions as typed.
    void Conditions(TFrmModelSelect &w, const QString &stroke, const QString &time, const QString &mass,
                    const QString &angle = QStringLiteral("0"))
    {
        QTest::mouseClick(w.sbCirNext, Qt::LeftButton);
        ASSERT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgConditions);
        Type(w.cboStorke, stroke);
        Type(w.cboStrokeTime, time);
        Type(w.cboLoadmass, mass);
        Type(w.cboMonting, angle);
        Type(w.cboSupply, "0.5");
    }

    // The series pages' Next buttons down to the result page; the cushion
    // code, when given, is chosen for the first series that offers it.
    void ToResult(TFrmModelSelect &w, const QString &cushionCode = QString())
    {
        QTest::mouseClick(w.sbConSelectNext, Qt::LeftButton);
        ASSERT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgCylSeries) << Said().toStdString();
        if (!cushionCode.isEmpty()) {
            int row = 0;
            while (row < w.SgCylSelect->rowCount() && !w.CushionCodes.contains(cushionCode))
                ClickRow(w.SgCylSelect, ++row);
            ASSERT_TRUE(w.CushionCodes.contains(cushionCode));
            w.cboCusionStyle->setCurrentIndex(int(w.CushionCodes.indexOf(cushionCode)));
        }
        QTest::mouseClick(w.sbCylNext, Qt::LeftButton);
        ASSERT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgValSeries) << Said().toStdString();
        QTest::mouseClick(w.sbValNext, Qt::LeftButton);
        ASSERT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgPipSeries) << Said().toStdString();
        QTest::mouseClick(w.sbPipNext, Qt::LeftButton);
        ASSERT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgResult) << Said().toStdString();
    }

    QSqlQuery Catalogue() const { return QSqlQuery(ctrl.Gateway->DataModule()->ADOConnection()); }

    double CylinderColumn(const char *column) const
    {
        QSqlQuery q = Catalogue();
        q.prepare(QStringLiteral("SELECT %1 FROM M_CYLINDER WHERE ID = ?").arg(QLatin1String(column)));
        q.addBindValue(+MyWizRec.SelectCylinderID);
        return q.exec() && q.next() ? q.value(0).toDouble() : -1;
    }
};

// 8 kg over 175 mm in 1 s with an air cushion asked for: the cylinder has
// its air cushion, and the check, the page and the report judge that cushion.
TEST_F(WizardChecks, ACylinderChosenWithAnAirCushionIsCheckedWithIt)
{
    TFrmModelSelect &w = Open(0);
    Conditions(w, "175", "1", "8");
    ToResult(w, "1");
    ASSERT_TRUE(w.ediResSelCyl->text().contains("A-175")) << w.ediResSelCyl->text().toStdString();
    EXPECT_NE(CylinderColumn("AIRCUSHION"), 0.0);
    const double allowed = CylinderColumn("CUSHION_ENERGY");
    ASSERT_GT(allowed, 0.0);

    ASSERT_TRUE(w.rbCushion[3]->isEnabled());
    EXPECT_TRUE(w.rbCushion[3]->isChecked());
    EXPECT_EQ(int(CushionEx.SHC_CALCSEL), 3);
    // Table mounting, or no mounting choice: the full allowance.
    EXPECT_EQ(w.ediAllowEnergy->text(), QString::number(allowed, 'f', 4));

    TFrmPrintRes_Ver2 report;
    w.FillReport(report, TPrintEntries());
    EXPECT_EQ(report.Caption("QRLabel93"), w.rbCushion[3]->text());
    EXPECT_EQ(report.Caption("QRLabel98"), w.ediAllowEnergy->text() + " J");

    // The user may still judge another style of the cylinder.
    QTest::mouseClick(w.sbResCushion, Qt::LeftButton);
    ASSERT_TRUE(w.rbCushion[0]->isEnabled());
    w.rbCushion[0]->click();
    QTest::mouseClick(w.btnCalc, Qt::LeftButton);
    EXPECT_EQ(int(CushionEx.SHC_CALCSEL), 0);
    EXPECT_EQ(w.ediAllowEnergy->text(), QString::number(CylinderColumn("STANDARD_ENERGY"), 'f', 4));
}

// A catalogue tube without an inner diameter leaves the check without a
// probability: the page says so instead of showing the last case's figure.
TEST_F(WizardChecks, ACondensationCheckWithoutAProbabilitySaysSo)
{
    TFrmModelSelect &w = Open(0);
    Conditions(w, "100", "1", "5");
    ToResult(w);
    ASSERT_TRUE(w.sbResConden->isEnabled());
    QTest::mouseClick(w.sbResConden, Qt::LeftButton);
    ASSERT_FALSE(w.ediConCalRes->text().isEmpty());
    ASSERT_FALSE(w.panCon->text().isEmpty());

    QSqlQuery q = Catalogue();
    q.prepare(QStringLiteral("UPDATE M_TUBE SET DIAMETER_IN = 0 WHERE ID = ?"));
    q.addBindValue(+MyWizRec.SelectTubeID);
    ASSERT_TRUE(q.exec());
    // A change of the humidity kind disables Save and Print; the check
    // enables them again whatever it found.
    QTest::mouseClick(w.rbHumType[1], Qt::LeftButton);
    QTest::mouseClick(w.rbHumType[0], Qt::LeftButton);
    const bool saveReady = w.SaveReady, printReady = w.PrintReady;
    messages.Messages.clear();
    QTest::mouseClick(w.btnConCal, Qt::LeftButton);
    EXPECT_TRUE(messages.Messages.isEmpty()) << Said().toStdString();
    EXPECT_EQ(w.ediConCalRes->text(), QString());
    EXPECT_EQ(w.panCon->text(), MessageText("MSGCONDENSATIONNOTCOMPUTABLE"));
    EXPECT_TRUE(w.memCondensation->toPlainText().isEmpty());
    EXPECT_EQ(w.sbCalSave->isEnabled(), saveReady);
    EXPECT_EQ(w.sbCalPrint->isEnabled(), printReady);

    TFrmPrintRes_Ver2 report;
    w.FillReport(report, TPrintEntries());
    EXPECT_EQ(report.Caption("QRLabel119"), MessageText("MSGCONDENSATIONNOTCOMPUTABLE"));
}

// 2000 kg lifted by the default circuit needs a bore the catalogue lacks:
// the message gives it with the decimals a length in mm has on the screen.
TEST_F(WizardChecks, TheNoMatchMessageWritesTheBoreAsTheScreenWritesLengths)
{
    TFrmModelSelect &w = Open(0);
    Conditions(w, "100", "1", "2000", "90");
    messages.Messages.clear();
    QTest::mouseClick(w.sbConSelectNext, Qt::LeftButton);
    EXPECT_EQ(w.nbMainSecondTop->currentIndex(), TFrmModelSelect::pgConditions);
    const double bore = CalcResultRec.Values[TCalcResultRec::RequiredBore];
    ASSERT_GT(bore, 200.0);
    ASSERT_EQ(messages.Messages.size(), 1) << Said().toStdString();
    EXPECT_EQ(messages.Messages[0], MessageText("ERRMSG007").arg(QString::number(bore, 'f', 1)) + "\n" +
                                        MessageText("ERRMSG010"));
}

// The cushion check on the result page when the catalogue cannot give the
// chosen cylinder's row whole: it is named once and nothing is judged.
class WizardCatalogueChecks : public WizardChecks
{
protected:
    // 5 kg over 100 mm in 1 s, judged on the result page.
    TFrmModelSelect &Judged()
    {
        TFrmModelSelect &w = Open(0);
        Conditions(w, "100", "1", "5");
        ToResult(w);
        QTest::mouseClick(w.sbResCushion, Qt::LeftButton);
        EXPECT_FALSE(w.ediAllowEnergy->text().isEmpty());
        EXPECT_FALSE(w.panResultTitle->text().isEmpty());
        messages.Messages.clear();
        return w;
    }
    QString ChosenModel() const
    {
        QSqlQuery q = Catalogue();
        q.prepare(QStringLiteral("SELECT M_Name FROM M_CYLINDER WHERE ID = ?"));
        q.addBindValue(+MyWizRec.SelectCylinderID);
        return q.exec() && q.next() ? q.value(0).toString() : QString();
    }
    void Damage(const QString &sql)
    {
        QSqlQuery q = Catalogue();
        ASSERT_TRUE(q.exec(sql)) << sql.toStdString();
    }
    // The check, twice: the one message, then silence; no figure or verdict.
    void ExpectNothingJudged(TFrmModelSelect &w, const QString &message)
    {
        for (int click = 0; click < 2; ++click) {
            QTest::mouseClick(w.btnCalc, Qt::LeftButton);
            EXPECT_EQ(messages.Messages, QStringList{message}) << click;
            EXPECT_EQ(w.ediEnergyAbs->text(), QString()) << click;
            EXPECT_EQ(w.ediAllowEnergy->text(), QString()) << click;
            EXPECT_EQ(w.panResultTitle->text(), QString()) << click;
        }
    }
};

TEST_F(WizardCatalogueChecks, TextForTheEnergyLimit)
{
    TFrmModelSelect &w = Judged();
    static const char *prefixes[] = {"STANDARD", "RUBBER", "METAL", "CUSHION", "SHOCK_LOW", "SHOCK_HIGH"};
    const QString column = QLatin1String(prefixes[std::clamp(int(CushionEx.SHC_CALCSEL), 0, 5)]) + "_ENERGY";
    const QString model = ChosenModel();
    ASSERT_FALSE(model.isEmpty());
    Damage(QStringLiteral("UPDATE M_CYLINDER SET %1 = 'plenty' WHERE ID = %2").arg(column).arg(MyWizRec.SelectCylinderID));
    ExpectNothingJudged(w, MessageText("MSGCATALOGUEROW").arg("M_CYLINDER", model, column));
}

TEST_F(WizardCatalogueChecks, NoPistonMass)
{
    TFrmModelSelect &w = Judged();
    ASSERT_NE(MyWizRec.CYLINDER_CTG.Get(), QStringLiteral("C05"));
    const QString model = ChosenModel();
    Damage(QStringLiteral("UPDATE M_CYLINDER SET WEIGHT_PSTN = NULL WHERE ID = %1").arg(MyWizRec.SelectCylinderID));
    ExpectNothingJudged(w, MessageText("MSGCATALOGUEROW").arg("M_CYLINDER", model, "WEIGHT_PSTN"));
}

TEST_F(WizardCatalogueChecks, NoCylinderTable)
{
    TFrmModelSelect &w = Judged();
    Damage(QStringLiteral("ALTER TABLE M_CYLINDER RENAME TO M_CYLINDER_GONE"));
    ExpectNothingJudged(w, MessageText("MSGCATALOGUETABLE").arg("M_CYLINDER"));
}

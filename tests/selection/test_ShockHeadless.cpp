// The shock absorber demo case's design file run without any widget: the
// case read from the file, the selection run, and the values and grid rows
// the screen showed for that file.
#include "DesignFixture.h"
#include "ShockFixture.h"
#include "UClientDataSet.h"
#include "UIniFile.h"
#include "UNumberText.h"
#include "UQuantityBinder.h"
#include "UUnitManager.h"

TEST_F(ShockCatalogue, DemoDesignFileGivesTheShownValuesWithoutWidgets)
{
    const TFixtureDecimalPoint point;
    const QString name = QStringLiteral("shock.Abss.txt");
    TIniFile ini(QString(), false);
    ini.SetText(QString::fromUtf8(ReadFixtureBytes(name)));
    TShockAbsorber rec;
    ReadShockRecordFields(ini, rec);
    ASSERT_EQ(rec.CollisionType, 3) << "the horizontal impact";
    TProcCalcShkAbs calc;
    ASSERT_TRUE(calc.SelectShockAbsorbers(rec)) << messages.Messages.join('|').toStdString();

    const QMap<QString, QString> shown = ShownFixture(name);
    // The grid: model and its maximum absorbed energy, in the list's order.
    TClientDataSet &ds = ShockDataSet();
    int r = 0;
    for (ds.First(); !ds.Eof(); ds.Next(), ++r)
        EXPECT_EQ(ds.FieldByName("M_Name").AsString() + '|' + ds.FieldByName("Max_Avs_Pwr").AsString(),
                  ShownValue(shown, QStringLiteral("sgAbsResult[%1]").arg(r)));
    ASSERT_EQ(size_t(r), ShockResultRows.size());
    EXPECT_FALSE(shown.contains(QStringLiteral("sgAbsResult[%1]").arg(r)));
    ASSERT_GT(r, 0);

    // The chosen row's energies, mass and catalogue data.
    const int row = ini.ReadInteger(QStringLiteral("ShockAbsorber"), QStringLiteral("sgAbsResult.Row"), 0);
    ASSERT_LT(row, r);
    const TShockResultRow &e = ShockResultRows[size_t(row)];
    EXPECT_EQ(FloatToStrF(e.E0, ffFixed, 15, 2), ShownValue(shown, "ediAbsEnergy"));
    EXPECT_EQ(FloatToStrF(rec.RES_E1, ffFixed, 15, 2), ShownValue(shown, "ediAbsKinetic"));
    EXPECT_EQ(FloatToStrF(e.E2, ffFixed, 15, 2), ShownValue(shown, "ediAbsThrust"));
    // The result boxes show their parameter's default unit.
    const TQuantityBinder binder(ctrl.UnitManager.get());
    auto shownIn = [&](int para, double base) {
        const TSinglePara *p = ctrl.UnitManager->FindPara(para);
        if (!p) {
            ADD_FAILURE() << "no parameter " << para;
            return QString();
        }
        const TSinglePop *unit = nullptr;
        for (const TSinglePop &u : p->Units)
            if (u.IsDefaultUnit)
                unit = &u;
        return binder.ToText({base, UnitCategoryOfId(p->Category ? p->Category->UnitCategoryId : 0)}, unit);
    };
    // The mass as the energies: rounded to two decimals first.
    EXPECT_EQ(shownIn(510, StrToFloatDef(FloatToStrF(e.ME, ffFixed, 15, 2), 0)), ShownValue(shown, "ediAbsMass"));
    ds.First();
    for (int i = 0; i < row; ++i)
        ds.Next();
    struct TField
    {
        const char *Field;
        int Para;
        const char *Box;
    };
    for (const TField &f : {TField{"Avs_Stroke", 520, "ediAbsStroke"}, TField{"Exp_Spring", 540, "ediAbsMinSpring"},
                            TField{"Cmp_Spring", 540, "ediAbsMaxSpring"}, TField{"Max_Perm_Pwr", 540, "ediAbsMaxAllowable"},
                            TField{"Weight", 550, "ediAbsWeight"}})
        EXPECT_EQ(shownIn(f.Para, ds.FieldByName(QLatin1String(f.Field)).AsFloat()), ShownValue(shown, f.Box)) << f.Box;
    EXPECT_EQ(ds.FieldByName("Max_Use_Freq").AsString(), ShownValue(shown, "ediAbsMaxOperate"));
}

/*
 * Exercises two widgets on their own, without the manifold form around them. The floating picture
 * is dragged by calls with points, which checks its position, its limits and the single callback
 * at the drop. The cushion page is first given a cylinder's catalogue row to set up its choices,
 * then inputs to calculate, and its texts and verdict are read back. The cushion tests find their
 * cylinders by querying the catalogue, and the last one damages that catalogue to see the page go
 * blank.
 */
#include "ManifoldFixture.h"

#include "UCushionPage.h"
#include "UMessageText.h"
#include "UFrmImage.h"

#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRadioButton>

TEST(FloatingPicture, FollowsInsideItsBoundsAndHandsTheDropPointOnce)
{
    QWidget owner;
    // The picture takes OwnerName from its owner's object name, so the name is set before the
    // picture is made.
    owner.setObjectName("FrmManifold");
    TFrmImage image(&owner);
    EXPECT_EQ(image.OwnerName, "FrmManifold");
    QList<QPoint> drops;
    image.OnDrop = [&](const QPoint &p) { drops << p; };
    QPixmap picture(170, 320);
    picture.fill(Qt::white);
    // The arguments are the picture, its starting position, the grip point inside it and the
    // bounds for the pointer.
    image.StartDrag(picture, QPoint(100, 50), QPoint(10, 20), QRect(0, 0, 500, 400));
    EXPECT_TRUE(image.isVisible());
    EXPECT_EQ(image.ImaMove->pixmap().size(), QSize(170, 320));
    EXPECT_EQ(image.pos(), QPoint(100, 50));
    image.MoveTo(QPoint(300, 200));
    // The grip offset is taken off the pointer: 300 - 10 = 290 and 200 - 20 = 180.
    EXPECT_EQ(image.pos(), QPoint(290, 180));
    image.MoveTo(QPoint(900, -5));
    // The limit applies to the pointer, not the picture's corner: 900 becomes 499, the last column
    // of a 500 wide area, and -5 becomes 0.
    EXPECT_EQ(image.LastPoint(), QPoint(499, 0)) << "kept inside the bounds";
    image.Drop(QPoint(250, 120));
    EXPECT_FALSE(image.isVisible());
    ASSERT_EQ(drops.size(), 1);
    EXPECT_EQ(drops[0], QPoint(250, 120));
    // The first drop ended the drag, so this one must not reach the callback and the count stays
    // at one.
    image.Drop(QPoint(1, 1));
    EXPECT_EQ(drops.size(), 1) << "no drag, no drop";
}

using CushionPageTest = ManifoldFixture;

TEST_F(CushionPageTest, OffersTheRowsChoicesAndJudgesAsShown)
{
    QSqlQuery q(ctrl.Gateway->DataModule()->ADOConnection());
    // Rows are picked by their properties, not by fixed IDs, so the test holds as long as the
    // catalogue has a matching cylinder.
    ASSERT_TRUE(q.exec("SELECT ID FROM M_CYLINDER WHERE SHOCK_LOW_TYPE<>0 AND SHOCK_HIGH_TYPE=0"));
    ASSERT_TRUE(q.next()) << "the demo catalogue has a cylinder with the low shock absorber alone";
    const int lowOnly = q.value(0).toInt();
    ASSERT_TRUE(q.exec("SELECT ID FROM M_CYLINDER WHERE WORKUSE<>0 AND RUBBER_TYPE<>0 AND METAL_TYPE=0"));
    ASSERT_TRUE(q.next()) << "the demo catalogue has a cylinder with a rubber stopper and a work mounting";
    const int id = q.value(0).toInt();

    TCushionPage page(nullptr);
    ASSERT_TRUE(page.PrepareOptions(lowOnly));
    EXPECT_FALSE(page.RbCushion[5]->isVisibleTo(&page)) << "no high shock absorber";
    EXPECT_EQ(page.RbCushion[4]->text(), ctrl.XMLLan->GetFormText("CushionPage", "labCushion50.Caption"));
    EXPECT_EQ(page.SetCtg(), -1) << "no mounting choice";
    EXPECT_FALSE(page.RbTable->isEnabled());

    // The same page is set up again for another cylinder, so choices hidden or disabled for the
    // first one must come back where this row offers them.
    ASSERT_TRUE(page.PrepareOptions(id));
    EXPECT_TRUE(page.RbCushion[1]->isEnabled());
    EXPECT_FALSE(page.RbCushion[2]->isEnabled());
    EXPECT_TRUE(page.RbCushion[0]->isChecked()) << "the first style on offer";
    EXPECT_EQ(page.CalcSel(), 0);
    EXPECT_TRUE(page.RbCushion[5]->isVisibleTo(&page));
    EXPECT_TRUE(page.RbTable->isChecked());
    EXPECT_EQ(page.SetCtg(), 1);
    page.RbCushion[1]->click();
    EXPECT_EQ(page.CalcSel(), 1);
    // An unknown ID reports failure and leaves style 1, clicked just above, selected.
    EXPECT_FALSE(page.PrepareOptions(999999)) << "no row: choices kept";
    EXPECT_EQ(page.CalcSel(), 1);

    TCushionInputs in;
    in.CylinderCode = "C03";
    in.CylinderId = id;
    in.LoadMass = 5;
    in.Angle = 0;
    in.Pressure = 0.5;
    in.Stroke = 50;
    in.EndSpeed = 300;
    in.EndPressure = TCushionPressure::FromMPa(0.5);
    ASSERT_TRUE(page.Calculate(in));
    EXPECT_FALSE(page.EdtEnergy->text().isEmpty());
    EXPECT_FALSE(page.EdtAllowable->text().isEmpty());
    EXPECT_FALSE(page.LblOutInfo1->text().isEmpty());

    page.ShowResult(0.0101, 0.0099);  // equal as shown
    // Runs only if the shown decimals make both figures read alike, for instance both as 0.01;
    // equal texts count as out of range.
    if (page.EdtEnergy->text() == page.EdtAllowable->text()) {
        EXPECT_TRUE(page.OutOfRange());
        EXPECT_EQ(page.LblOutInfo1->text(), ctrl.XMLLan->GetCatalogText("NaviText", "211", "Title_Name"));
        EXPECT_EQ(page.LblOutInfo2->text(), ctrl.XMLLan->GetCatalogText("NaviText", "202", "Comment"));
    }
    // 0.5 is under the allowable 1.0, so the verdict turns and the second line left by an earlier
    // result must be emptied.
    page.ShowResult(0.5, 1.0);
    EXPECT_FALSE(page.OutOfRange());
    EXPECT_TRUE(page.LblOutInfo2->text().isEmpty());
    page.Clear();
    EXPECT_TRUE(page.EdtEnergy->text().isEmpty());
    EXPECT_TRUE(page.LblOutInfo1->text().isEmpty());
}

// Without the cylinder's row the page judges nothing: no figure and no
// verdict stay from the last check, whatever took the row away.
TEST_F(CushionPageTest, JudgesNothingWithoutTheCylindersRow)
{
    QSqlQuery q(ctrl.Gateway->DataModule()->ADOConnection());
    ASSERT_TRUE(q.exec("SELECT ID, M_Name FROM M_CYLINDER WHERE STANDARD_TYPE<>0"));
    ASSERT_TRUE(q.next());
    const int id = q.value(0).toInt();
    const QString model = q.value(1).toString();
    // Ends the read once both values are copied out, since an open result could block the table
    // changes made below.
    q.finish();

    TCushionPage page(nullptr);
    ASSERT_TRUE(page.PrepareOptions(id));
    TCushionInputs in;
    in.CylinderCode = "C03";
    in.CylinderId = id;
    in.LoadMass = 5;
    in.Pressure = 0.5;
    in.Stroke = 50;
    in.EndSpeed = 300;
    in.EndPressure = TCushionPressure::FromMPa(0.5);
    // The same inputs succeed on the untouched catalogue, so the failures below come from the
    // changed ID or the damage alone.
    ASSERT_TRUE(page.Calculate(in));
    // The order matters because damage stays in the database from case to case: the rename comes
    // last, as the UPDATE needs the table under its old name. Named lists the exact messages
    // expected, none for an unknown ID.
    const struct
    {
        const char *Name;
        int CylinderId;
        QString Damage;
        QStringList Named;
    } cases[] = {
        {"no such model", 999999, QString(), {}},
        {"no piston mass", id, QStringLiteral("UPDATE M_CYLINDER SET WEIGHT_PSTN = NULL WHERE ID = %1").arg(id),
         {MessageText("MSGCATALOGUEROW").arg("M_CYLINDER", model, "WEIGHT_PSTN")}},
        {"no cylinder table", id, QStringLiteral("ALTER TABLE M_CYLINDER RENAME TO M_CYLINDER_GONE"),
         {MessageText("MSGCATALOGUETABLE").arg("M_CYLINDER")}},
    };
    for (const auto &c : cases) {
        // 2.0 against 1.0 leaves figures and an out-of-range verdict on the page, which the
        // failing calculation must then wipe.
        SCOPED_TRACE(c.Name);
        // The last check's verdict on the page.
        page.ShowResult(2.0, 1.0);
        ASSERT_TRUE(page.OutOfRange());
        // Cleared so that the comparison at the end sees only what this case's calculation
        // reports.
        Messages.clear();
        if (!c.Damage.isEmpty()) {
            ASSERT_TRUE(Exec(c.Damage));
        }
        in.CylinderId = c.CylinderId;
        EXPECT_FALSE(page.Calculate(in));
        EXPECT_EQ(page.EdtEnergy->text(), QString());
        EXPECT_EQ(page.EdtAllowable->text(), QString());
        EXPECT_EQ(page.LblOutInfo1->text(), QString());
        EXPECT_FALSE(page.OutOfRange());
        EXPECT_EQ(Messages, c.Named);
    }
}

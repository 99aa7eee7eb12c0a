// A case changed behind the screen's back (a record field set outside its
// box after the case was opened) never reaches a calculation: the service
// refuses it with the box's name, on every screen kind, for every field a
// box shows.
#include "DesignFixture.h"
#include "ProgramFolderFixture.h"
#include "ScreenFileUi.h"
#include "WizardScreen.h"
#include "UCalcGate.h"
#include "UCalcService.h"
#include "UCalcWizRec.h"
#include "UDesignFile.h"
#include "UDesignFileUi.h"
#include "UFrmBranch.h"
#include "UFrmInterStop.h"
#include "UFrmManifold.h"
#include "UFrmModelSelect.h"
#include "UFrmRotateSelect.h"
#include "UFrmShockSelect.h"
#include "UFrmStandardCharaSimple.h"
#include "UManifoldRun.h"
#include "URotateComm.h"
#include "USelectionCalc.h"
#include "UShockCalc.h"
#include "UWrapCOMDM_ICOM.h"
#include "UXMLLan.h"
#include "UDMComm.h"
#include "UClientDataSet.h"
#include "UMessageText.h"

#include <QMap>
#include <QRegularExpression>
#include <QSqlQuery>

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>

namespace {

// Writes a number into a record by field name, going round the screen's boxes. It returns false
// and leaves the record as it was when the name is unknown, the field is neither a double nor an
// integer, or an integer field cannot hold the number: 2.0 is stored as 2, while 2.5 and NaN are
// refused.
bool SetWizRecNumber(TWizRec &rec, const QString &name, double v)
{
    const TWizRecField *f = FindWizRecField(name);
    if (!f)
        return false;
    // Offset counts bytes from the start of the record, hence the char pointer. The value is
    // copied in as bytes, which asks nothing about the alignment of the field.
    char *at = reinterpret_cast<char *>(&rec) + f->Offset;
    if (f->Type == TWizFieldType::Double) {
        std::memcpy(at, &v, sizeof v);
        return true;
    }
    // The finite test comes first to keep NaN and infinity from the cast. The bound of 2e9 lies
    // below the int32 limit of 2147483647, so the conversion cannot overflow.
    if (f->Type == TWizFieldType::Integer && std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 2e9) {
        const int32_t i = int32_t(v);
        std::memcpy(at, &i, sizeof i);
        return true;
    }
    return false;
}

// The shock record's numbers a box shows.
double *ShockField(TShockAbsorber &r, QString key)
{
    // Keys may carry the record's name in front: "ShockAbsorber.STROKE" is looked up as "STROKE".
    // The key is passed by value, so the caller's string keeps its prefix.
    key.remove(QStringLiteral("ShockAbsorber."));
    const std::pair<const char *, double TShockAbsorber::*> fields[] = {
        {"FUKA", &TShockAbsorber::FUKA},           {"PRESSURE", &TShockAbsorber::PRESSURE},
        {"THRUST", &TShockAbsorber::THRUST},       {"STROKE", &TShockAbsorber::STROKE},
        {"MASATU_K", &TShockAbsorber::MASATU_K},   {"USE_TEMP", &TShockAbsorber::USE_TEMP},
        {"OTHER_MASS", &TShockAbsorber::OTHER_MASS}, {"FUKA_R", &TShockAbsorber::FUKA_R},
        {"THRUST_R", &TShockAbsorber::THRUST_R},   {"ELECT_MOTOR", &TShockAbsorber::ELECT_MOTOR},
        {"ELECT_MOTOR_TRC", &TShockAbsorber::ELECT_MOTOR_TRC}, {"FALL_HEIGHT", &TShockAbsorber::FALL_HEIGHT},
        {"FUKA_ANGLE", &TShockAbsorber::FUKA_ANGLE}, {"ABS_DISTANCE", &TShockAbsorber::ABS_DISTANCE},
        {"ABS_ANGLE", &TShockAbsorber::ABS_ANGLE}, {"USE_HINDO", &TShockAbsorber::USE_HINDO},
        {"TORQUE", &TShockAbsorber::TORQUE},
    };
    // The comparison is case-sensitive. The address returned lies inside the caller's record, so
    // writing through it changes that record at once; an unlisted name gives null.
    for (const auto &[name, member] : fields)
        if (key == QLatin1String(name))
            return &(r.*member);
    return nullptr;
}

// A station key of the circuit screens: "<prefix><n><sep><field>".
bool StationKey(const QString &key, const QString &pattern, int &n, QString &field)
{
    // The pattern must have two groups, the number and then the field. The number comes back as
    // written, so the caller has to know whether its stations count from 0 or 1. On a mismatch n
    // and field keep their old values.
    const QRegularExpressionMatch m = QRegularExpression(pattern).match(key);
    if (!m.hasMatch())
        return false;
    n = m.captured(1).toInt();
    field = m.captured(2);
    return true;
}

// One screen kind: how History makes and opens it, its gate, how a field of
// the record it calculates from is set behind its back, and its run up to
// the service's answer (true: refused, nothing calculated).
struct TKind
{
    // Shown in the failure trace, and also the key by which the test of the listing screens picks
    // its kind.
    const char *Name;
    const char *Fixture;
    // Ending of the case file's copy in the program folder, which is named "case" plus this.
    const char *Extension;
    // The caller owns the widget returned.
    std::function<QWidget *()> Make;
    // The file is passed to each kind, but only the branch screen takes it from here; the others
    // get it through the file questions installed in SetUp.
    std::function<bool(QWidget *, const QString &file)> Open;
    // Gives the gate, which is then called with null to list the boxes with the values the record
    // holds at that moment.
    std::function<TCaseGate(QWidget *)> Gate;
    // False when the key names no field of this kind or the field cannot hold the value; the
    // record is then unchanged.
    std::function<bool(QWidget *, const QString &key, double v)> Set;
    std::function<bool(QWidget *)> RunRefused;
    // The calculation through the catalogue fill: true when it got through
    // the fill (empty: the kind reads no model row by ID).
    std::function<bool(QWidget *)> Calculates;
};

// The cast is unchecked, so a kind's functions may be given only the widget that the same kind's
// Make built.
template <class T> T *As(QWidget *w) { return static_cast<T *>(w); }

TDesignFileUi FileUi(const QString &file)
{
    // Takes the standard answers and replaces the two file questions, so no dialog waits for a
    // user. The file name is captured by value because the functions outlive this call.
    TDesignFileUi ui = StandardDesignFileUi(nullptr);
    ui.AskOpenName = [file](const QString &) { return file; };
    ui.AskSaveName = [](const QString &) { return QString(); };
    return ui;
}

// The cylinder screens' runs: the calculation, and the sizing's.
bool CylinderRunRefused(TCylinderCalcKind kind)
{
    // True only when both services turn the record down: the calculation must report a refusal
    // with nothing filled, and the sizing must return its not-filled code. No gate is set on the
    // case here, unlike in the interstop kind, so the service has to find the gate by itself.
    TCylinderCalcCase c;
    c.Wiz = MyWizRec;
    c.Kind = kind;
    const TCylinderCalcResult r = RunCylinderCalc(c);
    const TSelectionCalcResult s = RunSelectionCalc(TSelectionCalcKind::Cylinder, MyWizRec);
    return r.Refused && !r.Filled && s.Code == kCalcNotFilled;
}

bool CylinderCalculates(QWidget *)
{
    // Filled tells that the catalogue fill got through, which is what the catalogue test asks; it
    // does not judge the results.
    TCylinderCalcCase c;
    c.Wiz = MyWizRec;
    c.Kind = TCylinderCalcKind::Characteristic;
    return RunCylinderCalc(c).Filled;
}

// The answer to the next question for a file to open. The functions installed in SetUp read it
// when they are asked, so Opened can change it for each kind without installing them again.
QString g_file;

// Builds the table anew on each call, so a pointer to an entry is good only while the caller keeps
// the vector. Interstop, shock and rotary leave Calculates empty, and the test of the fill passes
// over them.
std::vector<TKind> Kinds()
{
    // Shared by the two wizard screens and the simple one, as all three calculate from the global
    // MyWizRec under the workspace's current gate.
    auto wizGate = [](QWidget *) { return TCylinderCalcWorkspace::CurrentGate(); };
    auto wizSet = [](QWidget *, const QString &key, double v) { return SetWizRecNumber(MyWizRec, key, v); };
    return {
        {"wizard.Mods", "wizard-selection.Mods.txt", ".Mods", WizardScreenMaker(0),
         [](QWidget *s, const QString &) { return As<TFrmModelSelect>(s)->OpenSelectionFile(); }, wizGate, wizSet,
         [](QWidget *) { return CylinderRunRefused(TCylinderCalcKind::Final); }, CylinderCalculates},
        {"wizard.Charc", "wizard-characteristic.Charc.txt", ".Charc", WizardScreenMaker(1),
         [](QWidget *s, const QString &) { return As<TFrmModelSelect>(s)->OpenCharacteristicFile(); }, wizGate, wizSet,
         [](QWidget *) { return CylinderRunRefused(TCylinderCalcKind::Characteristic); }, CylinderCalculates},
        {"simple", "simple.Sim.txt", ".Sim",
         []() -> QWidget * {
             // Both settings are made before the constructor runs, so the screen is built under
             // them. Opened clears the embedded mark after the case is open, and TearDown puts the
             // mode back to 0.
             OperateMode = 1;
             GolbalCtrl->EmbeddedScreen = true;
             return new TFrmStandardCharaSimple;
         },
         [](QWidget *s, const QString &) { return As<TFrmStandardCharaSimple>(s)->OpenSimpleFile(); }, wizGate, wizSet,
         [](QWidget *) { return CylinderRunRefused(TCylinderCalcKind::Final); }, CylinderCalculates},
        {"branch", "branch.Bra.txt", ".Bra", []() -> QWidget * { return new TFrmBranch; },
         [](QWidget *s, const QString &file) { return As<TFrmBranch>(s)->OpenBranchFile(FileUi(file)); },
         [](QWidget *s) { return As<TFrmBranch>(s)->CaseGate(); },
         [](QWidget *s, const QString &key, double v) {
             TBranchCase &c = As<TFrmBranch>(s)->Case;
             int n = 0;
             QString field;
             // The keys count cylinders from 1 and the array from 0, so "Cylinder 2: STROKE" sets
             // STROKE in Wiz[1].
             if (StationKey(key, QStringLiteral("^Cylinder (\\d+): (\\w+)$"), n, field))
                 return SetWizRecNumber(c.Wiz[std::size_t(n - 1)], field, v);
             // A key that is no station key can still be one of the common boxes, which sit in Pub
             // and are matched by their bare names. Any other key leaves the pointer null and the
             // result false.
             double *common = key == QLatin1String("PRESSUE")         ? &c.Pub.PRESSUE
                              : key == QLatin1String("TEMPERRURE")     ? &c.Pub.TEMPERRURE
                              : key == QLatin1String("LENGTH_R")       ? &c.Pub.LENGTH_R
                              : key == QLatin1String("LENGTH_L")       ? &c.Pub.LENGTH_L
                              : key == QLatin1String("KAIDO_SILENSER") ? &c.Pub.KAIDO_SILENSER
                                                                       : nullptr;
             if (common)
                 std::memcpy(common, &v, sizeof v);
             return common != nullptr;
         },
         [](QWidget *s) { return As<TFrmBranch>(s)->RunCalculation() == kCircuitGateRefused; },
         [](QWidget *s) { return As<TFrmBranch>(s)->RunCalculation() == 0; }},
        {"interstop", "interstop.IntStop.txt", ".IntStop", []() -> QWidget * { return new TFrmInterStop; },
         [](QWidget *s, const QString &) { return As<TFrmInterStop>(s)->OpenInterStopFile(); },
         [](QWidget *s) { return As<TFrmInterStop>(s)->CaseGate(); },
         [](QWidget *s, const QString &key, double v) { return SetWizRecNumber(As<TFrmInterStop>(s)->WizRec, key, v); },
         [](QWidget *s) {
             // This screen calculates from its own record rather than MyWizRec, so both the record
             // and the gate that watches it are handed to the service explicitly.
             TCylinderCalcCase c;
             c.Wiz = As<TFrmInterStop>(s)->WizRec;
             c.Kind = TCylinderCalcKind::SpecialTwoPass;
             c.Gate = As<TFrmInterStop>(s)->CaseGate();
             return RunCylinderCalc(c).Refused;
         }, {}},
        {"manifold", "manifold.Man.txt", ".Man",
         []() -> QWidget * { return new TFrmManifold(nullptr, kManifoldMinStations); },
         [](QWidget *s, const QString &) { return As<TFrmManifold>(s)->OpenManifoldFile(); },
         [](QWidget *s) { return As<TFrmManifold>(s)->CaseGate(); },
         [](QWidget *s, const QString &key, double v) {
             TManifoldCase &c = As<TFrmManifold>(s)->Design.Case;
             int n = 0;
             QString field;
             // These keys count from 0 like the array, so "ManifoldRecord[1].STROKE" sets
             // Stations[1] with nothing subtracted, unlike the branch keys.
             if (StationKey(key, QStringLiteral("^ManifoldRecord\\[(\\d+)\\]\\.(\\w+)$"), n, field))
                 return SetWizRecNumber(c.Stations[std::size_t(n)].Wiz, field, v);
             double *common = key == QLatin1String("PubVPRESSURE")         ? &c.Pub.PubVPRESSURE
                              : key == QLatin1String("PubVTEMPERTURE")     ? &c.Pub.PubVTEMPERTURE
                              : key == QLatin1String("PubVSILENCER_KAIDO") ? &c.Pub.PubVSILENCER_KAIDO
                                                                           : nullptr;
             if (common)
                 std::memcpy(common, &v, sizeof v);
             return common != nullptr;
         },
         [](QWidget *s) {
             // The screen's gate goes in as the last argument, and the run must answer with the
             // refusal code rather than with just any error.
             auto *m = As<TFrmManifold>(s);
             return RunManifoldCalculation(*GolbalCtrl, m->MainControl, m->Design.Case, m, m->CaseGate()) ==
                    kCircuitGateRefused;
         },
         [](QWidget *s) {
             auto *m = As<TFrmManifold>(s);
             return RunManifoldCalculation(*GolbalCtrl, m->MainControl, m->Design.Case, m) == 0;
         }},
        {"shock", "shock.Abss.txt", ".Abss", []() -> QWidget * { return new TFrmShockSelect; },
         [](QWidget *s, const QString &) { return As<TFrmShockSelect>(s)->OpenShockFile(); },
         [](QWidget *s) { return As<TFrmShockSelect>(s)->CaseGate(); },
         [](QWidget *, const QString &key, double v) {
             // The screen calculates from the global ShockRec, so the widget is not needed to
             // change a field.
             double *f = ShockField(ShockRec, key);
             if (f)
                 *f = v;
             return f != nullptr;
         },
         [](QWidget *s) {
             // A refusal must also leave the global result rows empty; rows from an earlier run
             // would make this false.
             TProcCalcShkAbs calc;
             calc.Gate = As<TFrmShockSelect>(s)->CaseGate();
             return !calc.SelectShockAbsorbers(ShockRec) && ShockResultRows.empty();
         }, {}},
        {"rotary", "rotary.Rotd.txt", ".Rotd", []() -> QWidget * { return new TFrmRotateSelect; },
         [](QWidget *s, const QString &) { return As<TFrmRotateSelect>(s)->OpenRotaryFile(); },
         [](QWidget *s) { return As<TFrmRotateSelect>(s)->CaseGate(); },
         [](QWidget *, const QString &key, double v) { return SetWizRecNumber(RotaryRecord, key, v); },
         [](QWidget *s) { return !As<TFrmRotateSelect>(s)->RunSelection(); }, {}},
    };
}

// Holds one screen at a time over a program folder set up for each test. SetUp installs the texts
// and the answers to file questions, Opened replaces the screen and loads its demo case, and
// TearDown drops the screen and resets the globals.
class CaseGateScreens : public ProgramFolderFixture
{
protected:
    CaseGateScreens() : ProgramFolderFixture({QStringLiteral("libTolm1.so"), QStringLiteral("libSirq.so")}) {}
    void SetUp() override
    {
        // The base comes first because the language file is read from the folder it prepares.
        ProgramFolderFixture::SetUp();
        ctrl.XMLLan = std::make_unique<TXMLLan>(Path("Language/English.xml"));
        // The tests compare messages with texts taken from the same source, so the texts must be
        // in place before a screen can report anything.
        ctrl.XMLLan->InstallMessageTexts();
        ctrl.LoadCircuitNames(ctrl.CircuitPara);
        auto ui = [](QWidget *) { return FileUi(g_file); };
        SetScreenFileUis(ui);
    }
    void TearDown() override
    {
        // The screen goes first, while the control object, the file answers and the program folder
        // it was built on are still there.
        screen.reset();
        RestoreScreenFileUis();
        OperateMode = 0;
        ctrl.EmbeddedScreen = false;
        ProgramFolderFixture::TearDown();
    }

    // The kind's screen with its demo case opened.
    QWidget *Opened(const TKind &k)
    {
        // Drops the old screen before the new one is made. The reset below alone would build the
        // new screen while the old one still existed.
        screen.reset();
        ctrl.NewCase = false;
        screen.reset(k.Make());
        // Must be set before Open, since the screen asks for its file during that call and
        // receives this name.
        g_file = ScrambledFixture(QLatin1String(k.Fixture), Path("case") + QLatin1String(k.Extension));
        // Kept in a named variable so that it stays in force until the function returns, and so
        // covers the reading of the file.
        const TFixtureDecimalPoint point;
        // An expectation, not an assertion: after a failed open the screen is still returned and
        // the calling test goes on.
        EXPECT_TRUE(k.Open(screen.get(), g_file)) << Messages.join('|').toStdString();
        ctrl.EmbeddedScreen = false;
        return screen.get();
    }

    // Owns the widget that Opened returns; that pointer ends with the next Opened or with
    // TearDown.
    std::unique_ptr<QWidget> screen;
};

const TGateItem *Find(const std::vector<TGateItem> &items, const QString &key)
{
    for (const TGateItem &i : items)
        if (i.Key == key)
            return &i;
    return nullptr;
}

}  // namespace

// Every field each screen's boxes show, set behind the screen's back at its
// box's limits, past each limit, to 0 and to NaN: the gate reads the value
// the calculation would read and takes it only inside the box (0 only where
// the box is off or its limits hold 0).
TEST_F(CaseGateScreens, EveryGatedFieldOfEveryScreenKindIsHeldToItsBox)
{
    for (const TKind &k : Kinds()) {
        SCOPED_TRACE(k.Name);
        QWidget *s = Opened(k);
        const TCaseGate gate = k.Gate(s);
        ASSERT_TRUE(bool(gate));
        // The list as the case was opened. It supplies the limits to try and the values to put
        // back, while later calls of the gate show the record after each change.
        const std::vector<TGateItem> opened = gate(nullptr);
        // An empty or nearly empty list would let the loop below pass without testing much.
        EXPECT_GE(opened.size(), 3u);
        // The demo case itself passes.
        EXPECT_EQ(FirstOutsideBox(opened), nullptr) << GateRefusalText(*FirstOutsideBox(opened)).toStdString();
        int tried = 0;
        for (const TGateItem &item : opened) {
            SCOPED_TRACE(item.Key.toStdString());
            // A millionth of the larger limit, with 1 as the least size, so the step stays small
            // beside the range but is not lost in rounding. For limits 10 and 500 it is 0.0005,
            // and 500.0005 is tried as too large.
            const double step = std::max({std::fabs(item.Lo), std::fabs(item.Hi), 1.0}) * 1e-6;
            // An upper limit at the largest double marks a box without a range. Such a box is
            // tried only with 0, NaN and infinity.
            const bool limited = item.Hi < std::numeric_limits<double>::max();
            // Only the 0 carries -1: it is accepted where the box is off or its range holds 0, so
            // -10 to 60 takes it and 5 to 60 does not.
            struct TTry { double Base; int Inside; };  // 1 inside, 0 outside, -1 by the box's state
            std::vector<TTry> tries{{0, -1}, {std::numeric_limits<double>::quiet_NaN(), 0},
                                    {std::numeric_limits<double>::infinity(), 0}};
            if (limited)
                tries.insert(tries.end(), {{item.Lo, 1}, {item.Hi, 1}, {item.Lo - step, 0}, {item.Hi + step, 0}});
            for (const TTry &t : tries) {
                // Limits and tries are in the box's unit, and dividing by Scale gives the
                // record's. With a Scale of 10, a try of 50 is stored as 5.
                if (!k.Set(s, item.Key, t.Base / item.Scale))
                    continue;  // a whole-number field takes no such value
                const TGateItem *now = Find(gate(nullptr), item.Key);
                ASSERT_NE(now, nullptr);
                const bool zeroInside = now->Off || (now->Lo <= 0 && 0 <= now->Hi);
                const bool expected = t.Inside == 1 || (t.Inside == -1 && zeroInside);
                EXPECT_EQ(InsideBox(*now), expected) << "value " << t.Base;
                if (std::isfinite(t.Base))
                    EXPECT_NEAR(now->Value, t.Base, std::fabs(t.Base) * 1e-15);
                ++tried;
            }
            // Puts the opened value back, so the next field is tried in an otherwise unchanged
            // case. The check after the loop would show a field left outside its box.
            k.Set(s, item.Key, item.Value / item.Scale);
        }
        // Shows that Set really took the values: if it refused most of them, the loop would skip
        // them and prove nothing. More than two tries per field on average must have gone through.
        EXPECT_GT(tried, int(opened.size()) * 2);
        EXPECT_EQ(FirstOutsideBox(gate(nullptr)), nullptr);
    }
}

// A field past its box after the open: the service the screen calculates
// with refuses the case by the box's caption, value and range, and nothing
// is calculated.
TEST_F(CaseGateScreens, ACaseChangedBehindTheScreenIsRefusedByTheService)
{
    for (const TKind &k : Kinds()) {
        SCOPED_TRACE(k.Name);
        QWidget *s = Opened(k);
        // Kept for the whole round, because the chosen item below is a pointer into this list.
        const std::vector<TGateItem> opened = k.Gate(s)(nullptr);
        // A field whose least value is above 0: the stroke where the kind
        // has one (the branch screen writes its common boxes into the record
        // as it starts, so a station's field is changed there), else the
        // supply pressure.
        auto rank = [](const TGateItem &i) {
            // Only the end of the key is compared, so a station key such as "Cylinder 1: STROKE"
            // ranks as high as a bare "STROKE".
            return i.Key.endsWith(QLatin1String("STROKE")) ? 2 : i.Key.endsWith(QLatin1String("PRESSUE")) ? 1 : 0;
        };
        const TGateItem *limited = nullptr;
        // A box that is off, or whose range reaches down to 0, would accept the 0 set below and so
        // cannot serve. A later item wins only with a higher rank: a stroke replaces a pressure
        // found earlier, but a second stroke does not replace the first.
        for (const TGateItem &i : opened)
            if (i.Hi < std::numeric_limits<double>::max() && !i.Off && i.Lo > 0 && (!limited || rank(i) > rank(*limited)))
                limited = &i;
        ASSERT_NE(limited, nullptr);
        // Below its least value, 0 included.
        ASSERT_TRUE(k.Set(s, limited->Key, 0));
        // Clears what opening the case may have reported, so the first message read below comes
        // from the run.
        Messages.clear();
        EXPECT_TRUE(k.RunRefused(s));
        // The expected text is built from the item as opened, with just its value changed to 0.
        // Caption and range must therefore match those of the opened case.
        TGateItem refused = *limited;
        refused.Value = 0;
        ASSERT_FALSE(Messages.isEmpty());
        EXPECT_EQ(Messages.first(), GateRefusalText(refused));
        // An empty caption is contained in any message, so the check that follows would prove
        // nothing without this one.
        EXPECT_FALSE(GateCaption(*limited).isEmpty());
        EXPECT_TRUE(Messages.first().contains(GateCaption(*limited))) << Messages.first().toStdString();
    }
}

namespace {

// A value of a model row the fill read: table, the row's ID, column.
struct TRead
{
    QString Table;
    QVariant Id;
    QString Column;
    bool operator==(const TRead &o) const
    {
        // Column names are compared without regard to case, as SQL does, so one column read under
        // two spellings counts once.
        return Table == o.Table && Id == o.Id && Column.compare(o.Column, Qt::CaseInsensitive) == 0;
    }
};

// True when the column may not be negative (the catalogue's rules refuse a
// negative value there).
bool Magnitude(const QString &table, const QString &column)
{
    // Asks the catalogue's own rules instead of keeping a list here: a packet with one row, model
    // "x" with -0.3 in the column, is put to them as if it came from this table. An answer that is
    // not empty means the negative value was refused.
    TDataPacket p;
    p.Fields = {{QStringLiteral("M_Name"), 'S'}, {column, 'F'}};
    p.Rows = {{QStringLiteral("x"), -0.3}};
    return !RefuseUnusableRows(QStringLiteral("SELECT * FROM ") + table, p).isEmpty();
}

}  // namespace

// Every value of a model row that the fill of a screen's calculation reads,
// damaged in turn in a copy of the demo catalogue (text, emptied, or
// negative where the column is a size; in a column of whole numbers also a
// fraction): the row is named by table, model and column, and the
// calculation does not run on it.
TEST_F(CaseGateScreens, EveryCatalogueValueTheFillReadsIsNamedWhenDamagedAndTheModelNotUsed)
{
    for (const TKind &k : Kinds()) {
        if (!k.Calculates)
            continue;
        SCOPED_TRACE(k.Name);
        QWidget *s = Opened(k);
        std::vector<TRead> reads;
        // Notes each value once, however often the fill reads it, and passes over tables that hold
        // no models. The rows and columns to damage thus come from the run itself, and a new read
        // in the fill is covered without a change here.
        SetCatalogueReadHook([&reads](const QString &table, const QVariant &id, const QString &column) {
            const TRead r{table, id, column};
            if (CatalogueModelTables().contains(table, Qt::CaseInsensitive) &&
                std::find(reads.begin(), reads.end(), r) == reads.end())
                reads.push_back(r);
        });
        Messages.clear();
        const bool calculates = k.Calculates(s);
        // Removed before the assertion, which may leave the test at once: the hook holds a
        // reference to the local list and must not outlive it.
        SetCatalogueReadHook(nullptr);
        ASSERT_TRUE(calculates) << Messages.join('|').toStdString();
        // A run that read next to nothing would leave the loop below with hardly a value to
        // damage.
        EXPECT_GE(reads.size(), 20u);
        int damage = 0;
        for (const TRead &r : reads) {
            SCOPED_TRACE((r.Table + '.' + r.Column + " of " + r.Id.toString()).toStdString());
            QSqlQuery q(ctrl.Gateway->DataModule()->ADOConnection());
            // Table and column names cannot be bound as parameters, so they are put into the text;
            // only the ID is bound.
            q.prepare(QStringLiteral("SELECT M_Name, %1 FROM %2 WHERE ID=?").arg(r.Column, r.Table));
            q.addBindValue(r.Id);
            ASSERT_TRUE(q.exec() && q.next());
            const QString model = q.value(0).toString();
            const QVariant kept = q.value(1);
            // Negative where the column is a size (whole in a column of whole numbers).
            const QString negative = kept.typeId() == QMetaType::LongLong || kept.typeId() == QMetaType::Int
                                         ? QStringLiteral("-1")
                                         : QStringLiteral("-0.3");
            // The damage goes round in threes: the first value becomes text, the second NULL, and
            // the third negative, or NULL again where the column may be negative. The counter is
            // raised in the first condition, so the later ones, and the choice of fraction below,
            // see the new number.
            const QString bad = ++damage % 3 == 0 && Magnitude(r.Table, r.Column) ? negative
                                : damage % 3 == 1                               ? QStringLiteral("'n/a'")
                                                                                : QStringLiteral("NULL");
            QStringList damages{bad};
            // A fraction in a column of whole numbers (a count, a type, a
            // flag) is no value the fill may cut to its integer part.
            if (kept.typeId() == QMetaType::LongLong || kept.typeId() == QMetaType::Int)
                damages << (damage % 2 == 0 ? QStringLiteral("2.5") : QStringLiteral("-0.3"));
            for (const QString &value : std::as_const(damages)) {
                // The value goes in as SQL text, which is why 'n/a' brings its own quotes while
                // NULL and the numbers have none.
                ASSERT_TRUE(Exec(QStringLiteral("UPDATE %1 SET %2=%3 WHERE ID=%4").arg(r.Table, r.Column, value, r.Id.toString())));
                int login = 0, proxy = 0;
                QString language, password, user, port, address;
                // Called after the change and before the run, so the calculation follows a new
                // connect. The variables only fill the parameter list and are not looked at
                // afterwards.
                ASSERT_TRUE(ctrl.Gateway->Connect(false, QString(), login, proxy, language, password, user, port, address));
                Messages.clear();
                const bool ran = k.Calculates(s);
                EXPECT_FALSE(ran) << value.toStdString();
                const QString named = MessageText(QStringLiteral("MSGCATALOGUEROW")).arg(r.Table, model, r.Column);
                // Exactly one message must name the row: none would hide the damage, and a second
                // would report it twice. Case is ignored because the column may be spelled
                // differently in the message.
                EXPECT_EQ(Messages.filter(named, Qt::CaseInsensitive).size(), 1) << value.toStdString() << ' '
                                                                                 << Messages.join('|').toStdString();
                // The connection is asked for again after Connect. The kept value is bound as it
                // was read, so a whole number goes back as a whole number.
                QSqlQuery restore(ctrl.Gateway->DataModule()->ADOConnection());
                restore.prepare(QStringLiteral("UPDATE %1 SET %2=? WHERE ID=?").arg(r.Table, r.Column));
                restore.addBindValue(kept);
                restore.addBindValue(r.Id);
                ASSERT_TRUE(restore.exec());
            }
        }
        // With the last value restored the calculation must run again, which shows that the
        // refusals came from the damage and that nothing was left damaged.
        ASSERT_TRUE(k.Calculates(s));
    }
}

// The screens that list models (absorbers, rotary actuators): every value
// the selection reads of a listed model, damaged in turn in the copy of the
// catalogue, names the model by table and column, and the model is not
// listed.
TEST_F(CaseGateScreens, ADamagedValueOfAListedModelIsNamedAndTheModelNotListed)
{
    struct TListKind
    {
        // Must equal the Name of an entry in Kinds, which supplies the screen and its demo case.
        const char *Kind;
        const char *Table;
        std::function<QVariantList(QWidget *)> Listed;  // the run's listed model IDs
    };
    const TListKind lists[] = {
        {"shock", "M_SHK_AVS",
         [](QWidget *s) {
             TProcCalcShkAbs calc;
             calc.Gate = As<TFrmShockSelect>(s)->CaseGate();
             QVariantList ids;
             // A refused or failed selection gives an empty list, so rows left from an earlier run
             // are not taken for its result.
             if (calc.SelectShockAbsorbers(ShockRec))
                 for (TClientDataSet &ds = ShockDataSet(); !ds.Eof(); ds.Next())
                     ids << ds.FieldByName(QStringLiteral("ID")).Value();
             // The loop leaves this shared data set past its last row, so it is moved back to the
             // first.
             ShockDataSet().First();
             return ids;
         }},
        {"rotary", "M_ROTATECYL",
         [](QWidget *s) {
             QVariantList ids;
             if (As<TFrmRotateSelect>(s)->RunSelection())
                 for (const TRotaryJudgeRow &r : RotaryJudgeRows)
                     ids << QVariant(qlonglong(r.ID));
             return ids;
         }},
    };
    for (const TListKind &l : lists) {
        SCOPED_TRACE(l.Kind);
        const TKind *kind = nullptr;
        // Held in a local vector because the kind pointer found in it is used for the rest of the
        // round.
        const std::vector<TKind> kinds = Kinds();
        for (const TKind &k : kinds)
            if (QLatin1String(k.Name) == QLatin1String(l.Kind))
                kind = &k;
        ASSERT_NE(kind, nullptr);
        QWidget *s = Opened(*kind);
        // The columns read of the first model listed.
        QMap<qlonglong, QStringList> read;
        SetCatalogueReadHook([&](const QString &table, const QVariant &rowId, const QString &column) {
            // Sorted by row ID because the selection reads many models before it is known which
            // one is listed first. The ID column is left out, since the damage and the repair both
            // find the row by it.
            QStringList &columns = read[rowId.toLongLong()];
            if (table == QLatin1String(l.Table) && column.compare(QLatin1String("ID"), Qt::CaseInsensitive) != 0 &&
                !columns.contains(column, Qt::CaseInsensitive))
                columns << column;
        });
        Messages.clear();
        const QVariantList listed = l.Listed(s);
        SetCatalogueReadHook(nullptr);
        ASSERT_FALSE(listed.isEmpty()) << Messages.join('|').toStdString();
        // One listed model is enough: each column that was read of it gets its turn below.
        const QVariant id = listed.first();
        const QStringList columns = read.value(id.toLongLong());
        // Compares the IDs as whole numbers, so the two lists may hold them in different variant
        // types.
        auto lists = [](const QVariantList &ids, const QVariant &one) {
            return std::any_of(ids.begin(), ids.end(), [&](const QVariant &v) { return v.toLongLong() == one.toLongLong(); });
        };
        EXPECT_GE(columns.size(), 3);
        int damage = 0;
        for (const QString &column : std::as_const(columns)) {
            SCOPED_TRACE(column.toStdString());
            QSqlQuery q(ctrl.Gateway->DataModule()->ADOConnection());
            q.prepare(QStringLiteral("SELECT M_Name, %1 FROM %2 WHERE ID=?").arg(column, QLatin1String(l.Table)));
            q.addBindValue(id);
            ASSERT_TRUE(q.exec() && q.next());
            const QString model = q.value(0).toString();
            const QVariant kept = q.value(1);
            const bool whole = kept.typeId() == QMetaType::LongLong || kept.typeId() == QMetaType::Int;
            // The same round of three as for the fill. With whole numbers in three size columns,
            // the damages are 'n/a' and -0.3, then NULL and 2.5, then -1 and -0.3.
            const QString bad = ++damage % 3 == 0 && Magnitude(QLatin1String(l.Table), column)
                                    ? (whole ? QStringLiteral("-1") : QStringLiteral("-0.3"))
                                : damage % 3 == 1 ? QStringLiteral("'n/a'")
                                                  : QStringLiteral("NULL");
            QStringList damages{bad};
            if (whole)
                damages << (damage % 2 == 0 ? QStringLiteral("2.5") : QStringLiteral("-0.3"));
            for (const QString &value : std::as_const(damages)) {
                ASSERT_TRUE(Exec(QStringLiteral("UPDATE %1 SET %2=%3 WHERE ID=%4")
                                     .arg(QLatin1String(l.Table), column, value, id.toString())));
                int login = 0, proxy = 0;
                QString language, password, user, port, address;
                ASSERT_TRUE(ctrl.Gateway->Connect(false, QString(), login, proxy, language, password, user, port, address));
                Messages.clear();
                // Only the damaged model has to be missing. Others may still be listed, since one
                // bad row need not stop the selection.
                EXPECT_FALSE(lists(l.Listed(s), id)) << value.toStdString();
                const QString named = MessageText(QStringLiteral("MSGCATALOGUEROW")).arg(QLatin1String(l.Table), model, column);
                EXPECT_EQ(Messages.filter(named, Qt::CaseInsensitive).size(), 1)
                    << value.toStdString() << ' ' << Messages.join('|').toStdString();
                // Restored after each damage, so the next one meets a row that is otherwise whole
                // and the message can name only the column under test.
                QSqlQuery restore(ctrl.Gateway->DataModule()->ADOConnection());
                restore.prepare(QStringLiteral("UPDATE %1 SET %2=? WHERE ID=?").arg(QLatin1String(l.Table), column));
                restore.addBindValue(kept);
                restore.addBindValue(id);
                ASSERT_TRUE(restore.exec());
            }
        }
    }
}

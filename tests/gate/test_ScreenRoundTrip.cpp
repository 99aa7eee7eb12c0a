// Every screen kind's save reopens to the same numbers under every unit
// scheme (free units as shown and with every unit moved on, the shipped SI
// and imperial schemes, schemes a user makes) and in English, German and
// Russian. The demo case is opened, every open input with decimals is typed
// anew with more digits than it shows and the case calculated as the user
// would; then it is saved and reopened three times under the same settings
// (each save writing the lines of the one before), and opened once more
// under the next scheme in the next language. Each number box is compared
// by its value in the base unit (relative 1e-9), the numbers the
// calculation reads by field, and what the screen shows by its text.
//
// The default run takes one scheme and language per kind, turning with the
// kind; CRV_ROUNDTRIP_ALL=1 runs every one. Both print the table.
#include "DesignFixture.h"
#include "ProgramFolderFixture.h"
#include "ScreenFileUi.h"
#include "WizardScreen.h"
#include "UCalcGate.h"
#include "UCalcService.h"
#include "UComponentUnit.h"
#include "UDesignFile.h"
#include "UDesignFileUi.h"
#include "UFrmBranch.h"
#include "UFrmInterStop.h"
#include "UFrmManifold.h"
#include "UFrmModelSelect.h"
#include "UFrmRotateSelect.h"
#include "UFrmShockSelect.h"
#include "UFrmStandardCharaSimple.h"
#include "UNumberText.h"
#include "UShockCalc.h"
#include "UUnitManager.h"
#include "UGolbalCtrl.h"
#include "UWrapCOMDM_ICOM.h"
#include "UXMLLan.h"
#include "UClientDataSet.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFocusEvent>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QMap>
#include <QSqlError>
#include <QSqlQuery>
#include <QStackedWidget>

#include <algorithm>
#include <cmath>
#include <functional>
#include <iostream>
#include <memory>

namespace roundtrip {

QString g_open;
QString g_save;

TDesignFileUi FileUi()
{
    TDesignFileUi ui = StandardDesignFileUi(nullptr);
    ui.AskOpenName = [](const QString &) { return g_open; };
    ui.AskSaveName = [](const QString &) { return g_save; };
    ui.ConfirmOverwrite = [](const QString &) { return true; };
    return ui;
}

template <class T> T *As(QWidget *w) { return static_cast<T *>(w); }

// One screen kind: how History makes it and opens a file, how its Save
// writes one, and the numbers its calculation reads.
struct TScreenKind
{
    const char *Name;
    const char *Fixture;
    const char *Extension;
    std::function<QWidget *()> Make;
    std::function<bool(QWidget *)> Open;
    std::function<bool(QWidget *)> Save;
    std::function<TCaseGate(QWidget *)> Gate;
    // What the user does after changing an input before Save: the
    // calculation the saved case keeps (empty: the screen keeps its inputs
    // in the case as they change).
    std::function<void(QWidget *)> Calculate;
    // Whether that calculation found what the saved case opens with (empty:
    // always).
    std::function<bool()> Found;
};

std::vector<TScreenKind> ScreenKinds()
{
    auto wizGate = [](QWidget *) { return TCylinderCalcWorkspace::CurrentGate(); };
    auto wizSave = [](QWidget *s) { return As<TFrmModelSelect>(s)->SaveCase(); };
    auto wizCalc = [](QWidget *s) { As<TFrmModelSelect>(s)->sbCalConNextClick(); };
    return {
        {"wizard.Mods", "wizard-selection.Mods.txt", ".Mods", WizardScreenMaker(0),
         [](QWidget *s) { return As<TFrmModelSelect>(s)->OpenSelectionFile(); }, wizSave, wizGate, wizCalc},
        {"wizard.Charc", "wizard-characteristic.Charc.txt", ".Charc", WizardScreenMaker(1),
         [](QWidget *s) { return As<TFrmModelSelect>(s)->OpenCharacteristicFile(); }, wizSave, wizGate, wizCalc},
        {"simple.Sim", "simple.Sim.txt", ".Sim",
         []() -> QWidget * {
             OperateMode = 1;
             GolbalCtrl->EmbeddedScreen = true;
             return new TFrmStandardCharaSimple;
         },
         [](QWidget *s) { return As<TFrmStandardCharaSimple>(s)->OpenSimpleFile(); },
         [](QWidget *s) { return As<TFrmStandardCharaSimple>(s)->sbCalSaveClick(); }, wizGate,
         [](QWidget *s) {
             auto *simple = As<TFrmStandardCharaSimple>(s);
             simple->sbStartsClick();
             simple->sbSolNextClick();
             simple->sbPipNextClick();
             simple->sbCalConReturnClick();
         }},
        {"branch.Bra", "branch.Bra.txt", ".Bra", []() -> QWidget * { return new TFrmBranch; },
         [](QWidget *s) { return As<TFrmBranch>(s)->OpenBranchFile(FileUi()); },
         [](QWidget *s) { return As<TFrmBranch>(s)->SaveBranchFile(FileUi()); },
         [](QWidget *s) { return As<TFrmBranch>(s)->CaseGate(); }},
        {"interstop.IntStop", "interstop.IntStop.txt", ".IntStop", []() -> QWidget * { return new TFrmInterStop; },
         [](QWidget *s) { return As<TFrmInterStop>(s)->OpenInterStopFile(); },
         [](QWidget *s) { return As<TFrmInterStop>(s)->BtnSave_Page3Click(); },
         [](QWidget *s) { return As<TFrmInterStop>(s)->CaseGate(); },
         [](QWidget *s) { As<TFrmInterStop>(s)->BtnCalc_Page2Click(); }},
        {"manifold.Man", "manifold.Man.txt", ".Man",
         []() -> QWidget * { return new TFrmManifold(nullptr, kManifoldMinStations); },
         [](QWidget *s) { return As<TFrmManifold>(s)->OpenManifoldFile(); },
         [](QWidget *s) { return As<TFrmManifold>(s)->SaveManifoldFile(); },
         [](QWidget *s) { return As<TFrmManifold>(s)->CaseGate(); }},
        {"shock.Abss", "shock.Abss.txt", ".Abss", []() -> QWidget * { return new TFrmShockSelect; },
         [](QWidget *s) { return As<TFrmShockSelect>(s)->OpenShockFile(); },
         [](QWidget *s) { return As<TFrmShockSelect>(s)->SaveShockFile(); },
         [](QWidget *s) { return As<TFrmShockSelect>(s)->CaseGate(); },
         [](QWidget *s) { As<TFrmShockSelect>(s)->sbAbsSelectStart->Click(); },
         [] { return !ShockResultRows.empty(); }},
        {"rotary.Rotd", "rotary.Rotd.txt", ".Rotd", []() -> QWidget * { return new TFrmRotateSelect; },
         [](QWidget *s) { return As<TFrmRotateSelect>(s)->OpenRotaryFile(); },
         [](QWidget *s) { return As<TFrmRotateSelect>(s)->SaveRotaryFile(); },
         [](QWidget *s) { return As<TFrmRotateSelect>(s)->CaseGate(); },
         [](QWidget *s) { As<TFrmRotateSelect>(s)->sbConSelectNextClick(); }},
    };
}

// A unit scheme as the settings page leaves it: free units (with, where
// NextUnits, every input button of the screen moved on by one click), or
// the scheme of that id.
struct TScheme
{
    QString Name;
    bool Free = false;
    int Id = 0;
    bool NextUnits = false;
};

// A number box: its text as shown and its number in the base unit.
struct TBox
{
    QString Shown;
    double Base = 0;
    // A box switched off (in a row the screen hides, or disabled showing
    // nothing or the default number of one of its units) is no number of
    // the case: it keeps what a unit gives.
    bool Off = false;
    bool Input = false;
};

// What the screen holds after an open: the boxes by their unit button's
// name, the numbers its calculation reads by field, and every other text it
// shows.
struct TShot
{
    QMap<QString, TBox> Boxes;
    QMap<QString, double> Fields;
    QMap<QString, QString> Texts;
};

QString BoxText(const QWidget *w)
{
    if (auto *c = qobject_cast<const QComboBox *>(w))
        return c->currentText();
    if (auto *e = qobject_cast<const QLineEdit *>(w))
        return e->text();
    if (auto *l = qobject_cast<const QLabel *>(w))
        return l->text();
    return {};
}

// Hidden by the screen (a row its conditions leave out), as against a page
// of a stack that is not the current one.
bool HiddenRow(const QWidget *w, const QWidget *screen)
{
    for (; w && w != screen; w = w->parentWidget())
        if (w->isHidden() && !qobject_cast<const QStackedWidget *>(w->parentWidget()))
            return true;
    return false;
}

// A box the user can type into (on whatever page of the screen).
bool Typeable(const QWidget *w, const QWidget *screen) { return w->isEnabledTo(screen) && !HiddenRow(w, screen); }

bool SameNumber(double a, double b)
{
    if (a == b)
        return true;
    if (!std::isfinite(a) || !std::isfinite(b))
        return false;
    return std::fabs(a - b) <= 1e-9 * std::max(std::fabs(a), std::fabs(b)) || std::fabs(a - b) < 1e-12;
}

TShot Shoot(QWidget *screen, const TCaseGate &gate)
{
    TShot shot;
    for (TSpeedButtonEx *b : screen->findChildren<TSpeedButtonEx *>()) {
        const QWidget *box = b->InputControl ? b->InputControl.data() : b->ResultControl.data();
        if (b->objectName().isEmpty() || !box || !b->Para)
            continue;
        const QString shown = BoxText(box);
        bool unitDefault = false;
        for (const TSinglePop &pop : b->Para->Units)
            unitDefault = unitDefault || SameNumber(b->CurNum, TUnitManager::ToBaseValue(pop, pop.DefNum));
        const bool off = HiddenRow(box, screen) || (!box->isEnabledTo(screen) && (shown.isEmpty() || unitDefault));
        shot.Boxes.insert(b->objectName(), {shown, b->CurNum, off, b->InputControl != nullptr});
    }
    if (gate)
        for (const TGateItem &i : gate(nullptr))
            shot.Fields.insert(i.Key, i.Value);
    for (const QString &line : ShownValues(screen)) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString name = line.left(eq);
        if (!shot.Boxes.contains(name))
            shot.Texts.insert(name, line.mid(eq + 1));
    }
    return shot;
}

// The differences of `now` against `was`: base numbers always, shown texts
// where the settings are the same.
QStringList Differences(const TShot &was, const TShot &now, bool sameSettings)
{
    QStringList d;
    for (auto it = was.Boxes.begin(); it != was.Boxes.end(); ++it) {
        const auto n = now.Boxes.find(it.key());
        if (n == now.Boxes.end()) {
            // Under another scheme a box may be left unbound.
            if (sameSettings)
                d << it.key() + QStringLiteral(": box gone");
            continue;
        }
        if (it->Off && n->Off)
            continue;
        if (!SameNumber(it->Base, n->Base))
            d << QStringLiteral("%1: %2 -> %3 (shown \"%4\" -> \"%5\"%6)")
                     .arg(it.key())
                     .arg(it->Base, 0, 'g', 15)
                     .arg(n->Base, 0, 'g', 15)
                     .arg(it->Shown, n->Shown, it->Off || n->Off ? QStringLiteral(", off on one side") : QString());
        else if (sameSettings && it->Shown != n->Shown)
            d << QStringLiteral("%1: shown \"%2\" -> \"%3\"").arg(it.key(), it->Shown, n->Shown);
    }
    for (auto it = was.Fields.begin(); it != was.Fields.end(); ++it) {
        const auto n = now.Fields.find(it.key());
        if (n == now.Fields.end())
            d << it.key() + QStringLiteral(": field gone");
        else if (!SameNumber(*it, *n))
            d << QStringLiteral("%1: %2 -> %3").arg(it.key()).arg(*it, 0, 'g', 15).arg(*n, 0, 'g', 15);
    }
    if (sameSettings)
        for (auto it = was.Texts.begin(); it != was.Texts.end(); ++it)
            if (now.Texts.value(it.key()) != *it)
                d << QStringLiteral("%1: \"%2\" -> \"%3\"").arg(it.key(), *it, now.Texts.value(it.key()));
    return d;
}

// The inputs' numbers of `now` against `was`.
QStringList InputDifferences(const TShot &was, const TShot &now)
{
    TShot inputs = was;
    inputs.Fields.clear();
    inputs.Boxes.removeIf([](const auto &b) { return !b.value().Input; });
    return Differences(inputs, now, false);
}

// One row of the table: a kind under a scheme in a language.
struct TRow
{
    QString Kind, Scheme, Language;
    bool NothingFound = false;
    int Boxes = 0, Off = 0, Typed = 0, Fields = 0, Reopens = 0, Identical = 0;
    QStringList Faults;
};

// The table of a run, one row a kind (and conditions) under a scheme in a
// language.
void PrintTable(const std::vector<TRow> &rows)
{
    std::cout << "kind | scheme | language | boxes | off | typed | fields | reopens | identical | faults\n";
    for (const TRow &r : rows)
        std::cout << r.Kind.toStdString() << " | " << r.Scheme.toStdString() << " | " << r.Language.toStdString()
                  << " | " << r.Boxes << " | " << r.Off << " | " << r.Typed << " | " << r.Fields << " | "
                  << r.Reopens << " | " << r.Identical << " | "
                  << (r.NothingFound ? QStringLiteral("nothing found") : QString::number(r.Faults.size())).toStdString()
                  << '\n';
}

} // namespace roundtrip

using namespace roundtrip;

class ScreenRoundTrip : public ProgramFolderFixture
{
protected:
    ScreenRoundTrip() : ProgramFolderFixture({QStringLiteral("libTolm1.so"), QStringLiteral("libSirq.so")}) {}
    void SetUp() override
    {
        ProgramFolderFixture::SetUp();
        for (const char *language : {"German", "Russia"})
            QFile::copy(QStringLiteral(CRV_BIN_DIR "/Language/") + QLatin1String(language) + QStringLiteral(".xml"),
                        dir.path() + QStringLiteral("/Language/") + QLatin1String(language) + QStringLiteral(".xml"));
        auto ui = [](QWidget *) { return FileUi(); };
        SetScreenFileUis(ui);
        schemes = {{QStringLiteral("free"), true, 0, false},
                   {QStringLiteral("free, units moved on"), true, 0, true},
                   {QStringLiteral("SI"), false, 1, false},
                   {QStringLiteral("imperial"), false, 2, false},
                   {QStringLiteral("own: last units"), false, AddScheme(QStringLiteral("Last units"), true), false},
                   {QStringLiteral("own: next units"), false, AddScheme(QStringLiteral("Next units"), false), false}};
    }
    void TearDown() override
    {
        screen.reset();
        RestoreScreenFileUis();
        OperateMode = 0;
        ctrl.EmbeddedScreen = false;
        SetNumberLanguage(QString());
        ProgramFolderFixture::TearDown();
    }

    // A scheme as the settings page adds it (every item in its default
    // unit), then every item moved to the last unit of its category, or to
    // the unit after its default one.
    int AddScheme(const QString &name, bool last)
    {
        QSqlQuery q(ctrl.Gateway->DataModule()->ADOConnection());
        EXPECT_TRUE(q.exec(QStringLiteral("INSERT INTO UnitSchemeMaster (SchemeName, Memol) VALUES ('%1', '')").arg(name)));
        EXPECT_TRUE(q.exec(QStringLiteral("SELECT SchemeID FROM UnitSchemeMaster ORDER BY SchemeID DESC")) && q.next());
        const int id = q.value(0).toInt();
        const QString count = QStringLiteral(
            "(SELECT COUNT(*) FROM UnitCategory u WHERE u.UnitCategoryId = d.DefUnitCategoryID)");
        const QString unit = last ? count + QStringLiteral(" - 1")
                                  : QStringLiteral("(d.DefSubUnitCategoryID + 1) % ") + count;
        EXPECT_TRUE(q.exec(QStringLiteral("INSERT INTO UnitSchemeDetail (SchemeID, ModelID, ItemID, UnitCategoryID, "
                                          "SubUnitCategoryID) SELECT %1, d.ModelID, d.ItemID, d.DefUnitCategoryID, %2 "
                                          "FROM ModelDetail d")
                               .arg(id)
                               .arg(unit)))
            << q.lastError().text().toStdString();
        return id;
    }

    // The language and the scheme as the settings dialog and the main window
    // apply them (the screens are made afterwards).
    void UseSettings(const TScheme &scheme, const QString &language)
    {
        screen.reset();
        // Each case starts from the parameters' own units, not from the
        // units the screen before it left in "Index.ini".
        QFile::remove(Path("Index.ini"));
        ctrl.Language = language;
        SetNumberLanguage(language);
        ctrl.XMLLan = std::make_unique<TXMLLan>(dir.path() + QStringLiteral("/Language/") + language + QStringLiteral(".xml"));
        ASSERT_TRUE(ctrl.XMLLan->IsLoaded()) << language.toStdString();
        ctrl.XMLLan->LanguageName = language;
        ctrl.XMLLan->InstallMessageTexts();
        ctrl.LoadCircuitNames(ctrl.CircuitPara);
        ctrl.UnitManager->ReloadParaInfo();
        ctrl.UnitFreedom = scheme.Free;
        ctrl.DefaultSchemeID = scheme.Id;
        ctrl.OpenQueryInto(QStringLiteral("Select * from UnitSchemeDetail"), ctrl.UnitSchemeDataSet.get());
    }

    QWidget *Make(const TScreenKind &k)
    {
        screen.reset();
        ctrl.NewCase = false;
        screen.reset(k.Make());
        return screen.get();
    }

    // History on the file: the screen and what it shows.
    bool Open(const TScreenKind &k, const QString &file, TShot &shot)
    {
        QWidget *s = Make(k);
        g_open = file;
        Messages.clear();
        const bool opened = k.Open(s);
        ctrl.EmbeddedScreen = false;
        if (opened)
            shot = Shoot(s, k.Gate(s));
        return opened;
    }

    // Every open input with decimals typed anew as the user does, a little
    // off its number and with more digits than it shows; the box's exit
    // check rounds it to what it shows. Returns how many were typed.
    static int TypeFinerNumbers(QWidget *s)
    {
        int typed = 0;
        for (TSpeedButtonEx *b : s->findChildren<TSpeedButtonEx *>()) {
            auto *combo = qobject_cast<QComboBox *>(b->InputControl.data());
            const TSinglePop *pop = b->Para ? GolbalCtrl->UnitManager->CurrentUnit(b) : nullptr;
            double x = 0;
            if (!combo || !pop || pop->Avail_DecPoint <= 0 || !Typeable(combo, s) || !combo->isEditable() ||
                !TryStrToFloatTyped(combo->currentText(), x) || x == 0)
                continue;
            const double finer = std::clamp(x * 1.0123456789, pop->InputMin, pop->InputMax);
            if (finer == x)
                continue;
            combo->setEditText(QString::number(finer, 'f', 9).replace(QLatin1Char('.'), DecimalSeparator()));
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(combo, &out);
            ++typed;
        }
        return typed;
    }

    // Every open input that is empty or 0 given its unit's default number,
    // as a user fills the boxes a condition opens.
    static void FillEmptyInputs(QWidget *s)
    {
        for (TSpeedButtonEx *b : s->findChildren<TSpeedButtonEx *>()) {
            auto *combo = qobject_cast<QComboBox *>(b->InputControl.data());
            const TSinglePop *pop = b->Para ? GolbalCtrl->UnitManager->CurrentUnit(b) : nullptr;
            double x = 0;
            if (!combo || !pop || !Typeable(combo, s) || !combo->isEditable() || pop->DefNum <= 0 ||
                (TryStrToFloatTyped(combo->currentText(), x) && x != 0))
                continue;
            combo->setEditText(FloatToStrF(pop->DefNum, ffFixed, 8, pop->Avail_DecPoint));
            QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(combo, &out);
        }
    }

    // Every input unit button of the screen clicked once.
    static void MoveUnitsOn(QWidget *s)
    {
        for (TSpeedButtonEx *b : s->findChildren<TSpeedButtonEx *>())
            if (b->InputControl && b->Para && b->Para->Units.size() > 1 && Typeable(b, s))
                b->click();
    }

    QString Save(const TScreenKind &k, const QString &name)
    {
        g_save = dir.path() + QLatin1Char('/') + name;
        Messages.clear();
        if (!k.Save(screen.get()))
            return {};
        return g_save + QLatin1String(k.Extension);
    }

    // One kind under one scheme and language; the saved file is opened once
    // more under the next scheme in the next language.
    // `prepare` sets the screen's conditions before the inputs are typed.
    TRow RoundTrip(const TScreenKind &k, const TScheme &scheme, const QString &language, const TScheme &next,
                   const QString &nextLanguage, const std::function<void(QWidget *)> &prepare = {})
    {
        TRow row{QLatin1String(k.Name), scheme.Name, language};
        UseSettings(scheme, language);
        const QString fixture = [&] {
            const TFixtureDecimalPoint point;
            return ScrambledFixture(QLatin1String(k.Fixture), dir.path() + QStringLiteral("/demo") + QLatin1String(k.Extension));
        }();
        TShot first;
        if (!Open(k, fixture, first)) {
            row.Faults << QStringLiteral("demo case not opened: ") + Messages.join(QLatin1Char('|'));
            return row;
        }
        if (prepare)
            prepare(screen.get());
        if (scheme.NextUnits)
            MoveUnitsOn(screen.get());
        row.Typed = TypeFinerNumbers(screen.get());
        if (k.Calculate)
            k.Calculate(screen.get());
        // Conditions no model meets make no case to save.
        if (k.Found && !k.Found()) {
            row.NothingFound = true;
            return row;
        }
        first = Shoot(screen.get(), k.Gate(screen.get()));
        row.Boxes = int(first.Boxes.size());
        row.Off = int(std::count_if(first.Boxes.begin(), first.Boxes.end(), [](const TBox &b) { return b.Off; }));
        row.Fields = int(first.Fields.size());
        QString file;
        for (int round = 1; round <= 3; ++round) {
            const QString former = file;
            file = Save(k, QStringLiteral("round%1").arg(round));
            // Saved from what the former save reopened to: the same lines.
            if (!file.isEmpty() && !former.isEmpty() && round > 2) {
                const QStringList was = QString::fromUtf8(DesignPlainBytes(former)).split(QStringLiteral("\r\n"));
                const QStringList is = QString::fromUtf8(DesignPlainBytes(file)).split(QStringLiteral("\r\n"));
                for (qsizetype i = 0; i < std::max(was.size(), is.size()); ++i)
                    if (was.value(i) != is.value(i))
                        row.Faults << QStringLiteral("save %1 line %2: \"%3\" -> \"%4\"")
                                          .arg(round)
                                          .arg(i + 1)
                                          .arg(was.value(i), is.value(i));
            }
            ++row.Reopens;
            TShot now;
            if (file.isEmpty() || !Open(k, file, now)) {
                row.Faults << QStringLiteral("save %1 not %2: %3")
                                  .arg(round)
                                  .arg(file.isEmpty() ? QStringLiteral("written") : QStringLiteral("opened"))
                                  .arg(Messages.join(QLatin1Char('|')));
                return row;
            }
            // Inputs changed by hand leave the result page as it was until
            // the next calculation: the first reopen keeps the inputs'
            // numbers, and is what the later ones show.
            const bool moved = round == 1;
            const QStringList d = moved ? InputDifferences(first, now) : Differences(first, now, true);
            if (d.isEmpty())
                ++row.Identical;
            for (const QString &f : d)
                row.Faults << QStringLiteral("save %1: ").arg(round) + f;
            if (moved)
                first = now;
        }
        // The same file under another scheme and language: the same numbers.
        UseSettings(next, nextLanguage);
        TShot other;
        ++row.Reopens;
        if (!Open(k, file, other)) {
            row.Faults << QStringLiteral("not opened under %1, %2: %3")
                              .arg(next.Name, nextLanguage, Messages.join(QLatin1Char('|')));
            return row;
        }
        const QStringList d = Differences(first, other, false);
        if (d.isEmpty())
            ++row.Identical;
        for (const QString &f : d)
            row.Faults << QStringLiteral("under %1, %2: ").arg(next.Name, nextLanguage) + f;
        return row;
    }

    // A kind under each of its conditions (a name and how the user sets
    // it), each under the schemes and languages `sample` takes, or under
    // every one with CRV_ROUNDTRIP_ALL=1. Conditions no model meets are
    // counted as such; more than half must find one.
    void ConditionRoundTrips(const char *extension,
                             const std::vector<std::pair<QString, std::function<void(QWidget *)>>> &conditions,
                             const std::function<bool(std::size_t condition, const TScheme &, int language)> &sample)
    {
        const bool all = qEnvironmentVariableIntValue("CRV_ROUNDTRIP_ALL") == 1;
        const QStringList languages{QStringLiteral("English"), QStringLiteral("German"), QStringLiteral("Russia")};
        const std::vector<TScreenKind> kinds = ScreenKinds();
        const TScreenKind kind = *std::find_if(kinds.begin(), kinds.end(), [&](const TScreenKind &k) {
            return QLatin1String(k.Extension) == QLatin1String(extension);
        });
        std::vector<TRow> rows;
        int found = 0;
        for (std::size_t c = 0; c < conditions.size(); ++c)
            for (std::size_t s = 0; s < schemes.size(); ++s)
                for (int l = 0; l < languages.size(); ++l) {
                    if (!all && !sample(c, schemes[s], l))
                        continue;
                    SCOPED_TRACE((conditions[c].first + QStringLiteral(" / ") + schemes[s].Name + QStringLiteral(" / ") +
                                  languages[l])
                                     .toStdString());
                    const auto &set = conditions[c].second;
                    rows.push_back(RoundTrip(kind, schemes[s], languages[l], schemes[(s + 1) % schemes.size()],
                                             languages[(l + 1) % languages.size()], [&set](QWidget *w) {
                                                 set(w);
                                                 FillEmptyInputs(w);
                                             }));
                    rows.back().Kind = conditions[c].first;
                    found += rows.back().NothingFound ? 0 : 1;
                    for (const QString &f : rows.back().Faults)
                        ADD_FAILURE() << f.toStdString();
                }
        EXPECT_GT(found, int(rows.size()) / 2);
        PrintTable(rows);
    }

    std::vector<TScheme> schemes;
    std::unique_ptr<QWidget> screen;
};

TEST_F(ScreenRoundTrip, EverySaveReopensToTheSameNumbersUnderEverySchemeAndLanguage)
{
    const bool all = qEnvironmentVariableIntValue("CRV_ROUNDTRIP_ALL") == 1;
    const QStringList languages{QStringLiteral("English"), QStringLiteral("German"), QStringLiteral("Russia")};
    const std::vector<TScreenKind> kinds = ScreenKinds();
    std::vector<TRow> rows;
    for (std::size_t ki = 0; ki < kinds.size(); ++ki)
        for (std::size_t s = 0; s < schemes.size(); ++s)
            for (int l = 0; l < languages.size(); ++l) {
                const TScreenKind &k = kinds[ki];
                // The sample: each kind under one scheme in one language
                // (and opened once more under the next), turning with the
                // kind so that every scheme and language is met.
                if (!all && (s != (ki + 3) % schemes.size() || std::size_t(l) != ki % std::size_t(languages.size())))
                    continue;
                SCOPED_TRACE(std::string(k.Name) + " / " + schemes[s].Name.toStdString() + " / " +
                             languages[l].toStdString());
                rows.push_back(RoundTrip(k, schemes[s], languages[l], schemes[(s + 1) % schemes.size()],
                                         languages[(l + 1) % languages.size()]));
                for (const QString &f : rows.back().Faults)
                    ADD_FAILURE() << f.toStdString();
            }
    PrintTable(rows);
}

// The shock screen's conditions open boxes of their own (the piston area,
// the motor, the fall height, the torque ...): every impact with every
// thrust it offers, its empty boxes filled with their defaults. The default
// run takes every seventh pair under the imperial scheme, the language
// turning.
TEST_F(ScreenRoundTrip, EveryShockConditionKeepsItsNumbers)
{
    std::vector<std::pair<QString, std::function<void(QWidget *)>>> conditions;
    {
        UseSettings(schemes.front(), QStringLiteral("English"));
        auto *s = new TFrmShockSelect;
        screen.reset(s);
        for (int impact = 0; impact < s->cboImpact->count(); ++impact) {
            s->cboImpact->setCurrentIndex(impact);
            for (int thrust = 0; thrust < s->cboThrust->count(); ++thrust)
                conditions.emplace_back(QStringLiteral("shock %1/%2").arg(impact).arg(thrust), [impact, thrust](QWidget *w) {
                    auto *shock = static_cast<TFrmShockSelect *>(w);
                    shock->cboImpact->setCurrentIndex(impact);
                    shock->cboThrust->setCurrentIndex(thrust);
                });
        }
    }
    EXPECT_GE(conditions.size(), 14u);
    ConditionRoundTrips(".Abss", conditions, [](std::size_t c, const TScheme &scheme, int language) {
        return c % 7 == 2 && scheme.Name == QLatin1String("imperial") && std::size_t(language) == c % 3;
    });
}

// The rotary screen's conditions: load kind, friction, resisting torque and
// centre of gravity, each as the user clicks it. The rotary screen keeps
// its parameters' own units under a scheme: the default run takes every
// eighth under units moved on by hand, the language turning.
TEST_F(ScreenRoundTrip, EveryRotaryConditionKeepsItsNumbers)
{
    std::vector<std::pair<QString, std::function<void(QWidget *)>>> conditions;
    using TPick = QRadioButton *TFrmRotateSelect::*;
    for (TPick load : {&TFrmRotateSelect::rbRock, &TFrmRotateSelect::rbFrictionAndRot})
        for (TPick friction : {&TFrmRotateSelect::RadioButton4, &TFrmRotateSelect::RadioButton5})
            for (TPick torque : {&TFrmRotateSelect::RadioButton6, &TFrmRotateSelect::RadioButton7})
                for (TPick centre : {&TFrmRotateSelect::rbConsistent, &TFrmRotateSelect::rbInconsistent})
                    conditions.emplace_back(QStringLiteral("rotary %1").arg(conditions.size()),
                                            [=](QWidget *w) {
                                                auto *rotary = static_cast<TFrmRotateSelect *>(w);
                                                for (TPick pick : {load, friction, torque, centre})
                                                    if ((rotary->*pick)->isEnabledTo(w))
                                                        (rotary->*pick)->click();
                                            });
    ConditionRoundTrips(".Rotd", conditions, [](std::size_t c, const TScheme &scheme, int language) {
        return c % 8 == 5 && scheme.NextUnits && std::size_t(language) == c % 3;
    });
}

// The branch screen shows one cylinder's boxes at a time: each cylinder of
// the demo case chosen as the user does, its boxes typed anew. The default
// run takes the second cylinder under a user's scheme in German.
TEST_F(ScreenRoundTrip, EveryBranchCylinderKeepsItsNumbers)
{
    std::vector<std::pair<QString, std::function<void(QWidget *)>>> conditions;
    {
        UseSettings(schemes.front(), QStringLiteral("English"));
        const std::vector<TScreenKind> kinds = ScreenKinds();
        const TScreenKind &branch = *std::find_if(kinds.begin(), kinds.end(), [](const TScreenKind &k) {
            return QLatin1String(k.Extension) == QLatin1String(".Bra");
        });
        const TFixtureDecimalPoint point;
        TShot shot;
        ASSERT_TRUE(Open(branch, ScrambledFixture(QLatin1String(branch.Fixture), dir.path() + QStringLiteral("/probe.Bra")),
                         shot));
        for (int i = 0; i < static_cast<TFrmBranch *>(screen.get())->Case.CylinderNum; ++i)
            conditions.emplace_back(QStringLiteral("branch cylinder %1").arg(i + 1), [i](QWidget *w) {
                auto *branch = static_cast<TFrmBranch *>(w);
                branch->Btn[std::size_t(i)]->click();
                EXPECT_EQ(branch->Case.CurSelectNum, i);
            });
    }
    ASSERT_GE(conditions.size(), 2u);
    ConditionRoundTrips(".Bra", conditions, [this](std::size_t c, const TScheme &scheme, int language) {
        return c == 1 && &scheme == &schemes[5] && language == 1;
    });
}

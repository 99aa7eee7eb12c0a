// The library as the rotary screen uses it: loaded at run time, called
// through its four exports, the editor driven while it runs modally.
#include "ProgramParts.h"
#include "TestSupport.h"
#include "UMomentList.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLibrary>
#include <QLockFile>
#include <QLineEdit>
#include <QComboBox>
#include <QAbstractItemView>
#include <QTest>
#include <QTimer>
#include <functional>
#include <memory>
#include <gtest/gtest.h>

namespace {

using GetMomentFn = bool (*)(void *, double *, double *, const char *);
using DataFn = void (*)(void *, const char *);
using CloseFn = void (*)();

// Runs act on the modal window of that name once it is up (from inside its
// modal loop); closes every modal window after 10 s so a fault cannot hang.
void whenModal(const QString &name, std::function<void(QWidget *)> act)
{
    // Both objects live on the heap because whenModal returns before the window exists, and the
    // lambda keeps copies of the pointers, the name and act. Whichever branch fires first frees
    // them, so each watch acts at most once.
    auto *timer = new QTimer;
    auto *clock = new QElapsedTimer;
    clock->start();
    timer->setInterval(10);
    // A poll is used because the caller is about to block in a modal loop: timer events are still
    // delivered there, so the lambda runs while the call that opened the window has not yet
    // returned. A modal window with another name is left alone until the time runs out.
    QObject::connect(timer, &QTimer::timeout, [timer, clock, name, act] {
        QWidget *modal = QApplication::activeModalWidget();
        if (modal && modal->objectName() == name) {
            // The timer is stopped and the clock freed before act runs, since act may open a
            // further modal loop, as cancelEditor does, and a timer still ticking there would come
            // back to a deleted clock. The timer itself goes by deleteLater because this code runs
            // inside its own signal.
            timer->stop();
            timer->deleteLater();
            delete clock;
            act(modal);
        } else if (clock->elapsed() > 10000) {
            timer->stop();
            timer->deleteLater();
            delete clock;
            ADD_FAILURE() << "no modal window " << name.toStdString();
            while (QWidget *m = QApplication::activeModalWidget())
                m->close();
        }
    });
    timer->start();
}

QWidget *child(QWidget *window, const char *name)
{
    QWidget *w = window->findChild<QWidget *>(QLatin1String(name));
    // A non-fatal check, as ASSERT_NE cannot be used in a function that returns a value. The null
    // pointer is still returned, so callers must test it.
    EXPECT_NE(w, nullptr) << name;
    return w;
}

void click(QWidget *window, const char *name)
{
    if (QWidget *w = child(window, name))
        QTest::mouseClick(w, Qt::LeftButton);
}

void type(QWidget *window, const char *name, const QString &text)
{
    auto *c = qobject_cast<QComboBox *>(child(window, name));
    // Catches both a missing widget and one that is not a combo box, since the cast gives null for
    // either. The failure leaves only this helper; the calling test goes on.
    ASSERT_NE(c, nullptr);
    // With the old text selected, the first key replaces it instead of adding to it.
    c->lineEdit()->selectAll();
    QTest::keyClicks(c->lineEdit(), text);
}

// Cancel and its confirmation.
void cancelEditor(QWidget *editor)
{
    // The watch must be set before the click: BtnCancel opens the confirmation modally, and the
    // click does not return until that window has closed.
    whenModal("FrmInfo", [](QWidget *info) { click(info, "BtnOk"); });
    click(editor, "BtnCancel");
}

// Loads the library afresh for each test and unloads it afterwards, so no editor or list is
// carried from one case to the next.
class InertakHost : public testing::Test
{
protected:
    void SetUp() override
    {
        // The library resolves its files against the folder of the program
        // that loads it: here the test's own folder.
        folder = QCoreApplication::applicationDirPath();
        // ctest runs the cases side by side; they share this folder and its
        // exchange file.
        lock = std::make_unique<QLockFile>(folder + QStringLiteral("/InertakHost.lock"));
        // Waits until the other cases have released the folder. If this or a later ASSERT in SetUp
        // fails, the test body is skipped but TearDown still runs.
        ASSERT_TRUE(lock->lock());
        parts = std::make_unique<TLentProgramParts>(folder, QStringLiteral("[System]\nDefaultLanguage=English\n"));
        // A file left by an interrupted run would otherwise be taken for one written by this test.
        QFile::remove(exchange());
        lib.setFileName(QStringLiteral(CRV_BIN_DIR "/libInertak.so"));
        ASSERT_TRUE(lib.load()) << lib.errorString().toStdString();
        // resolve returns an untyped address, so the compiler cannot check these casts: the
        // aliases at the top must be kept equal to the signatures of the exports.
        getMoment = reinterpret_cast<GetMomentFn>(lib.resolve("GetMoment"));
        writeData = reinterpret_cast<DataFn>(lib.resolve("WriteMomentData"));
        readData = reinterpret_cast<DataFn>(lib.resolve("ReadMomentData"));
        closefrm = reinterpret_cast<CloseFn>(lib.resolve("Closefrm"));
        ASSERT_TRUE(getMoment && writeData && readData && closefrm);
        host.resize(300, 200);
        host.show();
    }
    void TearDown() override
    {
        // The pointer is still null when SetUp stopped before resolving it. The editor has to go
        // before the unload, while the library's code for it is still mapped.
        if (closefrm)
            closefrm();
        EXPECT_TRUE(lib.unload());
        QFile::remove(exchange());
        // The program parts are given back while the lock is still held; after unlock another case
        // may be using the folder.
        parts.reset();
        lock->unlock();
    }
    QString exchange() const { return folder + QStringLiteral("/Momenttemp.XML"); }

    QString folder;
    std::unique_ptr<QLockFile> lock;
    std::unique_ptr<TLentProgramParts> parts;
    QLibrary lib;
    // Parent window handed to the library. It is destroyed only after TearDown has closed the
    // editor.
    QWidget host;
    GetMomentFn getMoment = nullptr;
    DataFn writeData = nullptr;
    DataFn readData = nullptr;
    CloseFn closefrm = nullptr;
};

TEST_F(InertakHost, OnlyTheFourExportsAreVisible)
{
    // These are the mangled C++ names of internal functions and of one constructor. A changed
    // signature changes the name, and the lookup would then give null without proving anything, so
    // the strings must follow the declarations.
    EXPECT_EQ(lib.resolve("_Z17CalcInertiaMomentRK6TInputR13TMomentResult"), nullptr);
    EXPECT_EQ(lib.resolve("_Z15MaterialDensityi"), nullptr);
    EXPECT_EQ(lib.resolve("_Z19XMLLanChartControlsv"), nullptr);
    EXPECT_EQ(lib.resolve("_ZN7TXMLLanC1ERK7QString"), nullptr);
}

TEST_F(InertakHost, CancelLeavesTheCallersValues)
{
    double mass = 12.5, inertia = 3.25;
    // A QPointer turns null when its widget is deleted, so the last check shows that a cancelled
    // editor outlives GetMoment and stays until Closefrm.
    QPointer<QWidget> seen;
    whenModal("FrmMoment", [&](QWidget *editor) {
        seen = editor;
        EXPECT_EQ(editor->parentWidget(), &host);
        cancelEditor(editor);
    });
    // Blocks until the editor is closed, which is why the lambda above may hold references to this
    // test's locals.
    EXPECT_FALSE(getMoment(&host, &mass, &inertia, "English"));
    EXPECT_EQ(mass, 12.5);
    EXPECT_EQ(inertia, 3.25);
    EXPECT_TRUE(seen);
}

TEST_F(InertakHost, EmptyListWrittenAndReadBackHasTotalsZero)
{
    writeData(&host, "English");
    ASSERT_TRUE(QFile::exists(exchange()));
    TMomentList saved;
    ASSERT_TRUE(saved.LoadXml(exchange()));
    EXPECT_TRUE(saved.IsEmpty());
    readData(&host, "English");
    EXPECT_FALSE(QFile::exists(exchange()));   // the library deletes the file it read

    double mass = 1, inertia = 1;
    whenModal("FrmMoment", [&](QWidget *editor) {
        // A list that was read shows "0" even when it has no rows.
        EXPECT_EQ(qobject_cast<QLineEdit *>(child(editor, "EdtHeji_m"))->text(), "0");
        EXPECT_EQ(qobject_cast<QLineEdit *>(child(editor, "EdtHeji_I"))->text(), "0");
        cancelEditor(editor);
    });
    EXPECT_FALSE(getMoment(&host, &mass, &inertia, "English"));
}

TEST_F(InertakHost, ReadListIsShownAndOkReturnsItsTotals)
{
    // What the host copies back out of its design file.
    TMomentList list;
    // Both the sign text and the two flags are filled in, as in a row made by the editor. The
    // totals are 2.0 - 0.5 = 1.5 and 0.5 - 0.1 = 0.4.
    for (const auto &[plus, m, I] : {std::tuple{true, 2.0, 0.5}, std::tuple{false, 0.5, 0.1}}) {
        const int r = list.AppendRow();
        list.SetValue(r, "NO", r + 1);
        list.SetValue(r, "JiaJian", plus ? "+" : "-");
        list.SetValue(r, "Rb_Jia_Checked", plus);
        list.SetValue(r, "Rb_Jian_Checked", !plus);
        list.SetValue(r, "XingZhuangIndex", 0);
        list.SetValue(r, "Result_m", m);
        list.SetValue(r, "Result_I", I);
    }
    ASSERT_TRUE(list.SaveXml(exchange()));
    readData(&host, "English");   // the first call into the library

    double mass = 0, inertia = 0;
    whenModal("FrmMoment", [&](QWidget *editor) {
        auto *grid = editor->findChild<QAbstractItemView *>("DBGridEh1");
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->model()->rowCount(), 2);
        EXPECT_EQ(qobject_cast<QLineEdit *>(child(editor, "EdtHeji_m"))->text(), "1.5");
        EXPECT_EQ(qobject_cast<QLineEdit *>(child(editor, "EdtHeji_I"))->text(), "0.4");
        click(editor, "BtnOk");
    });
    ASSERT_TRUE(getMoment(&host, &mass, &inertia, "English"));
    EXPECT_DOUBLE_EQ(mass, 1.5);
    EXPECT_DOUBLE_EQ(inertia, 0.4);
}

TEST_F(InertakHost, PartEnteredInTheEditorAndReturnedInKilograms)
{
    double mass = 0, inertia = 0;
    whenModal("FrmMoment", [&](QWidget *editor) {
        click(editor, "BtnNew");
        click(editor, "Img4");
        click(editor, "Rb_5_Cz");
        qobject_cast<QComboBox *>(child(editor, "Cb_5_Cz"))->setCurrentIndex(3);
        type(editor, "Cb_5_d1", "100");
        type(editor, "Cb_5_h", "10");
        type(editor, "Cb_5_I", "50");
        // The result shown in grams changes nothing of what the host gets.
        click(editor, "BtnMM_in");
        click(editor, "BtnCacl");
        // Puts the calculated part into the list; BtnOk returns the totals of the list, not the
        // result still on the page.
        click(editor, "Btndenglu");
        click(editor, "BtnOk");
    });
    ASSERT_TRUE(getMoment(&host, &mass, &inertia, "English"));
    // Mass is 0.785398175 * 100^2 * 10 * 7.85e-6 = 0.616538 kg. The moment is (100^2 / 8 + 50^2) *
    // mass * 1e-6 = 3750 * 0.616538e-6 = 2.3120e-3 kg m2.
    EXPECT_NEAR(mass, 0.616538, 5e-7);
    EXPECT_NEAR(inertia, 2.3120e-3, 5e-8);

    // Closed and made again: a new editor with an empty list.
    closefrm();
    whenModal("FrmMoment", [&](QWidget *editor) {
        EXPECT_EQ(editor->findChild<QAbstractItemView *>("DBGridEh1")->model()->rowCount(), 0);
        cancelEditor(editor);
    });
    EXPECT_FALSE(getMoment(&host, &mass, &inertia, "German"));
}

} // namespace

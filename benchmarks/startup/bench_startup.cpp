// Starts the program on the program folder given as the argument and prints
// the milliseconds from the start of main() to the first painting of the
// main window; the window is then closed and the program ends as usual.
#include "Crv.h"
#include "UAppPaths.h"
#include "UCommUnit.h"
#include "UFrmMainShell.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <cstdio>

namespace {

class TShownWatch : public QObject
{
public:
    explicit TShownWatch(const QElapsedTimer &clock) : m_clock(clock) {}
    qint64 ShownAfter = -1;

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        auto *main = qobject_cast<TFrmMainShell *>(o);
        if (main && e->type() == QEvent::Paint && ShownAfter < 0) {
            ShownAfter = m_clock.elapsed();
            QTimer::singleShot(0, main, [main] {
                main->CloseConfirmed = true;
                main->close();
            });
        }
        return false;
    }

private:
    const QElapsedTimer &m_clock;
};

} // namespace

int main(int argc, char *argv[])
{
    QElapsedTimer clock;
    clock.start();
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench_startup <program folder>\n");
        return 2;
    }
    SetExeDir(QString::fromLocal8Bit(argv[1]));
    SetMessageDlgHook([](const QString &, const QString &, TMsgDlgType, TMsgDlgButtons) { return int(mrYes); });
    TShownWatch watch(clock);
    app.installEventFilter(&watch);
    const int code = RunProgram(app);
    if (watch.ShownAfter < 0) {
        std::fprintf(stderr, "the main window did not show (exit code %d)\n", code);
        return 1;
    }
    std::printf("%lld\n", static_cast<long long>(watch.ShownAfter));
    return 0;
}

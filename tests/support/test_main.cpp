// One main for every test program: a QApplication on the offscreen platform, and a fresh
// HOME (with Documents) for each test so no test ever touches the developer's files.

#include "foundation/platform/sanitizer_options.h"
#include "foundation/utils/async/thread_pool_run.h"
#include "support/temp_home.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

#ifndef KELVRA_SANITIZE_BUILD
#include <csignal>
#include <execinfo.h>
#include <unistd.h>
#endif

namespace {

#ifndef KELVRA_SANITIZE_BUILD
// A crash seen only on a loaded CI machine leaves its frames in the log (the sanitizers print
// their own).
void printCrashFrames(int signal)
{
    static const char heading[] = "\n*** fatal signal; frames:\n";
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, heading, sizeof heading - 1);
    void *frames[64];
    backtrace_symbols_fd(frames, backtrace(frames, 64), STDERR_FILENO);
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}
#endif

} // namespace

int main(int argc, char **argv)
{
#ifndef KELVRA_SANITIZE_BUILD
    for (int signal : {SIGSEGV, SIGBUS, SIGABRT, SIGFPE})
        std::signal(signal, printCrashFrames);
#endif
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    ::testing::InitGoogleTest(&argc, argv);
    kelvra::test::installTempHomePerTest();
    // The theme preview's web engine, loaded later from its module, needs its OpenGL
    // contexts shared from before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("KelvraTest"));
    QApplication::setApplicationName(QStringLiteral("kelvra_pos_tests"));
    const int result = RUN_ALL_TESTS();
    // As the program does: the pool's work and threads end before the application object.
    kelvra::workThreadPool().waitForDone();
    return result;
}

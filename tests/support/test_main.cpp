// One main for every test program: a QApplication on the offscreen platform, and a fresh
// HOME (with Documents) for each test so no test ever touches the developer's files.

#include "foundation/platform/sanitizer_options.h"
#include "foundation/utils/async/thread_pool_run.h"
#include "support/temp_home.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

#ifndef KELVRA_SANITIZE_BUILD
#include <csignal>
#include <cstdio>
#include <cstring>
#include <execinfo.h>
#include <unistd.h>
#endif

namespace {

#ifndef KELVRA_SANITIZE_BUILD
// The running test's name, kept where a signal handler may read it: a shard runs many tests,
// and its crash must say which one it was in.
char g_runningTest[512];

class RunningTestListener final : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &info) override
    {
        std::snprintf(g_runningTest, sizeof g_runningTest, "%s.%s", info.test_suite_name(),
                      info.name());
    }
    void OnTestEnd(const ::testing::TestInfo &) override { g_runningTest[0] = '\0'; }
};

void writeError(const char *text)
{
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, text, std::strlen(text));
}

// A crash seen only on a loaded CI machine leaves its test and frames in the log (the
// sanitizers print their own).
void printCrashFrames(int signal)
{
    writeError("\n*** fatal signal");
    if (g_runningTest[0] != '\0') {
        writeError(" in ");
        writeError(g_runningTest);
    }
    writeError("; frames:\n");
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
#ifndef KELVRA_SANITIZE_BUILD
    ::testing::UnitTest::GetInstance()->listeners().Append(new RunningTestListener);
#endif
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

// One main for every test program: a QApplication on the offscreen platform, and a fresh
// HOME (with Documents) for each test so no test ever touches the developer's files.

#include "foundation/platform/sanitizer_options.h"
#include "foundation/utils/async/thread_pool_run.h"
#include "support/loopback_only_network.h"
#include "support/temp_home.h"

#include <QtWidgets/QApplication>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <pthread.h>
#include <thread>
#include <unistd.h>

#ifndef KELVRA_SANITIZE_BUILD
#include <execinfo.h>
#endif

namespace {

// The running test's name, kept where a signal handler may read it: a shard runs many tests,
// and its crash must say which one it was in.
char g_runningTest[512];
// When the running test (or the program's exit) began, in steady-clock seconds; 0 between.
std::atomic<long long> g_runningSince{0};

long long steadySeconds()
{
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

void markRunning(const char *name)
{
    std::snprintf(g_runningTest, sizeof g_runningTest, "%s", name);
    g_runningSince.store(steadySeconds());
}

class RunningTestListener final : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &info) override
    {
        char name[512];
        std::snprintf(name, sizeof name, "%s.%s", info.test_suite_name(), info.name());
        markRunning(name);
    }
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        g_runningSince.store(0);
        g_runningTest[0] = '\0';
    }
};

void writeError(const char *text)
{
    [[maybe_unused]] const auto written = ::write(STDERR_FILENO, text, std::strlen(text));
}

// A shard runs its tests in one process under one ctest limit, so a test that hangs would
// pass unseen as long as the shard ends in time, or take the whole shard's limit to fail.
// KELVRA_TEST_LIMIT (seconds) holds each test, and the program's exit, to a test's own limit:
// past it the test is named and the main thread aborted, printing its frames.
void startTestLimit(pthread_t mainThread)
{
    const char *setting = std::getenv("KELVRA_TEST_LIMIT");
    const long long limit = setting ? std::atoll(setting) : 0;
    if (limit <= 0)
        return;
    std::thread([mainThread, limit] {
        for (;;) {
            std::this_thread::sleep_for(std::chrono::seconds(1));
            const long long since = g_runningSince.load();
            if (since == 0 || steadySeconds() - since <= limit)
                continue;
            char text[640];
            std::snprintf(text, sizeof text, "\n*** %s ran past its limit of %lld s\n",
                          g_runningTest[0] != '\0' ? g_runningTest : "a test", limit);
            writeError(text);
            pthread_kill(mainThread, SIGABRT);
            std::this_thread::sleep_for(std::chrono::seconds(10));
            std::_Exit(134);
        }
    }).detach();
}

#ifndef KELVRA_SANITIZE_BUILD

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
    ::testing::UnitTest::GetInstance()->listeners().Append(new RunningTestListener);
    startTestLimit(pthread_self());
    kelvra::test::installTempHomePerTest();
    // The theme preview's web engine, loaded later from its module, needs its OpenGL
    // contexts shared from before the application exists.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("KelvraTest"));
    QApplication::setApplicationName(QStringLiteral("kelvra_pos_tests"));
    kelvra::test::keepRequestsOnThisMachine();
    const int result = RUN_ALL_TESTS();
    markRunning("the test program's exit");
    // As the program does: the pool's work and threads end before the application object.
    kelvra::workThreadPool().waitForDone();
    return result;
}

// The program as a user or a service manager meets it: started, its window up, then asked to
// stop. A clean stop closes the main window and ends with exit code 0.

#include "support/async_test.h"
#include "support/temp_home.h"

#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <gtest/gtest.h>

#include <csignal>
#include <ostream>

namespace kelvra::test {
namespace {

// The program installs its SIGTERM/SIGINT handlers only after its main window is created,
// so a caught signal in the kernel's view of the process means the window is up.
bool catchesSignal(qint64 pid, int signal)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return false;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("SigCgt:")) {
            bool ok = false;
            const qulonglong mask = line.mid(7).trimmed().toULongLong(&ok, 16);
            return ok && (mask & (1ULL << (signal - 1)));
        }
    }
    return false;
}

struct StopCase {
    const char *name;
    int signal;
};

void PrintTo(const StopCase &stop, std::ostream *out)
{
    *out << stop.name;
}

class HostProcessTest : public ::testing::TestWithParam<StopCase> {};

TEST_P(HostProcessTest, StopSignalClosesTheWindowAndExitsWithZero)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("HOME"), tempHome());
    // The program must not share the test run's keyring with the test that owns it.
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    program.start(QStringLiteral(KELVRA_POS_BINARY), {});
    ASSERT_TRUE(program.waitForStarted(10000)) << program.errorString().toStdString();

    const int signal = GetParam().signal;
    ASSERT_TRUE(waitUntil([&] {
        return program.state() == QProcess::Running && catchesSignal(program.processId(), signal);
    })) << "the main window did not come up; exit code "
        << program.exitCode();

    ::kill(static_cast<pid_t>(program.processId()), signal);
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(Signals, HostProcessTest,
                         ::testing::Values(StopCase{"Terminate", SIGTERM},
                                           StopCase{"Interrupt", SIGINT}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace kelvra::test

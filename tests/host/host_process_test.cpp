// The program as a user or a service manager meets it: started, its window up, then asked to
// stop. A clean stop closes the main window and ends with exit code 0. Started as the demo
// starts it, it keeps its files under the demo's home, never in the user's own.

#include "host/host_paths.h"
#include "support/async_test.h"
#include "support/temp_home.h"

#include <QtCore/QDir>
#include <QtCore/QDirIterator>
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
    program.start(posBinaryPath(), {});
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

// The SQLite files under `folder`, its hidden folders included.
QStringList sqliteFilesUnder(const QString &folder)
{
    QStringList files;
    QDirIterator found(folder, {QStringLiteral("*.sqlite*")}, QDir::Files | QDir::Hidden,
                       QDirIterator::Subdirectories);
    while (found.hasNext())
        files << found.next();
    return files;
}

// scripts/run --demo starts the program through the demo home script; the user's own home
// (this test's HOME, with its XDG folders and a desktop's user-dirs.dirs naming Documents by
// its full path) must not get the demo's database, where the shipped program keeps a shop's.
TEST(DemoHomeTest, TheDemoProgramKeepsItsDatabaseUnderTheDemoHome)
{
    const QString home = tempHome();
    QDir(home).mkpath(QStringLiteral(".config"));
    QFile dirs(home + QStringLiteral("/.config/user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOCUMENTS_DIR=\"" + tempDocuments().toUtf8() + "\"\n");
    dirs.close();
    const QString demoHome = home + QStringLiteral("/build-demo/home");

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
    program.setProcessEnvironment(environment);
    program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The script ends in exec: the process is the program itself.
    program.start(QStringLiteral("bash"), {demoHomeScriptPath(), demoHome, posBinaryPath()});
    ASSERT_TRUE(program.waitForStarted(10000)) << program.errorString().toStdString();
    // Up with its window, its database made wherever it went.
    const bool up = waitUntil([&] {
        return program.state() == QProcess::Running &&
               catchesSignal(program.processId(), SIGTERM) && !sqliteFilesUnder(home).isEmpty();
    });
    if (program.state() == QProcess::Running) {
        ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        program.waitForFinished(10000);
    }
    ASSERT_TRUE(up) << "the program did not come up with a database; exit code "
                    << program.exitCode();

    QStringList outside;
    for (const QString &path : sqliteFilesUnder(home)) {
        if (!path.startsWith(demoHome + u'/'))
            outside << path;
    }
    EXPECT_TRUE(outside.isEmpty()) << outside.join(u' ').toStdString();
    EXPECT_TRUE(QFile::exists(demoHome + QStringLiteral("/Documents/kelvra_pos.sqlite")));
}

INSTANTIATE_TEST_SUITE_P(Signals, HostProcessTest,
                         ::testing::Values(StopCase{"Terminate", SIGTERM},
                                           StopCase{"Interrupt", SIGINT}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace kelvra::test

#include "support/temp_home.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

using namespace kelvra;

// A test program killed mid-test (a crash trial's child, a shard stopped as hung) never reaches
// its test's end, so its home was left in the temporary folder at every run.
TEST(TempHomeTest, TheHomesOfEndedProgramsAreRemovedAndLivingOnesKept)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QProcess sleeper;
    sleeper.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(sleeper.waitForStarted());
    const qint64 livingPid = sleeper.processId();
    QProcess gone;
    gone.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(gone.waitForStarted());
    const qint64 gonePid = gone.processId();
    gone.kill();
    ASSERT_TRUE(gone.waitForFinished());

    const struct {
        QString name;
        bool kept;
    } cases[] = {
        {QStringLiteral("kelvra-home-%1-aB3xYz").arg(gonePid), false},
        {QStringLiteral("kelvra-home-%1-Qw9eRt").arg(livingPid), true},
        {QStringLiteral("kelvra-home-%1-Zx8cVb").arg(QCoreApplication::applicationPid()), true},
        // Not a home of ours: someone else's folder of a like name.
        {QStringLiteral("kelvra-home-notanumber-aB3xYz"), true},
        {QStringLiteral("kelvra-homes-%1-aB3xYz").arg(gonePid), true},
    };
    for (const auto &c : cases)
        ASSERT_TRUE(QDir(folder.path()).mkpath(c.name + QStringLiteral("/Documents")));
    test::removeTempHomesOfEndedPrograms(folder.path());
    for (const auto &c : cases)
        EXPECT_EQ(QFileInfo::exists(folder.path() + u'/' + c.name), c.kept) << c.name.toStdString();
    sleeper.kill();
    sleeper.waitForFinished();

    // This test's own home is named so that the next program can tell whose it is.
    EXPECT_TRUE(
        QFileInfo(test::tempHome())
            .fileName()
            .startsWith(QStringLiteral("kelvra-home-%1-").arg(QCoreApplication::applicationPid())));
}

#include "support/temp_home.h"

#include "data/images/product_image_loader.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <cerrno>
#include <memory>

#include <signal.h>

namespace kelvra::test {
namespace {

// The program's id is in the name: a program killed mid-test leaves its home, and the next one
// tells it apart from those of programs still running.
constexpr char kHomePrefix[] = "kelvra-home-";

std::unique_ptr<QTemporaryDir> g_home;

class TempHomeListener final : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override
    {
        g_home = std::make_unique<QTemporaryDir>(
            QDir::tempPath() + u'/' + QString::fromLatin1(kHomePrefix) +
            QString::number(QCoreApplication::applicationPid()) + QStringLiteral("-XXXXXX"));
        const QString home = g_home->path();
        QDir(home).mkpath(QStringLiteral("Documents"));
        QDir(home).mkpath(QStringLiteral("Downloads"));
        qputenv("HOME", home.toUtf8());
        qputenv("XDG_CONFIG_HOME", (home + QStringLiteral("/.config")).toUtf8());
        qputenv("XDG_DATA_HOME", (home + QStringLiteral("/.local/share")).toUtf8());
        qputenv("XDG_CACHE_HOME", (home + QStringLiteral("/.cache")).toUtf8());
        qputenv("XDG_DOCUMENTS_DIR", (home + QStringLiteral("/Documents")).toUtf8());
        qputenv("XDG_DOWNLOAD_DIR", (home + QStringLiteral("/Downloads")).toUtf8());
    }
    void OnTestEnd(const ::testing::TestInfo &) override
    {
        // The shared photo loader keeps its disk cache under this home: the next test makes
        // its own under the next one.
        ProductImageLoader::installShared(nullptr);
        g_home.reset();
    }
};

} // namespace

void installTempHomePerTest()
{
    removeTempHomesOfEndedPrograms(QDir::tempPath());
    ::testing::UnitTest::GetInstance()->listeners().Append(new TempHomeListener);
}

void removeTempHomesOfEndedPrograms(const QString &folder)
{
    const QString prefix = QString::fromLatin1(kHomePrefix);
    const QFileInfoList homes =
        QDir(folder).entryInfoList({prefix + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QFileInfo &home : homes) {
        const QStringList parts = home.fileName().mid(prefix.size()).split(u'-');
        bool isNumber = false;
        const qint64 pid = parts.size() == 2 ? parts.first().toLongLong(&isNumber) : 0;
        if (!isNumber || pid <= 0 || pid == QCoreApplication::applicationPid())
            continue;
        // Only a program that is gone: one that cannot be signalled for want of rights is alive.
        if (::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;
        QDir(home.filePath()).removeRecursively();
    }
}

QString tempHome()
{
    return g_home ? g_home->path() : QString();
}
QString tempDocuments()
{
    return tempHome() + QStringLiteral("/Documents");
}

} // namespace kelvra::test

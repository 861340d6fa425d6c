#include "support/temp_home.h"

#include "data/images/product_image_loader.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

namespace kelvra::test {
namespace {

std::unique_ptr<QTemporaryDir> g_home;

class TempHomeListener final : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo &) override
    {
        g_home = std::make_unique<QTemporaryDir>(QDir::tempPath() +
                                                 QStringLiteral("/kelvra-home-XXXXXX"));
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
    ::testing::UnitTest::GetInstance()->listeners().Append(new TempHomeListener);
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

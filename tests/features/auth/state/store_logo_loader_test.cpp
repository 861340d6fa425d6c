// Store logos over the bare client against the loopback backend: only web addresses are
// fetched, and every failure is a null image so the card keeps its type icon.

#include "features/auth/state/store_logo_loader.h"

#include "foundation/state/provider_container.h"
#include "foundation/utils/clock_provider.h"
#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/fake_clock.h"
#include "support/solid_png.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

class StoreLogoLoaderTest : public ::testing::Test {
protected:
    StoreLogoLoaderTest()
    {
        container.overrideProvider(clockProvider, [this](Ref &) -> Clock * { return &clock; });
        backend.on("GET", QStringLiteral("/logos/reef.png"),
                   FakeResponse::raw(200, solidPng(QSize(40, 30), Qt::red, QImage::Format_ARGB32),
                                     "image/png"));
        backend.on("GET", QStringLiteral("/logos/missing.png"), FakeResponse::empty(404));
        backend.on("GET", QStringLiteral("/logos/text.png"),
                   FakeResponse::raw(200, "not an image", "text/plain"));
    }
    QString url(const char *path) const
    {
        return backend.baseUrl().toString() + QString::fromLatin1(path);
    }
    QImage load(const QString &address)
    {
        return await(container.read(storeLogoLoaderProvider)->load(address));
    }

    FakeClock clock;
    FakeBackend backend;
    ProviderContainer container;
};

} // namespace

TEST_F(StoreLogoLoaderTest, AWebAddressGivesItsImage)
{
    const QImage image = load(url("/logos/reef.png"));
    EXPECT_EQ(image.size(), QSize(40, 30));
    EXPECT_EQ(backend.count("GET", QStringLiteral("/logos/reef.png")), 1);
}

TEST_F(StoreLogoLoaderTest, OtherSchemesAndFailuresGiveANullImageWithoutThrowing)
{
    // The store list relies on a null image, never a failure, to keep the type icon.
    const QString cases[] = {
        QStringLiteral("ftp://127.0.0.1/logos/reef.png"),
        QStringLiteral("/logos/reef.png"),
        QString(),
        url("/logos/missing.png"),
        url("/logos/text.png"),
    };
    for (const QString &address : cases)
        EXPECT_TRUE(load(address).isNull()) << address.toStdString();
    EXPECT_EQ(backend.count("GET", QStringLiteral("/logos/reef.png")), 0);
}

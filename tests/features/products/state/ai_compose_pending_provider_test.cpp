// Following a background composition on the demo catalogue over loopback and a fake clock: the
// checks every 8 seconds after the previous one ends, the end when the picture arrives or at
// the first check past 180 seconds, one chain per product, and the store's end stopping it.

#include "features/products/state/ai_compose_pending_provider.h"

#include "features/products/state/ai_image_settings_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/store_scoped_tag.h"
#include "services/connectivity_service.h"
#include "session/entries/product_repository_provider.h"
#include "support/demo_routes.h"
#include "support/session_restore_fixture.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

const QString kPendingProductRoute = QStringLiteral("/api/v1/products/p-8");

class AiComposePendingTest : public SessionRestoreFixture {
protected:
    AiComposePendingTest()
        : session(overrideAuth(container, retailStaffSession({"products:write"})))
    {
        seed({{"auth_token", "demo-token"}});
        registerDemoCatalogueRoutes(retail);
        auto connectivity = container.read(connectivityServiceProvider);
        EXPECT_TRUE(waitUntil([&] { return connectivity->isOnline(); }));
    }

    // A notifier whose placements are counted: one per check that read the product.
    std::shared_ptr<AiComposePendingNotifier> countingNotifier()
    {
        ProductListsSeam lists;
        lists.place = [this](const ProductModel &product) {
            ++placed;
            lastImages = static_cast<int>(product.images().size());
        };
        return std::make_shared<AiComposePendingNotifier>(container.read(productRepositoryProvider),
                                                          lists, &clock);
    }
    void queueComposition()
    {
        RecordedRequest compose;
        compose.method = "POST";
        compose.path = u"/api/v1/ai-images/products/p-8/compose-from-reference"_s;
        compose.rawPath = compose.path.toUtf8();
        compose.headers.insert("authorization", "Bearer demo-token");
        compose.headers.insert("content-type", "application/json");
        compose.body =
            R"({"reference_image_id":"p-8-img","product_image_id":"p-8-img","async":true})";
        ASSERT_EQ(retail.dispatch(compose).status, 202);
    }
    // The next check runs and its read is placed.
    void nextCheck(int check)
    {
        clock.advance(AiComposePendingNotifier::kCheckEvery);
        // The chain sleeps again (or ends) in the same step that placed the product.
        ASSERT_TRUE(waitUntil([&] { return placed == check; })) << "check " << check;
    }

    std::shared_ptr<TestAuthNotifier> session;
    int placed = 0;
    int lastImages = -1;
};

} // namespace

TEST_F(AiComposePendingTest, APictureArrivingAt20SecondsEndsThePollingAtTheThirdCheck)
{
    auto notifier = countingNotifier();
    queueComposition();
    notifier->beginPolling(u"p-8"_s, 1);
    notifier->beginPolling(u"p-8"_s, 1); // one chain only
    EXPECT_TRUE(notifier->contains(u"p-8"_s));

    for (int check = 1; check <= 2; ++check) {
        nextCheck(check);
        EXPECT_TRUE(notifier->contains(u"p-8"_s)) << "check " << check;
        EXPECT_EQ(lastImages, 1);
    }
    nextCheck(3);
    EXPECT_EQ(lastImages, 2);
    ASSERT_TRUE(waitUntil([&] { return notifier->tasks().isIdle(); }));
    EXPECT_FALSE(notifier->contains(u"p-8"_s));
    EXPECT_EQ(retail.count("GET", kPendingProductRoute), 3) << "two chains would read twice";

    clock.advance(60s);
    EXPECT_EQ(retail.count("GET", kPendingProductRoute), 3) << "no check after the end";
}

TEST_F(AiComposePendingTest, WithoutAPictureItStopsAtTheFirstCheckEndingAfter180Seconds)
{
    auto notifier = countingNotifier();
    notifier->beginPolling(u"p-8"_s, 1);
    // Checks end at 8, 16, ... 176 seconds, then 184: the first past the deadline.
    for (int check = 1; check <= 22; ++check)
        nextCheck(check);
    EXPECT_TRUE(notifier->contains(u"p-8"_s));
    nextCheck(23);
    ASSERT_TRUE(waitUntil([&] { return notifier->tasks().isIdle(); }));
    EXPECT_FALSE(notifier->contains(u"p-8"_s));
    EXPECT_EQ(retail.count("GET", kPendingProductRoute), 23);
}

TEST_F(AiComposePendingTest, TheStoresEndStopsThePolling)
{
    EXPECT_TRUE(
        aiComposePendingProvider.options().tags.contains(QString::fromLatin1(kStoreScopedTag)));
    EXPECT_TRUE(
        aiImageSettingsProvider.options().tags.contains(QString::fromLatin1(kStoreScopedTag)));
    EXPECT_TRUE(
        aiImageOptionsProvider.options().tags.contains(QString::fromLatin1(kStoreScopedTag)));

    auto notifier = container.notifier(aiComposePendingProvider);
    notifier->beginPolling(u"p-8"_s, 1);
    container.invalidateTagged(QString::fromLatin1(kStoreScopedTag));
    EXPECT_FALSE(container.notifier(aiComposePendingProvider)->contains(u"p-8"_s));

    clock.advance(30s);
    EXPECT_FALSE(waitUntil([&] { return retail.count("GET", kPendingProductRoute) > 0; }, 300ms));
    EXPECT_EQ(retail.count("GET", kPendingProductRoute), 0) << "no check under the next session";
}

namespace {

template<typename T>
AsyncValue<T> aiImageSettled(ProviderContainer &container, const FutureProvider<T> &provider)
{
    Subscription keep = container.listen(provider, [](const auto *, const auto &) {});
    EXPECT_TRUE(waitUntil([&] {
        const AsyncValue<T> value = container.read(provider);
        return !value.isLoading() && (value.hasValue() || value.hasError());
    }));
    return container.read(provider);
}

} // namespace

TEST_F(AiComposePendingTest, SettingsAndChoicesReadAsTheStoreIsServed)
{
    // Kelvra Demo Mart may compose, with its choices.
    const AsyncValue<AiImageSettings> mart = aiImageSettled(container, aiImageSettingsProvider);
    ASSERT_TRUE(mart.hasValue());
    EXPECT_TRUE(mart.value().available && mart.value().enabled && mart.value().canGenerate);
    const AsyncValue<AiImageOptions> choices = aiImageSettled(container, aiImageOptionsProvider);
    ASSERT_TRUE(choices.hasValue());
    EXPECT_EQ(choices.value().backgrounds.size(), 3);

    const struct {
        const char *label;
        int status;
        bool unavailable; // else the entry's error
    } refusals[] = {{"no image generation at all", 503, true}, {"a server fault", 500, false}};
    for (const auto &c : refusals) {
        SCOPED_TRACE(c.label);
        retail.onJson("GET", u"/api/v1/ai-images/settings"_s, Json{{"message", "No"}}, c.status);
        retail.onJson("GET", u"/api/v1/ai-images/styles"_s, Json{{"message", "No"}}, c.status);
        container.invalidate(aiImageSettingsProvider);
        container.invalidate(aiImageOptionsProvider);
        const AsyncValue<AiImageSettings> settings =
            aiImageSettled(container, aiImageSettingsProvider);
        EXPECT_EQ(settings.hasValue(), c.unavailable);
        if (c.unavailable)
            EXPECT_EQ(settings.value(), AiImageSettings::unavailable());
        const AsyncValue<AiImageOptions> options =
            aiImageSettled(container, aiImageOptionsProvider);
        ASSERT_TRUE(options.hasValue()) << "a refused request offers no choices, no error";
        EXPECT_EQ(options.value(), AiImageOptions{});
    }

    // An unreadable record is the entry's error.
    retail.onJson("GET", u"/api/v1/ai-images/settings"_s, Json{{"data", {{"background", 7}}}});
    container.invalidate(aiImageSettingsProvider);
    EXPECT_TRUE(aiImageSettled(container, aiImageSettingsProvider).hasError());
}

// The preload's bookkeeping with loads the test holds open on a fake clock: one preload at a
// time, and a refresh that starts over is not overwritten by the run it replaced.

#include "services/offline_preload_service.h"

#include "foundation/state/notifier_provider.h"
#include "foundation/state/provider_container.h"
#include "support/async_test.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace std::chrono_literals;

namespace {

// Each load takes a second of the fake clock; customers fail while `customersFail` is set.
class HeldPreloadSources final : public OfflinePreloadSources {
public:
    explicit HeldPreloadSources(test::FakeClock &clock)
        : m_clock(clock)
    {}

    bool isOnline() override { return online; }
    QCoro::Task<CatalogueLoadResult> preloadProducts(bool evenIfRecent) override
    {
        ++productPreloads;
        if (evenIfRecent)
            ++forcedProductPreloads;
        const std::int64_t count = products;
        co_await m_clock.sleepFor(1s);
        co_return CatalogueLoadResult{.productCount = count};
    }
    QCoro::Task<> reloadCollections() override { co_await m_clock.sleepFor(1s); }
    QCoro::Task<std::int64_t> loadCustomers() override
    {
        const bool fail = customersFail;
        co_await m_clock.sleepFor(1s);
        if (fail)
            throw std::runtime_error("Failed to fetch customers: Server Error");
        co_return 5;
    }
    QCoro::Task<std::optional<QString>> reloadLocations() override
    {
        co_await m_clock.sleepFor(1s);
        co_return QStringLiteral("L1");
    }
    QCoro::Task<> reloadStock(QString) override { co_await m_clock.sleepFor(1s); }
    QCoro::Task<> reloadTaxConfiguration() override { co_await m_clock.sleepFor(1s); }

    bool online = true;
    bool customersFail = false;
    std::int64_t products = 40;
    int productPreloads = 0;
    int forcedProductPreloads = 0;

private:
    test::FakeClock &m_clock;
};

class OfflinePreloadServiceTest : public ::testing::Test {
protected:
    std::shared_ptr<OfflinePreloadNotifier> preload()
    {
        return container.notifier(preloadUnderTest);
    }

    test::FakeClock clock;
    std::shared_ptr<HeldPreloadSources> sources = std::make_shared<HeldPreloadSources>(clock);
    const NotifierProvider<OfflinePreloadNotifier> preloadUnderTest{
        [this](Ref &) { return std::make_shared<OfflinePreloadNotifier>(sources, clock); }};
    ProviderContainer container;
};

TEST_F(OfflinePreloadServiceTest, ASecondPreloadWhileOneRunsReturnsAtOnce)
{
    QCoro::Task<> first = preload()->preloadAllData();
    EXPECT_TRUE(preload()->state().isPreloading());

    QCoro::Task<> second = preload()->preloadAllData();
    EXPECT_TRUE(second.isReady()) << "it does not wait for the running one";
    EXPECT_EQ(sources->productPreloads, 1);

    clock.advance(1s);
    clock.advance(1s); // the stock follows the locations
    test::await(std::move(first));
    EXPECT_FALSE(preload()->state().isPreloading());
    EXPECT_TRUE(preload()->state().everythingLoaded());
    EXPECT_EQ(preload()->state().productCount(), 40);
}

TEST_F(OfflinePreloadServiceTest, ARefreshIsNotOverwrittenByTheRunItReplaced)
{
    QCoro::Task<> older = preload()->preloadAllData();
    sources->customersFail = true;
    sources->products = 41;
    QCoro::Task<> refresh = preload()->refreshAllData();
    EXPECT_EQ(sources->productPreloads, 2);
    EXPECT_EQ(sources->forcedProductPreloads, 1) << "a refresh downloads a recent catalogue too";

    clock.advance(1s);
    clock.advance(1s);
    test::await(std::move(older));
    test::await(std::move(refresh));

    const OfflinePreloadState state = preload()->state();
    EXPECT_FALSE(state.customersLoaded()) << "the older run's customers count for nothing";
    EXPECT_EQ(state.customerCount(), 0);
    EXPECT_EQ(state.productCount(), 41);
    EXPECT_TRUE(state.inventoryLoaded());
    EXPECT_FALSE(state.isPreloading());
    EXPECT_TRUE(state.lastPreloadAt().has_value());
    EXPECT_FALSE(state.error().has_value()) << "a failed load is not a failed preload";
}

TEST_F(OfflinePreloadServiceTest, OfflineNothingStarts)
{
    sources->online = false;
    test::await(preload()->preloadAllData());
    EXPECT_EQ(preload()->state(), OfflinePreloadState());
    EXPECT_EQ(sources->productPreloads, 0);
}

} // namespace

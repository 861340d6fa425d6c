// The transfer monitor's entries: the selected store's backend chooses the client (a Bistro call
// goes to the restaurant backend for that restaurant), and the pending count never fails.

#include "data/models/auth_models.h"
#include "features/transfers/state/transfer_monitor_provider.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/state/ref.h"
#include "session/session_context.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

class TransferMonitorProviderTest : public BackendSessionFixture {
protected:
    TransferMonitorProviderTest()
    {
        registerDemoRetailRoutes(retail);
        registerDemoTransferMonitorRoutes(retail, restaurant);
        store->set(StorageKeys::authTokenRetail, u"demo-retail.1001.11.501"_s);
        store->set(u"auth_token_restaurant"_s, u"demo-restaurant.1001"_s);
        store->set(u"selected_restaurant_id"_s, QString::fromLatin1(demo::kBistroId));
        container.overrideProvider(sessionContextProvider, [this](Ref &) {
            AuthState state;
            return SessionContext(state.copyWith({.selectedStoreBackend = backend}));
        });
    }

    template<typename P> auto settled(const P &provider)
    {
        const auto watching = container.listen(provider, [](auto, auto) {});
        waitUntil([&] { return !container.read(provider).isLoading(); });
        return container.read(provider);
    }

    std::optional<StoreBackend> backend = StoreBackend::retail;
};

} // namespace

TEST_F(TransferMonitorProviderTest, TheSelectedStoresBackendAnswers)
{
    const auto mart = settled(transferMonitorSettingsProvider);
    ASSERT_TRUE(mart.hasValue());
    EXPECT_EQ(mart.value().settings.mode(), u"record"_s);
    EXPECT_EQ(retail.count("GET", u"/api/v1/transfer-monitor/settings"_s), 1);

    backend = StoreBackend::restaurant;
    container.invalidate(sessionContextProvider);
    const auto bistro = settled(transferMonitorSettingsProvider);
    ASSERT_TRUE(bistro.hasValue());
    EXPECT_TRUE(bistro.value().settings.isAutoMode());
    EXPECT_TRUE(bistro.value().settings.posDialog());
    const RecordedRequest sent = restaurant.lastRequest();
    EXPECT_EQ(sent.path, u"/api/v1/transfer-monitor/settings"_s);
    EXPECT_EQ(sent.header("X-Restaurant-Id"), demo::kBistroId);
    EXPECT_EQ(retail.count("GET", u"/api/v1/transfer-monitor/settings"_s), 1);
}

TEST_F(TransferMonitorProviderTest, ThePendingCountIsZeroWhenItCannotBeRead)
{
    const auto counted = settled(pendingTransfersCountProvider);
    ASSERT_TRUE(counted.hasValue());
    EXPECT_EQ(counted.value(), 7);
    EXPECT_EQ(retail.lastRequest().rawQuery, "status=pending");

    retail.onJson("GET", u"/api/v1/transfer-monitor/transfers"_s, {{"message", "down"}}, 503);
    refreshIncomingTransfers(container);
    const auto failed = settled(pendingTransfersCountProvider);
    ASSERT_TRUE(failed.hasValue());
    EXPECT_EQ(failed.value(), 0);

    const auto listed = settled(incomingTransfersProvider(u"pending"_s));
    EXPECT_TRUE(listed.hasError()) << "the list itself shows its failure";
}

// Quantity changes through the write frame over loopback: the body sent, the key each user
// action carries, what a success and a refusal refresh, and what the frame does with a write
// the server booked but whose retry state could not be cleared.

#include "data/api/interceptors/inventory_retry_interceptor.h"
#include "data/api/request_failure.h"
#include "data/api/uncertain_outcome.h"
#include "data/models/location_model.h"
#include "features/inventory/state/inventory_batch_provider.h"
#include "features/inventory/state/inventory_module_provider.h"
#include "features/inventory/state/location_inventory_provider.h"
#include "features/inventory/state/variant_stock_levels_provider.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/subscription.h"
#include "services/connectivity_service.h"
#include "session/selected_location_notifier.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"
#include "support/failure_of.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace kelvra::test {
namespace {

const char kInventoryAdjustPath[] = "/api/v1/inventory/V1/adjust";

InventoryQuantityChange damagedTwo()
{
    return InventoryQuantityChange{u"V1"_s,      -2,           AdjustmentReason::damaged,
                                   std::nullopt, std::nullopt, 7};
}

QString messageOfFailure(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure &failure) {
        return failure.message().value_or(QString());
    } catch (const AppException &e) {
        return e.message();
    } catch (...) {
    }
    return {};
}

class InventoryMutationControllerTest : public BackendSessionFixture {
protected:
    InventoryMutationControllerTest()
    {
        store->set(u"auth_token_retail"_s, u"t"_s);
        store->set(u"store_id"_s, u"7"_s);
        store->set(u"user_id"_s, u"u1"_s);
        retail.onJson("GET", u"/api/v1/inventory/adjustments"_s,
                      Json{{"data", Json::array()}, {"meta", {{"current_page", 1}}}});
    }

    std::shared_ptr<InventoryMutationController> controller()
    {
        return container.notifier(inventoryMutationControllerProvider);
    }
    // The controller lives while a screen watches it.
    Subscription watching =
        container.listen(inventoryMutationControllerProvider, [](auto, auto) {});

    static Json mutationAnswer(double before, double after)
    {
        return Json{{"data",
                     {{"variant_id", "V1"},
                      {"sku", "S"},
                      {"old_quantity", before},
                      {"new_quantity", after},
                      {"adjustment", after - before}}}};
    }

    QList<QByteArray> sentKeys() const
    {
        QList<QByteArray> keys;
        for (const RecordedRequest &request :
             retail.requests("POST", QString::fromLatin1(kInventoryAdjustPath)))
            keys << request.header("idempotency-key");
        return keys;
    }
};

TEST_F(InventoryMutationControllerTest, EachActionHasItsOwnKeyAndItsRetryRepeatsIt)
{
    retail.onSequence("POST", QString::fromLatin1(kInventoryAdjustPath),
                      {FakeResponse::json(503, Json{{"message", "Try again."}}),
                       FakeResponse::json(503, Json{{"message", "Try again."}}),
                       FakeResponse::json(200, mutationAnswer(9, 7))});

    const InventoryQuantityAction first = newInventoryQuantityAction(damagedTwo());
    const std::exception_ptr uncertain = failureOf(controller()->adjustQuantity(first));
    EXPECT_TRUE(isUncertainOutcome(uncertain));
    EXPECT_EQ(controller()->state().status, InventoryWriteStatus::failed);

    // A later action with the same figures is a new write, not the first one answered again.
    const InventoryQuantityAction second = newInventoryQuantityAction(damagedTwo());
    failureOf(controller()->adjustQuantity(second));
    // The first action's retry goes under the first action's key.
    const InventoryMutationResult result = await(controller()->adjustQuantity(first));
    EXPECT_EQ(result, InventoryMutationResult(9, 7));
    EXPECT_EQ(controller()->state().status, InventoryWriteStatus::done);

    const QList<QByteArray> keys = sentKeys();
    ASSERT_EQ(keys.size(), 3);
    EXPECT_FALSE(keys[0].isEmpty());
    EXPECT_NE(keys[1], keys[0]);
    EXPECT_EQ(keys[2], keys[0]);
    EXPECT_EQ(retail.lastRequest().body,
              R"({"adjustment":-2,"reason":"damaged","expected_on_hand":7})");
}

TEST_F(InventoryMutationControllerTest, BodiesCarryOnlyWhatWasGiven)
{
    retail.onJson("*", u"/api/v1/inventory/*"_s, mutationAnswer(0, 2.5));
    struct Case {
        const char *name;
        bool set;
        InventoryQuantityChange change;
        QByteArray method;
        QString path;
        QByteArray body;
    };
    const Case cases[] = {
        {"adjust at a batch",
         false,
         {u"V1"_s, 2.5, AdjustmentReason::transferIn, u"L1"_s, u"B1"_s, 0},
         "POST",
         u"/api/v1/inventory/V1/adjust"_s,
         R"({"adjustment":2.5,"reason":"transfer_in","location_id":"L1","batch_id":"B1","expected_on_hand":0})"},
        {"set at a location",
         true,
         {u"V1"_s, 12, AdjustmentReason::cycleCount, u"L1"_s, std::nullopt, 10.5},
         "PUT",
         u"/api/v1/inventory/V1"_s,
         R"({"quantity":12,"reason":"cycle_count","location_id":"L1","expected_on_hand":10.5})"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const InventoryQuantityAction action = newInventoryQuantityAction(c.change);
        await(c.set ? controller()->setQuantity(action) : controller()->adjustQuantity(action));
        EXPECT_EQ(retail.lastRequest().method, c.method);
        EXPECT_EQ(retail.lastRequest().path, c.path);
        EXPECT_EQ(retail.lastRequest().body, c.body);
        EXPECT_EQ(retail.lastRequest().header("idempotency-key"), action.requestId.toUtf8());
    }
}

TEST_F(InventoryMutationControllerTest, WithoutUserOrStaffNothingIsSent)
{
    store->erase(u"user_id"_s);
    const std::exception_ptr failure =
        failureOf(controller()->adjustQuantity(newInventoryQuantityAction(damagedTwo())));
    EXPECT_EQ(messageOfFailure(failure),
              u"Unable to persist the inventory retry key. No stock was submitted."_s);
    EXPECT_EQ(retail.count("POST", QString::fromLatin1(kInventoryAdjustPath)), 0);
    EXPECT_EQ(controller()->state().status, InventoryWriteStatus::failed);
}

// The server booked the change; only the local retry state could not be removed. Reported as
// a failure, the user would book it again.
TEST_F(InventoryMutationControllerTest, BookedWriteWhoseRetryStateStaysCountsAsDone)
{
    retail.on("POST", QString::fromLatin1(kInventoryAdjustPath),
              FakeResponse::json(200, mutationAnswer(9, 7)).withDelay(1s));
    const AdjustmentsFilter filter{std::nullopt, 1, 10};
    const auto listening = container.listen(adjustmentsProvider(filter), [](auto, auto) {});
    ASSERT_TRUE(
        waitUntil([&] { return retail.count("GET", u"/api/v1/inventory/adjustments"_s) == 1; }));

    auto task = controller()->adjustQuantity(newInventoryQuantityAction(damagedTwo()));
    ASSERT_TRUE(waitUntil(
        [&] { return retail.count("POST", QString::fromLatin1(kInventoryAdjustPath)) == 1; }));
    store->failNext(1);
    clock.advance(1s);

    EXPECT_EQ(await(std::move(task)), InventoryMutationResult(9, 7));
    EXPECT_EQ(controller()->state().status, InventoryWriteStatus::done);
    EXPECT_TRUE(
        waitUntil([&] { return retail.count("GET", u"/api/v1/inventory/adjustments"_s) == 2; }));
}

// Against the demo store: a booked change moves the level the register shows and the
// adjustments list; a refusal refreshes nothing.
class InventoryMutationDemoTest : public BackendSessionFixture {
protected:
    InventoryMutationDemoTest()
    {
        registerDemoRetailRoutes(retail);
        // The manager of Kelvra Demo Mart.
        store->set(StorageKeys::authTokenRetail, u"demo-retail.1001.11.501"_s);
        store->set(StorageKeys::userId, u"1001"_s);
        await(container.notifier(selectedLocationProvider)
                  ->selectLocation(LocationModel::fromJson(
                      Json{{"id", "loc-11-main"}, {"name", "Main floor"}, {"is_active", true}})));
    }

    int reads(const QString &path) const { return retail.count("GET", path); }
    std::optional<double> tunaOnHand()
    {
        const AsyncValue<QList<InventoryLevel>> levels = container.read(locationInventoryProvider);
        if (levels.isLoading() || !levels.hasValue())
            return std::nullopt;
        for (const InventoryLevel &level : levels.value()) {
            if (level.variantId() == u"v-2"_s)
                return level.onHand().toDouble();
        }
        return std::nullopt;
    }
};

TEST_F(InventoryMutationDemoTest, SuccessReloadsStockAndAdjustmentsARefusalNothing)
{
    const QString levelsPath = u"/api/v1/inventory/locations/loc-11-main/levels"_s;
    const QString adjustmentsPath = u"/api/v1/inventory/adjustments"_s;
    // The stock is read from the server once the connection is known to be up.
    const auto connectivity = container.read(connectivityServiceProvider);
    ASSERT_TRUE(waitUntil([&] { return connectivity->isOnline(); }));
    const auto levels = container.listen(locationInventoryProvider, [](auto, auto) {});
    const auto adjustments = container.listen(
        adjustmentsProvider(AdjustmentsFilter{u"loc-11-main"_s, 1, 10}), [](auto, auto) {});
    ASSERT_TRUE(waitUntil([&] { return tunaOnHand() == 50.0 && reads(adjustmentsPath) == 1; }));
    const auto watching = container.listen(inventoryMutationControllerProvider, [](auto, auto) {});
    const auto controller = container.notifier(inventoryMutationControllerProvider);

    const int levelReads = reads(levelsPath);
    const InventoryMutationResult result =
        await(controller->adjustQuantity(newInventoryQuantityAction(
            {u"v-2"_s, -2, AdjustmentReason::damaged, u"loc-11-main"_s, std::nullopt, 50})));
    EXPECT_EQ(result, InventoryMutationResult(50, 48));
    ASSERT_TRUE(waitUntil([&] { return tunaOnHand() == 48.0 && reads(adjustmentsPath) == 2; }));
    EXPECT_GT(reads(levelsPath), levelReads);
    const auto page =
        container.read(adjustmentsProvider(AdjustmentsFilter{u"loc-11-main"_s, 1, 10}));
    ASSERT_TRUE(page.hasValue());
    // Newest first, over the store's sixty earlier ones.
    ASSERT_EQ(page.value().data().size(), 10);
    EXPECT_EQ(page.value().meta().total(), 61);
    EXPECT_EQ(page.value().data()[0].reasonLabel(), u"Damaged"_s);
    EXPECT_EQ(page.value().data()[0].quantityAfter(), 48);

    // Below zero: the server refuses, and nothing is read again.
    const int levelReadsBefore = reads(levelsPath);
    const std::exception_ptr refused =
        failureOf(controller->adjustQuantity(newInventoryQuantityAction(
            {u"v-2"_s, -100, AdjustmentReason::loss, u"loc-11-main"_s, std::nullopt, 48})));
    EXPECT_EQ(messageOfFailure(refused), u"Stock cannot go below zero."_s);
    drainEvents();
    EXPECT_EQ(reads(levelsPath), levelReadsBefore);
    EXPECT_EQ(reads(adjustmentsPath), 2);
    EXPECT_EQ(controller->state().status, InventoryWriteStatus::failed);
}

} // namespace
} // namespace kelvra::test

namespace kelvra::test {
namespace {

TEST_F(InventoryMutationDemoTest, LookupsFollowTheSellingLocationsLevels)
{
    const auto connectivity = container.read(connectivityServiceProvider);
    ASSERT_TRUE(waitUntil([&] { return connectivity->isOnline(); }));
    const auto tuna =
        container.listen(variantAvailableQuantityProvider(u"v-2"_s), [](auto, auto) {});
    const auto hat = container.listen(variantInStockProvider(u"v-4"_s), [](auto, auto) {});
    // The five seeded products, and the cola's cans and six-pack.
    ASSERT_TRUE(waitUntil([&] { return container.read(inventoryLevelMapProvider).size() == 7; }));
    EXPECT_EQ(container.read(variantAvailableQuantityProvider(u"v-2"_s)), 48.0);
    EXPECT_EQ(container.read(variantInStockProvider(u"v-4"_s)), false); // Sun hat: 0 left
    EXPECT_EQ(container.read(variantInStockProvider(u"v-2"_s)), true);
    EXPECT_EQ(container.read(variantAvailableQuantityProvider(u"nope"_s)), std::nullopt);
    EXPECT_EQ(container.read(variantInStockProvider(u"nope"_s)), std::nullopt);

    // One product at both of the Mart's locations, each keyed by variant.
    const auto product =
        container.listen(productLocationInventoryProvider(u"p-2"_s), [](auto, auto) {});
    ASSERT_TRUE(waitUntil(
        [&] { return container.read(productLocationInventoryProvider(u"p-2"_s)).hasValue(); }));
    const auto byLocation = container.read(productLocationInventoryProvider(u"p-2"_s)).value();
    ASSERT_EQ(byLocation.size(), 2);
    EXPECT_EQ(byLocation[0].first, u"loc-11-main"_s);
    EXPECT_EQ(byLocation[1].first, u"loc-11-back"_s);
    EXPECT_EQ(byLocation[1].second.value(u"v-2"_s).available().toDouble(), 45.0);
    EXPECT_EQ(byLocation[0].second.size(), 1);
    // A reload the locations' answer started ends inside the test, while its clock exists.
    EXPECT_TRUE(waitUntil([&] {
        return !container.read(productLocationInventoryProvider(u"p-2"_s)).isLoading() &&
               !container.read(locationInventoryProvider).isLoading();
    }));
    drainEvents();
}

// A reload after a write: the map shown stays the earlier one until the new list's map is
// built, then changes once (the earlier list is never mapped again), and the selling screens'
// stock counts as loading until then.
TEST_F(InventoryMutationDemoTest, AReloadShowsTheEarlierMapThenTheNewOneOnce)
{
    const auto connectivity = container.read(connectivityServiceProvider);
    ASSERT_TRUE(waitUntil([&] { return connectivity->isOnline(); }));
    QList<InventoryLevelMap> shown;
    const auto watching = container.listen(
        inventoryLevelMapProvider,
        [&](const InventoryLevelMap *, const InventoryLevelMap &map) { shown << map; });
    std::vector<std::optional<double>> selling;
    const auto stock =
        container.listen(variantStockLevelsProvider, [&](const VariantStockLevels *,
                                                         const VariantStockLevels &next) {
            selling.push_back(next.loaded ? next.availableFor(u"v-2"_s) : std::nullopt);
        });
    ASSERT_TRUE(waitUntil([&] { return container.read(inventoryLevelMapProvider).size() == 7; }));
    ASSERT_TRUE(waitUntil([&] { return container.read(inventoryLoadedProvider); }));
    const InventoryLevelMap before = container.read(inventoryLevelMapProvider);
    shown.clear();
    selling.clear();

    const auto controller = container.notifier(inventoryMutationControllerProvider);
    await(controller->adjustQuantity(newInventoryQuantityAction(
        {u"v-2"_s, -2, AdjustmentReason::damaged, u"loc-11-main"_s, std::nullopt, 50})));
    EXPECT_EQ(container.read(inventoryLevelMapProvider), before);
    EXPECT_FALSE(container.read(inventoryLoadedProvider));
    ASSERT_TRUE(
        waitUntil([&] { return !shown.isEmpty() && container.read(inventoryLoadedProvider); }));
    drainEvents();

    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].size(), 7);
    EXPECT_EQ(shown[0].value(u"v-2"_s).available().toDouble(), 46.0);
    EXPECT_EQ(before.value(u"v-2"_s).available().toDouble(), 48.0);
    ASSERT_FALSE(selling.empty());
    EXPECT_EQ(selling.front(), std::nullopt);
    EXPECT_EQ(selling.back(), 46.0);
}

TEST(InventoryLevelOutOfStockTest, AtOrBelowTheThreshold)
{
    struct Case {
        Json available;
        Json threshold;
        bool out;
    };
    const Case cases[] = {{0, nullptr, true},
                          {0.5, nullptr, false},
                          {-1, nullptr, true},
                          {3, 3, true},
                          {3.5, 3, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.available.dump() + " / " + c.threshold.dump());
        const InventoryLevel level =
            InventoryLevel::fromJson(Json{{"variant_id", "v"},
                                          {"available", c.available},
                                          {"out_of_stock_threshold", c.threshold}});
        EXPECT_EQ(isOutOfStock(level), c.out);
    }
}

} // namespace
} // namespace kelvra::test

namespace kelvra::test {
namespace {

// The demo's Tuna flakes at Main floor: of its five batches the two active ones are offered,
// earliest expiry first, both expiring within the month.
TEST_F(InventoryMutationDemoTest, TheDemoTunaSellsFromItsTwoActiveBatchesEarliestFirst)
{
    const VariantBatchSummaryArgs args{u"v-2"_s, u"loc-11-main"_s};
    const auto summary = container.listen(variantBatchSummaryProvider(args), [](auto, auto) {});
    ASSERT_TRUE(
        waitUntil([&] { return !container.read(variantBatchSummaryProvider(args)).isLoading(); }));
    const QList<VariantBatchSummaryRow> rows =
        container.read(variantBatchSummaryProvider(args)).value();
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0].batchNumber(), u"TF-2419"_s);
    EXPECT_EQ(rows[0].totalCommittedText(), u"0"_s);
    const BatchPickerChoices choices = batchPickerChoices(rows, std::nullopt, clock.now());
    ASSERT_EQ(choices.batches.size(), 2);
    EXPECT_TRUE(choices.batches[0].expiringSoon);
    EXPECT_TRUE(choices.batches[1].expiringSoon);
    EXPECT_TRUE(choices.offersAuto);
}

} // namespace
} // namespace kelvra::test

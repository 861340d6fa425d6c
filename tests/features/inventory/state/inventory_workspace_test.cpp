// The inventory workspace: the stock table's columns (cells, sort order, chooser), the working
// location and its levels against the demo store's two locations, and what a failing read or
// a change of store does to them.

#include "data/models/location_model.h"
#include "features/inventory/state/inventory_module_provider.h"
#include "features/inventory/state/inventory_workspace_provider.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/state/ref.h"
#include "services/connectivity_service.h"
#include "session/selected_location_notifier.h"
#include "session/session_context.h"
#include "support/backend_session_fixture.h"
#include "support/demo_routes.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

InventoryLevel levelOf(Json fields)
{
    Json json{{"variant_id", "V1"}, {"product_title", "Tea"}, {"variant_title", "Green"}};
    json.update(fields);
    return InventoryLevel::fromJson(json);
}

TEST(InventoryStockColumnTest, LabelsAndExportKeysInTableOrder)
{
    QStringList labels;
    QStringList keys;
    for (const InventoryStockColumn &column : InventoryStockColumn::values()) {
        labels << column.label();
        keys << column.exportColumns().join(u'+');
    }
    EXPECT_EQ(labels.join(u'|'), u"Product / variant|SKU|Location|Available|Committed|On hand|"
                                 "Incoming|Unit|Product vendor|Product type|Barcode|"
                                 "Product status"_s);
    EXPECT_EQ(keys.join(u'|'), u"product_title+variant_title|sku|location|available|committed|"
                               "on_hand|incoming|unit|vendor|product_type|barcode|"
                               "product_status"_s);
}

TEST(InventoryStockColumnTest, CellsShowWhatTheLevelHolds)
{
    struct Case {
        InventoryStockColumn column;
        Json fields;
        QString text;
    };
    const Case cases[] = {
        {InventoryStockColumn::product, Json::object(), u"Tea\nGreen"_s},
        {InventoryStockColumn::sku, Json::object(), u"-"_s},
        {InventoryStockColumn::sku, Json{{"sku", "T-1"}}, u"T-1"_s},
        {InventoryStockColumn::location, Json::object(), u"-"_s},
        {InventoryStockColumn::unit, Json::object(), u"units"_s},
        {InventoryStockColumn::unit, Json{{"unit", "kg"}}, u"kg"_s},
        {InventoryStockColumn::available, Json{{"available", 5}}, u"5"_s},
        {InventoryStockColumn::available, Json{{"available", 5.0}}, u"5.0"_s},
        {InventoryStockColumn::onHand, Json{{"on_hand", 2.25}}, u"2.25"_s},
        {InventoryStockColumn::incoming, Json::object(), u"0"_s},
        {InventoryStockColumn::status, Json{{"product_status", "draft"}}, u"draft"_s},
        {InventoryStockColumn::vendor, Json::object(), u"-"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column.label().toStdString() + " " + c.fields.dump());
        EXPECT_EQ(InventoryStockColumn::text(c.column, levelOf(c.fields)), c.text);
    }
}

TEST(InventoryStockColumnTest, SortOrder)
{
    struct Case {
        const char *name;
        InventoryStockColumn column;
        Json a;
        Json b;
        int sign;
    };
    const Case cases[] = {
        {"two variants of one product", InventoryStockColumn::product, Json{{"variant_title", "A"}},
         Json{{"variant_title", "B"}}, 0},
        {"titles by character code", InventoryStockColumn::product, Json{{"product_title", "tea"}},
         Json{{"product_title", "Tea"}}, 1},
        {"quantities by value, not text", InventoryStockColumn::available, Json{{"available", 10}},
         Json{{"available", 9.5}}, 1},
        {"an integer and its real", InventoryStockColumn::committed, Json{{"committed", 5}},
         Json{{"committed", 5.0}}, 0},
        {"no SKU sorts by its dash", InventoryStockColumn::sku, Json::object(),
         Json{{"sku", "A-1"}}, -1},
        {"a missing unit as units", InventoryStockColumn::unit, Json::object(),
         Json{{"unit", "kg"}}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const int got = InventoryStockColumn::compare(c.column, levelOf(c.a), levelOf(c.b));
        EXPECT_EQ((got > 0) - (got < 0), c.sign);
        const int back = InventoryStockColumn::compare(c.column, levelOf(c.b), levelOf(c.a));
        EXPECT_EQ((back > 0) - (back < 0), -c.sign);
    }
}

TEST(InventoryStockColumnTest, TheChooserKeepsTableOrderAndTheProduct)
{
    ProviderContainer container;
    const auto columns = container.notifier(inventoryStockColumnsProvider);
    const QList<InventoryStockColumn> initial = columns->state();
    ASSERT_EQ(initial.size(), 8);
    EXPECT_EQ(initial.last(), InventoryStockColumn::unit);

    columns->toggle(InventoryStockColumn::product);
    EXPECT_EQ(columns->state(), initial);
    columns->toggle(InventoryStockColumn::barcode);
    columns->toggle(InventoryStockColumn::vendor);
    columns->toggle(InventoryStockColumn::sku);
    QList<InventoryStockColumn> expected = initial;
    expected.removeAll(InventoryStockColumn::sku);
    expected << InventoryStockColumn::vendor << InventoryStockColumn::barcode;
    EXPECT_EQ(columns->state(), expected);
    EXPECT_EQ(container.read(inventoryStockViewProvider), InventoryStockView::all);
    EXPECT_EQ(container.read(inventoryStockTabProvider), 0);
}

// The session's selected store, as a test sets it.
class TestStore final : public Notifier<QString> {
public:
    TestStore()
        : Notifier<QString>(u"11"_s)
    {}
    void select(QString id) { setState(std::move(id)); }
};
const NotifierProvider<TestStore> testStoreProvider([](Ref &) {
    return std::make_shared<TestStore>();
});

// Kelvra Demo Mart: "Main floor" and "Back store", both active.
class InventoryWorkspaceTest : public BackendSessionFixture {
protected:
    InventoryWorkspaceTest()
    {
        registerDemoRetailRoutes(retail);
        store->set(StorageKeys::authTokenRetail, u"demo-retail.1001.11.501"_s);
        store->set(StorageKeys::userId, u"1001"_s);
        container.overrideProvider(sessionContextProvider, [](Ref &ref) {
            const QString id = ref.watch(testStoreProvider);
            AuthState state;
            return SessionContext(
                state.copyWith({.selectedStore = StoreModel::fromJson(Json{
                                    {"id", id.toStdString()}, {"name", "Kelvra Demo Mart"}})}));
        });
        const auto connectivity = container.read(connectivityServiceProvider);
        waitUntil([&] { return connectivity->isOnline(); });
        levels = container.listen(inventoryWorkspaceLevelsProvider, [](auto, auto) {});
    }

    // A reload the test's last step started ends inside the test, while its clock exists.
    void TearDown() override
    {
        workspace();
        drainEvents();
        BackendSessionFixture::TearDown();
    }

    void choose(std::optional<QString> choice)
    {
        container.notifier(inventoryLocationSelectionProvider)->select(std::move(choice));
    }

    // The workspace's levels once settled, as "location id:location name:variant".
    QStringList workspace()
    {
        waitUntil([&] {
            const auto levels = container.read(inventoryWorkspaceLevelsProvider);
            return !levels.isLoading() && (levels.hasValue() || levels.hasError());
        });
        const auto levels = container.read(inventoryWorkspaceLevelsProvider);
        if (!levels.hasValue() || levels.hasError())
            return {u"failed"_s};
        QStringList rows;
        for (const InventoryLevel &level : levels.value())
            rows << level.locationId().value_or(u"?"_s) + u':' +
                        level.locationName().value_or(u"?"_s) + u':' + level.variantId();
        return rows;
    }

    std::optional<QString> workingId()
    {
        waitUntil([&] { return container.read(locationsProvider).hasValue(); });
        return container.read(inventoryLocationIdProvider);
    }

    Subscription levels;
};

TEST_F(InventoryWorkspaceTest, TheWorkingLocationAndItsLevels)
{
    const QStringList mainFloor{u"loc-11-main:Main floor:v-1"_s, u"loc-11-main:Main floor:v-2"_s,
                                u"loc-11-main:Main floor:v-3"_s, u"loc-11-main:Main floor:v-4"_s,
                                u"loc-11-main:Main floor:v-5"_s, u"loc-11-main:Main floor:v-7"_s,
                                u"loc-11-main:Main floor:v-9"_s};
    // No choice and no selling location: the first active location.
    EXPECT_EQ(workingId(), u"loc-11-main"_s);
    EXPECT_EQ(workspace(), mainFloor);

    choose(u"loc-11-back"_s);
    EXPECT_EQ(workingId(), u"loc-11-back"_s);
    const QStringList back = workspace();
    ASSERT_EQ(back.size(), 7);
    EXPECT_EQ(back[0], u"loc-11-back:Back store:v-1"_s);

    // A location no longer active: the first active one, and its levels.
    choose(u"loc-gone"_s);
    EXPECT_EQ(workingId(), u"loc-11-main"_s);
    EXPECT_EQ(workspace(), mainFloor);

    // Every location, read-only: no working location, each level tagged with its own.
    choose(QString::fromLatin1(kAllInventoryLocations));
    EXPECT_EQ(workingId(), std::nullopt);
    EXPECT_EQ(container.read(inventoryLocationProvider), std::nullopt);
    const QStringList all = workspace();
    ASSERT_EQ(all.size(), 14);
    EXPECT_EQ(all.mid(0, 7), mainFloor);
    EXPECT_EQ(all[7], u"loc-11-back:Back store:v-1"_s);

    // With no choice the register's selling location leads.
    choose(std::nullopt);
    await(container.notifier(selectedLocationProvider)
              ->selectLocation(LocationModel::fromJson(
                  Json{{"id", "loc-11-back"}, {"name", "Back store"}, {"is_active", true}})));
    EXPECT_EQ(workingId(), u"loc-11-back"_s);
}

TEST_F(InventoryWorkspaceTest, AChangeOfStoreForgetsTheChoice)
{
    choose(u"loc-11-back"_s);
    EXPECT_EQ(container.read(inventoryLocationSelectionProvider), u"loc-11-back"_s);
    container.notifier(testStoreProvider)->select(u"12"_s);
    EXPECT_EQ(container.read(inventoryLocationSelectionProvider), std::nullopt);
    // Back to a store whose location has that id: still no choice.
    container.notifier(testStoreProvider)->select(u"11"_s);
    EXPECT_EQ(container.read(inventoryLocationSelectionProvider), std::nullopt);
    EXPECT_EQ(workingId(), u"loc-11-main"_s);
}

TEST_F(InventoryWorkspaceTest, AStockWriteReloadsTheWorkspace)
{
    choose(u"loc-11-back"_s);
    const auto tunaAvailable = [&]() -> std::optional<double> {
        const auto levels = container.read(inventoryWorkspaceLevelsProvider);
        if (levels.isLoading() || !levels.hasValue())
            return std::nullopt;
        for (const InventoryLevel &level : levels.value()) {
            if (level.variantId() == u"v-2"_s)
                return level.available().toDouble();
        }
        return std::nullopt;
    };
    ASSERT_TRUE(waitUntil([&] { return tunaAvailable() == 45.0; }));
    const auto watching = container.listen(inventoryMutationControllerProvider, [](auto, auto) {});
    const auto before = container.read(inventoryWorkspaceLevelsProvider).value();
    double onHand = 0;
    for (const InventoryLevel &level : before) {
        if (level.variantId() == u"v-2"_s)
            onHand = level.onHand().toDouble();
    }
    await(
        container.notifier(inventoryMutationControllerProvider)
            ->adjustQuantity(newInventoryQuantityAction({u"v-2"_s, -5, AdjustmentReason::damaged,
                                                         u"loc-11-back"_s, std::nullopt, onHand})));
    EXPECT_TRUE(waitUntil([&] { return tunaAvailable() == 40.0; }));
}

TEST_F(InventoryWorkspaceTest, OneFailingReadFailsTheWholeOnline)
{
    choose(QString::fromLatin1(kAllInventoryLocations));
    retail.onJson("GET", u"/api/v1/inventory/locations/loc-11-back/levels"_s,
                  Json{{"message", "Down."}}, 500);
    EXPECT_EQ(workspace(), QStringList{u"failed"_s});
}

} // namespace
} // namespace kelvra::test

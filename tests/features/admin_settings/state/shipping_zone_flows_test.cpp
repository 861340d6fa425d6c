// The shipping section over the demo backend: the zone kept selected across loads, the rates of
// a zone shown only once they arrive, a failed rates read leaving no rates, and a rate create
// carrying its Idempotency-Key.

#include "features/admin_settings/state/admin_settings_panel_controller.h"

#include "features/admin_settings/state/shipping_settings_rules.h"
#include "foundation/constants/storage_keys.h"
#include "support/demo_routes.h"
#include "support/json_fields.h"
#include "support/session_restore_fixture.h"
#include "support/staff_session.h"
#include "support/test_auth_notifier.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

class ShippingZoneFlowsTest : public SessionRestoreFixture {
protected:
    ShippingZoneFlowsTest()
    {
        registerDemoRetailRoutes(retail);
        store->set(StorageKeys::authTokenRetail, u"demo-retail.1001.11"_s);
        store->set(QString(StorageKeys::storeId), u"11"_s);
        session = overrideAuth(container, staffSession(u"11"_s, u"501"_s, {u"shipping:write"_s}));
    }
    void TearDown() override
    {
        panel.reset();
        SessionRestoreFixture::TearDown();
    }
    AdminSettingsPanelController &open()
    {
        AdminSettingsPanelUi ui;
        ui.isShown = [] { return true; };
        ui.notice = [this](QString text, std::chrono::milliseconds) { notices << text; };
        panel = std::make_unique<AdminSettingsPanelController>(container,
                                                               AdminSettingsSection::shipping, ui);
        await(panel->load());
        return *panel;
    }
    Json selected() const { return fieldOf(panel->state().sectionData, "selected_zone_id"); }
    QStringList rateIds() const
    {
        QStringList out;
        if (panel->state().secondaryData) {
            for (const Json &rate : shippingEntries(*panel->state().secondaryData))
                out << shippingId(rate);
        }
        return out;
    }

    std::shared_ptr<TestAuthNotifier> session;
    std::unique_ptr<AdminSettingsPanelController> panel;
    QStringList notices;
};

} // namespace

TEST_F(ShippingZoneFlowsTest, ALoadSelectsTheFirstZoneAndReadsItsRatesAfterTheZones)
{
    open();
    EXPECT_EQ(selected(), Json("zone-mv"));
    EXPECT_EQ(rateIds(), (QStringList{u"rate-mv-standard"_s, u"rate-mv-express"_s}));
    const QList<RecordedRequest> reads = retail.requests();
    ASSERT_GE(reads.size(), 2);
    EXPECT_EQ(reads[reads.size() - 2].path, u"/api/v1/shipping/zones"_s);
    EXPECT_EQ(reads.back().path, u"/api/v1/shipping/zones/zone-mv/rates"_s);
}

TEST_F(ShippingZoneFlowsTest, ChangingTheZoneClearsTheRatesUntilTheNewOnesArrive)
{
    AdminSettingsPanelController &controller = open();
    retail.on("GET", u"/api/v1/shipping/zones/zone-world/rates"_s,
              FakeResponse::json(200, Json{{"data", Json::array({Json{{"id", "rate-world"}}})}})
                  .withDelay(1s));
    controller.tasks().start(controller.selectShippingZone(u"zone-world"_s), u"test"_s);
    ASSERT_TRUE(waitUntil(
        [&] { return retail.count("GET", u"/api/v1/shipping/zones/zone-world/rates"_s) == 1; }));
    EXPECT_EQ(selected(), Json("zone-world"));
    EXPECT_TRUE(controller.state().busy);
    EXPECT_FALSE(controller.state().secondaryData.has_value())
        << "the Maldives rates are no longer shown for the other zone";
    clock.advance(2s);
    ASSERT_TRUE(waitUntil([&] { return !controller.state().busy; }));
    EXPECT_EQ(rateIds(), QStringList{u"rate-world"_s});

    // A failed read leaves no rates to act on.
    retail.onJson("GET", u"/api/v1/shipping/zones/zone-mv/rates"_s,
                  Json{{"message", "Server Error"}}, 500);
    await(controller.selectShippingZone(u"zone-mv"_s));
    EXPECT_FALSE(controller.state().secondaryData.has_value());
    EXPECT_TRUE(controller.state().error.has_value());
}

TEST_F(ShippingZoneFlowsTest, DeletingTheSelectedZoneSelectsTheFirstZoneWithAnId)
{
    AdminSettingsPanelController &controller = open();
    await(controller.selectShippingZone(u"zone-world"_s));
    await(controller.deleteShippingZone(u"zone-world"_s));
    EXPECT_EQ(notices, QStringList{u"Shipping zone deleted"_s});
    EXPECT_EQ(selected(), Json("zone-mv"));
    EXPECT_EQ(rateIds().size(), 2);

    // The selection survives a reload while its zone exists.
    await(controller.createShippingZone(Json{
        {"name", "Asia"}, {"is_rest_of_world", false}, {"countries", {"IN"}}, {"position", 2}}));
    EXPECT_EQ(selected(), Json("zone-mv")) << "a new zone is not selected by being created";
    EXPECT_EQ(shippingEntries(controller.state().sectionData).size(), 2);
}

TEST_F(ShippingZoneFlowsTest, AFreeRateIsCreatedInTheZoneItWasAddedToWithItsKey)
{
    AdminSettingsPanelController &controller = open();
    const Json free{{"name", "Pickup"}, {"type", "free"}, {"price", 0}, {"is_active", true}};
    await(controller.createShippingRate(u"zone-mv"_s, free));
    const QList<RecordedRequest> posts =
        retail.requests("POST", u"/api/v1/shipping/zones/:zoneId/rates"_s);
    ASSERT_EQ(posts.size(), 1);
    EXPECT_EQ(posts.front().path, u"/api/v1/shipping/zones/zone-mv/rates"_s);
    const QByteArray key = posts.front().header("idempotency-key");
    EXPECT_FALSE(key.isEmpty());
    EXPECT_EQ(fieldOf(posts.front().json(), "price"), Json(0));
    EXPECT_EQ(rateIds().size(), 3);
}

// The fulfilment sheet over a real cart: pickup at the selected location, the rates of the
// zones that have any, and what each choice leaves in the cart.

#include "features/register/ui/shipping_method_picker.h"

#include "data/api/endpoints/shipping_api.h"
#include "features/register/ui/checkout_choice_tile.h"
#include "features/register/ui/checkout_sheet_fixture.h"
#include "support/widget_snapshot.h"

#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kShippingPickerZones = QStringLiteral("/api/v1/shipping/zones");
const QString kShippingPickerRates = QStringLiteral("/api/v1/shipping/zones/:id/rates");

class ShippingPickerTest : public CheckoutSheetFixture {
protected:
    void SetUp() override
    {
        CheckoutSheetFixture::SetUp();
        container.overrideProvider(shippingApiProvider,
                                   [this](Ref &) { return std::make_shared<ShippingApi>(client); });
    }

    ShippingPickerSheet *open()
    {
        auto *sheet = new ShippingPickerSheet(&window, container);
        sheet->setAnimated(false);
        sheet->setAttribute(Qt::WA_DeleteOnClose);
        sheet->open();
        EXPECT_TRUE(waitUntil([&] { return !sheet->loading(); }));
        drainEvents();
        return sheet;
    }

    void serveZones()
    {
        backend.onJson(
            "GET", kShippingPickerZones,
            Json{{"data",
                  {Json{{"id", "z1"}, {"name", "Male"}, {"countries", {"MV"}}},
                   Json{{"id", "z2"}, {"name", "Empty"}, {"countries", Json::array()}},
                   Json{{"id", "z3"}, {"name", "Abroad"}, {"is_rest_of_world", true}}}}});
        backend.on("GET", kShippingPickerRates,
                   [](const RecordedRequest &, const RouteParams &params) {
                       const QString zone = params.value(QStringLiteral("id"));
                       Json rates = Json::array();
                       if (zone == "z1") {
                           rates.push_back(Json{{"id", "r1"},
                                                {"name", "Courier"},
                                                {"price", 30},
                                                {"calculated_price", 25.5},
                                                {"estimated_days_min", 1},
                                                {"estimated_days_max", 2}});
                           rates.push_back(Json{{"id", "r2"}, {"name", "Boat"}, {"price", 12}});
                       } else if (zone == "z3") {
                           rates.push_back(Json{{"id", "r3"}, {"name", "Post"}});
                       }
                       return FakeResponse::json(200, Json{{"data", rates}});
                   });
    }
};

} // namespace

TEST_F(ShippingPickerTest, ChoicesWriteTheCartAndMarkTheCurrentOne)
{
    serveZones();
    selectLocation(LocationModel({.id = "L1",
                                  .name = "Harbour",
                                  .pickupEnabled = true,
                                  .pickupInstructions = "  Ring the bell  ",
                                  .pickupLeadTimeMinutes = 20}));
    ShippingPickerSheet *sheet = open();
    ASSERT_NE(sheet->pickupCard(), nullptr);
    EXPECT_EQ(sheet->pickupCard()->title(), "Pickup at Harbour");
    EXPECT_EQ(sheet->pickupCard()->subtitle(),
              "No shipping charge • Ready in ~20 min • Ring the bell");
    // The zone without rates is left out; prices fall back from calculated to listed to 0.
    const QList<CheckoutChoiceTile *> rates = sheet->rateCards();
    ASSERT_EQ(rates.size(), 3);
    EXPECT_EQ(rates[0]->title(), "Courier");
    EXPECT_EQ(rates[0]->subtitle(), "1–2 days");
    EXPECT_EQ(rates[0]->trailing(), "MVR 25.50");
    EXPECT_EQ(rates[1]->trailing(), "MVR 12.00");
    EXPECT_EQ(rates[2]->trailing(), "MVR 0.00");
    for (QLabel *label : sheet->findChildren<QLabel *>())
        EXPECT_NE(label->text(), "Empty");
    EXPECT_TRUE(sheet->removeButton()->isHidden());
    saveSnapshot(sheet, "sale_shipping");

    rates[2]->click();
    drainEvents();
    ASSERT_TRUE(cartState().shippingMethod().has_value());
    EXPECT_EQ(cartState().shippingMethod()->code(), "free");
    EXPECT_EQ(cartState().shippingMethod()->refId(), "r3");
    EXPECT_EQ(cartState().fulfillmentType(), "shipping");

    sheet = open();
    EXPECT_TRUE(sheet->rateCards()[2]->isCurrent());
    EXPECT_FALSE(sheet->pickupCard()->isCurrent());
    sheet->pickupCard()->click();
    drainEvents();
    EXPECT_EQ(cartState().shippingMethod()->code(), "pickup");
    EXPECT_EQ(cartState().shippingMethod()->refId(), "L1");
    EXPECT_EQ(cartState().fulfillmentType(), "pickup");

    sheet = open();
    EXPECT_TRUE(sheet->pickupCard()->isCurrent());
    EXPECT_FALSE(sheet->rateCards()[2]->isCurrent());
    ASSERT_FALSE(sheet->removeButton()->isHidden());
    sheet->removeButton()->click();
    drainEvents();
    EXPECT_FALSE(cartState().shippingMethod().has_value());
    EXPECT_FALSE(cartState().fulfillmentType().has_value());
}

TEST_F(ShippingPickerTest, NoPickupOrRatesShowTheirPlaceholderAndAFailedLoadItsText)
{
    struct Case {
        const char *name;
        std::optional<LocationModel> location;
        bool fail;
        QString expected;
    };
    const std::vector<Case> cases{
        {"pickup off, zones without rates", LocationModel({.id = "L1", .name = "Harbour"}), false,
         "No shipping rates configured. Add zones and rates in the admin."},
        {"no location, zones fail", std::nullopt, true, "boom"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        backend.clearRoutes();
        if (c.fail)
            backend.onJson("GET", kShippingPickerZones, Json{{"message", "boom"}}, 500);
        else
            backend.onJson("GET", kShippingPickerZones,
                           Json{{"data", {Json{{"id", "z1"}, {"name", "Male"}}}}});
        backend.onJson("GET", kShippingPickerRates, Json{{"data", Json::array()}});
        if (c.location)
            selectLocation(*c.location);
        ShippingPickerSheet *sheet = open();
        EXPECT_EQ(sheet->pickupCard(), nullptr);
        EXPECT_TRUE(sheet->rateCards().isEmpty());
        auto *text = sheet->findChild<QLabel *>("checkoutEmptyText");
        ASSERT_NE(text, nullptr);
        EXPECT_TRUE(text->text().contains(c.expected)) << text->text().toStdString();
        // Close still works and changes nothing.
        sheet->closeButton()->click();
        drainEvents();
        EXPECT_FALSE(cartState().shippingMethod().has_value());
    }
}

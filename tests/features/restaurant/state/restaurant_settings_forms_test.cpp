// The restaurant settings forms without their widgets: what the stored documents load as,
// the exact bodies they send, and the entries each refuses.

#include "features/restaurant/settings/state/restaurant_hours_form.h"
#include "features/restaurant/settings/state/restaurant_pricing_form.h"
#include "features/restaurant/settings/state/restaurant_profile_form.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

TEST(RestaurantSettingsFormsTest, PricingLoadsDefaultsAndSendsTheExactBody)
{
    const RestaurantPricingForm sparse = RestaurantPricingForm::fromStored(
        {}, {}, RestaurantServiceSettings::fromJson(Json::object()));
    EXPECT_EQ(sparse.taxLabel, u"Tax"_s);
    EXPECT_EQ(sparse.taxRate, u"0.00"_s);
    EXPECT_EQ(sparse.serviceChargeBasis, RestaurantPricingForm::beforeDiscount);
    EXPECT_EQ(sparse.serviceChargeTypes, RestaurantPricingForm::orderTypes());
    EXPECT_EQ(sparse.maxDiscount, u"100"_s);
    EXPECT_EQ(sparse.tipPresets, u"15, 18, 20, 25"_s);

    RestaurantPricingForm form = RestaurantPricingForm::fromStored(
        RestaurantTaxConfig::fromJson(Json{{"default_rate", 0.075}, {"inclusive_pricing", true}}),
        RestaurantTipConfig::fromJson(
            Json{{"tip_percentages", {10, 12.5}}, {"auto_gratuity_party_size", 6}}),
        RestaurantServiceSettings::fromJson(
            Json{{"tax_label", "VAT"},
                 {"service_charge_rate", "0.1"},
                 {"service_charge_order_types", {"delivery", "delivery", 3, "dine_in"}},
                 {"max_discount_percentage", 40}}));
    EXPECT_EQ(form.serviceChargeTypes, (QStringList{u"delivery"_s, u"dine_in"_s}))
        << "repeats and non-texts dropped";
    EXPECT_EQ(form.tipPresets, u"10, 12.5"_s);
    const std::optional<Json> body = form.body();
    ASSERT_TRUE(body);
    EXPECT_EQ(body->dump(),
              R"({"tax_config":{"default_rate":0.075,"alcohol_rate":0.0,"inclusive_pricing":true},)"
              R"("tip_config":{"tip_percentages":[10,12.5],"auto_gratuity_party_size":6,)"
              R"("auto_gratuity_percentage":0},"settings":{"service_charge_rate":0.1,)"
              R"("service_charge_taxable":false,"tax_label":"VAT","service_charge_basis":)"
              R"("before_discount","service_charge_order_types":["delivery","dine_in"],)"
              R"("max_discount_percentage":40}})");

    struct Case {
        const char *what;
        void (*edit)(RestaurantPricingForm &);
    };
    const Case refused[] = {
        {"blank label", [](RestaurantPricingForm &f) { f.taxLabel = u"  "_s; }},
        {"long label", [](RestaurantPricingForm &f) { f.taxLabel = QString(25, u'x'); }},
        {"rate over 100", [](RestaurantPricingForm &f) { f.taxRate = u"100.5"_s; }},
        {"trailing comma", [](RestaurantPricingForm &f) { f.tipPresets = u"15, 18,"_s; }},
        {"party of 0", [](RestaurantPricingForm &f) { f.autoGratuityPartySize = u"0"_s; }},
        {"party of 2.5", [](RestaurantPricingForm &f) { f.autoGratuityPartySize = u"2.5"_s; }},
        {"gratuity -1", [](RestaurantPricingForm &f) { f.autoGratuityPercentage = u"-1"_s; }},
    };
    for (const Case &c : refused) {
        RestaurantPricingForm edited = form;
        c.edit(edited);
        EXPECT_FALSE(edited.body()) << c.what;
    }
}

TEST(RestaurantSettingsFormsTest, HoursFillTheWeekAndSendEveryEntryWithItsEdits)
{
    const Json stored = Json::parse(R"({"hours": [
        {"day": "sunday", "open": "10:00", "close": "16:00", "is_closed": true},
        {"day": "Friday", "open": "11:00", "close": "late", "is_closed": "true", "slot_id": 4},
        {"day": "monday", "open": 9, "close": "21:00"},
        "not an entry"]})");
    const QList<RestaurantHoursDay> listed =
        restaurantHoursDays(RestaurantHoursRecord::fromJson(stored));
    ASSERT_EQ(listed.size(), 3);
    EXPECT_EQ(listed.at(0).day, u"monday"_s);
    EXPECT_EQ(listed.at(0).span(), u"9 – 21:00"_s);
    EXPECT_EQ(listed.at(1).name, u"Friday"_s);
    EXPECT_FALSE(listed.at(1).closed) << "only the value true closes a day";
    EXPECT_EQ(listed.at(2).span(), u"Closed"_s);

    RestaurantHoursForm week =
        RestaurantHoursForm::fromStored(RestaurantHoursRecord::fromJson(stored));
    ASSERT_EQ(week.size(), 7);
    week.setClosed(0, true);
    week.setTime(1, RestaurantHoursForm::End::open, QTime(7, 5));
    week.setClosed(6, false);
    EXPECT_EQ(week.body().dump(),
              R"({"hours":[{"day":"monday","open":9,"close":"21:00","is_closed":true},)"
              R"({"day":"tuesday","open":"07:05","close":"22:00","is_closed":false},)"
              R"({"day":"wednesday","open":"09:00","close":"22:00","is_closed":false},)"
              R"({"day":"thursday","open":"09:00","close":"22:00","is_closed":false},)"
              R"({"day":"Friday","open":"11:00","close":"late","is_closed":"true","slot_id":4},)"
              R"({"day":"saturday","open":"09:00","close":"22:00","is_closed":false},)"
              R"({"day":"sunday","open":"10:00","close":"16:00","is_closed":false}]})");

    EXPECT_EQ(restaurantHoursPickerStart(u"07:45"_s), QTime(7, 45));
    EXPECT_EQ(restaurantHoursPickerStart(u"25:61"_s), QTime(9, 0)) << "no such hour or minute";
    EXPECT_EQ(restaurantHoursPickerStart(u"late"_s), QTime(9, 0));
}

TEST(RestaurantSettingsFormsTest, ProfileChecksItsFieldsAndSendsThemTrimmed)
{
    RestaurantProfileForm form =
        RestaurantProfileForm::fromStored(RestaurantProfileRecord::fromJson(Json::parse(R"({
        "name": " Reef ", "phone": 5550100, "currency": "AUD", "timezone": "Australia/Sydney",
        "address": {"line_1": "1 Quay St ", "city": "Sydney", "postal_code": 2000}})")));
    EXPECT_EQ(form.phone, u"5550100"_s);
    EXPECT_EQ(form.postalCode, u"2000"_s);
    EXPECT_FALSE(form.errors().any());
    const std::optional<Json> body = form.body();
    ASSERT_TRUE(body);
    EXPECT_EQ(body->dump(), R"({"name":"Reef","email":"","phone":"5550100",)"
                            R"("address_line_1":"1 Quay St","city":"Sydney","state":"",)"
                            R"("postal_code":"2000","currency":"AUD",)"
                            R"("timezone":"Australia/Sydney"})");

    RestaurantProfileForm broken =
        RestaurantProfileForm::fromStored(RestaurantProfileRecord::fromJson(
            Json{{"name", "  "}, {"email", "chef@kitchen"}, {"address", "1 Quay St"}}));
    const RestaurantProfileErrors errors = broken.errors();
    EXPECT_EQ(errors.name, u"Restaurant name is required."_s);
    EXPECT_EQ(errors.email, u"Enter a valid email address."_s);
    EXPECT_EQ(errors.currency, u"Select a currency."_s);
    EXPECT_EQ(errors.timezone, u"Select a timezone."_s);
    EXPECT_TRUE(broken.addressLine1.isEmpty()) << "an address that is no map gives no parts";
    EXPECT_FALSE(broken.body());
}

} // namespace

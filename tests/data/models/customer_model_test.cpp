#include "data/models/customer_model.h"
#include "data/models/record_format_exception.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

using kelvra::test::fieldOf;
using namespace kelvra;

TEST(CustomerModelTest, AnIdAloneReadsWithEveryDefault)
{
    const CustomerModel c = CustomerModel::fromJson(Json{{"id", 42}});
    EXPECT_EQ(c.id(), "42");
    EXPECT_FALSE(c.acceptsMarketing());
    EXPECT_TRUE(c.tags().isEmpty());
    EXPECT_TRUE(c.customFields().isEmpty());
    EXPECT_FALSE(c.taxExempt());
    EXPECT_EQ(c.ordersCount(), 0);
    EXPECT_TRUE(c.addresses().isEmpty());
    EXPECT_FALSE(c.email() || c.firstName() || c.lastName() || c.phone() || c.note());
    EXPECT_FALSE(c.totalSpentCents() || c.creditLimitCents() || c.creditUsedCents() ||
                 c.availableCreditCents());
    EXPECT_FALSE(c.defaultAddress() || c.createdAt() || c.updatedAt());
    EXPECT_EQ(c.fullName(), "Guest");
    EXPECT_EQ(c.displayName(), "Guest");
    EXPECT_EQ(CustomerModel::fromJson(Json{{"id", nullptr}}).id(), "");
    EXPECT_EQ(CustomerModel::fromJson(Json::object()).id(), "");
}

TEST(CustomerModelTest, LenientFieldsReadTheirOtherForms)
{
    const auto read = [](Json fields) { return CustomerModel::fromJson(fields); };
    EXPECT_EQ(read({{"tags", " vip , wholesale ,,"}}).tags(), QStringList({"vip", "wholesale"}));
    EXPECT_EQ(read({{"tags", Json::array({1, "b"})}}).tags(), QStringList({"1", "b"}));
    EXPECT_TRUE(read({{"custom_fields", Json::array()}}).customFields().isEmpty());
    EXPECT_TRUE(read({{"custom_fields", "x"}}).customFields().isEmpty());
    EXPECT_EQ(read({{"orders_count", "7"}}).ordersCount(), 7);
    EXPECT_EQ(read({{"orders_count", 7.9}}).ordersCount(), 7);
    EXPECT_EQ(read({{"orders_count", "seven"}}).ordersCount(), 0);
    EXPECT_EQ(read({{"credit_limit", "150.5"}}).creditLimitCents(), 15050);
    EXPECT_EQ(read({{"credit_limit", "lots"}}).creditLimitCents(), std::nullopt);
    EXPECT_EQ(read({{"total_spent", "12.345"}}).totalSpentCents(), 1235) << "rounded once";
    // No customer spends or owes beyond the shop's range.
    for (const char *key : {"total_spent", "credit_limit", "credit_used", "available_credit"}) {
        SCOPED_TRACE(key);
        EXPECT_THROW(read({{key, 1e12}}), RecordFormatException);
    }

    const Json nested = {{"size", {{"shoe", 42}, {"list", Json::array({1, "two", nullptr})}}}};
    const CustomerModel withNested = read({{"custom_fields", nested}});
    EXPECT_EQ(withNested.customFields().json(), nested);
    EXPECT_EQ(withNested.toJson()["custom_fields"], nested);
}

TEST(CustomerModelTest, AValueOfTheWrongKindFailsTheWholeRead)
{
    const Json bad[] = {
        Json{{"accepts_marketing", 1}},
        Json{{"tax_exempt", "true"}},
        Json{{"email", 5}},
        Json{{"created_at", "last tuesday"}},
        Json{{"created_at", 20250101}},
        Json{{"default_address", "12 Main St"}},
        Json{{"addresses", Json{{"address1", "x"}}}},
        Json{{"addresses", Json::array({"x"})}},
        Json{{"addresses", Json::array({Json{{"is_default", 1}}})}},
    };
    for (const Json &j : bad)
        EXPECT_ANY_THROW(CustomerModel::fromJson(j)) << j.dump();
}

TEST(CustomerModelTest, NamesFallBackFromFullNameToEmailPhoneAndGuest)
{
    struct Case {
        Json fields;
        const char *fullName;
        const char *displayName;
    };
    const Case cases[] = {
        {{{"first_name", "Aisha"}, {"last_name", ""}}, "Aisha", "Aisha"},
        {{{"last_name", "Mohamed"}}, "Mohamed", "Mohamed"},
        {{{"first_name", "Aisha"}, {"last_name", "Mohamed"}}, "Aisha Mohamed", "Aisha Mohamed"},
        {{{"first_name", "Guest"}, {"email", "g@x.mv"}}, "Guest", "g@x.mv"},
        {{{"email", ""}, {"phone", "+9607771234"}}, "Guest", "+9607771234"},
        {{{"email", ""}, {"phone", ""}}, "Guest", "Guest"},
    };
    for (const Case &c : cases) {
        const CustomerModel m = CustomerModel::fromJson(c.fields);
        EXPECT_EQ(m.fullName(), c.fullName) << c.fields.dump();
        EXPECT_EQ(m.displayName(), c.displayName) << c.fields.dump();
    }
}

TEST(CustomerAddressTest, FormattedAddressKeepsTheCityLineOnlyWithACity)
{
    const auto format = [](Json fields) {
        return CustomerAddress::fromJson(fields).formattedAddress();
    };
    EXPECT_EQ(format({{"address1", "12 Main St"},
                      {"address2", "Flat 3"},
                      {"city", "Male"},
                      {"province", ""},
                      {"zip", "20026"},
                      {"country", "Maldives"},
                      {"company", "Kelvra"},
                      {"country_code", "MV"}}),
              "12 Main St\nFlat 3\nMale, 20026\nMaldives");
    EXPECT_EQ(format({{"province", "Kaafu"}, {"zip", "20026"}, {"country", "Maldives"}}),
              "Maldives");
    EXPECT_EQ(format({{"country", "Maldives"}}), "Maldives");
    EXPECT_EQ(format(Json::object()), "");
    EXPECT_EQ(CustomerAddress::fromJson(Json{{"id", 9}}).id(), "9");
    EXPECT_EQ(CustomerAddress::fromJson(Json::object()).id(), std::nullopt);
}

TEST(CustomerModelTest, WritesEveryKeyInOrderAndReadsBackEqual)
{
    const Json server = {
        {"id", 17},
        {"email", "a@x.mv"},
        {"first_name", "Aisha"},
        {"last_name", nullptr},
        {"phone", "+9607771234"},
        {"accepts_marketing", true},
        {"tags", "vip"},
        {"custom_fields", {{"b", 1}, {"a", {{"deep", Json::array({1.5, true})}}}}},
        {"tax_exempt", true},
        {"total_spent", "1520.50"},
        {"orders_count", 3},
        {"credit_limit", 500},
        {"credit_used", 12.5},
        {"available_credit", 487.5},
        {"default_address", {{"id", 3}, {"address1", "12 Main St"}, {"is_default", true}}},
        {"addresses", Json::array({Json{{"id", 3}, {"address1", "12 Main St"}}})},
        {"created_at", "2025-03-01T08:15:30.123456Z"},
        {"updated_at", "2025-03-02 09:00:00+05:00"},
    };
    const CustomerModel c = CustomerModel::fromJson(server);
    const Json written = c.toJson();
    std::vector<std::string> keys;
    for (auto it = written.begin(); it != written.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{
                        "id", "email", "first_name", "last_name", "phone", "accepts_marketing",
                        "tags", "note", "custom_fields", "tax_exempt", "total_spent",
                        "orders_count", "credit_limit", "credit_used", "available_credit",
                        "default_address", "addresses", "created_at", "updated_at"}));
    EXPECT_TRUE(fieldOf(written, "note").is_null());
    EXPECT_EQ(fieldOf(written, "default_address").size(), 14u);
    EXPECT_EQ(fieldOf(written, "created_at"), "2025-03-01T08:15:30.123Z");
    EXPECT_EQ(CustomerModel::fromJson(written), c);
    EXPECT_EQ(CustomerModel::fromJson(written).hash(), c.hash());

    // Made on the device while offline: local time, an address without id.
    const CustomerModel offline(CustomerModel::Fields{
        .id = "offline_0b6f2a5e-3c1d-4a8e-9f00-1234567890ab",
        .firstName = "Mariyam",
        .customFields = CustomFieldValues(Json{{"k", "v"}}),
        .defaultAddress =
            CustomerAddress(CustomerAddress::Fields{.address1 = "Lot 4", .isDefault = true}),
        .createdAt = QDateTime(QDate(2026, 12, 15), QTime(14, 5, 9, 120)),
        .updatedAt = QDateTime(QDate(2026, 12, 15), QTime(14, 5, 9, 120)),
    });
    EXPECT_TRUE(offline.isOffline());
    EXPECT_EQ(CustomerModel::fromJson(offline.toJson()), offline);
}

TEST(CustomerModelTest, CustomFieldsCompareByContentAtEveryDepth)
{
    const auto with = [](Json fields) {
        return CustomerModel::fromJson(Json{{"id", 1}, {"custom_fields", fields}});
    };
    const CustomerModel a = with({{"x", 1}, {"y", {{"p", 1}, {"q", 2}}}});
    const CustomerModel b = with({{"y", {{"q", 2}, {"p", 1}}}, {"x", 1}});
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.hash(), b.hash());
    EXPECT_NE(a, with({{"x", 1}, {"y", {{"p", 1}, {"q", 3}}}}));
    EXPECT_NE(with({{"l", Json::array({1, 2})}}), with({{"l", Json::array({2, 1})}}));
    EXPECT_EQ(
        a.copyWith({.addresses = QList<CustomerAddress>{CustomerAddress()}}).addresses().size(), 1);
}

// The administration's records read leniently as the server fills them: counts from numbers
// and texts, flags from their loose forms, a gift card's status derived when the server sends
// none, the pickers' labels, pages with and without "meta", and the texts the tabs show.

#include "data/models/marketing_management_models.h"

#include "support/demo_clock.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

AdminDiscountCode discountOf(Json json)
{
    return AdminDiscountCode::fromJson(json);
}

} // namespace

TEST(MarketingManagementModelsTest, CountsAndFlagsReadTheirLooseForms)
{
    struct CountCase {
        Json value;
        std::int64_t count;
    };
    const CountCase counts[] = {{"7", 7},     {"7.5", 0}, {7.9, 7},   {-3.9, -3},
                                {nullptr, 0}, {true, 0},  {"abc", 0}, {5e12, 0}};
    for (const CountCase &c : counts)
        EXPECT_EQ(discountOf({{"usage_count", c.value}}).usageCount, c.count) << c.value.dump();

    struct FlagCase {
        Json value;
        bool on;
    };
    const FlagCase flags[] = {{"TRUE", true}, {1, true},  {"1", true},  {"yes", false},
                              {"0", false},   {0, false}, {true, true}, {nullptr, false}};
    for (const FlagCase &c : flags)
        EXPECT_EQ(discountOf({{"once_per_customer", c.value}}).oncePerCustomer, c.on)
            << c.value.dump();

    EXPECT_TRUE(discountOf({{"applies_to_ids", "p-1"}}).appliesToIds.isEmpty());
    EXPECT_EQ(discountOf({{"applies_to_ids", {"p-1", "", 7}}}).appliesToIds,
              QStringList({"p-1", "7"}));
    const AdminDiscountCode blank = discountOf(Json::object());
    EXPECT_EQ(blank.trigger, u"code"_s);
    EXPECT_EQ(blank.type, u"percentage"_s);
    EXPECT_EQ(blank.status, u"active"_s);
    EXPECT_FALSE(blank.usageLimit);
    EXPECT_TRUE(blank.bxgyConfig.is_object());
}

TEST(MarketingManagementModelsTest, DiscountTexts)
{
    struct Case {
        Json json;
        QString label;
        QString value;
    };
    const Case cases[] = {
        {{{"type", "percentage"}, {"value", 10}}, u"Automatic discount"_s, u"10%"_s},
        {{{"code", " SUMMER10 "}, {"title", "  "}, {"value", 12.5}}, u"SUMMER10"_s, u"12.5%"_s},
        {{{"title", " Sale "}, {"value", "12.25"}}, u"Sale"_s, u"12.25%"_s},
        {{{"type", "fixed_amount"}, {"value", 5}}, u"Automatic discount"_s, u"5.00"_s},
        {{{"type", "percentage"}}, u"Automatic discount"_s, u"-"_s},
        {{{"type", "free_shipping"}, {"value", 3}}, u"Automatic discount"_s, u"Free shipping"_s},
        {{{"type", "buy_x_get_y"}}, u"Automatic discount"_s, u"Buy X Get Y"_s},
        {{{"type", "tiered"}, {"value", 3}}, u"Automatic discount"_s, u"3.0"_s},
        {{{"type", "tiered"}, {"value", 3.25}}, u"Automatic discount"_s, u"3.25"_s},
    };
    for (const Case &c : cases) {
        const AdminDiscountCode discount = discountOf(c.json);
        EXPECT_EQ(discount.label(), c.label) << c.json.dump();
        EXPECT_EQ(discount.displayValue(), c.value) << c.json.dump();
    }
    EXPECT_EQ(discountOf({{"usage_count", 3}}).usageText(), u"3 used"_s);
    EXPECT_EQ(discountOf({{"usage_count", 3}, {"usage_limit", 10}}).usageText(), u"3 / 10 used"_s);
}

TEST(MarketingManagementModelsTest, GiftCardStatusIsTheServersElseDerived)
{
    const QDateTime now = demoNowUtc();
    const std::string past = now.addDays(-1).toString(Qt::ISODate).toStdString();
    const std::string future = now.addDays(1).toString(Qt::ISODate).toStdString();
    struct Case {
        const char *what;
        Json json;
        QString status;
    };
    const Case cases[] = {
        {"disabled beats a balance", {{"disabled_at", past}, {"balance", 25}}, u"disabled"_s},
        {"expired", {{"expires_at", past}, {"balance", 25}}, u"expired"_s},
        {"empty", {{"expires_at", future}, {"balance", 0}}, u"empty"_s},
        {"active", {{"balance", "25"}}, u"active"_s},
        {"the server's wins", {{"status", "active"}, {"expires_at", past}}, u"active"_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AdminGiftCard::fromJson(c.json, now).status, c.status) << c.what;

    const AdminGiftCard card = AdminGiftCard::fromJson({{"balance", 25}}, now);
    EXPECT_EQ(card.currency, u"USD"_s);
    EXPECT_EQ(formatMarketingMoney(card.currency, card.balanceCents), u"USD 25.00"_s);
    EXPECT_FALSE(card.isDisabled());
    EXPECT_TRUE(AdminGiftCard::fromJson({{"status", "disabled"}}, now).isDisabled());
}

TEST(MarketingManagementModelsTest, CustomerAndOptionLabels)
{
    const QDateTime now = demoNowUtc();
    struct Case {
        Json customer;
        std::optional<QString> label;
    };
    const Case cases[] = {
        {{{"first_name", "Aisha"}, {"email", "a@x.mv"}}, u"Aisha (a@x.mv)"_s},
        {{{"first_name", "Aisha"}, {"last_name", "Ali"}}, u"Aisha Ali"_s},
        {{{"email", "a@x.mv"}}, u"a@x.mv"_s},
        {Json::object(), std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(AdminGiftCard::fromJson({{"customer", c.customer}}, now).customerLabel, c.label)
            << c.customer.dump();
    EXPECT_THROW(AdminGiftCard::fromJson({{"customer", "Aisha"}}, now), FormatException);
    EXPECT_THROW(GiftCardTransactionRecord::fromJson({{"order", 42}}), FormatException);

    const MarketingSelectionOption customer = MarketingSelectionOption::fromJson(
        {{"id", "c-1"}, {"first_name", "Aisha"}, {"email", "a@x.mv"}, {"phone", "+960 7"}});
    EXPECT_EQ(customer.label, u"Aisha"_s);
    EXPECT_EQ(customer.subtitle, u"a@x.mv | +960 7"_s);
    EXPECT_EQ(MarketingSelectionOption::fromJson({{"id", 5}, {"title", ""}, {"name", "N"}}).label,
              QString())
        << "a present title names the row, even empty";
    EXPECT_EQ(MarketingSelectionOption::fromJson({{"id", "p-9"}}).label, u"p-9"_s);
    EXPECT_FALSE(MarketingSelectionOption::fromJson({{"id", "p-9"}}).subtitle);
}

TEST(MarketingManagementModelsTest, PagesCountTheirItemsWithoutMeta)
{
    const auto read = [](const Json &answer) {
        return readMarketingPage(answer, &DiscountApplicationRecord::fromJson);
    };
    const Json uses = Json::array({{{"id", "a"}}, "junk", {{"id", "b"}}});
    EXPECT_EQ(read({{"data", uses}}).total, 2);
    EXPECT_EQ(read({{"data", uses}, {"meta", {{"total", "12"}}}}).total, 12);
    EXPECT_TRUE(read({{"data", {{"id", "a"}}}}).items.isEmpty()) << "data that is no list";
    EXPECT_THROW(read({{"data", uses}, {"meta", 3}}), FormatException);

    const DiscountApplicationRecord use = DiscountApplicationRecord::fromJson(
        {{"order", {{"order_number", "1042"}}}, {"amount", "10"}});
    EXPECT_EQ(use.orderNumber, u"1042"_s);
    EXPECT_EQ(use.amountCents, 1000);
    EXPECT_EQ(use.type, u"discount"_s);
    EXPECT_EQ(use.target, u"order"_s);
}

TEST(MarketingManagementModelsTest, FormattersAndDates)
{
    const QByteArray zone = qgetenv("TZ");
    qputenv("TZ", "UTC");
    tzset();
    const std::optional<QDateTime> moment = marketing_read::date("2024-03-05T09:07:00Z");
    EXPECT_EQ(formatMarketingDate(moment), u"2024-03-05 09:07"_s);
    EXPECT_EQ(moment->timeSpec(), Qt::UTC);
    EXPECT_EQ(marketing_read::date("2024-03-05T14:07:00+05:00"), moment) << "an offset is UTC";
    EXPECT_EQ(formatMarketingDate(marketing_read::date("2024-03-05")), u"2024-03-05 00:00"_s);
    if (zone.isEmpty())
        qunsetenv("TZ");
    else
        qputenv("TZ", zone);
    tzset();
    EXPECT_EQ(formatMarketingDate(std::nullopt), u"-"_s);
    EXPECT_FALSE(marketing_read::date("soon"));
    EXPECT_FALSE(marketing_read::date(""));

    EXPECT_EQ(formatMarketingMoney(u"MVR"_s, 1000), u"MVR 10.00"_s);
    EXPECT_EQ(formatMarketingMoney(QString(), 500), u"5.00"_s);
    EXPECT_EQ(formatMarketingMoney(u"USD"_s, -500), u"USD -5.00"_s);
    const std::pair<std::int64_t, const char *> numbers[] = {
        {1000, "10"}, {1250, "12.5"}, {1225, "12.25"}, {10, "0.1"}, {0, "0"}};
    for (const auto &[hundredths, text] : numbers)
        EXPECT_EQ(formatMarketingNumber(hundredths), QString::fromLatin1(text));
}

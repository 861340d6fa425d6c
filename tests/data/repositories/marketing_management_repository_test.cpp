// The discount and gift card administration's calls over loopback: queries in the order the
// backend reads them, a failure's sentence (the server's message, else the operation's own),
// ids as one path segment and an empty id sending nothing, the signed adjustment's exact body
// and key, the pickers' searches, and the demo backend answering as the server does.

#include "data/repositories/marketing_management_repository.h"

#include "data/api/interceptors/request_log.h"
#include "foundation/constants/invalid_path_argument.h"
#include "support/closed_port.h"
#include "support/demo_routes.h"
#include "support/failure_of.h"
#include "support/json_fields.h"
#include "support/retail_client_fixture.h"

#include <gtest/gtest.h>

#include <QtCore/QSet>

#include <algorithm>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

const Json kEmptyMarketingPage = Json{{"data", Json::array()}};

QString marketingMessageOf(std::exception_ptr failure)
{
    try {
        if (failure)
            std::rethrow_exception(failure);
    } catch (const ApiException &error) {
        return error.message();
    } catch (...) {
        return u"not an ApiException"_s;
    }
    return {};
}

class MarketingManagementRepositoryTest : public RetailClientFixture {
protected:
    MarketingManagementRepository repository{client, clock};
};

} // namespace

TEST_F(MarketingManagementRepositoryTest, ListQueriesSendOnlyWhatFilters)
{
    backend.onJson("GET", u"/api/v1/discounts"_s, kEmptyMarketingPage);
    backend.onJson("GET", u"/api/v1/gift-cards"_s, kEmptyMarketingPage);
    struct Case {
        QString search, status, type;
        QByteArray query;
    };
    const Case cases[] = {
        {u"  "_s, u"all"_s, u"all"_s, "page=1&per_page=100&sort=priority&direction=desc"},
        {u" sum "_s, u"expired"_s, u"buy_x_get_y"_s,
         "page=1&per_page=100&sort=priority&direction=desc&status=expired&type=buy_x_get_y&"
         "search=sum"},
    };
    for (const Case &c : cases) {
        await(repository.listDiscounts(c.search, c.status, c.type));
        EXPECT_EQ(backend.lastRequest().rawQuery, c.query);
    }
    await(repository.listGiftCards(u"all"_s));
    EXPECT_EQ(backend.lastRequest().rawQuery, "page=1&per_page=100&sort=created_at&direction=desc");
    await(repository.listGiftCards(u"disabled"_s));
    EXPECT_EQ(backend.lastRequest().queryValue(u"status"_s), u"disabled"_s);
}

TEST_F(MarketingManagementRepositoryTest, FailuresCarryTheServersMessageElseTheirOwn)
{
    backend.onJson("POST", u"/api/v1/discounts"_s, {{"message", "Code taken"}}, 422);
    EXPECT_EQ(marketingMessageOf(failureOf(repository.saveDiscount(Json::object(), std::nullopt))),
              u"Code taken"_s);
    backend.onJson("PUT", u"/api/v1/discounts/d-1"_s, {{"error", "nope"}}, 500);
    EXPECT_EQ(marketingMessageOf(failureOf(repository.saveDiscount(Json::object(), u"d-1"_s))),
              u"Failed to save discount code"_s);
    backend.onJson("POST", u"/api/v1/gift-cards/g-1/disable"_s, {{"message", 42}}, 409);
    EXPECT_EQ(marketingMessageOf(failureOf(repository.setGiftCardEnabled(false, u"g-1"_s))),
              u"42"_s);

    const ClosedPort closed;
    MarketingManagementRepository offline{
        std::make_shared<ApiClient>(std::make_shared<HttpConnection>(closed.url(), clock)), clock};
    EXPECT_EQ(marketingMessageOf(failureOf(offline.saveDiscount(Json::object(), std::nullopt))),
              u"Failed to save discount code"_s);
    EXPECT_EQ(marketingMessageOf(failureOf(offline.setGiftCardEnabled(true, u"g-1"_s))),
              u"Failed to enable gift card"_s);
    EXPECT_EQ(marketingMessageOf(failureOf(offline.searchDiscountTargets({}, u"collection"_s))),
              u"Failed to load collections"_s);
    EXPECT_EQ(marketingMessageOf(failureOf(offline.searchDiscountTargets({}, u"product"_s))),
              u"Failed to load products"_s);

    // A reader meeting the wrong shape is no request failure and passes unchanged.
    backend.onJson("GET", u"/api/v1/gift-cards"_s, {{"data", Json::array()}, {"meta", "x"}});
    EXPECT_THROW(await(repository.listGiftCards(u"all"_s)), FormatException);
}

TEST_F(MarketingManagementRepositoryTest, IdsAreOneSegmentAndAnEmptyOneSendsNothing)
{
    backend.on("DELETE", u"/api/v1/discounts/:id"_s, FakeResponse::empty(204));
    await(repository.deleteDiscount(u"a/b?c"_s));
    EXPECT_EQ(backend.lastRequest().rawPath, "/api/v1/discounts/a%2Fb%3Fc");

    backend.clearRequests();
    EXPECT_THROW(await(repository.deleteDiscount(QString())), InvalidPathArgument);
    EXPECT_THROW(await(repository.deleteGiftCard(QString())), InvalidPathArgument);
    EXPECT_THROW(await(repository.giftCardTransactions(QString())), InvalidPathArgument);
    EXPECT_TRUE(backend.requests().isEmpty());
}

TEST_F(MarketingManagementRepositoryTest, AdjustmentAndIssueGoUnderTheirKey)
{
    const Json card = {{"data", {{"id", "g-1"}, {"code", "GIFT-1"}, {"balance", 20}}}};
    backend.onJson("POST", u"/api/v1/gift-cards/g-1/adjust-balance"_s, card);
    backend.onJson("POST", u"/api/v1/gift-cards"_s, card, 201);
    const AdminGiftCard adjusted =
        await(repository.adjustGiftCardBalance(u"g-1"_s, -500, u"x"_s, u"key-1"_s));
    EXPECT_EQ(adjusted.balanceCents, 2000);
    EXPECT_EQ(backend.lastRequest().body, R"({"amount":-5.0,"reason":"x"})");
    EXPECT_EQ(backend.lastRequest().header("idempotency-key"), "key-1");

    await(repository.saveGiftCard({{"initial_value", 25.0}, {"currency", "MVR"}}, std::nullopt,
                                  u"key-2"_s));
    EXPECT_EQ(backend.lastRequest().body, R"({"initial_value":25.0,"currency":"MVR"})");
    EXPECT_EQ(backend.lastRequest().header("idempotency-key"), "key-2");

    // A save answered without a "data" object reads as a record of fallbacks.
    backend.onJson("PUT", u"/api/v1/gift-cards/g-1"_s, Json::object());
    EXPECT_TRUE(await(repository.saveGiftCard(Json::object(), u"g-1"_s)).id.isEmpty());
}

TEST_F(MarketingManagementRepositoryTest, PickerSearches)
{
    const Json options = {{"data", {{{"id", "p-1"}, {"title", "Cola"}}, {{"title", "No id"}}}}};
    backend.onJson("GET", u"/api/v1/collections"_s, options);
    backend.onJson("GET", u"/api/v1/products"_s, options);
    backend.onJson("GET", u"/api/v1/products/search"_s, options);
    backend.onJson("GET", u"/api/v1/customers"_s, kEmptyMarketingPage);
    backend.onJson("GET", u"/api/v1/customers/search"_s,
                   {{"data", {{"customers", {{{"id", "c-1"}, {"first_name", "Aisha"}}}}}}});
    struct Case {
        QString query;
        QString kind;
        QString path;
        QByteArray rawQuery;
    };
    const Case cases[] = {
        {u" "_s, u"collection"_s, u"/api/v1/collections"_s,
         "page=1&per_page=50&sort=title&direction=asc"},
        {u" tea "_s, u"collection"_s, u"/api/v1/collections"_s,
         "page=1&per_page=50&sort=title&direction=asc&search=tea"},
        {QString(), u"product"_s, u"/api/v1/products"_s, "page=1&per_page=50&status=active"},
        {u"cola"_s, u"product"_s, u"/api/v1/products/search"_s, "q=cola&limit=50"},
    };
    for (const Case &c : cases) {
        const QList<MarketingSelectionOption> found =
            await(repository.searchDiscountTargets(c.query, c.kind));
        EXPECT_EQ(backend.lastRequest().path, c.path);
        EXPECT_EQ(backend.lastRequest().rawQuery, c.rawQuery);
        ASSERT_EQ(found.size(), 1) << "an option without id is dropped";
        EXPECT_EQ(found[0].label, u"Cola"_s);
    }
    await(repository.searchGiftCardCustomers(u"  "_s));
    EXPECT_EQ(backend.lastRequest().rawQuery, "page=1&per_page=50");
    const auto customers = await(repository.searchGiftCardCustomers(u"+960"_s));
    EXPECT_EQ(backend.lastRequest().queryValue(u"q"_s), u"+960"_s);
    ASSERT_EQ(customers.size(), 1);
    EXPECT_EQ(customers[0].label, u"Aisha"_s);
}

// A gift card's code is a secret of the request log, in what is sent and what comes back.
TEST(MarketingManagementLogTest, GiftCardCodesNeverReachTheLog)
{
    const Json answer = {{"data", {{"id", "g-1"}, {"code", "GIFT-4100"}}}};
    const QString logged = RequestLog::formatBody(RequestLog::redact(answer)).join(u'\n');
    EXPECT_FALSE(logged.contains(u"GIFT-4100"_s)) << logged.toStdString();
    EXPECT_TRUE(logged.contains(u"g-1"_s));
}

class MarketingDemoRoutesTest : public RetailClientFixture {
protected:
    MarketingDemoRoutesTest()
    {
        registerDemoCustomerRoutes(backend);
        registerDemoMarketingAdminRoutes(backend);
    }
    MarketingManagementRepository repository{client, clock};
};

TEST_F(MarketingDemoRoutesTest, DiscountsOverEveryKindAndWritesShowInLaterReads)
{
    const auto all = await(repository.listDiscounts({}, u"all"_s, u"all"_s));
    EXPECT_EQ(all.total, 20);
    QSet<QString> types, statuses, triggers;
    bool exclusive = false, minimum = false;
    for (const AdminDiscountCode &discount : all.items) {
        types << discount.type;
        statuses << discount.status;
        triggers << discount.trigger;
        exclusive = exclusive || discount.exclusive;
        minimum = minimum || discount.minimumAmountCents.has_value();
    }
    EXPECT_EQ(types.size(), 4);
    EXPECT_EQ(statuses.size(), 4);
    EXPECT_EQ(triggers.size(), 2);
    EXPECT_TRUE(exclusive && minimum);
    EXPECT_TRUE(
        std::is_sorted(all.items.begin(), all.items.end(),
                       [](const auto &a, const auto &b) { return a.priority > b.priority; }));
    EXPECT_EQ(await(repository.listDiscounts(u"sum"_s, u"all"_s, u"all"_s)).items.value(0).code,
              u"SUMMER10"_s);

    EXPECT_EQ(
        marketingMessageOf(failureOf(repository.saveDiscount(
            {{"trigger", "code"}, {"code", "SUMMER10"}, {"type", "percentage"}}, std::nullopt))),
        u"Code taken"_s);
    const AdminDiscountCode made = await(repository.saveDiscount({{"trigger", "code"},
                                                                  {"code", "NEW1"},
                                                                  {"type", "percentage"},
                                                                  {"value", 7.0},
                                                                  {"applies_to", "product"},
                                                                  {"applies_to_ids", {"p-1"}}},
                                                                 std::nullopt));
    EXPECT_EQ(made.appliesToIds, QStringList({"p-1"}));
    EXPECT_EQ(await(repository.listDiscounts(u"NEW1"_s, u"all"_s, u"all"_s)).total, 1);
    await(repository.deleteDiscount(made.id));
    EXPECT_EQ(await(repository.listDiscounts(u"NEW1"_s, u"all"_s, u"all"_s)).total, 0);
    EXPECT_EQ(await(repository.discountApplications(u"disc-1"_s)).items.size(), 3);
}

TEST_F(MarketingDemoRoutesTest, GiftCardsMoveOncePerKey)
{
    const auto cards = await(repository.listGiftCards(u"all"_s));
    EXPECT_EQ(cards.total, 15);
    QSet<QString> statuses, currencies;
    for (const AdminGiftCard &card : cards.items) {
        statuses << card.status;
        currencies << card.currency;
    }
    EXPECT_EQ(statuses, QSet<QString>({"active", "disabled", "expired", "empty"}));
    EXPECT_TRUE(currencies.contains(u"EUR"_s));
    EXPECT_EQ(await(repository.listGiftCards(u"disabled"_s)).total, 1);

    const AdminGiftCard issued =
        await(repository.saveGiftCard({{"initial_value", 25.0},
                                       {"currency", "MVR"},
                                       {"customer_id", demo::customerId(1001).toStdString()}},
                                      std::nullopt, u"issue-1"_s));
    const AdminGiftCard again = await(repository.saveGiftCard(
        {{"initial_value", 25.0}, {"currency", "MVR"}}, std::nullopt, u"issue-1"_s));
    EXPECT_EQ(again.id, issued.id) << "a repeated issue answers the first card";
    EXPECT_EQ(issued.customerId, demo::customerId(1001));
    EXPECT_EQ(await(repository.listGiftCards(u"all"_s)).total, 16);

    await(repository.adjustGiftCardBalance(issued.id, -500, u"x"_s, u"adj-1"_s));
    const AdminGiftCard twice =
        await(repository.adjustGiftCardBalance(issued.id, -500, u"x"_s, u"adj-1"_s));
    EXPECT_EQ(twice.balanceCents, 2000) << "the balance moved once";
    const auto movements = await(repository.giftCardTransactions(issued.id));
    ASSERT_EQ(movements.items.size(), 2);
    EXPECT_EQ(movements.items[0].amountCents, -500);
    EXPECT_EQ(movements.items[0].note, u"x"_s);

    const AdminGiftCard unowned =
        await(repository.saveGiftCard({{"customer_id", nullptr}, {"status", "active"}}, issued.id));
    EXPECT_FALSE(unowned.customerId);
    EXPECT_FALSE(unowned.customerLabel);
    EXPECT_EQ(await(repository.setGiftCardEnabled(false, issued.id)).status, u"disabled"_s);
    EXPECT_FALSE(marketingMessageOf(failureOf(repository.deleteGiftCard(issued.id))).isEmpty())
        << "a card with a balance stays";
}

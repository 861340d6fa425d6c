// The discount and gift card tabs' holders over the demo backend on loopback: the search that
// waits 300 ms on the fake clock after the last key, only the newest list answer landing on
// both tabs, writes that reload and keep their failure, and an adjustment repeated after a
// failure under the same key moving the balance once.

#include "data/repositories/marketing_management_repository.h"
#include "features/marketing/state/discount_codes_management_provider.h"
#include "features/marketing/state/gift_cards_management_provider.h"
#include "features/marketing/state/marketing_admin_forms.h"
#include "support/demo_routes.h"
#include "support/failure_of.h"
#include "support/retail_client_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

class MarketingAdminStateTest : public RetailClientFixture {
protected:
    MarketingAdminStateTest() { registerDemoMarketingAdminRoutes(backend); }

    int discountReads() const { return backend.count("GET", u"/api/v1/discounts"_s); }

    std::shared_ptr<MarketingManagementRepository> repository =
        std::make_shared<MarketingManagementRepository>(client, clock);
};

} // namespace

TEST_F(MarketingAdminStateTest, SearchAsksOnce300msAfterTheLastKey)
{
    DiscountCodesManagementNotifier discounts(repository, clock);
    await(discounts.refresh());
    ASSERT_EQ(discounts.state().total, 20);
    backend.clearRequests();

    for (const QString &typed : {u"s"_s, u"su"_s, u"sum"_s}) {
        discounts.setSearchQuery(typed);
        EXPECT_TRUE(discounts.state().items.isEmpty()) << "emptied from the first letter";
        EXPECT_TRUE(discounts.state().loading);
        clock.advance(200ms);
    }
    clock.advance(99ms);
    drainEvents();
    EXPECT_EQ(discountReads(), 0);
    clock.advance(1ms);
    ASSERT_TRUE(waitUntil([&] { return !discounts.state().loading; }));
    ASSERT_EQ(discountReads(), 1);
    EXPECT_EQ(backend.lastRequest().queryValue(u"search"_s), u"sum"_s);
    ASSERT_EQ(discounts.state().items.size(), 1);
    EXPECT_EQ(discounts.state().items[0].code, u"SUMMER10"_s);

    const DiscountCodesManagementState before = discounts.state();
    discounts.setSearchQuery(u"sum"_s);
    EXPECT_EQ(discounts.state(), before) << "the same text changes nothing";
    clock.advance(1s);
    drainEvents();
    EXPECT_EQ(discountReads(), 1);

    // A filter chosen while a search waits loads at once with the text; the timer is gone.
    discounts.setSearchQuery(u"zz"_s);
    await(discounts.setStatus(u"expired"_s));
    EXPECT_EQ(backend.lastRequest().rawQuery,
              "page=1&per_page=100&sort=priority&direction=desc&status=expired&search=zz");
    clock.advance(1s);
    drainEvents();
    EXPECT_EQ(discountReads(), 2);
}

TEST_F(MarketingAdminStateTest, OnlyTheNewestListAnswerLands)
{
    // The expired filter answers slowly; the newer request, answered first, wins either way.
    backend.onFilter(
        "GET", u"/api/v1/gift-cards"_s,
        [](const RecordedRequest &request, const RouteParams &, const FakeBackend::Next &next) {
            FakeResponse answer = next();
            return request.queryValue(u"status"_s) == u"disabled"_s ? answer.withDelay(500ms)
                                                                    : answer;
        });
    GiftCardsManagementNotifier cards(repository);
    auto slow = cards.setStatus(u"disabled"_s);
    await(cards.setStatus(u"all"_s));
    ASSERT_EQ(cards.state().total, 15);
    clock.advance(500ms);
    await(std::move(slow));
    EXPECT_EQ(cards.state().total, 15) << "the older, slower answer is dropped";
    EXPECT_EQ(cards.state().items.size(), 15);

    backend.onFilter(
        "GET", u"/api/v1/discounts"_s,
        [](const RecordedRequest &request, const RouteParams &, const FakeBackend::Next &next) {
            if (request.queryValue(u"type"_s) == u"percentage"_s)
                return next().withDelay(500ms);
            return FakeResponse::json(503, {{"message", "Down"}});
        });
    DiscountCodesManagementNotifier discounts(repository, clock);
    auto older = discounts.setType(u"percentage"_s);
    await(discounts.setType(u"fixed_amount"_s));
    EXPECT_EQ(discounts.state().error, u"Down"_s);
    clock.advance(500ms);
    await(std::move(older));
    EXPECT_EQ(discounts.state().error, u"Down"_s) << "even when the newer one failed";
    EXPECT_TRUE(discounts.state().items.isEmpty());
}

TEST_F(MarketingAdminStateTest, WritesReloadAndKeepTheirFailure)
{
    DiscountCodesManagementNotifier discounts(repository, clock);
    await(discounts.refresh());
    const int reads = discountReads();

    DiscountEditorForm taken;
    taken.code = u"summer10"_s;
    taken.value = u"5"_s;
    const std::exception_ptr failure = failureOf(discounts.save(taken.payload(), std::nullopt));
    EXPECT_TRUE(failure) << "the failure reaches the editor";
    EXPECT_EQ(discounts.state().error, u"Code taken"_s);
    EXPECT_FALSE(discounts.state().saving);
    EXPECT_EQ(discountReads(), reads) << "a failed write does not reload";

    DiscountEditorForm fresh;
    fresh.code = u" fresh1 "_s;
    fresh.value = u"5"_s;
    await(discounts.save(fresh.payload(), std::nullopt));
    EXPECT_FALSE(discounts.state().error);
    EXPECT_EQ(discounts.state().total, 21);
    const AdminDiscountCode made = discounts.state().items.last();
    EXPECT_EQ(made.code, u"FRESH1"_s);
    await(discounts.remove(made.id));
    EXPECT_EQ(discounts.state().total, 20);

    discounts.forget();
    EXPECT_EQ(discounts.state(), DiscountCodesManagementState{});
}

TEST_F(MarketingAdminStateTest, AnAdjustmentAppliedAgainAfterAFailureMovesTheBalanceOnce)
{
    // The first try reaches the server, which books it, but the answer is lost to a 503.
    int tries = 0;
    backend.onFilter(
        "POST", u"/api/v1/gift-cards/:id/adjust-balance"_s,
        [&tries](const RecordedRequest &, const RouteParams &, const FakeBackend::Next &next) {
            FakeResponse answer = next();
            return ++tries == 1 ? FakeResponse::json(503, Json::object()) : answer;
        });
    GiftCardsManagementNotifier cards(repository);
    await(cards.refresh());
    const AdminGiftCard card = cards.state().items.last(); // gc-1, MVR 25.00
    ASSERT_EQ(card.balanceCents, 2500);

    GiftCardAdjustmentForm adjuster;
    adjuster.credit = false;
    EXPECT_TRUE(failureOf(
        cards.adjust(card.id, adjuster.signedCents(u"5"_s), u"x"_s, adjuster.idempotencyKey())));
    EXPECT_EQ(cards.state().error, u"Failed to adjust gift card balance"_s);
    await(cards.adjust(card.id, adjuster.signedCents(u"5"_s), u"x"_s, adjuster.idempotencyKey()));
    EXPECT_FALSE(cards.state().error);
    EXPECT_EQ(cards.state().items.last().balanceCents, 2000);
    const auto movements = await(cards.transactions(card.id));
    EXPECT_EQ(movements.items.size(), 2) << "one debit booked";

    // A disabled card's "Enable" goes to its enable path and shows in the reload.
    await(cards.setEnabled(false, card.id));
    EXPECT_EQ(cards.state().items.last().status, u"disabled"_s);
    await(cards.setEnabled(true, card.id));
    EXPECT_EQ(backend.count("POST", u"/api/v1/gift-cards/gc-1/enable"_s), 1);
    EXPECT_EQ(cards.state().items.last().status, u"active"_s);
}

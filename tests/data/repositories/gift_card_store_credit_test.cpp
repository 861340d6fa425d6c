// Gift card and store credit lookups: what each answer reads as, and every failure coming
// back as an unusable result with a message to show.

#include "data/models/record_format_exception.h"
#include "data/repositories/gift_card_repository.h"
#include "data/repositories/store_credit_repository.h"

#include "support/retail_client_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kGiftCardRoute = QStringLiteral("/api/v1/pos/validate-gift-card");
const QString kStoreCreditRoute = QStringLiteral("/api/v1/pos/store-credit");

class LookupRepositoryTest : public RetailClientFixture {
protected:
    GiftCardRepository giftCards{posApi};
    StoreCreditRepository storeCredit{posApi};
};

} // namespace

TEST_F(LookupRepositoryTest, GiftCardSendsTheCodeTrimmedAndReadsTheAnswer)
{
    backend.onJson("POST", kGiftCardRoute,
                   Json{{"data", {{"valid", true}, {"code", "AB-12CD"}, {"balance", "25.50"}}}});

    const GiftCardValidation card = await(giftCards.validateGiftCard(" AB-12CD "));

    EXPECT_EQ(backend.lastRequest().body, R"({"code":"AB-12CD"})");
    EXPECT_TRUE(card.valid);
    EXPECT_EQ(card.code, "AB-12CD");
    EXPECT_EQ(card.balance.cents(), 2550);
    EXPECT_EQ(card.currency, "MVR");
    EXPECT_FALSE(card.message.has_value());
}

TEST_F(LookupRepositoryTest, GiftCardAnswers)
{
    struct Case {
        const char *what;
        FakeResponse answer;
        bool valid;
        std::optional<QString> message;
    };
    const Case cases[] = {
        {"refused, message on top",
         FakeResponse::json(200, Json{{"data", {{"valid", false}}}, {"message", "Expired"}}), false,
         "Expired"},
        {"refused, message only inside data",
         FakeResponse::json(200, Json{{"data", {{"valid", false}, {"message", "Expired"}}}}), false,
         std::nullopt},
        {"no data, no message", FakeResponse::json(200, Json{{"ok", true}}), false,
         "Invalid response"},
        {"wrongly typed member", FakeResponse::json(200, Json{{"data", {{"valid", "yes"}}}}), false,
         "GiftCardValidation.valid: expected a boolean"},
        {"server message with its prefix",
         FakeResponse::json(400, Json{{"message", "Exception: Card blocked"}}), false,
         "Card blocked"},
        {"empty body", FakeResponse::empty(200), false,
         "Empty answer from /api/v1/pos/validate-gift-card"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        backend.on("POST", kGiftCardRoute, c.answer);
        const GiftCardValidation card = await(giftCards.validateGiftCard("G1"));
        EXPECT_EQ(card.valid, c.valid);
        EXPECT_EQ(card.message, c.message);
        EXPECT_EQ(card.currency, "MVR");
    }
}

// Both balances become cents once, from a number or the number a text spells; anything else
// is 0. A store credit balance no sum can hold is refused, as a gift card's is.
TEST_F(LookupRepositoryTest, BalancesReadFromNumbersAndTexts)
{
    const std::pair<Json, qint64> cases[] = {
        {Json("25.50"), 2550}, {Json(25), 2500},    {Json(nullptr), 0}, {Json(true), 0},
        {Json("abc"), 0},      {Json(12.75), 1275}, {Json(1.125), 113},
    };
    for (const auto &[value, expected] : cases) {
        SCOPED_TRACE(value.dump());
        const GiftCardValidation card =
            GiftCardValidation::fromJson(Json{{"data", {{"valid", true}, {"balance", value}}}});
        EXPECT_EQ(card.balance.cents(), expected);
        const StoreCreditValidation credit = StoreCreditValidation::fromJson(
            Json{{"data", {{"available", true}, {"balance", value}}}}, "c1");
        EXPECT_EQ(credit.balance.cents(), expected);
    }
    EXPECT_THROW(StoreCreditValidation::fromJson(
                     Json{{"data", {{"available", true}, {"balance", 1e17}}}}, "c1"),
                 RecordFormatException);
}

TEST_F(LookupRepositoryTest, StoreCreditIsAvailableOnlyWithABalance)
{
    struct Case {
        Json data;
        bool available;
        qint64 balanceCents;
        std::optional<QString> message;
    };
    const Case cases[] = {
        {Json{{"available", true}, {"balance", 0}}, false, 0, std::nullopt},
        {Json{{"available", false}, {"balance", 12.5}}, false, 1250, "No store credit available"},
        {Json{{"available", true}, {"balance", "30"}, {"currency", "USD"}}, true, 3000,
         std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.data.dump());
        backend.onJson("POST", kStoreCreditRoute, Json{{"data", c.data}});
        const StoreCreditValidation credit = await(storeCredit.validateStoreCredit("c 7"));
        EXPECT_EQ(backend.lastRequest().body, R"({"customer_id":"c 7"})");
        EXPECT_EQ(credit.customerId, "c 7");
        EXPECT_EQ(credit.available, c.available);
        EXPECT_EQ(credit.balance.cents(), c.balanceCents);
        EXPECT_EQ(credit.message, c.message);
    }

    backend.onJson("POST", kStoreCreditRoute, Json{{"message", "Server on fire"}}, 500);
    const StoreCreditValidation failed = await(storeCredit.validateStoreCredit("c1"));
    EXPECT_FALSE(failed.available);
    EXPECT_EQ(failed.customerId, "c1");
    EXPECT_EQ(failed.message, "Server on fire");
}

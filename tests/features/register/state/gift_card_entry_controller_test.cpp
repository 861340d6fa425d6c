// The gift card and store credit dialogs without widgets, over loopback: the proposal, the
// quick amounts and help line, the limits in cents, what each answer means for payment
// (applied, removed, cancelled), and lookups that land after the close.

#include "features/register/state/gift_card_entry_controller.h"

#include "support/retail_client_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kGiftCardEntryRoute = QStringLiteral("/api/v1/pos/validate-gift-card");
const QString kStoreCreditEntryRoute = QStringLiteral("/api/v1/pos/store-credit");

Json giftCardAnswer(const char *code, Json balance)
{
    return Json{
        {"data", {{"valid", true}, {"code", code}, {"balance", balance}, {"currency", "USD"}}}};
}

class TenderEntryControllerTest : public RetailClientFixture {
protected:
    std::unique_ptr<GiftCardEntryController> giftCard(double toCover,
                                                      std::optional<AppliedGiftCard> applied = {})
    {
        auto c = std::make_unique<GiftCardEntryController>(
            std::make_shared<GiftCardRepository>(posApi), QStringLiteral("MVR"), applied, toCover);
        c->setOnFinished([this] { ++finished; });
        return c;
    }
    std::unique_ptr<StoreCreditEntryController>
    storeCredit(double toCover, std::optional<AppliedStoreCredit> applied = {})
    {
        auto c = std::make_unique<StoreCreditEntryController>(
            std::make_shared<StoreCreditRepository>(posApi), QStringLiteral("MVR"),
            CustomerModel({.id = "c-9", .email = "mia@example.test", .firstName = "Mia"}), applied,
            toCover);
        c->setOnFinished([this] { ++finished; });
        return c;
    }

    int finished = 0;
};

} // namespace

TEST(TenderEntryFilters, CodeAndAmountKeepWhatTheyAllow)
{
    EXPECT_EQ(giftCardCodeKeptPart("ab-12 cd!"), "ab-12cd");
    EXPECT_EQ(giftCardCodeKeptPart("Ä1_2"), "12");
    EXPECT_EQ(tenderAmountKeptPart(".5"), ".5");
    EXPECT_EQ(tenderAmountKeptPart("12.345"), "12.34");
    EXPECT_EQ(tenderAmountKeptPart("1.2.3"), "1.2");
    EXPECT_EQ(tenderAmountKeptPart("x12"), "");
}

TEST_F(TenderEntryControllerTest, ABalanceAboveTheOrderProposesTheOrderAndOffersBoth)
{
    backend.onJson("POST", kGiftCardEntryRoute, giftCardAnswer("AB-12CD", "50.00"));
    auto dialog = giftCard(20);
    dialog->setCodeText(QStringLiteral("AB-12CD"));
    await(dialog->validate());
    EXPECT_EQ(backend.lastRequest().body, R"({"code":"AB-12CD"})");
    ASSERT_TRUE(dialog->codeLocked());
    ASSERT_TRUE(dialog->showsAmountSection());
    const TenderAmountEntry &amount = dialog->amount();
    EXPECT_EQ(amount.amountText(), "20.00");
    EXPECT_EQ(amount.fullAmountLabel(true, Money::fromCents(5000)), "Full Amount");
    EXPECT_TRUE(amount.offersOrderTotal(Money::fromCents(5000)));
    // The balance in the card's currency, every amount of the dialog in its own.
    EXPECT_EQ(dialog->balanceLine(), "Available Balance: USD 50.00");
    EXPECT_EQ(dialog->helperText(), "Gift card covers full order");

    dialog->amount().setAmountText(QStringLiteral("25"));
    EXPECT_FALSE(dialog->apply());
    EXPECT_EQ(dialog->error(), "Amount exceeds order total (MVR 20.00)");
    dialog->amount().setAmountText(QStringLiteral("12.5"));
    EXPECT_EQ(dialog->helperText(), "Remaining to pay: MVR 7.50");
    // Typing alone leaves the error until the next Apply.
    EXPECT_EQ(dialog->error(), "Amount exceeds order total (MVR 20.00)");
    dialog->useOrderTotal();
    EXPECT_TRUE(dialog->apply());
    EXPECT_EQ(finished, 1);
    const GiftCardDialogResult result = dialog->result();
    EXPECT_EQ(result.answer, TenderDialogAnswer::applied);
    EXPECT_EQ(result.record, (AppliedGiftCard{.code = "AB-12CD",
                                              .balance = Money::fromReal(50, "USD"),
                                              .amount = Money::fromReal(20, "USD"),
                                              .currency = "USD"}));
}

TEST_F(TenderEntryControllerTest, AmountLimitsInCents)
{
    struct Case {
        const char *name;
        double balance;
        double toCover;
        const char *amount;
        const char *error; // nullptr: applied
    };
    const Case cases[] = {
        {"empty", 30, 20, "", "Please enter a valid amount"},
        {"zero", 30, 20, "0.00", "Please enter a valid amount"},
        {"above the balance", 10.1, 20, "10.11", "Amount exceeds gift card balance (MVR 10.10)"},
        {"exactly the balance", 10.1, 20, "10.10", nullptr},
        // 0.7 + 0.1 is a hair below 0.80 as a double.
        {"exactly balance and order, summed in floating point", 0.7 + 0.1, 0.7 + 0.1, "0.80",
         nullptr},
        {"above the order", 50, 19.99, "20", "Amount exceeds order total (MVR 19.99)"},
        // Typed to the cent: a third decimal is refused as such, never rounded up to a cent.
        {"a third decimal", 30, 20, "10.005", "Use at most 2 decimals."},
        {"not a number", 30, 20, "1e1", "Please enter a valid amount"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto dialog = giftCard(c.toCover,
                               AppliedGiftCard{.code = "G", .balance = Money::fromReal(c.balance)});
        dialog->amount().setAmountText(QString::fromUtf8(c.amount));
        const bool applied = dialog->apply();
        EXPECT_EQ(applied, c.error == nullptr);
        if (c.error) {
            EXPECT_EQ(dialog->error(), QString::fromUtf8(c.error));
        }
    }
    EXPECT_EQ(backend.count("POST", kGiftCardEntryRoute), 0);
}

TEST_F(TenderEntryControllerTest, ASmallBalanceAndRefusals)
{
    backend.onSequence("POST", kGiftCardEntryRoute,
                       {FakeResponse::json(200, giftCardAnswer("G-1", 8)),
                        FakeResponse::json(200, Json{{"data", {{"valid", false}}}})});
    auto dialog = giftCard(20);
    await(dialog->validate());
    EXPECT_EQ(dialog->error(), "Please enter a gift card code");
    dialog->setCodeText(QStringLiteral("G-1"));
    await(dialog->validate());
    EXPECT_EQ(dialog->amount().amountText(), "8.00");
    EXPECT_EQ(dialog->amount().fullAmountLabel(dialog->valid(), dialog->balance()), "Use Balance");
    EXPECT_FALSE(dialog->amount().offersOrderTotal(dialog->balance()));
    EXPECT_EQ(dialog->helperText(), "Remaining to pay: MVR 12.00");

    dialog->changeCode();
    EXPECT_FALSE(dialog->codeLocked());
    EXPECT_FALSE(dialog->showsAmountSection());
    await(dialog->validate());
    EXPECT_EQ(dialog->error(), "Invalid gift card");
    EXPECT_FALSE(dialog->codeLocked());
}

TEST_F(TenderEntryControllerTest, AUsableCardWithABalanceOutOfRangeIsRefused)
{
    for (const Json &balance : {Json(-50), Json("-50.00"), Json(1e17)}) {
        SCOPED_TRACE(balance.dump());
        backend.on("POST", kGiftCardEntryRoute,
                   FakeResponse::json(200, giftCardAnswer("G-1", balance)));
        auto dialog = giftCard(20);
        dialog->setCodeText(QStringLiteral("G-1"));
        await(dialog->validate());
        EXPECT_FALSE(dialog->valid());
        ASSERT_TRUE(dialog->error());
        EXPECT_TRUE(dialog->error()->contains(u"a balance from 0 to 1000000000.00 expected"))
            << dialog->error()->toStdString();
        EXPECT_FALSE(dialog->showsAmountSection());
        EXPECT_FALSE(dialog->apply());
        EXPECT_EQ(finished, 0);
    }
}

TEST_F(TenderEntryControllerTest, ReopenedWithACardRemovesWithoutAsking)
{
    auto dialog = giftCard(20, AppliedGiftCard{.code = "AB-12CD",
                                               .balance = Money::fromReal(50),
                                               .amount = Money::fromReal(15)});
    EXPECT_TRUE(dialog->codeLocked());
    EXPECT_EQ(dialog->codeText(), "AB-12CD");
    EXPECT_EQ(dialog->amount().amountText(), "15.00");
    EXPECT_TRUE(dialog->canRemove());
    dialog->remove();
    EXPECT_EQ(dialog->result().answer, TenderDialogAnswer::removed);
    EXPECT_FALSE(dialog->result().record);
    EXPECT_EQ(backend.count("POST", kGiftCardEntryRoute), 0);

    // Closed any other way: cancelled, never removed.
    auto fresh = giftCard(20);
    fresh->remove();
    fresh->close();
    EXPECT_EQ(fresh->result().answer, TenderDialogAnswer::cancelled);
}

TEST_F(TenderEntryControllerTest, StoreCreditLookupOutcomes)
{
    struct Case {
        const char *name;
        FakeResponse answer;
        bool available;
        const char *message;
    };
    const Case cases[] = {
        {"available",
         FakeResponse::json(200, Json{{"data", {{"available", true}, {"balance", 75.5}}}}), true,
         nullptr},
        {"available with nothing",
         FakeResponse::json(200, Json{{"data", {{"available", true}, {"balance", 0}}}}), false,
         "Customer has no store credit balance"},
        {"refused with a balance",
         FakeResponse::json(200, Json{{"data", {{"available", false}, {"balance", 5}}}}), false,
         "No store credit available"},
        {"failed", FakeResponse::json(500, Json{{"message", "down"}}), false,
         "Customer has no store credit balance"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        backend.on("POST", kStoreCreditEntryRoute, c.answer);
        auto dialog = storeCredit(20);
        await(dialog->lookup());
        EXPECT_EQ(backend.lastRequest().body, R"({"customer_id":"c-9"})");
        EXPECT_FALSE(dialog->loading());
        EXPECT_EQ(dialog->showsAmountSection(), c.available);
        EXPECT_EQ(dialog->message(),
                  c.message ? std::optional<QString>(QString::fromUtf8(c.message)) : std::nullopt);
        EXPECT_EQ(dialog->showsEmptyState(), !c.available);
        EXPECT_FALSE(dialog->apply() && !c.available);
    }
}

TEST_F(TenderEntryControllerTest, StoreCreditAppliesUpToTheBalance)
{
    backend.onJson("POST", kStoreCreditEntryRoute,
                   Json{{"data", {{"available", true}, {"balance", "12.00"}}}});
    auto dialog = storeCredit(20);
    await(dialog->lookup());
    EXPECT_EQ(dialog->amount().amountText(), "12.00");
    EXPECT_EQ(dialog->balanceLine(), "Balance: MVR 12.00");
    dialog->amount().setAmountText(QStringLiteral("12.01"));
    EXPECT_FALSE(dialog->apply());
    EXPECT_EQ(dialog->message(), "Amount exceeds store credit balance (MVR 12.00)");
    EXPECT_TRUE(dialog->showsErrorBox());
    dialog->useFullAmount();
    EXPECT_TRUE(dialog->apply());
    EXPECT_EQ(dialog->result().record, (AppliedStoreCredit{.customerId = "c-9",
                                                           .customerLabel = "Mia",
                                                           .balance = Money::fromReal(12),
                                                           .amount = Money::fromReal(12)}));
}

TEST_F(TenderEntryControllerTest, LookupsAfterTheCloseChangeNothing)
{
    backend.on(
        "POST", kGiftCardEntryRoute,
        FakeResponse::json(200, giftCardAnswer("G-1", 30)).withDelay(std::chrono::seconds(1)));
    backend.on("POST", kStoreCreditEntryRoute,
               FakeResponse::json(200, Json{{"data", {{"available", true}, {"balance", 30}}}})
                   .withDelay(std::chrono::seconds(1)));
    auto card = giftCard(20);
    card->setCodeText(QStringLiteral("G-1"));
    auto cardRun = card->validate();
    auto credit = storeCredit(20);
    auto creditRun = credit->lookup();
    card->close();
    credit->close();
    ASSERT_TRUE(waitUntil([&] { return backend.pendingResponses() == 2; }));
    clock.advance(std::chrono::seconds(1));
    await(std::move(cardRun));
    await(std::move(creditRun));
    EXPECT_FALSE(card->codeLocked());
    EXPECT_TRUE(card->validating());
    EXPECT_FALSE(credit->creditAvailable());
    EXPECT_EQ(card->result().answer, TenderDialogAnswer::cancelled);
    EXPECT_EQ(finished, 0);
}

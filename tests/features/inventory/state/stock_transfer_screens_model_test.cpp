// What the transfer screens decide without widgets: the list's filter by direction, the row
// texts, the new transfer's checks and body, the detail's actions by status, the receive
// sheet's quantities, and which step keeps its request id.

#include "data/api/uncertain_outcome.h"
#include "features/inventory/state/stock_transfer_screens_model.h"
#include "foundation/errors/exceptions.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

StockTransfer screensTransfer(Json status, Json items = Json::array(), Json extra = Json::object())
{
    Json json{{"id", "T1"}, {"status", std::move(status)}, {"items", std::move(items)}};
    for (const auto &[key, value] : extra.items())
        json[key] = value;
    return StockTransfer::fromJson(json);
}

Json screensLine(const char *id, Json requested, Json received)
{
    Json line{{"variant_id", "V1"},
              {"quantity_requested", std::move(requested)},
              {"quantity_received", std::move(received)}};
    if (id)
        line["id"] = id;
    return line;
}

TEST(StockTransferScreensModelTest, TheListFilterFollowsTheDirectionAndTheKeyItsInputs)
{
    const auto outbound = transfersFilterFor(TransferStatus::inTransit, u"L1"_s, false, 3);
    EXPECT_EQ(outbound.originLocationId, u"L1"_s);
    EXPECT_FALSE(outbound.destinationLocationId.has_value());
    EXPECT_EQ(outbound.page, 3);
    const auto inbound = transfersFilterFor(std::nullopt, u"L1"_s, true, 1);
    EXPECT_FALSE(inbound.originLocationId.has_value());
    EXPECT_EQ(inbound.destinationLocationId, u"L1"_s);
    EXPECT_FALSE(inbound.status.has_value());
    // All locations: the same list whichever way.
    EXPECT_EQ(transfersFilterFor(std::nullopt, std::nullopt, true, 1),
              transfersFilterFor(std::nullopt, std::nullopt, false, 1));

    EXPECT_EQ(transfersFilterKey(TransferStatus::draft, std::nullopt, false),
              u"draft:null:false"_s);
    EXPECT_NE(transfersFilterKey(std::nullopt, u"L1"_s, true),
              transfersFilterKey(std::nullopt, u"L1"_s, false));
    QStringList labels;
    for (const auto &tab : transferListTabs())
        labels << transferListTabLabel(tab);
    EXPECT_EQ(labels.join(u'|'), u"All|Draft|Pending|In transit|Received|Cancelled"_s);
}

TEST(StockTransferScreensModelTest, RowAndLineTexts)
{
    const Json ends{{"origin_location", {{"id", "L1"}, {"name", "Main floor"}}},
                    {"destination_location", {{"id", "L2"}, {"name", "Back store"}}},
                    {"total_items", 3},
                    {"transfer_number", "T-9"}};
    const StockTransfer full = screensTransfer("draft", Json::array(), ends);
    EXPECT_EQ(transferTitle(full), u"T-9"_s);
    EXPECT_EQ(transferRowSubtitle(full), u"Main floor → Back store · 3 items"_s);
    const StockTransfer bare = screensTransfer(
        "draft", Json::array(), Json{{"origin_location", {{"id", "L1"}, {"name", "Main floor"}}}});
    EXPECT_EQ(transferTitle(bare), u"T1"_s);
    EXPECT_EQ(transferRowSubtitle(bare), u"Main floor → ?"_s);

    EXPECT_EQ(transferLineQuantityText(StockTransferItem::fromJson(screensLine("I1", 10, 4))),
              u"4/10"_s);
    EXPECT_EQ(
        transferLineQuantityText(StockTransferItem::fromJson(screensLine("I1", 2.5, nullptr))),
        u"2.5"_s);
    EXPECT_EQ(transferLineSubtitle(u"Large"_s, u"MUG-L"_s), u"Large · SKU MUG-L"_s);
    EXPECT_EQ(transferLineSubtitle(QString(), std::nullopt), QString());
    EXPECT_EQ(transferStatusLabel(std::nullopt, u"—"_s), u"—"_s);
}

TEST(StockTransferScreensModelTest, TheActionsByStatus)
{
    const auto names = [](const StockTransfer &transfer) {
        QStringList out;
        for (TransferDetailAction action : transferDetailActions(transfer))
            out << transferActionFacts(action).label;
        return out.join(u'|');
    };
    const struct {
        Json status;
        Json items;
        const char *actions;
    } cases[] = {
        {"draft", Json::array(), "Submit|Cancel|Delete draft"},
        {"pending", Json::array(), "Ship|Cancel"},
        {"in_transit", Json::array({screensLine("I1", 10, nullptr)}), "Receive|Cancel"},
        {"in_transit", Json::array({screensLine("I1", 10, 0)}), "Receive|Cancel"},
        {"in_transit", Json::array({screensLine("I1", 10, 4)}), "Receive"},
        {"received", Json::array(), ""},
        {"cancelled", Json::array(), ""},
        {nullptr, Json::array(), ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status.dump() + c.items.dump());
        EXPECT_EQ(names(screensTransfer(c.status, c.items)), QLatin1String(c.actions));
    }
}

TEST(StockTransferScreensModelTest, TheReceiptTakesZeroUpToTheOutstandingAmount)
{
    const QList<StockTransferItem> items{StockTransferItem::fromJson(screensLine("I1", 10, 4)),
                                         StockTransferItem::fromJson(screensLine("I2", 10, 9.9))};
    const struct {
        QStringList typed;
        bool accepted;
    } cases[] = {{{u"6"_s, u"0.1"_s}, true},   {{u"0"_s, u"0"_s}, true},
                 {{u" 2.5 "_s, u"0"_s}, true}, {{u"7"_s, u"0"_s}, false},
                 {{u"6"_s, u"0.2"_s}, false},  {{u"-1"_s, u"0"_s}, false},
                 {{u""_s, u"0"_s}, false},     {{u"six"_s, u"0"_s}, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.join(u',').toStdString());
        EXPECT_EQ(transferReceiptQuantities(items, c.typed).has_value(), c.accepted);
    }
    const auto sent = transferReceiptQuantities(items, {u"6"_s, u"0.1"_s});
    ASSERT_TRUE(sent.has_value());
    EXPECT_EQ(*sent, (TransferReceivedQuantities{{u"I1"_s, 6}, {u"I2"_s, 0.1}}));

    // A line without an id refuses every attempt; no lines answer an empty receipt.
    const QList<StockTransferItem> unnamed{StockTransferItem::fromJson(screensLine(nullptr, 3, 0))};
    EXPECT_FALSE(transferReceiptQuantities(unnamed, {u"0"_s}).has_value());
    EXPECT_EQ(transferReceiptQuantities({}, {}), TransferReceivedQuantities());
}

TEST(StockTransferScreensModelTest, TheNewTransfersChecksAndBody)
{
    for (const char *typed : {"0", "-1", "abc", "", "1e3"})
        EXPECT_FALSE(positiveTransferQuantity(QLatin1String(typed)).has_value()) << typed;
    ASSERT_TRUE(positiveTransferQuantity(u"2.5"_s).has_value());
    EXPECT_EQ(positiveTransferQuantity(u"2.5"_s)->text(), u"2.5"_s);

    PickedVariant picked;
    picked.variantId = u"V1"_s;
    picked.productTitle = u"Tea"_s;
    const QList<DraftTransferLine> lines{
        DraftTransferLine::of(picked, *positiveTransferQuantity(u"2.5"_s), std::nullopt)};
    EXPECT_TRUE(hasDraftLineFor(lines, u"V1"_s));
    EXPECT_FALSE(hasDraftLineFor(lines, u"V2"_s));

    const auto refusal = [](const auto &built) {
        return std::holds_alternative<QString>(built) ? std::get<QString>(built) : QString();
    };
    EXPECT_EQ(refusal(buildCreateTransferRequest(u"L1"_s, u"L1"_s, {}, lines)),
              u"Select different origin and destination locations"_s);
    EXPECT_EQ(refusal(buildCreateTransferRequest(std::nullopt, u"L2"_s, {}, lines)),
              u"Select different origin and destination locations"_s);
    EXPECT_EQ(refusal(buildCreateTransferRequest(u"L1"_s, u"L2"_s, {}, {})),
              u"Add at least one line"_s);
    const auto built = buildCreateTransferRequest(u"L1"_s, u"L2"_s, u"   "_s, lines);
    ASSERT_TRUE(std::holds_alternative<CreateStockTransferRequest>(built));
    EXPECT_EQ(std::get<CreateStockTransferRequest>(built).toJson().dump(),
              R"({"origin_location_id":"L1","destination_location_id":"L2","notes":null,)"
              R"("submit":false,"items":[{"variant_id":"V1","quantity":2.5,"batch_id":null}]})");
    const auto noted = buildCreateTransferRequest(u"L1"_s, u"L2"_s, u" Shelf "_s, lines);
    EXPECT_EQ(std::get<CreateStockTransferRequest>(noted).notes(), u"Shelf"_s);
}

TEST(StockTransferScreensModelTest, AnUnknownOutcomeKeepsTheStepsIdAndHoldsAReceiptAsSent)
{
    TransferStepKeys keys;
    const TransferAction ship = keys.actionFor(TransferDetailAction::ship, u"T1"_s);
    keys.settled(TransferDetailAction::ship,
                 std::make_exception_ptr(TimeoutException(u"Timed out"_s)));
    EXPECT_EQ(keys.actionFor(TransferDetailAction::ship, u"T1"_s).requestId, ship.requestId);
    keys.settled(TransferDetailAction::ship, nullptr);
    EXPECT_NE(keys.actionFor(TransferDetailAction::ship, u"T1"_s).requestId, ship.requestId);

    // The sheet's quantities came from the outstanding ones read before: after an unknown
    // outcome only that receipt may go again, under its id, whatever a later sheet says.
    const TransferReceivedQuantities two{{u"tl-2"_s, 2.0}};
    const auto receipt = keys.receipt().start(two);
    EXPECT_FALSE(receipt.requestId.isEmpty());
    keys.receipt().settled(receipt, std::make_exception_ptr(TimeoutException(u"Timed out"_s)));
    ASSERT_TRUE(keys.receipt().held());
    EXPECT_EQ(keys.receipt().held()->request, two);
    const auto again = keys.receipt().start({{u"tl-2"_s, 3.0}});
    EXPECT_EQ(again.requestId, receipt.requestId);
    EXPECT_EQ(again.request, two);
}

TEST(StockTransferScreensModelTest, AHeldReceiptEndsWithADefiniteAnswerOrASettledRead)
{
    const auto held = [](std::exception_ptr failure) {
        UncertainStockWrite<TransferReceivedQuantities> receipt;
        receipt.settled(receipt.start({{u"tl-2"_s, 2.0}}), std::move(failure));
        return receipt.held().has_value();
    };
    struct Case {
        const char *answer;
        std::exception_ptr failure;
        bool held;
    };
    const Case cases[] = {
        {"time-out", std::make_exception_ptr(TimeoutException(u"Timed out"_s)), true},
        {"504", std::make_exception_ptr(ServerException(u"Gateway"_s, std::nullopt, nullptr, 504)),
         true},
        {"429", std::make_exception_ptr(RateLimitException(u"Later"_s, std::nullopt, nullptr, 429)),
         true},
        {"422",
         std::make_exception_ptr(ValidationException(u"Too many"_s, std::nullopt, nullptr, 422)),
         false},
        {"success", nullptr, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(held(c.failure), c.held) << c.answer;

    // Only a read that settled with the transfer tells what the server holds since.
    UncertainStockWrite<TransferReceivedQuantities> receipt;
    receipt.settled(receipt.start({{u"tl-2"_s, 2.0}}),
                    std::make_exception_ptr(TimeoutException(u"Timed out"_s)));
    const StockTransfer transfer = screensTransfer("in_transit");
    const AsyncValue<StockTransfer> before = AsyncValue<StockTransfer>::data(transfer);
    const auto failed = std::make_exception_ptr(ServerException(u"Down"_s));
    EXPECT_FALSE(receipt.figuresRead(AsyncValue<StockTransfer>::loading()));
    EXPECT_FALSE(receipt.figuresRead(before.asLoadingWithPrevious()));
    EXPECT_FALSE(receipt.figuresRead(before.withError(failed)));
    EXPECT_TRUE(receipt.held());
    EXPECT_TRUE(receipt.figuresRead(before));
    EXPECT_FALSE(receipt.held());
}

} // namespace
} // namespace kelvra::test

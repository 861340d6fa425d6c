// The order corrections without widgets: which orders may be amended or exchanged, the
// quantity checks, the payloads sent for a preview, the rows read from a preview, the product
// picker's rows, and the preview-then-commit flow's handling of refusals and unknown outcomes.

#include "features/orders/state/delivery_address_form.h"
#include "features/orders/state/order_adjustment_form.h"
#include "features/orders/state/preview_commit_controller.h"

#include "data/api/request_failure.h"
#include "foundation/errors/exceptions.h"
#include "support/async_test.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

Json correctionFormsLine(const char *id, double quantity, Json extra = Json::object())
{
    Json line = {{"id", id}, {"title", id}, {"quantity", quantity}, {"price", 10}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        line[it.key()] = it.value();
    return line;
}

OrderModel correctionFormsOrder(Json members = Json::object())
{
    Json order = {
        {"id", "o-1"},
        {"order_number", 1042},
        {"customer_id", "c-1"},
        {"financial_status", "paid"},
        {"fulfillment_status", "fulfilled"},
        {"gateway", "cash"},
        {"currency", "MVR"},
        {"line_items", Json::array({correctionFormsLine("L1", 3), correctionFormsLine("L2", 1)})}};
    for (auto it = members.begin(); it != members.end(); ++it)
        order[it.key()] = it.value();
    return OrderModel::fromJson(order);
}

struct CorrectionGuardCase {
    const char *name;
    Json members;
    bool exchange;
    bool amend;
};

} // namespace

TEST(OrderCorrectionFormsTest, GuardsOfExchangeAndAmend)
{
    const Json open = {{"fulfillment_status", nullptr}};
    const std::vector<CorrectionGuardCase> cases{
        {"fulfilled, with a customer", Json::object(), true, false},
        {"shipped", {{"fulfillment_status", "shipped"}}, true, false},
        {"delivered", {{"fulfillment_status", "delivered"}}, true, false},
        {"no customer", {{"customer_id", nullptr}}, false, false},
        {"credit gateway", {{"gateway", "credit"}}, false, false},
        {"on credit", {{"financial_status", "on_credit"}}, false, false},
        {"refunded", {{"financial_status", "refunded"}}, false, false},
        {"partial", {{"fulfillment_status", "partial"}}, false, false},
        {"insurance claim", {{"insurance_claim", {{"id", "C1"}}}}, false, false},
        {"cancelled", {{"is_cancelled", true}}, false, false},
        {"unfulfilled", {{"fulfillment_status", "unfulfilled"}}, false, true},
        {"no status", open, false, true},
        {"closed",
         {{"fulfillment_status", nullptr}, {"closed_at", "2026-01-01T00:00:00Z"}},
         false,
         false},
        {"cancelled at",
         {{"fulfillment_status", nullptr}, {"cancelled_at", "2026-01-01T00:00:00Z"}},
         false,
         false},
        {"partially refunded",
         {{"fulfillment_status", nullptr}, {"financial_status", "partially_refunded"}},
         false,
         false},
        {"ready for pickup",
         {{"fulfillment_status", nullptr}, {"ready_for_pickup_at", "2026-01-01T00:00:00Z"}},
         false,
         false},
        {"picked up",
         {{"fulfillment_status", nullptr}, {"picked_up_at", "2026-01-01T00:00:00Z"}},
         false,
         false},
        {"claim, unfulfilled",
         {{"fulfillment_status", nullptr}, {"insurance_claim", {{"id", "C1"}}}},
         false,
         false},
        {"a weighed line",
         {{"fulfillment_status", nullptr},
          {"line_items", {correctionFormsLine("L1", 1.5, {{"sold_by_weight", true}})}}},
         false,
         false},
        {"a line by unit",
         {{"fulfillment_status", nullptr},
          {"line_items", {correctionFormsLine("L1", 1, {{"sold_by_unit", true}})}}},
         false,
         false},
        {"a batch line",
         {{"fulfillment_status", nullptr},
          {"line_items", {correctionFormsLine("L1", 1, {{"batch_id", "B1"}})}}},
         false,
         false},
        {"batch allocations",
         {{"fulfillment_status", nullptr},
          {"line_items",
           {correctionFormsLine(
               "L1", 1,
               {{"batch_allocations", {{{"id", "a"}, {"batch_id", "B"}, {"quantity", 1}}}}})}}},
         false,
         false},
    };
    for (const CorrectionGuardCase &c : cases) {
        const OrderModel order = correctionFormsOrder(c.members);
        EXPECT_EQ(canExchangeOrderItems(order), c.exchange) << c.name;
        EXPECT_EQ(canAmendOrderItems(order), c.amend) << c.name;
    }
}

TEST(OrderCorrectionFormsTest, QuantityAndReasonChecks)
{
    EXPECT_EQ(adjustmentQuantityError(u"0"_s, 0), std::nullopt);
    EXPECT_EQ(adjustmentQuantityError(u"1000"_s, 0), std::nullopt);
    EXPECT_EQ(adjustmentQuantityError(u"1001"_s, 0), u"0-1000"_s);
    EXPECT_EQ(adjustmentQuantityPlusOne(u" 2 "_s), "3");
    EXPECT_EQ(adjustmentQuantityPlusOne(u"x"_s), "1") << "unreadable counts as 0";
    EXPECT_EQ(adjustmentQuantityError(u"0"_s, 1), u"1-1000"_s);
    EXPECT_EQ(adjustmentQuantityError(u""_s, 1), u"1-1000"_s);
    EXPECT_EQ(adjustmentQuantityError(u"1.5"_s, 0), u"0-1000"_s);
    EXPECT_EQ(adjustmentReasonError(u"   "_s), u"Enter a reason."_s);
    EXPECT_EQ(adjustmentReasonError(u" x "_s), std::nullopt);
    // A line of 1200 starts above the limit: amend mode cannot review it as it is.
    const OrderModel big =
        correctionFormsOrder({{"line_items", {correctionFormsLine("L1", 1200)}}});
    EXPECT_EQ(adjustmentQuantityError(adjustmentStartQuantity(big.lineItems()[0], false), 0),
              u"0-1000"_s);
    EXPECT_EQ(adjustmentStartQuantity(big.lineItems()[0], true), u"0"_s);
}

TEST(OrderCorrectionFormsTest, AdjustmentPayloads)
{
    const OrderModel order = correctionFormsOrder();
    OrderAdjustmentDraft exchange{.isExchange = true,
                                  .reason = u"  Wrong size "_s,
                                  .restock = true,
                                  .quantities = {{u"L1"_s, u"0"_s}, {u"L2"_s, u"0"_s}}};
    EXPECT_EQ(
        json::dump(orderAdjustmentPayload(order, exchange)),
        R"({"mode":"exchange","reason":"Wrong size","restock":true,"items":[],"additions":[]})");
    exchange.quantities = {{u"L1"_s, u"2"_s}, {u"L2"_s, u"0"_s}};
    exchange.additions = {{u"v-9"_s, u"3"_s}};
    EXPECT_EQ(json::dump(orderAdjustmentPayload(order, exchange)),
              R"({"mode":"exchange","reason":"Wrong size","restock":true,)"
              R"("items":[{"line_item_id":"L1","quantity":2}],)"
              R"("additions":[{"variant_id":"v-9","quantity":3}]})");

    // Amend: only the lines that changed, 0 included; restock is never sent true.
    const OrderAdjustmentDraft amend{.isExchange = false,
                                     .reason = u"Asked"_s,
                                     .restock = true,
                                     .quantities = {{u"L1"_s, u"3"_s}, {u"L2"_s, u"0"_s}}};
    EXPECT_EQ(json::dump(orderAdjustmentPayload(order, amend)),
              R"({"mode":"amend","reason":"Asked","restock":false,)"
              R"("items":[{"line_item_id":"L2","quantity":0}],"additions":[]})");
}

TEST(OrderCorrectionFormsTest, PreviewRows)
{
    const Json preview = {{"preview_token", "t"},
                          {"before_total", 100},
                          {"after", {{"total_price", "120.5"}, {"total_discounts", 0}}},
                          {"return_value", 30},
                          {"amount_due", 20.5},
                          {"refund_due", "n/a"},
                          {"store_credit_remaining", 0},
                          {"credit_delta", -1.005},
                          {"loyalty_points_delta", -12}};
    const auto texts = [](const QList<CorrectionPreviewRow> &rows) {
        QStringList out;
        for (const CorrectionPreviewRow &row : rows)
            out << row.label + u'=' + row.amount;
        return out;
    };
    EXPECT_EQ(texts(orderAdjustmentPreviewRows(preview, true, u"MVR"_s)),
              QStringList({u"Original total=MVR 100.00"_s, u"Replacement total=MVR 120.50"_s,
                           u"Discounts=MVR 0.00"_s, u"Tax=MVR 0.00"_s, u"Return credit=MVR 30.00"_s,
                           u"Payment due=MVR 20.50"_s, u"Store credit remaining=MVR 0.00"_s}));
    EXPECT_EQ(texts(orderAdjustmentPreviewRows(preview, false, QString())),
              QStringList({u"Original total= 100.00"_s, u"New total= 120.50"_s,
                           u"Discounts= 0.00"_s, u"Tax= 0.00"_s, u"Payment due= 20.50"_s,
                           u"Refund due= 0.00"_s, u"Credit-account adjustment= -1.00"_s}));
    EXPECT_EQ(adjustmentLoyaltyLine(preview), u"Loyalty adjustment: -12 points"_s);
    EXPECT_EQ(adjustmentLoyaltyLine(Json::object()), std::nullopt);

    const auto refundShown = [](Json refund) {
        const Json address = {{"before", {{"total_price", 100}, {"total_tax", 0}}},
                              {"after", {{"total_price", 108}, {"total_tax", 8}}},
                              {"refund_due", refund}};
        return deliveryAddressPreviewRows(address, u"MVR"_s).size() == 7;
    };
    EXPECT_TRUE(refundShown(2.5));
    EXPECT_TRUE(refundShown("0.01"));
    EXPECT_FALSE(refundShown(0));
    EXPECT_FALSE(refundShown(nullptr));
    EXPECT_FALSE(refundShown("none"));
}

TEST(OrderCorrectionFormsTest, DeliveryAddressStartAndPayload)
{
    const OrderModel billed = correctionFormsOrder({{"phone", "+960 7771234"},
                                                    {"billing_address",
                                                     {{"first_name", "Aisha"},
                                                      {"address1", "Majeedhee Magu"},
                                                      {"city", "Male"},
                                                      {"phone", "+960 1111111"},
                                                      {"country", "Maldives"},
                                                      {"country_code", "MV"}}}});
    DeliveryAddressDraft draft = deliveryAddressStart(billed);
    EXPECT_EQ(draft.values.value(u"first_name"_s), u"Aisha"_s);
    EXPECT_EQ(draft.values.value(u"phone"_s), u"+960 7771234"_s) << "the order's own phone";
    EXPECT_EQ(draft.countryCode, u"MV"_s);
    EXPECT_EQ(draft.reason, QString());

    const DeliveryAddressDraft empty = deliveryAddressStart(correctionFormsOrder());
    EXPECT_EQ(empty.countryCode, std::nullopt);
    EXPECT_EQ(deliveryAddressCountryError(empty.countryCode), u"Select a country"_s);

    draft.values.insert(u"province_code"_s, u" ab "_s);
    draft.values.insert(u"company"_s, u"   "_s);
    draft.reason = u" Customer asked "_s;
    EXPECT_EQ(json::dump(deliveryAddressPayload(draft)),
              R"({"reason":"Customer asked","shipping_address":{"first_name":"Aisha",)"
              R"("last_name":null,"company":null,"address1":"Majeedhee Magu","address2":null,)"
              R"("city":"Male","province":null,"province_code":"AB","zip":null,)"
              R"("phone":"+960 7771234","country":"Maldives","country_code":"MV"}})");
}

TEST(OrderCorrectionFormsTest, PickerRowsFollowStockAndLocation)
{
    const auto variant = [](const char *id, Json extra) {
        Json v = {{"id", id}, {"title", id}, {"price", 5}, {"sku", ""}};
        for (auto it = extra.begin(); it != extra.end(); ++it)
            v[it.key()] = it.value();
        return v;
    };
    const QList<ProductModel> products{
        ProductModel::fromJson(
            {{"id", "p1"},
             {"title", "Tea"},
             {"variants",
              {variant("in", {{"location_inventory_quantity", 4}, {"sku", "T-1"}}),
               variant("out", {{"location_inventory_quantity", 0}}),
               variant("back",
                       {{"location_inventory_quantity", 0}, {"inventory_policy", "continue"}}),
               variant("kg", {{"location_inventory_quantity", 9}, {"sell_by_weight", true}})}}}),
        ProductModel::fromJson({{"id", "p2"},
                                {"title", "Rice"},
                                {"variants", {variant("unit", {{"sell_by_unit", true}})}}}),
    };
    const auto shown = [](const QList<AdjustmentPickerRow> &rows) {
        QStringList out;
        for (const AdjustmentPickerRow &row : rows)
            out << row.variant.id() + (row.selectable ? u"+"_s : u"-"_s) + u' ' + row.subtitle;
        return out;
    };
    EXPECT_EQ(
        shown(adjustmentPickerRows(products, true, u"A"_s)),
        QStringList({u"in+ in · SKU T-1 · 4 available"_s, u"back+ back · Backorder allowed"_s}));
    EXPECT_EQ(shown(adjustmentPickerRows(products, false, u"A"_s)),
              QStringList({u"in+ in · SKU T-1 · 4 available"_s, u"out- out · 0 available"_s,
                           u"back+ back · Backorder allowed"_s}));
    EXPECT_EQ(shown(adjustmentPickerRows(products, true, std::nullopt)),
              QStringList({u"in- in · SKU T-1 · Location unavailable"_s,
                           u"back+ back · Backorder allowed"_s}));

    const QList<ProductModel> weighedOnly{products[1]};
    EXPECT_TRUE(adjustmentPickerRows(weighedOnly, false, u"A"_s).isEmpty());
    EXPECT_EQ(adjustmentPickerEmptyText(weighedOnly, true),
              u"No products in stock at this location."_s);
    EXPECT_EQ(adjustmentPickerEmptyText(weighedOnly, false),
              u"No eligible product variants found."_s);
    EXPECT_EQ(adjustmentPickerEmptyText({}, true), u"No products match this search."_s);
    EXPECT_FALSE(adjustmentPickerHasNextPage(19));
    EXPECT_TRUE(adjustmentPickerHasNextPage(20));
}

namespace {

RequestFailure correctionFormsFailure(int status, std::exception_ptr cause = nullptr)
{
    HttpRequest request;
    request.method = "POST";
    HttpResponse response;
    response.statusCode = status;
    return RequestFailure(request, FailureKind::BadResponse, response, cause, u"refused"_s);
}

} // namespace

TEST(OrderCorrectionFormsTest, CommitRefusalsAndUnknownOutcomes)
{
    // Each commit answers the next failure in the list; none means success.
    QList<std::exception_ptr> failures;
    QList<std::tuple<Json, QString, QString>> commits;
    int previews = 0;
    PreviewCommitController controller(
        [&previews](Json payload) -> QCoro::Task<Json> {
            ++previews;
            co_return Json{{"preview_token", "t-" + std::to_string(previews)},
                           {"after", Json::object()},
                           {"echo", payload}};
        },
        [&](Json payload, QString token, QString key) -> QCoro::Task<Json> {
            commits.push_back({payload, token, key});
            if (!failures.isEmpty()) {
                const std::exception_ptr next = failures.takeFirst();
                if (next)
                    std::rethrow_exception(next);
            }
            co_return Json{{"ok", true}};
        },
        {"after"});
    const QString key = controller.idempotencyKey();
    EXPECT_EQ(key.size(), 36);

    failures = {
        std::make_exception_ptr(TimeoutException(u"Connection timed out."_s)),
        std::make_exception_ptr(correctionFormsFailure(
            422, std::make_exception_ptr(ValidationException(u"X"_s, u"VALIDATION_ERROR"_s)))),
        std::make_exception_ptr(correctionFormsFailure(409)), nullptr};
    await(controller.review(Json{{"a", 1}}));
    ASSERT_EQ(controller.stage(), PreviewCommitController::Stage::reviewed);

    // A time-out: locked, edits ignored, the same request again.
    EXPECT_EQ(await(controller.confirm()), std::nullopt);
    EXPECT_EQ(controller.stage(), PreviewCommitController::Stage::uncertain);
    controller.invalidate();
    await(controller.review(Json{{"b", 2}}));
    EXPECT_TRUE(controller.hasPreview());
    EXPECT_EQ(previews, 1);

    // A 422 under the request failure: back to editing with its message.
    EXPECT_EQ(await(controller.confirm()), std::nullopt);
    EXPECT_EQ(controller.stage(), PreviewCommitController::Stage::editing);
    EXPECT_EQ(controller.error(), u"AppException: X (code: VALIDATION_ERROR)"_s);
    ASSERT_EQ(commits.size(), 2);
    EXPECT_EQ(commits[0], commits[1]);

    // A definite refusal other than 422 frees the dialog too: nothing was stored.
    await(controller.review(Json{{"b", 2}}));
    EXPECT_EQ(await(controller.confirm()), std::nullopt);
    EXPECT_EQ(controller.stage(), PreviewCommitController::Stage::editing);

    await(controller.review(Json{{"c", 3}}));
    EXPECT_EQ(await(controller.confirm()), Json({{"ok", true}}));
    ASSERT_EQ(commits.size(), 4);
    EXPECT_EQ(commits[3], std::make_tuple(Json{{"c", 3}}, u"t-3"_s, key)) << "one key per opening";
}

TEST(OrderCorrectionFormsTest, AnIncompletePreviewIsRefusedAndA422IsTold)
{
    PreviewCommitController controller(
        [](Json) -> QCoro::Task<Json> {
            co_return Json{{"preview_token", "t"}};
        },
        [](Json, QString, QString) -> QCoro::Task<Json> { co_return Json::object(); }, {"after"});
    await(controller.review(Json::object()));
    EXPECT_FALSE(controller.hasPreview());
    EXPECT_EQ(controller.error(),
              u"The server's preview is incomplete. Review the changes again."_s);

    EXPECT_TRUE(isValidationRefusal(std::make_exception_ptr(correctionFormsFailure(422))));
    EXPECT_TRUE(isValidationRefusal(std::make_exception_ptr(ValidationException(u"x"_s))));
    EXPECT_FALSE(isValidationRefusal(std::make_exception_ptr(correctionFormsFailure(500))));
}

TEST(OrderCorrectionFormsTest, APreviewIsReadOnceIntoWhatTheDialogShows)
{
    const Json answer = {{"preview_token", "t-9"},
                         {"after", {{"total_price", 105}}},
                         {"refund_due", "12.5"},
                         {"loyalty_points_delta", -3}};
    PreviewCommitController controller(
        [answer](Json) -> QCoro::Task<Json> { co_return answer; },
        [](Json, QString, QString) -> QCoro::Task<Json> { co_return Json::object(); }, {"after"},
        orderAdjustmentPreviewReader(false, u"MVR"_s));
    await(controller.review(Json::object()));
    ASSERT_TRUE(controller.preview());
    EXPECT_EQ(controller.preview()->token, "t-9");
    EXPECT_EQ(controller.preview()->rows, orderAdjustmentPreviewRows(answer, false, u"MVR"_s));
    EXPECT_EQ(controller.preview()->note, u"Loyalty adjustment: -3 points"_s);
}

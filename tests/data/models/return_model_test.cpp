#include "data/models/paginated_result.h"
#include "data/models/return_model.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

using kelvra::test::fieldOf;
using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

Json returnModelLineJson(const char *id)
{
    return Json{{"id", id},
                {"return_id", "r1"},
                {"order_line_item_id", "li1"},
                {"product_title", "Mug"},
                {"quantity", 2.9},
                {"condition", "new"},
                {"restock", nullptr}};
}

Json returnModelRequestJson()
{
    return Json{{"id", "r1"},
                {"return_number", "RET-1"},
                {"order_id", "o1"},
                {"status", "requested"},
                {"return_type", "store_credit"},
                {"subtotal", "12.50"},
                {"total_refund", "abc"},
                {"restocking_fee", true},
                {"line_items", {returnModelLineJson("a"), returnModelLineJson("b")}}};
}

} // namespace

TEST(ReturnModelTest, ReadsLenientAmountsAndWritesTheWireTextsBack)
{
    const ReturnRequestModel request = ReturnRequestModel::fromJson(returnModelRequestJson());
    EXPECT_EQ(request.returnType(), ReturnType::storeCredit);
    EXPECT_EQ(request.status(), ReturnStatus::requested);
    EXPECT_EQ(request.subtotalCents(), 1250);
    EXPECT_EQ(request.subtotal(), Money::fromCents(1250, u"MVR"_s));
    EXPECT_FALSE(request.totalRefund());
    EXPECT_FALSE(request.restockingFee());
    ASSERT_EQ(request.lineItems().size(), 2);
    const ReturnLineItemModel &line = request.lineItems().front();
    EXPECT_EQ(line.quantity(), 2);
    EXPECT_EQ(line.condition(), ReturnItemCondition::newItem);
    EXPECT_FALSE(line.restock());

    const Json written = request.toJson();
    EXPECT_EQ(written.size(), 30u);
    EXPECT_EQ(fieldOf(written, "return_type"), "store_credit");
    EXPECT_EQ(written.begin().key(), "id");
    EXPECT_EQ((--written.end()).key(), "line_items");
    EXPECT_TRUE(fieldOf(written, "customer_id").is_null());
    EXPECT_EQ(fieldOf(fieldOf(written, "line_items")[0], "condition"), "new");
    EXPECT_EQ(fieldOf(written, "line_items")[0].size(), 18u);
    EXPECT_EQ(ReturnRequestModel::fromJson(written), request);
    EXPECT_EQ(request.hash(), ReturnRequestModel::fromJson(written).hash());
}

TEST(ReturnModelTest, AmountsAreWholeCentsInTheRequestsCurrencyAndWriteTheSameNumber)
{
    Json j = returnModelRequestJson();
    j["currency"] = "USD";
    j["subtotal"] = 12.5;
    j["total_refund"] = "12.345";
    j["line_items"][0]["refund_amount"] = 0.125;
    j["line_items"][0]["unit_price"] = "n/a";
    const ReturnRequestModel request = ReturnRequestModel::fromJson(j);
    EXPECT_EQ(request.totalRefund(), Money::fromCents(1235, u"USD"_s));
    const ReturnLineItemModel &line = request.lineItems().front();
    EXPECT_EQ(line.refundAmount(request.moneyCurrency()), Money::fromCents(13, u"USD"_s));
    EXPECT_FALSE(line.unitPrice(request.moneyCurrency()));
    EXPECT_EQ(fieldOf(request.toJson(), "subtotal").dump(), "12.5");
    EXPECT_EQ(fieldOf(request.toJson(), "total_refund").dump(), "12.35");
    EXPECT_TRUE(fieldOf(fieldOf(request.toJson(), "line_items")[0], "unit_price").is_null());

    // Beyond the shop's range no refund or price can be shown or summed.
    const std::pair<const char *, Json> beyond[] = {
        {"total_refund", kMaxMoneyAmount * 10},
        {"subtotal", "-1e15"},
    };
    for (const auto &[key, value] : beyond) {
        Json far = returnModelRequestJson();
        far[key] = value;
        EXPECT_THROW(ReturnRequestModel::fromJson(far), RecordFormatException) << key;
    }
    Json farLine = returnModelRequestJson();
    farLine["line_items"][1]["total_price"] = 1e300;
    EXPECT_THROW(ReturnRequestModel::fromJson(farLine), RecordFormatException);
}

TEST(ReturnModelTest, MissingLinesAndConditionReadAsEmptyAndWriteAsNull)
{
    Json bare = returnModelRequestJson();
    bare.erase("line_items");
    const ReturnRequestModel request = ReturnRequestModel::fromJson(bare);
    EXPECT_TRUE(request.lineItems().isEmpty());
    EXPECT_EQ(request.toJson()["line_items"], Json::array());

    Json lineJson = returnModelLineJson("a");
    lineJson.erase("condition");
    const ReturnLineItemModel line = ReturnLineItemModel::fromJson(lineJson);
    EXPECT_FALSE(line.condition());
    EXPECT_TRUE(line.toJson()["condition"].is_null());
    EXPECT_TRUE(line.toJson().contains("condition"));
}

TEST(ReturnModelTest, LineOrderMattersForEquality)
{
    Json swapped = returnModelRequestJson();
    std::swap(swapped["line_items"][0], swapped["line_items"][1]);
    EXPECT_NE(ReturnRequestModel::fromJson(swapped),
              ReturnRequestModel::fromJson(returnModelRequestJson()));
}

TEST(ReturnModelTest, AnUnknownOrMissingEnumerationOrQuantityFailsTheRead)
{
    const auto with = [](const char *key, Json value) {
        Json j = returnModelRequestJson();
        if (value.is_discarded())
            j.erase(key);
        else
            j[key] = std::move(value);
        return j;
    };
    const auto withLine = [](const char *key, Json value) {
        Json j = returnModelRequestJson();
        if (value.is_discarded())
            j["line_items"][1].erase(key);
        else
            j["line_items"][1][key] = std::move(value);
        return j;
    };
    const Json gone(Json::value_t::discarded);
    const Json bad[] = {
        with("status", "lost"),
        with("status", gone),
        with("return_type", nullptr),
        with("return_type", "cash"),
        with("reason", 5),
        with("id", 7),
        withLine("condition", "mint"),
        withLine("quantity", "2"),
        withLine("quantity", gone),
        withLine("restock", 1),
        with("line_items", {"x"}),
        // Past what a line can hold, or below nothing.
        withLine("quantity", 1'000'001),
        withLine("quantity", -1),
        withLine("quantity", 1e19),
        withLine("quantity", std::numeric_limits<std::uint64_t>::max()),
    };
    for (const Json &j : bad)
        EXPECT_THROW(ReturnRequestModel::fromJson(j), RecordFormatException) << j.dump();
    EXPECT_EQ(
        ReturnRequestModel::fromJson(withLine("quantity", 1'000'000)).lineItems()[1].quantity(),
        1'000'000)
        << "the most a line holds";

    // One bad request fails the whole page.
    const Json page{{"data", {returnModelRequestJson(), with("status", "lost")}}};
    EXPECT_THROW(PaginatedResult<ReturnRequestModel>::fromAnswer(page), RecordFormatException);
}

TEST(ReturnModelTest, OffersOnlyTheNextStatusesOfTheTable)
{
    using S = ReturnStatus;
    const std::pair<S, QList<S>> table[] = {
        {S::requested, {S::approved, S::declined, S::cancelled}},
        {S::approved, {S::shipped, S::received}},
        {S::shipped, {S::received}},
        {S::received, {S::inspecting, S::completed}},
        {S::inspecting, {S::completed}},
        {S::declined, {}},
        {S::completed, {}},
        {S::cancelled, {}},
    };
    for (const auto &[current, next] : table)
        EXPECT_EQ(offeredNextReturnStatuses(current), next) << wireText(current).toStdString();
}

TEST(PaginatedMetaTest, DefaultsTruncatesAndRefusesTexts)
{
    const PaginatedMeta none = PaginatedMeta::fromJson(Json());
    EXPECT_EQ(none.currentPage(), 1);
    EXPECT_EQ(none.lastPage(), 1);
    EXPECT_EQ(none.total(), 0);
    const PaginatedMeta read =
        PaginatedMeta::fromJson(Json{{"current_page", 2.7}, {"last_page", 3}, {"total", nullptr}});
    EXPECT_EQ(read.currentPage(), 2);
    EXPECT_TRUE(read.hasMore());
    EXPECT_EQ(read.total(), 0);
    EXPECT_THROW(PaginatedMeta::fromJson(Json{{"current_page", "2"}}), RecordFormatException);
    EXPECT_THROW(PaginatedMeta::fromJson(Json{{"per_page", "20"}}), RecordFormatException);
}

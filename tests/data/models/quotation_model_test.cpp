// Reading a quotation: lenient money and ids, strict texts, flags, lists and statuses; a bad
// line fails its quotation and a bad quotation its whole page; the writer's 49 keys in order.

#include "data/models/paginated_result.h"
#include "data/models/quotation_model.h"
#include "data/models/record_format_exception.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

#include <functional>

using kelvra::test::fieldOf;
using namespace kelvra;

namespace {

Json quotationModelWith(Json extra)
{
    Json quotation = {{"id", "qt_1"}, {"status", "draft"}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        quotation[it.key()] = it.value();
    return quotation;
}

Json quotationModelLine(Json extra)
{
    Json line = {{"id", "l1"}, {"title", "Tea"}};
    for (auto it = extra.begin(); it != extra.end(); ++it)
        line[it.key()] = it.value();
    return line;
}

QString quotationReadFailure(const Json &json)
{
    try {
        QuotationModel::fromJson(json);
    } catch (const RecordFormatException &e) {
        return e.message();
    }
    return {};
}

} // namespace

TEST(QuotationModelTest, LenientFieldsReadAsTheConvertersSay)
{
    struct Case {
        const char *name;
        Json extra;
        std::function<void(const QuotationModel &)> check;
    };
    const Case cases[] = {
        {"subtotal as text",
         {{"subtotal", "12.50"}},
         [](const auto &q) { EXPECT_EQ(q.subtotalCents(), 1250); }},
        {"subtotal text without a number",
         {{"subtotal", "abc"}},
         [](const auto &q) { EXPECT_EQ(q.subtotalCents(), 0); }},
        {"subtotal null",
         {{"subtotal", nullptr}},
         [](const auto &q) { EXPECT_EQ(q.subtotalCents(), 0); }},
        {"subtotal missing", Json::object(),
         [](const auto &q) { EXPECT_EQ(q.subtotalCents(), 0); }},
        {"total as a number",
         {{"total", 99.95}},
         [](const auto &q) {
             EXPECT_EQ(q.totalCents(), 9995);
             EXPECT_EQ(q.total(), Money::fromCents(9995, "MVR"));
         }},
        {"total in the quotation's currency",
         {{"total", "12.345"}, {"currency", "EUR"}},
         [](const auto &q) { EXPECT_EQ(q.total(), Money::fromCents(1235, "EUR")); }},
        {"discount value in the quotation's currency",
         {{"discount_value", "12.345"}, {"currency", "EUR"}},
         [](const auto &q) {
             EXPECT_EQ(q.discountValueCents(), std::optional<std::int64_t>(1235));
             EXPECT_EQ(q.discountValue(), Money::fromCents(1235, "EUR"));
         }},
        {"discount value text without a number",
         {{"discount_value", "abc"}},
         [](const auto &q) {
             EXPECT_FALSE(q.discountValueCents());
             EXPECT_TRUE(q.discountValue().isZero());
         }},
        {"exchange rate text without a number",
         {{"exchange_rate", "abc"}},
         [](const auto &q) { EXPECT_FALSE(q.exchangeRate()); }},
        {"exchange rate whole number",
         {{"exchange_rate", 3}},
         [](const auto &q) { EXPECT_EQ(q.exchangeRate(), std::optional<double>(3.0)); }},
        {"quotation number as a number",
         {{"quotation_number", 1042}},
         [](const auto &q) { EXPECT_EQ(q.quotationNumber(), "1042"); }},
        {"quotation number missing", Json::object(),
         [](const auto &q) { EXPECT_EQ(q.quotationNumber(), ""); }},
        {"approved by as a number",
         {{"approved_by", 7}},
         [](const auto &q) { EXPECT_EQ(q.approvedBy(), std::optional<QString>("7")); }},
        {"staff id null",
         {{"staff_id", nullptr}},
         [](const auto &q) { EXPECT_FALSE(q.staffId()); }},
        {"requires approval null",
         {{"requires_approval", nullptr}},
         [](const auto &q) { EXPECT_FALSE(q.requiresApproval()); }},
        {"items null",
         {{"items", nullptr}},
         [](const auto &q) { EXPECT_TRUE(q.items().isEmpty()); }},
        {"customer id as text",
         {{"customer_id", "c-5"}},
         [](const auto &q) { EXPECT_EQ(q.customerId(), std::optional<QString>("c-5")); }},
        {"partially converted",
         {{"status", "partially_converted"}},
         [](const auto &q) { EXPECT_EQ(q.status(), QuotationStatus::partiallyConverted); }},
        {"line position cut toward zero",
         {{"items", Json::array({quotationModelLine({{"position", 2.7}})})}},
         [](const auto &q) {
             ASSERT_EQ(q.items().size(), 1);
             EXPECT_EQ(q.items()[0].position(), 2);
         }},
        {"line money as text",
         {{"items",
           Json::array({quotationModelLine({{"unit_price", "4.25"}, {"quantity", "x"}})})}},
         [](const auto &q) {
             EXPECT_EQ(q.items()[0].unitPriceCents(), 425);
             EXPECT_EQ(q.items()[0].quantity(), 0.0);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.check(QuotationModel::fromJson(quotationModelWith(c.extra)));
    }
}

TEST(QuotationModelTest, AFieldOfTheWrongTypeFailsTheQuotation)
{
    struct Case {
        const char *name;
        Json json;
        const char *named;
    };
    const Case cases[] = {
        {"customer id as a number", quotationModelWith({{"customer_id", 5}}), "customer_id"},
        {"unknown status", quotationModelWith({{"status", "archived"}}), "archived"},
        {"status null", quotationModelWith({{"status", nullptr}}), "status"},
        {"id as a number", quotationModelWith({{"id", 1}}), "id"},
        {"flag as text", quotationModelWith({{"requires_approval", "yes"}}), "requires_approval"},
        {"address as a list", quotationModelWith({{"billing_address", Json::array()}}),
         "billing_address"},
        {"items as an object", quotationModelWith({{"items", Json::object()}}), "items"},
        {"a line that is no object", quotationModelWith({{"items", Json::array({1})}}), "items"},
        {"a line's position as text",
         quotationModelWith({{"items", Json::array({quotationModelLine({{"position", "2"}})})}}),
         "position"},
        {"a line without a title",
         quotationModelWith({{"items", Json::array({Json{{"id", "l"}}})}}), "title"},
        {"a discount beyond the shop's range", quotationModelWith({{"discount_value", 2e9}}),
         "discount_value"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString failure = quotationReadFailure(c.json);
        EXPECT_TRUE(failure.contains(QLatin1String(c.named))) << failure.toStdString();
    }
    EXPECT_TRUE(quotationReadFailure(quotationModelWith({{"status", "archived"}}))
                    .contains(QLatin1String("partially_converted")))
        << "the failure lists the statuses it knows";
}

TEST(QuotationModelTest, OneUnreadableQuotationFailsItsWholePage)
{
    const Json page = {
        {"data",
         Json::array({quotationModelWith({}),
                      quotationModelWith(
                          {{"items", Json::array({quotationModelLine({{"position", "2"}})})}})})},
        {"meta", {{"current_page", 1}, {"last_page", 2}}}};
    EXPECT_THROW(PaginatedResult<QuotationModel>::fromAnswer(page), RecordFormatException);

    const auto empty = PaginatedResult<QuotationModel>::fromAnswer(Json{{"data", Json::array()}});
    EXPECT_TRUE(empty.data().isEmpty());
    EXPECT_EQ(empty.meta().currentPage(), 1);
    EXPECT_EQ(empty.meta().lastPage(), 1);
    EXPECT_EQ(empty.meta().total(), 0);
}

TEST(QuotationModelTest, OnlyConvertedOnesCannotBeDeleted)
{
    for (const QuotationStatus status : allQuotationStatuses()) {
        const QuotationModel quotation = QuotationModel::fromJson(
            quotationModelWith({{"status", quotationStatusWireText(status).toStdString()}}));
        const bool converted =
            status == QuotationStatus::converted || status == QuotationStatus::partiallyConverted;
        EXPECT_EQ(quotation.canBeDeleted(), !converted) << enumText(status).toStdString();
    }
}

TEST(QuotationModelTest, WritesEveryKeyInOrderWithNullsForAbsentFields)
{
    const QuotationModel quotation = QuotationModel::fromJson(
        quotationModelWith({{"status", "pending_approval"},
                            {"quotation_number", 1042},
                            {"subtotal", "12.50"},
                            {"items", Json::array({quotationModelLine({{"position", 2.7}})})}}));
    const Json written = quotation.toJson();
    const char *const keys[] = {"id",
                                "quotation_number",
                                "public_token",
                                "public_url",
                                "status",
                                "currency",
                                "exchange_rate",
                                "base_currency",
                                "base_currency_total",
                                "customer_id",
                                "customer_name",
                                "customer_email",
                                "customer_phone",
                                "billing_address",
                                "shipping_address",
                                "subtotal",
                                "total_tax",
                                "total_discount",
                                "total",
                                "discount_type",
                                "discount_value",
                                "coupon_code",
                                "coupon_discount",
                                "payment_status",
                                "paid_amount",
                                "balance_due",
                                "requires_approval",
                                "approved_by",
                                "approved_at",
                                "approval_notes",
                                "is_partially_converted",
                                "converted_line_item_ids",
                                "converted_order_id",
                                "converted_at",
                                "issue_date",
                                "valid_until",
                                "sent_at",
                                "accepted_at",
                                "declined_at",
                                "decline_reason",
                                "note",
                                "terms",
                                "meta",
                                "source_name",
                                "staff_id",
                                "template_id",
                                "items",
                                "created_at",
                                "updated_at"};
    ASSERT_EQ(written.size(), std::size(keys));
    int index = 0;
    for (auto it = written.begin(); it != written.end(); ++it, ++index)
        EXPECT_EQ(it.key(), keys[index]);
    EXPECT_EQ(fieldOf(written, "status"), "pending_approval");
    EXPECT_EQ(fieldOf(written, "quotation_number"), "1042");
    EXPECT_EQ(fieldOf(written, "subtotal"), 12.5);
    EXPECT_TRUE(fieldOf(written, "public_url").is_null());
    EXPECT_TRUE(fieldOf(written, "exchange_rate").is_null());
    EXPECT_EQ(fieldOf(written, "requires_approval"), false);
    ASSERT_EQ(fieldOf(written, "items").size(), 1u);
    EXPECT_EQ(fieldOf(fieldOf(written, "items")[0], "position"), 2);
    EXPECT_EQ(fieldOf(written, "items")[0].size(), 17u);
    EXPECT_EQ(QuotationModel::fromJson(written), quotation)
        << "what is written reads back the same";
}

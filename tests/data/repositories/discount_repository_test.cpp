// The discount preview and the two validations over loopback: the bodies sent, refusals as
// results, and which failures are raised.

#include "data/repositories/discount_repository.h"

#include "support/failure_of.h"
#include "support/retail_client_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

const QString kDiscountPreviewRoute = QStringLiteral("/api/v1/discounts/preview");
const QString kValidateCodeRoute = QStringLiteral("/api/v1/pos/validate-discount");
const QString kValidateCustomRoute = QStringLiteral("/api/v1/pos/validate-custom-discount");

class DiscountRepositoryTest : public RetailClientFixture {
protected:
    DiscountRepository repository{client, clock};

    QString lastBody() { return QString::fromUtf8(backend.lastRequest().body); }
};

QString discountApiMessageOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &e) {
        return e.message();
    } catch (...) {
        return QStringLiteral("not an ApiException: ") + describe(std::current_exception());
    }
}

} // namespace

TEST_F(DiscountRepositoryTest, PreviewSendsTheCartAndReadsTheTotalDiscount)
{
    backend.onJson(
        "POST", kDiscountPreviewRoute,
        Json{{"data",
              {{"applications", Json::array({Json{{"code", "SAVE"}, {"amount", 2.5}}, "skipped"})},
               {"totals", {{"subtotal", 30}, {"total_discount", 2.5}}}}}});
    const Json items = Json::array(
        {Json{{"line_id", "1"}, {"variant_id", "v1"}, {"unit_price", 12.0}, {"quantity", 0.75}}});

    const DiscountPreviewResult result =
        await(repository.previewDiscounts({"SAVE"}, QStringLiteral("c9"), items, true, 4.5));

    EXPECT_EQ(result.totals.totalDiscountCents, 250);
    EXPECT_EQ(lastBody(),
              R"({"customer_id":"c9","shipping_amount":4.5,"channel":"pos","codes":["SAVE"],)"
              R"("skip_automatic_discounts":true,"skip_automatic":true,)"
              R"("items":[{"line_id":"1","variant_id":"v1","unit_price":12.0,"quantity":0.75}]})");

    await(repository.previewDiscounts({}, QStringLiteral(""), Json::array(), false, 0));
    EXPECT_EQ(lastBody(), R"({"shipping_amount":0.0,"channel":"pos","items":[]})")
        << "no codes, no customer, no skip keys";
}

TEST_F(DiscountRepositoryTest, PreviewAnswersThatCannotBeUsed)
{
    struct Case {
        const char *what;
        FakeResponse answer;
        QString message; // empty: the reading error
    };
    const Case cases[] = {
        {"no totals", FakeResponse::json(200, Json{{"data", Json::object()}}), "total 0"},
        {"no body", FakeResponse::empty(200), "Invalid discount preview response"},
        {"data not an object", FakeResponse::json(200, Json{{"data", Json::array()}}),
         "Invalid discount preview response"},
        {"server error", FakeResponse::json(500, Json{{"message", "boom"}}),
         "Failed to preview discounts"},
        {"total as a text",
         FakeResponse::json(200, Json{{"data", {{"totals", {{"total_discount", "5.00"}}}}}}), ""},
        {"application amount as a text",
         FakeResponse::json(200, Json{{"data", {{"applications", {{{"amount", "1"}}}}}}}), ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        backend.on("POST", kDiscountPreviewRoute, c.answer);
        auto task = repository.previewDiscounts({}, std::nullopt, Json::array(), false, 0);
        if (c.message == QLatin1String("total 0")) {
            EXPECT_EQ(await(std::move(task)).totals.totalDiscountCents, 0);
            continue;
        }
        const std::exception_ptr error = failureOf(std::move(task));
        if (c.message.isEmpty())
            EXPECT_THROW(std::rethrow_exception(error), RecordFormatException);
        else
            EXPECT_EQ(discountApiMessageOf(error), c.message);
    }
}

TEST_F(DiscountRepositoryTest, CodeValidation)
{
    struct Case {
        const char *what;
        FakeResponse answer;
        bool valid;
        QString reasonOrAmount;
    };
    const Case cases[] = {
        {"404", FakeResponse::json(404, Json{{"message", "nope"}}), false,
         "Discount code not found"},
        {"422 with message", FakeResponse::json(422, Json{{"message", "Expired"}}), false,
         "Expired"},
        {"422 without message", FakeResponse::json(422, Json::object()), false,
         "Invalid discount code"},
        {"refused without reason", FakeResponse::json(200, Json{{"data", {{"valid", false}}}}),
         false, "Invalid discount code"},
        {"refused with reason",
         FakeResponse::json(200, Json{{"data", {{"valid", false}, {"reason", "Too small"}}}}),
         false, "Too small"},
        {"no body", FakeResponse::empty(200), false, "Invalid response from server"},
        {"no data", FakeResponse::json(200, Json{{"ok", true}}), false, "Invalid response format"},
        {"valid",
         FakeResponse::json(200, Json{{"data",
                                       {{"valid", true},
                                        {"discount_amount", 5},
                                        {"value", 10},
                                        {"type", "fixed_amount"}}}}),
         true, "5.00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        backend.on("POST", kValidateCodeRoute, c.answer);
        const ValidateDiscountResponse response =
            await(repository.validateCode(QStringLiteral(" save10 "), 30));
        EXPECT_EQ(response.valid(), c.valid);
        EXPECT_EQ(c.valid ? response.discountAmount() : response.reason(), c.reasonOrAmount);
        if (!c.valid) {
            EXPECT_FALSE(response.discount().has_value());
        }
    }
    EXPECT_EQ(lastBody(), R"({"code":" save10 ","subtotal":30.0})") << "the code as given";

    const ValidateDiscountResponse valid = await(repository.validateCode("SAVE10", 30));
    ASSERT_TRUE(valid.discount().has_value());
    EXPECT_EQ(valid.discount()->value(), "10");
    EXPECT_EQ(valid.discount()->code(), "SAVE10") << "the code sent when the answer has none";
    EXPECT_EQ(valid.discount()->displayValue(), "$10");
    EXPECT_EQ(valid.discount()->status(), "active");

    backend.onJson("POST", kValidateCodeRoute, Json{{"message", "down"}}, 503);
    EXPECT_EQ(discountApiMessageOf(failureOf(repository.validateCode("X", 1))),
              "Failed to validate discount code");
}

TEST_F(DiscountRepositoryTest, CustomDiscountValidation)
{
    backend.onJson("POST", kValidateCustomRoute, Json{{"message", "no"}}, 403);
    const ValidateDiscountResponse refused =
        await(repository.validateCustomDiscount(std::nullopt, "percentage", 40, 10));
    EXPECT_FALSE(refused.valid());
    EXPECT_EQ(refused.reason(), "You do not have permission to apply custom discounts");
    EXPECT_EQ(lastBody(), R"({"type":"percentage","value":10.0,"subtotal":40.0})");

    backend.onJson("POST", kValidateCustomRoute, Json::object(), 422);
    EXPECT_EQ(await(repository.validateCustomDiscount("", "percentage", 40, 10)).reason(),
              "Invalid custom discount");
    EXPECT_EQ(lastBody(), R"({"type":"percentage","value":10.0,"subtotal":40.0})")
        << "an empty reason is left out";

    backend.onJson("POST", kValidateCustomRoute, Json{{"message", "boom"}}, 500);
    EXPECT_EQ(discountApiMessageOf(
                  failureOf(repository.validateCustomDiscount("Loyal", "fixed_amount", 40, 5))),
              "Failed to validate custom discount");
    EXPECT_EQ(lastBody(),
              R"({"type":"fixed_amount","value":5.0,"subtotal":40.0,"reason":"Loyal"})");

    backend.onJson("POST", kValidateCustomRoute, Json{{"data", {{"valid", true}, {"value", "5"}}}});
    const ValidateDiscountResponse valid =
        await(repository.validateCustomDiscount("Loyal", "fixed_amount", 40, 5));
    ASSERT_TRUE(valid.discount().has_value());
    EXPECT_EQ(valid.discountAmount(), "0.00");
    EXPECT_EQ(valid.discount()->id(),
              QStringLiteral("custom_") + QString::number(clock.now().toMSecsSinceEpoch()));
    EXPECT_EQ(valid.discount()->code(), "CUSTOM");
    EXPECT_EQ(valid.discount()->type(), "fixed_amount");
    EXPECT_EQ(valid.discount()->value(), "5");
}

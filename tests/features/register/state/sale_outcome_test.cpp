// The outcome of a sale without its widgets: the banner text of every kind of failure, what
// the outcome dialog shows for online, offline and pending sales and the store's receipt
// channels, and the one e-receipt request id per order and channel.

#include "features/register/state/sale_outcome.h"

#include "data/api/request_failure.h"
#include "features/register/state/checkout_model.h"
#include "foundation/errors/exceptions.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace kelvra::test {
namespace {

RequestFailure saleOutcomeTestFailure(FailureKind kind, std::exception_ptr error = nullptr,
                                      std::optional<QString> message = std::nullopt,
                                      std::optional<Json> body = std::nullopt)
{
    HttpRequest request;
    request.method = "POST";
    request.path = u"/api/v1/orders"_s;
    std::optional<HttpResponse> response;
    if (body) {
        response = HttpResponse{};
        response->statusCode = 400;
        response->body = *body;
    }
    return RequestFailure(request, kind, response, error, message);
}

template<typename E> std::exception_ptr saleOutcomeTestError(E error)
{
    return std::make_exception_ptr(std::move(error));
}

} // namespace

TEST(SaleErrorMessageTest, TheFirstRuleThatAppliesGivesTheBannerText)
{
    struct Case {
        const char *name;
        std::exception_ptr failure;
        QString banner;
    };
    const auto wrapped = [](std::exception_ptr inner, std::optional<QString> message = {},
                            std::optional<Json> body = {}) {
        return saleOutcomeTestError(
            saleOutcomeTestFailure(FailureKind::BadResponse, inner, message, body));
    };
    const auto plain = [](const char *what) {
        return saleOutcomeTestError(std::runtime_error(what));
    };
    // An answer that says nothing readable: its status decides, whatever the text under it.
    const auto answered = [](int status, FailureKind kind = FailureKind::BadResponse,
                             std::exception_ptr inner = nullptr) {
        HttpResponse response;
        response.statusCode = status;
        response.body = Json("<html>");
        return saleOutcomeTestError(RequestFailure(HttpRequest{}, kind, response, inner));
    };
    const auto unanswered = [](FailureKind kind) {
        return saleOutcomeTestError(RequestFailure(HttpRequest{}, kind));
    };
    const Case cases[] = {
        {"1 wrapped application error",
         wrapped(saleOutcomeTestError(ValidationException(u"Variant is out of stock"_s)),
                 u"transport text"_s),
         u"Variant is out of stock"_s},
        {"2 transport message", wrapped(plain("HTTP 401"), u"Bad gateway reply"_s),
         u"Bad gateway reply"_s},
        {"3 body message", wrapped(nullptr, std::nullopt, Json{{"message", "Till closed"}}),
         u"Till closed"_s},
        {"3 body error", wrapped(nullptr, std::nullopt, Json{{"error", 42}}), u"42"_s},
        {"4 application error",
         saleOutcomeTestError(AppException(u"Credit sales require an online connection"_s)),
         u"Credit sales require an online connection"_s},
        {"5 plain message", plain("Offline payment legs must match the sale total."),
         u"Offline payment legs must match the sale total."_s},
        {"6 status 401", wrapped(plain("HTTP 401")), u"Session expired. Please log in again."_s},
        {"7 status 422", wrapped(plain("HTTP 422")),
         u"Invalid payment details. Please check and try again."_s},
        {"8 status 502", wrapped(plain("HTTP 502")), u"Server error. Please try again later."_s},
        {"9 connection", wrapped(plain("Connection refused")),
         u"Unable to connect. Please check your internet connection."_s},
        {"10 timeout", wrapped(plain("receive timeout")),
         u"Connection timed out. Please try again."_s},
        {"10 is case-sensitive", wrapped(plain("Timeout")), u"Payment failed. Please try again."_s},
        {"11 transport error", wrapped(nullptr), u"Payment failed. Please try again."_s},
        {"12 anything else", std::make_exception_ptr(7), u"Unknown error"_s},
        {"6 answered 401", answered(401), u"Session expired. Please log in again."_s},
        {"7 answered 422", answered(422, FailureKind::BadResponse, plain("HTTP 401")),
         u"Invalid payment details. Please check and try again."_s},
        {"8 answered 503", answered(503), u"Server error. Please try again later."_s},
        {"a status of no rule is not read from the text",
         answered(400, FailureKind::BadResponse, plain("HTTP 500")),
         u"Payment failed. Please try again."_s},
        {"9 connection kind", unanswered(FailureKind::ConnectionError),
         u"Unable to connect. Please check your internet connection."_s},
        {"10 time-out kind", unanswered(FailureKind::SendTimeout),
         u"Connection timed out. Please try again."_s},
    };
    for (const Case &c : cases)
        EXPECT_EQ(saleErrorMessage(c.failure), c.banner) << c.name;
    EXPECT_EQ(saleErrorMessage(nullptr), QString());
}

TEST(SaleOutcomeViewTest, ShowsWhatTheSaleAndTheStoreSettingsAllow)
{
    struct Case {
        const char *name;
        SaleOutcome outcome;
        Json settings;
        SaleOutcomeView view;
    };
    SaleOutcome online;
    online.orderId = u"o1"_s;
    online.orderNumber = u"#1003"_s;
    online.changeCents = 750;
    online.currency = u"MVR"_s;
    online.transferTotal = 20.0;
    SaleOutcome withoutTransfer = online;
    withoutTransfer.transferTotal.reset();
    SaleOutcome offline = online;
    offline.isOffline = true;
    offline.orderNumber = u"OFF-123456"_s;
    SaleOutcome pending;
    pending.orderNumber = u"#1004"_s;
    pending.isPending = true;
    const Case cases[] = {
        {"online with change and a transfer",
         online,
         {{"digital_receipt_enabled", true}, {"email_enabled", true}, {"sms_enabled", false}},
         {u"Payment Successful!"_s, false, u"Order #1003"_s, u"MVR 7.50"_s, true, false, true,
          true}},
        {"online without a transfer",
         withoutTransfer,
         {{"sms_enabled", true}},
         {u"Payment Successful!"_s, false, u"Order #1003"_s, u"MVR 7.50"_s, true, true, false,
          false}},
        {"offline never uploads a proof",
         offline,
         {{"digital_receipt_enabled", false}, {"sms_enabled", true}},
         {u"Payment Successful!"_s, true, u"Order OFF-123456"_s, u"MVR 7.50"_s, false, false, true,
          false}},
        {"pending",
         pending,
         {{"sms_enabled", true}},
         {u"Order Saved (Pending)"_s, false, u"Order #1004"_s, std::nullopt, true, true, false,
          false}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(saleOutcomeView(c.outcome, ReceiptSettingsModel::fromJson(c.settings)), c.view)
            << c.name;
}

TEST(SaleOutcomeViewTest, OneReceiptRequestIdPerOrderAndChannel)
{
    CheckoutModel model;
    const QString mail = saleReceiptRequestId(model, u"o1"_s, u"mail"_s);
    EXPECT_EQ(mail.size(), 36);
    EXPECT_EQ(saleReceiptRequestId(model, u"o1"_s, u"mail"_s), mail);
    const QString sms = saleReceiptRequestId(model, u"o1"_s, u"sms"_s);
    EXPECT_NE(sms, mail);
    EXPECT_NE(saleReceiptRequestId(model, u"o2"_s, u"mail"_s), mail);
    EXPECT_EQ(model.sections().receiptRequestIds.value(u"o1:sms"_s), sms);
}

} // namespace kelvra::test

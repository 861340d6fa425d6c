#include "data/api/interceptors/error_interceptor.h"

#include "data/api/api_client.h"
#include "data/api/http_connection.h"
#include "foundation/errors/exceptions.h"
#include "support/async_test.h"
#include "support/fake_backend.h"
#include "support/fake_clock.h"

#include <gtest/gtest.h>

#include <typeinfo>

using namespace kelvra;
using namespace kelvra::test;

namespace {

RequestFailure failureWith(FailureKind kind, std::optional<int> status = std::nullopt,
                           Json body = nullptr, std::exception_ptr error = nullptr,
                           std::optional<QString> message = std::nullopt)
{
    HttpRequest request;
    request.method = "GET";
    request.path = QStringLiteral("/api/v1/things");
    std::optional<HttpResponse> response;
    if (status)
        response = HttpResponse{*status, {}, std::move(body)};
    return RequestFailure(request, kind, response, error, message);
}

template<typename E> E rethrownAs(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const E &e) {
        return e;
    } catch (...) {
        ADD_FAILURE() << "unexpected type: " << describe(std::current_exception()).toStdString();
        throw;
    }
}

QString typeOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromLatin1(typeid(e).name());
    }
}

std::optional<int> statusOf(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &e) {
        return e.statusCode();
    } catch (const NetworkException &e) {
        return e.statusCode();
    } catch (...) {
        return std::nullopt;
    }
}

template<typename E> QString typeName()
{
    return QString::fromLatin1(typeid(E).name());
}

} // namespace

TEST(ErrorInterceptorTest, FailureKindsMapToTheirExceptions)
{
    struct Case {
        FailureKind kind;
        std::exception_ptr error;
        std::optional<QString> message;
        QString type;
        const char *code;
        const char *text;
    };
    const auto socket = std::make_exception_ptr(SocketFailure(QStringLiteral("reset")));
    const Case cases[] = {
        {FailureKind::ConnectionTimeout,
         nullptr,
         {},
         typeName<TimeoutException>(),
         "TIMEOUT",
         "Connection timed out. Please try again."},
        {FailureKind::SendTimeout,
         nullptr,
         {},
         typeName<TimeoutException>(),
         "TIMEOUT",
         "Connection timed out. Please try again."},
        {FailureKind::ReceiveTimeout,
         nullptr,
         {},
         typeName<TimeoutException>(),
         "TIMEOUT",
         "Connection timed out. Please try again."},
        {FailureKind::BadCertificate,
         nullptr,
         {},
         typeName<NetworkException>(),
         "BAD_CERTIFICATE",
         "Security certificate error."},
        {FailureKind::Cancelled,
         nullptr,
         {},
         typeName<NetworkException>(),
         "REQUEST_CANCELLED",
         "Request was cancelled."},
        {FailureKind::ConnectionError,
         nullptr,
         {},
         typeName<NoInternetException>(),
         "NO_INTERNET",
         "No internet connection. Please check your network."},
        {FailureKind::Unknown,
         socket,
         {},
         typeName<NoInternetException>(),
         "NO_INTERNET",
         "No internet connection. Please check your network."},
        {FailureKind::Unknown,
         nullptr,
         {},
         typeName<NetworkException>(),
         "UNKNOWN",
         "An unexpected error occurred."},
        {FailureKind::Unknown, nullptr, QStringLiteral("decoder broke"),
         typeName<NetworkException>(), "UNKNOWN", "decoder broke"},
        {FailureKind::TransformTimeout,
         nullptr,
         {},
         typeName<NetworkException>(),
         "UNKNOWN",
         "An unexpected error occurred."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.code);
        const auto mapped = ErrorInterceptor::mapFailure(
            failureWith(c.kind, std::nullopt, nullptr, c.error, c.message));
        EXPECT_EQ(typeOf(mapped), c.type);
        const auto e = rethrownAs<AppException>(mapped);
        EXPECT_EQ(e.code(), QString::fromLatin1(c.code));
        EXPECT_EQ(e.message(), QString::fromUtf8(c.text));
    }
}

TEST(ErrorInterceptorTest, ServerMessageOrderAndInsufficientStock)
{
    struct Case {
        const char *name;
        Json body;
        const char *expected;
    };
    const Case cases[] = {
        {"message wins over error", {{"error", "e"}, {"message", "m"}}, "m"},
        {"error when message is not text", {{"message", 5}, {"error", "e"}}, "e"},
        {"errors as text", {{"errors", "bad things"}}, "bad things"},
        {"no object body", Json::array({"message"}), "An error occurred."},
        {"text body", "plain words", "An error occurred."},
        {"stock sentence wins",
         {{"message", "m"},
          {"insufficient_stock", Json::array({{{"product_title", "Milk"},
                                               {"requested", 3},
                                               {"requested_unit", "L"},
                                               {"available", 1.5},
                                               {"available_unit", "L"}}})}},
         "Insufficient stock for one or more items: Milk: requested 3 L, available 1.5 L"},
        {"stock item with nothing",
         {{"insufficient_stock", Json::array({Json::object()})}},
         "Insufficient stock for one or more items: Item: requested 0, available 0"},
        {"stock fallback units and real form",
         {{"insufficient_stock",
           {{{"product_title", "Rice"},
             {"requested", 2.0},
             {"requested_unit", ""},
             {"entered_unit_code", "kg"},
             {"available", 1},
             {"base_unit_code", "g"}},
            "skipped",
            {{"product_title", "Tea"}}}}},
         "Insufficient stock for one or more items: Rice: requested 2.0, available 1 g; "
         "Tea: requested 0, available 0"},
        {"stock list without objects", {{"insufficient_stock", {1, "x"}}, {"message", "m"}}, "m"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const auto e = rethrownAs<NetworkException>(
            ErrorInterceptor::mapFailure(failureWith(FailureKind::BadResponse, 409, c.body)));
        EXPECT_EQ(e.message(), QString::fromUtf8(c.expected));
        EXPECT_EQ(e.code(), QStringLiteral("HTTP_409"));
        EXPECT_EQ(e.statusCode(), 409);
    }
}

TEST(ErrorInterceptorTest, ValidationErrorsKeepServerOrder)
{
    const Json body = {{"errors",
                        {{"name", {"  ", "Name is required."}},
                         {"email", "Email is taken."},
                         {"ignored", 7},
                         {"age", {12, "too young"}}}}};
    const auto e = rethrownAs<ValidationException>(
        ErrorInterceptor::mapFailure(failureWith(FailureKind::BadResponse, 422, body)));
    EXPECT_EQ(e.message(), QStringLiteral("Name is required."));
    EXPECT_EQ(e.code(), QStringLiteral("VALIDATION_ERROR"));
    EXPECT_EQ(e.statusCode(), 422);
    const Json expected = {{"name", {"  ", "Name is required."}},
                           {"email", Json::array({"Email is taken."})},
                           {"age", {"12", "too young"}}};
    EXPECT_EQ(e.errors(), expected);

    const auto withMessage = rethrownAs<ValidationException>(ErrorInterceptor::mapFailure(
        failureWith(FailureKind::BadResponse, 422,
                    {{"message", "Check the form."}, {"errors", {{"a", Json::array({"x"})}}}})));
    EXPECT_EQ(withMessage.message(), QStringLiteral("Check the form."));

    const auto empty = rethrownAs<ValidationException>(
        ErrorInterceptor::mapFailure(failureWith(FailureKind::BadResponse, 422, nullptr)));
    EXPECT_EQ(empty.message(), QStringLiteral("Validation failed."));
    EXPECT_EQ(empty.errors(), Json::object());
}

// The whole way: a real answer on the wire through the connection's chain.
class ErrorMappingOverHttpTest : public ::testing::Test {
protected:
    ErrorMappingOverHttpTest() { connection->addInterceptor(std::make_unique<ErrorInterceptor>()); }

    std::exception_ptr failureOf(QCoro::Task<HttpResponse> task)
    {
        try {
            await(std::move(task));
        } catch (const RequestFailure &failure) {
            EXPECT_EQ(failure.message(), userMessage(failure.error()));
            lastFailure.emplace(failure);
            return failure.error();
        }
        ADD_FAILURE() << "request succeeded";
        return nullptr;
    }

    FakeBackend backend;
    FakeClock clock;
    std::shared_ptr<HttpConnection> connection =
        std::make_shared<HttpConnection>(backend.baseUrl(), clock);
    ApiClient client{connection};
    std::optional<RequestFailure> lastFailure;
};

TEST_F(ErrorMappingOverHttpTest, StatusesMapToExceptionsWithTheirStatus)
{
    struct Case {
        int status;
        Json body;
        QString type;
        const char *code;
        const char *message;
    };
    const Case cases[] = {
        {300, nullptr, typeName<NetworkException>(), "HTTP_300", "An error occurred."},
        {400, nullptr, typeName<NetworkException>(), "BAD_REQUEST", "Bad request."},
        {401,
         {{"message", "Session ended."}},
         typeName<UnauthorizedException>(),
         "UNAUTHORIZED",
         "Session ended."},
        {403, nullptr, typeName<ForbiddenException>(), "FORBIDDEN", "Access forbidden."},
        {404, nullptr, typeName<NotFoundException>(), "NOT_FOUND", "Resource not found."},
        {422,
         {{"errors",
           {{"qty", {" ", "Quantity must be positive."}}, {"sku", Json::array({"Unknown SKU."})}}}},
         typeName<ValidationException>(),
         "VALIDATION_ERROR",
         "Quantity must be positive."},
        {429, nullptr, typeName<RateLimitException>(), "RATE_LIMIT",
         "Too many requests. Please wait and try again."},
        {500,
         {{"error", "Database down."}},
         typeName<ServerException>(),
         "SERVER_ERROR",
         "Database down."},
        {503, nullptr, typeName<ServerException>(), "SERVER_ERROR",
         "Server error. Please try again later."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.status);
        backend.onJson("GET", QStringLiteral("/api/v1/status"), c.body, c.status);
        const auto error = failureOf(client.get(QStringLiteral("/api/v1/status")));
        ASSERT_TRUE(error);
        EXPECT_EQ(typeOf(error), c.type);
        const auto e = rethrownAs<AppException>(error);
        EXPECT_EQ(e.code(), QString::fromLatin1(c.code));
        EXPECT_EQ(e.message(), QString::fromUtf8(c.message));
        EXPECT_EQ(statusOf(error), c.status);
        ASSERT_TRUE(lastFailure && lastFailure->response());
        EXPECT_EQ(lastFailure->kind(), FailureKind::BadResponse);
        // The failure keeps the answer for callers that need more than the mapping reads.
        if (!c.body.is_null()) {
            EXPECT_EQ(lastFailure->response()->body, c.body);
        }
    }
}

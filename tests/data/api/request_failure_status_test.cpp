// The status a failure carries, read from the failure rather than its text: the answer's, the
// wrapped failure's, or the error family's code.

#include "data/api/request_failure.h"
#include "foundation/errors/exceptions.h"

#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

RequestFailure statusTestFailure(std::optional<int> status, std::exception_ptr error = nullptr,
                                 std::optional<QString> message = std::nullopt)
{
    std::optional<HttpResponse> response;
    if (status) {
        response = HttpResponse{};
        response->statusCode = *status;
    }
    return RequestFailure(HttpRequest{}, FailureKind::BadResponse, response, error, message);
}

} // namespace

TEST(RequestFailureStatusTest, TheStatusComesFromTheFailureNotItsText)
{
    struct Case {
        const char *name;
        std::exception_ptr failure;
        std::optional<int> status;
    };
    const auto failure = [](auto error) { return std::make_exception_ptr(error); };
    const Case cases[] = {
        {"answer", failure(statusTestFailure(404)), 404},
        {"answer wins over the wrapped error",
         failure(statusTestFailure(409, failure(ApiException(u"x"_s, {}, nullptr, 422)))), 409},
        {"no answer: the wrapped error's",
         failure(statusTestFailure(std::nullopt, failure(statusTestFailure(401)))), 401},
        {"no answer: the wrapped application error's",
         failure(statusTestFailure(std::nullopt, failure(ApiException(u"x"_s, {}, nullptr, 422)))),
         422},
        {"no answer, nothing wrapped", failure(statusTestFailure(std::nullopt)), std::nullopt},
        {"a status in the text is only text",
         failure(statusTestFailure(std::nullopt, nullptr, u"HTTP 404 Not Found"_s)), std::nullopt},
        {"network error", failure(ServerException(u"s"_s, {}, nullptr, 503)), 503},
        {"api error without a status", failure(NotFoundException(u"n"_s)), std::nullopt},
        {"plain error", failure(std::runtime_error("404")), std::nullopt},
        {"not an exception", failure(404), std::nullopt},
        {"no error", nullptr, std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(failureStatus(c.failure), c.status);
    }
    EXPECT_EQ(statusTestFailure(500).status(), 500);
    EXPECT_EQ(statusTestFailure(std::nullopt).status(), std::nullopt);
}

// The one user sentence of a failed restaurant request: what the answer body says (validation
// lines, then "message", then "error", each only as text), else the mapped application error,
// else the connection hint; a plain application error by its message; anything else the
// generic unreadable-answer sentence.

#include "features/restaurant/staff/state/scheduling_access_provider.h"

#include "data/api/request_failure.h"
#include "data/api/restaurant/menu_api.h"
#include "foundation/errors/exceptions.h"

#include <gtest/gtest.h>

#include <stdexcept>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

std::exception_ptr schedulingTextFailure(std::optional<Json> body,
                                         std::exception_ptr under = nullptr,
                                         std::optional<QString> message = std::nullopt)
{
    std::optional<HttpResponse> response;
    if (body) {
        response.emplace();
        response->statusCode = 422;
        response->body = *body;
    }
    return std::make_exception_ptr(RequestFailure(HttpRequest(), FailureKind::BadResponse,
                                                  std::move(response), std::move(under),
                                                  std::move(message)));
}

std::exception_ptr schedulingTextMapped(const QString &message)
{
    return std::make_exception_ptr(AppException(message, u"SERVER_ERROR"_s));
}

} // namespace

TEST(SchedulingErrorMessageTest, EachFailureGivesTheSentenceOfItsKind)
{
    const QString mapped = u"Mapped message"_s;
    struct Case {
        const char *name;
        std::exception_ptr failure;
        QString expected;
    };
    const Case cases[] = {
        {"validation lines in the server's order, lists flattened",
         schedulingTextFailure(Json::parse(R"({"errors": {"name": ["Too long", "Taken"],
                                                          "price": "Must be positive"},
                                               "message": "The given data was invalid."})"),
                               schedulingTextMapped(mapped)),
         u"Too long\nTaken\nMust be positive"_s},
        {"other values in their text form",
         schedulingTextFailure(Json::parse(R"({"errors": {"a": 5, "b": [true, null]}})")),
         u"5\ntrue\nnull"_s},
        {"an empty errors object is an empty text",
         schedulingTextFailure(Json::parse(R"({"errors": {}, "message": "Unused"})")), QString()},
        {"errors that are no object give way to the message",
         schedulingTextFailure(Json::parse(R"({"errors": ["x"], "message": "Closed today"})")),
         u"Closed today"_s},
        {"a message that is no text gives way to the error",
         schedulingTextFailure(Json::parse(R"({"message": 42, "error": "Shift taken"})")),
         u"Shift taken"_s},
        {"an object that says nothing: the mapped error",
         schedulingTextFailure(Json::parse(R"({"error": 7})"), schedulingTextMapped(mapped)),
         mapped},
        {"a body that is no object: the mapped error",
         schedulingTextFailure(Json("<html>busy</html>"), schedulingTextMapped(mapped)), mapped},
        {"no answer: the mapped error",
         schedulingTextFailure(std::nullopt, std::make_exception_ptr(NoInternetException(
                                                 u"No internet connection."_s))),
         u"No internet connection."_s},
        {"neither an answer object nor a mapped error",
         schedulingTextFailure(std::nullopt, std::make_exception_ptr(std::runtime_error("x")),
                               u"request failed"_s),
         schedulingUnreachableMessage()},
        {"nothing at all under the failure", schedulingTextFailure(std::nullopt),
         schedulingUnreachableMessage()},
        {"an application error outside a request failure",
         std::make_exception_ptr(ValidationException(u"Pick a day"_s)), u"Pick a day"_s},
        {"a format error is not shown by its own text",
         std::make_exception_ptr(FormatException(u"Invalid open shift list."_s)),
         schedulingUnreadableMessage()},
        {"a state error", std::make_exception_ptr(MenuStateError(u"Select a store."_s)),
         schedulingUnreadableMessage()},
        {"a wrong value type", std::make_exception_ptr(std::invalid_argument("type")),
         schedulingUnreadableMessage()},
        {"a thrown value that is no exception", std::make_exception_ptr(7),
         schedulingUnreadableMessage()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(schedulingErrorMessage(c.failure), c.expected);
    }
}

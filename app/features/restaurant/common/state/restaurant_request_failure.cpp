#include "features/restaurant/common/state/restaurant_request_failure.h"

#include "data/api/request_failure.h"
#include "foundation/errors/exceptions.h"
#include "foundation/utils/json.h"

#include <QtCore/QStringList>

#include <optional>

namespace kelvra {
namespace {

// What the answer body says for itself, or none when it is no object or says nothing.
std::optional<QString> schedulingAnswerText(const Json &body)
{
    if (!body.is_object())
        return std::nullopt;
    const Json &errors = json::member(body, "errors");
    if (errors.is_object()) {
        // Field name to messages: one line per message, in the server's order.
        QStringList lines;
        for (const auto &[key, value] : errors.items()) {
            if (value.is_array()) {
                for (const Json &element : value)
                    lines.append(json::textOf(element));
            } else {
                lines.append(json::textOf(value));
            }
        }
        return lines.join(QLatin1Char('\n'));
    }
    const Json &message = json::member(body, "message");
    if (message.is_string())
        return json::textOf(message);
    const Json &error = json::member(body, "error");
    if (error.is_string())
        return json::textOf(error);
    return std::nullopt;
}

QString schedulingRequestFailureText(const RequestFailure &failure)
{
    if (failure.response()) {
        if (std::optional<QString> said = schedulingAnswerText(failure.response()->body))
            return *said;
    }
    if (const std::exception_ptr under = failure.error()) {
        try {
            std::rethrow_exception(under);
        } catch (const AppException &mapped) {
            return mapped.message();
        } catch (...) {
        }
    }
    return schedulingUnreachableMessage();
}

} // namespace

QString schedulingErrorMessage(std::exception_ptr failure)
{
    if (!failure)
        return schedulingUnreadableMessage();
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure &request) {
        return schedulingRequestFailureText(request);
    } catch (const AppException &app) {
        return app.message();
    } catch (...) {
        return schedulingUnreadableMessage();
    }
}

} // namespace kelvra

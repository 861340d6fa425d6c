#include "features/restaurant/common/state/restaurant_order_failure.h"

#include "data/api/request_failure.h"
#include "data/repositories/restaurant/restaurant_order_state_error.h"
#include "foundation/errors/exceptions.h"
#include "foundation/utils/json.h"

#include <QtCore/QLoggingCategory>

#include <optional>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace kelvra {

Q_LOGGING_CATEGORY(lcRestaurantOrder, "kelvra.RestaurantOrder")

namespace {

const QString kRestaurantOrderBadStatePrefix = u"Bad state: "_s;

// A state failure: ours, or any std::logic_error that is not one of its argument or range
// kinds (the floor's refusals, a client's missing check id), whose text is "Bad state: " +
// message or the message alone.
std::optional<QString> restaurantOrderStateMessage(const std::exception &error)
{
    if (const auto *order = dynamic_cast<const RestaurantOrderStateError *>(&error))
        return order->message();
    if (!dynamic_cast<const std::logic_error *>(&error) ||
        dynamic_cast<const std::invalid_argument *>(&error) ||
        dynamic_cast<const std::out_of_range *>(&error) ||
        dynamic_cast<const std::length_error *>(&error) ||
        dynamic_cast<const std::domain_error *>(&error))
        return std::nullopt;
    QString text = QString::fromUtf8(error.what());
    if (text.startsWith(kRestaurantOrderBadStatePrefix))
        text = text.mid(kRestaurantOrderBadStatePrefix.size());
    return text;
}

// What a failure says for itself, when it is an application or state error.
std::optional<QString> restaurantOrderOwnSentence(std::exception_ptr error)
{
    if (!error)
        return std::nullopt;
    try {
        std::rethrow_exception(error);
    } catch (const AppException &app) {
        return app.message();
    } catch (const std::exception &other) {
        return restaurantOrderStateMessage(other);
    } catch (...) {
        return std::nullopt;
    }
}

// The log line names the failure's kind and status only.
QString restaurantOrderLogText(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure &request) {
        QString text = u"RequestFailure("_s + failureKindName(request.kind());
        if (request.status())
            text += u", HTTP "_s + QString::number(*request.status());
        return text + u"): "_s + QString::fromUtf8(request.what());
    } catch (...) {
        return restaurantOrderFailureText(failure);
    }
}

} // namespace

QString restaurantOrderFailureText(std::exception_ptr failure)
{
    if (!failure)
        return {};
    try {
        std::rethrow_exception(failure);
    } catch (const AppException &app) {
        return app.toString();
    } catch (const std::exception &other) {
        if (const std::optional<QString> state = restaurantOrderStateMessage(other))
            return kRestaurantOrderBadStatePrefix + *state;
        return QString::fromUtf8(other.what());
    } catch (...) {
        return u"Unknown error"_s;
    }
}

QString restaurantOrderFailureLogText(std::exception_ptr failure)
{
    if (!failure)
        return {};
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure &request) {
        QString text = u"RequestFailure("_s + failureKindName(request.kind());
        if (request.status())
            text += u", HTTP "_s + QString::number(*request.status());
        text += u")"_s;
        if (request.status() && request.message() && !request.message()->isEmpty())
            text += u": "_s + *request.message();
        return text;
    } catch (...) {
        return restaurantOrderFailureText(failure);
    }
}

QString restaurantOrderError(std::exception_ptr failure)
{
    qCWarning(lcRestaurantOrder).noquote()
        << u"Restaurant order action failed: "_s + restaurantOrderLogText(failure);
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure &request) {
        if (const std::optional<QString> own = restaurantOrderOwnSentence(request.error()))
            return *own;
        if (request.response()) {
            const Json &message = json::member(request.response()->body, "message");
            if (request.response()->body.is_object() && message.is_string())
                return QString::fromStdString(message.get<std::string>());
        }
        return u"Connection interrupted. Check the connection and retry."_s;
    } catch (...) {
        if (const std::optional<QString> own = restaurantOrderOwnSentence(failure))
            return *own;
    }
    return u"Could not update the order. Refresh it and retry."_s;
}

} // namespace kelvra

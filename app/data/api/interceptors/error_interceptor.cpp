#include "data/api/interceptors/error_interceptor.h"

#include "foundation/errors/exceptions.h"
#include "foundation/utils/json.h"

#include <QtCore/QStringList>

#include <optional>

namespace kelvra {

namespace {

std::optional<QString> textMember(const Json &body, std::string_view key)
{
    const Json &value = json::member(body, key);
    if (!value.is_string())
        return std::nullopt;
    return json::textOf(value);
}

// Numbers keep the form they arrived in: 3 stays "3", 2.0 stays "2.0".
QString quantityText(const Json &item, std::string_view amountKey,
                     std::initializer_list<std::string_view> unitKeys)
{
    const Json &amount = json::member(item, amountKey);
    QString text;
    if (amount.is_null())
        text = QStringLiteral("0");
    else if (amount.is_number())
        text = QString::fromStdString(amount.dump());
    else
        text = json::textOf(amount);
    for (const std::string_view key : unitKeys) {
        const Json &unit = json::member(item, key);
        if (unit.is_null())
            continue;
        const QString unitText = json::textOf(unit);
        if (!unitText.isEmpty())
            return text + QLatin1Char(' ') + unitText;
        return text;
    }
    return text;
}

std::optional<QString> insufficientStockSentence(const Json &body)
{
    const Json &items = json::member(body, "insufficient_stock");
    if (!items.is_array())
        return std::nullopt;
    QStringList parts;
    for (const Json &item : items) {
        if (!item.is_object())
            continue;
        const Json &title = json::member(item, "product_title");
        const QString product = title.is_null() ? QStringLiteral("Item") : json::textOf(title);
        parts << product + QStringLiteral(": requested ") +
                     quantityText(item, "requested",
                                  {"requested_unit", "entered_unit_code", "selling_unit_code"}) +
                     QStringLiteral(", available ") +
                     quantityText(
                         item, "available",
                         {"available_unit", "inventory_selling_unit_code", "base_unit_code"});
    }
    if (parts.isEmpty())
        return std::nullopt;
    return QStringLiteral("Insufficient stock for one or more items: ") +
           parts.join(QStringLiteral("; "));
}

std::optional<QString> serverMessage(const Json &body)
{
    if (!body.is_object())
        return std::nullopt;
    if (auto sentence = insufficientStockSentence(body))
        return sentence;
    for (const std::string_view key : {"message", "error", "errors"}) {
        if (auto text = textMember(body, key))
            return text;
    }
    return std::nullopt;
}

// Field name to its list of messages, in the server's order.
Json validationErrors(const Json &body)
{
    Json errors = Json::object();
    const Json &fields = json::member(body, "errors");
    if (!fields.is_object())
        return errors;
    for (const auto &[key, value] : fields.items()) {
        Json list = Json::array();
        if (value.is_array()) {
            for (const Json &element : value)
                list.push_back(json::textOf(element).toStdString());
        } else if (value.is_string()) {
            list.push_back(value);
        } else {
            continue;
        }
        errors[key] = std::move(list);
    }
    return errors;
}

std::optional<QString> firstValidationMessage(const Json &errors)
{
    for (const auto &[key, list] : errors.items()) {
        for (const Json &message : list) {
            const QString text = json::textOf(message);
            if (!text.trimmed().isEmpty())
                return text;
        }
    }
    return std::nullopt;
}

bool hasSocketFailure(const std::exception_ptr &error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const SocketFailure &) {
        return true;
    } catch (...) {
        return false;
    }
}

std::exception_ptr mapStatus(const RequestFailure &failure)
{
    const std::optional<HttpResponse> &response = failure.response();
    const int status = response ? response->statusCode : 0;
    const Json body = response ? response->body : Json();
    const std::optional<QString> fromServer = serverMessage(body);
    const auto message = [&](const char *fallback) {
        return fromServer.value_or(QString::fromUtf8(fallback));
    };
    // Every exception keeps the status, so a caller can tell a rejected request apart.
    const std::optional<int> statusCode =
        response ? std::optional<int>(status) : std::optional<int>();

    switch (status) {
    case 400:
        return std::make_exception_ptr(NetworkException(
            message("Bad request."), QStringLiteral("BAD_REQUEST"), nullptr, statusCode));
    case 401:
        return std::make_exception_ptr(
            UnauthorizedException(message("Unauthorized. Please log in again."),
                                  QStringLiteral("UNAUTHORIZED"), nullptr, statusCode));
    case 403:
        return std::make_exception_ptr(ForbiddenException(
            message("Access forbidden."), QStringLiteral("FORBIDDEN"), nullptr, statusCode));
    case 404:
        return std::make_exception_ptr(NotFoundException(
            message("Resource not found."), QStringLiteral("NOT_FOUND"), nullptr, statusCode));
    case 422: {
        Json errors = validationErrors(body);
        QString text =
            fromServer
                ? *fromServer
                : firstValidationMessage(errors).value_or(QStringLiteral("Validation failed."));
        return std::make_exception_ptr(ValidationException(std::move(text),
                                                           QStringLiteral("VALIDATION_ERROR"),
                                                           nullptr, statusCode, std::move(errors)));
    }
    case 429:
        return std::make_exception_ptr(
            RateLimitException(message("Too many requests. Please wait and try again."),
                               QStringLiteral("RATE_LIMIT"), nullptr, statusCode));
    case 500:
    case 501:
    case 502:
    case 503:
    case 504:
        return std::make_exception_ptr(
            ServerException(message("Server error. Please try again later."),
                            QStringLiteral("SERVER_ERROR"), nullptr, statusCode));
    default:
        return std::make_exception_ptr(NetworkException(message("An error occurred."),
                                                        QStringLiteral("HTTP_%1").arg(status),
                                                        nullptr, statusCode));
    }
}

} // namespace

std::exception_ptr ErrorInterceptor::mapFailure(const RequestFailure &failure)
{
    const QString noInternet = QStringLiteral("No internet connection. Please check your network.");
    switch (failure.kind()) {
    case FailureKind::ConnectionTimeout:
    case FailureKind::SendTimeout:
    case FailureKind::ReceiveTimeout:
        return std::make_exception_ptr(TimeoutException(
            QStringLiteral("Connection timed out. Please try again."), QStringLiteral("TIMEOUT")));
    case FailureKind::BadCertificate:
        return std::make_exception_ptr(NetworkException(
            QStringLiteral("Security certificate error."), QStringLiteral("BAD_CERTIFICATE")));
    case FailureKind::BadResponse:
        return mapStatus(failure);
    case FailureKind::Cancelled:
        return std::make_exception_ptr(NetworkException(QStringLiteral("Request was cancelled."),
                                                        QStringLiteral("REQUEST_CANCELLED")));
    case FailureKind::ConnectionError:
        return std::make_exception_ptr(
            NoInternetException(noInternet, QStringLiteral("NO_INTERNET")));
    case FailureKind::Unknown:
        if (hasSocketFailure(failure.error())) {
            return std::make_exception_ptr(
                NoInternetException(noInternet, QStringLiteral("NO_INTERNET")));
        }
        break;
    case FailureKind::TransformTimeout:
        break;
    }
    const QString text = failure.message().value_or(QString());
    return std::make_exception_ptr(
        NetworkException(text.isEmpty() ? QStringLiteral("An unexpected error occurred.") : text,
                         QStringLiteral("UNKNOWN")));
}

QCoro::Task<RequestFailure> ErrorInterceptor::onError(RequestFailure failure)
{
    std::exception_ptr mapped = mapFailure(failure);
    co_return failure.withError(mapped, userMessage(mapped));
}

} // namespace kelvra

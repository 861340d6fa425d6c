#include "data/api/uncertain_outcome.h"

#include "data/api/request_failure.h"
#include "foundation/errors/exceptions.h"

#include <QtCore/QUuid>

namespace kelvra {
namespace {

bool isUncertainStatus(int status)
{
    return status == 408 || (status >= 500 && status <= 599);
}

} // namespace

UnreadableAnswerException::UnreadableAnswerException(const QString &detail)
    : AppException(QStringLiteral("The server's answer could not be read: ") + detail,
                   QStringLiteral("UNREADABLE_RESPONSE"))
{}

UnreadableAnswerException::UnreadableAnswerException(QString message, QString code)
    : AppException(std::move(message), std::move(code))
{}

bool isUncertainOutcome(const RequestFailure &failure)
{
    if (const std::optional<int> status = failure.status())
        return isUncertainStatus(*status);
    switch (failure.kind()) {
    case FailureKind::ConnectionTimeout:
    case FailureKind::SendTimeout:
    case FailureKind::ReceiveTimeout:
    case FailureKind::TransformTimeout:
    // A reset or a drop may come after the request left: nothing tells us it did not.
    case FailureKind::ConnectionError:
    case FailureKind::Unknown:
        return true;
    // Refused before anything was sent, or stopped by the caller on purpose.
    case FailureKind::BadCertificate:
    case FailureKind::Cancelled:
    case FailureKind::BadResponse:
        return false;
    }
    return false;
}

bool isUncertainOutcome(std::exception_ptr error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure &failure) {
        return isUncertainOutcome(failure);
    } catch (const UnreadableAnswerException &) {
        return true;
    } catch (const TimeoutException &) {
        return true;
    } catch (const NoInternetException &) {
        return true;
    } catch (const NetworkException &network) {
        if (network.statusCode())
            return isUncertainStatus(*network.statusCode());
        // ServerException without a status still means the server failed mid-way.
        return dynamic_cast<const ServerException *>(&network) != nullptr;
    } catch (const ApiException &api) {
        return api.statusCode() && isUncertainStatus(*api.statusCode());
    } catch (...) {
        return false;
    }
}

bool keepsWriteKey(const RequestFailure &failure)
{
    return failure.status() == 429 || isUncertainOutcome(failure);
}

bool keepsWriteKey(std::exception_ptr error)
{
    if (!error)
        return false;
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure &failure) {
        return keepsWriteKey(failure);
    } catch (const RateLimitException &) {
        return true;
    } catch (const NetworkException &network) {
        if (network.statusCode() == 429)
            return true;
    } catch (const ApiException &api) {
        if (api.statusCode() == 429)
            return true;
    } catch (...) {
    }
    return isUncertainOutcome(error);
}

QString newIdempotencyKey()
{
    return QUuid::createUuid().toString(QUuid::WithoutBraces);
}

RequestOptions idempotentWriteOptions(const QString &idempotencyKey)
{
    RequestOptions options;
    if (!idempotencyKey.isEmpty())
        options.headers.insert(kIdempotencyKeyHeader, idempotencyKey.toUtf8());
    return options;
}

RequestOptions newIdempotentWriteOptions()
{
    return idempotentWriteOptions(newIdempotencyKey());
}

} // namespace kelvra

#include "features/auth/state/temporary_account_session.h"

#include "data/api/endpoints/kelvra_auth_api.h"
#include "data/api/request_failure.h"
#include "foundation/errors/exceptions.h"
#include "foundation/utils/json.h"
#include "foundation/utils/log.h"

#include <QtCore/QPointer>

namespace kelvra {
namespace {

bool isFamily(const ApiException &error)
{
    return dynamic_cast<const UnauthorizedException *>(&error) ||
           dynamic_cast<const ForbiddenException *>(&error) ||
           dynamic_cast<const NotFoundException *>(&error) ||
           dynamic_cast<const ValidationException *>(&error) ||
           dynamic_cast<const RateLimitException *>(&error);
}

// Each field's list element by element; a single value counts as one element.
QStringList fieldMessagesOf(const Json &errors)
{
    QStringList messages;
    if (!errors.is_object())
        return messages;
    for (const auto &[field, value] : errors.items()) {
        Q_UNUSED(field);
        if (value.is_array()) {
            for (const Json &element : value)
                messages << (element.is_string() ? json::textOf(element)
                                                 : QString::fromStdString(element.dump()));
        } else if (value.is_string()) {
            messages << json::textOf(value);
        } else if (!value.is_null()) {
            messages << QString::fromStdString(value.dump());
        }
    }
    return messages;
}

void readFamily(std::exception_ptr error, AccountStepFailure &out)
{
    if (!error)
        return;
    try {
        std::rethrow_exception(error);
    } catch (const ApiException &family) {
        if (!isFamily(family))
            return;
        out.familyMessage = family.message();
        if (family.errors())
            out.fieldMessages = fieldMessagesOf(*family.errors());
    } catch (...) {
    }
}

} // namespace

AccountStepFailure AccountStepFailure::read(std::exception_ptr failure)
{
    AccountStepFailure out;
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure &request) {
        out.isRequest = true;
        out.status = request.status();
        readFamily(request.error(), out);
        if (const std::optional<HttpResponse> &response = request.response();
            response && response->body.is_object()) {
            const Json &message = json::member(response->body, "message");
            if (message.is_string())
                out.answerMessage = json::textOf(message);
        }
    } catch (const FormatException &format) {
        out.formatMessage = format.message();
    } catch (...) {
        readFamily(failure, out);
    }
    return out;
}

QCoro::Task<> OwnAccountSteps::run(Step step)
{
    if (m_busy)
        co_return;
    const QPointer<OwnAccountSteps> self(this);
    m_busy = true;
    m_error.reset();
    m_information.reset();
    Q_EMIT changed();
    std::exception_ptr failure;
    try {
        co_await step();
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure)
        stepFailed(failure);
    m_busy = false;
    Q_EMIT changed();
}

QCoro::Task<> endTemporarySession(std::shared_ptr<KelvraAuthApi> api, QString accessToken,
                                  QString logPrefix)
{
    try {
        co_await api->endSession(std::move(accessToken));
    } catch (const RequestFailure &failure) {
        const std::optional<int> status = failure.status();
        qCWarning(lcKelvraAuth).noquote()
            << logPrefix + failure.message().value_or(failureKindName(failure.kind())) +
                   QStringLiteral(" (") +
                   (status ? QString::number(*status) : QStringLiteral("null")) +
                   QStringLiteral(").");
    }
}

} // namespace kelvra

#include "moc_temporary_account_session.cpp"

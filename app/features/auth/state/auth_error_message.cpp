#include "features/auth/state/auth_error_message.h"

#include "data/api/request_failure.h"
#include "foundation/errors/exceptions.h"
#include "foundation/utils/log.h"

#include <stdexcept>

namespace kelvra {

namespace {

// The failure's own text, in the forms the rule's text table tests.
QString authErrorTextForm(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure &failure) {
        QString text = QStringLiteral("RequestFailure [") + failureKindName(failure.kind()) +
                       QStringLiteral("]: ") + failure.message().value_or(QStringLiteral("null"));
        if (failure.error())
            text += QStringLiteral("\nError: ") + describe(failure.error());
        return text;
    } catch (const std::logic_error &e) {
        // State errors ("Bad state: ...") read as their own text.
        return QString::fromUtf8(e.what());
    } catch (...) {
    }
    return describe(error);
}

} // namespace

QString authErrorMessage(std::exception_ptr error)
{
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure &failure) {
        if (std::optional<QString> message = requestFailureMessage(failure))
            return *message;
    } catch (const AppException &e) {
        return e.message();
    } catch (...) {
    }

    const QString text = authErrorTextForm(error);
    const auto has = [&text](const char *part) { return text.contains(QLatin1String(part)); };
    if (text.startsWith(QLatin1String("Exception: ")))
        return text.mid(11);
    if (has("401"))
        return QStringLiteral("Invalid email or password");
    if (has("403"))
        return QStringLiteral("Access denied");
    if (has("404"))
        return QStringLiteral("User not found");
    if (has("500") || has("502") || has("503"))
        return QStringLiteral("Server error. Please try again later.");
    if (has("SocketException") || has("Connection"))
        return QStringLiteral(
            "Unable to connect to server. Please check your internet connection.");
    if (has("timeout"))
        return QStringLiteral("Connection timed out. Please try again.");
    if (has("RequestFailure") || has("Exception:"))
        return QStringLiteral("Something went wrong. Please try again.");
    return text;
}

} // namespace kelvra

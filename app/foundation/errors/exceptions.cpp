#include "foundation/errors/exceptions.h"

namespace kelvra {

AppException::AppException(QString message, std::optional<QString> code, std::exception_ptr cause)
    : m_message(std::move(message))
    , m_code(std::move(code))
    , m_cause(std::move(cause))
{
    m_what = toString().toStdString();
}

AppException::~AppException() = default;

QString AppException::toString() const
{
    return QStringLiteral("AppException: ") + m_message + QStringLiteral(" (code: ") +
           (m_code ? *m_code : QStringLiteral("null")) + QLatin1Char(')');
}

const char *AppException::what() const noexcept
{
    return m_what.c_str();
}

ApiException::ApiException(QString message, std::optional<QString> code, std::exception_ptr cause,
                           std::optional<int> statusCode, std::optional<FieldErrors> errors)
    : AppException(std::move(message), std::move(code), std::move(cause))
    , m_statusCode(statusCode)
    , m_errors(std::move(errors))
{}

FormatException::FormatException(const QString &message)
    : std::runtime_error(message.toStdString())
{}

QString describe(std::exception_ptr error)
{
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const AppException &e) {
        return e.toString();
    } catch (const FormatException &e) {
        return QStringLiteral("FormatException: ") + e.message();
    } catch (const std::exception &e) {
        return QStringLiteral("Exception: ") + QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

QString userMessage(std::exception_ptr error)
{
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const AppException &e) {
        return e.message();
    } catch (const FormatException &e) {
        return e.message();
    } catch (...) {
    }
    QString text = describe(error);
    if (text.startsWith(QStringLiteral("Exception: ")))
        text = text.mid(11);
    return text;
}

} // namespace kelvra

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
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}

QString failureTextForm(std::exception_ptr error)
{
    if (!error)
        return {};
    try {
        std::rethrow_exception(error);
    } catch (const AppException &) {
    } catch (const FormatException &) {
    } catch (const std::exception &) {
        return QStringLiteral("Exception: ") + describe(error);
    } catch (...) {
    }
    return describe(error);
}

QString userMessage(std::exception_ptr error, const MessageForm &form)
{
    if (!error)
        return {};
    QString text;
    try {
        std::rethrow_exception(error);
    } catch (const AppException &e) {
        text = form.familyMessage ? e.message() : e.toString();
    } catch (const FormatException &e) {
        text = e.message();
    } catch (const std::exception &e) {
        text = QString::fromUtf8(e.what());
    } catch (...) {
        text = form.unknown;
    }
    return form.dropInnerPrefix ? withoutExceptionPrefix(std::move(text)) : text;
}

QString withoutExceptionPrefix(QString text)
{
    const qsizetype at = text.indexOf(QStringLiteral("Exception: "));
    if (at >= 0)
        text.remove(at, 11);
    return text;
}

} // namespace kelvra

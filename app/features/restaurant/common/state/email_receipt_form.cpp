#include "features/restaurant/common/state/email_receipt_form.h"

#include "data/api/request_failure.h"
#include "foundation/errors/exceptions.h"
#include "foundation/utils/json.h"
#include "services/pos_receipt_service.h"

using namespace Qt::StringLiterals;

namespace kelvra {

EmailRestaurantReceiptForm::EmailRestaurantReceiptForm(QString documentWord)
    : m_documentWord(std::move(documentWord))
{}

QString EmailRestaurantReceiptForm::title() const
{
    return u"Email "_s + m_documentWord;
}

QString EmailRestaurantReceiptForm::explanation() const
{
    return u"Send the branded "_s + m_documentWord +
           u" with a PDF attachment. Confirm the recipient before sending."_s;
}

QString EmailRestaurantReceiptForm::sendLabel() const
{
    return m_sending ? u"Sending..."_s : u"Send "_s + m_documentWord;
}

std::optional<QString> EmailRestaurantReceiptForm::validateAddress(const QString &text)
{
    // The same address rule as an e-mailed retail receipt.
    if (PosReceiptService::validRecipient(u"mail"_s, text))
        return std::nullopt;
    return u"Enter a valid email address"_s;
}

QString EmailRestaurantReceiptForm::begin(const QString &text)
{
    m_sending = true;
    m_failure.reset();
    return text.trimmed();
}

QString EmailRestaurantReceiptForm::failureText(std::exception_ptr error) const
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const RequestFailure &failure) {
        const std::optional<HttpResponse> &answer = failure.response();
        if (answer && answer->body.is_object()) {
            const Json &message = json::member(answer->body, "message");
            if (!message.is_null())
                return json::textOf(message);
            return userMessage(std::current_exception());
        }
    } catch (...) {
    }
    const QString document = m_documentWord == u"check"_s ? u"Check"_s : u"Receipt"_s;
    return document + u" could not be emailed. Check the connection and retry."_s;
}

} // namespace kelvra

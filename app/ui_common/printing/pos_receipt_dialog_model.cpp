#include "ui_common/printing/pos_receipt_dialog_model.h"

#include <QtCore/QList>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

PosReceiptDialogModel::PosReceiptDialogModel(PosReceiptDialogArgs args)
    : m_args(std::move(args))
    , m_recipient(m_args.initialRecipient.value_or(QString()))
    , m_country(phoneCountryByIso(u"MV"_s).value_or(defaultPhoneCountry()))
{
    applySplit(m_recipient);
}

PosReceiptDialogModel::SplitPhone PosReceiptDialogModel::splitPhone(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (!trimmed.startsWith(u'+'))
        return {std::nullopt, trimmed};
    QList<PhoneCountry> matches;
    for (const PhoneCountry &country : phoneCountries()) {
        if (!country.callingCode.isEmpty() && trimmed.startsWith(u'+' + country.callingCode))
            matches.append(country);
    }
    if (matches.isEmpty())
        return {std::nullopt, trimmed};
    std::stable_sort(matches.begin(), matches.end(),
                     [](const PhoneCountry &a, const PhoneCountry &b) {
                         return a.callingCode.size() > b.callingCode.size();
                     });
    const PhoneCountry *picked = &matches.front();
    for (const PhoneCountry &country : matches) {
        const qsizetype length = trimmed.size() - country.callingCode.size() - 1;
        if (length >= country.minLength && length <= country.maxLength) {
            picked = &country;
            break;
        }
    }
    return {*picked, trimmed.mid(picked->callingCode.size() + 1)};
}

void PosReceiptDialogModel::applySplit(const QString &text)
{
    SplitPhone split = splitPhone(text);
    if (split.country)
        m_country = *split.country;
    m_nationalNumber = split.nationalNumber;
}

void PosReceiptDialogModel::loaded(const std::optional<Json> &saved)
{
    m_loading = false;
    if (!saved)
        return;
    const Json &recipient = json::member(*saved, "recipient");
    m_recipient =
        recipient.is_string() ? QString::fromStdString(recipient.get<std::string>()) : QString();
    applySplit(m_recipient);
    m_locked = true;
    const Json &deliveryId = json::member(*saved, "delivery_id");
    m_submitted = deliveryId.is_string();
}

void PosReceiptDialogModel::loadFailed(const QString &text)
{
    m_loading = false;
    m_error = text;
}

std::optional<QString> PosReceiptDialogModel::beginSend()
{
    if (!canSend())
        return std::nullopt;
    const bool composePhone = isSms() && !m_locked;
    // A whole number typed into the national field picks its own country.
    if (composePhone && m_nationalNumber.trimmed().startsWith(u'+'))
        applySplit(m_nationalNumber);
    const QString national = m_nationalNumber.trimmed();
    const QString recipient = composePhone ? u'+' + m_country.callingCode + national : m_recipient;
    const bool lengthFits = !composePhone || (national.size() >= m_country.minLength &&
                                              national.size() <= m_country.maxLength);
    if (!lengthFits || !PosReceiptService::validRecipient(m_args.channel, recipient)) {
        m_error = isSms() ? u"Enter a valid phone number for "_s + m_country.name + u'.'
                          : u"Enter a valid email address."_s;
        return std::nullopt;
    }
    m_sending = true;
    m_error.reset();
    return recipient;
}

QString PosReceiptDialogModel::resultMessage(const PosReceiptResult &result)
{
    if (result.status() == PosReceiptResult::statusFailed)
        return u"Receipt request failed. See Notification Logs for details."_s;
    if (result.status() == PosReceiptResult::statusLocalQueued)
        return u"Receipt saved. Will send after synchronization."_s;
    return u"Receipt request submitted."_s;
}

void PosReceiptDialogModel::sendFailed(const QString &recipient, const QString &failureText)
{
    // A row may now exist under the key with this destination: a retry must send the same.
    m_locked = true;
    m_recipient = recipient;
    QString text = failureText;
    if (text.endsWith(u'.')) // the sentence below adds its own full stop
        text.chop(1);
    m_error = u"Could not submit receipt request: "_s + text +
              u". Any locally saved request remains in Sync; do not recreate the sale."_s;
}

QString PosReceiptDialogModel::title() const
{
    return isSms() ? u"Text receipt"_s : u"Email receipt"_s;
}

QString PosReceiptDialogModel::closeLabel() const
{
    return m_locked ? u"Close"_s : u"Cancel"_s;
}

QString PosReceiptDialogModel::sendLabel() const
{
    return m_locked ? u"Retry submission"_s : u"Send receipt"_s;
}

QString PosReceiptDialogModel::phoneFieldError() const
{
    const QString national = m_nationalNumber.trimmed();
    if (national.isEmpty())
        return {};
    return isValidPhoneNumber(u'+' + m_country.callingCode + national, national)
               ? QString()
               : u"Invalid Mobile Number"_s;
}

} // namespace kelvra

#include "features/restaurant/payments/state/payment_refund_form.h"

#include "data/api/request_failure.h"
#include "features/restaurant/payments/state/payments_provider.h"
#include "foundation/utils/format/formatting.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QUuid>

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

PaymentRefundForm::PaymentRefundForm(PaymentTransaction transaction, std::function<QString()> newId)
    : m_transaction(std::move(transaction))
    , m_newId(newId ? std::move(newId) : std::function<QString()>([] {
        return QUuid::createUuid().toString(QUuid::WithoutBraces);
    }))
{
    m_requestId = m_newId();
    amountText = formatAmountCents(maxAmountCents());
}

std::optional<qint64> PaymentRefundForm::typedCents(const QString &text)
{
    static const QRegularExpression moneyPattern(u"^(\\d+)(?:\\.(\\d{1,2}))?$"_s);
    const QRegularExpressionMatch match = moneyPattern.match(text.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    const QString whole = match.captured(1);
    // More digits than any amount of money has.
    if (whole.size() > 12)
        return std::nullopt;
    QString fraction = match.captured(2);
    while (fraction.size() < 2)
        fraction.append(u'0');
    return whole.toLongLong() * 100 + fraction.toLongLong();
}

qint64 PaymentRefundForm::maxAmountCents() const
{
    return (m_transaction.refundable() - m_transaction.refundableTip()).cents();
}

qint64 PaymentRefundForm::maxTipCents() const
{
    return m_transaction.refundableTip().cents();
}

QString PaymentRefundForm::tipLabel() const
{
    return u"Tip refund (optional, max "_s + formatAmountCents(maxTipCents()) + u")"_s;
}

void PaymentRefundForm::useFullRemaining()
{
    amountText = formatAmountCents(maxAmountCents());
    tipText = formatAmountCents(maxTipCents());
}

std::optional<QString> PaymentRefundForm::amountError() const
{
    const std::optional<qint64> cents = typedCents(amountText);
    if (!cents || *cents > maxAmountCents())
        return amountInvalidMessage();
    return std::nullopt;
}

std::optional<QString> PaymentRefundForm::tipError() const
{
    if (!tipShown())
        return std::nullopt;
    const std::optional<qint64> cents = typedCents(tipText);
    if (!cents || *cents > maxTipCents())
        return tipInvalidMessage();
    return std::nullopt;
}

std::optional<QString> PaymentRefundForm::reasonError() const
{
    if (reasonText.trimmed().isEmpty())
        return reasonMissingMessage();
    return std::nullopt;
}

qint64 PaymentRefundForm::totalCents() const
{
    return addCents(typedCents(amountText).value_or(0), typedCents(tipText).value_or(0));
}

QString PaymentRefundForm::totalText() const
{
    return m_transaction.currency() + u' ' + formatAmountCents(totalCents());
}

void PaymentRefundForm::setReturnItems(QList<PaymentReturnableItem> items)
{
    m_returnItems = std::move(items);
    m_itemsLoaded = true;
}

int PaymentRefundForm::remaining(const QString &orderItemId) const
{
    for (const PaymentReturnableItem &item : m_returnItems) {
        if (item.orderItemId == orderItemId)
            return static_cast<int>(item.remainingQuantity);
    }
    return 0;
}

bool PaymentRefundForm::canAdd(const QString &orderItemId) const
{
    return quantity(orderItemId) < remaining(orderItemId);
}

void PaymentRefundForm::add(const QString &orderItemId)
{
    if (canAdd(orderItemId))
        m_quantities[orderItemId] = quantity(orderItemId) + 1;
}

void PaymentRefundForm::remove(const QString &orderItemId)
{
    if (canRemove(orderItemId))
        m_quantities[orderItemId] = quantity(orderItemId) - 1;
}

bool PaymentRefundForm::restockOffered(const QString &orderItemId) const
{
    if (quantity(orderItemId) <= 0)
        return false;
    for (const PaymentReturnableItem &item : m_returnItems) {
        if (item.orderItemId == orderItemId)
            return item.stockTracked;
    }
    return false;
}

void PaymentRefundForm::setRestock(const QString &orderItemId, bool on)
{
    if (on)
        m_restock.insert(orderItemId);
    else
        m_restock.remove(orderItemId);
}

Json PaymentRefundForm::sentShape(const PaymentRefundRequest &request) const
{
    return PaymentApi::refundBody(request.amount, request.tipAmount, request.reason, QString(),
                                  request.returnItems);
}

std::optional<PaymentRefundRequest> PaymentRefundForm::prepare()
{
    if (amountError() || tipError() || reasonError())
        return std::nullopt;
    const qint64 total = totalCents();
    if (total <= 0) {
        m_error = zeroTotalMessage();
        return std::nullopt;
    }
    m_error.reset();
    PaymentRefundRequest request;
    request.paymentId = m_transaction.id();
    request.amount = Money::fromCents(total, m_transaction.currency());
    request.tipAmount = Money::fromCents(tipShown() ? typedCents(tipText).value_or(0) : 0,
                                         m_transaction.currency());
    request.reason = reasonText.trimmed();
    for (const PaymentReturnableItem &item : m_returnItems) {
        const QString id = item.orderItemId;
        const int count = quantity(id);
        if (count >= 1)
            request.returnItems.append({id, count, m_restock.contains(id)});
    }
    const Json shape = sentShape(request);
    if (m_lastRefused && m_lastSent && *m_lastSent != shape)
        m_requestId = m_newId();
    m_lastSent = shape;
    m_lastRefused = false;
    request.requestId = m_requestId;
    return request;
}

void PaymentRefundForm::failed(std::exception_ptr failure)
{
    QString text = paymentError(failure);
    bool localRefusal = false;
    try {
        std::rethrow_exception(failure);
    } catch (const PaymentRefundBusyError &) {
        localRefusal = true;
    } catch (...) {
    }
    if (localRefusal) {
        // Nothing was sent: the earlier outcome, and the id, stand as they were.
        m_error = text;
        return;
    }
    m_uncertain = paymentRefundUncertain(failure);
    m_lastRefused = !m_uncertain;
    m_error = m_uncertain ? text + uncertainSuffix() : text;
}

} // namespace kelvra

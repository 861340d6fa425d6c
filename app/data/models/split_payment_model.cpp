#include "data/models/split_payment_model.h"

#include "foundation/utils/format/formatting.h"

#include <QtCore/QStringList>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// As the payload writes the number: "50.0", "0.13".
QString splitAmountText(const Money &amount)
{
    return json::textOf(Json(amount.toReal()));
}

qint64 splitLegsCents(const QList<SplitPaymentEntry> &legs,
                      std::optional<SplitPaymentMethod> only = std::nullopt)
{
    qint64 cents = 0;
    for (const SplitPaymentEntry &leg : legs) {
        if (!only || leg.method() == *only)
            cents = addCents(cents, leg.amount().cents());
    }
    return cents;
}

} // namespace

QString splitPaymentGateway(SplitPaymentMethod method)
{
    switch (method) {
    case SplitPaymentMethod::cash:
        return u"cash"_s;
    case SplitPaymentMethod::card:
        return u"card"_s;
    case SplitPaymentMethod::bankTransfer:
        return u"bank_transfer"_s;
    case SplitPaymentMethod::credit:
        return u"credit"_s;
    }
    return {};
}

QString splitPaymentLabel(SplitPaymentMethod method)
{
    switch (method) {
    case SplitPaymentMethod::cash:
        return u"Cash"_s;
    case SplitPaymentMethod::card:
        return u"Card"_s;
    case SplitPaymentMethod::bankTransfer:
        return u"Transfer"_s;
    case SplitPaymentMethod::credit:
        return u"Credit"_s;
    }
    return {};
}

QString splitPaymentIcon(SplitPaymentMethod method)
{
    switch (method) {
    case SplitPaymentMethod::cash:
        return u"payments"_s;
    case SplitPaymentMethod::card:
        return u"credit_card"_s;
    case SplitPaymentMethod::bankTransfer:
        return u"account_balance"_s;
    case SplitPaymentMethod::credit:
        return u"account_balance_wallet"_s;
    }
    return {};
}

QString enumText(SplitPaymentMethod method)
{
    switch (method) {
    case SplitPaymentMethod::cash:
        return u"SplitPaymentMethod.cash"_s;
    case SplitPaymentMethod::card:
        return u"SplitPaymentMethod.card"_s;
    case SplitPaymentMethod::bankTransfer:
        return u"SplitPaymentMethod.bankTransfer"_s;
    case SplitPaymentMethod::credit:
        return u"SplitPaymentMethod.credit"_s;
    }
    return {};
}

SplitPaymentEntry::SplitPaymentEntry(SplitPaymentMethod method, Money amount,
                                     std::optional<QString> reference)
    : m_method(method)
    , m_amount(amount)
    , m_reference(std::move(reference))
{}

Json SplitPaymentEntry::toTransactionJson() const
{
    Json out = Json::object();
    out["kind"] = "sale";
    out["amount"] = m_amount.toReal();
    out["gateway"] = splitPaymentGateway(m_method).toStdString();
    if (m_reference && !m_reference->isEmpty())
        out["reference"] = m_reference->toStdString();
    return out;
}

QString SplitPaymentEntry::toString() const
{
    return u"SplitPaymentEntry(method: "_s + splitPaymentLabel(m_method) + u", amount: "_s +
           splitAmountText(m_amount) + u", reference: "_s + m_reference.value_or(u"null"_s) +
           u")"_s;
}

SplitPaymentState::SplitPaymentState(QList<SplitPaymentEntry> payments, Money giftCardAmount,
                                     std::optional<QString> giftCardCode, Money storeCreditAmount,
                                     Money tipAmount)
    : m_payments(std::move(payments))
    , m_giftCardAmount(giftCardAmount)
    , m_giftCardCode(std::move(giftCardCode))
    , m_storeCreditAmount(storeCreditAmount)
    , m_tipAmount(tipAmount)
{}

qint64 SplitPaymentState::totalSplitPaymentsCents() const
{
    return splitLegsCents(m_payments);
}

qint64 SplitPaymentState::totalPaidCents() const
{
    return addCents(addCents(totalSplitPaymentsCents(), m_giftCardAmount.cents()),
                    m_storeCreditAmount.cents());
}

qint64 SplitPaymentState::creditCents() const
{
    return splitLegsCents(m_payments, SplitPaymentMethod::credit);
}

std::optional<SplitPaymentMethod> SplitPaymentState::primaryMethod() const
{
    std::optional<SplitPaymentMethod> best;
    qint64 bestCents = 0;
    for (const SplitPaymentEntry &entry : m_payments) {
        const qint64 cents = entry.amount().cents();
        if (!best || cents > bestCents) {
            best = entry.method();
            bestCents = cents;
        }
    }
    return best;
}

QString SplitPaymentState::getPaymentMethodDisplay() const
{
    QStringList names;
    if (m_giftCardAmount.cents() > 0)
        names << u"Gift Card"_s;
    if (m_storeCreditAmount.cents() > 0)
        names << u"Store Credit"_s;
    for (const SplitPaymentEntry &entry : m_payments) {
        const QString label = splitPaymentLabel(entry.method());
        if (!names.contains(label))
            names << label;
    }
    if (names.isEmpty())
        return u"None"_s;
    if (names.size() == 1)
        return names.first();
    return u"Split ("_s + names.join(u", "_s) + u")"_s;
}

SplitPaymentState SplitPaymentState::addPayment(SplitPaymentEntry entry) const
{
    SplitPaymentState next = *this;
    next.m_payments.append(std::move(entry));
    return next;
}

SplitPaymentState SplitPaymentState::removePaymentAt(qsizetype index) const
{
    if (index < 0 || index >= m_payments.size())
        throw std::out_of_range("no payment leg at that index");
    SplitPaymentState next = *this;
    next.m_payments.removeAt(index);
    return next;
}

SplitPaymentState SplitPaymentState::clearPayments() const
{
    SplitPaymentState next = *this;
    next.m_payments.clear();
    return next;
}

SplitPaymentState SplitPaymentState::withTip(Money amount) const
{
    SplitPaymentState next = *this;
    next.m_tipAmount = std::move(amount);
    return next;
}

SplitPaymentState SplitPaymentState::withStoreCredit(Money amount) const
{
    SplitPaymentState next = *this;
    next.m_storeCreditAmount = std::move(amount);
    return next;
}

SplitPaymentState SplitPaymentState::withGiftCard(std::optional<QString> code, Money amount) const
{
    SplitPaymentState next = *this;
    next.m_giftCardCode = std::move(code);
    next.m_giftCardAmount = std::move(amount);
    return next;
}

QList<SplitPaymentEntry> SplitPaymentState::offlineLegs(const Money &change) const
{
    bool hasCreditLeg = false;
    for (const SplitPaymentEntry &entry : m_payments)
        hasCreditLeg = hasCreditLeg || entry.method() == SplitPaymentMethod::credit;
    if (m_giftCardAmount.cents() > 0 || m_storeCreditAmount.cents() > 0 || hasCreditLeg)
        throw SplitPaymentStateError(
            u"Gift card, store credit and credit payments require an online connection."_s);
    if (change.isNegative())
        throw SplitPaymentStateError(u"Invalid cash change amount."_s);

    // In cents: the change is the sale's, the legs the checkout's, one amount each.
    qint64 changeLeft = change.cents();
    QList<SplitPaymentEntry> legs;
    for (const SplitPaymentEntry &entry : m_payments) {
        if (entry.amount().cents() <= 0)
            throw SplitPaymentStateError(u"Payment amounts must be positive."_s);
        qint64 cents = entry.amount().cents();
        if (entry.method() == SplitPaymentMethod::cash) {
            const qint64 taken = std::min(cents, changeLeft);
            cents -= taken;
            changeLeft -= taken;
        }
        if (cents > 0)
            legs.append(SplitPaymentEntry(entry.method(),
                                          Money::fromCents(cents, entry.amount().currency()),
                                          entry.reference()));
    }
    if (changeLeft > 0 || legs.isEmpty())
        throw SplitPaymentStateError(
            u"Cash change exceeds the cash tender or no payment remains."_s);
    return legs;
}

QList<Json> SplitPaymentState::toOfflineTransactions(const Money &change) const
{
    QList<Json> transactions;
    for (const SplitPaymentEntry &leg : offlineLegs(change))
        transactions.append(leg.toTransactionJson());
    return transactions;
}

QString SplitPaymentState::toString() const
{
    return u"SplitPaymentState(payments: "_s + QString::number(m_payments.size()) +
           u", giftCard: "_s + splitAmountText(m_giftCardAmount) + u", storeCredit: "_s +
           splitAmountText(m_storeCreditAmount) + u", tip: "_s + splitAmountText(m_tipAmount) +
           u", total: "_s + splitAmountText(Money::fromCents(totalPaidCents())) + u")"_s;
}

Money splitPaymentChange(const Money &change)
{
    if (change.isNegative() || !change.isInRange())
        throw SplitPaymentStateError(u"Invalid cash change amount."_s);
    return change;
}

} // namespace kelvra

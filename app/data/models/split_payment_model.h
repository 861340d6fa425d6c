#pragma once
// The tenders of one payment: legs in cash, by card, by transfer or on the customer's credit
// account, plus gift card, store credit and tip. Immutable; every change yields a new state.
// Every amount is Money, made once where the figure enters (a typed field, a record's real);
// sums and comparisons are in its whole cents, so what is compared is what is shown. The legs
// become JSON numbers only in toTransactionJson and toOfflineTransactions.

#include "data/models/money.h"
#include "foundation/errors/exceptions.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

// In the order the payment screen offers them.
enum class SplitPaymentMethod { cash, card, bankTransfer, credit };

// "cash", "card", "bank_transfer", "credit": the gateway code sent with the leg.
QString splitPaymentGateway(SplitPaymentMethod method);
// "Cash", "Card", "Transfer", "Credit".
QString splitPaymentLabel(SplitPaymentMethod method);
// The name of the line icon on the method's button.
QString splitPaymentIcon(SplitPaymentMethod method);
// "SplitPaymentMethod.bankTransfer".
QString enumText(SplitPaymentMethod method);

// Tenders that cannot be recorded as given; the text is for the cashier.
class SplitPaymentStateError : public AppException {
public:
    explicit SplitPaymentStateError(QString message)
        : AppException(std::move(message), QStringLiteral("invalid_payment"))
    {}
};

class SplitPaymentEntry {
public:
    SplitPaymentEntry(SplitPaymentMethod method, Money amount,
                      std::optional<QString> reference = std::nullopt);

    SplitPaymentMethod method() const { return m_method; }
    const Money &amount() const { return m_amount; }
    const std::optional<QString> &reference() const { return m_reference; }

    // {"kind": "sale", "amount", "gateway", "reference" only when not empty}.
    Json toTransactionJson() const;
    QString toString() const;

    bool operator==(const SplitPaymentEntry &) const = default;

private:
    SplitPaymentMethod m_method;
    Money m_amount;
    std::optional<QString> m_reference;
};

class SplitPaymentState {
public:
    explicit SplitPaymentState(QList<SplitPaymentEntry> payments = {}, Money giftCardAmount = {},
                               std::optional<QString> giftCardCode = std::nullopt,
                               Money storeCreditAmount = {}, Money tipAmount = {});

    const QList<SplitPaymentEntry> &payments() const { return m_payments; }
    const Money &giftCardAmount() const { return m_giftCardAmount; }
    const std::optional<QString> &giftCardCode() const { return m_giftCardCode; }
    const Money &storeCreditAmount() const { return m_storeCreditAmount; }
    const Money &tipAmount() const { return m_tipAmount; }

    // In cents: the legs of one state share a currency, and the holder that reads a sum puts
    // it in its own (the checkout counts in cents, a sale in the store's currency).
    qint64 totalSplitPaymentsCents() const;
    // Legs, gift card and store credit; the tip is not part of it.
    qint64 totalPaidCents() const;
    // The legs on the customer's credit account.
    qint64 creditCents() const;
    // The method of the largest leg, the first entered among equals; none without legs.
    std::optional<SplitPaymentMethod> primaryMethod() const;
    // "None", "Cash", or "Split (Gift Card, Store Credit, Card, Cash)".
    QString getPaymentMethodDisplay() const;

    SplitPaymentState addPayment(SplitPaymentEntry entry) const;
    // Throws std::out_of_range for an index that names no leg.
    SplitPaymentState removePaymentAt(qsizetype index) const;
    SplitPaymentState clearPayments() const;
    SplitPaymentState withTip(Money amount) const;
    SplitPaymentState withStoreCredit(Money amount) const;
    SplitPaymentState withGiftCard(std::optional<QString> code, Money amount) const;

    // The legs of a sale stored without a connection, with the cash change taken from the
    // cash legs in order; a leg the change uses up is left out. Throws SplitPaymentStateError
    // for tenders that need the server, a negative change, a leg that is not a positive
    // amount, and change the cash legs cannot cover.
    QList<SplitPaymentEntry> offlineLegs(const Money &change) const;
    // The same legs as the payload's transactions.
    QList<Json> toOfflineTransactions(const Money &change) const;

    QString toString() const;
    bool operator==(const SplitPaymentState &) const = default;

private:
    QList<SplitPaymentEntry> m_payments;
    Money m_giftCardAmount;
    std::optional<QString> m_giftCardCode;
    Money m_storeCreditAmount;
    Money m_tipAmount;
};

// The cash change of a sale, checked once: a negative one, or one past the shop's range, throws
// SplitPaymentStateError, as a sale must never be recorded on a change nobody gave.
Money splitPaymentChange(const Money &change);

} // namespace kelvra

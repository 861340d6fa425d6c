#pragma once
// The tenders of one payment: legs in cash, by card, by transfer or on the customer's credit
// account, plus gift card, store credit and tip. Immutable; every change yields a new state.
// Sums and comparisons are in whole cents (toCents), so what is compared is what is shown.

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
    SplitPaymentEntry(SplitPaymentMethod method, double amount,
                      std::optional<QString> reference = std::nullopt);

    SplitPaymentMethod method() const { return m_method; }
    double amount() const { return m_amount; }
    const std::optional<QString> &reference() const { return m_reference; }

    // {"kind": "sale", "amount", "gateway", "reference" only when not empty}.
    Json toTransactionJson() const;
    QString toString() const;

    bool operator==(const SplitPaymentEntry &) const = default;

private:
    SplitPaymentMethod m_method;
    double m_amount;
    std::optional<QString> m_reference;
};

class SplitPaymentState {
public:
    explicit SplitPaymentState(QList<SplitPaymentEntry> payments = {}, double giftCardAmount = 0,
                               std::optional<QString> giftCardCode = std::nullopt,
                               double storeCreditAmount = 0, double tipAmount = 0);

    const QList<SplitPaymentEntry> &payments() const { return m_payments; }
    double giftCardAmount() const { return m_giftCardAmount; }
    const std::optional<QString> &giftCardCode() const { return m_giftCardCode; }
    double storeCreditAmount() const { return m_storeCreditAmount; }
    double tipAmount() const { return m_tipAmount; }

    qint64 totalSplitPaymentsCents() const;
    double totalSplitPayments() const;
    // Legs, gift card and store credit; the tip is not part of it.
    qint64 totalPaidCents() const;
    double totalPaid() const;
    double creditAmount() const;
    // The method of the largest leg, the first entered among equals; none without legs.
    std::optional<SplitPaymentMethod> primaryMethod() const;
    // "None", "Cash", or "Split (Gift Card, Store Credit, Card, Cash)".
    QString getPaymentMethodDisplay() const;

    SplitPaymentState addPayment(SplitPaymentEntry entry) const;
    // Throws std::out_of_range for an index that names no leg.
    SplitPaymentState removePaymentAt(qsizetype index) const;
    SplitPaymentState clearPayments() const;
    SplitPaymentState withTip(double amount) const;
    SplitPaymentState withStoreCredit(double amount) const;
    SplitPaymentState withGiftCard(std::optional<QString> code, double amount) const;

    // The transactions of a sale stored without a connection, in whole cents, with the cash
    // change taken from the cash legs in order. Throws SplitPaymentStateError for tenders
    // that need the server, an invalid change, a leg that is not a positive amount, and
    // change the cash legs cannot cover.
    QList<Json> toOfflineTransactions(double changeAmount) const;

    QString toString() const;
    bool operator==(const SplitPaymentState &) const = default;

private:
    QList<SplitPaymentEntry> m_payments;
    double m_giftCardAmount;
    std::optional<QString> m_giftCardCode;
    double m_storeCreditAmount;
    double m_tipAmount;
};

} // namespace kelvra

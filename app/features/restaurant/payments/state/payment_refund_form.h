#pragma once
// The manual refund form of one payment transaction without widgets: the amount, tip and
// reason inputs with their checks, the returned items with their quantities and restock marks,
// the total in cents, and the request id the refund travels under.
//
// The request id is made once per form. It is sent again on every attempt whose body is
// unchanged, so a retry after an uncertain outcome cannot record the refund twice; only after
// a definite refusal (a 4xx other than 408) and an edit does the next attempt get a new id,
// since a server that recognises the id would answer the old refusal again.

#include "data/api/restaurant/payment_api.h"
#include "data/models/restaurant/payment_transaction.h"
#include "foundation/utils/json.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>

#include <exception>
#include <functional>
#include <optional>

namespace kelvra {

struct PaymentRefundRequest {
    QString paymentId;
    // Payment part plus tip, in the payment's currency.
    Money amount;
    Money tipAmount;
    QString reason;
    QString requestId;
    QList<PaymentReturnItem> returnItems;
};

class PaymentRefundForm {
public:
    static constexpr int kReasonLimit = 255;
    static QString amountInvalidMessage()
    {
        return QStringLiteral("Enter an amount within the remaining payment.");
    }
    static QString tipInvalidMessage() { return QStringLiteral("Enter a valid tip refund."); }
    static QString reasonMissingMessage() { return QStringLiteral("A reason is required."); }
    static QString zeroTotalMessage()
    {
        return QStringLiteral("Refund must be greater than zero.");
    }
    static QString uncertainSuffix()
    {
        return QStringLiteral(" The result may be uncertain. Retry the same request or check "
                              "payment history before starting another refund.");
    }

    // `newId` makes request ids (UUID v4 texts by default).
    explicit PaymentRefundForm(PaymentTransaction transaction, std::function<QString()> newId = {});

    const PaymentTransaction &transaction() const { return m_transaction; }

    // Whole cents of a typed amount: digits, optionally a point and one or two digits, with
    // blanks around allowed; none otherwise.
    static std::optional<qint64> typedCents(const QString &text);

    QString amountText;
    QString tipText = QStringLiteral("0");
    QString reasonText;
    bool confirmed = false;

    // The largest payment part, tip excluded, in cents.
    qint64 maxAmountCents() const;
    qint64 maxTipCents() const;
    // The tip input is offered only when some tip is refundable.
    bool tipShown() const { return maxTipCents() > 0; }
    // "Tip refund (optional, max 5.00)".
    QString tipLabel() const;
    void useFullRemaining();

    std::optional<QString> amountError() const;
    std::optional<QString> tipError() const;
    std::optional<QString> reasonError() const;
    // The two inputs added, an unreadable one counting as 0.
    qint64 totalCents() const;
    // "MVR 30.00".
    QString totalText() const;

    // ---- returned items ----
    void setReturnItems(QList<PaymentReturnableItem> items);
    const QList<PaymentReturnableItem> &returnItems() const { return m_returnItems; }
    bool itemsLoaded() const { return m_itemsLoaded; }
    int quantity(const QString &orderItemId) const { return m_quantities.value(orderItemId); }
    int remaining(const QString &orderItemId) const;
    bool canAdd(const QString &orderItemId) const;
    bool canRemove(const QString &orderItemId) const { return quantity(orderItemId) > 0; }
    void add(const QString &orderItemId);
    void remove(const QString &orderItemId);
    // The restock box shows under an item being returned whose stock is tracked.
    bool restockOffered(const QString &orderItemId) const;
    bool restocked(const QString &orderItemId) const { return m_restock.contains(orderItemId); }
    void setRestock(const QString &orderItemId, bool on);

    // ---- sending ----
    const QString &requestId() const { return m_requestId; }
    bool uncertain() const { return m_uncertain; }
    const std::optional<QString> &error() const { return m_error; }
    void setError(std::optional<QString> error) { m_error = std::move(error); }
    // Inputs stay locked after an uncertain outcome: only the same request may go again.
    bool inputsLocked() const { return m_uncertain; }

    // The request to send when every field is valid and the total is above zero; otherwise
    // none (a zero total leaves its message in error()).
    std::optional<PaymentRefundRequest> prepare();
    // The outcome of the attempt prepare() last made.
    void failed(std::exception_ptr failure);

private:
    Json sentShape(const PaymentRefundRequest &request) const;

    PaymentTransaction m_transaction;
    std::function<QString()> m_newId;
    QString m_requestId;
    QList<PaymentReturnableItem> m_returnItems;
    bool m_itemsLoaded = false;
    QHash<QString, int> m_quantities;
    QSet<QString> m_restock;
    bool m_uncertain = false;
    std::optional<QString> m_error;
    // The body (without its id) last sent, and whether its answer was a definite refusal.
    std::optional<Json> m_lastSent;
    bool m_lastRefused = false;
};

} // namespace kelvra

#pragma once
// The refund screen's choices and the rules over them, with no widget: full or by units of
// the lines (each bounded by what the order's returns already hold of it), the reason,
// restock, the amount shown, the check against what is still refundable, and the request that
// is sent.

#include "data/models/order_model.h"
#include "data/models/return_model.h"
#include "data/repositories/order_repository.h"
#include "features/orders/state/order_detail_model.h"
#include "services/refund_service.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstdint>
#include <optional>
#include <utility>

namespace kelvra {

class AuthState;

// The reason chips, in the order they are offered; the last one asks for a typed reason.
const QStringList &refundReasons();
inline constexpr const char *kRefundOtherReason = "Other";

// Only administrators and holders of "orders:refund" may open the form at all.
bool mayRefundOrders(const AuthState &auth);
inline constexpr const char *kRefundNotPermittedText =
    "You do not have permission to refund orders.";

// "5/3/2024 9:07" from the time as the record holds it; "N/A" without one.
QString refundDateText(const std::optional<QDateTime> &createdAt);
// The order's customer name trimmed, else the embedded customer's, else "Walk-in".
QString refundCustomerText(const OrderModel &order);
// A decimal quantity in its shortest form with at least one decimal: 2 -> "2.0", 1.5 -> "1.5".
QString refundQuantityText(double quantity);
// Whole units of a line: a weighed 1.5 kg line offers 1, never 2.
std::int64_t refundableUnits(const LineItemModel &line);
// The tax each line carries, by line id: the order's tax shared over its taxable lines by their
// value after discounts (the order's own discount shared first), each share rounded down and
// the last taxable line taking what is left, so the shares add up to the order's tax.
QHash<QString, std::int64_t> orderLineTaxCents(const OrderModel &order);
// The tax `units` more units of a line give back after `before` went back: counted up to the
// units given back, so the line's last unit takes what rounding left and the whole line comes
// back to its tax to the cent.
std::int64_t refundUnitsTaxCents(std::int64_t lineTaxCents, double quantity, std::int64_t before,
                                 std::int64_t units);

class RefundForm {
public:
    RefundForm() = default;
    // `returns`: the order's return requests, whose units are no longer offered.
    RefundForm(OrderModel order, RefundEligibility eligibility,
               QList<ReturnRequestModel> returns = {});

    const OrderModel &order() const { return m_order; }
    const RefundEligibility &eligibility() const { return m_eligibility; }
    // What the returns already hold of the line.
    OrderLineReturns held(const QString &lineId) const { return m_held.value(lineId); }
    // Whole units less those the returns hold; a line with none left is not offered.
    std::int64_t offeredUnits(const QString &lineId) const;

    bool isFullRefund() const { return m_full; }
    // Choosing partial starts from no units; choosing full keeps them (they are not sent).
    void setFullRefund(bool full);

    const std::optional<QString> &selectedReason() const { return m_reason; }
    // Choosing the chosen chip again clears the choice.
    void toggleReason(const QString &reason);
    const QString &customReason() const { return m_customReason; }
    void setCustomReason(QString text) { m_customReason = std::move(text); }
    bool asksCustomReason() const;
    // The typed text exactly as typed when "Other" is chosen, else the chip, else none.
    std::optional<QString> reasonToSend() const;

    bool restock() const { return m_restock; }
    void setRestock(bool restock) { m_restock = restock; }

    std::int64_t count(const QString &lineId) const;
    bool canIncrease(const QString &lineId) const;
    bool canDecrease(const QString &lineId) const { return count(lineId) > 0; }
    void increase(const QString &lineId);
    void decrease(const QString &lineId);

    // Full: what is left to refund; partial: over the chosen lines, unit price times units
    // with the units' share of the line's tax (none when the prices hold it), never more than
    // is left: what the server refunds for them.
    std::int64_t amountCents() const;
    // The chosen units above 0, in the order they were first chosen, with the restock choice.
    QList<RefundLineItem> lines() const;
    // Why a refund of `amount` may not be sent: more than the order still has to refund.
    std::optional<QString> overRefundable(const Money &amount) const;

    // The request for the previewed amount; no lines for a full refund.
    RefundRequest request(Money previewed, QString idempotencyKey) const;
    // The choices of a request already sent, so a held refund shows what it holds.
    void showRequest(const RefundRequest &request);

private:
    const LineItemModel *line(const QString &lineId) const;

    OrderModel m_order;
    RefundEligibility m_eligibility;
    QHash<QString, OrderLineReturns> m_held;
    QHash<QString, std::int64_t> m_lineTax;
    bool m_full = true;
    std::optional<QString> m_reason;
    QString m_customReason;
    bool m_restock = true;
    QList<std::pair<QString, std::int64_t>> m_counts; // first choice order
};

} // namespace kelvra

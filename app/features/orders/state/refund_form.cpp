#include "features/orders/state/refund_form.h"

#include "foundation/utils/format/formatting.h"
#include "session/auth_state.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra {

const QStringList &refundReasons()
{
    static const QStringList reasons{u"Customer request"_s,
                                     u"Defective product"_s,
                                     u"Wrong item"_s,
                                     u"Not as described"_s,
                                     u"Order error"_s,
                                     u"Duplicate order"_s,
                                     QString::fromLatin1(kRefundOtherReason)};
    return reasons;
}

bool mayRefundOrders(const AuthState &auth)
{
    return auth.isAdmin() || auth.hasPermission(u"orders:refund"_s);
}

QString refundDateText(const std::optional<QDateTime> &createdAt)
{
    if (!createdAt || !createdAt->isValid())
        return u"N/A"_s;
    const QDate date = createdAt->date();
    const QTime time = createdAt->time();
    return u"%1/%2/%3 %4:%5"_s.arg(date.day())
        .arg(date.month())
        .arg(date.year())
        .arg(time.hour())
        .arg(time.minute(), 2, 10, QLatin1Char('0'));
}

QString refundCustomerText(const OrderModel &order)
{
    if (order.customerName()) {
        const QString name = order.customerName()->trimmed();
        if (!name.isEmpty())
            return name;
    }
    if (order.customer() && order.customer()->name()) {
        const QString name = order.customer()->name()->trimmed();
        if (!name.isEmpty())
            return name;
    }
    return u"Walk-in"_s;
}

QString refundQuantityText(double quantity)
{
    QString text = QString::number(quantity, 'g', 15);
    if (!text.contains(u'.') && !text.contains(u'e'))
        text += u".0"_s;
    return text;
}

std::int64_t refundableUnits(const LineItemModel &line)
{
    const double quantity = line.quantity();
    if (!std::isfinite(quantity) || quantity <= 0)
        return 0;
    // A hair under a whole number is that number: 3 read as 2.9999999 still offers 3.
    return static_cast<std::int64_t>(std::floor(quantity + 1e-9));
}

namespace {

// a / b rounded half away from zero, for b > 0.
std::int64_t dividedHalfAway(std::int64_t a, std::int64_t b)
{
    const std::int64_t whole = a / b;
    const std::int64_t rest = a % b;
    if (2 * (rest < 0 ? -rest : rest) >= b)
        return whole + (a < 0 ? -1 : 1);
    return whole;
}

} // namespace

QHash<QString, std::int64_t> orderLineTaxCents(const OrderModel &order)
{
    QHash<QString, std::int64_t> shares;
    const std::int64_t tax = order.totalTaxCents();
    if (tax <= 0)
        return shares;
    struct Share {
        const LineItemModel *line;
        std::int64_t net;
    };
    QList<Share> lines;
    std::int64_t lineDiscounts = 0;
    std::int64_t linesNet = 0;
    for (const LineItemModel &line : order.lineItems()) {
        lines.append(
            {&line, std::max<std::int64_t>(0, line.subtotalCents() - line.totalDiscountCents())});
        lineDiscounts += line.totalDiscountCents();
        linesNet += lines.back().net;
    }
    // What the order took off beyond its lines' own, shared by their value.
    std::int64_t orderDiscount =
        std::max<std::int64_t>(0, order.totalDiscountsCents() - lineDiscounts);
    for (qsizetype i = 0; i < lines.size() && orderDiscount > 0 && linesNet > 0; ++i) {
        const std::int64_t net = lines[i].net;
        const std::int64_t share =
            i == lines.size() - 1 ? orderDiscount : orderDiscount * net / linesNet;
        lines[i].net -= share;
        orderDiscount -= share;
        linesNet -= net;
    }
    std::int64_t taxable = 0;
    for (const Share &share : lines) {
        if (share.line->taxable())
            taxable += share.net;
    }
    std::int64_t taxLeft = tax;
    for (const Share &share : lines) {
        if (!share.line->taxable() || taxable <= 0)
            continue;
        const std::int64_t lineTax = taxLeft * share.net / taxable;
        shares.insert(share.line->id(), lineTax);
        taxLeft -= lineTax;
        taxable -= share.net;
    }
    return shares;
}

std::int64_t refundUnitsTaxCents(std::int64_t lineTaxCents, double quantity, std::int64_t before,
                                 std::int64_t units)
{
    // The line's quantity in thousandths, so a weighed line's unit takes its part by weight.
    const std::int64_t thousandths =
        std::isfinite(quantity) ? static_cast<std::int64_t>(std::llround(quantity * 1000)) : 0;
    if (thousandths <= 0 || lineTaxCents == 0 || units <= 0)
        return 0;
    const auto upTo = [&](std::int64_t given) {
        return dividedHalfAway(lineTaxCents * given * 1000, thousandths);
    };
    return upTo(before + units) - upTo(before);
}

RefundForm::RefundForm(OrderModel order, RefundEligibility eligibility,
                       QList<ReturnRequestModel> returns)
    : m_order(std::move(order))
    , m_eligibility(std::move(eligibility))
    , m_held(orderLineReturns(returns))
    , m_lineTax(orderLineTaxCents(m_order))
{}

std::int64_t RefundForm::offeredUnits(const QString &lineId) const
{
    const LineItemModel *found = line(lineId);
    if (!found)
        return 0;
    return std::max<std::int64_t>(0, refundableUnits(*found) - held(lineId).heldUnits());
}

void RefundForm::setFullRefund(bool full)
{
    if (!full)
        m_counts.clear();
    m_full = full;
}

void RefundForm::toggleReason(const QString &reason)
{
    if (m_reason == reason)
        m_reason.reset();
    else
        m_reason = reason;
}

bool RefundForm::asksCustomReason() const
{
    return m_reason == QString::fromLatin1(kRefundOtherReason);
}

std::optional<QString> RefundForm::reasonToSend() const
{
    if (asksCustomReason())
        return m_customReason;
    return m_reason;
}

std::int64_t RefundForm::count(const QString &lineId) const
{
    for (const auto &[id, units] : m_counts) {
        if (id == lineId)
            return units;
    }
    return 0;
}

const LineItemModel *RefundForm::line(const QString &lineId) const
{
    for (const LineItemModel &candidate : m_order.lineItems()) {
        if (candidate.id() == lineId)
            return &candidate;
    }
    return nullptr;
}

bool RefundForm::canIncrease(const QString &lineId) const
{
    return count(lineId) < offeredUnits(lineId);
}

void RefundForm::increase(const QString &lineId)
{
    if (!canIncrease(lineId))
        return;
    for (auto &[id, units] : m_counts) {
        if (id == lineId) {
            ++units;
            return;
        }
    }
    m_counts.append({lineId, 1});
}

void RefundForm::decrease(const QString &lineId)
{
    for (auto &[id, units] : m_counts) {
        if (id == lineId && units > 0)
            --units;
    }
}

std::int64_t RefundForm::amountCents() const
{
    if (m_full)
        return m_eligibility.refundableCents;
    Money sum;
    for (const LineItemModel &item : m_order.lineItems()) {
        const std::int64_t units = count(item.id());
        if (units <= 0)
            continue;
        sum += Money::fromCents(item.priceCents()) * units;
        // A price that holds its tax gives it back with the price.
        if (!m_order.taxesIncluded())
            sum += Money::fromCents(refundUnitsTaxCents(m_lineTax.value(item.id()), item.quantity(),
                                                        held(item.id()).refundedUnits, units));
    }
    return std::min<std::int64_t>(sum.cents(), m_eligibility.refundableCents);
}

QList<RefundLineItem> RefundForm::lines() const
{
    QList<RefundLineItem> out;
    for (const auto &[id, units] : m_counts) {
        if (units > 0)
            out.append(RefundLineItem{id, units, m_restock});
    }
    return out;
}

std::optional<QString> RefundForm::overRefundable(const Money &amount) const
{
    const Money left = Money::fromCents(m_eligibility.refundableCents, amount.currency());
    if (amount <= left)
        return std::nullopt;
    return u"A refund of %1 is more than the %2 this order still has to refund."_s.arg(
        amount.toText(), left.toText());
}

RefundRequest RefundForm::request(Money previewed, QString idempotencyKey) const
{
    RefundRequest request;
    request.orderId = m_order.id();
    if (!m_full)
        request.lines = lines();
    request.reason = reasonToSend();
    request.restock = m_restock;
    request.amount = std::move(previewed);
    request.idempotencyKey = std::move(idempotencyKey);
    return request;
}

void RefundForm::showRequest(const RefundRequest &request)
{
    m_full = !request.lines.has_value();
    m_counts.clear();
    for (const RefundLineItem &item : request.lines.value_or(QList<RefundLineItem>()))
        m_counts.append({item.lineItemId, item.quantity});
    m_restock = request.restock;
    m_reason.reset();
    m_customReason.clear();
    if (request.reason) {
        if (refundReasons().contains(*request.reason) &&
            *request.reason != QLatin1String(kRefundOtherReason)) {
            m_reason = *request.reason;
        } else {
            m_reason = QString::fromLatin1(kRefundOtherReason);
            m_customReason = *request.reason;
        }
    }
}

} // namespace kelvra

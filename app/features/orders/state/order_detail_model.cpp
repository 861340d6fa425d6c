#include "features/orders/state/order_detail_model.h"

#include "foundation/utils/file_save.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/text_utils.h"
#include "session/auth_state.h"

#include <QtCore/QRegularExpression>
#include <QtCore/QTextBoundaryFinder>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

bool orderSheetIsPaid(const OrderModel &order)
{
    return order.isPaid() || order.financialStatus() == u"paid"_s;
}

QString orderSheetMetaText(const Json &value)
{
    return value.is_string() ? json::toQString(value) : json::textOf(value);
}

const Json &orderSheetMap(const Json &metadata, std::string_view key)
{
    static const Json empty = Json::object();
    const Json &value = json::member(metadata, key);
    return value.is_object() ? value : empty;
}

} // namespace

OrderMoneyFormat orderMoneyFormat(const std::optional<QString> &currency)
{
    return OrderMoneyFormat(hasText(currency) ? *currency : QString::fromLatin1(kDefaultCurrency));
}

QString OrderMoneyFormat::operator()(const Money &amount) const
{
    return m_code + u' ' + formatAmountSeparatedCents(amount.cents(), u","_s, u"."_s);
}

QString OrderMoneyFormat::operator()(double amount) const
{
    return m_code + u' ' + formatAmountSeparated(amount, u","_s, u"."_s);
}

QString orderSheetCurrency(const AuthState &auth)
{
    if (auth.selectedStore() && hasText(auth.selectedStore()->currency()))
        return *auth.selectedStore()->currency();
    return QString::fromLatin1(kDefaultCurrency);
}

// ---- which blocks show ------------------------------------------------------------------

bool isNonPosOrder(const OrderModel &order)
{
    return !order.isPosOrder() && order.sourceName().value_or(QString()) != u"pos"_s;
}

bool hasFulfillmentActivity(const OrderModel &order)
{
    const QString status = order.fulfillmentStatus().value_or(QString());
    return (!status.isEmpty() && status != u"unfulfilled"_s) || order.totalShippingCents() > 0 ||
           order.shippingAddress().has_value();
}

bool showOrderTimeline(const OrderModel &order)
{
    const QString status = order.financialStatus();
    return isNonPosOrder(order) || hasFulfillmentActivity(order) || status == u"pending"_s ||
           status == u"partially_paid"_s || status == u"on_credit"_s;
}

bool showOrderRefund(const OrderModel &order, const OrderPerms &perms)
{
    return perms.canRefund &&
           (orderSheetIsPaid(order) || order.financialStatus() == u"partially_refunded"_s);
}

bool showOrderMarkPaid(const OrderModel &order, const OrderPerms &perms)
{
    const QString status = order.financialStatus();
    return perms.canMarkPaid && (status == u"pending"_s || status == u"partially_paid"_s);
}

bool orderSupportsPaymentProof(const OrderModel &order)
{
    const QString gateway = order.gateway().value_or(QString()).toLower();
    if (gateway.contains(u"transfer"_s) || gateway.contains(u"bank"_s))
        return true;
    for (const TransactionModel &transaction : order.transactions()) {
        if (transaction.gateway().value_or(QString()).toLower().contains(u"transfer"_s))
            return true;
    }
    const QString status = order.financialStatus();
    return status == u"pending"_s || status == u"partially_paid"_s;
}

// ---- customer, address, pickup, note ------------------------------------------------------

std::optional<QString> orderRecipientName(const std::optional<CustomerAddress> &address)
{
    if (!address)
        return std::nullopt;
    QStringList parts;
    if (const auto first = trimmedText(address->firstName()))
        parts << *first;
    if (const auto last = trimmedText(address->lastName()))
        parts << *last;
    if (parts.isEmpty())
        return std::nullopt;
    return parts.join(u' ');
}

QString orderCustomerEmail(const OrderModel &order)
{
    if (order.customer() && hasText(order.customer()->email()))
        return *order.customer()->email();
    return order.email().value_or(QString());
}

QString orderCustomerDisplayName(const OrderModel &order)
{
    if (const auto name = trimmedText(order.customerName()))
        return *name;
    if (order.customer()) {
        if (const auto name = trimmedText(order.customer()->name()))
            return *name;
    }
    if (const auto name = orderRecipientName(order.shippingAddress()))
        return *name;
    if (const auto name = orderRecipientName(order.billingAddress()))
        return *name;
    const QString email = orderCustomerEmail(order);
    if (!email.isEmpty()) {
        const qsizetype at = email.indexOf(u'@');
        return at > 0 ? email.left(at) : email;
    }
    return order.customer() ? u"Guest"_s : u"Walk-in"_s;
}

QString orderAvatarLetter(const QString &name)
{
    if (name.isEmpty())
        return {};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    const qsizetype end = finder.toNextBoundary();
    return name.left(end > 0 ? end : 1).toUpper();
}

std::optional<QString> orderCustomerLinkId(const OrderModel &order)
{
    if (order.customer() && !order.customer()->id().isEmpty())
        return order.customer()->id();
    return std::nullopt;
}

QString formatOrderAddress(const CustomerAddress &address)
{
    QStringList lines;
    if (hasText(address.address1()))
        lines << *address.address1();
    if (hasText(address.address2()))
        lines << *address.address2();
    QStringList place;
    for (const auto &part : {address.city(), address.province(), address.zip()}) {
        if (hasText(part))
            place << *part;
    }
    if (!place.isEmpty())
        lines << place.join(u", "_s);
    if (hasText(address.country()))
        lines << *address.country();
    return lines.isEmpty() ? u"—"_s : lines.join(u'\n');
}

QString sanitizePhoneForTel(const QString &phone)
{
    QString kept;
    for (const QChar c : phone) {
        if ((c >= u'0' && c <= u'9') || c == u'+')
            kept += c;
    }
    return kept;
}

OrderPickupText orderPickupText(const OrderModel &order)
{
    if (order.pickedUpAt())
        return {u"Picked up"_s,
                u"Collected "_s + formatDateTime(order.pickedUpAt()->toLocalTime())};
    if (order.readyForPickupAt())
        return {u"Ready for pickup"_s,
                u"Ready "_s + formatDateTime(order.readyForPickupAt()->toLocalTime())};
    if (order.pickupAt())
        return {u"Preparing for pickup"_s,
                u"Scheduled "_s + formatDateTime(order.pickupAt()->toLocalTime())};
    return {u"Preparing for pickup"_s, std::nullopt};
}

std::optional<QString> visibleOrderNote(const std::optional<QString> &note)
{
    if (!note || note->trimmed().isEmpty())
        return std::nullopt;
    static const QRegularExpression channelLine(
        u"^Channel:\\s*(Phone call|WhatsApp|Instagram|Facebook|TikTok|Other)$"_s,
        QRegularExpression::CaseInsensitiveOption);
    QStringList kept;
    for (const QString &line : note->trimmed().split(u'\n')) {
        if (!channelLine.match(line.trimmed()).hasMatch())
            kept << line;
    }
    const QString text = kept.join(u'\n').trimmed();
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

QString orderShippingLabel(const OrderModel &order)
{
    QStringList titles;
    for (const SelectedShippingMethod &line : order.shippingLines()) {
        const QString title = line.title().trimmed();
        if (!title.isEmpty())
            titles << title;
    }
    return titles.isEmpty() ? u"Shipping"_s : u"Shipping · "_s + titles.join(u", "_s);
}

bool showOrderShippingRow(const OrderModel &order)
{
    return order.totalShippingCents() > 0 || !order.shippingLines().isEmpty();
}

// ---- insurance --------------------------------------------------------------------------

qint64 insuranceAmountCents(const Json &value)
{
    if (value.is_number())
        return toCents(value.get<double>());
    if (value.is_string())
        return toCents(json::parseRealText(json::toQString(value).trimmed()).value_or(0.0));
    return 0;
}

std::optional<OrderInsuranceFigures> orderInsuranceFigures(const OrderModel &order)
{
    if (!order.insuranceClaim())
        return std::nullopt;
    const Json &claim = order.insuranceClaim()->json();
    const auto text = [&claim](std::string_view key) -> std::optional<QString> {
        const Json &value = json::member(claim, key);
        if (value.is_null())
            return std::nullopt;
        return orderSheetMetaText(value);
    };
    OrderInsuranceFigures figures;
    figures.claimId = text("id").value_or(QString());
    figures.payerName = text("payer_name");
    figures.claimReference = text("claim_reference");
    figures.status = text("status");
    const auto money = [&order](qint64 cents) {
        return Money::fromCents(cents, order.moneyCurrency());
    };
    figures.expected = money(insuranceAmountCents(json::member(claim, "expected_amount")));
    const Json &approved = json::member(claim, "approved_amount");
    if (!approved.is_null())
        figures.approved = money(insuranceAmountCents(approved));
    // In cents: 100.10 and 200.20 received against 300.30 approved leave nothing outstanding,
    // where reals would leave 5.7e-14 and offer a payment of "0.00".
    qint64 paidCents = 0;
    for (const TransactionModel &transaction : order.transactions()) {
        const QString kind = transaction.kind().value_or(QString()).toLower();
        if (transaction.gateway().value_or(QString()) == u"insurance"_s &&
            transaction.status().toLower() == u"success"_s &&
            (kind == u"sale"_s || kind == u"capture"_s))
            paidCents = addCents(paidCents, transaction.amountCents());
    }
    const qint64 dueCents = figures.approved.value_or(figures.expected).cents();
    figures.paid = money(paidCents);
    figures.outstanding = money(std::max<qint64>(0, subtractCents(dueCents, paidCents)));
    return figures;
}

bool insurancePaymentOffered(const OrderInsuranceFigures &figures, const OrderPerms &perms)
{
    return perms.canWrite && figures.status.value_or(QString()) != u"denied"_s &&
           figures.outstanding.cents() > 0;
}

// ---- transactions -----------------------------------------------------------------------

QString orderTransactionKind(const TransactionModel &transaction)
{
    return transaction.kind() ? transaction.kind()->toLower() : u"sale"_s;
}

OrderTransactionRole orderTransactionRole(const TransactionModel &transaction)
{
    const QString status = transaction.status().toLower();
    const QString kind = orderTransactionKind(transaction);
    if (status == u"failure"_s || status == u"error"_s)
        return OrderTransactionRole::failed;
    if (kind == u"refund"_s)
        return OrderTransactionRole::refund;
    if (kind == u"void"_s || kind == u"cancel"_s)
        return OrderTransactionRole::voided;
    return OrderTransactionRole::taken;
}

// ---- lines and batches ------------------------------------------------------------------

namespace {

std::optional<QString> orderLineOwnPicture(const LineItemModel &line)
{
    if (line.variant() && line.variant()->image())
        return line.variant()->image()->src();
    if (line.product() && line.product()->primaryImage())
        return line.product()->primaryImage()->src();
    return std::nullopt;
}

} // namespace

bool orderLineNeedsLookup(const LineItemModel &line)
{
    const auto picture = orderLineOwnPicture(line);
    const std::optional<QString> vendor =
        line.product() ? line.product()->vendor() : std::optional<QString>();
    const std::optional<QString> type =
        line.product() ? line.product()->productType() : std::optional<QString>();
    return (!hasText(picture) || !hasText(vendor) || !hasText(type)) && hasText(line.productId());
}

OrderLineView orderLineView(const LineItemModel &line, const std::optional<ProductModel> &product)
{
    OrderLineView view;
    view.picture = orderLineOwnPicture(line);
    if (line.product()) {
        view.vendor = line.product()->vendor();
        view.productType = line.product()->productType();
    }
    if (product) {
        if (!hasText(view.picture)) {
            view.picture.reset();
            const QString variantId = line.variantId().value_or(QString());
            if (!variantId.isEmpty()) {
                for (const VariantModel &variant : product->variants()) {
                    if (variant.id() != variantId)
                        continue;
                    view.picture = variant.image() ? std::optional<QString>(variant.image()->src())
                                                   : variant.imageUrl();
                    break;
                }
            }
            if (!hasText(view.picture) && !product->images().isEmpty())
                view.picture = product->images().first().src();
        }
        // Only an absent value is completed: an empty one is the line's own.
        if (!view.vendor)
            view.vendor = product->vendor();
        if (!view.productType)
            view.productType = product->productType();
    }
    const QString variantTitle = line.variantTitle().value_or(QString());
    view.showVariant = !variantTitle.isEmpty() && variantTitle != u"Default Title"_s;
    view.sku = line.sku().value_or(QString()).trimmed();
    QStringList meta;
    if (hasText(view.vendor))
        meta << *view.vendor;
    if (hasText(view.productType))
        meta << *view.productType;
    if (!view.sku.isEmpty())
        meta << u"SKU "_s + view.sku;
    view.metaLine = meta.join(u" · "_s);
    return view;
}

QString batchAllocationLabel(const LineItemBatchAllocation &allocation)
{
    if (allocation.batch()) {
        if (allocation.batch()->batchNumber())
            return *allocation.batch()->batchNumber();
        if (allocation.batch()->lotNumber())
            return *allocation.batch()->lotNumber();
    }
    return u"Batch"_s;
}

QString batchQuantityText(double quantity)
{
    if (quantity == std::round(quantity))
        return QString::number(static_cast<qint64>(std::round(quantity)));
    return QString::number(quantity, 'f', 2);
}

QString batchAllocationText(const LineItemBatchAllocation &allocation)
{
    return batchAllocationLabel(allocation) + u"  ×"_s + batchQuantityText(allocation.quantity());
}

bool batchAllocationFlagged(const LineItemBatchAllocation &allocation)
{
    const QString status =
        allocation.batch() ? allocation.batch()->status().value_or(QString()) : QString();
    return status == u"expired"_s || status == u"recalled"_s;
}

QString batchAllocationTooltip(const LineItemBatchAllocation &allocation, bool opensBatch)
{
    QStringList lines;
    if (allocation.batch()) {
        if (allocation.batch()->batchNumber())
            lines << u"Batch "_s + *allocation.batch()->batchNumber();
        if (allocation.batch()->lotNumber())
            lines << u"Lot "_s + *allocation.batch()->lotNumber();
        if (allocation.batch()->expirationDate())
            lines << u"Exp "_s + *allocation.batch()->expirationDate();
    }
    lines << u"Qty "_s + batchQuantityText(allocation.quantity());
    if (opensBatch && !allocation.batchId().isEmpty())
        lines << u"Tap to open batch"_s;
    return lines.join(u'\n');
}

// ---- timeline and returns ---------------------------------------------------------------

bool isAdjustmentEvent(const OrderEventModel &event)
{
    return event.type() == u"order_adjustment"_s;
}

QString orderAdjustmentEventTitle(const OrderEventModel &event)
{
    return json::member(event.metadata(), "mode") == Json("exchange") ? u"Exchange completed"_s
                                                                      : u"Order items amended"_s;
}

QString orderAdjustmentSummary(const Json &metadata)
{
    const Json &before = orderSheetMap(metadata, "before");
    const Json &after = orderSheetMap(metadata, "after");
    const Json &result = orderSheetMap(metadata, "result");
    QString currency;
    if (!json::member(after, "currency").is_null())
        currency = orderSheetMetaText(json::member(after, "currency"));
    else if (!json::member(before, "currency").is_null())
        currency = orderSheetMetaText(json::member(before, "currency"));
    const auto money = [](const Json &value) -> std::optional<double> {
        if (value.is_null())
            return std::nullopt;
        return json::parseRealText(orderSheetMetaText(value).trimmed());
    };
    const auto written = [&currency](double amount) {
        return currency + u' ' + QString::number(amount, 'f', 2);
    };

    QStringList parts;
    const bool exchange = json::member(metadata, "mode") == Json("exchange") ||
                          !json::member(result, "replacement_order_id").is_null();
    if (exchange) {
        const auto returned = money(json::member(result, "return_value"));
        const auto replacement = money(json::member(result, "replacement_total"));
        if (returned && replacement)
            parts << written(*returned) + u" credit → "_s + written(*replacement) +
                         u" replacement"_s;
        else
            parts << u"Replacement order created"_s;
        if (const auto credit = money(json::member(result, "store_credit_remaining")))
            parts << written(*credit) + u" credit remaining"_s;
    } else {
        const auto from = money(json::member(before, "total_price"));
        const auto to = money(json::member(after, "total_price"));
        if (from && to)
            parts << u"Total "_s + written(*from) + u" → "_s + written(*to);
    }

    const Json *items = &json::member(after, "items");
    if (!items->is_array())
        items = &json::member(after, "line_items");
    if (items->is_array() && !items->empty()) {
        QStringList shown;
        const std::size_t count = items->size();
        for (std::size_t i = 0; i < std::min<std::size_t>(2, count); ++i) {
            const Json &item = (*items)[i];
            const Json &titleValue = json::member(item, "title");
            const QString title = titleValue.is_null() ? u"Item"_s : orderSheetMetaText(titleValue);
            const auto quantity = money(json::member(item, "quantity"));
            if (!quantity)
                shown << title;
            else if (*quantity == std::round(*quantity))
                shown << QString::number(static_cast<qint64>(*quantity)) + u" × "_s + title;
            else
                shown << QString::number(*quantity, 'g', 15) + u" × "_s + title;
        }
        if (count > 2)
            shown << u"+"_s + QString::number(count - 2) + u" more"_s;
        parts << shown.join(u", "_s);
    }

    if (const auto due = money(json::member(result, "amount_due")); due && *due > 0)
        parts << written(*due) + u" due"_s;
    return parts.join(u" · "_s);
}

QList<std::pair<QString, QString>> orderEventMetadataEntries(const OrderEventModel &event)
{
    static const QStringList skipped{u"carrier"_s, u"tracking_number"_s, u"tracking_url"_s,
                                     u"location"_s, u"marked_by"_s};
    QList<std::pair<QString, QString>> entries;
    if (isAdjustmentEvent(event) || !event.metadata().is_object())
        return entries;
    for (const auto &[key, value] : event.metadata().items()) {
        const QString name = QString::fromStdString(key);
        if (value.is_null() || skipped.contains(name))
            continue;
        entries.append({name, orderSheetMetaText(value)});
    }
    return entries;
}

QString emptyFulfillmentHint(const OrderModel &order)
{
    static const QStringList handedStatuses{u"partial"_s, u"fulfilled"_s, u"shipped"_s,
                                            u"delivered"_s};
    if (order.fulfillmentType().value_or(QString()) == u"pickup"_s)
        return u"Pickup readiness and collection are managed with the pickup actions above."_s;
    const bool paid = orderSheetIsPaid(order);
    const bool handedOver = order.isFulfilled() ||
                            handedStatuses.contains(order.fulfillmentStatus().value_or(QString()));
    if (paid && !handedOver)
        return u"Record the fulfillment handoff before adding delivery tracking."_s;
    if (paid)
        return u"No fulfillment record is attached. Delivery progress can still be updated "
               u"below."_s;
    if (!handedOver)
        return u"Payment is pending. COD, credit, or approved orders can be handed off; delivery "
               u"tracking starts after handoff."_s;
    return u"Payment is pending. Delivery progress can still be updated; record payment "
           u"separately."_s;
}

QString returnStatusLabel(ReturnStatus status)
{
    switch (status) {
    case ReturnStatus::requested:
        return u"Requested"_s;
    case ReturnStatus::approved:
        return u"Approved"_s;
    case ReturnStatus::declined:
        return u"Declined"_s;
    case ReturnStatus::shipped:
        return u"Shipped"_s;
    case ReturnStatus::received:
        return u"Received"_s;
    case ReturnStatus::inspecting:
        return u"Inspecting"_s;
    case ReturnStatus::completed:
        return u"Completed"_s;
    case ReturnStatus::cancelled:
        return u"Cancelled"_s;
    }
    return {};
}

QString returnTypeLabel(ReturnType type)
{
    switch (type) {
    case ReturnType::refund:
        return u"Refund"_s;
    case ReturnType::exchange:
        return u"Exchange"_s;
    case ReturnType::storeCredit:
        return u"Store credit"_s;
    }
    return {};
}

// ---- what the returns hold of each line ---------------------------------------------------

QHash<QString, OrderLineReturns> orderLineReturns(const QList<ReturnRequestModel> &returns)
{
    QHash<QString, OrderLineReturns> byLine;
    for (const ReturnRequestModel &request : returns) {
        const ReturnStatus status = request.status();
        if (status == ReturnStatus::declined || status == ReturnStatus::cancelled)
            continue;
        const bool paidOut = request.returnType() != ReturnType::exchange &&
                             (status == ReturnStatus::completed || hasText(request.refundedAt()) ||
                              hasText(request.refundTransactionId()));
        for (const ReturnLineItemModel &line : request.lineItems()) {
            if (line.orderLineItemId().isEmpty() || line.quantity() <= 0)
                continue;
            OrderLineReturns &held = byLine[line.orderLineItemId()];
            if (!paidOut) {
                held.otherUnits = addCents(held.otherUnits, line.quantity());
                continue;
            }
            held.refundedUnits = addCents(held.refundedUnits, line.quantity());
            const QString currency = request.moneyCurrency();
            std::optional<Money> paid = line.refundAmount(currency);
            if (!paid)
                paid = line.totalPrice(currency);
            if (!paid && line.unitPrice(currency))
                paid = *line.unitPrice(currency) * line.quantity();
            if (paid)
                held.refundedCents = addCents(held.refundedCents, paid->cents());
        }
    }
    return byLine;
}

QString orderLineReturnsText(const OrderLineReturns &held,
                             const std::function<QString(const Money &)> &money)
{
    QStringList parts;
    if (held.refundedUnits > 0)
        parts << u"Refunded %1 · %2"_s.arg(held.refundedUnits)
                     .arg(money(Money::fromCents(held.refundedCents)));
    if (held.otherUnits > 0)
        parts << u"In returns: %1"_s.arg(held.otherUnits);
    return parts.join(u" · "_s);
}

QString orderRefundedLabel(const QHash<QString, OrderLineReturns> &byLine)
{
    std::int64_t units = 0;
    for (const OrderLineReturns &held : byLine)
        units += held.refundedUnits;
    if (units <= 0)
        return u"Refunded"_s;
    return u"Refunded · %1 %2"_s.arg(units).arg(units == 1 ? u"item"_s : u"items"_s);
}

// ---- receipt ----------------------------------------------------------------------------

ReceiptData::OrderExtras orderReceiptExtras(const OrderModel &order, const AuthState &auth)
{
    ReceiptData::OrderExtras extras;
    if (hasText(order.gateway()))
        extras.paymentMethod = *order.gateway();
    else
        extras.paymentMethod = order.isPaid() ? u"paid"_s : u"unpaid"_s;
    if (auth.staff())
        extras.staffName = auth.staff()->name();
    extras.amountPaid = order.totalPrice();
    extras.storeName = u"Kelvra POS"_s;
    if (const auto &store = auth.selectedStore()) {
        if (store->address())
            extras.storeAddress = store->address()->formattedAddress();
        extras.storeEmail = store->email();
        if (!store->name().isEmpty())
            extras.storeName = store->name();
        extras.storePhone = store->phone();
        if (!extras.storePhone && store->address())
            extras.storePhone = store->address()->phone();
    }
    return extras;
}

QString orderInvoiceName(const OrderModel &order)
{
    return order.orderNumber() ? QString::number(*order.orderNumber()) : order.id();
}

QString orderInvoiceFileName(const OrderModel &order)
{
    return cleanFileName(u"invoice-"_s + orderInvoiceName(order) + u".pdf"_s, u"pdf"_s,
                         u"invoice"_s);
}

} // namespace kelvra

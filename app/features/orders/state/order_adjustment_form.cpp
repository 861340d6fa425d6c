#include "features/orders/state/order_adjustment_form.h"

#include "data/models/product_image_url.h"
#include "foundation/utils/format/formatting.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

bool adjustmentStatusIn(const std::optional<QString> &status, std::initializer_list<QString> set)
{
    if (!status)
        return false;
    for (const QString &one : set) {
        if (*status == one)
            return true;
    }
    return false;
}

Json adjustmentPreviewValue(const Json &preview, const char *key, const char *inner = nullptr)
{
    const Json &value = json::member(preview, key);
    return inner ? json::member(value, inner) : value;
}

} // namespace

bool canExchangeOrderItems(const OrderModel &order)
{
    const QString financial = order.financialStatus();
    return !order.isCancelled() && order.customerId().has_value() &&
           order.gateway().value_or(QString()) != u"credit"_s && financial != u"refunded"_s &&
           financial != u"on_credit"_s &&
           adjustmentStatusIn(order.fulfillmentStatus(),
                              {u"fulfilled"_s, u"shipped"_s, u"delivered"_s}) &&
           !order.insuranceClaim().has_value();
}

bool isAdjustmentLineFixed(const LineItemModel &line)
{
    return line.soldByUnit() || line.soldByWeight() || line.batchId().has_value() ||
           !line.batchAllocations().isEmpty();
}

bool canAmendOrderItems(const OrderModel &order)
{
    const QString financial = order.financialStatus();
    if (order.isCancelled() || order.cancelledAt() || order.closedAt())
        return false;
    if (financial == u"refunded"_s || financial == u"partially_refunded"_s)
        return false;
    if (order.fulfillmentStatus() && *order.fulfillmentStatus() != u"unfulfilled"_s)
        return false;
    if (order.readyForPickupAt() || order.pickedUpAt() || order.insuranceClaim())
        return false;
    for (const LineItemModel &line : order.lineItems()) {
        if (isAdjustmentLineFixed(line))
            return false;
    }
    return true;
}

QString orderAdjustmentTitle(const OrderModel &order, bool isExchange)
{
    return (isExchange ? u"Exchange"_s : u"Edit items"_s) + u' ' + order.displayOrderNumber();
}

QString adjustmentStartQuantity(const LineItemModel &line, bool isExchange)
{
    return isExchange ? u"0"_s : QString::number(line.quantity(), 'f', 0);
}

std::optional<QString> adjustmentLineImageUrl(const LineItemModel &line)
{
    if (line.variant() && line.variant()->image())
        return line.variant()->image()->src();
    if (line.product() && line.product()->primaryImage())
        return line.product()->primaryImage()->src();
    return std::nullopt;
}

QString adjustmentLineTitle(const LineItemModel &line)
{
    const QString variant = line.variantTitle().value_or(QString());
    return variant.isEmpty() ? line.title() : line.title() + u" / "_s + variant;
}

std::optional<QString> adjustmentQuantityError(const QString &text, int min)
{
    const std::optional<std::int64_t> value = json::parseIntegerText(text.trimmed());
    if (value && *value >= min && *value <= kAdjustmentMaxQuantity)
        return std::nullopt;
    return QString::number(min) + u"-1000"_s;
}

QString adjustmentQuantityPlusOne(const QString &text)
{
    const std::int64_t current = json::parseIntegerText(text.trimmed()).value_or(0);
    return QString::number(addCents(current, 1));
}

std::optional<QString> adjustmentReasonError(const QString &reason)
{
    if (reason.trimmed().isEmpty())
        return u"Enter a reason."_s;
    return std::nullopt;
}

Json orderAdjustmentPayload(const OrderModel &order, const OrderAdjustmentDraft &draft)
{
    Json items = Json::array();
    for (const LineItemModel &line : order.lineItems()) {
        for (const auto &[lineId, text] : draft.quantities) {
            if (lineId != line.id())
                continue;
            const std::int64_t quantity = json::parseIntegerText(text.trimmed()).value_or(0);
            const bool changed =
                draft.isExchange ? quantity > 0 : static_cast<double>(quantity) != line.quantity();
            if (changed)
                items.push_back(
                    {{"line_item_id", line.id().toStdString()}, {"quantity", quantity}});
        }
    }
    Json additions = Json::array();
    for (const AdjustmentAdditionInput &addition : draft.additions) {
        additions.push_back(
            {{"variant_id", addition.variantId.toStdString()},
             {"quantity", json::parseIntegerText(addition.quantityText.trimmed()).value_or(0)}});
    }
    Json payload = Json::object();
    payload["mode"] = draft.isExchange ? "exchange" : "amend";
    payload["reason"] = draft.reason.trimmed().toStdString();
    payload["restock"] = draft.isExchange && draft.restock;
    payload["items"] = std::move(items);
    payload["additions"] = std::move(additions);
    return payload;
}

QString correctionMoney(const Json &value, const QString &currency)
{
    double amount = 0;
    if (value.is_number()) {
        amount = value.get<double>();
    } else if (value.is_string()) {
        amount = json::parseRealText(json::toQString(value).trimmed()).value_or(0);
    }
    return currency + u' ' + formatAmount(amount);
}

QList<CorrectionPreviewRow> orderAdjustmentPreviewRows(const Json &preview, bool isExchange,
                                                       const QString &currency)
{
    struct PreviewRowRule {
        const char *label;
        const char *key;
        const char *inner;
        int modes; // 1 exchange, 2 amend, 3 both
    };
    static const PreviewRowRule rowRules[] = {
        {"Original total", "before_total", nullptr, 3},
        {"Replacement total", "after", "total_price", 1},
        {"New total", "after", "total_price", 2},
        {"Discounts", "after", "total_discounts", 3},
        {"Tax", "after", "total_tax", 3},
        {"Return credit", "return_value", nullptr, 1},
        {"Payment due", "amount_due", nullptr, 3},
        {"Refund due", "refund_due", nullptr, 2},
        {"Store credit remaining", "store_credit_remaining", nullptr, 1},
        {"Credit-account adjustment", "credit_delta", nullptr, 2},
    };
    const int mode = isExchange ? 1 : 2;
    QList<CorrectionPreviewRow> rows;
    for (const PreviewRowRule &rule : rowRules) {
        if ((rule.modes & mode) == 0)
            continue;
        rows.push_back(
            {QString::fromUtf8(rule.label),
             correctionMoney(adjustmentPreviewValue(preview, rule.key, rule.inner), currency)});
    }
    return rows;
}

std::optional<QString> adjustmentLoyaltyLine(const Json &preview)
{
    const Json &delta = json::member(preview, "loyalty_points_delta");
    if (delta.is_null())
        return std::nullopt;
    return u"Loyalty adjustment: "_s + json::textOf(delta) + u" points"_s;
}

AdjustmentProductChoice AdjustmentPickerRow::choice() const
{
    return {resolveVariantImageUrl(product, variant), product.title(), variant};
}

QString adjustmentAvailabilityText(const VariantModel &variant,
                                   const std::optional<QString> &locationId)
{
    if (variant.allowsOversell())
        return u"Backorder allowed"_s;
    if (!locationId)
        return u"Location unavailable"_s;
    return QString::number(variant.locationInventoryQuantity().value_or(0)) + u" available"_s;
}

QList<AdjustmentPickerRow> adjustmentPickerRows(const QList<ProductModel> &products, bool inStock,
                                                const std::optional<QString> &locationId)
{
    QList<AdjustmentPickerRow> rows;
    for (const ProductModel &product : products) {
        for (const VariantModel &variant : product.variants()) {
            if (variant.isMeasured())
                continue;
            const std::optional<double> stock = variant.displayInventoryQuantity();
            const bool listed = variant.allowsOversell() || (stock && *stock > 0) ||
                                (!stock && variant.inStock()) || !inStock;
            if (!listed)
                continue;
            QStringList parts;
            if (product.variants().size() > 1)
                parts << variant.title();
            if (!variant.sku().value_or(QString()).isEmpty())
                parts << u"SKU "_s + *variant.sku();
            parts << adjustmentAvailabilityText(variant, locationId);
            const bool selectable =
                locationId ? variant.canSellFromRegister() : variant.allowsOversell();
            rows.push_back({product, variant, selectable, parts.join(u" · "_s)});
        }
    }
    return rows;
}

QString adjustmentPickerEmptyText(const QList<ProductModel> &products, bool inStock)
{
    if (products.isEmpty())
        return u"No products match this search."_s;
    if (inStock)
        return u"No products in stock at this location."_s;
    return u"No eligible product variants found."_s;
}

PreviewCommitController::ReadPreview orderAdjustmentPreviewReader(bool isExchange, QString currency)
{
    return [isExchange, currency](const Json &answer) {
        return CorrectionPreview{{},
                                 orderAdjustmentPreviewRows(answer, isExchange, currency),
                                 adjustmentLoyaltyLine(answer)};
    };
}

} // namespace kelvra

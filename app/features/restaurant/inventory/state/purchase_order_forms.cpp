#include "features/restaurant/inventory/state/purchase_order_forms.h"

#include "data/models/micros_field.h"
#include "features/restaurant/inventory/state/restaurant_inventory_forms.h"
#include "foundation/utils/format/formatting.h"
#include "foundation/utils/format/parsing.h"

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

double purchaseOrderRead(const std::optional<QString> &text, double absent)
{
    if (!text)
        return absent;
    return restaurantinventory::number(Json(text->toStdString()));
}

// A unit price is kept to the millionth, as the costs it comes from are.
TypedDecimal purchaseOrderUnitPrice(const QString &text)
{
    return readTypedDecimal(text, {.decimals = 6, .maxWhole = qint64(kMaxMoneyAmount)});
}

bool purchaseOrderTooPrecise(const TypedDecimal &read)
{
    return read.refusal == TypedDecimalRefusal::tooManyDecimals;
}

} // namespace

std::int64_t purchaseOrderPurchasePriceMicros(const InventoryIngredient &ingredient)
{
    const double cost = purchaseOrderRead(ingredient.costPerUnit, 0);
    double factor = 1;
    if (ingredient.purchaseUnit && ingredient.purchaseUnit != ingredient.storageUnit)
        factor = purchaseOrderRead(ingredient.conversionFactor, 1);
    const double price = cost * factor;
    return isMoneyInRange(price) ? field::microsOf(price).value_or(0) : 0;
}

QString purchaseOrderPriceText(std::int64_t micros)
{
    return formatScaledDecimal(micros, 6, 1);
}

QString purchaseOrderUnit(const InventoryIngredient &ingredient)
{
    return ingredient.purchaseUnit.value_or(ingredient.storageUnit.value_or(QString()));
}

std::optional<double> purchaseOrderNumber(const QString &text)
{
    const std::optional<double> read = json::parseRealText(text.trimmed());
    if (!read || !std::isfinite(*read))
        return std::nullopt;
    return read;
}

std::optional<QString> purchaseOrderFieldError(const QString &text, bool quantity)
{
    if (!quantity) {
        const TypedDecimal price = purchaseOrderUnitPrice(text);
        if (price.scaled)
            return std::nullopt;
        return purchaseOrderTooPrecise(price) ? price.problem
                                              : QString::fromLatin1(kPurchaseOrderAmountError);
    }
    const std::optional<double> read = purchaseOrderNumber(text);
    const QString message = QString::fromLatin1(kPurchaseOrderQuantityError);
    if (!read || *read < 0)
        return message;
    // A quantity is compared in thousandths, as its field takes them.
    if (std::llround(*read * 1000) < 1)
        return message;
    return std::nullopt;
}

std::optional<QString> purchaseOrderMoneyError(const QString &text)
{
    const TypedDecimal amount =
        readTypedDecimal(text, {.decimals = 2, .maxWhole = qint64(kMaxMoneyAmount)});
    if (amount.scaled)
        return std::nullopt;
    return purchaseOrderTooPrecise(amount) ? amount.problem
                                           : QString::fromLatin1(kPurchaseOrderAmountError);
}

std::optional<std::int64_t> purchaseOrderUnitPriceMicros(const QString &text)
{
    return purchaseOrderUnitPrice(text).scaled;
}

std::int64_t purchaseOrderCents(const QString &text)
{
    const std::optional<double> read = purchaseOrderNumber(text);
    return read && isMoneyInRange(*read) ? toCents(*read) : 0;
}

std::int64_t purchaseOrderLineCents(const QString &quantity, const QString &price)
{
    const std::optional<double> read = purchaseOrderNumber(quantity);
    if (!read || std::fabs(*read) > double(kMaxLineQuantity))
        return 0;
    // Thousandths of a unit times millionths, rounded once to the cent.
    const __int128 milli = std::llround(*read * 1000);
    const __int128 product = milli * purchaseOrderUnitPriceMicros(price).value_or(0);
    constexpr __int128 perCent = 10'000'000;
    const __int128 cents = (product >= 0 ? product + perCent / 2 : product - perCent / 2) / perCent;
    if (cents > kMaxMoneyCents)
        return kMaxMoneyCents;
    if (cents < -kMaxMoneyCents)
        return -kMaxMoneyCents;
    return static_cast<std::int64_t>(cents);
}

QString purchaseOrderMoneyText(std::int64_t cents, const std::optional<QString> &currency)
{
    const QString amount = formatAmountSeparatedCents(cents, u","_s, u"."_s);
    return currency && !currency->isEmpty() ? *currency + u" "_s + amount : amount;
}

QString purchaseOrderCurrencySuffix(const std::optional<QString> &currency)
{
    return currency && !currency->isEmpty() ? u" ("_s + *currency + u")"_s : QString();
}

QString purchaseOrderTotalText(std::int64_t cents)
{
    return formatAmountCents(cents);
}

PurchaseOrderDraft purchaseOrderDraft(const QString &supplierId,
                                      const QList<PurchaseOrderEditorLine> &lines,
                                      std::optional<QDate> expectedDate, const QString &notes,
                                      const QString &tax, const QString &shipping)
{
    PurchaseOrderDraft draft;
    draft.supplierId = supplierId;
    for (const PurchaseOrderEditorLine &line : lines) {
        Json item = Json::object();
        item["ingredient_id"] = line.ingredient.id.toStdString();
        item["quantity_ordered"] = purchaseOrderNumber(line.quantity).value_or(0);
        item["unit_price"] =
            field::microsToReal(purchaseOrderUnitPriceMicros(line.price).value_or(0));
        item["unit"] = purchaseOrderUnit(line.ingredient).toStdString();
        draft.lines.push_back(std::move(item));
    }
    draft.expectedDate = expectedDate;
    draft.notes = notes.trimmed();
    draft.tax = Money::fromCents(purchaseOrderCents(tax));
    draft.shipping = Money::fromCents(purchaseOrderCents(shipping));
    return draft;
}

QList<PurchaseOrderStep> purchaseOrderSteps(const PurchaseOrderDetails &order)
{
    const QString &status = order.status;
    if (status == u"draft"_s) {
        QList<PurchaseOrderStep> steps{PurchaseOrderStep::addItem, PurchaseOrderStep::editDetails};
        if (!order.lines.isEmpty())
            steps.append(PurchaseOrderStep::submit);
        steps.append({PurchaseOrderStep::cancel, PurchaseOrderStep::remove});
        return steps;
    }
    if (status == u"submitted"_s)
        return {PurchaseOrderStep::confirm, PurchaseOrderStep::cancel};
    if (status == u"confirmed"_s)
        return {PurchaseOrderStep::receive, PurchaseOrderStep::cancel};
    if (status == u"partial"_s)
        return {PurchaseOrderStep::receive};
    return {};
}

QString purchaseOrderLineSubtitle(const PurchaseOrderLine &line)
{
    return u"Ordered "_s + line.quantityOrderedText + u" "_s + line.unit.value_or(QString()) +
           u" - Received "_s + line.quantityReceivedText;
}

std::optional<QString> purchaseOrderReceiptError(const QString &text, const PurchaseOrderLine &line)
{
    const std::optional<double> read = purchaseOrderNumber(text);
    if (!read || *read < line.quantityReceived)
        return QString::fromLatin1(kInventoryInvalidQuantity);
    if (*read > line.quantityOrdered)
        return QString::fromLatin1(kPurchaseOrderExceedsError);
    return std::nullopt;
}

Json purchaseOrderReceiptLines(const QList<PurchaseOrderLine> &lines, const QStringList &texts)
{
    Json out = Json::array();
    for (qsizetype i = 0; i < lines.size(); ++i)
        out.push_back(
            Json{{"purchase_order_item_id", lines.at(i).id.toStdString()},
                 {"quantity_received", RestaurantInventoryApi::quantityJson(
                                           purchaseOrderNumber(texts.value(i)).value_or(0))}});
    return out;
}

Json purchaseOrderHeaderFields(const QString &supplierId, const QString &tax,
                               const QString &shipping, const QString &expectedDate,
                               const QString &notes)
{
    Json fields = Json::object();
    fields["supplier_id"] = supplierId.toStdString();
    fields["tax"] = centsToDouble(purchaseOrderCents(tax));
    fields["shipping"] = centsToDouble(purchaseOrderCents(shipping));
    fields["expected_date"] =
        expectedDate.isEmpty() ? Json(nullptr) : Json(expectedDate.toStdString());
    fields["notes"] = notes.toStdString();
    return fields;
}

std::optional<QString> purchaseOrderLineError(const QString &text, double minimum)
{
    const std::optional<double> read = purchaseOrderNumber(text);
    if (!read || *read < minimum)
        return QString::fromLatin1(kInventoryInvalidQuantity);
    return std::nullopt;
}

std::optional<QString> purchaseOrderLinePriceError(const QString &text)
{
    if (const std::optional<QString> refused = purchaseOrderLineError(text, 0))
        return refused;
    const TypedDecimal price = purchaseOrderUnitPrice(text);
    return purchaseOrderTooPrecise(price) ? std::optional(price.problem) : std::nullopt;
}

PurchaseOrderDraftSaver::PurchaseOrderDraftSaver(
    std::shared_ptr<RestaurantInventoryNotifier> holder, QString restaurantId,
    Restaurant selectedRestaurant, Shown hubShown, RetryKey<PurchaseOrderDraft>::NewKey newKey)
    : m_holder(std::move(holder))
    , m_restaurantId(std::move(restaurantId))
    , m_selected(std::move(selectedRestaurant))
    , m_shown(std::move(hubShown))
    , m_key(std::move(newKey))
{}

QCoro::Task<std::optional<QString>> PurchaseOrderDraftSaver::save(PurchaseOrderDraft draft)
{
    if (!m_shown() || m_selected() != m_restaurantId)
        co_return u"Restaurant changed. Close this draft and start again."_s;
    const auto holder = m_holder;
    const QString key = m_key.sending(draft);
    auto creating = holder->createPurchaseOrder(draft, key);
    const RestaurantInventoryWrite outcome = co_await std::move(creating);
    if (!m_shown())
        co_return u"Inventory screen closed."_s;
    if (m_selected() != m_restaurantId)
        co_return u"Restaurant changed. Check the original restaurant for the saved draft before "
                  u"retrying."_s;
    if (outcome == RestaurantInventoryWrite::saved)
        co_return std::nullopt;
    if (outcome == RestaurantInventoryWrite::failed)
        m_key.refused(std::move(draft));
    co_return holder->state().error.value_or(u"Draft could not be saved. Retry."_s);
}

} // namespace kelvra

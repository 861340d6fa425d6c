#include "data/models/sale/cart_state.h"

#include "foundation/utils/format/formatting.h"

#include <QtCore/QDateTime>
#include <QtCore/QHashFunctions>

#include <atomic>
#include <cmath>
#include <limits>

namespace kelvra {

namespace {

bool cartJsonIsNumber(const Json &value)
{
    return value.is_number_integer() || value.is_number_unsigned() || value.is_number_float();
}

void requireCartNumber(const Json &value, const QString &where)
{
    if (!cartJsonIsNumber(value) || !std::isfinite(value.get<double>()))
        record::fail(where, QStringLiteral("expected a number"));
}

void requireCartMoney(const Json &value, const QString &where)
{
    requireCartNumber(value, where);
    if (!isMoneyInRange(value.get<double>()))
        record::fail(where, QStringLiteral("amount beyond %1").arg(formatAmount(kMaxMoneyAmount)));
}

const QString kCartEachUnit = QStringLiteral("each");

// toCents, except that an amount that is no number counts as out of range rather than as
// nothing, so a sum holding it is refused instead of coming out short.
qint64 cartLineCents(double amount)
{
    if (std::isnan(amount))
        return std::numeric_limits<qint64>::max();
    if (std::isinf(amount))
        return amount > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return toCents(amount);
}

} // namespace

CartLineProperties::CartLineProperties(Json object)
    : m_json(std::move(object))
{}

bool CartLineProperties::operator==(const CartLineProperties &other) const
{
    return json::contentEqual(m_json, other.m_json);
}

std::size_t CartLineProperties::hash() const
{
    return json::contentHash(m_json);
}

QString CartLineProperties::toString() const
{
    return QString::fromUtf8(json::dump(m_json));
}

namespace cart_field {

std::int64_t RequiredAmount::read(const Json &value, const QString &where)
{
    requireCartMoney(value, where);
    return toCents(value.get<double>());
}

std::int64_t AmountOrZero::read(const Json &value, const QString &where)
{
    if (value.is_null())
        return 0;
    return RequiredAmount::read(value, where);
}

std::optional<std::int64_t> OptionalAmount::read(const Json &value, const QString &where)
{
    if (value.is_null())
        return std::nullopt;
    requireCartNumber(value, where);
    return toCents(value.get<double>());
}

Json OptionalAmount::write(const std::optional<std::int64_t> &cents)
{
    return cents ? Json(centsToDouble(*cents)) : Json(nullptr);
}

std::int64_t RequiredWhole::read(const Json &value, const QString &where)
{
    if (value.is_null())
        record::fail(where, QStringLiteral("expected a number"));
    const std::int64_t whole = *field::TruncatedOptionalInt::read(value, where);
    if (whole < -kMaxLineQuantity || whole > kMaxLineQuantity)
        record::fail(where, QStringLiteral("quantity beyond %1").arg(kMaxLineQuantity));
    return whole;
}

std::optional<double> OptionalReal::read(const Json &value, const QString &where)
{
    if (value.is_null())
        return std::nullopt;
    requireCartNumber(value, where);
    return value.get<double>();
}

Json OptionalReal::write(const std::optional<double> &value)
{
    return value ? Json(*value) : Json(nullptr);
}

std::optional<CartLineProperties> Properties::read(const Json &value, const QString &where)
{
    if (value.is_null())
        return std::nullopt;
    if (!value.is_object())
        record::fail(where, QStringLiteral("expected an object"));
    return CartLineProperties(value);
}

Json Properties::write(const std::optional<CartLineProperties> &value)
{
    return value ? value->json() : Json(nullptr);
}

} // namespace cart_field

KELVRA_DEFINE_RECORD_COPY(CartItem, KELVRA_CART_ITEM_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(CartItem, KELVRA_CART_ITEM_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(CartItem, KELVRA_CART_ITEM_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(CartItem, KELVRA_CART_ITEM_FIELDS)

bool CartItem::isUnitBased() const
{
    return m_fields.soldByUnit ||
           (m_fields.soldByWeight && m_fields.weight && *m_fields.weight > 0);
}

std::optional<double> CartItem::enteredAmount() const
{
    return m_fields.enteredQuantity ? m_fields.enteredQuantity : m_fields.weight;
}

std::optional<Money> CartItem::originalPrice() const
{
    if (!m_fields.originalPriceCents)
        return std::nullopt;
    return Money::fromCents(*m_fields.originalPriceCents);
}

std::optional<Money> CartItem::unitPrice() const
{
    if (!m_fields.unitPriceCents)
        return std::nullopt;
    return Money::fromCents(*m_fields.unitPriceCents);
}

std::int64_t CartItem::subtotalCents() const
{
    if (!isUnitBased())
        return (price() * m_fields.quantity).cents();
    const std::optional<double> amount = enteredAmount();
    if (m_fields.unitPriceCents && amount)
        return cartWeighedCents(*amount, *m_fields.unitPriceCents);
    return m_fields.priceCents;
}

QString CartItem::displayTitle() const
{
    const auto &variantTitle = m_fields.variantTitle;
    if (variantTitle && !variantTitle->isEmpty() && *variantTitle != u"Default Title")
        return m_fields.title + QStringLiteral(" - ") + *variantTitle;
    return m_fields.title;
}

QString CartItem::displayQuantity() const
{
    const std::optional<double> amount = enteredAmount();
    if (isUnitBased() && amount) {
        const QString unit =
            m_fields.enteredUnitCode.value_or(m_fields.weightUnit.value_or(kCartEachUnit));
        return QString::number(*amount, 'f', 3) + QLatin1Char(' ') + unit;
    }
    return QString::number(m_fields.quantity);
}

std::optional<QString> CartItem::effectivePriceUnitCode() const
{
    if (m_fields.priceUnitCode)
        return m_fields.priceUnitCode;
    if (m_fields.enteredUnitCode)
        return m_fields.enteredUnitCode;
    return m_fields.weightUnit;
}

bool CartItem::hasPriceOverride() const
{
    return m_fields.originalPriceCents && *m_fields.originalPriceCents != m_fields.priceCents;
}

bool CartItem::allowsOversell() const
{
    return m_fields.inventoryPolicy == QStringLiteral("continue");
}

std::optional<std::int64_t> CartItem::maxCartQuantity() const
{
    if (m_fields.isCustom || isUnitBased() || allowsOversell() || !m_fields.availableQuantity)
        return std::nullopt;
    // Stock past the most a line may hold limits nothing; checked before the cast, which
    // would overflow on a huge count.
    const double available = std::floor(*m_fields.availableQuantity);
    if (std::isnan(available) || available >= static_cast<double>(kMaxLineQuantity))
        return std::nullopt;
    if (available <= -static_cast<double>(kMaxLineQuantity))
        return -kMaxLineQuantity;
    return static_cast<std::int64_t>(available);
}

bool CartItem::canSetQuantity(std::int64_t quantity) const
{
    const auto limit = maxCartQuantity();
    return !limit || quantity <= *limit;
}

std::optional<double> CartItem::maxEnteredQuantity() const
{
    if (m_fields.isCustom || !isUnitBased() || allowsOversell())
        return std::nullopt;
    return m_fields.availableQuantity;
}

bool CartItem::canSellEnteredQuantity(std::optional<double> amount) const
{
    const auto limit = maxEnteredQuantity();
    if (!limit || !amount)
        return true;
    return !std::isnan(*amount) && *amount <= *limit;
}

Json CartItem::toOrderLinePayload(bool includeDisplayFields) const
{
    const Fields &f = m_fields;
    const bool unitBased = isUnitBased();
    const std::optional<double> amount = enteredAmount();
    Json body = Json::object();
    if (!f.variantId.isEmpty())
        body["variant_id"] = json::fromQString(f.variantId);
    if (unitBased && amount)
        body["quantity"] = *amount;
    else
        body["quantity"] = f.quantity;
    if (f.discountCents > 0)
        body["discount"] = centsToDouble(f.discountCents);
    if (f.properties)
        body["properties"] = f.properties->json();
    if (f.batchId)
        body["batch_id"] = json::fromQString(*f.batchId);
    if (f.isCustom)
        body["is_custom"] = true;
    if (includeDisplayFields || f.isCustom) {
        if (!f.productId.isEmpty())
            body["product_id"] = json::fromQString(f.productId);
        body["title"] = json::fromQString(f.title);
        const auto putIfText = [&body](const char *key, const std::optional<QString> &value) {
            if (value && !value->isEmpty())
                body[key] = json::fromQString(*value);
        };
        putIfText("variant_title", f.variantTitle);
        putIfText("sku", f.sku);
        putIfText("image_url", f.imageUrl);
        body["taxable"] = f.taxable;
        body["requires_shipping"] = f.requiresShipping;
    }
    body["price"] = centsToDouble(unitBased && f.unitPriceCents ? *f.unitPriceCents : f.priceCents);
    if (hasPriceOverride()) {
        body["original_price"] = centsToDouble(*f.originalPriceCents);
        body["price_override_reason"] = json::fromOptionalQString(f.priceOverrideReason);
    }
    const auto realOrNull = [](const std::optional<double> &value) {
        return value ? Json(*value) : Json(nullptr);
    };
    if (unitBased) {
        body["sold_by_unit"] = true;
        body["entered_quantity"] = realOrNull(amount);
        body["entered_unit_code"] =
            json::fromQString(f.enteredUnitCode.value_or(f.weightUnit.value_or(kCartEachUnit)));
        body["price_unit_code"] =
            json::fromQString(effectivePriceUnitCode().value_or(kCartEachUnit));
        body["unit_price"] = centsToDouble(f.unitPriceCents.value_or(f.priceCents));
        if (f.baseQuantity)
            body["base_quantity"] = *f.baseQuantity;
        if (f.tareValue)
            body["tare_value"] = *f.tareValue;
        if (f.tareUnitCode)
            body["tare_unit_code"] = json::fromQString(*f.tareUnitCode);
    }
    if (f.soldByWeight) {
        body["sold_by_weight"] = true;
        body["weight_value"] = realOrNull(amount);
        body["weight_unit"] = json::fromQString(
            f.enteredUnitCode.value_or(f.weightUnit.value_or(QStringLiteral("kg"))));
        if (f.tareValue)
            body["tare_weight"] = *f.tareValue;
    }
    return body;
}

KELVRA_DEFINE_RECORD_COPY(CartState, KELVRA_CART_STATE_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(CartState, KELVRA_CART_STATE_FIELDS)

std::int64_t CartState::totalItems() const
{
    std::int64_t count = 0;
    for (const CartItem &item : m_fields.items)
        count = addCents(count, item.quantity());
    return count;
}

std::int64_t CartState::subtotalCents() const
{
    std::int64_t cents = 0;
    for (const CartItem &item : m_fields.items)
        cents = addCents(cents, item.subtotalCents());
    return cents;
}

std::int64_t CartState::itemsDiscountCents() const
{
    std::int64_t cents = 0;
    for (const CartItem &item : m_fields.items)
        cents = addCents(cents, item.discountCents());
    return cents;
}

std::int64_t CartState::totalDiscountCents() const
{
    return addCents(itemsDiscountCents(), m_fields.discountAmountCents);
}

std::int64_t CartState::discountedSubtotalCents() const
{
    return subtractCents(subtotalCents(), totalDiscountCents());
}

std::int64_t CartState::taxAmountCents() const
{
    // The order discount is not taken off the flat-rate base.
    std::int64_t baseCents = 0;
    for (const CartItem &item : m_fields.items) {
        if (item.taxable())
            baseCents = addCents(baseCents, item.totalCents());
    }
    return toCents(centsToDouble(baseCents) * m_fields.taxRate);
}

std::int64_t CartState::totalCents() const
{
    const std::int64_t shippingCents =
        m_fields.shippingMethod ? m_fields.shippingMethod->priceCents() : 0;
    return addCents(addCents(discountedSubtotalCents(), taxAmountCents()), shippingCents);
}

std::int64_t cartWeighedCents(double amount, std::int64_t unitPriceCents)
{
    return cartLineCents(amount * centsToDouble(unitPriceCents));
}

std::optional<QString> cartQuantityProblem(std::int64_t quantity)
{
    if (quantity < 1 || quantity > kMaxLineQuantity)
        return QStringLiteral("A line's quantity must be from 1 to %1").arg(kMaxLineQuantity);
    return std::nullopt;
}

std::optional<QString> cartAmountProblem(const CartState &cart)
{
    const QString most = formatAmount(kMaxMoneyAmount);
    const auto amountOk = [](const std::optional<std::int64_t> &cents) {
        return !cents || isCentsInRange(*cents);
    };
    for (const CartItem &item : cart.items()) {
        if (std::optional<QString> problem = cartQuantityProblem(item.quantity()))
            return problem;
        if (item.priceCents() < 0 || (item.unitPriceCents() && *item.unitPriceCents() < 0))
            return QStringLiteral("A price cannot be negative");
        if (!amountOk(item.priceCents()) || !amountOk(item.unitPriceCents()) ||
            !amountOk(item.originalPriceCents()) || !amountOk(item.discountCents()) ||
            !isCentsInRange(item.subtotalCents()))
            return QStringLiteral("A line's amount is beyond %1").arg(most);
        // Such a line totals below 0, as a negative price would.
        if (item.discountCents() > item.subtotalCents())
            return QStringLiteral("A line's discount cannot be more than its amount");
    }
    const auto shipping = [&cart]() -> std::optional<std::int64_t> {
        if (!cart.shippingMethod())
            return std::nullopt;
        return cart.shippingMethod()->priceCents();
    };
    if (!amountOk(cart.discountAmountCents()) || !amountOk(shipping()))
        return QStringLiteral("An amount is beyond %1").arg(most);
    for (const qint64 cents :
         {cart.subtotalCents(), cart.totalDiscountCents(), cart.discountedSubtotalCents(),
          cart.taxAmountCents(), cart.totalCents()}) {
        if (!isCentsInRange(cents))
            return QStringLiteral("The sale's total would be beyond %1").arg(most);
    }
    return std::nullopt;
}

bool CartState::hasShippableItems() const
{
    for (const CartItem &item : m_fields.items) {
        if (item.requiresShipping())
            return true;
    }
    return false;
}

QString CartState::customerDisplayName() const
{
    return m_fields.customer ? m_fields.customer->displayName()
                             : QStringLiteral("Walk-in Customer");
}

std::int64_t nextCartLineStamp()
{
    static std::atomic<std::int64_t> last{0};
    const std::int64_t now = QDateTime::currentMSecsSinceEpoch();
    std::int64_t previous = last.load();
    std::int64_t next = 0;
    do {
        next = std::max(now, previous + 1);
    } while (!last.compare_exchange_weak(previous, next));
    return next;
}

namespace {

CartItem::Fields cartVariantLineBase(const VariantModel &variant, const QString &productTitle,
                                     const std::optional<QString> &imageUrl)
{
    CartItem::Fields f;
    f.variantId = variant.id();
    f.productId = variant.productId().value_or(QString());
    f.title = productTitle;
    f.variantTitle = variant.title();
    f.sku = variant.sku();
    f.imageUrl = imageUrl ? imageUrl : variant.imageUrl();
    f.taxable = variant.taxable();
    f.inventoryPolicy = variant.inventoryPolicy();
    f.isCustom = false;
    f.requiresShipping = true;
    return f;
}

} // namespace

CartItem toCartItem(const VariantModel &variant, const QString &productTitle,
                    const std::optional<QString> &imageUrl, std::int64_t quantity,
                    std::optional<double> availableQuantity)
{
    CartItem::Fields f = cartVariantLineBase(variant, productTitle, imageUrl);
    f.id = QString::number(nextCartLineStamp()) + QLatin1Char('_') + variant.id();
    f.priceCents = variant.priceCents();
    f.quantity = quantity;
    f.soldByWeight = variant.soldByWeight();
    f.soldByUnit = variant.soldByUnit();
    if (variant.isMeasured()) {
        f.unitPriceCents = variant.unitSellingPriceCents();
        f.enteredUnitCode = variant.sellingUnitCode().value_or(
            variant.sellingUnit().value_or(variant.weightUnit().value_or(kCartEachUnit)));
        f.priceUnitCode = variant.effectivePriceUnit();
        f.baseUnitCode = variant.baseUnitCode();
    }
    f.availableQuantity =
        availableQuantity ? availableQuantity : variant.displayInventoryQuantity();
    return CartItem(std::move(f));
}

CartItem toWeightBasedCartItem(const VariantModel &variant, const QString &productTitle,
                               const std::optional<QString> &imageUrl, const QString &unitCode,
                               Money unitPrice, double enteredQuantity)
{
    CartItem::Fields f = cartVariantLineBase(variant, productTitle, imageUrl);
    f.id = QString::number(nextCartLineStamp()) + QLatin1Char('_') + variant.id() +
           QStringLiteral("_weight");
    f.priceCents = cartWeighedCents(enteredQuantity, unitPrice.cents());
    f.quantity = 1;
    f.soldByWeight = variant.soldByWeight();
    f.soldByUnit = true;
    if (variant.soldByWeight()) {
        f.weight = enteredQuantity;
        f.weightUnit = unitCode;
    }
    f.unitPriceCents = unitPrice.cents();
    f.enteredQuantity = enteredQuantity;
    f.enteredUnitCode = unitCode;
    f.baseUnitCode = variant.baseUnitCode();
    f.priceUnitCode = variant.priceUnitCode().value_or(unitCode);
    f.availableQuantity = variant.displayInventoryQuantity();
    return CartItem(std::move(f));
}

} // namespace kelvra

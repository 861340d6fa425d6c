#include "data/models/order_model.h"

#include <QtCore/QTimeZone>

#include <cmath>
#include <functional>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// Whole quantities without decimals, fractional ones with exactly three ("2", "2.500").
QString orderQuantityText(double value)
{
    if (std::isfinite(value) && value == std::trunc(value))
        return QString::number(value, 'f', 0);
    return QString::number(value, 'f', 3);
}

// A zone designator or offset that means UTC itself ("Z", "+00:00", "-0000").
bool orderTimeTextIsUtc(const QString &text)
{
    if (text.endsWith(u'Z') || text.endsWith(u'z'))
        return true;
    for (const QString &suffix : {u"+00:00"_s, u"-00:00"_s, u"+0000"_s, u"-0000"_s}) {
        if (text.endsWith(suffix))
            return true;
    }
    return false;
}

} // namespace

std::size_t JsonObjectValue::hash() const
{
    return json::contentHash(m_json);
}

QString JsonObjectValue::toString() const
{
    return QString::fromUtf8(json::dump(m_json));
}

namespace order_field {

std::optional<QString> OptionalId::read(const Json &value, const QString &)
{
    return NullableIdConverter::fromJson(value);
}
Json OptionalId::write(const std::optional<QString> &value)
{
    return NullableIdConverter::toJson(value);
}

std::optional<std::int64_t> OptionalInt::read(const Json &value, const QString &)
{
    return NullableIntConverter::fromJson(value);
}
Json OptionalInt::write(const std::optional<std::int64_t> &value)
{
    return NullableIntConverter::toJson(value);
}

std::optional<QDateTime> Time::read(const Json &value, const QString &where)
{
    if (value.is_null())
        return std::nullopt;
    if (!value.is_string())
        record::fail(where, u"expected a date-time text"_s);
    const QString text = json::toQString(value);
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        record::fail(where, u"not an ISO 8601 date-time: "_s + text);
    if (parsed.timeSpec() != Qt::LocalTime)
        parsed = parsed.toUTC();
    return parsed;
}
Json Time::write(const std::optional<QDateTime> &value)
{
    return value ? Json(value->toString(Qt::ISODateWithMs).toStdString()) : Json(nullptr);
}

std::optional<JsonObjectValue> Object::read(const Json &value, const QString &where)
{
    if (value.is_null())
        return std::nullopt;
    if (!value.is_object())
        record::fail(where, u"expected an object"_s);
    return JsonObjectValue(value);
}
Json Object::write(const std::optional<JsonObjectValue> &value)
{
    return value ? value->json() : Json(nullptr);
}

} // namespace order_field

// ---- lines -------------------------------------------------------------------------------

Json LineItemModel::preprocessLineItemJson(const Json &line)
{
    return OrderModel::preprocessMapFields(
        line, {u"properties"_s, u"tax_lines"_s, u"discount_allocations"_s});
}

LineItemModel LineItemModel::fromJson(const Json &raw)
{
    const QString where = u"LineItemModel."_s;
    if (!raw.is_object())
        record::fail(u"LineItemModel"_s, u"expected an object"_s);
    const Json json = preprocessLineItemJson(raw);
    Fields fields;
    KELVRA_LINE_ITEM_MODEL_FIELDS(KELVRA_RECORD_READ)
    return LineItemModel(std::move(fields));
}

QString LineItemModel::displayQuantity() const
{
    QString text = orderQuantityText(m_fields.enteredQuantity.value_or(m_fields.quantity));
    if (m_fields.enteredUnitCode && !m_fields.enteredUnitCode->isEmpty())
        text += u' ' + *m_fields.enteredUnitCode;
    return text;
}

std::int64_t LineItemModel::displayLineTotalCents() const
{
    if (m_fields.subtotalCents > 0)
        return m_fields.subtotalCents;
    // A fractional quantity makes the product a real, rounded once.
    const qint64 gross = toCents(centsToDouble(m_fields.priceCents) * m_fields.quantity);
    return subtractCents(gross, m_fields.totalDiscountCents);
}

KELVRA_DEFINE_RECORD_COPY(LineItemModel, KELVRA_LINE_ITEM_MODEL_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(LineItemModel, KELVRA_LINE_ITEM_MODEL_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(LineItemModel, KELVRA_LINE_ITEM_MODEL_FIELDS)

KELVRA_DEFINE_RECORD_COPY(LineItemProductRef, KELVRA_LINE_ITEM_PRODUCT_REF_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(LineItemProductRef, KELVRA_LINE_ITEM_PRODUCT_REF_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(LineItemProductRef, KELVRA_LINE_ITEM_PRODUCT_REF_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(LineItemProductRef, KELVRA_LINE_ITEM_PRODUCT_REF_FIELDS)

KELVRA_DEFINE_RECORD_COPY(LineItemVariantRef, KELVRA_LINE_ITEM_VARIANT_REF_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(LineItemVariantRef, KELVRA_LINE_ITEM_VARIANT_REF_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(LineItemVariantRef, KELVRA_LINE_ITEM_VARIANT_REF_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(LineItemVariantRef, KELVRA_LINE_ITEM_VARIANT_REF_FIELDS)

KELVRA_DEFINE_RECORD_COPY(LineItemBatchSummary, KELVRA_LINE_ITEM_BATCH_SUMMARY_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(LineItemBatchSummary, KELVRA_LINE_ITEM_BATCH_SUMMARY_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(LineItemBatchSummary, KELVRA_LINE_ITEM_BATCH_SUMMARY_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(LineItemBatchSummary, KELVRA_LINE_ITEM_BATCH_SUMMARY_FIELDS)

KELVRA_DEFINE_RECORD_COPY(LineItemBatchAllocation, KELVRA_LINE_ITEM_BATCH_ALLOCATION_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(LineItemBatchAllocation, KELVRA_LINE_ITEM_BATCH_ALLOCATION_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(LineItemBatchAllocation, KELVRA_LINE_ITEM_BATCH_ALLOCATION_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(LineItemBatchAllocation, KELVRA_LINE_ITEM_BATCH_ALLOCATION_FIELDS)

KELVRA_DEFINE_RECORD_COPY(TransactionModel, KELVRA_TRANSACTION_MODEL_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(TransactionModel, KELVRA_TRANSACTION_MODEL_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(TransactionModel, KELVRA_TRANSACTION_MODEL_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(TransactionModel, KELVRA_TRANSACTION_MODEL_FIELDS)

KELVRA_DEFINE_RECORD_COPY(OrderCustomer, KELVRA_ORDER_CUSTOMER_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(OrderCustomer, KELVRA_ORDER_CUSTOMER_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(OrderCustomer, KELVRA_ORDER_CUSTOMER_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(OrderCustomer, KELVRA_ORDER_CUSTOMER_FIELDS)

KELVRA_DEFINE_RECORD_COPY(OrderActor, KELVRA_ORDER_ACTOR_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(OrderActor, KELVRA_ORDER_ACTOR_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(OrderActor, KELVRA_ORDER_ACTOR_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(OrderActor, KELVRA_ORDER_ACTOR_FIELDS)

// ---- order -------------------------------------------------------------------------------

Json OrderModel::preprocessMapFields(const Json &object, const QStringList &keys)
{
    Json copy = object;
    if (!copy.is_object())
        return copy;
    for (const QString &key : keys) {
        const std::string name = key.toStdString();
        auto it = copy.find(name);
        if (it != copy.end() && it->is_array())
            *it = nullptr;
    }
    return copy;
}

Json OrderModel::normalizeAddressJson(const Json &address)
{
    Json copy = address;
    if (!copy.is_object())
        return copy;
    const Json &address1 = json::member(copy, "address1");
    if (address1.is_string() && !address1.get<std::string>().empty())
        return copy;
    const Json &freeText = json::member(copy, "address");
    if (!freeText.is_string() || freeText.get<std::string>().empty())
        return copy;
    QString text = json::toQString(freeText);
    text.replace(u"\r\n"_s, u"\n"_s);
    QStringList lines;
    for (const QString &piece : text.split(u'\n')) {
        const QString trimmed = piece.trimmed();
        if (!trimmed.isEmpty())
            lines << trimmed;
    }
    if (lines.isEmpty())
        return copy;
    copy["address1"] = lines.first().toStdString();
    if (lines.size() >= 2)
        copy["address2"] = lines.mid(1).join(u", "_s).toStdString();
    return copy;
}

Json OrderModel::preprocessOrderJson(const Json &order)
{
    Json copy = order;
    if (!copy.is_object())
        return copy;
    for (const char *key : {"shipping_address", "billing_address", "customer", "insurance_claim",
                            "discount_codes", "shipping_lines", "tax_lines"}) {
        auto it = copy.find(key);
        if (it != copy.end() && it->is_array() && it->empty())
            *it = nullptr;
    }
    for (const char *key : {"shipping_address", "billing_address"}) {
        auto it = copy.find(key);
        if (it != copy.end() && it->is_object())
            *it = normalizeAddressJson(*it);
    }
    if (auto it = copy.find("line_items"); it != copy.end() && it->is_array()) {
        Json lines = Json::array();
        for (const Json &line : *it)
            lines.push_back(line.is_object() ? LineItemModel::preprocessLineItemJson(line) : line);
        *it = std::move(lines);
    }
    if (auto it = copy.find("transactions"); it != copy.end() && it->is_array()) {
        Json transactions = Json::array();
        for (const Json &transaction : *it) {
            transactions.push_back(transaction.is_object()
                                       ? preprocessMapFields(transaction, {u"properties"_s})
                                       : transaction);
        }
        *it = std::move(transactions);
    }
    return copy;
}

OrderModel OrderModel::fromJson(const Json &raw)
{
    const QString where = u"OrderModel."_s;
    if (!raw.is_object())
        record::fail(u"OrderModel"_s, u"expected an object"_s);
    const Json json = preprocessOrderJson(raw);
    Fields fields;
    KELVRA_ORDER_MODEL_FIELDS(KELVRA_RECORD_READ)
    OrderModel order(std::move(fields));
    const Json &updatedAt = json::member(json, "updated_at");
    if (updatedAt.is_string())
        order.m_updatedAtText = json::toQString(updatedAt);
    return order;
}

std::optional<QString> OrderModel::expectedUpdatedAt() const
{
    if (!m_fields.updatedAt)
        return std::nullopt;
    if (m_updatedAtText && orderTimeTextIsUtc(*m_updatedAtText))
        return m_updatedAtText;
    return m_fields.updatedAt->toUTC().toString(Qt::ISODateWithMs);
}

QString OrderModel::displayOrderNumber() const
{
    if (m_fields.orderName)
        return *m_fields.orderName;
    if (m_fields.orderNumber)
        return u'#' + QString::number(*m_fields.orderNumber);
    return QString();
}

QString OrderModel::displayTotalItems() const
{
    if (!m_fields.totalItems)
        return QString::number(m_fields.lineItems.size());
    return orderQuantityText(*m_fields.totalItems);
}

QString OrderModel::displayItemSummary() const
{
    QStringList measured;
    for (const LineItemModel &line : m_fields.lineItems) {
        if (line.soldByUnit() || line.soldByWeight())
            measured << line.displayQuantity();
    }
    if (!measured.isEmpty()) {
        const auto count = m_fields.lineItems.size();
        return QString::number(count) + u" line"_s + (count == 1 ? QString() : u"s"_s) + u" · "_s +
               measured.join(u", "_s);
    }
    const QString total = displayTotalItems();
    return total + u" item"_s + (total == u"1"_s ? QString() : u"s"_s);
}

KELVRA_DEFINE_RECORD_COPY(OrderModel, KELVRA_ORDER_MODEL_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(OrderModel, KELVRA_ORDER_MODEL_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(OrderModel, KELVRA_ORDER_MODEL_FIELDS)

} // namespace kelvra

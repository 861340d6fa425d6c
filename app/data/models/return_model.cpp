#include "data/models/return_model.h"

#include <array>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

template<class E, std::size_t N>
std::optional<E> returnEnumFromWire(const std::array<std::pair<E, const char *>, N> &table,
                                    const QString &text)
{
    for (const auto &[value, wire] : table) {
        if (text == QLatin1String(wire))
            return value;
    }
    return std::nullopt;
}

template<class E, std::size_t N>
QString returnEnumWire(const std::array<std::pair<E, const char *>, N> &table, E value)
{
    for (const auto &[candidate, wire] : table) {
        if (candidate == value)
            return QString::fromLatin1(wire);
    }
    return QString();
}

constexpr std::array<std::pair<ReturnStatus, const char *>, 8> kReturnStatusTexts{{
    {ReturnStatus::requested, "requested"},
    {ReturnStatus::approved, "approved"},
    {ReturnStatus::declined, "declined"},
    {ReturnStatus::shipped, "shipped"},
    {ReturnStatus::received, "received"},
    {ReturnStatus::inspecting, "inspecting"},
    {ReturnStatus::completed, "completed"},
    {ReturnStatus::cancelled, "cancelled"},
}};

constexpr std::array<std::pair<ReturnType, const char *>, 3> kReturnTypeTexts{{
    {ReturnType::refund, "refund"},
    {ReturnType::exchange, "exchange"},
    {ReturnType::storeCredit, "store_credit"},
}};

constexpr std::array<std::pair<ReturnItemCondition, const char *>, 4> kReturnConditionTexts{{
    {ReturnItemCondition::newItem, "new"},
    {ReturnItemCondition::likeNew, "like_new"},
    {ReturnItemCondition::used, "used"},
    {ReturnItemCondition::damaged, "damaged"},
}};

// A required enumeration: a text from the table, nothing else.
template<class E, std::size_t N>
E readReturnEnum(const std::array<std::pair<E, const char *>, N> &table, const Json &value,
                 const QString &where)
{
    if (!value.is_string())
        record::fail(where, u"expected a text"_s);
    const QString text = json::toQString(value);
    const std::optional<E> parsed = returnEnumFromWire(table, text);
    if (!parsed)
        record::fail(where, u"unknown value \""_s + text + u'"');
    return *parsed;
}

} // namespace

QString wireText(ReturnStatus status)
{
    return returnEnumWire(kReturnStatusTexts, status);
}
QString wireText(ReturnType type)
{
    return returnEnumWire(kReturnTypeTexts, type);
}
QString wireText(ReturnItemCondition condition)
{
    return returnEnumWire(kReturnConditionTexts, condition);
}
std::optional<ReturnStatus> returnStatusFromWire(const QString &text)
{
    return returnEnumFromWire(kReturnStatusTexts, text);
}
std::optional<ReturnType> returnTypeFromWire(const QString &text)
{
    return returnEnumFromWire(kReturnTypeTexts, text);
}
std::optional<ReturnItemCondition> returnItemConditionFromWire(const QString &text)
{
    return returnEnumFromWire(kReturnConditionTexts, text);
}

QList<ReturnStatus> offeredNextReturnStatuses(ReturnStatus current)
{
    switch (current) {
    case ReturnStatus::requested:
        return {ReturnStatus::approved, ReturnStatus::declined, ReturnStatus::cancelled};
    case ReturnStatus::approved:
        return {ReturnStatus::shipped, ReturnStatus::received};
    case ReturnStatus::shipped:
        return {ReturnStatus::received};
    case ReturnStatus::received:
        return {ReturnStatus::inspecting, ReturnStatus::completed};
    case ReturnStatus::inspecting:
        return {ReturnStatus::completed};
    case ReturnStatus::declined:
    case ReturnStatus::completed:
    case ReturnStatus::cancelled:
        break;
    }
    return {};
}

namespace returns_field {

std::int64_t Quantity::read(const Json &value, const QString &where)
{
    if (!value.is_number())
        record::fail(where, u"expected a number"_s);
    // Any JSON number, a huge unsigned one included, is judged as a real: every quantity in
    // range is exact there.
    const double truncated = std::trunc(value.get<double>());
    if (!(truncated >= 0 && truncated <= double(kMaxLineQuantity)))
        record::fail(where, u"number out of range"_s);
    return static_cast<std::int64_t>(truncated);
}

ReturnStatus Status::read(const Json &value, const QString &where)
{
    return readReturnEnum(kReturnStatusTexts, value, where);
}

ReturnType Type::read(const Json &value, const QString &where)
{
    return readReturnEnum(kReturnTypeTexts, value, where);
}

std::optional<ReturnItemCondition> Condition::read(const Json &value, const QString &where)
{
    if (value.is_null())
        return std::nullopt;
    return readReturnEnum(kReturnConditionTexts, value, where);
}
Json Condition::write(const std::optional<ReturnItemCondition> &value)
{
    return value ? Json(wireText(*value).toStdString()) : Json(nullptr);
}

} // namespace returns_field

KELVRA_DEFINE_RECORD_VALUE(ReturnLineItemModel, KELVRA_RETURN_LINE_ITEM_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(ReturnLineItemModel, KELVRA_RETURN_LINE_ITEM_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(ReturnLineItemModel, KELVRA_RETURN_LINE_ITEM_FIELDS)

KELVRA_DEFINE_RECORD_VALUE(ReturnRequestModel, KELVRA_RETURN_REQUEST_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(ReturnRequestModel, KELVRA_RETURN_REQUEST_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(ReturnRequestModel, KELVRA_RETURN_REQUEST_FIELDS)

} // namespace kelvra

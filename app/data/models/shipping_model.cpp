#include "data/models/shipping_model.h"

#include "foundation/utils/format/formatting.h"

namespace kelvra {

namespace {

std::int64_t shippingCentsOrFail(double amount, const QString &where)
{
    if (!isMoneyInRange(amount))
        record::fail(
            where,
            QStringLiteral("an amount within ±%1 expected").arg(formatAmount(kMaxMoneyAmount)));
    return toCents(amount);
}

QString shippingTextOr(const Json &value, const QString &where, const QString &fallback)
{
    if (value.is_null())
        return fallback;
    if (!value.is_string())
        record::fail(where, QStringLiteral("expected a text"));
    return json::toQString(value);
}

} // namespace

std::optional<std::int64_t> field::ShippingAmount::read(const Json &value, const QString &where)
{
    if (value.is_null())
        return std::nullopt;
    if (value.is_number())
        return shippingCentsOrFail(value.get<double>(), where);
    const std::optional<double> parsed = json::parseRealText(json::textOf(value));
    if (!parsed)
        record::fail(where, QStringLiteral("expected a number"));
    return shippingCentsOrFail(*parsed, where);
}

Json field::ShippingAmount::write(const std::optional<std::int64_t> &cents)
{
    return cents ? detail::writeAmount(*cents) : Json(nullptr);
}

std::int64_t field::ShippingPrice::read(const Json &value, const QString &where)
{
    if (!value.is_number())
        record::fail(where, QStringLiteral("expected a number"));
    return shippingCentsOrFail(value.get<double>(), where);
}

QString field::ShippingCodeText::read(const Json &value, const QString &where)
{
    return shippingTextOr(value, where, initial());
}

QString field::ShippingSourceText::read(const Json &value, const QString &where)
{
    return shippingTextOr(value, where, initial());
}

// ---- ShippingRate ------------------------------------------------------------------------

std::int64_t ShippingRate::effectivePriceCents() const
{
    return m_fields.calculatedPriceCents.value_or(m_fields.priceCents.value_or(0));
}

Money ShippingRate::effectivePrice(const QString &currency) const
{
    return Money::fromCents(effectivePriceCents(), currency);
}

std::optional<QString> ShippingRate::etaLabel() const
{
    const auto &min = m_fields.estimatedDaysMin;
    const auto &max = m_fields.estimatedDaysMax;
    if (!min && !max)
        return std::nullopt;
    if (min && max && *min != *max)
        return QString::number(*min) + QChar(0x2013) + QString::number(*max) +
               QStringLiteral(" days");
    const std::int64_t days = min ? *min : *max;
    if (days == 0)
        return QStringLiteral("Same day");
    if (days == 1)
        return QStringLiteral("1 day");
    return QString::number(days) + QStringLiteral(" days");
}

KELVRA_DEFINE_RECORD_COPY(ShippingRate, KELVRA_SHIPPING_RATE_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(ShippingRate, KELVRA_SHIPPING_RATE_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(ShippingRate, KELVRA_SHIPPING_RATE_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(ShippingRate, KELVRA_SHIPPING_RATE_FIELDS)

// ---- ShippingZone ------------------------------------------------------------------------

QString ShippingZone::locationLabel() const
{
    if (m_fields.isRestOfWorld)
        return QStringLiteral("Rest of world");
    const QStringList &countries = m_fields.countries;
    if (countries.isEmpty())
        return QStringLiteral("Any location");
    if (countries.size() > 3)
        return countries.mid(0, 2).join(QStringLiteral(", ")) + QStringLiteral(" +") +
               QString::number(countries.size() - 2);
    return countries.join(QStringLiteral(", "));
}

KELVRA_DEFINE_RECORD_COPY(ShippingZone, KELVRA_SHIPPING_ZONE_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(ShippingZone, KELVRA_SHIPPING_ZONE_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(ShippingZone, KELVRA_SHIPPING_ZONE_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(ShippingZone, KELVRA_SHIPPING_ZONE_FIELDS)

// ---- SelectedShippingMethod --------------------------------------------------------------

SelectedShippingMethod SelectedShippingMethod::fromRate(const ShippingRate &rate)
{
    const std::int64_t price = rate.effectivePriceCents();
    const bool free = rate.type() == QStringLiteral("free") || price == 0;
    return SelectedShippingMethod(Fields{
        .title = rate.name(),
        .priceCents = price,
        .code = free ? QStringLiteral("free") : QStringLiteral("standard"),
        .source = QStringLiteral("rate"),
        .refId = rate.id(),
    });
}

SelectedShippingMethod SelectedShippingMethod::inStorePickup(std::optional<QString> locationId)
{
    return SelectedShippingMethod(Fields{
        .title = QStringLiteral("In-store pickup"),
        .priceCents = 0,
        .code = QStringLiteral("pickup"),
        .source = QStringLiteral("pickup"),
        .refId = std::move(locationId),
    });
}

bool SelectedShippingMethod::isRate(const ShippingRate &rate) const
{
    return m_fields.source == QStringLiteral("rate") && m_fields.refId == rate.id();
}

KELVRA_DEFINE_RECORD_COPY(SelectedShippingMethod, KELVRA_SELECTED_SHIPPING_METHOD_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(SelectedShippingMethod, KELVRA_SELECTED_SHIPPING_METHOD_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(SelectedShippingMethod, KELVRA_SELECTED_SHIPPING_METHOD_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(SelectedShippingMethod, KELVRA_SELECTED_SHIPPING_METHOD_FIELDS)

// ---- ShippingCalculateResult -------------------------------------------------------------

ShippingCalculateResult ShippingCalculateResult::fromJson(const Json &body)
{
    const QString where = QStringLiteral("ShippingCalculateResult.");
    const Json empty = Json::object();
    const Json &answer = body.is_null() ? empty : body;
    const Json &data = json::member(answer, "data");
    const Json *source = &answer;
    if (!data.is_null()) {
        if (!data.is_object())
            record::fail(where + QStringLiteral("data"), QStringLiteral("expected an object"));
        source = &data;
    } else if (!answer.is_object()) {
        record::fail(QStringLiteral("ShippingCalculateResult"),
                     QStringLiteral("expected an object"));
    }
    const Json &rates = json::member(*source, "rates");
    QList<ShippingRate> out;
    if (rates.is_null())
        return ShippingCalculateResult(out);
    if (!rates.is_array())
        record::fail(where + QStringLiteral("rates"), QStringLiteral("expected a list"));
    for (const Json &element : rates) {
        if (element.is_object())
            out << ShippingRate::fromJson(element);
    }
    return ShippingCalculateResult(std::move(out));
}

std::size_t ShippingCalculateResult::hash() const
{
    return record::hashOf(m_rates);
}

QString ShippingCalculateResult::toString() const
{
    return QStringLiteral("ShippingCalculateResult(rates: ") + record::text(m_rates) +
           QLatin1Char(')');
}

} // namespace kelvra

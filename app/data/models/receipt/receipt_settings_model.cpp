#include "data/models/receipt/receipt_settings_model.h"

#include "foundation/utils/text_utils.h"

#include <algorithm>
#include <cmath>
#include <limits>

// Lenient: a value that is not an object reads as an empty one (every default).
#define KELVRA_RECEIPT_LENIENT_READ(name, key, Kind)                                               \
    fields.name = Kind::read(::kelvra::json::member(json, key), QString());
#define KELVRA_DEFINE_RECEIPT_LENIENT_FROM_JSON(Name, FIELDS)                                      \
    Name Name::fromJson(const ::kelvra::Json &json)                                                \
    {                                                                                              \
        Fields fields;                                                                             \
        FIELDS(KELVRA_RECEIPT_LENIENT_READ)                                                        \
        return Name(std::move(fields));                                                            \
    }

namespace kelvra {
namespace {

int clampReceiptSettingInt(double value)
{
    constexpr double lowest = std::numeric_limits<int>::min();
    constexpr double highest = std::numeric_limits<int>::max();
    return static_cast<int>(std::clamp(std::trunc(value), lowest, highest));
}

} // namespace

namespace field::receipt_settings_readers {

bool readFlag(const Json &value, bool fallback)
{
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_number())
        return value.get<double>() != 0.0;
    if (value.is_string()) {
        const QString text = json::textOf(value).toLower();
        if (text == u"true" || text == u"1" || text == u"yes")
            return true;
        if (text == u"false" || text == u"0" || text == u"no")
            return false;
    }
    return fallback;
}

QString readText(const Json &value, const QString &fallback)
{
    if (value.is_null())
        return fallback;
    const QString text = json::textOf(value);
    return text.isEmpty() ? fallback : text;
}

std::optional<QString> readOptionalText(const Json &value)
{
    if (value.is_null())
        return std::nullopt;
    QString text = json::textOf(value);
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

int readInt(const Json &value, int fallback)
{
    if (value.is_number())
        return clampReceiptSettingInt(value.get<double>());
    if (value.is_string()) {
        const std::optional<std::int64_t> parsed = json::parseIntegerText(json::textOf(value));
        if (parsed)
            return clampReceiptSettingInt(static_cast<double>(*parsed));
    }
    return fallback;
}

QStringList readTextList(const Json &value)
{
    QStringList lines;
    if (!value.is_array())
        return lines;
    for (const Json &element : value) {
        if (element.is_null())
            continue;
        QString text = json::textOf(element);
        if (!text.isEmpty())
            lines << text;
    }
    return lines;
}

} // namespace field::receipt_settings_readers

bool ReceiptSocialHandles::hasAny() const
{
    return hasText(m_fields.facebook) || hasText(m_fields.instagram) || hasText(m_fields.twitter) ||
           hasText(m_fields.tiktok);
}

KELVRA_DEFINE_RECORD_COPY(ReceiptSocialHandles, KELVRA_RECEIPT_SOCIAL_HANDLES_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(ReceiptSocialHandles, KELVRA_RECEIPT_SOCIAL_HANDLES_FIELDS)
KELVRA_DEFINE_RECEIPT_LENIENT_FROM_JSON(ReceiptSocialHandles, KELVRA_RECEIPT_SOCIAL_HANDLES_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(ReceiptSocialHandles, KELVRA_RECEIPT_SOCIAL_HANDLES_FIELDS)

KELVRA_DEFINE_RECORD_COPY(ReceiptSettingsModel, KELVRA_RECEIPT_SETTINGS_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(ReceiptSettingsModel, KELVRA_RECEIPT_SETTINGS_FIELDS)
KELVRA_DEFINE_RECEIPT_LENIENT_FROM_JSON(ReceiptSettingsModel, KELVRA_RECEIPT_SETTINGS_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(ReceiptSettingsModel, KELVRA_RECEIPT_SETTINGS_FIELDS)

KELVRA_DEFINE_RECORD_COPY(ReceiptResolvedBranding, KELVRA_RECEIPT_RESOLVED_BRANDING_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(ReceiptResolvedBranding, KELVRA_RECEIPT_RESOLVED_BRANDING_FIELDS)
KELVRA_DEFINE_RECEIPT_LENIENT_FROM_JSON(ReceiptResolvedBranding,
                                        KELVRA_RECEIPT_RESOLVED_BRANDING_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(ReceiptResolvedBranding, KELVRA_RECEIPT_RESOLVED_BRANDING_FIELDS)

} // namespace kelvra

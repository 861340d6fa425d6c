#include "data/models/barcode_settings_model.h"

#include <limits>

namespace kelvra {

QString embeddedBarcodeTypeName(EmbeddedBarcodeType type)
{
    switch (type) {
    case EmbeddedBarcodeType::weight:
        return QStringLiteral("weight");
    case EmbeddedBarcodeType::none:
        return QStringLiteral("none");
    case EmbeddedBarcodeType::price:
        break;
    }
    return QStringLiteral("price");
}

std::optional<EmbeddedBarcodeType> embeddedBarcodeTypeFromName(const QString &name)
{
    for (EmbeddedBarcodeType type :
         {EmbeddedBarcodeType::price, EmbeddedBarcodeType::weight, EmbeddedBarcodeType::none}) {
        if (embeddedBarcodeTypeName(type) == name)
            return type;
    }
    return std::nullopt;
}

QString enumText(EmbeddedBarcodeType type)
{
    return QStringLiteral("EmbeddedBarcodeType.") + embeddedBarcodeTypeName(type);
}

namespace field {

EmbeddedBarcodeType BarcodeTypeName::read(const Json &value, const QString &where)
{
    if (value.is_null())
        return initial();
    return *OptionalBarcodeTypeName::read(value, where);
}

Json BarcodeTypeName::write(EmbeddedBarcodeType value)
{
    return embeddedBarcodeTypeName(value).toStdString();
}

std::optional<EmbeddedBarcodeType> OptionalBarcodeTypeName::read(const Json &value,
                                                                 const QString &where)
{
    if (value.is_null())
        return std::nullopt;
    if (!value.is_string())
        record::fail(where, QStringLiteral("expected a barcode type name"));
    const QString name = json::toQString(value);
    const auto type = embeddedBarcodeTypeFromName(name);
    if (!type)
        record::fail(where, QStringLiteral("unknown barcode type: ") + name);
    return type;
}

Json OptionalBarcodeTypeName::write(const std::optional<EmbeddedBarcodeType> &value)
{
    return value ? BarcodeTypeName::write(*value) : Json(nullptr);
}

} // namespace field

namespace {

// Missing flags mean on: a server that leaves one out keeps decoding (and validating).
bool barcodeSettingsFlag(const Json &value)
{
    if (value.is_null())
        return true;
    if (value.is_boolean())
        return value.get<bool>();
    if (value.is_string()) {
        const QString text = json::toQString(value);
        return text.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 ||
               text == QStringLiteral("1");
    }
    if (value.is_number_integer())
        return value.is_number_unsigned() ? value.get<std::uint64_t>() == 1
                                          : value.get<std::int64_t>() == 1;
    return true;
}

// An integer, or a text holding one; a fraction such as 2.0 is not an integer here.
std::int64_t barcodeSettingsInt(const Json &value, std::int64_t fallback)
{
    if (value.is_number_unsigned()) {
        const auto v = value.get<std::uint64_t>();
        return v <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                   ? static_cast<std::int64_t>(v)
                   : fallback;
    }
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    if (value.is_string())
        return json::parseIntegerText(json::toQString(value)).value_or(fallback);
    return fallback;
}

QString barcodeSettingsTypeName(const Json &value)
{
    if (value.is_null())
        return QStringLiteral("price");
    const QString name = json::textOf(value).toLower();
    if (name == QStringLiteral("weight") || name == QStringLiteral("none"))
        return name;
    return QStringLiteral("price");
}

QString barcodeSettingsText(const Json &value, const QString &fallback)
{
    return value.is_null() ? fallback : json::textOf(value);
}

} // namespace

Json BarcodeSettingsModel::normalizeJson(const Json &json)
{
    if (!json.is_object())
        record::fail(QStringLiteral("BarcodeSettingsModel"), QStringLiteral("expected an object"));
    const auto at = [&json](const char *key) -> const Json & { return json::member(json, key); };
    Json out = Json::object();
    out["embedded_barcodes_enabled"] = barcodeSettingsFlag(at("embedded_barcodes_enabled"));
    out["embedded_barcode_type"] =
        barcodeSettingsTypeName(at("embedded_barcode_type")).toStdString();
    out["embedded_barcode_prefix"] =
        barcodeSettingsText(at("embedded_barcode_prefix"), QStringLiteral("20")).toStdString();
    out["plu_start_position"] = barcodeSettingsInt(at("plu_start_position"), 2);
    out["plu_length"] = barcodeSettingsInt(at("plu_length"), 5);
    out["value_start_position"] = barcodeSettingsInt(at("value_start_position"), 7);
    out["value_length"] = barcodeSettingsInt(at("value_length"), 5);
    out["value_decimal_places"] = barcodeSettingsInt(at("value_decimal_places"), 2);
    out["validate_check_digit"] = barcodeSettingsFlag(at("validate_check_digit"));
    out["weight_unit"] = barcodeSettingsText(at("weight_unit"), QStringLiteral("kg")).toStdString();
    out["updated_at"] = at("updated_at");
    return out;
}

KELVRA_DEFINE_RECORD_COPY(BarcodeSettingsModel, KELVRA_BARCODE_SETTINGS_MODEL_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(BarcodeSettingsModel, KELVRA_BARCODE_SETTINGS_MODEL_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(BarcodeSettingsModel, KELVRA_BARCODE_SETTINGS_MODEL_FIELDS)

BarcodeSettingsModel BarcodeSettingsModel::readNormalized(const Json &json)
{
    const QString where = QStringLiteral("BarcodeSettingsModel.");
    Fields fields;
    KELVRA_BARCODE_SETTINGS_MODEL_FIELDS(KELVRA_RECORD_READ)
    return BarcodeSettingsModel(std::move(fields));
}

BarcodeSettingsModel BarcodeSettingsModel::fromJson(const Json &json)
{
    return readNormalized(normalizeJson(json));
}

KELVRA_DEFINE_RECORD_COPY(LocalBarcodeOverrides, KELVRA_LOCAL_BARCODE_OVERRIDES_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(LocalBarcodeOverrides, KELVRA_LOCAL_BARCODE_OVERRIDES_FIELDS)
KELVRA_DEFINE_RECORD_FROM_JSON(LocalBarcodeOverrides, KELVRA_LOCAL_BARCODE_OVERRIDES_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(LocalBarcodeOverrides, KELVRA_LOCAL_BARCODE_OVERRIDES_FIELDS)

bool LocalBarcodeOverrides::hasOverrides() const
{
    const Fields &f = m_fields;
    return f.embeddedBarcodesEnabled || f.embeddedBarcodeType || f.embeddedBarcodePrefix ||
           f.pluStartPosition || f.pluLength || f.valueStartPosition || f.valueLength ||
           f.valueDecimalPlaces || f.validateCheckDigit || f.weightUnit ||
           !f.additionalPricePrefixes.isEmpty() || !f.additionalWeightPrefixes.isEmpty();
}

KELVRA_DEFINE_RECORD_COPY(EffectiveBarcodeSettings, KELVRA_EFFECTIVE_BARCODE_SETTINGS_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(EffectiveBarcodeSettings, KELVRA_EFFECTIVE_BARCODE_SETTINGS_FIELDS)

EffectiveBarcodeSettings
EffectiveBarcodeSettings::fromApiAndOverrides(const BarcodeSettingsModel &api,
                                              const std::optional<LocalBarcodeOverrides> &overrides)
{
    Fields fields;
    const LocalBarcodeOverrides none;
    const LocalBarcodeOverrides &local = overrides ? *overrides : none;
#define KELVRA_BARCODE_MERGE(name) fields.name = local.name().value_or(api.name());
    KELVRA_BARCODE_MERGE(embeddedBarcodesEnabled)
    KELVRA_BARCODE_MERGE(embeddedBarcodeType)
    KELVRA_BARCODE_MERGE(embeddedBarcodePrefix)
    KELVRA_BARCODE_MERGE(pluStartPosition)
    KELVRA_BARCODE_MERGE(pluLength)
    KELVRA_BARCODE_MERGE(valueStartPosition)
    KELVRA_BARCODE_MERGE(valueLength)
    KELVRA_BARCODE_MERGE(valueDecimalPlaces)
    KELVRA_BARCODE_MERGE(validateCheckDigit)
    KELVRA_BARCODE_MERGE(weightUnit)
#undef KELVRA_BARCODE_MERGE
    fields.additionalPricePrefixes = local.additionalPricePrefixes();
    fields.additionalWeightPrefixes = local.additionalWeightPrefixes();
    return EffectiveBarcodeSettings(std::move(fields));
}

} // namespace kelvra

#pragma once
// How price- and weight-embedded barcodes are laid out: the store's settings as the server
// sends them, this device's overrides and extra prefixes, and the merge the scanner path reads.

#include "data/models/record_fields.h"
#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace kelvra {

enum class EmbeddedBarcodeType { price, weight, none };

// "price", "weight", "none".
QString embeddedBarcodeTypeName(EmbeddedBarcodeType type);
std::optional<EmbeddedBarcodeType> embeddedBarcodeTypeFromName(const QString &name);
// "EmbeddedBarcodeType.price"
QString enumText(EmbeddedBarcodeType type);

namespace field {

// One of the three names; null or missing is price; another value fails the record.
struct BarcodeTypeName {
    using type = EmbeddedBarcodeType;
    static EmbeddedBarcodeType initial() { return EmbeddedBarcodeType::price; }
    static EmbeddedBarcodeType read(const Json &value, const QString &where);
    static Json write(EmbeddedBarcodeType value);
};

// One of the three names, or null (absent); another value fails the record.
struct OptionalBarcodeTypeName {
    using type = std::optional<EmbeddedBarcodeType>;
    static type initial() { return std::nullopt; }
    static type read(const Json &value, const QString &where);
    static Json write(const type &value);
};

} // namespace field

#define KELVRA_BARCODE_SETTINGS_MODEL_FIELDS(X)                                                    \
    X(embeddedBarcodesEnabled, "embedded_barcodes_enabled", field::FlagOr<true>)                   \
    X(embeddedBarcodeType, "embedded_barcode_type", field::BarcodeTypeName)                        \
    X(embeddedBarcodePrefix, "embedded_barcode_prefix", field::TextOr<"20">)                       \
    X(pluStartPosition, "plu_start_position", field::IntOr<2>)                                     \
    X(pluLength, "plu_length", field::IntOr<5>)                                                    \
    X(valueStartPosition, "value_start_position", field::IntOr<7>)                                 \
    X(valueLength, "value_length", field::IntOr<5>)                                                \
    X(valueDecimalPlaces, "value_decimal_places", field::IntOr<2>)                                 \
    X(validateCheckDigit, "validate_check_digit", field::FlagOr<false>)                            \
    X(weightUnit, "weight_unit", field::TextOr<"kg">)                                              \
    X(updatedAt, "updated_at", field::DateTime)

// The store's settings. Built without arguments it holds the defaults the till decodes with
// while no server copy is loaded.
class BarcodeSettingsModel {
public:
    KELVRA_RECORD_MEMBERS(BarcodeSettingsModel, KELVRA_BARCODE_SETTINGS_MODEL_FIELDS)
    KELVRA_RECORD_VALUE(BarcodeSettingsModel)

    // Tolerant of the forms the server sends (flags and numbers as text); missing flags read
    // as true, the check-digit flag included. Fails on a non-object or an unreadable
    // "updated_at".
    static BarcodeSettingsModel fromJson(const Json &json);
    // All eleven keys, the type by name, the update time as ISO 8601 or null.
    Json toJson() const;

    // The object with all eleven keys in the reader's own forms, whatever the input holds.
    static Json normalizeJson(const Json &json);

private:
    static BarcodeSettingsModel readNormalized(const Json &json);
    Fields m_fields;
};
KELVRA_RECORD_QHASH(BarcodeSettingsModel)

#define KELVRA_LOCAL_BARCODE_OVERRIDES_FIELDS(X)                                                   \
    X(embeddedBarcodesEnabled, "embedded_barcodes_enabled", field::OptionalFlag)                   \
    X(embeddedBarcodeType, "embedded_barcode_type", field::OptionalBarcodeTypeName)                \
    X(embeddedBarcodePrefix, "embedded_barcode_prefix", field::OptionalText)                       \
    X(pluStartPosition, "plu_start_position", field::TruncatedOptionalInt)                         \
    X(pluLength, "plu_length", field::TruncatedOptionalInt)                                        \
    X(valueStartPosition, "value_start_position", field::TruncatedOptionalInt)                     \
    X(valueLength, "value_length", field::TruncatedOptionalInt)                                    \
    X(valueDecimalPlaces, "value_decimal_places", field::TruncatedOptionalInt)                     \
    X(validateCheckDigit, "validate_check_digit", field::OptionalFlag)                             \
    X(weightUnit, "weight_unit", field::OptionalText)                                              \
    X(additionalPricePrefixes, "additional_price_prefixes", field::StrictTextList)                 \
    X(additionalWeightPrefixes, "additional_weight_prefixes", field::StrictTextList)

// This device's overrides: an absent field means the store's value applies.
class LocalBarcodeOverrides {
public:
    KELVRA_RECORD_MEMBERS(LocalBarcodeOverrides, KELVRA_LOCAL_BARCODE_OVERRIDES_FIELDS)
    KELVRA_RECORD_VALUE(LocalBarcodeOverrides)

    static LocalBarcodeOverrides fromJson(const Json &json);
    // All twelve keys; null for each field without an override.
    Json toJson() const;

    bool hasOverrides() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(LocalBarcodeOverrides)

#define KELVRA_EFFECTIVE_BARCODE_SETTINGS_FIELDS(X)                                                \
    X(embeddedBarcodesEnabled, "embedded_barcodes_enabled", field::FlagOr<true>)                   \
    X(embeddedBarcodeType, "embedded_barcode_type", field::BarcodeTypeName)                        \
    X(embeddedBarcodePrefix, "embedded_barcode_prefix", field::TextOr<"20">)                       \
    X(pluStartPosition, "plu_start_position", field::IntOr<2>)                                     \
    X(pluLength, "plu_length", field::IntOr<5>)                                                    \
    X(valueStartPosition, "value_start_position", field::IntOr<7>)                                 \
    X(valueLength, "value_length", field::IntOr<5>)                                                \
    X(valueDecimalPlaces, "value_decimal_places", field::IntOr<2>)                                 \
    X(validateCheckDigit, "validate_check_digit", field::FlagOr<false>)                            \
    X(weightUnit, "weight_unit", field::TextOr<"kg">)                                              \
    X(additionalPricePrefixes, "additional_price_prefixes", field::StrictTextList)                 \
    X(additionalWeightPrefixes, "additional_weight_prefixes", field::StrictTextList)

// What the decoder reads: each setting the override when set, else the store's value.
class EffectiveBarcodeSettings {
public:
    KELVRA_RECORD_MEMBERS(EffectiveBarcodeSettings, KELVRA_EFFECTIVE_BARCODE_SETTINGS_FIELDS)
    KELVRA_RECORD_VALUE(EffectiveBarcodeSettings)

    // The prefix lists come from the overrides alone; the store has none.
    static EffectiveBarcodeSettings
    fromApiAndOverrides(const BarcodeSettingsModel &api,
                        const std::optional<LocalBarcodeOverrides> &overrides);

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(EffectiveBarcodeSettings)

} // namespace kelvra

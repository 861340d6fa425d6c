#include "data/models/invoice/invoice_settings_model.h"

#include <limits>

#define KELVRA_INVOICE_LENIENT_READ(name, key, Kind)                                               \
    fields.name = Kind::read(::kelvra::json::member(json, key), QString());
#define KELVRA_DEFINE_INVOICE_LENIENT_FROM_JSON(Name, FIELDS)                                      \
    Name Name::fromJson(const ::kelvra::Json &json)                                                \
    {                                                                                              \
        Fields fields;                                                                             \
        FIELDS(KELVRA_INVOICE_LENIENT_READ)                                                        \
        return Name(std::move(fields));                                                            \
    }

namespace kelvra {

namespace field::invoice_settings_readers {

bool readFlag(const Json &value)
{
    if (value.is_null())
        return true;
    if (value.is_boolean())
        return value.get<bool>();
    const QString text = json::textOf(value);
    return text == u"1" || text.toLower() == u"true";
}

QString readText(const Json &value, const QString &fallback)
{
    return value.is_null() ? fallback : json::textOf(value);
}

std::optional<QString> readOptionalText(const Json &value)
{
    if (value.is_null())
        return std::nullopt;
    return json::textOf(value);
}

int readCopies(const Json &value)
{
    if (value.is_null() || value.is_number_float())
        return 1;
    const std::optional<std::int64_t> parsed = json::parseIntegerText(json::textOf(value));
    if (!parsed || *parsed < std::numeric_limits<int>::min() ||
        *parsed > std::numeric_limits<int>::max())
        return 1;
    return static_cast<int>(*parsed);
}

} // namespace field::invoice_settings_readers

KELVRA_DEFINE_RECORD_COPY(InvoiceSettingsModel, KELVRA_INVOICE_SETTINGS_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(InvoiceSettingsModel, KELVRA_INVOICE_SETTINGS_FIELDS)
KELVRA_DEFINE_INVOICE_LENIENT_FROM_JSON(InvoiceSettingsModel, KELVRA_INVOICE_SETTINGS_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(InvoiceSettingsModel, KELVRA_INVOICE_SETTINGS_FIELDS)

KELVRA_DEFINE_RECORD_COPY(InvoicePrinterProfile, KELVRA_INVOICE_PRINTER_PROFILE_FIELDS)
KELVRA_DEFINE_RECORD_VALUE(InvoicePrinterProfile, KELVRA_INVOICE_PRINTER_PROFILE_FIELDS)
KELVRA_DEFINE_INVOICE_LENIENT_FROM_JSON(InvoicePrinterProfile,
                                        KELVRA_INVOICE_PRINTER_PROFILE_FIELDS)
KELVRA_DEFINE_RECORD_TO_JSON(InvoicePrinterProfile, KELVRA_INVOICE_PRINTER_PROFILE_FIELDS)

} // namespace kelvra

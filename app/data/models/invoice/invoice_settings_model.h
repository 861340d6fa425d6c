#pragma once
// The store's invoice settings and this device's invoice printer choice. The server renders
// invoices; of the settings only paper_size acts on the device (the print format). Reading is
// lenient and never fails.

#include "data/models/receipt/receipt_settings_model.h"

#include <optional>

namespace kelvra {

namespace field {

namespace invoice_settings_readers {
bool readFlag(const Json &value);
QString readText(const Json &value, const QString &fallback);
std::optional<QString> readOptionalText(const Json &value);
int readCopies(const Json &value);
} // namespace invoice_settings_readers

// Booleans as they are; missing or null is true; otherwise true only for the text form "1"
// or "true" in any case.
struct InvoiceFlag : Plain<bool> {
    static bool initial() { return true; }
    static bool read(const Json &value, const QString &)
    {
        return invoice_settings_readers::readFlag(value);
    }
    static Json write(bool value) { return value; }
};

// Missing or null is `Default`; any other value its text form, an empty text included.
template<DefaultText Default> struct InvoiceText : Plain<QString> {
    static QString initial() { return QString::fromUtf8(Default.value); }
    static QString read(const Json &value, const QString &)
    {
        return invoice_settings_readers::readText(value, initial());
    }
    static Json write(const QString &value) { return json::fromQString(value); }
};

// Null is absent; any other value its text form, an empty text included.
struct InvoiceOptionalText : Plain<std::optional<QString>> {
    static std::optional<QString> read(const Json &value, const QString &)
    {
        return invoice_settings_readers::readOptionalText(value);
    }
    static Json write(const std::optional<QString> &value)
    {
        return json::fromOptionalQString(value);
    }
};

// The text form parsed as a whole number; anything else (2.0 included) is 1.
struct InvoiceCopies : Plain<int> {
    static int initial() { return 1; }
    static int read(const Json &value, const QString &)
    {
        return invoice_settings_readers::readCopies(value);
    }
    static Json write(int value) { return value; }
};

} // namespace field

// clang-format off
#define KELVRA_INVOICE_SETTINGS_FIELDS(X)                                                          \
    X(paperSize, "paper_size", field::InvoiceText<"a4">)                                           \
    X(title, "title", field::InvoiceText<"INVOICE">)                                               \
    X(logoUrl, "logo_url", field::InvoiceOptionalText)                                             \
    X(businessName, "business_name", field::InvoiceOptionalText)                                   \
    X(headerText, "header_text", field::InvoiceOptionalText)                                       \
    X(showLogo, "show_logo", field::InvoiceFlag)                                                   \
    X(showBusinessAddress, "show_business_address", field::InvoiceFlag)                            \
    X(showPhone, "show_phone", field::InvoiceFlag)                                                 \
    X(showEmail, "show_email", field::InvoiceFlag)                                                 \
    X(showTaxId, "show_tax_id", field::InvoiceFlag)                                                \
    X(taxIdLabel, "tax_id_label", field::InvoiceText<"TIN">)                                       \
    X(showBillingAddress, "show_billing_address", field::InvoiceFlag)                              \
    X(showShippingAddress, "show_shipping_address", field::InvoiceFlag)                            \
    X(showSku, "show_sku", field::InvoiceFlag)                                                     \
    X(showVariant, "show_variant", field::InvoiceFlag)                                             \
    X(showSubtotal, "show_subtotal", field::InvoiceFlag)                                           \
    X(showDiscount, "show_discount", field::InvoiceFlag)                                           \
    X(showShipping, "show_shipping", field::InvoiceFlag)                                           \
    X(showTax, "show_tax", field::InvoiceFlag)                                                     \
    X(showPaymentDetails, "show_payment_details", field::InvoiceFlag)                              \
    X(showOrderNotes, "show_order_notes", field::InvoiceFlag)                                      \
    X(footerText, "footer_text", field::InvoiceText<"Thank you for your business!">)               \
    X(termsText, "terms_text", field::InvoiceOptionalText)
// clang-format on

class InvoiceSettingsModel {
public:
    KELVRA_RECORD_MEMBERS(InvoiceSettingsModel, KELVRA_INVOICE_SETTINGS_FIELDS)
    KELVRA_RECORD_VALUE(InvoiceSettingsModel)
    // A value that is not an object reads as every default.
    static InvoiceSettingsModel fromJson(const Json &json);
    // All 23 keys in the order above; absent texts as null.
    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(InvoiceSettingsModel)

#define KELVRA_INVOICE_PRINTER_PROFILE_FIELDS(X)                                                   \
    X(printerName, "printer_name", field::InvoiceOptionalText)                                     \
    X(numberOfCopies, "number_of_copies", field::InvoiceCopies)

// No printer name: no invoice printer is chosen, invoices go through the print dialog.
class InvoicePrinterProfile {
public:
    KELVRA_RECORD_MEMBERS(InvoicePrinterProfile, KELVRA_INVOICE_PRINTER_PROFILE_FIELDS)
    KELVRA_RECORD_VALUE(InvoicePrinterProfile)
    static InvoicePrinterProfile fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(InvoicePrinterProfile)

} // namespace kelvra

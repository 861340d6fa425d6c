#pragma once
// The store's receipt settings and the branding the server resolves for receipts. Both are
// read leniently: any key may be missing, null or of another type, and then its default holds.
// Reading never fails.

#include "data/models/record_fields.h"

#include <QtCore/QStringList>

#include <algorithm>
#include <cstddef>
#include <optional>

namespace kelvra {

namespace field {

// A default text as a template argument: ReceiptText<"TIN">.
template<std::size_t N> struct DefaultText {
    constexpr DefaultText(const char (&text)[N]) { std::copy_n(text, N, value); }
    char value[N];
};

namespace receipt_settings_readers {
bool readFlag(const Json &value, bool fallback);
QString readText(const Json &value, const QString &fallback);
std::optional<QString> readOptionalText(const Json &value);
int readInt(const Json &value, int fallback);
QStringList readTextList(const Json &value);
} // namespace receipt_settings_readers

// Booleans as they are, numbers other than 0, and "true"/"1"/"yes" ("false"/"0"/"no") in any
// case; anything else is `Default`.
template<bool Default> struct ReceiptFlag : Plain<bool> {
    static bool initial() { return Default; }
    static bool read(const Json &value, const QString &)
    {
        return receipt_settings_readers::readFlag(value, Default);
    }
    static Json write(bool value) { return value; }
};

// The value's text form; null or an empty text is `Default`.
template<DefaultText Default> struct ReceiptText : Plain<QString> {
    static QString initial() { return QString::fromUtf8(Default.value); }
    static QString read(const Json &value, const QString &)
    {
        return receipt_settings_readers::readText(value, initial());
    }
    static Json write(const QString &value) { return json::fromQString(value); }
};

// The value's text form; null or an empty text is absent.
struct ReceiptOptionalText : Plain<std::optional<QString>> {
    static std::optional<QString> read(const Json &value, const QString &)
    {
        return receipt_settings_readers::readOptionalText(value);
    }
    static Json write(const std::optional<QString> &value)
    {
        return json::fromOptionalQString(value);
    }
};

// Whole numbers as they are, reals truncated toward zero, texts parsed; else `Default`.
template<int Default> struct ReceiptInt : Plain<int> {
    static int initial() { return Default; }
    static int read(const Json &value, const QString &)
    {
        return receipt_settings_readers::readInt(value, Default);
    }
    static Json write(int value) { return value; }
};

// An array's elements as texts, nulls and empty texts dropped; anything else is empty.
struct ReceiptTextList : Plain<QStringList> {
    static QStringList read(const Json &value, const QString &)
    {
        return receipt_settings_readers::readTextList(value);
    }
    static Json write(const QStringList &value) { return StringListConverter::toJson(value); }
};

// A nested lenient record; a value that is not an object reads as the record's defaults.
template<class R> struct ReceiptRecord : Plain<R> {
    static R read(const Json &value, const QString &) { return R::fromJson(value); }
    static Json write(const R &value) { return value.toJson(); }
};

} // namespace field

#define KELVRA_RECEIPT_SOCIAL_HANDLES_FIELDS(X)                                                    \
    X(facebook, "facebook", field::ReceiptOptionalText)                                            \
    X(instagram, "instagram", field::ReceiptOptionalText)                                          \
    X(twitter, "twitter", field::ReceiptOptionalText)                                              \
    X(tiktok, "tiktok", field::ReceiptOptionalText)

class ReceiptSocialHandles {
public:
    KELVRA_RECORD_MEMBERS(ReceiptSocialHandles, KELVRA_RECEIPT_SOCIAL_HANDLES_FIELDS)
    KELVRA_RECORD_VALUE(ReceiptSocialHandles)
    static ReceiptSocialHandles fromJson(const Json &json);
    Json toJson() const;

    // At least one handle is a non-empty text.
    bool hasAny() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(ReceiptSocialHandles)

// clang-format off
#define KELVRA_RECEIPT_SETTINGS_FIELDS(X)                                                          \
    X(showLogo, "show_logo", field::ReceiptFlag<true>)                                             \
    X(logoUrl, "logo_url", field::ReceiptOptionalText)                                             \
    X(headerText, "header_text", field::ReceiptOptionalText)                                       \
    X(headerSubtext, "header_subtext", field::ReceiptOptionalText)                                 \
    X(showAddress, "show_address", field::ReceiptFlag<true>)                                       \
    X(showPhone, "show_phone", field::ReceiptFlag<true>)                                           \
    X(showEmail, "show_email", field::ReceiptFlag<false>)                                          \
    X(showWebsite, "show_website", field::ReceiptFlag<false>)                                      \
    X(showTaxId, "show_tax_id", field::ReceiptFlag<true>)                                          \
    X(taxIdLabel, "tax_id_label", field::ReceiptText<"TIN">)                                       \
    X(customHeaderLines, "custom_header_lines", field::ReceiptTextList)                            \
    X(showItemSku, "show_item_sku", field::ReceiptFlag<false>)                                     \
    X(showItemBarcode, "show_item_barcode", field::ReceiptFlag<false>)                             \
    X(showItemImage, "show_item_image", field::ReceiptFlag<false>)                                 \
    X(showItemDescription, "show_item_description", field::ReceiptFlag<false>)                     \
    X(showModifiers, "show_modifiers", field::ReceiptFlag<true>)                                   \
    X(showItemDiscount, "show_item_discount", field::ReceiptFlag<true>)                            \
    X(showOriginalPrice, "show_original_price", field::ReceiptFlag<true>)                          \
    X(showItemTax, "show_item_tax", field::ReceiptFlag<false>)                                     \
    X(showItemNotes, "show_item_notes", field::ReceiptFlag<true>)                                  \
    X(showSubtotal, "show_subtotal", field::ReceiptFlag<true>)                                     \
    X(showDiscountTotal, "show_discount_total", field::ReceiptFlag<true>)                          \
    X(showSavings, "show_savings", field::ReceiptFlag<true>)                                       \
    X(showTaxBreakdown, "show_tax_breakdown", field::ReceiptFlag<true>)                            \
    X(showTaxInclusiveNote, "show_tax_inclusive_note", field::ReceiptFlag<true>)                   \
    X(showRounding, "show_rounding", field::ReceiptFlag<true>)                                     \
    X(showServiceCharge, "show_service_charge", field::ReceiptFlag<true>)                          \
    X(showTipLine, "show_tip_line", field::ReceiptFlag<false>)                                     \
    X(showAmountDue, "show_amount_due", field::ReceiptFlag<true>)                                  \
    X(showChangeDue, "show_change_due", field::ReceiptFlag<true>)                                  \
    X(showOrderNumber, "show_order_number", field::ReceiptFlag<true>)                              \
    X(showInvoiceNumber, "show_invoice_number", field::ReceiptFlag<true>)                          \
    X(showDateTime, "show_date_time", field::ReceiptFlag<true>)                                    \
    X(showCashierName, "show_cashier_name", field::ReceiptFlag<true>)                              \
    X(showRegisterId, "show_register_id", field::ReceiptFlag<true>)                                \
    X(showCustomerInfo, "show_customer_info", field::ReceiptFlag<true>)                            \
    X(showPaymentMethod, "show_payment_method", field::ReceiptFlag<true>)                          \
    X(showCustomerCredit, "show_customer_credit", field::ReceiptFlag<true>)                        \
    X(showCreditAmountOnReceipt, "show_credit_amount_on_receipt", field::ReceiptFlag<true>)        \
    X(showCreditBalance, "show_credit_balance", field::ReceiptFlag<true>)                          \
    X(showCreditLimit, "show_credit_limit", field::ReceiptFlag<true>)                              \
    X(showAvailableCredit, "show_available_credit", field::ReceiptFlag<true>)                      \
    X(showCreditDueDate, "show_credit_due_date", field::ReceiptFlag<true>)                         \
    X(creditSectionTitle, "credit_section_title",                                                  \
      field::ReceiptText<"Account / Credit Summary">)                                              \
    X(creditFooterNote, "credit_footer_note",                                                      \
      field::ReceiptText<"Please settle outstanding balance by the due date.">)                    \
    X(footerText, "footer_text", field::ReceiptText<"Thank you for your business!">)               \
    X(customFooterLines, "custom_footer_lines", field::ReceiptTextList)                            \
    X(returnPolicyText, "return_policy_text", field::ReceiptOptionalText)                          \
    X(showQrCode, "show_qr_code", field::ReceiptFlag<false>)                                       \
    X(qrCodeContent, "qr_code_content", field::ReceiptText<"order_url">)                           \
    X(qrCodeCustomUrl, "qr_code_custom_url", field::ReceiptOptionalText)                           \
    X(showBarcode, "show_barcode", field::ReceiptFlag<false>)                                      \
    X(showSignatureLine, "show_signature_line", field::ReceiptFlag<false>)                         \
    X(showSurveyUrl, "show_survey_url", field::ReceiptFlag<false>)                                 \
    X(surveyUrl, "survey_url", field::ReceiptOptionalText)                                         \
    X(socialHandles, "social_handles", field::ReceiptRecord<ReceiptSocialHandles>)                 \
    X(paperSize, "paper_size", field::ReceiptText<"80mm">)                                         \
    X(fontSize, "font_size", field::ReceiptText<"medium">)                                         \
    X(fontFamily, "font_family", field::ReceiptText<"monospace">)                                  \
    X(printDensity, "print_density", field::ReceiptText<"normal">)                                 \
    X(numberOfCopies, "number_of_copies", field::ReceiptInt<1>)                                    \
    X(autoPrint, "auto_print", field::ReceiptFlag<true>)                                           \
    X(openCashDrawer, "open_cash_drawer", field::ReceiptFlag<true>)                                \
    X(printKitchenTicket, "print_kitchen_ticket", field::ReceiptFlag<false>)                       \
    X(cutPaperAfterPrint, "cut_paper_after_print", field::ReceiptFlag<true>)                       \
    X(beepAfterPrint, "beep_after_print", field::ReceiptFlag<false>)                               \
    X(emailEnabled, "email_enabled", field::ReceiptFlag<true>)                                     \
    X(emailAutoSend, "email_auto_send", field::ReceiptFlag<false>)                                 \
    X(emailSubject, "email_subject",                                                               \
      field::ReceiptText<"Your receipt from {store_name} (#{order_number})">)                      \
    X(emailReplyTo, "email_reply_to", field::ReceiptOptionalText)                                  \
    X(emailBcc, "email_bcc", field::ReceiptOptionalText)                                           \
    X(emailFooter, "email_footer", field::ReceiptOptionalText)                                     \
    X(smsEnabled, "sms_enabled", field::ReceiptFlag<false>)                                        \
    X(smsAutoSend, "sms_auto_send", field::ReceiptFlag<false>)                                     \
    X(digitalReceiptEnabled, "digital_receipt_enabled", field::ReceiptFlag<true>)                  \
    X(digitalReceiptUrlExpiryDays, "digital_receipt_url_expiry_days", field::ReceiptInt<30>)       \
    X(language, "language", field::ReceiptText<"auto">)                                            \
    X(showSecondaryLanguage, "show_secondary_language", field::ReceiptFlag<false>)                 \
    X(secondaryLanguage, "secondary_language", field::ReceiptOptionalText)                         \
    X(dateFormat, "date_format", field::ReceiptText<"Y-m-d H:i">)                                  \
    X(currencyPosition, "currency_position", field::ReceiptText<"before">)                         \
    X(decimalSeparator, "decimal_separator", field::ReceiptText<".">)                              \
    X(thousandSeparator, "thousand_separator", field::ReceiptText<",">)                            \
    X(giftReceiptEnabled, "gift_receipt_enabled", field::ReceiptFlag<true>)                        \
    X(giftReceiptHidePrices, "gift_receipt_hide_prices", field::ReceiptFlag<true>)                 \
    X(giftMessageMaxLength, "gift_message_max_length", field::ReceiptInt<200>)
// clang-format on

// What the printed receipt shows and how the till prints it. Several keys are only kept and
// written back (item barcode, rounding, invoice number and others); nothing here acts on them.
class ReceiptSettingsModel {
public:
    KELVRA_RECORD_MEMBERS(ReceiptSettingsModel, KELVRA_RECEIPT_SETTINGS_FIELDS)
    KELVRA_RECORD_VALUE(ReceiptSettingsModel)
    static ReceiptSettingsModel fromJson(const Json &json);
    // Every key, in the order above; absent texts as null.
    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(ReceiptSettingsModel)

#define KELVRA_RECEIPT_RESOLVED_BRANDING_FIELDS(X)                                                 \
    X(logoUrl, "logo_url", field::ReceiptOptionalText)                                             \
    X(headerText, "header_text", field::ReceiptOptionalText)                                       \
    X(storeName, "store_name", field::ReceiptOptionalText)                                         \
    X(address, "address", field::ReceiptTextList)                                                  \
    X(phone, "phone", field::ReceiptOptionalText)                                                  \
    X(email, "email", field::ReceiptOptionalText)                                                  \
    X(website, "website", field::ReceiptOptionalText)                                              \
    X(taxId, "tax_id", field::ReceiptOptionalText)

// The store branding as the server resolves it for receipts; the default has no values.
class ReceiptResolvedBranding {
public:
    KELVRA_RECORD_MEMBERS(ReceiptResolvedBranding, KELVRA_RECEIPT_RESOLVED_BRANDING_FIELDS)
    KELVRA_RECORD_VALUE(ReceiptResolvedBranding)
    static ReceiptResolvedBranding fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};
KELVRA_RECORD_QHASH(ReceiptResolvedBranding)

} // namespace kelvra

#include "data/models/receipt/receipt_settings_model.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

#include <vector>

using kelvra::test::fieldOf;
using namespace kelvra;

namespace {

ReceiptSettingsModel receiptSettingsWith(const char *key, const Json &value)
{
    Json json = Json::object();
    json[key] = value;
    return ReceiptSettingsModel::fromJson(json);
}

} // namespace

TEST(ReceiptSettingsModelTest, EmptyObjectWritesEveryKeyInOrderWithItsDefault)
{
    const ReceiptSettingsModel settings = ReceiptSettingsModel::fromJson(Json::object());
    EXPECT_EQ(settings, ReceiptSettingsModel());

    const Json written = settings.toJson();
    std::vector<std::string> keys;
    for (const auto &entry : written.items())
        keys.push_back(entry.key());
    const std::vector<std::string> expected = {"show_logo",
                                               "logo_url",
                                               "header_text",
                                               "header_subtext",
                                               "show_address",
                                               "show_phone",
                                               "show_email",
                                               "show_website",
                                               "show_tax_id",
                                               "tax_id_label",
                                               "custom_header_lines",
                                               "show_item_sku",
                                               "show_item_barcode",
                                               "show_item_image",
                                               "show_item_description",
                                               "show_modifiers",
                                               "show_item_discount",
                                               "show_original_price",
                                               "show_item_tax",
                                               "show_item_notes",
                                               "show_subtotal",
                                               "show_discount_total",
                                               "show_savings",
                                               "show_tax_breakdown",
                                               "show_tax_inclusive_note",
                                               "show_rounding",
                                               "show_service_charge",
                                               "show_tip_line",
                                               "show_amount_due",
                                               "show_change_due",
                                               "show_order_number",
                                               "show_invoice_number",
                                               "show_date_time",
                                               "show_cashier_name",
                                               "show_register_id",
                                               "show_customer_info",
                                               "show_payment_method",
                                               "show_customer_credit",
                                               "show_credit_amount_on_receipt",
                                               "show_credit_balance",
                                               "show_credit_limit",
                                               "show_available_credit",
                                               "show_credit_due_date",
                                               "credit_section_title",
                                               "credit_footer_note",
                                               "footer_text",
                                               "custom_footer_lines",
                                               "return_policy_text",
                                               "show_qr_code",
                                               "qr_code_content",
                                               "qr_code_custom_url",
                                               "show_barcode",
                                               "show_signature_line",
                                               "show_survey_url",
                                               "survey_url",
                                               "social_handles",
                                               "paper_size",
                                               "font_size",
                                               "font_family",
                                               "print_density",
                                               "number_of_copies",
                                               "auto_print",
                                               "open_cash_drawer",
                                               "print_kitchen_ticket",
                                               "cut_paper_after_print",
                                               "beep_after_print",
                                               "email_enabled",
                                               "email_auto_send",
                                               "email_subject",
                                               "email_reply_to",
                                               "email_bcc",
                                               "email_footer",
                                               "sms_enabled",
                                               "sms_auto_send",
                                               "digital_receipt_enabled",
                                               "digital_receipt_url_expiry_days",
                                               "language",
                                               "show_secondary_language",
                                               "secondary_language",
                                               "date_format",
                                               "currency_position",
                                               "decimal_separator",
                                               "thousand_separator",
                                               "gift_receipt_enabled",
                                               "gift_receipt_hide_prices",
                                               "gift_message_max_length"};
    ASSERT_EQ(expected.size(), 86u);
    EXPECT_EQ(keys, expected);

    EXPECT_EQ(fieldOf(written, "show_logo"), true);
    EXPECT_EQ(fieldOf(written, "show_email"), false);
    EXPECT_TRUE(fieldOf(written, "logo_url").is_null());
    EXPECT_EQ(fieldOf(written, "tax_id_label"), "TIN");
    EXPECT_EQ(fieldOf(written, "custom_header_lines"), Json::array());
    EXPECT_EQ(fieldOf(written, "social_handles"), (Json{{"facebook", nullptr},
                                                        {"instagram", nullptr},
                                                        {"twitter", nullptr},
                                                        {"tiktok", nullptr}}));
    EXPECT_EQ(json::dump(fieldOf(written, "number_of_copies")), "1");
    EXPECT_EQ(fieldOf(written, "digital_receipt_url_expiry_days"), 30);
    EXPECT_EQ(fieldOf(written, "gift_message_max_length"), 200);
    EXPECT_EQ(fieldOf(written, "email_subject"),
              "Your receipt from {store_name} (#{order_number})");
    EXPECT_EQ(fieldOf(written, "date_format"), "Y-m-d H:i");
    EXPECT_EQ(fieldOf(written, "thousand_separator"), ",");
}

TEST(ReceiptSettingsModelTest, WrittenSettingsReadBackUnchanged)
{
    const ReceiptSettingsModel changed = ReceiptSettingsModel().copyWith({
        .showLogo = false,
        .headerText = QStringLiteral("Kelvra"),
        .customFooterLines = QStringList{QStringLiteral("Line 1"), QStringLiteral("Line 2")},
        .socialHandles = ReceiptSocialHandles({.instagram = QStringLiteral("@kelvra")}),
        .paperSize = QStringLiteral("58mm"),
        .numberOfCopies = 3,
    });
    EXPECT_EQ(ReceiptSettingsModel::fromJson(changed.toJson()), changed);
    EXPECT_EQ(ReceiptSettingsModel::fromJson(json::parse(json::dump(changed.toJson()))), changed);
}

TEST(ReceiptSettingsModelTest, FlagsReadBooleansNumbersAndKnownWords)
{
    struct Case {
        Json value;
        bool showLogo;  // default true
        bool showEmail; // default false
    };
    const Case cases[] = {
        {"YES", true, true},    {"off", true, false},
        {0, false, false},      {2.5, true, true},
        {"No", false, false},   {"1", true, true},
        {"0", false, false},    {" yes", true, false},
        {nullptr, true, false}, {Json::array(), true, false},
        {false, false, false},  {-1, true, true},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(receiptSettingsWith("show_logo", c.value).showLogo(), c.showLogo)
            << c.value.dump();
        EXPECT_EQ(receiptSettingsWith("show_email", c.value).showEmail(), c.showEmail)
            << c.value.dump();
    }
}

TEST(ReceiptSettingsModelTest, WholeNumbersTruncateRealsAndParseTexts)
{
    const std::pair<Json, int> cases[] = {
        {"3", 3},  {2.9, 2},     {"three", 1},        {-2.9, -2},         {"2.5", 1},
        {true, 1}, {nullptr, 1}, {Json::object(), 1}, {1e12, 2147483647},
    };
    for (const auto &[value, copies] : cases)
        EXPECT_EQ(receiptSettingsWith("number_of_copies", value).numberOfCopies(), copies)
            << value.dump();
}

TEST(ReceiptSettingsModelTest, TextsFallBackOnEmptyAndTakeTheTextFormOfOtherValues)
{
    EXPECT_EQ(receiptSettingsWith("footer_text", "").footerText(), "Thank you for your business!");
    EXPECT_EQ(receiptSettingsWith("footer_text", nullptr).footerText(),
              "Thank you for your business!");
    EXPECT_EQ(receiptSettingsWith("tax_id_label", 42).taxIdLabel(), "42");
    EXPECT_EQ(receiptSettingsWith("header_text", "").headerText(), std::nullopt);
    EXPECT_EQ(receiptSettingsWith("header_text", false).headerText(), QStringLiteral("false"));
    // The layout refuses unknown paper sizes; the record keeps the text as given.
    EXPECT_EQ(receiptSettingsWith("paper_size", "A4").paperSize(), "A4");
}

TEST(ReceiptSettingsModelTest, LineListsDropNullsAndEmptyTexts)
{
    EXPECT_EQ(receiptSettingsWith("custom_header_lines", Json::array({nullptr, 5, ""}))
                  .customHeaderLines(),
              QStringList{QStringLiteral("5")});
    EXPECT_TRUE(receiptSettingsWith("custom_footer_lines", "Line").customFooterLines().isEmpty());
}

TEST(ReceiptSettingsModelTest, SocialHandlesAreAbsentUnlessGivenAsNonEmptyText)
{
    EXPECT_FALSE(
        receiptSettingsWith("social_handles", Json::array({"@a"})).socialHandles().hasAny());
    const ReceiptSocialHandles emptyOne =
        receiptSettingsWith("social_handles", Json{{"facebook", ""}}).socialHandles();
    EXPECT_EQ(emptyOne.facebook(), std::nullopt);
    EXPECT_FALSE(emptyOne.hasAny());
    const ReceiptSocialHandles tiktok =
        receiptSettingsWith("social_handles", Json{{"tiktok", "@kelvra"}}).socialHandles();
    EXPECT_TRUE(tiktok.hasAny());
    EXPECT_EQ(tiktok.toJson()["tiktok"], "@kelvra");
    // A record built by hand with an empty handle still has none.
    EXPECT_FALSE(ReceiptSocialHandles({.twitter = QString()}).hasAny());
}

TEST(ReceiptSettingsModelTest, AValueThatIsNotAnObjectReadsAsTheDefaults)
{
    EXPECT_EQ(ReceiptSettingsModel::fromJson(Json::array({1, 2})), ReceiptSettingsModel());
    EXPECT_EQ(ReceiptSettingsModel::fromJson(Json()), ReceiptSettingsModel());
}

TEST(ReceiptResolvedBrandingTest, ReadsLenientlyAndWritesEveryKey)
{
    EXPECT_EQ(ReceiptResolvedBranding::fromJson(Json::object()), ReceiptResolvedBranding());
    const Json defaults = ReceiptResolvedBranding().toJson();
    EXPECT_EQ(defaults.size(), 8u);
    EXPECT_EQ(fieldOf(defaults, "address"), Json::array());
    EXPECT_TRUE(fieldOf(defaults, "logo_url").is_null());

    const ReceiptResolvedBranding branding = ReceiptResolvedBranding::fromJson(
        Json{{"logo_url", "https://cdn.example/logo.png"},
             {"store_name", ""},
             {"address", Json::array({"Majeedhee Magu", nullptr, "", "Male"})},
             {"phone", 3301234},
             {"tax_id", nullptr}});
    EXPECT_EQ(branding.logoUrl(), QStringLiteral("https://cdn.example/logo.png"));
    EXPECT_EQ(branding.storeName(), std::nullopt);
    EXPECT_EQ(branding.address(),
              (QStringList{QStringLiteral("Majeedhee Magu"), QStringLiteral("Male")}));
    EXPECT_EQ(branding.phone(), QStringLiteral("3301234"));
    EXPECT_EQ(branding.taxId(), std::nullopt);
    EXPECT_EQ(ReceiptResolvedBranding::fromJson(branding.toJson()), branding);
}

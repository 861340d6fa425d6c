// The invoice settings and invoice printer records: lenient reading, all keys written in order.

#include "data/models/invoice/invoice_settings_model.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

using kelvra::test::fieldOf;
using namespace kelvra;

TEST(InvoiceSettingsModelTest, AnEmptyObjectGivesEveryDefaultAndWritesTwentyThreeKeysInOrder)
{
    const InvoiceSettingsModel settings = InvoiceSettingsModel::fromJson(Json::object());
    EXPECT_EQ(settings.paperSize(), "a4");
    EXPECT_EQ(settings.title(), "INVOICE");
    EXPECT_EQ(settings.taxIdLabel(), "TIN");
    EXPECT_EQ(settings.footerText(), "Thank you for your business!");
    EXPECT_TRUE(settings.showSku() && settings.showTax() && settings.showOrderNotes());
    EXPECT_FALSE(settings.termsText());

    const Json written = settings.toJson();
    std::vector<std::string> keys;
    for (auto it = written.begin(); it != written.end(); ++it)
        keys.push_back(it.key());
    EXPECT_EQ(keys, (std::vector<std::string>{"paper_size",
                                              "title",
                                              "logo_url",
                                              "business_name",
                                              "header_text",
                                              "show_logo",
                                              "show_business_address",
                                              "show_phone",
                                              "show_email",
                                              "show_tax_id",
                                              "tax_id_label",
                                              "show_billing_address",
                                              "show_shipping_address",
                                              "show_sku",
                                              "show_variant",
                                              "show_subtotal",
                                              "show_discount",
                                              "show_shipping",
                                              "show_tax",
                                              "show_payment_details",
                                              "show_order_notes",
                                              "footer_text",
                                              "terms_text"}));
    EXPECT_TRUE(fieldOf(written, "logo_url").is_null());
    EXPECT_EQ(InvoiceSettingsModel::fromJson(written), settings);
}

TEST(InvoiceSettingsModelTest, FlagsAndTextsReadLeniently)
{
    struct Case {
        Json value;
        bool flag;
    };
    for (const Case &c :
         {Case{true, true}, Case{false, false}, Case{"TRUE", true}, Case{1, true}, Case{"1", true},
          Case{2, false}, Case{0, false}, Case{"yes", false}, Case{nullptr, true}}) {
        EXPECT_EQ(InvoiceSettingsModel::fromJson(Json{{"show_sku", c.value}}).showSku(), c.flag)
            << c.value.dump();
    }
    const InvoiceSettingsModel texts = InvoiceSettingsModel::fromJson(
        Json{{"title", ""}, {"paper_size", nullptr}, {"terms_text", 12}, {"business_name", ""}});
    EXPECT_EQ(texts.title(), "") << "an empty text is kept";
    EXPECT_EQ(texts.paperSize(), "a4");
    EXPECT_EQ(texts.termsText(), "12");
    EXPECT_EQ(texts.businessName(), "");
}

TEST(InvoiceSettingsModelTest, PrinterProfileCopiesParseAsWholeNumbersOnly)
{
    struct Case {
        Json copies;
        int expected;
    };
    for (const Case &c : {Case{"3", 3}, Case{4, 4}, Case{2.0, 1}, Case{"2.5", 1}, Case{"x", 1},
                          Case{nullptr, 1}, Case{-2, -2}}) {
        EXPECT_EQ(
            InvoicePrinterProfile::fromJson(Json{{"number_of_copies", c.copies}}).numberOfCopies(),
            c.expected)
            << c.copies.dump();
    }
    const InvoicePrinterProfile profile =
        InvoicePrinterProfile::fromJson(Json{{"printer_name", "Office"}});
    EXPECT_EQ(profile.printerName(), "Office");
    EXPECT_EQ(profile.toJson(), (Json{{"printer_name", "Office"}, {"number_of_copies", 1}}));
    EXPECT_FALSE(InvoicePrinterProfile::fromJson(Json::object()).printerName());
}

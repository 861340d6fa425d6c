// Reading the store's tax rules: what each member may be, and how a rate is written.

#include "data/models/tax_model.h"

#include <gtest/gtest.h>

using namespace kelvra;

namespace {

TaxRate taxRateWith(const char *name, const char *rate)
{
    return TaxRate::fromJson(Json{{"id", "r"}, {"name", name}, {"rate", rate}});
}

} // namespace

TEST(TaxModelTest, ARateReadsItsOptionalMembersAndWritesAllNineKeys)
{
    const TaxRate rate =
        TaxRate::fromJson(Json{{"id", "r1"}, {"name", "GST"}, {"rate", "8.0"}, {"priority", 2.9}});

    EXPECT_EQ(rate.zipCode(), "");
    EXPECT_FALSE(rate.countryCode().has_value());
    EXPECT_EQ(rate.priority(), 2);
    EXPECT_FALSE(rate.compound());
    EXPECT_EQ(rate.displayLabel(), "GST (8%)");
    const Json written = rate.toJson();
    EXPECT_EQ(QString::fromUtf8(json::dump(written)),
              R"({"id":"r1","name":"GST","rate":"8.0","country_code":null,"province_code":null,)"
              R"("zip_code":"","compound":false,"shipping_taxable":false,"priority":2})");
    EXPECT_EQ(TaxRate::fromJson(written), rate);
}

TEST(TaxModelTest, FormattedRate)
{
    const std::pair<const char *, const char *> cases[] = {
        {"8.0000", "8"}, {"7.50", "7.5"}, {"12.3456", "12.3456"}, {"0.00001", "0"},
        {"abc", "0"},    {"20", "20"},    {"7.5", "7.5"},
    };
    for (const auto &[text, expected] : cases)
        EXPECT_EQ(taxRateWith("VAT", text).formattedRate(), expected) << text;
    EXPECT_EQ(taxRateWith("VAT", "20").displayLabel(), "VAT (20%)");
}

TEST(TaxModelTest, ConfigurationKeepsTheTextFormOfItsFlags)
{
    const std::pair<Json, bool> cases[] = {
        {Json(true), true},   {Json("TRUE"), true},   {Json(1), false},
        {Json("yes"), false}, {Json(nullptr), false},
    };
    for (const auto &[value, included] : cases) {
        const TaxConfiguration configuration =
            TaxConfiguration::fromJson(Json{{"taxes_included", value}});
        EXPECT_EQ(configuration.areTaxesIncluded(), included) << value.dump();
    }
    EXPECT_EQ(TaxConfiguration::fromJson(Json{{"taxes_included", 1}}).taxesIncluded(), "1");
    EXPECT_EQ(TaxConfiguration::fromJson(Json::object()), TaxConfiguration());
    EXPECT_EQ(TaxConfiguration().taxShipping(), "false");
}

TEST(TaxModelTest, AMemberOfTheWrongTypeFailsTheWholeRead)
{
    const Json badRates[] = {
        Json{{"rates", Json::array({Json{{"id", "r"}, {"name", "GST"}, {"rate", 7.5}}})}},
        Json{{"rates", Json::array({Json{{"id", 1}, {"name", "GST"}, {"rate", "7"}}})}},
        Json{{"rates", Json::array({Json{{"id", "r"}, {"name", "GST"}}})}},
        Json{{"rates",
              Json::array({Json{{"id", "r"}, {"name", "G"}, {"rate", "7"}, {"compound", "no"}}})}},
        Json{{"rates", Json::array({"r1"})}},
        Json{{"rates", "none"}},
        // A priority past the whole-number range: no cast could hold it.
        Json{{"rates",
              Json::array({Json{{"id", "r"}, {"name", "G"}, {"rate", "7"}, {"priority", 1e300}}})}},
    };
    for (const Json &answer : badRates)
        EXPECT_THROW(TaxConfiguration::fromJson(answer), RecordFormatException) << answer.dump();
    EXPECT_THROW(TaxSettings::fromJson(Json{{"taxes_included", "true"}}), RecordFormatException);
    EXPECT_THROW(TaxSettings::fromJson(Json{{"tax_vat_number", 12}}), RecordFormatException);
    EXPECT_EQ(QString::fromUtf8(json::dump(TaxSettings().toJson())),
              R"({"taxes_included":false,"tax_shipping":false,"tax_country_code":null,)"
              R"("tax_vat_number":null,"tax_exempt_eu_b2b":false})");
}

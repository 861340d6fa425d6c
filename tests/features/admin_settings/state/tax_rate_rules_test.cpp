// The tax section's rate texts and the rate editor's body: percentages, location texts, the
// ZIP and priority reading, and what a new or edited rate starts with.

#include "features/admin_settings/state/tax_rate_rules.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace Qt::StringLiterals;

TEST(TaxRateRulesTest, ARateShowsTwoDecimalsWhenWholeElseThree)
{
    const struct {
        Json rate;
        const char *shown;
    } cases[] = {
        {Json(5), "5.00%"},    {Json(8.25), "8.250%"}, {Json("abc"), "0.00%"},
        {Json(), "0.00%"},     {Json("7.0"), "7.00%"}, {Json(7.125), "7.125%"},
        {Json(7.5), "7.500%"}, {Json("1,5"), "0.00%"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rate.dump());
        EXPECT_EQ(taxRatePercentText(Json{{"rate", c.rate}}), QString::fromLatin1(c.shown));
    }
}

TEST(TaxRateRulesTest, TheLocationJoinsCountryProvinceAndZipCodes)
{
    const struct {
        Json rate;
        const char *shown;
    } cases[] = {
        {Json{{"country_code", "US"},
              {"province_code", "CA"},
              {"zip_codes", Json::array({"902*", "10001"})}},
         "United States / CA / 902*, 10001"},
        {Json{{"country_code", "FR"}}, "FR"},
        {Json{{"country_code", " "}, {"province_code", ""}, {"zip_codes", Json::array()}},
         "All locations"},
        {Json::object(), "All locations"},
        {Json{{"province_code", "ON"}, {"zip_codes", "K1A"}}, "ON"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.rate.dump());
        EXPECT_EQ(taxRateLocation(c.rate), QString::fromLatin1(c.shown));
    }
}

TEST(TaxRateRulesTest, TheRowsSkipWhatIsNoRateAndTolerateAMalformedList)
{
    const Json answer{
        {"data", {{"rates", Json::array({Json{{"id", "a"}}, Json(3), Json{{"id", 7}}})}}}};
    const QList<Json> rows = taxRateRows(answer);
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(taxRateId(rows[0]), u"a"_s);
    EXPECT_EQ(taxRateId(rows[1]), u"7"_s) << "a numeric id is handled as its text";
    EXPECT_TRUE(taxRateRows(Json{{"data", {{"rates", "none"}}}}).isEmpty());
    EXPECT_TRUE(taxRateRows(Json::array()).isEmpty());
    EXPECT_EQ(taxRatesCountText(1), u"Showing 1 result"_s);
    EXPECT_EQ(taxRatesCountText(3), u"Showing 3 results"_s);
    EXPECT_EQ(taxRateId(Json{{"name", "No id"}}), QString());
}

TEST(TaxRateRulesTest, ANewRateStartsActiveWithPriorityOneAndNoCountry)
{
    TaxRateDraft draft = TaxRateDraft::from(std::nullopt);
    EXPECT_EQ(draft.priority, u"1"_s);
    EXPECT_TRUE(draft.active);
    EXPECT_FALSE(draft.compound);
    EXPECT_FALSE(draft.shippingTaxable);
    EXPECT_FALSE(draft.countryCode.has_value());
    EXPECT_FALSE(draft.canSubmit());
    draft.name = u"  City tax "_s;
    draft.rate = u"1,5"_s;
    EXPECT_FALSE(draft.canSubmit()) << "a rate that reads as no number";
    draft.rate = u"1e3"_s;
    EXPECT_FALSE(draft.canSubmit()) << "an exponent is no rate typed";
    EXPECT_EQ(draft.rateError(), u"Enter a number."_s);
    draft.rate = u" 2.5 "_s;
    ASSERT_TRUE(draft.canSubmit());
    // The body's keys in the order the backend documents them; no country goes as null.
    EXPECT_EQ(draft.body().dump(), Json::parse(R"({"name":"City tax","rate":2.5,
        "country_code":null,"province_code":null,"zip_codes":[],"priority":1,
        "compound":false,"shipping_taxable":false,"is_active":true})")
                                       .dump());
}

TEST(TaxRateRulesTest, OnlyAnExactFalseOpensARateSwitchedOff)
{
    const struct {
        const char *what;
        std::optional<Json> isActive;
        bool active;
    } cases[] = {
        {"no is_active", std::nullopt, true},    {"null", Json(nullptr), true},
        {"the text false", Json("false"), true}, {"true", Json(true), true},
        {"false", Json(false), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        Json rate{{"id", "r1"}, {"name", "GST"}, {"rate", 7}};
        if (c.isActive)
            rate["is_active"] = *c.isActive;
        const TaxRateDraft draft = TaxRateDraft::from(rate);
        EXPECT_EQ(draft.active, c.active);
        EXPECT_EQ(draft.body().at("is_active"), Json(c.active)) << "saved as the switch shows";
    }
}

TEST(TaxRateRulesTest, TheBodyReadsZipCodesAndPriorityAsTheEditorSays)
{
    const struct {
        const char *zip;
        const char *priority;
        Json zips;
        long long sent;
    } cases[] = {
        {" ,902* ,, 10001 , ", "2.5", Json::array({"902*", "10001"}), 1},
        {"", "abc", Json::array(), 1},
        {"K1A", "", Json::array({"K1A"}), 1},
        {"", " -3 ", Json::array(), -3},
        {"", "12", Json::array(), 12},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.zip + std::string("|") + c.priority);
        TaxRateDraft draft;
        draft.name = u"VAT"_s;
        draft.rate = u"20"_s;
        draft.zip = QString::fromLatin1(c.zip);
        draft.priority = QString::fromLatin1(c.priority);
        const Json body = draft.body();
        EXPECT_EQ(body.at("zip_codes"), c.zips);
        EXPECT_EQ(body.at("priority"), Json(c.sent));
        EXPECT_EQ(body.at("rate"), Json(20));
    }
}

TEST(TaxRateRulesTest, AnEditedRateStartsFromWhatTheServerSent)
{
    const TaxRateDraft draft = TaxRateDraft::from(Json{{"id", "r1"},
                                                       {"name", "CA"},
                                                       {"rate", 8.25},
                                                       {"country_code", "US"},
                                                       {"province_code", "CA"},
                                                       {"zip_codes", Json::array({"902*", 10001})},
                                                       {"priority", 2},
                                                       {"compound", "true"},
                                                       {"shipping_taxable", true},
                                                       {"is_active", false}});
    EXPECT_EQ(draft.name, u"CA"_s);
    EXPECT_EQ(draft.rate, u"8.25"_s);
    EXPECT_EQ(draft.countryCode, u"US"_s);
    EXPECT_EQ(draft.zip, u"902*, 10001"_s);
    EXPECT_EQ(draft.priority, u"2"_s);
    EXPECT_FALSE(draft.compound) << "only an exact true counts";
    EXPECT_TRUE(draft.shippingTaxable);
    EXPECT_FALSE(draft.active);
    const Json body = draft.body();
    EXPECT_EQ(body.at("country_code"), Json("US"));
    EXPECT_EQ(body.at("zip_codes"), Json::array({"902*", "10001"}));
}

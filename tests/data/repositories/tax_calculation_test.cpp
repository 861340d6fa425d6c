// The store's rates applied to a list of lines on the till: order, compounding, prices that
// include tax, rates that add nothing, and the memory copies standing in for absent rules.

#include "data/repositories/tax_repository.h"

#include "data/api/endpoints/tax_api.h"
#include "support/log_capture.h"
#include "support/retail_client_fixture.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;

namespace {

TaxRate taxCalcRate(const char *name, const char *rate, std::int64_t priority,
                    bool compound = false)
{
    return TaxRate(
        {.id = name, .name = name, .rate = rate, .compound = compound, .priority = priority});
}

TaxConfiguration taxCalcConfiguration(QList<TaxRate> rates, const char *included = "false")
{
    return TaxConfiguration({.rates = std::move(rates), .taxesIncluded = included});
}

TaxSettings taxCalcSettings(bool included)
{
    return TaxSettings({.taxesIncluded = included});
}

// 10.00 × 2 taxable and 5.00 × 1 not taxable.
const QList<TaxCalculationItem> kTaxCalcLines = {
    TaxCalculationItem({.priceCents = 1000, .quantity = 2, .taxable = true}),
    TaxCalculationItem({.priceCents = 500, .quantity = 1, .taxable = false}),
};

struct TaxCalcCase {
    const char *name;
    std::optional<TaxConfiguration> configuration;
    std::optional<TaxSettings> settings;
    double subtotal;
    double tax;
    QList<std::pair<QString, qint64>> breakdown; // cents
};

class TaxCalculationTest : public RetailClientFixture {
protected:
    TaxCalculationTest()
    {
        repository = std::make_shared<TaxRepository>(
            std::make_shared<TaxApi>(client), database, [] { return QStringLiteral("s1"); }, clock);
    }
    std::shared_ptr<TaxRepository> repository;
};

} // namespace

TEST_F(TaxCalculationTest, RatesApplyByPriorityCompoundingOnWhatCameBefore)
{
    const TaxRate state = taxCalcRate("State", "5", 1);
    const TaxRate county = taxCalcRate("County", "2", 2, true);
    const TaxCalcCase cases[] = {
        {"added, compound after",
         taxCalcConfiguration({state, county}),
         std::nullopt,
         25.0,
         1.42,
         {{"State", 100}, {"County", 42}}},
        {"listed out of priority order",
         taxCalcConfiguration({county, state}),
         std::nullopt,
         25.0,
         1.42,
         {{"State", 100}, {"County", 42}}},
        {"second rate not compound",
         taxCalcConfiguration({state, taxCalcRate("County", "2", 2)}),
         std::nullopt,
         25.0,
         1.4,
         {{"State", 100}, {"County", 40}}},
        {"equal priorities keep their order",
         taxCalcConfiguration({taxCalcRate("A", "5", 1, true), taxCalcRate("B", "10", 1, true)}),
         std::nullopt,
         25.0,
         3.1,
         {{"A", 100}, {"B", 210}}},
        {"included by the settings",
         taxCalcConfiguration({state, county}),
         taxCalcSettings(true),
         23.636788,
         1.363212,
         {{"State", 95}, {"County", 41}}},
        {"included by the configuration alone",
         taxCalcConfiguration({state, county}, "TRUE"),
         std::nullopt,
         23.636788,
         1.363212,
         {{"State", 95}, {"County", 41}}},
        {"settings saying no win over the configuration",
         taxCalcConfiguration({state, county}, "true"),
         taxCalcSettings(false),
         25.0,
         1.42,
         {{"State", 100}, {"County", 42}}},
        {"zero, unparsable and negative rates add nothing",
         taxCalcConfiguration({taxCalcRate("Zero", "0", 1), taxCalcRate("Bad", "abc", 2),
                               taxCalcRate("Neg", "-3", 3), state}),
         std::nullopt,
         25.0,
         1.0,
         {{"State", 100}}},
        {"no rates", taxCalcConfiguration({}), taxCalcSettings(true), 25.0, 0.0, {}},
    };
    for (const TaxCalcCase &c : cases) {
        SCOPED_TRACE(c.name);
        const TaxCalculationLocal result =
            repository->calculateTaxLocally(c.configuration, kTaxCalcLines, c.settings);
        EXPECT_NEAR(result.subtotal, c.subtotal, 1e-6);
        EXPECT_NEAR(result.taxAmount, c.tax, 1e-6);
        ASSERT_EQ(result.breakdown.size(), c.breakdown.size());
        for (qsizetype i = 0; i < c.breakdown.size(); ++i) {
            EXPECT_EQ(result.breakdown[i].name(), c.breakdown[i].first);
            EXPECT_EQ(result.breakdown[i].amountCents(), c.breakdown[i].second);
        }
    }
}

TEST_F(TaxCalculationTest, AbsentRulesFallBackToTheMemoryCopiesAndTheLogSaysWhich)
{
    LogCapture log("kelvra.TaxRepository");
    // Nothing in memory yet: no tax, and the line says so.
    const TaxCalculationLocal before =
        repository->calculateTaxLocally(std::nullopt, kTaxCalcLines, std::nullopt);
    EXPECT_EQ(before, (TaxCalculationLocal{25.0, 0.0, {}}));

    backend.onJson("GET", "/api/v1/tax/settings", Json{{"data", {{"taxes_included", false}}}});
    backend.onJson(
        "GET", "/api/v1/tax/rates",
        Json{{"data",
              {{"rates", Json::array({Json{
                             {"id", "g"}, {"name", "GST"}, {"rate", "8.0000"}, {"priority", 1}}})},
               {"taxes_included", true}}}});
    await(repository->getTaxConfiguration());
    await(repository->getTaxSettings());
    LogCapture calculation("kelvra.TaxRepository");
    const TaxCalculationLocal after =
        repository->calculateTaxLocally(std::nullopt, kTaxCalcLines, std::nullopt);
    EXPECT_NEAR(after.taxAmount, 1.6, 1e-9);
    EXPECT_NEAR(after.subtotal, 25.0, 1e-9);
    EXPECT_EQ(calculation.entries(),
              QStringList{"[TaxRepository] calculateTaxLocally: taxesIncluded=false "
                          "(settings=false, config=true, rates=1)"});
    EXPECT_TRUE(log.entries().contains("[TaxRepository] calculateTaxLocally: taxesIncluded=false "
                                       "(settings=null, config=null, rates=0)"));
}

// The currencies section's local edits and the requests a Save sends: adding a currency, moving
// the default, the options of the catalogue, and how each row's rate is read.

#include "features/admin_settings/state/currency_settings_rules.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace Qt::StringLiterals;

namespace {

Json row(const char *code, Json rate, bool isDefault, Json pivot = Json())
{
    Json out{{"code", code}, {"exchange_rate", rate}, {"is_default", isDefault}};
    if (!pivot.is_null())
        out["pivot_id"] = pivot;
    return out;
}

QStringList codesOf(const Json &data)
{
    QStringList out;
    for (const Json &entry : currencyRows(data))
        out << currencyRowCode(entry);
    return out;
}

const Json kCatalogue{{"data", Json::array({Json{{"code", "MVR"}, {"name", "Maldivian Rufiyaa"}},
                                            Json{{"code", "USD"}, {"name", "US Dollar"}},
                                            Json{{"code", "EUR"}, {"name", ""}}})}};

} // namespace

TEST(CurrencySettingsRulesTest, TheFirstCurrencyAddedIsTheDefaultAndLaterOnesTakeTheNextFreeCode)
{
    const Json empty{{"currencies", Json::array()}};
    const SettingsSelectOptions builtIn = currencyCatalogOptions(Json::object(), {});
    ASSERT_EQ(builtIn.size(), 27);
    EXPECT_EQ(shownDefaultCurrency(empty), u"MVR"_s);
    const Json first = addCurrency(empty, builtIn);
    EXPECT_EQ(first.at("default_currency"), Json("MVR"));
    EXPECT_EQ(first.at("currencies").at(0).dump(), newCurrencyRow(u"MVR"_s, true).dump());
    EXPECT_EQ(first.at("currencies").at(0).at("exchange_rate"), Json(1));
    EXPECT_EQ(first.at("currencies").at(0).at("auto_update"), Json(false));

    const SettingsSelectOptions options = currencyCatalogOptions(kCatalogue, {});
    EXPECT_EQ(options.at(0).label, u"MVR - Maldivian Rufiyaa"_s);
    EXPECT_EQ(options.at(2).label, u"EUR"_s) << "no name: the code alone";
    const Json second = addCurrency(first, options);
    EXPECT_EQ(codesOf(second), (QStringList{u"MVR"_s, u"USD"_s}));
    const Json &usd = second.at("currencies").at(1);
    EXPECT_TRUE(usd.at("exchange_rate").is_null());
    EXPECT_EQ(usd.at("auto_update"), Json(true));
    EXPECT_EQ(usd.at("is_default"), Json(false));
    EXPECT_EQ(second.at("default_currency"), Json("MVR"));
    const Json all = addCurrency(addCurrency(second, options), options);
    EXPECT_EQ(codesOf(all), (QStringList{u"MVR"_s, u"USD"_s, u"EUR"_s, u"USD"_s}))
        << "every catalogue currency used: USD again";
}

TEST(CurrencySettingsRulesTest, TheDefaultMovesWithAChosenCodeOrATickedRow)
{
    const Json data{
        {"currencies", Json::array({row("MVR", 1, true, 1), row("USD", 0.065, false, 2)})},
        {"default_currency", "MVR"}};
    const Json chosen = setDefaultCurrency(data, u"EUR"_s);
    EXPECT_EQ(codesOf(chosen), (QStringList{u"MVR"_s, u"USD"_s, u"EUR"_s}));
    EXPECT_EQ(chosen.at("currencies").at(0).at("is_default"), Json(false));
    EXPECT_EQ(chosen.at("currencies").at(2).at("is_default"), Json(true));
    EXPECT_EQ(chosen.at("default_currency"), Json("EUR"));

    Json ticked = currencyRows(data).at(1);
    ticked["is_default"] = true;
    const Json moved = replaceCurrency(data, 1, ticked);
    EXPECT_EQ(moved.at("default_currency"), Json("USD"));
    EXPECT_EQ(moved.at("currencies").at(0).at("is_default"), Json(false));
    EXPECT_EQ(data.at("currencies").at(0).at("is_default"), Json(true)) << "the old map stays";

    // A row not marked default changing its code leaves the default where it was.
    Json renamed = currencyRows(data).at(1);
    renamed["code"] = "GBP";
    EXPECT_EQ(replaceCurrency(data, 1, renamed).at("default_currency"), Json("MVR"));
}

TEST(CurrencySettingsRulesTest, ASaveAttachesNewRowsUpdatesSavedOnesThenSetsTheDefault)
{
    const Json data{
        {"currencies", Json::array({row("MVR", Json(), true, 1), row("USD", "2", false, 2),
                                    row("EUR", " 0.25 ", false), Json{{"name", "x"}}})},
        {"default_currency", "MVR"}};
    const CurrencySavePlan plan = currencySavePlan(data);
    ASSERT_FALSE(plan.error.has_value());
    ASSERT_EQ(plan.steps.size(), 3) << "a row without a code is skipped";
    EXPECT_FALSE(plan.steps[0].attach);
    EXPECT_TRUE(plan.steps[2].attach);
    EXPECT_EQ(plan.steps[0].body.dump(),
              Json::parse(R"({"currency_code":"MVR","exchange_rate":1,"rounding_rule":"none",
                  "is_active":true,"auto_update":false,"is_default":true})")
                  .dump());
    EXPECT_EQ(plan.steps[1].body.at("exchange_rate"), Json(2));
    EXPECT_TRUE(plan.steps[1].body.at("exchange_rate").is_number_integer());
    EXPECT_EQ(plan.steps[2].body.at("exchange_rate"), Json(0.25));
    EXPECT_EQ(plan.defaultCode, u"MVR"_s);

    // A typed rate is a plain decimal of 0 or more; the server's own figure goes back as sent.
    for (const char *typed : {"1e3", "-2", "0.25.1"}) {
        const Json typedData{{"currencies", Json::array({row("EUR", typed, false)})}};
        EXPECT_EQ(currencySavePlan(typedData).error, u"Enter a valid exchange rate."_s) << typed;
    }
    const Json stored{{"currencies", Json::array({row("EUR", 0.064812345678912, false, 3)})}};
    const CurrencySavePlan kept = currencySavePlan(stored);
    ASSERT_FALSE(kept.error.has_value());
    EXPECT_EQ(kept.steps[0].body.at("exchange_rate"), Json(0.064812345678912));

    Json none = data;
    none.erase("default_currency");
    for (Json &entry : none["currencies"])
        entry["is_default"] = false;
    EXPECT_EQ(currencySavePlan(none).defaultCode, QString()) << "no default sent";
}

TEST(CurrencySettingsRulesTest, ARateThatReadsAsNoNumberStopsTheSave)
{
    for (const char *typed : {"3,75", "abc", "1.2.3"}) {
        SCOPED_TRACE(typed);
        const Json data{
            {"currencies", Json::array({row("MVR", 1, true, 1), row("USD", typed, false, 2)})}};
        const CurrencySavePlan plan = currencySavePlan(data);
        EXPECT_EQ(plan.error, u"Enter a valid exchange rate."_s);
        EXPECT_TRUE(plan.steps.isEmpty());
    }
}

TEST(CurrencySettingsRulesTest, OnlyARowNeverSavedIsLocal)
{
    EXPECT_TRUE(currencyRowIsLocal(newCurrencyRow(u"EUR"_s, false)));
    EXPECT_FALSE(currencyRowIsLocal(row("USD", 1, false, 2)));
    const Json data{
        {"currencies", Json::array({row("MVR", 1, true, 1), row("EUR", Json(), false)})},
        {"default_currency", "MVR"}};
    const Json without = withoutCurrencyRow(data, 1);
    EXPECT_EQ(codesOf(without), QStringList{u"MVR"_s});
    EXPECT_EQ(without.at("default_currency"), Json("MVR"));
}

TEST(CurrencySettingsRulesTest, ARowShowsItsStoredRateElseOneForTheDefaultCurrency)
{
    struct Case {
        const char *name;
        Json row;
        bool isDefault;
        Json shown;
    };
    const Case cases[] = {
        {"a stored rate", Json{{"exchange_rate", "15.42"}}, false, "15.42"},
        {"a stored rate of the default", Json{{"exchange_rate", 2}}, true, 2},
        {"none, the default", Json{{"code", "MVR"}}, true, 1},
        {"null, the default", Json{{"exchange_rate", nullptr}}, true, 1},
        {"none, another currency", Json{{"code", "USD"}}, false, Json()},
        {"a row that is no map", Json("USD"), true, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(currencyShownRate(c.row, c.isDefault), c.shown) << c.name;
}

// What the drawer settings dialog starts from, what it refuses before sending and the terminal
// list it sends: trimmed names, blank lines dropped, a registered name with its terminal's id.

#include "features/restaurant/common/state/cash_drawer_provider.h"
#include "features/restaurant/payments/state/cash_drawer_settings_form.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace kelvra {

using test::fieldOf;
namespace {

CashDrawerState cashSettingsTestDrawer(Json configuration)
{
    CashDrawerState drawer;
    drawer.configuration = CashDrawerConfiguration::fromJson(configuration);
    return drawer;
}

} // namespace

TEST(CashDrawerSettingsFormTest, StartsFromTheConfigurationWithTheDefaultThreshold)
{
    const CashDrawerSettingsForm shared(cashSettingsTestDrawer(Json{{"currency", "MVR"}}));
    EXPECT_EQ(shared.mode(), u"shared"_s);
    EXPECT_FALSE(shared.blindClose());
    EXPECT_EQ(shared.thresholdText(), u"5.0"_s);
    EXPECT_EQ(shared.terminalNames(), QString());

    const CashDrawerSettingsForm terminals(cashSettingsTestDrawer(
        Json{{"mode", "terminal"},
             {"blind_close", true},
             {"variance_threshold", 2.5},
             {"terminals",
              Json::array({{{"id", "t1"}, {"name", "Bar"}}, {{"id", "t2"}, {"name", "Patio"}}})}}));
    EXPECT_EQ(terminals.mode(), u"terminal"_s);
    EXPECT_TRUE(terminals.blindClose());
    EXPECT_EQ(terminals.thresholdText(), u"2.5"_s);
    EXPECT_EQ(terminals.terminalNames(), u"Bar\nPatio"_s);
}

TEST(CashDrawerSettingsFormTest, RefusesNoTerminalsPerTerminalAndANegativeOrUnreadableThreshold)
{
    const struct {
        const char *name;
        QString mode;
        QString names;
        QString threshold;
        std::optional<QString> terminals;
        std::optional<QString> thresholdProblem;
    } cases[] = {
        {"per terminal without names",
         u"terminal"_s,
         u" \n  "_s,
         u"5"_s,
         u"Register at least one terminal"_s,
         {}},
        {"shared needs no names", u"shared"_s, QString(), u"0"_s, {}, {}},
        {"negative", u"shared"_s, QString(), u"-1"_s, {}, u"Enter a non-negative threshold"_s},
        {"letters", u"shared"_s, QString(), u"five"_s, {}, u"Enter a non-negative threshold"_s},
        {"empty", u"terminal"_s, u"Bar"_s, QString(), {}, u"Enter a non-negative threshold"_s},
        {"fine decimals", u"terminal"_s, u"Bar"_s, u"2.125"_s, {}, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CashDrawerSettingsForm form(cashSettingsTestDrawer(Json::object()));
        form.setMode(c.mode);
        form.setTerminalNames(c.names);
        form.setThresholdText(c.threshold);
        const CashDrawerSettingsForm::Problems problems = form.validate();
        EXPECT_EQ(problems.terminals, c.terminals);
        EXPECT_EQ(problems.threshold, c.thresholdProblem);
    }
}

TEST(CashDrawerSettingsFormTest, SendsTrimmedNamesWithTheFirstRegisteredIdOfExactlyThatName)
{
    CashDrawerSettingsForm form(cashSettingsTestDrawer(
        Json{{"mode", "terminal"},
             {"terminals", Json::array({{{"id", "t-bar"}, {"name", "Bar"}},
                                        {{"id", "t-bar-2"}, {"name", "Bar"}},
                                        {{"id", "t-patio"}, {"name", "patio"}}})}}));
    form.setTerminalNames(u"Bar\n\n  Patio  \n"_s);
    form.setBlindClose(true);
    form.setThresholdText(u"7.5"_s);
    EXPECT_EQ(
        form.body().dump(),
        R"({"mode":"terminal","blind_close":true,"variance_threshold":7.5,"terminals":[{"name":"Bar","id":"t-bar"},{"name":"Patio"}]})");
}

TEST(CashDrawerSettingsFormTest, ATypedThresholdIsRoundedAtTheCentOnTheDigitsTyped)
{
    // The double 1.005 sits below 1.005: read through a real it would send 1.0.
    const struct {
        QString typed;
        double sent;
    } cases[] = {{u"1.005"_s, 1.01}, {u"2.004"_s, 2.0}, {u" 3 "_s, 3.0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        CashDrawerSettingsForm form(cashSettingsTestDrawer(Json{{"currency", "MVR"}}));
        form.setThresholdText(c.typed);
        const Json body = form.body();
        EXPECT_EQ(fieldOf(body, "variance_threshold"), Json(c.sent));
    }
}

} // namespace kelvra

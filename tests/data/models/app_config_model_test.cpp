#include "data/models/app_config_model.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

#include <stdexcept>

using kelvra::test::fieldOf;
using namespace kelvra;

namespace {

Json parsedConfigJson(const char *text)
{
    return Json::parse(text);
}

} // namespace

TEST(AppConfigModel, FeaturesOnlyDocumentGivesAllDefaults)
{
    const AppConfigResponse response =
        AppConfigResponse::fromJson(parsedConfigJson(R"({"features": {}})"));
    ASSERT_TRUE(response.features);
    EXPECT_EQ(*response.features, AppFeatureFlags{});
    EXPECT_TRUE(response.features->offlineMode);
    EXPECT_FALSE(response.features->customerDisplay);
    EXPECT_TRUE(response.features->tips);
    EXPECT_FALSE(response.features->multiLocation);
    EXPECT_FALSE(response.version);
    EXPECT_FALSE(response.config);
    EXPECT_FALSE(response.maintenance);
    EXPECT_FALSE(response.isEmpty());
    EXPECT_TRUE(AppConfigResponse::fromJson(Json::object()).isEmpty());
}

TEST(AppConfigModel, ReadsValuesAndRejectsWrongKinds)
{
    const AppConfigResponse full = AppConfigResponse::fromJson(parsedConfigJson(R"({
        "version": {"current": "2.0.0", "latest": "2.2.0", "severity": "CRITICAL",
                    "update_url": {"windows": "https://x/a.exe", "android": "market://x"}},
        "features": {"tips": false, "gift_cards": null},
        "config": {"sync_interval_minutes": 7.8, "idle_lock_minutes": -2.9,
                   "allowed_payment_methods": [], "require_customer": true},
        "maintenance": {"enabled": true, "estimated_end": "soon"}})"));
    EXPECT_EQ(full.version->updateSeverity(), UpdateSeverity::critical);
    EXPECT_EQ(full.version->updateUrlFor(QStringLiteral("android")), QStringLiteral("market://x"));
    EXPECT_FALSE(full.features->tips);
    EXPECT_TRUE(full.features->giftCards);
    EXPECT_EQ(full.config->syncIntervalMinutes, 7);
    EXPECT_EQ(full.config->idleLockMinutes, -2);
    EXPECT_TRUE(full.config->allowedPaymentMethods.isEmpty());
    EXPECT_TRUE(full.config->requireCustomer);
    EXPECT_EQ(full.config->sessionTimeoutMinutes, 480);
    EXPECT_TRUE(full.maintenance->enabled);
    EXPECT_EQ(full.maintenance->estimatedEnd, QStringLiteral("soon"));
    EXPECT_FALSE(full.maintenance->message);

    const AppRemoteConfig nullList =
        AppRemoteConfig::fromJson(parsedConfigJson(R"({"allowed_payment_methods": null})"));
    EXPECT_EQ(nullList.allowedPaymentMethods, (QStringList{"cash", "card"}));

    const char *unreadable[] = {
        R"({"config": {"sync_interval_minutes": "7"}})",
        R"({"features": {"tips": "yes"}})",
        R"({"features": []})",
        R"({"config": {"allowed_payment_methods": ["cash", 3]}})",
        R"({"version": {"update_url": {"windows": 1}}})",
        R"({"maintenance": {"enabled": 1}})",
        R"([])",
    };
    for (const char *text : unreadable)
        EXPECT_THROW(AppConfigResponse::fromJson(parsedConfigJson(text)), std::invalid_argument)
            << text;
}

TEST(AppConfigModel, SeverityWords)
{
    struct Case {
        std::optional<QString> word;
        UpdateSeverity expected;
    };
    const Case cases[] = {
        {QStringLiteral("CRITICAL"), UpdateSeverity::critical},
        {QStringLiteral("required"), UpdateSeverity::required},
        {QStringLiteral("Recommended"), UpdateSeverity::recommended},
        {QStringLiteral("urgent"), UpdateSeverity::optional},
        {std::nullopt, UpdateSeverity::optional},
    };
    for (const Case &c : cases) {
        AppVersionInfo info;
        info.severity = c.word;
        EXPECT_EQ(info.updateSeverity(), c.expected) << c.word.value_or("(none)").toStdString();
    }
    EXPECT_EQ(toString(UpdateSeverity::critical), QStringLiteral("UpdateSeverity.critical"));
    EXPECT_EQ(toString(UpdateAction::forceUpdate), QStringLiteral("UpdateAction.forceUpdate"));
}

TEST(AppConfigModel, RecordsRoundTripThroughJson)
{
    AppConfigResponse response;
    AppVersionInfo version;
    version.latestVersion = QStringLiteral("2.2.0");
    version.updateUrl = UpdateUrls{{QStringLiteral("windows"), QStringLiteral("https://x/a.exe")}};
    response.version = version;
    AppRemoteConfig config;
    config.maxOfflineOrders = 42;
    config.allowedPaymentMethods = {QStringLiteral("cash")};
    response.config = config;
    response.maintenance = AppMaintenanceInfo{true, QStringLiteral("Back soon"), std::nullopt};

    const Json written = response.toJson();
    EXPECT_TRUE(fieldOf(written, "features").is_null());
    EXPECT_EQ(fieldOf(fieldOf(written, "config"), "max_offline_orders"), 42);
    EXPECT_EQ(AppConfigResponse::fromJson(written), response);
    EXPECT_EQ(qHash(AppConfigResponse::fromJson(written)), qHash(response));
    EXPECT_TRUE(response.toString().startsWith(QStringLiteral("AppConfigResponse(version: "
                                                              "AppVersionInfo(")));
}

TEST(SemanticVersion, Parses)
{
    struct Case {
        const char *text;
        SemanticVersion expected;
    };
    const Case cases[] = {
        {"v2.1.3+45", {2, 1, 3, 45}},  {"2.1.3+abc", {2, 1, 3}}, {"V2.1.3", {0, 1, 3}},
        {"1.2.3-beta", {1, 2, 0}},     {"1.2", {1, 2, 0}},       {"", {0, 0, 0}},
        {"1.2.3.4+5+6", {1, 2, 3, 5}}, {"vv1.0.0", {0, 0, 0}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SemanticVersion::parse(QString::fromUtf8(c.text)), c.expected) << c.text;
    EXPECT_EQ(SemanticVersion(2, 1, 3, 45).toString(), QStringLiteral("2.1.3+45"));
    EXPECT_EQ(SemanticVersion(2, 1, 3).toString(), QStringLiteral("2.1.3"));
}

TEST(SemanticVersion, Compares)
{
    auto v = [](const char *text) { return SemanticVersion::parse(QString::fromUtf8(text)); };
    EXPECT_LT(v("2.1.3"), v("2.1.3+1"));
    EXPECT_NE(v("2.1.3"), v("2.1.3+0"));
    EXPECT_GT(v("10.0.0"), v("9.9.9"));
    EXPECT_EQ(v("2.1"), v("2.1.0"));
    EXPECT_EQ(v("2.1.0").compareTo(v("2.1")), 0);
    EXPECT_LT(v("2.1.3+2"), v("2.1.3+10"));
    EXPECT_GT(v("2.2.0"), v("2.1.9+99"));
    EXPECT_EQ(qHash(v("2.1")), qHash(v("2.1.0")));
}

TEST(AppConfigState, UpdateAction)
{
    struct Case {
        bool available;
        bool required;
        UpdateSeverity severity;
        UpdateAction expected;
    };
    const Case cases[] = {
        {true, true, UpdateSeverity::recommended, UpdateAction::suggestUpdate},
        {true, true, UpdateSeverity::optional, UpdateAction::suggestUpdate},
        {true, true, UpdateSeverity::required, UpdateAction::promptUpdate},
        {true, true, UpdateSeverity::critical, UpdateAction::forceUpdate},
        {true, false, UpdateSeverity::critical, UpdateAction::updateAvailable},
        {true, false, UpdateSeverity::optional, UpdateAction::updateAvailable},
        {false, false, UpdateSeverity::critical, UpdateAction::none},
    };
    for (const Case &c : cases) {
        AppConfigState state;
        state.updateAvailable = c.available;
        state.updateRequired = c.required;
        state.severity = c.severity;
        EXPECT_EQ(state.updateAction(), c.expected) << toString(c.severity).toStdString();
        EXPECT_EQ(state.canDismissUpdate(), c.expected != UpdateAction::forceUpdate);
    }
}

// What the panel's views make of a section document: masked raw data, key labels, the
// notification types by category and the delivery log's rows and pager.

#include "features/admin_settings/state/admin_settings_view_model.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace Qt::StringLiterals;

TEST(AdminSettingsViewModel, SensitiveValuesAreMaskedAtAnyDepthAndCodesStayVisible)
{
    struct Case {
        const char *key;
        bool sensitive;
    } cases[] = {
        {"password", true},         {"smtp_password", true}, {"webhookSecret", true},
        {"access_token", true},     {"manager_pin", true},   {"credentials", true},
        {"signature", true},        {"apikey", true},        {"api_key", true},
        {"X-Access-Key", true},     {"zip_code", false},     {"currency_code", false},
        {"shipping", false},        {"pinned", false},       {"key", false},
        {"monkey_business", false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(isSensitiveSettingKey(QString::fromLatin1(c.key)), c.sensitive) << c.key;

    const Json document{{"sms_config", {{"provider", "msgowl"}, {"api_key", "k-123"}}},
                        {"gateways", Json::array({Json{{"stripe_secret", "sk_live"}}})},
                        {"zip_code", "20026"},
                        {"password", ""}};
    const QString text = settingsPanelText(document);
    EXPECT_FALSE(text.contains(u"k-123"_s));
    EXPECT_FALSE(text.contains(u"sk_live"_s));
    EXPECT_TRUE(text.contains(u"\"provider\": \"msgowl\""_s)) << "indented by two, others kept";
    EXPECT_TRUE(text.contains(u"20026"_s));
    EXPECT_EQ(maskedSettingValues(document)["password"], "") << "nothing to hide stays empty";
}

TEST(AdminSettingsViewModel, KeysReadAsLabels)
{
    EXPECT_EQ(settingsKeyLabel(u"checkout_fields"_s), u"Checkout Fields"_s);
    EXPECT_EQ(settingsKeyLabel(u"a.b__c"_s), u"A B C"_s);
    EXPECT_EQ(settingsKeyLabel(u"legal_name"_s), u"Legal / Trading Name"_s);
    EXPECT_EQ(settingsKeyLabel(u"other"_s), u"Other"_s);
}

TEST(AdminSettingsViewModel, TypesGroupByTrimmedCategoryWithOtherForNone)
{
    const Json data{
        {"types",
         Json::array(
             {Json{{"type", "order_shipped"},
                   {"label", "Order shipped"},
                   {"category", " Orders "},
                   {"audience", "customer"},
                   {"channels", Json::array({"email", "sms"})},
                   {"template_variables", Json::array({"order_number"})}},
              Json{{"type", "daily_summary"}, {"supported_channels", Json::array({"email"})}},
              "not an object", Json{{"category", "Orders"}, {"channels", nullptr}}})}};
    const NotificationTypesView view = notificationTypesView(data);
    EXPECT_EQ(view.total, 3);
    ASSERT_EQ(view.groups.size(), 2);
    EXPECT_EQ(view.groups[0].label, u"Orders"_s);
    EXPECT_EQ(view.groups[1].label, u"Other"_s);
    ASSERT_EQ(view.groups[0].rows.size(), 2);
    EXPECT_EQ(view.groups[0].rows[0], (NotificationTypeRow{u"Order shipped"_s,
                                                           u"order_shipped"_s,
                                                           u"Customer"_s,
                                                           {u"Email"_s, u"Sms"_s},
                                                           {u"order_number"_s}}));
    EXPECT_EQ(view.groups[0].rows[1].title, u"(unnamed)"_s);
    EXPECT_EQ(view.groups[1].rows[0].title, u"daily_summary"_s);
    EXPECT_EQ(view.groups[1].rows[0].channels, QStringList{u"Email"_s})
        << "supported channels stand in for absent ones";

    EXPECT_EQ(notificationTypesView(Json{{"types", "none"}}).total, 0);
}

TEST(AdminSettingsViewModel, TheLogPagerCountsRowsFromThePageWhenTheServerDoesNotSay)
{
    Json rows = Json::array();
    for (int i = 0; i < 25; ++i)
        rows.push_back(Json{{"status", "sent"}});
    NotificationLogsView view = notificationLogsView(
        Json{{"data", rows},
             {"meta", {{"current_page", 2}, {"per_page", 25}, {"total", 60}, {"last_page", 3}}}});
    ASSERT_TRUE(view.pager.has_value());
    EXPECT_EQ(view.pager->range, u"Showing 26–50 of 60"_s);
    EXPECT_EQ(view.pager->page, u"Page 2 of 3"_s);
    EXPECT_TRUE(view.pager->hasPrevious());
    EXPECT_TRUE(view.pager->hasNext());
    EXPECT_EQ(view.total, 60);

    view = notificationLogsView(
        Json{{"data", rows}, {"meta", {{"current_page", 2}, {"per_page", 25}, {"total", 60}}}});
    EXPECT_EQ(view.pager->page, u"Page 2 of 1"_s);
    EXPECT_TRUE(view.pager->hasPrevious());
    EXPECT_FALSE(view.pager->hasNext());

    EXPECT_FALSE(notificationLogsView(Json{{"data", rows}}).pager.has_value()) << "no meta";
    EXPECT_FALSE(notificationLogsView(Json{{"data", Json::array()}, {"meta", Json::object()}})
                     .pager.has_value());
    EXPECT_EQ(paginationRangeLabel(3, 51, 10, 25, std::nullopt, std::nullopt), u"Showing 51–60"_s);
    EXPECT_EQ(paginationRangeLabel(4, std::nullopt, 5, std::nullopt, std::nullopt, 9),
              u"Showing 1–5 of 9"_s);
}

TEST(AdminSettingsViewModel, LogRowsFallBackFieldByField)
{
    const NotificationLogsView view =
        notificationLogsView(Json{{"data", Json::array({Json{{"created_at", nullptr},
                                                             {"sent_at", "not a time"},
                                                             {"notification_type", "order_shipped"},
                                                             {"channel", "sms"},
                                                             {"status", "Delivered"},
                                                             {"recipient", ""},
                                                             {"error_message", "  "},
                                                             {"subject", "Your order"}},
                                                        Json{{"created_at", ""},
                                                             {"sent_at", "2026-12-15T09:00:00Z"},
                                                             {"notification_label", "Shipped"},
                                                             {"channel_label", "SMS"},
                                                             {"error_message", "Bounced"},
                                                             {"subject", "Your order"},
                                                             {"status", "bounced"}},
                                                        Json{{"status", nullptr}}})}});
    ASSERT_EQ(view.rows.size(), 3);
    EXPECT_EQ(view.rows[0].when, u"not a time"_s) << "sent_at stands in for a null created_at";
    EXPECT_EQ(view.rows[0].type, u"order_shipped"_s);
    EXPECT_EQ(view.rows[0].status, u"Delivered"_s);
    EXPECT_EQ(view.rows[0].tone, NotificationStatusTone::success);
    EXPECT_EQ(view.rows[0].recipient, u"—"_s);
    EXPECT_EQ(view.rows[0].detail, u"Your order"_s);
    EXPECT_EQ(view.rows[1].when, u"—"_s) << "an empty created_at is not replaced";
    EXPECT_EQ(view.rows[1].detail, u"Bounced"_s) << "an error hides the subject";
    EXPECT_EQ(view.rows[1].tone, NotificationStatusTone::failure);
    EXPECT_EQ(view.rows[2].status, u"—"_s);
    EXPECT_EQ(view.rows[2].tone, NotificationStatusTone::neutral);

    const QDateTime moment = QDateTime::fromString(u"2026-12-15T09:05:00Z"_s, Qt::ISODate);
    EXPECT_EQ(formatNotificationLogTime(u"2026-12-15 09:05:00Z"_s),
              QLocale::c().toString(moment.toLocalTime(), u"MMM d, HH:mm"_s));
    EXPECT_EQ(notificationStatusTone(u"QUEUED"_s), NotificationStatusTone::waiting);
}

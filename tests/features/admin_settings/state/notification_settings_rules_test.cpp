#include "features/admin_settings/state/notification_settings_rules.h"

#include "support/json_fields.h"

#include <gtest/gtest.h>

namespace kelvra {
namespace {

using test::fieldOf;

Json parsed(const char *text)
{
    return Json::parse(text);
}

TEST(NotificationSettingsRulesTest, DefaultsDecideOnlyWithoutAStoredBoolean)
{
    const Json nothing = Json::object();
    int mailOn = 0;
    for (const QString &type : notificationDefaultOnTypes()) {
        mailOn += notificationChannelEnabled(nothing, type, QStringLiteral("mail")) ? 1 : 0;
        EXPECT_EQ(notificationChannelEnabled(nothing, type, QStringLiteral("sms")),
                  type == QLatin1String("pos_sale_receipt"))
            << type.toStdString();
    }
    EXPECT_EQ(mailOn, 27);
    EXPECT_FALSE(notificationChannelEnabled(nothing, QStringLiteral("daily_summary"),
                                            QStringLiteral("mail")));

    const Json stored = parsed(R"({
        "notifications": {"low_stock": {"mail": {"enabled": false}}, "new_order": {"mail": {}}},
        "preferences": [
            {"notification_type": "new_order", "channel": "mail", "enabled": false},
            {"notification_type": "daily_summary", "channel": "sms", "enabled": true}
        ]})");
    EXPECT_FALSE(
        notificationChannelEnabled(stored, QStringLiteral("low_stock"), QStringLiteral("mail")));
    // An empty stored state falls back to the preference row.
    EXPECT_FALSE(
        notificationChannelEnabled(stored, QStringLiteral("new_order"), QStringLiteral("mail")));
    EXPECT_TRUE(
        notificationChannelEnabled(stored, QStringLiteral("daily_summary"), QStringLiteral("sms")));
    // Once written, the notifications object alone decides.
    const Json written = setNotificationChannelEnabled(stored, QStringLiteral("daily_summary"),
                                                       QStringLiteral("sms"), false);
    EXPECT_FALSE(notificationChannelEnabled(written, QStringLiteral("daily_summary"),
                                            QStringLiteral("sms")));
    EXPECT_FALSE(fieldOf(stored, "notifications").contains("daily_summary"));
}

TEST(NotificationSettingsRulesTest, ChannelSwitchesReadAndWriteAsStored)
{
    EXPECT_TRUE(notificationMailEnabled(Json::object()));
    EXPECT_TRUE(notificationMailEnabled(parsed(R"({"channels": {"mail": {"enabled": null}}})")));
    EXPECT_FALSE(notificationMailEnabled(parsed(R"({"channels": {"mail": {"enabled": false}}})")));

    const Json config = parsed(R"({"channels": {"sms": {"enabled": false}},
                                   "sms_config": {"enabled": true, "provider": "gone"}})");
    EXPECT_TRUE(notificationSmsMasterEnabled(config));
    const Json off = setNotificationSmsMasterEnabled(config, false);
    EXPECT_EQ(
        off.dump(),
        R"({"channels":{"sms":{"enabled":false}},"sms_config":{"enabled":false,"provider":"gone"}})");
    EXPECT_FALSE(notificationSmsMasterEnabled(off));
    EXPECT_EQ(notificationSmsProvider(config), QStringLiteral("msgowl"));

    const Json providers = parsed(R"({"sms_config": {"provider": "my_gateway",
        "providers": {"twilio": {}, "my_gateway": {}}}})");
    const QList<NotificationSmsProvider> options = notificationSmsProviders(providers);
    ASSERT_EQ(options.size(), 5);
    EXPECT_EQ(options.at(0).label, QStringLiteral("Message Owl"));
    EXPECT_EQ(options.at(2).label, QStringLiteral("Twilio"));
    EXPECT_EQ(options.at(4).key, QStringLiteral("my_gateway"));
    EXPECT_EQ(options.at(4).label, QStringLiteral("My Gateway"));
    EXPECT_EQ(notificationSmsProvider(providers), QStringLiteral("my_gateway"));
}

TEST(NotificationSettingsRulesTest, LibraryHelpers)
{
    EXPECT_EQ(titleizeKey(QStringLiteral("order_ready_for_pickup")),
              QStringLiteral("Order Ready For Pickup"));
    EXPECT_EQ(titleizeKey(QStringLiteral("_low__stock_")), QStringLiteral("Low Stock"));
    EXPECT_EQ(splitCsv(QStringLiteral(" a@b.co,, c@d.co\n e@f.co ,")),
              (QStringList{QStringLiteral("a@b.co"), QStringLiteral("c@d.co"),
                           QStringLiteral("e@f.co")}));
    EXPECT_EQ(notificationStringList(parsed(R"([" x ", "", 5, null, true])")),
              (QStringList{QStringLiteral("x"), QStringLiteral("5"), QStringLiteral("true")}));

    const Json before = parsed(R"({"a": {"b": 1, "c": "keep"}, "d": 2})");
    const Json after =
        setNestedMap(before, {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("e")}, 3);
    EXPECT_EQ(before.dump(), R"({"a":{"b":1,"c":"keep"},"d":2})");
    EXPECT_EQ(after.dump(), R"({"a":{"b":{"e":3},"c":"keep"},"d":2})");
}

TEST(NotificationSettingsRulesTest, RecipientsAddOnlyNewValidAddresses)
{
    struct Case {
        QStringList current;
        const char *typed;
        QStringList expected;
        bool error;
    };
    const QStringList one{QStringLiteral("ops@shop.mv")};
    const Case cases[] = {
        {{}, "a@b.co, A@B.CO", {QStringLiteral("a@b.co")}, false},
        {{}, "a@b.co, c@d.co", {QStringLiteral("a@b.co"), QStringLiteral("c@d.co")}, false},
        {one, "OPS@Shop.MV", one, false},
        {one, "good@x.co, x@y", one, true},
        {one, "  ", one, false},
    };
    for (const Case &c : cases) {
        const RecipientsAdded added =
            addNotificationRecipients(c.current, QString::fromUtf8(c.typed));
        EXPECT_EQ(added.recipients, c.expected) << c.typed;
        EXPECT_EQ(added.error.has_value(), c.error) << c.typed;
        if (added.error)
            EXPECT_EQ(*added.error, QStringLiteral("Enter a valid email address"));
    }
}

TEST(NotificationSettingsRulesTest, TemplateShownForATypeAndChannel)
{
    const Json type = parsed(R"({"type": "order_shipped", "label": "Order shipped",
                                 "template_variables": ["order.number", " "]})");
    const Json fresh = notificationTemplateFor(Json::object(), type, QStringLiteral("mail"));
    EXPECT_EQ(
        fresh.dump(),
        R"({"notification_type":"order_shipped","notification_label":"Order shipped","channel":"mail","channel_label":"Email","format":"html","locale":"default","name":"Order shipped","subject":"Order shipped","body":"","enabled":true,"variables":["order.number"],"metadata":{"format":"html"}})");
    const Json sms = notificationTemplateFor(
        Json::object(), parsed(R"({"type": "pos_sale_receipt"})"), QStringLiteral("sms"));
    EXPECT_EQ(fieldOf(sms, "name"), "Pos Sale Receipt");
    EXPECT_TRUE(fieldOf(sms, "subject").is_null());
    EXPECT_EQ(fieldOf(sms, "format"), "text");

    struct Case {
        const char *stored;
        const char *format;
    };
    const Case cases[] = {
        {R"({"format": "text", "body": "<p>Hi</p>"})", "html"},
        {R"({"format": "HTML", "body": "Hi"})", "html"},
        {R"({"format": "rich", "metadata": {"format": "html"}, "body": "Hi"})", "html"},
        {R"({"format": "text", "metadata": {"format": "html"}, "body": "Hi"})", "text"},
        {R"({"body": "1 < 2"})", "text"},
    };
    for (const Case &c : cases) {
        Json stored = parsed(c.stored);
        stored["notification_type"] = "order_shipped";
        stored["channel"] = "mail";
        const Json values{{"templates", Json::array({"junk", stored})}};
        const Json shown = notificationTemplateFor(values, type, QStringLiteral("mail"));
        EXPECT_EQ(fieldOf(shown, "format"), c.format) << c.stored;
        EXPECT_EQ(fieldOf(fieldOf(shown, "metadata"), "format"), c.format) << c.stored;
    }
}

TEST(NotificationSettingsRulesTest, TypingALocaleKeepsOneTemplate)
{
    const Json type = parsed(R"({"type": "order_shipped", "label": "Order shipped"})");
    Json values = parsed(R"({"templates": [{"id": 7, "notification_type": "order_shipped",
        "channel": "sms", "locale": "dv", "body": "x"}]})");
    // A template without an id, edited one keystroke at a time as the editor does.
    for (const char *typed : {"e", "en", "en-", "en-G", "en-GB"}) {
        const Json shown = notificationTemplateFor(values, type, QStringLiteral("mail"));
        Json edited = shown;
        edited["locale"] = typed;
        values = upsertNotificationTemplate(values, shown, edited);
    }
    const Json &templates = fieldOf(values, "templates");
    ASSERT_EQ(templates.size(), 2u);
    EXPECT_EQ(fieldOf(templates.at(1), "locale"), "en-GB");
    EXPECT_EQ(fieldOf(templates.at(0), "locale"), "dv");

    // A template with an id is replaced where it stands.
    const Json shown = templates.at(0);
    Json edited = shown;
    edited["locale"] = "default";
    edited["body"] = "y";
    const Json replaced = upsertNotificationTemplate(values, shown, edited);
    ASSERT_EQ(fieldOf(replaced, "templates").size(), 2u);
    EXPECT_EQ(fieldOf(fieldOf(replaced, "templates").at(0), "body"), "y");
}

TEST(NotificationSettingsRulesTest, FormatChangeConvertsTheBody)
{
    EXPECT_EQ(convertNotificationBody(QStringLiteral("a & b\nc"), QStringLiteral("html")),
              QStringLiteral("<p>a &amp; b</p>\n<p>c</p>"));
    EXPECT_EQ(convertNotificationBody(QString(), QStringLiteral("html")),
              QStringLiteral("<p></p>"));
    EXPECT_EQ(convertNotificationBody(QStringLiteral("<p>kept</p>"), QStringLiteral("html")),
              QStringLiteral("<p>kept</p>"));
    EXPECT_EQ(convertNotificationBody(QStringLiteral("<p>Hello <b>you</b></p><p>Bye</p>"),
                                      QStringLiteral("text")),
              QStringLiteral("Hello you\nBye"));

    const Json templ = parsed(R"({"channel": "mail", "format": "text", "body": "Hi"})");
    const Json html =
        notificationTemplateInFormat(templ, QStringLiteral("html"), QStringLiteral("mail"));
    EXPECT_EQ(
        html.dump(),
        R"({"channel":"mail","format":"html","body":"<p>Hi</p>","metadata":{"format":"html"}})");
    EXPECT_EQ(
        fieldOf(notificationTemplateInFormat(templ, QStringLiteral("html"), QStringLiteral("sms")),
                "format"),
        "text");
}

TEST(NotificationSettingsRulesTest, PreviewRequestAndReset)
{
    EXPECT_FALSE(notificationPreviewRequest(parsed(R"({"body": "  \n "})")));
    const auto mail = notificationPreviewRequest(
        parsed(R"({"body": " <p>Hi</p> ", "subject": "  ", "format": "HTML"})"));
    ASSERT_TRUE(mail);
    EXPECT_EQ(mail->dump(),
              R"({"channel":"mail","format":"html","subject":null,"body":"<p>Hi</p>"})");
    const auto sms = notificationPreviewRequest(
        parsed(R"({"channel": "sms", "format": "html", "subject": " S ", "body": "x"})"));
    EXPECT_EQ(sms->dump(), R"({"channel":"sms","format":"text","subject":"S","body":"x"})");

    const Json values = parsed(R"({"channels": {}, "templates": [
        {"id": 1, "notification_type": "order_shipped", "channel": "mail", "body": "mine"},
        {"id": 2, "notification_type": "low_stock", "channel": "mail", "body": "other"}]})");
    const Json settings = parsed(R"({"data": {"templates": [
        {"id": 9, "notification_type": "order_shipped", "channel": "mail", "locale": "dv"},
        {"id": 10, "notification_type": "order_shipped", "channel": "mail", "locale": "default",
         "body": "server default"}]}})");
    const Json reset =
        notificationTemplatesAfterReset(values, fieldOf(values, "templates").at(0), settings);
    const Json &templates = fieldOf(reset, "templates");
    ASSERT_EQ(templates.size(), 2u);
    EXPECT_EQ(fieldOf(templates.at(0), "id"), 2);
    EXPECT_EQ(fieldOf(templates.at(1), "id"), 10);
}

TEST(NotificationSettingsRulesTest, TestsGoToStoreTypesOnly)
{
    const Json types = parsed(R"({"data": {"types": [
        {"type": "a", "audience": "store"}, {"type": "b", "audience": "customer"},
        {"type": "c"}, "junk", {"type": "d", "audience": "staff"}]}})");
    const QList<Json> test = notificationTestTypes(types);
    ASSERT_EQ(test.size(), 1);
    EXPECT_EQ(fieldOf(test.first(), "type"), "a");
    EXPECT_EQ(notificationTypesFor(types, false).size(), 3);
    EXPECT_EQ(notificationTypesFor(types, true).size(), 1);
}

} // namespace
} // namespace kelvra

#include "support/demo_routes_notification_settings.h"

#include "support/demo_routes.h"

#include <QtCore/QRegularExpression>

#include <atomic>

namespace kelvra::test {

namespace {

constexpr auto kMask = "••••";

const char *const kOrderConfirmationBody =
    "<h2>Thank you for your order</h2>\n"
    "<p>Hello {{ customer.name }},</p>\n"
    "<p>We have received order #{{ order.id }} at {{ store.name }}.</p>\n"
    "<table width=\"100%\" cellpadding=\"0\" cellspacing=\"0\">\n"
    "  <thead>\n"
    "    <tr>\n"
    "      <th align=\"left\">Item</th>\n"
    "      <th align=\"center\">Qty</th>\n"
    "      <th align=\"right\">Price</th>\n"
    "    </tr>\n"
    "  </thead>\n"
    "  <tbody>\n"
    "    {{#order.items}}\n"
    "    <tr>\n"
    "      <td>{{ item.full_title }}</td>\n"
    "      <td align=\"center\">{{ item.quantity }}</td>\n"
    "      <td align=\"right\">{{ item.line_total }}</td>\n"
    "    </tr>\n"
    "    {{/order.items}}\n"
    "  </tbody>\n"
    "</table>\n"
    "<p><strong>Total: {{ order.total }}</strong></p>";

Json demoTemplate(int id, const char *type, const char *label, const char *channel,
                  const char *format, const char *subject, const char *body)
{
    const bool mail = std::string_view(channel) == "mail";
    Json out = Json::object();
    out["id"] = id;
    out["notification_type"] = type;
    out["notification_label"] = label;
    out["channel"] = channel;
    out["channel_label"] = mail ? "Email" : "SMS";
    out["format"] = format;
    out["locale"] = "default";
    out["name"] = label;
    out["subject"] = subject ? Json(subject) : Json(nullptr);
    out["body"] = body;
    out["enabled"] = true;
    out["variables"] = Json::array({"customer.name", "order.id", "order.total"});
    out["metadata"] = Json{{"format", format}};
    return out;
}

// The server's own message of a type on a channel.
Json demoDefaultTemplate(int id, const std::string &type, const std::string &channel,
                         const std::string &locale)
{
    const bool mail = channel == "mail";
    Json out = demoTemplate(id, type.c_str(), type.c_str(), channel.c_str(), mail ? "html" : "text",
                            nullptr,
                            mail ? "<p>Hello {{ customer.name }},</p>\n<p>Your order "
                                   "#{{ order.id }} has an update.</p>"
                                 : "{{ store.name }}: order #{{ order.id }} has an update.");
    out["subject"] = mail ? Json("An update on your order") : Json(nullptr);
    out["locale"] = locale;
    out["enabled"] = false;
    return out;
}

std::string textOf(const Json &value)
{
    if (value.is_string())
        return value.get<std::string>();
    if (value.is_null())
        return {};
    return value.dump();
}

// The placeholders of a body filled with the demo order: two lines, the store, the customer.
QString demoRender(QString body)
{
    static const QRegularExpression kSection(
        QStringLiteral(R"(\{\{#order\.items\}\}([\s\S]*?)\{\{/order\.items\}\})"));
    struct Line {
        const char *title;
        const char *quantity;
        const char *total;
    };
    const Line lines[] = {{"Coconut Oil 500 ml", "2", "MVR 90.00"},
                          {"Basmati Rice 5 kg", "1", "MVR 165.00"}};
    QString out;
    qsizetype done = 0;
    auto matches = kSection.globalMatch(body);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        out += body.mid(done, match.capturedStart() - done);
        for (const Line &line : lines) {
            QString row = match.captured(1);
            row.replace(
                QRegularExpression(QStringLiteral(R"(\{\{\s*item\.(full_title|title)\s*\}\})")),
                QString::fromUtf8(line.title));
            row.replace(QRegularExpression(QStringLiteral(R"(\{\{\s*item\.quantity\s*\}\})")),
                        QString::fromUtf8(line.quantity));
            row.replace(QRegularExpression(QStringLiteral(R"(\{\{\s*item\.line_total\s*\}\})")),
                        QString::fromUtf8(line.total));
            out += row;
        }
        done = match.capturedEnd();
    }
    out += body.mid(done);
    const std::pair<const char *, const char *> values[] = {
        {"customer.name", "Aishath Nazeera"}, {"order.id", "1042"},
        {"order.subtotal", "MVR 255.00"},     {"order.shipping", "MVR 25.00"},
        {"order.tax", "MVR 20.40"},           {"order.discount", "MVR 0.00"},
        {"order.total", "MVR 300.40"},        {"store.name", "Kelvra Demo Mart"},
        {"order.payment_method", "Cash"},     {"order.shipping_address", "Majeedhee Magu, Male'"},
    };
    for (const auto &[name, value] : values) {
        out.replace(QRegularExpression(QStringLiteral("\\{\\{\\s*") +
                                       QRegularExpression::escape(QString::fromUtf8(name)) +
                                       QStringLiteral("\\s*\\}\\}")),
                    QString::fromUtf8(value));
    }
    return out;
}

} // namespace

Json demoNotificationSettingsAtStart(const QString &storeId)
{
    const bool mart = storeId == QLatin1String(demo::kMartId);
    if (!mart) {
        return Json{{"channels", {{"mail", {{"enabled", true}}}, {"sms", {{"enabled", false}}}}},
                    {"sms_config", {{"enabled", false}, {"provider", "log"}}},
                    {"preferences", Json::array({Json{{"notification_type", "order_shipped"},
                                                      {"channel", "mail"},
                                                      {"enabled", false},
                                                      {"recipients", Json::array()}}})},
                    {"templates", Json::array()}};
    }
    Json document = Json::object();
    document["channels"] = {
        {"mail", {{"enabled", true}, {"default_email", "orders@demo-mart.kelvra.test"}}},
        {"sms", {{"enabled", true}, {"phone_number", "+9607771234"}}}};
    document["sms_config"] = {
        {"enabled", true},
        {"provider", "msgowl"},
        {"fail_hard", false},
        {"providers",
         {{"msgowl", {{"access_key", "owl_live_KelvraDemoMart7c2e"}, {"sender_id", "KELVRA"}}}}}};
    document["notifications"] = {
        {"order_confirmation",
         {{"mail",
           {{"enabled", true}, {"recipients", Json::array({"owner@demo-mart.kelvra.test"})}}},
          {"sms", {{"enabled", true}}}}},
        {"order_shipped", {{"mail", {{"enabled", true}}}, {"sms", {{"enabled", false}}}}},
        {"low_stock", {{"mail", {{"enabled", true}, {"recipients", Json::array()}}}}}};
    document["preferences"] = Json::array({Json{{"notification_type", "daily_summary"},
                                                {"channel", "mail"},
                                                {"enabled", true},
                                                {"recipients", Json::array()}}});
    document["templates"] =
        Json::array({demoTemplate(101, "order_confirmation", "Order confirmation", "mail", "html",
                                  "Your order at {{ store.name }}", kOrderConfirmationBody),
                     demoTemplate(102, "order_shipped", "Order shipped", "sms", "text", nullptr,
                                  "{{ store.name }}: order #{{ order.id }} is on its way.")});
    return document;
}

Json demoMaskNotificationSecrets(Json document)
{
    const Json &key = json::member(
        json::member(json::member(json::member(document, "sms_config"), "providers"), "msgowl"),
        "access_key");
    if (!key.is_string())
        return document;
    const std::string value = key.get<std::string>();
    if (value.size() > 7)
        document["sms_config"]["providers"]["msgowl"]["access_key"] =
            value.substr(0, 3) + kMask + value.substr(value.size() - 4);
    return document;
}

Json demoKeepNotificationSecrets(const Json &stored, Json sent)
{
    const auto keyOf = [](const Json &document) -> const Json & {
        return json::member(
            json::member(json::member(json::member(document, "sms_config"), "providers"), "msgowl"),
            "access_key");
    };
    const Json &was = keyOf(stored);
    if (!was.is_string() ||
        !json::member(json::member(sent, "sms_config"), "providers").contains("msgowl"))
        return sent;
    const Json &given = keyOf(sent);
    const bool keep =
        given.is_null() ||
        (given.is_string() && (given.get<std::string>().empty() ||
                               given.get<std::string>().find(kMask) != std::string::npos));
    if (keep)
        sent["sms_config"]["providers"]["msgowl"]["access_key"] = was;
    return sent;
}

void registerDemoNotificationTemplateRoutes(FakeBackend &retail,
                                            DemoNotificationSettingsAccess access)
{
    auto issued = std::make_shared<std::atomic<int>>(900);

    // Reset: the custom template goes and the server's default of its type, channel and locale
    // takes its place.
    retail.on("DELETE", QStringLiteral("/api/v1/settings/notifications/templates/:templateId"),
              [access, issued](const RecordedRequest &request, const RouteParams &params) {
                  if (std::optional<FakeResponse> refused =
                          access.refusal(request, "settings:write"))
                      return *refused;
                  const QString store = access.storeOf(request);
                  const std::string id = params.value(QStringLiteral("templateId")).toStdString();
                  Json document = access.read(request, store);
                  Json &templates = document["templates"];
                  if (!templates.is_array())
                      templates = Json::array();
                  for (Json &entry : templates) {
                      if (textOf(json::member(entry, "id")) != id)
                          continue;
                      std::string locale = textOf(json::member(entry, "locale"));
                      entry = demoDefaultTemplate(++*issued,
                                                  textOf(json::member(entry, "notification_type")),
                                                  textOf(json::member(entry, "channel")),
                                                  locale.empty() ? "default" : locale);
                      access.write(store, document);
                      return FakeResponse::json(
                          200, Json{{"message", "Template reset"}, {"data", {{"deleted", true}}}});
                  }
                  return FakeResponse::json(404, Json{{"message", "Template not found."}});
              });

    retail.on("POST", QStringLiteral("/api/v1/settings/notifications/templates/preview"),
              [access](const RecordedRequest &request, const RouteParams &) {
                  if (std::optional<FakeResponse> refused =
                          access.refusal(request, "settings:write"))
                      return *refused;
                  const std::optional<Json> body = demoObjectBody(request);
                  const std::string text = body ? textOf(json::member(*body, "body")) : "";
                  if (text.empty())
                      return FakeResponse::json(
                          422, Json{{"message", "The body field is required."},
                                    {"errors", {{"body", {"The body field is required."}}}}});
                  const std::string channel = textOf(json::member(*body, "channel"));
                  const std::string format =
                      channel == "mail" && textOf(json::member(*body, "format")) == "html" ? "html"
                                                                                           : "text";
                  const Json &subject = json::member(*body, "subject");
                  Json data = Json::object();
                  data["subject"] =
                      subject.is_string()
                          ? Json(demoRender(QString::fromStdString(subject.get<std::string>()))
                                     .toStdString())
                          : Json(nullptr);
                  data["body"] = demoRender(QString::fromStdString(text)).toStdString();
                  data["format"] = format;
                  data["metadata"] = Json{{"format", format}};
                  return FakeResponse::json(200, Json{{"data", std::move(data)}});
              });

    retail.on("POST", QStringLiteral("/api/v1/settings/notifications/test"),
              [access](const RecordedRequest &request, const RouteParams &) {
                  if (std::optional<FakeResponse> refused =
                          access.refusal(request, "settings:write"))
                      return *refused;
                  const std::optional<Json> body = demoObjectBody(request);
                  const std::string type = body ? textOf(json::member(*body, "type")) : "";
                  const std::string channel = body ? textOf(json::member(*body, "channel")) : "";
                  if (type.empty() || (channel != "mail" && channel != "sms"))
                      return FakeResponse::json(
                          422, Json{{"message", "Choose a notification type and a channel."}});
                  const Json document = access.read(request, access.storeOf(request));
                  const Json &sms = json::member(json::member(document, "channels"), "sms");
                  if (channel == "sms" && !(json::member(sms, "enabled") == Json(true)))
                      return FakeResponse::json(422, Json{{"message", "SMS is not enabled."}});
                  return FakeResponse::json(
                      200, Json{{"message", "Test notification queued"},
                                {"data", {{"sent", true}, {"type", type}, {"channel", channel}}}});
              });
}

} // namespace kelvra::test

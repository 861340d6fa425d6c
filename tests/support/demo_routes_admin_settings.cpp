// Demo routes of the store administration panel: each store's section documents (general,
// checkout, orders, SEO, menu, notifications, abandoned-cart recovery with its stats, payment
// methods), the brand images, the slug check, the URL redirects, the notification types and
// delivery logs, the abandoned carts, and the protected writes.
//
// The general settings take JSON or a multipart form (text fields with bracketed names, the
// files "logo" and "favicon"); a removed image goes as a null or empty "logo_url". Payment
// secrets are answered masked, and a masked value sent back keeps the stored one. A redirect
// create with an Idempotency-Key seen before answers the first result.
//
// A write needs its ability: the caller's own, or a step-up token approved for it. The step-up
// route gives every approval a token of its own, naming the store, the staff member and the
// abilities approved, good for 300 s; a write whose bearer holds neither answers 403
// "This action requires <ability>.".

#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/demo_routes_notification_settings.h"
#include "support/demo_theme_editor_routes.h"
#include "support/fake_backend.h"
#include "support/solid_png.h"

#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <algorithm>
#include <memory>

namespace kelvra::test {

namespace {

struct DemoStepUpGrant {
    QString storeId;
    QString staffId;
    QStringList abilities;
    QDateTime expiresAt;
};

// What the routes keep for the backend's life.
struct DemoAdminSettingsBook {
    QMutex mutex;
    QHash<QString, DemoStepUpGrant> grants; // token -> what it approves
    int issued = 0;
    QHash<QString, Json> documents;    // "<store>|<section>" -> the document
    QHash<QString, QByteArray> assets; // "<store>/<file>" -> the image served there
    int uploads = 0;
    QHash<QString, Json> redirects;      // store -> list, oldest first
    QHash<QString, Json> redirectsByKey; // "<store>|<key>" -> first answer
};

} // namespace

QList<DemoFormPart> demoFormParts(const RecordedRequest &request)
{
    QList<DemoFormPart> parts;
    const QByteArray type = request.header("content-type");
    const qsizetype at = type.indexOf("boundary=");
    if (at < 0)
        return parts;
    QByteArray boundary = type.mid(at + 9);
    if (boundary.startsWith('"'))
        boundary = boundary.mid(1, boundary.size() - 2);
    const QByteArray marker = "--" + boundary;
    qsizetype from = request.body.indexOf(marker);
    while (from >= 0) {
        const qsizetype start = from + marker.size();
        const qsizetype next = request.body.indexOf(marker, start);
        if (next < 0)
            break;
        const QByteArray part = request.body.mid(start, next - start);
        from = next;
        const qsizetype split = part.indexOf("\r\n\r\n");
        if (split < 0)
            continue;
        const QByteArray head = part.left(split);
        const auto quoted = [&head](const QByteArray &label) {
            const qsizetype begin = head.indexOf(label + "=\"");
            if (begin < 0)
                return QString();
            const qsizetype open = begin + label.size() + 2;
            return QString::fromUtf8(head.mid(open, head.indexOf('"', open) - open));
        };
        QByteArray value = part.mid(split + 4);
        if (value.endsWith("\r\n"))
            value.chop(2);
        parts.append({quoted(" name"), quoted("filename"), value});
    }
    return parts;
}

namespace {

// Objects whose keys are 0..n-1 become lists again ("tags[0]", "tags[1]").
Json demoFormListsBack(Json value)
{
    if (!value.is_object())
        return value;
    bool numbered = !value.empty();
    std::size_t index = 0;
    for (auto &[key, entry] : value.items()) {
        entry = demoFormListsBack(entry);
        numbered = numbered && key == std::to_string(index++);
    }
    if (!numbered)
        return value;
    Json list = Json::array();
    for (auto &[key, entry] : value.items())
        list.push_back(entry);
    return list;
}

// The text fields nested again from their bracketed names, as a server reads a form.
Json demoFormFields(const QList<DemoFormPart> &parts)
{
    Json out = Json::object();
    for (const DemoFormPart &part : parts) {
        if (!part.fileName.isEmpty())
            continue;
        QStringList keys;
        const qsizetype open = part.name.indexOf(QLatin1Char('['));
        keys << part.name.left(open < 0 ? part.name.size() : open);
        for (qsizetype index = open; index >= 0 && index < part.name.size();) {
            const qsizetype close = part.name.indexOf(QLatin1Char(']'), index);
            if (close < 0)
                break;
            keys << part.name.mid(index + 1, close - index - 1);
            index = part.name.indexOf(QLatin1Char('['), close);
        }
        Json *at = &out;
        for (qsizetype i = 0; i + 1 < keys.size(); ++i) {
            Json &next = (*at)[keys.at(i).toStdString()];
            if (!next.is_object())
                next = Json::object();
            at = &next;
        }
        (*at)[keys.last().toStdString()] = part.bytes.toStdString();
    }
    return demoFormListsBack(std::move(out));
}

QString demoAdminAssetUrl(const RecordedRequest &request, const QString &store, const QString &file)
{
    return QStringLiteral("http://") + QString::fromUtf8(request.header("host")) +
           QStringLiteral("/demo-assets/") + store + QLatin1Char('/') + file;
}

Json demoAdminTexts(std::initializer_list<const char *> values)
{
    Json out = Json::array();
    for (const char *value : values)
        out.push_back(value);
    return out;
}

QString demoAdminStoreOf(const RecordedRequest &request)
{
    const std::optional<Json> store = demoRetailStoreOf(request);
    if (!store)
        return QString();
    const Json &id = json::member(*store, "id");
    return id.is_string() ? QString::fromStdString(id.get<std::string>())
                          : QString::fromStdString(id.dump());
}

// The section documents a demo store starts with; `assetBase` is where its images are served.
Json demoAdminDocumentAtStart(const QString &storeId, const QString &section,
                              const QString &assetBase)
{
    const bool mart = storeId == QLatin1String(demo::kMartId);
    const std::string name = mart ? "Kelvra Demo Mart" : "Kelvra Demo Outlet";
    const std::string slug = mart ? demo::kMartSlug : demo::kOutletSlug;
    if (section == QLatin1String("general")) {
        return Json{{"name", name},
                    {"legal_name", name + " Pvt Ltd"},
                    {"slug", slug},
                    {"storefront_url", "https://" + slug + ".kelvra.test"},
                    {"logo_url", (assetBase + QStringLiteral("logo.png")).toStdString()},
                    {"logo_path", "brand/" + storeId.toStdString() + "/logo.png"},
                    {"favicon_url", (assetBase + QStringLiteral("favicon.png")).toStdString()},
                    {"favicon_path", "brand/" + storeId.toStdString() + "/favicon.png"},
                    {"country_code", "MV"},
                    {"currency", "MVR"},
                    {"timezone", "Indian/Maldives"},
                    {"support_email", "hello@kelvra.test"},
                    {"support_phone", "+960 330 1234"},
                    {"is_active", true}};
    }
    if (section == QLatin1String("checkout")) {
        return Json{
            {"checkout_fields",
             {{"email", "required"},
              {"first_name", "required"},
              {"last_name", "optional"},
              {"phone", "required"},
              {"country", "required"},
              {"address", "required"},
              {"default_country", "MV"}}},
            {"show_order_note", true},
            {"order_note_label", "Delivery instructions"},
            {"order_custom_fields", Json::array({Json{{"key", "gift_message"},
                                                      {"label", "Gift message"},
                                                      {"type", "textarea"},
                                                      {"options", ""},
                                                      {"placeholder", "A note for the card"},
                                                      {"required", false},
                                                      {"show_on_pos", true},
                                                      {"show_on_checkout", true}}})},
            {"customer_custom_fields",
             Json::array({Json{{"key", "island"},
                               {"label", "Island"},
                               {"type", "select"},
                               {"options", "Male', Hulhumale', Villimale'"},
                               {"placeholder", ""},
                               {"required", true},
                               {"show_on_pos", true}}})}};
    }
    if (section == QLatin1String("orders")) {
        return Json{{"order_number_prefix", mart ? "KDM-" : "KDO-"},
                    {"auto_archive_days", 30},
                    {"order_custom_fields", Json::array()}};
    }
    if (section == QLatin1String("seo")) {
        return Json{{"meta_title", name},
                    {"meta_description", "Groceries and household goods in Male'."},
                    {"google_analytics_id", ""},
                    {"sitemap_enabled", true},
                    {"robots_txt", "User-agent: *\nAllow: /"}};
    }
    if (section == QLatin1String("menu")) {
        return Json{
            {"menu_items", demoThemeMenuItemsAtStart()},
            {"main_menu", Json::array({Json{{"title", "Shop"}, {"url", "/products"}},
                                       Json{{"title", "About"}, {"url", "/pages/about"}}})},
            {"footer_menu", Json::array({Json{{"title", "Contact"}, {"url", "/contact"}}})}};
    }
    if (section == QLatin1String("notifications")) {
        return demoNotificationSettingsAtStart(storeId);
    }
    if (section == QLatin1String("payment")) {
        return Json{
            {"stripe",
             {{"enabled", mart},
              {"test_mode", true},
              {"publishable_key", mart ? "pk_test_51KelvraDemoMart" : ""},
              {"secret_key", mart ? "sk_test_51KelvraDemoMartSecret4242" : ""},
              {"webhook_secret", mart ? "whsec_KelvraDemoMart9f1c" : ""}}},
            {"bml_connect",
             {{"enabled", mart},
              {"test_mode", true},
              {"app_id", mart ? "kelvra-demo-mart" : ""},
              {"api_key", mart ? "bml_live_KelvraDemoMartA1b2" : ""}}},
            {"bank_transfer",
             {{"enabled", true},
              {"title", "Bank Transfer"},
              {"instructions", "Transfer the total and send the slip to hello@kelvra.test."},
              {"accounts", Json::array({Json{{"bank_name", "Bank of Maldives"},
                                             {"account_name", name + " Pvt Ltd"},
                                             {"account_number", "7730000123456"},
                                             {"branch", "Male Branch"},
                                             {"swift_code", "MALBMVMV"},
                                             {"currency", "MVR"}},
                                        Json{{"bank_name", "Maldives Islamic Bank"},
                                             {"account_name", name + " Pvt Ltd"},
                                             {"account_number", "90101480012345"},
                                             {"branch", "Hulhumale Branch"},
                                             {"swift_code", "MADVMVMV"},
                                             {"currency", "USD"}}})}}},
            {"cod",
             {{"enabled", true},
              {"title", "Cash on Delivery"},
              {"instructions", "Pay the rider in cash when your order arrives."}}}};
    }
    if (section == QLatin1String("abandonedCart")) {
        return Json{{"enabled", mart},
                    {"reminder_delay_hours", 4},
                    {"max_reminders", 2},
                    {"discount_code", ""}};
    }
    return Json::object();
}

// 15 types: 14 in four categories, one without.
Json demoNotificationTypes()
{
    struct Type {
        const char *type;
        const char *label;
        const char *category;
        const char *audience;
    };
    const Type types[] = {
        {"order_confirmation", "Order confirmation", "orders", "customer"},
        {"order_shipped", "Order shipped", "orders", "customer"},
        {"order_delivered", "Order delivered", "orders", "customer"},
        {"order_cancelled", "Order cancelled", "orders", "customer"},
        {"new_order_alert", "New order alert", "orders", "store"},
        {"customer_welcome", "Customer welcome", "customers", "customer"},
        {"password_reset", "Password reset", "customers", "customer"},
        {"account_verified", "Account verified", "customers", "customer"},
        {"loyalty_points", "Loyalty points earned", "customers", "customer"},
        {"low_stock", "Low stock", "inventory", "store"},
        {"out_of_stock", "Out of stock", "inventory", "store"},
        {"transfer_received", "Stock transfer received", "inventory", "store"},
        {"abandoned_cart", "Abandoned cart reminder", "marketing", "customer"},
        {"back_in_stock", "Back in stock", "marketing", "customer"},
        {"daily_summary", "Daily summary", nullptr, "store"},
    };
    Json out = Json::array();
    for (const Type &type : types) {
        Json entry{{"type", type.type}, {"label", type.label}};
        if (type.category)
            entry["category"] = type.category;
        entry["audience"] = type.audience;
        entry["channels"] = QLatin1String(type.audience) == QLatin1String("store")
                                ? demoAdminTexts({"email"})
                                : demoAdminTexts({"email", "sms"});
        entry["template_variables"] =
            QLatin1String(type.category ? type.category : "") == QLatin1String("orders")
                ? demoAdminTexts({"customer_name", "order_number"})
                : demoAdminTexts({"store_name"});
        out.push_back(std::move(entry));
    }
    return out;
}

// 60 deliveries, newest first, every status among them.
Json demoNotificationLogs()
{
    const char *const statuses[] = {"sent",    "delivered", "failed", "pending", "queued",
                                    "bounced", "scheduled", "error",  "opened"};
    const char *const types[][2] = {{"order_confirmation", "Order confirmation"},
                                    {"order_shipped", "Order shipped"},
                                    {"abandoned_cart", "Abandoned cart reminder"},
                                    {"low_stock", "Low stock"}};
    const QDateTime now = demoNowUtc();
    Json out = Json::array();
    for (int i = 0; i < 60; ++i) {
        const char *status = statuses[i % 9];
        const bool sms = i % 3 == 2;
        const auto &type = types[i % 4];
        const bool failed = QLatin1String(status) == QLatin1String("failed") ||
                            QLatin1String(status) == QLatin1String("error") ||
                            QLatin1String(status) == QLatin1String("bounced");
        Json entry{
            {"id", 6000 - i},
            {"created_at", now.addSecs(-1800LL * (i + 1)).toString(Qt::ISODate).toStdString()},
            {"notification_type", type[0]},
            {"notification_label", type[1]},
            {"channel", sms ? "sms" : "email"},
            {"channel_label", sms ? "SMS" : "Email"},
            {"status", status},
            {"recipient", sms ? "+9607771" + std::to_string(100 + i)
                              : "customer" + std::to_string(i + 1) + "@kelvra.test"},
            {"subject", std::string(type[1]) + " #" + std::to_string(1000 + i)},
            {"error_message", failed ? "Mailbox unavailable" : ""}};
        out.push_back(std::move(entry));
    }
    return out;
}

Json demoAbandonedCarts(const QString &storeId)
{
    if (storeId != QLatin1String(demo::kMartId))
        return Json::array();
    const QDateTime now = demoNowUtc();
    Json out = Json::array();
    const char *const emails[] = {"aminath@kelvra.test", "ibrahim@kelvra.test",
                                  "mariyam@kelvra.test"};
    for (int i = 0; i < 3; ++i) {
        out.push_back(Json{
            {"id", "cart-" + std::to_string(i + 1)},
            {"email", emails[i]},
            {"items_count", i + 2},
            {"subtotal", 125.5 * (i + 1)},
            {"currency", "MVR"},
            {"reminders_sent", i},
            {"abandoned_at", now.addSecs(-3600LL * (i + 5)).toString(Qt::ISODate).toStdString()}});
    }
    return out;
}

FakeResponse demoAdminOk(Json data)
{
    return FakeResponse::json(200, Json{{"data", std::move(data)}});
}

} // namespace

void registerDemoAdminSettingsRoutes(FakeBackend &retail)
{
    auto book = std::make_shared<DemoAdminSettingsBook>();

    // A step-up approval of its own for the calling staff member: any abilities asked for, once
    // the demo manager's PIN or the account password confirms them.
    retail.on("POST", QStringLiteral("/api/v1/auth/pos/step-up"),
              [book](const RecordedRequest &request, const RouteParams &) {
                  const std::optional<DemoRetailCallerView> caller = demoRetailCallerView(request);
                  if (!caller)
                      return FakeResponse::json(401, Json{{"message", "Unauthenticated."}});
                  const std::optional<Json> body = demoObjectBody(request);
                  const bool approved =
                      body && (json::member(*body, "manager_pin") == demo::kRetailManagerPin ||
                               json::member(*body, "password") == demo::kPassword);
                  if (!approved)
                      return FakeResponse::json(422, Json{{"message", "Invalid manager PIN"}});
                  QStringList abilities;
                  for (const Json &ability : json::member(*body, "abilities")) {
                      if (ability.is_string())
                          abilities << QString::fromStdString(ability.get<std::string>());
                  }
                  QMutexLocker lock(&book->mutex);
                  const QString token = QStringLiteral("demo-step-up-%1").arg(++book->issued);
                  book->grants.insert(token, DemoStepUpGrant{caller->storeId, caller->staffId,
                                                             abilities, demoNowUtc().addSecs(300)});
                  return FakeResponse::json(
                      200, Json{{"data", {{"token", token.toStdString()}, {"expires_in", 300}}}});
              });

    // A protected write: refused unless its bearer holds `ability` or an approval of it.
    const auto refusal = [book](const RecordedRequest &request,
                                const char *ability) -> std::optional<FakeResponse> {
        const QString wanted = QString::fromLatin1(ability);
        const QByteArray header = request.header("authorization");
        const QString bearer = QString::fromUtf8(header.mid(7)).trimmed();
        {
            QMutexLocker lock(&book->mutex);
            const auto grant = book->grants.constFind(bearer);
            if (header.startsWith("Bearer ") && grant != book->grants.constEnd()) {
                if (grant->abilities.contains(wanted) && grant->expiresAt > demoNowUtc() &&
                    grant->storeId == QString::fromUtf8(request.header("x-store-id")))
                    return std::nullopt;
                return FakeResponse::json(
                    403, Json{{"message", "This action requires " + wanted.toStdString() + "."}});
            }
        }
        const std::optional<DemoRetailCallerView> caller = demoRetailCallerView(request);
        if (!caller)
            return FakeResponse::json(401, Json{{"message", "Unauthenticated."}});
        if (caller->abilities.contains(wanted) ||
            caller->abilities.contains(wanted + QStringLiteral(":elevated")))
            return std::nullopt;
        return FakeResponse::json(
            403, Json{{"message", "This action requires " + wanted.toStdString() + "."}});
    };
    registerDemoStorefrontRoutes(retail, refusal);

    struct Document {
        const char *path;
        const char *section;
        const char *ability;
    };
    const Document documents[] = {
        {"/api/v1/settings/general", "general", "settings:write"},
        {"/api/v1/settings/checkout", "checkout", "settings:write"},
        {"/api/v1/settings/orders", "orders", "settings:write"},
        {"/api/v1/settings/seo", "seo", "settings:write"},
        {"/api/v1/settings/menu", "menu", "settings:write"},
        {"/api/v1/settings/notifications", "notifications", "settings:write"},
        {"/api/v1/settings/abandoned-cart", "abandonedCart", "settings:write"},
        {"/api/v1/settings/payment", "payment", "settings:write"},
    };
    // Payment secrets are never answered as stored.
    const auto masked = [](Json document, bool payment) {
        if (!payment)
            return demoMaskNotificationSecrets(std::move(document));
        for (const auto &[gateway, key] :
             {std::pair{"stripe", "secret_key"}, std::pair{"stripe", "webhook_secret"},
              std::pair{"bml_connect", "api_key"}}) {
            Json &settings = document[gateway];
            if (!settings.is_object() || !settings[key].is_string())
                continue;
            const std::string value = settings[key].get<std::string>();
            if (!value.empty())
                settings[key] = value.substr(0, std::min<std::size_t>(3, value.size())) + "••••" +
                                value.substr(value.size() - std::min<std::size_t>(4, value.size()));
        }
        return document;
    };
    for (const Document &document : documents) {
        const QString section = QString::fromLatin1(document.section);
        const bool general = section == QLatin1String("general");
        const bool payment = section == QLatin1String("payment");
        const auto current = [book, section](const RecordedRequest &request, const QString &store) {
            const QString key = store + QLatin1Char('|') + section;
            if (!book->documents.contains(key))
                book->documents.insert(
                    key, demoAdminDocumentAtStart(store, section,
                                                  demoAdminAssetUrl(request, store, QString())));
            return book->documents.value(key);
        };
        retail.on(
            "GET", QString::fromLatin1(document.path),
            [book, current, masked, payment](const RecordedRequest &request, const RouteParams &) {
                const QString store = demoAdminStoreOf(request);
                if (store.isEmpty())
                    return FakeResponse::json(401, Json{{"message", "Unauthenticated."}});
                QMutexLocker lock(&book->mutex);
                return demoAdminOk(masked(current(request, store), payment));
            });
        retail.on(
            "PUT", QString::fromLatin1(document.path),
            [book, current, section, refusal, masked, general, payment,
             ability = document.ability](const RecordedRequest &request, const RouteParams &) {
                // The theme editor saves the menu under its own "themes:write" approval.
                if (std::optional<FakeResponse> refused = refusal(request, ability)) {
                    if (section != QLatin1String("menu") || refusal(request, "themes:write"))
                        return *refused;
                }
                const QString store = demoAdminStoreOf(request);
                const bool form = request.header("content-type").startsWith("multipart/");
                std::optional<Json> body;
                QList<DemoFormPart> parts;
                if (general && form) {
                    parts = demoFormParts(request);
                    body = demoFormFields(parts);
                } else {
                    body = demoObjectBody(request);
                }
                if (!body)
                    return FakeResponse::json(422, Json{{"message", "Send the settings."}});
                QMutexLocker lock(&book->mutex);
                Json next = current(request, store);
                if (section == QLatin1String("notifications"))
                    body = demoKeepNotificationSecrets(next, std::move(*body));
                if (general && body->contains("slug")) {
                    const Json &slug = body->at("slug");
                    const std::string wanted = slug.is_string() ? slug.get<std::string>() : "";
                    const bool taken =
                        (wanted == demo::kMartSlug && store != QLatin1String(demo::kMartId)) ||
                        (wanted == demo::kOutletSlug && store != QLatin1String(demo::kOutletId));
                    if (wanted.empty() || taken || wanted == "admin")
                        return FakeResponse::json(
                            422, Json{{"message", "The slug is not available."},
                                      {"errors", {{"slug", {"The slug is not available."}}}}});
                }
                for (const auto &[key, value] : body->items()) {
                    // A masked secret sent back keeps the stored one.
                    if (payment && value.is_object() && next[key].is_object()) {
                        Json merged = next[key];
                        for (const auto &[inner, entry] : value.items()) {
                            if (!(entry.is_string() &&
                                  entry.get<std::string>().find("••••") != std::string::npos))
                                merged[inner] = entry;
                        }
                        next[key] = std::move(merged);
                        continue;
                    }
                    next[key] = value;
                }
                if (general) {
                    for (const char *image : {"logo", "favicon"}) {
                        const std::string url = std::string(image) + "_url";
                        const std::string path = std::string(image) + "_path";
                        // Removed: null in JSON, an empty text in a form.
                        if (next.contains(url) && (next[url].is_null() || next[url] == Json(""))) {
                            next[url] = nullptr;
                            next[path] = nullptr;
                        }
                        for (const DemoFormPart &part : parts) {
                            if (part.name != QLatin1String(image) || part.fileName.isEmpty())
                                continue;
                            const QString file = QStringLiteral("%1-%2-%3")
                                                     .arg(QLatin1String(image))
                                                     .arg(++book->uploads)
                                                     .arg(part.fileName);
                            book->assets.insert(store + QLatin1Char('/') + file, part.bytes);
                            next[url] = demoAdminAssetUrl(request, store, file).toStdString();
                            next[path] = ("brand/" + store + QLatin1Char('/') + file).toStdString();
                        }
                    }
                }
                book->documents.insert(store + QLatin1Char('|') + section, next);
                return demoAdminOk(masked(std::move(next), payment));
            });
    }

    DemoNotificationSettingsAccess notificationAccess;
    notificationAccess.refusal = refusal;
    notificationAccess.storeOf = demoAdminStoreOf;
    notificationAccess.read = [book](const RecordedRequest &request, const QString &store) {
        const QString key = store + QLatin1String("|notifications");
        QMutexLocker lock(&book->mutex);
        if (!book->documents.contains(key))
            book->documents.insert(key,
                                   demoAdminDocumentAtStart(store, QStringLiteral("notifications"),
                                                            demoAdminAssetUrl(request, store, {})));
        return book->documents.value(key);
    };
    notificationAccess.write = [book](const QString &store, Json document) {
        QMutexLocker lock(&book->mutex);
        book->documents.insert(store + QLatin1String("|notifications"), std::move(document));
    };
    registerDemoNotificationTemplateRoutes(retail, std::move(notificationAccess));

    // The brand images: the start ones drawn here, uploads as sent.
    retail.on("GET", QStringLiteral("/demo-assets/:store/:file"),
              [book](const RecordedRequest &, const RouteParams &params) {
                  const QString store = params.value(QStringLiteral("store"));
                  const QString file = params.value(QStringLiteral("file"));
                  QMutexLocker lock(&book->mutex);
                  if (const auto found = book->assets.constFind(store + QLatin1Char('/') + file);
                      found != book->assets.constEnd())
                      return FakeResponse::raw(200, *found, "image/png");
                  if (file == QLatin1String("logo.png"))
                      return FakeResponse::raw(
                          200, solidPng(QSize(160, 160), QColor(0x1e, 0x63, 0xd6)), "image/png");
                  if (file == QLatin1String("favicon.png"))
                      return FakeResponse::raw(
                          200, solidPng(QSize(32, 32), QColor(0xe8, 0x6a, 0x1c)), "image/png");
                  return FakeResponse::json(404, Json{{"message", "Not found."}});
              });

    // Free unless another store has it or it is a reserved word.
    retail.on("GET", QStringLiteral("/api/v1/check-slug"),
              [](const RecordedRequest &request, const RouteParams &) {
                  const QString store = demoAdminStoreOf(request);
                  if (store.isEmpty())
                      return FakeResponse::json(401, Json{{"message", "Unauthenticated."}});
                  const QString slug = request.queryValue(QStringLiteral("slug"));
                  Json answer{{"slug", slug.toStdString()}};
                  static const QStringList reserved{QStringLiteral("admin"), QStringLiteral("api"),
                                                    QStringLiteral("www"), QStringLiteral("app"),
                                                    QStringLiteral("store")};
                  if (reserved.contains(slug)) {
                      answer["available"] = false;
                      answer["reason"] = "reserved_word";
                  } else if ((slug == QLatin1String(demo::kOutletSlug) &&
                              store != QLatin1String(demo::kOutletId)) ||
                             (slug == QLatin1String(demo::kMartSlug) &&
                              store != QLatin1String(demo::kMartId))) {
                      answer["available"] = false;
                  } else {
                      answer["available"] = true;
                  }
                  return demoAdminOk(std::move(answer));
              });

    // 40 redirects at the mart, newest first, in pages of "per_page" (25 unless asked).
    const auto redirectsOf = [book](const QString &store) -> Json & {
        if (!book->redirects.contains(store)) {
            Json list = Json::array();
            if (store == QLatin1String(demo::kMartId)) {
                for (int i = 1; i <= 40; ++i) {
                    Json redirect{{"id", i},
                                  {"old_path", "/products/old-item-" + std::to_string(i)},
                                  {"new_path", "/products/item-" + std::to_string(i)},
                                  {"redirect_type", i % 4 == 0 ? "temporary" : "permanent"}};
                    if (i % 10 == 0)
                        redirect["http_code"] = 308;
                    redirect["hits"] = i * 3;
                    redirect["is_active"] = i % 7 != 0;
                    list.push_back(std::move(redirect));
                }
            }
            book->redirects.insert(store, list);
        }
        return book->redirects[store];
    };
    retail.on("GET", QStringLiteral("/api/v1/redirects"),
              [book, redirectsOf](const RecordedRequest &request, const RouteParams &) {
                  const QString store = demoAdminStoreOf(request);
                  if (store.isEmpty())
                      return FakeResponse::json(401, Json{{"message", "Unauthenticated."}});
                  QMutexLocker lock(&book->mutex);
                  const Json &all = redirectsOf(store);
                  const int total = static_cast<int>(all.size());
                  int perPage = request.queryValue(QStringLiteral("per_page")).toInt();
                  if (perPage <= 0)
                      perPage = 25;
                  const int lastPage = std::max(1, (total + perPage - 1) / perPage);
                  const int page =
                      std::clamp(request.queryValue(QStringLiteral("page")).toInt(), 1, lastPage);
                  Json rows = Json::array();
                  const int from = (page - 1) * perPage;
                  for (int i = from; i < std::min(total, from + perPage); ++i)
                      rows.push_back(all[static_cast<std::size_t>(total - 1 - i)]);
                  Json meta{{"current_page", page}, {"last_page", lastPage}, {"per_page", perPage}};
                  if (!rows.empty()) {
                      meta["from"] = from + 1;
                      meta["to"] = from + static_cast<int>(rows.size());
                  } else {
                      meta["from"] = nullptr;
                      meta["to"] = nullptr;
                  }
                  meta["total"] = total;
                  return FakeResponse::json(200, Json{{"data", std::move(rows)}, {"meta", meta}});
              });
    retail.on("POST", QStringLiteral("/api/v1/redirects"),
              [book, redirectsOf, refusal](const RecordedRequest &request, const RouteParams &) {
                  if (std::optional<FakeResponse> refused = refusal(request, "redirects:write"))
                      return *refused;
                  const QString store = demoAdminStoreOf(request);
                  const std::optional<Json> body = demoObjectBody(request);
                  const auto text = [&body](const char *key) {
                      const Json &value = body ? json::member(*body, key) : Json();
                      return value.is_string() ? value.get<std::string>() : std::string();
                  };
                  if (!body || text("old_path").empty() || text("new_path").empty())
                      return FakeResponse::json(
                          422, Json{{"message", "The old path and the new path are required."}});
                  const QString key = QString::fromUtf8(request.header("idempotency-key"));
                  QMutexLocker lock(&book->mutex);
                  const QString keyed = store + QLatin1Char('|') + key;
                  if (!key.isEmpty() && book->redirectsByKey.contains(keyed))
                      return FakeResponse::json(201, book->redirectsByKey.value(keyed));
                  Json &all = redirectsOf(store);
                  for (const Json &redirect : all) {
                      if (json::member(redirect, "old_path") == Json(text("old_path")))
                          return FakeResponse::json(
                              422, Json{{"message", "The old path has already been taken."}});
                  }
                  const std::string type =
                      text("redirect_type") == "temporary" ? "temporary" : "permanent";
                  const Json &active = json::member(*body, "is_active");
                  Json redirect{{"id", static_cast<int>(all.size()) + 1},
                                {"old_path", text("old_path")},
                                {"new_path", text("new_path")},
                                {"redirect_type", type},
                                {"http_code", type == "temporary" ? 302 : 301},
                                {"hits", 0},
                                {"is_active", !active.is_boolean() || active.get<bool>()}};
                  all.push_back(redirect);
                  const Json answer{{"data", redirect}};
                  if (!key.isEmpty())
                      book->redirectsByKey.insert(keyed, answer);
                  return FakeResponse::json(201, answer);
              });

    retail.on("GET", QStringLiteral("/api/v1/settings/abandoned-cart/stats"),
              [](const RecordedRequest &request, const RouteParams &) {
                  const bool mart = demoAdminStoreOf(request) == QLatin1String(demo::kMartId);
                  return demoAdminOk(Json{{"abandoned_carts", mart ? 3 : 0},
                                          {"recovered_carts", mart ? 5 : 0},
                                          {"recovery_rate", mart ? 62.5 : 0.0},
                                          {"reminders_sent", mart ? 11 : 0}});
              });
    // Runs the reminders now; the staff member's own token is enough.
    retail.on("POST", QStringLiteral("/api/v1/settings/abandoned-cart/process"),
              [](const RecordedRequest &request, const RouteParams &) {
                  if (demoAdminStoreOf(request).isEmpty())
                      return FakeResponse::json(401, Json{{"message", "Unauthenticated."}});
                  return demoAdminOk(Json{{"processed", 3}, {"reminders_sent", 2}});
              });
    retail.on("GET", QStringLiteral("/api/v1/carts/abandoned"),
              [](const RecordedRequest &request, const RouteParams &) {
                  const Json carts = demoAbandonedCarts(demoAdminStoreOf(request));
                  return FakeResponse::json(
                      200,
                      Json{{"data", carts},
                           {"meta",
                            {{"current_page", 1},
                             {"last_page", 1},
                             {"per_page", request.queryValue(QStringLiteral("per_page")).toInt()},
                             {"total", carts.size()}}}});
              });

    retail.on("GET", QStringLiteral("/api/v1/settings/notifications/types"),
              [](const RecordedRequest &, const RouteParams &) {
                  return demoAdminOk(Json{{"types", demoNotificationTypes()}});
              });
    // Pages of "per_page" (25 unless asked), "page" from 1.
    retail.on("GET", QStringLiteral("/api/v1/settings/notifications/logs"),
              [](const RecordedRequest &request, const RouteParams &) {
                  const Json logs = demoNotificationLogs();
                  const int total = static_cast<int>(logs.size());
                  int perPage = request.queryValue(QStringLiteral("per_page")).toInt();
                  if (perPage <= 0)
                      perPage = 25;
                  const int lastPage = std::max(1, (total + perPage - 1) / perPage);
                  const int page =
                      std::clamp(request.queryValue(QStringLiteral("page")).toInt(), 1, lastPage);
                  Json rows = Json::array();
                  const int from = (page - 1) * perPage;
                  for (int i = from; i < std::min(total, from + perPage); ++i)
                      rows.push_back(logs[static_cast<std::size_t>(i)]);
                  const int shown = static_cast<int>(rows.size());
                  return FakeResponse::json(200, Json{{"data", std::move(rows)},
                                                      {"meta",
                                                       {{"current_page", page},
                                                        {"last_page", lastPage},
                                                        {"per_page", perPage},
                                                        {"from", from + 1},
                                                        {"to", from + shown},
                                                        {"total", total}}}});
              });

    registerDemoCommerceSettingsRoutes(retail, refusal);
    registerDemoStaffAdminRoutes(retail, refusal);
    registerDemoAiImageSettingsRoutes(retail, refusal);
    registerDemoInventorySettingsRoutes(retail, refusal);
}

} // namespace kelvra::test

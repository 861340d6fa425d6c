#include "features/admin_settings/state/notification_settings_rules.h"

#include "features/admin_settings/state/admin_settings_view_model.h"
#include "features/admin_settings/state/notification_template_blocks.h"
#include "foundation/html/html_markup.h"
#include "foundation/html/safe_html_document.h"
#include "foundation/html/safe_html_export.h"

#include <QtCore/QRegularExpression>

namespace kelvra {

namespace {

const QString kMail = QStringLiteral("mail");
const QString kSms = QStringLiteral("sms");

std::string key(const QString &text)
{
    return text.toStdString();
}

const Json &at(const Json &values, std::initializer_list<std::string_view> path)
{
    const Json *node = &values;
    for (std::string_view step : path)
        node = &json::member(*node, step);
    return *node;
}

QString localeOf(const Json &templ)
{
    const QString locale = notificationText(json::member(templ, "locale"));
    return locale.isEmpty() ? QStringLiteral("default") : locale;
}

bool sameIdentity(const Json &a, const Json &b)
{
    return notificationText(json::member(a, "notification_type")) ==
               notificationText(json::member(b, "notification_type")) &&
           notificationText(json::member(a, "channel")) ==
               notificationText(json::member(b, "channel")) &&
           localeOf(a) == localeOf(b);
}

Json templatesOf(const Json &values)
{
    Json out = Json::array();
    const Json &list = json::member(values, "templates");
    if (!list.is_array())
        return out;
    for (const Json &entry : list) {
        if (entry.is_object())
            out.push_back(entry);
    }
    return out;
}

Json withTemplates(const Json &values, Json templates)
{
    Json out = values.is_object() ? values : Json::object();
    out["templates"] = std::move(templates);
    return out;
}

QString lowerFormat(const Json &value)
{
    const QString text = notificationText(value).toLower();
    return text == QLatin1String("html") || text == QLatin1String("text") ? text : QString();
}

} // namespace

QString notificationText(const Json &value)
{
    if (value.is_null())
        return {};
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_object() || value.is_array())
        return {};
    return json::textOf(value);
}

QString titleizeKey(const QString &key)
{
    QStringList words;
    for (QString piece : key.split(QLatin1Char('_'), Qt::SkipEmptyParts)) {
        piece[0] = piece.at(0).toUpper();
        words << piece;
    }
    return words.join(QLatin1Char(' '));
}

QStringList splitCsv(const QString &text)
{
    static const QRegularExpression kSeparators(QStringLiteral("[,\\s]+"));
    QStringList out;
    for (const QString &piece : text.split(kSeparators, Qt::SkipEmptyParts)) {
        const QString trimmed = piece.trimmed();
        if (!trimmed.isEmpty())
            out << trimmed;
    }
    return out;
}

NotificationTypeView notificationTypeView(const Json &type)
{
    NotificationTypeView out;
    out.key = notificationText(json::member(type, "type"));
    out.label = notificationText(json::member(type, "label"));
    out.title = out.label.isEmpty() ? titleizeKey(out.key) : out.label;
    out.category = notificationText(json::member(type, "category"));
    if (out.category.isEmpty())
        out.category = QStringLiteral("other");
    out.forCustomers = notificationText(json::member(type, "audience")) == u"customer";
    return out;
}

NotificationTemplateView notificationTemplateView(const Json &templ, const Json &type)
{
    NotificationTemplateView out;
    out.id = notificationText(json::member(templ, "id"));
    out.subject = settingsFieldText(json::member(templ, "subject"));
    out.body = notificationText(json::member(templ, "body"));
    out.name = notificationText(json::member(templ, "name"));
    out.locale = notificationText(json::member(templ, "locale"));
    out.custom = !(json::member(templ, "enabled") == Json(false));
    out.placeholders = notificationStringList(json::member(templ, "variables"));
    if (out.placeholders.isEmpty())
        out.placeholders = notificationStringList(json::member(type, "template_variables"));
    return out;
}

NotificationDeliveryView notificationDeliveryView(const Json &values)
{
    const Json &channels = json::member(values, "channels");
    const Json &config = json::member(values, "sms_config");
    const Json &owl = json::member(json::member(config, "providers"), "msgowl");
    NotificationDeliveryView out;
    out.defaultEmail =
        settingsFieldText(json::member(json::member(channels, "mail"), "default_email"));
    out.phoneNumber =
        settingsFieldText(json::member(json::member(channels, "sms"), "phone_number"));
    out.failHard = json::member(config, "fail_hard") == Json(true);
    out.msgowlAccessKey = settingsFieldText(json::member(owl, "access_key"));
    out.msgowlSenderId = settingsFieldText(json::member(owl, "sender_id"));
    return out;
}

bool notificationSmsChannelEnabled(const Json &values)
{
    return json::member(json::member(json::member(values, "channels"), "sms"), "enabled") ==
           Json(true);
}

NotificationPreviewView notificationPreviewView(const Json &preview)
{
    NotificationPreviewView out{QStringLiteral("text"),
                                notificationText(json::member(preview, "subject")),
                                notificationText(json::member(preview, "body"))};
    for (const Json *value : {&json::member(preview, "format"),
                              &json::member(json::member(preview, "metadata"), "format")}) {
        const QString format = notificationText(*value).toLower();
        if (format == u"html" || format == u"text") {
            out.format = format;
            break;
        }
    }
    return out;
}

QStringList notificationStringList(const Json &value)
{
    QStringList out;
    if (!value.is_array())
        return out;
    for (const Json &entry : value) {
        const QString text = notificationText(entry).trimmed();
        if (!text.isEmpty())
            out << text;
    }
    return out;
}

Json setNestedMap(Json values, const QStringList &path, Json value)
{
    if (!values.is_object())
        values = Json::object();
    if (path.isEmpty())
        return values;
    Json *node = &values;
    for (qsizetype i = 0; i + 1 < path.size(); ++i) {
        Json &next = (*node)[key(path.at(i))];
        if (!next.is_object())
            next = Json::object();
        node = &next;
    }
    (*node)[key(path.last())] = std::move(value);
    return values;
}

const QSet<QString> &notificationDefaultOnTypes()
{
    static const QSet<QString> kTypes{
        QStringLiteral("pos_sale_receipt"),
        QStringLiteral("order_confirmed"),
        QStringLiteral("order_processing"),
        QStringLiteral("order_shipped"),
        QStringLiteral("order_in_transit"),
        QStringLiteral("order_delivered"),
        QStringLiteral("order_out_for_delivery"),
        QStringLiteral("order_note_added"),
        QStringLiteral("order_ready_for_pickup"),
        QStringLiteral("order_picked_up"),
        QStringLiteral("new_order"),
        QStringLiteral("refund_processed"),
        QStringLiteral("return_approved"),
        QStringLiteral("return_rejected"),
        QStringLiteral("return_requested"),
        QStringLiteral("low_stock"),
        QStringLiteral("out_of_stock"),
        QStringLiteral("expiring_batches"),
        QStringLiteral("abandoned_cart"),
        QStringLiteral("payment_proof_uploaded"),
        QStringLiteral("payment_proof_verified"),
        QStringLiteral("loyalty_points_earned"),
        QStringLiteral("loyalty_points_adjusted"),
        QStringLiteral("loyalty_reward_redeemed"),
        QStringLiteral("loyalty_tier_changed"),
        QStringLiteral("loyalty_referral_reward"),
        QStringLiteral("loyalty_points_expired"),
    };
    return kTypes;
}

Json notificationChannelState(const Json &values, const QString &type, const QString &channel)
{
    const Json &stored = at(values, {"notifications", key(type), key(channel)});
    if (stored.is_object() && !stored.empty())
        return stored;
    const Json &preferences = json::member(values, "preferences");
    if (preferences.is_array()) {
        for (const Json &row : preferences) {
            if (row.is_object() &&
                notificationText(json::member(row, "notification_type")) == type &&
                notificationText(json::member(row, "channel")) == channel)
                return row;
        }
    }
    return Json::object();
}

bool notificationChannelEnabled(const Json &values, const QString &type, const QString &channel)
{
    const Json state = notificationChannelState(values, type, channel);
    const Json &enabled = json::member(state, "enabled");
    if (enabled.is_boolean())
        return enabled.get<bool>();
    if (channel == kMail)
        return notificationDefaultOnTypes().contains(type);
    return channel == kSms && type == QLatin1String("pos_sale_receipt");
}

Json setNotificationChannelEnabled(const Json &values, const QString &type, const QString &channel,
                                   bool enabled)
{
    return setNestedMap(values,
                        {QStringLiteral("notifications"), type, channel, QStringLiteral("enabled")},
                        enabled);
}

bool notificationMailEnabled(const Json &values)
{
    const Json &enabled = at(values, {"channels", "mail", "enabled"});
    return !(enabled.is_boolean() && !enabled.get<bool>());
}

bool notificationSmsMasterEnabled(const Json &values)
{
    const auto on = [](const Json &value) { return value.is_boolean() && value.get<bool>(); };
    return on(at(values, {"channels", "sms", "enabled"})) ||
           on(at(values, {"sms_config", "enabled"}));
}

Json setNotificationSmsMasterEnabled(const Json &values, bool enabled)
{
    Json out = setNestedMap(values, {QStringLiteral("channels"), kSms, QStringLiteral("enabled")},
                            enabled);
    return setNestedMap(std::move(out), {QStringLiteral("sms_config"), QStringLiteral("enabled")},
                        enabled);
}

QList<NotificationSmsProvider> notificationSmsProviders(const Json &values)
{
    QList<NotificationSmsProvider> out{{QStringLiteral("msgowl"), QStringLiteral("Message Owl")},
                                       {QStringLiteral("log"), QStringLiteral("Log")},
                                       {QStringLiteral("twilio"), QStringLiteral("Twilio")},
                                       {QStringLiteral("vonage"), QStringLiteral("Vonage")}};
    const Json &providers = at(values, {"sms_config", "providers"});
    if (providers.is_object()) {
        for (const auto &[name, ignored] : providers.items()) {
            const QString provider = QString::fromStdString(name);
            auto found = std::find_if(out.begin(), out.end(),
                                      [&](const auto &option) { return option.key == provider; });
            if (found != out.end())
                found->label = titleizeKey(provider);
            else
                out.append({provider, titleizeKey(provider)});
        }
    }
    return out;
}

QString notificationSmsProvider(const Json &values)
{
    const QString stored = notificationText(at(values, {"sms_config", "provider"}));
    const QList<NotificationSmsProvider> options = notificationSmsProviders(values);
    for (const NotificationSmsProvider &option : options) {
        if (option.key == stored)
            return stored;
    }
    return options.first().key;
}

QStringList notificationRecipients(const Json &values, const QString &type)
{
    return notificationStringList(
        json::member(notificationChannelState(values, type, kMail), "recipients"));
}

RecipientsAdded addNotificationRecipients(const QStringList &current, const QString &typed)
{
    static const QRegularExpression kAddress(QStringLiteral("^[^\\s@,]+@[^\\s@,]+\\.[^\\s@,]+$"));
    RecipientsAdded out{current, std::nullopt, false};
    const QStringList pieces = splitCsv(typed);
    for (const QString &piece : pieces) {
        if (!kAddress.match(piece).hasMatch()) {
            out.error = QStringLiteral("Enter a valid email address");
            return out;
        }
    }
    for (const QString &piece : pieces) {
        if (!out.recipients.contains(piece, Qt::CaseInsensitive))
            out.recipients << piece;
    }
    out.changed = !pieces.isEmpty();
    return out;
}

QString notificationTemplateFormat(const Json &templ, const QString &channel)
{
    if (channel != kMail)
        return QStringLiteral("text");
    if (hasEmailMarkup(notificationText(json::member(templ, "body"))))
        return QStringLiteral("html");
    QString format = lowerFormat(json::member(templ, "format"));
    if (format.isEmpty())
        format = lowerFormat(at(templ, {"metadata", "format"}));
    return format.isEmpty() ? QStringLiteral("text") : format;
}

Json notificationTemplateFor(const Json &values, const Json &type, const QString &channel)
{
    const QString typeKey = notificationText(json::member(type, "type"));
    for (const Json &entry : templatesOf(values)) {
        if (notificationText(json::member(entry, "notification_type")) != typeKey ||
            notificationText(json::member(entry, "channel")) != channel)
            continue;
        Json shown = entry;
        const QString format = notificationTemplateFormat(entry, channel);
        shown["format"] = key(format);
        Json metadata = json::member(entry, "metadata");
        if (!metadata.is_object())
            metadata = Json::object();
        metadata["format"] = key(format);
        shown["metadata"] = std::move(metadata);
        return shown;
    }
    const QString label = notificationText(json::member(type, "label"));
    const QString name = label.isEmpty() ? titleizeKey(typeKey) : label;
    const bool mail = channel == kMail;
    const std::string format = mail ? "html" : "text";
    Json fresh = Json::object();
    fresh["notification_type"] = key(typeKey);
    fresh["notification_label"] = key(name);
    fresh["channel"] = key(channel);
    fresh["channel_label"] = mail ? "Email" : "SMS";
    fresh["format"] = format;
    fresh["locale"] = "default";
    fresh["name"] = key(name);
    fresh["subject"] = mail && !label.isEmpty() ? Json(key(label)) : Json(nullptr);
    fresh["body"] = "";
    fresh["enabled"] = true;
    Json variables = Json::array();
    for (const QString &variable : notificationStringList(json::member(type, "template_variables")))
        variables.push_back(key(variable));
    fresh["variables"] = std::move(variables);
    fresh["metadata"] = Json{{"format", format}};
    return fresh;
}

Json upsertNotificationTemplate(const Json &values, const Json &shown, const Json &edited)
{
    Json templates = templatesOf(values);
    std::optional<std::size_t> found;
    const QString id = notificationText(json::member(edited, "id"));
    if (!id.isEmpty()) {
        for (std::size_t i = 0; i < templates.size(); ++i) {
            if (notificationText(json::member(templates[i], "id")) == id) {
                found = i;
                break;
            }
        }
    }
    if (!found) {
        // The identity before the edit: a typed locale changes the edited copy's own.
        for (std::size_t i = 0; i < templates.size(); ++i) {
            if (sameIdentity(templates[i], shown)) {
                found = i;
                break;
            }
        }
    }
    if (found)
        templates[*found] = edited;
    else
        templates.push_back(edited);
    return withTemplates(values, std::move(templates));
}

QString convertNotificationBody(const QString &body, const QString &target)
{
    if (target == QLatin1String("html")) {
        if (hasEmailMarkup(body))
            return body;
        QStringList paragraphs;
        for (const QString &line : body.split(QLatin1Char('\n')))
            paragraphs << QStringLiteral("<p>") + escapeHtmlText(line) + QStringLiteral("</p>");
        return paragraphs.join(QLatin1Char('\n'));
    }
    // The rich-text document's text; block objects give nothing.
    SafeHtmlDocument document;
    NotificationBlockMap blocks;
    fillNotificationDocument(document, body, blocks);
    QString text = document.toPlainText();
    text.remove(QChar::ObjectReplacementCharacter);
    return text;
}

Json notificationTemplateInFormat(const Json &templ, const QString &format, const QString &channel)
{
    const QString target = channel == kMail && format == QLatin1String("html")
                               ? QStringLiteral("html")
                               : QStringLiteral("text");
    Json out = templ.is_object() ? templ : Json::object();
    out["format"] = key(target);
    Json metadata = json::member(templ, "metadata");
    if (!metadata.is_object())
        metadata = Json::object();
    metadata["format"] = key(target);
    out["metadata"] = std::move(metadata);
    out["body"] =
        key(convertNotificationBody(notificationText(json::member(templ, "body")), target));
    return out;
}

std::optional<Json> notificationPreviewRequest(const Json &templ)
{
    const QString body = notificationText(json::member(templ, "body")).trimmed();
    if (body.isEmpty())
        return std::nullopt;
    QString channel = notificationText(json::member(templ, "channel"));
    if (channel.isEmpty())
        channel = kMail;
    QString stored = notificationText(json::member(templ, "format"));
    if (stored.isEmpty())
        stored = notificationText(at(templ, {"metadata", "format"}));
    const bool html = channel == kMail && stored.toLower() == QLatin1String("html");
    const QString subject = notificationText(json::member(templ, "subject")).trimmed();
    Json request = Json::object();
    request["channel"] = key(channel);
    request["format"] = html ? "html" : "text";
    request["subject"] = subject.isEmpty() ? Json(nullptr) : Json(key(subject));
    request["body"] = key(body);
    return request;
}

Json notificationTemplatesAfterReset(const Json &values, const Json &deleted, const Json &settings)
{
    const QString id = notificationText(json::member(deleted, "id"));
    Json templates = Json::array();
    for (const Json &entry : templatesOf(values)) {
        if (notificationText(json::member(entry, "id")) != id)
            templates.push_back(entry);
    }
    const Json &answer =
        json::member(settings, "data").is_object() ? json::member(settings, "data") : settings;
    for (const Json &entry : templatesOf(answer)) {
        if (sameIdentity(entry, deleted)) {
            templates.push_back(entry);
            break;
        }
    }
    return withTemplates(values, std::move(templates));
}

QList<Json> notificationTypesFor(const Json &typesDocument, bool customers)
{
    QList<Json> out;
    const Json &document = json::member(typesDocument, "data").is_object()
                               ? json::member(typesDocument, "data")
                               : typesDocument;
    const Json &types = json::member(document, "types");
    if (!types.is_array())
        return out;
    for (const Json &type : types) {
        if (!type.is_object())
            continue;
        const bool customer =
            notificationText(json::member(type, "audience")) == QLatin1String("customer");
        if (customer == customers)
            out.append(type);
    }
    return out;
}

QList<Json> notificationTestTypes(const Json &typesDocument)
{
    QList<Json> out;
    for (const Json &type : notificationTypesFor(typesDocument, false)) {
        if (notificationText(json::member(type, "audience")) == QLatin1String("store"))
            out.append(type);
    }
    return out;
}

} // namespace kelvra

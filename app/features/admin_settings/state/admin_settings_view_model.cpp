#include "features/admin_settings/state/admin_settings_view_model.h"

#include "data/api/interceptors/request_log.h"
#include "features/admin_settings/state/settings_form_model.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QLocale>
#include <QtCore/QSet>

#include <map>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const QString kSettingsMask = u"••••••••"_s;

QString settingsTextOr(const Json &map, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        if (std::optional<QString> text = settingsOptionalText(map, key))
            return *text;
    }
    return QString();
}

// The objects of a list member; nothing for anything else.
QList<Json> settingsObjects(const Json &map, const char *key)
{
    QList<Json> out;
    if (!map.is_object())
        return out;
    const auto found = map.find(key);
    if (found == map.end() || !found->is_array())
        return out;
    for (const Json &entry : *found) {
        if (entry.is_object())
            out.append(entry);
    }
    return out;
}

QStringList viewModelSettingsTexts(const Json &list)
{
    QStringList out;
    if (!list.is_array())
        return out;
    for (const Json &entry : list) {
        if (entry.is_string())
            out << QString::fromStdString(entry.get<std::string>());
        else if (!entry.is_null() && !entry.is_structured())
            out << QString::fromStdString(entry.dump());
    }
    return out;
}

std::optional<int> settingsWholeNumber(const Json &map, const char *key)
{
    if (!map.is_object())
        return std::nullopt;
    const auto found = map.find(key);
    if (found == map.end() || !found->is_number())
        return std::nullopt;
    return static_cast<int>(found->get<double>());
}

} // namespace

bool isSensitiveSettingKey(const QString &key)
{
    static const QSet<QString> words{u"password"_s,  u"secret"_s,     u"token"_s,
                                     u"pin"_s,       u"credential"_s, u"credentials"_s,
                                     u"signature"_s, u"apikey"_s};
    const QStringList parts = RequestLog::keyWords(key);
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (words.contains(parts.at(i)))
            return true;
        if (i + 1 < parts.size() && parts.at(i + 1) == u"key"_s &&
            (parts.at(i) == u"api"_s || parts.at(i) == u"access"_s))
            return true;
    }
    return false;
}

Json maskedSettingValues(const Json &value)
{
    if (value.is_object()) {
        Json out = Json::object();
        for (const auto &[key, entry] : value.items()) {
            const bool hidden =
                isSensitiveSettingKey(QString::fromStdString(key)) && !entry.is_null() &&
                !(entry.is_string() && entry.get_ref<const std::string &>().empty());
            out[key] = hidden ? Json(kSettingsMask.toStdString()) : maskedSettingValues(entry);
        }
        return out;
    }
    if (value.is_array()) {
        Json out = Json::array();
        for (const Json &entry : value)
            out.push_back(maskedSettingValues(entry));
        return out;
    }
    return value;
}

QString settingsPanelText(const Json &value)
{
    return QString::fromStdString(maskedSettingValues(value).dump(2));
}

QString settingsFieldText(const Json &value)
{
    if (value.is_null())
        return QString();
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    return QString::fromStdString(value.dump());
}

QString settingsKeyLabel(const QString &key)
{
    static const QHash<QString, QString> fixed{
        {u"legal_name"_s, u"Legal / Trading Name"_s},
        {u"country_code"_s, u"Country of Establishment"_s},
        {u"address_line1"_s, u"Address Line 1"_s},
        {u"address_line2"_s, u"Address Line 2"_s},
        {u"city"_s, u"City"_s},
        {u"postal_code"_s, u"Postal Code"_s},
        {u"support_email"_s, u"Customer Support Email"_s},
        {u"support_phone"_s, u"Customer Support Phone"_s},
        {u"business_hours"_s, u"Customer Service Hours"_s},
        {u"is_active"_s, u"Store Status"_s},
        {u"usage"_s, u"Usage"_s},
        {u"options"_s, u"Available Options"_s},
        {u"used"_s, u"Used"_s},
        {u"limit"_s, u"Limit"_s},
        {u"remaining"_s, u"Remaining"_s},
        {u"batch_picking_strategy"_s, u"Batch Picking Strategy"_s},
        {u"costing_method"_s, u"Costing Method"_s},
        {u"show_order_note"_s, u"Enable order note on the cart page"_s},
        {u"order_note_label"_s, u"Order note field label"_s},
    };
    if (const auto found = fixed.constFind(key); found != fixed.constEnd())
        return *found;
    QString spaced = key;
    spaced.replace(u'_', u' ').replace(u'.', u' ');
    QStringList pieces = spaced.split(u' ', Qt::SkipEmptyParts);
    for (QString &piece : pieces)
        piece[0] = piece.at(0).toUpper();
    return pieces.join(u' ');
}

NotificationTypesView notificationTypesView(const Json &sectionData)
{
    NotificationTypesView view;
    std::map<QString, QList<NotificationTypeRow>> byCategory;
    for (const Json &entry : settingsObjects(sectionData, "types")) {
        ++view.total;
        QString category = settingsTextOr(entry, {"category"}).trimmed();
        if (category.isEmpty())
            category = u"other"_s;
        NotificationTypeRow row;
        const QString type = settingsTextOr(entry, {"type"});
        row.title = settingsTextOr(entry, {"label"});
        if (row.title.isEmpty())
            row.title = type.isEmpty() ? u"(unnamed)"_s : type;
        row.type = type;
        const QString audience = settingsTextOr(entry, {"audience"});
        row.audience = audience.isEmpty() ? QString() : settingsKeyLabel(audience);
        const auto channels = entry.find("channels");
        const Json &channelList = channels == entry.end() || channels->is_null()
                                      ? entry.value("supported_channels", Json())
                                      : *channels;
        for (const QString &channel : viewModelSettingsTexts(channelList))
            row.channels << settingsKeyLabel(channel);
        row.templateVariables = viewModelSettingsTexts(entry.value("template_variables", Json()));
        byCategory[category].append(std::move(row));
    }
    for (auto &[category, rows] : byCategory)
        view.groups.append(NotificationTypeGroup{settingsKeyLabel(category), std::move(rows)});
    return view;
}

QString paginationRangeLabel(int currentPage, std::optional<int> from, int rowsShown,
                             std::optional<int> perPage, std::optional<int> to,
                             std::optional<int> total)
{
    const int first = from ? *from : perPage ? (currentPage - 1) * *perPage + 1 : 1;
    const int last = to ? *to : first + rowsShown - 1;
    QString text = u"Showing "_s + QString::number(first) + u"–"_s + QString::number(last);
    if (total)
        text += u" of "_s + QString::number(*total);
    return text;
}

QString formatNotificationLogTime(const std::optional<QString> &time)
{
    if (!time || time->isEmpty())
        return u"—"_s;
    QString iso = time->trimmed();
    if (iso.size() > 10 && iso.at(10) == u' ')
        iso[10] = u'T';
    const QDateTime parsed = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!parsed.isValid())
        return *time;
    return QLocale::c().toString(parsed.toLocalTime(), u"MMM d, HH:mm"_s);
}

QString notificationStatusLabel(const std::optional<QString> &status)
{
    if (!status || status->isEmpty())
        return u"—"_s;
    return settingsKeyLabel(status->toLower());
}

NotificationStatusTone notificationStatusTone(const std::optional<QString> &status)
{
    const QString lowered = status ? status->toLower() : QString();
    if (lowered == u"sent"_s || lowered == u"delivered"_s)
        return NotificationStatusTone::success;
    if (lowered == u"failed"_s || lowered == u"error"_s || lowered == u"bounced"_s)
        return NotificationStatusTone::failure;
    if (lowered == u"pending"_s || lowered == u"queued"_s || lowered == u"scheduled"_s)
        return NotificationStatusTone::waiting;
    return NotificationStatusTone::neutral;
}

NotificationLogsView notificationLogsView(const Json &sectionData)
{
    NotificationLogsView view;
    const Json meta = sectionData.is_object() ? sectionData.value("meta", Json()) : Json();
    view.total = settingsWholeNumber(meta, "total");
    for (const Json &entry : settingsObjects(sectionData, "data")) {
        NotificationLogRow row;
        const std::optional<QString> created = settingsOptionalText(entry, "created_at");
        row.when =
            formatNotificationLogTime(created ? created : settingsOptionalText(entry, "sent_at"));
        row.type = settingsTextOr(entry, {"notification_label", "notification_type"});
        row.channel = settingsTextOr(entry, {"channel_label", "channel"});
        const std::optional<QString> status = settingsOptionalText(entry, "status");
        row.status = notificationStatusLabel(status);
        row.tone = notificationStatusTone(status);
        row.recipient = settingsTextOr(entry, {"recipient"});
        if (row.recipient.isEmpty())
            row.recipient = u"—"_s;
        row.detail = u"—"_s;
        for (const char *key : {"error_message", "subject"}) {
            const std::optional<QString> text = settingsOptionalText(entry, key);
            if (text && !text->trimmed().isEmpty()) {
                row.detail = *text;
                break;
            }
        }
        view.rows.append(std::move(row));
    }
    if (meta.is_object() && !view.rows.isEmpty()) {
        NotificationLogsView::Pager pager;
        pager.currentPage = settingsWholeNumber(meta, "current_page").value_or(1);
        pager.lastPage = settingsWholeNumber(meta, "last_page").value_or(1);
        pager.range = paginationRangeLabel(
            pager.currentPage, settingsWholeNumber(meta, "from"),
            static_cast<int>(view.rows.size()), settingsWholeNumber(meta, "per_page"),
            settingsWholeNumber(meta, "to"), settingsWholeNumber(meta, "total"));
        pager.page = u"Page "_s + QString::number(pager.currentPage) + u" of "_s +
                     QString::number(pager.lastPage);
        view.pager = pager;
    }
    return view;
}

} // namespace kelvra

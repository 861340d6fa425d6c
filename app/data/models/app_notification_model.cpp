#include "data/models/app_notification_model.h"

namespace kelvra {
namespace {

std::optional<QDateTime> timeOf(const Json &value)
{
    if (!value.is_string())
        return std::nullopt;
    const QString text = json::toQString(value);
    if (text.isEmpty())
        return std::nullopt;
    QDateTime parsed = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        parsed = QDateTime::fromString(text, Qt::ISODate);
    if (!parsed.isValid())
        return std::nullopt;
    return parsed;
}

Json timeJson(const std::optional<QDateTime> &time)
{
    return time ? Json(time->toString(Qt::ISODateWithMs).toStdString()) : Json(nullptr);
}

} // namespace

AppNotification::AppNotification(QString id, QString type, Json data,
                                 std::optional<QDateTime> readAt,
                                 std::optional<QDateTime> createdAt)
    : m_id(std::move(id))
    , m_type(std::move(type))
    , m_data(data.is_object() ? std::move(data) : Json::object())
    , m_readAt(std::move(readAt))
    , m_createdAt(std::move(createdAt))
{}

AppNotification AppNotification::fromJson(const Json &json)
{
    const Json &id = json::member(json, "id");
    const Json &type = json::member(json, "type");
    return AppNotification(id.is_null() ? QString() : json::textOf(id),
                           type.is_null() ? QStringLiteral("unknown") : json::textOf(type),
                           json::member(json, "data"), timeOf(json::member(json, "read_at")),
                           timeOf(json::member(json, "created_at")));
}

Json AppNotification::toJson() const
{
    Json json = Json::object();
    json["id"] = m_id.toStdString();
    json["type"] = m_type.toStdString();
    json["data"] = m_data;
    json["read_at"] = timeJson(m_readAt);
    json["created_at"] = timeJson(m_createdAt);
    return json;
}

bool AppNotification::operator==(const AppNotification &other) const
{
    return m_id == other.m_id && m_type == other.m_type && m_data == other.m_data &&
           m_readAt == other.m_readAt && m_createdAt == other.m_createdAt;
}

} // namespace kelvra

#pragma once
// One element of the store's in-app notification feed. Read leniently: an odd value never
// fails the feed, it just reads as its default.

#include "foundation/utils/json.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

class AppNotification {
public:
    AppNotification(QString id, QString type, Json data = Json::object(),
                    std::optional<QDateTime> readAt = std::nullopt,
                    std::optional<QDateTime> createdAt = std::nullopt);

    static AppNotification fromJson(const Json &json);
    Json toJson() const;

    const QString &id() const { return m_id; }
    const QString &type() const { return m_type; }
    // Always an object.
    const Json &data() const { return m_data; }
    const std::optional<QDateTime> &readAt() const { return m_readAt; }
    const std::optional<QDateTime> &createdAt() const { return m_createdAt; }

    bool isUnread() const { return !m_readAt.has_value(); }

    bool operator==(const AppNotification &other) const;

private:
    QString m_id;
    QString m_type;
    Json m_data;
    std::optional<QDateTime> m_readAt;
    std::optional<QDateTime> m_createdAt;
};

} // namespace kelvra

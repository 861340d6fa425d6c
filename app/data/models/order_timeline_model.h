#pragma once
// An order's timeline event and a fulfilment (one shipment or hand-over), read from the
// retail backend. Plain values built only from JSON; a text field holding another kind of
// value fails the whole read.

#include "data/models/location_model.h"
#include "foundation/utils/json.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

class OrderEventModel {
public:
    static OrderEventModel fromJson(const Json &json);

    const QString &id() const { return m_id; }
    const QString &type() const { return m_type; }
    const std::optional<QString> &title() const { return m_title; }
    const std::optional<QString> &description() const { return m_description; }
    // The tracking fields come from the top level, else from the metadata.
    const std::optional<QString> &trackingNumber() const { return m_trackingNumber; }
    const std::optional<QString> &carrier() const { return m_carrier; }
    const std::optional<QString> &trackingUrl() const { return m_trackingUrl; }
    const std::optional<QString> &location() const { return m_location; }
    // Only an explicit false hides an event from the customer.
    bool isCustomerVisible() const { return m_isCustomerVisible; }
    const std::optional<QDateTime> &occurredAt() const { return m_occurredAt; }
    const std::optional<QString> &actorName() const { return m_actorName; }
    const std::optional<QString> &icon() const { return m_icon; }
    const std::optional<QString> &color() const { return m_color; }
    // Always an object (empty when the server sent none).
    const Json &metadata() const { return m_metadata; }

private:
    QString m_id;
    QString m_type;
    std::optional<QString> m_title;
    std::optional<QString> m_description;
    std::optional<QString> m_trackingNumber;
    std::optional<QString> m_carrier;
    std::optional<QString> m_trackingUrl;
    std::optional<QString> m_location;
    bool m_isCustomerVisible = true;
    std::optional<QDateTime> m_occurredAt;
    std::optional<QString> m_actorName;
    std::optional<QString> m_icon;
    std::optional<QString> m_color;
    Json m_metadata = Json::object();
};

class FulfillmentModel {
public:
    static FulfillmentModel fromJson(const Json &json);

    const QString &id() const { return m_id; }
    const QString &status() const { return m_status; } // "open" when the server sent none
    const std::optional<QString> &trackingCompany() const { return m_trackingCompany; }
    const std::optional<QString> &trackingNumber() const { return m_trackingNumber; }
    const std::optional<QString> &trackingUrl() const { return m_trackingUrl; }
    const std::optional<LocationModel> &location() const { return m_location; }
    bool notifyCustomer() const { return m_notifyCustomer; }
    const std::optional<QDateTime> &createdAt() const { return m_createdAt; }

    bool isSuccess() const;
    bool isCancelled() const;

private:
    QString m_id;
    QString m_status = QStringLiteral("open");
    std::optional<QString> m_trackingCompany;
    std::optional<QString> m_trackingNumber;
    std::optional<QString> m_trackingUrl;
    std::optional<LocationModel> m_location;
    bool m_notifyCustomer = false;
    std::optional<QDateTime> m_createdAt;
};

} // namespace kelvra

#include "services/sync/offline_order_sync_payload.h"

namespace kelvra {

Json buildOfflineOrderSyncPayload(const QString &offlineId, const Json &payload)
{
    const auto has = [&payload](const char *key) {
        return payload.is_object() && payload.contains(key);
    };
    const auto given = [&](const char *key) { return has(key) && !payload.at(key).is_null(); };

    const Json &session = json::member(payload, "pos_session_id");
    if (session.is_string() &&
        QString::fromStdString(session.get<std::string>()).startsWith(QLatin1String("offline_")))
        throw OfflineSyncStateError(kOfflineSessionMustSyncMessage);

    const Json &transactions = json::member(payload, "transactions");
    if (!transactions.is_array() || transactions.empty())
        throw FormatException(QStringLiteral("Offline sale has no payment transactions."));
    Json legs = Json::array();
    for (const Json &leg : transactions) {
        if (!leg.is_object())
            throw FormatException(QStringLiteral("Offline sale has a malformed transaction."));
        legs.push_back(leg);
    }

    Json entry = Json::object();
    entry["offline_id"] = offlineId.toStdString();
    entry["line_items"] = json::member(payload, "line_items");
    entry["total_price"] = json::member(payload, "total");
    entry["payment_method"] = json::member(legs.front(), "gateway");
    const Json &version = json::member(payload, "payment_legs_version");
    if (version.is_number() && version.get<double>() == 1)
        entry["transactions"] = legs;
    if (has("pos_session_id"))
        entry["pos_session_id"] =
            session.is_null() ? Json(nullptr) : Json(json::textOf(session).toStdString());
    entry["tip_amount"] = given("tip_amount") ? payload.at("tip_amount") : Json(0);
    entry["created_at"] = json::member(payload, "created_at");
    for (const char *key : {"location_id", "customer_id", "note", "gift_card_code",
                            "gift_card_amount", "discount_codes"}) {
        if (given(key))
            entry[key] = payload.at(key);
    }
    return entry;
}

} // namespace kelvra

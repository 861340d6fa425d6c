#pragma once
// One sale of the device's offline journal as its views show it, read from the stored
// document: a member that is missing or null reads empty.

#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

struct RestaurantOfflineJournalEntry {
    QString orderNumber;
    QString status;
    QString orderId;
    // The document's "message" when it is a non-empty text.
    std::optional<QString> message;
    // "stock_discrepancies" is a non-empty list.
    bool hasStockDiscrepancies = false;

    static RestaurantOfflineJournalEntry fromDocument(const Json &document);
    bool operator==(const RestaurantOfflineJournalEntry &) const = default;
};

QList<RestaurantOfflineJournalEntry> readRestaurantOfflineJournal(const QList<Json> &documents);

} // namespace kelvra

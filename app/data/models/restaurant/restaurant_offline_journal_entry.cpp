#include "data/models/restaurant/restaurant_offline_journal_entry.h"

namespace kelvra {

namespace {

QString journalText(const Json &document, std::string_view key)
{
    const Json &value = json::member(document, key);
    return value.is_null() ? QString() : json::textOf(value);
}

} // namespace

RestaurantOfflineJournalEntry RestaurantOfflineJournalEntry::fromDocument(const Json &document)
{
    RestaurantOfflineJournalEntry entry;
    entry.orderNumber = journalText(document, "order_number");
    entry.status = journalText(document, "status");
    entry.orderId = journalText(document, "order_id");
    const Json &message = json::member(document, "message");
    if (message.is_string() && !message.get_ref<const std::string &>().empty())
        entry.message = json::textOf(message);
    const Json &discrepancies = json::member(document, "stock_discrepancies");
    entry.hasStockDiscrepancies = discrepancies.is_array() && !discrepancies.empty();
    return entry;
}

QList<RestaurantOfflineJournalEntry> readRestaurantOfflineJournal(const QList<Json> &documents)
{
    QList<RestaurantOfflineJournalEntry> entries;
    entries.reserve(documents.size());
    for (const Json &document : documents)
        entries.append(RestaurantOfflineJournalEntry::fromDocument(document));
    return entries;
}

} // namespace kelvra

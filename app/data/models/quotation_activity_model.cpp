#include "data/models/quotation_activity_model.h"

namespace kelvra {
namespace {

QString quotationActivityText(const Json &entry, const char *key, const char *fallbackKey)
{
    const Json &value = json::member(entry, key);
    const Json &chosen = value.is_null() ? json::member(entry, fallbackKey) : value;
    if (chosen.is_null())
        return {};
    return chosen.is_string() ? json::toQString(chosen) : QString::fromUtf8(json::dump(chosen));
}

} // namespace

QuotationActivityEntry QuotationActivityEntry::fromJson(const Json &entry)
{
    return {quotationActivityText(entry, "event", "action"),
            quotationActivityText(entry, "created_at", "at")};
}

QList<QuotationActivityEntry> QuotationActivityEntry::listFromJson(const QList<Json> &entries)
{
    QList<QuotationActivityEntry> out;
    out.reserve(entries.size());
    for (const Json &entry : entries)
        out << fromJson(entry);
    return out;
}

} // namespace kelvra

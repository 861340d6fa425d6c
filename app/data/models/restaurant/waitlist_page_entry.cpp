#include "data/models/restaurant/waitlist_page_entry.h"

#include "data/models/record_fields.h"
#include "data/models/restaurant/reservation_model.h"

namespace kelvra {
namespace {

std::optional<QString> waitlistPageText(const Json &value)
{
    if (value.is_null())
        return std::nullopt;
    return json::textOf(value);
}

std::optional<std::int64_t> waitlistEstimateMinutes(const Json &value, const char *key)
{
    if (value.is_null())
        return std::nullopt;
    return reservation_field::RequiredInt::read(value, QStringLiteral("waitlist estimate.") +
                                                           QLatin1String(key));
}

} // namespace

WaitlistPageEntry WaitlistPageEntry::fromJson(const Json &entry)
{
    WaitlistPageEntry out;
    out.id = waitlistPageText(json::member(entry, "id")).value_or(QString());
    out.guestName =
        waitlistPageText(json::member(entry, "guest_name")).value_or(QString::fromUtf8("\u2014"));
    out.partySize = waitlistPageText(json::member(entry, "party_size")).value_or(QString());
    out.phone = waitlistPageText(json::member(entry, "phone"));
    out.quotedWaitMinutes = waitlistPageText(json::member(entry, "quoted_wait_minutes"));
    const Json &notified = json::member(entry, "notified");
    out.notified = !json::member(entry, "notified_at").is_null() ||
                   (notified.is_boolean() && notified.get<bool>());
    return out;
}

QList<WaitlistPageEntry> WaitlistPageEntry::listFromAnswer(const Json &answer)
{
    const Json *list = &json::member(answer, "data");
    if (list->is_null())
        list = &json::member(answer, "entries");
    QList<WaitlistPageEntry> out;
    if (!list->is_array())
        return out;
    for (const Json &element : *list) {
        if (element.is_object())
            out << fromJson(element);
    }
    return out;
}

std::optional<std::int64_t> WaitlistPageEntry::estimateFromAnswer(const Json &answer)
{
    const Json &data = json::member(answer, "data");
    const Json &estimate = data.is_null() ? answer : data;
    if (!estimate.is_object())
        return std::nullopt;
    const Json &minutes = json::member(estimate, "estimated_wait_minutes");
    if (!minutes.is_null())
        return waitlistEstimateMinutes(minutes, "estimated_wait_minutes");
    return waitlistEstimateMinutes(json::member(estimate, "minutes"), "minutes");
}

} // namespace kelvra

#pragma once
// A party as the waitlist page shows it, read leniently from the raw queue: an entry the typed
// reader would refuse (no phone, an odd status) still shows, and a member that is missing or
// null is absent. Present values are shown in their text form (a number as its digits).

#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <cstdint>
#include <optional>

namespace kelvra {

struct WaitlistPageEntry {
    QString id;        // "" when absent: the page sends nothing for such a row
    QString guestName; // "—" when absent
    QString partySize; // "" when absent
    std::optional<QString> phone;
    std::optional<QString> quotedWaitMinutes;
    // "notified_at" present, or "notified" is true.
    bool notified = false;

    static WaitlistPageEntry fromJson(const Json &entry);
    // The queue of a list answer: its "data", else its "entries", when that is a list; the
    // elements that are objects, in order. Anything else gives an empty queue.
    static QList<WaitlistPageEntry> listFromAnswer(const Json &answer);
    // The whole minutes of an estimate answer ("data", else the answer itself): its
    // "estimated_wait_minutes", else its "minutes"; none when neither is a number. A member
    // that is there but no number throws RecordFormatException.
    static std::optional<std::int64_t> estimateFromAnswer(const Json &answer);

    bool operator==(const WaitlistPageEntry &) const = default;
};

} // namespace kelvra

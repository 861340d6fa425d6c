#pragma once
// The hotel's answers to the room charge page: the guest a lookup found and the charge it
// recorded. The hotel answers loosely (the record under "data", under "guest" or at the top,
// numbers where texts are meant), so these read every value in its text form and never fail.

#include "foundation/utils/json.h"

#include <QtCore/QString>

#include <optional>

namespace kelvra {

struct HotelGuestRecord {
    // Each only when there and not empty as text.
    std::optional<QString> id;
    // "name", else "guest_name".
    std::optional<QString> name;
    std::optional<QString> roomNumber;
    std::optional<QString> checkOut;
    // The hotel answered without any field: nothing to show, yet a lookup was made.
    bool blank = true;

    // The lookup's answer: its "data", else its "guest", else the answer itself; anything
    // but an object reads as a blank guest.
    static HotelGuestRecord fromAnswer(const Json &answer);
    bool operator==(const HotelGuestRecord &) const = default;
};

struct HotelChargeReceipt {
    // "confirmation", else "charge_id", else "Posted".
    QString confirmation;

    // The charge's answer: its "data" when that is an object, the answer itself when there is
    // no "data".
    static HotelChargeReceipt fromAnswer(const Json &answer);
    bool operator==(const HotelChargeReceipt &) const = default;
};

} // namespace kelvra

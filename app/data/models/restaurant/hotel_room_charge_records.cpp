#include "data/models/restaurant/hotel_room_charge_records.h"

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

// The text of a present, non-null, non-empty value under `key`.
std::optional<QString> hotelText(const Json &map, const char *key)
{
    const Json &value = json::member(map, key);
    if (value.is_null())
        return std::nullopt;
    QString text = json::textOf(value);
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

} // namespace

HotelGuestRecord HotelGuestRecord::fromAnswer(const Json &answer)
{
    const Json &data = json::member(answer, "data");
    const Json &guest = json::member(answer, "guest");
    const Json &picked = !data.is_null() ? data : !guest.is_null() ? guest : answer;
    HotelGuestRecord out;
    if (!picked.is_object())
        return out;
    out.blank = picked.empty();
    out.id = hotelText(picked, "id");
    out.name = hotelText(picked, "name");
    if (!out.name)
        out.name = hotelText(picked, "guest_name");
    out.roomNumber = hotelText(picked, "room_number");
    out.checkOut = hotelText(picked, "check_out");
    return out;
}

HotelChargeReceipt HotelChargeReceipt::fromAnswer(const Json &answer)
{
    const Json &data = json::member(answer, "data");
    const Json result = data.is_object() ? data : data.is_null() ? answer : Json::object();
    return HotelChargeReceipt{hotelText(result, "confirmation")
                                  .value_or(hotelText(result, "charge_id").value_or(u"Posted"_s))};
}

} // namespace kelvra

// Demo routes of the bistro's hotel: three checked-in guests found by room number and last
// name, and room charges of orders posted to them, kept for this backend's life. A charge names
// its room and, when given, the guest in it; a repeated "request_id" answers its first result
// and records nothing new.

#include "foundation/utils/json.h"
#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QHash>
#include <QtCore/QString>

#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra::test {

namespace {

struct DemoHotelGuest {
    const char *id;
    const char *name;
    const char *lastName;
    const char *room;
    const char *checkOut;
};

const DemoHotelGuest kDemoHotelGuests[] = {
    {"hg-1001", "Mariyam Hassan", "Hassan", "204", "2026-12-20"},
    {"hg-1002", "Ibrahim Shareef", "Shareef", "310", "2026-12-19"},
    {"hg-1003", "Lena Brandt", "Brandt", "512", "2026-12-23"},
};

struct DemoHotelCharges {
    // request_id → the answer's body.
    QHash<QString, Json> answers;
    Json charges = Json::array();
};

Json demoHotelGuestJson(const DemoHotelGuest &guest)
{
    return Json{{"id", guest.id},
                {"name", guest.name},
                {"room_number", guest.room},
                {"check_out", demoDated(guest.checkOut)}};
}

const DemoHotelGuest *demoHotelGuestInRoom(const QString &room)
{
    for (const DemoHotelGuest &guest : kDemoHotelGuests)
        if (room == QLatin1String(guest.room))
            return &guest;
    return nullptr;
}

QString demoHotelText(const Json &body, const char *key)
{
    const Json &value = body.contains(key) ? json::member(body, key) : Json();
    return value.is_string() ? QString::fromStdString(value.get<std::string>()).trimmed()
                             : QString();
}

FakeResponse demoHotelRefusal(int status, const char *message)
{
    return FakeResponse::json(status, Json{{"message", message}});
}

bool demoHotelAtBistro(const RouteParams &params)
{
    return params.value(u"rid"_s) == QLatin1String(demo::kBistroId);
}

} // namespace

void registerDemoRestaurantHotelRoutes(FakeBackend &restaurant)
{
    restaurant.on("POST", u"/api/v1/restaurants/:rid/hotel/guest-lookup"_s,
                  demoBistroWriteRoute([](const Json &body, const RouteParams &params) {
                      if (!demoHotelAtBistro(params))
                          return demoHotelRefusal(403, "This restaurant has no hotel link.");
                      const QString room = demoHotelText(body, "room_number");
                      const QString lastName = demoHotelText(body, "last_name");
                      if (room.isEmpty() && lastName.isEmpty())
                          return demoHotelRefusal(422, "Enter a room number or a last name.");
                      for (const DemoHotelGuest &guest : kDemoHotelGuests) {
                          if (!room.isEmpty() && room != QLatin1String(guest.room))
                              continue;
                          if (!lastName.isEmpty() && lastName.compare(QLatin1String(guest.lastName),
                                                                      Qt::CaseInsensitive) != 0)
                              continue;
                          return FakeResponse::json(200, Json{{"data", demoHotelGuestJson(guest)}});
                      }
                      return demoHotelRefusal(404, "No checked-in guest matches.");
                  }));

    auto charges = std::make_shared<DemoHotelCharges>();
    restaurant.on(
        "POST", u"/api/v1/restaurants/:rid/hotel/charges"_s,
        demoBistroWriteRoute([charges](const Json &body, const RouteParams &params) {
            if (!demoHotelAtBistro(params))
                return demoHotelRefusal(403, "This restaurant has no hotel link.");
            const QString requestId = demoHotelText(body, "request_id");
            if (!requestId.isEmpty() && charges->answers.contains(requestId))
                return FakeResponse::json(201, charges->answers.value(requestId));
            const QString orderId = demoHotelText(body, "order_id");
            const QString room = demoHotelText(body, "room_number");
            if (orderId.isEmpty())
                return demoHotelRefusal(422, "Enter the order to charge.");
            const DemoHotelGuest *guest = demoHotelGuestInRoom(room);
            if (!guest)
                return demoHotelRefusal(422, "No checked-in guest is in this room.");
            const QString guestId = demoHotelText(body, "guest_id");
            if (!guestId.isEmpty() && guestId != QLatin1String(guest->id))
                return demoHotelRefusal(422, "This guest is not in that room.");
            const int number = int(charges->charges.size()) + 1;
            const Json charge{
                {"charge_id", QStringLiteral("hc-%1").arg(number).toStdString()},
                {"confirmation", QStringLiteral("RC-%1").arg(7000 + number).toStdString()},
                {"order_id", orderId.toStdString()},
                {"room_number", guest->room},
                {"guest_id", guest->id}};
            charges->charges.push_back(charge);
            const Json answer{{"data", charge}};
            if (!requestId.isEmpty())
                charges->answers.insert(requestId, answer);
            return FakeResponse::json(201, answer);
        }));
}

} // namespace kelvra::test

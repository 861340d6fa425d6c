// Demo routes of the bistro's reservations and waitlist. Today's book holds a booking in every
// status, in the shapes the backend sends (a separate date and time, a zoned start, a nested
// table, "restaurant_id" in place of "store_id"), the floor's reserved "res-1" among them.
// Availability is computed from the bookings held and the floor's tables; creates (once per
// "Idempotency-Key"), confirmations, seating, no-shows and deletes change the book. The queue
// holds three parties, one without a phone; adds (once per "Idempotency-Key"), notifications,
// seating and removal change it, and its estimate grows with the parties waiting. Seating a
// booking or a party seats the floor's table (and frees the booking's hold); a taken table is
// refused.

#include "support/demo_bistro_floor.h"
#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"
#include "support/fake_response.h"
#include "support/recorded_request.h"

#include <QtCore/QHash>
#include <QtCore/QString>

#include <memory>
#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra::test {

namespace {

struct DemoReservationBook {
    Json reservations = Json::array();
    Json waitlist = Json::array();
    QHash<QByteArray, Json> createdByKey;
    QHash<QByteArray, Json> addedByKey;
    int nextReservation = 7;
    int nextEntry = 4;
    std::shared_ptr<DemoBistroFloor> floor;
    QDateTime now;
};

std::string demoReservationIso(const QDateTime &at)
{
    return at.toUTC().toString(Qt::ISODate).toStdString();
}

// Local wall-clock start of a held booking, whatever shape it was stored in.
QDateTime demoReservationStart(const Json &reservation)
{
    const QString time = QString::fromStdString(reservation.value("reservation_time", ""));
    const Json &date = json::member(reservation, "reservation_date");
    if (!time.contains(u'T') && date.is_string()) {
        const QString day = QString::fromStdString(date.get<std::string>()).section(u'T', 0, 0);
        return QDateTime(QDate::fromString(day, Qt::ISODate),
                         QTime::fromString(time.left(5), u"HH:mm"_s));
    }
    return QDateTime::fromString(time, Qt::ISODate).toLocalTime();
}

int demoReservationMinutes(const Json &reservation)
{
    for (const char *key : {"estimated_duration_minutes", "duration_minutes"}) {
        const Json &value = json::member(reservation, key);
        if (value.is_number())
            return value.get<int>();
    }
    return 90;
}

QString demoReservationTableId(const Json &reservation)
{
    const Json &id = json::member(reservation, "table_id");
    if (id.is_string())
        return QString::fromStdString(id.get<std::string>());
    const Json &table = json::member(reservation, "table");
    return QString::fromStdString(json::member(table, "id").is_string()
                                      ? json::member(table, "id").get<std::string>()
                                      : std::string());
}

bool demoReservationHoldsTable(const Json &reservation)
{
    const std::string status = reservation.value("status", "pending");
    return status == "pending" || status == "confirmed" || status == "seated";
}

Json *demoReservationFloorTable(const DemoReservationBook &book, const QString &idOrName)
{
    for (Json &table : book.floor->tables) {
        if (QString::fromStdString(table.value("id", "")) == idOrName ||
            QString::fromStdString(table.value("name", "")) == idOrName)
            return &table;
    }
    return nullptr;
}

Json *demoReservationFind(Json &list, const QString &id)
{
    for (Json &element : list) {
        if (QString::fromStdString(element.value("id", "")) == id)
            return &element;
    }
    return nullptr;
}

FakeResponse demoReservationOk(Json data, int status = 200)
{
    return FakeResponse::json(status, Json{{"success", true}, {"data", std::move(data)}});
}

FakeResponse demoReservationMissing()
{
    return FakeResponse::json(404, Json{{"message", "Reservation not found."}});
}

FakeResponse demoReservationTableTaken()
{
    const char *message = "This table is not free to seat.";
    return FakeResponse::json(
        422, Json{{"message", message}, {"errors", {{"table_id", Json::array({message})}}}});
}

// The bookings held on `table` that overlap [start, start + minutes).
Json demoReservationConflicts(const DemoReservationBook &book, const QString &tableId,
                              const QDateTime &start, int minutes,
                              const QString &except = QString())
{
    Json out = Json::array();
    const QDateTime end = start.addSecs(60LL * minutes);
    for (const Json &held : book.reservations) {
        if (!demoReservationHoldsTable(held) || demoReservationTableId(held) != tableId ||
            QString::fromStdString(held.value("id", "")) == except)
            continue;
        const QDateTime heldStart = demoReservationStart(held);
        const QDateTime heldEnd = heldStart.addSecs(60LL * demoReservationMinutes(held));
        if (heldStart < end && start < heldEnd)
            out.push_back(Json{{"guest_name", held.value("guest_name", Json())},
                               {"party_size", held.value("party_size", 0)},
                               {"starts_at", demoReservationIso(heldStart)},
                               {"ends_at", demoReservationIso(heldEnd)}});
    }
    return out;
}

bool demoReservationFits(const Json &table, int partySize)
{
    return table.value("is_reservable", true) != false &&
           table.value("max_capacity", 0) >= partySize;
}

Json demoReservationAvailability(const DemoReservationBook &book, const RecordedRequest &request)
{
    const QDateTime start(QDate::fromString(request.queryValue(u"date"_s), Qt::ISODate),
                          QTime::fromString(request.queryValue(u"time"_s), u"HH:mm"_s));
    const int party = request.queryValue(u"party_size"_s).toInt();
    const int minutes = request.queryValue(u"duration_minutes"_s).toInt();
    const QString tableId = request.queryValue(u"table_id"_s);
    const Json *asked = demoReservationFloorTable(book, tableId);
    const Json conflicts = demoReservationConflicts(book, tableId, start, minutes);
    const bool available = asked && demoReservationFits(*asked, party) && conflicts.empty();
    Json tables = Json::array();
    for (const Json &table : book.floor->tables) {
        const QString id = QString::fromStdString(table.value("id", ""));
        if (id != tableId && demoReservationFits(table, party) &&
            demoReservationConflicts(book, id, start, minutes).empty())
            tables.push_back(Json{
                {"id", table["id"]}, {"name", table["name"]}, {"capacity", table["max_capacity"]}});
    }
    // Later starts on the same table within three hours, as the server writes moments.
    Json nearby = Json::array();
    if (asked && demoReservationFits(*asked, party)) {
        for (int step = 1; step <= 6; ++step) {
            const QDateTime later = start.addSecs(30LL * 60 * step);
            if (demoReservationConflicts(book, tableId, later, minutes).empty())
                nearby.push_back(demoReservationIso(later));
        }
    }
    return Json{{"selected_table_available", available},
                {"available_tables", std::move(tables)},
                {"conflicts", conflicts},
                {"nearby_times", std::move(nearby)}};
}

std::shared_ptr<DemoReservationBook>
demoReservationBookAtStart(std::shared_ptr<DemoBistroFloor> floor, const QDateTime &now)
{
    auto book = std::make_shared<DemoReservationBook>();
    book->floor = std::move(floor);
    book->now = now;
    const std::string today = now.date().toString(Qt::ISODate).toStdString();
    const std::string created = demoReservationIso(now.addSecs(-3 * 3600));
    Json &held = book->reservations;
    // The floor shows T5 reserved by this booking, half an hour from now.
    held.push_back(Json{{"id", "res-1"},
                        {"store_id", demo::kBistroId},
                        {"guest_name", "Hawwa Nashid"},
                        {"party_size", 2},
                        {"reservation_time", demoReservationIso(now.addSecs(30 * 60))},
                        {"status", "confirmed"},
                        {"guest_phone", "+960 777 1205"},
                        {"table_id", "tbl-5"},
                        {"table_name", "T5"},
                        {"duration_minutes", 90},
                        {"created_at", created}});
    held.push_back(Json{{"id", "res-2"},
                        {"restaurant_id", demo::kBistroId},
                        {"guest_name", "Mariyam Nuha"},
                        {"party_size", 4},
                        {"reservation_date", today},
                        {"reservation_time", "19:30:00"},
                        {"status", "pending"},
                        {"phone", "+960 777 1207"},
                        {"table_id", "tbl-2"},
                        {"table", {{"id", "tbl-2"}, {"name", "T2"}}},
                        {"special_requests", "Window seat, birthday"},
                        {"source", "phone"}});
    held.push_back(Json{{"id", "res-3"},
                        {"store_id", demo::kBistroId},
                        {"guest_name", "Leon Marsh"},
                        {"party_size", 6},
                        {"reservation_date", today + "T00:00:00Z"},
                        {"reservation_time", "12:30"},
                        {"status", "seated"},
                        {"table_id", "tbl-11"},
                        {"table_name", "P3"},
                        {"estimated_duration_minutes", 120}});
    held.push_back(Json{{"id", "res-4"},
                        {"restaurant_id", demo::kBistroId},
                        {"guest_name", "Joanna Brooks"},
                        {"party_size", 2},
                        {"reservation_date", today},
                        {"reservation_time", "11:00:00"},
                        {"status", "completed"},
                        {"table_id", "tbl-1"},
                        {"table", {{"id", "tbl-1"}, {"name", "T1"}}}});
    held.push_back(Json{{"id", "res-5"},
                        {"store_id", demo::kBistroId},
                        {"guest_name", "Ahmed Naseem"},
                        {"party_size", 3},
                        {"reservation_date", today},
                        {"reservation_time", "20:00:00"},
                        {"status", "cancelled"},
                        {"cancellation_reason", "Travel plans changed"}});
    held.push_back(Json{{"id", "res-6"},
                        {"store_id", demo::kBistroId},
                        {"guest_name", "Hassan Manik"},
                        {"party_size", 2},
                        {"reservation_date", today},
                        {"reservation_time", "10:30:00"},
                        {"status", "no_show"},
                        {"table_id", "tbl-9"},
                        {"table_name", "P1"}});
    const auto party = [&](const char *id, const char *name, int size, Json phone,
                           const char *status, int quoted, int position, int minutesAgo) {
        Json entry{{"id", id},
                   {"store_id", demo::kBistroId},
                   {"guest_name", name},
                   {"party_size", size},
                   {"status", status},
                   {"quoted_wait_minutes", quoted},
                   {"queue_position", position},
                   {"notification_method", "sms"},
                   {"joined_at", demoReservationIso(now.addSecs(-60LL * minutesAgo))}};
        if (!phone.is_null())
            entry["phone"] = std::move(phone);
        if (std::string(status) == "notified") {
            entry["notified_at"] = demoReservationIso(now.addSecs(-120));
            entry["notification_count"] = 1;
        }
        book->waitlist.push_back(std::move(entry));
    };
    party("wl-1", "Ibrahim Rasheed", 2, "+960 777 1206", "waiting", 15, 1, 12);
    party("wl-2", "Fathimath Reesha", 4, "+960 777 1209", "notified", 20, 2, 18);
    // A walk-in who gave no number: the waitlist page's dialog lets a party join without one.
    party("wl-3", "Aisha", 3, Json(), "waiting", 25, 3, 5);
    return book;
}

bool demoWaitlistWaiting(const Json &entry)
{
    const std::string status = entry.value("status", "waiting");
    return status == "waiting" || status == "notified";
}

void demoWaitlistRenumber(Json &waitlist)
{
    int position = 0;
    for (Json &entry : waitlist)
        if (demoWaitlistWaiting(entry))
            entry["queue_position"] = ++position;
}

} // namespace

void registerDemoRestaurantReservationRoutes(FakeBackend &restaurant,
                                             std::shared_ptr<DemoBistroFloor> floor,
                                             const QDateTime &now)
{
    const auto book = demoReservationBookAtStart(std::move(floor), now);

    restaurant.on("GET", u"/api/v1/reservations"_s,
                  demoBistroRoute([book](const RecordedRequest &request, const RouteParams &) {
                      const QDate day =
                          QDate::fromString(request.queryValue(u"date"_s), Qt::ISODate);
                      Json rows = Json::array();
                      for (const Json &held : book->reservations)
                          if (!day.isValid() || demoReservationStart(held).date() == day)
                              rows.push_back(held);
                      return demoReservationOk(std::move(rows));
                  }));
    restaurant.on(
        "POST", u"/api/v1/reservations"_s,
        [book](const RecordedRequest &request, const RouteParams &params) {
            const QByteArray key = request.header("idempotency-key");
            if (!key.isEmpty() && book->createdByKey.contains(key))
                return demoReservationOk(book->createdByKey.value(key), 201);
            return demoBistroWriteRoute([book, key](const Json &body, const RouteParams &) {
                const std::string name = body.value("guest_name", "");
                const QString tableId = QString::fromStdString(body.value("table_id", ""));
                const Json *table = demoReservationFloorTable(*book, tableId);
                if (name.empty() || !body.value("party_size", Json()).is_number_integer() || !table)
                    return FakeResponse::json(
                        422,
                        Json{{"message", "The given data was invalid."},
                             {"errors", {{"reservation", {"Guest, party and table needed."}}}}});
                Json booking = body;
                booking["status"] = "pending";
                const QDateTime start = demoReservationStart(booking);
                if (!start.isValid())
                    return FakeResponse::json(422, Json{{"message", "The start is not a time."}});
                if (!demoReservationConflicts(*book, tableId, start,
                                              demoReservationMinutes(booking))
                         .empty())
                    return FakeResponse::json(
                        409, Json{{"message", "The table is already booked for that time."}});
                booking["id"] = "res-" + std::to_string(book->nextReservation++);
                booking["store_id"] = demo::kBistroId;
                booking["table_name"] = (*table)["name"];
                booking["created_at"] = demoNowIso();
                book->reservations.push_back(booking);
                if (!key.isEmpty())
                    book->createdByKey.insert(key, booking);
                return demoReservationOk(std::move(booking), 201);
            })(request, params);
        });
    restaurant.on("GET", u"/api/v1/reservations/:id"_s,
                  demoBistroRoute([book](const RecordedRequest &, const RouteParams &params) {
                      Json *held = demoReservationFind(book->reservations, params.value(u"id"_s));
                      return held ? demoReservationOk(*held) : demoReservationMissing();
                  }));
    // After the one-booking route, which would take "availability" for an id.
    restaurant.on("GET", u"/api/v1/reservations/availability"_s,
                  demoBistroRoute([book](const RecordedRequest &request, const RouteParams &) {
                      return demoReservationOk(demoReservationAvailability(*book, request));
                  }));
    restaurant.on("POST", u"/api/v1/reservations/:id/confirm"_s,
                  demoBistroWriteRoute([book](const Json &, const RouteParams &params) {
                      Json *held = demoReservationFind(book->reservations, params.value(u"id"_s));
                      if (!held)
                          return demoReservationMissing();
                      if (held->value("status", "pending") != "pending" &&
                          held->value("status", "") != "confirmed")
                          return FakeResponse::json(
                              422, Json{{"message", "Only a pending booking can be confirmed."}});
                      (*held)["status"] = "confirmed";
                      (*held)["is_confirmed"] = true;
                      (*held)["confirmed_at"] = demoNowIso();
                      return demoReservationOk(*held);
                  }));
    restaurant.on("POST", u"/api/v1/reservations/:id/seat"_s,
                  demoBistroWriteRoute([book](const Json &body, const RouteParams &params) {
                      Json *held = demoReservationFind(book->reservations, params.value(u"id"_s));
                      if (!held)
                          return demoReservationMissing();
                      Json *table = demoReservationFloorTable(
                          *book, QString::fromStdString(body.value("table_id", "")));
                      if (!table)
                          return FakeResponse::json(422, Json{{"message", "No such table."}});
                      // The table is seated as the floor's own seat does; a taken one is
                      // refused, never seated twice.
                      const Json reservationId = (*held)["id"];
                      if (!demoBistroTableIsFree(*table, reservationId))
                          return demoReservationTableTaken();
                      demoBistroReleaseReservation(*book->floor, reservationId);
                      demoBistroSeatTable(*book->floor, *table, held->value("party_size", Json(2)),
                                          Json(nullptr), Json(nullptr));
                      (*held)["status"] = "seated";
                      (*held)["table_id"] = (*table)["id"];
                      (*held)["table_name"] = (*table)["name"];
                      (*held)["seated_at"] = demoNowIso();
                      return demoReservationOk(*held);
                  }));
    restaurant.on("POST", u"/api/v1/reservations/:id/no-show"_s,
                  demoBistroWriteRoute([book](const Json &, const RouteParams &params) {
                      Json *held = demoReservationFind(book->reservations, params.value(u"id"_s));
                      if (!held)
                          return demoReservationMissing();
                      (*held)["status"] = "no_show";
                      return demoReservationOk(*held);
                  }));
    // Over the floor's own route, which frees the table a booking holds.
    restaurant.onFilter(
        "DELETE", u"/api/v1/reservations/:id"_s,
        [book](const RecordedRequest &request, const RouteParams &params,
               const FakeBackend::Next &next) {
            if (std::optional<FakeResponse> refusal = demoRestaurantRefusal(request))
                return std::move(*refusal);
            bool held = false;
            Json &list = book->reservations;
            for (auto it = list.begin(); it != list.end(); ++it) {
                if (QString::fromStdString(it->value("id", "")) == params.value(u"id"_s)) {
                    list.erase(it);
                    held = true;
                    break;
                }
            }
            FakeResponse floor = next();
            if (held && floor.status == 404)
                return FakeResponse::json(200, Json{{"message", "Reservation cancelled."}});
            return floor;
        });

    restaurant.on("GET", u"/api/v1/waitlist"_s,
                  demoBistroRoute([book](const RecordedRequest &, const RouteParams &) {
                      Json rows = Json::array();
                      for (const Json &entry : book->waitlist)
                          if (demoWaitlistWaiting(entry))
                              rows.push_back(entry);
                      return demoReservationOk(std::move(rows));
                  }));
    restaurant.on("GET", u"/api/v1/waitlist/estimate"_s,
                  demoBistroRoute([book](const RecordedRequest &request, const RouteParams &) {
                      int waiting = 0;
                      for (const Json &entry : book->waitlist)
                          waiting += demoWaitlistWaiting(entry) ? 1 : 0;
                      const int party = request.queryValue(u"party_size"_s).toInt();
                      const int minutes = 10 + 5 * waiting + (party > 4 ? 10 : 0);
                      return demoReservationOk(
                          Json{{"estimated_wait_minutes", minutes}, {"parties_ahead", waiting}});
                  }));
    restaurant.on(
        "POST", u"/api/v1/waitlist"_s,
        [book](const RecordedRequest &request, const RouteParams &params) {
            const QByteArray key = request.header("idempotency-key");
            if (!key.isEmpty() && book->addedByKey.contains(key))
                return demoReservationOk(book->addedByKey.value(key), 201);
            return demoBistroWriteRoute([book, key](const Json &body, const RouteParams &) {
                const Json &name = json::member(body, "guest_name");
                if (!name.is_string() ||
                    QString::fromStdString(name.get<std::string>()).trimmed().isEmpty())
                    return FakeResponse::json(
                        422, Json{{"message", "The guest name field is required."}});
                Json entry{{"id", "wl-" + std::to_string(book->nextEntry++)},
                           {"store_id", demo::kBistroId},
                           {"guest_name", name},
                           {"party_size", body.value("party_size", 2)},
                           {"status", "waiting"},
                           {"quoted_wait_minutes", body.value("quoted_wait_minutes", 0)},
                           {"notification_method", "sms"},
                           {"joined_at", demoNowIso()}};
                if (body.contains("phone"))
                    entry["phone"] = body["phone"];
                if (body.contains("note"))
                    entry["notes"] = body["note"];
                book->waitlist.push_back(entry);
                demoWaitlistRenumber(book->waitlist);
                entry = book->waitlist.back();
                if (!key.isEmpty())
                    book->addedByKey.insert(key, entry);
                return demoReservationOk(std::move(entry), 201);
            })(request, params);
        });
    restaurant.on("POST", u"/api/v1/waitlist/:id/notify"_s,
                  demoBistroWriteRoute([book](const Json &, const RouteParams &params) {
                      Json *entry = demoReservationFind(book->waitlist, params.value(u"id"_s));
                      if (!entry)
                          return FakeResponse::json(404, Json{{"message", "Entry not found."}});
                      (*entry)["status"] = "notified";
                      (*entry)["notified_at"] = demoNowIso();
                      (*entry)["last_notified_at"] = demoNowIso();
                      (*entry)["notification_count"] = entry->value("notification_count", 0) + 1;
                      return demoReservationOk(*entry);
                  }));
    restaurant.on("POST", u"/api/v1/waitlist/:id/seat"_s,
                  demoBistroWriteRoute([book](const Json &body, const RouteParams &params) {
                      Json *entry = demoReservationFind(book->waitlist, params.value(u"id"_s));
                      if (!entry)
                          return FakeResponse::json(404, Json{{"message", "Entry not found."}});
                      Json *table = demoReservationFloorTable(
                          *book, QString::fromStdString(body.value("table_id", "")));
                      if (!table)
                          return FakeResponse::json(422, Json{{"message", "No such table."}});
                      if (!demoBistroTableIsFree(*table, Json(nullptr)))
                          return demoReservationTableTaken();
                      demoBistroSeatTable(*book->floor, *table, entry->value("party_size", Json(2)),
                                          Json(nullptr), Json(nullptr));
                      (*entry)["status"] = "seated";
                      (*entry)["assigned_table_id"] = (*table)["id"];
                      (*entry)["assigned_table_name"] = (*table)["name"];
                      (*entry)["seated_at"] = demoNowIso();
                      Json seated = *entry;
                      demoWaitlistRenumber(book->waitlist);
                      return demoReservationOk(std::move(seated));
                  }));
    restaurant.on("DELETE", u"/api/v1/waitlist/:id"_s,
                  demoBistroRoute([book](const RecordedRequest &, const RouteParams &params) {
                      Json &list = book->waitlist;
                      for (auto it = list.begin(); it != list.end(); ++it) {
                          if (QString::fromStdString(it->value("id", "")) ==
                              params.value(u"id"_s)) {
                              list.erase(it);
                              demoWaitlistRenumber(list);
                              return FakeResponse::json(200, Json{{"success", true}});
                          }
                      }
                      return FakeResponse::json(404, Json{{"message", "Entry not found."}});
                  }));
}

} // namespace kelvra::test

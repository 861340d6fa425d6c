// Demo routes of the bistro's catering events: an event in every status ("started" among them,
// as older events carry it), most of them within the next 30 days of the demo day and two
// beyond, the upcoming ones for the "days" asked for, and figures counted from the events.
// Each step is taken only from the statuses that allow it, as the server does, and kept for
// this backend's life.

#include "foundation/utils/json.h"
#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"
#include "support/recorded_request.h"

#include <QtCore/QDate>

#include <memory>
#include <set>
#include <string>

namespace kelvra::test {

namespace {

struct DemoCateringBook {
    Json events = Json::array();
    QDate today;
};

Json demoEvent(const char *id, const char *name, const QDate &day, int guests, const char *status,
               const char *amountKey, double amount)
{
    return Json{{"id", id},
                {"event_name", name},
                {"event_date", day.toString(Qt::ISODate).toStdString() + "T18:30:00"},
                {"guest_count", guests},
                {"status", status},
                {amountKey, amount}};
}

Json demoEventsAtStart(const QDate &today)
{
    return Json::array({
        demoEvent("ce-1", "Shareef wedding dinner", today.addDays(3), 120, "quoted",
                  "estimated_total", 1250),
        demoEvent("ce-2", "Ocean Reef board lunch", today.addDays(6), 24, "confirmed", "total",
                  860.5),
        demoEvent("ce-3", "Island school gala", today, 80, "in_progress", "total", 2400),
        demoEvent("ce-4", "Harbour office breakfast", today.addDays(1), 30, "started", "total",
                  450),
        demoEvent("ce-5", "Nadiya's birthday", today.addDays(-4), 40, "completed", "total", 980),
        demoEvent("ce-6", "Resort staff party", today.addDays(12), 60, "cancelled", "total", 1500),
        demoEvent("ce-7", "New year banquet", today.addDays(45), 200, "quoted", "estimated_total",
                  5200),
        demoEvent("ce-8", "Fisheries conference", today.addDays(20), 90, "confirmed", "total",
                  3100),
    });
}

Json *demoEventById(DemoCateringBook &book, const QString &id)
{
    for (Json &event : book.events)
        if (QString::fromStdString(event.value("id", std::string())) == id)
            return &event;
    return nullptr;
}

QDate demoEventDay(const Json &event)
{
    return QDate::fromString(
        QString::fromStdString(event.value("event_date", std::string())).left(10), Qt::ISODate);
}

struct DemoCateringStep {
    const char *path;
    std::set<std::string> from;
    const char *to;
};

} // namespace

void registerDemoRestaurantCateringRoutes(FakeBackend &restaurant, const QDate &today)
{
    const auto book = std::make_shared<DemoCateringBook>();
    book->today = today;
    book->events = demoEventsAtStart(today);
    restaurant.on("GET", QStringLiteral("/api/v1/catering"),
                  demoBistroRoute([book](const RecordedRequest &, const RouteParams &) {
                      return FakeResponse::json(200, Json{{"data", book->events}});
                  }));
    restaurant.on("GET", QStringLiteral("/api/v1/catering/upcoming"),
                  demoBistroRoute([book](const RecordedRequest &request, const RouteParams &) {
                      bool read = false;
                      const int days = request.queryValue(QStringLiteral("days")).toInt(&read);
                      Json found = Json::array();
                      for (const Json &event : book->events) {
                          const QDate day = demoEventDay(event);
                          const std::string status = event.value("status", std::string());
                          if (day.isValid() && day >= book->today &&
                              day <= book->today.addDays(read ? days : 7) &&
                              status != "cancelled" && status != "completed")
                              found.push_back(event);
                      }
                      return FakeResponse::json(200, Json{{"data", std::move(found)}});
                  }));
    restaurant.on("GET", QStringLiteral("/api/v1/catering/stats"),
                  demoBistroRoute([book](const RecordedRequest &, const RouteParams &) {
                      double revenue = 0;
                      for (const Json &event : book->events)
                          if (event.value("status", std::string()) == "completed")
                              revenue += event.value("total", 0.0);
                      return FakeResponse::json(
                          200,
                          Json{{"data", {{"total", book->events.size()}, {"revenue", revenue}}}});
                  }));
    const DemoCateringStep steps[] = {
        {"confirm", {"quoted"}, "confirmed"},
        {"start", {"confirmed"}, "in_progress"},
        {"complete", {"in_progress", "started"}, "completed"},
        {"cancel", {}, "cancelled"},
    };
    for (const DemoCateringStep &step : steps) {
        restaurant.on(
            "POST", QStringLiteral("/api/v1/catering/:id/") + QString::fromLatin1(step.path),
            demoBistroWriteRoute([book, step](const Json &, const RouteParams &params) {
                Json *event = demoEventById(*book, params.value(QStringLiteral("id")));
                if (!event)
                    return FakeResponse::json(404, Json{{"message", "Catering event not found."}});
                const std::string status = event->value("status", std::string("quoted"));
                const bool final = status == "completed" || status == "cancelled";
                const bool allowed = step.from.empty() ? !final : step.from.contains(status);
                if (!allowed)
                    return FakeResponse::json(
                        422, Json{{"message", "The event cannot move from " + status + "."}});
                (*event)["status"] = step.to;
                if (std::string(step.to) == "completed" && !event->contains("total"))
                    (*event)["total"] = event->value("estimated_total", 0.0);
                return FakeResponse::json(200, Json{{"data", *event}});
            }));
    }
}

} // namespace kelvra::test

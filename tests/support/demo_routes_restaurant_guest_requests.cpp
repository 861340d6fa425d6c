// Demo routes of the bistro's guest requests: one guest at T4 has asked for the bill a few
// minutes before the backend started. Acknowledging a request takes it off the pending list
// for this backend's life; acknowledging it again is answered as done.

#include "foundation/utils/json.h"
#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <memory>
#include <string>

namespace kelvra::test {

void registerDemoRestaurantGuestRequestRoutes(FakeBackend &restaurant)
{
    const std::string asked = demoNowUtc().addSecs(-4 * 60).toString(Qt::ISODate).toStdString();
    auto pending =
        std::make_shared<Json>(Json::array({Json{{"id", "gr-1"},
                                                 {"session_id", "gs-1"},
                                                 {"type", "bill"},
                                                 {"table_name", "T4"},
                                                 {"reason", "Ready for the bill, please"},
                                                 {"created_at", asked}}}));
    auto acknowledged = std::make_shared<Json>(Json::array());

    restaurant.on("GET", QStringLiteral("/api/v1/guest-requests"),
                  demoBistroRoute([pending](const RecordedRequest &, const RouteParams &) {
                      return FakeResponse::json(200, Json{{"data", *pending}});
                  }));
    restaurant.on("POST", QStringLiteral("/api/v1/guest-requests/:session/:request/acknowledge"),
                  demoBistroRoute([pending, acknowledged](const RecordedRequest &,
                                                          const RouteParams &params) {
                      const Json session = params.value(QStringLiteral("session")).toStdString();
                      const Json request = params.value(QStringLiteral("request")).toStdString();
                      for (auto it = pending->begin(); it != pending->end(); ++it) {
                          if ((*it)["id"] == request && (*it)["session_id"] == session) {
                              acknowledged->push_back(*it);
                              pending->erase(it);
                              return FakeResponse::json(200, Json{{"success", true}});
                          }
                      }
                      for (const Json &done : *acknowledged) {
                          if (json::member(done, "id") == request &&
                              json::member(done, "session_id") == session)
                              return FakeResponse::json(200, Json{{"success", true}});
                      }
                      return FakeResponse::json(404, Json{{"message", "Guest request not found"}});
                  }));
}

} // namespace kelvra::test

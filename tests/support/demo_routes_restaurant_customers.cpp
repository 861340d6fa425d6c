// Demo routes of the bistro's customer book: a dozen regulars searched by name, phone or
// e-mail and paged, each with points, visits and spend (one a VIP, one with thirty orders),
// their orders and reservations, and every write on a customer kept for this backend's life. A
// points entry resent under its "Idempotency-Key" answers its first result and counts once.

#include "foundation/utils/json.h"
#include "support/demo_clock.h"
#include "support/demo_routes.h"
#include "support/fake_backend.h"
#include "support/recorded_request.h"

#include <algorithm>
#include <map>
#include <memory>
#include <utility>

namespace kelvra::test {

namespace {

struct DemoRestaurantCustomerBook {
    Json customers = Json::array();
    int nextId = 1;
    // Idempotency-Key -> the first answer of a points entry.
    std::map<std::string, Json> answered;
};

Json *demoCustomerById(DemoRestaurantCustomerBook &book, const QString &id)
{
    for (Json &customer : book.customers)
        if (QString::fromStdString(customer.value("id", std::string())) == id)
            return &customer;
    return nullptr;
}

FakeResponse demoCustomerMissing()
{
    return FakeResponse::json(404, Json{{"message", "Customer not found."}});
}

// The customer's number in the book: "rc-7" is 7.
int demoCustomerNumber(const Json &customer)
{
    return QString::fromStdString(customer.value("id", std::string())).mid(3).toInt();
}

Json demoCustomerOrders(const Json &customer)
{
    const int number = demoCustomerNumber(customer);
    // The first regular has thirty orders; the others a few, the last none.
    const int count = number == 1 ? 30 : (number >= 12 ? 0 : number % 4 + 1);
    const char *statuses[] = {"completed", "completed", "refunded", "cancelled"};
    Json orders = Json::array();
    for (int i = 0; i < count; ++i)
        orders.push_back(Json{
            {"id", "ro-" + std::to_string(number * 100 + i)},
            {"number", "R-" + std::to_string(4000 + number * 100 + i)},
            {"status", statuses[i % 4]},
            {"total", 45.5 + i * 12.25},
            {"created_at", demoDated("2026-12-" + std::to_string(10 + i % 18) + "T19:30:00Z")}});
    return orders;
}

Json demoCustomerReservations(const Json &customer)
{
    const int number = demoCustomerNumber(customer);
    Json reservations = Json::array();
    for (int i = 0; i < number % 3; ++i)
        reservations.push_back(Json{
            {"id", "rr-" + std::to_string(number * 10 + i)},
            {"party_size", 2 + i},
            {"status", i == 0 ? "confirmed" : "completed"},
            {"reservation_time", demoDated("2026-12-" + std::to_string(20 + i) + "T20:00:00")}});
    return reservations;
}

Json demoBistroCustomer(int id, const char *first, const char *last, const char *phone,
                        const char *email)
{
    const std::string full = std::string(first) + " " + last;
    return Json{{"id", "rc-" + std::to_string(id)},
                {"first_name", first},
                {"last_name", last},
                {"full_name", full},
                {"name", full},
                {"phone", phone},
                {"email", email},
                {"notes", id == 2 ? "Prefers the terrace." : ""},
                {"is_vip", id == 2},
                {"loyalty_points", id == 12 ? 0 : id * 35},
                {"visit_count", id * 3},
                {"total_spent", id * 187.5}};
}

std::shared_ptr<DemoRestaurantCustomerBook> demoCustomerBookAtStart()
{
    auto book = std::make_shared<DemoRestaurantCustomerBook>();
    const struct {
        const char *first, *last, *phone, *email;
    } regulars[] = {
        {"Ann", "Marie Lee", "+960 777 1201", "ann.lee@example.mv"},
        {"Annette", "Hassan", "+960 777 1202", "annette@example.mv"},
        {"Aminath", "Shifa", "+960 777 1203", "shifa@example.mv"},
        {"Ahmed", "Naseem", "+960 777 1204", "naseem@example.mv"},
        {"Hawwa", "Ibrahim", "+960 777 1205", "hawwa@example.mv"},
        {"Ibrahim", "Rasheed", "+960 777 1206", "rasheed@example.mv"},
        {"Mariyam", "Nuha", "+960 777 1207", "nuha@example.mv"},
        {"Mohamed", "Zahir", "+960 777 1208", "zahir@example.mv"},
        {"Fathimath", "Reesha", "+960 777 1209", "reesha@example.mv"},
        {"Hassan", "Manik", "+960 777 1210", "manik@example.mv"},
        {"Joanna", "Brooks", "+960 777 1211", "joanna@example.mv"},
        {"Leon", "Marsh", "+960 777 1212", "leon@example.mv"},
    };
    for (const auto &r : regulars)
        book->customers.push_back(
            demoBistroCustomer(book->nextId++, r.first, r.last, r.phone, r.email));
    return book;
}

bool demoCustomerMatches(const Json &customer, const QString &search)
{
    for (const char *key : {"full_name", "phone", "email"}) {
        const QString value = QString::fromStdString(customer.value(key, std::string()));
        if (value.contains(search, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

int demoQueryNumber(const RecordedRequest &request, const QString &key, int fallback)
{
    bool ok = false;
    const int value = request.queryValue(key).toInt(&ok);
    return ok && value > 0 ? value : fallback;
}

} // namespace

void registerDemoRestaurantCustomerRoutes(FakeBackend &restaurant)
{
    const auto book = demoCustomerBookAtStart();
    restaurant.on("GET", QStringLiteral("/api/v1/customers"),
                  demoBistroRoute([book](const RecordedRequest &request, const RouteParams &) {
                      const QString search = request.queryValue(QStringLiteral("search")).trimmed();
                      const int perPage =
                          std::min(demoQueryNumber(request, QStringLiteral("per_page"), 15), 100);
                      const int page = demoQueryNumber(request, QStringLiteral("page"), 1);
                      Json found = Json::array();
                      for (const Json &customer : book->customers)
                          if (search.isEmpty() || demoCustomerMatches(customer, search))
                              found.push_back(customer);
                      const int total = int(found.size());
                      const int lastPage = std::max(1, (total + perPage - 1) / perPage);
                      Json rows = Json::array();
                      for (int i = (page - 1) * perPage; i < std::min(total, page * perPage); ++i)
                          rows.push_back(found[std::size_t(i)]);
                      return FakeResponse::json(200, Json{{"data", std::move(rows)},
                                                          {"meta",
                                                           {{"current_page", page},
                                                            {"last_page", lastPage},
                                                            {"per_page", perPage},
                                                            {"total", total}}}});
                  }));
    restaurant.on(
        "POST", QStringLiteral("/api/v1/customers"),
        demoBistroWriteRoute([book](const Json &body, const RouteParams &) {
            const std::string first = body.value("first_name", std::string());
            if (first.empty())
                return FakeResponse::json(
                    422, Json{{"message", "The first name field is required."},
                              {"errors", {{"first_name", {"The first name field is required."}}}}});
            const std::string last = body.value("last_name", std::string());
            Json customer = body;
            customer["id"] = "rc-" + std::to_string(book->nextId++);
            customer["full_name"] = last.empty() ? first : first + " " + last;
            book->customers.push_back(customer);
            return FakeResponse::json(201, Json{{"data", std::move(customer)}});
        }));
    restaurant.on("GET", QStringLiteral("/api/v1/customers/:id"),
                  demoBistroRoute([book](const RecordedRequest &, const RouteParams &params) {
                      const Json *customer =
                          demoCustomerById(*book, params.value(QStringLiteral("id")));
                      return customer ? FakeResponse::json(200, Json{{"data", *customer}})
                                      : demoCustomerMissing();
                  }));
    restaurant.on(
        "GET", QStringLiteral("/api/v1/customers/:id/orders"),
        demoBistroRoute([book](const RecordedRequest &, const RouteParams &params) {
            const Json *customer = demoCustomerById(*book, params.value(QStringLiteral("id")));
            return customer ? FakeResponse::json(200, Json{{"data", demoCustomerOrders(*customer)}})
                            : demoCustomerMissing();
        }));
    restaurant.on("GET", QStringLiteral("/api/v1/customers/:id/reservations"),
                  demoBistroRoute([book](const RecordedRequest &, const RouteParams &params) {
                      const Json *customer =
                          demoCustomerById(*book, params.value(QStringLiteral("id")));
                      return customer
                                 ? FakeResponse::json(
                                       200, Json{{"data", demoCustomerReservations(*customer)}})
                                 : demoCustomerMissing();
                  }));
    restaurant.on("PUT", QStringLiteral("/api/v1/customers/:id"),
                  demoBistroWriteRoute([book](const Json &body, const RouteParams &params) {
                      Json *customer = demoCustomerById(*book, params.value(QStringLiteral("id")));
                      if (!customer)
                          return demoCustomerMissing();
                      for (auto it = body.begin(); it != body.end(); ++it)
                          (*customer)[it.key()] = it.value();
                      const std::string first = customer->value("first_name", std::string());
                      const std::string last = customer->value("last_name", std::string());
                      (*customer)["full_name"] = last.empty() ? first : first + " " + last;
                      (*customer)["name"] = (*customer)["full_name"];
                      return FakeResponse::json(200, Json{{"data", *customer}});
                  }));
    restaurant.on("DELETE", QStringLiteral("/api/v1/customers/:id"),
                  demoBistroRoute([book](const RecordedRequest &, const RouteParams &params) {
                      Json kept = Json::array();
                      bool found = false;
                      for (const Json &customer : book->customers) {
                          if (QString::fromStdString(customer.value("id", std::string())) ==
                              params.value(QStringLiteral("id")))
                              found = true;
                          else
                              kept.push_back(customer);
                      }
                      if (!found)
                          return demoCustomerMissing();
                      book->customers = std::move(kept);
                      return FakeResponse::empty();
                  }));
    restaurant.on("POST", QStringLiteral("/api/v1/customers/:id/toggle-vip"),
                  demoBistroRoute([book](const RecordedRequest &, const RouteParams &params) {
                      Json *customer = demoCustomerById(*book, params.value(QStringLiteral("id")));
                      if (!customer)
                          return demoCustomerMissing();
                      (*customer)["is_vip"] = !customer->value("is_vip", false);
                      return FakeResponse::json(200, Json{{"data", *customer}});
                  }));
    for (const bool redeem : {false, true}) {
        restaurant.on(
            "POST",
            redeem ? QStringLiteral("/api/v1/customers/:id/loyalty/redeem")
                   : QStringLiteral("/api/v1/customers/:id/loyalty/add"),
            demoBistroRoute([book, redeem](const RecordedRequest &request,
                                           const RouteParams &params) {
                const std::string key = request.header("idempotency-key").toStdString();
                if (!key.empty()) {
                    const auto found = book->answered.find(key);
                    if (found != book->answered.end())
                        return FakeResponse::json(200, found->second);
                }
                Json *customer = demoCustomerById(*book, params.value(QStringLiteral("id")));
                if (!customer)
                    return demoCustomerMissing();
                const std::optional<Json> body = demoObjectBody(request);
                const Json &points = body ? json::member(*body, "points") : Json();
                if (!points.is_number_integer() || points.get<int>() < 1)
                    return FakeResponse::json(422,
                                              Json{{"message", "The points must be at least 1."}});
                const int balance = customer->value("loyalty_points", 0);
                if (redeem && points.get<int>() > balance)
                    return FakeResponse::json(422, Json{{"message", "Not enough points."}});
                (*customer)["loyalty_points"] =
                    redeem ? balance - points.get<int>() : balance + points.get<int>();
                const Json answer{{"data", *customer}};
                if (!key.empty())
                    book->answered[key] = answer;
                return FakeResponse::json(200, answer);
            }));
    }
}

} // namespace kelvra::test

// Demo routes of the bistro's customer book: a dozen regulars searched by name, phone or
// e-mail and paged, and new customers added for this backend's life.

#include "support/demo_routes.h"
#include "support/fake_backend.h"
#include "support/recorded_request.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace kelvra::test {

namespace {

struct DemoCustomerBook {
    Json customers = Json::array();
    int nextId = 1;
};

Json demoBistroCustomer(int id, const char *first, const char *last, const char *phone,
                        const char *email)
{
    const std::string full = std::string(first) + " " + last;
    return Json{{"id", "rc-" + std::to_string(id)},
                {"first_name", first},
                {"last_name", last},
                {"full_name", full},
                {"phone", phone},
                {"email", email}};
}

std::shared_ptr<DemoCustomerBook> demoCustomerBookAtStart()
{
    auto book = std::make_shared<DemoCustomerBook>();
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
}

} // namespace kelvra::test

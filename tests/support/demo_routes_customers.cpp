// The demo backend's customers: a customer book of eight hand-made customers and sixty
// generated ones, with addresses, tags and credit accounts, that answers list pages, search,
// the list's export (CSV, or a one-page PDF), detail, create and update (an update changes
// only the keys it sends), address changes (deleting the default promotes the next), credit
// repayments and statements (as data and as a one-page PDF). A repeated "Idempotency-Key"
// answers the first result and records nothing new, as a server that honours it does.

#include "data/models/customer_model.h"
#include "foundation/utils/json.h"
#include "support/demo_routes.h"
#include "support/demo_sales_book.h"
#include "support/fake_backend.h"

#include <QtCore/QHash>
#include <QtCore/QStringList>

#include <algorithm>
#include <cctype>
#include <memory>
#include <vector>

namespace kelvra::test {

namespace {

struct DemoCustomerCredit {
    double limit = 0;
    double used = 0;
    Json repayments = Json::array();
    // The orders still owed, oldest first; none: one order of the amount used.
    Json orders = Json::array();
};

// Pays the owed orders: the named one, else the oldest first.
void demoCustomerPayOrders(DemoCustomerCredit &credit, double amount, const QString &orderId)
{
    Json kept = Json::array();
    for (Json &order : credit.orders) {
        const bool named = orderId.isEmpty() || json::textOf(order["id"]) == orderId;
        if (named && amount > 0.005) {
            const double total = order["total"].get<double>();
            const double paid = std::min(total, amount);
            amount -= paid;
            order["total"] = total - paid;
        }
        if (order["total"].get<double>() > 0.005)
            kept.push_back(order);
    }
    credit.orders = kept;
}

struct DemoCustomerBook {
    std::vector<Json> customers; // in the customer JSON form, newest last
    QHash<QString, DemoCustomerCredit> credit;
    QHash<QByteArray, FakeResponse> answered; // by Idempotency-Key
    int nextCustomerNumber = 2001;
    int nextAddressId = 5001;
    int nextRepaymentId = 7001;

    Json *find(const QString &id)
    {
        for (Json &customer : customers) {
            if (json::textOf(customer["id"]) == id)
                return &customer;
        }
        return nullptr;
    }
};

Json demoCustomerAddress(int id, const char *address1, Json city, bool isDefault)
{
    return Json{{"id", id},
                {"first_name", nullptr},
                {"last_name", nullptr},
                {"company", nullptr},
                {"address1", address1},
                {"address2", nullptr},
                {"city", city},
                {"province", nullptr},
                {"province_code", nullptr},
                {"country", "Maldives"},
                {"country_code", "MV"},
                {"zip", nullptr},
                {"phone", nullptr},
                {"is_default", isDefault}};
}

// Customers 1009 on: names, tags, credit and consent varied by number, so the list's chips,
// badges and pages have something to show.
constexpr int kDemoGeneratedCustomers = 60;

void demoAddGeneratedCustomer(DemoCustomerBook &book, int n)
{
    static const char *const firsts[] = {"Ali",     "Hussain",  "Zahira",  "Ismail",
                                         "Hawwa",   "Yoosuf",   "Nashwa",  "Adam",
                                         "Shaheen", "Latheefa", "Abdulla", "Raniya"};
    static const char *const lasts[] = {"Didi",   "Manik", "Zahir",  "Latheef", "Rameez",
                                        "Hameed", "Fahmy", "Shakir", "Jaleel"};
    static const char *const tagSets[][3] = {
        {"wholesale", nullptr, nullptr}, {"regular", "online", nullptr},
        {nullptr, nullptr, nullptr},     {"staff", nullptr, nullptr},
        {"corporate", "vip", "net30"},   {"regular", nullptr, nullptr},
        {"online", "newsletter", "vip"}, {"resort", "wholesale", "credit"},
    };
    const int number = 1009 + n;
    const std::string first = firsts[n % 12];
    const std::string last = lasts[(n * 5) % 9];
    const QString id = demo::customerId(number);
    Json tags = Json::array();
    for (const char *tag : tagSets[n % 8]) {
        if (tag)
            tags.push_back(tag);
    }
    // Every fifth an account (some near or past the limit), every third takes marketing.
    const double limit = n % 5 == 0 ? (n % 3 == 0 ? 1000 : 2500) : 0;
    const double used =
        limit > 0 ? (n % 4 == 0 ? limit * 0.8 : (n % 4 == 1 ? limit * 1.1 : 150)) : 0;
    const int orders = (n * 7) % 31;
    std::string email = first + "." + last + std::to_string(number) + "@example.mv";
    std::transform(email.begin(), email.end(), email.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    Json customer{{"id", id.toStdString()},
                  {"email", n % 6 == 5 ? Json() : Json(email)},
                  {"first_name", first},
                  {"last_name", last},
                  {"phone", "+96077020" + std::to_string(10 + n)},
                  {"accepts_marketing", n % 3 == 0},
                  {"tags", tags},
                  {"note", nullptr},
                  {"custom_fields", Json::object()},
                  {"tax_exempt", n % 8 == 4},
                  {"total_spent", orders * 96.5},
                  {"orders_count", orders},
                  {"credit_limit", limit},
                  {"credit_used", used},
                  {"available_credit", limit - used},
                  {"default_address", nullptr},
                  {"addresses", Json::array()},
                  {"created_at", "2025-07-01T09:00:00.000Z"},
                  {"updated_at", "2025-07-01T09:00:00.000Z"}};
    book.customers.push_back(std::move(customer));
    book.credit.insert(id, DemoCustomerCredit{limit, used});
}

std::shared_ptr<DemoCustomerBook> demoCustomerBook()
{
    struct Seed {
        int number;
        const char *first;
        const char *last;
        const char *email;
        const char *phone;
        const char *street;
        double creditLimit;
        double creditUsed;
        int orders;
    };
    static const Seed seeds[] = {
        {1001, "Mariyam", "Shareef", "mariyam.shareef@example.mv", "+9607701001",
         "Majeedhee Magu 3", 500, 120.5, 14},
        {1002, "Ahmed", "Rasheed", "ahmed.r@example.mv", "+9607701002", "Orchid Magu 8", 0, 0, 3},
        {1003, "Aishath", "Nazeer", "aishath@example.mv", "+9607701003", nullptr, 1000, 0, 22},
        {1004, "Hassan", "Waheed", nullptr, "+9607701004", "Boduthakurufaanu Magu 17", 250, 250, 6},
        {1005, "Fathimath", "Ali", "fathimath.ali@example.mv", nullptr, nullptr, 0, 0, 1},
        {1006, "Ibrahim", "Moosa", "ibrahim.moosa@example.mv", "+9607701006", "Sosun Magu 2", 300,
         45, 9},
        {1007, "Aminath", "Saeed", "aminath.s@example.mv", "+9607701007", nullptr, 0, 0, 0},
        {1008, "Mohamed", "Naseem", "m.naseem@example.mv", "+9607701008", "Ameenee Magu 11", 0, 0,
         5},
    };
    auto book = std::make_shared<DemoCustomerBook>();
    int addressId = 4001;
    for (const Seed &seed : seeds) {
        Json addresses = Json::array();
        Json defaultAddress;
        if (seed.street) {
            defaultAddress = demoCustomerAddress(addressId++, seed.street, "Male", true);
            addresses.push_back(defaultAddress);
        }
        const QString id = demo::customerId(seed.number);
        Json customer{{"id", id.toStdString()},
                      {"email", seed.email ? Json(seed.email) : Json()},
                      {"first_name", seed.first},
                      {"last_name", seed.last},
                      {"phone", seed.phone ? Json(seed.phone) : Json()},
                      {"accepts_marketing", seed.number % 2 == 1},
                      {"tags", seed.orders > 10 ? Json::array({"vip"}) : Json::array()},
                      {"note", nullptr},
                      {"custom_fields", Json::object()},
                      {"tax_exempt", false},
                      {"total_spent", seed.orders * 182.75},
                      {"orders_count", seed.orders},
                      {"credit_limit", seed.creditLimit},
                      {"credit_used", seed.creditUsed},
                      {"available_credit", seed.creditLimit - seed.creditUsed},
                      {"default_address", defaultAddress},
                      {"addresses", addresses},
                      {"created_at", "2025-06-01T09:00:00.000Z"},
                      {"updated_at", "2025-06-01T09:00:00.000Z"}};
        book->customers.push_back(std::move(customer));
        book->credit.insert(id, DemoCustomerCredit{seed.creditLimit, seed.creditUsed});
    }
    // A customer with a history: two orders still owed and two repayments made.
    DemoCustomerCredit &history = book->credit[demo::customerId(1006)];
    history.orders = Json::array({Json{{"id", "ord-1006-1031"},
                                       {"order_number", "1031"},
                                       {"total", 30.0},
                                       {"created_at", "2025-05-20T09:15:00.000Z"}},
                                  Json{{"id", "ord-1006-1038"},
                                       {"order_number", "1038"},
                                       {"total", 15.0},
                                       {"created_at", "2025-06-02T16:40:00.000Z"}}});
    history.repayments = Json::array({Json{{"id", 6901},
                                           {"amount", 50.0},
                                           {"payment_method", "cash"},
                                           {"reference", nullptr},
                                           {"note", "Paid at the counter"},
                                           {"created_at", "2025-05-02T10:05:00.000Z"}},
                                      Json{{"id", 6902},
                                           {"amount", 25.0},
                                           {"payment_method", "bank_transfer"},
                                           {"reference", "BML-5521"},
                                           {"note", nullptr},
                                           {"created_at", "2025-05-28T13:30:00.000Z"}}});
    for (int n = 0; n < kDemoGeneratedCustomers; ++n)
        demoAddGeneratedCustomer(*book, n);
    return book;
}

FakeResponse demoCustomerFailure(int status, const char *message)
{
    return FakeResponse::json(status, Json{{"message", message}});
}

bool demoCustomerSignedIn(const RecordedRequest &request)
{
    return request.header("Authorization").startsWith("Bearer ");
}

QString demoCustomerText(const Json &body, const char *key)
{
    const Json &value = json::member(body, key);
    return value.is_string() ? json::textOf(value) : QString();
}

void demoCustomerRefreshCredit(DemoCustomerBook &book, Json &customer)
{
    const DemoCustomerCredit credit = book.credit.value(json::textOf(customer["id"]));
    customer["credit_limit"] = credit.limit;
    customer["credit_used"] = credit.used;
    customer["available_credit"] = credit.limit - credit.used;
}

// Copies the given keys of a write body onto a stored object.
void demoCustomerApply(Json &target, const Json &body, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        if (body.contains(key))
            target[key] = json::member(body, key);
    }
}

void demoCustomerSetDefault(Json &customer, const QString &addressId)
{
    for (Json &address : customer["addresses"]) {
        const bool chosen = json::textOf(address["id"]) == addressId;
        address["is_default"] = chosen;
        if (chosen)
            customer["default_address"] = address;
    }
}

// A one-page PDF with the statement's lines as text.
QByteArray demoStatementPdf(const QStringList &lines)
{
    QByteArray content = "BT /F1 11 Tf 50 790 Td 14 TL\n";
    for (QString line : lines) {
        line.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
            .replace(QLatin1Char('('), QStringLiteral("\\("))
            .replace(QLatin1Char(')'), QStringLiteral("\\)"));
        content += "(" + line.toLatin1() + ") '\n";
    }
    content += "ET\n";
    return demoOnePagePdf(content, 595, 842);
}

QString demoCustomerTagText(const Json &customer)
{
    QStringList tags;
    for (const Json &tag : json::member(customer, "tags"))
        tags << json::toQString(tag);
    return tags.join(QLatin1Char(' '));
}

QString demoCustomerAmount(const Json &customer, const char *key)
{
    const Json &value = json::member(customer, key);
    return QString::number(value.is_number() ? value.get<double>() : 0.0, 'f', 2);
}

// A CSV field, quoted when it holds a comma, a quote or a line break.
QString demoCustomerCsvField(QString text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')))
        return text;
    return QLatin1Char('"') + text.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
           QLatin1Char('"');
}

// The list's export: every customer, or those who accept marketing, as CSV or a PDF.
FakeResponse demoCustomerExport(const DemoCustomerBook &book, const RecordedRequest &request)
{
    const bool marketingOnly = request.queryValue("accepts_marketing") == QLatin1String("true");
    const bool pdf = request.queryValue("format") == QLatin1String("pdf");
    QStringList lines{QStringLiteral("name,email,phone,accepts_marketing,orders_count,total_spent,"
                                     "credit_limit,credit_used,tags")};
    for (const Json &customer : book.customers) {
        if (marketingOnly && json::member(customer, "accepts_marketing") != true)
            continue;
        QStringList tags;
        for (const Json &tag : json::member(customer, "tags"))
            tags << json::toQString(tag);
        lines << QStringList{demoCustomerCsvField(
                                 json::toQString(json::member(customer, "first_name")) +
                                 QLatin1Char(' ') +
                                 json::toQString(json::member(customer, "last_name"))),
                             demoCustomerCsvField(json::toQString(json::member(customer, "email"))),
                             demoCustomerCsvField(json::toQString(json::member(customer, "phone"))),
                             json::member(customer, "accepts_marketing") == true
                                 ? QStringLiteral("true")
                                 : QStringLiteral("false"),
                             json::textOf(json::member(customer, "orders_count")),
                             demoCustomerAmount(customer, "total_spent"),
                             demoCustomerAmount(customer, "credit_limit"),
                             demoCustomerAmount(customer, "credit_used"),
                             demoCustomerCsvField(tags.join(QLatin1Char(';')))}
                     .join(QLatin1Char(','));
    }
    if (pdf) {
        QStringList text{QStringLiteral("Customers"), QString()};
        // One page: the first rows, then how many more.
        for (qsizetype i = 1; i < lines.size() && i <= 50; ++i)
            text << lines[i];
        if (lines.size() > 51)
            text << QStringLiteral("... and %1 more").arg(lines.size() - 51);
        return FakeResponse::raw(200, demoStatementPdf(text), "application/pdf")
            .withHeader("Content-Disposition", "attachment; filename=\"customers.pdf\"");
    }
    return FakeResponse::raw(200, (lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8(),
                             "text/csv")
        .withHeader("Content-Disposition", "attachment; filename=\"customers.csv\"");
}

} // namespace

namespace {

// A served customer's figures as the store's book of orders has them.
void demoCustomerFigures(Json &customer, const QList<DemoBookSale> &sales)
{
    if (!customer.is_object() || !customer.contains("orders_count"))
        return;
    const QString id = json::textOf(json::member(customer, "id"));
    int orders = 0;
    std::int64_t spent = 0;
    for (const DemoBookSale &sale : sales) {
        if (sale.cancelled || sale.customerId != id)
            continue;
        ++orders;
        spent += sale.totalCents;
    }
    customer["orders_count"] = orders;
    customer["total_spent"] = double(spent) / 100.0;
}

} // namespace

std::vector<Json> demoCustomersAtStart()
{
    return demoCustomerBook()->customers;
}

// The tier the store's loyalty programme gives the customer for the points of their account,
// as the loyalty routes serve it; none for a customer who is no member, or without those routes.
Json demoCustomerTierName(FakeBackend &retail, const RecordedRequest &request,
                          const QString &customerId)
{
    RecordedRequest read = request;
    read.path = QStringLiteral("/api/v1/loyalty/accounts/") + customerId;
    read.rawPath = read.path.toUtf8();
    read.query = {};
    read.rawQuery.clear();
    const FakeResponse answer = retail.dispatch(read);
    const Json &account = json::member(answer.body, "data");
    if (answer.status != 200 || !account.is_object() || json::member(account, "id").is_null())
        return nullptr;
    const Json &name = json::member(json::member(account, "tier"), "name");
    return name.is_string() ? name : Json();
}

void registerDemoCustomerRoutes(FakeBackend &retail)
{
    const std::shared_ptr<DemoCustomerBook> book = demoCustomerBook();
    const auto guarded = [](FakeBackend::Handler handler) -> FakeBackend::Handler {
        return [handler](const RecordedRequest &request, const RouteParams &params) {
            if (!demoCustomerSignedIn(request))
                return demoCustomerFailure(401, "Unauthenticated.");
            return handler(request, params);
        };
    };
    // A write with a key it has seen answers as it did the first time.
    const auto once = [book](FakeBackend::Handler handler) -> FakeBackend::Handler {
        return [book, handler](const RecordedRequest &request, const RouteParams &params) {
            const QByteArray key = request.header("Idempotency-Key");
            if (!key.isEmpty() && book->answered.contains(key))
                return book->answered.value(key);
            FakeResponse response = handler(request, params);
            if (!key.isEmpty() && response.status < 300)
                book->answered.insert(key, response);
            return response;
        };
    };

    retail.on("GET", QStringLiteral("/api/v1/customers"),
              guarded([book](const RecordedRequest &request, const RouteParams &) {
                  if (!request.queryValue("format").isEmpty())
                      return demoCustomerExport(*book, request);
                  const int page = std::max(1, request.queryValue("page").toInt());
                  const int perPage = std::clamp(request.queryValue("per_page").toInt(), 1, 100);
                  const int total = int(book->customers.size());
                  Json data = Json::array();
                  for (int i = (page - 1) * perPage; i < total && i < page * perPage; ++i)
                      data.push_back(book->customers[std::size_t(i)]);
                  return FakeResponse::json(
                      200, Json{{"data", std::move(data)},
                                {"meta",
                                 {{"current_page", page},
                                  {"last_page", std::max(1, (total + perPage - 1) / perPage)},
                                  {"per_page", perPage},
                                  {"total", total}}}});
              }));

    retail.on("GET", QStringLiteral("/api/v1/customers/:id"),
              guarded([book](const RecordedRequest &, const RouteParams &params) {
                  const Json *customer = book->find(params.value("id"));
                  if (!customer)
                      return demoCustomerFailure(404, "Customer not found.");
                  return FakeResponse::json(200, Json{{"data", *customer}});
              }));

    // After ":id", so that it wins for "search".
    FakeBackend *backend = &retail;
    retail.on("GET", QStringLiteral("/api/v1/customers/search"),
              guarded([book, backend](const RecordedRequest &request, const RouteParams &) {
                  const QString query = request.queryValue("q").trimmed().toLower();
                  const int limit = std::clamp(request.queryValue("limit").toInt(), 1, 50);
                  Json hits = Json::array();
                  for (const Json &customer : book->customers) {
                      if (int(hits.size()) >= limit)
                          break;
                      const QString text =
                          (json::toQString(json::member(customer, "first_name")) +
                           QLatin1Char(' ') + json::toQString(json::member(customer, "last_name")) +
                           QLatin1Char(' ') + json::toQString(json::member(customer, "email")) +
                           QLatin1Char(' ') + json::toQString(json::member(customer, "phone")) +
                           QLatin1Char(' ') + demoCustomerTagText(customer))
                              .toLower();
                      if (!text.contains(query))
                          continue;
                      Json hit = customer;
                      hit["loyalty_tier_name"] = demoCustomerTierName(
                          *backend, request, json::toQString(json::member(customer, "id")));
                      hits.push_back(std::move(hit));
                  }
                  return FakeResponse::json(200, Json{{"data", {{"customers", std::move(hits)}}}});
              }));

    retail.on("POST", QStringLiteral("/api/v1/customers"),
              guarded(once([book](const RecordedRequest &request, const RouteParams &) {
                  const Json body = request.json();
                  const QString email = demoCustomerText(body, "email").trimmed().toLower();
                  const QString phone = demoCustomerText(body, "phone").trimmed();
                  for (const Json &existing : book->customers) {
                      if ((!email.isEmpty() &&
                           json::toQString(json::member(existing, "email")).toLower() == email) ||
                          (!phone.isEmpty() &&
                           json::toQString(json::member(existing, "phone")) == phone)) {
                          return FakeResponse::json(
                              409, Json{{"message", "A customer with this e-mail or phone exists."},
                                        {"data", {{"existing_customer", existing}}}});
                      }
                  }
                  const QString id = demo::customerId(book->nextCustomerNumber++);
                  CustomerModel::Fields fields;
                  fields.id = id;
                  Json customer = CustomerModel(fields).toJson();
                  demoCustomerApply(customer, body,
                                    {"email", "first_name", "last_name", "phone",
                                     "accepts_marketing", "note", "custom_fields", "tags",
                                     "tax_exempt"});
                  customer["created_at"] = customer["updated_at"] = "2025-06-01T09:00:00.000Z";
                  if (body.contains("address") && json::member(body, "address").is_object()) {
                      Json address = demoCustomerAddress(book->nextAddressId++, "", Json(), true);
                      demoCustomerApply(address, json::member(body, "address"),
                                        {"address1", "first_name", "last_name", "phone"});
                      customer["addresses"] = Json::array({address});
                      customer["default_address"] = address;
                  }
                  const double limit = body.contains("credit_limit") &&
                                               json::member(body, "credit_limit").is_number()
                                           ? json::member(body, "credit_limit").get<double>()
                                           : 0;
                  book->credit.insert(id, DemoCustomerCredit{limit, 0});
                  demoCustomerRefreshCredit(*book, customer);
                  book->customers.push_back(customer);
                  return FakeResponse::json(201, Json{{"data", customer}});
              })));

    retail.on(
        "PUT", QStringLiteral("/api/v1/customers/:id"),
        guarded([book](const RecordedRequest &request, const RouteParams &params) {
            Json *customer = book->find(params.value("id"));
            if (!customer)
                return demoCustomerFailure(404, "Customer not found.");
            const Json body = request.json();
            demoCustomerApply(*customer, body,
                              {"email", "first_name", "last_name", "phone", "accepts_marketing",
                               "note", "custom_fields", "tags", "tax_exempt"});
            if (body.contains("credit_limit") && json::member(body, "credit_limit").is_number())
                book->credit[params.value("id")].limit =
                    json::member(body, "credit_limit").get<double>();
            demoCustomerRefreshCredit(*book, *customer);
            return FakeResponse::json(200, Json{{"data", *customer}});
        }));

    // The customer's orders in the store's book, newest first.
    const std::shared_ptr<DemoSalesBook> sales = demoSalesBook(retail);
    retail.on("GET", QStringLiteral("/api/v1/customers/:id/orders"),
              guarded([sales](const RecordedRequest &request, const RouteParams &params) {
                  const Json &orders = sales->of(request).orders;
                  Json data = Json::array();
                  for (auto it = orders.crbegin(); it != orders.crend(); ++it) {
                      const Json &customer = json::member(*it, "customer");
                      if (json::textOf(json::member(*it, "customer_id")) == params.value("id") ||
                          (customer.is_object() &&
                           json::textOf(json::member(customer, "id")) == params.value("id")))
                          data.push_back(*it);
                  }
                  const auto total = std::int64_t(data.size());
                  return FakeResponse::json(
                      200,
                      Json{{"data", std::move(data)},
                           {"meta", {{"current_page", 1}, {"last_page", 1}, {"total", total}}}});
              }));

    retail.on("POST", QStringLiteral("/api/v1/customers/:id/addresses"),
              guarded(once([book](const RecordedRequest &request, const RouteParams &params) {
                  Json *customer = book->find(params.value("id"));
                  if (!customer)
                      return demoCustomerFailure(404, "Customer not found.");
                  const Json body = request.json();
                  Json address = demoCustomerAddress(book->nextAddressId++, "", "", false);
                  demoCustomerApply(address, body,
                                    {"address1", "address2", "city", "province", "country",
                                     "country_code", "zip", "first_name", "last_name", "phone",
                                     "company", "is_default"});
                  (*customer)["addresses"].push_back(address);
                  if (address["is_default"] == true)
                      demoCustomerSetDefault(*customer, json::textOf(address["id"]));
                  return FakeResponse::json(201, Json{{"data", address}});
              })));

    retail.on("PUT", QStringLiteral("/api/v1/customers/:id/addresses/:addressId"),
              guarded([book](const RecordedRequest &request, const RouteParams &params) {
                  Json *customer = book->find(params.value("id"));
                  if (!customer)
                      return demoCustomerFailure(404, "Customer not found.");
                  const QString addressId = params.value("addressId");
                  for (Json &address : (*customer)["addresses"]) {
                      if (json::textOf(address["id"]) != addressId)
                          continue;
                      demoCustomerApply(address, request.json(),
                                        {"first_name", "last_name", "company", "address1",
                                         "address2", "city", "province", "country", "zip", "phone",
                                         "is_default"});
                      const Json updated = address;
                      if (json::member(updated, "is_default") == true)
                          demoCustomerSetDefault(*customer, addressId);
                      return FakeResponse::json(200, Json{{"data", updated}});
                  }
                  return demoCustomerFailure(404, "Address not found.");
              }));

    retail.on("DELETE", QStringLiteral("/api/v1/customers/:id/addresses/:addressId"),
              guarded([book](const RecordedRequest &, const RouteParams &params) {
                  Json *customer = book->find(params.value("id"));
                  if (!customer)
                      return demoCustomerFailure(404, "Customer not found.");
                  const QString addressId = params.value("addressId");
                  Json kept = Json::array();
                  for (const Json &address : (*customer)["addresses"]) {
                      if (json::textOf(json::member(address, "id")) != addressId)
                          kept.push_back(address);
                  }
                  (*customer)["addresses"] = kept;
                  if (json::textOf((*customer)["default_address"]["id"]) == addressId) {
                      (*customer)["default_address"] = nullptr;
                      // The next address is promoted, as the server does.
                      if (!kept.empty())
                          demoCustomerSetDefault(*customer, json::textOf(kept[0]["id"]));
                  }
                  return FakeResponse::json(200, Json{{"success", true}});
              }));

    retail.on("POST", QStringLiteral("/api/v1/customers/:id/addresses/:addressId/set-default"),
              guarded([book](const RecordedRequest &, const RouteParams &params) {
                  Json *customer = book->find(params.value("id"));
                  if (!customer)
                      return demoCustomerFailure(404, "Customer not found.");
                  demoCustomerSetDefault(*customer, params.value("addressId"));
                  return FakeResponse::json(200, Json{{"data", *customer}});
              }));

    retail.on("GET", QStringLiteral("/api/v1/customers/:id/credit"),
              guarded([book](const RecordedRequest &, const RouteParams &params) {
                  const QString id = params.value("id");
                  if (!book->find(id))
                      return demoCustomerFailure(404, "Customer not found.");
                  const DemoCustomerCredit credit = book->credit.value(id);
                  Json orders = credit.orders;
                  if (orders.empty() && credit.used > 0)
                      orders.push_back(Json{{"id", "ord-" + id.toStdString()},
                                            {"order_number", "1042"},
                                            {"total", credit.used},
                                            {"created_at", "2025-06-10T11:30:00.000Z"}});
                  return FakeResponse::json(200,
                                            Json{{"data",
                                                  {{"credit_limit", credit.limit},
                                                   {"credit_used", credit.used},
                                                   {"available_credit", credit.limit - credit.used},
                                                   {"on_credit_orders", orders},
                                                   {"repayments", credit.repayments}}}});
              }));

    retail.on("POST", QStringLiteral("/api/v1/customers/:id/credit-repayments"),
              guarded(once([book](const RecordedRequest &request, const RouteParams &params) {
                  const QString id = params.value("id");
                  Json *customer = book->find(id);
                  if (!customer)
                      return demoCustomerFailure(404, "Customer not found.");
                  const Json body = request.json();
                  const double amount = DoubleConverter::fromJson(json::member(body, "amount"));
                  DemoCustomerCredit &credit = book->credit[id];
                  if (amount <= 0)
                      return demoCustomerFailure(422, "The amount must be more than zero.");
                  if (amount > credit.used + 0.005)
                      return demoCustomerFailure(422, "The amount is more than the balance owed.");
                  credit.used = std::max(0.0, credit.used - amount);
                  demoCustomerPayOrders(credit, amount, demoCustomerText(body, "order_id"));
                  Json record{{"id", book->nextRepaymentId++},
                              {"amount", amount},
                              {"payment_method", body.value("payment_method", "cash")},
                              {"reference", body.value("reference", Json())},
                              {"note", body.value("note", Json())},
                              {"created_at", "2025-06-15T10:00:00.000Z"}};
                  credit.repayments.push_back(record);
                  demoCustomerRefreshCredit(*book, *customer);
                  return FakeResponse::json(201, Json{{"data", record}});
              })));

    retail.on(
        "GET", QStringLiteral("/api/v1/customers/:id/credit/statement"),
        guarded([book](const RecordedRequest &request, const RouteParams &params) {
            const QString id = params.value("id");
            const Json *customer = book->find(id);
            if (!customer)
                return demoCustomerFailure(404, "Customer not found.");
            const DemoCustomerCredit credit = book->credit.value(id);
            double repaid = 0;
            Json lines = Json::array();
            double balance = 0;
            if (credit.used > 0 || !credit.repayments.empty()) {
                for (const Json &repayment : credit.repayments)
                    repaid += json::member(repayment, "amount").get<double>();
                balance = credit.used + repaid;
                lines.push_back(Json{{"date", "2025-06-10T11:30:00.000Z"},
                                     {"type", "charge"},
                                     {"reference", "#1042"},
                                     {"description", "Sale on credit"},
                                     {"debit", balance},
                                     {"credit", 0},
                                     {"running_balance", balance}});
                for (const Json &repayment : credit.repayments) {
                    balance -= json::member(repayment, "amount").get<double>();
                    lines.push_back(Json{{"date", json::member(repayment, "created_at")},
                                         {"type", "repayment"},
                                         {"reference", json::member(repayment, "reference")},
                                         {"description", "Repayment"},
                                         {"debit", 0},
                                         {"credit", json::member(repayment, "amount")},
                                         {"running_balance", balance}});
                }
            }
            const QString from = request.queryValue("from");
            const QString to = request.queryValue("to");
            if (request.queryValue("format") == QLatin1String("pdf")) {
                QStringList text{QStringLiteral("Credit statement"),
                                 json::toQString(json::member((*customer), "first_name")) +
                                     QLatin1Char(' ') +
                                     json::toQString(json::member((*customer), "last_name")),
                                 from + QStringLiteral(" to ") + to, QString()};
                for (const Json &line : lines)
                    text << json::toQString(json::member(line, "type")) + QStringLiteral("  ") +
                                json::textOf(json::member(line, "debit")) + QStringLiteral(" / ") +
                                json::textOf(json::member(line, "credit")) +
                                QStringLiteral("  balance ") +
                                json::textOf(json::member(line, "running_balance"));
                return FakeResponse::raw(200, demoStatementPdf(text), "application/pdf");
            }
            return FakeResponse::json(
                200, Json{{"data",
                           {{"period", {{"from", from.toStdString()}, {"to", to.toStdString()}}},
                            {"opening_balance", 0},
                            {"closing_balance", credit.used},
                            {"totals", {{"debit", credit.used + repaid}, {"credit", repaid}}},
                            {"transactions", lines}}}});
        }));

    // What each customer has bought and spent, as the book of orders has it.
    const auto figures = [sales](const RecordedRequest &request, const RouteParams &,
                                 const FakeBackend::Next &next) {
        FakeResponse answer = next();
        if (answer.status != 200 || !answer.body.is_object() || !answer.body.contains("data"))
            return answer;
        const QList<DemoBookSale> book = demoBookSales(sales->of(request).orders);
        Json &data = answer.body["data"];
        if (data.is_array()) {
            for (Json &customer : data)
                demoCustomerFigures(customer, book);
        } else if (data.is_object() && json::member(data, "customers").is_array()) {
            for (Json &customer : data["customers"])
                demoCustomerFigures(customer, book);
        } else {
            demoCustomerFigures(data, book);
        }
        return answer;
    };
    retail.onFilter("GET", QStringLiteral("/api/v1/customers"), figures);
    retail.onFilter("GET", QStringLiteral("/api/v1/customers/:id"), figures);
    retail.onFilter("GET", QStringLiteral("/api/v1/customers/search"), figures);
}

} // namespace kelvra::test

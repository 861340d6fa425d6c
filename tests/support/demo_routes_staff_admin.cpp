// Demo routes of the store administration panel's staff section: each store's 30 staff members
// (every role, one whose e-mail and phone belong to a sign-in account), paged 25 at a time, with
// their writes under "staff:write", kept for the backend's life.
//
// A PIN is only ever told to the server: no answer carries one, only "has_pos_pin". A create
// with an Idempotency-Key seen before answers the first result and adds nothing.

#include "support/demo_routes.h"
#include "support/fake_backend.h"

#include <QtCore/QHash>
#include <QtCore/QMutex>
#include <QtCore/QRegularExpression>
#include <QtCore/QString>

#include <algorithm>
#include <memory>

namespace kelvra::test {

namespace {

struct DemoAdminStaffBook {
    QMutex mutex;
    QHash<QString, Json> staff;   // store -> members, in list order
    QHash<QString, Json> created; // "<store>|<key>" -> first answer
    int nextId = 700;
};

QString demoStaffStoreOf(const RecordedRequest &request)
{
    const std::optional<Json> store = demoRetailStoreOf(request);
    if (!store)
        return QString();
    const Json &id = json::member(*store, "id");
    return id.is_string() ? QString::fromStdString(id.get<std::string>())
                          : QString::fromStdString(id.dump());
}

Json demoStaffPermissions(const std::string &role)
{
    const bool all = role == "store_owner" || role == "store_admin";
    const bool manager = all || role == "store_manager";
    return Json{{"can_apply_discounts", true},
                {"can_override_price", true},
                {"can_price_below_cost", all},
                {"can_void_orders", all},
                {"can_process_refunds", manager},
                {"can_open_drawer", true},
                {"can_view_reports", all},
                {"can_manage_customers", manager},
                {"can_redeem_loyalty", manager},
                {"can_manage_credit", manager},
                {"can_view_sales_reports", manager},
                {"can_view_profit_reports", manager},
                {"can_view_tax_reports", manager},
                {"can_view_inventory_reports", manager},
                {"can_view_customers_reports", manager},
                {"can_view_expenses_reports", all},
                {"can_manage_inventory", manager},
                {"can_receive_stock", manager},
                {"can_count_stock", manager},
                {"can_transfer_stock", manager},
                {"can_manage_products", manager},
                {"max_discount_percent", manager ? 100 : 15}};
}

Json demoStaffMember(const std::string &id, const std::string &name, const std::string &email,
                     const Json &phone, const std::string &role, bool pin, bool identity)
{
    return Json{{"id", id},
                {"name", name},
                {"email", email},
                {"phone", phone},
                {"spatie_role", role},
                {"role", role == "store_owner"   ? "owner"
                         : role == "store_admin" ? "admin"
                                                 : "staff"},
                {"has_pos_pin", pin},
                {"has_auth_identity", identity},
                {"pos_permissions", demoStaffPermissions(role)}};
}

// The manager and the cashier who sign in at the till, then 28 colleagues of every role.
Json demoStaffAtStart()
{
    Json staff = Json::array();
    staff.push_back(demoStaffMember("501", "Mariyam Shareef", "mariyam@kelvra.test", "+9607771501",
                                    "store_manager", true, true));
    staff.push_back(
        demoStaffMember("502", "Ali Hameed", "ali@kelvra.test", nullptr, "pos_staff", true, false));
    static const char *const names[] = {
        "Aishath Rasheed", "Hassan Naseer",   "Fathimath Latheef", "Ibrahim Shiyam",
        "Mohamed Waheed",  "Hawwa Saeed",     "Ahmed Nazim",       "Aminath Shifa",
        "Hussain Fayaz",   "Mariyam Niuma",   "Abdulla Rishwan",   "Khadeeja Inaya",
        "Ismail Zahir",    "Shaheen Ali",     "Moosa Ashraf",      "Zeenath Hilmy",
        "Yoosuf Areef",    "Nashwa Mohamed",  "Ali Shinaz",        "Mausooma Adam",
        "Ahmed Shafeeq",   "Raheema Zubair",  "Imran Hamdhoon",    "Sofia Nadheem",
        "Adam Azim",       "Thasneem Jaleel", "Hamid Rilwan",      "Lamya Ibrahim",
    };
    static const char *const roles[] = {"store_owner", "store_admin", "store_manager",
                                        "store_staff", "pos_staff"};
    int index = 0;
    for (const char *name : names) {
        const std::string id = std::to_string(503 + index);
        Json phone = index % 3 == 0 ? Json("+96077715" + std::to_string(10 + index)) : Json();
        staff.push_back(demoStaffMember(id, name, "staff" + id + "@kelvra.test", phone,
                                        roles[index % 5], index % 2 == 0, false));
        ++index;
    }
    return staff;
}

FakeResponse demoAdminStaffInvalid(const std::string &field, const std::string &message)
{
    return FakeResponse::json(422, Json{{"message", message}, {"errors", {{field, {message}}}}});
}

QString demoStaffText(const Json &body, const char *key)
{
    const Json &value = json::member(body, key);
    return value.is_string() ? QString::fromStdString(value.get<std::string>()).trimmed()
                             : QString();
}

const QStringList &demoAdminStaffRoles()
{
    static const QStringList roles{QStringLiteral("store_owner"), QStringLiteral("store_admin"),
                                   QStringLiteral("store_manager"), QStringLiteral("store_staff"),
                                   QStringLiteral("pos_staff")};
    return roles;
}

// The member's fields as sent, refused as the server refuses them; a member whose e-mail and
// phone belong to an account keeps them.
std::optional<FakeResponse> demoStaffInto(const Json &body, const Json &others, Json &member)
{
    const QString name = demoStaffText(body, "name");
    if (name.isEmpty())
        return demoAdminStaffInvalid("name", "The name field is required.");
    const QString email = demoStaffText(body, "email");
    if (email.isEmpty() || !email.contains(QLatin1Char('@')))
        return demoAdminStaffInvalid("email", "The email must be a valid email address.");
    const QString role = demoStaffText(body, "role");
    if (!demoAdminStaffRoles().contains(role))
        return demoAdminStaffInvalid("role", "The selected role is invalid.");
    const bool managed = json::member(member, "has_auth_identity") == Json(true);
    for (const Json &other : others) {
        if (json::member(other, "id") != json::member(member, "id") &&
            json::member(other, "email") == Json(email.toStdString()) && !managed)
            return demoAdminStaffInvalid("email", "The email has already been taken.");
    }
    member["name"] = name.toStdString();
    if (!managed) {
        member["email"] = email.toStdString();
        const QString phone = demoStaffText(body, "phone");
        member["phone"] = phone.isEmpty() ? Json() : Json(phone.toStdString());
    }
    member["spatie_role"] = role.toStdString();
    const Json &permissions = json::member(body, "pos_permissions");
    if (permissions.is_object())
        member["pos_permissions"] = permissions;
    return std::nullopt;
}

bool demoStaffPinValid(const QString &pin)
{
    static const QRegularExpression fourDigits(QStringLiteral("^\\d{4}$"));
    return fourDigits.match(pin).hasMatch();
}

} // namespace

void registerDemoStaffAdminRoutes(FakeBackend &retail, DemoWriteRefusal refusal)
{
    auto book = std::make_shared<DemoAdminStaffBook>();
    const auto staffOf = [book](const QString &store) -> Json & {
        if (!book->staff.contains(store))
            book->staff.insert(store, demoStaffAtStart());
        return book->staff[store];
    };
    const auto find = [](Json &staff, const QString &id) -> Json * {
        for (Json &member : staff) {
            if (json::member(member, "id") == Json(id.toStdString()))
                return &member;
        }
        return nullptr;
    };
    const auto unauthenticated = [] {
        return FakeResponse::json(401, Json{{"message", "Unauthenticated."}});
    };
    const auto notFound = [] {
        return FakeResponse::json(404, Json{{"message", "Staff member not found."}});
    };

    retail.on(
        "GET", QStringLiteral("/api/v1/staff"),
        [book, staffOf, unauthenticated](const RecordedRequest &request, const RouteParams &) {
            const QString store = demoStaffStoreOf(request);
            if (store.isEmpty())
                return unauthenticated();
            const int perPage =
                std::clamp(request.queryValue(QStringLiteral("per_page")).toInt(), 0, 100);
            const int size = perPage > 0 ? perPage : 15;
            const int page = std::max(1, request.queryValue(QStringLiteral("page")).toInt());
            QMutexLocker lock(&book->mutex);
            const Json &staff = staffOf(store);
            const int total = int(staff.size());
            Json rows = Json::array();
            for (int i = (page - 1) * size; i < std::min(total, page * size); ++i)
                rows.push_back(staff[std::size_t(i)]);
            return FakeResponse::json(200,
                                      Json{{"data", std::move(rows)},
                                           {"meta",
                                            {{"current_page", page},
                                             {"per_page", size},
                                             {"last_page", std::max(1, (total + size - 1) / size)},
                                             {"total", total}}}});
        });
    // Beside "current", which the session routes answer.
    retail.onFilter("GET", QStringLiteral("/api/v1/staff/:id"),
                    [book, staffOf, find, unauthenticated,
                     notFound](const RecordedRequest &request, const RouteParams &params,
                               const FakeBackend::Next &next) {
                        const QString id = params.value(QStringLiteral("id"));
                        if (id == QStringLiteral("current"))
                            return next();
                        const QString store = demoStaffStoreOf(request);
                        if (store.isEmpty())
                            return unauthenticated();
                        QMutexLocker lock(&book->mutex);
                        const Json *member = find(staffOf(store), id);
                        if (!member)
                            return notFound();
                        return FakeResponse::json(200, Json{{"data", *member}});
                    });
    retail.on("POST", QStringLiteral("/api/v1/staff"),
              [book, staffOf, refusal](const RecordedRequest &request, const RouteParams &) {
                  if (std::optional<FakeResponse> refused = refusal(request, "staff:write"))
                      return *refused;
                  const std::optional<Json> body = demoObjectBody(request);
                  if (!body)
                      return demoAdminStaffInvalid("name", "The name field is required.");
                  const QString store = demoStaffStoreOf(request);
                  const QString key = QString::fromUtf8(request.header("idempotency-key"));
                  const QString keyed = store + QLatin1Char('|') + key;
                  QMutexLocker lock(&book->mutex);
                  if (!key.isEmpty() && book->created.contains(keyed))
                      return FakeResponse::json(201, book->created.value(keyed));
                  Json &staff = staffOf(store);
                  Json member{{"id", std::to_string(book->nextId)},
                              {"has_pos_pin", false},
                              {"has_auth_identity", false},
                              {"pos_permissions", Json::object()}};
                  if (std::optional<FakeResponse> invalid = demoStaffInto(*body, staff, member))
                      return *invalid;
                  const QString pin = demoStaffText(*body, "pos_pin");
                  if (!pin.isEmpty()) {
                      if (!demoStaffPinValid(pin))
                          return demoAdminStaffInvalid("pos_pin", "The POS PIN must be 4 digits.");
                      member["has_pos_pin"] = true;
                  }
                  ++book->nextId;
                  staff.push_back(member);
                  const Json answer{{"data", member}, {"message", "Staff member created."}};
                  if (!key.isEmpty())
                      book->created.insert(keyed, answer);
                  return FakeResponse::json(201, answer);
              });
    retail.on("PUT", QStringLiteral("/api/v1/staff/:id"),
              [book, staffOf, find, refusal, notFound](const RecordedRequest &request,
                                                       const RouteParams &params) {
                  if (std::optional<FakeResponse> refused = refusal(request, "staff:write"))
                      return *refused;
                  const std::optional<Json> body = demoObjectBody(request);
                  if (!body)
                      return demoAdminStaffInvalid("name", "The name field is required.");
                  QMutexLocker lock(&book->mutex);
                  Json &staff = staffOf(demoStaffStoreOf(request));
                  Json *member = find(staff, params.value(QStringLiteral("id")));
                  if (!member)
                      return notFound();
                  Json next = *member;
                  if (std::optional<FakeResponse> invalid = demoStaffInto(*body, staff, next))
                      return *invalid;
                  *member = next;
                  return FakeResponse::json(200, Json{{"data", next}});
              });
    retail.on("PUT", QStringLiteral("/api/v1/staff/:id/pin"),
              [book, staffOf, find, refusal, notFound](const RecordedRequest &request,
                                                       const RouteParams &params) {
                  if (std::optional<FakeResponse> refused = refusal(request, "staff:write"))
                      return *refused;
                  const std::optional<Json> body = demoObjectBody(request);
                  const QString pin = body ? demoStaffText(*body, "pin") : QString();
                  if (!demoStaffPinValid(pin))
                      return demoAdminStaffInvalid("pin", "The PIN must be 4 digits.");
                  QMutexLocker lock(&book->mutex);
                  Json *member =
                      find(staffOf(demoStaffStoreOf(request)), params.value(QStringLiteral("id")));
                  if (!member)
                      return notFound();
                  (*member)["has_pos_pin"] = true;
                  return FakeResponse::json(200, Json{{"message", "PIN updated."}});
              });
    retail.on("DELETE", QStringLiteral("/api/v1/staff/:id/pin"),
              [book, staffOf, find, refusal, notFound](const RecordedRequest &request,
                                                       const RouteParams &params) {
                  if (std::optional<FakeResponse> refused = refusal(request, "staff:write"))
                      return *refused;
                  QMutexLocker lock(&book->mutex);
                  Json *member =
                      find(staffOf(demoStaffStoreOf(request)), params.value(QStringLiteral("id")));
                  if (!member)
                      return notFound();
                  (*member)["has_pos_pin"] = false;
                  return FakeResponse::json(200, Json{{"message", "PIN removed."}});
              });
    retail.on(
        "DELETE", QStringLiteral("/api/v1/staff/:id"),
        [book, staffOf, refusal, notFound](const RecordedRequest &request,
                                           const RouteParams &params) {
            if (std::optional<FakeResponse> refused = refusal(request, "staff:write"))
                return *refused;
            const std::string id = params.value(QStringLiteral("id")).toStdString();
            QMutexLocker lock(&book->mutex);
            Json &staff = staffOf(demoStaffStoreOf(request));
            for (auto it = staff.begin(); it != staff.end(); ++it) {
                if (json::member(*it, "id") == Json(id)) {
                    staff.erase(it);
                    return FakeResponse::json(200, Json{{"message", "Staff member removed."}});
                }
            }
            return notFound();
        });
}

} // namespace kelvra::test

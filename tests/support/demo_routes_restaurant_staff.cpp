// The bistro's staff book for the demo road: the list, the manager's changes, PINs and account
// invitations, kept for the backend's life.

#include "support/demo_routes.h"

#include "foundation/utils/json.h"
#include "support/fake_backend.h"

#include <QtCore/QHash>
#include <QtCore/QRegularExpression>

#include <memory>

using namespace Qt::StringLiterals;

namespace kelvra::test {

namespace {

// The shared list names the leads' connected accounts "active"; the staff page's word is "linked".
Json demoStaffBookStart()
{
    Json staff = demoBistroStaff();
    const std::string invited = demo::bistroStaffId(demo::kInvitedStaffNumber).toStdString();
    for (Json &member : staff) {
        if (member["account_status"] == Json("active"))
            member["account_status"] = "linked";
        // One invitation is waiting, so its link works from the start.
        if (member["id"] == Json(invited)) {
            member["account_access_enabled"] = true;
            member["account_status"] = "invited";
        }
    }
    return staff;
}

struct DemoStaffBook {
    Json staff = demoStaffBookStart();
    // The PINs in use: the sign-in PINs of the demo's staff, then those set here.
    QHash<QString, QString> pinByStaffId{
        {demo::bistroStaffId(601), QString::fromLatin1(demo::kRestaurantManagerPin)},
        {demo::bistroStaffId(602), QString::fromLatin1(demo::kRestaurantServerPin)},
    };
    QHash<QByteArray, Json> createdByKey;
    int nextNumber = 606;

    Json *member(const QString &id)
    {
        for (Json &entry : staff)
            if (json::textOf(entry["id"]) == id)
                return &entry;
        return nullptr;
    }
    bool pinTaken(const QString &pin, const QString &exceptId) const
    {
        for (auto it = pinByStaffId.begin(); it != pinByStaffId.end(); ++it)
            if (it.value() == pin && it.key() != exceptId)
                return true;
        return false;
    }
};

FakeResponse demoStaffOk(Json data)
{
    return FakeResponse::json(200, Json{{"success", true}, {"data", std::move(data)}});
}

FakeResponse demoStaffInvalid(const char *field, const char *message)
{
    return FakeResponse::json(
        422, Json{{"message", message}, {"errors", {{field, Json::array({message})}}}});
}

FakeResponse demoStaffNotFound()
{
    return FakeResponse::json(404, Json{{"message", "Staff member not found."}});
}

const QStringList &demoStaffRoles()
{
    static const QStringList roles{u"owner"_s,      u"manager"_s, u"server"_s,     u"bartender"_s,
                                   u"host"_s,       u"busser"_s,  u"cook"_s,       u"chef"_s,
                                   u"dishwasher"_s, u"cashier"_s, u"supervisor"_s, u"prep"_s,
                                   u"runner"_s};
    return roles;
}

// Staff writes: a bistro request from a manager or the owner.
std::optional<FakeResponse> demoStaffWriteRefusal(const RecordedRequest &request)
{
    if (std::optional<FakeResponse> refusal = demoRestaurantRefusal(request))
        return refusal;
    const std::optional<QString> role = demoRestaurantStaffRole(request);
    if (!role || (*role != u"manager"_s && *role != u"owner"_s))
        return FakeResponse::json(403, Json{{"message", "Only a manager can change staff."}});
    return std::nullopt;
}

bool demoStaffPinShape(const QString &pin)
{
    static const QRegularExpression fourDigits(u"^\\d{4}$"_s);
    return fourDigits.match(pin).hasMatch();
}

// Copies the editable members of `body` that it holds onto `member`; a refusal when a value
// is not acceptable.
std::optional<FakeResponse> demoStaffApply(Json &member, const Json &body)
{
    for (const char *key : {"first_name", "last_name"}) {
        if (!body.contains(key))
            continue;
        if (!json::member(body, key).is_string() ||
            json::textOf(json::member(body, key)).trimmed().isEmpty())
            return demoStaffInvalid(key, "This field is required.");
        member[key] = json::member(body, key);
    }
    for (const char *key : {"email", "phone"}) {
        if (body.contains(key) &&
            (json::member(body, key).is_string() || json::member(body, key).is_null()))
            member[key] = json::member(body, key);
    }
    if (body.contains("role")) {
        if (!json::member(body, "role").is_string() ||
            !demoStaffRoles().contains(json::textOf(json::member(body, "role"))))
            return demoStaffInvalid("role", "The role is not valid.");
        member["role"] = json::member(body, "role");
    }
    if (body.contains("status")) {
        static const QStringList statuses{u"active"_s, u"inactive"_s, u"on_leave"_s,
                                          u"terminated"_s};
        if (!json::member(body, "status").is_string() ||
            !statuses.contains(json::textOf(json::member(body, "status"))))
            return demoStaffInvalid("status", "The status is not valid.");
        member["status"] = json::member(body, "status");
    }
    if (body.contains("hourly_rate")) {
        if (!json::member(body, "hourly_rate").is_number() &&
            !json::member(body, "hourly_rate").is_null())
            return demoStaffInvalid("hourly_rate", "The hourly rate must be a number.");
        member["hourly_rate"] = json::member(body, "hourly_rate");
    }
    if (body.contains("account_access_enabled") &&
        json::member(body, "account_access_enabled").is_boolean()) {
        const bool on = json::member(body, "account_access_enabled").get<bool>();
        member["account_access_enabled"] = on;
        const QString account = json::textOf(member["account_status"]);
        if (on && (account == u"pos_only"_s || account.isEmpty()))
            member["account_status"] = "not_invited";
        if (!on && account != u"linked"_s)
            member["account_status"] = "pos_only";
    }
    if (member["account_access_enabled"] == Json(true) &&
        json::textOf(member["email"]).trimmed().isEmpty())
        return demoStaffInvalid("email", "An email is required for account access.");
    return std::nullopt;
}

} // namespace

void registerDemoRestaurantStaffRoutes(FakeBackend &restaurant)
{
    const auto book = std::make_shared<DemoStaffBook>();

    restaurant.on("GET", u"/api/v1/staff"_s,
                  demoBistroRoute([book](const RecordedRequest &request, const RouteParams &) {
                      const QString activeOnly = request.queryValue(u"active_only"_s);
                      const bool onlyActive = activeOnly == u"true"_s || activeOnly == u"1"_s;
                      Json staff = Json::array();
                      for (const Json &member : book->staff)
                          if (!onlyActive || json::member(member, "status") == Json("active"))
                              staff.push_back(member);
                      return demoStaffOk(std::move(staff));
                  }));

    restaurant.on(
        "POST", u"/api/v1/staff"_s, [book](const RecordedRequest &request, const RouteParams &) {
            if (std::optional<FakeResponse> refusal = demoStaffWriteRefusal(request))
                return std::move(*refusal);
            const std::optional<Json> body = demoObjectBody(request);
            if (!body)
                return FakeResponse::json(400, Json{{"message", "The body must be an object."}});
            const QByteArray key = request.header("idempotency-key");
            if (!key.isEmpty() && book->createdByKey.contains(key))
                return demoStaffOk(book->createdByKey.value(key));
            for (const char *required : {"first_name", "last_name"})
                if (!body->contains(required))
                    return demoStaffInvalid(required, "This field is required.");
            const QString id = demo::bistroStaffId(book->nextNumber);
            Json member{{"id", id.toStdString()},
                        {"first_name", nullptr},
                        {"last_name", nullptr},
                        {"email", nullptr},
                        {"phone", nullptr},
                        {"avatar_url", nullptr},
                        {"role", "server"},
                        {"status", "active"},
                        {"hourly_rate", nullptr},
                        {"has_pos_pin", false},
                        {"account_access_enabled", false},
                        {"account_status", "pos_only"},
                        {"can_void_orders", false},
                        {"can_apply_discounts", false},
                        {"can_refund", false},
                        {"can_manage_cash", false},
                        {"can_view_reports", false},
                        {"hire_date", nullptr},
                        {"created_at", nullptr},
                        {"updated_at", nullptr}};
            if (std::optional<FakeResponse> refusal = demoStaffApply(member, *body))
                return std::move(*refusal);
            const Json &pin = json::member(*body, "pin_code");
            if (!pin.is_null()) {
                const QString text = json::textOf(pin);
                if (!pin.is_string() || !demoStaffPinShape(text))
                    return demoStaffInvalid("pin_code", "The PIN must be 4 digits.");
                if (book->pinTaken(text, QString()))
                    return demoStaffInvalid("pin_code", "This PIN is already in use.");
                book->pinByStaffId.insert(id, text);
                member["has_pos_pin"] = true;
            }
            ++book->nextNumber;
            book->staff.push_back(member);
            if (!key.isEmpty())
                book->createdByKey.insert(key, member);
            return demoStaffOk(member);
        });

    restaurant.on(
        "PUT", u"/api/v1/staff/:id"_s,
        [book](const RecordedRequest &request, const RouteParams &params) {
            if (std::optional<FakeResponse> refusal = demoStaffWriteRefusal(request))
                return std::move(*refusal);
            Json *member = book->member(params.value(u"id"_s));
            if (!member)
                return demoStaffNotFound();
            const std::optional<Json> body = demoObjectBody(request);
            if (!body)
                return FakeResponse::json(400, Json{{"message", "The body must be an object."}});
            Json changed = *member;
            if (std::optional<FakeResponse> refusal = demoStaffApply(changed, *body))
                return std::move(*refusal);
            *member = changed;
            return demoStaffOk(*member);
        });

    restaurant.on("DELETE", u"/api/v1/staff/:id"_s,
                  [book](const RecordedRequest &request, const RouteParams &params) {
                      if (std::optional<FakeResponse> refusal = demoStaffWriteRefusal(request))
                          return std::move(*refusal);
                      Json *member = book->member(params.value(u"id"_s));
                      if (!member)
                          return demoStaffNotFound();
                      // Terminated, not erased: employment and history stay.
                      (*member)["status"] = "terminated";
                      return FakeResponse::json(
                          200, Json{{"success", true}, {"message", "Staff member terminated."}});
                  });

    restaurant.on(
        "PUT", u"/api/v1/staff/:id/pin"_s,
        [book](const RecordedRequest &request, const RouteParams &params) {
            if (std::optional<FakeResponse> refusal = demoStaffWriteRefusal(request))
                return std::move(*refusal);
            const QString id = params.value(u"id"_s);
            Json *member = book->member(id);
            if (!member)
                return demoStaffNotFound();
            const Json body = demoObjectBody(request).value_or(Json());
            const Json &pin = json::member(body, "pin_code");
            const QString text = json::textOf(pin);
            if (!pin.is_string() || !demoStaffPinShape(text))
                return demoStaffInvalid("pin_code", "The PIN must be 4 digits.");
            if (book->pinTaken(text, id))
                return demoStaffInvalid("pin_code", "This PIN is already in use.");
            book->pinByStaffId.insert(id, text);
            (*member)["has_pos_pin"] = true;
            return FakeResponse::json(200, Json{{"success", true}, {"message", "PIN updated."}});
        });

    restaurant.on("POST", u"/api/v1/staff/:id/invitation"_s,
                  [book](const RecordedRequest &request, const RouteParams &params) {
                      if (std::optional<FakeResponse> refusal = demoStaffWriteRefusal(request))
                          return std::move(*refusal);
                      Json *member = book->member(params.value(u"id"_s));
                      if (!member)
                          return demoStaffNotFound();
                      if ((*member)["account_access_enabled"] != Json(true) ||
                          json::textOf((*member)["email"]).isEmpty())
                          return demoStaffInvalid(
                              "email", "Turn on account sign-in with an email address first.");
                      if ((*member)["account_status"] == Json("linked"))
                          return demoStaffInvalid("account_status",
                                                  "The account is already connected.");
                      (*member)["account_status"] = "invited";
                      return demoStaffOk(*member);
                  });

    restaurant.on("DELETE", u"/api/v1/staff/:id/invitation"_s,
                  [book](const RecordedRequest &request, const RouteParams &params) {
                      if (std::optional<FakeResponse> refusal = demoStaffWriteRefusal(request))
                          return std::move(*refusal);
                      Json *member = book->member(params.value(u"id"_s));
                      if (!member)
                          return demoStaffNotFound();
                      if ((*member)["account_status"] == Json("linked"))
                          return demoStaffInvalid("account_status",
                                                  "The account is already connected.");
                      (*member)["account_status"] = "revoked";
                      return demoStaffOk(*member);
                  });

    // The invitation link's token is the member's demo::staffInvitationToken.
    const auto invited = [book](const RecordedRequest &request) -> Json * {
        const QString token =
            json::textOf(json::member(demoObjectBody(request).value_or(Json()), "token"));
        for (Json &member : book->staff) {
            if (member["account_status"] == Json("invited") &&
                demo::staffInvitationToken(json::textOf(member["id"])) == token)
                return &member;
        }
        return nullptr;
    };
    restaurant.on("POST", u"/api/v1/staff-invitations/preview"_s,
                  [invited](const RecordedRequest &request, const RouteParams &) {
                      const Json *member = invited(request);
                      if (!member)
                          return FakeResponse::json(
                              404, Json{{"message", "This invitation is not valid any more."}});
                      return demoStaffOk(Json{{"restaurant_name", "Kelvra Demo Bistro"},
                                              {"role", json::member((*member), "role")},
                                              {"email", json::member((*member), "email")},
                                              {"expires_in_days", 7}});
                  });
    restaurant.on("POST", u"/api/v1/staff-invitations/accept"_s,
                  [invited](const RecordedRequest &request, const RouteParams &) {
                      Json *member = invited(request);
                      if (!member)
                          return FakeResponse::json(
                              404, Json{{"message", "This invitation is not valid any more."}});
                      const QString accessToken = json::textOf(
                          json::member(demoObjectBody(request).value_or(Json()), "access_token"));
                      if (!demoAccountAccessTokenValid(accessToken))
                          return FakeResponse::json(401, Json{{"message", "Sign in to accept."}});
                      (*member)["account_status"] = "linked";
                      return FakeResponse::json(
                          200, Json{{"success", true}, {"message", "Invitation accepted."}});
                  });
}

} // namespace kelvra::test

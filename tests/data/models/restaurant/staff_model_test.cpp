#include "data/models/restaurant/create_staff_request.h"
#include "data/models/restaurant/staff_model.h"
#include "foundation/config/env_config.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

using kelvra::test::fieldOf;
using namespace kelvra;

namespace {

using Fields = RestaurantStaffModel::Fields;

Fields fieldsWith(const std::function<void(Fields &)> &change)
{
    Fields fields;
    change(fields);
    return fields;
}

struct ShapeCase {
    const char *name;
    const char *json;
    Fields expected;
};

// Only a missing or null value takes a default; everything else is read as sent.
TEST(RestaurantStaffModel, ReadsEachAcceptedShape)
{
    const QDateTime hired(QDate(2024, 3, 1), QTime(0, 0), Qt::LocalTime);
    const QDateTime created(QDate(2024, 3, 1), QTime(8, 30, 15, 250), Qt::UTC);
    const ShapeCase cases[] = {
        {"empty object gives the defaults", R"({})", Fields{}},
        {"nulls give the defaults",
         R"({"id": null, "first_name": null, "role": null, "status": null,
             "hourly_rate": null, "has_pos_pin": null, "account_status": null,
             "can_refund": null, "hire_date": null})",
         Fields{}},
        {"numeric id becomes text", R"({"id": 42})",
         fieldsWith([](Fields &f) { f.id = QStringLiteral("42"); })},
        {"text id stays text", R"({"id": "st_9"})",
         fieldsWith([](Fields &f) { f.id = QStringLiteral("st_9"); })},
        {"integer hourly rate reads as whole cents", R"({"hourly_rate": 15})",
         fieldsWith([](Fields &f) { f.hourlyRateCents = 1500; })},
        {"a rate's third decimal rounds once into cents", R"({"hourly_rate": 12.345})",
         fieldsWith([](Fields &f) { f.hourlyRateCents = 1235; })},
        {"wire texts map to their values", R"({"role": "prep", "status": "on_leave"})",
         fieldsWith([](Fields &f) {
             f.role = RestaurantStaffRole::prep;
             f.status = StaffStatus::onLeave;
         })},
        {"unknown account status is held unchanged", R"({"account_status": "archived"})",
         fieldsWith([](Fields &f) { f.accountStatus = QStringLiteral("archived"); })},
        {"a full record",
         R"({"id": 7, "first_name": "Aisha", "last_name": "Naseem", "email": "a@example.mv",
             "phone": "+9607771234", "avatar_url": "https://cdn.example.mv/a.png",
             "role": "manager", "status": "inactive", "hourly_rate": 12.75,
             "has_pos_pin": true, "account_access_enabled": true, "account_status": "linked",
             "pin_code": "1234", "can_void_orders": true, "can_apply_discounts": true,
             "can_refund": true, "can_manage_cash": true, "can_view_reports": true,
             "hire_date": "2024-03-01", "created_at": "2024-03-01T08:30:15.250Z",
             "updated_at": "2024-03-01T13:30:15.250+05:00", "extra": [1, 2]})",
         fieldsWith([&](Fields &f) {
             f.id = QStringLiteral("7");
             f.firstName = QStringLiteral("Aisha");
             f.lastName = QStringLiteral("Naseem");
             f.email = QStringLiteral("a@example.mv");
             f.phone = QStringLiteral("+9607771234");
             f.avatarUrl = QStringLiteral("https://cdn.example.mv/a.png");
             f.role = RestaurantStaffRole::manager;
             f.status = StaffStatus::inactive;
             f.hourlyRateCents = 1275;
             f.hasPosPin = true;
             f.accountAccessEnabled = true;
             f.accountStatus = QStringLiteral("linked");
             // "pin_code" is dropped: no PIN in the record.
             f.canVoidOrders = f.canApplyDiscounts = f.canRefund = true;
             f.canManageCash = f.canViewReports = true;
             f.hireDate = hired;
             f.createdAt = created;
             f.updatedAt = created; // the same instant in another offset
         })},
    };
    for (const ShapeCase &c : cases) {
        SCOPED_TRACE(c.name);
        const RestaurantStaffModel model = RestaurantStaffModel::fromJson(Json::parse(c.json));
        EXPECT_EQ(model.fields(), c.expected) << model.toString().toStdString();
    }
}

struct RefusedCase {
    const char *json;
    const char *expectedText; // part of the message
};

TEST(RestaurantStaffModel, RefusesValuesOutsideTheirSetNamingThem)
{
    const RefusedCase cases[] = {
        {R"({"role": "sommelier"})",
         "\"sommelier\"; accepted: owner, manager, server, bartender, host, busser, cook, chef, "
         "dishwasher, cashier, supervisor, prep, runner."},
        {R"({"role": "Server"})", "\"Server\""},
        {R"({"status": "retired"})", "\"retired\"; accepted: active, inactive, on_leave, "
                                     "terminated."},
    };
    for (const RefusedCase &c : cases) {
        SCOPED_TRACE(c.json);
        try {
            RestaurantStaffModel::fromJson(Json::parse(c.json));
            ADD_FAILURE() << "expected a failure";
        } catch (const std::invalid_argument &e) {
            EXPECT_NE(std::string(e.what()).find(c.expectedText), std::string::npos) << e.what();
        }
    }
}

TEST(RestaurantStaffModel, RefusesWrongKindsInsteadOfConverting)
{
    const char *cases[] = {
        R"([])",
        R"({"first_name": 5})",
        R"({"email": false})",
        R"({"role": 2})",
        R"({"hourly_rate": "15.00"})",
        R"({"hourly_rate": true})",
        // No one is paid below nothing, and no sum could hold a rate past the shop's range.
        R"({"hourly_rate": -1})",
        R"({"hourly_rate": 1e12})",
        R"({"has_pos_pin": 1})",
        R"({"can_view_reports": "true"})",
        R"({"account_status": {}})",
        R"({"pin_code": 1234})",
        R"({"created_at": "yesterday"})",
        R"({"hire_date": 20240301})",
    };
    for (const char *json : cases) {
        SCOPED_TRACE(json);
        EXPECT_THROW(RestaurantStaffModel::fromJson(Json::parse(json)), FormatException);
    }
    // A wrongly typed PIN is not echoed back in the message.
    try {
        RestaurantStaffModel::fromJson(Json::parse(R"({"pin_code": 8642})"));
    } catch (const FormatException &e) {
        EXPECT_FALSE(e.message().contains(QStringLiteral("8642"))) << e.what();
    }
}

// The written form is what the staff session stores: it reads back to an equal record, but a
// PIN the server sent never comes back.
TEST(RestaurantStaffModel, WrittenFormReadsBackWithoutThePin)
{
    const RestaurantStaffModel read = RestaurantStaffModel::fromJson(Json::parse(
        R"({"id": 3, "first_name": "Ibrahim", "role": "cook", "status": "on_leave",
            "hourly_rate": 15, "pin_code": "9999", "has_pos_pin": true,
            "hire_date": "2024-03-01", "updated_at": "2024-03-01T08:30:15.250Z"})"));

    const Json written = read.toJson();
    EXPECT_EQ(json::dump(written).toStdString(),
              R"({"id":"3","first_name":"Ibrahim","last_name":null,"email":null,"phone":null,)"
              R"("avatar_url":null,"role":"cook","status":"on_leave","hourly_rate":15.0,)"
              R"("has_pos_pin":true,"account_access_enabled":false,"account_status":"pos_only",)"
              R"("can_void_orders":false,"can_apply_discounts":false,"can_refund":false,)"
              R"("can_manage_cash":false,"can_view_reports":false,)"
              R"("hire_date":"2024-03-01T00:00:00.000","created_at":null,)"
              R"("updated_at":"2024-03-01T08:30:15.250Z"})");

    const RestaurantStaffModel back = RestaurantStaffModel::fromJson(written);
    EXPECT_EQ(read.pinCode(), std::nullopt) << "the server's PIN is dropped while reading";
    EXPECT_EQ(back.pinCode(), std::nullopt);
    EXPECT_EQ(back, read);
    EXPECT_FALSE(read.toString().contains(QStringLiteral("9999")));
    EXPECT_TRUE(read.toString().startsWith(QStringLiteral("RestaurantStaffModel(id: 3, ")));
}

TEST(RestaurantStaffModel, FullNameTakesOnlyNamesThatAreThere)
{
    struct Case {
        std::optional<QString> first;
        std::optional<QString> last;
        QString expected;
    };
    const Case cases[] = {
        {std::nullopt, std::nullopt, QStringLiteral("Staff Member")},
        {QString(), QString(), QStringLiteral("Staff Member")},
        {QStringLiteral("Aisha"), std::nullopt, QStringLiteral("Aisha")},
        {QString(), QStringLiteral("Naseem"), QStringLiteral("Naseem")},
        {QStringLiteral("Aisha"), QStringLiteral("Naseem"), QStringLiteral("Aisha Naseem")},
        {QStringLiteral(" Aisha "), QStringLiteral("N"), QStringLiteral(" Aisha  N")},
    };
    for (const Case &c : cases) {
        const RestaurantStaffModel model(fieldsWith([&](Fields &f) {
            f.firstName = c.first;
            f.lastName = c.last;
        }));
        EXPECT_EQ(model.fullName(), c.expected);
    }
}

TEST(RestaurantStaffRole, OffersThirteenRolesInPickerOrderWithLabels)
{
    QStringList wires;
    QStringList labels;
    for (const RestaurantStaffRole role : allRestaurantStaffRoles()) {
        wires << wireText(role);
        labels << label(role);
        EXPECT_EQ(restaurantStaffRoleFromWire(wireText(role)), role);
    }
    EXPECT_EQ(wires.join(QLatin1Char(',')),
              QStringLiteral("owner,manager,server,bartender,host,busser,cook,chef,dishwasher,"
                             "cashier,supervisor,prep,runner"));
    EXPECT_EQ(labels.join(QLatin1Char(',')),
              QStringLiteral("Owner,Manager,Server,Bartender,Host,Busser,Cook,Chef,Dishwasher,"
                             "Cashier,Supervisor,Prep Cook,Runner"));
    EXPECT_EQ(restaurantStaffRoleFromWire(QStringLiteral("Prep Cook")), std::nullopt);
    EXPECT_EQ(staffStatusFromWire(QStringLiteral("on_leave")), StaffStatus::onLeave);
}

TEST(CreateStaffRequest, BodyKeepsKeyOrderNullsAndSendsPinOnlyWhenGiven)
{
    CreateStaffRequest request;
    request.firstName = QStringLiteral("Aisha");
    request.lastName = QStringLiteral("Naseem");
    request.role = RestaurantStaffRole::cashier;
    request.accountAccessEnabled = true;
    EXPECT_EQ(json::dump(request.toJson()).toStdString(),
              R"({"first_name":"Aisha","last_name":"Naseem","email":null,"phone":null,)"
              R"("role":"cashier","hourly_rate":null,"status":"active",)"
              R"("account_access_enabled":true,"can_void_orders":false,)"
              R"("can_apply_discounts":false,"can_refund":false,"can_manage_cash":false,)"
              R"("can_view_reports":false})");

    request.email = QStringLiteral("a@example.mv");
    request.hourlyRateCents = 1550;
    request.pinCode = QStringLiteral("4821");
    request.status = StaffStatus::onLeave;
    const Json body = request.toJson();
    QStringList keys;
    for (const auto &[key, value] : body.items())
        keys << QString::fromStdString(key);
    EXPECT_EQ(keys.mid(4, 4).join(QLatin1Char(',')),
              QStringLiteral("role,hourly_rate,pin_code,status"));
    EXPECT_EQ(fieldOf(body, "pin_code"), "4821");
    EXPECT_EQ(fieldOf(body, "status"), "on_leave");
    EXPECT_EQ(fieldOf(body, "email"), "a@example.mv");
    EXPECT_EQ(fieldOf(body, "hourly_rate").dump(), "15.5");
}

} // namespace

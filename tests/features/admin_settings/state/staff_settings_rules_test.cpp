// The staff section's decisions: a member's role, each role's defaults and locks, the list's
// search, and the editor's checks with the body it sends (the PIN apart from the update).

#include "features/admin_settings/state/staff_settings_rules.h"

#include "data/api/interceptors/request_log.h"
#include "support/json_fields.h"

#include <gtest/gtest.h>

using namespace kelvra;
using namespace kelvra::test;
using namespace Qt::StringLiterals;

namespace {

const StaffPermission &permissionNamed(const QString &key)
{
    for (const StaffPermission &permission : staffPermissions()) {
        if (permission.key == key)
            return permission;
    }
    throw std::out_of_range("no such permission");
}

StaffDraft filled(std::optional<Json> member = std::nullopt)
{
    StaffDraft draft = StaffDraft::from(member);
    draft.name = u"  Aisha Adam "_s;
    draft.email = u" aisha@kelvra.test "_s;
    return draft;
}

} // namespace

TEST(StaffSettingsRulesTest, AMemberAlwaysHasOneOfTheFiveRoles)
{
    const struct {
        Json member;
        const char *role;
        const char *shown;
    } cases[] = {
        {Json{{"role", "owner"}}, "store_owner", "Owner"},
        {Json{{"role", "admin"}}, "store_admin", "Admin"},
        {Json{{"role", "staff"}}, "store_staff", "Staff"},
        {Json{{"role", "manager"}}, "pos_staff", "POS Staff"},
        {Json{{"spatie_role", "super_admin"}}, "store_owner", "Owner"},
        {Json{{"spatie_role", "store_manager"}, {"role", "owner"}}, "store_manager", "Manager"},
        {Json{{"role", ""}}, "pos_staff", "POS Staff"},
        {Json::object(), "pos_staff", "POS Staff"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.member.dump());
        EXPECT_EQ(staffRole(c.member), QString::fromLatin1(c.role));
        EXPECT_EQ(staffRoleShortLabel(staffRole(c.member)), QString::fromLatin1(c.shown));
    }
}

TEST(StaffSettingsRulesTest, EachRoleStartsFromItsDefaults)
{
    ASSERT_EQ(staffPermissions().size(), 21);
    const struct {
        const char *role;
        const char *key;
        bool on;
    } cases[] = {
        {"store_owner", "can_price_below_cost", true},
        {"store_admin", "can_view_expenses_reports", true},
        {"store_manager", "can_process_refunds", true},
        {"store_manager", "can_void_orders", false},
        {"store_manager", "can_view_reports", false},
        {"store_staff", "can_apply_discounts", true},
        {"store_staff", "can_process_refunds", false},
        {"pos_staff", "can_manage_products", false},
        {"someone_else", "can_open_drawer", true},
        {"someone_else", "can_receive_stock", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.role) + " " + c.key);
        const Json defaults = staffRoleDefaults(QString::fromLatin1(c.role));
        EXPECT_EQ(fieldOf(defaults, c.key), Json(c.on));
        EXPECT_EQ(fieldOf(defaults, "max_discount_percent"), Json(100));
    }
}

TEST(StaffSettingsRulesTest, TheSearchMatchesNameEmailOrRoleKeyInAnyCase)
{
    const QList<Json> members{
        Json{{"id", "1"},
             {"name", "Mariyam"},
             {"email", "M.Shareef@Kelvra.test"},
             {"spatie_role", "store_manager"}},
        Json{{"id", "2"}, {"name", "Manager Ali"}, {"role", "staff"}},
        Json{{"id", "3"}, {"name", "Hassan"}, {"email", nullptr}, {"spatie_role", "pos_staff"}},
    };
    const auto ids = [&](const QString &search) {
        QStringList out;
        for (const Json &member : filterStaff(members, search))
            out << staffMemberId(member);
        return out;
    };
    EXPECT_EQ(ids(u"  MANAGER "_s), (QStringList{u"1"_s, u"2"_s}));
    EXPECT_EQ(ids(u"shareef@kel"_s), QStringList{u"1"_s});
    EXPECT_EQ(ids(u"pos_"_s), QStringList{u"3"_s});
    EXPECT_EQ(ids(u"nobody"_s), QStringList{});
    EXPECT_EQ(ids(u"   "_s).size(), 3);
}

TEST(StaffSettingsRulesTest, TheTotalIsTheServersWhenItSaysOne)
{
    const Json page{{"data", Json::array({Json{{"id", 1}}, Json("junk"), Json{{"id", 2}}})},
                    {"meta", {{"total", 30}}}};
    EXPECT_EQ(staffMembers(page).size(), 2) << "entries that are no maps are skipped";
    EXPECT_EQ(staffTotal(page), 30);
    EXPECT_EQ(staffTotal(Json{{"data", fieldOf(page, "data")}}), 2);
    EXPECT_EQ(staffMemberId(Json{{"id", 7}}), u"7"_s);
    EXPECT_EQ(staffMemberId(Json{{"id", nullptr}}), QString());
}

TEST(StaffSettingsRulesTest, TheEditorRefusesWhatTheServerWouldNotTake)
{
    const struct {
        const char *name;
        const char *email;
        const char *pin;
        const char *discount;
        const char *refusal;
    } cases[] = {
        {"", "a@b.c", "", "", "Name and email are required."},
        {"Aisha", "   ", "", "", "Name and email are required."},
        {"Aisha", "a@b.c", "1", "", "POS PIN must be exactly 4 digits."},
        {"Aisha", "a@b.c", "123", "", "POS PIN must be exactly 4 digits."},
        {"Aisha", "a@b.c", "", "150", "Maximum discount must be between 0 and 100."},
        {"Aisha", "a@b.c", "", "-1", "Maximum discount must be between 0 and 100."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.name) + "|" + c.email + "|" + c.pin + "|" + c.discount);
        StaffDraft draft = StaffDraft::from(std::nullopt);
        draft.name = QString::fromLatin1(c.name);
        draft.email = QString::fromLatin1(c.email);
        draft.pin = QString::fromLatin1(c.pin);
        draft.maxDiscount = QString::fromLatin1(c.discount);
        const auto outcome = draft.submit();
        ASSERT_TRUE(std::holds_alternative<QString>(outcome));
        EXPECT_EQ(std::get<QString>(outcome), QString::fromLatin1(c.refusal));
    }
}

TEST(StaffSettingsRulesTest, ANewMembersBodyCarriesThePinOnlyWhenTyped)
{
    StaffDraft draft = filled();
    draft.maxDiscount = QString(); // an empty field is 100
    const Json body = std::get<Json>(draft.submit());
    std::vector<std::string> keys;
    for (const auto &[key, value] : body.items())
        keys.push_back(key);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"name", "email", "phone", "role", "pos_permissions"}));
    EXPECT_EQ(fieldOf(body, "name"), Json("Aisha Adam"));
    EXPECT_EQ(fieldOf(body, "email"), Json("aisha@kelvra.test"));
    EXPECT_EQ(fieldOf(body, "phone"), Json()) << "a blank phone is null";
    EXPECT_EQ(fieldOf(body, "role"), Json("pos_staff"));
    EXPECT_EQ(fieldOf(fieldOf(body, "pos_permissions"), "max_discount_percent"), Json(100));

    draft.pin = u"4321"_s;
    EXPECT_EQ(fieldOf(std::get<Json>(draft.submit()), "pos_pin"), Json("4321"));
}

TEST(StaffSettingsRulesTest, AnEditsPinInstructionsLeaveTheUpdateBody)
{
    const Json member{{"id", "9"},
                      {"name", "Ali"},
                      {"email", "ali@kelvra.test"},
                      {"has_pos_pin", true},
                      {"role", "staff"},
                      {"pos_permissions", {{"can_void_orders", true}, {"custom_flag", true}}}};
    const struct {
        const char *what;
        const char *pin;
        bool remove;
        StaffUpdatePlan::Pin plan;
    } cases[] = {
        {"nothing typed", "", false, StaffUpdatePlan::Pin::keep},
        {"a new PIN", "2468", false, StaffUpdatePlan::Pin::set},
        {"removed", "", true, StaffUpdatePlan::Pin::remove},
        {"removed, then a PIN typed", "2468", true, StaffUpdatePlan::Pin::remove},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        StaffDraft draft = StaffDraft::from(member);
        EXPECT_TRUE(draft.pin.isEmpty()) << "a PIN is never shown";
        draft.setRemovePin(c.remove);
        draft.pin = QString::fromLatin1(c.pin);
        const StaffUpdatePlan plan = StaffUpdatePlan::from(std::get<Json>(draft.submit()));
        EXPECT_EQ(plan.pin, c.plan);
        EXPECT_FALSE(plan.body.contains("_pin_action"));
        EXPECT_FALSE(plan.body.contains("pos_pin"));
        EXPECT_EQ(plan.newPin, QString::fromLatin1(c.pin));
        const Json &permissions = fieldOf(plan.body, "pos_permissions");
        EXPECT_EQ(fieldOf(permissions, "can_void_orders"), Json(true)) << "stored over defaults";
        EXPECT_EQ(fieldOf(permissions, "custom_flag"), Json(true)) << "unknown keys kept";
    }
}

TEST(StaffSettingsRulesTest, ARoleChangeReplacesThePermissionsAndOwnersAreLocked)
{
    StaffDraft draft = filled(Json{{"id", "4"}, {"spatie_role", "store_staff"}});
    draft.setPermission(u"can_void_orders"_s, true);
    draft.maxDiscount = u"20"_s;
    draft.chooseRole(u"store_manager"_s);
    EXPECT_EQ(fieldOf(draft.permissions, "can_void_orders"), Json(false))
        << "earlier switch changes are dropped";
    EXPECT_EQ(fieldOf(draft.permissions, "can_process_refunds"), Json(true));
    EXPECT_EQ(draft.maxDiscount, u"100"_s);
    EXPECT_FALSE(draft.permissionLocked(permissionNamed(u"can_void_orders"_s)));

    draft.chooseRole(u"store_admin"_s);
    for (const StaffPermission &permission : staffPermissions()) {
        SCOPED_TRACE(permission.key.toStdString());
        EXPECT_TRUE(draft.permissionShownOn(permission));
        EXPECT_TRUE(draft.permissionLocked(permission));
    }
    draft.setPermission(u"can_void_orders"_s, false);
    EXPECT_EQ(fieldOf(draft.permissions, "can_void_orders"), Json(true)) << "a locked switch";
    EXPECT_EQ(draft.permissionSubtitle(permissionNamed(u"can_view_tax_reports"_s)),
              u"Store owners and admins see every report"_s);
    EXPECT_EQ(draft.permissionSubtitle(permissionNamed(u"can_receive_stock"_s)),
              u"Store owners and admins have all POS permissions"_s);
}

TEST(StaffSettingsRulesTest, AllReportsGrantEveryReportWithoutChangingTheStoredOnes)
{
    StaffDraft draft = filled(Json{{"id", "5"},
                                   {"spatie_role", "store_staff"},
                                   {"pos_permissions", {{"can_view_tax_reports", true}}}});
    const StaffPermission &sales = permissionNamed(u"can_view_sales_reports"_s);
    draft.setPermission(u"can_view_reports"_s, true);
    EXPECT_TRUE(draft.permissionShownOn(sales));
    EXPECT_EQ(draft.permissionSubtitle(sales), u"Granted via \"Can View Reports (all)\" above"_s);
    draft.setPermission(u"can_view_sales_reports"_s, true);
    draft.setPermission(u"can_view_reports"_s, false);
    EXPECT_FALSE(draft.permissionShownOn(sales)) << "the stored value again";
    EXPECT_TRUE(draft.permissionShownOn(permissionNamed(u"can_view_tax_reports"_s)));
    EXPECT_EQ(draft.permissionSubtitle(sales), std::nullopt);
}

TEST(StaffSettingsRulesTest, APinIsNeverWrittenToTheRequestLog)
{
    const Json logged = RequestLog::redact(
        Json{{"name", "Ali"}, {"pos_pin", "2468"}, {"pin", "2468"}, {"_pin_action", "set"}});
    EXPECT_EQ(logged.dump().find("2468"), std::string::npos) << logged.dump();
    EXPECT_EQ(fieldOf(logged, "name"), Json("Ali"));
}

TEST(StaffSettingsRulesTest, TheStaffTextsNameTheSignInServiceByItsHost)
{
    EXPECT_EQ(staffAuthServiceName(u"https://id.kelvra.test"_s), u"id.kelvra.test"_s);
    EXPECT_EQ(staffAuthServiceName(u"http://127.0.0.1:8081"_s), u"127.0.0.1"_s);
}

// The staff editor's rules without widgets: the roles offered to whom, the checks and their
// messages, the body a save sends (status kept by an untouched switch), and the page's texts.

#include "features/restaurant/staff/state/staff_editor_form.h"
#include "features/restaurant/staff/state/staff_management_model.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

RestaurantStaffModel staffFormMember(RestaurantStaffRole role, StaffStatus status,
                                     const char *account = "pos_only")
{
    RestaurantStaffModel::Fields f;
    f.id = u"st1"_s;
    f.firstName = u"Hawwa"_s;
    f.lastName = u"Rasheed"_s;
    f.role = role;
    f.status = status;
    f.hourlyRateCents = 1500;
    f.accountStatus = QString::fromLatin1(account);
    return RestaurantStaffModel(f);
}

QStringList staffRoleLabels(const QList<RestaurantStaffRole> &roles)
{
    QStringList out;
    for (const RestaurantStaffRole role : roles)
        out << label(role);
    return out;
}

} // namespace

TEST(StaffEditorForm, RolesOfferedDependOnWhoIsSignedInAndWhoIsEdited)
{
    const QStringList everyone{u"Server"_s,    u"Bartender"_s,  u"Host"_s,    u"Busser"_s,
                               u"Cook"_s,      u"Dishwasher"_s, u"Cashier"_s, u"Supervisor"_s,
                               u"Prep Cook"_s, u"Runner"_s};
    QStringList withManager = everyone;
    withManager.prepend(u"Manager"_s);
    EXPECT_EQ(staffRoleLabels(StaffEditorForm(std::nullopt, false).roleChoices()), everyone)
        << "a manager adding: no owner, chef or manager";
    EXPECT_EQ(staffRoleLabels(StaffEditorForm(std::nullopt, true).roleChoices()), withManager);
    const StaffEditorForm manager(
        staffFormMember(RestaurantStaffRole::manager, StaffStatus::active), false);
    EXPECT_EQ(staffRoleLabels(manager.roleChoices()), withManager);
    EXPECT_TRUE(manager.roleOffered());

    // A chef is not offered; saving without choosing keeps the chef.
    StaffEditorForm chef(staffFormMember(RestaurantStaffRole::chef, StaffStatus::active), true);
    EXPECT_FALSE(chef.roleOffered());
    ASSERT_TRUE(chef.request());
    EXPECT_EQ(chef.request()->role, RestaurantStaffRole::chef);
}

TEST(StaffEditorForm, ChecksEachFieldWithItsMessage)
{
    struct Case {
        const char *name;
        std::function<void(StaffEditorForm &)> change;
        StaffEditorErrors expected;
    };
    const Case cases[] = {
        {"names blank after trimming",
         [](StaffEditorForm &f) {
             f.firstName = u"  "_s;
             f.lastName = QString();
         },
         {.firstName = u"Required"_s, .lastName = u"Required"_s}},
        {"account sign-in without e-mail",
         [](StaffEditorForm &f) { f.accountAccess = true; },
         {.email = u"Email is required for account access"_s}},
        {"malformed e-mail",
         [](StaffEditorForm &f) { f.email = u"ali@kelvra"_s; },
         {.email = u"Invalid email"_s}},
        {"a lone point as rate",
         [](StaffEditorForm &f) { f.hourlyRate = u"."_s; },
         {.hourlyRate = u"Enter a valid hourly rate"_s}},
        {"three-digit PIN",
         [](StaffEditorForm &f) {
             f.pin = u"123"_s;
             f.pinConfirmation = u"123"_s;
         },
         {.pin = u"PIN must be 4 digits"_s}},
        {"confirmation one digit off",
         [](StaffEditorForm &f) {
             f.pin = u"1234"_s;
             f.pinConfirmation = u"1235"_s;
         },
         {.pinConfirmation = u"PINs do not match"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        StaffEditorForm form(std::nullopt, false);
        form.firstName = u"Ali"_s;
        form.lastName = u"Hameed"_s;
        c.change(form);
        EXPECT_EQ(form.validate(), c.expected);
        EXPECT_EQ(form.request(), std::nullopt) << "nothing to send";
    }
    EXPECT_TRUE(StaffEditorForm::validEmail(u"ali.h@kelvra.test"_s));
    EXPECT_FALSE(StaffEditorForm::validEmail(u"ali h@kelvra.test"_s));
    EXPECT_EQ(StaffEditorForm::filteredRate(u"12.345"_s), u"12.34"_s);
    EXPECT_EQ(StaffEditorForm::filteredRate(u"1a2"_s), u"1"_s);
    EXPECT_EQ(StaffEditorForm::filteredRate(u"7.5.1"_s), u"7.5"_s);
}

TEST(StaffEditorForm, AddingWithoutPinSendsNullsAndTheRateAsADecimal)
{
    StaffEditorForm form(std::nullopt, false);
    form.firstName = u" Ali "_s;
    form.lastName = u"Hameed"_s;
    form.phone = u"   "_s;
    form.hourlyRate = u"15"_s;
    const std::optional<CreateStaffRequest> request = form.request();
    ASSERT_TRUE(request);
    EXPECT_EQ(json::dump(request->toJson()).toStdString(),
              R"({"first_name":"Ali","last_name":"Hameed","email":null,"phone":null,)"
              R"("role":"server","hourly_rate":15.0,"status":"active",)"
              R"("account_access_enabled":false,"can_void_orders":false,)"
              R"("can_apply_discounts":false,"can_refund":false,"can_manage_cash":false,)"
              R"("can_view_reports":false})");
}

TEST(StaffEditorForm, TheActiveSwitchDecidesTheStatusOnlyWhenTouched)
{
    struct Case {
        StaffStatus start;
        std::optional<bool> switchTo; // none: untouched
        StaffStatus sent;
    };
    const Case cases[] = {
        {StaffStatus::onLeave, std::nullopt, StaffStatus::onLeave},
        {StaffStatus::terminated, std::nullopt, StaffStatus::terminated},
        {StaffStatus::active, std::nullopt, StaffStatus::active},
        {StaffStatus::onLeave, true, StaffStatus::active},
        {StaffStatus::active, false, StaffStatus::inactive},
        {StaffStatus::terminated, true, StaffStatus::active},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(wireText(c.start).toStdString() + " " +
                     (c.switchTo ? (*c.switchTo ? "on" : "off") : "untouched"));
        StaffEditorForm form(staffFormMember(RestaurantStaffRole::cook, c.start), false);
        if (c.switchTo)
            form.isActive = *c.switchTo;
        ASSERT_TRUE(form.request());
        EXPECT_EQ(form.request()->status, c.sent);
        EXPECT_EQ(form.request()->pinCode, std::nullopt);
        EXPECT_EQ(form.request()->hourlyRateCents, 1500);
    }
    // Switched off and on again before saving: the member's status as it was.
    StaffEditorForm back(staffFormMember(RestaurantStaffRole::cook, StaffStatus::onLeave), false);
    back.isActive = true;
    back.isActive = false;
    EXPECT_EQ(back.request()->status, StaffStatus::onLeave);
}

TEST(StaffManagementModel, CardTextsMenusAndSummary)
{
    struct Initials {
        const char *name;
        const char *initials;
    };
    for (const Initials &c : {Initials{"Aminath Leena Ali", "AA"}, Initials{"mariyam", "MA"},
                              Initials{"Z", "Z"}, Initials{"Staff Member", "SM"}}) {
        EXPECT_EQ(staffInitials(QString::fromUtf8(c.name)), QString::fromUtf8(c.initials))
            << c.name;
    }

    struct Menu {
        const char *account;
        RestaurantStaffRole role;
        bool accountAccess;
        QStringList labels;
    };
    const Menu menus[] = {
        {"expired",
         RestaurantStaffRole::server,
         true,
         {u"Resend invitation"_s, u"Edit"_s, u"Set PIN"_s, u"Terminate"_s}},
        {"delivery_failed",
         RestaurantStaffRole::server,
         true,
         {u"Resend invitation"_s, u"Revoke invitation"_s, u"Edit"_s, u"Set PIN"_s, u"Terminate"_s}},
        {"not_invited",
         RestaurantStaffRole::host,
         true,
         {u"Send invitation"_s, u"Edit"_s, u"Set PIN"_s, u"Terminate"_s}},
        {"linked", RestaurantStaffRole::server, true, {u"Edit"_s, u"Set PIN"_s, u"Terminate"_s}},
        {"not_invited", RestaurantStaffRole::owner, true, {u"Set PIN"_s}},
    };
    for (const Menu &m : menus) {
        SCOPED_TRACE(m.account);
        RestaurantStaffModel member = staffFormMember(m.role, StaffStatus::active, m.account)
                                          .copyWith([&](RestaurantStaffModel::Fields &f) {
                                              f.accountAccessEnabled = m.accountAccess;
                                          });
        QStringList labels;
        for (const StaffMenuEntry &entry : staffMenuEntries(member))
            labels << entry.label;
        EXPECT_EQ(labels, m.labels);
    }

    const QList<RestaurantStaffModel> staff{
        staffFormMember(RestaurantStaffRole::cook, StaffStatus::inactive),
        staffFormMember(RestaurantStaffRole::cook, StaffStatus::onLeave),
        staffFormMember(RestaurantStaffRole::cook, StaffStatus::active)};
    EXPECT_EQ(staffSummaryLine(staff), u"3 staff \u00b7 1 active \u00b7 2 inactive"_s);
    EXPECT_EQ(filteredStaff(staff, StaffFilter::active).size(), 1);
    EXPECT_EQ(filteredStaff(staff, StaffFilter::inactive).size(), 2) << "on leave included";
    EXPECT_FALSE(staffSummaryAsCards(699, 800));
    EXPECT_TRUE(staffSummaryAsCards(700, 500));
    EXPECT_EQ(staffAccountLine(u"pending"_s), u"Account: Not invited"_s);
    EXPECT_EQ(staffAccountLine(u"pos_only"_s), u"Account: Not enabled"_s);
    EXPECT_EQ(staffRateLine(staff[0], std::nullopt), u"MVR 15.00/hr"_s);
    EXPECT_EQ(
        staffInvitationText(staffFormMember(RestaurantStaffRole::prep, StaffStatus::active), false)
            .contains(u"as Prep Cook."_s),
        true);
}

} // namespace kelvra

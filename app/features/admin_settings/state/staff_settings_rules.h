#pragma once
// What the staff section makes of its member maps, decided here so the widgets only draw: the
// five roles and a member's role, the permission table with each role's defaults, the list's
// search, and the editor's draft with the body it sends. A PIN typed in the editor is never
// shown back and leaves the update body before it is sent.

#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>
#include <variant>

namespace kelvra {

struct StaffRoleInfo {
    QString key;
    QString shortLabel;
    QString longLabel;
};

// The five roles, in the order the editor offers them.
const QList<StaffRoleInfo> &staffRoles();
// "Owner" for "store_owner"; "POS Staff" for anything else unknown.
QString staffRoleShortLabel(const QString &key);
// A member's role, always one of the five: "spatie_role" first, else "role" ("owner",
// "admin", "staff" map to their store role); "super_admin" is an owner, anything else unknown
// ("manager" included) is POS staff.
QString staffRole(const Json &member);
bool staffRoleHasAllPermissions(const QString &role);

enum class StaffPermissionGroup { pos, reports, inventory };

struct StaffPermission {
    StaffPermissionGroup group;
    QString key;
    QString label;
};

// The 21 permissions in table order.
const QList<StaffPermission> &staffPermissions();
// A role's defaults: every permission's flag, then "max_discount_percent" 100.
Json staffRoleDefaults(const QString &role);

// What the list and the dialogs show of a member: texts of strings and numbers (empty for
// anything else), flags exactly true.
struct StaffMemberView {
    QString name;
    QString email;
    QString phone;
    bool hasPin = false;
    bool canApplyDiscounts = false;
    bool canOverridePrice = false;
    bool canProcessRefunds = false;
};
StaffMemberView staffMemberView(const Json &member);

// A member's id as text; empty when absent.
QString staffMemberId(const Json &member);
// The members of the list answer's "data" (entries that are not maps skipped).
QList<Json> staffMembers(const Json &sectionData);
// The "total" of "meta" when present, else the number of members.
qint64 staffTotal(const Json &sectionData);
// The members whose name, e-mail or role key contains the trimmed search, in any case.
QList<Json> filterStaff(const QList<Json> &members, const QString &search);

// The editor's fields, started from a member (none when creating).
struct StaffDraft {
    bool editing = false;
    bool hadPin = false;
    bool managedIdentity = false;
    QString name;
    QString email;
    QString phone;
    QString pin;
    QString role = QStringLiteral("pos_staff");
    Json permissions = Json::object();
    QString maxDiscount = QStringLiteral("100");
    bool removePin = false;

    static StaffDraft from(const std::optional<Json> &member);
    // A new role: its defaults replace every permission and the maximum discount.
    void chooseRole(const QString &key);
    // The switch of a permission as shown, and whether toggling it changes anything.
    bool permissionShownOn(const StaffPermission &permission) const;
    bool permissionLocked(const StaffPermission &permission) const;
    std::optional<QString> permissionSubtitle(const StaffPermission &permission) const;
    void setPermission(const QString &key, bool on);
    void setRemovePin(bool on);

    // The staff body, or the sentence that keeps the editor open.
    std::variant<Json, QString> submit() const;
};

// An editor's result taken apart for the update: the body without the PIN instructions, then
// what happens to the PIN.
struct StaffUpdatePlan {
    Json body;
    enum class Pin { keep, set, remove } pin = Pin::keep;
    QString newPin;

    static StaffUpdatePlan from(Json result);
};

// The sign-up dialog's sentences naming the authentication service's host.
QString staffAuthServiceName(const QString &authBaseUrl);

} // namespace kelvra

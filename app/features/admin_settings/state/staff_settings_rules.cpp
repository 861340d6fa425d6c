#include "features/admin_settings/state/staff_settings_rules.h"

#include <QtCore/QUrl>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

const Json &staffMember(const Json &map, const char *key)
{
    static const Json none;
    if (!map.is_object())
        return none;
    const auto found = map.find(key);
    return found == map.end() ? none : *found;
}

// A scalar in its text form; empty for null, maps and lists.
QString staffText(const Json &value)
{
    if (value.is_string())
        return QString::fromStdString(value.get<std::string>());
    if (value.is_boolean() || value.is_number())
        return QString::fromStdString(value.dump());
    return QString();
}

bool staffIsTrue(const Json &value)
{
    return value.is_boolean() && value.get<bool>();
}

} // namespace

const QList<StaffRoleInfo> &staffRoles()
{
    static const QList<StaffRoleInfo> roles{
        {u"store_owner"_s, u"Owner"_s, u"Store Owner - Full access to everything"_s},
        {u"store_admin"_s, u"Admin"_s, u"Store Admin - Full store administration access"_s},
        {u"store_manager"_s, u"Manager"_s,
         u"Store Manager - Store operations and settings access"_s},
        {u"store_staff"_s, u"Staff"_s, u"Store Staff - Day-to-day operations"_s},
        {u"pos_staff"_s, u"POS Staff"_s, u"POS Staff - Point of Sale only"_s},
    };
    return roles;
}

QString staffRoleShortLabel(const QString &key)
{
    for (const StaffRoleInfo &role : staffRoles()) {
        if (role.key == key)
            return role.shortLabel;
    }
    return u"POS Staff"_s;
}

QString staffRole(const Json &member)
{
    QString value;
    if (const Json &spatie = staffMember(member, "spatie_role"); !spatie.is_null()) {
        value = staffText(spatie);
    } else {
        value = staffText(staffMember(member, "role"));
        if (value == u"owner"_s)
            value = u"store_owner"_s;
        else if (value == u"admin"_s)
            value = u"store_admin"_s;
        else if (value == u"staff"_s)
            value = u"store_staff"_s;
    }
    for (const StaffRoleInfo &role : staffRoles()) {
        if (role.key == value)
            return value;
    }
    if (value == u"super_admin"_s)
        return u"store_owner"_s;
    return u"pos_staff"_s;
}

bool staffRoleHasAllPermissions(const QString &role)
{
    return role == u"store_owner"_s || role == u"store_admin"_s;
}

const QList<StaffPermission> &staffPermissions()
{
    using G = StaffPermissionGroup;
    static const QList<StaffPermission> permissions{
        {G::pos, u"can_apply_discounts"_s, u"Can Apply Discounts"_s},
        {G::pos, u"can_override_price"_s, u"Can Override Prices"_s},
        {G::pos, u"can_price_below_cost"_s, u"Can Price Below Cost"_s},
        {G::pos, u"can_void_orders"_s, u"Can Void Orders"_s},
        {G::pos, u"can_process_refunds"_s, u"Can Process Refunds"_s},
        {G::pos, u"can_open_drawer"_s, u"Can Open Cash Drawer"_s},
        {G::pos, u"can_view_reports"_s, u"Can View Reports (all)"_s},
        {G::pos, u"can_manage_customers"_s, u"Manage Customers & Import"_s},
        {G::pos, u"can_redeem_loyalty"_s, u"Can Redeem Loyalty Points"_s},
        {G::pos, u"can_manage_credit"_s, u"Can Manage Customer Credit"_s},
        {G::reports, u"can_view_sales_reports"_s, u"View Sales Reports"_s},
        {G::reports, u"can_view_profit_reports"_s, u"View Profit Reports"_s},
        {G::reports, u"can_view_tax_reports"_s, u"View Tax Reports"_s},
        {G::reports, u"can_view_inventory_reports"_s, u"View Inventory Reports"_s},
        {G::reports, u"can_view_customers_reports"_s, u"View Customer Reports"_s},
        {G::reports, u"can_view_expenses_reports"_s, u"View Expense Reports"_s},
        {G::inventory, u"can_manage_inventory"_s, u"Can Manage Inventory"_s},
        {G::inventory, u"can_receive_stock"_s, u"Can Receive Stock"_s},
        {G::inventory, u"can_count_stock"_s, u"Can Perform Stock Counts"_s},
        {G::inventory, u"can_transfer_stock"_s, u"Can Transfer Stock"_s},
        {G::inventory, u"can_manage_products"_s, u"Can Manage Products"_s},
    };
    return permissions;
}

Json staffRoleDefaults(const QString &role)
{
    // What a manager may, beside what every role may.
    static const QStringList managerOnly{
        u"can_process_refunds"_s,  u"can_manage_customers"_s,       u"can_redeem_loyalty"_s,
        u"can_manage_credit"_s,    u"can_view_sales_reports"_s,     u"can_view_profit_reports"_s,
        u"can_view_tax_reports"_s, u"can_view_inventory_reports"_s, u"can_view_customers_reports"_s,
        u"can_manage_inventory"_s, u"can_receive_stock"_s,          u"can_count_stock"_s,
        u"can_transfer_stock"_s,   u"can_manage_products"_s,
    };
    static const QStringList everyone{u"can_apply_discounts"_s, u"can_override_price"_s,
                                      u"can_open_drawer"_s};
    Json defaults = Json::object();
    for (const StaffPermission &permission : staffPermissions()) {
        bool on = everyone.contains(permission.key);
        if (staffRoleHasAllPermissions(role))
            on = true;
        else if (role == u"store_manager"_s)
            on = on || managerOnly.contains(permission.key);
        defaults[permission.key.toStdString()] = on;
    }
    defaults["max_discount_percent"] = 100;
    return defaults;
}

StaffMemberView staffMemberView(const Json &member)
{
    const auto text = [](const Json &map, const char *key) {
        const Json &value = json::member(map, key);
        if (value.is_string())
            return QString::fromStdString(value.get<std::string>());
        if (value.is_number())
            return QString::fromStdString(value.dump());
        return QString();
    };
    const auto on = [](const Json &map, const char *key) {
        return json::member(map, key) == Json(true);
    };
    const Json &permissions = json::member(member, "pos_permissions");
    StaffMemberView out;
    out.name = text(member, "name");
    out.email = text(member, "email");
    out.phone = text(member, "phone");
    out.hasPin = on(member, "has_pos_pin");
    out.canApplyDiscounts = on(permissions, "can_apply_discounts");
    out.canOverridePrice = on(permissions, "can_override_price");
    out.canProcessRefunds = on(permissions, "can_process_refunds");
    return out;
}

QString staffMemberId(const Json &member)
{
    return staffText(staffMember(member, "id"));
}

QList<Json> staffMembers(const Json &sectionData)
{
    QList<Json> members;
    const Json &data = staffMember(sectionData, "data");
    if (!data.is_array())
        return members;
    for (const Json &entry : data) {
        if (entry.is_object())
            members << entry;
    }
    return members;
}

qint64 staffTotal(const Json &sectionData)
{
    const Json &total = staffMember(staffMember(sectionData, "meta"), "total");
    if (total.is_number_integer() && total.get<std::int64_t>() >= 0)
        return total.get<std::int64_t>();
    return staffMembers(sectionData).size();
}

QList<Json> filterStaff(const QList<Json> &members, const QString &search)
{
    const QString needle = search.trimmed().toLower();
    if (needle.isEmpty())
        return members;
    QList<Json> shown;
    for (const Json &member : members) {
        const QString name = staffText(staffMember(member, "name")).toLower();
        const QString email = staffText(staffMember(member, "email")).toLower();
        if (name.contains(needle) || email.contains(needle) || staffRole(member).contains(needle))
            shown << member;
    }
    return shown;
}

StaffDraft StaffDraft::from(const std::optional<Json> &member)
{
    StaffDraft draft;
    const Json given = member.value_or(Json::object());
    draft.editing = member.has_value();
    draft.hadPin = staffIsTrue(staffMember(given, "has_pos_pin"));
    draft.managedIdentity = staffIsTrue(staffMember(given, "has_auth_identity"));
    draft.name = staffText(staffMember(given, "name"));
    draft.email = staffText(staffMember(given, "email"));
    draft.phone = staffText(staffMember(given, "phone"));
    draft.role = member ? staffRole(given) : u"pos_staff"_s;
    draft.permissions = staffRoleDefaults(draft.role);
    if (const Json &stored = staffMember(given, "pos_permissions"); stored.is_object()) {
        for (auto it = stored.begin(); it != stored.end(); ++it)
            draft.permissions[it.key()] = it.value();
    }
    const Json &discount = staffMember(draft.permissions, "max_discount_percent");
    draft.maxDiscount = discount.is_null() ? u"100"_s : staffText(discount);
    return draft;
}

void StaffDraft::chooseRole(const QString &key)
{
    role = key;
    permissions = staffRoleDefaults(key);
    maxDiscount = staffText(staffMember(permissions, "max_discount_percent"));
}

bool StaffDraft::permissionShownOn(const StaffPermission &permission) const
{
    if (permission.group == StaffPermissionGroup::reports &&
        (staffRoleHasAllPermissions(role) ||
         staffIsTrue(staffMember(permissions, "can_view_reports"))))
        return true;
    return staffIsTrue(staffMember(permissions, permission.key.toUtf8().constData()));
}

bool StaffDraft::permissionLocked(const StaffPermission &permission) const
{
    return permissionSubtitle(permission).has_value();
}

std::optional<QString> StaffDraft::permissionSubtitle(const StaffPermission &permission) const
{
    if (permission.group != StaffPermissionGroup::reports) {
        if (staffRoleHasAllPermissions(role))
            return u"Store owners and admins have all POS permissions"_s;
        return std::nullopt;
    }
    if (staffRoleHasAllPermissions(role))
        return u"Store owners and admins see every report"_s;
    if (staffIsTrue(staffMember(permissions, "can_view_reports")))
        return u"Granted via \"Can View Reports (all)\" above"_s;
    return std::nullopt;
}

void StaffDraft::setPermission(const QString &key, bool on)
{
    for (const StaffPermission &permission : staffPermissions()) {
        if (permission.key == key && !permissionLocked(permission))
            permissions[key.toStdString()] = on;
    }
}

void StaffDraft::setRemovePin(bool on)
{
    removePin = on;
    if (on)
        pin.clear();
}

std::variant<Json, QString> StaffDraft::submit() const
{
    const QString trimmedName = name.trimmed();
    const QString trimmedEmail = email.trimmed();
    const QString trimmedPin = pin.trimmed();
    const QString discountText = maxDiscount.trimmed();
    if (trimmedName.isEmpty() || trimmedEmail.isEmpty())
        return u"Name and email are required."_s;
    if (!trimmedPin.isEmpty() && trimmedPin.size() != 4)
        return u"POS PIN must be exactly 4 digits."_s;
    bool readable = true;
    const qint64 discount = discountText.isEmpty() ? 100 : discountText.toLongLong(&readable);
    if (!readable || discount < 0 || discount > 100)
        return u"Maximum discount must be between 0 and 100."_s;
    const QString trimmedPhone = phone.trimmed();
    Json body = Json::object();
    body["name"] = trimmedName.toStdString();
    body["email"] = trimmedEmail.toStdString();
    body["phone"] = trimmedPhone.isEmpty() ? Json() : Json(trimmedPhone.toStdString());
    body["role"] = role.toStdString();
    Json granted = permissions;
    granted["max_discount_percent"] = discount;
    body["pos_permissions"] = std::move(granted);
    if (!editing) {
        if (!trimmedPin.isEmpty())
            body["pos_pin"] = trimmedPin.toStdString();
        return body;
    }
    if (removePin)
        body["_pin_action"] = "remove";
    else if (!trimmedPin.isEmpty())
        body["_pin_action"] = "set";
    else
        body["_pin_action"] = nullptr;
    if (!trimmedPin.isEmpty())
        body["pos_pin"] = trimmedPin.toStdString();
    return body;
}

StaffUpdatePlan StaffUpdatePlan::from(Json result)
{
    StaffUpdatePlan plan;
    QString action;
    if (result.is_object()) {
        action = staffText(staffMember(result, "_pin_action"));
        plan.newPin = staffText(staffMember(result, "pos_pin"));
        result.erase("_pin_action");
        result.erase("pos_pin");
    }
    plan.body = std::move(result);
    if (action == u"set"_s && !plan.newPin.isEmpty())
        plan.pin = Pin::set;
    else if (action == u"remove"_s)
        plan.pin = Pin::remove;
    return plan;
}

QString staffAuthServiceName(const QString &authBaseUrl)
{
    const QString host = QUrl(authBaseUrl).host();
    return host.isEmpty() ? authBaseUrl : host;
}

} // namespace kelvra

#include "data/models/restaurant/staff_model.h"

#include "data/models/record_fields.h"
#include "foundation/config/env_config.h"

#include <QtCore/QStringList>

#include <stdexcept>

namespace kelvra {
namespace {

[[noreturn]] void wrongKind(std::string_view key, const char *expected)
{
    // The value itself stays out of the message: "pin_code" may be the wrong kind too.
    throw FormatException(QStringLiteral("Restaurant staff field \"%1\" must be %2.")
                              .arg(QString::fromUtf8(key.data(), qsizetype(key.size())),
                                   QString::fromLatin1(expected)));
}

std::optional<QString> optionalStaffText(const Json &object, std::string_view key)
{
    const Json &value = json::member(object, key);
    if (value.is_null())
        return std::nullopt;
    if (!value.is_string())
        wrongKind(key, "text or null");
    return QString::fromStdString(value.get_ref<const std::string &>());
}

bool flag(const Json &object, std::string_view key)
{
    const Json &value = json::member(object, key);
    if (value.is_null())
        return false;
    if (!value.is_boolean())
        wrongKind(key, "a boolean or null");
    return value.get<bool>();
}

// A JSON number (a text holding one fails too) read as whole cents.
std::optional<std::int64_t> optionalCents(const Json &object, std::string_view key)
{
    const Json &value = json::member(object, key);
    if (value.is_null())
        return std::nullopt;
    if (!value.is_number())
        wrongKind(key, "a number or null");
    try {
        return field::OptionalUnsignedAmount::read(value, QString());
    } catch (const RecordFormatException &) {
        wrongKind(key, "an amount from 0 within the shop's range");
    }
}

std::optional<QDateTime> optionalDateTime(const Json &object, std::string_view key)
{
    const std::optional<QString> text = optionalStaffText(object, key);
    if (!text)
        return std::nullopt;
    const QDateTime parsed = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!parsed.isValid())
        wrongKind(key, "an ISO 8601 date-time or null");
    return parsed;
}

[[noreturn]] void outsideSet(const char *what, const QString &value, QStringList accepted)
{
    throw std::invalid_argument(
        QStringLiteral("Invalid restaurant staff %1 \"%2\"; accepted: %3.")
            .arg(QString::fromLatin1(what), value, accepted.join(QStringLiteral(", ")))
            .toStdString());
}

RestaurantStaffRole roleOf(const Json &object)
{
    const std::optional<QString> text = optionalStaffText(object, "role");
    if (!text)
        return RestaurantStaffRole::server;
    if (const auto role = restaurantStaffRoleFromWire(*text))
        return *role;
    QStringList accepted;
    for (const RestaurantStaffRole role : allRestaurantStaffRoles())
        accepted << wireText(role);
    outsideSet("role", *text, accepted);
}

StaffStatus statusOf(const Json &object)
{
    const std::optional<QString> text = optionalStaffText(object, "status");
    if (!text)
        return StaffStatus::active;
    if (const auto status = staffStatusFromWire(*text))
        return *status;
    QStringList accepted;
    for (const StaffStatus status : allStaffStatuses())
        accepted << wireText(status);
    outsideSet("status", *text, accepted);
}

Json dateTimeOrNull(const std::optional<QDateTime> &dateTime)
{
    return dateTime ? Json(dateTime->toString(Qt::ISODateWithMs).toStdString()) : Json();
}

QString describeText(const std::optional<QString> &text)
{
    return text ? *text : QStringLiteral("null");
}

QString describeDateTime(const std::optional<QDateTime> &dateTime)
{
    return dateTime ? dateTime->toString(Qt::ISODateWithMs) : QStringLiteral("null");
}

QString describeFlag(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace

RestaurantStaffModel RestaurantStaffModel::fromJson(const Json &json)
{
    if (!json.is_object())
        throw FormatException(QStringLiteral("Restaurant staff record must be a JSON object."));
    Fields f;
    f.id = IdConverter::fromJson(json::member(json, "id"));
    f.firstName = optionalStaffText(json, "first_name");
    f.lastName = optionalStaffText(json, "last_name");
    f.email = optionalStaffText(json, "email");
    f.phone = optionalStaffText(json, "phone");
    f.avatarUrl = optionalStaffText(json, "avatar_url");
    f.role = roleOf(json);
    f.status = statusOf(json);
    f.hourlyRateCents = optionalCents(json, "hourly_rate");
    f.hasPosPin = flag(json, "has_pos_pin");
    f.accountAccessEnabled = flag(json, "account_access_enabled");
    f.accountStatus =
        optionalStaffText(json, "account_status").value_or(QStringLiteral("pos_only"));
    // A "pin_code" a server sends is checked for its kind like every field, then dropped: no
    // PIN reaches a record, the staff list's memory copy or a stored session.
    static_cast<void>(optionalStaffText(json, "pin_code"));
    f.canVoidOrders = flag(json, "can_void_orders");
    f.canApplyDiscounts = flag(json, "can_apply_discounts");
    f.canRefund = flag(json, "can_refund");
    f.canManageCash = flag(json, "can_manage_cash");
    f.canViewReports = flag(json, "can_view_reports");
    f.hireDate = optionalDateTime(json, "hire_date");
    f.createdAt = optionalDateTime(json, "created_at");
    f.updatedAt = optionalDateTime(json, "updated_at");
    return RestaurantStaffModel(std::move(f));
}

Json RestaurantStaffModel::toJson() const
{
    const Fields &f = m_fields;
    Json out = Json::object();
    out["id"] = f.id.toStdString();
    out["first_name"] = json::fromOptionalQString(f.firstName);
    out["last_name"] = json::fromOptionalQString(f.lastName);
    out["email"] = json::fromOptionalQString(f.email);
    out["phone"] = json::fromOptionalQString(f.phone);
    out["avatar_url"] = json::fromOptionalQString(f.avatarUrl);
    out["role"] = wireText(f.role).toStdString();
    out["status"] = wireText(f.status).toStdString();
    out["hourly_rate"] = field::OptionalUnsignedAmount::write(f.hourlyRateCents);
    out["has_pos_pin"] = f.hasPosPin;
    out["account_access_enabled"] = f.accountAccessEnabled;
    out["account_status"] = f.accountStatus.toStdString();
    out["can_void_orders"] = f.canVoidOrders;
    out["can_apply_discounts"] = f.canApplyDiscounts;
    out["can_refund"] = f.canRefund;
    out["can_manage_cash"] = f.canManageCash;
    out["can_view_reports"] = f.canViewReports;
    out["hire_date"] = dateTimeOrNull(f.hireDate);
    out["created_at"] = dateTimeOrNull(f.createdAt);
    out["updated_at"] = dateTimeOrNull(f.updatedAt);
    return out;
}

QString RestaurantStaffModel::fullName() const
{
    QStringList parts;
    if (m_fields.firstName && !m_fields.firstName->isEmpty())
        parts << *m_fields.firstName;
    if (m_fields.lastName && !m_fields.lastName->isEmpty())
        parts << *m_fields.lastName;
    return parts.isEmpty() ? QStringLiteral("Staff Member") : parts.join(QLatin1Char(' '));
}

QString RestaurantStaffModel::toString() const
{
    const Fields &f = m_fields;
    const QStringList parts{
        QStringLiteral("id: ") + f.id,
        QStringLiteral("firstName: ") + describeText(f.firstName),
        QStringLiteral("lastName: ") + describeText(f.lastName),
        QStringLiteral("email: ") + describeText(f.email),
        QStringLiteral("phone: ") + describeText(f.phone),
        QStringLiteral("avatarUrl: ") + describeText(f.avatarUrl),
        QStringLiteral("role: ") + wireText(f.role),
        QStringLiteral("status: ") + wireText(f.status),
        QStringLiteral("hourlyRate: ") +
            json::textOf(field::OptionalUnsignedAmount::write(f.hourlyRateCents)),
        QStringLiteral("hasPosPin: ") + describeFlag(f.hasPosPin),
        QStringLiteral("accountAccessEnabled: ") + describeFlag(f.accountAccessEnabled),
        QStringLiteral("accountStatus: ") + f.accountStatus,
        QStringLiteral("canVoidOrders: ") + describeFlag(f.canVoidOrders),
        QStringLiteral("canApplyDiscounts: ") + describeFlag(f.canApplyDiscounts),
        QStringLiteral("canRefund: ") + describeFlag(f.canRefund),
        QStringLiteral("canManageCash: ") + describeFlag(f.canManageCash),
        QStringLiteral("canViewReports: ") + describeFlag(f.canViewReports),
        QStringLiteral("hireDate: ") + describeDateTime(f.hireDate),
        QStringLiteral("createdAt: ") + describeDateTime(f.createdAt),
        QStringLiteral("updatedAt: ") + describeDateTime(f.updatedAt),
    };
    return QStringLiteral("RestaurantStaffModel(") + parts.join(QStringLiteral(", ")) +
           QLatin1Char(')');
}

} // namespace kelvra

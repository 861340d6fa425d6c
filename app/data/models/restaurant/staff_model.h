#pragma once
// A restaurant staff member as the whole restaurant staff subsystem shares it. Unlike most
// records this one is read strictly: a wrong JSON kind or an unknown role or status fails the
// read instead of falling back, so a bad answer is seen rather than shown as a wrong member.

#include "data/models/restaurant/restaurant_staff_role.h"
#include "data/models/restaurant/staff_status.h"
#include "foundation/utils/json.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>

#include <optional>
#include <utility>

namespace kelvra {

class RestaurantStaffModel {
public:
    // Defaults are those of a record read from an empty object.
    struct Fields {
        QString id;
        std::optional<QString> firstName;
        std::optional<QString> lastName;
        std::optional<QString> email;
        std::optional<QString> phone;
        std::optional<QString> avatarUrl;
        RestaurantStaffRole role = RestaurantStaffRole::server;
        StaffStatus status = StaffStatus::active;
        // Whole cents; a rate below 0 or beyond kMaxMoneyAmount fails the read.
        std::optional<std::int64_t> hourlyRateCents;
        bool hasPosPin = false;
        bool accountAccessEnabled = false;
        QString accountStatus = QStringLiteral("pos_only");
        // Never filled from an answer (the reader drops "pin_code"), never written out.
        std::optional<QString> pinCode;
        bool canVoidOrders = false;
        bool canApplyDiscounts = false;
        bool canRefund = false;
        bool canManageCash = false;
        bool canViewReports = false;
        std::optional<QDateTime> hireDate;
        std::optional<QDateTime> createdAt;
        std::optional<QDateTime> updatedAt;

        bool operator==(const Fields &) const = default;
    };

    RestaurantStaffModel() = default;
    explicit RestaurantStaffModel(Fields fields)
        : m_fields(std::move(fields))
    {}

    // Throws FormatException for a value of the wrong JSON kind or a date-time that is not
    // ISO 8601, std::invalid_argument for a role or status outside its set.
    static RestaurantStaffModel fromJson(const Json &json);
    // Every key but "pin_code".
    Json toJson() const;

    // A copy with `change(fields)` applied.
    template<typename Change> RestaurantStaffModel copyWith(Change change) const
    {
        Fields fields = m_fields;
        change(fields);
        return RestaurantStaffModel(std::move(fields));
    }

    const Fields &fields() const { return m_fields; }
    const QString &id() const { return m_fields.id; }
    const std::optional<QString> &firstName() const { return m_fields.firstName; }
    const std::optional<QString> &lastName() const { return m_fields.lastName; }
    const std::optional<QString> &email() const { return m_fields.email; }
    const std::optional<QString> &phone() const { return m_fields.phone; }
    const std::optional<QString> &avatarUrl() const { return m_fields.avatarUrl; }
    RestaurantStaffRole role() const { return m_fields.role; }
    StaffStatus status() const { return m_fields.status; }
    const std::optional<std::int64_t> &hourlyRateCents() const { return m_fields.hourlyRateCents; }
    bool hasPosPin() const { return m_fields.hasPosPin; }
    bool accountAccessEnabled() const { return m_fields.accountAccessEnabled; }
    const QString &accountStatus() const { return m_fields.accountStatus; }
    const std::optional<QString> &pinCode() const { return m_fields.pinCode; }
    bool canVoidOrders() const { return m_fields.canVoidOrders; }
    bool canApplyDiscounts() const { return m_fields.canApplyDiscounts; }
    bool canRefund() const { return m_fields.canRefund; }
    bool canManageCash() const { return m_fields.canManageCash; }
    bool canViewReports() const { return m_fields.canViewReports; }
    const std::optional<QDateTime> &hireDate() const { return m_fields.hireDate; }
    const std::optional<QDateTime> &createdAt() const { return m_fields.createdAt; }
    const std::optional<QDateTime> &updatedAt() const { return m_fields.updatedAt; }

    // First and last name, each only when present and not empty, joined by one space;
    // "Staff Member" when neither is.
    QString fullName() const;

    // Diagnostics only; the PIN is left out.
    QString toString() const;

    bool operator==(const RestaurantStaffModel &) const = default;

private:
    Fields m_fields;
};

} // namespace kelvra

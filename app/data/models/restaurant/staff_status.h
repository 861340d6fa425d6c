#pragma once
// Employment state of a restaurant staff member; screens only tell active from not active.

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

enum class StaffStatus {
    active,
    inactive,
    onLeave,
    terminated,
};

const QList<StaffStatus> &allStaffStatuses();
QString wireText(StaffStatus status);
// Nothing for a text outside the set.
std::optional<StaffStatus> staffStatusFromWire(const QString &text);

} // namespace kelvra

#include "data/models/restaurant/staff_status.h"

namespace kelvra {

const QList<StaffStatus> &allStaffStatuses()
{
    static const QList<StaffStatus> statuses{StaffStatus::active, StaffStatus::inactive,
                                             StaffStatus::onLeave, StaffStatus::terminated};
    return statuses;
}

QString wireText(StaffStatus status)
{
    switch (status) {
    case StaffStatus::active:
        return QStringLiteral("active");
    case StaffStatus::inactive:
        return QStringLiteral("inactive");
    case StaffStatus::onLeave:
        return QStringLiteral("on_leave");
    case StaffStatus::terminated:
        return QStringLiteral("terminated");
    }
    return QStringLiteral("active");
}

std::optional<StaffStatus> staffStatusFromWire(const QString &text)
{
    for (const StaffStatus status : allStaffStatuses()) {
        if (wireText(status) == text)
            return status;
    }
    return std::nullopt;
}

} // namespace kelvra

#pragma once
// The restaurant's staff list between the staff client and the staff holder: kept in memory
// for 300 seconds from the last full fetch and patched after each change that succeeds, so a
// screen reopened within that time shows the list without a request. Not keyed by restaurant:
// the clear-all forgets it on every store switch and staff sign-in.

#include "data/models/restaurant/create_staff_request.h"
#include "data/models/restaurant/staff_model.h"
#include "foundation/utils/json.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

namespace kelvra {

class Clock;
class StaffApi;

class StaffRepository {
public:
    static constexpr std::chrono::seconds kStaffListLifetime{300};

    StaffRepository(std::shared_ptr<StaffApi> api, Clock &clock);

    // The kept list while it is younger than kStaffListLifetime and `forceRefresh` is false;
    // otherwise a fetch, which becomes the kept list as of the moment it arrived.
    QCoro::Task<QList<RestaurantStaffModel>> getStaff(bool forceRefresh = false);
    // Each change patches a kept list after success and leaves its age alone; a failure leaves
    // the list as it was.
    QCoro::Task<RestaurantStaffModel> createStaff(CreateStaffRequest request,
                                                  QString idempotencyKey = QString());
    QCoro::Task<RestaurantStaffModel> updateStaff(QString staffId, Json body);
    QCoro::Task<> deleteStaff(QString staffId);
    // The kept member reads "has a PIN"; the PIN itself is kept nowhere.
    QCoro::Task<> setStaffPin(QString staffId, QString pin);
    // Revokes or (re)sends; the kept list is dropped whatever the outcome, since the server
    // may have changed the member either way.
    QCoro::Task<RestaurantStaffModel> manageInvitation(QString staffId, bool revoke);

    // Drops the kept list.
    void clearCache();

private:
    std::shared_ptr<StaffApi> m_api;
    Clock &m_clock;
    std::optional<QList<RestaurantStaffModel>> m_staff;
    std::optional<QDateTime> m_fetchedAt;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kelvra

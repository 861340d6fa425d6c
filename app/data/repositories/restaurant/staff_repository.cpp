#include "data/repositories/restaurant/staff_repository.h"

#include "data/api/restaurant/staff_api.h"
#include "foundation/utils/clock.h"

#include <exception>
#include <memory>
#include <utility>

namespace kelvra {

StaffRepository::StaffRepository(std::shared_ptr<StaffApi> api, Clock &clock)
    : m_api(std::move(api))
    , m_clock(clock)
{}

QCoro::Task<QList<RestaurantStaffModel>> StaffRepository::getStaff(bool forceRefresh)
{
    if (!forceRefresh && m_staff && m_fetchedAt) {
        const qint64 age = m_fetchedAt->msecsTo(m_clock.now());
        if (age < std::chrono::milliseconds(kStaffListLifetime).count())
            co_return QList<RestaurantStaffModel>(*m_staff);
    }
    const std::weak_ptr<bool> alive = m_alive;
    const auto api = m_api;
    auto fetching = api->getStaff();
    QList<RestaurantStaffModel> staff = co_await std::move(fetching);
    if (alive.lock()) {
        m_staff = staff;
        m_fetchedAt = m_clock.now();
    }
    co_return staff;
}

QCoro::Task<RestaurantStaffModel> StaffRepository::createStaff(CreateStaffRequest request,
                                                               QString idempotencyKey)
{
    const std::weak_ptr<bool> alive = m_alive;
    const auto api = m_api;
    auto creating = api->createStaff(std::move(request), std::move(idempotencyKey));
    RestaurantStaffModel created = co_await std::move(creating);
    if (alive.lock() && m_staff)
        m_staff->append(created);
    co_return created;
}

QCoro::Task<RestaurantStaffModel> StaffRepository::updateStaff(QString staffId, Json body)
{
    const std::weak_ptr<bool> alive = m_alive;
    const auto api = m_api;
    auto updating = api->updateStaff(staffId, std::move(body));
    RestaurantStaffModel updated = co_await std::move(updating);
    if (alive.lock() && m_staff) {
        for (RestaurantStaffModel &member : *m_staff) {
            if (member.id() == staffId) {
                member = updated;
                break;
            }
        }
    }
    co_return updated;
}

QCoro::Task<> StaffRepository::deleteStaff(QString staffId)
{
    const std::weak_ptr<bool> alive = m_alive;
    const auto api = m_api;
    auto deleting = api->deleteStaff(staffId);
    co_await std::move(deleting);
    if (alive.lock() && m_staff)
        m_staff->removeIf([&](const RestaurantStaffModel &m) { return m.id() == staffId; });
}

QCoro::Task<> StaffRepository::setStaffPin(QString staffId, QString pin)
{
    const std::weak_ptr<bool> alive = m_alive;
    const auto api = m_api;
    auto setting = api->setStaffPin(staffId, std::move(pin));
    co_await std::move(setting);
    if (alive.lock() && m_staff) {
        for (RestaurantStaffModel &member : *m_staff) {
            if (member.id() == staffId) {
                member =
                    member.copyWith([](RestaurantStaffModel::Fields &f) { f.hasPosPin = true; });
                break;
            }
        }
    }
}

QCoro::Task<RestaurantStaffModel> StaffRepository::manageInvitation(QString staffId, bool revoke)
{
    const std::weak_ptr<bool> alive = m_alive;
    const auto api = m_api;
    clearCache();
    std::exception_ptr failure;
    std::optional<RestaurantStaffModel> member;
    try {
        auto managing = revoke ? api->revokeInvitation(staffId) : api->sendInvitation(staffId);
        member = co_await std::move(managing);
    } catch (...) {
        failure = std::current_exception();
    }
    // Dropped again: a load that finished meanwhile may hold the member as it was.
    if (alive.lock())
        clearCache();
    if (failure)
        std::rethrow_exception(failure);
    co_return RestaurantStaffModel(*member);
}

void StaffRepository::clearCache()
{
    m_staff.reset();
    m_fetchedAt.reset();
}

} // namespace kelvra

#include "data/repositories/restaurant/staff_ops_repository.h"

#include "data/api/restaurant/staff_communication_api.h"
#include "data/api/restaurant/staff_communication_api_provider.h"
#include "data/api/restaurant/staff_hr_api.h"
#include "data/api/restaurant/staff_hr_api_provider.h"
#include "foundation/state/ref.h"

#include <utility>

namespace kelvra {

StaffOpsRepository::StaffOpsRepository(std::shared_ptr<StaffCommunicationApi> communication,
                                       std::shared_ptr<StaffHrApi> hr)
    : m_communication(std::move(communication))
    , m_hr(std::move(hr))
{}

QCoro::Task<QList<StaffCertification>> StaffOpsRepository::certifications(QString restaurantId)
{
    const auto api = m_hr;
    auto listing = api->listCertifications(std::move(restaurantId));
    co_return staff_room::recordsOf<StaffCertification>(co_await std::move(listing),
                                                        "certifications");
}

QCoro::Task<QList<StaffCertification>>
StaffOpsRepository::expiringCertifications(QString restaurantId)
{
    const auto api = m_hr;
    auto listing = api->certificationsExpiring(std::move(restaurantId));
    co_return staff_room::recordsOf<StaffCertification>(co_await std::move(listing),
                                                        "certifications");
}

QCoro::Task<QList<StaffDocument>> StaffOpsRepository::expiringDocuments(QString restaurantId)
{
    const auto api = m_hr;
    auto listing = api->documentsExpiring(std::move(restaurantId));
    co_return staff_room::recordsOf<StaffDocument>(co_await std::move(listing), "documents");
}

QCoro::Task<QList<StaffAnnouncement>> StaffOpsRepository::announcements(QString restaurantId)
{
    const auto api = m_communication;
    auto listing = api->listAnnouncements(std::move(restaurantId));
    co_return staff_room::recordsOf<StaffAnnouncement>(co_await std::move(listing),
                                                       "announcements");
}

QCoro::Task<QList<StaffMessage>> StaffOpsRepository::inbox(QString restaurantId)
{
    const auto api = m_communication;
    auto listing = api->inbox(std::move(restaurantId));
    co_return staff_room::recordsOf<StaffMessage>(co_await std::move(listing), "messages");
}

QCoro::Task<QList<StaffTask>> StaffOpsRepository::tasks(QString restaurantId)
{
    const auto api = m_communication;
    auto listing = api->listTasks(std::move(restaurantId));
    co_return staff_room::recordsOf<StaffTask>(co_await std::move(listing), "tasks");
}

QCoro::Task<std::optional<int>> StaffOpsRepository::unreadCount(QString restaurantId)
{
    const auto api = m_communication;
    auto counting = api->unreadCount(std::move(restaurantId));
    co_return staff_room::countOf(co_await std::move(counting), "unread_count");
}

QCoro::Task<> StaffOpsRepository::startTask(QString restaurantId, QString taskId)
{
    const auto api = m_communication;
    auto calling = api->startTask(std::move(restaurantId), std::move(taskId));
    co_await std::move(calling);
}

QCoro::Task<> StaffOpsRepository::completeTask(QString restaurantId, QString taskId)
{
    const auto api = m_communication;
    auto calling = api->completeTask(std::move(restaurantId), std::move(taskId));
    co_await std::move(calling);
}

QCoro::Task<> StaffOpsRepository::acknowledgeAnnouncement(QString restaurantId,
                                                          QString announcementId)
{
    const auto api = m_communication;
    auto calling = api->acknowledgeAnnouncement(std::move(restaurantId), std::move(announcementId));
    co_await std::move(calling);
}

QCoro::Task<> StaffOpsRepository::createAnnouncement(QString restaurantId, Json body,
                                                     QString idempotencyKey)
{
    const auto api = m_communication;
    auto calling = api->createAnnouncement(std::move(restaurantId), std::move(body),
                                           std::move(idempotencyKey));
    co_await std::move(calling);
}

const Provider<std::shared_ptr<StaffOpsRepository>> staffOpsRepositoryProvider(
    [](Ref &ref) {
        return std::make_shared<StaffOpsRepository>(ref.watch(staffCommunicationApiProvider),
                                                    ref.watch(staffHrApiProvider));
    },
    ProviderOptions{QStringLiteral("staffOpsRepositoryProvider")});

} // namespace kelvra

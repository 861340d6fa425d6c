#include "features/restaurant/staff/state/staff_ops_provider.h"

#include "data/api/restaurant/staff_communication_api.h"
#include "data/api/restaurant/staff_communication_api_provider.h"
#include "data/api/restaurant/staff_hr_api.h"
#include "data/api/restaurant/staff_hr_api_provider.h"
#include "data/api/uncertain_outcome.h"
#include "features/restaurant/staff/state/scheduling_access_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"
#include "session/entries/restaurant_context_provider.h"

#include <exception>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace kelvra {

StaffOpsNotifier::StaffOpsNotifier(std::shared_ptr<StaffCommunicationApi> communication,
                                   std::shared_ptr<StaffHrApi> hr,
                                   std::optional<QString> restaurantId)
    : Notifier<StaffOpsState>(StaffOpsState{})
    , m_communication(std::move(communication))
    , m_hr(std::move(hr))
    , m_restaurantId(std::move(restaurantId))
{}

bool StaffOpsNotifier::refuseWithoutRestaurant()
{
    if (m_restaurantId)
        return false;
    StaffOpsState refused;
    refused.error = schedulingSelectRestaurantMessage();
    setState(std::move(refused));
    return true;
}

QCoro::Task<> StaffOpsNotifier::load()
{
    const LifeToken life = lifeToken();
    // A load that answers after a newer one started changes nothing.
    const std::uint64_t generation = ++m_loadGeneration;
    if (refuseWithoutRestaurant())
        co_return;
    const QString restaurant = *m_restaurantId;
    StaffOpsState loading = state();
    loading.isLoading = true;
    loading.error.reset();
    setState(std::move(loading));

    const auto communication = m_communication;
    const auto hr = m_hr;
    // All seven are under way before the first is awaited.
    std::vector<QCoro::Task<Json>> calls;
    calls.reserve(7);
    calls.push_back(hr->listCertifications(restaurant));
    calls.push_back(hr->certificationsExpiring(restaurant));
    calls.push_back(hr->documentsExpiring(restaurant));
    calls.push_back(communication->listAnnouncements(restaurant));
    calls.push_back(communication->inbox(restaurant));
    calls.push_back(communication->listTasks(restaurant));
    calls.push_back(communication->unreadCount(restaurant));
    QList<Json> answers;
    std::exception_ptr failure;
    for (QCoro::Task<Json> &call : calls) {
        try {
            answers.append(co_await std::move(call));
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
            answers.append(Json());
        }
    }
    if (!life || generation != m_loadGeneration)
        co_return;

    StaffOpsState done = state();
    done.isLoading = false;
    int unread = 0;
    if (!failure) {
        try {
            unread = schedulingCountOf(answers.at(6), "unread_count", u"Invalid unread count."_s);
        } catch (...) {
            failure = std::current_exception();
        }
    }
    if (failure) {
        // The lists, the count and hasLoaded as they were.
        done.error = schedulingErrorMessage(failure);
        setState(std::move(done));
        co_return;
    }
    done.certifications = schedulingListOf(answers.at(0), "certifications");
    done.expiringCerts = schedulingListOf(answers.at(1), "certifications");
    done.documents = schedulingListOf(answers.at(2), "documents");
    done.announcements = schedulingListOf(answers.at(3), "announcements");
    done.messages = schedulingListOf(answers.at(4), "messages");
    done.tasks = schedulingListOf(answers.at(5), "tasks");
    done.unreadCount = unread;
    done.hasLoaded = true;
    setState(std::move(done));
}

QCoro::Task<StaffOpsPostOutcome> StaffOpsNotifier::perform(StaffOpsCall call)
{
    StaffOpsPostOutcome outcome;
    if (state().isSaving || refuseWithoutRestaurant())
        co_return outcome;
    const LifeToken life = lifeToken();
    const std::uint64_t forgets = m_forgetCount;
    const QString restaurant = *m_restaurantId;
    StaffOpsState saving = state();
    saving.isSaving = true;
    saving.error.reset();
    setState(std::move(saving));

    std::exception_ptr failure;
    try {
        auto calling = call(restaurant);
        co_await std::move(calling);
    } catch (...) {
        failure = std::current_exception();
    }
    const bool stillHere = life && forgets == m_forgetCount;
    if (failure) {
        outcome.kind = isUncertainOutcome(failure) ? StaffOpsPostOutcome::Kind::uncertain
                                                   : StaffOpsPostOutcome::Kind::failed;
        outcome.failureText = schedulingErrorMessage(failure);
        if (stillHere) {
            StaffOpsState done = state();
            done.isSaving = false;
            done.error = outcome.failureText;
            setState(std::move(done));
        }
        co_return outcome;
    }
    outcome.kind = StaffOpsPostOutcome::Kind::posted;
    if (!stillHere)
        co_return outcome;
    StaffOpsState done = state();
    done.isSaving = false;
    setState(std::move(done));
    auto reloading = load();
    co_await std::move(reloading);
    outcome.current = life && forgets == m_forgetCount;
    co_return outcome;
}

QCoro::Task<bool> StaffOpsNotifier::startTask(QString taskId)
{
    const auto api = m_communication;
    auto performing = perform(
        [api, taskId](const QString &restaurant) { return api->startTask(restaurant, taskId); });
    const StaffOpsPostOutcome outcome = co_await std::move(performing);
    co_return outcome.current;
}

QCoro::Task<bool> StaffOpsNotifier::completeTask(QString taskId)
{
    const auto api = m_communication;
    auto performing = perform(
        [api, taskId](const QString &restaurant) { return api->completeTask(restaurant, taskId); });
    const StaffOpsPostOutcome outcome = co_await std::move(performing);
    co_return outcome.current;
}

QCoro::Task<bool> StaffOpsNotifier::acknowledge(QString announcementId)
{
    const auto api = m_communication;
    auto performing = perform([api, announcementId](const QString &restaurant) {
        return api->acknowledgeAnnouncement(restaurant, announcementId);
    });
    const StaffOpsPostOutcome outcome = co_await std::move(performing);
    co_return outcome.current;
}

QCoro::Task<StaffOpsPostOutcome>
StaffOpsNotifier::createAnnouncement(Json body, QString idempotencyKey,
                                     std::optional<QString> restaurantId)
{
    // Never posted anywhere but where the form opened.
    if (m_restaurantId && restaurantId != m_restaurantId)
        co_return StaffOpsPostOutcome();
    const auto api = m_communication;
    auto performing = perform(
        [api, body = std::move(body), key = std::move(idempotencyKey)](const QString &restaurant) {
            return api->createAnnouncement(restaurant, body, key);
        });
    co_return co_await std::move(performing);
}

void StaffOpsNotifier::clearError()
{
    if (!state().error)
        return;
    StaffOpsState cleared = state();
    cleared.error.reset();
    setState(std::move(cleared));
}

void StaffOpsNotifier::forget()
{
    ++m_loadGeneration;
    ++m_forgetCount;
    setState(StaffOpsState{});
}

const NotifierProvider<StaffOpsNotifier> staffOpsProvider(
    [](Ref &ref) {
        return std::make_shared<StaffOpsNotifier>(ref.watch(staffCommunicationApiProvider),
                                                  ref.watch(staffHrApiProvider),
                                                  ref.watch(selectedRestaurantIdProvider));
    },
    ProviderOptions{u"staffOpsProvider"_s, false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

namespace {

// With the other holders that talk to the server: nothing of the old store's board shows or
// lands while the rest is forgotten.
const StoreScopedForget
    kStaffOpsHolderForget(ForgetStage::repositories, 9,
                          [](ProviderContainer *container, LifeToken) -> QCoro::Task<> {
                              if (container->exists(staffOpsProvider))
                                  container->notifier(staffOpsProvider)->forget();
                              co_return;
                          });

} // namespace

} // namespace kelvra

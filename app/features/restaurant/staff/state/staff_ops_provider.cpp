#include "features/restaurant/staff/state/staff_ops_provider.h"

#include "data/api/uncertain_outcome.h"
#include "data/repositories/restaurant/staff_ops_repository.h"
#include "features/restaurant/common/state/restaurant_load_collect.h"
#include "features/restaurant/staff/state/scheduling_access_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"
#include "session/entries/restaurant_context_provider.h"

#include <exception>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

StaffOpsNotifier::StaffOpsNotifier(std::shared_ptr<StaffOpsRepository> repository,
                                   std::optional<QString> restaurantId)
    : Notifier<StaffOpsState>(StaffOpsState{})
    , m_repository(std::move(repository))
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
    const LatestLoad::Ticket ticket = m_loads.begin();
    if (refuseWithoutRestaurant())
        co_return;
    const QString restaurant = *m_restaurantId;
    StaffOpsState loading = state();
    loading.isLoading = true;
    loading.error.reset();
    setState(std::move(loading));

    const auto repository = m_repository;
    // All seven are under way before the first is awaited.
    auto certificationsCall = repository->certifications(restaurant);
    auto expiringCall = repository->expiringCertifications(restaurant);
    auto documentsCall = repository->expiringDocuments(restaurant);
    auto announcementsCall = repository->announcements(restaurant);
    auto inboxCall = repository->inbox(restaurant);
    auto tasksCall = repository->tasks(restaurant);
    auto unreadCall = repository->unreadCount(restaurant);
    QList<StaffCertification> certifications;
    QList<StaffCertification> expiring;
    QList<StaffDocument> documents;
    QList<StaffAnnouncement> announcements;
    QList<StaffMessage> messages;
    QList<StaffTask> tasks;
    std::optional<int> unread;
    std::exception_ptr failure;
    co_await collectRestaurantAnswer(std::move(certificationsCall), certifications, failure);
    co_await collectRestaurantAnswer(std::move(expiringCall), expiring, failure);
    co_await collectRestaurantAnswer(std::move(documentsCall), documents, failure);
    co_await collectRestaurantAnswer(std::move(announcementsCall), announcements, failure);
    co_await collectRestaurantAnswer(std::move(inboxCall), messages, failure);
    co_await collectRestaurantAnswer(std::move(tasksCall), tasks, failure);
    co_await collectRestaurantAnswer(std::move(unreadCall), unread, failure);
    if (!life || !m_loads.isLatest(ticket))
        co_return;

    StaffOpsState done = state();
    done.isLoading = false;
    // An unreadable count fails the load only once every request has answered.
    if (!failure && !unread)
        failure = std::make_exception_ptr(FormatException(u"Invalid unread count."_s));
    if (failure) {
        // The lists, the count and hasLoaded as they were.
        done.error = schedulingErrorMessage(failure);
        setState(std::move(done));
        co_return;
    }
    done.certifications = std::move(certifications);
    done.expiringCerts = std::move(expiring);
    done.documents = std::move(documents);
    done.announcements = std::move(announcements);
    done.messages = std::move(messages);
    done.tasks = std::move(tasks);
    done.unreadCount = *unread;
    done.hasLoaded = true;
    setState(std::move(done));
}

QCoro::Task<StaffOpsPostOutcome> StaffOpsNotifier::perform(StaffOpsCall call)
{
    StaffOpsPostOutcome outcome;
    if (state().isSaving || refuseWithoutRestaurant())
        co_return outcome;
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_loads.action();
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
    const bool stillHere = life && m_loads.isRemembered(ticket);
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
    outcome.current = life && m_loads.isRemembered(ticket);
    co_return outcome;
}

QCoro::Task<bool> StaffOpsNotifier::startTask(QString taskId)
{
    const auto repository = m_repository;
    auto performing = perform([repository, taskId](const QString &restaurant) {
        return repository->startTask(restaurant, taskId);
    });
    const StaffOpsPostOutcome outcome = co_await std::move(performing);
    co_return outcome.current;
}

QCoro::Task<bool> StaffOpsNotifier::completeTask(QString taskId)
{
    const auto repository = m_repository;
    auto performing = perform([repository, taskId](const QString &restaurant) {
        return repository->completeTask(restaurant, taskId);
    });
    const StaffOpsPostOutcome outcome = co_await std::move(performing);
    co_return outcome.current;
}

QCoro::Task<bool> StaffOpsNotifier::acknowledge(QString announcementId)
{
    const auto repository = m_repository;
    auto performing = perform([repository, announcementId](const QString &restaurant) {
        return repository->acknowledgeAnnouncement(restaurant, announcementId);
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
    const auto repository = m_repository;
    auto performing = perform([repository, body = std::move(body),
                               key = std::move(idempotencyKey)](const QString &restaurant) {
        return repository->createAnnouncement(restaurant, body, key);
    });
    co_return co_await std::move(performing);
}

void StaffOpsNotifier::clearError()
{
    if (auto cleared = withoutError(state(), &StaffOpsState::error))
        setState(std::move(*cleared));
}

void StaffOpsNotifier::forget()
{
    m_loads.forget();
    setState(StaffOpsState{});
}

const NotifierProvider<StaffOpsNotifier> staffOpsProvider(
    [](Ref &ref) {
        return std::make_shared<StaffOpsNotifier>(ref.watch(staffOpsRepositoryProvider),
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

#include "features/restaurant/guests/state/reservations_provider.h"

#include "data/api/failure_sentence.h"
#include "features/restaurant/guests/state/seat_prompt_tables.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"

#include <algorithm>
#include <exception>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

QList<ReservationModel> reservationsByStart(QList<ReservationModel> reservations)
{
    std::stable_sort(reservations.begin(), reservations.end(),
                     [](const ReservationModel &a, const ReservationModel &b) {
                         return a.reservationTime() < b.reservationTime();
                     });
    return reservations;
}

QList<WaitlistEntryModel> waitlistByPosition(QList<WaitlistEntryModel> entries)
{
    std::stable_sort(entries.begin(), entries.end(),
                     [](const WaitlistEntryModel &a, const WaitlistEntryModel &b) {
                         return a.queuePosition() < b.queuePosition();
                     });
    return entries;
}

ReservationsNotifier::ReservationsNotifier(std::shared_ptr<ReservationRepository> repository,
                                           const Clock *clock, TablesChanged tablesChanged)
    : Notifier<ReservationsState>(ReservationsState{})
    , m_repository(std::move(repository))
    , m_clock(clock)
    , m_tablesChanged(std::move(tablesChanged))
{}

QCoro::Task<std::optional<QString>>
ReservationsNotifier::seated(QCoro::Task<std::optional<QString>> performing)
{
    const LifeToken life = lifeToken();
    const std::optional<QString> failure = co_await std::move(performing);
    if (!failure && life && m_tablesChanged)
        m_tablesChanged();
    co_return failure;
}

QCoro::Task<bool> ReservationsNotifier::refreshAll()
{
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_loads.begin();
    const QDate day = m_clock->now().toLocalTime().date();
    ReservationsState loading = state();
    loading.day = day;
    loading.today.isLoading = true;
    loading.waitlist.isLoading = true;
    setState(std::move(loading));

    const auto repository = m_repository;
    // Both are under way before the first is awaited.
    auto todaying = repository->reservationsOn(day);
    auto queueing = repository->waitlist();
    std::optional<QList<ReservationModel>> today;
    std::optional<QList<WaitlistEntryModel>> queue;
    std::exception_ptr todayFailure;
    std::exception_ptr queueFailure;
    try {
        today = reservationsByStart(co_await std::move(todaying));
    } catch (...) {
        todayFailure = std::current_exception();
    }
    try {
        queue = waitlistByPosition(co_await std::move(queueing));
    } catch (...) {
        queueFailure = std::current_exception();
    }
    if (!life || !m_loads.isLatest(ticket))
        co_return false;
    ReservationsState done = state();
    done.today.isLoading = false;
    done.waitlist.isLoading = false;
    if (today) {
        done.today.rows = std::move(today);
        done.today.error.reset();
    } else {
        done.today.error = failureSentence(todayFailure);
    }
    if (queue) {
        done.waitlist.rows = std::move(queue);
        done.waitlist.error.reset();
    } else {
        done.waitlist.error = failureSentence(queueFailure);
    }
    setState(std::move(done));
    co_return !todayFailure && !queueFailure;
}

QCoro::Task<std::optional<QString>> ReservationsNotifier::perform(QString id, Call call)
{
    // A row the server sent without an id has nothing to act on; its controls are off.
    if (id.isEmpty())
        co_return u"This entry has no id; refresh and try again."_s;
    const LifeToken life = lifeToken();
    std::exception_ptr failure;
    try {
        auto calling = call();
        co_await std::move(calling);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        co_return failureSentence(failure);
    if (life)
        m_tasks.start(refreshAll(), u"reservations refresh"_s);
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> ReservationsNotifier::confirm(QString reservationId)
{
    const auto repository = m_repository;
    auto performing = perform(
        reservationId, [repository, reservationId] { return repository->confirm(reservationId); });
    co_return co_await std::move(performing);
}

QCoro::Task<std::optional<QString>> ReservationsNotifier::seat(QString reservationId,
                                                               QString tableId)
{
    const auto repository = m_repository;
    auto performing = seated(perform(reservationId, [repository, reservationId, tableId] {
        return repository->seat(reservationId, tableId);
    }));
    co_return co_await std::move(performing);
}

QCoro::Task<std::optional<QString>> ReservationsNotifier::markNoShow(QString reservationId)
{
    const auto repository = m_repository;
    auto performing = perform(reservationId, [repository, reservationId] {
        return repository->markNoShow(reservationId);
    });
    co_return co_await std::move(performing);
}

QCoro::Task<std::optional<QString>> ReservationsNotifier::notifyWaitlistGuest(QString entryId)
{
    const auto repository = m_repository;
    auto performing = perform(
        entryId, [repository, entryId] { return repository->notifyWaitlistGuest(entryId); });
    co_return co_await std::move(performing);
}

QCoro::Task<std::optional<QString>> ReservationsNotifier::seatWaitlistGuest(QString entryId,
                                                                            QString tableId)
{
    const auto repository = m_repository;
    auto performing = seated(perform(entryId, [repository, entryId, tableId] {
        return repository->seatWaitlistGuest(entryId, tableId);
    }));
    co_return co_await std::move(performing);
}

QCoro::Task<std::optional<QString>> ReservationsNotifier::removeFromWaitlist(QString entryId)
{
    const auto repository = m_repository;
    auto performing =
        perform(entryId, [repository, entryId] { return repository->removeFromWaitlist(entryId); });
    co_return co_await std::move(performing);
}

void ReservationsNotifier::forget()
{
    m_loads.forget();
    setState(ReservationsState{});
}

const NotifierProvider<ReservationsNotifier> reservationsProvider(
    [](Ref &ref) {
        ProviderContainer *container = &ref.container();
        return std::make_shared<ReservationsNotifier>(
            ref.watch(reservationRepositoryProvider), ref.read(clockProvider),
            [container] { reloadFloorAfterSeating(*container); });
    },
    ProviderOptions{u"reservationsProvider"_s, true,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

namespace {

// Nothing of the old restaurant's day or queue shows or lands once the store is forgotten.
const StoreScopedForget
    kReservationsHolderForget(ForgetStage::repositories, 8,
                              [](ProviderContainer *container, LifeToken) -> QCoro::Task<> {
                                  if (container->exists(reservationsProvider))
                                      container->notifier(reservationsProvider)->forget();
                                  co_return;
                              });

} // namespace

} // namespace kelvra

#include "data/repositories/restaurant/reservation_repository.h"

#include "data/api/restaurant/restaurant_order_api_provider.h"
#include "data/api/restaurant/waitlist_api_provider.h"
#include "foundation/state/ref.h"

namespace kelvra {

ReservationRepository::ReservationRepository(std::shared_ptr<ReservationApi> api)
    : m_api(std::move(api))
{}

QCoro::Task<QList<ReservationModel>> ReservationRepository::reservationsOn(QDate day)
{
    const auto api = m_api;
    auto calling = api->getReservations(day.toString(QStringLiteral("yyyy-MM-dd")));
    co_return co_await std::move(calling);
}

QCoro::Task<QList<WaitlistEntryModel>> ReservationRepository::waitlist()
{
    const auto api = m_api;
    auto calling = api->getWaitlist();
    co_return co_await std::move(calling);
}

QCoro::Task<ReservationModel> ReservationRepository::reservation(QString id)
{
    const auto api = m_api;
    auto calling = api->getReservation(std::move(id));
    co_return co_await std::move(calling);
}

QCoro::Task<ReservationBookingOptions>
ReservationRepository::bookingOptions(QDateTime start, std::int64_t partySize,
                                      std::int64_t durationMinutes, QString tableId)
{
    const auto api = m_api;
    auto calling =
        api->getBookingOptions(std::move(start), partySize, durationMinutes, std::move(tableId));
    co_return co_await std::move(calling);
}

QCoro::Task<ReservationModel> ReservationRepository::create(NewReservation booking,
                                                            QString idempotencyKey)
{
    const auto api = m_api;
    auto calling = api->createReservation(std::move(booking), std::move(idempotencyKey));
    co_return co_await std::move(calling);
}

QCoro::Task<> ReservationRepository::confirm(QString id)
{
    const auto api = m_api;
    auto calling = api->confirmReservation(std::move(id));
    co_await std::move(calling);
}

QCoro::Task<ReservationModel> ReservationRepository::confirmed(QString id)
{
    const auto api = m_api;
    auto calling = api->confirmReservation(std::move(id));
    co_return co_await std::move(calling);
}

QCoro::Task<> ReservationRepository::seat(QString id, QString tableId)
{
    const auto api = m_api;
    auto calling = api->seatReservation(std::move(id), std::move(tableId));
    co_await std::move(calling);
}

QCoro::Task<> ReservationRepository::markNoShow(QString id)
{
    const auto api = m_api;
    auto calling = api->markNoShow(std::move(id));
    co_await std::move(calling);
}

QCoro::Task<> ReservationRepository::notifyWaitlistGuest(QString id)
{
    const auto api = m_api;
    auto calling = api->notifyWaitlistGuest(std::move(id));
    co_await std::move(calling);
}

QCoro::Task<> ReservationRepository::seatWaitlistGuest(QString id, QString tableId)
{
    const auto api = m_api;
    auto calling = api->seatWaitlistGuest(std::move(id), std::move(tableId));
    co_await std::move(calling);
}

QCoro::Task<> ReservationRepository::removeFromWaitlist(QString id)
{
    const auto api = m_api;
    auto calling = api->removeFromWaitlist(std::move(id));
    co_await std::move(calling);
}

WaitlistRepository::WaitlistRepository(std::shared_ptr<WaitlistApi> api)
    : m_api(std::move(api))
{}

QCoro::Task<QList<WaitlistPageEntry>> WaitlistRepository::list()
{
    const auto api = m_api;
    auto calling = api->list();
    const Json answer = co_await std::move(calling);
    co_return WaitlistPageEntry::listFromAnswer(answer);
}

QCoro::Task<> WaitlistRepository::add(NewWaitlistParty party, QString idempotencyKey)
{
    const auto api = m_api;
    auto calling = api->add(std::move(party), std::move(idempotencyKey));
    co_await std::move(calling);
}

QCoro::Task<std::optional<std::int64_t>> WaitlistRepository::estimateWait(std::int64_t partySize)
{
    const auto api = m_api;
    try {
        auto calling = api->estimate(partySize);
        const Json answer = co_await std::move(calling);
        co_return WaitlistPageEntry::estimateFromAnswer(answer);
    } catch (...) {
        // The estimate only suggests a quote; without one the party joins unquoted.
        co_return std::nullopt;
    }
}

QCoro::Task<> WaitlistRepository::notify(QString id)
{
    const auto api = m_api;
    auto calling = api->notify(std::move(id));
    co_await std::move(calling);
}

QCoro::Task<> WaitlistRepository::seat(QString id, QString tableId)
{
    const auto api = m_api;
    auto calling = api->seat(std::move(id), std::move(tableId));
    co_await std::move(calling);
}

QCoro::Task<> WaitlistRepository::remove(QString id)
{
    const auto api = m_api;
    auto calling = api->remove(std::move(id));
    co_await std::move(calling);
}

const Provider<std::shared_ptr<ReservationRepository>> reservationRepositoryProvider(
    [](Ref &ref) {
        return std::make_shared<ReservationRepository>(ref.watch(reservationApiProvider));
    },
    ProviderOptions{QStringLiteral("reservationRepositoryProvider")});

const Provider<std::shared_ptr<WaitlistRepository>> waitlistRepositoryProvider(
    [](Ref &ref) { return std::make_shared<WaitlistRepository>(ref.watch(waitlistApiProvider)); },
    ProviderOptions{QStringLiteral("waitlistRepositoryProvider")});

} // namespace kelvra

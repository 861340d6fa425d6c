#include "features/restaurant/floor/state/reservation_booking_form.h"

#include "data/api/failure_sentence.h"
#include "data/api/request_failure.h"
#include "data/api/uncertain_outcome.h"
#include "data/models/record_format_exception.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"

#include <QtCore/QLocale>
#include <QtCore/QLoggingCategory>

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

Q_LOGGING_CATEGORY(lcReservationBooking, "kelvra.ReservationBooking")

// A refusal: the server answered 4xx, and not the 408 that leaves the outcome open.
bool bookingRefused(std::exception_ptr failure)
{
    if (isUncertainOutcome(failure))
        return false;
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure &request) {
        const std::optional<int> status = request.status();
        return status && *status >= 400 && *status <= 499;
    } catch (const ApiException &api) {
        const std::optional<int> status = api.statusCode();
        return status && *status >= 400 && *status <= 499;
    } catch (...) {
        return false;
    }
}

} // namespace

ReservationBookingForm::ReservationBookingForm(std::shared_ptr<ReservationRepository> repository,
                                               const Clock &clock, QString tableId,
                                               QString tableName, QString idempotencyKey)
    : m_repository(std::move(repository))
    , m_tableId(std::move(tableId))
    , m_tableName(std::move(tableName))
    , m_when(clock.now().toLocalTime().addSecs(3600))
    , m_idempotencyKey(std::move(idempotencyKey))
{}

ReservationBookingForm::~ReservationBookingForm()
{
    m_alive.reset();
}

void ReservationBookingForm::changed()
{
    if (m_changed)
        m_changed();
}

bool ReservationBookingForm::canSave() const
{
    if (m_saving || m_checking || m_outcomeUncertain)
        return false;
    return m_created || (m_options && m_options->selectedTableAvailable);
}

std::optional<std::int64_t> ReservationBookingForm::partySizeOf(const QString &text)
{
    bool ok = false;
    const int size = text.trimmed().toInt(&ok);
    if (!ok || size < 1 || size > 50)
        return std::nullopt;
    return size;
}

QString ReservationBookingForm::timeText(const QDateTime &time)
{
    return QLocale::c().toString(time, u"ddd, d MMM · HH:mm"_s);
}

QString ReservationBookingForm::message(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const RecordFormatException &) {
        return u"The restaurant response could not be read. Please refresh and try again."_s;
    } catch (const UnreadableAnswerException &) {
        return u"The restaurant response could not be read. Please refresh and try again."_s;
    } catch (const AppException &app) {
        return app.message();
    } catch (const RequestFailure &request) {
        const QString said = failureSentence(failure, {.request = RequestSentence::errorUnder});
        if (!said.isEmpty() && said != QString::fromUtf8(request.what()))
            return said;
        return answerMessageOr(
            request, u"Cannot reach the restaurant. Check your connection and try again."_s);
    } catch (...) {
        return u"The restaurant response could not be read. Please refresh and try again."_s;
    }
}

void ReservationBookingForm::invalidate()
{
    ++m_checkGeneration;
    m_checking = false;
    m_options.reset();
    m_errorText.reset();
    changed();
}

void ReservationBookingForm::setDuration(std::int64_t minutes)
{
    m_durationMinutes = minutes;
    invalidate();
}

QCoro::Task<bool> ReservationBookingForm::check(QString partySize, bool preserveError)
{
    const std::optional<std::int64_t> party = partySizeOf(partySize);
    if (!party)
        co_return false;
    const std::uint64_t generation = ++m_checkGeneration;
    m_checking = true;
    m_options.reset();
    if (!preserveError)
        m_errorText.reset();
    changed();
    const std::weak_ptr<bool> alive = m_alive;
    const auto repository = m_repository;
    std::optional<ReservationBookingOptions> answer;
    std::exception_ptr failure;
    try {
        answer = co_await repository->bookingOptions(m_when, *party, m_durationMinutes, m_tableId);
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        qCWarning(lcReservationBooking) << "Reservation availability:" << message(failure);
    // Overtaken by a newer check or a change: nothing of this answer lands.
    if (alive.expired() || generation != m_checkGeneration)
        co_return true;
    if (answer)
        m_options = std::move(answer);
    else
        m_errorText = message(failure);
    m_checking = false;
    changed();
    co_return true;
}

QCoro::Task<> ReservationBookingForm::chooseTable(ReservationTableOption option, QString partySize)
{
    m_tableId = option.id;
    m_tableName = option.name;
    invalidate();
    co_await check(std::move(partySize));
}

QCoro::Task<> ReservationBookingForm::chooseStart(QDateTime start, QString partySize)
{
    // A time the server sent with a zone is the local wall-clock time it names.
    m_when = start.toLocalTime();
    invalidate();
    co_await check(std::move(partySize));
}

ReservationModel ReservationBookingForm::completed(ReservationModel reservation) const
{
    if (reservation.tableName())
        return reservation;
    std::optional<QString> name;
    if (reservation.tableId() == m_tableId)
        name = m_tableName;
    return reservation.copyWith({.tableName = name});
}

QCoro::Task<std::optional<ReservationModel>>
ReservationBookingForm::save(QString guestName, QString phone, QString partySize)
{
    if (m_saving || m_outcomeUncertain)
        co_return std::nullopt;
    const std::optional<std::int64_t> party = partySizeOf(partySize);
    if (!party)
        co_return std::nullopt;
    if (!m_created && !(m_options && m_options->selectedTableAvailable))
        co_return std::nullopt;
    m_saving = true;
    m_errorText.reset();
    changed();
    const std::weak_ptr<bool> alive = m_alive;
    const auto repository = m_repository;
    std::optional<ReservationModel> result;
    std::exception_ptr failure;
    try {
        if (m_created) {
            // A retry: the confirmation may have reached the server after all.
            const ReservationModel now = co_await repository->reservation(m_created->id());
            if (alive.expired())
                co_return std::nullopt;
            if (now.status() == ReservationStatus::confirmed) {
                result = now;
            } else if (now.status() != ReservationStatus::pending) {
                throw ValidationException(
                    u"This booking has changed. Check Reservations for its current status."_s,
                    u"VALIDATION_ERROR"_s, nullptr, 422);
            }
        } else {
            const QString name = guestName.trimmed();
            NewReservation booking{.date = m_when.date().toString(u"yyyy-MM-dd"_s),
                                   .time = m_when.time().toString(u"HH:mm"_s) + u":00"_s,
                                   .guestName = name.isEmpty() ? u"Guest"_s : name,
                                   .guestPhone = phone.trimmed(),
                                   .partySize = *party,
                                   .tableId = m_tableId,
                                   .durationMinutes = m_durationMinutes};
            ReservationModel made = co_await repository->create(booking, m_idempotencyKey);
            if (alive.expired())
                co_return std::nullopt;
            m_created = std::move(made);
        }
        if (!result) {
            ReservationModel confirmed = co_await repository->confirmed(m_created->id());
            if (alive.expired())
                co_return std::nullopt;
            result = std::move(confirmed);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        qCWarning(lcReservationBooking) << "Reservation booking:" << message(failure);
    if (alive.expired())
        co_return std::nullopt;
    if (result) {
        m_saving = false;
        m_created.reset();
        changed();
        co_return completed(*result);
    }
    const bool refused = bookingRefused(failure);
    if (m_created) {
        m_errorText = u"Booking saved for "_s + m_created->guestName() +
                      u", but confirmation did not finish. Retry confirmation; do not make a new "
                      u"booking.\n"_s +
                      message(failure);
    } else if (refused) {
        m_errorText = message(failure);
    } else {
        m_outcomeUncertain = true;
        m_errorText = u"We could not verify whether the booking was saved. Check Reservations "
                      u"before making another booking."_s;
    }
    changed();
    if (refused && !m_created) {
        co_await check(partySize, true);
        if (alive.expired())
            co_return std::nullopt;
    }
    m_saving = false;
    changed();
    co_return std::nullopt;
}

std::unique_ptr<ReservationBookingForm>
makeReservationBookingForm(ProviderContainer &container, QString tableId, QString tableName)
{
    // One key for the create, from the first attempt to the last.
    return std::make_unique<ReservationBookingForm>(
        container.read(reservationRepositoryProvider), *container.read(clockProvider),
        std::move(tableId), std::move(tableName), newIdempotencyKey());
}

} // namespace kelvra

#pragma once
// What the booking dialog knows while it books one table: the table, the start, the length,
// the newest availability answer and the booking made. Built around not booking twice: an
// answer counts only while nothing changed since it was asked (each check and each change
// counts a generation), saving needs a fresh "available" answer, a booking once made is only
// ever confirmed again, and a create that ends without a clear answer (no answer, a time-out,
// a 408, a 5xx, an unreadable answer) locks the form for good. The create goes under one
// Idempotency-Key made with the form. Times the server offers are used in local time, so the
// start sent is the one shown.

#include "data/models/restaurant/reservation_model.h"
#include "data/repositories/restaurant/reservation_repository.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class Clock;
class ProviderContainer;

class ReservationBookingForm {
public:
    // Starts one hour after the Clock's now, seconds kept, for 90 minutes.
    ReservationBookingForm(std::shared_ptr<ReservationRepository> repository, const Clock &clock,
                           QString tableId, QString tableName, QString idempotencyKey);
    ~ReservationBookingForm();

    // Called after every change of what the dialog shows.
    void onChanged(std::function<void()> changed) { m_changed = std::move(changed); }

    const QString &tableId() const { return m_tableId; }
    const QString &tableName() const { return m_tableName; }
    const QDateTime &when() const { return m_when; }
    std::int64_t durationMinutes() const { return m_durationMinutes; }
    bool isChecking() const { return m_checking; }
    bool isSaving() const { return m_saving; }
    bool isOutcomeUncertain() const { return m_outcomeUncertain; }
    bool isLocked() const { return m_saving || m_created || m_outcomeUncertain; }
    const std::optional<QString> &errorText() const { return m_errorText; }
    const std::optional<ReservationBookingOptions> &bookingOptions() const { return m_options; }
    const std::optional<ReservationModel> &createdReservation() const { return m_created; }
    const QString &idempotencyKey() const { return m_idempotencyKey; }
    // "Confirm reservation" / "Retry confirmation" may run.
    bool canSave() const;

    // The party size field as a whole number from 1 to 50, trimmed; none otherwise.
    static std::optional<std::int64_t> partySizeOf(const QString &text);
    static QString partySizeMessage() { return QStringLiteral("Enter a party size from 1 to 50."); }
    // "Fri, 14 Mar · 19:30".
    static QString timeText(const QDateTime &time);
    // The text a failure is shown as.
    static QString message(std::exception_ptr failure);

    // Drops the answer held and any check under way.
    void invalidate();
    void setDuration(std::int64_t minutes);
    // False, asking nothing, for a party size the field does not allow.
    QCoro::Task<bool> check(QString partySize, bool preserveError = false);
    // Another table or start from the answer (or the pickers), then a new check.
    QCoro::Task<> chooseTable(ReservationTableOption option, QString partySize);
    QCoro::Task<> chooseStart(QDateTime start, QString partySize);
    // Creates then confirms, or confirms the booking made again after reading it; the
    // confirmed booking when done (its table name completed), none otherwise.
    QCoro::Task<std::optional<ReservationModel>> save(QString guestName, QString phone,
                                                      QString partySize);

private:
    void changed();
    ReservationModel completed(ReservationModel reservation) const;

    std::shared_ptr<ReservationRepository> m_repository;
    QString m_tableId;
    QString m_tableName;
    QDateTime m_when;
    std::int64_t m_durationMinutes = 90;
    std::uint64_t m_checkGeneration = 0;
    bool m_checking = false;
    bool m_saving = false;
    bool m_outcomeUncertain = false;
    std::optional<QString> m_errorText;
    std::optional<ReservationBookingOptions> m_options;
    std::optional<ReservationModel> m_created;
    QString m_idempotencyKey;
    std::function<void()> m_changed;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// A form for one table on the container's reservations and Clock, under a fresh key.
std::unique_ptr<ReservationBookingForm>
makeReservationBookingForm(ProviderContainer &container, QString tableId, QString tableName);

} // namespace kelvra

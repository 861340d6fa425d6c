#pragma once
// The reservations page of the restaurant home: today's bookings and the waitlist in two tabs,
// with the host's actions on each row (confirm, seat at a table from the seat prompt, mark a
// no-show; notify, seat, remove a waiting party). Each action ends in a snack bar; a success
// refreshes both lists. Rows are wide from 700 px (times the text scale), narrow below.

#include "data/models/restaurant/reservation_model.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QHash>
#include <QtWidgets/QWidget>

class QTabWidget;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class PageStateView;
class ProviderContainer;
class ReservationsNotifier;

class ReservationsScreen : public QWidget {
    Q_OBJECT
public:
    explicit ReservationsScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~ReservationsScreen() override;

    QToolButton *refreshButton() const { return m_refresh; }
    QTabWidget *tabs() const { return m_tabs; }
    PageStateView *todayBody() const { return m_todayBody; }
    PageStateView *waitlistBody() const { return m_waitlistBody; }
    // The row of booking or entry `id`; null when not listed.
    QWidget *reservationRow(const QString &id) const { return m_reservationRows.value(id); }
    QWidget *waitlistRow(const QString &id) const { return m_waitlistRows.value(id); }
    bool usesWideRows() const { return m_wide; }
    const TaskScope &tasks() const { return m_tasks; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    std::shared_ptr<ReservationsNotifier> holder() const;
    void present();
    void refreshAll();
    void runAction(QString success, QString failurePrefix,
                   std::function<QCoro::Task<std::optional<QString>>()> call);
    void seatReservation(const ReservationModel &reservation);
    void seatParty(const WaitlistEntryModel &entry);
    void removeParty(const WaitlistEntryModel &entry);
    QWidget *reservationRowWidget(const ReservationModel &reservation);
    QWidget *waitlistRowWidget(const WaitlistEntryModel &entry);

    ProviderContainer &m_container;
    bool m_wide = true;
    QToolButton *m_refresh = nullptr;
    QTabWidget *m_tabs = nullptr;
    PageStateView *m_todayBody = nullptr;
    PageStateView *m_waitlistBody = nullptr;
    QVBoxLayout *m_todayColumn = nullptr;
    QVBoxLayout *m_waitlistColumn = nullptr;
    QWidget *m_todayError = nullptr;
    QWidget *m_waitlistError = nullptr;
    QHash<QString, QWidget *> m_reservationRows;
    QHash<QString, QWidget *> m_waitlistRows;
    Subscription m_state;
    TaskScope m_tasks;
};

// The wide form from this width on: 700 px times the text scale (1 to 2.5).
int reservationsWideRowWidth(const QWidget *widget);
// The status chips' labels and colours ("Pending", "#FFA000").
QString reservationStatusLabel(ReservationStatus status);
QString reservationStatusColor(ReservationStatus status);
QString waitlistStatusLabel(WaitlistStatus status);
QString waitlistStatusColor(WaitlistStatus status);

} // namespace kelvra

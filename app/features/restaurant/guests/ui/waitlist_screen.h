#pragma once
// The hub's "Waitlist" page: the queue of walk-in parties in the server's order, each with
// Notify, Seat (a typed table) and Remove, and "Add to Waitlist" with a wait quoted from the
// server's estimate. Failures show in the band under the bar; successes show in the list.

#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtWidgets/QDialog>
#include <QtWidgets/QWidget>

class QLineEdit;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class PageStateView;
class ProgressRing;
class ProviderContainer;
class RestaurantErrorBand;
class WaitlistNotifier;
struct WaitlistPageEntry;

class WaitlistScreen : public QWidget {
    Q_OBJECT
public:
    explicit WaitlistScreen(ProviderContainer &container, QWidget *parent = nullptr);
    ~WaitlistScreen() override;

    QToolButton *refreshButton() const { return m_refresh; }
    QPushButton *addButton() const { return m_add; }
    RestaurantErrorBand *errorBand() const { return m_error; }
    // The cards, in order.
    QList<QWidget *> cards() const;
    const TaskScope &tasks() const { return m_tasks; }

private:
    std::shared_ptr<WaitlistNotifier> holder() const;
    void present();
    void openAdd();
    void openSeat(const WaitlistPageEntry &entry);
    QWidget *card(const WaitlistPageEntry &entry, int position);

    ProviderContainer &m_container;
    QToolButton *m_refresh = nullptr;
    ProgressRing *m_refreshRing = nullptr;
    QPushButton *m_add = nullptr;
    RestaurantErrorBand *m_error = nullptr;
    PageStateView *m_body = nullptr;
    QVBoxLayout *m_cards = nullptr;
    Subscription m_state;
    TaskScope m_tasks;
};

// "Add to Waitlist": name, party size (prefilled "2"), phone and note.
class WaitlistAddDialog : public QDialog {
    Q_OBJECT
public:
    explicit WaitlistAddDialog(QWidget *parent = nullptr);
    QLineEdit *nameField() const { return m_name; }
    QLineEdit *partySizeField() const { return m_partySize; }
    QLineEdit *phoneField() const { return m_phone; }
    QLineEdit *noteField() const { return m_note; }
    QPushButton *addButton() const { return m_add; }

private:
    QLineEdit *m_name = nullptr;
    QLineEdit *m_partySize = nullptr;
    QLineEdit *m_phone = nullptr;
    QLineEdit *m_note = nullptr;
    QPushButton *m_add = nullptr;
};

// "Seat <guest>": one field, "Table ID / number".
class WaitlistSeatDialog : public QDialog {
    Q_OBJECT
public:
    WaitlistSeatDialog(const QString &guestName, QWidget *parent = nullptr);
    QLineEdit *tableField() const { return m_table; }
    QPushButton *seatButton() const { return m_seat; }

private:
    QLineEdit *m_table = nullptr;
    QPushButton *m_seat = nullptr;
};

} // namespace kelvra

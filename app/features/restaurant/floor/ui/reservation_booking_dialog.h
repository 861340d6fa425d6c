#pragma once
// Books one table of the floor for a party: the guest, the party size, the start and the
// length of the stay, checked with the server before anything is saved. Shows the bookings in
// the way, the other free tables and later starts for this table, one tap each. While it saves
// it cannot be closed (Escape and the window's close do nothing); once a booking exists it only
// retries the confirmation; after a create without a clear answer only "Cancel" is left.

#include "data/models/restaurant/floor_plan_model.h"
#include "data/models/restaurant/reservation_model.h"

#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

namespace kelvra {

class ProviderContainer;
class ReservationBookingForm;
class TaskScope;

class ReservationBookingDialog : public QDialog {
    Q_OBJECT
public:
    ReservationBookingDialog(ProviderContainer &container, const TableModel &table,
                             QWidget *parent = nullptr);
    ~ReservationBookingDialog() override;

    // The confirmed booking, once the dialog closed with one.
    const std::optional<ReservationModel> &result() const { return m_result; }
    const ReservationBookingForm &form() const { return *m_form; }
    const TaskScope &tasks() const { return *m_tasks; }

    QLineEdit *guestField() const { return m_guest; }
    QLineEdit *phoneField() const { return m_phone; }
    QLineEdit *partySizeField() const { return m_partySize; }
    QComboBox *durationBox() const { return m_duration; }
    QPushButton *pickWhenButton() const { return m_pickWhen; }
    QPushButton *checkButton() const { return m_check; }
    QPushButton *leftButton() const { return m_left; }
    QPushButton *saveButton() const { return m_save; }
    QLabel *summaryLabel() const { return m_summary; }
    QLabel *partySizeMessage() const { return m_partyMessage; }
    // The texts shown in the notices and the availability section, in order.
    QStringList shownTexts() const;
    // The chips of the other tables and of the later starts, in order.
    QList<QPushButton *> tableChips() const;
    QList<QPushButton *> timeChips() const;

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void present();
    void startCheck();
    void save();
    void pickWhen();

    ProviderContainer &m_container;
    std::unique_ptr<ReservationBookingForm> m_form;
    std::unique_ptr<TaskScope> m_tasks;
    std::optional<ReservationModel> m_result;

    QLabel *m_summary = nullptr;
    QLineEdit *m_guest = nullptr;
    QLineEdit *m_phone = nullptr;
    QLineEdit *m_partySize = nullptr;
    QLabel *m_partyMessage = nullptr;
    QPushButton *m_pickWhen = nullptr;
    QComboBox *m_duration = nullptr;
    QWidget *m_section = nullptr;
    QVBoxLayout *m_sectionColumn = nullptr;
    QPushButton *m_check = nullptr;
    QPushButton *m_left = nullptr;
    QPushButton *m_save = nullptr;
};

// Opens the dialog for `table` over `parent` and waits: the confirmed booking, or none.
QCoro::Task<std::optional<ReservationModel>>
bookReservation(QWidget *parent, ProviderContainer &container, const TableModel &table);

} // namespace kelvra

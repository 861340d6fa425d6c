#pragma once
// "Takeout details" / "Delivery details": who a counter or off-premise order is for (contact
// name, phone, e-mail), when (an optional scheduled time) and, for a delivery, where (the
// address, the delivery area, instructions). It links the order to a customer of the book —
// proposed while the phone is typed, found in the picker or created from the contact — or
// keeps it a guest order. It changes nothing: it answers the entered details as one map.

#include "features/restaurant/orders/state/service_order_details_form.h"
#include "features/restaurant/orders/ui/service_order_details_args.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QDateTime>
#include <QtCore/QMap>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class ProviderContainer;

class ServiceOrderDetailsDialog : public QDialog {
    Q_OBJECT
public:
    // `container` outlives the dialog.
    ServiceOrderDetailsDialog(ProviderContainer &container, ServiceOrderDetailsArgs args,
                              QWidget *parent = nullptr);
    ~ServiceOrderDetailsDialog() override;

    // The answered map once the dialog was accepted.
    const std::optional<ServiceOrderDetailsAnswer> &result() const { return m_result; }
    const std::optional<RestaurantCustomerRecord> &customer() const { return m_customer; }
    const std::optional<QDateTime> &scheduledAt() const { return m_scheduledAt; }
    const ServiceOrderPhoneLookup &lookup() const { return *m_lookup; }

    // The field of a key ("guest_name", "street", ...); null when this order type has none.
    QLineEdit *field(const QString &key) const { return m_fields.value(key); }
    // The message under a field; hidden while it is valid.
    QLabel *fieldError(const QString &key) const { return m_errors.value(key); }
    QLabel *statusLabel() const { return m_status; }
    QPushButton *findCustomerButton() const { return m_find; }
    QPushButton *guestButton() const { return m_guest; }
    QPushButton *saveCustomerButton() const { return m_saveCustomer; }
    QProgressBar *lookupProgress() const { return m_progress; }
    QLabel *lookupErrorLabel() const { return m_lookupError; }
    QPushButton *lookupRetryButton() const { return m_lookupRetry; }
    QLabel *matchesHeading() const { return m_matchesHeading; }
    QList<QPushButton *> matchButtons() const;
    QPushButton *scheduleButton() const { return m_schedule; }
    QToolButton *clearScheduleButton() const { return m_clearSchedule; }
    // The collapsible sections of a delivery; null for a takeout.
    QToolButton *regionHeader() const { return m_regionHeader; }
    QToolButton *optionalHeader() const { return m_optionalHeader; }
    bool regionExpanded() const { return m_regionExpanded; }
    bool optionalExpanded() const { return m_optionalExpanded; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *confirmButton() const { return m_confirm; }

    void linkCustomer(const RestaurantCustomerRecord &customer);
    void continueAsGuest();
    void setRegionExpanded(bool expanded);
    void setOptionalExpanded(bool expanded);
    // The confirm button: checks every field, collapsed ones included, then closes with the map.
    void confirm();

protected:
    void done(int result) override;

private:
    bool delivery() const { return ServiceOrderDetailsForm::isDelivery(m_args.orderType); }
    ServiceOrderDetailsForm::Texts texts() const;
    QLineEdit *addField(QVBoxLayout *layout, const QString &key, QWidget *parent);
    QWidget *buildScheduleRow(QWidget *parent);
    QToolButton *buildSection(QVBoxLayout *layout, const QString &name, const QString &title,
                              QWidget **body, QWidget *parent);
    void refresh();
    void refreshSections();
    QCoro::Task<> findCustomer();
    QCoro::Task<> saveCustomer();
    QCoro::Task<> selectSchedule();

    ProviderContainer &m_container;
    ServiceOrderDetailsArgs m_args;
    std::unique_ptr<ServiceOrderPhoneLookup> m_lookup;
    std::optional<RestaurantCustomerRecord> m_customer;
    std::optional<QDateTime> m_scheduledAt;
    std::optional<ServiceOrderDetailsAnswer> m_result;
    bool m_regionExpanded = false;
    bool m_optionalExpanded = false;
    QMap<QString, QLineEdit *> m_fields;
    QMap<QString, QLabel *> m_errors;
    QLabel *m_status = nullptr;
    QPushButton *m_find = nullptr;
    QPushButton *m_guest = nullptr;
    QPushButton *m_saveCustomer = nullptr;
    QProgressBar *m_progress = nullptr;
    QWidget *m_lookupErrorRow = nullptr;
    QLabel *m_lookupError = nullptr;
    QPushButton *m_lookupRetry = nullptr;
    QWidget *m_matchesBox = nullptr;
    QLabel *m_matchesHeading = nullptr;
    QVBoxLayout *m_matchesColumn = nullptr;
    QList<QPushButton *> m_matchButtons;
    QPushButton *m_schedule = nullptr;
    QToolButton *m_clearSchedule = nullptr;
    QToolButton *m_regionHeader = nullptr;
    QWidget *m_regionBody = nullptr;
    QToolButton *m_optionalHeader = nullptr;
    QWidget *m_optionalBody = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_confirm = nullptr;
    TaskScope m_tasks;
};

// Opens the dialog window-modal over `parent` and answers the linked customer (if any) and
// the entered details, or nothing when it was cancelled.
QCoro::Task<std::optional<ServiceOrderDetailsAnswer>>
showServiceOrderDetailsDialog(QWidget *parent, ProviderContainer &container,
                              ServiceOrderDetailsArgs args);

} // namespace kelvra

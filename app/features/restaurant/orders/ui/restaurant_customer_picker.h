#pragma once
// "Select Customer": the restaurant's customer book searched as the user types, page by page,
// with "New Customer" to add one and link it at once; and "New Customer" itself. Both answer a
// customer map as the backend sent it, or nothing; neither changes an order.

#include "data/models/restaurant/restaurant_customer_record.h"
#include "features/restaurant/orders/state/restaurant_customer_picker_controller.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class QLabel;
class QLineEdit;
class QListWidget;
class QProgressBar;
class QPushButton;
class QStackedWidget;
class QVBoxLayout;

namespace kelvra {

class ProviderContainer;

class RestaurantCustomerPicker : public QDialog {
    Q_OBJECT
public:
    // `container` outlives the dialog.
    RestaurantCustomerPicker(ProviderContainer &container, QString initialSearch,
                             QWidget *parent = nullptr);
    ~RestaurantCustomerPicker() override;

    // The chosen or created customer once the dialog was accepted.
    const std::optional<RestaurantCustomerRecord> &chosen() const { return m_chosen; }
    const RestaurantCustomerPickerController &controller() const { return *m_controller; }

    QLineEdit *searchField() const { return m_search; }
    QProgressBar *progress() const { return m_progress; }
    QLabel *errorLabel() const { return m_error; }
    QPushButton *retryButton() const { return m_retry; }
    QListWidget *list() const { return m_list; }
    QLabel *emptyLabel() const { return m_empty; }
    QPushButton *loadMoreButton() const { return m_loadMore; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *newCustomerButton() const { return m_newCustomer; }

    // A tap on the row at `index`; nothing while a load runs.
    void chooseRow(int index);

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    void refresh();
    QCoro::Task<> create();

    ProviderContainer &m_container;
    std::unique_ptr<RestaurantCustomerPickerController> m_controller;
    std::optional<RestaurantCustomerRecord> m_chosen;
    bool m_started = false;
    QLineEdit *m_search = nullptr;
    QProgressBar *m_progress = nullptr;
    QWidget *m_errorRow = nullptr;
    QLabel *m_error = nullptr;
    QPushButton *m_retry = nullptr;
    QStackedWidget *m_area = nullptr;
    QListWidget *m_list = nullptr;
    QLabel *m_empty = nullptr;
    QPushButton *m_loadMore = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_newCustomer = nullptr;
    TaskScope m_tasks;
};

class CreateRestaurantCustomerDialog : public QDialog {
    Q_OBJECT
public:
    CreateRestaurantCustomerDialog(ProviderContainer &container, const QString &initialName,
                                   const QString &initialPhone, const QString &initialEmail,
                                   QWidget *parent = nullptr);
    ~CreateRestaurantCustomerDialog() override;

    // A copy of the created customer once the dialog was accepted.
    const std::optional<RestaurantCustomerRecord> &created() const { return m_created; }
    bool saving() const { return m_saving; }

    QLabel *errorLabel() const { return m_error; }
    QLineEdit *firstNameField() const { return m_firstName; }
    QLineEdit *lastNameField() const { return m_lastName; }
    QLineEdit *phoneField() const { return m_phone; }
    QLineEdit *emailField() const { return m_email; }
    // The message under a field; hidden when it is valid.
    QLabel *fieldError(CreateRestaurantCustomerForm::Field field) const;
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *saveButton() const { return m_save; }

    // "Create and Select".
    void save();

protected:
    void reject() override;

private:
    QCoro::Task<> runSave(Json body);
    void refresh();

    ProviderContainer &m_container;
    std::optional<RestaurantCustomerRecord> m_created;
    bool m_saving = false;
    std::optional<QString> m_failure;
    QLabel *m_error = nullptr;
    QLineEdit *m_firstName = nullptr;
    QLineEdit *m_lastName = nullptr;
    QLineEdit *m_phone = nullptr;
    QLineEdit *m_email = nullptr;
    QLabel *m_firstNameError = nullptr;
    QLabel *m_emailError = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_save = nullptr;
    TaskScope m_tasks;
};

// A customer call's busy bar and its failure line with "Retry", as the picker and the service
// order details show them.
struct CustomerLookupWidgets {
    QProgressBar *progress = nullptr;
    QWidget *errorRow = nullptr;
    QLabel *error = nullptr;
    QPushButton *retry = nullptr;
};
// Both added to `column`, the bar first, under the given object names.
CustomerLookupWidgets addCustomerLookupWidgets(QVBoxLayout *column, QWidget *parent,
                                               const QString &errorName, const QString &retryName);

// Opens the picker window-modal over `parent` and answers the chosen customer, or nothing
// when it was cancelled or dismissed.
QCoro::Task<std::optional<RestaurantCustomerRecord>>
pickRestaurantCustomer(QWidget *parent, ProviderContainer &container, QString initialSearch);

// Opens "New Customer" and answers the created customer, or nothing.
QCoro::Task<std::optional<RestaurantCustomerRecord>>
showCreateRestaurantCustomerDialog(QWidget *parent, ProviderContainer &container,
                                   QString initialName, QString initialPhone, QString initialEmail);

} // namespace kelvra

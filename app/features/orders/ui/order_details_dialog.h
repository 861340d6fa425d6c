#pragma once
// Corrects an order's e-mail, phone, note and the name, company, address-line and
// recipient-phone parts of the addresses it has, always with a reason. Only what changed is
// sent, with the values the server must still hold; a save without a change sends nothing.
//
//   showOrderDetailsDialog(parent, order, onSave, onAddDeliveryAddress)
//     true after a save or an added delivery address, false on "Cancel", none when
//     dismissed (Escape). Without `onAddDeliveryAddress` no "Add delivery address" is offered.
//   editOrderDetails(caller, container, order, onAddDeliveryAddress)
//     the dialog saving through the order's repository; after a true the order reloads and
//     "Order details updated" shows.

#include "data/models/order_model.h"
#include "features/orders/state/order_details_rules.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtCore/QHash>
#include <QtCore/QString>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QVBoxLayout;

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace kelvra {

class ProgressRing;
class ProviderContainer;

class OrderDetailsDialog : public QDialog {
    Q_OBJECT
public:
    // (changes, trimmed reason); a failure is shown in the dialog.
    using SaveCall = std::function<QCoro::Task<>(Json, QString)>;
    // True when a delivery address was stored.
    using AddDeliveryAddressCall = std::function<QCoro::Task<bool>()>;

    OrderDetailsDialog(OrderModel order, SaveCall onSave,
                       AddDeliveryAddressCall onAddDeliveryAddress, QWidget *parent = nullptr);

    const std::optional<bool> &outcome() const { return m_outcome; }
    bool isSaving() const { return m_saving; }

    // A one-line field by key ("email", "reason", "shipping_address.first_name", ...); none
    // for "note" or a key the order does not offer.
    QLineEdit *lineField(const QString &key) const;
    QPlainTextEdit *noteField() const { return m_note; }
    QString fieldText(const QString &key) const;
    QLabel *errorLabel() const { return m_error; }
    QLabel *emailError() const { return m_emailError; }
    QLabel *reasonError() const { return m_reasonError; }
    QPushButton *addDeliveryAddressButton() const { return m_addAddress; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *saveButton() const { return m_save; }

    void reject() override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    QLineEdit *addLineField(const QString &key, const QString &label, int maxLength,
                            QWidget *parent, QVBoxLayout *layout);
    QCoro::Task<> save();
    QCoro::Task<> addDeliveryAddress();
    void refresh();

    OrderModel m_order;
    SaveCall m_onSave;
    AddDeliveryAddressCall m_onAddDeliveryAddress;
    QList<OrderDetailsField> m_fields;
    QHash<QString, QLineEdit *> m_lines;
    QList<QLineEdit *> m_shippingFields;
    QList<QLineEdit *> m_billingFields;
    QPlainTextEdit *m_note = nullptr;
    std::optional<bool> m_outcome;
    bool m_saving = false;
    bool m_adding = false;
    QLabel *m_error = nullptr;
    QLabel *m_emailError = nullptr;
    QLabel *m_reasonError = nullptr;
    QPushButton *m_addAddress = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_save = nullptr;
    ProgressRing *m_ring = nullptr;
    TaskScope m_tasks;
};

QCoro::Task<std::optional<bool>>
showOrderDetailsDialog(QWidget *parent, OrderModel order, OrderDetailsDialog::SaveCall onSave,
                       OrderDetailsDialog::AddDeliveryAddressCall onAddDeliveryAddress = {});

QCoro::Task<bool>
editOrderDetails(QWidget *caller, ProviderContainer &container, OrderModel order,
                 OrderDetailsDialog::AddDeliveryAddressCall onAddDeliveryAddress = {});

} // namespace kelvra

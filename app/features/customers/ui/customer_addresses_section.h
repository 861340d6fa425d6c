#pragma once
// The customer editor's "Addresses" card: the saved addresses, the default first, and the
// four address actions, each written at once through the customer writes' controller. The card
// keeps no copy of its own: after each change it hands the answered customer to the editor,
// which passes it back in. One action at a time: while one writes, every action is disabled.

#include "data/models/customer_model.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtWidgets/QFrame>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QPushButton;
class QToolButton;
class QVBoxLayout;

namespace kelvra {

class ProviderContainer;

class CustomerAddressesSection : public QFrame {
    Q_OBJECT
public:
    CustomerAddressesSection(ProviderContainer &container, QString customerId,
                             QWidget *parent = nullptr);
    ~CustomerAddressesSection() override;

    // The customer's addresses and the names and phone a new address starts with.
    void setCustomer(const CustomerModel &customer);
    // Called with the customer each successful action answers.
    void setOnChanged(std::function<void(const CustomerModel &)> onChanged)
    {
        m_onChanged = std::move(onChanged);
    }

    bool isBusy() const { return m_busy; }
    QPushButton *addButton() const { return m_add; }
    // The rows in the order shown, and their menu buttons (null for an address without id).
    const QList<QWidget *> &rows() const { return m_rows; }
    QList<QToolButton *> menuButtons() const;
    const TaskScope &tasks() const { return m_tasks; }

    QCoro::Task<> add();
    QCoro::Task<> edit(CustomerAddress address);
    QCoro::Task<> setDefault(CustomerAddress address);
    QCoro::Task<> remove(CustomerAddress address);

private:
    void rebuild();
    void setBusy(bool busy);
    QWidget *makeRow(const CustomerAddress &address);
    // Runs one write; the message on success, or the prefix and the failure's text.
    QCoro::Task<> write(QCoro::Task<CustomerModel> change, QString done, QString failed);

    ProviderContainer &m_container;
    QString m_customerId;
    std::optional<CustomerModel> m_customer;
    std::optional<QString> m_firstName;
    std::optional<QString> m_lastName;
    std::optional<QString> m_phone;
    std::function<void(const CustomerModel &)> m_onChanged;
    bool m_busy = false;
    QVBoxLayout *m_list = nullptr;
    QList<QWidget *> m_rows;
    QList<QToolButton *> m_menus;
    QPushButton *m_add = nullptr;
    TaskScope m_tasks;
};

} // namespace kelvra

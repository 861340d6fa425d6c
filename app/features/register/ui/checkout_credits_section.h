#pragma once
// The checkout's "Gift Card" and "Store Credit" sections: each adds, edits or removes the one
// tender of its kind through the register's dialogs (showGiftCardDialog /
// showStoreCreditDialog). "Remove", in the section or in the dialog, drops the tender and
// refills the amount field with what remains; the dialog's "Cancel" or a dismissal keeps what
// was applied.
//
//   CheckoutGiftCardSection(ProviderContainer &container, CheckoutModel &model, QWidget *parent)
//   CheckoutStoreCreditSection(ProviderContainer &container, CheckoutModel &model,
//                              CheckoutStoreCreditHooks hooks, QWidget *parent)
//
// The screen calls refresh() of each from its redraw; both also redraw on cart and session
// changes. The gift card's limit is the checkout total (without the tip); store credit's is
// what is due after every credit, its own applied amount included.

#include "features/register/ui/checkout_option_section.h"

#include "data/models/customer_model.h"

#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

class QToolButton;

namespace kelvra {

// One applied tender: a check icon, the name (a card code or a customer), the amount taken
// off, and the "Edit" and "Remove" buttons.
class CheckoutAppliedTenderBox : public QFrame {
    Q_OBJECT
public:
    CheckoutAppliedTenderBox(const QColor &tone, QWidget *parent = nullptr);
    void setTender(const QString &name, const QString &amount);

    QLabel *nameLabel() const { return m_name; }
    QLabel *amountLabel() const { return m_amount; }
    QToolButton *editButton() const { return m_edit; }
    QToolButton *removeButton() const { return m_remove; }

private:
    QLabel *m_name = nullptr;
    QLabel *m_amount = nullptr;
    QToolButton *m_edit = nullptr;
    QToolButton *m_remove = nullptr;
};

class CheckoutGiftCardSection : public CheckoutOptionSection {
    Q_OBJECT
public:
    CheckoutGiftCardSection(ProviderContainer &container, CheckoutModel &model,
                            QWidget *parent = nullptr);

    void refresh() override;
    // Adds, edits or removes the applied gift card.
    QCoro::Task<void> showGiftCardDialog();

    QPushButton *addButton() const { return m_add; }
    CheckoutAppliedTenderBox *appliedBox() const { return m_box; }

private:
    QPushButton *m_add = nullptr;
    CheckoutAppliedTenderBox *m_box = nullptr;
    bool m_dialogOpen = false;
};

struct CheckoutStoreCreditHooks {
    // "Add Customer": opens the customer search, whose pick becomes the cart's customer, and
    // answers it (none when closed without one). Unset: the register's customer search.
    std::function<QCoro::Task<std::optional<CustomerModel>>()> selectCustomer;
};

class CheckoutStoreCreditSection : public CheckoutOptionSection {
    Q_OBJECT
public:
    CheckoutStoreCreditSection(ProviderContainer &container, CheckoutModel &model,
                               CheckoutStoreCreditHooks hooks = {}, QWidget *parent = nullptr);

    void refresh() override;
    // Adds, edits or removes the applied store credit; without a customer only a notice.
    QCoro::Task<void> showStoreCreditDialog();
    QCoro::Task<void> addCustomerThenShowStoreCredit();

    QPushButton *applyButton() const { return m_apply; }
    QPushButton *addCustomerButton() const { return m_addCustomer; }
    QLabel *hintLabel() const { return m_hint; }
    CheckoutAppliedTenderBox *appliedBox() const { return m_box; }

private:
    void start(QCoro::Task<void> task);

    CheckoutStoreCreditHooks m_hooks;
    QPushButton *m_apply = nullptr;
    QPushButton *m_addCustomer = nullptr;
    QLabel *m_hint = nullptr;
    CheckoutAppliedTenderBox *m_box = nullptr;
    bool m_busy = false;
};

} // namespace kelvra

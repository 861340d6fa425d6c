#pragma once
// Gives an order a customer, or another one: the user searches the store's customers, picks
// one and chooses whether the order's contact details are copied from the customer and,
// where loyalty applies, whether the order earns points.
//
//   AssignCustomerDialog(container, order, loyaltyEnabled, parent)
//     only collects the choice; "Save" closes it once with choice().
//   assignOrderCustomer(anchor, container, order)
//     the whole assignment as the order sheet runs it: reads whether loyalty applies (a paid
//     order and an enabled programme), opens the dialog, sends the choice once and reports
//     "Assign customer" (or "Change customer") + " succeeded" / " failed: " + the error
//     over `anchor`'s window. Gives the updated order once the server holds the
//     assignment, none when the dialog was dismissed or the request failed; the sheet then
//     reloads the order list, the order, its fulfilments and its timeline.
//
// A search text shorter than two characters clears the list and sends nothing.

#include "data/models/customer_model.h"
#include "data/models/order_model.h"
#include "features/orders/state/assign_customer_search.h"
#include "features/orders/state/order_fulfillment_rules.h"

#include <QtCore/QList>
#include <QtWidgets/QDialog>
#include <qcoro/qcorotask.h>

#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QStackedWidget;

namespace kelvra {

class ProgressRing;
class ProviderContainer;

class AssignCustomerDialog : public QDialog {
    Q_OBJECT
public:
    AssignCustomerDialog(ProviderContainer &container, const OrderModel &order, bool loyaltyEnabled,
                         QWidget *parent = nullptr);
    ~AssignCustomerDialog() override;

    // Set once "Save" closed the dialog.
    const std::optional<AssignCustomerResult> &choice() const { return m_choice; }
    const QList<CustomerModel> &results() const { return m_searchState.results(); }
    const std::optional<CustomerModel> &selectedCustomer() const
    {
        return m_searchState.selected();
    }
    bool isSearching() const { return m_searchState.isSearching(); }

    // As pressing "Search", tapping result `index` and pressing "Save".
    void runSearch();
    void selectResult(int index);
    void submit();

    QLabel *currentLabel() const { return m_current; }
    QLineEdit *searchField() const { return m_search; }
    QPushButton *searchButton() const { return m_searchButton; }
    QListWidget *resultList() const { return m_list; }
    QLabel *emptyLabel() const { return m_empty; }
    QCheckBox *syncContactBox() const { return m_syncContact; }
    QCheckBox *awardLoyaltyBox() const { return m_awardLoyalty; }
    QPushButton *cancelButton() const { return m_cancel; }
    QPushButton *saveButton() const { return m_save; }

private:
    void refresh();
    void rebuildResults();

    ProviderContainer &m_container;
    bool m_loyaltyEnabled;
    AssignCustomerSearch m_searchState;
    bool m_submitting = false;
    std::optional<AssignCustomerResult> m_choice;
    QLabel *m_current = nullptr;
    QLineEdit *m_search = nullptr;
    QPushButton *m_searchButton = nullptr;
    ProgressRing *m_searchRing = nullptr;
    QStackedWidget *m_resultArea = nullptr;
    QLabel *m_empty = nullptr;
    QListWidget *m_list = nullptr;
    QCheckBox *m_syncContact = nullptr;
    QCheckBox *m_awardLoyalty = nullptr;
    QPushButton *m_cancel = nullptr;
    QPushButton *m_save = nullptr;
};

QCoro::Task<std::optional<AssignCustomerResult>> askAssignCustomer(QWidget *parent,
                                                                   ProviderContainer &container,
                                                                   OrderModel order,
                                                                   bool loyaltyEnabled);

QCoro::Task<std::optional<OrderModel>>
assignOrderCustomer(QWidget *anchor, ProviderContainer &container, OrderModel order);

} // namespace kelvra

#pragma once
// The loyalty dialogs' customer search: a text of at least two characters asks the customer
// book (the server, or the device's copy when offline) for up to 20 matches. Only the answer to
// the latest search lands, so a slow answer to an older text never replaces a newer one.

#include "data/models/customer_model.h"
#include "foundation/utils/async/latest_load.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class CustomerRepository;
class ProviderContainer;

struct LoyaltyCustomerSearchState {
    QString text;
    QList<CustomerModel> results;
    bool searching = false;
    std::optional<QString> error;
    bool operator==(const LoyaltyCustomerSearchState &) const = default;
};

class LoyaltyCustomerSearch {
public:
    static constexpr int kMinimumLength = 2;
    static constexpr int kLimit = 20;

    LoyaltyCustomerSearch(ProviderContainer &container, std::function<void()> changed);
    ~LoyaltyCustomerSearch();
    LoyaltyCustomerSearch(const LoyaltyCustomerSearch &) = delete;
    LoyaltyCustomerSearch &operator=(const LoyaltyCustomerSearch &) = delete;

    const LoyaltyCustomerSearchState &state() const { return m_state; }
    // A typed change: searches once the trimmed text is long enough, else keeps the list.
    void setText(const QString &text);
    // The search key or button: a text too short empties the list and asks nothing.
    void search();
    // The line shown in place of an empty list: "Enter at least 2 characters.",
    // "Searching..." or "No customers found."; empty while there is an error or a list.
    QString emptyMessage() const;
    const TaskScope &tasks() const { return m_tasks; }

    // The two lines of a customer's row: the e-mail and phone that are given, by " • ".
    static QString contactLine(const CustomerModel &customer);
    // The avatar's letter: the first of the trimmed text in upper case, "?" for none.
    static QString initial(const QString &name);

private:
    QCoro::Task<> run(QString query);
    void publish(LoyaltyCustomerSearchState next);

    std::shared_ptr<CustomerRepository> m_repository;
    std::function<void()> m_changed;
    LoyaltyCustomerSearchState m_state;
    LatestLoad m_loads;
    TaskScope m_tasks;
};

} // namespace kelvra

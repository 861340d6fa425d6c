#pragma once
// The assign-customer dialog's search without its widgets: the customers a search found, the
// one picked, and whether a search is still out. A text shorter than two characters clears the
// hits and sends nothing. Searches may overlap (Enter while one runs): only the latest one's
// hits or failure land, and the busy mark stays until every search has ended.

#include "data/models/customer_model.h"
#include "foundation/utils/async/latest_load.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <optional>

namespace kelvra {

class ProviderContainer;

class AssignCustomerSearch {
public:
    explicit AssignCustomerSearch(ProviderContainer &container);
    ~AssignCustomerSearch();
    AssignCustomerSearch(const AssignCustomerSearch &) = delete;
    AssignCustomerSearch &operator=(const AssignCustomerSearch &) = delete;

    // After a change of the hits or the pick.
    std::function<void()> onResults;
    // After a search started or ended.
    std::function<void()> onBusy;
    // "Customer search failed: " and the failure, for the latest search only.
    std::function<void(QString)> onFailure;

    // Starts a search of the typed text (not waited for). `whileSearching` false: nothing
    // while one is out, as the Search button; Enter searches anyway.
    void search(const QString &typed, bool whileSearching);
    // One search of a query already passed through customerSearchQuery.
    QCoro::Task<> searchFor(QString query);
    // Picks hit `index`; out of range changes nothing.
    void select(int index);

    const QList<CustomerModel> &results() const { return m_results; }
    const std::optional<CustomerModel> &selected() const { return m_selected; }
    bool isSearching() const { return m_searching > 0; }
    // The running searches (tests wait on it).
    const TaskScope &tasks() const { return m_tasks; }

private:
    void resultsChanged();
    void busyChanged();

    ProviderContainer &m_container;
    QList<CustomerModel> m_results;
    std::optional<CustomerModel> m_selected;
    int m_searching = 0;
    LatestLoad m_loads;
    TaskScope m_tasks;
};

} // namespace kelvra

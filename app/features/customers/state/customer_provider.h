#pragma once
// What the sale's customer picker knows beyond its own fields: the search text, the search
// that follows it (300 ms after the last change, on the Clock), the customers recently chosen
// (memory only, newest first, at most 10) and the creation of a new customer. Searching and
// creating are the customer repository's; it chooses the server or the device's copy.
// The query, the search and the recent list are store-scoped: after a store switch the query
// is empty and no customer of the previous store is offered.

#include "data/models/customer_model.h"
#include "data/repositories/customer_repository.h"
#include "foundation/state/future_provider.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"

#include <QtCore/QList>
#include <QtCore/QPair>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <memory>
#include <optional>

namespace kelvra {

class CustomerSearchQueryNotifier final : public Notifier<QString> {
public:
    CustomerSearchQueryNotifier()
        : Notifier<QString>(QString())
    {}
    // The search field's text exactly as typed.
    void set(QString query) { setState(std::move(query)); }
};

extern const NotifierProvider<CustomerSearchQueryNotifier> customerSearchQueryProvider;

// Fewer characters than this (spaces count) give no results and send nothing.
inline constexpr int kCustomerSearchMinLength = 2;
inline constexpr std::chrono::milliseconds kCustomerSearchDelay{300};

// The hits for the current query. A run overtaken by a change of the query ends with the
// failure "Query changed", which nobody sees: the newer run has replaced it. Auto-disposed.
extern const FutureProvider<QList<CustomerSearchResult>> customerSearchProvider;

class RecentCustomersNotifier final : public Notifier<QList<CustomerSearchResult>> {
public:
    static constexpr int kMaxRecent = 10;

    RecentCustomersNotifier()
        : Notifier<QList<CustomerSearchResult>>({})
    {}
    // Puts the customer first; an earlier entry with the same id goes. Watchers always hear it.
    void addRecent(const CustomerSearchResult &result);
};

extern const NotifierProvider<RecentCustomersNotifier> recentCustomersProvider;

enum class CustomerCreationStatus { initial, loading, success, error };

// "CustomerCreationStatus.<name>".
QString toString(CustomerCreationStatus status);

struct CustomerCreationState {
    CustomerCreationStatus status = CustomerCreationStatus::initial;
    // The customer of the last successful creation.
    std::optional<CustomerModel> customer;
    // The failure text of the last failed creation.
    std::optional<QString> error;

    // The customer is kept unless one is given; the error is what is given (none clears it).
    CustomerCreationState copyWith(CustomerCreationStatus nextStatus,
                                   std::optional<CustomerModel> nextCustomer = std::nullopt,
                                   std::optional<QString> nextError = std::nullopt) const;

    bool operator==(const CustomerCreationState &) const = default;
};

// Key and entered text of each custom field, in the form's order.
using CustomerFieldValues = QList<QPair<QString, QString>>;

class CustomerCreationNotifier final : public Notifier<CustomerCreationState> {
public:
    explicit CustomerCreationNotifier(std::shared_ptr<CustomerRepository> repository);

    // The created customer, or none when the creation failed (the reason is in the state).
    // Never fails. A retry after an uncertain outcome (no answer, a time-out, a 5xx, a 429, an
    // unreadable answer) sends the same request id, so a creation whose answer was lost is not
    // made twice; a success or a refusal starts a new one for the next try.
    QCoro::Task<std::optional<CustomerModel>>
    createCustomer(std::optional<QString> address, CustomerFieldValues customFields,
                   std::optional<QString> email, std::optional<QString> firstName,
                   std::optional<QString> lastName, std::optional<QString> phone);

    // The text a failed creation shows: the message a duplicate or permission refusal
    // carries, else the failure's sentence (userMessage).
    static QString failureText(std::exception_ptr failure);

private:
    std::shared_ptr<CustomerRepository> m_repository;
    QString m_requestId;
};

// Auto-disposed: a new holder, in the initial state, each time the dialog watches it anew.
extern const NotifierProvider<CustomerCreationNotifier> customerCreationProvider;

} // namespace kelvra

#pragma once
// The restaurant's customer book page: the list of a search, the chosen customer with their
// orders and reservations, and the writes on a customer. A load or a selection clears the
// error; the newest of overlapping loads, and of overlapping selections, is the one that lands.
// A write clears the error, runs, reloads the list and reports true; a failure keeps what
// is shown and sets the error. A row without an id sends nothing. The state outlives the page
// but not the store: it is store-scoped, and a forgotten store's answers never land.

#include "data/models/restaurant/restaurant_customer_record.h"
#include "features/restaurant/common/state/restaurant_saving_notifier.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/utils/async/latest_load.h"

#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class CustomerApi;

struct CustomersState {
    QList<RestaurantCustomerRecord> customers;
    // The search of the last list load.
    QString query;
    std::optional<RestaurantCustomerRecord> selected;
    QList<RestaurantCustomerOrder> selectedOrders;
    QList<RestaurantCustomerReservation> selectedReservations;
    bool isLoading = false;
    bool isSaving = false;
    bool isLoadingDetail = false;
    std::optional<QString> error;
    bool operator==(const CustomersState &) const = default;
};

// The customer dialog's fields: "name" always, "phone", "email" and "notes" when not empty.
using CustomerFields = QMap<QString, QString>;

class CustomersNotifier final : public RestaurantSavingNotifier<CustomersState> {
public:
    explicit CustomersNotifier(std::shared_ptr<CustomerApi> api);

    static constexpr int kPageSize = 100;

    // With no query, the stored one again.
    QCoro::Task<> load(std::optional<QString> query = std::nullopt);
    // The customer, their orders and their reservations, asked for together. A failed orders
    // or reservations answer shows that section empty; a failed or customer-less show fails
    // the selection, and nothing of it lands.
    QCoro::Task<> select(QString customerId);
    void deselect();
    QCoro::Task<bool> remove(QString customerId);
    QCoro::Task<bool> toggleVip(QString customerId);
    // `idempotencyKey` is the confirmed dialog's: a resend of that entry counts once.
    QCoro::Task<bool> addLoyaltyPoints(QString customerId, int points,
                                       std::optional<QString> reason, QString idempotencyKey);
    QCoro::Task<bool> redeemPoints(QString customerId, int points, std::optional<QString> reference,
                                   QString idempotencyKey);
    QCoro::Task<bool> create(CustomerFields fields);
    // The detail shows the customer as the answer returns them when they are the one shown.
    QCoro::Task<bool> update(QString customerId, CustomerFields fields);
    void clearError();
    // The clear-all: back to the initial state, and nothing under way lands any more.
    void forget();

    // The dialog's fields as sent: "name" trimmed always, the others trimmed and only when not
    // empty.
    static CustomerFields fieldsFrom(const QString &name, const QString &phone,
                                     const QString &email, const QString &notes);

private:
    using Call = std::function<QCoro::Task<Json>()>;
    // One write: the saving flag, the call, the list's reload. The call's answer, or none.
    QCoro::Task<std::optional<Json>> mutate(Call call);
    std::shared_ptr<CustomerApi> m_api;
    LatestLoad m_loads;
    LatestLoad m_selections;
};

extern const NotifierProvider<CustomersNotifier> customersProvider;

} // namespace kelvra

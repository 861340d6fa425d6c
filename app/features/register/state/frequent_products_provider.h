#pragma once
// The store's best sellers for quick pick: at most 20 products with their sold quantity,
// fetched from the retail backend, fresh for 5 minutes on the Clock, reloaded on demand.
// The answer is read strictly: a member of the wrong type fails the whole load, and a failed
// load keeps the products shown before it.

#include "data/models/product_model.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/utils/async/single_flight.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>

namespace kelvra {

class Clock;
class ProductApi;

struct FrequentProduct {
    ProductModel model;
    // Total quantity sold; 0 when the server gives none.
    std::int64_t soldQuantity = 0;

    // One item of the answer's products; FormatException (or the product's record failure)
    // for a member of the wrong type.
    static FrequentProduct fromJson(const Json &item);
    bool operator==(const FrequentProduct &) const = default;
};

// The items of a popular-products answer, in the server's order. A missing "data" or
// "data.products" is an empty list.
QList<FrequentProduct> frequentProductsFromAnswer(const Json &answer);

struct FrequentProductsState {
    QList<FrequentProduct> products;
    bool isLoading = false;
    // The text form of the last failed load.
    std::optional<QString> error;
    // When the last successful load ended (the Clock's local time).
    std::optional<QDateTime> lastFetched;

    bool hasData() const { return !products.isEmpty(); }
    bool isEmpty() const { return products.isEmpty(); }

    // Unset members keep their value; clearError empties error whatever is given for it.
    struct Changes {
        std::optional<QList<FrequentProduct>> products = std::nullopt;
        std::optional<bool> isLoading = std::nullopt;
        std::optional<QString> error = std::nullopt;
        bool clearError = false;
        std::optional<QDateTime> lastFetched = std::nullopt;
    };
    FrequentProductsState copyWith(const Changes &changes) const;

    bool operator==(const FrequentProductsState &) const = default;
};

class FrequentProductsNotifier : public Notifier<FrequentProductsState> {
public:
    static constexpr std::chrono::minutes kFreshFor{5};

    // Starts a load without waiting (see tasks()).
    FrequentProductsNotifier(std::shared_ptr<ProductApi> api, Clock &clock);
    ~FrequentProductsNotifier() override;

    // Loads unless the list is fresh: fetched less than 5 whole minutes ago and not empty.
    // A call while a load runs joins it. Never fails: a failure ends in `error`.
    QCoro::Task<> load();
    // Forgets the fetch time and loads; joins a load that is already running.
    QCoro::Task<> refresh();

    TaskScope &tasks() { return m_tasks; }

private:
    bool isFresh() const;
    QCoro::Task<> fetch();

    std::shared_ptr<ProductApi> m_api;
    Clock &m_clock;
    SingleFlight<> m_running;
    TaskScope m_tasks;
};

// Created on first use with the retail product API; store-scoped, so the clear-all discards it.
extern const NotifierProvider<FrequentProductsNotifier> frequentProductsProvider;

} // namespace kelvra

#pragma once
// The register's product list: the selling catalogue of the selected location in pages of 50,
// a text search, or one collection. Loading is the product repository's; this holder decides
// what is asked in which order and drops answers that were overtaken. Every operation that
// starts a load begins a new one; an answer of a load no longer the latest is dropped. A page
// load begins none, so it loses to anything started meanwhile and never makes another load
// lose. A product saved or removed here while a read is on its way stays so when the read's
// older answer lands.

#include "data/models/product_model.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/state/provider.h"
#include "foundation/utils/async/edits_since_read.h"
#include "foundation/utils/async/latest_load.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/paged_rows.h"

#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace kelvra {

class ProductRepository;

struct ProductListState {
    // Products shown, in the repository's order; pages are appended, sharing the ones before.
    PagedRows<ProductModel> products;
    QList<CollectionModel> collections;
    // A first page, a search or a collection is being loaded.
    bool isLoading = false;
    // The text form of the last failure.
    std::optional<QString> error;
    std::optional<QString> selectedCollectionId;
    std::optional<QString> searchQuery;
    // The last catalogue page loaded, from 1.
    int currentPage = 1;
    bool hasMore = false;
    bool isLoadingMore = false;

    // A search text or a collection is set: paging applies only without either.
    bool isFiltered() const;

    // Unset members keep the current value. A clear flag wins over a value given for the
    // same member; without it error, collection and search can only be replaced.
    struct Changes {
        std::optional<PagedRows<ProductModel>> products = std::nullopt;
        std::optional<QList<CollectionModel>> collections = std::nullopt;
        std::optional<bool> isLoading = std::nullopt;
        std::optional<QString> error = std::nullopt;
        std::optional<QString> selectedCollectionId = std::nullopt;
        std::optional<QString> searchQuery = std::nullopt;
        std::optional<int> currentPage = std::nullopt;
        std::optional<bool> hasMore = std::nullopt;
        std::optional<bool> isLoadingMore = std::nullopt;
        bool clearError = false;
        bool clearCollection = false;
        bool clearSearch = false;
    };
    ProductListState copyWith(const Changes &changes) const;

    bool operator==(const ProductListState &) const = default;
};

// Joins pages to a paged list, skipping the products it lists already. The ids of the list last
// joined are kept, so a page joined to that list (or to one it grew into) looks at the new rows
// alone; any other list is read whole once.
class ProductPageJoiner {
public:
    // `listed` with the products of `page` it does not hold yet appended as one page, in page
    // order; the rows listed are shared, not copied.
    PagedRows<ProductModel> join(const PagedRows<ProductModel> &listed,
                                 const QList<ProductModel> &page);
    void clear();

private:
    PagedRows<ProductModel> m_indexed;
    QSet<QString> m_ids;
};

class ProductNotifier : public Notifier<ProductListState> {
public:
    // A full catalogue page: one this long means a further page may exist.
    static constexpr int kPageSize = 50;

    // Starts loadInitialData without waiting (see tasks()).
    ProductNotifier(std::shared_ptr<ProductRepository> repository,
                    std::optional<QString> locationId, QString statusFilter);
    ~ProductNotifier() override;

    // Every load below completes once the state is updated or the answer dropped; none fails
    // to its caller: a failure that is still current ends in `error`.
    QCoro::Task<> loadInitialData();
    // The catalogue and collections afresh, then the first page; search and collection go.
    // Nothing is emptied beforehand: a failed refresh leaves the list as it was.
    QCoro::Task<> refresh();
    // Another location refreshes (without waiting); the same one does nothing.
    void setLocation(std::optional<QString> locationId);
    // An empty, loading list for a search about to start; loads in flight are dropped.
    void prepareSearch(const QString &text);
    // An empty text clears the search and reloads the first page.
    QCoro::Task<> search(QString text);
    // The next catalogue page, its products not listed yet appended.
    QCoro::Task<> loadMore();
    // None (or empty) clears the filter and reloads the first page.
    QCoro::Task<> filterByCollection(std::optional<QString> collectionId);
    // Replaces the listed product with that id in place, or puts it first.
    void upsertProduct(const ProductModel &product);
    // Takes the product with that id out of the list; an unlisted id changes nothing.
    void removeProduct(const QString &productId);

    const std::optional<QString> &locationId() const { return m_locationId; }
    const QString &statusFilter() const { return m_statusFilter; }
    // What the holder started without waiting (the first load, a location's refresh).
    TaskScope &tasks() { return m_tasks; }

private:
    void fail(const LatestLoad::Ticket &ticket, std::exception_ptr failure, bool pageLoad = false);

    std::shared_ptr<ProductRepository> m_repository;
    std::optional<QString> m_locationId;
    QString m_statusFilter;
    LatestLoad m_loads;
    ProductPageJoiner m_pages;
    // Saves and removals made while a read was out; a landing load (not a page) overtook
    // every earlier read, so it clears them.
    EditsSinceRead<ProductModel> m_edits;
    TaskScope m_tasks;
};

// The register's list ("active" products); lives with the container, store-scoped.
extern const NotifierProvider<ProductNotifier> productProvider;
// The catalogue administration's list (every status); auto-disposed, store-scoped.
extern const NotifierProvider<ProductNotifier> adminProductProvider;
extern const Provider<PagedRows<ProductModel>> productsProvider;
extern const Provider<QList<CollectionModel>> collectionsProvider;
extern const Provider<std::optional<QString>> selectedCollectionProvider;

} // namespace kelvra

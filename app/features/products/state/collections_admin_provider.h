#pragma once
// The back office's collections: the list with its search and type filter (kept while the
// container lives, forgotten with the store), one collection with its products for the
// editor, and the controller every collection write runs through. Only the latest list load
// lands, so an answer for a search or filter that is no longer current never shows.

#include "data/models/collection_admin_model.h"
#include "data/models/product_model.h"
#include "foundation/state/family.h"
#include "foundation/state/future_provider.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/state/provider.h"
#include "foundation/utils/async/latest_load.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QByteArray>
#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class Clock;
class CollectionsRepository;

struct CollectionsAdminState {
    QList<CollectionAdminModel> collections;
    bool isLoading = false;
    std::optional<QString> error;
    QString search; // as typed
    std::optional<CollectionType> typeFilter;
    std::optional<QDateTime> lastLoadedAt;
};

class CollectionsAdminNotifier final : public Notifier<CollectionsAdminState> {
public:
    CollectionsAdminNotifier(std::shared_ptr<CollectionsRepository> repository, Clock *clock);

    // Loads the list for the search and filter as they stand; never fails. A failure keeps
    // the previous list.
    QCoro::Task<> refresh();
    // refresh() without waiting, run by the holder itself.
    void startRefresh();
    // The same text again does nothing; otherwise stores it and reloads.
    void setSearch(QString search);
    // Stores the type (none: all) and reloads, even for the current one.
    void setTypeFilter(std::optional<CollectionType> type);
    // The clear-all: back to the start, and nothing under way lands.
    void forget();
    const TaskScope &tasks() const { return m_tasks; }

private:
    std::shared_ptr<CollectionsRepository> m_repository;
    Clock *m_clock;
    LatestLoad m_loads;
    TaskScope m_tasks;
};

struct CollectionDetail {
    CollectionAdminModel collection;
    QList<ProductModel> products; // at most 100
};

// The products tab's header: "250 products" when the server counts more than the (at most
// 100) products loaded, else the number loaded; "1 product" for one.
QString collectionProductsHeader(const CollectionDetail &detail);

enum class CollectionCrudStatus { idle, loading, failed };

struct CollectionCrudState {
    CollectionCrudStatus status = CollectionCrudStatus::idle;
    std::exception_ptr failure; // while failed
    bool isLoading() const { return status == CollectionCrudStatus::loading; }
};

// How the controller reaches the repository (read when each action starts) and the list.
struct CollectionCrudSeam {
    std::function<std::shared_ptr<CollectionsRepository>()> repository;
    std::function<void()> refreshList;
};

class CollectionCrudController final : public Notifier<CollectionCrudState> {
public:
    explicit CollectionCrudController(CollectionCrudSeam seam);

    // Each goes busy, then idle and reloads the list once; a failure leaves the error state,
    // reloads nothing and reaches the caller.
    QCoro::Task<CollectionAdminModel> create(CollectionAdminModel collection, bool published);
    QCoro::Task<CollectionAdminModel> save(CollectionAdminModel collection, QString collectionId,
                                           bool published);
    // Archives it.
    QCoro::Task<> remove(QString collectionId);
    QCoro::Task<> restore(QString collectionId);
    QCoro::Task<std::int64_t> addProducts(QString collectionId, QStringList productIds);
    QCoro::Task<std::int64_t> removeProducts(QString collectionId, QStringList productIds);
    QCoro::Task<std::int64_t> sync(QString collectionId);
    QCoro::Task<std::int64_t> syncAll();
    QCoro::Task<CollectionAdminModel> uploadImage(QString collectionId, QByteArray bytes,
                                                  std::optional<QString> contentType,
                                                  QString fileName);
    QCoro::Task<CollectionAdminModel> deleteImage(QString collectionId);
    // Asks the server only: never busy, refreshes nothing.
    QCoro::Task<CollectionPreviewResult> preview(bool disjunctive, QList<CollectionRule> rules);

private:
    template<typename T> QCoro::Task<T> run(std::function<QCoro::Task<T>()> action);

    CollectionCrudSeam m_seam;
};

// A list tile's second line: "1 product · Best selling · 2 sub-collections" (the last part
// only with children).
QString collectionTileSubtitle(const CollectionAdminModel &collection);

extern const NotifierProvider<CollectionsAdminNotifier> collectionsAdminProvider;
extern const Family<QString, FutureProvider<CollectionDetail>> collectionDetailProvider;
extern const NotifierProvider<CollectionCrudController> collectionCrudControllerProvider;
// "products:write" alone decides; no role shortcut.
extern const Provider<bool> canManageCollectionsProvider;

} // namespace kelvra

#pragma once
// The retail catalogue on the device: every product the server sent, in memory in order of
// first arrival (a ProductCatalogue), and its local copy in the catalogue's own tables
// (CatalogueDao, one row per product) with one key-value row of product ids per collection.
// It answers the device's searches, pages, finds and code lookups; it never talks to a
// server. The copy belongs to one store (CatalogueDao::claim): another store's index finds
// it dropped, never read; a sign-out only lets it go (release), and clear removes it.
//
// The copy is read in slices and decoded on the thread pool, and callers that find memory
// empty at the same time share that one load; a merge made meanwhile is never replaced by it.
// Until the load ends, a scan and a status page answer from the copy itself (an indexed code,
// a LIMIT page). A save writes the products merged or removed since the last one, encoded off
// the UI thread; saves run one after another. Always held by a shared_ptr: a running
// operation keeps the index alive to its end.

#include "data/models/product_model.h"
#include "data/repositories/product_catalogue.h"
#include "foundation/utils/async/fifo_serializer.h"
#include "foundation/utils/async/single_flight.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

namespace kelvra {

class AppDatabase;
class Clock;

class LocalProductIndex : public std::enable_shared_from_this<LocalProductIndex> {
public:
    // `owner`: the store whose copy this is; without one memory alone holds the catalogue and
    // the copy is left as it is.
    LocalProductIndex(std::shared_ptr<AppDatabase> database, Clock &clock,
                      std::optional<QString> owner = QString());
    ~LocalProductIndex();
    LocalProductIndex(const LocalProductIndex &) = delete;
    LocalProductIndex &operator=(const LocalProductIndex &) = delete;

    // ---- memory and the copy
    // Fills memory from the copy when memory holds nothing; an unreadable copy is an empty one
    // (a product that cannot be read is left out).
    QCoro::Task<> ensureLoaded();
    // Starts ensureLoaded without waiting for it.
    void startLoading();
    // Each product under its id (see ProductCatalogue::merge); saved unless `save` is false.
    // `answerDigests`, when given, one per product: the digests of the answers they were read
    // from (digestOfJson). A product held as made from that same answer is passed over whole:
    // its form is not made again, nor compared, nor written.
    QCoro::Task<> merge(QList<ProductModel> products, bool save = true,
                        std::vector<std::uint64_t> answerDigests = {});
    // True when memory holds the product as made from an answer of that digest (see
    // ProductCatalogue::holdsAnswer).
    bool holdsAnswer(const QString &productId, std::uint64_t answerDigest) const;
    // Where memory holds it so (see ProductCatalogue::positionOfAnswer); -1 otherwise.
    qsizetype positionOfAnswer(const QString &productId, std::uint64_t answerDigest) const;
    // Memory's layout now (see ProductCatalogue::layout); a null one before a load.
    ProductCatalogue::Layout layout() const;
    // The number of products a download is about to bring: the next merge makes room for
    // them at once.
    void expectProducts(qsizetype count) { m_expectedProducts = count; }
    // Writes the products merged or removed since the last save to the copy, and the rows of
    // the collections they touched unless `withCollections` is false: a listing read page by
    // page writes each collection's row once at its end, not a longer one every page.
    QCoro::Task<> save(bool withCollections = true);
    // Removes the product from memory and the copy; nothing when it is not held.
    QCoro::Task<> remove(QString productId);
    // Removes those of the products that are held, from memory and the copy, in one save; the
    // catalogue without them is built on the thread pool, and merges wait for it.
    QCoro::Task<> removeAll(QStringList productIds);
    // The products held, counting the copy's rows when memory holds nothing.
    QCoro::Task<qsizetype> count();

    // ---- memory once loaded, the copy before: each starts the load and does not wait for it
    // See lookupCode.
    QCoro::Task<std::optional<BarcodeLookupResult>> lookupCodeAnyForm(QString code);
    // See pageWithStatus.
    QCoro::Task<QList<ProductModel>> pageWithStatusAnyForm(QString status, qsizetype from,
                                                           qsizetype count);
    // True when neither memory nor the copy holds a product.
    QCoro::Task<bool> holdsNothing();
    // The product under its id, as memory or the copy holds it.
    QCoro::Task<std::optional<ProductModel>> findAnyForm(QString productId);

    // ---- freshness: a merge stamps the time, a write or a drop forgets it
    bool mergedWithin(std::chrono::milliseconds window) const;
    void expire() { m_mergedAt.reset(); }

    // ---- clearing
    // Drops memory only; the copy stays (it holds what memory held once saves have run).
    void dropMemory();
    // Drops memory and removes the copies; a load begun before it brings nothing back.
    QCoro::Task<> clear();
    // Drops memory and leaves the copy to the store's next session: once the saves queued
    // before it have run, this index neither reads nor writes the copy again.
    QCoro::Task<> release();
    // The removals of clear alone, for a run that has not built the index: the copies of the
    // products and collections and their sync times.
    static QCoro::Task<> removeLocalCopies(std::shared_ptr<AppDatabase> database);
    // The removals of release alone: the collections' rows and the sync times, never the
    // products.
    static QCoro::Task<> removeSessionCopies(std::shared_ptr<AppDatabase> database);

    // ---- what memory holds (nothing before a load): synchronous, no I/O
    bool isLoaded() const { return m_products != nullptr; }
    bool isEmpty() const { return !m_products || m_products->isEmpty(); }
    QList<ProductModel> all() const;
    // The ids of the products held with that status and their positions, gathered on the
    // thread pool (see ProductCatalogue::placedWithStatusOffThread); none before a load.
    QCoro::Task<ProductCatalogue::Placed> placedWithStatusOffThread(QString status) const;
    // The same, made on the thread pool.
    QCoro::Task<QList<ProductModel>> allOffThread();
    std::optional<ProductModel> find(const QString &productId) const;
    // See ProductCatalogue::pageWithStatus and ::search.
    QList<ProductModel> pageWithStatus(const QString &status, qsizetype from,
                                       qsizetype count) const;
    QList<ProductModel> search(const QString &query, const QString &status,
                               qsizetype limit = -1) const;
    // The same search on the thread pool; see ProductCatalogue::searchOffThread.
    QCoro::Task<QList<ProductModel>> searchOffThread(QString query, QString status,
                                                     qsizetype limit = -1);
    // A barcode or SKU first, then a PLU code; the code is used as given.
    std::optional<BarcodeLookupResult> lookupCode(const QString &code) const;
    // The collection's products by the catalogue's own index, in its order.
    QList<ProductModel> collectionProducts(const QString &collectionId) const;

    // The collection's products by the catalogue's index or else the copy's row for it, in
    // catalogue order; none for a collection nobody knows (never the whole catalogue).
    QCoro::Task<QList<ProductModel>> cachedCollectionProducts(QString collectionId);

private:
    QCoro::Task<std::shared_ptr<ProductCatalogue>> loadFromLocalCopy();
    void noteChanged(const QString &productId, const QStringList &collectionsBefore);
    // `prepared` packed with `packing`.
    void apply(const QList<ProductModel> &products, std::vector<ProductCatalogue::Loaded> prepared,
               const ProductCatalogue::Packing &packing);
    // Leaves out of the list the products held as made from the same answers.
    void skipHeldAnswers(QList<ProductModel> &products,
                         std::vector<std::uint64_t> &answerDigests) const;

    std::shared_ptr<AppDatabase> m_database;
    Clock &m_clock;
    // Reset by release: the copy is no longer this index's to use.
    std::optional<QString> m_owner;

    // Null until loaded or merged, and again after a drop or clear.
    std::shared_ptr<ProductCatalogue> m_products;
    std::optional<QDateTime> m_mergedAt;
    // Collection ids read from the copy when the catalogue's own index lacked them.
    QHash<QString, QStringList> m_cachedCollectionIndex;

    // A clear bumps it, so a load begun before the clear brings nothing back.
    std::uint64_t m_clearEpoch = 0;
    qsizetype m_expectedProducts = 0;
    // Ids merged or removed since the last save began, and the collections they touched.
    QSet<QString> m_unsaved;
    QStringList m_unsavedOrder;
    QSet<QString> m_removed;
    QSet<QString> m_unsavedCollections;
    SingleFlight<std::shared_ptr<ProductCatalogue>> m_load;
    FifoSerializer m_writes;
    FifoSerializer m_merges;
    TaskScope m_background;
};

} // namespace kelvra

#include "data/repositories/local_product_index.h"

#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/daos/catalogue_dao.h"
#include "data/local/database/app_database.h"
#include "data/models/product_codec.h"
#include "foundation/platform/freed_memory.h"
#include "foundation/utils/async/released_on_pool.h"
#include "foundation/utils/async/thread_pool_run.h"
#include "foundation/utils/clock.h"

#include <algorithm>
#include <tuple>
#include <utility>
#include <vector>

namespace kelvra {

namespace {

// Rows read per trip to the database worker: other statements (a sale's commit, a scan) run
// between two slices, and the thread pool decodes one slice while the next is read.
constexpr int kLocalProductIndexSlice = 1000;
// A download's page (ProductRepository::kPreloadPageSize) is enough to learn a packing from.
constexpr qsizetype kLocalProductIndexLearnFrom = 100;

std::vector<ProductCatalogue::Loaded>
decodeLocalProductSlice(std::vector<CatalogueDao::Row> rows,
                        const ProductCatalogue::Packing &packing)
{
    std::vector<ProductCatalogue::Loaded> products;
    products.reserve(rows.size());
    for (CatalogueDao::Row &row : rows) {
        // One unreadable product is left out; the rest of the catalogue stays usable.
        if (std::optional<ProductCatalogue::Loaded> loaded =
                ProductCatalogue::heldOf(std::move(row.data), row.answerDigest, packing))
            products.push_back(std::move(*loaded));
    }
    ProductCatalogue::shareBuffers(products);
    return products;
}

QString localProductStatusFilter(const QString &status)
{
    return status == QLatin1String("all") ? QString() : status.toLower();
}

// The catalogue's key-value rows (the collections, their members, the sync times), never the
// products' own tables.
void removeLocalProductSessionRows(SqliteConnection &connection)
{
    CacheDao::remove(connection, cache_keys::productsAll);
    CacheDao::remove(connection, cache_keys::collections);
    CacheDao::removeByPrefix(connection, cache_keys::collectionProductsPrefix);
    CacheDao::remove(connection, cache_keys::productsLastSyncedAt);
    CacheDao::remove(connection, cache_keys::collectionsLastSyncedAt);
}

} // namespace

LocalProductIndex::LocalProductIndex(std::shared_ptr<AppDatabase> database, Clock &clock,
                                     std::optional<QString> owner)
    : m_database(std::move(database))
    , m_clock(clock)
    , m_owner(std::move(owner))
{}

LocalProductIndex::~LocalProductIndex()
{
    // A closing register or a rebuilt repository would otherwise free 100,000 products on the
    // GUI thread.
    releaseInThreadPool(std::move(m_products));
}

// ---- memory and the copy

QCoro::Task<> LocalProductIndex::ensureLoaded()
{
    if (m_products)
        co_return;
    auto self = shared_from_this();
    const std::uint64_t epoch = m_clearEpoch;
    auto load = m_load.run([self]() { return self->loadFromLocalCopy(); });
    std::shared_ptr<ProductCatalogue> loaded = co_await std::move(load);
    // A merge may have filled memory meanwhile (it keeps what it merged), and a clear makes
    // what was read before it stale.
    if (!m_products && epoch == m_clearEpoch)
        m_products = std::move(loaded);
}

void LocalProductIndex::startLoading()
{
    if (m_products)
        return;
    m_background.start(
        [](std::shared_ptr<LocalProductIndex> index) -> QCoro::Task<> {
            co_await index->ensureLoaded();
        }(shared_from_this()),
        QStringLiteral("[LocalProductIndex] load"));
}

QCoro::Task<std::shared_ptr<ProductCatalogue>> LocalProductIndex::loadFromLocalCopy()
{
    if (!m_owner)
        co_return std::make_shared<ProductCatalogue>();
    auto database = m_database;
    const QString owner = *m_owner;
    const QDateTime now = m_clock.now();
    std::vector<QCoro::Task<std::vector<ProductCatalogue::Loaded>>> decoding;
    std::vector<std::vector<ProductCatalogue::Loaded>> parts;
    // Slices read but not yet decoded hold their rows' text: no more of them than the pool
    // decodes at once, so the load's peak is the catalogue and a few slices, not the text of
    // the whole catalogue besides.
    const std::size_t inFlight = std::size_t(std::max(2, workThreadPool().maxThreadCount())) + 1;
    bool failed = false;
    std::int64_t after = 0;
    // Learnt from the first slice, before any is decoded: every block is packed with it.
    std::optional<ProductCatalogue::Packing> packing;
    for (;;) {
        if (decoding.size() - parts.size() >= inFlight)
            parts.push_back(co_await std::move(decoding[parts.size()]));
        std::vector<CatalogueDao::Row> rows;
        try {
            // Claimed at every slice: a store that took the copy meanwhile ends this load.
            auto read = database->run([after, owner, now](SqliteConnection &connection) {
                if (CatalogueDao::claim(connection, owner, now))
                    return std::vector<CatalogueDao::Row>();
                return CatalogueDao::slice(connection, after, kLocalProductIndexSlice);
            });
            rows = co_await std::move(read);
        } catch (...) {
            failed = true;
        }
        if (failed || rows.empty())
            break;
        after = rows.back().seq;
        const bool last = rows.size() < std::size_t(kLocalProductIndexSlice);
        if (!packing) {
            std::vector<QByteArray> forms;
            forms.reserve(rows.size());
            for (const CatalogueDao::Row &row : rows)
                forms.push_back(row.data);
            auto learn = runInThreadPool(
                [forms = std::move(forms)] { return ProductCatalogue::packingLearntFrom(forms); });
            packing = co_await std::move(learn);
        }
        decoding.push_back(runInThreadPool([slice = std::move(rows), packing = *packing]() mutable {
            return decodeLocalProductSlice(std::move(slice), packing);
        }));
        if (last)
            break;
    }
    while (parts.size() < decoding.size())
        parts.push_back(co_await std::move(decoding[parts.size()]));
    // A copy that cannot be read is an empty one.
    if (failed)
        co_return std::make_shared<ProductCatalogue>();
    auto build =
        runInThreadPool([parts = std::move(parts), packing = packing.value_or(nullptr)]() mutable {
            auto catalogue =
                std::make_shared<ProductCatalogue>(std::move(parts), std::move(packing));
            // The slices' rows were let go as they were decoded: their memory goes back.
            giveBackFreedMemory();
            return catalogue;
        });
    co_return co_await std::move(build);
}

void LocalProductIndex::noteChanged(const QString &productId, const QStringList &collectionsBefore)
{
    if (!m_unsaved.contains(productId)) {
        m_unsaved.insert(productId);
        m_unsavedOrder.append(productId);
    }
    for (const QString &collectionId : collectionsBefore)
        m_unsavedCollections.insert(collectionId);
}

QCoro::Task<> LocalProductIndex::merge(QList<ProductModel> products, bool save,
                                       std::vector<std::uint64_t> answerDigests)
{
    auto self = shared_from_this();
    // A clear after this call makes what it brings stale, whenever it comes.
    const std::uint64_t epoch = m_clearEpoch;
    co_await ensureLoaded();
    // Merges apply in the order they were asked, each after its products' stored forms and
    // search entries were made on the pool.
    auto apply = m_merges.run([self, products = std::move(products),
                               answerDigests = std::move(answerDigests),
                               epoch]() mutable -> QCoro::Task<bool> {
        const std::shared_ptr<ProductCatalogue> held = self->m_products;
        const QList<ProductModel> sent = products;
        const std::vector<std::uint64_t> sentDigests = answerDigests;
        self->skipHeldAnswers(products, answerDigests);
        std::vector<ProductCatalogue::Loaded> prepared;
        ProductCatalogue::Packing packing;
        if (!products.isEmpty()) {
            auto prepare = runInThreadPool([products, answerDigests, held] {
                // The first page of a download into an empty catalogue is what it learns its
                // packing from; later ones are packed with the catalogue's.
                ProductCatalogue::Packing packing =
                    held && !held->isEmpty() ? held->packing()
                    : products.size() >= kLocalProductIndexLearnFrom
                        ? ProductCatalogue::packingLearntFrom(products)
                        : nullptr;
                auto made = ProductCatalogue::prepare(products, answerDigests, packing);
                return std::make_pair(std::move(packing), std::move(made));
            });
            std::tie(packing, prepared) = co_await std::move(prepare);
        }
        // What a clear made stale is not brought back.
        if (epoch != self->m_clearEpoch)
            co_return false;
        // Memory dropped meanwhile no longer holds what was passed over: all of it goes in.
        if (self->m_products != held && products.size() != sent.size()) {
            products = sent;
            auto prepare = runInThreadPool([sent, sentDigests, packing] {
                return ProductCatalogue::prepare(sent, sentDigests, packing);
            });
            prepared = co_await std::move(prepare);
            if (epoch != self->m_clearEpoch)
                co_return false;
        }
        self->apply(products, std::move(prepared), packing);
        co_return true;
    });
    if (co_await std::move(apply) && save)
        co_await this->save();
}

bool LocalProductIndex::holdsAnswer(const QString &productId, std::uint64_t answerDigest) const
{
    return m_products && m_products->holdsAnswer(productId, answerDigest);
}

qsizetype LocalProductIndex::positionOfAnswer(const QString &productId,
                                              std::uint64_t answerDigest) const
{
    return m_products ? m_products->positionOfAnswer(productId, answerDigest) : -1;
}

ProductCatalogue::Layout LocalProductIndex::layout() const
{
    return m_products ? m_products->layout() : ProductCatalogue::Layout{};
}

void LocalProductIndex::skipHeldAnswers(QList<ProductModel> &products,
                                        std::vector<std::uint64_t> &answerDigests) const
{
    if (!m_products || answerDigests.size() != std::size_t(products.size()))
        return;
    // A list naming a product twice merges each in turn: kept whole.
    QSet<QString> ids;
    ids.reserve(products.size());
    for (const ProductModel &product : products)
        ids.insert(product.id());
    if (ids.size() != products.size())
        return;
    QList<ProductModel> changed;
    std::vector<std::uint64_t> changedDigests;
    for (qsizetype i = 0; i < products.size(); ++i) {
        const std::uint64_t digest = answerDigests[std::size_t(i)];
        if (m_products->holdsAnswer(products[i].id(), digest))
            continue;
        changed.append(products[i]);
        changedDigests.push_back(digest);
    }
    if (changed.size() == products.size())
        return;
    products = std::move(changed);
    answerDigests = std::move(changedDigests);
}

void LocalProductIndex::apply(const QList<ProductModel> &products,
                              std::vector<ProductCatalogue::Loaded> prepared,
                              const ProductCatalogue::Packing &packing)
{
    if (!m_products)
        m_products = std::make_shared<ProductCatalogue>();
    m_products->takePacking(prepared, packing);
    if (products.isEmpty()) {
        // Every product came as it is held.
        m_mergedAt = m_clock.now();
        return;
    }
    if (m_expectedProducts > 0) {
        m_products->reserve(m_expectedProducts);
        m_expectedProducts = 0;
    }
    // Built and assigned without a wait in between: two merges never lose each other's work.
    for (qsizetype i = 0; i < products.size(); ++i) {
        const ProductModel &product = products[i];
        // A product sent again as the copy holds it is not written again: a refresh of an
        // unchanged catalogue writes nothing.
        const ProductCatalogue::Loaded &ready = prepared[std::size_t(i)];
        if (m_products->holdsAsIs(ready)) {
            // Held as it is, from an answer not known before: its row learns the answer, so
            // the next launch finds it unchanged without making its form.
            if (ready.stored.answerDigest != 0 &&
                !m_products->holdsAnswer(product.id(), ready.stored.answerDigest))
                noteChanged(product.id(), {});
            continue;
        }
        const std::optional<QStringList> before = m_products->collectionIdsOf(product.id());
        // A collection's row is written again only when its members change: a page sent again
        // with the same collections costs its products' rows alone.
        const bool regrouped = !before || *before != product.collectionIds();
        noteChanged(product.id(), regrouped && before ? *before : QStringList());
        if (regrouped) {
            for (const QString &collectionId : product.collectionIds())
                m_unsavedCollections.insert(collectionId);
        }
    }
    m_products->merge(products, std::move(prepared));
    m_mergedAt = m_clock.now();
    m_cachedCollectionIndex.clear();
}

QCoro::Task<> LocalProductIndex::save(bool withCollections)
{
    auto self = shared_from_this();
    // Saves queue behind each other and behind clears; each takes what changed since the one
    // before it, so a burst of merges costs one write of those products.
    auto write = m_writes.run([self, withCollections]() -> QCoro::Task<> {
        if (!self->m_owner) {
            // Memory alone: nothing is written, nor kept waiting to be.
            self->m_unsaved.clear();
            self->m_unsavedOrder.clear();
            self->m_removed.clear();
            self->m_unsavedCollections.clear();
            co_return;
        }
        if (!self->m_products || (self->m_unsavedOrder.isEmpty() && self->m_removed.isEmpty() &&
                                  (!withCollections || self->m_unsavedCollections.isEmpty())))
            co_return;
        const QStringList ids = std::exchange(self->m_unsavedOrder, {});
        self->m_unsaved.clear();
        const QSet<QString> removed = std::exchange(self->m_removed, {});
        const QSet<QString> collectionIds =
            withCollections ? std::exchange(self->m_unsavedCollections, {}) : QSet<QString>();
        // In the order they reached memory, so new rows take their places in that order. The
        // forms are those memory holds: nothing is encoded again.
        std::vector<CatalogueDao::StoredProduct> stored;
        stored.reserve(std::size_t(ids.size()));
        for (const QString &id : ids) {
            if (std::optional<CatalogueDao::StoredProduct> form =
                    self->m_products->storedFormOf(id))
                stored.push_back(std::move(*form));
        }
        QHash<QString, QStringList> collections;
        for (const QString &collectionId : collectionIds) {
            const QStringList members = self->m_products->collectionIndex().value(collectionId);
            // A collection left without products keeps its entry, as it always did.
            if (!members.isEmpty())
                collections.insert(collectionId, members);
        }
        const QDateTime now = self->m_clock.now();
        try {
            // One transaction: a crash leaves the copy as it was before or after this save.
            auto store = self->m_database->transaction(
                [stored, removed, collections, now,
                 owner = *self->m_owner](SqliteConnection &connection) {
                    CatalogueDao::claim(connection, owner, now);
                    for (const QString &id : removed)
                        CatalogueDao::remove(connection, id);
                    CatalogueDao::put(connection, stored);
                    for (auto it = collections.cbegin(); it != collections.cend(); ++it)
                        CacheDao::set(connection, cache_keys::collectionProducts(it.key()),
                                      encodeCachedCollectionIds(it.value()), std::nullopt, now);
                });
            co_await std::move(store);
        } catch (...) {
            // The copy stays as it was; the next save writes these again.
            for (const QString &id : ids) {
                if (!self->m_unsaved.contains(id)) {
                    self->m_unsaved.insert(id);
                    self->m_unsavedOrder.append(id);
                }
            }
            self->m_removed.unite(removed);
            self->m_unsavedCollections.unite(collectionIds);
        }
    });
    co_await std::move(write);
}

QCoro::Task<> LocalProductIndex::remove(QString productId)
{
    auto self = shared_from_this();
    co_await ensureLoaded();
    // In turn with the merges: a catalogue being rebuilt without some products is not changed
    // under it.
    auto drop = m_merges.run([self, productId]() -> QCoro::Task<bool> {
        if (!self->m_products)
            co_return false;
        const std::optional<QStringList> before = self->m_products->collectionIdsOf(productId);
        if (!before || !self->m_products->remove(productId))
            co_return false;
        self->m_removed.insert(productId);
        for (const QString &collectionId : *before)
            self->m_unsavedCollections.insert(collectionId);
        co_return true;
    });
    if (co_await std::move(drop))
        co_await save();
}

QCoro::Task<> LocalProductIndex::removeAll(QStringList productIds)
{
    auto self = shared_from_this();
    const std::uint64_t epoch = m_clearEpoch;
    co_await ensureLoaded();
    auto drop = m_merges.run([self, productIds, epoch]() -> QCoro::Task<bool> {
        std::shared_ptr<ProductCatalogue> current = self->m_products;
        if (!current || epoch != self->m_clearEpoch)
            co_return false;
        QSet<QString> held;
        QSet<QString> collectionIds;
        for (const QString &id : productIds) {
            if (const std::optional<QStringList> before = current->collectionIdsOf(id)) {
                held.insert(id);
                collectionIds.unite(QSet<QString>(before->cbegin(), before->cend()));
            }
        }
        if (held.isEmpty())
            co_return false;
        // Nothing changes `current` meanwhile: merges and removals wait their turn here.
        auto build = runInThreadPool([current, held] { return current->without(held); });
        std::shared_ptr<ProductCatalogue> rebuilt = co_await std::move(build);
        // A clear or a drop of memory meanwhile: what was dropped is not brought back.
        if (epoch != self->m_clearEpoch || self->m_products != current) {
            releaseInThreadPool(std::move(rebuilt));
            releaseInThreadPool(std::move(current));
            co_return false;
        }
        self->m_products = std::move(rebuilt);
        // The catalogue as it was goes with its last hold, here.
        releaseInThreadPool(std::move(current));
        self->m_removed.unite(held);
        self->m_unsavedCollections.unite(collectionIds);
        self->m_cachedCollectionIndex.clear();
        co_return true;
    });
    if (co_await std::move(drop))
        co_await save();
}

QCoro::Task<qsizetype> LocalProductIndex::count()
{
    auto self = shared_from_this();
    if (m_products)
        co_return m_products->size();
    std::int64_t stored = 0;
    try {
        if (m_owner) {
            auto database = m_database;
            auto read = database->run(
                [owner = *m_owner, now = m_clock.now()](SqliteConnection &connection) {
                    CatalogueDao::claim(connection, owner, now);
                    return CatalogueDao::count(connection);
                });
            stored = co_await std::move(read);
        }
    } catch (...) {
        stored = 0;
    }
    co_return m_products ? m_products->size() : qsizetype(stored);
}

// ---- memory once loaded, the copy before

QCoro::Task<std::optional<BarcodeLookupResult>> LocalProductIndex::lookupCodeAnyForm(QString code)
{
    auto self = shared_from_this();
    if (m_products)
        co_return lookupCode(code);
    std::optional<CatalogueDao::CodeRow> hit;
    bool failed = false;
    try {
        auto database = m_database;
        // Asked before the load begins, so the worker answers it first.
        auto read = database->run(
            [code, owner = m_owner, now = m_clock.now()](SqliteConnection &connection) {
                if (!owner || CatalogueDao::claim(connection, *owner, now))
                    return std::optional<CatalogueDao::CodeRow>();
                if (auto byCode = CatalogueDao::lookupCode(connection, code, false))
                    return byCode;
                return CatalogueDao::lookupCode(connection, code, true);
            });
        startLoading();
        hit = co_await std::move(read);
    } catch (...) {
        failed = true;
    }
    // Memory filled meanwhile is the newer.
    if (m_products)
        co_return lookupCode(code);
    if (failed || !hit)
        co_return std::nullopt;
    try {
        const ProductModel product = CatalogueDao::productOf(hit->data);
        if (hit->variant < product.variants().size())
            co_return BarcodeLookupResult::fromCatalogue(product, product.variants()[hit->variant]);
    } catch (...) {
        // An unreadable product matches nothing.
    }
    co_return std::nullopt;
}

QCoro::Task<QList<ProductModel>>
LocalProductIndex::pageWithStatusAnyForm(QString status, qsizetype from, qsizetype count)
{
    auto self = shared_from_this();
    if (m_products)
        co_return pageWithStatus(status, from, count);
    QList<ProductModel> out;
    try {
        auto database = m_database;
        // Read and parsed on the database's thread: a page's stored forms parse in tens of
        // milliseconds, which the register's first tiles would otherwise wait for.
        auto read = database->run([filter = localProductStatusFilter(status), from, count,
                                   owner = m_owner, now = m_clock.now()](SqliteConnection &c) {
            QList<ProductModel> page;
            if (!owner || CatalogueDao::claim(c, *owner, now))
                return page;
            for (const QByteArray &row : CatalogueDao::page(c, filter, from, count)) {
                try {
                    page.append(CatalogueDao::productOf(row));
                } catch (...) {
                    // An unreadable product is left out of its page.
                }
            }
            return page;
        });
        startLoading();
        out = co_await std::move(read);
    } catch (...) {
        out.clear();
    }
    if (m_products)
        co_return pageWithStatus(status, from, count);
    co_return out;
}

QCoro::Task<bool> LocalProductIndex::holdsNothing()
{
    auto self = shared_from_this();
    if (m_products)
        co_return m_products->isEmpty();
    startLoading();
    auto stored = count();
    const qsizetype held = co_await std::move(stored);
    co_return held == 0;
}

QCoro::Task<std::optional<ProductModel>> LocalProductIndex::findAnyForm(QString productId)
{
    auto self = shared_from_this();
    if (m_products)
        co_return find(productId);
    std::optional<QByteArray> row;
    try {
        auto database = m_database;
        auto read = database->run(
            [productId, owner = m_owner, now = m_clock.now()](SqliteConnection &connection) {
                if (!owner || CatalogueDao::claim(connection, *owner, now))
                    return std::optional<QByteArray>();
                return CatalogueDao::find(connection, productId);
            });
        startLoading();
        row = co_await std::move(read);
    } catch (...) {
        row.reset();
    }
    if (m_products)
        co_return find(productId);
    if (!row)
        co_return std::nullopt;
    try {
        co_return CatalogueDao::productOf(*row);
    } catch (...) {
        co_return std::nullopt;
    }
}

bool LocalProductIndex::mergedWithin(std::chrono::milliseconds window) const
{
    return m_mergedAt && m_mergedAt->msecsTo(m_clock.now()) < window.count();
}

// ---- clearing

void LocalProductIndex::dropMemory()
{
    releaseInThreadPool(std::move(m_products));
    m_mergedAt.reset();
}

QCoro::Task<> LocalProductIndex::clear()
{
    auto self = shared_from_this();
    releaseInThreadPool(std::move(m_products));
    m_mergedAt.reset();
    m_cachedCollectionIndex.clear();
    m_unsaved.clear();
    m_unsavedOrder.clear();
    m_removed.clear();
    m_unsavedCollections.clear();
    ++m_clearEpoch;
    // Behind any save already queued, so nothing written before the clear outlives it.
    auto database = m_database;
    auto removal = m_writes.run([database]() { return removeLocalCopies(database); });
    co_await std::move(removal);
}

QCoro::Task<> LocalProductIndex::release()
{
    auto self = shared_from_this();
    // What comes in from now on is stale; saves queued before this run first and keep what the
    // session brought in for the next one.
    ++m_clearEpoch;
    m_mergedAt.reset();
    auto letGo = m_writes.run([self]() -> QCoro::Task<> {
        self->m_owner.reset();
        releaseInThreadPool(std::move(self->m_products));
        self->m_cachedCollectionIndex.clear();
        self->m_unsaved.clear();
        self->m_unsavedOrder.clear();
        self->m_removed.clear();
        self->m_unsavedCollections.clear();
        co_return;
    });
    co_await std::move(letGo);
    auto removal = removeSessionCopies(m_database);
    co_await std::move(removal);
}

QCoro::Task<> LocalProductIndex::removeLocalCopies(std::shared_ptr<AppDatabase> database)
{
    try {
        auto remove = database->run([](SqliteConnection &connection) {
            CatalogueDao::clear(connection);
            removeLocalProductSessionRows(connection);
        });
        co_await std::move(remove);
    } catch (...) {
        // A failure ends the removals; the next clear tries again.
    }
}

QCoro::Task<> LocalProductIndex::removeSessionCopies(std::shared_ptr<AppDatabase> database)
{
    try {
        auto remove = database->run(
            [](SqliteConnection &connection) { removeLocalProductSessionRows(connection); });
        co_await std::move(remove);
    } catch (...) {
        // The rows are small and the next clear tries again.
    }
}

// ---- what memory holds

QList<ProductModel> LocalProductIndex::all() const
{
    return m_products ? m_products->products() : QList<ProductModel>();
}

QCoro::Task<QList<ProductModel>> LocalProductIndex::allOffThread()
{
    auto self = shared_from_this();
    if (!m_products)
        co_return {};
    auto made = ProductCatalogue::productsOffThread(m_products);
    co_return co_await std::move(made);
}

QCoro::Task<ProductCatalogue::Placed>
LocalProductIndex::placedWithStatusOffThread(QString status) const
{
    if (!m_products)
        co_return {};
    auto gather = ProductCatalogue::placedWithStatusOffThread(m_products, std::move(status));
    co_return co_await std::move(gather);
}

std::optional<ProductModel> LocalProductIndex::find(const QString &productId) const
{
    return m_products ? m_products->find(productId) : std::nullopt;
}

QList<ProductModel> LocalProductIndex::pageWithStatus(const QString &status, qsizetype from,
                                                      qsizetype count) const
{
    if (!m_products)
        return {};
    return m_products->pageWithStatus(status, from, count);
}

QList<ProductModel> LocalProductIndex::search(const QString &query, const QString &status,
                                              qsizetype limit) const
{
    if (!m_products || m_products->isEmpty())
        return {};
    return m_products->search(query, status, limit);
}

QCoro::Task<QList<ProductModel>> LocalProductIndex::searchOffThread(QString query, QString status,
                                                                    qsizetype limit)
{
    auto self = shared_from_this();
    auto search = ProductCatalogue::searchOffThread([self] { return self->m_products; },
                                                    std::move(query), std::move(status), limit);
    co_return co_await std::move(search);
}

std::optional<BarcodeLookupResult> LocalProductIndex::lookupCode(const QString &code) const
{
    if (!m_products || m_products->isEmpty())
        return std::nullopt;
    if (auto byCode = m_products->lookupBarcodeOrSku(code))
        return byCode;
    return m_products->lookupPluBarcodeOrSku(code);
}

QList<ProductModel> LocalProductIndex::collectionProducts(const QString &collectionId) const
{
    QList<ProductModel> out;
    if (!m_products)
        return out;
    for (const QString &id : m_products->collectionIndex().value(collectionId)) {
        if (auto product = m_products->find(id))
            out.append(*product);
    }
    return out;
}

QCoro::Task<QList<ProductModel>> LocalProductIndex::cachedCollectionProducts(QString collectionId)
{
    auto self = shared_from_this();
    co_await ensureLoaded();
    if (!m_products || m_products->isEmpty())
        co_return {};
    QStringList ids = m_products->collectionIndex().value(collectionId);
    if (ids.isEmpty())
        ids = m_cachedCollectionIndex.value(collectionId);
    if (ids.isEmpty()) {
        try {
            auto database = m_database;
            auto read = database->cacheDao().get(cache_keys::collectionProducts(collectionId));
            const std::optional<QString> text = co_await std::move(read);
            if (text) {
                if (const std::optional<QStringList> readIds = decodeCachedCollectionIds(*text)) {
                    ids = *readIds;
                    m_cachedCollectionIndex.insert(collectionId, ids);
                }
            }
        } catch (...) {
            ids.clear();
        }
    }
    // A collection nobody knows has no products here: never the whole catalogue instead.
    if (ids.isEmpty() || !m_products)
        co_return {};
    co_return m_products->inCatalogueOrder(QSet<QString>(ids.cbegin(), ids.cend()));
}

} // namespace kelvra

#include "data/repositories/local_product_index.h"

#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/models/product_codec.h"
#include "foundation/utils/async/thread_pool_run.h"
#include "foundation/utils/clock.h"

#include <QtCore/QSet>

#include <algorithm>

namespace kelvra {

LocalProductIndex::LocalProductIndex(std::shared_ptr<AppDatabase> database, Clock &clock)
    : m_database(std::move(database))
    , m_clock(clock)
{}

LocalProductIndex::~LocalProductIndex() = default;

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

QCoro::Task<std::shared_ptr<ProductCatalogue>> LocalProductIndex::loadFromLocalCopy()
{
    auto database = m_database;
    const QDateTime now = m_clock.now();
    std::optional<QByteArray> stored;
    try {
        auto read = database->run([now](SqliteConnection &connection) {
            return CacheDao::getUtf8(connection, cache_keys::productsAll, now);
        });
        stored = co_await std::move(read);
    } catch (...) {
        stored.reset();
    }
    if (!stored)
        co_return std::make_shared<ProductCatalogue>();
    auto decode = runInThreadPool([bytes = std::move(*stored)] {
        // Unreadable text or records: nothing usable is held.
        try {
            return std::make_shared<ProductCatalogue>(decodeCachedProducts(bytes));
        } catch (...) {
            return std::make_shared<ProductCatalogue>();
        }
    });
    co_return co_await std::move(decode);
}

QCoro::Task<> LocalProductIndex::merge(QList<ProductModel> products, bool save)
{
    auto self = shared_from_this();
    co_await ensureLoaded();
    if (!m_products)
        m_products = std::make_shared<ProductCatalogue>();
    // Built and assigned without a wait in between: two merges never lose each other's work.
    m_products->merge(products);
    m_mergedAt = m_clock.now();
    m_cachedCollectionIndex.clear();
    ++m_version;
    if (save)
        co_await this->save();
}

QCoro::Task<> LocalProductIndex::save()
{
    auto self = shared_from_this();
    // Saves queue behind each other and behind clears; one that finds its state already
    // written skips, so a burst of merges costs one write of the last state.
    auto write = m_writes.run([self]() -> QCoro::Task<> {
        if (!self->m_products || self->m_savedVersion >= self->m_version)
            co_return;
        const std::uint64_t version = self->m_version;
        const QList<ProductModel> snapshot = self->m_products->products();
        const QHash<QString, QStringList> collections = self->m_products->collectionIndex();
        const QDateTime now = self->m_clock.now();
        try {
            auto encode = runInThreadPool([snapshot] { return encodeCachedProducts(snapshot); });
            const QByteArray bytes = co_await std::move(encode);
            auto store = self->m_database->transaction(
                [bytes, collections, now](SqliteConnection &connection) {
                    CacheDao::setUtf8(connection, cache_keys::productsAll, bytes, now);
                    for (auto it = collections.cbegin(); it != collections.cend(); ++it)
                        CacheDao::set(connection, cache_keys::collectionProducts(it.key()),
                                      encodeCachedCollectionIds(it.value()), std::nullopt, now);
                });
            co_await std::move(store);
            self->m_savedVersion = std::max(self->m_savedVersion, version);
        } catch (...) {
            // The copy stays as it was; the next merge writes again.
        }
    });
    co_await std::move(write);
}

QCoro::Task<> LocalProductIndex::remove(QString productId)
{
    auto self = shared_from_this();
    co_await ensureLoaded();
    if (m_products && m_products->remove(productId)) {
        ++m_version;
        co_await save();
    }
}

QCoro::Task<qsizetype> LocalProductIndex::count()
{
    auto self = shared_from_this();
    if (m_products)
        co_return m_products->size();
    auto load = m_load.run([self]() { return self->loadFromLocalCopy(); });
    const std::shared_ptr<ProductCatalogue> loaded = co_await std::move(load);
    co_return m_products ? m_products->size() : loaded->size();
}

bool LocalProductIndex::mergedWithin(std::chrono::milliseconds window) const
{
    return m_mergedAt && m_mergedAt->msecsTo(m_clock.now()) < window.count();
}

// ---- clearing

void LocalProductIndex::dropMemory()
{
    m_products.reset();
    m_mergedAt.reset();
}

QCoro::Task<> LocalProductIndex::clear()
{
    auto self = shared_from_this();
    m_products.reset();
    m_mergedAt.reset();
    m_cachedCollectionIndex.clear();
    ++m_clearEpoch;
    // Behind any save already queued, so nothing written before the clear outlives it.
    auto database = m_database;
    auto removal = m_writes.run([database]() { return removeLocalCopies(database); });
    co_await std::move(removal);
}

QCoro::Task<> LocalProductIndex::removeLocalCopies(std::shared_ptr<AppDatabase> database)
{
    try {
        auto remove = database->run([](SqliteConnection &connection) {
            CacheDao::remove(connection, cache_keys::productsAll);
            CacheDao::remove(connection, cache_keys::collections);
            CacheDao::removeByPrefix(connection, cache_keys::collectionProductsPrefix);
            CacheDao::remove(connection, cache_keys::productsLastSyncedAt);
            CacheDao::remove(connection, cache_keys::collectionsLastSyncedAt);
        });
        co_await std::move(remove);
    } catch (...) {
        // A failure ends the removals; the next clear tries again.
    }
}

// ---- what memory holds

QList<ProductModel> LocalProductIndex::all() const
{
    return m_products ? m_products->products() : QList<ProductModel>();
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
    const QSet<QString> wanted(ids.cbegin(), ids.cend());
    QList<ProductModel> out;
    for (const ProductModel &product : m_products->products()) {
        if (wanted.contains(product.id()))
            out.append(product);
    }
    co_return out;
}

} // namespace kelvra

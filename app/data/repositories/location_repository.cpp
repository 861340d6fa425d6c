#include "data/repositories/location_repository.h"

#include "data/api/endpoints/pos_api.h"
#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/models/record_format_exception.h"
#include "foundation/utils/async/thread_pool_run.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/log.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kelvra {

namespace {

template<typename R> QList<R> readList(const Json &array)
{
    QList<R> out;
    for (const Json &element : array)
        out << R::fromJson(element);
    return out;
}

template<typename R> Json writeList(const QList<R> &records)
{
    Json out = Json::array();
    for (const R &record : records)
        out.push_back(record.toJson());
    return out;
}

// Absent, undecodable or unreadable entries are an empty list.
template<typename R> QList<R> decodeCached(const std::optional<QString> &text)
{
    if (!text)
        return {};
    try {
        const Json parsed = json::parse(*text);
        if (!parsed.is_array())
            return {};
        return readList<R>(parsed);
    } catch (...) {
        return {};
    }
}

std::int64_t lastPageOf(const Json &value)
{
    if (value.is_number_integer())
        return value.get<std::int64_t>();
    // Checked before the cast, which would overflow past the qint64 range.
    if (value.is_number_float()) {
        const double real = std::trunc(value.get<double>());
        if (std::fabs(real) < 9.2e18)
            return static_cast<std::int64_t>(real);
    }
    return 1;
}

} // namespace

LocationRepository::LocationRepository(OnlineCheck isOnline, std::shared_ptr<AppDatabase> database,
                                       std::shared_ptr<PosApi> api, Clock &clock)
    : m_isOnline(std::move(isOnline))
    , m_database(std::move(database))
    , m_api(std::move(api))
    , m_clock(clock)
{}

bool LocationRepository::isOnline() const
{
    return m_isOnline && m_isOnline();
}

bool LocationRepository::isFresh(const std::optional<QDateTime> &fetchedAt,
                                 std::chrono::seconds window) const
{
    return fetchedAt && fetchedAt->msecsTo(m_clock.now()) < window.count() * 1000;
}

QString LocationRepository::productKey(const QString &locationId, const QString &productId)
{
    return locationId + QLatin1Char(':') + productId;
}

QCoro::Task<QList<LocationModel>> LocationRepository::getLocations(bool forceRefresh)
{
    if (!forceRefresh && m_locations && isFresh(m_locationsFetchedAt, kLocationsFreshFor))
        co_return QList<LocationModel>(*m_locations);

    std::weak_ptr<bool> alive = m_alive;
    if (!isOnline()) {
        auto read = readCachedLocations();
        QList<LocationModel> cached = co_await std::move(read);
        if (!cached.isEmpty() && !alive.expired())
            m_locations = cached;
        co_return cached;
    }

    std::exception_ptr failure;
    QList<LocationModel> fetched;
    try {
        auto request = m_api->getLocations();
        const Json body = co_await std::move(request);
        const Json &data = json::member(body, "data");
        if (!data.is_array())
            throw RecordFormatException(QStringLiteral("Locations answer without a list"));
        for (const LocationModel &location : readList<LocationModel>(data)) {
            if (location.isActive())
                fetched << location;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive.expired())
        co_return fetched;

    if (!failure) {
        m_locations = fetched;
        m_locationsFetchedAt = m_clock.now();
        auto write = writeCache(cache_keys::locations, writeList(fetched));
        co_await std::move(write);
        co_return fetched;
    }

    qCWarning(lcLocation).noquote()
        << QStringLiteral("[LocationRepository] Locations request failed: ") + describe(failure);
    auto read = readCachedLocations();
    QList<LocationModel> cached = co_await std::move(read);
    if (cached.isEmpty())
        std::rethrow_exception(failure);
    if (!alive.expired())
        m_locations = cached;
    co_return cached;
}

QCoro::Task<QList<InventoryLevel>>
LocationRepository::getInventoryLevels(QString locationId, bool forceRefresh,
                                       bool allowStaleOnError, std::optional<QString> productId)
{
    const QString key = productId ? productKey(locationId, *productId) : locationId;
    QHash<QString, Held> &heldMap = productId ? m_productStock : m_locationStock;
    if (!forceRefresh) {
        const auto it = heldMap.constFind(key);
        if (it != heldMap.constEnd() && isFresh(it->fetchedAt, kStockFreshFor))
            co_return it->levels;
    }

    std::weak_ptr<bool> alive = m_alive;
    const auto onlyProduct = [&productId](const QList<InventoryLevel> &levels) {
        QList<InventoryLevel> out;
        for (const InventoryLevel &level : levels) {
            if (level.productId() == *productId)
                out << level;
        }
        return out;
    };

    if (!isOnline()) {
        auto read = readCachedStock(locationId);
        const QList<InventoryLevel> cached = co_await std::move(read);
        if (cached.isEmpty() || alive.expired())
            co_return cached;
        if (!productId) {
            m_locationStock.insert(locationId, Held{cached, std::nullopt});
            co_return cached;
        }
        const QList<InventoryLevel> mine = onlyProduct(cached);
        m_productStock.insert(key, Held{mine, std::nullopt});
        co_return mine;
    }

    std::exception_ptr failure;
    QList<InventoryLevel> fetched;
    try {
        auto pages = fetchAllPages(locationId, productId);
        fetched = co_await std::move(pages);
    } catch (...) {
        failure = std::current_exception();
    }
    if (alive.expired()) {
        if (failure)
            std::rethrow_exception(failure);
        co_return fetched;
    }

    if (!failure) {
        if (productId) {
            m_productStock.insert(key, Held{fetched, m_clock.now()});
        } else {
            m_locationStock.insert(locationId, Held{fetched, m_clock.now()});
            auto write = writeStockCache(locationId, fetched);
            co_await std::move(write);
        }
        co_return fetched;
    }

    qCWarning(lcLocation).noquote()
        << QStringLiteral("[LocationRepository] Stock request failed: ") + describe(failure);
    if (!allowStaleOnError)
        std::rethrow_exception(failure);
    auto read = readCachedStock(locationId);
    const QList<InventoryLevel> cached = co_await std::move(read);
    if (cached.isEmpty())
        std::rethrow_exception(failure);
    if (productId)
        co_return onlyProduct(cached);
    if (!alive.expired())
        m_locationStock.insert(locationId, Held{cached, std::nullopt});
    co_return cached;
}

QCoro::Task<QList<InventoryLevel>> LocationRepository::refreshInventory(QString locationId)
{
    auto task = getInventoryLevels(std::move(locationId), true);
    co_return co_await std::move(task);
}

namespace {

struct StockPage {
    QList<InventoryLevel> levels;
    std::int64_t lastPage = 1;
    bool empty = false;
};

// One answer of the levels, read on the pool: a long location's pages would otherwise hold
// the event loop for as long as they take to read.
QCoro::Task<StockPage> readStockPage(QCoro::Task<Json> request)
{
    Json body = co_await std::move(request);
    auto reading = runInThreadPool([body = std::move(body)]() {
        const Json &data = json::member(body, "data");
        StockPage page;
        Json levels;
        if (data.is_array()) {
            levels = data;
            page.lastPage = lastPageOf(json::member(json::member(body, "meta"), "last_page"));
        } else if (data.is_object()) {
            levels = json::member(data, "data");
            if (levels.is_null())
                levels = Json::array();
            page.lastPage = lastPageOf(json::member(data, "last_page"));
        } else {
            // Not something to page through: keep the cached copy rather than store nothing.
            throw RecordFormatException(QStringLiteral("Stock answer without a list"));
        }
        if (!levels.is_array())
            throw RecordFormatException(QStringLiteral("Stock answer without a list"));
        page.empty = levels.empty();
        page.levels = readList<InventoryLevel>(levels);
        return page;
    });
    co_return co_await std::move(reading);
}

} // namespace

QCoro::Task<QList<InventoryLevel>>
LocationRepository::fetchAllPages(QString locationId, std::optional<QString> productId)
{
    auto api = m_api;
    const auto request = [&](std::int64_t page) {
        return api->getInventoryByLocation(locationId, kStockPageSize, int(page),
                                           QStringLiteral("all"), false, productId);
    };
    StockPage first = co_await readStockPage(request(1));
    QList<InventoryLevel> gathered = std::move(first.levels);
    if (first.empty)
        co_return gathered;
    // Room for every page at once: growing a long list moves all it holds in one go, on the
    // event loop. Bounded, as the count is the server's word.
    constexpr std::int64_t kMostReserved = 250'000;
    gathered.reserve(qsizetype(std::min<std::int64_t>(
        kMostReserved, std::max<std::int64_t>(1, first.lastPage) * kStockPageSize)));
    // The first page tells how many follow; the rest go a few at once, kept in page order.
    for (std::int64_t next = 2; next <= first.lastPage; next += kStockPagesAtOnce) {
        std::vector<QCoro::Task<StockPage>> window;
        for (std::int64_t page = next; page < next + kStockPagesAtOnce && page <= first.lastPage;
             ++page)
            window.push_back(readStockPage(request(page)));
        bool ended = false;
        for (QCoro::Task<StockPage> &reading : window) {
            StockPage page = co_await std::move(reading);
            if (ended || page.empty) {
                ended = true;
                continue;
            }
            gathered.append(std::move(page.levels));
        }
        if (ended)
            break;
    }
    co_return gathered;
}

QCoro::Task<> LocationRepository::reduceLocalInventory(QString locationId,
                                                       QHash<QString, std::int64_t> soldByVariant)
{
    const auto it = m_locationStock.find(locationId);
    if (it == m_locationStock.end())
        co_return;
    QList<InventoryLevel> lowered;
    lowered.reserve(it->levels.size());
    for (const InventoryLevel &level : it->levels) {
        const std::int64_t sold = soldByVariant.value(level.variantId(), 0);
        if (sold < 1 || level.available().toDouble() <= 0) {
            lowered << level;
            continue;
        }
        lowered << level.copyWith({.available = level.available().lessSold(sold)});
    }
    it->levels = lowered;
    auto write = writeStockCache(locationId, lowered);
    co_await std::move(write);
}

QCoro::Task<std::int64_t> LocationRepository::getSkuCountAtLocation(QString locationId)
{
    auto task = countLevels(std::move(locationId), false);
    co_return co_await std::move(task);
}

QCoro::Task<std::int64_t> LocationRepository::getOutOfStockCount(QString locationId)
{
    auto task = countLevels(std::move(locationId), true);
    co_return co_await std::move(task);
}

QCoro::Task<std::int64_t> LocationRepository::countLevels(QString locationId, bool outOfStock)
{
    auto api = m_api;
    auto request =
        api->getInventoryByLocation(locationId, 1, 1, QStringLiteral("active"), outOfStock);
    const Json body = co_await std::move(request);
    co_return IntConverter::fromJson(json::member(json::member(body, "meta"), "total"));
}

void LocationRepository::clearInventoryCache(std::optional<QString> locationId)
{
    if (!locationId) {
        m_locationStock.clear();
        m_productStock.clear();
        return;
    }
    m_locationStock.remove(*locationId);
    const QString prefix = *locationId + QLatin1Char(':');
    m_productStock.removeIf(
        [&prefix](const auto &entry) { return entry.key().startsWith(prefix); });
}

void LocationRepository::clearCache()
{
    m_locations.reset();
    m_locationsFetchedAt.reset();
    clearInventoryCache();
}

QCoro::Task<QList<LocationModel>> LocationRepository::readCachedLocations()
{
    auto database = m_database;
    std::optional<QString> text;
    try {
        auto read = database->cacheDao().get(cache_keys::locations);
        text = co_await std::move(read);
    } catch (...) {
        co_return {};
    }
    co_return decodeCached<LocationModel>(text);
}

QCoro::Task<QList<InventoryLevel>> LocationRepository::readCachedStock(QString locationId)
{
    auto database = m_database;
    std::optional<QString> text;
    try {
        auto read = database->cacheDao().get(cache_keys::inventory(locationId));
        text = co_await std::move(read);
    } catch (...) {
        co_return {};
    }
    co_return decodeCached<InventoryLevel>(text);
}

QCoro::Task<> LocationRepository::writeStockCache(QString locationId, QList<InventoryLevel> levels)
{
    // The text is made on the pool; the database worker writes it.
    auto writing = runInThreadPool([levels = std::move(levels)]() {
        return QString::fromUtf8(json::dump(writeList(levels)));
    });
    QString text = co_await std::move(writing);
    auto database = m_database;
    try {
        auto write = database->cacheDao().set(cache_keys::inventory(locationId), std::move(text));
        co_await std::move(write);
    } catch (...) {
        qCWarning(lcLocation).noquote()
            << QStringLiteral("[LocationRepository] Cache write failed: ") +
                   describe(std::current_exception());
    }
}

QCoro::Task<> LocationRepository::writeCache(QString key, Json list)
{
    auto database = m_database;
    try {
        auto write = database->cacheDao().set(key, QString::fromUtf8(json::dump(list)));
        co_await std::move(write);
    } catch (...) {
        qCWarning(lcLocation).noquote()
            << QStringLiteral("[LocationRepository] Cache write failed: ") +
                   describe(std::current_exception());
    }
}

} // namespace kelvra

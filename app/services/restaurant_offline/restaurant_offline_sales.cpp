#include "services/restaurant_offline/restaurant_offline_sales.h"

#include "data/api/request_options.h"
#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "foundation/utils/clock.h"

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

RestaurantOfflineSales::RestaurantOfflineSales(RestaurantOfflineSalesSetup setup, Clock &clock)
    : m_setup(std::move(setup))
    , m_clock(clock)
{}

RestaurantOfflineSales::~RestaurantOfflineSales() = default;

QString RestaurantOfflineSales::contextKey() const
{
    return cache_keys::restaurantOfflineContext(m_setup.restaurantId, m_setup.staffScope);
}

QString RestaurantOfflineSales::recordPrefix() const
{
    return cache_keys::restaurantOfflineSalePrefix + m_setup.restaurantId + u'_';
}

QString RestaurantOfflineSales::recordKey(const QString &orderId) const
{
    return cache_keys::restaurantOfflineSale(m_setup.restaurantId, orderId);
}

void RestaurantOfflineSales::guard() const
{
    if (m_setup.restaurantId.isEmpty() || m_setup.staffScope.isEmpty() || !m_setup.scopeCheck ||
        !m_setup.scopeCheck())
        throw RestaurantOfflineStateError(u"Select the original restaurant and staff session."_s);
}

QDateTime RestaurantOfflineSales::now() const
{
    return m_clock.now();
}

QCoro::Task<QList<Json>> RestaurantOfflineSales::jobs()
{
    guard();
    const std::shared_ptr<AppDatabase> database = m_setup.database;
    auto reading = database->cacheDao().entriesWithPrefix(recordPrefix());
    const QMap<QString, QString> entries = co_await std::move(reading);
    QList<Json> records;
    records.reserve(entries.size());
    for (const QString &text : entries) {
        Json record = Json::parse(text.toStdString());
        if (!record.is_object() || !record.contains("created_at") ||
            !record["created_at"].is_string())
            throw FormatException(u"Invalid offline sale record."_s);
        records.append(std::move(record));
    }
    // ISO-8601 texts in UTC compare as text; a stable sort keeps equal stamps in key order.
    std::stable_sort(records.begin(), records.end(), [](const Json &a, const Json &b) {
        return a["created_at"].get<std::string>() > b["created_at"].get<std::string>();
    });
    co_return records;
}

} // namespace kelvra

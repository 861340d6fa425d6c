#include "data/repositories/restaurant/floor_plan_repository.h"

#include "data/api/restaurant/floor_plan_api.h"
#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/daos/restaurant_floor_plan_dao.h"
#include "data/local/database/app_database.h"
#include "data/models/record_format_exception.h"
#include "foundation/errors/exceptions.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/json.h"

#include <QtCore/QLoggingCategory>

#include <cmath>
#include <exception>
#include <utility>

namespace kelvra {

Q_LOGGING_CATEGORY(lcFloorPlanRepository, "kelvra.FloorPlanRepository")

namespace {

void floorPlanRepositoryNote(const QString &what, std::exception_ptr error)
{
    qCInfo(lcFloorPlanRepository).noquote()
        << QStringLiteral("[FloorPlanRepository] ") + what + QStringLiteral(": ") + describe(error);
}

QString floorPlanRepositoryPlansText(const QList<FloorPlanModel> &plans)
{
    Json array = Json::array();
    for (const FloorPlanModel &plan : plans)
        array.push_back(plan.toJson());
    return QString::fromUtf8(json::dump(array));
}

// Throws for text that is not a list of plans the reader accepts.
QList<FloorPlanModel> floorPlanRepositoryPlansFrom(const QString &text)
{
    const Json parsed = json::parse(text.toUtf8());
    if (!parsed.is_array())
        throw RecordFormatException(QStringLiteral("Cached floor plans: not a JSON list"));
    QList<FloorPlanModel> plans;
    plans.reserve(qsizetype(parsed.size()));
    for (const Json &element : parsed)
        plans << FloorPlanModel::fromJson(element);
    return plans;
}

// Half away from zero, as the backend's canvas units are whole.
std::int64_t floorPlanRepositoryRounded(double value)
{
    return static_cast<std::int64_t>(std::llround(value));
}

} // namespace

FloorPlanRepository::FloorPlanRepository(std::shared_ptr<FloorPlanApi> api,
                                         std::shared_ptr<AppDatabase> database,
                                         OnlineCheck isOnline, Clock &clock)
    : m_api(std::move(api))
    , m_database(std::move(database))
    , m_isOnline(std::move(isOnline))
    , m_clock(clock)
{}

bool FloorPlanRepository::memoryIsFresh() const
{
    return m_fetchedAt && m_fetchedAt->msecsTo(m_clock.now()) < qint64(kMemorySeconds) * 1000;
}

void FloorPlanRepository::requireOnline(const QString &message) const
{
    if (!m_isOnline())
        throw FloorPlanStateError(message);
}

void FloorPlanRepository::clearCache()
{
    m_plans.reset();
    m_tables.clear();
    m_fetchedAt.reset();
    ++m_planEpoch;
    ++m_tableEpoch;
}

void FloorPlanRepository::dropTables()
{
    m_tables.clear();
    ++m_tableEpoch;
}

// ---- floor plans -------------------------------------------------------------------------

QCoro::Task<QList<FloorPlanModel>> FloorPlanRepository::getFloorPlans(QString restaurantId,
                                                                      bool forceRefresh)
{
    auto self = shared_from_this();
    if (!m_isOnline()) {
        auto cached = floorPlansFromCache(restaurantId);
        co_return co_await std::move(cached);
    }
    if (!forceRefresh && m_plans && memoryIsFresh()) {
        // A copy: co_return would move out of the member.
        QList<FloorPlanModel> kept = *m_plans;
        co_return kept;
    }
    const std::uint64_t epoch = m_planEpoch;
    auto api = m_api;
    std::optional<QList<FloorPlanModel>> fetched;
    try {
        auto read = api->getFloorPlans();
        fetched = co_await std::move(read);
    } catch (...) {
        floorPlanRepositoryNote(QStringLiteral("Floor plans read failed, using the device's copy"),
                                std::current_exception());
    }
    if (!fetched) {
        auto cached = self->floorPlansFromCache(restaurantId);
        co_return co_await std::move(cached);
    }
    // A drop meanwhile (a server assignment, a clear) makes this answer older than the backend.
    if (epoch == self->m_planEpoch) {
        self->m_plans = *fetched;
        self->m_fetchedAt = self->m_clock.now();
        auto save = self->saveFloorPlansLocally(restaurantId, *fetched);
        co_await std::move(save);
    }
    co_return std::move(*fetched);
}

QCoro::Task<QList<FloorPlanModel>> FloorPlanRepository::refreshFloorPlans(QString restaurantId)
{
    clearCache();
    auto read = getFloorPlans(std::move(restaurantId), true);
    co_return co_await std::move(read);
}

QCoro::Task<QList<FloorPlanModel>> FloorPlanRepository::floorPlansFromCache(QString restaurantId)
{
    if (m_plans) {
        QList<FloorPlanModel> kept = *m_plans;
        co_return kept;
    }
    auto self = shared_from_this();
    auto database = m_database;
    const std::uint64_t epoch = m_planEpoch;
    const auto keep = [&self, epoch](const QList<FloorPlanModel> &plans) {
        // A network read or a drop that finished meanwhile knows better.
        if (epoch == self->m_planEpoch && !self->m_plans)
            self->m_plans = plans;
    };
    // A failing table read reaches the caller.
    auto readRows = database->restaurantFloorPlanDao().getFloorPlans(restaurantId);
    QList<FloorPlanModel> stored = co_await std::move(readRows);
    if (!stored.isEmpty()) {
        keep(stored);
        co_return stored;
    }
    try {
        auto readEntry = database->cacheDao().get(cache_keys::floorPlans(restaurantId));
        const std::optional<QString> text = co_await std::move(readEntry);
        if (!text)
            co_return QList<FloorPlanModel>();
        QList<FloorPlanModel> cached = floorPlanRepositoryPlansFrom(*text);
        keep(cached);
        co_return cached;
    } catch (...) {
        floorPlanRepositoryNote(QStringLiteral("Floor plans entry unreadable"),
                                std::current_exception());
    }
    co_return QList<FloorPlanModel>();
}

QCoro::Task<> FloorPlanRepository::saveFloorPlansLocally(QString restaurantId,
                                                         QList<FloorPlanModel> plans)
{
    auto database = m_database;
    // The server's list is complete: a plan it no longer has goes from the device with its
    // tables, in the same transaction.
    try {
        auto replace =
            database->restaurantFloorPlanDao().replaceFloorPlansOfStore(restaurantId, plans);
        co_await std::move(replace);
    } catch (...) {
        floorPlanRepositoryNote(QStringLiteral("Floor plan rows not saved"),
                                std::current_exception());
    }
    try {
        auto write = database->cacheDao().set(cache_keys::floorPlans(restaurantId),
                                              floorPlanRepositoryPlansText(plans));
        co_await std::move(write);
    } catch (...) {
        floorPlanRepositoryNote(QStringLiteral("Floor plans entry not saved"),
                                std::current_exception());
    }
}

// ---- tables ------------------------------------------------------------------------------

QCoro::Task<QList<TableModel>> FloorPlanRepository::getTables(QString floorPlanId)
{
    auto self = shared_from_this();
    if (!m_isOnline()) {
        auto cached = tablesFromCache(floorPlanId);
        co_return co_await std::move(cached);
    }
    const auto kept = m_tables.constFind(floorPlanId);
    if (kept != m_tables.constEnd() && memoryIsFresh()) {
        QList<TableModel> tables = *kept;
        co_return tables;
    }
    const std::uint64_t epoch = m_tableEpoch;
    auto api = m_api;
    auto database = m_database;
    std::optional<QList<TableModel>> fetched;
    try {
        auto read = api->getTables(floorPlanId);
        fetched = co_await std::move(read);
    } catch (...) {
        floorPlanRepositoryNote(QStringLiteral("Tables read failed, using the device's copy"),
                                std::current_exception());
    }
    if (!fetched) {
        auto cached = self->tablesFromCache(floorPlanId);
        co_return co_await std::move(cached);
    }
    // An action answered meanwhile: its table is newer than this list, in memory and on disk.
    if (epoch == self->m_tableEpoch) {
        self->m_tables.insert(floorPlanId, *fetched);
        self->m_fetchedAt = self->m_clock.now();
        try {
            // Complete for the floor: a table the server deleted is gone offline too.
            auto replace =
                database->restaurantFloorPlanDao().replaceTablesOfFloorPlan(floorPlanId, *fetched);
            co_await std::move(replace);
        } catch (...) {
            // The list just read still answers.
            floorPlanRepositoryNote(QStringLiteral("Table rows not saved"),
                                    std::current_exception());
        }
    }
    co_return std::move(*fetched);
}

QCoro::Task<QList<TableModel>> FloorPlanRepository::tablesFromCache(QString floorPlanId)
{
    const auto kept = m_tables.constFind(floorPlanId);
    if (kept != m_tables.constEnd()) {
        QList<TableModel> tables = *kept;
        co_return tables;
    }
    auto database = m_database;
    auto read = database->restaurantFloorPlanDao().getTables(floorPlanId);
    co_return co_await std::move(read);
}

void FloorPlanRepository::applyTableSnapshot(const TableModel &table)
{
    const auto kept = m_tables.find(table.floorPlanId());
    if (kept != m_tables.end()) {
        QList<TableModel> tables = *kept;
        bool replaced = false;
        for (TableModel &shown : tables) {
            if (shown.id() == table.id()) {
                shown = table;
                replaced = true;
                break;
            }
        }
        if (!replaced)
            tables << table;
        *kept = std::move(tables);
    }
    auto database = m_database;
    m_tasks.start(
        [](std::shared_ptr<AppDatabase> database, TableModel table) -> QCoro::Task<> {
            try {
                auto save = database->restaurantFloorPlanDao().saveTable(std::move(table));
                co_await std::move(save);
            } catch (...) {
                qCWarning(lcFloorPlanRepository).noquote()
                    << QStringLiteral("Could not cache updated table: ") +
                           describe(std::current_exception());
            }
        }(std::move(database), table),
        QStringLiteral("[FloorPlanRepository] table snapshot"));
}

// ---- actions -----------------------------------------------------------------------------

QCoro::Task<> FloorPlanRepository::writeAfterAction(QString tableId, TableStatus status,
                                                    std::optional<QString> currentOrderId,
                                                    QString action)
{
    auto database = m_database;
    try {
        auto write =
            database->restaurantFloorPlanDao().updateTableStatus(tableId, status, currentOrderId);
        co_await std::move(write);
    } catch (...) {
        // The backend has done it: reporting a failure would make someone do it twice. The
        // device's row is behind until the next read of the floor replaces it.
        qCWarning(lcFloorPlanRepository).noquote()
            << QStringLiteral("[FloorPlanRepository] %1 of table %2 done, but not saved on "
                              "this device: ")
                       .arg(action, tableId) +
                   describe(std::current_exception());
    }
}

QCoro::Task<> FloorPlanRepository::updateTableStatus(QString tableId, TableStatus status)
{
    requireOnline(statusOfflineMessage());
    auto self = shared_from_this();
    auto api = m_api;
    auto change = api->updateTableStatus(tableId, status);
    const TableModel updated = co_await std::move(change);
    self->dropTables();
    auto write = self->writeAfterAction(tableId, updated.status(), updated.currentOrderId(),
                                        QStringLiteral("Status change"));
    co_await std::move(write);
}

QCoro::Task<TableModel> FloorPlanRepository::busTable(QString tableId)
{
    requireOnline(busOfflineMessage());
    auto self = shared_from_this();
    auto api = m_api;
    auto bus = api->busTable(tableId);
    TableModel bussed = co_await std::move(bus);
    self->dropTables();
    auto write = self->writeAfterAction(tableId, bussed.status(), bussed.currentOrderId(),
                                        QStringLiteral("Bussing"));
    co_await std::move(write);
    co_return bussed;
}

QCoro::Task<TableModel> FloorPlanRepository::seatTable(QString tableId, std::int64_t guestCount,
                                                       std::optional<QString> reservationId,
                                                       std::optional<QString> serverId)
{
    requireOnline(offlineMessage());
    auto self = shared_from_this();
    auto api = m_api;
    auto seat = api->seatTable(tableId, guestCount, std::move(serverId), std::move(reservationId));
    TableModel seated = co_await std::move(seat);
    self->dropTables();
    auto write = self->writeAfterAction(tableId, TableStatus::occupied, seated.currentOrderId(),
                                        QStringLiteral("Seating"));
    co_await std::move(write);
    co_return seated;
}

QCoro::Task<> FloorPlanRepository::combineTables(QStringList tableIds)
{
    requireOnline(offlineMessage());
    auto self = shared_from_this();
    auto api = m_api;
    auto combine = api->combineTables(std::move(tableIds));
    co_await std::move(combine);
    self->dropTables();
}

QCoro::Task<> FloorPlanRepository::splitTables(QString combinationId)
{
    requireOnline(offlineMessage());
    auto self = shared_from_this();
    auto api = m_api;
    auto split = api->splitTables(std::move(combinationId));
    co_await std::move(split);
    self->dropTables();
}

QCoro::Task<TableModel> FloorPlanRepository::moveTable(QString tableId, double x, double y,
                                                       double width, double height)
{
    requireOnline(offlineMessage());
    auto self = shared_from_this();
    auto api = m_api;
    TableUpdateFields fields;
    fields.positionX = floorPlanRepositoryRounded(x);
    fields.positionY = floorPlanRepositoryRounded(y);
    fields.width = floorPlanRepositoryRounded(width);
    fields.height = floorPlanRepositoryRounded(height);
    auto update = api->updateTable(std::move(tableId), std::move(fields));
    TableModel moved = co_await std::move(update);
    self->dropTables();
    co_return moved;
}

QCoro::Task<FloorSectionModel> FloorPlanRepository::assignServerToSection(QString sectionId,
                                                                          QString serverId)
{
    requireOnline(offlineMessage());
    auto self = shared_from_this();
    auto api = m_api;
    auto assign = api->assignServerToSection(std::move(sectionId), std::move(serverId));
    FloorSectionModel section = co_await std::move(assign);
    // The plans carry the sections: the next read must see the assignment.
    self->m_plans.reset();
    ++self->m_planEpoch;
    self->dropTables();
    co_return section;
}

} // namespace kelvra

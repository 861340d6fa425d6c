#pragma once
// The selected restaurant's floor plans and tables for the floor state, and the table actions
// of service. Reads go to the backend while online, are served from memory while the one shared
// fetch time is under five minutes old, and fall back to the device's copies (the local tables,
// then the "floor_plans_" entry) offline or when the backend fails, so the floor still shows
// without a connection. A complete server list replaces the device's copy of the restaurant's
// plans, or of a floor's tables, in one transaction: what the server deleted is gone offline too.
//
// The actions need the backend: offline they are refused with a FloorPlanStateError before any
// request. Once the backend has answered an action, the action is done: a failing local write
// is logged and the memory copies dropped, never reported as a failure (nobody seats or busses
// twice because the device's disk was full).
//
// The restaurant id names the local copies only; the restaurant client adds the header itself.
// The memory is not kept per restaurant: the clear-all empties it with the session.

#include "data/models/restaurant/floor_plan_model.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QDateTime>
#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

namespace kelvra {

class AppDatabase;
class Clock;
class FloorPlanApi;

// An action refused in the present state (offline). Its text form is "Bad state: " + message.
class FloorPlanStateError : public std::logic_error {
public:
    explicit FloorPlanStateError(const QString &message)
        : std::logic_error((QStringLiteral("Bad state: ") + message).toStdString())
        , m_message(message)
    {}
    const QString &message() const { return m_message; }

private:
    QString m_message;
};

class FloorPlanRepository : public std::enable_shared_from_this<FloorPlanRepository> {
public:
    // Asked at the start of each call: the forced-offline switch is off and the status online.
    using OnlineCheck = std::function<bool()>;

    static constexpr int kMemorySeconds = 300;

    static QString statusOfflineMessage()
    {
        return QStringLiteral("Table status changes require an online connection");
    }
    static QString busOfflineMessage()
    {
        return QStringLiteral("Bussing a table requires an online connection");
    }
    static QString offlineMessage() { return QStringLiteral("offline"); }

    FloorPlanRepository(std::shared_ptr<FloorPlanApi> api, std::shared_ptr<AppDatabase> database,
                        OnlineCheck isOnline, Clock &clock);

    // Never raises a backend failure (falls back); a failing local read at the end of the
    // fall-back chain is passed on.
    QCoro::Task<QList<FloorPlanModel>> getFloorPlans(QString restaurantId,
                                                     bool forceRefresh = false);
    // clearCache, then getFloorPlans with force refresh.
    QCoro::Task<QList<FloorPlanModel>> refreshFloorPlans(QString restaurantId);
    // Forgets the plans, every floor's tables and the fetch time.
    void clearCache();
    // Forgets every floor's tables: the next read of a floor asks the backend (a change made
    // elsewhere, a party seated from the host stand).
    void forgetTables() { dropTables(); }
    QCoro::Task<QList<TableModel>> getTables(QString floorPlanId);
    // A table an order call returned: replaces (or joins) the memory list of its floor when
    // there is one, and is saved locally without waiting (a failure is only logged).
    void applyTableSnapshot(const TableModel &table);

    QCoro::Task<> updateTableStatus(QString tableId, TableStatus status);
    QCoro::Task<TableModel> busTable(QString tableId);
    QCoro::Task<TableModel> seatTable(QString tableId, std::int64_t guestCount,
                                      std::optional<QString> reservationId = std::nullopt,
                                      std::optional<QString> serverId = std::nullopt);
    QCoro::Task<> combineTables(QStringList tableIds);
    QCoro::Task<> splitTables(QString combinationId);
    // Each value rounded half away from zero before sending.
    QCoro::Task<TableModel> moveTable(QString tableId, double x, double y, double width,
                                      double height);
    QCoro::Task<FloorSectionModel> assignServerToSection(QString sectionId, QString serverId);

    // The local saves started without waiting (table snapshots); tests wait on it.
    const TaskScope &tasks() const { return m_tasks; }

private:
    bool memoryIsFresh() const;
    QCoro::Task<QList<FloorPlanModel>> floorPlansFromCache(QString restaurantId);
    QCoro::Task<QList<TableModel>> tablesFromCache(QString floorPlanId);
    // Silent on failure.
    QCoro::Task<> saveFloorPlansLocally(QString restaurantId, QList<FloorPlanModel> plans);
    void requireOnline(const QString &message) const;
    // After an action the backend has done: what a read started before holds is older.
    void dropTables();
    // The action's own local write; a failure is logged, never raised (the action is done).
    QCoro::Task<> writeAfterAction(QString tableId, TableStatus status,
                                   std::optional<QString> currentOrderId, QString action);

    std::shared_ptr<FloorPlanApi> m_api;
    std::shared_ptr<AppDatabase> m_database;
    OnlineCheck m_isOnline;
    Clock &m_clock;
    std::optional<QList<FloorPlanModel>> m_plans;
    QHash<QString, QList<TableModel>> m_tables;
    std::optional<QDateTime> m_fetchedAt;
    // Raised by each drop of the plan list or of the table lists: a network read started
    // before one does not fill the memory (or the local copy) after it.
    std::uint64_t m_planEpoch = 0;
    std::uint64_t m_tableEpoch = 0;
    TaskScope m_tasks;
};

} // namespace kelvra

#pragma once
// The floor of the selected restaurant as every restaurant screen sees it: the plans, the shown
// floor with its tables in natural name order, the picked table, a loading flag and the last
// failure's text. It loads through the floor plan repository, remembers the chosen floor per
// restaurant on this device ("restaurant_selected_floor_" + id in secure storage), reloads the
// shown tables every 20 seconds for as long as it lives (the repository serves most of those
// from memory), and runs the table actions of service. Overlapping loads are settled by two
// counters: the latest plan load and the latest table load win. Store-scoped: the clear-all
// discards it, timer included.

#include "data/models/restaurant/floor_plan_model.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class ClockTimer;
class Clock;
class FloorPlanRepository;
class SecureStorageService;

// Replaced whole on every change (no equality: every change reaches every watcher).
struct FloorPlanState {
    QList<FloorPlanModel> floorPlans;
    std::optional<QString> selectedFloorPlanId;
    // The shown floor's tables, always in table order.
    QList<TableModel> tables;
    std::optional<QString> selectedTableId;
    bool isLoading = false;
    std::optional<QString> error;
    std::optional<QDateTime> lastUpdated;

    // A field given replaces; a set clear flag wins over a value given for its field. The table
    // list, given or kept, is put in table order.
    struct Changes {
        Changes() {}
        std::optional<QList<FloorPlanModel>> floorPlans;
        std::optional<QString> selectedFloorPlanId;
        std::optional<QList<TableModel>> tables;
        std::optional<QString> selectedTableId;
        std::optional<bool> isLoading;
        std::optional<QString> error;
        std::optional<QDateTime> lastUpdated;
        bool clearSelectedFloorPlan = false;
        bool clearSelectedTable = false;
        bool clearError = false;
    };
    FloorPlanState copyWith(const Changes &changes) const;

    std::optional<FloorPlanModel> selectedFloorPlan() const;
    std::optional<TableModel> selectedTable() const;
};

// Table order: trimmed names in natural order (digit runs by value, ASCII case ignored, a capital
// first at the first case difference), then the untrimmed names, then the ids.
bool floorTableNameLess(const TableModel &left, const TableModel &right);
QList<TableModel> sortedFloorTables(QList<TableModel> tables);

// The text a floor failure is kept and shown as: an AppException's toString() ("AppException: "
// + message + " (code: " + code + ")"), also the one a request failure carries, a refused
// action's "Bad state: " + message, another failure's what().
QString floorFailureText(std::exception_ptr error);

class FloorPlanNotifier final : public Notifier<FloorPlanState> {
public:
    // The restaurant to load for, read at the start of each plan load.
    using RestaurantIdSource = std::function<std::optional<QString>()>;

    static constexpr std::chrono::seconds kRefreshPeriod{20};

    static QString noRestaurantMessage()
    {
        return QStringLiteral("Select a restaurant to continue.");
    }
    static QString floorGoneMessage()
    {
        return QStringLiteral("This floor is no longer available. Refresh the floor list.");
    }
    static QString rememberFailedPrefix()
    {
        return QStringLiteral("Could not remember the selected floor. ");
    }
    static QString tooFewTablesMessage() { return QStringLiteral("Select at least two tables"); }

    FloorPlanNotifier(std::shared_ptr<FloorPlanRepository> repository,
                      RestaurantIdSource restaurantId,
                      std::shared_ptr<SecureStorageService> secureStorage, Clock &clock);
    ~FloorPlanNotifier() override;

    // Never raise: a failure is left in `error`.
    QCoro::Task<> loadFloorPlans();
    // The repository's memory cleared first, so plans and tables come from the backend online.
    QCoro::Task<> refresh();
    // Raises its failure unless a later table load superseded it.
    QCoro::Task<> loadTables(QString floorPlanId);
    // Raises only a failure of the table load it starts.
    QCoro::Task<> selectFloorPlan(QString floorPlanId);
    void selectTable(std::optional<QString> tableId);
    // Shown at once in place of the table with the same id; appended only when it belongs to
    // the shown floor (a table of another floor waits for that floor's next load).
    void applyTable(const TableModel &table);

    // These set `error` to the failure's text and raise it.
    QCoro::Task<> updateTableStatus(QString tableId, TableStatus status);
    QCoro::Task<> busTable(QString tableId);
    QCoro::Task<> seatGuests(QString tableId, std::int64_t guestCount,
                             std::optional<QString> serverId = std::nullopt,
                             std::optional<QString> reservationId = std::nullopt);
    // Fewer than two ids: std::invalid_argument(tooFewTablesMessage()) before anything.
    QCoro::Task<> combineTables(QStringList tableIds);
    QCoro::Task<> splitTables(QString combinationId);
    // Shown at once; put back and the failure raised (after the rollback) when the backend
    // refuses. An unknown id does nothing.
    QCoro::Task<> moveTable(QString tableId, double x, double y,
                            std::optional<double> width = std::nullopt,
                            std::optional<double> height = std::nullopt);
    // The failure is raised after it is recorded, so the screen never says "assigned" for it.
    QCoro::Task<> assignServerToSection(QString sectionId, QString serverId);

    // Stops the timer; later completions change nothing.
    void dispose();
    bool isDisposed() const { return m_disposed; }
    // The table loads the refresh timer started; tests wait on it.
    const TaskScope &tasks() const { return m_tasks; }

private:
    QCoro::Task<> loadPlans(bool forceRefresh);
    void startAutoRefresh();
    void stopAutoRefresh();
    void onRefreshTick();
    // The entry with `tableId` becomes `table`; with none, `table` joins the list only when
    // `appendWhenMissing`. Nothing else of the state changes.
    void replaceTable(const QString &tableId, const TableModel &table, bool appendWhenMissing);
    // The state's `error` set to `text`, the rest kept.
    void recordError(const QString &text);
    // Awaits a repository action; its failure is kept in `error` while the holder lives and
    // raised to the caller either way.
    template<typename T> QCoro::Task<T> recorded(QCoro::Task<T> action);

    std::shared_ptr<FloorPlanRepository> m_repository;
    RestaurantIdSource m_restaurantId;
    std::shared_ptr<SecureStorageService> m_secureStorage;
    Clock &m_clock;
    std::optional<QString> m_activeRestaurantId;
    std::uint64_t m_planLoads = 0;
    std::uint64_t m_tableLoads = 0;
    std::unique_ptr<ClockTimer> m_refreshTimer;
    bool m_disposed = false;
    TaskScope m_tasks;
};

// One holder per container, made on first use with the initial state; loads nothing itself.
// Store-scoped: the clear-all disposes it (its timer stops) with the floor plan repository.
extern const NotifierProvider<FloorPlanNotifier> floorPlanProvider;

} // namespace kelvra

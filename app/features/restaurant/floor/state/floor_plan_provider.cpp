#include "features/restaurant/floor/state/floor_plan_provider.h"

#include "data/api/request_failure.h"
#include "data/repositories/restaurant/floor_plan_repository.h"
#include "features/restaurant/common/state/restaurant_change_signals_provider.h"
#include "features/restaurant/common/state/restaurant_selection.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/async/background_task.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "session/entries/floor_plan_repository_provider.h"
#include "session/entries/restaurant_context_provider.h"
#include "storage/secure_storage_provider.h"
#include "storage/secure_storage_service.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLoggingCategory>

#include <algorithm>
#include <stdexcept>
#include <type_traits>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

Q_LOGGING_CATEGORY(lcFloorPlan, "kelvra.FloorPlan")

namespace {

bool floorNameIsDigit(QChar c)
{
    return c >= u'0' && c <= u'9';
}

QChar floorNameLower(QChar c)
{
    return (c >= u'A' && c <= u'Z') ? QChar(c.unicode() + (u'a' - u'A')) : c;
}

// Natural order of two trimmed names: below zero when `a` comes first. Differences of letter
// case and of leading zeros only decide when nothing else does; the first of them counts.
int floorNaturalCompare(const QString &a, const QString &b)
{
    int tie = 0;
    qsizetype i = 0;
    qsizetype j = 0;
    while (i < a.size() && j < b.size()) {
        if (floorNameIsDigit(a[i]) && floorNameIsDigit(b[j])) {
            qsizetype aEnd = i;
            while (aEnd < a.size() && floorNameIsDigit(a[aEnd]))
                ++aEnd;
            qsizetype bEnd = j;
            while (bEnd < b.size() && floorNameIsDigit(b[bEnd]))
                ++bEnd;
            qsizetype aStart = i;
            while (aStart + 1 < aEnd && a[aStart] == u'0')
                ++aStart;
            qsizetype bStart = j;
            while (bStart + 1 < bEnd && b[bStart] == u'0')
                ++bStart;
            // By value without parsing: the longer significant run is larger, then digit by
            // digit, so any number of digits compares.
            const qsizetype aDigits = aEnd - aStart;
            const qsizetype bDigits = bEnd - bStart;
            if (aDigits != bDigits)
                return aDigits < bDigits ? -1 : 1;
            for (qsizetype k = 0; k < aDigits; ++k) {
                const QChar x = a[aStart + k];
                const QChar y = b[bStart + k];
                if (x != y)
                    return x < y ? -1 : 1;
            }
            // The same number: more leading zeros come after.
            if (tie == 0 && aEnd - i != bEnd - j)
                tie = (aEnd - i) < (bEnd - j) ? -1 : 1;
            i = aEnd;
            j = bEnd;
            continue;
        }
        const QChar x = a[i];
        const QChar y = b[j];
        const QChar lowerX = floorNameLower(x);
        const QChar lowerY = floorNameLower(y);
        if (lowerX != lowerY)
            return lowerX < lowerY ? -1 : 1;
        // The capital first.
        if (tie == 0 && x != y)
            tie = x < y ? -1 : 1;
        ++i;
        ++j;
    }
    const bool aLeft = i < a.size();
    const bool bLeft = j < b.size();
    if (aLeft != bLeft)
        return aLeft ? 1 : -1;
    return tie;
}

bool floorPlansHold(const QList<FloorPlanModel> &plans, const std::optional<QString> &id)
{
    return id && std::any_of(plans.begin(), plans.end(),
                             [&id](const FloorPlanModel &plan) { return plan.id() == *id; });
}

// The restaurant client's failure carries the AppException its error interceptor made: that
// is the failure the floor words.
std::exception_ptr floorFailureUnwrapped(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure &failure) {
        if (const std::exception_ptr under = failure.error()) {
            try {
                std::rethrow_exception(under);
            } catch (const AppException &) {
                return under;
            } catch (...) {
            }
        }
    } catch (...) {
    }
    return error;
}

// A plan load keeps an AppException's bare message; other failures as every floor failure.
QString floorPlanLoadFailureText(std::exception_ptr error)
{
    try {
        std::rethrow_exception(floorFailureUnwrapped(error));
    } catch (const AppException &exception) {
        return exception.message();
    } catch (...) {
    }
    return floorFailureText(error);
}

// The selected floor could not be written: the AppException's message, else the text form.
QString floorRememberFailureText(std::exception_ptr error)
{
    return FloorPlanNotifier::rememberFailedPrefix() + floorPlanLoadFailureText(error);
}

const TablePositionModel kFloorDefaultPosition(TablePositionModel::Fields{
    .x = 50,
    .y = 50,
    .width = 80,
    .height = 80,
    .rotation = 0,
});

// A tick's load that fails is logged quietly: the next tick tries again.
QCoro::Task<> floorRefreshTick(QCoro::Task<> load)
{
    try {
        co_await std::move(load);
    } catch (...) {
        qCDebug(lcFloorPlan).noquote()
            << u"[FloorPlan] Refresh of the tables failed: "_s + describe(std::current_exception());
    }
}

} // namespace

bool floorTableNameLess(const TableModel &left, const TableModel &right)
{
    const int byName = floorNaturalCompare(left.name().trimmed(), right.name().trimmed());
    if (byName != 0)
        return byName < 0;
    if (left.name() != right.name())
        return left.name() < right.name();
    return left.id() < right.id();
}

QList<TableModel> sortedFloorTables(QList<TableModel> tables)
{
    std::stable_sort(tables.begin(), tables.end(), floorTableNameLess);
    return tables;
}

QString floorFailureText(std::exception_ptr error)
{
    if (!error)
        return {};
    try {
        std::rethrow_exception(floorFailureUnwrapped(error));
    } catch (const AppException &exception) {
        return exception.toString();
    } catch (const std::exception &exception) {
        // A refused action's what() is already "Bad state: " + its message.
        return QString::fromUtf8(exception.what());
    } catch (...) {
    }
    return u"Unknown error"_s;
}

// ---- state -------------------------------------------------------------------------------

FloorPlanState FloorPlanState::copyWith(const Changes &changes) const
{
    FloorPlanState next = *this;
    if (changes.floorPlans)
        next.floorPlans = *changes.floorPlans;
    if (changes.clearSelectedFloorPlan)
        next.selectedFloorPlanId.reset();
    else if (changes.selectedFloorPlanId)
        next.selectedFloorPlanId = changes.selectedFloorPlanId;
    // A kept list is already in table order: only a given one is sorted.
    if (changes.tables)
        next.tables = sortedFloorTables(*changes.tables);
    if (changes.clearSelectedTable)
        next.selectedTableId.reset();
    else if (changes.selectedTableId)
        next.selectedTableId = changes.selectedTableId;
    if (changes.isLoading)
        next.isLoading = *changes.isLoading;
    if (changes.clearError)
        next.error.reset();
    else if (changes.error)
        next.error = changes.error;
    if (changes.lastUpdated)
        next.lastUpdated = changes.lastUpdated;
    return next;
}

std::optional<FloorPlanModel> FloorPlanState::selectedFloorPlan() const
{
    return restaurantSelected(floorPlans, selectedFloorPlanId);
}

std::optional<TableModel> FloorPlanState::selectedTable() const
{
    return restaurantSelected(tables, selectedTableId);
}

// ---- holder ------------------------------------------------------------------------------

FloorPlanNotifier::FloorPlanNotifier(std::shared_ptr<FloorPlanRepository> repository,
                                     RestaurantIdSource restaurantId,
                                     std::shared_ptr<SecureStorageService> secureStorage,
                                     Clock &clock)
    : Notifier<FloorPlanState>(FloorPlanState{})
    , m_repository(std::move(repository))
    , m_restaurantId(std::move(restaurantId))
    , m_secureStorage(std::move(secureStorage))
    , m_clock(clock)
{}

FloorPlanNotifier::~FloorPlanNotifier()
{
    dispose();
}

void FloorPlanNotifier::dispose()
{
    m_disposed = true;
    stopAutoRefresh();
    m_tasks.end();
}

void FloorPlanNotifier::startAutoRefresh()
{
    if (m_disposed)
        return;
    if (!m_refreshTimer)
        m_refreshTimer = m_clock.createTimer();
    // Restarted: the next tick comes a whole period after this load. The tick runs outside
    // the timer's own call, because the load it starts restarts (or ends) this very timer.
    const LifeToken life = lifeToken();
    m_refreshTimer->start(std::chrono::duration_cast<std::chrono::milliseconds>(kRefreshPeriod),
                          true, [this, life] {
                              QMetaObject::invokeMethod(
                                  QCoreApplication::instance(),
                                  [this, life] {
                                      if (life)
                                          onRefreshTick();
                                  },
                                  Qt::QueuedConnection);
                          });
}

void FloorPlanNotifier::stopAutoRefresh()
{
    m_refreshTimer.reset();
}

void FloorPlanNotifier::onRefreshTick()
{
    // Stopped since the tick was posted (a restaurant change, no plans, the end).
    if (m_disposed || !m_refreshTimer)
        return;
    const std::optional<QString> floorPlanId = state().selectedFloorPlanId;
    if (!floorPlanId)
        return;
    m_tasks.start(floorRefreshTick(loadTables(*floorPlanId)), u"[FloorPlan] refresh"_s);
}

void FloorPlanNotifier::recordError(const QString &text)
{
    FloorPlanState::Changes failed;
    failed.error = text;
    setState(state().copyWith(failed));
}

void FloorPlanNotifier::replaceTable(const QString &tableId, const TableModel &table,
                                     bool appendWhenMissing)
{
    QList<TableModel> tables = state().tables;
    bool replaced = false;
    for (TableModel &shown : tables) {
        if (shown.id() == tableId) {
            shown = table;
            replaced = true;
            break;
        }
    }
    if (!replaced) {
        if (!appendWhenMissing)
            return;
        tables << table;
    }
    FloorPlanState::Changes changes;
    changes.tables = std::move(tables);
    setState(state().copyWith(changes));
}

QCoro::Task<> FloorPlanNotifier::loadFloorPlans()
{
    auto load = loadPlans(false);
    co_await std::move(load);
}

QCoro::Task<> FloorPlanNotifier::refresh()
{
    // The repository's memory is cleared by its own refresh read.
    auto load = loadPlans(true);
    co_await std::move(load);
}

QCoro::Task<> FloorPlanNotifier::loadPlans(bool forceRefresh)
{
    const LifeToken life = lifeToken();
    const std::uint64_t load = ++m_planLoads;
    const auto current = [this, life, load] { return life && !m_disposed && load == m_planLoads; };
    try {
        const std::optional<QString> restaurantId = m_restaurantId();
        if (!current())
            co_return;
        if (!restaurantId) {
            stopAutoRefresh();
            ++m_tableLoads;
            m_activeRestaurantId.reset();
            FloorPlanState none;
            none.error = noRestaurantMessage();
            setState(std::move(none));
            co_return;
        }
        if (restaurantId != m_activeRestaurantId) {
            // Nothing of the previous restaurant may show while this one's plans come.
            stopAutoRefresh();
            ++m_tableLoads;
            m_activeRestaurantId = restaurantId;
            setState(FloorPlanState{});
        }
        FloorPlanState::Changes starting;
        starting.isLoading = true;
        starting.clearError = true;
        setState(state().copyWith(starting));

        const auto repository = m_repository;
        const auto storage = m_secureStorage;
        const QString restaurant = *restaurantId;
        const QString key = StorageKeys::restaurantSelectedFloor(restaurant);
        auto reading = forceRefresh ? repository->refreshFloorPlans(restaurant)
                                    : repository->getFloorPlans(restaurant);
        const QList<FloorPlanModel> plans = co_await std::move(reading);
        if (!current())
            co_return;
        auto recall = storage->readRequired(key);
        const std::optional<QString> remembered = co_await std::move(recall);
        if (!current())
            co_return;

        const std::optional<QString> shown = state().selectedFloorPlanId;
        std::optional<QString> choice;
        if (floorPlansHold(plans, shown)) {
            choice = shown;
        } else if (floorPlansHold(plans, remembered)) {
            choice = remembered;
        } else {
            const auto byDefault = std::find_if(
                plans.begin(), plans.end(), [](const FloorPlanModel &p) { return p.isDefault(); });
            if (byDefault != plans.end())
                choice = byDefault->id();
            else if (!plans.isEmpty())
                choice = plans.front().id();
        }

        const bool changed = !choice || choice != shown;
        if (changed)
            ++m_tableLoads; // an older floor's table load must not apply
        FloorPlanState::Changes loaded;
        loaded.floorPlans = plans;
        if (choice)
            loaded.selectedFloorPlanId = choice;
        else
            loaded.clearSelectedFloorPlan = true;
        if (changed) {
            loaded.clearSelectedTable = true;
            loaded.tables = QList<TableModel>();
        }
        loaded.isLoading = false;
        loaded.lastUpdated = m_clock.now();
        setState(state().copyWith(loaded));

        if (choice != remembered) {
            auto remember = choice ? storage->write(key, *choice) : storage->remove(key);
            co_await std::move(remember);
            if (!current())
                co_return;
        }
        if (choice) {
            auto tables = loadTables(*choice);
            co_await std::move(tables);
        } else {
            stopAutoRefresh();
            ++m_tableLoads;
        }
    } catch (...) {
        if (!current())
            co_return;
        FloorPlanState::Changes failed;
        failed.isLoading = false;
        failed.error = floorPlanLoadFailureText(std::current_exception());
        setState(state().copyWith(failed));
    }
}

QCoro::Task<> FloorPlanNotifier::loadTables(QString floorPlanId)
{
    const LifeToken life = lifeToken();
    const std::uint64_t load = ++m_tableLoads;
    const auto repository = m_repository;
    std::optional<QList<TableModel>> tables;
    std::exception_ptr failure;
    try {
        auto reading = repository->getTables(floorPlanId);
        tables = co_await std::move(reading);
    } catch (...) {
        failure = std::current_exception();
    }
    // A later load, a floor change or the end of the holder: this one's outcome is dropped.
    if (!life || m_disposed || load != m_tableLoads)
        co_return;
    if (failure) {
        recordError(floorFailureText(failure));
        std::rethrow_exception(failure);
    }
    FloorPlanState::Changes loaded;
    loaded.tables = std::move(*tables);
    loaded.selectedFloorPlanId = floorPlanId;
    setState(state().copyWith(loaded));
    startAutoRefresh();
}

QCoro::Task<> FloorPlanNotifier::selectFloorPlan(QString floorPlanId)
{
    if (!m_activeRestaurantId || !floorPlansHold(state().floorPlans, floorPlanId)) {
        recordError(floorGoneMessage());
        co_return;
    }
    const LifeToken life = lifeToken();
    ++m_planLoads;
    ++m_tableLoads;
    FloorPlanState::Changes selected;
    selected.selectedFloorPlanId = floorPlanId;
    selected.clearSelectedTable = true;
    selected.tables = QList<TableModel>();
    selected.isLoading = false;
    selected.clearError = true;
    setState(state().copyWith(selected));

    const QString restaurant = *m_activeRestaurantId;
    const auto storage = m_secureStorage;
    std::exception_ptr failure;
    try {
        auto remember =
            storage->write(StorageKeys::restaurantSelectedFloor(restaurant), floorPlanId);
        co_await std::move(remember);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life || m_disposed)
        co_return;
    if (failure) {
        recordError(floorRememberFailureText(failure));
        co_return;
    }
    if (m_activeRestaurantId != restaurant || state().selectedFloorPlanId != floorPlanId)
        co_return;
    auto tables = loadTables(floorPlanId);
    co_await std::move(tables);
}

void FloorPlanNotifier::selectTable(std::optional<QString> tableId)
{
    FloorPlanState::Changes changes;
    if (tableId)
        changes.selectedTableId = std::move(tableId);
    else
        changes.clearSelectedTable = true;
    setState(state().copyWith(changes));
}

void FloorPlanNotifier::applyTable(const TableModel &table)
{
    m_repository->applyTableSnapshot(table);
    replaceTable(table.id(), table, table.floorPlanId() == state().selectedFloorPlanId);
}

template<typename T> QCoro::Task<T> FloorPlanNotifier::recorded(QCoro::Task<T> action)
{
    const LifeToken life = lifeToken();
    try {
        if constexpr (std::is_void_v<T>)
            co_await std::move(action);
        else
            co_return co_await std::move(action);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (life && !m_disposed)
            recordError(floorFailureText(failure));
        std::rethrow_exception(failure);
    }
}

QCoro::Task<> FloorPlanNotifier::updateTableStatus(QString tableId, TableStatus status)
{
    const LifeToken life = lifeToken();
    // Kept in this frame: the request outlives a holder discarded meanwhile.
    const auto repository = m_repository;
    auto change = recorded(repository->updateTableStatus(tableId, status));
    co_await std::move(change);
    if (!life || m_disposed)
        co_return;
    // The answer's table is not used: the status asked for, without an order.
    for (const TableModel &shown : state().tables) {
        if (shown.id() == tableId) {
            TableModel::Changes changes;
            changes.status = status;
            changes.currentOrderId = std::optional<QString>();
            replaceTable(tableId, shown.copyWith(changes), false);
            break;
        }
    }
}

QCoro::Task<> FloorPlanNotifier::busTable(QString tableId)
{
    const LifeToken life = lifeToken();
    const auto repository = m_repository;
    auto bus = recorded(repository->busTable(tableId));
    const TableModel bussed = co_await std::move(bus);
    if (!life || m_disposed)
        co_return;
    replaceTable(bussed.id(), bussed, bussed.floorPlanId() == state().selectedFloorPlanId);
    FloorPlanState::Changes cleared;
    cleared.clearError = true;
    setState(state().copyWith(cleared));
}

QCoro::Task<> FloorPlanNotifier::seatGuests(QString tableId, std::int64_t guestCount,
                                            std::optional<QString> serverId,
                                            std::optional<QString> reservationId)
{
    const LifeToken life = lifeToken();
    const auto repository = m_repository;
    auto seat = recorded(
        repository->seatTable(tableId, guestCount, std::move(reservationId), std::move(serverId)));
    const TableModel seated = co_await std::move(seat);
    if (!life || m_disposed)
        co_return;
    replaceTable(tableId, seated, false);
}

QCoro::Task<> FloorPlanNotifier::combineTables(QStringList tableIds)
{
    if (tableIds.size() < 2)
        throw std::invalid_argument(tooFewTablesMessage().toStdString());
    const LifeToken life = lifeToken();
    const auto repository = m_repository;
    auto combine = recorded(repository->combineTables(std::move(tableIds)));
    co_await std::move(combine);
    if (!life || m_disposed || !state().selectedFloorPlanId)
        co_return;
    auto tables = loadTables(*state().selectedFloorPlanId);
    co_await std::move(tables);
}

QCoro::Task<> FloorPlanNotifier::splitTables(QString combinationId)
{
    const LifeToken life = lifeToken();
    const auto repository = m_repository;
    auto split = recorded(repository->splitTables(std::move(combinationId)));
    co_await std::move(split);
    if (!life || m_disposed || !state().selectedFloorPlanId)
        co_return;
    auto tables = loadTables(*state().selectedFloorPlanId);
    co_await std::move(tables);
}

QCoro::Task<> FloorPlanNotifier::moveTable(QString tableId, double x, double y,
                                           std::optional<double> width,
                                           std::optional<double> height)
{
    const auto found = std::find_if(state().tables.begin(), state().tables.end(),
                                    [&tableId](const TableModel &t) { return t.id() == tableId; });
    if (found == state().tables.end())
        co_return;
    // This move's own base: a failing later move puts back what an earlier one had set.
    const TablePositionModel base = found->position().value_or(kFloorDefaultPosition);
    const double newWidth = width.value_or(base.width());
    const double newHeight = height.value_or(base.height());
    {
        TableModel::Changes placed;
        placed.position = std::optional<TablePositionModel>(TablePositionModel::Fields{
            .x = x,
            .y = y,
            .width = newWidth,
            .height = newHeight,
            .rotation = base.rotation(),
        });
        const TableModel moved = found->copyWith(placed);
        replaceTable(tableId, moved, false);
        FloorPlanState::Changes cleared;
        cleared.clearError = true;
        setState(state().copyWith(cleared));
    }

    const LifeToken life = lifeToken();
    const auto repository = m_repository;
    std::optional<TableModel> answered;
    std::exception_ptr failure;
    try {
        auto move = repository->moveTable(tableId, x, y, newWidth, newHeight);
        answered = co_await std::move(move);
    } catch (...) {
        failure = std::current_exception();
    }
    const bool mounted = life && !m_disposed;
    if (failure) {
        // Put back first, then raised: the screen never says "moved" for a refused move.
        if (mounted) {
            for (const TableModel &shown : state().tables) {
                if (shown.id() == tableId) {
                    TableModel::Changes back;
                    back.position = std::optional<TablePositionModel>(base);
                    replaceTable(tableId, shown.copyWith(back), false);
                    break;
                }
            }
            recordError(floorFailureText(failure));
        }
        std::rethrow_exception(failure);
    }
    if (mounted)
        replaceTable(tableId, *answered, false);
}

QCoro::Task<> FloorPlanNotifier::assignServerToSection(QString sectionId, QString serverId)
{
    const LifeToken life = lifeToken();
    const auto repository = m_repository;
    std::exception_ptr failure;
    try {
        auto assign = repository->assignServerToSection(std::move(sectionId), std::move(serverId));
        co_await std::move(assign);
        if (life && !m_disposed && state().selectedFloorPlanId) {
            auto tables = loadTables(*state().selectedFloorPlanId);
            co_await std::move(tables);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    const bool mounted = life && !m_disposed;
    if (failure) {
        if (mounted)
            recordError(floorFailureText(failure));
        std::rethrow_exception(failure);
    }
    if (!mounted)
        co_return;
    auto reload = refresh();
    co_await std::move(reload);
}

// ---- entry -------------------------------------------------------------------------------

namespace {

void floorReloadShownTables(std::shared_ptr<FloorPlanNotifier> floor)
{
    if (!floor || floor->isDisposed())
        return;
    const std::optional<QString> plan = floor->state().selectedFloorPlanId;
    if (!plan)
        return;
    startDetached(
        [](std::shared_ptr<FloorPlanNotifier> holder, QString id) -> QCoro::Task<> {
            try {
                auto loading = holder->loadTables(std::move(id));
                co_await std::move(loading);
            } catch (...) {
                // The floor keeps its own error; the change stands either way.
            }
        }(std::move(floor), *plan),
        u"[KDS] floor tables after a bump"_s);
}

} // namespace

const NotifierProvider<FloorPlanNotifier> floorPlanProvider(
    [](Ref &ref) {
        // Made anew with the repository (the clear-all discards both).
        auto repository = ref.watch(floorPlanRepositoryProvider);
        ProviderContainer *container = &ref.container();
        auto restaurantId = [container]() -> std::optional<QString> {
            return container->read(selectedRestaurantIdProvider);
        };
        auto notifier = std::make_shared<FloorPlanNotifier>(
            std::move(repository), std::move(restaurantId), ref.read(secureStorageProvider),
            *ref.read(clockProvider));
        // Someone may still hold the old holder: its timer must stop with the entry.
        std::weak_ptr<FloorPlanNotifier> weak = notifier;
        // The orders changed elsewhere (a kitchen bump): the shown floor's tables again.
        ref.listen(restaurantOrdersChangedProvider,
                   [weak](const int *, const int &) { floorReloadShownTables(weak.lock()); });
        ref.onDispose([weak] {
            if (const auto held = weak.lock())
                held->dispose();
        });
        return notifier;
    },
    ProviderOptions{u"floorPlanProvider"_s, false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

namespace {

// First of all: no tick may start a read of the old store while the rest is being forgotten.
const StoreScopedForget
    kFloorPlanHolderForget(ForgetStage::repositories, 5,
                           [](ProviderContainer *container, LifeToken) -> QCoro::Task<> {
                               if (container->exists(floorPlanProvider))
                                   container->notifier(floorPlanProvider)->dispose();
                               co_return;
                           });

} // namespace

} // namespace kelvra

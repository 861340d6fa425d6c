#include "features/restaurant/inventory/state/restaurant_inventory_provider.h"

#include "data/api/failure_sentence.h"
#include "data/api/request_failure.h"
#include "data/api/uncertain_outcome.h"
#include "data/repositories/restaurant/restaurant_inventory_repository.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/async/shared_result.h"

#include <QtCore/QLoggingCategory>

#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace kelvra {

Q_LOGGING_CATEGORY(lcRestaurantInventory, "kelvra.RestaurantInventory")

namespace {

enum RestaurantInventorySectionIndex {
    stockIndex,
    ingredientsIndex,
    suppliersIndex,
    ordersIndex,
    wasteIndex
};

QString inventoryFailureText(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return u"unknown failure"_s;
    }
}

} // namespace

const QStringList &restaurantInventorySections()
{
    static const QStringList sections{u"stock"_s, u"ingredients"_s, u"suppliers"_s,
                                      u"purchaseOrders"_s, u"waste"_s};
    return sections;
}

bool RestaurantInventoryState::isEmpty(const QString &section) const
{
    switch (restaurantInventorySections().indexOf(section)) {
    case stockIndex:
        return stock.isEmpty();
    case ingredientsIndex:
        return ingredients.isEmpty();
    case suppliersIndex:
        return suppliers.isEmpty();
    case ordersIndex:
        return purchaseOrders.isEmpty();
    case wasteIndex:
        return waste.isEmpty();
    default:
        return true;
    }
}

RestaurantInventoryNotifier::RestaurantInventoryNotifier(
    std::shared_ptr<RestaurantInventoryRepository> repository, NewKey newKey)
    : Notifier<RestaurantInventoryState>(RestaurantInventoryState{})
    , m_repository(std::move(repository))
    , m_newKey(newKey ? std::move(newKey) : NewKey([] { return newIdempotencyKey(); }))
{}

RestaurantInventoryNotifier::~RestaurantInventoryNotifier() = default;

QString RestaurantInventoryNotifier::messageOf(std::exception_ptr failure)
{
    qCDebug(lcRestaurantInventory).noquote()
        << u"Restaurant inventory request failed: "_s + inventoryFailureText(failure);
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure &) {
        return failureSentence(failure);
    } catch (const AppException &) {
        return failureSentence(failure);
    } catch (...) {
        return fallbackMessage();
    }
}

QCoro::Task<> RestaurantInventoryNotifier::load()
{
    if (auto cleared = withoutError(state(), &RestaurantInventoryState::error))
        setState(std::move(*cleared));
    std::vector<QCoro::Task<>> loads;
    for (const QString &section : restaurantInventorySections())
        loads.push_back(loadSection(section));
    for (QCoro::Task<> &section : loads)
        co_await std::move(section);
}

QCoro::Task<> RestaurantInventoryNotifier::loadSection(QString section)
{
    const int index = static_cast<int>(restaurantInventorySections().indexOf(section));
    if (index < 0)
        co_return;
    SectionRun &run = m_runs.at(index);
    if (run.done) {
        // Rows read before a write finished are not what the write made: read once more.
        if (m_writesDone != run.writesAtStart)
            run.again = true;
        const std::shared_ptr<SharedResult<void>> running = run.done;
        co_await running->wait();
        co_return;
    }
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_loads.action();
    const auto done = std::make_shared<SharedResult<void>>();
    run.done = done;
    RestaurantInventoryState loading = state();
    loading.loadingSections.insert(section);
    loading.isLoading = true;
    setState(std::move(loading));
    do {
        m_runs.at(index).again = false;
        m_runs.at(index).writesAtStart = m_writesDone;
        co_await readSection(index);
        if (!life || !m_loads.isRemembered(ticket))
            break;
    } while (m_runs.at(index).again);
    if (!life) {
        done->setDone();
        co_return;
    }
    if (m_runs.at(index).done == done)
        m_runs.at(index).done.reset();
    if (m_loads.isRemembered(ticket)) {
        RestaurantInventoryState finished = state();
        finished.loadingSections.remove(section);
        finished.isLoading = !finished.loadingSections.isEmpty();
        setState(std::move(finished));
    }
    done->setDone();
}

QCoro::Task<> RestaurantInventoryNotifier::readSection(int index)
{
    const QString section = restaurantInventorySections().at(index);
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_loads.action();
    RestaurantInventoryState starting = state();
    starting.sectionErrors.remove(section);
    setState(std::move(starting));
    const auto repository = m_repository;
    std::exception_ptr failure;
    QList<InventoryStockRow> stock;
    QList<InventoryIngredient> ingredients;
    QList<InventorySupplier> suppliers;
    QList<InventoryPurchaseOrder> orders;
    QList<InventoryWasteEntry> waste;
    try {
        switch (index) {
        case stockIndex:
            stock = co_await repository->stock();
            break;
        case ingredientsIndex:
            ingredients = co_await repository->ingredients();
            break;
        case suppliersIndex:
            suppliers = co_await repository->suppliers();
            break;
        case ordersIndex:
            orders = co_await repository->purchaseOrders();
            break;
        default:
            waste = co_await repository->waste();
            break;
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life || !m_loads.isRemembered(ticket))
        co_return;
    RestaurantInventoryState read = state();
    if (failure) {
        // The rows shown stay; only this section's error is set.
        read.sectionErrors.insert(section, messageOf(failure));
    } else {
        switch (index) {
        case stockIndex:
            read.stock = std::move(stock);
            break;
        case ingredientsIndex:
            read.ingredients = std::move(ingredients);
            break;
        case suppliersIndex:
            read.suppliers = std::move(suppliers);
            break;
        case ordersIndex:
            read.purchaseOrders = std::move(orders);
            break;
        default:
            read.waste = std::move(waste);
            break;
        }
    }
    setState(std::move(read));
}

QCoro::Task<RestaurantInventoryWrite>
RestaurantInventoryNotifier::save(Action action, std::optional<RestaurantInventoryStockWrite> keyed,
                                  bool idempotent)
{
    if (state().isSaving)
        co_return RestaurantInventoryWrite::busy;
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_loads.action();
    RestaurantInventoryState saving = state();
    saving.isSaving = true;
    saving.error.reset();
    setState(std::move(saving));
    const auto repository = m_repository;
    std::exception_ptr failure;
    try {
        auto calling = action(*repository);
        co_await std::move(calling);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life || !m_loads.isRemembered(ticket))
        co_return RestaurantInventoryWrite::failed;
    ++m_writesDone;
    RestaurantInventoryWrite outcome = RestaurantInventoryWrite::saved;
    if (failure) {
        outcome = (keyed || idempotent) && isUncertainOutcome(failure)
                      ? RestaurantInventoryWrite::uncertain
                      : RestaurantInventoryWrite::failed;
        RestaurantInventoryState failed = state();
        // Only a stock write is retried from the banner; the others from their own dialog.
        failed.error = outcome == RestaurantInventoryWrite::uncertain && keyed ? uncertainMessage()
                                                                               : messageOf(failure);
        if (outcome == RestaurantInventoryWrite::uncertain && keyed)
            failed.uncertainWrite = keyed;
        else if (keyed)
            failed.uncertainWrite.reset();
        if (outcome == RestaurantInventoryWrite::failed) {
            // No reload follows a refused write.
            failed.isSaving = false;
            setState(std::move(failed));
            co_return outcome;
        }
        setState(std::move(failed));
    } else if (keyed) {
        RestaurantInventoryState saved = state();
        saved.uncertainWrite.reset();
        setState(std::move(saved));
    }
    const std::optional<QString> kept = state().error;
    co_await load();
    if (!life || !m_loads.isRemembered(ticket))
        co_return outcome;
    RestaurantInventoryState done = state();
    done.isSaving = false;
    // The reload clears the banner; what became of the write is still to be said.
    if (outcome == RestaurantInventoryWrite::uncertain)
        done.error = kept;
    setState(std::move(done));
    co_return outcome;
}

QCoro::Task<RestaurantInventoryWrite>
RestaurantInventoryNotifier::sendStockWrite(RestaurantInventoryStockWrite write)
{
    using Kind = RestaurantInventoryStockWrite::Kind;
    Action action = [write](RestaurantInventoryRepository &repository) -> QCoro::Task<> {
        switch (write.kind) {
        case Kind::adjust:
            return repository.adjust(write.quantity, write.ingredientId, write.location,
                                     write.reason, write.idempotencyKey);
        case Kind::waste:
            return repository.recordWaste(write.ingredientId, write.location, write.quantity,
                                          write.reason.value_or(QString()), write.idempotencyKey);
        case Kind::count:
            break;
        }
        return repository.count(write.counts, write.location, write.idempotencyKey);
    };
    return save(std::move(action), std::move(write));
}

QCoro::Task<RestaurantInventoryWrite> RestaurantInventoryNotifier::recordWaste(QString ingredientId,
                                                                               QString location,
                                                                               double quantity,
                                                                               QString reason)
{
    RestaurantInventoryStockWrite write;
    write.kind = RestaurantInventoryStockWrite::Kind::waste;
    write.ingredientId = std::move(ingredientId);
    write.location = std::move(location);
    write.quantity = quantity;
    write.reason = std::move(reason);
    write.idempotencyKey = m_newKey();
    return sendStockWrite(std::move(write));
}

QCoro::Task<RestaurantInventoryWrite>
RestaurantInventoryNotifier::adjust(double delta, QString ingredientId, QString location,
                                    std::optional<QString> reason)
{
    RestaurantInventoryStockWrite write;
    write.kind = RestaurantInventoryStockWrite::Kind::adjust;
    write.ingredientId = std::move(ingredientId);
    write.location = std::move(location);
    write.quantity = delta;
    write.reason = std::move(reason);
    write.idempotencyKey = m_newKey();
    return sendStockWrite(std::move(write));
}

QCoro::Task<RestaurantInventoryWrite>
RestaurantInventoryNotifier::countStock(QList<InventoryCountLine> counts, QString location)
{
    RestaurantInventoryStockWrite write;
    write.kind = RestaurantInventoryStockWrite::Kind::count;
    write.counts = std::move(counts);
    write.location = std::move(location);
    write.idempotencyKey = m_newKey();
    return sendStockWrite(std::move(write));
}

QCoro::Task<RestaurantInventoryWrite> RestaurantInventoryNotifier::retryUncertainWrite()
{
    if (!state().uncertainWrite)
        co_return RestaurantInventoryWrite::failed;
    RestaurantInventoryStockWrite again = *state().uncertainWrite;
    co_return co_await sendStockWrite(std::move(again));
}

QCoro::Task<RestaurantInventoryWrite>
RestaurantInventoryNotifier::saveSupplier(Json fields, std::optional<QString> supplierId)
{
    return save(
        [fields, supplierId](RestaurantInventoryRepository &repository) {
            return repository.saveSupplier(fields, supplierId);
        },
        std::nullopt);
}

QCoro::Task<RestaurantInventoryWrite>
RestaurantInventoryNotifier::saveIngredient(Json fields, std::optional<QString> ingredientId)
{
    return save(
        [fields, ingredientId](RestaurantInventoryRepository &repository) {
            return repository.saveIngredient(fields, ingredientId);
        },
        std::nullopt);
}

QCoro::Task<RestaurantInventoryWrite>
RestaurantInventoryNotifier::deleteSupplier(QString supplierId)
{
    return save(
        [supplierId](RestaurantInventoryRepository &repository) {
            return repository.deleteSupplier(supplierId);
        },
        std::nullopt);
}

QCoro::Task<RestaurantInventoryWrite>
RestaurantInventoryNotifier::deleteIngredient(QString ingredientId)
{
    return save(
        [ingredientId](RestaurantInventoryRepository &repository) {
            return repository.deleteIngredient(ingredientId);
        },
        std::nullopt);
}

QCoro::Task<PurchaseOrderDetails> RestaurantInventoryNotifier::purchaseOrder(QString orderId)
{
    const auto repository = m_repository;
    auto reading = repository->purchaseOrder(std::move(orderId));
    co_return co_await std::move(reading);
}

QCoro::Task<RestaurantInventoryWrite>
RestaurantInventoryNotifier::purchaseOrderAction(QString orderId, QString action)
{
    return save(
        [orderId, action](RestaurantInventoryRepository &repository) {
            return repository.purchaseOrderStep(orderId, action);
        },
        std::nullopt);
}

QCoro::Task<RestaurantInventoryWrite>
RestaurantInventoryNotifier::receivePurchaseOrder(QString orderId, Json lines,
                                                  QString idempotencyKey)
{
    return save(
        [orderId, lines, idempotencyKey](RestaurantInventoryRepository &repository) {
            return repository.receivePurchaseOrder(orderId, lines, idempotencyKey);
        },
        std::nullopt, true);
}

QCoro::Task<RestaurantInventoryWrite>
RestaurantInventoryNotifier::updatePurchaseOrder(QString orderId, Json fields)
{
    return save(
        [orderId, fields](RestaurantInventoryRepository &repository) {
            return repository.updatePurchaseOrder(orderId, fields);
        },
        std::nullopt);
}

QCoro::Task<RestaurantInventoryWrite>
RestaurantInventoryNotifier::addPurchaseOrderItem(QString orderId, QString ingredientId,
                                                  double quantityOrdered,
                                                  std::int64_t unitPriceMicros, QString unit)
{
    return save(
        [orderId, ingredientId, quantityOrdered, unitPriceMicros,
         unit](RestaurantInventoryRepository &repository) {
            return repository.addPurchaseOrderItem(orderId, ingredientId, quantityOrdered,
                                                   unitPriceMicros, unit);
        },
        std::nullopt);
}

QCoro::Task<RestaurantInventoryWrite>
RestaurantInventoryNotifier::removePurchaseOrderItem(QString orderId, QString itemId)
{
    return save(
        [orderId, itemId](RestaurantInventoryRepository &repository) {
            return repository.removePurchaseOrderItem(orderId, itemId);
        },
        std::nullopt);
}

QCoro::Task<RestaurantInventoryWrite>
RestaurantInventoryNotifier::updatePurchaseOrderItem(QString orderId, QString itemId, Json fields)
{
    return save(
        [orderId, itemId, fields](RestaurantInventoryRepository &repository) {
            return repository.updatePurchaseOrderItem(orderId, itemId, fields);
        },
        std::nullopt);
}

QCoro::Task<RestaurantInventoryWrite>
RestaurantInventoryNotifier::createPurchaseOrder(PurchaseOrderDraft draft, QString idempotencyKey)
{
    return save(
        [draft, idempotencyKey](RestaurantInventoryRepository &repository) {
            return repository.createPurchaseOrder(draft.supplierId, draft.lines, draft.expectedDate,
                                                  draft.notes, draft.shipping, draft.tax,
                                                  idempotencyKey);
        },
        std::nullopt, true);
}

QCoro::Task<QList<InventoryReportLine>> RestaurantInventoryNotifier::history(QString ingredientId)
{
    const auto repository = m_repository;
    auto reading = repository->history(std::move(ingredientId));
    co_return co_await std::move(reading);
}

QCoro::Task<std::optional<QList<InventoryReportLine>>>
RestaurantInventoryNotifier::variance(QDate from, QDate to)
{
    const auto repository = m_repository;
    auto reading = repository->variance(from, to);
    co_return co_await std::move(reading);
}

void RestaurantInventoryNotifier::clearError()
{
    if (auto cleared = withoutError(state(), &RestaurantInventoryState::error))
        setState(std::move(*cleared));
}

void RestaurantInventoryNotifier::forget()
{
    m_loads.forget();
    // Loads under way end on their own and land nowhere; the next one starts afresh.
    for (SectionRun &run : m_runs)
        run = SectionRun{};
    setState(RestaurantInventoryState{});
}

const NotifierProvider<RestaurantInventoryNotifier> restaurantInventoryProvider(
    [](Ref &ref) {
        return std::make_shared<RestaurantInventoryNotifier>(
            ref.watch(restaurantInventoryRepositoryProvider));
    },
    ProviderOptions{u"restaurantInventoryProvider"_s, false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

namespace {

// The old store's stock, suppliers and waste neither show nor land once it is forgotten.
const StoreScopedForget kRestaurantInventoryHolderForget(
    ForgetStage::repositories, 8, [](ProviderContainer *container, LifeToken) -> QCoro::Task<> {
        if (container->exists(restaurantInventoryProvider))
            container->notifier(restaurantInventoryProvider)->forget();
        co_return;
    });

} // namespace

} // namespace kelvra

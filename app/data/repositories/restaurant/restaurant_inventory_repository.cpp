#include "data/repositories/restaurant/restaurant_inventory_repository.h"

#include "data/api/restaurant/purchase_order_api.h"
#include "data/api/restaurant/purchase_order_api_provider.h"
#include "data/api/restaurant/restaurant_inventory_api_provider.h"
#include "data/api/restaurant/restaurant_page_loop.h"
#include "data/api/uncertain_outcome.h"
#include "foundation/state/ref.h"

#include <stdexcept>
#include <utility>

namespace kelvra {
namespace {

RestaurantListPage inventorySectionPage(const Json &answer)
{
    restaurantinventory::ListPage page = restaurantinventory::readListPage(answer);
    RestaurantListPage out;
    for (Json &row : page.rows)
        out.rows.push_back(std::move(row));
    out.lastPage = page.lastPage;
    return out;
}

template<typename Record> QList<Record> inventoryRecords(const Json &rows)
{
    QList<Record> out;
    out.reserve(static_cast<qsizetype>(rows.size()));
    for (const Json &row : rows)
        out.append(Record::fromJson(row));
    return out;
}

// A stock write answered with something that is no object may still have been booked.
void inventoryWriteAnswered(const Json &answer)
{
    if (!answer.is_object())
        throw UnreadableAnswerException(QStringLiteral("The write's answer is no object."));
}

} // namespace

RestaurantInventoryRepository::RestaurantInventoryRepository(
    std::shared_ptr<RestaurantInventoryApi> inventory,
    std::shared_ptr<PurchaseOrderApi> purchaseOrders)
    : m_inventory(std::move(inventory))
    , m_purchaseOrders(std::move(purchaseOrders))
{}

QCoro::Task<QList<InventoryStockRow>> RestaurantInventoryRepository::stock()
{
    const auto api = m_inventory;
    auto reading = readRestaurantPages([api](int page) { return api->stockLevels(page); },
                                       inventorySectionPage, maxSectionPages);
    co_return inventoryRecords<InventoryStockRow>(co_await std::move(reading));
}

QCoro::Task<QList<InventoryIngredient>> RestaurantInventoryRepository::ingredients()
{
    const auto api = m_inventory;
    auto reading = readRestaurantPages([api](int page) { return api->listIngredients(page); },
                                       inventorySectionPage, maxSectionPages);
    co_return inventoryRecords<InventoryIngredient>(co_await std::move(reading));
}

QCoro::Task<QList<InventorySupplier>> RestaurantInventoryRepository::suppliers()
{
    // The list takes no page: asking again would only read the same answer.
    const auto api = m_inventory;
    auto call = api->listSuppliers();
    const Json answer = co_await std::move(call);
    QList<InventorySupplier> out;
    for (const Json &row : restaurantinventory::readListPage(answer).rows)
        out.append(InventorySupplier::fromJson(row));
    co_return out;
}

QCoro::Task<QList<InventoryPurchaseOrder>> RestaurantInventoryRepository::purchaseOrders()
{
    const auto api = m_purchaseOrders;
    auto reading = readRestaurantPages([api](int page) { return api->list(page); },
                                       inventorySectionPage, maxSectionPages);
    co_return inventoryRecords<InventoryPurchaseOrder>(co_await std::move(reading));
}

QCoro::Task<QList<InventoryWasteEntry>> RestaurantInventoryRepository::waste()
{
    const auto api = m_inventory;
    auto reading = readRestaurantPages([api](int page) { return api->listWaste(page); },
                                       inventorySectionPage, maxSectionPages);
    co_return inventoryRecords<InventoryWasteEntry>(co_await std::move(reading));
}

QCoro::Task<QList<InventoryReportLine>> RestaurantInventoryRepository::history(QString ingredientId)
{
    const auto api = m_inventory;
    auto call = api->history(std::move(ingredientId));
    co_return inventoryHistoryLines(co_await std::move(call));
}

QCoro::Task<std::optional<QList<InventoryReportLine>>>
RestaurantInventoryRepository::variance(QDate from, QDate to)
{
    const auto api = m_inventory;
    auto call = api->variance(from, to);
    co_return inventoryVarianceLines(co_await std::move(call));
}

QCoro::Task<> RestaurantInventoryRepository::recordWaste(QString ingredientId, QString location,
                                                         double quantity, QString reason,
                                                         QString idempotencyKey)
{
    const auto api = m_inventory;
    auto call = api->recordWaste(std::move(ingredientId), std::move(location), quantity,
                                 std::move(reason), std::move(idempotencyKey));
    inventoryWriteAnswered(co_await std::move(call));
}

QCoro::Task<> RestaurantInventoryRepository::adjust(double delta, QString ingredientId,
                                                    QString location, std::optional<QString> reason,
                                                    QString idempotencyKey)
{
    const auto api = m_inventory;
    auto call = api->adjust(delta, std::move(ingredientId), std::move(location), std::move(reason),
                            std::move(idempotencyKey));
    inventoryWriteAnswered(co_await std::move(call));
}

QCoro::Task<> RestaurantInventoryRepository::count(QList<InventoryCountLine> counts,
                                                   QString location, QString idempotencyKey)
{
    const auto api = m_inventory;
    auto call = api->count(std::move(counts), std::move(location), std::move(idempotencyKey));
    inventoryWriteAnswered(co_await std::move(call));
}

QCoro::Task<> RestaurantInventoryRepository::saveSupplier(Json fields,
                                                          std::optional<QString> supplierId)
{
    const auto api = m_inventory;
    if (supplierId) {
        auto call = api->updateSupplier(*supplierId, std::move(fields));
        co_await std::move(call);
    } else {
        auto call = api->createSupplier(std::move(fields));
        co_await std::move(call);
    }
}

QCoro::Task<> RestaurantInventoryRepository::saveIngredient(Json fields,
                                                            std::optional<QString> ingredientId)
{
    const auto api = m_inventory;
    if (ingredientId) {
        auto call = api->updateIngredient(*ingredientId, std::move(fields));
        co_await std::move(call);
    } else {
        auto call = api->createIngredient(std::move(fields));
        co_await std::move(call);
    }
}

QCoro::Task<> RestaurantInventoryRepository::deleteSupplier(QString supplierId)
{
    const auto api = m_inventory;
    auto call = api->deleteSupplier(std::move(supplierId));
    co_await std::move(call);
}

QCoro::Task<> RestaurantInventoryRepository::deleteIngredient(QString ingredientId)
{
    const auto api = m_inventory;
    auto call = api->deleteIngredient(std::move(ingredientId));
    co_await std::move(call);
}

QCoro::Task<PurchaseOrderDetails> RestaurantInventoryRepository::purchaseOrder(QString orderId)
{
    const auto api = m_purchaseOrders;
    auto call = api->show(std::move(orderId));
    const Json answer = co_await std::move(call);
    const Json &data = json::member(answer, "data");
    co_return PurchaseOrderDetails::fromJson(data.is_object() ? data : Json::object());
}

QCoro::Task<> RestaurantInventoryRepository::purchaseOrderStep(QString orderId, QString step)
{
    const auto api = m_purchaseOrders;
    if (step == u"submit") {
        auto call = api->submit(std::move(orderId));
        co_await std::move(call);
    } else if (step == u"confirm") {
        auto call = api->confirm(std::move(orderId));
        co_await std::move(call);
    } else if (step == u"cancel") {
        auto call = api->cancel(std::move(orderId));
        co_await std::move(call);
    } else if (step == u"delete") {
        auto call = api->deleteOrder(std::move(orderId));
        co_await std::move(call);
    } else {
        throw std::invalid_argument("unknown purchase order step");
    }
}

QCoro::Task<> RestaurantInventoryRepository::receivePurchaseOrder(QString orderId, Json lines,
                                                                  QString idempotencyKey)
{
    const auto api = m_purchaseOrders;
    auto call = api->receive(std::move(orderId), std::move(lines), std::move(idempotencyKey));
    inventoryWriteAnswered(co_await std::move(call));
}

QCoro::Task<> RestaurantInventoryRepository::updatePurchaseOrder(QString orderId, Json fields)
{
    const auto api = m_purchaseOrders;
    auto call = api->update(std::move(orderId), std::move(fields));
    co_await std::move(call);
}

QCoro::Task<> RestaurantInventoryRepository::addPurchaseOrderItem(QString orderId,
                                                                  QString ingredientId,
                                                                  double quantityOrdered,
                                                                  std::int64_t unitPriceMicros,
                                                                  QString unit)
{
    const auto api = m_purchaseOrders;
    auto call = api->addItem(std::move(orderId), std::move(ingredientId), quantityOrdered,
                             std::move(unit), unitPriceMicros);
    co_await std::move(call);
}

QCoro::Task<> RestaurantInventoryRepository::removePurchaseOrderItem(QString orderId,
                                                                     QString itemId)
{
    const auto api = m_purchaseOrders;
    auto call = api->removeItem(std::move(orderId), std::move(itemId));
    co_await std::move(call);
}

QCoro::Task<> RestaurantInventoryRepository::updatePurchaseOrderItem(QString orderId,
                                                                     QString itemId, Json fields)
{
    const auto api = m_purchaseOrders;
    auto call = api->updateItem(std::move(orderId), std::move(itemId), std::move(fields));
    co_await std::move(call);
}

QCoro::Task<> RestaurantInventoryRepository::createPurchaseOrder(QString supplierId, Json lines,
                                                                 std::optional<QDate> expectedDate,
                                                                 QString notes, Money shipping,
                                                                 Money tax, QString idempotencyKey)
{
    const auto api = m_purchaseOrders;
    auto call = api->create(std::move(supplierId), std::move(lines), expectedDate, std::move(notes),
                            shipping, tax, std::move(idempotencyKey));
    inventoryWriteAnswered(co_await std::move(call));
}

const Provider<std::shared_ptr<RestaurantInventoryRepository>>
    restaurantInventoryRepositoryProvider(
        [](Ref &ref) {
            return std::make_shared<RestaurantInventoryRepository>(
                ref.watch(restaurantInventoryApiProvider), ref.watch(purchaseOrderApiProvider));
        },
        ProviderOptions{QStringLiteral("restaurantInventoryRepositoryProvider")});

} // namespace kelvra

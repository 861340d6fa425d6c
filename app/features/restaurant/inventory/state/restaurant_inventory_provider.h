#pragma once
// The ingredient inventory hub's holder: five sections (stock, ingredients, suppliers,
// purchase orders, waste) each read whole, side by side, and every write the hub offers, one at
// a time, each followed by a full reload. A section asked again while it loads joins the load
// under way, and once a write has finished meanwhile it is read once more after it, so the
// reload after a write never keeps the rows from before it. A failed section keeps its rows
// and sets only its own error.
//
// An adjustment, a waste entry and a count go under one Idempotency-Key made when the user
// confirms them; a new purchase order and a receipt under the key their dialog keeps. An uncertain
// outcome (no answer, a time-out, 408, 5xx, an unreadable answer) is kept with its key: the hub
// reloads, says the change may have been applied, and its retry sends the very same write under the
// same key, which the server books once.

#include "data/api/restaurant/restaurant_inventory_api.h"
#include "data/models/money.h"
#include "data/models/restaurant/purchase_order_records.h"
#include "data/models/restaurant/restaurant_inventory_records.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/utils/async/latest_load.h"

#include <QtCore/QDate>
#include <QtCore/QList>
#include <QtCore/QMap>
#include <QtCore/QSet>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <array>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class RestaurantInventoryRepository;
template<typename T> class SharedResult;

// The section keys, in their order: "stock", "ingredients", "suppliers", "purchaseOrders",
// "waste".
const QStringList &restaurantInventorySections();

// A stock write kept for its retry: what was confirmed and the key it went under.
struct RestaurantInventoryStockWrite {
    enum class Kind { adjust, waste, count };
    Kind kind = Kind::adjust;
    QString ingredientId;
    QString location;
    // The delta of an adjustment, the quantity of a waste entry.
    double quantity = 0;
    // An adjustment's reason (none: not sent), a waste entry's reason.
    std::optional<QString> reason;
    QList<InventoryCountLine> counts;
    QString idempotencyKey;
    bool operator==(const RestaurantInventoryStockWrite &) const = default;
};

// A new purchase order as the editor hands it over.
struct PurchaseOrderDraft {
    QString supplierId;
    // {"ingredient_id", "quantity_ordered", "unit_price", "unit"} a line.
    Json lines = Json::array();
    std::optional<QDate> expectedDate;
    QString notes;
    Money shipping;
    Money tax;
    bool operator==(const PurchaseOrderDraft &) const = default;
};

struct RestaurantInventoryState {
    QList<InventoryStockRow> stock;
    QList<InventoryIngredient> ingredients;
    QList<InventorySupplier> suppliers;
    QList<InventoryPurchaseOrder> purchaseOrders;
    QList<InventoryWasteEntry> waste;
    // At least one section is loading.
    bool isLoading = false;
    bool isSaving = false;
    // The last failed write's message.
    std::optional<QString> error;
    // The last failed load's message, by section key.
    QMap<QString, QString> sectionErrors;
    QSet<QString> loadingSections;
    // A stock write whose outcome is unknown; its retry resends it as it was.
    std::optional<RestaurantInventoryStockWrite> uncertainWrite;

    bool isEmpty(const QString &section) const;
    bool operator==(const RestaurantInventoryState &) const = default;
};

enum class RestaurantInventoryWrite {
    saved,
    // The server refused it, or it never went out: `error` says why.
    failed,
    // It may have been applied: only the same write may be sent again.
    uncertain,
    // Another write runs: nothing was sent.
    busy,
};

class RestaurantInventoryNotifier final : public Notifier<RestaurantInventoryState> {
public:
    using NewKey = std::function<QString()>;
    // `newKey` defaults to newIdempotencyKey.
    explicit RestaurantInventoryNotifier(std::shared_ptr<RestaurantInventoryRepository> repository,
                                         NewKey newKey = {});
    ~RestaurantInventoryNotifier() override;

    static QString fallbackMessage()
    {
        return QStringLiteral("Inventory request failed. Check the connection and retry.");
    }
    static QString uncertainMessage()
    {
        return QStringLiteral("The change may have been applied. Retry sends the same change "
                              "once more; it is never booked twice.");
    }

    // Clears the error, then the five sections together; ends when all have.
    QCoro::Task<> load();
    // One section, all its pages; an unknown key does nothing.
    QCoro::Task<> loadSection(QString section);

    // Each under a new key.
    QCoro::Task<RestaurantInventoryWrite> recordWaste(QString ingredientId, QString location,
                                                      double quantity, QString reason);
    QCoro::Task<RestaurantInventoryWrite> adjust(double delta, QString ingredientId,
                                                 QString location, std::optional<QString> reason);
    QCoro::Task<RestaurantInventoryWrite> countStock(QList<InventoryCountLine> counts,
                                                     QString location);
    // The uncertain stock write again, body and key as they were; failed without one.
    QCoro::Task<RestaurantInventoryWrite> retryUncertainWrite();

    // Creates without an id, else updates that one.
    QCoro::Task<RestaurantInventoryWrite> saveSupplier(Json fields,
                                                       std::optional<QString> supplierId);
    QCoro::Task<RestaurantInventoryWrite> saveIngredient(Json fields,
                                                         std::optional<QString> ingredientId);
    QCoro::Task<RestaurantInventoryWrite> deleteSupplier(QString supplierId);
    QCoro::Task<RestaurantInventoryWrite> deleteIngredient(QString ingredientId);

    // One purchase order; its failure reaches the caller and touches no state.
    QCoro::Task<PurchaseOrderDetails> purchaseOrder(QString orderId);
    // "submit", "confirm", "cancel" or "delete"; another step fails like a refused write.
    QCoro::Task<RestaurantInventoryWrite> purchaseOrderAction(QString orderId, QString action);
    // Every line's total received, {"purchase_order_item_id", "quantity_received"}; an answer
    // that never came is uncertain, and the same key books the receipt once.
    QCoro::Task<RestaurantInventoryWrite> receivePurchaseOrder(QString orderId, Json lines,
                                                               QString idempotencyKey);
    QCoro::Task<RestaurantInventoryWrite> updatePurchaseOrder(QString orderId, Json fields);
    QCoro::Task<RestaurantInventoryWrite>
    addPurchaseOrderItem(QString orderId, QString ingredientId, double quantityOrdered,
                         std::int64_t unitPriceMicros, QString unit);
    QCoro::Task<RestaurantInventoryWrite> removePurchaseOrderItem(QString orderId, QString itemId);
    QCoro::Task<RestaurantInventoryWrite> updatePurchaseOrderItem(QString orderId, QString itemId,
                                                                  Json fields);
    // Uncertain like a receipt: the editor keeps its key for "Save Draft" again.
    QCoro::Task<RestaurantInventoryWrite> createPurchaseOrder(PurchaseOrderDraft draft,
                                                              QString idempotencyKey);

    // The two reports; their failures reach the caller and touch no state.
    QCoro::Task<QList<InventoryReportLine>> history(QString ingredientId);
    QCoro::Task<std::optional<QList<InventoryReportLine>>> variance(QDate from, QDate to);

    void clearError();
    // The clear-all: back to the initial state; nothing under way lands any more.
    void forget();

    // The message of a failure: the application error's (the server's or the client's
    // sentence), else fallbackMessage(). Writes a debug line either way.
    static QString messageOf(std::exception_ptr failure);

private:
    using Action = std::function<QCoro::Task<>(RestaurantInventoryRepository &)>;
    // `keyed`: a stock write kept for its retry; `idempotent`: another write under a key its
    // caller keeps, whose unknown outcome is uncertain too.
    QCoro::Task<RestaurantInventoryWrite> save(Action action,
                                               std::optional<RestaurantInventoryStockWrite> keyed,
                                               bool idempotent = false);
    QCoro::Task<RestaurantInventoryWrite> sendStockWrite(RestaurantInventoryStockWrite write);
    QCoro::Task<> readSection(int section);

    std::shared_ptr<RestaurantInventoryRepository> m_repository;
    NewKey m_newKey;
    LatestLoad m_loads;
    // Writes finished so far; a section load remembers the count it began with.
    std::uint64_t m_writesDone = 0;
    struct SectionRun {
        std::shared_ptr<SharedResult<void>> done;
        std::uint64_t writesAtStart = 0;
        bool again = false;
    };
    std::array<SectionRun, 5> m_runs;
};

extern const NotifierProvider<RestaurantInventoryNotifier> restaurantInventoryProvider;

} // namespace kelvra

#pragma once
// Cart tabs: up to 20 open carts, one of them active in the cart holder and the others kept
// as cart maps, with the tab set under "open_carts_v1" so the tabs survive a restart.
//
// Every change of tabs writes the tab set and the cart holder's "persisted_cart" in one
// database transaction, before anything changes in memory: a failed write, or a snapshot the
// cart holder cannot read, leaves tabs, cart and both rows as they were and fails to the
// caller. Operations run one at a time, in call order, after the stored tabs have been read.

#include "data/models/record_fields.h"
#include "data/models/sale/cart_state.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/utils/async/fifo_serializer.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/json.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class AppDatabase;
class Clock;
class ProviderContainer;

namespace open_cart_field {

// A JSON integer that must be there.
struct RequiredWhole : field::Plain<std::int64_t> {
    static std::int64_t read(const Json &value, const QString &where);
    static Json write(std::int64_t value) { return value; }
};

// A JSON integer, or null/missing for 0.
struct WholeOrZero : field::Plain<std::int64_t> {
    static std::int64_t read(const Json &value, const QString &where);
    static Json write(std::int64_t value) { return value; }
};

// A JSON number, or null/missing for 0.
struct NumberOrZero : field::Plain<double> {
    static double read(const Json &value, const QString &where);
    static Json write(double value) { return value; }
};

// A JSON object that must be there, copied whole.
struct RequiredMap : field::Plain<Json> {
    static Json initial() { return Json::object(); }
    static Json read(const Json &value, const QString &where);
    static Json write(const Json &value) { return value; }
};

// An ISO 8601 text that must be there and parse.
struct RequiredTime : field::Plain<QDateTime> {
    static QDateTime read(const Json &value, const QString &where);
    static Json write(const QDateTime &value);
};

} // namespace open_cart_field

#define KELVRA_OPEN_CART_SLOT_FIELDS(X)                                                            \
    X(id, "id", field::Text)                                                                       \
    X(slotNumber, "slotNumber", open_cart_field::RequiredWhole)                                    \
    X(snapshot, "snapshot", open_cart_field::RequiredMap)                                          \
    X(capturedCustomerName, "capturedCustomerName", field::OptionalText)                           \
    X(capturedItemCount, "capturedItemCount", open_cart_field::WholeOrZero)                        \
    X(capturedTotal, "capturedTotal", open_cart_field::NumberOrZero)                               \
    X(createdAt, "createdAt", open_cart_field::RequiredTime)                                       \
    X(updatedAt, "updatedAt", open_cart_field::RequiredTime)

// One inactive cart: its cart map and what its tab shows. `capturedTotal` is the checkout
// total when it was captured.
class OpenCartSlot {
public:
    KELVRA_RECORD_MEMBERS(OpenCartSlot, KELVRA_OPEN_CART_SLOT_FIELDS)
    KELVRA_RECORD_VALUE(OpenCartSlot)
    // Throws RecordFormatException on a missing or mistyped member.
    static OpenCartSlot fromJson(const Json &json);
    Json toJson() const;

private:
    Fields m_fields;
};

#define KELVRA_OPEN_CARTS_STATE_FIELDS(X)                                                          \
    X(activeId, "activeId", field::Plain<QString>)                                                 \
    X(activeSlotNumber, "activeSlotNumber", field::Plain<std::int64_t>)                            \
    X(activeCreatedAt, "activeCreatedAt", field::Plain<QDateTime>)                                 \
    X(inactiveSlots, "inactiveSlots", field::Plain<QList<OpenCartSlot>>)                           \
    X(slotOrder, "slotOrder", field::Plain<QStringList>)                                           \
    X(nextSlotNumber, "nextSlotNumber", field::Plain<std::int64_t>)                                \
    X(initialized, "initialized", field::Plain<bool>)

// The whole tab set. `slotOrder` is the order of the tabs on screen, the active one included.
class OpenCartsState {
public:
    KELVRA_RECORD_MEMBERS(OpenCartsState, KELVRA_OPEN_CARTS_STATE_FIELDS)
    KELVRA_RECORD_VALUE(OpenCartsState)

    static constexpr int kMaxOpenCarts = 20;

    // One cart "cart_1" opened `now`, not yet read from the device.
    static OpenCartsState empty(const QDateTime &now);

    int totalCount() const { return static_cast<int>(m_fields.inactiveSlots.size()) + 1; }
    bool canAddMore() const { return totalCount() < kMaxOpenCarts; }

    // The stored form: everything but `initialized`.
    Json toStoredJson() const;

private:
    Fields m_fields;
};

// Reads the stored form over `base` (the starting state), repairing a missing or
// inconsistent "slotOrder" and a missing "nextSlotNumber". Throws on anything malformed.
OpenCartsState openCartsFromStored(const Json &stored, const OpenCartsState &base);

class OpenCartsNotifier final : public Notifier<OpenCartsState> {
public:
    // `container` gives the cart holder and the checkout total; it outlives the holder.
    OpenCartsNotifier(std::shared_ptr<AppDatabase> database, ProviderContainer &container,
                      Clock &clock);
    ~OpenCartsNotifier() override;

    // Reads "open_carts_v1" once; a missing or damaged entry leaves one empty tab set.
    QCoro::Task<> initialize();

    // False when 20 carts are open; otherwise opens an empty cart and makes it active.
    QCoro::Task<bool> newCart();
    // Makes the inactive cart `id` active; the active id or an unknown one does nothing.
    QCoro::Task<> switchTo(QString id);
    // Closes `id`, active or inactive; the only cart open is emptied and keeps its tab.
    QCoro::Task<> closeCart(QString id);

    TaskScope &tasks() { return m_tasks; }

private:
    struct Change {
        OpenCartsState tabs;
        // The cart to put in the holder; none keeps the active cart as it is.
        std::optional<Json> cartMap;
        // The active cart as captured into a slot, when the change leaves it.
        std::optional<CartState> leaving;
    };

    QCoro::Task<> readStored();
    OpenCartSlot captureActive() const;
    CartState leavingCart() const;
    std::optional<Change> planNewCart() const;
    std::optional<Change> planSwitch(const QString &id) const;
    std::optional<Change> planClose(const QString &id) const;
    // Writes both rows in one transaction, then takes the change into memory.
    QCoro::Task<> commit(Change change);
    // In turn: the stored tabs and the cart read first, then the planned change committed;
    // false when there was nothing to change.
    QCoro::Task<bool> runPlanned(std::function<std::optional<Change>()> plan);

    std::shared_ptr<AppDatabase> m_database;
    ProviderContainer &m_container;
    Clock &m_clock;
    std::shared_ptr<FifoSerializer> m_turns = std::make_shared<FifoSerializer>();
    TaskScope m_tasks;
};

// App-lifetime, store-scoped: the clear-all discards it with "open_carts_v1".
extern const NotifierProvider<OpenCartsNotifier> openCartsProvider;

} // namespace kelvra

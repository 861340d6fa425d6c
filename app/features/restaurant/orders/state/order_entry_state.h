#pragma once
// The one state of the order screen, without its widgets: the few values that exist before the
// order does (guest count, guest names, draft lines of a walk-in order, its customer and
// details), the menu search, the busy flags, and every flow of the screen that is more than a
// button: opening the order of the route, putting a menu item on the order (modifiers first,
// then a draft line, a new table order or a line of the open order), scanning a menu code, the
// send to preparation and leaving with unsaved lines. The order itself lives in
// currentOrderProvider; this reads it and calls its actions. The screen asks for the dialogs
// and messages through `Ui` and redraws on `changed`.
//
// Adds run one at a time: a tap while one runs waits for it, so two quick taps on a table
// without an order make one order with two lines, never two orders. A tap while another save
// of the order is out (a send) waits for that save and is added after it, in tap order; one
// left for an order that is no longer open is refused with a message, never dropped unseen.

#include "data/models/restaurant/menu_model.h"
#include "data/models/restaurant/restaurant_order_model.h"
#include "features/restaurant/common/state/restaurant_order_entry_args.h"
#include "features/restaurant/orders/state/restaurant_order_provider.h"
#include "features/restaurant/orders/state/service_draft.h"
#include "foundation/state/subscription.h"
#include "foundation/utils/async/task_scope.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kelvra {

class ClockTimer;
class ProviderContainer;

class OrderEntryState {
public:
    static constexpr std::chrono::milliseconds kSearchDelay{250};
    static constexpr std::chrono::milliseconds kScanRepeatGuard{900};

    static QString duplicateScanMessage() { return QStringLiteral("Duplicate scan ignored."); }
    static QString noStoreScanMessage()
    {
        return QStringLiteral("Select a restaurant before scanning menu items.");
    }
    static QString unresolvedScanMessage()
    {
        return QStringLiteral("The barcode could not be resolved.");
    }
    static QString addFailedMessage()
    {
        return QStringLiteral("Item could not be added. Please retry.");
    }
    static QString notAddedAfterSaveMessage()
    {
        return QStringLiteral("Items tapped while the order was saving were not added: the "
                              "order is no longer open.");
    }
    static QString sentMessage() { return QStringLiteral("New items sent to kitchen"); }
    // A send kept on this device: what reached the kitchen's printers, and what did not.
    static QString keptOnDeviceMessage()
    {
        return QStringLiteral("Offline: new items kept on this device.");
    }
    static QString offlineTicketsPrintedMessage()
    {
        return QStringLiteral("Offline: kitchen tickets printed. The order is kept on this "
                              "device.");
    }
    static QString offlineKitchenNotReachedMessage(std::int64_t items);
    static QString sendFailedPrefix()
    {
        return QStringLiteral("New items were not confirmed as sent. ");
    }

    struct Ui {
        // Anything shown may have changed.
        std::function<void()> changed;
        // The red snack bar.
        std::function<void(const QString &text)> showError;
        // A plain snack bar for `duration`.
        std::function<void(const QString &text, std::chrono::milliseconds duration)> showMessage;
        // The modifier dialog: the chosen modifiers, or nothing when cancelled.
        std::function<QCoro::Task<std::optional<QList<OrderItemModifier>>>(
            MenuItemModel item, QList<ModifierGroupModel> groups, QString currency)>
            chooseModifiers;
        // The scan dialog: the code, or nothing when closed without one.
        std::function<QCoro::Task<std::optional<QString>>()> scanCode;
        // "Add scanned menu item?": true for "Add item".
        std::function<QCoro::Task<bool>(QString itemName)> confirmScannedItem;
        // The service order details dialog: its answer, or nothing when cancelled. Without it
        // the walk-in details are not offered.
        std::function<QCoro::Task<std::optional<ServiceOrderDetailsAnswer>>(
            ServiceOrderDetailsArgs args)>
            serviceDetailsDialog;
        // The payment sheet of the order just sent ("Send & pay").
        std::function<void()> openPaymentSheet;
    };

    // `container` outlives the state.
    OrderEntryState(ProviderContainer &container, RestaurantOrderEntryArgs args, Ui ui);
    ~OrderEntryState();
    OrderEntryState(const OrderEntryState &) = delete;
    OrderEntryState &operator=(const OrderEntryState &) = delete;

    // ---- what the screen shows ----
    const RestaurantOrderEntryArgs &args() const { return m_args; }
    RestaurantOrderType orderType() const { return m_orderType; }
    bool initialized() const { return m_initialized; }
    bool isDineIn() const { return m_orderType == RestaurantOrderType::dineIn; }
    // A dine-in order on a table that has an id.
    bool usesTable() const;
    // The order state, empty until the previous order was cleared.
    CurrentOrderState orderState() const;
    std::optional<RestaurantOrderModel> order() const { return orderState().order; }
    bool showsProgress() const;
    QString currency() const;
    QString title() const;
    // "Party of …  ·  #…" while an order is loaded.
    std::optional<QString> subtitle() const;
    // The state's error, else the preparation problem kept for the order.
    std::optional<QString> errorText() const;
    bool canRetrySend() const;
    // The placeholder of a table-less order whose order did not load, or is finished: the menu
    // takes nothing.
    bool menuBlocked() const;
    bool menuTapsEnabled() const;
    bool scanEnabled() const;
    bool isAddingItem() const { return m_isAddingItem; }
    bool sendingDraft() const { return m_sendingDraft; }
    const std::optional<QString> &searchQuery() const { return m_searchQuery; }
    const std::optional<std::int64_t> &pendingGuestCount() const { return m_pendingGuestCount; }
    const QStringList &pendingGuestNames() const { return m_pendingGuestNames; }
    const QList<RestaurantOrderItemModel> &draftItems() const { return m_draftItems; }
    const std::optional<RestaurantCustomerRecord> &draftCustomer() const { return m_draftCustomer; }
    const std::optional<ServiceOrderDetails> &serviceDetails() const { return m_serviceDetails; }
    std::int64_t itemCount() const;
    // Counter service and not a delivery: a sent draft goes straight on to payment.
    bool payAfterSend() const;
    // The draft lines and their footer are shown: no order, at least one line.
    bool showsServiceDraft() const;
    ServiceDraftFooter serviceDraftFooter() const;
    bool offersServiceDetails() const { return bool(m_ui.serviceDetailsDialog); }

    // ---- flows ----
    // Clears the previous order, starts the menu load and loads the route's order.
    QCoro::Task<> initializeOrder();
    // Every change of the search field: the search runs 250 ms after the last one.
    void onSearch(const QString &text);
    void clearSearch();
    // A tap on a card; waits behind an add or another save of the order that is running.
    QCoro::Task<> addItemToOrder(MenuItemModel item);
    QCoro::Task<> scanMenuItem();
    // Above 0 changes the line (not awaited by the caller); 0 or less removes it.
    void updateItemQuantity(const QString &lineId, std::int64_t quantity);
    QCoro::Task<> removeItem(QString lineId);
    QCoro::Task<> submitOrder();
    // The state's error and the order's preparation problem.
    void dismissError();
    // The new order dialog's start: kept for the order's creation.
    void setPendingGuests(std::int64_t count, QStringList names);
    // A walk-in draft line's stepper and swipe.
    void setDraftQuantity(const QString &lineId, std::int64_t quantity);
    void removeDraftLine(const QString &lineId);
    // What the walk-in flows (details, customer, draft send) record before the order exists.
    void setDraftCustomer(std::optional<RestaurantCustomerRecord> customer);
    void setServiceDetails(std::optional<ServiceOrderDetails> details);
    void setDraftItems(QList<RestaurantOrderItemModel> items);
    void setSendingDraft(bool sending);
    // The draft becomes an order: created with every line, then sent to preparation, then (at
    // a counter) paid. A delivery asks for its details first.
    QCoro::Task<> sendServiceDraft();
    // The details dialog; `forSend` only gathers them for the send under way.
    QCoro::Task<> editServiceOrderDetails(bool forSend = false);
    // The dialog's questions, the delivery-area defaults given.
    ServiceOrderDetailsArgs serviceDetailsArgs(bool forSend, Json regionDefaults) const;
    // The dialog's answer: its customer to the draft customer, the rest to the details.
    void applyServiceDetailsAnswer(ServiceOrderDetailsAnswer answer);

    // ---- leaving ----
    enum class BackAnswer { leave, stay, ask };
    // Leave when allowed or nothing unsaved; stay while a draft is being sent; else ask.
    BackAnswer backAnswer() const;
    bool mayLeave() const { return backAnswer() == BackAnswer::leave; }
    // "Discard" was chosen.
    void allowLeaving();

private:
    std::shared_ptr<CurrentOrderNotifier> orderNotifier() const;
    void notifyChanged() const;
    QCoro::Task<> addOneItem(MenuItemModel item);
    // The taps kept during a save, once it has ended: on the order they were made on.
    void onOrderState(const CurrentOrderState &next);
    QCoro::Task<> addTapsAfterSave();
    QCoro::Task<> addToNewTableOrder(MenuItemModel item, QList<OrderItemModifier> modifiers);
    void addDraftLine(const MenuItemModel &item, const QList<OrderItemModifier> &modifiers);
    std::optional<QString> storeCurrency() const;
    QCoro::Task<> runServiceDraftSend();
    // The created order without its lines: read again, then each line still missing is added
    // through the server. False when an add failed (its error shown).
    QCoro::Task<bool> completeServiceDraftLines(QList<RestaurantOrderItemModel> lines);

    ProviderContainer &m_container;
    RestaurantOrderEntryArgs m_args;
    Ui m_ui;
    RestaurantOrderType m_orderType;
    bool m_initialized = false;
    std::optional<QString> m_searchQuery;
    std::unique_ptr<ClockTimer> m_searchDebounce;
    std::optional<std::int64_t> m_pendingGuestCount;
    QStringList m_pendingGuestNames;
    std::optional<RestaurantCustomerRecord> m_draftCustomer;
    std::optional<ServiceOrderDetails> m_serviceDetails;
    QList<RestaurantOrderItemModel> m_draftItems;
    bool m_isAddingItem = false;
    std::deque<MenuItemModel> m_waitingAdds;
    // Taps made while a save other than an add was out, and the order they were made on.
    std::deque<MenuItemModel> m_tapsDuringSave;
    std::optional<QString> m_tapsDuringSaveOrderId;
    bool m_tapsDuringSaveScheduled = false;
    bool m_sendingDraft = false;
    bool m_allowPop = false;
    std::optional<QString> m_lastScanCode;
    std::optional<QDateTime> m_lastScanAt;
    std::vector<Subscription> m_subscriptions;
    TaskScope m_tasks;
};

// The order line a menu item makes: a course type of the same name, else main; none when the
// item has none.
std::optional<OrderItemCourseType> orderLineCourseType(const std::optional<CourseType> &course);

} // namespace kelvra

#include "features/restaurant/orders/state/order_entry_state.h"

#include "features/restaurant/common/state/restaurant_print_services_provider.h"
#include "features/restaurant/common/state/restaurant_service_profile_provider.h"
#include "features/restaurant/menu/state/restaurant_menu_provider.h"
#include "features/restaurant/orders/state/order_entry_lines.h"
#include "features/settings/state/scanner_config_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/async/next_turn.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/json.h"
#include "services/restaurant_barcode_lookup_service.h"
#include "session/session_context.h"

#include <QtCore/QLoggingCategory>

#include <algorithm>
#include <exception>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

Q_LOGGING_CATEGORY(lcOrderEntry, "kelvra.OrderEntry")

namespace {

// One of the item, with the chosen modifiers, as a line to add.
RestaurantNewOrderLine orderEntryLine(const MenuItemModel &item,
                                      const QList<OrderItemModifier> &modifiers)
{
    RestaurantNewOrderLine line;
    line.menuItemId = item.id();
    line.menuItemName = item.name();
    line.modifiers = modifiers;
    line.quantity = 1;
    line.requiresKitchen = item.requiresKitchen();
    line.unitPrice = item.price();
    line.courseType = orderLineCourseType(item.courseType());
    line.prepStationId = item.prepStationId();
    return line;
}

bool sameModifiers(const QList<OrderItemModifier> &a, const QList<OrderItemModifier> &b)
{
    return a == b;
}

} // namespace

std::optional<OrderItemCourseType> orderLineCourseType(const std::optional<CourseType> &course)
{
    if (!course)
        return std::nullopt;
    switch (*course) {
    case CourseType::appetizer:
        return OrderItemCourseType::appetizer;
    case CourseType::soup:
        return OrderItemCourseType::soup;
    case CourseType::salad:
        return OrderItemCourseType::salad;
    case CourseType::main:
        return OrderItemCourseType::main;
    case CourseType::dessert:
        return OrderItemCourseType::dessert;
    case CourseType::beverage:
        return OrderItemCourseType::beverage;
    case CourseType::side:
        return OrderItemCourseType::side;
    }
    return OrderItemCourseType::main;
}

OrderEntryState::OrderEntryState(ProviderContainer &container, RestaurantOrderEntryArgs args, Ui ui)
    : m_container(container)
    , m_args(std::move(args))
    , m_ui(std::move(ui))
    , m_orderType(m_args.orderType.value_or(RestaurantOrderType::dineIn))
{
    m_subscriptions.push_back(m_container.listen(
        currentOrderProvider,
        [this](const CurrentOrderState *, const CurrentOrderState &next) { onOrderState(next); }));
    m_subscriptions.push_back(
        m_container.listen(restaurantPreparationOrderErrorsProvider,
                           [this](const QMap<QString, QString> *, const QMap<QString, QString> &) {
                               notifyChanged();
                           }));
    // The draft's send button follows the service model.
    m_subscriptions.push_back(m_container.listenSelect(
        restaurantServiceProfileProvider,
        [](const RestaurantServiceProfile &profile) {
            return profile.serviceModel() == RestaurantServiceModel::counter;
        },
        [this](const bool *, const bool &) { notifyChanged(); }));
}

OrderEntryState::~OrderEntryState()
{
    m_tasks.end();
    if (m_searchDebounce)
        m_searchDebounce->stop();
    for (Subscription &subscription : m_subscriptions)
        subscription.close();
}

std::shared_ptr<CurrentOrderNotifier> OrderEntryState::orderNotifier() const
{
    return m_container.notifier(currentOrderProvider);
}

void OrderEntryState::notifyChanged() const
{
    if (m_ui.changed)
        m_ui.changed();
}

bool OrderEntryState::usesTable() const
{
    return isDineIn() && !m_args.table.id().isEmpty();
}

CurrentOrderState OrderEntryState::orderState() const
{
    if (!m_initialized)
        return {};
    return m_container.read(currentOrderProvider);
}

bool OrderEntryState::showsProgress() const
{
    return !m_initialized || orderState().isLoading;
}

std::optional<QString> OrderEntryState::storeCurrency() const
{
    const AuthState auth = m_container.read(sessionContextProvider);
    if (!auth.selectedStore())
        return std::nullopt;
    return auth.selectedStore()->currency();
}

QString OrderEntryState::currency() const
{
    return orderEntryCurrency(order(), storeCurrency());
}

QString OrderEntryState::title() const
{
    return orderEntryTitle(m_orderType, m_args.table, usesTable());
}

std::optional<QString> OrderEntryState::subtitle() const
{
    const std::optional<RestaurantOrderModel> shown = order();
    if (!shown)
        return std::nullopt;
    return orderEntrySubtitle(*shown);
}

std::optional<QString> OrderEntryState::errorText() const
{
    const CurrentOrderState state = orderState();
    if (state.error && !state.error->isEmpty())
        return state.error;
    if (!state.order)
        return std::nullopt;
    const QMap<QString, QString> problems =
        m_container.read(restaurantPreparationOrderErrorsProvider);
    const auto found = problems.constFind(state.order->id());
    if (found == problems.constEnd() || found->isEmpty())
        return std::nullopt;
    return *found;
}

bool OrderEntryState::canRetrySend() const
{
    return orderState().canRetrySend;
}

bool OrderEntryState::menuBlocked() const
{
    if (!m_args.placeholderTable || !m_initialized)
        return false;
    const CurrentOrderState state = orderState();
    if (state.isLoading)
        return false;
    return !state.order || !state.order->canModify();
}

bool OrderEntryState::menuTapsEnabled() const
{
    if (!m_initialized || m_sendingDraft || menuBlocked())
        return false;
    const CurrentOrderState state = orderState();
    if (state.isLoading)
        return false;
    // A save keeps the cards live: a further tap waits for it.
    return !state.order || state.order->canModify();
}

bool OrderEntryState::scanEnabled() const
{
    return !m_isAddingItem && !m_sendingDraft;
}

std::int64_t OrderEntryState::itemCount() const
{
    return orderEntryItemCount(order(), m_draftItems);
}

// ---- opening -------------------------------------------------------------------------------

QCoro::Task<> OrderEntryState::initializeOrder()
{
    const TaskScope::Token open = m_tasks.token();
    orderNotifier()->clearOrder();
    m_initialized = true;
    notifyChanged();
    m_tasks.start(m_container.notifier(restaurantMenuProvider)->loadMenus(),
                  u"order entry menu load"_s);
    if (m_args.orderId && !m_args.orderId->isEmpty()) {
        auto loading = orderNotifier()->loadOrderById(*m_args.orderId);
        co_await std::move(loading);
    } else if (m_args.table.currentOrderId() && !m_args.table.currentOrderId()->isEmpty()) {
        auto loading = orderNotifier()->loadOrderById(*m_args.table.currentOrderId());
        co_await std::move(loading);
        if (!open || m_container.read(currentOrderProvider).order)
            co_return;
        auto fallback = orderNotifier()->loadOrderForTable(m_args.table.id());
        co_await std::move(fallback);
    }
    if (open)
        notifyChanged();
}

// ---- search --------------------------------------------------------------------------------

void OrderEntryState::onSearch(const QString &text)
{
    m_searchQuery = text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    notifyChanged();
    if (!m_searchDebounce)
        m_searchDebounce = m_container.read(clockProvider)->createTimer();
    m_searchDebounce->start(kSearchDelay, false, [this, text] {
        m_tasks.start(m_container.notifier(restaurantMenuProvider)->search(text),
                      u"order entry menu search"_s);
    });
}

void OrderEntryState::clearSearch()
{
    if (m_searchDebounce)
        m_searchDebounce->stop();
    m_searchQuery.reset();
    notifyChanged();
    m_container.notifier(restaurantMenuProvider)->clearSearch();
}

// ---- adding --------------------------------------------------------------------------------

QCoro::Task<> OrderEntryState::addItemToOrder(MenuItemModel item)
{
    const CurrentOrderState state = orderState();
    const bool saving = state.isSaving && !state.isLoading && state.order &&
                        state.order->canModify() && !m_sendingDraft && !menuBlocked();
    if (m_initialized && !m_isAddingItem && (saving || !m_tapsDuringSave.empty())) {
        // Added once the save (a send) has ended, after the taps before it, on the order it
        // was tapped on.
        if (m_tapsDuringSave.empty())
            m_tapsDuringSaveOrderId = state.order ? std::optional(state.order->id()) : std::nullopt;
        m_tapsDuringSave.push_back(std::move(item));
        notifyChanged();
        if (!saving)
            onOrderState(state);
        co_return;
    }
    if (m_isAddingItem) {
        // Runs after the add under way, on the order it made.
        if (menuTapsEnabled())
            m_waitingAdds.push_back(std::move(item));
        co_return;
    }
    const TaskScope::Token open = m_tasks.token();
    std::optional<MenuItemModel> next(std::move(item));
    while (next && open) {
        auto adding = addOneItem(std::move(*next));
        co_await std::move(adding);
        next.reset();
        if (open && !m_waitingAdds.empty()) {
            next = std::move(m_waitingAdds.front());
            m_waitingAdds.pop_front();
        }
    }
}

QCoro::Task<> OrderEntryState::addOneItem(MenuItemModel item)
{
    const CurrentOrderState state = orderState();
    if (!m_initialized || state.isLoading || state.isSaving || m_isAddingItem || menuBlocked())
        co_return;
    if (state.order && !state.order->canModify())
        co_return;
    const TaskScope::Token open = m_tasks.token();
    m_isAddingItem = true;
    notifyChanged();
    try {
        QList<OrderItemModifier> modifiers;
        auto grouping =
            m_container.notifier(restaurantMenuProvider)->getModifierGroupsForItem(item);
        const QList<ModifierGroupModel> groups = co_await std::move(grouping);
        if (!open)
            co_return;
        if (!groups.isEmpty()) {
            std::optional<QList<OrderItemModifier>> chosen;
            if (m_ui.chooseModifiers) {
                auto choosing = m_ui.chooseModifiers(item, groups, currency());
                chosen = co_await std::move(choosing);
            }
            if (!open)
                co_return;
            if (!chosen) {
                m_isAddingItem = false;
                m_waitingAdds.clear();
                notifyChanged();
                co_return;
            }
            modifiers = *chosen;
        }
        const std::optional<RestaurantOrderModel> current = order();
        if (!usesTable() && !current) {
            addDraftLine(item, modifiers);
        } else if (usesTable() && !current) {
            auto creating = addToNewTableOrder(item, modifiers);
            co_await std::move(creating);
        } else {
            auto adding = orderNotifier()->addItem(orderEntryLine(item, modifiers));
            co_await std::move(adding);
        }
    } catch (...) {
        qCDebug(lcOrderEntry).noquote() << u"Adding menu item failed: "_s +
                                               restaurantOrderFailureText(std::current_exception());
        if (open && m_ui.showError)
            m_ui.showError(addFailedMessage());
    }
    if (!open)
        co_return;
    m_isAddingItem = false;
    notifyChanged();
}

void OrderEntryState::onOrderState(const CurrentOrderState &next)
{
    notifyChanged();
    if (m_tapsDuringSave.empty() || m_tapsDuringSaveScheduled || next.isSaving || next.isLoading)
        return;
    // Outside the holder's own notification: the adds start saves of their own.
    m_tapsDuringSaveScheduled = true;
    m_tasks.start(addTapsAfterSave(), u"order entry taps after a save"_s);
}

QCoro::Task<> OrderEntryState::addTapsAfterSave()
{
    const TaskScope::Token open = m_tasks.token();
    co_await nextTurn();
    if (!open)
        co_return;
    m_tapsDuringSaveScheduled = false;
    const CurrentOrderState state = orderState();
    if (state.isSaving || state.isLoading)
        co_return; // another save began meanwhile: its end brings them
    std::deque<MenuItemModel> taps = std::exchange(m_tapsDuringSave, {});
    const std::optional<QString> tappedOn = std::exchange(m_tapsDuringSaveOrderId, std::nullopt);
    if (taps.empty())
        co_return;
    if (!state.order || state.order->id() != tappedOn || !state.order->canModify()) {
        if (m_ui.showError)
            m_ui.showError(notAddedAfterSaveMessage());
        notifyChanged();
        co_return;
    }
    MenuItemModel first = std::move(taps.front());
    taps.pop_front();
    for (MenuItemModel &tap : taps)
        m_waitingAdds.push_back(std::move(tap));
    auto adding = addItemToOrder(std::move(first));
    co_await std::move(adding);
}

void OrderEntryState::addDraftLine(const MenuItemModel &item,
                                   const QList<OrderItemModifier> &modifiers)
{
    for (RestaurantOrderItemModel &line : m_draftItems) {
        if (line.menuItemId() == item.id() && line.unitPriceCents() == item.priceCents() &&
            sameModifiers(line.modifiers(), modifiers)) {
            RestaurantOrderItemModel::Changes more;
            more.quantity = line.quantity() + 1;
            RestaurantOrderItemModel raised = line.copyWith(more);
            RestaurantOrderItemModel::Changes total;
            total.totalPriceCents = raised.calculatedTotalPriceCents();
            line = raised.copyWith(total);
            return;
        }
    }
    Clock &clock = *m_container.read(clockProvider);
    RestaurantOrderItemModel::Fields fields;
    fields.id = u"draft-"_s + QString::number(clock.nowMicrosSinceEpoch());
    fields.menuItemId = item.id();
    fields.menuItemName = item.name();
    fields.quantity = 1;
    fields.unitPriceCents = item.priceCents();
    fields.createdAt = clock.now();
    fields.courseStatus = u"pending"_s;
    fields.status = OrderItemStatus::pending;
    fields.isFired = false;
    fields.requiresKitchen = item.requiresKitchen();
    fields.modifiers = modifiers;
    RestaurantOrderItemModel line(std::move(fields));
    RestaurantOrderItemModel::Changes total;
    total.totalPriceCents = line.calculatedTotalPriceCents();
    m_draftItems.append(line.copyWith(total));
}

QCoro::Task<> OrderEntryState::addToNewTableOrder(MenuItemModel item,
                                                  QList<OrderItemModifier> modifiers)
{
    const TaskScope::Token open = m_tasks.token();
    const TableModel &table = m_args.table;
    RestaurantNewOrder request;
    request.orderType = m_orderType;
    request.tableId = table.id();
    request.tableName = table.name();
    request.floorPlanId = table.floorPlanId();
    request.guestCount = m_pendingGuestCount.value_or(table.seats());
    request.guestNames = m_pendingGuestNames;
    applyWalkInContact(request, m_draftCustomer, m_serviceDetails);
    Json first = Json::object();
    first["menu_item_id"] = item.id().toStdString();
    first["quantity"] = 1;
    if (!modifiers.isEmpty()) {
        Json chosen = Json::array();
        for (const OrderItemModifier &modifier : modifiers)
            chosen.push_back(Json{{"modifier_option_id", modifier.id().toStdString()},
                                  {"quantity", modifier.quantity()}});
        first["modifiers"] = std::move(chosen);
    }
    request.items = Json::array({std::move(first)});

    auto creating = orderNotifier()->createOrder(std::move(request));
    const std::optional<RestaurantOrderModel> created = co_await std::move(creating);
    if (!open)
        co_return;
    if (!created) {
        const std::optional<QString> error = m_container.read(currentOrderProvider).error;
        if (m_ui.showError)
            m_ui.showError(error && !error->isEmpty() ? u"Order failed: "_s + *error
                                                      : u"Failed to create order"_s);
        co_return;
    }
    m_pendingGuestCount.reset();
    m_pendingGuestNames.clear();
    m_draftCustomer.reset();
    const auto carries = [&item](const RestaurantOrderModel &order) {
        return std::any_of(order.items().cbegin(), order.items().cend(),
                           [&item](const RestaurantOrderItemModel &line) {
                               return line.menuItemId() == item.id() && line.quantity() == 1;
                           });
    };
    if (carries(*created))
        co_return;
    // An answer without its lines is read again; a line still missing goes to the server, so
    // it is never a line of this device alone that the kitchen never hears of.
    auto rereading = orderNotifier()->refreshCurrentOrder();
    const std::optional<RestaurantOrderModel> reread = co_await std::move(rereading);
    if (!open || (reread && carries(*reread)))
        co_return;
    auto adding = orderNotifier()->addItem(orderEntryLine(item, modifiers));
    co_await std::move(adding);
}

// ---- scanning ------------------------------------------------------------------------------

QCoro::Task<> OrderEntryState::scanMenuItem()
{
    if (!m_initialized || m_isAddingItem || m_sendingDraft || orderState().isSaving ||
        !m_ui.scanCode)
        co_return;
    const TaskScope::Token open = m_tasks.token();
    auto reading = m_ui.scanCode();
    const std::optional<QString> code = co_await std::move(reading);
    if (!open || !code)
        co_return;
    Clock &clock = *m_container.read(clockProvider);
    const QDateTime now = clock.now();
    if (m_lastScanCode == code && m_lastScanAt &&
        m_lastScanAt->msecsTo(now) < kScanRepeatGuard.count()) {
        if (m_ui.showError)
            m_ui.showError(duplicateScanMessage());
        co_return;
    }
    m_lastScanCode = code;
    m_lastScanAt = now;
    const AuthState auth = m_container.read(sessionContextProvider);
    const QString storeId = auth.selectedStore() ? auth.selectedStore()->id() : QString();
    if (storeId.isEmpty()) {
        if (m_ui.showError)
            m_ui.showError(noStoreScanMessage());
        co_return;
    }
    const std::shared_ptr<RestaurantBarcodeLookupService> lookup =
        m_container.read(restaurantBarcodeLookupServiceProvider);
    auto looking = lookup->lookup(*code, storeId);
    const RestaurantBarcodeLookupResult result = co_await std::move(looking);
    if (!open)
        co_return;
    if (result.status == RestaurantBarcodeLookupStatus::found && result.menuItem) {
        if (!m_container.read(scannerConfigProvider).autoAddToCart()) {
            bool add = false;
            if (m_ui.confirmScannedItem) {
                auto asking = m_ui.confirmScannedItem(result.menuItem->name());
                add = co_await std::move(asking);
            }
            if (!open || !add)
                co_return;
        }
        auto adding = addItemToOrder(*result.menuItem);
        co_await std::move(adding);
        co_return;
    }
    if (m_ui.showError)
        m_ui.showError(result.message && !result.message->isEmpty() ? *result.message
                                                                    : unresolvedScanMessage());
}

// ---- lines and sending ---------------------------------------------------------------------

void OrderEntryState::updateItemQuantity(const QString &lineId, std::int64_t quantity)
{
    if (quantity <= 0) {
        m_tasks.start(removeItem(lineId), u"order entry remove line"_s);
        return;
    }
    m_tasks.start(orderNotifier()->updateItemQuantity(lineId, quantity),
                  u"order entry line quantity"_s);
}

QCoro::Task<> OrderEntryState::removeItem(QString lineId)
{
    auto removing = orderNotifier()->removeItem(std::move(lineId));
    co_await std::move(removing);
}

QCoro::Task<> OrderEntryState::submitOrder()
{
    const TaskScope::Token open = m_tasks.token();
    auto sending = orderNotifier()->submitOrder();
    co_await std::move(sending);
    if (!open)
        co_return;
    const CurrentOrderState sent = m_container.read(currentOrderProvider);
    const std::optional<QString> &error = sent.error;
    if (!error || error->isEmpty()) {
        QString message = sentMessage();
        if (sent.localSend) {
            // Kept on this device: say what reached the kitchen, never that all of it did.
            message = sent.localSend->unreachedItems > 0
                          ? offlineKitchenNotReachedMessage(sent.localSend->unreachedItems)
                      : sent.localSend->kitchenItems > 0 ? offlineTicketsPrintedMessage()
                                                         : keptOnDeviceMessage();
        }
        if (m_ui.showMessage)
            m_ui.showMessage(message, std::chrono::seconds(4));
    } else if (m_ui.showError) {
        // A send the server took whose ticket failed was sent: its notice says not to resend.
        m_ui.showError(sent.canRetrySend ? sendFailedPrefix() + *error : *error);
    }
}

QString OrderEntryState::offlineKitchenNotReachedMessage(std::int64_t items)
{
    return items == 1
               ? u"Offline: the kitchen display cannot be reached, so 1 item did not reach "
                 u"the kitchen. It is kept on this device; tell the kitchen."_s
               : u"Offline: the kitchen display cannot be reached, so %1 items did not "
                 u"reach the kitchen. They are kept on this device; tell the kitchen."_s.arg(items);
}

void OrderEntryState::dismissError()
{
    const std::optional<RestaurantOrderModel> current = order();
    orderNotifier()->clearError();
    if (!current)
        return;
    if (m_container.read(restaurantPreparationOrderErrorsProvider).contains(current->id()))
        m_container.notifier(restaurantPreparationOrderErrorsProvider)->resolve(current->id());
}

void OrderEntryState::setPendingGuests(std::int64_t count, QStringList names)
{
    m_pendingGuestCount = count;
    m_pendingGuestNames = std::move(names);
    notifyChanged();
    if (m_ui.showMessage)
        m_ui.showMessage(u"Party of "_s + QString::number(count) +
                             u" set \u2014 tap a menu item to start the order."_s,
                         std::chrono::seconds(4));
}

// ---- walk-in drafts ------------------------------------------------------------------------

void OrderEntryState::setDraftQuantity(const QString &lineId, std::int64_t quantity)
{
    if (quantity <= 0) {
        removeDraftLine(lineId);
        return;
    }
    for (RestaurantOrderItemModel &line : m_draftItems) {
        if (line.id() != lineId)
            continue;
        RestaurantOrderItemModel::Changes more;
        more.quantity = quantity;
        RestaurantOrderItemModel changed = line.copyWith(more);
        RestaurantOrderItemModel::Changes total;
        total.totalPriceCents = changed.calculatedTotalPriceCents();
        line = changed.copyWith(total);
        notifyChanged();
        return;
    }
}

void OrderEntryState::removeDraftLine(const QString &lineId)
{
    const qsizetype before = m_draftItems.size();
    m_draftItems.removeIf(
        [&lineId](const RestaurantOrderItemModel &line) { return line.id() == lineId; });
    if (m_draftItems.size() != before)
        notifyChanged();
}

void OrderEntryState::setDraftCustomer(std::optional<RestaurantCustomerRecord> customer)
{
    m_draftCustomer = std::move(customer);
    notifyChanged();
}

void OrderEntryState::setServiceDetails(std::optional<ServiceOrderDetails> details)
{
    m_serviceDetails = std::move(details);
    notifyChanged();
}

void OrderEntryState::setDraftItems(QList<RestaurantOrderItemModel> items)
{
    m_draftItems = std::move(items);
    notifyChanged();
}

void OrderEntryState::setSendingDraft(bool sending)
{
    m_sendingDraft = sending;
    notifyChanged();
}

// ---- leaving -------------------------------------------------------------------------------

OrderEntryState::BackAnswer OrderEntryState::backAnswer() const
{
    if (m_allowPop || (!m_sendingDraft && m_draftItems.isEmpty()))
        return BackAnswer::leave;
    if (m_sendingDraft)
        return BackAnswer::stay;
    return BackAnswer::ask;
}

void OrderEntryState::allowLeaving()
{
    m_allowPop = true;
}

} // namespace kelvra

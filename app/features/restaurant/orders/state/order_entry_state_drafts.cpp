// The walk-in draft's send and its details: the part of OrderEntryState that turns the lines
// held on the device into one order.

#include "features/restaurant/orders/state/order_entry_state.h"

#include "features/restaurant/common/state/restaurant_service_profile_provider.h"
#include "foundation/state/provider_container.h"
#include "session/session_context.h"

#include <exception>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

bool OrderEntryState::payAfterSend() const
{
    return m_container.read(restaurantServiceProfileProvider).serviceModel() ==
               RestaurantServiceModel::counter &&
           m_orderType != RestaurantOrderType::delivery;
}

bool OrderEntryState::showsServiceDraft() const
{
    return !usesTable() && !order() && !m_draftItems.isEmpty();
}

ServiceDraftFooter OrderEntryState::serviceDraftFooter() const
{
    ServiceDraftFooterInput input;
    input.lines = m_draftItems;
    input.currency = currency();
    input.delivery = m_orderType == RestaurantOrderType::delivery;
    input.hasDetails = m_serviceDetails.has_value();
    input.sending = m_sendingDraft;
    input.addingItem = m_isAddingItem;
    input.payAfterSend = payAfterSend();
    return kelvra::serviceDraftFooter(input);
}

QCoro::Task<> OrderEntryState::sendServiceDraft()
{
    if (m_sendingDraft || m_isAddingItem || m_draftItems.isEmpty() || order())
        co_return;
    const TaskScope::Token open = m_tasks.token();
    m_sendingDraft = true;
    notifyChanged();
    std::exception_ptr failure;
    try {
        auto sending = runServiceDraftSend();
        co_await std::move(sending);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return;
    if (open && m_sendingDraft) {
        m_sendingDraft = false;
        notifyChanged();
    }
    std::rethrow_exception(failure);
}

QCoro::Task<> OrderEntryState::runServiceDraftSend()
{
    const TaskScope::Token open = m_tasks.token();
    const auto stop = [this] {
        m_sendingDraft = false;
        notifyChanged();
    };
    if (m_orderType == RestaurantOrderType::delivery && !m_serviceDetails) {
        auto asking = editServiceOrderDetails(true);
        co_await std::move(asking);
        if (!open)
            co_return;
        if (!m_serviceDetails) {
            stop();
            co_return;
        }
    }

    const QList<RestaurantOrderItemModel> lines = m_draftItems;
    RestaurantNewOrder request =
        serviceDraftOrder(m_orderType, m_draftCustomer, m_serviceDetails, lines);
    auto creating = orderNotifier()->createOrder(std::move(request));
    const std::optional<RestaurantOrderModel> created = co_await std::move(creating);
    if (!open)
        co_return;
    if (!created) {
        const std::optional<QString> error = m_container.read(currentOrderProvider).error;
        if (m_ui.showError)
            m_ui.showError(error && !error->isEmpty() ? *error : serviceDraftCreateFailedMessage());
        stop();
        co_return;
    }
    if (created->items().isEmpty()) {
        auto completing = completeServiceDraftLines(lines);
        const bool complete = co_await std::move(completing);
        if (!open)
            co_return;
        if (!complete) {
            stop();
            co_return;
        }
    }

    m_draftItems.clear();
    m_draftCustomer.reset();
    notifyChanged();

    auto submitting = submitOrder();
    co_await std::move(submitting);
    if (!open)
        co_return;
    const CurrentOrderState after = m_container.read(currentOrderProvider);
    const bool payNow =
        payAfterSend() && (!after.error || after.error->isEmpty()) && after.order.has_value();
    stop();
    if (payNow && m_ui.openPaymentSheet)
        m_ui.openPaymentSheet();
}

QCoro::Task<bool> OrderEntryState::completeServiceDraftLines(QList<RestaurantOrderItemModel> lines)
{
    const TaskScope::Token open = m_tasks.token();
    const auto failed = [this] {
        const std::optional<QString> error = m_container.read(currentOrderProvider).error;
        if (!error || error->isEmpty())
            return false;
        if (m_ui.showError)
            m_ui.showError(*error);
        return true;
    };
    // The answer may only have left the lines out: the server's own copy says which are there.
    // When it cannot be read, nothing is added blind (a second copy would go to the kitchen).
    auto rereading = orderNotifier()->refreshCurrentOrder();
    const std::optional<RestaurantOrderModel> reread = co_await std::move(rereading);
    if (!open)
        co_return false;
    if (!reread) {
        if (!failed() && m_ui.showError)
            m_ui.showError(serviceDraftCreateFailedMessage());
        co_return false;
    }
    for (const RestaurantOrderItemModel &line : serviceDraftMissingLines(lines, reread->items())) {
        auto adding = orderNotifier()->addItem(serviceDraftNewLine(line));
        co_await std::move(adding);
        if (!open)
            co_return false;
        if (failed())
            co_return false;
    }
    co_return true;
}

QCoro::Task<> OrderEntryState::editServiceOrderDetails(bool forSend)
{
    if (!m_ui.serviceDetailsDialog)
        co_return;
    const TaskScope::Token open = m_tasks.token();
    Json defaults = Json::object();
    try {
        auto loading = awaitRestaurantDeliveryRegion(m_container);
        defaults = (co_await std::move(loading)).toJson();
    } catch (...) {
        const std::optional<QString> message =
            deliveryRegionFailureMessage(std::current_exception());
        if (!message)
            throw;
        if (open && m_ui.showError)
            m_ui.showError(*message);
    }
    if (!open)
        co_return;
    ServiceOrderDetailsArgs args = serviceDetailsArgs(forSend, std::move(defaults));
    auto asking = m_ui.serviceDetailsDialog(std::move(args));
    std::optional<ServiceOrderDetailsAnswer> answer = co_await std::move(asking);
    if (!open || !answer)
        co_return;
    applyServiceDetailsAnswer(std::move(*answer));
}

ServiceOrderDetailsArgs OrderEntryState::serviceDetailsArgs(bool forSend, Json regionDefaults) const
{
    ServiceOrderDetailsArgs args;
    args.orderType = m_orderType;
    const AuthState auth = m_container.read(sessionContextProvider);
    if (auth.selectedStore())
        args.countryCode = auth.selectedStore()->countryCode();
    args.regionDefaults = regionDefaults.is_object() ? std::move(regionDefaults) : Json::object();
    args.initialDetails = serviceDetailsInitial(m_serviceDetails, m_draftCustomer);
    args.customer = m_draftCustomer;
    args.confirmLabel = forSend ? u"Confirm & send"_s : u"Save details"_s;
    return args;
}

void OrderEntryState::applyServiceDetailsAnswer(ServiceOrderDetailsAnswer answer)
{
    m_draftCustomer = std::move(answer.customer);
    m_serviceDetails = std::move(answer.details);
    notifyChanged();
}

} // namespace kelvra

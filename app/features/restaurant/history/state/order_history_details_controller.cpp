#include "features/restaurant/history/state/order_history_details_controller.h"

#include "data/api/restaurant/restaurant_order_api_provider.h"
#include "data/repositories/restaurant/restaurant_history_repository.h"
#include "data/repositories/restaurant/restaurant_order_state_error.h"
#include "features/restaurant/common/state/restaurant_order_failure.h"
#include "features/restaurant/common/state/restaurant_print_services_provider.h"
#include "features/restaurant/history/state/order_history_controller.h"
#include "foundation/state/provider_container.h"
#include "services/printing/restaurant/restaurant_document_service.h"
#include "session/session_context.h"

#include <QtCore/QLoggingCategory>

#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

Q_LOGGING_CATEGORY(lcOrderHistoryDetails, "kelvra.restaurant.order_history_details")

std::optional<QString> orderHistoryDetailsStoreId(ProviderContainer &container)
{
    const AuthState auth = container.read(sessionContextProvider);
    if (!auth.selectedStore())
        return std::nullopt;
    return auth.selectedStore()->id();
}

bool orderHistoryDetailsNonZero(const std::optional<std::int64_t> &cents)
{
    return cents && *cents != 0;
}

} // namespace

OrderHistoryDetailsController::OrderHistoryDetailsController(ProviderContainer &container,
                                                             QString orderId, QString orderNumber,
                                                             Ui ui)
    : m_container(container)
    , m_orderId(std::move(orderId))
    , m_orderNumber(std::move(orderNumber))
    , m_ui(std::move(ui))
    , m_restaurantId(orderHistoryDetailsStoreId(container))
{}

OrderHistoryDetailsController::~OrderHistoryDetailsController()
{
    m_scope.end();
}

void OrderHistoryDetailsController::notify()
{
    if (m_ui.changed)
        m_ui.changed();
}

QString OrderHistoryDetailsController::title() const
{
    return u"Order #"_s + m_orderNumber;
}

bool OrderHistoryDetailsController::restaurantUnchanged() const
{
    return orderHistoryDetailsStoreId(m_container) == m_restaurantId;
}

void OrderHistoryDetailsController::reload()
{
    m_scope.start(runLoad(m_loads.begin()), u"[Restaurant] history order details"_s);
}

QCoro::Task<> OrderHistoryDetailsController::runLoad(LatestLoad::Ticket ticket)
{
    const TaskScope::Token alive = m_scope.token();
    const std::shared_ptr<RestaurantHistoryRepository> history =
        m_container.read(restaurantHistoryRepositoryProvider);
    std::exception_ptr failure;
    std::optional<RestaurantHistoryOrder> order;
    try {
        auto loading = history->orderDetails(m_orderId);
        order = co_await std::move(loading);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive || !m_loads.isLatest(ticket))
        co_return;
    if (failure) {
        qCWarning(lcOrderHistoryDetails).noquote()
            << u"History order details failed: "_s + orderHistoryFailureLogText(failure);
        const bool contract = orderHistoryBrokeContract(failure);
        m_order.reset();
        m_error = contract ? OrderHistoryContractException::sentence() : loadFailedMessage();
    } else {
        m_error.reset();
        m_order = std::move(order);
    }
    notify();
}

QCoro::Task<bool> OrderHistoryDetailsController::printReceipt()
{
    if (!restaurantUnchanged())
        throw RestaurantOrderStateError(printRestaurantChangedMessage());
    const std::shared_ptr<RestaurantDocumentService> documents =
        m_container.read(restaurantDocumentServiceProvider);
    auto printing = documents->print(RestaurantDocument::receipt, m_orderId, m_orderNumber,
                                     std::nullopt, true, false);
    co_return co_await std::move(printing);
}

QCoro::Task<QByteArray> OrderHistoryDetailsController::loadReceiptPdf()
{
    if (!restaurantUnchanged())
        throw RestaurantOrderStateError(shareRestaurantChangedMessage());
    // Kept apart from the page: the checks after the download must not touch a gone page.
    ProviderContainer &container = m_container;
    const std::optional<QString> restaurantId = m_restaurantId;
    const std::shared_ptr<RestaurantDocumentService> documents =
        container.read(restaurantDocumentServiceProvider);
    auto loading = documents->loadPdf(RestaurantDocument::receipt, m_orderId, std::nullopt,
                                      std::nullopt, true);
    QByteArray pdf = co_await std::move(loading);
    // A switch during the download shows nothing of the other restaurant's order.
    if (orderHistoryDetailsStoreId(container) != restaurantId)
        throw RestaurantOrderStateError(shareRestaurantChangedMessage());
    co_return pdf;
}

QCoro::Task<> emailHistoryReceipt(ProviderContainer &container, std::optional<QString> restaurantId,
                                  QString orderId, QString address)
{
    if (orderHistoryDetailsStoreId(container) != restaurantId)
        throw RestaurantOrderStateError(
            OrderHistoryDetailsController::shareRestaurantChangedMessage());
    const std::shared_ptr<RestaurantOrderApi> orders = container.read(restaurantOrderApiProvider);
    auto sending = orders->emailReceipt(std::move(orderId), std::move(address));
    co_await std::move(sending);
}

// ---- the sections ----

QString OrderHistoryDetailsController::failureSentence(std::exception_ptr failure)
{
    return restaurantOrderError(std::move(failure));
}

QString OrderHistoryDetailsController::currency(const RestaurantHistoryOrder &order) const
{
    return orderHistoryCurrency(order.currency, m_container);
}

QString OrderHistoryDetailsController::typeText(const RestaurantHistoryOrder &order)
{
    return orderHistoryLabel(order.type);
}

OrderHistorySummary OrderHistoryDetailsController::summary(const RestaurantHistoryOrder &order,
                                                           const QString &currency)
{
    OrderHistorySummary out;
    const auto money = [&](const std::optional<std::int64_t> &cents) {
        return orderHistoryMoney(cents, currency);
    };
    out.charges.append({u"Subtotal"_s, money(order.subtotalCents)});
    QString taxLabel = order.taxLabel.value_or(u"Tax"_s);
    if (order.taxInclusive)
        taxLabel += u" (item tax included)"_s;
    out.charges.append({taxLabel, money(order.taxCents)});
    const std::pair<const std::optional<std::int64_t> &, QString> optional[] = {
        {order.discountCents, u"Discount"_s},          {order.tipCents, u"Tip"_s},
        {order.autoGratuityCents, u"Auto gratuity"_s}, {order.serviceFeeCents, u"Service charge"_s},
        {order.deliveryFeeCents, u"Delivery fee"_s},
    };
    for (const auto &[cents, label] : optional)
        if (orderHistoryDetailsNonZero(cents))
            out.charges.append({label, money(cents)});
    out.totals.append({u"Total"_s, money(order.totalCents), true});
    out.totals.append({u"Paid"_s, money(order.amountPaidCents), false});
    out.totals.append({u"Balance due"_s, money(order.amountDueCents), true});
    return out;
}

QList<OrderHistoryItemLine>
OrderHistoryDetailsController::items(const RestaurantHistoryOrder &order, const QString &currency)
{
    QList<OrderHistoryItemLine> out;
    for (const RestaurantHistoryOrderLine &item : order.lines) {
        OrderHistoryItemLine line;
        line.title = item.quantity + u" \u00d7 "_s + item.name;
        line.amount = orderHistoryMoney(item.totalPriceCents, currency);
        QStringList parts = item.modifierNames;
        if (item.specialInstructions)
            parts << *item.specialInstructions;
        if (item.voidReason)
            parts << u"Void: "_s + *item.voidReason;
        if (item.compReason)
            parts << u"Comp: "_s + *item.compReason;
        parts << orderHistoryLabel(item.status);
        line.detail = parts.join(u" \u00b7 "_s);
        out.append(std::move(line));
    }
    return out;
}

QList<OrderHistoryField>
OrderHistoryDetailsController::information(const RestaurantHistoryOrder &order)
{
    QList<OrderHistoryField> out;
    if (const std::optional<RestaurantHistoryCustomer> &customer = order.customer) {
        QStringList parts;
        for (const std::optional<QString> &part :
             {customer->name, customer->phone, customer->email})
            if (part)
                parts << *part;
        out.append({u"Linked customer"_s, parts.join(u" \u00b7 "_s)});
    }
    const std::pair<const std::optional<QString> &, QString> texts[] = {
        {order.guestName, u"Recipient"_s},
        {order.guestPhone, u"Contact phone"_s},
        {order.guestEmail, u"Contact email"_s},
        {order.deliveryInstructions, u"Delivery instructions"_s},
        {order.notes, u"Notes"_s},
        {order.cancelReason, u"Cancellation reason"_s},
    };
    for (const auto &[text, label] : texts)
        if (text)
            out.append({label, *text});
    if (order.tableName)
        out.append({u"Table"_s, *order.tableName});
    if (order.serverName)
        out.append({u"Server"_s, *order.serverName});
    if (order.deliveryAddress)
        out.append({u"Delivery address"_s, order.deliveryAddress->join(u", "_s)});
    if (order.scheduledAt)
        out.append({u"Scheduled for"_s, orderHistoryTimestamp(order.scheduledAt)});
    return out;
}

std::optional<QList<OrderHistoryPaymentLine>>
OrderHistoryDetailsController::payments(const RestaurantHistoryOrder &order,
                                        const QString &currency)
{
    if (!order.payments)
        return std::nullopt;
    QList<OrderHistoryPaymentLine> out;
    for (const RestaurantHistoryOrderPayment &payment : *order.payments)
        out.append({orderHistoryLabel(payment.method),
                    orderHistoryMoney(payment.amountCents, currency),
                    orderHistoryLabel(payment.status) + u" \u00b7 "_s +
                        orderHistoryTimestamp(payment.createdAt)});
    return out;
}

QList<OrderHistoryField>
OrderHistoryDetailsController::timeline(const RestaurantHistoryOrder &order)
{
    QList<OrderHistoryField> out;
    for (const RestaurantHistoryMoment &moment : order.timeline)
        out.append({orderHistoryLabel(moment.step), orderHistoryTimestamp(moment.at)});
    return out;
}

std::optional<QString>
OrderHistoryDetailsController::proposedEmail(const RestaurantHistoryOrder &order)
{
    if (order.customer)
        return order.customer->email;
    return order.guestEmail;
}

} // namespace kelvra

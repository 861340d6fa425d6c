#include "features/restaurant/history/state/order_history_details_controller.h"

#include "data/api/restaurant/restaurant_order_api_provider.h"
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

// A key that is there with a text that is not empty.
std::optional<QString> orderHistoryDetailsText(const Json &object, std::string_view key)
{
    const Json &value = json::member(object, key);
    if (value.is_null())
        return std::nullopt;
    const QString text = OrderHistoryDetailsController::valueText(value);
    if (text.isEmpty())
        return std::nullopt;
    return text;
}

bool orderHistoryDetailsNonZero(const Json &value)
{
    const std::optional<double> amount = orderHistoryAmount(value);
    return amount && *amount != 0;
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
    m_scope.start(runLoad(++m_loads), u"[Restaurant] history order details"_s);
}

QCoro::Task<> OrderHistoryDetailsController::runLoad(std::uint64_t serial)
{
    const TaskScope::Token alive = m_scope.token();
    const std::shared_ptr<RestaurantOrderApi> orders = m_container.read(restaurantOrderApiProvider);
    std::exception_ptr failure;
    Json order;
    try {
        auto loading = orders->getHistoryOrderDetails(m_orderId);
        order = co_await std::move(loading);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive || serial != m_loads)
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

QString OrderHistoryDetailsController::valueText(const Json &value)
{
    if (value.is_null())
        return {};
    if (value.is_string())
        return json::toQString(value);
    return QString::fromStdString(value.dump());
}

QString OrderHistoryDetailsController::failureSentence(std::exception_ptr failure)
{
    return restaurantOrderError(std::move(failure));
}

QString OrderHistoryDetailsController::currency(const Json &order) const
{
    const std::optional<QString> own = orderHistoryDetailsText(order, "currency");
    return orderHistoryCurrency(own, m_container);
}

QString OrderHistoryDetailsController::statusText(const Json &order)
{
    return valueText(json::member(order, "status"));
}

QString OrderHistoryDetailsController::typeText(const Json &order)
{
    const Json &type = json::member(order, "type");
    return orderHistoryLabel(valueText(type.is_null() ? json::member(order, "order_type") : type));
}

OrderHistorySummary OrderHistoryDetailsController::summary(const Json &order,
                                                           const QString &currency)
{
    OrderHistorySummary out;
    const auto money = [&](const char *key) {
        return orderHistoryMoney(json::member(order, key), currency);
    };
    out.charges.append({u"Subtotal"_s, money("subtotal")});
    QString taxLabel = orderHistoryDetailsText(order, "tax_label").value_or(u"Tax"_s);
    if (json::member(order, "tax_inclusive") == Json(true))
        taxLabel += u" (item tax included)"_s;
    out.charges.append({taxLabel, money("tax_amount")});
    const std::pair<const char *, QString> optional[] = {
        {"discount_amount", u"Discount"_s},           {"tip_amount", u"Tip"_s},
        {"auto_gratuity_amount", u"Auto gratuity"_s}, {"service_fee", u"Service charge"_s},
        {"delivery_fee", u"Delivery fee"_s},
    };
    for (const auto &[key, label] : optional)
        if (orderHistoryDetailsNonZero(json::member(order, key)))
            out.charges.append({label, money(key)});
    out.totals.append({u"Total"_s, money("total"), true});
    out.totals.append({u"Paid"_s, money("amount_paid"), false});
    out.totals.append({u"Balance due"_s, money("amount_due"), true});
    return out;
}

QList<OrderHistoryItemLine> OrderHistoryDetailsController::items(const Json &order,
                                                                 const QString &currency)
{
    QList<OrderHistoryItemLine> out;
    const Json &items = json::member(order, "items");
    if (!items.is_array())
        return out;
    for (const Json &item : items) {
        if (!item.is_object())
            continue;
        OrderHistoryItemLine line;
        // The menu's name of the line when the backend left its own "name" out.
        const Json &name = json::member(item, "name");
        line.title = valueText(json::member(item, "quantity")) + u" \u00d7 "_s +
                     valueText(name.is_null() ? json::member(item, "menu_item_name") : name);
        line.amount = orderHistoryMoney(json::member(item, "total_price"), currency);
        QStringList parts;
        const Json &modifiers = json::member(item, "modifiers");
        if (modifiers.is_array())
            for (const Json &modifier : modifiers)
                if (modifier.is_object())
                    parts << valueText(json::member(modifier, "name"));
        if (const auto text = orderHistoryDetailsText(item, "special_instructions"))
            parts << *text;
        if (const auto text = orderHistoryDetailsText(item, "void_reason"))
            parts << u"Void: "_s + *text;
        if (const auto text = orderHistoryDetailsText(item, "comp_reason"))
            parts << u"Comp: "_s + *text;
        parts << orderHistoryLabel(valueText(json::member(item, "status")));
        line.detail = parts.join(u" \u00b7 "_s);
        out.append(std::move(line));
    }
    return out;
}

QList<OrderHistoryField> OrderHistoryDetailsController::information(const Json &order)
{
    QList<OrderHistoryField> out;
    const Json &customer = json::member(order, "customer");
    if (customer.is_object()) {
        QStringList parts;
        std::optional<QString> name = orderHistoryDetailsText(customer, "full_name");
        if (!name)
            name = orderHistoryDetailsText(customer, "name");
        for (const std::optional<QString> &part : {name, orderHistoryDetailsText(customer, "phone"),
                                                   orderHistoryDetailsText(customer, "email")})
            if (part)
                parts << *part;
        out.append({u"Linked customer"_s, parts.join(u" \u00b7 "_s)});
    }
    const std::pair<const char *, QString> texts[] = {
        {"guest_name", u"Recipient"_s},
        {"guest_phone", u"Contact phone"_s},
        {"guest_email", u"Contact email"_s},
        {"delivery_instructions", u"Delivery instructions"_s},
        {"notes", u"Notes"_s},
        {"cancel_reason", u"Cancellation reason"_s},
    };
    for (const auto &[key, label] : texts)
        if (const auto text = orderHistoryDetailsText(order, key))
            out.append({label, *text});
    const Json &table = json::member(order, "table");
    if (table.is_object())
        out.append({u"Table"_s, valueText(json::member(table, "name"))});
    const Json &server = json::member(order, "server");
    if (server.is_object()) {
        const Json &display = json::member(server, "display_name");
        out.append({u"Server"_s,
                    valueText(display.is_null() ? json::member(server, "full_name") : display)});
    }
    const Json &address = json::member(order, "delivery_address");
    if (address.is_object()) {
        QStringList parts;
        for (const char *key : {"street", "apartment", "city", "state", "zip", "country"})
            if (const auto text = orderHistoryDetailsText(address, key))
                parts << *text;
        out.append({u"Delivery address"_s, parts.join(u", "_s)});
    }
    const Json &scheduled = json::member(order, "scheduled_at");
    if (!scheduled.is_null())
        out.append({u"Scheduled for"_s, orderHistoryTimestamp(scheduled)});
    return out;
}

std::optional<QList<OrderHistoryPaymentLine>>
OrderHistoryDetailsController::payments(const Json &order, const QString &currency)
{
    const Json &payments = json::member(order, "payments");
    if (!payments.is_array())
        return std::nullopt;
    QList<OrderHistoryPaymentLine> out;
    for (const Json &payment : payments) {
        if (!payment.is_object())
            continue;
        out.append({orderHistoryLabel(valueText(json::member(payment, "method"))),
                    orderHistoryMoney(json::member(payment, "amount"), currency),
                    orderHistoryLabel(valueText(json::member(payment, "status"))) + u" \u00b7 "_s +
                        orderHistoryTimestamp(json::member(payment, "created_at"))});
    }
    return out;
}

QList<OrderHistoryField> OrderHistoryDetailsController::timeline(const Json &order)
{
    QList<OrderHistoryField> out;
    for (const char *key : {"created_at", "submitted_at", "confirmed_at", "ready_at", "served_at",
                            "completed_at", "cancelled_at"}) {
        const Json &value = json::member(order, key);
        if (value.is_null())
            continue;
        const QString name = QString::fromLatin1(key);
        out.append({orderHistoryLabel(name.left(name.size() - 3)), orderHistoryTimestamp(value)});
    }
    return out;
}

std::optional<QString> OrderHistoryDetailsController::proposedEmail(const Json &order)
{
    const Json &customer = json::member(order, "customer");
    if (customer.is_object())
        return orderHistoryDetailsText(customer, "email");
    return orderHistoryDetailsText(order, "guest_email");
}

} // namespace kelvra

#include "services/multi_window/restaurant_customer_display_service.h"

#include "foundation/errors/exceptions.h"
#include "services/multi_window/multi_window_facility.h"

namespace kelvra {
namespace {

bool isKnownRestaurant(const std::optional<QString> &id)
{
    return id && !id->isEmpty();
}

// The order's own restaurant; none when the record does not name one.
std::optional<QString> restaurantOfDisplayedOrder(const RestaurantOrderModel &order)
{
    if (order.storeId().isEmpty())
        return std::nullopt;
    return order.storeId();
}

// A voided or cancelled line is not on the check the customer pays.
bool isLineOnDisplayedCheck(const RestaurantOrderItemModel &line)
{
    return line.status() != OrderItemStatus::voided && line.status() != OrderItemStatus::cancelled;
}

} // namespace

RestaurantCustomerDisplayService::RestaurantCustomerDisplayService(
    std::shared_ptr<MultiWindowService> multiWindow, ReportError reportError, IsEnabled isEnabled)
    : m_multiWindow(std::move(multiWindow))
    , m_reportError(std::move(reportError))
    , m_isEnabled(std::move(isEnabled))
{}

RestaurantCustomerDisplayService::~RestaurantCustomerDisplayService()
{
    *m_alive = false;
}

Json RestaurantCustomerDisplayService::serializeOrder(
    const std::optional<RestaurantOrderModel> &order,
    const std::optional<QString> &fallbackCurrency)
{
    Json cart = Json::object();
    if (!order) {
        cart["items"] = Json::array();
        cart["subtotal"] = 0.0;
        cart["taxAmount"] = 0.0;
        cart["totalDiscount"] = 0.0;
        cart["total"] = 0.0;
        cart["totalItems"] = 0;
        cart["tipAmount"] = 0.0;
        cart["amountDue"] = 0.0;
        cart["currency"] = "MVR";
        return cart;
    }
    Json items = Json::array();
    std::int64_t totalItems = 0;
    for (const RestaurantOrderItemModel &item : order->items()) {
        if (!isLineOnDisplayedCheck(item))
            continue;
        Json line = Json::object();
        line["displayTitle"] = json::fromQString(item.menuItemName());
        line["price"] = centsToDouble(item.unitPriceCents());
        line["quantity"] = item.quantity();
        line["total"] = centsToDouble(item.totalPriceCents());
        items.push_back(std::move(line));
        totalItems = addCents(totalItems, item.quantity());
    }
    cart["items"] = std::move(items);
    cart["subtotal"] = order->subtotal().toReal();
    cart["taxAmount"] = order->tax().toReal();
    cart["totalDiscount"] = order->discountAmount().toReal();
    cart["total"] = order->total().toReal();
    cart["totalItems"] = totalItems;
    cart["tipAmount"] = order->tipAmount().toReal();
    cart["totalIncludesTip"] = true;
    cart["serviceCharge"] = order->serviceFee().toReal();
    cart["amountDue"] = order->amountDue().toReal();
    const std::optional<QString> own = order->currency();
    const QString currency = own && !own->isEmpty() ? *own
                             : fallbackCurrency && !fallbackCurrency->isEmpty()
                                 ? *fallbackCurrency
                                 : QStringLiteral("MVR");
    cart["currency"] = json::fromQString(currency);
    return cart;
}

bool RestaurantCustomerDisplayService::readyToSend()
{
    if (m_multiWindow->isCustomerDisplayOpen())
        return true;
    if (m_isEnabled && m_isEnabled()) {
        if (m_reportError)
            m_reportError(QStringLiteral("Customer display is disconnected. Open it in customer "
                                         "display settings. Payment can continue."));
    }
    return false;
}

QCoro::Task<bool> RestaurantCustomerDisplayService::send(QString label, QCoro::Task<> action)
{
    const std::weak_ptr<bool> alive = m_alive;
    std::exception_ptr failure;
    try {
        co_await std::move(action);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure)
        co_return true;
    if (!alive.expired() && m_reportError) {
        m_reportError(QStringLiteral("Customer display failed to ") + label + QStringLiteral(": ") +
                      windowCallFailureText(failure) + QStringLiteral(". Payment can continue."));
    }
    co_return false;
}

void RestaurantCustomerDisplayService::clearNotice()
{
    if (m_reportError)
        m_reportError(std::nullopt);
}

QCoro::Task<bool>
RestaurantCustomerDisplayService::publishOrder(std::optional<RestaurantOrderModel> order,
                                               std::optional<QString> fallbackCurrency,
                                               std::optional<QString> restaurantId)
{
    const std::weak_ptr<bool> alive = m_alive;
    const std::shared_ptr<MultiWindowService> display = m_multiWindow;
    const std::optional<QString> restaurant =
        order ? restaurantOfDisplayedOrder(*order) : std::move(restaurantId);
    if (isKnownRestaurant(restaurant) && isKnownRestaurant(m_lastRestaurantId) &&
        *restaurant != *m_lastRestaurantId) {
        if (!co_await send(QStringLiteral("clear previous restaurant display"),
                           display->setCustomerDisplayMode(QStringLiteral("idle"))))
            co_return false;
        if (alive.expired())
            co_return false;
        if (!co_await send(
                QStringLiteral("clear previous restaurant order"),
                display->updateCustomerDisplayCart(serializeOrder(std::nullopt, std::nullopt))))
            co_return false;
        if (alive.expired())
            co_return false;
    }
    if (!readyToSend())
        co_return false;
    if (!co_await send(QStringLiteral("update restaurant order"),
                       display->updateCustomerDisplayCart(serializeOrder(order, fallbackCurrency))))
        co_return false;
    if (alive.expired())
        co_return false;
    if (isKnownRestaurant(restaurant))
        m_lastRestaurantId = restaurant;
    if (!co_await send(QStringLiteral("update restaurant display mode"),
                       display->setCustomerDisplayMode(order ? QStringLiteral("cart")
                                                             : QStringLiteral("idle"))))
        co_return false;
    if (alive.expired())
        co_return false;
    clearNotice();
    co_return true;
}

QCoro::Task<bool> RestaurantCustomerDisplayService::showPayment(RestaurantOrderModel order,
                                                                QString currency, double amountDue)
{
    const std::weak_ptr<bool> alive = m_alive;
    const std::shared_ptr<MultiWindowService> display = m_multiWindow;
    if (!readyToSend())
        co_return false;
    if (!co_await send(QStringLiteral("update restaurant order"),
                       display->updateCustomerDisplayCart(serializeOrder(order, currency))))
        co_return false;
    if (alive.expired())
        co_return false;
    CustomerDisplayPayment payment;
    payment.amountDue = amountDue;
    payment.tipAmount = order.tipAmount().toReal();
    if (!co_await send(QStringLiteral("update restaurant payment"),
                       display->updateCustomerDisplayPayment(payment)))
        co_return false;
    if (alive.expired())
        co_return false;
    if (!co_await send(QStringLiteral("show restaurant payment"),
                       display->setCustomerDisplayMode(QStringLiteral("payment"))))
        co_return false;
    if (alive.expired())
        co_return false;
    clearNotice();
    co_return true;
}

QCoro::Task<bool> RestaurantCustomerDisplayService::showPaymentSuccess(RestaurantOrderModel order,
                                                                       QString currency,
                                                                       QString paymentMethod,
                                                                       double amountTendered,
                                                                       double change)
{
    const std::weak_ptr<bool> alive = m_alive;
    const std::shared_ptr<MultiWindowService> display = m_multiWindow;
    if (!readyToSend())
        co_return false;
    if (!co_await send(QStringLiteral("update restaurant order"),
                       display->updateCustomerDisplayCart(serializeOrder(order, currency))))
        co_return false;
    if (alive.expired())
        co_return false;
    CustomerDisplayPayment payment;
    payment.paymentMethod = paymentMethod;
    payment.amountDue = order.amountDue().toReal();
    payment.amountTendered = amountTendered;
    payment.changeAmount = change;
    payment.tipAmount = order.tipAmount().toReal();
    if (!co_await send(QStringLiteral("update restaurant payment"),
                       display->updateCustomerDisplayPayment(payment)))
        co_return false;
    if (alive.expired())
        co_return false;
    // Money still due sends the customer back to the order, not to the thank-you screen.
    const QString mode =
        order.amountDueCents() > 0 ? QStringLiteral("cart") : QStringLiteral("success");
    if (!co_await send(QStringLiteral("show restaurant payment result"),
                       display->setCustomerDisplayMode(mode)))
        co_return false;
    if (alive.expired())
        co_return false;
    clearNotice();
    co_return true;
}

} // namespace kelvra

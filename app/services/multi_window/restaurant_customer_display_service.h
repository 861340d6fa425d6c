#pragma once
// The restaurant order being paid, on the customer display. The display is a courtesy: no
// step here stops a payment. Each failure gives false and a notice naming the step.

#include "services/multi_window/multi_window_service.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

// The order fields the display shows, as the restaurant ordering records hold them.
struct RestaurantDisplayOrderItem {
    QString menuItemName;
    double unitPrice = 0;
    std::int64_t quantity = 0;
    double totalPrice = 0;
};

struct RestaurantDisplayOrder {
    std::optional<QString> storeId; // the restaurant
    QList<RestaurantDisplayOrderItem> items;
    double subtotal = 0;
    double tax = 0;
    double discountAmount = 0;
    double total = 0;
    double tipAmount = 0;
    double serviceFee = 0;
    double amountDue = 0;
    std::optional<QString> currency;
};

class RestaurantCustomerDisplayService {
public:
    // Stores the notice (none clears it).
    using ReportError = std::function<void(std::optional<QString>)>;
    // Whether the display is enabled in this device's settings.
    using IsEnabled = std::function<bool()>;

    RestaurantCustomerDisplayService(std::shared_ptr<MultiWindowService> multiWindow,
                                     ReportError reportError, IsEnabled isEnabled);
    ~RestaurantCustomerDisplayService();

    bool isDisplayOpen() const { return m_multiWindow->isCustomerDisplayOpen(); }
    const std::optional<QString> &lastRestaurantId() const { return m_lastRestaurantId; }

    // True when the display shows the order (or the idle screen without one).
    QCoro::Task<bool> publishOrder(std::optional<RestaurantDisplayOrder> order,
                                   std::optional<QString> fallbackCurrency = std::nullopt,
                                   std::optional<QString> restaurantId = std::nullopt);
    QCoro::Task<bool> showPayment(RestaurantDisplayOrder order, QString currency, double amountDue);
    QCoro::Task<bool> showPaymentSuccess(RestaurantDisplayOrder order, QString currency,
                                         QString paymentMethod, double amountTendered,
                                         double change);

    // The display's cart object for the order; a fixed empty cart without one.
    static Json serializeOrder(const std::optional<RestaurantDisplayOrder> &order,
                               const std::optional<QString> &fallbackCurrency);

private:
    bool readyToSend();
    QCoro::Task<bool> send(QString label, QCoro::Task<> action);
    void clearNotice();

    std::shared_ptr<MultiWindowService> m_multiWindow;
    ReportError m_reportError;
    IsEnabled m_isEnabled;
    std::optional<QString> m_lastRestaurantId;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

} // namespace kelvra

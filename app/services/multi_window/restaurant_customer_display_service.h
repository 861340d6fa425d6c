#pragma once
// The restaurant order being paid, on the customer display. The display is a courtesy: no
// step here stops a payment. Each failure gives false and a notice naming the step.

#include "data/models/restaurant/restaurant_order_model.h"
#include "services/multi_window/multi_window_service.h"

#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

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

    // True when the display shows the order (or the idle screen without one). The restaurant is
    // the order's, else `restaurantId`; a change of restaurant clears the display first.
    QCoro::Task<bool> publishOrder(std::optional<RestaurantOrderModel> order,
                                   std::optional<QString> fallbackCurrency = std::nullopt,
                                   std::optional<QString> restaurantId = std::nullopt);
    // The payment screen for the order, `currency` as the fallback of an order without one.
    QCoro::Task<bool> showPayment(RestaurantOrderModel order, QString currency, double amountDue);
    // The outcome of a recorded payment of the updated order: the thank-you screen once nothing
    // is due, else the order again.
    QCoro::Task<bool> showPaymentSuccess(RestaurantOrderModel order, QString currency,
                                         QString paymentMethod, double amountTendered,
                                         double change);

    // The display's cart object for the order, with the lines that count (not voided or
    // cancelled); a fixed empty cart without one.
    static Json serializeOrder(const std::optional<RestaurantOrderModel> &order,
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

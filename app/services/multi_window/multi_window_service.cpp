#include "services/multi_window/multi_window_service.h"

#include "foundation/state/ref.h"
#include "foundation/utils/clock_provider.h"
#include "services/multi_window/customer_display_window_service.h"
#include "services/multi_window/multi_window_facility.h"

namespace kelvra {

Json CustomerDisplayPayment::toJson() const
{
    Json j = Json::object();
    j["amountDue"] = amountDue;
    j["paymentMethod"] = json::fromOptionalQString(paymentMethod);
    j["amountTendered"] = amountTendered;
    j["changeAmount"] = changeAmount;
    j["tipAmount"] = tipAmount;
    j["giftCardAmount"] = giftCardAmount;
    j["giftCardCode"] = json::fromOptionalQString(giftCardCode);
    return j;
}

QCoro::Task<bool> MultiWindowService::openCustomerDisplay(int, bool)
{
    co_return false;
}

QCoro::Task<> MultiWindowService::closeCustomerDisplay()
{
    co_return;
}

QCoro::Task<> MultiWindowService::sendToCustomerDisplay(QString, Json)
{
    co_return;
}

QCoro::Task<> MultiWindowService::updateCustomerDisplayPayment(CustomerDisplayPayment payment)
{
    co_await sendToCustomerDisplay(QStringLiteral("updatePayment"),
                                   QString::fromUtf8(json::dump(payment.toJson())).toStdString());
}

QCoro::Task<> MultiWindowService::setCustomerDisplayMode(QString mode)
{
    co_await sendToCustomerDisplay(QStringLiteral("setDisplayMode"), mode.toStdString());
}

QCoro::Task<> MultiWindowService::setCustomerDisplayMessages(QString welcome, QString thankYou)
{
    const Json messages{{"welcome", welcome.toStdString()}, {"thankYou", thankYou.toStdString()}};
    co_await sendToCustomerDisplay(QStringLiteral("setMessages"),
                                   QString::fromUtf8(json::dump(messages)).toStdString());
}

const Provider<std::shared_ptr<MultiWindowService>> multiWindowServiceProvider(
    [](Ref &ref) -> std::shared_ptr<MultiWindowService> {
        return std::make_shared<CustomerDisplayWindowService>(ref.read(multiWindowFacilityProvider),
                                                              *ref.read(clockProvider));
    },
    ProviderOptions{QStringLiteral("multiWindowServiceProvider")});

} // namespace kelvra

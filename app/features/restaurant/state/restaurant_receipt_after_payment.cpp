#include "features/restaurant/state/restaurant_receipt_after_payment.h"

#include "data/api/failure_sentence.h"
#include "data/repositories/restaurant/restaurant_order_state_error.h"
#include "features/restaurant/state/restaurant_drawer_service.h"
#include "features/restaurant/state/restaurant_print_services_provider.h"
#include "features/settings/state/thermal_printer_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/async/first_within.h"
#include "foundation/utils/clock_provider.h"
#include "services/printing/restaurant/restaurant_document_service.h"

#include <QtCore/QLoggingCategory>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcReceiptAfterPayment, "kelvra.restaurant.receipt_after_payment")

namespace kelvra {
namespace {

QString receiptAfterPaymentFailureText(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const RestaurantOrderStateError &refusal) {
        return refusal.message();
    } catch (...) {
        return failureSentence(failure);
    }
}

QCoro::Task<bool> receiptAfterPaymentRun(ProviderContainer &container, QString orderId,
                                         QString orderNumber)
{
    ThermalReceiptPrinterPort port(container);
    auto loading = port.ensureSettingsLoaded();
    co_await std::move(loading);
    if (!container.read(thermalPrinterProvider).config)
        co_return false;
    const std::shared_ptr<RestaurantDocumentService> documents =
        container.read(restaurantDocumentServiceProvider);
    auto reading = documents->profile();
    const Json profile = co_await std::move(reading);
    if (json::member(profile, "destination") != Json("thermal"))
        co_return false;
    auto printing = documents->print(RestaurantDocument::receipt, std::move(orderId),
                                     std::move(orderNumber), std::nullopt, false, false);
    co_return co_await std::move(printing);
}

} // namespace

QCoro::Task<bool> printReceiptAfterPayment(ProviderContainer &container, QString orderId,
                                           QString orderNumber)
{
    // The container outlives every holder and screen, so the run may go on past the limit.
    Clock &clock = *container.read(clockProvider);
    QString problem;
    try {
        auto limited = firstWithin(clock, kReceiptAfterPaymentLimit,
                                   receiptAfterPaymentRun(container, orderId, orderNumber),
                                   u"[Restaurant] receipt after payment"_s);
        const std::optional<bool> printed = co_await std::move(limited);
        if (printed)
            co_return *printed;
        problem = u"The receipt did not print within %1 seconds. Check the receipt printer "
                  u"before printing it again."_s.arg(kReceiptAfterPaymentLimit.count() / 1000);
    } catch (...) {
        problem = receiptAfterPaymentFailureText(std::current_exception());
    }
    qCWarning(lcReceiptAfterPayment).noquote() << u"Receipt after payment: "_s + problem;
    container.notifier(restaurantHardwareNoticeProvider)
        ->show(u"Payment is recorded. Receipt needs attention: "_s + problem);
    co_return false;
}

} // namespace kelvra

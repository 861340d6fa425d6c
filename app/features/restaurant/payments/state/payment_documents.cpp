#include "features/restaurant/payments/state/payment_documents.h"

#include "data/api/restaurant/restaurant_order_api.h"
#include "data/api/restaurant/restaurant_order_api_provider.h"
#include "features/restaurant/common/state/restaurant_print_services_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/file_save.h"
#include "services/printing/restaurant/restaurant_document_service.h"
#include "session/auth_state.h"
#include "session/session_context.h"

#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

std::optional<QString> paymentSelectedStoreId(ProviderContainer &container)
{
    const AuthState auth = container.read(sessionContextProvider);
    if (!auth.selectedStore())
        return std::nullopt;
    return auth.selectedStore()->id();
}

namespace {

// The id kept to ASCII letters, digits, "_" and "-" (at most 64 of them), others as "_".
QString paymentFileNameId(const QString &id)
{
    QString kept;
    for (const QChar c : id.left(64)) {
        const bool plain = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') ||
                           (c >= u'0' && c <= u'9') || c == u'_' || c == u'-';
        kept.append(plain ? c : u'_');
    }
    return kept;
}

} // namespace

QString paymentReceiptFileName(const QString &orderId)
{
    return cleanFileName(u"receipt_"_s + paymentFileNameId(orderId) + u".pdf"_s, u"pdf"_s,
                         u"receipt"_s);
}

QString paymentRefundFileName(const QString &refundId)
{
    return cleanFileName(u"refund_"_s + paymentFileNameId(refundId) + u".pdf"_s, u"pdf"_s,
                         u"refund"_s);
}

QCoro::Task<QByteArray> paymentReceiptPdf(ProviderContainer &container, QString orderId)
{
    const std::shared_ptr<RestaurantOrderApi> orders = container.read(restaurantOrderApiProvider);
    auto loading = orders->getHistoryReceiptPdf(std::move(orderId));
    co_return co_await std::move(loading);
}

QCoro::Task<QByteArray> paymentRefundPdf(ProviderContainer &container, QString orderId,
                                         QString refundId)
{
    const std::shared_ptr<RestaurantOrderApi> orders = container.read(restaurantOrderApiProvider);
    auto loading = orders->getRefundPdf(std::move(orderId), std::move(refundId));
    co_return co_await std::move(loading);
}

QCoro::Task<> emailPaymentRefund(ProviderContainer &container, std::optional<QString> restaurantId,
                                 QString orderId, QString refundId, QString address)
{
    if (paymentSelectedStoreId(container) != restaurantId)
        throw AppException(paymentRestaurantChangedMessage());
    const std::shared_ptr<RestaurantOrderApi> orders = container.read(restaurantOrderApiProvider);
    auto sending = orders->emailRefund(std::move(orderId), std::move(refundId), std::move(address));
    co_await std::move(sending);
}

QCoro::Task<bool> printPaymentDocument(ProviderContainer &container,
                                       std::optional<QString> restaurantId, QString orderId,
                                       QString orderNumber, std::optional<QString> refundId)
{
    if (paymentSelectedStoreId(container) != restaurantId)
        throw AppException(paymentRestaurantChangedMessage());
    const std::shared_ptr<RestaurantDocumentService> documents =
        container.read(restaurantDocumentServiceProvider);
    const RestaurantDocument kind =
        refundId ? RestaurantDocument::refund : RestaurantDocument::receipt;
    auto printing = documents->print(kind, std::move(orderId), std::move(orderNumber),
                                     std::move(refundId), true, false);
    co_return co_await std::move(printing);
}

} // namespace kelvra

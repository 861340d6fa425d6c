#include "services/printing/restaurant/restaurant_document_service.h"

#include "data/api/restaurant/restaurant_order_api.h"
#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/repositories/restaurant/restaurant_order_state_error.h"
#include "services/printing/receipt_pdf_generator.h"
#include "services/printing/system_printing.h"

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// A4 in points: the backend lays its documents out on the page.
ReceiptPageFormat restaurantDocumentPage()
{
    ReceiptPageFormat format;
    format.width = 595.0;
    format.height = 842.0;
    return format;
}

QString restaurantDocumentJobName(RestaurantDocument document, const QString &orderNumber)
{
    switch (document) {
    case RestaurantDocument::check:
        return u"Check "_s + orderNumber;
    case RestaurantDocument::refund:
        return u"Refund "_s + orderNumber;
    case RestaurantDocument::receipt:
        break;
    }
    return u"Receipt "_s + orderNumber;
}

// Clears the busy flag however the print ends.
struct RestaurantDocumentBusy {
    std::shared_ptr<bool> flag;
    ~RestaurantDocumentBusy() { *flag = false; }
};

} // namespace

RestaurantServerDocuments::RestaurantServerDocuments(std::shared_ptr<RestaurantOrderApi> api,
                                                     std::shared_ptr<SystemPrinting> printing,
                                                     std::shared_ptr<AppDatabase> database,
                                                     RestaurantIdSource restaurantId)
    : m_api(std::move(api))
    , m_printing(std::move(printing))
    , m_database(std::move(database))
    , m_restaurantId(std::move(restaurantId))
{}

QString RestaurantServerDocuments::requireRestaurant() const
{
    const std::optional<QString> id = m_restaurantId ? m_restaurantId() : std::nullopt;
    if (!id || id->trimmed().isEmpty())
        throw RestaurantOrderStateError(noRestaurantMessage());
    return *id;
}

QCoro::Task<Json> RestaurantServerDocuments::profile()
{
    const QString restaurantId = requireRestaurant();
    const auto database = m_database;
    Json profile{{"destination", "thermal"}, {"copies", 1}};
    auto reading = database->cacheDao().get(cache_keys::restaurantPrintProfile(restaurantId));
    const std::optional<QString> saved = co_await std::move(reading);
    if (!saved)
        co_return profile;
    const Json stored = Json::parse(saved->toStdString(), nullptr, false);
    if (!stored.is_object())
        co_return profile;
    const Json &destination = json::member(stored, "destination");
    if (destination.is_string())
        profile["destination"] = destination;
    const Json &copies = json::member(stored, "copies");
    if (!copies.is_null())
        profile["copies"] = copies;
    co_return profile;
}

QCoro::Task<QByteArray> RestaurantServerDocuments::loadPdf(RestaurantDocument document,
                                                           QString orderId,
                                                           std::optional<QString> paperFormat,
                                                           std::optional<QString> refundId,
                                                           bool reprint)
{
    const QString restaurantId = requireRestaurant();
    const auto api = m_api;
    QByteArray pdf;
    switch (document) {
    case RestaurantDocument::check: {
        auto loading = api->getGuestCheckPdf(orderId, paperFormat);
        pdf = co_await std::move(loading);
        break;
    }
    case RestaurantDocument::refund: {
        auto loading = api->getRefundPdf(orderId, refundId.value_or(QString()), paperFormat);
        pdf = co_await std::move(loading);
        break;
    }
    case RestaurantDocument::receipt: {
        auto loading = api->getReceiptPdf(orderId, reprint, paperFormat);
        pdf = co_await std::move(loading);
        break;
    }
    }
    const std::optional<QString> now = m_restaurantId ? m_restaurantId() : std::nullopt;
    if (now != restaurantId)
        throw RestaurantOrderStateError(restaurantChangedMessage());
    co_return pdf;
}

QCoro::Task<bool> RestaurantServerDocuments::print(RestaurantDocument document, QString orderId,
                                                   QString orderNumber,
                                                   std::optional<QString> refundId, bool reprint,
                                                   bool system)
{
    Q_UNUSED(system); // every copy goes through the print dialog until thermal output exists
    const QString restaurantId = requireRestaurant();
    if (*m_busy)
        throw RestaurantOrderStateError(busyMessage());
    *m_busy = true;
    const RestaurantDocumentBusy busy{m_busy};
    const auto printing = m_printing;

    auto reading = profile();
    const Json saved = co_await std::move(reading);
    const Json &copiesValue = json::member(saved, "copies");
    const bool wholeCopies = copiesValue.is_number_integer() ||
                             (copiesValue.is_number_float() &&
                              copiesValue.get<double>() == double(copiesValue.get<long long>()));
    const long long copies = wholeCopies ? copiesValue.get<long long>() : 0;
    if (copies < 1 || copies > 5)
        throw RestaurantOrderStateError(badCopiesMessage());

    auto loading = loadPdf(document, orderId, std::nullopt, refundId, reprint);
    const QByteArray pdf = co_await std::move(loading);
    const QString jobName = restaurantDocumentJobName(document, orderNumber);
    for (long long copy = 0; copy < copies; ++copy) {
        const std::optional<QString> current = m_restaurantId ? m_restaurantId() : std::nullopt;
        if (current != restaurantId)
            throw RestaurantOrderStateError(restaurantChangedMessage());
        auto sending = printing->printWithDialog(pdf, jobName, restaurantDocumentPage());
        if (!co_await std::move(sending))
            co_return false;
    }
    co_return true;
}

} // namespace kelvra

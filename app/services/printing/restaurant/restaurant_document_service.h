#pragma once
// The restaurant's documents of an order (the guest check, the receipt, a refund receipt) as
// PDF bytes and on paper, by the restaurant's document print profile. The order holder and
// the order screens depend on this interface only.

#include "foundation/utils/json.h"

#include <QtCore/QByteArray>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class AppDatabase;
class RestaurantOrderApi;
class SystemPrinting;

enum class RestaurantDocument {
    receipt,
    check,
    refund,
};

class RestaurantDocumentService {
public:
    virtual ~RestaurantDocumentService() = default;

    static QString noRestaurantMessage()
    {
        return QStringLiteral("Select a restaurant before printing.");
    }
    static QString busyMessage()
    {
        return QStringLiteral("Another restaurant document is being printed.");
    }
    static QString badCopiesMessage()
    {
        return QStringLiteral("Invalid saved copy count. Save printer settings again.");
    }
    static QString restaurantChangedMessage()
    {
        return QStringLiteral(
            "Restaurant changed. Reopen this document for the selected restaurant.");
    }

    // True when every copy went to the printer or the print dialog, false when the dialog was
    // cancelled. Refusals are RestaurantOrderStateError with the sentences above; `system`
    // takes the print dialog whatever the saved destination says.
    virtual QCoro::Task<bool> print(RestaurantDocument document, QString orderId,
                                    QString orderNumber, std::optional<QString> refundId,
                                    bool reprint, bool system) = 0;
    virtual QCoro::Task<QByteArray> loadPdf(RestaurantDocument document, QString orderId,
                                            std::optional<QString> paperFormat,
                                            std::optional<QString> refundId, bool reprint) = 0;
    // {"destination": "thermal" | "system", "copies": n}; thermal with 1 copy when none saved.
    virtual QCoro::Task<Json> profile() = 0;
};

// The documents as the restaurant backend renders them, printed through the system print
// dialog. Thermal output and the documents of offline orders built on the device come later.
class RestaurantServerDocuments final : public RestaurantDocumentService {
public:
    using RestaurantIdSource = std::function<std::optional<QString>()>;

    RestaurantServerDocuments(std::shared_ptr<RestaurantOrderApi> api,
                              std::shared_ptr<SystemPrinting> printing,
                              std::shared_ptr<AppDatabase> database,
                              RestaurantIdSource restaurantId);

    QCoro::Task<bool> print(RestaurantDocument document, QString orderId, QString orderNumber,
                            std::optional<QString> refundId, bool reprint, bool system) override;
    QCoro::Task<QByteArray> loadPdf(RestaurantDocument document, QString orderId,
                                    std::optional<QString> paperFormat,
                                    std::optional<QString> refundId, bool reprint) override;
    QCoro::Task<Json> profile() override;

private:
    QString requireRestaurant() const;

    std::shared_ptr<RestaurantOrderApi> m_api;
    std::shared_ptr<SystemPrinting> m_printing;
    std::shared_ptr<AppDatabase> m_database;
    RestaurantIdSource m_restaurantId;
    std::shared_ptr<bool> m_busy = std::make_shared<bool>(false);
};

} // namespace kelvra

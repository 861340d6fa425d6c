#pragma once
// The discount and gift card administration's one way to the retail backend. Keeps nothing:
// every call asks the server. A request failure becomes an ApiException carrying the answer's
// "message", else the operation's own sentence ("Failed to save discount code"), with the
// failure under it; an answer of the wrong shape fails with FormatException. Every id goes
// into its path as one encoded segment, and an empty id sends nothing.

#include "data/models/marketing_management_models.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <cstdint>
#include <memory>
#include <optional>

namespace kelvra {

class ApiClient;
class Clock;

class MarketingManagementRepository {
public:
    static constexpr int kListPageSize = 100;
    static constexpr int kHistoryPageSize = 50;
    static constexpr int kPickerPageSize = 50;

    // `clock` tells a gift card's passed expiry; it must outlive the repository.
    MarketingManagementRepository(std::shared_ptr<ApiClient> client, Clock &clock);

    // The first 100 by priority, highest first; "all" filters and a blank search are not sent.
    QCoro::Task<MarketingPage<AdminDiscountCode>> listDiscounts(QString search, QString status,
                                                                QString type);
    // Created without an id, else updated; the payload goes as built.
    QCoro::Task<AdminDiscountCode> saveDiscount(Json payload, std::optional<QString> id);
    QCoro::Task<> deleteDiscount(QString id);
    QCoro::Task<MarketingPage<DiscountApplicationRecord>> discountApplications(QString id);

    // The first 100, newest first; "all" is not sent.
    QCoro::Task<MarketingPage<AdminGiftCard>> listGiftCards(QString status);
    // A new card goes under the editor's Idempotency-Key (none sends no header), so one saved
    // again after a failure is issued once.
    QCoro::Task<AdminGiftCard> saveGiftCard(Json payload, std::optional<QString> id,
                                            QString idempotencyKey = {});
    QCoro::Task<> deleteGiftCard(QString id);
    QCoro::Task<AdminGiftCard> setGiftCardEnabled(bool enabled, QString id);
    // {"amount": the signed amount, "reason": reason} under the adjuster's key.
    QCoro::Task<AdminGiftCard> adjustGiftCardBalance(QString id, std::int64_t amountCents,
                                                     QString reason, QString idempotencyKey = {});
    QCoro::Task<MarketingPage<GiftCardTransactionRecord>> giftCardTransactions(QString id);

    // Kind "collection": the collections by title; any other kind: products (the active ones
    // for an empty query). Options without an id are dropped; the server's order is kept.
    QCoro::Task<QList<MarketingSelectionOption>> searchDiscountTargets(QString query, QString kind);
    QCoro::Task<QList<MarketingSelectionOption>> searchGiftCardCustomers(QString query);

private:
    std::shared_ptr<ApiClient> m_client;
    Clock &m_clock;
};

} // namespace kelvra

#pragma once
// The back office's order list: one holder of the rows loaded so far, the filters and the
// paging position. It turns the filters into one order query, pages through it 20 at a
// time, keeps only the newest answer, and finishes on the device the filtering an older
// retail server cannot do (leaving out till orders, the queue of online orders awaiting
// fulfilment). Kept for the life of the store's session, not of the screen.

#include "data/api/endpoints/listing_export_api.h"
#include "data/models/order_model.h"
#include "foundation/state/notifier.h"
#include "foundation/state/notifier_provider.h"
#include "foundation/utils/async/task_scope.h"
#include "foundation/utils/paged_rows.h"

#include <QtCore/QDateTime>
#include <QtCore/QList>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

namespace kelvra {

class OrderRepository;

enum class OrderChannelFilter { all, inStore, online, queue };
enum class PaymentFilter { any, paid, partial, pending, refunded };
enum class PaymentTypeFilter { any, cash, card, bankTransfer, giftCard, storeCredit };
enum class FulfillmentFilter { any, unfulfilled, partial, fulfilled, restocked };

// The query values the filters send; none leaves the parameter out.
std::optional<QString> paymentFilterValue(PaymentFilter filter);
std::optional<QString> paymentTypeFilterValue(PaymentTypeFilter filter);
std::optional<QString> fulfillmentFilterValue(FulfillmentFilter filter);

inline constexpr int kOrdersPageSize = 20;
// Pages fetched one after another to fill a list the device filter thinned, before the
// list waits for the user to scroll.
inline constexpr int kOrdersTopUpPageLimit = 10;

struct OrdersState {
    // Page after page: a next page appends without copying the orders held.
    PagedRows<OrderModel> orders;
    bool isLoading = false;
    std::optional<QString> error;
    std::optional<QString> searchQuery;
    OrderChannelFilter channel = OrderChannelFilter::all;
    PaymentFilter payment = PaymentFilter::any;
    PaymentTypeFilter paymentType = PaymentTypeFilter::any;
    FulfillmentFilter fulfillment = FulfillmentFilter::any;
    std::optional<QString> fulfillmentLocationId;
    bool supportsLocationFulfillment = false;
    std::optional<QDateTime> startDate; // local midnight of the first day, as picked
    std::optional<QDateTime> endDate;   // local midnight of the last day, as picked
    int currentPage = 1;                // the next page to ask for
    bool hasMore = true;

    bool operator==(const OrdersState &) const = default;

    // Till orders are left out on the device (and, by a capable server, by the server too).
    bool excludePosClientSide() const;
    // The last instant of the end day, local time.
    std::optional<QDateTime> endOfRange() const;
};

class OrdersNotifier : public Notifier<OrdersState> {
public:
    OrdersNotifier(std::shared_ptr<OrderRepository> repository,
                   std::shared_ptr<ListingExportApi> exportApi);

    // The next page, or page 1 afresh. Never throws: a failure ends in `error`.
    QCoro::Task<> loadOrders(bool refresh = false);
    QCoro::Task<> refresh() { return loadOrders(true); }
    // Page 1 afresh with the current filters, run by the holder without anyone waiting: what
    // an order action calls once the order changed.
    void startRefresh();

    // Each sets its filter and starts a refresh without waiting for it.
    void setChannel(OrderChannelFilter channel);
    void setPayment(PaymentFilter payment);
    void setPaymentType(PaymentTypeFilter paymentType);
    void setFulfillment(FulfillmentFilter fulfillment);
    void setDateRange(std::optional<QDateTime> start, std::optional<QDateTime> end);
    void setFulfillmentLocation(std::optional<QString> locationId);
    // Empty text clears the search; the text is sent as typed.
    void search(const QString &text);

    // The export is refused for the queue on a server without location fulfilment.
    bool canExport() const;
    // The list's current filters and date bounds as an export of `format` ("csv", "pdf").
    OrderExportQuery exportQuery(const QString &format) const;
    QCoro::Task<ReportExportBytes> exportOrders(QString format);

    // One order by id, for a screen opened on it; none when the server has no such order.
    QCoro::Task<std::optional<OrderModel>> findOrder(QString orderId);

    // The clear-all: rows and filters go, and any answer still on its way is dropped.
    void forget();

private:
    QCoro::Task<> loadPage(bool refresh, bool topUp);
    std::optional<QString> fulfillmentStatusQuery() const;

    std::shared_ptr<OrderRepository> m_repository;
    std::shared_ptr<ListingExportApi> m_exportApi;
    int m_loadCounter = 0;
    // Decided when page 1 of a query is asked for and kept for its later pages, so one list
    // never mixes pages filtered by the server with pages that were not.
    bool m_queryExcludesPos = false;
    // Page 1 is asked again at most once per refresh once the server shows it can filter.
    bool m_queryReloaded = false;
    int m_topUpPages = 0;
    TaskScope m_tasks;
};

extern const NotifierProvider<OrdersNotifier> ordersStateProvider;

} // namespace kelvra

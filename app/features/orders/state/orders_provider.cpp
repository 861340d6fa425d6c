#include "features/orders/state/orders_provider.h"

#include "data/repositories/order_repository.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace kelvra {

std::optional<QString> paymentFilterValue(PaymentFilter filter)
{
    switch (filter) {
    case PaymentFilter::any:
        return std::nullopt;
    case PaymentFilter::paid:
        return u"paid"_s;
    case PaymentFilter::partial:
        return u"partially_paid"_s;
    case PaymentFilter::pending:
        return u"pending"_s;
    case PaymentFilter::refunded:
        return u"refunded"_s;
    }
    return std::nullopt;
}

std::optional<QString> paymentTypeFilterValue(PaymentTypeFilter filter)
{
    switch (filter) {
    case PaymentTypeFilter::any:
        return std::nullopt;
    case PaymentTypeFilter::cash:
        return u"cash"_s;
    case PaymentTypeFilter::card:
        return u"card"_s;
    case PaymentTypeFilter::bankTransfer:
        return u"bank_transfer"_s;
    case PaymentTypeFilter::giftCard:
        return u"gift_card"_s;
    case PaymentTypeFilter::storeCredit:
        return u"store_credit"_s;
    }
    return std::nullopt;
}

std::optional<QString> fulfillmentFilterValue(FulfillmentFilter filter)
{
    switch (filter) {
    case FulfillmentFilter::any:
        return std::nullopt;
    case FulfillmentFilter::unfulfilled:
        return u"unfulfilled"_s;
    case FulfillmentFilter::partial:
        return u"partial"_s;
    case FulfillmentFilter::fulfilled:
        return u"fulfilled"_s;
    case FulfillmentFilter::restocked:
        return u"restocked"_s;
    }
    return std::nullopt;
}

bool OrdersState::excludePosClientSide() const
{
    return channel == OrderChannelFilter::online || channel == OrderChannelFilter::queue;
}

std::optional<QDateTime> OrdersState::endOfRange() const
{
    if (!endDate)
        return std::nullopt;
    const QDateTime local = endDate->toLocalTime();
    return QDateTime(local.date(), QTime(23, 59, 59, 999), Qt::LocalTime);
}

namespace {

// What the device keeps of a page the server may not have filtered.
bool ordersListKeeps(const OrdersState &state, const OrderModel &order)
{
    if (state.excludePosClientSide() && order.sourceName() == u"pos"_s)
        return false;
    if (state.channel == OrderChannelFilter::queue) {
        if (order.isCancelled() || order.closedAt() || order.isFulfilled())
            return false;
        const std::optional<QString> &status = order.fulfillmentStatus();
        if (status && *status != u"unfulfilled"_s && *status != u"partial"_s)
            return false;
    }
    return true;
}

} // namespace

OrdersNotifier::OrdersNotifier(std::shared_ptr<OrderRepository> repository,
                               std::shared_ptr<ListingExportApi> exportApi)
    : Notifier<OrdersState>(OrdersState{})
    , m_repository(std::move(repository))
    , m_exportApi(std::move(exportApi))
{}

QCoro::Task<> OrdersNotifier::loadOrders(bool refresh)
{
    if (refresh)
        m_queryReloaded = false;
    auto loading = loadPage(refresh, false);
    co_await std::move(loading);
}

std::optional<QString> OrdersNotifier::fulfillmentStatusQuery() const
{
    if (state().channel == OrderChannelFilter::queue) {
        if (state().supportsLocationFulfillment)
            return u"outstanding"_s;
        return std::nullopt;
    }
    return fulfillmentFilterValue(state().fulfillment);
}

QCoro::Task<> OrdersNotifier::loadPage(bool refresh, bool topUp)
{
    if (state().isLoading && !refresh)
        co_return;
    const int ticket = ++m_loadCounter;
    const int page = refresh ? 1 : state().currentPage;
    if (refresh)
        m_queryExcludesPos = state().excludePosClientSide() && state().supportsLocationFulfillment;
    if (!topUp)
        m_topUpPages = 0;
    {
        OrdersState next = state();
        next.isLoading = true;
        next.error.reset();
        next.currentPage = page;
        if (refresh)
            next.orders.clear();
        setState(std::move(next));
    }

    const OrdersState &asked = state();
    OrderListFilters filters;
    filters.page = page;
    filters.financialStatus = paymentFilterValue(asked.payment);
    filters.fulfillmentStatus = fulfillmentStatusQuery();
    filters.fulfillmentLocationId = asked.fulfillmentLocationId;
    filters.excludePos = m_queryExcludesPos;
    if (asked.channel == OrderChannelFilter::inStore)
        filters.sourceName = u"pos"_s;
    filters.search = asked.searchQuery;
    filters.processedAtMin = asked.startDate;
    filters.processedAtMax = asked.endOfRange();
    filters.gateway = paymentTypeFilterValue(asked.paymentType);
    const bool askedServerToExclude = filters.excludePos;

    const LifeToken life = lifeToken();
    QList<OrderModel> raw;
    try {
        auto fetching = m_repository->getOrders(kOrdersPageSize, filters);
        raw = co_await std::move(fetching);
    } catch (...) {
        const std::exception_ptr failure = std::current_exception();
        if (!life || ticket != m_loadCounter)
            co_return;
        OrdersState next = state();
        next.isLoading = false;
        next.error = describe(failure);
        setState(std::move(next));
        co_return;
    }
    if (!life || ticket != m_loadCounter)
        co_return;

    const bool capable = raw.isEmpty()
                             ? state().supportsLocationFulfillment
                             : std::all_of(raw.cbegin(), raw.cend(), [](const OrderModel &order) {
                                   return order.supportsLocationFulfillment();
                               });
    if (state().excludePosClientSide() && !askedServerToExclude && capable && !m_queryReloaded) {
        // The server can filter: this page is dropped and page 1 asked again, once.
        m_queryReloaded = true;
        OrdersState next = state();
        next.supportsLocationFulfillment = true;
        setState(std::move(next));
        auto reloading = loadPage(true, false);
        co_await std::move(reloading);
        co_return;
    }

    OrdersState next = state();
    QList<OrderModel> kept;
    for (const OrderModel &order : raw) {
        if (ordersListKeeps(next, order))
            kept.append(order);
    }
    next.orders.append(std::move(kept));
    next.isLoading = false;
    next.currentPage = page + 1;
    next.hasMore = raw.size() >= kOrdersPageSize;
    next.supportsLocationFulfillment = capable;
    setState(std::move(next));

    if (state().excludePosClientSide() && state().orders.size() < kOrdersPageSize &&
        state().hasMore && m_topUpPages < kOrdersTopUpPageLimit) {
        ++m_topUpPages;
        auto topping = loadPage(false, true);
        co_await std::move(topping);
    }
}

void OrdersNotifier::startRefresh()
{
    m_tasks.start(loadOrders(true), u"orders list refresh"_s);
}

void OrdersNotifier::setChannel(OrderChannelFilter channel)
{
    OrdersState next = state();
    next.channel = channel;
    next.fulfillmentLocationId.reset();
    setState(std::move(next));
    startRefresh();
}

void OrdersNotifier::setPayment(PaymentFilter payment)
{
    OrdersState next = state();
    next.payment = payment;
    setState(std::move(next));
    startRefresh();
}

void OrdersNotifier::setPaymentType(PaymentTypeFilter paymentType)
{
    OrdersState next = state();
    next.paymentType = paymentType;
    setState(std::move(next));
    startRefresh();
}

void OrdersNotifier::setFulfillment(FulfillmentFilter fulfillment)
{
    OrdersState next = state();
    next.fulfillment = fulfillment;
    setState(std::move(next));
    startRefresh();
}

void OrdersNotifier::setDateRange(std::optional<QDateTime> start, std::optional<QDateTime> end)
{
    OrdersState next = state();
    next.startDate = std::move(start);
    next.endDate = std::move(end);
    setState(std::move(next));
    startRefresh();
}

void OrdersNotifier::setFulfillmentLocation(std::optional<QString> locationId)
{
    OrdersState next = state();
    next.fulfillmentLocationId = std::move(locationId);
    setState(std::move(next));
    startRefresh();
}

void OrdersNotifier::search(const QString &text)
{
    OrdersState next = state();
    next.searchQuery = text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    setState(std::move(next));
    startRefresh();
}

bool OrdersNotifier::canExport() const
{
    return state().channel != OrderChannelFilter::queue || state().supportsLocationFulfillment;
}

OrderExportQuery OrdersNotifier::exportQuery(const QString &format) const
{
    const OrdersState &current = state();
    OrderExportQuery query;
    query.format = format;
    query.financialStatus = paymentFilterValue(current.payment);
    query.fulfillmentStatus = current.channel == OrderChannelFilter::queue
                                  ? std::optional<QString>(u"outstanding"_s)
                                  : fulfillmentFilterValue(current.fulfillment);
    query.fulfillmentLocationId = current.fulfillmentLocationId;
    query.excludePos = current.supportsLocationFulfillment && current.excludePosClientSide();
    if (current.channel == OrderChannelFilter::inStore)
        query.sourceName = u"pos"_s;
    query.gateway = paymentTypeFilterValue(current.paymentType);
    query.search = current.searchQuery;
    // The same days the list shows: the end day counts to its last instant.
    query.createdAtMin = current.startDate;
    query.createdAtMax = current.endOfRange();
    return query;
}

QCoro::Task<ReportExportBytes> OrdersNotifier::exportOrders(QString format)
{
    auto api = m_exportApi;
    auto exporting = api->exportOrders(exportQuery(format));
    co_return co_await std::move(exporting);
}

QCoro::Task<std::optional<OrderModel>> OrdersNotifier::findOrder(QString orderId)
{
    auto repository = m_repository;
    auto fetching = repository->getOrder(std::move(orderId));
    co_return co_await std::move(fetching);
}

void OrdersNotifier::forget()
{
    ++m_loadCounter;
    m_queryExcludesPos = false;
    m_queryReloaded = false;
    m_topUpPages = 0;
    setState(OrdersState{});
}

const NotifierProvider<OrdersNotifier> ordersStateProvider(
    [](Ref &ref) {
        return std::make_shared<OrdersNotifier>(ref.watch(orderRepositoryProvider),
                                                ref.watch(listingExportApiProvider));
    },
    ProviderOptions{u"ordersStateProvider"_s, false, {QString::fromLatin1(kStoreScopedTag)}});

namespace {

QCoro::Task<> forgetOrdersList(ProviderContainer *container)
{
    if (container->exists(ordersStateProvider))
        container->notifier(ordersStateProvider)->forget();
    co_return;
}

const StoreScopedForget kOrdersListForget(ForgetStage::holders, 40,
                                          [](ProviderContainer *container, LifeToken) {
                                              return forgetOrdersList(container);
                                          });

} // namespace

} // namespace kelvra

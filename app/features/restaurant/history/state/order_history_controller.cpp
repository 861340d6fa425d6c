#include "features/restaurant/history/state/order_history_controller.h"

#include "data/api/restaurant/restaurant_order_api_provider.h"
#include "features/restaurant/common/state/restaurant_order_failure.h"
#include "foundation/state/provider_container.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/format/formatting.h"
#include "session/session_context.h"

#include <QtCore/QLocale>
#include <QtCore/QLoggingCategory>

#include <memory>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

namespace {

Q_LOGGING_CATEGORY(lcOrderHistory, "kelvra.restaurant.order_history")

} // namespace

// ---- shared texts ----

QString orderHistoryDay(const QDate &day)
{
    return day.toString(Qt::ISODate);
}

QString orderHistoryLabel(const QString &text)
{
    QStringList words = text.split(u'_');
    for (QString &word : words)
        if (!word.isEmpty())
            word[0] = word.at(0).toUpper();
    return words.join(u' ');
}

QString orderHistoryMoney(const std::optional<std::int64_t> &cents, const QString &currency)
{
    if (!cents)
        return u"-"_s;
    return currency + u' ' + formatAmountCents(*cents);
}

QString orderHistoryTimestamp(const QDateTime &moment)
{
    return QLocale(QLocale::English, QLocale::UnitedStates)
        .toString(moment.toLocalTime(), u"MMM d, yyyy h:mm AP"_s);
}

QString orderHistoryTimestamp(const std::optional<QString> &text)
{
    if (!text)
        return u"-"_s;
    const QDateTime moment = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!moment.isValid())
        return *text;
    return orderHistoryTimestamp(moment);
}

QString orderHistoryCurrency(const std::optional<QString> &own, ProviderContainer &container)
{
    if (own && !own->isEmpty())
        return *own;
    const AuthState auth = container.read(sessionContextProvider);
    if (auth.selectedStore()) {
        const std::optional<QString> store = auth.selectedStore()->currency();
        if (store && !store->isEmpty())
            return *store;
    }
    return u"MVR"_s;
}

bool orderHistoryStatusIsError(const QString &status)
{
    return status == u"cancelled"_s || status == u"voided"_s;
}

QString orderHistoryFailureLogText(std::exception_ptr failure)
{
    if (orderHistoryBrokeContract(failure))
        return OrderHistoryContractException::sentence();
    return restaurantOrderFailureLogText(failure);
}

bool orderHistoryBrokeContract(std::exception_ptr failure)
{
    if (!failure)
        return false;
    try {
        std::rethrow_exception(failure);
    } catch (const OrderHistoryContractException &) {
        return true;
    } catch (...) {
        return false;
    }
}

// ---- the list ----

const QList<OrderHistoryChoice> &OrderHistoryController::statusChoices()
{
    static const QList<OrderHistoryChoice> choices = [] {
        QList<OrderHistoryChoice> out{{u"All history"_s, std::nullopt}};
        for (const QString &status :
             {u"completed"_s, u"cancelled"_s, u"closed"_s, u"refunded"_s, u"voided"_s, u"paid"_s})
            out.append({orderHistoryLabel(status), status});
        return out;
    }();
    return choices;
}

const QList<OrderHistoryChoice> &OrderHistoryController::typeChoices()
{
    static const QList<OrderHistoryChoice> choices = [] {
        QList<OrderHistoryChoice> out{{u"All types"_s, std::nullopt}};
        for (const RestaurantOrderType type : allRestaurantOrderTypes()) {
            if (type == RestaurantOrderType::bar || type == RestaurantOrderType::quickService)
                continue;
            out.append({restaurantOrderTypeLabel(type), restaurantOrderTypeWireValue(type)});
        }
        return out;
    }();
    return choices;
}

QStringList OrderHistoryController::periods()
{
    return {periodToday(), periodYesterday(), periodLastSevenDays(), periodCustomRange()};
}

OrderHistoryController::OrderHistoryController(ProviderContainer &container, Clock &clock, Ui ui)
    : m_container(container)
    , m_clock(clock)
    , m_ui(std::move(ui))
{
    m_start = today();
    m_end = m_start;
}

OrderHistoryController::~OrderHistoryController()
{
    m_scope.end();
}

QDate OrderHistoryController::today() const
{
    // The day in the clock's own time: the program's clock is local time.
    return m_clock.now().date();
}

void OrderHistoryController::notify()
{
    if (m_ui.changed)
        m_ui.changed();
}

void OrderHistoryController::load(int page)
{
    const std::uint64_t serial = ++m_loadSerial;
    m_loading = true;
    m_error.reset();
    m_orders.clear();
    m_pageNumber = page;
    notify();
    m_scope.start(runLoad(page, serial), u"[Restaurant] order history"_s);
}

QCoro::Task<> OrderHistoryController::runLoad(int page, std::uint64_t serial)
{
    const TaskScope::Token alive = m_scope.token();
    // What is asked for is read now, not when the answer comes.
    const std::shared_ptr<RestaurantOrderApi> orders = m_container.read(restaurantOrderApiProvider);
    std::exception_ptr failure;
    RestaurantOrderHistoryPage answer;
    try {
        auto loading = orders->getOrderHistory(orderHistoryDay(m_start), orderHistoryDay(m_end),
                                               page, m_search.trimmed(), m_status, m_type);
        answer = co_await std::move(loading);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!alive || serial != m_loadSerial)
        co_return;
    m_loading = false;
    if (failure) {
        qCWarning(lcOrderHistory).noquote()
            << u"Order history failed: "_s + orderHistoryFailureLogText(failure);
        const bool contract = orderHistoryBrokeContract(failure);
        m_error = contract ? OrderHistoryContractException::sentence() : loadFailedMessage();
    } else {
        m_orders = std::move(answer.orders);
        m_lastPage = answer.lastPage;
    }
    notify();
}

void OrderHistoryController::applyPreset(const QString &label)
{
    const QDate now = today();
    if (label == periodYesterday()) {
        m_start = now.addDays(-1);
        m_end = m_start;
    } else if (label == periodLastSevenDays()) {
        m_start = now.addDays(-6);
        m_end = now;
    } else {
        m_start = now;
        m_end = now;
    }
    m_period = label;
    load();
}

void OrderHistoryController::applyCustomRange(const QDate &start, const QDate &end)
{
    m_start = start;
    m_end = end;
    m_period = periodCustomRange();
    load();
}

void OrderHistoryController::setStatus(std::optional<QString> status)
{
    m_status = std::move(status);
    load();
}

void OrderHistoryController::setType(std::optional<QString> type)
{
    m_type = std::move(type);
    load();
}

QList<OrderHistoryRow> OrderHistoryController::rows() const
{
    QList<OrderHistoryRow> out;
    out.reserve(m_orders.size());
    for (const RestaurantOrderModel &order : m_orders) {
        OrderHistoryRow row;
        row.orderId = order.id();
        row.orderNumber = order.orderNumber();
        row.title = u"#"_s + order.orderNumber();
        if (order.customerName() && !order.customerName()->isEmpty())
            row.customer = *order.customerName();
        else if (order.guestName() && !order.guestName()->isEmpty())
            row.customer = *order.guestName();
        else
            row.customer = u"Guest"_s;
        row.table = order.tableName().value_or(QString());
        row.type = restaurantOrderTypeLabel(order.orderType());
        row.status = wireText(order.status());
        row.created = orderHistoryTimestamp(order.createdAt());
        row.total = orderHistoryMoney(order.total().cents(),
                                      orderHistoryCurrency(order.currency(), m_container));
        out.append(std::move(row));
    }
    return out;
}

bool OrderHistoryController::canGoBack() const
{
    return !m_loading && !m_error && m_pageNumber >= 2;
}

bool OrderHistoryController::canGoForward() const
{
    return !m_loading && !m_error && m_pageNumber < m_lastPage;
}

QString OrderHistoryController::pageText() const
{
    return u"Page "_s + QString::number(m_pageNumber) + u" of "_s + QString::number(m_lastPage);
}

QString OrderHistoryController::filtersButtonText() const
{
    const bool plain = !m_status && !m_type && m_period == periodToday();
    return plain ? u"Filters"_s : u"Filters \u2022"_s;
}

QString OrderHistoryController::rangeText() const
{
    return orderHistoryDay(m_start) + u" - "_s + orderHistoryDay(m_end);
}

QString OrderHistoryController::periodLine() const
{
    return u"Completed and cancelled checks \u00b7 "_s + rangeText();
}

} // namespace kelvra

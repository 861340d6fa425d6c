#include "features/restaurant/payments/state/payments_provider.h"

#include "data/api/request_failure.h"
#include "data/api/restaurant/payment_api_provider.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "session/auth_state.h"
#include "session/session_context.h"

#include <QtCore/QLoggingCategory>
#include <QtCore/QStringList>

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

Q_LOGGING_CATEGORY(lcPayments, "kelvra.restaurant.payments")

struct PaymentsScope {
    std::optional<QString> storeId;
    std::optional<StoreBackend> backend;
    bool operator==(const PaymentsScope &) const = default;
};

PaymentsScope paymentsScopeOf(const AuthState &auth)
{
    PaymentsScope scope;
    if (const auto &store = auth.selectedStore())
        scope.storeId = store->id();
    scope.backend = auth.selectedStoreBackend();
    return scope;
}

QString paymentsFailureText(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure &request) {
        return u"HTTP %1 %2"_s.arg(request.status().value_or(0))
            .arg(request.message().value_or(failureKindName(request.kind())));
    } catch (const AppException &error) {
        return error.message();
    } catch (const std::exception &error) {
        return QString::fromUtf8(error.what());
    } catch (...) {
        return u"unknown failure"_s;
    }
}

// "last_page" and "total" must be JSON integers.
std::optional<int> paymentsMetaInteger(const Json &meta, std::string_view key)
{
    const Json &value = json::member(meta, key);
    if (!value.is_number_integer())
        return std::nullopt;
    return static_cast<int>(value.get<std::int64_t>());
}

} // namespace

QString paymentError(std::exception_ptr failure)
{
    static const QString serviceFailed =
        u"The payment service could not complete the request. Review transactions before "
        "retrying."_s;
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure &request) {
        const int status = request.status().value_or(0);
        if (status >= 500)
            return serviceFailed;
        if (request.response()) {
            const Json &message = json::member(request.response()->body, "message");
            if (message.is_string())
                return json::toQString(message);
        }
        const std::optional<QString> own = request.message();
        if (own && !own->isEmpty())
            return *own;
        return u"Payment request failed. Check your connection and retry."_s;
    } catch (const PaymentRefundBusyError &busy) {
        return busy.message();
    } catch (const FormatException &format) {
        return format.message();
    } catch (...) {
        return u"Payment request failed. Please retry."_s;
    }
}

bool paymentRefundUncertain(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const PaymentRefundBusyError &) {
        return false;
    } catch (...) {
    }
    const std::optional<int> status = failureStatus(failure);
    return !status || *status == 408 || *status >= 500;
}

PaymentsNotifier::PaymentsNotifier(std::shared_ptr<PaymentApi> api,
                                   std::optional<QString> restaurantId)
    : Notifier<PaymentsState>(PaymentsState{})
    , m_api(std::move(api))
    , m_restaurantId(std::move(restaurantId))
{}

QCoro::Task<> PaymentsNotifier::load(std::optional<PaymentsFilter> filter, int page)
{
    const LifeToken life = lifeToken();
    if (!life)
        co_return;
    const LatestLoad::Ticket ticket = m_loads.begin();
    const PaymentsFilter used = filter.value_or(state().filter);
    {
        PaymentsState starting;
        starting.filter = used;
        starting.loading = true;
        starting.refunding = state().refunding;
        starting.page = page;
        setState(std::move(starting));
    }
    const auto api = m_api;
    const std::optional<QString> restaurantId = m_restaurantId;
    PaymentListQuery query;
    query.from = used.from;
    query.to = used.to;
    query.method = used.method;
    query.status = used.status;
    query.search = used.search;
    query.page = page;
    std::exception_ptr failure;
    QList<PaymentTransaction> transactions;
    int lastPage = 1;
    int total = 0;
    try {
        auto listing = api->list(std::move(query));
        const Json answer = co_await std::move(listing);
        const Json &data = json::member(answer, "data");
        const Json &meta = json::member(answer, "meta");
        const std::optional<int> servedLast = paymentsMetaInteger(meta, "last_page");
        const std::optional<int> servedTotal = paymentsMetaInteger(meta, "total");
        if (!data.is_array() || !meta.is_object() || !servedLast || !servedTotal)
            throw FormatException(u"Invalid transaction list response."_s);
        for (const Json &element : data) {
            if (!element.is_object())
                throw FormatException(u"Invalid transaction response."_s);
            PaymentTransaction transaction = PaymentTransaction::fromJson(element);
            if (restaurantId && transaction.restaurantId() != *restaurantId)
                throw FormatException(restaurantMismatchMessage());
            transactions.append(std::move(transaction));
        }
        lastPage = *servedLast;
        total = *servedTotal;
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        qCWarning(lcPayments).noquote()
            << u"Restaurant transactions load failed: "_s + paymentsFailureText(failure);
    if (!life || !m_loads.isLatest(ticket))
        co_return;
    PaymentsState done;
    done.filter = used;
    // A refund under way outlives any load, failed or not: its own completion clears it.
    done.refunding = state().refunding;
    if (failure) {
        done.error = paymentError(failure);
    } else {
        done.transactions = std::move(transactions);
        done.page = page;
        done.lastPage = lastPage;
        done.total = total;
    }
    setState(std::move(done));
}

QCoro::Task<PaymentTransaction> PaymentsNotifier::details(QString paymentId)
{
    const auto api = m_api;
    const std::optional<QString> restaurantId = m_restaurantId;
    auto reading = api->show(std::move(paymentId));
    const Json answer = co_await std::move(reading);
    const Json &data = json::member(answer, "data");
    if (!data.is_object())
        throw FormatException(u"Invalid transaction details."_s);
    PaymentTransaction transaction = PaymentTransaction::fromJson(data);
    if (restaurantId && transaction.restaurantId() != *restaurantId)
        throw FormatException(restaurantMismatchMessage());
    co_return transaction;
}

QCoro::Task<QList<PaymentReturnableItem>> PaymentsNotifier::returnableItems(QString paymentId)
{
    const auto api = m_api;
    auto reading = api->returnableItems(std::move(paymentId));
    const QList<Json> answer = co_await std::move(reading);
    QList<PaymentReturnableItem> items;
    for (const Json &item : answer)
        items.append(PaymentReturnableItem::fromJson(item));
    co_return items;
}

QCoro::Task<> PaymentsNotifier::refund(QString paymentId, Money amount, Money tipAmount,
                                       QString reason, QString requestId,
                                       QList<PaymentReturnItem> returnItems)
{
    if (state().refunding)
        throw PaymentRefundBusyError();
    const LifeToken life = lifeToken();
    {
        PaymentsState next = state();
        next.loading = false;
        next.refunding = true;
        next.error.reset();
        setState(std::move(next));
    }
    const auto api = m_api;
    std::exception_ptr failure;
    try {
        // The body's numbers are written from the cents here, at the request's edge.
        auto recording = api->refund(std::move(paymentId), amount, tipAmount, std::move(reason),
                                     std::move(requestId), std::move(returnItems));
        co_await std::move(recording);
    } catch (...) {
        failure = std::current_exception();
    }
    if (life) {
        PaymentsState next = state();
        next.refunding = false;
        if (failure) {
            next.loading = false;
            next.error.reset();
        }
        setState(std::move(next));
    }
    if (failure)
        std::rethrow_exception(failure);
    if (!life)
        co_return;
    auto reloading = load(std::nullopt, state().page);
    co_await std::move(reloading);
}

const NotifierProvider<PaymentsNotifier> paymentsProvider(
    [](Ref &ref) {
        const PaymentsScope scope = ref.watchSelect(sessionContextProvider, paymentsScopeOf);
        return std::make_shared<PaymentsNotifier>(ref.watch(paymentApiProvider), scope.storeId);
    },
    ProviderOptions{u"paymentsProvider"_s, true,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra

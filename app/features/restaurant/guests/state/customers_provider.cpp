#include "features/restaurant/guests/state/customers_provider.h"

#include "data/api/failure_sentence.h"
#include "data/api/restaurant/customer_api.h"
#include "data/api/restaurant/customer_api_provider.h"
#include "data/models/restaurant/service_board_records.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"

#include <qcoro/qcorotask.h>

#include <exception>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

QList<RestaurantCustomerOrder> ordersOf(const Json &answer)
{
    const Json &data = json::member(answer, "data");
    const Json *found =
        data.is_object() ? &json::member(data, "orders") : &json::member(answer, "orders");
    if (found->is_null())
        found = &data;
    if (found->is_object())
        found = &json::member(*found, "data");
    QList<RestaurantCustomerOrder> out;
    for (const Json &order : serviceboard::asList(*found))
        out.append(RestaurantCustomerOrder::fromJson(order));
    return out;
}

QList<RestaurantCustomerReservation> reservationsOf(const Json &answer)
{
    QList<RestaurantCustomerReservation> out;
    for (const Json &reservation :
         serviceboard::asList(serviceboard::dataOr(answer, "reservations")))
        out.append(RestaurantCustomerReservation::fromJson(reservation));
    return out;
}

std::optional<RestaurantCustomerRecord> customerOf(const Json &answer)
{
    const Json &data = json::member(answer, "data");
    const Json &customer = data.is_null() ? answer : data;
    if (!customer.is_object() || customer.empty())
        return std::nullopt;
    return RestaurantCustomerRecord::fromJson(customer);
}

// An answer, or an empty map for a failure: a lost section shows empty.
QCoro::Task<Json> orEmpty(QCoro::Task<Json> call)
{
    try {
        co_return co_await std::move(call);
    } catch (...) {
        co_return Json::object();
    }
}

Json bodyOf(const CustomerFields &fields)
{
    Json body = Json::object();
    for (auto it = fields.cbegin(); it != fields.cend(); ++it)
        body[it.key().toStdString()] = it.value().toStdString();
    return body;
}

} // namespace

CustomersNotifier::CustomersNotifier(std::shared_ptr<CustomerApi> api)
    : RestaurantSavingNotifier<CustomersState>(CustomersState{})
    , m_api(std::move(api))
{}

QCoro::Task<> CustomersNotifier::load(std::optional<QString> query)
{
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_loads.begin();
    CustomersState loading = state();
    loading.isLoading = true;
    loading.error.reset();
    loading.query = query.value_or(loading.query);
    const QString search = loading.query;
    setState(std::move(loading));
    const auto api = m_api;
    std::optional<Json> answer;
    std::exception_ptr failure;
    try {
        answer = co_await api->list(kPageSize, search.isEmpty() ? std::nullopt
                                                                : std::optional<QString>(search));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life || !m_loads.isLatest(ticket))
        co_return;
    CustomersState done = state();
    done.isLoading = false;
    if (answer) {
        done.customers.clear();
        for (const Json &customer :
             serviceboard::asList(serviceboard::dataOr(*answer, "customers")))
            done.customers.append(RestaurantCustomerRecord::fromJson(customer));
    } else {
        done.error = failureSentence(failure);
    }
    setState(std::move(done));
}

QCoro::Task<> CustomersNotifier::select(QString customerId)
{
    if (customerId.isEmpty())
        co_return;
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_selections.begin();
    CustomersState loading = state();
    loading.isLoadingDetail = true;
    loading.error.reset();
    setState(std::move(loading));
    const auto api = m_api;
    auto showing = api->show(customerId);
    auto ordering = orEmpty(api->orders(customerId));
    auto booking = orEmpty(api->reservations(customerId));
    std::optional<RestaurantCustomerRecord> customer;
    Json orders;
    Json reservations;
    std::exception_ptr failure;
    try {
        customer = customerOf(co_await std::move(showing));
    } catch (...) {
        failure = std::current_exception();
    }
    // Both sections end before the selection does: neither is left running behind it.
    orders = co_await std::move(ordering);
    reservations = co_await std::move(booking);
    if (!failure && !customer) {
        // A show without its customer would put one customer's header over another's lists.
        failure = std::make_exception_ptr(
            std::runtime_error("The customer could not be read from the answer."));
    }
    if (!life || !m_selections.isLatest(ticket))
        co_return;
    CustomersState done = state();
    done.isLoadingDetail = false;
    if (failure) {
        done.error = failureSentence(failure);
    } else {
        done.selected = std::move(customer);
        done.selectedOrders = ordersOf(orders);
        done.selectedReservations = reservationsOf(reservations);
    }
    setState(std::move(done));
}

void CustomersNotifier::deselect()
{
    m_selections.begin();
    CustomersState next = state();
    next.selected.reset();
    next.selectedOrders.clear();
    next.selectedReservations.clear();
    next.isLoadingDetail = false;
    setState(std::move(next));
}

QCoro::Task<std::optional<Json>> CustomersNotifier::mutate(Call call)
{
    auto saving = saveStep<Json>(m_loads, std::move(call));
    std::optional<Json> answer = co_await std::move(saving);
    if (!answer)
        co_return std::nullopt;
    co_await load();
    co_return answer;
}

QCoro::Task<bool> CustomersNotifier::remove(QString customerId)
{
    if (customerId.isEmpty())
        co_return false;
    const LifeToken life = lifeToken();
    const auto api = m_api;
    auto removing = mutate([api, customerId]() -> QCoro::Task<Json> {
        co_await api->remove(customerId);
        co_return Json::object();
    });
    const bool done = (co_await std::move(removing)).has_value();
    if (done && life && state().selected && state().selected->id == customerId)
        deselect();
    co_return done;
}

QCoro::Task<bool> CustomersNotifier::toggleVip(QString customerId)
{
    if (customerId.isEmpty())
        co_return false;
    const LifeToken life = lifeToken();
    const auto api = m_api;
    auto toggling = mutate([api, customerId] { return api->toggleVip(customerId); });
    const bool done = (co_await std::move(toggling)).has_value();
    if (done && life)
        co_await select(customerId);
    co_return done;
}

QCoro::Task<bool> CustomersNotifier::addLoyaltyPoints(QString customerId, int points,
                                                      std::optional<QString> reason,
                                                      QString idempotencyKey)
{
    if (customerId.isEmpty() || points < 1)
        co_return false;
    const LifeToken life = lifeToken();
    const auto api = m_api;
    auto adding = mutate([api, customerId, points, reason, idempotencyKey] {
        return api->addLoyaltyPoints(customerId, points, reason, idempotencyKey);
    });
    const bool done = (co_await std::move(adding)).has_value();
    if (done && life)
        co_await select(customerId);
    co_return done;
}

QCoro::Task<bool> CustomersNotifier::redeemPoints(QString customerId, int points,
                                                  std::optional<QString> reference,
                                                  QString idempotencyKey)
{
    if (customerId.isEmpty() || points < 1)
        co_return false;
    const LifeToken life = lifeToken();
    const auto api = m_api;
    auto redeeming = mutate([api, customerId, points, reference, idempotencyKey] {
        return api->redeemPoints(customerId, points, reference, idempotencyKey);
    });
    const bool done = (co_await std::move(redeeming)).has_value();
    if (done && life)
        co_await select(customerId);
    co_return done;
}

QCoro::Task<bool> CustomersNotifier::create(CustomerFields fields)
{
    const auto api = m_api;
    const Json body = bodyOf(fields);
    auto creating = mutate([api, body] { return api->create(body); });
    co_return (co_await std::move(creating)).has_value();
}

QCoro::Task<bool> CustomersNotifier::update(QString customerId, CustomerFields fields)
{
    if (customerId.isEmpty())
        co_return false;
    const LifeToken life = lifeToken();
    const auto api = m_api;
    const Json body = bodyOf(fields);
    auto updating = mutate([api, customerId, body] { return api->update(customerId, body); });
    const std::optional<Json> answer = co_await std::move(updating);
    if (!answer)
        co_return false;
    // The header shows what the server stored, never what was typed.
    if (life && state().selected && state().selected->id == customerId) {
        if (std::optional<RestaurantCustomerRecord> stored = customerOf(*answer)) {
            CustomersState next = state();
            next.selected = std::move(stored);
            setState(std::move(next));
        }
    }
    co_return true;
}

void CustomersNotifier::clearError()
{
    if (auto cleared = withoutError(state(), &CustomersState::error))
        setState(std::move(*cleared));
}

void CustomersNotifier::forget()
{
    m_loads.forget();
    m_selections.forget();
    setState(CustomersState{});
}

CustomerFields CustomersNotifier::fieldsFrom(const QString &name, const QString &phone,
                                             const QString &email, const QString &notes)
{
    CustomerFields fields{{u"name"_s, name.trimmed()}};
    const std::pair<QString, QString> optional[] = {
        {u"phone"_s, phone}, {u"email"_s, email}, {u"notes"_s, notes}};
    for (const auto &[key, text] : optional)
        if (!text.trimmed().isEmpty())
            fields.insert(key, text.trimmed());
    return fields;
}

const NotifierProvider<CustomersNotifier> customersProvider(
    [](Ref &ref) { return std::make_shared<CustomersNotifier>(ref.watch(customerApiProvider)); },
    ProviderOptions{u"customersProvider"_s, false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

namespace {

// The old restaurant's book neither shows nor lands once the store is forgotten.
const StoreScopedForget
    kCustomersHolderForget(ForgetStage::repositories, 8,
                           [](ProviderContainer *container, LifeToken) -> QCoro::Task<> {
                               if (container->exists(customersProvider))
                                   container->notifier(customersProvider)->forget();
                               co_return;
                           });

} // namespace

} // namespace kelvra

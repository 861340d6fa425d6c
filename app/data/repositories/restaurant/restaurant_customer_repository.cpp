#include "data/repositories/restaurant/restaurant_customer_repository.h"

#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

RestaurantCustomerRepository::RestaurantCustomerRepository(std::shared_ptr<CustomerApi> api)
    : m_api(std::move(api))
{}

QCoro::Task<RestaurantCustomerPage> RestaurantCustomerRepository::page(int perPage, QString search,
                                                                       int page)
{
    const std::shared_ptr<CustomerApi> api = m_api;
    auto listing = api->list(perPage, std::optional<QString>(std::move(search)), page);
    const Json answer = co_await std::move(listing);
    co_return RestaurantCustomerPage::fromAnswer(answer);
}

QCoro::Task<RestaurantCustomerRecord> RestaurantCustomerRepository::create(Json body)
{
    const std::shared_ptr<CustomerApi> api = m_api;
    auto creating = api->create(std::move(body));
    const Json answer = co_await std::move(creating);
    const Json &customer = json::member(answer, "data");
    if (!customer.is_object() || json::member(customer, "id").is_null())
        throw RestaurantCustomerAnswerError(u"Customer ID was not returned"_s);
    co_return RestaurantCustomerRecord::fromJson(customer);
}

} // namespace kelvra

#include "features/restaurant/orders/state/restaurant_customer_book.h"

#include "data/api/request_failure.h"
#include "data/api/restaurant/customer_api_provider.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"

using namespace Qt::StringLiterals;

namespace kelvra {

Q_LOGGING_CATEGORY(lcRestaurantCustomers, "kelvra.restaurant.customers")

QCoro::Task<RestaurantCustomerPage> listRestaurantCustomers(ProviderContainer &container,
                                                            int perPage, QString search, int page)
{
    RestaurantCustomerRepository book(container.read(customerApiProvider));
    auto listing = book.page(perPage, std::move(search), page);
    co_return co_await std::move(listing);
}

QCoro::Task<RestaurantCustomerRecord> createRestaurantCustomer(ProviderContainer &container,
                                                               Json body)
{
    RestaurantCustomerRepository book(container.read(customerApiProvider));
    auto creating = book.create(std::move(body));
    co_return co_await std::move(creating);
}

QString restaurantCustomerFailureForLog(std::exception_ptr error)
{
    if (!error)
        return u"no error"_s;
    const auto statusText = [](std::optional<int> status) {
        return status ? QString::number(*status) : u"none"_s;
    };
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure &failure) {
        return u"kind "_s + failureKindName(failure.kind()) + u", status "_s +
               statusText(failureStatus(error)) + u", path "_s + failure.request().path;
    } catch (const RestaurantCustomerAnswerError &answer) {
        return QString::fromUtf8(answer.what());
    } catch (const AppException &) {
        // Its message may quote what the guest typed.
        return u"application error, status "_s + statusText(failureStatus(error));
    } catch (...) {
        return u"unexpected error"_s;
    }
}

QString restaurantCustomerErrorText(std::exception_ptr error)
{
    qCWarning(lcRestaurantCustomers).noquote()
        << u"Restaurant customer request failed: "_s + restaurantCustomerFailureForLog(error);
    const QString fallback = u"Customers could not be loaded. Check the connection and retry."_s;
    std::exception_ptr inner = error;
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const RequestFailure &failure) {
        inner = failure.error();
    } catch (...) {
    }
    if (!inner)
        return fallback;
    try {
        std::rethrow_exception(inner);
    } catch (const AppException &app) {
        return app.message();
    } catch (...) {
    }
    return fallback;
}

} // namespace kelvra

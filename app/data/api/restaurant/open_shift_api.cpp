#include "data/api/restaurant/open_shift_api.h"

#include "data/api/json_call.h"
#include "data/api/restaurant/restaurant_api_endpoints.h"
#include "data/api/restaurant/restaurant_page_loop.h"
#include "data/api/uncertain_outcome.h"
#include "foundation/errors/exceptions.h"

#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// Absent or null is one page; a number is truncated; anything else fails the list.
int openShiftLastPage(const Json &answer)
{
    const Json &lastPage = json::member(answer, "last_page");
    if (lastPage.is_null())
        return 1;
    if (!lastPage.is_number())
        throw FormatException(OpenShiftApi::invalidListMessage());
    const double value = std::trunc(lastPage.get<double>());
    if (value > OpenShiftApi::maxListPages)
        return OpenShiftApi::maxListPages;
    return value < 1 ? 1 : static_cast<int>(value);
}

} // namespace

OpenShiftApi::OpenShiftApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<Json> OpenShiftApi::list(QString restaurantId)
{
    const auto client = m_client;
    const QString path = RestaurantApiEndpoints::openShifts(restaurantId);
    auto fetch = [client, path](int page) {
        return getJson(client, path, answerOrEmptyObject, {{u"page"_s, QString::number(page)}});
    };
    auto read = [](const Json &answer) {
        const Json &data = json::member(answer, "data");
        if (!data.is_array())
            throw FormatException(invalidListMessage());
        return RestaurantListPage{data, openShiftLastPage(answer)};
    };
    auto reading = readRestaurantPages(std::move(fetch), std::move(read), maxListPages);
    Json result = Json::object();
    result["data"] = co_await std::move(reading);
    co_return result;
}

QCoro::Task<Json> OpenShiftApi::available(QString restaurantId)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::openShiftsAvailable(restaurantId);
    auto call = getJson(client, std::move(path), answerOrEmptyObject);
    co_return co_await std::move(call);
}

QCoro::Task<Json> OpenShiftApi::create(QString restaurantId, Json body, QString idempotencyKey)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::openShifts(restaurantId);
    RequestOptions options = idempotentWriteOptions(idempotencyKey);
    auto call =
        postJson(client, std::move(path), std::move(body), answerOrEmptyObject, std::move(options));
    co_return co_await std::move(call);
}

QCoro::Task<Json> OpenShiftApi::update(QString restaurantId, QString openShiftId, Json body)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::openShift(restaurantId, openShiftId);
    auto call = putJson(client, std::move(path), std::move(body), answerOrEmptyObject);
    co_return co_await std::move(call);
}

QCoro::Task<Json> OpenShiftApi::cancel(QString restaurantId, QString openShiftId)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::openShiftCancel(restaurantId, openShiftId);
    auto call = postJson(client, std::move(path), Json::object(), answerOrEmptyObject);
    co_return co_await std::move(call);
}

QCoro::Task<Json> OpenShiftApi::claim(QString restaurantId, QString openShiftId)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::openShiftClaim(restaurantId, openShiftId);
    auto call = postJson(client, std::move(path), Json::object(), answerOrEmptyObject);
    co_return co_await std::move(call);
}

QCoro::Task<Json> OpenShiftApi::approveClaim(QString restaurantId, QString openShiftId,
                                             QString claimId)
{
    const auto client = m_client;
    QString path =
        RestaurantApiEndpoints::openShiftClaimApprove(restaurantId, openShiftId, claimId);
    auto call = postJson(client, std::move(path), {}, answerOrEmptyObject);
    co_return co_await std::move(call);
}

QCoro::Task<Json> OpenShiftApi::rejectClaim(QString restaurantId, QString openShiftId,
                                            QString claimId)
{
    const auto client = m_client;
    QString path = RestaurantApiEndpoints::openShiftClaimReject(restaurantId, openShiftId, claimId);
    Json body = Json::object();
    body["reason"] = "Declined by manager";
    auto call = postJson(client, std::move(path), std::move(body), answerOrEmptyObject);
    co_return co_await std::move(call);
}

QCoro::Task<Json> OpenShiftApi::withdrawClaim(QString restaurantId, QString openShiftId,
                                              QString claimId)
{
    const auto client = m_client;
    QString path =
        RestaurantApiEndpoints::openShiftClaimWithdraw(restaurantId, openShiftId, claimId);
    auto call = postJson(client, std::move(path), {}, answerOrEmptyObject);
    co_return co_await std::move(call);
}

} // namespace kelvra

#include "data/api/restaurant/waitlist_api.h"

#include "data/api/api_client.h"
#include "data/api/restaurant/restaurant_api_endpoints.h"
#include "data/api/uncertain_outcome.h"

namespace kelvra {
WaitlistApi::WaitlistApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<Json> WaitlistApi::list()
{
    const auto client = m_client;
    auto request = client->get(waitlistPath());
    const HttpResponse response = co_await std::move(request);
    co_return json::objectOrEmpty(response.body);
}

Json WaitlistApi::addBody(const NewWaitlistParty &party)
{
    Json body = Json::object();
    body["guest_name"] = party.guestName.toStdString();
    body["party_size"] = party.partySize;
    if (party.phone)
        body["phone"] = party.phone->toStdString();
    if (party.note)
        body["note"] = party.note->toStdString();
    if (party.quotedWaitMinutes)
        body["quoted_wait_minutes"] = *party.quotedWaitMinutes;
    return body;
}

QCoro::Task<Json> WaitlistApi::add(NewWaitlistParty party, QString idempotencyKey)
{
    const auto client = m_client;
    auto request =
        client->post(waitlistPath(), addBody(party), idempotentWriteOptions(idempotencyKey));
    const HttpResponse response = co_await std::move(request);
    co_return json::objectOrEmpty(response.body);
}

QCoro::Task<Json> WaitlistApi::estimate(std::int64_t partySize)
{
    const auto client = m_client;
    auto request =
        client->get(estimatePath(), {{QStringLiteral("party_size"), QString::number(partySize)}});
    const HttpResponse response = co_await std::move(request);
    co_return json::objectOrEmpty(response.body);
}

QCoro::Task<Json> WaitlistApi::notify(QString entryId)
{
    const auto client = m_client;
    auto request = client->post(RestaurantApiEndpoints::waitlistNotify(entryId));
    const HttpResponse response = co_await std::move(request);
    co_return json::objectOrEmpty(response.body);
}

QCoro::Task<Json> WaitlistApi::seat(QString entryId, QString tableId)
{
    const auto client = m_client;
    auto request = client->post(RestaurantApiEndpoints::waitlistSeat(entryId),
                                Json{{"table_id", tableId.toStdString()}});
    const HttpResponse response = co_await std::move(request);
    co_return json::objectOrEmpty(response.body);
}

QCoro::Task<> WaitlistApi::remove(QString entryId)
{
    const auto client = m_client;
    auto request = client->del(RestaurantApiEndpoints::waitlistEntry(entryId));
    co_await std::move(request);
}

} // namespace kelvra

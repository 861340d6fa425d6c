#include "data/api/restaurant/reservation_api.h"

#include "data/api/api_client.h"
#include "data/api/restaurant/restaurant_api_endpoints.h"
#include "data/api/uncertain_outcome.h"
#include "data/models/record_format_exception.h"

namespace kelvra {
namespace {

// The answer's "data"; an empty body or one without it fails as an unreadable answer.
Json answerData(const Json &body, const QString &path, bool list)
{
    if (!body.is_object())
        record::fail(path, QStringLiteral("expected an answer object"));
    const Json &data = json::member(body, "data");
    if (list ? !data.is_array() : !data.is_object())
        record::fail(path + QStringLiteral(" data"), list ? QStringLiteral("expected a list")
                                                          : QStringLiteral("expected an object"));
    return data;
}

template<class R> QList<R> readList(const Json &body, const QString &path)
{
    QList<R> out;
    for (const Json &element : answerData(body, path, true)) {
        if (!element.is_object())
            record::fail(path + QStringLiteral(" data"), QStringLiteral("expected an object"));
        out << R::fromJson(element);
    }
    return out;
}

} // namespace

ReservationApi::ReservationApi(std::shared_ptr<ApiClient> client)
    : m_client(std::move(client))
{}

QCoro::Task<QList<ReservationModel>> ReservationApi::getReservations(QString date)
{
    const auto client = m_client;
    auto request = client->get(reservationsPath(), {{QStringLiteral("date"), date}});
    const HttpResponse response = co_await std::move(request);
    co_return readList<ReservationModel>(response.body, reservationsPath());
}

QCoro::Task<ReservationModel> ReservationApi::getReservation(QString reservationId)
{
    const auto client = m_client;
    const QString path = RestaurantApiEndpoints::reservation(reservationId);
    auto request = client->get(path);
    const HttpResponse response = co_await std::move(request);
    co_return ReservationModel::fromJson(answerData(response.body, path, false));
}

Json ReservationApi::createBody(const NewReservation &booking)
{
    Json body = Json::object();
    body["guest_name"] = booking.guestName.toStdString();
    body["party_size"] = booking.partySize;
    body["reservation_date"] = booking.date.toStdString();
    body["reservation_time"] = booking.time.toStdString();
    if (!booking.guestPhone.isEmpty())
        body["guest_phone"] = booking.guestPhone.toStdString();
    body["table_id"] = booking.tableId.toStdString();
    body["duration_minutes"] = booking.durationMinutes;
    return body;
}

QCoro::Task<ReservationModel> ReservationApi::createReservation(NewReservation booking,
                                                                QString idempotencyKey)
{
    const auto client = m_client;
    auto request = client->post(reservationsPath(), createBody(booking),
                                idempotentWriteOptions(idempotencyKey));
    const HttpResponse response = co_await std::move(request);
    co_return ReservationModel::fromJson(answerData(response.body, reservationsPath(), false));
}

QCoro::Task<ReservationModel> ReservationApi::confirmReservation(QString reservationId)
{
    const auto client = m_client;
    const QString path = RestaurantApiEndpoints::reservationConfirm(reservationId);
    auto request = client->post(path);
    const HttpResponse response = co_await std::move(request);
    co_return ReservationModel::fromJson(answerData(response.body, path, false));
}

QCoro::Task<ReservationModel> ReservationApi::seatReservation(QString reservationId,
                                                              QString tableId)
{
    const auto client = m_client;
    const QString path = RestaurantApiEndpoints::reservationSeat(reservationId);
    auto request = client->post(path, Json{{"table_id", tableId.toStdString()}});
    const HttpResponse response = co_await std::move(request);
    co_return ReservationModel::fromJson(answerData(response.body, path, false));
}

QCoro::Task<ReservationModel> ReservationApi::markNoShow(QString reservationId)
{
    const auto client = m_client;
    const QString path = RestaurantApiEndpoints::reservationNoShow(reservationId);
    auto request = client->post(path);
    const HttpResponse response = co_await std::move(request);
    co_return ReservationModel::fromJson(answerData(response.body, path, false));
}

QCoro::Task<> ReservationApi::deleteReservation(QString reservationId)
{
    const auto client = m_client;
    // The path is built inside the coroutine, so a refused id fails the call's task.
    auto request = client->del(RestaurantApiEndpoints::reservation(reservationId));
    co_await std::move(request);
}

QCoro::Task<ReservationBookingOptions>
ReservationApi::getBookingOptions(QDateTime start, std::int64_t partySize,
                                  std::int64_t durationMinutes, QString tableId)
{
    const auto client = m_client;
    ApiClient::QueryParameters query{
        {QStringLiteral("date"), start.date().toString(QStringLiteral("yyyy-MM-dd"))},
        {QStringLiteral("time"), start.time().toString(QStringLiteral("HH:mm"))},
        {QStringLiteral("party_size"), QString::number(partySize)},
        {QStringLiteral("duration_minutes"), QString::number(durationMinutes)},
        {QStringLiteral("table_id"), tableId},
    };
    auto request = client->get(availabilityPath(), std::move(query));
    const HttpResponse response = co_await std::move(request);
    co_return ReservationBookingOptions::fromJson(
        answerData(response.body, availabilityPath(), false));
}

QCoro::Task<QList<WaitlistEntryModel>> ReservationApi::getWaitlist()
{
    const auto client = m_client;
    auto request = client->get(waitlistPath());
    const HttpResponse response = co_await std::move(request);
    co_return readList<WaitlistEntryModel>(response.body, waitlistPath());
}

QCoro::Task<WaitlistEntryModel> ReservationApi::seatWaitlistGuest(QString entryId, QString tableId)
{
    const auto client = m_client;
    const QString path = RestaurantApiEndpoints::waitlistSeat(entryId);
    auto request = client->post(path, Json{{"table_id", tableId.toStdString()}});
    const HttpResponse response = co_await std::move(request);
    co_return WaitlistEntryModel::fromJson(answerData(response.body, path, false));
}

QCoro::Task<WaitlistEntryModel> ReservationApi::notifyWaitlistGuest(QString entryId)
{
    const auto client = m_client;
    const QString path = RestaurantApiEndpoints::waitlistNotify(entryId);
    auto request = client->post(path);
    const HttpResponse response = co_await std::move(request);
    co_return WaitlistEntryModel::fromJson(answerData(response.body, path, false));
}

QCoro::Task<> ReservationApi::removeFromWaitlist(QString entryId)
{
    const auto client = m_client;
    auto request = client->del(RestaurantApiEndpoints::waitlistEntry(entryId));
    co_await std::move(request);
}

} // namespace kelvra

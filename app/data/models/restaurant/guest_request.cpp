#include "data/models/restaurant/guest_request.h"

namespace kelvra {

GuestRequest GuestRequest::fromJson(const Json &request)
{
    GuestRequest out;
    out.id = json::toQString(json::member(request, "id"));
    out.sessionId = json::toQString(json::member(request, "session_id"));
    out.tableName = json::toQString(json::member(request, "table_name"));
    out.reason = json::toQString(json::member(request, "reason"));
    out.createdAt = json::toQString(json::member(request, "created_at"));
    const Json &type = json::member(request, "type");
    out.bill = type.is_string() && type.get_ref<const std::string &>() == "bill";
    return out;
}

QList<GuestRequest> guestRequestsFrom(const QList<Json> &requests)
{
    QList<GuestRequest> out;
    out.reserve(requests.size());
    for (const Json &request : requests)
        out.append(GuestRequest::fromJson(request));
    return out;
}

} // namespace kelvra

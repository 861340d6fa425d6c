#include "data/models/insurance_payer.h"

namespace kelvra {

InsurancePayer InsurancePayer::fromJson(const Json &payer)
{
    InsurancePayer out;
    out.id = json::textOf(json::member(payer, "id"));
    if (const Json &name = json::member(payer, "name"); !name.is_null())
        out.name = json::textOf(name);
    out.active = json::member(payer, "is_active") == Json(true);
    return out;
}

QList<InsurancePayer> InsurancePayer::listFrom(const QList<Json> &payers)
{
    QList<InsurancePayer> out;
    out.reserve(payers.size());
    for (const Json &payer : payers)
        out.append(fromJson(payer));
    return out;
}

} // namespace kelvra

#pragma once
// An insurance payer as the settings page lists it and writes it back by id.

#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

struct InsurancePayer {
    // "id" in its text form, as the write paths carry it.
    QString id;
    // None when the payer has none.
    std::optional<QString> name;
    // Only the JSON value true.
    bool active = false;

    static InsurancePayer fromJson(const Json &payer);
    static QList<InsurancePayer> listFrom(const QList<Json> &payers);
    bool operator==(const InsurancePayer &) const = default;
};

} // namespace kelvra

#pragma once
// What the shipping section makes of its zone and rate documents, decided here so the widgets
// only draw: the zone to select, the zones' country texts, a rate's type, price and delivery
// texts, and the editors' drafts with the bodies they send. Documents stay the maps the
// backend sends.

#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace kelvra {

// The map entries of a list answer's "data" (a bare list counts as that list).
QList<Json> shippingEntries(const Json &answer);
// An id in its text form; empty when absent.
QString shippingId(const Json &map);
// The zone kept selected: `current` while a zone has that id, else the first zone with an id.
std::optional<QString> selectedShippingZoneId(const QList<Json> &zones,
                                              const std::optional<QString> &current);
// The texts of a list's elements, empty ones dropped; none for anything else.
QStringList shippingListValues(const Json &value);
// "Rest of World", "None", "Maldives, United States, United Kingdom +1 more".
QString shippingZoneCountriesLabel(const Json &zone);
QString shippingRateTypeLabel(const Json &type);
// The price in the store's currency: "MVR 12.50"; a free rate costs 0.00.
QString shippingRatePrice(const Json &rate, const QString &currency);
// "3-5 business days", "1 business day", "-".
QString estimatedShippingDelivery(const Json &rate);
QString shippingCountText(qsizetype count);

struct ShippingZoneDraft {
    QString name;
    bool restOfWorld = false;
    QStringList countries;
    QString position = QStringLiteral("0");

    static ShippingZoneDraft from(const std::optional<Json> &zone);
    bool canSubmit() const { return !name.trimmed().isEmpty(); }
    Json body() const;
};

struct ShippingRateDraft {
    QString name;
    QString type = QStringLiteral("flat");
    QString price = QStringLiteral("0");
    QString description;
    QString minDays;
    QString maxDays;
    QString minOrder;
    QString maxOrder;
    QString minWeight;
    QString maxWeight;
    QString position = QStringLiteral("0");
    bool active = true;

    static ShippingRateDraft from(const std::optional<Json> &rate);
    // A name, and a price that reads as a number unless the rate is free.
    bool canSubmit() const;
    Json body() const;
};

} // namespace kelvra

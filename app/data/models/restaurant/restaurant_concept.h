#pragma once
// A restaurant concept (quick service, fine dining, ghost kitchen ...): what the restaurant's
// "type" names and which service model it suggests. The backend's platform configuration
// offers a catalogue of them; the built-in one stands in when it offers none.

#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

class RestaurantConcept {
public:
    // `serviceModel` is kept as given; "table", "counter" and "off_premise" are the known ones.
    RestaurantConcept(QString value, QString label, QString description = {},
                      QString serviceModel = QStringLiteral("table"));

    const QString &value() const { return m_value; }
    const QString &label() const { return m_label; }
    const QString &description() const { return m_description; }
    const QString &serviceModel() const { return m_serviceModel; }
    QString serviceModelLabel() const;

    // A map with a non-empty "value" and "label" (text forms, so 5 reads "5"); anything else
    // gives none.
    static std::optional<RestaurantConcept> fromJson(const Json &json);
    // A list: each element read with fromJson. A map: each entry whose value is a map, read as
    // that map behind "value" = the entry's key (a "value" inside the entry wins). Anything
    // else: empty. Entries that give no concept are dropped.
    static QList<RestaurantConcept> listFromJson(const Json &json);

    // The eleven concepts the client knows without asking the backend, in offering order.
    static const QList<RestaurantConcept> &builtIn();
    // The built-in label of a stored type; an unknown type as it is; "Restaurant" for none.
    static QString labelFor(const std::optional<QString> &type);

    bool operator==(const RestaurantConcept &) const = default;

private:
    QString m_value;
    QString m_label;
    QString m_description;
    QString m_serviceModel;
};

} // namespace kelvra

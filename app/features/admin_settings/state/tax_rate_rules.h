#pragma once
// What the tax section makes of its rate documents, decided here so the widgets only draw: the
// rows of the rates answer, a rate's percentage and location texts, and the editor's draft
// with the body it sends. Rates stay the maps the backend sends.

#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

// The rate maps of the rates answer's "rates" list (the answer's "data" map when it has one);
// entries that are not maps are skipped, a "rates" that is no list gives none.
QList<Json> taxRateRows(const Json &ratesAnswer);
// A rate's id as text; empty when absent.
QString taxRateId(const Json &rate);
// "5.00%", "8.250%"; "0.00%" when the rate does not read as a number.
QString taxRatePercentText(const Json &rate);
// "United States / CA / 902*, 10001", "All locations" when none of the three is there.
QString taxRateLocation(const Json &rate);
// "Showing 1 result", "Showing 3 results".
QString taxRatesCountText(qsizetype count);
// A country's name among the nine, else the code itself.
QString taxCountryName(const QString &code);

// The rate editor's fields, started from a rate (none when creating).
struct TaxRateDraft {
    QString name;
    QString rate;
    std::optional<QString> countryCode;
    QString province;
    QString zip;
    QString priority = QStringLiteral("1");
    bool compound = false;
    bool shippingTaxable = false;
    bool active = true;

    static TaxRateDraft from(const std::optional<Json> &rate);
    // Why the rate typed is refused, shown under it: no number, or below 0; none while it is
    // empty or taken.
    std::optional<QString> rateError() const;
    // A name and a rate that reads as a number of 0 or more.
    bool canSubmit() const;
    // The create and update body, keys in the order the backend documents them.
    Json body() const;
};

} // namespace kelvra

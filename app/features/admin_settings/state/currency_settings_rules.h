#pragma once
// What the currencies section makes of its documents, decided here so the widgets only draw:
// the store currency rows, the options of the catalogue, the local edits (add, replace, choose
// the default), and the requests a Save sends. Rows stay the maps the backend sends; every edit
// returns a new section map.

#include "features/admin_settings/state/settings_form_model.h"
#include "foundation/utils/json.h"

#include <QtCore/QList>
#include <QtCore/QString>

#include <optional>

namespace kelvra {

// The rows of the section ("currencies"), skipping what is no map.
QList<Json> currencyRows(const Json &sectionData);
// "code", else "currency_code"; empty when neither.
QString currencyRowCode(const Json &row);
// The rate a row's field shows: "exchange_rate", else 1 for the default currency, else null.
Json currencyShownRate(const Json &row, bool isDefault);
// The code of the first row marked default.
std::optional<QString> defaultCurrencyFromRows(const QList<Json> &rows);
// "default_currency" when not blank, else the default row's, else "MVR".
QString shownDefaultCurrency(const Json &sectionData);
// The catalogue's currencies, else the rows', else the built-in 27.
SettingsSelectOptions currencyCatalogOptions(const Json &catalogue, const QList<Json> &rows);
Json newCurrencyRow(const QString &code, bool first);

// The local edits, each a new section map.
Json addCurrency(const Json &sectionData, const SettingsSelectOptions &options);
Json replaceCurrency(const Json &sectionData, qsizetype index, const Json &row);
Json setDefaultCurrency(const Json &sectionData, const QString &code);

// One request of a Save: attach (no "pivot_id") or update of one row.
struct CurrencySaveStep {
    QString code;
    Json body;
    bool attach = false;
};
struct CurrencySavePlan {
    QList<CurrencySaveStep> steps;
    // Sent last when not empty.
    QString defaultCode;
    // Set when a row's rate is typed but reads as no number: nothing is sent.
    std::optional<QString> error;
};
CurrencySavePlan currencySavePlan(const Json &sectionData);

// A row added here and never saved: removing it sends nothing.
bool currencyRowIsLocal(const Json &row);
// The section without the row at `index`.
Json withoutCurrencyRow(const Json &sectionData, qsizetype index);

} // namespace kelvra

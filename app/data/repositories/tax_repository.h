#pragma once
// The store's tax rules, always usable: from memory for 30 minutes, else from the retail
// backend, else the copy kept on the device for 7 days per store, else built-in defaults (no
// rates, prices exclusive of tax). Reading never fails.
//
// An answer belongs to the store selected when its request began: it is kept under that
// store's key, and dropped (returned to its caller, never kept) when the store changed or the
// caches were cleared while it was on its way.

#include "data/models/tax_model.h"

#include <QtCore/QDateTime>
#include <QtCore/QString>
#include <qcoro/qcorotask.h>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class AppDatabase;
class Clock;
class TaxApi;

// What the store's rates make of a list of lines; amounts are unrounded reals.
struct TaxCalculationLocal {
    // price × quantity over all lines, less the tax found when prices include it.
    double subtotal = 0;
    // The sum of the breakdown.
    double taxAmount = 0;
    // One entry per rate that came to more than zero, in the order applied.
    QList<TaxBreakdownEntry> breakdown;
    bool operator==(const TaxCalculationLocal &) const = default;
};

// A read's value and whether it is only the built-in defaults (neither the server nor the
// device had the store's rules), which its holder must not take for the store's.
template<typename T> struct TaxRulesRead {
    T rules;
    bool defaults = false;
};

class TaxRepository : public std::enable_shared_from_this<TaxRepository> {
public:
    static constexpr std::chrono::seconds kMemoryFreshFor{1800};
    static constexpr std::chrono::seconds kLocalKeptFor{604800};

    // The selected store's id at the moment of the call; nothing without a store.
    using StoreIdReader = std::function<std::optional<QString>()>;

    // Make through std::make_shared: requests keep the repository alive while they run.
    TaxRepository(std::shared_ptr<TaxApi> api, std::shared_ptr<AppDatabase> database,
                  StoreIdReader storeId, Clock &clock);

    QCoro::Task<TaxSettings> getTaxSettings();
    // `forceRefresh` skips only the memory copy.
    QCoro::Task<TaxConfiguration> getTaxConfiguration(bool forceRefresh = false);
    // The same reads, telling the defaults apart.
    QCoro::Task<TaxRulesRead<TaxSettings>> readTaxSettings();
    QCoro::Task<TaxRulesRead<TaxConfiguration>> readTaxConfiguration(bool forceRefresh = false);
    // Empties memory and removes the entries of every store; removal failures reach the
    // caller.
    QCoro::Task<> clearAllCache();

    // The copies held in memory, whatever their age; nothing before the first answer.
    const std::optional<TaxConfiguration> &memoryConfiguration() const { return m_configuration; }
    const std::optional<TaxSettings> &memorySettings() const { return m_settings; }

    // Whether prices include tax: the settings decide whenever there are any (also when they
    // say no), else the configuration's flag, else not.
    static bool taxesIncludedBy(const std::optional<TaxSettings> &settings,
                                const std::optional<TaxConfiguration> &configuration);

    // Rates by priority (ties in their order); a compound rate is charged on the taxable
    // amount plus what earlier rates added. Included prices have their tax taken out of the
    // gross. Absent arguments fall back to the memory copies. Synchronous and never fails.
    TaxCalculationLocal calculateTaxLocally(const std::optional<TaxConfiguration> &configuration,
                                            const QList<TaxCalculationItem> &items,
                                            const std::optional<TaxSettings> &settings) const;

private:
    // What a request began under; the answer is kept only while both still hold.
    struct Scope {
        QString storeId; // empty without a store
        quint64 generation = 0;
    };

    Scope currentScope() const;
    bool stillCurrent(const Scope &scope) const;
    bool isFresh(const std::optional<QDateTime> &takenAt) const;
    QCoro::Task<TaxRulesRead<TaxSettings>> settingsFallback(Scope scope);
    QCoro::Task<TaxRulesRead<TaxConfiguration>> configurationFallback(Scope scope);
    QCoro::Task<> writeLocal(QString key, Json value);

    std::shared_ptr<TaxApi> m_api;
    std::shared_ptr<AppDatabase> m_database;
    StoreIdReader m_storeId;
    Clock &m_clock;

    std::optional<TaxConfiguration> m_configuration;
    std::optional<QDateTime> m_configurationTakenAt;
    std::optional<TaxSettings> m_settings;
    std::optional<QDateTime> m_settingsTakenAt;
    quint64 m_generation = 0;
};

} // namespace kelvra

#include "data/repositories/tax_repository.h"

#include "data/api/endpoints/tax_api.h"
#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/models/money.h"
#include "foundation/errors/exceptions.h"
#include "foundation/utils/clock.h"

#include <QtCore/QLoggingCategory>

#include <algorithm>

namespace kelvra {

// [TaxRepository]; kept beside its only user.
Q_LOGGING_CATEGORY(lcTaxRepository, "kelvra.TaxRepository")

namespace {

void taxLog(const QString &text)
{
    qCInfo(lcTaxRepository).noquote() << QStringLiteral("[TaxRepository] ") + text;
}

QString taxFlagText(bool flag)
{
    return flag ? QStringLiteral("true") : QStringLiteral("false");
}

// The "data" member of an answer: an object, or null for none; anything else is unusable.
Json taxAnswerData(const Json &body)
{
    const Json &data = json::member(body, "data");
    if (!data.is_null() && !data.is_object())
        throw FormatException(QStringLiteral("tax answer \"data\" is not an object"));
    return data;
}

} // namespace

TaxRepository::TaxRepository(std::shared_ptr<TaxApi> api, std::shared_ptr<AppDatabase> database,
                             StoreIdReader storeId, Clock &clock)
    : m_api(std::move(api))
    , m_database(std::move(database))
    , m_storeId(std::move(storeId))
    , m_clock(clock)
{}

TaxRepository::Scope TaxRepository::currentScope() const
{
    const std::optional<QString> store = m_storeId ? m_storeId() : std::nullopt;
    return Scope{store.value_or(QString()), m_generation};
}

bool TaxRepository::stillCurrent(const Scope &scope) const
{
    const Scope now = currentScope();
    return now.storeId == scope.storeId && now.generation == scope.generation;
}

bool TaxRepository::isFresh(const std::optional<QDateTime> &takenAt) const
{
    return takenAt && takenAt->msecsTo(m_clock.now()) < kMemoryFreshFor.count() * 1000;
}

QCoro::Task<TaxSettings> TaxRepository::getTaxSettings()
{
    auto read = readTaxSettings();
    co_return (co_await std::move(read)).rules;
}

QCoro::Task<TaxConfiguration> TaxRepository::getTaxConfiguration(bool forceRefresh)
{
    auto read = readTaxConfiguration(forceRefresh);
    co_return (co_await std::move(read)).rules;
}

QCoro::Task<TaxRulesRead<TaxSettings>> TaxRepository::readTaxSettings()
{
    auto self = shared_from_this();
    if (m_settings && isFresh(m_settingsTakenAt)) {
        taxLog(QStringLiteral("Using in-memory cached settings: taxesIncluded=") +
               taxFlagText(m_settings->taxesIncluded()));
        co_return TaxRulesRead<TaxSettings>{*m_settings};
    }

    const Scope scope = currentScope();
    std::optional<TaxSettings> fetched;
    try {
        taxLog(QStringLiteral("Fetching tax settings from API..."));
        auto request = m_api->getTaxSettings();
        const Json body = co_await std::move(request);
        const Json data = taxAnswerData(body);
        taxLog(QStringLiteral("API response data: ") + QString::fromUtf8(json::dump(data)));
        if (data.is_null()) {
            taxLog(QStringLiteral("API returned null data, falling back to local cache"));
        } else {
            fetched = TaxSettings::fromJson(data);
            taxLog(QStringLiteral("Parsed settings: taxesIncluded=") +
                   taxFlagText(fetched->taxesIncluded()) + QStringLiteral(", taxShipping=") +
                   taxFlagText(fetched->taxShipping()));
        }
    } catch (...) {
        taxLog(QStringLiteral("API error: ") + describe(std::current_exception()) +
               QStringLiteral(" - falling back to local cache"));
    }
    if (!fetched) {
        auto fallback = settingsFallback(scope);
        co_return co_await std::move(fallback);
    }
    if (!stillCurrent(scope))
        co_return TaxRulesRead<TaxSettings>{*fetched};
    m_settings = fetched;
    m_settingsTakenAt = m_clock.now();
    auto write = writeLocal(cache_keys::taxSettings(scope.storeId), fetched->toJson());
    co_await std::move(write);
    co_return TaxRulesRead<TaxSettings>{*fetched};
}

QCoro::Task<TaxRulesRead<TaxSettings>> TaxRepository::settingsFallback(Scope scope)
{
    auto self = shared_from_this();
    std::optional<TaxSettings> loaded;
    try {
        auto read = m_database->cacheDao().get(cache_keys::taxSettings(scope.storeId));
        const std::optional<QString> text = co_await std::move(read);
        if (text) {
            const Json parsed = json::parse(*text);
            if (parsed.is_discarded())
                throw FormatException(QStringLiteral("stored tax settings are not JSON"));
            loaded = TaxSettings::fromJson(parsed);
        }
    } catch (...) {
        taxLog(QStringLiteral("Error loading from local cache: ") +
               describe(std::current_exception()));
    }
    if (!loaded) {
        taxLog(QStringLiteral("No cached settings, returning defaults (taxesIncluded=false)"));
        co_return TaxRulesRead<TaxSettings>{TaxSettings(), true};
    }
    taxLog(QStringLiteral("Loaded settings from local cache: taxesIncluded=") +
           taxFlagText(loaded->taxesIncluded()));
    if (stillCurrent(scope)) {
        m_settings = loaded;
        m_settingsTakenAt = m_clock.now();
    }
    co_return TaxRulesRead<TaxSettings>{*loaded};
}

QCoro::Task<TaxRulesRead<TaxConfiguration>> TaxRepository::readTaxConfiguration(bool forceRefresh)
{
    auto self = shared_from_this();
    if (!forceRefresh && m_configuration && isFresh(m_configurationTakenAt))
        co_return TaxRulesRead<TaxConfiguration>{*m_configuration};

    const Scope scope = currentScope();
    std::optional<TaxConfiguration> fetched;
    try {
        auto request = m_api->getTaxRates();
        const Json body = co_await std::move(request);
        const Json data = taxAnswerData(body);
        if (!data.is_null())
            fetched = TaxConfiguration::fromJson(data);
    } catch (...) {
        // Silently: the local copy or the defaults serve.
    }
    if (!fetched) {
        auto fallback = configurationFallback(scope);
        co_return co_await std::move(fallback);
    }
    if (!stillCurrent(scope))
        co_return TaxRulesRead<TaxConfiguration>{*fetched};
    m_configuration = fetched;
    m_configurationTakenAt = m_clock.now();
    auto write = writeLocal(cache_keys::taxConfiguration(scope.storeId), fetched->toJson());
    co_await std::move(write);
    co_return TaxRulesRead<TaxConfiguration>{*fetched};
}

QCoro::Task<TaxRulesRead<TaxConfiguration>> TaxRepository::configurationFallback(Scope scope)
{
    auto self = shared_from_this();
    std::optional<TaxConfiguration> loaded;
    try {
        auto read = m_database->cacheDao().get(cache_keys::taxConfiguration(scope.storeId));
        const std::optional<QString> text = co_await std::move(read);
        if (text) {
            const Json parsed = json::parse(*text);
            if (!parsed.is_discarded())
                loaded = TaxConfiguration::fromJson(parsed);
        }
    } catch (...) {
        // An unreadable copy counts as none.
    }
    // The defaults stay out of memory: the next call asks the server again.
    if (!loaded)
        co_return TaxRulesRead<TaxConfiguration>{TaxConfiguration(), true};
    if (stillCurrent(scope)) {
        m_configuration = loaded;
        m_configurationTakenAt = m_clock.now();
    }
    co_return TaxRulesRead<TaxConfiguration>{*loaded};
}

QCoro::Task<> TaxRepository::writeLocal(QString key, Json value)
{
    auto self = shared_from_this();
    try {
        auto write =
            m_database->cacheDao().set(key, QString::fromUtf8(json::dump(value)), kLocalKeptFor);
        co_await std::move(write);
    } catch (...) {
        taxLog(QStringLiteral("Local cache write failed: ") + describe(std::current_exception()));
    }
}

QCoro::Task<> TaxRepository::clearAllCache()
{
    auto self = shared_from_this();
    m_configuration.reset();
    m_configurationTakenAt.reset();
    m_settings.reset();
    m_settingsTakenAt.reset();
    // Answers on their way now belong to what was just cleared.
    ++m_generation;
    CacheDao &cache = m_database->cacheDao();
    co_await cache.removeByPrefix(cache_keys::taxConfigurationPrefix);
    co_await cache.removeByPrefix(cache_keys::taxSettingsPrefix);
    co_await cache.remove(cache_keys::taxConfigurationLegacy);
    co_await cache.remove(cache_keys::taxSettingsLegacy);
}

bool TaxRepository::taxesIncludedBy(const std::optional<TaxSettings> &settings,
                                    const std::optional<TaxConfiguration> &configuration)
{
    if (settings)
        return settings->taxesIncluded();
    return configuration && configuration->areTaxesIncluded();
}

TaxCalculationLocal
TaxRepository::calculateTaxLocally(const std::optional<TaxConfiguration> &configuration,
                                   const QList<TaxCalculationItem> &items,
                                   const std::optional<TaxSettings> &settings) const
{
    const std::optional<TaxConfiguration> &config = configuration ? configuration : m_configuration;
    const std::optional<TaxSettings> &taxSettings = settings ? settings : m_settings;
    const bool included = taxesIncludedBy(taxSettings, config);
    const qsizetype rateCount = config ? config->rates().size() : 0;
    // Runs on every cart change: the line is built only when someone reads it.
    if (lcTaxRepository().isInfoEnabled()) {
        taxLog(QStringLiteral(
                   "calculateTaxLocally: taxesIncluded=%1 (settings=%2, config=%3, rates=%4)")
                   .arg(taxFlagText(included),
                        taxSettings ? taxFlagText(taxSettings->taxesIncluded())
                                    : QStringLiteral("null"),
                        config ? taxFlagText(config->areTaxesIncluded()) : QStringLiteral("null"))
                   .arg(rateCount));
    }

    // Summed in cents; the rates below work on the real.
    Money allMoney;
    Money taxableMoney;
    for (const TaxCalculationItem &item : items) {
        const Money amount = Money::fromCents(item.priceCents()) * item.quantity();
        allMoney += amount;
        if (item.taxable())
            taxableMoney += amount;
    }
    const double all = centsToDouble(allMoney.cents());
    const double taxableBase = centsToDouble(taxableMoney.cents());
    TaxCalculationLocal result;
    result.subtotal = all;
    if (rateCount == 0)
        return result;

    QList<const TaxRate *> ordered;
    ordered.reserve(rateCount);
    for (const TaxRate &rate : config->rates())
        ordered.append(&rate);
    std::stable_sort(ordered.begin(), ordered.end(), [](const TaxRate *a, const TaxRate *b) {
        return a->priority() < b->priority();
    });

    double running = taxableBase;
    double tax = 0;
    for (const TaxRate *rate : ordered) {
        const double base = rate->compound() ? running : taxableBase;
        const double r = rate->ratePercent();
        const double amount = included ? base - base / (1 + r / 100) : r / 100 * base;
        if (!(amount > 0))
            continue;
        // Each line shown in cents; the sum below stays on the unrounded amounts, rounded once.
        result.breakdown.append(
            TaxBreakdownEntry(TaxBreakdownEntry::Fields{rate->name(), toCents(amount)}));
        running += amount;
        tax += amount;
    }
    result.taxAmount = tax;
    if (included)
        result.subtotal = all - tax;
    return result;
}

} // namespace kelvra

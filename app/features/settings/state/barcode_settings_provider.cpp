#include "features/settings/state/barcode_settings_provider.h"

#include "foundation/errors/exceptions.h"
#include "services/connectivity_service.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "data/api/endpoints/pos_api.h"
#include "data/local/cache_forget_steps.h"
#include "data/local/cache_keys.h"
#include "data/local/daos/cache_dao.h"
#include "data/local/database/app_database.h"
#include "data/local/database/database_provider.h"
#include "data/models/record_format_exception.h"
#include "features/auth/state/auth_provider.h"

#include <QtCore/QLoggingCategory>

#include <tuple>

using namespace Qt::StringLiterals;

namespace kelvra {

Q_LOGGING_CATEGORY(lcBarcodeSettings, "kelvra.BarcodeSettings")

namespace {

ProviderOptions barcodeSettingsEntryOptions(const QString &name)
{
    return ProviderOptions{name, false, QStringList{QString::fromLatin1(kStoreScopedTag)}};
}

Json barcodeSettingsCachedObject(const QString &text, const QString &what)
{
    const Json decoded = json::parse(text);
    if (!decoded.is_object())
        throw RecordFormatException(u"The saved "_s + what + u" are not a JSON object"_s);
    return decoded;
}

} // namespace

EffectiveBarcodeSettings BarcodeSettingsState::effectiveSettings() const
{
    return EffectiveBarcodeSettings::fromApiAndOverrides(
        apiSettings.value_or(BarcodeSettingsModel()), localOverrides);
}

BarcodeSettingsNotifier::BarcodeSettingsNotifier(std::shared_ptr<PosApi> api,
                                                 std::shared_ptr<AppDatabase> database,
                                                 std::shared_ptr<ConnectivityService> connectivity,
                                                 Clock &clock)
    : Notifier<BarcodeSettingsState>(BarcodeSettingsState{})
    , m_api(std::move(api))
    , m_database(std::move(database))
    , m_connectivity(std::move(connectivity))
    , m_clock(clock)
{
    m_tasks.start(loadCached(), u"BarcodeSettingsNotifier::loadCached"_s);
}

QCoro::Task<> BarcodeSettingsNotifier::initialized()
{
    auto done = m_initialized;
    co_await done->wait();
}

QCoro::Task<> BarcodeSettingsNotifier::loadCached()
{
    auto done = m_initialized;
    const LifeToken life = lifeToken();
    auto database = m_database;
    try {
        auto readingSettings = database->cacheDao().get(cache_keys::barcodeSettings);
        const std::optional<QString> settingsText = co_await std::move(readingSettings);
        if (!life) {
            done->setDone();
            co_return;
        }
        if (settingsText) {
            const BarcodeSettingsModel cached = BarcodeSettingsModel::fromJson(
                barcodeSettingsCachedObject(*settingsText, u"barcode settings"_s));
            if (!m_serverCopyApplied) {
                BarcodeSettingsState next = state();
                next.apiSettings = cached;
                setState(std::move(next));
            }
        }
        auto readingOverrides = database->cacheDao().get(cache_keys::barcodeSettingsOverrides);
        const std::optional<QString> overridesText = co_await std::move(readingOverrides);
        if (life && overridesText) {
            const LocalBarcodeOverrides cached = LocalBarcodeOverrides::fromJson(
                barcodeSettingsCachedObject(*overridesText, u"barcode overrides"_s));
            if (!m_overridesEdited) {
                BarcodeSettingsState next = state();
                next.localOverrides = cached;
                setState(std::move(next));
            }
        }
    } catch (...) {
        qCDebug(lcBarcodeSettings).noquote()
            << u"Failed to load cached barcode settings: "_s + describe(std::current_exception());
    }
    done->setDone();
}

QCoro::Task<> BarcodeSettingsNotifier::fetchFromApi(bool force)
{
    const LifeToken life = lifeToken();
    // The cached copy lands first, so it can never replace what the server sends.
    co_await initialized();
    if (!life)
        co_return;
    // A caller arriving during a read shares it; its own `force` is not applied.
    auto read = m_read.run([this, force] { return readFromServer(force); });
    co_await std::move(read);
}

QCoro::Task<> BarcodeSettingsNotifier::readFromServer(bool force)
{
    const LifeToken life = lifeToken();
    if (!force && state().lastFetched) {
        const qint64 minutes = state().lastFetched->secsTo(m_clock.now()) / 60;
        if (minutes < kBarcodeSettingsFreshMinutes)
            co_return;
    }
    if (!m_connectivity->isOnline()) {
        qCDebug(lcBarcodeSettings) << "Offline - using cached barcode settings";
        co_return;
    }
    {
        BarcodeSettingsState loading = state();
        loading.isLoading = true;
        loading.error.reset();
        setState(std::move(loading));
    }
    auto api = m_api;
    auto database = m_database;
    try {
        auto request = api->getBarcodeSettings();
        const Json answer = co_await std::move(request);
        if (!life)
            co_return;
        const Json &data = json::member(answer, "data");
        if (data.is_null()) {
            BarcodeSettingsState next = state();
            next.isLoading = false;
            setState(std::move(next));
            co_return;
        }
        if (!data.is_object())
            throw RecordFormatException(
                u"Invalid barcode settings response: \"data\" is not an object"_s);
        const BarcodeSettingsModel fresh = BarcodeSettingsModel::fromJson(data);
        m_serverCopyApplied = true;
        BarcodeSettingsState next = state();
        next.apiSettings = fresh;
        next.isLoading = false;
        next.lastFetched = m_clock.now();
        setState(std::move(next));
        auto writing = database->cacheDao().set(cache_keys::barcodeSettings,
                                                QString::fromUtf8(json::dump(fresh.toJson())));
        co_await std::move(writing);
    } catch (...) {
        const auto error = std::current_exception();
        qCDebug(lcBarcodeSettings).noquote()
            << u"Failed to fetch barcode settings: "_s + describe(error);
        if (life) {
            BarcodeSettingsState next = state();
            next.isLoading = false;
            next.error = u"Failed to fetch settings: "_s + userMessage(error);
            setState(std::move(next));
        }
    }
}

QCoro::Task<> BarcodeSettingsNotifier::updateOverride(LocalBarcodeOverrides::Changes changes)
{
    const LifeToken life = lifeToken();
    // Edits build on the cached overrides, never on an empty set that the load would replace.
    co_await initialized();
    if (!life)
        co_return;
    const LocalBarcodeOverrides current = state().localOverrides.value_or(LocalBarcodeOverrides());
    auto storing = updateLocalOverrides(current.copyWith(changes));
    co_await std::move(storing);
}

QCoro::Task<> BarcodeSettingsNotifier::updateLocalOverrides(LocalBarcodeOverrides overrides)
{
    const LifeToken life = lifeToken();
    co_await initialized();
    if (!life)
        co_return;
    m_overridesEdited = true;
    BarcodeSettingsState next = state();
    next.localOverrides = overrides;
    setState(std::move(next));
    auto persisting = persistOverrides(std::move(overrides));
    co_await std::move(persisting);
}

QCoro::Task<> BarcodeSettingsNotifier::persistOverrides(LocalBarcodeOverrides overrides)
{
    auto database = m_database;
    try {
        auto writing = database->cacheDao().set(cache_keys::barcodeSettingsOverrides,
                                                QString::fromUtf8(json::dump(overrides.toJson())));
        co_await std::move(writing);
    } catch (...) {
        qCDebug(lcBarcodeSettings).noquote()
            << u"Failed to persist barcode overrides: "_s + describe(std::current_exception());
    }
}

QCoro::Task<> BarcodeSettingsNotifier::toggleEmbeddedBarcodes(bool enabled)
{
    return updateOverride({.embeddedBarcodesEnabled = enabled});
}

QCoro::Task<> BarcodeSettingsNotifier::setEmbeddedBarcodeType(EmbeddedBarcodeType type)
{
    return updateOverride({.embeddedBarcodeType = type});
}

QCoro::Task<> BarcodeSettingsNotifier::setPrefix(QString prefix)
{
    return updateOverride({.embeddedBarcodePrefix = std::move(prefix)});
}

QCoro::Task<> BarcodeSettingsNotifier::editPrefixList(bool weight, QString prefix, bool add)
{
    const LifeToken life = lifeToken();
    co_await initialized();
    if (!life)
        co_return;
    const LocalBarcodeOverrides current = state().localOverrides.value_or(LocalBarcodeOverrides());
    QStringList list =
        weight ? current.additionalWeightPrefixes() : current.additionalPricePrefixes();
    if (add) {
        if (list.contains(prefix))
            co_return;
        list.append(prefix);
    } else {
        list.removeAll(prefix);
    }
    LocalBarcodeOverrides::Changes changes;
    if (weight)
        changes.additionalWeightPrefixes = list;
    else
        changes.additionalPricePrefixes = list;
    auto storing = updateOverride(std::move(changes));
    co_await std::move(storing);
}

QCoro::Task<> BarcodeSettingsNotifier::addPricePrefix(QString prefix)
{
    return editPrefixList(false, std::move(prefix), true);
}

QCoro::Task<> BarcodeSettingsNotifier::removePricePrefix(QString prefix)
{
    return editPrefixList(false, std::move(prefix), false);
}

QCoro::Task<> BarcodeSettingsNotifier::addWeightPrefix(QString prefix)
{
    return editPrefixList(true, std::move(prefix), true);
}

QCoro::Task<> BarcodeSettingsNotifier::removeWeightPrefix(QString prefix)
{
    return editPrefixList(true, std::move(prefix), false);
}

QCoro::Task<> BarcodeSettingsNotifier::clearLocalOverrides()
{
    const LifeToken life = lifeToken();
    co_await initialized();
    if (!life)
        co_return;
    m_overridesEdited = true;
    BarcodeSettingsState next = state();
    next.localOverrides.reset();
    setState(std::move(next));
    auto database = m_database;
    try {
        auto removing = database->cacheDao().remove(cache_keys::barcodeSettingsOverrides);
        co_await std::move(removing);
    } catch (...) {
        qCDebug(lcBarcodeSettings).noquote()
            << u"Failed to clear barcode overrides: "_s + describe(std::current_exception());
    }
}

const NotifierProvider<BarcodeSettingsNotifier> barcodeSettingsProvider(
    [](Ref &ref) {
        // A new holder for each store: the cache entries belong to the store signed in to.
        ref.watchSelect(authProvider, [](const AuthState &auth) {
            return std::pair{auth.selectedStoreBackend(),
                             auth.selectedStore()
                                 ? std::optional<QString>(auth.selectedStore()->id())
                                 : std::nullopt};
        });
        return std::make_shared<BarcodeSettingsNotifier>(
            ref.watch(posApiProvider), ref.watch(databaseProvider),
            ref.watch(connectivityServiceProvider), *ref.read(clockProvider));
    },
    barcodeSettingsEntryOptions(u"barcodeSettingsProvider"_s));

namespace {

const StoreScopedForget kBarcodeSettingsForget(ForgetStage::localCopies, 70,
                                               forgetCacheEntry(cache_keys::barcodeSettings));
const StoreScopedForget
    kBarcodeSettingsOverridesForget(ForgetStage::localCopies, 80,
                                    forgetCacheEntry(cache_keys::barcodeSettingsOverrides));

} // namespace

const Provider<EffectiveBarcodeSettings> effectiveBarcodeSettingsProvider(
    [](Ref &ref) { return ref.watch(barcodeSettingsProvider).effectiveSettings(); },
    barcodeSettingsEntryOptions(u"effectiveBarcodeSettingsProvider"_s));

const FutureProvider<bool> barcodeSettingsInitProvider(
    [](Ref &ref) -> QCoro::Task<bool> {
        const auto [storeChosen, storeId, backend] =
            ref.watchSelect(authProvider, [](const AuthState &auth) {
                const bool chosen = auth.status() == AuthStatus::storeSelected ||
                                    auth.status() == AuthStatus::staffLoggedIn;
                return std::tuple{chosen,
                                  auth.selectedStore()
                                      ? std::optional<QString>(auth.selectedStore()->id())
                                      : std::nullopt,
                                  auth.selectedStoreBackend()};
            });
        ref.watch(connectivityStatusProvider);
        auto holder = ref.notifier(barcodeSettingsProvider);
        if (storeChosen && storeId && backend != StoreBackend::restaurant)
            co_await holder->fetchFromApi();
        co_return true;
    },
    barcodeSettingsEntryOptions(u"barcodeSettingsInitProvider"_s));

} // namespace kelvra

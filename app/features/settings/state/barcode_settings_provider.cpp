#include "features/settings/state/barcode_settings_provider.h"

#include "data/api/endpoints/pos_api.h"
#include "data/local/cache_keys.h"
#include "data/local/database/database_provider.h"
#include "data/models/record_format_exception.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "services/connectivity_service.h"
#include "session/session_context.h"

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

const StoreDocument<BarcodeSettingsModel> kBarcodeSettingsDocument{
    .what = u"barcode settings"_s,
    .cachedMustBeObject = true,
    .decode = [](const Json &json) { return BarcodeSettingsModel::fromJson(json); },
    .encode =
        [](const BarcodeSettingsModel &settings) {
            return QString::fromUtf8(json::dump(settings.toJson()));
        },
    .read = &PosApi::getBarcodeSettings,
    // A null "data" is a store without a layout of its own; an answer that is not an object
    // (a cut-off or garbled body reaches here as its text) is a failed read, never "no layout".
    .fromReadAnswer = [](const Json &answer) -> std::optional<BarcodeSettingsModel> {
        if (!answer.is_object())
            throw RecordFormatException(u"Invalid barcode settings response"_s);
        const Json &data = json::member(answer, "data");
        if (data.is_null())
            return std::nullopt;
        if (!data.is_object())
            throw RecordFormatException(
                u"Invalid barcode settings response: \"data\" is not an object"_s);
        return BarcodeSettingsModel::fromJson(data);
    },
};

const StoreDocument<LocalBarcodeOverrides> kBarcodeOverridesDocument{
    .what = u"barcode overrides"_s,
    .cachedMustBeObject = true,
    .decode = [](const Json &json) { return LocalBarcodeOverrides::fromJson(json); },
    .encode =
        [](const LocalBarcodeOverrides &overrides) {
            return QString::fromUtf8(json::dump(overrides.toJson()));
        },
};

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
    , m_documents(kBarcodeSettingsDocument, std::move(api), database, cache_keys::barcodeSettings)
    , m_overrides(kBarcodeOverridesDocument, nullptr, database,
                  cache_keys::barcodeSettingsOverrides)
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
    try {
        auto readingSettings = m_documents.cached();
        const std::optional<BarcodeSettingsModel> settings = co_await std::move(readingSettings);
        if (!life) {
            done->setDone();
            co_return;
        }
        if (settings && !m_serverCopyApplied) {
            BarcodeSettingsState next = state();
            next.apiSettings = *settings;
            setState(std::move(next));
        }
        auto readingOverrides = m_overrides.cached();
        const std::optional<LocalBarcodeOverrides> overrides = co_await std::move(readingOverrides);
        if (life && overrides && !m_overridesEdited) {
            BarcodeSettingsState next = state();
            next.localOverrides = *overrides;
            setState(std::move(next));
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
    try {
        auto request = m_documents.fetch();
        const std::optional<BarcodeSettingsModel> fresh = co_await std::move(request);
        if (!life)
            co_return;
        if (!fresh) {
            BarcodeSettingsState next = state();
            next.isLoading = false;
            setState(std::move(next));
            co_return;
        }
        m_serverCopyApplied = true;
        BarcodeSettingsState next = state();
        next.apiSettings = *fresh;
        next.isLoading = false;
        next.lastFetched = m_clock.now();
        setState(std::move(next));
        auto writing = m_documents.store(*fresh);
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

namespace {

// Takes nothing of the holder, which may go while the cache works.
QCoro::Task<> barcodeOverridesWrite(StoreDocumentRepository<LocalBarcodeOverrides> overrides,
                                    std::optional<LocalBarcodeOverrides> next,
                                    std::shared_ptr<SharedResult<void>> written)
{
    if (next) {
        try {
            auto writing = overrides.store(*next);
            co_await std::move(writing);
        } catch (...) {
            qCDebug(lcBarcodeSettings).noquote()
                << u"Failed to persist barcode overrides: "_s + describe(std::current_exception());
        }
    } else {
        try {
            auto removing = overrides.forget();
            co_await std::move(removing);
        } catch (...) {
            qCDebug(lcBarcodeSettings).noquote()
                << u"Failed to clear barcode overrides: "_s + describe(std::current_exception());
        }
    }
    written->setDone();
}

} // namespace

QCoro::Task<> BarcodeSettingsNotifier::editOverrides(OverridesEdit edit)
{
    const LifeToken life = lifeToken();
    auto edits = m_edits;
    auto written = std::make_shared<SharedResult<void>>();
    // The turn covers the wait for the cached load, the state change and the start of the
    // write, not the write itself: once loaded, an edit shows at once, and the cache's one
    // worker takes the writes in the order the state changed.
    auto turn = edits->run([this, life, edit = std::move(edit), written]() -> QCoro::Task<> {
        // Edits build on the cached overrides, never on an empty set that the load would
        // replace.
        co_await initialized();
        if (!life) {
            written->setDone();
            co_return;
        }
        const std::optional<std::optional<LocalBarcodeOverrides>> next =
            edit(state().localOverrides.value_or(LocalBarcodeOverrides()));
        if (!next) {
            written->setDone();
            co_return;
        }
        m_overridesEdited = true;
        BarcodeSettingsState changed = state();
        changed.localOverrides = *next;
        setState(std::move(changed));
        m_tasks.start(barcodeOverridesWrite(m_overrides, *next, written),
                      u"BarcodeSettingsNotifier::writeOverrides"_s);
    });
    co_await std::move(turn);
    co_await written->wait();
}

QCoro::Task<> BarcodeSettingsNotifier::updateOverride(LocalBarcodeOverrides::Changes changes)
{
    return editOverrides([changes](const LocalBarcodeOverrides &current)
                             -> std::optional<std::optional<LocalBarcodeOverrides>> {
        return std::optional<LocalBarcodeOverrides>(current.copyWith(changes));
    });
}

QCoro::Task<> BarcodeSettingsNotifier::updateLocalOverrides(LocalBarcodeOverrides overrides)
{
    return editOverrides([overrides](const LocalBarcodeOverrides &)
                             -> std::optional<std::optional<LocalBarcodeOverrides>> {
        return std::optional<LocalBarcodeOverrides>(overrides);
    });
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
    return editOverrides(
        [weight, prefix = std::move(prefix), add](const LocalBarcodeOverrides &current)
            -> std::optional<std::optional<LocalBarcodeOverrides>> {
            QStringList list =
                weight ? current.additionalWeightPrefixes() : current.additionalPricePrefixes();
            if (add) {
                if (list.contains(prefix))
                    return std::nullopt;
                list.append(prefix);
            } else {
                list.removeAll(prefix);
            }
            LocalBarcodeOverrides::Changes changes;
            if (weight)
                changes.additionalWeightPrefixes = list;
            else
                changes.additionalPricePrefixes = list;
            return std::optional<LocalBarcodeOverrides>(current.copyWith(changes));
        });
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
    return editOverrides(
        [](const LocalBarcodeOverrides &) -> std::optional<std::optional<LocalBarcodeOverrides>> {
            return std::optional<LocalBarcodeOverrides>();
        });
}

const NotifierProvider<BarcodeSettingsNotifier> barcodeSettingsProvider(
    [](Ref &ref) {
        // A new holder for each store: the cache entries belong to the store signed in to.
        ref.watchSelect(sessionContextProvider, [](const AuthState &auth) {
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

const Provider<EffectiveBarcodeSettings> effectiveBarcodeSettingsProvider(
    [](Ref &ref) { return ref.watch(barcodeSettingsProvider).effectiveSettings(); },
    barcodeSettingsEntryOptions(u"effectiveBarcodeSettingsProvider"_s));

const FutureProvider<bool> barcodeSettingsInitProvider(
    [](Ref &ref) -> QCoro::Task<bool> {
        const auto [storeChosen, storeId, backend] =
            ref.watchSelect(sessionContextProvider, [](const AuthState &auth) {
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

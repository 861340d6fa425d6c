#include "features/settings/state/receipt_settings_provider.h"

#include "data/api/endpoints/pos_api.h"
#include "data/api/uncertain_outcome.h"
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

Q_LOGGING_CATEGORY(lcReceiptSettings, "kelvra.ReceiptSettings")

namespace {

ProviderOptions receiptSettingsEntryOptions(const QString &name)
{
    return ProviderOptions{name, false, QStringList{QString::fromLatin1(kStoreScopedTag)}};
}

// The selected store's backend (retail when none is named) and identifier.
std::pair<StoreBackend, std::optional<QString>> receiptSettingsStoreOf(const AuthState &auth)
{
    return {auth.selectedStoreBackend().value_or(StoreBackend::retail),
            auth.selectedStore() ? std::optional<QString>(auth.selectedStore()->id())
                                 : std::nullopt};
}

// Cached as the whole answer's "data"; a change answers with the receipt settings alone.
const StoreDocument<ReceiptSettingsResponse, ReceiptSettingsModel> kReceiptSettingsDocument{
    .what = u"receipt settings"_s,
    .decode = [](const Json &json) { return ReceiptSettingsResponse::fromJson(json); },
    .encode = [](const ReceiptSettingsResponse &response) { return response.toJsonString(); },
    .read = &PosApi::getReceiptSettings,
    .update = &PosApi::updateReceiptSettings,
    .reset = &PosApi::resetReceiptSettings,
    .fromReadAnswer = [](const Json &answer) -> std::optional<ReceiptSettingsResponse> {
        const Json &data = json::member(answer, "data");
        if (!data.is_object())
            throw RecordFormatException(u"Invalid receipt settings response"_s);
        return ReceiptSettingsResponse::fromJson(data);
    },
    .fromSaveAnswer = [](const Json &answer) -> std::optional<ReceiptSettingsModel> {
        // A 2xx whose body is no JSON object (cut off, garbled, a portal's page) may still
        // have changed the settings: it is no success, and the holder reads them again.
        if (!answer.is_object())
            throw UnreadableAnswerException(u"the answer to a receipt settings change is not a "
                                            u"JSON object"_s);
        const Json &stored = json::member(json::member(answer, "data"), "receipt");
        if (!stored.is_object())
            return std::nullopt;
        return ReceiptSettingsModel::fromJson(stored);
    },
};

// Whether `receipt` holds every value of `changes`, each read the way the record reads it;
// a nested object ("social_handles") is compared on the members given.
bool receiptSettingsHoldChanges(const ReceiptSettingsModel &receipt, const Json &changes)
{
    const Json held = receipt.toJson();
    Json wanted = held;
    for (const auto &[key, value] : changes.items()) {
        if (value.is_object() && wanted[key].is_object()) {
            for (const auto &[member, memberValue] : value.items())
                wanted[key][member] = memberValue;
        } else {
            wanted[key] = value;
        }
    }
    const Json expected = ReceiptSettingsModel::fromJson(wanted).toJson();
    for (const auto &[key, value] : changes.items()) {
        if (json::member(held, key) != json::member(expected, key))
            return false;
    }
    return true;
}

} // namespace

ReceiptSettingsNotifier::ReceiptSettingsNotifier(std::shared_ptr<PosApi> api,
                                                 std::shared_ptr<AppDatabase> database,
                                                 std::shared_ptr<ConnectivityService> connectivity,
                                                 Clock &clock, std::optional<QString> cacheKey)
    : Notifier<ReceiptSettingsState>(ReceiptSettingsState{})
    , m_documents(kReceiptSettingsDocument, std::move(api), std::move(database),
                  std::move(cacheKey))
    , m_connectivity(std::move(connectivity))
    , m_clock(clock)
{
    m_tasks.start(loadCached(), u"ReceiptSettingsNotifier::loadCached"_s);
}

QCoro::Task<> ReceiptSettingsNotifier::initialized()
{
    auto done = m_initialized;
    co_await done->wait();
}

QCoro::Task<> ReceiptSettingsNotifier::loadCached()
{
    auto done = m_initialized;
    const LifeToken life = lifeToken();
    if (!m_documents.cacheKey()) {
        done->setDone();
        co_return;
    }
    try {
        auto reading = m_documents.cached();
        const std::optional<ReceiptSettingsResponse> cached = co_await std::move(reading);
        if (life && cached) {
            ReceiptSettingsState next = state();
            next.receipt = cached->receipt;
            next.resolved = cached->resolved;
            setState(std::move(next));
        }
    } catch (...) {
        const auto error = std::current_exception();
        qCWarning(lcReceiptSettings).noquote()
            << "Failed to load cached receipt settings:" << describe(error);
        if (life) {
            ReceiptSettingsState next = state();
            next.error = u"Failed to load saved receipt settings: "_s + userMessage(error);
            setState(std::move(next));
        }
    }
    done->setDone();
}

QCoro::Task<> ReceiptSettingsNotifier::fetchFromApi(bool force)
{
    const LifeToken life = lifeToken();
    co_await initialized();
    if (!life)
        co_return;
    // A caller arriving during a read shares it; its own `force` is not applied.
    auto read = m_read.run([this, force] { return readFromServer(force); });
    co_await std::move(read);
}

QCoro::Task<> ReceiptSettingsNotifier::readFromServer(bool force)
{
    const LifeToken life = lifeToken();
    if (!force && state().lastFetched) {
        const qint64 minutes = state().lastFetched->secsTo(m_clock.now()) / 60;
        if (minutes < kFreshMinutes)
            co_return;
    }
    if (!m_connectivity->isOnline()) {
        qCInfo(lcReceiptSettings) << "Offline - using cached receipt settings";
        co_return;
    }
    {
        ReceiptSettingsState loading = state();
        loading.isLoading = true;
        loading.error.reset();
        setState(std::move(loading));
    }
    try {
        auto request = m_documents.fetch();
        const std::optional<ReceiptSettingsResponse> fresh = co_await std::move(request);
        if (!life)
            co_return;
        ReceiptSettingsState next = state();
        next.receipt = fresh->receipt;
        next.resolved = fresh->resolved;
        next.isLoading = false;
        next.lastFetched = m_clock.now();
        setState(std::move(next));
        auto writing = m_documents.store(*fresh);
        co_await std::move(writing);
    } catch (...) {
        const auto error = std::current_exception();
        qCWarning(lcReceiptSettings).noquote()
            << "Failed to fetch receipt settings:" << describe(error);
        if (life) {
            ReceiptSettingsState next = state();
            next.isLoading = false;
            next.error = u"Failed to fetch receipt settings: "_s + userMessage(error);
            setState(std::move(next));
        }
    }
}

QCoro::Task<bool> ReceiptSettingsNotifier::updateSettings(Json changes)
{
    return save(SaveKind::update, std::move(changes));
}

QCoro::Task<bool> ReceiptSettingsNotifier::resetToDefaults()
{
    return save(SaveKind::reset, Json::object());
}

QCoro::Task<bool> ReceiptSettingsNotifier::save(SaveKind kind, Json changes)
{
    const LifeToken life = lifeToken();
    // The turn is taken now, so saves reach the server and land in the state in call order.
    auto saves = m_saves;
    auto turn = saves->run([this, life, kind, changes]() -> QCoro::Task<bool> {
        co_await initialized();
        if (!life || !m_documents.cacheKey())
            co_return false;
        if (kind == SaveKind::update && (!changes.is_object() || changes.empty()))
            co_return true;
        {
            ReceiptSettingsState saving = state();
            saving.isSaving = true;
            saving.error.reset();
            setState(std::move(saving));
        }
        std::exception_ptr unreadable;
        try {
            auto request =
                kind == SaveKind::update ? m_documents.update(changes) : m_documents.reset();
            const std::optional<ReceiptSettingsModel> stored = co_await std::move(request);
            if (!life)
                co_return false;
            ReceiptSettingsState next = state();
            next.isSaving = false;
            if (stored) {
                next.receipt = *stored;
                next.lastFetched = m_clock.now();
            }
            const bool changed = stored.has_value();
            setState(std::move(next));
            if (changed)
                co_await persistCurrent();
            co_return true;
        } catch (const UnreadableAnswerException &) {
            unreadable = std::current_exception();
        } catch (...) {
            const auto error = std::current_exception();
            const bool update = kind == SaveKind::update;
            qCWarning(lcReceiptSettings).noquote() << (update ? "Failed to update receipt settings:"
                                                              : "Failed to reset receipt settings:")
                                                   << describe(error);
            if (life) {
                ReceiptSettingsState next = state();
                next.isSaving = false;
                next.error =
                    (update ? u"Failed to save: "_s : u"Failed to reset: "_s) + userMessage(error);
                setState(std::move(next));
            }
            co_return false;
        }
        auto settling = settleUnreadableSave(kind, changes, unreadable);
        co_return co_await std::move(settling);
    });
    co_return co_await std::move(turn);
}

QCoro::Task<bool> ReceiptSettingsNotifier::settleUnreadableSave(SaveKind kind, Json changes,
                                                                std::exception_ptr error)
{
    const LifeToken life = lifeToken();
    const bool update = kind == SaveKind::update;
    qCWarning(lcReceiptSettings).noquote()
        << (update ? "Receipt settings change answered unreadably; reading them again:"
                   : "Receipt settings reset answered unreadably; reading them again:")
        << describe(error);
    // A read already running may have left before the change landed: the forced read after
    // it is the one that tells.
    if (m_read.isRunning()) {
        auto joining = m_read.run([this] { return readFromServer(true); });
        co_await std::move(joining);
        if (!life)
            co_return false;
    }
    auto reading = m_read.run([this] { return readFromServer(true); });
    co_await std::move(reading);
    if (!life)
        co_return false;
    // Only a change the server now shows counts as saved; a reset's defaults are the
    // server's own, so an unreadable reset is never taken as done.
    const bool confirmed = update && receiptSettingsHoldChanges(state().receipt, changes);
    ReceiptSettingsState next = state();
    next.isSaving = false;
    if (!confirmed)
        next.error = (update ? u"Failed to save: "_s : u"Failed to reset: "_s) + userMessage(error);
    setState(std::move(next));
    co_return confirmed;
}

QCoro::Task<> ReceiptSettingsNotifier::persistCurrent()
{
    // The server has the change; a cache that cannot take it only costs the offline copy.
    try {
        auto writing =
            m_documents.store(ReceiptSettingsResponse{state().receipt, state().resolved});
        co_await std::move(writing);
    } catch (...) {
        qCWarning(lcReceiptSettings).noquote()
            << "Failed to persist receipt settings:" << describe(std::current_exception());
    }
}

const NotifierProvider<ReceiptSettingsNotifier> receiptSettingsProvider(
    [](Ref &ref) {
        const auto [backend, storeId] =
            ref.watchSelect(sessionContextProvider, receiptSettingsStoreOf);
        std::optional<QString> key;
        if (storeId)
            key = cache_keys::receiptSettingsFor(storeBackendName(backend), *storeId);
        return std::make_shared<ReceiptSettingsNotifier>(
            ref.watch(posApiProvider), ref.watch(databaseProvider),
            ref.watch(connectivityServiceProvider), *ref.read(clockProvider), std::move(key));
    },
    receiptSettingsEntryOptions(u"receiptSettingsProvider"_s));

const Provider<ReceiptSettingsModel> effectiveReceiptSettingsProvider(
    [](Ref &ref) { return ref.watch(receiptSettingsProvider).receipt; },
    receiptSettingsEntryOptions(u"effectiveReceiptSettingsProvider"_s));

const FutureProvider<bool> receiptSettingsInitProvider(
    [](Ref &ref) -> QCoro::Task<bool> {
        const auto [staff, storeId, backend] =
            ref.watchSelect(sessionContextProvider, [](const AuthState &auth) {
                return std::tuple{auth.status() == AuthStatus::staffLoggedIn,
                                  auth.selectedStore()
                                      ? std::optional<QString>(auth.selectedStore()->id())
                                      : std::nullopt,
                                  auth.selectedStoreBackend()};
            });
        ref.watch(connectivityStatusProvider);
        auto holder = ref.notifier(receiptSettingsProvider);
        co_await holder->initialized();
        if (staff && storeId && backend != StoreBackend::restaurant)
            co_await holder->fetchFromApi();
        co_return true;
    },
    receiptSettingsEntryOptions(u"receiptSettingsInitProvider"_s));

} // namespace kelvra

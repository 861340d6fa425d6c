#include "features/settings/state/invoice_settings_provider.h"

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

#include <QtCore/QLoggingCategory>

using namespace Qt::StringLiterals;

namespace kelvra {

Q_LOGGING_CATEGORY(lcInvoiceSettings, "kelvra.InvoiceSettings")

namespace {

// "data" → "invoice" when both are objects, else none.
std::optional<InvoiceSettingsModel> invoiceSettingsOf(const Json &answer)
{
    const Json &invoice = json::member(json::member(answer, "data"), "invoice");
    if (!invoice.is_object())
        return std::nullopt;
    return InvoiceSettingsModel::fromJson(invoice);
}

// A 2xx whose body is not a JSON object (cut off, HTML, plain text) may still have stored the
// change: the caller reads the settings again rather than guessing.
std::optional<InvoiceSettingsModel> invoiceSettingsOfSave(const Json &answer)
{
    if (!answer.is_object())
        throw UnreadableAnswerException(u"the answer is not a JSON object"_s);
    return invoiceSettingsOf(answer);
}

// Whether `held` carries every change as the record reads it (null texts as their defaults).
bool invoiceSettingsHoldChanges(const InvoiceSettingsModel &before, const Json &changes,
                                const InvoiceSettingsModel &held)
{
    Json expected = before.toJson();
    for (const auto &[key, value] : changes.items())
        expected[key] = value;
    const Json wanted = InvoiceSettingsModel::fromJson(expected).toJson();
    const Json actual = held.toJson();
    for (const auto &[key, value] : changes.items()) {
        if (!wanted.contains(key) || wanted[key] != actual[key])
            return false;
    }
    return true;
}

const StoreDocument<InvoiceSettingsModel> kInvoiceSettingsDocument{
    .what = u"invoice settings"_s,
    .decode = [](const Json &json) { return InvoiceSettingsModel::fromJson(json); },
    .encode =
        [](const InvoiceSettingsModel &settings) {
            return QString::fromUtf8(json::dump(settings.toJson()));
        },
    .read = &PosApi::getInvoiceSettings,
    .update = &PosApi::updateInvoiceSettings,
    .reset = &PosApi::resetInvoiceSettings,
    .fromReadAnswer = invoiceSettingsOf,
    .fromSaveAnswer = invoiceSettingsOfSave,
};

} // namespace

InvoiceSettingsNotifier::InvoiceSettingsNotifier(std::shared_ptr<PosApi> api,
                                                 std::shared_ptr<AppDatabase> database,
                                                 std::shared_ptr<ConnectivityService> connectivity,
                                                 Clock &clock)
    : Notifier<InvoiceSettingsState>(InvoiceSettingsState{})
    , m_documents(kInvoiceSettingsDocument, std::move(api), std::move(database),
                  cache_keys::invoiceSettings)
    , m_connectivity(std::move(connectivity))
    , m_clock(clock)
{
    m_tasks.start(loadCached(), u"InvoiceSettingsNotifier::loadCached"_s);
}

QCoro::Task<> InvoiceSettingsNotifier::initialized()
{
    auto done = m_initialized;
    co_await done->wait();
}

QCoro::Task<> InvoiceSettingsNotifier::loadCached()
{
    auto done = m_initialized;
    const LifeToken life = lifeToken();
    try {
        auto reading = m_documents.cached();
        const std::optional<InvoiceSettingsModel> cached = co_await std::move(reading);
        if (life && cached) {
            InvoiceSettingsState next = state();
            next.settings = *cached;
            setState(std::move(next));
        }
    } catch (...) {
        qCWarning(lcInvoiceSettings).noquote()
            << "Failed to load cached invoice settings:" << describe(std::current_exception());
    }
    done->setDone();
}

QCoro::Task<> InvoiceSettingsNotifier::fetch(bool force)
{
    const LifeToken life = lifeToken();
    // A late cache load must not overwrite a server copy.
    co_await initialized();
    if (!life)
        co_return;
    if (!force && state().lastFetched && state().lastFetched->secsTo(m_clock.now()) / 60 < 5)
        co_return;
    if (!m_connectivity->isOnline())
        co_return;
    {
        InvoiceSettingsState loading = state();
        loading.isLoading = true;
        loading.error.reset();
        setState(std::move(loading));
    }
    const quint64 savesBefore = m_savesLanded;
    try {
        auto request = m_documents.fetch();
        const std::optional<InvoiceSettingsModel> invoice = co_await std::move(request);
        if (!life)
            co_return;
        InvoiceSettingsState next = state();
        next.isLoading = false;
        // A copy read before a save landed is older than the one that save showed.
        if (!invoice || m_savesLanded != savesBefore) {
            setState(std::move(next));
            co_return;
        }
        next.settings = *invoice;
        next.lastFetched = m_clock.now();
        const InvoiceSettingsModel fresh = next.settings;
        setState(std::move(next));
        co_await persist(fresh);
    } catch (...) {
        const auto error = std::current_exception();
        qCWarning(lcInvoiceSettings).noquote()
            << "Unable to load invoice settings:" << describe(error);
        if (life) {
            InvoiceSettingsState next = state();
            next.isLoading = false;
            next.error = u"Unable to load invoice settings: "_s + userMessage(error);
            setState(std::move(next));
        }
    }
}

QCoro::Task<bool> InvoiceSettingsNotifier::update(Json changes)
{
    if (!changes.is_object() || changes.empty())
        co_return true;
    const LifeToken life = lifeToken();
    auto saves = m_saves;
    auto turn = saves->run([this, life, changes]() -> QCoro::Task<bool> {
        co_await initialized();
        if (!life)
            co_return false;
        {
            InvoiceSettingsState saving = state();
            saving.isSaving = true;
            saving.error.reset();
            setState(std::move(saving));
        }
        const InvoiceSettingsModel before = state().settings;
        std::optional<QString> unreadableReason;
        try {
            auto request = m_documents.update(changes);
            const std::optional<InvoiceSettingsModel> invoice = co_await std::move(request);
            if (!life)
                co_return false;
            InvoiceSettingsState next = state();
            next.isSaving = false;
            if (invoice) {
                next.settings = *invoice;
                next.lastFetched = m_clock.now();
                ++m_savesLanded;
            }
            const bool changed = invoice.has_value();
            const InvoiceSettingsModel saved = next.settings;
            setState(std::move(next));
            if (changed)
                co_await persistQuietly(saved);
            co_return true;
        } catch (const UnreadableAnswerException &unreadable) {
            unreadableReason = u"Unable to save: "_s + unreadable.message();
        } catch (...) {
            const auto error = std::current_exception();
            if (life) {
                InvoiceSettingsState next = state();
                next.isSaving = false;
                next.error = u"Unable to save: "_s + userMessage(error);
                setState(std::move(next));
            }
            co_return false;
        }
        if (!life)
            co_return false;
        auto rereading = rereadAfterUnreadable(*unreadableReason);
        const std::optional<InvoiceSettingsModel> held = co_await std::move(rereading);
        co_return life &&held &&invoiceSettingsHoldChanges(before, changes, *held);
    });
    co_return co_await std::move(turn);
}

QCoro::Task<bool> InvoiceSettingsNotifier::reset()
{
    const LifeToken life = lifeToken();
    auto saves = m_saves;
    auto turn = saves->run([this, life]() -> QCoro::Task<bool> {
        co_await initialized();
        if (!life)
            co_return false;
        {
            InvoiceSettingsState saving = state();
            saving.isSaving = true;
            saving.error.reset();
            setState(std::move(saving));
        }
        std::optional<QString> unreadableReason;
        try {
            auto request = m_documents.reset();
            const std::optional<InvoiceSettingsModel> invoice = co_await std::move(request);
            if (!life)
                co_return false;
            if (!invoice)
                throw RecordFormatException(u"Invalid invoice settings response"_s);
            InvoiceSettingsState next = state();
            next.isSaving = false;
            next.settings = *invoice;
            next.lastFetched = m_clock.now();
            ++m_savesLanded;
            const InvoiceSettingsModel restored = next.settings;
            setState(std::move(next));
            co_await persistQuietly(restored);
            co_return true;
        } catch (const UnreadableAnswerException &unreadable) {
            unreadableReason = u"Unable to reset: "_s + unreadable.message();
        } catch (...) {
            const auto error = std::current_exception();
            if (life) {
                InvoiceSettingsState next = state();
                next.isSaving = false;
                next.error = u"Unable to reset: "_s + userMessage(error);
                setState(std::move(next));
            }
            co_return false;
        }
        // Whether the defaults were restored is not known: the screen shows what the server
        // holds now, and the reset counts as failed.
        if (!life)
            co_return false;
        auto rereading = rereadAfterUnreadable(*unreadableReason);
        co_await std::move(rereading);
        co_return false;
    });
    co_return co_await std::move(turn);
}

QCoro::Task<std::optional<InvoiceSettingsModel>>
InvoiceSettingsNotifier::rereadAfterUnreadable(QString reason)
{
    const LifeToken life = lifeToken();
    qCWarning(lcInvoiceSettings).noquote() << reason;
    std::optional<InvoiceSettingsModel> held;
    std::optional<QString> rereadFailure;
    try {
        auto request = m_documents.fetch();
        held = co_await std::move(request);
    } catch (...) {
        rereadFailure = userMessage(std::current_exception());
    }
    if (!life)
        co_return std::nullopt;
    InvoiceSettingsState next = state();
    next.isSaving = false;
    if (held) {
        next.settings = *held;
        next.lastFetched = m_clock.now();
        ++m_savesLanded;
        next.error = reason + u" The settings shown were read again from the server."_s;
    } else {
        next.error = reason + u" Reading the settings again failed: "_s +
                     rereadFailure.value_or(u"the answer holds no invoice settings"_s);
    }
    setState(std::move(next));
    if (held)
        co_await persistQuietly(*held);
    co_return held;
}

QCoro::Task<> InvoiceSettingsNotifier::persist(InvoiceSettingsModel settings)
{
    auto writing = m_documents.store(std::move(settings));
    co_await std::move(writing);
}

QCoro::Task<> InvoiceSettingsNotifier::persistQuietly(InvoiceSettingsModel settings)
{
    // The server has the change; a cache that cannot take it only costs the offline copy.
    try {
        co_await persist(std::move(settings));
    } catch (...) {
        qCWarning(lcInvoiceSettings).noquote()
            << "Failed to persist invoice settings:" << describe(std::current_exception());
    }
}

QString invoiceSettingsFieldText(const InvoiceSettingsModel &settings, const QString &key)
{
    const Json all = settings.toJson();
    const std::string name = key.toStdString();
    if (!all.contains(name) || all[name].is_null())
        return QString();
    return json::textOf(all[name]);
}

bool invoiceSettingsFlag(const InvoiceSettingsModel &settings, const QString &key)
{
    const Json all = settings.toJson();
    const std::string name = key.toStdString();
    return all.contains(name) && all[name].is_boolean() && all[name].get<bool>();
}

Json invoiceSettingsTextChange(const QString &key, const QString &text)
{
    Json changes = Json::object();
    changes[key.toStdString()] = text.isEmpty() ? Json() : json::fromQString(text);
    return changes;
}

Json invoiceSettingsFlagChange(const QString &key, bool on)
{
    Json changes = Json::object();
    changes[key.toStdString()] = on;
    return changes;
}

const NotifierProvider<InvoiceSettingsNotifier> invoiceSettingsProvider(
    [](Ref &ref) {
        return std::make_shared<InvoiceSettingsNotifier>(
            ref.watch(posApiProvider), ref.watch(databaseProvider),
            ref.watch(connectivityServiceProvider), *ref.read(clockProvider));
    },
    ProviderOptions{u"invoiceSettingsProvider"_s, false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra

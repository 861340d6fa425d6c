#include "features/restaurant/state/cash_drawer_provider.h"

#include "data/api/request_failure.h"
#include "data/api/restaurant/cash_drawer_api.h"
#include "features/auth/state/auth_provider.h"
#include "features/auth/state/auth_state.h"
#include "features/restaurant/state/cash_drawer_api_provider.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_tag.h"
#include "storage/secure_storage_provider.h"
#include "storage/secure_storage_service.h"

#include <QtCore/QStringList>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

// `_data`: the payload of a drawer answer, which must be an object.
Json cashDrawerData(const Json &answer)
{
    const Json &data = json::member(answer, "data");
    if (!data.is_object())
        throw FormatException(u"Invalid cash drawer response."_s);
    return data;
}

std::optional<QString> cashDrawerText(const Json &object, std::string_view key)
{
    const Json &value = json::member(object, key);
    if (!value.is_string())
        return std::nullopt;
    return json::textOf(value);
}

bool cashDrawerTerminalRegistered(const Json &terminals, const QString &terminalId)
{
    return std::any_of(terminals.begin(), terminals.end(), [&terminalId](const Json &terminal) {
        const Json &id = json::member(terminal, "id");
        return (id.is_string() || id.is_number()) && json::textOf(id) == terminalId;
    });
}

// The text of one member of a refusal's "errors": a list's messages joined by spaces.
QString cashDrawerErrorLine(const Json &value)
{
    if (!value.is_array())
        return json::textOf(value);
    QStringList parts;
    for (const Json &message : value)
        parts << json::textOf(message);
    return parts.join(u' ');
}

// The store values a holder is made for: identifier, backend kind and currency.
struct CashDrawerScope {
    QString storeId;
    std::optional<StoreBackend> backend;
    std::optional<QString> currency;
    bool operator==(const CashDrawerScope &) const = default;
};

CashDrawerScope cashDrawerScopeOf(const AuthState &auth)
{
    CashDrawerScope scope;
    if (const auto &store = auth.selectedStore()) {
        scope.storeId = store->id();
        scope.currency = store->currency();
    }
    scope.backend = auth.selectedStoreBackend();
    return scope;
}

} // namespace

CashDrawerState CashDrawerState::copyWith(const Changes &changes) const
{
    CashDrawerState next = *this;
    if (changes.configuration)
        next.configuration = *changes.configuration;
    if (changes.denominations)
        next.denominations = *changes.denominations;
    if (changes.terminalId)
        next.terminalId = *changes.terminalId;
    if (changes.clearTerminal)
        next.terminalId.reset();
    if (changes.isLoading)
        next.isLoading = *changes.isLoading;
    if (changes.isSaving)
        next.isSaving = *changes.isSaving;
    if (changes.loaded)
        next.loaded = *changes.loaded;
    if (changes.error)
        next.error = *changes.error;
    if (changes.clearError)
        next.error.reset();
    return next;
}

bool CashDrawerState::isOpen() const
{
    return session && cashDrawerText(*session, "status") == u"open"_s;
}

std::optional<QString> CashDrawerState::sessionId() const
{
    if (!session)
        return std::nullopt;
    return cashDrawerText(*session, "id");
}

QString CashDrawerState::currency() const
{
    if (session) {
        if (std::optional<QString> own = cashDrawerText(*session, "currency"))
            return *own;
    }
    return cashDrawerText(configuration, "currency").value_or(QString());
}

bool CashDrawerState::perTerminal() const
{
    return cashDrawerText(configuration, "mode") == u"terminal"_s;
}

QString cashError(std::exception_ptr failure)
{
    try {
        std::rethrow_exception(failure);
    } catch (const RequestFailure &request) {
        if (request.response() && request.response()->body.is_object()) {
            const Json &body = request.response()->body;
            const Json &errors = json::member(body, "errors");
            if (errors.is_object() && !errors.empty()) {
                QStringList lines;
                for (const auto &[field, messages] : errors.items())
                    lines << cashDrawerErrorLine(messages);
                return lines.join(u'\n');
            }
            if (std::optional<QString> message = cashDrawerText(body, "message"))
                return *message;
        }
    } catch (...) {
    }
    return userMessage(failure);
}

CashDrawerNotifier::CashDrawerNotifier(std::shared_ptr<CashDrawerApi> api,
                                       std::shared_ptr<SecureStorageService> storage,
                                       QString restaurantId)
    : Notifier<CashDrawerState>(CashDrawerState{})
    , m_api(std::move(api))
    , m_storage(std::move(storage))
    , m_restaurantId(std::move(restaurantId))
{}

bool CashDrawerNotifier::current(const LifeToken &life, std::uint64_t generation) const
{
    return life && generation == m_generation;
}

QCoro::Task<> CashDrawerNotifier::load()
{
    const LifeToken life = lifeToken();
    if (state().isSaving)
        co_return;
    const std::uint64_t generation = ++m_generation;
    CashDrawerState::Changes starting;
    starting.isLoading = true;
    starting.clearError = true;
    setState(state().copyWith(starting));

    const auto api = m_api;
    const auto storage = m_storage;
    const QString terminalKey = StorageKeys::restaurantCashTerminal(m_restaurantId);
    std::exception_ptr failure;
    try {
        auto configurationReading = api->configuration();
        const Json configuration = cashDrawerData(co_await std::move(configurationReading));
        auto denominationsReading = api->denominations();
        const DenominationPreset denominations =
            DenominationPreset::fromJson(cashDrawerData(co_await std::move(denominationsReading)));
        // A failed read counts as no assignment.
        auto terminalReading = storage->read(terminalKey);
        std::optional<QString> terminalId = co_await std::move(terminalReading);
        if (terminalId && terminalId->isEmpty())
            terminalId.reset();

        const Json &terminals = json::member(configuration, "terminals");
        if (!terminals.is_array())
            throw FormatException(u"The cash drawer configuration has no terminal list."_s);
        const bool shared = cashDrawerText(configuration, "mode") == u"shared"_s;
        // A shared drawer, or a terminal no longer registered: the assignment is forgotten.
        if (terminalId && (shared || !cashDrawerTerminalRegistered(terminals, *terminalId))) {
            terminalId.reset();
            auto forgetting = storage->remove(terminalKey);
            co_await std::move(forgetting);
        }
        if (!current(life, generation))
            co_return;
        CashDrawerState::Changes configured;
        configured.configuration = configuration;
        configured.denominations = denominations;
        configured.terminalId = terminalId;
        configured.clearTerminal = !terminalId;
        configured.loaded = true;
        setState(state().copyWith(configured));

        std::optional<Json> session;
        Json summary = Json::object();
        if (shared || terminalId) {
            auto sessionReading = api->currentSession(shared ? std::nullopt : terminalId);
            const Json payload = cashDrawerData(co_await std::move(sessionReading));
            const Json &served = json::member(payload, "session");
            if (served.is_object())
                session = served;
            const Json &servedSummary = json::member(payload, "summary");
            if (servedSummary.is_object())
                summary = servedSummary;
            else if (session)
                throw FormatException(u"Missing session reconciliation."_s);
        }
        if (!current(life, generation))
            co_return;
        QList<Json> transactions;
        if (session) {
            const Json &movements = json::member(*session, "transactions");
            if (movements.is_array()) {
                for (auto it = movements.rbegin(); it != movements.rend(); ++it) {
                    if (it->is_object())
                        transactions.append(*it);
                }
            }
        }
        CashDrawerState done = state();
        done.session = std::move(session);
        done.transactions = std::move(transactions);
        done.summary = std::move(summary);
        done.configuration = configuration;
        done.denominations = denominations;
        done.terminalId = terminalId;
        done.isLoading = false;
        done.isSaving = false;
        done.loaded = true;
        done.error.reset();
        setState(std::move(done));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure && current(life, generation)) {
        CashDrawerState::Changes failed;
        failed.isLoading = false;
        failed.error = cashError(failure);
        setState(state().copyWith(failed));
    }
}

const NotifierProvider<CashDrawerNotifier> cashDrawerProvider(
    [](Ref &ref) {
        const CashDrawerScope scope = ref.watchSelect(authProvider, cashDrawerScopeOf);
        return std::make_shared<CashDrawerNotifier>(
            ref.watch(cashDrawerApiProvider), ref.watch(secureStorageProvider), scope.storeId);
    },
    ProviderOptions{u"cashDrawerProvider"_s, false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

} // namespace kelvra

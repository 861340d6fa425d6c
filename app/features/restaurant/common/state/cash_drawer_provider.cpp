#include "features/restaurant/common/state/cash_drawer_provider.h"

#include "data/api/request_failure.h"
#include "data/api/restaurant/cash_drawer_api.h"
#include "data/api/uncertain_outcome.h"
#include "data/repositories/restaurant/cash_drawer_repository.h"
#include "data/repositories/restaurant/restaurant_order_state_error.h"
#include "features/restaurant/common/state/restaurant_drawer_service.h"
#include "features/restaurant/common/state/restaurant_offline_sales_provider.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"
#include "services/restaurant_offline/restaurant_offline_sales.h"
#include "session/auth_state.h"
#include "session/entries/cash_drawer_api_provider.h"
#include "session/session_context.h"
#include "storage/secure_storage_provider.h"
#include "storage/secure_storage_service.h"

#include <QtCore/QStringList>

#include <algorithm>
#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

std::optional<QString> drawerProviderText(const Json &object, std::string_view key)
{
    const Json &value = json::member(object, key);
    if (!value.is_string())
        return std::nullopt;
    return json::textOf(value);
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

QList<CashDrawerMovement> CashDrawerState::movements() const
{
    return session ? session->movements() : QList<CashDrawerMovement>();
}

bool CashDrawerState::isOpen() const
{
    return session && session->status() == u"open"_s;
}

std::optional<QString> CashDrawerState::sessionId() const
{
    if (!session)
        return std::nullopt;
    return session->id();
}

QString CashDrawerState::currency() const
{
    if (session && session->currency())
        return *session->currency();
    return configuration.currency().value_or(QString());
}

bool CashDrawerState::perTerminal() const
{
    return configuration.mode() == u"terminal"_s;
}

CashDrawerActivity cashDrawerActivity(const QList<CashDrawerMovement> &transactions,
                                      CashDrawerActivityFilter filter, qsizetype limit)
{
    CashDrawerActivity activity;
    for (const CashDrawerMovement &movement : transactions) {
        if (filter != CashDrawerActivityFilter::all) {
            if (movement.isSale() != (filter == CashDrawerActivityFilter::sales))
                continue;
        }
        ++activity.matched;
        if (activity.rows.size() < limit)
            activity.rows.append(movement);
    }
    return activity;
}

bool CashDrawerState::canManage() const
{
    return configuration.canManage();
}

bool CashDrawerState::blindClose() const
{
    return session && session->blindClose();
}

QList<CashDrawerTerminal> CashDrawerState::namedTerminals() const
{
    QList<CashDrawerTerminal> named;
    for (const CashDrawerRegisteredTerminal &terminal : configuration.terminals()) {
        if (terminal.idIsText && terminal.name)
            named.append({terminal.id, *terminal.name});
    }
    return named;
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
            if (std::optional<QString> message = drawerProviderText(body, "message"))
                return *message;
        }
    } catch (const RestaurantOrderStateError &refusal) {
        // A local refusal reads as its sentence alone.
        return refusal.message();
    } catch (...) {
    }
    return userMessage(failure);
}

CashDrawerNotifier::CashDrawerNotifier(std::shared_ptr<CashDrawerApi> api,
                                       std::shared_ptr<SecureStorageService> storage,
                                       QString restaurantId, DrawerOpener openDrawer,
                                       CloseGuard closeGuard)
    : Notifier<CashDrawerState>(CashDrawerState{})
    , m_api(std::move(api))
    , m_storage(std::move(storage))
    , m_restaurantId(std::move(restaurantId))
    , m_openDrawer(std::move(openDrawer))
    , m_closeGuard(std::move(closeGuard))
{}

bool CashDrawerNotifier::current(const LifeToken &life, const LatestLoad::Ticket &ticket) const
{
    return life && !m_forgotten && m_loads.isLatest(ticket);
}

void CashDrawerNotifier::forget()
{
    m_forgotten = true;
    m_loads.forget();
    setState(CashDrawerState{});
}

void CashDrawerNotifier::clearError()
{
    if (!mounted())
        return;
    if (std::optional<CashDrawerState> next = withoutError(state(), &CashDrawerState::error))
        setState(std::move(*next));
}

std::optional<QString> CashDrawerNotifier::errorMessage() const
{
    if (!mounted())
        return u"Restaurant changed."_s;
    return state().error;
}

QCoro::Task<bool> CashDrawerNotifier::save(std::function<QCoro::Task<Json>()> request)
{
    const LifeToken life = lifeToken();
    if (!mounted() || state().isSaving || state().isLoading)
        co_return false;
    // A load still running drops its results.
    m_loads.begin();
    CashDrawerState::Changes starting;
    starting.isSaving = true;
    starting.clearError = true;
    setState(state().copyWith(starting));

    std::exception_ptr failure;
    try {
        auto sending = request();
        const Json answer = co_await std::move(sending);
        cashDrawerData(answer);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life || !mounted())
        co_return false;
    if (failure) {
        m_lastWriteRefused = !isUncertainOutcome(failure);
        CashDrawerState::Changes failed;
        failed.isSaving = false;
        failed.error = cashError(failure);
        setState(state().copyWith(failed));
        co_return false;
    }
    m_lastWriteRefused = false;
    CashDrawerState::Changes saved;
    saved.isSaving = false;
    setState(state().copyWith(saved));
    auto reloading = load();
    co_await std::move(reloading);
    co_return life &&mounted();
}

QCoro::Task<bool> CashDrawerNotifier::openSession(QString notes, Money openingAmount,
                                                  std::optional<Json> openingCounts,
                                                  std::optional<QString> idempotencyKey)
{
    const auto api = m_api;
    auto writing = save(
        [this, api, notes, openingAmount, openingCounts, idempotencyKey]() -> QCoro::Task<Json> {
            // The currency and terminal of the moment of sending.
            const QString currency = state().currency();
            const std::optional<QString> terminalId = state().terminalId;
            auto request = api->openSession(currency, notes, openingAmount, openingCounts,
                                            terminalId, idempotencyKey);
            co_return co_await std::move(request);
        });
    co_return co_await std::move(writing);
}

QCoro::Task<bool> CashDrawerNotifier::closeSession(Money closingAmount,
                                                   std::optional<Json> closingCounts,
                                                   std::optional<QString> managerPin, QString notes,
                                                   QString sessionId,
                                                   std::optional<QString> idempotencyKey)
{
    const auto api = m_api;
    const CloseGuard guard = m_closeGuard;
    auto writing = save([api, guard, closingAmount, closingCounts, managerPin, notes, sessionId,
                         idempotencyKey]() -> QCoro::Task<Json> {
        if (guard) {
            auto checking = guard();
            co_await std::move(checking);
        }
        auto request = api->closeSession(closingAmount, closingCounts, managerPin, notes, sessionId,
                                         idempotencyKey);
        co_return co_await std::move(request);
    });
    co_return co_await std::move(writing);
}

QCoro::Task<bool> CashDrawerNotifier::recordTransaction(Money amount,
                                                        std::optional<QString> category,
                                                        QString reason, QString requestId,
                                                        QString sessionId, QString type)
{
    const auto api = m_api;
    auto writing = save([=]() {
        return api->recordTransaction(amount, category, reason, requestId, sessionId, type);
    });
    co_return co_await std::move(writing);
}

QCoro::Task<bool> CashDrawerNotifier::noSale(QString reason, QString requestId, QString sessionId)
{
    const auto api = m_api;
    const DrawerOpener open = m_openDrawer;
    auto writing = save([=]() { return api->noSale(reason, requestId, sessionId); });
    const bool recorded = co_await std::move(writing);
    // Only a recorded no-sale opens the drawer; the service itself never fails outward.
    if (recorded && open) {
        auto opening = open(requestId);
        co_await std::move(opening);
    }
    co_return recorded;
}

QCoro::Task<bool> CashDrawerNotifier::configure(Json settings)
{
    const auto api = m_api;
    auto writing = save([api, settings]() { return api->updateConfiguration(settings); });
    co_return co_await std::move(writing);
}

QCoro::Task<bool> CashDrawerNotifier::assignTerminal(std::optional<QString> terminalId)
{
    const LifeToken life = lifeToken();
    if (!mounted() || state().isSaving || state().isLoading)
        co_return false;
    if (terminalId && terminalId->isEmpty())
        terminalId.reset();
    if (state().perTerminal() && (!terminalId || !state().configuration.registers(*terminalId))) {
        CashDrawerState::Changes refused;
        refused.error = u"Select a registered terminal."_s;
        setState(state().copyWith(refused));
        co_return false;
    }
    const auto storage = m_storage;
    const QString key = StorageKeys::restaurantCashTerminal(m_restaurantId);
    std::exception_ptr failure;
    try {
        if (terminalId) {
            auto storing = storage->write(key, *terminalId);
            co_await std::move(storing);
        } else {
            auto deleting = storage->remove(key);
            co_await std::move(deleting);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life || !mounted())
        co_return false;
    if (failure) {
        CashDrawerState::Changes failed;
        failed.error = cashError(failure);
        setState(state().copyWith(failed));
        co_return false;
    }
    auto reloading = load();
    co_await std::move(reloading);
    co_return life &&mounted() && !state().error;
}

QCoro::Task<> CashDrawerNotifier::load()
{
    const LifeToken life = lifeToken();
    if (!mounted() || state().isSaving)
        co_return;
    const LatestLoad::Ticket ticket = m_loads.begin();
    CashDrawerState::Changes starting;
    starting.isLoading = true;
    starting.clearError = true;
    setState(state().copyWith(starting));

    const auto api = m_api;
    const auto storage = m_storage;
    const QString terminalKey = StorageKeys::restaurantCashTerminal(m_restaurantId);
    std::exception_ptr failure;
    try {
        CashDrawerRepository drawer(api);
        auto configurationReading = drawer.configuration();
        const CashDrawerConfiguration configuration = co_await std::move(configurationReading);
        auto denominationsReading = drawer.denominations();
        const DenominationPreset denominations = co_await std::move(denominationsReading);
        // A failed read counts as no assignment.
        auto terminalReading = storage->read(terminalKey);
        std::optional<QString> terminalId = co_await std::move(terminalReading);
        if (terminalId && terminalId->isEmpty())
            terminalId.reset();

        if (!configuration.terminalsListed())
            throw FormatException(u"The cash drawer configuration has no terminal list."_s);
        const bool shared = configuration.mode() == u"shared"_s;
        // A shared drawer, or a terminal no longer registered: the assignment is forgotten.
        if (terminalId && (shared || !configuration.registers(*terminalId))) {
            terminalId.reset();
            auto forgetting = storage->remove(terminalKey);
            co_await std::move(forgetting);
        }
        if (!current(life, ticket))
            co_return;
        CashDrawerState::Changes configured;
        configured.configuration = configuration;
        configured.denominations = denominations;
        configured.terminalId = terminalId;
        configured.clearTerminal = !terminalId;
        configured.loaded = true;
        setState(state().copyWith(configured));

        CashDrawerSessionRead read;
        if (shared || terminalId) {
            auto sessionReading = drawer.currentSession(shared ? std::nullopt : terminalId);
            read = co_await std::move(sessionReading);
        }
        if (!current(life, ticket))
            co_return;
        CashDrawerState done = state();
        done.session = std::move(read.session);
        done.summary = std::move(read.summary);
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
    if (failure && current(life, ticket)) {
        CashDrawerState::Changes failed;
        failed.isLoading = false;
        failed.error = cashError(failure);
        setState(state().copyWith(failed));
    }
}

namespace {

QCoro::Task<> cashDrawerCloseGuard(ProviderContainer *container)
{
    const std::shared_ptr<RestaurantOfflineSales> sales =
        container->read(restaurantOfflineSalesProvider);
    // A journal that cannot be read (no restaurant or staff session in its scope) refuses too.
    auto reading = sales->jobs();
    const QList<Json> jobs = co_await std::move(reading);
    for (const Json &job : jobs) {
        const Json &status = json::member(job, "status");
        if (status == "pending" || status == "retry" || status == "attention")
            throw RestaurantOrderStateError(QString::fromLatin1(kCashDrawerCloseGuardMessage));
    }
}

} // namespace

const NotifierProvider<CashDrawerNotifier> cashDrawerProvider(
    [](Ref &ref) {
        const CashDrawerScope scope = ref.watchSelect(sessionContextProvider, cashDrawerScopeOf);
        ProviderContainer *container = &ref.container();
        CashDrawerNotifier::DrawerOpener openDrawer = [container](QString requestId) {
            return container->read(restaurantDrawerServiceProvider)
                ->openAfterRecordedCash(std::move(requestId), true);
        };
        CashDrawerNotifier::CloseGuard closeGuard = [container] {
            return cashDrawerCloseGuard(container);
        };
        return std::make_shared<CashDrawerNotifier>(ref.watch(cashDrawerApiProvider),
                                                    ref.watch(secureStorageProvider), scope.storeId,
                                                    std::move(openDrawer), std::move(closeGuard));
    },
    ProviderOptions{u"cashDrawerProvider"_s, false,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

namespace {

// Early, with the other holders that talk to the server: nothing of the old store's drawer
// shows or lands while the rest is forgotten. The terminal assignment is the device's and stays.
const StoreScopedForget
    kCashDrawerHolderForget(ForgetStage::repositories, 7,
                            [](ProviderContainer *container, LifeToken) -> QCoro::Task<> {
                                if (container->exists(cashDrawerProvider))
                                    container->notifier(cashDrawerProvider)->forget();
                                co_return;
                            });

} // namespace

} // namespace kelvra

// The session header comes first: its record hashing must see the global qHash overloads.
#include "features/auth/state/auth_provider.h"

#include "features/auth/state/account_session_guard_provider.h"

#include "data/api/api_client.h"
#include "data/api/endpoints/kelvra_auth_api.h"
#include "data/api/http_providers.h"
#include "data/api/request_failure.h"
#include "data/api/request_options.h"
#include "data/repositories/restaurant/staff_session_repository_provider.h"
#include "foundation/constants/storage_keys.h"
#include "foundation/errors/exceptions.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "foundation/utils/json.h"
#include "foundation/utils/log.h"
#include "storage/secure_storage_provider.h"
#include "storage/secure_storage_service.h"

#include <QtCore/QTimer>

using namespace Qt::StringLiterals;

namespace kelvra {
namespace {

const QString kPosSessionPath = u"/api/v1/auth/session"_s;

bool isSignedInStatus(AuthStatus status)
{
    return status == AuthStatus::authenticated || status == AuthStatus::storeSelected ||
           status == AuthStatus::staffLoggedIn;
}

// The part of the session a guard is built for; any change makes a new guard.
class GuardSelection {
public:
    explicit GuardSelection(const AuthState &session)
        : signedIn(isSignedInStatus(session.status()))
        , backend(session.selectedStoreBackend())
    {
        if (session.selectedStore())
            storeId = session.selectedStore()->id();
        if (session.staff())
            staffId = session.staff()->id();
    }
    bool operator==(const GuardSelection &) const = default;

    bool signedIn;
    std::optional<QString> storeId;
    std::optional<StoreBackend> backend;
    std::optional<QString> staffId;
};

// The holder is read when the expiry happens: it is the container's current one.
QCoro::Task<> expireThrough(ProviderContainer *container)
{
    const std::shared_ptr<AuthNotifier> holder = container->notifier(authProvider);
    co_await holder->expireSession();
}

bool isUnauthorized(const RequestFailure &failure)
{
    return failure.status() == 401;
}

void logUnavailable(const RequestFailure &failure)
{
    const QString status =
        failure.response() ? QString::number(failure.response()->statusCode) : u"none"_s;
    qCWarning(lcSessionGuard).noquote() << u"[SessionGuard] Session validation unavailable: "_s +
                                               failureKindName(failure.kind()) + u" ("_s + status +
                                               u")."_s;
}

void logFailure(std::exception_ptr error)
{
    QString trace;
    try {
        std::rethrow_exception(error);
    } catch (const RequestFailure &failure) {
        trace = failure.stackTrace();
    } catch (...) {
    }
    qCWarning(lcSessionGuard).noquote()
        << u"[SessionGuard] Session validation failed: "_s + describe(error) + u"\n"_s + trace;
}

} // namespace

AccountSessionGuard::AccountSessionGuard(ProviderContainer &container, Clock &clock, bool signedIn,
                                         std::optional<StoreBackend> backend, ExpireSession expire)
    : m_container(container)
    , m_clock(clock)
    , m_signedIn(signedIn)
    , m_backend(backend)
    , m_expire(std::move(expire))
{}

AccountSessionGuard::~AccountSessionGuard()
{
    dispose();
}

void AccountSessionGuard::start()
{
    if (m_disposed)
        return;
    const std::weak_ptr<AccountSessionGuard> weak = weak_from_this();
    m_timer = m_clock.createTimer();
    m_timer->start(kInterval, true,
                   [this] { m_tasks.start(check(), u"[SessionGuard] periodic check"_s); });
    QTimer::singleShot(0, [weak] {
        if (const auto guard = weak.lock())
            guard->m_tasks.start(guard->check(), u"[SessionGuard] first check"_s);
    });
}

QCoro::Task<> AccountSessionGuard::check()
{
    if (m_disposed || !m_signedIn || m_busy.isBusy())
        co_return;
    // Kept for the whole check, so the disposed flag can be read after every wait.
    const std::shared_ptr<AccountSessionGuard> self = weak_from_this().lock();
    const std::optional<BusyFlag::Guard> busy = m_busy.tryAcquire();
    std::exception_ptr failure;
    try {
        co_await runCheck();
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure)
        logFailure(failure);
}

void AccountSessionGuard::dispose()
{
    m_disposed = true;
    m_timer.reset();
}

QCoro::Task<> AccountSessionGuard::runCheck()
{
    const std::shared_ptr<SecureStorageService> storage = m_container.read(secureStorageProvider);
    const std::optional<QString> accountToken =
        co_await storage->readRequired(StorageKeys::kelvraAccessToken);
    if (m_disposed)
        co_return;
    if (!accountToken || accountToken->isEmpty()) {
        auto expiry = m_expire();
        co_await std::move(expiry);
        co_return;
    }

    const std::optional<QString> active = co_await activeToken(storage);
    if (m_disposed)
        co_return;
    const bool revoked = co_await isRevoked(*accountToken, active);
    if (!revoked || m_disposed)
        co_return;

    // A sign-in or store switch during the check changed the tokens: that 401 was for the
    // session that is already gone.
    const std::optional<QString> accountTokenNow =
        co_await storage->readRequired(StorageKeys::kelvraAccessToken);
    if (m_disposed)
        co_return;
    const std::optional<QString> activeNow = co_await activeToken(storage);
    if (m_disposed || accountTokenNow != accountToken || activeNow != active)
        co_return;
    auto expiry = m_expire();
    co_await std::move(expiry);
}

QCoro::Task<std::optional<QString>>
AccountSessionGuard::activeToken(std::shared_ptr<SecureStorageService> storage)
{
    if (m_backend != StoreBackend::restaurant) {
        const std::optional<QString> retail =
            co_await storage->readRequired(StorageKeys::authTokenRetail);
        if (retail)
            co_return retail;
        co_return co_await storage->readRequired(StorageKeys::authToken);
    }
    const std::optional<QString> restaurantId =
        co_await storage->readRequired(StorageKeys::selectedRestaurantId);
    if (m_disposed)
        co_return std::nullopt;
    const std::shared_ptr<RestaurantStaffSessionRepository> sessions =
        m_container.read(restaurantStaffSessionRepositoryProvider);
    co_return co_await sessions->authorizationToken(restaurantId.value_or(QString()));
}

QCoro::Task<bool> AccountSessionGuard::isRevoked(QString accountToken,
                                                 std::optional<QString> activeToken)
{
    // Both read before the first wait: the container is not touched once it may be gone.
    const std::shared_ptr<KelvraAuthApi> authApi = m_container.read(kelvraAuthApiProvider);
    const std::shared_ptr<ApiClient> backend = m_container.read(
        m_backend == StoreBackend::restaurant ? restaurantApiClientProvider : apiClientProvider);

    std::optional<RequestFailure> failure;
    try {
        auto accountCheck = authApi->checkSession(std::move(accountToken));
        co_await std::move(accountCheck);
    } catch (const RequestFailure &requestFailure) {
        failure = requestFailure;
    }
    if (failure) {
        if (isUnauthorized(*failure))
            co_return true;
        logUnavailable(*failure);
        co_return false;
    }
    if (m_disposed)
        co_return false;

    HttpHeaders headers;
    headers.insert("authorization", "Bearer " + activeToken.value_or(QString()).toUtf8());
    HttpResponse answer;
    try {
        auto posCheck = backend->get(kPosSessionPath, {}, RequestOptions(std::move(headers)));
        answer = co_await std::move(posCheck);
    } catch (const RequestFailure &requestFailure) {
        failure = requestFailure;
    }
    if (failure) {
        if (isUnauthorized(*failure))
            co_return true;
        logUnavailable(*failure);
        co_return false;
    }
    const Json &active = json::member(answer.body, "active");
    if (!active.is_boolean() || !active.get<bool>())
        throw FormatException(u"Invalid POS session response."_s);
    co_return false;
}

const Provider<std::shared_ptr<AccountSessionGuard>> accountSessionGuardProvider(
    [](Ref &ref) {
        const GuardSelection selection =
            ref.watchSelect(authProvider, [](const AuthState &s) { return GuardSelection(s); });
        ProviderContainer *container = &ref.container();
        auto guard = std::make_shared<AccountSessionGuard>(
            *container, *ref.read(clockProvider), selection.signedIn, selection.backend,
            [container] { return expireThrough(container); });
        ref.onDispose([guard] { guard->dispose(); });
        if (selection.signedIn)
            guard->start();
        return guard;
    },
    ProviderOptions{u"accountSessionGuardProvider"_s});

} // namespace kelvra

#include "features/restaurant/floor/state/guest_requests_provider.h"

#include "data/api/restaurant/table_qr_api.h"
#include "data/api/restaurant/table_qr_api_provider.h"
#include "features/restaurant/common/state/kds_failure.h"
#include "foundation/config/env_config.h"
#include "foundation/config/env_config_provider.h"
#include "foundation/state/provider_container.h"
#include "foundation/state/ref.h"
#include "foundation/state/store_scoped_forget.h"
#include "foundation/state/store_scoped_tag.h"
#include "foundation/utils/clock.h"
#include "foundation/utils/clock_provider.h"
#include "session/auth_state.h"
#include "session/session_context.h"

#include <QtCore/QCoreApplication>

#include <utility>

using namespace Qt::StringLiterals;

namespace kelvra {

GuestRequestsNotifier::GuestRequestsNotifier(ApiSource api, bool active,
                                             std::chrono::milliseconds interval, Clock &clock)
    : Notifier<GuestRequestsState>(GuestRequestsState{{}, !active, false, std::nullopt})
    , m_api(std::move(api))
    , m_active(active)
    , m_interval(interval)
    , m_clock(clock)
{}

GuestRequestsNotifier::~GuestRequestsNotifier()
{
    dispose();
}

void GuestRequestsNotifier::startPolling()
{
    if (m_disposed || !m_active)
        return;
    // The home (for its badge) and the page ask apart; polling runs while either does.
    if (m_askers++ > 0)
        return;
    m_polling = true;
    m_tasks.start(fetch(), u"[GuestRequests] first fetch"_s);
}

void GuestRequestsNotifier::stopPolling()
{
    if (m_askers > 0 && --m_askers > 0)
        return;
    m_polling = false;
    m_timer.reset();
}

void GuestRequestsNotifier::dispose()
{
    m_askers = 0;
    stopPolling();
    m_loads.forget();
    m_disposed = true;
}

void GuestRequestsNotifier::armTimer()
{
    if (!m_polling) {
        m_timer.reset();
        return;
    }
    m_timer = m_clock.createTimer();
    const LifeToken life = lifeToken();
    // The fetch runs outside the timer's own call: it replaces this timer.
    m_timer->start(m_interval, false, [this, life] {
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [this, life] {
                if (life && m_polling && !m_disposed)
                    m_tasks.start(fetch(), u"[GuestRequests] poll"_s);
            },
            Qt::QueuedConnection);
    });
}

QCoro::Task<> GuestRequestsNotifier::refresh()
{
    auto fetching = fetch();
    co_await std::move(fetching);
}

QCoro::Task<> GuestRequestsNotifier::fetch()
{
    if (m_disposed || !m_active)
        co_return;
    const LifeToken life = lifeToken();
    const LatestLoad::Ticket ticket = m_loads.begin();
    // Any fetch restarts the interval: the list was just asked for.
    armTimer();
    {
        GuestRequestsState next = state();
        next.loading = true;
        setState(std::move(next));
    }
    std::optional<QList<GuestRequest>> requests;
    std::exception_ptr failure;
    try {
        const std::shared_ptr<TableQrApi> api = m_api();
        auto reading = api->requests();
        requests = guestRequestsFrom(co_await std::move(reading));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!life || m_disposed || !m_loads.isLatest(ticket))
        co_return;
    GuestRequestsState next = state();
    next.loading = false;
    if (failure) {
        next.error = kdsFailureText(failure);
    } else {
        next.requests = std::move(*requests);
        next.loaded = true;
        next.error.reset();
    }
    setState(std::move(next));
}

QCoro::Task<> GuestRequestsNotifier::acknowledge(QString sessionId, QString requestId)
{
    if (m_disposed)
        co_return;
    const LifeToken life = lifeToken();
    const std::shared_ptr<TableQrApi> api = m_api();
    auto sending = api->acknowledge(std::move(sessionId), std::move(requestId));
    co_await std::move(sending);
    if (!life)
        co_return;
    auto fetching = fetch();
    co_await std::move(fetching);
}

QString guestRequestTitle(const GuestRequest &request)
{
    return request.tableName + u" - "_s + (request.bill ? u"Bill requested"_s : u"Assistance"_s);
}

QString guestRequestSubtitle(const GuestRequest &request)
{
    return request.reason + u'\n' + request.createdAt;
}

const Provider<std::chrono::milliseconds> guestRequestsPollingIntervalProvider(
    [](Ref &ref) -> std::chrono::milliseconds {
        return ref.watch(envConfigProvider).isReverbConfigured() ? std::chrono::seconds(60)
                                                                 : std::chrono::seconds(15);
    },
    ProviderOptions{u"guestRequestsPollingIntervalProvider"_s});

const NotifierProvider<GuestRequestsNotifier> guestRequestsProvider(
    [](Ref &ref) {
        const auto session = ref.watchSelect(sessionContextProvider, [](const AuthState &auth) {
            const auto &store = auth.selectedStore();
            return std::make_pair(store ? std::optional<QString>(store->id()) : std::nullopt,
                                  auth.selectedStoreBackend());
        });
        const bool restaurant = session.first && session.second == StoreBackend::restaurant;
        const std::chrono::milliseconds interval = ref.watch(guestRequestsPollingIntervalProvider);
        ProviderContainer *container = &ref.container();
        auto notifier = std::make_shared<GuestRequestsNotifier>(
            [container] { return container->read(tableQrApiProvider); }, restaurant, interval,
            *ref.read(clockProvider));
        // Someone may still hold the old holder: its polling must stop with the entry.
        std::weak_ptr<GuestRequestsNotifier> weak = notifier;
        ref.onDispose([weak] {
            if (const auto held = weak.lock())
                held->dispose();
        });
        return notifier;
    },
    ProviderOptions{u"guestRequestsProvider"_s, true,
                    QStringList{QString::fromLatin1(kStoreScopedTag)}});

namespace {

// No poll may start a read of the old store while the rest is being forgotten.
const StoreScopedForget
    kGuestRequestsForget(ForgetStage::repositories, 6,
                         [](ProviderContainer *container, LifeToken) -> QCoro::Task<> {
                             if (container->exists(guestRequestsProvider))
                                 container->notifier(guestRequestsProvider)->dispose();
                             co_return;
                         });

} // namespace

} // namespace kelvra
